/*
 * Exports the takings of a period to a semicolon-separated file, one row per product line. The
 * period form calls `cerca` with the chosen dates and an open FileCsv; the takings are collected
 * there and passed to SCRIVI_CSV_ESPORTA_INCASSI, which only formats them. The file name is held
 * in one constant, used by both the form and PERCORSO_EXP_SCONTRINI_CSV.
 */
#include "sales/UINCASSI_ESPORTA_CSV.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/ui/DateEdit.h"

#include <QLineEdit>
#include <QPushButton>

namespace incassi_esporta {
const QString NOME_CSV = QStringLiteral("EXP_SCONTRINI.CSV");
} // namespace incassi_esporta

void SCRIVI_CSV_ESPORTA_INCASSI(const std::vector<dati::Incasso>& incassi, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Modalità"), QStringLiteral("P.Conti"),
                      QStringLiteral("Magazzino"), QStringLiteral("Nota"), QStringLiteral("Codice"),
                      QStringLiteral("Lotto"), QStringLiteral("Descrizione"), QStringLiteral("Quantità"),
                      QStringLiteral("Resi"), QStringLiteral("Al.IVA"), QStringLiteral("Incasso")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;"));
    for (const dati::Incasso& i : incassi) {
        const REC_DOCUMENTO& d = i.documento;
        // Starts again for each takings, so summing the amount column counts each once. With three
        // lines, the first row has 12 fields and the other two stop after the returns, at 10.
        bool prima = true;
        for (const REC_DETTAGLIO& r : i.righe) {
            csv.data(d.DATA)
                .testo(dati::MODALITA_INCASSO(i.dati.TIPO_ATTO))
                .numero(d.SCADENZA_RATA_1, 4)
                .intero(d.MAGAZZINO_SCARICO)
                .campo({i.dati.NOTE.trimmedBytes()})
                .campo({r.CODICE.trimmedBytes()})
                .campo({r.LOTTO.trimmedBytes()})
                .campo({r.DESCRIZIONE.trimmedBytes()})
                .numero(r.QUANTITA, 5)
                .numero(r.RESO, 5);
            // the rate and the amount once, on the takings' first line
            if (prima)
                csv.numero(d.SCADENZA_RATA_2, 2).numero(d.SCADENZA_RATA_4, 5);
            csv.fineRiga();
            prima = false;
        }
    }
}

// Qt sends textEdited for typing but not for a text set by the program, so dates filled in by code
// leave the button as it is.
TFINCASSI_ESPORTA_CSV::TFINCASSI_ESPORTA_CSV()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FINCASSI_ESPORTA_CSV"),
                         .titolo = QStringLiteral("Esporta in CSV gli incassi"),
                         .nomeCsv = incassi_esporta::NOME_CSV,
                         .etichettaDal = QStringLiteral("Emessi dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    // typing a date hides the file of the export before
    for (ui::DateEdit* data : {DALLADATA, ALLADATA})
        connect(data, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

// All the output goes into `csv`; the null job means there is no report to print.
std::unique_ptr<report::ReportJob> TFINCASSI_ESPORTA_CSV::cerca(const Periodo& periodo, FileCsv& csv)
{
    SCRIVI_CSV_ESPORTA_INCASSI(dati::SCONTRINI_DEL_PERIODO(periodo, {}, true), csv);
    return nullptr;
}

QString PERCORSO_EXP_SCONTRINI_CSV()
{
    return FILE_TEMP(incassi_esporta::NOME_CSV);
}

void MOSTRA_INCASSI_ESPORTA_CSV()
{
    ui::Form::instance<TFINCASSI_ESPORTA_CSV>().showModal();
}
