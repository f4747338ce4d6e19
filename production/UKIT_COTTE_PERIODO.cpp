/*
 * Gathers the brews of a span of years and narrows them to a period's days, works out a brew's
 * hectolitre-degrees and lets the user pick a beer type. The period search reads whole years
 * first, then drops the brews outside it. The picker answers through the shared ID_SCELTO, which
 * is read right after it closes.
 */
#include "production/UKIT_COTTE_PERIODO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/ULISTVIEW.h"
#include "core/URECORD.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"

#include <QDate>

namespace dati {

std::vector<CottaAnno> COTTE_DEGLI_ANNI(int annoDal, int annoAl)
{
    std::vector<CottaAnno> cotte;
    for (int anno = annoDal; anno <= annoAl; ++anno) {
        // A year outside the managed ones has no folder of its own: reading its
        // path would read whatever stands there under another meaning.
        if (!ANNO_GESTITO(files::dayCountFromDate(QDate(anno, 1, 1))))
            continue;
        for (const REC_ARTICOLO& c : files::readRecords<REC_ARTICOLO>(FILE_COTTE(QString::number(anno))))
            cotte.push_back({anno, c});
    }
    return cotte;
}

std::vector<CottaAnno> COTTE_NEL_PERIODO(const Periodo& periodo)
{
    std::vector<CottaAnno> cotte = COTTE_DEGLI_ANNI(periodo.annoDal, periodo.annoAl);
    // Both end days are kept, since only dates strictly outside them are erased.
    std::erase_if(cotte, [&](const CottaAnno& c) { return c.cotta.DATA < periodo.dal || c.cotta.DATA > periodo.al; });
    return cotte;
}

double ETTOGRADI(const REC_ARTICOLO& cotta)
{
    // 2000 litres at 12 degrees give 2000 * 12 / 100 = 240.
    return cotta.QUANTITA * cotta.VALORE1 / 100;
}

} // namespace dati

std::optional<QString> SCEGLI_TIPO_BIRRA()
{
    SCEGLI_DA_ELENCO(FILE_TIPI_BIRRA());
    if (ID_SCELTO < 0)
        return std::nullopt;
    const auto tipo = dati::scandisciPerId<REC_TABELLA>(FILE_TIPI_BIRRA(), ID_SCELTO).trovato;
    return tipo ? tipo->record.STR200.text() : QString();
}
