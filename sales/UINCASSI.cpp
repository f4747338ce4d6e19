/*
 * Runs the dialog that records a day's till takings for one VAT rate and revenue account and
 * unloads the products sold from a deposit. Each PASSO_ method turns one field into values of the
 * shared DOCUMENTO, both when the field is left and when CONTROLLA_INCASSO rebuilds the record
 * from blank. Product lines travel through work files: the deposit step prepares them, the grid
 * opens after that, and RIEPILOGO_PRODOTTI reads them back, stamps them and shows their text.
 * FormShow must load the deposits and save the old lines before it runs the first deposit step.
 */
#include "sales/UINCASSI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "core/URECORD.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/RadioGroup.h"

#include <QComboBox>
#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace incassi {

const QString TITOLO = QStringLiteral("Incassi da scontrini / ricevute");
const QString ALIQUOTE_IVA = QStringLiteral("ALIQIVA.TAB");
const QString CONTI_RICAVI = QStringLiteral("CAT_RICAVI.TAB");
const QString MAGAZZINI = QStringLiteral("MAGAZZINI.TAB");

const QString CONTROLLA_DATA = QStringLiteral("Controlla la data");
const QString CONTROLLA_ALIQUOTA = QStringLiteral("Controlla l'aliquota IVA");
const QString INDICA_MAGAZZINO = QStringLiteral("Indica il magazzino per lo scarico");
const QString NESSUN_PRODOTTO = QStringLiteral("Attenzione, non è stato selezionato alcun prodotto");
const QString OLTRE_LA_GIACENZA = QStringLiteral("Quantità superiore alla giacenza: ");
const QString GIA_REGISTRATI = QStringLiteral(
    "Attenzione in questa data, con questa aliquota e con questo piano dei conti sono già stati registrati degli "
    "incassi");

// Width to which a VAT code is cut and padded in the takings record, in its lines and in the table
// search; the three must agree.
constexpr int LUNGHEZZA_CODICE_IVA = 20;
constexpr int LUNGHEZZA_NOTA = 240;
constexpr int COLONNE_MODALITA = 5;
constexpr int LARGHEZZA_NUMERI = 120;
constexpr int LARGHEZZA_DESCRIZIONI = 360;
// A line at or below this quantity counts as not sold: it is neither stamped nor checked against
// the stock.
constexpr double QUANTITA_MINIMA = 9e-5;
constexpr double GIACENZA_SPACCIO = 1e-5;
// Rates closer than this are one rate: 22 and 22.005 match, 22 and 22.01 do not.
constexpr double TOLLERANZA_ALIQUOTA = 0.009;
constexpr double TOLLERANZA_CONTO = 1e-5;
constexpr double TOLLERANZA_GIACENZA = 1e-5;

QString tabellaDatiGenerali(const QString& nome)
{
    return files::joinPath(CARTELLA_DATI_GEN, nome);
}

} // namespace incassi

// One lot above the threshold is enough, and lots are not added up: two lots of 0.000006 each
// still propose the main warehouse.
std::int32_t dati::MAGAZZINO_PROPOSTO()
{
    const auto lotti = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::SPACCIO));
    const bool conGiacenza = std::any_of(lotti.begin(), lotti.end(), [](const REC_ARTICOLO& lotto) {
        return lotto.QUANTITA > incassi::GIACENZA_SPACCIO;
    });
    return conGiacenza ? CODICE_DEPOSITO::SPACCIO : CODICE_DEPOSITO::PRINCIPALE;
}

// The scan stops at the first match, because the callback returns false once `trovato` is set;
// otherwise the next record would overwrite the result. All three values must match, so a second
// rate or account on the same day is not a duplicate.
bool dati::INCASSO_GIA_REGISTRATO(const QString& registro, const REC_DOCUMENTO& incasso)
{
    bool trovato = false;
    files::RecordFile<REC_DOCUMENTO>(registro, files::RecordFileBase::IfMissing::ReadEmpty).scan([&](const REC_DOCUMENTO& d) {
        trovato = std::fabs(d.DATA - incasso.DATA) < TOLLERANZA_GIORNO
                  && std::fabs(d.SCADENZA_RATA_2 - incasso.SCADENZA_RATA_2) < incassi::TOLLERANZA_ALIQUOTA
                  && std::fabs(d.SCADENZA_RATA_1 - incasso.SCADENZA_RATA_1) < incassi::TOLLERANZA_CONTO;
        return !trovato;
    });
    return trovato;
}

// Changes the caller's lines in place, so the caller decides whether to write them back. Lines
// below the minimum quantity keep whatever account, rate and code they had.
dati::RiepilogoIncasso dati::RIEPILOGA_PRODOTTI(std::vector<REC_DETTAGLIO>& dettagli, const REC_DOCUMENTO& incasso)
{
    RiepilogoIncasso riepilogo;
    for (REC_DETTAGLIO& d : dettagli) {
        if (d.QUANTITA <= incassi::QUANTITA_MINIMA)
            continue;
        riepilogo.conProdotti = true;
        TOGLI(d);
        // Only the first excess is kept, since one name is enough for the message. With quantity
        // 5, gifts 1 and returns 2 the line takes 4, so a row offering 3 is refused and one
        // offering 4 passes. Services have no stock to exceed.
        if (riepilogo.oltreLaGiacenza.isEmpty() && d.TIPO_ARTICOLO != TIPO_ARTICOLO::SV
            && d.QUANTITA + d.OMAGGI - d.RESO > d.DISPONIBILE + incassi::TOLLERANZA_GIACENZA)
            riepilogo.oltreLaGiacenza = d.CODICE.text() + QStringLiteral(" lotto ") + d.LOTTO.text();
        d.CONTO_VENDITE = incasso.SCADENZA_RATA_1;
        d.ALIQUOTA_IVA = incasso.SCADENZA_RATA_2;
        // The last argument also cuts a longer text, so the code is exactly 20 characters before
        // it is stored.
        d.CODICE_IVA.setText(
            incasso.RIFERIMENTO.text().leftJustified(incassi::LUNGHEZZA_CODICE_IVA, u' ', true));
    }
    riepilogo.righe = RIEPILOGO_INCASSO(dettagli);
    return riepilogo;
}

// Needs FILE_DAMODIFICARE as FormShow wrote it and the candidate rows freshly built for the new
// deposit. Running it twice on the same rows would subtract the old quantities twice.
void dati::TOGLI_RIGHE_IN_MODIFICA()
{
    std::vector<REC_DETTAGLIO> candidati = files::readRecords<REC_DETTAGLIO>(FILE_GIACENZE_DOCUMENTO());
    // Article and lot together identify a row; both sides are trimmed because padding may differ
    // between the two files.
    const auto stessa = [](const REC_DETTAGLIO& a, const REC_DETTAGLIO& b) {
        return a.CODICE.text().trimmed() == b.CODICE.text().trimmed()
               && a.LOTTO.text().trimmed() == b.LOTTO.text().trimmed();
    };
    for (const REC_DETTAGLIO& vecchia : files::readRecords<REC_DETTAGLIO>(FILE_DAMODIFICARE())) {
        if (!(vecchia.QUANTITA + vecchia.OMAGGI > 0))
            continue;
        const auto riga = std::find_if(candidati.begin(), candidati.end(),
                                       [&](const REC_DETTAGLIO& c) { return stessa(c, vecchia); });
        // Takes off what the old line had taken, never going below zero: a row of 10 with an old
        // line of 3 sold and 1 gift becomes 6, while a row of 2 becomes 0 and is dropped below
        // unless it is a service.
        if (riga != candidati.end())
            riga->DISPONIBILE = std::max(riga->DISPONIBILE - (vecchia.QUANTITA + vecchia.OMAGGI - vecchia.RESO), 0.0);
    }
    std::erase_if(candidati, [](const REC_DETTAGLIO& c) {
        return c.TIPO_ARTICOLO != TIPO_ARTICOLO::SV && !(c.DISPONIBILE > GIACENZA_MINIMA);
    });
    // Removing rows leaves gaps in the numbers, so the rows that stay are numbered again from 1.
    std::int32_t numero = 0;
    for (REC_DETTAGLIO& c : candidati)
        c.ID = ++numero;
    files::writeRecords(FILE_GIACENZE_DOCUMENTO(), candidati);
}

// Builds the fields and wires each one's exit to its step. The values are left to FormShow, which
// resets them at each showing.
TFINCASSI::TFINCASSI()
    : Form(QStringLiteral("FINCASSI"))
{
    using namespace incassi;
    setWindowTitle(TITOLO);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const auto lettura = [](ui::TextEdit* campo) {
        campo->setReadOnly(true);
        campo->setFocusPolicy(Qt::NoFocus);
        return campo;
    };

    auto* testata = new QWidget(this);
    ui::FieldColumn campi(new QFormLayout(testata));
    DATDOC = campi.date("DATDOC", QStringLiteral("Data incasso"));
    DOUBL4 = campi.number("DOUBL4", QStringLiteral("Imp. incasso"), LARGHEZZA_NUMERI);
    DOUBL1 = campi.number("DOUBL1", QStringLiteral("Piano dei conti"), LARGHEZZA_NUMERI);
    BDOUBL1 = PULSANTE_CAMPO(this, "BDOUBL1", QStringLiteral("..."));
    DDOUBL1 = lettura(ui::named(new ui::TextEdit(this), "DDOUBL1"));
    DDOUBL1->setFixedWidth(LARGHEZZA_DESCRIZIONI);
    campi.beside({BDOUBL1, DDOUBL1});
    NUMSTR = campi.combo("NUMSTR", QStringLiteral("Aliquota IVA"), LARGHEZZA_DESCRIZIONI, true);
    NOTDOC = campi.text("NOTDOC", QStringLiteral("Nota / Riferimenti"), LARGHEZZA_DESCRIZIONI + 160, LUNGHEZZA_NOTA);
    CMAGDA = campi.text("CMAGDA", QStringLiteral("Magazzino di scarico della vendita"), LARGHEZZA_NUMERI, 10);
    CMAGDA->setCharFilter(ui::numberKeys({false, ui::Sign::WhenEmpty}));
    BCMAGDA = ui::makeButton(this, "BCMAGDA", QStringLiteral("&Elenca"), ui::Focus::None);
    DCMAGDA = lettura(ui::named(new ui::TextEdit(this), "DCMAGDA"));
    DCMAGDA->setFixedWidth(LARGHEZZA_DESCRIZIONI);
    campi.beside({BCMAGDA, DCMAGDA});

    QStringList modalita;
    // The position of the chosen button is saved as TIPO_ATTO and later set back as a position, so
    // the order of these entries is part of the stored data.
    for (std::int32_t m = MODALITA_PAGAMENTO::CASSA; m <= MODALITA_PAGAMENTO::ALTRO; ++m)
        modalita << MODALITA_PAGAMENTO::TESTO_SCELTA(m);
    TIPORD = ui::named(new ui::RadioGroup(QStringLiteral("Modalità pagamento"), modalita, COLONNE_MODALITA, this),
                       "TIPORD");
    keepUntouchedByKeys(TIPORD);

    BPRODOTTI = ui::makeButton(this, "BPRODOTTI", QStringLiteral("Indica le quantità vendute da scaricare"));
    connect(BPRODOTTI, &QPushButton::clicked, this, [this] { BPRODOTTIClick(); });
    RIEPILOGO = ui::named(new QPlainTextEdit(this), "RIEPILOGO");
    RIEPILOGO->setReadOnly(true);
    RIEPILOGO->setFocusPolicy(Qt::NoFocus);
    RIEPILOGO->setLineWrapMode(QPlainTextEdit::NoWrap);
    RIEPILOGO->setMinimumSize(LARGHEZZA_DESCRIZIONI + 400, 160);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANDONAClick(); },
                ui::Focus::ByTab}});
    // The warnings show once for each entry into the button, not again at its click.
    ui::onExit(BCONF, [this] { m_avvisato = false; });

    connect(BDOUBL1, &QPushButton::clicked, this, [this] { BDOUBL1Click(); });
    connect(BCMAGDA, &QPushButton::clicked, this, [this] { BCMAGDAClick(); });
    ui::onExit(DATDOC, [this] { DATDOCExit(); });
    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
    // The list drops down only after the user has touched the form, not when focus merely passes
    // through a fresh one.
    ui::onEnter(NUMSTR, [this] {
        if (!untouched())
            ui::dropDownWhileTyping(NUMSTR);
    });
    ui::onExit(NUMSTR, [this] { NUMSTRExit(); });
    ui::onExit(CMAGDA, [this] { CMAGDAExit(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(testata);
    layout->addWidget(TIPORD);
    layout->addWidget(BPRODOTTI);
    layout->addWidget(RIEPILOGO);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The description fields take no focus and the two lookup buttons are left out, so the order
    // runs through the entry fields to the confirmation.
    ui::setFocusOrder({DATDOC, DOUBL4, DOUBL1, NUMSTR, NOTDOC, CMAGDA, TIPORD, BPRODOTTI, BCONF, BABBANDONA});
}

// Looks at the takings handed over, not at DOCUMENTO, which CONTROLLA_INCASSO replaces with a
// blank record.
bool TFINCASSI::nuovo() const
{
    return DOCUMENTO_CORRENTE.ID < 1;
}

// Resets the form, prepares the work files, then fills the fields either with the defaults of a
// new takings or with the values of the one being modified. The form counts as untouched
// meanwhile, so field exits do no work.
void TFINCASSI::FormShow()
{
    using namespace incassi;
    setUntouched(true);
    setWindowTitle(TITOLO);
    // Forces the first deposit step to rebuild the grid rows, even if the deposit is the one used
    // at the previous showing.
    m_magazzinoCandidati = -100;
    m_conProdotti = false;
    m_avvisato = false;
    DATDOC->setDayCount(files::dayCountFromDate(QDate::currentDate()));
    DOUBL4->clear();
    DOUBL1->clear();
    DDOUBL1->clear();
    NOTDOC->clear();
    DCMAGDA->clear();
    TIPORD->setItemIndex(MODALITA_PAGAMENTO::CASSA);
    RIEPILOGO->clear();
    m_magazzini.clear();

    std::int32_t magazzino = CODICE_DEPOSITO::PRINCIPALE;
    OPERAZIONE_PROTETTA([&] {
        QStringList voci;
        for (const REC_TABELLA& aliquota : files::readRecords<REC_TABELLA>(tabellaDatiGenerali(ALIQUOTE_IVA)))
            voci << VOCE_ALIQUOTA(aliquota);
        ui::setComboLines(NUMSTR, voci);
        m_magazzini = dati::MAGAZZINI_INCASSI();
        magazzino = dati::MAGAZZINO_PROPOSTO();
        // The lines of the takings being modified: what each took goes back to its lot first.
        std::vector<REC_DETTAGLIO> dettagli = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
        std::vector<REC_DETTAGLIO> daModificare;
        for (REC_DETTAGLIO& d : dettagli) {
            if (d.QUANTITA + d.OMAGGI + d.RESO <= 0)
                continue;
            // The quantity this line may take again: 5 sold, 1 gift and 2 returned give 4. The
            // copy kept for FILE_DAMODIFICARE has 0 here, since TOGLI_RIGHE_IN_MODIFICA works the
            // figure out from the quantities.
            d.DISPONIBILE = d.QUANTITA + d.OMAGGI - d.RESO;
            REC_DETTAGLIO vecchia = d;
            vecchia.DISPONIBILE = 0;
            daModificare.push_back(vecchia);
        }
        files::writeRecords(FILE_DAMODIFICARE(), daModificare);
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), dettagli);
    });
    NUMSTR->setCurrentIndex(-1);
    NUMSTR->setEditText(QString());

    REC_DOCUMENTO incasso = DOCUMENTO_CORRENTE;
    // A takings being modified keeps the deposit it was sold from; the proposed one serves new
    // takings only.
    if (!nuovo()) {
        dati::TOGLI(incasso);
        magazzino = incasso.MAGAZZINO_SCARICO;
    }
    CMAGDA->setText(QString::number(magazzino));
    // Comes after the work files above are written, because this step prepares the grid rows from
    // them.
    PASSO_MAGAZZINO();

    if (nuovo()) {
        // The date step must succeed first: it sets m_registro, which is read just below.
        if (PASSO_DATA()) {
            OPERAZIONE_PROTETTA([&] {
                files::RecordFile<REC_DOCUMENTO> registro(m_registro, files::RecordFileBase::IfMissing::ReadEmpty);
                if (registro.count() == 0)
                    return;
                // A new takings starts with the account and rate of the register's first record;
                // an empty or missing register leaves both fields blank.
                REC_DOCUMENTO primo = registro.read(0);
                dati::TOGLI(primo);
                DOUBL1->setText(numeri::FORMATTA_NUMERO(0, 4, primo.SCADENZA_RATA_1));
                PASSO_CONTO();
                NUMSTR->setEditText(primo.RIFERIMENTO.text());
                PASSO_ALIQUOTA();
            });
        }
    } else {
        setWindowTitle(QStringLiteral("Modifica ") + TITOLO);
        // From here DOCUMENTO_CORRENTE holds the trimmed copy; PASSO_MAGAZZINO still compares
        // against its deposit to tell whether the user moved the sale elsewhere.
        DOCUMENTO_CORRENTE = incasso;
        DATA_NUMERAZIONE = incasso.DATA;
        DATDOC->setDayCount(incasso.DATA);
        DOUBL4->setText(numeri::FORMATTA_NUMERO(0, 0, incasso.SCADENZA_RATA_4));
        DOUBL1->setText(numeri::FORMATTA_NUMERO(0, 4, incasso.SCADENZA_RATA_1));
        OPERAZIONE_PROTETTA([this] { PASSO_CONTO(); });
        NOTDOC->setText(DATI_DOCUMENTO.NOTE.text().trimmed());
        TIPORD->setItemIndex(DATI_DOCUMENTO.TIPO_ATTO);
        NUMSTR->setEditText(incasso.RIFERIMENTO.text());
        OPERAZIONE_PROTETTA([this] { PASSO_ALIQUOTA(); });
        // The loaded values are complete, so the takings can be confirmed without typing anything.
        // The summary comes last because it stamps the lines with the account and rate the steps
        // above put in DOCUMENTO.
        setUntouched(false);
        RIEPILOGO_PRODOTTI();
    }
    DATDOC->setFocus();
}

// ---- the steps of the fields ----

bool TFINCASSI::PASSO_DATA()
{
    const std::optional<double> data = DATA_OPERAZIONE(*DATDOC);
    if (!data)
        return false;
    DOCUMENTO.DATA = *data;
    // The year is selected before the register is asked for, since each year has its own. If that
    // fails, m_registro keeps its former value and the step returns false.
    if (!OPERAZIONE_PROTETTA([&] { SCEGLI_ANNO(*data); }))
        return false;
    m_registro = dati::REGISTRO_SCONTRINI();
    return true;
}

// Has no result to test: the account is optional, and 0 in the record means none.
void TFINCASSI::PASSO_CONTO()
{
    DOCUMENTO.SCADENZA_RATA_1 = VERIFICA_CONTO(incassi::CONTI_RICAVI, DOUBL1, DDOUBL1);
}

// The text is set after the index because changing the index replaces the edit text. An entry
// missing from the list gives index -1, yet its text still shows.
void TFINCASSI::MOSTRA_ALIQUOTA(const REC_TABELLA& aliquota)
{
    const QString voce = VOCE_ALIQUOTA(aliquota);
    NUMSTR->setCurrentIndex(NUMSTR->findText(voce));
    NUMSTR->setEditText(voce);
}

bool TFINCASSI::PASSO_ALIQUOTA()
{
    // Only the first 20 characters are searched, so both a typed code and a full list entry work,
    // as long as the entry begins with the code.
    const QString codice = NUMSTR->currentText().left(incassi::LUNGHEZZA_CODICE_IVA);
    DOCUMENTO.RIFERIMENTO.setText(codice.leftJustified(incassi::LUNGHEZZA_CODICE_IVA, u' '));
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.STR200.setText(codice);
    RIEMPI_SPAZI_TABELLA(chiave);
    const auto trovata =
        dati::CERCA_TABELLA(1, chiave, incassi::tabellaDatiGenerali(incassi::ALIQUOTE_IVA)).trovato;
    // On an unknown code RIFERIMENTO already holds the typed text while the rate is unchanged, so
    // callers must heed the false result.
    if (!trovata)
        return false;
    DOCUMENTO.SCADENZA_RATA_2 = trovata->record.DOUBL[0];
    MOSTRA_ALIQUOTA(trovata->record);
    return true;
}

// Checks the code against the deposits loaded by FormShow and, when it differs from the last one
// prepared, rebuilds the grid rows. False for a text that is not a whole number, an unlisted code
// or a failed work file.
bool TFINCASSI::PASSO_MAGAZZINO()
{
    bool intero = false;
    const std::int32_t codice = CMAGDA->text().trimmed().toInt(&intero);
    if (!intero)
        return false;
    DOCUMENTO.MAGAZZINO_SCARICO = codice;
    DEPOSITO_DOCUMENTO = codice;
    const auto deposito =
        std::find_if(m_magazzini.begin(), m_magazzini.end(), [&](const REC_DITTA& d) { return d.INTER1 == codice; });
    if (deposito == m_magazzini.end()) {
        DCMAGDA->clear(); // no deposit's name beside a code that names none
        return false;
    }
    DCMAGDA->setText(dati::DESCRIZIONE_DEPOSITO(*deposito));
    if (codice != m_magazzinoCandidati) {
        // Quantities already entered stay on the rows of the same article and lot.
        const bool fatto = OPERAZIONE_PROTETTA([&] {
            // A code below that of the main warehouse reads the main warehouse's stock file.
            PREPARA_GIACENZE_DOCUMENTO(FILE_GIACENZE(std::max(codice, CODICE_DEPOSITO::PRINCIPALE)));
            // Only for a deposit other than the original one: there the old lines took nothing, so
            // what they held must not be offered. Going back to the original deposit rebuilds its
            // rows without this step.
            if (!nuovo() && codice != DOCUMENTO_CORRENTE.MAGAZZINO_SCARICO)
                dati::TOGLI_RIGHE_IN_MODIFICA();
            PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI);
        });
        if (!fatto)
            return false;
        // Recorded only after success, so a failed preparation is tried again at the next call.
        m_magazzinoCandidati = codice;
    }
    return true;
}

// A refused date brings the focus back, but an untouched form can be left freely.
void TFINCASSI::DATDOCExit()
{
    if (!untouched() && !PASSO_DATA())
        DATDOC->setFocus();
}

void TFINCASSI::DOUBL1Exit()
{
    if (!untouched())
        OPERAZIONE_PROTETTA([this] { PASSO_CONTO(); });
}

// `trovata` stays false when the table cannot be read, so a file failure holds the focus here just
// as an unknown code does.
void TFINCASSI::NUMSTRExit()
{
    if (untouched())
        return;
    bool trovata = false;
    OPERAZIONE_PROTETTA([&] { trovata = PASSO_ALIQUOTA(); });
    if (!trovata)
        NUMSTR->setFocus();
}

void TFINCASSI::CMAGDAExit()
{
    // a deposit not in the list is refused by the validation, with its message
    if (!untouched())
        PASSO_MAGAZZINO();
}

void TFINCASSI::BDOUBL1Click()
{
    setUntouched(false);
    SCEGLI_CONTO(incassi::CONTI_RICAVI, DOUBL1, DDOUBL1);
}

// The chooser answers with the record's ID, while the field shows the deposit code in INTER1; the
// loop translates one into the other.
void TFINCASSI::BCMAGDAClick()
{
    setUntouched(false);
    if (SCEGLI_DA_ELENCO(FILE_TEMP(incassi::MAGAZZINI))) {
        for (const REC_DITTA& d : m_magazzini) {
            if (d.ID == ID_SCELTO) {
                CMAGDA->setText(QString::number(d.INTER1));
                DCMAGDA->setText(dati::DESCRIZIONE_DEPOSITO(d));
                break;
            }
        }
    }
    // Focus goes to the code field so that leaving it runs PASSO_MAGAZZINO, which prepares the
    // rows of the deposit just picked.
    CMAGDA->setFocus();
}

// ---- validation, summary, confirmation ----

TFINCASSI::Esito TFINCASSI::CONTROLLA_INCASSO()
{
    // Blank records keep values of an earlier pass from surviving, which is why all the steps run
    // again here even if their fields were already checked.
    DOCUMENTO = dati::nuovo<REC_DOCUMENTO>();
    DATI_DOCUMENTO = dati::nuovo<REC_DATI_DOCUMENTO>();
    DOCUMENTO.TIPO = dati::INCASSO_SCONTRINI;
    DOCUMENTO.MAGAZZINO_CARICO = CODICE_DEPOSITO::NESSUNO;
    DATI_DOCUMENTO.NOTE.setText(NOTDOC->text().trimmed().left(incassi::LUNGHEZZA_NOTA));
    DATI_DOCUMENTO.TIPO_ATTO = std::max(TIPORD->itemIndex(), 0);
    if (!PASSO_DATA())
        return ERRORE_DATA;
    DOCUMENTO.SCADENZA_RATA_4 = numeri::TESTO_A_REALE(DOUBL4->plainText(), 2);
    bool trovata = false;
    // Account and rate must be in DOCUMENTO before the summary further down, which copies them
    // onto the lines.
    if (!OPERAZIONE_PROTETTA([&] {
            PASSO_CONTO();
            trovata = PASSO_ALIQUOTA();
        })
        || !trovata)
        return ERRORE_ALIQUOTA;
    if (!PASSO_MAGAZZINO())
        return ERRORE_MAGAZZINO;
    if (!RIEPILOGO_PRODOTTI())
        return ERRORE_FILE;
    // Excess stock is reported last, when all else is valid, so BPRODOTTIClick can accept this one
    // refusal and still open the grid.
    return m_oltreLaGiacenza.isEmpty() ? CORRETTO : ERRORE_GIACENZA;
}

// Uses the account, rate and code found in DOCUMENTO, so those steps must have run. After a file
// failure the text is empty and both members stay at their cleared values.
bool TFINCASSI::RIEPILOGO_PRODOTTI()
{
    RIEPILOGO->clear();
    m_conProdotti = false;
    m_oltreLaGiacenza.clear();
    return OPERAZIONE_PROTETTA([this] {
        const std::vector<REC_DETTAGLIO> letti = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
        // Works on a copy so that the lines as read remain for the byte comparison below.
        std::vector<REC_DETTAGLIO> dettagli = letti;
        const dati::RiepilogoIncasso riepilogo = dati::RIEPILOGA_PRODOTTI(dettagli, DOCUMENTO);
        // lines already stamped are not written again: the confirmation writes nothing but the takings
        if (std::memcmp(letti.data(), dettagli.data(), letti.size() * sizeof(REC_DETTAGLIO)) != 0)
            files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), dettagli);
        RIEPILOGO->setPlainText(riepilogo.righe.join(u'\n'));
        m_conProdotti = riepilogo.conProdotti;
        m_oltreLaGiacenza = riepilogo.oltreLaGiacenza;
    });
}

// True means stop. Except for a file failure, it also moves the focus to the control where the
// refusal can be corrected.
bool TFINCASSI::MOSTRA_RIFIUTO(Esito esito)
{
    switch (esito) {
    case ERRORE_DATA:
        ui::information(incassi::CONTROLLA_DATA);
        DATDOC->setFocus();
        return true;
    case ERRORE_ALIQUOTA:
        ui::information(incassi::CONTROLLA_ALIQUOTA);
        NUMSTR->setFocus();
        return true;
    case ERRORE_MAGAZZINO:
        ui::information(incassi::INDICA_MAGAZZINO);
        CMAGDA->setFocus();
        return true;
    case ERRORE_GIACENZA:
        ui::information(incassi::OLTRE_LA_GIACENZA + m_oltreLaGiacenza);
        BPRODOTTI->setFocus();
        return true;
    case ERRORE_FILE: return true; // the error box of the file was shown
    case CORRETTO: break;
    }
    return false;
}

// Validates first, so the grid opens with a known deposit and its rows prepared.
void TFINCASSI::BPRODOTTIClick()
{
    if (untouched())
        return;
    // a quantity beyond the stock is what the grid is there to correct
    const Esito esito = CONTROLLA_INCASSO();
    if (esito != ERRORE_GIACENZA && MOSTRA_RIFIUTO(esito))
        return;
    MOSTRA_FORM(QStringLiteral("FGRIGLIA_PRODOTTI_QUANTITA"));
    // Reads the lines again after the grid closes, to show the new quantities and refresh the
    // stock check.
    RIEPILOGO_PRODOTTI();
}

// Validates as the focus arrives, so messages appear before the click. Refusals return false; the
// two warnings, no products and takings already registered, inform the user and still return true.
bool TFINCASSI::BCONFEnter()
{
    if (untouched()) {
        DATDOC->setFocus();
        return false;
    }
    if (MOSTRA_RIFIUTO(CONTROLLA_INCASSO()))
        return false;
    // The validation above is repeated at each call, but the warnings are skipped until the
    // button's exit clears the flag.
    if (m_avvisato)
        return true;
    m_avvisato = true;
    if (!m_conProdotti)
        ui::information(incassi::NESSUN_PRODOTTO);
    bool giaRegistrato = false;
    // Checked for new takings only: one being modified would find itself in the register.
    if (nuovo())
        OPERAZIONE_PROTETTA([&] { giaRegistrato = dati::INCASSO_GIA_REGISTRATO(m_registro, DOCUMENTO); });
    if (giaRegistrato)
        ui::information(incassi::GIA_REGISTRATI);
    return true;
}

// Validates once more, because the click needs DOCUMENTO rebuilt from the fields as they now
// stand. A refusal here shows no message of its own and returns to the date.
void TFINCASSI::BCONFClick()
{
    if (untouched() || CONTROLLA_INCASSO() != CORRETTO) {
        DATDOC->setFocus();
        return;
    }
    // Field exits do no work while the form counts as untouched, so they cannot alter DOCUMENTO
    // during the registration.
    setUntouched(true);
    dati::RIEMPI(DOCUMENTO);
    dati::RIEMPI(DATI_DOCUMENTO);
    if (!CONFERMA_DOCUMENTO(true)) {
        // nothing was written: the form stays as the user left it
        setUntouched(false);
        MOSTRA_ERRORE_REGISTRAZIONE();
        return;
    }
    accept();
}

void TFINCASSI::BABBANDONAClick()
{
    reject();
}

void MOSTRA_INCASSI()
{
    ui::Form::instance<TFINCASSI>().showModal();
}
