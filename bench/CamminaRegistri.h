#pragma once

// The registers of a year walked with their lines and nothing computed: the
// least a report over them costs, measured beside it.

#include "StreamedRead.h"

#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/Paths.h"
#include "stock/UKIT_REGISTRI.h"

#include <cstddef>
#include <vector>

namespace bench {

// True when the walk met a document.
inline bool camminaRegistri(int anno, const std::vector<dati::Registro>& registri,
                            const dati::RegistriAnno::Scelta& scelta = {})
{
    std::size_t n = 0;
    dati::PER_OGNI_DOCUMENTO(anno, registri, [&](const dati::DocumentoRegistro& x) { n += x.righe.size() + 1; }, scelta);
    return n > 0;
}

// A floor's walk of a register folder: its register read whole once and, for
// each document `tiene` keeps, each line of its lines file <id>.DTT read once
// (`riga(documento, riga)`), through the two reused blocks.
template <class Tiene, class Riga>
void righeDeiDocumenti(const QString& cartella, std::vector<char>& blocco, std::vector<char>& bloccoRighe, Tiene tiene,
                       Riga riga)
{
    forEachRecord<REC_DOCUMENTO>(files::joinPath(cartella, NOME_REGISTRO), blocco, [&](const REC_DOCUMENTO& d) {
        if (!tiene(d))
            return;
        forEachRecord<REC_DETTAGLIO>(files::joinPath(cartella, QString::number(d.ID) + QStringLiteral(".DTT")),
                                     bloccoRighe, [&](const REC_DETTAGLIO& r) { riga(d, r); });
    });
}

// The sales registers of a year a summary reads, in its order: the invoices 1
// to 5, the deposits' FATTURE_ACC_<code>, the credit notes and the takings.
inline std::vector<dati::Registro> registriVendite(const std::vector<std::int32_t>& depositi)
{
    std::vector<dati::Registro> r;
    for (const std::int32_t tipo : {1, 2, 3, 4, 5})
        r.push_back({tipo, CARTELLE_VENDITE[tipo]});
    for (const std::int32_t codice : depositi)
        r.push_back({6, CARTELLE_VENDITE[6] + QString::number(codice)});
    r.push_back({7, CARTELLE_VENDITE[7]});
    r.push_back({9, CARTELLE_VENDITE[9]});
    return r;
}

} // namespace bench
