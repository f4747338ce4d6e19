/*
 * Writes SDI files through a temporary file beside the target and leaves the rename to the commit
 * of the unit of work. The single-file SALVA_FILE_SDI wraps its argument in a list, so both forms
 * take the same path. NOME_ALLEGATO_VALIDO stands apart and only judges a name.
 */
#include "UFILE_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/files/UnitOfWork.h"

#include <QFile>
#include <QFileInfo>

#include <string_view>

QString NOME_TEMPORANEO_SDI(const QString& percorso)
{
    const QFileInfo info(percorso);
    // Only the file name is changed: dots in the folder path stay, so the temporary lands in the
    // target's own folder.
    return files::joinPath(info.path(), info.fileName().replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral(".tmp"));
}

void RINOMINA_FILE_SDI(const QString& percorso)
{
    files::UnitOfWork::renameAtCommit(NOME_TEMPORANEO_SDI(percorso), percorso);
}

void SALVA_FILE_SDI(const QString& percorso, const QByteArray& contenuto)
{
    SALVA_FILE_SDI(std::vector<FileSdi>{{percorso, contenuto}});
}

void SALVA_FILE_SDI(const std::vector<FileSdi>& daSalvare)
{
    // An empty list must stop here, because front() below names the unit after the first file.
    if (daSalvare.empty())
        return;
    ESEGUI_IN_UNITA(QFileInfo(daSalvare.front().percorso).fileName(), [&] {
        for (const FileSdi& f : daSalvare) {
            files::writeBytes(files::ownName(NOME_TEMPORANEO_SDI(f.percorso)),
                              std::string_view(f.contenuto.constData(), static_cast<std::size_t>(f.contenuto.size())));
            RINOMINA_FILE_SDI(f.percorso);
        }
    });
}

bool NOME_ALLEGATO_VALIDO(const QString& nome)
{
    // The length is counted in encoded bytes, not characters: 150 accented letters take 300 bytes
    // in UTF-8 and are refused.
    if (nome.trimmed().isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))
        || nome.contains(QStringLiteral("..")) || QFile::encodeName(nome).size() > LUNGHEZZA_MASSIMA_NOME_SDI)
        return false;
    for (const QChar c : nome) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}
