// One article's records found through a file's index by code: the movements of
// a year's journal (RIGHE_MOVIMENTI_PRODOTTO) and the stock by lot of one code
// (SELEZIONA_GIACENZE). After a write of this process and one of another
// workstation (a process of its own), each gives what the scan of the whole file
// gives, and reads less than the file.

#include "stock/UPROD_GIACENZE.h"
#include "stock/UPROD_MOSTRA_MOV_MAGAZZINO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/FileFacts.h"
#include "platform/files/IoStats.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kCodici = 40;
constexpr int kPerCodice = 60;

QString codice(int n)
{
    return QStringLiteral("ART%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A movement or a lot of the code; its note names its id, so that each line of
// the journal's table is its own.
// A few codes stand with a blank before them or a no-break blank (0xA0) after
// them, which one reader trims and another does not.
REC_ARTICOLO record(std::int32_t id, const QString& c, int lotto, double data)
{
    return articolo(id, c, QStringLiteral("L%1").arg(lotto), data + 400, 5 + id % 7, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.TIPO_MOVIMENTO = 99;
        r.EAN13 = id % 2 ? "+" : "-";
        r.DESCRIZIONE = QStringLiteral("M%1").arg(id).toLatin1().constData();
        RIEMPI_SPAZI(r);
        if (id % 89 == 0)
            r.CODICE.setBytes(" " + c.toStdString());
        else if (id % 97 == 0)
            r.CODICE.setBytes(c.toStdString() + "\xA0");
    });
}

// What a look-up gives for a code: the lines or records, as text.
using Risposta = std::function<QStringList(const QString& codice)>;

QStringList righeGiacenze(const std::vector<REC_ARTICOLO>& righe)
{
    QStringList out;
    for (const REC_ARTICOLO& r : righe)
        out << QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&r), sizeof r).toHex());
    return out;
}

dati::FiltroGiacenze filtro(const QString& c)
{
    dati::FiltroGiacenze f;
    f.dal = 0;
    f.al = 1e6;
    f.codice = c;
    f.zero = true;
    return f;
}

struct Ricerca {
    const char* nome;
    QString (*file)(); // of the data folder in force
    // the records of the file, written as another program leaves it
    std::function<void(const QString&)> semina;
    // a record of the code written by the routines, as a user's save does
    std::function<void(const QString&, const QString& codice, std::int32_t id)> scrivi;
    Risposta perCodice; // the look-up
    Risposta perScansione; // what the scan of the whole file gives for the code
};

std::vector<Ricerca> ricerche()
{
    const double inizio = giorno(2026, 1, 2);
    return {
        {"one article's movements of a year", [] { return FILE_MOVIMENTI(QStringLiteral("2026"), 0); },
         [inizio](const QString& p) {
             std::vector<REC_ARTICOLO> movimenti;
             for (int i = 0; i < kCodici * kPerCodice; ++i)
                 movimenti.push_back(record(i + 1, codice(i % kCodici), i % 5, inizio + i / 20));
             files::writeRecords(p, movimenti);
         },
         [inizio](const QString& p, const QString& c, std::int32_t id) {
             dati::INSERISCI_PER_DATA(p, record(id, c, 9, inizio + 100));
         },
         [](const QString& c) { return RIGHE_MOVIMENTI_PRODOTTO(FILE_MOVIMENTI(QStringLiteral("2026"), 0), c); },
         [](const QString& c) {
             const QStringList tutte = RIGHE_MOVIMENTI_PRODOTTO(FILE_MOVIMENTI(QStringLiteral("2026"), 0), QString());
             QStringList out = tutte.mid(0, 2);
             for (const QString& l : tutte.mid(2)) {
                 if (l.endsWith(QLatin1Char(' ') + c))
                     out << l;
             }
             return out;
         }},
        {"stock by lot of one article", [] { return FILE_GIACENZE(0); },
         [inizio](const QString& p) {
             std::vector<REC_ARTICOLO> articoli, lotti;
             for (int c = 0; c < kCodici; ++c) {
                 articoli.push_back(articolo(c + 1, codice(c), [&](REC_ARTICOLO& r) {
                     r.DESCRIZIONE = QStringLiteral("ARTICOLO %1").arg(c).toLatin1().constData();
                     r.TIPO_ARTICOLO = c % 3;
                 }));
                 for (int l = 0; l < kPerCodice; ++l)
                     lotti.push_back(record(c * kPerCodice + l + 1, codice(c), 100 + l, inizio + l));
             }
             files::writeRecords(FILE_CODIFICHE(), articoli);
             files::writeRecords(p, lotti);
         },
         [inizio](const QString& p, const QString& c, std::int32_t id) {
             // lot 200 loaded, as a goods-in or a brew's save loads it: a new lot,
             // then the same lot's quantity rewritten where it stands
             std::vector<dati::Aggiornamento> carico{{.operazione = '+', .movimento = record(id, c, 200, inizio)}};
             dati::AGGIORNA_GIACENZE(p, carico);
         },
         [](const QString& c) { return righeGiacenze(dati::SELEZIONA_GIACENZE(0, filtro(c))); },
         [](const QString& c) {
             std::vector<REC_ARTICOLO> tutte = dati::SELEZIONA_GIACENZE(0, filtro(QString()));
             std::erase_if(tutte, [&](const REC_ARTICOLO& r) { return r.CODICE.trimmedBytes() != c.toStdString(); });
             return righeGiacenze(tutte);
         }},
    };
}

// What the look-ups of the codes got wrong against the scan, one text each; the
// bytes the look-ups read go to `letti`.
std::vector<std::string> sbagliate(const Ricerca& r, const QStringList& codici, std::int64_t* letti = nullptr)
{
    std::vector<QStringList> trovate;
    files::resetIoStats();
    for (const QString& c : codici)
        trovate.push_back(r.perCodice(c));
    if (letti)
        *letti = files::ioStats().bytesRead;
    std::vector<std::string> errori;
    for (int i = 0; i < codici.size(); ++i) {
        const QStringList attese = r.perScansione(codici[i]);
        if (trovate[std::size_t(i)] != attese)
            errori.push_back(codici[i].toStdString() + ": " + std::to_string(trovate[std::size_t(i)].size())
                             + " rows instead of " + std::to_string(attese.size()));
    }
    return errori;
}

} // namespace

TEST(RicercaPerCodice, AfterAWriteHereOrByAnotherWorkstationOneArticleIsFoundAsTheScanFindsItReadingLessThanTheFile)
{
    for (const Ricerca& r : ricerche()) {
        SCOPED_TRACE(r.nome);
        TempFolder tmp;
        QDir().mkpath(QFileInfo(r.file()).path());
        r.semina(r.file());
        const QStringList codici = {codice(0),  codice(7),  codice(37),           codice(38),
                                    codice(39), QStringLiteral("ART7"), QStringLiteral("NESSUNO")};
        EXPECT_EQ(sbagliate(r, codici), std::vector<std::string>{}) << "as the file was left";
        std::int64_t letti = 0;
        EXPECT_EQ(sbagliate(r, {codice(7)}, &letti), std::vector<std::string>{});
        EXPECT_LT(letti, QFileInfo(r.file()).size() / 4) << "the article's records, not the whole file";

        // this workstation's save of a record of a code (a lot of the last codes:
        // a lot inserted far from the end moves the file's tail, read again)
        const auto primaDellaScrittura = r.perScansione(codice(38)).size();
        r.scrivi(r.file(), codice(38), 90001);
        ASSERT_EQ(r.perScansione(codice(38)).size(), primaDellaScrittura + 1) << "the record written";
        EXPECT_EQ(sbagliate(r, codici, &letti), std::vector<std::string>{}) << "after this process's write";
        EXPECT_LT(letti, QFileInfo(r.file()).size()) << "what the write reached, not the whole file";

        // another workstation's, then one of this workstation again
        ::usleep(60000); // a file written in these very moments may be half written: a person's pace
        const pid_t altra = ::fork();
        ASSERT_GE(altra, 0);
        if (altra == 0) {
            files::setFactsFile(tmp.file(QStringLiteral("ALTRA.FAT")));
            r.scrivi(r.file(), codice(39), 90002);
            r.scrivi(r.file(), codice(37), 90003);
            _exit(0);
        }
        int stato = 0;
        ::waitpid(altra, &stato, 0);
        ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        ::usleep(60000);
        EXPECT_EQ(sbagliate(r, codici, &letti), std::vector<std::string>{}) << "after another workstation's writes";
        EXPECT_LT(letti, QFileInfo(r.file()).size()) << "what the other's writes reached, not the whole file";
        r.scrivi(r.file(), codice(38), 90004);
        EXPECT_EQ(sbagliate(r, codici), std::vector<std::string>{}) << "after this process's write again";
    }
}
