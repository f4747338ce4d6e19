// The transport document editor from the menus "Nuovo XAB ", "Nuovo DDT" and
// "Nuovo DDT fuori sede": the number proposed on each register; the causes and
// what each loads; the addressee and the destination; the line checks; the
// summary; the preview; the save with its stock movements; the modification
// that gives the stock back and keeps the invoice link; a failed write at any
// step.

#include "transport/UDOC_TRASPORTO.h"
#include "transport/UFORMS_TRANSPORT.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "masterdata/UTAB_DITTE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "sales/UFORMS_SALES.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using files::joinPath;

namespace test_doc_trasporto {

constexpr int AZIONE_XAB = 78;        // "Nuovo XAB "
constexpr int AZIONE_DDT = 89;        // "Nuovo DDT"
constexpr int AZIONE_FUORI_SEDE = 103; // "Nuovo DDT fuori sede"
constexpr std::int32_t BIRRERIA_ROSSI = 1;
constexpr std::int32_t BAR_BIANCHI = 2;
constexpr std::int32_t ENOTECA_VERDI = 3;
constexpr std::int32_t PUB_NERI = 4;
constexpr int RIGA_BIONDA = 1; // the grid rows of the main warehouse's candidates
constexpr int RIGA_ROSSA = 2;

void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("doc_trasporto.txt")), CARTELLA_BASE);
    MODO_STAMPA = QLatin1Char(' ');
}

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

QString cartellaAnno()
{
    return joinPath(CARTELLA_BASE, QString::number(QDate::currentDate().year()));
}

QString registro(const QString& cartella)
{
    return joinPath(joinPath(cartellaAnno(), cartella), QStringLiteral("REGISTRO.DAT"));
}

void scriviRegistro(const QString& cartella, const std::vector<REC_DOCUMENTO>& documenti)
{
    files::ensureFolderTree(joinPath(cartellaAnno(), cartella));
    files::writeRecords(registro(cartella), documenti);
}

// "<kind><direction> <code>/<lot>:<quantity>" of a journal of this year.
std::string movimenti(std::int32_t deposito)
{
    QStringList out;
    const QString percorso = FILE_MOVIMENTI(QString::number(QDate::currentDate().year()), deposito);
    if (!QFile::exists(percorso))
        return {};
    for (const REC_ARTICOLO& m : files::readRecords<REC_ARTICOLO>(percorso))
        out << QStringLiteral("%1%2 %3/%4:%5")
                   .arg(m.TIPO_MOVIMENTO)
                   .arg(QString::fromLatin1(m.EAN13.bytes().substr(0, 1)))
                   .arg(m.CODICE.text().trimmed(), m.LOTTO.text().trimmed())
                   .arg(m.QUANTITA);
    return out.join(QLatin1Char('|')).toStdString();
}

template <class T>
std::vector<T> delDocumento(const QString& cartella, std::int32_t id, const char* estensione)
{
    return files::readRecords<T>(FILE_DEL_DOCUMENTO(cartellaAnno(), cartella.toLatin1().constData(), id, estensione));
}

void quantitaRiga(TFDOC_TRASPORTO& f, int n, const QString& quantita)
{
    showLine(f, n);
    typeInField(f.RIGHE->QUANTI, quantita);
    click(f.RIGHE->BCONFdett);
}

// The cause chosen as the user clicks it.
void scegliCausale(TFDOC_TRASPORTO& f, int causale)
{
    f.INCAUS->setItemIndex(causale);
    emit f.INCAUS->itemClicked(causale);
}

// A cause-0 document: the customer, the lines page, the quantity of a grid row.
void componi(DialogScript& forms, TFDOC_TRASPORTO& f, int riga = RIGA_BIONDA,
             const QString& quantita = QStringLiteral("4"), std::int32_t cliente = BIRRERIA_ROSSI)
{
    enterRecipientPage(forms, f, cliente);
    ASSERT_TRUE(f.PCBOLLA->selectPage(2));
    quantityFromGrid(forms, f, riga, quantita);
}

class DocTrasporto : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_MASTERDATA();
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_TRANSPORT();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    // A new document saved from the menu, without printing.
    void salva(int azione, const std::function<void(TFDOC_TRASPORTO&)>& componiDocumento,
               std::optional<std::int32_t> deposito = std::nullopt)
    {
        useFromMenu<TFDOC_TRASPORTO>(
            forms, azione,
            [&](TFDOC_TRASPORTO& f) {
                componiDocumento(f);
                f.cstampa->setChecked(false);
                confirmOnSummary(f);
                EXPECT_FALSE(f.isVisible());
            },
            {.picked = deposito});
    }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(DocTrasporto, EachKindOpensOnItsCaptionRegisterAndStock)
{
    struct Caso {
        int azione;
        std::optional<std::int32_t> deposito;
        QString titolo;
        QString anteprima;
        QString stampa;
        std::string candidati;
    };
    const Caso casi[] = {
        {AZIONE_XAB, std::nullopt, QStringLiteral("XAB sede"), QStringLiteral("Anteprima XAB"),
         QStringLiteral("Dopo la conferma stampa XAB"), "BIONDA-33/L1:10=0|ROSSA-33/R1:24=0|TRASPORTO/:0=0"},
        {AZIONE_DDT, std::nullopt, QStringLiteral("DDT sede"), QStringLiteral("Anteprima DDT"),
         QStringLiteral("Dopo la conferma stampa DDT"), "BIONDA-33/L1:10=0|ROSSA-33/R1:24=0|TRASPORTO/:0=0"},
        {AZIONE_FUORI_SEDE, 20000, QStringLiteral("DDT fuori sede da: TENTATA VENDITA"),
         QStringLiteral("Anteprima DDT"), QStringLiteral("Dopo la conferma stampa DDT"),
         "ROSSA-33/V1:12=0|TRASPORTO/:0=0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo.toStdString());
        useFromMenu<TFDOC_TRASPORTO>(
            forms, c.azione,
            [&](TFDOC_TRASPORTO& f) {
                EXPECT_EQ(f.windowTitle(), c.titolo);
                EXPECT_EQ(f.BANTE->text(), c.anteprima);
                EXPECT_EQ(f.cstampa->text(), c.stampa);
                EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1")) << "an empty register proposes 1";
                EXPECT_EQ(DEPOSITO_DOCUMENTO, c.deposito.value_or(0));
                EXPECT_EQ(righeGriglia(), c.candidati);
                QStringList pagine;
                for (int i = 0; i < f.PCBOLLA->count(); ++i)
                    if (f.PCBOLLA->isTabVisible(i))
                        pagine << f.PCBOLLA->tabText(i);
                EXPECT_EQ(pagine.join(QLatin1Char('|')).toStdString(),
                          "Dati Generali|Destinatario|Dettagli |Riepilogo - Conferma");
                EXPECT_EQ(f.INCAUS->itemIndex(), 0);
                EXPECT_EQ(f.CAUTRA->text(), QStringLiteral("VENDITA"));
                EXPECT_EQ(f.DATSPE->text(), f.DATDOC->text());
                EXPECT_EQ(f.STADOC->itemIndex(), 0);
                EXPECT_TRUE(f.cstampa->isChecked());
                EXPECT_FALSE(f.RIGHE->QURESO->isEnabled()) << "returns only on a stored document";
                // the editor's own deposit list; the main warehouse only out of the seat
                const auto magazzini = files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")));
                ASSERT_EQ(magazzini.size(), c.deposito ? 2u : 1u);
                if (c.deposito) {
                    EXPECT_EQ(magazzini[1].ID, 0);
                    EXPECT_EQ(magazzini[1].INTER1, 0);
                    EXPECT_EQ(magazzini[1].RAGSOC.text().trimmed(), QStringLiteral("MAGAZZINO PRINCIPALE"));
                }
            },
            {.picked = c.deposito});
    }
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(DocTrasporto, ACauseZeroXabSavesTheRegisterTheLinesAndOneUnloadPerStockedLine)
{
    // a document of yesterday stands in the register: the new one goes after it
    scriviRegistro(QStringLiteral("XAB"), {documento(1, 1, oggi() - 1, [](REC_DOCUMENTO& d) { d.TIPO = 1; })});
    salva(AZIONE_XAB, [&](TFDOC_TRASPORTO& f) {
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("2"));
        componi(forms, f, RIGA_BIONDA, QStringLiteral("4"));
        showLine(f, 1);
        typeInField(f.RIGHE->OMAGGI, QStringLiteral("1"));
        click(f.RIGHE->BCONFdett);
        // a line typed by hand moves nothing
        showLine(f, 2);
        typeInField(f.RIGHE->DESCOD, QStringLiteral("Cauzione fusti"));
        chooseItem(*f.RIGHE->ALIIVA, 0);
        typeInField(f.RIGHE->QUANTI, QStringLiteral("2"));
        click(f.RIGHE->BCONFdett);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    const auto xab = files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("XAB")));
    ASSERT_EQ(xab.size(), 2u);
    EXPECT_EQ(xab[1].NUMERO, 2);
    EXPECT_EQ(xab[1].ID, 2);
    EXPECT_EQ(xab[1].TIPO, 1);
    EXPECT_EQ(xab[1].CAUSALE, 0);
    EXPECT_EQ(xab[1].CODICE_DITTA, BIRRERIA_ROSSI);
    EXPECT_EQ(xab[1].MAGAZZINO_SCARICO, 0);
    EXPECT_EQ(xab[1].MAGAZZINO_CARICO, -1);
    const auto righe = delDocumento<REC_DETTAGLIO>(QStringLiteral("XAB"), 2, "DTT");
    ASSERT_EQ(righe.size(), 2u) << "only the lines taken";
    EXPECT_EQ(righe[1].CODICE.text().trimmed(), QStringLiteral("+"));
    EXPECT_EQ(righe[1].TIPO_ARTICOLO, TIPO_ARTICOLO::SV);
    const auto generali = delDocumento<REC_DATI_DOCUMENTO>(QStringLiteral("XAB"), 2, "DGD");
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].CAUSALE.text().trimmed(), QStringLiteral("VENDITA"));
    EXPECT_EQ(generali[0].DESTINAZIONE[0].text().trimmed(), QStringLiteral("BIRRERIA ROSSI"))
        << "no default seat: the legal address";
    EXPECT_EQ(generali[0].DESTINAZIONE[3].text().trimmed(), QStringLiteral("Tel. 0141 555"))
        << "the telephone of the legal seat";
    EXPECT_EQ(movimenti(0), "1S BIONDA-33/L1:5");
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:5|ROSSA-33/R1:24");
}

TEST_F(DocTrasporto, ADdtOfAnotherDepositUnloadsThatDepositIntoItsOwnRegister)
{
    salva(
        AZIONE_FUORI_SEDE, [&](TFDOC_TRASPORTO& f) { componi(forms, f, 1, QStringLiteral("5")); }, 20000);
    EXPECT_EQ(messaggi.texts(), QStringList());
    const auto ddt = files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("DDT_20000")));
    ASSERT_EQ(ddt.size(), 1u);
    EXPECT_EQ(ddt[0].TIPO, 10);
    EXPECT_EQ(ddt[0].MAGAZZINO_SCARICO, 20000);
    EXPECT_EQ(lottiDelDeposito(20000), "ROSSA-33/V1:7");
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:10|ROSSA-33/R1:24");
}

} // namespace test_doc_trasporto
