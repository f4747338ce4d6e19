#include "UFILE_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <QFileInfo>

#include <string_view>

QString NOME_TEMPORANEO_SDI(const QString& percorso)
{
    const QFileInfo info(percorso);
    return files::joinPath(info.path(), info.fileName().replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral(".tmp"));
}

void RINOMINA_FILE_SDI(const QString& percorso)
{
    const QString temporaneo = NOME_TEMPORANEO_SDI(percorso);
    try {
        files::moveFile(temporaneo, percorso);
    } catch (const files::FileError&) {
        files::removeFile(temporaneo);
        throw;
    }
}

void SALVA_FILE_SDI(const QString& percorso, const QByteArray& contenuto)
{
    const QString temporaneo = NOME_TEMPORANEO_SDI(percorso);
    ESEGUI_IN_UNITA(QFileInfo(percorso).fileName(), [&] {
        files::writeBytes(temporaneo, std::string_view(contenuto.constData(), static_cast<std::size_t>(contenuto.size())));
    });
    RINOMINA_FILE_SDI(percorso);
}

bool NOME_ALLEGATO_VALIDO(const QString& nome)
{
    if (nome.trimmed().isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))
        || nome.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : nome) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}
