/*
 * Runs the program's modal list picker from the request to the chosen record. SCEGLI_DA_ELENCO
 * stores the path and shows the single kept form; FormShow derives the kind and title from that
 * path, and CARICA_ELENCO fills LISTA with what SCRIVI_ELENCO returns. The answer travels through
 * the global ID_SCELTO, which a load resets to -1 and scegli sets just before accepting. Since the
 * form outlives each use, FormClose clears the filter and raises m_ricarica, so that the next show
 * starts afresh. Print and CSV work from the rows held by LISTA, not from the file.
 */
#include "ULISTVIEW.h"

#include "UCSV.h"
#include "UGLOBALI_FATTURA_PA.h"
#include "UGLOBALI_STATO.h"
#include "UKIT_FORM.h"
#include "ULISTVIEW_STAMPA.h"

#include "platform/files/FileError.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int LARGHEZZA_MINIMA = 473;
constexpr int ALTEZZA_MINIMA = 300;
constexpr int MARGINE_LARGHEZZA = 50; // pixels beside the columns
constexpr double OPACITA = 0.94;

const QString NOME_CSV = QStringLiteral("TABELLA.CSV");
const QString FINE_INTESTAZIONE_CSV = QStringLiteral(";;;;;;;;;;;;;;;");
const QString FINE_RIGA_CSV = QStringLiteral(";;;;;;;;;;;");

} // namespace

TFLISTVIEW::TFLISTVIEW()
    : Form(QStringLiteral("FLISTVIEW"))
{
    setFont(report::ReportFont{QStringLiteral("Courier New"), 9}.toQFont());
    setWindowOpacity(OPACITA);

    LISTA = ui::named(new ui::ListView(this), "LISTA");
    BSTAMPA = ui::makeButton(this, "BSTAMPA", QStringLiteral("&Stampa"));
    BCSV = ui::makeButton(this, "BCSV", QStringLiteral(".CSV"));
    BOK = ui::makeButton(this, "BOK", QStringLiteral("&OK"));
    BRICERCA = ui::makeButton(this, "BRICERCA", QString(), ui::Focus::None);
    BRICERCA->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BRICERCA->setToolTip(QStringLiteral("filtra l'elenco"));
    BRICERCA->setAccessibleName(BRICERCA->toolTip());
    BABBANDONA = ui::makeButton(this, "BABBANDONA", QString(), ui::Focus::None);
    BABBANDONA->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BABBANDONA->setToolTip(QStringLiteral("Abbandona"));
    BABBANDONA->setAccessibleName(BABBANDONA->toolTip());

    // The filter over the list, the buttons under it: both rows fit the narrowest form.
    auto* filtro = new QFormLayout;
    ERICERCA = ui::FieldColumn(filtro).text("ERICERCA", QStringLiteral("filtra:"), 160, 0, ui::TextCase::Upper);
    auto* rigaFiltro = new QHBoxLayout;
    rigaFiltro->addLayout(filtro);
    rigaFiltro->addWidget(BRICERCA);
    rigaFiltro->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(BSTAMPA);
    pulsanti->addWidget(BCSV);
    pulsanti->addStretch();
    pulsanti->addWidget(BOK);
    pulsanti->addWidget(BABBANDONA);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rigaFiltro);
    layout->addWidget(LISTA);
    layout->addLayout(pulsanti);

    // FormCreate: the size limits, an empty filter, a list to load at the first show.
    setMinimumSize(LARGHEZZA_MINIMA, ALTEZZA_MINIMA);
    // The maximum is applied only when both limits are positive, and never below the minimum: a
    // limit of 400 becomes 473 in width. adattaDimensioni needs this, because std::clamp requires
    // its lower bound not to exceed the upper one.
    if (LARGHEZZA_MASSIMA_FORM > 0 && ALTEZZA_MASSIMA_FORM > 0)
        setMaximumSize(std::max(LARGHEZZA_MASSIMA_FORM, LARGHEZZA_MINIMA), std::max(ALTEZZA_MASSIMA_FORM, ALTEZZA_MINIMA));
    ERICERCA->clear();
    m_ricarica = true;

    // These two filters bring the key presses of the list and of the filter field to eventFilter.
    LISTA->installEventFilter(this);
    ERICERCA->installEventFilter(this);
    connect(LISTA, &ui::ListView::itemChosen, this, [this](int riga) { scegli(riga); });
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BABBANDONA, &QPushButton::clicked, this, [this] { BABBANDONAClick(); });
    connect(BRICERCA, &QPushButton::clicked, this, [this] { BRICERCAClick(); });
    connect(BCSV, &QPushButton::clicked, this, [this] { BCSVClick(); });
    connect(BSTAMPA, &QPushButton::clicked, this, [this] { BSTAMPAClick(); });
}

void TFLISTVIEW::FormShow()
{
    // A name of no list kind lists nothing: reading its file as some other kind
    // would show its bytes as records of the wrong size.
    const std::optional<TipoElenco> tipo = RICONOSCI_ELENCO(PERCORSO_ELENCO);
    // Kind 0 matches no definition, so SCRIVI_ELENCO returns an empty list for it.
    TIPO_ELENCO = tipo ? tipo->tipo : 0;
    TITOLO_ELENCO = tipo ? tipo->titolo : QString();
    if (m_ricarica)
        CARICA_ELENCO();
}

void TFLISTVIEW::FormActivate()
{
    m_ricarica = false;
}

void TFLISTVIEW::FormClose()
{
    // The same form serves the next caller, perhaps on another file, so no filter may survive the
    // closing.
    TESTO_FILTRO.clear();
    ERICERCA->clear();
    m_ricarica = true;
}

void TFLISTVIEW::CARICA_ELENCO()
{
    m_ricarica = false;
    setWindowTitle(TITOLO_ELENCO);
    // Resetting here means that closing the form by any way other than choosing a row leaves
    // "nothing chosen" for the caller. A reload by filter also drops the earlier choice.
    ID_SCELTO = -1;
    // Remembered so that BRICERCAClick can skip the reading when the filter has not changed.
    ULTIMO_FILTRO = TESTO_FILTRO;
    LISTA->clearAll();

    Elenco elenco;
    try {
        // The object lives inside the try block only, so it is destroyed before the handler shows
        // its message.
        ui::WaitCursor attesa;
        elenco = SCRIVI_ELENCO(TIPO_ELENCO, PERCORSO_ELENCO, TESTO_FILTRO);
    } catch (const files::FileError& errore) {
        // A damaged file: the user is told which, and the list stays empty.
        ui::runtimeError(errore.message());
    }
    COLONNE_ELENCO = elenco.COLONNE_ELENCO;
    LARGHEZZE_COLONNE = elenco.LARGHEZZE_COLONNE;

    // Widths come in characters and are turned into pixels by the letter W, with two characters to
    // spare: 28 characters at 7 pixels make (28 + 2) * 7 = 210.
    const int lettera = LISTA->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    for (int k = 0; k < NUMERO_COLONNE_ELENCO; ++k) {
        if (LARGHEZZE_COLONNE[k] <= 0)
            continue;
        LISTA->addColumn(COLONNE_ELENCO[k], (LARGHEZZE_COLONNE[k] + 2) * lettera);
    }
    if (LISTA->columnCount() > 0) {
        std::vector<QStringList> righe;
        std::vector<qint64> id;
        righe.reserve(elenco.righe.size());
        id.reserve(elenco.righe.size());
        for (RigaElenco& riga : elenco.righe) {
            // The texts are moved out, so elenco.righe must not be read for them after this loop.
            righe.push_back(std::move(riga.testi));
            id.push_back(riga.id);
        }
        LISTA->addItems(righe, id);
    }
    adattaDimensioni();
    // The first row is selected at once, so OK works without a click; -1 stands for no selection
    // in an empty list.
    LISTA->setSelectedRow(LISTA->itemCount() > 0 ? 0 : -1);
    LISTA->setFocus();
}

void TFLISTVIEW::adattaDimensioni()
{
    int larghezza = MARGINE_LARGHEZZA;
    for (int k = 0; k < LISTA->columnCount(); ++k)
        larghezza += LISTA->columnWidth(k);
    // Two text heights are reckoned for each row. An empty list gives 0, which the clamp below
    // raises to the minimum height.
    const int altezza = LISTA->fontMetrics().height() * 2 * LISTA->itemCount();
    resize(std::clamp(larghezza, minimumWidth(), maximumWidth()), std::clamp(altezza, minimumHeight(), maximumHeight()));
    // Moves the form's centre onto the centre of the usable screen area: with that centre at (960,
    // 540), a 600 by 400 form goes to (661, 341). Without a screen the form stays where it is.
    if (const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
}

void TFLISTVIEW::scegli(int riga)
{
    // No selected row arrives here as a negative index; the form then stays open.
    if (riga < 0)
        return;
    // Set before accept, because the caller reads it as soon as showModal returns.
    ID_SCELTO = std::int32_t(LISTA->itemId(riga));
    accept();
}

void TFLISTVIEW::BOKClick()
{
    scegli(LISTA->selectedRow());
}

void TFLISTVIEW::BABBANDONAClick()
{
    ID_SCELTO = -1;
    reject();
}

void TFLISTVIEW::BRICERCAClick()
{
    // Blanks around the filter do not count: " ABC " after "ABC" is the same filter and causes no
    // new reading.
    TESTO_FILTRO = TOGLI_SPAZI_TESTO(ERICERCA->text());
    if (TESTO_FILTRO != ULTIMO_FILTRO)
        CARICA_ELENCO();
    LISTA->setFocus();
}

void TFLISTVIEW::BCSVClick()
{
    const int colonne = LISTA->columnCount();
    FileCsv csv;
    for (int k = 0; k < colonne; ++k)
        csv.testo(TOGLI_SPAZI_TESTO(LISTA->columnTitle(k)));
    csv.aggiungi(FINE_INTESTAZIONE_CSV).fineRiga();
    for (int riga = 0; riga < LISTA->itemCount(); ++riga) {
        // The blank follows the trimming, so an empty cell is passed on as a single blank.
        for (int k = 0; k < colonne; ++k)
            csv.testo(TOGLI_SPAZI_TESTO(LISTA->itemText(riga, k)) + QLatin1Char(' '));
        csv.aggiungi(FINE_RIGA_CSV).fineRiga();
    }
    APRI_CSV(csv.salva(NOME_CSV));
}

void TFLISTVIEW::BSTAMPAClick()
{
    StampaElenco stampa = elencoStampato();
    report::print(stampa);
}

StampaElenco TFLISTVIEW::elencoStampato() const
{
    // Columns are chosen by the same width test as in CARICA_ELENCO, so their order agrees with
    // the cells read from LISTA below.
    std::vector<ColonnaStampata> colonne;
    for (int k = 0; k < NUMERO_COLONNE_ELENCO; ++k) {
        if (LARGHEZZE_COLONNE[k] > 0)
            colonne.push_back({COLONNE_ELENCO[k], LARGHEZZE_COLONNE[k]});
    }
    std::vector<QStringList> righe;
    for (int riga = 0; riga < LISTA->itemCount(); ++riga) {
        QStringList testi;
        for (int k = 0; k < LISTA->columnCount(); ++k)
            testi << LISTA->itemText(riga, k);
        righe.push_back(testi);
    }
    return StampaElenco(TITOLO_ELENCO, std::move(colonne), std::move(righe));
}

bool TFLISTVIEW::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(event)->key();
        const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
        // Returning true ends the handling of the key here. Escape is taken over only in the list
        // and Enter only in the filter field, where it searches; other keys go on to the base
        // form.
        if (watched == LISTA && tasto == Qt::Key_Escape) {
            BABBANDONAClick();
            return true;
        }
        if (watched == ERICERCA && invio) {
            BRICERCAClick();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

TFLISTVIEW& FLISTVIEW()
{
    return ui::Form::instance<TFLISTVIEW>();
}

bool SCEGLI_DA_ELENCO(const QString& percorso)
{
    // The path must be in place before the show, since FormShow reads it to recognise the kind.
    PERCORSO_ELENCO = percorso;
    FLISTVIEW().showModal();
    return ID_SCELTO != -1;
}

std::optional<REC_DITTA> SCEGLI_DITTA()
{
    // SCEGLI_DA_ELENCO excludes only -1; the second test turns away every other negative id too.
    if (!SCEGLI_DA_ELENCO(PERCORSO_DITTE()) || ID_SCELTO < 0)
        return std::nullopt;
    std::int32_t posizione = 0;
    if (!CERCA_DITTA_PER_ID(ID_SCELTO, PERCORSO_DITTE(), posizione))
        return std::nullopt;
    // DITTA is the shared record, read only once the search by id has succeeded; the caller gets a
    // copy.
    return DITTA;
}

QStringList RIGHE_DITTA(const REC_DITTA& ditta)
{
    return {UNISCI_TESTI({ditta.RAGSOC.text(), ditta.DENOM2.text()}),
            UNISCI_TESTI({ditta.LOCALI.text(), ditta.PROVIN.text()}),
            UNISCI_TESTI({ditta.PARIVA.text(), ditta.CODFIS.text()})};
}

std::optional<REC_ARTICOLO> SCEGLI_ARTICOLO()
{
    if (!SCEGLI_DA_ELENCO(FILE_CODIFICHE()) || ID_SCELTO < 0)
        return std::nullopt;
    auto scelto = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, FILE_CODIFICHE());
    if (!scelto)
        return std::nullopt;
    return scelto->record;
}

void SCEGLI_CODICE_ARTICOLO(ui::TextEdit* codice, QPlainTextEdit* descrizione)
{
    OPERAZIONE_PROTETTA([&] {
        const auto scelto = SCEGLI_ARTICOLO();
        // This return leaves only the lambda, so the focus still goes back to the code field
        // below.
        if (!scelto)
            return;
        codice->setText(scelto->CODICE.text().trimmed());
        descrizione->setPlainText(scelto->DESCRIZIONE.text().trimmed());
    });
    codice->setFocus();
}
