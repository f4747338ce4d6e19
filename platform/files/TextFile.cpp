#include "TextFile.h"

#include "Cp1252.h"
#include "FileError.h"
#include "RecordFile.h"
#include "WorkFiles.h"
#include "detail/WorkFiles.h"

#include <algorithm>

namespace files {

TextWriter& TextWriter::line(const QString& t)
{
    text(t);
    encoded("\r\n");
    return *this;
}

namespace {
constexpr std::size_t kBlock = std::size_t{1} << 20;
} // namespace

void TextWriter::room(std::size_t n)
{
    if (m_bytes.size() + n <= m_bytes.capacity() || m_bytes.size() < kBlock)
        return; // a short text grows as a string does
    m_full.push_back(std::move(m_bytes));
    m_bytes = std::string();
    m_bytes.reserve(std::max(kBlock, n));
}

std::vector<std::string_view> TextWriter::pieces() const
{
    std::vector<std::string_view> out(m_full.begin(), m_full.end());
    out.emplace_back(m_bytes);
    return out;
}

const std::string& TextWriter::bytes() const
{
    if (!m_full.empty()) {
        std::size_t size = m_bytes.size();
        for (const std::string& b : m_full)
            size += b.size();
        std::string all;
        all.reserve(size);
        for (const std::string& b : m_full)
            all += b;
        all += m_bytes;
        m_full.clear();
        m_bytes = std::move(all);
    }
    return m_bytes;
}

TextWriter& TextWriter::text(const QString& t)
{
    // straight onto the bytes written so far, taken back when a character has no byte
    const auto n = static_cast<std::size_t>(t.size());
    room(n);
    const std::size_t prima = m_bytes.size();
    m_bytes.resize(prima + n); // one byte a character
    char* out = m_bytes.data() + prima;
    for (const QChar ch : t) {
        if (ch.unicode() < 0x80) { // ASCII stands as it is
            *out++ = static_cast<char>(ch.unicode());
            continue;
        }
        const auto b = cp1252Byte(ch);
        if (!b) {
            m_bytes.resize(prima);
            throw FileError(QString(), QStringLiteral("write text"), 0,
                            QStringLiteral("il testo contiene caratteri che il file non può contenere: %1").arg(t));
        }
        *out++ = *b;
    }
    return *this;
}

TextWriter& TextWriter::encoded(std::string_view windows1252)
{
    room(windows1252.size());
    m_bytes += windows1252;
    return *this;
}

namespace {

// A work file, named by the program as it stands, is replaced without being
// opened or looked up in another letter case first (nothing of it is read); any
// other file through the unit's window of it.
void replaceText(const QString& path, const std::vector<std::string_view>& pieces)
{
    if (isWorkFile(path)) {
        replaceWorkFile(path, pieces);
        return;
    }
    RecordFileBase f(path, 1, RecordFileBase::IfMissing::ReadEmpty);
    f.replaceRaw(pieces);
}

} // namespace

void TextWriter::save(const QString& path) const
{
    replaceText(path, pieces());
}

void TextWriter::appendTo(const QString& path) const
{
    const std::string& all = bytes();
    RecordFileBase f(path, 1, RecordFileBase::IfMissing::Create);
    f.appendRaw(all.data(), static_cast<std::int64_t>(all.size()));
}

void writeBytes(const QString& path, std::string_view bytes)
{
    replaceText(path, {bytes});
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
