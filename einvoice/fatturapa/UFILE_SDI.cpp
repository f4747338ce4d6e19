#include "UFILE_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <QFile>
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
    SALVA_FILE_SDI(std::vector<FileSdi>{{percorso, contenuto}});
}

void SALVA_FILE_SDI(const std::vector<FileSdi>& daSalvare)
{
    if (daSalvare.empty())
        return;
    ESEGUI_IN_UNITA(QFileInfo(daSalvare.front().percorso).fileName(), [&] {
        for (const FileSdi& f : daSalvare)
            files::writeBytes(NOME_TEMPORANEO_SDI(f.percorso),
                              std::string_view(f.contenuto.constData(), static_cast<std::size_t>(f.contenuto.size())));
    });
    for (std::size_t i = 0; i < daSalvare.size(); ++i) {
        try {
            RINOMINA_FILE_SDI(daSalvare[i].percorso);
        } catch (const files::FileError&) {
            for (std::size_t j = i + 1; j < daSalvare.size(); ++j)
                files::removeFile(NOME_TEMPORANEO_SDI(daSalvare[j].percorso));
            throw;
        }
    }
}

bool NOME_ALLEGATO_VALIDO(const QString& nome)
{
    if (nome.trimmed().isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))
        || nome.contains(QStringLiteral("..")) || QFile::encodeName(nome).size() > LUNGHEZZA_MASSIMA_NOME_SDI)
        return false;
    for (const QChar c : nome) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}
