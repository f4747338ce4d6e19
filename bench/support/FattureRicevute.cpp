/*
 * Fills a download folder with numbered invoices, half of them signed, and a receipt beside each
 * one. The number alone decides supplier, date, document type and whether the invoice is signed,
 * while the signing key is new on each call, so signed files differ between runs. The signer is
 * created first and lives through the whole loop; each invoice is built as XML text, signed if its
 * number is even, and written straight to disk. The caller gets back the folder, the invoice paths
 * and their total size.
 */
#include "FattureRicevute.h"

#include "DatiDiProva.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// A self-signed signer made with the openssl command line, loaded once.
struct FrFirmatario {
    // The object owns both pointers and frees them in its destructor, so it is used in place and
    // not copied.
    X509* certificato = nullptr;
    EVP_PKEY* chiave = nullptr;

    FrFirmatario()
    {
        // The folder and both PEM files vanish when the constructor ends, so certificate and key
        // must be loaded into memory before that.
        QTemporaryDir c;
        QProcess p;
        // The -nodes option leaves the key unencrypted, which lets the read below work without a
        // passphrase. Two days of validity are enough, as each signer makes its own certificate.
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), c.filePath(QStringLiteral("key.pem")),
                 QStringLiteral("-out"), c.filePath(QStringLiteral("cert.pem")), QStringLiteral("-subj"),
                 QStringLiteral("/CN=Fornitore"), QStringLiteral("-days"), QStringLiteral("2")});
        // False covers both a program that did not start and one still running after 60 seconds;
        // the exit code then catches a failed command.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            std::abort();
        BIO* b = BIO_new_file(QFile::encodeName(c.filePath(QStringLiteral("cert.pem"))).constData(), "r");
        certificato = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        b = BIO_new_file(QFile::encodeName(c.filePath(QStringLiteral("key.pem"))).constData(), "r");
        chiave = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        if (!certificato || !chiave)
            std::abort();
    }
    ~FrFirmatario()
    {
        X509_free(certificato);
        EVP_PKEY_free(chiave);
    }

    // Returns the signature in DER form with the invoice embedded in it, since no detached flag is
    // passed; the result is therefore a whole file to write, larger than the input.
    QByteArray firma(const QByteArray& contenuto) const
    {
        // The BIO reads the array's memory without copying it, so `contenuto` must stay alive
        // until the BIO is freed.
        BIO* ingresso = BIO_new_mem_buf(contenuto.constData(), static_cast<int>(contenuto.size()));
        // CMS_BINARY keeps the content byte for byte; without it OpenSSL would convert line
        // endings to the MIME form.
        CMS_ContentInfo* cms = CMS_sign(certificato, chiave, nullptr, ingresso, CMS_BINARY);
        BIO_free(ingresso);
        if (!cms)
            std::abort();
        // A null pointer makes i2d allocate the buffer itself. The QByteArray below takes a copy,
        // after which the buffer goes back through OPENSSL_free.
        unsigned char* der = nullptr;
        const int n = i2d_CMS_ContentInfo(cms, &der);
        CMS_ContentInfo_free(cms);
        if (n <= 0)
            std::abort();
        QByteArray r(reinterpret_cast<const char*>(der), n);
        OPENSSL_free(der);
        return r;
    }
};

// An invoice of a few lines: its number, supplier and date vary with `n`.
QByteArray frFattura(int n)
{
    QByteArray righe;
    // Four lines of 30.00 make the 120.00 taxable amount written in the summary, with 26.40 of tax
    // at 22% and 146.40 to pay. Those totals are fixed text, so a change to the line count or
    // prices must change them too.
    for (int l = 1; l <= 4; ++l)
        righe += QStringLiteral("<DettaglioLinee><NumeroLinea>%1</NumeroLinea><Descrizione>MALTO PILS LOTTO %2"
                                "</Descrizione><Quantita>25.00</Quantita><UnitaMisura>KG</UnitaMisura>"
                                "<PrezzoUnitario>1.20</PrezzoUnitario><PrezzoTotale>30.00</PrezzoTotale>"
                                "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>")
                     .arg(l)
                     .arg(n)
                     .toUtf8();
    // Days stop at 28 so that the date is valid in every month. For n = 30 the day is 3 and the
    // month 2, giving 2024-02-03; dates repeat after 336 invoices.
    const int giorno = 1 + n % 28;
    const int mese = 1 + (n / 28) % 12;
    // Each arg call fills the lowest marker left, in both places where it occurs, so the calls
    // must follow the order %1 to %7. The supplier comes from n % 300: invoices 1 and 301 share
    // one. Every tenth invoice is a TD04.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica versione=\"FPR12\" "
               "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
               "<DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>0%1</IdCodice></IdTrasmittente>"
               "<ProgressivoInvio>%2</ProgressivoInvio><FormatoTrasmissione>FPR12</FormatoTrasmissione>"
               "<CodiceDestinatario>0000000</CodiceDestinatario></DatiTrasmissione><CedentePrestatore>"
               "<DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>0%1</IdCodice></IdFiscaleIVA>"
               "<Anagrafica><Denominazione>FORNITORE %3 SRL</Denominazione></Anagrafica><RegimeFiscale>RF01"
               "</RegimeFiscale></DatiAnagrafici><Sede><Indirizzo>VIA DEL LUPPOLO</Indirizzo><CAP>20100</CAP>"
               "<Comune>MILANO</Comune><Provincia>MI</Provincia><Nazione>IT</Nazione></Sede></CedentePrestatore>"
               "<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>09876543210"
               "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>BIRRIFICIO</Denominazione></Anagrafica>"
               "</DatiAnagrafici><Sede><Indirizzo>VIA B</Indirizzo><CAP>10100</CAP><Comune>TORINO</Comune>"
               "<Nazione>IT</Nazione></Sede></CessionarioCommittente></FatturaElettronicaHeader>"
               "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>%4</TipoDocumento>"
               "<Divisa>EUR</Divisa><Data>2024-%5-%6</Data><Numero>%2/2024</Numero></DatiGeneraliDocumento>"
               "</DatiGenerali><DatiBeniServizi>%7<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA>"
               "<ImponibileImporto>120.00</ImponibileImporto><Imposta>26.40</Imposta><EsigibilitaIVA>I"
               "</EsigibilitaIVA></DatiRiepilogo></DatiBeniServizi><DatiPagamento><CondizioniPagamento>TP02"
               "</CondizioniPagamento><DettaglioPagamento><ModalitaPagamento>MP05</ModalitaPagamento>"
               "<ImportoPagamento>146.40</ImportoPagamento></DettaglioPagamento></DatiPagamento>"
               "</FatturaElettronicaBody></p:FatturaElettronica>")
        .arg(1234567890 + n % 300)
        .arg(n, 5, 10, QLatin1Char('0'))
        .arg(n % 300)
        .arg(n % 10 == 0 ? QStringLiteral("TD04") : QStringLiteral("TD01"))
        .arg(mese, 2, 10, QLatin1Char('0'))
        .arg(giorno, 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(righe))
        .toUtf8();
}

} // namespace

// CARTELLA_BASE must be set beforehand, as by PREPARA_CARTELLE. With `quante` at zero the folder
// is still created and the lists come back empty.
FattureRicevute scriviFattureRicevute(int quante)
{
    const FrFirmatario firmatario;
    FattureRicevute out;
    out.cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
    files::ensureFolder(out.cartella);
    for (int n = 1; n <= quante; ++n) {
        // The tax number repeats the formula in frFattura, so name and content agree on the
        // supplier. The suffix is n in base 36, unlike the decimal number inside: invoice 36 is
        // named 00010 and holds 00036. It keeps names apart when suppliers repeat.
        const QString radice = QStringLiteral("IT0%1_%2").arg(1234567890 + n % 300).arg(n, 5, 36, QLatin1Char('0')).toUpper();
        const QByteArray contenuto = frFattura(n);
        // As 300 is even, n and n % 300 have the same parity, so a given supplier has all its
        // invoices signed or none. The TD04 ones, at multiples of 10, are all signed.
        const bool firmata = n % 2 == 0;
        const QByteArray byte = firmata ? firmatario.firma(contenuto) : contenuto;
        const QString fattura = files::joinPath(out.cartella, radice + (firmata ? QStringLiteral(".xml.p7m") : QStringLiteral(".xml")));
        scriviDiretto(QFile::encodeName(fattura), byte.constData(), static_cast<std::size_t>(byte.size()));
        // The receipt names the invoice by its root, without the extension, and its own file name
        // starts with the same root. Its day in March 2024 does not follow the invoice's month.
        const QByteArray ricevuta =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns3:FileMetadati><IdentificativoSdI>%1"
                           "</IdentificativoSdI><NomeFile>%2</NomeFile><DATA_RICEZIONE>%3/03/2024</DATA_RICEZIONE>"
                           "</ns3:FileMetadati>\r\n")
                .arg(900000000 + n)
                .arg(radice)
                .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                .toUtf8();
        scriviDiretto(QFile::encodeName(files::joinPath(out.cartella, radice + QStringLiteral("_DR_001.xml"))),
                      ricevuta.constData(), static_cast<std::size_t>(ricevuta.size()));
        out.fatture.push_back(fattura);
        // Counts the invoice as written, signature included; receipts are neither listed nor
        // counted.
        out.byte += byte.size();
    }
    return out;
}

} // namespace bench
