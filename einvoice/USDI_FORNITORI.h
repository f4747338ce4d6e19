#pragma once

// The download of the supplier e-invoices from the company's certified mailbox:
// the listing of a mailbox and a period, then each message listed taken whole:
// its invoice files into "SDI_DOWNLOAD" and "SDI_DA_REGISTRARE", its metadata
// files with their reception files into "SDI_DOWNLOAD" (SALVA_FILE_RICEVUTO_SDI),
// and the message moved into the received-invoices mailbox once all its files
// were saved. An invoice file received already (FattureGiaRicevute) is told and
// not saved again; a message whose invoices were all received already is not
// listed for download.

#include "einvoice/UKIT_CASELLA_SDI.h"
#include "einvoice/USCARICO_SDI.h"

#include <QByteArray>

#include <optional>

class TFSDI_FORNITORI : public TFKIT_CASELLA_SDI {
public:
    TFSDI_FORNITORI();

protected:
    void INIZIA_ELENCO() override;
    Elencato ELENCA_MESSAGGIO(const MessaggioCasella& messaggio, const QList<net::MailPart>& parti) override;
    void INIZIA_ELABORAZIONE() override;
    bool ELABORA_MESSAGGIO(const MessaggioCasella& messaggio, const QList<net::MailPart>& parti) override;
    void FINE_ELABORAZIONE() override;

private:
    // The invoices received already, read again at the start of each pass.
    std::optional<FattureGiaRicevute> m_ricevute;
    // The date of the newest message downloaded: the next start date.
    double m_dataRecente = 0;
    int m_scaricate = 0;
};

// An attachment of the SDI's message the download takes: a file whose name
// holds "XML" and no notification's marker.
bool FILE_FORNITORE_SDI(const QString& nome);
// What the lines say of a received file: "€" + the amount due + "€ ", the
// supplier's name, " Id. Sdi " + the SDI's identifier, each when present.
QString RIEPILOGO_ALLEGATO_SDI(const QByteArray& contenuto);

void MOSTRA_SDI_FORNITORI();
