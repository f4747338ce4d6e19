#include "production/UPROD_MP_COTTA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_ACQUISTI.h"

#include <string_view>

namespace {

// The list's place on the page: 10 points, the column titles on a baseline of their own.
const DisposizioneElenco DISPOSIZIONE_MP_COTTA = {10, 5, 6, 7.5, 7.5, 7};

// "<code>-<lot>-<description>" is cut to this many characters.
constexpr int MATERIA_PRIMA_MP_COTTA = 120;
// A unit price below this is no price: the row shows "non trovato".
constexpr double PREZZO_MINIMO_MP_COTTA = 0.0001;

// The walk that prices a movement: the unit price of the first purchase line of
// its code and lot in the years' supplier invoices, else of the first line of
// its code; 0 when the code was not bought. Lines without a price are not
// purchases. False once the lot's line is found.
struct PrezzoDelLotto {
    double prezzo = 0;

    bool riga(const REC_DETTAGLIO& r, std::string_view lotto)
    {
        if (r.PREZZO <= 0)
            return true;
        if (prezzo == 0)
            prezzo = r.PREZZO;
        if (r.LOTTO.trimmedBytes() != lotto)
            return true;
        prezzo = r.PREZZO;
        return false;
    }
};

double valoreMpCotta(const REC_ARTICOLO& riga)
{
    return riga.VALORE2 < PREZZO_MINIMO_MP_COTTA ? 0 : riga.QUANTITA * riga.VALORE2;
}

} // namespace

bool MATERIA_PRIMA_DELLA_COTTA(const REC_ARTICOLO& movimento, const REC_ARTICOLO& cotta)
{
    if (movimento.NUMERO != cotta.NUMERO)
        return false;
    if (movimento.TIPO_MOVIMENTO == TIPO_MOVIMENTO::COTTA)
        return true;
    return movimento.TIPO_MOVIMENTO == TIPO_MOVIMENTO::AGGIUNTA_COTTA
           && ANNO_DI(movimento.VALORE2) == QString::number(cotta.ANNO);
}

QString PERCORSO_MP_COTTE()
{
    return FILE_TEMP(QStringLiteral("MPCOTTE.DAT"));
}

namespace dati {

std::vector<REC_ARTICOLO> RIGHE_MP_COTTA(const REC_ARTICOLO& cotta)
{
    std::vector<REC_ARTICOLO> righe;
    files::RecordFile<REC_ARTICOLO>(FILE_MOVIMENTI(QString::number(cotta.ANNO), CODICE_DEPOSITO::PRINCIPALE),
                                    files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& m) {
            if (MATERIA_PRIMA_DELLA_COTTA(m, cotta))
                righe.push_back(m);
            return true;
        });
    if (!righe.empty()) {
        const IndiceCodifiche articoli;
        // every row walks the lines of its code, all in one pass over the registers
        std::vector<std::string_view> codici;
        for (const REC_ARTICOLO& r : righe)
            codici.push_back(r.CODICE.trimmedBytes());
        std::vector<PrezzoDelLotto> prezzi(righe.size());
        PER_OGNI_RIGA_DEI_CODICI(REGISTRI_FATTURE_ACQUISTO, ANNI_PREZZI_ACQUISTO(cotta.ANNO), codici,
                                 [&](std::size_t i, std::size_t, const REC_DETTAGLIO& r) {
            return prezzi[i].riga(r, righe[i].LOTTO.trimmedBytes());
        });
        for (std::size_t i = 0; i < righe.size(); ++i) {
            REC_ARTICOLO& r = righe[i];
            r.VALORE2 = prezzi[i].prezzo;
            if (const REC_ARTICOLO* articolo = articoli.articolo(r.CODICE.trimmedBytes()))
                r.DESCRIZIONE = articolo->DESCRIZIONE;
            else
                r.DESCRIZIONE = " ";
            RIEMPI(r);
        }
    }
    files::writeRecords(PERCORSO_MP_COTTE(), righe);
    return righe;
}

} // namespace dati

namespace {

ElencoStock elencoMpCotta(const REC_ARTICOLO& cotta, const std::vector<REC_ARTICOLO>& righe)
{
    using report::Align;
    ElencoStock elenco{QPageLayout::Portrait, DISPOSIZIONE_MP_COTTA,
                       QStringLiteral("Totali materie prime della cotta n. ") + QString::number(cotta.NUMERO)
                           + QStringLiteral(" del ") + files::formatDayCount(cotta.DATA) + QStringLiteral(" lotto ")
                           + cotta.LOTTO.text().trimmed() + QStringLiteral("  litri ")
                           + numeri::FORMATTA_NUMERO(0, 0, cotta.QUANTITA) + QLatin1Char(' ')
                           + cotta.TIPO_BIRRA.text().trimmed(),
                       {{QStringLiteral("Materia Prima"), 60, Align::Center, true},
                        {QStringLiteral("U.M."), 10, Align::Center, true},
                        {QStringLiteral("Quantità"), 10, Align::Right},
                        {QStringLiteral("Prezzo"), 10, Align::Right}}};
    double quantita = 0;
    double valore = 0;
    for (const REC_ARTICOLO& r : righe) {
        const QString materia = r.CODICE.text().trimmed() + QLatin1Char('-') + r.LOTTO.text().trimmed()
                                + QLatin1Char('-') + r.DESCRIZIONE.text().trimmed();
        const QString prezzo = r.VALORE2 < PREZZO_MINIMO_MP_COTTA ? QStringLiteral("non trovato")
                                                                 : numeri::FORMATTA_NUMERO(0, 2, valoreMpCotta(r));
        elenco.righe.push_back({materia.left(MATERIA_PRIMA_MP_COTTA), r.UNITA_MISURA.text().trimmed(),
                                numeri::FORMATTA_NUMERO(0, 0, r.QUANTITA), prezzo});
        quantita += r.QUANTITA;
        valore += valoreMpCotta(r);
    }
    elenco.totali = {QString(), QStringLiteral("TOTALI"), numeri::FORMATTA_NUMERO(0, 0, quantita),
                     numeri::FORMATTA_NUMERO(0, 2, valore)};
    return elenco;
}

} // namespace

StampaMpCotta::StampaMpCotta(const REC_ARTICOLO& cotta, const std::vector<REC_ARTICOLO>& righe)
    : StampaElencoStock(elencoMpCotta(cotta, righe))
{
}

void STAMPA_MP_COTTA()
{
    const REC_ARTICOLO cotta = ARTICOLO_IN_MODIFICA;
    std::vector<REC_ARTICOLO> righe;
    const bool lette = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor clessidra;
        righe = dati::RIGHE_MP_COTTA(cotta);
    });
    if (!lette)
        return;
    StampaMpCotta stampa(cotta, righe);
    OPERAZIONE_PROTETTA([&] { report::preview(stampa); });
}
