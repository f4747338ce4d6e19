#pragma once

// The takings of the till receipts: one record per day, VAT rate and revenue
// account, saved as a sales document of kind 9 in the register "SCONTRINI" of
// its year, with the products sold unloaded from the deposit they left.
//
// How a takings record uses the shared records (every reader of the registers
// "SCONTRINI" relies on it):
//   REC_DOCUMENTO      NUMERO 0 (the register keeps the takings in date order),
//                      RIFERIMENTO the VAT code of "ALIQIVA.TAB" padded to 20,
//                      MAGAZZINO_SCARICO the deposit sold from, MAGAZZINO_CARICO -1,
//                      SCADENZA_RATA_1 the revenue account (0: none),
//                      SCADENZA_RATA_2 the VAT rate, SCADENZA_RATA_4 the amount
//                      taken, VAT included; no customer;
//   REC_DATI_DOCUMENTO NOTE the note, TIPO_ATTO the payment mode (MODALITA_PAGAMENTO);
//   REC_DETTAGLIO      the products sold, each with the takings' account, rate and code.
//
// FINCASSI composes a new takings (the menu: DOCUMENTO_CORRENTE id 0, the work
// files emptied) or modifies the one its chooser hands over in
// DOCUMENTO_CORRENTE, DATI_DOCUMENTO and TEMP "DETTAGLI.DAT".

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/ui/Form.h"
#include "sales/UKIT_INCASSI.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class DateEdit;
class NumberEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

namespace dati {

// The deposit a new takings proposes: the company shop when it holds a lot
// above 1e-5, else the main warehouse.
std::int32_t MAGAZZINO_PROPOSTO();

// Whether the register holds a takings of the same day (within 0.1 day), rate
// (within 0.009) and account (within 1e-5) as `incasso`; a missing register holds none.
bool INCASSO_GIA_REGISTRATO(const QString& registro, const REC_DOCUMENTO& incasso);

// The summary of the products sold: the lines whose quantity is above 9e-5,
// trimmed and stamped with the takings' account, rate and VAT code (padded to
// 20), and their text as the chooser shows it too (RIEPILOGO_INCASSO). A line of a
// stocked article that takes more than its row offers (quantity + gifts -
// returns above DISPONIBILE, as the grid refuses a typed one) is named in
// `oltreLaGiacenza`: a quantity kept from another deposit's row.
struct RiepilogoIncasso {
    QStringList righe;
    bool conProdotti = false;
    QString oltreLaGiacenza;
};
RiepilogoIncasso RIEPILOGA_PRODOTTI(std::vector<REC_DETTAGLIO>& dettagli, const REC_DOCUMENTO& incasso);

// The grid rows of a deposit other than the one the takings being modified
// unloaded: what its lines took stays in that deposit, so TEMP "GIACENZE.DAT" is
// rewritten without it (a row left without stock goes, services stay).
void TOGLI_RIGHE_IN_MODIFICA();

} // namespace dati

class TFINCASSI : public ui::Form {
public:
    TFINCASSI();

    ui::DateEdit* DATDOC;
    ui::NumberEdit* DOUBL4;
    ui::NumberEdit* DOUBL1;
    QPushButton* BDOUBL1;
    ui::TextEdit* DDOUBL1;
    QComboBox* NUMSTR;
    ui::TextEdit* NOTDOC;
    ui::TextEdit* CMAGDA;
    QPushButton* BCMAGDA;
    ui::TextEdit* DCMAGDA;
    ui::RadioGroup* TIPORD;
    QPushButton* BPRODOTTI;
    QPlainTextEdit* RIEPILOGO;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    void DATDOCExit();
    void DOUBL1Exit();
    void NUMSTRExit();
    void CMAGDAExit();
    void BDOUBL1Click();
    void BCMAGDAClick();
    void BPRODOTTIClick();
    bool BCONFEnter();
    void BCONFClick();
    void BABBANDONAClick();

    // What the validation found.
    // What the validation found; ERRORE_FILE: a work file failed, its error box shown.
    // ERRORE_GIACENZA: a line takes more than its deposit holds.
    enum Esito {
        CORRETTO = 0,
        ERRORE_DATA = 1,
        ERRORE_ALIQUOTA = 2,
        ERRORE_MAGAZZINO = 3,
        ERRORE_FILE = 4,
        ERRORE_GIACENZA = 5
    };

protected:
    void FormShow() override;

private:
    bool PASSO_DATA();
    void PASSO_CONTO();
    bool PASSO_ALIQUOTA();
    bool PASSO_MAGAZZINO();
    // Builds DOCUMENTO and DATI_DOCUMENTO from the fields, runs every step and the summary.
    Esito CONTROLLA_INCASSO();
    // The summary of the products; false when the work file failed.
    bool RIEPILOGO_PRODOTTI();
    // The message and the field of a refusal; false when there is none.
    bool MOSTRA_RIFIUTO(Esito esito);
    void MOSTRA_ALIQUOTA(const REC_TABELLA& aliquota);
    bool nuovo() const;

    QString m_registro;
    std::vector<REC_DITTA> m_magazzini;
    std::int32_t m_magazzinoCandidati = -100; // the deposit the grid rows were built for
    bool m_conProdotti = false;
    QString m_oltreLaGiacenza;
    bool m_avvisato = false; // the warnings of this entry into BCONF were shown
};

void MOSTRA_INCASSI();
