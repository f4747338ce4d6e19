/*
 * Lets mail tests reach the shared servers through a folder named by an environment variable,
 * which holds their port lists, certificates and received messages. Mailboxes are made and filled
 * by running a Python tool, with envelopes described to it in JSON, and are read back straight
 * from the maildir on disk. Mail sent over SMTP is found by reading one JSON file of facts per
 * message. Problems with the fixture or the tool are reported as non-fatal test failures, so the
 * functions still return an empty or zero value.
 */
#include "tests/support/MailServers.h"

#include "platform/files/Paths.h"
#include "platform/net/ImapClient.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace mail {

namespace {

QString serversFolder()
{
    return qEnvironmentVariable("TORVENAL_MAIL_SERVERS");
}

QString inFolder(const QString& relative)
{
    return files::joinPath(serversFolder(), relative);
}

QMap<QString, QString> stringMap(const QJsonObject& object)
{
    QMap<QString, QString> map;
    // A value that is not a string becomes an empty one.
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value().toString());
    return map;
}

quint16 portOf(const QString& portsFile, const char* listener)
{
    // The file holds one "name=port" line per listener. The "=" is part of the match, so "SMTP"
    // would not take the line of "SMTPS"; for "IMAPS=40993" the first 6 characters are skipped and
    // 40993 is returned.
    const QList<QByteArray> lines = readBytes(inFolder(portsFile)).split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(QByteArray(listener) + "="))
            return static_cast<quint16>(line.mid(qstrlen(listener) + 1).toUInt());
    }
    // ADD_FAILURE marks the test as failed without stopping it, so a return value is still needed.
    ADD_FAILURE() << "no port of " << listener << " in " << serversFolder().toStdString()
                  << ": the fixture mail_servers did not run";
    return 0;
}

// mailbox.py with these arguments after its command and the servers' folder,
// and this input; its output, or a test failure.
QByteArray runMailboxTool(const QString& command, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess tool;
    tool.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(TORVENAL_MAILBOX_TOOL), command, serversFolder()} + arguments);
    if (!tool.waitForStarted(10000)) {
        ADD_FAILURE() << "mailbox.py does not start: " << tool.errorString().toStdString();
        return {};
    }
    tool.write(input);
    // Closing the channel gives the tool the end of its input once everything is written; without
    // it, a read to the end would wait until the time-out below.
    tool.closeWriteChannel();
    // A time-out, a crash and a non-zero exit code all count as failure, and the tool's error
    // output goes into the message.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << "mailbox.py " << command.toStdString() << " failed: " << tool.readAllStandardError().toStdString();
        return {};
    }
    return tool.readAllStandardOutput();
}

QJsonArray attachmentsJson(const QList<AllegatoSdi>& attachments)
{
    // JSON strings cannot carry arbitrary bytes, so the data travels as base64.
    QJsonArray array;
    for (const AllegatoSdi& attachment : attachments) {
        array.append(QJsonObject{{QStringLiteral("fileName"), attachment.fileName},
                                 {QStringLiteral("data"), QString::fromLatin1(attachment.data.toBase64())},
                                 {QStringLiteral("contentType"), QString::fromLatin1(attachment.contentType)}});
    }
    return array;
}

} // namespace

quint16 smtpPort(const char* listener)
{
    return portOf(QStringLiteral("smtp.ports"), listener);
}

quint16 imapPort()
{
    return portOf(QStringLiteral("imap.ports"), "IMAPS");
}

void instradaImap(const QString& host)
{
    // The port is looked up at the time of this call, so the route must be set before the client
    // connects to the host.
    net::ImapClient::routeForTests(host, 993, imapPort(), caFile());
}

CasellaImap nuovaCasella(const QString& name)
{
    // The tool prints the user on the first line and the maildir on the second. A failed run gives
    // empty output, which splits into a single empty line and is caught by the size check.
    const QList<QByteArray> lines = runMailboxTool(QStringLiteral("new"), {name}).split('\n');
    if (lines.size() < 2) {
        ADD_FAILURE() << "no mailbox made for " << name.toStdString();
        return {};
    }
    return {QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1])};
}

void consegna(const CasellaImap& casella, const BustaPec& busta, const QString& cartella)
{
    // Times go to the tool as whole seconds since the epoch; a JSON number is a double, which
    // holds them exactly.
    const QDateTime date = busta.date.isValid() ? busta.date : QDateTime::currentDateTime();
    QJsonObject descrizione{{QStringLiteral("date"), static_cast<double>(date.toSecsSinceEpoch())},
                           {QStringLiteral("from"), busta.from},
                           {QStringLiteral("to"), casella.user},
                           {QStringLiteral("subject"), busta.subject},
                           {QStringLiteral("nomeEml"), busta.nomeEml},
                           {QStringLiteral("testoInterno"), busta.testoInterno},
                           {QStringLiteral("testoPrima"), busta.testoPrima},
                           {QStringLiteral("letto"), busta.letto},
                           {QStringLiteral("allegati"), attachmentsJson(busta.allegati)},
                           {QStringLiteral("allegatiBusta"), attachmentsJson(busta.allegatiBusta)}};
    // The key is left out when no arrival is given, rather than sent with a made-up value.
    if (busta.arrivo.isValid())
        descrizione.insert(QStringLiteral("arrivo"), static_cast<double>(busta.arrivo.toSecsSinceEpoch()));
    // The mailbox and user go as arguments, the description as standard input.
    runMailboxTool(QStringLiteral("envelope"), {casella.user, cartella}, QJsonDocument(descrizione).toJson());
}

void consegnaGrezzo(const CasellaImap& casella, const QByteArray& messaggio, const QString& cartella, bool letto,
                    const QDateTime& arrivo)
{
    // The arguments are positional: user, mailbox, "1" or "0" for seen, then the arrival in
    // seconds, which must stay last because it is optional.
    QStringList argomenti{casella.user, cartella, letto ? QStringLiteral("1") : QStringLiteral("0")};
    if (arrivo.isValid())
        argomenti << QString::number(arrivo.toSecsSinceEpoch());
    runMailboxTool(QStringLiteral("raw"), argomenti, messaggio);
}

QList<MessaggioInCasella> contenutoCasella(const CasellaImap& casella)
{
    QList<MessaggioInCasella> found;
    const QDir root(casella.maildir);
    QStringList folders;
    // The walk visits every level below the maildir, and a folder counts as a mailbox only when it
    // has both "cur" and "new". The paths are kept relative to the maildir, and these are the
    // names the caller gets.
    QDirIterator walk(casella.maildir, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (QDir(path).exists(QStringLiteral("cur")) && QDir(path).exists(QStringLiteral("new")))
            folders.append(root.relativeFilePath(path));
    }
    folders.sort();
    for (const QString& folder : folders) {
        // A message may lie in "new" or "cur", so both are gathered before sorting. The key is the
        // name before the colon: "1700000000.a:2,S" sorts as "1700000000.a", so a change of flags
        // does not move the message. Maildir names begin with the time of delivery, which gives
        // the order.
        QList<std::pair<QString, QString>> messages; // base name, path
        for (const char* sub : {"new", "cur"}) {
            const QDir dir(root.filePath(folder + QLatin1Char('/') + QLatin1String(sub)));
            for (const QString& name : dir.entryList(QDir::Files))
                messages.append({name.section(QLatin1Char(':'), 0, 0), dir.filePath(name)});
        }
        std::sort(messages.begin(), messages.end());
        for (const auto& [base, path] : messages) {
            // The flags follow ":2,", so a name ending in ":2,S" gives "S"; a name without that
            // mark gives an empty string.
            const qsizetype info = path.lastIndexOf(QLatin1String(":2,"));
            found.append({folder, info < 0 ? QString() : path.mid(info + 3), readBytes(path)});
        }
    }
    return found;
}

QString caFile()
{
    return inFolder(QStringLiteral("certs/server.crt"));
}

QString otherCaFile()
{
    return inFolder(QStringLiteral("certs/other.crt"));
}

QString uniqueAddress(const QString& name)
{
    // Id128 writes the identifier as 32 hexadecimal digits without braces or dashes, new at each
    // call; a test must keep the address it was given to look for its mail later.
    return name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral("@prova.it");
}

// the prefixes of smtp_server.py
QString silentAtRecipientAddress(const QString& name)
{
    // The prefix must come first in the address, so the test's own name goes after it.
    return uniqueAddress(QStringLiteral("muto-al-destinatario-") + name);
}

QString dropAfterDataAddress(const QString& name)
{
    return uniqueAddress(QStringLiteral("cade-dopo-dati-") + name);
}

QString silentAfterDataAddress(const QString& name)
{
    return uniqueAddress(QStringLiteral("muto-dopo-dati-") + name);
}

QList<ReceivedMail> mailTo(const QString& address)
{
    QList<ReceivedMail> found;
    const QDir folder(inFolder(QStringLiteral("messages")));
    // The order of the result is that of the file names.
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        // Contents that do not parse as JSON give an empty object, thus no recipients, and the
        // file is passed over below.
        const QJsonObject facts = QJsonDocument::fromJson(readBytes(folder.filePath(name))).object();
        QStringList rcptTos;
        for (const QJsonValue& rcpt : facts.value(QLatin1String("rcpt_tos")).toArray())
            rcptTos.append(rcpt.toString());
        // The folder holds the mail of all tests that share the servers, so messages to other
        // addresses are skipped. Case is ignored in the comparison.
        if (!rcptTos.contains(address, Qt::CaseInsensitive))
            continue;
        ReceivedMail mail;
        mail.listener = facts.value(QLatin1String("listener")).toString();
        mail.auth = facts.value(QLatin1String("auth")).toString();
        mail.mailFrom = facts.value(QLatin1String("mail_from")).toString();
        mail.rcptTos = rcptTos;
        mail.headers = stringMap(facts.value(QLatin1String("headers")).toObject());
        mail.rawHeaders = stringMap(facts.value(QLatin1String("raw_headers")).toObject());
        mail.subject = facts.value(QLatin1String("subject")).toString();
        mail.text = facts.value(QLatin1String("text")).toString();
        mail.textTransferEncoding = facts.value(QLatin1String("text_transfer_encoding")).toString();
        for (const QJsonValue& value : facts.value(QLatin1String("attachments")).toArray()) {
            const QJsonObject attachment = value.toObject();
            // The facts name a separate file for the attachment's bytes, relative to the messages
            // folder.
            mail.attachments.append({attachment.value(QLatin1String("filename")).toString(),
                                     attachment.value(QLatin1String("content_type")).toString(),
                                     attachment.value(QLatin1String("transfer_encoding")).toString(),
                                     readBytes(folder.filePath(attachment.value(QLatin1String("file")).toString()))});
        }
        // The raw message lies beside its facts: cutting the 5 characters of ".json" turns
        // "a.json" into "a.eml".
        mail.raw = readBytes(folder.filePath(name.chopped(5) + QStringLiteral(".eml")));
        found.append(mail);
    }
    return found;
}

} // namespace mail
