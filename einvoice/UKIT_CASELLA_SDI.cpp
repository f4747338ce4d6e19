#include "einvoice/UKIT_CASELLA_SDI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "einvoice/UACCOUNT_PEC.h"
#include "einvoice/fatturapa/UFILE_SDI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/net/ImapClient.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

constexpr int PORTA_IMAP = 993;
constexpr int LUNGHEZZA_MITTENTE = 250;
constexpr int COLONNE_CASELLE = 3;

const QString FILE_UID = QStringLiteral("THEUID.TAB");
const QString EMESSE = QStringLiteral("FATTURE_EMESSE");
const QString RICEVUTE = QStringLiteral("FATTURE_RICEVUTE");
const QString CREA_EMESSE = QStringLiteral("INBOX.Fatture_emesse");
const QString CREA_RICEVUTE = QStringLiteral("INBOX.Fatture_ricevute");

std::chrono::milliseconds pausaChiusura = std::chrono::seconds(5);
std::chrono::milliseconds attesaServer = std::chrono::seconds(10);

// The messages one search asks for: the server's reply, one line of their
// UIDs, stays well within what curl reads as one line.
constexpr int MESSAGGI_PER_RICERCA = 500;

// The window repainted and the timers served while a pass works, without a
// click or a key reaching a form half-way through it.
void aggiornaFinestra()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

double giornoEOra(const QDateTime& quando)
{
    return files::dayCountFromDate(quando.date()) + quando.time().msecsSinceStartOfDay() / 86400000.0;
}

// A name shown in a line: its control characters as "?".
QString nomeMostrato(const QString& nome)
{
    QString mostrato = nome;
    for (QChar& c : mostrato) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('?');
    }
    return mostrato;
}

// A filter the server can search for: printable ASCII. Any other is checked
// here alone.
bool filtroCercabile(const QString& filtro)
{
    return std::all_of(filtro.begin(), filtro.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// Sets the flag for as long as it lives: a pass does not start inside another.
class Occupato {
public:
    explicit Occupato(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~Occupato() { m_flag = false; }
    Occupato(const Occupato&) = delete;
    Occupato& operator=(const Occupato&) = delete;

private:
    bool& m_flag;
};

} // namespace

QList<net::MailPart> PARTI_MESSAGGIO_SDI(const net::MailMessage& busta, QStringList& scartati)
{
    QList<net::MailPart> parti;
    bool trovato = false;
    for (const net::MailPart& allegato : busta.parts) {
        if (!allegato.attachment || !allegato.fileName.toUpper().contains(QStringLiteral(".EML")))
            continue;
        trovato = true;
        const net::MailMessage interno = net::MailMessage::parse(allegato.data);
        for (const net::MailPart& parte : interno.parts) {
            if (parte.attachment && !NOME_ALLEGATO_VALIDO(parte.fileName)) {
                scartati << QStringLiteral("Allegato con nome non valido, ignorato: ") + nomeMostrato(parte.fileName);
                continue;
            }
            parti << parte;
        }
    }
    if (!trovato)
        scartati << QStringLiteral("Messaggio senza allegato .EML, ignorato: ") + nomeMostrato(busta.subject);
    return parti;
}

QString DATA_LOG_SDI(double data)
{
    static const char* const mesi[] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                       "lug", "ago", "set", "ott", "nov", "dic"};
    const QDate giorno = files::dateFromDayCount(data);
    const int secondi = static_cast<int>(std::lround((data - std::floor(data)) * 86400.0)) % 86400;
    const QTime ora = QTime(0, 0).addSecs(secondi);
    return QStringLiteral("%1 %2 %3 %4")
        .arg(giorno.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(mesi[giorno.month() - 1]))
        .arg(giorno.year(), 4, 10, QLatin1Char('0'))
        .arg(ora.toString(QStringLiteral("hh:mm:ss")));
}

QString MESSAGGIO_CASELLA_SDI(const MessaggioCasella& messaggio)
{
    // a message never read has only its UID
    if (messaggio.data <= 0 && messaggio.busta.subject.isEmpty())
        return QStringLiteral("messaggio con UID ") + QString::number(messaggio.uid);
    QString testo = QStringLiteral("messaggio");
    if (messaggio.data > 0)
        testo += QStringLiteral(" del ") + DATA_LOG_SDI(messaggio.data);
    return testo + QStringLiteral(" \"") + nomeMostrato(messaggio.busta.subject) + QLatin1Char('"');
}

QString RIGA_MESSAGGIO_NON_ELABORATO(const MessaggioCasella& messaggio, const files::FileError& errore)
{
    QString riga = QStringLiteral("ERRORE, ") + MESSAGGIO_CASELLA_SDI(messaggio)
                   + QStringLiteral(" non elaborato, resta nella casella: ") + errore.reason();
    if (!errore.path().isEmpty())
        riga += QStringLiteral(" (") + nomeMostrato(errore.path()) + QLatin1Char(')');
    return riga;
}

QString RIGA_MESSAGGIO_NON_LETTO(const MessaggioCasella& messaggio, const QString& errore)
{
    return QStringLiteral("ERRORE, ") + MESSAGGIO_CASELLA_SDI(messaggio)
           + QStringLiteral(" non letto, resta nella casella: ") + nomeMostrato(errore);
}

std::chrono::milliseconds IMPOSTA_PAUSA_CHIUSURA_CASELLA(std::chrono::milliseconds pausa)
{
    return std::exchange(pausaChiusura, pausa);
}

std::chrono::milliseconds IMPOSTA_ATTESA_SERVER_CASELLA(std::chrono::milliseconds attesa)
{
    return std::exchange(attesaServer, attesa);
}

TFKIT_CASELLA_SDI::TFKIT_CASELLA_SDI(const Testi& testi)
    : Form(QString::fromLatin1(testi.nome))
    , m_testi(testi)
{
    setWindowTitle(testi.titolo);

    Label1 = ui::named(new QLabel(QStringLiteral("Connessione in corso"), this), "Label1");
    QFont grande = Label1->font();
    grande.setBold(true);
    Label1->setFont(grande);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    MITTENTE = colonna.text("MITTENTE", QStringLiteral("indirizzo mittente Sdi"), 320, LUNGHEZZA_MITTENTE,
                            ui::TextCase::Lower);
    MITTENTE->setToolTip(QStringLiteral("Indicare l'indirizzo mail del mittente"));

    QHBoxLayout* periodo = RIGA_PERIODO(this, &DALLADATA, testi.etichettaDal, &ALLADATA, QStringLiteral("alla data "));

    CASELLA = ui::named(new ui::RadioGroup(QStringLiteral("Scegli la casella della posta in arrivo"), {},
                                           COLONNE_CASELLE, this),
                        "CASELLA");

    MESSAGGI = ui::named(new QPlainTextEdit(this), "MESSAGGI");
    MESSAGGI->setReadOnly(true);
    MESSAGGI->setMinimumSize(760, 300);
    MESSAGGI->setTabChangesFocus(true);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", testi.conferma, [this] { BCONFClick(); }},
               {&SpeedButton3, "SpeedButton3", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("33"))});
    BCONF->setEnabled(false);

    CHIUSURA = new QTimer(this);
    CHIUSURA->setSingleShot(true);
    connect(CHIUSURA, &QTimer::timeout, this, [this] { reject(); });

    connect(CASELLA, &ui::RadioGroup::itemClicked, this, [this] { CASELLAClick(); });
    ui::onExit(ALLADATA, [this] { ALLADATAExit(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(campi);
    layout->addLayout(periodo);
    layout->addWidget(CASELLA);
    layout->addWidget(MESSAGGI, 1);
    layout->addLayout(pulsanti);

    ui::setFocusOrder({MITTENTE, DALLADATA, ALLADATA, CASELLA, MESSAGGI, BCONF, SpeedButton3});
}

TFKIT_CASELLA_SDI::~TFKIT_CASELLA_SDI() = default;

void TFKIT_CASELLA_SDI::FormShow()
{
    OPERAZIONE_PROTETTA([&] {
        DALLADATA->setDayCount(dati::DATA_PROPOSTA_SDI(m_testi.data));
        ALLADATA->setDayCount(files::dayCountFromDate(QDate::currentDate()));
        files::writeRecords(FILE_TEMP(FILE_UID), std::vector<REC_TABELLA>{});
        CARICA_INTESTAZIONE();
    });
    if (DA_MENU) {
        DA_MENU = false;
        APERTURA();
        CONNETTI();
    }
}

void TFKIT_CASELLA_SDI::CONNETTI()
{
    MESSAGGI->clear();
    CASELLA->setItems({});
    BCONF->setEnabled(false);
    m_cartelle.clear();
    m_caselle.clear();

    std::optional<REC_DITTA> account;
    {
        const ui::WaitCursor attesa;
        if (!OPERAZIONE_PROTETTA([&] {
                MITTENTE->setText(dati::FILTRO_MITTENTE_SDI());
                account = LEGGI_ACCOUNT_PEC();
            }))
            return;
    }
    if (!account) {
        // the user sets the account and opens the reader again
        MOSTRA_FORM(QStringLiteral("FACCOUNT_PEC"));
        return;
    }

    net::ImapServer server;
    server.host = account->LOCALI.text().trimmed();
    server.port = PORTA_IMAP;
    server.user = account->ANNOTA.text().trimmed();
    server.password = account->RAGSOC.text().trimmed();
    server.timeout = attesaServer;
    m_client = std::make_unique<net::ImapClient>(server);

    std::optional<QStringList> nomi;
    {
        const ui::WaitCursor attesa;
        Label1->setText(QStringLiteral("Connessione in corso"));
        aggiornaFinestra();
        if (m_client->connect()) {
            Label1->setText(QStringLiteral("CONNESSO"));
            nomi = m_client->mailboxes();
        } else {
            Label1->setText(QStringLiteral("CONNESSIONE NON RIUSCITA"));
        }
    }
    if (!m_client->connected()) {
        const QString errore = m_client->lastError();
        m_client.reset();
        ui::information(TESTO_ERRORE_RETE(errore));
        return;
    }
    if (!nomi) {
        ui::information(QStringLiteral("Caricamento delle cartelle fallito"));
        return;
    }

    const ui::WaitCursor attesa;
    m_cartelle = *nomi;
    bool emesse = false;
    bool ricevute = false;
    QStringList voci;
    for (const QString& nome : m_cartelle) {
        const QString maiuscolo = nome.toUpper();
        if (maiuscolo.contains(EMESSE))
            emesse = true;
        else if (maiuscolo.contains(RICEVUTE))
            ricevute = true;
        else
            voci << nome;
    }
    m_caselle = voci;
    // a name holds "&" where it is not ASCII: shown, not taken for a shortcut
    QStringList mostrate;
    for (const QString& voce : voci)
        mostrate << QString(voce).replace(QLatin1Char('&'), QStringLiteral("&&"));
    CASELLA->setItems(mostrate);
    // a mailbox that cannot be created is created at the next opening
    if (!emesse)
        m_client->createMailbox(CREA_EMESSE);
    if (!ricevute)
        m_client->createMailbox(CREA_RICEVUTE);
}

bool TFKIT_CASELLA_SDI::CONTROLLA_DATE()
{
    bool lette = true;
    if (const std::optional<double> dal = DALLADATA->dayCount()) {
        m_dal = *dal;
    } else {
        DALLADATA->setFocus();
        lette = false;
    }
    if (const std::optional<double> al = ALLADATA->dayCount()) {
        m_al = *al + 1; // the whole end day
    } else {
        if (lette)
            ALLADATA->setFocus();
        lette = false;
    }
    return lette && m_al - 1 >= m_dal;
}

QString TFKIT_CASELLA_SDI::CASELLA_SCELTA() const
{
    const int scelta = CASELLA->itemIndex();
    return scelta < 0 || scelta >= m_caselle.size() ? QString() : m_caselle.at(scelta);
}

void TFKIT_CASELLA_SDI::CASELLAClick()
{
    ELENCA();
}

void TFKIT_CASELLA_SDI::ALLADATAExit()
{
    if (m_occupato)
        return;
    if (!CONTROLLA_DATE()) {
        DALLADATA->setFocus();
        return;
    }
    if (CASELLA->itemIndex() >= 0)
        ELENCA();
}

void TFKIT_CASELLA_SDI::RIGA_PROGRESSO(const QString& riga)
{
    QTextCursor cursore(MESSAGGI->document()->firstBlock());
    cursore.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursore.insertText(riga);
}

void TFKIT_CASELLA_SDI::AGGIUNGI_RIGA(const QString& riga)
{
    MESSAGGI->appendPlainText(riga);
    if (m_elaborazione)
        RIGA_ELABORAZIONE(riga);
}

void TFKIT_CASELLA_SDI::AGGIUNGI_GUASTO(const QString& riga)
{
    if (m_elaborazione)
        ++m_guasti;
    AGGIUNGI_RIGA(riga);
}

bool TFKIT_CASELLA_SDI::CONNESSIONE_PERSA()
{
    if (m_client && m_client->answers()) {
        Label1->setText(QStringLiteral("CONNESSO"));
        return false;
    }
    m_erroreConnessione = m_client ? m_client->lastError() : QString();
    Label1->setText(QStringLiteral("CONNESSIONE PERSA"));
    return true;
}

void TFKIT_CASELLA_SDI::AVVISA_CONNESSIONE_PERSA(std::optional<ui::WaitCursor>& attesa)
{
    attesa.reset();
    ui::information(TESTO_ERRORE_RETE(m_erroreConnessione));
}

bool TFKIT_CASELLA_SDI::MESSAGGIO_NON_LETTO(const MessaggioCasella& messaggio, std::optional<ui::WaitCursor>& attesa)
{
    const QString errore = m_client->lastError();
    if (CONNESSIONE_PERSA()) {
        AVVISA_CONNESSIONE_PERSA(attesa);
        return false;
    }
    AGGIUNGI_GUASTO(RIGA_MESSAGGIO_NON_LETTO(messaggio, errore));
    return true;
}

void TFKIT_CASELLA_SDI::ELENCA()
{
    if (m_occupato)
        return;
    const Occupato occupato(m_occupato);
    BCONF->setEnabled(false);
    OPERAZIONE_PROTETTA([&] {
        dati::SALVA_FILTRO_MITTENTE_SDI(MITTENTE->text().trimmed());
        CONTROLLA_DATE();
        files::writeRecords(FILE_TEMP(FILE_UID), std::vector<REC_TABELLA>{});
        int lette = 0;
        int trovati = 0;
        const auto progresso = [&] {
            return QStringLiteral("LETTURA IN CORSO, mail n.: ") + QString::number(lette)
                   + QStringLiteral(" - messaggi trovati ") + QString::number(trovati);
        };
        MESSAGGI->setPlainText(progresso());

        std::vector<Accodato> accodati;
        m_elencati.clear();
        m_daArchiviare.clear();
        const QString casella = CASELLA_SCELTA();
        if (!casella.isEmpty()) {
            INIZIA_ELENCO();
            if (!ELENCA_CASELLA(casella, lette, trovati, accodati))
                return;
        }
        RIGA_PROGRESSO(QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: ") + QString::number(lette)
                       + m_testi.daElaborare + QString::number(trovati));
        if (m_testi.dalPiuVecchio) {
            // listed from the highest number down: messages of one moment keep
            // the order they came in
            std::reverse(accodati.begin(), accodati.end());
            std::stable_sort(accodati.begin(), accodati.end(),
                             [](const Accodato& a, const Accodato& b) { return a.data < b.data; });
        }
        std::vector<REC_TABELLA> record;
        for (const Accodato& accodato : accodati) {
            REC_TABELLA r = dati::nuovo<REC_TABELLA>();
            r.STR200 = QString::number(accodato.uid);
            record.push_back(r);
        }
        files::writeRecords(FILE_TEMP(FILE_UID), record);
        BCONF->setEnabled(!record.empty());
    });
}

bool TFKIT_CASELLA_SDI::ELENCA_CASELLA(const QString& casella, int& lette, int& trovati,
                                       std::vector<Accodato>& accodati)
{
    const auto progresso = [&] {
        RIGA_PROGRESSO(QStringLiteral("LETTURA IN CORSO, mail n.: ") + QString::number(lette)
                       + QStringLiteral(" - messaggi trovati ") + QString::number(trovati));
    };
    std::optional<ui::WaitCursor> attesa(std::in_place);
    const std::optional<int> quanti = m_client ? m_client->select(casella) : std::nullopt;
    if (!quanti) {
        CONNESSIONE_PERSA();
        attesa.reset();
        ui::information(QStringLiteral("Errore ") + casella);
        return false;
    }
    Label1->setText(QStringLiteral("CONNESSO"));
    if (*quanti == 0) {
        attesa.reset();
        ui::information(QStringLiteral("Non ci sono messaggi in ") + casella);
        return true;
    }

    // The server picks the messages of the period by their arrival, a day
    // before the start date to be safe of its time zone, and the sender's;
    // each one's Date header and sender are then checked as the user sees them.
    // An empty filter is held by every sender: it matches none.
    const QString filtro = MITTENTE->text().trimmed();
    const QString filtroMaiuscolo = filtro.toUpper();
    net::ImapSearch ricerca;
    ricerca.arrivedSince = files::dateFromDayCount(std::floor(m_dal)).addDays(-1);
    if (filtroCercabile(filtro))
        ricerca.from = filtro;
    // newest first, a block of message numbers at a time
    for (int ultimo = *quanti; ultimo >= 1; ultimo -= MESSAGGI_PER_RICERCA) {
        ricerca.lastNumber = ultimo;
        ricerca.firstNumber = std::max(1, ultimo - MESSAGGI_PER_RICERCA + 1);
        const std::optional<QList<quint32>> trovatiDalServer = m_client->search(ricerca);
        if (!trovatiDalServer) {
            const QString errore = m_client->lastError();
            if (CONNESSIONE_PERSA()) {
                AVVISA_CONNESSIONE_PERSA(attesa);
            } else {
                attesa.reset();
                ui::information(TESTO_ERRORE_RETE(errore));
            }
            return false;
        }
        for (auto u = trovatiDalServer->crbegin(); u != trovatiDalServer->crend(); ++u) {
            ++lette;
            progresso();
            MessaggioCasella elencato;
            elencato.uid = *u;
            const std::optional<QByteArray> intestazione = m_client->header(*u);
            if (!intestazione) {
                if (!MESSAGGIO_NON_LETTO(elencato, attesa))
                    return false;
                continue;
            }
            elencato.busta = net::MailMessage::parse(*intestazione);
            if (!elencato.busta.date.isValid()) {
                AGGIUNGI_RIGA(QStringLiteral("Messaggio senza data leggibile, ignorato: ")
                              + nomeMostrato(elencato.busta.subject));
                continue;
            }
            elencato.data = giornoEOra(elencato.busta.date);
            // one dated out of the period is passed over, wherever it lies
            if (elencato.data < m_dal || elencato.data > m_al || filtroMaiuscolo.isEmpty()
                || !elencato.busta.from.toUpper().contains(filtroMaiuscolo))
                continue;

            const std::optional<MessaggioCasella> messaggio = LEGGI_MESSAGGIO(*u);
            if (!messaggio) {
                if (!MESSAGGIO_NON_LETTO(elencato, attesa))
                    return false;
                continue;
            }
            m_elencati[*u] = elencato;
            QStringList scartati;
            const QList<net::MailPart> parti = PARTI_MESSAGGIO_SDI(messaggio->busta, scartati);
            for (const QString& riga : scartati)
                AGGIUNGI_GUASTO(riga);
            const Elencato elencati = ELENCA_MESSAGGIO(*messaggio, parti);
            trovati += elencati.trovati;
            accodati.insert(accodati.end(), static_cast<std::size_t>(elencati.daAccodare),
                            Accodato{*u, elencato.data});
            // taken before and left where it was: the pass moves it, nothing more
            if (const QString archivio = ARCHIVIO();
                elencati.daArchiviare && elencati.daAccodare == 0 && !archivio.isEmpty()) {
                AGGIUNGI_RIGA(QStringLiteral("Già elaborato, da spostare in ") + archivio + QStringLiteral(": ")
                              + MESSAGGIO_CASELLA_SDI(elencato));
                m_daArchiviare.insert(*u);
                accodati.push_back(Accodato{*u, elencato.data});
            }
            progresso();
            aggiornaFinestra();
        }
    }
    return true;
}

std::optional<MessaggioCasella> TFKIT_CASELLA_SDI::LEGGI_MESSAGGIO(quint32 uid)
{
    const std::optional<QByteArray> byte = m_client->message(uid);
    if (!byte)
        return std::nullopt;
    MessaggioCasella messaggio;
    messaggio.uid = uid;
    messaggio.busta = net::MailMessage::parse(*byte);
    if (messaggio.busta.date.isValid())
        messaggio.data = giornoEOra(messaggio.busta.date);
    return messaggio;
}

void TFKIT_CASELLA_SDI::BCONFClick()
{
    ELABORA();
}

void TFKIT_CASELLA_SDI::ELABORA()
{
    if (m_occupato)
        return;
    const Occupato occupato(m_occupato);
    BCONF->setEnabled(false);

    const QString archivio = ARCHIVIO();

    const QString casella = CASELLA_SCELTA();
    std::optional<ui::WaitCursor> attesa(std::in_place);
    if (!m_client || !m_client->select(casella)) {
        CONNESSIONE_PERSA();
        attesa.reset();
        ui::information(QStringLiteral("Errore ") + casella);
        return;
    }
    Label1->setText(QStringLiteral("CONNESSO"));
    MESSAGGI->clear();

    // the lines of the pass go where the reader keeps them, and those of a
    // fault keep the form open
    m_elaborazione = true;
    m_guasti = 0;
    bool finito = false;
    OPERAZIONE_PROTETTA([&] {
        INIZIA_ELABORAZIONE();
        std::set<quint32> fatti;
        for (const REC_TABELLA& r : files::readRecords<REC_TABELLA>(FILE_TEMP(FILE_UID))) {
            const quint32 uid = r.STR200.text().trimmed().toUInt();
            // a message of several items is listed once for each: taken once
            if (!fatti.insert(uid).second)
                continue;
            // taken by an earlier pass: only moved
            if (m_daArchiviare.count(uid)) {
                if (!archivio.isEmpty())
                    ARCHIVIA(uid, archivio);
                continue;
            }
            const std::optional<MessaggioCasella> messaggio = LEGGI_MESSAGGIO(uid);
            if (!messaggio) {
                const auto elencato = m_elencati.find(uid);
                if (!MESSAGGIO_NON_LETTO(elencato != m_elencati.end() ? elencato->second : MessaggioCasella{uid, 0, {}},
                                         attesa))
                    return;
                FINE_MESSAGGIO();
                continue;
            }
            QStringList scartati;
            const QList<net::MailPart> parti = PARTI_MESSAGGIO_SDI(messaggio->busta, scartati);
            for (const QString& riga : scartati)
                AGGIUNGI_GUASTO(riga);
            bool fatto = false;
            try {
                fatto = ELABORA_MESSAGGIO(*messaggio, parti);
            } catch (const files::FileError& e) {
                // files an undo left unrestored: no other message is taken
                if (!files::UnitOfWork::undoFailure().isEmpty())
                    throw;
                AGGIUNGI_GUASTO(RIGA_MESSAGGIO_NON_ELABORATO(*messaggio, e));
            }
            if (fatto && !archivio.isEmpty())
                ARCHIVIA(uid, archivio);
            FINE_MESSAGGIO();
            aggiornaFinestra();
        }
        FINE_ELABORAZIONE();
        finito = true;
    });
    m_elaborazione = false;
    attesa.reset();
    if (finito && m_guasti == 0)
        CHIUSURA->start(pausaChiusura);
}

QString TFKIT_CASELLA_SDI::ARCHIVIO() const
{
    // a mailbox listed at the connection: one created then is used from the next opening on
    QString archivio;
    for (const QString& nome : m_cartelle) {
        if (nome.toUpper().contains(m_testi.cartellaArchivio))
            archivio = nome;
    }
    return archivio;
}

void TFKIT_CASELLA_SDI::ARCHIVIA(quint32 uid, const QString& cartella)
{
    // flagged only once its copy is safe in the archive; a failure leaves it in
    // its mailbox, to be taken again
    if (m_client->copy(uid, cartella))
        m_client->flagDeleted(uid);
}

void TFKIT_CASELLA_SDI::FormClose()
{
    CHIUSURA->stop();
    if (m_client) {
        m_client->disconnect();
        m_client.reset();
    }
}
