/*
 * Makes records for the tests and turns stored files into short strings they can compare. Where a
 * builder takes both usual values and a campi function, costruisci sets the usual ones first and
 * runs campi after, so a test can replace any of them. The readers at the end take their paths
 * from the program's own FILE_ functions and join one piece per record with bars, in file order.
 */
#include "Records.h"

#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QDate>
#include <QStringList>

#include <cstring>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

// A record with the fields a builder takes as parameters, then the test's own.
template <class R, class Usuali>
R costruisci(std::int32_t id, Usuali usuali, const Campi<R>& campi)
{
    return record<R>(id, [&](R& r) {
        usuali(r);
        if (campi)
            campi(r);
    });
}

} // namespace

REC_ARTICOLO articolo(std::int32_t id, const QString& codice, const Campi<REC_ARTICOLO>& campi)
{
    return costruisci<REC_ARTICOLO>(id, [&](REC_ARTICOLO& r) { r.CODICE = codice; }, campi);
}

REC_ARTICOLO articolo(std::int32_t id, const QString& codice, const QString& lotto, double scadenza, double quantita,
                      const Campi<REC_ARTICOLO>& campi)
{
    // The shorter articolo sets CODICE and then runs this lambda, which calls the test's own
    // function last. An empty campi has to be tested here, because costruisci sees only the
    // lambda, which is never empty.
    return articolo(id, codice, [&](REC_ARTICOLO& r) {
        r.LOTTO = lotto;
        r.SCADENZA = scadenza;
        r.QUANTITA = quantita;
        if (campi)
            campi(r);
    });
}

REC_LOTTO cottaProdotta(std::int32_t numero, const QString& lotto, const QString& descrizione)
{
    return record<REC_LOTTO>(numero, [&](REC_LOTTO& r) {
        r.LOTTO = lotto;
        r.DESCRIZIONE = descrizione;
    });
}

REC_DITTA ditta(std::int32_t id, const QString& ragioneSociale, const Campi<REC_DITTA>& campi)
{
    return costruisci<REC_DITTA>(id, [&](REC_DITTA& r) { r.RAGSOC = ragioneSociale; }, campi);
}

REC_SEDE sede(std::int32_t id, const QString& ragioneSociale, const Campi<REC_SEDE>& campi)
{
    return costruisci<REC_SEDE>(id, [&](REC_SEDE& r) { r.RAGSOC = ragioneSociale; }, campi);
}

REC_TABELLA tabella(std::int32_t id, const QString& str200, const QString& str240, const QString& str250,
                    std::initializer_list<double> doubl, const Campi<REC_TABELLA>& campi)
{
    // Checked before the copy, which would write past the array with a sixth value. Given two
    // values, DOUBL[0] and DOUBL[1] are set and the others stay as record made them.
    if (doubl.size() > std::size(REC_TABELLA{}.DOUBL))
        throw std::invalid_argument("REC_TABELLA holds five reals");
    const auto usuali = [&](REC_TABELLA& r) {
        r.STR200 = str200;
        r.STR240 = str240;
        r.STR250 = str250;
        std::copy(doubl.begin(), doubl.end(), r.DOUBL);
    };
    return costruisci<REC_TABELLA>(id, usuali, campi);
}

REC_DETTAGLIO dettaglio(std::int32_t id, const QString& codice, double quantita, const Campi<REC_DETTAGLIO>& campi)
{
    return costruisci<REC_DETTAGLIO>(id, [&](REC_DETTAGLIO& r) { r.CODICE = codice; r.QUANTITA = quantita; }, campi);
}

REC_DOCUMENTO documento(std::int32_t id, std::int32_t numero, double data, const Campi<REC_DOCUMENTO>& campi)
{
    return costruisci<REC_DOCUMENTO>(id, [&](REC_DOCUMENTO& r) { r.NUMERO = numero; r.DATA = data; }, campi);
}

REC_DATI_DOCUMENTO datiDocumento(const Campi<REC_DATI_DOCUMENTO>& campi)
{
    return record<REC_DATI_DOCUMENTO>(0, campi);
}

double giorno(int anno, int mese, int g)
{
    return files::dayCountFromDate(QDate(anno, mese, g));
}

QByteArray dateBytes(double day)
{
    // The bytes are those of the double in memory, not its digits.
    QByteArray bytes(sizeof day, '\0');
    std::memcpy(bytes.data(), &day, sizeof day);
    return bytes;
}

std::string righeGriglia()
{
    // A row reads code/lot:available=quantity, as in BIONDA-33/L1:10=2, or BIONDA-33/:10=2 without
    // a lot. Trimming takes off the blanks that fill the texts. Numbers have six significant
    // digits at most, so 1234567 would read 1.23457e+06.
    QStringList out;
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()))
        out << QStringLiteral("%1/%2:%3=%4")
                   .arg(r.CODICE.text().trimmed(), r.LOTTO.text().trimmed())
                   .arg(r.DISPONIBILE)
                   .arg(r.QUANTITA);
    return out.join(QLatin1Char('|')).toStdString();
}

namespace {

std::string lottiDi(std::int32_t deposito, bool soloConMerce)
{
    QStringList out;
    const QString giacenze = FILE_GIACENZE(deposito);
    // A missing file gives the same empty string as a deposit with nothing but zero quantities.
    if (soloConMerce && !files::fileExists(giacenze))
        return {};
    // With soloConMerce only an exact zero is left out; a negative quantity is still listed.
    for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(giacenze))
        if (!soloConMerce || a.QUANTITA != 0)
            out << QStringLiteral("%1/%2:%3").arg(a.CODICE.text().trimmed(), a.LOTTO.text().trimmed()).arg(a.QUANTITA);
    return out.join(QLatin1Char('|')).toStdString();
}

} // namespace

std::string lottiDelDeposito(std::int32_t deposito)
{
    return lottiDi(deposito, false);
}

std::string lottiConMerce(std::int32_t deposito)
{
    return lottiDi(deposito, true);
}
