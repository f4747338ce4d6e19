#include "tests/support/MailServers.h"

#include "platform/files/Paths.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value().toString());
    return map;
}

} // namespace

quint16 smtpPort(const char* listener)
{
    const QList<QByteArray> lines = readBytes(inFolder(QStringLiteral("smtp.ports"))).split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(QByteArray(listener) + "="))
            return static_cast<quint16>(line.mid(qstrlen(listener) + 1).toUInt());
    }
    ADD_FAILURE() << "no port of " << listener << " in " << serversFolder().toStdString()
                  << ": the fixture mail_servers did not run";
    return 0;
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
    return name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral("@prova.it");
}

QList<ReceivedMail> mailTo(const QString& address)
{
    QList<ReceivedMail> found;
    const QDir folder(inFolder(QStringLiteral("messages")));
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QJsonObject facts = QJsonDocument::fromJson(readBytes(folder.filePath(name))).object();
        QStringList rcptTos;
        for (const QJsonValue& rcpt : facts.value(QLatin1String("rcpt_tos")).toArray())
            rcptTos.append(rcpt.toString());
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
            mail.attachments.append({attachment.value(QLatin1String("filename")).toString(),
                                     attachment.value(QLatin1String("content_type")).toString(),
                                     attachment.value(QLatin1String("transfer_encoding")).toString(),
                                     readBytes(folder.filePath(attachment.value(QLatin1String("file")).toString()))});
        }
        mail.raw = readBytes(folder.filePath(name.chopped(5) + QStringLiteral(".eml")));
        found.append(mail);
    }
    return found;
}

} // namespace mail
