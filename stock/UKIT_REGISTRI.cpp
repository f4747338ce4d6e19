#include "stock/UKIT_REGISTRI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileMemo.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QDate>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace dati {

namespace {

// Whether the year has a year folder of the system: for any other year the
// folders would not be the year's own.
bool annoDeiRegistri(int anno)
{
    const QDate primo(anno, 1, 1);
    return primo.isValid() && ANNO_GESTITO(files::dayCountFromDate(primo));
}

// The path of a document's lines file in the register folder `cartella` (as
// the disk spells it): looked for by name, as the system spells it until the
// folder is listed, unasked whether it stands; else as the listing finds it.
QString nomeRighe(std::int32_t id)
{
    return QString::number(id) + QStringLiteral(".DTT");
}

QString percorsoRighe(const QString& cartella, std::int32_t id, const files::FolderNames& nomi, bool perNome)
{
    const QString righe = nomeRighe(id);
    return perNome && !nomi.listed() ? files::joinPath(cartella, righe) : nomi.path(righe);
}

// The memory a register is read into, kept for the next register: a year's
// register costs no fresh memory to fault in. A walk started from inside
// another takes memory of its own.
struct MemoriaRegistro {
    std::vector<REC_DOCUMENTO> documenti;

    MemoriaRegistro() { documenti.swap(riserva()); }
    MemoriaRegistro(const MemoriaRegistro&) = delete;
    MemoriaRegistro& operator=(const MemoriaRegistro&) = delete;
    ~MemoriaRegistro()
    {
        if (riserva().capacity() < documenti.capacity())
            riserva().swap(documenti);
    }

    static std::vector<REC_DOCUMENTO>& riserva()
    {
        static std::vector<REC_DOCUMENTO> libera;
        return libera;
    }
};

// One party's headers of the register of a folder (its path as the disk spells
// it, `nomi` its names), found through the file layer's index by party and kept
// while the register stands as it was: a walk of that party's documents again
// asks the disk only whether it changed. A register not standing as spelled
// (another letter case, none) or changed by the open unit of work is found
// through the folder's names and read as the unit sees it. None without one.
using Testate = std::shared_ptr<const std::vector<REC_DOCUMENTO>>;

Testate testateDellaDitta(const QString& cartella, const files::FolderNames& nomi, std::int32_t ditta)
{
    static files::KeyedFileMemo<std::int32_t, Testate> tenute;
    const auto leggi = [ditta](const QString& registro) {
        files::RecordFile<REC_DOCUMENTO> f(registro, files::RecordFileBase::IfMissing::ReadEmpty);
        return std::make_shared<const std::vector<REC_DOCUMENTO>>(f.findAll(offsetof(REC_DOCUMENTO, CODICE_DITTA), ditta));
    };
    const QString comeScritto = files::joinPath(cartella, NOME_REGISTRO);
    if (std::optional<Testate> tenuta = tenute.valueOf(comeScritto, ditta, [&] { return leggi(comeScritto); }))
        return *std::move(tenuta);
    const QString registro = nomi.path(NOME_REGISTRO);
    return registro.isEmpty() ? nullptr : leggi(registro);
}

// Each document of a register folder (its path as the disk spells it; none
// without a folder) that the reader keeps, in file order, with the path of its
// lines file when `conRighe` (empty when it has none). A register spelled as
// asked costs no listing of its folder; the folder is listed once when the
// register is spelled otherwise or missing, or when the lines are wanted from
// its listing, so that a document without a lines file costs no search of it.
// Looked for by name, a lines file's path is handed over as the system spells
// it until the folder is listed, unasked whether it stands: opening it tells.
template <class F>
void documentiDelRegistro(const QString& cartella, const RegistriAnno::Scelta& scelta, bool conRighe, F&& documento,
                          RicercaRighe ricerca = RicercaRighe::ELENCO_CARTELLA, SoloDitta ditta = {})
{
    if (cartella.isEmpty())
        return;
    using Elenco = files::FolderNames::Listing;
    const bool elenca = conRighe && ricerca == RicercaRighe::ELENCO_CARTELLA;
    const files::FolderNames nomi(cartella, elenca ? Elenco::AtOnce : Elenco::OnFirstMiss,
                                  files::FolderNames::AsOnDisk{});
    const bool perNome = conRighe && ricerca == RicercaRighe::PER_NOME;
    const auto ciascuno = [&](const REC_DOCUMENTO& d) {
        if (scelta && !scelta(d))
            return;
        if (!conRighe) {
            documento(d, QString(), nomi);
            return;
        }
        documento(d, percorsoRighe(cartella, d.ID, nomi, perNome), nomi);
    };
    if (ditta) {
        if (const Testate testate = testateDellaDitta(cartella, nomi, *ditta)) {
            for (const REC_DOCUMENTO& d : *testate)
                ciascuno(d);
        }
        return;
    }
    const QString percorso = nomi.path(NOME_REGISTRO);
    if (percorso.isEmpty())
        return;
    files::RecordFile<REC_DOCUMENTO> registro(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    MemoriaRegistro memoria;
    std::vector<REC_DOCUMENTO>& documenti = memoria.documenti;
    const auto quanti = static_cast<std::size_t>(registro.count());
    if (documenti.size() < quanti)
        documenti.resize(quanti);
    if (quanti > 0)
        registro.readAllInto(documenti.data());
    for (std::size_t i = 0; i < quanti; ++i)
        ciascuno(documenti[i]);
}

// Each register of the year asked for, in the order asked, a folder asked twice
// once, with the path of its folder as the disk spells it (empty when it has
// none); none for a year without a year folder. The year folder is listed at
// most once, at the first register folder not spelled as asked.
template <class F>
void registriDellAnno(int anno, const std::vector<Registro>& registri, F&& registro)
{
    if (!annoDeiRegistri(anno))
        return;
    const files::FolderNames cartelle(files::joinPath(CARTELLA_BASE, QString::number(anno)),
                                      files::FolderNames::Listing::OnFirstMiss);
    for (auto r = registri.begin(); r != registri.end(); ++r) {
        const bool giaLetto = std::any_of(registri.begin(), r, [&](const Registro& prima) {
            return prima.cartella.compare(r->cartella, Qt::CaseInsensitive) == 0;
        });
        if (giaLetto)
            continue;
        registro(cartelle.path(r->cartella), *r);
    }
}

// The lines of a lines file into `righe`, whose memory serves the next file.
// With `nomi`, a path not checked yet: when it does not open as spelled, the
// names of its folder tell whether it stands in another letter case.
void leggiRighe(const QString& percorso, std::vector<REC_DETTAGLIO>& righe, const files::FolderNames* nomi = nullptr)
{
    if (percorso.isEmpty()) {
        righe.clear();
        return;
    }
    // a lines file of a few lines read in one read, asked nothing else
    const files::SmallRead letta = files::readSmallRecords(percorso, righe);
    if (letta == files::SmallRead::Read)
        return;
    using Mancante = files::RecordFileBase::IfMissing;
    const auto altrove = [&] {
        leggiRighe(nomi->listed() ? QString() : nomi->path(percorso.mid(percorso.lastIndexOf(QLatin1Char('/')) + 1)), righe);
    };
    if (nomi && letta == files::SmallRead::Missing) {
        altrove();
        return;
    }
    const files::RecordFile<REC_DETTAGLIO> f(percorso, nomi ? Mancante::ReadEmptyAsSpelled : Mancante::Create);
    if (nomi && !f.exists()) {
        altrove();
        return;
    }
    righe.resize(static_cast<std::size_t>(f.count()));
    if (!righe.empty())
        f.readAllInto(righe.data());
}

// The documents one at a time, with their lines or without.
void perOgniDocumento(int anno, const std::vector<Registro>& registri,
                      const std::function<void(const DocumentoRegistro&)>& documento,
                      const RegistriAnno::Scelta& scelta, bool conRighe,
                      RicercaRighe ricerca = RicercaRighe::PER_NOME, SoloDitta ditta = {})
{
    DocumentoRegistro corrente;
    registriDellAnno(anno, registri, [&](const QString& cartella, const Registro& registro) {
        corrente.registro = registro.tipo;
        corrente.cartella = registro.cartella;
        corrente.percorsoCartella = cartella;
        documentiDelRegistro(cartella, scelta, conRighe,
                             [&](const REC_DOCUMENTO& d, const QString& righe, const files::FolderNames& nomi) {
            corrente.documento = d;
            corrente.nomiCartella = &nomi;
            if (conRighe)
                leggiRighe(righe, corrente.righe, ricerca == RicercaRighe::PER_NOME ? &nomi : nullptr);
            documento(corrente);
        }, ricerca, ditta);
    });
}

} // namespace

RegistriAnno::RegistriAnno(int anno, const std::vector<Registro>& registri, const Scelta& scelta)
    : m_anno(anno)
{
    m_registri.reserve(registri.size());
    registriDellAnno(anno, registri, [&](const QString& cartella, const Registro& registro) {
        RegistroLetto& letto = m_registri.emplace_back(RegistroLetto{registro, {}});
        documentiDelRegistro(cartella, scelta, true, [&](const REC_DOCUMENTO& d, const QString& righe,
                                                         const files::FolderNames&) {
            DocumentoRegistro documento{registro.tipo, registro.cartella, d, {}};
            if (!righe.isEmpty())
                documento.righe = files::readRecords<REC_DETTAGLIO>(righe);
            letto.documenti.push_back(std::move(documento));
        });
    });
}

void PER_OGNI_DOCUMENTO(int anno, const std::vector<Registro>& registri,
                        const std::function<void(const DocumentoRegistro&)>& documento,
                        const RegistriAnno::Scelta& scelta, RicercaRighe ricerca, SoloDitta ditta)
{
    perOgniDocumento(anno, registri, documento, scelta, true, ricerca, ditta);
}

void PER_OGNI_TESTATA(int anno, const std::vector<Registro>& registri,
                      const std::function<void(const DocumentoRegistro&)>& documento,
                      const RegistriAnno::Scelta& scelta)
{
    perOgniDocumento(anno, registri, documento, scelta, false);
}

void AGGIUNGI_TESTATE(int anno, const std::vector<Registro>& registri, const RegistriAnno::Scelta& scelta,
                      std::vector<REC_DOCUMENTO>& testate)
{
    registriDellAnno(anno, registri, [&](const QString& cartella, const Registro&) {
        bool misurato = false;
        documentiDelRegistro(cartella, scelta, false,
                             [&](const REC_DOCUMENTO& d, const QString&, const files::FolderNames& nomi) {
            if (!misurato) {
                misurato = true;
                const qint64 byte = files::fileSize(nomi.path(NOME_REGISTRO));
                const std::size_t voluti = testate.size() + static_cast<std::size_t>(std::max<qint64>(byte, 0))
                                                                / sizeof(REC_DOCUMENTO);
                // grown at least twofold: a room made to the measure of each
                // register would move the whole list again at every register
                if (voluti > testate.capacity())
                    testate.reserve(std::max(voluti, 2 * testate.capacity()));
            }
            testate.push_back(d);
        });
    });
}

QString PERCORSO_RIGHE(const DocumentoRegistro& documento)
{
    return files::joinPath(documento.percorsoCartella, nomeRighe(documento.documento.ID));
}

void LEGGI_RIGHE(const DocumentoRegistro& documento, std::vector<REC_DETTAGLIO>& righe)
{
    if (!documento.nomiCartella) {
        righe.clear();
        return;
    }
    const files::FolderNames& nomi = *documento.nomiCartella;
    leggiRighe(percorsoRighe(documento.percorsoCartella, documento.documento.ID, nomi, true), righe, &nomi);
}

void RegistriAnno::indicizza() const
{
    m_indicizzato = true;
    for (const RegistroLetto& registro : m_registri) {
        for (const DocumentoRegistro& d : registro.documenti) {
            for (const REC_DETTAGLIO& r : d.righe) {
                const auto [posto, nuovo] = m_perCodice.insert(r.CODICE.trimmedBytes(), m_righePerCodice.size());
                if (nuovo)
                    m_righePerCodice.emplace_back();
                m_righePerCodice[posto].push_back({&d, &r});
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
    const std::size_t trovate = m_perCodice.find(files::trimControls(codice));
    return trovate == files::KeyIndex::npos ? nessuna : m_righePerCodice[trovate];
}

std::vector<Registro> REGISTRI_FATTURE()
{
    constexpr std::int32_t DEPOSITI = 6;
    constexpr std::int32_t NOTE_CREDITO = 7;
    std::vector<Registro> registri;
    for (std::int32_t tipo = 1; tipo < DEPOSITI; ++tipo)
        registri.push_back({tipo, CARTELLE_VENDITE[tipo]});
    for (const REC_DITTA& deposito : CREA_ELENCO_MAGAZZINI())
        registri.push_back({DEPOSITI, CARTELLE_VENDITE[DEPOSITI] + QString::number(deposito.INTER1)});
    registri.push_back({NOTE_CREDITO, CARTELLE_VENDITE[NOTE_CREDITO]});
    return registri;
}

} // namespace dati
