#pragma once

// The documents of one register dated in a period, as the register searches
// list them: each year folder of the period that PER_OGNI_ANNO accepts, its
// "REGISTRO.DAT" in file order (stock/UKIT_REGISTRI), and of each document the
// search keeps its general data <id>.DGD and, when it asks for them, its lines
// <id>.DTT, each file read once and the register folder listed once a year.
//
//     dati::PER_OGNI_DOCUMENTO_DEL_PERIODO(periodo, {.cartella = QStringLiteral("DDT"),
//                                                    .scelta = [](const REC_DOCUMENTO& d) { return d.CAUSALE == 0; },
//                                                    .conRighe = [](const REC_DOCUMENTO&) { return true; }},
//                                          [&](const dati::DocumentoDelPeriodo& d) { ... d.dati.LOCALITA ... });
//
// Nothing is written and nothing is locked.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace dati {

// A document kept, valid only during the call: its register record as stored,
// its general data (blank, as AZZERA_DATI_DOCUMENTO leaves it, when <id>.DGD is
// missing or empty) and its lines in file order (none when they were not asked
// for or <id>.DTT is missing).
struct DocumentoDelPeriodo {
    int anno = 0;
    const REC_DOCUMENTO& documento;
    const REC_DATI_DOCUMENTO& dati;
    std::span<const REC_DETTAGLIO> righe;
};

struct RicercaRegistro {
    QString cartella; // the register folder of each year folder: "DDT", "ACQ_CARDDT"
    // Which documents of the period are kept; unset: all of them.
    std::function<bool(const REC_DOCUMENTO&)> scelta;
    // Of the documents kept, those whose lines are read; unset: none.
    std::function<bool(const REC_DOCUMENTO&)> conRighe;
};

// Each document of the register dated in the period (its day, both ends
// included) that the search keeps, year after year, in file order. A damaged
// register or document file throws files::FileError naming it.
void PER_OGNI_DOCUMENTO_DEL_PERIODO(const Periodo& periodo, const RicercaRegistro& ricerca,
                                    const std::function<void(const DocumentoDelPeriodo&)>& documento);

} // namespace dati

// The list of a register search (StampaElencoStock): "TIMES NEW ROMAN" at
// `corpo` points, the table `mezzaLarghezza` widths of "Z" either side of the
// page's centre; the title on line 3, the titles' box from line 4 to 5.5 with
// the bold titles on line 5, it and the column rules in a pen twice the rows';
// the rows from line 5.5, 1.3 lines each with a rule under it, a new page once
// a row would start below 10 lines above the bottom; the lines of the totals
// one line apart under the last row.
DisposizioneElenco DISPOSIZIONE_RICERCA(double corpo, double mezzaLarghezza);

// A text too wide for its column: from `da` points down to 4.5, half a point at a time.
report::FontSizes ADATTA_RICERCA(double da);

// The list's title: the caption, then the moment of the search in brackets.
QString TITOLO_RICERCA(const QString& caption, const QDateTime& momento);

// The totals of a register search, on two lines: "TOTALE   " and the sum of the
// amounts, "(Imponibile  " and the sum of the taxable amounts, each 12 wide with
// 2 decimals.
QString TOTALI_RICERCA(double totale, double imponibile);

// The document that took a listed one, as NUMERO_COLLEGATO "-" DATA_COLLEGATA.
QString DOCUMENTO_COLLEGATO(const REC_DOCUMENTO& documento);

// The party or deposit the user picks in the list picker on that file ("DITTE.DAT",
// "MAGAZZINI.TAB"), as the file holds it; none when nothing was picked or the
// record is no longer there.
std::optional<REC_DITTA> SCEGLI_DESTINATARIO(const QString& percorso);

// A party filter as its box shows it: the name and second line, the town and
// province, the VAT number and tax code, on three lines.
QString TESTO_DESTINATARIO(const REC_DITTA& ditta);
