#pragma once

// The SDI's messages as the tests of the notification readers build them: the
// notifications of both flows (the public administration's and the businesses'
// and private customers', each valid against its own schema), and the
// certified-mail envelope that carries the SDI's message to the company's
// mailbox (mail::consegna of MailServers.h puts it there).

#include "tests/support/MailServers.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace test_messaggi_sdi {

// The flows of the SDI's messages: the public administration's invoices and the
// invoices to businesses and private customers, each with its own schema.
enum class Flusso { PA, PRIVATI };

// The namespace of the flow's messages.
const char* spazioDi(Flusso flusso);

// Each code's root in each flow that has it, with what its registration records
// from the message messaggioSdi builds: the Codice and Descrizione found first
// (a receipt's and an attestation's are those of the recipient), the note
// (replaced by an error's Suggerimento, which only the businesses' flow has),
// the outcome.
struct RadiceSdi {
    const char* codice;
    Flusso flusso;
    const char* radice;
    const char* errore;
    const char* descrizione;
    const char* note;
    const char* esito;
};
extern const RadiceSdi RADICI_SDI[11];

// The root of the code in the flow; a failure of the test for none.
QByteArray radiceDi(const QString& codice, Flusso flusso);

// A notification of the company's file `nomeFile` (A010G's unless said) as the
// SDI writes it.
struct MessaggioSdi {
    QString codice;
    Flusso flusso = Flusso::PRIVATI;
    QByteArray identificativo = "4711";
    QByteArray errori = "00200"; // a discard's error codes, "," between them
    QByteArray esito = "EC01";   // an outcome's
    QByteArray spazio;           // another namespace than the flow's
    QByteArray radice;           // another root than the flow's
    QByteArray nomeFile = "IT01234567890_A010G.xml";
    // the signing time of its signature, which an intermediary's reader dates it by
    QByteArray firmatoIl = "2024-03-17T09:30:00Z";
};

// The message, its elements in its schema's order: an error "00002" of a
// discard is "Nome file duplicato".
QByteArray messaggioSdi(const MessaggioSdi& m);

// "<nome>valore</nome>"
QByteArray elemento(const char* nome, const QByteArray& valore);

// An attachment of the SDI's message.
mail::AllegatoSdi allegato(const QString& nome, const QByteArray& dati);

// The SDI's message of these attachments in its envelope, as the SDI sends it
// (the envelope's subject "POSTA CERTIFICATA: " + oggetto).
mail::BustaPec busta(const QDateTime& quando, const QString& oggetto, const QList<mail::AllegatoSdi>& allegati,
                     const QString& testo = QStringLiteral("Il file e' stato consegnato."));

// The envelope carrying besides a copy of `kb` KB: a message that takes a while to come.
mail::BustaPec grande(mail::BustaPec b, int kb);

} // namespace test_messaggi_sdi
