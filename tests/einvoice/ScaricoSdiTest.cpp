// The saving of a received supplier e-invoice file, whichever way it came: an
// invoice into the archive and the waiting folder, a metadata file into the
// archive with its reception file; byte for byte, replacing a file of the same
// name whatever its case, all of one call or none, and never under a name a
// listing of e-invoice files would read half written; the invoices received
// already, by name or SDI identifier.

#include "einvoice/USCARICO_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "einvoice/fatturapa/UFILE_SDI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"

#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>

#include <stdexcept>

namespace test_scarico_sdi {

using files::joinPath;

QString download(const QString& nome = {})
{
    const QString cartella = joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
    return nome.isEmpty() ? cartella : joinPath(cartella, nome);
}

QString daRegistrare(const QString& nome = {})
{
    const QString cartella = joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE"));
    return nome.isEmpty() ? cartella : joinPath(cartella, nome);
}

// Every byte value from 0 to 255 after an XML start: what a signed file may hold.
QByteArray fatturaFirmata()
{
    QByteArray b("0\x82<ProgressivoInvio>00001</ProgressivoInvio>");
    for (int i = 0; i < 256; ++i)
        b.append(static_cast<char>(i));
    return b;
}

const QByteArray METADATI = "<?xml version=\"1.0\"?>\r\n<MetadatiInvioFile>\r\n\t<IdentificativoSdI>4711</IdentificativoSdI>"
                            "\r\n\t<Note>Caff\xC3\xA8</Note>\r\n</MetadatiInvioFile>\r\n";

TEST(ScaricoSdi, TheTextOfAFileAndTheValueOfAnElement)
{
    EXPECT_EQ(TESTO_FILE_SDI(METADATI), QByteArray("<?xml version=\"1.0\"?><MetadatiInvioFile><IdentificativoSdI>4711"
                                                   "</IdentificativoSdI><Note>Caff\xC3\xA8</Note></MetadatiInvioFile>"));
    const QByteArray testo = TESTO_FILE_SDI(METADATI);
    EXPECT_EQ(VALORE_ELEMENTO_SDI(testo, "IdentificativoSdI"), QByteArray("4711"));
    EXPECT_EQ(VALORE_ELEMENTO_SDI(testo, "Note"), QByteArray("Caff\xC3\xA8"));
    EXPECT_EQ(VALORE_ELEMENTO_SDI(testo, "Nota"), std::nullopt);
    EXPECT_EQ(VALORE_ELEMENTO_SDI("<Numero>12", "Numero"), std::nullopt) << "no closing tag";
    EXPECT_EQ(VALORE_ELEMENTO_SDI("<Numero></Numero>", "Numero"), QByteArray(""));
    for (const char* nome : {"IT1_ABC12_MT_001.xml", "it1_abc12_mt_001.xml.p7m", "IT1_ABC12_Mt_001.XML"})
        EXPECT_TRUE(FILE_METADATI_SDI(QString::fromLatin1(nome))) << nome;
    EXPECT_FALSE(FILE_METADATI_SDI(QStringLiteral("IT1_ABC12.xml")));
}

TEST(ScaricoSdi, AnInvoiceGoesIntoBothFoldersAndReplacesTheFileOfItsNameWhateverItsCase)
{
    TempFolder cartella;
    QDir().mkpath(daRegistrare());
    writeBytesFile(daRegistrare(QStringLiteral("it09876543210_abc12.xml.p7m")), "vecchio");

    SALVA_FILE_RICEVUTO_SDI(QStringLiteral("IT09876543210_ABC12.xml.p7m"), fatturaFirmata(), giorno(2026, 3, 5));

    EXPECT_EQ(QDir(download()).entryList(QDir::Files), QStringList({QStringLiteral("IT09876543210_ABC12.xml.p7m")}));
    EXPECT_EQ(readBytes(download(QStringLiteral("IT09876543210_ABC12.xml.p7m"))), fatturaFirmata());
    // the file waiting keeps its name: no second copy beside it
    EXPECT_EQ(QDir(daRegistrare()).entryList(QDir::Files), QStringList({QStringLiteral("it09876543210_abc12.xml.p7m")}));
    EXPECT_EQ(readBytes(daRegistrare(QStringLiteral("it09876543210_abc12.xml.p7m"))), fatturaFirmata());
}

TEST(ScaricoSdi, AMetadataFileGoesIntoTheArchiveOnlyWithItsReceptionFile)
{
    struct Caso {
        const char* nome;
        double ricezione;
        const char* ricevuta;
        QByteArray testoRicevuta;
    };
    const QByteArray testo = TESTO_FILE_SDI(METADATI);
    const Caso casi[] = {
        {"IT09876543210_ABC12_MT_001.xml", giorno(2026, 3, 5), "IT09876543210_ABC12_DR_001.xml",
         testo + "<DATA_RICEZIONE>05/03/2026</DATA_RICEZIONE>\r\n"},
        {"it09876543210_abc12_mt_001.xml", 0, "it09876543210_abc12_DR_001.xml", testo + "\r\n"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder cartella;
        SALVA_FILE_RICEVUTO_SDI(QString::fromLatin1(caso.nome), METADATI, caso.ricezione);
        EXPECT_EQ(QDir(download()).entryList(QDir::Files),
                  QStringList({QString::fromLatin1(caso.ricevuta), QString::fromLatin1(caso.nome)}));
        EXPECT_EQ(readBytes(download(QString::fromLatin1(caso.nome))), METADATI);
        EXPECT_EQ(readBytes(download(QString::fromLatin1(caso.ricevuta))), caso.testoRicevuta);
        EXPECT_FALSE(QFileInfo::exists(daRegistrare())) << "a metadata file does not wait for registration";
    }
}

TEST(ScaricoSdi, ANameThatIsNoPlainFileNameNeverReachesADisk)
{
    TempFolder cartella;
    const auto prima = folderSnapshot(cartella.path());
    for (const QString& nome :
         {QStringLiteral("../../DATI_GEN/TIMBRO.DAT"), QStringLiteral("/etc/x"), QStringLiteral("a\\..\\b"),
          QStringLiteral("IT1_ABC12.xml") + QChar(0) + QStringLiteral(".p7m"), QStringLiteral("  ")}) {
        EXPECT_THROW(SALVA_FILE_RICEVUTO_SDI(nome, "x", 0), std::invalid_argument) << nome.toStdString();
    }
    EXPECT_EQ(folderSnapshot(cartella.path()), prima);
}

// The invoices received already as a pass sees them: by their names in either
// waiting folder, any case, or by the SDI identifiers of their reception files;
// and those the pass saved.
TEST(ScaricoSdi, AnInvoiceIsReceivedAlreadyByItsNameWaitingOrRegisteredOrByItsSdiIdentifier)
{
    TempFolder cartella;
    const QString registrate = joinPath(CARTELLA_BASE, QStringLiteral("SDI_REGISTRATE"));
    for (const QString& c : {download(), daRegistrare(), registrate})
        QDir().mkpath(c);
    writeBytesFile(joinPath(registrate, QStringLiteral("IT09876543210_ABC12.xml.p7m")), "registrata");
    writeBytesFile(download(QStringLiteral("IT09876543210_ABC12_DR_001.xml")),
                   "<IdentificativoSdI>4711</IdentificativoSdI><DATA_RICEZIONE>05/03/2026</DATA_RICEZIONE>\r\n");
    writeBytesFile(daRegistrare(QStringLiteral("it09876543210_abc13.xml")), "in attesa");
    writeBytesFile(download(QStringLiteral("IT09876543210_ABC13_DR_001.XML")),
                   "<IdentificativoSdI> 4712 </IdentificativoSdI>\r\n");
    // the reception file of an invoice that waits no more nor was registered
    writeBytesFile(download(QStringLiteral("IT09876543210_ABC99_DR_001.xml")),
                   "<IdentificativoSdI>4799</IdentificativoSdI>\r\n");

    FattureGiaRicevute ricevute;
    ricevute.AGGIUNGI(QStringLiteral("IT09876543210_ABC20.xml"), QStringLiteral("4720"));
    const struct {
        const char* nome;
        const char* identificativo;
        bool ricevuta;
    } casi[] = {
        {"IT09876543210_ABC12.xml.p7m", "", true},  {"it09876543210_abc12.XML.P7M", "", true},
        {"IT09876543210_ABC13.xml", "", true},      {"IT09876543210_ABC14.xml", "", false},
        {"IT09876543210_ABC14.xml", "4711", true},  {"IT09876543210_ABC14.xml", "4712", true},
        {"IT09876543210_ABC14.xml", "4799", false}, {"it09876543210_abc20.xml", "", true},
        {"IT09876543210_ABC21.xml", "4720", true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.nome) + " " + caso.identificativo);
        EXPECT_EQ(ricevute.GIA_RICEVUTA(QString::fromLatin1(caso.nome), QString::fromLatin1(caso.identificativo)),
                  caso.ricevuta);
    }

    // an invoice's identifier from its metadata file, of its name whatever the case
    EXPECT_EQ(IDENTIFICATIVO_METADATI_SDI(METADATI), QStringLiteral("4711"));
    EXPECT_EQ(IDENTIFICATIVO_METADATI_SDI("<MetadatiInvioFile/>"), QString());
    EXPECT_TRUE(METADATI_DELLA_FATTURA_SDI(QStringLiteral("it1_abc12_mt_001.xml"),
                                           QStringLiteral("IT1_ABC12.xml.p7m")));
    EXPECT_FALSE(METADATI_DELLA_FATTURA_SDI(QStringLiteral("IT1_ABC123_MT_001.xml"),
                                            QStringLiteral("IT1_ABC12.xml")));
}

// A write that fails at any step, or on a full disk, leaves the folders as they
// were: the old files whole, no new file, no temporary one.
TEST(ScaricoSdi, AFailingWriteLeavesNoHalfFileAndNoTemporaryOne)
{
    const auto semina = [] {
        QDir().mkpath(download());
        QDir().mkpath(daRegistrare());
        writeBytesFile(download(QStringLiteral("IT09876543210_ABC12.xml")), "archiviata");
        writeBytesFile(daRegistrare(QStringLiteral("IT09876543210_ABC12.xml")), "in attesa");
        writeBytesFile(download(QStringLiteral("IT09876543210_ABC12_DR_001.xml")), "ricevuta");
    };
    for (const char* nome : {"IT09876543210_ABC12.xml", "IT09876543210_ABC12_MT_001.xml"}) {
        SCOPED_TRACE(nome);
        expectEveryFailingStepLeavesTheFiles(semina, [&](const std::function<void()>& primaDiScrivere) {
            return writeStepsOf(primaDiScrivere, [&] {
                OPERAZIONE_PROTETTA([&] { SALVA_FILE_RICEVUTO_SDI(QString::fromLatin1(nome), METADATI, 0); });
            });
        });
    }

    TempFolder cartella;
    semina();
    const auto prima = folderSnapshot(cartella.path());
    files::FaultInjection::fillDiskAtStep(2);
    EXPECT_THROW(SALVA_FILE_RICEVUTO_SDI(QStringLiteral("IT09876543210_ABC12.xml"), fatturaFirmata(), 0),
                 files::FileError);
    files::FaultInjection::reset();
    EXPECT_EQ(folderSnapshot(cartella.path()), prima);

    // what a reader of "*.XML.*" could meet while the files are written
    for (const QString& nome : {QStringLiteral("IT09876543210_ABC12.xml.p7m"), QStringLiteral("x.XML")})
        EXPECT_FALSE(files::wildcardMatches(QFileInfo(NOME_TEMPORANEO_SDI(download(nome))).fileName(),
                                            QStringLiteral("*.XML.*")));
}

} // namespace test_scarico_sdi
