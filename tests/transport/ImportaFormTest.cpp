// "Importa gli ordini da file CSV" driven as the user drives it: the file chosen
// with "&Sfoglia", the period typed, CONFERMA; what a check that fails stops;
// every write step of a new customer's order failing in turn; the menu item
// that opens it only for the company it was set up for.

#include "transport/UPROD_IMPORTA.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/Paths.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TextEdit.h"
#include "transport/UFORMS_TRANSPORT.h"
#include "transport/UKIT_IMPORTA_ORDINI.h"

#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

using files::joinPath;

namespace test_importa_form {

// "Importa Ordini da file" of the menu "Ordini da evadere".
constexpr int AZIONE_IMPORTA = 374;

QString ordiniTxt()
{
    return FILE_TEMP(QStringLiteral("ORDINI.TXT"));
}

QStringList righe(const QListWidget& lista)
{
    QStringList out;
    for (int i = 0; i < lista.count(); ++i)
        out << lista.item(i)->text();
    return out;
}

// The file, the period of March 2025, the focus into CONFERMA and the click.
void conferma(TFPROD_IMPORTA& f, const QString& file, const QString& dal = QStringLiteral("01/03/2025"),
              const QString& al = QStringLiteral("31/03/2025"))
{
    f.EFILEORDINI->setText(file);
    f.DALLADATA->setText(dal);
    f.ALLADATA->setText(al);
    f.BCONF->setFocus();
    click(f.BCONF);
}

// The order file holding only the lines of the orders whose number is given, with its heading.
QString fileDegliOrdini(const QStringList& numeri)
{
    const QList<QByteArray> tutte = readBytes(fixturePath(QStringLiteral("importa_ordini.csv"))).split('\n');
    QByteArray scelte = tutte.front() + '\n';
    for (const QByteArray& riga : tutte) {
        for (const QString& n : numeri) {
            if (riga.startsWith(n.toLatin1() + ';'))
                scelte += riga + '\n';
        }
    }
    const QString percorso = joinPath(CARTELLA_BASE, QStringLiteral("ordini.csv"));
    writeBytesFile(percorso, scelte);
    return percorso;
}

class ImportaForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeRecordFiles(fixturePath(QStringLiteral("importa_ordini.txt")), CARTELLA_BASE);
        REGISTRA_FORMS_TRANSPORT();
    }

    TempFolder dati;
};

} // namespace test_importa_form

using namespace test_importa_form;

TEST_F(ImportaForm, TheFileChosenIsImportedAndTheListSaysWhatHappened)
{
    const QString file = fixturePath(QStringLiteral("importa_ordini.csv"));
    QStringList elenco;
    DialogScript script;
    script.then<TFPROD_IMPORTA>([&](TFPROD_IMPORTA& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Importa gli ordini da file CSV"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("EFILEORDINI"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        click(f.BFATTURE);
        conferma(f, f.EFILEORDINI->text());
        elenco = righe(*f.RISULTATO);
        EXPECT_EQ(f.EFILEORDINI->text(), QString()) << "the form is ready for the next file";
        EXPECT_EQ(focusedControl(f), QStringLiteral("EFILEORDINI"));
        click(f.BABBANDONA);
    });
    script.then<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("OpenD"));
        d.selectFile(file);
        QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
    });
    MOSTRA_FORM(QStringLiteral("FPROD_IMPORTA"));

    EXPECT_EQ(elenco.size(), 5);
    EXPECT_EQ(elenco.value(0), QStringLiteral("NUOVO CLIENTE ord. 102 ENOTECA NUOVA SRL"));
    EXPECT_EQ(elenco.value(4), QStringLiteral("TOTALE ORDINI REGISTRATI: 3"));
    const QByteArray letto = readBytes(file);
    EXPECT_EQ(readBytes(ordiniTxt()),
              QByteArray::fromStdString(dati::PREPARA_FILE_ORDINI(std::string_view(letto.constData(),
                                                                                    static_cast<std::size_t>(letto.size())))));
}

// A check that fails stops the click: nothing is copied, read or written.
TEST_F(ImportaForm, ACheckThatFailsStopsTheClick)
{
    const QString file = fixturePath(QStringLiteral("importa_ordini.csv"));
    const struct {
        const char* caso;
        QString file;
        QString dal;
        QString al;
        QStringList messaggi;
        const char* campo;
    } casi[] = {
        {"a file that is not there", joinPath(CARTELLA_BASE, QStringLiteral("NESSUNO.CSV")),
         QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"), {QStringLiteral("File ORDINI non trovato")},
         "EFILEORDINI"},
        {"no start date", file, QString(), QStringLiteral("31/03/2025"), {}, "DALLADATA"},
        {"the end before the start", file, QStringLiteral("01/03/2025"), QStringLiteral("28/02/2025"), {},
         "ALLADATA"},
    };
    const auto prima = dataFiles(dati.path());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        DialogScript script;
        script.then<TFPROD_IMPORTA>([&](TFPROD_IMPORTA& f) {
            activate(f);
            // one click on CONFERMA, the focus still in the file field
            f.EFILEORDINI->setText(c.file);
            f.DALLADATA->setText(c.dal);
            f.ALLADATA->setText(c.al);
            click(f.BCONF);
            EXPECT_EQ(focusedControl(f), QString::fromLatin1(c.campo));
            EXPECT_EQ(f.RISULTATO->count(), 0);
            click(f.BABBANDONA);
        });
        if (!c.messaggi.isEmpty())
            script.then<QFileDialog>([](QFileDialog& d) { d.reject(); });
        MOSTRA_FORM(QStringLiteral("FPROD_IMPORTA"));
        EXPECT_EQ(messaggi.texts(), c.messaggi);
        EXPECT_FALSE(files::fileExists(ordiniTxt()));
        EXPECT_EQ(dataFiles(dati.path()), prima);
    }
}

// The new customer and its order are one unit of work: a write that fails
// anywhere in it leaves no customer, no seat and no order.
TEST(ImportaFormScritture, EveryFailingStepOfANewCustomersOrderLeavesTheFiles)
{
    QString file;
    const auto semina = [&] {
        writeRecordFiles(fixturePath(QStringLiteral("importa_ordini.txt")), CARTELLA_BASE);
        file = fileDegliOrdini({QStringLiteral("102")});
    };
    expectEveryFailingStepLeavesTheFiles(semina, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_TRANSPORT();
        int passi = 0;
        DialogScript script;
        script.then<TFPROD_IMPORTA>([&](TFPROD_IMPORTA& f) {
            activate(f);
            f.EFILEORDINI->setText(file);
            f.DALLADATA->setText(QStringLiteral("01/03/2025"));
            f.ALLADATA->setText(QStringLiteral("31/03/2025"));
            f.BCONF->setFocus();
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            click(f.BABBANDONA);
        });
        MOSTRA_FORM(QStringLiteral("FPROD_IMPORTA"));
        return passi;
    }, 10); // the order file's copy, the index, the two seat files, the register, the order's two files, the journals and the stock files
}

TEST_F(ImportaForm, TheMenuItemOpensTheFormOnlyForTheCompanyOfTheSettingsFile)
{
    const QString impostazione = joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(FILE_IMPORTA_ORDINI));
    INTESTAZIONE = sede(0, "BIRRIFICIO TORVENAL", [](REC_SEDE& s) { s.PARIVA = "09876543217"; });

    writeBytesFile(impostazione, QByteArray("01234567897\r\n"));
    {
        DialogScript nessunForm; // a form shown would fail the test
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_IMPORTA));
    }

    writeBytesFile(impostazione, QByteArray("09876543217\r\n"));
    bool aperto = false;
    DialogScript script;
    useFromMenu<TFPROD_IMPORTA>(script, AZIONE_IMPORTA, [&](TFPROD_IMPORTA&) { aperto = true; });
    EXPECT_TRUE(aperto);
}
