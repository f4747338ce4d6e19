#include "reports/UPROD_SIT_VENDITE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/TextEdit.h"
#include "reports/UKIT_RIEPILOGHI.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

// Named after the unit: the sources of a batch are compiled together.
namespace prod_sit_vendite {

const QString NOME_CSV = QStringLiteral("SIT_VENDITE.CSV");
constexpr int DECIMALI_CSV = 5;
// A product whose quantity sold is this close to zero is not listed.
constexpr double QUANTITA_NULLA = 0.00001;
// The description listed: its first characters.
constexpr int LUNGHEZZA_DESCRIZIONE = 80;
// Litres in a hectolitre.
constexpr double LITRI_ETTOLITRO = 100;

} // namespace prod_sit_vendite

namespace dati {

bool LOTTO_VENDUTO(const REC_ARTICOLO& movimento, const FiltroVendite& filtro)
{
    return filtro.lotto.empty() || movimento.LOTTO.trimmedBytes() == filtro.lotto;
}

std::vector<REC_DETTAGLIO> PRODOTTI_VENDUTI(const Periodo& periodo, const FiltroVendite& filtro)
{
    LitriArticoli litri;
    IndiceCodifiche& codifiche = litri.codifiche();
    RigheArticoli righe;
    for (const REC_ARTICOLO& a : codifiche.articoli()) {
        const std::string_view codice = a.CODICE.trimmedBytes();
        REC_DETTAGLIO riga = codifiche.codifica(codice).descrizione;
        riga.VOLUME = litri.litri(codice).perUnita;
        riga.QUANTITA_RIF = 0;
        riga.OMAGGI_RIF = 0;
        righe.aggiungi(riga);
    }

    PER_OGNI_MOVIMENTO_DEI_MAGAZZINI(periodo.annoDal, periodo.annoAl, [&](int, const REC_ARTICOLO& m) {
        if (m.DATA < periodo.dal || m.DATA > periodo.al)
            return;
        if (!filtro.codice.empty() && m.CODICE.trimmedBytes() != filtro.codice)
            return;
        if (!LOTTO_VENDUTO(m, filtro) || !DEL_GRUPPO(m, GruppoMovimenti::Vendite))
            return;
        const char verso = VERSO_MOVIMENTO(m);
        if (verso != TIPO_CARICO::CARICO && verso != TIPO_CARICO::SCARICO)
            return;
        // a sale unloads, goods taken back by a credit note come back
        righe.di(m).OMAGGI_RIF += EFFETTO_MOVIMENTO(m).scaricate;
    });
    righe.scrivi();
    return righe.righe();
}

} // namespace dati

std::vector<RigaVenduta> RIGHE_SIT_VENDITE(const std::vector<REC_DETTAGLIO>& righe)
{
    using namespace prod_sit_vendite;
    std::vector<RigaVenduta> vendute;
    for (const REC_DETTAGLIO& r : righe) {
        const double quantita = r.OMAGGI_RIF;
        if (std::fabs(quantita) <= QUANTITA_NULLA)
            continue;
        RigaVenduta v;
        v.codice = r.CODICE.text().trimmed();
        v.descrizione = r.DESCRIZIONE.text().trimmed();
        v.valori = {quantita, quantita * r.VOLUME, quantita * r.VOLUME / LITRI_ETTOLITRO * r.GRADO_PLATO};
        for (double& x : v.valori)
            x = numeri::ARROTONDA(x, DECIMALI_CSV);
        vendute.push_back(v);
    }
    return vendute;
}

void SCRIVI_CSV_SIT_VENDITE(const std::vector<RigaVenduta>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Articolo"), QStringLiteral("Descrizione"), QStringLiteral("Quantità"),
                      QStringLiteral("Litri"), QStringLiteral("Hlg")},
                     QStringLiteral(" ;;;;;;;;;;;;;"));
    for (const RigaVenduta& r : righe) {
        csv.testo(r.codice).testo(r.descrizione);
        for (const double v : r.valori)
            csv.numero(v, prod_sit_vendite::DECIMALI_CSV);
        csv.fineRiga();
    }
}

ElencoStock ELENCO_SIT_VENDITE(const std::vector<RigaVenduta>& righe, const Periodo& periodo,
                               const QDateTime& stampa)
{
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Portrait;
    elenco.disposizione = DISPOSIZIONE_RIEPILOGO(9);
    // the title at 6 line heights, the column titles in a band from 7 to 9.5
    elenco.disposizione.rigaTitolo = 6;
    elenco.disposizione.testaSopra = 7;
    elenco.disposizione.testaSotto = 9.5;
    elenco.disposizione.baseTitoli.reset();
    elenco.disposizione.primaRiga = 9.5;
    elenco.titolo = QStringLiteral("Prodotti venduti per il periodo di riferimento dal ")
                    + files::formatDayCount(periodo.dal) + QStringLiteral(" al ") + files::formatDayCount(periodo.al)
                    + QStringLiteral("        (stampa del ") + stampa.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                    + QLatin1Char(')');
    const report::FontSizes adattato{10, 4, 1};
    elenco.colonne = {{QStringLiteral("Codice articolo"), 20, report::Align::Center, true, adattato},
                      {QStringLiteral("Descrizione"), 40, report::Align::Center, true, adattato},
                      {QStringLiteral("Quantità"), 10},
                      {QStringLiteral("Litri"), 10},
                      {QStringLiteral("ettogradi"), 10}};
    std::array<double, 3> totali{};
    for (const RigaVenduta& r : righe) {
        QStringList riga = {r.codice, r.descrizione.left(prod_sit_vendite::LUNGHEZZA_DESCRIZIONE)};
        for (std::size_t i = 0; i < r.valori.size(); ++i) {
            riga << numeri::FORMATTA_NUMERO(0, 0, r.valori[i]);
            totali[i] += r.valori[i];
        }
        elenco.righe.push_back(riga);
    }
    elenco.totali = {QString(), QStringLiteral("TOTALI")};
    for (const double t : totali)
        elenco.totali << numeri::FORMATTA_NUMERO(0, 0, t);
    return elenco;
}

TFPROD_SIT_VENDITE::TFPROD_SIT_VENDITE()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_SIT_VENDITE"),
                         .titolo = QStringLiteral("Situazione prodotti venduti"),
                         .nomeCsv = prod_sit_vendite::NOME_CSV,
                         .etichettaDal = QStringLiteral("Periodo:    dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .infoSenzaPagina = true})
    , m_campi(this, filtri())
{
    CODICE = m_campi.CODICE;
    BCODICE = m_campi.BCODICE;
    DESCOD = m_campi.DESCOD;
    CLOTTO = m_campi.CLOTTO;
    filtri().add(new QLabel(QStringLiteral("La situazione si basa sui documenti emessi per movimenti traslativi: "
                                           "Bolle, DDT, Fatture Acc., Scontrinii, Note di credito.")),
                 "LNOTA", QString());

    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
}

void TFPROD_SIT_VENDITE::FormShow()
{
    TFRICERCA_PERIODO::FormShow();
    OPERAZIONE_PROTETTA([] { CREA_CODIFICHE_DI_LAVORO([](const REC_ARTICOLO&) { return true; }); });
}

void TFPROD_SIT_VENDITE::azzera()
{
    m_campi.svuota();
}

QWidget* TFPROD_SIT_VENDITE::primoCampo() const
{
    return CODICE;
}

void TFPROD_SIT_VENDITE::CODICEExit()
{
    m_filtro.codice = files::toCp1252(m_campi.controlla()).value_or(std::string());
}

void TFPROD_SIT_VENDITE::BCODICEClick()
{
    m_campi.scegli();
}

bool TFPROD_SIT_VENDITE::leggiCriteri()
{
    if (!ANNI_GESTITI(periodo())) {
        DALLADATA->setFocus();
        return false;
    }
    CODICEExit();
    m_filtro.lotto = files::toCp1252(CLOTTO->text().trimmed()).value_or(std::string());
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_SIT_VENDITE::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<RigaVenduta> righe = RIGHE_SIT_VENDITE(dati::PRODOTTI_VENDUTI(periodo, m_filtro));
    SCRIVI_CSV_SIT_VENDITE(righe, csv);
    m_elenco = ELENCO_SIT_VENDITE(righe, periodo, QDateTime::currentDateTime());
    // as after every search, the form is ready for the next one
    azzera();
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_SIT_VENDITE()
{
    ui::Form::instance<TFPROD_SIT_VENDITE>().showModal();
}
