#pragma once

// The payments of a registered document and its paid state: the payments file
// <id>.PGM beside the document's register (REC_PAGAMENTO entries in the order
// they were entered, each numbered once, the highest number + 1) and
// REC_DOCUMENTO.STATO_PAGAMENTO of its register record. The payment form, the
// payment list and whoever records a payment for a document write them here,
// the payment and the state together or neither.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/files/FileMemo.h"
#include "platform/files/Paths.h"

#include <QString>

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace dati {

struct DocumentoRegistro;

// What became of a payment handed to SALVA_PAGAMENTO.
enum class EsitoPagamento {
    REGISTRATO,            // the payment and the paid state are written
    PAGAMENTO_NON_TROVATO, // the payment modified is no longer in the file: nothing written
    DOCUMENTO_NON_TROVATO, // the document's id is not in its register: nothing written
    CANCELLAZIONE_SENZA_DOCUMENTO, // payments to remove of a document no longer in its register: nothing written
};

// Why nothing was written, in Italian; empty for REGISTRATO.
QString MESSAGGIO_PAGAMENTO(EsitoPagamento esito);

// The register of a stored header (kinds 1 to 8 in the invoice registers, 11 to
// 16 in the purchase ones) and the payments file beside it.
QString REGISTRO_DEL_DOCUMENTO(const REC_DOCUMENTO& documento);
QString FILE_PAGAMENTI(const REC_DOCUMENTO& documento);

// The document's payments in file order, as stored; none when the file is missing.
std::vector<REC_PAGAMENTO> PAGAMENTI_DEL_DOCUMENTO(const REC_DOCUMENTO& documento);

// The files beside the documents of one year's registers (<id>.PGM, <id>.DGD)
// as a walk of the registers meets them (PER_OGNI_TESTATA, PER_OGNI_DOCUMENTO
// of stock/UKIT_REGISTRI): found in the walk's listing of the register folder,
// or for a document handed otherwise each register folder listed once, so a
// document without such a file costs no search of the disk.
class FileDeiDocumenti {
public:
    explicit FileDeiDocumenti(int anno);

    // The path of the document's file with that extension ("PGM") as the disk
    // spells it; empty when there is none.
    QString percorso(const DocumentoRegistro& documento, const QString& estensione);
    // The path as the system spells the name, in the folder of a walk that has
    // not listed it: to be opened unasked whether it stands, percorso() asked
    // only when it does not open. Empty when the folder's names are at hand.
    QString comeScritto(const DocumentoRegistro& documento, const QString& estensione) const;

private:
    QString m_anno;
    std::map<QString, files::FolderNames> m_cartelle;
};

// One kind of file beside the documents of one year's registers (their
// payments <id>.PGM, their general data <id>.DGD), read as the walk meets the
// documents, each opened and read once into memory that serves the next.
class VociDeiDocumenti {
public:
    // `estensione` without the dot ("PGM").
    VociDeiDocumenti(int anno, QString estensione) : m_file(anno), m_estensione(std::move(estensione)) {}

    // The entries of the document's file in file order, as stored, valid until
    // the next call; none when the file is missing. A damaged file throws
    // files::FileError naming it.
    std::vector<REC_DATI_DOCUMENTO>& del(const DocumentoRegistro& documento);

    // What `riassumi` makes of the document's entries (none when the file is
    // missing), kept in `memo` while the file keeps its identity: a reader run
    // again opens no such file that did not change.
    template <class T, class F>
    T riassunto(const DocumentoRegistro& documento, files::FileMemo<T>& memo, F&& riassumi)
    {
        // the memo's own question whether the file changed tells whether it
        // stands as spelled; one that does not is read through del() every time
        if (const QString spelled = m_file.comeScritto(documento, m_estensione); !spelled.isEmpty())
            return memo.valueOf(spelled, [&] { return riassumi(std::span<const REC_DATI_DOCUMENTO>(del(documento))); });
        const QString percorso = m_file.percorso(documento, m_estensione);
        if (percorso.isEmpty())
            return riassumi(std::span<const REC_DATI_DOCUMENTO>());
        return memo.valueOf(percorso, [&] { return riassumi(std::span<const REC_DATI_DOCUMENTO>(leggi(percorso))); });
    }

private:
    std::vector<REC_DATI_DOCUMENTO>& leggi(const QString& percorso);

    FileDeiDocumenti m_file;
    QString m_estensione;
    std::vector<REC_DATI_DOCUMENTO> m_letti;
};

// The payments files of the documents of one year's registers.
class PagamentiAnno : public VociDeiDocumenti {
public:
    explicit PagamentiAnno(int anno) : VociDeiDocumenti(anno, QStringLiteral("PGM")) {}

    // The sum of the document's payments; 0 without a payments file.
    double pagato(const DocumentoRegistro& documento);
};

// Records a payment of the document and sets its paid state (STATO_PAGAMENTO:
// SALDO or ACCONTO) as one unit of work, both under their files' locks. A
// payment numbered 0 is a new one: it takes the highest number of the file + 1
// and goes after the last entry (the file is created when missing). A payment
// numbered above 0 replaces in place the entry of that number, which keeps its
// place. The register record is found by the document's id, wherever another
// workstation's insert moved it, and rewritten in place. The entry is written
// blank-filled; `pagamento` comes back with its number.
//
// Inside a larger unit of work it is a part of that work. A file that fails
// throws files::FileError, and nothing is written.
EsitoPagamento SALVA_PAGAMENTO(const REC_DOCUMENTO& documento, REC_PAGAMENTO& pagamento, std::int32_t stato);

// Removes the payments of those numbers from the document's payments file, the
// others keeping their numbers and their order (an entry another workstation
// added meanwhile stays too), and sets the paid state to NESSUNO when none is
// left (an empty file stays); a paid state with payments left is not touched.
// One unit of work under both files' locks, as SALVA_PAGAMENTO. A document no
// longer in its register writes nothing (CANCELLAZIONE_SENZA_DOCUMENTO).
EsitoPagamento CANCELLA_PAGAMENTI(const REC_DOCUMENTO& documento, const std::vector<std::int32_t>& numeri);

} // namespace dati
