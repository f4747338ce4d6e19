/*
 * Gives traceability searches their report, their text file and the depots and archives they go
 * through. Each RigaTraccia has a kind, its posto, which rigaTesto turns into the layout of a
 * RigaTesto; the report and the text file both use this conversion, so they agree line for line.
 * ArchiviTraccia answers whether a journal or stock file exists by looking its name up in m_nomi.
 * The form's traccia hands the lines of a search to the preview of the base form.
 */
#include "production/UKIT_TRACCIA.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/RecordFile.h"

#include <QFileInfo>


namespace kit_traccia {

// The column of the lines, in widths of "Z", centred on the page.
constexpr double COLONNA = 124;
// Where the headings and the items start in the column, in widths of "Z".
constexpr double RIENTRO_INTESTAZIONE = 4;
constexpr double RIENTRO_VOCE = 2;
// The gap after a purchase reference, in line heights.
constexpr double DOPO_RIFERIMENTO = 0.3;

// The line of the report of lines that draws and writes a traceability line.
RigaTesto rigaTesto(const RigaTraccia& r)
{
    using Posto = RigaTraccia::Posto;
    // The default gap above is one line height, so after a Riferimento, which keeps 0.3 below, the
    // next line stands 1.3 lower. A Riferimento has no file text and is printed only.
    switch (r.posto) {
    case Posto::Titolo:
        return {.testo = r.testo, .grassetto = true, .centrata = true, .file = r.testo};
    case Posto::Intestazione:
        return {.testo = r.testo, .grassetto = true, .rientro = RIENTRO_INTESTAZIONE, .file = r.testo};
    case Posto::Voce:
        return {.testo = r.testo, .rientro = RIENTRO_VOCE, .file = r.testo};
    case Posto::Riferimento:
        return {.testo = r.testo, .rientro = RIENTRO_VOCE, .sotto = DOPO_RIFERIMENTO};
    case Posto::SoloFile:
        // Leaves the switch for the return below, which gives a line for the text file alone.
        break;
    }
    return RigaTesto::soloFile(r.testo);
}

std::vector<RigaTesto> righeTesto(const std::vector<RigaTraccia>& righe)
{
    std::vector<RigaTesto> out;
    out.reserve(righe.size());
    for (const RigaTraccia& r : righe)
        out.push_back(rigaTesto(r));
    return out;
}

} // namespace kit_traccia

StampaTraccia::StampaTraccia(const std::vector<RigaTraccia>& righe)
    : StampaRighe(kit_traccia::COLONNA, QString(), kit_traccia::righeTesto(righe))
{
}

void SCRIVI_TESTO_TRACCIA(const std::vector<RigaTraccia>& righe, const QString& percorso)
{
    SCRIVI_RIGHE_TESTO(kit_traccia::righeTesto(righe), percorso);
}

std::vector<DepositoTraccia> DEPOSITI_TRACCIABILITA()
{
    // Declared outside the unit of work, because the depots are built from it after the file is
    // written.
    std::vector<REC_DITTA> elenco;
    // the list and its two last deposits written once
    ESEGUI_IN_UNITA(QStringLiteral("ELENCO DEI DEPOSITI"), [&] {
        elenco = dati::CREA_ELENCO_MAGAZZINI();
        elenco.push_back(dati::DEPOSITO_FISSO(CODICE_DEPOSITO::ORDINI, "MAGAZZINO ORDINI DA EVADERE"));
        elenco.push_back(dati::DEPOSITO_FISSO(CODICE_DEPOSITO::PRINCIPALE, "MAGAZZINO PRINCIPALE"));
        files::writeRecords(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")), elenco);
    });
    std::vector<DepositoTraccia> depositi;
    depositi.reserve(elenco.size());
    // An INTER1 below 1 becomes PRINCIPALE, while 3 stays 3. This happens after the writing, so
    // MAGAZZINI.TAB keeps the codes as they were.
    for (const REC_DITTA& d : elenco)
        depositi.push_back({d.INTER1 < 1 ? CODICE_DEPOSITO::PRINCIPALE : d.INTER1, d.RAGSOC.text().trimmed()});
    return depositi;
}

ArchiviTraccia::ArchiviTraccia()
    : m_nomi(CARTELLA_MAGAZZINO)
{
}

bool ArchiviTraccia::sta(const QString& percorso) const
{
    // Only the file name is looked up and the folder is dropped, so the answer holds just for
    // files of CARTELLA_MAGAZZINO.
    return !m_nomi.path(QFileInfo(percorso).fileName()).isEmpty();
}

bool ArchiviTraccia::haGiornale(int anno, std::int32_t deposito) const
{
    return sta(FILE_MOVIMENTI(QString::number(anno), deposito));
}

bool ArchiviTraccia::haGiacenze(std::int32_t deposito) const
{
    return sta(FILE_GIACENZE(deposito));
}

QString ISTANTE_TRACCIA(const QDateTime& istante)
{
    // Without an AM/PM mark hh runs from 00 to 23; an invalid instant gives an empty text.
    return istante.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

TFTRACCIA::TFTRACCIA(const QString& nomeForm, const QString& titolo, const QString& nomeTesto)
    : TFRIGHE_TESTO({.nomeForm = nomeForm,
                     .titolo = titolo,
                     .nomeFile = nomeTesto,
                     .paginaInfo = QStringLiteral("10")})
{
}

bool TFTRACCIA::traccia(const std::function<std::vector<RigaTraccia>()>& percorri)
{
    return mostra([&] {
        // Replaced only when percorri returns, so a search that throws leaves the lines of the one
        // before. The report makes its own converted copy of them.
        m_ultimaStampa = percorri();
        return std::make_unique<StampaTraccia>(m_ultimaStampa);
    });
}
