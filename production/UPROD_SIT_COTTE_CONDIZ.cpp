/*
 * Sets the litres brewed in a period against the litres conditioned from them, in passes whose
 * order matters. The brews are first folded into groups by lot and year, then one walk over the
 * journals adds the conditioned litres through an index on year and brew number, and only after
 * that are the numbers put into the row's short text field. The finished rows go to the work file,
 * and the same vector feeds the CSV and the preview list. The form runs this chain in its search
 * and keeps the latest list.
 */
#include "production/UPROD_SIT_COTTE_CONDIZ.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "production/UKIT_COTTE_PERIODO.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

// Named after the unit: the sources of a batch are compiled together.
namespace sit_cotte_condiz {

const QString NOME_CSV = QStringLiteral("COTTE_CONDIZ.CSV");
// The container kind of an article's default line that is not a bottle (a keg).
constexpr std::int32_t ALTRO_CONTENITORE = 1;

// A group of brews while the summary is built: its row and the numbers of all
// its brews, which the row's CODICE holds only as far as 20 characters go.
struct Gruppo {
    // Starts as a copy of the group's first brew, so its date, beer type, lot and year are those
    // of that brew; its three quantities are running sums.
    REC_ARTICOLO riga;
    QString numeri; // "-5-7-"
    // The same numbers as integers, used to match conditionings without parsing text. A number may
    // stand here twice if two brews of the group share it.
    std::vector<std::int32_t> cotte;
};

// Packs the year into the high 32 bits and the brew number into the low 32. Both pass through an
// unsigned 32-bit type, because a negative number widened directly would be sign-extended and
// overwrite the year's half.
std::uint64_t chiaveCotta(std::int32_t anno, std::int32_t numero)
{
    return (std::uint64_t(std::uint32_t(anno)) << 32) | std::uint32_t(numero);
}

// Builds the groups in one pass: the map gives the position of a lot and year in the vector, and
// the vector keeps the order of first appearance, which the map would lose.
std::vector<Gruppo> gruppiDelleCotte(const Periodo& periodo)
{
    std::vector<Gruppo> gruppi;
    std::unordered_map<std::string, std::size_t> perLottoEAnno;
    for (const dati::CottaAnno& c : dati::COTTE_NEL_PERIODO(periodo)) {
        const REC_ARTICOLO& cotta = c.cotta;
        std::string chiave(cotta.LOTTO.trimmedBytes());
        // The zero byte keeps lot and year apart, so a lot ending in digits cannot run into the
        // year and give the key of another pair.
        chiave += '\0' + std::to_string(cotta.ANNO);
        // The current size is the position the new group will take, so the push below must follow
        // whenever the key was inserted. For a known key the stored position stays as it was.
        const auto [trovato, nuovo] = perLottoEAnno.emplace(std::move(chiave), gruppi.size());
        if (nuovo) {
            Gruppo g{cotta, QStringLiteral("-"), {}};
            // Zeroed because the first brew is added below like the others; left as copied, its
            // litres would count twice. The two values must likewise start from nothing before the
            // conditionings are added.
            g.riga.QUANTITA = 0;
            g.riga.VALORE1 = 0;
            g.riga.VALORE2 = 0;
            gruppi.push_back(std::move(g));
        }
        // Taken by position after the push, which may move the vector's elements and would leave
        // an earlier reference dangling.
        Gruppo& g = gruppi[trovato->second];
        // Each number brings its closing dash: brews 5 and 7 turn "-" into "-5-" and then "-5-7-".
        g.numeri += QString::number(cotta.NUMERO) + QLatin1Char('-');
        g.cotte.push_back(cotta.NUMERO);
        g.riga.QUANTITA += cotta.QUANTITA;
    }
    return gruppi;
}

// The conditionings of the main journals of the period's years counted into the
// groups of their brews: each journal read once, each conditioning found through
// an index of the groups' brews.
void contaCondizionamenti(std::vector<Gruppo>& gruppi, const Periodo& periodo)
{
    // With no brews nothing could match, so the journals are not read at all.
    if (gruppi.empty())
        return;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> perCotta;
    for (std::size_t i = 0; i < gruppi.size(); ++i) {
        for (const std::int32_t numero : gruppi[i].cotte) {
            // The group's year serves for all its brews, since the year is part of the grouping
            // key. The list holds several groups when brews of different lots share a year and
            // number.
            std::vector<std::size_t>& righe = perCotta[chiaveCotta(gruppi[i].riga.ANNO, numero)];
            // a number twice in one group still counts its conditionings once there
            if (std::find(righe.begin(), righe.end(), i) == righe.end())
                righe.push_back(i);
        }
    }
    // the articles are read at the first conditioning found
    std::optional<dati::IndiceCodifiche> codifiche;
    dati::PER_OGNI_MOVIMENTO(
        CODICE_DEPOSITO::PRINCIPALE, periodo.annoDal, periodo.annoAl, [&](int, const REC_ARTICOLO& m) {
            if (m.TIPO_MOVIMENTO != TIPO_MOVIMENTO::CONDIZIONAMENTO || !E_UN_CARICO(m))
                return;
            // Matched by year and number only, not by the lot of the movement; a conditioning of a
            // brew outside the period finds no entry and is passed over.
            const auto righe = perCotta.find(chiaveCotta(m.ANNO, m.NUMERO));
            if (righe == perCotta.end())
                return;
            if (!codifiche)
                codifiche.emplace();
            // Without an article there is no unit volume to turn pieces into litres, so such a
            // conditioning adds nothing to either column.
            const dati::Codifica codifica = codifiche->codifica(m.CODICE.trimmedBytes());
            if (!codifica.articolo)
                return;
            // Pieces times unit volume: 200 pieces of 0.5 give 100 litres.
            const double litri = m.QUANTITA * codifica.descrizione.VOLUME;
            const bool altro = codifica.descrizione.TIPO_CONTENITORE == ALTRO_CONTENITORE;
            // Each matching group receives the full litres, they are not shared out; brews with
            // the same year and number in two lots therefore both show them.
            for (const std::size_t i : righe->second)
                (altro ? gruppi[i].riga.VALORE2 : gruppi[i].riga.VALORE1) += litri;
        });
}

} // namespace sit_cotte_condiz

QString PERCORSO_RIEPILOGO_COTTE_CONDIZ()
{
    return FILE_TEMP(QStringLiteral("RIEPILOGO.DAT"));
}

namespace dati {

std::vector<REC_ARTICOLO> RIEPILOGO_COTTE_CONDIZ(const Periodo& periodo)
{
    std::vector<sit_cotte_condiz::Gruppo> gruppi = sit_cotte_condiz::gruppiDelleCotte(periodo);
    sit_cotte_condiz::contaCondizionamenti(gruppi, periodo);
    std::vector<REC_ARTICOLO> righe;
    righe.reserve(gruppi.size());
    for (sit_cotte_condiz::Gruppo& g : gruppi) {
        // the numbers are cut only here, once every conditioning of the group counted
        g.riga.CODICE.setText(g.numeri);
        righe.push_back(padded(g.riga));
    }
    // Written even when there are no rows, so the work file does not keep those of an earlier run.
    files::writeRecords(PERCORSO_RIEPILOGO_COTTE_CONDIZ(), righe);
    return righe;
}

} // namespace dati

// For 1000 litres of wort, 650 in bottles and 300 in other containers the result is 50. It goes
// below zero when more was conditioned than brewed, and is not clamped.
double DIFFERENZA_COTTE_CONDIZ(const REC_ARTICOLO& riga)
{
    return riga.QUANTITA - riga.VALORE2 - riga.VALORE1;
}

void SCRIVI_CSV_COTTE_CONDIZ(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Tipo di birra"),
                      QStringLiteral("Lotto birra"), QStringLiteral("Lt Mosto"), QStringLiteral("Lt bottiglie"),
                      QStringLiteral("Lt altro"), QStringLiteral("Differenza")},
                     QStringLiteral(" ;;;;;;;;;;"));
    for (const REC_ARTICOLO& r : righe) {
        csv.data(r.DATA).campo({r.CODICE.trimmedBytes()}).campo({r.TIPO_BIRRA.trimmedBytes()});
        csv.campo({r.LOTTO.trimmedBytes()}).numero(r.QUANTITA, 3).numero(r.VALORE1, 2).numero(r.VALORE2, 3);
        // Worked out from the unrounded values of the row, not from the figures as written in the
        // columns before it.
        csv.numero(DIFFERENZA_COTTE_CONDIZ(r), 3).fineRiga();
    }
}

ElencoStock ELENCO_COTTE_CONDIZ(const std::vector<REC_ARTICOLO>& righe, const Periodo& periodo,
                                const QDateTime& stampa)
{
    using report::Align;
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Portrait;
    elenco.disposizione = {.corpo = 10, .rigaTitolo = 6, .testaSopra = 7, .testaSotto = 8.5, .primaRiga = 8.5};
    elenco.titolo = QStringLiteral("Riepilogo Cotte e Condizionamenti dal ") + files::formatDayCount(periodo.dal)
                    + QStringLiteral(" al ") + files::formatDayCount(periodo.al)
                    + QStringLiteral("        (stampa del ")
                    + stampa.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(')');
    elenco.colonne = {{QStringLiteral("Data"), 10},
                      {QStringLiteral("numero"), 10},
                      {QStringLiteral("Tipo di birra"), 24, Align::Center, true},
                      {QStringLiteral("Lotto cotta"), 10, Align::Center, true},
                      {QStringLiteral("Lt Mosto"), 9, Align::Right},
                      {QStringLiteral("Lt bott."), 9, Align::Right},
                      {QStringLiteral("Lt altro"), 9, Align::Right},
                      {QStringLiteral("Differenza"), 9, Align::Right}};
    // One sum for each of the four numeric columns, in the same order as the values of a row; the
    // unformatted numbers are added, not the printed texts.
    double totali[4] = {};
    for (const REC_ARTICOLO& r : righe) {
        const double valori[4] = {r.QUANTITA, r.VALORE1, r.VALORE2, DIFFERENZA_COTTE_CONDIZ(r)};
        QStringList riga = {files::formatDayCount(r.DATA), r.CODICE.text().trimmed(), r.TIPO_BIRRA.text().trimmed(),
                            r.LOTTO.text().trimmed()};
        for (int i = 0; i < 4; ++i) {
            riga << numeri::FORMATTA_NUMERO(0, 0, valori[i]);
            totali[i] += valori[i];
        }
        elenco.righe.push_back(riga);
    }
    // Three blanks and the label fill the four text columns, so the sums appended below fall under
    // their own columns.
    elenco.totali = {QString(), QString(), QString(), QStringLiteral("TOTALI")};
    for (const double totale : totali)
        elenco.totali << numeri::FORMATTA_NUMERO(0, 0, totale);
    return elenco;
}

TFPROD_SIT_COTTE_CONDIZ::TFPROD_SIT_COTTE_CONDIZ()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_SIT_COTTE_CONDIZ"),
                         .titolo = QStringLiteral("Riepilogo Cotte e Condizionamenti"),
                         .nomeCsv = sit_cotte_condiz::NOME_CSV,
                         .etichettaAl = QStringLiteral("alla data "),
                         .paginaManuale = QStringLiteral("7"),
                         .testoFile = QStringLiteral("Il riepilogo verrà salvato nel file: "),
                         .apriNascostoSulleDate = true})
{
}

std::unique_ptr<report::ReportJob> TFPROD_SIT_COTTE_CONDIZ::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<REC_ARTICOLO> righe = dati::RIEPILOGO_COTTE_CONDIZ(periodo);
    SCRIVI_CSV_COTTE_CONDIZ(righe, csv);
    // Replaced only once the rows are read and the CSV is written; an exception before this leaves
    // the previous list in place.
    m_elenco = ELENCO_COTTE_CONDIZ(righe, periodo, QDateTime::currentDateTime());
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void TFPROD_SIT_COTTE_CONDIZ::dopoRicerca()
{
    // after a run the user is expected to leave
    BABBANDONA->setFocus();
}

void MOSTRA_PROD_SIT_COTTE_CONDIZ()
{
    ui::Form::instance<TFPROD_SIT_COTTE_CONDIZ>().showModal();
}
