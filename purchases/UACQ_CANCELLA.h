#pragma once

// One registered purchase document of kind 11 to 16 the purchase chooser picked
// (DOCUMENTO_CORRENTE and DOCUMENTO its header, DATI_DOCUMENTO its general
// data, TEMP "DETTAGLI.DAT" its lines): its deletion, confirmed by "SI", with
// the stock a goods-in document loaded taken back and the payments of an
// invoice-like document (12 to 15) emptied.

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

class TFACQ_CANCELLA : public ui::Form {
public:
    TFACQ_CANCELLA();

    QLabel* Label1;
    QPlainTextEdit* CLIENTE;
    ui::TextEdit* DATDOC;
    ui::TextEdit* NUMDOC;
    QLabel* LNUMDOC;
    QPlainTextEdit* RIEPILOGO;
    ui::TextEdit* ECONF;
    QPushButton* BABBANDONA;

    void ECONFExit();

protected:
    void FormShow() override;

private:
    bool m_fatto = false; // deleted during this showing
};

void MOSTRA_ACQ_CANCELLA();

namespace dati {

// Removes DOCUMENTO_CORRENTE with what goes with it, as one unit of work: a
// goods-in document (11, 13, 14) with the loads of TEMP "DAMODIFICARE.DAT"
// taken back and its lines file kept, any other with its files emptied; kinds
// 12 to 15 empty their payments <id>.PGM (made empty when missing). Throws
// files::WorkAbandoned (the reason in ERRORE_REGISTRAZIONE): nothing removed.
void CANCELLA_DOCUMENTO_ACQUISTO();

} // namespace dati
