// The reader of the purchase registers: the documents of a register in file
// order with their lines, the lines of a code in the order of the registers
// asked, the files spelled in another case, the years that have no year folder
// of the system, a run that reads each file once and a year only when a walk
// reaches it, and a damaged file reported.

#include "stock/UKIT_ACQUISTI.h"

#include "platform/files/FileError.h"
#include "platform/files/IoStats.h"

#include "tests/stock/AcquistiTest.h"
#include "tests/support/TempFolder.h"

#include <QDir>

#include <map>
#include <string_view>

#include <gtest/gtest.h>

namespace test_acquisti {

// "<register>/<document id>/<lot>" of each line.
QStringList provenienze(const std::vector<dati::RigaAcquisto>& righe)
{
    QStringList out;
    for (const dati::RigaAcquisto& r : righe)
        out << QStringLiteral("%1/%2/%3")
                   .arg(r.documento->registro)
                   .arg(r.documento->documento.ID)
                   .arg(r.riga->LOTTO.text().trimmed());
    return out;
}

TEST(Acquisti, TheDocumentsOfARegisterComeInFileOrderWithTheirLines)
{
    TempFolder cartella;
    scriviRegistro(2025, 13,
                   {{fattura(5, 2025), {rigaAcquisto(1, "MALTO", "L1", 0.8), rigaAcquisto(2, "LUPPOLO", "H1", 20)}},
                    {fattura(2, 2025), {rigaAcquisto(1, "MALTO", "L2", 0.9)}},
                    {fattura(9, 2025), {rigaAcquisto(1, "MALTO", "L3", 1)}}});
    files::removeFile(files::joinPath(cartellaRegistro(2025, 13), QStringLiteral("9.DTT")));
    scriviRegistro(2025, 11, {{fattura(1, 2025), {rigaAcquisto(1, "MALTO", "L1", 0.5)}}});

    const dati::AcquistiAnno anno(2025, {12, 13});
    const auto& documenti = anno.documenti(13);
    ASSERT_EQ(documenti.size(), 3u);
    std::vector<std::pair<std::int32_t, std::size_t>> idERighe;
    for (const dati::DocumentoAcquisto& d : documenti)
        idERighe.emplace_back(d.documento.ID, d.righe.size());
    EXPECT_EQ(idERighe, (std::vector<std::pair<std::int32_t, std::size_t>>{{5, 2}, {2, 1}, {9, 0}}))
        << "a document without its lines file has no lines";
    EXPECT_EQ(documenti[0].righe[1].CODICE.text().trimmed(), QStringLiteral("LUPPOLO"));
    EXPECT_EQ(documenti[0].registro, 13);
    EXPECT_TRUE(anno.documenti(12).empty()) << "a missing register";
    EXPECT_TRUE(anno.documenti(11).empty()) << "a register not asked for";
    EXPECT_EQ(provenienze(anno.righe("MALTO")), (QStringList{"13/5/L1", "13/2/L2"}));
}

// The registers are walked in the order each report asks for; a register folder
// and a lines file spelled in small letters, as a case-blind disk left them, are
// read all the same; the code is compared trimmed.
TEST(Acquisti, TheLinesOfACodeFollowTheRegistersInTheOrderAskedThenTheFiles)
{
    TempFolder cartella;
    scriviRegistro(2026, 12, {{fattura(3), {rigaAcquisto(1, "MALTO", "A", 1.0), rigaAcquisto(2, "LIEVITO", "Y", 5)}}});
    scriviRegistro(2026, 13,
                   {{fattura(1), {rigaAcquisto(1, "MALTO", "B", 1.1)}},
                    {fattura(4), {rigaAcquisto(1, "MALTO", "C", 1.2), rigaAcquisto(2, "MALTO", "D", 1.3)}}});
    scriviRegistro(2026, 15, {{fattura(7), {rigaAcquisto(1, "MALTO", "E", 1.4)}}});
    scriviRegistro(2026, 11, {{fattura(2), {rigaAcquisto(1, "MALTO", "F", 1.5)}}});
    const QString diversi = cartellaRegistro(2026, 15);
    ASSERT_TRUE(QDir(diversi).rename(QStringLiteral("7.DTT"), QStringLiteral("7.dtt")));
    QDir cartellaAnno(cartella.file(QStringLiteral("2026")));
    ASSERT_TRUE(cartellaAnno.rename(QStringLiteral("ACQ_DIVERSI"), QStringLiteral("acq_diversi")));

    struct Caso {
        const char* nome;
        std::vector<std::int32_t> registri;
        QStringList righe;
    };
    const std::vector<Caso> casi = {
        {"the supplier invoices", dati::REGISTRI_FATTURE_ACQUISTO, {"12/3/A", "13/1/B", "13/4/C", "13/4/D", "15/7/E"}},
        {"from the last register down to the transport documents", {15, 14, 13, 12, 11},
         {"15/7/E", "13/1/B", "13/4/C", "13/4/D", "12/3/A", "11/2/F"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const dati::AcquistiAnno anno(2026, c.registri);
        EXPECT_EQ(provenienze(anno.righe("MALTO")), c.righe);
        EXPECT_EQ(provenienze(anno.righe(" MALTO  ")), c.righe);
        EXPECT_EQ(provenienze(anno.righe("LIEVITO")), QStringList{"12/3/Y"});
        EXPECT_TRUE(anno.righe("MALT").empty());
    }
}

// A year outside 2001-2037 has no year folder of the system: a folder named
// after it is not read.
TEST(Acquisti, AYearOutsideTheManagedOnesGivesNothing)
{
    TempFolder cartella;
    const struct {
        int anno;
        bool letto;
    } casi[] = {{2000, false}, {2001, true}, {2037, true}, {2038, false}, {0, false}};
    for (const auto& c : casi)
        scriviRegistro(c.anno, 13, {{fattura(1, 2026), {rigaAcquisto(1, "MALTO", "L1", 1)}}});
    for (const auto& c : casi) {
        SCOPED_TRACE(c.anno);
        const dati::AcquistiAnno anno(c.anno, dati::REGISTRI_FATTURE_ACQUISTO);
        EXPECT_EQ(anno.documenti(13).size(), c.letto ? 1u : 0u);
        EXPECT_EQ(anno.righe("MALTO").size(), c.letto ? 1u : 0u);
    }
}

// The prices of a lot are searched from its year back five years; a run reads a
// year when a walk first reaches it, and every file once however many walks.
TEST(Acquisti, ARunReadsEachFileOnceAndAYearOnlyWhenAWalkReachesIt)
{
    TempFolder cartella;
    EXPECT_EQ(dati::ANNI_PREZZI_ACQUISTO(2026), (std::vector<int>{2026, 2025, 2024, 2023, 2022, 2021}));
    scriviRegistro(2026, 13, {{fattura(1), {rigaAcquisto(1, "MALTO", "L1", 1)}}});
    scriviRegistro(2025, 13, {{fattura(1, 2025), {rigaAcquisto(1, "LUPPOLO", "H1", 2)}}});
    scriviRegistro(2024, 12, {{fattura(1, 2024), {rigaAcquisto(1, "LUPPOLO", "H2", 3)}}});
    files::resetIoStats();

    dati::ArchivioAcquisti acquisti(dati::REGISTRI_FATTURE_ACQUISTO);
    const auto anni = dati::ANNI_PREZZI_ACQUISTO(2026);
    EXPECT_FALSE(acquisti.perOgniRiga("MALTO", anni, [](const dati::RigaAcquisto&) { return false; }));
    for (const auto& [percorso, letture] : files::ioStats().readsPerFile)
        EXPECT_FALSE(percorso.contains(QStringLiteral("/2025/"))) << percorso.toStdString();

    QStringList lotti;
    EXPECT_TRUE(acquisti.perOgniRiga("LUPPOLO", anni, [&](const dati::RigaAcquisto& r) {
        lotti << r.riga->LOTTO.text().trimmed();
        return true;
    }));
    EXPECT_EQ(lotti, (QStringList{"H1", "H2"}));
    EXPECT_TRUE(acquisti.perOgniRiga("MALTO", anni, [](const dati::RigaAcquisto&) { return true; }));

    int registriLetti = 0;
    for (const auto& [percorso, letture] : files::ioStats().readsPerFile) {
        EXPECT_EQ(letture, 1) << percorso.toStdString();
        registriLetti += percorso.endsWith(NOME_REGISTRO);
    }
    EXPECT_EQ(registriLetti, 3);
}

// Many walks in one pass: each walk is handed the lines of its code as a walk of
// its own through the archive would be, in the same order, up to the line where
// it ends; two walks of one code go on apart; the lines of one document share
// its number; a year is read only while a walk goes on, each file once.
TEST(Acquisti, ManyWalksInOnePassSeeWhatEachWalkAloneWouldSee)
{
    TempFolder cartella;
    scriviRegistro(2026, 13,
                   {{fattura(1), {rigaAcquisto(1, "MALTO", "L1", 1), rigaAcquisto(2, "LUPPOLO", "H1", 2)}},
                    {fattura(2), {rigaAcquisto(1, "MALTO", "L2", 3), rigaAcquisto(2, "MALTO", "L3", 4)}}});
    scriviRegistro(2026, 12, {{fattura(5), {rigaAcquisto(1, "LUPPOLO", "H2", 5)}}});
    scriviRegistro(2025, 14, {{fattura(1, 2025), {rigaAcquisto(1, "MALTO", "L4", 6)}}});
    scriviRegistro(2024, 13, {{fattura(1, 2024), {rigaAcquisto(1, "LIEVITO", "Y1", 7)}}});
    const auto anni = dati::ANNI_PREZZI_ACQUISTO(2026);

    // each walk: its code and the lot whose line ends it (none: it walks to the end)
    struct Cammino {
        const char* codice;
        const char* finoA;
    };
    const struct {
        const char* nome;
        std::vector<Cammino> cammini;
        bool letto2024;
    } casi[] = {
        {"every walk to its end", {{"MALTO", ""}, {"LUPPOLO", ""}, {"LIEVITO", ""}}, true},
        {"two walks of one code, one ended early", {{"MALTO", "L2"}, {" MALTO ", ""}}, true},
        {"every walk ended in the newest years", {{"MALTO", "L4"}, {"LUPPOLO", "H1"}}, false},
        {"a code never bought", {{"ORZO", ""}}, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<QStringList> attese;
        dati::ArchivioAcquisti archivio(dati::REGISTRI_FATTURE_ACQUISTO);
        for (const Cammino& k : c.cammini) {
            QStringList lotti;
            archivio.perOgniRiga(k.codice, anni, [&](const dati::RigaAcquisto& r) {
                lotti << r.riga->LOTTO.text().trimmed();
                return r.riga->LOTTO.text().trimmed() != QLatin1String(k.finoA);
            });
            attese.push_back(lotti);
        }

        files::resetIoStats();
        std::vector<std::string_view> codici;
        for (const Cammino& k : c.cammini)
            codici.emplace_back(k.codice);
        std::vector<QStringList> viste(codici.size());
        std::map<QString, std::size_t> documentoDelLotto;
        dati::PER_OGNI_RIGA_DEI_CODICI(dati::REGISTRI_FATTURE_ACQUISTO, anni, codici,
                                       [&](std::size_t i, std::size_t documento, const REC_DETTAGLIO& r) {
            const QString lotto = r.LOTTO.text().trimmed();
            viste[i] << lotto;
            documentoDelLotto[lotto] = documento;
            return lotto != QLatin1String(c.cammini[i].finoA);
        });
        EXPECT_EQ(viste, attese);
        if (documentoDelLotto.count(QStringLiteral("L2")) && documentoDelLotto.count(QStringLiteral("L3"))) {
            EXPECT_EQ(documentoDelLotto[QStringLiteral("L2")], documentoDelLotto[QStringLiteral("L3")]);
            EXPECT_NE(documentoDelLotto[QStringLiteral("L1")], documentoDelLotto[QStringLiteral("L2")]);
        }
        bool letto2024 = false;
        for (const auto& [percorso, letture] : files::ioStats().readsPerFile) {
            EXPECT_EQ(letture, 1) << percorso.toStdString();
            letto2024 |= percorso.contains(QStringLiteral("/2024/"));
        }
        EXPECT_EQ(letto2024, c.letto2024);
    }
}

// A register or a lines file whose size is not a whole number of records is not
// taken for an empty one: the error names it.
TEST(Acquisti, ADamagedRegisterOrLinesFileIsReported)
{
    for (const char* danneggiato : {"REGISTRO.DAT", "1.DTT"}) {
        SCOPED_TRACE(danneggiato);
        TempFolder cartella;
        scriviRegistro(2026, 13, {{fattura(1), {rigaAcquisto(1, "MALTO", "L1", 1)}}});
        const QString percorso = files::joinPath(cartellaRegistro(2026, 13), QLatin1String(danneggiato));
        writeBytesFile(percorso, readBytes(percorso) + "x");
        try {
            const dati::AcquistiAnno anno(2026, dati::REGISTRI_FATTURE_ACQUISTO);
            ADD_FAILURE() << "read as sound";
        } catch (const files::FileError& e) {
            EXPECT_TRUE(e.path().endsWith(QLatin1String(danneggiato))) << e.path().toStdString();
        }
    }
}

} // namespace test_acquisti
