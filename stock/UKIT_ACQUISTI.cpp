/*
 * Walks purchase lines by code in two ways. PER_OGNI_RIGA_DEI_CODICI takes many codes through the
 * registers in one pass and keeps no lines, while ArchivioAcquisti holds whole years as
 * AcquistiAnno objects and answers one code after another from memory. Both turn register kinds
 * into folders through REGISTRI_ACQUISTO, and in both the caller's callback ends a walk by
 * returning false.
 */
#include "stock/UKIT_ACQUISTI.h"

#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/KeyIndex.h"

#include <utility>

namespace dati {

const std::vector<std::int32_t> REGISTRI_FATTURE_ACQUISTO{12, 13, 14, 15};

std::vector<int> ANNI_PREZZI_ACQUISTO(int anno)
{
    // For 2024 this gives 2024, 2023, 2022, 2021, 2020 and 2019.
    std::vector<int> anni;
    for (int a = anno; a >= anno - 5; --a)
        anni.push_back(a);
    return anni;
}

std::vector<Registro> REGISTRI_ACQUISTO(const std::vector<std::int32_t>& tipi)
{
    std::vector<Registro> registri;
    for (const std::int32_t tipo : tipi)
        registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    return registri;
}

void PER_OGNI_RIGA_DEI_CODICI(
    const std::vector<std::int32_t>& registri, const std::vector<int>& anni, const std::vector<std::string_view>& codici,
    const std::function<bool(std::size_t cammino, std::size_t documento, const REC_DETTAGLIO& riga)>& visita)
{
    // the walks of a code chained from its first, in their order
    constexpr std::size_t nessuno = files::KeyIndex::npos;
    // Walks whose trimmed codes are equal share one entry here and form a linked list. With codes
    // A, B, A, primo is {0, 1}, ultimo is {2, 1} and prossimo[0] is 2, so a line of A reaches
    // walks 0 and 2.
    files::KeyIndex perCodice;
    std::vector<std::size_t> primo, ultimo;
    std::vector<std::size_t> prossimo(codici.size(), nessuno);
    for (std::size_t i = 0; i < codici.size(); ++i) {
        const auto [codice, nuovo] = perCodice.insert(files::trimControls(codici[i]), primo.size());
        if (nuovo) {
            primo.push_back(i);
            ultimo.push_back(i);
        } else {
            prossimo[std::exchange(ultimo[codice], i)] = i;
        }
    }
    std::vector<bool> finito(codici.size(), false);
    std::size_t inCorso = codici.size();
    const std::vector<Registro> cartelle = REGISTRI_ACQUISTO(registri);
    std::size_t documento = 0;
    for (const int anno : anni) {
        // Tested between years only: after the last walk ends, the rest of the current year is
        // still passed over, without calling visita.
        if (inCorso == 0)
            return;
        PER_OGNI_DOCUMENTO(anno, cartelle, [&](const DocumentoRegistro& d) {
            for (const REC_DETTAGLIO& r : d.righe) {
                const std::size_t codice = perCodice.find(r.CODICE.trimmedBytes());
                if (codice == nessuno)
                    continue;
                for (std::size_t i = primo[codice]; i != nessuno; i = prossimo[i]) {
                    if (!finito[i] && !visita(i, documento, r)) {
                        finito[i] = true;
                        --inCorso;
                    }
                }
            }
            // Documents with no matching line count too, and the number runs on across years, so
            // it never repeats within a pass.
            ++documento;
        });
    }
}

AcquistiAnno::AcquistiAnno(int anno, const std::vector<std::int32_t>& registri)
    : m_registri(anno, REGISTRI_ACQUISTO(registri))
{
}

const std::vector<DocumentoAcquisto>& AcquistiAnno::documenti(std::int32_t registro) const
{
    // Static, because the caller receives a reference that must outlive this call.
    static const std::vector<DocumentoAcquisto> nessuno;
    for (const RegistroLetto& r : m_registri.registri()) {
        if (r.registro.tipo == registro)
            return r.documenti;
    }
    return nessuno;
}

ArchivioAcquisti::ArchivioAcquisti(std::vector<std::int32_t> registri)
    : m_registri(std::move(registri))
{
}

const AcquistiAnno& ArchivioAcquisti::anno(int anno)
{
    // The slot is created empty and filled once the year has been read; if reading throws, it
    // stays empty and the next request tries again.
    auto& letto = m_anni[anno];
    if (!letto)
        letto = std::make_unique<AcquistiAnno>(anno, m_registri);
    return *letto;
}

bool ArchivioAcquisti::perOgniRiga(std::string_view codice, const std::vector<int>& anni,
                                   const std::function<bool(const RigaAcquisto&)>& visita)
{
    for (const int a : anni) {
        for (const RigaAcquisto& r : anno(a).righe(codice)) {
            if (!visita(r))
                return false;
        }
    }
    return true;
}

} // namespace dati
