// The production-phase calendar and the raw-material totals of a period's
// brews: which phases of which brews fall in the period (the year before the
// period included, the exact ends, the first beer type of a name, a type or a
// phase file missing), which movements a raw material totals (kinds, days,
// codes compared trimmed), years the program does not manage, the work files,
// the CSV files byte for byte, the printouts and their totals, and the forms
// as the menu opens them: dates proposed, "Ripeti ricerca", a date refused.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UPROD_CALENDARIO_COTTA.h"
#include "production/UPROD_MP_COTTA.h"
#include "production/UPROD_MP_COTTE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/files/IoStats.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"

#include "tests/production/CotteTest.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_calendario_mp_cotte {

using test_cotte::scriviCotte;

constexpr int CALENDARIO = 49; // "Produzioni > Cotte > Calendario fasi di lavorazione"
constexpr int MP_COTTE = 51;   // "Produzioni > Cotte > Totali materie prime impiegate nelle cotte"

const QByteArray TESTA_FASI = "Data;Fase di produzione;Cotta;\r\n ;;;;;;;;;;\r\n";
const QByteArray TESTA_MP = "Materia Prima;U.M.;Quantit\xE0;\r\n ;;;;;;;;;;\r\n";

Periodo periodo(double dal, double al)
{
    return Periodo{dal, al, files::dateFromDayCount(dal).year(), files::dateFromDayCount(al).year()};
}

// A brew of COTTE.DAT as the brew form stores it; a hidden one is read too.
REC_ARTICOLO cotta(std::int32_t numero, const QString& tipo, double data, const char* lotto, bool nascosta = false)
{
    return articolo(numero, QString(), [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.DATA = data;
        r.TIPO_BIRRA = tipo;
        r.LOTTO = lotto;
        r.QUANTITA = 1000;
        r.TIPO_MOVIMENTO = nascosta ? test_cotte::NASCOSTA : 0;
    });
}

// A phase of a beer type's phase file: its name and its days after the brew.
REC_TABELLA fase(std::int32_t id, const char* nome, double giorni)
{
    return tabella(id, QString::fromLatin1(nome), {}, {}, {giorni});
}

// A name of 50 characters, the longest a beer type has.
const QString TIPO_LUNGO = QStringLiteral("BIRRA ARTIGIANALE DOPPIO MALTO AMBRATA NON FILTRAT");

// BIONDA (travaso at 15 days, imbottigliamento at 30), a second BIONDA that is
// never used, ROSSA without a phase file, a type of the longest name; brews of
// December 2025 (one hidden) and of January 2026, one of a type that is gone.
void seminaFasi()
{
    files::writeRecords(FILE_TIPI_BIRRA(),
                        std::vector<REC_TABELLA>{tabella(1, "BIONDA"), tabella(2, "ROSSA"), tabella(3, TIPO_LUNGO),
                                                 tabella(4, "BIONDA")});
    files::writeRecords(FILE_FASI(1), std::vector<REC_TABELLA>{fase(1, "TRAVASO", 15), fase(2, "IMBOTTIGLIAMENTO", 30)});
    files::writeRecords(FILE_FASI(3), std::vector<REC_TABELLA>{fase(1, "FERMENTAZIONE", 2)});
    files::writeRecords(FILE_FASI(4), std::vector<REC_TABELLA>{fase(1, "MAI", 5)});
    scriviCotte(2025, {cotta(39, "BIONDA", giorno(2025, 12, 19), "L39"),
                       cotta(40, "BIONDA", giorno(2025, 12, 20), "L40", true),
                       cotta(41, "ROSSA", giorno(2025, 12, 25), "L41")});
    scriviCotte(2026, {cotta(1, "BIONDA", giorno(2026, 1, 1), "L1"),
                       cotta(2, "BIONDA SCURA", giorno(2026, 1, 10), "L2"),
                       cotta(3, TIPO_LUNGO, giorno(2026, 1, 29), "LL"),
                       cotta(4, "BIONDA", giorno(2026, 1, 20), "L4")});
}

// The CSV of the fixture's January 2026, every row in the order collected.
const QByteArray CSV_GENNAIO = TESTA_FASI
                               + "18/01/2026;IMBOTTIGLIAMENTO;BIONDA Cotta n.39 del 19/12/2025 lotto: L39;\r\n"
                                 "04/01/2026;TRAVASO;BIONDA Cotta n.40 del 20/12/2025 lotto: L40;\r\n"
                                 "19/01/2026;IMBOTTIGLIAMENTO;BIONDA Cotta n.40 del 20/12/2025 lotto: L40;\r\n"
                                 "16/01/2026;TRAVASO;BIONDA Cotta n.1 del 01/01/2026 lotto: L1;\r\n"
                                 "31/01/2026;IMBOTTIGLIAMENTO;BIONDA Cotta n.1 del 01/01/2026 lotto: L1;\r\n"
                               + "31/01/2026;FERMENTAZIONE;" + TIPO_LUNGO.toLatin1()
                               + " Cotta n.3 del 29/01/2026 lotto: LL;\r\n";

// A movement of the main warehouse's journal.
REC_ARTICOLO movimento(std::int32_t id, const char* codice, const char* lotto, double data, std::int32_t tipo,
                       double quantita, const char* unita = "KG")
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), 0, quantita, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.TIPO_MOVIMENTO = tipo;
        r.EAN13 = "S";
        r.UNITA_MISURA = unita;
        r.DESCRIZIONE = "testo del movimento";
    });
}

void giornale(int anno, const std::vector<REC_ARTICOLO>& movimenti)
{
    files::writeRecords(FILE_MOVIMENTI(QString::number(anno), CODICE_DEPOSITO::PRINCIPALE), movimenti);
}

// Malt and hops among the articles; over 15/12/2025 to 15/01/2026 malt is used
// by two brews and an addition from three lots (one code stored with a blank in
// front), hops by an addition in grams, sugar, which is no article, by an
// addition; around them movements of the days before and after and of other kinds.
void seminaMateriePrime()
{
    using namespace TIPO_MOVIMENTO;
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{
                                              articolo(1, QStringLiteral("LUPPOLO"), [](REC_ARTICOLO& r) {
                                                  r.DESCRIZIONE = "Luppolo Cascade";
                                              }),
                                              articolo(2, QStringLiteral("MALTO"), [](REC_ARTICOLO& r) {
                                                  r.DESCRIZIONE = "Malto Pils";
                                              })});
    giornale(2025, {movimento(1, "MALTO", "L1", giorno(2025, 12, 14), COTTA, 100),
                    movimento(2, "MALTO", "L1", giorno(2025, 12, 15), COTTA, 10),
                    movimento(3, "LUPPOLO", "H1", giorno(2025, 12, 20), AGGIUNTA_COTTA, 250, "GR"),
                    movimento(4, "MALTO", "L1", giorno(2025, 12, 20), CONDIZIONAMENTO_MATERIALI, 50)});
    giornale(2026, {movimento(1, " MALTO", "L2", giorno(2026, 1, 10), COTTA, 5.125),
                    movimento(2, "ZUCCHERO", "Z1", giorno(2026, 1, 12), AGGIUNTA_COTTA, 1.5),
                    movimento(3, "LUPPOLO", "H1", giorno(2026, 1, 12), MANUALE, 7),
                    movimento(4, "LUPPOLO", "H1", giorno(2026, 1, 13), 1, 3),
                    movimento(5, "MALTO", "L3", giorno(2026, 1, 15), AGGIUNTA_COTTA, 2.5),
                    movimento(6, "MALTO", "L3", giorno(2026, 1, 16), COTTA, 1000)});
}

const QByteArray CSV_MP = TESTA_MP
                          + "MALTO - Malto Pils;KG;17,625;\r\n"
                            "LUPPOLO - Luppolo Cascade;GR;250,000;\r\n"
                            "ZUCCHERO - ;KG;1,500;\r\n";

// The texts drawn on the page, those on the baseline y alone when given, the
// empty ones left out.
QStringList testi(const report::ReportPage& pagina, std::optional<double> y = std::nullopt)
{
    QStringList out;
    for (const report::TextItem& t : pagina.texts()) {
        if (!t.text.isEmpty() && (!y || std::fabs(t.pos.y() - *y) < 0.01))
            out << t.text;
    }
    return out;
}

// The sum of a CSV's last field over its rows, after its two heading lines.
double sommaCsv(const QString& percorso)
{
    double somma = 0;
    for (const QByteArray& r : csvRows(percorso)) {
        const QList<QByteArray> campi = r.split(';');
        if (campi.size() >= 3)
            somma += numeri::TESTO_A_REALE(QString::fromLatin1(campi[2]), 5);
    }
    return somma;
}

class CalendarioMpCotte : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_PRODUCTION(); }
    void TearDown() override { ui::destroyForms(); }

    // The user chooses the menu action, does what `utente` says and leaves the form.
    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente)
    {
        useFromMenu<F>(forms, azione, utente);
    }

    // The search over that period as the form stands; its preview counted and closed.
    void cerca(TFRICERCA_PERIODO& f, double dal, double al)
    {
        closePreviews(forms, 1, &anteprime);
        f.DALLADATA->setDayCount(dal);
        f.ALLADATA->setDayCount(al);
        f.BCONF->setFocus();
        click(f.BCONF);
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

// January 2026: the phases of the brews of 2025 and 2026 that fall from the
// first to the last day, in the order collected, none of a type without phases
// or gone from the table, the first BIONDA's phases only, a type of 50
// characters whole; "FASI.DAT" holds each phase with its date and its brew, and
// each phase file is read once however many brews ask for it.
TEST_F(CalendarioMpCotte, ThePhasesOfThePeriodComeFromItsBrewsAndThoseOfTheYearBefore)
{
    seminaFasi();
    files::resetIoStats();
    usa<TFPROD_CALENDARIO_COTTA>(CALENDARIO, [&](TFPROD_CALENDARIO_COTTA& f) {
        cerca(f, giorno(2026, 1, 4), giorno(2026, 1, 31));
        ASSERT_TRUE(f.elenco());
        const ElencoStock& e = *f.elenco();
        EXPECT_EQ(e.orientamento, QPageLayout::Landscape);
        EXPECT_EQ(e.titolo, QStringLiteral("Fasi di lavorazione sulle cotte dal 04/01/2026 al 31/01/2026"));
        ASSERT_EQ(e.righe.size(), 6u);
        EXPECT_EQ(e.righe[1],
                  (QStringList{"04/01/2026", "TRAVASO", "BIONDA Cotta n.40 del 20/12/2025 lotto: L40"}));
        EXPECT_TRUE(e.totali.isEmpty());
    });
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(readBytes(FILE_TEMP(QStringLiteral("FASI_COTTE.CSV"))), CSV_GENNAIO);

    const std::vector<REC_TABELLA> fasi = files::readRecords<REC_TABELLA>(PERCORSO_FASI());
    ASSERT_EQ(fasi.size(), 6u);
    EXPECT_EQ(fasi[0].ID, 2) << "the phase record of the type's file";
    EXPECT_EQ(fasi[0].STR200.text().trimmed(), QStringLiteral("IMBOTTIGLIAMENTO"));
    EXPECT_DOUBLE_EQ(fasi[0].DOUBL[0], giorno(2026, 1, 18));
    EXPECT_EQ(fasi[0].STR250.text().trimmed(), QStringLiteral("BIONDA Cotta n.39 del 19/12/2025 lotto: L39"));
    EXPECT_EQ(fasi[0].STR250.length(), 250u) << "stored blank-filled";

    for (const std::int32_t tipo : {1, 3})
        EXPECT_EQ(files::ioStats().readsPerFile[FILE_FASI(tipo)], 1) << tipo;
    EXPECT_EQ(files::ioStats().readsPerFile.count(FILE_FASI(4)), 0u) << "the second BIONDA is never asked for";
}

// The brews read are those of the period's years and of the one before, and
// only years from 2001 to 2037: a year outside has no brews, whatever year
// folder an earlier search left set.
TEST_F(CalendarioMpCotte, OnlyTheManagedYearsOfThePeriodAndTheOneBeforeGiveBrews)
{
    seminaFasi();
    scriviCotte(2037, {cotta(7, "BIONDA", giorno(2037, 12, 20), "L7")});
    scriviCotte(2038, {cotta(8, "BIONDA", giorno(2038, 12, 20), "L8")});
    IMPOSTA_ANNO(giorno(2026, 1, 1));
    const struct {
        const char* nome;
        Periodo periodo;
        std::vector<double> date;
    } casi[] = {
        {"a phase of 2037's brew in 2038", periodo(giorno(2038, 1, 1), giorno(2038, 1, 31)),
         {giorno(2038, 1, 4), giorno(2038, 1, 19)}},
        {"2038 and 2039 are not managed", periodo(giorno(2039, 1, 1), giorno(2039, 1, 31)), {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<double> date;
        for (const REC_TABELLA& f : dati::FASI_DELLE_COTTE(c.periodo))
            date.push_back(f.DOUBL[0]);
        EXPECT_EQ(date, c.date);
    }
}

// Without "TIPIBIRRA.TAB" no phase is collected; a period without phases gives
// the two heading lines and a list with no rows.
TEST_F(CalendarioMpCotte, WithoutTypesOrPhasesTheCalendarIsEmpty)
{
    seminaFasi();
    const struct {
        const char* nome;
        bool senzaTipi;
        Periodo periodo;
    } casi[] = {
        {"no beer types", true, periodo(giorno(2026, 1, 4), giorno(2026, 1, 31))},
        {"a period without phases", false, periodo(giorno(2026, 6, 1), giorno(2026, 6, 30))},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.senzaTipi)
            QFile::remove(FILE_TIPI_BIRRA());
        FileCsv csv;
        const std::vector<REC_TABELLA> fasi = dati::FASI_DELLE_COTTE(c.periodo);
        SCRIVI_CSV_FASI(fasi, csv);
        EXPECT_EQ(QByteArray::fromStdString(csv.bytes()), TESTA_FASI);
        EXPECT_TRUE(files::readRecords<REC_TABELLA>(PERCORSO_FASI()).empty());
        StampaElencoStock stampa(ELENCO_FASI(fasi, c.periodo));
        const report::ReportDocument d = report::render(stampa);
        ASSERT_EQ(d.pageCount(), 1);
        EXPECT_TRUE(d.pages[0].findText(stampa.elenco().titolo));
        EXPECT_TRUE(d.pages[0].findText(QStringLiteral("Fase di produzione")));
        EXPECT_FALSE(d.pages[0].findText(QStringLiteral("TRAVASO")));
    }
}

// As the menu opens it: today to today + 15 days proposed, the file's label
// with its blank before the colon; after a run BCONF waits hidden for "Ripeti
// ricerca", which brings it back; a date that does not read runs nothing.
TEST_F(CalendarioMpCotte, TheCalendarFormProposesTwoWeeksAndWaitsForRipetiRicerca)
{
    seminaFasi();
    usa<TFPROD_CALENDARIO_COTTA>(CALENDARIO, [&](TFPROD_CALENDARIO_COTTA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Calendario fasi di produzione"));
        const QDate oggi = QDate::currentDate();
        EXPECT_EQ(f.DALLADATA->dayCount(), files::dayCountFromDate(oggi));
        EXPECT_EQ(f.ALLADATA->dayCount(), files::dayCountFromDate(oggi.addDays(15)));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file :")
                                       + FILE_TEMP(QStringLiteral("FASI_COTTE.CSV")));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_EQ(f.BCONF->nextInFocusChain(), f.BRIPETI);
        ASSERT_TRUE(f.BINFO);

        cerca(f, giorno(2026, 1, 4), giorno(2026, 1, 31));
        EXPECT_FALSE(f.BAPRI->isHidden());
        EXPECT_TRUE(f.BCONF->isHidden());
        EXPECT_EQ(focusedControl(f), QStringLiteral("BRIPETI"));

        click(f.BRIPETI);
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_FALSE(f.BCONF->isHidden());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));

        f.ALLADATA->setText(QStringLiteral("31/02/2026"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        EXPECT_FALSE(f.BCONF->isHidden()) << "nothing ran";
    });
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(readBytes(FILE_TEMP(QStringLiteral("FASI_COTTE.CSV"))), CSV_GENNAIO);
}

// A file that cannot be read is not taken for a missing one: the error box
// names it, no preview opens, the CSV of the last run stays, and the calendar
// keeps BCONF for another try.
TEST_F(CalendarioMpCotte, ADamagedFileShowsTheErrorAndNoReport)
{
    seminaFasi();
    seminaMateriePrime();
    const QString csvFasi = FILE_TEMP(QStringLiteral("FASI_COTTE.CSV"));
    const QString csvMp = FILE_TEMP(QStringLiteral("TOT_MP_COTTE.CSV"));
    writeBytesFile(csvFasi, "prima");
    writeBytesFile(csvMp, "prima");
    const QString fasi = FILE_FASI(1);
    const QString giornale2026 = FILE_MOVIMENTI(QStringLiteral("2026"), CODICE_DEPOSITO::PRINCIPALE);
    writeBytesFile(fasi, readBytes(fasi) + "x");
    writeBytesFile(giornale2026, readBytes(giornale2026) + "x");
    MessageScript messaggi;
    messaggi.allowUnscripted();
    const auto prova = [&](TFRICERCA_PERIODO& f) {
        f.DALLADATA->setDayCount(giorno(2026, 1, 1));
        f.ALLADATA->setDayCount(giorno(2026, 1, 31));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_FALSE(f.BCONF->isHidden());
    };
    usa<TFPROD_CALENDARIO_COTTA>(CALENDARIO, [&](TFPROD_CALENDARIO_COTTA& f) { prova(f); });
    usa<TFPROD_MP_COTTE>(MP_COTTE, [&](TFPROD_MP_COTTE& f) { prova(f); });
    EXPECT_EQ(anteprime, 0);
    ASSERT_EQ(messaggi.requests().size(), 2u);
    const QStringList nomi = {QStringLiteral("1.FPR"), QStringLiteral("MOV2026.DAT")};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(messaggi.requests()[i].kind, ui::MessageKind::RuntimeError);
        EXPECT_TRUE(messaggi.requests()[i].text.contains(nomi[i])) << messaggi.requests()[i].text.toStdString();
    }
    EXPECT_EQ(readBytes(csvFasi), "prima");
    EXPECT_EQ(readBytes(csvMp), "prima");
}

// 15/12/2025 to 15/01/2026 over two journals: one row per trimmed code in the
// order first met, the first movement's with the code's quantities added and the
// article's description; the days before and after and the kinds other than
// 100 and 105 left out; the CSV byte for byte, its rows adding up to the totals.
TEST_F(CalendarioMpCotte, EachRawMaterialTotalsItsBrewsAndAdditionsOfThePeriod)
{
    seminaMateriePrime();
    std::optional<dati::MateriePrimeCotte> trovate;
    Periodo letto;
    usa<TFPROD_MP_COTTE>(MP_COTTE, [&](TFPROD_MP_COTTE& f) {
        cerca(f, giorno(2025, 12, 15), giorno(2026, 1, 15));
        EXPECT_FALSE(f.BAPRI->isHidden());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        trovate = f.materie();
        letto = f.periodo();
    });
    EXPECT_EQ(anteprime, 1);
    const QString csv = FILE_TEMP(QStringLiteral("TOT_MP_COTTE.CSV"));
    EXPECT_EQ(readBytes(csv), CSV_MP);

    const std::vector<REC_ARTICOLO> righe = files::readRecords<REC_ARTICOLO>(PERCORSO_MP_COTTE());
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].ID, 2) << "the first movement of the code";
    EXPECT_EQ(righe[0].LOTTO.text().trimmed(), QStringLiteral("L1"));
    EXPECT_DOUBLE_EQ(righe[0].QUANTITA, 17.625);
    EXPECT_EQ(righe[0].DESCRIZIONE.text().trimmed(), QStringLiteral("Malto Pils"));
    EXPECT_EQ(righe[2].DESCRIZIONE.text().trimmed(), QString()) << "no article: a blank";
    EXPECT_EQ(righe[2].DESCRIZIONE.length(), 250u);

    ASSERT_TRUE(trovate);
    EXPECT_DOUBLE_EQ(trovate->totale, 269.125);
    StampaMpCotte stampa(letto, *trovate);
    const report::ReportDocument d = report::render(stampa);
    EXPECT_EQ(d.orientation, QPageLayout::Portrait);
    ASSERT_EQ(d.pageCount(), 1);
    const report::ReportPage& p = d.pages[0];
    const report::TextItem* titolo =
        p.findText(QStringLiteral("Totali materie prime utilizzate per le cotte dal 15/12/2025 al 15/01/2026"));
    ASSERT_TRUE(titolo);
    const double riga = titolo->pos.y() / 5;
    EXPECT_TRUE(p.findText(QStringLiteral("269,125 Litri ")));
    const report::TextItem* colonna = p.findText(QStringLiteral("Materia Prima"));
    ASSERT_TRUE(colonna);
    EXPECT_TRUE(colonna->font.bold);
    const std::vector<QStringList> attese = {
        {"MALTO-Malto Pils", "KG", "17,625"}, {"LUPPOLO-Luppolo Cascade", "GR", "250"}, {"ZUCCHERO-", "KG", "1,5"}};
    for (std::size_t i = 0; i < attese.size(); ++i)
        EXPECT_EQ(testi(p, (8.5 + 1.3 * double(i) + 1) * riga), attese[i]) << i;
    const QStringList totali = testi(p, (8.5 + 1.3 * 3 + 1) * riga);
    ASSERT_EQ(totali, (QStringList{"TOTALI", "269,125"}));
    EXPECT_DOUBLE_EQ(numeri::TESTO_A_REALE(totali[1], 5), sommaCsv(csv));
}

// Many codes over two journals, so the table of codes grows several times: each
// code one row, in the order first met, its quantities added across the years;
// a code stored with stray bytes after its length, or with blanks around it,
// joins its code's row.
TEST_F(CalendarioMpCotte, EveryCodeOfALongPeriodKeepsOneRow)
{
    using namespace TIPO_MOVIMENTO;
    constexpr int CODICI = 3000;
    const auto codice = [](int i) { return QStringLiteral("MP%1").arg(i, 4, 10, QLatin1Char('0')).toStdString(); };
    std::vector<REC_ARTICOLO> anno2025;
    std::vector<REC_ARTICOLO> anno2026;
    for (int i = 0; i < CODICI; ++i) {
        anno2025.push_back(movimento(i + 1, codice(i).c_str(), "L", giorno(2025, 12, 20), COTTA, 1));
        anno2026.push_back(movimento(i + 1, codice(CODICI - 1 - i).c_str(), "L", giorno(2026, 1, 5),
                                     AGGIUNTA_COTTA, 2));
    }
    REC_ARTICOLO sporco = movimento(CODICI + 1, codice(7).c_str(), "L", giorno(2026, 1, 6), COTTA, 4);
    sporco.CODICE.L = 6;
    std::fill(std::begin(sporco.CODICE.C) + 6, std::end(sporco.CODICE.C), 'X');
    anno2026.push_back(sporco);
    anno2026.push_back(movimento(CODICI + 2, (" " + codice(8) + " ").c_str(), "L", giorno(2026, 1, 6), COTTA, 8));
    giornale(2025, anno2025);
    giornale(2026, anno2026);

    const dati::MateriePrimeCotte trovate =
        dati::MATERIE_PRIME_DELLE_COTTE(Periodo{giorno(2025, 12, 15), giorno(2026, 1, 15), 2025, 2026});
    ASSERT_EQ(trovate.righe.size(), std::size_t(CODICI));
    for (int i = 0; i < CODICI; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trovate.righe[i].CODICE.text().trimmed().toStdString(), codice(i));
        EXPECT_DOUBLE_EQ(trovate.righe[i].QUANTITA, 3 + (i == 7 ? 4 : 0) + (i == 8 ? 8 : 0));
    }
    EXPECT_DOUBLE_EQ(trovate.totale, 3.0 * CODICI + 12);
}

// A period without brews, and a year the program does not manage (its journal
// present), give the heading, a total of 0 and a CSV of its two lines; the form
// proposes 1 January to today.
TEST_F(CalendarioMpCotte, WithoutBrewsTheTotalsAreZero)
{
    seminaMateriePrime();
    giornale(2038, {movimento(1, "MALTO", "L1", giorno(2038, 1, 10), TIPO_MOVIMENTO::COTTA, 10)});
    const struct {
        const char* nome;
        double dal, al;
    } casi[] = {
        {"no brews in the period", giorno(2026, 2, 1), giorno(2026, 12, 31)},
        {"a year outside 2001-2037", giorno(2038, 1, 1), giorno(2038, 12, 31)},
    };
    usa<TFPROD_MP_COTTE>(MP_COTTE, [&](TFPROD_MP_COTTE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Totali materie prime impiegate nelle cotte"));
        const QDate oggi = QDate::currentDate();
        EXPECT_EQ(f.DALLADATA->dayCount(), files::dayCountFromDate(QDate(oggi.year(), 1, 1)));
        EXPECT_EQ(f.ALLADATA->dayCount(), files::dayCountFromDate(oggi));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ")
                                       + FILE_TEMP(QStringLiteral("TOT_MP_COTTE.CSV")));
        ASSERT_TRUE(f.BINFO);
        for (const auto& c : casi) {
            SCOPED_TRACE(c.nome);
            cerca(f, c.dal, c.al);
            EXPECT_EQ(readBytes(FILE_TEMP(QStringLiteral("TOT_MP_COTTE.CSV"))), TESTA_MP);
            ASSERT_TRUE(f.materie());
            EXPECT_TRUE(f.materie()->righe.empty());
            StampaMpCotte stampa(f.periodo(), *f.materie());
            const report::ReportDocument d = report::render(stampa);
            ASSERT_EQ(d.pageCount(), 1);
            const QStringList attesi = {stampa.title(), "0,000 Litri ", "Materia Prima", "U.M.", "Quantità",
                                        "TOTALI", "0"};
            EXPECT_EQ(testi(d.pages[0]).size(), attesi.size());
            for (const QString& t : attesi)
                EXPECT_TRUE(d.pages[0].findText(t)) << t.toStdString();
        }
    });
    EXPECT_EQ(anteprime, 2);
}

// Rows past the page height less 10 line heights go on the next page, under
// the title, the period's total and the column titles again; the totals follow
// the last row.
TEST_F(CalendarioMpCotte, ALongListOfRawMaterialsGoesOnOnPagesLaidOutAsTheFirst)
{
    dati::MateriePrimeCotte materie;
    for (int i = 1; i <= 80; ++i) {
        materie.righe.push_back(movimento(i, QStringLiteral("M%1").arg(i).toLatin1().constData(), "L", 0,
                                          TIPO_MOVIMENTO::COTTA, 1));
        materie.totale += 1;
    }
    StampaMpCotte stampa(periodo(giorno(2026, 1, 1), giorno(2026, 12, 31)), materie);
    const report::ReportDocument d = report::render(stampa);
    ASSERT_GE(d.pageCount(), 2);
    int righe = 0;
    for (const report::ReportPage& p : d.pages) {
        EXPECT_TRUE(p.findText(QStringLiteral("Totali materie prime utilizzate per le cotte dal 01/01/2026 al 31/12/2026")));
        EXPECT_TRUE(p.findText(QStringLiteral("80,000 Litri ")));
        EXPECT_TRUE(p.findText(QStringLiteral("Quantità")));
        for (const report::TextItem& t : p.texts())
            righe += t.text.endsWith(QStringLiteral("-testo del movimento")) ? 1 : 0;
    }
    EXPECT_EQ(righe, 80);
    EXPECT_TRUE(d.pages.back().findText(QStringLiteral("TOTALI")));
}

} // namespace test_calendario_mp_cotte
