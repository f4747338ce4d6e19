// The received e-invoice reader: the official examples, one invoice signed with
// the openssl command line in every form the exchange system delivers, the
// encodings and attachments of real invoices, and the hostile files that must
// give their message and write nothing.

#include "FirmaDiProva.h"
#include "SchemaFatturaPa.h"

#include "einvoice/fatturapa/ULETTORE_FATTURA_XML.h"
#include "einvoice/fatturapa/UOPENSSL_UTILS.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"

#include "tests/support/Golden.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <QDir>

namespace test_lettore {

// The tests read the examples from the source tree, two folders above the schemas' folder.
QString esempi()
{
    // The macro must expand to a string literal, because the compiler joins it to the relative
    // path inside QStringLiteral.
    return QStringLiteral(TORVENAL_SCHEMI_FATTURAPA "/../../examples");
}

// The bytes come back as the file holds them, so a test can alter them before reading or compare
// them with TEMP.TXT. For "FPA03" the file is IT01234567890_FPA03.xml.
QByteArray esempio(const QString& nome)
{
    return readBytes(esempi() + QStringLiteral("/IT01234567890_") + nome + QStringLiteral(".xml"));
}

// A download folder of a fresh data folder.
QString preparaDownload()
{
    // The path is built from CARTELLA_BASE at the moment of the call, so the tests create their
    // TempFolder before calling this. A second call in the same test finds the folder there, which
    // mkpath accepts.
    const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
    QDir().mkpath(cartella);
    return cartella;
}

using test_firma::Firmatario;

// Cuts the base64 into lines of 64 characters, the last one shorter if need be but ended by
// fineRiga too. 100 bytes of DER make 136 characters, so lines of 64, 64 and 8.
QByteArray base64ARighe(const QByteArray& der, const QByteArray& fineRiga)
{
    const QByteArray tutto = der.toBase64();
    QByteArray righe;
    for (qsizetype i = 0; i < tutto.size(); i += 64)
        righe += tutto.mid(i, 64) + fineRiga;
    return righe;
}

// The arguments of `openssl cms -sign` with the content inside the signature
// (`DER` adds the output form DER).
QStringList firmaCms(bool der = false)
{
    // Without -binary openssl would turn the line ends of the content into CR LF before signing,
    // and the extraction test compares the content byte for byte. %IN, %CERT and %KEY are marks in
    // the list, not paths.
    QStringList argomenti = {QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
                             QStringLiteral("-nodetach"), QStringLiteral("-in"), QStringLiteral("%IN"),
                             QStringLiteral("-signer"), QStringLiteral("%CERT"), QStringLiteral("-inkey"),
                             QStringLiteral("%KEY")};
    // With no -outform openssl writes S/MIME, which the callers asking for that form rely on.
    if (der)
        argomenti << QStringLiteral("-outform") << QStringLiteral("DER");
    return argomenti;
}

// The same signature with the content left outside it.
QStringList staccata(QStringList argomenti)
{
    // Detached is what openssl does by default when signing, so dropping the option is enough. The
    // list is a copy and the caller's stays as it was.
    argomenti.removeAll(QStringLiteral("-nodetach"));
    return argomenti;
}

// The signed forms of one content, by name.
std::vector<std::pair<QString, QByteArray>> formeFirmate(const QByteArray& contenuto)
{
    // One signer serves all the forms, so they differ in structure and encoding and not in who
    // signed.
    const Firmatario& f = Firmatario::unico();
    const QStringList cms = firmaCms();
    QStringList smime = cms;
    // The first argument is the openssl subcommand; the options after it are valid for both cms
    // and smime.
    smime[0] = QStringLiteral("smime");
    // Signed once and used for the DER form and the three base64 ones, which therefore wrap the
    // very same signature.
    const QByteArray der = f.esegui(contenuto, firmaCms(true));
    // DER must stay the first entry: the extraction test and the refused files' test take it with
    // front(). The name of the indefinite-length form must go on starting with "BER", since the
    // test of the signed forms recognises it by that.
    return {
        {QStringLiteral("DER"), der},
        {QStringLiteral("PEM CMS"), f.esegui(contenuto, cms + QStringList{QStringLiteral("-outform"), QStringLiteral("PEM")})},
        {QStringLiteral("PEM PKCS7"), f.esegui(contenuto, smime + QStringList{QStringLiteral("-outform"), QStringLiteral("PEM")})},
        {QStringLiteral("S/MIME"), f.esegui(contenuto, smime)},
        {QStringLiteral("S/MIME staccata"), f.esegui(contenuto, staccata(smime))},
        {QStringLiteral("base64 su una riga"), der.toBase64()},
        {QStringLiteral("base64 a righe CR LF"), base64ARighe(der, "\r\n")},
        {QStringLiteral("base64 a righe LF"), base64ARighe(der, "\n")},
        {QStringLiteral("firmatario per identificativo di chiave"), f.esegui(contenuto, firmaCms(true) << QStringLiteral("-keyid"))},
        {QStringLiteral("S/MIME per identificativo di chiave"),
         f.esegui(contenuto, firmaCms() << QStringLiteral("-keyid") << QStringLiteral("-outform") << QStringLiteral("SMIME"))},
        {QStringLiteral("BER a lunghezza indefinita"),
         f.esegui(contenuto, cms + QStringList{QStringLiteral("-stream"), QStringLiteral("-outform"), QStringLiteral("DER")})},
    };
}

// Goes through a real file because the reader takes a path. The name matters as much as the bytes:
// FPR01 unsigned is read as an invoice under .xml and refused under .xml.p7m.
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
        // A new data folder for each example, so a TEMP file left by the previous one cannot
        // satisfy the checks.
        TempFolder dati;
        const QByteArray originale = esempio(QString::fromLatin1(nome));
        ASSERT_FALSE(originale.isEmpty());
        const QString testo = leggi(QStringLiteral("IT01234567890_%1.xml").arg(QLatin1String(nome)), originale);
        // The text begins inside the header: the XML declaration, the root's opening tag and the
        // header's are gone, while the root's closing tag stays at the end.
        EXPECT_TRUE(testo.startsWith(QStringLiteral("<DatiTrasmissione>")));
        EXPECT_TRUE(testo.endsWith(QStringLiteral("</FatturaElettronicaBody></p:FatturaElettronica>")));
        EXPECT_FALSE(testo.contains(u'\n'));
        // The count is taken from the example itself, so an invoice of several bodies must keep
        // them all without a number written here.
        EXPECT_EQ(testo.count(QStringLiteral("<FatturaElettronicaBody>")),
                  originale.count("<FatturaElettronicaBody>"));
        // TEMP.TXT holds the file as received, line ends included, unlike the text returned.
        EXPECT_EQ(readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP.TXT"))), originale);

        // The viewer files are made from the text alone, so the declaration and the root's opening
        // tag have to be written anew; the checks below look at those parts.
        SCRIVI_XML_VISUALIZZAZIONE(testo);
        const QByteArray agenzia = readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP1.XML")));
        const QByteArray classica = readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP2.XML")));
        EXPECT_TRUE(agenzia.contains("href=\"Foglio_di_stile_fatturaordinaria_v1.2.1.xsl\" ?>"));
        EXPECT_TRUE(classica.contains("href=\"FoglioStileassosoftware.xsl\" ?>"));
        EXPECT_FALSE(agenzia.contains('\n'));
        // The public administration's examples must come out with version FPA12 and the others
        // with FPR12. The attribute's place differs too: last in the root's tag for the first,
        // right after the element's name for the second.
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
    // The plain file is read first and its text is the reference for all the signed forms, which
    // share this one data folder.
    const QString atteso = leggi(QStringLiteral("IT01234567890_FPA03.xml"), originale);
    for (const auto& [forma, firmato] : formeFirmate(originale)) {
        SCOPED_TRACE(forma.toStdString());
        ASSERT_FALSE(firmato.isEmpty());
        if (forma.startsWith(QStringLiteral("BER"))) {
            // In BER the second byte is the first of the length, and 0x80 there means that the
            // length is not given and an end mark closes the content. Had openssl written a
            // definite length, this case would merely repeat the DER one.
            ASSERT_EQ(firmato.at(1), '\x80') << "the outer length is not indefinite";
        }
        EXPECT_EQ(leggi(QStringLiteral("IT01234567890_FPA03.xml.p7m"), firmato), atteso);
        // Both sides are brought to LF, so a form whose content comes back with CR LF still passes
        // while any other difference fails.
        EXPECT_EQ(readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP.TXT"))).replace("\r\n", "\n"),
                  QByteArray(originale).replace("\r\n", "\n"));
    }
}


TEST(LettoreFatturaXml, ExtractingASignedFileWritesItsContentOnly)
{
    TempFolder dati;
    const QString cartella = preparaDownload();
    const QByteArray originale = esempio(QStringLiteral("FPR01"));
    const QString firmato = files::joinPath(cartella, QStringLiteral("firmato.p7m"));
    const QString uscita = files::joinPath(cartella, QStringLiteral("uscita.xml"));
    // The DER form, the first of the list.
    writeBytesFile(firmato, formeFirmate(originale).front().second);
    // The function returns false when it succeeds and true when it fails.
    EXPECT_FALSE(ESTRAI_P7M(firmato, uscita));
    EXPECT_EQ(readBytes(uscita), originale);

    // The first extraction's output is removed, so that a file found afterwards could come only
    // from the failed one.
    QFile::remove(uscita);
    writeBytesFile(firmato, "non e' un file firmato");
    EXPECT_TRUE(ESTRAI_P7M(firmato, uscita));
    EXPECT_FALSE(QFile::exists(uscita));
}

// The accented letters of a received invoice stay, from the encoding it declares
// (the euro sign too, which the schema refuses but a supplier may still send).
TEST(LettoreFatturaXml, TheDeclaredEncodingIsKept)
{
    // The same example is re-encoded by replacing its declaration and one company name; both
    // replacements depend on the exact text FPR01 holds.
    const QByteArray fpr01 = esempio(QStringLiteral("FPR01"));
    struct Caso {
        const char* codifica;
        QByteArray nome; // as the file holds it
        QString atteso;  // in the text
    };
    // The byte 0xE0 is the accented a in both single-byte encodings. ISO-8859-1 has no euro sign,
    // so that file carries the reference &#8364;, which must reach the text unresolved;
    // windows-1252 has the sign at 0x80, which must become the character itself.
    const Caso casi[] = {
        {"UTF-8", QStringLiteral("Società € Srl").toUtf8(), QStringLiteral("Società € Srl")},
        {"ISO-8859-1", QByteArray("Societ\xe0 &#8364; Srl"), QStringLiteral("Società &#8364; Srl")},
        {"windows-1252", QByteArray("Societ\xe0 \x80 Srl"), QStringLiteral("Società € Srl")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.codifica);
        TempFolder dati;
        QByteArray file = fpr01;
        file.replace("encoding=\"UTF-8\"", QByteArray("encoding=\"") + caso.codifica + '"');
        // Just the opening tag and the name are replaced; the closing tag of the example remains
        // after the new name.
        file.replace("<Denominazione>SOCIETA' ALPHA SRL", "<Denominazione>" + caso.nome);
        const QString testo = leggi(QStringLiteral("IT01234567890_FPR01.xml"), file);
        EXPECT_TRUE(testo.contains(QStringLiteral("<Denominazione>") + caso.atteso + QStringLiteral("</Denominazione>")))
            << testo.left(800).toStdString();
        SCRIVI_XML_VISUALIZZAZIONE(testo);
        // The viewer file is searched for the UTF-8 bytes of the name, whatever encoding the
        // invoice declared.
        const QByteArray visualizzazione = readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP1.XML")));
        EXPECT_TRUE(visualizzazione.contains(QStringLiteral("<Denominazione>Società").toUtf8()));
    }
}

// An attachment in the first body of an invoice of two: both bodies stay, each
// Allegati goes whole, the viewer files stay valid.
TEST(LettoreFatturaXml, EveryBodyStaysAndEveryAttachmentGoesWhole)
{
    TempFolder dati;
    const QByteArray fpa03 = esempio(QStringLiteral("FPA03"));
    const QString senzaAllegati = leggi(QStringLiteral("IT01234567890_FPA03.xml"), fpa03);
    QByteArray conAllegati = fpa03;
    // The replacement acts on both closing tags of FPA03, so each of its two bodies gets an
    // attachment. The line breaks between the tags and within the base64 check that the removal
    // spans lines.
    conAllegati.replace("</FatturaElettronicaBody>",
                        "<Allegati>\n<NomeAttachment>ordine.pdf</NomeAttachment>\n"
                        "<Attachment>JVBERi0xLjQKJcfs\nj6IKNSAwIG9iago=</Attachment>\n</Allegati>\n</FatturaElettronicaBody>");
    ASSERT_EQ(conAllegati.count("<Allegati>"), 2);
    const QString testo = leggi(QStringLiteral("IT01234567890_FPA03.xml"), conAllegati);
    // Equality with the text read without attachments shows that the removal takes nothing more
    // and leaves nothing behind.
    EXPECT_EQ(testo, senzaAllegati);
    EXPECT_EQ(testo.count(QStringLiteral("<FatturaElettronicaBody>")), 2);
    SCRIVI_XML_VISUALIZZAZIONE(testo);
    EXPECT_EQ(test_fatturapa::erroriSchema(readBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP1.XML")))), QString());
}

// A signed structure with content and no signer, as a forger would build it.
QByteArray senzaFirmatario(const QByteArray& contenuto)
{
    // The type must be set before the content, which is created inside the signed part that the
    // type allocates. No signer is ever added, so the structure is well formed but proves nothing.
    PKCS7* p7 = PKCS7_new();
    PKCS7_set_type(p7, NID_pkcs7_signed);
    PKCS7_content_new(p7, NID_pkcs7_data);
    ASN1_OCTET_STRING_set(p7->d.sign->contents->d.data, reinterpret_cast<const unsigned char*>(contenuto.constData()),
                          static_cast<int>(contenuto.size()));
    // With a null pointer i2d_PKCS7 allocates the buffer itself; it must be released with
    // OPENSSL_free after QByteArray has copied it.
    unsigned char* der = nullptr;
    const int lunghezza = i2d_PKCS7(p7, &der);
    QByteArray risultato(reinterpret_cast<const char*>(der), lunghezza);
    OPENSSL_free(der);
    PKCS7_free(p7);
    return risultato;
}

// Each hostile or broken file: its message names the file, and nothing of the
// download folder changes (TEMP.TXT and the viewer files included).
TEST(LettoreFatturaXml, AHostileOrBrokenFileGivesItsMessageAndWritesNothing)
{
    const QByteArray fpr01 = esempio(QStringLiteral("FPR01"));
    const Firmatario& f = Firmatario::unico();
    const QByteArray der = formeFirmate(fpr01).front().second;
    QByteArray entitaEsterne = fpr01;
    entitaEsterne.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE p:FatturaElettronica [\n"
                          "<!ENTITY locale SYSTEM \"file:///etc/passwd\">\n"
                          "<!ENTITY remota SYSTEM \"http://127.0.0.1:9/fattura\">]>");
    // The entities are also used in the body, so a reader that expanded them would have to open
    // the local file and the address.
    entitaEsterne.replace("DITTA BETA", "&locale;&remota;");
    QByteArray soloEntita = fpr01;
    // No DOCTYPE and a lower-case keyword: the declaration must be found whatever its case and
    // place.
    soloEntita.replace("<FatturaElettronicaHeader>", "<!entity x \"y\"><FatturaElettronicaHeader>");
    // The byte order mark of little-endian UTF-16, then a zero byte after each character, which is
    // right for ASCII text. A search of the raw bytes for "<!DOCTYPE" would find nothing here.
    QByteArray utf16 = "\xff\xfe";
    for (const char c : entitaEsterne)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    QByteArray troppoGrande = fpr01;
    // The size becomes exactly one byte over the maximum. Spaces after the root are legal XML, so
    // the size is the sole reason to refuse the file.
    troppoGrande.append(QByteArray(dati::DIMENSIONE_MASSIMA_FATTURA - fpr01.size() + 1, ' '));

    struct Caso {
        const char* nome;
        QString file;
        QByteArray bytes;
        QString motivo;
    };
    const QString xml = QStringLiteral("IT01234567890_FPR01.xml");
    const QString p7m = QStringLiteral("IT01234567890_FPR01.xml.p7m");
    // The reason is a fragment looked for in the message. Several cases differ in how far they
    // get: "p7m di testo" is not base64, "base64 di altro" decodes but to plain text, and the last
    // three are proper structures lacking a signature, a signer or the content.
    const Caso casi[] = {
        {"DOCTYPE con entità esterne", xml, entitaEsterne, QStringLiteral("DOCTYPE o di entità")},
        {"dichiarazione di entità", xml, soloEntita, QStringLiteral("DOCTYPE o di entità")},
        {"DOCTYPE in UTF-16", xml, utf16, QStringLiteral("DOCTYPE o di entità")},
        {"DOCTYPE in un file firmato", p7m,
         f.esegui(entitaEsterne, firmaCms(true)),
         QStringLiteral("DOCTYPE o di entità")},
        {"oltre 5 MB", xml, troppoGrande, QStringLiteral("5 MB")},
        {"XML vuoto", xml, QByteArray(), QStringLiteral("vuoto")},
        {"p7m vuoto", p7m, QByteArray(), QStringLiteral("vuoto")},
        {"p7m troncato", p7m, der.left(der.size() / 2), QStringLiteral("non è un file firmato")},
        {"p7m di testo", p7m, "questo non e' base64", QStringLiteral("non è un file firmato")},
        {"base64 di altro", p7m, QByteArray("ciao mondo").toBase64(), QStringLiteral("non è un file firmato")},
        {"XML in un p7m", p7m, fpr01, QStringLiteral("non è un file firmato")},
        {"cifrato, non firmato", p7m,
         f.esegui(fpr01, {QStringLiteral("cms"), QStringLiteral("-encrypt"), QStringLiteral("-binary"),
                          QStringLiteral("-in"), QStringLiteral("%IN"), QStringLiteral("-outform"),
                          QStringLiteral("DER"), QStringLiteral("%CERT")}),
         OPENSSL_FORMATO_ERRATO},
        {"senza firmatario", p7m, senzaFirmatario(fpr01), OPENSSL_SENZA_FIRMA},
        {"firma staccata", p7m,
         f.esegui(fpr01, staccata(firmaCms(true))),
         OPENSSL_SENZA_CONTENUTO},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // This variable has the name of the namespace dati, yet dati::FatturaNonLeggibile below
        // still compiles, because a name before :: is looked up among namespaces and types.
        TempFolder dati;
        const QString cartella = preparaDownload();
        // The three outputs exist beforehand with known content, so overwriting, emptying or
        // deleting one shows as well as creating one.
        for (const char* nome : {"TEMP.TXT", "TEMP1.XML", "TEMP2.XML"})
            writeBytesFile(files::joinPath(cartella, QString::fromLatin1(nome)), "prima");
        const QString percorso = files::joinPath(cartella, caso.file);
        writeBytesFile(percorso, caso.bytes);
        // Taken after the input is written, so the input belongs to both snapshots.
        const auto prima = folderSnapshot(cartella);
        try {
            LEGGI_FATTURA_XML(percorso);
            ADD_FAILURE() << "read as an invoice";
        } catch (const dati::FatturaNonLeggibile& errore) {
            EXPECT_TRUE(errore.messaggio().contains(percorso)) << errore.messaggio().toStdString();
            EXPECT_TRUE(errore.messaggio().contains(caso.motivo)) << errore.messaggio().toStdString();
        }
        EXPECT_EQ(folderSnapshot(cartella), prima);
    }
}

TEST(LettoreFatturaXml, AMissingFileIsNamed)
{
    TempFolder dati;
    // The folder is created but the file is not, so the missing file is the sole cause of the
    // error.
    const QString percorso = files::joinPath(preparaDownload(), QStringLiteral("MANCA.XML"));
    try {
        LEGGI_FATTURA_XML(percorso);
        ADD_FAILURE() << "read a missing file";
    } catch (const dati::FatturaNonLeggibile& errore) {
        EXPECT_TRUE(errore.messaggio().contains(percorso));
    }
}

// The runner of the golden cases: `SCRIVI_XML_VISUALIZZAZIONE <example>` reads
// the official example from the download folder and writes the viewer files; its
// outputs are the two files, each valid against the schema.
GoldenOutputs scriviVisualizzazione(const QStringList& parole, const TempFolder&)
{
    // With no word in the case value(0) gives an empty name instead of stopping the program.
    const QString nome = parole.value(0);
    SCRIVI_XML_VISUALIZZAZIONE(leggi(QStringLiteral("IT01234567890_%1.xml").arg(nome), esempio(nome)));
    GoldenOutputs uscite;
    for (const QString& file : {QStringLiteral("TEMP1.XML"), QStringLiteral("TEMP2.XML")}) {
        // The file name is the key of the output. A schema error is recorded without stopping, so
        // both files are still returned for the comparison.
        uscite[file] = readBytes(FILE_SDI_DOWNLOAD(file));
        EXPECT_EQ(test_fatturapa::erroriSchema(uscite[file]), QString()) << file.toStdString();
    }
    return uscite;
}

TEST(LettoreFatturaXmlGolden, TheViewerFilesOfAnExampleAreTheFilesKeptBesideIt)
{
    // The word that opens a case selects its function from this map, so the two spellings must
    // agree.
    runGoldenCases({{QStringLiteral("SCRIVI_XML_VISUALIZZAZIONE"), scriviVisualizzazione}},
                   QStringLiteral("tests_einvoice_lettore"));
}

} // namespace test_lettore
