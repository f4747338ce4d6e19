#include "reports/UKIT_RIEPILOGHI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QDate>
#include <QLabel>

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

const LitriArticoli::Litri& LitriArticoli::litri(std::string_view codice)
{
    if (const auto trovato = m_litri.find(codice); trovato != m_litri.end())
        return trovato->second;
    Litri litri;
    litri.articolo = m_codifiche.articolo(codice);
    if (litri.articolo) {
        litri.perUnita = litri.articolo->TIPO_ARTICOLO == TIPO_ARTICOLO::CB
                             ? LITRI_CONFEZIONE(m_codifiche, litri.articolo->ID)
                             : m_codifiche.codifica(codice).descrizione.VOLUME;
    }
    return m_litri.emplace(std::string(codice), litri).first->second;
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
