#pragma once

// The files that come from or go to the SDI under the start folder: a file is
// written whole under a temporary name that no listing of e-invoice files
// ("*.XML.*") matches, and renamed once the unit of work it belongs to has
// committed, so a reader never meets half a file nor one whose work may still be
// undone; and the names a sender chose are used only when they name a plain file.

#include <QByteArray>
#include <QString>

#include <vector>

// The name a file is written under before it is renamed: its dots turned into
// "_", then ".tmp" (IT01234567890_A001B_XML.tmp).
QString NOME_TEMPORANEO_SDI(const QString& percorso);

// Renames the file written under NOME_TEMPORANEO_SDI in the current unit of work
// to its name, replacing a file of that name, once the unit commits
// (files::UnitOfWork::renameAtCommit: a crash in between has it renamed at the
// next start; an undone unit leaves neither file).
void RINOMINA_FILE_SDI(const QString& percorso);

// Writes the bytes under the temporary name in a unit of work (a part of the
// current one, if any), renamed to its name once it commits. A failure throws
// files::FileError and leaves neither file (an existing file of the name stays
// as it was).
void SALVA_FILE_SDI(const QString& percorso, const QByteArray& contenuto);

// Several files written as SALVA_FILE_SDI writes one, all or none, in one unit
// of work.
struct FileSdi {
    QString percorso;
    QByteArray contenuto;
};
void SALVA_FILE_SDI(const std::vector<FileSdi>& daSalvare);

// The longest name a sender may give, in bytes on the disk: the file system
// takes 255, and the temporaries of a file add their suffix to its name.
constexpr qsizetype LUNGHEZZA_MASSIMA_NOME_SDI = 200;

// Whether a file name given by a sender (an attachment's) can name a file in a
// folder of ours: not empty once trimmed, no "/", "\" or "..", no control
// character, no longer than LUNGHEZZA_MASSIMA_NOME_SDI.
bool NOME_ALLEGATO_VALIDO(const QString& nome);
