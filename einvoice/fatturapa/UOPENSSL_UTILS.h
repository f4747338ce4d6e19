#pragma once

// The signed files of the exchange system: a PKCS#7 or CMS structure in DER (BER with
// indefinite lengths included), PEM ("BEGIN PKCS7", "BEGIN CMS"), S/MIME or
// base64 text of the DER, read with OpenSSL 3. The signature is never checked:
// the content is taken as the file holds it; only a signer must be present.

#include <QByteArray>
#include <QString>

#include <stdexcept>

struct pkcs7_st;
struct CMS_ContentInfo_st;
struct bio_st;

// A failure of the crypto library: the message, the library's error code pending
// when it was raised and the text of its error queue.
class EOpenSSL : public std::runtime_error {
public:
    explicit EOpenSSL(const QString& messaggio);

    const QString& messaggio() const { return m_messaggio; }
    unsigned long codice() const { return m_codice; }
    const QString& testoErrore() const { return m_testoErrore; }

private:
    QString m_messaggio;
    unsigned long m_codice = 0;
    QString m_testoErrore;
};

// The texts of EOpenSSL.
inline const QString OPENSSL_NESSUN_HANDLE = QStringLiteral("Unable to create a file handle.");
inline const QString OPENSSL_FORMATO_ERRATO = QStringLiteral("Wrong PKCS7 format.");
inline const QString OPENSSL_SENZA_CONTENUTO = QStringLiteral("PKCS7 has no content.");
inline const QString OPENSSL_SENZA_FIRMA = QStringLiteral("No signature data.");
inline const QString OPENSSL_ERRORE_USCITA = QStringLiteral("Error creating output file.");

class TPKCS7 {
public:
    TPKCS7();
    ~TPKCS7();
    TPKCS7(const TPKCS7&) = delete;
    TPKCS7& operator=(const TPKCS7&) = delete;

    // Loads a signed file (a data file that cannot be read throws files::FileError).
    // No error when no form reads it: the object then holds no structure.
    void Apri(const QString& nomeFile);
    // The same from the bytes of a file already read: PEM armour (any of the
    // labels PKCS7, CMS, "PKCS #7 SIGNED DATA") removed by the generic PEM
    // reader, S/MIME by the S/MIME reader, base64 text decoded whole (whitespace
    // ignored); then the DER or BER structure.
    void Carica(const QByteArray& dati);

    bool Caricato() const { return m_pkcs7 != nullptr || m_cms != nullptr; }

    // The signed content of the loaded structure: EOpenSSL OPENSSL_FORMATO_ERRATO
    // when it is not signed data, OPENSSL_SENZA_CONTENUTO when the signature is
    // detached and no content came with it, OPENSSL_SENZA_FIRMA without signer
    // information. Empty when nothing is loaded.
    QByteArray Contenuto() const;

    // Writes the signed content into a new file; nothing when no structure is
    // loaded. EOpenSSL OPENSSL_ERRORE_USCITA when the file cannot be written.
    void SalvaContenuto(const QString& nomeFile) const;

private:
    void leggiDer(const QByteArray& der);
    void libera();
    QByteArray contenutoStaccato() const;
    QByteArray contenutoCms() const;

    unsigned char m_formato = 0; // 0: automatic
    pkcs7_st* m_pkcs7 = nullptr;
    // A CMS structure that the PKCS#7 reader refuses (a signer named by its key
    // identifier): read by the CMS reader instead.
    CMS_ContentInfo_st* m_cms = nullptr;
    bio_st* m_datiStaccati = nullptr; // the detached content an S/MIME file carried
};
