#include "einvoice/UFAT_INVIA_MAIL.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "einvoice/UIMPOSTA_EMAIL.h"
#include "einvoice/USDI_CREAXML.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"
#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"
#include "stock/UKIT_REGISTRI.h"

#include <QCheckBox>
#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

using files::joinPath;

namespace fat_invia_mail {

constexpr std::int32_t REGISTRO_DEPOSITO = 6;
constexpr std::int32_t REGISTRO_NOTE_CREDITO = 7;
constexpr int GIORNI_PROPOSTI = 7;

const QString FILE_ELENCO = QStringLiteral("APPOGGIO.DAT");
const QString FILE_DA_INVIARE = QStringLiteral("MAILDAINVIARE.DAT");
const QString FILE_STAMPA = QStringLiteral("DOCUMENTO_TRASPORTO.DAT");

struct Modo {
    QString titolo;
    QString etichetta;
    QString oggetto;
    QString fileOggetto;
    QString fileTesto;
};

const Modo& modo()
{
    static const Modo cortesia{
        QStringLiteral("Invia le fatture e note di credito in formato PDF (solo per clienti di cui è registrata la E-mail)"),
        QStringLiteral("Fatture e note emesse dal"),
        QStringLiteral("Trasmissione fatture e note di credito EMESSE in formato PDF"),
        QStringLiteral("OGGETTO_MAIL_EMESSE.TXT"), QStringLiteral("TESTO_MAIL_EMESSE_IN_PDF.RTF")};
    static const Modo solleciti{
        QStringLiteral("Invia solleciti per le fatture non saldate e scadute (solo per clienti di cui è registrata la E-mail)"),
        QStringLiteral("Fatture scadute, emesse dal"), QStringLiteral("Avviso scadenza pagamento"),
        QStringLiteral("OGGETTO_MAIL_SCADUTE.TXT"), QStringLiteral("TESTO_MAIL_SCADUTE.RTF")};
    return MODO == 2 ? solleciti : cortesia;
}

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

// The registers of a year in the list's order: indexes 1 to 5, the credit
// notes, then the deposits' accompanying invoices.
std::vector<dati::Registro> registri()
{
    std::vector<dati::Registro> tutti = dati::REGISTRI_FATTURE_SDI();
    std::stable_partition(tutti.begin(), tutti.end(),
                          [](const dati::Registro& r) { return r.tipo != REGISTRO_DEPOSITO; });
    return tutti;
}

// The customer's address: the first seat of his file, when it holds "@".
std::optional<QString> indirizzo(std::int32_t ditta)
{
    const std::optional<REC_SEDE> sede = dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(ditta));
    if (!sede)
        return std::nullopt;
    const QString mail = sede->E_MAIL.text().trimmed();
    if (!mail.contains(QLatin1Char('@')))
        return std::nullopt;
    return mail;
}

bool haInterruzioni(const QString& testo)
{
    return testo.contains(QLatin1Char('\r')) || testo.contains(QLatin1Char('\n'));
}

// The pause on the event loop: the window keeps painting.
void attendi(std::chrono::milliseconds pausa)
{
    if (pausa.count() <= 0)
        return;
    QEventLoop ciclo;
    QTimer::singleShot(pausa, &ciclo, &QEventLoop::quit);
    ciclo.exec();
}

} // namespace fat_invia_mail

namespace dati {

namespace {

void aggiungiCarattere(QString& testo, std::uint32_t codice)
{
    if (codice > 0xFFFF) {
        testo.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&codice), 1));
        return;
    }
    testo.append(QChar(static_cast<char16_t>(codice)));
}

bool destinazioneSaltata(const QByteArray& parola)
{
    static const QList<QByteArray> saltate{"fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
                                           "footer", "generator", "listtable", "listoverridetable", "themedata",
                                           "latentstyles", "datastore", "xmlnstbl", "rsidtbl"};
    return saltate.contains(parola);
}

} // namespace

QString TESTO_DA_RTF(const QByteArray& rtf)
{
    if (!rtf.trimmed().startsWith("{\\rtf"))
        return files::fromCp1252(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())));
    QString testo;
    std::vector<bool> saltaGruppi{false};
    bool salta = false;
    int daSaltare = 0; // the characters standing in for a \u character
    const auto scrivi = [&](const QString& s) {
        if (salta)
            return;
        if (daSaltare > 0) {
            --daSaltare;
            return;
        }
        testo.append(s);
    };
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            saltaGruppi.push_back(salta);
            daSaltare = 0;
        } else if (c == '}') {
            if (saltaGruppi.size() > 1) {
                salta = saltaGruppi.back();
                saltaGruppi.pop_back();
            }
            daSaltare = 0;
        } else if (c == '\\' && i + 1 < n) {
            const char d = rtf[i + 1];
            if (d == '\\' || d == '{' || d == '}') {
                scrivi(QString(QChar::fromLatin1(d)));
                ++i;
            } else if (d == '\'' && i + 3 < n) {
                bool ok = false;
                const int byte = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (ok) {
                    const char b = static_cast<char>(byte);
                    scrivi(files::fromCp1252(std::string_view(&b, 1)));
                }
                i += 3;
            } else if (d == '*') {
                salta = true;
                ++i;
            } else if (std::isalpha(static_cast<unsigned char>(d))) {
                qsizetype j = i + 1;
                while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j])))
                    ++j;
                const QByteArray parola = rtf.mid(i + 1, j - i - 1);
                qsizetype k = j;
                if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
                    ++k;
                    while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k])))
                        ++k;
                }
                const QByteArray numero = rtf.mid(j, k - j);
                if (k < n && rtf[k] == ' ')
                    ++k;
                i = k - 1;
                if (destinazioneSaltata(parola)) {
                    salta = true;
                } else if (parola == "par" || parola == "line") {
                    scrivi(QStringLiteral("\n"));
                } else if (parola == "tab") {
                    scrivi(QStringLiteral("\t"));
                } else if (parola == "u" && !numero.isEmpty()) {
                    int codice = numero.toInt();
                    if (codice < 0)
                        codice += 65536;
                    if (!salta && daSaltare == 0) {
                        aggiungiCarattere(testo, static_cast<std::uint32_t>(codice));
                        daSaltare = 1;
                    }
                }
            } else {
                ++i; // a control symbol: nothing of the text
            }
        } else if (c == '\r' || c == '\n') {
            continue;
        } else {
            scrivi(files::fromCp1252(std::string_view(&c, 1)));
        }
    }
    return testo;
}

QByteArray RTF_DA_TESTO(const QString& testo)
{
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    QString normale = testo;
    normale.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normale.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QChar c : normale) {
        const char16_t u = c.unicode();
        if (u == '\n') {
            rtf += "\\par\r\n";
        } else if (u == '\\' || u == '{' || u == '}') {
            rtf += '\\';
            rtf += static_cast<char>(u);
        } else if (u == '\t') {
            rtf += "\\tab ";
        } else if (u >= 32 && u < 128) {
            rtf += static_cast<char>(u);
        } else if (const std::optional<std::string> b = files::toCp1252(QString(c)); b && b->size() == 1) {
            rtf += "\\'" + QByteArray::number(static_cast<unsigned char>((*b)[0]), 16).rightJustified(2, '0');
        } else if (u >= 32) {
            rtf += "\\u" + QByteArray::number(static_cast<std::int16_t>(u)) + '?';
        }
    }
    rtf += "}\r\n";
    return rtf;
}

bool REGISTRA_STATO_INVIO(const QString& cartellaRegistro, const REC_DOCUMENTO& documento, std::int32_t stato)
{
    const QString registro = joinPath(cartellaRegistro, NOME_REGISTRO);
    bool registrato = false;
    ESEGUI_IN_UNITA(QStringLiteral("Stato d'invio del documento"), [&] {
        registrato = false;
        if (!files::fileExists(registro))
            return;
        const BloccoFile blocco(registro);
        files::RecordFile<REC_DOCUMENTO> r(registro, files::RecordFileBase::IfMissing::ReadEmpty);
        if (!RISCRIVI_NEL_REGISTRO(r, documento, [&](REC_DOCUMENTO& d) { d.STATO_DOCUMENTO = stato; }))
            return;
        registrato = true;
    });
    return registrato;
}

} // namespace dati

TFFAT_INVIA_MAIL::TFFAT_INVIA_MAIL()
    : TFELENCO_SPUNTE(QStringLiteral("FFAT_INVIA_MAIL"), QString(), [] { return QStringLiteral("162"); })
{
    BCONF->setText(QStringLiteral("&INVIA MAIL"));
    BTUTTI->setText(QStringLiteral("Tutte"));
    BNESSUNO->setText(QStringLiteral("Nessuna"));

    ANCHE = ui::named(new QCheckBox(QStringLiteral("Elenca anche quelle già inviate"), this), "ANCHE");
    lconta = ui::named(new QLabel(QStringLiteral("Tot. 0"), this), "lconta");
    LAVVISO = ui::named(new QLabel(QStringLiteral("Se trattasi di fatture di cortesia inviarle dopo la consegna al Sdi "
                                                  "di quelle formato XML  "),
                                   this),
                        "LAVVISO");
    LAVVISO->setStyleSheet(QStringLiteral("color: red"));
    OGGETTO = ui::named(new QLineEdit(this), "OGGETTO");
    TESTO = ui::named(new QPlainTextEdit(this), "TESTO");
    TESTO->setTabChangesFocus(true);
    TESTO->setMinimumHeight(120);
    Cletto = ui::named(new QCheckBox(QStringLiteral("Richiesta conferma di ricezione"), this), "Cletto");
    BACCOUNT = ui::makeButton(this, "BACCOUNT", QStringLiteral("Imposta Account"), ui::Focus::ByTab);

    auto* sopra = new QHBoxLayout;
    sopra->addWidget(ANCHE);
    sopra->addStretch();
    sopra->addWidget(lconta);

    auto* oggetto = new QHBoxLayout;
    auto* etichettaOggetto = new QLabel(QStringLiteral("Oggetto"), this);
    etichettaOggetto->setBuddy(OGGETTO);
    oggetto->addWidget(etichettaOggetto);
    oggetto->addWidget(OGGETTO, 1);

    auto* etichettaTesto = new QLabel(QStringLiteral("Testo"), this);
    etichettaTesto->setBuddy(TESTO);
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(Cletto);
    sotto->addStretch();
    sotto->addWidget(BACCOUNT);

    auto* colonna = static_cast<QVBoxLayout*>(layout());
    const int elenco = colonna->indexOf(ELENCO);
    colonna->insertLayout(elenco, sopra);
    const int dopo = colonna->indexOf(ELENCO) + 1;
    colonna->insertWidget(dopo, LAVVISO);
    colonna->insertLayout(dopo + 1, oggetto);
    colonna->insertWidget(dopo + 2, etichettaTesto);
    colonna->insertWidget(dopo + 3, TESTO);
    colonna->insertLayout(dopo + 4, sotto);

    connect(ANCHE, &QCheckBox::clicked, this, [this] { ANCHEClick(); });
    connect(BACCOUNT, &QPushButton::clicked, this, [this] { BACCOUNTClick(); });
    connect(ELENCO, &QListWidget::itemChanged, this, [this] { CONTA(); });
    connect(ELENCO->model(), &QAbstractItemModel::rowsRemoved, this, [this] { CONTA(); });
    ui::setFocusOrder({DALLADATA, ALLADATA, ANCHE, ELENCO, OGGETTO, TESTO, Cletto, BCONF, BABBANDONA});
}

void TFFAT_INVIA_MAIL::FormShow()
{
    using namespace fat_invia_mail;
    m_occupato = true;
    m_riepilogo.clear();
    const Modo& m = modo();
    setWindowTitle(m.titolo);
    Label2->setText(m.etichetta);
    LAVVISO->setVisible(MODO != 2);
    ANCHE->setVisible(MODO != 2);
    ANCHE->setChecked(false);
    Cletto->setChecked(false);
    OGGETTO->setText(m.oggetto);
    TESTO->clear();
    OPERAZIONE_PROTETTA([&] { CARICA_IMPOSTAZIONI_FATTURE(); });
    // an unreadable subject or body file leaves the defaults
    try {
        const QString fileOggetto = joinPath(CARTELLA_DATI_GEN, m.fileOggetto);
        if (files::fileExists(fileOggetto)) {
            const QStringList righe = files::readTextLines(fileOggetto);
            if (!righe.isEmpty())
                OGGETTO->setText(righe.first());
        }
    } catch (const files::FileError&) {
    }
    QFile corpo(joinPath(CARTELLA_DATI_GEN, m.fileTesto));
    if (corpo.open(QIODevice::ReadOnly))
        TESTO->setPlainText(dati::TESTO_DA_RTF(corpo.readAll()));
    m_occupato = false;
    const QDate oggi = QDate::currentDate();
    PROPONI_PERIODO(MODO == 2 ? QDate(oggi.year(), 1, 1) : oggi.addDays(-GIORNI_PROPOSTI));
    CONTA();
}

QStringList TFFAT_INVIA_MAIL::elenca(const Periodo& periodo, std::int32_t)
{
    using namespace fat_invia_mail;
    SuffissiRegistri suffissi = SUFFISSI_REGISTRI;
    suffissi[REGISTRO_NOTE_CREDITO] = QStringLiteral("NCr");
    const bool anche = ANCHE->isChecked();
    const double oggi = fat_invia_mail::oggi();
    const auto scelta = [&](const REC_DOCUMENTO& d) {
        if (!periodo.contiene(d.DATA))
            return false;
        if (MODO == 2)
            return oggi > std::floor(d.DATA_SCADENZA) && d.STATO_PAGAMENTO != STATO_PAGAMENTO::SALDO;
        return anche || d.STATO_DOCUMENTO == STATO_INVIO::DA_INVIARE;
    };
    std::map<std::int32_t, bool> conIndirizzo;
    std::vector<REC_DOCUMENTO> elencati;
    QStringList voci;
    const std::vector<dati::Registro> tutti = registri();
    for (int anno = periodo.annoDal; anno <= periodo.annoAl; ++anno) {
        dati::PER_OGNI_TESTATA(
            anno, tutti,
            [&](const dati::DocumentoRegistro& letto) {
                if (MODO == 2 && letto.registro == REGISTRO_NOTE_CREDITO)
                    return;
                REC_DOCUMENTO d = letto.documento;
                auto [posto, nuovo] = conIndirizzo.try_emplace(d.CODICE_DITTA, false);
                if (nuovo)
                    posto->second = indirizzo(d.CODICE_DITTA).has_value();
                if (!posto->second)
                    return;
                d.TIPO_ORIGINE = letto.registro;
                d.DEPOSITO_ORIGINE = letto.registro == REGISTRO_DEPOSITO
                    ? letto.cartella.mid(CARTELLE_VENDITE[REGISTRO_DEPOSITO].size()).toInt()
                    : 0;
                d.ULTIMO_CODICE_SDI.setBytes(dati::MARCATORE_MAIL);
                elencati.push_back(d);
                voci << QString::number(d.NUMERO) + QLatin1Char('_') + suffissi[d.TIPO_ORIGINE]
                            + QStringLiteral(" del ") + files::formatDayCount(d.DATA) + QLatin1Char(' ')
                            + d.RAGIONE_SOCIALE.text().trimmed();
            },
            scelta);
    }
    files::writeRecords(FILE_TEMP(FILE_ELENCO), elencati);
    return voci;
}

void TFFAT_INVIA_MAIL::CONTA()
{
    int spuntati = 0;
    for (int i = 0; i < ELENCO->count(); ++i)
        spuntati += ELENCO->isChecked(i) ? 1 : 0;
    lconta->setText(QStringLiteral("Tot. ") + QString::number(spuntati));
}

void TFFAT_INVIA_MAIL::ANCHEClick()
{
    AZZERA_FILTRO();
    CONTA();
}

std::optional<REC_TABELLA> TFFAT_INVIA_MAIL::ACCOUNT_O_IMPOSTA()
{
    std::optional<REC_TABELLA> account;
    if (!OPERAZIONE_PROTETTA([&] { account = LEGGI_ACCOUNT_MAIL(); }))
        return std::nullopt;
    if (account && ACCOUNT_MAIL_COMPLETO(*account))
        return account;
    MOSTRA_FORM(QStringLiteral("FIMPOSTA_EMAIL"));
    if (!OPERAZIONE_PROTETTA([&] { account = LEGGI_ACCOUNT_MAIL(); }))
        return std::nullopt;
    if (account && ACCOUNT_MAIL_COMPLETO(*account))
        return account;
    return std::nullopt;
}

void TFFAT_INVIA_MAIL::BACCOUNTClick()
{
    MOSTRA_FORM(QStringLiteral("FIMPOSTA_EMAIL"));
}

void TFFAT_INVIA_MAIL::BCONFClick()
{
    using namespace fat_invia_mail;
    if (m_occupato) {
        DALLADATA->setFocus();
        return;
    }
    if (!ACCOUNT_O_IMPOSTA()) {
        OGGETTO->setFocus();
        return;
    }
    if (!CONTROLLA_PERIODO()) {
        DALLADATA->setFocus();
        return;
    }
    CARICA_ELENCO();
    CONTA();
    std::vector<REC_DOCUMENTO> scelti;
    if (!OPERAZIONE_PROTETTA([&] { scelti = spuntati<REC_DOCUMENTO>(FILE_TEMP(FILE_ELENCO)); }))
        return;
    if (scelti.empty()) {
        ui::information(QStringLiteral("Non ci sono selezioni"));
        ELENCO->setFocus();
        return;
    }
    const Modo& m = modo();
    if (!OPERAZIONE_PROTETTA([&] {
            ESEGUI_IN_UNITA(QStringLiteral("Testo della mail"), [&] {
                files::TextWriter().line(OGGETTO->text()).save(joinPath(CARTELLA_DATI_GEN, m.fileOggetto));
                const QByteArray rtf = dati::RTF_DA_TESTO(TESTO->toPlainText());
                files::TextWriter()
                    .encoded(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())))
                    .save(joinPath(CARTELLA_DATI_GEN, m.fileTesto));
            });
        }))
        return;
    INVIA(scelti);
    accept();
}

void TFFAT_INVIA_MAIL::INVIA(const std::vector<REC_DOCUMENTO>& scelti)
{
    using namespace fat_invia_mail;
    m_occupato = true;
    int inviate = 0;
    int nonInviate = 0;
    int incerte = 0;
    QStringList nonInviati; // and those whose outcome is uncertain
    if (!OPERAZIONE_PROTETTA([&] { files::writeRecords(FILE_TEMP(FILE_DA_INVIARE), scelti); })) {
        m_occupato = false;
        return;
    }
    {
        const ui::WaitCursor attesa;
        bool interrompi = false;
        for (std::size_t i = 0; i < scelti.size(); ++i) {
            const REC_DOCUMENTO& documento = scelti[i];
            const QString nome = QString::number(documento.NUMERO) + QStringLiteral(" del ")
                                 + files::formatDayCount(documento.DATA) + QLatin1Char(' ')
                                 + documento.RAGIONE_SOCIALE.text().trimmed();
            if (interrompi) {
                ++nonInviate;
                nonInviati << nome + QStringLiteral(": invio interrotto");
                continue;
            }
            bool riprova = false;
            bool incerto = false;
            const QString errore = INVIA_DOCUMENTO(documento, riprova, interrompi, incerto);
            if (errore.isEmpty()) {
                ++inviate;
                continue;
            }
            if (incerto) {
                // the customer may have it: no retry, which could send it twice
                ++incerte;
                nonInviati << nome + QStringLiteral(": esito incerto, ") + TESTO_RETE_IN_RIGA(errore);
                continue;
            }
            if (riprova) {
                const ui::Button scelta = ui::question(
                    QStringLiteral("ERRORE: ") + TESTO_RETE_IN_RIGA(errore) + QLatin1Char(' ') + windowTitle()
                        + QStringLiteral(" Premi \"RETRY\" per RIPROVARE l'invio "),
                    {ui::Button::No, ui::Button::Retry}, ui::Button::No);
                if (scelta == ui::Button::Retry) {
                    --i; // the same document again: a new PDF, a new pause, a new connection
                    continue;
                }
            }
            ++nonInviate;
            nonInviati << nome + QStringLiteral(": ") + TESTO_RETE_IN_RIGA(errore);
        }
    }
    m_riepilogo = QStringLiteral("MAIL INVIATE: ") + QString::number(inviate) + QLatin1Char('\n')
                  + QStringLiteral("MAIL NON INVIATE ") + QString::number(nonInviate);
    if (incerte > 0)
        m_riepilogo += QStringLiteral("\nMAIL CON ESITO INCERTO ") + QString::number(incerte);
    if (!nonInviati.isEmpty())
        m_riepilogo += QStringLiteral("\n\n") + nonInviati.join(QLatin1Char('\n'));
    ui::information(m_riepilogo);
    m_occupato = false;
}

QString TFFAT_INVIA_MAIL::INVIA_DOCUMENTO(const REC_DOCUMENTO& documento, bool& riprova, bool& interrompi,
                                          bool& incerto)
{
    using namespace fat_invia_mail;
    riprova = false;
    incerto = false;
    DOCUMENTO = documento;
    TOGLI_SPAZI_DOCUMENTO(DOCUMENTO);

    // the customer and his address, as they stand now
    std::optional<QString> destinatari;
    try {
        destinatari = indirizzo(DOCUMENTO.CODICE_DITTA);
    } catch (const files::FileError& e) {
        return QStringLiteral("anagrafica del cliente illeggibile (") + e.message() + QLatin1Char(')');
    }
    if (!destinatari)
        return QStringLiteral("il cliente non ha sede o indirizzo E-mail");
    if (haInterruzioni(*destinatari))
        return QStringLiteral("l'indirizzo E-mail del cliente contiene un a capo");
    for (const QString& destinatario : net::smtpAddressList(*destinatari)) {
        if (!destinatario.contains(QLatin1Char('@')))
            return QStringLiteral("indirizzo E-mail errato: ") + destinatario;
    }
    const QString oggetto = OGGETTO->text().trimmed();
    if (haInterruzioni(oggetto))
        return QStringLiteral("l'oggetto della mail contiene un a capo");

    const std::optional<REC_TABELLA> account = ACCOUNT_O_IMPOSTA();
    if (!account) {
        interrompi = true;
        return QStringLiteral("account di posta non impostato");
    }

    // the PDF: the one this run writes, never another document's of that name
    QString pdf;
    const bool stampato = OPERAZIONE_PROTETTA([&] {
        pdf = FFAT_STAMPA_ACCOMPAGNATORIA::FILE_PDF();
        if (pdf.isEmpty())
            return;
        files::removeFile(pdf);
        files::writeRecords(FILE_TEMP(FILE_STAMPA), std::vector<REC_DOCUMENTO>{DOCUMENTO});
        DA_MENU = false;
        MODO_STAMPA = QLatin1Char('R');
        FFAT_STAMPA_ACCOMPAGNATORIA::BSTAMPAClick();
    });
    MODO_STAMPA = QLatin1Char(' ');
    QFile file(pdf);
    if (!stampato || pdf.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("il file PDF del documento non è stato creato");
    const QByteArray contenuto = file.readAll();
    file.close();

    attendi(PAUSA_ACCOUNT_MAIL(*account));

    net::SmtpMessage messaggio;
    messaggio.from = account->STR240.text().trimmed();
    if (Cletto->isChecked())
        messaggio.dispositionNotificationTo = messaggio.from;
    messaggio.subject = oggetto;
    messaggio.body = TESTO->toPlainText();
    messaggio.recipients = *destinatari;
    messaggio.attachments.append({QFileInfo(pdf).fileName(), contenuto, "application/pdf"});
    const QString errore = net::SmtpClient(SERVER_ACCOUNT_MAIL(*account)).send(messaggio, &incerto);
    if (!errore.isEmpty()) {
        riprova = !incerto;
        return errore;
    }

    // sent: the state, or the document is named as not recorded (a retry would send it twice)
    bool registrato = false;
    const bool scritto = OPERAZIONE_PROTETTA([&] {
        registrato =
            dati::REGISTRA_STATO_INVIO(dati::CARTELLA_FATTURA_SDI(documento), documento, STATO_INVIO::MAIL);
    });
    if (!scritto)
        return QStringLiteral("mail inviata ma stato d'invio non registrato");
    if (!registrato)
        return QStringLiteral("mail inviata ma documento non più nel registro");
    return {};
}

void MOSTRA_FAT_INVIA_MAIL()
{
    ui::Form::instance<TFFAT_INVIA_MAIL>().showModal();
}
