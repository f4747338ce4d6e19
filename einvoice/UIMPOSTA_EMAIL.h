#pragma once

// The company's ordinary mail account (not the certified one): the single
// record of "IMPOSTA_MAIL.DAT" in the general-data folder, its settings form,
// and how the mail forms read it and reach its server.
//
// The record (REC_TABELLA, 800 bytes): STR200 the SMTP server, STR240 the
// mailbox (sender and user name), STR250 the password as typed, INTERI[0] the
// pause number (the forms wait it x 200 ms before each message), INTERI[1]
// PORTA_SMTP (0 port 25, 1 port 465, 2 port 587), INTERI[2] 1 = the server
// requires TLS, INTERI[3] 1 = the server requires authentication.

#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_RECORD.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/Form.h"

#include <chrono>
#include <optional>

// The stored account, its strings trimmed; none when the file is missing or
// empty. A file that fails throws files::FileError.
std::optional<REC_TABELLA> LEGGI_ACCOUNT_MAIL();

// Complete enough to send: the server holds "." and the mailbox "@". The mail
// forms open the settings form ("FIMPOSTA_EMAIL") otherwise.
bool ACCOUNT_MAIL_COMPLETO(const REC_TABELLA& account);

// The SMTP server of the account: port 25, 465 or 587 by PORTA_SMTP; with the
// TLS flag implicit TLS on 465 and STARTTLS (which the server must offer) on 25
// and 587, without it a plain connection; the server name as greeting name; the
// mailbox and password as credentials, used (AUTH LOGIN) whenever the server
// offers it, whatever the authentication flag; 10-s time-outs.
net::SmtpServer SERVER_ACCOUNT_MAIL(const REC_TABELLA& account);

// The pause before each message: the pause number x 200 ms.
std::chrono::milliseconds PAUSA_ACCOUNT_MAIL(const REC_TABELLA& account);

// The file of the account, "IMPOSTA_MAIL.DAT" in the general-data folder.
QString PERCORSO_ACCOUNT_MAIL();

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

// "Dati Aziendali > Imposta Account mail Aziendale" ("FIMPOSTA_EMAIL"): the
// account shown as stored (port 25 and both boxes unticked without one) and
// written whole in one unit of work on confirmation.
class TFIMPOSTA_EMAIL : public ui::Form {
public:
    TFIMPOSTA_EMAIL();

    ui::TextEdit* STR200;
    ui::TextEdit* STR240;
    ui::TextEdit* STR250;
    ui::TextEdit* INTERI1;
    ui::RadioGroup* interi2;
    QCheckBox* INTERI3;
    QCheckBox* INTERI4;
    QPlainTextEdit* ESEMPI;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    // The focus checks of the confirmation: false, the focus on the field at fault.
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    LegameRecord<REC_TABELLA> m_legame;
};

void MOSTRA_IMPOSTA_EMAIL();
