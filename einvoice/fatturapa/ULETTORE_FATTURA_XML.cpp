/*
 * Turns an invoice file into one line of normalised XML text and builds the two viewer files from
 * such a text. LEGGI_FATTURA_XML loads the bytes, unwraps them through TPKCS7 when the path says
 * they are signed, and hands them to TESTO_FATTURA_XML, which decodes, strips and cuts them. That
 * cut drops the root and the header's opening tag, and SCRIVI_XML_VISUALIZZAZIONE puts both back,
 * so it expects a text made here. Problems with the invoice itself end in lfxNonLeggibile, which
 * throws with the path in the message.
 */
#include "einvoice/fatturapa/ULETTORE_FATTURA_XML.h"

#include "einvoice/fatturapa/UOPENSSL_UTILS.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Cp1252.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <string_view>

namespace {

const QString LFX_CHIUSURA_RADICE = QStringLiteral("</p:FatturaElettronica>");
const QString LFX_FINE_CORPO = QStringLiteral("</FatturaElettronicaBody>");

QString lfxNome(const QString& percorso)
{
    return QStringLiteral("\"%1\"").arg(percorso);
}

[[noreturn]] void lfxNonLeggibile(const QString& percorso, const QString& perche)
{
    throw dati::FatturaNonLeggibile(QStringLiteral("La fattura %1 non si può leggere: %2").arg(lfxNome(percorso), perche));
}

// The encoding the XML declaration names, in lower case; empty when none.
QString lfxCodificaDichiarata(const QByteArray& contenuto)
{
    const qsizetype fine = contenuto.indexOf("?>");
    // The declaration counts only at the very first byte, so the caller has to cut away whatever
    // precedes it.
    if (!contenuto.startsWith("<?xml") || fine < 0)
        return {};
    static const QRegularExpression codifica(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    // Only the bytes before "?>" are searched, so an "encoding=" further down in the invoice is
    // not taken for the declared one. Latin-1 maps each byte to one character, so this step cannot
    // fail before the real encoding is known.
    const auto trovata = codifica.match(QString::fromLatin1(contenuto.left(fine)));
    return trovata.hasMatch() ? trovata.captured(1).toLower() : QString();
}

QString lfxDecodifica(const QByteArray& contenuto, const QString& percorso)
{
    // The name arrives in lower case, so the exact comparisons below also accept "UTF-8" or
    // "Windows-1252". Names not handled here go to Qt's decoder, and one it does not know makes
    // the invoice unreadable rather than wrongly decoded.
    const QString codifica = lfxCodificaDichiarata(contenuto);
    if (codifica.isEmpty() || codifica == u"utf-8" || codifica == u"utf8")
        return QString::fromUtf8(contenuto);
    if (codifica == u"iso-8859-1" || codifica == u"iso8859-1" || codifica == u"latin1" || codifica == u"latin-1")
        return QString::fromLatin1(contenuto);
    if (codifica == u"windows-1252" || codifica == u"cp1252")
        return files::fromCp1252(std::string_view(contenuto.constData(), static_cast<size_t>(contenuto.size())));
    QStringDecoder decodificatore(codifica.toLatin1().constData());
    if (!decodificatore.isValid())
        lfxNonLeggibile(percorso, QStringLiteral("la codifica \"%1\" non è riconosciuta.").arg(codifica));
    return decodificatore.decode(contenuto);
}

// Every "<Allegati>" element removed whole (one left open runs to the end).
void lfxTogliAllegati(QString& testo)
{
    static const QString apertura = QStringLiteral("<Allegati>");
    static const QString chiusura = QStringLiteral("</Allegati>");
    qsizetype inizio = 0;
    // The search resumes at the same index because the removal pulls the following text back to
    // it. In "a<Allegati>x</Allegati>b" inizio is 1 and fine is 12, so 12 + 11 - 1 = 22 characters
    // go and "ab" remains.
    while ((inizio = testo.indexOf(apertura, inizio)) >= 0) {
        const qsizetype fine = testo.indexOf(chiusura, inizio);
        testo.remove(inizio, fine < 0 ? testo.size() - inizio : fine + chiusura.size() - inizio);
    }
}

QByteArray lfxLeggiFile(const QString& percorso)
{
    if (!files::fileExists(percorso))
        lfxNonLeggibile(percorso, QStringLiteral("il file non esiste."));
    // The size is checked before the file is read, so an oversized one is never loaded into
    // memory. A file of exactly 5242880 bytes still passes.
    if (files::fileSize(percorso) > dati::DIMENSIONE_MASSIMA_FATTURA)
        lfxNonLeggibile(percorso, QStringLiteral("il file supera i 5 MB ammessi dallo SDI."));
    const files::RecordFileBase file(percorso, 1, files::RecordFileBase::IfMissing::ReadEmpty);
    const std::vector<char> dati = file.readAllRaw();
    if (dati.empty())
        lfxNonLeggibile(percorso, QStringLiteral("il file è vuoto."));
    return QByteArray(dati.data(), static_cast<qsizetype>(dati.size()));
}

QByteArray lfxContenutoFirmato(const QByteArray& file, const QString& percorso)
{
    TPKCS7 pkcs7;
    QByteArray contenuto;
    // The FatturaNonLeggibile thrown inside the try is not an EOpenSSL, so it passes the handler
    // unchanged. Only errors of the crypto layer are reworded there, which leaves callers a single
    // exception type for an unreadable invoice.
    try {
        pkcs7.Carica(file);
        if (!pkcs7.Caricato())
            lfxNonLeggibile(percorso, QStringLiteral("non è un file firmato PKCS#7 (DER, PEM, S/MIME o base64) oppure è troncato."));
        contenuto = pkcs7.Contenuto();
    } catch (const EOpenSSL& errore) {
        lfxNonLeggibile(percorso, errore.messaggio());
    }
    if (contenuto.isEmpty())
        lfxNonLeggibile(percorso, QStringLiteral("il file firmato non contiene la fattura."));
    return contenuto;
}

} // namespace

namespace dati {

// The message is kept twice: what() gives it as UTF-8 bytes, messaggio() as the QString, with no
// conversion back.
FatturaNonLeggibile::FatturaNonLeggibile(const QString& messaggio)
    : std::runtime_error(messaggio.toStdString())
    , m_messaggio(messaggio)
{
}

QString TESTO_FATTURA_XML(const QByteArray& contenuto, const QString& percorso)
{
    // Bytes before the first "<", such as a UTF-8 byte order mark or blank lines, are dropped,
    // because lfxCodificaDichiarata looks for the declaration at byte 0.
    const qsizetype primo = contenuto.indexOf('<');
    const QByteArray xml = primo < 0 ? QByteArray() : contenuto.mid(primo);
    QString decodificato = lfxDecodifica(xml, percorso);
    // The attachments go first, so the loop below need not walk their encoded data and the later
    // searches cannot match inside them.
    lfxTogliAllegati(decodificato);
    // The control characters dropped; a line break, with the blanks and tabs
    // around it, joins what it separates with one blank.
    QString testo;
    testo.reserve(decodificato.size());
    // Set while a line break waits to be written. Its blank is added only when a visible character
    // follows, so several breaks in a row give one blank and a break at the end gives none. For "A
    // \n\t B" the blank after A is chopped at the break, the tab and the next blank are skipped,
    // and B brings one blank: "A B".
    bool aCapo = false;
    for (const QChar c : decodificato) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r') {
            while (testo.endsWith(QLatin1Char(' ')))
                testo.chop(1);
            aCapo = true;
        } else if (u == u' ' || u == u'\t') {
            if (!aCapo)
                testo.append(QLatin1Char(' '));
        } else if (u >= 32 && u != 127) {
            if (aCapo)
                testo.append(QLatin1Char(' '));
            aCapo = false;
            testo.append(c);
        }
    }
    // Looked for in the decoded text, so that no encoding hides them.
    for (const QString& vietato : {QStringLiteral("<!DOCTYPE"), QStringLiteral("<!ENTITY")})
        if (testo.contains(vietato, Qt::CaseInsensitive))
            lfxNonLeggibile(percorso, QStringLiteral("contiene una dichiarazione DOCTYPE o di entità, che non viene letta."));

    // Cutting after the last body keeps every body of an invoice with several, and drops the
    // original root's closing tag with whatever stood before it, such as an enveloped signature.
    // The closing tag added next therefore appears once.
    const qsizetype ultimaFine = testo.lastIndexOf(LFX_FINE_CORPO);
    if (ultimaFine >= 0)
        testo.truncate(ultimaFine + LFX_FINE_CORPO.size());
    testo.append(LFX_CHIUSURA_RADICE);
    const qsizetype trasmissione = testo.indexOf(QStringLiteral("<DatiTrasmissione>"));
    // Nothing is cut when the element is not found (-1) or already opens the text (0).
    if (trasmissione > 0)
        testo.remove(0, trasmissione);
    return testo;
}

} // namespace dati

QString FILE_SDI_DOWNLOAD(const QString& nome)
{
    return files::joinPath(files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD")), nome);
}

bool ESTRAI_P7M(const QString& fileFirmato, const QString& fileUscita)
{
    TPKCS7 pkcs7;
    pkcs7.Apri(fileFirmato);
    // The result reads the other way round from a success flag: true means no content came out. A
    // file no reader recognises returns here before the output is touched. An EOpenSSL from
    // SalvaContenuto reaches the caller as it is, unlike in LEGGI_FATTURA_XML.
    if (!pkcs7.Caricato())
        return true;
    ESEGUI_IN_UNITA(QStringLiteral("CONTENUTO DEL FILE FIRMATO"), [&] { pkcs7.SalvaContenuto(fileUscita); });
    return files::fileSize(fileUscita) == 0;
}

QString LEGGI_FATTURA_XML(const QString& percorso)
{
    const QByteArray file = lfxLeggiFile(percorso);
    // The choice rests on the path alone, not on the bytes; capitals make "x.xml.p7m" and
    // "X.XML.P7M" equal.
    const bool firmato = percorso.toUpper().contains(QStringLiteral(".P7M"));
    const QByteArray contenuto = firmato ? lfxContenutoFirmato(file, percorso) : file;
    const QString testo = dati::TESTO_FATTURA_XML(contenuto, percorso);
    // This comes after TESTO_FATTURA_XML, so an invoice refused there leaves the earlier TEMP.TXT
    // in place. What is written is the unwrapped content before decoding, with its attachments.
    ESEGUI_IN_UNITA(QStringLiteral("LETTURA FATTURA ELETTRONICA"), [&] {
        files::writeBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP.TXT")),
                          std::string_view(contenuto.constData(), static_cast<size_t>(contenuto.size())));
    });
    return testo;
}

void SCRIVI_XML_VISUALIZZAZIONE(const QString& testo)
{
    static const QString privati = QStringLiteral(
        "<p:FatturaElettronica versione=\"FPR12\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""
        " xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xsi:schemaLocation=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2"
        " http://www.fatturapa.gov.it/export/fatturazione/sdi/fatturapa/v1.2/Schema_del_file_xml_FatturaPA_versione_1.2.xsd\">");
    static const QString pubblicaAmministrazione = QStringLiteral(
        "<p:FatturaElettronica xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\""
        " xsi:schemaLocation=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2 fatturaordinaria_v1.2.xsd \""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" versione=\"FPA12\">");
    // Only a text that declares FPA12 gets the public administration root; any other format, or
    // none, gets the FPR12 one.
    const QString radice = testo.contains(QStringLiteral("<FormatoTrasmissione>FPA12")) ? pubblicaAmministrazione : privati;
    // The text starts inside the header, so its opening tag is added here, while the header's
    // closing tag and the root's are already in the text.
    const QString corpo = radice + QStringLiteral("<FatturaElettronicaHeader>") + testo;
    const auto visualizzazione = [&](const char* foglio) {
        // arg() is applied to the prologue alone, before the invoice is joined to it, so a "%1"
        // inside the invoice stays as it is.
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"
                               "<?xml-stylesheet type=\"text/xsl\" href=\"%1\" ?>").arg(QLatin1String(foglio))
                + corpo).toUtf8();
    };
    const QByteArray agenzia = visualizzazione("Foglio_di_stile_fatturaordinaria_v1.2.1.xsl");
    const QByteArray classica = visualizzazione("FoglioStileassosoftware.xsl");
    ESEGUI_IN_UNITA(QStringLiteral("FATTURA DA VISUALIZZARE"), [&] {
        files::writeBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP1.XML")),
                          std::string_view(agenzia.constData(), static_cast<size_t>(agenzia.size())));
        files::writeBytes(FILE_SDI_DOWNLOAD(QStringLiteral("TEMP2.XML")),
                          std::string_view(classica.constData(), static_cast<size_t>(classica.size())));
    });
}
