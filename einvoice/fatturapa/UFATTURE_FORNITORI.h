#pragma once

// Received supplier e-invoices: the list of one folder's invoice files into the
// work file "ELENCO.XML", and the conversion of one file into the hand-over of a
// purchase document (APPELE.DAT, 1.DGD, 1.DTT of the temporary folder and the
// buffers DOCUMENTO_LETTO, DATI_DOCUMENTO, DETTAGLIO, TABELLA_LETTA).

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

// The walk state of a conversion: 0 before the supplier, 1 inside it, 2 after its
// Nazione, 3 inside a body, 4 after the body's Numero, 5 inside DatiRitenuta,
// 6 inside DatiDDT, 7 inside a line, 8 from the first DatiRiepilogo on.
inline int STATO_LETTURA = 0;

// The first value of an element in a text searched as a string (a received
// file's text of every character from the blank up, as QString or as bytes):
// from the end of the first "<elemento>" to the first "</elemento>" after it.
// Without that closing tag: the rest of the text when `finoAllaFine`, else none;
// none without the opening tag.
template <class Testo>
std::optional<Testo> VALORE_ELEMENTO_XML(const Testo& testo, const Testo& elemento, bool finoAllaFine)
{
    const Testo apre = Testo("<") + elemento + Testo(">");
    const qsizetype da = testo.indexOf(apre);
    if (da < 0)
        return std::nullopt;
    const qsizetype inizio = da + apre.size();
    const qsizetype fine = testo.indexOf(Testo("</") + elemento + Testo(">"), inizio);
    if (fine < 0)
        return finoAllaFine ? std::optional<Testo>(testo.mid(inizio)) : std::nullopt;
    return testo.mid(inizio, fine - inizio);
}

// The text of an element as a received file holds it, its predefined entities
// and character references resolved.
QString TESTO_SENZA_ENTITA_XML(const QString& testo);

namespace dati {

// A VAT summary of an invoice (DatiRiepilogo): a rate above 0, or 0 with the
// nature of the operation, and its taxable and VAT as the supplier invoiced them.
struct RiepilogoIvaFattura {
    double aliquota = 0;
    QString natura;
    double imponibile = 0;
    double imposta = 0;
};

// One invoice of a received file (a FatturaElettronicaBody; a file may hold
// several) as the conversion reads it: its hand-over and what the supplier
// declared of it. The header's DATA_SCADENZA is the latest DataScadenzaPagamento
// (the last installment's); the general data's SCONTO_A the withholding tax,
// the sum of the DatiRitenuta of income tax (RT01, RT02): the social-security
// contributions withheld beside it (RT03 to RT06) are no withholding tax.
struct FatturaConvertita {
    int corpo = 1; // its place in the file, from 1
    int corpi = 1; // how many invoices the file holds
    REC_DOCUMENTO documento;
    REC_DATI_DOCUMENTO dati;
    // One line per DettaglioLinee, each valued at its PrezzoTotale: the price,
    // quantity and up to two percentage discounts as invoiced when they give
    // that value, else the price that gives it (one unit when the invoice gives
    // no quantity or 0); its lot and expiry from the first AltriDatiGestionali
    // whose TipoDato names a lot (as this program writes them: "LOTTO"). Then
    // one line per DatiCassaPrevidenziale: the pension-fund contribution, one
    // unit at its amount, of its rate and nature, as the VAT summary counts it.
    std::vector<REC_DETTAGLIO> righe;
    std::vector<REC_TABELLA> ddt; // the DDT references of its lines
    std::vector<RiepilogoIvaFattura> riepilogo;
    std::optional<double> totale; // ImportoTotaleDocumento, when given
    double importoPagamento = 0;  // the first ImportoPagamento; 0 when none
    QString tipoDocumento;        // "TD01" ...; empty when none
    QString divisa;               // the currency of its amounts, "EUR" ...; empty when none
    REC_DETTAGLIO ultimaRiga;     // the line buffer as the walk left it
    REC_TABELLA ultimoDdt;        // the DDT buffer as the walk left it
};

// Every invoice of a received file (plain or signed) as the conversion reads
// it, nothing written but the reader's TEMP.TXT. A file that is no FatturaPA
// invoice, a simplified invoice, a file without the supplier's block, a date or
// line number that cannot be read throws FatturaNonLeggibile with the reason;
// an invoice without lines is read with none.
std::vector<FatturaConvertita> LEGGI_FATTURE_DEL_FILE(const QString& percorso);

// How the lines' totals differ from the invoice's summaries, one Italian line
// for each rate whose taxable or VAT is off by more than a cent (the zero
// rates, whatever their nature, together) and one for the document's total
// when the invoice gives one; empty when they agree.
QStringList DIFFERENZE_DAL_RIEPILOGO(std::span<const REC_DETTAGLIO> righe, const FatturaConvertita& fattura);

} // namespace dati

// Rewrites "ELENCO.XML" of the temporary folder with one REC_DITTA per invoice
// of the folder's invoice files ("*.XML.*", any letter case; a file of several
// invoices gives one record each, INTER1 its place in the file from 1, INTER2
// how many the file holds). The supplier is the file's CedentePrestatore. `filtro`:
// 'F' invoices only, 'N' credit notes only (TD04 and TD08), 'T' every invoice
// whatever its kind and date, any other character every kind; but for 'T' an
// invoice is listed only when its date lies from `dal` to `al` + 1. The SDI
// identifier and the reception date come from the reception file "<name>_DR_*"
// of SDI_DOWNLOAD. Returns what was left out and why, one line each: "<file>:
// <reason>" (files that cannot be read, no FatturaPA invoice, simplified
// invoices, invoices without lines); files with no document date at all (the
// SDI's metadata and reception files) are left out silently. A failing write
// of ELENCO.XML throws files::FileError.
QStringList ELENCO_FATTURE_FORNITORI(const QString& cartella, QChar filtro, double dal, double al);

// Converts invoice `corpo` (from 1) of the file into the hand-over of a
// purchase document, all of it or nothing: false with the reason in `errore`
// and every hand-over file and buffer as it was. An invoice without lines is
// refused. `convertita`, when given, receives what was read of it.
bool XML_A_DOCUMENTO(const QString& percorso, int corpo, QString& errore,
                     dati::FatturaConvertita* convertita = nullptr);
// The first invoice of the file.
bool XML_A_DOCUMENTO(const QString& percorso, QString& errore);

// "ELENCO.XML" of the temporary folder, the list ELENCO_FATTURE_FORNITORI writes.
QString PERCORSO_ELENCO_FATTURE();

// The files a listing skipped, told to the user in one message; none: nothing.
void AVVISA_FATTURE_SALTATE(const QStringList& saltate);

// The invoice the user picks among the files waiting in "SDI_DA_REGISTRARE" of
// the start folder: the folder listed with the filter (ELENCO_FATTURE_FORNITORI,
// from 01/01/2000 to today; the files skipped told), then the list picker on
// "ELENCO.XML". None when the list failed (told), nothing was picked or the
// record is gone.
std::optional<REC_DITTA> SCEGLI_FATTURA_DA_REGISTRARE(QChar filtro);

// The name of an invoice's file without its folder (the list keeps its path).
QString NOME_FILE_FATTURA(const REC_DITTA& fattura);

// The layouts in which a received invoice is shown, as the radio group
// "Mostra la fattura elettronica nel formato:" offers them.
enum class FormatoFattura { AgenziaEntrate = 0, Torvenal = 1, Classica = 2 };
QStringList VOCI_FORMATO_FATTURA();
