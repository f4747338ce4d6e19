// Registers, modifies and deletes a 20-line transfer transport document in a
// generated data folder of a brewery's years, and prints for each operation the
// bytes it read and wrote, the most times it read one file from the disk, and its
// time, against the bytes it had to change.
//
// Usage: bench_registrazione [years=10] [documents per year=20000] [movements per year=200000]

#include "core/UGLOBALI.h"

#include "platform/files/DayCount.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <map>

using files::joinPath;

namespace {

constexpr int kRighe = 20;
constexpr int kLotti = 20000;

REC_ARTICOLO lotto(int i)
{
    REC_ARTICOLO a = dati::nuovo<REC_ARTICOLO>();
    a.ID = i + 1;
    a.CODICE.setText(QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')));
    a.LOTTO.setText(QStringLiteral("L%1").arg(i));
    a.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
    a.QUANTITA = 1000;
    a.DESCRIZIONE.setText(QStringLiteral("Birra in bottiglia"));
    RIEMPI_SPAZI(a);
    return a;
}

void genera(int anni, int documenti, int movimenti)
{
    const double primo = *files::parseDayCount(QStringLiteral("01/01/%1").arg(2026 - anni + 1));
    for (int y = 0; y < anni; ++y) {
        const int anno = 2026 - anni + 1 + y;
        const double inizio = primo + 365.25 * y;
        IMPOSTA_ANNO(inizio + 1);
        std::vector<REC_DOCUMENTO> registro(static_cast<std::size_t>(documenti));
        for (int d = 0; d < documenti; ++d) {
            REC_DOCUMENTO& r = registro[static_cast<std::size_t>(d)];
            AZZERA_DOCUMENTO(r);
            r.ID = d + 1;
            r.TIPO = 2;
            r.NUMERO = d + 1;
            r.DATA = inizio + d * 360.0 / documenti;
            r.RAGIONE_SOCIALE.setText(QStringLiteral("Cliente %1").arg(d % 500));
            r.RAGIONE_SOCIALE.fillBlanks();
        }
        files::writeRecords(joinPath(CARTELLA_ANNO, QStringLiteral("DDT/REGISTRO.DAT")), registro);
        std::vector<REC_ARTICOLO> giornale(static_cast<std::size_t>(movimenti));
        for (int m = 0; m < movimenti; ++m) {
            REC_ARTICOLO& r = giornale[static_cast<std::size_t>(m)];
            r = lotto(m % kLotti);
            r.ID = m + 1;
            r.ID_RIFERIMENTO = m / 10 + 1;
            r.TIPO_MOVIMENTO = 2;
            r.DATA = inizio + m * 360.0 / movimenti;
            r.EAN13.setBytes("S");
            r.EAN13.fillBlanks();
        }
        files::writeRecords(FILE_MOVIMENTI(QString::number(anno), 0), giornale);
        for (REC_ARTICOLO& r : giornale)
            r.EAN13.setBytes("C            ");
        files::writeRecords(FILE_MOVIMENTI(QString::number(anno), 10000), giornale);
    }
    std::vector<REC_ARTICOLO> giacenze;
    for (int i = 0; i < kLotti; ++i)
        giacenze.push_back(lotto(i));
    files::writeRecords(FILE_GIACENZE(0), giacenze);
    files::writeRecords(FILE_GIACENZE(10000), giacenze);
    std::vector<REC_ARTICOLO> articoli;
    for (int i = 0; i < kLotti; ++i) {
        REC_ARTICOLO a = lotto(i);
        a.LOTTO.blank();
        articoli.push_back(a);
    }
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")), articoli);
}

void componi(double data, double quantita)
{
    AZZERA_DOCUMENTO(DOCUMENTO);
    DOCUMENTO.TIPO = 2;
    DOCUMENTO.NUMERO = 0;
    DOCUMENTO.DATA = data;
    DOCUMENTO.MAGAZZINO_SCARICO = 0;
    DOCUMENTO.MAGAZZINO_CARICO = 10000;
    DOCUMENTO.RAGIONE_SOCIALE.setText(QStringLiteral("Spaccio"));
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 0; i < kRighe; ++i) {
        const REC_ARTICOLO l = lotto(i * 997 % kLotti);
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.ID = i + 1;
        r.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
        r.CODICE.setBytes(l.CODICE.trimmedBytes());
        r.LOTTO.setBytes(l.LOTTO.trimmedBytes());
        r.QUANTITA = quantita;
        righe.push_back(r);
    }
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")), righe);
}

// The bytes of every file under the folder, the journal excepted.
std::map<QString, QByteArray> istantanea(const QString& base)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (p.contains(QStringLiteral("/GIORNALE/")))
            continue;
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            out[p] = f.readAll();
    }
    return out;
}

// The record size of a data file, from its name.
qsizetype recordOf(const QString& p)
{
    if (p.endsWith(QStringLiteral("REGISTRO.DAT")))
        return sizeof(REC_DOCUMENTO);
    if (p.endsWith(QStringLiteral(".DGD")) || p.endsWith(QStringLiteral(".SDI")) || p.endsWith(QStringLiteral(".PGM")))
        return sizeof(REC_DATI_DOCUMENTO);
    if (p.endsWith(QStringLiteral(".DTT")) || p.endsWith(QStringLiteral("DETTAGLI.DAT"))
        || p.endsWith(QStringLiteral("DAMODIFICARE.DAT")))
        return sizeof(REC_DETTAGLIO);
    return sizeof(REC_ARTICOLO);
}

// The least a writer of whole records must write to turn one state into the
// other: per file, the records from the first difference to the end when the
// size changed (they all move), else the records that differ.
qint64 daCambiare(const std::map<QString, QByteArray>& prima, const std::map<QString, QByteArray>& dopo)
{
    qint64 totale = 0;
    std::map<QString, QByteArray> tutti = dopo;
    for (const auto& [p, b] : prima)
        tutti.try_emplace(p);
    for (const auto& [p, ignorato] : tutti) {
        const QByteArray a = prima.count(p) ? prima.at(p) : QByteArray();
        const QByteArray b = dopo.count(p) ? dopo.at(p) : QByteArray();
        if (a == b)
            continue;
        const qsizetype rs = recordOf(p);
        qsizetype primo = 0;
        while (primo + rs <= std::min(a.size(), b.size()) && std::memcmp(a.constData() + primo, b.constData() + primo, rs) == 0)
            primo += rs;
        if (a.size() != b.size()) {
            totale += std::max(a.size(), b.size()) - primo;
        } else {
            for (qsizetype i = primo; i < a.size(); i += rs)
                totale += std::memcmp(a.constData() + i, b.constData() + i, rs) != 0 ? rs : 0;
        }
    }
    return totale;
}

void misura(const char* nome, const std::function<bool()>& operazione)
{
    const auto prima = istantanea(CARTELLA_BASE);
    files::resetIoStats();
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = operazione();
    const auto t1 = std::chrono::steady_clock::now();
    const files::IoStats io = files::ioStats();
    const auto dopo = istantanea(CARTELLA_BASE);
    int letture = 0;
    for (const auto& [p, n] : io.readsPerFile)
        letture = std::max(letture, n);
    const qint64 cambiati = daCambiare(prima, dopo);
    std::printf("%-14s %s  read %11lld B  written %9lld B  must change %9lld B  written/changed %5.2f  "
                "most reads of one file %d  %8.1f ms\n",
                nome, ok ? "ok  " : "FAIL", static_cast<long long>(io.bytesRead),
                static_cast<long long>(io.bytesWritten), static_cast<long long>(cambiati),
                cambiati ? double(io.bytesWritten) / double(cambiati) : 0.0, letture,
                std::chrono::duration<double, std::milli>(t1 - t0).count());
    if (!ok)
        std::printf("  %s\n", qPrintable(ERRORE_REGISTRAZIONE));
    if (qEnvironmentVariableIsSet("BENCH_DETAIL")) {
        for (const auto& [p, n] : io.bytesWrittenPerFile)
            std::printf("    %9lld B  %s\n", static_cast<long long>(n), qPrintable(p));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int anni = argc > 1 ? std::atoi(argv[1]) : 10;
    const int documenti = argc > 2 ? std::atoi(argv[2]) : 20000;
    const int movimenti = argc > 3 ? std::atoi(argv[3]) : 200000;

    QTemporaryDir cartella;
    CARTELLA_BASE = cartella.path();
    CARTELLA_TEMP = joinPath(CARTELLA_BASE, QStringLiteral("TEMP_TORVENAL"));
    IMPOSTA_CARTELLE_DATI();
    for (const QString& c : {CARTELLA_TEMP, CARTELLA_DATI_GEN, CARTELLA_DITTE, CARTELLA_MAGAZZINO})
        files::ensureFolderTree(c);
    files::UnitOfWork::setJournalFolder(joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE")), CARTELLA_BASE);

    std::printf("generating %d years of %d documents and %d movements...\n", anni, documenti, movimenti);
    genera(anni, documenti, movimenti);
    const double data = *files::parseDayCount(QStringLiteral("30/12/2026"));

    componi(data, 5);
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    misura("register", [] { return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); });

    IMPOSTA_ANNO(data);
    const auto registro = files::readRecords<REC_DOCUMENTO>(joinPath(CARTELLA_ANNO, QStringLiteral("DDT/REGISTRO.DAT")));
    DOCUMENTO_CORRENTE = registro.back();
    const QString righe = joinPath(CARTELLA_ANNO, QStringLiteral("DDT/%1.DTT").arg(DOCUMENTO_CORRENTE.ID));
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAMODIFICARE.DAT")),
                        files::readRecords<REC_DETTAGLIO>(righe));
    componi(data, 7);
    misura("modify", [] { return CONFERMA_DOCUMENTO(true); });

    const auto dopo = files::readRecords<REC_DOCUMENTO>(joinPath(CARTELLA_ANNO, QStringLiteral("DDT/REGISTRO.DAT")));
    DOCUMENTO_CORRENTE = dopo.back();
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAMODIFICARE.DAT")),
                        files::readRecords<REC_DETTAGLIO>(righe));
    DOCUMENTO = DOCUMENTO_CORRENTE;
    misura("delete", [] { return CANCELLA_DOCUMENTO_CON_MOVIMENTI(); });
    return 0;
}
