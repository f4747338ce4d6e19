#pragma once

// The company's certified-mail account: DATI_GEN/"ACCOUNT_PEC.DAT", one
// REC_DITTA (the provider's index in CHIRIF, -1 for a provider typed that is
// none of the list; the password in RAGSOC, stored as typed because every
// workstation reads it so; the SMTP server in DENOM2, the IMAP server in LOCALI,
// the certified-mail address in ANNOTA), rewritten whole by its settings form.

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_RECORD.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace ui {
class TextEdit;
} // namespace ui

// The providers of the list, in the order of their stored index, and the
// servers a choice fills in; the last, "Altro", keeps what was typed.
struct GestorePec {
    QString voce;
    QString smtp; // empty: the typed names stay
    QString imap;
};
const std::vector<GestorePec>& GESTORI_PEC();
inline constexpr int GESTORE_PEC_ALTRO = 9;

QString PERCORSO_ACCOUNT_PEC();

// The account as stored: the first record, trimmed; none without one.
std::optional<REC_DITTA> LEGGI_ACCOUNT_PEC();

// The account, or, when there is none, its settings form shown modally and the
// account read again: none when the user left the form without saving. A data
// file that fails throws files::FileError.
std::optional<REC_DITTA> ACCOUNT_PEC_O_IMPOSTA();

class TFACCOUNT_PEC : public ui::Form {
public:
    TFACCOUNT_PEC();

    QComboBox* GESTORE;
    ui::TextEdit* DENOM2;
    ui::TextEdit* LOCALI;
    ui::TextEdit* ANNOTA;
    ui::TextEdit* RAGSOC;
    QPushButton* BSSL;
    QPushButton* BCONF;
    QPushButton* BABBAN;
    QPushButton* BINFO;

    void GESTOREExit();
    void DENOM2Enter();
    void BCONFClick();
    void BSSLClick();

protected:
    void FormShow() override;

private:
    // The index of the provider the combo shows: its text matched against the
    // list whatever the case; -1 for a text that is none of them.
    int GESTORE_SCELTO() const;
    void COMPILA_SERVER();

    LegameRecord<REC_DITTA> m_legame;
};

void MOSTRA_ACCOUNT_PEC();
