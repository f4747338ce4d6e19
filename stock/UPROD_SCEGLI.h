#pragma once

// The lot chooser: a stock lot of the main warehouse (mode 1) or of the deposit
// in DEPOSITO_CORRENTE (mode 21), filtered by article class and code, takes a new
// expiry. From the main warehouse the expiry goes to the same code and lot in
// every deposit; from a deposit it stays there.

#include "platform/ui/Form.h"
#include "stock/UKIT_SCELTA.h"

#include <QString>

#include <optional>
#include <vector>

struct REC_ARTICOLO;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class DateEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

class TFPROD_SCEGLI : public ui::Form {
public:
    TFPROD_SCEGLI();

    ui::RadioGroup* TIPART;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QComboBox* CELENCO;
    QPushButton* BLISTA;
    QPushButton* SpeedButton1;
    QPlainTextEdit* Memo1;
    ui::DateEdit* DATSCA;
    QLabel* LDATSCA;
    QCheckBox* caperto;
    QPushButton* BCONF;
    QPushButton* BABBAN;
    QPushButton* BINFO;

    void TIPARTClick();
    void CODICEExit();
    void BCODICEClick();
    void CELENCOChange();
    void BLISTAClick();
    void DATSCAExit();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    // The lots of the chosen class whose code holds the filter, into the list
    // and its work files; nothing when the filter is that of the last load,
    // unless a reload is forced.
    void caricaElenco(bool forza);
    // The lot of the chosen line as listed; none when no line is chosen.
    std::optional<REC_ARTICOLO> lottoElencato() const;
    // The lot of the chosen line, read again from the stock file and shown; false
    // when no line is chosen or the lot is gone (deleted, or its id given to
    // another lot).
    bool caricaLotto();
    // The lot listed is gone: told with its deposit, and the list read again.
    void lottoSparito(const REC_ARTICOLO& lotto);
    void mostraLotto(const REC_ARTICOLO& lotto);
    void svuota();
    QString fileGiacenze() const;

    std::optional<ElencoScelta> m_elenco;
    std::vector<REC_ARTICOLO> m_elencati; // the lots of the list's lines, as read
    QString m_ultimoFiltro;
    bool m_caricato = false;
};
