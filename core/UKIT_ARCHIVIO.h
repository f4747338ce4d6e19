#pragma once

// How an editor writes the file of the records it edits, each found by its key:
// a code table, the deposits. Each save and each deletion is one unit of work
// that holds the file's lock across all its steps and takes along the other
// files of the record (a beer type's phases): it completes, or every file stays
// byte for byte as it was. A record is never given a key that another record of
// the file holds.
//
//     const ArchivioChiavi<REC_TABELLA> archivio = {percorso, stessaChiave, inserisci};
//     const auto esito = SALVA_IN_ARCHIVIO(archivio, TABELLA, rigaInVista);
//     if (esito.chiaveOccupata) ... nothing was written: the key is another row's

#include "core/UGLOBALI_CARTELLE.h"
#include "core/URECORD.h"

#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QFileInfo>

#include <functional>
#include <optional>

template <class R>
struct ArchivioChiavi {
    QString percorso;
    // Whether record r holds the key of `chiave`: the family's search by key
    // (texts compared trimmed, codes within their tolerance).
    std::function<bool(const R& r, const R& chiave)> stessaChiave;
    // The family's sorted insert: the record stored in its place, an id of 0
    // replaced by the file's highest id plus 1; returns it as stored.
    std::function<R(const QString& percorso, const R& nuovo)> inserisci;
    // A modified record keeps its id, because other files refer to it by id;
    // otherwise it is inserted anew and takes the highest id left plus 1.
    bool mantieneId = false;
    // A key no record holds that an operation under way keeps for a record (the
    // old code of an article being renamed): that record. Asked under the
    // file's lock, as the records are.
    std::function<std::optional<R>(const R& chiave)> chiaveRiservata;
};

template <class R>
struct EsitoArchivio {
    std::optional<R> scritto;        // the record as stored
    std::optional<R> chiaveOccupata; // the other record that holds the key (trimmed): nothing was written
};

// The other files of a record, written in the same unit after the record: the
// record as stored and the id it had before (-1 for a new record).
template <class R>
using FileCollegati = std::function<void(const R& scritto, std::int32_t idPrecedente)>;

namespace dati {

// The first record of the file that holds the key; none in a missing file.
template <class R>
std::optional<R> cercaChiave(const ArchivioChiavi<R>& archivio, const R& chiave)
{
    const auto s = scandisci<R>(archivio.percorso, [&](const R& r) { return archivio.stessaChiave(r, chiave); });
    if (s.trovato)
        return s.trovato->record;
    return std::nullopt;
}

template <class R>
std::optional<R> cercaId(const QString& percorso, std::int32_t id)
{
    const auto s = scandisciPerId<R>(percorso, id);
    if (s.trovato)
        return s.trovato->record;
    return std::nullopt;
}

} // namespace dati

// Writes `nuovo` as a new record, or in place of `precedente` (the record as it was
// loaded): the record is removed and the new one inserted in its order. A new
// record, or one whose key changed, is refused when another record holds its key
// or the key is kept for one (chiaveRiservata); a record that the file already
// holds twice keeps saving under its own key.
template <class R>
EsitoArchivio<R> SALVA_IN_ARCHIVIO(const ArchivioChiavi<R>& archivio, const R& nuovo,
                                   const std::optional<R>& precedente, const FileCollegati<R>& collegati = {})
{
    const bool controllaChiave = !precedente || !archivio.stessaChiave(*precedente, nuovo);
    const std::int32_t idPrecedente = precedente ? dati::idOf(*precedente) : -1;
    EsitoArchivio<R> esito;
    ESEGUI_IN_UNITA(
        QStringLiteral("SALVATAGGIO IN %1").arg(QFileInfo(archivio.percorso).fileName()),
        [&] {
            esito = {};
            BloccoFile blocco(archivio.percorso);
            if (controllaChiave) {
                files::RecordFile<R> f(archivio.percorso);
                const auto tutti = f.view();
                for (std::size_t i = 0; i < tutti.size(); ++i) {
                    if (dati::idOf(tutti[i]) != idPrecedente && archivio.stessaChiave(tutti[i], nuovo)) {
                        esito.chiaveOccupata = dati::trimmed(tutti[i]);
                        return;
                    }
                }
                if (archivio.chiaveRiservata) {
                    if (const auto riservata = archivio.chiaveRiservata(nuovo)) {
                        esito.chiaveOccupata = dati::trimmed(*riservata);
                        return;
                    }
                }
            }
            R daScrivere = nuovo;
            dati::setIdOf(daScrivere, 0);
            if (precedente) {
                // A record another workstation removed meanwhile comes back as a new one.
                const bool rimosso = dati::cancellaPerId<R>(archivio.percorso, idPrecedente).cancellato;
                if (rimosso && archivio.mantieneId)
                    dati::setIdOf(daScrivere, idPrecedente);
            }
            esito.scritto = archivio.inserisci(archivio.percorso, daScrivere);
            if (collegati)
                collegati(*esito.scritto, idPrecedente);
        });
    return esito;
}

// Removes the record of that id, and in the same unit empties or removes its other
// files (`collegati`, given the id).
template <class R>
void CANCELLA_DA_ARCHIVIO(const ArchivioChiavi<R>& archivio, std::int32_t id,
                          const std::function<void(std::int32_t id)>& collegati = {})
{
    ESEGUI_IN_UNITA(QStringLiteral("CANCELLAZIONE DA %1").arg(QFileInfo(archivio.percorso).fileName()), [&] {
        BloccoFile blocco(archivio.percorso);
        dati::cancellaPerId<R>(archivio.percorso, id);
        if (collegati)
            collegati(id);
    });
}
