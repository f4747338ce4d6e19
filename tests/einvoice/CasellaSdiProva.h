#pragma once

// The readers of the certified mailbox (the forms on TFKIT_CASELLA_SDI) driven
// as the user drives them: a mailbox chosen, the form left to close itself after
// its pass, its lines read; and the line between them and the fixture's IMAP
// server made slow or silent by a relay.

#include "einvoice/UKIT_CASELLA_SDI.h"

#include "platform/net/ImapClient.h"
#include "platform/ui/RadioGroup.h"

#include "tests/support/MailServers.h"
#include "tests/support/TcpRelay.h"
#include "tests/support/UserActions.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace test_casella_sdi_prova {

// The lines of a reader's memo.
inline QStringList righe(const QPlainTextEdit* memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// The mailbox of CASELLA chosen as the user chooses it: the listing runs.
template <class F>
void scegliCasella(F& f, const QString& nome)
{
    for (int i = 0; i < f.CASELLA->count(); ++i) {
        if (f.CASELLA->button(i)->text() == nome) {
            chooseOption(*f.CASELLA, i);
            return;
        }
    }
    ADD_FAILURE() << "no mailbox " << nome.toStdString() << " among the choices";
}

// The form closes itself a moment after its pass.
inline void attendiChiusura(QWidget& f)
{
    QElapsedTimer tempo;
    tempo.start();
    while (f.isVisible() && tempo.elapsed() < 5000)
        QTest::qWait(5);
    EXPECT_FALSE(f.isVisible()) << "the form did not close after its pass";
}

// What a reader showed of one mailbox: the listing's lines, and the lines of
// the pass over what it listed (none empty) when it offered one.
struct LetturaCasella {
    QStringList elenco;
    QStringList fatte;
};

// After the listing: its lines; then, when the form offers a pass (its BCONF
// enabled), the pass as the user starts it, the form closing by itself after it.
template <class F>
LetturaCasella elaboraSeOfferto(F& f)
{
    LetturaCasella l;
    l.elenco = righe(f.MESSAGGI);
    if (f.BCONF->isEnabled()) {
        click(f.BCONF);
        attendiChiusura(f);
        l.fatte = righe(f.MESSAGGI);
        l.fatte.removeAll(QString());
    }
    return l;
}

// The mailboxes and flags of the user's messages whose bytes hold `segno`, as
// the server's disk has them: "INBOX:T" for one flagged deleted in INBOX.
inline QStringList dove(const mail::CasellaImap& casella, const QString& segno)
{
    QStringList trovati;
    for (const mail::MessaggioInCasella& m : mail::contenutoCasella(casella)) {
        if (m.raw.contains(segno.toUtf8()))
            trovati << m.cartella + QLatin1Char(':') + m.flags;
    }
    return trovati;
}

// The reader's connections to `host` go through a relay in front of the
// fixture's dovecot, the server's silence allowed 1 second.
class LineaDiProva {
public:
    explicit LineaDiProva(const QString& host)
        : relay(mail::imapPort())
    {
        net::ImapClient::clearTestRoutes();
        net::ImapClient::routeForTests(host, 993, relay.port(), mail::caFile());
        m_attesa = IMPOSTA_ATTESA_SERVER_CASELLA(std::chrono::seconds(1));
    }
    ~LineaDiProva() { IMPOSTA_ATTESA_SERVER_CASELLA(m_attesa); }
    LineaDiProva(const LineaDiProva&) = delete;
    LineaDiProva& operator=(const LineaDiProva&) = delete;

    TcpRelay relay;

private:
    std::chrono::milliseconds m_attesa{};
};

} // namespace test_casella_sdi_prova
