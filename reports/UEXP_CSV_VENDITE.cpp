/*
 * Turns the sales of a period into one table, a row per document line. A list of registers gives
 * folders, codes and labels; for each year the documents of those registers are filtered, matched
 * back to their list entry and written line by line, and the till receipts follow through a row
 * writer of their own. Both row writers must keep to the column order of the title line, since a
 * field is known only by its position. The register list and the agents' names are read once,
 * before the first year, and serve the whole run.
 */
#include "reports/UEXP_CSV_VENDITE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "reports/UKIT_RIEPILOGHI.h"
#include "stock/UKIT_REGISTRI.h"

#include <string_view>

// Named after the unit: the sources of a batch are compiled together.
namespace exp_csv_vendite {

const QString NOME_CSV = QStringLiteral("EXP_DATI_VENDITE.CSV");

constexpr std::int32_t CODICE_SCONTRINO = 15;
// The range is tested on the register's code: invoices and credit notes, 3 to 8, fall below it,
// the receipts' 15 above.
constexpr std::int32_t PRIMO_TRASPORTO = 11; // XAB, DDT, NOTE_CONS, DDT_<code>: the invoiced ones
constexpr std::int32_t ULTIMO_TRASPORTO = 14;
constexpr std::size_t LUNGHEZZA_CLIENTE = 16; // of a VAT number standing for the customer
constexpr int DECIMALI_QUANTITA = 3;
constexpr int DECIMALI_PLATO = 1;
constexpr int DECIMALI_PREZZO = 5;
constexpr int DECIMALI_INCASSO = 2;

struct RegistroSede {
    std::int32_t codice;
    const char* cartella;
    const char* etichetta;
};

// The registers of the seat, in reading order.
constexpr RegistroSede REGISTRI_SEDE[] = {
    {3, "FATTURE_IMM", "FATT. IMM."}, {4, "FATTURE_XD", "FATT. XD"}, {5, "FATTURE_ACC", "FATT. ACC"},
    {8, "NOTE_CREDITO", "NOTA CREDITO"}, {11, "XAB", "XAB"}, {12, "DDT", "DDT"}, {13, "NOTE_CONS", "NOTA CONS."},
};
// Each deposit's two registers: the folder is the prefix and the deposit's code.
constexpr RegistroSede REGISTRI_DEPOSITO[] = {
    {6, "FATTURE_ACC_", "FATT. ACC. FS"},
    {14, "DDT_", "DDT_FS"},
};
constexpr const char* ETICHETTA_SCONTRINO = "SCONTRINO";
constexpr const char* TOTALE_INCASSO = "TOTALE INCASSO: ";

QString puntiEVirgola(int quanti)
{
    return QString(quanti, QLatin1Char(';'));
}

// The empty fields that close a row, written as they stand.
constexpr std::string_view CINQUE_VUOTI = ";;;;;";
constexpr std::string_view UNDICI_VUOTI = ";;;;;;;;;;;";

std::string numeroConTesto(std::string_view testo, double valore, int decimali)
{
    std::string campo(testo);
    campo += numeri::REALE_A_TESTO_ASCII(decimali, valore);
    return campo;
}

} // namespace exp_csv_vendite

namespace dati {

std::vector<RegistroEsportato> REGISTRI_VENDITE_CSV()
{
    using namespace exp_csv_vendite;
    std::vector<RegistroEsportato> registri;
    for (const RegistroSede& r : REGISTRI_SEDE)
        registri.push_back({r.codice, QLatin1String(r.cartella), r.etichetta});
    // Both registers of one deposit come before those of the next: two deposits give 7 + 4 = 11
    // entries.
    for (const REC_DITTA& deposito : CREA_ELENCO_MAGAZZINI()) {
        for (const RegistroSede& r : REGISTRI_DEPOSITO)
            registri.push_back({r.codice, QLatin1String(r.cartella) + QString::number(deposito.INTER1), r.etichetta});
    }
    return registri;
}

void INTESTAZIONE_VENDITE_CSV(const Periodo& periodo, FileCsv& csv)
{
    using exp_csv_vendite::puntiEVirgola;
    // The text is added with its semicolons already in it, and each fineRiga closes one line. The
    // 17 titles set the order the row writers follow, so a title moved here means a field moved
    // there.
    csv.aggiungi(QStringLiteral(";;;Periodo dal ") + files::formatDayCount(periodo.dal) + QStringLiteral(" al ")
                 + files::formatDayCount(periodo.al) + puntiEVirgola(32))
        .fineRiga()
        .aggiungi(puntiEVirgola(51) + QLatin1Char(' '))
        .fineRiga()
        .aggiungi(QStringLiteral("Data;Prodotto;Quantità;Volume unit.;°Plato;Cliente;Tipo;N.Doc.;Doc.;Paese;"
                                 "Pr.Un.Scontato;Q.fatturata;Q.Omaggi;Titolare;Agente;N.Fatt.;Data Fatt.;")
                  + puntiEVirgola(12))
        .fineRiga()
        .aggiungi(QLatin1Char(' ') + puntiEVirgola(34))
        .fineRiga();
}

void RIGA_VENDITA_CSV(const RegistroEsportato& registro, const REC_DOCUMENTO& documento, const REC_DETTAGLIO& riga,
                      const NomiAgenti& agenti, FileCsv& csv)
{
    using namespace exp_csv_vendite;
    const std::string_view partitaIva = documento.PARTITA_IVA.trimmedBytes();
    // Only the VAT number is cut to 16 characters; the fiscal code goes out whole, and a document
    // with neither leaves the field empty.
    const std::string_view cliente =
        partitaIva.empty() ? documento.CODICE_FISCALE.trimmedBytes() : partitaIva.substr(0, LUNGHEZZA_CLIENTE);
    // Agent 0 means none and is not looked up; a code missing from the map ends at end() as well,
    // and both are written as one blank.
    const auto agente = documento.AGENTE == 0 ? agenti.end() : agenti.find(documento.AGENTE);
    // With 10 units, 2 gifts and 1 return, Quantità is 11, Q.fatturata 9 and Q.Omaggi 2: the last
    // two add up to the first.
    csv.data(documento.DATA)
        .campo({riga.CODICE.trimmedBytes()})
        .numero(riga.QUANTITA + riga.OMAGGI - riga.RESO, DECIMALI_QUANTITA)
        .numero(riga.VOLUME, DECIMALI_QUANTITA)
        .numero(riga.GRADO_PLATO, DECIMALI_PLATO)
        .campo({cliente})
        .intero(registro.codice)
        .intero(documento.NUMERO)
        .campo({registro.etichetta})
        .campo({documento.PAESE_IVA.trimmedBytes()})
        .numero(PREZZO_SCONTATO(riga), DECIMALI_PREZZO)
        .numero(riga.QUANTITA - riga.RESO, DECIMALI_QUANTITA)
        .numero(riga.OMAGGI, DECIMALI_QUANTITA)
        .campo({documento.RAGIONE_SOCIALE.trimmedBytes(), " ", documento.DENOMINAZIONE_2.trimmedBytes()})
        .testo(agente == agenti.end() ? QStringLiteral(" ") : agente->second);
    // the invoice of a transport document or delivery note: its number and
    // date fill two columns, else one blank stands for them
    if (registro.codice >= PRIMO_TRASPORTO && registro.codice <= ULTIMO_TRASPORTO && documento.NUMERO_COLLEGATO > 0)
        csv.intero(documento.NUMERO_COLLEGATO).data(documento.DATA_COLLEGATA);
    else
        csv.campo({" "});
    csv.campoFinale({CINQUE_VUOTI}).fineRiga();
}

void RIGHE_SCONTRINO_CSV(const REC_DOCUMENTO& scontrino, std::span<const REC_DETTAGLIO> righe, FileCsv& csv)
{
    using namespace exp_csv_vendite;
    // Receipts carry numbers in the SCADENZA_RATA fields, the takings in 4 and the VAT rate in 2,
    // so neither may be read as a date here.
    const double incasso = scontrino.SCADENZA_RATA_4; // VAT included
    const std::string totale = numeroConTesto(TOTALE_INCASSO, incasso, DECIMALI_INCASSO);
    // With no lines, five semicolons stand for Prodotto to Cliente, so that 15 still lands under
    // Tipo. The takings go in with VAT, against a quantity of 1.
    if (righe.empty()) {
        csv.data(scontrino.DATA)
            .campoFinale({CINQUE_VUOTI})
            .intero(CODICE_SCONTRINO)
            .campo({})
            .campo({ETICHETTA_SCONTRINO})
            .campo({})
            .numero(incasso, DECIMALI_INCASSO)
            .intero(1)
            .campo({})
            .campo({totale})
            .campoFinale({UNDICI_VUOTI})
            .fineRiga();
        return;
    }
    // Keeps the takings to one row, so that a receipt of several lines shows them once. With 122
    // taken at a rate of 22, the first row has 122 / 1.22 = 100.
    bool prima = true;
    for (const REC_DETTAGLIO& r : righe) {
        csv.data(scontrino.DATA)
            .campo({r.CODICE.trimmedBytes()})
            .numero(r.QUANTITA - r.RESO, DECIMALI_QUANTITA)
            .numero(r.VOLUME, DECIMALI_QUANTITA)
            .numero(r.GRADO_PLATO, DECIMALI_PLATO)
            .campo({})
            .intero(CODICE_SCONTRINO)
            .campo({})
            .campo({ETICHETTA_SCONTRINO})
            .campo({});
        // the takings net of VAT (the rate in SCADENZA_RATA_2) on the first line
        if (prima)
            csv.numero(incasso / ((scontrino.SCADENZA_RATA_2 + 100) / 100), DECIMALI_INCASSO);
        else
            csv.campo({" "});
        // Units less returns fill both Quantità and Q.fatturata, and Q.Omaggi stays empty: unlike
        // an invoice row, a receipt row does not read OMAGGI.
        csv.numero(r.QUANTITA - r.RESO, DECIMALI_QUANTITA).campo({}).campo({prima ? std::string_view(totale) : " "});
        csv.campoFinale({UNDICI_VUOTI}).fineRiga();
        prima = false;
    }
}

void ESPORTA_VENDITE_CSV(const Periodo& periodo, FileCsv& csv)
{
    INTESTAZIONE_VENDITE_CSV(periodo, csv);
    const std::vector<RegistroEsportato> elenco = REGISTRI_VENDITE_CSV();
    // each register known by its place in the list
    std::vector<Registro> registri;
    // Codes 6 and 14 recur for each deposit, so a code cannot tell the entries apart, but the
    // index can: with two deposits, code 6 sits at 7 and 9. The callback below uses d.registro as
    // this index, so elenco must keep its order until the export ends.
    for (std::size_t i = 0; i < elenco.size(); ++i)
        registri.push_back({static_cast<std::int32_t>(i), elenco[i].cartella});
    // Kept out of registri because receipts have another row layout and are filtered by date
    // alone, with no test of the causal.
    const std::vector<Registro> scontrini = {{exp_csv_vendite::CODICE_SCONTRINO, CARTELLE_VENDITE[9]}};
    const NomiAgenti agenti = NOMI_AGENTI();
    // A period from 15 December to 15 January visits two years, and the date test in each filter
    // trims both. Rows are therefore grouped by year and register, not sorted by date throughout.
    PER_OGNI_ANNO(periodo, [&](int anno) {
        PER_OGNI_DOCUMENTO(
            anno, registri,
            [&](const DocumentoRegistro& d) {
                const RegistroEsportato& registro = elenco[static_cast<std::size_t>(d.registro)];
                for (const REC_DETTAGLIO& r : d.righe)
                    RIGA_VENDITA_CSV(registro, d.documento, r, agenti, csv);
            },
            // the sales causal only: no transfer to a deposit, no immediate
            // invoice of the second causal
            [&](const REC_DOCUMENTO& d) { return periodo.contiene(d.DATA) && d.CAUSALE == 0; });
        PER_OGNI_DOCUMENTO(
            anno, scontrini, [&](const DocumentoRegistro& d) { RIGHE_SCONTRINO_CSV(d.documento, d.righe, csv); },
            [&](const REC_DOCUMENTO& d) { return periodo.contiene(d.DATA); });
    });
}

} // namespace dati

TFEXP_CSV_VENDITE::TFEXP_CSV_VENDITE()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FEXP_CSV_VENDITE"),
                         .titolo = QStringLiteral("Esporta i dati delle vendite"),
                         .nomeCsv = exp_csv_vendite::NOME_CSV,
                         .etichettaDal = QStringLiteral("Periodo dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .testoFile = QStringLiteral("I dati verranno esportati nel file: ")})
{
}

bool TFEXP_CSV_VENDITE::leggiCriteri()
{
    // Returning false keeps the search from running; the focus goes to the start date whichever
    // end of the period is refused.
    if (!ANNI_GESTITI(periodo())) {
        DALLADATA->setFocus();
        return false;
    }
    return true;
}

std::unique_ptr<report::ReportJob> TFEXP_CSV_VENDITE::cerca(const Periodo& periodo, FileCsv& csv)
{
    dati::ESPORTA_VENDITE_CSV(periodo, csv);
    return nullptr;
}

QString PERCORSO_EXP_DATI_VENDITE_CSV()
{
    // Shares NOME_CSV with the form, so the name is changed in one place for both.
    return FILE_TEMP(exp_csv_vendite::NOME_CSV);
}

void MOSTRA_EXP_CSV_VENDITE()
{
    ui::Form::instance<TFEXP_CSV_VENDITE>().showModal();
}
