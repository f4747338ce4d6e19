#pragma once

// The document registers of a year as the enquiries read them, purchase or
// sales alike: "REGISTRO.DAT" of each register folder asked for and the lines
// <id>.DTT of each of its documents, read once per run, in file order, and the
// lines indexed by their code. Each enquiry keeps its own rule (which registers
// in which order, which documents count, the first or the last line) and walks
// what was read instead of reading the files again:
//
//     const dati::RegistriAnno anno(2026, {{2, "DDT"}, {10, "DDT_10000"}},
//                                   [](const REC_DOCUMENTO& d) { return d.CAUSALE == 0; });
//     for (const dati::RegistroLetto& registro : anno.registri())
//         for (const dati::DocumentoRegistro& d : registro.documenti)
//             ... d.documento.NUMERO, d.righe ...
//
// The purchase registers (stock/UKIT_ACQUISTI) and the outgoing empties
// (stock/UKIT_VUOTI) read through it. Nothing is written and nothing is locked:
// a register another workstation is writing is read as it stands.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/files/KeyIndex.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace files {
class FolderNames;
} // namespace files

namespace dati {

// A register folder of the year folder ("DDT", "FATTURE_ACC_10000",
// "ACQ_CARFAT"), with the document kind the caller knows it by.
struct Registro {
    std::int32_t tipo = 0;
    QString cartella;
};

// A document of a register with its lines, as stored.
struct DocumentoRegistro {
    std::int32_t registro = 0; // the kind of its register (Registro::tipo)
    QString cartella;          // the folder of its register
    REC_DOCUMENTO documento;
    std::vector<REC_DETTAGLIO> righe; // its <id>.DTT in file order; none when the file is missing
    // The names of its register's folder as the walk that hands it over
    // (PER_OGNI_DOCUMENTO, PER_OGNI_TESTATA) found them, for a reader of the
    // files beside it (<id>.PGM) that lists the folder no second time; valid
    // during the call only. None from RegistriAnno.
    const files::FolderNames* nomiCartella = nullptr;
    // Its register's folder as the disk spells it, from the walks.
    QString percorsoCartella;
};

// A line of a document, with its document; both stay where they are for as
// long as the reader that gave them.
struct RigaRegistro {
    const DocumentoRegistro* documento;
    const REC_DETTAGLIO* riga;
};

// A map by article code looked up by a view of the code's trimmed bytes, as a
// record stores them: no string is made for a lookup, only for a code met the
// first time. The registers' index by code, and any reader's that totals or
// prices by code.
struct HashCodice {
    using is_transparent = void;
    std::size_t operator()(std::string_view codice) const { return std::hash<std::string_view>{}(codice); }
};
template <class V>
using PerCodice = std::unordered_map<std::string, V, HashCodice, std::equal_to<>>;

// A register as read: its documents in file order (its number order).
struct RegistroLetto {
    Registro registro;
    std::vector<DocumentoRegistro> documenti;
};

// The registers of one year folder, read when it is made. A missing register or
// lines file reads as empty; so does every register of a year outside
// 2001-2037, which no year folder of the system stands for. A damaged file
// throws files::FileError naming it.
class RegistriAnno {
public:
    // Which documents a reader keeps: the others are passed by, and their lines
    // file is not read.
    using Scelta = std::function<bool(const REC_DOCUMENTO&)>;

    // The registers of these folders, in this order; a folder asked for twice is
    // read once, in its first place. Without `scelta` every document is kept.
    RegistriAnno(int anno, const std::vector<Registro>& registri, const Scelta& scelta = {});
    RegistriAnno(const RegistriAnno&) = delete;
    RegistriAnno& operator=(const RegistriAnno&) = delete;

    int anno() const { return m_anno; }

    // Every register asked for, in the order asked.
    const std::vector<RegistroLetto>& registri() const { return m_registri; }

    // The documents kept of the register of that folder (as asked, whatever the
    // case of the folder on the disk), in file order; none for a register
    // missing or not asked for.
    const std::vector<DocumentoRegistro>& documenti(const QString& cartella) const;

    // The lines of the code (compared trimmed): register after register in the
    // order asked, within each its documents and their lines in file order. The
    // index by code is made at the first call: a reader that only walks the
    // documents never pays for it.
    const std::vector<RigaRegistro>& righe(std::string_view codice) const;

private:
    void indicizza() const;

    int m_anno;
    std::vector<RegistroLetto> m_registri;
    mutable bool m_indicizzato = false;
    // the lines of each code: its place in m_righePerCodice
    mutable files::KeyIndex m_perCodice;
    mutable std::vector<std::vector<RigaRegistro>> m_righePerCodice;
};

// The invoice and credit-note registers of a year in their order, each with
// its kind: "FATTURE_XAB" to "FATTURE_ACC" (1 to 5), FATTURE_ACC_<code> (6) of
// every deposit of the deposit list (CREA_ELENCO_MAGAZZINI, which rewrites TEMP
// "MAGAZZINI.TAB"), "NOTE_CREDITO" (7).
std::vector<Registro> REGISTRI_FATTURE();

// How a walk finds the lines files of the documents it keeps: each file by its
// name, the folder listed only at a name not found as spelled (every walk: opening
// a file costs less than listing a folder of a year's documents); or the
// register's folder listed once, at its start.
enum class RicercaRighe { ELENCO_CARTELLA, PER_NOME };

// The documents of one party alone (REC_DOCUMENTO.CODICE_DITTA), for a walk over
// one customer's or supplier's: the file layer's index of each register by party
// finds their headers, and no other header is read. The party's headers of each
// register are kept for the process while the register stands as it was
// (files::KeyedFileMemo): a walk of the same party again reads no register that
// did not change, and the lines of the party's documents alone.
using SoloDitta = std::optional<std::int32_t>;

// The same documents one at a time, each with its lines, for a walk that keeps
// nothing of a document once past it (the totals of a register, a summary):
// the registers of the year in the order asked, as RegistriAnno reads them, the
// lines read into memory that serves the next document. The document handed
// over is valid only during its call.
void PER_OGNI_DOCUMENTO(int anno, const std::vector<Registro>& registri,
                        const std::function<void(const DocumentoRegistro&)>& documento,
                        const RegistriAnno::Scelta& scelta = {},
                        RicercaRighe ricerca = RicercaRighe::PER_NOME, SoloDitta ditta = {});

// The same walk of the headers alone: no lines file is read and `righe` stays
// empty, for a reader of the files beside a document (its payments) that needs
// no lines.
void PER_OGNI_TESTATA(int anno, const std::vector<Registro>& registri,
                      const std::function<void(const DocumentoRegistro&)>& documento,
                      const RegistriAnno::Scelta& scelta = {});

// The headers of the same walk that `scelta` takes, appended to `testate` as
// stored: room for a whole register is made at its first header taken, the
// list at least doubled each time, so that a list of years of documents is not
// moved again and again as it grows.
void AGGIUNGI_TESTATE(int anno, const std::vector<Registro>& registri, const RegistriAnno::Scelta& scelta,
                      std::vector<REC_DOCUMENTO>& testate);

// The path of the lines file of a document that walk handed over, as the system
// spells it; and its lines read into `righe` as PER_OGNI_DOCUMENTO reads them
// (none when the file is missing), during the walk's call: a reader that needs
// the lines of some documents only.
QString PERCORSO_RIGHE(const DocumentoRegistro& documento);
void LEGGI_RIGHE(const DocumentoRegistro& documento, std::vector<REC_DETTAGLIO>& righe);

} // namespace dati
