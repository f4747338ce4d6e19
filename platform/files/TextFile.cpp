#include "TextFile.h"

#include "Cp1252.h"
#include "FileError.h"
#include "RecordFile.h"

namespace files {

TextWriter& TextWriter::line(const QString& t)
{
    text(t);
    m_bytes += "\r\n";
    return *this;
}

TextWriter& TextWriter::text(const QString& t)
{
    const auto b = toCp1252(t);
    if (!b)
        throw FileError(QString(), QStringLiteral("write text"), 0,
                        QStringLiteral("text not representable in Windows-1252: %1").arg(t));
    m_bytes += *b;
    return *this;
}

TextWriter& TextWriter::encoded(std::string_view windows1252)
{
    m_bytes += windows1252;
    return *this;
}

void TextWriter::save(const QString& path) const
{
    writeBytes(path, m_bytes);
}

void TextWriter::appendTo(const QString& path) const
{
    RecordFileBase f(path, 1, RecordFileBase::IfMissing::Create);
    f.appendRaw(m_bytes.data(), static_cast<std::int64_t>(m_bytes.size()));
}

void writeBytes(const QString& path, std::string_view bytes)
{
    RecordFileBase f(path, 1, RecordFileBase::IfMissing::ReadEmpty);
    f.replaceRaw({bytes});
}

QString readText(const QString& path)
{
    RecordFileBase f(path, 1, RecordFileBase::IfMissing::ReadEmpty);
    const std::vector<char> raw = f.readAllRaw();
    return fromCp1252(std::string_view(raw.data(), raw.size()));
}

QStringList readTextLines(const QString& path)
{
    QString all = readText(path);
    if (all.isEmpty())
        return {};
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = all.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace files
