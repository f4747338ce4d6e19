#pragma once

// A received invoice signed as a supplier signs it, with the openssl command
// line and a self-signed signer created once per test program.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace test_firma {

class Firmatario {
public:
    static const Firmatario& unico();

    QString file(const QString& nome) const { return m_cartella.filePath(nome); }

    // The bytes the openssl command writes from `contenuto` with these
    // arguments, where "%IN", "%CERT" and "%KEY" stand for the content, the
    // signer's certificate and its key.
    QByteArray esegui(const QByteArray& contenuto, const QStringList& argomenti) const;

private:
    Firmatario();
    static void lancia(const QStringList& argomenti);
    QTemporaryDir m_cartella;
};

// CMS signed data with the content inside, DER.
QByteArray firmatoDer(const QByteArray& contenuto);

// What the user's signing program does: the signed copy of the file (DER) beside
// it, named as the file followed by ".p7m".
void firmaAccanto(const QString& percorso);

} // namespace test_firma
