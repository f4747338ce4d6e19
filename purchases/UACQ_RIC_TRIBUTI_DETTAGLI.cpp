/*
 * Finds the tax payments that match a period, a cost account and a word, and turns the same vector
 * of records into CSV lines and a printed list. The form drives it: leggiCriteri stores account
 * and word in m_criteri, then cerca adds the period, searches, writes the CSV and builds the
 * report, so leggiCriteri has to run before cerca. Payments reuse the fields of a purchase
 * document: SCADENZA_RATA_1 holds the account and SCADENZA_RATA_2 the amount, and both outputs
 * depend on that reading.
 */
#include "purchases/UACQ_RIC_TRIBUTI_DETTAGLI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_REGISTRI.h"

#include <QLineEdit>
#include <QPushButton>

// Named after the unit: the sources of a batch are compiled together.
namespace acq_ric_tributi {

const QString NOME_CSV = QStringLiteral("RIC_DETT_TRIBUTI_ALTRO.CSV");
const QString CAPTION = QStringLiteral("Ricerca dettagli pagamenti per tributi o altro non deducibile nè detraibile");
const dati::Registro TASSE{19, QStringLiteral("TASSE")};

constexpr int LUNGHEZZA_TESTO = 250;
constexpr int CONTO_MASSIMO = 36;
constexpr int DECIMALI_IMPORTO = 2;
// The CSV carries more decimals than the list, which prints amounts with DECIMALI_IMPORTO.
constexpr int DECIMALI_IMPORTO_CSV = 5;
constexpr int DECIMALI_CONTO = 4;


// The account text of a payment, kept in two fields: the two joined.
QString conto(const REC_DOCUMENTO& d)
{
    // Joined with no blank between, so that a text split over the two fields reads on; the result
    // is cut at 36 characters.
    return (d.PARTITA_IVA.text() + d.CODICE_FISCALE.text()).left(CONTO_MASSIMO);
}

// The blank is put in even when the second field is empty, so such a text ends with a blank.
QString causale(const REC_DOCUMENTO& d)
{
    return d.RAGIONE_SOCIALE.text() + u' ' + d.DENOMINAZIONE_2.text();
}

} // namespace acq_ric_tributi

namespace dati {

std::vector<REC_DOCUMENTO> TRIBUTI_CERCATI(const CriteriTributi& criteri)
{
    using namespace acq_ric_tributi;
    // The cut to 250 characters comes before ParolaCercata trims, so leading blanks count towards
    // it. An empty word is in every text and filters nothing.
    const ParolaCercata parola(criteri.testo.left(LUNGHEZZA_TESTO));
    std::vector<REC_DOCUMENTO> trovati;
    PER_OGNI_ANNO(criteri.periodo, [&](int anno) {
        PER_OGNI_TESTATA(
            anno, {TASSE}, [&](const DocumentoRegistro& d) { trovati.push_back(trimmed(d.documento)); },
            [&](const REC_DOCUMENTO& d) {
                // Date and account must both match, while the word needs to stand in just one of
                // the three fields. Each field is searched by itself, so words that run from one
                // into the next do not match.
                return criteri.periodo.contiene(d.DATA) && CONTO_CERCATO(criteri.conto, d.SCADENZA_RATA_1)
                       && (parola.in(d.RAGIONE_SOCIALE) || parola.in(d.DENOMINAZIONE_2) || parola.in(d.RIFERIMENTO));
            });
    });
    return trovati;
}

} // namespace dati

void SCRIVI_CSV_TRIBUTI(const std::vector<REC_DOCUMENTO>& tributi, FileCsv& csv)
{
    using namespace acq_ric_tributi;
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Importo"), QStringLiteral("Modalità"),
                      QStringLiteral("P.Conti"), QStringLiteral("Conto"), QStringLiteral("Riferimenti"),
                      QStringLiteral("Causale / note")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;;;;;"));
    for (const REC_DOCUMENTO& d : tributi) {
        // The calls follow the order of the seven headings above; a column added or moved has to
        // change in both places.
        csv.data(d.DATA)
            .numero(d.SCADENZA_RATA_2, DECIMALI_IMPORTO_CSV)
            .testo(MODALITA_PAGAMENTO::TESTO_STAMPA(d.NUMERO_COLLEGATO))
            .numero(d.SCADENZA_RATA_1, DECIMALI_CONTO)
            .testo(conto(d))
            .testo(d.RIFERIMENTO.text())
            .testo(causale(d))
            .fineRiga();
    }
}

ElencoStock ELENCO_TRIBUTI(const std::vector<REC_DOCUMENTO>& tributi, const QString& caption)
{
    using namespace acq_ric_tributi;
    using report::Align;
    // The widths below, 9+10+10+8+15+10+98, add up to the 160 "Z" of the table, so widening one
    // column means narrowing another.
    ElencoStock elenco = ELENCO_ORIZZONTALE(caption);
    // the frame's rules at 0, 9, 19, 29, 37, 52, 62 and 160 "Z" from the left edge
    elenco.colonne = {{QStringLiteral("Data"), 9},
                      {QStringLiteral("Importo"), 10, Align::Right},
                      {QStringLiteral("Modalità"), 10, Align::Center, true, ADATTA_ORIZZONTALE},
                      {QStringLiteral("P.Conti"), 8},
                      {QStringLiteral("Conto"), 15, Align::Center, true, ADATTA_ORIZZONTALE},
                      {QStringLiteral("Riferimenti"), 10, Align::Center, true, ADATTA_ORIZZONTALE},
                      {QStringLiteral("Causale / note"), 98, Align::Center, true, ADATTA_ORIZZONTALE}};
    double totale = 0;
    for (const REC_DOCUMENTO& d : tributi) {
        // The amounts are added as stored, not as formatted with two decimals for the row.
        totale += d.SCADENZA_RATA_2;
        elenco.righe.push_back({files::formatDayCount(d.DATA),
                                numeri::FORMATTA_NUMERO(0, DECIMALI_IMPORTO, d.SCADENZA_RATA_2),
                                MODALITA_PAGAMENTO::TESTO_STAMPA(d.NUMERO_COLLEGATO),
                                numeri::FORMATTA_NUMERO(0, DECIMALI_CONTO, d.SCADENZA_RATA_1).trimmed(), conto(d),
                                d.RIFERIMENTO.text(), causale(d)});
    }
    // The empty first cell stands under "Data" and moves the total under "Importo".
    elenco.totali = {QString(), numeri::FORMATTA_NUMERO(0, DECIMALI_IMPORTO, totale)};
    return elenco;
}

TFACQ_RIC_TRIBUTI_DETTAGLI::TFACQ_RIC_TRIBUTI_DETTAGLI()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FACQ_RIC_TRIBUTI_DETTAGLI"),
                         .titolo = acq_ric_tributi::CAPTION,
                         .nomeCsv = acq_ric_tributi::NOME_CSV,
                         .etichettaDal = QStringLiteral("Pagamenti effettuatii dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    ui::FieldColumn& c = filtri();
    DESCOD = c.text("DESCOD", QStringLiteral("Descrizione / Note"), 420, acq_ric_tributi::LUNGHEZZA_TESTO,
                    ui::TextCase::Upper);
    conto.crea(this, c);
    ordineFuoco({DESCOD, conto.PNCNAC, DALLADATA, ALLADATA, BCONF, BAPRI, BABBANDONA});
    connect(conto.BCATEGO, &QPushButton::clicked, this, [this] { conto.BCATEGOClick(); });
    // The casts give the four fields one pointer type for the loop. Qt emits textEdited for the
    // user's typing but not for setText, so text set that way leaves BAPRI as it is.
    for (QLineEdit* campo : {static_cast<QLineEdit*>(DALLADATA), static_cast<QLineEdit*>(ALLADATA),
                             static_cast<QLineEdit*>(DESCOD), static_cast<QLineEdit*>(conto.PNCNAC)})
        connect(campo, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

void TFACQ_RIC_TRIBUTI_DETTAGLI::azzera()
{
    DESCOD->clear();
    conto.azzera();
}

// Only the fields are emptied: m_tributi keeps its rows, so tributi() still returns them after the
// search.
void TFACQ_RIC_TRIBUTI_DETTAGLI::dopoRicerca()
{
    azzera();
    DALLADATA->setFocus();
}

bool TFACQ_RIC_TRIBUTI_DETTAGLI::leggiCriteri()
{
    return OPERAZIONE_PROTETTA([this] {
        // A 0 from leggi means no account filter, as CONTO_CERCATO then takes every payment.
        m_criteri.conto = conto.leggi();
        m_criteri.testo = DESCOD->text();
    });
}

std::unique_ptr<report::ReportJob> TFACQ_RIC_TRIBUTI_DETTAGLI::cerca(const Periodo& periodo, FileCsv& csv)
{
    m_criteri.periodo = periodo;
    // The result is kept in the member so that the CSV, the list and tributi() all work from one
    // reading of the registers.
    m_tributi = dati::TRIBUTI_CERCATI(m_criteri);
    SCRIVI_CSV_TRIBUTI(m_tributi, csv);
    return std::make_unique<StampaElencoStock>(ELENCO_TRIBUTI(m_tributi, windowTitle()));
}

QString PERCORSO_RIC_DETT_TRIBUTI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, acq_ric_tributi::NOME_CSV);
}

void MOSTRA_ACQ_RIC_TRIBUTI_DETTAGLI()
{
    ui::Form::instance<TFACQ_RIC_TRIBUTI_DETTAGLI>().showModal();
}
