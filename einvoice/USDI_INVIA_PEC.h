#pragma once

// What the certified-mail sending form shares with the forms that open it (the
// sending driver, the refusal of a received e-invoice) and with the signing wait.
// The caller sets the file, the signature flag (false), MODO_SCELTA and
// DOCUMENTO_LETTO, and PEC_INVIATA to false, then shows the form; it reads
// PEC_INVIATA (with PEC_INVIO_INCERTO) and, in a batch, INTERROMPI.

#include "core/UGLOBALI_DITTE.h"
#include "platform/ui/Form.h"

#include <QString>

// The full path of the XML file to send.
inline QString FILE_DA_INVIARE;
// Refusal: the received e-invoice that "Mostra" displays.
inline QString FILE_DA_MOSTRARE;
// Set by the signing wait when the signed copy (FILE_DA_INVIARE + ".P7M", in
// whatever case the disk holds it) exists: that copy is attached instead.
inline bool FIRMA_ESEGUITA = false;
// True once the SMTP server accepted the message, or may have: see PEC_INVIO_INCERTO.
inline bool PEC_INVIATA = false;
// Why the server's acceptance is missing when the connection failed after the
// message had gone out (the server may have taken it): the message counts as
// sent, for no second one to reach the SDI. Empty after a confirmed sending,
// and whenever the form opens.
inline QString PEC_INVIO_INCERTO;
// The path attached and the name (at most 50 characters) the texts carry.
inline QString FILE_ALLEGATO;
inline QString NOME_ALLEGATO;

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class TextEdit;
} // namespace ui

// Sends one XML file to the SDI as a certified-mail message through the SMTP
// server of the company's account (port 465, implicit TLS, the server verified).
// MODO_SCELTA 1: an issued e-invoice (or its signed copy); any other value: the
// refusal of a received one. A failed sending keeps the form open; one whose
// outcome is uncertain closes it as sent, telling the user to wait for the
// certified mail's acceptance receipt before sending again.
class TFSDI_INVIA_PEC : public ui::Form {
public:
    TFSDI_INVIA_PEC();

    ui::TextEdit* PECSDI;
    QPlainTextEdit* RICHED;
    QPushButton* BMOSTRA;
    QLabel* Label7;
    QPushButton* BNEXT;
    QPushButton* BSTOP;
    QPushButton* BCONF;
    QPushButton* BINFO;

    void BCONFClick();
    void BNEXTClick();
    void BSTOPClick();
    void BMOSTRAClick();

protected:
    void FormShow() override;

private:
    // The texts of the mode, the account and the address; false when there is no
    // account and the user left its form without one.
    bool PREPARA();
    void PREPARA_FATTURA();
    void PREPARA_RIFIUTO();
    QString OGGETTO() const;
    QString TESTO() const;

    REC_DITTA m_account{};
};

// What the user is told of a sending whose outcome is uncertain, after the failure's line.
inline const QString ESITO_PEC_INCERTO =
    QStringLiteral("l'esito dell'invio è incerto: attendi la ricevuta di accettazione della PEC prima di inviarla di nuovo");

// The SDI's public certified-mail intake address, offered until SDI.TXT holds another.
inline const QString INDIRIZZO_PEC_SDI = QStringLiteral("sdi01@pec.fatturapa.it");

void MOSTRA_SDI_INVIA_PEC();
