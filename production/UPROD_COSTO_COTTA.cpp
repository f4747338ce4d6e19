#include "production/UPROD_COSTO_COTTA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString TITOLO_COSTO_COTTA = QStringLiteral("Costi di una cotta");

QString fileCotteCosto()
{
    return FILE_TEMP(QStringLiteral("COTTE.DAT"));
}

} // namespace

namespace dati {

CottaDaCostare PREPARA_COSTO_COTTA(const REC_ARTICOLO& cotta, int anno)
{
    CottaDaCostare c{cotta, {}, std::nullopt};
    const QString fileRighe = FILE_RIGHE_COTTA(QString::number(anno), cotta.ID);
    for (const REC_ARTICOLO& riga : files::readRecords<REC_ARTICOLO>(fileRighe)) {
        if (riga.QUANTITA > 0)
            c.materie.unisci(riga);
    }
    PER_OGNI_MOVIMENTO_DELLA_COTTA(cotta.NUMERO, anno, [&](const REC_ARTICOLO& m) {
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
    IndiceCodifiche articoli;
    const CarichiManuali carichi(periodo.annoDal, periodo.annoAl);
    const double H = RIGHE_MATERIE(c.materie, carichi, articoli, periodo, righe);
    righe.push_back({P::Lettera,
                     QStringLiteral(" - H) Totale costi delle materie prime di tutta la cotta: ")
                         + numeri::FORMATTA_NUMERO(0, 2, H) + QStringLiteral(" €"),
                     true});
    righe.push_back({P::Lettera,
                     QStringLiteral(" - I) Accisa su tutta la cotta: ")
                         + CALCOLO_ACCISA(impostazioni.accisa, QStringLiteral("F"), plato, I),
                     true});
    righe.push_back({P::Lettera,
                     QStringLiteral("TOTALE COSTI per la produzione della cotta: ") + c.cotta.LOTTO.text().trimmed()
                         + QStringLiteral(" (G + H+ I)= ") + numeri::FORMATTA_NUMERO(0, 2, G + H + I)
                         + QStringLiteral(" €"),
                     true});
    return righe;
}

} // namespace dati

TFPROD_COSTO_COTTA::TFPROD_COSTO_COTTA()
    : Form(QStringLiteral("FPROD_COSTO_COTTA"))
{
    setWindowTitle(TITOLO_COSTO_COTTA);
    auto* colonna = new QVBoxLayout(this);
    ui::FieldColumn campi(new QFormLayout);
    INTER2 = campi.text("INTER2", QStringLiteral("Anno della cotta"), 60, 4);
    INTER1 = campi.digits("INTER1", QStringLiteral("Numero progressivo annuale della cotta"), 80, 9);
    BCOTTE = ui::makeButton(this, "BCOTTE", QStringLiteral("..."), ui::Focus::None);
    BCOTTE->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({BCOTTE});
    DESCOTTA = CASELLA_DI_LETTURA(campi, "DESCOTTA", 560, 44);
    colonna->addLayout(campi.layout());

    LPERIODO = ui::named(new QLabel(QStringLiteral("Periodo per il calcolo dei costi sostenuti da rapportare ai litri "
                                                   "effettivamente condizionati nell'intervallo stesso")),
                         "LPERIODO");
    colonna->addWidget(LPERIODO);
    ui::FieldColumn periodo(new QFormLayout);
    CAMPI_PERIODO_COSTI(periodo, DADATNMC, ADATNMC);
    colonna->addLayout(periodo.layout());
    colonna->addStretch(1);

    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANDONAClick(); },
                ui::Focus::ByTab},
               ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("7"))}));

    ui::setFocusOrder({INTER2, INTER1, DADATNMC, BCONF, BABBANDONA});
    ui::onExit(INTER2, [this] { INTER2Exit(); });
    ui::onExit(INTER1, [this] { INTER1Exit(); });
    connect(BCOTTE, &QPushButton::clicked, this, [this] { BCOTTEClick(); });
}

void TFPROD_COSTO_COTTA::FormShow()
{
    m_annoElencato.clear();
    APRI_FORM_COSTI(*INTER2, *DADATNMC);
    azzera();
    setUntouched(false);
}

void TFPROD_COSTO_COTTA::azzera()
{
    setWindowTitle(TITOLO_COSTO_COTTA);
    BCONF->setVisible(true);
    m_cotta.reset();
    m_periodo.reset();
    OPERAZIONE_PROTETTA([] { files::writeRecords<REC_ARTICOLO>(FILE_MATERIE_PRIME_COSTO(), {}); });
    INTER1->clear();
    DESCOTTA->clear();
    ADATNMC->setDayCount(OGGI_COSTI());
    INTER2->setFocus();
}

bool TFPROD_COSTO_COTTA::passoAnno()
{
    const std::optional<int> anno = ANNO_COTTA_COSTI(INTER2->text());
    if (!anno) {
        INTER2->setFocus();
        return false;
    }
    m_anno = *anno;
    const QString testo = QString::number(*anno);
    CARTELLA_ANNO = files::joinPath(CARTELLA_BASE, testo);
    if (testo != m_annoElencato) {
        files::writeRecords(fileCotteCosto(), files::readRecords<REC_ARTICOLO>(FILE_COTTE(testo)));
        m_annoElencato = testo;
    }
    return true;
}

bool TFPROD_COSTO_COTTA::preparaCotta()
{
    DESCOTTA->clear();
    m_cotta.reset();
    files::writeRecords<REC_ARTICOLO>(FILE_MATERIE_PRIME_COSTO(), {});
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    chiave.NUMERO = numeri::TESTO_A_INTERO(INTER1->text());
    const auto trovata = dati::CERCA_ARTICOLO(3, chiave, fileCotteCosto()).trovato;
    if (!trovata) {
        DESCOTTA->setPlainText(QStringLiteral("COTTA NON TROVATA"));
        return false;
    }
    const REC_ARTICOLO c = dati::trimmed(trovata->record);
    DESCOTTA->setPlainText(QStringLiteral(" - Cotta n. %1 del %2 lotto: %3 scadenza: %4\n   litri di mosto %5: %6")
                               .arg(QString::number(c.NUMERO), files::formatDayCount(c.DATA), c.LOTTO.text(),
                                    files::formatDayCount(c.SCADENZA), c.TIPO_BIRRA.text(),
                                    numeri::FORMATTA_NUMERO(0, 0, c.QUANTITA)));
    m_cotta = dati::PREPARA_COSTO_COTTA(trovata->record, m_anno);
    ADATNMC->setDayCount(m_cotta->ultimoCondizionamento.value_or(OGGI_COSTI()));
    return true;
}

void TFPROD_COSTO_COTTA::INTER2Exit()
{
    OPERAZIONE_PROTETTA([this] { passoAnno(); });
}

void TFPROD_COSTO_COTTA::INTER1Exit()
{
    if (untouched())
        return;
    bool annoValido = false;
    bool trovata = false;
    bool cotteInElenco = false;
    if (!OPERAZIONE_PROTETTA([&] {
            annoValido = passoAnno();
            trovata = annoValido && preparaCotta();
            cotteInElenco = annoValido && files::RecordFile<REC_ARTICOLO>(fileCotteCosto()).count() > 0;
        }))
        return;
    // a year refused has sent the focus back to INTER2 already
    if (trovata || !annoValido)
        return;
    if (cotteInElenco)
        BCOTTEClick();
    else
        INTER2->setFocus();
}

void TFPROD_COSTO_COTTA::BCOTTEClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (!passoAnno())
            return;
        if (SCEGLI_DA_ELENCO(fileCotteCosto()) && ID_SCELTO >= 0) {
            if (const auto cotta = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, fileCotteCosto())) {
                INTER1->setText(QString::number(cotta->record.NUMERO));
                preparaCotta();
            }
        }
        INTER1->setFocus();
    });
}

bool TFPROD_COSTO_COTTA::BCONFEnter()
{
    if (untouched())
        return true;
    bool anno = false;
    bool cotta = false;
    if (!OPERAZIONE_PROTETTA([&] { cotta = (anno = passoAnno()) && preparaCotta(); }))
        return false;
    if (!cotta) {
        // a year refused has sent the focus back to INTER2 already
        if (anno)
            INTER1->setFocus();
        return false;
    }
    m_periodo = PERIODO_COSTI(*DADATNMC, *ADATNMC);
    return m_periodo.has_value();
}

void TFPROD_COSTO_COTTA::BCONFClick()
{
    if (untouched() || !m_cotta || !m_periodo)
        return;
    CONFERMA_COSTI(
        *this, [this] { return dati::COSTO_COTTA(*m_cotta, INTER1->text().trimmed(), *m_periodo); }, m_ultimaStampa,
        [this] { azzera(); });
}

void TFPROD_COSTO_COTTA::BABBANDONAClick()
{
    azzera();
    reject();
}

void MOSTRA_PROD_COSTO_COTTA()
{
    ui::Form::instance<TFPROD_COSTO_COTTA>().showModal();
}
