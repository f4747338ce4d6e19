#pragma once

// The sending driver of the issued e-invoices. MODO_SCELTA 1 lists the invoices
// and credit notes of a period that have no e-invoice yet; for each one ticked it
// writes the FatturaPA file, waits for the signature where one is needed (own
// certified mail, and the transmitter signs every invoice or the customer is a
// public administration), hands the file over (the certified-mail form in
// "In proprio"; through an intermediary the writer's copy in its folder, which
// the writer records in the same unit of work) and records the progressive, the
// sending date (own certified mail only) and the first history entry as one
// unit of work (dati::REGISTRA_STATO_SDI). MODO_SCELTA
// 2 lists every document of the period and opens the manual references form for
// each one ticked.
//
// A document the writer refuses is told with its reason and skipped; a file
// handed over whose state cannot be recorded is named "inviata ma non
// registrata", at once and in the summary, for the user to record by hand
// rather than send it twice. A certified-mail sending whose outcome is
// uncertain (the server may have taken the message without confirming it) is
// recorded as sent, with a history entry that says the confirmation is missing
// (dati::VOCE_INVIO_INCERTO_SDI), and named in the summary: the user who finds
// no acceptance receipt blanks its progressive with the manual references and
// sends it again.

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "sales/UKIT_ELENCO_SPUNTE.h"
#include "stock/UKIT_REGISTRI.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace dati {

// The first seven invoice registers of a year folder in the order the list
// reads them, each with its index (1 to 7, in REC_DOCUMENTO.TIPO_ORIGINE of the
// listed records): "FATTURE_XAB" to "FATTURE_ACC", FATTURE_ACC_<code> (6) of
// every deposit of the deposit list (CREA_ELENCO_MAGAZZINI, which rewrites TEMP
// "MAGAZZINI.TAB"), "NOTE_CREDITO".
std::vector<Registro> REGISTRI_FATTURE_SDI();

// The documents of the period, both days included, from the end year down to
// the start year, each year's registers in REGISTRI_FATTURE_SDI's order and each
// register in file order: those without progressive, or every one when
// `riferimenti`. Their register records, with TIPO_ORIGINE the register's index
// and DEPOSITO_ORIGINE its deposit code, replace TEMP "SDI.DAT", record i for
// item i; returns the items' texts (VOCE_FATTURA_SDI). Nothing is written but
// the two work files; a damaged register throws files::FileError.
QStringList ELENCA_FATTURE_SDI(const Periodo& periodo, bool riferimenti);

// The item of a listed record: the number right-aligned in 5, the register
// folder with its leading "\" (and the deposit code for index 6), " del ", the
// date, then the name, second name, VAT number and fiscal code after a blank
// each; with `riferimenti` the progressive and a blank come first.
//     "   12\FATTURE_IMM del 15/03/2019 BAR ROSSI  09876543217 "
QString VOCE_FATTURA_SDI(const REC_DOCUMENTO& documento, bool riferimenti);

// The register folder a listed record was read from, in the year folder of its date.
QString CARTELLA_FATTURA_SDI(const REC_DOCUMENTO& documento);

} // namespace dati

class TFSDI_CREAXML : public TFELENCO_SPUNTE {
public:
    TFSDI_CREAXML();

    void BCONFClick() override;

    // Whether "&CONFERMA" waits for the user to touch the list or the dates.
    bool guardia() const { return m_guardia; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    QStringList elenca(const Periodo& periodo, std::int32_t ditta) override;

private:
    // The batch over the ticked records: each written, signed, handed over and
    // recorded; the texts of those not recorded go into `nonRegistrate`.
    void INVIA(const std::vector<REC_DOCUMENTO>& scelti, const REC_SEDE& trasmittente, QStringList& nonRegistrate);
    void INVIA_DOCUMENTO(const REC_DOCUMENTO& elencato, const REC_SEDE& trasmittente, QStringList& nonRegistrate);

    bool m_guardia = true;
    int m_generati = 0;
    int m_inviati = 0;
    QStringList m_incerti; // the summary's texts of the sendings whose outcome is uncertain
};

void MOSTRA_SDI_CREAXML();
