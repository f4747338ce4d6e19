/*
 * Searches the purchase registers for documents still to be paid, then shows them as a CSV file
 * and a printed list. The form turns its fields into criteria; the search picks each document
 * either whole or by its latest installment already due, works out what is owed and paid, and
 * returns rows that both outputs share. The chosen installment travels inside the row's own copy
 * of the document, in VALORE_ELENCO, with its label in CODICE_DESTINATARIO and its date in
 * DATA_SCADENZA. Criteria must therefore be read before the search runs, and those fields set
 * before the amount to pay is computed.
 */
#include "purchases/UACQ_PAGAMENTI_DA_FARE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "sales/UKIT_RICERCA_INCASSI.h"
#include "stock/UKIT_REGISTRI.h"
#include "transport/UKIT_RICERCA_REGISTRO.h"

#include <QDate>
#include <QLabel>

#include <array>
#include <cmath>
#include <optional>

// Named after the unit: the sources of a batch are compiled together.
namespace acq_pagamenti_da_fare {

const QString NOME_CSV = QStringLiteral("RIC_PAGAMENTI_DA_FARE.CSV");
const QString NOME_DOCUMENTI = QStringLiteral("DOCUMENTI.DAT");
const QString CAPTION = QStringLiteral("Riceca i pagamenti da effettuare");
// Indexed by the installment number, with an empty entry 0 for a document listed whole; it needs
// one entry more than ULTIMA_RATA.
const std::array<QString, 5> ETICHETTE = {QString(), QStringLiteral("1^rata"), QStringLiteral("2^rata"),
                                          QStringLiteral("3^rata"), QStringLiteral("4^rata")};

constexpr int ULTIMA_RATA = 4;           // the installments with a due date of their own
// Due dates are compared as fractional day counts: a range from 100 to 110 accepts 99.9 up to
// 110.1.
constexpr double TOLLERANZA_SCADENZA = 0.1; // days either side of the due range
constexpr double MINIMO_DA_PAGARE = 5.0;    // an installment is listed above this
constexpr int DECIMALI = 2;
constexpr int GIORNI_SCADENZA = 45;         // SCADEAL at each showing, from today
// Passed for the printed list only; the CSV passes -1 instead.
constexpr int TITOLARE_STAMPATO = 60;
constexpr int LARGHEZZA_TOTALI = 12;

// The list, in line heights of its font from the top of the page and in widths
// of "Z" across it.
constexpr double CORPO = 9;
constexpr double SINISTRA = 48;
constexpr double TESTA_SOTTO = 5.2; // also the top of the first row
const report::FontSizes ADATTA = ADATTA_RICERCA(9.5);

// Rounding comes before the comparison with the minimum, so a remainder of 5.004 becomes 5.00 and
// is left out, while 5.006 becomes 5.01 and is listed.
double centesimi(double valore)
{
    return numeri::ARROTONDA(valore, DECIMALI);
}

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, DECIMALI, valore);
}

// The installment the document is listed by: 0 for the whole document, 1 to 4
// for an installment already due; none when neither applies.
std::optional<int> rataElencata(const REC_DOCUMENTO& d, const dati::CriteriPagamentiDaFare& c)
{
    // Whole days are compared, so something due today already counts as due.
    const double oggi = std::floor(c.oggi);
    switch (c.scadenze) {
    case dati::ScadenzeCercate::GIA_SCADUTE:
        if (std::floor(d.DATA_SCADENZA) <= oggi)
            return 0;
        break;
    case dati::ScadenzeCercate::IN_SCADENZA:
        // A document outside the range is not dropped yet: it goes on to the installment check
        // below, which looks at today and not at the range.
        if (d.DATA_SCADENZA >= c.scadeDal - TOLLERANZA_SCADENZA && d.DATA_SCADENZA <= c.scadeAl + TOLLERANZA_SCADENZA)
            return 0;
        break;
    case dati::ScadenzeCercate::TUTTE:
        return 0;
    }
    const double scadenze[ULTIMA_RATA] = {d.SCADENZA_RATA_1, d.SCADENZA_RATA_2, d.SCADENZA_RATA_3, d.SCADENZA_RATA_4};
    std::optional<int> rata;
    // The bound is strict, so a document in 3 installments has only the first two checked here,
    // and one with STATO_DOCUMENTO 0 or 1 has none. A later match overwrites an earlier one: with
    // the first two both past, the result is 2, which stands for everything due up to there.
    for (int i = 1; i <= ULTIMA_RATA && i < d.STATO_DOCUMENTO; ++i) {
        if (std::floor(scadenze[i - 1]) <= oggi)
            rata = i;
    }
    return rata;
}

// The installment must be 1 to 4: a 0, the whole document, would index before the array, so the
// caller tests for it first.
double scadenzaDellaRata(const REC_DOCUMENTO& d, int rata)
{
    const double scadenze[ULTIMA_RATA] = {d.SCADENZA_RATA_1, d.SCADENZA_RATA_2, d.SCADENZA_RATA_3, d.SCADENZA_RATA_4};
    return scadenze[rata - 1];
}

// The share of `importo` up to the row's installment, less what was paid.
double daPagare(double importo, double pagato, const REC_DOCUMENTO& riga)
{
    // Read from the row and not from the register's document, so VALORE_ELENCO must already hold
    // the chosen installment.
    const int rata = static_cast<int>(riga.VALORE_ELENCO);
    if (rata <= 0)
        return importo - pagato;
    // The share is cumulative: 1200 in 3 installments, listed by the second, with 500 paid, gives
    // 1200 / 3 * 2 - 500 = 300. The divisor cannot be zero, since an installment is chosen only
    // when STATO_DOCUMENTO is greater than it.
    return importo / riga.STATO_DOCUMENTO * rata - pagato;
}

// The document's general data <id>.DGD (its down payment, withholding and
// charge); without it, none of them.
REC_DATI_DOCUMENTO datiGenerali(dati::VociDeiDocumenti& generali, const dati::DocumentoRegistro& d)
{
    const std::vector<REC_DATI_DOCUMENTO>& voci = generali.del(d);
    return voci.empty() ? dati::nuovo<REC_DATI_DOCUMENTO>() : voci.front();
}

QString scadenza(const REC_DOCUMENTO& d)
{
    // The label is trimmed of its padding. For a whole document it is empty, so the text is a
    // blank followed by the date.
    return d.CODICE_DESTINATARIO.text().trimmed() + QLatin1Char(' ') + files::formatDayCount(d.DATA_SCADENZA);
}

} // namespace acq_pagamenti_da_fare

namespace dati {

std::vector<PagamentoDaFare> PAGAMENTI_DA_FARE(const CriteriPagamentiDaFare& criteri)
{
    using namespace acq_pagamenti_da_fare;
    const std::vector<Registro> registri = REGISTRI_INCASSI(FamigliaIncassi::ACQUISTI);
    // a document neither listed whole nor by an installment is passed by, its files unread
    const auto scelta = [&](const REC_DOCUMENTO& d) {
        // The period is tested on DATA, the form's "Registrati dal", whereas the outputs show
        // DATA_RIFERIMENTO.
        return criteri.periodo.contiene(d.DATA) && d.STATO_PAGAMENTO != STATO_PAGAMENTO::SALDO
               && rataElencata(d, criteri).has_value();
    };
    std::vector<PagamentoDaFare> righe;
    PER_OGNI_ANNO(criteri.periodo, [&](int anno) {
        // The payments and general data belong to one year, so they are opened anew for each and
        // shared by its documents.
        PagamentiAnno pagamenti(anno);
        VociDeiDocumenti generali(anno, QStringLiteral("DGD"));
        PER_OGNI_DOCUMENTO(
            anno, registri,
            [&](const DocumentoRegistro& letto) {
                // Dereferenced without a test because the filter passed below has already required
                // a value, with the same criteria; loosening that filter would break this line.
                const int rata = *rataElencata(letto.documento, criteri);
                const REC_DATI_DOCUMENTO voce = datiGenerali(generali, letto);
                // what the supplier is paid: no reverse-charge VAT, the withholding off, the charge on
                const double dovuto =
                    DOVUTO_AL_FORNITORE(TOTALI_DEL_DOCUMENTO(letto.documento, letto.righe, true),
                                        letto.documento.ESIGIBILITA_IVA.text(), voce.SCONTO_E, voce.SCONTO_A);
                const double pagato = pagamenti.pagato(letto);
                const std::int32_t rate = letto.documento.STATO_DOCUMENTO;
                // the share to its installment compared in cents: 5,00 exactly is not enough
                if (rata > 0 && !(centesimi(dovuto / rate * rata - pagato) > MINIMO_DA_PAGARE))
                    return;
                PagamentoDaFare& r = righe.emplace_back();
                // A copy, so the fields overwritten below change the row and leave the document
                // just read as it was.
                r.documento = letto.documento;
                r.documento.CODICE_DESTINATARIO.setText(ETICHETTE[std::size_t(rata)]);
                r.documento.CODICE_DESTINATARIO.fillBlanks();
                r.documento.VALORE_ELENCO = rata;
                // A whole document keeps its own due date.
                if (rata > 0)
                    r.documento.DATA_SCADENZA = scadenzaDellaRata(letto.documento, rata);
                // The down payment comes off the total before it is split, so each installment
                // carries an equal part of it.
                r.importo = dovuto - voce.SCONTO_B;
                r.pagato = pagato;
                r.daPagare = daPagare(r.importo, pagato, r.documento);
            },
            scelta);
    });
    // The records written are the altered copies, with label, installment and due date as listed;
    // the call is made even when no row was found.
    files::writeRecordsOf(PERCORSO_DOCUMENTI_PAGAMENTI_DA_FARE(), righe, &PagamentoDaFare::documento);
    return righe;
}

} // namespace dati

// One line for each row, in the order of the search, with the same seven columns as the printed
// list.
void SCRIVI_CSV_PAGAMENTI_DA_FARE(const std::vector<dati::PagamentoDaFare>& righe, FileCsv& csv)
{
    using namespace acq_pagamenti_da_fare;
    csv.intestazione({QStringLiteral("Numero"), QStringLiteral("Data"), QStringLiteral("Titolare"),
                      QStringLiteral("Importo"), QStringLiteral("Pagato"), QStringLiteral("Da pagare"),
                      QStringLiteral("Scadenza")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;"));
    for (const dati::PagamentoDaFare& r : righe) {
        const REC_DOCUMENTO& d = r.documento;
        csv.campo({d.RIFERIMENTO.trimmedBytes()})
            .data(d.DATA_RIFERIMENTO)
            .campo({dati::TITOLARE_PAGAMENTI(d, -1)})
            .numero(r.importo, DECIMALI);
        // With nothing paid an empty field is still written, so that the amounts after it stay in
        // their columns.
        if (r.pagato > 0)
            csv.numero(r.pagato, DECIMALI);
        else
            csv.testo(QString());
        csv.numero(r.daPagare, DECIMALI).testo(scadenza(d)).fineRiga();
    }
}

DisposizioneElenco DISPOSIZIONE_RICERCA_ACQUISTI(double sinistra)
{
    using namespace acq_pagamenti_da_fare;
    // the transport searches' frame, its titles' box ending higher
    DisposizioneElenco d = DISPOSIZIONE_RICERCA(CORPO, sinistra);
    // Both are set to the same height, so the first row starts where the titles' box ends;
    // changing one alone would leave a gap or an overlap.
    d.testaSotto = TESTA_SOTTO;
    d.primaRiga = TESTA_SOTTO;
    return d;
}

// Builds the printed list in memory, adding up the three amounts while the rows are laid out. Each
// row's cells must follow the order of the columns.
ElencoStock ELENCO_PAGAMENTI_DA_FARE(const std::vector<dati::PagamentoDaFare>& righe, const QString& caption,
                                     const QDateTime& momento)
{
    using namespace acq_pagamenti_da_fare;
    using report::Align;
    ElencoStock elenco;
    elenco.disposizione = DISPOSIZIONE_RICERCA_ACQUISTI(SINISTRA);
    elenco.titolo = TITOLO_RICERCA(caption, momento);
    // the frame's rules at 0, 10, 20, 50, 60, 70, 80 and 96 "Z" from the left edge
    elenco.colonne = {{QStringLiteral("N°Fattura"), 10, Align::Center, true, ADATTA},
                      {QStringLiteral("Data Fatt."), 10},
                      {QStringLiteral("Titolare"), 30, Align::Center, true, ADATTA},
                      {QStringLiteral("Importo"), 10, Align::Right},
                      {QStringLiteral("Pagato"), 10, Align::Right},
                      {QStringLiteral("Da pagare"), 10, Align::Right},
                      {QStringLiteral("Scadenza"), 16}};
    double importi = 0;
    double pagati = 0;
    double daPagare = 0;
    for (const dati::PagamentoDaFare& r : righe) {
        const REC_DOCUMENTO& d = r.documento;
        // The totals add the unrounded amounts, so they can differ by a cent from the sum of the
        // printed figures.
        importi += r.importo;
        pagati += r.pagato;
        daPagare += r.daPagare;
        elenco.righe.push_back({d.RIFERIMENTO.text().trimmed(), files::formatDayCount(d.DATA_RIFERIMENTO),
                                files::fromCp1252(dati::TITOLARE_PAGAMENTI(d, TITOLARE_STAMPATO)), importo(r.importo),
                                r.pagato > 0 ? importo(r.pagato) : QString(), importo(r.daPagare), scadenza(d)});
    }
    const auto totale = [](double v) { return numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, DECIMALI, v); };
    // Three empty cells bring the totals under their own columns, the word TOTALE sharing the cell
    // of the first.
    elenco.totali = {QString(), QString(), QString(), QStringLiteral("TOTALE   ") + totale(importi), totale(pagati),
                     totale(daPagare)};
    return elenco;
}

TFACQ_PAGAMENTI_DA_FARE::TFACQ_PAGAMENTI_DA_FARE()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FACQ_PAGAMENTI_DA_FARE"),
                         .titolo = acq_pagamenti_da_fare::CAPTION,
                         .nomeCsv = acq_pagamenti_da_fare::NOME_CSV,
                         .etichettaDal = QStringLiteral("Registrati dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    ui::FieldColumn& c = filtri();
    // The order of the choices must follow the values of ScadenzeCercate, because the selected
    // index is cast straight to it.
    STATOP = c.add(new ui::RadioGroup(QStringLiteral("Pagamenti da effettuare"),
                                      {QStringLiteral("Solo già scaduti"), QStringLiteral("In scadenza dal"),
                                       QStringLiteral("Tutti ")},
                                      1, this),
                   "STATOP", QString());
    STATOP->setItemIndex(static_cast<int>(dati::ScadenzeCercate::GIA_SCADUTE));
    connect(STATOP, &ui::RadioGroup::itemClicked, this, [this] { STATOPClick(); });
    SCADEDAL = c.date("SCADEDAL", QString());
    auto* al = new QLabel(QStringLiteral("al "), this);
    SCADEAL = ui::named(new ui::DateEdit(this), "SCADEAL");
    al->setBuddy(SCADEAL);
    c.beside({al, SCADEAL});
}

// The two due dates can be edited only while the choice that reads them is selected.
void TFACQ_PAGAMENTI_DA_FARE::STATOPClick()
{
    const bool inScadenza = STATOP->itemIndex() == static_cast<int>(dati::ScadenzeCercate::IN_SCADENZA);
    SCADEDAL->setEnabled(inScadenza);
    SCADEAL->setEnabled(inScadenza);
}

void TFACQ_PAGAMENTI_DA_FARE::FormShow()
{
    // The range starts afresh from today at each showing: on 1 January it would run to 15
    // February.
    const QDate oggi = QDate::currentDate();
    SCADEDAL->setDayCount(files::dayCountFromDate(oggi));
    SCADEAL->setDayCount(files::dayCountFromDate(oggi.addDays(acq_pagamenti_da_fare::GIORNI_SCADENZA)));
    TFRICERCA_PERIODO::FormShow();
}

void TFACQ_PAGAMENTI_DA_FARE::azzera()
{
    // The selected choice is left as it is; only the two date fields are brought back in line with
    // it.
    STATOPClick();
}

// Fills m_criteri, which the search then uses, and returns false when the due range cannot be
// used.
bool TFACQ_PAGAMENTI_DA_FARE::leggiCriteri()
{
    m_criteri.periodo = periodo();
    m_criteri.scadenze = static_cast<dati::ScadenzeCercate>(STATOP->itemIndex());
    // Taken again at each search, so a form left open past midnight works with the new day.
    m_criteri.oggi = files::dayCountFromDate(QDate::currentDate());
    // The other choices never look at the due range, so whatever the two fields or the old
    // criteria hold does not matter.
    if (m_criteri.scadenze != dati::ScadenzeCercate::IN_SCADENZA)
        return true;
    const std::optional<double> dal = SCADEDAL->dayCount();
    const std::optional<double> al = SCADEAL->dayCount();
    // Both dates are required and may be equal, which searches a single day; a missing or reversed
    // one puts the cursor back on the first field.
    if (!dal || !al || *al < *dal) {
        SCADEDAL->setFocus();
        return false;
    }
    m_criteri.scadeDal = *dal;
    m_criteri.scadeAl = *al;
    return true;
}

// The period argument goes unused because leggiCriteri has already stored it in m_criteri. The
// register is searched once, and both the CSV and the printed list come from the same rows, so
// they agree.
std::unique_ptr<report::ReportJob> TFACQ_PAGAMENTI_DA_FARE::cerca(const Periodo&, FileCsv& csv)
{
    m_righe = dati::PAGAMENTI_DA_FARE(m_criteri);
    SCRIVI_CSV_PAGAMENTI_DA_FARE(m_righe, csv);
    return std::make_unique<StampaElencoStock>(
        ELENCO_PAGAMENTI_DA_FARE(m_righe, windowTitle(), QDateTime::currentDateTime()));
}

// Composed at each call, so it follows the current value of CARTELLA_TEMP.
QString PERCORSO_PAGAMENTI_DA_FARE_CSV()
{
    return files::joinPath(CARTELLA_TEMP, acq_pagamenti_da_fare::NOME_CSV);
}

QString PERCORSO_DOCUMENTI_PAGAMENTI_DA_FARE()
{
    return files::joinPath(CARTELLA_TEMP, acq_pagamenti_da_fare::NOME_DOCUMENTI);
}

void MOSTRA_ACQ_PAGAMENTI_DA_FARE()
{
    ui::Form::instance<TFACQ_PAGAMENTI_DA_FARE>().showModal();
}
