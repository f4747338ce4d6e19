/*
 * Totals the brews of a period by beer type in a single pass, each row starting as a copy of the
 * first brew of its type and growing with the later ones. The rows are saved unrounded to the work
 * file and then handed to the CSV and to the preview list, which both take their figures through
 * the same rounding helper so that they agree. The form's search runs these steps in turn and
 * keeps the resulting list.
 */
#include "production/UPROD_TOT_COTTE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "production/UKIT_COTTE_PERIODO.h"

#include <array>
#include <string>
#include <unordered_map>

// Named after the unit: the sources of a batch are compiled together.
namespace tot_cotte {

const QString NOME_CSV = QStringLiteral("TOT_COTTE.CSV");
// Used both for rounding and for writing the CSV; the two uses must keep the same precision, or
// the printed totals would no longer be the sums of the written rows.
constexpr int DECIMALI_LITRI = 3;
constexpr int DECIMALI_ETTOGRADI = 5;

// A row's litres and hectolitre-degrees as the CSV writes them, so that the
// printout's totals are the sums of the CSV's rows.
std::array<double, 2> litriEttogradi(const REC_ARTICOLO& riga)
{
    // Expects a row made by TOTALI_COTTE, where VALORE1 already holds hectolitre-degrees. Litres
    // of 1234.5678 become 1234.568.
    return {numeri::ARROTONDA(riga.QUANTITA, DECIMALI_LITRI), numeri::ARROTONDA(riga.VALORE1, DECIMALI_ETTOGRADI)};
}

} // namespace tot_cotte

namespace dati {

std::vector<REC_ARTICOLO> TOTALI_COTTE(const Periodo& periodo)
{
    std::vector<REC_ARTICOLO> righe;
    std::unordered_map<std::string, std::size_t> perTipo;
    for (const CottaAnno& c : COTTE_NEL_PERIODO(periodo)) {
        // The size before the push is the position of the row about to be added; for a type
        // already met the map returns the earlier position instead.
        const auto [trovata, nuova] = perTipo.emplace(std::string(c.cotta.TIPO_BIRRA.trimmedBytes()), righe.size());
        if (nuova) {
            REC_ARTICOLO riga = c.cotta;
            // From here on the field is a count of brews and no longer the number of the first
            // one.
            riga.NUMERO = 1;
            riga.VALORE1 = ETTOGRADI(c.cotta);
            righe.push_back(riga);
            // The copied row already holds this brew's litres, so going on would count it twice.
            // Brews of 1000 and 500 litres give 1000 with a count of 1, then 1500 with a count of
            // 2.
            continue;
        }
        REC_ARTICOLO& riga = righe[trovata->second];
        riga.NUMERO += 1;
        riga.QUANTITA += c.cotta.QUANTITA;
        // Computed for each brew from its own record and then summed, because the row's quantity
        // is already a total of several brews.
        riga.VALORE1 += ETTOGRADI(c.cotta);
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("TOTCOTTE.DAT")), righe);
    return righe;
}

} // namespace dati

void SCRIVI_CSV_TOT_COTTE(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Cotte"), QStringLiteral("Tipo di birra"), QStringLiteral("Litri"),
                      QStringLiteral("Ettogradi")},
                     QStringLiteral(" ;;;;;;;;;;"));
    for (const REC_ARTICOLO& r : righe) {
        // Rounded here rather than in the rows, which stay at full precision for the work file.
        const auto [litri, ettogradi] = tot_cotte::litriEttogradi(r);
        csv.intero(r.NUMERO).campo({r.TIPO_BIRRA.trimmedBytes()});
        csv.numero(litri, tot_cotte::DECIMALI_LITRI).numero(ettogradi, tot_cotte::DECIMALI_ETTOGRADI).fineRiga();
    }
}

ElencoStock ELENCO_TOT_COTTE(const std::vector<REC_ARTICOLO>& righe, const Periodo& periodo)
{
    using report::Align;
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Portrait;
    elenco.disposizione = {.corpo = 10, .rigaTitolo = 6, .testaSopra = 7, .testaSotto = 8.5, .primaRiga = 8.5};
    elenco.titolo = QStringLiteral("Totali produzioni per tipo di birra dal ") + files::formatDayCount(periodo.dal)
                    + QStringLiteral(" al ") + files::formatDayCount(periodo.al);
    elenco.colonne = {{QStringLiteral("Cotte"), 6},
                      {QStringLiteral("Tipo di birra"), 60, Align::Center, true},
                      {QStringLiteral("Litri"), 12, Align::Right},
                      {QStringLiteral("Ettogradi"), 12, Align::Right}};
    double totaleLitri = 0;
    double totaleEttogradi = 0;
    for (const REC_ARTICOLO& r : righe) {
        const auto [litri, ettogradi] = tot_cotte::litriEttogradi(r);
        elenco.righe.push_back({QString::number(r.NUMERO), r.TIPO_BIRRA.text().trimmed(),
                                numeri::FORMATTA_NUMERO(0, 0, litri), numeri::FORMATTA_NUMERO(0, 0, ettogradi)});
        // Adds the rounded figures: two rows of 0.0004 litres total 0, as their CSV lines do,
        // where the raw values would give 0.0008.
        totaleLitri += litri;
        totaleEttogradi += ettogradi;
    }
    // The first column stays blank because the number of brews is not totalled.
    elenco.totali = {QString(), QStringLiteral("TOTALI"), numeri::FORMATTA_NUMERO(0, 0, totaleLitri),
                     numeri::FORMATTA_NUMERO(0, 0, totaleEttogradi)};
    return elenco;
}

TFPROD_TOT_COTTE::TFPROD_TOT_COTTE()
    : TFRICERCA_RIPETIBILE({.nomeForm = QStringLiteral("FPROD_TOT_COTTE"),
                            .titolo = QStringLiteral("Totali delle produzioni per tipo di birra"),
                            .nomeCsv = tot_cotte::NOME_CSV,
                            .etichettaAl = QStringLiteral("alla data "),
                            .paginaManuale = QStringLiteral("7"),
                            .testoFile = QStringLiteral("La ricerca verrà salvata nel file :")})
{
}

std::unique_ptr<report::ReportJob> TFPROD_TOT_COTTE::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<REC_ARTICOLO> righe = dati::TOTALI_COTTE(periodo);
    SCRIVI_CSV_TOT_COTTE(righe, csv);
    // Set after the CSV is written, so a failure in the earlier steps keeps the list of the
    // previous search.
    m_elenco = ELENCO_TOT_COTTE(righe, periodo);
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_TOT_COTTE()
{
    ui::Form::instance<TFPROD_TOT_COTTE>().showModal();
}
