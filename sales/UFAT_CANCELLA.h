#pragma once

// The deletion of the invoice, credit note or pro forma in DOCUMENTO_CORRENTE,
// whose lines the chooser left in TEMP "DETTAGLI.DAT": the document and a
// summary of its lines shown, "SI" typed into ECONF removes it for good, its
// payments with it, once per opening.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/ui/Form.h"

#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QWidget;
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

// What the deletion forms share (of invoices, transport documents, purchase
// documents). Leaving the confirmation field `conferma`: another text than
// "SI" sends the focus to `riepilogo`; "SI" runs `cancella` once per showing
// (`fatto` set after it succeeded) and gives true. A files::FileError of
// `cancella` (nothing removed) shows ERRORE_REGISTRAZIONE, empties the field
// and gives false: the user may try again or leave.
bool CONFERMA_CANCELLAZIONE(ui::TextEdit& conferma, QWidget& riepilogo, bool& fatto,
                            const std::function<void()>& cancella);

namespace dati {

// The summary of the lines of a document: each line sold or given, numbered,
// with its unit, quantity, returns and gifts, code and description; then the
// count of the articles and the taxable total, (quantity - returns) x price.
// A purchase summary (`conResi` false) does not show the returns of a line.
QString RIEPILOGO_CANCELLAZIONE(const std::vector<REC_DETTAGLIO>& righe, bool conResi = true);

// The lines of TEMP "DETTAGLI.DAT" whose quantity + gifts exceeds 9e-5, written
// into TEMP "DAMODIFICARE.DAT": the stock effect a removal takes back.
std::vector<REC_DETTAGLIO> PREPARA_RIGHE_DA_TOGLIERE();

// The party of a document being deleted, one line each: the name, the second
// name when there is one, the address, postcode town province, VAT number and
// fiscal code (the header and general data trimmed).
QString INTESTATARIO_CANCELLAZIONE(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g);

// Removes DOCUMENTO_CORRENTE for good (CANCELLA_FATTURA) and, for an invoice
// (kinds 1 to 3) or a credit note without references (7), empties its payments
// file <id>.PGM: one unit of work, the whole or nothing. A failure throws
// files::FileError (WorkAbandoned with the reason of a refused deletion).
void CANCELLA_FATTURA_E_PAGAMENTI();

} // namespace dati
