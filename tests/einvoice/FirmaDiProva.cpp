#include "FirmaDiProva.h"

#include "tests/support/TempFolder.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

namespace test_firma {

namespace {

void openssl(const QStringList& argomenti)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), argomenti);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("openssl: " + p.readAllStandardError().toStdString());
}

const QTemporaryDir& cartellaDelFirmatario()
{
    static const QTemporaryDir c;
    static const bool fatto = [] {
        openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), c.filePath(QStringLiteral("key.pem")),
                 QStringLiteral("-out"), c.filePath(QStringLiteral("cert.pem")), QStringLiteral("-subj"),
                 QStringLiteral("/CN=Fornitore"), QStringLiteral("-days"), QStringLiteral("2")});
        return true;
    }();
    (void)fatto;
    return c;
}

} // namespace

QByteArray firmatoDer(const QByteArray& contenuto)
{
    const QTemporaryDir& c = cartellaDelFirmatario();
    const QString ingresso = c.filePath(QStringLiteral("contenuto.xml"));
    const QString uscita = c.filePath(QStringLiteral("firmato.p7m"));
    writeBytesFile(ingresso, contenuto);
    openssl({QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"), QStringLiteral("-nodetach"),
             QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-in"), ingresso, QStringLiteral("-signer"),
             c.filePath(QStringLiteral("cert.pem")), QStringLiteral("-inkey"), c.filePath(QStringLiteral("key.pem")),
             QStringLiteral("-out"), uscita});
    return readBytes(uscita);
}

} // namespace test_firma
