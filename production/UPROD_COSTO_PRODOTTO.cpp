#include "production/UPROD_COSTO_PRODOTTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString TITOLO_COSTO_PRODOTTO = QStringLiteral("Costi di un prodotto condizionato");
// Below these the brew has no litres conditioned, the product no pieces.
constexpr double LITRI_CONDIZIONATI_MINIMI = 1e-6;

QString fileCondizionamenti()
{
    return FILE_TEMP(QStringLiteral("MOVIMENTI.DAT"));
}

QString rigaCondizionamento(const REC_ARTICOLO& movimento)
{
    const REC_ARTICOLO m = dati::trimmed(movimento);
    QString data = files::formatDayCount(m.DATA);
    if (data.isEmpty())
        data = QString(14, QLatin1Char(' '));
    return RIGA_SCELTA(data + QStringLiteral(" CONDIZIONAMENTO ") + QStringLiteral(" Q.tà: ")
                           + numeri::FORMATTA_NUMERO(0, 0, m.QUANTITA) + QLatin1Char(' ') + m.CODICE.text()
                           + QLatin1Char(' ') + m.LOTTO.text() + QLatin1Char(' ') + m.DESCRIZIONE.text(),
                       m.ID);
}

QString descrizioneCondizionamento(const REC_ARTICOLO& m)
{
    QStringList righe{QStringLiteral("Condizionamento del ") + files::formatDayCount(m.DATA)
                          + QStringLiteral(" Cotta n. ") + QString::number(m.NUMERO) + QLatin1Char('/')
                          + QString::number(m.ANNO),
                      m.CODICE.text().trimmed(),
                      QStringLiteral("Quantità: ") + numeri::FORMATTA_NUMERO(0, 0, m.QUANTITA)};
    if (!m.LOTTO.trimmedBytes().empty())
        righe << QStringLiteral("Lotto: ") + m.LOTTO.text().trimmed();
    righe << m.DESCRIZIONE.text().trimmed() << QStringLiteral(" ");
    return righe.join(QLatin1Char('\n'));
}

} // namespace

namespace dati {

QStringList ELENCA_CONDIZIONAMENTI(int anno)
{
    std::vector<REC_ARTICOLO> carichi;
    files::RecordFile<REC_ARTICOLO>(FILE_MOVIMENTI(QString::number(anno), CODICE_DEPOSITO::PRINCIPALE),
                                    files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& m) {
            if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONDIZIONAMENTO && E_UN_CARICO(m))
                carichi.push_back(m);
            return true;
        });
    std::reverse(carichi.begin(), carichi.end());
    QStringList righe;
    files::TextWriter testo;
    for (const REC_ARTICOLO& m : carichi) {
        righe << rigaCondizionamento(m);
        testo.line(righe.back());
    }
    // the list's records and its lines, both or neither
    ESEGUI_IN_UNITA(QStringLiteral("ELENCO DEI CONDIZIONAMENTI"), [&] {
        files::writeRecords(fileCondizionamenti(), carichi);
        testo.save(FILE_TEMP(QStringLiteral("MOVIMENTI.TXT")));
    });
    return righe;
}

ProdottoDaCostare PREPARA_COSTO_PRODOTTO(const REC_ARTICOLO& carico)
{
    ProdottoDaCostare p{carico, {}, {}, {}, std::nullopt};
    IndiceCodifiche articoli;
    const QString annoCarico = ANNO_DI(carico.DATA);
    PER_OGNI_MOVIMENTO_DELLA_COTTA(carico.NUMERO, carico.ANNO, [&](const REC_ARTICOLO& m) {
        REC_ARTICOLO* nuovo = nullptr;
        switch (m.TIPO_MOVIMENTO) {
        case TIPO_MOVIMENTO::COTTA:
        case TIPO_MOVIMENTO::AGGIUNTA_COTTA:
            nuovo = p.materie.unisci(m);
            break;
        case TIPO_MOVIMENTO::CONDIZIONAMENTO:
            nuovo = p.ricavi.unisci(m);
            p.ultimoCondizionamento = m.DATA;
            break;
        case TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI:
            // the lines of the chosen load stand in its journal, with its id as owner
            nuovo = p.imballaggi.unisci(m, m.ID_RIFERIMENTO == carico.ID && ANNO_DI(m.DATA) == annoCarico);
            break;
        default:
            return;
        }
        if (!nuovo)
            return;
        const Codifica codifica = articoli.codifica(m.CODICE.trimmedBytes());
        if (!codifica.articolo)
            return;
        nuovo->DESCRIZIONE = codifica.descrizione.DESCRIZIONE;
        if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONDIZIONAMENTO) {
            nuovo->SCADENZA = codifica.descrizione.VOLUME;
            nuovo->DATA = codifica.descrizione.GRADO_PLATO;
        }
    });
    ESEGUI_IN_UNITA(QStringLiteral("MATERIALI DEL PRODOTTO"), [&] {
        files::writeRecords(FILE_MATERIE_PRIME_COSTO(), p.materie.righe());
        files::writeRecords(FILE_TEMP(QStringLiteral("IMBALLAGGI.DAT")), p.imballaggi.righe());
        files::writeRecords(FILE_TEMP(QStringLiteral("RICAVI.TAB")), p.ricavi.righe());
    });
    return p;
}

std::optional<std::vector<RigaCosto>> COSTO_PRODOTTO(ProdottoDaCostare& p, const Periodo& periodo)
{
    using P = RigaCosto::Posto;
    const std::optional<FunzionamentoPeriodo> funzionamento =
        FUNZIONAMENTO_DEL_PERIODO(periodo, {{TIPO_ARTICOLO::MP, &p.materie}, {TIPO_ARTICOLO::CN, &p.imballaggi}});
    if (!funzionamento)
        return std::nullopt;
    const CostiFunzionamento& costi = funzionamento->costi;
    const ImpostazioniCosti& impostazioni = funzionamento->impostazioni;

    const QString codice = p.carico.CODICE.text().trimmed();
    const QString lotto = p.carico.LOTTO.text().trimmed();
    const QString prodotto = codice + QStringLiteral(", lotto: ") + lotto;
    std::vector<RigaCosto> righe{
        {P::Titolo,
         QStringLiteral("Calcolo dei costi per la produzione del Lotto: ") + lotto + QStringLiteral("  Articolo: ")
             + codice,
         true},
        {P::Titolo, p.carico.DESCRIZIONE.text().trimmed()}};
    RIGHE_FUNZIONAMENTO(TESTO_PERIODO_COSTI(periodo), *funzionamento,
                        QStringLiteral(" - A) Totali litri di mosto prodotti di tutti i tipi di birra"),
                        QStringLiteral("Costi ed ammortamenti per tutte le produzioni"), righe);

    righe.push_back({P::Intestazione, QStringLiteral("Costi materie prime di TUTTO IL LOTTO: ")});
    IndiceCodifiche articoli;
    const CarichiManuali carichi(periodo.annoDal, periodo.annoAl);
    const double F = RIGHE_MATERIE(p.materie, carichi, articoli, periodo, righe);
    righe.push_back({P::Lettera, QStringLiteral(" - F) Totale costi delle materie prime di tutto il lotto: ")
                                     + numeri::FORMATTA_NUMERO(0, 2, F) + QStringLiteral(" €")});

    double G = 0;
    double I = 0;
    double L = 0;
    double plato = 0;
    for (const REC_ARTICOLO& r : p.ricavi.righe()) {
        G += r.QUANTITA * r.SCADENZA;
        if (equalTrimmed(r.CODICE, p.carico.CODICE) && equalTrimmed(r.LOTTO, p.carico.LOTTO)) {
            I = r.QUANTITA;
            L = r.SCADENZA;
            plato = r.DATA;
        }
    }
    righe.push_back({P::Lettera, QStringLiteral(" - G) Totali litri CONDIZIONATI del lotto: ")
                                     + numeri::FORMATTA_NUMERO(0, 0, G) + QStringLiteral(" Lt")});
    if (G <= LITRI_CONDIZIONATI_MINIMI || I <= 0)
        return righe;

    const double H = F / G;
    righe.push_back({P::Lettera,
                     QStringLiteral(" - H) Costo delle materie prime per ogni litro condizionato (F/G)= ")
                         + numeri::FORMATTA_NUMERO(0, 2, H) + QStringLiteral(" €"),
                     true});
    righe.push_back({P::Lettera, QStringLiteral(" - I) Numero totale dei pezzi condizionati del prodotto: ") + prodotto
                                     + QStringLiteral(": n. ") + numeri::FORMATTA_NUMERO(0, 0, I)});
    righe.push_back({P::Lettera, QStringLiteral(" - L) Volume unitario del prodotto: ") + prodotto
                                     + QStringLiteral(": ") + numeri::FORMATTA_NUMERO(0, 0, L)
                                     + QStringLiteral(" Lt")});
    righe.push_back(
        {P::Intestazione,
         QStringLiteral("Costi per condizionamento, etichettatura ed imballaggi del prodotto: ") + prodotto});
    const double M = RIGHE_MATERIE(p.imballaggi, carichi, articoli, periodo, righe);
    righe.push_back({P::Lettera, QStringLiteral(" - M) Costo complessivo del condizionamento: ")
                                     + numeri::FORMATTA_NUMERO(0, 2, M) + QStringLiteral(" €")});
    const double N = M / I;
    const double O = L / 100 * plato * impostazioni.accisa;
    const double totale = ((costi.E + H) * L) + N + O;
    righe.push_back(
        {P::Lettera,
         QStringLiteral(" - N) Costo condizionamento, etichettatura e imballaggio per ogni unità (M / I)= ")
             + numeri::FORMATTA_NUMERO(0, 2, N) + QStringLiteral(" €"),
         true});
    righe.push_back({P::Lettera,
                     QStringLiteral(" - O) Accisa per ogni unità: ")
                         + CALCOLO_ACCISA(impostazioni.accisa, QStringLiteral("L"), plato, O),
                     true});
    righe.push_back({P::Lettera,
                     QStringLiteral("TOTALE COSTI per la produzione di ogni unità dell'articolo: ") + codice
                         + QStringLiteral(" Lotto: ") + lotto + QStringLiteral(" [(E + H) x L + N + O]= ")
                         + numeri::FORMATTA_NUMERO(0, 2, totale) + QStringLiteral(" €"),
                     true});
    return righe;
}

} // namespace dati

TFPROD_COSTO_PRODOTTO::TFPROD_COSTO_PRODOTTO()
    : Form(QStringLiteral("FPROD_COSTO_PRODOTTO"))
{
    setWindowTitle(TITOLO_COSTO_PRODOTTO);
    auto* colonna = new QVBoxLayout(this);
    ui::FieldColumn campi(new QFormLayout);
    INTER2 = campi.text("INTER2", QStringLiteral("Anno della condizionamento"), 60, 4);
    CELENCO = campi.combo("CELENCO", QStringLiteral("Seleziona:"), 760, true);
    m_elenco.emplace(CELENCO, [this] { return caricaScelto(); });
    colonna->addLayout(campi.layout());
    colonna->addLayout(ui::buttonRow(
        this, {{&BLISTA, "BLISTA", QStringLiteral("Seleziona da lista"), [this] { BLISTAClick(); }},
               {&SpeedButton1, "SpeedButton1", QStringLiteral("Aggiorna l'elenco"), [this] { SpeedButton1Click(); },
                ui::Focus::None},
               ui::stretch()}));
    ui::FieldColumn periodo(new QFormLayout);
    DESCOTTA = CASELLA_DI_LETTURA(periodo, "DESCOTTA", 560, 90);
    CAMPI_PERIODO_COSTI(periodo, DADATNMC, ADATNMC);
    colonna->addLayout(periodo.layout());
    colonna->addStretch(1);
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANDONAClick(); },
                ui::Focus::ByTab}}));

    ui::setFocusOrder({INTER2, CELENCO, DADATNMC, BCONF, BLISTA, BABBANDONA});
    ui::onExit(INTER2, [this] { INTER2Exit(); });
}

void TFPROD_COSTO_PRODOTTO::FormShow()
{
    APRI_FORM_COSTI(*INTER2, *DADATNMC);
    m_idLetto.reset();
    m_annoElencato.clear();
    azzera();
    setUntouched(false);
}

void TFPROD_COSTO_PRODOTTO::azzera()
{
    m_prodotto.reset();
    m_periodo.reset();
    m_idLetto.reset();
    setWindowTitle(TITOLO_COSTO_PRODOTTO);
    BCONF->setVisible(true);
    OPERAZIONE_PROTETTA([] {
        ESEGUI_IN_UNITA(QStringLiteral("MATERIALI DEL PRODOTTO"), [] {
            for (const char* nome : {"RICAVI.TAB", "MATERIEPRIME.DAT", "IMBALLAGGI.DAT"})
                files::writeRecords<REC_ARTICOLO>(FILE_TEMP(QLatin1String(nome)), {});
        });
    });
    CELENCO->setEditText(QString());
    DESCOTTA->clear();
    ADATNMC->setDayCount(OGGI_COSTI());
    OPERAZIONE_PROTETTA([this] { passoAnno(); });
    CELENCO->setFocus();
}

bool TFPROD_COSTO_PRODOTTO::passoAnno()
{
    const std::optional<int> anno = ANNO_COTTA_COSTI(INTER2->text());
    if (!anno) {
        INTER2->setFocus();
        return false;
    }
    const QString testo = QString::number(*anno);
    if (testo == m_annoElencato)
        return true;
    const ui::WaitCursor clessidra;
    m_elenco->carica(dati::ELENCA_CONDIZIONAMENTI(*anno));
    m_annoElencato = testo;
    CELENCO->setFocus();
    return true;
}

bool TFPROD_COSTO_PRODOTTO::caricaScelto()
{
    const std::optional<std::int32_t> id = m_elenco->idScelto();
    if (!id)
        return false;
    if (id == m_idLetto)
        return m_prodotto.has_value();
    bool letto = false;
    OPERAZIONE_PROTETTA([&] {
        const auto carico = dati::CERCA_ARTICOLO_PER_ID(*id, fileCondizionamenti());
        if (!carico)
            return;
        DESCOTTA->setPlainText(descrizioneCondizionamento(carico->record));
        m_prodotto = dati::PREPARA_COSTO_PRODOTTO(carico->record);
        m_idLetto = id;
        ADATNMC->setDayCount(m_prodotto->ultimoCondizionamento.value_or(OGGI_COSTI()));
        letto = true;
    });
    // a load no longer in the list leaves the previous choice in force
    return letto || m_prodotto.has_value();
}

void TFPROD_COSTO_PRODOTTO::INTER2Exit()
{
    if (!untouched())
        OPERAZIONE_PROTETTA([this] { passoAnno(); });
}

void TFPROD_COSTO_PRODOTTO::BLISTAClick()
{
    bool scelto = false;
    OPERAZIONE_PROTETTA([&] {
        // the list is made again, whatever year it was last made for
        m_annoElencato.clear();
        scelto = passoAnno() && m_elenco->scegliDaLista(fileCondizionamenti(), rigaCondizionamento);
    });
    if (scelto && caricaScelto())
        DADATNMC->setFocus();
}

void TFPROD_COSTO_PRODOTTO::SpeedButton1Click()
{
    m_idLetto.reset();
    OPERAZIONE_PROTETTA([this] { passoAnno(); });
}

bool TFPROD_COSTO_PRODOTTO::BCONFEnter()
{
    if (untouched())
        return true;
    bool anno = false;
    if (!OPERAZIONE_PROTETTA([&] { anno = passoAnno(); }) || !anno)
        return false;
    if (m_elenco->riga() < 0 || !caricaScelto()) {
        CELENCO->setFocus();
        return false;
    }
    m_periodo = PERIODO_COSTI(*DADATNMC, *ADATNMC);
    return m_periodo.has_value();
}

void TFPROD_COSTO_PRODOTTO::BCONFClick()
{
    if (untouched() || !m_prodotto || !m_periodo)
        return;
    // the materials as read, whatever an earlier computation priced them at
    dati::ProdottoDaCostare prodotto = *m_prodotto;
    CONFERMA_COSTI(
        *this, [&] { return dati::COSTO_PRODOTTO(prodotto, *m_periodo); }, m_ultimaStampa, [this] { azzera(); });
}

void TFPROD_COSTO_PRODOTTO::BABBANDONAClick()
{
    azzera();
    reject();
}

void MOSTRA_PROD_COSTO_PRODOTTO()
{
    ui::Form::instance<TFPROD_COSTO_PRODOTTO>().showModal();
}
