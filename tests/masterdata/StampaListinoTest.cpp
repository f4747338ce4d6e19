// The printed price lists: a category's general list chosen from the menu, a
// customer's own list handed over by the party chooser. Only rows with a price,
// net or with VAT, in a ruled table of 154 letters "Z" centred on a landscape
// page; the band line under the rows, never below the rows' limit; a list
// without a file is an empty page. The whole printout of a category is the golden
// case FSTAMPA_LISTINO-bar-ivati.

#include "masterdata/USTAMPA_LISTINO.h"
#include "masterdata/USTAMPA_LISTINO_CLIENTE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace test_stampa_listino {

constexpr int VOCE_STAMPA_LISTINO = 23;
constexpr double NON_USATA = listini::SOGLIA_NON_USATA;

// A row of a price list as the editors store it; thresholds of bands 2 to 5.
REC_DETTAGLIO rigaListino(std::int32_t id, const char* codice, const char* descrizione, const char* iva,
                          std::array<double, 5> prezzi, std::array<double, 4> soglie = {100, 500, NON_USATA, NON_USATA})
{
    return dettaglio(id, QString::fromLatin1(codice), 0, [&](REC_DETTAGLIO& r) {
        r.DESCRIZIONE = QString::fromLatin1(descrizione);
        r.UNITA_MISURA = "PZ";
        r.CODICE_IVA = QString::fromLatin1(iva);
        r.PREZZO_F1 = prezzi[0];
        r.PREZZO_F2 = prezzi[1];
        r.PREZZO_F3 = prezzi[2];
        r.PREZZO_F4 = prezzi[3];
        r.PREZZO_F5 = prezzi[4];
        r.SOGLIA_F2 = soglie[0];
        r.SOGLIA_F3 = soglie[1];
        r.SOGLIA_F4 = soglie[2];
        r.SOGLIA_F5 = soglie[3];
    });
}

QString listinoCategoria(const char* categoria)
{
    return *listini::PERCORSO_LISTINO_CATEGORIA(QString::fromLatin1(categoria));
}

// The measures of the printout: W, the width of a "Z", and LH, the line height,
// of Times New Roman at 8 points; the landscape page.
struct Misure {
    double w;
    double lh;
    double larghezza;
    double altezza;

    // The left edge of the table and the x of a column's centre, in W from it.
    double sinistra() const { return larghezza / 2 - 77 * w; }
    double x(double centro) const { return sinistra() + centro * w; }
    // The baseline of the row k (from 0) of a page, and its rule.
    double riga(int k) const { return (5.5 + 1.3 * k + 1) * lh; }
    double regola(int k) const { return (5.5 + 1.3 * (k + 1)) * lh; }
    double limite() const { return altezza - 2 * lh; }
};

Misure misure()
{
    const report::FontMetrics m(report::ReportFont{QStringLiteral("TIMES NEW ROMAN"), 8});
    const QSizeF pagina = report::a4Size(QPageLayout::Landscape);
    return {m.width(QStringLiteral("Z")), m.lineHeight(), pagina.width(), pagina.height()};
}

constexpr double CENTRI_PREZZI[] = {118, 126, 134, 142, 150};
constexpr double BORDI_COLONNE[] = {0, 26, 86, 94, 114, 122, 130, 138, 146, 154};

const QString FASCE_BAR = QStringLiteral("Fascia 1: da quantità maggiore di zero *** Fascia 2: oltre: 100 *** "
                                         "Fascia 3: oltre: 500 *** Fascia 4: oltre: 10.000.000 *** Fascia 5: oltre: "
                                         "10.000.000");

// The texts of a page that stand on this baseline, left to right, empty ones aside.
QStringList testiSullaRiga(const report::ReportPage& pagina, double y)
{
    QList<report::TextItem> testi;
    for (const report::TextItem& t : pagina.texts()) {
        if (std::abs(t.pos.y() - y) < 1e-6 && !t.text.isEmpty())
            testi << t;
    }
    std::sort(testi.begin(), testi.end(), [](const auto& a, const auto& b) { return a.pos.x() < b.pos.x(); });
    QStringList risultato;
    for (const report::TextItem& t : testi)
        risultato << t.text;
    return risultato;
}

bool verticale(const report::LineItem& l)
{
    return l.from.x() == l.to.x();
}

class StampaListini : public EditoriTabelle {
protected:
    StampaListini()
    {
        scriviRighe(QStringLiteral("CATLISTINI.TAB"), {tabella(1, "BAR"), tabella(2, "RIST")});
        scriviRighe(QStringLiteral("ALIQIVA.TAB"),
                    {tabella(1, "10", "IVA 10%", {}, {10}), tabella(2, "22", "IVA 22%", {}, {22})});
        // B2 has no price; C3's VAT code is in no row of the VAT rates.
        files::writeRecords(listinoCategoria("BAR"),
                            std::vector<REC_DETTAGLIO>{rigaListino(1, "A1", "BIRRA BIONDA 33 CL", "22", {10, 9.5, 9, 0, 0}),
                                                       rigaListino(2, "B2", "BIRRA ROSSA 33 CL", "22", {0, 0, 0, 0, 0}),
                                                       rigaListino(3, "C3", "FUSTO 20 L", "ESENTE", {80.5, 0, 0, 0, 0})});
    }

    // The general list from the menu: `utente` acts in the form; the preview a
    // print opens is counted and closed (a user who opens lists first queues
    // them and the preview himself, `anteprima` false). The printout, when there
    // was one.
    std::optional<report::ReportDocument> stampaGenerale(const std::function<void(TFSTAMPA_LISTINO&)>& utente,
                                                         bool anteprima = true)
    {
        forms.then<TFSTAMPA_LISTINO>([&](TFSTAMPA_LISTINO& f) {
            activate(f);
            if (anteprima)
                attendiAnteprima();
            utente(f);
            if (f.isVisible())
                click(f.BABBAN);
        });
        dalMenu(VOCE_STAMPA_LISTINO);
        std::optional<report::ReportDocument> documento;
        if (report::ReportJob* job = ui::Form::instance<TFSTAMPA_LISTINO>().stampa())
            documento = report::render(*job);
        return documento;
    }

    void attendiAnteprima() { closePreviews(forms, 1, &anteprime); }

    // The category typed, the amounts chosen, CONFERMA pressed.
    static std::function<void(TFSTAMPA_LISTINO&)> stampaCategoria(const QString& categoria, int importi)
    {
        return [=](TFSTAMPA_LISTINO& f) {
            typeText(f.CLOTTO, categoria);
            chooseOption(*f.RIVA, importi);
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible()) << "the form closes as the preview opens";
        };
    }

    int anteprime = 0;
};

TEST_F(StampaListini, OnlyPricedRowsArePrintedNetOrWithVatAtTheirColumnsCentres)
{
    const Misure m = misure();
    const struct {
        const char* nome;
        int importi;
        QString titolo;
        QStringList a1;
        QStringList c3;
    } casi[] = {
        {"net", 0, QStringLiteral("Listino generale: BAR: imponibili"),
         {"A1", "birra bionda 33 cl", "PZ", "22", "10", "9,5", "9"},
         {"C3", "fusto 20 l", "PZ", "ESENTE", "80,5"}},
        {"with VAT, 2 decimals; a code without a rate leaves the price net", 1,
         QStringLiteral("Listino generale: BAR: importi IVATI"),
         {"A1", "birra bionda 33 cl", "PZ", "22", "12,20", "11,59", "10,98"},
         {"C3", "fusto 20 l", "PZ", "ESENTE", "80,50"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto stampa = stampaGenerale(stampaCategoria(QStringLiteral("bar"), caso.importi));
        ASSERT_TRUE(stampa);
        EXPECT_EQ(DETTAGLIO_IN_MODIFICA.LOTTO.text().trimmed(), QStringLiteral("BAR"));
        EXPECT_EQ(stampa->orientation, QPageLayout::Landscape);
        EXPECT_EQ(stampa->title, QStringLiteral("SCHEDA PERSONALE"));
        ASSERT_EQ(stampa->pageCount(), 1);
        const report::ReportPage& pagina = stampa->pages[0];

        const report::TextItem* titolo = pagina.findText(caso.titolo);
        ASSERT_NE(titolo, nullptr);
        EXPECT_DOUBLE_EQ(titolo->pos.x(), m.larghezza / 2);
        EXPECT_DOUBLE_EQ(titolo->pos.y(), 3 * m.lh);
        EXPECT_EQ(titolo->align, report::Align::Center);

        EXPECT_EQ(testiSullaRiga(pagina, m.riga(0)), caso.a1);
        EXPECT_EQ(testiSullaRiga(pagina, m.riga(1)), caso.c3) << "B2, without a price, takes no row";
        EXPECT_EQ(pagina.findText(QStringLiteral("B2")), nullptr);
        const report::TextItem* prezzo = pagina.findText(caso.a1[4]);
        ASSERT_NE(prezzo, nullptr);
        EXPECT_NEAR(prezzo->pos.x(), m.x(CENTRI_PREZZI[0]), 1e-9);
        EXPECT_EQ(prezzo->align, report::Align::Center);
        EXPECT_EQ(prezzo->font, (report::ReportFont{QStringLiteral("TIMES NEW ROMAN"), 8}));
        const report::TextItem* descrizione = pagina.findText(caso.a1[1]);
        ASSERT_NE(descrizione, nullptr);
        EXPECT_NEAR(descrizione->pos.x(), m.x(56), 1e-9);

        const report::TextItem* fasce = pagina.findText(FASCE_BAR);
        ASSERT_NE(fasce, nullptr) << "thresholds above 0, the unused ones too";
        EXPECT_DOUBLE_EQ(fasce->pos.x(), m.larghezza / 2);
        EXPECT_NEAR(fasce->pos.y(), m.regola(1) + 2 * m.lh, 1e-9) << "2 LH under the last row's rule";
    }
    EXPECT_EQ(anteprime, 2);
}

TEST(TestoFasceListino, NamesTheBandsUpToTheFirstThresholdThatIsNotAboveZero)
{
    const struct {
        std::array<double, 4> soglie;
        const char* testo;
    } casi[] = {
        {{100, 500, NON_USATA, NON_USATA},
         "Fascia 1: da quantità maggiore di zero *** Fascia 2: oltre: 100 *** Fascia 3: oltre: 500 *** Fascia 4: "
         "oltre: 10.000.000 *** Fascia 5: oltre: 10.000.000"},
        {{0, 0, 0, 0}, "Fascia 1: da quantità maggiore di zero"},
        {{12.5, 0, 300, 400}, "Fascia 1: da quantità maggiore di zero *** Fascia 2: oltre: 12,5"},
    };
    for (const auto& caso : casi) {
        const REC_DETTAGLIO riga = rigaListino(1, "A1", "", "22", {1, 0, 0, 0, 0}, caso.soglie);
        EXPECT_EQ(dati::TESTO_FASCE_LISTINO(riga), QString::fromUtf8(caso.testo));
    }
}

// Rows are 1.3 LH apart from 5.5 LH; a row starts on a page while the previous
// one's rule is not below PH - 2 LH. The band line, 2 LH under the last rule,
// goes on a page of its own, under the table's heading, when it would fall below
// that limit: never off the page.
TEST_F(StampaListini, TheBandLineNeverFallsBelowTheLimitAndAFullLastPageSendsItToANewPage)
{
    const Misure m = misure();
    int righePagina = 1;
    while (m.regola(righePagina - 1) <= m.limite())
        ++righePagina;
    int conFasceSotto = 0; // the most rows under which the band line fits
    while (m.regola(conFasceSotto) + 2 * m.lh <= m.limite())
        ++conFasceSotto;
    ASSERT_LT(conFasceSotto, righePagina);

    for (const int righe : {conFasceSotto, conFasceSotto + 1, righePagina}) {
        SCOPED_TRACE(righe);
        std::vector<REC_DETTAGLIO> listino;
        for (int i = 1; i <= righe; ++i)
            listino.push_back(rigaListino(i, QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData(),
                                          "BIRRA", "22", {1, 0, 0, 0, 0}));
        files::writeRecords(listinoCategoria("BAR"), listino);
        const auto stampa = stampaGenerale(stampaCategoria(QStringLiteral("BAR"), 0));
        ASSERT_TRUE(stampa);

        const bool paginaSua = righe > conFasceSotto;
        ASSERT_EQ(stampa->pageCount(), paginaSua ? 2 : 1);
        const report::ReportPage& prima = stampa->pages[0];
        const report::ReportPage& ultima = stampa->pages.back();
        EXPECT_EQ(testiSullaRiga(prima, m.riga(righe - 1)).value(0), QStringLiteral("A%1").arg(righe, 3, 10, QLatin1Char('0')));
        const report::TextItem* fasce = ultima.findText(FASCE_BAR);
        ASSERT_NE(fasce, nullptr);
        EXPECT_LE(fasce->pos.y(), m.limite());
        EXPECT_NEAR(fasce->pos.y(), paginaSua ? 7.5 * m.lh : m.regola(righe - 1) + 2 * m.lh, 1e-9);
        if (!paginaSua)
            continue;
        EXPECT_EQ(prima.findText(FASCE_BAR), nullptr);
        EXPECT_NE(ultima.findText(QStringLiteral("Listino generale: BAR: imponibili")), nullptr);
        EXPECT_NE(ultima.findText(QStringLiteral("Prodotto")), nullptr);

        // Each page's frame: the ten column rules, twice as wide as the rules
        // under the rows, from the heading down to the page's last rule.
        const double ultimaRegola[] = {m.regola(righe - 1), 5.5 * m.lh};
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(p + 1);
            QList<double> colonne;
            int regoleRighe = 0;
            for (const report::LineItem& l : stampa->pages[p].lines()) {
                if (verticale(l)) {
                    colonne << (l.from.x() - m.sinistra()) / m.w;
                    EXPECT_NEAR(l.from.y(), 4 * m.lh, 1e-9);
                    EXPECT_NEAR(l.to.y(), ultimaRegola[p], 1e-9);
                    EXPECT_EQ(l.pen.width, 0.2);
                } else if (l.from.y() > 5.5 * m.lh + 1e-9) {
                    ++regoleRighe;
                    EXPECT_NEAR(l.from.x(), m.sinistra(), 1e-9);
                    EXPECT_NEAR(l.to.x(), m.x(154), 1e-9);
                    EXPECT_EQ(l.pen.width, 0.1);
                }
            }
            ASSERT_EQ(colonne.size(), 10);
            for (int c = 0; c < 10; ++c)
                EXPECT_NEAR(colonne[c], BORDI_COLONNE[c], 1e-9);
            EXPECT_EQ(regoleRighe, p == 0 ? righe : 0) << "a rule under each row";
        }
    }
}

// A category not in the table is not printed: the list opens as CLOTTO is left,
// and CONFERMA sends the focus back. A category without a list prints one empty
// page.
TEST_F(StampaListini, ACategoryIsChosenFromItsTableAndOneWithoutAListPrintsAnEmptyPage)
{
    const auto stampa = stampaGenerale(
        [this](TFSTAMPA_LISTINO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Stampa listino generale"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));
        EXPECT_EQ(f.RIVA->itemIndex(), 0);
        forms.then<TFLISTVIEW>(pickRecord(-1));
        forms.then<TFLISTVIEW>(pickRecord(2));
        attendiAnteprima();
        typeText(f.CLOTTO, QStringLiteral("PUB"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));

        click(f.BTIPADE);
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("RIST"));
        click(f.BCONF);
        },
        false);
    EXPECT_EQ(anteprime, 1);
    ASSERT_TRUE(stampa);
    ASSERT_EQ(stampa->pageCount(), 1);
    EXPECT_TRUE(stampa->pages[0].items.isEmpty());
}

// An existing list whose rows have no price prints its frame, the column titles
// and the band line.
TEST_F(StampaListini, AListWithoutPricesPrintsTheFrameAndTheBandLine)
{
    files::writeRecords(listinoCategoria("RIST"),
                        std::vector<REC_DETTAGLIO>{rigaListino(1, "A1", "BIRRA", "22", {0, 0, 0, 0, 0}, {0, 0, 0, 0})});
    const auto stampa = stampaGenerale(stampaCategoria(QStringLiteral("RIST"), 1));
    ASSERT_TRUE(stampa);
    ASSERT_EQ(stampa->pageCount(), 1);
    const report::ReportPage& pagina = stampa->pages[0];
    EXPECT_NE(pagina.findText(QStringLiteral("Listino generale: RIST: importi IVATI")), nullptr);
    EXPECT_NE(pagina.findText(QStringLiteral("Aliquota I.V.A.")), nullptr);
    EXPECT_EQ(pagina.findText(QStringLiteral("A1")), nullptr);
    const report::TextItem* fasce = pagina.findText(QStringLiteral("Fascia 1: da quantità maggiore di zero"));
    ASSERT_NE(fasce, nullptr);
    EXPECT_NEAR(fasce->pos.y(), 7.5 * misure().lh, 1e-9);
}

// A list that cannot be read is not printed as if it were empty: the error box
// names it, and the form stays for another choice.
TEST_F(StampaListini, AListThatCannotBeReadShowsTheErrorAndNoPreview)
{
    writeBytesFile(listinoCategoria("BAR"), QByteArray("non un listino"));
    messaggi.answer(ui::Button::Ok);
    const auto stampa = stampaGenerale(
        [](TFSTAMPA_LISTINO& f) {
            typeText(f.CLOTTO, QStringLiteral("BAR"));
            click(f.BCONF);
            EXPECT_TRUE(f.isVisible());
        },
        false);
    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_EQ(anteprime, 0);
    EXPECT_FALSE(stampa);
}

// The description box: Times New Roman 12 pixels high, 441 pixels wide.
TEST(TestiRigaListino, ADescriptionIsInLowerCaseAndCutWhereItsFirstLineEnds)
{
    const report::FontMetrics casella(report::ReportFont{QStringLiteral("Times New Roman"), 9});
    const double larghezza = 441 * 25.4 / 96;
    const struct {
        const char* nome;
        QString descrizione;
        bool traParole;
    } casi[] = {
        {"words", QStringLiteral("BIRRA ARTIGIANALE NON FILTRATA E NON PASTORIZZATA, RIFERMENTATA IN BOTTIGLIA "
                                 "CON LIEVITO E ZUCCHERO, DA SERVIRE FRESCA"),
         true},
        {"no blanks", QString(120, QLatin1Char('M')), false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString minuscola = caso.descrizione.toLower();
        const QString stampata = dati::TESTI_RIGA_LISTINO(
                                     rigaListino(1, "A1", caso.descrizione.toLatin1().constData(), "22", {1, 0, 0, 0, 0}),
                                     std::nullopt)
                                     .value(1);
        ASSERT_FALSE(stampata.isEmpty());
        EXPECT_TRUE(minuscola.startsWith(stampata)) << stampata.toStdString();
        EXPECT_LE(casella.width(stampata), larghezza);
        const QString resto = minuscola.mid(stampata.size());
        const QString seguito = caso.traParole ? resto.section(QLatin1Char(' '), 0, 1) : resto.left(1);
        EXPECT_GT(casella.width(stampata + seguito), larghezza) << "the next word does not fit";
        if (caso.traParole) {
            EXPECT_TRUE(resto.startsWith(QLatin1Char(' '))) << "cut between words";
        }
    }
    const REC_DETTAGLIO accentata = con(rigaListino(1, "A1", "", "22", {1, 0, 0, 0, 0}),
                                        [](REC_DETTAGLIO& r) { r.DESCRIZIONE = QStringLiteral("  BIRRA ÀMBRATA  "); });
    EXPECT_EQ(dati::TESTI_RIGA_LISTINO(accentata, std::nullopt).value(1), QStringLiteral("birra Àmbrata"))
        << "A to Z only";
}

// The party chooser hands the customer over; his own list is printed, not his
// category's.
TEST_F(StampaListini, ACustomersOwnListIsPrintedUnderHisName)
{
    DITTA_IN_MODIFICA = ditta(7, "BAR ROSSI", [](REC_DITTA& r) {
        r.DENOM2 = "DI MARIO ROSSI";
        r.PARIVA = "01234567890";
        r.CODFIS = "RSSMRA80A01H501U";
    });
    SEDE = sede(7, "BAR ROSSI", [](REC_SEDE& r) { r.LISEAN = "BAR"; });
    files::writeRecords(listini::PERCORSO_LISTINO_CLIENTE(7),
                        std::vector<REC_DETTAGLIO>{rigaListino(3, "C3", "FUSTO 20 L", "22", {70, 0, 0, 0, 0}, {0, 0, 0, 0})});
    const QString nome = QStringLiteral("BAR ROSSI DI MARIO ROSSI 01234567890 RSSMRA80A01H501U");
    forms.then<TFSTAMPA_LISTINO_CLIENTE>([&](TFSTAMPA_LISTINO_CLIENTE& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Stampa listino personalizzato"));
        EXPECT_EQ(f.RIVA->title(), QStringLiteral("Stampa il listino personalizzato"));
        EXPECT_EQ(f.LDITTA->text(), nome);
        chooseOption(*f.RIVA, 1);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    forms.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Preview: Listino importi IVATI per ") + nome);
        d.reject();
    });
    MOSTRA_FORM(QStringLiteral("FSTAMPA_LISTINO_CLIENTE"));

    report::ReportJob* job = ui::Form::instance<TFSTAMPA_LISTINO_CLIENTE>().stampa();
    ASSERT_NE(job, nullptr);
    const report::ReportDocument stampa = report::render(*job);
    ASSERT_EQ(stampa.pageCount(), 1);
    const report::ReportPage& pagina = stampa.pages[0];
    EXPECT_NE(pagina.findText(QStringLiteral("Listino importi IVATI per ") + nome), nullptr);
    EXPECT_EQ(testiSullaRiga(pagina, misure().riga(0)),
              (QStringList{"C3", "fusto 20 l", "PZ", "22", "85,40"}));
    EXPECT_EQ(pagina.findText(QStringLiteral("A1")), nullptr) << "the category's list stays out";
    EXPECT_NE(pagina.findText(QStringLiteral("Fascia 1: da quantità maggiore di zero")), nullptr);
}

// The PDF the printer would get, read back as text.
TEST_F(StampaListini, ThePdfHoldsTheTitleThePricesAndTheBandLine)
{
    stampaGenerale(stampaCategoria(QStringLiteral("BAR"), 1));
    report::ReportJob* job = ui::Form::instance<TFSTAMPA_LISTINO>().stampa();
    ASSERT_NE(job, nullptr);
    const QString pdf = cartella.file(QStringLiteral("LISTINO.PDF"));
    report::writePdf(*job, pdf);

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    ASSERT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    const QString testo = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_EQ(testo.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size(), 1);
    const QString righe = testo.simplified();
    for (const QString& atteso :
         {QStringLiteral("Listino generale: BAR: importi IVATI"),
          QStringLiteral("Codice Prodotto Un. Mis. Aliquota I.V.A. Fascia: 1 Fascia 2 Fascia 3 Fascia 4 Fascia 5"),
          QStringLiteral("A1 birra bionda 33 cl PZ 22 12,20 11,59 10,98"), QStringLiteral("C3 fusto 20 l PZ ESENTE 80,50"),
          FASCE_BAR})
        EXPECT_TRUE(righe.contains(atteso)) << atteso.toStdString() << "\n" << testo.toStdString();
    EXPECT_FALSE(righe.contains(QStringLiteral("B2")));
}

} // namespace test_stampa_listino
