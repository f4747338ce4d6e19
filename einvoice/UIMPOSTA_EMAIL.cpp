#include "einvoice/UIMPOSTA_EMAIL.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Paths.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LARGHEZZA_CAMPO = 320;
constexpr int LARGHEZZA_PAUSA = 60;
constexpr int CIFRE_PAUSA = 9;
constexpr int MILLISECONDI_PER_PAUSA = 200;
constexpr int PORTA_SMTP_465 = 1;
constexpr int PORTA_SMTP_587 = 2;

// The integers of the record as the form and the readers name them (from 1).
std::int32_t& intero(REC_TABELLA& r, int i)
{
    return r.INTERI[i - 1];
}

std::int32_t intero(const REC_TABELLA& r, int i)
{
    return r.INTERI[i - 1];
}

enum : int { PAUSA = 1, PORTA_SMTP = 2, RICHIEDE_TLS = 3, RICHIEDE_AUTENTICAZIONE = 4 };

} // namespace

QString PERCORSO_ACCOUNT_MAIL()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPOSTA_MAIL.DAT"));
}

std::optional<REC_TABELLA> LEGGI_ACCOUNT_MAIL()
{
    std::optional<REC_TABELLA> account = dati::LEGGI_IMPOSTAZIONI(PERCORSO_ACCOUNT_MAIL());
    if (account)
        TOGLI_SPAZI_TABELLA(*account);
    return account;
}

bool ACCOUNT_MAIL_COMPLETO(const REC_TABELLA& account)
{
    return account.STR200.text().contains(QLatin1Char('.')) && account.STR240.text().contains(QLatin1Char('@'));
}

net::SmtpServer SERVER_ACCOUNT_MAIL(const REC_TABELLA& account)
{
    net::SmtpServer server;
    server.host = account.STR200.text().trimmed();
    server.heloName = server.host;
    server.user = account.STR240.text().trimmed();
    server.password = account.STR250.text().trimmed();
    server.timeout = std::chrono::seconds(10);
    const bool tls = intero(account, RICHIEDE_TLS) == 1;
    switch (intero(account, PORTA_SMTP)) {
    case PORTA_SMTP_465:
        server.port = 465;
        break;
    case PORTA_SMTP_587:
        server.port = 587;
        break;
    default: // 0, and a value no choice of the form stores
        server.port = 25;
        break;
    }
    if (!tls)
        server.security = net::SmtpSecurity::Plain;
    else if (server.port == 465)
        server.security = net::SmtpSecurity::ImplicitTls;
    else
        server.security = net::SmtpSecurity::StartTls;
    return server;
}

std::chrono::milliseconds PAUSA_ACCOUNT_MAIL(const REC_TABELLA& account)
{
    const std::int32_t pausa = intero(account, PAUSA);
    return std::chrono::milliseconds(pausa > 0 ? std::int64_t{pausa} * MILLISECONDI_PER_PAUSA : 0);
}

TFIMPOSTA_EMAIL::TFIMPOSTA_EMAIL()
    : Form(QStringLiteral("FIMPOSTA_EMAIL"))
{
    setWindowTitle(QStringLiteral("Impostazione dell'account di posta elettronica dell'azienda"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    STR200 = colonna.text("STR200", QStringLiteral("SMTP server della posta in uscita"), LARGHEZZA_CAMPO, 200,
                          ui::TextCase::Lower);
    STR200->setToolTip(QStringLiteral("Indicare il nome del server SMTP"));
    STR240 = colonna.text("STR240", QStringLiteral("Indirizzo della casella di posta"), LARGHEZZA_CAMPO, 240,
                          ui::TextCase::Lower);
    STR250 = colonna.text("STR250", QStringLiteral("Password della casella di posta"), LARGHEZZA_CAMPO, 250);
    // Never shown in clear, and never copied out of the field.
    STR250->setEchoMode(QLineEdit::Password);
    STR250->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    INTERI1 = colonna.digits("INTERI1", QStringLiteral("Intervallo d'invio in secondi tra una mail e la successiva"),
                             LARGHEZZA_PAUSA, CIFRE_PAUSA);

    interi2 = ui::named(new ui::RadioGroup(QStringLiteral("Porta per i messaggi in uscita"),
                                           {QStringLiteral("25"), QStringLiteral("465"), QStringLiteral("587")}, 3,
                                           this),
                        "interi2");
    INTERI3 = ui::named(new QCheckBox(QStringLiteral("il server richiede una connessione crittografata (SSL)"), this),
                        "INTERI3");
    INTERI4 = ui::named(new QCheckBox(QStringLiteral("il server richiede l'autenticazione"), this), "INTERI4");

    ESEMPI = ui::named(new QPlainTextEdit(this), "ESEMPI");
    ESEMPI->setReadOnly(true);
    ESEMPI->setFocusPolicy(Qt::NoFocus);
    QStringList esempi{QStringLiteral("Esempi di configurazione della propria mail:"), QString()};
    for (const char* server : {"smtp.postauno.example", "smtp.postadue.example", "smtp.postatre.example",
                               "smtp.postaquattro.example"}) {
        esempi << QLatin1String(server)
               << QStringLiteral("Porta: 465 ") + QStringLiteral("Richiede SSL: Sì ")
                      + QStringLiteral("Richiede l'autenticazione: Sì ")
               << QString();
    }
    ESEMPI->setPlainText(esempi.join(QLatin1Char('\n')).trimmed());
    ESEMPI->setFixedHeight(150);

    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); },
                              ui::Focus::Takes, [this] { return BCONFEnter(); }},
                             {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addWidget(interi2);
    layout->addWidget(INTERI3);
    layout->addWidget(INTERI4);
    layout->addWidget(ESEMPI);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ui::setFocusOrder({STR200, STR240, STR250, INTERI1, interi2, INTERI3, INTERI4, BCONF, BABBANDONA});

    m_legame.testo(STR200, &REC_TABELLA::STR200)
        .testo(STR240, &REC_TABELLA::STR240)
        .testo(STR250, &REC_TABELLA::STR250)
        .intero(INTERI1, [](REC_TABELLA& r) -> auto& { return intero(r, PAUSA); })
        .scelta(interi2, [](REC_TABELLA& r) -> auto& { return intero(r, PORTA_SMTP); })
        .spunta(INTERI3, [](REC_TABELLA& r) -> auto& { return intero(r, RICHIEDE_TLS); })
        .spunta(INTERI4, [](REC_TABELLA& r) -> auto& { return intero(r, RICHIEDE_AUTENTICAZIONE); });
}

void TFIMPOSTA_EMAIL::FormShow()
{
    STR200->clear();
    STR240->clear();
    STR250->clear();
    INTERI1->clear();
    interi2->setItemIndex(0);
    INTERI3->setChecked(false);
    INTERI4->setChecked(false);
    std::optional<REC_TABELLA> account;
    if (!OPERAZIONE_PROTETTA([&] { account = LEGGI_ACCOUNT_MAIL(); })) {
        // an account that could not be read must not be confirmed over
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (account)
        m_legame.mostra(*account);
    STR200->setFocus();
}

bool TFIMPOSTA_EMAIL::BCONFEnter()
{
    if (STR200->text() < QLatin1String(".")) {
        STR200->setFocus();
        return false;
    }
    if (!STR240->text().contains(QLatin1Char('@'))) {
        STR240->setFocus();
        return false;
    }
    return true;
}

// The record built anew from the fields and written whole in one unit of work:
// the old account stays when the write fails, and the form stays open.
void TFIMPOSTA_EMAIL::BCONFClick()
{
    REC_TABELLA account{};
    AZZERA_TABELLA(account);
    m_legame.compila(account);
    account.STR200.setText(account.STR200.text().trimmed());
    account.STR240.setText(account.STR240.text().trimmed());
    account.STR250.setText(account.STR250.text().trimmed());
    if (!OPERAZIONE_PROTETTA([&] { dati::SALVA_IMPOSTAZIONI(PERCORSO_ACCOUNT_MAIL(), account); }))
        return;
    accept();
}

void MOSTRA_IMPOSTA_EMAIL()
{
    ui::Form::instance<TFIMPOSTA_EMAIL>().showModal();
}
