/*
 * Writes the lines of one kind of transport document over a period to a semicolon-separated file.
 * The mode picks a register, whose lines pass one at a time through a callback that writes a row
 * and feeds one running total; a closing row then prints the totals. The form supplies mode,
 * deposit, period and open CSV and leaves the writing to a free function that needs no form.
 */
#include "reports/UDOC_ESPORTA_CSV_TRASPORTO.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/ui/Form.h"

// Named after the unit: the sources of a batch are compiled together.
namespace esporta_trasporto {

const QString NOME_CSV = QStringLiteral("EXP_DOCUMENTI.CSV");
const QString INTESTAZIONE_CSV = QStringLiteral(
    "Data;Num.doc.;Causale;Fattura;Codifica;Lotto;Scadenza;Descrizione;UM;Cod.IVA;%IVA;Pr.Unit.;Quantità;Reso;"
    "Omaggi;Litri;Sconto1;Sconto2;P.Conti;Note;Num.doc.;Cod.Tit;Titolare;Indirizzo;CAP;Località;Provincia;"
    "Codice Fiscale;Partita IVA;Cod.ele;Cod.Dest.;Destinazione;Dal;Al;Agente;Note;Riferimenti;Aspetto;Mezzo;"
    "Porto;Colli;Netto;Lordo;Data ora sped.;Vettore;T.Pag.;Pagamento;Num.doc;Totale;Imponibile;IVA;");

constexpr std::int32_t DDT_DEPOSITO = 12;
// The register code that goes with mode 12. Mode and register code agree for 1, 2 and 17 but part
// here, so neither constant can stand for the other.
constexpr std::int32_t TIPO_DDT_DEPOSITO = 10;
constexpr int SEMICOLONI_SENZA_CLIENTE = 31;
// Counts the columns from Data to Omaggi, so a column put into the title row before Litri must
// raise it too.
constexpr int PRIMA_DEI_LITRI = 15;
constexpr int PRIMA_DEL_TOTALE = 33;

} // namespace esporta_trasporto

std::vector<dati::Registro> REGISTRI_ESPORTA_TRASPORTO(std::int32_t modo, std::int32_t deposito)
{
    using namespace esporta_trasporto;
    switch (modo) {
    case 1:
        return {{1, QStringLiteral("XAB")}};
    case 2:
        return {{2, QStringLiteral("DDT")}};
    case 17:
        return {{17, QStringLiteral("ORDINI")}};
    case DDT_DEPOSITO:
        // Deposit 10000 reads the folder DDT_10000; the other modes ignore the deposit argument.
        return {{TIPO_DDT_DEPOSITO, QStringLiteral("DDT_") + QString::number(deposito)}};
    default:
        return {};
    }
}

void SCRIVI_CSV_ESPORTA_TRASPORTO(std::int32_t modo, std::int32_t deposito, const Periodo& periodo, FileCsv& csv)
{
    using namespace esporta_trasporto;
    const NomiAgenti agenti = NOMI_AGENTI();
    TotaliEsportati totali;
    // The title string ends with a semicolon, which splits into an empty last part; SkipEmptyParts
    // drops it, and no title in between is empty.
    csv.intestazione(INTESTAZIONE_CSV.split(QLatin1Char(';'), Qt::SkipEmptyParts), RIGA_SEPARATRICE_ESPORTA());
    dati::PER_OGNI_RIGA_DA_ESPORTARE(
        periodo, REGISTRI_ESPORTA_TRASPORTO(modo, deposito),
        [&](const dati::DocumentoDaEsportare& d, const REC_DETTAGLIO& r, bool prima) {
            const REC_DOCUMENTO& t = d.documento;
            // Only the first line adds the document, so one with three lines counts once. This
            // must come before totali.documento() is read further down in the same call.
            if (prima)
                totali.aggiungi(d);
            csv.data(t.DATA).intero(t.NUMERO).campo({d.dati.CAUSALE.trimmedBytes()});
            CSV_RIGA_TRASPORTO(d, r, csv);
            csv.numero(totali.litri(r), 3);
            CSV_SCONTI_DOCUMENTO(r, r.CONTO_VENDITE, csv);
            csv.intero(t.NUMERO);
            if (prima) {
                CSV_DESTINATARIO_VENDITA(d, csv);
                csv.intero(t.MAGAZZINO_CARICO);
                CSV_AGENTE_NOTE_VENDITA(d, agenti, csv);
                CSV_SPEDIZIONE_VENDITA(d, csv);
                csv.campo({d.dati.NOTE_PAGAMENTO.trimmedBytes()})
                    .intero(t.NUMERO)
                    .numero(totali.documento().totale, 2)
                    .numero(totali.documento().imponibile, 2)
                    .numero(totali.documento().iva, 2);
            } else {
                csv.campoFinale({SEMICOLONI(SEMICOLONI_SENZA_CLIENTE)});
            }
            csv.fineRiga();
        });
    csv.aggiungi(RIGA_SEPARATRICE_ESPORTA()).fineRiga();
    totali.scrivi(PRIMA_DEI_LITRI, PRIMA_DEL_TOTALE, csv);
}

// The lambda asks modo() when it runs, so its answer follows the mode set by then and not the one
// at construction.
TFDOC_ESPORTA_CSV_TRASPORTO::TFDOC_ESPORTA_CSV_TRASPORTO()
    : TFESPORTA_CSV_VENDITE(QStringLiteral("FDOC_ESPORTA_CSV_TRASPORTO"), esporta_trasporto::NOME_CSV,
                            QStringLiteral("Documenti emessi dal"), esporta_trasporto::DDT_DEPOSITO,
                            [this] { return modo() == 17 ? QString() : QStringLiteral("16"); })
{
}

QString TFDOC_ESPORTA_CSV_TRASPORTO::titolo() const
{
    switch (modo()) {
    case 1:
        return QStringLiteral("Esporta i dati delle Bolle Accompagnamento Merce XAB");
    case 2:
        return QStringLiteral("Esporta i dati dei DDT");
    case 17:
        return QStringLiteral("Esporta i dati degli Ordini");
    case esporta_trasporto::DDT_DEPOSITO:
        return QStringLiteral("Esporta i dati dei DDT deposito: ") + nomeDeposito();
    default:
        return QStringLiteral("Ricerca");
    }
}

std::unique_ptr<report::ReportJob> TFDOC_ESPORTA_CSV_TRASPORTO::cerca(const Periodo& periodo, FileCsv& csv)
{
    SCRIVI_CSV_ESPORTA_TRASPORTO(modo(), deposito(), periodo, csv);
    // No job to print is handed back: the rows in csv are the whole result.
    return nullptr;
}

QString PERCORSO_EXP_DOCUMENTI_CSV()
{
    return FILE_TEMP(esporta_trasporto::NOME_CSV);
}

void MOSTRA_DOC_ESPORTA_CSV_TRASPORTO()
{
    ui::Form::instance<TFDOC_ESPORTA_CSV_TRASPORTO>().showModal();
}
