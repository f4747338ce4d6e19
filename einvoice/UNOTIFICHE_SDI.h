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
// root, in the SDI's messages namespace, is the notification of the code its
// name gives, with an IdentificativoSdI of digits and a NomeFile naming the
// company's e-invoice file of the progressive in the attachment's name.
QString NOTIFICA_NON_VALIDA_SDI(const QByteArray& contenuto, const QString& nomeAllegato, const TipoNotificaSdi& tipo);

struct NotificaRegistrata {
    bool documentoTrovato = false;
    bool ignorata = false;    // a name or year refused, a file unread: nothing written, `riga` says why
    QString riga;             // the result line the reader shows
    QString cartellaRegistro; // the register's folder name ("\FATTURE_IMM"), when found
    REC_DOCUMENTO documento;  // the register record as it was found
};

// The mailbox reader's registration of one notification attachment: its bytes,
// its name as received, its code and the certified-mail message's date. Saves the
// copy in the "SDI" folder of the year its progressive names, records it in the
// document's register record and history (one entry for a notification met
// twice), and on a rejection blanks the progressive and deletes the document's
// e-invoice file and its ".P7M" twin from "_ELETTRONICHE": all in one unit of
// work. A name that is not a plain file name, or whose year letter gives no
// year kept: nothing written, the line tells why. A data file that fails throws
// files::FileError with nothing written.
NotificaRegistrata REGISTRA_NOTIFICA_SDI(const QByteArray& contenuto, const QString& nomeAllegato,
                                         const TipoNotificaSdi& tipo, double data);

// The exchange-folder reader's registration of the notification file at
// `percorso` in the intermediary's folder: as the mailbox reader's, with the
// name upper-cased as ALLEGATO and as the copy's name, no file deleted on a
// rejection, and the file moved (not copied) into the year's "SDI" folder
// whether its document is found or not, in the unit of work of the
// registration. A file that cannot be read, a name refused or a year not kept:
// the file stays, nothing written, the line tells why.
// The date recorded is that of the signature: the first "<xades:SigningTime>"
// value, YYYY-MM-DD...; 0 when the tag is missing or the date does not read.
NotificaRegistrata REGISTRA_NOTIFICA_TERZI_SDI(const QString& percorso, const TipoNotificaSdi& tipo);
