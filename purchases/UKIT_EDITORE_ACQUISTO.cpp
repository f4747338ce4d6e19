/*
 * Runs the four-page entry form shared by the purchase documents: a DocumentoAcquisto descriptor
 * decides which fields, line rules and messages a form gets, and MODO picks the wording among its
 * types. The constructor builds the pages once; FormShow resets them at each showing and refills
 * them for a stored document. CONTROLLA_DATA_NUMERO rebuilds the global DOCUMENTO and
 * DATI_DOCUMENTO from the fields, LEGGI_RATE adds the due dates, and CONTROLLA_E_RIEPILOGA checks
 * the whole and writes the summary. The lines live apart, in the temporary DETTAGLI.DAT, which
 * totals, checks and summary read again each time.
 */
#include "purchases/UKIT_EDITORE_ACQUISTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "purchases/URICHIAMO_FATTURA.h"
#include "purchases/stampa/UACQ_STAMPA_DOC.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

// Named apart: the unity build joins this unit with the purchase forms.
namespace acquisto {

constexpr int LARGHEZZA_INTESTAZIONE = 420;
// DOUBL1 to DOUBL4 hold the first due dates and DTSCPG the last, so five is all the payments page
// can hold.
constexpr int RATE_MASSIME = 5;
// Due dates a tenth of a day apart count as the same day.
constexpr double TOLLERANZA_DATE = 0.1;
// The expiry proposed for the lots received: the document date and these days.
constexpr double GIORNI_SCADENZA_LOTTO = 90;

const QString DETTAGLI = QStringLiteral("DETTAGLI.DAT");
// Written by FormShow and searched by LEGGI_MAGAZZINO and BCMAGALClick: it has to exist before the
// warehouse field is read.
const QString MAGAZZINI = QStringLiteral("TUTTI_MAGAZZINI.TAB");

QString importo(double x)
{
    return numeri::FORMATTA_NUMERO(0, 2, x);
}

QString numero(double x)
{
    return numeri::FORMATTA_NUMERO(0, 0, x);
}

// What DCMAGAL shows of a warehouse of the pick list.
QString descrizioneMagazzino(const REC_DITTA& d)
{
    return UNISCI_TESTI({d.RAGSOC.text(), d.DENOM2.text(), d.PROVIN.text(), d.PROVIN.text()});
}

// A read-only amount of the payments and summary pages.
ui::TextEdit* totale(ui::FieldColumn& campi, const char* nome, const QString& etichetta)
{
    ui::TextEdit* campo = campi.text(nome, etichetta, 120, 20);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    campo->setAlignment(Qt::AlignRight);
    return campo;
}

// Reads the whole file afresh, so the result is a copy: a changed line counts only once it is
// written back, as IVAOMAGGIClick does. The callers run it inside OPERAZIONE_PROTETTA.
std::vector<REC_DETTAGLIO> righeDelDocumento()
{
    return files::readRecords<REC_DETTAGLIO>(FILE_TEMP(DETTAGLI));
}

// TEMP "CODIFICHE.TAB": the articles of DATI_GEN "CODIFICHE.TAB" of the classes from `prima` to `ultima`.
QString elencoArticoli(std::int32_t prima, std::int32_t ultima)
{
    const QString elenco = FILE_TEMP(QStringLiteral("CODIFICHE.TAB"));
    std::vector<REC_ARTICOLO> articoli;
    files::RecordFile<REC_ARTICOLO> codifiche(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")),
                                              files::RecordFileBase::IfMissing::Create);
    codifiche.scan([&](const REC_ARTICOLO& a) {
        // Both ends count, so equal bounds, as ELENCO_CODICI_SPESA passes them, keep a single
        // class.
        if (a.TIPO_ARTICOLO >= prima && a.TIPO_ARTICOLO <= ultima)
            articoli.push_back(a);
        return true;
    });
    // The expense list and the goods list share this TEMP name: whichever is built last replaces
    // the other.
    files::writeRecords(elenco, articoli);
    return elenco;
}

} // namespace acquisto

// Decides whether the withholding and the social security charge can be typed: LEGGI_TIPO_SPESA
// disables and empties both for the other types.
bool CON_RITENUTA(std::int32_t tipoSpesa)
{
    return tipoSpesa == TIPO_SPESA::LAVORI || tipoSpesa == TIPO_SPESA::PARCELLA;
}

// Rebuilds the list at every call and returns its path; ELENCO_ARTICOLI is the one that avoids
// needless rebuilding.
QString ELENCO_CODICI_SPESA()
{
    return acquisto::elencoArticoli(TIPO_ARTICOLO::SV, TIPO_ARTICOLO::SV);
}

const DocumentoAcquisto& CARICO_MERCE()
{
    // Static because the form keeps a pointer to the descriptor, not a copy. Kind 11 stands first,
    // so testi() falls back to it when MODO matches neither entry.
    static const DocumentoAcquisto d{
        "FACQ_CARICO",
        {{11, QStringLiteral("Registra CARICO da DDT di Fornitore"), QStringLiteral("Numero del DDT"),
          QStringLiteral("Data del DDT"), false},
         {14, QStringLiteral("Registra CARICO da documento diverso da fattura"),
          QStringLiteral("Numero e/o tipo documento"), QStringLiteral("Data del documento"), true}},
        true,
    };
    return d;
}

// The descriptor is held by address in m_documento and read for as long as the form lives, so it
// must outlive the form.
TFEDITORE_ACQUISTO::TFEDITORE_ACQUISTO(const DocumentoAcquisto& documento)
    : TFEDITORE_DOCUMENTO(QString::fromLatin1(documento.nomeForm), {})
    , m_documento(&documento)
{
    NAZIONE_IN_INTESTATARIO = false;
    setWindowTitle(documento.tipi.front().titolo);

    auto* pagine = ui::named(new ui::PageControl(this), "PCBOLLA");
    // The sheet numbers do not follow the tab order: TabSheet4, the payments, is the third page
    // and TabSheet3, the summary, the fourth. Code that needs a position asks PCBOLLA for it.
    TabSheet1 = ui::named(new QWidget, "TabSheet1");
    TabSheet2 = ui::named(new QWidget, "TabSheet2");
    TabSheet4 = ui::named(new QWidget, "TabSheet4");
    TabSheet3 = ui::named(new QWidget, "TabSheet3");
    pagine->addTab(TabSheet1, QStringLiteral("Dati Generali"));
    pagine->addTab(TabSheet2, QStringLiteral("Dettagli "));
    pagine->addTab(TabSheet4, QStringLiteral("Pagamenti"));
    pagine->addTab(TabSheet3, QStringLiteral("Riepilogo - Conferma"));
    IMPOSTA_PAGINE(pagine, TabSheet1, nullptr);
    PAGINA_DESTINATARIO = TabSheet4;

    costruisciDatiGenerali();
    costruisciDettagli();
    costruisciPagamenti();
    costruisciRiepilogo();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pagine);
}

// The warehouse and the advance are built for every document and merely hidden where they don't
// apply, so FormShow can clear them without asking. INTERI1 is built for expenses alone, and
// whoever uses it must test for that first.
void TFEDITORE_ACQUISTO::costruisciDatiGenerali()
{
    auto* campi = new QWidget(TabSheet1);
    CAMPI_TESTATA = new QFormLayout(campi);
    ui::FieldColumn c(CAMPI_TESTATA);
    DATDOC = c.date("DATDOC", QStringLiteral("Data di registrazione"));
    NUMDOC = c.digits("NUMDOC", QStringLiteral("Numero progressivo di registrazione"), 90, 9);
    BLISTA = ui::makeButton(campi, "BLISTA", QStringLiteral("Seleziona il fornitore"));
    BNUOVAditta = ui::makeButton(campi, "BNUOVAditta", QStringLiteral("Nuova ditta"));
    BMODIFICADITTA = ui::makeButton(campi, "BMODIFICADITTA", QStringLiteral("Modifica ditta"));
    RIGA_FORNITORE = new QHBoxLayout;
    RIGA_FORNITORE->addWidget(BLISTA);
    RIGA_FORNITORE->addWidget(BNUOVAditta);
    RIGA_FORNITORE->addWidget(BMODIFICADITTA);
    c.layout()->addRow(RIGA_FORNITORE);
    if (m_documento->righeSpese)
        BLISTA->setText(QStringLiteral("Seleziona il titolare"));
    INTESTATARIO = CASELLA_DI_LETTURA(c, "INTESTATARIO", acquisto::LARGHEZZA_INTESTAZIONE, 90);
    DATREG = c.date("DATREG", QStringLiteral("Data del documento"));
    NUMSTR = c.text("NUMSTR", QStringLiteral("Numero del documento"), 200, 20, ui::TextCase::Upper);
    Label_DATREG = ui::captionOf(DATREG);
    Label_NUMSTR = ui::captionOf(NUMSTR);
    CMAGAL = c.digits("CMAGAL", QStringLiteral("Magazzino di carico della merce ricevuta"), 90, 9);
    BCMAGAL = ui::makeButton(campi, "BCMAGAL", QStringLiteral("&Elenca"), ui::Focus::None);
    DCMAGAL = ui::named(new ui::TextEdit(campi), "DCMAGAL");
    // DCMAGAL only echoes the warehouse found from the code in CMAGAL, so it takes neither typing
    // nor focus.
    DCMAGAL->setReadOnly(true);
    DCMAGAL->setFocusPolicy(Qt::NoFocus);
    DCMAGAL->setMinimumWidth(300);
    c.beside({BCMAGAL, DCMAGAL});
    // the goods of the DDTs a document covers were loaded by the DDTs
    // (and costs move no stock)
    if (m_documento->righeDaDocumenti || m_documento->righeSpese)
        ui::setRowVisible(c.layout(), CMAGAL, false);
    SCONTB = c.number("SCONTB", QStringLiteral("Acconto già versato"), 120);
    if (!m_documento->conAcconto)
        ui::setRowVisible(c.layout(), SCONTB, false);
    // Position 0 is stored as "I" and position 1 as "R": CONTROLLA_DATA_NUMERO, mostraSalvato and
    // BLISTAClick rely on this order.
    ESIIVA = c.add(new ui::RadioGroup(QString(), {QStringLiteral("Immediata"), QStringLiteral("Reverse Charge")}, 2),
                   "ESIIVA", QStringLiteral("Esigibilità IVA"));
    if (m_documento->righeSpese) {
        // The buttons must stay in the order of the TIPO_SPESA values, since the chosen position
        // is stored as it is in TIPO_ORIGINE.
        INTERI1 = c.add(new ui::RadioGroup(QString(),
                                           {QStringLiteral("Utenza"), QStringLiteral("Lavori"), QStringLiteral("Parcella"),
                                            QStringLiteral("Acconto"), QStringLiteral("Altro")},
                                           5),
                        "INTERI1", m_documento->etichettaTipoSpesa);
        INTERI1->setItemIndex(TIPO_SPESA::ALTRO);
    }
    NOTDOC = c.text("NOTDOC", QStringLiteral("Note"), acquisto::LARGHEZZA_INTESTAZIONE, 240);

    auto* layout = new QVBoxLayout(TabSheet1);
    layout->addWidget(campi);
    layout->addStretch();
    layout->addLayout(ui::buttonRow(
        TabSheet1, {{&BDAPAG1A2, "BDAPAG1A2", QStringLiteral("Pagina 2"), [this] { PAGINA_SEGUENTE(); }}, ui::stretch()}));

    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    connect(BNUOVAditta, &QPushButton::clicked, this, [this] { BNUOVAdittaClick(); });
    connect(BMODIFICADITTA, &QPushButton::clicked, this, [this] { BMODIFICADITTAClick(); });
    connect(BCMAGAL, &QPushButton::clicked, this, [this] { BCMAGALClick(); });
    // Each of these handlers looks after one field as the user moves on. CONTROLLA_DATA_NUMERO
    // repeats the checks on date, number, supplier and warehouse, so a field the user never
    // entered is still caught.
    ui::onExit(DATDOC, [this] { DATDOCExit(); });
    ui::onExit(NUMDOC, [this] { NUMERO_LASCIATO(); });
    ui::onEnter(DATREG, [this] { DATREGEnter(); });
    ui::onExit(DATREG, [this] { DATREGExit(); });
    ui::onExit(NUMSTR, [this] { NUMSTRExit(); });
    ui::onExit(CMAGAL, [this] { CMAGALExit(); });
}

// Picks one of three exclusive sets of line rules: expense codes, lines taken over from other
// documents, or goods typed line by line. The expense test comes first, so it wins if a descriptor
// sets both flags.
void TFEDITORE_ACQUISTO::costruisciDettagli()
{
    RegoleRighe regole;
    regole.controllaTestata = [this] { return CONTROLLA_DATA_NUMERO(); };
    regole.righeCambiate = [this] { RIGHE_CAMBIATE(); };
    if (m_documento->righeSpese) {
        regole.righeArticoli = true;
        regole.righeSpese = true;
        regole.elencoArticoli = [this] { return ELENCO_ARTICOLI(); };
        // A new article makes the TEMP list stale; the flag has ELENCO_ARTICOLI build it again at
        // the next request.
        regole.articoloCreato = [this] { m_articoliDaRifare = true; };
    } else if (m_documento->righeDaDocumenti) {
        regole.righeDaDocumenti = true;
        regole.contiAcquisti = true;
        regole.notaQuantita =
            QStringLiteral("(le quantità e gli omaggi possono essere modificate solo nella registrazione del DDT)");
    } else {
        regole.righeArticoli = true;
        regole.elencoArticoli = [this] { return ELENCO_ARTICOLI(); };
        regole.articoloCreato = [this] { m_articoliDaRifare = true; };
    }
    // The rules are moved into RigheDigitate, so regole must not be used after this line. Its
    // callbacks hold this form's pointer and are valid only while the form exists.
    RIGHE = new RigheDigitate(*this, TabSheet2, std::move(regole));
    // Kept at hand for DATREGExit, which proposes the lot expiry in it and tests it for null.
    DATSCA = RIGHE->DATSCA;
    // The holder is made even when there is no beer checkbox, and then stays empty with no
    // margins. CBIRRE itself may be missing, which ELENCO_ARTICOLI allows for.
    POSTO_CBIRRE = new QWidget(TabSheet2);
    auto* posto = new QVBoxLayout(POSTO_CBIRRE);
    posto->setContentsMargins(0, 0, 0, 0);
    if (m_documento->conBirre) {
        CBIRRE = ui::named(new QCheckBox(QStringLiteral("Elenca anche le birre"), POSTO_CBIRRE), "CBIRRE");
        connect(CBIRRE, &QCheckBox::clicked, this, [this] { CBIRREClick(); });
        posto->addWidget(CBIRRE);
    }
    RIGHE->layout()->addWidget(POSTO_CBIRRE);
    RIGHE->layout()->addStretch();
    RIGHE->layout()->addLayout(ui::buttonRow(
        TabSheet2, {{&BDAPAG2A1, "BDAPAG2A1", QStringLiteral("Pagina 1"), [this] { PAGINA_PRECEDENTE(); }},
                    {&BDAPAG2A3, "BDAPAG2A3", QStringLiteral("Pagina 3"), [this] { PAGINA_SEGUENTE(); }},
                    {&IVAOMAGGI, "IVAOMAGGI", QStringLiteral("Omaggi con IVA esposta"), [this] { IVAOMAGGIClick(); },
                     ui::Focus::None},
                    ui::stretch(),
                    {&BANTE2, "BANTE2", QStringLiteral("Mostra il documento"), [this] { BANTEClick(); },
                     ui::Focus::None}}));
    // costs have no gifts
    if (m_documento->righeSpese)
        IVAOMAGGI->hide();
}

void TFEDITORE_ACQUISTO::costruisciPagamenti()
{
    auto* campi = new QWidget(TabSheet4);
    ui::FieldColumn c(new QFormLayout(campi));
    // The count includes the last instalment, whose date goes into DTSCPG and not into one of the
    // DOUBL fields.
    STADOC = c.number("STADOC", QStringLiteral("Nel caso di rateizzazione indica il numero delle rate, min 2 max 5 "), 60,
                      {false, ui::Sign::WhenEmpty});
    DOUBL1 = c.date("DOUBL1", QStringLiteral("Data scadenza 1^rata"));
    DOUBL2 = c.date("DOUBL2", QStringLiteral("Data scadenza 2^rata"));
    DOUBL3 = c.date("DOUBL3", QStringLiteral("Data scadenza 3^rata"));
    DOUBL4 = c.date("DOUBL4", QStringLiteral("Data scadenza 4^rata"));
    DTSCPG = c.date("DTSCPG", QStringLiteral("Ultima data scadenza pagamento"));
    IMP3 = acquisto::totale(c, "IMP3", QStringLiteral("Imponibile"));
    IVA3 = acquisto::totale(c, "IVA3", QStringLiteral("I.V.A."));
    TOT3 = acquisto::totale(c, "TOT3", QStringLiteral("TOTALE DOCUMENTO"));
    SCONTB3 = acquisto::totale(c, "SCONTB3", QStringLiteral("Acconto già versato"));
    // These two fields exist only on expense forms, so any code that touches them has to test
    // righeSpese or INTERI1 first.
    if (m_documento->righeSpese) {
        SCONTA3 = c.number("SCONTA3", QStringLiteral("Ritenuta d'acconto"), 120);
        SCONTE = c.number("SCONTE", QStringLiteral("Oneri previdenziali"), 120);
        LSCONTA = ui::named(ui::captionOf(SCONTA3), "LSCONTA");
        LSCONTE = ui::named(ui::captionOf(SCONTE), "LSCONTE");
        // Both fields share one handler because either amount changes what is left to pay.
        ui::onExit(SCONTA3, [this] { SCONTEExit(); });
        ui::onExit(SCONTE, [this] { SCONTEExit(); });
    }
    DAPAG3 = acquisto::totale(c, "DAPAG3", m_documento->daPagare);
    auto* layout = new QVBoxLayout(TabSheet4);
    layout->addWidget(campi);
    layout->addStretch();
    layout->addLayout(ui::buttonRow(
        TabSheet4, {{&BDAPAG3A2, "BDAPAG3A2", QStringLiteral("Pagina 2"), [this] { PAGINA_PRECEDENTE(); }},
                    {&BDAPAG3A4, "BDAPAG3A4", QStringLiteral("Pagina 4"), [this] { PAGINA_SEGUENTE(); }},
                    ui::stretch(),
                    {&BANTE3, "BANTE3", QStringLiteral("Mostra il documento"), [this] { BANTEClick(); },
                     ui::Focus::None}}));
    ui::onExit(STADOC, [this] { STADOCExit(); });
}

void TFEDITORE_ACQUISTO::costruisciRiepilogo()
{
    RIEPILOGO = ui::named(new QPlainTextEdit(TabSheet3), "RIEPILOGO");
    RIEPILOGO->setReadOnly(true);
    RIEPILOGO->setMinimumSize(600, 260);
    auto* campi = new QWidget(TabSheet3);
    ui::FieldColumn c(new QFormLayout(campi));
    IMP4 = acquisto::totale(c, "IMP4", QStringLiteral("Imponibile"));
    IVA4 = acquisto::totale(c, "IVA4", QStringLiteral("I.V.A."));
    TOT4 = acquisto::totale(c, "TOT4", QStringLiteral("TOTALE DOCUMENTO"));
    SCONTB4 = acquisto::totale(c, "SCONTB4", QStringLiteral("Acconto già versato"));
    DAPAG4 = acquisto::totale(c, "DAPAG4", m_documento->daPagareRiepilogo);
    // Built for every type; FormShow hides and unticks it for the types without a payment to
    // record.
    CPAGAMENTO = ui::named(new QCheckBox(QStringLiteral("Registra l'avvenuto pagamento"), TabSheet3), "CPAGAMENTO");
    // a purchase writes no e-invoice
    CXML->setParent(TabSheet3);
    // Hiding leaves the state of a checkbox as it is, so it is unticked as well.
    CXML->setChecked(false);
    CXML->hide();

    QHBoxLayout* pulsanti = ui::buttonRow(
        TabSheet3,
        {{&BDAPAG4A3, "BDAPAG4A3", QStringLiteral("Pagina 3"), [this] { PAGINA_PRECEDENTE(); }},
         {&BANTE, "BANTE", QStringLiteral("Mostra il documento"), [this] { BANTEClick(); }},
         ui::stretch(),
         {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
          [this] {
              // Sends the user back to the registration date while the form is to be ignored.
              // Otherwise the answer comes from a fresh run of CONTROLLA_E_RIEPILOGA, not from
              // what an earlier visit to the page found.
              if (IGNORA()) {
                  MOSTRA_PAGINA(TabSheet1);
                  DATDOC->setFocus();
                  return false;
              }
              return CONTROLLA_E_RIEPILOGA();
          }},
         {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}});

    auto* layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(RIEPILOGO, 1);
    layout->addWidget(campi);
    layout->addWidget(CPAGAMENTO);
    layout->addLayout(pulsanti);
}

// Falls back to the first type when MODO matches none, so the list of types must never be empty.
// The reference points into the descriptor.
const TestiAcquisto& TFEDITORE_ACQUISTO::testi() const
{
    for (const TestiAcquisto& t : m_documento->tipi)
        if (t.tipo == MODO)
            return t;
    return m_documento->tipi.front();
}

// Works in layers: the warehouse list, then the defaults of a new document on every page, then a
// copy of the lines. A stored document is laid over those defaults last, so a field mostraSalvato
// leaves alone keeps its default.
void TFEDITORE_ACQUISTO::FormShow()
{
    setUntouched(true);
    const bool modifica = DOCUMENTO_CORRENTE.ID > 0;
    const TestiAcquisto& t = testi();
    // costs move no stock: no warehouse list
    OPERAZIONE_PROTETTA([this] {
        if (m_documento->righeSpese)
            return;
        // The two fixed warehouses, codes 0 and 10000, come ahead of those of the table, so the
        // list can offer them even when MAGAZZINI.TAB is missing.
        std::vector<REC_DITTA> magazzini{dati::DEPOSITO_FISSO(0, "MAGAZZINO PRINCIPALE"),
                                         dati::DEPOSITO_FISSO(10000, "SPACCIO AZIENDALE")};
        files::RecordFile<REC_DITTA> depositi(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                                              files::RecordFileBase::IfMissing::ReadEmpty);
        depositi.scan([&](const REC_DITTA& d) {
            magazzini.push_back(d);
            return true;
        });
        files::writeRecords(FILE_TEMP(acquisto::MAGAZZINI), magazzini);
    });
    // Code 0 is the main warehouse of the list just written: a new document proposes it, and
    // mostraSalvato replaces it with the stored one.
    DEPOSITO_DOCUMENTO = 0;

    CPAGAMENTO->setVisible(t.conPagamento);
    if (!t.conPagamento)
        CPAGAMENTO->setChecked(false);
    setWindowTitle(t.titolo);
    Label_NUMSTR->setText(t.numero);
    Label_DATREG->setText(t.data);

    TORNA_INDIETRO = false;
    CONTROLLO_FALLITO = false;
    MOSTRA_PAGINA(TabSheet1);

    DATA_NUMERAZIONE = files::dayCountFromDate(QDate::currentDate());
    DATDOC->setDayCount(DATA_NUMERAZIONE);
    // Has to come before PROSSIMO_NUMERO: it works out m_registro, the register to number in, from
    // the date just put into DATDOC.
    LEGGI_DATA();
    OPERAZIONE_PROTETTA([this] {
        PROSSIMO_NUMERO(m_registro, false);
        if (DOCUMENTO_APPOGGIO.NUMERO > 0)
            NUMDOC->setText(QString::number(DOCUMENTO_APPOGGIO.NUMERO));
    });

    ID_CLIENTE = 0;
    INTESTATARIO->clear();
    CMAGAL->clear();
    DCMAGAL->clear();
    ESIIVA->setItemIndex(0);
    DATREG->setText(DATDOC->text());
    NUMSTR->clear();
    SCONTB->clear();
    NOTDOC->clear();
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{IMP3, IVA3, TOT3, SCONTB3, DAPAG3, IMP4, IVA4, TOT4,
                                                               SCONTB4, DAPAG4, STADOC})
        campo->clear();
    // The due dates start from the registration date rather than blank, because LEGGI_RATE refuses
    // a document whose DTSCPG holds no date.
    for (ui::DateEdit* data : {DOUBL1, DOUBL2, DOUBL3, DOUBL4, DTSCPG})
        data->setText(DATDOC->text());
    // Follows the clearing of STADOC, since it enables the date fields from the count it reads
    // there.
    ABILITA_RATE();
    // a new document keeps the expense type last chosen
    if (m_documento->righeSpese) {
        SCONTA3->clear();
        SCONTE->clear();
        LEGGI_TIPO_SPESA();
    }
    RIEPILOGO->clear();
    if (RICHIAMO)
        RICHIAMO->MOSTRA(modifica);
    // Another form or another kind of document may have written the TEMP list since, so the first
    // request builds it anew.
    m_articoliDaRifare = true;
    RIGHE->CARICA_ALIQUOTE();
    RIGHE->AZZERA_CAMPI_DETTAGLIO();
    RIGHE->NDETT->clear();

    // The lines before the modification, whose stock the save takes back first.
    OPERAZIONE_PROTETTA([] {
        std::vector<REC_DETTAGLIO> righe = acquisto::righeDelDocumento();
        // A line with neither quantity nor gifts moved no stock, so there is nothing to take back
        // for it.
        std::erase_if(righe, [](const REC_DETTAGLIO& d) { return d.QUANTITA + d.OMAGGI <= 0; });
        files::writeRecords(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")), righe);
    });

    if (modifica) {
        setWindowTitle(QStringLiteral("Modifica ") + t.titolo);
        TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_CORRENTE);
        mostraSalvato();
        setUntouched(false);
        // CONTROLLA_DATA_NUMERO reads the warehouse from this field, so the stored code must be in
        // it before the check runs.
        CMAGAL->setText(QString::number(DEPOSITO_DOCUMENTO));
        // Builds DOCUMENTO and DATI_DOCUMENTO again from the fields just filled, and shows the
        // totals of the stored lines.
        CONTROLLA_DATA_NUMERO();
        setUntouched(true);
    }

    // For a new document this is where the field receives its proposal, code 0.
    CMAGAL->setText(QString::number(DEPOSITO_DOCUMENTO));
    DATDOC->setFocus();
    setUntouched(false);
}

// Copies the stored document into the fields. It reads DOCUMENTO_CORRENTE and leaves the building
// of DOCUMENTO to the check that FormShow runs next.
void TFEDITORE_ACQUISTO::mostraSalvato()
{
    const REC_DOCUMENTO& c = DOCUMENTO_CORRENTE;
    // A copy and not a reference: CARICA_FORNITORE, called below, writes into DATI_DOCUMENTO,
    // while the notes and amounts shown must be the stored ones.
    const REC_DATI_DOCUMENTO dati = DATI_DOCUMENTO;
    // Numbering starts from the document's own date, in place of today's date set by FormShow.
    DATA_NUMERAZIONE = c.DATA;
    DATDOC->setDayCount(c.DATA);
    NUMDOC->setText(QString::number(c.NUMERO));
    DATREG->setDayCount(c.DATA_RIFERIMENTO);
    NUMSTR->setText(c.RIFERIMENTO.text());
    NOTDOC->setText(dati.NOTE.text().trimmed());
    ID_CLIENTE = c.CODICE_DITTA;
    CARICA_FORNITORE();
    DEPOSITO_DOCUMENTO = c.MAGAZZINO_CARICO;
    SCONTB->setText(acquisto::importo(dati.SCONTO_B));
    ESIIVA->setItemIndex(c.ESIGIBILITA_IVA.text() == QLatin1String("R") ? 1 : 0);
    // STATO_DOCUMENTO holds the number of instalments here, whatever its name suggests.
    STADOC->setText(QString::number(c.STATO_DOCUMENTO));
    ABILITA_RATE();
    const std::array<ui::DateEdit*, 4> rate{DOUBL1, DOUBL2, DOUBL3, DOUBL4};
    const std::array<double, 4> scadenze{c.SCADENZA_RATA_1, c.SCADENZA_RATA_2, c.SCADENZA_RATA_3, c.SCADENZA_RATA_4};
    // Field k is in use when the count exceeds k + 1. With 3 instalments k = 0 and k = 1 pass, and
    // the third date comes from DATA_SCADENZA below.
    for (std::size_t k = 0; k < rate.size(); ++k)
        if (c.STATO_DOCUMENTO > static_cast<std::int32_t>(k) + 1)
            rate[k]->setDayCount(scadenze[k]);
    DTSCPG->setDayCount(c.DATA_SCADENZA);
    if (m_documento->righeSpese) {
        // The stored value is used as a button position, so it is held within the five types
        // first.
        INTERI1->setItemIndex(std::clamp(c.TIPO_ORIGINE, TIPO_SPESA::UTENZA, TIPO_SPESA::ALTRO));
        SCONTE->setText(dati.SCONTO_E > 0 ? acquisto::numero(dati.SCONTO_E) : QString());
        SCONTA3->setText(dati.SCONTO_A > 0 ? acquisto::importo(dati.SCONTO_A) : QString());
        // Has to follow the two amounts: it empties them when the type bears no withholding, and
        // sets which fields can be used.
        LEGGI_TIPO_SPESA();
    }
}

// Chooses the year and the register that go with the registration date. When the date is refused,
// DOCUMENTO.DATA stays as it was and the rest follows that value, so the caller must look at the
// result.
bool TFEDITORE_ACQUISTO::LEGGI_DATA()
{
    const auto data = DATA_OPERAZIONE(*DATDOC);
    if (data)
        DOCUMENTO.DATA = *data;
    SCEGLI_ANNO(DOCUMENTO.DATA);
    // Each year has one folder per type: a document of kind 11 takes the entry 11 of
    // CARTELLE_ACQUISTI. The year must have been chosen first, as the line above does.
    m_registro = files::joinPath(files::joinPath(CARTELLA_ANNO, CARTELLE_ACQUISTI[testi().tipo]), NOME_REGISTRO);
    return data.has_value();
}

bool TFEDITORE_ACQUISTO::LEGGI_NUMERO()
{
    DOCUMENTO.NUMERO = numeri::TESTO_A_INTERO(NUMDOC->text());
    // Zero and negative numbers are refused, since registration numbers start from 1.
    return DOCUMENTO.NUMERO > 0;
}

// Loads the party with the loader the sales side uses for customers, then takes out what has no
// place in a purchase. ID_CLIENTE must be set before the call.
bool TFEDITORE_ACQUISTO::CARICA_FORNITORE()
{
    if (!CARICA_CLIENTE())
        return false;
    // a supplier has no agent of ours
    DOCUMENTO.AGENTE = 0;
    // The country stays in the data only where the descriptor asks for it.
    if (!m_documento->nazioneFornitore)
        DATI_DOCUMENTO.NAZIONE.setText(QString());
    return true;
}

bool TFEDITORE_ACQUISTO::LEGGI_MAGAZZINO()
{
    bool numero = false;
    // The success flag matters: toInt gives 0 for an empty or non-numeric text, and 0 is the code
    // of the main warehouse.
    const std::int32_t codice = CMAGAL->text().trimmed().toInt(&numero);
    if (!numero)
        return false;
    DOCUMENTO.MAGAZZINO_CARICO = codice;
    REC_DITTA chiave = dati::nuovo<REC_DITTA>();
    // INTER1 carries the warehouse code in these records, the same field that BCMAGALClick copies
    // into CMAGAL.
    chiave.INTER1 = codice;
    std::optional<REC_DITTA> trovato;
    // A list that can't be read and a code that isn't in it give the same answer, and DCMAGAL is
    // then left as it was.
    if (!OPERAZIONE_PROTETTA([&] { trovato = dati::CERCA_DITTA(4, chiave, FILE_TEMP(acquisto::MAGAZZINI)); }) || !trovato)
        return false;
    DCMAGAL->setText(acquisto::descrizioneMagazzino(*trovato));
    return true;
}

// Rebuilds the header from nothing and checks it in a fixed order: date and number, supplier,
// document date, document number, delivery date, warehouse. The first failure stops the chain and
// gets the focus; the fields that can't fail are read in any case.
bool TFEDITORE_ACQUISTO::CONTROLLA_DATA_NUMERO()
{
    if (!INIZIA_CONTROLLO())
        return false;
    // What the other pages put into DOCUMENTO is reset too, the due dates included, so
    // PAGINA_ENTRATA calls LEGGI_RATE again after this check when it opens the payments.
    AZZERA_DOCUMENTO(DOCUMENTO);
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    DOCUMENTO.TIPO = testi().tipo;
    // Minus one stands for no warehouse, as 0 is the main one: a purchase takes goods out of none,
    // and a document covering others loads none either.
    DOCUMENTO.MAGAZZINO_SCARICO = -1;
    if (m_documento->righeDaDocumenti)
        DOCUMENTO.MAGAZZINO_CARICO = -1;

    VerificaAPassi verifica;
    // Both are read before either result is tested, so a wrong date doesn't keep the number from
    // reaching DOCUMENTO.
    const bool data = LEGGI_DATA();
    const bool numero = LEGGI_NUMERO();
    if (!data || !numero) {
        // With both wrong the focus goes to the date; it goes to the number only when the date is
        // good.
        verifica.fallisce(data ? static_cast<QWidget*>(NUMDOC) : DATDOC,
                          QStringLiteral("Data e/o numero di registrazione non corretti"));
    } else if (!CARICA_FORNITORE()) {
        // The list opens at once in place of a message, but this run still counts as failed: the
        // supplier chosen takes effect at the next check.
        verifica.passo(false, BLISTA);
        BLISTAClick();
    } else {
        if (RICHIAMO)
            RICHIAMO->ADEGUA_DATA_CONSEGNA();
        const auto dataDocumento = DATA_OPERAZIONE(*DATREG);
        // The document can't be later than its registration. Registered on day 45000, one dated
        // 45000 passes, while 45001 exceeds 45000.1 and is refused.
        if (!dataDocumento || *dataDocumento > DOCUMENTO.DATA + acquisto::TOLLERANZA_DATE) {
            verifica.fallisce(DATREG, m_documento->dataSuccessiva);
        } else {
            DOCUMENTO.DATA_RIFERIMENTO = *dataDocumento;
            DOCUMENTO.RIFERIMENTO = NUMSTR->text().trimmed();
            if (NUMSTR->text().trimmed().isEmpty())
                verifica.fallisce(NUMSTR, m_documento->numeroMancante);
            else if (RICHIAMO && !RICHIAMO->REGOLA_DATA_CONSEGNA())
                verifica.fallisce(RICHIAMO->DATPEC, MESSAGGIO_DATA_CONSEGNA());
            else if (!m_documento->righeDaDocumenti && !m_documento->righeSpese && !LEGGI_MAGAZZINO())
                verifica.fallisce(CMAGAL, QStringLiteral("Scegli il magazzino di carico merce"));
        }
    }

    // read whatever failed, so the totals always show what the page holds
    if (m_documento->conAcconto)
        DATI_DOCUMENTO.SCONTO_B = numeri::TESTO_A_REALE(SCONTB->plainText(), 2);
    // Any position other than the second counts as immediate, so the field is never left blank.
    DOCUMENTO.ESIGIBILITA_IVA = ESIIVA->itemIndex() == 1 ? QStringLiteral("R") : QStringLiteral("I");
    if (m_documento->righeSpese)
        LEGGI_TIPO_SPESA();
    DATI_DOCUMENTO.NOTE = NOTDOC->text();
    if (RICHIAMO)
        RICHIAMO->LEGGI_IDENTIFICATIVO();
    // Has to come after the advance, the VAT treatment and the expense type, because the amount to
    // pay depends on all three.
    MOSTRA_TOTALI();

    if (verifica.fallita()) {
        CONTROLLO_FALLITO = true;
        verifica.campo()->setFocus();
    }
    // Answers from the shared flag rather than from the local check, so a failure raised by a
    // method called on the way counts too.
    return !CONTROLLO_FALLITO;
}

// Opens as many date fields as the instalments need beyond the last. With 3, DOUBL1 and DOUBL2 are
// enabled (3 > 1, 3 > 2) and the other two are not; with 0 or 1 none is.
void TFEDITORE_ACQUISTO::ABILITA_RATE()
{
    const std::int32_t rate = numeri::TESTO_A_INTERO(STADOC->plainText());
    DOUBL1->setEnabled(rate > 1);
    DOUBL2->setEnabled(rate > 2);
    DOUBL3->setEnabled(rate > 3);
    DOUBL4->setEnabled(rate > 4);
}

// Goes through every date even after one fails, so DOCUMENTO receives all that can be read. It
// shows no message: CONTROLLA_DATI_GENERALI acts on the result, while PAGINA_ENTRATA ignores it.
bool TFEDITORE_ACQUISTO::LEGGI_RATE()
{
    std::int32_t rate = numeri::TESTO_A_INTERO(STADOC->plainText());
    ABILITA_RATE();
    bool lette = true;
    const std::array<ui::DateEdit*, 4> campi{DOUBL1, DOUBL2, DOUBL3, DOUBL4};
    const std::array<double*, 4> scadenze{&DOCUMENTO.SCADENZA_RATA_1, &DOCUMENTO.SCADENZA_RATA_2,
                                          &DOCUMENTO.SCADENZA_RATA_3, &DOCUMENTO.SCADENZA_RATA_4};
    for (std::size_t k = 0; k < campi.size(); ++k) {
        // A date field beyond the count is skipped, so its content can't make the reading fail.
        // With 2 instalments only DOUBL1 is read.
        if (rate <= static_cast<std::int32_t>(k) + 1)
            continue;
        if (const auto data = campi[k]->dayCount())
            *scadenze[k] = *data;
        else
            lette = false;
    }
    // A count of 6 becomes 0, the field is emptied and the date fields are disabled again, so
    // STATO_DOCUMENTO never exceeds five.
    if (rate > acquisto::RATE_MASSIME) {
        rate = 0;
        STADOC->clear();
        ABILITA_RATE();
        lette = false;
    }
    DOCUMENTO.STATO_DOCUMENTO = rate;
    // The last due date is required even without instalments, where it is the only one.
    if (const auto ultima = DTSCPG->dayCount())
        DOCUMENTO.DATA_SCADENZA = *ultima;
    else
        lette = false;
    return lette;
}

// Checks the payments: every date needed must be there, and the dates must not run backwards. The
// totals are refreshed only when both hold.
bool TFEDITORE_ACQUISTO::CONTROLLA_DATI_GENERALI()
{
    if (!INIZIA_CONTROLLO())
        return false;
    if (!LEGGI_RATE()) {
        CONTROLLO_FALLITO = true;
        // Only forms with the instalments on the payments page change page here; the focus goes to
        // the count either way.
        if (m_documento->rateInPagina)
            MOSTRA_PAGINA(TabSheet4);
        STADOC->setFocus();
        return false;
    }
    const std::int32_t rate = DOCUMENTO.STATO_DOCUMENTO;
    if (rate >= 2) {
        const std::array<double, 4> scadenze{DOCUMENTO.SCADENZA_RATA_1, DOCUMENTO.SCADENZA_RATA_2,
                                             DOCUMENTO.SCADENZA_RATA_3, DOCUMENTO.SCADENZA_RATA_4};
        // Joins the dates in use with the final one: 4 instalments take the first three and then
        // DATA_SCADENZA. LEGGI_RATE has capped the count at five, so rate - 1 never passes the end
        // of the array.
        std::vector<double> catena(scadenze.begin(), scadenze.begin() + (rate - 1));
        catena.push_back(DOCUMENTO.DATA_SCADENZA);
        for (std::size_t k = 1; k < catena.size(); ++k) {
            // Equal dates are allowed, only a step back is refused. With days 100, 130 and 120,
            // the first pair passes, then 120.1 < 130 stops the document.
            if (catena[k] + acquisto::TOLLERANZA_DATE < catena[k - 1]) {
                CONTROLLO_FALLITO = true;
                ui::information(QStringLiteral("Controlla le date delle rate"));
                if (m_documento->rateInPagina)
                    MOSTRA_PAGINA(TabSheet4);
                // The focus goes to the first date whichever pair is out of order.
                DOUBL1->setFocus();
                return false;
            }
        }
    }
    MOSTRA_TOTALI();
    return true;
}

// The totals of the lines as typed: the deductible shares of stored purchases
// play no part while the document is edited, and a sixth rate is told by the
// full check, not at every page.
void TFEDITORE_ACQUISTO::MOSTRA_TOTALI()
{
    // If the lines can't be read, the totals stay as constructed here and the fields are still
    // rewritten from them.
    dati::Totali totali;
    OPERAZIONE_PROTETTA([&] {
        const std::vector<REC_DETTAGLIO> righe = acquisto::righeDelDocumento();
        totali = dati::TOTALI_RIGHE(righe, DOCUMENTO.ESIGIBILITA_IVA.text(), false);
    });
    const double acconto = DATI_DOCUMENTO.SCONTO_B;
    double onere = 0;
    double ritenuta = 0;
    if (m_documento->righeSpese) {
        // Read from the text whether or not the fields are enabled, which is why LEGGI_TIPO_SPESA
        // empties them when they don't apply.
        DATI_DOCUMENTO.SCONTO_E = numeri::TESTO_A_REALE(SCONTE->plainText(), 5);
        DATI_DOCUMENTO.SCONTO_A = numeri::TESTO_A_REALE(SCONTA3->plainText(), 5);
        // The typed text gives way to the formatted amount, and zero is shown as a blank field.
        SCONTE->setText(DATI_DOCUMENTO.SCONTO_E > 0 ? acquisto::importo(DATI_DOCUMENTO.SCONTO_E) : QString());
        SCONTA3->setText(DATI_DOCUMENTO.SCONTO_A > 0 ? acquisto::importo(DATI_DOCUMENTO.SCONTO_A) : QString());
        onere = DATI_DOCUMENTO.SCONTO_E;
        ritenuta = DATI_DOCUMENTO.SCONTO_A;
    }
    // The advance is taken off here, after the supplier's due has been worked out: 1,220 due with
    // 200 already paid shows 1,020. Nothing stops the result at zero, so a larger advance gives a
    // negative amount.
    const double netto = dati::DOVUTO_AL_FORNITORE(totali, DOCUMENTO.ESIGIBILITA_IVA.text(), onere, ritenuta) - acconto;
    // The payments page and the summary page show the same five amounts. Each row must list its
    // fields in the order of the names bound here, or an amount lands in the wrong one.
    for (auto [imponibile, iva, documento, versato, daPagare] :
         {std::array<ui::TextEdit*, 5>{IMP3, IVA3, TOT3, SCONTB3, DAPAG3},
          std::array<ui::TextEdit*, 5>{IMP4, IVA4, TOT4, SCONTB4, DAPAG4}}) {
        imponibile->setText(acquisto::importo(totali.imponibile));
        iva->setText(acquisto::importo(totali.iva));
        documento->setText(acquisto::importo(totali.totale));
        versato->setText(acquisto::importo(acconto));
        daPagare->setText(acquisto::importo(netto));
    }
}

void TFEDITORE_ACQUISTO::LEGGI_TIPO_SPESA()
{
    // INTERI1 exists on expense forms only; on the others there is no type to read.
    if (!INTERI1)
        return;
    // A position below the first type is raised to it, so TIPO_ORIGINE always holds a valid type.
    DOCUMENTO.TIPO_ORIGINE = std::max(INTERI1->itemIndex(), TIPO_SPESA::UTENZA);
    const bool ritenuta = CON_RITENUTA(DOCUMENTO.TIPO_ORIGINE);
    for (QWidget* w : std::initializer_list<QWidget*>{LSCONTA, SCONTA3, LSCONTE, SCONTE})
        w->setEnabled(ritenuta);
    // Disabling alone isn't enough: MOSTRA_TOTALI reads the texts, and amounts left from a former
    // type would still change what is to pay.
    if (!ritenuta) {
        SCONTA3->clear();
        SCONTE->clear();
    }
}

void TFEDITORE_ACQUISTO::SCONTEExit()
{
    if (!IGNORA())
        MOSTRA_TOTALI();
}

// Runs the full check, then the checks on the recalled invoice and on the articles, and only then
// composes the text. Missing VAT codes are told last, with the summary already on show, so the
// user can see the lines concerned.
bool TFEDITORE_ACQUISTO::CONTROLLA_E_RIEPILOGA()
{
    if (IGNORA())
        return false;
    RIEPILOGO->clear();
    if (!CONTROLLO_COMPLETO())
        return false;
    // each of these checks has already told why it refuses the document
    if ((RICHIAMO && !RICHIAMO->CONTROLLA_DOCUMENTO()) || (m_documento->conMovimenti && !CONTROLLA_ARTICOLI())) {
        // The checks above only return false; the shared flag is raised here for both.
        CONTROLLO_FALLITO = true;
        return false;
    }

    const REC_DOCUMENTO& t = DOCUMENTO;
    QStringList righe;
    righe << m_documento->primaRigaRiepilogo + t.RIFERIMENTO.text().trimmed() + QStringLiteral(" - del ")
                 + files::formatDayCount(t.DATA_RIFERIMENTO);
    righe << QStringLiteral("   Registrato al n° ") + QString::number(t.NUMERO) + QStringLiteral(" - in data ")
                 + files::formatDayCount(t.DATA);
    righe << QStringLiteral("   Fornitore: ") + t.RAGIONE_SOCIALE.text().trimmed() + QLatin1Char(' ')
                 + t.DENOMINAZIONE_2.text().trimmed();
    if (m_documento->righeDaDocumenti)
        righe << QStringLiteral("   Esigibilità IVA ") + t.ESIGIBILITA_IVA.text();
    QString scadenze;
    // No instalments and a single one are the same case: one due date, printed after the label.
    if (t.STATO_DOCUMENTO < 2) {
        scadenze = QStringLiteral("Scadenza ");
    } else {
        const std::array<double, 4> rate{t.SCADENZA_RATA_1, t.SCADENZA_RATA_2, t.SCADENZA_RATA_3, t.SCADENZA_RATA_4};
        scadenze = QStringLiteral("RATE: ") + QString::number(t.STATO_DOCUMENTO) + QLatin1Char(' ')
                   + files::formatDayCount(rate[0]);
        // Prints the dates between the first and the last. With 4 instalments it adds rate[1] and
        // rate[2]; rate[0] is already there and the fourth is DATA_SCADENZA, added below.
        for (std::int32_t k = 1; k < t.STATO_DOCUMENTO - 1; ++k)
            scadenze += QLatin1Char(' ') + files::formatDayCount(rate[static_cast<std::size_t>(k)]);
    }
    righe << QStringLiteral("   ") + scadenze + QLatin1Char(' ') + files::formatDayCount(t.DATA_SCADENZA);
    if (!DATI_DOCUMENTO.NOTE.text().trimmed().isEmpty())
        righe << QStringLiteral("Note: ") + DATI_DOCUMENTO.NOTE.text().trimmed();
    righe << QStringLiteral("---------------------------- PRODOTTI ----------------------------");

    double prodotti = 0;
    double imponibile = 0;
    int contatore = 0;
    OPERAZIONE_PROTETTA([&] {
        for (REC_DETTAGLIO r : acquisto::righeDelDocumento()) {
            // A threshold instead of zero, so a trace left by rounding isn't listed as a line.
            // CONTROLLA_ARTICOLI uses the same one, so the row number in its messages matches the
            // number shown here.
            if (r.QUANTITA + r.OMAGGI <= 9e-5)
                continue;
            TOGLI_SPAZI_DETTAGLIO(r);
            ++contatore;
            // Gifts count as products but not as value: 10 pieces and 2 gifts at a discounted
            // price of 5 give 12 products and a taxable amount of 50.
            prodotti += r.QUANTITA + r.OMAGGI;
            imponibile += r.QUANTITA * PREZZO_SCONTATO(r);
            QString riga = QStringLiteral(" - ") + QString::number(contatore) + QStringLiteral(" - ")
                           + r.UNITA_MISURA.text() + QLatin1Char(' ') + acquisto::numero(r.QUANTITA);
            if (r.OMAGGI > 0)
                riga += QStringLiteral(" + omaggi: ") + acquisto::numero(r.OMAGGI);
            // Lines taken over from other documents are listed without code and lot.
            if (!m_documento->righeDaDocumenti) {
                riga += QStringLiteral(" cod.") + r.CODICE.text() + QStringLiteral(" - ");
                if (!r.LOTTO.text().isEmpty())
                    riga += QStringLiteral(" - lotto: ") + r.LOTTO.text();
            }
            righe << riga + QStringLiteral(" - ") + r.DESCRIZIONE.text();
        }
    });
    righe << QStringLiteral("------------------------------------------------------------------");
    righe << QStringLiteral("             Numero totale prodotti: ") + acquisto::numero(prodotti)
                 + QStringLiteral("       Imponibile totale € ") + acquisto::numero(imponibile);
    QStringList senzaCodice;
    if (RICHIAMO) {
        // Differences from the electronic invoice are a warning in the text and don't stop the
        // save, unlike the missing VAT codes below.
        const QStringList differenze = RICHIAMO->DIFFERENZE();
        if (!differenze.isEmpty()) {
            righe << QString();
            righe << QStringLiteral("ATTENZIONE: il documento non corrisponde al riepilogo IVA della fattura elettronica:");
            for (const QString& d : differenze)
                righe << QStringLiteral("   ") + d;
        }
        senzaCodice = RICHIAMO->RIGHE_SENZA_CODICE_IVA();
        if (!senzaCodice.isEmpty()) {
            righe << QString();
            righe << QStringLiteral("MANCA IL CODICE IVA: nessun codice delle Aliquote IVA ha l'aliquota e la "
                                    "natura di queste righe:");
            for (const QString& r : senzaCodice)
                righe << QStringLiteral("   ") + r;
        }
    }
    RIEPILOGO->setPlainText(righe.join(QLatin1Char('\n')));
    // every line is saved with a VAT code of the table, as a typed one is
    if (!senzaCodice.isEmpty()) {
        CONTROLLO_FALLITO = true;
        ui::information(RichiamoFattura::MESSAGGIO_SENZA_CODICE_IVA(senzaCodice));
        return false;
    }
    return true;
}

// Stops at the first line that can't go into stock and names it by its position among the lines
// that count. A failed reading also refuses the document, since nothing has then been checked.
bool TFEDITORE_ACQUISTO::CONTROLLA_ARTICOLI()
{
    // The refusal is only noted inside the protected operation; the message and the change of page
    // follow once the reading is over.
    QString rifiuto;
    const bool letto = OPERAZIONE_PROTETTA([&] {
        // One index of the article table serves the whole loop, so the table isn't opened again
        // for each line.
        const dati::IndiceCodifiche articoli;
        int posizione = 0;
        for (const REC_DETTAGLIO& r : acquisto::righeDelDocumento()) {
            if (r.QUANTITA + r.OMAGGI <= 9e-5)
                continue;
            ++posizione;
            // Lines of this class are let through without looking up the code or asking for a lot.
            if (r.TIPO_ARTICOLO == TIPO_ARTICOLO::SV)
                continue;
            const QString riga = QStringLiteral("La riga %1 (%2)").arg(posizione).arg(r.DESCRIZIONE.text().trimmed().left(60));
            if (!articoli.articolo(r.CODICE.trimmedBytes())) {
                rifiuto = riga + QStringLiteral(" caricherebbe in magazzino il codice \"%1\", che non è un articolo "
                                                "dell'anagrafica: scegli l'articolo o cancella la riga.")
                                     .arg(r.CODICE.text().trimmed());
                return;
            }
            // what the lines page asks of a line it confirms, asked of the lines it never saw (a recall's)
            if (r.TIPO_ARTICOLO == TIPO_ARTICOLO::MP && r.LOTTO.text().trimmed().isEmpty()) {
                rifiuto = riga + QStringLiteral(" è una materia prima senza lotto: Lotto obbligatorio.");
                return;
            }
        }
    });
    if (!letto)
        return false;
    if (!rifiuto.isEmpty()) {
        ui::information(rifiuto);
        MOSTRA_PAGINA(TabSheet2);
        return false;
    }
    return true;
}

// Checks the first page on entering the lines or the payments, and the whole document on entering
// the summary. Going back to the first page checks nothing, so the user can always return to
// correct it.
void TFEDITORE_ACQUISTO::PAGINA_ENTRATA(int pagina)
{
    QWidget* entrata = PCBOLLA->widget(pagina);
    if (entrata == TabSheet2 || entrata == TabSheet4) {
        // Also needed for its effect: the lines and the totals work on the DOCUMENTO it has just
        // rebuilt.
        if (!CONTROLLA_DATA_NUMERO()) {
            MOSTRA_PAGINA(TabSheet1);
            DATDOC->setFocus();
            return;
        }
        if (entrata == TabSheet4) {
            // The result is ignored on purpose of the page: incomplete due dates can't bar the way
            // to the place where they are typed. CONTROLLA_DATI_GENERALI refuses them later.
            LEGGI_RATE();
            MOSTRA_TOTALI();
        } else {
            if (m_documento->righeSpese)
                RIGHE->AZZERA_CAMPI_DETTAGLIO();
            OPERAZIONE_PROTETTA([this] { RIGHE->ELENCA_DETTAGLI(); });
            RIGHE->primoCampo()->setFocus();
        }
    } else if (entrata == TabSheet3) {
        if (CONTROLLA_E_RIEPILOGA())
            BCONF->setFocus();
    }
}

void TFEDITORE_ACQUISTO::BLISTAClick()
{
    // A cancelled choice leaves ID_CLIENTE alone, and the supplier chosen before, if there is one,
    // is simply loaded again.
    if (SCEGLI_DA_ELENCO(PERCORSO_DITTE()) && ID_SCELTO >= 0)
        ID_CLIENTE = ID_SCELTO;
    // The VAT treatment is taken from DOCUMENTO as the loading of the supplier has left it,
    // replacing what was selected on the page.
    if (CARICA_FORNITORE())
        ESIIVA->setItemIndex(DOCUMENTO.ESIGIBILITA_IVA.text() == QLatin1String("R") ? 1 : 0);
}

void TFEDITORE_ACQUISTO::BNUOVAdittaClick()
{
    NUOVA_DITTA();
}

void TFEDITORE_ACQUISTO::BMODIFICADITTAClick()
{
    // The supplier is loaded first because the record handed over below is the one in DITTA.
    if (ID_CLIENTE < 1 || !CARICA_FORNITORE())
        return;
    // These globals are how the company form learns what to edit, so they must be set before it is
    // shown.
    DA_MENU = false;
    DITTA_IN_MODIFICA = DITTA;
    SEDE = SEDE_DITTA;
    MOSTRA_FORM(QStringLiteral("FTAB_DITTE"));
    // Loaded once more, so that the document takes up what was changed in the company form.
    CARICA_FORNITORE();
}

void TFEDITORE_ACQUISTO::DATREGEnter()
{
    // Reaching the document date without a valid supplier opens the list, unless the focus moves
    // only because the page is changing.
    if (!IGNORA() && !PAGINA_IN_CAMBIO() && !CARICA_FORNITORE())
        BLISTAClick();
}

void TFEDITORE_ACQUISTO::DATREGExit()
{
    if (IGNORA())
        return;
    if (RICHIAMO)
        RICHIAMO->ADEGUA_DATA_CONSEGNA();
    const auto registrazione = DATA_OPERAZIONE(*DATDOC);
    const auto data = DATA_OPERAZIONE(*DATREG);
    // The same rule as in CONTROLLA_DATA_NUMERO, applied at once: the focus returns to the field
    // and no expiry is proposed from a refused date.
    if (!data || !registrazione || *data > *registrazione + acquisto::TOLLERANZA_DATE) {
        DATREG->setFocus();
        return;
    }
    // A document of 1 March proposes 30 May. The proposal replaces whatever date the field held.
    if (DATSCA && !m_documento->righeSpese)
        DATSCA->setDayCount(*data + acquisto::GIORNI_SCADENZA_LOTTO);
}

void TFEDITORE_ACQUISTO::NUMSTRExit()
{
    if (!IGNORA() && NUMSTR->text().trimmed().isEmpty())
        NUMSTR->setFocus();
}

void TFEDITORE_ACQUISTO::DATDOCExit()
{
    DATA_LASCIATA();
}

void TFEDITORE_ACQUISTO::INSERISCI_PAGINA(int posizione, QWidget* pagina, const QString& titolo)
{
    PCBOLLA->insertTab(posizione, pagina, titolo);
    // A new page shifts those after it, so the captions that name a page number have to be worked
    // out again.
    numeraPulsanti();
}

void TFEDITORE_ACQUISTO::numeraPulsante(QPushButton* pulsante, QWidget* pagina, int verso)
{
    // indexOf counts from 0 and captions from 1. From the third page (index 2), verso -1 gives
    // "Pagina 2" and verso 1 gives "Pagina 4".
    pulsante->setText(QStringLiteral("Pagina ") + QString::number(PCBOLLA->indexOf(pagina) + verso + 1));
}

void TFEDITORE_ACQUISTO::numeraPulsanti()
{
    numeraPulsante(BDAPAG1A2, TabSheet1, 1);
    numeraPulsante(BDAPAG2A1, TabSheet2, -1);
    numeraPulsante(BDAPAG2A3, TabSheet2, 1);
    numeraPulsante(BDAPAG3A2, TabSheet4, -1);
    numeraPulsante(BDAPAG3A4, TabSheet4, 1);
    numeraPulsante(BDAPAG4A3, TabSheet3, -1);
}

void TFEDITORE_ACQUISTO::BCMAGALClick()
{
    setUntouched(false);
    OPERAZIONE_PROTETTA([this] {
        const QString elenco = FILE_TEMP(acquisto::MAGAZZINI);
        if (!SCEGLI_DA_ELENCO(elenco))
            return;
        std::int32_t posizione = 0;
        // ID_SCELTO identifies the record, not the warehouse, so the record is found first and its
        // code read from DITTA, where the search leaves it.
        if (CERCA_DITTA_PER_ID(ID_SCELTO, elenco, posizione)) {
            CMAGAL->setText(QString::number(DITTA.INTER1));
            DCMAGAL->setText(acquisto::descrizioneMagazzino(DITTA));
        }
    });
    CMAGAL->setFocus();
}

void TFEDITORE_ACQUISTO::CMAGALExit()
{
    // An unknown or empty code keeps the focus in the field; a good one has already updated
    // DCMAGAL and DOCUMENTO.
    if (!IGNORA() && !LEGGI_MAGAZZINO())
        CMAGAL->setFocus();
}

void TFEDITORE_ACQUISTO::STADOCExit()
{
    if (!IGNORA())
        ABILITA_RATE();
}

void TFEDITORE_ACQUISTO::STAMPA()
{
    FACQ_STAMPA_DOC::BSTAMPAClick();
}

QString TFEDITORE_ACQUISTO::FILE_DA_STAMPARE() const
{
    return QStringLiteral("DOCUMENTO_ACQUISTO.DAT");
}

void TFEDITORE_ACQUISTO::BANTEClick()
{
    ANTEPRIMA();
}

void TFEDITORE_ACQUISTO::DOPO_IL_SALVATAGGIO()
{
    // Belongs after the save, because the file of the recalled invoice is to be moved only once
    // its document is registered.
    if (RICHIAMO)
        RICHIAMO->SPOSTA_FILE_REGISTRATO();
}

void TFEDITORE_ACQUISTO::BCONFClick()
{
    // The payment is recorded only when the type provides for it, whatever the state of the
    // checkbox.
    CONFERMA(false, testi().conPagamento && CPAGAMENTO->isChecked());
}

// Returns the path of the article list, building it only when it is marked stale or the file is
// gone. Whoever changes what the list should hold must set m_articoliDaRifare.
QString TFEDITORE_ACQUISTO::ELENCO_ARTICOLI()
{
    const QString elenco = FILE_TEMP(QStringLiteral("CODIFICHE.TAB"));
    if (m_articoliDaRifare || !files::fileExists(elenco)) {
        if (m_documento->righeSpese) {
            ELENCO_CODICI_SPESA();
        } else {
            // The classes form a range that starts at MP: it normally ends at SV, and the beer
            // checkbox extends it to CB. Forms without the checkbox have a null CBIRRE and keep
            // the shorter range.
            const std::int32_t ultimaClasse = CBIRRE && CBIRRE->isChecked() ? TIPO_ARTICOLO::CB : TIPO_ARTICOLO::SV;
            acquisto::elencoArticoli(TIPO_ARTICOLO::MP, ultimaClasse);
        }
        m_articoliDaRifare = false;
    }
    return elenco;
}

void TFEDITORE_ACQUISTO::CBIRREClick()
{
    // Only marks the list; the reading of the table waits until the list is next asked for.
    m_articoliDaRifare = true;
}

// Every line's gifts bear VAT.
void TFEDITORE_ACQUISTO::IVAOMAGGIClick()
{
    // Sets the flag on the lines present now and writes the whole file back. The message appears
    // only if both the reading and the writing succeeded.
    const bool fatto = OPERAZIONE_PROTETTA([] {
        std::vector<REC_DETTAGLIO> righe = acquisto::righeDelDocumento();
        for (REC_DETTAGLIO& r : righe)
            r.IVA_OMAGGI = 1;
        files::writeRecords(FILE_TEMP(acquisto::DETTAGLI), righe);
    });
    if (fatto)
        ui::information(QStringLiteral("Tutti gli omaggi saranno con imponibile e IVA esposti"));
}
