#pragma once

// Where a received supplier e-invoice is put, whichever way it came (the
// certified mailbox or the intermediary's exchange folder): an invoice file
// into "SDI_DOWNLOAD" (the archive) and "SDI_DA_REGISTRARE" (waiting for a
// purchase editor or a refusal); a metadata file of the SDI (its name holds
// "_MT_", any case) into "SDI_DOWNLOAD" only, with its reception file, the same
// name with "_DR_" for "_MT_". Each file is written whole under a temporary name
// and renamed over a file of the same name.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <unordered_set>
#include <vector>

// Whether the name is that of a metadata file.
bool FILE_METADATI_SDI(const QString& nome);

// The text of a file as the readers search it: every byte from 32 up, the
// others (line breaks included) dropped.
QByteArray TESTO_FILE_SDI(const QByteArray& contenuto);

// The first value of an element in such a text: from the end of its opening tag
// to its first closing tag; none when either is missing.
std::optional<QByteArray> VALORE_ELEMENTO_SDI(const QByteArray& testo, const QByteArray& elemento);

// Saves a received file under `nome` (a plain file name: NOME_ALLEGATO_VALIDO)
// as the text above says. `dataRicezione` (a day count) goes into the reception
// file of a metadata file as "<DATA_RICEZIONE>DD/MM/YYYY</DATA_RICEZIONE>"; 0
// leaves the element out. A failure throws files::FileError; the files saved
// before it stay. The files of one call are written all or none (a rename that
// fails aside). A name that is not a plain file name throws
// std::invalid_argument and writes nothing: the callers skip such a name first.
void SALVA_FILE_RICEVUTO_SDI(const QString& nome, const QByteArray& contenuto, double dataRicezione);

// Whether `nome` is the metadata file of the invoice file `fattura`: the
// invoice's name up to ".XML" followed by "_MT_", any case.
bool METADATI_DELLA_FATTURA_SDI(const QString& nome, const QString& fattura);

// The SDI identifier a metadata file gives, trimmed; empty when it gives none.
QString IDENTIFICATIVO_METADATI_SDI(const QByteArray& contenuto);

// The memo line of an invoice file not taken because it was received already.
QString RIGA_GIA_RICEVUTA_SDI(const QString& nome);

// The invoice files received already, as one pass of a download sees them: those
// of "SDI_REGISTRATE" and "SDI_DA_REGISTRARE", each folder listed once, with
// the SDI identifiers their reception files in "SDI_DOWNLOAD" give (read the
// first time an identifier is compared), and those the pass saved itself. An invoice comes again when a mailbox message moved
// before is read again or an intermediary leaves a file twice: it is not put
// waiting for registration a second time.
class FattureGiaRicevute {
public:
    FattureGiaRicevute();

    // Whether an invoice file of that name (any case) or, when not empty, of
    // that SDI identifier was received already.
    bool GIA_RICEVUTA(const QString& nome, const QString& identificativo) const;
    // An invoice file the pass has saved.
    void AGGIUNGI(const QString& nome, const QString& identificativo);

private:
    const std::unordered_set<QString>& identificativi() const;

    std::vector<QString> m_nomiCartelle; // the files of the two folders
    std::unordered_set<QString> m_nomi;  // every name, in capitals
    std::vector<QString> m_aggiunti;     // the identifiers of the files the pass saved
    mutable std::optional<std::unordered_set<QString>> m_identificativi;
};
