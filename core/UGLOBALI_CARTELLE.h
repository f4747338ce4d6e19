#pragma once

// Folder globals, the year folders and the marker-file lock of shared data files.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace files {
class FileError;
}

// Paths have no trailing separator; a file path is folder + "/" + name (files::joinPath).
inline QString CARTELLA_BASE;     // the current folder at start: installation and data folder
inline QString CARTELLA_TEMP;     // the work folder of editors, reports and exports
inline QString CARTELLA_DATI_GEN; // tables, settings, users, articles, price lists, company header
inline QString CARTELLA_DITTE;    // parties and their seats
inline QString CARTELLA_MAGAZZINO;// stock lots, movement journals, empties returns
inline QString CARTELLA_ANNO;     // the year folder chosen by IMPOSTA_ANNO; empty until the first call

// A work file of the temporary folder.
QString FILE_TEMP(const QString& nome);

// Sets CARTELLA_DATI_GEN, CARTELLA_DITTE and CARTELLA_MAGAZZINO from CARTELLA_BASE,
// and tells the file layer that CARTELLA_TEMP holds the work files.
void IMPOSTA_CARTELLE_DATI();

// The 27 register and work folders of a year folder, in their order of creation.
const QStringList& CARTELLE_ANNO();

// Sets CARTELLA_ANNO to the year folder of the date and creates it with its
// subfolders (and the two of every deposit) when missing: what a save into the
// year calls. A year outside 2001-2037 changes nothing and returns false: the
// caller must then write nothing (MESSAGGIO_ANNO_NON_GESTITO tells the user why).
bool IMPOSTA_ANNO(double data);

// Sets CARTELLA_ANNO to the year folder of the date as it stands, creating
// nothing: for a routine that only reads and for an editor while its date is
// typed (the document may still be abandoned), to which a year without its
// folders has no documents. A year outside 2001-2037 changes nothing and
// returns false.
bool SCEGLI_ANNO(double data);

// The year of a date as the system reads it: characters 7 to 10 of DD/MM/YYYY.
QString ANNO_DI(double data);
bool ANNO_GESTITO(double data);
QString MESSAGGIO_ANNO_NON_GESTITO(double data);

// The marker-file lock of a shared data file: the marker is the data file's path
// followed by "$", naming the workstation and process that hold it. BLOCCA_FILE
// waits in turn while a live writer holds it, takes it over at once from a dead
// process of this workstation (after undoing its unfinished work), asks the
// user about a writer of another workstation that may be dead, and then takes
// it; SBLOCCA_FILE releases it. Within one program the lock is re-entrant.
void BLOCCA_FILE(const QString& percorso);
void SBLOCCA_FILE(const QString& percorso);

// Holds the lock of a data file for its lifetime, so that the marker is released
// on every way out, a failed write included.
class BloccoFile {
public:
    explicit BloccoFile(const QString& percorso);
    ~BloccoFile();
    BloccoFile(const BloccoFile&) = delete;
    BloccoFile& operator=(const BloccoFile&) = delete;

    // The lock of the data file whose marker, as the lock names it, is `marcatore`:
    // its name is not looked up again.
    static std::unique_ptr<BloccoFile> diMarcatore(const QString& marcatore);

private:
    BloccoFile() = default;
    QString m_percorso;
    QString m_marcatore; // named once: the same marker is taken and released
    bool m_preso = false; // false while a work prepares: the marker is only noted
};

// Runs `lavoro` as one unit of work: all its changes are written, or none. When
// the work meets a file that another workstation holds while it holds another,
// waiting could close a circle of workstations waiting for each other: it gives
// everything back (nothing is written before the end), `ripristina` puts the
// caller's buffers back, and the work starts again, taking first, in one order
// for all workstations, the files it met. Inside a unit (even one already
// undone) it simply runs, as a part of that unit's work.
void ESEGUI_IN_UNITA(const QString& descrizione, const std::function<void()>& lavoro,
                     const std::function<void()>& ripristina = {});

// What a failed operation on the data files tells the user: what went wrong
// (read, damaged file, write, a file in use, the reason a work was given up),
// that nothing was recorded, or, when an undo could not restore the files,
// exactly that.
QString MESSAGGIO_ERRORE_DATI(const files::FileError& errore);

// The highest <n> among the files of the folder named `prima`, the number <n> and
// `dopo` ("PERCAGENTE_" 12 ".DAT"), letter case aside; 0 when there is none. The
// files that a record's id names count this way when a new id must stay above
// those of records deleted.
std::int32_t NUMERO_PIU_ALTO_NEI_NOMI(const QString& cartella, const QString& prima, const QString& dopo);

// The address of the manual's pages: <INDIRIZZO_MANUALE><page>.pdf
inline QString INDIRIZZO_MANUALE = QStringLiteral("https://www.torvenal.it/manuale/");

// Opens a page of the online manual with the desktop's default program.
void APRI_MANUALE(const QString& pagina);

// Replaces a "DD/MM/YYYY" text with the last day of its month.
void FINE_MESE(QString& data);
