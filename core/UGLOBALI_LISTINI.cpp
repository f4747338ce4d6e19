#include "core/UGLOBALI_LISTINI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"

#include <QRegularExpression>

namespace listini {

QString MODELLO_CATEGORIA()
{
    return QStringLiteral("[A-Z0-9]{1,%1}").arg(LUNGHEZZA_CATEGORIA);
}

bool CATEGORIA_AMMESSA(const QString& categoria)
{
    static const QRegularExpression ammessa(QRegularExpression::anchoredPattern(MODELLO_CATEGORIA()));
    return ammessa.match(categoria).hasMatch();
}

std::optional<QString> PERCORSO_LISTINO_CATEGORIA(const QString& categoria)
{
    const QString nome = categoria.trimmed();
    if (nome.isEmpty() || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1Char('/')) ||
        nome.contains(QLatin1Char(':')) || nome.contains(QLatin1String("..")))
        return std::nullopt;
    for (const QChar c : nome) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("LISTINO_%1_G.DAT").arg(nome));
}

QString PERCORSO_LISTINO_CLIENTE(std::int32_t idCliente)
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("LISTINO_%1.DAT").arg(idCliente));
}

} // namespace listini
