/*
 * Sums the revenue of a period by revenue account, from the lines of invoices and credit notes and
 * from the till takings. Both end in one RiepilogoConti, filled by two different calls: lines
 * through registraRiga, takings through registraInCoda. The form checks the years and leaves the
 * work to RIEPILOGO_RICAVI.
 */
#include "reports/UFAT_RIEP_PIANO_CONTI.h"

#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "reports/UKIT_RIEPILOGHI.h"
#include "stock/UKIT_REGISTRI.h"

// Named after the unit: the sources of a batch are compiled together.
namespace fat_riep_piano_conti {

const QString CAPTION = QStringLiteral("Riepilogo ricavi per Piano dei Conti");
constexpr std::int32_t NOTE_CREDITO = 7;
constexpr std::int32_t SCONTRINI = 9; // the till takings of the year, "SCONTRINI"
constexpr int DECIMALI_ALIQUOTA = 2;

} // namespace fat_riep_piano_conti

namespace dati {

// Counts the quantity net of returns, on the line's sales account. An empty result means the line
// adds nothing, and the caller skips it.
std::optional<ImportiConto> IMPORTI_RIGA_RICAVO(const REC_DETTAGLIO& riga, bool notaCredito)
{
    return IMPORTI_RIGA_CONTO(riga, riga.QUANTITA - riga.RESO, riga.CONTO_VENDITE, notaCredito);
}

ImportiConto IMPORTI_INCASSO(const REC_DOCUMENTO& incasso)
{
    const double aliquota = numeri::ARROTONDA(incasso.SCADENZA_RATA_2, fat_riep_piano_conti::DECIMALI_ALIQUOTA);
    // Takes the tax out of a gross amount: 122 at a rate of 22 gives 122 / 1.22 = 100. The tax is
    // then the difference, 22, so the two parts add up to the gross again without a rounding gap.
    const double imponibile = incasso.SCADENZA_RATA_4 / ((100 + aliquota) / 100);
    return {incasso.SCADENZA_RATA_1, imponibile, incasso.SCADENZA_RATA_4 - imponibile};
}

std::vector<REC_DOCUMENTO> RIEPILOGO_RICAVI(const Periodo& periodo)
{
    using namespace fat_riep_piano_conti;
    RiepilogoConti riepilogo(CONTI_DEL_PIANO(tabelle_articoli::CONTI_VENDITE));
    const std::vector<Registro> incassi = {{SCONTRINI, CARTELLE_VENDITE[SCONTRINI]}};
    PER_OGNI_FATTURA_DEL_PERIODO(
        periodo,
        [&](const DocumentoRegistro& d) {
            const bool notaCredito = d.registro == NOTE_CREDITO;
            for (const REC_DETTAGLIO& riga : d.righe) {
                if (const std::optional<ImportiConto> importi = IMPORTI_RIGA_RICAVO(riga, notaCredito))
                    riepilogo.registraRiga(*importi);
            }
        },
        {},
        [&](int anno) {
            // The takings are read from their own register, for the year handed in, and kept if
            // dated in the period, both end days included.
            PER_OGNI_TESTATA(
                anno, incassi,
                [&](const DocumentoRegistro& d) { riepilogo.registraInCoda(IMPORTI_INCASSO(d.documento)); },
                [&](const REC_DOCUMENTO& d) { return d.DATA >= periodo.dal && d.DATA <= periodo.al; });
        });
    return SCRIVI_RIEPILOGO_CONTI(riepilogo);
}

} // namespace dati

TFFAT_RIEP_PIANO_CONTI::TFFAT_RIEP_PIANO_CONTI()
    : TFRIEPILOGO_CONTI(QStringLiteral("FFAT_RIEP_PIANO_CONTI"), fat_riep_piano_conti::CAPTION,
                        QStringLiteral("Documenti emessi dal"))
{
}

bool TFFAT_RIEP_PIANO_CONTI::leggiCriteri()
{
    // The period may cross years; if one of them is not handled, the focus returns to the
    // from-date and the run does not start.
    if (ANNI_GESTITI(periodo()))
        return true;
    DALLADATA->setFocus();
    return false;
}

std::vector<REC_DOCUMENTO> TFFAT_RIEP_PIANO_CONTI::riepiloga(const Periodo& periodo)
{
    return dati::RIEPILOGO_RICAVI(periodo);
}

void MOSTRA_FAT_RIEP_PIANO_CONTI()
{
    ui::Form::instance<TFFAT_RIEP_PIANO_CONTI>().showModal();
}
