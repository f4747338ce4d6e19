#pragma once

// The registers of a year walked with their lines and nothing computed: the
// least a report over them costs, measured beside it.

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

} // namespace bench
