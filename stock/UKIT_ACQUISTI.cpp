#include "stock/UKIT_ACQUISTI.h"

#include "core/UGLOBALI_REGISTRI.h"

namespace dati {

const std::vector<std::int32_t> REGISTRI_FATTURE_ACQUISTO{12, 13, 14, 15};

std::vector<int> ANNI_PREZZI_ACQUISTO(int anno)
{
    std::vector<int> anni;
    for (int a = anno; a >= anno - 5; --a)
        anni.push_back(a);
    return anni;
}

namespace {

std::vector<Registro> registriAcquisti(const std::vector<std::int32_t>& tipi)
{
    std::vector<Registro> registri;
    for (const std::int32_t tipo : tipi)
        registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    return registri;
}

} // namespace

void PER_OGNI_RIGA_ACQUISTO(const std::vector<std::int32_t>& registri, const std::vector<int>& anni,
                            const std::function<bool()>& seguita,
                            const std::function<void(std::size_t documento, const REC_DETTAGLIO& riga)>& visita)
{
    const std::vector<Registro> cartelle = registriAcquisti(registri);
    std::size_t documento = 0;
    for (const int anno : anni) {
        if (!seguita())
            return;
        PER_OGNI_DOCUMENTO(anno, cartelle, [&](const DocumentoRegistro& d) {
            for (const REC_DETTAGLIO& r : d.righe)
                visita(documento, r);
            ++documento;
        });
    }
}

AcquistiAnno::AcquistiAnno(int anno, const std::vector<std::int32_t>& registri)
    : m_registri(anno, registriAcquisti(registri))
{
}

const std::vector<DocumentoAcquisto>& AcquistiAnno::documenti(std::int32_t registro) const
{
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
