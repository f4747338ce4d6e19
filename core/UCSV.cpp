/*
 * Builds a CSV text in memory, field by field, and saves it on request. The field methods append
 * to the one writer and return the object, so a row is a chain of calls closed by fineRiga. Texts
 * pass through a filter for control characters; numbers and dates are written as ready bytes.
 */
#include "UCSV.h"

#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_NUMERI.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/shell/Shell.h"

#include <algorithm>
#include <string>

namespace {

QString senzaControlli(QString testo)
{
    for (QChar& c : testo) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return testo;
}

// A number or a date is written in ASCII alone, the same bytes in Windows-1252:
// no conversion of each character.
std::string_view ascii(const QByteArray& testo)
{
    // The view owns nothing: the byte array must outlive it. A temporary passed in lives until the
    // end of the full expression, long enough for the call that takes the view.
    return {testo.constData(), static_cast<std::size_t>(testo.size())};
}

} // namespace

FileCsv& FileCsv::intestazione(const QStringList& titoli, const QString& rigaSeparatrice)
{
    for (const QString& titolo : titoli)
        testo(titolo);
    fineRiga();
    m_testo.line(rigaSeparatrice);
    return *this;
}

FileCsv& FileCsv::testo(const QString& testo)
{
    // Looks first, so that a copy is made only when there is something to replace.
    const bool controlli = std::any_of(testo.begin(), testo.end(), [](QChar c) { return c.unicode() < 32; });
    m_testo.text(controlli ? senzaControlli(testo) : testo).encoded(";");
    return *this;
}

FileCsv& FileCsv::campo(std::initializer_list<std::string_view> parti)
{
    campoFinale(parti);
    m_testo.encoded(";");
    return *this;
}

FileCsv& FileCsv::campoFinale(std::initializer_list<std::string_view> parti)
{
    for (std::string_view parte : parti) {
        // Start of the stretch not yet written. For "AB", a line feed and "C", the loop writes
        // "AB" and a blank at i = 2, sets da to 3, and the last call writes "C".
        std::size_t da = 0;
        for (std::size_t i = 0; i < parte.size(); ++i) {
            // Without the cast, accented letters would be negative where char is signed, and would
            // become blanks.
            if (static_cast<unsigned char>(parte[i]) < 32) {
                m_testo.encoded(parte.substr(da, i - da)).encoded(" ");
                da = i + 1;
            }
        }
        m_testo.encoded(parte.substr(da));
    }
    return *this;
}

FileCsv& FileCsv::numero(double valore, int decimali)
{
    m_testo.encoded(numeri::REALE_A_TESTO_ASCII(decimali, valore)).encoded(";");
    return *this;
}

FileCsv& FileCsv::intero(std::int32_t valore)
{
    m_testo.encoded(std::to_string(valore)).encoded(";");
    return *this;
}

FileCsv& FileCsv::data(double giorni)
{
    // Ten characters with no terminating zero, hence the explicit size below.
    char cifre[10];
    if (files::formatDayCountDigits(giorni, cifre))
        m_testo.encoded({cifre, sizeof cifre});
    else
        m_testo.encoded(ascii(files::formatDayCount(giorni).toLatin1()));
    m_testo.encoded(";");
    return *this;
}

FileCsv& FileCsv::aggiungi(const QString& testo)
{
    m_testo.text(testo);
    return *this;
}

FileCsv& FileCsv::fineRiga()
{
    m_testo.encoded("\r\n");
    return *this;
}

QString FileCsv::salva(const QString& nomeFile) const
{
    const QString percorso = files::joinPath(CARTELLA_TEMP, nomeFile);
    m_testo.save(percorso);
    return percorso;
}

void APRI_CSV(const QString& percorso)
{
    shell::openDocument(percorso);
}
