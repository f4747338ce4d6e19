#include "UGLOBALI_CARTELLE.h"

#include "UGLOBALI_DITTE.h"

#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"

#include "platform/files/MarkerLock.h"
#include "platform/files/UnitOfWork.h"
#include "platform/files/WorkFiles.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

using files::joinPath;

void IMPOSTA_CARTELLE_DATI()
{
    CARTELLA_DATI_GEN = joinPath(CARTELLA_BASE, QStringLiteral("DATI_GEN"));
    CARTELLA_MAGAZZINO = joinPath(CARTELLA_BASE, QStringLiteral("MAGAZZINO"));
    CARTELLA_DITTE = joinPath(CARTELLA_BASE, QStringLiteral("DITTE"));
    // the work files there are this workstation's alone, rebuilt whole: written without undo
    files::setWorkFolder(CARTELLA_TEMP);
}

const QStringList& CARTELLE_ANNO()
{
    static const QStringList cartelle = {
        QStringLiteral("PRODUZIONI"),    QStringLiteral("XAB"),           QStringLiteral("DDT"),
        QStringLiteral("NOTE_CONS"),     QStringLiteral("FATTURE_XD"),    QStringLiteral("FATTURE_ACC"),
        QStringLiteral("FATTURE_DDT"),   QStringLiteral("FATTURE_XAB"),   QStringLiteral("RICEVUTE"),
        QStringLiteral("SCONTRINI"),     QStringLiteral("NOTE_CREDITO"),  QStringLiteral("PDF"),
        QStringLiteral("PRO_FORMA"),     QStringLiteral("FATTURE_IMM"),   QStringLiteral("FATTURE_ACC_10000"),
        QStringLiteral("DDT_10000"),     QStringLiteral("FATTURE_ACC_20000"), QStringLiteral("DDT_20000"),
        QStringLiteral("ACQ_CARDDT"),    QStringLiteral("ACQ_CARFAT"),    QStringLiteral("ACQ_CARALT"),
        QStringLiteral("ACQ_NOTE_CRED"), QStringLiteral("ACQ_DIVERSI"),   QStringLiteral("TASSE"),
        QStringLiteral("ACQ_DIFFERITE"), QStringLiteral("ORDINI"),        QStringLiteral("SDI"),
    };
    return cartelle;
}

QString ANNO_DI(double data)
{
    return files::formatDayCount(data).mid(6, 4);
}

QString FILE_TEMP(const QString& nome)
{
    return files::joinPath(CARTELLA_TEMP, nome);
}

bool ANNO_GESTITO(double data)
{
    const QString anno = ANNO_DI(data);
    return anno > QStringLiteral("2000") && anno < QStringLiteral("2038");
}

QString MESSAGGIO_ANNO_NON_GESTITO(double data)
{
    return QStringLiteral("L'ANNO %1 NON È GESTITO (SOLO DAL 2001 AL 2037): NESSUN DATO È STATO REGISTRATO")
        .arg(ANNO_DI(data));
}

bool SCEGLI_ANNO(double data)
{
    if (!ANNO_GESTITO(data))
        return false;
    CARTELLA_ANNO = joinPath(CARTELLA_BASE, ANNO_DI(data));
    return true;
}

namespace {

// Whether it last changed long enough ago that a change made after now shows in
// its times, even where the disk keeps them to the second or two.
bool ferma(const files::EntryStamp& i)
{
    const std::int64_t oraMs = QDateTime::currentMSecsSinceEpoch();
    const auto secondiDa = [oraMs](std::int64_t ns) { return (oraMs - ns / 1000000) / 1000; };
    return !i.exists || (secondiDa(i.modifiedNs) > 2 && secondiDa(i.changedNs) > 2);
}

// The year folders found with every subfolder, with what the year folder and the
// deposits' table looked like just before: while both stay so, no subfolder can
// have gone (removing one changes the times of the year folder) and no deposit
// has come, and a save into the year asks no more.
struct AnnoCompleto {
    files::EntryStamp anno;
    files::EntryStamp depositi;
};

std::map<QString, AnnoCompleto>& anniCompleti()
{
    static std::map<QString, AnnoCompleto> completi;
    return completi;
}

// The year folder found complete by the open unit of work: the unit's other
// saves into it ask no more.
QString& annoDellUnita()
{
    static QString anno;
    return anno;
}

void notaAnnoDellUnita()
{
    if (!files::UnitOfWork::active() || !annoDellUnita().isEmpty())
        return;
    annoDellUnita() = CARTELLA_ANNO;
    files::UnitOfWork::onFinish([] { annoDellUnita().clear(); });
}

} // namespace

bool IMPOSTA_ANNO(double data)
{
    if (!SCEGLI_ANNO(data))
        return false;
    if (files::UnitOfWork::active() && annoDellUnita() == CARTELLA_ANNO)
        return true;
    const QString tabellaDepositi = joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"));
    const AnnoCompleto prima{files::entryStamp(CARTELLA_ANNO), files::entryStamp(tabellaDepositi)};
    auto& completi = anniCompleti();
    if (const auto noto = completi.find(CARTELLA_ANNO);
        noto != completi.end() && noto->second.anno == prima.anno && noto->second.depositi == prima.depositi) {
        notaAnnoDellUnita();
        return true;
    }
    files::ensureFolder(CARTELLA_ANNO);
    for (const QString& cartella : CARTELLE_ANNO())
        files::ensureFolder(joinPath(CARTELLA_ANNO, cartella));
    for (const REC_DITTA& deposito : files::readRecords<REC_DITTA>(tabellaDepositi)) {
        const QString codice = QString::number(deposito.INTER1);
        files::ensureFolder(joinPath(CARTELLA_ANNO, QStringLiteral("FATTURE_ACC_") + codice));
        files::ensureFolder(joinPath(CARTELLA_ANNO, QStringLiteral("DDT_") + codice));
    }
    // as it was before the look: a change made meanwhile looks again next time
    if (prima.anno.exists && ferma(prima.anno) && ferma(prima.depositi))
        completi[CARTELLA_ANNO] = prima;
    else
        completi.erase(CARTELLA_ANNO);
    notaAnnoDellUnita();
    return true;
}

namespace {

QString marcatore(const QString& percorso)
{
    return files::resolveCase(percorso) + QLatin1Char('$');
}

// Markers this program holds, with how many times each was taken. A routine that
// asks again for a marker its own program holds goes on instead of waiting for
// itself; inside a unit of work the markers are released only when the unit ends.
std::map<QString, int>& marcatoriPropri()
{
    static std::map<QString, int> tenuti;
    return tenuti;
}

// The order in which the markers of one operation are taken: the same on every
// workstation, wherever it mounts the data folder.
QStringView chiaveOrdine(const QString& marker)
{
    const qsizetype base = CARTELLA_BASE.size();
    if (marker.size() > base && marker[base] == QLatin1Char('/') && marker.startsWith(CARTELLA_BASE))
        return QStringView(marker).mid(base + 1);
    return marker;
}

// A program waits for a marker only while every marker it holds comes before it:
// then no circle of workstations can wait for each other.
bool deveCedere(const QString& marker)
{
    const QStringView chiave = chiaveOrdine(marker);
    for (const auto& [tenuto, volte] : marcatoriPropri()) {
        if (chiaveOrdine(tenuto) > chiave)
            return true;
    }
    return false;
}

void rilascia(const QString& marker)
{
    auto& tenuti = marcatoriPropri();
    const auto it = tenuti.find(marker);
    if (it == tenuti.end() || it->second > 0)
        return;
    tenuti.erase(it);
    if (!files::removeOwnMarker(marker)) {
        ui::information(QStringLiteral("IMPOSSIBILE ELIMINARE IL BLOCCO ") + marker + QStringLiteral(": ")
                        + files::systemErrorText(errno)
                        + QStringLiteral(". L'ELIMINAZIONE SARÀ RITENTATA ALLA PROSSIMA OPERAZIONE."));
    }
}

QString messaggioAttesa(const QString& percorso)
{
    return QStringLiteral("ATTENDERE! IL FILE: ") + percorso + QStringLiteral(" E` APERTO DA UN ALTRO UTENTE ")
        + QStringLiteral("\r\r") + QStringLiteral(" PREMI OK PER RIPROVARE (al 5° tentativo si potrà sbloccare)");
}

QString domandaSubentro(const QString& percorso)
{
    return QStringLiteral("ATTENZIONE! ACCERTARSI CHE IL FILE: ") + percorso
        + QStringLiteral(" NON SIA APERTO DA UN ALTRO UTENTE") + QStringLiteral("\r\r")
        + QStringLiteral(" PREMI \"YES\" SE NESSUN UTENTE STA UTILIZZANDO IL FILE");
}

// While a work prepares, the files it would lock are only noted: it takes them
// all, in order, when it is ready to write.
struct Differiti {
    bool attivo = false;
    QStringList percorsi; // as the work named them
};
Differiti& differiti()
{
    static Differiti d;
    return d;
}

void ordina(QStringList& marcatori)
{
    std::sort(marcatori.begin(), marcatori.end(),
              [](const QString& a, const QString& b) { return chiaveOrdine(a) < chiaveOrdine(b); });
    marcatori.removeDuplicates();
}

} // namespace

namespace {

// While a work prepares, a file whose marker this program does not hold is only
// noted, to be locked when the work is ready to write. The case of its name is
// looked up then: by that time the work has opened it under that name.
bool soloNotato(const QString& percorso)
{
    if (!differiti().attivo || !files::UnitOfWork::active() || marcatoriPropri().count(percorso + QLatin1Char('$')))
        return false;
    differiti().percorsi << percorso;
    return true;
}

// Takes the marker, or counts it once more.
bool blocca(const QString& marker, const QString& percorso)
{
    auto& tenuti = marcatoriPropri();
    if (const auto it = tenuti.find(marker); it != tenuti.end()) {
        ++it->second;
        return true;
    }
    files::MarkerWait attesa;
    attesa.mustBackOff = [&marker] { return deveCedere(marker); };
    attesa.showWait = [&percorso] { ui::information(messaggioAttesa(percorso)); };
    attesa.askTakeOver = [&percorso] {
        return ui::question(domandaSubentro(percorso), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes)
            == ui::Button::Yes;
    };
    attesa.reportRecovery = [](const QStringList& problemi) {
        for (const QString& p : problemi)
            ui::information(p);
    };
    files::acquireMarker(marker, percorso, attesa);
    tenuti[marker] = 1;
    return true;
}

void sblocca(const QString& marker)
{
    auto& tenuti = marcatoriPropri();
    const auto it = tenuti.find(marker);
    if (it == tenuti.end()) {
        // releasing a marker not held never fails, and never takes another's away
        files::removeMarkerOf(marker, files::thisProcess());
        return;
    }
    if (--it->second > 0)
        return;
    if (files::UnitOfWork::active())
        files::UnitOfWork::onFinish([marker] { rilascia(marker); });
    else
        rilascia(marker);
}

} // namespace

void BLOCCA_FILE(const QString& percorso)
{
    if (!soloNotato(percorso))
        blocca(marcatore(percorso), percorso);
}

void SBLOCCA_FILE(const QString& percorso)
{
    sblocca(marcatore(percorso));
}

BloccoFile::BloccoFile(const QString& percorso)
    : m_percorso(percorso)
{
    if (soloNotato(percorso))
        return;
    m_marcatore = marcatore(percorso);
    m_preso = blocca(m_marcatore, m_percorso);
}

std::unique_ptr<BloccoFile> BloccoFile::diMarcatore(const QString& marcatore)
{
    std::unique_ptr<BloccoFile> b(new BloccoFile);
    b->m_percorso = marcatore.chopped(1);
    b->m_marcatore = marcatore;
    b->m_preso = blocca(b->m_marcatore, b->m_percorso);
    return b;
}

BloccoFile::~BloccoFile()
{
    if (!m_preso)
        return; // noted only: nothing was taken
    try {
        sblocca(m_marcatore);
    } catch (const files::FileError&) {
        // a marker that cannot be removed is met by the next writer's wait
    }
}

void ESEGUI_IN_UNITA(const QString& descrizione, const std::function<void()>& lavoro,
                     const std::function<void()>& ripristina)
{
    if (files::UnitOfWork::open()) {
        lavoro(); // part of a larger work, which starts again as a whole
        return;
    }
    // First the work is prepared without a lock; then its files are locked, in
    // one order for every workstation, and it is written only if none of them
    // changed meanwhile (the checks it made still hold). Else it starts again,
    // this time with its files locked from the start.
    QStringList daBloccare;
    bool prepara = true;
    for (;;) {
        try {
            files::UnitOfWork unita;
            files::UnitOfWork::describe(descrizione);
            std::vector<std::unique_ptr<BloccoFile>> blocchi;
            for (const QString& marker : daBloccare)
                blocchi.push_back(BloccoFile::diMarcatore(marker));
            {
                Differiti& d = differiti();
                d = {prepara, {}};
                struct Fine {
                    ~Fine() { differiti().attivo = false; }
                } fine;
                lavoro();
            }
            if (prepara) {
                QStringList marcatori;
                for (const QString& percorso : differiti().percorsi)
                    marcatori << marcatore(percorso);
                ordina(marcatori);
                files::noteMarkers(marcatori);
                for (const QString& marker : marcatori)
                    blocchi.push_back(BloccoFile::diMarcatore(marker));
                QStringList dati;
                for (const QString& marker : marcatori)
                    dati << marker.chopped(1);
                if (!files::UnitOfWork::unchangedSinceOpened(dati)) {
                    // another workstation wrote one of them meanwhile: the unit is
                    // undone as it goes, and the work runs again under the locks
                    daBloccare = marcatori;
                    prepara = false;
                    if (ripristina)
                        ripristina();
                    continue;
                }
            }
            blocchi.clear();
            unita.commit();
            return;
        } catch (const files::LockConflict& conflitto) {
            // Nothing was written: every marker is given back, and the work starts
            // again taking the markers it met, in order, before anything else.
            daBloccare << conflitto.markers();
            ordina(daBloccare);
            prepara = false;
            if (ripristina)
                ripristina();
        }
    }
}

QString MESSAGGIO_ERRORE_DATI(const files::FileError& errore)
{
    const QString annullamento = files::UnitOfWork::undoFailure();
    if (!annullamento.isEmpty())
        return annullamento;
    if (dynamic_cast<const files::LockConflict*>(&errore) || dynamic_cast<const files::WorkAbandoned*>(&errore))
        return errore.detail();
    const QString cosa = errore.isDamaged() ? QStringLiteral("FILE DI DATI DANNEGGIATO")
                         : errore.isRead()  ? QStringLiteral("ERRORE DI LETTURA DEI DATI")
                                            : QStringLiteral("ERRORE DI SCRITTURA DEI DATI");
    return cosa + QStringLiteral(", NESSUNA MODIFICA È STATA REGISTRATA: ") + errore.message();
}

void APRI_MANUALE(const QString& pagina)
{
    shell::openDocument(INDIRIZZO_MANUALE + pagina + QStringLiteral(".pdf"));
}

void FINE_MESE(QString& data)
{
    const int anno = data.mid(6, 4).toInt();
    const int mese = data.mid(3, 2).toInt();
    int giorno = 31;
    if (mese == 4 || mese == 6 || mese == 9 || mese == 11)
        giorno = 30;
    else if (mese == 2)
        giorno = QDate::isLeapYear(anno) ? 29 : 28;
    data = QDate(anno, mese, giorno).toString(QStringLiteral("dd/MM/yyyy"));
}

std::int32_t NUMERO_PIU_ALTO_NEI_NOMI(const QString& cartella, const QString& prima, const QString& dopo)
{
    const QRegularExpression nome(
        QStringLiteral("^%1([0-9]+)%2$").arg(QRegularExpression::escape(prima), QRegularExpression::escape(dopo)),
        QRegularExpression::CaseInsensitiveOption);
    std::int32_t massimo = 0;
    for (const QString& file : files::listFolder(cartella, prima + QStringLiteral("*") + dopo)) {
        const auto trovato = nome.match(file);
        bool numero = false;
        const std::int32_t n = trovato.hasMatch() ? trovato.captured(1).toInt(&numero) : 0;
        if (numero)
            massimo = std::max(massimo, n);
    }
    return massimo;
}
