/*
 * Searches the purchase headers of a span of years for a supplier's invoice and words the message
 * for one that is found. FATTURA_GIA_REGISTRATA picks the register kinds, walks the years upwards
 * and compares headers by date, reference and supplier. Its result goes to
 * TESTO_FATTURA_REGISTRATA together with the same invoice details.
 */
#include "purchases/UKIT_FATTURE_REGISTRATE.h"

#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "stock/UKIT_REGISTRI.h"

#include <cmath>
#include <vector>

namespace {

QString fr_testoDelTipo(std::int32_t tipo)
{
    switch (tipo) {
    case 12: return QStringLiteral("fattura differita");
    case 13: return QStringLiteral("carico da fattura accompagnatoria");
    case 15: return QStringLiteral("documento di spesa");
    case 16: return QStringLiteral("nota di credito del fornitore");
    default: return QStringLiteral("documento di acquisto");
    }
}

bool fr_stessoFornitore(const REC_DOCUMENTO& d, const dati::EstremiFatturaFornitore& f)
{
    // A different id does not settle the matter: the VAT number is still compared.
    if (f.fornitore > 0 && d.CODICE_DITTA == f.fornitore)
        return true;
    // Without the empty test an unknown VAT number would match a document whose own is blank.
    return !f.partitaIva.isEmpty() && d.PARTITA_IVA.text().trimmed().compare(f.partitaIva, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace dati {

std::optional<DocumentoAcquistoRegistrato> FATTURA_GIA_REGISTRATA(const EstremiFatturaFornitore& fattura, int dalAnno,
                                                                  int alAnno, const DocumentoAcquistoRegistrato& escluso)
{
    const std::vector<std::int32_t> tipi = fattura.notaDiCredito ? std::vector<std::int32_t>{16}
                                                                 : std::vector<std::int32_t>{12, 13, 15};
    std::vector<Registro> registri;
    for (const std::int32_t tipo : tipi)
        registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    const QString numero = fattura.numero.trimmed();
    std::optional<DocumentoAcquistoRegistrato> trovato;
    for (int anno = dalAnno; anno <= alAnno && !trovato; ++anno) {
        PER_OGNI_TESTATA(anno, registri, [&](const DocumentoRegistro& r) {
            const REC_DOCUMENTO& d = r.documento;
            // The return ends only this call, so after a match the remaining headers are passed
            // over one by one. The default `escluso` has kind 0, which is not among the kinds
            // searched, and so leaves nothing out.
            if (trovato || (r.registro == escluso.tipo && d.ID == escluso.id))
                return;
            if (std::abs(d.DATA_RIFERIMENTO - fattura.data) < 0.1 &&
                d.RIFERIMENTO.text().trimmed().compare(numero, Qt::CaseInsensitive) == 0 &&
                fr_stessoFornitore(d, fattura))
                trovato = DocumentoAcquistoRegistrato{r.registro, d.ID, d.NUMERO, d.DATA};
        });
    }
    return trovato;
}

QString TESTO_FATTURA_REGISTRATA(const EstremiFatturaFornitore& fattura, const DocumentoAcquistoRegistrato& registrata)
{
    // The call with four strings fills %1 to %4 at once; the next two each take the lowest marker
    // left, so their order matters.
    return QStringLiteral("La %1 n. %2 del %3 è già registrata: %4 n. %5 del %6.")
        .arg(fattura.notaDiCredito ? QStringLiteral("nota di credito") : QStringLiteral("fattura"),
             fattura.numero.trimmed(), files::formatDayCount(fattura.data), fr_testoDelTipo(registrata.tipo))
        .arg(registrata.numero)
        .arg(files::formatDayCount(registrata.data));
}

} // namespace dati
