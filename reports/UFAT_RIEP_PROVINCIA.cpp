/*
 * Adds up litres, taxable amount and total with VAT of a year's sales documents per province, or
 * per nation for customers abroad. For each document RIEPILOGO_PROVINCE takes the amounts from the
 * document's totals, the litres from its lines and the key from its general data, and hands them
 * to RiepilogoProvince. The rows stay in memory until the walk ends and are then written to the
 * work file. The form's cerca builds the CSV and the list from those same rows, whose
 * REC_DETTAGLIO fields serve as plain accumulators.
 */
#include "reports/UFAT_RIEP_PROVINCIA.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/ShortString.h"
#include "sales/UKIT_PAGAMENTI.h"

// Named after the unit: the sources of a batch are compiled together.
namespace riep_provincia {

const QString NOME_CSV = QStringLiteral("RIEP_PROVINCIA.CSV");
const QString NOME_RICERCA = QStringLiteral("RICERCA.DAT");
const QString CAPTION = QStringLiteral("Riepilogo vendite/fatturato per provincia");
// Ends with a blank because the period is appended to it; CAPTION is the same text without it.
const QString TITOLO = QStringLiteral("Riepilogo vendite/fatturato per provincia ");
const QString TOTALI = QStringLiteral("TOTALI");

// The first 7 is a register number and the second a document kind (TIPO). They are equal by value
// only and are tested separately: the register decides the sign of the litres, the kind that of
// the amounts.
constexpr std::int32_t REGISTRO_NOTE_CREDITO = 7;
constexpr std::int32_t NOTA_CREDITO = 7;
constexpr std::int32_t NOTA_CREDITO_RIFERITA = 8; // a credit note with references
constexpr std::string_view ITALIA = "IT";

// The list, in widths of "Z" across the page.
constexpr double CORPO = 12;
constexpr double SINISTRA = 22; // the table's left edge this far left of the page's centre
constexpr int DECIMALI_LITRI_CSV = 0;
constexpr int DECIMALI_IMPORTO = 2;

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, DECIMALI_IMPORTO, valore);
}

// as many decimals as the litres have
QString litri(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

} // namespace riep_provincia

namespace dati {

// For 10 sold, 1 returned and 2 gifts of 0.5 litres: (10 - 1 + 2) × 0.5 = 5.5. Returns are not
// stopped at 0 here, so a line with more returned than sold and given can yield negative litres.
double LITRI_RIGA(const REC_DETTAGLIO& riga, LitriArticoli& litri)
{
    const LitriArticoli::Litri& l = litri.litri(riga.CODICE.trimmedBytes());
    if (!l.articolo)
        return 0;
    return (riga.QUANTITA - riga.RESO + riga.OMAGGI) * l.perUnita;
}

bool NOTA_DI_CREDITO(const REC_DOCUMENTO& documento)
{
    using namespace riep_provincia;
    return documento.TIPO == NOTA_CREDITO || documento.TIPO == NOTA_CREDITO_RIFERITA;
}

std::string CHIAVE_PROVINCIA(const std::vector<REC_DATI_DOCUMENTO>& datiGenerali)
{
    using namespace riep_provincia;
    // Has to precede back(), which is undefined on an empty vector. The empty key returned is a
    // valid one: such documents share a row with a blank NATURA.
    if (datiGenerali.empty())
        return {};
    const REC_DATI_DOCUMENTO& g = datiGenerali.back();
    const std::string_view nazione = g.NAZIONE.trimmedBytes();
    // a nation left blank is the customer's own country, as the e-invoice takes it
    if (!nazione.empty() && nazione != ITALIA)
        return std::string(nazione);
    return std::string(g.PROVINCIA.trimmedBytes());
}

void RiepilogoProvince::registra(std::string_view chiave, double litri, double imponibile, double totale)
{
    const std::string_view k = files::trimControls(chiave);
    // One lookup both finds and inserts. The value offered is the size before the push_back below,
    // which is the index of the new row, and it is ignored when the key is already there.
    auto [posto, nuova] = m_posto.try_emplace(std::string(k), m_righe.size());
    if (nuova) {
        REC_DETTAGLIO r;
        // The three sums are built up with +=, so the record must be zeroed before its first use.
        AZZERA_DETTAGLIO(r);
        r.NATURA.setBytes(k);
        r.NATURA.fillBlanks();
        m_righe.push_back(r);
    }
    // Taken after the push_back, which may move the rows and would leave an earlier reference
    // dangling.
    REC_DETTAGLIO& r = m_righe[posto->second];
    r.ALIQUOTA_IVA += litri;
    r.SCADENZA_LOTTO += imponibile;
    r.QUANTITA_RIF += totale;
}

std::vector<REC_DETTAGLIO> RIEPILOGO_PROVINCE(const Periodo& periodo)
{
    using namespace riep_provincia;
    RiepilogoProvince riepilogo;
    LitriArticoli litriArticoli;
    // Opened for the year of the start date alone, which is why the period must lie inside one
    // year.
    VociDeiDocumenti datiGenerali(periodo.annoDal, QStringLiteral("DGD"));
    PER_OGNI_FATTURA_DELLANNO(periodo, [&](const DocumentoRegistro& d) {
        const Totali t = TOTALI_DEL_DOCUMENTO(d.documento, d.righe, false);
        // A credit note of kind 7 in register 7 with 6 litres, 100 taxable and 122 in total adds
        // -6, -100 and -122.
        const double segno = NOTA_DI_CREDITO(d.documento) ? -1 : 1;
        double litri = 0;
        for (const REC_DETTAGLIO& riga : d.righe)
            litri += LITRI_RIGA(riga, litriArticoli);
        // The lines of a credit note carry positive quantities, so the sign is applied once to the
        // document's sum.
        if (d.registro == REGISTRO_NOTE_CREDITO)
            litri = -litri;
        riepilogo.registra(CHIAVE_PROVINCIA(datiGenerali.del(d)), litri, segno * t.imponibile, segno * t.totale);
    });
    // After the walk, so totals that are refused or a damaged file leave the earlier file
    // untouched.
    files::writeRecords(PERCORSO_RICERCA_RIEPILOGO(), riepilogo.righe());
    return riepilogo.righe();
}

} // namespace dati

void SCRIVI_CSV_RIEPILOGO_PROVINCE(const std::vector<REC_DETTAGLIO>& righe, FileCsv& csv)
{
    using namespace riep_provincia;
    csv.intestazione({QStringLiteral("Provincia"), QStringLiteral("Litri"), QStringLiteral("Imponibile"),
                      QStringLiteral("Ivato")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;;;;;;;"));
    for (const REC_DETTAGLIO& r : righe) {
        csv.campo({r.NATURA.trimmedBytes()})
            .numero(r.ALIQUOTA_IVA, DECIMALI_LITRI_CSV)
            .numero(r.SCADENZA_LOTTO, DECIMALI_IMPORTO)
            .numero(r.QUANTITA_RIF, DECIMALI_IMPORTO)
            .fineRiga();
    }
}

ElencoStock ELENCO_RIEPILOGO_PROVINCE(const std::vector<REC_DETTAGLIO>& righe, const QString& periodo)
{
    using namespace riep_provincia;
    using report::Align;
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Portrait;
    elenco.disposizione = DISPOSIZIONE_RIEPILOGO(CORPO);
    elenco.disposizione.sinistraDalCentro = SINISTRA;
    elenco.titolo = TITOLO + periodo;
    // The widths add up to 45 \"Z\", placed from SINISTRA; changing one moves the right edge, so
    // SINISTRA has to be adjusted to keep the table centred.
    elenco.colonne = {{QStringLiteral("Provincia"), 9},
                      {QStringLiteral("Litri"), 12, Align::Right},
                      {QStringLiteral("Imponibile €"), 12, Align::Right},
                      {QStringLiteral("Ivato €"), 12, Align::Right}};
    // Not named litri, as that would hide the formatting function called in the loop.
    double totLitri = 0;
    double imponibile = 0;
    double totale = 0;
    for (const REC_DETTAGLIO& r : righe) {
        totLitri += r.ALIQUOTA_IVA;
        imponibile += r.SCADENZA_LOTTO;
        totale += r.QUANTITA_RIF;
        elenco.righe.push_back(
            {r.NATURA.text().trimmed(), litri(r.ALIQUOTA_IVA), importo(r.SCADENZA_LOTTO), importo(r.QUANTITA_RIF)});
    }
    // The label takes the first cell here, so no testoTotale is needed.
    elenco.totali = {TOTALI, litri(totLitri), importo(imponibile), importo(totale)};
    return elenco;
}

TFFAT_RIEP_PROVINCIA::TFFAT_RIEP_PROVINCIA()
    : TFRIEPILOGO_VENDITE_ANNO(QStringLiteral("FFAT_RIEP_PROVINCIA"), riep_provincia::CAPTION,
                               riep_provincia::NOME_CSV)
{
}

std::unique_ptr<report::ReportJob> TFFAT_RIEP_PROVINCIA::cerca(const Periodo& periodo, FileCsv& csv)
{
    m_righe = dati::RIEPILOGO_PROVINCE(periodo);
    SCRIVI_CSV_RIEPILOGO_PROVINCE(m_righe, csv);
    // The period in the title comes from the form's own text, not from the Periodo used for the
    // summary.
    m_elenco = ELENCO_RIEPILOGO_PROVINCE(m_righe, periodoDelTitolo());
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

QString PERCORSO_RIEP_PROVINCIA_CSV()
{
    return files::joinPath(CARTELLA_TEMP, riep_provincia::NOME_CSV);
}

QString PERCORSO_RICERCA_RIEPILOGO()
{
    return files::joinPath(CARTELLA_TEMP, riep_provincia::NOME_RICERCA);
}

void MOSTRA_FAT_RIEP_PROVINCIA()
{
    ui::Form::instance<TFFAT_RIEP_PROVINCIA>().showModal();
}
