#pragma once

// One registered document a chooser picked (DOCUMENTO_CORRENTE and DOCUMENTO its
// header, DATI_DOCUMENTO its general data, TEMP "DETTAGLI.DAT" its lines,
// MODO_SCELTA the operation): its deletion, confirmed by "SI", with its stock
// given back (a delivered order moves none; an accompanying invoice or a credit
// note with references loses its payments with it); or, for MODO_SCELTA 20 to
// 24, the number and date of the invoice that covers it (-1: never invoiced).

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class DateEdit;
class TextEdit;
}

class TFDOC_CANCELLA_TRASPORTO : public ui::Form {
public:
    TFDOC_CANCELLA_TRASPORTO();

    ui::TextEdit* DATDOC;
    ui::TextEdit* NUMDOC;
    QLabel* LNUMDOC;
    QLabel* Label1;
    QPlainTextEdit* CLIENTE;
    QPlainTextEdit* RIEPILOGO;
    QLabel* LCANC;
    ui::TextEdit* ECONF;
    QLabel* LNUMPAR;
    ui::TextEdit* NUMPAR;
    QLabel* LDATPAR;
    ui::DateEdit* DATPAR;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void ECONFExit();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    bool riferimenti() const;
    bool m_fatto = false;
};

void MOSTRA_DOC_CANCELLA_TRASPORTO();

namespace dati {

// Removes DOCUMENTO_CORRENTE with what goes with it, as one unit of work: a
// delivered order (kind 17 linked) without stock, any other document with its
// movements reversed from TEMP "DAMODIFICARE.DAT"; an accompanying invoice (4 to
// 6) or a credit note with references (8) empties its payments <id>.PGM. Throws
// files::WorkAbandoned (the reason in ERRORE_REGISTRAZIONE): nothing removed.
void CANCELLA_DOCUMENTO_TRASPORTO();

// Rewrites, in the register of DOCUMENTO's kind and date, the record of its id
// with its NUMERO_COLLEGATO and DATA_COLLEGATA, nothing else; refused with a
// reason when the register is missing or no longer holds it.
void SCRIVI_RIFERIMENTI_FATTURA();

} // namespace dati
