// The golden cases of tests/golden: each folder's inputs run through the runner
// its manifest names, its outputs compared byte for byte with the files kept
// beside them (tests/support/Golden.h).

#include "core/UGLOBALI.h"
#include "core/ULISTVIEW.h"
#include "core/ULISTVIEW_STAMPA.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/ListView.h"

#include "tests/support/Golden.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <stdexcept>
#include <string>

using files::joinPath;

namespace {

QByteArray temporaneo(const char* nome)
{
    return readBytes(joinPath(CARTELLA_TEMP, QString::fromLatin1(nome)));
}

// FLISTVIEW <file> [sort=COLUMN]: the list picker on the file, the column's title
// clicked when given, then ".CSV" pressed. Outputs: TABELLA.CSV, and the printed
// list's recording as report.txt.
GoldenOutputs listPicker(const QStringList& parole, const TempFolder& dati)
{
    // Columns count from 0, so -1 means that no title is clicked and the list keeps the order it
    // opens in.
    int colonna = -1;
    for (const QString& parola : parole.mid(1)) {
        // An unknown word stops the case. Skipping it would run the picker unsorted and show up as
        // a puzzling difference in the outputs.
        if (!parola.startsWith(QLatin1String("sort=")))
            throw std::invalid_argument("FLISTVIEW takes sort=COLUMN, not " + parola.toStdString());
        colonna = parola.section(QLatin1Char('='), 1).toInt();
    }
    // The picker takes its file from this global, so it must be set before the window is shown.
    PERCORSO_ELENCO = dati.file(parole.value(0));
    // Exporting asks the desktop to open the file; the hook answers that it worked, so nothing is
    // launched. The earlier hook is restored once the window has closed.
    const auto apri = shell::setOpenHook([](const QString&) { return true; });
    GoldenOutputs uscite;
    DialogScript script;
    // showModal returns only when the window is closed, so the steps are queued here and run while
    // it is open. The last click has to close it, or the call below would never return.
    script.then<TFLISTVIEW>([&](TFLISTVIEW& f) {
        activate(f);
        if (colonna >= 0)
            clickColumnTitle(*f.LISTA, colonna);
        click(f.BCSV);
        // Taken from the form while it is still open and after the sorting, so the recording
        // covers the same list as the CSV file.
        StampaElenco stampa = f.elencoStampato();
        uscite[QStringLiteral("report.txt")] = dumpReport(report::render(stampa)).toUtf8();
        click(f.BABBANDONA);
    });
    FLISTVIEW().showModal();
    shell::setOpenHook(apri);
    uscite[QStringLiteral("TABELLA.CSV")] = temporaneo("TABELLA.CSV");
    return uscite;
}

// ESPORTA_TABELLA_TESTO <table file>. Output: TABELLA.TXT.
GoldenOutputs tabellaTesto(const QStringList& parole, const TempFolder& dati)
{
    ESPORTA_TABELLA_TESTO(dati.file(parole.value(0)));
    return {{QStringLiteral("TABELLA.TXT"), temporaneo("TABELLA.TXT")}};
}

// ESPORTA_DITTE_TESTO <party file> <kind>. Output: DITTE.TXT.
GoldenOutputs ditteTesto(const QStringList& parole, const TempFolder& dati)
{
    // A missing word reads as an empty text, so a manifest line without a kind passes 0.
    ESPORTA_DITTE_TESTO(dati.file(parole.value(0)), joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.TXT")),
                        parole.value(1).toInt());
    return {{QStringLiteral("DITTE.TXT"), temporaneo("DITTE.TXT")}};
}

} // namespace

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    // Links the runner names used in the manifests to the functions above; a new kind of case
    // needs its entry here.
    runGoldenCases({
        {QStringLiteral("FLISTVIEW"), listPicker},
        {QStringLiteral("ESPORTA_TABELLA_TESTO"), tabellaTesto},
        {QStringLiteral("ESPORTA_DITTE_TESTO"), ditteTesto},
    });
}

TEST(Golden, ADifferenceShowsTheChangedLinesWithTwoAroundThemAndTheirNumbers)
{
    const QByteArray atteso = "uno\r\ndue\r\ntre\r\nquattro\r\ncinque\r\nsei\r\nsette\r\notto\r\nnove\r\n";
    const QByteArray ottenuto = "uno\r\ndue\r\ntr\xe8\r\nquattro\r\ncinque\r\nsei\r\nsette\r\notto\r\nnove\r\ndieci";
    EXPECT_EQ(lineDiff(atteso, ottenuto).toStdString(), "     1: uno\\r\n"
                                                        "     2: due\\r\n"
                                                        "-    3: tre\\r\n"
                                                        "+    3: tr\\xe8\\r\n"
                                                        "     4: quattro\\r\n"
                                                        "     5: cinque\\r\n"
                                                        "   ...\n"
                                                        "     8: otto\\r\n"
                                                        "     9: nove\\r\n"
                                                        "-   10: \n"
                                                        "+   10: dieci\n");
}

// --- record descriptions ---

namespace {

// Writes the description into a fresh data folder; the failure text, or empty.
std::string scriviDescrizione(const TempFolder& dati, const QByteArray& descrizione)
{
    const QString file = dati.file(QStringLiteral("dati.txt"));
    writeBytesFile(file, descrizione);
    // Just std::runtime_error, the type expected for a bad description, is turned into text;
    // another kind of exception passes through and fails the test.
    try {
        writeRecordFiles(file, dati.path());
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(RecordText, FieldsTakeQuotedTextsEscapesDatesRealsAndTheirRolesNames)
{
    TempFolder dati;
    // The description is UTF-8 and has one record per line, with extra blanks, an empty line and a
    // comment among them. A "file" line opens the next file with its own record type, and one
    // followed by no records still creates a file of zero bytes.
    ASSERT_EQ(scriviDescrizione(dati, "# two files\n"
                                      "file DATI_GEN/CODIFICHE.TAB REC_ARTICOLO\n"
                                      "ID=7 CODICE=B-33 DESCRIZIONE=\"Bionda \\\"33\\\" \\\\ citt\xc3\xa0\\r\\n\" "
                                      "SCADENZA=05/03/2024 QUANTITA=-2.5 TIPO_ARTICOLO=5\n"
                                      "  ID=8   CODICE=\"\"\n"
                                      "\n"
                                      "file TEMP_TORVENAL/1.PGM REC_PAGAMENTO\n"
                                      "NUMERO_PAGAMENTO=3 IMPORTO=122.5 DATA_PAGAMENTO=31/12/2024\n"
                                      "file TEMP_TORVENAL/VUOTO.TAB REC_TABELLA\n"),
              "");
    const auto articoli = files::readRecords<REC_ARTICOLO>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")));
    ASSERT_EQ(articoli.size(), 2u);
    EXPECT_EQ(articoli[0].ID, 7);
    // "B-33" has four characters, so sixteen blanks were added to fill the field.
    EXPECT_EQ(articoli[0].CODICE.length(), 20u) << "blank-filled";
    const QString descrizione = QStringLiteral("Bionda \"33\" \\ città\r\n");
    // The field is longer than the text and ends in blanks, so just its beginning is compared.
    // This also shows that the escapes for quote, backslash, CR and LF were resolved.
    EXPECT_EQ(articoli[0].DESCRIZIONE.text().left(descrizione.size()).toStdString(), descrizione.toStdString());
    EXPECT_EQ(articoli[0].SCADENZA, *files::parseDayCount(QStringLiteral("05/03/2024")));
    EXPECT_EQ(articoli[0].QUANTITA, -2.5);
    EXPECT_EQ(articoli[0].TIPO_ARTICOLO, 5);
    EXPECT_EQ(articoli[1].ID, 8);
    EXPECT_EQ(articoli[1].CODICE.trimmedBytes(), "");
    const auto pagamenti = files::readRecords<REC_PAGAMENTO>(joinPath(CARTELLA_TEMP, QStringLiteral("1.PGM")));
    ASSERT_EQ(pagamenti.size(), 1u);
    EXPECT_EQ(pagamenti[0].NUMERO_PAGAMENTO, 3);
    EXPECT_EQ(pagamenti[0].IMPORTO, 122.5);
    EXPECT_EQ(pagamenti[0].DATA_PAGAMENTO, *files::parseDayCount(QStringLiteral("31/12/2024")));
    EXPECT_TRUE(files::fileExists(joinPath(CARTELLA_TEMP, QStringLiteral("VUOTO.TAB"))));
    EXPECT_EQ(files::fileSize(joinPath(CARTELLA_TEMP, QStringLiteral("VUOTO.TAB"))), 0);
}

TEST(RecordText, WhatCannotBeReadIsReportedWithItsLine)
{
    const struct {
        const char* descrizione;
        const char* errore; // the end of the message
    } casi[] = {
        {"ID=1\n", ":1: a record before any \"file\" line"},
        {"file A.DAT\n", ":1: \"file <path> <record type>\" expected, with a type of RecordText.cpp"},
        {"file A.DAT REC_NESSUNO\n", ":1: \"file <path> <record type>\" expected, with a type of RecordText.cpp"},
        {"file A.DAT REC_LOTTO\n\nNUMERO=1 COLORE=ROSSO\n", ":3: no field COLORE in this record type"},
        {"file A.DAT REC_LOTTO\nNUMERO=uno\n", ":2: NUMERO cannot hold \"uno\""},
        {"file A.DAT REC_ARTICOLO\nSCADENZA=31/02/2024\n", ":2: SCADENZA cannot hold \"31/02/2024\""},
        {"file A.DAT REC_LOTTO\nLOTTO=\"L1\n", ":2: the quotes of LOTTO are not closed"},
        {"file A.DAT REC_LOTTO\nLOTTO=\"\xc5\x81\"\n", ":2: LOTTO cannot hold \"\xc5\x81\""},
        {"file A.DAT REC_LOTTO\nLOTTO L1\n", ":2: FIELD=value expected at \"LOTTO L1\""},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.descrizione);
        TempFolder dati;
        const std::string errore = scriviDescrizione(dati, caso.descrizione);
        // Just the end is compared, because the message begins with the path of the description,
        // which changes with each temporary folder.
        EXPECT_TRUE(errore.ends_with(caso.errore)) << errore;
        // In several cases the "file" line is valid and the error comes later, so the whole
        // description must be read before the first file is written.
        EXPECT_FALSE(files::fileExists(dati.file(QStringLiteral("A.DAT")))) << "nothing written";
    }
}
