/*
 * Decides which attachments of the mailbox messages are supplier invoices, lists them and saves
 * them, as the supplier variant of the common mailbox form. The work falls into two passes, one
 * that lists and one that downloads, and each has a starting method that must run before its
 * messages are handled, because it loads the invoices already received. Both passes pair an
 * invoice with the SDI identifier found in the metadata part of the same message. The download
 * pass also tracks the newest message date, stored at its end as the next start date.
 */
#include "einvoice/USDI_FORNITORI.h"

#include "einvoice/USCARICO_SDI.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// The markers of the SDI's notifications, which this form never takes.
constexpr std::initializer_list<const char*> MARCATORI_NOTIFICHE = {"_RC_", "_NS_", "_MC_", "_NE_",
                                                                    "_EC_", "_SE_", "_DT_", "_AT_"};

// The SDI identifier of an invoice part: the one its metadata part gives.
QString identificativoNelMessaggio(const QString& nome, const QList<net::MailPart>& parti)
{
    // The parts are matched by file name, so their order in the message does not matter. Without a
    // metadata part the identifier is empty, and the lookup of received invoices gets only the
    // name.
    for (const net::MailPart& parte : parti) {
        if (parte.attachment && METADATI_DELLA_FATTURA_SDI(parte.fileName, nome))
            return IDENTIFICATIVO_METADATI_SDI(parte.data);
    }
    return {};
}

} // namespace

bool FILE_FORNITORE_SDI(const QString& nome)
{
    // Upper case makes the test independent of spelling: IT01_A0001.xml.p7m passes,
    // IT01_A0001_RC_001.xml does not. A metadata name with _MT_ passes too, as that is not among
    // the markers.
    const QString maiuscolo = nome.toUpper();
    for (const char* marcatore : MARCATORI_NOTIFICHE) {
        if (maiuscolo.contains(QLatin1String(marcatore)))
            return false;
    }
    return maiuscolo.contains(QStringLiteral("XML"));
}

QString RIEPILOGO_ALLEGATO_SDI(const QByteArray& contenuto)
{
    const QByteArray testo = TESTO_FILE_SDI(contenuto);
    QString riepilogo;
    if (const std::optional<QByteArray> importo = VALORE_ELEMENTO_SDI(testo, "ImportoPagamento"))
        riepilogo += QStringLiteral("€") + QString::fromUtf8(*importo) + QStringLiteral("€ ");
    if (const std::optional<QByteArray> nome = VALORE_ELEMENTO_SDI(testo, "Denominazione"))
        riepilogo += QString::fromUtf8(*nome);
    if (const std::optional<QByteArray> identificativo = VALORE_ELEMENTO_SDI(testo, "IdentificativoSdI"))
        riepilogo += QStringLiteral(" Id. Sdi ") + QString::fromUtf8(*identificativo);
    return riepilogo;
}

TFSDI_FORNITORI::TFSDI_FORNITORI()
    : TFKIT_CASELLA_SDI({"FSDI_FORNITORI", QStringLiteral("Scarica le fatture dei fornitori"),
                         QStringLiteral("Scarica le fatture fornitori ricevute"),
                         QStringLiteral("Fatture fornitori pervenute dalla data"),
                         QStringLiteral(" messaggi da scaricare "), QStringLiteral("FATTURE_RICEVUTE"),
                         dati::DataSdi::FORNITORI})
{
}

void TFSDI_FORNITORI::INIZIA_ELENCO()
{
    m_ricevute.emplace();
}

// The lines are collected first and shown afterwards, because only after the last part is it known
// whether the message is offered. Take a received invoice with its metadata: nuove is false and
// giaRicevute true, so only the already-received line appears, with trovati 0 and daAccodare 0.
// Add a new invoice and nuove becomes true: it and the metadata are listed, trovati is 2 and
// daAccodare 1. A message with metadata alone is offered as well.
TFKIT_CASELLA_SDI::Elencato TFSDI_FORNITORI::ELENCA_MESSAGGIO(const MessaggioCasella&,
                                                              const QList<net::MailPart>& parti)
{
    struct Riga {
        QString testo;
        bool daScaricare;
    };
    std::vector<Riga> righe;
    bool nuove = false;
    bool giaRicevute = false;
    for (const net::MailPart& parte : parti) {
        if (!parte.attachment || !FILE_FORNITORE_SDI(parte.fileName))
            continue;
        const QString nome = parte.fileName.toUpper();
        if (!FILE_METADATI_SDI(nome)) {
            if (m_ricevute->GIA_RICEVUTA(nome, identificativoNelMessaggio(nome, parti))) {
                righe.push_back({RIGA_GIA_RICEVUTA_SDI(nome), false});
                giaRicevute = true;
                continue;
            }
            nuove = true;
        }
        righe.push_back({nome + QLatin1Char(' ') + RIEPILOGO_ALLEGATO_SDI(parte.data), true});
    }
    // a message whose invoices were all received already is not offered, nor
    // are its other files
    const bool daScaricare = nuove || !giaRicevute;
    Elencato elencato;
    for (const Riga& riga : righe) {
        if (riga.daScaricare && !daScaricare)
            continue;
        AGGIUNGI_RIGA(riga.testo);
        if (riga.daScaricare)
            ++elencato.trovati;
    }
    // the message is taken whole, whatever part its files are
    elencato.daAccodare = elencato.trovati > 0 ? 1 : 0;
    return elencato;
}

void TFSDI_FORNITORI::INIZIA_ELABORAZIONE()
{
    m_ricevute.emplace();
    // Zero stands for no message taken, and FINE_ELABORAZIONE then stores nothing. During the pass
    // the maximum is kept, so the order in which the messages come does not matter.
    m_dataRecente = 0;
    m_scaricate = 0;
}

bool TFSDI_FORNITORI::ELABORA_MESSAGGIO(const MessaggioCasella& messaggio, const QList<net::MailPart>& parti)
{
    bool salvati = false;
    for (const net::MailPart& parte : parti) {
        if (!parte.attachment || !FILE_FORNITORE_SDI(parte.fileName))
            continue;
        const bool metadati = FILE_METADATI_SDI(parte.fileName);
        const QString identificativo = metadati ? QString() : identificativoNelMessaggio(parte.fileName, parti);
        // an invoice received already is done with as one saved: its message moves
        const bool giaRicevuta = !metadati && m_ricevute->GIA_RICEVUTA(parte.fileName, identificativo);
        if (!giaRicevuta)
            SALVA_FILE_RICEVUTO_SDI(parte.fileName, parte.data, messaggio.data);
        // Set only after the save has returned. A save that throws leaves the method at once,
        // before the date moves or the message is reported as done.
        salvati = true;
        if (giaRicevuta) {
            AGGIUNGI_RIGA(RIGA_GIA_RICEVUTA_SDI(parte.fileName));
        } else if (!metadati) {
            // Recorded at once, so that a second copy met later in the same pass is recognised as
            // already received.
            m_ricevute->AGGIUNGI(parte.fileName, identificativo);
            ++m_scaricate;
            AGGIUNGI_RIGA(QString::number(m_scaricate) + QStringLiteral(" SCARICATA ") + parte.fileName
                          + QLatin1Char(' ') + RIEPILOGO_ALLEGATO_SDI(parte.data));
        }
    }
    // only a message whose every file was saved moves the next start date
    if (salvati)
        m_dataRecente = std::max(m_dataRecente, messaggio.data);
    return salvati;
}

void TFSDI_FORNITORI::FINE_ELABORAZIONE()
{
    // a pass that took nothing keeps the start date where it was
    if (m_dataRecente > 0)
        dati::SALVA_DATA_SDI(dati::DataSdi::FORNITORI, m_dataRecente);
}

void MOSTRA_SDI_FORNITORI()
{
    ui::Form::instance<TFSDI_FORNITORI>().showModal();
}
