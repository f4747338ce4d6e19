/*
 * Records the conditioning of a brew: the finished product is loaded and the materials used are
 * unloaded as one operation. FormShow writes the materials on offer into a work file and, for a
 * modification, fills the fields from the old operation. controllaPagina1 rebuilds m_testa from
 * the fields of page 1; it must pass before page 2 opens and again before saving. The quantities
 * used come back from the work file behind the grid, and dati::SALVA_CONDIZIONAMENTO turns head
 * and materials into the records it hands to SALVA_OPERAZIONE. The litres already conditioned are
 * counted from the journals and serve to show how many pieces the remaining wort can fill.
 */
#include "production/UPROD_CONDIZIONAMENTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WrappingLabel.h"
#include "production/UKIT_PRODUZIONE.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// These indexes must follow the order of the addTab calls in the constructor.
constexpr int PAGINA_PRODOTTO = 0;
constexpr int PAGINA_MATERIALI = 1;

// A brew's conditionings are counted in the journals of its year and of the five after it.
constexpr int ANNI_DI_CONDIZIONAMENTO = 5;

// A material lot is offered from this stock on.
constexpr double GIACENZA_MATERIALE_OFFERTA = 0.000001;
// Pieces that fit the rest of the wort are counted on the quotient rounded to
// this many decimals: 33 litres in bottles of 0,33 are 100 bottles, not 99.
constexpr int DECIMALI_PEZZI_MASSIMI = 5;

constexpr int LARGHEZZA_FORM_CONDIZIONAMENTO = 900;

QString fileMateriali()
{
    return FILE_TEMP(QStringLiteral("ARTICOLI.APP"));
}

QString fileMaterialiPrecedenti()
{
    return FILE_TEMP(QStringLiteral("PRECMOV.ART"));
}

double giornoDiOggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

QString numeroMostrato(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

// The width of the boxes the form fills.
constexpr int LARGHEZZA_CASELLE = 560;

QString descrizioneCondizionamento(const REC_ARTICOLO& testa, const QString& nota)
{
    // Note, code and lot are put in by a single arg call, so a "%4" typed in the note stays as
    // typed. The cut to 250 works from the end: a very long note pushes out the lot first, then
    // the code. A short one gives "Condizionamento cotta n. 12/2024 nota --> CODE LOT".
    return QStringLiteral("Condizionamento cotta n. %1/%2 %3 --> %4 %5")
        .arg(testa.NUMERO)
        .arg(testa.ANNO)
        .arg(nota.trimmed(), testa.CODICE.text().trimmed(), testa.LOTTO.text().trimmed())
        .left(250);
}

} // namespace

TFPROD_CONDIZIONAMENTO::TFPROD_CONDIZIONAMENTO()
    : Form(QStringLiteral("FPROD_CONDIZIONAMENTO"))
{
    setWindowTitle(QStringLiteral("Carico del prodotto condizionato e scarico dei materiali utilizzati"));
    resize(LARGHEZZA_FORM_CONDIZIONAMENTO, 620);
    auto* colonna = new QVBoxLayout(this);
    PageControl1 = ui::named(new ui::PageControl(this), "PageControl1");
    colonna->addWidget(PageControl1, 1);

    // Page 1: the brew and the product loaded.
    TabSheet1 = ui::named(new QWidget, "TabSheet1");
    auto* pagina1 = new QVBoxLayout(TabSheet1);
    ui::FieldColumn campi(new QFormLayout);
    INTER2 = CAMPO_ANNO_COTTA(campi);
    INTER1 = CAMPO_NUMERO_COTTA(campi, this, &BCOTTE);
    DESCOTTA = CAMPO_DESCRIZIONE_COTTA(campi);
    LLITRI_MOSTO = campi.add(new QLabel, "LLITRI_MOSTO", QString());
    LLITRI_CND = campi.add(new QLabel, "LLITRI_CND", QString());
    DOUBL1 = campi.date("DOUBL1", QStringLiteral("Data del condizionamento"));
    CODICE = campi.text("CODICE", QStringLiteral("Codice del prodotto condizionato"), 180, 20, ui::TextCase::Upper);
    // The small buttons beside the fields take no focus, so a click on one does not leave the
    // field and set off its exit check.
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    BNCODICE = ui::makeButton(this, "BNCODICE", QStringLiteral("Nuovo"), ui::Focus::None);
    BNCODICE->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    campi.beside({BCODICE, BNCODICE});
    DESTABCOD = CASELLA_DI_LETTURA(campi, "DESTABCOD", LARGHEZZA_CASELLE, 44);
    CLOTTO = campi.text("CLOTTO", QStringLiteral("Lotto"), 180, 20, ui::TextCase::Upper);
    QUANTI = campi.number("QUANTI", QStringLiteral("Pezzi condizionati N."), 100, {false, ui::Sign::WhenEmpty});
    LMAXQUANTI = ui::named(new QLabel, "LMAXQUANTI");
    campi.beside({LMAXQUANTI});
    DATSCA = campi.date("DATSCA", QStringLiteral("Data scadenza lotto"));
    BDATSCA = ui::makeButton(this, "BDATSCA", QStringLiteral("=Data scadenza lotto"), ui::Focus::None);
    campi.beside({BDATSCA});
    DESCOD = campi.memo("DESCOD", QStringLiteral("Nota / Riferimenti"), 560, 60, 250);
    pagina1->addLayout(campi.layout());
    pagina1->addStretch(1);
    // The next page acts only once the focus reached its button: the exit check of
    // the field it was clicked from may have kept the focus.
    pagina1->addLayout(ui::buttonRow(
        TabSheet1, {{&BDAPAG1A2, "BDAPAG1A2", QStringLiteral("Pagina 2"),
                     [this] { PageControl1->selectPage(PAGINA_MATERIALI); }, ui::Focus::Takes, [] { return true; }},
                    ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("8"))}));
    PageControl1->addTab(TabSheet1, QStringLiteral("Prodotto condizionato da caricare"));

    // Page 2: the materials used.
    TabSheet2 = ui::named(new QWidget, "TabSheet2");
    auto* pagina2 = new QVBoxLayout(TabSheet2);
    // the product and its description, however long, over the grid's width
    Label5 = ui::named(new ui::WrappingLabel, "Label5");
    pagina2->addWidget(Label5);
    STGRID = ui::named(new ui::StringGrid(TabSheet2), "STGRID");
    pagina2->addWidget(STGRID, 1);
    pagina2->addLayout(ui::buttonRow(
        TabSheet2, {{&BDAPAG2A1, "BDAPAG2A1", QStringLiteral("Pagina 1"),
                     [this] { PageControl1->selectPage(PAGINA_PRODOTTO); }, ui::Focus::None},
                    ui::stretch(), BOTTONE_INFO(&SpeedButton1, QStringLiteral("8"), "SpeedButton1")}));
    PageControl1->addTab(TabSheet2, QStringLiteral("Materiali utilizzati da scaricare"));

    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [] { return true; }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));

    // The chooser hands the brew it shows to mostraCotta, which fills the litres, the default
    // expiry and the product list.
    m_scelta.emplace(*this, INTER2, INTER1, DESCOTTA,
                     RegoleSceltaCotta{.ancheNascoste = false,
                                       .testoNonTrovata = std::nullopt,
                                       .mostrata = [this](const REC_ARTICOLO& cotta) { mostraCotta(cotta); }});
    // No filter: the view holds every row of the list, in its order.
    ImpostazioniGrigliaLotti impostazioni = IMPOSTAZIONI_GRIGLIA_MATERIALI(
        fileMateriali(), FILE_TEMP(QStringLiteral("VIDEO_ARTICOLI.APP")), {420, 220, 90, 90});
    m_lotti.emplace(STGRID, std::move(impostazioni), BCONF);

    ui::setFocusOrder({INTER2, INTER1, DOUBL1, CODICE, CLOTTO, QUANTI, DATSCA, DESCOD, BDAPAG1A2, STGRID, BCONF,
                       BABBANDONA});
    ui::onExit(INTER2, [this] { INTER2Exit(); });
    ui::onEnter(INTER1, [this] { INTER1Enter(); });
    ui::onExit(INTER1, [this] { INTER1Exit(); });
    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    ui::onExit(CLOTTO, [this] { CLOTTOExit(); });
    ui::onExit(QUANTI, [this] { QUANTIExit(); });
    ui::onExit(DATSCA, [this] { DATSCAExit(); });
    connect(BCOTTE, &QPushButton::clicked, this, [this] { BCOTTEClick(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    connect(BNCODICE, &QPushButton::clicked, this, [this] { BNCODICEClick(); });
    connect(BDATSCA, &QPushButton::clicked, this, [this] { BDATSCAClick(); });
    // The hook is asked before the page changes and can refuse; the signal comes after the change,
    // when paginaEntrata can rely on the new page being in front.
    PageControl1->setChangingHook([this](int attuale, int voluta) { return cambioPagina(attuale, voluta); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) { paginaEntrata(pagina); });
}

void TFPROD_CONDIZIONAMENTO::FormShow()
{
    // An id above 0 in ARTICOLO_IN_MODIFICA means a modification. The record is copied, and from
    // here on the presence of m_vecchio alone tells the two cases apart, in the materials offered,
    // the litres counted and the saving.
    m_vecchio.reset();
    if (ARTICOLO_IN_MODIFICA.ID > 0)
        m_vecchio = ARTICOLO_IN_MODIFICA;
    // The product list depends on the brew's beer type, so one left from an earlier showing is not
    // reused. Today stands in as default expiry until a brew is shown.
    m_prodottiDaRifare = true;
    m_scadenzaPredefinita = giornoDiOggi();
    m_scelta->dimenticaElenco();
    dati::AZZERA(m_testa);

    INTER2->setText(ANNO_DI(giornoDiOggi()));
    for (QLineEdit* campo : {static_cast<QLineEdit*>(INTER1), static_cast<QLineEdit*>(CLOTTO),
                             static_cast<QLineEdit*>(CODICE), static_cast<QLineEdit*>(QUANTI),
                             static_cast<QLineEdit*>(DATSCA)})
        campo->clear();
    DESCOTTA->clear();
    DESTABCOD->clear();
    DESCOD->clear();
    LLITRI_MOSTO->clear();
    LLITRI_CND->clear();
    LMAXQUANTI->clear();
    Label5->clear();
    DOUBL1->setDayCount(giornoDiOggi());
    PageControl1->setCurrentIndex(PAGINA_PRODOTTO);

    OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor clessidra;
        if (m_vecchio) {
            // Lot and expiry are set before the chooser's year step below: mostraCotta keeps a lot
            // it finds filled, and would otherwise put the brew's lot and clear the expiry.
            const REC_ARTICOLO v = dati::trimmed(*m_vecchio);
            INTER2->setText(QString::number(v.ANNO));
            INTER1->setText(QString::number(v.NUMERO));
            DOUBL1->setDayCount(v.DATA);
            CODICE->setText(v.CODICE.text());
            CLOTTO->setText(v.LOTTO.text());
            QUANTI->setText(numeroMostrato(v.QUANTITA));
            DATSCA->setDayCount(v.SCADENZA);
            // the note is typed again
            cercaProdotto();
        }
        // The materials file must be written before the grid is filtered, since the grid takes its
        // rows from it.
        preparaMateriali();
        m_scelta->passoAnno();
        m_lotti->filtra(QString());
    });
    // Comes after the filling, which must not count as typing. While the form is untouched the
    // exit checks do nothing and neither the page change nor CONFERMA goes through.
    setUntouched(true);
    INTER2->setFocus();
}

// "ARTICOLI.APP": the lots of conditioning materials in stock, and in a
// modification the old lines' quantities offered again, each on its lot's row
// (the old line itself when its lot has none); "PRECMOV.ART": those old lines.
void TFPROD_CONDIZIONAMENTO::preparaMateriali()
{
    // A lot that the old conditioning used up has no stock left and is missing from this first
    // list; the loop below brings it back from the old line.
    std::vector<REC_ARTICOLO> righe =
        LOTTI_OFFERTI(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), [](const REC_ARTICOLO& l) {
            return l.QUANTITA > GIACENZA_MATERIALE_OFFERTA && l.TIPO_ARTICOLO == TIPO_ARTICOLO::CN;
        });
    std::vector<REC_ARTICOLO> precedenti;
    if (m_vecchio)
        precedenti = RIGHE_PRECEDENTI(*m_vecchio, TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI);
    for (const REC_ARTICOLO& riga : precedenti)
        RIOFFRI_RIGA(righe, riga);
    // The two files have different lives: the first takes the quantities typed in the grid, the
    // second keeps the old lines as they were until the saving needs them.
    files::writeRecords(fileMateriali(), righe);
    files::writeRecords(fileMaterialiPrecedenti(), precedenti);
}

bool TFPROD_CONDIZIONAMENTO::cercaCotta()
{
    // The number is stored even when the brew is not found; the year only on success, taken from
    // the chooser. Together they are the brew's key in the journals.
    m_testa.NUMERO = numeri::TESTO_A_INTERO(INTER1->text());
    if (!m_scelta->cerca())
        return false;
    m_testa.ANNO = m_scelta->anno();
    return true;
}

void TFPROD_CONDIZIONAMENTO::mostraCotta(const REC_ARTICOLO& cotta)
{
    const REC_ARTICOLO c = dati::trimmed(cotta);
    // This date fills an empty expiry field in verificaScadenza and is what BDATSCA puts in.
    m_scadenzaPredefinita = c.SCADENZA;
    // A lot typed by hand or taken from the old operation is kept, together with its expiry.
    if (CLOTTO->text().trimmed().isEmpty()) {
        // the brew's lot, and through the expiry check its expiry
        DATSCA->clear();
        CLOTTO->setText(c.LOTTO.text());
    }
    // Set before the product list is built at the end, because the list's filter compares each
    // article with it.
    m_tipoBirra = c.TIPO_BIRRA.text();
    m_litriMosto = c.QUANTITA;
    LLITRI_MOSTO->setText(QStringLiteral("Totale litri di mosto prodotti: ") + numeroMostrato(m_litriMosto));
    // In a modification the old operation is left out of the count, so its own pieces are free
    // again: with 1000 litres of wort and 400 conditioned, 100 of them by the operation being
    // modified, 300 are counted and 700 remain.
    m_litriCondizionati = litriCondizionati(c);
    LLITRI_CND->setText(QStringLiteral("Totale litri già condizionati: ") + numeroMostrato(m_litriCondizionati));
    creaElencoProdotti();
}

double TFPROD_CONDIZIONAMENTO::litriCondizionati(const REC_ARTICOLO& cotta) const
{
    return dati::LITRI_CONDIZIONATI(cotta, m_vecchio);
}

void TFPROD_CONDIZIONAMENTO::creaElencoProdotti()
{
    CREA_CODIFICHE_DI_LAVORO([this](const REC_ARTICOLO& a) {
        return a.TIPO_ARTICOLO == TIPO_ARTICOLO::BF && a.TIPO_BIRRA.text().trimmed() == m_tipoBirra;
    });
    // Lowered only after the list is built, so a failure on the way does not mark an old list as
    // good.
    m_prodottiDaRifare = false;
}

// Any article is taken, whatever its class or beer type: only the list is limited.
bool TFPROD_CONDIZIONAMENTO::cercaProdotto()
{
    if (m_prodottiDaRifare)
        creaElencoProdotti();
    // The lookup takes its code from m_testa, so the code goes in first; class and unit follow
    // only when the article is found.
    m_testa.CODICE.setText(CODICE->text().trimmed());
    const dati::Codifica codifica = dati::CERCA_CODIFICA(m_testa);
    if (!codifica.articolo)
        return false;
    const REC_ARTICOLO& a = *codifica.articolo;
    const double volume = codifica.descrizione.VOLUME;
    DESTABCOD->setPlainText(a.DESCRIZIONE.text() + QStringLiteral(" - ") + a.UNITA_MISURA.text()
                            + QStringLiteral("\nvolume unitario: ") + numeroMostrato(volume));
    m_testa.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
    m_testa.UNITA_MISURA = a.UNITA_MISURA;
    QString massimo = QStringLiteral("?");
    // Without a positive volume there is nothing to divide by and the maximum stays "?". Otherwise
    // 600 litres left in pieces of 0,7 give 857,14286, shown as 857. The figure is for
    // information: verificaPezzi does not compare the pieces with it.
    if (volume > 0) {
        const double pezzi = numeri::ARROTONDA((m_litriMosto - m_litriCondizionati) / volume, DECIMALI_PEZZI_MASSIMI);
        massimo = QString::number(static_cast<long long>(std::trunc(pezzi)));
    }
    LMAXQUANTI->setText(QStringLiteral("(Max: ") + massimo + QLatin1Char(')'));
    return true;
}

bool TFPROD_CONDIZIONAMENTO::verificaScadenza()
{
    // A field that gives no date receives the default and is read again, so what is stored is the
    // date the user sees. The check fails only if the field gives none even then.
    std::optional<double> scadenza = DATSCA->dayCount();
    if (!scadenza) {
        DATSCA->setDayCount(m_scadenzaPredefinita);
        scadenza = DATSCA->dayCount();
    }
    if (!scadenza)
        return false;
    m_testa.SCADENZA = *scadenza;
    return true;
}

bool TFPROD_CONDIZIONAMENTO::verificaPezzi()
{
    // On failure 0 is stored, so the head does not keep the pieces of an earlier check.
    // verificaLotto does the same with an empty lot.
    const std::optional<double> pezzi = NUMERO_OBBLIGATORIO(QUANTI->text());
    m_testa.QUANTITA = pezzi.value_or(0);
    return pezzi.has_value();
}

bool TFPROD_CONDIZIONAMENTO::verificaLotto()
{
    const std::optional<QString> lotto = LOTTO_OBBLIGATORIO(CLOTTO->text());
    m_testa.LOTTO.setText(lotto.value_or(QString()));
    return lotto.has_value();
}

// A date of a year whose journal no chooser or deletion reaches counts as unreadable.
bool TFPROD_CONDIZIONAMENTO::verificaData()
{
    const std::optional<double> data = DATA_OPERAZIONE(*DOUBL1);
    if (data)
        m_testa.DATA = *data;
    return data.has_value();
}

QWidget* TFPROD_CONDIZIONAMENTO::controllaPagina1()
{
    if (untouched())
        return INTER2;
    // The checks below both test the fields and refill the head, so it starts empty and nothing of
    // an earlier attempt survives in it.
    dati::AZZERA(m_testa);
    // The order is the reverse of the focus order, and a later failure replaces an earlier one, so
    // the field returned is the first wrong one as the user meets them: with both expiry and code
    // wrong, CODICE is returned. The loop does not stop at a failure, because the remaining checks
    // still have to fill m_testa.
    const std::pair<std::function<bool()>, QWidget*> controlli[] = {
        {[this] { return verificaScadenza(); }, DATSCA}, {[this] { return verificaPezzi(); }, QUANTI},
        {[this] { return verificaLotto(); }, CLOTTO},    {[this] { return cercaProdotto(); }, CODICE},
        {[this] { return verificaData(); }, DOUBL1},     {[this] { return cercaCotta(); }, INTER2},
    };
    QWidget* errato = nullptr;
    for (const auto& [controllo, campo] : controlli) {
        if (!controllo())
            errato = campo;
    }
    dati::RIEMPI(m_testa);
    // An equal movement brings only a notice and the check still passes. A modification skips it,
    // since it could meet the very operation being modified. As the check runs at the page change
    // and at CONFERMA, the notice can appear twice.
    if (!errato && !modifica() && esisteCondizionamentoUguale())
        ui::information(QStringLiteral("Attenzione in memoria è presente un movimento uguale"));
    return errato;
}

bool TFPROD_CONDIZIONAMENTO::esisteCondizionamentoUguale() const
{
    return ESISTE_OPERAZIONE_UGUALE(m_testa, TIPO_MOVIMENTO::CONDIZIONAMENTO);
}

void TFPROD_CONDIZIONAMENTO::mostraErrore(QWidget* campo)
{
    // The page comes first because the fields controllaPagina1 can return all stand on page 1,
    // which may be hidden when CONFERMA is pressed.
    PageControl1->setCurrentIndex(PAGINA_PRODOTTO);
    campo->setFocus();
}

bool TFPROD_CONDIZIONAMENTO::cambioPagina(int attuale, int)
{
    if (untouched())
        return false;
    // Going back from the materials needs no check.
    if (attuale != PAGINA_PRODOTTO)
        return true;
    // Starts as an error, so that if reading the data fails before the check has given its answer,
    // the page change is refused.
    QWidget* errato = INTER2;
    OPERAZIONE_PROTETTA([&] { errato = controllaPagina1(); });
    if (errato)
        errato->setFocus();
    return errato == nullptr;
}

void TFPROD_CONDIZIONAMENTO::paginaEntrata(int pagina)
{
    if (pagina != PAGINA_MATERIALI)
        return;
    // Put together at each entry, so it shows the product and pieces as last typed on page 1.
    Label5->setText(CODICE->text() + QLatin1Char(' ') + DESTABCOD->toPlainText() + QLatin1Char(' ') + QUANTI->text());
    STGRID->setFocus();
}

void TFPROD_CONDIZIONAMENTO::INTER2Exit()
{
    if (!untouched())
        m_scelta->INTER2Exit();
}

void TFPROD_CONDIZIONAMENTO::INTER1Enter()
{
    // In a new conditioning the lot is emptied on the way into the brew number, so that
    // mostraCotta puts in the lot and expiry of the brew chosen next. A modification keeps its old
    // lot.
    if (!untouched() && !modifica())
        CLOTTO->clear();
}

void TFPROD_CONDIZIONAMENTO::INTER1Exit()
{
    m_scelta->INTER1Exit();
}

void TFPROD_CONDIZIONAMENTO::BCOTTEClick()
{
    m_scelta->BCOTTEClick();
}

void TFPROD_CONDIZIONAMENTO::DOUBL1Exit()
{
    // The exit checks of date, lot, pieces and expiry share this form: a bad value brings the
    // focus back, while an untouched form lets the user pass through.
    if (!untouched() && !verificaData())
        DOUBL1->setFocus();
}

void TFPROD_CONDIZIONAMENTO::CODICEExit()
{
    if (untouched())
        return;
    // Starts true and is tested only when the operation went through: the list opens for a code
    // that is not found, not for a file that could not be read.
    bool trovato = true;
    if (OPERAZIONE_PROTETTA([&] { trovato = cercaProdotto(); }) && !trovato)
        BCODICEClick();
}

void TFPROD_CONDIZIONAMENTO::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (m_prodottiDaRifare)
            creaElencoProdotti();
        if (const auto a = SCEGLI_ARTICOLO_DI_LAVORO()) {
            CODICE->setText(a->CODICE.text());
            DESTABCOD->setPlainText(a->DESCRIZIONE.text() + QStringLiteral(" - ") + a->UNITA_MISURA.text());
        }
    });
    // Only description and unit were shown from the list. With the focus back on the code,
    // cercaProdotto runs on leaving it or at the page check, and adds the volume and the maximum.
    CODICE->setFocus();
}

void TFPROD_CONDIZIONAMENTO::BNCODICEClick()
{
    if (const auto codice = NUOVO_ARTICOLO(QStringLiteral("FTAB_CODIFICHE"), TIPO_ARTICOLO::BF))
        CODICE->setText(*codice);
    // Raised even when no code comes back, since the articles may have changed while their form
    // was open.
    m_prodottiDaRifare = true;
    CODICE->setFocus();
}

void TFPROD_CONDIZIONAMENTO::CLOTTOExit()
{
    if (!untouched() && !verificaLotto())
        CLOTTO->setFocus();
}

void TFPROD_CONDIZIONAMENTO::QUANTIExit()
{
    if (!untouched() && !verificaPezzi())
        QUANTI->setFocus();
}

void TFPROD_CONDIZIONAMENTO::DATSCAExit()
{
    if (!untouched() && !verificaScadenza())
        DATSCA->setFocus();
}

void TFPROD_CONDIZIONAMENTO::BDATSCAClick()
{
    // Replaces whatever date was typed, with the brew's expiry or, before a brew is shown, with
    // today.
    DATSCA->setDayCount(m_scadenzaPredefinita);
}

void TFPROD_CONDIZIONAMENTO::BCONFClick()
{
    if (untouched()) {
        mostraErrore(INTER2);
        return;
    }
    QWidget* errato = INTER2;
    std::vector<REC_ARTICOLO> materiali;
    std::vector<REC_ARTICOLO> precedenti;
    // Page 1 is checked again because it may have been changed since page 2 opened, or page 2
    // never opened at all. Check and readings share one guarded operation: if it fails, nothing is
    // saved.
    if (!OPERAZIONE_PROTETTA([&] {
            errato = controllaPagina1();
            materiali = files::readRecords<REC_ARTICOLO>(fileMateriali());
            precedenti = files::readRecords<REC_ARTICOLO>(fileMaterialiPrecedenti());
        }))
        return;
    if (errato) {
        mostraErrore(errato);
        return;
    }
    // A row counts as used when its quantity is above 0. Saving with none is allowed, but only
    // after an explicit OK; otherwise the user is taken to the grid.
    const bool conMateriali =
        std::any_of(materiali.begin(), materiali.end(), [](const REC_ARTICOLO& m) { return m.QUANTITA > 0; });
    if (!conMateriali
        && !CONFERMA_CON_OK(QStringLiteral("Attenzione, non sono stati indicati materiali usati per il "
                                           "condizionamento! Premi \"OK\" per CONFERMARE la registrazione "))) {
        PageControl1->setCurrentIndex(PAGINA_MATERIALI);
        STGRID->setFocus();
        return;
    }

    // The description is composed now, when number, year, code and lot have passed the check, and
    // on a copy, so m_testa stays as checked.
    REC_ARTICOLO testa = m_testa;
    testa.DESCRIZIONE.setText(descrizioneCondizionamento(testa, DESCOD->text()));
    SALVA_E_CHIUDI(*this, [&] { return dati::SALVA_CONDIZIONAMENTO(testa, materiali, m_vecchio, precedenti); });
}

namespace dati {

double LITRI_CONDIZIONATI(const REC_ARTICOLO& cotta, const std::optional<REC_ARTICOLO>& vecchio)
{
    // the articles are read at the first conditioning found, not for a brew that has none
    std::optional<IndiceCodifiche> codifiche;
    // Sums pieces times unit volume: 300 bottles of 0,33 and 20 kegs of 20 litres give 99 + 400 =
    // 499. For a brew of 2023 the journals from 2023 to 2028 are looked at, those of the main
    // warehouse alone.
    double litri = 0;
    const QString annoVecchio = vecchio ? ANNO_DI(vecchio->DATA) : QString();
    for (int anno = cotta.ANNO; anno <= cotta.ANNO + ANNI_DI_CONDIZIONAMENTO; ++anno) {
        const QString testo = QString::number(anno);
        const QString giornale = FILE_MOVIMENTI(testo, CODICE_DEPOSITO::PRINCIPALE);
        if (!files::fileExists(giornale))
            continue;
        // The old operation is left out by its id only in the journal of its own year; a record
        // with the same id in another year still counts.
        const bool annoDelVecchio = vecchio && testo == annoVecchio;
        files::RecordFile<REC_ARTICOLO>(giornale, files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([&](const REC_ARTICOLO& m) {
                // The number alone would not do, since a brew is known by number and year
                // together. The materials of a conditioning have a movement type of their own and
                // so add no litres.
                if (m.NUMERO != cotta.NUMERO || m.ANNO != cotta.ANNO
                    || m.TIPO_MOVIMENTO != TIPO_MOVIMENTO::CONDIZIONAMENTO || !E_UN_CARICO(m)
                    || (annoDelVecchio && m.ID == vecchio->ID))
                    return true;
                if (!codifiche)
                    codifiche.emplace();
                const Codifica codifica = codifiche->codifica(m.CODICE.trimmedBytes());
                // A product whose code is no longer found has no known volume and adds nothing.
                if (codifica.articolo)
                    litri += m.QUANTITA * codifica.descrizione.VOLUME;
                return true;
            });
    }
    return litri;
}

std::optional<Operazione> SALVA_CONDIZIONAMENTO(REC_ARTICOLO testa, const std::vector<REC_ARTICOLO>& materiali,
                                                const std::optional<REC_ARTICOLO>& vecchio,
                                                const std::vector<REC_ARTICOLO>& precedenti)
{
    // The ids are zeroed in a modification as well: which operation is being modified is told by
    // vecchio, not by the new head.
    testa.ID = 0;
    testa.ID_RIFERIMENTO = 0;
    testa.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONDIZIONAMENTO;
    // EAN13 carries the direction of the movement here: a load for the product, an unload for the
    // materials further down.
    testa.EAN13.setText(DIREZIONE(TIPO_CARICO::CARICO));
    RIEMPI(testa);
    std::vector<REC_ARTICOLO> usati;
    std::vector<REC_ARTICOLO> righe;
    for (const REC_ARTICOLO& materiale : materiali) {
        // Written as a negation so that a quantity that is not a number is skipped too, along with
        // zero and negative ones.
        if (!(materiale.QUANTITA > 0))
            continue;
        // usati and righe grow together: at the same index stand the row as it was read, with its
        // own id, and the journal line made from it.
        usati.push_back(materiale);
        REC_ARTICOLO riga = materiale;
        riga.ID = 0;
        // Date, brew number, year and description come from the head and tie the line to its
        // conditioning; code, lot and quantity remain those of the material.
        riga.DATA = testa.DATA;
        riga.NUMERO = testa.NUMERO;
        riga.ANNO = testa.ANNO;
        riga.DESCRIZIONE = testa.DESCRIZIONE;
        riga.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI;
        riga.EAN13.setText(DIREZIONE(TIPO_CARICO::SCARICO));
        RIEMPI(riga);
        righe.push_back(riga);
    }
    // A new conditioning and a modification take the same path; they differ in the name of the
    // operation and in the old head and lines passed along, which are empty for a new one.
    return SALVA_OPERAZIONE(vecchio ? QStringLiteral("MODIFICA DI UN CONDIZIONAMENTO")
                                    : QStringLiteral("CONDIZIONAMENTO DI UNA COTTA"),
                            testa, righe, usati, vecchio, precedenti);
}

} // namespace dati

void MOSTRA_PROD_CONDIZIONAMENTO()
{
    ui::Form::instance<TFPROD_CONDIZIONAMENTO>().showModal();
}
