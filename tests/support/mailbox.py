"""The mailboxes of the fixture's IMAP server (dovecot, see mail_servers.sh).

    mailbox.py new WORKDIR NAME
        a user name of its own, with an empty INBOX (every user logs in
        with the fixture's one password);
        prints the user name and the path of its Maildir, one a line
    mailbox.py envelope WORKDIR USER FOLDER    (a JSON description on stdin)
        a certified-mail envelope built and signed, delivered into FOLDER
    mailbox.py raw WORKDIR USER FOLDER SEEN [ARRIVAL]   (the message's bytes on stdin)
        a message delivered as it is (SEEN 1: delivered read; ARRIVAL: its
        arrival, in seconds since 1970)

Messages are written into the user's maildir directly (tmp, then new or cur),
owned by the user dovecot reads the mail as, so no SMTP is involved. A folder
is a directory under the Maildir named as the mailbox (INBOX included). A
message's arrival (IMAP's INTERNALDATE, what SEARCH SINCE compares) is its
file's time, the moment of delivery unless given.

The envelope is built as certified-mail providers build theirs: a
multipart/signed (S/MIME, signed by the openssl command line with the
fixture's throwaway certificate "firma") around a multipart/mixed holding the
provider's text, daticert.xml and the sender's message as a message/rfc822
attachment (its name nomeEml; none when empty), itself a multipart/mixed of
its text and its attachments. The JSON description:
    {"date": seconds since 1970, "from": ..., "subject": ..., "nomeEml": ...,
     "testoInterno": ..., "testoPrima": true|false, "letto": true|false,
     "allegati": [{"fileName":..., "data": base64, "contentType": ...}],
     "allegatiBusta": [same], "arrivo": seconds since 1970 (optional)}

Run with Debian's /usr/bin/python3.
"""

import base64
import email.header
import email.utils
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import uuid
from email import encoders, policy
from email.mime.base import MIMEBase
from email.mime.message import MIMEMessage
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText

def imap_folder(work):
    return os.path.join(work, "imap")


def mail_owner(work):
    info = os.stat(os.path.join(imap_folder(work), "mail"))
    return info.st_uid, info.st_gid


def owned(work, path):
    uid, gid = mail_owner(work)
    if os.getuid() == 0:
        os.chown(path, uid, gid)


def make_dirs(work, path):
    """The folders of path below the mail root, each owned by the mail user."""
    root = os.path.join(imap_folder(work), "mail")
    relative = os.path.relpath(path, root)
    current = root
    for piece in relative.split(os.sep):
        current = os.path.join(current, piece)
        if not os.path.isdir(current):
            os.mkdir(current, 0o700)
            owned(work, current)


def maildir(work, user):
    return os.path.join(imap_folder(work), "mail", user, "Maildir")


def folder_path(work, user, folder):
    if not folder or folder.startswith("/") or ".." in folder.split("/"):
        sys.exit("mailbox.py: folder not valid: %r" % folder)
    path = os.path.join(maildir(work, user), *folder.split("/"))
    for sub in ("cur", "new", "tmp"):
        make_dirs(work, os.path.join(path, sub))
    return path


def new_user(work, name):
    user = "%s-%s@prova.it" % (name, uuid.uuid4().hex[:12])
    folder_path(work, user, "INBOX")
    print(user)
    print(maildir(work, user))


def deliver(work, user, folder, data, seen, arrival=None):
    path = folder_path(work, user, folder)
    # seconds and microseconds first: the names sort in the order of delivery
    now = time.time_ns()
    unique = "%d.M%06dP%d_%s.%s" % (now // 1000000000, now // 1000 % 1000000, os.getpid(), uuid.uuid4().hex[:8],
                                    socket.gethostname())
    temporary = os.path.join(path, "tmp", unique)
    with open(temporary, "wb") as out:
        out.write(data)
    owned(work, temporary)
    if arrival is not None:
        os.utime(temporary, (arrival, arrival))
    if seen:
        os.rename(temporary, os.path.join(path, "cur", unique + ":2,S"))
    else:
        os.rename(temporary, os.path.join(path, "new", unique))


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def attachment(item):
    maintype, _, subtype = item.get("contentType", "application/octet-stream").partition("/")
    part = MIMEBase(maintype, subtype or "octet-stream")
    part.set_payload(base64.b64decode(item["data"]))
    encoders.encode_base64(part)
    name = item["fileName"]
    try:
        name.encode("ascii")
        part.add_header("Content-Disposition", "attachment", filename=name)
    except UnicodeEncodeError:
        part.add_header("Content-Disposition", "attachment", filename=("utf-8", "", name))
    return part


def envelope(work, busta):
    date = email.utils.formatdate(busta.get("date", time.time()), localtime=True)
    sender = busta.get("from", "posta-certificata@pec.fatturapa.it")
    subject = busta.get("subject", "")
    to = busta.get("to", "destinatario@pec.prova.it")

    inner = MIMEMultipart("mixed")
    inner["Date"] = date
    inner["From"] = "sdi01@pec.fatturapa.it"
    inner["To"] = to
    inner["Subject"] = subject[len("POSTA CERTIFICATA: "):] if subject.startswith("POSTA CERTIFICATA: ") else subject
    inner["Message-ID"] = email.utils.make_msgid(domain="pec.fatturapa.it")
    text = MIMEText(busta.get("testoInterno", ""), "plain", "utf-8")
    attachments = [attachment(item) for item in busta.get("allegati", [])]
    for part in ([text] + attachments) if busta.get("testoPrima", True) else (attachments + [text]):
        inner.attach(part)

    content = MIMEMultipart("mixed")
    content.attach(MIMEText("Messaggio di posta certificata\n\nIl giorno %s il messaggio \"%s\" e' stato inviato "
                            "da \"sdi01@pec.fatturapa.it\" e indirizzato a: %s\n" % (date, subject, to),
                            "plain", "utf-8"))
    daticert = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<postacert tipo=\"posta-certificata\" errore=\"nessuno\">\n"
                "<intestazione><mittente>sdi01@pec.fatturapa.it</mittente>"
                "<destinatari tipo=\"certificato\">%s</destinatari><oggetto>%s</oggetto></intestazione>\n"
                "<dati><gestore-emittente>Posta di prova</gestore-emittente><data zona=\"+0100\"></data>"
                "<identificativo>%s</identificativo></dati>\n</postacert>\n") % (to, subject, uuid.uuid4().hex)
    content.attach(attachment({"fileName": "daticert.xml", "contentType": "application/xml",
                               "data": base64.b64encode(daticert.encode()).decode()}))
    if busta.get("nomeEml", "postacert.eml"):
        eml = MIMEMessage(inner)
        eml.add_header("Content-Disposition", "attachment", filename=busta.get("nomeEml", "postacert.eml"))
        content.attach(eml)
    for item in busta.get("allegatiBusta", []):
        content.attach(attachment(item))

    # The signature covers the content as it goes on the wire: CR LF lines.
    certs = os.path.join(work, "certs")
    with tempfile.NamedTemporaryFile(dir=imap_folder(work), suffix=".eml") as unsigned:
        unsigned.write(content.as_bytes(policy=policy.SMTP))
        unsigned.flush()
        signed = subprocess.run(["openssl", "smime", "-sign", "-in", unsigned.name,
                                 "-signer", os.path.join(certs, "firma.crt"),
                                 "-inkey", os.path.join(certs, "firma.key")],
                                check=True, capture_output=True).stdout
    headers = ("Date: %s\nFrom: %s\nTo: %s\nSubject: %s\nMessage-ID: %s\n"
               "X-Trasporto: posta-certificata\nX-Riferimento-Message-ID: %s\n") % (
        date, sender, to, email.header.Header(subject, "utf-8").encode() if not subject.isascii() else subject,
        email.utils.make_msgid(domain="pec.prova.it"), inner["Message-ID"])
    return crlf(headers.encode() + signed)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    command, work = sys.argv[1], sys.argv[2]
    if command == "new":
        new_user(work, sys.argv[3])
    elif command == "envelope" and len(sys.argv) == 5:
        busta = json.load(sys.stdin)
        deliver(work, sys.argv[3], sys.argv[4], envelope(work, busta), busta.get("letto", False), busta.get("arrivo"))
    elif command == "raw" and len(sys.argv) in (6, 7):
        deliver(work, sys.argv[3], sys.argv[4], sys.stdin.buffer.read(), sys.argv[5] == "1",
                float(sys.argv[6]) if len(sys.argv) == 7 else None)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
