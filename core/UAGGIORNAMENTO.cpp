#include "core/UAGGIORNAMENTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UPRINCIPALE.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/net/HttpClient.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include <chrono>
#include <cmath>
#include <cstring>

using files::joinPath;

namespace {

const QString FILE_VERSIONE = QStringLiteral("VERS_TORVENAL.DAT");

// The login waits for the answer: a silent server must not hold it for long.
constexpr std::chrono::seconds ATTESA_MASSIMA{15};

std::optional<double> primaData(const char* dati, std::size_t dimensione)
{
    if (dimensione < sizeof(double))
        return std::nullopt;
    double data;
    std::memcpy(&data, dati, sizeof data);
    return data;
}

// A server may answer with an error page under a success status; its first eight
// bytes must not pass for a date centuries ahead.
bool dataPlausibile(double data)
{
    static const double ultimoGiorno = files::dayCountFromDate(QDate(9999, 12, 31));
    return std::isfinite(data) && data >= 1 && data <= ultimoGiorno;
}

// The published date, 0 when it cannot be had. The reply is also kept in the
// temporary folder.
double dataPubblicata()
{
    net::HttpClient http(ATTESA_MASSIMA);
    http.setRawHeader("Accept", "text/html, */*");
    http.setRawHeader("User-Agent", "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");
    const net::HttpReply risposta = http.get(INDIRIZZO_AGGIORNAMENTI + FILE_VERSIONE);
    if (!risposta.ok())
        return 0;
    try {
        files::writeBytes(joinPath(CARTELLA_TEMP, FILE_VERSIONE),
                          std::string_view(risposta.body.constData(), static_cast<std::size_t>(risposta.body.size())));
    } catch (const files::FileError&) {
        // the copy is for whoever looks; the date is read from the reply itself
    }
    const auto data = primaData(risposta.body.constData(), static_cast<std::size_t>(risposta.body.size()));
    return data && dataPlausibile(*data) ? *data : 0;
}

void avviaAggiornatore()
{
    const QString programma = shell::findProgram(AGGIORNATORE, {QDir::currentPath()});
    if (programma.isEmpty() || !shell::startProgram(programma)) {
        ui::information(QStringLiteral("Impossibile avviare il programma di aggiornamento \"%1\": "
                                       "il programma prosegue senza aggiornare.")
                            .arg(AGGIORNATORE));
        return;
    }
    TERMINA_PROGRAMMA();
}

} // namespace

QString PERCORSO_VERSIONE_INSTALLATA()
{
    return joinPath(CARTELLA_DATI_GEN, FILE_VERSIONE);
}

std::optional<double> LEGGI_VERSIONE_INSTALLATA()
{
    const files::RecordFileBase file(PERCORSO_VERSIONE_INSTALLATA(), 1, files::RecordFileBase::IfMissing::ReadEmpty);
    const std::vector<char> dati = file.readAllRaw();
    return primaData(dati.data(), dati.size());
}

void CONTROLLA_AGGIORNAMENTO()
{
    double installata = files::dayCountFromDate(QDate::currentDate());
    try {
        if (const auto letta = LEGGI_VERSIONE_INSTALLATA())
            installata = *letta;
        else if (!files::fileExists(PERCORSO_VERSIONE_INSTALLATA()))
            files::writeRecords<double>(PERCORSO_VERSIONE_INSTALLATA(), {installata});
        // a file without a whole date is left to the updater; today's date stands in for it
    } catch (const files::FileError& e) {
        ui::runtimeError(e.message());
        return;
    }

    if (!(dataPubblicata() > installata))
        return;
    const ui::Button risposta =
        ui::question(QStringLiteral("E'disponibile un nuovo aggiornamento - premi \"OK\" per AGGIORNARE "),
                     {ui::Button::No, ui::Button::Ok}, ui::Button::Ok);
    if (risposta == ui::Button::Ok)
        avviaAggiornatore();
}

void COLLEGA_CONTROLLO_AGGIORNAMENTO(TFPRINCIPALE& principale)
{
    principale.attivazione.controllaAggiornamenti = CONTROLLA_AGGIORNAMENTO;
}
