/*
 * Writes the lines of the kind 11 documents of a period as CSV rows. The form class supplies the
 * title and file name and passes the chosen period to SCRIVI_CSV_ESPORTA_DDT_ACQUISTI, which walks
 * the registers through PER_OGNI_RIGA_DA_ESPORTARE and builds one row a document line.
 */
#include "purchases/UACQ_ESPORTA_CSV_DDT.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/DayCount.h"
#include "platform/ui/Form.h"

#include <string>

// Named after the unit: the sources of a batch are compiled together.
namespace esporta_ddt_acquisti {

// Used by both the form and PERCORSO_EXP_DDT_ACQUISTI_CSV, so the two name the same file.
const QString NOME_CSV = QStringLiteral("EXP_DDT_ACQUISTI.CSV");
const QString INTESTAZIONE_CSV = QStringLiteral(
    "Data reg.;Num.reg.;Data DDT;Num.DDT;Estremi Fattura;Magazzino;Codifica;Lotto;Scadenza;Descrizione;UM;"
    "Cod.IVA;%IVA;Pr.Unit.;Quantità;Omaggi;Sconto1;Sconto2;P.Conti;Note;Cod.Tit;Titolare;Indirizzo;CAP;"
    "Località;Provincia;Codice Fiscale;Partita IVA;Note;Acconto;");
constexpr std::int32_t CARICO_DA_DDT = 11;
// What stands in place of the supplier's ten fields on the lines after the first.
constexpr int SEMICOLONI_SENZA_FORNITORE = 31;

// The deferred supplier invoice that took the document: its number, " del " and
// its date; a blank for a document not invoiced.
std::string estremiFattura(const REC_DOCUMENTO& d)
{
    if (d.NUMERO_COLLEGATO <= 0)
        return " ";
    // Linked number 25 gives "25 del " and the date of the invoice.
    return std::to_string(d.NUMERO_COLLEGATO) + " del " + files::formatDayCount(d.DATA_COLLEGATA).toStdString();
}

} // namespace esporta_ddt_acquisti

void SCRIVI_CSV_ESPORTA_DDT_ACQUISTI(const Periodo& periodo, FileCsv& csv)
{
    using namespace esporta_ddt_acquisti;
    // The heading text ends with a semicolon; skipping empty parts keeps that from adding a
    // nameless last column.
    csv.intestazione(INTESTAZIONE_CSV.split(QLatin1Char(';'), Qt::SkipEmptyParts), RIGA_SEPARATRICE_ESPORTA());
    const QString altreRighe(SEMICOLONI_SENZA_FORNITORE, QLatin1Char(';'));
    dati::PER_OGNI_RIGA_DA_ESPORTARE(
        periodo, REGISTRI_ESPORTA_ACQUISTI({CARICO_DA_DDT}), [&](const dati::DocumentoDaEsportare& d, const REC_DETTAGLIO& r, bool prima) {
            // The calls from here to fineRiga append to the row in the order of INTESTAZIONE_CSV.
            // A field added, dropped or moved here needs the same change in the heading.
            CSV_REGISTRAZIONE_ACQUISTO(d.documento, csv);
            csv.campo({estremiFattura(d.documento)}).intero(d.documento.MAGAZZINO_CARICO);
            CSV_ARTICOLO_DOCUMENTO(r, csv);
            // The marks share the cell with the number: a rate under reverse charge is followed by
            // " (R)", and gifts by " (+IVA)" when IVA_OMAGGI is 1.
            csv.campo({NUMERO_CON_TESTO(r.ALIQUOTA_IVA, 2, d.reverseCharge() ? " (R)" : "")})
                .numero(r.PREZZO, 5)
                .numero(r.QUANTITA, 3)
                .campo({NUMERO_CON_TESTO(r.OMAGGI, 3, r.IVA_OMAGGI == 1 ? " (+IVA)" : "")});
            CSV_SCONTI_ACQUISTO(r, csv);
            if (prima)
                CSV_FORNITORE_ACQUISTO(d, csv);
            else
                csv.aggiungi(altreRighe);
            csv.fineRiga();
        });
}

TFACQ_ESPORTA_CSV_DDT::TFACQ_ESPORTA_CSV_DDT()
    : TFESPORTA_CSV_ACQUISTI(QStringLiteral("FACQ_ESPORTA_CSV_DDT"), esporta_ddt_acquisti::NOME_CSV)
{
}

QString TFACQ_ESPORTA_CSV_DDT::titolo() const
{
    return QStringLiteral("Esporta i dati dei DDT di carico merci acquistate");
}

std::unique_ptr<report::ReportJob> TFACQ_ESPORTA_CSV_DDT::cerca(const Periodo& periodo, FileCsv& csv)
{
    SCRIVI_CSV_ESPORTA_DDT_ACQUISTI(periodo, csv);
    // No report job to hand back: the whole result is in the CSV.
    return nullptr;
}

QString PERCORSO_EXP_DDT_ACQUISTI_CSV()
{
    return FILE_TEMP(esporta_ddt_acquisti::NOME_CSV);
}

void MOSTRA_ACQ_ESPORTA_CSV_DDT()
{
    ui::Form::instance<TFACQ_ESPORTA_CSV_DDT>().showModal();
}
