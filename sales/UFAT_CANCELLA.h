#pragma once

// The deletion of the invoice, credit note or pro forma in DOCUMENTO_CORRENTE,
// whose lines the chooser left in TEMP "DETTAGLI.DAT": the document and a
// summary of its lines shown, "SI" typed into ECONF removes it for good, its
// payments with it, once per opening.

#include "core/UGLOBALI_DETTAGLI.h"
#include "platform/ui/Form.h"

#include <QString>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

class TFFAT_CANCELLA : public ui::Form {
public:
    TFFAT_CANCELLA();

    ui::TextEdit* DATDOC;
    ui::TextEdit* NUMDOC;
    QLabel* LNUMDOC;
    QPlainTextEdit* CLIENTE;
    QPlainTextEdit* RIEPILOGO;
    QLabel* Label1;
    ui::TextEdit* ECONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void RIEPILOGO_CANCELLAZIONE();
    void ECONFExit();

protected:
    void FormShow() override;

private:
    bool m_cancellata = false;
};

void MOSTRA_FAT_CANCELLA();

namespace dati {

// The summary of the lines of a document: each line sold or given, numbered,
// with its unit, quantity, returns and gifts, code and description; then the
// count of the articles and the taxable total, (quantity - returns) x price.
QString RIEPILOGO_CANCELLAZIONE(const std::vector<REC_DETTAGLIO>& righe);

// Removes DOCUMENTO_CORRENTE for good (CANCELLA_FATTURA) and, for an invoice
// (kinds 1 to 3) or a credit note without references (7), empties its payments
// file <id>.PGM: one unit of work, the whole or nothing. A failure throws
// files::FileError (WorkAbandoned with the reason of a refused deletion).
void CANCELLA_FATTURA_E_PAGAMENTI();

} // namespace dati
