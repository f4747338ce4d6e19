// The display of the received supplier e-invoices ("Riceve Fatture > Mostra
// fatture fornitori"): the line of an invoice in the list, the ticked invoices
// shown one after the other with "Successiva" and "Precedente", and the three
// layouts.

#include "einvoice/USDI_DIR_FORNITORI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"

#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

namespace test_dir_fornitori {

constexpr int MOSTRA_FATTURE_FORNITORI = 319; // "Riceve Fatture > Mostra fatture fornitori"

REC_DITTA elencata(const QString& tipo, double importo)
{
    REC_DITTA r = ditta(1, QStringLiteral("ALPHA SRL"), [&](REC_DITTA& d) {
        d.CODFIS = QStringLiteral("15");
        d.PROVIN = tipo;
        d.LOCALI = QStringLiteral("1001");
        d.ANNOTA = QStringLiteral("C:/TORVENAL/SDI_DOWNLOAD/IT01234567890_FPA01.xml");
        d.DOUBL1 = files::dayCountFromDate(QDate(2024, 3, 1));
        d.DOUBL2 = importo;
    });
    TOGLI_SPAZI_DITTA(r);
    return r;
}

TEST(MostraFattureRicevute, TheLineOfAnInvoiceShowsItsKindFromTheTableAndItsAmountWhenAboveZero)
{
    const std::vector<REC_TABELLA> tipi = {tabella(1, QStringLiteral("TD01"), QStringLiteral("Fattura"))};
    struct Caso {
        const char* tipo;
        double importo;
        const char* atteso;
    };
    const Caso casi[] = {
        {"01", 1234.5, "Fa n. 15 del 01/03/2024 imp. 1.234,50€ ALPHA SRL  1001 > IT01234567890_FPA01.xml"},
        // a kind missing from the table: its two digits
        {"04", 10, "04 n. 15 del 01/03/2024 imp. 10,00€ ALPHA SRL  1001 > IT01234567890_FPA01.xml"},
        {"01", 0, "Fa n. 15 del 01/03/2024 ALPHA SRL  1001 > IT01234567890_FPA01.xml"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        EXPECT_EQ(TESTO_FATTURA_ELENCATA(elencata(QString::fromLatin1(c.tipo), c.importo), tipi),
                  QString::fromUtf8(c.atteso));
    }
}

// Three received files of SDI_DOWNLOAD; listed up to 18/01/2017, three invoices
// dated 18/12/2014 and 18/01/2017 (the second of FPA03 is dated 20/01/2017).
class MostraDaMenu : public testing::Test {
protected:
    MostraDaMenu()
    {
        REGISTRA_FORMS_EINVOICE();
        QDir().mkpath(files::joinPath(cartella.path(), QStringLiteral("SDI_DOWNLOAD")));
        for (const char* nome : {"IT01234567890_FPA01.xml", "IT01234567890_FPA03.xml", "IT01234567890_FPR01.xml"}) {
            QFile::copy(files::joinPath(QStringLiteral(TORVENAL_ESEMPI_FATTURAPA), QString::fromLatin1(nome)),
                        files::joinPath(cartella.path(), QStringLiteral("SDI_DOWNLOAD/") + QString::fromLatin1(nome)));
        }
        precedente = shell::setOpenHook([this](const QString& percorso) {
            // the number of the first body of the viewer file opened
            const QString testo = QString::fromUtf8(readBytes(percorso));
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("<Numero>([^<]*)</Numero>")).match(testo);
            aperti << QFileInfo(percorso).fileName() + QLatin1Char(':') + m.captured(1);
            return true;
        });
    }
    ~MostraDaMenu() override
    {
        shell::setOpenHook(precedente);
        ui::destroyForms();
    }

    static void elenca(TFSDI_DIR_FORNITORI& f)
    {
        typePeriodIntoList(f, QStringLiteral("01/12/2014"), QStringLiteral("18/01/2017"));
        ASSERT_EQ(f.ELENCO->count(), 3);
    }

    TempFolder cartella;
    QStringList aperti;
    std::function<bool(const QString&)> precedente;
};

TEST_F(MostraDaMenu, SuccessivaShowsTheNextTickedInvoicesThenNothingThenTheFirst)
{
    DialogScript forms;
    useFromMenu<TFSDI_DIR_FORNITORI>(forms, MOSTRA_FATTURE_FORNITORI, [&](TFSDI_DIR_FORNITORI& f) {
        elenca(f);
        EXPECT_TRUE(f.ELENCO->item(0)->text().startsWith(QStringLiteral("01 n. 123 del 18/01/2017 ")));
        click(f.BTUTTI);
        click(f.BCONF);
        click(f.BSUCC);
        click(f.BSUCC);
        click(f.BSUCC); // past the last: nothing
        click(f.BSUCC);
        click(f.BPREC); // on the first: nothing
        chooseOption(*f.RMFE, 2);
        click(f.BSUCC);
    });
    EXPECT_EQ(aperti, (QStringList{"TEMP1.XML:123", "TEMP1.XML:12", "TEMP1.XML:123", "TEMP1.XML:123",
                                   "TEMP2.XML:12"}));
}

TEST_F(MostraDaMenu, ATickAfterMostraDisablesSuccessivaAndNothingTickedIsRefused)
{
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    DialogScript forms;
    useFromMenu<TFSDI_DIR_FORNITORI>(forms, MOSTRA_FATTURE_FORNITORI, [&](TFSDI_DIR_FORNITORI& f) {
        elenca(f);
        click(f.BCONF);
        EXPECT_FALSE(f.BSUCC->isEnabled());
        tick(*f.ELENCO, 1);
        click(f.BCONF);
        EXPECT_TRUE(f.BSUCC->isEnabled());
        tick(*f.ELENCO, 2);
        EXPECT_FALSE(f.BSUCC->isEnabled());
        EXPECT_FALSE(f.BPREC->isEnabled());
    });
    EXPECT_EQ(messaggi.texts(), QStringList{"Seleziona almeno un documento"});
    EXPECT_EQ(aperti, QStringList{"TEMP1.XML:12"});
}

TEST_F(MostraDaMenu, LeavingTheEndDateUnchangedListsAgainOnlyAfterMostra)
{
    DialogScript forms;
    useFromMenu<TFSDI_DIR_FORNITORI>(forms, MOSTRA_FATTURE_FORNITORI, [&](TFSDI_DIR_FORNITORI& f) {
        elenca(f);
        tick(*f.ELENCO, 1);
        f.ALLADATA->setFocus();
        f.ELENCO->setFocus();
        EXPECT_TRUE(f.ELENCO->isChecked(1)); // the same list, its tick kept
        click(f.BCONF);
        f.ALLADATA->setFocus();
        f.ELENCO->setFocus();
        ASSERT_EQ(f.ELENCO->count(), 3);
        EXPECT_FALSE(f.ELENCO->isChecked(1)); // listed again
    });
    EXPECT_EQ(aperti, QStringList{"TEMP1.XML:12"});
}

TEST_F(MostraDaMenu, TorvenalShowsThePurchasePrintersPreview)
{
    DialogScript forms;
    int anteprime = 0;
    useFromMenu<TFSDI_DIR_FORNITORI>(
        forms, MOSTRA_FATTURE_FORNITORI,
        [&](TFSDI_DIR_FORNITORI& f) {
            elenca(f);
            chooseOption(*f.RMFE, 1);
            tick(*f.ELENCO, 2);
            click(f.BCONF);
        },
        {.previews = 1, .previewsOpened = &anteprime});
    EXPECT_EQ(anteprime, 1);
    EXPECT_TRUE(aperti.isEmpty());
}

// Each invoice of a file of two is an item of its own, and "Torvenal" shows the
// one ticked.
TEST_F(MostraDaMenu, EachInvoiceOfAFileIsAnItemAndShownOnItsOwn)
{
    DialogScript forms;
    int anteprime = 0;
    useFromMenu<TFSDI_DIR_FORNITORI>(
        forms, MOSTRA_FATTURE_FORNITORI,
        [&](TFSDI_DIR_FORNITORI& f) {
            typePeriodIntoList(f, QStringLiteral("01/01/2017"), QStringLiteral("31/01/2017"));
            ASSERT_EQ(f.ELENCO->count(), 3);
            EXPECT_TRUE(f.ELENCO->item(1)->text().startsWith(QStringLiteral("01 n. 12 del 18/01/2017 ")));
            EXPECT_TRUE(f.ELENCO->item(2)->text().startsWith(QStringLiteral("01 n. 456 del 20/01/2017 ")));
            chooseOption(*f.RMFE, 1);
            tick(*f.ELENCO, 2);
            click(f.BCONF);
        },
        {.previews = 1, .previewsOpened = &anteprime});
    EXPECT_EQ(anteprime, 1);
    const auto stampata = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT")));
    ASSERT_EQ(stampata.size(), 1u);
    EXPECT_EQ(stampata[0].RIFERIMENTO.text().trimmed(), QStringLiteral("456"));
}

// A file the reader refuses: listed it is skipped with a note; changed into one
// after the listing, it is shown by its message and no viewer file is written.
TEST_F(MostraDaMenu, AFileTheReaderRefusesIsToldAndNothingIsWritten)
{
    const QByteArray ostile = "<?xml version=\"1.0\"?>\n<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                              "<p:FatturaElettronica><FatturaElettronicaBody><DatiGenerali>"
                              "<DatiGeneraliDocumento><Data>2016-12-20</Data><Numero>&x;</Numero>"
                              "</DatiGeneraliDocumento></DatiGenerali></FatturaElettronicaBody></p:FatturaElettronica>\n";
    const QString download = files::joinPath(cartella.path(), QStringLiteral("SDI_DOWNLOAD"));
    writeBytesFile(files::joinPath(download, QStringLiteral("IT01234567890_ENT01.xml")), ostile);
    MessageScript messaggi;
    messaggi.answerTimes(4, ui::Button::Ok);
    DialogScript forms;
    useFromMenu<TFSDI_DIR_FORNITORI>(forms, MOSTRA_FATTURE_FORNITORI, [&](TFSDI_DIR_FORNITORI& f) {
        elenca(f);
        // the first invoice made hostile after the listing, in both layouts
        writeBytesFile(files::joinPath(download, QStringLiteral("IT01234567890_FPA01.xml")), ostile);
        tick(*f.ELENCO, 0);
        click(f.BCONF);
        chooseOption(*f.RMFE, 1);
        click(f.BCONF);
    });
    // the note at each listing (the form's own period, then the one typed), then
    // the reader's and the conversion's messages
    const QStringList testi = messaggi.texts();
    ASSERT_EQ(testi.size(), 4) << testi.join(QStringLiteral(" // ")).toStdString();
    for (int i : {0, 1})
        EXPECT_TRUE(testi[i].contains(QStringLiteral("IT01234567890_ENT01.xml")));
    for (int i : {2, 3})
        EXPECT_TRUE(testi[i].contains(QStringLiteral("IT01234567890_FPA01.xml")));
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_FALSE(QFile::exists(files::joinPath(download, QStringLiteral("TEMP1.XML"))));
    EXPECT_FALSE(QFile::exists(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT"))));
}

} // namespace test_dir_fornitori
