/*
 * Searches, fills and exports the generic code tables. The routines in dati take and return
 * records, while the global ones wrap them and leave their results in the shared records TABELLA,
 * TABELLA_TROVATA and TABELLA_LETTA. A later call can overwrite those, so callers should copy what
 * they need to keep.
 */
#include "UGLOBALI_TABELLE.h"

#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <cmath>

void AZZERA_TABELLA(REC_TABELLA& r) { dati::AZZERA(r); }
void RIEMPI_SPAZI_TABELLA(REC_TABELLA& r) { dati::RIEMPI(r); }
void TOGLI_SPAZI_TABELLA(REC_TABELLA& r) { dati::TOGLI(r); }

namespace {

// Chart-of-accounts codes are decimals stored as reals: codes one hundred-thousandth
// apart (1.0001 and 1.00011) match. Their doubles lie a hair more than 0.00001 apart,
// so the bound carries a margin far below any difference of typed codes.
constexpr double TOLLERANZA_CONTO = 0.00001 + 1e-9;

} // namespace

namespace dati {

bool CHIAVE_TABELLA_UGUALE(int tipo, const REC_TABELLA& r, const REC_TABELLA& chiave)
{
    switch (tipo) {
    case 1: return r.STR200.trimmedBytes() == chiave.STR200.trimmedBytes();
    // 1.0001 and 1.00012 lie 0.00002 apart and stay distinct.
    case 2: return std::fabs(r.DOUBL[0] - chiave.DOUBL[0]) < TOLLERANZA_CONTO;
    // An unknown kind matches no record, so its search finds nothing.
    default: return false;
    }
}

Scansione<REC_TABELLA> CERCA_TABELLA(int tipo, const REC_TABELLA& chiave, const QString& percorso)
{
    return scandisci<REC_TABELLA>(percorso,
                                  [&](const REC_TABELLA& r) { return CHIAVE_TABELLA_UGUALE(tipo, r, chiave); });
}

REC_TABELLA INSERISCI_TABELLA(int tipo, const QString& percorso, const REC_TABELLA& nuova)
{
    // Tells whether an existing record sorts after the new one; equal texts do not count as after.
    // Kind 2 orders by the second text here, whereas in a search it compares real 1.
    return inserisciOrdinato(percorso, nuova, [tipo](const REC_TABELLA& esistente, const REC_TABELLA& n) {
        switch (tipo) {
        case 1: return files::comparePadded(esistente.STR200, n.STR200) > 0;
        case 2: return files::comparePadded(esistente.STR240, n.STR240) > 0;
        default: return false;
        }
    });
}

std::optional<REC_TABELLA> LEGGI_IMPOSTAZIONI(const QString& percorso)
{
    // ReadEmpty makes a missing file look like an empty one, so a single test covers both.
    files::RecordFile<REC_TABELLA> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    if (f.count() == 0)
        return std::nullopt;
    return f.read(0);
}

} // namespace dati

bool CERCA_TABELLA_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione)
{
    return dati::applicaScansione(dati::scandisciPerId<REC_TABELLA>(percorso, id), TABELLA_TROVATA, &posizione);
}

// The key is taken by value, so even TABELLA_TROVATA, which receives the result, can be passed as
// key.
bool CERCA_TABELLA(int tipo, REC_TABELLA chiave, const QString& percorso)
{
    return dati::applicaScansione(dati::CERCA_TABELLA(tipo, chiave, percorso), TABELLA_TROVATA);
}

void CANCELLA_TABELLA_PER_ID(std::int32_t id, const QString& percorso)
{
    const auto esito = dati::cancellaPerId<REC_TABELLA>(percorso, id);
    // When no record was read, the buffer keeps its earlier content.
    if (esito.ultimoLetto)
        TABELLA_LETTA = *esito.ultimoLetto;
}

void INSERISCI_TABELLA(int tipo, const QString& percorso)
{
    // TABELLA is both input and output: afterwards it holds the record the insertion returned.
    TABELLA = dati::INSERISCI_TABELLA(tipo, percorso, TABELLA);
}

void ESPORTA_TABELLA_TESTO(const QString& percorso)
{
    const auto tabella = files::RecordFile<REC_TABELLA>(percorso).readAll();
    files::TextWriter testo;
    for (const REC_TABELLA& r : tabella)
        testo.line(files::fromCp1252(r.STR200.trimmedBytes()));
    testo.save(files::joinPath(CARTELLA_TEMP, QStringLiteral("TABELLA.TXT")));
}

QStringList TESTI_TABELLA(const QString& percorso)
{
    // The text file has one fixed name and is rewritten for whichever table is asked, so it must
    // be read back right after its own export.
    ESPORTA_TABELLA_TESTO(percorso);
    return files::readTextLines(files::joinPath(CARTELLA_TEMP, QStringLiteral("TABELLA.TXT")));
}
