/*
 * Sums the sales lines of a period into one row per article code and turns those rows into a work
 * file, a CSV and a printed list. The form first settles the criteria: FormShow reads the
 * company's own VAT number and leggiCriteri checks the years and refreshes the code. Then cerca
 * has RIEPILOGO_PRODOTTI walk the registers and pass the lines to a RiepilogoProdotti, which keeps
 * the sums in reused REC_DATI_DOCUMENTO fields. The CSV and the list are both built from the rows
 * it returns, so a change in what a field holds must be made in all three places.
 */
#include "reports/UFAT_RIEP_PRODOTTO.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/files/Cp1252.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

// Named after the unit: the sources of a batch are compiled together.
namespace riep_prodotto {

const QString NOME_CSV = QStringLiteral("RIEP_PROD.CSV");
const QString NOME_RICERCA = QStringLiteral("RICERCA.DAT");
const QString CAPTION = QStringLiteral("Riepilogo vendite di un prodotto");

// Register numbers, not document kinds; SCONTRINI is also the index of its folder in
// CARTELLE_VENDITE.
constexpr std::int32_t NOTE_CREDITO = 7;
constexpr std::int32_t SCONTRINI = 9;

constexpr double RESO_NULLO = 0.000009;
// Compared with the net units after rounding: a line left with 0.00005 units still adds them to
// its row, but has no price and no taxable amount.
constexpr double QUANTITA_NULLA = 0.0001;
constexpr int DECIMALI_QUANTITA = 5;
constexpr int DECIMALI_PREZZO = 5;
constexpr int DECIMALI_IMPORTO = 2;
constexpr int DECIMALI_QUANTITA_CSV = 0;
// For FORMATTA_NUMERO a 0 means as many decimals as the value has, whereas the 0 of
// DECIMALI_QUANTITA_CSV rounds to whole numbers: 2.4 litres are listed as 2.4 and exported as 2.
// The constant shares its name with the function numeri::DECIMALI_AUTOMATICI, so calls to that one
// must stay qualified here.
constexpr int DECIMALI_AUTOMATICI = 0;
constexpr int LUNGHEZZA_CODICE = 20;

// The list, in line heights of its font from the top of the page and in
// widths of "Z" across it: the page of every summary, its rows under a
// heading of two lines.
constexpr double CORPO = 9;
constexpr double TESTA_SOTTO = 5.8; // also where the rows start
constexpr double INTERLINEA_TITOLI = 0.7;
constexpr double TOTALI_A = 78; // "TOTALI:" ends there
const report::FontSizes ADATTA_DESCRIZIONE{9, 4.5, 0.5};

// The classes whose articles count litres; an article of another class is still summed, with 0
// litres.
bool litriDellaClasse(std::int32_t classe)
{
    return classe == TIPO_ARTICOLO::PF || classe == TIPO_ARTICOLO::BF || classe == TIPO_ARTICOLO::CB;
}

QString automatico(double valore)
{
    return numeri::FORMATTA_NUMERO(0, DECIMALI_AUTOMATICI, valore);
}

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, DECIMALI_IMPORTO, valore);
}

} // namespace riep_prodotto

namespace dati {

// With 10 units, 2 gifts and 11 returned, the units fall to -1, the gifts become 2 - 1 = 1 and the
// units 0. With 15 returned the gifts would be 2 - 5 = -3 and stop at 0.
QuantitaProdotto QUANTITA_RIGA_PRODOTTO(const REC_DETTAGLIO& riga, bool notaCredito)
{
    using namespace riep_prodotto;
    QuantitaProdotto q;
    q.quantita = riga.QUANTITA;
    q.omaggi = riga.OMAGGI;
    if (notaCredito) {
        q.quantita = -q.quantita;
        q.omaggi = -q.omaggi;
    } else if (riga.RESO > RESO_NULLO) {
        q.quantita -= riga.RESO;
        if (q.quantita < 0) {
            // Must come before the units are set to 0, because the negative units are the excess
            // still to be taken off the gifts.
            q.omaggi = std::max(q.omaggi + q.quantita, 0.0);
            q.quantita = 0;
        }
    }
    // Rounding comes before the test below, so that what a subtraction of doubles leaves behind
    // (0.3 - 0.1 gives 0.19999999999999998) reaches neither the threshold nor the sums.
    q.quantita = numeri::ARROTONDA(q.quantita, DECIMALI_QUANTITA);
    q.omaggi = numeri::ARROTONDA(q.omaggi, DECIMALI_QUANTITA);
    // The absolute value lets the negative units of a credit note through. The sign is carried by
    // the units and not by the price: 4 units credited at 2.50 give -4 × 2.50 = -10, while 2.50
    // still takes part in the lowest and highest price.
    if (std::fabs(q.quantita) > QUANTITA_NULLA) {
        q.prezzo = numeri::ARROTONDA(PREZZO_SCONTATO(riga), DECIMALI_PREZZO);
        q.imponibile = *q.prezzo * q.quantita;
    }
    return q;
}

RiepilogoProdotti::RiepilogoProdotti(std::string codice)
    : m_codice(std::move(codice))
{
}

// Filters by code, finds or starts the row, then adds the line to it. The code is compared byte
// for byte after trimming the line's side only, so m_codice has to arrive trimmed.
void RiepilogoProdotti::AGGREGA_RIGA_PRODOTTO(const REC_DETTAGLIO& riga, bool notaCredito)
{
    using namespace riep_prodotto;
    const std::string_view codice = riga.CODICE.trimmedBytes();
    if (!m_codice.empty() && codice != m_codice)
        return;
    const QuantitaProdotto q = QUANTITA_RIGA_PRODOTTO(riga, notaCredito);

    auto trovata = m_perCodice.find(codice);
    if (trovata == m_perCodice.end()) {
        // The map stores the index the row is about to get, which is the size before the push_back
        // below. m_righe and m_conPrezzo must therefore grow together, and an index stays good
        // when the vector reallocates.
        trovata = m_perCodice.emplace(std::string(codice), m_righe.size()).first;
        REC_DATI_DOCUMENTO r = nuovo<REC_DATI_DOCUMENTO>();
        r.NUMERO_ATTO.setBytes(codice);
        r.NUMERO_ATTO.fillBlanks();
        std::string caption(codice);
        caption.append(1, ' ').append(riga.DESCRIZIONE.trimmedBytes());
        r.VETTORE.setBytes(caption);
        // The litres of a unit are fixed by the first line of the code. For a code that is no
        // article, a first line with VOLUME 0.5 makes a later one with 0.75 count 0.5 too.
        const LitriArticoli::Litri& litri = m_litri.litri(codice);
        if (!litri.articolo)
            r.PESO_LORDO = riga.VOLUME;
        else if (litriDellaClasse(litri.articolo->TIPO_ARTICOLO))
            r.PESO_LORDO = litri.perUnita;
        m_righe.push_back(padded(r));
        // A separate flag is needed because 0 can be a real price after discounts, so a 0 in the
        // row cannot tell that no price has been met.
        m_conPrezzo.push_back(false);
    }
    const std::size_t i = trovata->second;
    REC_DATI_DOCUMENTO& r = m_righe[i];
    r.RISERVATO_1832 += q.quantita;
    r.SCONTO_A += q.omaggi;
    // Gifts count as litres though not in the taxable amount: 10 units and 2 gifts of 0.5 litres
    // add 6.
    r.SCONTO_B += (q.quantita + q.omaggi) * r.PESO_LORDO;
    r.PESO_NETTO += q.imponibile;
    // A line of gifts alone stops here, otherwise it would pull the lowest price down to 0.
    if (!q.prezzo)
        return;
    // The first price sets both ends, since std::min against the initial 0 would keep 0. Prices
    // 2.50, 2.20 and 3.00 give 2.50/2.50, then 2.20/2.50, then 2.20/3.00.
    if (!m_conPrezzo[i]) {
        r.SCONTO_E = *q.prezzo;
        r.IMPORTO_BOLLO = *q.prezzo;
        m_conPrezzo[i] = true;
        return;
    }
    r.SCONTO_E = std::min(r.SCONTO_E, *q.prezzo);
    r.IMPORTO_BOLLO = std::max(r.IMPORTO_BOLLO, *q.prezzo);
}

std::vector<REC_DATI_DOCUMENTO> RIEPILOGO_PRODOTTI(const CriteriProdotti& criteri)
{
    using namespace riep_prodotto;
    RiepilogoProdotti riepilogo(files::toCp1252(criteri.codice.trimmed()).value_or(std::string()));
    const std::string azienda = files::toCp1252(criteri.partitaIvaAzienda.trimmed()).value_or(std::string());
    // Left unset, it excludes no document. The lambda holds azienda by reference, so azienda must
    // live until the walk below has ended.
    RegistriAnno::Scelta scelta;
    // A company without a VAT number would take every private customer's
    // document for a self-invoice.
    if (criteri.escludiAutofatture && !azienda.empty())
        scelta = [&azienda](const REC_DOCUMENTO& d) { return d.PARTITA_IVA.trimmedBytes() != azienda; };
    // The till receipts are not among the registers walked by default and are added by the last
    // argument, with their number and folder.
    PER_OGNI_FATTURA_DEL_PERIODO(
        criteri.periodo,
        [&](const DocumentoRegistro& d) {
            // The sign follows the register the document was read from, not its TIPO.
            const bool notaCredito = d.registro == NOTE_CREDITO;
            for (const REC_DETTAGLIO& riga : d.righe)
                riepilogo.AGGREGA_RIGA_PRODOTTO(riga, notaCredito);
        },
        scelta, {}, {{SCONTRINI, CARTELLE_VENDITE[SCONTRINI]}});
    // Reached once the whole walk has succeeded: an exception from a register leaves the previous
    // file as it was.
    files::writeRecords(PERCORSO_RICERCA_RIEP_PROD(), riepilogo.righe());
    return riepilogo.righe();
}

} // namespace dati

void SCRIVI_CSV_RIEPILOGO_PRODOTTI(const std::vector<REC_DATI_DOCUMENTO>& righe, FileCsv& csv)
{
    using namespace riep_prodotto;
    csv.intestazione({QStringLiteral("Descrizione prodotto"), QStringLiteral("Quantità"), QStringLiteral("Omaggi"),
                      QStringLiteral("Litri"), QStringLiteral("Imp.minimo"), QStringLiteral("Imp.massimo"),
                      QStringLiteral("Imponibile fatturato")},
                     QStringLiteral(" ;;;;;;;;;;;;;;"));
    // The fields must keep the order of the headings above; no totals line is written.
    for (const REC_DATI_DOCUMENTO& r : righe) {
        csv.campo({r.VETTORE.trimmedBytes()});
        for (const double v : {r.RISERVATO_1832, r.SCONTO_A, r.SCONTO_B})
            csv.numero(v, DECIMALI_QUANTITA_CSV);
        // the prices and the taxable with the decimals the list prints: a
        // spreadsheet's sums then meet the list's
        for (const double prezzo : {r.SCONTO_E, r.IMPORTO_BOLLO})
            csv.numero(prezzo, numeri::DECIMALI_AUTOMATICI(prezzo));
        csv.numero(r.PESO_NETTO, DECIMALI_IMPORTO).fineRiga();
    }
}

ElencoStock ELENCO_RIEPILOGO_PRODOTTI(const std::vector<REC_DATI_DOCUMENTO>& righe)
{
    using namespace riep_prodotto;
    using report::Align;
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    // Assigned first, as it would overwrite the three settings that follow.
    elenco.disposizione = DISPOSIZIONE_RIEPILOGO(CORPO);
    elenco.disposizione.testaSotto = TESTA_SOTTO;
    elenco.disposizione.primaRiga = TESTA_SOTTO;
    elenco.disposizione.interlinea = INTERLINEA_TITOLI;
    elenco.titolo = CAPTION;
    // the rules at 0, 80, 90, 100, 110, 120, 130 and 140 "Z" from the left edge
    elenco.colonne = {{QStringLiteral("Descrizione prodotto"), 80, Align::Center, true, ADATTA_DESCRIZIONE},
                      {QStringLiteral("Quantità\nvenduta"), 10},
                      {QStringLiteral("Omaggi"), 10},
                      {QStringLiteral("litri"), 10},
                      {QStringLiteral("Prezzo un.\nminimo"), 10},
                      {QStringLiteral("Prezzo un.\nmassimo"), 10},
                      {QStringLiteral("Imponibile\nfatturato"), 10, Align::Right}};
    // The totals add the unrounded sums of the rows, not the printed figures: two rows of 1.004
    // print as 1.00 each and total 2.01.
    double quantita = 0;
    double omaggi = 0;
    double litri = 0;
    double imponibile = 0;
    for (const REC_DATI_DOCUMENTO& r : righe) {
        quantita += r.RISERVATO_1832;
        omaggi += r.SCONTO_A;
        litri += r.SCONTO_B;
        imponibile += r.PESO_NETTO;
        elenco.righe.push_back({r.VETTORE.text().trimmed(), automatico(r.RISERVATO_1832), automatico(r.SCONTO_A),
                                automatico(r.SCONTO_B), automatico(r.SCONTO_E), automatico(r.IMPORTO_BOLLO),
                                importo(r.PESO_NETTO)});
    }
    // One cell for each of the seven columns. The two prices stay blank, as a lowest or highest
    // price has no sum, and the first cell does too because its label is drawn by testoTotale.
    elenco.totali = {QString(), automatico(quantita), automatico(omaggi), automatico(litri), QString(), QString(),
                     importo(imponibile)};
    elenco.testoTotale = TestoTotale{TOTALI_A, QStringLiteral("TOTALI:"), Align::Right};
    return elenco;
}

TFFAT_RIEP_PRODOTTO::TFFAT_RIEP_PRODOTTO()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FFAT_RIEP_PRODOTTO"),
                         .titolo = riep_prodotto::CAPTION,
                         .nomeCsv = riep_prodotto::NOME_CSV,
                         .etichettaDal = QStringLiteral("Fatture emesse dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    using namespace riep_prodotto;
    ui::FieldColumn& c = filtri();
    CODICE = c.text("CODICE", QStringLiteral("Codice articolo"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    BARTICOLI = ui::makeButton(this, "BARTICOLI", QStringLiteral("..."), ui::Focus::None);
    BARTICOLI->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BARTICOLI});
    Memo1 = CASELLA_DI_LETTURA(c, "Memo1", 420, 40);
    CAUTOFATTURE = c.add(new QCheckBox(QStringLiteral("Escludi Autofatture"), this), "CAUTOFATTURE", QString());
    c.add(new QLabel(QStringLiteral("Il riepilogo tiene conto solo delle fatture e note di credito già emesse e "
                                    "delle vendite da scontrini")),
          "LNOTA", QString());
    ordineFuoco({DALLADATA, ALLADATA, CODICE, CAUTOFATTURE, BCONF, BAPRI, BABBANDONA});

    // the file offered is the last run's: entering the start date withdraws it
    ui::onEnter(DALLADATA, [this] { BAPRI->hide(); });
    connect(BARTICOLI, &QPushButton::clicked, this, [this] { BARTICOLIClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
}

void TFFAT_RIEP_PRODOTTO::FormShow()
{
    TFRICERCA_PERIODO::FormShow();
    // Cleared outside the protected block, so that a failed read does not leave the number of an
    // earlier showing in use.
    m_partitaIvaAzienda.clear();
    OPERAZIONE_PROTETTA([this] {
        // the company header as stored, for the self-invoices: a summary writes
        // no data file, not even a blank header where there is none
        const std::vector<REC_SEDE> intestazione = files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE());
        if (!intestazione.empty())
            m_partitaIvaAzienda = intestazione.front().PARIVA.text().trimmed();
        CREA_CODIFICHE_DI_LAVORO([](const REC_ARTICOLO&) { return true; });
    });
}

// Leaves CAUTOFATTURE as it is, and m_codice too, which leggiCriteri works out again from the
// emptied field.
void TFFAT_RIEP_PRODOTTO::azzera()
{
    CODICE->clear();
    Memo1->clear();
}

void TFFAT_RIEP_PRODOTTO::dopoRicerca()
{
    CODICE->setFocus();
}

void TFFAT_RIEP_PRODOTTO::CODICEExit()
{
    m_codice = CONTROLLA_CODICE_CERCATO(*CODICE, *Memo1, [](const dati::Codifica& trovata) {
        return trovata.articolo->DESCRIZIONE.text().trimmed();
    });
}

// Does not set m_codice; the chosen code gets there through CODICEExit, at the latest from
// leggiCriteri.
void TFFAT_RIEP_PRODOTTO::BARTICOLIClick()
{
    SCEGLI_CODICE_CERCATO(*CODICE, *Memo1, [](const REC_ARTICOLO& a) { return a.DESCRIZIONE.text().trimmed(); });
}

bool TFFAT_RIEP_PRODOTTO::leggiCriteri()
{
    if (!ANNI_GESTITI(periodo())) {
        DALLADATA->setFocus();
        return false;
    }
    // Run again because CONFERMA may come without CODICE having lost the focus since its last
    // change, and m_codice would then be out of date.
    CODICEExit();
    return true;
}

// m_righe is replaced only when the summary returns, so after an exception righe() and elenco()
// still give the previous run.
std::unique_ptr<report::ReportJob> TFFAT_RIEP_PRODOTTO::cerca(const Periodo& periodo, FileCsv& csv)
{
    m_righe = dati::RIEPILOGO_PRODOTTI({.periodo = periodo,
                                        .codice = m_codice,
                                        .escludiAutofatture = CAUTOFATTURE->isChecked(),
                                        .partitaIvaAzienda = m_partitaIvaAzienda});
    SCRIVI_CSV_RIEPILOGO_PRODOTTI(m_righe, csv);
    m_elenco = ELENCO_RIEPILOGO_PRODOTTI(m_righe);
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

QString PERCORSO_RIEP_PROD_CSV()
{
    return files::joinPath(CARTELLA_TEMP, riep_prodotto::NOME_CSV);
}

// The summary per province uses the same file name in the same folder, so whichever runs last
// replaces the other's rows, in a different record type.
QString PERCORSO_RICERCA_RIEP_PROD()
{
    return files::joinPath(CARTELLA_TEMP, riep_prodotto::NOME_RICERCA);
}

void MOSTRA_FAT_RIEP_PRODOTTO()
{
    ui::Form::instance<TFFAT_RIEP_PRODOTTO>().showModal();
}
