/*
 * Spreads the sales of a period over twelve months, one row a customer, in litres or in taxable
 * amounts. The rows are ordinary REC_DETTAGLIO records whose numeric fields are borrowed as
 * months, and MESE is the way in to them for the adding, the CSV and the list alike.
 * RIEPILOGO_CLIENTI_MESI walks the documents, gives each value its sign and hands it to registra,
 * which finds the customer's row and adds to the month. The form's cerca then passes the finished
 * rows on to the CSV and the list.
 */
#include "reports/UFAT_RIEP_CLIENTE_MESI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/RadioGroup.h"
#include "reports/UFAT_RIEP_PROVINCIA.h"

#include <QMouseEvent>

#include <cmath>
#include <numeric>
#include <string>

// Named after the unit: the sources of a batch are compiled together.
namespace riep_cliente_mesi {

const QString NOME_CSV = QStringLiteral("RIEP_CLIENTE_MESE.CSV");
const QString CAPTION = QStringLiteral("Riepilogo vendite mensili per cliente");
const QString TITOLO_LITRI = QStringLiteral("Riepilogo vendite mensili in litri per cliente ");
const QString TITOLO_EURO = QStringLiteral("Riepilogo vendite mensili in EURO per cliente ");
const QString TOTALI = QStringLiteral("TOTALI");
const QStringList NOMI_MESI = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

constexpr std::int32_t REGISTRO_NOTE_CREDITO = 7;
// the CSV's numbers: litres whole, euros with their cents
constexpr int DECIMALI_LITRI = 0;
constexpr int DECIMALI_EURO = 2;

// The list, in widths of "Z" across the page.
constexpr double CORPO = 10;
constexpr double SINISTRA = 65; // the table's left edge this far left of the page's centre
constexpr double LARGHEZZA_CLIENTE = 39;
// The name and the thirteen number columns fill the table exactly: 39 + 13 * 7 = 130, twice the 65
// of SINISTRA. Changing one width means changing another, or SINISTRA, to keep the table centred.
constexpr double LARGHEZZA_MESE = 7;
constexpr int LUNGHEZZA_NOME = 80; // characters of the name printed
// the rows at 9 points, the name shrunk a point at a time down to 4
const report::FontSizes CORPI_NOME{9, 4, 1};
const report::FontSizes CORPO_NUMERI{9, 9, 1};

// whole numbers, rounded, no thousands separator
QString intero(double valore)
{
    return numeri::REALE_A_TESTO(0, valore);
}

} // namespace riep_cliente_mesi

namespace dati {

// The position in this table is the month, January first. In these rows the fields lose their
// usual meaning: SCADENZA_LOTTO holds February, not a date. The order also fixes where the months
// lie in the work file, so whoever reads that file must go through the same table.
const std::array<double REC_DETTAGLIO::*, 12> CAMPI_MESI = {
    &REC_DETTAGLIO::ALIQUOTA_IVA, &REC_DETTAGLIO::SCADENZA_LOTTO, &REC_DETTAGLIO::QUANTITA_RIF,
    &REC_DETTAGLIO::PESO_LORDO,   &REC_DETTAGLIO::VOLUME,         &REC_DETTAGLIO::GRADO_PLATO,
    &REC_DETTAGLIO::GRADO_ALCOLICO, &REC_DETTAGLIO::OMAGGI,       &REC_DETTAGLIO::SCONTO1,
    &REC_DETTAGLIO::SCONTO2,      &REC_DETTAGLIO::RESO,           &REC_DETTAGLIO::PERC_DEDUCIBILE,
};

// Month 3 is entry 2, QUANTITA_RIF. A month outside 1 to 12 throws std::out_of_range from at(): 0
// becomes a huge index once cast to size_t.
double& MESE(REC_DETTAGLIO& riga, int mese)
{
    return riga.*CAMPI_MESI.at(static_cast<std::size_t>(mese - 1));
}

double MESE(const REC_DETTAGLIO& riga, int mese)
{
    return riga.*CAMPI_MESI.at(static_cast<std::size_t>(mese - 1));
}

// Summed afresh from the unrounded months at each call; no field of the row stores the total.
double TOTALE_MESI(const REC_DETTAGLIO& riga)
{
    double totale = 0;
    for (int mese = 1; mese <= 12; ++mese)
        totale += MESE(riga, mese);
    return totale;
}

// Two ways to the row: straight through m_ultimo when customer and date repeat, otherwise through
// the map. The year of the date is not looked at, so documents of two years would mix in the same
// months; the caller must keep the period inside one year.
void RiepilogoClientiMesi::registra(const REC_DOCUMENTO& documento, double valore)
{
    // Written as a negation so that a NaN is dropped too: it fails the comparison just as 0 does,
    // and would otherwise spoil the month and its totals for good.
    if (!(std::fabs(valore) > 0))
        return;
    // The date has to match as well as the customer, because the remembered month was worked out
    // from it.
    if (m_ultimo && m_ultimo->ditta == documento.CODICE_DITTA && m_ultimo->data == documento.DATA) {
        MESE(m_righe[m_ultimo->riga], m_ultimo->mese) += valore;
        return;
    }
    // The place offered is the index the new row is about to get: with 3 rows present a new
    // customer is given 3, and the push_back below must follow to make it true. Indexes are kept
    // rather than pointers, since the vector may move its rows as it grows.
    auto [posto, nuova] = m_posto.try_emplace(documento.CODICE_DITTA, m_righe.size());
    if (nuova) {
        REC_DETTAGLIO r;
        // The months are added to, never set, so the row has to be reset before its first value.
        AZZERA_DETTAGLIO(r);
        r.RISERVATO_4 = documento.CODICE_DITTA;
        std::string nome(documento.RAGIONE_SOCIALE.trimmedBytes());
        nome.append(1, ' ').append(documento.DENOMINAZIONE_2.bytes());
        r.DESCRIZIONE.setBytes(nome);
        r.DESCRIZIONE.fillBlanks();
        m_righe.push_back(r);
    }
    m_ultimo = Ultimo{documento.CODICE_DITTA, documento.DATA, posto->second,
                      files::dateFromDayCount(documento.DATA).month()};
    MESE(m_righe[posto->second], m_ultimo->mese) += valore;
}

std::vector<REC_DETTAGLIO> RIEPILOGO_CLIENTI_MESI(const Periodo& periodo, ValoreMesi valore)
{
    using namespace riep_cliente_mesi;
    RiepilogoClientiMesi riepilogo;
    LitriArticoli litriArticoli;
    PER_OGNI_FATTURA_DELLANNO(periodo, [&](const DocumentoRegistro& d) {
        // Taxable amounts are registered once per document, from its totals; litres once per line.
        // The sign follows the document's kind here, and the register it was read from in the
        // litres below.
        if (valore == ValoreMesi::IMPONIBILE) {
            const double imponibile = TOTALI_DEL_DOCUMENTO(d.documento, d.righe, false).imponibile;
            riepilogo.registra(d.documento, NOTA_DI_CREDITO(d.documento) ? -imponibile : imponibile);
            return;
        }
        // A credit note line of 12 litres dated in March adds -12 to March, so a month with more
        // returns than sales ends negative.
        const double segno = d.registro == REGISTRO_NOTE_CREDITO ? -1 : 1;
        for (const REC_DETTAGLIO& riga : d.righe)
            riepilogo.registra(d.documento, segno * LITRI_RIGA(riga, litriArticoli));
    });
    files::writeRecords(PERCORSO_RICERCA_RIEPILOGO(), riepilogo.righe());
    return riepilogo.righe();
}

} // namespace dati

void SCRIVI_CSV_CLIENTI_MESI(const std::vector<REC_DETTAGLIO>& righe, dati::ValoreMesi valore, FileCsv& csv)
{
    using namespace riep_cliente_mesi;
    QStringList titoli = {QStringLiteral("Cliente")};
    titoli << NOMI_MESI << QStringLiteral("Totale");
    csv.intestazione(titoli, QStringLiteral(" ;;;;;;;;;;;;;;;;;;;;;;;;"));
    // euros in cents, so that a row's months add up to its total
    const int decimali = valore == dati::ValoreMesi::IMPONIBILE ? DECIMALI_EURO : DECIMALI_LITRI;
    for (const REC_DETTAGLIO& r : righe) {
        csv.campo({r.DESCRIZIONE.trimmedBytes()});
        for (int mese = 1; mese <= 12; ++mese)
            csv.numero(dati::MESE(r, mese), decimali);
        csv.numero(dati::TOTALE_MESI(r), decimali).fineRiga();
    }
}

ElencoStock ELENCO_CLIENTI_MESI(const std::vector<REC_DETTAGLIO>& righe, dati::ValoreMesi valore,
                                const QString& periodo)
{
    using namespace riep_cliente_mesi;
    using report::Align;
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    elenco.disposizione = DISPOSIZIONE_RIEPILOGO(CORPO);
    // Replaces the left edge given by the layout shared with the other summaries, as this table is
    // wider.
    elenco.disposizione.sinistraDalCentro = SINISTRA;
    elenco.titolo = (valore == dati::ValoreMesi::IMPONIBILE ? TITOLO_EURO : TITOLO_LITRI) + periodo;
    elenco.colonne = {{QStringLiteral("Cliente"), LARGHEZZA_CLIENTE, Align::Center, true, CORPI_NOME}};
    for (const QString& mese : NOMI_MESI + QStringList{QStringLiteral("Tot")})
        elenco.colonne.push_back({mese, LARGHEZZA_MESE, Align::Center, true, CORPO_NUMERI});

    // Entries 0 to 11 are the months, entry 12 the sum of the rows' totals.
    std::array<double, 13> totali{};
    for (const REC_DETTAGLIO& r : righe) {
        QStringList riga = {r.DESCRIZIONE.text().trimmed().left(LUNGHEZZA_NOME)};
        for (int mese = 1; mese <= 12; ++mese) {
            // Each cell is rounded by itself, so the printed months need not add up to "Tot":
            // three months of 0.4 print as 0, their total of 1.2 as 1.
            riga << intero(dati::MESE(r, mese));
            totali[std::size_t(mese - 1)] += dati::MESE(r, mese);
        }
        riga << intero(dati::TOTALE_MESI(r));
        totali[12] += dati::TOTALE_MESI(r);
        elenco.righe.push_back(riga);
    }
    // The label fills the name's column, then the thirteen sums follow, one for each number
    // column.
    elenco.totali = {TOTALI};
    for (const double t : totali)
        elenco.totali << intero(t);
    return elenco;
}

TFFAT_RIEP_CLIENTE_MESI::TFFAT_RIEP_CLIENTE_MESI()
    : TFRIEPILOGO_VENDITE_ANNO(QStringLiteral("FFAT_RIEP_CLIENTE_MESI"), riep_cliente_mesi::CAPTION,
                               riep_cliente_mesi::NOME_CSV)
{
    // The order of the two choices must be that of ValoreMesi, since the item index is compared
    // with its values: litres 0, taxable amounts 1.
    TIPOR = filtri().add(new ui::RadioGroup(QStringLiteral("Riepilogo per "),
                                            {QStringLiteral("litri di birra"), QStringLiteral("imponibili fatturati")}),
                         "TIPOR", QString());
    TIPOR->setItemIndex(static_cast<int>(dati::ValoreMesi::LITRI));
}

std::unique_ptr<report::ReportJob> TFFAT_RIEP_CLIENTE_MESI::cerca(const Periodo& periodo, FileCsv& csv)
{
    // An index other than that of IMPONIBILE counts as litres.
    const auto valore = TIPOR->itemIndex() == static_cast<int>(dati::ValoreMesi::IMPONIBILE)
                            ? dati::ValoreMesi::IMPONIBILE
                            : dati::ValoreMesi::LITRI;
    m_righe = dati::RIEPILOGO_CLIENTI_MESI(periodo, valore);
    SCRIVI_CSV_CLIENTI_MESI(m_righe, valore, csv);
    m_elenco = ELENCO_CLIENTI_MESI(m_righe, valore, periodoDelTitolo());
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void TFFAT_RIEP_CLIENTE_MESI::mousePressEvent(QMouseEvent* evento)
{
    // The base class handles the click first, so the focus set afterwards is the one that stays.
    TFRIEPILOGO_VENDITE_ANNO::mousePressEvent(evento);
    DALLADATA->setFocus();
}

QString PERCORSO_RIEP_CLIENTE_MESE_CSV()
{
    return files::joinPath(CARTELLA_TEMP, riep_cliente_mesi::NOME_CSV);
}

void MOSTRA_FAT_RIEP_CLIENTE_MESI()
{
    ui::Form::instance<TFFAT_RIEP_CLIENTE_MESI>().showModal();
}
