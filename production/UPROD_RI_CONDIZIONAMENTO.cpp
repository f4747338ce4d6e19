/*
 * Takes pieces out of an own-beer lot and loads the products made from them, with the materials
 * used, as one head movement and its lines. FormShow copies the stock and, in a modification, the
 * old operation into work files; pages 2 and 3 edit those copies, and the journal and stock are
 * written by SALVA_RI_CONDIZIONAMENTO. controllaTesta rebuilds the head in m_testa from page 1
 * whenever it is needed. Details are edited by their number in a filtered list and found again in
 * the full file by ID. While the form is untouched, the field checks stay silent.
 */
#include "production/UPROD_RI_CONDIZIONAMENTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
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
#include "production/UKIT_SCHEDE.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace prod_ri_condizionamento {

// These numbers follow the order of the addTab calls in the constructor; the page hook and
// paginaEntrata compare against them.
constexpr int PAGINA_PRODOTTO = 0;
constexpr int PAGINA_DETTAGLI = 1;
constexpr int PAGINA_MATERIALI = 2;

// Both "Info" buttons open this page of the manual.
const QString PAGINA_MANUALE = QStringLiteral(" ");

// A lot, of the product or of a material, is offered from this stock on.
constexpr double GIACENZA_OFFERTA = 0.000001;
// Pieces are whole: from this on there are some, and they may pass the lot's
// stock by this much.
constexpr double PEZZI_MINIMI = 0.0001;
constexpr double TOLLERANZA_PEZZI = 0.0001;

constexpr int LARGHEZZA_FORM = 900;
constexpr int LARGHEZZA_CASELLE = 560;

// The work files of the temporary folder.
const QString LOTTI = QStringLiteral("GIACENZE.DAT"); // the own-beer lots to take from
// The material lots behind the grid of page 3; confirming reads the quantities used from here.
const QString MATERIALI = QStringLiteral("ARTICOLI.APP");
const QString MATERIALI_PRECEDENTI = QStringLiteral("PRECMOV.ART");
const QString CARICHI_PRECEDENTI = QStringLiteral("DAMODIFICARE.DAT");
// The details of the operation, keyed by ID. The listed ones are derived from this file, so a
// change must be written here first.
const QString DETTAGLI = QStringLiteral("DETT_GIACENZE.DAT");
const QString ELENCATI = QStringLiteral("APPO_GIACENZE.DAT"); // the details with pieces, as listed

// The pieces the lot taken holds, beside QUANTI.
QString testoMassimo(double massimo)
{
    return QStringLiteral("(max ") + numeri::FORMATTA_NUMERO(0, 0, massimo) + QLatin1Char(')');
}

// Rows without pieces may stay in the details file, but they are left out of the list, the
// description and the save.
bool conPezzi(const REC_ARTICOLO& dettaglio)
{
    return dettaglio.QUANTITA > 0;
}

// Compared without padding, so a code or lot matches whether or not its field was filled with
// blanks.
bool stessoLotto(const REC_ARTICOLO& a, const REC_ARTICOLO& b)
{
    return a.CODICE.trimmedBytes() == b.CODICE.trimmedBytes() && a.LOTTO.trimmedBytes() == b.LOTTO.trimmedBytes();
}

// The direction is the first character of EAN13; kind and direction must both agree for a movement
// to count as a line of this operation.
bool eDelTipo(const REC_ARTICOLO& m, std::int32_t tipo, char direzione)
{
    return m.TIPO_MOVIMENTO == tipo && m.EAN13.text().startsWith(QLatin1Char(direzione));
}

bool caricoRicondizionato(const REC_ARTICOLO& m)
{
    return eDelTipo(m, TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO, TIPO_CARICO::CARICO);
}

bool materialeRicondizionamento(const REC_ARTICOLO& m)
{
    return eDelTipo(m, TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI, TIPO_CARICO::SCARICO);
}

// A detail or a material as a line of the head: its date, brew and description.
REC_ARTICOLO rigaDellaTesta(REC_ARTICOLO riga, const REC_ARTICOLO& testa, std::int32_t tipo, char direzione)
{
    // The ID belonged to the row in its work file and must not pass into the journal. Lot, expiry,
    // article and quantity stay the row's own.
    riga.ID = 0;
    riga.DATA = testa.DATA;
    riga.NUMERO = testa.NUMERO;
    riga.ANNO = testa.ANNO;
    riga.DESCRIZIONE = testa.DESCRIZIONE;
    riga.TIPO_MOVIMENTO = tipo;
    riga.EAN13.setText(DIREZIONE(direzione));
    dati::RIEMPI(riga);
    return riga;
}

} // namespace prod_ri_condizionamento

namespace ricond = prod_ri_condizionamento;

QString DESCRIZIONE_RI_CONDIZIONAMENTO(const QString& nota, const QString& codice,
                                       const std::vector<REC_ARTICOLO>& dettagli)
{
    // Note "Prova", code "IPA33" and one detail "IPA75" give "Prova | Ricondizionamento da: IPA33
    // a: IPA75 - ". The bar is what NOTA_RI_CONDIZIONAMENTO looks for to get the note back.
    QString descrizione = nota.trimmed() + QStringLiteral(" | Ricondizionamento da: ") + codice.trimmed()
                          + QStringLiteral(" a: ");
    for (const REC_ARTICOLO& d : dettagli) {
        if (ricond::conPezzi(d))
            descrizione += d.CODICE.text().trimmed() + QStringLiteral(" - ");
    }
    return descrizione.left(250);
}

QString NOTA_RI_CONDIZIONAMENTO(const QString& descrizione)
{
    // The first bar ends the note: "Prova | Ricondizionamento da: ..." gives "Prova". A
    // description without a bar gives no note at all.
    const qsizetype barra = descrizione.indexOf(QLatin1Char('|'));
    return barra < 0 ? QString() : descrizione.left(barra).trimmed();
}

TFPROD_RI_CONDIZIONAMENTO::TFPROD_RI_CONDIZIONAMENTO()
    : Form(QStringLiteral("FPROD_RI_CONDIZIONAMENTO"))
{
    setWindowTitle(QStringLiteral("Ricondizionamento e scarico dei materiali utilizzati"));
    resize(ricond::LARGHEZZA_FORM, 640);
    auto* colonna = new QVBoxLayout(this);
    PageControl1 = ui::named(new ui::PageControl(this), "PageControl1");
    colonna->addWidget(PageControl1, 1);

    // Page 1: the product taken.
    TabSheet1 = ui::named(new QWidget, "TabSheet1");
    auto* pagina1 = new QVBoxLayout(TabSheet1);
    ui::FieldColumn prodotto(new QFormLayout);
    DOUBL1 = prodotto.date("DOUBL1", QStringLiteral("Data del ricondizionamento"));
    DESCOD = prodotto.memo("DESCOD", QStringLiteral("Nota / Riferimenti"), ricond::LARGHEZZA_CASELLE, 60, 250);
    CODICE = prodotto.text("CODICE", QStringLiteral("Codice del prodotto da scaricare"), 180, 20, ui::TextCase::Upper);
    // Code and lot are read-only because the largest quantity, beer type and unit volume are taken
    // together with them when a lot is chosen.
    CODICE->setReadOnly(true);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    prodotto.beside({BCODICE});
    CLOTTO = prodotto.text("CLOTTO", QStringLiteral("Lotto"), 180, 20, ui::TextCase::Upper);
    CLOTTO->setReadOnly(true);
    DCODICE = CASELLA_DI_LETTURA(prodotto, "DCODICE", ricond::LARGHEZZA_CASELLE, 44);
    QUANTI = prodotto.number("QUANTI", QStringLiteral("Pezzi da scaricare N."), 100, {false, ui::Sign::WhenEmpty});
    Label7 = ui::named(new QLabel, "Label7");
    prodotto.beside({Label7});
    pagina1->addLayout(prodotto.layout());
    pagina1->addStretch(1);
    // The next page acts only once the focus reached its button: the exit check of
    // the field it was clicked from may have kept the focus.
    pagina1->addLayout(ui::buttonRow(
        TabSheet1, {{&BDAPAG1A2, "BDAPAG1A2", QStringLiteral("Pagina 2"),
                     [this] { PageControl1->selectPage(ricond::PAGINA_DETTAGLI); }, ui::Focus::Takes,
                     [] { return true; }},
                    ui::stretch(), BOTTONE_INFO(&BINFO, ricond::PAGINA_MANUALE)}));
    PageControl1->addTab(TabSheet1, QStringLiteral("Prodotto da scaricare"));

    // Page 2: the reconditioned products.
    TabSheet3 = ui::named(new QWidget, "TabSheet3");
    auto* pagina2 = new QVBoxLayout(TabSheet3);
    ui::FieldColumn dettagli(new QFormLayout);
    NDETT = dettagli.number("NDETT", QStringLiteral("Dettaglio n°"), 60, {false, ui::Sign::WhenEmpty});
    Label8 = ui::named(new QLabel(QStringLiteral(
                           "(per modificare o cancellare un dettaglio richiama il numero corrispondente)")),
                       "Label8");
    BELENCA = ui::makeButton(this, "BELENCA", QStringLiteral("&Elenca"), ui::Focus::None);
    dettagli.beside({Label8, BELENCA});
    DETT_CODICE = dettagli.text("DETT_CODICE", QStringLiteral("Codice del prodotto ricondizionato"), 180, 20,
                                ui::TextCase::Upper);
    BDETT_CODICE = ui::makeButton(this, "BDETT_CODICE", QStringLiteral("..."), ui::Focus::None);
    BDETT_CODICE->setToolTip(QStringLiteral("mostra la tabella"));
    BNCODICE = ui::makeButton(this, "BNCODICE", QStringLiteral("Nuovo"), ui::Focus::None);
    BNCODICE->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    dettagli.beside({BDETT_CODICE, BNCODICE});
    DETT_DESCOD = CASELLA_DI_LETTURA(dettagli, "DETT_DESCOD", ricond::LARGHEZZA_CASELLE, 44);
    DETT_CLOTTO = dettagli.text("DETT_CLOTTO", QStringLiteral("Lotto"), 180, 20, ui::TextCase::Upper);
    DETT_QUANTI = dettagli.number("DETT_QUANTI", QStringLiteral("Pezzi condizionati da caricareN."), 100,
                                  {false, ui::Sign::WhenEmpty});
    DETT_DATSCA = dettagli.date("DETT_DATSCA", QStringLiteral("Data scadenza lotto"));
    pagina2->addLayout(dettagli.layout());
    pagina2->addLayout(ui::buttonRow(
        TabSheet3, {{&BCONFdett, "BCONFdett", QStringLiteral("&Conferma dettaglio"), [this] { BCONFdettClick(); },
                     ui::Focus::Takes, [this] { return BCONFdettEnter(); }},
                    {&BCADE, "BCADE", QStringLiteral("Cance&lla dettaglio"), [this] { BCADEClick(); }},
                    ui::stretch()}));
    CTUTTI = ui::named(new QCheckBox(QStringLiteral("elenca i codici di tutte le ricette")), "CTUTTI");
    // reached by Tab, but a click leaves the focus, and its exit check, where it is
    CTUTTI->setFocusPolicy(Qt::TabFocus);
    pagina2->addWidget(CTUTTI);
    LSCARICATI = ui::named(new QLabel, "LSCARICATI");
    LCARICATI = ui::named(new QLabel, "LCARICATI");
    pagina2->addWidget(LSCARICATI);
    pagina2->addWidget(LCARICATI);
    pagina2->addStretch(1);
    pagina2->addLayout(ui::buttonRow(
        TabSheet3, {{&BitBtn3, "BitBtn3", QStringLiteral("Pagina 1"),
                     [this] { PageControl1->setCurrentIndex(ricond::PAGINA_PRODOTTO); }, ui::Focus::None},
                    ui::stretch(),
                    {&BitBtn1, "BitBtn1", QStringLiteral("Pagina 3"),
                     [this] { PageControl1->selectPage(ricond::PAGINA_MATERIALI); }}}));
    PageControl1->addTab(TabSheet3, QStringLiteral("Prodotti ricondizionati da caricare"));

    // Page 3: the materials used.
    TabSheet2 = ui::named(new QWidget, "TabSheet2");
    auto* pagina3 = new QVBoxLayout(TabSheet2);
    Label5 = ui::named(
        new QLabel(QStringLiteral("Materie prime aggiunte e materiali utilizzati nel ricondizionamento")), "Label5");
    pagina3->addWidget(Label5);
    STGRID = ui::named(new ui::StringGrid(TabSheet2), "STGRID");
    pagina3->addWidget(STGRID, 1);
    pagina3->addLayout(ui::buttonRow(
        TabSheet2,
        {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
          [] { return true; }},
         {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
         ui::stretch(),
         {&BDAPAG2A1, "BDAPAG2A1", QStringLiteral("Pagina 2"),
          [this] { PageControl1->setCurrentIndex(ricond::PAGINA_DETTAGLI); }, ui::Focus::None},
         BOTTONE_INFO(&SpeedButton1, ricond::PAGINA_MANUALE, "SpeedButton1")}));
    PageControl1->addTab(TabSheet2, QStringLiteral("Prodotti utilizzati"));

    // No filter: the view holds every row of the list, in its order.
    m_lotti.emplace(STGRID,
                    IMPOSTAZIONI_GRIGLIA_MATERIALI(FILE_TEMP(ricond::MATERIALI),
                                                   FILE_TEMP(QStringLiteral("VIDEO_ARTICOLI.APP")), {510, 180, 70, 80}),
                    BCONF);

    // The order matters beyond the Tab key: the exit checks below run as the focus moves along
    // this chain.
    ui::setFocusOrder({DOUBL1, DESCOD, CODICE, CLOTTO, QUANTI, BDAPAG1A2, NDETT, DETT_CODICE, DETT_CLOTTO,
                       DETT_QUANTI, DETT_DATSCA, BCONFdett, BCADE, CTUTTI, BitBtn1, STGRID, BCONF, BABBANDONA});
    // Each of these handlers returns at once while the form is untouched, so a form nobody typed
    // into can be left without messages.
    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
    ui::onExit(QUANTI, [this] { QUANTIExit(); });
    ui::onEnter(NDETT, [this] { NDETTEnter(); });
    ui::onExit(NDETT, [this] { NDETTExit(); });
    ui::onExit(DETT_CODICE, [this] { DETT_CODICEExit(); });
    ui::onExit(DETT_CLOTTO, [this] { DETT_CLOTTOExit(); });
    ui::onExit(DETT_QUANTI, [this] { DETT_QUANTIExit(); });
    ui::onExit(DETT_DATSCA, [this] { DETT_DATSCAExit(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    connect(BELENCA, &QPushButton::clicked, this, [this] { BELENCAClick(); });
    connect(BDETT_CODICE, &QPushButton::clicked, this, [this] { BDETT_CODICEClick(); });
    connect(BNCODICE, &QPushButton::clicked, this, [this] { BNCODICEClick(); });
    connect(CTUTTI, &QCheckBox::clicked, this, [this] { CTUTTIClick(); });
    // The hook runs before the change and can refuse it; paginaEntrata runs after it, on
    // currentChanged, and sets up the page reached.
    PageControl1->setChangingHook([this](int attuale, int voluta) { return PageControl1Changing(attuale, voluta); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) { paginaEntrata(pagina); });
}

void TFPROD_RI_CONDIZIONAMENTO::FormShow()
{
    // The form instance is reused, so whatever the last showing left is dropped before anything is
    // read. An ID above zero in ARTICOLO_IN_MODIFICA means that an existing head is being
    // modified.
    m_vecchio.reset();
    if (ARTICOLO_IN_MODIFICA.ID > 0)
        m_vecchio = ARTICOLO_IN_MODIFICA;
    // The product list is built only when first needed, because it depends on the beer type of the
    // lot.
    m_prodottiDaRifare = true;
    m_testaControllata = false;
    m_massimo = 0;
    m_litriScaricati = 0;
    dati::AZZERA(m_testa);
    dati::AZZERA(m_reso);

    PageControl1->setCurrentIndex(ricond::PAGINA_PRODOTTO);
    DOUBL1->setDayCount(files::dayCountFromDate(QDate::currentDate()));
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{CODICE, CLOTTO, QUANTI, NDETT, DETT_CODICE,
                                                              DETT_CLOTTO, DETT_QUANTI, DETT_DATSCA})
        campo->clear();
    DESCOD->clear();
    DCODICE->clear();
    DETT_DESCOD->clear();
    Label7->setText(QStringLiteral("()"));
    LSCARICATI->clear();
    LCARICATI->clear();
    CTUTTI->setChecked(false);
    BCADE->hide();

    OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor clessidra;
        // preparaLavoro comes first: mostraVecchio shows the m_reso and m_massimo it works out,
        // and the grid is filled from the materials file it writes.
        preparaLavoro();
        if (m_vecchio)
            mostraVecchio();
        m_lotti->filtra(QString());
    });
    // Set last, once the fields hold their opening values, so the checks stay silent until the
    // flag is cleared.
    setUntouched(true);
    DOUBL1->setFocus();
}

// The own-beer lots to take from into "GIACENZE.DAT", the materials into
// "ARTICOLI.APP"; in a modification the old head's pieces added to its lot, its
// material lines offered again on theirs ("PRECMOV.ART") and its products
// loaded ("DAMODIFICARE.DAT") made the details, with their article's description
// and unit volume of today.
void TFPROD_RI_CONDIZIONAMENTO::preparaLavoro()
{
    // Every own-beer lot is collected here, empty ones too; the filter on stock waits until the
    // old pieces have been given back.
    std::vector<REC_ARTICOLO> prodotti;
    // One read of the stock file: the own-beer lots are kept as stored on the way.
    std::vector<REC_ARTICOLO> materiali =
        LOTTI_OFFERTI(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), [&](const REC_ARTICOLO& l) {
            if (l.TIPO_ARTICOLO == TIPO_ARTICOLO::BF) {
                prodotti.push_back(l);
                return false;
            }
            return (l.TIPO_ARTICOLO == TIPO_ARTICOLO::MP || l.TIPO_ARTICOLO == TIPO_ARTICOLO::CN)
                   && l.QUANTITA > ricond::GIACENZA_OFFERTA;
        });
    std::vector<REC_ARTICOLO> usati;
    std::vector<REC_ARTICOLO> caricati;
    if (m_vecchio) {
        const REC_ARTICOLO& v = *m_vecchio;
        // When the old lines cannot be had the modification goes on as if there were none, with no
        // details and no materials offered again.
        const std::vector<REC_ARTICOLO> righe = RIGHE_DELLA_TESTA(v, [](const REC_ARTICOLO& m) {
                                                    return ricond::caricoRicondizionato(m)
                                                           || ricond::materialeRicondizionamento(m);
                                                }).value_or(std::vector<REC_ARTICOLO>{});
        const auto lotto = std::find_if(prodotti.begin(), prodotti.end(),
                                        [&](const REC_ARTICOLO& l) { return ricond::stessoLotto(l, v); });
        if (lotto != prodotti.end()) {
            // Copied before the addition. m_reso is the record the save gives back to stock, so
            // below it takes the old head's pieces as its quantity, not the lot's stock.
            m_reso = *lotto;
            // A lot holding 10 from which the old head took 6 can now give up to 16, as if the old
            // operation had never been made.
            lotto->QUANTITA += v.QUANTITA;
            m_massimo = lotto->QUANTITA;
        } else {
            // a lot gone since holds nothing but the pieces given back to it
            m_reso = v;
            // The article of today supplies the fields of the vanished lot when it still exists;
            // otherwise the old head itself stands in. The lot code is the head's in both cases.
            if (const auto articolo = dati::CERCA_CODIFICA(v).articolo) {
                m_reso = *articolo;
                m_reso.LOTTO = v.LOTTO;
            }
            // With no stock record left, the expiry has to be worked out from the old head and its
            // lines.
            m_reso.SCADENZA = dati::SCADENZA_DELLA_TESTA(v, righe);
            m_massimo = v.QUANTITA;
        }
        m_reso.QUANTITA = v.QUANTITA;
        dati::RIEMPI(m_reso);
        for (const REC_ARTICOLO& riga : righe) {
            if (ricond::caricoRicondizionato(riga)) {
                caricati.push_back(riga);
            } else {
                usati.push_back(riga);
                // The material goes back among the offered lots, so the grid can show it even when
                // the old operation had used it up.
                RIOFFRI_RIGA(materiali, riga);
            }
        }
    }
    // Done after the give-back: a lot emptied by the old operation, 0 left plus 6 returned, must
    // be offered again. Written as a negation, the test also drops a quantity that is not a
    // number.
    std::erase_if(prodotti, [](const REC_ARTICOLO& l) { return !(l.QUANTITA > ricond::GIACENZA_OFFERTA); });

    dati::IndiceCodifiche codifiche;
    // A copy, because description and unit volume are refreshed below while the old loads are
    // written as they were stored.
    std::vector<REC_ARTICOLO> dettagli = caricati;
    for (REC_ARTICOLO& d : dettagli) {
        const dati::Codifica codifica = codifiche.codifica(d.CODICE.trimmedBytes());
        // A detail whose article is gone keeps the description and values it was stored with.
        if (!codifica.articolo)
            continue;
        d.DESCRIZIONE = codifica.articolo->DESCRIZIONE;
        d.VALORE2 = codifica.descrizione.VOLUME;
        dati::RIEMPI(d);
    }
    files::writeRecords(FILE_TEMP(ricond::LOTTI), prodotti);
    files::writeRecords(FILE_TEMP(ricond::MATERIALI), materiali);
    files::writeRecords(FILE_TEMP(ricond::MATERIALI_PRECEDENTI), usati);
    files::writeRecords(FILE_TEMP(ricond::CARICHI_PRECEDENTI), caricati);
    files::writeRecords(FILE_TEMP(ricond::DETTAGLI), dettagli);
    // Empty for now: aggiornaElenco fills it when page 2 is entered.
    files::writeRecords(FILE_TEMP(ricond::ELENCATI), std::vector<REC_ARTICOLO>{});
    files::writeRecords(PERCORSO_CODIFICHE_DI_LAVORO(), std::vector<REC_ARTICOLO>{});
}

// The head's fields, its note typed before the text the save adds; its lot's
// beer type and its article's unit volume, as a lot taken gives them.
void TFPROD_RI_CONDIZIONAMENTO::mostraVecchio()
{
    const REC_ARTICOLO v = dati::trimmed(*m_vecchio);
    DOUBL1->setDayCount(v.DATA);
    CODICE->setText(v.CODICE.text());
    CLOTTO->setText(v.LOTTO.text());
    QUANTI->setText(numeri::FORMATTA_NUMERO(0, 0, v.QUANTITA));
    DESCOD->setText(NOTA_RI_CONDIZIONAMENTO(v.DESCRIZIONE.text()));
    DCODICE->setPlainText(m_reso.DESCRIZIONE.text().trimmed());
    Label7->setText(ricond::testoMassimo(m_massimo));
    m_tipoBirra = m_reso.TIPO_BIRRA.text().trimmed();
    // Needed here because prendiLotto, which otherwise sets the volume, does not run when an old
    // head is shown; without it the litres taken would be wrong.
    m_volume = dati::CERCA_CODIFICA(v).descrizione.VOLUME;
}

void TFPROD_RI_CONDIZIONAMENTO::creaElencoProdotti()
{
    const bool tutti = CTUTTI->isChecked();
    // Keeps own-beer articles only, those of the lot's beer type or, with the box ticked, all of
    // them. The article's type is trimmed before the comparison, so m_tipoBirra has to be trimmed
    // as well.
    CREA_CODIFICHE_DI_LAVORO([&](const REC_ARTICOLO& a) {
        return a.TIPO_ARTICOLO == TIPO_ARTICOLO::BF && (tutti || a.TIPO_BIRRA.text().trimmed() == m_tipoBirra);
    });
    m_prodottiDaRifare = false;
}

// A lot left without a choice changes nothing: the lot shown stays.
void TFPROD_RI_CONDIZIONAMENTO::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (!SCEGLI_DA_ELENCO(FILE_TEMP(ricond::LOTTI)))
            return;
        // SCEGLI_DA_ELENCO leaves its choice in the shared ID_SCELTO, which is looked up in the
        // same file the list was shown from.
        if (const auto lotto = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, FILE_TEMP(ricond::LOTTI))) {
            prendiLotto(dati::trimmed(lotto->record));
            return;
        }
        // The chosen ID is no longer in the file: the lot is emptied and the maximum drops to 0,
        // so the check on the pieces cannot pass with a real quantity.
        CODICE->clear();
        DCODICE->clear();
        CLOTTO->clear();
        m_massimo = 0;
        m_tipoBirra = QStringLiteral(" ");
        Label7->setText(QStringLiteral("()"));
    });
    QUANTI->setFocus();
}

// Expects a trimmed record, since the beer type is kept as it stands and later compared with
// trimmed ones. The lot's code and expiry are also proposed for the details on page 2.
void TFPROD_RI_CONDIZIONAMENTO::prendiLotto(const REC_ARTICOLO& l)
{
    CODICE->setText(l.CODICE.text());
    DCODICE->setPlainText(l.DESCRIZIONE.text());
    CLOTTO->setText(l.LOTTO.text());
    DETT_CLOTTO->setText(l.LOTTO.text());
    DETT_DATSCA->setDayCount(l.SCADENZA);
    // In a modification the file already includes the old pieces, so this is the full amount that
    // can be taken.
    m_massimo = l.QUANTITA;
    Label7->setText(ricond::testoMassimo(m_massimo));
    m_tipoBirra = l.TIPO_BIRRA.text();
    // Must follow the new m_tipoBirra, which decides the articles of the list.
    creaElencoProdotti();
    m_volume = dati::CERCA_CODIFICA(l).descrizione.VOLUME;
}

bool TFPROD_RI_CONDIZIONAMENTO::verificaPezzi()
{
    // Writes only the quantity of m_testa; the callers zero the record first. Text that is not a
    // number counts as 0 and is refused.
    m_testa.QUANTITA = numeri::TESTO_A_REALE(QUANTI->text(), 0);
    if (m_testa.QUANTITA < ricond::PEZZI_MINIMI) {
        ui::information(QStringLiteral("quantità obbligatoria"));
        return false;
    }
    // the difference rounded: a lot of 23,9999 gives 24 pieces, whatever the binary reals make of it
    if (numeri::ARROTONDA(m_testa.QUANTITA - m_massimo, 9) > ricond::TOLLERANZA_PEZZI) {
        ui::information(QStringLiteral("quantità superiore alla giacenza"));
        return false;
    }
    return true;
}

void TFPROD_RI_CONDIZIONAMENTO::mostraPagina1(QWidget* campo)
{
    PageControl1->setCurrentIndex(ricond::PAGINA_PRODOTTO);
    if (campo)
        campo->setFocus();
}

// Rebuilds m_testa from the fields of page 1 and tells whether it is complete. On a refusal it
// brings page 1 forward and puts the user on the wrong field or opens the lot chooser.
// `avvisaUguale` asks for the warning about an equal movement, so that it is not repeated at every
// check.
bool TFPROD_RI_CONDIZIONAMENTO::controllaTesta(bool avvisaUguale)
{
    if (untouched())
        return false;
    dati::AZZERA(m_testa);
    if (!verificaPezzi()) {
        // With no lot chosen the maximum is meaningless, so the chooser opens instead of sending
        // the focus back to the quantity.
        const bool senzaLotto = CODICE->text().trimmed().isEmpty();
        mostraPagina1(senzaLotto ? nullptr : QUANTI);
        if (senzaLotto)
            BCODICEClick();
        return false;
    }
    // 24 pieces of 0.33 litres give 7.92, shown on page 2 beside the litres loaded.
    m_litriScaricati = m_volume * m_testa.QUANTITA;
    m_testa.CODICE.setText(CODICE->text().trimmed());
    m_testa.LOTTO.setText(CLOTTO->text().trimmed());
    m_testa.DESCRIZIONE.setText(DESCOD->text());
    if (m_testa.CODICE.trimmedBytes().empty()) {
        mostraPagina1(nullptr);
        BCODICEClick();
        return false;
    }
    const std::optional<double> data = DATA_OPERAZIONE(*DOUBL1);
    if (!data) {
        mostraPagina1(DOUBL1);
        return false;
    }
    m_testa.DATA = *data;
    dati::RIEMPI(m_testa);
    // Skipped in a modification, where the old head is still in the journal and could match
    // itself.
    if (avvisaUguale && !modifica()) {
        // Kind and direction are set on a copy made for the comparison; m_testa gets them only in
        // the save.
        REC_ARTICOLO testa = m_testa;
        testa.TIPO_MOVIMENTO = TIPO_MOVIMENTO::RICONDIZIONAMENTO;
        testa.EAN13.setText(DIREZIONE(TIPO_CARICO::SCARICO));
        // Only a warning: the check goes on and still returns true.
        if (ESISTE_MOVIMENTO_UGUALE(FILE_MOVIMENTI(ANNO_DI(testa.DATA), CODICE_DEPOSITO::PRINCIPALE), testa))
            ui::information(QStringLiteral("Attenzione in memoria è presente un movimento uguale"));
    }
    return true;
}

bool TFPROD_RI_CONDIZIONAMENTO::PageControl1Changing(int attuale, int)
{
    // No page can be changed before something has been typed.
    if (untouched())
        return false;
    // Pages 2 and 3 can be left freely; only leaving page 1 checks the head.
    if (attuale != ricond::PAGINA_PRODOTTO)
        return true;
    // Stays false if the check fails with an error, so the page does not change.
    bool superato = false;
    OPERAZIONE_PROTETTA([&] { superato = controllaTesta(true); });
    // Tells the page about to be entered that the head was checked a moment ago.
    m_testaControllata = superato;
    return superato;
}

void TFPROD_RI_CONDIZIONAMENTO::paginaEntrata(int pagina)
{
    if (pagina == ricond::PAGINA_DETTAGLI)
        TabSheet3Enter();
    else if (pagina == ricond::PAGINA_MATERIALI)
        STGRID->setFocus();
    // The flag holds for one entry only; the next time page 2 is reached another way, the head
    // must be checked again.
    m_testaControllata = false;
}

void TFPROD_RI_CONDIZIONAMENTO::TabSheet3Enter()
{
    if (untouched()) {
        mostraPagina1(DOUBL1);
        return;
    }
    // coming from page 1, its check has just passed, its warning shown
    bool superato = m_testaControllata;
    // Reached without a fresh check, for instance when coming back from page 3, the head is
    // checked again but without the warning about an equal movement.
    if (!superato && (!OPERAZIONE_PROTETTA([&] { superato = controllaTesta(false); }) || !superato)) {
        mostraPagina1(DOUBL1);
        return;
    }
    NDETT->setFocus();
    // Entering page 2 always starts on a new detail: the fields are emptied and aggiornaElenco
    // then proposes the next free number.
    svuotaDettaglio();
    OPERAZIONE_PROTETTA([this] { aggiornaElenco(); });
}

// Lot and expiry are left as they are, so they carry over to the next detail. The delete button
// goes away because no listed detail is loaded any more.
void TFPROD_RI_CONDIZIONAMENTO::svuotaDettaglio()
{
    DETT_CODICE->clear();
    DETT_DESCOD->clear();
    DETT_QUANTI->clear();
    BCADE->hide();
}

// Derives the listed details from the full file, then refreshes number and litres. It must run
// after each change to the details, or the numbers typed would point at the wrong rows.
void TFPROD_RI_CONDIZIONAMENTO::aggiornaElenco()
{
    std::vector<REC_ARTICOLO> elencati = files::readRecords<REC_ARTICOLO>(FILE_TEMP(ricond::DETTAGLI));
    std::erase_if(elencati, [](const REC_ARTICOLO& d) { return !ricond::conPezzi(d); });
    files::writeRecords(FILE_TEMP(ricond::ELENCATI), elencati);
    // With two details listed this proposes 3, which BCONFdettClick takes as a new one.
    NDETT->setText(QString::number(elencati.size() + 1));
    double litriCaricati = 0;
    // VALORE2 holds the unit volume: 12 pieces of 0.33 and 6 of 0.75 make 3.96 + 4.5 = 8.46
    // litres.
    for (const REC_ARTICOLO& d : elencati)
        litriCaricati += d.QUANTITA * d.VALORE2;
    LSCARICATI->setText(QStringLiteral("totale litri scaricati: ") + numeri::FORMATTA_NUMERO(0, 0, m_litriScaricati));
    LCARICATI->setText(QStringLiteral("totale litri caricati: ") + numeri::FORMATTA_NUMERO(0, 0, litriCaricati));
}

void TFPROD_RI_CONDIZIONAMENTO::caricaDettaglio(const REC_ARTICOLO& dettaglio)
{
    const REC_ARTICOLO d = dati::trimmed(dettaglio);
    DETT_CODICE->setText(d.CODICE.text());
    DETT_CLOTTO->setText(d.LOTTO.text());
    DETT_DESCOD->setPlainText(d.DESCRIZIONE.text());
    DETT_QUANTI->setText(numeri::FORMATTA_NUMERO(0, 0, d.QUANTITA));
    DETT_DATSCA->setDayCount(d.SCADENZA);
    // Deleting is offered only while a listed detail is loaded.
    BCADE->show();
}

// Going back to the number drops the detail being edited, since another may be called up. The head
// is checked again first, and a refusal leads back to page 1.
void TFPROD_RI_CONDIZIONAMENTO::NDETTEnter()
{
    if (!untouched() && controllaTesta(false))
        svuotaDettaglio();
}

void TFPROD_RI_CONDIZIONAMENTO::NDETTExit()
{
    if (untouched())
        return;
    OPERAZIONE_PROTETTA([this] {
        const std::vector<REC_ARTICOLO> elencati = files::readRecords<REC_ARTICOLO>(FILE_TEMP(ricond::ELENCATI));
        const std::int64_t n = numeri::TESTO_A_INTERO(NDETT->text());
        // Numbers start from 1, rows from 0. A number outside the list loads nothing and leaves
        // the fields for a new detail.
        if (n > 0 && n <= static_cast<std::int64_t>(elencati.size()))
            caricaDettaglio(elencati[static_cast<std::size_t>(n - 1)]);
    });
}

void TFPROD_RI_CONDIZIONAMENTO::BELENCAClick()
{
    bool caricato = false;
    OPERAZIONE_PROTETTA([&] {
        if (!SCEGLI_DA_ELENCO(FILE_TEMP(ricond::ELENCATI)))
            return;
        const std::vector<REC_ARTICOLO> elencati = files::readRecords<REC_ARTICOLO>(FILE_TEMP(ricond::ELENCATI));
        const auto scelto = std::find_if(elencati.begin(), elencati.end(),
                                         [](const REC_ARTICOLO& d) { return d.ID == ID_SCELTO; });
        // The chosen ID is no longer listed: the list is rebuilt and no detail is loaded.
        if (scelto == elencati.end()) {
            aggiornaElenco();
            return;
        }
        // The position becomes the detail's number, so confirming or deleting acts on the row just
        // chosen.
        NDETT->setText(QString::number(scelto - elencati.begin() + 1));
        caricaDettaglio(*scelto);
        caricato = true;
    });
    // the detail loaded is there to change; NDETT, entered, would empty it
    if (caricato)
        DETT_CODICE->setFocus();
    else
        NDETT->setFocus();
}

void TFPROD_RI_CONDIZIONAMENTO::CTUTTIClick()
{
    if (!untouched())
        OPERAZIONE_PROTETTA([this] { creaElencoProdotti(); });
}

// Any article is taken, whatever its class or beer type: only the list is limited.
bool TFPROD_RI_CONDIZIONAMENTO::cercaProdottoRicondizionato()
{
    // The list is made ready here because a code that is not found opens the chooser on it.
    if (m_prodottiDaRifare)
        creaElencoProdotti();
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    chiave.CODICE.setText(DETT_CODICE->text().trimmed());
    const dati::Codifica codifica = dati::CERCA_CODIFICA(chiave);
    if (!codifica.articolo)
        return false;
    const REC_ARTICOLO a = dati::trimmed(*codifica.articolo);
    DETT_DESCOD->setPlainText(a.DESCRIZIONE.text());
    // Only the article's part of m_dettaglio is filled; lot, pieces and expiry are added by
    // controllaDettaglio. The unit volume goes into VALORE2, from which the litres loaded are
    // summed.
    m_dettaglio.CODICE = a.CODICE;
    m_dettaglio.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
    m_dettaglio.DESCRIZIONE = a.DESCRIZIONE;
    m_dettaglio.VALORE2 = codifica.descrizione.VOLUME;
    return true;
}

void TFPROD_RI_CONDIZIONAMENTO::DETT_CODICEExit()
{
    if (untouched())
        return;
    // Starts true, so the chooser opens for a code that was looked up and not found, not after a
    // lookup that failed.
    bool trovato = true;
    if (OPERAZIONE_PROTETTA([&] { trovato = cercaProdottoRicondizionato(); }) && !trovato)
        BDETT_CODICEClick();
}

void TFPROD_RI_CONDIZIONAMENTO::BDETT_CODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (m_prodottiDaRifare)
            creaElencoProdotti();
        if (const auto a = SCEGLI_ARTICOLO_DI_LAVORO()) {
            // Only the fields on screen change; m_dettaglio gets the article when the code is
            // looked up again, on leaving the field or confirming.
            DETT_CODICE->setText(a->CODICE.text().trimmed());
            DETT_DESCOD->setPlainText(a->DESCRIZIONE.text().trimmed());
        }
    });
    DETT_CODICE->setFocus();
}

void TFPROD_RI_CONDIZIONAMENTO::BNCODICEClick()
{
    if (const std::optional<QString> codice = NUOVO_ARTICOLO(QStringLiteral("FTAB_CODIFICHE"), TIPO_ARTICOLO::BF)) {
        DETT_CODICE->setText(*codice);
        // The new article is not in the work list yet, so the list is rebuilt before it is next
        // used.
        m_prodottiDaRifare = true;
    }
    DETT_CODICE->setFocus();
}

void TFPROD_RI_CONDIZIONAMENTO::DETT_CLOTTOExit()
{
    if (!untouched() && !LOTTO_OBBLIGATORIO(DETT_CLOTTO->text()))
        DETT_CLOTTO->setFocus();
}

void TFPROD_RI_CONDIZIONAMENTO::DETT_QUANTIExit()
{
    // An amount from 0.0001 up passes; less, or a text that gives 0, is refused and keeps the
    // focus here.
    if (untouched() || numeri::TESTO_A_REALE(DETT_QUANTI->text(), 0) >= ricond::PEZZI_MINIMI)
        return;
    ui::information(QStringLiteral("quantità obbligatoria"));
    DETT_QUANTI->setFocus();
}

void TFPROD_RI_CONDIZIONAMENTO::DETT_DATSCAExit()
{
    if (!untouched() && !DETT_DATSCA->dayCount())
        DETT_DATSCA->setFocus();
}

// Fills m_dettaglio from the fields and returns the first field that is wrong, or null when all
// are right. The order is fixed: the record is zeroed, the article's data are set, then lot,
// pieces and expiry.
QWidget* TFPROD_RI_CONDIZIONAMENTO::controllaDettaglio()
{
    // A number of 0 or less is refused here, which is what lets BCONFdettClick use n - 1 as an
    // index without a check of its own.
    if (numeri::TESTO_A_INTERO(NDETT->text()) <= 0)
        return NDETT;
    dati::AZZERA(m_dettaglio);
    if (!cercaProdottoRicondizionato())
        return DETT_CODICE;
    const std::optional<QString> lotto = LOTTO_OBBLIGATORIO(DETT_CLOTTO->text());
    if (!lotto)
        return DETT_CLOTTO;
    m_dettaglio.LOTTO.setText(*lotto);
    m_dettaglio.QUANTITA = numeri::TESTO_A_REALE(DETT_QUANTI->text(), 0);
    if (m_dettaglio.QUANTITA < ricond::PEZZI_MINIMI) {
        ui::information(QStringLiteral("quantità obbligatoria"));
        return DETT_QUANTI;
    }
    const std::optional<double> scadenza = DETT_DATSCA->dayCount();
    if (!scadenza)
        return DETT_DATSCA;
    m_dettaglio.SCADENZA = *scadenza;
    dati::RIEMPI(m_dettaglio);
    return nullptr;
}

bool TFPROD_RI_CONDIZIONAMENTO::BCONFdettEnter()
{
    if (untouched())
        return false;
    // Starts on a field, so a check that ends in an error counts as refused and the detail is not
    // confirmed.
    QWidget* errato = NDETT;
    OPERAZIONE_PROTETTA([&] { errato = controllaDettaglio(); });
    if (errato)
        errato->setFocus();
    return errato == nullptr;
}

// A number past the listed details adds one; a listed one is replaced, keeping its id.
void TFPROD_RI_CONDIZIONAMENTO::BCONFdettClick()
{
    OPERAZIONE_PROTETTA([this] {
        const std::vector<REC_ARTICOLO> elencati = files::readRecords<REC_ARTICOLO>(FILE_TEMP(ricond::ELENCATI));
        std::vector<REC_ARTICOLO> dettagli = files::readRecords<REC_ARTICOLO>(FILE_TEMP(ricond::DETTAGLI));
        const std::int64_t n = numeri::TESTO_A_INTERO(NDETT->text());
        // m_dettaglio was filled by the check in BCONFdettEnter; its ID is still to be given.
        REC_ARTICOLO dettaglio = m_dettaglio;
        if (n > static_cast<std::int64_t>(elencati.size())) {
            // The highest ID of the full file, not of the listed rows, so the new one cannot clash
            // with a detail that has no pieces: IDs 3 and 7 give 8.
            std::int32_t massimo = 0;
            for (const REC_ARTICOLO& d : dettagli)
                massimo = std::max(massimo, d.ID);
            dettaglio.ID = massimo + 1;
            dettagli.push_back(dettaglio);
        } else {
            // The number counts listed rows only, so the row is found in the full file by its ID,
            // not by position.
            dettaglio.ID = elencati[static_cast<std::size_t>(n - 1)].ID;
            for (REC_ARTICOLO& d : dettagli) {
                if (d.ID == dettaglio.ID)
                    d = dettaglio;
            }
        }
        files::writeRecords(FILE_TEMP(ricond::DETTAGLI), dettagli);
        svuotaDettaglio();
        aggiornaElenco();
    });
    NDETT->setFocus();
}

void TFPROD_RI_CONDIZIONAMENTO::BCADEClick()
{
    OPERAZIONE_PROTETTA([this] {
        const std::vector<REC_ARTICOLO> elencati = files::readRecords<REC_ARTICOLO>(FILE_TEMP(ricond::ELENCATI));
        const std::int64_t n = numeri::TESTO_A_INTERO(NDETT->text());
        // A number outside the list deletes nothing; the list and the fields are refreshed all the
        // same.
        if (n > 0 && n <= static_cast<std::int64_t>(elencati.size())) {
            std::vector<REC_ARTICOLO> dettagli = files::readRecords<REC_ARTICOLO>(FILE_TEMP(ricond::DETTAGLI));
            const std::int32_t id = elencati[static_cast<std::size_t>(n - 1)].ID;
            // Erased by ID from the full file, because rows without pieces make its positions
            // differ from those of the list.
            std::erase_if(dettagli, [id](const REC_ARTICOLO& d) { return d.ID == id; });
            files::writeRecords(FILE_TEMP(ricond::DETTAGLI), dettagli);
        }
        aggiornaElenco();
        svuotaDettaglio();
    });
    NDETT->setFocus();
}

void TFPROD_RI_CONDIZIONAMENTO::DOUBL1Exit()
{
    if (untouched())
        return;
    // A good date leads straight to the choice of the lot, a bad one keeps the focus on the date.
    if (DATA_OPERAZIONE(*DOUBL1))
        BCODICEClick();
    else
        DOUBL1->setFocus();
}

void TFPROD_RI_CONDIZIONAMENTO::QUANTIExit()
{
    if (untouched())
        return;
    // Zeroed because verificaPezzi writes into m_testa; controllaTesta rebuilds the whole record
    // before it is used.
    dati::AZZERA(m_testa);
    if (!verificaPezzi())
        QUANTI->setFocus();
}

void TFPROD_RI_CONDIZIONAMENTO::BCONFClick()
{
    if (untouched()) {
        mostraPagina1(DOUBL1);
        return;
    }
    bool superata = false;
    std::vector<REC_ARTICOLO> dettagli;
    std::vector<REC_ARTICOLO> materiali;
    if (!OPERAZIONE_PROTETTA([&] {
            // The head is checked once more, since page 1 may have been changed after its last
            // check.
            superata = controllaTesta(true);
            dettagli = files::readRecords<REC_ARTICOLO>(FILE_TEMP(ricond::DETTAGLI));
            materiali = files::readRecords<REC_ARTICOLO>(FILE_TEMP(ricond::MATERIALI));
        })
        || !superata)
        return;
    // Materials may be missing after a confirmation, but at least one product with pieces is
    // required.
    if (std::none_of(dettagli.begin(), dettagli.end(), ricond::conPezzi)) {
        ui::information(QStringLiteral("non è stato indicato il prodotto RICONDIZIONATO"));
        return;
    }
    const bool conMateriali =
        std::any_of(materiali.begin(), materiali.end(), [](const REC_ARTICOLO& m) { return m.QUANTITA > 0; });
    if (!conMateriali
        && !CONFERMA_CON_OK(QStringLiteral("Attenzione, non sono stati indicati materiali usati per il "
                                           "RIcondizionamento! Premi \"OK\" per CONFERMARE la registrazione "))) {
        STGRID->setFocus();
        return;
    }

    REC_ARTICOLO testa = m_testa;
    // The typed note is joined with the codes on a copy; the field keeps the plain note if the
    // save does not go through.
    testa.DESCRIZIONE.setText(DESCRIZIONE_RI_CONDIZIONAMENTO(DESCOD->text(), testa.CODICE.text(), dettagli));
    std::optional<dati::RiCondizionamentoPrecedente> vecchio;
    // The save needs the old head to find its movements and m_reso to give the pieces back to
    // their lot.
    if (m_vecchio)
        vecchio = dati::RiCondizionamentoPrecedente{*m_vecchio, m_reso};
    SALVA_E_CHIUDI(*this, [&] { return dati::SALVA_RI_CONDIZIONAMENTO(testa, dettagli, materiali, vecchio); });
}

namespace dati {

// Writes the operation as a head that unloads the lot taken, with one load line for each product
// and one unload line for each material. With `vecchio`, the old movements are deleted and their
// stock effects undone in the same unit. Returns the operation as written, or nothing when the old
// head was not found.
std::optional<Operazione> SALVA_RI_CONDIZIONAMENTO(REC_ARTICOLO testa, const std::vector<REC_ARTICOLO>& dettagli,
                                                   const std::vector<REC_ARTICOLO>& materiali,
                                                   const std::optional<RiCondizionamentoPrecedente>& vecchio)
{
    // Written as a new movement in a modification too: the old head is deleted, not updated.
    testa.ID = 0;
    testa.ID_RIFERIMENTO = 0;
    testa.TIPO_MOVIMENTO = TIPO_MOVIMENTO::RICONDIZIONAMENTO;
    testa.EAN13.setText(DIREZIONE(TIPO_CARICO::SCARICO));
    RIEMPI(testa);
    std::vector<REC_ARTICOLO> righe;
    for (const REC_ARTICOLO& d : dettagli) {
        if (ricond::conPezzi(d))
            righe.push_back(
                ricond::rigaDellaTesta(d, testa, TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO, TIPO_CARICO::CARICO));
    }
    for (const REC_ARTICOLO& m : materiali) {
        // The materials file holds every lot on offer; a quantity above zero marks the ones used.
        if (m.QUANTITA > 0)
            righe.push_back(
                ricond::rigaDellaTesta(m, testa, TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI, TIPO_CARICO::SCARICO));
    }

    // The journal goes by the year of the new date. The old one is worked out separately below, so
    // a modification can move the operation to another year.
    const QString giornale = FILE_MOVIMENTI(ANNO_DI(testa.DATA), CODICE_DEPOSITO::PRINCIPALE);
    std::optional<Operazione> salvata;
    const auto salva = [&] {
        // Cleared at the start, so leaving early reports that nothing was saved.
        salvata.reset();
        std::vector<Aggiornamento> aggiornamenti;
        if (vecchio) {
            const REC_ARTICOLO& v = vecchio->testa;
            const QString giornaleVecchio = FILE_MOVIMENTI(ANNO_DI(v.DATA), CODICE_DEPOSITO::PRINCIPALE);
            // Without the old head nothing more is touched: writing the new operation would count
            // the pieces twice.
            if (!CANCELLA_MOVIMENTO_PER_ID(giornaleVecchio, v.ID, v.DATA))
                return;
            // the lines are dated as their head; each gives back what it moved as stored now
            const std::vector<REC_ARTICOLO> precedenti =
                CANCELLA_MOVIMENTI_DEL_GIORNO(giornaleVecchio, v.DATA, [&](const REC_ARTICOLO& m) {
                    // The reference ties a line to its head; kind and direction are tested too, so
                    // other movements pointing to that head are left alone.
                    return m.ID_RIFERIMENTO == v.ID
                           && (ricond::caricoRicondizionato(m) || ricond::materialeRicondizionamento(m));
                });
            // What the old operation took goes back first, the lot and then the materials; only
            // after that are the products it loaded taken out. Hence the two loops over the same
            // lines.
            aggiornamenti.push_back(RESTITUZIONE(vecchio->reso, Restituzione::DallaRiga));
            for (const REC_ARTICOLO& riga : precedenti) {
                if (ricond::materialeRicondizionamento(riga))
                    aggiornamenti.push_back(RESTITUZIONE(riga, Restituzione::DallaRiga));
            }
            for (const REC_ARTICOLO& riga : precedenti) {
                if (ricond::caricoRicondizionato(riga))
                    aggiornamenti.push_back({'-', riga, std::nullopt});
            }
        }
        // How many updates undo the old operation: with a head, two materials and one product it
        // is 4, and the new updates start at index 4. For a new operation it is 0.
        const std::size_t vecchi = aggiornamenti.size();
        const Operazione scritta = SCRIVI_OPERAZIONE(giornale, testa, righe);
        // The updates use the head and lines as SCRIVI_OPERAZIONE returned them, not the ones
        // passed in.
        aggiornamenti.push_back({'-', scritta.testa, std::nullopt});
        // Products are loads and add to stock; materials are unloads and take from it.
        for (const REC_ARTICOLO& riga : scritta.righe)
            aggiornamenti.push_back({E_UN_CARICO(riga) ? '+' : '-', riga, std::nullopt});
        AGGIORNA_GIACENZE_PRODUZIONE(aggiornamenti, vecchi);
        salvata = scritta;
    };
    // Deleting the old movements, writing the new ones and updating the stock belong together, so
    // they run as one unit under this name.
    ESEGUI_IN_UNITA(vecchio ? QStringLiteral("MODIFICA DI UN RICONDIZIONAMENTO")
                            : QStringLiteral("RICONDIZIONAMENTO"),
                    salva);
    return salvata;
}

} // namespace dati

void MOSTRA_PROD_RI_CONDIZIONAMENTO()
{
    ui::Form::instance<TFPROD_RI_CONDIZIONAMENTO>().showModal();
}
