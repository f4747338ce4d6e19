/*
 * Finds the SDI identifier and reception date that belong to an invoice file. The constructor
 * indexes the folder's names once by what precedes "_DR_", and DELLA_FATTURA looks up the
 * invoice's root there and opens only the files filed under it. Both sides use capitals, so letter
 * case does not matter.
 */
#include "einvoice/fatturapa/URICEZIONI_SDI.h"

#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

QString RADICE_FATTURA_SDI(const QString& nome)
{
    const QString maiuscolo = nome.toUpper();
    const qsizetype xml = maiuscolo.indexOf(QLatin1String(".XML"));
    return xml < 0 ? maiuscolo : maiuscolo.left(xml);
}

RicezioniSdi::RicezioniSdi(const QString& cartellaElencata, const QStringList& nomiElencati)
    : m_cartella(files::resolveCase(files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"))))
{
    const QStringList nomi = cartellaElencata == m_cartella ? nomiElencati : files::listFolder(m_cartella);
    for (const QString& nome : nomi) {
        const QString maiuscolo = nome.toUpper();
        // An invoice name may itself hold "_DR_", so the file is filed under each possible root:
        // "A_DR_B_DR_C" goes under "A" and "A_DR_B". The name is stored in its own case, needed to
        // open it later.
        for (qsizetype i = maiuscolo.indexOf(QLatin1String("_DR_")); i >= 0;
             i = maiuscolo.indexOf(QLatin1String("_DR_"), i + 1))
            m_perRadice[maiuscolo.left(i)].push_back(nome);
    }
}

RicezioniSdi::Ricezione RicezioniSdi::DELLA_FATTURA(const QString& nomeFattura) const
{
    Ricezione r;
    const auto trovati = m_perRadice.find(RADICE_FATTURA_SDI(nomeFattura));
    if (trovati == m_perRadice.end())
        return r;
    for (const QString& nome : trovati->second) {
        for (const QString& riga : files::readTextLines(files::joinPath(m_cartella, nome))) {
            bool valore = false;
            if (const auto id = VALORE_ELEMENTO_XML(riga, QStringLiteral("IdentificativoSdI"), true)) {
                r.identificativo = TESTO_SENZA_ENTITA_XML(*id);
                valore = true;
            }
            if (const auto data = VALORE_ELEMENTO_XML(riga, QStringLiteral("DATA_RICEZIONE"), true)) {
                // A date that cannot be parsed becomes 0 but still counts as found, so the search
                // ends at this line.
                r.data = files::parseDayCount(data->trimmed()).value_or(0);
                valore = true;
            }
            if (valore)
                return r;
        }
    }
    return r;
}
