#pragma once

// A mail message read from its bytes: its headers and its parts, attachments
// decoded. Used on the messages the IMAP client fetches
// (einvoice/UKIT_CASELLA_SDI.cpp, the example).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace net {

// One leaf part of a mail message: an attachment (a part with a file name, or
// one that is not text) or a text part. A message/rfc822 part is one attachment:
// its bytes are the enclosed message, which MailMessage::parse reads in turn.
struct MailPart {
    bool attachment = false;
    // The attachment's file name as the sender gave it, decoded (RFC 2231 or
    // RFC 2047); untrusted: check it before it names any file.
    QString fileName;
    QByteArray contentType; // "type/subtype", lower case
    QByteArray charset;     // the charset parameter, lower case; empty when none
    QByteArray data;        // the body, its transfer encoding (base64, quoted-printable) undone

    // A text part's text in its charset, and its lines.
    QString text() const;
    QStringList lines() const;
};

// A mail message read from its bytes (a whole message, or a header only): the
// Date, Subject and From headers, and the leaf parts of its body in order, the
// nested multiparts (mixed, alternative, signed) walked through. A single-part
// message is one part. Malformed input never throws: what can be read is read.
struct MailMessage {
    QDateTime date;  // local time; invalid when the header is missing or unreadable
    QString subject; // decoded
    QString from;    // display name and address, decoded: "Name <addr@host>"
    QList<MailPart> parts;

    static MailMessage parse(const QByteArray& bytes);
};

} // namespace net
