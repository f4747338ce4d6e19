/*
 * Prints the VAT summary of a period in three parts, the sales registers, the purchase registers
 * and the settlement, and carries the VAT credit from one period to the next. The form proposes
 * the previous credit when the dates are left, reads the field in controllaScelte, and on
 * confirmation computes the summary, writes its work files and previews a StampaRiepilogoIva built
 * from them. Its draw method does more than lay out pages: at the end it also stores the credit
 * that results for the period. Two flags of the form's state, m_appenaMostrato and m_propostoPer,
 * keep the proposals from overwriting what the user typed.
 */
#include "reports/URIEPILOGO_IVA.h"

#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/WaitCursor.h"
#include "reports/UKIT_PAGINA_PROSPETTO.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace stampa_riepilogo_iva {

// The page, in line heights: the first line from the top; below the company
// box the period, the page number, the part's title and its rule.
constexpr double PRIMA_RIGA = 5;
constexpr double DOPO_RIQUADRO = 2;
constexpr double DOPO_PERIODO = 1.2;
constexpr double SOTTO_TITOLO = 0.3;
// The columns, in widths of "Z" from L: code, description, taxable, VAT and
// deductible VAT (their headings centred a little left of the amounts).
constexpr double COL_CODICE = 15;
constexpr double COL_DESCRIZIONE = 45;
constexpr double TITOLO_IMPONIBILE = 71;
constexpr double COL_IMPONIBILE = 75;
constexpr double TITOLO_IVA = 84;
constexpr double COL_IVA = 87;
constexpr double TITOLO_DETRAIBILE = 97;
constexpr double COL_DETRAIBILE = 99;
constexpr double COL_TITOLO_FILE = 5;
constexpr double PAGINA_PUNTI = 10;
constexpr double PUNTI_ACQUISTI = 8;
constexpr double PUNTI_RISULTATO = 14;

const QString FONT = QStringLiteral("Times New Roman");

enum Parte { VENDITE = 1, ACQUISTI = 2, LIQUIDAZIONE = 3 };

QString titoloParte(int parte)
{
    switch (parte) {
    case VENDITE:
        return QStringLiteral("Riepilogativo VENDITE per LIQUIDAZIONE IVA");
    case ACQUISTI:
        return QStringLiteral("Riepilogativo ACQUISTI per LIQUIDAZIONE IVA");
    default:
        return QStringLiteral("IVA");
    }
}

// The sales part's title of each work file, VENIVA_1 to VENIVA_11.
const char* const TITOLI_VENDITE[dati::NUMERO_FILE_VENDITE] = {
    "REGISTRO: FATTURE DIFFERITE DI BOLLE ACCOMPAGNAMENTO MERCE",
    "REGISTRO: FATTURE DIFFERITE DI DOCUMENTI DI TRASPORTO",
    "REGISTRO: FATTURE IMMEDIATE",
    "REGISTRO: FATTURE ACCOMPAGNATORIE SU CARTA FISCALE",
    "REGISTRO: FATTURE ACCOMPAGNATORIE SU CARTA SEMPLICE",
    "REGISTRO: FATTURE ACCOMPAGNATORIE FUORI SEDE",
    "REGISTRO: NOTE DI CREDITO",
    "REGISTRO: INCASSI DA SCONTRINI FISCALI",
    "REGISTRO: REVERSE CHARGE",
    "REGISTRO: INTRA UE e San Marino",
    "REGISTRO: EXTRA UE",
};

QString importo(double x)
{
    return numeri::FORMATTA_NUMERO(0, 2, x);
}

// "    2° Trimestre /" and the year when the period is a calendar quarter.
QString trimestre(double dal, double al)
{
    const QDate inizio = files::dateFromDayCount(dal);
    const QDate fine = files::dateFromDayCount(al);
    // The months alone decide: the start must be month 1, 4, 7 or 10, which leave 1 when divided
    // by 3, and the end two months later. April to June gives (4 - 1) / 3 + 1 = 2; January to
    // April fails the second test and gives an empty text.
    if (inizio.month() % 3 != 1 || fine.month() != inizio.month() + 2)
        return {};
    return QStringLiteral("    %1\u00B0 Trimestre /").arg((inizio.month() - 1) / 3 + 1) + QString::number(fine.year());
}

} // namespace stampa_riepilogo_iva

StampaRiepilogoIva::StampaRiepilogoIva(const dati::RiepilogoIva& riepilogo, const REC_SEDE& intestazione,
                                       int primaPagina, double creditoPrecedente, QHash<QString, QString> aliquote)
    : m_riepilogo(riepilogo)
    , m_intestazione(intestazione)
    , m_primaPagina(primaPagina)
    , m_creditoPrecedente(creditoPrecedente)
    , m_aliquote(std::move(aliquote))
{
}

// Draws the three parts in order through lambdas that share y, the current line, and z, the
// current column unit. Every run also stores the period's credit, so drawing has an effect beyond
// the page.
void StampaRiepilogoIva::draw(report::ReportCanvas& canvas)
{
    using namespace stampa_riepilogo_iva;
    namespace R = RIGA_IVA;
    PaginaProspetto p = PAGINA_PROSPETTO(canvas);
    const double h = p.h;
    const int anno = files::dateFromDayCount(m_riepilogo.al).year();
    const QString periodo = QStringLiteral("Periodo: ") + files::formatDayCount(m_riepilogo.dal)
        + QStringLiteral(" - ") + files::formatDayCount(m_riepilogo.al) + trimestre(m_riepilogo.dal, m_riepilogo.al);
    // A local counter, so that each drawing starts again from the same first page number.
    int pagina = m_primaPagina;
    double y = 0;
    double z = p.z; // the width of "Z" in the font of the rows

    // The columns are placed with z and so close up in the smaller font of the purchases, while
    // the rules take their ends from p and keep the full width.
    auto x = [&](double unita) { return p.sinistra + unita * z; };
    auto regola = [&] { canvas.drawLine(p.x(3), y, p.destra - p.z, y); };
    auto intesta = [&](int parte) {
        // The page is measured again and z returns to the page's own unit, so a purchase page must
        // call fontAcquisti after this before it places its rows.
        p = PAGINA_PROSPETTO(canvas);
        z = p.z;
        y = RIQUADRO_DITTA(canvas, p, PRIMA_RIGA * h, m_intestazione);
        y += DOPO_RIQUADRO * h;
        canvas.drawText(p.centro, y, periodo, report::Align::Center);
        y += DOPO_PERIODO * h;
        // A first page of 0 or less prints no numbers. Otherwise the counter moves on here, so the
        // pages opened in the middle of a register are numbered too; the year beside it is that of
        // the period's end.
        if (pagina > 0) {
            canvas.drawText(p.destra - 4 * p.z, y,
                            QStringLiteral("Pagina: ") + QString::number(pagina) + QStringLiteral(" / ")
                                + QString::number(anno),
                            report::Align::Right);
            ++pagina;
        }
        y += h;
        canvas.setBold(true);
        canvas.drawText(p.centro, y, titoloParte(parte), report::Align::Center);
        canvas.setBold(false);
        y += SOTTO_TITOLO * h;
        regola();
    };
    // The rows' font of the purchase part: 8 points, z measured in it.
    auto fontAcquisti = [&](bool grassetto) {
        canvas.setFont(FONT, PUNTI_ACQUISTI);
        // The width of "Z" is taken with bold off and bold is set only afterwards, so the bold
        // headings and the plain rows share the same column positions.
        canvas.setBold(false);
        z = canvas.textWidth(QStringLiteral("Z"));
        canvas.setBold(grassetto);
    };
    auto codiceEDescrizione = [&](const REC_ARTICOLO& riga) {
        const QString codice = R::CODICE_IVA(riga).text().trimmed();
        const auto trovata = m_aliquote.constFind(codice);
        // A code found in the table of rates prints with its description; for one that is not
        // there, the rate held by the row stands in the code column and the description stays
        // blank.
        if (trovata != m_aliquote.constEnd()) {
            canvas.drawText(x(COL_CODICE), y, codice, report::Align::Center);
            canvas.drawText(x(COL_DESCRIZIONE), y, *trovata, report::Align::Center);
        } else {
            canvas.drawText(x(COL_CODICE), y, importo(R::ALIQUOTA(riga)) + QStringLiteral(" %"),
                            report::Align::Center);
        }
    };

    // A part: each file with rows under its title, its headings, its rows (a
    // new page with the part's header when the line is past the limit) and its
    // total; then the part's total. The purchases' headings and rows in 8
    // points, with the deductible VAT.
    struct FileParte {
        const dati::RigheIva* righe;
        const char* titolo;
        // Multiplies the taxable amount and the VAT of every row: -1 makes a register come off the
        // part's total.
        double segno;
    };
    auto totale = [&](const QString& etichetta, double imponibile, double iva, double detraibile, bool acquisti) {
        canvas.setBold(true);
        // The label and the amount are one right-aligned text: the figure ends at the column's
        // edge, and the spaces the callers append to the label hold it away from the figure.
        canvas.drawText(x(COL_IMPONIBILE), y, etichetta + importo(imponibile), report::Align::Right);
        canvas.drawText(x(COL_IVA), y, importo(iva), report::Align::Right);
        if (acquisti)
            canvas.drawText(x(COL_DETRAIBILE), y, importo(detraibile), report::Align::Right);
        canvas.setBold(false);
    };
    // Expects to start on a blank page and leaves another one behind, so the parts follow each
    // other without page breaks of their own.
    auto parte = [&](int numero, const std::vector<FileParte>& file, const QString& etichettaTotale) {
        const bool acquisti = numero == ACQUISTI;
        intesta(numero);
        y += 1.5 * h;
        double imponibileParte = 0;
        double ivaParte = 0;
        double detraibileParte = 0;
        for (const FileParte& f : file) {
            // A register without rows prints nothing, not even its title; a part with only empty
            // registers still prints its header and totals of 0.
            if (f.righe->empty())
                continue;
            // The title goes back to the page's font and unit, because a previous purchase
            // register leaves the smaller ones in force.
            canvas.setFont(FONT, PAGINA_PUNTI);
            z = p.z;
            y += h;
            canvas.setBold(true);
            canvas.drawText(x(COL_TITOLO_FILE), y, QString::fromLatin1(f.titolo));
            if (acquisti)
                fontAcquisti(true);
            else
                canvas.setBold(false);
            y += 1.5 * h;
            canvas.drawText(x(COL_CODICE), y, QStringLiteral("Aliquota IVA"), report::Align::Center);
            canvas.drawText(x(COL_DESCRIZIONE), y, QStringLiteral("Descrizione"), report::Align::Center);
            canvas.drawText(x(TITOLO_IMPONIBILE), y, QStringLiteral("Imponibile"), report::Align::Center);
            canvas.drawText(x(TITOLO_IVA), y, QStringLiteral("IVA"), report::Align::Center);
            if (acquisti)
                canvas.drawText(x(TITOLO_DETRAIBILE), y, QStringLiteral("IVA Detraibile"), report::Align::Center);
            canvas.setBold(false);
            double imponibile = 0;
            double iva = 0;
            double detraibile = 0;
            for (const REC_ARTICOLO& riga : f.righe->righe()) {
                // Tested before the line moves down, so the row goes to the new page whole. The
                // part's header is repeated there, but not the register's title or its column
                // headings, and the purchases' font is set again because intesta has reset z.
                if (p.piena(y)) {
                    canvas.newPage();
                    intesta(numero);
                    if (acquisti)
                        fontAcquisti(false);
                }
                y += h;
                codiceEDescrizione(riga);
                const double imponibileRiga = f.segno * R::IMPONIBILE(riga);
                const double ivaRiga = f.segno * R::IVA(riga);
                // VAT of 220 with 20 not deductible gives 200. The sign is not applied because
                // this figure prints only among the purchases, whose registers all have sign 1.
                const double detraibileRiga = R::IVA(riga) - R::IVA_INDEDUCIBILE(riga);
                canvas.drawText(x(COL_IMPONIBILE), y, importo(imponibileRiga), report::Align::Right);
                canvas.drawText(x(COL_IVA), y, importo(ivaRiga), report::Align::Right);
                if (acquisti)
                    canvas.drawText(x(COL_DETRAIBILE), y, importo(detraibileRiga), report::Align::Right);
                imponibile += imponibileRiga;
                iva += ivaRiga;
                detraibile += detraibileRiga;
            }
            y += 0.5 * h;
            regola();
            y += h;
            totale(QStringLiteral("TOTALE REGISTRO:") + QString(21, QLatin1Char(' ')), imponibile, iva, detraibile,
                   acquisti);
            imponibileParte += imponibile;
            ivaParte += iva;
            detraibileParte += detraibile;
        }
        y += h;
        regola();
        y += h;
        totale(etichettaTotale + QString(15, QLatin1Char(' ')), imponibileParte, ivaParte, detraibileParte, acquisti);
        y += 0.8 * h;
        regola();
        // Opens the page that the next part, or the settlement after the purchases, begins with
        // its own header.
        canvas.newPage();
    };

    std::vector<FileParte> vendite;
    // The work files are numbered from 1 and the titles from 0. The credit notes take sign -1:
    // invoices with VAT of 500 and credit notes of 80 leave 420 in the part's total.
    for (int n = 1; n <= dati::NUMERO_FILE_VENDITE; ++n)
        vendite.push_back({&m_riepilogo.veniva(n), TITOLI_VENDITE[n - 1], n == dati::FILE_NOTE_CREDITO ? -1.0 : 1.0});
    parte(VENDITE, vendite, QStringLiteral("********** TOTALE IVA VENDITA:"));
    // Reverse charge, intra-EU and extra-EU come from the same work files as in the sales part, so
    // their VAT stands on both sides: 100 of VAT there, fully deductible, adds 100 to the sales
    // and 100 to the deductible VAT.
    parte(ACQUISTI,
          {{&m_riepilogo.ACQIVA, "REGISTRO: ACQUISTI", 1},
           {&m_riepilogo.veniva(dati::FILE_REVERSE_CHARGE), "REGISTRO: REVERSE CHARGE", 1},
           {&m_riepilogo.veniva(dati::FILE_INTRA_UE), "REGISTRO: ACQUISTI INTRA UE e San Marino", 1},
           {&m_riepilogo.veniva(dati::FILE_EXTRA_UE), "REGISTRO: ACQUISTI EXTRA UE ", 1}},
          QStringLiteral("********** TOTALE IVA ACQUISTI:"));

    // The settlement.
    intesta(LIQUIDAZIONE);
    // The settlement does not reuse the sums printed above but has them worked out again from the
    // summary, so a change to the signs or registers of the parts must be matched in
    // TOTALI_LIQUIDAZIONE.
    const dati::TotaliLiquidazione t = dati::TOTALI_LIQUIDAZIONE(m_riepilogo);
    const double etichette = p.centro - 2 * p.z;
    const double importi = p.centro + 12 * p.z;
    auto voce = [&](const QString& etichetta, double valore) {
        canvas.drawText(etichette, y, etichetta, report::Align::Right);
        canvas.drawText(importi, y, importo(valore), report::Align::Right);
    };
    y += 3 * h;
    voce(QStringLiteral("IVA a credito periodo precedente:"), m_creditoPrecedente);
    y += 2 * h;
    voce(QStringLiteral("IVA sulle VENDITE:"), t.ivaVendite);
    y += 2 * h;
    voce(QStringLiteral("IVA ACQUISTI:"), t.ivaAcquisti);
    y += 2 * h;
    voce(QStringLiteral("IVA ACQUISTI detraibile:"), t.ivaDetraibile);
    y += 4 * h;
    canvas.setFont(FONT, PUNTI_RISULTATO);
    canvas.setBold(true);
    // The sign chooses the label, and the amount always prints without a minus: -150 shows as 150
    // to carry forward. A result of exactly 0 falls on the credit side.
    const double risultato = t.risultato(m_creditoPrecedente);
    if (risultato > 0)
        voce(QStringLiteral("IVA DA VERSARE:"), risultato);
    else
        voce(QStringLiteral("IVA A CREDITO DA RIPORTARE:"), -risultato);
    // stored when VAT is to pay too: a credit the period stored before it was
    // settled again would otherwise be carried into the next period
    dati::SALVA_CREDITO_IVA(m_riepilogo.dal, m_riepilogo.al, t.credito(m_creditoPrecedente));
    canvas.setFont(FONT, PAGINA_PUNTI);
    canvas.setBold(false);
    y += 0.8 * h;
    regola();
}

TFRIEPILOGO_IVA::TFRIEPILOGO_IVA()
    : TFREGISTRO_IVA(QStringLiteral("FRIEPILOGO_IVA"), QStringLiteral("Riepilogo IVA"), QStringLiteral("Riepilogo dal"))
{
    DOUBL2 = ui::FieldColumn(campiPeriodo(), 2)
                 .number("DOUBL2", QStringLiteral("IVA a credito del periodo precedente"), 150,
                         {true, ui::Sign::WhenEmpty});
    DOUBL2->setMaxLength(30);
    // Set here, once DOUBL2 exists: a virtual call made from the base constructor would reach only
    // the base's own ordineFuoco, which knows nothing of this field.
    ui::setFocusOrder(ordineFuoco());
    ui::onExit(DADAT, [this] { DADATExit(); });
    ui::onExit(ADAT, [this] { ADATExit(); });
    // The filter sees the keys pressed in these three fields, which is how the form learns that
    // the user has begun to work on them.
    for (QWidget* w : {static_cast<QWidget*>(DADAT), static_cast<QWidget*>(ADAT), static_cast<QWidget*>(DOUBL2)})
        w->installEventFilter(this);
}

std::vector<QWidget*> TFRIEPILOGO_IVA::ordineFuoco() const
{
    std::vector<QWidget*> ordine = TFREGISTRO_IVA::ordineFuoco();
    // The credit comes third, after the first two fields of the base order; the base must
    // therefore list at least two.
    ordine.insert(ordine.begin() + 2, DOUBL2);
    return ordine;
}

// Each showing starts afresh: the credit is emptied, the exit handlers stay idle until a key is
// pressed, and the dates remembered from an earlier showing are forgotten so that they can't hold
// back a new proposal.
void TFRIEPILOGO_IVA::FormShow()
{
    TFREGISTRO_IVA::FormShow();
    DOUBL2->clear();
    m_appenaMostrato = true;
    m_propostoPer.reset();
}

bool TFRIEPILOGO_IVA::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        // Tab and Backtab only move between fields, so walking through the form with them changes
        // neither the end date nor the credit.
        if (tasto != Qt::Key_Tab && tasto != Qt::Key_Backtab)
            m_appenaMostrato = false;
    }
    return TFREGISTRO_IVA::eventFilter(oggetto, evento);
}

// Completes the quarter and proposes its credit. A start of 01/04/2024 with an end in 2024 picks
// entry (4 - 1) / 3 = 1 and sets the end to 30/06/2024; the year is the one already in the end
// field, its four characters from position 6. A start in another month leaves the end as it is.
void TFRIEPILOGO_IVA::DADATExit()
{
    if (m_appenaMostrato)
        return;
    const std::optional<double> dal = DADAT->dayCount();
    if (!dal)
        return;
    const QDate inizio = files::dateFromDayCount(*dal);
    static const char* const fini[] = {"31/03/", "30/06/", "30/09/", "31/12/"};
    if (inizio.month() % 3 == 1)
        ADAT->setText(QString::fromLatin1(fini[(inizio.month() - 1) / 3]) + ADAT->text().mid(6, 4));
    // Comes after the end date is set, so the credit is looked up for the completed period.
    // Passing true repeats the proposal even for unchanged dates, and a credit found then replaces
    // the one in the field.
    PROPONI_CREDITO(true);
}

void TFRIEPILOGO_IVA::ADATExit()
{
    if (!m_appenaMostrato)
        PROPONI_CREDITO(false);
}

// Looks up the credit carried into the period and puts it in the field; without a start date it
// does nothing. With ancheSeProposto false, dates equal to the last ones proposed for are skipped,
// and two missing end dates count as equal.
void TFRIEPILOGO_IVA::PROPONI_CREDITO(bool ancheSeProposto)
{
    const std::optional<double> dal = DADAT->dayCount();
    if (!dal)
        return;
    const std::optional<double> al = ADAT->dayCount();
    // an end date left as it was proposes nothing again: a credit typed meanwhile stays
    if (!ancheSeProposto && m_propostoPer && m_propostoPer->first == *dal && m_propostoPer->second == al)
        return;
    // Remembered before the lookup, so dates for which no credit was found are not looked up again
    // when the end date is left.
    m_propostoPer = std::pair(*dal, al);
    OPERAZIONE_PROTETTA([&] {
        // When no credit is found the field keeps its content.
        if (const std::optional<double> credito = dati::CREDITO_RIPORTATO(*dal, al))
            DOUBL2->setText(numeri::FORMATTA_NUMERO(0, 2, *credito));
    });
}

// Refuses nothing: it only turns the field's text into the amount that BCONFClick later hands to
// the printout, so it has to run first.
bool TFRIEPILOGO_IVA::controllaScelte()
{
    m_creditoPrecedente = numeri::TESTO_A_REALE(DOUBL2->text(), 2);
    return true;
}

void TFRIEPILOGO_IVA::BCONFClick()
{
    // Keeps a second confirmation from starting a computation while one is under way; dopoLaStampa
    // at the end is reached in that case too.
    if (!m_inCorso) {
        m_inCorso = true;
        // The old printout is dropped before the summary it was built from.
        m_stampa.reset();
        m_riepilogo.reset();
        REC_SEDE intestazione;
        QHash<QString, QString> aliquote;
        const bool calcolato = OPERAZIONE_PROTETTA([&] {
            const ui::WaitCursor clessidra;
            intestazione = dati::CARICA_INTESTAZIONE();
            m_riepilogo = dati::CALCOLA_RIEPILOGO_IVA(m_dal, m_al);
            dati::SCRIVI_FILE_RIEPILOGO_IVA(*m_riepilogo);
            for (const REC_TABELLA& t : files::readRecords<REC_TABELLA>(listini::FILE_ALIQUOTE_IVA())) {
                const QString codice = t.STR200.text().trimmed();
                // The first row of a code wins: later rows with the same code are passed over, as
                // are rows with a blank code.
                if (!codice.isEmpty() && !aliquote.contains(codice))
                    aliquote.insert(codice, t.STR240.text().trimmed());
            }
        });
        if (calcolato) {
            auto stampa = std::make_unique<StampaRiepilogoIva>(*m_riepilogo, intestazione, m_primaPagina,
                                                               m_creditoPrecedente, std::move(aliquote));
            // The printout is kept in m_stampa only if the preview succeeds, otherwise it ends
            // with this block. Moving the pointer does not move the object, so the one given to
            // the preview stays where it is.
            if (OPERAZIONE_PROTETTA([&] { report::preview(*stampa, report::PreviewZoom::pageWidth()); })) {
                m_stampa = std::move(stampa);
                m_inCorso = false;
            }
        }
    }
    dopoLaStampa();
}

void MOSTRA_RIEPILOGO_IVA()
{
    ui::Form::instance<TFRIEPILOGO_IVA>().showModal();
}
