// The CSV files of the searches and exports.

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"

#include "platform/files/Paths.h"
#include "platform/shell/Shell.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

TEST(FileCsv, WritesTheExportLayoutByteForByte)
{
    TempFolder temp;
    FileCsv csv;
    csv.intestazione({QStringLiteral("Codice"), QStringLiteral("Quantità"), QStringLiteral("Data"),
                      QStringLiteral("Doc.")},
                     QStringLiteral(" ;;;;"));
    // Numbers take a decimal comma and no thousands separator, and day count 45000 becomes
    // 15/03/2023. The second argument of numero is the number of decimals: -0.125 with two gives
    // -0,13, the half rounded away from zero.
    csv.testo(QStringLiteral("BIONDA-33")).numero(1234567.891, 3).data(45000).intero(12).fineRiga();
    csv.testo(QStringLiteral("")).numero(-0.125, 2).data(44990).intero(-7).fineRiga();
    const QString percorso = csv.salva(QStringLiteral("RIC_PROVA.CSV"));

    EXPECT_EQ(percorso, files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_PROVA.CSV")));
    // The text is written in Windows-1252, one byte for the accented letter, with CR LF line ends.
    // An empty field still leaves its semicolon, and the second heading line appears exactly as
    // passed in.
    EXPECT_EQ(readBytes(percorso), QByteArray("Codice;Quantit\xe0;Data;Doc.;\r\n"
                                              " ;;;;\r\n"
                                              "BIONDA-33;1234567,891;15/03/2023;12;\r\n"
                                              ";-0,13;05/03/2023;-7;\r\n"));
}

TEST(FileCsv, ALineBreakInsideAFieldKeepsTheRowOnOneLine)
{
    TempFolder temp;
    FileCsv csv;
    // Carriage return, line feed and tab each turn into one blank, so CR LF leaves two. aggiungi
    // adds its text as it is: the field's own semicolon plus these two make three.
    csv.testo(QStringLiteral("CONSEGNA\r\nAL MATTINO\tPRESTO")).aggiungi(QStringLiteral(";;")).fineRiga();
    // a record's texts as stored, Windows-1252 already
    csv.campo({"ZONA\r\nNORD", " ", "\x80 5"}).campo({}).fineRiga();
    // The three pieces given to campo end up as one field with a single semicolon, and an empty
    // list gives an empty field.
    EXPECT_EQ(readBytes(csv.salva(QStringLiteral("PROVA.CSV"))),
              QByteArray("CONSEGNA  AL MATTINO PRESTO;;;\r\n"
                         "ZONA  NORD \x80 5;;\r\n"));
}

TEST(FileCsv, SavingReplacesTheEarlierExportAndOpeningGoesToTheDesktop)
{
    TempFolder temp;
    FileCsv().testo(QStringLiteral("VECCHIO")).fineRiga().salva(QStringLiteral("PROVA.CSV"));
    const QString percorso = FileCsv().testo(QStringLiteral("NUOVO")).fineRiga().salva(QStringLiteral("PROVA.CSV"));
    EXPECT_EQ(readBytes(percorso), QByteArray("NUOVO;\r\n"));

    QStringList aperti;
    // Records the path and reports success, so no desktop program is launched. The earlier hook is
    // put back right after the call because this one refers to a local list.
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    APRI_CSV(percorso);
    shell::setOpenHook(prima);
    EXPECT_EQ(aperti, QStringList{percorso});
}
