/*
 * Imports the orders of a date range from a CSV file and lists the outcome. The exit handlers
 * check each field as it is left, and CONTROLLA checks them together for the confirm button.
 * BCONFClick then copies the file and passes its text to an ImportazioneOrdini object, whose
 * results fill the list. During an import m_occupato silences the exit handlers; afterwards the
 * fields return to their proposed values while the results stay in view.
 */
#include "transport/UPROD_IMPORTA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "transport/UKIT_IMPORTA_ORDINI.h"

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

namespace prod_importa {

constexpr int GIORNI_PROPOSTI = 30;
constexpr int LARGHEZZA_FILE = 520;
constexpr int LARGHEZZA_RISULTATO = 760;
constexpr int ALTEZZA_RISULTATO = 360;

const QString FILE_NON_TROVATO = QStringLiteral("File ORDINI non trovato");
const QString FILE_APERTO = QStringLiteral("Verifica che il file non sia aperto");
const QString NESSUN_LISTINO = QStringLiteral("Nessun listino in memoria");

} // namespace prod_importa

TFPROD_IMPORTA::TFPROD_IMPORTA()
    : Form(QStringLiteral("FPROD_IMPORTA"))
{
    using namespace prod_importa;
    setWindowTitle(QStringLiteral("Importa gli ordini da file CSV"));

    auto* campi = new QFormLayout;
    ui::FieldColumn colonna(campi);
    EFILEORDINI = colonna.text("EFILEORDINI", QStringLiteral("Importa gli ordini dal file: "), LARGHEZZA_FILE, 0);
    // The button takes no focus, so clicking it does not count as leaving the file field, whose
    // exit handler would open the file dialog by itself.
    BFATTURE = ui::makeButton(this, "BFATTURE", QStringLiteral("&Sfoglia"), ui::Focus::None);
    colonna.beside({BFATTURE});
    DALLADATA = colonna.date("DALLADATA", QStringLiteral("Ordini dalla data"));
    ALLADATA = colonna.date("ALLADATA", QStringLiteral("alla data"));
    connect(BFATTURE, &QPushButton::clicked, this, [this] { BFATTUREClick(); });

    OpenD = ui::named(new QFileDialog(this), "OpenD");
    OpenD->setFileMode(QFileDialog::ExistingFile);
    OpenD->setNameFilter(QStringLiteral("*.CSV"));
    OpenD->setDefaultSuffix(QStringLiteral("CSV"));

    RISULTATO = ui::named(new QListWidget(this), "RISULTATO");
    RISULTATO->setMinimumSize(LARGHEZZA_RISULTATO, ALTEZZA_RISULTATO);

    // Besides its click action BCONF carries a condition, that CONTROLLA answers VALIDO.
    // BCONFClick counts on it, because it reads both dates without testing them.
    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return CONTROLLA() == VALIDO; }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANDONAClick(); },
                ui::Focus::ByTab},
               ui::stretch()});

    ui::onExit(EFILEORDINI, [this] { EFILEORDINIExit(); });
    ui::onExit(DALLADATA, [this] { DALLADATAExit(); });
    ui::onExit(ALLADATA, [this] { ALLADATAExit(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addWidget(RISULTATO, 1);
    layout->addLayout(pulsanti);

    ui::setFocusOrder({EFILEORDINI, DALLADATA, ALLADATA, BCONF, BABBANDONA});
}

void TFPROD_IMPORTA::FormShow()
{
    // The list is emptied here and not in AZZERA, which also runs after an import and must leave
    // its results visible.
    RISULTATO->clear();
    m_occupato = false;
    AZZERA();
}

void TFPROD_IMPORTA::AZZERA()
{
    const QDate oggi = QDate::currentDate();
    EFILEORDINI->clear();
    // On 31 March the proposed range runs from 1 March to 31 March.
    DALLADATA->setDayCount(files::dayCountFromDate(oggi.addDays(-prod_importa::GIORNI_PROPOSTI)));
    ALLADATA->setDayCount(files::dayCountFromDate(oggi));
    EFILEORDINI->setFocus();
}

void TFPROD_IMPORTA::SCEGLI_FILE()
{
    const QFileInfo scritto(EFILEORDINI->text().trimmed());
    OpenD->setDirectory(scritto.absolutePath());
    // Cancelling the dialog leaves the typed path as it was.
    if (ui::execModal(*OpenD) == QDialog::Accepted && !OpenD->selectedFiles().isEmpty())
        EFILEORDINI->setText(OpenD->selectedFiles().first());
}

void TFPROD_IMPORTA::EFILEORDINIExit()
{
    // A path that does not exist opens the file dialog at once, and the message follows only if
    // there is still no file. The focus goes back to the field even after a good choice.
    if (m_occupato || files::fileExists(EFILEORDINI->text().trimmed()))
        return;
    SCEGLI_FILE();
    EFILEORDINI->setFocus();
    if (!files::fileExists(EFILEORDINI->text().trimmed()))
        ui::information(prod_importa::FILE_NON_TROVATO);
}

void TFPROD_IMPORTA::DALLADATAExit()
{
    if (!m_occupato && !DATA_OPERAZIONE(*DALLADATA))
        DALLADATA->setFocus();
}

void TFPROD_IMPORTA::ALLADATAExit()
{
    if (m_occupato)
        return;
    const std::optional<double> dal = DATA_OPERAZIONE(*DALLADATA);
    const std::optional<double> al = DATA_OPERAZIONE(*ALLADATA);
    // The same day at both ends is accepted. The order of the dates is compared just when the
    // first one is valid, as that one has its own exit check.
    if (!al || (dal && *al < *dal))
        ALLADATA->setFocus();
}

void TFPROD_IMPORTA::BFATTUREClick()
{
    m_occupato = false;
    SCEGLI_FILE();
    EFILEORDINI->setFocus();
}

TFPROD_IMPORTA::Controllo TFPROD_IMPORTA::CONTROLLA()
{
    // During an import the last answer is repeated without new checks, so no dialog opens in the
    // middle of it.
    if (m_occupato) {
        EFILEORDINI->setFocus();
        return m_controllo;
    }
    const std::optional<double> dal = DATA_OPERAZIONE(*DALLADATA);
    const std::optional<double> al = DATA_OPERAZIONE(*ALLADATA);
    if (!files::fileExists(EFILEORDINI->text().trimmed())) {
        // The answer remains FILE_MANCANTE even if the user now picks a file, so the import has to
        // be confirmed again with the chosen path in view.
        m_controllo = FILE_MANCANTE;
        SCEGLI_FILE();
        EFILEORDINI->setFocus();
        if (!files::fileExists(EFILEORDINI->text().trimmed()))
            ui::information(prod_importa::FILE_NON_TROVATO);
    } else if (!dal) {
        m_controllo = DATA_INIZIALE_ERRATA;
        DALLADATA->setFocus();
    } else if (!al || *al < *dal) {
        m_controllo = DATA_FINALE_ERRATA;
        ALLADATA->setFocus();
    } else {
        m_controllo = VALIDO;
    }
    return m_controllo;
}

void TFPROD_IMPORTA::BCONFClick()
{
    using namespace prod_importa;
    RISULTATO->clear();
    const QString percorso = EFILEORDINI->text().trimmed();
    const double dal = *DATA_OPERAZIONE(*DALLADATA);
    const double al = *DATA_OPERAZIONE(*ALLADATA);
    // Set before any message can take the focus from a field, so that the exit handlers do nothing
    // until the import is over.
    m_occupato = true;
    std::optional<dati::ImportazioneOrdini> importazione;
    {
        const ui::WaitCursor attesa;
        OPERAZIONE_PROTETTA([&] {
            const std::optional<std::string> testo = dati::COPIA_FILE_ORDINI(percorso);
            // A failed copy ends the protected step with no import object, so the list stays empty
            // and the fields are reset below.
            if (!testo) {
                ui::information(FILE_APERTO);
                return;
            }
            // The object lives outside the protected step and is created before the work starts,
            // so its results up to a failure can still be read.
            importazione.emplace(dal, al);
            // A missing price list is reported but does not stop the import.
            if (!importazione->listinoTrovato())
                ui::information(NESSUN_LISTINO);
            importazione->importa(*testo);
        });
    }
    // What was done until a failure stays in the list.
    if (importazione)
        RISULTATO->addItems(importazione->risultato());
    m_occupato = false;
    AZZERA();
}

void TFPROD_IMPORTA::BABBANDONAClick()
{
    reject();
}

void MOSTRA_PROD_IMPORTA()
{
    ui::Form::instance<TFPROD_IMPORTA>().showModal();
}
