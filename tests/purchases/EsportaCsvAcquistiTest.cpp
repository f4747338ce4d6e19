// The CSV exports of purchase documents, from the menu: the goods-in DDTs
// ("Esporta carichi da DDT in CSV") and the purchase documents of each kind or
// of all five ("Esporta i dati in CSV (excel)"). Their files from one fixture
// are golden cases (tests/golden/FACQ_ESPORTA_CSV_*); here the caption of each
// action, the file opened as soon as it is written, the due-date text, the
// years read, and what a bad period or a damaged register leaves behind.

#include "purchases/UACQ_ESPORTA_CSV_DDT.h"
#include "purchases/UACQ_ESPORTA_CSV_FATTURE.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/DateEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/OpenedDocuments.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace test_esporta_acquisti {

constexpr int ESPORTA_DDT = 219;       // "Carichi da DDT" > "Esporta carichi da DDT in CSV"
constexpr int ESPORTA_DIFFERITE = 228; // "Fatture differite di DDT" > "Esporta i dati in CSV (excel)", MODO 12
constexpr int ESPORTA_TUTTI = 267;     // "Situazioni costi " > "Estrai i dati in CSV (excel)", MODO 19

void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("esporta_acquisti.txt")), CARTELLA_BASE);
}

// An export of the menu action over a period, as the user runs it, with what
// the test checks in the form after the run.
template <class F>
void esportaDaMenu(int azione, const QString& dal, const QString& al,
                   const std::function<void(F&)>& dopo = {})
{
    DialogScript script;
    useFromMenu<F>(script, azione, [&](F& f) {
        searchPeriod(f, dal, al);
        if (dopo)
            dopo(f);
    });
}

// FACQ_ESPORTA_CSV_DDT <dal> <al>. Output: EXP_DDT_ACQUISTI.CSV.
GoldenOutputs esportaDdtDaMenu(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_PURCHASES();
    const OpenedDocuments aperture;
    esportaDaMenu<TFACQ_ESPORTA_CSV_DDT>(ESPORTA_DDT, parole.value(0), parole.value(1));
    ui::destroyForms();
    EXPECT_EQ(aperture.list(), QStringList{PERCORSO_EXP_DDT_ACQUISTI_CSV()});
    return {{QStringLiteral("EXP_DDT_ACQUISTI.CSV"), readBytes(PERCORSO_EXP_DDT_ACQUISTI_CSV())}};
}

// FACQ_ESPORTA_CSV_FATTURE <menu action> <dal> <al>. Output: EXP_DOC_ACQUISTI.CSV.
GoldenOutputs esportaDocumentiDaMenu(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_PURCHASES();
    const OpenedDocuments aperture;
    esportaDaMenu<TFACQ_ESPORTA_CSV_FATTURE>(parole.value(0).toInt(), parole.value(1), parole.value(2));
    ui::destroyForms();
    EXPECT_EQ(aperture.list(), QStringList{PERCORSO_EXP_DOC_ACQUISTI_CSV()});
    return {{QStringLiteral("EXP_DOC_ACQUISTI.CSV"), readBytes(PERCORSO_EXP_DOC_ACQUISTI_CSV())}};
}

class EsportaAcquisti : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_PURCHASES();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    OpenedDocuments aperture;
};

// Each action shows its caption and its file; the export opens the file it
// wrote at once and offers it again; a key typed into a date withdraws it.
template <class F>
void provaAzione(int azione, const QString& caption, const QString& percorso, const OpenedDocuments& aperture)
{
    SCOPED_TRACE(caption.toStdString());
    const qsizetype primaDi = aperture.list().size();
    DialogScript script;
    useFromMenu<F>(script, azione, [&](F& f) {
        EXPECT_EQ(f.windowTitle(), caption);
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + percorso);
        EXPECT_FALSE(f.BAPRI->isVisible());
        searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
        EXPECT_TRUE(QFile::exists(percorso));
        EXPECT_EQ(aperture.list().mid(primaDi), QStringList{percorso}) << "opened as soon as written";
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        click(f.BAPRI);
        EXPECT_EQ(aperture.list().mid(primaDi), (QStringList{percorso, percorso}));
        searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
        EXPECT_TRUE(f.BAPRI->isVisible()) << "a second export runs";
        f.DALLADATA->setFocus();
        typeKeys(f, QStringLiteral("1"));
        EXPECT_FALSE(f.BAPRI->isVisible());
    });
    QFile::remove(percorso);
}

TEST_F(EsportaAcquisti, EachActionShowsItsCaptionAndOpensTheFileItWrote)
{
    provaAzione<TFACQ_ESPORTA_CSV_DDT>(ESPORTA_DDT, QStringLiteral("Esporta i dati dei DDT di carico merci acquistate"),
                                       PERCORSO_EXP_DDT_ACQUISTI_CSV(), aperture);
    const std::pair<int, const char*> azioni[] = {
        {ESPORTA_DIFFERITE, "Esporta i dati delle fatture differite di merci acquistate"},
        {241, "Esporta i dati delle fatture accompagnatorie di merci acquistate"},
        {249, "Esporta i dati dei documenti diversi da fatture di merci acquistate"},
        {257, "Esporta i dati delle  spese e costi di funzionamento"},
        {276, "Esporta i dati delle Note di Credito da fornitori"},
        {ESPORTA_TUTTI, "Esporta i dati degli acquisti e spese"},
    };
    for (const auto& [azione, caption] : azioni)
        provaAzione<TFACQ_ESPORTA_CSV_FATTURE>(azione, QString::fromUtf8(caption), PERCORSO_EXP_DOC_ACQUISTI_CSV(),
                                               aperture);
}

// Each kind exports only its own register: the documents' numbers and
// supplier's numbers of its rows.
TEST_F(EsportaAcquisti, EachKindExportsItsOwnRegisterAndNoTaxPayment)
{
    const std::pair<int, QList<QByteArray>> casi[] = {
        {ESPORTA_DIFFERITE, {"3;30/12/2023;F-77", "3;30/12/2023;F-77", "3;30/12/2023;F-77", "1;15/01/2024;F-3"}},
        {241, {"5;18/12/2023;2023/991", "5;18/12/2023;2023/991"}},
        {249, {"1;09/01/2024;BOLLA-5"}},
        {257, {"1;11/01/2024;1/2024"}},
        {276, {"1;13/01/2024;NC-1"}},
    };
    for (const auto& [azione, attese] : casi) {
        SCOPED_TRACE(azione);
        esportaDaMenu<TFACQ_ESPORTA_CSV_FATTURE>(azione, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
        QList<QByteArray> trovate;
        for (const QByteArray& riga : csvRows(PERCORSO_EXP_DOC_ACQUISTI_CSV()))
            trovate << riga.split(';').mid(1, 3).join(';');
        EXPECT_EQ(trovate, attese);
    }
}

TEST_F(EsportaAcquisti, TheDueDatesNameEachInstallmentBeforeTheLast)
{
    struct Caso {
        std::int32_t rate;
        const char* atteso;
    };
    const Caso casi[] = {
        {0, " scad. pag.31/05/2024"},
        {1, " scad. pag.31/05/2024"},
        {2, "1^rata31/01/2024 scad. pag.31/05/2024"},
        {3, "1^rata31/01/2024-2^rata29/02/2024 scad. pag.31/05/2024"},
        {5, "1^rata31/01/2024-2^rata29/02/2024-3^rata31/03/2024-4^rata30/04/2024 scad. pag.31/05/2024"},
    };
    REC_DOCUMENTO d = dati::nuovo<REC_DOCUMENTO>();
    d.SCADENZA_RATA_1 = files::dayCountFromDate(QDate(2024, 1, 31));
    d.SCADENZA_RATA_2 = files::dayCountFromDate(QDate(2024, 2, 29));
    d.SCADENZA_RATA_3 = files::dayCountFromDate(QDate(2024, 3, 31));
    d.SCADENZA_RATA_4 = files::dayCountFromDate(QDate(2024, 4, 30));
    d.DATA_SCADENZA = files::dayCountFromDate(QDate(2024, 5, 31));
    for (const Caso& c : casi) {
        d.STATO_DOCUMENTO = c.rate;
        EXPECT_EQ(SCADENZE_ESPORTA_ACQUISTI(d), c.atteso) << c.rate << " installments";
    }
}

// 2038 has no year folder of its own: a period that ends in it reads 2037
// once, and no year is read in place of another.
TEST_F(EsportaAcquisti, APeriodEndingIn2038ReadsItsLastManagedYearOnce)
{
    esportaDaMenu<TFACQ_ESPORTA_CSV_DDT>(ESPORTA_DDT, QStringLiteral("01/12/2037"), QStringLiteral("31/01/2038"));
    EXPECT_EQ(csvRows(PERCORSO_EXP_DDT_ACQUISTI_CSV()).size(), 1);
    esportaDaMenu<TFACQ_ESPORTA_CSV_FATTURE>(ESPORTA_TUTTI, QStringLiteral("01/12/2037"), QStringLiteral("31/01/2038"));
    const QList<QByteArray> righe = csvRows(PERCORSO_EXP_DOC_ACQUISTI_CSV());
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe.front().startsWith("10/12/2037;1;")) << righe.front().toStdString();
}

TEST_F(EsportaAcquisti, AnUnreadableOrInvertedPeriodWritesAndOpensNothing)
{
    for (const auto& [dal, al] : {std::pair{"31/01/2024", "01/01/2024"}, std::pair{"31/02/2024", "01/03/2024"},
                                  std::pair{"01/01/2024", "  /  /    "}}) {
        SCOPED_TRACE(dal);
        auto controlla = [](auto& f) {
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        };
        esportaDaMenu<TFACQ_ESPORTA_CSV_DDT>(ESPORTA_DDT, QLatin1String(dal), QLatin1String(al),
                                             std::function<void(TFACQ_ESPORTA_CSV_DDT&)>(controlla));
        esportaDaMenu<TFACQ_ESPORTA_CSV_FATTURE>(ESPORTA_TUTTI, QLatin1String(dal), QLatin1String(al),
                                                 std::function<void(TFACQ_ESPORTA_CSV_FATTURE&)>(controlla));
        EXPECT_FALSE(QFile::exists(PERCORSO_EXP_DDT_ACQUISTI_CSV()));
        EXPECT_FALSE(QFile::exists(PERCORSO_EXP_DOC_ACQUISTI_CSV()));
        EXPECT_TRUE(aperture.list().isEmpty());
    }
}

// A register that cannot be read ends the export with the runtime's error box:
// the file of the export before stays as it was, nothing is opened, and the
// next export runs once the register is mended.
TEST_F(EsportaAcquisti, ADamagedRegisterEndsTheExportWithItsErrorAndTheNextOneRuns)
{
    const QString registro = files::joinPath(CARTELLA_BASE, QStringLiteral("2024/ACQ_CARDDT/REGISTRO.DAT"));
    const QByteArray intatto = readBytes(registro);
    writeBytesFile(PERCORSO_EXP_DDT_ACQUISTI_CSV(), "prima\r\n");
    writeBytesFile(registro, intatto + "x"); // no longer a whole number of records
    MessageScript errori;
    errori.allowUnscripted();
    DialogScript script;
    useFromMenu<TFACQ_ESPORTA_CSV_DDT>(script, ESPORTA_DDT, [&](TFACQ_ESPORTA_CSV_DDT& f) {
        searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
        EXPECT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(errori.texts().value(0).contains(QStringLiteral("REGISTRO.DAT")));
        EXPECT_FALSE(f.BAPRI->isVisible());
        EXPECT_EQ(readBytes(PERCORSO_EXP_DDT_ACQUISTI_CSV()), QByteArray("prima\r\n"));
        EXPECT_TRUE(aperture.list().isEmpty());

        writeBytesFile(registro, intatto);
        searchPeriod(f, QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"));
        EXPECT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(csvRows(PERCORSO_EXP_DDT_ACQUISTI_CSV()).size(), 4);
        EXPECT_EQ(aperture.list(), QStringList{PERCORSO_EXP_DDT_ACQUISTI_CSV()});
    });
}

} // namespace test_esporta_acquisti
