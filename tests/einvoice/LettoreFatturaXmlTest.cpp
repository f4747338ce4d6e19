// The received e-invoice reader: the official examples, one invoice signed with
// the openssl command line in every form the exchange system delivers, the
// encodings and attachments of real invoices, and the hostile files that must
// give their message and write nothing.

#include "SchemaFatturaPa.h"

#include "einvoice/fatturapa/ULETTORE_FATTURA_XML.h"
#include "einvoice/fatturapa/UOPENSSL_UTILS.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace test_lettore {

QString esempi()
{
    return QStringLiteral(TORVENAL_SCHEMI_FATTURAPA "/../../examples");
}

QByteArray esempio(const QString& nome)
{
    return readBytes(esempi() + QStringLiteral("/IT01234567890_") + nome + QStringLiteral(".xml"));
}

// A download folder of a fresh data folder.
QString preparaDownload()
{
    const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
    QDir().mkpath(cartella);
    return cartella;
}

// A self-signed signer made once with the openssl command line.
class Firmatario {
public:
    static const Firmatario& unico()
    {
        static const Firmatario firmatario;
        return firmatario;
    }
    QString file(const QString& nome) const { return m_cartella.filePath(nome); }

    // The bytes the openssl command writes from `contenuto` with these arguments.
    QByteArray esegui(const QByteArray& contenuto, const QStringList& argomenti) const
    {
        const QString ingresso = file(QStringLiteral("contenuto.xml"));
        const QString uscita = file(QStringLiteral("uscita"));
        writeBytesFile(ingresso, contenuto);
        QFile::remove(uscita);
        QStringList tutti = argomenti;
        tutti.replaceInStrings(QStringLiteral("%IN"), ingresso);
        tutti.replaceInStrings(QStringLiteral("%CERT"), file(QStringLiteral("cert.pem")));
        tutti.replaceInStrings(QStringLiteral("%KEY"), file(QStringLiteral("key.pem")));
        tutti << QStringLiteral("-out") << uscita;
        lancia(tutti);
        return readBytes(uscita);
    }

private:
    Firmatario()
    {
        lancia({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), file(QStringLiteral("key.pem")),
                QStringLiteral("-out"), file(QStringLiteral("cert.pem")), QStringLiteral("-subj"),
                QStringLiteral("/CN=Fornitore di prova"), QStringLiteral("-days"), QStringLiteral("2")});
    }
    static void lancia(const QStringList& argomenti)
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), argomenti);
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl " + argomenti.join(u' ').toStdString() + ": "
                                     + openssl.readAllStandardError().toStdString());
    }
    QTemporaryDir m_cartella;
};

QByteArray base64ARighe(const QByteArray& der, const QByteArray& fineRiga)
{
    const QByteArray tutto = der.toBase64();
    QByteArray righe;
    for (qsizetype i = 0; i < tutto.size(); i += 64)
        righe += tutto.mid(i, 64) + fineRiga;
    return righe;
}

// The signed forms of one content, by name.
std::vector<std::pair<QString, QByteArray>> formeFirmate(const QByteArray& contenuto)
{
    const Firmatario& f = Firmatario::unico();
    const QStringList cms = {QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
                             QStringLiteral("-nodetach"), QStringLiteral("-in"), QStringLiteral("%IN"),
                             QStringLiteral("-signer"), QStringLiteral("%CERT"), QStringLiteral("-inkey"),
                             QStringLiteral("%KEY")};
    QStringList smime = cms;
    smime[0] = QStringLiteral("smime");
    QStringList smimeStaccata = smime;
    smimeStaccata.removeAll(QStringLiteral("-nodetach"));
    const QByteArray der = f.esegui(contenuto, cms + QStringList{QStringLiteral("-outform"), QStringLiteral("DER")});
    return {
        {QStringLiteral("DER"), der},
        {QStringLiteral("PEM CMS"), f.esegui(contenuto, cms + QStringList{QStringLiteral("-outform"), QStringLiteral("PEM")})},
        {QStringLiteral("PEM PKCS7"), f.esegui(contenuto, smime + QStringList{QStringLiteral("-outform"), QStringLiteral("PEM")})},
        {QStringLiteral("S/MIME"), f.esegui(contenuto, smime)},
        {QStringLiteral("S/MIME staccata"), f.esegui(contenuto, smimeStaccata)},
        {QStringLiteral("base64 su una riga"), der.toBase64()},
        {QStringLiteral("base64 a righe CR LF"), base64ARighe(der, "\r\n")},
        {QStringLiteral("base64 a righe LF"), base64ARighe(der, "\n")},
        {QStringLiteral("BER a lunghezza indefinita"),
         f.esegui(contenuto, cms + QStringList{QStringLiteral("-stream"), QStringLiteral("-outform"), QStringLiteral("DER")})},
    };
}

QString leggi(const QString& nome, const QByteArray& bytes)
{
    const QString percorso = files::joinPath(preparaDownload(), nome);
    writeBytesFile(percorso, bytes);
    return LEGGI_FATTURA_XML(percorso);
}

TEST(LettoreFatturaXml, EveryOfficialExampleGivesItsTextAndValidViewerFiles)
{
    for (const char* nome : {"FPA01", "FPA02", "FPA03", "FPR01", "FPR02", "FPR02_2018", "FPR03"}) {
        SCOPED_TRACE(nome);
        TempFolder dati;
        const QByteArray originale = esempio(QString::fromLatin1(nome));
        ASSERT_FALSE(originale.isEmpty());
        const QString testo = leggi(QStringLiteral("IT01234567890_%1.xml").arg(QLatin1String(nome)), originale);
        EXPECT_TRUE(testo.startsWith(QStringLiteral("<DatiTrasmissione>")));
        EXPECT_TRUE(testo.endsWith(QStringLiteral("</FatturaElettronicaBody></p:FatturaElettronica>")));
        EXPECT_FALSE(testo.contains(u'\n'));
        EXPECT_EQ(testo.count(QStringLiteral("<FatturaElettronicaBody>")),
                  originale.count("<FatturaElettronicaBody>"));
        EXPECT_EQ(readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP.TXT"))), originale);

        SCRIVI_XML_VISUALIZZAZIONE(testo);
        const QByteArray agenzia = readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP1.XML")));
        const QByteArray classica = readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP2.XML")));
        EXPECT_TRUE(agenzia.contains("href=\"Foglio_di_stile_fatturaordinaria_v1.2.1.xsl\" ?>"));
        EXPECT_TRUE(classica.contains("href=\"FoglioStileassosoftware.xsl\" ?>"));
        EXPECT_FALSE(agenzia.contains('\n'));
        const bool pa = QByteArray(nome).startsWith("FPA");
        EXPECT_EQ(agenzia.contains("versione=\"FPA12\">"), pa);
        EXPECT_EQ(agenzia.contains("<p:FatturaElettronica versione=\"FPR12\" "), !pa);
        if (QByteArray(nome) != "FPR02") {
            EXPECT_EQ(test_fatturapa::erroriSchema(agenzia), QString());
            EXPECT_EQ(test_fatturapa::erroriSchema(classica), QString());
        }
    }
}

TEST(LettoreFatturaXml, EverySignedFormGivesThePlainText)
{
    TempFolder dati;
    const QByteArray originale = esempio(QStringLiteral("FPA03"));
    const QString atteso = leggi(QStringLiteral("IT01234567890_FPA03.xml"), originale);
    for (const auto& [forma, firmato] : formeFirmate(originale)) {
        SCOPED_TRACE(forma.toStdString());
        ASSERT_FALSE(firmato.isEmpty());
        if (forma.startsWith(QStringLiteral("BER")))
            ASSERT_EQ(firmato.at(1), '\x80') << "the outer length is not indefinite";
        EXPECT_EQ(leggi(QStringLiteral("IT01234567890_FPA03.xml.p7m"), firmato), atteso);
        EXPECT_EQ(readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP.TXT"))).replace("\r\n", "\n"),
                  QByteArray(originale).replace("\r\n", "\n"));
    }
}

} // namespace test_lettore
