#pragma once

// "Configura > Indirizzi WEB Agenzia delle Entrate" ("FLINK_WEB_ADE"): five web
// addresses the user keeps in "LINK.TXT" of the general-data folder (one a line,
// trimmed, followed by one blank), each opened in the default browser by its
// "VAI" button.

#include "platform/ui/Form.h"

#include <QString>

#include <array>

class QPushButton;
namespace ui {
class TextEdit;
} // namespace ui

inline constexpr int NUMERO_LINK_WEB = 5;

QString PERCORSO_LINK_WEB();

// What "VAI" hands the shell for an address as typed: trimmed, "https://" put
// before an address without a scheme (so that it never opens as a local file);
// empty for an empty address (nothing is opened).
QString INDIRIZZO_LINK_WEB(const QString& testo);

class TFLINK_WEB_ADE : public ui::Form {
public:
    TFLINK_WEB_ADE();

    std::array<ui::TextEdit*, NUMERO_LINK_WEB> L{};
    std::array<QPushButton*, NUMERO_LINK_WEB> B{};
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void B0Click(int numero);
    void BCONFClick();

protected:
    void FormShow() override;
};

void MOSTRA_LINK_WEB_ADE();
