/*
 * Runs the openssl command line to produce signed files for the tests. One shared signer makes its
 * key and certificate in a temporary folder on first use, and later calls reuse them. Each run
 * writes the content to that folder, puts real paths in place of the markers, and reads back the
 * output file. Content and output names are fixed, so runs must follow one another, never overlap.
 */
#include "FirmaDiProva.h"

#include "tests/support/TempFolder.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>

namespace test_firma {

const Firmatario& Firmatario::unico()
{
    static const Firmatario firmatario;
    return firmatario;
}

Firmatario::Firmatario()
{
    lancia({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-keyout"), file(QStringLiteral("key.pem")), QStringLiteral("-out"),
            file(QStringLiteral("cert.pem")), QStringLiteral("-subj"), QStringLiteral("/CN=Fornitore di prova"),
            QStringLiteral("-days"), QStringLiteral("2")});
}

void Firmatario::lancia(const QStringList& argomenti)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), argomenti);
    // A program that cannot start, runs over 60 seconds or exits with an error ends in an
    // exception carrying its arguments and error output.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl " + argomenti.join(u' ').toStdString() + ": "
                                 + openssl.readAllStandardError().toStdString());
}

QByteArray Firmatario::esegui(const QByteArray& contenuto, const QStringList& argomenti) const
{
    const QString ingresso = file(QStringLiteral("contenuto.xml"));
    const QString uscita = file(QStringLiteral("uscita"));
    writeBytesFile(ingresso, contenuto);
    // Without this, the result of an earlier run could be read as the new one.
    QFile::remove(uscita);
    QStringList tutti = argomenti;
    tutti.replaceInStrings(QStringLiteral("%IN"), ingresso);
    tutti.replaceInStrings(QStringLiteral("%CERT"), file(QStringLiteral("cert.pem")));
    tutti.replaceInStrings(QStringLiteral("%KEY"), file(QStringLiteral("key.pem")));
    tutti.insert(1, QStringLiteral("-out"));
    tutti.insert(2, uscita);
    lancia(tutti);
    return readBytes(uscita);
}

QByteArray firmatoDer(const QByteArray& contenuto)
{
    return Firmatario::unico().esegui(
        contenuto, {QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"), QStringLiteral("-nodetach"),
                    QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-in"), QStringLiteral("%IN"),
                    QStringLiteral("-signer"), QStringLiteral("%CERT"), QStringLiteral("-inkey"), QStringLiteral("%KEY")});
}

void firmaAccanto(const QString& percorso)
{
    writeBytesFile(percorso + QStringLiteral(".p7m"), firmatoDer(readBytes(percorso)));
}

} // namespace test_firma
