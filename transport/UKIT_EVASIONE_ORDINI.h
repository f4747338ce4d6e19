#pragma once

// The delivery of set-aside orders (FPROD_ORDINI_DOCUMENTO), without the form:
// which orders are open, the check list of a customer's, the lines of the
// ticked ones, and the confirmation that gives their goods back to their
// deposit, registers the delivering document and marks the orders. The work
// files, all in the temporary folder, are rewritten whole each time:
//
//     "ELENCO.APP"        the open orders (NUMERO_COLLEGATO 0) of the year, and
//                         of the year before when asked, in register order
//     "DITTE.DAT"         their customers, by name
//     "ELENCO.SEL"        the chosen customer's orders; record i = entry i
//     "DAEVADERE.APP"     the ticked orders of the last composition; emptied
//                         when a composition fails, so that nothing is marked
//     "DETTAGLI.DAT"      the document's lines
//     "APPO_DETTAGLI.DAT" the lines listed; the edits a composition takes back
//
// Lines typed in the delivery carry the code "-" and their id, class 4: they
// move no stock, survive every composition, and their quantity may be changed
// and the line deleted.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "transport/UKIT_ORDINI.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace dati {

QString FILE_DAEVADERE();

// Rewrites "ELENCO.APP" with the open orders of the year of `data` (and of the
// year before with `annoPrecedente`; a missing register adds nothing) and
// "DITTE.DAT" with their customers. Each register is read once.
std::vector<REC_DOCUMENTO> RACCOGLI_ORDINI(double data, bool annoPrecedente);

// An entry of the check list: "Ordine n° 3 del 12/03/2024 accantonato da: 10000".
QString VOCE_ORDINE(const REC_DOCUMENTO& ordine);

// Rewrites "ELENCO.SEL" with the orders of "ELENCO.APP" of the customer dated
// up to `finoAl`; returns them, in order.
std::vector<REC_DOCUMENTO> ELENCA_ORDINI(std::int32_t cliente, double finoAl);

// A line typed in the delivery: its code starts with "-".
bool RIGA_DIGITATA(const REC_DETTAGLIO& riga);

// What a composition found.
struct Composizione {
    enum Esito { COMPOSTA, NESSUN_ORDINE, DEPOSITI_DIVERSI } esito = NESSUN_ORDINE;
    std::int32_t deposito = 0; // the source deposit of the ticked orders
    QString riferimento;       // NOTRIF: "ORD. N. 3 - ORD. N. 5 - "
    QString messaggio() const; // the refusal of NESSUN_ORDINE and DEPOSITI_DIVERSI
};

// The lines of the ticked entries (spunte[i] for record i of "ELENCO.SEL") into
// "DETTAGLI.DAT" and the orders into "DAEVADERE.APP". The lines of every order
// (quantity + gifts above 0.00009) are merged by trimmed code and lot, never a
// line typed in an order ("+") or a class 100 line: the first order's line is
// kept and takes the later ones' quantity, gifts and returned quantity, so what
// it releases equals what the orders set aside. The edits of "APPO_DETTAGLI.DAT"
// are taken back, the k-th earlier line of a code and lot into its k-th line;
// the typed lines ("-") stay. With no order ticked, or orders of two deposits,
// "DETTAGLI.DAT" keeps only the typed lines and "DAEVADERE.APP" is emptied.
Composizione COMPONI_ORDINI(const std::vector<bool>& spunte);

// The text an order's reference takes when it is delivered: "ORDINE EVASO CON "
// + "XAB n. " (kind 1), "DDT n. " (2) or "FAT. ACC. n. " (4, 5) + number +
// " del " + date + the previous reference as stored, cut to 240.
QString RIFERIMENTO_EVASO(const REC_DOCUMENTO& documento, const QString& riferimento);

// The refusal of an order gone or delivered since it was ticked.
QString MESSAGGIO_ORDINE_EVASO(const REC_DOCUMENTO& ordine);
// The refusal of a delivery whose orders were changed since it was composed:
// the ticked orders (one named by number and date) hold `accantonati` of the
// code and lot, the document `nelDocumento`.
QString MESSAGGIO_ORDINI_CAMBIATI(const std::vector<REC_DOCUMENTO>& ordini, const QuantitaPerLotto::key_type& lotto,
                                  double accantonati, double nelDocumento);

// The confirmation as one unit of work: the orders of "DAEVADERE.APP" found in
// their registers, still open (else nothing is written:
// MESSAGGIO_ORDINE_EVASO), with their lines read under their locks: the
// document's stocked lines must release of each code and lot what the orders,
// from the document's deposit, hold now (else MESSAGGIO_ORDINI_CAMBIATI); the
// release of every stocked line of "DETTAGLI.DAT" from 30000 back to the
// source deposit (kind 18, in the journals of the delivery's year); DOCUMENTO
// registered with its movements; the lots it moved checked under their locks;
// each order marked with the document's number and date under its register's
// lock and its reference prefixed. False, with the reason in
// ERRORE_REGISTRAZIONE and nothing written, when any step fails. "Seleziona
// almeno un ordine" when no ticked order gives a line.
bool EVADI_ORDINI();

} // namespace dati
