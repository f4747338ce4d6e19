/*
 * Finds the payments cashed in a period and the invoices to cash, and gives either list as a CSV
 * file or a printed table. Both searches walk the registers year by year, filter documents by
 * their header and put the result into the same temporary file. The lists carry their extra values
 * in borrowed record fields: a payment the data of its invoice, an invoice its computed total and
 * paid sum. The CSV writers and the draw() methods read those fields back, so they need lists
 * filled in that way.
 */
#include "sales/UKIT_RICERCA_INCASSI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/TextFit.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "stock/UKIT_REGISTRI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QDate>

#include <cmath>

// Named after the unit: the sources of a batch are compiled together.
namespace ricerca_incassi {

const QString NOME_DOCUMENTI = QStringLiteral("DOCUMENTI.DAT");
// Two amounts are the same when they differ by this much or less.
constexpr double TOLLERANZA = 0.001;
constexpr int TITOLARE_INCASSO = 80;  // characters of the holder of a payment
constexpr int TITOLARE_FATTURA = 60;  // of an invoice
// The modes with a sum of their own, 0 to 9; it must not exceed the 10 places of perModalita.
constexpr int MODALITA = 10;

// The printouts, in line heights of their font from the top of the page and in
// "Z" across it.
const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 9;
// The sum of the column widths of either table: 5+10+10+15+30+20 for the payments,
// 5+10+10+25+10+10+10+10 for the invoices. A changed column must be balanced by another, or the
// table is no longer centred.
constexpr double LARGHEZZA_TABELLA = 90;
constexpr double RIGA_TITOLO = 3;
constexpr double TESTA_SOPRA = 3.6;
constexpr double RIGHE_SOTTO = 10; // a page ends this many lines above its bottom
constexpr double PASSO_RIGA = 1.2;
// The heading of two lines ends at 3.6 + 2 + 0.4 = 6, where the first row begins.
constexpr double PRIMA_RIGA_INCASSI = 6;
constexpr double PRIMA_RIGA_FATTURE = 5.2;
constexpr double RIGHE_SOTTO_RIEPILOGO = 3;
constexpr double LARGHEZZA_RIEPILOGO = 80;
constexpr int LARGHEZZA_TOTALE_INCASSI = 8;
constexpr int LARGHEZZA_TOTALI_FATTURE = 12;
const report::FontSizes ADATTA{9.5, 4.5, 0.5};

std::string titolare(const REC_DOCUMENTO& d, int massimo)
{
    return dati::TITOLARE_PAGAMENTI(d, massimo);
}

QString testoTitolare(const REC_DOCUMENTO& d)
{
    return files::fromCp1252(titolare(d, TITOLARE_FATTURA));
}

QString cifra(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

QString modalitaStampata(std::int32_t modalita)
{
    return MODALITA_PAGAMENTO::TESTO_STAMPA(modalita);
}

// The table's place and look, the first row `primaRiga` line heights from the top.
report::TableLayout disposizione(report::ReportCanvas& canvas, double primaRiga, double righeTesta)
{
    // Measured in the canvas's current font, so the caller must have set it before.
    const double riga = canvas.lineHeight();
    const double z = canvas.textWidth(QStringLiteral("Z"));
    report::TableLayout d;
    // Centres the table: on a page 110 Z wide 20 are left over, 10 on each side.
    d.left = (canvas.pageWidth() - LARGHEZZA_TABELLA * z) / 2;
    d.unit = z;
    d.inset = 0.5;
    d.headingTop = TESTA_SOPRA * riga;
    d.headingBottom = (TESTA_SOPRA + righeTesta + 0.4) * riga;
    d.titleBaseline = d.headingTop + 0.2 * riga + canvas.textAscent();
    d.boldTitles = true;
    d.firstRowTop = primaRiga * riga;
    d.rowHeight = PASSO_RIGA * riga;
    d.rowBaseline = riga;
    d.lineSpacing = riga;
    d.rowRules = report::RowRules::UnderEachRow;
    d.bottomLimit = canvas.pageHeight() - RIGHE_SOTTO * riga;
    return d;
}

report::ColumnTable::PageHeading titolo(const QString& testo, double riga)
{
    // Text and line height are captured by value, since the function runs after titolo() has
    // returned; the title keeps its height whatever font is set by then.
    return [testo, riga](report::ReportCanvas& c) {
        c.drawText(c.pageWidth() / 2, RIGA_TITOLO * riga, testo, report::Align::Center);
    };
}

QString titoloStampa(const QString& caption, const QDateTime& momento)
{
    return caption + QStringLiteral(" (") + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(')');
}

} // namespace ricerca_incassi

namespace dati {

NumeriFatture NumeriFatture::lette()
{
    // The settings are read here once, and testo() uses them for the numbers of a whole list
    // without reading them again.
    const REC_TABELLA impostazioni = LEGGI_IMPOSTAZIONI_FATTURE();
    NumeriFatture n;
    n.m_unica = impostazioni.CHIRIF == 1;
    n.m_suffissi = SUFFISSI_DA_IMPOSTAZIONI(impostazioni);
    return n;
}

QString NumeriFatture::testo(std::int32_t numero, std::int32_t tipo, std::int32_t deposito) const
{
    return TESTO_NUMERO_FATTURA(numero, tipo, deposito, m_unica, m_suffissi, DepositoNelNumero::Sempre);
}

std::string TITOLARE_PAGAMENTI(const REC_DOCUMENTO& documento, int massimo)
{
    std::string t(documento.RAGIONE_SOCIALE.trimmedBytes());
    t.append(" ").append(documento.DENOMINAZIONE_2.trimmedBytes()).append(" ").append(documento.PARTITA_IVA.trimmedBytes());
    // A negative `massimo` cuts nothing. The cut counts bytes, and in Cp1252 one byte is one
    // character, so none is split.
    if (massimo >= 0 && t.size() > std::size_t(massimo))
        t.resize(std::size_t(massimo));
    return t;
}

IncassiTrovati PAGAMENTI_DEL_PERIODO(const CriteriIncassi& criteri, const std::vector<Registro>& registri,
                                     const SegnaPagamento& segna)
{
    using namespace ricerca_incassi;
    // the words typed, upper-cased as the notes are compared; a text the notes
    // cannot hold finds none
    const std::optional<std::string> parola = files::toCp1252(criteri.note.trimmed().toUpper());
    // Judged on the header, before the payments file is read. The hour of the starting date is
    // dropped: from 45000.6 an invoice of 45000 still counts. Customer 0 takes them all.
    const auto fattura = [&](const REC_DOCUMENTO& d) {
        return d.DATA >= std::floor(criteri.dallaFattura) && (criteri.cliente == 0 || d.CODICE_DITTA == criteri.cliente);
    };
    Periodo anni = criteri.periodo;
    // Payments lie beside their invoice, in the invoice's year: one cashed in January for a
    // December invoice is found only if the walk starts from the year before. The payment's own
    // date is checked against the unchanged criteri.periodo.
    anni.annoDal = files::dateFromDayCount(criteri.dallaFattura).year();

    IncassiTrovati trovati;
    PER_OGNI_ANNO(anni, [&](int anno) {
        PagamentiAnno pagamenti(anno);
        PER_OGNI_TESTATA(
            anno, registri,
            [&](const DocumentoRegistro& letto) {
                // each entry read is changed in place and kept: no copy beside the one kept
                for (REC_PAGAMENTO& p : pagamenti.del(letto)) {
                    // `parola` is tested before it is dereferenced, and the order must stay so.
                    if (!criteri.periodo.contiene(p.DATA_PAGAMENTO)
                        || (criteri.modalita && p.MODALITA != *criteri.modalita) || !parola
                        || !CONTIENE_PAROLA(p.NOTE_PAGAMENTO.bytes(), p.NOTE_PAGAMENTO.capacity, *parola, true))
                        continue;
                    // Before the push_back, which keeps the marked entry; `p` itself lies in the
                    // reader's buffer and is overwritten with the next document. The payments file
                    // is not changed.
                    segna(p, letto.documento);
                    // A payment with a mode outside 0 to 9 stays in the list but enters no sum, so
                    // the summary can come to less than the total.
                    if (p.MODALITA >= 0 && p.MODALITA < MODALITA)
                        trovati.perModalita[std::size_t(p.MODALITA)] += p.IMPORTO;
                    trovati.pagamenti.push_back(p);
                }
            },
            fattura);
    });
    files::writeRecordsOf(PERCORSO_DOCUMENTI_INCASSI(), trovati.pagamenti);
    return trovati;
}

IncassiTrovati INCASSI_DEL_PERIODO(const CriteriIncassi& criteri)
{
    using namespace ricerca_incassi;
    return PAGAMENTI_DEL_PERIODO(criteri, REGISTRI_INCASSI(FamigliaIncassi::FATTURE),
                                 [](REC_PAGAMENTO& p, const REC_DOCUMENTO& d) {
                                     // Despite the names, ID_DOCUMENTO takes the invoice's kind
                                     // and TIPO_SOGGETTO its deposit: with the number they are the
                                     // three values NumeriFatture::testo() needs. VETTORE takes
                                     // the holder.
                                     p.ID_DOCUMENTO = d.TIPO;
                                     p.DATA_RIFERITA = d.DATA;
                                     p.NUMERO_RIFERITO = d.NUMERO;
                                     p.TIPO_SOGGETTO = d.MAGAZZINO_SCARICO;
                                     p.VETTORE.setBytes(titolare(d, TITOLARE_INCASSO));
                                 });
}

std::vector<REC_DOCUMENTO> FATTURE_DA_INCASSARE(FattureCercate cercate, const Periodo& periodo, std::int32_t cliente,
                                                double oggi)
{
    using namespace ricerca_incassi;
    const std::vector<Registro> elenco = REGISTRI_INCASSI(FamigliaIncassi::FATTURE);
    // Passed to the walk as its filter, so totals and payments are worked out only for chosen
    // invoices.
    const auto scelta = [&](const REC_DOCUMENTO& d) {
        if (!periodo.contiene(d.DATA) || (cliente != 0 && d.CODICE_DITTA != cliente))
            return false;
        // Only SALDO is paid; an invoice with a part payment counts among the unpaid.
        const bool saldata = d.STATO_PAGAMENTO == STATO_PAGAMENTO::SALDO;
        switch (cercate) {
        case FattureCercate::SALDATE_IN_DIFETTO:
            return saldata;
        case FattureCercate::NON_SALDATE:
            return !saldata;
        case FattureCercate::NON_SALDATE_SCADUTE:
            // Whole days are compared, and the due day itself counts: an invoice due on 45010 is
            // listed when `oggi` is 45010.7.
            return !saldata && std::floor(d.DATA_SCADENZA) <= std::floor(oggi);
        }
        return false;
    };
    std::vector<REC_DOCUMENTO> out;
    PER_OGNI_ANNO(periodo, [&](int anno) {
        PagamentiAnno pagamenti(anno);
        PER_OGNI_DOCUMENTO(
            anno, elenco,
            [&](const DocumentoRegistro& letto) {
                const double totale = TOTALI_DEL_DOCUMENTO(letto.documento, letto.righe, false).totale;
                const double pagato = pagamenti.pagato(letto);
                // fabs keeps overpaid invoices too: with a total of 122, 121.9995 paid is dropped,
                // 121.99 and 123 are kept.
                if (cercate == FattureCercate::SALDATE_IN_DIFETTO && std::fabs(totale - pagato) <= TOLLERANZA)
                    return;
                // A copy of the header, so the two due-date fields can carry total and paid sum
                // without touching the register.
                REC_DOCUMENTO& d = out.emplace_back(letto.documento);
                d.SCADENZA_RATA_1 = totale;
                d.SCADENZA_RATA_2 = pagato;
            },
            scelta);
    });
    files::writeRecords(PERCORSO_DOCUMENTI_INCASSI(), out);
    return out;
}

} // namespace dati

void SCRIVI_CSV_INCASSI(const dati::IncassiTrovati& trovati, const dati::NumeriFatture& numeri, FileCsv& csv)
{
    using namespace ricerca_incassi;
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Modalità"), QStringLiteral("Incasso"),
                      QStringLiteral("N.Fatt"), QStringLiteral("Data Fatt."), QStringLiteral("Titolare"),
                      QStringLiteral("Conto"), QStringLiteral("Note")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;"));
    for (const REC_PAGAMENTO& p : trovati.pagamenti) {
        csv.data(p.DATA_PAGAMENTO)
            .testo(modalitaStampata(p.MODALITA))
            .numero(p.IMPORTO, 2)
            .testo(numeri.testo(p.NUMERO_RIFERITO, p.ID_DOCUMENTO, p.TIPO_SOGGETTO))
            .data(p.DATA_RIFERITA)
            .campo({p.VETTORE.trimmedBytes()})
            .campo({p.CONTO.trimmedBytes()})
            .campo({p.NOTE_PAGAMENTO.trimmedBytes()})
            .fineRiga();
    }
}

void SCRIVI_CSV_FATTURE(dati::FattureCercate cercate, const std::vector<REC_DOCUMENTO>& fatture,
                        const dati::NumeriFatture& numeri, FileCsv& csv)
{
    using namespace ricerca_incassi;
    const bool inDifetto = cercate == dati::FattureCercate::SALDATE_IN_DIFETTO;
    csv.intestazione({QStringLiteral("Numero"), QStringLiteral("Data"), QStringLiteral("Titolare"),
                      QStringLiteral("Importo"), QStringLiteral("Pagato"),
                      inDifetto ? QStringLiteral("Differenza") : QStringLiteral("Da pagare"),
                      QStringLiteral("Scadenza")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;"));
    for (const REC_DOCUMENTO& d : fatture) {
        csv.testo(numeri.testo(d.NUMERO, d.TIPO, d.MAGAZZINO_SCARICO)).data(d.DATA);
        const std::string t = titolare(d, TITOLARE_FATTURA);
        csv.campo({t}).numero(d.SCADENZA_RATA_1, 2);
        // nothing paid: the column left empty, unless the invoice is one marked paid
        if (inDifetto || d.SCADENZA_RATA_2 > 0)
            csv.numero(d.SCADENZA_RATA_2, 2);
        else
            csv.testo(QString());
        // Total 100 and 40 paid give 60; an overpaid invoice gives a negative figure.
        csv.numero(d.SCADENZA_RATA_1 - d.SCADENZA_RATA_2, 2).data(d.DATA_SCADENZA).fineRiga();
    }
}

StampaIncassi::StampaIncassi(dati::IncassiTrovati trovati, dati::NumeriFatture numeri, const QDateTime& momento)
    : m_titolo(ricerca_incassi::titoloStampa(QStringLiteral("Ricerca incassi"), momento))
    , m_trovati(std::move(trovati))
    , m_numeri(std::move(numeri))
{
}

void StampaIncassi::draw(report::ReportCanvas& canvas)
{
    using namespace ricerca_incassi;
    using report::Align;
    // The font comes first: the line height and the width of "Z" measured next depend on it, and
    // the whole layout on them.
    canvas.setFont(CARATTERE, CORPO);
    const double riga = canvas.lineHeight();
    const double z = canvas.textWidth(QStringLiteral("Z"));
    // the payment's date over its amount, the mode, the invoice's number over
    // its date, the holder over the account, the note
    const QList<report::TableColumn> colonne = {
        {QString(), 5, Align::Left},
        {QStringLiteral("Data\nIncasso"), 10, Align::Left, {}, Align::Right},
        {QStringLiteral("Modalità"), 10, Align::Left},
        {QStringLiteral("N.Fattura\nData Fatt."), 15, Align::Left, ADATTA},
        {QStringLiteral("Titolare\nConto"), 30, Align::Left, ADATTA},
        {QStringLiteral("Note"), 20, Align::Left, ADATTA}};
    report::TableLayout d = disposizione(canvas, PRIMA_RIGA_INCASSI, 2);
    d.inset = 0;
    report::ColumnTable tabella(canvas, d, colonne, titolo(m_titolo, riga));

    double totale = 0;
    for (const REC_PAGAMENTO& p : m_trovati.pagamenti) {
        // Adds the payments of every mode, also those the summary leaves out.
        totale += p.IMPORTO;
        tabella.addRow({QString(),
                        files::formatDayCount(p.DATA_PAGAMENTO) + QLatin1Char('\n') + cifra(p.IMPORTO),
                        modalitaStampata(p.MODALITA).trimmed(),
                        m_numeri.testo(p.NUMERO_RIFERITO, p.ID_DOCUMENTO, p.TIPO_SOGGETTO) + QLatin1Char('\n')
                            + files::formatDayCount(p.DATA_RIFERITA),
                        p.VETTORE.text().trimmed() + QLatin1Char('\n') + p.CONTO.text().trimmed(),
                        p.NOTE_PAGAMENTO.text().trimmed()});
    }
    // Two cells only: the total falls in the second column, under the amounts.
    tabella.finish({QString(), numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALE_INCASSI, 0, totale)});

    const QString riepilogo = TESTO_RIEPILOGO_MODALITA(m_trovati.perModalita);
    double y = tabella.bottom() + RIGHE_SOTTO_RIEPILOGO * riga;
    // The summary stands three lines below the table. On a page of 60 lines the limit is 50: a
    // table ending at 48 would put it at 51, so it goes onto a new page, one line below the
    // table's bottom there.
    if (y > canvas.pageHeight() - RIGHE_SOTTO * riga) {
        tabella.turnPage();
        y = tabella.bottom() + riga;
    }
    canvas.setFont(CARATTERE, CORPO);
    // The limit of 80 Z uses `z` as measured at the normal size, so it stays fixed while the text
    // shrinks.
    canvas.setFontSize(report::shrinkToWidth(canvas, riepilogo, LARGHEZZA_RIEPILOGO * z, {10, 4.5, 0.5}).pointSize);
    canvas.drawText(canvas.pageWidth() / 2, y, riepilogo, Align::Center);
    canvas.setFont(CARATTERE, CORPO);
}

StampaFatture::StampaFatture(dati::FattureCercate cercate, std::vector<REC_DOCUMENTO> fatture,
                             dati::NumeriFatture numeri, const QString& caption, const QDateTime& momento)
    : m_cercate(cercate)
    , m_titolo(ricerca_incassi::titoloStampa(caption, momento))
    , m_fatture(std::move(fatture))
    , m_numeri(std::move(numeri))
{
}

void StampaFatture::draw(report::ReportCanvas& canvas)
{
    using namespace ricerca_incassi;
    using report::Align;
    const bool inDifetto = m_cercate == dati::FattureCercate::SALDATE_IN_DIFETTO;
    canvas.setFont(CARATTERE, CORPO);
    const double riga = canvas.lineHeight();
    const QList<report::TableColumn> colonne = {
        {QString(), 5, Align::Left},
        {QStringLiteral("N°Fattura"), 10, Align::Left, ADATTA},
        {QStringLiteral("Data Fatt."), 10, Align::Left},
        {QStringLiteral("Titolare"), 25, Align::Left, ADATTA},
        {QStringLiteral("Importo"), 10, Align::Right},
        {QStringLiteral("Pagato"), 10, Align::Right},
        {inDifetto ? QStringLiteral("Differenza") : QStringLiteral("Da pagare"), 10, Align::Right},
        {QStringLiteral("Scadenza"), 10, Align::Left}};
    report::ColumnTable tabella(canvas, disposizione(canvas, PRIMA_RIGA_FATTURE, 1), colonne,
                                titolo(m_titolo, riga));
    double totali = 0;
    double pagati = 0;
    for (const REC_DOCUMENTO& d : m_fatture) {
        totali += d.SCADENZA_RATA_1;
        pagati += d.SCADENZA_RATA_2;
        // An unpaid invoice shows an empty cell instead of a zero, but in the list of those marked
        // paid the zero is shown, as in the CSV file.
        tabella.addRow({QString(), m_numeri.testo(d.NUMERO, d.TIPO, d.MAGAZZINO_SCARICO),
                        files::formatDayCount(d.DATA), testoTitolare(d), cifra(d.SCADENZA_RATA_1),
                        inDifetto || d.SCADENZA_RATA_2 > 0 ? cifra(d.SCADENZA_RATA_2) : QString(),
                        cifra(d.SCADENZA_RATA_1 - d.SCADENZA_RATA_2), files::formatDayCount(d.DATA_SCADENZA)});
    }
    const auto totale = [](double v) { return numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI_FATTURE, 2, v); };
    // Four empty cells lead to the amount column, which holds the word and its total together; the
    // last figure is the sum of the rows' differences, so an overpaid invoice lowers it.
    tabella.finish({QString(), QString(), QString(), QString(), QStringLiteral("TOTALE   ") + totale(totali),
                    totale(pagati), totale(totali - pagati)});
}

QString TESTO_RIEPILOGO_MODALITA(const std::array<double, 10>& perModalita)
{
    using namespace ricerca_incassi;
    QString riepilogo = QStringLiteral("Riepilogo: ");
    for (int m = 0; m < MODALITA; ++m) {
        const double t = perModalita[std::size_t(m)];
        // Modes with a zero or negative sum are left out. With 150 in mode 0 and 30 in mode 2 two
        // entries follow, each ending with the dash, the last one too.
        if (t > 0)
            riepilogo += modalitaStampata(m) + cifra(t) + QStringLiteral("  - ");
    }
    return riepilogo;
}

QString PERCORSO_DOCUMENTI_INCASSI()
{
    // Both searches write here: the file holds payments or invoices, whichever was searched last,
    // and a reader must know which.
    return files::joinPath(CARTELLA_TEMP, ricerca_incassi::NOME_DOCUMENTI);
}
