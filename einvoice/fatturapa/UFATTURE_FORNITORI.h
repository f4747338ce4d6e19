#pragma once

// Received supplier e-invoices: the list of one folder's invoice files into the
// work file "ELENCO.XML", and the conversion of one file into the hand-over of a
// purchase document (APPELE.DAT, 1.DGD, 1.DTT of the temporary folder and the
// buffers DOCUMENTO_LETTO, DATI_DOCUMENTO, DETTAGLIO, TABELLA_LETTA).

#include "core/UGLOBALI_DITTE.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// The walk state of a conversion: 0 before the supplier, 1 inside it, 2 after its
// Nazione, 3 inside a body, 4 after the body's Numero, 5 inside DatiRitenuta,
// 6 inside DatiDDT, 7 inside a line, 8 from the first DatiRiepilogo on.
inline int STATO_LETTURA = 0;

// The first value of an element in a text searched as a string (a received
// file's text of every character from the blank up, as QString or as bytes):
// from the end of the first "<elemento>" to the first "</elemento>" after it.
// Without that closing tag: the rest of the text when `finoAllaFine`, else none;
// none without the opening tag.
template <class Testo>
std::optional<Testo> VALORE_ELEMENTO_XML(const Testo& testo, const Testo& elemento, bool finoAllaFine)
{
    const Testo apre = Testo("<") + elemento + Testo(">");
    const qsizetype da = testo.indexOf(apre);
    if (da < 0)
        return std::nullopt;
    const qsizetype inizio = da + apre.size();
    const qsizetype fine = testo.indexOf(Testo("</") + elemento + Testo(">"), inizio);
    if (fine < 0)
        return finoAllaFine ? std::optional<Testo>(testo.mid(inizio)) : std::nullopt;
    return testo.mid(inizio, fine - inizio);
}

// The text of an element as a received file holds it, its predefined entities
// and character references resolved.
QString TESTO_SENZA_ENTITA_XML(const QString& testo);

// Rewrites "ELENCO.XML" of the temporary folder with one REC_DITTA per invoice
// file of the folder ("*.XML.*", any letter case). `filtro`: 'F' invoices only,
// 'N' credit notes only (TD04 and TD08), 'T' every file
// whatever its kind and date, any other character every kind; but for 'T' a file
// is listed only when its date lies from `dal` to `al` + 1. The SDI identifier and
// the reception date come from the reception file "<name>_DR_*" of SDI_DOWNLOAD.
// Returns the files left out because they could not be read, one line each:
// "<file>: <reason>". A failing write of ELENCO.XML throws files::FileError.
QStringList ELENCO_FATTURE_FORNITORI(const QString& cartella, QChar filtro, double dal, double al);

// Converts the invoice file into the hand-over of a purchase document, all of it
// or nothing: false with the reason in `errore` and every hand-over file and
// buffer as it was.
bool XML_A_DOCUMENTO(const QString& percorso, QString& errore);

// "ELENCO.XML" of the temporary folder, the list ELENCO_FATTURE_FORNITORI writes.
QString PERCORSO_ELENCO_FATTURE();

// The files a listing skipped, told to the user in one message; none: nothing.
void AVVISA_FATTURE_SALTATE(const QStringList& saltate);

// The invoice the user picks among the files waiting in "SDI_DA_REGISTRARE" of
// the start folder: the folder listed with the filter (ELENCO_FATTURE_FORNITORI,
// from 01/01/2000 to today; the files skipped told), then the list picker on
// "ELENCO.XML". None when the list failed (told), nothing was picked or the
// record is gone.
std::optional<REC_DITTA> SCEGLI_FATTURA_DA_REGISTRARE(QChar filtro);

// The name of an invoice's file without its folder (the list keeps its path).
QString NOME_FILE_FATTURA(const REC_DITTA& fattura);

// The layouts in which a received invoice is shown, as the radio group
// "Mostra la fattura elettronica nel formato:" offers them.
enum class FormatoFattura { AgenziaEntrate = 0, Torvenal = 1, Classica = 2 };
QStringList VOCI_FORMATO_FATTURA();
