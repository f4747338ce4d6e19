/*
 * Common behaviour of the document editors: it builds and checks the e-invoice page, turns pages,
 * loads a party's data, and saves and prints the document. The form's fields are copied into the
 * global records DOCUMENTO and DATI_DOCUMENTO, which the saving and printing steps then use. A
 * check reports by its return value and by CONTROLLO_FALLITO, which the page-change hook reads to
 * decide whether the page may turn. CONFERMA runs the whole chain: check, pad the records, save,
 * then XML, printing and payment. Calls that touch data files mostly run inside
 * OPERAZIONE_PROTETTA, and its result, or a value set beforehand, decides what a failure means.
 * IMPOSTA_PAGINE must have run before the methods that use the page control.
 */
#include "core/UKIT_EDITORE_DOCUMENTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/PageControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <cmath>

#include <vector>

namespace {

// The value the e-invoice page shows for a recipient without an identifier. It also serves as the
// lower bound in a text comparison in CONTROLLA_FATTURA_ELETTRONICA, so its length and its digits
// matter.
const QString NESSUN_DESTINATARIO = QStringLiteral("0000000");
const QString NON_IN_TABELLA = QStringLiteral("scegli un codice della tabella");
const QString ETICHETTA_TIPO_DOCUMENTO = QStringLiteral("Tipo di documento");
const QString ETICHETTA_CONDIZIONI_PAGAMENTO = QStringLiteral("Condizioni di pagamento");

// A text counts as given when it sorts after "!".
bool dato(const QString& testo)
{
    // A space sorts before "!", so an empty text, one made of spaces and one that merely starts
    // with a space all count as not given: "ROSSI" is given, " ROSSI" is not. Callers that want to
    // accept leading spaces trim first, as CONTROLLA_NUMERO_ATTO does.
    return testo.compare(QLatin1String("!")) > 0;
}

} // namespace

// Where no transmitter record is found, the mode is PEC_AZIENDA. A read error is left to the
// caller, which is why CONTROLLA_FATTURA_ELETTRONICA wraps the call in OPERAZIONE_PROTETTA.
std::int32_t LEGGI_MODO_TRASMISSIONE()
{
    const auto trasmittente = dati::LEGGI_TRASMITTENTE();
    return trasmittente ? trasmittente->CHIRIF : MODO_TRASMISSIONE::PEC_AZIENDA;
}

// Turns a seat's record into values ready for a document: a missing payment method becomes MP05
// and a blank recipient code becomes NESSUN_DESTINATARIO. The PEC may come back empty, and the
// days are passed on as they are, 0 included.
PredefinitiSede PREDEFINITI_SEDE(const REC_SEDE& sede)
{
    PredefinitiSede p;
    p.modalitaPagamento = dato(sede.TPAGAM.text()) ? sede.TPAGAM.text() : QStringLiteral("MP05");
    const QString codice = sede.CODELE.text().trimmed();
    p.codiceDestinatario = codice.isEmpty() ? NESSUN_DESTINATARIO : codice;
    p.pec = sede.P_E_C_.text().trimmed();
    p.giorni = sede.GPAGCL;
    return p;
}

QString NOTE_CON_GIORNI(const QString& note, std::int32_t giorni)
{
    // The note "RIBA " with 30 days gives "RIBA GG. 30". An empty note still gets the suffix, with
    // its leading space.
    return note.trimmed() + QStringLiteral(" GG. ") + QString::number(giorni);
}

TFEDITORE_DOCUMENTO::TFEDITORE_DOCUMENTO(const QString& nome, TestiFatturaElettronica testi)
    : Form(nome)
    , m_testi(std::move(testi))
{
    // Created with the form and not with the e-invoice page, because CONFERMA reads it whether or
    // not COSTRUISCI_PAGINA_FATTURA_ELETTRONICA has run.
    CXML = ui::named(new QCheckBox(this), "CXML");
}

bool TFEDITORE_DOCUMENTO::NUMERAZIONE_CONDIVISA() const
{
    // Both the proposal of the next number and the check of a typed one ask this method, so an
    // override changes the two together and they keep looking at the same numbering.
    return NUMERAZIONE_UNICA;
}

// Works in three steps: create the fields, bind them to the members of DATI_DOCUMENTO, then attach
// the checks that run when a field is left. A new field needs its line in the binding as well, or
// it is neither shown nor stored.
void TFEDITORE_DOCUMENTO::COSTRUISCI_PAGINA_FATTURA_ELETTRONICA(QWidget* pagina)
{
    auto* campi = new QWidget(pagina);
    ui::FieldColumn c(new QFormLayout(campi));
    c.setCaptionWidth(300);
    CODELE = c.text("CODELE", QStringLiteral("Codice Identificativo destinatario, se non attribuito=0000000"), 90, 7,
                    ui::TextCase::Upper);
    P_E_C_ = c.text("P_E_C_", QStringLiteral("PEC destinatario, da indicare solo se il codice identificativo=0000000"),
                    400, 120, ui::TextCase::Lower);
    TIPDOC = c.text("TIPDOC", ETICHETTA_TIPO_DOCUMENTO, 60, 4, ui::TextCase::Upper);
    // The button takes no focus, so a click on it does not by itself leave TIPDOC and set off that
    // field's exit check before a code can be picked.
    BTIPDOC = ui::makeButton(campi, "BTIPDOC", QStringLiteral("..."), ui::Focus::None);
    DTIPDOC = ui::named(new ui::TextEdit(campi), "DTIPDOC");
    DTIPDOC->setReadOnly(true);
    DTIPDOC->setFocusPolicy(Qt::NoFocus);
    DTIPDOC->setMinimumWidth(300);
    c.beside({BTIPDOC, DTIPDOC});
    CNDPAG = c.text("CNDPAG", ETICHETTA_CONDIZIONI_PAGAMENTO, 60, 4, ui::TextCase::Upper);
    BCNDPAG = ui::makeButton(campi, "BCNDPAG", QStringLiteral("..."), ui::Focus::None);
    DCNDPAG = ui::named(new ui::TextEdit(campi), "DCNDPAG");
    DCNDPAG->setReadOnly(true);
    DCNDPAG->setFocusPolicy(Qt::NoFocus);
    DCNDPAG->setMinimumWidth(300);
    c.beside({BCNDPAG, DCNDPAG});
    BOLLOV = c.text("BOLLOV", QStringLiteral("Bollo assolto in modo virtuale? S/N"), 30, 1, ui::TextCase::Upper);
    IBOLLO = c.number("IBOLLO", QStringLiteral("Importo del bollo"), 90);
    auto* atto = new QLabel(QStringLiteral("Atto Amministrativo stipulato"), campi);
    c.layout()->addRow(atto);
    TIPORD = c.combo("TIPORD", QStringLiteral("Tipo di Atto"), 150);
    // "Altro" must stay first: CONTROLLA_NUMERO_ATTO takes index 0 as the choice that needs no act
    // number, and PREDEFINITI_FATTURA_ELETTRONICA selects it by that index.
    TIPORD->addItems({QStringLiteral("Altro"), QStringLiteral("Ordinativo"), QStringLiteral("Contratto"),
                      QStringLiteral("Convenzione")});
    NUMORD = c.text("NUMORD", QStringLiteral("N° Atto"), 200, 20, ui::TextCase::Upper);
    DATORD = c.date("DATORD", QStringLiteral("Data Atto"));
    CODCUP = c.text("CODCUP", QStringLiteral("CUP"), 160, 15, ui::TextCase::Upper);
    CODCIG = c.text("CODCIG", QStringLiteral("CIG"), 160, 15, ui::TextCase::Upper);

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(campi);

    // CODELE is absent on purpose of this list: its value belongs to DOCUMENTO, not to
    // DATI_DOCUMENTO, so CONTROLLA_FATTURA_ELETTRONICA and MOSTRA_FATTURA_ELETTRONICA copy it by
    // hand.
    m_paginaElettronica.testo(P_E_C_, &REC_DATI_DOCUMENTO::PEC)
        .testo(TIPDOC, &REC_DATI_DOCUMENTO::TIPO_DOCUMENTO_FE)
        .testo(CNDPAG, &REC_DATI_DOCUMENTO::CONDIZIONI_PAGAMENTO)
        .testo(BOLLOV, &REC_DATI_DOCUMENTO::BOLLO_VIRTUALE)
        .numero(IBOLLO, &REC_DATI_DOCUMENTO::IMPORTO_BOLLO, 2)
        .voce(TIPORD, &REC_DATI_DOCUMENTO::TIPO_ATTO)
        .testo(NUMORD, &REC_DATI_DOCUMENTO::NUMERO_ATTO)
        .data(DATORD, &REC_DATI_DOCUMENTO::DATA_ATTO)
        .testo(CODCUP, &REC_DATI_DOCUMENTO::CODICE_CUP)
        .testo(CODCIG, &REC_DATI_DOCUMENTO::CODICE_CIG);

    connect(BTIPDOC, &QPushButton::clicked, this, [this] { SCEGLI_CODICE(TIPDOC, DTIPDOC, "TIPDOC.TAB"); });
    connect(BCNDPAG, &QPushButton::clicked, this, [this] { SCEGLI_CODICE(CNDPAG, DCNDPAG, "CONDPAG.TAB"); });
    // Keeps the cursor in a field whose check fails. The two functions are moved into the exit
    // handler because it outlives this call. Focus goes back before the explanation is shown, and
    // nothing is checked while IGNORA() holds.
    const auto tornaSeFallisce = [this](QWidget* campo, std::function<bool()> controllo,
                                        std::function<void()> spiega = {}) {
        ui::onExit(campo, [this, campo, controllo = std::move(controllo), spiega = std::move(spiega)] {
            if (!IGNORA() && !controllo()) {
                campo->setFocus();
                if (spiega)
                    spiega();
            }
        });
    };
    tornaSeFallisce(TIPDOC, [this] { return CONTROLLA_TIPO_DOCUMENTO(); },
                    [this] { SPIEGA_CODICE_RIFIUTATO(ETICHETTA_TIPO_DOCUMENTO, TIPDOC, "TIPDOC.TAB"); });
    tornaSeFallisce(CNDPAG, [this] { return CONTROLLA_CONDIZIONI_PAGAMENTO(); },
                    [this] { SPIEGA_CODICE_RIFIUTATO(ETICHETTA_CONDIZIONI_PAGAMENTO, CNDPAG, "CONDPAG.TAB"); });
    // No explanation is passed for the act's number and date, so a failed check just returns the
    // cursor to the field.
    tornaSeFallisce(NUMORD, [this] { return CONTROLLA_NUMERO_ATTO(); });
    tornaSeFallisce(DATORD, [this] { return LEGGI_DATA_ATTO(); });
    // This field cannot be refused, since LEGGI_BOLLO turns what it does not recognise into "N";
    // hence a plain exit handler without a return of focus.
    ui::onExit(BOLLOV, [this] {
        if (!IGNORA())
            LEGGI_BOLLO();
    });
}

void TFEDITORE_DOCUMENTO::IMPOSTA_PAGINE(ui::PageControl* pagine, QWidget* datiGenerali, QWidget* fatturaElettronica)
{
    PCBOLLA = pagine;
    PAGINA_DATI_GENERALI = datiGenerali;
    PAGINA_FATTURA_ELETTRONICA = fatturaElettronica;
    // The hook runs before the page turns and can stop it, while currentChanged comes after the
    // turn, when PAGINA_ENTRATA can work on the new page.
    PCBOLLA->setChangingHook([this](int attuale, int voluta) { return cambioPagina(attuale, voluta); });
    connect(PCBOLLA, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (!IGNORA() && !m_paginaInCambio)
            PAGINA_ENTRATA(pagina);
    });
}

void TFEDITORE_DOCUMENTO::MOSTRA_PAGINA(QWidget* pagina)
{
    // Marks the change as made by the program, so that the currentChanged handler does not call
    // PAGINA_ENTRATA. The rollback restores the earlier value even when calls are nested or an
    // exception leaves the method.
    const QScopedValueRollback<bool> inCambio(m_paginaInCambio, true);
    PCBOLLA->setCurrentWidget(pagina);
}

// Decides whether the page may turn, by checking the page being left and not the one wanted.
bool TFEDITORE_DOCUMENTO::cambioPagina(int attuale, int)
{
    if (IGNORA())
        return false;
    // The checks below answer through this flag, and the results of the last two are not read
    // here. It must be cleared first, or an earlier failure would block this turn.
    CONTROLLO_FALLITO = false;
    // Going back skips the checks, so a user can return to correct an earlier page while the
    // present one is still incomplete.
    if (!TORNA_INDIETRO) {
        QWidget* lasciata = PCBOLLA->widget(attuale);
        if (lasciata == PAGINA_DATI_GENERALI) {
            // The number is checked before the page turns: a question answered
            // while it turned would leave the number on a hidden page.
            if (CONTROLLA_DATA_NUMERO()) {
                // An editor with a separate recipient page has its general data checked when that
                // page is left, because the recipient may not be filled in yet at this point.
                // Without such a page the check belongs here.
                if (!NUMERO_ACCETTATO())
                    CONTROLLO_FALLITO = true;
                else if (!PAGINA_DESTINATARIO)
                    CONTROLLA_DATI_GENERALI();
            }
        } else if (lasciata == PAGINA_DESTINATARIO) {
            CONTROLLA_DATI_GENERALI();
        } else if (lasciata == PAGINA_FATTURA_ELETTRONICA) {
            CONTROLLA_FATTURA_ELETTRONICA();
        }
    }
    if (TORNA_INDIETRO)
        CONTROLLO_FALLITO = false;
    // The request to go back holds for one turn. Left set, it would let the next forward turn pass
    // unchecked.
    TORNA_INDIETRO = false;
    return !CONTROLLO_FALLITO;
}

// The page buttons pass over a page the document does not have (its tab hidden).
void TFEDITORE_DOCUMENTO::PAGINA_PRECEDENTE()
{
    // Set before selectPage, since the page-change hook reads it to skip the checks.
    TORNA_INDIETRO = true;
    int pagina = PCBOLLA->currentIndex() - 1;
    // From page 3 with page 2 hidden this reaches page 1. The loop stops at page 0, which is taken
    // without looking at its visibility.
    while (pagina > 0 && !PCBOLLA->isTabVisible(pagina))
        --pagina;
    PCBOLLA->selectPage(pagina);
}

void TFEDITORE_DOCUMENTO::PAGINA_SEGUENTE()
{
    int pagina = PCBOLLA->currentIndex() + 1;
    // With four pages, page 1 open and page 2 hidden, this reaches page 3. The last page is where
    // the search ends, visible or not.
    while (pagina < PCBOLLA->count() - 1 && !PCBOLLA->isTabVisible(pagina))
        ++pagina;
    PCBOLLA->selectPage(pagina);
}

bool TFEDITORE_DOCUMENTO::CON_FATTURA_ELETTRONICA() const
{
    // The tab's visibility is the switch for the electronic part: when it is hidden,
    // CONTROLLA_FATTURA_ELETTRONICA succeeds without reading the page, and AVVISO_SENZA_PEC stays
    // silent.
    return PCBOLLA->isTabVisible(PCBOLLA->indexOf(PAGINA_FATTURA_ELETTRONICA));
}

// Copies the party ID_CLIENTE and its legal seat into the document's records, then composes the
// heading text from those copies. For an unknown id it returns false with the boxes emptied and
// the party's data in DOCUMENTO not replaced.
bool TFEDITORE_DOCUMENTO::CARICA_CLIENTE()
{
    INTESTATARIO->clear();
    if (NOTE_INT)
        NOTE_INT->clear();
    std::int32_t posizione = 0;
    if (!CERCA_DITTA_PER_ID(ID_CLIENTE, PERCORSO_DITTE(), posizione))
        return false;
    // From here the document holds its own copy of the party's data, taken from the global DITTA
    // that the search above has filled.
    DOCUMENTO.CODICE_DITTA = ID_CLIENTE;
    DOCUMENTO.CODICE_FISCALE = DITTA.CODFIS.text();
    DOCUMENTO.PAESE_IVA = DITTA.IDPIVA.text();
    DOCUMENTO.PARTITA_IVA = DITTA.PARIVA.text();
    DOCUMENTO.RAGIONE_SOCIALE = DITTA.RAGSOC.text();
    DOCUMENTO.DENOMINAZIONE_2 = DITTA.DENOM2.text();
    if (NOTE_INT)
        NOTE_INT->setPlainText(DITTA.ANNOTA.text());

    if (LEGGI_SEDE(PERCORSO_SEDE_LEGALE(ID_CLIENTE))) {
        const REC_SEDE& s = SEDE_DITTA;
        DATI_DOCUMENTO.TIPO_SOGGETTO = s.TIPOSO;
        DATI_DOCUMENTO.NOME = s.NOMEPF.text();
        DATI_DOCUMENTO.COGNOME = s.COGNPF.text();
        DATI_DOCUMENTO.INDIRIZZO = s.INDIRI.text();
        DATI_DOCUMENTO.LOCALITA = s.LOCALI.text();
        DATI_DOCUMENTO.PROVINCIA = s.PROVIN.text();
        DATI_DOCUMENTO.NAZIONE = s.NAZION.text();
        DATI_DOCUMENTO.NUMERO_CIVICO = s.NUMCIV.text();
        // Only the first five characters of the postcode are kept: "00184-RM" becomes "00184".
        DATI_DOCUMENTO.CAP = s.CODPST.text().left(5);
        DOCUMENTO.CODICE_DESTINATARIO = s.CODELE.text();
        DOCUMENTO.AGENTE = s.CHIAGE;
        DOCUMENTO.ESIGIBILITA_IVA = s.ESIIVA.text();
    } else {
        // a party without a seat shows none, not the seat of the party chosen before
        DATI_DOCUMENTO.TIPO_SOGGETTO = 0;
        DATI_DOCUMENTO.INDIRIZZO.setText(QString());
        DATI_DOCUMENTO.LOCALITA.setText(QString());
        DATI_DOCUMENTO.NOME.setText(QString());
        DATI_DOCUMENTO.COGNOME.setText(QString());
        DATI_DOCUMENTO.PROVINCIA.setText(QString());
        DATI_DOCUMENTO.NAZIONE.setText(QString());
        DATI_DOCUMENTO.NUMERO_CIVICO.setText(QString());
        DATI_DOCUMENTO.CAP.setText(QString());
        DOCUMENTO.CODICE_DESTINATARIO.setText(QString());
        DOCUMENTO.AGENTE = 0;
        DOCUMENTO.ESIGIBILITA_IVA.setText(QString());
    }

    // The second name and the address take a line only when they are given. The town line and the
    // tax line are added in any case, so the heading can contain a blank line.
    QStringList righe{DOCUMENTO.RAGIONE_SOCIALE.text()};
    if (dato(DOCUMENTO.DENOMINAZIONE_2.text()))
        righe << DOCUMENTO.DENOMINAZIONE_2.text();
    if (dato(DATI_DOCUMENTO.INDIRIZZO.text()))
        righe << DATI_DOCUMENTO.INDIRIZZO.text() + QLatin1Char(' ') + DATI_DOCUMENTO.NUMERO_CIVICO.text();
    QString localita = DATI_DOCUMENTO.CAP.text() + QLatin1Char(' ') + DATI_DOCUMENTO.LOCALITA.text() + QLatin1Char(' ')
                       + DATI_DOCUMENTO.PROVINCIA.text();
    if (NAZIONE_IN_INTESTATARIO)
        localita += QLatin1Char(' ') + DATI_DOCUMENTO.NAZIONE.text();
    righe << localita;
    QString fiscale;
    // The three trailing spaces separate this part from the VAT number that may follow on the same
    // line. With just one of the two codes, the line holds that one alone.
    if (dato(DOCUMENTO.CODICE_FISCALE.text()))
        fiscale = QStringLiteral("Codice Fiscale ") + DOCUMENTO.CODICE_FISCALE.text() + QStringLiteral("   ");
    if (dato(DOCUMENTO.PARTITA_IVA.text()))
        fiscale += QStringLiteral("Partita IVA ") + DOCUMENTO.PAESE_IVA.text() + DOCUMENTO.PARTITA_IVA.text();
    righe << fiscale;
    INTESTATARIO->setPlainText(righe.join(QLatin1Char('\n')));
    return true;
}

void TFEDITORE_DOCUMENTO::DESTINATARIO_DALLA_SEDE(const REC_SEDE& sede)
{
    // Of the seat's defaults just the recipient code and the PEC are used here; the payment method
    // and the days are left to other callers of PREDEFINITI_SEDE.
    const PredefinitiSede p = PREDEFINITI_SEDE(sede);
    CODELE->setText(p.codiceDestinatario);
    P_E_C_->setText(p.pec);
}

// Looks up the typed code and, when it is in the table, shows its description and stores it in the
// document. On failure the destination keeps its earlier value and the description box shows the
// prompt instead. No message appears here: the callers first place focus, then explain.
bool TFEDITORE_DOCUMENTO::CERCA_CODICE(ui::TextEdit* campo, ui::TextEdit* descrizione, const char* tabella,
                                       ShortString<4>& destinazione)
{
    const auto riga = RIGA_TABELLA(tabella, campo->text());
    if (!riga) {
        descrizione->setText(NON_IN_TABELLA);
        return false;
    }
    descrizione->setText(riga->STR240.text());
    // The destination holds four characters, so the text is cut to that length.
    destinazione = campo->text().left(4);
    return true;
}

void TFEDITORE_DOCUMENTO::SCEGLI_CODICE(ui::TextEdit* campo, ui::TextEdit* descrizione, const char* tabella)
{
    // The list leaves its choice in ID_SCELTO, and the row is then read again by that id.
    // Cancelling, or a row that is no longer there, leaves both fields as they were.
    if (!SCEGLI_DA_ELENCO(TFEDITORE_DOCUMENTO::TABELLA_DATI_GEN(tabella)))
        return;
    std::int32_t posizione = 0;
    if (!CERCA_TABELLA_PER_ID(ID_SCELTO, TFEDITORE_DOCUMENTO::TABELLA_DATI_GEN(tabella), posizione))
        return;
    // Fills the fields alone. The document's record receives the code later, through the exit
    // check or the full check of the page.
    campo->setText(TABELLA_TROVATA.STR200.text().trimmed());
    descrizione->setText(TABELLA_TROVATA.STR240.text().trimmed());
}

void TFEDITORE_DOCUMENTO::SPIEGA_CODICE_RIFIUTATO(const QString& etichetta, const ui::TextEdit* campo,
                                                  const char* tabella)
{
    ui::information(MESSAGGIO_CODICE_NON_IN_TABELLA(etichetta, campo->text(), TABELLA_DATI_GEN(tabella)));
}

bool TFEDITORE_DOCUMENTO::CONTROLLA_TIPO_DOCUMENTO()
{
    return CERCA_CODICE(TIPDOC, DTIPDOC, "TIPDOC.TAB", DATI_DOCUMENTO.TIPO_DOCUMENTO_FE);
}

bool TFEDITORE_DOCUMENTO::CONTROLLA_CONDIZIONI_PAGAMENTO()
{
    return CERCA_CODICE(CNDPAG, DCNDPAG, "CONDPAG.TAB", DATI_DOCUMENTO.CONDIZIONI_PAGAMENTO);
}

void TFEDITORE_DOCUMENTO::LEGGI_BOLLO()
{
    // Anything but "S", an empty field included, becomes "N" in the field and in the record.
    if (BOLLOV->text() != QLatin1String("S"))
        BOLLOV->setText(QStringLiteral("N"));
    DATI_DOCUMENTO.BOLLO_VIRTUALE = BOLLOV->text().left(1);
}

bool TFEDITORE_DOCUMENTO::CONTROLLA_NUMERO_ATTO()
{
    // Stored before the test, so the record follows the field even when the check fails. A number
    // is demanded only when an act type other than the first is chosen.
    DATI_DOCUMENTO.NUMERO_ATTO = NUMORD->text().trimmed();
    return TIPORD->currentIndex() == 0 || dato(NUMORD->text().trimmed());
}

bool TFEDITORE_DOCUMENTO::LEGGI_DATA_ATTO()
{
    // Without a readable date the method fails and DATA_ATTO keeps the value it had.
    const auto data = DATORD->dayCount();
    if (!data)
        return false;
    DATI_DOCUMENTO.DATA_ATTO = *data;
    return true;
}

void TFEDITORE_DOCUMENTO::failPagina(QWidget* campo)
{
    CONTROLLO_FALLITO = true;
    // Whether the e-invoice page is brought to the front for an error depends on the editor's
    // texts. Otherwise the field gets focus without a change of page.
    if (m_testi.paginaAdOgniErrore)
        MOSTRA_PAGINA(PAGINA_FATTURA_ELETTRONICA);
    campo->setFocus();
}

// Validates the document up to and including the e-invoice page, and fills the records on the way.
// The general checks run again first, so the result does not depend on which pages the user has
// visited. At the first error it stops, sets CONTROLLO_FALLITO and places focus.
bool TFEDITORE_DOCUMENTO::CONTROLLA_FATTURA_ELETTRONICA()
{
    const auto tornaAiDatiGenerali = [this] {
        MOSTRA_PAGINA(PAGINA_DATI_GENERALI);
        DATDOC->setFocus();
        return false;
    };
    if (IGNORA())
        return tornaAiDatiGenerali();
    if (!CONTROLLA_DATA_NUMERO() || !CONTROLLA_DATI_GENERALI()) {
        CONTROLLO_FALLITO = true;
        return tornaAiDatiGenerali();
    }

    if (!CON_FATTURA_ELETTRONICA())
        return true;
    DOCUMENTO.CODICE_DESTINATARIO = CODELE->text();
    // Copies the bound fields as typed. LEGGI_BOLLO and the trimmed act number must come after it,
    // since they replace two of those raw values with normalised ones.
    m_paginaElettronica.compila(DATI_DOCUMENTO);
    LEGGI_BOLLO();
    DATI_DOCUMENTO.NUMERO_ATTO = NUMORD->text().trimmed();

    std::int32_t modo = MODO_TRASMISSIONE::PEC_AZIENDA;
    // If the transmitter's data cannot be read the check fails, rather than going on with the
    // initial value of modo.
    if (!OPERAZIONE_PROTETTA([&] { modo = LEGGI_MODO_TRASMISSIONE(); })) {
        CONTROLLO_FALLITO = true;
        return false;
    }
    // The XML choice stays available just for DA_TERZI with XML available. Otherwise the box is
    // unchecked and hidden, and CONFERMA then writes no XML.
    if (modo != MODO_TRASMISSIONE::DA_TERZI || !XML_DISPONIBILE()) {
        CXML->setChecked(false);
        CXML->setEnabled(false);
        CXML->hide();
    }
    // The page's data has already been copied into the records, so it is kept with the document
    // although it is not validated.
    if (modo == MODO_TRASMISSIONE::NON_OBBLIGATO)
        return true;

    if (!CONTROLLA_TIPO_DOCUMENTO()) {
        failPagina(TIPDOC);
        SPIEGA_CODICE_RIFIUTATO(ETICHETTA_TIPO_DOCUMENTO, TIPDOC, "TIPDOC.TAB");
        return false;
    }
    if (!CONTROLLA_CONDIZIONI_PAGAMENTO()) {
        failPagina(CNDPAG);
        SPIEGA_CODICE_RIFIUTATO(ETICHETTA_CONDIZIONI_PAGAMENTO, CNDPAG, "CONDPAG.TAB");
        return false;
    }
    if (!CONTROLLA_NUMERO_ATTO()) {
        failPagina(NUMORD);
        return false;
    }
    if (!LEGGI_DATA_ATTO()) {
        failPagina(DATORD);
        return false;
    }
    // This is a comparison of texts: an empty code sorts before "0000000" and then needs a PEC
    // containing "@". The code "0000000" itself is not lower, so it passes here even without a
    // PEC; AVVISO_SENZA_PEC is what tells the user about that case.
    if (DOCUMENTO.CODICE_DESTINATARIO.text() < NESSUN_DESTINATARIO
        && !DATI_DOCUMENTO.PEC.text().contains(QLatin1Char('@'))) {
        CONTROLLO_FALLITO = true;
        MOSTRA_PAGINA(PAGINA_FATTURA_ELETTRONICA);
        P_E_C_->setFocus();
        ui::information(m_testi.identificativoObbligatorio);
        return false;
    }
    return true;
}

void TFEDITORE_DOCUMENTO::AVVISO_SENZA_PEC()
{
    // A notice that blocks nothing. It reads the fields and not the records, so it reflects what
    // is on the page at that moment.
    if (CON_FATTURA_ELETTRONICA() && CODELE->text() == NESSUN_DESTINATARIO
        && !P_E_C_->text().contains(QLatin1Char('@')))
        ui::information(m_testi.senzaPec);
}

// Runs the checks in order and stops at the first failure, bringing up the page concerned. Number
// and VAT rates come last because they need the data that the earlier checks have read into
// DOCUMENTO.
bool TFEDITORE_DOCUMENTO::CONTROLLO_COMPLETO()
{
    if (IGNORA())
        return false;
    bool superato = CONTROLLA_DATA_NUMERO();
    if (!superato) {
        MOSTRA_PAGINA(PAGINA_DATI_GENERALI);
        DATDOC->setFocus();
    } else if (!CONTROLLA_DATI_GENERALI()) {
        superato = false;
        MOSTRA_PAGINA(PAGINA_DESTINATARIO ? PAGINA_DESTINATARIO : PAGINA_DATI_GENERALI);
        if (!PAGINA_DESTINATARIO)
            DATDOC->setFocus();
    } else if (!CONTROLLA_FATTURA_ELETTRONICA()) {
        superato = false;
        MOSTRA_PAGINA(PAGINA_FATTURA_ELETTRONICA);
    } else if (VERIFICA_NUMERO() != EsitoNumero::Libero) {
        // No page is chosen here: for a blank number that was not confirmed, VERIFICA_NUMERO has
        // already moved to the number field.
        superato = false;
    } else {
        // The lines must fit the five VAT rates a document can total.
        std::vector<REC_DETTAGLIO> righe;
        // The lines come from the temporary file, where the editor keeps them until the save. If
        // it cannot be read, the whole check fails.
        superato = OPERAZIONE_PROTETTA([&] {
            righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
        });
        if (superato) {
            const auto totali = dati::TOTALI_RIGHE(righe, DOCUMENTO.ESIGIBILITA_IVA.text(), false);
            if (totali.esito == dati::EsitoTotali::TROPPE_ALIQUOTE) {
                ui::information(totali.messaggio);
                superato = false;
            }
        }
    }
    if (!superato) {
        CONTROLLO_FALLITO = true;
        // Comes in addition to any more specific message the failed check has already shown.
        ui::information(QStringLiteral("ERRORE"));
    }
    return superato;
}

void TFEDITORE_DOCUMENTO::ANTEPRIMA()
{
    // The result is ignored on purpose of a preview: the call fills DOCUMENTO, and the draft is
    // printed even when the document could not yet be saved.
    CONTROLLA_E_RIEPILOGA();
    REC_DOCUMENTO bozza = DOCUMENTO;
    // Id and number are cleared in a copy, so the printed draft carries neither while DOCUMENTO
    // keeps its own.
    bozza.ID = 0;
    bozza.NUMERO = 0;
    OPERAZIONE_PROTETTA([&] {
        files::writeRecords(FILE_TEMP(FILE_DA_STAMPARE()), std::vector<REC_DOCUMENTO>{bozza});
        MODO_STAMPA = QLatin1Char(' ');
        STAMPA();
    });
}

// Checks, saves and then carries out the follow-up work. Until the save succeeds a failure leaves
// the form open; afterwards the form closes, whatever becomes of XML or printing.
void TFEDITORE_DOCUMENTO::CONFERMA(bool stampa, bool pagamento)
{
    if (IGNORA())
        return;
    if (!CONTROLLA_E_RIEPILOGA()) {
        MOSTRA_PAGINA(PAGINA_DATI_GENERALI);
        DATDOC->setFocus();
        return;
    }
    setUntouched(true);
    // Padding comes after the checks, because they write the fields into these records, and before
    // the save, which stores them.
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    // The old version's removal and the save are one unit: both, or nothing.
    bool registrato = false;
    const bool letturaScrittura = OPERAZIONE_PROTETTA([&] {
        PRIMA_DEL_SALVATAGGIO();
        registrato = SALVA();
    });
    if (!registrato) {
        // a data file that failed has told its error; a refusal tells its reason
        if (letturaScrittura)
            MOSTRA_ERRORE_REGISTRAZIONE();
        OPERAZIONE_PROTETTA([this] { SALVATAGGIO_FALLITO(); });
        // The form stays open with unsaved data, so the mark set before the save is taken back.
        setUntouched(false);
        return;
    }

    // Saved: what follows never undoes it, a failure is told and the next step runs.
    const REC_DOCUMENTO salvato = DOCUMENTO;
    DOPO_IL_SALVATAGGIO();
    if (CXML->isChecked() && !CXML->isHidden())
        OPERAZIONE_PROTETTA([this] { SCRIVI_XML(); });
    if (stampa) {
        const auto stampaCome = [&](QChar modo) {
            OPERAZIONE_PROTETTA([&] {
                // Each print starts from the saved document, since the XML step or an earlier
                // print may have left other values in DOCUMENTO.
                DOCUMENTO = salvato;
                files::writeRecords(FILE_TEMP(FILE_DA_STAMPARE()),
                                    std::vector<REC_DOCUMENTO>{salvato});
                MODO_STAMPA = modo;
                STAMPA();
            });
        };
        // With a PDF wanted, the same document is printed twice: first in mode "R", then in the
        // normal mode. A failure of the first does not prevent the second.
        if (CON_PDF())
            stampaCome(QLatin1Char('R'));
        stampaCome(QLatin1Char(' '));
    }
    accept();
    if (pagamento) {
        // The payment form opens on the saved document and on an emptied payment record, so
        // nothing of an earlier payment carries over.
        DOCUMENTO_CORRENTE = salvato;
        AZZERA_DATI_DOCUMENTO(PAGAMENTO);
        PAGAMENTO.NUMERO_PAGAMENTO = 0;
        MOSTRA_FORM(FORM_PAGAMENTO());
    }
}

bool TFEDITORE_DOCUMENTO::SALVA()
{
    // CONFERMA calls this inside its protected operation: false means a refusal, whose reason it
    // then shows, while a file error leaves by way of OPERAZIONE_PROTETTA.
    return CONFERMA_DOCUMENTO(CON_MOVIMENTI());
}

void TFEDITORE_DOCUMENTO::PREDEFINITI_FATTURA_ELETTRONICA(const QString& tipoDocumento)
{
    CODELE->setText(NESSUN_DESTINATARIO);
    P_E_C_->clear();
    TIPDOC->setText(tipoDocumento);
    CNDPAG->setText(QStringLiteral("TP02"));
    BOLLOV->clear();
    IBOLLO->clear();
    TIPORD->setCurrentIndex(0);
    NUMORD->clear();
    // The act's date starts out equal to the document's date, so DATDOC must be filled before this
    // method is called.
    DATORD->setText(DATDOC->text());
    CODCUP->clear();
    CODCIG->clear();
}

void TFEDITORE_DOCUMENTO::MOSTRA_FATTURA_ELETTRONICA()
{
    m_paginaElettronica.mostra(DATI_DOCUMENTO);
    // The code is taken from DOCUMENTO_CORRENTE while the rest of the page comes from
    // DATI_DOCUMENTO, so both must be loaded beforehand.
    CODELE->setText(DOCUMENTO_CORRENTE.CODICE_DESTINATARIO.text().trimmed());
}

void TFEDITORE_DOCUMENTO::PREPARA_XML()
{
    CXML->setChecked(IMPOSTAZIONI_FATTURE.INTERI[3] == 1);
    // Enabled again explicitly, because CONTROLLA_FATTURA_ELETTRONICA may have disabled the box
    // for an earlier document.
    CXML->setEnabled(true);
    CXML->setVisible(XML_DISPONIBILE());
    if (!XML_DISPONIBILE())
        CXML->setChecked(false);
}

// Records what the document being modified already takes. A line with quantity 5 and 1 free goes
// to DAMODIFICARE.DAT with DISPONIBILE 0, and in DETTAGLI.DAT its DISPONIBILE becomes 6. Lines
// whose sum is zero or less are not copied and stay unchanged.
void TFEDITORE_DOCUMENTO::PREPARA_DAMODIFICARE()
{
    const QString dettagli = FILE_TEMP(QStringLiteral("DETTAGLI.DAT"));
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(dettagli);
    std::vector<REC_DETTAGLIO> daModificare;
    for (REC_DETTAGLIO& r : righe) {
        if (r.QUANTITA + r.OMAGGI <= 0)
            continue;
        REC_DETTAGLIO presa = r;
        presa.DISPONIBILE = 0;
        daModificare.push_back(presa);
        r.DISPONIBILE = r.QUANTITA + r.OMAGGI;
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")), daModificare);
    files::writeRecords(dettagli, righe);
}

void TFEDITORE_DOCUMENTO::DATA_LASCIATA()
{
    if (IGNORA())
        return;
    if (!LEGGI_DATA()) {
        DATDOC->setFocus();
        return;
    }
    // The number field is read for its effect on DOCUMENTO; a missing number is no error here, as
    // one is about to be proposed.
    LEGGI_NUMERO();
    // Cleared so that the test below can tell a found number from a failed search, in which case
    // the field keeps what the user typed.
    DOCUMENTO_APPOGGIO.NUMERO = 0;
    OPERAZIONE_PROTETTA([this] { PROSSIMO_NUMERO_CONTROLLATO(PERCORSO_REGISTRO(), NUMERAZIONE_CONDIVISA()); });
    if (DOCUMENTO_APPOGGIO.NUMERO > 0)
        NUMDOC->setText(QString::number(DOCUMENTO_APPOGGIO.NUMERO));
}

void TFEDITORE_DOCUMENTO::NUMERO_LASCIATO()
{
    if (IGNORA())
        return;
    if (!LEGGI_NUMERO()) {
        NUMDOC->setFocus();
        return;
    }
    // The date is read again before the number is verified, so that DOCUMENTO holds the values now
    // on the form.
    LEGGI_DATA();
    NUMERO_ACCETTATO();
}

bool TFEDITORE_DOCUMENTO::NUMERO_ACCETTATO()
{
    const EsitoNumero esito = VERIFICA_NUMERO();
    // A refused number sends the user to the date. For an unconfirmed blank number VERIFICA_NUMERO
    // has already given focus to the number field, and that is left alone.
    if (esito == EsitoNumero::Rifiutato)
        DATDOC->setFocus();
    return esito == EsitoNumero::Libero;
}

EsitoNumero TFEDITORE_DOCUMENTO::VERIFICA_NUMERO()
{
    // Starts as refused, so a register that cannot be read never lets a number through.
    EsitoNumero esito = EsitoNumero::Rifiutato;
    OPERAZIONE_PROTETTA([&] { esito = ESITO_NUMERO(PERCORSO_REGISTRO(), NUMERAZIONE_CONDIVISA()); });
    if (esito == EsitoNumero::VuotoNonConfermato) {
        // The null tests allow for an editor that has set no pages; there, focus alone is moved.
        if (PCBOLLA && PAGINA_DATI_GENERALI && PCBOLLA->currentWidget() != PAGINA_DATI_GENERALI)
            MOSTRA_PAGINA(PAGINA_DATI_GENERALI);
        NUMDOC->setFocus();
    }
    return esito;
}

void TFEDITORE_DOCUMENTO::MOSTRA_AGENTE(QComboBox* combo, std::int32_t id)
{
    std::int32_t posizione = 0;
    if (id > 0 && files::fileExists(TABELLA_DATI_GEN("AGENTI.TAB"))
        && CERCA_TABELLA_PER_ID(id, TABELLA_DATI_GEN("AGENTI.TAB"), posizione)) {
        const QString testo = TABELLA_TROVATA.STR200.text().trimmed();
        // An agent missing from the combo gives index -1, which clears the selection; the next
        // line then still shows the name where the combo is editable. With no id, no table or no
        // row, the combo is not touched.
        combo->setCurrentIndex(combo->findText(testo));
        combo->setCurrentText(testo);
    }
}

std::int32_t TFEDITORE_DOCUMENTO::AGENTE_SCELTO(QComboBox* combo)
{
    const QString agente = combo->currentText().trimmed();
    // A typed name counts only if it is both an entry of the combo and a row of the table.
    // Otherwise the result is 0, which stands for no agent.
    if (!agente.isEmpty() && combo->findText(agente) >= 0) {
        if (const auto riga = RIGA_TABELLA("AGENTI.TAB", agente))
            return riga->ID;
    }
    return 0;
}

void TFEDITORE_DOCUMENTO::SCEGLI_NOTA(ui::TextEdit* campo)
{
    if (SCEGLI_DA_ELENCO(TABELLA_DATI_GEN("NOTE.TAB"))) {
        std::int32_t posizione = 0;
        if (CERCA_TABELLA_PER_ID(ID_SCELTO, TABELLA_DATI_GEN("NOTE.TAB"), posizione))
            campo->setText(TABELLA_TROVATA.STR250.text().trimmed());
    }
    // Focus returns to the note whether or not one was chosen.
    campo->setFocus();
}

QString TFEDITORE_DOCUMENTO::TABELLA_DATI_GEN(const char* tabella)
{
    return files::joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(tabella));
}

std::optional<REC_TABELLA> TFEDITORE_DOCUMENTO::RIGA_TABELLA(const char* tabella, const QString& chiave)
{
    // a missing table finds nothing, and stays missing
    if (!files::fileExists(TABELLA_DATI_GEN(tabella)))
        return std::nullopt;
    // The search takes a whole record as its key, so a blank one is filled with the text and
    // padded before use. Search 1 goes with the text in STR200; PREPARA_RIGA_ABBUONO uses search 2
    // with a number in DOUBL[0].
    REC_TABELLA k = dati::nuovo<REC_TABELLA>();
    k.STR200 = chiave;
    RIEMPI_SPAZI_TABELLA(k);
    const auto trovata = dati::CERCA_TABELLA(1, k, TABELLA_DATI_GEN(tabella));
    if (!trovata.trovato)
        return std::nullopt;
    return trovata.trovato->record;
}

QStringList TFEDITORE_DOCUMENTO::PRIMI_TESTI(const char* tabella)
{
    QStringList testi;
    // A missing table yields an empty list. Returning true keeps the scan going to the end;
    // repeated and blank texts are not filtered out.
    files::RecordFile<REC_TABELLA> f(TABELLA_DATI_GEN(tabella),
                                     files::RecordFileBase::IfMissing::ReadEmpty);
    f.scan([&](const REC_TABELLA& r) {
        testi << r.STR200.text().trimmed();
        return true;
    });
    return testi;
}

bool TFEDITORE_DOCUMENTO::CALCOLA_ABBUONO(const CampiRigaAbbuono& campi, REC_DETTAGLIO& riga)
{
    // The dialog hands its results back in DOCUMENTO_LETTO: the amount in SCADENZA_RATA_1 and the
    // VAT rate in SCADENZA_RATA_2. Clearing the amount first makes a dialog closed without one
    // count as no adjustment.
    DOCUMENTO_LETTO.SCADENZA_RATA_1 = 0;
    MOSTRA_FORM(QStringLiteral("FCALC_ABBUONO"));
    return PREPARA_RIGA_ABBUONO(campi, riga);
}

bool TFEDITORE_DOCUMENTO::PREPARA_RIGA_ABBUONO(const CampiRigaAbbuono& campi, REC_DETTAGLIO& riga)
{
    const double abbuono = DOCUMENTO_LETTO.SCADENZA_RATA_1;
    // Amounts this close to zero count as none, and the line's fields are then left untouched.
    if (std::fabs(abbuono) <= 0.000009)
        return false;
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.DOUBL[0] = DOCUMENTO_LETTO.SCADENZA_RATA_2;
    std::optional<REC_TABELLA> aliquota;
    OPERAZIONE_PROTETTA([&] {
        if (const auto trovata =
                dati::CERCA_TABELLA(2, chiave, files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB"))).trovato)
            aliquota = trovata->record;
    });
    // When the rate is not in the table, or the table cannot be read, the line keeps the rate it
    // had and the rest is filled in all the same.
    if (aliquota)
        IMPOSTA_ALIQUOTA(campi.ALIIVA, *aliquota, riga);
    // The sign chooses the wording and stays in the amount: 5 gives MAGGIORAZIONE, -5 gives
    // SCONTO/ABBUONO. With a quantity of 1 the line is worth exactly that amount.
    campi.DESCOD->setText(abbuono > 0 ? QStringLiteral("MAGGIORAZIONE") : QStringLiteral("SCONTO/ABBUONO"));
    campi.UNIMIS->setText(QStringLiteral("AB"));
    campi.IMPORT->setText(numeri::FORMATTA_NUMERO(0, 0, abbuono));
    campi.QUANTI->setText(QStringLiteral("1"));
    return true;
}

bool TFEDITORE_DOCUMENTO::INIZIA_CONTROLLO()
{
    // Clears the outcome of an earlier check. While IGNORA() holds, the check counts as failed and
    // does not start.
    CONTROLLO_FALLITO = false;
    if (IGNORA()) {
        CONTROLLO_FALLITO = true;
        return false;
    }
    return true;
}

// False means that the check did not start. A bad date or number still returns true and is
// reported by CONTROLLO_FALLITO, so a caller has to look at both.
bool TFEDITORE_DOCUMENTO::LEGGI_DATA_E_NUMERO()
{
    if (!INIZIA_CONTROLLO())
        return false;
    // Both records are emptied here, so anything a check stores in them has to be written after
    // this call.
    AZZERA_DOCUMENTO(DOCUMENTO);
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    if (!LEGGI_DATA()) {
        CONTROLLO_FALLITO = true;
        DATDOC->setFocus();
    } else if (!LEGGI_NUMERO()) {
        CONTROLLO_FALLITO = true;
        NUMDOC->setFocus();
    }
    return true;
}

void TFEDITORE_DOCUMENTO::NUOVA_DITTA()
{
    DA_MENU = false;
    // The blank record is set before the form opens, so that no company edited earlier is left in
    // it.
    DITTA_IN_MODIFICA = dati::nuovo<REC_DITTA>();
    MOSTRA_FORM(QStringLiteral("FTAB_DITTE"));
}
