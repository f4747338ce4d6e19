// Year folders, the last day of a month and the manual's pages.

#include "core/UGLOBALI.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"

#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <chrono>
#include <thread>

using files::joinPath;

namespace {

// Writes the deposit table with identifiers counted from 1 and each code in INTER1. A TempFolder
// must exist first, because the path comes from the global data folder.
void scriviDepositi(const std::vector<std::int32_t>& codici)
{
    std::vector<REC_DITTA> depositi;
    for (std::int32_t codice : codici) {
        const auto id = static_cast<std::int32_t>(depositi.size()) + 1;
        depositi.push_back(record<REC_DITTA>(id, [&](REC_DITTA& d) { d.INTER1 = codice; }));
    }
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")), depositi);
}

// Files are listed too, so a stray file in the year folder would also break the comparison. The
// list is sorted because attese sorts its own.
QStringList sottocartelle(const QString& cartella)
{
    QStringList nomi = QDir(cartella).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    nomi.sort();
    return nomi;
}

QStringList attese(const QStringList& depositi)
{
    // The pairs for 10000 and 20000 belong to the fixed 27 and are there even without a deposit
    // table. Each deposit adds two more: codes 5 and 123 bring the total to 31.
    QStringList nomi = {"PRODUZIONI",    "XAB",           "DDT",           "NOTE_CONS",     "FATTURE_XD",
                        "FATTURE_ACC",   "FATTURE_DDT",   "FATTURE_XAB",   "RICEVUTE",      "SCONTRINI",
                        "NOTE_CREDITO",  "PDF",           "PRO_FORMA",     "FATTURE_IMM",   "FATTURE_ACC_10000",
                        "DDT_10000",     "FATTURE_ACC_20000", "DDT_20000", "ACQ_CARDDT",    "ACQ_CARFAT",
                        "ACQ_CARALT",    "ACQ_NOTE_CRED", "ACQ_DIVERSI",   "TASSE",         "ACQ_DIFFERITE",
                        "ORDINI",        "SDI"};
    EXPECT_EQ(nomi.size(), 27);
    for (const QString& codice : depositi)
        nomi << QStringLiteral("FATTURE_ACC_") + codice << QStringLiteral("DDT_") + codice;
    nomi.sort();
    return nomi;
}

} // namespace

TEST(ImpostaAnno, CreatesTheYearFolderItsSubfoldersAndTwoPerDeposit)
{
    TempFolder tmp;
    scriviDepositi({5, 123});
    EXPECT_EQ(CARTELLE_ANNO().size(), 27);
    EXPECT_TRUE(IMPOSTA_ANNO(giorno(2037, 12, 31)));
    EXPECT_EQ(CARTELLA_ANNO, tmp.file("2037"));
    EXPECT_EQ(sottocartelle(tmp.file("2037")), attese({"5", "123"}));
}

TEST(ImpostaAnno, YearOutsideTwoThousandOneToTwoThousandThirtySevenChangesNothing)
{
    struct Case {
        double data;
        bool gestito;
        const char* cartella;
    };
    // The days just outside the range stand next to the first and last years inside it: 31/12/2000
    // is refused and 01/01/2001 accepted, 31/12/2037 accepted and 01/01/2038 refused.
    const Case cases[] = {
        {giorno(2001, 1, 1), true, "2001"},   {giorno(2037, 12, 31), true, "2037"},
        {giorno(2000, 12, 31), false, "2000"}, {giorno(2038, 1, 1), false, "2038"},
        {giorno(1999, 6, 15), false, "1999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cartella);
        TempFolder tmp;
        // A marker that no valid call produces. A refused year must leave it in place, while an
        // accepted one replaces it with the new folder.
        CARTELLA_ANNO = QStringLiteral("/precedente");
        EXPECT_EQ(IMPOSTA_ANNO(c.data), c.gestito);
        EXPECT_EQ(files::folderExists(tmp.file(c.cartella)), c.gestito);
        EXPECT_EQ(CARTELLA_ANNO, c.gestito ? tmp.file(c.cartella) : QStringLiteral("/precedente"));
        if (!c.gestito) {
            EXPECT_TRUE(MESSAGGIO_ANNO_NON_GESTITO(c.data).contains(QLatin1String(c.cartella)));
        }
    }
}

TEST(ImpostaAnno, DepositAddedLaterGetsItsFoldersAtTheNextCallAndNothingElseChanges)
{
    TempFolder tmp;
    EXPECT_TRUE(IMPOSTA_ANNO(giorno(2024, 3, 1)));
    EXPECT_EQ(sottocartelle(tmp.file("2024")), attese({}));
    const QString registro = tmp.file("2024/DDT/REGISTRO.DAT");
    // Stands for data already kept in the year. The second call has to add the two new folders
    // without touching these bytes.
    writeBytesFile(registro, QByteArray(416, 'x'));

    scriviDepositi({40000});
    EXPECT_TRUE(IMPOSTA_ANNO(giorno(2024, 11, 30)));
    EXPECT_EQ(sottocartelle(tmp.file("2024")), attese({"40000"}));
    EXPECT_EQ(readBytes(registro), QByteArray(416, 'x'));
}

// A year found whole is not looked over again while it stays as it was; a
// subfolder removed or a deposit added after that is seen at the next call.
TEST(ImpostaAnno, YearFoundWholeStillNoticesARemovedSubfolderAndANewDeposit)
{
    TempFolder tmp;
    EXPECT_TRUE(IMPOSTA_ANNO(giorno(2024, 3, 1)));
    // past the seconds in which a change may not show in a folder's times yet
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    // The first call after the wait can find the year whole and settled; the next one, in another
    // month of the same year, then runs on that finding.
    EXPECT_TRUE(IMPOSTA_ANNO(giorno(2024, 3, 1)));
    EXPECT_TRUE(IMPOSTA_ANNO(giorno(2024, 4, 1)));

    // Removed after the year was found whole, so the folder comes back only if the next call
    // notices the change instead of relying on what it found before.
    ASSERT_TRUE(QDir(tmp.file("2024/FATTURE_IMM")).removeRecursively());
    EXPECT_TRUE(IMPOSTA_ANNO(giorno(2024, 5, 1)));
    EXPECT_EQ(sottocartelle(tmp.file("2024")), attese({}));

    // Putting the subfolder back has just changed the year folder, so the wait is repeated before
    // the year can count as settled again.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    EXPECT_TRUE(IMPOSTA_ANNO(giorno(2024, 5, 1)));
    // This changes the deposit table and not the year folder, so watching the year folder alone
    // would miss it.
    scriviDepositi({40000});
    EXPECT_TRUE(IMPOSTA_ANNO(giorno(2024, 6, 1)));
    EXPECT_EQ(sottocartelle(tmp.file("2024")), attese({"40000"}));
}

TEST(FineMese, LastDayOfTheMonthInTheSameFormat)
{
    // 2000 is divisible by 400 and keeps its 29 February, whereas 2100 does not. A date that is
    // already the last of its month stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"15/02/2024", "29/02/2024"}, {"15/02/2023", "28/02/2023"}, {"01/04/2025", "30/04/2025"},
        {"31/12/2024", "31/12/2024"}, {"01/01/2026", "31/01/2026"}, {"30/11/2030", "30/11/2030"},
        {"10/02/2000", "29/02/2000"},
        // divisible by 4 but not a leap year: there is no 29/02/2100
        {"10/02/2100", "28/02/2100"},
    };
    for (const auto& [data, fine] : cases) {
        QString testo = QString::fromLatin1(data);
        // The text is changed in place, so the same variable is both input and result.
        FINE_MESE(testo);
        EXPECT_EQ(testo, QString::fromLatin1(fine)) << data;
    }
}

TEST(ApriManuale, OpensThePagesPdfAtTheManualsAddress)
{
    QStringList aperti;
    const auto previous = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    // The page is passed without its extension: "112" is opened as 112.pdf below the manual's
    // address.
    APRI_MANUALE(QStringLiteral("112"));
    shell::setOpenHook(previous);
    EXPECT_EQ(aperti, QStringList{INDIRIZZO_MANUALE + QStringLiteral("112.pdf")});
}
