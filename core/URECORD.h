#pragma once

// The shared machinery of every record file of the system: field-type names, the
// initialise / fill with blanks / trim family, and the generic find, search,
// sorted insert and delete by id that the per-type routines are made of.

#include "platform/files/FileError.h"
#include "platform/files/FileFacts.h"
#include "platform/files/RecordFile.h"
#include "platform/files/ShortString.h"
#include "platform/files/UnitOfWork.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

using files::ShortString;

// Compile-time check of a field's offset against the layout table.
#define CHECK_OFFSET(Type, Field, Offset) static_assert(offsetof(Type, Field) == (Offset), #Type "." #Field)

// The found flag of every find and search routine.
inline bool TROVATO = false;

namespace dati {

// Every record type lists its text fields through an overload of forEachText.
template <class R>
void AZZERA(R& r)
{
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    forEachText(r, [](auto& s) { s.blank(); });
}

template <class R>
void RIEMPI(R& r)
{
    forEachText(r, [](auto& s) { s.fillBlanks(); });
}

template <class R>
void TOGLI(R& r)
{
    forEachText(r, [](auto& s) { s.trim(); });
}

template <class R>
R trimmed(R r)
{
    TOGLI(r);
    return r;
}

template <class R>
R padded(R r)
{
    RIEMPI(r);
    return r;
}

// A fresh record: numbers 0, texts full of blanks.
template <class R>
R nuovo()
{
    R r;
    AZZERA(r);
    return r;
}

// The id of a record: its first integer.
template <class R>
std::int32_t idOf(const R& r)
{
    std::int32_t id;
    std::memcpy(&id, &r, sizeof id);
    return id;
}

template <class R>
void setIdOf(R& r, std::int32_t id)
{
    std::memcpy(static_cast<void*>(&r), &id, sizeof id);
}

// The id of a new record of the file: the highest id plus 1. A file whose highest
// id is already the largest an id can hold refuses the record (FileError naming
// the file) rather than wrap to a negative id or repeat one.
inline std::int32_t prossimoId(std::int32_t massimo, const QString& percorso)
{
    if (massimo == std::numeric_limits<std::int32_t>::max()) {
        throw files::FileError(percorso, QStringLiteral("write"), 0,
                               QStringLiteral("IL FILE %1 HA RAGGIUNTO L'IDENTIFICATIVO MASSIMO (%2): NESSUN DATO È "
                                              "STATO REGISTRATO")
                                   .arg(percorso)
                                   .arg(massimo));
    }
    return massimo + 1;
}

// The highest id of the file's records (0 for an empty file), read within the
// unit of work that is open: a caller under the file's lock writes after it.
template <class R>
std::int32_t idMassimoIn(std::string_view records)
{
    std::int32_t massimo = 0;
    for (std::size_t at = 0; at + sizeof(R) <= records.size(); at += sizeof(R)) {
        std::int32_t id; // the ids alone, read where they stand
        std::memcpy(&id, records.data() + at, sizeof id);
        massimo = std::max(massimo, id);
    }
    return massimo;
}

template <class R>
std::int32_t idMassimo(const QString& percorso)
{
    files::RecordFile<R> f(percorso);
    return idMassimoIn<R>(f.contentInUnit());
}

// The outcome of a find: the record, trimmed, and its ordinal (index + 1).
template <class R>
struct Trovato {
    R record;
    std::int32_t posizione;
};

// The outcome of a scan, as the named routines leave it in their buffers: the
// first match, or else the last record read (untrimmed; none in an empty file).
template <class R>
struct Scansione {
    std::optional<Trovato<R>> trovato;
    std::optional<R> ultimoLetto;
};

// Scans the file from the first record for the first record that matches.
// The file is created empty when missing.
template <class R, class Match>
Scansione<R> scandisci(const QString& path, Match match)
{
    Scansione<R> out;
    std::int32_t posizione = 0;
    // Streamed block by block: the file is not held in memory for a find.
    files::RecordFile<R> f(path);
    f.scan([&](const R& r) {
        ++posizione;
        if (match(r)) {
            out.trovato = Trovato<R>{trimmed(r), posizione};
            return false;
        }
        return true;
    });
    if (!out.trovato && posizione > 0)
        out.ultimoLetto = f.read(posizione - 1);
    return out;
}

// The same outcome over records already read, in file order.
template <class R, class Match>
Scansione<R> scansioneDi(const std::vector<R>& records, Match match)
{
    Scansione<R> out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (match(records[i])) {
            out.trovato = Trovato<R>{trimmed(records[i]), static_cast<std::int32_t>(i + 1)};
            return out;
        }
    }
    if (!records.empty())
        out.ultimoLetto = records.back();
    return out;
}

// The first record with the id, as a scan from the first record finds it, through
// the file layer's index of the file's ids: the record alone is read while the
// file stays as the index saw it. The file is created empty when missing.
template <class R>
Scansione<R> scandisciPerId(const QString& path, std::int32_t id)
{
    Scansione<R> out;
    files::RecordFile<R> f(path);
    if (const auto trovato = f.findById(id))
        out.trovato = Trovato<R>{trimmed(trovato->second), static_cast<std::int32_t>(trovato->first + 1)};
    else if (f.count() > 0)
        out.ultimoLetto = f.read(f.count() - 1);
    return out;
}

} // namespace dati

#include "UGLOBALI_CARTELLE.h"

namespace dati {

// The facts of a record file that take a scan (files::FileFacts): `esamina` sees
// each record with the one before it (nullptr for the first). The scan runs only
// when the facts kept for the file are unknown or stale.
template <class R, class Esamina>
files::FileFacts fattiDi(files::RecordFile<R>& f, Esamina esamina)
{
    return files::factsOf(f.path(), [&](bool nellaUnita) {
        files::FileFacts fatti;
        std::optional<R> prima;
        auto uno = [&](const R& r) {
            esamina(fatti, r, prima ? &*prima : nullptr);
            prima = r;
        };
        if (nellaUnita) {
            const auto tutti = f.view();
            for (std::size_t i = 0; i < tutti.size(); ++i)
                uno(tutti[i]);
        } else {
            f.forEachOnDisk(uno);
        }
        return fatti;
    });
}

// The first index in [da, a) whose record `dopo` places after the one sought, by
// bisection: the records there must be in the order that `dopo` follows.
template <class R, class Dopo>
std::int64_t primoDopo(const files::RecordFile<R>& f, std::int64_t da, std::int64_t a, Dopo dopo)
{
    while (da < a) {
        const std::int64_t m = da + (a - da) / 2;
        if (dopo(f.read(m)))
            a = m;
        else
            da = m + 1;
    }
    return da;
}

// primoDopo for a place that is most often among the last records (a new
// document, the days of the current month): the last records, read in one go,
// answer when the place is among them; the rest is bisected only when it is not.
template <class R, class Dopo>
std::int64_t primoDopoVersoLaFine(const files::RecordFile<R>& f, std::int64_t da, std::int64_t a, Dopo dopo)
{
    constexpr std::int64_t kBytesInFondo = 16 * 1024;
    const std::int64_t inFondo = std::max<std::int64_t>(1, kBytesInFondo / static_cast<std::int64_t>(f.recordSize()));
    if (a - da <= inFondo)
        return primoDopo(f, da, a, dopo);
    const std::int64_t ultimi = a - inFondo;
    f.readAhead(ultimi, a);
    if (!dopo(f.read(ultimi)))
        return primoDopo(f, ultimi + 1, a, dopo);
    return primoDopo(f, da, ultimi, dopo);
}

// Sorted insert under the file's lock: the record is filled with blanks, an id of
// 0 becomes the highest id of the file plus 1, and the record goes before the
// first record that `follows` says must come after it (records equal in the order
// stay before it); without one it is appended. Returns the record as stored.
template <class R, class Follows>
R inserisciOrdinato(const QString& path, R nuovo, Follows follows)
{
    RIEMPI(nuovo);
    BloccoFile blocco(path);
    files::UnitOfWork unita; // the file is read once and written at commit
    files::RecordFile<R> f(path);
    const auto all = f.view();
    if (idOf(nuovo) == 0)
        setIdOf(nuovo, prossimoId(idMassimoIn<R>(f.contentInUnit()), path));
    std::size_t pos = 0;
    while (pos < all.size() && !follows(all[pos], nuovo))
        ++pos;
    f.insert(static_cast<std::int64_t>(pos), nuovo);
    unita.commit();
    return nuovo;
}

// Removes the first record matching, optionally under the file's lock. The
// outcome tells whether one was removed and the last record read (the last of
// the file, as the record-by-record deletion left it in the read buffer).
template <class R>
struct Cancellazione {
    bool cancellato = false;
    std::optional<R> ultimoLetto;
};

template <class R, class Match>
Cancellazione<R> cancellaPrimo(const QString& path, Match match, bool conBlocco = true)
{
    std::optional<BloccoFile> blocco;
    if (conBlocco)
        blocco.emplace(path);
    files::UnitOfWork unita; // the file is read once and written at commit
    files::RecordFile<R> f(path);
    const auto all = f.view();
    // What is known of the file stays true of it without the record (its orders,
    // a last date that bounds the dates): the next writer needs no scan for it.
    std::optional<files::FileFacts> fatti = files::knownFacts(f.path());
    Cancellazione<R> out;
    if (!all.empty())
        out.ultimoLetto = all.back();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (match(all[i])) {
            const std::int32_t id = idOf(all[i]);
            f.removeAt(static_cast<std::int64_t>(i));
            out.cancellato = true;
            if (fatti && id >= fatti->maxId) // the highest id gone: the next highest
                fatti->maxId = idMassimoIn<R>(f.contentInUnit());
            if (fatti)
                files::noteFacts(f.path(), *fatti);
            break;
        }
    }
    unita.commit();
    return out;
}

// The records of the file whose code, trimmed, is `vecchio` take the code `nuovo`
// where they stand, in the open unit of work; every other byte stays. The file
// is streamed once, and the unit keeps only the records that change. Returns
// how many changed.
template <class R>
int ricodifica(files::RecordFile<R>& f, std::string_view vecchio, const decltype(R::CODICE)& nuovo)
{
    std::vector<std::pair<std::int64_t, R>> trovati;
    std::int64_t posto = 0;
    f.scan([&](const R& r) {
        if (r.CODICE.trimmedBytes() == vecchio)
            trovati.emplace_back(posto, r);
        ++posto;
        return true;
    });
    for (auto& [i, r] : trovati) {
        r.CODICE = nuovo;
        f.write(i, r);
    }
    return static_cast<int>(trovati.size());
}

template <class R>
Cancellazione<R> cancellaPerId(const QString& path, std::int32_t id, bool conBlocco = true)
{
    return cancellaPrimo<R>(path, [id](const R& r) { return idOf(r) == id; }, conBlocco);
}

} // namespace dati

namespace dati {

// Leaves a scan's outcome where the named routines leave it: the match, trimmed,
// in the type's result buffer (and its ordinal in posizione), or else the last
// record read, untrimmed; sets and returns TROVATO.
template <class R>
bool applicaScansione(const Scansione<R>& s, R& buffer, std::int32_t* posizione = nullptr)
{
    if (s.trovato) {
        buffer = s.trovato->record;
        if (posizione)
            *posizione = s.trovato->posizione;
        TROVATO = true;
    } else {
        if (s.ultimoLetto)
            buffer = *s.ultimoLetto;
        TROVATO = false;
    }
    return TROVATO;
}

} // namespace dati
