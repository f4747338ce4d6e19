/*
 * Adds up, per article, the beer units loaded and unloaded in a period and turns them into litres
 * and hectolitre-degrees for a CSV and a printout. LITRI_MOVIMENTATI first builds a row per beer
 * or pack article, then walks the journals and adds each accepted movement to the row of its code.
 * The rows keep only units: valori works out litres and degrees later, in the same way for the CSV
 * and the printout, so the two agree. The form copies its fields into m_filtro in leggiCriteri and
 * cerca searches by that copy, so the criteria must be read before the search runs.
 */
#include "stock/UPROD_RIC_LITRI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_LITRI.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

// Named after the unit: the sources of a batch are compiled together.
namespace ric_litri {

const QString NOME_CSV = QStringLiteral("MOV_LITRI.CSV");
// A row whose loaded and unloaded units are each this close to zero is not listed.
constexpr double QUANTITA_NULLA = 1e-5;
constexpr int DECIMALI_CSV = 5;

bool birraOConfezione(std::int32_t classe)
{
    return classe == TIPO_ARTICOLO::BF || classe == TIPO_ARTICOLO::CB;
}

// The six values of a row: units, litres and hectolitre-degrees loaded, then
// unloaded; each rounded as the CSV writes it, so that the printout and its
// totals show what the CSV holds.
std::array<double, 6> valori(const REC_DETTAGLIO& r)
{
    // Slots 0 to 2 are the load and 3 to 5 the unload, the order of the number columns in both
    // outputs. With 10 units loaded, VOLUME 0.33 and GRADO_PLATO 12, the load gives 10, 3.3 and
    // 3.3 / 100 * 12 = 0.396.
    std::array<double, 6> v{};
    const double quantita[2] = {r.QUANTITA_RIF, r.OMAGGI_RIF};
    for (int i = 0; i < 2; ++i) {
        v[3 * i] = quantita[i];
        v[3 * i + 1] = quantita[i] * r.VOLUME;
        v[3 * i + 2] = quantita[i] * r.VOLUME / 100 * r.GRADO_PLATO;
    }
    // Rounding comes last, so litres and degrees are computed from the full quantity and not from
    // a rounded one.
    for (double& x : v)
        x = numeri::ARROTONDA(x, DECIMALI_CSV);
    return v;
}

// The rows moved in the period (loads and unloads that cancel out are still
// movements), shown trimmed.
std::vector<const REC_DETTAGLIO*> righeMovimentate(const std::vector<REC_DETTAGLIO>& righe)
{
    // The pointers refer to the caller's vector, which must outlive this list and not grow while
    // the list is in use.
    std::vector<const REC_DETTAGLIO*> elencate;
    for (const REC_DETTAGLIO& r : righe) {
        if (std::fabs(r.QUANTITA_RIF) > QUANTITA_NULLA || std::fabs(r.OMAGGI_RIF) > QUANTITA_NULLA)
            elencate.push_back(&r);
    }
    return elencate;
}

} // namespace ric_litri

namespace dati {

EffettoLitri EFFETTO_LITRI(const REC_ARTICOLO& m)
{
    // purchases bring no beer of the company's own into the deposits
    return DI_ACQUISTO(m) ? EffettoLitri{} : EFFETTO_MOVIMENTO(m);
}

std::vector<REC_DETTAGLIO> LITRI_MOVIMENTATI(const FiltroLitri& filtro)
{
    IndiceCodifiche codifiche;
    // A row holds the article's default line, whose code finds it, and an
    // article without one a blank row, which its movements do not find.
    RigheArticoli righe;
    // Articles of other classes are skipped below, so the article count is the upper limit of the
    // rows added by this loop.
    righe.riserva(codifiche.articoli().size());
    for (const REC_ARTICOLO& a : codifiche.articoli()) {
        if (!ric_litri::birraOConfezione(a.TIPO_ARTICOLO))
            continue;
        REC_DETTAGLIO riga = codifiche.descrizione(a.CODICE.trimmedBytes());
        if (a.TIPO_ARTICOLO == TIPO_ARTICOLO::CB)
            riga.VOLUME = LITRI_CONFEZIONE(codifiche, a.ID);
        // These two fields serve as running sums of the units, so whatever the default line held
        // in them must go before the first movement is counted.
        riga.QUANTITA_RIF = 0;
        riga.OMAGGI_RIF = 0;
        righe.aggiungi(riga);
    }

    const std::string codice = files::toCp1252(filtro.codice).value_or(std::string());
    const std::string lotto = files::toCp1252(filtro.lotto).value_or(std::string());
    // The tests come before the row lookup because righe.di adds a row for a code it does not
    // hold: a movement refused here must not leave one behind.
    const auto conta = [&](int, const REC_ARTICOLO& m) {
        // Journals are read by whole years, so days outside the period are dropped here: for 15
        // November to 20 January both years are walked, and a movement of 14 November stops at
        // this test.
        if (m.DATA < filtro.dal || m.DATA > filtro.al)
            return;
        const std::string_view codiceMovimento = m.CODICE.trimmedBytes();
        if ((!codice.empty() && codiceMovimento != codice) || (!lotto.empty() && m.LOTTO.trimmedBytes() != lotto))
            return;
        const char verso = VERSO_MOVIMENTO(m);
        if (verso != TIPO_CARICO::CARICO && verso != TIPO_CARICO::SCARICO)
            return;
        // A reconditioning's head is stored without a class: it takes the beer
        // or the pack of its code.
        std::int32_t classe = m.TIPO_ARTICOLO;
        if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO) {
            if (const REC_ARTICOLO* articolo = codifiche.articolo(codiceMovimento))
                classe = articolo->TIPO_ARTICOLO;
        }
        // When the code of a reconditioning finds no article, the class stored in the movement
        // stands and decides here.
        if (!ric_litri::birraOConfezione(classe))
            return;
        REC_DETTAGLIO& riga = righe.di(m);
        // A purchase gets this far too but adds no units; a row created only for it is left out of
        // both outputs by righeMovimentate.
        const EffettoLitri effetto = EFFETTO_LITRI(m);
        riga.QUANTITA_RIF += effetto.caricate;
        riga.OMAGGI_RIF += effetto.scaricate;
    };
    PER_OGNI_MOVIMENTO_DEI_MAGAZZINI(files::dateFromDayCount(filtro.dal).year(),
                                     files::dateFromDayCount(filtro.al).year(), conta);
    // The file is written before the rows are moved out, since the move takes them from the
    // collection.
    righe.scrivi();
    return std::move(righe.righe());
}

} // namespace dati

void SCRIVI_CSV_LITRI(const std::vector<REC_DETTAGLIO>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Articolo"), QStringLiteral("Descrizione"), QStringLiteral("Q.Car."),
                      QStringLiteral("Litri Car."), QStringLiteral("Hlg Car,"), QStringLiteral("Q.Scar."),
                      QStringLiteral("Litri Scar."), QStringLiteral("Hlg Scar.")},
                     QStringLiteral(" ;;;;;;;;;;;;;"));
    for (const REC_DETTAGLIO* r : ric_litri::righeMovimentate(righe)) {
        csv.campo({r->CODICE.trimmedBytes()}).campo({r->DESCRIZIONE.trimmedBytes()});
        for (const double v : ric_litri::valori(*r))
            csv.numero(v, ric_litri::DECIMALI_CSV);
        csv.fineRiga();
    }
}

ElencoStock ELENCO_LITRI(const std::vector<REC_DETTAGLIO>& righe, const dati::FiltroLitri& filtro)
{
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    // the groups' band between the title and the column titles
    elenco.disposizione = {.corpo = 9, .rigaTitolo = 5.5, .testaSopra = 7.6, .testaSotto = 9.2, .primaRiga = 9.5};
    elenco.titolo = QStringLiteral("Birra movimentata per il periodo di riferimento dal ")
                    + files::formatDayCount(filtro.dal) + QStringLiteral(" al ") + files::formatDayCount(filtro.al);
    if (!filtro.lotto.isEmpty())
        elenco.titolo += QStringLiteral(" Lotto:") + filtro.lotto;
    elenco.colonne = {{QStringLiteral("Codice articolo"), 20, report::Align::Left, true},
                      {QStringLiteral("Descrizione"), 64, report::Align::Left, true}};
    // Two runs of the same three titles, in the order of valori; the band above tells load from
    // unload. The load group starts at column 2, after code and description, and the unload group
    // at column 5.
    for (const char* titolo : {"Confezioni", "Litri", "ettogradi", "Confezioni", "Litri", "ettogradi"})
        elenco.colonne.push_back({QString::fromLatin1(titolo), 10, report::Align::Right});
    elenco.gruppi = {{QStringLiteral("Movimenti di CARICO"), 2, 3}, {QStringLiteral("Movimenti di SCARICO"), 5, 3}};

    // The totals add the values as rounded to the CSV's decimals, not the shorter text printed in
    // the cells.
    std::array<double, 6> totali{};
    for (const REC_DETTAGLIO* r : ric_litri::righeMovimentate(righe)) {
        QStringList riga = {files::fromCp1252(r->CODICE.trimmedBytes()), files::fromCp1252(r->DESCRIZIONE.trimmedBytes())};
        const std::array<double, 6> v = ric_litri::valori(*r);
        for (std::size_t i = 0; i < v.size(); ++i) {
            riga << numeri::FORMATTA_NUMERO(0, 0, v[i]);
            totali[i] += v[i];
        }
        elenco.righe.push_back(riga);
    }
    // The empty cell stands under the code and the label under the description, so the six sums
    // fall below their own columns.
    elenco.totali = {QString(), QStringLiteral("TOTALI")};
    for (const double t : totali)
        elenco.totali << numeri::FORMATTA_NUMERO(0, 0, t);
    return elenco;
}

TFPROD_RIC_LITRI::TFPROD_RIC_LITRI()
    : TFRICERCA_ARTICOLO_LOTTO({.nomeForm = QStringLiteral("FPROD_RIC_LITRI"),
                                .titolo = QStringLiteral("Movimenti di birra in litri riferiti ad un periodo"),
                                .nomeCsv = ric_litri::NOME_CSV,
                                .etichettaDal = QStringLiteral("Periodo:    dal"),
                                .etichettaAl = QStringLiteral("al "),
                                .paginaManuale = QStringLiteral("11")},
                               [](const REC_ARTICOLO& a) { return ric_litri::birraOConfezione(a.TIPO_ARTICOLO); })
{
    ui::FieldColumn& c = filtri();
    c.add(new QLabel(QStringLiteral("Per la parte dei carichi saranno considerati i movimenti delle produzioni ")),
          "LCARICHI", QString());
    c.add(new QLabel(QStringLiteral("Per gli scarichi saranno considerati i movimenti per lavorazioni e quelli "
                                    "traslativi: Bolle, DDT, Fatture Acc., Scontrinii, Note di credito.")),
          "LSCARICHI", QString());
}

bool TFPROD_RIC_LITRI::leggiCriteri()
{
    // The exit handling of the code field runs first, so that codiceCercato() is read after it and
    // not before.
    CODICEExit();
    m_filtro.codice = codiceCercato();
    m_filtro.dal = periodo().dal;
    m_filtro.al = periodo().al;
    m_filtro.lotto = CLOTTO->text().trimmed();
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_RIC_LITRI::cerca(const Periodo&, FileCsv& csv)
{
    // One set of rows feeds both outputs, so the journals are walked once per search.
    const std::vector<REC_DETTAGLIO> righe = dati::LITRI_MOVIMENTATI(m_filtro);
    SCRIVI_CSV_LITRI(righe, csv);
    return mostra(ELENCO_LITRI(righe, m_filtro));
}

void MOSTRA_PROD_RIC_LITRI()
{
    ui::Form::instance<TFPROD_RIC_LITRI>().showModal();
}
