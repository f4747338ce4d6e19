#pragma once

// The FatturaPA text of one sales invoice or credit note, composed in memory from
// what the writer read: the header with the two parties, the general document
// data, one text line per line position, the VAT summary and the payment. Nothing
// in namespace dati reads or writes a file; SCRIVI_FATTURA_XML (declared in
// UFATTURA_XML.h, written here) reads the inputs, refuses a document the exchange
// system would reject and writes the text.
//
// The text has two or more lines, each ended by CR LF: the declaration and
// everything up to "<DatiBeniServizi>"; one line per DettaglioLinee; the summary,
// the payment data and the closing tags. It is pure ASCII: every other character
// is written as a character reference.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dati {

// Everything the text is made of, each record trimmed but the settings.
struct FonteFatturaXml {
    REC_DOCUMENTO documento;          // the register record
    REC_DATI_DOCUMENTO datiDocumento; // its general data <id>.DGD (blank when there are none)
    REC_SEDE intestazione;            // the company header "TIMBRO.DAT"
    REC_SEDE trasmittente;            // "TRASMITTENTE.DAT"
    REC_TABELLA impostazioni;         // "IMPFATTURE.DAT" as stored: its gift notes lie at fixed places
    SuffissiRegistri suffissi;        // the register suffixes of those settings
    std::vector<REC_DETTAGLIO> righe; // the lines <id>.DTT, in file order
    std::vector<REC_TABELLA> codiciIva; // the VAT codes "ALIQIVA.TAB"
    Totali totali;                    // the totals of those lines
};

// The inputs of a document (its register record given, trimmed) from its register
// folder, DATI_GEN and the transmitter record: no general data gives a blank
// record, no lines file no lines; the totals by CALCOLA_TOTALI, which rewrites
// its trace. A data file that cannot be read throws files::FileError.
FonteFatturaXml LEGGI_FONTE_FATTURA_XML(const QString& cartellaRegistro, const REC_DOCUMENTO& documento,
                                        const REC_SEDE& trasmittente);

// The document's number as its file's Numero holds it before the cleaning of
// TESTO_XML: the number with "_" and the register suffix (and, for kind 6, "_"
// and the deposit) unless all invoices share one numbering (CHIRIF of the
// settings), where it is the number alone.
QString NUMERO_FATTURA_XML(const REC_DOCUMENTO& documento, const REC_TABELLA& impostazioni,
                           const SuffissiRegistri& suffissi);

// "FPA12" for a public administration (TIPO_SOGGETTO 3), "FPR12" for any other party.
QString FORMATO_TRASMISSIONE(const REC_DATI_DOCUMENTO& datiDocumento);

// The block of DatiGenerali that carries the act's number and date, the CUP and
// the CIG: the one its kind names (TIPO_ATTO 1 DatiOrdineAcquisto, 2
// DatiContratto, 3 DatiConvenzione); for the kind "Altro" with a number, CUP or
// CIG typed, DatiOrdineAcquisto, since an administration refuses an invoice
// without its CIG; empty: none.
QString BLOCCO_ATTO_FATTURA_XML(const REC_DATI_DOCUMENTO& datiDocumento);
// Whether a number, CUP or CIG is typed under the kind "Altro", so that they go
// into DatiOrdineAcquisto: what the editors tell in their summary.
bool RIFERIMENTI_ATTO_SENZA_TIPO(const REC_DATI_DOCUMENTO& datiDocumento);

// What makes the document one the exchange system would reject, one item a line
// (empty: the text can be composed): the party data the e-invoice needs and the
// country of a VAT number, the document-type, payment-mode and payment-terms
// codes, the recipient code (a public administration's given, 6 capitals and
// digits for FPA12, 7 for FPR12), the nature of each zero-rate line, lines the
// totals refuse, a document without lines, the company header's name, VAT
// number, tax regime, address, postcode of five digits and town, the
// transmitter's identifier, an accented letter or sign in a number or code the
// schema takes in ASCII only (street numbers, REA number, act number, CUP, CIG,
// units of measure). Every code written as stored (document kind, payment mode
// and terms, natures, tax regime, countries, the provinces of addresses in
// Italy (abroad none is written), fiscal codes, postcodes) is checked against
// the schema's type, the item naming the field and the value;
// the exchange system's own rules besides: no nature without its sub-code (N2,
// N3, N6) from 2021, no reverse charge (N6) under split payment, no kind of
// document to others (TD01...) whose customer is the company, no TD21 or TD27
// to anyone else.
QStringList MANCANZE_FATTURA_XML(const FonteFatturaXml& fonte);

// The whole text of the file with the progressive given (its five characters).
// The document must have passed MANCANZE_FATTURA_XML.
QString COMPONI_FATTURA_XML(const FonteFatturaXml& fonte, const QString& progressivo);

} // namespace dati
