// The wildcards of folder listings, as the data files' system matched them.

#include "platform/files/Paths.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace test_wildcard {

// Each row goes through wildcardMatches on its own, so a change to one matching rule shows up as
// the rows that depend on it.
TEST(Wildcard, NamesMatchAsTheDataFilesSystemMatchedThem)
{
    struct Caso {
        const char* schema;
        const char* nome;
        bool corrisponde;
    };
    // A closing ".*" also fits a name that ends there: "x.xml" fits "*.XML.*", but "x.xmlx" does
    // not, because only a dot or the end may follow XML. Brackets stand for themselves, so
    // "[1].DAT" does not fit "1.DAT".
    const Caso casi[] = {
        {"*", "ARTICOLI.DAT", true},
        {"*.DAT", "articoli.dat", true},
        {"*.DAT", "ARTICOLI.DAT.BAK", false},
        {"*.DAT", "ARTICOLIDAT", false},
        {"*.XML.*", "x.xml", true},
        {"*.XML.*", "x.xml.p7m", true},
        {"*.XML.*", "X.Xml.P7M", true},
        {"*.XML.*", "x.xmlx", false},
        {"*.XML.*", "x.txt", false},
        {"*.*", "LEGGIMI", true},
        {"*.*", "a.b", true},
        {"IT01_00001_DR_*.*", "it01_00001_dr_001.xml", true},
        {"IT01_00001_DR_*.*", "IT01_00001_DR_", true},
        {"IT01_00001_DR_*.*", "IT01_00001_RC_001.xml", false},
        {"MOV*.DAT", "MOV2024.DAT", true},
        {"MOV*.DAT", "XMOV2024.DAT", false},
        {"PERCAGENTE_*.DAT", "percagente_12.dat", true},
        {"?.DGD", "1.DGD", true},
        {"?.DGD", "12.DGD", false},
        {"*A*B*", "xxAyyBzz", true},
        {"*A*B*", "xxByyAzz", false},
        {"[1].DAT", "[1].DAT", true},
        {"[1].DAT", "1.DAT", false},
    };
    for (const Caso& caso : casi) {
        // The name goes first and the pattern second, the reverse of the table's columns; both are
        // QString, so a swap would still compile.
        EXPECT_EQ(files::wildcardMatches(QString::fromUtf8(caso.nome), QString::fromUtf8(caso.schema)), caso.corrisponde)
            << caso.schema << " ~ " << caso.nome;
    }
}

TEST(Wildcard, AListingKeepsTheMatchingFilesAndFoldersWhateverTheirCase)
{
    TempFolder cartella;
    const QString download = cartella.file(QStringLiteral("SDI_DOWNLOAD"));
    QDir().mkpath(download);
    // ".nascosto.xml" fits the pattern too, so its absence below shows that hidden files are left
    // out.
    for (const char* nome : {"a.xml", "B.XML.P7M", "c.Xml.p7m", "d.xmlx", "e.txt", ".nascosto.xml"})
        writeBytesFile(files::joinPath(download, QString::fromLatin1(nome)), "x");
    QDir().mkpath(files::joinPath(download, QStringLiteral("F.XML")));
    // The order counts: capitals sort before small letters, so "F.XML" precedes "a.xml".
    EXPECT_EQ(files::listFolder(download, QStringLiteral("*.XML.*")),
              (QStringList{QStringLiteral("B.XML.P7M"), QStringLiteral("F.XML"), QStringLiteral("a.xml"),
                           QStringLiteral("c.Xml.p7m")}));
    // The folder was created in capitals, so its own name must be found whatever the case too.
    EXPECT_EQ(files::listFolder(cartella.file(QStringLiteral("sdi_download")), QStringLiteral("*.TXT")),
              QStringList{QStringLiteral("e.txt")});
}

} // namespace test_wildcard
