/*
 * Builds and drives a tabbed entry form for sales documents whose variants differ by a
 * DocumentoDigitato record: texts, register folder, visible rows and row rules. The constructor
 * builds the pages from that record, and FormShow then resets the fields or loads a saved document
 * over the defaults. Checks copy the fields into the shared records DOCUMENTO and DATI_DOCUMENTO,
 * reporting faults through CONTROLLO_FALLITO and TORNA_INDIETRO. The summary is composed from
 * those records and the temporary detail file, so it must come after the checks. The date has to
 * be read before a number is proposed, because that step also sets the register path.
 */
#include "sales/UKIT_DOCUMENTO_DIGITATO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "einvoice/fatturapa/UFATTURA_XML.h"
#include "einvoice/fatturapa/USCRITTORE_FATTURA_XML.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "sales/UKIT_ACCOMPAGNATORIA.h"
#include "sales/UKIT_NOTA_RIFERITA.h"
#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shared by the field label and the messages about a refused code, so both name the field alike.
const QString ETICHETTA_MODALITA_PAGAMENTO = QStringLiteral("Modalità di pagamento");

constexpr int LARGHEZZA_INTESTAZIONE = 420;

// A text counts as given when it sorts after "!".
bool dato(const QString& testo)
{
    // The comparison goes by character code, so an empty text counts as missing, and so does one
    // that begins with a blank (0x20 comes before 0x21), even if letters follow it.
    return testo.compare(QLatin1String("!")) > 0;
}

QString numero(double x)
{
    return numeri::FORMATTA_NUMERO(0, 0, x);
}

} // namespace

// The record is built on the first call and lives until the program ends, which matters because
// the form keeps a pointer to it. The values are positional: a field added in the middle of the
// struct shifts the ones after it here and in NOTA_SENZA_RIFERIMENTI. Type 0 leaves the choice to
// MODO, see tipo().
const DocumentoDigitato& FATTURA_IMMEDIATA()
{
    static const DocumentoDigitato d{
        "FFAT_IMMEDIATA",
        QStringLiteral("Fattura Immediata per Acconto di fornitura o Saldo di servizi"),
        0,
        "FATTURE_IMM",
        true,
        true,
        true,
        true,
        true,
        false,
        true,
        true,
        QStringLiteral("20"),
        QStringLiteral("Causale da stampare sul documento"),
        QStringLiteral("Fattura elettronica"),
        QStringLiteral("TD01"),
        QStringLiteral("Dopo la conferma stampa la fattura"),
        QStringLiteral("Genera XMLfattura elettronica  "),
        QStringLiteral("Anteprima Fattura"),
        QStringLiteral("Omaggio con IVA e IMPONIBILE esposti in fattura"),
        {QStringLiteral("Identificativo o PEC obbligatori per la fattura elettronica"),
         QStringLiteral("Senza PEC e con identificativo 0000000 la fattura non verrà recapitata al destinatario"),
         false},
    };
    return d;
}

// The fixed type 7 wins over MODO in tipo(), and FormShow also writes it into a saved document
// opened for editing.
const DocumentoDigitato& NOTA_SENZA_RIFERIMENTI()
{
    static const DocumentoDigitato d{
        "FNC_SENZA_RIFERIMENTI",
        QStringLiteral("Nota di Credito senza riferimenti"),
        7,
        "NOTE_CREDITO",
        false,
        false,
        false,
        false,
        false,
        true,
        false,
        false,
        QString(),
        QStringLiteral("Causale"),
        QStringLiteral("Nota di Credito Elettronica"),
        QStringLiteral("TD04"),
        QStringLiteral("Dopo la conferma stampa la Nota di Credito"),
        QStringLiteral("Genera XML nota di credito elettronica  "),
        QStringLiteral("Anteprima Nota di Credito"),
        QStringLiteral("Omaggio con IVA e IMPONIBILE esposti nella Nota di Credito"),
        {QStringLiteral("Identificativo o PEC obbligatori per la nota di credito elettronica"),
         QStringLiteral("Senza PEC e con identificativo 0000000 la nota di credito non verrà recapitata al destinatario"),
         true},
    };
    return d;
}

// Keeps the address of the record, not a copy, so the record must outlive the form. The order of
// the building steps counts: the customer page has to exist before the general data are built,
// since its presence decides where the customer fields go, and the exit handlers come last because
// they need the finished fields.
TFDOCUMENTO_DIGITATO::TFDOCUMENTO_DIGITATO(const DocumentoDigitato& documento)
    : TFEDITORE_DOCUMENTO(QString::fromLatin1(documento.nomeForm), documento.testi)
    , m_documento(&documento)
{
    setWindowTitle(documento.titolo);

    auto* pagine = ui::named(new ui::PageControl(this), "PCBOLLA");
    // The member numbers don't follow the tab order: TabSheet4 is the electronic invoice and comes
    // third, TabSheet3 is the summary and comes last. The names in `pagine` follow the tab order.
    TabSheet1 = ui::named(new QWidget, documento.pagine[0]);
    TabSheet2 = ui::named(new QWidget, documento.pagine[1]);
    TabSheet4 = ui::named(new QWidget, documento.pagine[2]);
    TabSheet3 = ui::named(new QWidget, documento.pagine[3]);
    pagine->addTab(TabSheet1, QStringLiteral("Dati Generali"));
    pagine->addTab(TabSheet2, QStringLiteral("Dettagli "));
    pagine->addTab(TabSheet4, documento.paginaElettronica);
    pagine->addTab(TabSheet3, QStringLiteral("Riepilogo - Conferma"));
    if (documento.paginaDestinatario) {
        PaginaDestinatario = ui::named(new QWidget, documento.paginaDestinatario);
        // Inserted between the general data and the details, which moves the later tabs by one.
        // PAGINA_ENTRATA compares widgets rather than indexes, so it isn't affected.
        pagine->insertTab(1, PaginaDestinatario, QStringLiteral("Destinatario"));
        PAGINA_DESTINATARIO = PaginaDestinatario;
    }
    IMPOSTA_PAGINE(pagine, TabSheet1, TabSheet4);

    costruisciDatiGenerali();
    costruisciDettagli();
    costruisciFatturaElettronica();
    costruisciRiepilogo();
    collegaUscite();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pagine);
}

// Creates the fields and then binds them to record members in m_datiGenerali and m_testata. The
// same bindings serve both directions: mostraSalvato shows a record through them and
// CONTROLLA_DATI_GENERALI fills one. The customer fields must be built before the binding, because
// NOTPAG, ESIIVA, DTSCPG and INCAUS are created there.
void TFDOCUMENTO_DIGITATO::costruisciDatiGenerali()
{
    auto* campi = new QWidget(TabSheet1);
    ui::FieldColumn c(new QFormLayout(campi));
    DATDOC = c.date("DATDOC", QStringLiteral("Data"));
    NUMDOC = c.digits("NUMDOC", QStringLiteral("Numero"), 90, 9);
    // Called at this point so that, without a page of their own, the customer rows land in the
    // same form layout between the number and the reason.
    if (!PaginaDestinatario)
        costruisciDestinatario(campi);
    else
        costruisciPaginaDestinatario();

    CAUTRA = c.text("CAUTRA", m_documento->etichettaCausale, 300, 30);
    NOTDOC = c.text("NOTDOC", QStringLiteral("Note"), LARGHEZZA_INTESTAZIONE, 240);
    BNOTE = ui::makeButton(campi, "BNOTE", QStringLiteral("Elenco note"), ui::Focus::None);
    connect(BNOTE, &QPushButton::clicked, this, [this] { BNOTEClick(); });
    c.beside({BNOTE});
    NOTRIF = c.memo("NOTRIF", QStringLiteral("Riferimento"), LARGHEZZA_INTESTAZIONE, 50, 240);
    // Rows a document doesn't use are hidden, not left out: FormShow resets these widgets without
    // testing the options, so they have to exist.
    ui::setRowVisible(c.layout(), NOTRIF, m_documento->conRiferimento);
    CAMPI_DATI_GENERALI = c.layout();

    m_datiGenerali.testo(NOTPAG, &REC_DATI_DOCUMENTO::NOTE_PAGAMENTO)
        .testo(CAUTRA, &REC_DATI_DOCUMENTO::CAUSALE)
        .testo(NOTDOC, &REC_DATI_DOCUMENTO::NOTE);
    // A field that is hidden here isn't bound, so its blank text isn't copied over the record when
    // the form is read back. The due date and the reason choice below follow the same rule.
    if (m_documento->conRiferimento)
        m_datiGenerali.testo(NOTRIF, &REC_DATI_DOCUMENTO::RIFERIMENTI);
    m_testata.lettera(ESIIVA, &REC_DOCUMENTO::ESIGIBILITA_IVA, QStringLiteral("IS"));
    if (m_documento->conScadenza)
        m_testata.data(DTSCPG, &REC_DOCUMENTO::DATA_SCADENZA);
    if (m_documento->conCausale)
        m_testata.scelta(INCAUS, &REC_DOCUMENTO::CAUSALE);

    QHBoxLayout* pulsanti = ui::buttonRow(
        TabSheet1, {{&BDAPAG1A2, "BDAPAG1A2", QStringLiteral("Pagina 2"), [this] { PAGINA_SEGUENTE(); }},
                    ui::stretch(),
                    BOTTONE_INFO(&BINFO, [this] { return m_documento->manuale; })});
    // Without a manual the button stays in place but does nothing. The bare disconnect() drops the
    // button's signal connections whoever made them, so a connection meant to last must be added
    // after this point.
    if (m_documento->manuale.isEmpty()) {
        BINFO->disconnect();
    }
    auto* layout = new QVBoxLayout(TabSheet1);
    layout->addWidget(campi);
    layout->addStretch();
    layout->addLayout(pulsanti);

}

// The page of the customer after the general data, with its page buttons.
void TFDOCUMENTO_DIGITATO::costruisciPaginaDestinatario()
{
    auto* destinatario = new QWidget(PaginaDestinatario);
    // Not kept in a variable because the widget owns it: costruisciDestinatario fetches it back
    // through layout().
    new QFormLayout(destinatario);
    costruisciDestinatario(destinatario);
    auto* colonna = new QVBoxLayout(PaginaDestinatario);
    colonna->addWidget(destinatario);
    colonna->addStretch();
    colonna->addLayout(ui::buttonRow(
        PaginaDestinatario,
        {{&BDAPAG2A1, "BDAPAG2A1", QStringLiteral("Pagina 1"), [this] { PAGINA_PRECEDENTE(); }},
         {&BDAPAGDESTINATARIO, "BDAPAG2A3", QStringLiteral("Pagina 3"), [this] { PAGINA_SEGUENTE(); }},
         ui::stretch(),
         BOTTONE_INFO(&BINFODESTINATARIO, [this] { return m_documento->manuale; }, "BINFO2")}));
}

// The customer, the agent, the payment and the VAT collectability, into the
// form layout of `campi`: on the general data, or on a page of their own.
void TFDOCUMENTO_DIGITATO::costruisciDestinatario(QWidget* campi)
{
    // The cast isn't checked, so the widget must already carry a QFormLayout when it gets here.
    ui::FieldColumn c(static_cast<QFormLayout*>(campi->layout()));
    BLISTA = ui::makeButton(campi, "BLISTA", QStringLiteral("Seleziona il cliente"));
    BNUOVAditta = ui::makeButton(campi, "BNUOVAditta", QStringLiteral("Nuova ditta"));
    BMODIFICADITTA = ui::makeButton(campi, "BMODIFICADITTA", QStringLiteral("Modifica ditta"));
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    connect(BNUOVAditta, &QPushButton::clicked, this, [this] { BNUOVAdittaClick(); });
    connect(BMODIFICADITTA, &QPushButton::clicked, this, [this] { BMODIFICADITTAClick(); });
    RIGA_CLIENTE = new QHBoxLayout;
    RIGA_CLIENTE->addWidget(BLISTA);
    RIGA_CLIENTE->addWidget(BNUOVAditta);
    RIGA_CLIENTE->addWidget(BMODIFICADITTA);
    c.layout()->addRow(RIGA_CLIENTE);
    INTESTATARIO = CASELLA_DI_LETTURA(c, "INTESTATARIO", LARGHEZZA_INTESTAZIONE, 90);
    NOTE_INT = CASELLA_DI_LETTURA(c, "NOTE_INT", LARGHEZZA_INTESTAZIONE, 40);
    NOTE_INT->setVisible(m_documento->conNoteDitta);
    if (!m_documento->conNoteDitta)
        ui::setRowVisible(c.layout(), NOTE_INT, false);
    CAMPI_DESTINATARIO = c.layout();

    CHIAGE = c.combo("CHIAGE", QStringLiteral("Agente di commercio"), 300, true);
    // Qt returns a null lineEdit() for a combo that isn't editable, so this limit, like the one on
    // COIBAN, depends on the combo being created editable.
    CHIAGE->lineEdit()->setMaxLength(80);
    TIPPAG = c.text("TIPPAG", ETICHETTA_MODALITA_PAGAMENTO, 60, 4, ui::TextCase::Upper);
    BTIPPAG = ui::makeButton(campi, "BTIPPAG", QStringLiteral("..."), ui::Focus::None);
    connect(BTIPPAG, &QPushButton::clicked, this, [this] { BTIPPAGClick(); });
    NOTPAG = ui::named(new ui::TextEdit(campi), "NOTPAG");
    NOTPAG->setMaxLength(100);
    NOTPAG->setMinimumWidth(300);
    c.beside({BTIPPAG, NOTPAG});

    DTSCPG = c.date("DTSCPG", QStringLiteral("Data scadenza pagamento"));
    BFINEMESE = ui::makeButton(campi, "BFINEMESE", QStringLiteral("fine mese"), ui::Focus::None);
    BCONSEGNA = ui::makeButton(campi, "BCONSEGNA", QStringLiteral("Consegna"), ui::Focus::None);
    connect(BFINEMESE, &QPushButton::clicked, this, [this] { BFINEMESEClick(); });
    connect(BCONSEGNA, &QPushButton::clicked, this, [this] { BCONSEGNAClick(); });
    c.beside({BFINEMESE, BCONSEGNA});
    ui::setRowVisible(c.layout(), DTSCPG, m_documento->conScadenza);

    COIBAN = c.combo("COIBAN", QStringLiteral("IBAN "), 300, true);
    COIBAN->lineEdit()->setMaxLength(30);
    ui::setRowVisible(c.layout(), COIBAN, m_documento->conConto);

    ESIIVA = c.add(new ui::RadioGroup(QString(), {QStringLiteral("Immediata"), QStringLiteral("Split payment")}, 2),
                   "ESIIVA", QStringLiteral("Esigibilità IVA"));
    INCAUS = c.add(new ui::RadioGroup(QString(),
                                      {QStringLiteral("Acconto ricevuto"), QStringLiteral("Saldo servizi/altro")}, 2),
                   "INCAUS", QStringLiteral("Causale"));
    ui::setRowVisible(c.layout(), INCAUS, m_documento->conCausale);
}

// Collects the row rules from general to specific: the common ones, those for rows taken from
// other documents, those for stock, and finally the document's own function. A later step replaces
// what an earlier one set. The rules are moved into RigheDigitate at the end, so changes must be
// made before that.
void TFDOCUMENTO_DIGITATO::costruisciDettagli()
{
    RegoleRighe regole;
    regole.didascaliaOmaggio = m_documento->ivaOmaggi;
    // Date and number go first, and the general data are skipped if they fail, so the user deals
    // with one problem before the next. PAGINA_ENTRATA runs the same pair when the details page
    // opens.
    regole.controllaTestata = [this] { return CONTROLLA_DATA_NUMERO() && CONTROLLA_DATI_GENERALI(); };
    regole.righeDaDocumenti = m_documento->righeDaDocumenti;
    regole.righeCambiate = [this] { DETTAGLI_CAMBIATI(); };
    if (m_documento->righeRiferite) {
        regole.quantitaDaDocumenti = false;
        // A row is listed if it has a referenced quantity or referenced gifts: 0 and 2 is listed,
        // 0 and 0 is not.
        regole.elencata = [](const REC_DETTAGLIO& d) { return d.QUANTITA_RIF + d.OMAGGI_RIF > 0; };
        // An empty text means the row is accepted; otherwise the text is the message of the
        // refusal. The stock rule below works the same way.
        regole.rifiutoLimiti = [](const REC_DETTAGLIO& d) {
            return dati::OLTRE_IL_LIMITE(d) ? dati::MESSAGGIO_OLTRE_FATTURA : QString();
        };
        regole.notaLimiti = [](const REC_DETTAGLIO& d) { return dati::NOTA_LIMITI(d); };
        regole.rigaNuova = [](REC_DETTAGLIO& d) {
            d.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
            dati::LIMITI_DI_RIGA_NUOVA(d);
        };
    }
    // If a document sets both options, this limit check takes the place of the one for referenced
    // rows; the two aren't combined.
    if (m_documento->righeDaGiacenze) {
        regole.identificativi = true;
        regole.rifiutoLimiti = [](const REC_DETTAGLIO& d) {
            return dati::OLTRE_LA_GIACENZA(d) ? QStringLiteral("Quantità superiore alla giacenza") : QString();
        };
    }
    // Runs last on the same object, so a document can override the rules set above. Documents
    // without such a function leave it empty, hence the test.
    if (m_documento->righe)
        m_documento->righe(regole);
    RIGHE = new RigheDigitate(*this, TabSheet2, std::move(regole));
    RIGHE->layout()->addStretch();
    RIGHE->layout()->addLayout(ui::buttonRow(
        TabSheet2, {{&BDAPAG3APAG2, "BDAPAG3APAG2", QStringLiteral("Pagina 1"), [this] { PAGINA_PRECEDENTE(); }},
                    {&DAPAG3APAG4, "DAPAG3APAG4", QStringLiteral("Pagina 3"), [this] { PAGINA_SEGUENTE(); }},
                    ui::stretch(),
                    BOTTONE_INFO(&SpeedButton1, [this] { return m_documento->manuale; }, m_documento->infoDettagli)}));
    if (m_documento->manuale.isEmpty())
        SpeedButton1->disconnect();
}

void TFDOCUMENTO_DIGITATO::costruisciFatturaElettronica()
{
    auto* campi = new QWidget(TabSheet4);
    COSTRUISCI_PAGINA_FATTURA_ELETTRONICA(campi);
    auto* layout = new QVBoxLayout(TabSheet4);
    layout->addWidget(campi);
    layout->addStretch();
    layout->addLayout(ui::buttonRow(
        TabSheet4, {{&BitBtn2, "BitBtn2", QStringLiteral("Pagina 2"), [this] { PAGINA_PRECEDENTE(); }},
                    {&BDAPAG2APAG3, "BDAPAG2APAG3", QStringLiteral("Pagina 4"), [this] { PAGINA_SEGUENTE(); }},
                    ui::stretch(),
                    BOTTONE_INFO(&SpeedButton2, [this] { return m_documento->manuale; }, "SpeedButton2")}));
    if (m_documento->manuale.isEmpty())
        SpeedButton2->disconnect();
}

// Lays out the summary page. The check box CXML isn't created here: it must exist already, and is
// moved to this page and given the document's caption.
void TFDOCUMENTO_DIGITATO::costruisciRiepilogo()
{
    RIEPILOGO = ui::named(new QPlainTextEdit(TabSheet3), "RIEPILOGO");
    RIEPILOGO->setReadOnly(true);
    RIEPILOGO->setMinimumSize(600, 300);
    cstampa = ui::named(new QCheckBox(m_documento->stampa, TabSheet3), "cstampa");
    // Hidden when the document has no payment option. BCONFClick tests the option again, so the
    // state of a hidden box has no effect.
    CPAGAMENTO = ui::named(new QCheckBox(QStringLiteral("Registra l'avvenuto pagamento"), TabSheet3), "CPAGAMENTO");
    CPAGAMENTO->setVisible(m_documento->conPagamento);
    CXML->setParent(TabSheet3);
    CXML->setText(m_documento->xml);

    QHBoxLayout* pulsanti = ui::buttonRow(
        TabSheet3,
        {{&DAPAG5A4, "DAPAG5A4", QStringLiteral("Pagina 3"), [this] { PAGINA_PRECEDENTE(); }},
         {&BANTE, "BANTE", m_documento->anteprima, [this] { BANTEClick(); }},
         ui::stretch(),
         {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
          [this] {
              // This function is the gate of the confirm button: it gives true only after the full
              // check has passed and the summary has been rebuilt from the current fields. While
              // IGNORA() holds it refuses at once, with no check and no message.
              if (IGNORA())
                  return false;
              const bool superato = CONTROLLA_E_RIEPILOGA();
              if (superato)
                  AVVISO_SENZA_PEC();
              return superato;
          }},
         {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}});

    auto* layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(RIEPILOGO, 1);
    layout->addWidget(cstampa);
    layout->addWidget(CPAGAMENTO);
    layout->addWidget(CXML);
    layout->addLayout(pulsanti);
}

// Connects the checks that run when the user leaves or enters a field. The handlers written out
// here do nothing while IGNORA() holds, so they don't interrupt with messages or move the focus at
// that time.
void TFDOCUMENTO_DIGITATO::collegaUscite()
{
    ui::onExit(DATDOC, [this] { DATDOCExit(); });
    ui::onExit(NUMDOC, [this] { NUMDOCExit(); });
    ui::onExit(TIPPAG, [this] {
        if (!IGNORA() && !CONTROLLA_MODALITA_PAGAMENTO()) {
            TIPPAG->setFocus();
            SPIEGA_CODICE_RIFIUTATO(ETICHETTA_MODALITA_PAGAMENTO, TIPPAG, "TIPPAG.TAB");
        }
    });
    // The option is tested before the date is read, so a document without a due date neither
    // stores one nor pulls the focus to a hidden field.
    ui::onExit(DTSCPG, [this] {
        if (!IGNORA() && m_documento->conScadenza && !LEGGI_SCADENZA())
            DTSCPG->setFocus();
    });
    // Entering the agent without a valid customer opens the customer list. A page change in
    // progress is left out because PAGINA_ENTRATA makes its own customer check, and the list could
    // otherwise open in the middle of the switch.
    const auto seSenzaCliente = [this] {
        if (!IGNORA() && !PAGINA_IN_CAMBIO() && !CARICA_CLIENTE())
            BLISTAClick();
    };
    ui::onEnter(CHIAGE, seSenzaCliente);
}

// A positive type in the record is final, so the credit note gives 7 whatever MODO holds. The
// immediate invoice has 0 and takes its type from MODO.
std::int32_t TFDOCUMENTO_DIGITATO::tipo() const
{
    return m_documento->tipo > 0 ? m_documento->tipo : MODO;
}

// Proposes the record's document type if TIPDOC.TAB knows it, otherwise the record's fallback.
// Without a fallback the table isn't consulted at all.
QString TFDOCUMENTO_DIGITATO::tipoDocumentoProposto() const
{
    const QString& proposto = m_documento->tipoDocumentoFe;
    if (m_documento->tipoDocumentoFeSenzaCodice.isEmpty())
        return proposto;
    bool inTabella = false;
    // If reading the table fails, inTabella stays false and the fallback is proposed, the same as
    // for a missing code.
    OPERAZIONE_PROTETTA([&] { inTabella = RIGA_TABELLA("TIPDOC.TAB", proposto).has_value(); });
    return inTabella ? proposto : m_documento->tipoDocumentoFeSenzaCodice;
}

bool TFDOCUMENTO_DIGITATO::XML_DISPONIBILE() const
{
    return SCRITTORE_FATTURA_XML_PRESENTE();
}

void TFDOCUMENTO_DIGITATO::SCRIVI_XML()
{
    GENERA_FATTURA_XML();
}

void TFDOCUMENTO_DIGITATO::STAMPA()
{
    FFAT_STAMPA_ACCOMPAGNATORIA::BSTAMPAClick();
}

// Prepares the form for a new document first and, when DOCUMENTO_CORRENTE has an ID above 0, lays
// the saved values over those defaults. The reset therefore has to stay before the editing block.
// The untouched flag is up during the filling and is lowered at the end, when the user takes over.
void TFDOCUMENTO_DIGITATO::FormShow()
{
    setUntouched(true);
    // A copy by value, because the steps below work on the global record. It is put back just
    // before the saved fields are shown.
    const REC_DATI_DOCUMENTO salvati = DATI_DOCUMENTO;
    const bool modifica = DOCUMENTO_CORRENTE.ID > 0;
    DEPOSITO_DOCUMENTO = DEPOSITO();
    setWindowTitle(m_documento->titolo);
    TORNA_INDIETRO = false;
    CONTROLLO_FALLITO = false;
    MOSTRA_PAGINA(TabSheet1);

    // Settings end up blank in two cases: the file gives no settings, handled inside, or the
    // reading itself fails, handled just after. Values from an earlier document therefore never
    // linger.
    const bool letti = OPERAZIONE_PROTETTA([] {
        const auto impostazioni =
            dati::LEGGI_IMPOSTAZIONI(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")));
        IMPOSTAZIONI_FATTURE = impostazioni ? *impostazioni : dati::nuovo<REC_TABELLA>();
    });
    if (!letti)
        IMPOSTAZIONI_FATTURE = dati::nuovo<REC_TABELLA>();
    // Needs both the document's consent and the setting; one alone keeps the numbering separate.
    NUMERAZIONE_UNICA = m_documento->numerazioneImpostazioni && IMPOSTAZIONI_FATTURE.CHIRIF == 1;
    PREPARA_XML();

    DATA_NUMERAZIONE = files::dayCountFromDate(QDate::currentDate());
    ID_CLIENTE = 0;
    DATDOC->setDayCount(DATA_NUMERAZIONE);
    if (!m_documento->numeroConservato)
        NUMDOC->clear();
    // Must come after the date field is set and before the number is looked up: it builds
    // m_registro, the register PROSSIMO_NUMERO receives.
    LEGGI_DATA();
    OPERAZIONE_PROTETTA([this] {
        PROSSIMO_NUMERO(m_registro, NUMERAZIONE_UNICA);
        // Without a positive proposal the field keeps what it had: empty, or the previous number
        // for documents that preserve it.
        if (DOCUMENTO_APPOGGIO.NUMERO > 0)
            NUMDOC->setText(QString::number(DOCUMENTO_APPOGGIO.NUMERO));
    });

    INTESTATARIO->clear();
    NOTE_INT->clear();
    ui::setComboLines(CHIAGE, PRIMI_TESTI("AGENTI.TAB"));
    // Clears both the selected line and the typed text, so no agent is proposed until a customer
    // brings one.
    CHIAGE->setCurrentIndex(-1);
    CHIAGE->setCurrentText(QString());
    // A starting code that the check at the end of this method looks up, which also fills the
    // empty payment note from the table. When a document is being edited, mostraSalvato replaces
    // it first.
    TIPPAG->setText(QStringLiteral("MP05"));
    NOTPAG->clear();
    DTSCPG->setDayCount(DATA_NUMERAZIONE);
    ui::setComboLines(COIBAN, PRIMI_TESTI("CCAZIENDA.TAB"));
    OPERAZIONE_PROTETTA([] { CARICA_INTESTAZIONE(); });
    COIBAN->setCurrentText(m_documento->conConto ? INTESTAZIONE.COIBAN.text().trimmed() : QString());
    ESIIVA->setItemIndex(0);
    INCAUS->setItemIndex(0);
    CAUTRA->clear();
    NOTDOC->clear();
    NOTRIF->clear();
    PREDEFINITI_FATTURA_ELETTRONICA(tipoDocumentoProposto());
    RIGHE->CARICA_ALIQUOTE();
    RIEPILOGO->clear();
    cstampa->setChecked(true);
    CPAGAMENTO->setChecked(false);

    // The working rows must be prepared before they are listed.
    OPERAZIONE_PROTETTA([this] {
        PREPARA_DAMODIFICARE();
        RIGHE->ELENCA_DETTAGLI();
    });
    RIGHE->AZZERA_CAMPI_DETTAGLIO();

    if (modifica) {
        setWindowTitle(QStringLiteral("Modifica ") + m_documento->titolo);
        // A document with a fixed type imposes it on the saved record; the others keep the type
        // they were saved with.
        if (m_documento->tipo > 0)
            DOCUMENTO_CORRENTE.TIPO = m_documento->tipo;
        TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_CORRENTE);
        DATA_NUMERAZIONE = DOCUMENTO_CORRENTE.DATA;
        DATDOC->setDayCount(DOCUMENTO_CORRENTE.DATA);
        NUMDOC->setText(QString::number(DOCUMENTO_CORRENTE.NUMERO));
        ID_CLIENTE = DOCUMENTO_CORRENTE.CODICE_DITTA;
        CARICA_CLIENTE();
        if (DOCUMENTO_CORRENTE.AGENTE > 0)
            mostraAgente(DOCUMENTO_CORRENTE.AGENTE);
        // Restored after CARICA_CLIENTE, so the document shows the data it was saved with and not
        // what loading the customer left in the record.
        DATI_DOCUMENTO = salvati;
        TOGLI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
        mostraSalvato(DATI_DOCUMENTO);
        // The flag is lowered for this one check, so that it runs as it would for the user, and
        // raised again for the rest of the filling.
        setUntouched(false);
        CONTROLLA_DATA_NUMERO();
        setUntouched(true);
    }

    // The results are ignored on purpose at this stage: the calls serve to bring records and
    // descriptions in line with the codes just shown. The payment note is filled only if empty, so
    // a saved one survives.
    CONTROLLA_MODALITA_PAGAMENTO();
    CONTROLLA_TIPO_DOCUMENTO();
    CONTROLLA_CONDIZIONI_PAGAMENTO();
    DATDOC->setFocus();
    setUntouched(false);
}

// Shows a saved document, but not from the argument alone: the header fields come from
// DOCUMENTO_CORRENTE, which the caller must have prepared. The payment code is handled apart from
// the bindings because its way back goes through the table lookup in CONTROLLA_MODALITA_PAGAMENTO.
void TFDOCUMENTO_DIGITATO::mostraSalvato(const REC_DATI_DOCUMENTO& d)
{
    TIPPAG->setText(d.MODALITA_PAGAMENTO_FE.text().trimmed());
    m_datiGenerali.mostra(d);
    if (m_documento->conConto)
        COIBAN->setCurrentText(d.CONTO_CORRENTE.text().trimmed());
    MOSTRA_FATTURA_ELETTRONICA();
    m_testata.mostra(DOCUMENTO_CORRENTE);
}

void TFDOCUMENTO_DIGITATO::mostraAgente(std::int32_t id)
{
    MOSTRA_AGENTE(CHIAGE, id);
}

// Gives an extra line for the summary, or nothing when the record doesn't call for it;
// CONTROLLA_E_RIEPILOGA adds the line only if present.
std::optional<QString> TFDOCUMENTO_DIGITATO::VOCE_RIFERIMENTI_ATTO(const REC_DATI_DOCUMENTO& generali)
{
    if (!dati::RIFERIMENTI_ATTO_SENZA_TIPO(generali))
        return std::nullopt;
    return QStringLiteral("Fattura elettronica: con Tipo di Atto \"Altro\" N° Atto, CUP e CIG vanno nei dati "
                          "dell'ordine di acquisto (DatiOrdineAcquisto)");
}

// Reads the date and derives the register from it. With an unreadable date DOCUMENTO.DATA keeps
// its earlier value, and the year and path are still set from that, so m_registro is filled even
// when the result is false.
bool TFDOCUMENTO_DIGITATO::LEGGI_DATA()
{
    const auto data = DATA_OPERAZIONE(*DATDOC);
    if (data)
        DOCUMENTO.DATA = *data;
    SCEGLI_ANNO(DOCUMENTO.DATA);
    // A folder named in the record has priority; otherwise the type and the warehouse decide. The
    // immediate invoice gives CARTELLA_ANNO, then FATTURE_IMM, then REGISTRO.DAT.
    const QString cartella = m_documento->cartellaRegistro
                                 ? QString::fromLatin1(m_documento->cartellaRegistro)
                                 : CARTELLA_DEL_TIPO(tipo(), true, DEPOSITO_DOCUMENTO);
    m_registro = files::joinPath(files::joinPath(CARTELLA_ANNO, cartella), QStringLiteral("REGISTRO.DAT"));
    return data.has_value();
}

// The value is stored even when it is refused; zero and negative numbers are refused.
bool TFDOCUMENTO_DIGITATO::LEGGI_NUMERO()
{
    DOCUMENTO.NUMERO = numeri::TESTO_A_INTERO(NUMDOC->text());
    return DOCUMENTO.NUMERO > 0;
}

// Checks the code against TIPPAG.TAB and, if found, stores its first four characters. An unknown
// code leaves the record as it was and shows no message: callers choose whether to explain it.
bool TFDOCUMENTO_DIGITATO::CONTROLLA_MODALITA_PAGAMENTO()
{
    const auto riga = RIGA_TABELLA("TIPPAG.TAB", TIPPAG->text());
    if (!riga)
        return false;
    DATI_DOCUMENTO.MODALITA_PAGAMENTO_FE = riga->STR200.text().left(4);
    // The table's description only fills an empty note, so text typed by the user isn't
    // overwritten. A caller who wants the description must clear NOTPAG first, as BLISTAClick
    // does.
    if (NOTPAG->text().isEmpty())
        NOTPAG->setText(riga->STR240.text().trimmed());
    return true;
}

bool TFDOCUMENTO_DIGITATO::LEGGI_SCADENZA()
{
    const auto data = DTSCPG->dayCount();
    if (!data)
        return false;
    DOCUMENTO.DATA_SCADENZA = *data;
    return true;
}

// Checks date and number before the rest of the header. If they can't be read it returns at once
// without the message below; after that a failure, found earlier or by the other date checks,
// leads to a single message.
bool TFDOCUMENTO_DIGITATO::CONTROLLA_DATA_NUMERO()
{
    if (!LEGGI_DATA_E_NUMERO())
        return false;
    DOCUMENTO.TIPO = tipo();
    DOCUMENTO.MAGAZZINO_SCARICO = DEPOSITO_DOCUMENTO;
    DOCUMENTO.MAGAZZINO_CARICO = -1;
    if (!CONTROLLO_FALLITO && !CONTROLLA_ALTRE_DATE())
        CONTROLLO_FALLITO = true;
    if (CONTROLLO_FALLITO)
        ui::information(m_documento->dataNumeroErrati);
    return !CONTROLLO_FALLITO;
}

// Unlike a chain of early exits, this goes on after a fault, so one pass can report the customer,
// the payment code and the due date together. The records are filled even when the result is
// false, so callers must look at the result before using them.
bool TFDOCUMENTO_DIGITATO::CONTROLLA_DATI_GENERALI()
{
    if (!INIZIA_CONTROLLO())
        return false;
    DOCUMENTO.TIPO = tipo();
    DOCUMENTO.MAGAZZINO_SCARICO = DEPOSITO_DOCUMENTO;
    DOCUMENTO.MAGAZZINO_CARICO = -1;
    if (!CARICA_CLIENTE()) {
        CONTROLLO_FALLITO = true;
        ui::information(m_documento->senzaCliente);
        // on a page of its own the customer is chosen there: the page may be left
        if (PaginaDestinatario)
            TORNA_INDIETRO = true;
        else
            BLISTAClick();
    } else if (m_documento->datiFatturaPaDitta
               && !CONTROLLA_DATI_FATTURA_PA(DOCUMENTO, DATI_DOCUMENTO, QLatin1Char('D'))) {
        CONTROLLO_FALLITO = true;
        ui::information(PERCORSO_ELENCO);
        TORNA_INDIETRO = true;
    }

    // Written after CARICA_CLIENTE, which leaves the customer's own agent and VAT collectability
    // in DOCUMENTO, as BLISTAClick relies on. The choices on the form must have the last word, and
    // so the bindings are applied later still.
    DOCUMENTO.AGENTE = AGENTE_SCELTO(CHIAGE);

    if (!CONTROLLA_MODALITA_PAGAMENTO()) {
        CONTROLLO_FALLITO = true;
        TIPPAG->setFocus();
        SPIEGA_CODICE_RIFIUTATO(ETICHETTA_MODALITA_PAGAMENTO, TIPPAG, "TIPPAG.TAB");
    }
    if (m_documento->conScadenza && !LEGGI_SCADENZA()) {
        CONTROLLO_FALLITO = true;
        DTSCPG->setFocus();
    }

    m_datiGenerali.compila(DATI_DOCUMENTO);
    m_testata.compila(DOCUMENTO);
    // Takes the text rather than the selected line, so an account that isn't in the list is
    // accepted too.
    if (m_documento->conConto)
        DATI_DOCUMENTO.CONTO_CORRENTE = COIBAN->currentText();
    return !CONTROLLO_FALLITO;
}

void TFDOCUMENTO_DIGITATO::DATDOCExit()
{
    DATA_LASCIATA();
}

void TFDOCUMENTO_DIGITATO::NUMDOCExit()
{
    NUMERO_LASCIATO();
}

// Chooses a customer and spreads its defaults over agent, VAT, payment and electronic invoice
// fields, replacing what was there. If the list is closed without a choice, ID_CLIENTE stays, and
// an earlier customer's defaults are applied again.
void TFDOCUMENTO_DIGITATO::BLISTAClick()
{
    if (SCEGLI_DA_ELENCO(ELENCO_CLIENTI()) && ID_SCELTO >= 0)
        ID_CLIENTE = ID_SCELTO;
    if (!CARICA_CLIENTE())
        return;
    // Copied so the steps below keep working on the same branch even if a call changes the global
    // one.
    const REC_SEDE sede = SEDE_DITTA;
    CHIAGE->setCurrentIndex(-1);
    CHIAGE->setCurrentText(QString());
    mostraAgente(DOCUMENTO.AGENTE);
    // Any letter other than S, including none, selects Immediata.
    ESIIVA->setItemIndex(DOCUMENTO.ESIGIBILITA_IVA.text() == QLatin1String("S") ? 1 : 0);
    const PredefinitiSede predefiniti = PREDEFINITI_SEDE(sede);
    TIPPAG->setText(predefiniti.modalitaPagamento);
    NOTPAG->clear();
    CONTROLLA_MODALITA_PAGAMENTO();
    // The due date is counted from the document date held in DOCUMENTO. Dates are day counts, so
    // month ends need no care: 15 March plus 30 days gives 14 April.
    if (predefiniti.giorni > 0) {
        NOTPAG->setText(NOTE_CON_GIORNI(NOTPAG->text(), predefiniti.giorni));
        if (m_documento->conScadenza)
            DTSCPG->setDayCount(DOCUMENTO.DATA + predefiniti.giorni);
    }
    DESTINATARIO_DALLA_SEDE(sede);
    SEDE_DOCUMENTO = sede;
    CLIENTE_SCELTO();
}

QString TFDOCUMENTO_DIGITATO::ELENCO_CLIENTI() const
{
    return PERCORSO_DITTE();
}

void TFDOCUMENTO_DIGITATO::BNUOVAdittaClick()
{
    NUOVA_DITTA();
}

// Opens the company form on the current customer, handing it over through globals that must be set
// before the form is shown. The customer is reloaded afterwards to pick up the changes. The
// payment fields aren't reset here, in contrast to BLISTAClick.
void TFDOCUMENTO_DIGITATO::BMODIFICADITTAClick()
{
    if (ID_CLIENTE <= 0 || !CARICA_CLIENTE())
        return;
    DA_MENU = false;
    DITTA_IN_MODIFICA = DITTA;
    SEDE = SEDE_DITTA;
    MOSTRA_FORM(QStringLiteral("FTAB_DITTE"));
    CARICA_CLIENTE();
    // Only documents that take their codes from the company have them refreshed; otherwise those
    // already entered stay.
    if (m_documento->codiciDallaDitta)
        DESTINATARIO_DALLA_SEDE(SEDE_DITTA);
    DITTA_MODIFICATA();
}

void TFDOCUMENTO_DIGITATO::BTIPPAGClick()
{
    SCEGLI_CODICE(TIPPAG, NOTPAG, "TIPPAG.TAB");
}

void TFDOCUMENTO_DIGITATO::BNOTEClick()
{
    SCEGLI_NOTA(NOTDOC);
}

// FINE_MESE changes the text in place, so the date goes out of the field and back in as text.
void TFDOCUMENTO_DIGITATO::BFINEMESEClick()
{
    QString data = DTSCPG->text();
    FINE_MESE(data);
    DTSCPG->setText(data);
}

void TFDOCUMENTO_DIGITATO::BCONSEGNAClick()
{
    DTSCPG->setText(DATDOC->text());
}

// Decides what to check from the page just opened. Details need a valid header, or the user is
// sent back to the first page; the summary runs the complete check.
void TFDOCUMENTO_DIGITATO::PAGINA_ENTRATA(int pagina)
{
    QWidget* entrata = PCBOLLA->widget(pagina);
    if (entrata == TabSheet2) {
        if (!CONTROLLA_DATA_NUMERO() || !CONTROLLA_DATI_GENERALI()) {
            MOSTRA_PAGINA(TabSheet1);
            DATDOC->setFocus();
        } else {
            DETTAGLI_ENTRATI();
            RIGHE->primoCampo()->setFocus();
        }
    } else if (entrata == (PaginaDestinatario ? PaginaDestinatario : TabSheet4)) {
        // The customer is asked for on its own page if there is one, otherwise on the electronic
        // invoice page.
        if (!CARICA_CLIENTE())
            BLISTAClick();
    } else if (entrata == TabSheet3) {
        const bool superato = CONTROLLA_E_RIEPILOGA();
        AVVISO_SENZA_PEC();
        if (superato) // a failed check has shown the page at fault
            PRIMO_CAMPO_RIEPILOGO()->setFocus();
    }
}

QWidget* TFDOCUMENTO_DIGITATO::PRIMO_CAMPO_RIEPILOGO() const
{
    return BCONF;
}

// Runs the complete check and then writes the summary from the records it has filled. Returns
// false on a failed check, on a row without VAT, or while IGNORA() holds.
bool TFDOCUMENTO_DIGITATO::CONTROLLA_E_RIEPILOGA()
{
    if (IGNORA())
        return false;
    // Emptied before the check, so a failure leaves no summary of an earlier state on the page.
    RIEPILOGO->clear();
    if (!CONTROLLO_COMPLETO())
        return false;

    const REC_DOCUMENTO& t = DOCUMENTO;
    const REC_DATI_DOCUMENTO& d = DATI_DOCUMENTO;
    QStringList righe;
    righe << QStringLiteral("   N° Documento: ") + QString::number(t.NUMERO) + QStringLiteral(" - del ")
                 + files::formatDayCount(t.DATA);
    righe << QStringLiteral("Cliente: ");
    righe << QStringLiteral("  - ") + t.RAGIONE_SOCIALE.text().trimmed();
    if (dato(t.DENOMINAZIONE_2.text()))
        righe << QStringLiteral("  - ") + t.DENOMINAZIONE_2.text().trimmed();
    if (dato(d.INDIRIZZO.text()))
        righe << QStringLiteral("  - ") + d.INDIRIZZO.text().trimmed();
    righe << QStringLiteral("  - ") + d.CAP.text().trimmed() + QLatin1Char(' ') + d.LOCALITA.text().trimmed()
                 + QLatin1Char(' ') + d.PROVINCIA.text();
    // The cut to 39 characters includes the label: tab and "Causale: " take 10, leaving 29 for the
    // text. The reason choice is read with a lower bound of 0, so with no button selected (-1) the
    // first one's text is used.
    if (m_documento->conCausale)
        righe << (QStringLiteral("\tCausale: ") + d.CAUSALE.text()).left(39) + QStringLiteral(" - ")
                     + INCAUS->button(std::max(INCAUS->itemIndex(), 0))->text() + QStringLiteral(" - Esigibilità IVA ")
                     + t.ESIGIBILITA_IVA.text();
    else
        righe << m_documento->voceCausale + d.CAUSALE.text() + QStringLiteral(" - Esigibilità IVA ")
                     + t.ESIGIBILITA_IVA.text();
    righe << QStringLiteral("Modalità di pagamento: ") + d.MODALITA_PAGAMENTO_FE.text() + QLatin1Char(' ')
                 + d.NOTE_PAGAMENTO.text();
    if (t.AGENTE > 0)
        righe << QStringLiteral("Agente: ") + CHIAGE->currentText();
    if (dato(d.NOTE.text()))
        righe << QStringLiteral("Note: ") + d.NOTE.text();
    if (const auto atto = VOCE_RIFERIMENTI_ATTO(d))
        righe << *atto;
    righe << QStringLiteral("---------------------------- PRODOTTI ----------------------------");

    double imponibile = 0;
    double prodotti = 0;
    int contatore = 0;
    bool senzaAliquota = false;
    // The result isn't examined: if reading fails, the summary is still shown with the rows and
    // totals gathered so far.
    OPERAZIONE_PROTETTA([&] {
        for (REC_DETTAGLIO r : files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")))) {
            // Skips rows with practically no quantity; the small threshold absorbs rounding, so
            // 0.00005 is skipped and 0.0001 is kept.
            if (r.QUANTITA + r.OMAGGI <= 9e-5)
                continue;
            // Gifts count as products but not in the taxable amount. With quantity 10, gifts 2 and
            // returns 3, the amount is 7 times the discounted price and the products are 9.
            // Returns above the quantity bring the amount to 0, never below.
            imponibile += std::max(r.QUANTITA - r.RESO, 0.0) * PREZZO_SCONTATO(r);
            prodotti += r.QUANTITA + r.OMAGGI - r.RESO;
            ++contatore;
            TOGLI_SPAZI_DETTAGLIO(r);
            QString riga = QStringLiteral(" - ") + QString::number(contatore) + QStringLiteral(" - ")
                + r.UNITA_MISURA.text() + QLatin1Char(' ') + numero(r.QUANTITA);
            if (r.OMAGGI > 0)
                riga += QStringLiteral(" + omaggi: ") + numero(r.OMAGGI);
            if (r.RESO > 0)
                riga += QStringLiteral(" - reso: ") + numero(r.RESO);
            // A zero rate is accepted when a VAT code goes with it; the row is faulty only if both
            // are missing.
            if (r.ALIQUOTA_IVA == 0 && r.CODICE_IVA.text().isEmpty()) {
                riga += QStringLiteral(" manca l'aliquota IVA");
                senzaAliquota = true;
            }
            righe << riga + QStringLiteral(" - ") + r.DESCRIZIONE.text();
        }
    });
    righe << QStringLiteral("------------------------------------------------------------------");
    righe << QStringLiteral("             Numero totale prodotti: ") + numero(prodotti)
                 + QStringLiteral("       Imponibile totale € ") + numero(imponibile);
    // Shown before the refusal below, so the user can find the row marked as lacking its VAT rate.
    RIEPILOGO->setPlainText(righe.join(QLatin1Char('\n')));
    if (senzaAliquota) {
        CONTROLLO_FALLITO = true;
        ui::information(QStringLiteral("ERRORE"));
        return false;
    }
    return true;
}

void TFDOCUMENTO_DIGITATO::BANTEClick()
{
    ANTEPRIMA();
}

// Makes no check of its own: that is the task of the function passed with BCONF in
// costruisciRiepilogo. Payment is registered only if the document offers it and the box is ticked.
void TFDOCUMENTO_DIGITATO::BCONFClick()
{
    CONFERMA(cstampa->isChecked(), m_documento->conPagamento && CPAGAMENTO->isChecked());
}
