/*
 * Works out what one brew cost over a chosen period and returns it as report lines. The work has
 * two steps: PREPARA_COSTO_COTTA gathers the brew's materials, and COSTO_COTTA prices that same
 * object in place and adds up running costs, raw materials and excise. The form runs the first
 * step when m_scelta reports a brew shown and keeps the outcome in m_cotta, which calcola hands to
 * the second. The materials are also written to the FILE_MATERIE_PRIME_COSTO work file, which is
 * emptied when the brew is dropped.
 */
#include "production/UPROD_COSTO_COTTA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dati {

// Materials come from two sources: the brew's own lines file, found by year and ID, and the
// journal movements found by its number and year. A conditioning leaves only its date, and each
// one met overwrites the one before, so the last in reading order stays.
CottaDaCostare PREPARA_COSTO_COTTA(const REC_ARTICOLO& cotta, int anno)
{
    CottaDaCostare c{cotta, {}, std::nullopt, {}};
    const QString fileRighe = FILE_RIGHE_COTTA(QString::number(anno), cotta.ID);
    for (const REC_ARTICOLO& riga : files::readRecords<REC_ARTICOLO>(fileRighe)) {
        // Lines of the brew without a quantity above 0 never enter the list; the additions below
        // are merged without this test.
        if (riga.QUANTITA > 0)
            c.materie.unisci(riga);
    }
    PER_OGNI_MOVIMENTO_DELLA_COTTA(cotta.NUMERO, anno, c.carichi, [&](const REC_ARTICOLO& m) {
        if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::AGGIUNTA_COTTA)
            c.materie.unisci(m);
        else if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONDIZIONAMENTO)
            c.ultimoCondizionamento = m.DATA;
    });
    files::writeRecords(FILE_MATERIE_PRIME_COSTO(), c.materie.righe());
    return c;
}

std::optional<std::vector<RigaCosto>> COSTO_COTTA(CottaDaCostare& c, const QString& numero, const Periodo& periodo)
{
    using P = RigaCosto::Posto;
    const std::optional<FunzionamentoPeriodo> funzionamento =
        FUNZIONAMENTO_DEL_PERIODO(periodo, {{TIPO_ARTICOLO::MP, &c.materie}});
    // Written before the test below, so the work file holds the materials as the call above left
    // them even when there is no report to make.
    files::writeRecords(FILE_MATERIE_PRIME_COSTO(), c.materie.righe());
    if (!funzionamento)
        return std::nullopt;
    const CostiFunzionamento& costi = funzionamento->costi;
    const ImpostazioniCosti& impostazioni = funzionamento->impostazioni;

    // The litres and the Plato are the chosen brew's own, whatever brews of its
    // number other years hold.
    const double F = c.cotta.QUANTITA;
    const double plato = c.cotta.VALORE1;
    const double G = costi.E * F;
    // The rate applies to hectolitres times degrees Plato, hence the division by 100: 1000 litres
    // at 12 Plato and a rate of 3 give 10 x 12 x 3 = 360.
    const double I = F / 100 * plato * impostazioni.accisa;

    std::vector<RigaCosto> righe{{P::Titolo,
                                  QStringLiteral("Calcolo dei costi della Cotta N° ") + numero + QLatin1Char(' ')
                                      + c.cotta.TIPO_BIRRA.text().trimmed(),
                                  true}};
    RIGHE_FUNZIONAMENTO(TESTO_PERIODO_COSTI(periodo), *funzionamento,
                        QStringLiteral(" - A) Totali litri delle cotte di tutti i tipi di birra"),
                        QStringLiteral("Costi ed ammortamenti per tutte le cotte"), righe);
    righe.push_back(
        {P::Lettera, QStringLiteral(" - F) Totale litri di mosto prodotto ") + numeri::FORMATTA_NUMERO(0, 0, F)});
    righe.push_back(
        {P::Lettera,
         QStringLiteral(" - G) Totale costi di funzionamento per la produzione totale della cotta E x F = ")
             + numeri::FORMATTA_NUMERO(0, 2, G) + QStringLiteral(" €"),
         true});
    righe.push_back({P::Intestazione, QStringLiteral("Costi materie prime di TUTTA LA COTTA: ")});
    ArticoliCosti articoli;
    // The loads of the period's years must be in c.carichi before RIGHE_MATERIE is given them for
    // pricing.
    c.carichi.leggi(periodo.annoDal, periodo.annoAl);
    const double H = RIGHE_MATERIE(c.materie, c.carichi, articoli, periodo, righe);
    righe.push_back({P::Lettera,
                     QStringLiteral(" - H) Totale costi delle materie prime di tutta la cotta: ")
                         + numeri::FORMATTA_NUMERO(0, 2, H) + QStringLiteral(" €"),
                     true});
    righe.push_back({P::Lettera,
                     QStringLiteral(" - I) Accisa su tutta la cotta: ")
                         + CALCOLO_ACCISA(impostazioni.accisa, QStringLiteral("F"), plato, I),
                     true});
    // The total adds the full values of G, H and I, not the figures as formatted in the lines
    // above.
    righe.push_back({P::Lettera,
                     QStringLiteral("TOTALE COSTI per la produzione della cotta: ") + c.cotta.LOTTO.text().trimmed()
                         + QStringLiteral(" (G + H+ I)= ") + numeri::FORMATTA_NUMERO(0, 2, G + H + I)
                         + QStringLiteral(" €"),
                     true});
    return righe;
}

} // namespace dati

// m_scelta is built after the fields it takes and before the exit and click handlers are
// connected, since those dereference it.
TFPROD_COSTO_COTTA::TFPROD_COSTO_COTTA()
    : TFCOSTI(QStringLiteral("FPROD_COSTO_COTTA"), QStringLiteral("Costi di una cotta"))
{
    auto* colonna = new QVBoxLayout(this);
    ui::FieldColumn campi(new QFormLayout);
    campoAnno(campi, QStringLiteral("Anno della cotta"));
    INTER1 = CAMPO_NUMERO_COTTA(campi, this, &BCOTTE);
    campoDescrizione(campi, 44);
    colonna->addLayout(campi.layout());

    LPERIODO = ui::named(new QLabel(QStringLiteral("Periodo per il calcolo dei costi sostenuti da rapportare ai litri "
                                                   "effettivamente condizionati nell'intervallo stesso")),
                         "LPERIODO");
    colonna->addWidget(LPERIODO);
    ui::FieldColumn periodo(new QFormLayout);
    campiPeriodo(periodo);
    colonna->addLayout(periodo.layout());
    colonna->addStretch(1);
    colonna->addLayout(ui::buttonRow(
        this, {bottoneConferma(), bottoneAbbandona(), ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("7"))}));

    // The number stays as typed: the report's title repeats it.
    m_scelta.emplace(*this, INTER2, INTER1, DESCOTTA,
                     RegoleSceltaCotta{.numeroRiscritto = false,
                                       .testoNonTrovata = QStringLiteral("COTTA NON TROVATA"),
                                       .dimenticata = [this] { dimenticaCotta(); },
                                       .mostrata = [this](const REC_ARTICOLO& cotta) { preparaCotta(cotta); }});

    ui::setFocusOrder({INTER2, INTER1, DADATNMC, BCONF, BABBANDONA});
    ui::onExit(INTER2, [this] { INTER2Exit(); });
    ui::onExit(INTER1, [this] { INTER1Exit(); });
    connect(BCOTTE, &QPushButton::clicked, this, [this] { BCOTTEClick(); });
}

// The old list is dropped before the base class shows the form, so nothing done there finds it
// still in force.
void TFPROD_COSTO_COTTA::FormShow()
{
    m_scelta->dimenticaElenco();
    TFCOSTI::FormShow();
}

void TFPROD_COSTO_COTTA::azzeraScelta()
{
    OPERAZIONE_PROTETTA([this] { dimenticaCotta(); });
    m_scelta->azzera();
    INTER2->setFocus();
}

// The brew is reset before the file is written: should the write fail, scelto() already answers
// false.
void TFPROD_COSTO_COTTA::dimenticaCotta()
{
    m_cotta.reset();
    files::writeRecords<REC_ARTICOLO>(FILE_MATERIE_PRIME_COSTO(), {});
}

void TFPROD_COSTO_COTTA::preparaCotta(const REC_ARTICOLO& cotta)
{
    m_cotta = dati::PREPARA_COSTO_COTTA(cotta, m_scelta->anno());
    fineDelPeriodo(m_cotta->ultimoCondizionamento);
}

// This handler and the two below only pass the event on; m_scelta answers through the callbacks
// given in the constructor, which set or drop m_cotta.
void TFPROD_COSTO_COTTA::INTER2Exit()
{
    m_scelta->INTER2Exit();
}

void TFPROD_COSTO_COTTA::INTER1Exit()
{
    m_scelta->INTER1Exit();
}

void TFPROD_COSTO_COTTA::BCOTTEClick()
{
    m_scelta->BCOTTEClick();
}

bool TFPROD_COSTO_COTTA::leggiScelta()
{
    return m_scelta->leggi();
}

// Dereferences m_cotta without a test, so scelto() must be true beforehand.
std::optional<std::vector<RigaCosto>> TFPROD_COSTO_COTTA::calcola(const Periodo& periodo)
{
    return dati::COSTO_COTTA(*m_cotta, INTER1->text().trimmed(), periodo);
}

void MOSTRA_PROD_COSTO_COTTA()
{
    ui::Form::instance<TFPROD_COSTO_COTTA>().showModal();
}
