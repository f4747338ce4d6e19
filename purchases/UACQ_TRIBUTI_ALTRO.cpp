/*
 * Records the payment of a tax, charge or similar cost as a document of kind 19 without lines, in
 * a single dialog. FormShow prepares an empty lines file and the list of accounts, then clears the
 * form for a new entry or loads DOCUMENTO_CORRENTE. m_legame ties the controls to the record's
 * fields, except the ledger account, which goes through CERCA_CONTO. On confirmation CONTROLLA
 * rebuilds DOCUMENTO from the controls, and BCONFClick saves it and readies the form for the next
 * entry. The untouched flag holds back the exit checks and the saving until the user has acted.
 */
#include "purchases/UACQ_TRIBUTI_ALTRO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace tributi {

const QString TITOLO = QStringLiteral("Tributi, Oneri, Altro non deducibile nè detraibile");
const QString CONTI_AZIENDALI = QStringLiteral("CCAZIENDA.TAB");
const QString CASSA = QStringLiteral("CASSA");
const QString INDICA_MODALITA = QStringLiteral("Indica la modalità di pagamento");
const QString DATA_ERRATA = QStringLiteral("Data errata");

constexpr std::int32_t TIPO_TRIBUTO = 19;
constexpr int LUNGHEZZA_CONTO = 8;
constexpr int LUNGHEZZA_IN_CONTO = 30;
constexpr int COLONNE_MODALITA = 5;
constexpr int LARGHEZZA_NUMERI = 120;
constexpr int LARGHEZZA_TESTI = 480;

} // namespace tributi

TFACQ_TRIBUTI_ALTRO::TFACQ_TRIBUTI_ALTRO()
    : Form(QStringLiteral("FACQ_TRIBUTI_ALTRO"))
{
    using namespace tributi;
    setWindowTitle(TITOLO);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* testata = new QWidget(this);
    ui::FieldColumn campi(new QFormLayout(testata));
    DOUBL1 = campi.number("DOUBL1", QStringLiteral("Piano dei conti"), LARGHEZZA_NUMERI);
    DOUBL1->setMaxLength(LUNGHEZZA_CONTO);
    BDOUBL1 = PULSANTE_CAMPO(this, "BDOUBL1", QStringLiteral("&Elenca"));
    DDOUBL1 = CASELLA_DESCRIZIONE(this, "DDOUBL1", LARGHEZZA_TESTI - LARGHEZZA_NUMERI);
    campi.beside({BDOUBL1, DDOUBL1});
    NUMSTR = campi.text("NUMSTR", QStringLiteral("Riferimenti"), LARGHEZZA_TESTI / 2, 20);
    RAGSOC = campi.text("RAGSOC", QStringLiteral("Causale"), LARGHEZZA_TESTI, 80);
    DOUBL2 = campi.number("DOUBL2", QStringLiteral("Importo pagato"), LARGHEZZA_NUMERI);

    QStringList modalita;
    // The choices follow the order of the mode values. NUMPARClick compares the clicked position
    // directly with a mode, so this list cannot be reordered by itself.
    for (std::int32_t m = MODALITA_PAGAMENTO::CASSA; m <= MODALITA_PAGAMENTO::ALTRO; ++m)
        modalita << MODALITA_PAGAMENTO::TESTO_SCELTA(m);
    NUMPAR = ui::named(new ui::RadioGroup(QStringLiteral("Modalità pagamento"), modalita, COLONNE_MODALITA, this),
                       "NUMPAR");
    // a mode chosen is no key typed: the loading flag stays
    keepUntouchedByKeys(NUMPAR);
    connect(NUMPAR, &ui::RadioGroup::itemClicked, this, [this](int voce) { NUMPARClick(voce); });

    auto* pagamento = new QWidget(this);
    ui::FieldColumn date(new QFormLayout(pagamento));
    DATDOC = date.date("DATDOC", QStringLiteral("Data del pagamento"));
    DATPAR = date.date("DATPAR", QStringLiteral("Data valuta"));
    COIBAN = date.combo("COIBAN", QStringLiteral("In conto"), LARGHEZZA_TESTI / 2 + LARGHEZZA_NUMERI, true);
    // The text is limited as a whole because it is bound to two record fields further down,
    // PARTITA_IVA and CODICE_FISCALE.
    COIBAN->lineEdit()->setMaxLength(LUNGHEZZA_IN_CONTO);
    DENOM2 = date.text("DENOM2", QStringLiteral("Note"), LARGHEZZA_TESTI, 60);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANDONAClick(); },
                ui::Focus::ByTab}});

    connect(BDOUBL1, &QPushButton::clicked, this, [this] { BDOUBL1Click(); });
    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
    ui::onExit(DATDOC, [this] { DATDOCExit(); });
    ui::onExit(DATPAR, [this] { DATPARExit(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(testata);
    layout->addWidget(NUMPAR);
    layout->addWidget(pagamento);
    layout->addLayout(pulsanti);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // BDOUBL1 and DDOUBL1 are not in this order: after the account the next stop is the reference.
    ui::setFocusOrder({DOUBL1, NUMSTR, RAGSOC, DOUBL2, NUMPAR, DATDOC, DATPAR, COIBAN, DENOM2, BCONF, BABBANDONA});

    // the account is shown by its lookup, the mode and the dates are checked first
    m_legame.testo(NUMSTR, &REC_DOCUMENTO::RIFERIMENTO)
        .testo(RAGSOC, &REC_DOCUMENTO::RAGIONE_SOCIALE)
        .numero(DOUBL2, &REC_DOCUMENTO::SCADENZA_RATA_2, 2, LegameRecord<REC_DOCUMENTO>::Decimali::Automatici)
        .scelta(NUMPAR, &REC_DOCUMENTO::NUMERO_COLLEGATO)
        .data(DATDOC, &REC_DOCUMENTO::DATA)
        .data(DATPAR, &REC_DOCUMENTO::DATA_COLLEGATA)
        .testoVoceInDue(COIBAN, &REC_DOCUMENTO::PARTITA_IVA, &REC_DOCUMENTO::CODICE_FISCALE)
        .testo(DENOM2, &REC_DOCUMENTO::DENOMINAZIONE_2);
}

// BCONFClick sets the id to 0 after a save, which brings the form back to this state.
bool TFACQ_TRIBUTI_ALTRO::nuovo() const
{
    return DOCUMENTO_CORRENTE.ID <= 0;
}

void TFACQ_TRIBUTI_ALTRO::FormShow()
{
    using namespace tributi;
    // Set before any field is filled, so that focus changes during loading do not set off the exit
    // checks.
    setUntouched(true);
    setWindowTitle(TITOLO);
    QStringList conti;
    OPERAZIONE_PROTETTA([&] {
        // an entry has no lines: what its save writes is an empty lines file
        files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), std::vector<REC_DETTAGLIO>{});
        for (const REC_TABELLA& conto : files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, CONTI_AZIENDALI)))
            conti << conto.STR200.text().trimmed();
    });
    // CASSA is added outside the protected block, so it is offered even when the table of accounts
    // cannot be read.
    ui::setComboLines(COIBAN, conti << CASSA);
    COIBAN->setCurrentIndex(-1);
    COIBAN->setEditText(QString());
    // Both dates start at today. For a registered entry the loading below replaces them with its
    // own.
    DATDOC->setDayCount(files::dayCountFromDate(QDate::currentDate()));
    DATPAR->setText(DATDOC->text());

    // A new entry leaves the flag set, so confirming before anything is typed saves nothing.
    if (nuovo()) {
        PULISCI();
        return;
    }
    // Works on a copy, as TOGLI changes the record it is given and DOCUMENTO_CORRENTE must stay as
    // it was loaded.
    REC_DOCUMENTO voce = DOCUMENTO_CORRENTE;
    dati::TOGLI(voce);
    m_legame.mostra(voce);
    DOUBL1->setText(numeri::FORMATTA_NUMERO(0, 0, numeri::ARROTONDA(voce.SCADENZA_RATA_1, 4)));
    // Cleared once the fields are filled, so a registered entry can be confirmed without typing a
    // key first.
    setUntouched(false);
    // Needs the account number already in DOUBL1, and brings back its description, which mostra
    // does not fill.
    OPERAZIONE_PROTETTA([this] { CERCA_CONTO(); });
    DOUBL1->setFocus();
}

// The two dates and COIBAN are left alone, so several payments made on the same day from the same
// account can be entered in a row. The casts give the list a single pointer type.
void TFACQ_TRIBUTI_ALTRO::PULISCI()
{
    for (ui::TextEdit* campo : {static_cast<ui::TextEdit*>(DOUBL1), DDOUBL1, NUMSTR, RAGSOC,
                                static_cast<ui::TextEdit*>(DOUBL2), DENOM2})
        campo->clear();
    NUMPAR->setItemIndex(-1);
    DOUBL1->setFocus();
}

// Besides showing the description, this stores the account found in DOCUMENTO, so CONTROLLA must
// call it after creating the new record.
void TFACQ_TRIBUTI_ALTRO::CERCA_CONTO()
{
    DOCUMENTO.SCADENZA_RATA_1 = VERIFICA_CONTO(tabelle_articoli::CONTI_ACQUISTI, DOUBL1, DDOUBL1);
}

void TFACQ_TRIBUTI_ALTRO::DOUBL1Exit()
{
    if (!untouched())
        OPERAZIONE_PROTETTA([this] { CERCA_CONTO(); });
}

void TFACQ_TRIBUTI_ALTRO::DATDOCExit()
{
    if (untouched())
        return;
    // Without a valid date the focus returns here and the value date is not touched.
    if (!DATDOC->dayCount()) {
        DATDOC->setFocus();
        return;
    }
    // The value date follows the payment date only on a new entry; a registered one keeps the
    // value date it was saved with.
    if (nuovo())
        DATPAR->setText(DATDOC->text());
}

void TFACQ_TRIBUTI_ALTRO::DATPARExit()
{
    if (!untouched() && !DATPAR->dayCount())
        DATPAR->setFocus();
}

void TFACQ_TRIBUTI_ALTRO::BDOUBL1Click()
{
    // A click on the button is not typing, so the flag is cleared by hand; otherwise BCONFClick
    // would ignore an account picked from the list.
    setUntouched(false);
    SCEGLI_CONTO(tabelle_articoli::CONTI_ACQUISTI, DOUBL1, DDOUBL1);
    if (DOUBL1->text().isEmpty())
        DDOUBL1->clear(); // a pick no longer in the table
}

// Only CASSA fills the account text. Changing to another mode afterwards leaves that text for the
// user to replace.
void TFACQ_TRIBUTI_ALTRO::NUMPARClick(int voce)
{
    if (voce == MODALITA_PAGAMENTO::CASSA)
        COIBAN->setEditText(tributi::CASSA);
}

// Rebuilds both records from nothing, so no value of the previous entry survives, and returns the
// first problem met: unreadable accounts, then the mode, the payment date and the value date.
TFACQ_TRIBUTI_ALTRO::Esito TFACQ_TRIBUTI_ALTRO::CONTROLLA()
{
    DOCUMENTO = dati::nuovo<REC_DOCUMENTO>();
    DATI_DOCUMENTO = dati::nuovo<REC_DATI_DOCUMENTO>();
    DOCUMENTO.TIPO = tributi::TIPO_TRIBUTO;
    // an account not found is saved as 0; a table that cannot be read saves nothing
    if (!OPERAZIONE_PROTETTA([this] { CERCA_CONTO(); }))
        return CONTI_ILLEGGIBILI;
    // The account is not among the fields bound to m_legame, so the number found by the lookup is
    // held while compila fills the record and is then put back.
    const double conto = DOCUMENTO.SCADENZA_RATA_1;
    m_legame.compila(DOCUMENTO);
    DOCUMENTO.SCADENZA_RATA_1 = conto;
    if (NUMPAR->itemIndex() < 0)
        return SENZA_MODALITA;
    if (!DATA_OPERAZIONE(*DATDOC))
        return DATA_ERRATA;
    if (!DATPAR->dayCount())
        return VALUTA_ERRATA;
    return CORRETTO;
}

void TFACQ_TRIBUTI_ALTRO::BCONFClick()
{
    using namespace tributi;
    const Esito esito = CONTROLLA();
    // An untouched form only gets the focus back on the account, with no message about the mode or
    // the dates, although CONTROLLA has already run.
    if (untouched()) {
        DOUBL1->setFocus();
        return;
    }
    switch (esito) {
    case SENZA_MODALITA:
        ui::information(INDICA_MODALITA);
        NUMPAR->setFocus();
        return;
    case DATA_ERRATA:
        // Qualified because inside the class the plain name means the Esito value, not the message
        // text.
        ui::information(tributi::DATA_ERRATA);
        DATDOC->setFocus();
        return;
    case VALUTA_ERRATA:
        ui::information(tributi::DATA_ERRATA);
        DATPAR->setFocus();
        return;
    case CONTI_ILLEGGIBILI: // its error box was shown
        DOUBL1->setFocus();
        return;
    case CORRETTO: break;
    }
    // Set before saving and cleared again if the save fails, so that a refused entry can be
    // confirmed once more without retyping.
    setUntouched(true);
    dati::RIEMPI(DOCUMENTO);
    dati::RIEMPI(DATI_DOCUMENTO);
    if (!CONFERMA_DOCUMENTO(false)) {
        // nothing was written: the form stays as the user left it
        setUntouched(false);
        MOSTRA_ERRORE_REGISTRAZIONE();
        return;
    }
    // The entry just saved is no longer the one being edited: the next
    // confirmation records a new entry and never replaces it.
    DOCUMENTO_CORRENTE.ID = 0;
    setWindowTitle(TITOLO);
    // Leaves the form ready for the next payment, with the flag still set until the user acts.
    PULISCI();
}

void TFACQ_TRIBUTI_ALTRO::BABBANDONAClick()
{
    // Closes the dialog without saving what was typed.
    reject();
}

void MOSTRA_ACQ_TRIBUTI_ALTRO()
{
    ui::Form::instance<TFACQ_TRIBUTI_ALTRO>().showModal();
}
