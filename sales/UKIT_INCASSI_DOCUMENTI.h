#pragma once

// What the payment list (FFAT_INCASSI_REGISTRA), the payment chooser
// (FFAT_INCASSI_SCEGLI) and the payment form share: the family of documents and
// the operation a menu action asks for (MODO 1 to 9), the registers of a family,
// the documents of a period a list offers and their rows, the row of a payment,
// and how a paid document and its party are shown.

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_REGISTRI.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

enum class FamigliaIncassi {
    FATTURE,      // sales invoices, kinds 1 to 6
    ACQUISTI,     // purchase documents, kinds 12 to 15
    NOTE_CREDITO, // credit notes, kinds 7 and 8
};

enum class OperazioneIncassi {
    REGISTRA, // a new payment of each document
    MODIFICA, // payments chosen among a document's
    CANCELLA, // payments chosen and removed
};

// What a MODO of the payment list stands for, with the list's caption and the
// label before its period.
struct ModoIncassi {
    std::int32_t modo = 0;
    FamigliaIncassi famiglia = FamigliaIncassi::FATTURE;
    OperazioneIncassi operazione = OperazioneIncassi::REGISTRA;
    QString titolo;
    QString etichetta;
};

// The row of MODO 1 to 9; the first one for any other value.
const ModoIncassi& MODO_INCASSI(std::int32_t modo);

// The documents a payment list offers: those of the family dated in the period,
// of the party (0: any), and by operation those not paid in full (REGISTRA) or
// those with a payment (MODIFICA, CANCELLA).
struct FiltroIncassi {
    FamigliaIncassi famiglia = FamigliaIncassi::FATTURE;
    OperazioneIncassi operazione = OperazioneIncassi::REGISTRA;
    Periodo periodo;
    std::int32_t ditta = 0;
};

namespace dati {

// The register folders of the family in a year folder, in the order they are
// read, with their kinds: the invoices of kinds 1 to 5 and then
// FATTURE_ACC_<code> (kind 6) of every deposit of the deposit list;
// NOTE_CREDITO; ACQ_DIFFERITE, ACQ_CARFAT, ACQ_CARALT, ACQ_DIVERSI. The payment
// searches read the invoices' too.
std::vector<Registro> REGISTRI_INCASSI(FamigliaIncassi famiglia);

// Whether the filter lists a register record. The date is the registration date
// (a purchase's too), compared as stored.
bool ELENCATO_INCASSI(const REC_DOCUMENTO& documento, const FiltroIncassi& filtro);

// The documents the filter lists, as read from their registers (blank-filled):
// year after year of the period, each from its year folder, its registers in
// their order and each register in its own (PER_OGNI_TESTATA, whatever the case
// of their names on the disk); a missing register is passed by.
std::vector<REC_DOCUMENTO> DOCUMENTI_INCASSI(const FiltroIncassi& filtro);

// The first record of the document's general data <id>.DGD, trimmed; an
// initialised one when the file is missing or empty.
REC_DATI_DOCUMENTO DATI_DEL_DOCUMENTO_PAGATO(const REC_DOCUMENTO& documento);

// The total a payment is measured against: the lines <id>.DTT (none when the
// file is missing) totalled under the document's VAT collectability. A document
// the totals refuse throws TotaliRifiutati naming it.
double TOTALE_DEL_DOCUMENTO_PAGATO(const REC_DOCUMENTO& documento);

} // namespace dati

// The row of a document in the payment list: an invoice's or credit note's
// number right-aligned in 5 characters followed by the rest of its number text
// (TESTO_NUMERO_FATTURA, no deposit), a purchase's supplier number; " del ", the
// date (the supplier's for a purchase); then the party's name, second name, VAT
// number and fiscal code, each trimmed after a blank. Reads the invoice settings
// as CARICA_IMPOSTAZIONI_FATTURE left them.
//     "   12/B del 15/01/2024 BIRRERIA DEL PONTE SRL  01234567890 01234567890"
QString RIGA_DOCUMENTO_INCASSI(const REC_DOCUMENTO& documento, FamigliaIncassi famiglia);

// The row of a payment in the chooser: payment date, a blank, value date, the
// printed mode (" bonifico "), the amount with 2 decimals, "€ " and the note.
QString RIGA_PAGAMENTO_INCASSI(const REC_PAGAMENTO& pagamento);

// Whether the document is a sales one (kinds 1 to 8): its party is a customer and
// its number an invoice number; otherwise a purchase, shown by the supplier's.
bool DOCUMENTO_DI_VENDITA(const REC_DOCUMENTO& documento);

// The number and the date of a paid document as the payment forms show them: an
// invoice's or credit note's number (TESTO_NUMERO_FATTURA, the deposit always
// after kind 6) and date, a purchase's supplier number and date. Reads the
// invoice settings as CARICA_IMPOSTAZIONI_FATTURE left them.
struct EstremiDocumento {
    QString numero;
    QString data;
};
EstremiDocumento ESTREMI_DOCUMENTO_PAGATO(const REC_DOCUMENTO& documento);

// The party of a paid document in five lines: the name and, when there is one,
// the second name from the header; the street and number, the postcode, town
// and province from the general data; "P.IVA:", the VAT country and number,
// " - " and the fiscal code from the header.
QString RIGHE_PARTE_DOCUMENTO(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& generali);

// The party filter of a list: the party picked in the list picker over the
// parties file, found by its id; none when nothing was picked.
std::optional<REC_DITTA> SCEGLI_DITTA_INCASSI();
// The party as the filter shows it: name, second name, town, province, VAT
// number and fiscal code, trimmed, joined by single blanks.
QString TESTO_DITTA_INCASSI(const REC_DITTA& ditta);
