/*
 * Sums the costs of a period by account, from two sources: the lines of purchase documents and the
 * headers of tax payments. RIEPILOGO_COSTI feeds both into one RiepilogoConti, created with the
 * accounts of the plan, and writes the result out after the last year. The form only supplies its
 * captions and passes the period on; the rest of its behaviour is in TFRIEPILOGO_CONTI.
 */
#include "purchases/UACQ_RIEP_PIANO_CONTI.h"

#include "core/UGLOBALI_REGISTRI.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "stock/UKIT_REGISTRI.h"

// Named after the unit: the sources of a batch are compiled together.
namespace riep_piano_conti {

const QString CAPTION = QStringLiteral("Riepilogo acquisti e spese per Piano dei Conti a valore");

// The registers read, in this order, each year: the purchase documents, then the
// tax and other payments.
constexpr std::int32_t PRIMO_TIPO = 12;
constexpr std::int32_t ULTIMO_TIPO = 16;
// Also the last kind of the range above; its lines are the ones counted with the sign reversed.
constexpr std::int32_t NOTA_CREDITO = 16;
const dati::Registro TASSE{19, QStringLiteral("TASSE")};

} // namespace riep_piano_conti

namespace dati {

std::optional<ImportiCosto> IMPORTI_RIGA_COSTO(const REC_DETTAGLIO& riga, bool notaCredito)
{
    return IMPORTI_RIGA_CONTO(riga, riga.QUANTITA, riga.CONTO_ACQUISTI, notaCredito);
}

std::vector<REC_TABELLA> CONTI_DI_COSTO()
{
    return CONTI_DEL_PIANO(tabelle_articoli::CONTI_ACQUISTI);
}

std::vector<REC_DOCUMENTO> RIEPILOGO_COSTI(const Periodo& periodo)
{
    using namespace riep_piano_conti;
    std::vector<Registro> acquisti;
    // CARTELLE_ACQUISTI is indexed by the kind itself, so kind 12 takes element 12, not the first
    // one.
    for (std::int32_t tipo = PRIMO_TIPO; tipo <= ULTIMO_TIPO; ++tipo)
        acquisti.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    const auto nelPeriodo = [&](const REC_DOCUMENTO& d) { return periodo.contiene(d.DATA); };

    // Created once, outside the loop over the years, so a period across two years gives one sum
    // per account.
    RiepilogoConti riepilogo(CONTI_DI_COSTO());
    PER_OGNI_ANNO(periodo, [&](int anno) {
        PER_OGNI_DOCUMENTO(
            anno, acquisti,
            [&](const DocumentoRegistro& d) {
                const bool notaCredito = d.registro == NOTA_CREDITO;
                for (const REC_DETTAGLIO& riga : d.righe) {
                    // A line for which no amounts come back is skipped and adds nothing.
                    if (const std::optional<ImportiCosto> importi = IMPORTI_RIGA_COSTO(riga, notaCredito))
                        riepilogo.registraRiga(*importi);
                }
            },
            nelPeriodo);
        // Payments are read by header alone: account and amount are in SCADENZA_RATA_1 and
        // SCADENZA_RATA_2, with no lines to go through.
        PER_OGNI_TESTATA(
            anno, {TASSE},
            [&](const DocumentoRegistro& d) {
                riepilogo.registraPagamento(d.documento.SCADENZA_RATA_1, d.documento.SCADENZA_RATA_2);
            },
            nelPeriodo);
    });
    return SCRIVI_RIEPILOGO_CONTI(riepilogo);
}

} // namespace dati

TFACQ_RIEP_PIANO_CONTI::TFACQ_RIEP_PIANO_CONTI()
    : TFRIEPILOGO_CONTI(QStringLiteral("FACQ_RIEP_PIANO_CONTI"), riep_piano_conti::CAPTION,
                        QStringLiteral("Documenti registrati dal"))
{
}

std::vector<REC_DOCUMENTO> TFACQ_RIEP_PIANO_CONTI::riepiloga(const Periodo& periodo)
{
    return dati::RIEPILOGO_COSTI(periodo);
}

void MOSTRA_ACQ_RIEP_PIANO_CONTI()
{
    ui::Form::instance<TFACQ_RIEP_PIANO_CONTI>().showModal();
}
