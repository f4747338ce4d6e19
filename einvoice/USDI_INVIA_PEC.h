#pragma once

// What the certified-mail sending form shares with the forms that open it (the
// sending driver, the refusal of a received e-invoice) and with the signing wait.
// The caller sets the file, the signature flag (false), MODO_SCELTA and
// DOCUMENTO_LETTO, and PEC_INVIATA to false, then shows the form; it reads
// PEC_INVIATA and, in a batch, INTERROMPI.

#include <QString>

// The full path of the XML file to send.
inline QString FILE_DA_INVIARE;
// Refusal: the received e-invoice that "Mostra" displays.
inline QString FILE_DA_MOSTRARE;
// Set by the signing wait when the signed copy (FILE_DA_INVIARE + ".P7M", in
// whatever case the disk holds it) exists: that copy is attached instead.
inline bool FIRMA_ESEGUITA = false;
// True once the SMTP server accepted the message.
inline bool PEC_INVIATA = false;
// The path attached and the name (at most 50 characters) the texts carry.
inline QString FILE_ALLEGATO;
inline QString NOME_ALLEGATO;
