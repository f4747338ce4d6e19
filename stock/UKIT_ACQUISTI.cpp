#include "stock/UKIT_ACQUISTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QDate>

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

// Whether the year has a year folder of the system: for any other year the
// folders would not be the year's own.
bool annoDeiRegistri(int anno)
{
    const QDate primo(anno, 1, 1);
    return primo.isValid() && ANNO_GESTITO(files::dayCountFromDate(primo));
}

// The documents of a register folder with their lines; the folder is listed
// once, so a document without a lines file costs no search of it.
std::vector<DocumentoAcquisto> leggiRegistroAcquisti(const QString& cartella, std::int32_t registro)
{
    const files::FolderNames nomi(cartella);
    const QString percorso = nomi.path(NOME_REGISTRO);
    if (percorso.isEmpty())
        return {};
    std::vector<DocumentoAcquisto> documenti;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(percorso)) {
        DocumentoAcquisto documento{registro, d, {}};
        const QString righe = nomi.path(QString::number(d.ID) + QStringLiteral(".DTT"));
        if (!righe.isEmpty())
            documento.righe = files::readRecords<REC_DETTAGLIO>(righe);
        documenti.push_back(std::move(documento));
    }
    return documenti;
}

} // namespace

AcquistiAnno::AcquistiAnno(int anno, const std::vector<std::int32_t>& registri)
    : m_anno(anno)
{
    if (!annoDeiRegistri(anno))
        return;
    const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(anno));
    for (const std::int32_t registro : registri) {
        // a register asked for twice is read once: the index points into its documents
        if (m_documenti.count(registro))
            continue;
        auto& documenti = m_documenti[registro];
        documenti = leggiRegistroAcquisti(files::joinPath(cartellaAnno, CARTELLE_ACQUISTI[registro]), registro);
        for (const DocumentoAcquisto& d : documenti) {
            for (const REC_DETTAGLIO& r : d.righe)
                m_perCodice[std::string(r.CODICE.trimmedBytes())].push_back({&d, &r});
        }
    }
}

const std::vector<DocumentoAcquisto>& AcquistiAnno::documenti(std::int32_t registro) const
{
    static const std::vector<DocumentoAcquisto> nessuno;
    const auto trovati = m_documenti.find(registro);
    return trovati == m_documenti.end() ? nessuno : trovati->second;
}

const std::vector<RigaAcquisto>& AcquistiAnno::righe(std::string_view codice) const
{
    static const std::vector<RigaAcquisto> nessuna;
    const auto trovate = m_perCodice.find(std::string(files::trimControls(codice)));
    return trovate == m_perCodice.end() ? nessuna : trovate->second;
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
