#include "core/UPRINCIPALE.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/FileError.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/ProcessLock.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/JpegImage.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cerrno>

using files::joinPath;

namespace {

// Tab sheet n and menu bar n are TabSheet<n> and ActionMainMenuBar<n>.
QWidget* TFPRINCIPALE::* const FOGLI[] = {
    &TFPRINCIPALE::TabSheet1, &TFPRINCIPALE::TabSheet2, &TFPRINCIPALE::TabSheet3, &TFPRINCIPALE::TabSheet4,
    &TFPRINCIPALE::TabSheet5, &TFPRINCIPALE::TabSheet6, &TFPRINCIPALE::TabSheet7, &TFPRINCIPALE::TabSheet8,
};
QMenuBar* TFPRINCIPALE::* const MENU[] = {
    &TFPRINCIPALE::ActionMainMenuBar1, &TFPRINCIPALE::ActionMainMenuBar2, &TFPRINCIPALE::ActionMainMenuBar3,
    &TFPRINCIPALE::ActionMainMenuBar4, &TFPRINCIPALE::ActionMainMenuBar5, &TFPRINCIPALE::ActionMainMenuBar6,
    &TFPRINCIPALE::ActionMainMenuBar7, &TFPRINCIPALE::ActionMainMenuBar8,
};

// The background picture of each tab sheet.
struct Pagina {
    int foglio;
    QLabel* TFPRINCIPALE::*immagine;
    const char* nomeImmagine;
    const char* fileImmagine; // in the folder "IMMAGINI"
};

// Sheet n's picture is IMMAGINI[n - 1].
const Pagina IMMAGINI[] = {
    {1, &TFPRINCIPALE::IMCOSTI, "IMCOSTI", "IMCOSTI.jpg"},
    {2, &TFPRINCIPALE::IMPRODUZIONI, "IMPRODUZIONI", "IMPRODUZIONI.jpg"},
    {3, &TFPRINCIPALE::IMTRASPORTO, "IMTRASPORTO", "IMTRASPORTO.jpg"},
    {4, &TFPRINCIPALE::IMDATIGEN, "IMDATIGEN", "DATIGENERALI.jpg"},
    {5, &TFPRINCIPALE::IMREGISTRI, "IMREGISTRI", "IMREGISTRI.jpg"},
    {6, &TFPRINCIPALE::IMVENDITE, "IMVENDITE", "IMRICAVI.jpg"},
    {7, &TFPRINCIPALE::IMMAGAZZINI, "IMMAGAZZINI", "IMMAGAZZINI.jpg"},
    {8, &TFPRINCIPALE::IMSDI, "IMSDI", "IMSDI.jpg"},
};

// The folders under CARTELLA_BASE, in their order of creation.
const char* const CARTELLE_BASE[] = {
    "SPEDIZIONI", "IMMAGINI", "_ELETTRONICHE", "_RIFIUTATE",
    "SDI_DOWNLOAD", "SDI_DA_REGISTRARE", "SDI_REGISTRATE", "SDI_STORICO",
};

QFont carattere(const char* famiglia, bool grassetto, bool corsivo = false)
{
    QFont font{QString::fromLatin1(famiglia)};
    font.setBold(grassetto);
    font.setItalic(corsivo);
    return font;
}

// One step of the activation: a file that fails it ends that step with the error
// box, and the sequence goes on. The box closing starts no new activation: this
// one is still running.
void esegui(const std::function<void()>& passo)
{
    if (!passo)
        return;
    try {
        passo();
    } catch (const files::FileError& e) {
        ui::runtimeError(e.message());
    }
}

} // namespace

TFPRINCIPALE::TFPRINCIPALE(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FPRINCIPALE"));
    setWindowTitle(QStringLiteral("Torvenal"));
    setFont(carattere("Tahoma", false));
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, Qt::yellow);
    setPalette(sfondo);
    setAutoFillBackground(true);
    setWindowOpacity(250.0 / 255.0);

    creaPagine();
    creaAzioni();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(24);
    StatusBar1->setFont(carattere("Times New Roman", true));
    QPalette testo = StatusBar1->palette();
    testo.setColor(QPalette::WindowText, QColor(0, 0, 128));
    StatusBar1->setPalette(testo);
    StatusBar1->showMessage(QStringLiteral("Accedi alla cartella di lavoro"));
    setStatusBar(StatusBar1);

    resize(884, 561);
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), schermo->availableGeometry()));

    // Only a window on screen is activated: a box shown while it is being created is not.
    ui::setAfterModalHook([this] {
        if (isVisible())
            FormActivate();
    });
}

TFPRINCIPALE::~TFPRINCIPALE()
{
    ui::setAfterModalHook({});
    if (FPRINCIPALE == this)
        FPRINCIPALE = nullptr;
}

void TFPRINCIPALE::creaPagine()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->tabBar()->setFont(carattere("Comic Sans MS", true, true));
    // tabs drawn as raised buttons, the current one pressed
    PageControl1->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: palette(button); border: 2px outset palette(mid);"
        " padding: 3px 10px; margin: 2px 1px; }"
        "QTabBar::tab:selected { border-style: inset; }"));
    setCentralWidget(PageControl1);

    for (const PAGINA_MENU& tab : PAGINE_MENU()) {
        const Pagina& pagina = IMMAGINI[tab.barra - 1];
        const QString numero = QString::number(pagina.foglio);
        auto* foglio = new QWidget;
        foglio->setObjectName(QStringLiteral("TabSheet") + numero);

        auto* menu = new QMenuBar(foglio);
        menu->setObjectName(QStringLiteral("ActionMainMenuBar") + numero);
        menu->setNativeMenuBar(false);
        menu->setFixedHeight(30);
        menu->setFont(carattere("Arial", true));

        auto* immagine = new QLabel(foglio);
        immagine->setObjectName(QString::fromLatin1(pagina.nomeImmagine));
        immagine->setScaledContents(true); // the picture is stretched to the sheet
        immagine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

        auto* colonna = new QVBoxLayout(foglio);
        colonna->setContentsMargins(0, 0, 0, 0);
        colonna->setSpacing(0);
        colonna->addWidget(menu);
        colonna->addWidget(immagine, 1);

        PageControl1->addTab(foglio, QString::fromUtf8(tab.titolo));
        this->*FOGLI[pagina.foglio - 1] = foglio;
        this->*MENU[pagina.foglio - 1] = menu;
        this->*pagina.immagine = immagine;
    }
}

void TFPRINCIPALE::creaAzioni()
{
    ActionManager1 = new QActionGroup(this);
    ActionManager1->setObjectName(QStringLiteral("ActionManager1"));
    ActionManager1->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    CREA_AZIONI(ActionManager1, {ActionMainMenuBar1, ActionMainMenuBar2, ActionMainMenuBar3, ActionMainMenuBar4,
                                 ActionMainMenuBar5, ActionMainMenuBar6, ActionMainMenuBar7, ActionMainMenuBar8});
    connect(ActionManager1, &QActionGroup::triggered, this, &TFPRINCIPALE::A_MENUMANAGER);
}

void TFPRINCIPALE::A_MENUMANAGER(QAction* azione)
{
    // The date and time formats are fixed in this program (files/DayCount), so
    // nothing here can have changed them: the own handler follows at once.
    const AZIONE* definizione = CERCA_AZIONE(azione->data().toInt());
    if (!definizione)
        return;
    try {
        ESEGUI_GESTORE(*definizione);
    } catch (const files::FileError& e) {
        ui::runtimeError(e.message());
    }
}

bool TFPRINCIPALE::FormCreate()
{
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        LARGHEZZA_MASSIMA_FORM = schermo->size().width() - 50;
        ALTEZZA_MASSIMA_FORM = schermo->size().height() - 100;
    }
    try {
        if (!creaCartelle()) {
            ui::information(QStringLiteral("IL PROGRAMMA È GIÀ APERTO SU QUESTA POSTAZIONE (CARTELLA DI LAVORO %1): "
                                           "USARE QUELLO GIÀ APERTO, OPPURE CHIUDERLO PRIMA DI AVVIARNE UN ALTRO")
                                .arg(CARTELLA_TEMP));
            TERMINA_PROGRAMMA();
            return false;
        }
    } catch (const files::FileError& e) {
        ui::runtimeError(e.message());
        return true;
    }
    if (SERVIZIO_CONSEGNE_INTERROTTE.installato())
        SERVIZIO_CONSEGNE_INTERROTTE();
    caricaImmagini();
    ACCESSO_OK = false;
    PageControl1->setCurrentWidget(TabSheet3);
    return true;
}

bool TFPRINCIPALE::creaCartelle()
{
    CARTELLA_BASE = QDir::currentPath();
    const QString temp = qEnvironmentVariable("TORVENAL_TEMP");
    CARTELLA_TEMP = temp.isEmpty() ? joinPath(QDir::homePath(), QStringLiteral("TEMP_TORVENAL")) : QDir::cleanPath(temp);
    // Every data path is right from here on, even should one of the folders below be
    // missing: a write then fails there instead of landing in the start folder.
    IMPOSTA_CARTELLE_DATI();

    files::ensureFolder(CARTELLA_TEMP);
    // Two programs on one workstation would share the work files of the temporary
    // folder and spoil each other's documents: the first one holds the folder.
    if (!files::lockForThisProcess(joinPath(CARTELLA_TEMP, QStringLiteral("TORVENAL.LCK"))))
        return false;
    // What a crashed run of this workstation left half done is undone before
    // anything reads the data; the journals live beside the shared data, where a
    // workstation that takes over a dead one's lock finds them too.
    files::UnitOfWork::setJournalFolder(joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE")), CARTELLA_BASE);
    files::UnitOfWork::recoverInterrupted();
    for (const QString& problema : files::UnitOfWork::recoveryProblems())
        ui::information(problema);
    // What the record routines know of the data files without scanning them, kept
    // for this workstation only.
    files::setFactsFile(joinPath(CARTELLA_TEMP, QStringLiteral("ARCHIVI.FAT")));
    // the folder is this program's alone: a save of the facts left half way is a leftover
    files::removeUnfinishedSaves(joinPath(CARTELLA_TEMP, QStringLiteral("ARCHIVI.FAT")));

    for (const char* nome : CARTELLE_BASE)
        files::ensureFolder(joinPath(CARTELLA_BASE, QString::fromLatin1(nome)));
    for (const QString& cartella : {CARTELLA_DATI_GEN, CARTELLA_MAGAZZINO, CARTELLA_DITTE})
        files::ensureFolder(cartella);
    return true;
}

void TFPRINCIPALE::caricaImmagini()
{
    const QString cartella = joinPath(CARTELLA_BASE, QStringLiteral("IMMAGINI"));
    for (const Pagina& pagina : IMMAGINI) {
        QFile file(files::resolveCase(joinPath(cartella, QString::fromLatin1(pagina.fileImmagine))));
        if (!file.open(QIODevice::ReadOnly))
            continue; // no picture on this sheet
        QString errore;
        const QImage immagine = ui::decodeJpeg(file.readAll(), &errore);
        if (immagine.isNull()) {
            // a damaged picture costs its sheet the background, not the start of the program
            qWarning("%s: %s", qPrintable(file.fileName()), qPrintable(errore));
            continue;
        }
        (this->*pagina.immagine)->setPixmap(QPixmap::fromImage(immagine));
    }
}

void TFPRINCIPALE::FormActivate()
{
    // The login form closes inside the sequence: that closing is no new activation.
    if (m_attivazioneInCorso)
        return;
    const QScopedValueRollback<bool> inCorso(m_attivazioneInCorso, true);

    MODO_STAMPA = QLatin1Char(' ');
    if (!ACCESSO_OK) {
        // Without a login step nobody is logged in.
        ACCESSO_OK = attivazione.accesso && attivazione.accesso();
        update();
        if (ACCESSO_OK)
            esegui(attivazione.controllaAggiornamenti);
    }
    if (ACCESSO_OK)
        esegui(attivazione.applicaPermessi);
    else
        TERMINA_PROGRAMMA();
    esegui(attivazione.caricaDatiAvvio);
}

void TERMINA_PROGRAMMA()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            QApplication::closeAllWindows();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

bool TFPRINCIPALE::event(QEvent* event)
{
    // The status bar holds one lasting text; the empty status tip a menu sends as it
    // closes would wipe it.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}
