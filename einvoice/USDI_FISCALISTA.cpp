/*
 * Gathers the e-invoice files of a period into a work folder, packs them with an external archiver
 * and mails the archive to the accountant. MODO picks a Modo record, which supplies the texts, the
 * body file, the folder and the file mask to the steps. BALLEGATOClick has to come first: it fills
 * the folder and the list together, and BCONFEnter refuses to go on while the list is empty.
 * BCONFClick then packs what lies in the folder, without looking at the lines of the list. The
 * body text and the address are kept on disk from one opening to the next.
 */
#include "einvoice/USDI_FISCALISTA.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "core/URICERCA_PERIODO.h"
#include "core/USALVADATI.h"
#include "einvoice/UFAT_INVIA_MAIL.h"
#include "einvoice/UIMPOSTA_EMAIL.h"
#include "einvoice/USDI_CREAXML.h"
#include "einvoice/fatturapa/ULETTORE_FATTURA_XML.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/net/SmtpClient.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_REGISTRI.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace sdi_fiscalista {

constexpr std::int32_t REGISTRO_DEPOSITO = 6; // FATTURE_ACC_<code>
constexpr int LUNGHEZZA_FORNITORE = 80;
// In days. Reception dates are whole days, so a tenth absorbs rounding without letting in a
// neighbouring day: with a period ending at 45000, 45000.1 would still pass and 45001 does not.
constexpr double TOLLERANZA_RICEZIONE = 0.1;
constexpr int CARATTERI_DATA = 10;

const QString FILE_MAIL = QStringLiteral("MAIL_FISCALISTA.TXT");
const QString ARCHIVIATORE = QStringLiteral("7z");

// What differs between the two sendings. Outside modo(), MODO itself is compared only in
// BALLEGATOClick, to choose the gathering function.
struct Modo {
    QString titolo;
    QString etichetta;
    QString oggetto;
    QString corpo;    // the body file in the general-data folder
    QString cartella; // the work folder in the temporary folder
    QString archivio; // the archive's name before the period
    QString file;     // the gathered files
};

// Both records are static, so the reference returned stays valid for the whole run. Only 2 means
// received; any other value gives the issued documents, and BALLEGATOClick chooses in the same
// way.
const Modo& modo(std::int32_t m)
{
    static const Modo emesse{QStringLiteral("Invia le fatture e note di credito elettroniche EMESSE"),
                             QStringLiteral("Fatture e note emesse dal"),
                             QStringLiteral("Trasmissione fatture e note di credito EMESSE"),
                             QStringLiteral("TESTO_MAIL_EMESSE.RTF"),
                             QStringLiteral("EMESSE"),
                             QStringLiteral("FATTURE_EMESSE_"),
                             QStringLiteral("*.XML")};
    static const Modo ricevute{QStringLiteral("Invia le fatture e note di credito elettroniche RICEVUTE"),
                               QStringLiteral("Fatture e note pervenute dal Sdi dal"),
                               QStringLiteral("Trasmissione fatture e note di credito RICEVUTE"),
                               QStringLiteral("TESTO_MAIL_RICEVUTE.RTF"),
                               QStringLiteral("RICEVUTE"),
                               QStringLiteral("FATTURE_RICEVUTE_"),
                               QStringLiteral("*.XML.*")};
    return m == 2 ? ricevute : emesse;
}

QString cartellaLavoro(std::int32_t m)
{
    return files::joinPath(CARTELLA_TEMP, modo(m).cartella);
}

// The work folder there and empty.
QString svuota(std::int32_t m)
{
    const QString cartella = cartellaLavoro(m);
    files::ensureFolder(cartella);
    // Files of an earlier gathering would otherwise end up in the next archive, because BCONFClick
    // packs whatever matches the mask. Subfolders stay where they are, and the packing skips them
    // too.
    for (const QString& nome : files::listFolder(cartella)) {
        const QString percorso = files::joinPath(cartella, nome);
        if (!files::folderExists(percorso))
            files::removeFile(percorso);
    }
    return cartella;
}

// Copies the file into the folder under its own name, unless a copy is there.
// The copy is named `nome` when given (the name the register gives the file,
// whatever its spelling on the disk), else as the file.
void copia(const QString& file, const QString& cartella, const QString& nome = {})
{
    const QString copiaFile = files::joinPath(cartella, nome.isEmpty() ? QFileInfo(file).fileName() : nome);
    // The first copy wins: two documents or reception files that lead to the same file yield one
    // copy, though each still adds its own line to the list.
    if (!files::fileExists(copiaFile))
        files::copyFile(file, copiaFile);
}

// The text between the tag and its end on the first line holding the tag.
QString valoreTra(const QStringList& righe, const QString& apertura, const QString& chiusura)
{
    // Only the first line with the opening tag counts. When the closing tag is empty or not found,
    // the rest of the line is returned; the reception date is read this way and then cut to its
    // ten characters by the caller.
    for (const QString& riga : righe) {
        const qsizetype inizio = riga.indexOf(apertura);
        if (inizio < 0)
            continue;
        const qsizetype da = inizio + apertura.size();
        const qsizetype fine = chiusura.isEmpty() ? -1 : riga.indexOf(chiusura, da);
        return fine < 0 ? riga.mid(da) : riga.mid(da, fine - da);
    }
    return {};
}

// The first supplier name of an invoice text.
QString denominazione(const QString& xml)
{
    const QString apertura = QStringLiteral("<Denominazione>");
    const qsizetype inizio = xml.indexOf(apertura);
    if (inizio < 0)
        return {};
    const qsizetype da = inizio + apertura.size();
    const qsizetype fine = xml.indexOf(QStringLiteral("</Denominazione>"), da);
    return xml.mid(da, fine < 0 ? -1 : fine - da).left(LUNGHEZZA_FORNITORE);
}

} // namespace sdi_fiscalista

namespace dati {

QString PERIODO_ARCHIVIO_FISCALISTA(double dal, double al)
{
    QString periodo = QStringLiteral("DAL_") + files::formatDayCount(dal) + QStringLiteral("_AL_") + files::formatDayCount(al);
    return periodo.replace(u'/', u'_');
}

// The registers lead and the folder only confirms: the file name is rebuilt from the company
// header and the document's progressive, then looked for on the disk. A document whose file is not
// there is passed over without a line.
QStringList RACCOGLI_FATTURE_EMESSE(const Periodo& periodo)
{
    using namespace sdi_fiscalista;
    const QString cartella = svuota(1);
    const REC_SEDE intestazione = CARICA_INTESTAZIONE();
    // listed once for the whole period, at the first file not spelled as named
    const files::FolderNames elettroniche(files::joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE")),
                                          files::FolderNames::Listing::OnFirstMiss);
    std::vector<Registro> registri = REGISTRI_FATTURE_SDI();
    // The deposits go last; the stable partition keeps the others in the order
    // REGISTRI_FATTURE_SDI gives, which is also their order in the list within a year.
    std::stable_partition(registri.begin(), registri.end(),
                          [](const Registro& r) { return r.tipo != REGISTRO_DEPOSITO; });
    QStringList righe;
    for (int anno = periodo.annoDal; anno <= periodo.annoAl; ++anno) {
        PER_OGNI_TESTATA(
            anno, registri,
            [&](const DocumentoRegistro& letto) {
                const REC_DOCUMENTO d = trimmed(letto.documento);
                const QString nome = NOME_FILE_FATTURA_PA(intestazione, d.PROGRESSIVO_INVIO.text());
                const QString file = elettroniche.path(nome);
                if (file.isEmpty() || !files::fileExists(file))
                    return;
                copia(file, cartella, nome);
                righe << QString::number(d.NUMERO) + QStringLiteral(" del ") + files::formatDayCount(d.DATA) + u' '
                        + d.PROGRESSIVO_INVIO.text() + u' ' + d.RAGIONE_SOCIALE.text();
            },
            [&](const REC_DOCUMENTO& d) {
                // Without a progressive no file name can be formed, so such a document is left out
                // even when its date is in the period.
                return periodo.contiene(d.DATA) && !d.PROGRESSIVO_INVIO.text().trimmed().isEmpty();
            });
    }
    return righe;
}

// Starts from the reception files, since they tell both the invoice's file name and the day it
// arrived. An invoice without one is not gathered, nor is one whose reception file lacks the name
// or a readable date.
QStringList RACCOGLI_FATTURE_RICEVUTE(const Periodo& periodo)
{
    using namespace sdi_fiscalista;
    const QString cartella = svuota(2);
    const QString download = files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
    QStringList righe;
    for (const QString& ricezione : files::listFolder(download, QStringLiteral("*_DR_*"))) {
        const QStringList testo = files::readTextLines(files::joinPath(download, ricezione));
        const QString nome = valoreTra(testo, QStringLiteral("<NomeFile>"), QStringLiteral("</NomeFile>")).trimmed();
        const QString data = valoreTra(testo, QStringLiteral("<DATA_RICEZIONE>"), QString()).left(CARATTERI_DATA);
        const std::optional<double> giorno = files::parseDayCount(data);
        if (nome.isEmpty() || !giorno || *giorno < periodo.dal - TOLLERANZA_RICEZIONE
            || *giorno > periodo.al + TOLLERANZA_RICEZIONE)
            continue;
        // The reception file may spell the name in another letter case than the disk does, which
        // matters on a case-sensitive file system.
        const QString fattura = files::resolveCase(files::joinPath(download, nome));
        if (!files::fileExists(fattura))
            continue;
        copia(fattura, cartella);
        QString fornitore;
        try {
            fornitore = denominazione(LEGGI_FATTURA_XML(fattura));
        } catch (const FatturaNonLeggibile&) {
            // listed all the same: the accountant receives the file as it came
        }
        righe << nome + QStringLiteral(" ricevuta il ") + data + QStringLiteral(" da: ") + fornitore;
    }
    return righe;
}

} // namespace dati

TFSDI_FISCALISTA::TFSDI_FISCALISTA()
    : Form(QStringLiteral("FSDI_FISCALISTA"))
{
    auto* periodo = new QHBoxLayout;
    LDAL = ui::named(new QLabel(this), "LDAL");
    DADAT = ui::named(new ui::DateEdit(this), "DADAT");
    auto* al = new QLabel(QStringLiteral("al "), this);
    ADAt = ui::named(new ui::DateEdit(this), "ADAt");
    LDAL->setBuddy(DADAT);
    al->setBuddy(ADAt);
    for (QWidget* w : std::initializer_list<QWidget*>{LDAL, DADAT, al, ADAt})
        periodo->addWidget(w);
    periodo->addStretch();

    auto* campi = new QFormLayout;
    ui::FieldColumn colonna(campi);
    MAILCOMM = colonna.text("MAILCOMM", QStringLiteral("Mail Commercialista"), 400, 0);
    BALLEGATO = ui::makeButton(this, "BALLEGATO", QStringLiteral("Genera l'allegato della mail"));
    campi->addRow(QString(), BALLEGATO);
    // Read-only because a list that is not empty is what BCONFEnter takes as the sign that files
    // were gathered.
    ELENCO = colonna.memo("ELENCO", QString(), 700, 200, 0);
    ELENCO->setReadOnly(true);
    OGGETTO = colonna.text("OGGETTO", QStringLiteral("Oggetto"), 600, 0);
    TESTO = colonna.memo("TESTO", QStringLiteral("Testo"), 600, 160, 0);
    Cletto = colonna.add(new QCheckBox(QStringLiteral("Richiesta conferma di ricezione"), this), "Cletto", QString());

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BACCOUNT, "BACCOUNT", QStringLiteral("Imposta Account"), [this] { BACCOUNTClick(); }},
               ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("&INVIA MAIL"), [this] { BCONFClick(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}});
    connect(BALLEGATO, &QPushButton::clicked, this, [this] { BALLEGATOClick(); });
    ui::onExit(ADAt, [this] { ADAtExit(); });
    for (QObject* o : std::initializer_list<QObject*>{DADAT, ADAt, MAILCOMM, OGGETTO})
        o->installEventFilter(this);

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(periodo);
    tutto->addLayout(campi);
    tutto->addLayout(pulsanti);
    ui::setFocusOrder({DADAT, ADAt, MAILCOMM, BALLEGATO, OGGETTO, TESTO, Cletto, BCONF, BABBANDONA});
}

// The first key pressed in a watched field ends the quiet state set by FormShow; from then until
// the next opening, leaving ADAt checks the period. The event is only observed and goes on to the
// base class.
bool TFSDI_FISCALISTA::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress)
        m_occupato = false;
    return Form::eventFilter(oggetto, evento);
}

// Puts the shared instance back to its starting state at every opening. MODO must be set before
// the form is shown, as the texts and the body file are read from its record here. The work folder
// is not emptied, but the cleared list blocks the sending until BALLEGATOClick has refilled both.
void TFSDI_FISCALISTA::FormShow()
{
    const sdi_fiscalista::Modo& m = sdi_fiscalista::modo(MODO);
    m_occupato = true;
    TESTO->clear();
    ELENCO->clear();
    setWindowTitle(m.titolo);
    LDAL->setText(m.etichetta);
    OGGETTO->setText(m.oggetto);
    Cletto->setChecked(false);
    const double oggi = files::dayCountFromDate(QDate::currentDate());
    DADAT->setDayCount(oggi);
    ADAt->setDayCount(oggi);
    OPERAZIONE_PROTETTA([&] {
        const QString corpo = files::joinPath(CARTELLA_DATI_GEN, m.corpo);
        if (files::fileExists(corpo)) {
            QFile f(corpo);
            // Stored as RTF but edited as plain text. BCONFEnter writes it back from the plain
            // text, so formatting given to the file elsewhere does not survive a sending.
            if (f.open(QIODevice::ReadOnly))
                TESTO->setPlainText(dati::TESTO_DA_RTF(f.readAll()));
        }
        const QStringList indirizzo =
            files::readTextLines(files::joinPath(CARTELLA_DATI_GEN, sdi_fiscalista::FILE_MAIL));
        MAILCOMM->setText(indirizzo.isEmpty() ? QString() : indirizzo.first().trimmed());
    });
    DADAT->setFocus();
}

void TFSDI_FISCALISTA::ADAtExit()
{
    if (!m_occupato && !LEGGI_PERIODO(*DADAT, *ADAt))
        DADAT->setFocus();
}

void TFSDI_FISCALISTA::BACCOUNTClick()
{
    MOSTRA_FORM(QStringLiteral("FIMPOSTA_EMAIL"));
}

void TFSDI_FISCALISTA::BALLEGATOClick()
{
    const std::optional<Periodo> periodo = LEGGI_PERIODO(*DADAT, *ADAt);
    if (!periodo) {
        DADAT->setFocus();
        return;
    }
    ELENCO->clear();
    QStringList righe;
    {
        const ui::WaitCursor attesa;
        // If the gathering fails, righe stays empty even though some files may already be in the
        // folder; the empty list then keeps BCONFEnter from mailing a partial collection.
        OPERAZIONE_PROTETTA([&] {
            righe = MODO == 2 ? dati::RACCOGLI_FATTURE_RICEVUTE(*periodo) : dati::RACCOGLI_FATTURE_EMESSE(*periodo);
        });
    }
    ELENCO->setPlainText(righe.join(u'\n'));
    BCONF->setFocus();
}

// The folder comes from MODO and the name from the dates: MODO 1 with January 2024 gives
// FATTURE_EMESSE_DAL_01_01_2024_AL_31_01_2024.7Z in EMESSE.
QString TFSDI_FISCALISTA::ARCHIVIO() const
{
    const std::optional<Periodo> periodo = LEGGI_PERIODO(*DADAT, *ADAt);
    const sdi_fiscalista::Modo& m = sdi_fiscalista::modo(MODO);
    return files::joinPath(sdi_fiscalista::cartellaLavoro(MODO),
                           m.archivio + dati::PERIODO_ARCHIVIO_FISCALISTA(periodo ? periodo->dal : 0, periodo ? periodo->al : 0)
                               + QStringLiteral(".7Z"));
}

// With an incomplete account the account form opens and the address is still saved, but the result
// is false, so the user has to click again once the account is filled in. A failed save of the
// text or of the address also stops the sending.
bool TFSDI_FISCALISTA::BCONFEnter()
{
    std::optional<REC_TABELLA> account;
    if (!OPERAZIONE_PROTETTA([&] { account = LEGGI_ACCOUNT_MAIL(); }))
        return false;
    bool pronto = true;
    if (account && ACCOUNT_MAIL_COMPLETO(*account)) {
        if (ELENCO->toPlainText().trimmed().isEmpty()) {
            ui::information(QStringLiteral("Non ci sono documenti da inviare"));
            DADAT->setFocus();
            return false;
        }
        const QString corpo = files::joinPath(CARTELLA_DATI_GEN, sdi_fiscalista::modo(MODO).corpo);
        const QString testo = TESTO->toPlainText();
        // Saved in the body file of the current MODO, from which FormShow proposes it at the next
        // opening.
        if (!OPERAZIONE_PROTETTA([&] {
                ESEGUI_IN_UNITA(QStringLiteral("Testo della mail al commercialista"),
                                [&] {
                                    const QByteArray rtf = dati::RTF_DA_TESTO(testo);
                                    files::TextWriter().encoded({rtf.constData(), static_cast<std::size_t>(rtf.size())}).save(corpo);
                                });
            }))
            return false;
    } else {
        MOSTRA_FORM(QStringLiteral("FIMPOSTA_EMAIL"));
        OGGETTO->setFocus();
        pronto = false;
    }
    const QString indirizzo = MAILCOMM->text().trimmed();
    // Only the at sign is required. An address without it is not saved, so the one stored before
    // is kept.
    if (!(indirizzo + u' ').contains(u'@')) {
        MAILCOMM->setFocus();
        return false;
    }
    const bool salvato = OPERAZIONE_PROTETTA([&] {
        ESEGUI_IN_UNITA(QStringLiteral("Indirizzo del commercialista"), [&] {
            files::TextWriter().line(indirizzo).save(files::joinPath(CARTELLA_DATI_GEN, sdi_fiscalista::FILE_MAIL));
        });
    });
    return pronto && salvato;
}

// Runs the checks, builds the archive, reads it back and sends the mail, stopping at the first
// stage that fails. Up to the reading of the archive a failure leaves the form open with its list,
// so the click can be repeated.
void TFSDI_FISCALISTA::BCONFClick()
{
    // the checks run once per click: one of them opens the account form
    if (!BCONFEnter())
        return;
    std::optional<REC_TABELLA> account;
    if (!OPERAZIONE_PROTETTA([&] { account = LEGGI_ACCOUNT_MAIL(); }) || !account)
        return;
    const QString archivio = ARCHIVIO();
    const QString cartella = sdi_fiscalista::cartellaLavoro(MODO);

    // the archive: every gathered file, added by one run of the archiver, waited for
    QString errore;
    {
        const ui::WaitCursor attesa;
        const QString programma = shell::findProgram(sdi_fiscalista::ARCHIVIATORE);
        QStringList nomi;
        for (const QString& nome : files::listFolder(cartella, sdi_fiscalista::modo(MODO).file)) {
            // The archive is written into the very folder it packs, so its own name is excluded.
            if (nome != QFileInfo(archivio).fileName() && !files::folderExists(files::joinPath(cartella, nome)))
                nomi << nome;
        }
        if (programma.isEmpty()) {
            errore = ARCHIVIATORE_MANCANTE(sdi_fiscalista::ARCHIVIATORE);
        } else {
            // the archiver would add to an archive left by an earlier sending
            QFile::remove(archivio);
            // Running inside the work folder lets the files be passed by their bare names, with no
            // folder path stored in the archive.
            const shell::ProgramRun esito = shell::runProgram(
                programma, QStringList{QStringLiteral("a"), QStringLiteral("-t7z"), archivio} + nomi, cartella);
            // Any exit code but 0 is a failure, including the 1 that 7-Zip gives for warnings,
            // such as a file it could not open. The partial archive is removed and nothing is
            // mailed.
            if (esito.outcome != shell::ProgramRun::Outcome::Finished || esito.exitCode != 0) {
                QFile::remove(archivio);
                errore = ESITO_ARCHIVIATORE(esito, programma);
            } else if (files::fileSize(archivio) <= 0) {
                errore = QStringLiteral("il programma di archiviazione non ha creato l'archivio %1.").arg(archivio);
            }
        }
    }
    if (!errore.isEmpty()) {
        ui::information(QStringLiteral("Impossibile creare l'allegato della mail: ") + errore
                        + QStringLiteral("\nLa mail non è stata inviata."));
        return;
    }

    QFile file(archivio);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::information(QStringLiteral("Impossibile leggere l'allegato della mail ") + archivio
                        + QStringLiteral("\nLa mail non è stata inviata."));
        return;
    }
    net::SmtpMessage messaggio;
    messaggio.from = account->STR240.text().trimmed();
    messaggio.recipients = MAILCOMM->text().trimmed();
    messaggio.subject = OGGETTO->text().trimmed();
    messaggio.body = TESTO->toPlainText();
    messaggio.attachments.append(
        net::SmtpAttachment{QFileInfo(archivio).fileName(), file.readAll(), "application/x-7z-compressed"});
    if (Cletto->isChecked())
        messaggio.dispositionNotificationTo = messaggio.from;
    QString esito;
    bool incerto = false;
    {
        const ui::WaitCursor attesa;
        // An empty text means the mail was sent. Otherwise incerto separates a plain failure from
        // a sending whose outcome is unknown, and the second message advises the user accordingly.
        esito = net::SmtpClient(SERVER_ACCOUNT_MAIL(*account)).send(messaggio, &incerto);
    }
    if (esito.isEmpty()) {
        ui::information(QStringLiteral("MAIL INVIATA"));
    } else {
        ui::information(TESTO_RETE_IN_RIGA(esito));
        // the accountant may have it already: not a failure to send again at once
        ui::information(incerto ? QStringLiteral("L'ESITO DELL'INVIO DELLA MAIL È INCERTO: verifica con il "
                                                 "commercialista se l'ha ricevuta prima di inviarla di nuovo")
                                : QStringLiteral("L'INVIO DELLA MAIL NON E' RIUSCITO"));
    }
    // Reached after a failed or uncertain sending as well. The next opening clears the list, so
    // the files must be gathered again before another try.
    accept();
}

void MOSTRA_SDI_FISCALISTA()
{
    ui::Form::instance<TFSDI_FISCALISTA>().showModal();
}
