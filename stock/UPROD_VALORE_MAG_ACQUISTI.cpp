/*
 * Values the raw and packaging materials of the main warehouse lot by lot, from the prices on the
 * purchase lines. RIGHE_VALORE_ACQUISTI picks the lots, gives each its own PrezziLotto and feeds
 * them all in one pass over the registers, then stores the lot's price in DATA, the fallback in
 * VALORE1 and the value in VALORE2. ELENCO_VALORE_ACQUISTI works out again from those fields which
 * price was used, so they must reach it unchanged.
 */
#include "stock/UPROD_VALORE_MAG_ACQUISTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/RadioGroup.h"
#include "stock/UKIT_ACQUISTI.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace {

const QString NOME_CSV_VALORE_ACQUISTI = QStringLiteral("VALORE_ACQUISTI.CSV");
// A price below this counts as none.
constexpr double PREZZO_MINIMO_ACQUISTI = 0.001;

bool classeValoreAcquisti(int tipo, std::int32_t classe)
{
    switch (tipo) {
    case TIPO_VALORE_ACQUISTI::MATERIE_PRIME:
        return classe == 0;
    case TIPO_VALORE_ACQUISTI::CONFEZIONAMENTO:
        return classe == 1;
    default:
        return classe == 0 || classe == 1;
    }
}

// The walk of one lot over the purchase lines of its code, line by line: false
// once it has ended.
struct PrezziLotto {
    // The price on a line of the lot itself, 0 until one is met.
    double proprio = 0;
    // The first price met on a line of the code, whatever its lot.
    double ripiego = 0;
    // the document where the lot was found: the walk ends with it
    std::optional<std::size_t> trovatoIn;

    bool riga(std::size_t documento, const REC_DETTAGLIO& r, std::string_view numeroLotto)
    {
        // The walk ends on the first line of another document, not on the match itself, so a later
        // line of the lot in the same document still replaces the price: 2.00 and then 2.10 give
        // 2.10.
        if (trovatoIn && documento != *trovatoIn)
            return false;
        const double prezzo = r.PREZZO;
        if (!(prezzo > 0))
            return true;
        // Once set, the fallback is not replaced by later lines: 1.20 followed by 1.50 stays 1.20.
        // A price under 0.001 does not hold the place, and the next one takes it.
        if (ripiego < PREZZO_MINIMO_ACQUISTI)
            ripiego = prezzo;
        if (r.LOTTO.trimmedBytes() == numeroLotto) {
            proprio = prezzo;
            ripiego = 0;
            trovatoIn = documento;
        }
        return true;
    }
};

// The value of a row (VALORE2): at the lot's price, else at the fallback price
// (the row then marked " (*)"); else the product at the fallback price, not
// counted.
struct ValoreLottoAcquistato {
    ValoreCalcolato valore;
    bool ripiego = false;
};

ValoreLottoAcquistato valoreLottoAcquistato(const REC_ARTICOLO& r)
{
    // With a stock of 10, a DATA of 2.50 gives 25.00 and no mark. With DATA 0 and a VALORE1 of
    // 2.40 the result is 24.00, marked as fallback.
    const ValoreCalcolato proprio = VALORE_A_PREZZO(r.QUANTITA, r.DATA);
    if (proprio.positivo)
        return {proprio, false};
    return {VALORE_A_PREZZO(r.QUANTITA, r.VALORE1), true};
}

} // namespace

namespace dati {

// The order matters: a lot's walk ends at the first document that holds it, so an earlier register
// wins over a later one of the same year.
const std::vector<std::int32_t> REGISTRI_VALORE_ACQUISTI{15, 14, 13, 12, 11};

std::vector<REC_ARTICOLO> RIGHE_VALORE_ACQUISTI(int tipo, int anno)
{
    std::vector<REC_ARTICOLO> righe;
    for (const REC_ARTICOLO& lotto : files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE))) {
        if (classeValoreAcquisti(tipo, lotto.TIPO_ARTICOLO) && std::fabs(lotto.QUANTITA) > GIACENZA_MINIMA_VALORI)
            righe.push_back(lotto);
    }
    // every lot walks the lines of its code, all in one pass over the registers
    std::vector<std::string_view> codici;
    // These are views into the records of righe, so righe must not grow or be reordered until the
    // pass over the registers is done.
    for (const REC_ARTICOLO& r : righe)
        codici.push_back(r.CODICE.trimmedBytes());
    std::vector<PrezziLotto> prezzi(righe.size());
    // The index i is the place in codici, and so the same place in prezzi and in righe. Returning
    // false ends the walk of that lot only.
    PER_OGNI_RIGA_DEI_CODICI(REGISTRI_VALORE_ACQUISTI, ANNI_PREZZI_ACQUISTO(anno), codici,
                             [&](std::size_t i, std::size_t documento, const REC_DETTAGLIO& r) {
        return prezzi[i].riga(documento, r, righe[i].LOTTO.trimmedBytes());
    });

    std::optional<IndiceCodifiche> codifiche; // read only for a lot never bought
    for (std::size_t i = 0; i < righe.size(); ++i) {
        REC_ARTICOLO& riga = righe[i];
        riga.DATA = prezzi[i].proprio;
        riga.VALORE1 = prezzi[i].ripiego;
        // Neither price can be negative, so a sum under 0.001 means that both are missing. The
        // average cost then goes into VALORE1 and not into DATA, which makes the list mark the row
        // as priced by fallback.
        if (prezzi[i].proprio + prezzi[i].ripiego < PREZZO_MINIMO_ACQUISTI) {
            if (!codifiche)
                codifiche.emplace();
            const Codifica codifica = codifiche->codifica(riga.CODICE.trimmedBytes());
            if (codifica.articolo && codifica.descrizione.PREZZO > PREZZO_MINIMO_ACQUISTI)
                riga.VALORE1 = codifica.descrizione.PREZZO;
        }
        // Must come after the average cost is in place, since the value may rest on it.
        riga.VALORE2 = valoreLottoAcquistato(riga).valore.valore;
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), righe);
    return righe;
}

} // namespace dati

ElencoStock ELENCO_VALORE_ACQUISTI(const std::vector<REC_ARTICOLO>& righe, const QDate& oggi, FileCsv& csv)
{
    ValutazioneStock valutazione(
        csv, QStringLiteral("Valori del magazzino acquisti alla data: ") + oggi.toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("(lotto) Descrizione"), QStringLiteral("Valore acq."));
    for (const REC_ARTICOLO& r : righe) {
        const QString descrizione = QLatin1Char('(') + r.LOTTO.text().trimmed() + QStringLiteral(") ")
                                    + r.DESCRIZIONE.text().trimmed();
        // Worked out by the same function that filled VALORE2, so the amount, the mark and the
        // choice to count the row agree.
        const ValoreLottoAcquistato valore = valoreLottoAcquistato(r);
        QString testo = QStringLiteral("Non Trovato");
        if (valore.valore.positivo) {
            // priced from another lot or from the average cost: marked in the list only
            testo = numeri::FORMATTA_NUMERO(0, 2, r.VALORE2) + (valore.ripiego ? QStringLiteral(" (*)") : QString());
        }
        valutazione.aggiungi(r, descrizione, {r.VALORE2, testo, valore.valore.positivo});
    }
    return valutazione.chiudi(
        QStringLiteral("(*) L'importo è stato calcolato sul prezzo unitario di un lotto diverso"));
}

QString PERCORSO_VALORE_ACQUISTI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, NOME_CSV_VALORE_ACQUISTI);
}

TFPROD_VALORE_MAG_ACQUISTI::TFPROD_VALORE_MAG_ACQUISTI()
    : TFVALORE_STOCK({.nomeForm = QStringLiteral("FPROD_VALORE_MAG_ACQUISTI"),
                      .nomeCsv = NOME_CSV_VALORE_ACQUISTI,
                      .tipi = {QStringLiteral("Solo materie prime"),
                               QStringLiteral("Solo prodotti per il confezionamento"),
                               QStringLiteral("Tutti i prodotti in magazzino acquisti")},
                      .tipoIniziale = TIPO_VALORE_ACQUISTI::TUTTI,
                      .pagina = [] { return QStringLiteral("11"); }})
{
    setWindowTitle(QStringLiteral("Stampa i valori dei prodotti nel magazzino acquisti"));
}

QWidget* TFPROD_VALORE_MAG_ACQUISTI::primoCampo() const
{
    return RTIPO;
}

ElencoStock TFPROD_VALORE_MAG_ACQUISTI::elenca(FileCsv& csv)
{
    // One reading of the date serves both the year searched and the title, so a run across
    // midnight on the last day of the year cannot mix two years.
    const QDate oggi = QDate::currentDate();
    return ELENCO_VALORE_ACQUISTI(dati::RIGHE_VALORE_ACQUISTI(RTIPO->itemIndex(), oggi.year()), oggi, csv);
}

void MOSTRA_PROD_VALORE_MAG_ACQUISTI()
{
    ui::Form::instance<TFPROD_VALORE_MAG_ACQUISTI>().showModal();
}
