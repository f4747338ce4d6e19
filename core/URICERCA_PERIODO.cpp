/*
 * Runs a search over a range of dates, saves its rows to a CSV file and previews the report when
 * the search builds one. The form takes its texts, names and options from an Impostazioni.
 * BCONFEnter checks the dates and stores them in m_periodo, and BCONFClick then searches with that
 * stored period without reading the dates again, so the check has to come first. A successful
 * search shows BAPRI, which opens the saved file.
 */
#include "core/URICERCA_PERIODO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/WaitCursor.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <vector>

// Gives nothing when either date is missing or the end precedes the start; equal dates make a
// valid one-day period. From 1 December 2023 to 31 January 2024, annoDal is 2023 and annoAl 2024.
std::optional<Periodo> LEGGI_PERIODO(const ui::DateEdit& dal, const ui::DateEdit& al)
{
    const std::optional<double> inizio = dal.dayCount();
    const std::optional<double> fine = al.dayCount();
    if (!inizio || !fine || *fine < *inizio)
        return std::nullopt;
    return Periodo{*inizio, *fine, files::dateFromDayCount(*inizio).year(), files::dateFromDayCount(*fine).year()};
}

// Returns true even when the search yields no report. The report goes out through `stampa`, so the
// caller owns it and it outlives the preview.
bool ESEGUI_RICERCA(const QString& nomeCsv,
                    const std::function<std::unique_ptr<report::ReportJob>(FileCsv& csv)>& cerca,
                    std::unique_ptr<report::ReportJob>& stampa)
{
    try {
        {
            // The inner block ends the wait cursor before the preview opens.
            const ui::WaitCursor attesa;
            FileCsv csv;
            stampa = cerca(csv);
            // Saving comes before the preview: if it throws, no preview appears and the result is
            // false, although `stampa` may already be set.
            csv.salva(nomeCsv);
        }
        if (stampa)
            report::preview(*stampa);
    } catch (const files::FileError& e) {
        ui::runtimeError(e.message());
        return false;
    } catch (const TotaliRifiutati& e) {
        ui::information(e.messaggio());
        return false;
    }
    return true;
}

// Visits the years in ascending order, both ends included, and skips a year whose 1 January
// SCEGLI_ANNO refuses.
void PER_OGNI_ANNO(const Periodo& periodo, const std::function<void(int anno)>& anno)
{
    for (int a = periodo.annoDal; a <= periodo.annoAl; ++a) {
        if (SCEGLI_ANNO(files::dayCountFromDate(QDate(a, 1, 1))))
            anno(a);
    }
}

// The base takes nomeForm before the settings are moved; from then on only m_impostazioni may be
// read.
TFRICERCA_PERIODO::TFRICERCA_PERIODO(Impostazioni impostazioni)
    : Form(impostazioni.nomeForm)
    , m_impostazioni(std::move(impostazioni))
    , m_filtri(new QFormLayout)
{
    setWindowTitle(m_impostazioni.titolo);

    auto* date = new QHBoxLayout;
    DALLADATA = ui::named(new ui::DateEdit(this), m_impostazioni.nomeDal);
    ALLADATA = ui::named(new ui::DateEdit(this), m_impostazioni.nomeAl);
    for (const auto& [campo, etichetta] : {std::pair{DALLADATA, m_impostazioni.etichettaDal},
                                           std::pair{ALLADATA, m_impostazioni.etichettaAl}}) {
        auto* testo = new QLabel(etichetta, this);
        testo->setBuddy(campo);
        if (campo == DALLADATA)
            m_etichettaDal = testo;
        date->addWidget(testo);
        date->addWidget(campo);
    }
    date->addStretch();
    if (m_impostazioni.apriNascostoSulleDate) {
        for (ui::DateEdit* data : {DALLADATA, ALLADATA}) {
            // BAPRI is looked up when the focus moves, not here, as the button is created further
            // down.
            ui::onEnter(data, [this] { BAPRI->hide(); });
            ui::onExit(data, [this] { BAPRI->hide(); });
        }
    }
    lfile = ui::named(new QLabel(this), "lfile");

    std::vector<ui::ButtonSpec> pulsanti = {
        {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
         [this] { return BCONFEnter(); }},
        {&BAPRI, "BAPRI", QStringLiteral("apri il file"), [this] { BAPRIClick(); }},
        ui::stretch(),
    };
    // The first case that holds wins: paginaSecondoModo, then paginaManuale, then a button that
    // does nothing.
    if (m_impostazioni.paginaSecondoModo)
        pulsanti.push_back(BOTTONE_INFO(&BINFO, m_impostazioni.paginaSecondoModo));
    else if (!m_impostazioni.paginaManuale.isEmpty())
        pulsanti.push_back(BOTTONE_INFO(&BINFO, m_impostazioni.paginaManuale));
    else if (m_impostazioni.infoSenzaPagina)
        pulsanti.push_back({&BINFO, "BINFO", QStringLiteral("Info"), [] {}, ui::Focus::None});
    pulsanti.push_back({&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                        ui::Focus::ByTab});
    QHBoxLayout* riga = ui::buttonRow(this, pulsanti);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_filtri.layout());
    layout->addLayout(date);
    layout->addWidget(lfile);
    layout->addLayout(riga);
}

QString TFRICERCA_PERIODO::percorsoCsv() const
{
    return files::joinPath(CARTELLA_TEMP, m_impostazioni.nomeCsv);
}

void TFRICERCA_PERIODO::ordineFuoco(std::initializer_list<QWidget*> ordine)
{
    // An order declared here keeps FormShow from building its own.
    ui::setFocusOrder(ordine);
    m_ordineDichiarato = true;
}

void TFRICERCA_PERIODO::FormShow()
{
    if (!m_ordineDichiarato && !m_ordinato) {
        // The search's fields were created after the period and the buttons.
        std::vector<QWidget*> ordine;
        // Rows without a field widget, or whose widget Tab cannot reach, are left out.
        for (int r = 0; r < m_filtri.layout()->rowCount(); ++r) {
            QLayoutItem* voce = m_filtri.layout()->itemAt(r, QFormLayout::FieldRole);
            if (voce && voce->widget() && (voce->widget()->focusPolicy() & Qt::TabFocus))
                ordine.push_back(voce->widget());
        }
        ordine.insert(ordine.end(), {DALLADATA, ALLADATA, BCONF, BAPRI, BABBANDONA});
        ui::setFocusOrder(ordine);
        m_ordinato = true;
    }
    m_occupato = false;
    lfile->setText(m_impostazioni.testoFile + percorsoCsv());
    // Read once so both dates agree: shown on 15 May 2024, the form proposes 1 January to 15 May
    // 2024.
    const QDate oggi = QDate::currentDate();
    ALLADATA->setDayCount(files::dayCountFromDate(oggi));
    DALLADATA->setDayCount(files::dayCountFromDate(QDate(oggi.year(), 1, 1)));
    BAPRI->hide();
    azzera();
    primoCampo()->setFocus();
}

bool TFRICERCA_PERIODO::BCONFEnter()
{
    BAPRI->hide();
    const std::optional<Periodo> letto = LEGGI_PERIODO(*DALLADATA, *ALLADATA);
    if (!letto) {
        DALLADATA->setFocus();
        return false;
    }
    // Stored before the criteria are read, so it is replaced even if leggiCriteri refuses.
    m_periodo = *letto;
    return leggiCriteri();
}

void TFRICERCA_PERIODO::BCONFClick()
{
    // A click arriving while a search or its preview is still under way is ignored.
    if (m_occupato || !daCercare())
        return;
    const QScopedValueRollback<bool> occupato(m_occupato, true);
    std::unique_ptr<report::ReportJob> stampa;
    if (!ESEGUI_RICERCA(m_impostazioni.nomeCsv, [this](FileCsv& csv) { return cerca(m_periodo, csv); }, stampa))
        return;
    // Reached only once the file has been saved.
    BAPRI->show();
    dopoRicerca();
}

void TFRICERCA_PERIODO::BAPRIClick()
{
    APRI_CSV(percorsoCsv());
    BAPRI->hide();
    azzera();
    primoCampo()->setFocus();
}
