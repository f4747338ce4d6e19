#pragma once

// The supplier e-invoices an intermediary leaves in its exchange folder (the
// transmitter's folder for supplier invoices), brought into the start folder:
// every "*.XML.*" file holding "<ProgressivoInvio>" (an invoice) or named with
// "_MT_" (the SDI's metadata file), but for the company's own files, saved as
// the certified-mail download saves them (SALVA_FILE_RICEVUTO_SDI, the names in
// upper case, the reception date from the metadata file's first
// "<xades:SigningTime>") and then removed from the exchange folder; an invoice
// received already (FattureGiaRicevute) is only removed, and told. Only in the
// transmission mode "Da terzi".

#include "platform/ui/Form.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace ui {
class TextEdit;
} // namespace ui

// The memo line of a file of the exchange folder: its document date, kind
// (" Fattura " or " N.Cred. "), number, amount, supplier and SDI identifier,
// each only when the text holds it. `notaDiCredito` tells the kind read: none
// when the text holds no "<TipoDocumento>".
struct RiepilogoFileSdi {
    QString testo;
    std::optional<bool> notaDiCredito;
};
RiepilogoFileSdi RIEPILOGO_FILE_SDI(const QByteArray& testo);

// The reception date of a metadata file's text: the day of its first
// "<xades:SigningTime>"; 0 when there is none or it does not read as a date.
double DATA_RICEZIONE_SDI(const QByteArray& testo);

class TFSDI_FORNITORI_TERZI : public ui::Form {
public:
    TFSDI_FORNITORI_TERZI();

    QPlainTextEdit* MESSAGGI;
    ui::TextEdit* WEBIND;
    QPushButton* BCONF;
    QPushButton* SpeedButton3;
    QPushButton* BINFO;

    void BCONFClick();

protected:
    void FormShow() override;

private:
    QString m_cartella; // the exchange folder, as the transmitter holds it
};

void MOSTRA_SDI_FORNITORI_TERZI();
