/*
 * Builds the exchange system's notifications as XML bytes and wraps them in certified-mail
 * envelopes for the reader tests. A constant table gives the root and the expected values for a
 * code and flow, and messaggioSdi takes its root and descriptions from the same rows, so message
 * and expectation stay in step. The bytes then pass through allegato into busta, and grande can
 * make the envelope heavier. The functions keep no state between calls.
 */
#include "tests/einvoice/MessaggiSdiProva.h"

#include <gtest/gtest.h>

namespace test_messaggi_sdi {

const char* spazioDi(Flusso flusso)
{
    return flusso == Flusso::PA ? "http://www.fatturapa.gov.it/sdi/messaggi/v1.0"
                                : "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fattura/messaggi/v1.0";
}

// An empty string marks a value that the message does not carry. NE, DT and AT exist just in the
// public administration's flow, and NS, MC and MT change root between flows. ABC1234, MARIO ROSSI
// and the notes are written out again in messaggioSdi, so a change must be made in both places.
// The size is repeated in the header's declaration.
const RadiceSdi RADICI_SDI[11] = {
    {"RC", Flusso::PA, "RicevutaConsegna", "ABC1234", "MARIO ROSSI", "Nota RC", ""},
    {"NS", Flusso::PA, "NotificaScarto", "00200", "File non conforme al formato", "Nota NS", ""},
    {"MC", Flusso::PA, "NotificaMancataConsegna", "", "Casella piena", "Nota MC", ""},
    {"NE", Flusso::PA, "NotificaEsito", "", "Accettata", "Nota NE", "EC01"},
    {"MT", Flusso::PA, "MetadatiInvioFile", "", "", "Nota MT", ""},
    {"DT", Flusso::PA, "NotificaDecorrenzaTermini", "", "Decorsi i termini", "Nota DT", ""},
    {"AT", Flusso::PA, "AttestazioneTrasmissioneFattura", "ABC1234", "MARIO ROSSI", "Nota AT", ""},
    {"RC", Flusso::PRIVATI, "RicevutaConsegna", "ABC1234", "MARIO ROSSI", "Nota RC", ""},
    {"NS", Flusso::PRIVATI, "RicevutaScarto", "00200", "File non conforme al formato", "Controllare il file", ""},
    {"MC", Flusso::PRIVATI, "RicevutaImpossibilitaRecapito", "", "Casella piena", "Nota MC", ""},
    {"MT", Flusso::PRIVATI, "FileMetadati", "", "", "Nota MT", ""},
};

// Code and flow must both match: NS gives NotificaScarto for PA and RicevutaScarto for PRIVATI.
// The failure does not stop the test, which goes on with an empty root.
QByteArray radiceDi(const QString& codice, Flusso flusso)
{
    for (const RadiceSdi& r : RADICI_SDI)
        if (codice == QLatin1String(r.codice) && r.flusso == flusso)
            return r.radice;
    ADD_FAILURE() << "no root for " << codice.toStdString();
    return {};
}

// The value is inserted as it is, without escaping, so it may itself be markup and a literal & or
// < must come already escaped.
QByteArray elemento(const char* nome, const QByteArray& valore)
{
    return QByteArray("<") + nome + '>' + valore + "</" + nome + '>';
}

namespace {

// A signature as the schemas' ds:Signature requires it, with the signing time
// an intermediary's reader dates a notification by.
QByteArray firmaSdi(const QByteArray& firmatoIl)
{
    // Nothing is computed over the message: digest and signature are fixed, and the signing time
    // is the part that varies. The ds prefix is declared on the root by messaggioSdi, so this
    // fragment cannot be parsed alone.
    return "<ds:Signature><ds:SignedInfo>"
           "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
           "<ds:Reference URI=\"\"><ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
           "<ds:DigestValue>AAAA</ds:DigestValue></ds:Reference></ds:SignedInfo>"
           "<ds:SignatureValue>AAAA</ds:SignatureValue><ds:Object>"
           "<xades:QualifyingProperties xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\" Target=\"\">"
           "<xades:SignedProperties><xades:SignedSignatureProperties>"
           "<xades:SigningTime>"
        + firmatoIl
        + "</xades:SigningTime>"
          "</xades:SignedSignatureProperties></xades:SignedProperties></xades:QualifyingProperties>"
          "</ds:Object></ds:Signature>";
}

} // namespace

QByteArray messaggioSdi(const MessaggioSdi& m)
{
    const bool pa = m.flusso == Flusso::PA;
    const QByteArray codice = m.codice.toLatin1();
    // the values of the flow's row; a code the flow has not (a message to refuse) takes the other's
    const RadiceSdi* campi = nullptr;
    // The loop runs to the end so that the row of the right flow wins over a fallback. RC for
    // PRIVATI first takes the PA row and then replaces it; NE for PRIVATI keeps the PA row, the
    // one there is. The code must be in the table, because campi is read below.
    for (const RadiceSdi& r : RADICI_SDI)
        if (codice == r.codice && (r.flusso == m.flusso || !campi))
            campi = &r;
    // A code that the flow lacks needs its root given in the message, or radiceDi fails the test.
    const QByteArray radice = m.radice.isEmpty() ? radiceDi(m.codice, m.flusso) : m.radice;
    // An empty value for PA lets the branches below append it without asking for the flow again.
    const QByteArray hash = pa ? QByteArray() : elemento("Hash", QByteArray(64, 'a'));
    const QByteArray ricezione = elemento("DataOraRicezione", "2024-03-16T09:00:00.000+01:00");
    const QByteArray destinatario =
        "<Destinatario><Codice>ABC1234</Codice><Descrizione>MARIO ROSSI</Descrizione></Destinatario>";
    const QByteArray descrizione = elemento("Descrizione", campi->descrizione);
    QByteArray corpo =
        elemento("IdentificativoSdI", m.identificativo) + elemento("NomeFile", m.nomeFile);
    // An attestation has one element after the note, so it waits here until the common ending is
    // written.
    QByteArray dopoNote;
    if (codice == "RC") {
        corpo += hash + ricezione + elemento("DataOraConsegna", "2024-03-16T09:05:00.000+01:00") + destinatario;
    } else if (codice == "NS") {
        corpo += hash + ricezione + "<ListaErrori>";
        // "00200,00002" makes two errors, the second with the duplicate-name description. An empty
        // list still makes one error, with an empty code, because split returns one empty item.
        for (const QByteArray& errore : m.errori.split(','))
            corpo += "<Errore>" + elemento("Codice", errore)
                + elemento("Descrizione", errore == "00002" ? "Nome file duplicato" : campi->descrizione)
                + (pa ? QByteArray() : elemento("Suggerimento", "Controllare il file")) + "</Errore>";
        corpo += "</ListaErrori>";
    } else if (codice == "MC") {
        corpo += hash + ricezione + (pa ? QByteArray() : elemento("DataMessaADisposizione", "2024-03-18"))
            + descrizione;
    } else if (codice == "NE") {
        // The identifier appears twice, in the message and again inside the customer's outcome.
        corpo += "<EsitoCommittente versione=\"1.0\">" + elemento("IdentificativoSdI", m.identificativo)
            + elemento("Esito", m.esito) + descrizione + "</EsitoCommittente>";
    } else if (codice == "MT") {
        corpo += hash + elemento("CodiceDestinatario", "ABC1234") + elemento("Formato", "FPR12")
            + elemento("TentativiInvio", "1");
    } else if (codice == "DT") {
        corpo += descrizione;
    } else if (codice == "AT") {
        corpo += ricezione + destinatario;
        dopoNote = elemento("HashFileOriginale", QByteArray(64, 'b'));
    }
    // The note is built from the code and matches the table's, except for the private flow's
    // discard, where the table holds the Suggerimento.
    corpo += elemento("MessageId", "123456") + elemento("Note", "Nota " + codice) + dopoNote;
    // The metadata message carries no signature, so firmatoIl has no effect on it.
    if (codice != "MT")
        corpo += firmaSdi(m.firmatoIl);
    // The prefix is bound to the flow's namespace unless the message names another, which lets a
    // test build a right root in a wrong namespace.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<types:" + radice + " xmlns:types=\""
        + (m.spazio.isEmpty() ? QByteArray(spazioDi(m.flusso)) : m.spazio)
        + "\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" versione=\"1.0\">" + corpo + "</types:" + radice
        + ">\r\n";
}

mail::AllegatoSdi allegato(const QString& nome, const QByteArray& dati)
{
    mail::AllegatoSdi a;
    a.fileName = nome;
    a.data = dati;
    return a;
}

mail::BustaPec busta(const QDateTime& quando, const QString& oggetto, const QList<mail::AllegatoSdi>& allegati,
                     const QString& testo)
{
    mail::BustaPec b;
    b.date = quando;
    b.subject = QStringLiteral("POSTA CERTIFICATA: ") + oggetto;
    b.testoInterno = testo;
    b.allegati = allegati;
    return b;
}

mail::BustaPec grande(mail::BustaPec b, int kb)
{
    // The copy goes among the envelope's own attachments, replacing those there, while the
    // message's attachments stay as they were. With kb 2 it is 2048 bytes long.
    b.allegatiBusta = {allegato(QStringLiteral("copia.pdf"), QByteArray(kb * 1024, 'x'))};
    return b;
}

} // namespace test_messaggi_sdi
