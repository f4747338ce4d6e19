#pragma once

// The registration of one SDI notification of an issued e-invoice: the document
// it concerns found by the progressive in the file's name, the code recorded in
// the register record, the history <id>.SDI, the SDI identifier of a delivery
// receipt, and a rejection undone so that the document can be sent again.
// Shared by the reader of the certified mailbox and the reader of the
// intermediary's exchange folder.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO_SDI.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The text by which a notification's file name is recognised as one of the
// company's own: the identifier that names the company's e-invoice files
// (dati::IDENTIFICATIVO_AZIENDA of INTESTAZIONE), upper case.
QString CHIAVE_NOTIFICHE_SDI();

// The code of a notification attached to a certified-mail message: "_RC_" sought
// in the upper-cased name, the other markers in the name as received, the last
// marker of the table found winning; none without a marker.
std::optional<TipoNotificaSdi> NOTIFICA_ALLEGATO_SDI(const QString& nomeAllegato);

// The code of a notification file of the intermediary's exchange folder: every
// marker of the table sought in the upper-cased name, the last found winning.
std::optional<TipoNotificaSdi> NOTIFICA_FILE_TERZI_SDI(const QString& nomeFile);

// Why an attachment named as a notification of the company's is no such
// notification; empty when it is one: well-formed XML without DOCTYPE whose
// root, in the namespace of either of the SDI's message schemas (the public
// administration's flow, or the businesses' and private customers'), is the
// notification of the code its name gives as that schema names it, with an
// IdentificativoSdI as that schema types it (digits; up to 36 characters) and a
// NomeFile naming the company's e-invoice file of the progressive in the
// attachment's name.
QString NOTIFICA_NON_VALIDA_SDI(const QByteArray& contenuto, const QString& nomeAllegato, const TipoNotificaSdi& tipo);

struct NotificaRegistrata {
    bool documentoTrovato = false;
    bool ignorata = false;    // a name or year refused, a file unread: nothing written, `riga` says why
    QString riga;             // the result line the reader shows
    QString avviso;           // a discard of another transmission of the file: what the reader tells of it
    QString cartellaRegistro; // the register's folder name ("\FATTURE_IMM"), when found
    REC_DOCUMENTO documento;  // the register record as it was found
};

// The mailbox reader's registration of one notification attachment: its bytes,
// its name as received, its code and the certified-mail message's date. Saves the
// copy in the "SDI" folder of the year its progressive names, records it in the
// document's register record and history (one entry for a notification met
// twice), and on a rejection blanks the progressive and deletes the document's
// e-invoice file and its ".P7M" twin from "_ELETTRONICHE": all in one unit of
// work. A discard of another transmission of the same file (an NS for a
// duplicate file name, or a discard naming another identifier than the one the
// document holds from a delivery or an outcome) is only recorded in the
// history: progressive, files and last code stay, and `avviso` says so. A
// name that is not a plain file name, or whose year letter gives no year kept:
// nothing written, the line tells why. A data file that fails throws
// files::FileError with nothing written.
NotificaRegistrata REGISTRA_NOTIFICA_SDI(const QByteArray& contenuto, const QString& nomeAllegato,
                                         const TipoNotificaSdi& tipo, double data);

// The exchange-folder reader's registration of the notification file at
// `percorso` in the intermediary's folder: as the mailbox reader's, with the
// name upper-cased as ALLEGATO and as the copy's name, no file deleted on a
// rejection, and the file moved (not copied) into the year's "SDI" folder
// whether its document is found or not, in the unit of work of the
// registration. A file that cannot be read, a name refused or a year not kept:
// the file stays, nothing written, the line tells why. A discard of another
// transmission is told apart as the mailbox reader's is.
// The date recorded is that of the signature: the first "<xades:SigningTime>"
// value, YYYY-MM-DD...; 0 when the tag is missing or the date does not read.
NotificaRegistrata REGISTRA_NOTIFICA_TERZI_SDI(const QString& percorso, const TipoNotificaSdi& tipo);

// Whether the notification attachment (its bytes, its name as received, its
// code) is recorded already in the history of the document it concerns: the
// document of the progressive in its name or, when no document holds that
// progressive any longer (a rejection blanked it, the document went again
// under another), the document whose history records this very notification.
// Nothing is written. False for a name or a year refused; a data file that
// fails throws files::FileError.
bool NOTIFICA_GIA_REGISTRATA_SDI(const QByteArray& contenuto, const QString& nomeAllegato, const TipoNotificaSdi& tipo);
