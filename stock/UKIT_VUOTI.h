#pragma once

// The returnable empties as the balance (FPROD_VUOTI_SIT) and the movement
// search (FPROD_VUOTI_RIC) count them. The empties that went out are never
// stored: an article whose default line says "Vuoto a rendere" (CAUZIONE 1)
// sends out, with every unit on a line of a sales document, one empty of its
// CODICE_VUOTO. The returns are the records of VUOTI<yyyy>.DAT that
// FPROD_VUOTI_MOV writes. Both enquiries count the outgoing side by the same
// rules, which live here; every data file is only read.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_REGISTRI.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The empties table "VUOTI.TAB" of CARTELLA_DATI_GEN: STR200 the code, STR240
// its description.
QString PERCORSO_TABELLA_VUOTI();
// "VUOTI.DAT" of the temporary folder: the rows of the last balance or search.
QString PERCORSO_RIGHE_VUOTI();

// The row of the empties table of that code (compared trimmed); none when the
// code is not there.
std::optional<REC_TABELLA> CERCA_VUOTO(const QString& codice);
// The row of the empties table the user picks in the list picker; none when he
// picks nothing.
std::optional<REC_TABELLA> SCEGLI_VUOTO();
// The party the user picks in the list of "DITTE.DAT", read again by its id;
// none when he picks nothing.
std::optional<REC_DITTA> SCEGLI_CLIENTE_VUOTI();

namespace dati {

// The returnable articles: those of "CODIFICHE.TAB", in its order, whose default
// line has CAUZIONE 1 (an article without one is not returnable), each a copy of
// the article with LOTTO its CODICE_VUOTO (the first 20 characters); with
// `descrizioneDelVuoto`, DESCRIZIONE the description of that code in the empties
// table when the code has a row there. Written into "CODIFICHE.TAB" of the
// temporary folder and returned.
std::vector<REC_ARTICOLO> CREA_CODIFICHE_VUOTI(bool descrizioneDelVuoto);

// The sales registers whose lines send empties out, in the order they are read:
// "XAB", "DDT", "NOTE_CONS", "FATTURE_XD", "FATTURE_ACC", "NOTE_CREDITO", then
// the accompanying invoices of every deposit of CREA_ELENCO_MAGAZZINI
// (FATTURE_ACC_<code>, kind 6), then the transport documents of every deposit
// (DDT_<code>, kind 10). The deferred and immediate invoices, the takings, the
// orders and the pro forma are not among them.
std::vector<Registro> REGISTRI_VUOTI();

// What the empties enquiries count.
struct FiltroVuoti {
    Periodo periodo;                     // both days included
    std::optional<std::int32_t> cliente; // a party's id; none: every customer
    QString codice;                      // an empties code, trimmed; empty: every code
};

// A line of a sales document that sent empties out, valid during its call.
struct UscitaVuoti {
    const DocumentoRegistro& documento;
    const REC_DETTAGLIO& riga;
    // The first returnable article of the line's code: LOTTO its empties code.
    const REC_ARTICOLO& articolo;
    // QUANTITA + OMAGGI - RESO of the line (sold, free, given back on the
    // document), negated in the credit notes.
    double quantita;
};

// The movements of empties of the period that the filter takes, year after year
// of the period (PER_OGNI_ANNO): first the outgoing lines of the year's registers
// (REGISTRI_VUOTI, `registri`) in their order, each register's documents and
// each document's lines in file order; then the returns of the year's
// VUOTI<yyyy>.DAT in file order. A document counts when it is the filter's
// customer's (an id above 0), is dated in the period and has CAUSALE 0 (a
// transport document for van sales or consignment sells nothing); a line of it
// when its code is one of `articoli` (CREA_CODIFICHE_VUOTI) whose empties code
// is the filter's. A return counts when it is the filter's customer's, dated in
// the period and of the filter's code. Missing registers, lines files and
// returns files give nothing; a damaged one throws files::FileError.
void PER_OGNI_MOVIMENTO_VUOTI(const std::vector<REC_ARTICOLO>& articoli, const std::vector<Registro>& registri,
                              const FiltroVuoti& filtro, const std::function<void(const UscitaVuoti&)>& uscita,
                              const std::function<void(const REC_ARTICOLO& reso)>& rientro);

} // namespace dati
