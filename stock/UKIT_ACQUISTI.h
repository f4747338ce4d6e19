#pragma once

// The purchase registers as the stock valuations and the production costs read
// them (dati::RegistriAnno of stock/UKIT_REGISTRI): "REGISTRO.DAT" of each
// register folder of a year folder and the lines <id>.DTT of each of its
// documents, in file order. A report that prices many lots walks the lines of
// every lot's code at once, in one pass over the registers, each keeping its
// own rule (the first or the last line, the dates of the documents):
//
//     dati::PER_OGNI_RIGA_DEI_CODICI(registri, dati::ANNI_PREZZI_ACQUISTO(anno), codici,
//                                    [&](std::size_t lotto, std::size_t documento, const REC_DETTAGLIO& r) {
//         ... r.PREZZO, r.LOTTO ...
//         return true; // false ends that lot's walk
//     });
//
// ArchivioAcquisti walks one code at a time over years it keeps in memory, in
// the same order. Nothing is written and nothing is locked: a register another
// workstation is writing is read as it stands.

#include "stock/UKIT_REGISTRI.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace dati {

// The registers of the supplier invoices, in the order the raw materials of a
// brew and the costs search them for prices: "ACQ_DIFFERITE", "ACQ_CARFAT",
// "ACQ_CARALT", "ACQ_DIVERSI" (kinds 12 to 15). The supplier transport
// documents (11) and credit notes (16) are not among them.
extern const std::vector<std::int32_t> REGISTRI_FATTURE_ACQUISTO;

// The years whose purchases price a lot held in `anno`: that year and the five
// before it, the newest first.
std::vector<int> ANNI_PREZZI_ACQUISTO(int anno);

// The register folders of these kinds (CARTELLE_ACQUISTI), in this order, for
// a walk of the documents (PER_OGNI_DOCUMENTO).
std::vector<Registro> REGISTRI_ACQUISTO(const std::vector<std::int32_t>& tipi);

// A document of a purchase register with its lines, as stored; `registro` is
// its register's kind, 11 "ACQ_CARDDT" to 16 "ACQ_NOTE_CRED".
using DocumentoAcquisto = DocumentoRegistro;

// A line of a purchase document, with its document; both stay where they are
// for as long as the reader that gave them.
using RigaAcquisto = RigaRegistro;

// The purchase registers of one year folder, read when it is made, as
// RegistriAnno reads them.
class AcquistiAnno {
public:
    // The registers of these kinds (CARTELLE_ACQUISTI), in this order.
    AcquistiAnno(int anno, const std::vector<std::int32_t>& registri);
    AcquistiAnno(const AcquistiAnno&) = delete;
    AcquistiAnno& operator=(const AcquistiAnno&) = delete;

    int anno() const { return m_registri.anno(); }

    // The documents of a register, in file order (its number order); none for a
    // register missing or not asked for.
    const std::vector<DocumentoAcquisto>& documenti(std::int32_t registro) const;

    // The lines of the code (compared trimmed): register after register in the
    // order asked, within each its documents and their lines in file order.
    const std::vector<RigaAcquisto>& righe(std::string_view codice) const { return m_registri.righe(codice); }

private:
    RegistriAnno m_registri;
};

// Many walks at once, walk i over the lines of the code codici[i] (compared
// trimmed) of the purchase registers of these kinds in the years `anni`, each
// as ArchivioAcquisti::perOgniRiga walks them for its code, in one pass over the
// registers: each lines file read once into memory that serves the next,
// nothing kept, and a year read only while a walk goes on. `visita` is handed
// the walk, the document (numbered in the pass, so that two lines of one
// document have the same) and the line, valid during the call only; false ends
// that walk.
void PER_OGNI_RIGA_DEI_CODICI(
    const std::vector<std::int32_t>& registri, const std::vector<int>& anni, const std::vector<std::string_view>& codici,
    const std::function<bool(std::size_t cammino, std::size_t documento, const REC_DETTAGLIO& riga)>& visita);

// The purchase registers of the years a run needs: each year is read the first
// time it is asked for and kept for the rest of the run, so a run reads every
// register and lines file once however many lots it prices.
class ArchivioAcquisti {
public:
    // The registers of these kinds, in this order, of every year.
    explicit ArchivioAcquisti(std::vector<std::int32_t> registri);

    const AcquistiAnno& anno(int anno);

    // The lines of the code year after year in the order given, each year as
    // `righe` orders them, until `visita` returns false; a year is read only when
    // the walk reaches it. False when `visita` stopped the walk.
    bool perOgniRiga(std::string_view codice, const std::vector<int>& anni,
                     const std::function<bool(const RigaAcquisto&)>& visita);

private:
    std::vector<std::int32_t> m_registri;
    std::map<int, std::unique_ptr<AcquistiAnno>> m_anni;
};

} // namespace dati
