/*
 * Writes a period's delivery notes as CSV, a line for each document line, and offers the export
 * through a form that asks for the period. SCRIVI_CSV_ESPORTA_NOTE does the writing in a callback
 * run over the document lines, while the form's cerca only passes it the period and the file.
 * Fields go out one after another with no names attached, so the order of the calls has to follow
 * the order of the titles in INTESTAZIONE_CSV.
 */
#include "reports/UNOTA_ESPORTA_CSV.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/ui/Form.h"

// Named after the unit: the sources of a batch are compiled together.
namespace esporta_note {

const QString NOME_CSV = QStringLiteral("EXP_NOTE_CONS.CSV");
const QString INTESTAZIONE_CSV = QStringLiteral(
    "Data Reg.;Num.Reg.;Data Nota;Num.Nota;Fattura;Codifica;Lotto;Scadenza;Descrizione;UM;Cod.IVA;%IVA;"
    "Pr.Unit.;Quantità;Reso;Omaggi;Sconto1;Sconto2;P.Conti;Note;Num.Nota;Cod.Tit;Titolare;Indirizzo;CAP;"
    "Località;Provincia;Codice Fiscale;Partita IVA;Cod.ele;Cod.Dest.;Destinazione;Dal;Al;Agente;Note;"
    "Riferimenti;Num.Nota;");

constexpr std::int32_t NOTA_CONSEGNA = 3;
constexpr int SEMICOLONI_SENZA_CLIENTE = 31;

} // namespace esporta_note

void SCRIVI_CSV_ESPORTA_NOTE(const Periodo& periodo, FileCsv& csv)
{
    using namespace esporta_note;
    // Loaded once before the walk and shared by the callback, so the agents' names are not read
    // again for each note.
    const NomiAgenti agenti = NOMI_AGENTI();
    // The title string ends with ";", so skipping empty parts keeps a blank title from being added
    // after the last one.
    csv.intestazione(INTESTAZIONE_CSV.split(QLatin1Char(';'), Qt::SkipEmptyParts), RIGA_SEPARATRICE_ESPORTA());
    dati::PER_OGNI_RIGA_DA_ESPORTARE(
        periodo, {{NOTA_CONSEGNA, QStringLiteral("NOTE_CONS")}},
        [&](const dati::DocumentoDaEsportare& d, const REC_DETTAGLIO& r, bool prima) {
            const REC_DOCUMENTO& t = d.documento;
            csv.data(t.DATA).intero(t.NUMERO).data(t.DATA_RIFERIMENTO).campo({t.RIFERIMENTO.trimmedBytes()});
            CSV_RIGA_TRASPORTO(d, r, csv);
            CSV_SCONTI_DOCUMENTO(r, r.CONTO_VENDITE, csv);
            // The note's number is repeated here and again as the last field, matching the three
            // "Num.Nota" titles.
            csv.campo({t.RIFERIMENTO.trimmedBytes()});
            if (prima) {
                CSV_DESTINATARIO_VENDITA(d, csv);
                csv.intero(t.MAGAZZINO_CARICO);
                CSV_AGENTE_NOTE_VENDITA(d, agenti, csv);
                csv.campoFinale({t.RIFERIMENTO.trimmedBytes()});
            } else {
                // The run of semicolons stands in for the customer's fields and the closing note
                // number together, so this branch writes no other field.
                csv.campoFinale({SEMICOLONI(SEMICOLONI_SENZA_CLIENTE)});
            }
            csv.fineRiga();
        });
}

TFNOTA_ESPORTA_CSV::TFNOTA_ESPORTA_CSV()
    : TFESPORTA_CSV_VENDITE(QStringLiteral("FNOTA_ESPORTA_CSV"), esporta_note::NOME_CSV,
                            QStringLiteral("Documenti emessi dal"), 0, [] { return QStringLiteral("17"); })
{
}

QString TFNOTA_ESPORTA_CSV::titolo() const
{
    return QStringLiteral("Esporta i dati delle Note di Consegna");
}

std::unique_ptr<report::ReportJob> TFNOTA_ESPORTA_CSV::cerca(const Periodo& periodo, FileCsv& csv)
{
    SCRIVI_CSV_ESPORTA_NOTE(periodo, csv);
    // The CSV is the whole result here, so there is no report job to hand back.
    return nullptr;
}

QString PERCORSO_EXP_NOTE_CONS_CSV()
{
    return FILE_TEMP(esporta_note::NOME_CSV);
}

void MOSTRA_NOTA_ESPORTA_CSV()
{
    ui::Form::instance<TFNOTA_ESPORTA_CSV>().showModal();
}
