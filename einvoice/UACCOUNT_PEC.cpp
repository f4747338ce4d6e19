#include "einvoice/UACCOUNT_PEC.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/UFORM_REGISTRO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LARGHEZZA_CAMPO_PEC = 380;

} // namespace

const std::vector<GestorePec>& GESTORI_PEC()
{
    // The published servers of the providers whose names the list carries; a
    // provider whose servers are not published here fills in nothing.
    static const std::vector<GestorePec> gestori{
        {QStringLiteral("Aruba"), QStringLiteral("smtps.pec.aruba.it"), QStringLiteral("imaps.pec.aruba.it")},
        {QStringLiteral("Legalmail"), QStringLiteral("sendm.cert.legalmail.it"),
         QStringLiteral("mbox.cert.legalmail.it")},
        {QStringLiteral("Postecert"), QStringLiteral("mail.postecert.it"), QStringLiteral("mail.postecert.it")},
        {QStringLiteral("Kolst"), QString(), QString()},
        {QStringLiteral("sicurezzapostale.it"), QStringLiteral("mail.sicurezzapostale.it"),
         QStringLiteral("mail.sicurezzapostale.it")},
        {QStringLiteral("Liberopec"), QString(), QString()},
        {QStringLiteral("poste.it"), QStringLiteral("mail.postecert.it"), QStringLiteral("mail.postecert.it")},
        {QStringLiteral("postel.it"), QStringLiteral("mail.postecert.it"), QStringLiteral("mail.postecert.it")},
        {QStringLiteral("postecert.it"), QStringLiteral("mail.postecert.it"), QStringLiteral("mail.postecert.it")},
        {QStringLiteral("Altro"), QString(), QString()},
    };
    return gestori;
}

QString PERCORSO_ACCOUNT_PEC()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ACCOUNT_PEC.DAT"));
}

std::optional<REC_DITTA> LEGGI_ACCOUNT_PEC()
{
    files::RecordFile<REC_DITTA> f(PERCORSO_ACCOUNT_PEC(), files::RecordFileBase::IfMissing::ReadEmpty);
    if (f.count() == 0)
        return std::nullopt;
    return dati::trimmed(f.read(0));
}

std::optional<REC_DITTA> ACCOUNT_PEC_O_IMPOSTA()
{
    if (auto account = LEGGI_ACCOUNT_PEC())
        return account;
    MOSTRA_FORM(QStringLiteral("FACCOUNT_PEC"));
    return LEGGI_ACCOUNT_PEC();
}

TFACCOUNT_PEC::TFACCOUNT_PEC()
    : Form(QStringLiteral("FACCOUNT_PEC"))
{
    setWindowTitle(QStringLiteral("Impostazione dell'account della PEC"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* titolo = ui::named(new QLabel(QStringLiteral("PEC del Birrificio "), this), "Label1");

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    GESTORE = colonna.combo("GESTORE", QStringLiteral("Gestore della PEC"), 240, true);
    QStringList voci;
    for (const GestorePec& g : GESTORI_PEC())
        voci << g.voce;
    GESTORE->addItems(voci);
    DENOM2 = colonna.text("DENOM2", QStringLiteral("SMTP server di posta in uscita"), LARGHEZZA_CAMPO_PEC, 60,
                          ui::TextCase::Lower);
    DENOM2->setToolTip(QStringLiteral("Indicare il nome del server SMTP"));
    LOCALI = colonna.text("LOCALI", QStringLiteral("IMAP server di posta in arrivo"), LARGHEZZA_CAMPO_PEC, 60);
    ANNOTA = colonna.text("ANNOTA", QStringLiteral("Indirizzo PEC del Birrificio"), LARGHEZZA_CAMPO_PEC, 250,
                          ui::TextCase::Lower);
    RAGSOC = colonna.text("RAGSOC", QStringLiteral("Password della casella PEC"), LARGHEZZA_CAMPO_PEC, 80);
    // Never shown in clear, and never copied out of the field.
    RAGSOC->setEchoMode(QLineEdit::Password);
    RAGSOC->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               ui::stretch(),
               {&BSSL, "BSSL", QStringLiteral("Aggiorna le librerie SSL"), [this] { BSSLClick(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titolo);
    layout->addWidget(campi);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_legame.testo(DENOM2, &REC_DITTA::DENOM2)
        .testo(LOCALI, &REC_DITTA::LOCALI)
        .testo(ANNOTA, &REC_DITTA::ANNOTA)
        .testo(RAGSOC, &REC_DITTA::RAGSOC);

    ui::onExit(GESTORE, [this] { GESTOREExit(); });
    ui::onEnter(DENOM2, [this] { DENOM2Enter(); });
}

void TFACCOUNT_PEC::FormShow()
{
    setUntouched(true);
    GESTORE->setCurrentIndex(-1);
    GESTORE->setEditText(QString());
    m_legame.mostra(dati::nuovo<REC_DITTA>());
    std::optional<REC_DITTA> account;
    if (!OPERAZIONE_PROTETTA([&] { account = LEGGI_ACCOUNT_PEC(); })) {
        // an account that could not be read must not be confirmed over
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (account) {
        m_legame.mostra(*account);
        if (account->CHIRIF >= 0 && account->CHIRIF < GESTORE_PEC_ALTRO)
            GESTORE->setCurrentIndex(account->CHIRIF);
    }
    GESTORE->setFocus();
}

int TFACCOUNT_PEC::GESTORE_SCELTO() const
{
    const QString testo = GESTORE->currentText();
    return testo.isEmpty() ? -1 : GESTORE->findText(testo, Qt::MatchFixedString);
}

// A provider of the list fills in both servers; "Altro", a provider typed or
// one whose servers the list does not know keep the names typed, a blank one
// emptied.
void TFACCOUNT_PEC::COMPILA_SERVER()
{
    if (untouched())
        return;
    const int scelto = GESTORE_SCELTO();
    if (scelto >= 0 && !GESTORI_PEC()[static_cast<std::size_t>(scelto)].smtp.isEmpty()) {
        const GestorePec& gestore = GESTORI_PEC()[static_cast<std::size_t>(scelto)];
        DENOM2->setText(gestore.smtp);
        LOCALI->setText(gestore.imap);
        return;
    }
    if (DENOM2->text().trimmed().isEmpty())
        DENOM2->clear();
    if (LOCALI->text().trimmed().isEmpty())
        LOCALI->clear();
}

void TFACCOUNT_PEC::GESTOREExit()
{
    COMPILA_SERVER();
}

void TFACCOUNT_PEC::DENOM2Enter()
{
    COMPILA_SERVER();
}

// The record built anew from the fields and written whole in one unit of work:
// the old account stays when the write fails, and the form stays open.
void TFACCOUNT_PEC::BCONFClick()
{
    REC_DITTA account = dati::nuovo<REC_DITTA>();
    account.CHIRIF = GESTORE_SCELTO();
    m_legame.compila(account);
    if (!OPERAZIONE_PROTETTA([&] { dati::SALVA_IMPOSTAZIONI(PERCORSO_ACCOUNT_PEC(), account); }))
        return;
    accept();
}

void TFACCOUNT_PEC::BSSLClick()
{
    ui::information(QStringLiteral("Le connessioni sicure della PEC usano le librerie SSL/TLS del sistema, "
                                   "aggiornate insieme al sistema operativo: non c'è nessuna libreria da scaricare."));
}

void MOSTRA_ACCOUNT_PEC()
{
    ui::Form::instance<TFACCOUNT_PEC>().showModal();
}
