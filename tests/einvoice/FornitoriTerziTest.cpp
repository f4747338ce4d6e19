// The supplier e-invoices brought in from the intermediary's exchange folder
// ("Sdi di Terzi > Carica le fatture dei Fornitori"): the invoices into the
// archive and the waiting folder, the metadata file with its reception file
// (a golden case), names in capitals, byte for byte, the sources moved out;
// the company's own files (named by the identifier of its e-invoice files) and
// the SDI's notifications left where they are; an invoice received already
// taken out but not imported again; a write that fails leaves no half file and
// the others are imported; nothing to do outside the mode
// "Da terzi" or without a folder.

#include "einvoice/USDI_FORNITORI_TERZI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/TextEdit.h"

#include "tests/einvoice/FirmaDiProva.h"
#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>
#include <vector>

namespace test_scarta {
GoldenOutputs esitoRifiutoGolden(const QStringList& parole, const TempFolder& cartella);
} // namespace test_scarta

namespace test_fornitori_terzi {

using files::joinPath;

constexpr int CARICA_FORNITORI = 341; // "Sdi di Terzi > Carica le fatture dei Fornitori"

QString cartella(const char* nome)
{
    return joinPath(CARTELLA_BASE, QString::fromLatin1(nome));
}

QString scambio()
{
    return cartella("SCAMBIO_FORNITORI");
}

QStringList nomi(const QString& percorso)
{
    return QDir(percorso).entryList(QDir::Files, QDir::Name);
}

QByteArray esempio(const char* nome)
{
    return readBytes(joinPath(QStringLiteral(TORVENAL_ESEMPI_FATTURAPA), QString::fromLatin1(nome)));
}

QByteArray notifica(const char* nome)
{
    return readBytes(joinPath(QStringLiteral(TORVENAL_ESEMPI_FATTURAPA),
                              QStringLiteral("../sdi-notifications/") + QString::fromLatin1(nome)));
}

// A company whose fiscal code differs from its VAT number: its e-invoice files
// are named with the fiscal code.
void azienda()
{
    files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(1, QStringLiteral("Birrificio Torvenal"),
                                                                           [](REC_SEDE& s) {
                                                                               s.TIPOSO = 2;
                                                                               s.CODFIS = "99988877766";
                                                                               s.PARIVA = "11122233344";
                                                                           })});
}

void trasmittente(std::int32_t modo, const QString& cartellaScambio)
{
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                        std::vector<REC_SEDE>{sede(0, QString(), [&](REC_SEDE& s) {
                            s.CHIRIF = modo;
                            s.WEBIND = cartellaScambio;
                        })});
}

QByteArray metadati()
{
    QByteArray mt = notifica("IT01234567890_11111_MT_001.xml");
    mt.replace("</types:MetadatiInvioFile>",
               "<ds:Signature><ds:Object><xades:QualifyingProperties><xades:SignedProperties>"
               "<xades:SigningTime>2026-03-05T09:10:11Z</xades:SigningTime><xades:SigningTime>2026-04-01T00:00:00Z"
               "</xades:SigningTime></xades:SignedProperties></xades:QualifyingProperties></ds:Object></ds:Signature>"
               "\r\n</types:MetadatiInvioFile>");
    return mt;
}

QByteArray notaDiCredito()
{
    QByteArray nota = esempio("IT01234567890_FPR02_2018.xml");
    nota.replace("<TipoDocumento>TD01", "<TipoDocumento>TD04");
    return test_firma::firmatoDer(nota);
}

// The exchange folder as the intermediary leaves it: an invoice, its metadata
// file, a signed credit note named in lower case, a file of the company's own,
// a notification of the SDI and a file of another kind.
void cartellaDiScambio()
{
    azienda();
    QDir().mkpath(scambio());
    trasmittente(MODO_TRASMISSIONE::DA_TERZI, scambio());
    writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_ABC12.xml")), esempio("IT01234567890_FPR01.xml"));
    writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_ABC12_MT_001.xml")), metadati());
    writeBytesFile(joinPath(scambio(), QStringLiteral("it01234567890_abc13.xml.p7m")), notaDiCredito());
    writeBytesFile(joinPath(scambio(), QStringLiteral("IT99988877766_A001G.xml")), esempio("IT01234567890_FPR03.xml"));
    writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_11111_DT_001.xml")),
                   notifica("IT01234567890_11111_DT_001.xml"));
    writeBytesFile(joinPath(scambio(), QStringLiteral("leggimi.txt")), "nota");
}

const QStringList RIMASTI = {QStringLiteral("IT01234567890_11111_DT_001.xml"), QStringLiteral("IT99988877766_A001G.xml"),
                             QStringLiteral("leggimi.txt")};

// The import from the menu: its message answered; the form's memo at the end.
QStringList importa(DialogScript& forms, MessageScript& messaggi)
{
    REGISTRA_FORMS_EINVOICE();
    QStringList righe;
    useFromMenu<TFSDI_FORNITORI_TERZI>(forms, CARICA_FORNITORI, [&](TFSDI_FORNITORI_TERZI& f) {
        EXPECT_EQ(f.WEBIND->text(), scambio());
        EXPECT_TRUE(f.BCONF->isEnabled());
        messaggi.answer(ui::Button::Ok);
        click(f.BCONF);
        righe = f.MESSAGGI->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    });
    return righe;
}

class FornitoriTerzi : public testing::Test {
protected:
    void TearDown() override { ui::destroyForms(); }

    TempFolder dati;
    DialogScript forms;
};

TEST_F(FornitoriTerzi, InvoicesAndMetadataAreMovedInByteForByteAndTheOwnFilesAndNotificationsStay)
{
    cartellaDiScambio();
    const QByteArray nota = readBytes(joinPath(scambio(), QStringLiteral("it01234567890_abc13.xml.p7m")));
    MessageScript messaggi;
    const QStringList righe = importa(forms, messaggi);

    EXPECT_EQ(messaggi.texts(), QStringList({QStringLiteral("Importate 1 fatture e 1 note di credito dei fornitori")}));
    EXPECT_EQ(righe, QStringList({QStringLiteral("IT01234567890_ABC12.XML 18/12/2014 Fattura  n. 123 €6.10€ SOCIETA' "
                                                 "ALPHA SRL"),
                                  QStringLiteral("IT01234567890_ABC13.XML.P7M 18/12/2014 N.Cred.  n. 123 €30.50€ "
                                                 "SOCIETA' ALPHA SRL")}));
    EXPECT_EQ(nomi(cartella("SDI_DOWNLOAD")),
              QStringList({QStringLiteral("IT01234567890_ABC12.XML"), QStringLiteral("IT01234567890_ABC12_DR_001.XML"),
                           QStringLiteral("IT01234567890_ABC12_MT_001.XML"),
                           QStringLiteral("IT01234567890_ABC13.XML.P7M")}));
    EXPECT_EQ(nomi(cartella("SDI_DA_REGISTRARE")),
              QStringList({QStringLiteral("IT01234567890_ABC12.XML"), QStringLiteral("IT01234567890_ABC13.XML.P7M")}));
    for (const char* sottocartella : {"SDI_DOWNLOAD", "SDI_DA_REGISTRARE"}) {
        SCOPED_TRACE(sottocartella);
        EXPECT_EQ(readBytes(joinPath(cartella(sottocartella), QStringLiteral("IT01234567890_ABC12.XML"))),
                  esempio("IT01234567890_FPR01.xml"));
        EXPECT_EQ(readBytes(joinPath(cartella(sottocartella), QStringLiteral("IT01234567890_ABC13.XML.P7M"))), nota);
    }
    EXPECT_EQ(readBytes(joinPath(cartella("SDI_DOWNLOAD"), QStringLiteral("IT01234567890_ABC12_MT_001.XML"))),
              metadati());
    EXPECT_EQ(nomi(scambio()), RIMASTI);
}

// An invoice received already (registered since, or waiting) that the
// intermediary leaves again, under its name in another case or under another
// name with its SDI identifier, is taken out of the exchange folder but neither
// saved nor counted again; a new one beside it is imported.
TEST_F(FornitoriTerzi, AnInvoiceReceivedAlreadyIsTakenOutOfTheExchangeFolderButNotOfferedAgain)
{
    cartellaDiScambio();
    const QByteArray nota = readBytes(joinPath(scambio(), QStringLiteral("it01234567890_abc13.xml.p7m")));
    {
        MessageScript messaggi;
        importa(forms, messaggi);
    }
    // ABC12 registered, ABC13 still waiting
    ASSERT_TRUE(QDir().mkpath(cartella("SDI_REGISTRATE")));
    ASSERT_TRUE(QFile::rename(joinPath(cartella("SDI_DA_REGISTRARE"), QStringLiteral("IT01234567890_ABC12.XML")),
                              joinPath(cartella("SDI_REGISTRATE"), QStringLiteral("IT01234567890_ABC12.XML"))));
    QByteArray altroIdentificativo = metadati();
    altroIdentificativo.replace("<IdentificativoSdI>111<", "<IdentificativoSdI>222<");
    const QByteArray fattura = esempio("IT01234567890_FPR01.xml");

    const auto giaRicevuta = [](const char* nome) {
        return QLatin1String(nome) + QStringLiteral(" GIÀ RICEVUTA, non scaricata di nuovo");
    };
    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE(volta);
        writeBytesFile(joinPath(scambio(), QStringLiteral("it01234567890_abc12.xml")), fattura);
        writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_ABC12_MT_001.xml")), metadati());
        writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_ABC13.xml.p7m")), nota);
        // the SDI identifier of ABC12 (111) under another name
        writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_ABC14.xml")), fattura);
        writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_ABC14_MT_001.xml")), metadati());
        writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_ABC15.xml")), fattura);
        writeBytesFile(joinPath(scambio(), QStringLiteral("IT01234567890_ABC15_MT_001.xml")), altroIdentificativo);

        MessageScript messaggi;
        const QStringList righe = importa(forms, messaggi);
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Importate ") + QString::number(volta == 1 ? 1 : 0)
                                                + QStringLiteral(" fatture e 0 note di credito dei fornitori")});
        // in the folder's order, the name in lower case last
        EXPECT_EQ(righe, QStringList({giaRicevuta("IT01234567890_ABC13.XML.P7M"),
                                      giaRicevuta("IT01234567890_ABC14.XML"),
                                      volta == 1 ? QStringLiteral("IT01234567890_ABC15.XML 18/12/2014 Fattura  n. 123 "
                                                                  "€6.10€ SOCIETA' ALPHA SRL")
                                                 : giaRicevuta("IT01234567890_ABC15.XML"),
                                      giaRicevuta("IT01234567890_ABC12.XML")}));
        EXPECT_EQ(nomi(scambio()), RIMASTI);
        EXPECT_EQ(nomi(cartella("SDI_DA_REGISTRARE")), QStringList({QStringLiteral("IT01234567890_ABC13.XML.P7M"),
                                                                     QStringLiteral("IT01234567890_ABC15.XML")}));
        EXPECT_EQ(nomi(cartella("SDI_REGISTRATE")), QStringList{QStringLiteral("IT01234567890_ABC12.XML")});
        // nothing of an invoice received already is written, not even into the archive
        EXPECT_FALSE(nomi(cartella("SDI_DOWNLOAD")).contains(QStringLiteral("IT01234567890_ABC14.XML")));
    }
}

// Only TD04 and TD08 are credit notes: TD24 and TD28 share their second digit.
TEST(RiepilogoFileSdi, TheKindOfTheDocumentAndThePartsFound)
{
    struct Caso {
        const char* testo;
        const char* riepilogo;
        std::optional<bool> notaDiCredito;
    };
    const Caso casi[] = {
        {"<Data>2026-03-05</Data><TipoDocumento>TD04</TipoDocumento><Numero>7</Numero>", "05/03/2026 N.Cred.  n. 7",
         true},
        {"<TipoDocumento>TD08</TipoDocumento>", " N.Cred. ", true},
        {"<TipoDocumento>TD24</TipoDocumento>", " Fattura ", false},
        {"<TipoDocumento>TD28</TipoDocumento>", " Fattura ", false},
        {"<IdentificativoSdI>4711</IdentificativoSdI><Denominazione>A &amp; B</Denominazione>", "A &amp; B Id. Sdi 4711",
         std::nullopt},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.testo);
        const RiepilogoFileSdi r = RIEPILOGO_FILE_SDI(caso.testo);
        EXPECT_EQ(r.testo, QString::fromUtf8(caso.riepilogo));
        EXPECT_EQ(r.notaDiCredito, caso.notaDiCredito);
    }
    EXPECT_EQ(DATA_RICEZIONE_SDI("<xades:SigningTime>2026-02-30T10:00:00Z</xades:SigningTime>"), 0)
        << "no such day";
}

TEST_F(FornitoriTerzi, AWriteThatFailsLeavesThatFileInTheExchangeFolderAndNoHalfOfIt)
{
    cartellaDiScambio();
    MessageScript messaggi;
    REGISTRA_FORMS_EINVOICE();
    QStringList righe;
    useFromMenu<TFSDI_FORNITORI_TERZI>(forms, CARICA_FORNITORI, [&](TFSDI_FORNITORI_TERZI& f) {
        messaggi.answer(ui::Button::Ok);
        // the first file written is the invoice IT01234567890_ABC12.xml
        files::FaultInjection::failAtStep(1);
        click(f.BCONF);
        files::FaultInjection::reset();
        EXPECT_TRUE(f.isVisible()) << "what was not imported stays on the screen";
        righe = f.MESSAGGI->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    });
    EXPECT_EQ(messaggi.texts(), QStringList({QStringLiteral("Importate 0 fatture e 1 note di credito dei fornitori")}));
    ASSERT_EQ(righe.size(), 2);
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("IT01234567890_ABC12.xml: NON IMPORTATO, "))) << righe[0].toStdString();
    EXPECT_EQ(nomi(cartella("SDI_DOWNLOAD")),
              QStringList({QStringLiteral("IT01234567890_ABC12_DR_001.XML"),
                           QStringLiteral("IT01234567890_ABC12_MT_001.XML"),
                           QStringLiteral("IT01234567890_ABC13.XML.P7M")}));
    EXPECT_EQ(nomi(cartella("SDI_DA_REGISTRARE")), QStringList({QStringLiteral("IT01234567890_ABC13.XML.P7M")}));
    QStringList attesi = RIMASTI;
    attesi.insert(1, QStringLiteral("IT01234567890_ABC12.xml"));
    EXPECT_EQ(nomi(scambio()), attesi);
}

TEST_F(FornitoriTerzi, NothingIsImportedOutsideTheModeDaTerziOrWithoutAFolder)
{
    struct Caso {
        const char* nome;
        std::optional<std::int32_t> modo; // none: no transmitter
        bool cartella;
        bool abilitato;
    };
    const Caso casi[] = {
        {"no transmitter", std::nullopt, true, false},
        {"own certified mail", MODO_TRASMISSIONE::PEC_AZIENDA, true, false},
        {"not obliged", MODO_TRASMISSIONE::NON_OBBLIGATO, true, false},
        {"no folder", MODO_TRASMISSIONE::DA_TERZI, false, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder proprio;
        cartellaDiScambio();
        if (caso.modo)
            trasmittente(*caso.modo, caso.cartella ? scambio() : QStringLiteral("   "));
        else
            QFile::remove(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")));
        const auto prima = dataFiles(proprio.path());
        REGISTRA_FORMS_EINVOICE();
        MessageScript messaggi;
        useFromMenu<TFSDI_FORNITORI_TERZI>(forms, CARICA_FORNITORI, [&](TFSDI_FORNITORI_TERZI& f) {
            EXPECT_EQ(f.BCONF->isEnabled(), caso.abilitato);
            if (caso.abilitato)
                click(f.BCONF);
        });
        EXPECT_TRUE(messaggi.texts().isEmpty());
        EXPECT_EQ(dataFiles(proprio.path()), prima);
    }
}

// FSDI_FORNITORI_TERZI: the exchange folder of cartellaDiScambio() imported.
// Output: the reception file of its metadata file.
GoldenOutputs ricevutaGolden(const QStringList&, const TempFolder&)
{
    cartellaDiScambio();
    DialogScript forms;
    MessageScript messaggi;
    importa(forms, messaggi);
    ui::destroyForms();
    const QString nome = QStringLiteral("IT01234567890_ABC12_DR_001.XML");
    return {{nome, readBytes(joinPath(cartella("SDI_DOWNLOAD"), nome))}};
}

} // namespace test_fornitori_terzi

TEST(Golden, EveryCaseOfTheRefusalAndTheImportGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FSDI_SCARTA"), test_scarta::esitoRifiutoGolden},
                    {QStringLiteral("FSDI_FORNITORI_TERZI"), test_fornitori_terzi::ricevutaGolden}},
                   QStringLiteral("einvoice_scarta_tests"));
}
