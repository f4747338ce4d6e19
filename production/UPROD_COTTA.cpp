/*
 * Lets the user enter a brew or modify a stored one, then hands it to the database in one save.
 * Showing the form fills the fields and has m_materie build the grid of lots, either empty or with
 * the stored lines of the old brew. Leaving the beer type loads its recipe into the grid, while
 * leaving most other fields runs errore, the same check the confirmation repeats in order. The
 * checks write into m_cotta, and the quantities travel through the temporary file named by
 * fileCandidati. The untouched flag ties it together: while it is set, the exit checks and the
 * confirmation do nothing but move the focus.
 */
#include "production/UPROD_COTTA.h"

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
#include "platform/ui/StringGrid.h"
#include "platform/ui/WaitCursor.h"
#include "production/UKIT_PRODUZIONE.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace prod_cotta {

// Both markers are compared with beer type IDs in caricaRicetta, so they must stay values that no
// stored type has.
constexpr std::int32_t NESSUN_TIPO = -1;
constexpr std::int32_t QUANTITA_SALVATE = -100;
constexpr int GIORNI_SCADENZA_PROPOSTA = 365;
constexpr int DECIMALI_LITRI = 5;
constexpr int DECIMALI_PLATO = 1;
constexpr int DECIMALI_ALCOL = 3;
// Each minimum lies just under the smallest amount its decimals can express, so zero is refused
// without comparing doubles for equality. With 5 decimals 0.00001 litres passes and 0 does not;
// with 1 decimal 0.1 Plato passes.
constexpr double MINIMO_LITRI = 0.000009;
constexpr double MINIMO_PLATO = 0.09;

// The grid, the check of the raw materials and the save must all use this same path, because the
// confirmation reads the lots used from here and not from the grid.
QString fileCandidati()
{
    return FILE_TEMP(QStringLiteral("COTTA.APP"));
}

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

} // namespace prod_cotta

using namespace prod_cotta;

TFPROD_COTTA::TFPROD_COTTA()
    : Form(QStringLiteral("FPROD_COTTA"))
{
    setWindowTitle(QStringLiteral("Cotte - scarico materie prime"));
    DIMENSIONI_MASSIME(this);
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    RICETT = campi.text("RICETT", QStringLiteral("Tipo di birra"), 360, 50, ui::TextCase::Upper);
    BRICETT = ui::makeButton(this, "BRICETT", QStringLiteral("..."), ui::Focus::None);
    BNRICETT = ui::makeButton(this, "BNRICETT", QStringLiteral("Nuovo"), ui::Focus::None);
    BNRICETT->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    campi.beside({BRICETT, BNRICETT});
    DOUBL1 = campi.date("DOUBL1", QStringLiteral("Data cotta"));
    INTER1 = campi.digits("INTER1", QStringLiteral("Numero progressivo annuale della cotta"), 90, 9);
    QUANTI = campi.number("QUANTI", QStringLiteral("Litri prodotti"), 120);
    CLOTTO = campi.text("CLOTTO", QStringLiteral("Lotto"), 180, 20, ui::TextCase::Upper);
    DATSCA = campi.date("DATSCA", QStringLiteral("Data scadenza lotto"));
    DOUBL2 = campi.number("DOUBL2", QStringLiteral("Gr. Plato"), 90);
    DOUBL3 = campi.number("DOUBL3", QStringLiteral("Gr. alcolico"), 90);
    DESCOD = campi.memo("DESCOD", QStringLiteral("Note"), 560, 48, 250);
    colonna->addLayout(campi.layout());

    // The confirmation button is created by the shared part but calls this form's own BCONFClick;
    // BSVUOTA is the one extra button added to the common row.
    CREA_CONTROLLI_MATERIE_PRIME(
        *this, this, colonna, QStringLiteral("Indica la quantità di materia prima utilizzata distinguendo il lotto "),
        [this] { BCONFClick(); },
        {{&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { BSVUOTAClick(); }, ui::Focus::ByTab}});

    // Built only now because it takes the controls just created and the date field DOUBL1, which
    // must already exist.
    m_materie.emplace(ImpostazioniMateriePrime{
        this, *this, fileCandidati(), QStringLiteral("Materia prima / data scadenza (quantità max)"), DOUBL1});

    ui::setFocusOrder({RICETT, DOUBL1, INTER1, QUANTI, CLOTTO, DATSCA, DOUBL2, DOUBL3, DESCOD, STGRID, BCONF, CMP,
                       FILTRO, BSVUOTA, BABBANDONA, BINFO});
    // The beer type has its own handler because leaving it loads a recipe. DOUBL3 and DESCOD have
    // none: they are optional and are read only at the confirmation.
    ui::onExit(RICETT, [this] { RICETTExit(); });
    ui::onExit(DOUBL1, [this] { controllaUscendo(Controllo::Data); });
    ui::onExit(INTER1, [this] { controllaUscendo(Controllo::Numero); });
    ui::onExit(QUANTI, [this] { controllaUscendo(Controllo::Litri); });
    ui::onExit(CLOTTO, [this] { controllaUscendo(Controllo::Lotto); });
    ui::onExit(DATSCA, [this] { controllaUscendo(Controllo::Scadenza); });
    ui::onExit(DOUBL2, [this] { controllaUscendo(Controllo::Plato); });
    connect(BRICETT, &QPushButton::clicked, this, [this] { BRICETTClick(); });
    connect(BNRICETT, &QPushButton::clicked, this, [this] { BNRICETTClick(); });
}

// Takes a copy of the brew to modify, so a later inizializza from BSVUOTA or BNRICETT goes back to
// the same stored brew without looking at the global again. An ID of zero or less means a new
// brew.
void TFPROD_COTTA::FormShow()
{
    m_vecchia.reset();
    if (ARTICOLO_IN_MODIFICA.ID > 0)
        m_vecchia = ARTICOLO_IN_MODIFICA;
    inizializza();
}

// What the form shows for a new brew, or the brew being modified as stored:
// whatever was typed is lost.
void TFPROD_COTTA::inizializza()
{
    // Set before the fields are filled so that focus changes meanwhile start no checks, and set
    // again at the end because filling them may count as typing.
    setUntouched(true);
    CMP->setChecked(false);
    m_tipoCaricato = NESSUN_TIPO;
    for (ui::TextEdit* campo : std::initializer_list<ui::TextEdit*>{RICETT, QUANTI, CLOTTO, DOUBL2, DOUBL3, FILTRO})
        campo->clear();
    DESCOD->clear();
    DOUBL1->setDayCount(oggi());
    // Day counts are plain numbers of days, so the proposal is a sum: a brew of 1 March 2025 is
    // offered 1 March 2026.
    DATSCA->setDayCount(oggi() + GIORNI_SCADENZA_PROPOSTA);
    OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor clessidra;
        // The next free number is proposed only if the year could be selected; for a brew being
        // modified the stored number replaces it below.
        if (SCEGLI_ANNO(oggi()))
            INTER1->setText(QString::number(dati::PROSSIMO_NUMERO_COTTA(oggi())));
        m_materie->svuota();
        std::vector<REC_ARTICOLO> righe;
        if (m_vecchia) {
            const REC_ARTICOLO v = dati::trimmed(*m_vecchia);
            RICETT->setText(v.TIPO_BIRRA.text());
            DOUBL1->setDayCount(v.DATA);
            INTER1->setText(QString::number(v.NUMERO));
            QUANTI->setText(numeri::FORMATTA_NUMERO(0, 0, v.QUANTITA));
            CLOTTO->setText(v.LOTTO.text());
            DATSCA->setDayCount(v.SCADENZA);
            DOUBL2->setText(numeri::FORMATTA_NUMERO(0, 0, v.VALORE1));
            DOUBL3->setText(numeri::FORMATTA_NUMERO(0, 0, v.VALORE2));
            DESCOD->setText(v.DESCRIZIONE.text());
            // The lines are looked up by the year of the stored date and the brew's ID. Those
            // without a positive quantity are dropped, as they used nothing.
            righe = files::readRecords<REC_ARTICOLO>(FILE_RIGHE_COTTA(ANNO_DI(v.DATA), v.ID));
            std::erase_if(righe, [](const REC_ARTICOLO& r) { return !(r.QUANTITA > 0); });
            // Must be set before caricaRicetta runs below, otherwise that call would clear the
            // stored quantities just read.
            m_tipoCaricato = QUANTITA_SALVATE;
        }
        // The stored lines go in before any recipe is loaded; for a new brew the list is empty,
        // and the recipe waits until RICETT is left.
        m_materie->prepara(righe);
        if (!m_vecchia)
            return;
        if (const auto tipo = dati::CERCA_TIPO_BIRRA(RICETT->text())) {
            caricaRicetta(*tipo);
        } else {
            // A beer type deleted since: every lot is offered, the old ones with their quantities.
            m_materie->caricaRicetta(std::nullopt);
            m_materie->ricostruisci();
        }
    });
    setUntouched(true);
    RICETT->setFocus();
}

// Loads the recipe only when the type really changes. On a new brew, type 7 loads and leaving the
// field again with 7 does nothing, so typed quantities survive; changing to 9 clears them. On a
// modified brew the first type loaded, coming from -100, keeps the stored quantities, and the next
// different one clears them.
void TFPROD_COTTA::caricaRicetta(const REC_TABELLA& tipo)
{
    if (tipo.ID == m_tipoCaricato)
        return;
    // The Plato field decides for both degrees: if it is blank both come from the beer type,
    // otherwise neither is touched, so stored or typed degrees survive a change of type.
    if (DOUBL2->text().trimmed().isEmpty()) {
        DOUBL2->setText(numeri::FORMATTA_NUMERO(0, 0, tipo.DOUBL[0]));
        DOUBL3->setText(numeri::FORMATTA_NUMERO(0, 0, tipo.DOUBL[1]));
    }
    // Another beer type takes other raw materials: what was typed goes; the
    // stored quantities of a brew being modified stay through its own type.
    if (m_tipoCaricato != QUANTITA_SALVATE)
        m_materie->azzeraQuantita();
    m_tipoCaricato = tipo.ID;
    m_materie->caricaRicetta(tipo.ID);
    m_materie->ricostruisci();
}

// Opens the chooser only when the lookup worked and found no such type. A failed read must not
// look like an unknown name, and a form nobody has typed in stays quiet.
void TFPROD_COTTA::RICETTExit()
{
    bool conosciuto = false;
    const bool letto = OPERAZIONE_PROTETTA([this, &conosciuto] {
        if (const auto tipo = dati::CERCA_TIPO_BIRRA(RICETT->text())) {
            conosciuto = true;
            caricaRicetta(*tipo);
        }
    });
    if (letto && !conosciuto && !untouched())
        BRICETTClick();
}

void TFPROD_COTTA::BRICETTClick()
{
    // Using the chooser counts as typing; without this the confirmation would still see an
    // untouched form and refuse to go on.
    setUntouched(false);
    OPERAZIONE_PROTETTA([this] {
        SCEGLI_DA_ELENCO(FILE_TIPI_BIRRA());
        // A negative ID means nothing was chosen, and the text already in the field stays.
        if (ID_SCELTO < 0)
            return;
        // The chooser gives back only an ID, so the name is read from the file; if the record is
        // gone the field is emptied.
        const auto tipo = dati::scandisciPerId<REC_TABELLA>(FILE_TIPI_BIRRA(), ID_SCELTO).trovato;
        RICETT->setText(tipo ? tipo->record.STR200.text() : QString());
    });
    // the recipe loads when the user leaves the field
    RICETT->setFocus();
}

void TFPROD_COTTA::BNRICETTClick()
{
    // DA_MENU is shared with other forms, so its value is put back as soon as the editor returns.
    // The form then starts again from inizializza, whether or not a type was saved.
    const bool daMenu = DA_MENU;
    DA_MENU = false; // the editor closes after its first save
    MOSTRA_FORM(QStringLiteral("FTAB_TIPI_BIRRA"));
    DA_MENU = daMenu;
    inizializza();
}

void TFPROD_COTTA::BSVUOTAClick()
{
    inizializza();
}

// Runs one check and, if it passes, leaves the value in m_cotta. Each check reads the form's
// fields rather than results of earlier checks, so it can run alone when a field is left. Values
// left by those single runs do no harm, since BCONFClick clears m_cotta first.
std::optional<QString> TFPROD_COTTA::errore(Controllo controllo)
{
    switch (controllo) {
    case Controllo::Tipo:
        if (!dati::CERCA_TIPO_BIRRA(RICETT->text()))
            return QStringLiteral("Tipo di birra sconosciuto");
        m_cotta.TIPO_BIRRA.setText(RICETT->text().trimmed());
        return std::nullopt;
    case Controllo::Data: {
        const std::optional<double> data = DATA_PRODUZIONE(*DOUBL1);
        if (!data)
            return QStringLiteral("Data errata");
        SCEGLI_ANNO(*data);
        m_cotta.DATA = *data;
        m_cotta.ANNO = ANNO_DI(*data).toInt();
        return std::nullopt;
    }
    case Controllo::Numero: {
        m_cotta.NUMERO = numeri::TESTO_A_INTERO(INTER1->text());
        if (m_cotta.NUMERO <= 0)
            return QStringLiteral("il numero della cotta deve essere maggiore di zero");
        const std::optional<double> data = DATA_PRODUZIONE(*DOUBL1);
        if (!data)
            return std::nullopt; // the date's own check tells
        // The brew being modified is its own number's holder only in its own year.
        const QString anno = ANNO_DI(*data);
        std::optional<std::int32_t> escluso;
        // If brew 12 of 2024 is moved to 2025, nothing is excluded, and a number 12 already used
        // in 2025 is refused.
        if (m_vecchia && ANNO_DI(m_vecchia->DATA) == anno)
            escluso = m_vecchia->ID;
        if (dati::NUMERO_COTTA_USATO(anno, m_cotta.NUMERO, escluso))
            return QStringLiteral("il numero della cotta è già registrato");
        return std::nullopt;
    }
    case Controllo::Litri:
        m_cotta.QUANTITA = numeri::TESTO_A_REALE(QUANTI->text(), DECIMALI_LITRI);
        if (m_cotta.QUANTITA < MINIMO_LITRI)
            return QStringLiteral("La quantità di litri prodotta deve essere maggiore di zero");
        return std::nullopt;
    case Controllo::Lotto:
        // a lot that begins with a blank is no lot
        if (CAMPO_VUOTO(CLOTTO->text()))
            return QStringLiteral("Lotto obbligatorio");
        m_cotta.LOTTO.setText(CLOTTO->text());
        return std::nullopt;
    case Controllo::Scadenza: {
        const std::optional<double> scadenza = DATSCA->dayCount();
        const std::optional<double> data = DATA_PRODUZIONE(*DOUBL1);
        // The expiry may fall on the brew's own day but not before it. When the brew date is
        // invalid only the expiry itself is judged, as the date has its own check.
        if (!scadenza || (data && *scadenza < *data))
            return QStringLiteral("Data scadenza errata");
        m_cotta.SCADENZA = *scadenza;
        return std::nullopt;
    }
    case Controllo::Plato:
        m_cotta.VALORE1 = numeri::TESTO_A_REALE(DOUBL2->text(), DECIMALI_PLATO);
        if (m_cotta.VALORE1 < MINIMO_PLATO)
            return QStringLiteral("Grado plato obbligatorio");
        return std::nullopt;
    }
    return std::nullopt;
}

QWidget* TFPROD_COTTA::campo(Controllo controllo) const
{
    switch (controllo) {
    case Controllo::Tipo: return RICETT;
    case Controllo::Data: return DOUBL1;
    case Controllo::Numero: return INTER1;
    case Controllo::Litri: return QUANTI;
    case Controllo::Lotto: return CLOTTO;
    case Controllo::Scadenza: return DATSCA;
    case Controllo::Plato: return DOUBL2;
    }
    return RICETT;
}

// Leaving a field checks it while the form is not filling itself; only the
// number says what is wrong there.
void TFPROD_COTTA::controllaUscendo(Controllo controllo)
{
    if (untouched())
        return;
    std::optional<QString> sbagliato;
    // If the check could not be run, or found nothing wrong, the user moves on freely; the
    // confirmation will check again.
    if (!OPERAZIONE_PROTETTA([&] { sbagliato = errore(controllo); }) || !sbagliato)
        return;
    if (controllo == Controllo::Numero)
        ui::information(*sbagliato);
    campo(controllo)->setFocus();
}

void TFPROD_COTTA::BCONFClick()
{
    if (untouched()) {
        RICETT->setFocus();
        return;
    }
    // Clears what exit checks or an earlier attempt left behind. The note and the alcohol degree
    // are filled here because no check covers them.
    dati::AZZERA(m_cotta);
    m_cotta.DESCRIZIONE.setText(DESCOD->text());
    m_cotta.VALORE2 = numeri::TESTO_A_REALE(DOUBL3->text(), DECIMALI_ALCOL);
    bool controllata = false;
    const bool letto = OPERAZIONE_PROTETTA([this, &controllata] {
        // Stops at the first error, so the user sees one message and lands on its field.
        for (Controllo c : {Controllo::Tipo, Controllo::Data, Controllo::Numero, Controllo::Litri, Controllo::Lotto,
                            Controllo::Scadenza, Controllo::Plato}) {
            if (const auto sbagliato = errore(c)) {
                ui::information(*sbagliato);
                campo(c)->setFocus();
                return;
            }
        }
        // Comes after the fields because it needs m_cotta.DATA, which the date check has just
        // filled.
        if (!CONTROLLA_MATERIE_PRIME(fileCandidati(), m_cotta.DATA)) {
            STGRID->setFocus();
            return;
        }
        controllata = true;
    });
    if (!letto || !controllata)
        return;

    // While saving, the flag keeps exit checks and a second confirmation from acting; every path
    // that does not save takes it off again.
    setUntouched(true);
    dati::EsitoCotta esito;
    if (!SALVATAGGIO_PROTETTO([this, &esito] {
            const ui::WaitCursor clessidra;
            // The lots are read again from the file just checked. An empty m_vecchia makes this a
            // new brew; otherwise the old version is replaced.
            esito = dati::SALVA_COTTA(m_cotta, files::readRecords<REC_ARTICOLO>(fileCandidati()), m_vecchia);
        })) {
        // nothing was written: what was typed stays for another try
        setUntouched(false);
        return;
    }
    if (esito.salvata) {
        accept();
        return;
    }
    // Nothing was written: what was typed stays in sight.
    setUntouched(false);
    // This branch reads m_vecchia, so it relies on the outcome being set only when a brew was
    // being modified. The message names it by number and year, such as 12/2024.
    if (esito.vecchiaSparita) {
        // another workstation deleted or modified the brew meanwhile
        ui::information(QStringLiteral("La cotta n. %1/%2 da modificare non è più in archivio: nessun dato è stato "
                                       "registrato")
                            .arg(m_vecchia->NUMERO)
                            .arg(ANNO_DI(m_vecchia->DATA)));
        return;
    }
    // another workstation registered the number meanwhile
    ui::information(QStringLiteral("il numero della cotta è già registrato"));
    INTER1->setFocus();
}

// The caller must set ARTICOLO_IN_MODIFICA beforehand, since FormShow decides from it between a
// new brew and a change.
void MOSTRA_PROD_COTTA()
{
    ui::Form::instance<TFPROD_COTTA>().showModal();
}
