#include "stock/UKIT_REGISTRI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QDate>

#include <algorithm>

namespace dati {

namespace {

// Whether the year has a year folder of the system: for any other year the
// folders would not be the year's own.
bool annoDeiRegistri(int anno)
{
    const QDate primo(anno, 1, 1);
    return primo.isValid() && ANNO_GESTITO(files::dayCountFromDate(primo));
}

// The documents of a register folder that the reader keeps, with their lines;
// the folder is listed once, so a document without a lines file costs no search
// of it.
std::vector<DocumentoRegistro> leggiRegistroAnno(const QString& cartellaAnno, const Registro& registro,
                                             const RegistriAnno::Scelta& scelta)
{
    const files::FolderNames nomi(files::joinPath(cartellaAnno, registro.cartella));
    const QString percorso = nomi.path(NOME_REGISTRO);
    if (percorso.isEmpty())
        return {};
    std::vector<DocumentoRegistro> documenti;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(percorso)) {
        if (scelta && !scelta(d))
            continue;
        DocumentoRegistro documento{registro.tipo, registro.cartella, d, {}};
        const QString righe = nomi.path(QString::number(d.ID) + QStringLiteral(".DTT"));
        if (!righe.isEmpty())
            documento.righe = files::readRecords<REC_DETTAGLIO>(righe);
        documenti.push_back(std::move(documento));
    }
    return documenti;
}

} // namespace

RegistriAnno::RegistriAnno(int anno, const std::vector<Registro>& registri, const Scelta& scelta)
    : m_anno(anno)
{
    if (!annoDeiRegistri(anno))
        return;
    const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(anno));
    m_registri.reserve(registri.size());
    for (const Registro& registro : registri) {
        const bool giaLetto = std::any_of(m_registri.begin(), m_registri.end(), [&](const RegistroLetto& r) {
            return r.registro.cartella.compare(registro.cartella, Qt::CaseInsensitive) == 0;
        });
        if (giaLetto)
            continue;
        m_registri.push_back({registro, leggiRegistroAnno(cartellaAnno, registro, scelta)});
    }
}

void RegistriAnno::indicizza() const
{
    m_indicizzato = true;
    for (const RegistroLetto& registro : m_registri) {
        for (const DocumentoRegistro& d : registro.documenti) {
            for (const REC_DETTAGLIO& r : d.righe) {
                const std::string_view codice = r.CODICE.trimmedBytes();
                auto righe = m_perCodice.find(codice);
                if (righe == m_perCodice.end())
                    righe = m_perCodice.emplace(std::string(codice), std::vector<RigaRegistro>{}).first;
                righe->second.push_back({&d, &r});
            }
        }
    }
}

const std::vector<DocumentoRegistro>& RegistriAnno::documenti(const QString& cartella) const
{
    static const std::vector<DocumentoRegistro> nessuno;
    const auto trovato = std::find_if(m_registri.begin(), m_registri.end(), [&](const RegistroLetto& r) {
        return r.registro.cartella.compare(cartella, Qt::CaseInsensitive) == 0;
    });
    return trovato == m_registri.end() ? nessuno : trovato->documenti;
}

const std::vector<RigaRegistro>& RegistriAnno::righe(std::string_view codice) const
{
    static const std::vector<RigaRegistro> nessuna;
    if (!m_indicizzato)
        indicizza();
    const auto trovate = m_perCodice.find(files::trimControls(codice));
    return trovate == m_perCodice.end() ? nessuna : trovate->second;
}

} // namespace dati
