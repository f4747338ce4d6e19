/*
 * Drives a modal form of four pages that creates or modifies a business party: its index record,
 * its legal seat and its operative seats. The fields are tied to the records by binders, which
 * show a record in the fields or compile the fields back into it. Each page check rebuilds its
 * share of NUOVA_DITTA and SEDE, page 1 before page 2, while the operative seats live in a work
 * file until the confirmation hands the party to SALVA_DITTA. The untouched state, PAGINA_INDIETRO
 * and m_cambioPagina decide whether exit checks and page changes act at all. A caller that wants a
 * modification fills DITTA_IN_MODIFICA and SEDE before showing the form; an id of 0 there means a
 * new party.
 */
#include "masterdata/UTAB_DITTE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "masterdata/UKIT_CATEGORIE_LISTINI.h"
#include "masterdata/UKIT_DITTE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <utility>

namespace {

using LegameSede = LegameRecord<REC_SEDE>;

// The values are the tab indexes of PageControl1, so they must follow the order in which the
// constructor has the pages built and added.
enum Pagina { TIPOLOGIE, SEDE_LEGALE, SEDI_OPERATIVE, CONFERMA };

const QString PAGINA_MANUALE = QStringLiteral("4");
const QString TABELLA_AGENTI = QStringLiteral("AGENTI.TAB");
const QString TABELLA_PAGAMENTI = QStringLiteral("TIPPAG.TAB");
// The table of the payment modes among those of FTAB_VARIE (MODO_SCELTA).
constexpr std::int32_t TABELLA_VARIE_PAGAMENTI = 1;
// Prefilled in an empty form. It gets no special treatment afterwards: the check of page 1 looks
// it up in TIPPAG.TAB like a code typed by hand.
const QString PAGAMENTO_PREDEFINITO = QStringLiteral("MP05");
// The letters of the VAT chargeabilities, in the order of ESIIVA's options.
const QString ESIGIBILITA = QStringLiteral("ISR");

constexpr ui::NumberFormat SCONTO{true, ui::Sign::None};
constexpr int DECIMALI_SCONTO = 5;
constexpr int CIFRE_GIORNI = 4;
constexpr int CIFRE_SEDE = 5;
constexpr int LARGO = 420;
constexpr int MEDIO = 250;
constexpr int STRETTO = 90;

QPlainTextEdit* casellaRiepilogo(QWidget* parent, const char* nome)
{
    auto* testo = ui::named(new QPlainTextEdit(parent), nome);
    testo->setReadOnly(true);
    testo->setMinimumSize(620, 150);
    return testo;
}

// A next-page button acts only when the focus really reached it: an exit check of
// the field it was clicked from that sends the focus back keeps the page.
ui::ButtonSpec pulsanteAvanti(QPushButton** membro, const char* nome, const QString& testo,
                              std::function<void()> azione)
{
    // The last element is the check made when the focus arrives. Here it accepts every time, so
    // reaching the button is the only condition; BCONF on the last page puts MOSTRA_RIEPILOGO in
    // the same place.
    return {membro, nome, testo, std::move(azione), ui::Focus::Takes, [] { return true; }};
}

// A previous-page button leaves the focus in its field.
ui::ButtonSpec pulsanteIndietro(QPushButton** membro, const char* nome, const QString& testo,
                                std::function<void()> azione)
{
    return {membro, nome, testo, std::move(azione), ui::Focus::None};
}

// The row picked in the list of a table of DATI_GEN, still in the table.
std::optional<REC_TABELLA> rigaDallElenco(const QString& file)
{
    // Stays empty when nothing is picked, and the callers then leave their fields as they were.
    std::optional<REC_TABELLA> riga;
    OPERAZIONE_PROTETTA([&] {
        if (const auto scelta = SCEGLI_RIGA_TABELLA(file))
            riga = *scelta;
    });
    return riga;
}

// A new-entry button: the editor shown as another form opens it, with MODO_SCELTA
// and DA_MENU kept aside; the row it saved last comes back in TABELLA, the blank
// row when it saved none.
std::optional<REC_TABELLA> nuovaVoceTabella(const QString& form, std::int32_t modoScelta = 0)
{
    // MODO_SCELTA is shared with the other forms, so its value is put back once the editor closes.
    // A modoScelta of 0 opens the editor with the mode already in force.
    const std::int32_t modo = MODO_SCELTA;
    if (modoScelta > 0)
        MODO_SCELTA = modoScelta;
    MOSTRA_NUOVA_VOCE(form);
    MODO_SCELTA = modo;
    if (CAMPO_VUOTO(TABELLA.STR200.text()))
        return std::nullopt;
    return TABELLA;
}

// A text of the field, filled with blanks to its member's capacity.
template <std::size_t N>
void riempiCampo(ShortString<N>& membro, const QString& testo)
{
    // The text goes in first and the blanks after it. The checks use this on the members of SEDE,
    // replacing what the binder compiled with the padded form.
    membro.setText(testo);
    membro.fillBlanks();
}

} // namespace

// The order matters: lega and collegaUscite use the widgets that the four page builders create.
// The page hooks come last because adding the first tab already emits currentChanged, which would
// run paginaEntrata on a form only half built.
TFTAB_DITTE::TFTAB_DITTE()
    : Form(QStringLiteral("FTAB_DITTE"))
{
    setWindowTitle(QStringLiteral("Nuova Ditta"));
    auto* colonna = new QVBoxLayout(this);
    PageControl1 = ui::named(new ui::PageControl(this), "PageControl1");
    colonna->addWidget(PageControl1);
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    costruisciPagina1();
    costruisciPagina2();
    costruisciPagina3();
    costruisciPagina4();
    lega();
    collegaUscite();

    // A page change has two halves: cambioPagina may refuse it beforehand, and paginaEntrata sets
    // the focus and finishes the work once the new page is current.
    PageControl1->setChangingHook([this](int attuale, int voluta) { return cambioPagina(attuale, voluta); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) { paginaEntrata(pagina); });
    // Set once here and not in PREPARA_MODULO_DITTA, which keeps the localisation chosen for the
    // party before.
    AREASO->setItemIndex(area_soggetto::ITALIA);
}

void TFTAB_DITTE::costruisciPagina1()
{
    TabSheet1 = ui::named(new QWidget, "TabSheet1");
    auto* colonna = new QVBoxLayout(TabSheet1);
    auto* righe = new QFormLayout;
    colonna->addLayout(righe);
    ui::FieldColumn c(righe);
    AREASO = c.add(
        new ui::RadioGroup(QStringLiteral("Localizzazione"),
                           {QStringLiteral("Italia"), QStringLiteral("Unione Europea"), QStringLiteral("Extra UE")}, 3,
                           TabSheet1),
        "AREASO", QString());
    TIPOSO =
        c.add(new ui::RadioGroup(QStringLiteral("Tipo"),
                                 {QStringLiteral("Ditta individuale-Privato"), QStringLiteral("Persona Giuridica"),
                                  QStringLiteral("Altro (ONLUS, ...)"), QStringLiteral("Pubblica Amministrazione")},
                                 2, TabSheet1),
              "TIPOSO", QString());
    CHIAGE = c.combo("CHIAGE", QStringLiteral("Agente commercio"), LARGO, true);
    CHIAGE->lineEdit()->setMaxLength(80);
    CHIAGE->setCompleter(nullptr); // the agent is taken as typed, never completed
    TPAGAM = c.text("TPAGAM", QStringLiteral("Tipo di pagamento"), STRETTO, 4, ui::TextCase::Upper);
    BTIPPAG = PULSANTE_CAMPO(TabSheet1, "BTIPPAG", QStringLiteral("..."));
    BTIPPAG->setToolTip(QStringLiteral("mostra la tabella"));
    BNTIPPAG = PULSANTE_CAMPO(TabSheet1, "BNTIPPAG", QStringLiteral("Inserisce Nuovo Codice"));
    BNTIPPAG->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    DTPAGAM = CASELLA_DESCRIZIONE(TabSheet1, "DTPAGAM", MEDIO);
    // No field is named here: the buttons and the description go with TPAGAM because it was the
    // one just added, so nothing may be put between them.
    c.beside({BTIPPAG, BNTIPPAG, DTPAGAM});
    COIBAN = c.text("COIBAN", QStringLiteral("Coordinate IBAN"), 300, 34, ui::TextCase::Upper);
    NUMBIC = c.text("NUMBIC", QStringLiteral("BIC"), 120, 11, ui::TextCase::Upper);
    FORNIT = c.add(new QCheckBox(QStringLiteral("Fornitore"), TabSheet1), "FORNIT", QString());
    GPAGFO = c.digits("GPAGFO", QStringLiteral("Giorni pagamento se fornitore"), 60, CIFRE_GIORNI);
    CLIENT = c.add(new QCheckBox(QStringLiteral("Cliente"), TabSheet1), "CLIENT", QString());
    GPAGCL = c.digits("GPAGCL", QStringLiteral("Giorni pagamento se cliente"), 60, CIFRE_GIORNI);
    LISEAN = c.text("LISEAN", QStringLiteral("Listino vendita da applicare"), 200, 20, ui::TextCase::Upper);
    BLISEAN = PULSANTE_CAMPO(TabSheet1, "BLISEAN", QStringLiteral("..."));
    BLISEAN->setToolTip(QStringLiteral("mostra la tabella"));
    BNLISEAN = PULSANTE_CAMPO(TabSheet1, "BNLISEAN", QStringLiteral("Inserisce Nuovo Codice"));
    BNLISEAN->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    c.beside({BLISEAN, BNLISEAN});
    righe->addRow(new QLabel(QStringLiteral("Eventuali percentuali di sconto da applicare al cliente in base al "
                                            "volume unitario del prodotto:")));
    SCONTB = c.number("SCONTB", QStringLiteral("% prod. propria volume < 5 litri"), STRETTO, SCONTO);
    SCONTA = c.number("SCONTA", QStringLiteral("% prod. propria >= 5 litri"), STRETTO, SCONTO);
    SCONTE = c.number("SCONTE", QStringLiteral("% su prodotti acquistati da altri"), STRETTO, SCONTO);
    ANNOTA = c.memo("ANNOTA", QStringLiteral("Note"), LARGO, 60, 250);
    ESIIVA = c.add(new ui::RadioGroup(
                       QStringLiteral("Tipo esigibilità IVA"),
                       {QStringLiteral("Immediata"), QStringLiteral("Split payment"), QStringLiteral("Reverse charge")},
                       3, TabSheet1),
                   "ESIIVA", QString());
    INTER2 = c.add(new QCheckBox(QStringLiteral("cauzione sui vuoti da rendere"), TabSheet1), "INTER2", QString());
    colonna->addLayout(ui::buttonRow(TabSheet1, {pulsanteAvanti(&BDAPAG1A2, "BDAPAG1A2", QStringLiteral(">>"),
                                                                [this] { paginaSeguente(SEDE_LEGALE); }),
                                                 ui::stretch(), BOTTONE_INFO(&BINFO, PAGINA_MANUALE)}));
    // Tab follows this list and not the layout: after ESIIVA comes the next-page button, and
    // INTER2 only after that.
    ui::setFocusOrder({AREASO, TIPOSO, CHIAGE, TPAGAM, COIBAN, NUMBIC, FORNIT, GPAGFO, CLIENT, GPAGCL, LISEAN, SCONTB,
                       SCONTA, SCONTE, ANNOTA, ESIIVA, BDAPAG1A2, INTER2});
    PageControl1->addTab(TabSheet1, QStringLiteral("Tipologie"));
}

void TFTAB_DITTE::costruisciPagina2()
{
    TabSheet2 = ui::named(new QWidget, "TabSheet2");
    auto* colonna = new QVBoxLayout(TabSheet2);
    auto* righe = new QFormLayout;
    colonna->addLayout(righe);
    ui::FieldColumn c(righe);
    const auto maiuscolo = ui::TextCase::Upper;
    const auto minuscolo = ui::TextCase::Lower;
    IDPIVA = c.text("IDPIVA", QStringLiteral("Nazione Identificativo Fiscale"), 40, 2, maiuscolo);
    // The 20 characters are the limit for a foreign number; preparaSedeLegale lowers it to 11 for
    // an Italian party and raises it again when the localisation changes.
    PARIVA = c.text("PARIVA", QStringLiteral("Partita I.V.A."), 200, 20, maiuscolo);
    RAGSOC = c.text("RAGSOC", QStringLiteral("Ragione Sociale"), LARGO, 80);
    DENOM2 = c.text("DENOM2", QStringLiteral("2^riga intestazione "), LARGO, 60);
    CODFIS = c.text("CODFIS", QStringLiteral("Codice fiscale"), 200, 16, maiuscolo);
    COGNPF = c.text("COGNPF", QStringLiteral("Cognome"), MEDIO, 30);
    NOMEPF = c.text("NOMEPF", QStringLiteral("Nome"), MEDIO, 20);
    INDIRI = c.text("INDIRI", QStringLiteral("Indirizzo "), LARGO, 60);
    NUMCIV = c.text("NUMCIV", QStringLiteral("N° civico"), STRETTO, 8);
    CODPST = c.text("CODPST", QStringLiteral("CAP"), STRETTO, 10);
    LOCALI = c.text("LOCALI", QStringLiteral("Località"), LARGO, 60);
    PROVIN = c.text("PROVIN", QStringLiteral("Provincia"), 40, 2, maiuscolo);
    NAZION = c.text("NAZION", QStringLiteral("Nazione (indicare il codice internazionale ISO)"), 40, 2, maiuscolo);
    TELEFO = c.text("TELEFO", QStringLiteral("Telefono"), MEDIO, 25);
    FAXNUM = c.text("FAXNUM", QStringLiteral("Fax"), MEDIO, 25);
    CELLUL = c.text("CELLUL", QStringLiteral("Cellulare"), MEDIO, 25);
    E_MAIL = c.text("E_MAIL", QStringLiteral("e-mail"), LARGO, 120, minuscolo);
    WEBIND = c.text("WEBIND", QStringLiteral("Web"), LARGO, 120, minuscolo);
    P_E_C_ = c.text("P_E_C_", QStringLiteral("PEC"), LARGO, 120, minuscolo);
    PERPDC = c.text("PERPDC", QStringLiteral("Persona e Punto di Contatto"), LARGO, 60);
    CODELE = c.text("CODELE", QStringLiteral("Codice Identificativo per la fatturazione elettronica"), STRETTO, 7,
                    maiuscolo);
    colonna->addLayout(
        ui::buttonRow(TabSheet2, {BOTTONE_INFO(&BINFO1, PAGINA_MANUALE, "BINFO1"), ui::stretch(),
                                  pulsanteIndietro(&DAPAG2APAG1, "DAPAG2APAG1", QStringLiteral("Pagina 1"),
                                                   [this] { paginaPrecedente(TIPOLOGIE); }),
                                  pulsanteAvanti(&DAPAG2APAG3, "DAPAG2APAG3", QStringLiteral("Pagina 3"),
                                                 [this] { paginaSeguente(SEDI_OPERATIVE); })}));
    PageControl1->addTab(TabSheet2, QStringLiteral("Sede Legale"));
}

void TFTAB_DITTE::costruisciPagina3()
{
    TabSheet3 = ui::named(new QWidget, "TabSheet3");
    auto* colonna = new QVBoxLayout(TabSheet3);
    colonna->addWidget(new QLabel(
        QStringLiteral("(per modificare o cancellare una sede operativa richiama il numero corrispondente)")));
    auto* righe = new QFormLayout;
    colonna->addLayout(righe);
    ui::FieldColumn c(righe);
    // The number is the seat's position in the work file counted from 1, not the id of its record.
    NDETT = c.digits("NDETT", QStringLiteral("Sede operativa n°"), 60, CIFRE_SEDE);
    // The lengths of these fields equal those of their counterparts on page 2. BCOPIAClick relies
    // on it, since a line edit cuts a text longer than its limit.
    ORAGSOC = c.text("ORAGSOC", QStringLiteral("Denominazione"), LARGO, 80);
    ODENOM2 = c.text("ODENOM2", QStringLiteral("2^riga intestazione "), LARGO, 60);
    OINDIRI = c.text("OINDIRI", QStringLiteral("Indirizzo "), LARGO, 60);
    ONUMCIV = c.text("ONUMCIV", QStringLiteral("N° civico"), STRETTO, 8);
    OCODPST = c.text("OCODPST", QStringLiteral("CAP"), STRETTO, 10);
    OLOCALI = c.text("OLOCALI", QStringLiteral("Località"), LARGO, 60);
    OPROVIN = c.text("OPROVIN", QStringLiteral("Provincia"), 40, 2, ui::TextCase::Upper);
    ONAZION =
        c.text("ONAZION", QStringLiteral("Nazione (indicare il codice internazionale ISO"), 40, 2, ui::TextCase::Upper);
    OTELEFO = c.text("OTELEFO", QStringLiteral("Telefono"), MEDIO, 25);
    OFAXNUM = c.text("OFAXNUM", QStringLiteral("Fax"), MEDIO, 25);
    OCELLUL = c.text("OCELLUL", QStringLiteral("Cellulare"), MEDIO, 25);
    OPERPDC = c.text("OPERPDC", QStringLiteral("Persona e Punto di Contatto"), LARGO, 60);
    OE_MAIL = c.text("OE_MAIL", QStringLiteral("e-mail"), LARGO, 120, ui::TextCase::Lower);
    OANNOTA = c.memo("OANNOTA", QStringLiteral("Note"), LARGO, 60, 250);
    INTER1 = c.add(
        new QCheckBox(QStringLiteral("destinatario di default per BAM, DDT e Fatture Accompagnatorie"), TabSheet3),
        "INTER1", QString());
    // BCONFdett stays on the page but is built like a next-page button, so that the exit check of
    // the field being left runs before the seat is added.
    colonna->addLayout(ui::buttonRow(
        TabSheet3, {pulsanteAvanti(&BCONFdett, "BCONFdett", QStringLiteral("Aggiungi Sede Operativa"),
                                   [this] { BCONFdettClick(); }),
                    ui::stretch(), pulsanteAvanti(&DAPAG3APAG4, "DAPAG3APAG4", QStringLiteral("Pagina 4"), [this] {
                        paginaSeguente(CONFERMA);
                    })}));
    colonna->addWidget(
        new QLabel(QStringLiteral("(per incollare i dati della sede legale premi  >                      )")));
    colonna->addLayout(ui::buttonRow(
        TabSheet3,
        {{&BSEDI, "BSEDI", QStringLiteral("&Elenca"), [this] { BSEDIClick(); }, ui::Focus::None},
         {&BCADE, "BCADE", QStringLiteral("Cance&lla Sede Op."), [this] { BCADEClick(); }, ui::Focus::None},
         {&BCOPIA, "BCOPIA", QStringLiteral("Incolla"), [this] { BCOPIAClick(); }, ui::Focus::None},
         {&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { PULISCI_SEDE_OPERATIVA(); }, ui::Focus::None},
         ui::stretch(),
         pulsanteIndietro(&SpeedButton1, "SpeedButton1", QStringLiteral("Pagina 2"),
                          [this] { paginaPrecedente(SEDE_LEGALE); }),
         BOTTONE_INFO(&BINFO2, PAGINA_MANUALE, "BINFO2")}));
    // Shown only while the page displays a seat that caricaSede has read from the work file, so
    // there is a position to delete.
    BCADE->hide();
    PageControl1->addTab(TabSheet3, QStringLiteral("Sedi Operative"));
}

void TFTAB_DITTE::costruisciPagina4()
{
    TabSheet4 = ui::named(new QWidget, "TabSheet4");
    auto* colonna = new QVBoxLayout(TabSheet4);
    colonna->addWidget(new QLabel(QStringLiteral("Sede legale"), TabSheet4));
    RLEGALE = casellaRiepilogo(TabSheet4, "RLEGALE");
    colonna->addWidget(RLEGALE);
    colonna->addWidget(new QLabel(QStringLiteral("Sedi operative"), TabSheet4));
    ROPERATIVE = casellaRiepilogo(TabSheet4, "ROPERATIVE");
    colonna->addWidget(ROPERATIVE);
    // The focus check of BCONF runs both page checks again through MOSTRA_RIEPILOGO, so a click
    // confirms only records just rebuilt from the fields. While a page change is under way it
    // refuses, and the focus passing over the button starts nothing.
    colonna->addLayout(ui::buttonRow(
        TabSheet4, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                     [this] { return !m_cambioPagina && MOSTRA_RIEPILOGO(); }},
                    {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
                    ui::stretch(),
                    pulsanteIndietro(&BDAPAG4APAG3, "BDAPAG4APAG3", QStringLiteral("Pagina 3"),
                                     [this] { paginaPrecedente(SEDI_OPERATIVE); })}));
    // The summary is read, not edited: keys there leave the form untouched.
    keepUntouchedByKeys(TabSheet4);
    PageControl1->addTab(TabSheet4, QStringLiteral("Conferma"));
}

void TFTAB_DITTE::lega()
{
    // The binders are split by page and by record because each is shown and compiled on its own:
    // the page 1 check must not compile fields of page 2, and index record and seat record are
    // filled separately.
    const auto automatici = LegameSede::Decimali::Automatici;
    const auto vuoto = LegameSede::NonPositivo::Vuoto;
    m_tipologie.scelta(AREASO, &REC_SEDE::AREASO)
        .scelta(TIPOSO, &REC_SEDE::TIPOSO)
        .testo(TPAGAM, &REC_SEDE::TPAGAM)
        .testo(COIBAN, &REC_SEDE::COIBAN)
        .testo(NUMBIC, &REC_SEDE::NUMBIC)
        .intero(GPAGFO, &REC_SEDE::GPAGFO, vuoto)
        .intero(GPAGCL, &REC_SEDE::GPAGCL, vuoto)
        .testo(LISEAN, &REC_SEDE::LISEAN)
        .numero(SCONTB, &REC_SEDE::SCONTB, DECIMALI_SCONTO, automatici, vuoto)
        .numero(SCONTA, &REC_SEDE::SCONTA, DECIMALI_SCONTO, automatici, vuoto)
        .numero(SCONTE, &REC_SEDE::SCONTE, DECIMALI_SCONTO, automatici, vuoto)
        .lettera(ESIIVA, &REC_SEDE::ESIIVA, ESIGIBILITA)
        .spunta(INTER2, &REC_SEDE::INTER2);
    // These three have no counterpart in the legal seat's binders: they are shown from the index
    // record and compiled into it.
    m_tipologieDitta.spunta(FORNIT, &REC_DITTA::FORNIT)
        .spunta(CLIENT, &REC_DITTA::CLIENT)
        .testo(ANNOTA, &REC_DITTA::ANNOTA);
    // CHIAGE is missing from the binders because the field shows a name while the record holds an
    // id; idAgente translates on the way in and PREPARA_MODULO_DITTA on the way out.
    m_sedeLegale.testo(IDPIVA, &REC_SEDE::IDPIVA)
        .testo(PARIVA, &REC_SEDE::PARIVA)
        .testo(RAGSOC, &REC_SEDE::RAGSOC)
        .testo(DENOM2, &REC_SEDE::DENOM2)
        .testo(CODFIS, &REC_SEDE::CODFIS)
        .testo(COGNPF, &REC_SEDE::COGNPF)
        .testo(NOMEPF, &REC_SEDE::NOMEPF)
        .testo(INDIRI, &REC_SEDE::INDIRI)
        .testo(NUMCIV, &REC_SEDE::NUMCIV)
        .testo(CODPST, &REC_SEDE::CODPST)
        .testo(LOCALI, &REC_SEDE::LOCALI)
        .testo(PROVIN, &REC_SEDE::PROVIN)
        .testo(NAZION, &REC_SEDE::NAZION)
        .testo(TELEFO, &REC_SEDE::TELEFO)
        .testo(FAXNUM, &REC_SEDE::FAXNUM)
        .testo(CELLUL, &REC_SEDE::CELLUL)
        .testo(E_MAIL, &REC_SEDE::E_MAIL)
        .testo(WEBIND, &REC_SEDE::WEBIND)
        .testo(P_E_C_, &REC_SEDE::P_E_C_)
        .testo(PERPDC, &REC_SEDE::PERPDC)
        .testo(CODELE, &REC_SEDE::CODELE);
    // The fields the index record holds too show the index record's text.
    m_sedeLegaleDitta.testo(IDPIVA, &REC_DITTA::IDPIVA)
        .testo(PARIVA, &REC_DITTA::PARIVA)
        .testo(RAGSOC, &REC_DITTA::RAGSOC)
        .testo(DENOM2, &REC_DITTA::DENOM2)
        .testo(CODFIS, &REC_DITTA::CODFIS)
        .testo(LOCALI, &REC_DITTA::LOCALI)
        .testo(PROVIN, &REC_DITTA::PROVIN);
    // The operative fields are bound to the same members of REC_SEDE as the legal seat's.
    // Compiling them over a copy of SEDE therefore replaces name, address and contacts, while
    // members not bound here, such as PARIVA, CODFIS and CODELE, keep the legal seat's values.
    m_sedeOperativa.testo(ORAGSOC, &REC_SEDE::RAGSOC)
        .testo(ODENOM2, &REC_SEDE::DENOM2)
        .testo(OINDIRI, &REC_SEDE::INDIRI)
        .testo(ONUMCIV, &REC_SEDE::NUMCIV)
        .testo(OCODPST, &REC_SEDE::CODPST)
        .testo(OLOCALI, &REC_SEDE::LOCALI)
        .testo(OPROVIN, &REC_SEDE::PROVIN)
        .testo(ONAZION, &REC_SEDE::NAZION)
        .testo(OTELEFO, &REC_SEDE::TELEFO)
        .testo(OFAXNUM, &REC_SEDE::FAXNUM)
        .testo(OCELLUL, &REC_SEDE::CELLUL)
        .testo(OPERPDC, &REC_SEDE::PERPDC)
        .testo(OE_MAIL, &REC_SEDE::E_MAIL)
        .testo(OANNOTA, &REC_SEDE::ANNOTA)
        .spunta(INTER1, &REC_SEDE::INTER1);
}

// Wraps an exit action so that it stays quiet on an untouched form and while the page is changing.
// With ancheIndietro false it is also skipped when the user is going back, so that a field left
// incomplete does not hold him on the page.
void TFTAB_DITTE::allUscita(QWidget* campo, std::function<void()> controllo, bool ancheIndietro)
{
    ui::onExit(campo, [this, controllo = std::move(controllo), ancheIndietro] {
        if (!MODULO_INTATTO() && !m_cambioPagina && (ancheIndietro || !PAGINA_INDIETRO))
            controllo();
    });
}

void TFTAB_DITTE::collegaUscite()
{
    // For the checks that answer true or false: a failed one sends the focus back to the field it
    // was leaving.
    const auto oTornaNelCampo = [this](QWidget* campo, bool (TFTAB_DITTE::*verifica)()) {
        allUscita(
            campo,
            [this, campo, verifica] {
                if (!(this->*verifica)())
                    campo->setFocus();
            },
            false);
    };
    // Hooked directly and not through allUscita, so it also acts on an untouched form and on the
    // way back.
    ui::onExit(IDPIVA, [this] {
        if (m_cambioPagina)
            return;
        // A foreign party may not use IT: the field is emptied and keeps the focus. Any other
        // country is proposed for the address only where none is given: DE with an empty NAZION
        // fills in DE, while an FR already there stays.
        if (AREASO->itemIndex() != area_soggetto::ITALIA && IDPIVA->text() == QLatin1String("IT")) {
            IDPIVA->clear();
            IDPIVA->setFocus();
        } else if (CAMPO_VUOTO(NAZION->text()) || IDPIVA->text() == QLatin1String("IT")) {
            NAZION->setText(IDPIVA->text());
        }
    });
    // A code that is not in the table opens the list at once, so that the user can pick a valid
    // one.
    allUscita(TPAGAM, [this] {
        if (!CERCA_MODALITA_PAGAMENTO())
            scegliModalitaPagamento();
    });
    allUscita(COIBAN, [this] { VERIFICA_IBAN(); });
    allUscita(
        LISEAN,
        [this] {
            if (!CERCA_CATEGORIA_LISTINO())
                scegliCategoria();
        },
        false);
    oTornaNelCampo(PARIVA, &TFTAB_DITTE::VERIFICA_PARTITA_IVA);
    oTornaNelCampo(RAGSOC, &TFTAB_DITTE::VERIFICA_RAGIONE_SOCIALE);
    oTornaNelCampo(CODFIS, &TFTAB_DITTE::VERIFICA_CODICE_FISCALE);
    oTornaNelCampo(CODELE, &TFTAB_DITTE::VERIFICA_CODICE_DESTINATARIO);
    allUscita(LOCALI, [this] { NORMALIZZA_LOCALITA(); });
    allUscita(
        NDETT, [this] { NDETTExit(); }, false);
    allUscita(
        ORAGSOC,
        [this] {
            // The check stores the name in a record, and on leaving the field there is none to
            // build yet, so it gets a throwaway. During a deletion the check is skipped, because
            // there the focus is moved by the code and not by the user.
            REC_SEDE sede = dati::nuovo<REC_SEDE>();
            if (!SEDE_IN_CANCELLAZIONE && !VERIFICA_DENOMINAZIONE_SEDE(sede))
                ORAGSOC->setFocus();
        },
        false);

    // The agents' list drops down as the user enters it.
    ui::onEnter(CHIAGE, [this] {
        if (!m_cambioPagina)
            CHIAGE->showPopup();
    });
    ui::onExit(CHIAGE, [this] { CHIAGE->hidePopup(); });
    ui::onEnter(TPAGAM, [this] { CHIAGE->hidePopup(); });
    // Coming back to the number starts a new seat. m_senzaPulizia is set wherever the code itself
    // moves the focus here; without it PULISCI_SEDE_OPERATIVA, which ends by focusing NDETT, would
    // be started again from inside itself.
    ui::onEnter(NDETT, [this] {
        if (!m_cambioPagina && !m_senzaPulizia)
            PULISCI_SEDE_OPERATIVA();
    });

    // Picking an option counts as an edit. As long as the form is untouched the exit checks made
    // with allUscita do not run and cambioPagina refuses to leave the page.
    connect(TIPOSO, &ui::RadioGroup::itemClicked, this, [this] { setUntouched(false); });
    connect(ESIIVA, &ui::RadioGroup::itemClicked, this, [this] { setUntouched(false); });
    connect(BTIPPAG, &QPushButton::clicked, this, [this] { scegliModalitaPagamento(); });
    connect(BLISEAN, &QPushButton::clicked, this, [this] { scegliCategoria(); });
    connect(BNTIPPAG, &QPushButton::clicked, this, [this] {
        if (const auto pagamento = nuovaVoceTabella(QStringLiteral("FTAB_VARIE"), TABELLA_VARIE_PAGAMENTI)) {
            TPAGAM->setText(pagamento->STR200.text().trimmed());
            DTPAGAM->setText(pagamento->STR240.text().trimmed());
        }
    });
    connect(BNLISEAN, &QPushButton::clicked, this, [this] {
        if (const auto categoria = nuovaVoceTabella(QStringLiteral("FTAB_CATEGORIE_LISTINI")))
            LISEAN->setText(categoria->STR200.text().trimmed());
    });
}

// The work file is emptied before the form is prepared, because PREPARA_MODULO_DITTA fills it only
// for a modification. Otherwise a new party would start with the seats left there by an earlier
// showing.
void TFTAB_DITTE::FormShow()
{
    setUntouched(true);
    OPERAZIONE_PROTETTA([] { files::writeRecords(PERCORSO_SEDI_IN_MODIFICA(), std::vector<REC_SEDE>{}); });
    PREPARA_MODULO_DITTA();
}

void TFTAB_DITTE::PREPARA_MODULO_DITTA()
{
    {
        // The code goes back to page 1 here, not the user, so the exit checks are kept quiet while
        // it does. The inner block ends the silence before the fields are filled.
        const QScopedValueRollback<bool> cambio(m_cambioPagina, true);
        PageControl1->setCurrentIndex(TIPOLOGIE);
    }
    setWindowTitle(QStringLiteral("Nuova Ditta"));
    setUntouched(true);
    CHIAGE->clear();
    OPERAZIONE_PROTETTA([this] {
        // The table is exported as text and read back from TABELLA.TXT in the temporary folder,
        // one agent per line. The file must be read straight after the export that concerns it.
        ESPORTA_TABELLA_TESTO(PERCORSO_DATI_GEN(TABELLA_AGENTI));
        CHIAGE->addItems(files::readTextLines(files::joinPath(CARTELLA_TEMP, QStringLiteral("TABELLA.TXT"))));
    });
    // A combo box filled from empty selects its first item. Without these two lines a new party
    // would open with the first agent of the list, and idAgente would store it.
    CHIAGE->setCurrentIndex(-1);
    CHIAGE->setEditText(QString());

    // An empty party where the localisation stays as it was.
    REC_SEDE vuota = dati::nuovo<REC_SEDE>();
    vuota.AREASO = AREASO->itemIndex();
    // No type is preselected: VERIFICA_TIPOLOGIE fails on a negative index, so the user has to
    // choose one.
    vuota.TIPOSO = -1;
    vuota.TPAGAM = PAGAMENTO_PREDEFINITO;
    // The first letter of "ISR" is I, which stands for the first option of ESIIVA.
    vuota.ESIIVA.setText(ESIGIBILITA.left(1));
    const REC_DITTA nessuna = dati::nuovo<REC_DITTA>();
    m_tipologie.mostra(vuota);
    m_tipologieDitta.mostra(nessuna);
    m_sedeLegale.mostra(vuota);
    m_sedeLegaleDitta.mostra(nessuna);
    DTPAGAM->clear();
    RLEGALE->clear();
    ROPERATIVE->clear();
    AZZERA_DITTA(NUOVA_DITTA);

    // The index record is copied from DITTA_IN_MODIFICA, but SEDE is taken as it stands: nothing
    // here reads the legal seat, so it must already be that of this party.
    if (DITTA_IN_MODIFICA.ID > 0) {
        setWindowTitle(QStringLiteral("Modifica Ditta: ") + DITTA_IN_MODIFICA.RAGSOC.text().trimmed());
        NUOVA_DITTA = DITTA_IN_MODIFICA;
        TOGLI_SPAZI_DITTA(NUOVA_DITTA);
        TOGLI_SPAZI_SEDE(SEDE);
        // Each page shows the seat first and the index record second. On page 2 the two share
        // fields, and the one shown last wins.
        m_tipologie.mostra(SEDE);
        m_tipologieDitta.mostra(NUOVA_DITTA);
        m_sedeLegale.mostra(SEDE);
        m_sedeLegaleDitta.mostra(NUOVA_DITTA);
        OPERAZIONE_PROTETTA([this] {
            if (SEDE.CHIAGE > 0) {
                if (const auto agente = dati::cercaId<REC_TABELLA>(PERCORSO_DATI_GEN(TABELLA_AGENTI), SEDE.CHIAGE)) {
                    const QString nome = agente->STR200.text().trimmed();
                    // The text is set after the index because an index of -1, when the list lacks
                    // the name, would leave the field empty.
                    CHIAGE->setCurrentIndex(CHIAGE->findText(nome));
                    CHIAGE->setEditText(nome);
                }
            }
            if (const auto pagamento = RIGA_CON_CODICE(TABELLA_PAGAMENTI, TPAGAM->text()))
                DTPAGAM->setText(pagamento->STR240.text().trimmed());
            // Page 3 adds, replaces and deletes in this copy of the stored seats.
            files::writeRecords(PERCORSO_SEDI_IN_MODIFICA(),
                                files::readRecords<REC_SEDE>(PERCORSO_SEDI_OPERATIVE(DITTA_IN_MODIFICA.ID)));
        });
        // A loaded party counts as touched, so that the user can move through the pages and
        // confirm without typing anything first.
        setUntouched(false);
    }
    TIPOSO->setFocus();
}

// ---- Pages

bool TFTAB_DITTE::cambioPagina(int attuale, int)
{
    // An untouched form stays where it is, with no message. The next-page buttons get past this
    // because paginaSeguente marks the form as touched first.
    if (MODULO_INTATTO())
        return false;
    bool consentito = true;
    // The checks depend on the page being left and not on its destination: a click on a tab runs
    // them in either direction, and only paginaPrecedente, through PAGINA_INDIETRO, goes without.
    if (!PAGINA_INDIETRO) {
        if (attuale == TIPOLOGIE)
            consentito = VERIFICA_TIPOLOGIE();
        else if (attuale == SEDE_LEGALE)
            consentito = VERIFICA_SEDE_LEGALE();
    }
    // The permission to skip the checks holds for one change; left set, it would let the next move
    // forward pass unchecked.
    PAGINA_INDIETRO = false;
    // Silences the exit checks until paginaEntrata clears it. It is raised only for a change that
    // goes ahead, because after a refused one paginaEntrata does not run and the checks would stay
    // off.
    m_cambioPagina = consentito;
    return consentito;
}

void TFTAB_DITTE::paginaEntrata(int pagina)
{
    m_cambioPagina = false;
    switch (pagina) {
    case TIPOLOGIE:
        TIPOSO->setFocus();
        break;
    case SEDE_LEGALE:
        (IDPIVA->isEnabled() ? IDPIVA : PARIVA)->setFocus();
        break;
    case SEDI_OPERATIVE:
        if (MODULO_INTATTO()) {
            const QScopedValueRollback<bool> cambio(m_cambioPagina, true);
            PageControl1->setCurrentIndex(TIPOLOGIE);
        } else if (VERIFICA_SEDE_LEGALE()) {
            PULISCI_SEDE_OPERATIVA();
        }
        break;
    case CONFERMA:
        MOSTRA_RIEPILOGO();
        break;
    default:
        break;
    }
}

void TFTAB_DITTE::paginaSeguente(int pagina)
{
    setUntouched(false);
    PAGINA_INDIETRO = false;
    PageControl1->selectPage(pagina);
}

void TFTAB_DITTE::paginaPrecedente(int pagina)
{
    // Read and reset by cambioPagina during the call below, so it must be set first.
    PAGINA_INDIETRO = true;
    PageControl1->selectPage(pagina);
}

// Common end of both page checks: it publishes the outcome in VERIFICA_FALLITA and, on failure,
// takes the user to the field. The check may have been started from another page, such as the
// summary, so the right one is brought forward first.
bool TFTAB_DITTE::esitoPagina(const VerificaAPassi& verifica, QWidget* pagina)
{
    VERIFICA_FALLITA = verifica.fallita();
    if (VERIFICA_FALLITA) {
        if (PageControl1->currentWidget() != pagina) {
            const QScopedValueRollback<bool> cambio(m_cambioPagina, true);
            PageControl1->setCurrentWidget(pagina);
        }
        // Comes after the page switch, since paginaEntrata gives the focus to the page's usual
        // first field.
        verifica.campo()->setFocus();
    }
    return !VERIFICA_FALLITA;
}

// Adapts page 2 to the choices of page 1, which is why VERIFICA_TIPOLOGIE calls it each time it
// gets past the untouched test.
void TFTAB_DITTE::preparaSedeLegale()
{
    const bool italia = AREASO->itemIndex() == area_soggetto::ITALIA;
    if (italia) {
        IDPIVA->setText(QStringLiteral("IT"));
        NAZION->setText(QStringLiteral("IT"));
    }
    IDPIVA->setEnabled(!italia);
    NAZION->setEnabled(!italia);
    // Lowering the limit also cuts a text already there: a foreign number of 13 characters keeps
    // its first 11 when the party becomes Italian.
    PARIVA->setMaxLength(italia ? 11 : 20);
    // Surname and first name belong to private persons only. A text left in the disabled fields
    // does no harm to the record, as VERIFICA_SEDE_LEGALE blanks both members.
    const bool persona = TIPOSO->itemIndex() == tipo_soggetto::PRIVATO;
    COGNPF->setEnabled(persona);
    NOMEPF->setEnabled(persona);
}

// ---- Page 1

std::int32_t TFTAB_DITTE::idAgente() const
{
    const QString nome = CHIAGE->currentText();
    // The text must equal an item of the list, capitals included, before the table is searched.
    // Anything else gives 0, no agent, and does not fail the page.
    if (CHIAGE->findText(nome, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        return 0;
    std::int32_t id = 0;
    OPERAZIONE_PROTETTA([&] {
        if (const auto agente = RIGA_CON_CODICE(TABELLA_AGENTI, nome))
            id = agente->ID;
    });
    return id;
}

bool TFTAB_DITTE::CERCA_MODALITA_PAGAMENTO()
{
    // The code is stored before it is looked up, so SEDE holds what was typed whatever the result.
    // The caller decides what a miss means: the exit action opens the list, the page check fails.
    riempiCampo(SEDE.TPAGAM, TPAGAM->text());
    std::optional<REC_TABELLA> pagamento;
    OPERAZIONE_PROTETTA([&] { pagamento = RIGA_CON_CODICE(TABELLA_PAGAMENTI, TPAGAM->text()); });
    if (pagamento)
        DTPAGAM->setText(pagamento->STR240.text().trimmed());
    return pagamento.has_value();
}

void TFTAB_DITTE::VERIFICA_IBAN()
{
    riempiCampo(SEDE.COIBAN, COIBAN->text());
    // The outcome is shown but not returned, so an IBAN that does not pass is reported without
    // stopping the page.
    MOSTRA_ESITO(dati::VERIFICA_IBAN(COIBAN->text()));
}

bool TFTAB_DITTE::CERCA_CATEGORIA_LISTINO()
{
    riempiCampo(SEDE.LISEAN, LISEAN->text());
    bool trovata = false;
    OPERAZIONE_PROTETTA([&] { trovata = CATEGORIA_IN_TABELLA(LISEAN->text()); });
    return trovata;
}

void TFTAB_DITTE::scegliModalitaPagamento()
{
    // Opening the list already counts as an edit, even if nothing is picked.
    setUntouched(false);
    if (const auto pagamento = rigaDallElenco(TABELLA_PAGAMENTI)) {
        TPAGAM->setText(pagamento->STR200.text().trimmed());
        DTPAGAM->setText(pagamento->STR240.text().trimmed());
    }
}

void TFTAB_DITTE::scegliCategoria()
{
    setUntouched(false);
    if (const auto categoria = rigaDallElenco(TABELLA_CATEGORIE_LISTINI))
        LISEAN->setText(categoria->STR200.text().trimmed());
}

bool TFTAB_DITTE::VERIFICA_TIPOLOGIE()
{
    // An untouched form fails without a message or a move of the focus, as there is nothing to
    // check yet.
    if (MODULO_INTATTO()) {
        VERIFICA_FALLITA = true;
        return false;
    }
    VERIFICA_FALLITA = false;
    // Both records are rebuilt from zero, which also wipes what page 2 had stored in them. Whoever
    // uses them afterwards must run VERIFICA_SEDE_LEGALE next, as MOSTRA_RIEPILOGO and
    // BCONFdettClick do.
    AZZERA_DITTA(NUOVA_DITTA);
    AZZERA_SEDE(SEDE);
    // The id is in no field and would be lost with the reset; for a new party it stays 0.
    NUOVA_DITTA.ID = DITTA_IN_MODIFICA.ID;
    m_tipologie.compila(SEDE);
    m_tipologieDitta.compila(NUOVA_DITTA);
    VerificaAPassi verifica;
    if (TIPOSO->itemIndex() < 0)
        verifica.fallisce(TIPOSO, QStringLiteral("Indica la tipologia fiscale"));
    SEDE.CHIAGE = idAgente();
    if (!CERCA_MODALITA_PAGAMENTO())
        verifica.fallisce(TPAGAM, QStringLiteral("Indica la modalità di pagamento"));
    VERIFICA_IBAN();
    // A customer needs a price list category found in the table. For a party that is only a
    // supplier, a category typed earlier is dropped from the record while its text stays in the
    // field.
    if (NUOVA_DITTA.CLIENT == 1) {
        if (!CERCA_CATEGORIA_LISTINO())
            verifica.fallisce(LISEAN, QStringLiteral("Scegli la tipologia del listino cliente"));
    } else {
        SEDE.LISEAN.blank();
    }
    // At least one of the two roles is required, and a party may have both.
    if (NUOVA_DITTA.FORNIT != 1 && NUOVA_DITTA.CLIENT != 1)
        verifica.fallisce(FORNIT, QStringLiteral("Fornitore - Ciente?"));
    // The discounts go into the lines of the customer's documents.
    const struct {
        ui::NumberEdit* campo;
        double valore;
        const char* nome;
    } sconti[] = {{SCONTB, SEDE.SCONTB, "Sconto prod. propria volume < 5 litri"},
                  {SCONTA, SEDE.SCONTA, "Sconto prod. propria >= 5 litri"},
                  {SCONTE, SEDE.SCONTE, "Sconto su prodotti acquistati da altri"}};
    // The values come from SEDE as compiled above, and they are checked for a supplier too, not
    // only for a customer.
    for (const auto& sconto : sconti) {
        if (!PERCENTUALE_VALIDA(sconto.valore))
            verifica.fallisce(sconto.campo, MESSAGGIO_PERCENTUALE(QString::fromUtf8(sconto.nome)));
    }
    NUOVA_DITTA.ANNOTA.trim();
    preparaSedeLegale();
    return esitoPagina(verifica, TabSheet1);
}

// ---- Page 2

bool TFTAB_DITTE::VERIFICA_PARTITA_IVA()
{
    const QString partitaIva = PARIVA->text().trimmed();
    // Stored trimmed and without padding, unlike the members that go through riempiCampo. The
    // localisation and the id of the party being modified go into the check together with the
    // number.
    SEDE.PARIVA.setText(partitaIva);
    return MOSTRA_ESITO(dati::VERIFICA_PARTITA_IVA(partitaIva, AREASO->itemIndex(), DITTA_IN_MODIFICA.ID));
}

bool TFTAB_DITTE::VERIFICA_RAGIONE_SOCIALE()
{
    // Going back, an empty outcome takes the place of the check, but the name is still normalised
    // and stored. The check sees the text as typed, before INIZIALE_MAIUSCOLA rewrites the field.
    const EsitoControllo esito = PAGINA_INDIETRO ? EsitoControllo{} : dati::VERIFICA_RAGIONE_SOCIALE(RAGSOC->text());
    RAGSOC->setText(INIZIALE_MAIUSCOLA(RAGSOC->text()));
    riempiCampo(SEDE.RAGSOC, RAGSOC->text());
    return MOSTRA_ESITO(esito);
}

bool TFTAB_DITTE::VERIFICA_CODICE_FISCALE()
{
    riempiCampo(SEDE.CODFIS, CODFIS->text());
    return MOSTRA_ESITO(dati::VERIFICA_CODICE_FISCALE(CODFIS->text(), AREASO->itemIndex(), DITTA_IN_MODIFICA.ID));
}

void TFTAB_DITTE::NORMALIZZA_LOCALITA()
{
    LOCALI->setText(INIZIALE_MAIUSCOLA(LOCALI->text()));
    riempiCampo(SEDE.LOCALI, LOCALI->text());
}

bool TFTAB_DITTE::VERIFICA_CODICE_DESTINATARIO()
{
    riempiCampo(SEDE.CODELE, CODELE->text());
    return MOSTRA_ESITO(dati::VERIFICA_CODICE_DESTINATARIO(CODELE->text(), TIPOSO->itemIndex()));
}

bool TFTAB_DITTE::VERIFICA_SEDE_LEGALE()
{
    if (MODULO_INTATTO()) {
        VERIFICA_FALLITA = true;
        return false;
    }
    VERIFICA_FALLITA = false;
    // Every field as typed, then the fields the checks store otherwise.
    m_sedeLegale.compila(SEDE);
    // From here on the tests read SEDE and not the fields, so each check that stores its member
    // has to run before the test that relies on it.
    VerificaAPassi verifica;
    verifica.passo(VERIFICA_PARTITA_IVA(), PARIVA);
    verifica.passo(VERIFICA_RAGIONE_SOCIALE(), RAGSOC);
    verifica.passo(VERIFICA_CODICE_FISCALE(), CODFIS);
    // One of the two identifiers is enough at this point, for any type of party; the Italian
    // private person is held to more below.
    if (CAMPO_VUOTO(SEDE.CODFIS.text()) && CAMPO_VUOTO(SEDE.PARIVA.text()))
        verifica.fallisce(PARIVA, QStringLiteral("Codice fiscale o Partita I.V.A. obbligatorio"));
    if (!COGNPF->isEnabled()) {
        SEDE.COGNPF.blank();
        SEDE.NOMEPF.blank();
    }
    // Must precede the address test, which reads SEDE.LOCALI.
    NORMALIZZA_LOCALITA();
    if (AREASO->itemIndex() == area_soggetto::ITALIA) {
        if (CAMPO_VUOTO(SEDE.INDIRI.text()) || CAMPO_VUOTO(SEDE.LOCALI.text()) || CAMPO_VUOTO(SEDE.PROVIN.text()) ||
            SEDE.NAZION.text() != QLatin1String("IT"))
            verifica.fallisce(INDIRI, QStringLiteral("Indirizzo, località, provincia, nazione OBBLIGATORI"));
        // A private person in Italy needs the tax code itself: with a VAT number alone he passes
        // the test above and fails here. Then surname and first name are asked for, one message at
        // a time.
        if (TIPOSO->itemIndex() == tipo_soggetto::PRIVATO) {
            if (CAMPO_VUOTO(SEDE.CODFIS.text()))
                verifica.fallisce(CODFIS, QStringLiteral("Codice fiscale OBBLIGATORIO"));
            else if (CAMPO_VUOTO(SEDE.COGNPF.text()))
                verifica.fallisce(COGNPF, QStringLiteral("Cognome OBBLIGATORIO"));
            else if (CAMPO_VUOTO(SEDE.NOMEPF.text()))
                verifica.fallisce(NOMEPF, QStringLiteral("Nome OBBLIGATORIO"));
        }
    }
    verifica.passo(VERIFICA_CODICE_DESTINATARIO(), CODELE);
    // The index record repeats these seven members of the seat. They are copied after the checks,
    // so that both records hold the same normalised text, and each time, because the page 1 check
    // has reset NUOVA_DITTA.
    NUOVA_DITTA.IDPIVA = SEDE.IDPIVA;
    NUOVA_DITTA.PARIVA = SEDE.PARIVA;
    NUOVA_DITTA.RAGSOC = SEDE.RAGSOC;
    NUOVA_DITTA.DENOM2 = SEDE.DENOM2;
    NUOVA_DITTA.CODFIS = SEDE.CODFIS;
    NUOVA_DITTA.LOCALI = SEDE.LOCALI;
    NUOVA_DITTA.PROVIN = SEDE.PROVIN;
    return esitoPagina(verifica, TabSheet2);
}

// ---- Page 3

void TFTAB_DITTE::PULISCI_SEDE_OPERATIVA()
{
    if (MODULO_INTATTO())
        return;
    // Ends the silence that BCADEClick imposes on the name's exit check.
    SEDE_IN_CANCELLAZIONE = false;
    BCADE->hide();
    REC_SEDE vuota = dati::nuovo<REC_SEDE>();
    if (AREASO->itemIndex() == area_soggetto::ITALIA)
        vuota.NAZION = "IT";
    m_sedeOperativa.mostra(vuota);
    std::int64_t quante = 0;
    OPERAZIONE_PROTETTA([&] { quante = files::readRecords<REC_SEDE>(PERCORSO_SEDI_IN_MODIFICA()).size(); });
    // Proposes the position after the last seat: with two seats in the work file the field shows
    // 3.
    NDETT->setText(QString::number(quante + 1));
    const QScopedValueRollback<bool> senzaPulizia(m_senzaPulizia, true);
    NDETT->setFocus();
}

void TFTAB_DITTE::caricaSede(std::int32_t numero)
{
    // Hidden first and shown again only after a seat has been read, so a number without a seat
    // offers no deletion.
    BCADE->hide();
    // Kept for BCADEClick, which deletes this position and does not read the field again.
    POSIZIONE_SEDE = numero;
    OPERAZIONE_PROTETTA([this] {
        files::RecordFile<REC_SEDE> sedi(PERCORSO_SEDI_IN_MODIFICA());
        // The positions run from 1 to the count and the file is read from 0, so seat 3 is record
        // 2. A number outside the range is that of a seat still to be added, and the fields stay
        // as they are.
        if (POSIZIONE_SEDE < 1 || POSIZIONE_SEDE > sedi.count())
            return;
        m_sedeOperativa.mostra(dati::trimmed(sedi.read(POSIZIONE_SEDE - 1)));
        BCADE->show();
    });
}

void TFTAB_DITTE::NDETTExit()
{
    caricaSede(numeri::TESTO_A_INTERO(NDETT->text()));
}

void TFTAB_DITTE::BSEDIClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (!SCEGLI_DA_ELENCO(PERCORSO_SEDI_IN_MODIFICA()) || ID_SCELTO < 0)
            return;
        std::int32_t posizione = 0;
        // The list returns the id of a record, while the form works by position, so the id is
        // looked up in the same work file. If it is not found the number is cleared and no seat is
        // loaded.
        if (CERCA_SEDE_PER_ID(ID_SCELTO, PERCORSO_SEDI_IN_MODIFICA(), posizione)) {
            NDETT->setText(QString::number(posizione));
            caricaSede(posizione);
        } else {
            NDETT->clear();
        }
    });
    // The guard keeps the seat just loaded: entering NDETT in the ordinary way would clear the
    // page.
    const QScopedValueRollback<bool> scelta(m_senzaPulizia, true);
    NDETT->setFocus();
}

bool TFTAB_DITTE::VERIFICA_DENOMINAZIONE_SEDE(REC_SEDE& sede)
{
    const QString digitato = ORAGSOC->text();
    ORAGSOC->setText(INIZIALE_MAIUSCOLA(digitato));
    // The record receives the name even when the check is about to fail. Emptiness is judged on
    // the text as typed, and on the way back the failure gives no message.
    sede.RAGSOC.setText(ORAGSOC->text());
    if (!CAMPO_VUOTO(digitato))
        return true;
    if (!PAGINA_INDIETRO)
        ui::information(QStringLiteral("Campo obbligatorio"));
    return false;
}

void TFTAB_DITTE::BCONFdettClick()
{
    const std::int32_t numero = numeri::TESTO_A_INTERO(NDETT->text());
    // Positions start at 1, so without a positive number there is nowhere to write the seat.
    if (numero <= 0) {
        NDETT->setFocus();
        return;
    }
    // Rebuilds SEDE from the fields, since the seat starts as a copy of it. A failed check has
    // already led the user to the field concerned.
    if (!VERIFICA_TIPOLOGIE() || !VERIFICA_SEDE_LEGALE())
        return;
    // The seat carries the legal seat as the checks built it, and its own fields.
    REC_SEDE sede = SEDE;
    m_sedeOperativa.compila(sede);
    if (!VERIFICA_DENOMINAZIONE_SEDE(sede)) {
        ORAGSOC->setFocus();
        return;
    }
    // The page is emptied only after a successful write; otherwise the typed data stay for another
    // attempt.
    if (OPERAZIONE_PROTETTA([&] { dati::SCRIVI_SEDE_OPERATIVA(PERCORSO_SEDI_IN_MODIFICA(), numero, sede); }))
        PULISCI_SEDE_OPERATIVA();
}

void TFTAB_DITTE::BCADEClick()
{
    // Set before anything moves the focus: the name's exit check would otherwise ask for a name
    // for the seat being deleted.
    SEDE_IN_CANCELLAZIONE = true;
    OPERAZIONE_PROTETTA([this] { dati::CANCELLA_SEDE_OPERATIVA(PERCORSO_SEDI_IN_MODIFICA(), POSIZIONE_SEDE); });
    {
        // The focus moves while the flag still holds. PULISCI_SEDE_OPERATIVA clears the flag
        // before focusing NDETT itself, so if the cursor were still in the emptied name field, the
        // exit check would protest at that point.
        const QScopedValueRollback<bool> senzaPulizia(m_senzaPulizia, true);
        NDETT->setFocus();
    }
    PULISCI_SEDE_OPERATIVA();
}

void TFTAB_DITTE::BCOPIAClick()
{
    // Copies what the fields of page 2 show at this moment, checked or not, over whatever the
    // operative seat had. VAT number, tax code and the like are not among them, because
    // BCONFdettClick takes those from SEDE.
    const std::pair<QLineEdit*, QLineEdit*> campi[] = {
        {RAGSOC, ORAGSOC}, {DENOM2, ODENOM2}, {INDIRI, OINDIRI}, {NUMCIV, ONUMCIV}, {CODPST, OCODPST},
        {LOCALI, OLOCALI}, {PROVIN, OPROVIN}, {NAZION, ONAZION}, {TELEFO, OTELEFO}, {FAXNUM, OFAXNUM},
        {CELLUL, OCELLUL}, {PERPDC, OPERPDC}, {E_MAIL, OE_MAIL}};
    for (const auto& [legale, operativa] : campi)
        operativa->setText(legale->text().trimmed());
    // The notes come from page 1, as the legal seat has none on page 2.
    OANNOTA->setText(ANNOTA->text().trimmed());
}

// ---- Page 4

bool TFTAB_DITTE::MOSTRA_RIEPILOGO()
{
    // Called both on entering the page and as the focus check of BCONF. The focus given to BCONF
    // below would start it a second time, and m_riepilogoInCorso stops that inner call.
    if (MODULO_INTATTO() || m_riepilogoInCorso)
        return false;
    const QScopedValueRollback<bool> inCorso(m_riepilogoInCorso, true);
    // The order is fixed, since the first check resets the records that the second completes. If
    // the first fails the second is not run, and the user stays with one error.
    const bool superate = VERIFICA_TIPOLOGIE() && VERIFICA_SEDE_LEGALE();
    // Both summaries are filled even after a failure, with the records as far as they were built.
    RLEGALE->setPlainText(dati::RIEPILOGO_SEDE_LEGALE(NUOVA_DITTA, SEDE).join(QLatin1Char('\n')));
    std::vector<REC_SEDE> sedi;
    OPERAZIONE_PROTETTA([&] { sedi = files::readRecords<REC_SEDE>(PERCORSO_SEDI_IN_MODIFICA()); });
    ROPERATIVE->setPlainText(dati::RIEPILOGO_SEDI_OPERATIVE(sedi).join(QLatin1Char('\n')));
    // Only after success: on a failure esitoPagina has already put the focus on the wrong field,
    // and it must stay there.
    if (superate)
        BCONF->setFocus();
    return superate;
}

// Runs once both page checks passed as the click confirmed (the confirm protocol).
void TFTAB_DITTE::BCONFClick()
{
    if (MODULO_INTATTO())
        return;
    // Tells the save which case it is: the record as it was before the changes for a modification,
    // nothing for a new party.
    std::optional<REC_DITTA> precedente;
    if (DITTA_IN_MODIFICA.ID > 0)
        precedente = DITTA_IN_MODIFICA;
    EsitoArchivio<REC_DITTA> esito;
    {
        // The inner block ends the wait cursor before any message below is shown. If the operation
        // fails the form stays open with its data.
        const ui::WaitCursor attesa;
        if (!OPERAZIONE_PROTETTA([&] { esito = SALVA_DITTA(NUOVA_DITTA, SEDE, precedente); }))
            return;
    }
    if (esito.chiaveOccupata) {
        ui::information(QStringLiteral("Codice Fiscale già attribuito a: ") + esito.chiaveOccupata->RAGSOC.text());
        // The tax code belongs to another party. A check made of a single failed step lets
        // esitoPagina do the usual work: back to page 2, with the focus on the tax code.
        VerificaAPassi codiceFiscale;
        codiceFiscale.passo(false, CODFIS);
        esitoPagina(codiceFiscale, TabSheet2);
        return;
    }
    NUOVA_DITTA = *esito.scritto;
    setUntouched(true);
    // A modification closes the form with acceptance, while a new party leaves it open and emptied
    // for the next one.
    if (precedente)
        accept();
    else
        PREPARA_MODULO_DITTA();
}

void MOSTRA_TAB_DITTE()
{
    ui::Form::instance<TFTAB_DITTE>().showModal();
}
