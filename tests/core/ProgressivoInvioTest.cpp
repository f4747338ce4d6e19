// The transmission progressive of the e-invoice files, drawn from the counter
// file every workstation shares, and the name of the file it goes into.

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UKIT_FORM.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"

#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>

#include <memory>
#include <set>
#include <vector>

using files::joinPath;

namespace test_progressivo {

// Worked out at each call because CARTELLA_DATI_GEN changes with every TempFolder; a constant
// would keep the path of an earlier one.
QString contatore()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("NPU_SDI.TAB"));
}

// A day of the year of the document.
double delAnno(int anno)
{
    return giorno(anno, 3, 15);
}

// Leaves a counter file with a single record: ID is the last number drawn, not the next, and
// CHIRIF is the series letter as a character code.
void scriviContatore(std::int32_t id, std::int32_t serie)
{
    REC_TABELLA r = dati::nuovo<REC_TABELLA>();
    r.ID = id;
    r.CHIRIF = serie;
    files::writeRecords(contatore(), std::vector<REC_TABELLA>{r});
}

} // namespace test_progressivo

using test_progressivo::contatore;
using test_progressivo::delAnno;
using test_progressivo::scriviContatore;

TEST(ProgressivoInvio, FollowsTheCounterItsSeriesAndTheYearOfTheDocument)
{
    struct Caso {
        const char* nome;
        std::int32_t id;    // -1: no counter file
        std::int32_t serie;
        int anno;
        bool legna;
        const char* atteso;
        std::int32_t idDopo;
        std::int32_t serieDopo;
    };
    // Without LEGNA.TXT a series runs to 999, so 999 in A is followed by B001. With it an L
    // follows the series and two digits remain: 41 in C gives CL42, while both 99 and 500 move on
    // to DL01.
    const std::vector<Caso> casi = {
        {"primo di sempre", -1, 0, 2019, false, "A001B", 1, 'A'},
        {"fine della serie A", 999, 'A', 2024, false, "B001G", 1, 'B'},
        {"dopo la Z le minuscole", 999, 'Z', 2026, false, "a001I", 1, 'a'},
        {"ultimo anno", 6, 'A', 2043, false, "A007Z", 7, 'A'},
        {"con LEGNA.TXT", 41, 'C', 2026, true, "CL42I", 42, 'C'},
        {"con LEGNA.TXT oltre 99 la serie seguente", 99, 'C', 2026, true, "DL01I", 1, 'D'},
        {"LEGNA.TXT a contatore alto", 500, 'C', 2026, true, "DL01I", 1, 'D'},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        // With id -1 nothing is written, and the draw itself has to create the file with number 1
        // in series A.
        if (c.id >= 0)
            scriviContatore(c.id, c.serie);
        if (c.legna)
            files::writeBytes(joinPath(CARTELLA_DATI_GEN, QStringLiteral("LEGNA.TXT")), "1");
        const QString progressivo = dati::NUOVO_PROGRESSIVO_INVIO(delAnno(c.anno));
        // The result is padded with five blanks to ten characters.
        EXPECT_EQ(progressivo, QString::fromLatin1(c.atteso) + QStringLiteral("     "));
        const auto dopo = files::readRecords<REC_TABELLA>(contatore());
        ASSERT_EQ(dopo.size(), 1u);
        EXPECT_EQ(dopo[0].ID, c.idDopo);
        EXPECT_EQ(dopo[0].CHIRIF, c.serieDopo);
    }
}

TEST(ProgressivoInvio, DocumentsOfTwoYearsTakeConsecutiveCountersWithTheirYearLetters)
{
    TempFolder cartella;
    scriviContatore(6, 'A');
    // This overload takes no date; the year comes from the global DOCUMENTO_LETTO.
    DOCUMENTO_LETTO.DATA = delAnno(2019);
    QString primo;
    NUOVO_PROGRESSIVO_INVIO(primo);
    EXPECT_EQ(primo, QStringLiteral("A007B     "));
    // The counter goes on from 7 to 8 although the year changes: the years share one sequence and
    // differ only in the last letter.
    EXPECT_EQ(dati::NUOVO_PROGRESSIVO_INVIO(delAnno(2020)).trimmed(), QStringLiteral("A008C"));
}

TEST(ProgressivoInvio, AYearWithoutALetterOrEverySeriesUsedIsRefusedWithTheCounterUntouched)
{
    struct Caso {
        const char* nome;
        std::int32_t id;
        std::int32_t serie;
        int anno;
        const char* messaggio;
    };
    // 2017 and 2044 lie just outside the range from A to Z, and z is the last series, so nothing
    // can follow its 999.
    const std::vector<Caso> casi = {
        {"prima del 2018", 5, 'A', 2017, "2017"},
        {"dopo il 2043", 5, 'A', 2044, "2044"},
        {"dopo la z", 999, 'z', 2026, "TUTTI I PROGRESSIVI"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        scriviContatore(c.id, c.serie);
        const QByteArray prima = readBytes(contatore());
        try {
            dati::NUOVO_PROGRESSIVO_INVIO(delAnno(c.anno));
            // Records a failure when no exception is thrown; otherwise the case would pass
            // unnoticed.
            ADD_FAILURE() << "a progressive was drawn";
        } catch (const dati::ProgressivoNonDisponibile& e) {
            EXPECT_TRUE(e.messaggio().contains(QString::fromLatin1(c.messaggio))) << e.messaggio().toStdString();
        }
        EXPECT_EQ(readBytes(contatore()), prima);
        // The lock is a file beside the counter with a dollar sign added to its name. Left behind
        // by the exception, it would hold up the other workstations.
        EXPECT_FALSE(files::fileExists(contatore() + QLatin1Char('$'))) << "the lock stayed taken";
    }
}

TEST(ProgressivoInvio, AFailingStepLeavesTheCounterAsItWas)
{
    // The counter is prepared at 41 in series B, and the draw then runs inside OPERAZIONE_PROTETTA
    // with its writing steps made to fail.
    expectEveryFailingStepLeavesTheFiles([] { scriviContatore(41, 'B'); },
                                         [](const std::function<void()>& primaDiScrivere) {
                                             return writeStepsOf(primaDiScrivere, [] {
                                                 OPERAZIONE_PROTETTA(
                                                     [] { dati::NUOVO_PROGRESSIVO_INVIO(delAnno(2026)); });
                                             });
                                         },
                                         1);
}

TEST(ProgressivoInvio, TwoWorkstationsDrawingAtOnceNeverGetTheSameOne)
{
    // Both processes together must stay within 999 draws, or the counter would pass to the next
    // series and the last check on ID would no longer hold; 400 is well inside.
    constexpr int kVolte = 200;
    TempFolder cartella;
    std::vector<std::unique_ptr<QProcess>> processi;
    // Both are started before either is waited for, so that their draws overlap.
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(PROGRESSIVO_CONTENDER), {cartella.path(), QString::number(kVolte)});
        processi.push_back(std::move(p));
    }
    std::set<QString> visti;
    for (auto& p : processi) {
        ASSERT_TRUE(p->waitForFinished(60000)) << "a workstation did not finish";
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList righe = QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(righe.size(), kVolte);
        // The set drops duplicates, so it reaches 400 only if no progressive was handed out twice.
        for (const QString& r : righe)
            visti.insert(r);
    }
    EXPECT_EQ(visti.size(), 2u * kVolte);
    // Also rules out lost or skipped numbers: 400 draws must leave the counter at exactly 400.
    EXPECT_EQ(files::readRecords<REC_TABELLA>(contatore()).at(0).ID, 2 * kVolte);
}

TEST(NomeFileFatturaPa, IsNamedByTheFiscalCodeOfAPersonOrAFilledOneElseByTheVatNumber)
{
    struct Caso {
        const char* nome;
        std::int32_t tipoSoggetto;
        const char* partitaIva;
        const char* codiceFiscale;
        const char* atteso;
    };
    // A company (2) uses its fiscal code when filled and its VAT number otherwise. A person (1)
    // uses the fiscal code even when it is empty, which leaves nothing between IT and the
    // underscore.
    const std::vector<Caso> casi = {
        {"societa, codice fiscale uguale", 2, "01234567890", "01234567890", "IT01234567890_A001B.XML"},
        {"societa, codice fiscale vuoto", 2, "01234567890", "", "IT01234567890_A001B.XML"},
        {"societa, codice fiscale diverso", 2, "01234567890", "98765432109", "IT98765432109_A001B.XML"},
        {"persona", 1, "01234567890", "RSSMRA80A01H501U", "ITRSSMRA80A01H501U_A001B.XML"},
        {"persona senza codice fiscale", 1, "01234567890", "", "IT_A001B.XML"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        REC_SEDE azienda = dati::nuovo<REC_SEDE>();
        azienda.TIPOSO = c.tipoSoggetto;
        azienda.PARIVA.setText(QString::fromLatin1(c.partitaIva));
        azienda.CODFIS.setText(QString::fromLatin1(c.codiceFiscale));
        // The progressive is passed with its padding, which must not reach the file name.
        EXPECT_EQ(dati::NOME_FILE_FATTURA_PA(azienda, QStringLiteral("A001B     ")), QString::fromLatin1(c.atteso));
    }
}
