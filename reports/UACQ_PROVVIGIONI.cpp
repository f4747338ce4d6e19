/*
 * Builds one agent's commission statement: work files, a CSV and a printout. The form turns its
 * fields into criteria; RIGHE_PROVVIGIONI finds the beneficiaries, scans the invoice registers and
 * returns copies of document lines whose fields are reused for document data and the commission
 * rate. The CSV writer and the print job read that same list and work out amounts through
 * VALORI_PROVVIGIONE, so their figures agree. Both start a new document block when LAVORO2
 * changes, so the lines must stay in scan order. cerca uses the agent id that leggiCriteri stores,
 * so that check has to succeed first.
 */
#include "reports/UACQ_PROVVIGIONI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UTAB_AGENTI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "reports/UKIT_RIEPILOGHI.h"
#include "sales/UKIT_PAGAMENTI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <unordered_map>

// Named after the unit: the sources of a batch are compiled together.
namespace acq_provvigioni {

const QString CAPTION = QStringLiteral("Provvigioni agenti di commercio");
const QString NOME_CSV = QStringLiteral("PROVVIGIONI.CSV");
const QString NOME_APP = QStringLiteral("AGENTI.APP");
const QString NOME_DAT = QStringLiteral("PROVVIGIONI.DAT");
const QString NOME_AGENTI = QStringLiteral("AGENTI.TAB");
const QString CAPO_AREA = QStringLiteral("(Capo area)");
const QString SEPARATORE = QStringLiteral(" ;;;;;;;;;;;;;;;;;;;;;;");
// In the order of ModoProvvigioni: the index of the radio button is cast to that enum in cerca and
// also picks the wording of the title.
const QStringList MODI = {QStringLiteral("delle fatture EMESSE"), QStringLiteral("delle fatture INCASSATE")};

constexpr std::int32_t NOTE_CREDITO = 7;
constexpr std::int32_t SERVIZI = 4; // REC_DETTAGLIO.TIPO_ARTICOLO of services and typed lines
constexpr std::int32_t BOTTIGLIA = 0; // REC_DETTAGLIO.TIPO_CONTENITORE
constexpr double ALIQUOTA_MINIMA = 0.00001;   // a row's rate counts above it
constexpr double PER_ARTICOLO_MINIMA = 0.0001; // a per-article rate replaces above it
constexpr double PREZZO_NULLO = 0.000001;
constexpr int DECIMALI = 5;
constexpr int DECIMALI_SOMME = 2;
constexpr int AUTOMATICI = 0; // FORMATTA_NUMERO: as many decimals as the number shows
constexpr int LUNGHEZZA_AGENTE = 80;

// The printout, in widths of "Z" at 9 points and in line heights.
const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 9;
const report::FontSizes ADATTA{9.5, 4.5, 0.5};
constexpr double SINISTRA_DAL_CENTRO = 45;
constexpr double RIGA_TITOLO = 3;
constexpr double TESTA_SOPRA = 4;
constexpr double TESTA_SOTTO = 6.2;
constexpr double BASE_TITOLI = 5;
constexpr double PRIMA_BASE = 7; // the first text line: one line under the 6th
constexpr double SOTTO_BASE = 0.3; // a rule under a text line
constexpr double RIGHE_SOTTO = 10;
constexpr double RIENTRO = 0.5;

QString percorsoTemp(const QString& nome)
{
    return files::joinPath(CARTELLA_TEMP, nome);
}

// The suffix of a register in a document's heading: the invoice settings' by
// kind, "NC" for the credit notes.
QString suffisso(std::int32_t registro)
{
    // The credit notes are answered first because 7 lies outside the range accepted below; a
    // register such as 0 or 9 gets an empty suffix without indexing the table.
    if (registro == NOTE_CREDITO)
        return QStringLiteral("NC");
    return registro >= 1 && registro <= 6 ? SUFFISSI_REGISTRI[registro] : QString();
}

QString data(double giorni)
{
    return files::formatDayCount(giorni);
}

QString numero(double valore)
{
    return numeri::FORMATTA_NUMERO(0, AUTOMATICI, valore);
}

} // namespace acq_provvigioni

namespace dati {

std::vector<Beneficiario> BENEFICIARI_PROVVIGIONI(std::int32_t agente)
{
    using namespace acq_provvigioni;
    std::vector<Beneficiario> beneficiari;
    for (const REC_TABELLA& r : files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, NOME_AGENTI))) {
        // A row stays if it is the agent's own or names him in CHIRIF. If his own row names
        // himself there, it still counts once, as his own.
        if (r.ID != agente && r.CHIRIF != agente)
            continue;
        Beneficiario b{r, {}};
        if (r.ID != agente) { // his area manager's row: the manager's rates in the agent's places
            // Works on the copy in b. A row with DOUBL 5, 2, 4, 1 becomes 2, 2, 1, 1: the later
            // code reads places 0 and 2 alone and needs no separate case for managers.
            b.riga.DOUBL[0] = r.DOUBL[1];
            b.riga.DOUBL[2] = r.DOUBL[3];
            b.riga.INTERI[0] = 1;
        }
        bool conAliquota = b.riga.DOUBL[0] > ALIQUOTA_MINIMA || b.riga.DOUBL[2] > ALIQUOTA_MINIMA;
        // The file is that of the row's agent, also when the rates wanted are the manager's;
        // capoArea() picks the field, so INTERI[0] has to be set before this loop.
        for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_PROVVIGIONI_AGENTE(r.ID))) {
            const double aliquota = b.capoArea() ? a.VALORE1 : a.DATA;
            // emplace leaves an existing entry alone and returns it, so the first record of a
            // repeated code wins: with 3 and then 6 for one code, the rate is 3.
            const auto [voce, nuova] = b.perArticolo.emplace(std::string(a.CODICE.trimmedBytes()), aliquota);
            conAliquota = conAliquota || (nuova && voce->second > PER_ARTICOLO_MINIMA);
        }
        if (conAliquota)
            beneficiari.push_back(std::move(b));
    }
    return beneficiari;
}

// Takes CODICE and TIPO_CONTENITORE from the line and ignores its ALIQUOTA_IVA. With rates 5 for
// bottles and 3 for the rest, a bottle gives 5 and another container 3; if its code has a
// per-article rate of 7 the answer is 7, while a stored 0 leaves the default in force.
double ALIQUOTA_PROVVIGIONE(const Beneficiario& beneficiario, const REC_DETTAGLIO& riga)
{
    using namespace acq_provvigioni;
    const auto perArticolo = beneficiario.perArticolo.find(riga.CODICE.trimmedBytes());
    if (perArticolo != beneficiario.perArticolo.end() && perArticolo->second > PER_ARTICOLO_MINIMA)
        return perArticolo->second;
    return riga.TIPO_CONTENITORE == BOTTIGLIA ? beneficiario.riga.DOUBL[0] : beneficiario.riga.DOUBL[2];
}

// Expects a line prepared by RIGHE_PROVVIGIONI, where PREZZO is net of discounts and ALIQUOTA_IVA
// holds the commission rate. On a line straight from a document the result would ignore the
// discounts and apply the VAT rate. Example: 12 sold, 2 returned, price 3.50, rate 4 give quantity
// 10, taxable 35 and commission 1.40.
ValoriProvvigione VALORI_PROVVIGIONE(const REC_DETTAGLIO& riga)
{
    using namespace acq_provvigioni;
    ValoriProvvigione v;
    v.quantita = riga.QUANTITA - riga.RESO;
    v.imponibile = numeri::ARROTONDA(v.quantita * riga.PREZZO, DECIMALI);
    v.provvigione = numeri::ARROTONDA(v.imponibile * riga.ALIQUOTA_IVA / 100, DECIMALI);
    return v;
}

std::vector<REC_DETTAGLIO> RIGHE_PROVVIGIONI(const CriteriProvvigioni& criteri)
{
    using namespace acq_provvigioni;
    const std::vector<Beneficiario> beneficiari = BENEFICIARI_PROVVIGIONI(criteri.agente);
    // Points into beneficiari, which is const and lives until the function returns. emplace keeps
    // the first row if an id came twice.
    std::unordered_map<std::int32_t, const Beneficiario*> perAgente;
    for (const Beneficiario& b : beneficiari)
        perAgente.emplace(b.riga.ID, &b);

    const bool incassate = criteri.modo == ModoProvvigioni::INCASSATE;
    const Periodo& periodo = criteri.periodo;
    // What the header alone tells: a document that cannot count is passed by
    // before its payments and lines are read.
    const RegistriAnno::Scelta scelta = [&](const REC_DOCUMENTO& d) {
        if (d.PROVVIGIONATA != 0 && !criteri.includiProvvigionate)
            return false;
        // This test is what lets perAgente.at() further down find an entry for every document that
        // gets through.
        if (!perAgente.contains(d.AGENTE))
            return false;
        // The header does not tell the register, so this test is wider than the final one: an
        // unpaid invoice dated in the period passes here and is dropped in the scan, and a paid
        // one passes at any date until its payments are read.
        if (incassate) // paid in full, or a credit note on its own date
            return d.STATO_PAGAMENTO == STATO_PAGAMENTO::SALDO || periodo.contiene(d.DATA);
        return periodo.contiene(d.DATA);
    };

    // The two marks of a line, made once.
    REC_DETTAGLIO marche = nuovo<REC_DETTAGLIO>();
    marche.CODICE_VUOTO.setText(QString().leftJustified(21));
    const auto senzaMarca = marche.CODICE_VUOTO;
    marche.CODICE_VUOTO.setText(CAPO_AREA.leftJustified(21));
    const auto capoArea = marche.CODICE_VUOTO;

    // Only the years to walk are widened; the date tests keep using periodo. For a 2024 period in
    // collected mode, 2023 and 2024 are scanned, and an invoice of December 2023 paid in January
    // 2024 counts.
    Periodo scansione = periodo;
    scansione.annoDal -= incassate ? 1 : 0; // an invoice of a year is paid in the next
    const std::vector<Registro> registri = REGISTRI_FATTURE();
    std::vector<REC_DETTAGLIO> righe;
    std::vector<REC_DETTAGLIO> letto; // a document's lines, its memory serving the next
    std::int32_t documenti = 0;
    PER_OGNI_ANNO(scansione, [&](int anno) {
        PagamentiAnno pagamenti(anno);
        PER_OGNI_TESTATA(anno, registri, [&](const DocumentoRegistro& d) {
            const REC_DOCUMENTO& doc = d.documento;
            const bool notaCredito = d.registro == NOTE_CREDITO;
            if (incassate && !notaCredito && doc.STATO_PAGAMENTO != STATO_PAGAMENTO::SALDO)
                return;
            double incasso = 0;
            if (notaCredito) {
                incasso = doc.DATA;
            } else if (doc.STATO_PAGAMENTO == STATO_PAGAMENTO::SALDO) {
                // The latest payment decides: instalments paid in March and June make the invoice
                // collected in June, with its whole amount.
                for (const REC_DATI_DOCUMENTO& p : pagamenti.del(d))
                    incasso = std::max(incasso, p.DATA_PAGAMENTO);
            }
            // The exact period test, possible only now that the collection date is known. Issued
            // mode uses the document date for invoices and credit notes alike.
            if (!periodo.contiene(incassate ? incasso : doc.DATA))
                return;
            const Beneficiario& b = *perAgente.at(doc.AGENTE);
            // Numbered from 1, which leaves 0 free as the consumers' sign for no document yet. The
            // number is spent even if no line of the document counts, so gaps may appear; the
            // consumers look only for a change.
            ++documenti;
            const QString linee = d.nomiCartella->path(QString::number(doc.ID) + QStringLiteral(".DTT"));
            if (linee.isEmpty())
                return;
            const files::RecordFile<REC_DETTAGLIO> f(linee, files::RecordFileBase::IfMissing::ReadEmpty);
            letto.resize(static_cast<std::size_t>(f.count()));
            if (!letto.empty())
                f.readAllInto(letto.data());
            for (REC_DETTAGLIO& riga : letto) {
                if (riga.TIPO_ARTICOLO == SERVIZI || std::abs(riga.PREZZO) <= PREZZO_NULLO)
                    continue;
                // Taken before PREZZO is overwritten, since the discounts apply to the price as
                // read.
                const double prezzo = PREZZO_SCONTATO(riga);
                // The sign goes on the price and not on the quantity, so taxable and commission
                // turn negative by themselves: 2 pieces at 10 on a credit note give -20.
                riga.PREZZO = notaCredito ? -prezzo : prezzo;
                riga.LAVORO1 = d.registro;
                riga.LAVORO2 = documenti;
                riga.DATA_DOC_ORIGINE = doc.DATA;
                riga.NUMERO_DOC_ORIGINE = doc.NUMERO;
                riga.NOTE.setBytes(doc.RAGIONE_SOCIALE.bytes());
                riga.SCORTA_MINIMA = incasso;
                riga.CODICE_VUOTO = b.capoArea() ? capoArea : senzaMarca;
                // Replaces the VAT rate of the line with the commission rate, the meaning
                // VALORI_PROVVIGIONE relies on.
                riga.ALIQUOTA_IVA = ALIQUOTA_PROVVIGIONE(b, riga);
                righe.push_back(riga);
            }
        }, scelta);
    });

    files::UnitOfWork unita; // the agents' rows and the statement's lines, both or neither
    // Only the riga member is saved; the per-article rates reach the work files through the
    // ALIQUOTA_IVA of each line.
    files::writeRecordsOf(PERCORSO_AGENTI_APP(), beneficiari, &Beneficiario::riga);
    files::writeRecords(PERCORSO_PROVVIGIONI_DAT(), righe);
    unita.commit();
    return righe;
}

} // namespace dati

void SCRIVI_CSV_PROVVIGIONI(const std::vector<REC_DETTAGLIO>& righe, const QString& agente, FileCsv& csv)
{
    using namespace acq_provvigioni;
    csv.aggiungi(QStringLiteral(";;") + agente + QString(31, QLatin1Char(';'))).fineRiga();
    csv.aggiungi(SEPARATORE).fineRiga();
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Titolare"),
                      QStringLiteral("Data incasso"), QStringLiteral("Codice"), QStringLiteral("Descrizione"),
                      QStringLiteral("Quantità"), QStringLiteral("Imp.Unit"), QStringLiteral("Imponibile"),
                      QStringLiteral("%"), QStringLiteral("Provvigione")},
                     SEPARATORE);
    std::int32_t documento = 0;
    for (const REC_DETTAGLIO& r : righe) {
        if (r.LAVORO2 != documento) {
            documento = r.LAVORO2;
            csv.data(r.DATA_DOC_ORIGINE)
                .intero(r.NUMERO_DOC_ORIGINE)
                .campo({r.NOTE.trimmedBytes()})
                .data(r.SCORTA_MINIMA)
                .campo({})
                .campo({r.CODICE_VUOTO.trimmedBytes()})
                .aggiungi(QString(29, QLatin1Char(';')))
                .fineRiga();
        }
        const dati::ValoriProvvigione v = dati::VALORI_PROVVIGIONE(r);
        // Four empty fields pass over date, number, holder and collection date, so the article
        // code falls under Codice.
        csv.aggiungi(QStringLiteral(";;;;"))
            .campo({r.CODICE.trimmedBytes()})
            .campo({r.DESCRIZIONE.trimmedBytes()})
            .numero(v.quantita, DECIMALI)
            .numero(r.PREZZO, DECIMALI)
            .numero(v.imponibile, DECIMALI)
            .numero(r.ALIQUOTA_IVA, DECIMALI)
            .numero(v.provvigione, DECIMALI)
            .fineRiga();
    }
}

StampaProvvigioni::StampaProvvigioni(std::vector<REC_DETTAGLIO> righe, QString titolo, dati::ModoProvvigioni modo)
    : m_righe(std::move(righe))
    , m_titolo(std::move(titolo))
    , m_modo(modo)
{
}

void StampaProvvigioni::draw(report::ReportCanvas& canvas)
{
    using namespace acq_provvigioni;
    using report::Align;
    // Set before measuring: line height and the width of Z depend on the font in force, and the
    // whole layout scales with them.
    canvas.setFont(CARATTERE, CORPO);
    const double riga = canvas.lineHeight();
    const double unita = canvas.textWidth(QStringLiteral("Z"));

    // 0 to 18 the document, 18 to 68 holder or article, the taxable ending at
    // 76.5, the rate centred at 80, the commission ending at 90.5.
    report::TableColumn estremi{QStringLiteral("Estremi fattura"), 18, Align::Center};
    estremi.shrink = ADATTA;
    report::TableColumn titolare{QStringLiteral("Titolare / descrizione"), 50, Align::Center};
    titolare.shrink = ADATTA;
    const QList<report::TableColumn> colonne = {estremi,
                                                titolare,
                                                {QStringLiteral("Imponibile"), 9, Align::Right},
                                                {QStringLiteral("%"), 6, Align::Center},
                                                {QStringLiteral("Provvigioni"), 8, Align::Right}};
    report::TableLayout d;
    d.left = canvas.pageWidth() / 2 - SINISTRA_DAL_CENTRO * unita;
    d.unit = unita;
    // The half unit explains the text edges: the columns end at 18, 68, 77, 83 and 91, so
    // right-aligned taxables stop at 76.5 and commissions at 90.5.
    d.inset = RIENTRO;
    d.headingTop = TESTA_SOPRA * riga;
    d.headingBottom = TESTA_SOTTO * riga;
    d.titleBaseline = BASE_TITOLI * riga;
    d.titleAlign = Align::Center;
    d.boldTitles = true;
    d.columnRules = report::ColumnRules::DownToLastRow;
    d.rowHeight = riga;
    d.rowBaseline = (1 - SOTTO_BASE) * riga;
    d.firstRowTop = PRIMA_BASE * riga - d.rowBaseline;
    d.bottomLimit = canvas.pageHeight() - RIGHE_SOTTO * riga;
    d.skipEmptyTexts = true;

    const QString titolo = m_titolo;
    report::ColumnTable tabella(canvas, d, colonne, [titolo, riga](report::ReportCanvas& c) {
        c.drawText(c.pageWidth() / 2, RIGA_TITOLO * riga, titolo, Align::Center);
    });
    const double destra = tabella.edge(static_cast<int>(colonne.size()));
    // A rule across the table under the text line drawn last.
    const auto regola = [&] {
        tabella.drawUnder(0, 0, [&](report::ReportCanvas& c, double sopra) { c.drawLine(d.left, sopra, destra, sopra); });
    };

    double imponibili = 0;
    double provvigioni = 0;
    std::int32_t documento = 0;
    for (const REC_DETTAGLIO& r : m_righe) {
        if (r.LAVORO2 != documento) {
            if (documento != 0)
                regola();
            documento = r.LAVORO2;
            QString estremiDoc = QString::number(r.NUMERO_DOC_ORIGINE) + QLatin1Char('/') + suffisso(r.LAVORO1)
                                 + QStringLiteral(" - ") + data(r.DATA_DOC_ORIGINE);
            // Shown in collected mode alone, where the date has passed the period test; in issued
            // mode it may be 0.
            if (m_modo == dati::ModoProvvigioni::INCASSATE)
                estremiDoc += QStringLiteral(" (inc.") + data(r.SCORTA_MINIMA) + QLatin1Char(')');
            tabella.addRow({estremiDoc, r.NOTE.text().trimmed() + QLatin1Char(' ') + r.CODICE_VUOTO.text().trimmed()},
                           {.bold = true});
        }
        const dati::ValoriProvvigione v = dati::VALORI_PROVVIGIONE(r);
        // Sums the taxables as rounded to 5 decimals; the cut to 2 comes only in the final row.
        // Credit notes subtract by their sign.
        imponibili += v.imponibile;
        provvigioni += v.provvigione;
        tabella.addRow({QString(), r.CODICE.text().trimmed() + QLatin1Char(' ') + r.DESCRIZIONE.text().trimmed(),
                        numero(v.imponibile), numero(r.ALIQUOTA_IVA), numero(v.provvigione)});
    }
    if (documento != 0)
        regola();
    // Runs also with no lines, when both sums are 0; the empty texts keep the sums under their own
    // columns.
    tabella.finish({QString(), QString(), numeri::FORMATTA_NUMERO(0, DECIMALI_SOMME, imponibili), QString(),
                    numeri::FORMATTA_NUMERO(0, DECIMALI_SOMME, provvigioni)});
}

TFACQ_PROVVIGIONI::TFACQ_PROVVIGIONI()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FACQ_PROVVIGIONI"),
                         .titolo = acq_provvigioni::CAPTION,
                         .nomeCsv = acq_provvigioni::NOME_CSV,
                         .nomeDal = "DADATNMC",
                         .nomeAl = "ADATNMC"})
{
    using namespace acq_provvigioni;
    ui::FieldColumn& c = filtri();
    INTER1 = c.combo("INTER1", QStringLiteral("Agente commercio"), 320, true);
    INTER1->lineEdit()->setMaxLength(LUNGHEZZA_AGENTE);
    ui::dropDownOnEnter(INTER1);
    TIPO = c.add(new ui::RadioGroup(QStringLiteral("Calcola le provvigioni"), MODI, 1, this), "TIPO", QString());
    TIPO->setItemIndex(static_cast<int>(dati::ModoProvvigioni::EMESSE));
    INCLUDI = c.add(new QCheckBox(QStringLiteral("includi anche le fatture segnate come già provvigionate"), this),
                    "INCLUDI", QString());
}

void TFACQ_PROVVIGIONI::FormShow()
{
    const QString agenti = files::joinPath(CARTELLA_DATI_GEN, acq_provvigioni::NOME_AGENTI);
    QStringList nomi;
    OPERAZIONE_PROTETTA([&] { nomi = TESTI_TABELLA(agenti); });
    m_agenti = files::readRecords<REC_TABELLA>(agenti);
    ui::setComboLines(INTER1, nomi);
    TFRICERCA_PERIODO::FormShow();
}

bool TFACQ_PROVVIGIONI::leggiCriteri()
{
    // Cleared first, so a failed check does not leave the agent of the previous search behind.
    m_agente = 0;
    if (!ANNI_GESTITI(periodo())) {
        DALLADATA->setFocus();
        return false;
    }
    const QString nome = INTER1->currentText().trimmed();
    const int voce = INTER1->findText(nome, Qt::MatchFixedString); // case ignored
    // Matches without regard to case, like the combo search above; if two rows share a name, the
    // first in the table is taken.
    const auto agente = std::find_if(m_agenti.begin(), m_agenti.end(), [&](const REC_TABELLA& a) {
        return a.STR200.text().trimmed().compare(nome, Qt::CaseInsensitive) == 0;
    });
    if (nome.isEmpty() || voce < 0 || agente == m_agenti.end()) {
        INTER1->setFocus();
        return false;
    }
    // Selects the entry so that currentText(), used by cerca for the CSV and the title, has the
    // list's spelling and not the one typed.
    INTER1->setCurrentIndex(voce);
    m_agente = agente->ID;
    return true;
}

std::unique_ptr<report::ReportJob> TFACQ_PROVVIGIONI::cerca(const Periodo& periodo, FileCsv& csv)
{
    using namespace acq_provvigioni;
    const auto modo = static_cast<dati::ModoProvvigioni>(TIPO->itemIndex());
    m_righe = dati::RIGHE_PROVVIGIONI({periodo, m_agente, modo, INCLUDI->isChecked()});
    // Comes before the print job is made, since its headings take the register suffixes from these
    // settings.
    CARICA_IMPOSTAZIONI_FATTURE();
    const QString nome = INTER1->currentText();
    SCRIVI_CSV_PROVVIGIONI(m_righe, nome, csv);
    m_titolo = QStringLiteral("Provvigioni agente: ") + nome + QLatin1Char(' ') + MODI.value(TIPO->itemIndex())
               + QStringLiteral(" dal ") + DALLADATA->text() + QStringLiteral(" al ") + ALLADATA->text();
    return std::make_unique<StampaProvvigioni>(m_righe, m_titolo, modo);
}

// On showing and after the file was opened: no agent typed.
void TFACQ_PROVVIGIONI::azzera()
{
    INTER1->setCurrentIndex(-1);
    INTER1->clearEditText();
}

QString PERCORSO_AGENTI_APP()
{
    return acq_provvigioni::percorsoTemp(acq_provvigioni::NOME_APP);
}

QString PERCORSO_PROVVIGIONI_DAT()
{
    return acq_provvigioni::percorsoTemp(acq_provvigioni::NOME_DAT);
}

QString PERCORSO_PROVVIGIONI_CSV()
{
    return acq_provvigioni::percorsoTemp(acq_provvigioni::NOME_CSV);
}

void MOSTRA_ACQ_PROVVIGIONI()
{
    ui::Form::instance<TFACQ_PROVVIGIONI>().showModal();
}
