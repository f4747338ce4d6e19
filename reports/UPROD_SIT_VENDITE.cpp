/*
 * Sums what was sold in a period per article and hands the same rows to the CSV and to the
 * printout. PRODOTTI_VENDUTI first lays out a row per article with its litres, then runs over the
 * journals adding each sale to its row, and writes the work file when the sums are complete.
 * RIGHE_SIT_VENDITE turns those rows into listed figures and drops the articles with nothing sold,
 * so both outputs hold the same products. The form keeps its filters in m_filtro, which
 * leggiCriteri must have filled before cerca reads it.
 */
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
#include "stock/UKIT_LITRI.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

// Named after the unit: the sources of a batch are compiled together.
namespace prod_sit_vendite {

const QString NOME_CSV = QStringLiteral("SIT_VENDITE.CSV");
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
    // Only the stored lot is trimmed here: the filter must arrive already trimmed, as leggiCriteri
    // leaves it.
    return filtro.lotto.empty() || movimento.LOTTO.trimmedBytes() == filtro.lotto;
}

std::vector<REC_DETTAGLIO> PRODOTTI_VENDUTI(const Periodo& periodo, const FiltroVendite& filtro)
{
    LitriArticoli litri;
    IndiceCodifiche& codifiche = litri.codifiche();
    RigheArticoli righe;
    righe.riserva(codifiche.articoli().size());
    // The rows of the article file go in before a journal is read, which keeps them in the file's
    // order and gives them their litres.
    for (const REC_ARTICOLO& a : codifiche.articoli()) {
        const std::string_view codice = a.CODICE.trimmedBytes();
        REC_DETTAGLIO riga = codifiche.descrizione(codice);
        riga.VOLUME = litri.litri(codice).perUnita;
        // The row starts as a copy of the article's line, so both sums are set to 0 before the
        // journals add to them.
        riga.QUANTITA_RIF = 0;
        riga.OMAGGI_RIF = 0;
        righe.aggiungi(riga);
    }

    // The years only choose which journals are read; the date test inside cuts them to the period.
    // From 15/11/2023 to 10/02/2024 the journals of 2023 and 2024 are read, and a sale of March
    // 2023 is dropped by its date.
    PER_OGNI_MOVIMENTO_DEI_MAGAZZINI(periodo.annoDal, periodo.annoAl, [&](int, const REC_ARTICOLO& m) {
        if (m.DATA < periodo.dal || m.DATA > periodo.al)
            return;
        if (!filtro.codice.empty() && m.CODICE.trimmedBytes() != filtro.codice)
            return;
        if (!LOTTO_VENDUTO(m, filtro) || !DEL_GRUPPO(m, GruppoMovimenti::Vendite))
            return;
        // Loads pass as well as unloads because a credit note brings goods back: 10 units sold and
        // 3 taken back leave 7 in the row.
        const char verso = VERSO_MOVIMENTO(m);
        if (verso != TIPO_CARICO::CARICO && verso != TIPO_CARICO::SCARICO)
            return;
        // a sale unloads, goods taken back by a credit note come back
        righe.di(m).OMAGGI_RIF += EFFETTO_MOVIMENTO(m).scaricate;
    });
    // The file is written before the rows are moved out to the caller, since the collection can't
    // be relied on to hold them afterwards.
    righe.scrivi();
    return std::move(righe.righe());
}

} // namespace dati

std::vector<RigaGiornali> RIGHE_SIT_VENDITE(const std::vector<REC_DETTAGLIO>& righe)
{
    using namespace prod_sit_vendite;
    std::vector<RigaGiornali> vendute;
    for (const REC_DETTAGLIO& r : righe) {
        const double quantita = r.OMAGGI_RIF;
        // The absolute value is tested, so an article with more taken back than sold stays listed,
        // with negative figures.
        if (std::fabs(quantita) <= QUANTITA_NULLA)
            continue;
        const double litri = quantita * r.VOLUME;
        // For 200 units of 0.5 litres at 12 degrees Plato: 100 litres, 1 hectolitre, 12
        // hectolitre-degrees. The last figure is worked out from the litres before RigaGiornali
        // rounds them.
        vendute.emplace_back(r.CODICE.text().trimmed(), r.DESCRIZIONE.text().trimmed(),
                             std::vector<double>{quantita, litri, litri / LITRI_ETTOLITRO * r.GRADO_PLATO});
    }
    return vendute;
}

void SCRIVI_CSV_SIT_VENDITE(const std::vector<RigaGiornali>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Articolo"), QStringLiteral("Descrizione"), QStringLiteral("Quantità"),
                      QStringLiteral("Litri"), QStringLiteral("Hlg")},
                     QStringLiteral(" ;;;;;;;;;;;;;"));
    SCRIVI_RIGHE_CSV(righe, csv);
}

ElencoStock ELENCO_SIT_VENDITE(const std::vector<RigaGiornali>& righe, const Periodo& periodo,
                               const QDateTime& stampa)
{
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Portrait;
    elenco.disposizione = DISPOSIZIONE_GIORNALI(7);
    elenco.titolo = QStringLiteral("Prodotti venduti per il periodo di riferimento dal ")
                    + files::formatDayCount(periodo.dal) + QStringLiteral(" al ") + files::formatDayCount(periodo.al)
                    + QStringLiteral("        (stampa del ") + stampa.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                    + QLatin1Char(')');
    const report::FontSizes adattato{10, 4, 1};
    elenco.colonne = {{QStringLiteral("Codice articolo"), 20, report::Align::Center, true, adattato},
                      {QStringLiteral("Descrizione"), 40, report::Align::Center, true, adattato},
                      {QStringLiteral("Quantità"), 10, report::Align::Center, true, CORPO_CIFRE},
                      {QStringLiteral("Litri"), 10, report::Align::Center, true, CORPO_CIFRE},
                      {QStringLiteral("ettogradi"), 10, report::Align::Center, true, CORPO_CIFRE}};
    // The totals add the figures already rounded in the rows, and each row must carry at least the
    // three values that RIGHE_SIT_VENDITE gives it.
    std::vector<double> totali(3);
    for (const RigaGiornali& r : righe) {
        elenco.righe.push_back(r.testi(prod_sit_vendite::LUNGHEZZA_DESCRIZIONE));
        for (std::size_t i = 0; i < totali.size(); ++i)
            totali[i] += r.valori[i];
    }
    elenco.totali = RigaGiornali(QString(), QStringLiteral("TOTALI"), totali).testi();
    return elenco;
}

TFPROD_SIT_VENDITE::TFPROD_SIT_VENDITE()
    : TFRICERCA_ARTICOLO_LOTTO({.nomeForm = QStringLiteral("FPROD_SIT_VENDITE"),
                                .titolo = QStringLiteral("Situazione prodotti venduti"),
                                .nomeCsv = prod_sit_vendite::NOME_CSV,
                                .etichettaDal = QStringLiteral("Periodo:    dal"),
                                .etichettaAl = QStringLiteral("al "),
                                .infoSenzaPagina = true},
                               [](const REC_ARTICOLO&) { return true; })
{
    filtri().add(new QLabel(QStringLiteral("La situazione si basa sui documenti emessi per movimenti traslativi: "
                                           "Bolle, DDT, Fatture Acc., Scontrinii, Note di credito.")),
                 "LNOTA", QString());
}

bool TFPROD_SIT_VENDITE::leggiCriteri()
{
    if (!ANNI_GESTITI(periodo())) {
        DALLADATA->setFocus();
        return false;
    }
    CODICEExit();
    // The filters become Windows-1252 bytes because PRODOTTI_VENDUTI compares them with the
    // trimmed bytes of the journals.
    m_filtro.codice = files::toCp1252(codiceCercato()).value_or(std::string());
    m_filtro.lotto = files::toCp1252(CLOTTO->text().trimmed()).value_or(std::string());
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_SIT_VENDITE::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<RigaGiornali> righe = RIGHE_SIT_VENDITE(dati::PRODOTTI_VENDUTI(periodo, m_filtro));
    SCRIVI_CSV_SIT_VENDITE(righe, csv);
    return mostra(ELENCO_SIT_VENDITE(righe, periodo, QDateTime::currentDateTime()));
}

void MOSTRA_PROD_SIT_VENDITE()
{
    ui::Form::instance<TFPROD_SIT_VENDITE>().showModal();
}
