#pragma once

// The destination of an accompanying invoice: where the goods are delivered,
// as the "Destinatario" page shows it and the invoice keeps it. The delivery
// place of a customer is its default operating seat, else its last operating
// seat, else the customer itself. It gives the five free lines printed on the
// paper invoice (`DESTIN`, `REC_DATI_DOCUMENTO.DESTINAZIONE`) and the six
// fields of the e-invoice's delivery data (`EDESTIN`, `REC_DATI_DOCUMENTO.RESA_*`).
//
// And the lines of an accompanying invoice, taken from the stock lots of the
// deposit the goods leave: the stock bound of a line, the gifts with VAT shown,
// the products part of the summary.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace dati {

// A delivery place: the lines of `DESTIN` (at most five, 60 characters each) and
// the six lines of `EDESTIN`: address, street number, postcode, town, province,
// country ("IT" when blank).
struct LuogoConsegna {
    QStringList destinazione;
    QStringList resa;
};

// The operating seats DITTE\<id>.SOP read from the start up to the first one with
// `INTER1` 1 (the default destination): the last seat read, trimmed; none for a
// missing or empty file.
std::optional<REC_SEDE> SEDE_DI_CONSEGNA(std::int32_t cliente);

// Whether a seat written as the delivery place keeps its street line (street,
// blank, street number) when it has no street: the delivery note keeps it, so
// its street and town always stand on the same lines.
enum class RigaVia { SeIndicata, Sempre };

// An operating seat as the delivery place.
LuogoConsegna LUOGO_DELLA_SEDE(const REC_SEDE& sede, RigaVia via = RigaVia::SeIndicata);

// The customer itself as the delivery place: its name lines from the header,
// its address from the general data (as the customer's loading copied them),
// its telephones from its legal seat.
LuogoConsegna LUOGO_DEL_CLIENTE(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento,
                                const REC_SEDE& sedeCliente);

// The delivery place of the loaded customer (`DOCUMENTO.CODICE_DITTA`): its
// default or last operating seat, else the customer itself.
LuogoConsegna LUOGO_DI_CONSEGNA(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento,
                                const REC_SEDE& sedeCliente);

// The delivery place of a transport document's party: its operating seat marked
// as the default destination (`INTER1` 1), else the party itself, whose
// telephones are those of its legal seat.
LuogoConsegna LUOGO_PREDEFINITO(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento,
                                const REC_SEDE& sedeLegale, RigaVia via = RigaVia::SeIndicata);

// The lines of `DESTIN` into `DESTINAZIONE` 1 to 5 and those of `EDESTIN` into
// the six `RESA_*` fields, each cut to its field; missing lines are blank.
void SCRIVI_DESTINAZIONE(const QStringList& destinazione, const QStringList& resa, REC_DATI_DOCUMENTO& datiDocumento);
// The six `RESA_*` fields of stored general data, as the lines of `EDESTIN`.
QStringList RESA_SALVATA(const REC_DATI_DOCUMENTO& datiDocumento);

// The stock bound of a line: quantity + gifts above its available quantity
// (`DISPONIBILE`, within 9e-6); a service or a hand-typed line (class 4) is never
// bound.
bool OLTRE_LA_GIACENZA(const REC_DETTAGLIO& riga);

// Every line of TEMP "DETTAGLI.DAT" with its gifts' taxable amount and VAT shown
// (`IVA_OMAGGI` 1), in one write.
void OMAGGI_CON_IVA_A_TUTTE();

// The products of the summary: the lines with quantity + gifts above 9e-5,
// numbered, between two rules, then the number of products and the taxable total
// (quantity less the returned quantity, 0 when negative, both discounts applied
// one after the other). With `conAliquota`, a line without VAT rate and code
// says " manca l'aliquota IVA" and sets `senzaAliquota`.
struct RiepilogoProdotti {
    QStringList righe;
    bool senzaAliquota = false;
};
RiepilogoProdotti RIEPILOGO_PRODOTTI(std::vector<REC_DETTAGLIO> righe, bool conAliquota = true);

// The summary of a document that travels with its goods, before its products:
// number and date; pick-up date and time, packages and weights ("__/__/____"
// before day 39000, a blank for packages below 1 and weights below 0.001);
// the destination lines; the goods, the causal and the carriage; the reference,
// the carrier, the agent (`agente`, only with an agent in the header) and the
// notes when given.
QStringList RIEPILOGO_SPEDIZIONE(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento,
                                 const QString& agente);

} // namespace dati
