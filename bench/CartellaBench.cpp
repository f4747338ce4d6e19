#include "CartellaBench.h"

#include "platform/files/DayCount.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include <sys/stat.h>

using files::joinPath;

namespace bench {

void preparaCartella(const QString& base)
{
    CARTELLA_BASE = QFileInfo(base).canonicalFilePath();
    CARTELLA_TEMP = joinPath(CARTELLA_BASE, QStringLiteral("TEMP_TORVENAL"));
    IMPOSTA_CARTELLE_DATI();
    for (const QString& c : {CARTELLA_TEMP, CARTELLA_DATI_GEN, CARTELLA_DITTE, CARTELLA_MAGAZZINO})
        files::ensureFolderTree(c);
    files::UnitOfWork::setJournalFolder(joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE")), CARTELLA_BASE);
    // As the program keeps them: what the routines know of the files without a scan.
    files::setFactsFile(joinPath(CARTELLA_TEMP, kFatti));
}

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

QString primoAnno(int anni)
{
    return QString::number(2026 - anni + 1);
}

// Ten years (or `anni`) of documents and of the two journals of a transfer, the
// years written side by side; every record is a copy of a few made once.
void genera(int anni, const Dimensione& d)
{
    std::vector<REC_ARTICOLO> lotti;
    for (int i = 0; i < d.lotti; ++i)
        lotti.push_back(lotto(i));
    REC_ARTICOLO scarico = dati::nuovo<REC_ARTICOLO>();
    scarico.EAN13.setBytes("S");
    scarico.EAN13.fillBlanks();
    REC_ARTICOLO carico = scarico;
    carico.EAN13.setBytes("C");
    carico.EAN13.fillBlanks();
    REC_DOCUMENTO vuoto;
    AZZERA_DOCUMENTO(vuoto);
    vuoto.TIPO = 2;
    std::vector<decltype(REC_DOCUMENTO::RAGIONE_SOCIALE)> clienti(500);
    for (std::size_t c = 0; c < clienti.size(); ++c) {
        clienti[c].setText(QStringLiteral("Cliente %1").arg(c));
        clienti[c].fillBlanks();
    }

    struct Anno {
        double inizio;
        QByteArray registro, giornaleScarico, giornaleCarico;
    };
    std::vector<Anno> elenco;
    const double primo = *files::parseDayCount(QStringLiteral("01/01/") + primoAnno(anni));
    for (int y = 0; y < anni; ++y) {
        const double inizio = primo + 365.25 * y;
        IMPOSTA_ANNO(inizio + 1);
        const QString anno = ANNO_DI(inizio + 1);
        elenco.push_back({inizio, QFile::encodeName(joinPath(CARTELLA_ANNO, QStringLiteral("DDT/REGISTRO.DAT"))),
                          QFile::encodeName(FILE_MOVIMENTI(anno, 0)), QFile::encodeName(FILE_MOVIMENTI(anno, 10000))});
    }

    std::atomic<std::size_t> prossimo{0};
    auto lavora = [&] {
        for (std::size_t y; (y = prossimo++) < elenco.size();) {
            const Anno& a = elenco[y];
            std::vector<REC_DOCUMENTO> documenti(static_cast<std::size_t>(d.documenti), vuoto);
            for (int i = 0; i < d.documenti; ++i) {
                REC_DOCUMENTO& r = documenti[static_cast<std::size_t>(i)];
                r.ID = i + 1;
                r.NUMERO = i + 1;
                r.DATA = a.inizio + i * 360.0 / d.documenti;
                r.RAGIONE_SOCIALE = clienti[static_cast<std::size_t>(i) % clienti.size()];
            }
            scrivi(a.registro, documenti);
            std::vector<REC_ARTICOLO> giornale(static_cast<std::size_t>(d.movimenti));
            for (int m = 0; m < d.movimenti; ++m) {
                REC_ARTICOLO& r = giornale[static_cast<std::size_t>(m)];
                r = lotti[static_cast<std::size_t>(m % d.lotti)];
                r.ID = m + 1;
                r.ID_RIFERIMENTO = m / 10 + 1;
                r.TIPO_MOVIMENTO = 2;
                r.DATA = a.inizio + m * 360.0 / d.movimenti;
                r.EAN13 = scarico.EAN13;
            }
            scrivi(a.giornaleScarico, giornale);
            for (REC_ARTICOLO& r : giornale)
                r.EAN13 = carico.EAN13;
            scrivi(a.giornaleCarico, giornale);
        }
    };
    std::vector<std::thread> fili;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        fili.emplace_back(lavora);
    for (std::thread& f : fili)
        f.join();

    scrivi(QFile::encodeName(FILE_GIACENZE(0)), lotti);
    scrivi(QFile::encodeName(FILE_GIACENZE(10000)), lotti);
    for (REC_ARTICOLO& a : lotti)
        a.LOTTO.blank();
    scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"))), lotti);
}

// Every file of the data folder (the journal and the facts aside) by size, time
// and inode, and the bytes of those that are not another year's: the operation
// works on one year, and the other years' journals are most of the folder.
Istantanea istantanea(const QString& base, const QStringList& altriAnni)
{
    Istantanea out;
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (p.contains(QStringLiteral("/GIORNALE/")) || p.endsWith(QLatin1Char('/') + kFatti))
            continue;
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0)
            continue;
        out.stampi[p] = {st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                         static_cast<qint64>(st.st_ino)};
        const QString relativo = p.mid(base.size() + 1);
        const QString nome = QFileInfo(p).fileName();
        const bool altroAnno = std::any_of(altriAnni.begin(), altriAnni.end(), [&](const QString& a) {
            return relativo.startsWith(a + QLatin1Char('/')) || nome.startsWith(QStringLiteral("MOV") + a);
        });
        if (altroAnno)
            continue;
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            out.contenuto[p] = f.readAll();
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
    const QString nome = QFileInfo(p).fileName();
    if (nome.endsWith(QStringLiteral(".DTT")) || nome.endsWith(QStringLiteral(".SPR")) || nome.endsWith(QStringLiteral("DSC.CDF"))
        || nome.startsWith(QStringLiteral("LISTINO_")) || nome == QStringLiteral("DETTAGLI.DAT")
        || nome == QStringLiteral("DAMODIFICARE.DAT"))
        return sizeof(REC_DETTAGLIO);
    if (nome.endsWith(QStringLiteral(".TAB")) && nome != QStringLiteral("CODIFICHE.TAB"))
        return nome == QStringLiteral("DITTE.DAT") || nome == QStringLiteral("MAGAZZINI.TAB") ? sizeof(REC_DITTA)
                                                                                              : sizeof(REC_TABELLA);
    if (nome == QStringLiteral("DITTE.DAT"))
        return sizeof(REC_DITTA);
    return sizeof(REC_ARTICOLO);
}

// A file whose bytes were not kept and that changed all the same is counted
// whole and named.
qint64 daCambiare(const Istantanea& prima, const Istantanea& dopo, std::map<QString, qint64>* perFile)
{
    qint64 totale = 0;
    std::map<QString, bool> tutti;
    for (const auto& [p, s] : prima.stampi)
        tutti[p] = true;
    for (const auto& [p, s] : dopo.stampi)
        tutti[p] = true;
    for (const auto& [p, ignorato] : tutti) {
        const bool conosciuto = prima.contenuto.count(p) || !prima.stampi.count(p);
        if (!conosciuto) {
            if (!dopo.stampi.count(p) || !(dopo.stampi.at(p) == prima.stampi.at(p))) {
                std::printf("  (changed, bytes not kept: %s)\n", qPrintable(p));
                totale += dopo.stampi.count(p) ? dopo.stampi.at(p).dimensione : 0;
            }
            continue;
        }
        const QByteArray a = prima.contenuto.count(p) ? prima.contenuto.at(p) : QByteArray();
        const QByteArray b = dopo.contenuto.count(p) ? dopo.contenuto.at(p) : QByteArray();
        if (a == b)
            continue;
        const qsizetype rs = recordOf(p);
        qsizetype primo = 0;
        while (primo + rs <= std::min(a.size(), b.size()) && std::memcmp(a.constData() + primo, b.constData() + primo, rs) == 0)
            primo += rs;
        qint64 file = 0;
        if (a.size() != b.size()) {
            file = std::max(a.size(), b.size()) - primo;
        } else {
            for (qsizetype i = primo; i < a.size(); i += rs)
                file += std::memcmp(a.constData() + i, b.constData() + i, rs) != 0 ? rs : 0;
        }
        totale += file;
        if (perFile)
            (*perFile)[p] = file;
    }
    return totale;
}

QString migliaia(std::int64_t n)
{
    QString s = QString::number(n);
    for (qsizetype i = s.size() - 3; i > (n < 0 ? 1 : 0); i -= 3)
        s.insert(i, QLatin1Char(','));
    return s;
}

QString mega(std::int64_t n)
{
    if (n < 1000000)
        return QStringLiteral("%1 KB").arg(n / 1e3, 0, 'f', n < 10000 ? 1 : 0);
    return QStringLiteral("%1 MB").arg(n / 1e6, 0, 'f', n < 10000000 ? 2 : 1);
}

} // namespace bench
