#pragma once

// REC_TABELLA: the generic record of every code table and one-record settings file.

#include "URECORD.h"
#include "UGLOBALI_CARTELLE.h"

#include <QFileInfo>
#include <QStringList>

#include <vector>

struct REC_TABELLA {
    std::int32_t ID;          // record id; a counter in the e-invoice counter files
    std::int32_t CHIRIF;      // second integer: reference key, flag or mode, per file
    ShortString<200> STR200;  // first text: the code or key
    ShortString<240> STR240;  // second text, usually a description
    ShortString<250> STR250;  // third text: a note, a path, a nature
    char _filler701[3];
    std::int32_t INTERI[13];  // integers 1 to 13: INTERI[i - 1]
    char _filler756[4];
    double DOUBL[5];          // reals 1 to 5: DOUBL[i - 1]; real 1 is the key of searches kind 2
};
static_assert(sizeof(REC_TABELLA) == 800);
CHECK_OFFSET(REC_TABELLA, ID, 0);
CHECK_OFFSET(REC_TABELLA, CHIRIF, 4);
CHECK_OFFSET(REC_TABELLA, STR200, 8);
CHECK_OFFSET(REC_TABELLA, STR240, 209);
CHECK_OFFSET(REC_TABELLA, STR250, 450);
CHECK_OFFSET(REC_TABELLA, INTERI, 704);
CHECK_OFFSET(REC_TABELLA, DOUBL, 760);

template <class F>
void forEachText(REC_TABELLA& r, F&& f)
{
    f(r.STR200);
    f(r.STR240);
    f(r.STR250);
}

inline REC_TABELLA TABELLA;               // search key; record handed to INSERISCI_TABELLA
inline REC_TABELLA TABELLA_TROVATA;       // result of the finds and searches
inline REC_TABELLA TABELLA_LETTA;         // read buffer
inline REC_TABELLA TABELLA_APPOGGIO;      // shift buffer
inline REC_TABELLA IMPOSTAZIONI_FATTURE;  // the invoice settings loaded by editors and printers

void AZZERA_TABELLA(REC_TABELLA& r);
void RIEMPI_SPAZI_TABELLA(REC_TABELLA& r);
void TOGLI_SPAZI_TABELLA(REC_TABELLA& r);
bool CERCA_TABELLA_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione);
// Kinds: 1 first text equal (trimmed), 2 real 1 within 0.00001.
bool CERCA_TABELLA(int tipo, REC_TABELLA chiave, const QString& percorso);
void CANCELLA_TABELLA_PER_ID(std::int32_t id, const QString& percorso);
// TABELLA inserted in the order of its first (kind 1) or second (kind 2) text, under the file's lock.
void INSERISCI_TABELLA(int tipo, const QString& percorso);
// TEMP/"TABELLA.TXT": the first text of every record of the table, one per line.
void ESPORTA_TABELLA_TESTO(const QString& percorso);
// The lines of a drop-down list of a table: its first texts, through
// ESPORTA_TABELLA_TESTO.
QStringList TESTI_TABELLA(const QString& percorso);

namespace dati {
// Whether a record matches the key of a search of that kind (as CERCA_TABELLA).
bool CHIAVE_TABELLA_UGUALE(int tipo, const REC_TABELLA& r, const REC_TABELLA& chiave);
Scansione<REC_TABELLA> CERCA_TABELLA(int tipo, const REC_TABELLA& chiave, const QString& percorso);
REC_TABELLA INSERISCI_TABELLA(int tipo, const QString& percorso, const REC_TABELLA& nuova);
// The first record of a one-record settings file; nothing when it is missing or empty.
std::optional<REC_TABELLA> LEGGI_IMPOSTAZIONI(const QString& percorso);
// Rewrites a one-record settings file (of any record type) with this record
// alone, filled with blanks, in one unit of work under the file's lock: a write
// that fails leaves the old record (files::FileError).
template <class R>
void SALVA_IMPOSTAZIONI(const QString& percorso, R impostazioni)
{
    RIEMPI(impostazioni);
    ESEGUI_IN_UNITA(QFileInfo(percorso).fileName(), [&] {
        const BloccoFile blocco(percorso);
        files::writeRecords(percorso, std::vector<R>{impostazioni});
    });
}
} // namespace dati
