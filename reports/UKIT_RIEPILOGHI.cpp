#include "reports/UKIT_RIEPILOGHI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileMemo.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QDate>
#include <QLabel>

#include <cstddef>
#include <memory>

bool ANNI_GESTITI(const Periodo& periodo)
{
    for (int anno = periodo.annoDal; anno <= periodo.annoAl; ++anno) {
        if (!ANNO_GESTITO(files::dayCountFromDate(QDate(anno, 1, 1))))
            return false;
    }
    return true;
}

bool PERIODO_IN_UN_ANNO(const Periodo& periodo)
{
    return periodo.annoDal == periodo.annoAl && ANNI_GESTITI(periodo) && IMPOSTA_ANNO(periodo.dal);
}

namespace dati {

namespace {

constexpr std::int32_t DEPOSITI = 6;
constexpr std::int32_t NOTE_CREDITO = 7;

RegistriAnno::Scelta nelPeriodo(const Periodo& periodo, const RegistriAnno::Scelta& scelta)
{
    return [&periodo, &scelta](const REC_DOCUMENTO& d) {
        return d.DATA >= periodo.dal && d.DATA <= periodo.al && (!scelta || scelta(d));
    };
}

// Up to this many codes a summary's litres are looked up through the article
// file's index; past them the whole file is read once. A customer's sales of
// years may come to most of a small list of articles: each code then costs a
// few questions to the disk whether its files changed, against the whole
// article file and every default line read again at each run.
constexpr std::size_t CODICI_PER_INDICE = 1024;

// The first article of the code (compared trimmed) in file order, as
// IndiceCodifiche finds it, through the article file's index and kept while
// the file stands as it was; none (the optional outside) when the article
// file cannot be kept.
using Articolo = std::optional<REC_ARTICOLO>;

std::optional<Articolo> articoloTenuto(std::string_view codice, const std::optional<files::FileIdentity>& file)
{
    static files::KeyedFileMemo<std::string, Articolo> tenuti;
    const std::string_view cercato = files::trimControls(codice);
    return tenuti.valueOf(FILE_CODIFICHE(), file, std::string(cercato), [&] {
        files::RecordFile<REC_ARTICOLO> f(FILE_CODIFICHE(), files::RecordFileBase::IfMissing::ReadEmpty);
        // the index trims more than a code is compared by
        for (const REC_ARTICOLO& a :
             f.findAllByText(offsetof(REC_ARTICOLO, CODICE), decltype(REC_ARTICOLO::CODICE)::capacity, cercato)) {
            if (a.CODICE.trimmedBytes() == cercato)
                return Articolo(a);
        }
        return Articolo();
    });
}

// The VOLUME of the article's default line, kept while its file stands as it was.
double volumeTenuto(const REC_ARTICOLO& articolo)
{
    static files::FileMemo<double> tenuti(4096);
    return tenuti.valueOf(FILE_DESCRIZIONE(articolo.ID), [&] { return dati::CARICA_DESCRIZIONE(articolo).VOLUME; });
}

// A pack's composition as stored, kept while its file stands as it was.
std::shared_ptr<const std::vector<REC_ARTICOLO>> composizioneTenuta(std::int32_t idConfezione)
{
    using Composizione = std::shared_ptr<const std::vector<REC_ARTICOLO>>;
    static files::FileMemo<Composizione> tenute(4096);
    const QString file = FILE_COMPOSIZIONE(idConfezione);
    return tenute.valueOf(file, [&] {
        return std::make_shared<const std::vector<REC_ARTICOLO>>(files::readRecords<REC_ARTICOLO>(file));
    });
}

} // namespace

std::vector<Registro> REGISTRI_FATTURE_DELLANNO()
{
    std::vector<Registro> registri;
    for (std::int32_t tipo = 1; tipo < DEPOSITI; ++tipo)
        registri.push_back({tipo, CARTELLE_VENDITE[tipo]});
    registri.push_back({NOTE_CREDITO, CARTELLE_VENDITE[NOTE_CREDITO]});
    for (const REC_DITTA& deposito : CREA_ELENCO_MAGAZZINI())
        registri.push_back({DEPOSITI, CARTELLE_VENDITE[DEPOSITI] + QString::number(deposito.INTER1)});
    return registri;
}

void PER_OGNI_FATTURA_DELLANNO(const Periodo& periodo, const std::function<void(const DocumentoRegistro&)>& documento)
{
    PER_OGNI_DOCUMENTO(periodo.annoDal, REGISTRI_FATTURE_DELLANNO(), documento, nelPeriodo(periodo, {}));
}

void PER_OGNI_FATTURA_DEL_PERIODO(const Periodo& periodo, const std::function<void(const DocumentoRegistro&)>& documento,
                                  const RegistriAnno::Scelta& scelta, const std::function<void(int anno)>& anno,
                                  const std::vector<Registro>& dopo, RicercaRighe ricerca, SoloDitta ditta)
{
    std::vector<Registro> registri = REGISTRI_FATTURE();
    registri.insert(registri.end(), dopo.begin(), dopo.end());
    const RegistriAnno::Scelta passa = nelPeriodo(periodo, scelta);
    PER_OGNI_ANNO(periodo, [&](int a) {
        PER_OGNI_DOCUMENTO(a, registri, documento, passa, ricerca, ditta);
        if (anno)
            anno(a);
    });
}

LitriArticoli::LitriArticoli() = default;

IndiceCodifiche& LitriArticoli::codifiche()
{
    if (!m_codifiche)
        m_codifiche.emplace();
    return *m_codifiche;
}

const LitriArticoli::Litri& LitriArticoli::litri(std::string_view codice)
{
    if (const auto trovato = m_litri.find(codice); trovato != m_litri.end())
        return trovato->second;
    std::optional<Litri> litri;
    if (!m_codifiche && m_litri.size() < CODICI_PER_INDICE)
        litri = perIndice(codice);
    if (!litri) {
        IndiceCodifiche& codifiche = this->codifiche();
        litri.emplace();
        litri->articolo = codifiche.articolo(codice);
        if (litri->articolo) {
            litri->perUnita = litri->articolo->TIPO_ARTICOLO == TIPO_ARTICOLO::CB
                                  ? LITRI_CONFEZIONE(codifiche, litri->articolo->ID)
                                  : codifiche.codifica(codice).descrizione.VOLUME;
        }
    }
    return m_litri.emplace(std::string(codice), *litri).first->second;
}

std::optional<LitriArticoli::Litri> LitriArticoli::perIndice(std::string_view codice)
{
    // the article file asked for once a summary, whatever the codes it looks up
    if (!m_fileCodifiche)
        m_fileCodifiche = files::memoIdentity(FILE_CODIFICHE());
    const std::optional<Articolo> articolo = articoloTenuto(codice, *m_fileCodifiche);
    if (!articolo)
        return std::nullopt;
    Litri litri;
    if (!*articolo)
        return litri;
    const REC_ARTICOLO& a = **articolo;
    if (a.TIPO_ARTICOLO != TIPO_ARTICOLO::CB) {
        litri.perUnita = volumeTenuto(a);
    } else {
        // as LITRI_CONFEZIONE, in the order of the composition
        const auto composizione = composizioneTenuta(a.ID);
        for (const REC_ARTICOLO& componente : *composizione) {
            const std::optional<Articolo> c = articoloTenuto(componente.CODICE.trimmedBytes(), *m_fileCodifiche);
            if (!c)
                return std::nullopt;
            litri.perUnita += componente.QUANTITA * (*c ? volumeTenuto(**c) : nuovo<REC_DETTAGLIO>().VOLUME);
        }
    }
    litri.articolo = &m_trovati.emplace_back(a);
    return litri;
}

} // namespace dati

TFRIEPILOGO_VENDITE_ANNO::TFRIEPILOGO_VENDITE_ANNO(const QString& nomeForm, const QString& titolo,
                                                   const QString& nomeCsv)
    : TFRICERCA_PERIODO({.nomeForm = nomeForm,
                         .titolo = titolo,
                         .nomeCsv = nomeCsv,
                         .etichettaDal = QStringLiteral("Vendite dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .nomeDal = "DADATNMC",
                         .nomeAl = "ADATNMC"})
{
    LNOTA = filtri().add(new QLabel(QStringLiteral("Il riepilogo considera solo le fatture e note di credito già emesse.")),
                         "LNOTA", QString());
}

bool TFRIEPILOGO_VENDITE_ANNO::leggiCriteri()
{
    if (PERIODO_IN_UN_ANNO(periodo()))
        return true;
    DALLADATA->setFocus();
    return false;
}

QString TFRIEPILOGO_VENDITE_ANNO::periodoDelTitolo() const
{
    return QStringLiteral("dal ") + DALLADATA->text() + QStringLiteral(" al ") + ALLADATA->text();
}

DisposizioneElenco DISPOSIZIONE_RIEPILOGO(double corpo)
{
    DisposizioneElenco d;
    d.corpo = corpo;
    d.rigaTitolo = 3;
    d.testaSopra = 4;
    d.testaSotto = 5.5;
    d.baseTitoli = 5;
    d.primaRiga = 5.5;
    d.passoRiga = 1.3;
    d.righeSotto = 10;
    d.rientro = 0.5;
    return d;
}
