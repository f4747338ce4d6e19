#pragma once

// The credit note of an issued invoice (kind 8): the credited invoice's lines
// as the upper bounds of what the note credits, the check of a line against
// them and the warehouses the credited goods go back into. The work files, in
// the temporary folder, are rewritten whole each time:
//
//     "DATI_FATTURA.DAT"  the invoice's lines with quantity plus gifts above 0,
//                         quantities 0, bounds in QUANTITA_RIF and OMAGGI_RIF
//     "DETTAGLI.DAT"      the note's lines
//     "APPO_DETTAGLI.DAT" the lines with a bound above 0: the listed ones
//     "MAGAZZINI.TAB"     the return warehouses
//
// The editor calls PREPARA_DATI_FATTURA when it opens (and, for a new note,
// COPIA_DATI_FATTURA), ELENCA_RIGHE_RIFERITE after every change of the lines,
// RICARICA_DATI_FATTURA to credit the whole invoice, AZZERA_LIMITI right before
// the save. The registers are only read.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace dati {

// The credited invoice, as the note records it in its general data:
// ID_RIFERITO, DATA_RIFERITA, NUMERO_RIFERITO, its kind in NUMERO_COLLI and,
// for kind 6, the deposit whose register holds it in RISERVATO_1840 (0 in the
// notes saved before it was kept there).
struct FatturaRiferita {
    std::int32_t id = 0;
    double data = 0;
    std::int32_t numero = 0;
    std::int32_t tipo = 0;      // 1 to 6
    std::int32_t deposito = -1; // kind 6: the deposit known to have issued it; -1 not known
};

FatturaRiferita RIFERIMENTO_DI(const REC_DATI_DOCUMENTO& dati);
// The reference of a new note: the invoice's register record.
FatturaRiferita RIFERIMENTO_DI(const REC_DOCUMENTO& fattura);
void SCRIVI_RIFERIMENTO(const FatturaRiferita& riferimento, REC_DATI_DOCUMENTO& dati);

// The reference with the deposit of a kind-6 invoice told, as far as the
// registers of its year tell it: the known deposit when its register holds an
// invoice of that id, number and day; else the one deposit whose register does;
// among several, the note's return warehouse `rientro` when it is one of them;
// else not known (-1). Deposits of `depositi` with a code above 0.
FatturaRiferita RIFERIMENTO_RISOLTO(const FatturaRiferita& riferimento, std::int32_t rientro,
                                    const std::vector<REC_DITTA>& depositi);

QString FILE_DATI_FATTURA();
QString FILE_MAGAZZINI_RIENTRO();

// The kind of the credit note of an issued invoice, and of its lines' origin.
inline constexpr std::int32_t TIPO_DOCUMENTO_NOTA_RIFERITA = 8;

// The scrapped goods' row of the return warehouses: moves nothing.
inline constexpr std::int32_t ID_SCARTO = 100000;
inline constexpr std::int32_t CODICE_SCARTO = -1;
// A credited quantity may exceed its bound by this much.
inline constexpr double TOLLERANZA_LIMITE = 1e-6;

inline const QString MESSAGGIO_OLTRE_FATTURA =
    QStringLiteral("quantità+omaggi superiore di quella della fattura di riferimento");
inline const QString MESSAGGIO_RIGHE_NON_TROVATE = QStringLiteral("Righe della fattura di riferimento non trovate");
inline const QString MESSAGGIO_MAGAZZINO_RIENTRO = QStringLiteral("Scegli il magazzino di rientro merce");

// The lines file of the invoice in the folder of its year; empty when it is
// not there. Kinds 1 to 5: its register folder. Kind 6: the FATTURE_ACC_<code>
// register holding a record of the invoice's id, number and day, looked for in
// the known deposit, then in each deposit of `depositi` (codes above 0).
QString FILE_RIGHE_FATTURA(const FatturaRiferita& riferimento, const std::vector<REC_DITTA>& depositi);

// Rewrites "DATI_FATTURA.DAT" from the invoice's lines; false when they were
// not found, the file then empty. The bounds are what the invoice holds less
// what the other registered notes of it credited (all but `inModifica`, the
// note being modified, id 0 for a new one). A note is of the same invoice when
// id, number, kind and day agree and, for kind 6, the register too: the
// deposits of the two references (RIFERIMENTO_RISOLTO, the note's return
// warehouse helping an old note) are the same, or one cannot be told. A
// damaged lines file throws files::FileError.
bool PREPARA_DATI_FATTURA(const FatturaRiferita& riferimento, const std::vector<REC_DITTA>& depositi,
                          const REC_DOCUMENTO& inModifica = {});

// "DETTAGLI.DAT" := "DATI_FATTURA.DAT": a new note, nothing credited yet.
void COPIA_DATI_FATTURA();
// "DETTAGLI.DAT" := "DATI_FATTURA.DAT" with every line credited up to its bounds.
void RICARICA_DATI_FATTURA();
// Rewrites "APPO_DETTAGLI.DAT" with the lines of "DETTAGLI.DAT" that have a
// bound above 0; returns how many.
std::int32_t ELENCA_RIGHE_RIFERITE();
// Every line of "DETTAGLI.DAT" loses its bounds: saved lines carry none.
void AZZERA_LIMITI();

// Whether the line credits more than its bounds allow. Every line taken from the
// invoice (`TIPO_DOC_ORIGINE` 8) is bound, a service or a typed line of an
// immediate invoice too; a service added by hand (class 4, no origin) is not.
bool OLTRE_IL_LIMITE(const REC_DETTAGLIO& riga);
// The note under the quantities of a bound line.
QString NOTA_LIMITI(const REC_DETTAGLIO& riga);
// A line added by hand takes its own quantity and gifts as bounds, so it stays listed.
void LIMITI_DI_RIGA_NUOVA(REC_DETTAGLIO& riga);

// Rewrites the temporary "MAGAZZINI.TAB" with the deposit list
// (CREA_ELENCO_MAGAZZINI), "MAGAZZINO PRINCIPALE" (id 0, code 0) and
// "PRODOTTO DA SCARTARE, DA NON RIPRENDERE IN CARICO" (id 100000, code -1).
std::vector<REC_DITTA> CREA_ELENCO_MAGAZZINI_RIENTRO();

} // namespace dati
