/*
 * Works out what a planned brew would cost from its litres, its degrees Plato and a quantity typed
 * per material, and words the result as lines for the cost print. Showing the form writes one
 * zeroed row per material into a work file and loads the grid from it; confirming reads the rows
 * back from that file, not from the grid. The calculation adds the running costs per litre of a
 * period ending today, the materials at their latest price and the excise. BCONFEnter has to run
 * before BCONFClick, because it alone sets the period the calculation uses.
 */
#include "production/UPROD_PREVENTIVO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"
#include "stock/UKIT_ACQUISTI.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <string_view>
#include <unordered_map>

namespace preventivo {

const QString TITOLO_PREVENTIVO = QStringLiteral("Preventivo costi di produzione");
// The start date the form proposes each time FormShow runs; azzera alone does not bring it back.
const QString INIZIO_PREVENTIVO = QStringLiteral("01/01/2016");

// Litres, Plato and the planned quantities are read with 5 decimals; a cell
// takes no key once it holds more than 12 characters.
constexpr int DECIMALI_PREVENTIVO = 5;
constexpr int LUNGHEZZA_CELLA_PREVENTIVO = 13;
// The two column widths add up to 740, inside the 800 the form opens with.
constexpr int LARGHEZZA_MATERIALE_PREVENTIVO = 635;
constexpr int LARGHEZZA_QUANTITA_PREVENTIVO = 105;
// The material's text fits in this, its description shortened.
constexpr int LARGHEZZA_TESTO_PREVENTIVO = 515;
constexpr int LUNGHEZZA_DESCRIZIONE_PREVENTIVO = 250;
constexpr int LARGHEZZA_FORM_PREVENTIVO = 800;
constexpr int ALTEZZA_FORM_PREVENTIVO = 620;

// Fewer litres than this in the period count as one, so the quote always divides.
constexpr double LITRI_MINIMI_PREVENTIVO = 1;

// Relies on the order of the TIPO_ARTICOLO values: each kind up to and including CN gets a row, so
// the place given to a new kind decides whether it is offered in the grid.
bool materialeDelPreventivo(const REC_ARTICOLO& articolo)
{
    return articolo.TIPO_ARTICOLO <= TIPO_ARTICOLO::CN;
}

// The latest purchase of a material's code in the period: its unit price and
// its document's date.
struct UltimoAcquisto {
    double prezzo = 0;
    // Starts at 0 so that the first priced line of the period replaces it, whatever its day.
    double data = 0;
};

// A material no purchase priced: its last manual load in the period (lots play
// no part), else its article's average cost.
double prezzoSenzaAcquisto(const REC_ARTICOLO& materiale, const dati::CarichiManuali& carichi,
                           dati::ArticoliCosti& articoli, const Periodo& periodo)
{
    const std::string_view codice = materiale.CODICE.trimmedBytes();
    double prezzo = carichi.prezzo(codice, periodo).value_or(0);
    // A missing load counts as 0 and so falls through to the article, as does a load priced under
    // the threshold. When the code has no article either, the low price is returned as it is, and
    // a material at 0 adds nothing to the total.
    if (prezzo < dati::PREZZO_NON_TROVATO) {
        const dati::Codifica codifica = articoli.indice().codifica(codice);
        if (codifica.articolo)
            prezzo = codifica.descrizione.PREZZO;
    }
    return prezzo;
}

} // namespace preventivo

using namespace preventivo;

// The one place that names the work file: azzera writes it and BCONFClick reads it, so both must
// take the path from here.
QString PERCORSO_RICETTA_PREVENTIVO()
{
    return FILE_TEMP(QStringLiteral("RICETTA.APP"));
}

namespace dati {

std::vector<REC_ARTICOLO> RIGHE_PREVENTIVO()
{
    std::vector<REC_ARTICOLO> righe;
    const IndiceCodifiche codifiche;
    // Each article is copied, so clearing its fields below leaves the index untouched.
    for (REC_ARTICOLO articolo : codifiche.articoli()) {
        if (!materialeDelPreventivo(articolo))
            continue;
        // A row left at 0 is skipped by CALCOLA_PREVENTIVO, so only the materials given a quantity
        // enter the quote.
        articolo.QUANTITA = 0;
        articolo.SCADENZA = 0;
        articolo.DATA = 0;
        righe.push_back(articolo);
    }
    return righe;
}

// The steps depend on each other: the purchase walk feeds the settings that the running costs are
// computed from, and the materials must all be priced before H is summed. The map and the code
// lists hold views into the codes of the rows, so the rows must stay alive and unchanged until the
// function returns.
Preventivo CALCOLA_PREVENTIVO(const Periodo& periodo, double litri, double gradoPlato,
                              const std::vector<REC_ARTICOLO>& righe, const std::function<void(int anno)>& anno)
{
    Preventivo p;
    p.periodo = periodo;
    p.impostazioni = ImpostazioniCosti::LEGGI();
    p.F = litri;
    p.gradoPlato = gradoPlato;

    const std::vector<int> anni = ANNI_DEL_PERIODO(periodo);
    // One walk of the period's purchases of the items' and the materials' codes:
    // the items' totals, and each material's latest purchase (on equal dates the
    // one read last), whatever the line's class.
    std::unordered_map<std::string_view, UltimoAcquisto> ultimi;
    std::vector<std::string_view> codici = p.impostazioni.codici();
    for (const REC_ARTICOLO& riga : righe) {
        // try_emplace succeeds only for the first row of a code, so a material standing on two
        // rows is added to the search once and both rows share its price.
        if (riga.QUANTITA > 0 && ultimi.try_emplace(riga.CODICE.trimmedBytes()).second)
            codici.push_back(riga.CODICE.trimmedBytes());
    }
    PER_OGNI_ACQUISTO(anni, codici, [&](const RigaAcquisto& r) {
        const double giorno = r.documento->documento.DATA;
        if (r.riga->PREZZO <= 0 || !periodo.contiene(giorno))
            return;
        // Only lines of kind SV count towards the running costs, while a material's price below is
        // taken from a line of any kind.
        if (r.riga->TIPO_ARTICOLO == TIPO_ARTICOLO::SV)
            p.impostazioni.conta(*r.riga);
        const auto ultimo = ultimi.find(r.riga->CODICE.trimmedBytes());
        // Comparing dates makes the result independent of the order of the registers: lines of
        // days 100, 120 and 110 leave the price of day 120.
        if (ultimo != ultimi.end() && giorno >= ultimo->second.data)
            ultimo->second = {PREZZO_NETTO(*r.riga, PREZZO_UNITARIO), giorno};
    }, anno);

    // Has to follow the walk, which has just added the period's purchases to the settings through
    // conta.
    p.costi = COSTI_FUNZIONAMENTO(periodo, COTTE_DEL_PERIODO(periodo), p.impostazioni);
    if (p.costi.A < LITRI_MINIMI_PREVENTIVO) {
        p.costi.A = LITRI_MINIMI_PREVENTIVO;
        // E was computed with the former litres, so it is worked out again with the raised ones.
        // With B 300, C 100, D 0.5 and no litres brewed, A becomes 1 and E becomes 400 / 1 + 0.5 =
        // 400.5.
        p.costi.E = ((p.costi.B + p.costi.C) / p.costi.A) + p.costi.D;
    }
    p.G = p.costi.E * p.F;

    std::vector<std::string_view> senzaAcquisto;
    for (const REC_ARTICOLO& riga : righe) {
        // Written as a negation so that a quantity that is not a number is skipped too. It lets
        // through the same rows as the test that filled the map, so the lookup below finds an
        // entry for each; a price still at 0 means that no line of the period priced the code.
        if (!(riga.QUANTITA > 0))
            continue;
        const double prezzo = ultimi[riga.CODICE.trimmedBytes()].prezzo;
        p.materiali.push_back({riga, prezzo});
        if (prezzo < PREZZO_NON_TROVATO)
            senzaAcquisto.push_back(riga.CODICE.trimmedBytes());
    }
    // the journals and the articles only for what no purchase priced, and of
    // the journals only those materials' loads
    if (!senzaAcquisto.empty()) {
        CarichiManuali carichi(senzaAcquisto);
        carichi.leggi(periodo.annoDal, periodo.annoAl);
        ArticoliCosti articoli;
        for (MaterialePreventivo& m : p.materiali) {
            // The same threshold that chose the codes to load, so a price found in the purchases
            // is never replaced.
            if (m.prezzo < PREZZO_NON_TROVATO)
                m.prezzo = prezzoSenzaAcquisto(m.riga, carichi, articoli, periodo);
        }
    }
    // Summed only now that the missing prices are filled in; a material still without one adds 0.
    for (const MaterialePreventivo& m : p.materiali)
        p.H += m.riga.QUANTITA * m.prezzo;
    // The excise goes by hectolitres times degrees Plato: 1000 litres at 12 degrees and a rate of
    // 3 give 1000 x 12 / 100 x 3 = 360.
    p.I = p.F * p.gradoPlato / 100 * p.impostazioni.accisa;
    return p;
}

} // namespace dati

// The litres come in twice: the title repeats the text as typed, while line F prints the number
// the calculation used.
std::vector<RigaCosto> RIGHE_STAMPA_PREVENTIVO(const dati::Preventivo& p, const QString& litri)
{
    using P = RigaCosto::Posto;
    const Periodo& periodo = p.periodo;
    // The title must be in the list first, since RIGHE_FUNZIONAMENTO receives this same list to
    // add its lines to.
    std::vector<RigaCosto> righe{
        {P::Titolo, QStringLiteral("Preventivo dei costi per la produzione di ") + litri
                        + QStringLiteral(" litri di birra"),
         true}};
    // The running costs as every cost report words them, their period named by
    // its start alone: it ends today.
    RIGHE_FUNZIONAMENTO(QStringLiteral(" dal ") + files::formatDayCount(periodo.dal), {p.impostazioni, p.costi},
                        QStringLiteral(" - A) Totali litri delle cotte di tutti i tipi di birra"),
                        QStringLiteral("Costi ed ammortamenti per tutte le cotte"), righe);
    righe.push_back({P::Lettera, QStringLiteral(" - F) Totale litri di mosto preventivati ")
                                     + numeri::FORMATTA_NUMERO(0, 0, p.F)});
    righe.push_back({P::Lettera,
                     QStringLiteral(" - G) Totale costi di funzionamento per la produzione totale della cotta E x F = ")
                         + numeri::FORMATTA_NUMERO(0, 2, p.G) + QStringLiteral(" €"),
                     true});
    righe.push_back({P::Intestazione, QStringLiteral("Costi materie prime e materiali di TUTTA LA COTTA: ")});
    for (const dati::MaterialePreventivo& m : p.materiali)
        righe.push_back({P::Voce, RIGA_MATERIA(m.riga, m.prezzo)});
    righe.push_back({P::Lettera,
                     QStringLiteral(" - H) Totale costi dei prodotti da impiegare per tutta la cotta: ")
                         + numeri::FORMATTA_NUMERO(0, 2, p.H) + QStringLiteral(" €"),
                     true});
    righe.push_back({P::Lettera,
                     QStringLiteral(" - I) Accisa su tutta la cotta: (")
                         + numeri::FORMATTA_NUMERO(0, 3, p.impostazioni.accisa)
                         + QStringLiteral("€ x (F / 100 x °Pl ") + numeri::FORMATTA_NUMERO(0, 1, p.gradoPlato)
                         + QStringLiteral(")= ") + numeri::FORMATTA_NUMERO(0, 2, p.I) + QStringLiteral(" €"),
                     true});
    righe.push_back({P::Lettera,
                     QStringLiteral("TOTALE COSTI per la produzione: ") + QStringLiteral(" (G + H+ I)= ")
                         + numeri::FORMATTA_NUMERO(0, 2, p.totale()) + QStringLiteral(" €"),
                     true});
    return righe;
}

TFPROD_PREVENTIVO::TFPROD_PREVENTIVO()
    : Form(QStringLiteral("FPROD_PREVENTIVO"))
{
    setWindowTitle(TITOLO_PREVENTIVO);
    resize(LARGHEZZA_FORM_PREVENTIVO, ALTEZZA_FORM_PREVENTIVO);
    auto* colonna = new QVBoxLayout(this);

    // The layout is created without a parent; addLayout below hands it to the form's column, which
    // then owns it.
    ui::FieldColumn campi(new QFormLayout);
    QUANTI = campi.number("QUANTI", QStringLiteral("Litri da produrre"), 120);
    GRADOPLATO = campi.number("GRADOPLATO", QStringLiteral("con grado plato"), 80);
    DALLADATA = campi.date("DALLADATA", QStringLiteral("Calcola i costi a partire dal "));
    colonna->addLayout(campi.layout());
    Label1 = ui::named(new QLabel(QStringLiteral("Indica le quantità di prodotti che verrà utilizzata "), this),
                       "Label1");
    colonna->addWidget(Label1);
    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    colonna->addWidget(STGRID, 1);
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { BSVUOTAClick(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));
    // Only a key in a field or the grid clears the busy flag: Enter on a button does not.
    for (QWidget* pulsante : std::initializer_list<QWidget*>{BCONF, BSVUOTA, BABBANDONA})
        keepUntouchedByKeys(pulsante);

    // Built after the button row, which sets BCONF, because the grid is given that button's
    // pointer.
    m_griglia.emplace(
        STGRID,
        std::vector<ColonnaGriglia<REC_ARTICOLO>>{
            colonnaFissaAdattata<REC_ARTICOLO>(
                QStringLiteral("Materiali da impiegare"), LARGHEZZA_MATERIALE_PREVENTIVO, LARGHEZZA_TESTO_PREVENTIVO,
                [](const REC_ARTICOLO& r) {
                    return r.CODICE.text().trimmed() + QLatin1Char('-')
                           + r.DESCRIZIONE.text().trimmed().left(LUNGHEZZA_DESCRIZIONE_PREVENTIVO);
                },
                [](const REC_ARTICOLO& r) { return QLatin1Char('-') + r.UNITA_MISURA.text().trimmed(); }),
            colonnaNumero<REC_ARTICOLO>(QStringLiteral("Quantità Prev."), LARGHEZZA_QUANTITA_PREVENTIVO,
                                        &REC_ARTICOLO::QUANTITA, DECIMALI_PREVENTIVO, LUNGHEZZA_CELLA_PREVENTIVO)},
        LUNGHEZZA_CELLA_PREVENTIVO, BCONF, ui::Refusal::Silent);
    // A changed cell counts as input; without this, BCONFClick would take the form for untouched
    // and only move the focus to the grid.
    m_griglia->impostaDopoCambio([this](int, int, bool) { setUntouched(false); });

    ui::setFocusOrder({QUANTI, GRADOPLATO, DALLADATA, STGRID, BCONF, BSVUOTA, BABBANDONA});
}

void TFPROD_PREVENTIVO::FormShow()
{
    setUntouched(true);
    DALLADATA->setText(INIZIO_PREVENTIVO);
    azzera();
}

// Empties the two numbers and gives the grid fresh rows, leaving the start date and the untouched
// flag alone. CONFERMA_COSTI receives it as a callback.
void TFPROD_PREVENTIVO::azzera()
{
    QUANTI->clear();
    GRADOPLATO->clear();
    OPERAZIONE_PROTETTA([this] {
        // The file must be written before the grid loads it; if writing throws, the load is
        // skipped.
        files::writeRecords(PERCORSO_RICETTA_PREVENTIVO(), dati::RIGHE_PREVENTIVO());
        m_griglia->carica(PERCORSO_RICETTA_PREVENTIVO());
    });
    STGRID->setFocus();
}

// Checks the start date and stores the period. On an untouched form it answers true without
// setting the period, which does no harm because BCONFClick then stops before using it.
bool TFPROD_PREVENTIVO::BCONFEnter()
{
    if (untouched())
        return true;
    const double oggi = files::dayCountFromDate(QDate::currentDate());
    const std::optional<double> dal = DALLADATA->dayCount();
    // a start after today would give the period a negative number of days
    if (!dal || *dal > oggi) {
        DALLADATA->setFocus();
        return false;
    }
    // The period runs from the typed day to today, both as day counts, with the calendar years
    // that tell which registers and journals to read. Starting today is accepted.
    m_periodo = {*dal, oggi, files::dateFromDayCount(*dal).year(), QDate::currentDate().year()};
    return true;
}

void TFPROD_PREVENTIVO::BCONFClick()
{
    if (untouched()) {
        STGRID->setFocus();
        return;
    }
    CONFERMA_COSTI(
        *this,
        [this]() -> std::optional<std::vector<RigaCosto>> {
            const dati::Preventivo preventivo = dati::CALCOLA_PREVENTIVO(
                m_periodo, numeri::TESTO_A_REALE(QUANTI->text(), DECIMALI_PREVENTIVO),
                numeri::TESTO_A_REALE(GRADOPLATO->text(), DECIMALI_PREVENTIVO),
                files::readRecords<REC_ARTICOLO>(PERCORSO_RICETTA_PREVENTIVO()), [this](int anno) {
                    // The calculation hands over the year it is walking, shown in the title bar as
                    // progress.
                    setWindowTitle(QStringLiteral("Calcolo dei costi anno: ") + QString::number(anno));
                });
            setWindowTitle(TITOLO_PREVENTIVO);
            return RIGHE_STAMPA_PREVENTIVO(preventivo, QUANTI->text());
        },
        m_stampa, [this] { azzera(); });
    // also when a file failed half way through the years
    setWindowTitle(TITOLO_PREVENTIVO);
}

void TFPROD_PREVENTIVO::BSVUOTAClick()
{
    // Goes through FormShow rather than azzera, so the start date and the untouched flag are reset
    // as well.
    FormShow();
}

void MOSTRA_PROD_PREVENTIVO()
{
    ui::Form::instance<TFPROD_PREVENTIVO>().showModal();
}
