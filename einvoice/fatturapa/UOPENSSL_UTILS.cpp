/*
 * Loads a signed file in one of several wrappings and hands out the content it carries, using
 * OpenSSL. Carica picks the wrapping from the first bytes and fills either m_pkcs7 or m_cms, never
 * both; an S/MIME file may also fill m_datiStaccati. Contenuto then follows the structure that was
 * filled, and SalvaContenuto writes what it returns. The object owns the three pointers and frees
 * them in libera, before each new load and at its end.
 */
#include "einvoice/fatturapa/UOPENSSL_UTILS.h"

#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>

#include <string_view>

namespace {

// A memory BIO over bytes that outlive it.
struct OsslBio {
    BIO* bio;
    explicit OsslBio(const QByteArray& dati)
        : bio(BIO_new_mem_buf(dati.constData(), static_cast<int>(dati.size())))
    {
        if (!bio)
            throw EOpenSSL(OPENSSL_NESSUN_HANDLE);
    }
    ~OsslBio() { BIO_free_all(bio); }
    OsslBio(const OsslBio&) = delete;
    OsslBio& operator=(const OsslBio&) = delete;
};

bool osslInizia(const QByteArray& dati, const char* prefisso)
{
    return dati.startsWith(prefisso);
}

// A MIME message: its first header line names the MIME version or a content field.
bool osslSembraSMime(const QByteArray& dati)
{
    // Header names ignore letter case, hence the lower case, and 32 bytes hold the longest prefix
    // tested without converting the whole file.
    const QByteArray inizio = dati.left(32).toLower();
    return inizio.startsWith("mime-version:") || inizio.startsWith("content-");
}

QByteArray osslSenzaSpazi(const QByteArray& dati)
{
    QByteArray pulito;
    pulito.reserve(dati.size());
    for (const char c : dati)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v')
            pulito.append(c);
    return pulito;
}

} // namespace

// The pending code is read first and the queue emptied last, so a later exception does not report
// this error again. The code is 0 when the library had nothing pending.
EOpenSSL::EOpenSSL(const QString& messaggio)
    : std::runtime_error(messaggio.toStdString())
    , m_messaggio(messaggio)
    , m_codice(ERR_peek_last_error())
{
    char testo[256] = {};
    ERR_error_string_n(m_codice, testo, sizeof testo);
    m_testoErrore = QString::fromLatin1(testo);
    ERR_clear_error();
}

TPKCS7::TPKCS7() = default;

TPKCS7::~TPKCS7()
{
    libera();
}

void TPKCS7::libera()
{
    // The OpenSSL free functions accept null, and each pointer is reset afterwards, so a second
    // call, as from the destructor after a reload, frees nothing twice.
    PKCS7_free(m_pkcs7);
    m_pkcs7 = nullptr;
    CMS_ContentInfo_free(m_cms);
    m_cms = nullptr;
    BIO_free_all(m_datiStaccati);
    m_datiStaccati = nullptr;
}

void TPKCS7::Apri(const QString& nomeFile)
{
    const files::RecordFileBase file(nomeFile, 1, files::RecordFileBase::IfMissing::ReadEmpty);
    const std::vector<char> dati = file.readAllRaw();
    Carica(QByteArray(dati.data(), static_cast<qsizetype>(dati.size())));
}

void TPKCS7::Carica(const QByteArray& dati)
{
    // The previous structure goes before the new bytes are looked at, so a failed load leaves the
    // object empty rather than holding the old file. The check for empty bytes also protects the
    // front() call further down.
    libera();
    if (dati.isEmpty())
        return;

    if (osslInizia(dati, "-----BEGIN")) {
        OsslBio bio(dati);
        char* nome = nullptr;
        char* intestazione = nullptr;
        unsigned char* der = nullptr;
        long lunghezza = 0;
        // The generic reader returns the label instead of demanding one, which lets three labels
        // share this branch. A block with another label, such as a certificate, is read but not
        // loaded.
        if (PEM_read_bio(bio.bio, &nome, &intestazione, &der, &lunghezza) == 1) {
            const std::string_view etichetta(nome);
            if (etichetta == "PKCS7" || etichetta == "CMS" || etichetta == "PKCS #7 SIGNED DATA")
                leggiDer(QByteArray(reinterpret_cast<const char*>(der), static_cast<qsizetype>(lunghezza)));
        }
        // The three buffers belong to the caller of PEM_read_bio and are still null when it
        // failed, which OPENSSL_free accepts.
        OPENSSL_free(nome);
        OPENSSL_free(intestazione);
        OPENSSL_free(der);
    } else if (osslSembraSMime(dati)) {
        BIO* staccati = nullptr;
        {
            OsslBio bio(dati);
            m_pkcs7 = SMIME_read_PKCS7(bio.bio, &staccati);
        }
        // The first attempt has consumed its BIO, so the CMS reader gets a new one from the start
        // of the bytes.
        if (!m_pkcs7) {
            BIO_free_all(staccati);
            staccati = nullptr;
            OsslBio bio(dati);
            m_cms = SMIME_read_CMS(bio.bio, &staccati);
        }
        m_datiStaccati = staccati;
    } else if (static_cast<unsigned char>(dati.front()) == 0x30) {
        leggiDer(dati);
    } else {
        // Strict decoding refuses foreign characters, line breaks included, so whitespace is
        // removed first. Any other text ends here with nothing loaded.
        const auto decodifica = QByteArray::fromBase64Encoding(osslSenzaSpazi(dati),
                                                              QByteArray::AbortOnBase64DecodingErrors);
        if (decodifica && !decodifica.decoded.isEmpty() && static_cast<unsigned char>(decodifica.decoded.front()) == 0x30)
            leggiDer(decodifica.decoded);
    }
    // A reader that refused the bytes leaves its errors in OpenSSL's queue; without this, a later
    // EOpenSSL would report them as its own.
    ERR_clear_error();
}

void TPKCS7::leggiDer(const QByteArray& der)
{
    {
        OsslBio bio(der);
        m_pkcs7 = d2i_PKCS7_bio(bio.bio, nullptr);
    }
    // CMS is tried only when the PKCS#7 reader fails, again from a new BIO because the first was
    // consumed.
    if (!m_pkcs7) {
        OsslBio bio(der);
        m_cms = d2i_CMS_bio(bio.bio, nullptr);
    }
}

// The detached content an S/MIME file carried, whole.
QByteArray TPKCS7::contenutoStaccato() const
{
    char* dati = nullptr;
    // This looks into the memory buffer without consuming it, so Contenuto can be called again
    // with the same result; the read loop serves when no such buffer is available.
    const long lunghezza = BIO_get_mem_data(m_datiStaccati, &dati);
    if (lunghezza > 0 && dati)
        return QByteArray(dati, static_cast<qsizetype>(lunghezza));
    QByteArray letto;
    char blocco[4097];
    int n = 0;
    while ((n = BIO_read(m_datiStaccati, blocco, sizeof blocco)) > 0)
        letto.append(blocco, n);
    return letto;
}

QByteArray TPKCS7::contenutoCms() const
{
    if (OBJ_obj2nid(CMS_get0_type(m_cms)) != NID_pkcs7_signed)
        throw EOpenSSL(OPENSSL_FORMATO_ERRATO);
    // OpenSSL returns a pointer into the structure, null inside when the signature is detached.
    // The bytes are therefore copied out below, and the result outlives this object.
    ASN1_OCTET_STRING** interno = CMS_get0_content(m_cms);
    const bool staccata = !interno || !*interno;
    if (staccata && !m_datiStaccati)
        throw EOpenSSL(OPENSSL_SENZA_CONTENUTO);
    STACK_OF(CMS_SignerInfo)* firme = CMS_get0_SignerInfos(m_cms);
    if (!firme || sk_CMS_SignerInfo_num(firme) <= 0)
        throw EOpenSSL(OPENSSL_SENZA_FIRMA);
    if (staccata)
        return contenutoStaccato();
    return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(*interno)),
                      static_cast<qsizetype>(ASN1_STRING_length(*interno)));
}

QByteArray TPKCS7::Contenuto() const
{
    if (m_cms)
        return contenutoCms();
    if (!m_pkcs7)
        return {};
    if (!PKCS7_type_is_signed(m_pkcs7))
        throw EOpenSSL(OPENSSL_FORMATO_ERRATO);
    PKCS7* interno = m_pkcs7->d.sign ? m_pkcs7->d.sign->contents : nullptr;
    const bool staccata = !interno || !interno->d.ptr;
    if (staccata && !m_datiStaccati)
        throw EOpenSSL(OPENSSL_SENZA_CONTENUTO);
    const STACK_OF(PKCS7_SIGNER_INFO)* firme = PKCS7_get_signer_info(m_pkcs7);
    if (!firme || sk_PKCS7_SIGNER_INFO_num(firme) <= 0)
        throw EOpenSSL(OPENSSL_SENZA_FIRMA);
    if (staccata)
        return contenutoStaccato();
    // The content field is a union, so d.data may be read only once the type is known to be plain
    // data.
    if (!PKCS7_type_is_data(interno))
        throw EOpenSSL(OPENSSL_FORMATO_ERRATO);
    const ASN1_OCTET_STRING* dati = interno->d.data;
    return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(dati)),
                      static_cast<qsizetype>(ASN1_STRING_length(dati)));
}

void TPKCS7::SalvaContenuto(const QString& nomeFile) const
{
    if (!Caricato())
        return;
    // The content is taken outside the try, so a structure without content or signer keeps its own
    // message and only a failed write becomes OPENSSL_ERRORE_USCITA.
    const QByteArray contenuto = Contenuto();
    try {
        files::writeBytes(nomeFile, std::string_view(contenuto.constData(), static_cast<size_t>(contenuto.size())));
    } catch (const files::FileError&) {
        throw EOpenSSL(OPENSSL_ERRORE_USCITA);
    }
}
