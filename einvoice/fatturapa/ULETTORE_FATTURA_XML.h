#pragma once

// A received e-invoice, plain or signed, turned into its XML text: from
// "<DatiTrasmissione>" to the end of its last body, each "Allegati" element cut
// away whole, every other character kept, closed by "</p:FatturaElettronica>";
// and the two viewer files a browser shows with the tax agency's style sheet or
// with the classic one (the style sheets are looked for beside them).

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace dati {

// A file that cannot be read as an invoice: the message, in Italian, names the file.
class FatturaNonLeggibile : public std::runtime_error {
public:
    explicit FatturaNonLeggibile(const QString& messaggio);
    const QString& messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};

// The largest file the exchange system accepts: 5 MB.
inline constexpr qint64 DIMENSIONE_MASSIMA_FATTURA = 5 * 1024 * 1024;

// The invoice's text from the bytes of an XML file (the content of a signed one):
// decoded from its declared encoding (UTF-8 when none; ISO-8859-1, Windows-1252
// and the other encodings Qt knows), a line break with the blanks and tabs
// around it made one blank, a tab alone a blank, the other characters below the
// blank dropped, then cut as above. A DOCTYPE or an entity declaration throws FatturaNonLeggibile
// naming `percorso`.
QString TESTO_FATTURA_XML(const QByteArray& contenuto, const QString& percorso);

} // namespace dati

// A file of the download folder: start folder + "SDI_DOWNLOAD".
QString FILE_SDI_DOWNLOAD(const QString& nome);

// The content of a signed file written into `fileUscita`; true when the file
// holds no content (nothing written when no PKCS#7 form reads the file).
// EOpenSSL for a structure without content, signer or of another type.
bool ESTRAI_P7M(const QString& fileFirmato, const QString& fileUscita);

// The invoice's XML text of a plain or signed file (".P7M" anywhere in its name,
// in any letter case); SDI_DOWNLOAD "TEMP.TXT" rewritten with the raw content.
// A file that cannot be read as an invoice (missing, empty, truncated, not
// PKCS#7, without signer, detached without content, over 5 MB, a DOCTYPE or an
// entity declaration) throws dati::FatturaNonLeggibile and writes nothing; a
// failing data file throws files::FileError.
QString LEGGI_FATTURA_XML(const QString& percorso);

// Rewrites SDI_DOWNLOAD "TEMP1.XML" and "TEMP2.XML" (UTF-8, one line each) from
// a text of LEGGI_FATTURA_XML, in one unit of work.
void SCRIVI_XML_VISUALIZZAZIONE(const QString& testo);
