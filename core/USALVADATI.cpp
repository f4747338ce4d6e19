/*
 * Backs up the data folder: an outside archiver packs it into a dated file in the temporary
 * folder, and only an archive that came out whole is moved to the folder the user chose. The form
 * reads the last folder used from SALVA.DAT when it is activated, lets the user browse for
 * another, and on confirmation writes the choice back before starting the work. salvaDati() does
 * the steps in order and reports a failure as the end of an Italian sentence, to which the form
 * adds the beginning. The radio group's index picks the archiver, so its entries follow the order
 * of the ARCHIVIATORI table.
 */
#include "core/USALVADATI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Cp1252.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>

using files::joinPath;

namespace {

// An archiver's command line: its program and what it is told to do. It runs in
// the data folder and takes every file under it, subfolders included.
struct Archiviatore {
    const char* voce;      // as the choice lists it
    const char* programma; // looked for in the program's folder, then on the PATH
    // Builds the arguments from the full path of the archive to make. A plain function pointer is
    // enough because the lambdas below capture nothing.
    QStringList (*argomenti)(const QString& archivio);
};

// The position in this table is the item index of the REXE choice: a new archiver needs only a new
// entry here, and the first one is the default.
const Archiviatore ARCHIVIATORI[] = {
    {"7z.exe", "7z",
     [](const QString& archivio) {
         // "-tzip" sets the format and "-r" goes down into subfolders. The "*" is relative, so
         // what gets packed depends on the working folder given to runProgram().
         return QStringList{QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-r"), archivio,
                            QStringLiteral("*")};
     }},
    {"Rar.exe", "rar",
     [](const QString& archivio) {
         return QStringList{QStringLiteral("a"), QStringLiteral("-r"), archivio, QStringLiteral("*")};
     }},
};

QString percorsoSalva()
{
    return joinPath(CARTELLA_TEMP, QStringLiteral("SALVA.DAT"));
}

// Makes today's archive in the temporary folder and puts it into the backup folder.
// The archive of the same day already there is replaced only by a complete new
// one. Returns why it failed, empty when it succeeded.
QString salvaDati(const QString& cartella, const Archiviatore& archiviatore)
{
    // The checks that need no work come first, so a missing folder or archiver is reported before
    // any file is touched.
    if (cartella.isEmpty())
        return QStringLiteral("non è stata scelta la cartella in cui salvare i dati.");
    if (!files::folderExists(cartella))
        return QStringLiteral("la cartella %1 non esiste.").arg(cartella);
    const QString nomeProgramma = QString::fromLatin1(archiviatore.programma);
    const QString programma = shell::findProgram(nomeProgramma);
    if (programma.isEmpty())
        return ARCHIVIATORE_MANCANTE(nomeProgramma);

    // The working archive and the final one share the same name in two folders. As the name holds
    // only the day, a second backup on one day aims at the same destination.
    const QString nome = NOME_ARCHIVIO_SALVATAGGIO(QDate::currentDate());
    const QString lavoro = joinPath(CARTELLA_TEMP, nome);
    const QString destinazione = joinPath(cartella, nome);
    try {
        // the archiver would add to an archive left by an earlier attempt
        files::removeFile(lavoro);
    } catch (const files::FileError& e) {
        return QStringLiteral("impossibile eliminare il vecchio archivio di lavoro %1: %2.").arg(lavoro, e.reason());
    }

    // The data folder is passed as the working folder, which is what the relative "*" of the
    // arguments is resolved against.
    const shell::ProgramRun esito = shell::runProgram(programma, archiviatore.argomenti(lavoro), CARTELLA_BASE);
    // Any exit code other than 0 counts as a failure, even 1, which means that some files were
    // left out: a partial archive must not take the place of a good one made earlier that day.
    if (esito.outcome != shell::ProgramRun::Outcome::Finished || esito.exitCode != 0) {
        QFile::remove(lavoro);
        return ESITO_ARCHIVIATORE(esito, programma);
    }
    // An exit code of 0 is not enough: an archive without content is also refused, before the move
    // could put it over an earlier one.
    if (files::fileSize(lavoro) <= 0)
        return QStringLiteral("il programma di archiviazione non ha creato l'archivio %1.").arg(lavoro);

    // The backup folder is written only here. If the move fails, the working archive is not
    // deleted at this point; the next attempt of the same day removes it before it starts.
    try {
        files::moveFile(lavoro, destinazione);
    } catch (const files::FileError& e) {
        return QStringLiteral("impossibile scrivere l'archivio %1: %2.").arg(destinazione, e.reason());
    }
    return {};
}

QLabel* etichetta(QWidget* form, const char* nome, const QString& testo)
{
    return ui::named(new QLabel(testo, form), nome);
}

} // namespace

// The outcome is looked at before the exit code, which says something only about a program that
// ran to its end. Code 2 gives "... con il codice 2 (errore grave)."; a code without an entry,
// such as 5, gives just "... con il codice 5.".
QString ESITO_ARCHIVIATORE(const shell::ProgramRun& esito, const QString& programma)
{
    using Outcome = shell::ProgramRun::Outcome;
    if (esito.outcome == Outcome::NotStarted)
        return QStringLiteral("impossibile avviare il programma di archiviazione %1.").arg(programma);
    if (esito.outcome == Outcome::Crashed)
        return QStringLiteral("il programma di archiviazione si è interrotto in modo anomalo.");
    QString motivo;
    switch (esito.exitCode) {
    case 1: motivo = QStringLiteral(" (alcuni file non sono stati archiviati)"); break;
    case 2: motivo = QStringLiteral(" (errore grave)"); break;
    case 7: motivo = QStringLiteral(" (comando non valido)"); break;
    case 8: motivo = QStringLiteral(" (memoria insufficiente)"); break;
    case 255: motivo = QStringLiteral(" (operazione interrotta)"); break;
    default: break;
    }
    return QStringLiteral("il programma di archiviazione è terminato con il codice %1%2.").arg(esito.exitCode).arg(motivo);
}

QString ARCHIVIATORE_MANCANTE(const QString& programma)
{
    return QStringLiteral("il programma di archiviazione \"%1\" non si trova né nella cartella del programma "
                          "né nei percorsi di ricerca dei programmi.")
        .arg(programma);
}

QString NOME_ARCHIVIO_SALVATAGGIO(const QDate& giorno)
{
    // Day and month take two digits, so 5 March 2026 gives "05_03_2026.ZIP". The underscores keep
    // the name valid as a file name, which slashes would not.
    return giorno.toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral(".ZIP");
}

TFSALVADATI::TFSALVADATI()
    : Form(QStringLiteral("FSALVADATI"))
{
    setWindowTitle(QStringLiteral("SALVA DATI"));

    Label1 = etichetta(this, "Label1", QStringLiteral("SALVA TUTTI I DATI NELLA CARTELLA:"));
    auto* salvaIn = new QLabel(QStringLiteral("Salva in "), this);
    esalva = ui::named(new ui::TextEdit(this), "esalva");
    // The folder cannot be typed: it comes from SALVA.DAT or from the browse dialog.
    esalva->setReadOnly(true);
    esalva->setMinimumWidth(360);
    salvaIn->setBuddy(esalva);
    bsfoglia = ui::makeButton(this, "bsfoglia", QStringLiteral("Sfoglia"));
    Label4 = etichetta(this, "Label4",
                       QStringLiteral("(è preferibile che la cartella sia esterna a quella del programma per non "
                                      "salvare ricorsivamente i salvataggi precedenti)  "));
    Label4->setWordWrap(true);
    Label3 = etichetta(this, "Label3", QStringLiteral("nella cartella selezionata verrà creato il file: "));
    Label2 = etichetta(this, "Label2", QString());
    QStringList voci;
    // The entries are taken from the table itself, so that the index Button1Click() reads back
    // points to the same archiver.
    for (const Archiviatore& a : ARCHIVIATORI)
        voci << QString::fromLatin1(a.voce);
    REXE = ui::named(new ui::RadioGroup(QStringLiteral("Seleziona l'applicazione da usare e presente nella cartella "
                                                       "principale del programma"),
                                        voci, 1, this),
                     "REXE");
    REXE->setItemIndex(0);
    saved = ui::named(new QFileDialog(this), "saved");
    saved->setAcceptMode(QFileDialog::AcceptSave);
    // only the folder of the chosen name is used: nothing is overwritten
    saved->setOption(QFileDialog::DontConfirmOverwrite);

    auto* cartella = new QHBoxLayout;
    cartella->addWidget(salvaIn);
    cartella->addWidget(esalva, 1);
    cartella->addWidget(bsfoglia);
    auto* archivio = new QHBoxLayout;
    archivio->addWidget(Label3);
    archivio->addWidget(Label2, 1);
    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {ui::stretch(),
                             {&Button1, "Button1", QStringLiteral("&CONFERMA"), [this] { Button1Click(); }},
                             {&Button2, "Button2", QStringLiteral("&Abbandona"), [this] { Button2Click(); }}});
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Label1);
    colonna->addLayout(cartella);
    colonna->addWidget(Label4);
    colonna->addLayout(archivio);
    colonna->addWidget(REXE);
    colonna->addLayout(pulsanti);

    connect(bsfoglia, &QPushButton::clicked, this, &TFSALVADATI::bsfogliaClick);
}

void TFSALVADATI::FormActivate()
{
    // Only the first line of SALVA.DAT counts; with no lines the field stays empty, and
    // salvaDati() refuses an empty folder.
    const QStringList righe = files::readTextLines(percorsoSalva());
    esalva->setText(righe.isEmpty() ? QString() : righe.first());
    esalva->setFocus();
    Button1->show();
    Label2->setText(NOME_ARCHIVIO_SALVATAGGIO(QDate::currentDate()));
}

void TFSALVADATI::bsfogliaClick()
{
    // The dialog asks for a file although only a folder is wanted. The made-up name "ZIP" opens it
    // in the current folder with a name already filled in, so the user can accept at once.
    saved->selectFile(joinPath(esalva->text(), QStringLiteral("ZIP")));
    if (ui::execModal(*saved) != QDialog::Accepted || saved->selectedFiles().isEmpty())
        return;
    // The file name is dropped: choosing "D:/COPIE/ZIP" leaves "D:/COPIE" in the field.
    esalva->setText(QFileInfo(saved->selectedFiles().first()).absolutePath());
}

void TFSALVADATI::Button1Click()
{
    const QString cartella = esalva->text();
    // The folder is remembered in SALVA.DAT, which holds Windows-1252 text only.
    if (!files::isCp1252Representable(cartella)) {
        ui::information(QStringLiteral("I dati non sono stati salvati: il percorso della cartella %1 contiene "
                                       "caratteri che il programma non può memorizzare; scegliere un'altra cartella.")
                            .arg(cartella));
        return;
    }
    QString errore;
    // The wait cursor lives only inside this block, so it is gone before any message box below
    // opens, also when an exception leaves the block.
    try {
        const ui::WaitCursor attesa;
        // Hidden while the archiver runs, so the backup cannot be confirmed a second time. Each
        // failure path shows it again for another try.
        Button1->hide();
        // The folder is saved before the backup is tried, so it is remembered even when the backup
        // fails.
        files::TextWriter().line(cartella).save(percorsoSalva());
        // With no entry selected the index would be negative; std::max turns it into 0, the first
        // archiver.
        errore = salvaDati(cartella, ARCHIVIATORI[std::max(REXE->itemIndex(), 0)]);
    } catch (const files::FileError& e) {
        Button1->show();
        ui::runtimeError(e.message());
        return;
    }
    // salvaDati() returns its own failures as text; the catch above is for a FileError it did not
    // turn into one.
    if (!errore.isEmpty()) {
        Button1->show();
        ui::information(QStringLiteral("I dati non sono stati salvati: ") + errore);
        return;
    }
    ui::information(QStringLiteral("Premi OK ad operazione completata"));
    accept();
}

void TFSALVADATI::Button2Click()
{
    reject();
}

void TFSALVADATI::FormClose()
{
    // A successful backup closes the form with the button still hidden, so it is put back here.
    Button1->show();
}

void TFSALVADATI::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through the button, so that both ways of giving up run the same handler; the
        // key is then not passed on to the base form.
        Button2->click();
        return;
    }
    Form::keyPressEvent(event);
}

void MOSTRA_SALVADATI()
{
    ui::Form::instance<TFSALVADATI>().showModal();
}
