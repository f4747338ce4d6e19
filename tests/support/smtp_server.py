"""A small SMTP server for the mail tests, on 127.0.0.1 only.

Three listeners on free ports: implicit TLS, STARTTLS and plain (neither TLS
nor log-in). Log-in is AUTH LOGIN or PLAIN with fixed credentials (the user
below, or the user of a mailbox of the IMAP server as mailbox.py names it, with
the same password: one certified-mail account sends and reads), offered only
over TLS; one recipient address is refused. A recipient that begins with one of
the prefixes below makes the server fail as a test needs: it never answers that
RCPT; or it saves the message and then drops the connection, or never answers,
instead of its final reply to the data. Every accepted message is saved
whole into the messages folder (<n>.eml), and read back by Python's own mail
parser into <n>.json: what the client did (listener, log-in, envelope), the
headers, the subject and the text decoded, and each attachment's name, type
and decoded bytes (<n>.<i>.att). The .json file comes last: a message is there
once its .json is. The chosen ports are written to the ports file once every
listener is up.

    smtp_server.py WORKDIR CERT KEY

Run with Debian's /usr/bin/python3 (python3-aiosmtpd).
"""

import asyncio
import email
import email.policy
import json
import os
import re
import signal
import ssl
import sys
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

USER = "pec@prova.it"
# a user of a mailbox: mailbox.py new names it "<name>-<12 hex digits>@prova.it"
MAILBOX_USER = re.compile(r"^[^@\s]+-[0-9a-f]{12}@prova\.it$")
PASSWORD = "Segreta!1"
REFUSED = "rifiutato@prova.it"
SILENT_AT_RCPT = "muto-al-destinatario-"
DROP_AFTER_DATA = "cade-dopo-dati-"
SILENT_AFTER_DATA = "muto-dopo-dati-"


def any_begins(addresses, prefix):
    return any(address.lower().startswith(prefix) for address in addresses)


async def forever():
    # the client's time-out or its going away ends the session, which cancels this
    await asyncio.Event().wait()


class Authenticator:
    def __call__(self, server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login = auth_data.login.decode()
        if (login == USER or MAILBOX_USER.match(login)) and auth_data.password.decode() == PASSWORD:
            session.auth_mechanism = mechanism
            return AuthResult(success=True, auth_data=login)
        return AuthResult(success=False, handled=False)


class Handler:
    def __init__(self, folder, listener):
        self.folder = folder
        self.listener = listener

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() == REFUSED:
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        if any_begins([address], SILENT_AT_RCPT):
            await forever()
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        auth = "none"
        if session.authenticated:
            auth = "%s %s" % (getattr(session, "auth_mechanism", "?"), session.auth_data)
        name = "%020d" % time.time_ns()
        base = os.path.join(self.folder, name)
        with open(base + ".eml", "wb") as out:
            out.write(envelope.original_content)
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        facts = {
            "listener": self.listener,
            "auth": auth,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "headers": {key: str(value) for key, value in message.items()},
            "raw_headers": {key: value for key, value in message.raw_items()},
            "subject": str(message["subject"] or ""),
            "text": None,
            "attachments": [],
        }
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                index = len(facts["attachments"])
                with open("%s.%d.att" % (base, index), "wb") as out:
                    out.write(part.get_payload(decode=True))
                facts["attachments"].append({
                    "filename": part.get_filename(),
                    "content_type": part.get_content_type(),
                    "transfer_encoding": str(part["content-transfer-encoding"] or ""),
                    "file": "%s.%d.att" % (name, index),
                })
            elif facts["text"] is None and part.get_content_type() == "text/plain":
                facts["text"] = part.get_payload(decode=True).decode(part.get_content_charset() or "ascii")
                facts["text_transfer_encoding"] = str(part["content-transfer-encoding"] or "")
        with open(base + ".tmp", "w", encoding="utf-8") as out:
            json.dump(facts, out, ensure_ascii=False, indent=1)
        os.replace(base + ".tmp", base + ".json")
        if any_begins(envelope.rcpt_tos, DROP_AFTER_DATA):
            # the message is kept, the client never learns it
            server.transport.abort()
            await forever()
        if any_begins(envelope.rcpt_tos, SILENT_AFTER_DATA):
            await forever()
        return "250 OK: queued as " + name


async def main(workdir, cert, key):
    messages = os.path.join(workdir, "messages")
    os.makedirs(messages, exist_ok=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    loop = asyncio.get_running_loop()
    authenticator = Authenticator()

    def factory(listener, **options):
        return lambda: SMTP(Handler(messages, listener), hostname="mail.prova.it",
                            authenticator=authenticator, **options)

    listeners = {
        "SMTPS": (factory("smtps", auth_require_tls=False), context),
        "STARTTLS": (factory("starttls", tls_context=context, require_starttls=True), None),
        "PLAIN": (factory("plain"), None),
    }
    servers = {}
    for name, (make, implicit) in listeners.items():
        servers[name] = await loop.create_server(make, "127.0.0.1", 0, ssl=implicit)
    ports = "".join("%s=%d\n" % (name, s.sockets[0].getsockname()[1]) for name, s in servers.items())
    with open(os.path.join(workdir, "smtp.ports.tmp"), "w") as out:
        out.write(ports)
    os.replace(os.path.join(workdir, "smtp.ports.tmp"), os.path.join(workdir, "smtp.ports"))

    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    loop.add_signal_handler(signal.SIGINT, stop.set)
    await stop.wait()
    for server in servers.values():
        server.close()


if __name__ == "__main__":
    asyncio.run(main(*sys.argv[1:4]))
