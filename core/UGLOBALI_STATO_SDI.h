#pragma once

// Where an issued e-invoice stands: the SDI's notification codes with their
// status texts and the rejection rule; the state a sales document keeps of its
// e-invoice (the register record's PROGRESSIVO_INVIO, DATA_SDI and
// ULTIMO_CODICE_SDI, the history <id>.SDI beside it, the IDENTIFICATIVO_SDI of
// its general data) and the one routine that changes it; the two settings files
// of the certified-mail readers, "DATE.SDI" and "FATTURAPA.TXT".

#include "core/UGLOBALI_DOCUMENTI.h"

#include <QString>

#include <optional>
#include <vector>

// TIPO_NOTIFICA_SDI: a notification's code, the marker that tells it in the
// notification's file name, and the status text the history keeps (with its
// trailing blank, as stored).
struct TipoNotificaSdi {
    QString codice;
    QString marcatore; // empty for the sending entry
    QString testoStato;
};

namespace TIPO_NOTIFICA_SDI {
inline const QString INVIATA = QStringLiteral("--");           // the file handed over
inline const QString RICEVUTA_CONSEGNA = QStringLiteral("RC"); // carries the SDI identifier
inline const QString SCARTO = QStringLiteral("NS");            // a rejection
inline const QString ESITO_RIFIUTO = QStringLiteral("EC02");   // the outcome that rejects
} // namespace TIPO_NOTIFICA_SDI

// Every code in the order of the table, the sending entry "--" last.
const std::vector<TipoNotificaSdi>& TIPI_NOTIFICA_SDI();

namespace dati {

// The code whose marker the file name holds; none for a file of no notification.
std::optional<TipoNotificaSdi> NOTIFICA_DEL_FILE(const QString& nomeFile);
// The status text of a code; empty for a code the table does not know.
QString TESTO_STATO_SDI(const QString& codice);
// A rejection: the code "NS", or any notification whose outcome is exactly "EC02".
// The document can then be corrected and sent again.
bool RIFIUTO_SDI(const QString& codice, const QString& esito);

// The history entry of a file handed over on `data`: the code "--", its status
// text and the file's name without its folder (its first 60 characters); every
// other field 0 or blank.
REC_STATO_SDI VOCE_INVIO_SDI(const QString& nomeFile, double data);

// The history entry written right after the sending entry of a file whose
// certified-mail server dropped the connection once the message had gone out:
// counted as sent, the server's acceptance missing. Dated `data`, the sending's
// code "--" (no notification of the SDI), the status text "Conferma del server
// PEC mancante: esito dell'invio incerto", the file's name as the sending
// entry's, in DESCRIZIONE the failure as the user was told it (each ";" a ",",
// so the SDI data's CSV keeps its columns), in NOTE_SDI what to do when the
// acceptance receipt never comes.
REC_STATO_SDI VOCE_INVIO_INCERTO_SDI(const QString& nomeFile, double data, const QString& errore);

// What a registration changes of the e-invoice state of a document; what is not
// given stays as it is.
struct StatoFatturaElettronica {
    std::optional<QString> progressivo;       // PROGRESSIVO_INVIO: the 5 characters, blank = none
    std::optional<double> dataSdi;            // DATA_SDI
    std::optional<QString> ultimoCodice;      // ULTIMO_CODICE_SDI
    std::optional<REC_STATO_SDI> voce;        // appended to <id>.SDI, created when missing
    bool voceSoloSeNuova = false;             // `voce` appended only when no entry is VOCI_SDI_UGUALI to it
    std::optional<QString> identificativoSdi; // IDENTIFICATIVO_SDI of <id>.DGD, only when the file exists
};

// Whether two history entries record the same notification: NOME_FILE,
// CODICE_ERRORE, DESCRIZIONE, NOTE_SDI, ESITO, CODICE_NOTIFICA and ALLEGATO
// equal, each trimmed (the date and the status text aside).
bool VOCI_SDI_UGUALI(const REC_STATO_SDI& a, const REC_STATO_SDI& b);

enum class EsitoStatoSdi {
    REGISTRATO,
    DOCUMENTO_NON_TROVATO, // no register, or the document's id is not in it: nothing written
};

// Writes the state into the document's register record (found by its id in
// "REGISTRO.DAT" of `cartellaRegistro`, wherever another workstation's insert
// moved it), its history and its general data, as one unit of work under the
// locks of the three files: all of it, or nothing. Inside a larger unit of work
// it is a part of that work. A file that fails throws files::FileError, and
// nothing is written.
EsitoStatoSdi REGISTRA_STATO_SDI(const QString& cartellaRegistro, const REC_DOCUMENTO& documento,
                                 const StatoFatturaElettronica& stato);

// The document's register record as stored in "REGISTRO.DAT" of
// `cartellaRegistro`, found by its id; none when the register or the id is not
// there. A damaged register throws files::FileError naming it.
std::optional<REC_DOCUMENTO> DOCUMENTO_NEL_REGISTRO(const QString& cartellaRegistro, const REC_DOCUMENTO& documento);

// The start dates of "DATE.SDI" that the certified-mail readers propose: the
// notifications' (REC_TABELLA.DOUBL[1]) and the supplier invoices' (DOUBL[2]).
enum class DataSdi { NOTIFICHE = 0, FORNITORI = 1 };

// The date proposed: the stored one, or 01/01/2019 for one below 40000 (before
// 06/07/2009, none included). A missing file is created with 01/01/2019 as that
// date, every other field initialised.
double DATA_PROPOSTA_SDI(DataSdi quale);
// Stores the date in its field, the other as it is (the file created when missing).
void SALVA_DATA_SDI(DataSdi quale, double data);

// The SDI's certified-mail domain: the sender filter without "FATTURAPA.TXT".
inline const QString MITTENTE_SDI = QStringLiteral("pec.fatturapa.it");
// The text a certified-mail message's sender must hold to be read: the first
// line of "FATTURAPA.TXT", MITTENTE_SDI without the file.
QString FILTRO_MITTENTE_SDI();
// Rewrites "FATTURAPA.TXT" with the filter as its only line; a blank filter
// changes nothing.
void SALVA_FILTRO_MITTENTE_SDI(const QString& filtro);

} // namespace dati
