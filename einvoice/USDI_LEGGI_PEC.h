#pragma once

// The reader of the SDI's notifications of the issued e-invoices in the company's
// certified mailbox: the listing of a mailbox and a period, then the
// registration of each notification listed (REGISTRA_NOTIFICA_SDI), oldest
// message first; a message whose notifications found their document is moved
// into the issued-invoices mailbox once all of them were registered. A
// notification its document's history records already (NOTIFICA_GIA_REGISTRATA_SDI)
// is neither listed nor registered again; a message of such only, which the
// pass that registered them could not move (the archive mailbox made at that
// opening), is moved by the next pass. An attachment named as a
// notification that is none (NOTIFICA_NON_VALIDA_SDI) is a line, not
// registered, and leaves its message in its mailbox. The SDI's texts and every
// line of the registration pass are kept in a hidden log, a block a message
// (its lines, then a line of "="), saved as TEMP "MESSAGGI.TXT" and opened
// when the form closes.

#include "einvoice/UKIT_CASELLA_SDI.h"

#include <QSet>

class QPlainTextEdit;

class TFSDI_LEGGI_PEC : public TFKIT_CASELLA_SDI {
public:
    TFSDI_LEGGI_PEC();

    // The hidden log of the SDI's texts.
    QPlainTextEdit* Memo1;

protected:
    void APERTURA() override;
    Elencato ELENCA_MESSAGGIO(const MessaggioCasella& messaggio, const QList<net::MailPart>& parti) override;
    void INIZIA_ELABORAZIONE() override;
    bool ELABORA_MESSAGGIO(const MessaggioCasella& messaggio, const QList<net::MailPart>& parti) override;
    void FINE_ELABORAZIONE() override;
    void RIGA_ELABORAZIONE(const QString& riga) override;
    void FINE_MESSAGGIO() override;
    void FormClose() override;

private:
    void ANNOTA_TESTO(const MessaggioCasella& messaggio, const net::MailPart& testo);

    // The date of the newest notification registered by the pass: the next start date.
    double m_dataRiferimento = 0;
    int m_riga = 0;
    // The attachments the pass registered, by their name.
    QSet<QString> m_registrate;
    // The log holds lines of the message being taken, its separator still to come.
    bool m_bloccoAperto = false;
};

void MOSTRA_SDI_LEGGI_PEC();
