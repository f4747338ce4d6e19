/*
 * Registers a packaging: packs of one article are loaded under a lot, and the products and
 * materials put into them are unloaded. FormShow empties the state and writes the work files of
 * lots the two grids show; the page checks and the save read the quantities used back from those
 * files, not from the grids. The head being built, m_testa, is started afresh by controllaTesta
 * and completed by controllaLotto, so these two must run in that order before a save. BCONFEnter
 * asks the warning questions as the focus reaches the confirmation button, and BCONFClick then
 * repeats the field checks and saves through SALVA_CONFEZIONAMENTO.
 */
#include "production/UPROD_CONFEZIONAMENTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WaitCursor.h"
#include "production/UKIT_PRODUZIONE.h"

#include <QDate>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

namespace prod_confezionamento {

// These indexes must follow the order of the addTab calls in the constructor: they are compared
// with the page control's current index and passed back to it.
constexpr int PAGINA_CONFEZIONI = 0;
constexpr int PAGINA_PRODOTTI = 1;
constexpr int PAGINA_ALTRI_MATERIALI = 2;
constexpr int PAGINA_CONFERMA = 3;

// The classes whose lots the form offers, 0 to 5: one work file each.
constexpr int CLASSI_OFFERTE = 6;
// The products, in the order of their list: own beer, bought finished goods, raw materials.
constexpr std::array<std::int32_t, 3> CLASSI_PRODOTTI{TIPO_ARTICOLO::BF, TIPO_ARTICOLO::PF, TIPO_ARTICOLO::MP};
// A product lot is offered from this stock on.
constexpr double GIACENZA_PRODOTTO_OFFERTA = 0.000001;
// The components' totals may miss units per pack x packs by this much.
constexpr double TOLLERANZA_COMPOSIZIONE = 0.0001;
// The expiry proposed when no own beer is used: 08/04/2064.
constexpr double SCADENZA_SENZA_BIRRA = 60000;
// An expiry field whose text sorts before this takes the proposed expiry (an empty one does).
const QString SCADENZA_DA_PROPORRE = QStringLiteral("01/01/2000");
constexpr int LUNGHEZZA_NOTA = 250;
constexpr int DECIMALI_PESO = 5;
constexpr int UGUALI_DEL_SEPARATORE = 47;

constexpr int LARGHEZZA_FORM_CONFEZIONAMENTO = 920;
constexpr int LARGHEZZA_CASELLA = 560;
constexpr LarghezzeGrigliaMateriali LARGHEZZE_GRIGLIE{510, 180, 70, 80};
const QString PAGINA_MANUALE = QStringLiteral("9");

// Class 3, for instance, gives "3.APP". The file of class CN is also the list STGRID2 works on, so
// it carries the material quantities used.
QString fileClasse(std::int32_t classe)
{
    return FILE_TEMP(QString::number(classe) + QStringLiteral(".APP"));
}

// The product list as prepared at the opening; ordinaProdotti starts again from it, so nothing
// typed may be written here.
QString fileTutti()
{
    return FILE_TEMP(QStringLiteral("TUTTI.APP"));
}

// The list STGRID1 works on: the products of fileTutti, possibly reordered, with the quantities
// used.
QString fileProdotti()
{
    return FILE_TEMP(QStringLiteral("PRODOTTI.APP"));
}

// The lines of the packaging being modified, written at the opening and handed to the save by
// BCONFClick; empty for a new packaging.
QString fileRighePrecedenti()
{
    return FILE_TEMP(QStringLiteral("PRECMOV.ART"));
}

// The earliest expiry a pack lot may take.
double primaScadenzaAmmessa()
{
    return files::dayCountFromDate(QDate(2010, 12, 31));
}

// The date field's text as its mask shows it, a blank where nothing was typed.
QString testoMascherato(const ui::DateEdit& campo)
{
    // The blank matters to the comparison with SCADENZA_DA_PROPORRE: it sorts before the digits
    // while '_' sorts after them, so an empty field left with its underscores would never take the
    // proposed expiry.
    return campo.displayText().replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The lot is ignored on purpose of the callers: two lots of one article both match the same
// component of a composition.
bool stessoCodice(const REC_ARTICOLO& a, const REC_ARTICOLO& b)
{
    return a.CODICE.trimmedBytes() == b.CODICE.trimmedBytes();
}

} // namespace prod_confezionamento

using namespace prod_confezionamento;

// Builds the controls and their wiring. Whatever must start anew at each opening belongs in
// FormShow, not here.
TFPROD_CONFEZIONAMENTO::TFPROD_CONFEZIONAMENTO()
    : Form(QStringLiteral("FPROD_CONFEZIONAMENTO"))
{
    setWindowTitle(QStringLiteral("Confezionamento di prodotto finito condizionato"));
    resize(LARGHEZZA_FORM_CONFEZIONAMENTO, 640);
    auto* colonna = new QVBoxLayout(this);
    PageControl1 = ui::named(new ui::PageControl(this), "PageControl1");
    colonna->addWidget(PageControl1, 1);

    // Page 1: the packs to load.
    TabSheet1 = ui::named(new QWidget, "TabSheet1");
    auto* pagina1 = new QVBoxLayout(TabSheet1);
    ui::FieldColumn campi1(new QFormLayout);
    DOUBL1 = campi1.date("DOUBL1", QStringLiteral("Data del confezionamento"));
    CODICE = campi1.text("CODICE", QStringLiteral("Codice del prodotto confezionato"), 180, 20, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    BNCODICE = ui::makeButton(this, "BNCODICE", QStringLiteral("Nuovo"), ui::Focus::None);
    BNCODICE->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    campi1.beside({BCODICE, BNCODICE});
    DESTABCOD = CASELLA_DI_LETTURA(campi1, "DESTABCOD", LARGHEZZA_CASELLA, 150);
    QUANTI = campi1.text("QUANTI", QStringLiteral("Numero di confezioni da caricare"), 100, 0);
    QUANTI->setCharFilter(ui::numberKeys({false, ui::Sign::WhenEmpty}));
    QUANTI->setAlignment(Qt::AlignRight);
    DESCOD = campi1.memo("DESCOD", QStringLiteral("Nota / Riferimenti"), LARGHEZZA_CASELLA, 60, LUNGHEZZA_NOTA);
    pagina1->addLayout(campi1.layout());
    pagina1->addStretch(1);
    // A forward button acts only once the focus reached it: the exit check of
    // the field it was clicked from may have kept the focus.
    pagina1->addLayout(ui::buttonRow(
        TabSheet1, {{&BDAPAG1A2, "BDAPAG1A2", QStringLiteral("Pagina 2"), [this] { BDAPAG1A2Click(); },
                     ui::Focus::Takes, [] { return true; }},
                    ui::stretch(), BOTTONE_INFO(&BINFO, PAGINA_MANUALE)}));
    PageControl1->addTab(TabSheet1, QStringLiteral("Confezioni da caricare"));

    // Page 2: the products put into the packs.
    TabSheet2 = ui::named(new QWidget, "TabSheet2");
    auto* pagina2 = new QVBoxLayout(TabSheet2);
    STGRID1 = ui::named(new ui::StringGrid(TabSheet2), "STGRID1");
    pagina2->addWidget(STGRID1, 1);
    pagina2->addLayout(ui::buttonRow(
        TabSheet2, {{&BDAPAG2A1, "BDAPAG2A1", QStringLiteral("Pagina 1"), [this] { BDAPAG2A1Click(); },
                     ui::Focus::None},
                    {&BitBtn1, "BitBtn1", QStringLiteral("Pagina 3"),
                     [this] { PageControl1->selectPage(PAGINA_ALTRI_MATERIALI); }, ui::Focus::Takes,
                     [] { return true; }},
                    ui::stretch(), BOTTONE_INFO(&SpeedButton1, PAGINA_MANUALE, "SpeedButton1")}));
    PageControl1->addTab(TabSheet2, QStringLiteral("Prodotti delle confezioni"));

    // Page 3: the other materials used.
    TabSheet3 = ui::named(new QWidget, "TabSheet3");
    auto* pagina3 = new QVBoxLayout(TabSheet3);
    STGRID2 = ui::named(new ui::StringGrid(TabSheet3), "STGRID2");
    pagina3->addWidget(STGRID2, 1);
    pagina3->addLayout(ui::buttonRow(
        TabSheet3, {{&BitBtn3, "BitBtn3", QStringLiteral("Pagina 2"), [this] { indietro(PAGINA_PRODOTTI, true); },
                     ui::Focus::None},
                    {&BitBtn2, "BitBtn2", QStringLiteral("Pagina 4"),
                     [this] { PageControl1->selectPage(PAGINA_CONFERMA); }, ui::Focus::Takes, [] { return true; }},
                    ui::stretch(), BOTTONE_INFO(&SpeedButton2, PAGINA_MANUALE, "SpeedButton2")}));
    PageControl1->addTab(TabSheet3, QStringLiteral("Altri materiali utilizzati"));

    // Page 4: what is used, the lot of the packs and the confirmation.
    TabSheet4 = ui::named(new QWidget, "TabSheet4");
    auto* pagina4 = new QVBoxLayout(TabSheet4);
    ui::FieldColumn campi4(new QFormLayout);
    RIEP1 = CASELLA_DI_LETTURA(campi4, "RIEP1", LARGHEZZA_CASELLA, 90);
    RIEPQUANTI = campi4.text("RIEPQUANTI", QStringLiteral("Confezioni da caricare"), 100, 0);
    RIEPQUANTI->setReadOnly(true);
    RIEPQUANTI->setFocusPolicy(Qt::NoFocus);
    RIEP23 = CASELLA_DI_LETTURA(campi4, "RIEP23", LARGHEZZA_CASELLA, 150);
    CLOTTO = campi4.text("CLOTTO", QStringLiteral("Lotto"), 180, 20, ui::TextCase::Upper);
    DATSCA = campi4.date("DATSCA", QStringLiteral("Data scadenza lotto"));
    DOUBL2 = campi4.number("DOUBL2", QStringLiteral("Peso unitario confezione"), 100, {true, ui::Sign::None});
    pagina4->addLayout(campi4.layout());
    pagina4->addStretch(1);
    // The confirmation's checks and questions run as the focus enters BCONF
    // (BCONFEnter); its click saves only once the focus is there.
    pagina4->addLayout(ui::buttonRow(
        TabSheet4, {{&BitBtn4, "BitBtn4", QStringLiteral("Pagina 3"),
                     [this] { indietro(PAGINA_ALTRI_MATERIALI, false); }, ui::Focus::None},
                    ui::stretch(),
                    {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                     [] { return true; }},
                    {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
                    ui::stretch(), BOTTONE_INFO(&SpeedButton3, PAGINA_MANUALE, "SpeedButton3")}));
    PageControl1->addTab(TabSheet4, QStringLiteral("Conferma"));

    // The grids show their lists as they are: no filter ever applies.
    m_prodotti.emplace(STGRID1, IMPOSTAZIONI_GRIGLIA_MATERIALI(fileProdotti(), fileProdotti(), LARGHEZZE_GRIGLIE),
                       STGRID2);
    m_materiali.emplace(STGRID2,
                        IMPOSTAZIONI_GRIGLIA_MATERIALI(fileClasse(TIPO_ARTICOLO::CN), fileClasse(TIPO_ARTICOLO::CN),
                                                       LARGHEZZE_GRIGLIE),
                        CLOTTO);
    // Enter on the last product row goes to the materials, and on the last material row to the
    // confirmation; ultimaRigaPassata decides which row counts as last.
    connect(STGRID1, &ui::StringGrid::returnPressed, this,
            [this](int, int riga) { ultimaRigaPassata(STGRID1, riga, PAGINA_ALTRI_MATERIALI); });
    connect(STGRID2, &ui::StringGrid::returnPressed, this,
            [this](int, int riga) { ultimaRigaPassata(STGRID2, riga, PAGINA_CONFERMA); });

    ui::setFocusOrder({DOUBL1, CODICE, QUANTI, DESCOD, BDAPAG1A2, STGRID1, BitBtn1, STGRID2, BitBtn2, CLOTTO, DATSCA,
                       DOUBL2, BCONF, BABBANDONA});
    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    ui::onExit(QUANTI, [this] { QUANTIExit(); });
    ui::onExit(CLOTTO, [this] { CLOTTOExit(); });
    ui::onExit(DATSCA, [this] { DATSCAExit(); });
    ui::onEnter(BCONF, [this] { BCONFEnter(); });
    // A page shown again gives the focus back to the control that had it last:
    // never to BCONF, whose checks and questions only the user's move may start.
    ui::onExit(BCONF, [this] { BCONF->clearFocus(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    connect(BNCODICE, &QPushButton::clicked, this, [this] { BNCODICEClick(); });
    // The hook can refuse a change made by a tab or by selectPage. The setCurrentIndex calls of
    // indietro, mostraCampo and ultimaRigaPassata are the way round it. The currentChanged signal
    // comes in both cases, so paginaEntrata runs however the page was reached, but not when the
    // page asked for is already the current one.
    PageControl1->setChangingHook([this](int attuale, int voluta) { return PageControl1Changing(attuale, voluta); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) { paginaEntrata(pagina); });
}

// Marks the form untouched before clearing the fields, since the exit checks skip their work in
// that state. The head to modify is copied from ARTICOLO_IN_MODIFICA here, and from then on
// m_vecchio having a value is what tells a modification from a new packaging.
void TFPROD_CONFEZIONAMENTO::FormShow()
{
    setUntouched(true);
    m_vecchio.reset();
    if (ARTICOLO_IN_MODIFICA.ID > 0)
        m_vecchio = ARTICOLO_IN_MODIFICA;
    m_confezione.reset();
    // Without this, reopening with the code of the last opening would make cercaConfezione return
    // early, leaving the description box empty and the products unsorted.
    m_codiceCercato.clear();
    m_lottoProposto.clear();
    m_scadenzaProposta = SCADENZA_SENZA_BIRRA;
    m_elencoDaRifare = false;
    m_testa = dati::nuovo<REC_ARTICOLO>();

    DOUBL1->setDayCount(files::dayCountFromDate(QDate::currentDate()));
    for (QLineEdit* campo : {static_cast<QLineEdit*>(CODICE), static_cast<QLineEdit*>(QUANTI),
                             static_cast<QLineEdit*>(CLOTTO), static_cast<QLineEdit*>(DOUBL2),
                             static_cast<QLineEdit*>(RIEPQUANTI), static_cast<QLineEdit*>(DATSCA)})
        campo->clear();
    // the note of a modification is typed again
    DESCOD->clear();
    DESTABCOD->clear();
    RIEP1->clear();
    RIEP23->clear();
    PageControl1->setCurrentIndex(PAGINA_CONFEZIONI);
    // the last opening may have closed with the focus on BCONF
    BCONF->clearFocus();

    // The three files emptied first are the ones BCONFClick reads for the save. The grids are
    // refreshed twice: once on the emptied lists, so that a failure further on does not leave old
    // rows on screen, and once on the lists just prepared.
    OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor clessidra;
        // an opening that fails half way leaves nothing of the last one to save
        for (const QString& elenco : {fileProdotti(), fileClasse(TIPO_ARTICOLO::CN), fileRighePrecedenti()})
            files::writeRecords(elenco, std::vector<REC_ARTICOLO>{});
        m_prodotti->filtra(QString());
        m_materiali->filtra(QString());
        creaElencoConfezioni();
        preparaElenchi();
        m_prodotti->filtra(QString());
        m_materiali->filtra(QString());
    });
    // Set again after the fields of a modification were filled. While it holds,
    // PageControl1Changing refuses to leave the page and BCONF sends the user back to the date.
    setUntouched(true);
    DOUBL1->setFocus();
}

void TFPROD_CONFEZIONAMENTO::creaElencoConfezioni()
{
    // Limits the chooser opened by BCODICEClick to articles of class CB. The flag is cleared after
    // the list is made, so if making it throws there, the next click tries again.
    CREA_CODIFICHE_DI_LAVORO([](const REC_ARTICOLO& a) { return a.TIPO_ARTICOLO == TIPO_ARTICOLO::CB; });
    m_elencoDaRifare = false;
}

// <class>.APP: the lots in stock of classes 0 to 5, and in a modification the
// old lines' quantities offered again, each on its lot's row (the old line
// itself when its lot has none); "PRECMOV.ART": those old lines; "TUTTI.APP"
// and "PRODOTTI.APP": the products, "1.APP": the materials.
void TFPROD_CONFEZIONAMENTO::preparaElenchi()
{
    std::array<std::vector<REC_ARTICOLO>, CLASSI_OFFERTE> perClasse;
    // The class range is also the bounds check of perClasse: both the stock lots and the old lines
    // pass this test before their class is used as an index.
    const auto offerto = [](const REC_ARTICOLO& l) {
        return l.QUANTITA > 0 && l.TIPO_ARTICOLO >= 0 && l.TIPO_ARTICOLO < CLASSI_OFFERTE;
    };
    for (const REC_ARTICOLO& l : LOTTI_OFFERTI(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), offerto))
        perClasse[static_cast<std::size_t>(l.TIPO_ARTICOLO)].push_back(l);

    std::vector<REC_ARTICOLO> precedenti;
    // The fields are filled before cercaConfezione because it takes the code from CODICE, not from
    // the stored head.
    if (m_vecchio) {
        const REC_ARTICOLO v = dati::trimmed(*m_vecchio);
        DOUBL1->setDayCount(v.DATA);
        CODICE->setText(v.CODICE.text());
        CLOTTO->setText(v.LOTTO.text());
        DOUBL2->setText(numeri::FORMATTA_NUMERO(0, 0, v.VALORE1));
        QUANTI->setText(numeri::FORMATTA_NUMERO(0, 0, v.QUANTITA));
        DATSCA->setDayCount(v.SCADENZA);
        // a modification keeps its products in the plain list
        cercaConfezione(false);
        precedenti = RIGHE_PRECEDENTI(*m_vecchio, TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI);
        // a line of another class than those offered is given back and not offered again
        for (const REC_ARTICOLO& riga : precedenti) {
            if (offerto(riga))
                RIOFFRI_RIGA(perClasse[static_cast<std::size_t>(riga.TIPO_ARTICOLO)], riga);
        }
    }
    // Classes without lots are written too: their empty file replaces the rows of the last
    // opening. The same holds for the old lines of a new packaging.
    for (std::int32_t classe = 0; classe < CLASSI_OFFERTE; ++classe)
        files::writeRecords(fileClasse(classe), perClasse[static_cast<std::size_t>(classe)]);
    files::writeRecords(fileRighePrecedenti(), precedenti);

    std::vector<REC_ARTICOLO> tutti;
    // Here VALORE1 is the quantity available and QUANTITA the quantity used. The limit drops the
    // crumbs left by rounding: a lot with 0.0000005 left is not listed, one with 0.5 is.
    for (std::int32_t classe : CLASSI_PRODOTTI) {
        for (const REC_ARTICOLO& r : perClasse[static_cast<std::size_t>(classe)]) {
            if (r.VALORE1 > GIACENZA_PRODOTTO_OFFERTA)
                tutti.push_back(r);
        }
    }
    files::writeRecords(fileTutti(), tutti);
    files::writeRecords(fileProdotti(), tutti);
}

// Looks the typed code up among the coded articles and, if found, makes it the pack in
// m_confezione and gives its class to the head. When it is not found m_confezione keeps its former
// value, so callers must go by the result and not by whether a pack is set.
bool TFPROD_CONFEZIONAMENTO::cercaConfezione(bool riordina)
{
    m_testa.CODICE.setText(CODICE->text().trimmed());
    const auto trovato = dati::CERCA_ARTICOLO(1, m_testa, FILE_CODIFICHE()).trovato;
    if (!trovato)
        return false;
    const REC_ARTICOLO& articolo = trovato->record;
    m_confezione = articolo;
    m_testa.TIPO_ARTICOLO = articolo.TIPO_ARTICOLO;
    const QString codice = m_testa.CODICE.text().trimmed();
    // This early return protects the quantities typed on page 2. controllaTesta calls this search
    // at each exit from page 1, on entering page 4 and again at the confirmation; remaking the
    // product list each time would wipe them. A different code goes on and starts the list again.
    if (codice == m_codiceCercato)
        return true;
    m_codiceCercato = codice;
    // A pack without a composition file has no components: whatever is put into
    // it is off its composition.
    const std::vector<REC_ARTICOLO> composizione =
        files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(articolo.ID));
    QStringList righe{articolo.DESCRIZIONE.text().trimmed() + QStringLiteral(" - ")
                          + articolo.UNITA_MISURA.text().trimmed(),
                      QString(UGUALI_DEL_SEPARATORE, QLatin1Char('='))};
    // Components with quantity 0 are not shown, yet controllaProdotti still counts them as part of
    // the composition, with an expected total of 0.
    for (const REC_ARTICOLO& c : composizione) {
        if (c.QUANTITA > 0)
            righe << QStringLiteral("Q. ") + numeri::FORMATTA_NUMERO(0, 0, c.QUANTITA) + QLatin1Char(' ')
                         + c.CODICE.text().trimmed() + QLatin1Char(' ') + c.DESCRIZIONE.text().trimmed();
    }
    DESTABCOD->setPlainText(righe.join(QLatin1Char('\n')));
    // preparaElenchi asks for no reordering because it searches the pack before it has written
    // "TUTTI.APP", which at that moment would still hold the lots of the last opening.
    if (riordina)
        ordinaProdotti(composizione);
    return true;
}

// The products of the pack's components first, in the composition's order, then
// every other: the list made again from "TUTTI.APP", without a quantity typed.
void TFPROD_CONFEZIONAMENTO::ordinaProdotti(const std::vector<REC_ARTICOLO>& composizione)
{
    // With a composition of B then A, and lots A/1, B/1, C/1, B/2 in "TUTTI.APP", the first pass
    // lists B/1, B/2, A/1 and the second adds C/1.
    const std::vector<REC_ARTICOLO> tutti = files::readRecords<REC_ARTICOLO>(fileTutti());
    std::vector<REC_ARTICOLO> prodotti;
    if (composizione.empty()) {
        prodotti = tutti;
    } else {
        // code and lot of each row listed
        std::unordered_set<std::string> elencati;
        // The zero byte keeps code and lot apart: code "AB" with lot "1" and code "A" with lot
        // "B1" would otherwise share a key. A key already present is skipped, which lets the
        // second pass run over the whole list and also covers a component that appears twice in
        // the composition.
        const auto elenca = [&](const REC_ARTICOLO& r) {
            std::string chiave(r.CODICE.trimmedBytes());
            chiave += '\0';
            chiave += r.LOTTO.trimmedBytes();
            if (elencati.insert(std::move(chiave)).second)
                prodotti.push_back(r);
        };
        for (const REC_ARTICOLO& c : composizione) {
            for (const REC_ARTICOLO& r : tutti) {
                if (stessoCodice(r, c))
                    elenca(r);
            }
        }
        for (const REC_ARTICOLO& r : tutti)
            elenca(r);
    }
    // The file must be written before the grid is refreshed, as the grid takes its rows from it.
    files::writeRecords(fileProdotti(), prodotti);
    m_prodotti->filtra(QString());
}

// A date of a year whose journal no chooser or deletion reaches counts as unreadable.
bool TFPROD_CONFEZIONAMENTO::verificaData()
{
    const std::optional<double> data = DATA_OPERAZIONE(*DOUBL1);
    if (data)
        m_testa.DATA = *data;
    return data.has_value();
}

bool TFPROD_CONFEZIONAMENTO::verificaNumero()
{
    // An unreadable number leaves 0 in the head rather than the value of an earlier check.
    const std::optional<double> confezioni = NUMERO_OBBLIGATORIO(QUANTI->text());
    m_testa.QUANTITA = confezioni.value_or(0);
    return confezioni.has_value();
}

bool TFPROD_CONFEZIONAMENTO::verificaLotto()
{
    const std::optional<QString> lotto = LOTTO_OBBLIGATORIO(CLOTTO->text());
    m_testa.LOTTO.setText(lotto.value_or(QString()));
    return lotto.has_value();
}

// The expiry of the packs is not bound to the years of the journals.
bool TFPROD_CONFEZIONAMENTO::verificaScadenza()
{
    // The limit itself is accepted: 31/12/2010 passes, 30/12/2010 does not. On failure the head
    // keeps the expiry it had.
    const std::optional<double> scadenza = DATSCA->dayCount();
    if (!scadenza || *scadenza < primaScadenzaAmmessa())
        return false;
    m_testa.SCADENZA = *scadenza;
    return true;
}

// All three run on a fresh head; the field of the last that failed takes the focus.
QWidget* TFPROD_CONFEZIONAMENTO::controllaTesta()
{
    // The fresh head also loses its lot, expiry and weight, so controllaLotto has to follow before
    // m_testa can be saved. The checks run from the bottom of the page to the top: since the last
    // failure wins, the focus goes to the uppermost wrong field, the date before the code and the
    // code before the number.
    m_testa = dati::nuovo<REC_ARTICOLO>();
    QWidget* errato = nullptr;
    if (!verificaNumero())
        errato = QUANTI;
    if (!cercaConfezione())
        errato = CODICE;
    if (!verificaData())
        errato = DOUBL1;
    // Starts the summary of page 4 again. The product and material checks append their rows to
    // RIEP23, so without this clearing a second pass would list them twice.
    RIEP1->setPlainText(DESTABCOD->toPlainText());
    RIEP23->clear();
    RIEPQUANTI->setText(QUANTI->text());
    return errato;
}

// The totals of the components are kept here: the composition file is only read.
bool TFPROD_CONFEZIONAMENTO::controllaProdotti()
{
    // Goes through the product rows with a quantity, adds them to the summary, works out the
    // proposed lot and expiry and compares the totals with the composition. A mismatch is merely
    // noted in m_fuoriComposizione, about which BCONFEnter asks; the one failure is a list with
    // nothing used.
    std::vector<REC_ARTICOLO> componenti;
    if (m_confezione)
        componenti = files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(m_confezione->ID));
    // VALORE2 serves as the running total of each component, so whatever the file holds there must
    // not enter the sum.
    for (REC_ARTICOLO& c : componenti)
        c.VALORE2 = 0;
    m_fuoriComposizione = false;
    bool usato = false;
    for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(fileProdotti())) {
        if (!(r.QUANTITA > 0))
            continue;
        usato = true;
        if (r.TIPO_ARTICOLO == TIPO_ARTICOLO::BF) {
            // The packs may not be proposed a longer life than their shortest-lived beer: with
            // beers expiring on days 46000 and 45500 the proposal goes from 60000 to 45500. The
            // lot is that of the first own beer in list order. Both values carry over between
            // calls until FormShow or CODICEExit starts them again.
            m_scadenzaProposta = std::min(m_scadenzaProposta, r.SCADENZA);
            if (m_lottoProposto.isEmpty())
                m_lottoProposto = r.LOTTO.text().trimmed();
        }
        rigaRiepilogo(r);
        // Lots of the same article add up on one component. A product matching none is off the
        // composition whatever its quantity.
        const auto componente = std::find_if(componenti.begin(), componenti.end(),
                                             [&](const REC_ARTICOLO& c) { return stessoCodice(c, r); });
        if (componente == componenti.end())
            m_fuoriComposizione = true;
        else
            componente->VALORE2 += r.QUANTITA;
    }
    // With 6 bottles per pack and 10 packs the expected total is 60: 36 from one lot and 24 from
    // another agree, 59 in all does not. A component not used at all has total 0 and so counts as
    // a mismatch too, unless 0 is expected.
    const double confezioni = numeri::TESTO_A_REALE(QUANTI->text(), 0);
    m_fuoriComposizione = m_fuoriComposizione || std::any_of(componenti.begin(), componenti.end(), [&](const auto& c) {
                              return std::fabs(c.QUANTITA * confezioni - c.VALORE2) > TOLLERANZA_COMPOSIZIONE;
                          });
    if (!usato) {
        ui::information(QStringLiteral("nessun prodotto selezionato"));
        return false;
    }
    // A lot or expiry already in its field is not replaced by the proposal. Without an own beer
    // the proposed lot is empty and the field stays as it is.
    if (CLOTTO->text().trimmed().isEmpty())
        CLOTTO->setText(m_lottoProposto);
    if (testoMascherato(*DATSCA) < SCADENZA_DA_PROPORRE)
        DATSCA->setDayCount(m_scadenzaProposta);
    return true;
}

// Lists the materials used and notes in m_conMateriali whether there are some. It never blocks:
// packing without materials is allowed after the question BCONFEnter asks.
void TFPROD_CONFEZIONAMENTO::controllaMateriali()
{
    RIEP23->appendPlainText(QStringLiteral("---------- altri materiali -----------------------------"));
    m_conMateriali = false;
    for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(fileClasse(TIPO_ARTICOLO::CN))) {
        if (!(r.QUANTITA > 0))
            continue;
        m_conMateriali = true;
        rigaRiepilogo(r);
    }
}

void TFPROD_CONFEZIONAMENTO::rigaRiepilogo(const REC_ARTICOLO& riga)
{
    RIEP23->appendPlainText(QStringLiteral(" Q. ") + numeri::FORMATTA_NUMERO(0, 0, riga.QUANTITA)
                            + QStringLiteral(" --- ") + riga.CODICE.text().trimmed() + QLatin1Char(' ')
                            + riga.LOTTO.text().trimmed() + QLatin1Char(' ') + riga.DESCRIZIONE.text().trimmed());
}

// The lot, then the expiry: the field of the first that failed; the weight is not checked.
QWidget* TFPROD_CONFEZIONAMENTO::controllaLotto()
{
    QWidget* errato = nullptr;
    if (!verificaLotto())
        errato = CLOTTO;
    // The expiry check stands first in the condition so that it runs, and fills the head, even
    // when the lot has already failed.
    if (!verificaScadenza() && !errato)
        errato = DATSCA;
    // The unit weight travels in VALORE1 of the head, the same field preparaElenchi reads it back
    // from in a modification.
    m_testa.VALORE1 = numeri::TESTO_A_REALE(DOUBL2->text(), DECIMALI_PESO);
    return errato;
}

void TFPROD_CONFEZIONAMENTO::riepiloga()
{
    // Goes first because it empties the summary the other two append to. Its result is not used
    // here: page 4 opens even with a wrong field on page 1, and BCONFEnter stops on it later.
    controllaTesta();
    if (controllaProdotti())
        controllaMateriali();
}

// The order matters: changing the page runs paginaEntrata, which moves the focus to that page's
// usual control, so the field wanted must take it afterwards.
void TFPROD_CONFEZIONAMENTO::mostraCampo(int pagina, QWidget* campo)
{
    PageControl1->setCurrentIndex(pagina);
    campo->setFocus();
}

// The warning questions: No (the default) goes back to the page to correct.
bool TFPROD_CONFEZIONAMENTO::chiediConferma(const QString& domanda, int pagina, QWidget* campo)
{
    if (CONFERMA_CON_OK(domanda))
        return true;
    mostraCampo(pagina, campo);
    return false;
}

// A tab or a forward button: the page left must pass its check.
bool TFPROD_CONFEZIONAMENTO::PageControl1Changing(int attuale, int)
{
    // Only the page being left is checked, not those jumped over: a tab click from page 1 to page
    // 4 runs controllaTesta alone, and the rest is checked at the confirmation. Page 4 itself is
    // left without a check.
    if (untouched())
        return false;
    QWidget* errato = nullptr;
    const bool letto = OPERAZIONE_PROTETTA([&] {
        switch (attuale) {
        case PAGINA_CONFEZIONI:
            errato = controllaTesta();
            break;
        case PAGINA_PRODOTTI:
            if (!controllaProdotti())
                errato = STGRID1;
            break;
        case PAGINA_ALTRI_MATERIALI:
            controllaMateriali();
            break;
        default:
            break;
        }
    });
    if (errato)
        errato->setFocus();
    // A check that could not read its files also keeps the page, even though no field is to blame.
    return letto && !errato;
}

// A back button: the page left runs its check, messages included, and the page changes anyway.
void TFPROD_CONFEZIONAMENTO::indietro(int pagina, bool controlla)
{
    // Pages other than the products are treated as the materials page, which is why the back
    // button of page 4 passes false: its check would append the materials to the summary again.
    if (controlla && !untouched()) {
        OPERAZIONE_PROTETTA([&] {
            if (PageControl1->currentIndex() == PAGINA_PRODOTTI)
                controllaProdotti();
            else
                controllaMateriali();
        });
    }
    PageControl1->setCurrentIndex(pagina);
}

void TFPROD_CONFEZIONAMENTO::BDAPAG1A2Click()
{
    PageControl1->selectPage(PAGINA_PRODOTTI);
}

void TFPROD_CONFEZIONAMENTO::BDAPAG2A1Click()
{
    indietro(PAGINA_CONFEZIONI, true);
}

// Page 4 rebuilds its summary and receives the proposed lot and expiry before the focus reaches
// CLOTTO. Page 1 sets no focus of its own; its callers choose the field.
void TFPROD_CONFEZIONAMENTO::paginaEntrata(int pagina)
{
    switch (pagina) {
    case PAGINA_PRODOTTI:
        STGRID1->setFocus();
        break;
    case PAGINA_ALTRI_MATERIALI:
        STGRID2->setFocus();
        break;
    case PAGINA_CONFERMA:
        TabSheet4Enter();
        CLOTTO->setFocus();
        break;
    default:
        break;
    }
}

// Enter in a grid's last row moves on without the page's checks.
void TFPROD_CONFEZIONAMENTO::ultimaRigaPassata(ui::StringGrid* griglia, int riga, int pagina)
{
    // With one heading row and five rows in total, Enter on rows 1 to 3 stays in the grid and on
    // row 4 moves on. A grid holding just its heading moves on at once.
    if (riga < griglia->fixedRows() || riga + 1 >= griglia->rowCount())
        PageControl1->setCurrentIndex(pagina);
}

void TFPROD_CONFEZIONAMENTO::TabSheet4Enter()
{
    OPERAZIONE_PROTETTA([this] { riepiloga(); });
}

// A field left on a page that was just hidden lets the focus go.
void TFPROD_CONFEZIONAMENTO::trattieni(QWidget* campo)
{
    if (campo->isVisible())
        campo->setFocus();
}

// The four exit checks of this kind do nothing on an untouched form, so an opening can be
// abandoned without filling a field, and otherwise pull the focus back to the wrong value.
void TFPROD_CONFEZIONAMENTO::DOUBL1Exit()
{
    if (!untouched() && !verificaData())
        trattieni(DOUBL1);
}

void TFPROD_CONFEZIONAMENTO::QUANTIExit()
{
    if (!untouched() && !verificaNumero())
        trattieni(QUANTI);
}

void TFPROD_CONFEZIONAMENTO::CLOTTOExit()
{
    if (!untouched() && !verificaLotto())
        trattieni(CLOTTO);
}

void TFPROD_CONFEZIONAMENTO::DATSCAExit()
{
    if (!untouched() && !verificaScadenza())
        trattieni(DATSCA);
}

// The proposed lot and expiry start again from a valid code left.
void TFPROD_CONFEZIONAMENTO::CODICEExit()
{
    // Starts true so that an untouched form does not open the chooser for an empty code. If the
    // search itself fails, the proposals are left as they are.
    bool trovato = true;
    if (!untouched() && !OPERAZIONE_PROTETTA([&] { trovato = cercaConfezione(); }))
        return;
    if (!trovato) {
        // The chooser gives the focus back to CODICE, so leaving the field again verifies the
        // chosen code and starts the proposals anew.
        BCODICEClick();
        return;
    }
    m_lottoProposto.clear();
    m_scadenzaProposta = SCADENZA_SENZA_BIRRA;
}

// Shows just the description of the article chosen. Its composition and the reordered product list
// come when the field is left and cercaConfezione finds a new code.
void TFPROD_CONFEZIONAMENTO::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (m_elencoDaRifare)
            creaElencoConfezioni();
        if (const auto articolo = SCEGLI_ARTICOLO_DI_LAVORO()) {
            CODICE->setText(articolo->CODICE.text().trimmed());
            DESTABCOD->setPlainText(articolo->DESCRIZIONE.text().trimmed() + QStringLiteral(" - ")
                                    + articolo->UNITA_MISURA.text().trimmed());
        }
    });
    CODICE->setFocus();
}

void TFPROD_CONFEZIONAMENTO::BNCODICEClick()
{
    if (const auto codice = NUOVO_ARTICOLO(QStringLiteral("FTAB_COMPOSIZIONI"), TIPO_ARTICOLO::CB))
        CODICE->setText(*codice);
    // Set whether or not a code comes back, and acted on at the next BCODICEClick, so the list is
    // not remade unless the chooser is opened.
    m_elencoDaRifare = true;
    CODICE->setFocus();
}

// Runs the checks from page 1 onwards and stops at the first page to correct. Each way out for an
// error or a No moves the focus off BCONF, because its click saves without asking these questions
// again.
void TFPROD_CONFEZIONAMENTO::BCONFEnter()
{
    if (untouched()) {
        mostraCampo(PAGINA_CONFEZIONI, DOUBL1);
        return;
    }
    QWidget* errato = nullptr;
    bool conProdotti = false;
    if (!OPERAZIONE_PROTETTA([&] {
            errato = controllaTesta();
            if (errato)
                return;
            // controllaTesta has just emptied the head's lot, so the copy takes it straight from
            // the field for the comparison. An equal movement gives a notice and does not stop the
            // registration.
            REC_ARTICOLO uguale = m_testa;
            uguale.LOTTO.setText(CLOTTO->text().trimmed());
            if (!modifica() && ESISTE_OPERAZIONE_UGUALE(uguale, TIPO_MOVIMENTO::CONFEZIONAMENTO))
                ui::information(QStringLiteral("Attenzione in memoria è presente un movimento uguale"));
            conProdotti = controllaProdotti();
            if (conProdotti)
                controllaMateriali();
        })) {
        // the focus leaves the button, whose click would save without these checks
        mostraCampo(PAGINA_CONFEZIONI, DOUBL1);
        return;
    }
    if (errato) {
        mostraCampo(PAGINA_CONFEZIONI, errato);
        return;
    }
    if (!conProdotti) {
        mostraCampo(PAGINA_PRODOTTI, STGRID1);
        return;
    }
    if (m_fuoriComposizione
        && !chiediConferma(QStringLiteral("Attenzione, non è stata rispettata la composizione già codificata! "
                                          "Premi \"OK\" per CONFERMARE la registrazione "),
                           PAGINA_PRODOTTI, STGRID1))
        return;
    if (!m_conMateriali
        && !chiediConferma(QStringLiteral("Attenzione, non sono stati indicati materiali usati per il "
                                          "confezionamento! Premi \"OK\" per CONFERMARE la registrazione "),
                           PAGINA_ALTRI_MATERIALI, STGRID2))
        return;
    // Comes last because controllaProdotti may just have filled the lot and the expiry this
    // checks.
    if (QWidget* campo = controllaLotto())
        mostraCampo(PAGINA_CONFERMA, campo);
}

// Rebuilds the head from the fields as they are now, since BCONFEnter ran when the button got the
// focus. The composition and materials questions are not repeated.
void TFPROD_CONFEZIONAMENTO::BCONFClick()
{
    if (untouched()) {
        mostraCampo(PAGINA_CONFEZIONI, DOUBL1);
        return;
    }
    QWidget* errato = nullptr;
    int pagina = PAGINA_CONFEZIONI;
    std::vector<REC_ARTICOLO> usati;
    std::vector<REC_ARTICOLO> precedenti;
    if (!OPERAZIONE_PROTETTA([&] {
            errato = controllaTesta();
            // The lot is checked only on a head that passed, so an error on page 1 is shown before
            // one on page 4.
            if (!errato) {
                errato = controllaLotto();
                pagina = PAGINA_CONFERMA;
            }
            // Products come first, then materials, as one list; rows without a quantity are still
            // in it and are dropped by SALVA_CONFEZIONAMENTO.
            usati = files::readRecords<REC_ARTICOLO>(fileProdotti());
            const auto materiali = files::readRecords<REC_ARTICOLO>(fileClasse(TIPO_ARTICOLO::CN));
            usati.insert(usati.end(), materiali.begin(), materiali.end());
            precedenti = files::readRecords<REC_ARTICOLO>(fileRighePrecedenti());
        }))
        return;
    if (errato) {
        mostraCampo(pagina, errato);
        return;
    }

    // m_confezione can be dereferenced here because controllaTesta passed, which requires that
    // cercaConfezione found the pack and set it.
    SALVA_E_CHIUDI(*this, [&] {
        return dati::SALVA_CONFEZIONAMENTO(m_testa, DESCOD->text(), m_confezione->DESCRIZIONE.text(), usati,
                                           m_vecchio, precedenti);
    });
}

namespace dati {

// Turns the form's values into a load head and one unload line per lot used, then hands them to
// SALVA_OPERAZIONE together with the old version, if there is one. The head is a new record taking
// just the fields named below, so nothing else set in `valori` reaches the journal.
std::optional<Operazione> SALVA_CONFEZIONAMENTO(const REC_ARTICOLO& valori, const QString& nota,
                                                const QString& descrizioneConfezione,
                                                const std::vector<REC_ARTICOLO>& usati,
                                                const std::optional<REC_ARTICOLO>& vecchio,
                                                const std::vector<REC_ARTICOLO>& precedenti)
{
    REC_ARTICOLO testa = nuovo<REC_ARTICOLO>();
    testa.TIPO_ARTICOLO = valori.TIPO_ARTICOLO;
    testa.QUANTITA = valori.QUANTITA;
    testa.SCADENZA = valori.SCADENZA;
    testa.DATA = valori.DATA;
    testa.VALORE1 = valori.VALORE1;
    testa.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONFEZIONAMENTO;
    testa.CODICE.setText(valori.CODICE.text().trimmed());
    // The prefix takes 16 of the 250 characters, so a note keeps at most its first 234.
    const QString descrizione = (QStringLiteral("Confezionamento ") + nota.trimmed()).left(LUNGHEZZA_NOTA);
    testa.DESCRIZIONE.setText(descrizione);
    // In a movement the EAN13 field holds the direction, not a barcode: load for the head, unload
    // for its lines.
    testa.EAN13.setText(DIREZIONE(TIPO_CARICO::CARICO));
    testa.LOTTO.setText(valori.LOTTO.text().trimmed());
    RIEMPI(testa);

    const QString descrizioneRiga = (descrizione + QStringLiteral(" di ") + descrizioneConfezione.trimmed()
                                     + QStringLiteral(" lotto ") + testa.LOTTO.text().trimmed())
                                        .left(LUNGHEZZA_NOTA);
    // Two lists in the same order, one entry per lot used: `lotti` keeps the row as it was
    // offered, `righe` holds the journal line made from it.
    std::vector<REC_ARTICOLO> lotti;
    std::vector<REC_ARTICOLO> righe;
    for (const REC_ARTICOLO& lotto : usati) {
        if (!(lotto.QUANTITA > 0))
            continue;
        lotti.push_back(lotto);
        REC_ARTICOLO riga = lotto;
        // The line starts as a copy of the lot's row, whose ids must not pass for those of the new
        // movement.
        riga.ID = 0;
        riga.ID_RIFERIMENTO = 0;
        riga.DATA = testa.DATA;
        riga.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI;
        riga.DESCRIZIONE.setText(descrizioneRiga);
        riga.EAN13.setText(DIREZIONE(TIPO_CARICO::SCARICO));
        RIEMPI(riga);
        righe.push_back(riga);
    }
    return SALVA_OPERAZIONE(vecchio ? QStringLiteral("MODIFICA DI UN CONFEZIONAMENTO")
                                    : QStringLiteral("CONFEZIONAMENTO DI PRODOTTI"),
                            testa, righe, lotti, vecchio, precedenti);
}

} // namespace dati

// To modify a packaging, ARTICOLO_IN_MODIFICA must hold its head before this call, since FormShow
// reads it; an ID of 0 there opens the form for a new one.
void MOSTRA_PROD_CONFEZIONAMENTO()
{
    ui::Form::instance<TFPROD_CONFEZIONAMENTO>().showModal();
}
