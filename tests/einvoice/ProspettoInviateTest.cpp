// "Mostra i dati Sdi delle fatture emesse": which documents the choices list
// and in which order (the registers, the date order, the rejected ones, the
// customer filter), their number texts and totals, a document the totals
// refuse, and the notes of a rejection as printed. The CSV and the printout
// are a golden case (tests/golden/FSDI_PROSPETTO_INVIATE-*).

#include "einvoice/USDI_PROSPETTO_INVIATE.h"

#include "core/UCSV.h"
#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/ULISTVIEW.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QPushButton>

#include <optional>
#include <utility>
#include <vector>

namespace test_prospetto_sdi {

constexpr int PROSPETTO_INVIATE = 315;       // "Invia Fatture > Mostra i dati Sdi delle fatture emesse"
constexpr int PROSPETTO_INVIATE_TERZI = 339; // "Sdi di Terzi > Mostra i dati Sdi delle fatture emesse"
const QDateTime MOMENTO(QDate(2025, 2, 3), QTime(10, 15, 0));
const QString TITOLO = QStringLiteral("Dati Sdi delle fatture e note di credito emesse");

QString fixture()
{
    return files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"), QStringLiteral("../fixtures/prospetto_sdi.txt"));
}

Periodo periodo(const QString& dal, const QString& al)
{
    const double d = *files::parseDayCount(dal);
    const double a = *files::parseDayCount(al);
    return {d, a, files::dateFromDayCount(d).year(), files::dateFromDayCount(a).year()};
}

// The form's choices as a test sets them.
struct Scelte {
    int documenti = dati::DOCUMENTI_SDI::TUTTI;
    bool perData = false;
    bool soloScartati = false;
};

void scegli(TFSDI_PROSPETTO_INVIATE& f, const Scelte& s)
{
    chooseOption(*f.STATOP, s.documenti);
    if (f.CORDINA->isChecked() != s.perData)
        tick(*f.CORDINA);
    if (f.CSCARTATI->isChecked() != s.soloScartati)
        tick(*f.CSCARTATI);
}

// The second field of each row of the CSV (its two heading lines aside): the numbers listed.
QStringList numeriNelCsv()
{
    QStringList numeri;
    const QStringList righe = QString::fromLatin1(readBytes(PERCORSO_DATI_SDI_FATTURE())).split(QStringLiteral("\r\n"));
    for (qsizetype i = 2; i < righe.size(); ++i)
        if (!righe[i].isEmpty())
            numeri << righe[i].section(QLatin1Char(';'), 1, 1);
    return numeri;
}

QString percorsoDocumenti()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("DOCUMENTI.DAT"));
}

// FSDI_PROSPETTO_INVIATE <dal> <al> [STATOP] [ordina] [scartati]: the form
// from the menu, the choices made, the report confirmed. Outputs:
// DATI_SDI_FATTURE.CSV and report.txt (the list at a fixed moment).
GoldenOutputs prospettoGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_EINVOICE();
    const Scelte scelte{parole.value(2, QStringLiteral("2")).toInt(), parole.value(3) == QLatin1String("ordina"),
                        parole.value(4) == QLatin1String("scartati")};
    DialogScript script;
    useFromMenu<TFSDI_PROSPETTO_INVIATE>(
        script, PROSPETTO_INVIATE,
        [&](TFSDI_PROSPETTO_INVIATE& f) {
            scegli(f, scelte);
            searchPeriod(f, parole.value(0), parole.value(1));
        },
        {.previews = 1});
    ui::destroyForms();
    const QByteArray csv = readBytes(PERCORSO_DATI_SDI_FATTURE());
    FileCsv ancora;
    StampaElencoStock stampa(dati::PROSPETTO_SDI_INVIATE(
        periodo(parole.value(0), parole.value(1)),
        {.documenti = scelte.documenti, .perData = scelte.perData, .soloScartati = scelte.soloScartati}, TITOLO,
        MOMENTO, ancora));
    return {{QStringLiteral("DATI_SDI_FATTURE.CSV"), csv},
            {QStringLiteral("report.txt"), dumpReport(report::render(stampa)).toUtf8()}};
}

class ProspettoSdi : public testing::Test {
protected:
    ProspettoSdi()
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_EINVOICE();
        writeRecordFiles(fixture(), cartella.path());
    }
    void TearDown() override { ui::destroyForms(); }

    // The form from the menu action, the choices made, the period confirmed.
    void conferma(const Scelte& s, const QString& dal = QStringLiteral("01/01/2024"),
                  const QString& al = QStringLiteral("31/12/2025"), int azione = PROSPETTO_INVIATE)
    {
        DialogScript script;
        useFromMenu<TFSDI_PROSPETTO_INVIATE>(
            script, azione,
            [&](TFSDI_PROSPETTO_INVIATE& f) {
                EXPECT_EQ(f.windowTitle(), TITOLO);
                scegli(f, s);
                searchPeriod(f, dal, al);
                EXPECT_TRUE(f.BAPRI->isVisible());
            },
            {.previews = 1});
    }

    TempFolder cartella;
};

TEST_F(ProspettoSdi, TheChoicesListTheirRegistersInTheirOrder)
{
    using namespace dati::DOCUMENTI_SDI;
    struct Caso {
        const char* nome;
        Scelte scelte;
        QStringList numeri;
        QString dal = QStringLiteral("01/01/2024");
    };
    const Caso casi[] = {
        {"year after year, the registers in turn, those of the deposits last",
         {},
         {"90", "1/A", "1/B", "7/E", "1/NC", "3/F_7"}},
        {"by date across every register", {.perData = true}, {"90", "1/B", "3/F_7", "1/NC", "7/E", "1/A"}},
        {"the invoices alone", {.documenti = SOLO_FATTURE}, {"90", "1/A", "1/B", "7/E", "3/F_7"}},
        {"the invoices alone by date", {.documenti = SOLO_FATTURE, .perData = true}, {"90", "1/B", "3/F_7", "7/E", "1/A"}},
        {"the credit notes alone", {.documenti = SOLO_NOTE_CREDITO}, {"1/NC"}},
        {"the rejected ones: a discard NS and a refusal of outcome EC02", {.soloScartati = true}, {"1/A", "1/B"}},
        {"a period from 11/01/2025", {}, {"1/A", "7/E", "1/NC", "3/F_7"}, QStringLiteral("11/01/2025")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        conferma(c.scelte, c.dal);
        EXPECT_EQ(numeriNelCsv(), c.numeri);
        // the work file holds the documents listed, in the list's order
        QStringList numeri;
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(percorsoDocumenti()))
            numeri << QString::number(d.NUMERO);
        QStringList attesi;
        for (const QString& n : c.numeri)
            attesi << n.section(QLatin1Char('/'), 0, 0);
        EXPECT_EQ(numeri, attesi);
    }
}

TEST_F(ProspettoSdi, ACreditNoteCountsNegativeInItsRowAndTheTotal)
{
    conferma({.documenti = dati::DOCUMENTI_SDI::SOLO_NOTE_CREDITO});
    const QString csv = QString::fromLatin1(readBytes(PERCORSO_DATI_SDI_FATTURE()));
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\n12/01/2025;1/NC;BIRRERIA ROSSI DI MARIO ROSSI 01234567890;-61,00;;;; \r\n")))
        << qPrintable(csv);

    FileCsv ancora;
    StampaElencoStock stampa(dati::PROSPETTO_SDI_INVIATE(periodo(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025")),
                                                         {.documenti = dati::DOCUMENTI_SDI::TUTTI}, TITOLO, MOMENTO,
                                                         ancora));
    const report::ReportPage pagina = report::render(stampa).pages.first();
    EXPECT_TRUE(pagina.findText(QStringLiteral("-61,00")));
    // 4 x 122,00 - 61,00
    EXPECT_TRUE(pagina.findText(QStringLiteral("TOTALE   ") + numeri::FORMATTA_NUMERO(12, 2, 427)));
}

// "Solo i documenti scartati" takes a document whose last notification is a
// rejection: a discard "NS", or any notification of outcome exactly "EC02"
// (the customer's refusal, whose code "NE" or "EC" stays the last). The DDT
// invoice 1/B of the fixture, refused with an "NE" of outcome EC02, is changed
// case by case: its last code, and an entry after its history or none.
TEST_F(ProspettoSdi, OnlyTheRejectedTakesEveryDocumentWhoseLastNotificationRejectedIt)
{
    struct Caso {
        const char* nome;
        const char* ultimoCodice;
        std::optional<std::pair<const char*, const char*>> poi; // code and outcome of the entry added
        bool senzaStoria;
        bool elencata;
    };
    const Caso casi[] = {
        {"an NE of outcome EC02", "NE", {}, false, true},
        {"an EC of outcome EC02", "EC", std::pair{"EC", "EC02"}, false, true},
        {"a later NE of outcome EC01", "NE", std::pair{"NE", "EC01"}, false, false},
        {"sent again after the refusal", "", std::pair{"--", ""}, false, false},
        {"a discard whose history is missing", "NS", {}, true, true},
    };
    const QString cartellaDdt = files::joinPath(cartella.path(), QStringLiteral("2025/FATTURE_DDT"));
    const QString registro = files::joinPath(cartellaDdt, QStringLiteral("REGISTRO.DAT"));
    const QString storia = files::joinPath(cartellaDdt, QStringLiteral("1.SDI"));
    const std::vector<REC_DOCUMENTO> documenti = files::readRecords<REC_DOCUMENTO>(registro);
    const std::vector<REC_STATO_SDI> voci = files::readRecords<REC_STATO_SDI>(storia);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<REC_DOCUMENTO> registrati = documenti;
        registrati.front().ULTIMO_CODICE_SDI = QString::fromLatin1(c.ultimoCodice);
        files::writeRecords(registro, registrati);
        std::vector<REC_STATO_SDI> storiaCaso = voci;
        if (c.poi) {
            REC_STATO_SDI voce = voci.back();
            voce.CODICE_NOTIFICA = QString::fromLatin1(c.poi->first);
            voce.ESITO = QString::fromLatin1(c.poi->second);
            storiaCaso.push_back(voce);
        }
        if (c.senzaStoria)
            QFile::remove(storia);
        else
            files::writeRecords(storia, storiaCaso);

        FileCsv csv;
        const ElencoStock elenco = dati::PROSPETTO_SDI_INVIATE(
            periodo(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2025")), {.soloScartati = true}, TITOLO,
            MOMENTO, csv);
        QStringList numeri;
        for (const QStringList& riga : elenco.righe)
            numeri << riga.value(0).section(QLatin1Char('\n'), 0, 0);
        EXPECT_EQ(numeri, (c.elencata ? QStringList{"1/A", "1/B"} : QStringList{"1/A"}));
    }
}

TEST_F(ProspettoSdi, TheCustomerFilterListsThatPartysDocumentsUntilAPickerClosedEmpty)
{
    DialogScript script;
    script.then<TFSDI_PROSPETTO_INVIATE>([&](TFSDI_PROSPETTO_INVIATE& f) {
        activate(f);
        EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
        EXPECT_EQ(f.STATOP->itemIndex(), dati::DOCUMENTI_SDI::TUTTI);
        click(f.BLISTA);
        EXPECT_EQ(f.cliente(), 1);
        EXPECT_TRUE(f.FILTRO->text().startsWith(QStringLiteral("BIRRERIA ROSSI DI MARIO ROSSI TORINO")))
            << qPrintable(f.FILTRO->text());
        searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2025"));
        EXPECT_EQ(numeriNelCsv(), (QStringList{"90", "1/B", "1/NC"}));
        EXPECT_EQ(f.cliente(), 1) << "the filter stays for the next report";

        click(f.BLISTA);
        EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
        searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2025"));
        EXPECT_EQ(numeriNelCsv().size(), 6);
        click(f.BABBANDONA);
    });
    // the picker, the preview, the picker left without a choice, the preview
    script.then<TFLISTVIEW>(pickRecord(1));
    closePreviews(script, 1);
    script.then<TFLISTVIEW>(pickRecord(-1));
    closePreviews(script, 1);
    ESEGUI_GESTORE(*CERCA_AZIONE(PROSPETTO_INVIATE_TERZI));
}

// A document whose lines hold a sixth VAT rate cannot be totalled: the report
// stops with a message naming it and writes nothing; it lists no zero.
TEST_F(ProspettoSdi, ADocumentOfSixRatesStopsTheReportWithItsMessage)
{
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 1; i <= 6; ++i)
        righe.push_back(dettaglio(i, QStringLiteral("BIONDA-33"), 1, [i](REC_DETTAGLIO& r) {
            r.PREZZO = 10;
            r.ALIQUOTA_IVA = 3 + i;
        }));
    files::writeRecords(files::joinPath(cartella.path(), QStringLiteral("2025/FATTURE_ACC/1.DTT")), righe);
    files::writeRecords(percorsoDocumenti(), std::vector<REC_DOCUMENTO>{});
    const QByteArray prima = readBytes(percorsoDocumenti());

    MessageScript messaggi;
    messaggi.allowUnscripted();
    DialogScript script;
    int aperte = 0;
    useFromMenu<TFSDI_PROSPETTO_INVIATE>(
        script, PROSPETTO_INVIATE,
        [&](TFSDI_PROSPETTO_INVIATE& f) {
            searchPeriod(f, QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"));
            ASSERT_EQ(messaggi.texts().size(), 1);
            EXPECT_TRUE(messaggi.texts().value(0).contains(QStringLiteral("N. 7 DEL 14/01/2025")))
                << qPrintable(messaggi.texts().value(0));
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_FALSE(QFile::exists(PERCORSO_DATI_SDI_FATTURE()));
            EXPECT_EQ(readBytes(percorsoDocumenti()), prima);

            chooseOption(*f.STATOP, dati::DOCUMENTI_SDI::SOLO_NOTE_CREDITO);
            searchPeriod(f, QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"));
            EXPECT_EQ(numeriNelCsv(), QStringList{"1/NC"});
        },
        {.previews = 1, .previewsOpened = &aperte});
    EXPECT_EQ(aperte, 1);
}

// The notes of a rejection are wrapped to the messages' column, each line no
// larger than the one before and none below 6.5 points; the other lines of
// the column fitted alone.
TEST_F(ProspettoSdi, TheNotesOfARejectionAreWrappedUnderItsHistoryLine)
{
    FileCsv csv;
    StampaElencoStock stampa(dati::PROSPETTO_SDI_INVIATE(periodo(QStringLiteral("15/01/2025"), QStringLiteral("15/01/2025")),
                                                         {}, TITOLO, MOMENTO, csv));
    const QString dump = dumpReport(report::render(stampa));
    const report::ReportPage pagina = report::render(stampa).pages.first();
    const report::TextItem* scarto = pagina.findText(QStringLiteral("16/01/2025 NS Notifica di scarto"));
    ASSERT_NE(scarto, nullptr) << qPrintable(dump);
    const QString nota = QStringLiteral("1.4.1.1 IdFiscaleIVA del cessionario/committente non valido Verificare la "
                                        "partita IVA del cliente nell'anagrafe tributaria prima di inviare di nuovo "
                                        "la fattura");
    // the texts under the rejection's line in its column, top to bottom
    std::vector<const report::TextItem*> sotto;
    for (const report::ReportItem& item : pagina.items) {
        const auto* t = std::get_if<report::TextItem>(&item);
        if (t && t->pos.y() > scarto->pos.y() + 0.1 && std::abs(t->pos.x() - scarto->pos.x()) < 0.01)
            sotto.push_back(t);
    }
    std::sort(sotto.begin(), sotto.end(), [](auto* a, auto* b) { return a->pos.y() < b->pos.y(); });
    ASSERT_GE(sotto.size(), 3u) << qPrintable(dump);
    QStringList parti;
    double prima = 9.5;
    for (const report::TextItem* t : sotto) {
        parti << t->text;
        EXPECT_LE(t->font.pointSize, prima);
        EXPECT_GE(t->font.pointSize, 6.5);
        prima = t->font.pointSize;
    }
    EXPECT_EQ(parti.join(QLatin1Char(' ')), nota);
    EXPECT_TRUE(csv.bytes().find(";15/01/2025 NS Notifica") == std::string::npos);
    EXPECT_NE(csv.bytes().find("; 16/01/2025 NS Notifica di scarto 00305 1.4.1.1 IdFiscaleIVA"), std::string::npos);
}

} // namespace test_prospetto_sdi

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FSDI_PROSPETTO_INVIATE"), test_prospetto_sdi::prospettoGolden}},
                   QStringLiteral("einvoice_prospetto_tests"));
}
