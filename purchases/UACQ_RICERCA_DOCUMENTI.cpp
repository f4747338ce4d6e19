/*
 * Searches the purchase registers over a period, totals each document found and turns the result
 * into a CSV, a printable list and a file of raw records. The form gathers the filters and its
 * cerca() hands them to ACQUISTI_CERCATI, whose vector feeds both SCRIVI_CSV_ACQUISTI and
 * ELENCO_ACQUISTI, so the two outputs hold the same rows in the same order. Signs, payment sums
 * and notes are settled once, in trovato(). MODO must be set before the form is shown, since the
 * title and the choice of registers depend on it.
 */
#include "purchases/UACQ_RICERCA_DOCUMENTI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "sales/UKIT_RICERCA_INCASSI.h"
#include "stock/UKIT_REGISTRI.h"

#include <QPushButton>

#include <utility>

// Named after the unit: the sources of a batch are compiled together.
namespace acq_ricerca_documenti {

const QString NOME_CSV = QStringLiteral("RIC_ACQUISTI.CSV");
// The search of purchase lines uses this same name in the same folder, so the file holds the
// documents of whichever search wrote it last.
const QString NOME_DOCUMENTI = QStringLiteral("DOCUMENTI.DAT");
const QString TUTTI = QStringLiteral("TUTTI");

constexpr std::int32_t PRIMO_TIPO = 12;
constexpr std::int32_t ULTIMO_TIPO = 16;
constexpr std::int32_t NOTA_CREDITO = 16;
// Tax payments have a register of their own, marked with the kind 19 that as a MODO means all
// costs; trovato() recognises them by that number.
const dati::Registro TASSE{dati::TUTTI_I_COSTI, QStringLiteral("TASSE")};

constexpr int NOTA_MASSIMA = 160;
constexpr int CONTO_MASSIMO = 34; // a tax payment's account text
constexpr double SCOPERTO = 1.0;  // owed beyond this much: the row in bold
constexpr int DECIMALI = 2;
constexpr int LARGHEZZA_TOTALI = 12;

// The list, in line heights of its font from the top of the page and in widths
// of "Z" across it.
constexpr double CORPO = 9;
// Half of the 90 "Z" that the column widths in ELENCO_ACQUISTI add up to, which is what centres
// the table; a change of width there needs a new value here.
constexpr double SINISTRA = 45; // the table's left edge this far left of the page's centre
constexpr double RIGA_TITOLO = 3;
constexpr double TESTA_SOPRA = 4;
constexpr double TESTA_SOTTO = 6.2;
constexpr double TITOLI_COLONNE = 4.9; // the titles of two lines, one under the other
constexpr double PRIMA_RIGA = 6;
const report::ReportPen PENNA_CORNICE{Qt::black, Qt::SolidLine, 2 * report::ReportPen{}.width};
const report::FontSizes ADATTA{9.5, 4.5, 0.5};
const report::FontSizes ADATTA_NOTA{9, 7, 0.5};

QString caption(std::int32_t modo)
{
    switch (modo) {
    case 12:
        return QStringLiteral("Ricerca Fatture differite di DDT d'acquisto");
    case 13:
        return QStringLiteral("Ricerca Fatture accompagnatorie d'acquisto");
    case 14:
        return QStringLiteral("Ricerca Documenti d'acquisto diversi da fatture");
    case 15:
        return QStringLiteral("Ricerca Documenti di spese e costi di gestione");
    case 16:
        return QStringLiteral("Ricerca Note di Credito emesse dai fornitori");
    default:
        return QStringLiteral("Ricerca tutti gli acquisti e spese");
    }
}

// Gives the opening of a row's note. A state outside the three gives an empty text, and the note
// then starts with the payment mode, if there is one.
QString statoPagamento(std::int32_t stato)
{
    switch (stato) {
    case STATO_PAGAMENTO::NESSUNO:
        return QStringLiteral("nessun pagamento ");
    case STATO_PAGAMENTO::SALDO:
        return QStringLiteral("saldata");
    case STATO_PAGAMENTO::ACCONTO:
        return QStringLiteral("acconto");
    default:
        return QString();
    }
}

QString cifra(double valore)
{
    return numeri::FORMATTA_NUMERO(0, DECIMALI, valore);
}

QString totale(double valore)
{
    return numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, DECIMALI, valore);
}

QString data(double giorni)
{
    return files::formatDayCount(giorni);
}

// A document found, totalled, its payments added up.
dati::AcquistoTrovato trovato(const dati::DocumentoRegistro& letto, dati::PagamentiAnno& pagamenti)
{
    dati::AcquistoTrovato t;
    // The row works on a trimmed copy, which the tax branch alters; the record in letto stays as
    // read, and that is the one stored in DOCUMENTI.DAT.
    t.documento = dati::trimmed(letto.documento);
    REC_DOCUMENTO& d = t.documento;
    const bool tassa = letto.registro == dati::TUTTI_I_COSTI;
    // A tax payment is not totalled from lines: its amount sits in SCADENZA_RATA_2, which serves
    // as total, taxable and, further down, paid. It counts as settled whatever state the record
    // holds.
    if (tassa) {
        d.DATA_RIFERIMENTO = d.DATA;
        d.STATO_PAGAMENTO = STATO_PAGAMENTO::SALDO;
        t.totale = d.SCADENZA_RATA_2;
        t.imponibile = d.SCADENZA_RATA_2;
    } else {
        const dati::Totali totali = dati::TOTALI_DEL_DOCUMENTO(letto.documento, letto.righe, true);
        t.totale = totali.totale;
        t.imponibile = totali.imponibile;
    }
    // Negated so that credit notes lower the sums under the list: 122.00 with 100.00 taxable
    // becomes -122.00 and -100.00. With nothing paid, such a row also stays under the limit of
    // daSaldare() and is not bold.
    if (letto.registro == NOTA_CREDITO) {
        t.totale = -t.totale;
        t.imponibile = -t.imponibile;
    }
    t.nota = statoPagamento(d.STATO_PAGAMENTO);
    const std::vector<REC_PAGAMENTO>& voci = pagamenti.del(letto);
    for (const REC_PAGAMENTO& p : voci)
        t.pagato += p.IMPORTO;
    // A sum above zero means voci has at least one element, which back() needs. The amount is the
    // sum of the payments but the details are those of the last: 40 and then 60 show 100 with the
    // mode, account and date of the 60.
    if (t.pagato > 0) {
        const REC_PAGAMENTO& ultimo = voci.back();
        t.nota += MODALITA_PAGAMENTO::TESTO_STAMPA(ultimo.MODALITA) + ultimo.CONTO.text().trimmed() + u' '
                  + ultimo.NOTE_PAGAMENTO.text().trimmed();
        t.dataPagamento = ultimo.DATA_PAGAMENTO;
    }
    // Replaces the paid amount and date set above with the tax payment's own. The account text
    // runs across PARTITA_IVA and CODICE_FISCALE, so it must be read before PARTITA_IVA is
    // blanked, or the note would lose its first part.
    if (tassa) {
        t.pagato = d.SCADENZA_RATA_2;
        t.dataPagamento = d.DATA;
        const QString conto = (d.PARTITA_IVA.text() + d.CODICE_FISCALE.text()).left(CONTO_MASSIMO);
        d.PARTITA_IVA.setText(QStringLiteral(" "));
        t.nota += MODALITA_PAGAMENTO::TESTO_STAMPA(d.NUMERO_COLLEGATO) + conto.trimmed();
    }
    t.nota.truncate(NOTA_MASSIMA);
    return t;
}

} // namespace acq_ricerca_documenti

namespace dati {

// The limit itself does not count as owing: 100.00 with 99.00 paid leaves exactly 1.00 and gives
// false, with 98.50 paid it leaves 1.50 and gives true.
bool AcquistoTrovato::daSaldare() const
{
    return totale - pagato > acq_ricerca_documenti::SCOPERTO;
}

// Goes year by year and, inside a year, kind by kind. Over two years with MODO 19 the rows run
// through kinds 12 to 16 and the taxes of the first year, then the same again for the second, so
// they are not in date order overall.
std::vector<AcquistoTrovato> ACQUISTI_CERCATI(const CriteriAcquisti& criteri)
{
    using namespace acq_ricerca_documenti;
    std::vector<std::int32_t> tipi;
    if (criteri.modo == TUTTI_I_COSTI) {
        for (std::int32_t tipo = PRIMO_TIPO; tipo <= ULTIMO_TIPO; ++tipo)
            tipi.push_back(tipo);
    } else {
        tipi.push_back(criteri.modo);
    }
    // The filter for taxes below looks at the date alone, so a search for one supplier has to
    // leave the whole register out here.
    const bool conTasse = criteri.modo == TUTTI_I_COSTI && criteri.fornitore == 0;

    std::vector<REC_DOCUMENTO> letti;
    std::vector<AcquistoTrovato> trovati;
    // The totalling comes first: a document it refuses enters neither vector, and the two keep the
    // same length and order.
    const auto prendi = [&](const DocumentoRegistro& d, PagamentiAnno& pagamenti) {
        trovati.push_back(trovato(d, pagamenti));
        letti.push_back(d.documento);
    };
    PER_OGNI_ANNO(criteri.periodo, [&](int anno) {
        PagamentiAnno pagamenti(anno);
        for (const std::int32_t tipo : tipi) {
            const bool ogniStato = criteri.stato == STATO_CERCATO::TUTTI || tipo == NOTA_CREDITO;
            PER_OGNI_DOCUMENTO(
                anno, {{tipo, CARTELLE_ACQUISTI[tipo]}},
                [&](const DocumentoRegistro& d) { prendi(d, pagamenti); },
                [&](const REC_DOCUMENTO& d) {
                    // The period is tested on DATA, while the rows show DATA_RIFERIMENTO. A
                    // document registered on 3 January can therefore be listed with a date in
                    // December.
                    return criteri.periodo.contiene(d.DATA)
                           && (criteri.fornitore == 0 || d.CODICE_DITTA == criteri.fornitore)
                           && (ogniStato || d.STATO_PAGAMENTO == criteri.stato);
                });
        }
        if (conTasse) {
            PER_OGNI_TESTATA(
                anno, {TASSE}, [&](const DocumentoRegistro& d) { prendi(d, pagamenti); },
                [&](const REC_DOCUMENTO& d) { return criteri.periodo.contiene(d.DATA); });
        }
    });
    // Written once, after the last year, so an exception on the way leaves the earlier file as it
    // was.
    files::writeRecords(PERCORSO_DOCUMENTI_RICERCA_ACQUISTI(), letti);
    return trovati;
}

} // namespace dati

void SCRIVI_CSV_ACQUISTI(const std::vector<dati::AcquistoTrovato>& trovati, FileCsv& csv)
{
    using namespace acq_ricerca_documenti;
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Titolare"),
                      QStringLiteral("Importo"), QStringLiteral("Note pag."), QStringLiteral("Imp. pagato"),
                      QStringLiteral("Data pag.")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;"));
    for (const dati::AcquistoTrovato& t : trovati) {
        const REC_DOCUMENTO& d = t.documento;
        csv.data(d.DATA_RIFERIMENTO)
            .campo({d.RIFERIMENTO.bytes()})
            .campo({d.RAGIONE_SOCIALE.bytes(), " ", d.DENOMINAZIONE_2.bytes(), " ", d.PARTITA_IVA.bytes()})
            .numero(t.totale, DECIMALI)
            .testo(t.nota);
        // Without a payment dataPagamento is still 0, which is no date to show, so amount and date
        // are written or left empty together.
        if (t.pagato > 0)
            csv.numero(t.pagato, DECIMALI).data(t.dataPagamento);
        else
            csv.aggiungi(QStringLiteral(";;"));
        csv.fineRiga();
    }
}

ElencoStock ELENCO_ACQUISTI(const std::vector<dati::AcquistoTrovato>& trovati, const QString& caption,
                            const QDateTime& momento)
{
    using namespace acq_ricerca_documenti;
    using report::Align;
    ElencoStock elenco;
    elenco.disposizione = {.corpo = CORPO,
                           .rigaTitolo = RIGA_TITOLO,
                           .testaSopra = TESTA_SOPRA,
                           .testaSotto = TESTA_SOTTO,
                           .primaRiga = PRIMA_RIGA,
                           .baseTitoli = TITOLI_COLONNE,
                           .sinistraDalCentro = SINISTRA,
                           .pennaCornice = PENNA_CORNICE,
                           .interlinea = 1};
    elenco.titolo = caption + QStringLiteral(" (") + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                    + QLatin1Char(')');
    // the frame's rules at 0, 9, 44, 53, 62 and 90 "Z" from the left edge
    elenco.colonne = {{QStringLiteral("N°doc.\nData"), 9, Align::Center, true, ADATTA},
                      {QStringLiteral("Titolare"), 35, Align::Center, true, ADATTA},
                      {QStringLiteral("Importo"), 9, Align::Right},
                      {QStringLiteral("Imp. pag.\nData pag."), 9, Align::Right, false, {}, Align::Center},
                      {QStringLiteral("Note"), 28, Align::Center, true, ADATTA_NOTA, {}, ADATTA}};
    double somma = 0;
    double pagato = 0;
    double imponibile = 0;
    for (const dati::AcquistoTrovato& t : trovati) {
        const REC_DOCUMENTO& d = t.documento;
        somma += t.totale;
        pagato += t.pagato;
        imponibile += t.imponibile;
        // Taken before the push_back below, the size is the index of the row about to be added;
        // after it, the next row would be marked instead.
        if (t.daSaldare())
            elenco.righeInGrassetto.insert(elenco.righe.size());
        elenco.righe.push_back({d.RIFERIMENTO.text() + u'\n' + data(d.DATA_RIFERIMENTO),
                                d.RAGIONE_SOCIALE.text() + u'\n' + d.DENOMINAZIONE_2.text(), cifra(t.totale),
                                t.pagato > 0 ? cifra(t.pagato) + u'\n' + data(t.dataPagamento) : QString(),
                                t.nota});
    }
    // Covers the first four columns and leaves the notes without a total. Credit notes are already
    // negative, so a purchase of 500.00 and a credit note of 122.00 give 378.00.
    elenco.totali = {QString(), QString(),
                     QStringLiteral("TOTALE   ") + totale(somma) + QStringLiteral("\n(Imponibile  ")
                         + totale(imponibile) + u')',
                     totale(pagato)};
    return elenco;
}

TFACQ_RICERCA_DOCUMENTI::TFACQ_RICERCA_DOCUMENTI()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FACQ_RICERCA_DOCUMENTI"),
                         .titolo = QStringLiteral("Ricerca"),
                         .nomeCsv = acq_ricerca_documenti::NOME_CSV,
                         .etichettaDal = QStringLiteral("Registrati dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    ui::FieldColumn& c = filtri();
    // The items must stay in the order of dati::STATO_CERCATO, because cerca() passes the item
    // index on as the state to look for: index 0 asks for no payments, index 3 for any state.
    STATOP = c.add(new ui::RadioGroup(QString(),
                                      {QStringLiteral("Solo gli acquisti/spese senza pagamenti"),
                                       QStringLiteral("Solo acquisti/spese saldati"),
                                       QStringLiteral("Solo acquisti/spese con acconto"),
                                       QStringLiteral("Tutti gli acquisti/spese")},
                                      1, this),
                   "STATOP", QString());
    STATOP->setItemIndex(dati::STATO_CERCATO::TUTTI);
    FILTRO = c.text("FILTRO", QString(), 420, 0);
    FILTRO->setReadOnly(true);
    FILTRO->setFocusPolicy(Qt::NoFocus);
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra fornitore"), ui::Focus::None);
    c.beside({BLISTA});
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
}

void TFACQ_RICERCA_DOCUMENTI::FormShow()
{
    setWindowTitle(acq_ricerca_documenti::caption(MODO));
    const bool noteCredito = MODO == acq_ricerca_documenti::NOTA_CREDITO;
    // Reset before the group is hidden, so the criteria do not carry a state the user cannot see.
    if (noteCredito)
        STATOP->setItemIndex(dati::STATO_CERCATO::TUTTI);
    STATOP->setVisible(!noteCredito);
    TFRICERCA_PERIODO::FormShow();
}

// The supplier id and the text shown for it are reset together, so that they agree; STATOP keeps
// its choice.
void TFACQ_RICERCA_DOCUMENTI::azzera()
{
    m_fornitore = 0;
    FILTRO->setText(acq_ricerca_documenti::TUTTI);
}

void TFACQ_RICERCA_DOCUMENTI::dopoRicerca()
{
    azzera();
    DALLADATA->setFocus();
}

// The filter is cleared before the choice, so leaving the picker without a supplier means all
// suppliers, not the previous one.
void TFACQ_RICERCA_DOCUMENTI::BLISTAClick()
{
    azzera();
    DALLADATA->setFocus();
    OPERAZIONE_PROTETTA([this] {
        const std::optional<REC_DITTA> ditta = SCEGLI_DITTA();
        if (!ditta)
            return;
        m_fornitore = ditta->ID;
        FILTRO->setText(UNISCI_TESTI(RIGHE_DITTA(*ditta)));
    });
}

// The CSV is begun after the search has returned, so a refused document leaves no rows in it. The
// list is titled with the window title that FormShow took from MODO.
std::unique_ptr<report::ReportJob> TFACQ_RICERCA_DOCUMENTI::cerca(const Periodo& periodo, FileCsv& csv)
{
    const dati::CriteriAcquisti criteri{periodo, MODO, m_fornitore, STATOP->itemIndex()};
    m_trovati = dati::ACQUISTI_CERCATI(criteri);
    SCRIVI_CSV_ACQUISTI(m_trovati, csv);
    return std::make_unique<StampaElencoStock>(ELENCO_ACQUISTI(m_trovati, windowTitle(), QDateTime::currentDateTime()));
}

QString PERCORSO_RIC_ACQUISTI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, acq_ricerca_documenti::NOME_CSV);
}

QString PERCORSO_DOCUMENTI_RICERCA_ACQUISTI()
{
    return files::joinPath(CARTELLA_TEMP, acq_ricerca_documenti::NOME_DOCUMENTI);
}

void MOSTRA_ACQ_RICERCA_DOCUMENTI()
{
    ui::Form::instance<TFACQ_RICERCA_DOCUMENTI>().showModal();
}
