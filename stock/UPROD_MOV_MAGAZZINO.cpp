/*
 * Runs the dialog that enters a manual load or modifies an existing load or unload. FormShow picks
 * the mode: a movement handed with an id above 0 is kept in m_vecchio, whose presence steers the
 * titles, the stock arithmetic and the saving. The exit handlers check fields as the user leaves
 * them, but BCONFClick empties m_movimento and repeats the checks before SALVA_MOVIMENTO_MANUALE
 * gets it. Both paths share cercaArticolo, which copies the article's data into m_movimento, and
 * calcolaGiacenza, which must run before erroreQuantita because that reads m_giacenza.
 */
#include "stock/UPROD_MOV_MAGAZZINO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QDate>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int DECIMALI_MOVIMENTO = 5;
constexpr int GIORNI_SCADENZA_PROPOSTA = 365;
// A modified unload may take what the lot holds and this much more.
constexpr double TOLLERANZA_SCARICO_MODIFICATO = 0.00009;
// Taken when the expiry field yields no day, so the movement gets a far expiry instead of none.
const QDate SCADENZA_ILLEGGIBILE(2099, 12, 31);

// A range test that relies on the numeric order of the TIPO_ARTICOLO constants: a class numbered
// between MP and BS shows the price too. Raw materials are class 0, so the -1 passed by svuota
// falls below the range and hides the price.
bool classeConPrezzo(std::int32_t classe)
{
    return classe >= TIPO_ARTICOLO::MP && classe <= TIPO_ARTICOLO::BS;
}

// The unit price is stored for raw materials and capital goods only.
bool classePrezzoRegistrato(std::int32_t classe)
{
    return classe == TIPO_ARTICOLO::MP || classe == TIPO_ARTICOLO::BS;
}

QString oggi()
{
    return files::formatDayCount(files::dayCountFromDate(QDate::currentDate()));
}

} // namespace

TFPROD_MOV_MAGAZZINO::TFPROD_MOV_MAGAZZINO()
    : Form(QStringLiteral("FPROD_MOV_MAGAZZINO"))
{
    auto* colonna = new QVBoxLayout(this);
    LTITOLO = ETICHETTA_TITOLO(this, "LTITOLO");
    colonna->addWidget(LTITOLO);

    ui::FieldColumn campi(new QFormLayout);
    // Kept because svuota and mostraPrezzo show and hide rows of this layout long after the
    // constructor has ended.
    m_campi = campi.layout();
    DOUBL1 = campi.date("DOUBL1", QStringLiteral("Data del carico"));
    // The label was created along with the field, so it is fetched back from the layout; FormShow
    // changes its text for an unload.
    LDATA = ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(DOUBL1)), "LDATA");
    CODICE = campi.text("CODICE", QStringLiteral("Codice prodotto"), 180, 20, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    BNCODICE = ui::makeButton(this, "BNCODICE", QStringLiteral("Nuovo"), ui::Focus::None);
    BNCODICE->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    BMOSTRA = ui::makeButton(this, "BMOSTRA", QStringLiteral("Mostra i movimenti del prodotto"), ui::Focus::None);
    campi.beside({BCODICE, BNCODICE, BMOSTRA});
    TABDESCOD = CASELLA_DI_LETTURA(campi, "TABDESCOD", 560, 48);
    CLOTTO = campi.text("CLOTTO", QStringLiteral("Lotto"), 180, 20, ui::TextCase::Upper);
    LGIACENZA = ui::named(new QLabel(this), "LGIACENZA");
    campi.beside({LGIACENZA});
    DATSCA = campi.date("DATSCA", QStringLiteral("Data scadenza lotto"));
    LDATSCA = ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(DATSCA)), "LDATSCA");
    QUANTI = campi.number("QUANTI", QStringLiteral("Quantità"), 120);
    DOUBL2 = campi.number("DOUBL2", QStringLiteral("Prezzo unitario"), 120);
    LDOUBL2 = ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(DOUBL2)), "LDOUBL2");
    DESCOD = campi.memo("DESCOD", QStringLiteral("Nota / Riferimenti"), 560, 60, 250);
    colonna->addLayout(campi.layout());

    colonna->addLayout(ui::buttonRow(
        // A click acts only once the focus reached the button: the exit check of
        // the field left may have refused it, with its message, and kept the focus.
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [] { return true; }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("11"))}));

    // The form takes the size of the rows shown: the expiry and the price come and go.
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    // The price and the note have no exit handler: they are read only at confirmation.
    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    ui::onExit(CLOTTO, [this] { CLOTTOExit(); });
    ui::onExit(QUANTI, [this] { QUANTIExit(); });
    ui::onExit(DATSCA, [this] { DATSCAExit(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    connect(BNCODICE, &QPushButton::clicked, this, [this] { BNCODICEClick(); });
    connect(BMOSTRA, &QPushButton::clicked, this, [this] { BMOSTRAClick(); });
}

// False for a new movement, which is a load here. When true, the expiry row is hidden and the
// quantity is limited by the stock.
bool TFPROD_MOV_MAGAZZINO::modificaScarico() const
{
    return m_vecchio && !E_UN_CARICO(*m_vecchio);
}

void TFPROD_MOV_MAGAZZINO::FormShow()
{
    // Whatever an earlier showing left must go first: a leftover movement would turn a new load
    // into a modification.
    m_vecchio.reset();
    if (ARTICOLO_IN_MODIFICA.ID > 0)
        m_vecchio = ARTICOLO_IN_MODIFICA;
    m_codificheDaRifare = true;

    QString titolo = QStringLiteral("Carico magazzino");
    if (modifica())
        titolo = modificaScarico() ? QStringLiteral("Modifica scarico magazzino")
                                   : QStringLiteral("Modifica carico magazzino");
    setWindowTitle(TITOLO_CON_DEPOSITO(titolo));
    LTITOLO->setText(windowTitle());
    LDATA->setText(modificaScarico() ? QStringLiteral("Data dello scarico") : QStringLiteral("Data del carico"));

    // Both dates are set here because svuota leaves them alone. The proposed expiry is 365 days
    // ahead, not a calendar year, so across a 29 February it falls one day earlier in the month.
    if (!modifica()) {
        DOUBL1->setText(oggi());
        DATSCA->setDayCount(files::dayCountFromDate(QDate::currentDate().addDays(GIORNI_SCADENZA_PROPOSTA)));
        svuota();
        setUntouched(true);
        return;
    }

    // The trimmed copy only fills the fields; m_vecchio stays as it was handed, for the stock
    // arithmetic and the saving. svuota must run before the fields are filled, since it clears
    // them.
    const REC_ARTICOLO v = dati::trimmed(*m_vecchio);
    svuota();
    DOUBL1->setDayCount(v.DATA);
    CODICE->setText(v.CODICE.text());
    QUANTI->setText(numeri::FORMATTA_NUMERO(0, 0, v.QUANTITA));
    DOUBL2->setText(numeri::FORMATTA_NUMERO(0, 0, v.VALORE1));
    CLOTTO->setText(v.LOTTO.text());
    DATSCA->setDayCount(v.SCADENZA);
    DESCOD->setText(v.DESCRIZIONE.text());
    mostraPrezzo(v.TIPO_ARTICOLO);
    // An existing movement can be confirmed at once, without typing anything first.
    setUntouched(false);
    bool conosciuto = false;
    OPERAZIONE_PROTETTA([&] { conosciuto = cercaArticolo().has_value(); });
    // The focus goes to the code only when the date is good and the article was not found, which
    // includes a lookup that failed.
    if (!dataMovimento() || conosciuto)
        DOUBL1->setFocus();
    else
        CODICE->setFocus();
}

// The fields of a new movement: the date and the expiry stay as they are.
void TFPROD_MOV_MAGAZZINO::svuota()
{
    mostraPrezzo(-1);
    dati::AZZERA(m_movimento);
    LGIACENZA->clear();
    BMOSTRA->hide();
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (ui::TextEdit* campo : {CODICE, static_cast<ui::TextEdit*>(QUANTI), static_cast<ui::TextEdit*>(DOUBL2), CLOTTO})
        campo->clear();
    TABDESCOD->clear();
    DESCOD->clear();
    // Depends on m_vecchio, so FormShow settles the mode before it calls svuota.
    ui::setRowVisible(m_campi, DATSCA, !modificaScarico());
    DOUBL1->setFocus();
}

void TFPROD_MOV_MAGAZZINO::mostraPrezzo(std::int32_t classe)
{
    ui::setRowVisible(m_campi, DOUBL2, classeConPrezzo(classe));
}

std::optional<double> TFPROD_MOV_MAGAZZINO::dataMovimento() const
{
    return DATA_OPERAZIONE(*DOUBL1);
}

// Looks up the trimmed code in the article file. A hit copies class, beer type and unit into
// m_movimento, so BCONFClick has to call this after emptying that record, or the movement would be
// saved without them. A hit also refreshes the description, the price row and BMOSTRA; a miss
// hides BMOSTRA and returns nothing.
std::optional<REC_ARTICOLO> TFPROD_MOV_MAGAZZINO::cercaArticolo()
{
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    chiave.CODICE.setText(CODICE->text().trimmed());
    const auto trovato = dati::CERCA_ARTICOLO(1, chiave, FILE_CODIFICHE()).trovato;
    if (!trovato) {
        BMOSTRA->hide();
        return std::nullopt;
    }
    const REC_ARTICOLO& a = trovato->record;
    m_movimento.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
    m_movimento.TIPO_BIRRA = a.TIPO_BIRRA;
    m_movimento.UNITA_MISURA = a.UNITA_MISURA;
    TABDESCOD->setPlainText(a.DESCRIZIONE.text() + QStringLiteral(" - ") + a.UNITA_MISURA.text());
    mostraPrezzo(a.TIPO_ARTICOLO);
    BMOSTRA->show();
    return a;
}

// The lot is compulsory for classes MP, BF and CB and optional for the others. It is trimmed
// first, so a lot made only of blanks counts as empty.
bool TFPROD_MOV_MAGAZZINO::lottoAccettato(const REC_ARTICOLO& articolo) const
{
    const bool obbligatorio = articolo.TIPO_ARTICOLO == TIPO_ARTICOLO::MP || articolo.TIPO_ARTICOLO == TIPO_ARTICOLO::BF
                              || articolo.TIPO_ARTICOLO == TIPO_ARTICOLO::CB;
    return !obbligatorio || !CLOTTO->text().trimmed().isEmpty();
}

// Reads the stock of the typed code and lot, then takes the movement being modified out of it: a
// load's quantity is subtracted, an unload's is added back. If the lot holds 30 and an unload of
// 10 is being modified, the result is 40, the most the new unload may take. The result is also
// kept in m_giacenza for erroreQuantita.
double TFPROD_MOV_MAGAZZINO::calcolaGiacenza()
{
    double giacenza =
        GIACENZA_LOTTO(FILE_GIACENZE(DEPOSITO_DEI_FILE()), CODICE->text().trimmed(), CLOTTO->text().trimmed());
    if (m_vecchio)
        giacenza += E_UN_CARICO(*m_vecchio) ? -m_vecchio->QUANTITA : m_vecchio->QUANTITA;
    LGIACENZA->setText(QStringLiteral("Giacenza attuale: ") + numeri::FORMATTA_NUMERO(0, 0, giacenza));
    m_giacenza = giacenza;
    return giacenza;
}

std::optional<QString> TFPROD_MOV_MAGAZZINO::erroreQuantita(double quantita)
{
    if (quantita == 0)
        return QStringLiteral("quantità obbligatoria");
    if (modificaScarico() && quantita > m_giacenza + TOLLERANZA_SCARICO_MODIFICATO)
        return QStringLiteral("quantità superiore alla giacenza");
    return std::nullopt;
}

// The exit checks say what is wrong and keep the focus in the field.
void TFPROD_MOV_MAGAZZINO::DOUBL1Exit()
{
    if (untouched() || dataMovimento())
        return;
    ui::information(QStringLiteral("Data errata"));
    DOUBL1->setFocus();
}

void TFPROD_MOV_MAGAZZINO::CODICEExit()
{
    if (untouched())
        return;
    // Starts true so that a lookup that fails does not open the picker; only one that ran and
    // found no article does.
    bool conosciuto = true;
    if (OPERAZIONE_PROTETTA([&] { conosciuto = cercaArticolo().has_value(); }) && !conosciuto)
        BCODICEClick();
}

void TFPROD_MOV_MAGAZZINO::CLOTTOExit()
{
    if (untouched())
        return;
    OPERAZIONE_PROTETTA([this] {
        const auto articolo = cercaArticolo();
        // The article comes first because its class decides whether a lot is required.
        if (!articolo) {
            CODICE->setFocus();
            return;
        }
        if (!lottoAccettato(*articolo)) {
            ui::information(QStringLiteral("Lotto obbligatorio"));
            CLOTTO->setFocus();
            return;
        }
        calcolaGiacenza();
    });
}

void TFPROD_MOV_MAGAZZINO::QUANTIExit()
{
    if (untouched())
        return;
    OPERAZIONE_PROTETTA([this] {
        // Worked out again here, since the code or the lot may have changed after the last
        // calculation.
        calcolaGiacenza();
        if (const auto errore = erroreQuantita(numeri::TESTO_A_REALE(QUANTI->text(), DECIMALI_MOVIMENTO))) {
            ui::information(*errore);
            QUANTI->setFocus();
        }
    });
}

void TFPROD_MOV_MAGAZZINO::DATSCAExit()
{
    if (untouched())
        return;
    // BCONFClick reads the field again after emptying m_movimento, so saving does not depend on
    // this handler having run.
    m_movimento.SCADENZA =
        DATSCA->dayCount().value_or(files::dayCountFromDate(SCADENZA_ILLEGGIBILE));
}

void TFPROD_MOV_MAGAZZINO::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        // The working list, without the SV class, is built at the first opening and reused until
        // the flag is set again. The flag is cleared after the build, so a build that throws is
        // repeated next time.
        if (m_codificheDaRifare) {
            CREA_CODIFICHE_DI_LAVORO([](const REC_ARTICOLO& a) { return a.TIPO_ARTICOLO != TIPO_ARTICOLO::SV; });
            m_codificheDaRifare = false;
        }
        if (!SCEGLI_DA_ELENCO(PERCORSO_CODIFICHE_DI_LAVORO()) || ID_SCELTO < 0)
            return;
        if (const auto a = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, PERCORSO_CODIFICHE_DI_LAVORO())) {
            CODICE->setText(a->record.CODICE.text());
            cercaArticolo();
        }
    });
    CODICE->setFocus();
}

void TFPROD_MOV_MAGAZZINO::BNCODICEClick()
{
    // The id carries the answer back: zeroed before the menu opens, it is above 0 afterwards only
    // if an article was set there. The working list is then marked for rebuilding whatever the
    // answer.
    ARTICOLO_NUOVO.ID = 0;
    MOSTRA_FORM(QStringLiteral("FTAB_MENU_CODIFICHE"));
    if (ARTICOLO_NUOVO.ID > 0) {
        CODICE->setText(ARTICOLO_NUOVO.CODICE.text().trimmed());
        OPERAZIONE_PROTETTA([this] { cercaArticolo(); });
    }
    m_codificheDaRifare = true;
    CODICE->setFocus();
}

void TFPROD_MOV_MAGAZZINO::BMOSTRAClick()
{
    const std::optional<double> data = dataMovimento();
    std::optional<REC_ARTICOLO> articolo;
    if (!OPERAZIONE_PROTETTA([&] {
            articolo = cercaArticolo();
            if (articolo && data)
                calcolaGiacenza();
        })
        || !articolo || !data)
        return;
    // The movements form reads its input from these globals when it is shown, so they must be
    // filled before it opens: the description from ARTICOLO, the code and the journal's year from
    // ARTICOLO_NUOVO.
    ARTICOLO = *articolo;
    ARTICOLO_NUOVO = m_movimento;
    ARTICOLO_NUOVO.DATA = *data;
    ARTICOLO_NUOVO.CODICE.setText(CODICE->text().trimmed());
    MOSTRA_FORM(QStringLiteral("FPROD_MOSTRA_MOV_MAGAZZINO"));
}

bool TFPROD_MOV_MAGAZZINO::esisteMovimentoUguale(const REC_ARTICOLO& m) const
{
    return ESISTE_MOVIMENTO_UGUALE(FILE_MOVIMENTI(ANNO_DI(m.DATA), DEPOSITO_DEI_FILE()), m);
}

void TFPROD_MOV_MAGAZZINO::BCONFClick()
{
    if (untouched()) {
        DOUBL1->setFocus();
        return;
    }
    // Each check stops the confirmation at the field it names.
    const auto rifiuta = [](QWidget* campo, const QString& messaggio) {
        ui::information(messaggio);
        campo->setFocus();
    };
    // Starts from an empty record, so nothing left by the exit handlers is saved; cercaArticolo
    // puts the article's data back below.
    dati::AZZERA(m_movimento);
    m_movimento.DESCRIZIONE.setText(DESCOD->text());
    if (m_vecchio)
        m_movimento.EAN13 = m_vecchio->EAN13; // a modified unload stays an unload
    else
        m_movimento.EAN13 = DIREZIONE(TIPO_CARICO::CARICO);
    m_movimento.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
    m_movimento.SCADENZA = DATSCA->dayCount().value_or(files::dayCountFromDate(SCADENZA_ILLEGGIBILE));

    const std::optional<double> data = dataMovimento();
    if (!data)
        return rifiuta(DOUBL1, QStringLiteral("Data errata"));
    m_movimento.DATA = *data;

    // A refused check returns only from the lambda, which to OPERAZIONE_PROTETTA is a normal end.
    // This flag, set after the last check, tells a refusal from a pass.
    bool salvato = false;
    std::optional<REC_ARTICOLO> articolo;
    const bool letto = OPERAZIONE_PROTETTA([&] {
        articolo = cercaArticolo();
        if (!articolo)
            return rifiuta(CODICE, QStringLiteral("codice sconosciuto"));
        if (!lottoAccettato(*articolo))
            return rifiuta(CLOTTO, QStringLiteral("Lotto obbligatorio"));
        calcolaGiacenza();
        m_movimento.QUANTITA = numeri::TESTO_A_REALE(QUANTI->text(), DECIMALI_MOVIMENTO);
        if (const auto errore = erroreQuantita(m_movimento.QUANTITA))
            return rifiuta(QUANTI, *errore);
        m_movimento.CODICE.setText(CODICE->text().trimmed());
        m_movimento.LOTTO.setText(CLOTTO->text().trimmed());
        // Only a warning: the equal movement is still saved. A modification skips the search.
        if (!m_vecchio && esisteMovimentoUguale(m_movimento))
            ui::information(QStringLiteral("Attenzione in memoria è presente un movimento uguale"));
        salvato = true;
    });
    if (!letto || !salvato)
        return;

    // Stops a second confirmation at the guard and keeps the exit checks silent while the focus
    // moves during the save and svuota.
    setUntouched(true);
    if (classePrezzoRegistrato(m_movimento.TIPO_ARTICOLO))
        m_movimento.VALORE1 = numeri::TESTO_A_REALE(DOUBL2->text(), DECIMALI_MOVIMENTO);
    std::optional<REC_ARTICOLO> scritto;
    if (!OPERAZIONE_PROTETTA([&] {
            // An empty m_vecchio asks for a new movement; otherwise it names the one to modify. An
            // empty result without an error means that one was not found.
            scritto = dati::SALVA_MOVIMENTO_MANUALE(DEPOSITO_DEI_FILE(), m_movimento, m_vecchio);
        })) {
        // nothing was written: what was typed stays for another try
        setUntouched(false);
        return;
    }
    if (!scritto) {
        ui::information(QStringLiteral("Il movimento da modificare non è più in archivio: nessun dato è stato "
                                       "registrato"));
        reject();
        return;
    }
    if (m_vecchio) {
        accept();
        return;
    }
    // After a new load the form stays open for the next one, with the dates kept. The untouched
    // flag is still set, so the emptied form cannot be confirmed as it stands.
    svuota();
}

void MOSTRA_PROD_MOV_MAGAZZINO()
{
    ui::Form::instance<TFPROD_MOV_MAGAZZINO>().showModal();
}
