/*
 * Builds the balance of a period as two account tables, the balance sheet and the income
 * statement, shows them in two grids, sums them up on screen and prints them. The tables live as
 * files in the temporary folder: the grids, the summary and the printout all read them from there.
 * The form's pages follow in order, and the page-change hook runs CONTROLLA_PERIODO, which accepts
 * the dates and has COSTRUISCI_BILANCIO write the files when the period differs from the one last
 * built. The printout works on tables read when STAMPA is pressed, and Disegno draws them as four
 * sections, two for each table.
 */
#include "reports/UBILANCIO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WaitCursor.h"
#include "reports/UKIT_PAGINA_PROSPETTO.h"

#include <QDate>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace bilancio_form {

const QString ANNO_DIVERSO = QStringLiteral("L'anno deve essere il medesimo");
const QString FINE_PRIMA = QStringLiteral("La data finale deve essere maggiore di quella iniziale");

constexpr int LARGHEZZA_CONTO = 565;
constexpr int LARGHEZZA_TESTO_CONTO = 540;
constexpr int LARGHEZZA_IMPORTO = 90;
// A cell takes keys while its text is at most 14 characters long.
constexpr int LUNGHEZZA_IMPORTO = 15;

const QColor COLORE_RIEPILOGO(0xE9, 0xFE, 0xCD);
const QColor COLORE_ERRORE(0xFE, 0xA2, 0x94);

// An account code with 4 decimals and a "." as decimal point: 100.0001.
QString testoCodice(double codice)
{
    // The decimals are fixed, so 100 becomes 100.0000, and QString::number ignores the locale,
    // which keeps the point a point.
    return QString::number(codice, 'f', 4);
}

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

// An amount of an account, read to 2 decimals as typed; shown with 2 decimals,
// empty below 0.0009.
ColonnaGriglia<REC_TABELLA> colonnaImporto(const QString& titolo, double& (*membro)(REC_TABELLA&))
{
    // Starts from the ordinary numeric column and replaces only the text shown; reading and
    // storing what is typed stay as colonnaNumero made them.
    ColonnaGriglia<REC_TABELLA> c = colonnaNumero<REC_TABELLA>(titolo, LARGHEZZA_IMPORTO, membro, 2);
    c.testo = [membro](const REC_TABELLA& r) {
        // The accessor wants a modifiable record because editing shares it; here the value is only
        // read, so the cast changes nothing.
        const double valore = membro(const_cast<REC_TABELLA&>(r));
        // The comparison is signed: 0.0005 and -3 both give an empty cell, while the record keeps
        // its value and the sums go on counting it.
        return valore < 0.0009 ? QString() : importo(valore);
    };
    return c;
}

std::vector<ColonnaGriglia<REC_TABELLA>> colonne()
{
    return {
        colonnaFissaAdattata<REC_TABELLA>(
            QStringLiteral("Conto / Descrizione"), LARGHEZZA_CONTO, LARGHEZZA_TESTO_CONTO,
            [](const REC_TABELLA& r) {
                return testoCodice(dati::CODICE_CONTO(r)) + QStringLiteral(" - ") + r.STR200.text().trimmed();
            },
            [](const REC_TABELLA&) { return QString(); }),
        colonnaImporto(QStringLiteral("Saldo Prec."), [](REC_TABELLA& r) -> double& { return dati::SALDO_PRECEDENTE(r); }),
        colonnaImporto(QStringLiteral("Saldo Dare"), [](REC_TABELLA& r) -> double& { return dati::SALDO_DARE(r); }),
        colonnaImporto(QStringLiteral("Saldo Avere"), [](REC_TABELLA& r) -> double& { return dati::SALDO_AVERE(r); }),
    };
}

// Adds the signed balances of both classes of a table together; callers negate the result to show
// it as the profit.
double sommaSaldi(const std::vector<REC_TABELLA>& righe)
{
    double s = 0;
    for (const REC_TABELLA& r : righe)
        s += dati::SALDO_CONTO(r);
    return s;
}

// The printed balance's page, in widths of "Z" from L and line heights.
constexpr double RIGA_RIQUADRO = 5;
// The position before the first row: y moves down one line before a row is drawn, so the first
// account stands at 13.5 + 1 = 14.5 line heights.
constexpr double INIZIO_RIGHE = 13.5;
constexpr double X_CODICE = 4;
constexpr double X_DESCRIZIONE = 27;
// Right edges of the four amounts, each half a unit inside the divider that closes its column:
// 56.5 before 57, 67.5 before 68, 78.5 before 79. Moving a divider means moving these too.
constexpr std::array<double, 4> X_IMPORTI{56.5, 67.5, 78.5, 89.5};
constexpr std::array<double, 6> X_TITOLI{4, 27, 51.5, 62.5, 73.5, 84.5};
constexpr std::array<double, 5> X_DIVISORI{8, 46, 57, 68, 79};
// The whole description column, 46 - 8 = 38; group labels, printed in bold, get two units less.
constexpr double LARGHEZZA_DESCRIZIONE = 38;
constexpr double LARGHEZZA_GRUPPO = 36;
constexpr double PUNTI = 10;
constexpr double PUNTI_MINIMI = 5;

// Indexed by section number, as is TOTALI_SEZIONI, so both must keep this order: 0 and 1 come from
// the balance sheet, 2 and 3 from the income statement.
const std::array<QString, 4> TITOLI_SEZIONI{QStringLiteral("Stato patrimoniale Attività"),
                                            QStringLiteral("Stato patrimoniale Passività"),
                                            QStringLiteral("Conto economico Costi"),
                                            QStringLiteral("Conto economico Ricavi")};
const std::array<QString, 4> TOTALI_SEZIONI{QStringLiteral("TOTALE ATTIVITA'"), QStringLiteral("TOTALE PASSIVITA'"),
                                            QStringLiteral("TOTALE COSTI"), QStringLiteral("TOTALE RICAVI")};

// Previous balance, debit, credit and balance.
struct Totali {
    // The order matches X_IMPORTI, since importi pairs the two by index.
    std::array<double, 4> v{};
    void aggiungi(const REC_TABELLA& r)
    {
        v[0] += dati::SALDO_PRECEDENTE(r);
        v[1] += dati::SALDO_DARE(r);
        v[2] += dati::SALDO_AVERE(r);
        v[3] += dati::SALDO_CONTO(r);
    }
};

// Draws the sections one after another on a canvas, sharing the height y, the open group and the
// page number among its methods. The caller starts a new page between sections; sezione starts the
// further pages a long section needs.
class Disegno {
public:
    Disegno(report::ReportCanvas& canvas, const REC_SEDE& ditta, double dal, double al)
        : c(canvas), p(PAGINA_PROSPETTO(canvas)), m_ditta(ditta)
    {
        // The accounting year in the title is that of the end date; the form accepts only periods
        // within one year.
        m_titolo = QStringLiteral("Bilancio Esercizio contabile ") + QString::number(files::dateFromDayCount(al).year())
            + QStringLiteral(" dal ") + files::formatDayCount(dal) + QStringLiteral("  al ") + files::formatDayCount(al);
    }

    // Prints the accounts of one class with a total after each group, then the section total,
    // which is left in `totale` for the caller. A group closes as soon as the integer part of the
    // code changes, so the table must hold the accounts of a group next to each other.
    // `primaDellaCoppia` is given only for the second section of a pair and adds the profit line.
    void sezione(int s, const std::vector<REC_TABELLA>& tabella, Totali& totale, const Totali* primaDellaCoppia)
    {
        // Both tables use the same two class values: even sections take the first (assets, costs),
        // odd ones the second (liabilities, revenue).
        const std::int32_t classe = s % 2 == 0 ? dati::CLASSE_ATTIVITA : dati::CLASSE_PASSIVITA;
        m_gruppo.reset();
        m_etichetta = QStringLiteral(" ");
        y = INIZIO_RIGHE * p.h;
        for (const REC_TABELLA& r : tabella) {
            // An account with a balance within 0.001 of zero is skipped before anything is added,
            // so its debit and credit are absent from the group and section totals as well.
            if (dati::CLASSE_CONTO(r) != classe || std::abs(dati::SALDO_CONTO(r)) <= 0.001)
                continue;
            // The integer part of the code is the group: 100.0001 and 100.0025 both belong to 100.
            const double gruppo = std::trunc(dati::CODICE_CONTO(r));
            // totaleGruppo also empties m_gruppo, so the test that follows opens the new group
            // with this same row.
            if (m_gruppo && std::abs(gruppo - *m_gruppo) >= 0.00009)
                totaleGruppo();
            if (!m_gruppo) {
                m_gruppo = gruppo;
                m_etichetta = r.STR240.text().trimmed();
            }
            if (p.piena(y)) {
                // The frame must be drawn before the page is left, because it reaches down to the
                // current y. The group stays open across the break and its total keeps adding up.
                finisciPagina(s);
                c.newPage();
                y = INIZIO_RIGHE * p.h;
            }
            totale.aggiungi(r);
            m_totaleGruppo.aggiungi(r);
            y += p.h;
            c.drawText(p.x(X_CODICE), y, testoCodice(dati::CODICE_CONTO(r)), report::Align::Center);
            adatta(r.STR200.text().trimmed(), LARGHEZZA_DESCRIZIONE);
            c.drawText(p.x(X_DESCRIZIONE), y, r.STR200.text().trimmed(), report::Align::Center);
            // adatta may have left a smaller font for a long description; the amounts go back to
            // full size.
            c.setFontSize(PUNTI);
            importi(Totali{{dati::SALDO_PRECEDENTE(r), dati::SALDO_DARE(r), dati::SALDO_AVERE(r), dati::SALDO_CONTO(r)}});
        }
        // The loop closes a group only when another follows, so the last one is closed here; a
        // section without printed accounts has none open and shows just its total of zeros.
        if (m_gruppo)
            totaleGruppo();
        c.setBold(true);
        y += 2 * p.h;
        c.drawText(p.x(X_DESCRIZIONE), y, TOTALI_SEZIONI[static_cast<std::size_t>(s)], report::Align::Center);
        importi(totale);
        riga();
        if (primaDellaCoppia) {
            y += 2 * p.h;
            c.drawText(p.x(X_DESCRIZIONE), y, QStringLiteral("Utile"), report::Align::Center);
            // The profit is the two section balances added and negated: 1000 and -1200 give -(1000
            // - 1200) = 200.
            c.drawText(p.x(X_IMPORTI[3]), y, importo(-(primaDellaCoppia->v[3] + totale.v[3])), report::Align::Right);
            riga();
        }
        c.setBold(false);
        finisciPagina(s);
    }

private:
    // The font lowered by half a point while the text is that many "Z" wide or wider.
    void adatta(const QString& testo, double larghezza)
    {
        double punti = PUNTI;
        c.setFontSize(punti);
        // Tries 10, 9.5 and so on down to 5 points; at 5 it stops even if the text is still too
        // wide. The chosen size stays set, so callers restore PUNTI afterwards.
        while (c.textWidth(testo) >= larghezza * p.z && punti - 0.5 >= PUNTI_MINIMI) {
            punti -= 0.5;
            c.setFontSize(punti);
        }
    }

    void importi(const Totali& t)
    {
        for (std::size_t k = 0; k < X_IMPORTI.size(); ++k)
            c.drawText(p.x(X_IMPORTI[k]), y, importo(t.v[k]), report::Align::Right);
    }

    void riga()
    {
        y += 0.3 * p.h;
        c.drawLine(p.sinistra, y, p.destra, y);
    }

    // Prints the total one line below the last account, then clears the sum and the group together
    // so that the next row starts afresh.
    void totaleGruppo()
    {
        y += p.h;
        c.setBold(true);
        adatta(m_etichetta, LARGHEZZA_GRUPPO);
        c.drawText(p.x(X_DESCRIZIONE), y, m_etichetta, report::Align::Center);
        c.setFontSize(PUNTI);
        importi(m_totaleGruppo);
        c.setBold(false);
        m_totaleGruppo = {};
        m_gruppo.reset();
        riga();
    }

    // The company box, the titles and the table frame down to the last line printed.
    void finisciPagina(int s)
    {
        // The frame can only be drawn once the rows are down, since its bottom is the last height
        // they reached.
        const double ultima = y;
        double t = RIQUADRO_DITTA(c, p, RIGA_RIQUADRO * p.h, m_ditta);
        t += p.h;
        c.setBold(true);
        c.drawText(p.centro, t, m_titolo, report::Align::Center);
        t += p.h;
        c.setBold(false);
        c.drawText(p.centro, t, QStringLiteral("Situazione Economico/Patrimoniale per saldi"), report::Align::Center);
        // The number rises with each finished page and is not reset between sections, so the pages
        // are numbered through the whole printout.
        c.drawText(p.destra - 4 * p.z, t, QStringLiteral("Pagina: ") + QString::number(m_pagina++),
                   report::Align::Right);
        t += 1.3 * p.h;
        c.setBold(true);
        c.drawText(p.centro, t, TITOLI_SEZIONI[static_cast<std::size_t>(s)], report::Align::Center);
        t += p.h;
        c.drawLine(p.sinistra, t, p.destra, t);
        c.drawLine(p.sinistra, t + 1.5 * p.h, p.destra, t + 1.5 * p.h);
        c.drawLine(p.sinistra, t, p.sinistra, ultima);
        for (const double x : X_DIVISORI)
            c.drawLine(p.x(x), t, p.x(x), ultima);
        c.drawLine(p.destra, t, p.destra, ultima);
        static const std::array<QString, 6> titoli{QStringLiteral("Conto"),      QStringLiteral("Descrizione"),
                                                   QStringLiteral("Saldo Prec."), QStringLiteral("Saldo Dare"),
                                                   QStringLiteral("Saldo Avere"), QStringLiteral("Saldo")};
        for (std::size_t k = 0; k < titoli.size(); ++k)
            c.drawText(p.x(X_TITOLI[k]), t + p.h, titoli[k], report::Align::Center);
        c.setBold(false);
    }

    report::ReportCanvas& c;
    const PaginaProspetto p;
    REC_SEDE m_ditta;
    QString m_titolo;
    double y = 0;
    int m_pagina = 1;
    // Empty while no group is open.
    std::optional<double> m_gruppo;
    QString m_etichetta;
    Totali m_totaleGruppo;
};

} // namespace bilancio_form

StampaBilancio::StampaBilancio(dati::TabelleBilancio tabelle, const REC_SEDE& intestazione, double dal, double al)
    : m_tabelle(std::move(tabelle)), m_intestazione(intestazione), m_dal(dal), m_al(al)
{
}

void StampaBilancio::draw(report::ReportCanvas& canvas)
{
    using namespace bilancio_form;
    Disegno disegno(canvas, m_intestazione, m_dal, m_al);
    // Pair 0 is the balance sheet, pair 1 the income statement, giving sections 0 to 3. Each
    // section begins on its own page, and no page is started after the last, which would come out
    // blank.
    for (int coppia = 0; coppia < 2; ++coppia) {
        const std::vector<REC_TABELLA>& tabella = coppia == 0 ? m_tabelle.patrimoniale : m_tabelle.economico;
        Totali primo;
        Totali secondo;
        disegno.sezione(2 * coppia, tabella, primo, nullptr);
        canvas.newPage();
        disegno.sezione(2 * coppia + 1, tabella, secondo, &primo);
        if (coppia == 0)
            canvas.newPage();
    }
}

TFBILANCIO::TFBILANCIO()
    : Form(QStringLiteral("FBILANCIO"))
{
    using namespace bilancio_form;
    setWindowTitle(QStringLiteral("Bilancio"));
    // Room for the account column and three amounts plus a margin: 565 + 3 x 90 + 80 = 915.
    resize(LARGHEZZA_CONTO + 3 * LARGHEZZA_IMPORTO + 80, 560);
    auto* colonna = new QVBoxLayout(this);
    PC = ui::named(new ui::PageControl(this), "PC");
    colonna->addWidget(PC, 1);

    auto* data = new QWidget;
    auto* colonnaData = new QVBoxLayout(data);
    colonnaData->addLayout(RIGA_PERIODO(data, &DALLADATA, QStringLiteral("Bilancio dalla data:"), &ALLADATA,
                                        QStringLiteral("alla data:")));
    colonnaData->addStretch();
    PC->addTab(data, QStringLiteral("Data bilancio"));

    auto* patrimoniale = new QWidget;
    PATRIM = ui::named(new ui::StringGrid(patrimoniale), "PATRIM");
    (new QVBoxLayout(patrimoniale))->addWidget(PATRIM);
    PC->addTab(patrimoniale, QStringLiteral("Stato Patrimoniale"));

    auto* economico = new QWidget;
    ECONOM = ui::named(new ui::StringGrid(economico), "ECONOM");
    (new QVBoxLayout(economico))->addWidget(ECONOM);
    PC->addTab(economico, QStringLiteral("Conto Economico"));

    auto* stampa = new QWidget;
    auto* colonnaStampa = new QVBoxLayout(stampa);
    RIEPILOGO = ui::named(new QTextEdit(stampa), "RIEPILOGO");
    RIEPILOGO->setReadOnly(true);
    RIEPILOGO->setFocusPolicy(Qt::NoFocus);
    colonnaStampa->addWidget(RIEPILOGO, 1);
    colonnaStampa->addLayout(ui::buttonRow(
        stampa, {{&BCONF, "BCONF", QStringLiteral("STAMPA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                  [this] {
                      RIEPILOGO_BILANCIO();
                      return true;
                  }},
                 ui::stretch(),
                 {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));
    PC->addTab(stampa, QStringLiteral("Stampa"));

    m_patrimoniale.emplace(PATRIM, colonne(), LUNGHEZZA_IMPORTO, nullptr, ui::Refusal::Silent);
    m_economico.emplace(ECONOM, colonne(), LUNGHEZZA_IMPORTO, nullptr, ui::Refusal::Silent);
    // Enter in the last row leads to the next page.
    const auto avanti = [this](ui::StringGrid* griglia, Pagina pagina, QWidget* fuoco) {
        connect(griglia, &ui::StringGrid::returnPressed, this, [this, griglia, pagina, fuoco](int, int riga) {
            // The focus moves only if the page change is accepted; otherwise it stays in the grid.
            if (riga + 1 >= griglia->rowCount() && PC->selectPage(pagina))
                fuoco->setFocus();
        });
    };
    avanti(PATRIM, PAGINA_ECONOMICO, ECONOM);
    avanti(ECONOM, PAGINA_STAMPA, BCONF);
    Form::keepUntouchedByKeys(PATRIM);
    Form::keepUntouchedByKeys(ECONOM);

    // The period is checked here for every page change the control asks about, so a page of
    // accounts is not reached with a period that was refused.
    PC->setChangingHook([this](int, int) { return CONTROLLA_PERIODO(); });
    connect(PC, &QTabWidget::currentChanged, this, [this](int pagina) {
        // The summary is worked out again from the files each time the print page opens.
        if (pagina == PAGINA_STAMPA)
            RIEPILOGO_BILANCIO();
    });
    ui::onExit(ALLADATA, [this] { ALLADATAExit(); });
    ui::setFocusOrder({DALLADATA, ALLADATA});
}

void TFBILANCIO::FormShow()
{
    // Forgetting the built period is needed because the tables are emptied just below: with the
    // same dates as last time COSTRUISCI_BILANCIO would otherwise take them as already built.
    m_costruito.reset();
    m_stampa.reset();
    OPERAZIONE_PROTETTA([this] {
        dati::AZZERA_TABELLE_BILANCIO();
        MOSTRA_CONTI();
    });
    const QDate oggi = QDate::currentDate();
    ALLADATA->setDayCount(files::dayCountFromDate(oggi));
    // The period proposed runs from 1 January of the current year to today.
    DALLADATA->setDayCount(files::dayCountFromDate(QDate(oggi.year(), 1, 1)));
    // ALLADATAExit writes the period into this tab's title, so the plain title is put back.
    PC->setTabText(PAGINA_DATA, QStringLiteral("Data bilancio"));
    PC->setCurrentIndex(PAGINA_DATA);
    DALLADATA->setFocus();
}

// A period typed and refused sends the focus back to its start; otherwise the
// balance-sheet page follows, which checks the period and builds the tables.
void TFBILANCIO::ALLADATAExit()
{
    // The date can lose the focus because another page was already chosen; then there is nothing
    // left to do.
    if (PC->currentIndex() != PAGINA_DATA)
        return;
    if (!untouched() && !CONTROLLA_PERIODO()) {
        DALLADATA->setFocus();
        return;
    }
    // The hook checks the period once more during this change, but the tables just built for the
    // same dates are not built again.
    if (PC->selectPage(PAGINA_PATRIMONIALE)) {
        PC->setTabText(PAGINA_DATA, QStringLiteral("Bilancio dal ") + DALLADATA->text() + QStringLiteral(" al ")
                                        + ALLADATA->text());
        PATRIM->setFocus();
    }
}

// Besides checking, this sets the working year, stores the accepted period in m_dal and m_al and
// builds the tables; true means they are ready for these dates.
bool TFBILANCIO::CONTROLLA_PERIODO()
{
    using namespace bilancio_form;
    const std::optional<double> dal = DALLADATA->dayCount();
    const std::optional<double> al = ALLADATA->dayCount();
    if (!dal || !al)
        return false;
    bool valido = true;
    // Compares the four characters from position 6 of the text, the year in a date such as
    // 31/12/2024. Both messages can appear in one check: from 01/03/2024 to 31/12/2023 fails this
    // test and the next.
    if (DALLADATA->text().mid(6, 4) != ALLADATA->text().mid(6, 4)) {
        ui::information(ANNO_DIVERSO);
        valido = false;
    }
    // Equal dates pass, giving a period of one day.
    if (*al < *dal) {
        ui::information(FINE_PRIMA);
        valido = false;
    }
    // The end date's year must be one the program keeps folders for: another
    // year's folder must never stand for it, and nothing is created for it.
    if (!valido || !ANNO_GESTITO(*al))
        return false;
    const QDate fine = files::dateFromDayCount(*al);
    // The year before is set first and its result is not looked at; the end date's year comes
    // second, so it is the last one set, and its failure refuses the period.
    IMPOSTA_ANNO(files::dayCountFromDate(QDate(fine.year() - 1, 1, 1)));
    if (!IMPOSTA_ANNO(*al))
        return false;
    // Stored only once every check has passed, so a refused period leaves the last accepted one in
    // place for the printout.
    m_dal = *dal;
    m_al = *al;
    return COSTRUISCI_BILANCIO();
}

bool TFBILANCIO::COSTRUISCI_BILANCIO()
{
    // Page changes call this again and again; with the same period the files stay as they are
    // instead of being written anew.
    if (m_costruito && m_costruito->first == m_dal && m_costruito->second == m_al)
        return true;
    // Cleared before the work, so a build that fails halfway is not taken for a finished one at
    // the next call.
    m_costruito.reset();
    const bool fatto = OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor clessidra;
        dati::COSTRUISCI_BILANCIO(m_dal, m_al);
        MOSTRA_CONTI();
    });
    if (fatto)
        m_costruito = std::pair{m_dal, m_al};
    return fatto;
}

void TFBILANCIO::MOSTRA_CONTI()
{
    // Loads the grids from the files, so it has to follow whatever writes them.
    m_patrimoniale->carica(FILE_TEMP(dati::FILE_PATRIMONIALE));
    m_economico->carica(FILE_TEMP(dati::FILE_ECONOMICO));
}

void TFBILANCIO::RIEPILOGO_BILANCIO()
{
    using namespace bilancio_form;
    double p = 0;
    double e = 0;
    // If a file can't be read, the summary already on screen stays as it was.
    if (!OPERAZIONE_PROTETTA([&] {
            p = sommaSaldi(files::readRecords<REC_TABELLA>(FILE_TEMP(dati::FILE_PATRIMONIALE)));
            e = sommaSaldi(files::readRecords<REC_TABELLA>(FILE_TEMP(dati::FILE_ECONOMICO)));
        }))
        return;
    // The two tables must give the same result within 0.001: sums of -1500.00 and -1499.50 differ
    // by 0.50, so the warning lines and the error colour appear, while both profits are still
    // shown.
    const bool errore = std::abs(p - e) > 0.001;
    QStringList righe{
        QStringLiteral(" "),
        QStringLiteral("Bilancio anno ") + ALLADATA->text().mid(6, 4) + QStringLiteral(" dal ") + DALLADATA->text()
            + QStringLiteral("   al ") + ALLADATA->text(),
        QStringLiteral(" "),
        QStringLiteral("   -  UTILE CONTO PATRIMONIALE:      ") + importo(-p),
        QStringLiteral(" "),
        QStringLiteral("   -  UTILE CONTO ECONOMICO:          ") + importo(-e),
    };
    if (errore) {
        const QString asterischi(33, QLatin1Char('*'));
        const QString linea = asterischi + QStringLiteral(" ERRORE ") + asterischi + QStringLiteral(" ");
        righe << QStringLiteral(" ") << linea << QStringLiteral(" ")
              << QStringLiteral("                          CONTI NON BILANCIATI ") << QStringLiteral(" ") << linea;
    }
    QPalette colori = RIEPILOGO->palette();
    colori.setColor(QPalette::Base, errore ? COLORE_ERRORE : COLORE_RIEPILOGO);
    RIEPILOGO->setPalette(colori);
    RIEPILOGO->setPlainText(righe.join(QLatin1Char('\n')));
}

void TFBILANCIO::BCONFClick()
{
    // The previous printout is dropped first, so after a failure stampa() has none to give.
    m_stampa.reset();
    dati::TabelleBilancio tabelle;
    REC_SEDE intestazione;
    if (!OPERAZIONE_PROTETTA([&] {
            // The closing balances are recorded before the tables are read for printing; if this
            // step fails, nothing is printed.
            dati::REGISTRA_SALDI_CHIUSURA(m_al);
            intestazione = dati::CARICA_INTESTAZIONE();
            tabelle.patrimoniale = files::readRecords<REC_TABELLA>(FILE_TEMP(dati::FILE_PATRIMONIALE));
            tabelle.economico = files::readRecords<REC_TABELLA>(FILE_TEMP(dati::FILE_ECONOMICO));
        }))
        return;
    auto stampa = std::make_unique<StampaBilancio>(std::move(tabelle), intestazione, m_dal, m_al);
    // The printout is kept only when the preview ends without an error; until then the local
    // pointer owns it.
    if (OPERAZIONE_PROTETTA([&] { report::preview(*stampa, report::PreviewZoom::pageWidth()); }))
        m_stampa = std::move(stampa);
}

void MOSTRA_BILANCIO()
{
    // FormShow puts the form back to its starting dates and empty tables at each showing.
    ui::Form::instance<TFBILANCIO>().showModal();
}
