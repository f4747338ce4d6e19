// The work file "APPOGGIO.DAT" of the temporary folder, which forms of several
// menus fill with records of their own (tests/fixtures/file_lavoro.txt): the
// VAT settlement its 440-byte VAT rows, the loads and unloads per account its
// accounts, the e-mail of invoices and credit notes its 416-byte list, the
// product grid of the transport-document and accompanying-invoice editors its
// 976-byte lines. Whatever one left there, the next replaces it: an editor
// opened after a report shows its grid and counts its packages, a report run
// after an editor gives its result, and no form tells of a damaged file.

#include "reports/UFORMS_REPORTS.h"
#include "reports/UPROD_PIANO_CONTI.h"
#include "reports/URIEPILOGO_IVA.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "einvoice/UFAT_INVIA_MAIL.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "platform/files/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/PageControl.h"
#include "sales/UFAT_ACCOMPAGNATORIA.h"
#include "sales/UFORMS_SALES.h"
#include "transport/UDOC_TRASPORTO.h"
#include "transport/UFORMS_TRANSPORT.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace test_file_lavoro {

constexpr int AZIONE_DDT = 89;              // "Nuovo DDT"
constexpr int AZIONE_ACCOMPAGNATORIA = 143; // "Nuova Fat.Acc. su carta semplice Sede"
constexpr int RIEPILOGO_IVA = 353;          // "Riepilogo IVA"
constexpr int PIANO_CONTI = 355;            // "Movimenti di carico/scarico per p. conti"
constexpr int FATTURE_DI_CORTESIA = 162;    // "Invia fatture di cortesia tramite E-mail"
constexpr std::int32_t BIRRERIA_ROSSI = 1;
constexpr int RIGA_BIONDA = 1;

const QString DAL = QStringLiteral("01/01/2024");
const QString AL = QStringLiteral("31/03/2024");

qint64 dimensioneAppoggio()
{
    return QFileInfo(FILE_APPOGGIO()).size();
}

// An editor from its menu action: the customer, 4 of the first grid row, the
// packages counted ("Calcola colli e pesi"), which leaves the grid's line in
// "APPOGGIO.DAT"; then abandoned.
template <class Editor>
void editore(int azione)
{
    DialogScript forms;
    useFromMenu<Editor>(forms, azione, [&](Editor& f) {
        EXPECT_FALSE(documentLines().empty()) << "the grid's candidates";
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        quantityFromGrid(forms, f, RIGA_BIONDA, QStringLiteral("4"));
        const std::vector<REC_DETTAGLIO> righe = documentLines();
        ASSERT_FALSE(righe.empty());
        EXPECT_EQ(righe[0].CODICE.trimmedBytes(), "BIONDA-33");
        EXPECT_EQ(righe[0].QUANTITA, 4);
        click(f.BCONTA);
        EXPECT_EQ(DATI_DOCUMENTO.NUMERO_COLLI, 4);
    });
    EXPECT_EQ(dimensioneAppoggio(), qint64(sizeof(REC_DETTAGLIO)));
}

void riepilogoIva()
{
    DialogScript forms;
    useFromMenu<TFRIEPILOGO_IVA>(
        forms, RIEPILOGO_IVA,
        [&](TFRIEPILOGO_IVA& f) {
            f.DADAT->setText(DAL);
            f.ADAT->setText(AL);
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_NE(f.stampa(), nullptr);
        },
        {.previews = 1});
    EXPECT_EQ(dimensioneAppoggio(), qint64(sizeof(REC_ARTICOLO))) << "the VAT rows of the last document";
}

void pianoConti()
{
    DialogScript forms;
    int anteprime = 0;
    useFromMenu<TFPROD_PIANO_CONTI>(
        forms, PIANO_CONTI,
        [&](TFPROD_PIANO_CONTI& f) {
            f.DALLADATA->setText(DAL);
            f.ALLADATA->setText(AL);
            f.BCONF->setFocus();
            click(f.BCONF);
        },
        {.previews = 1, .previewsOpened = &anteprime});
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(dimensioneAppoggio(), qint64(2 * sizeof(REC_DETTAGLIO))) << "the two accounts";
}

void fattureDaInviare()
{
    DialogScript forms;
    useFromMenu<TFFAT_INVIA_MAIL>(forms, FATTURE_DI_CORTESIA, [&](TFFAT_INVIA_MAIL& f) {
        typePeriodIntoList(f, DAL, AL);
        EXPECT_EQ(f.ELENCO->count(), 2) << "the invoice and the credit note";
    });
    EXPECT_EQ(dimensioneAppoggio(), qint64(2 * sizeof(REC_DOCUMENTO)));
}

class FileLavoro : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_MASTERDATA();
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_TRANSPORT();
        REGISTRA_FORMS_EINVOICE();
        REGISTRA_FORMS_REPORTS();
        MODO_STAMPA = QLatin1Char(' ');
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

// Each report between two runs of each editor: the editor after the report
// (its grid, its packages) and the report after the editor, with no message.
TEST_F(FileLavoro, EachFormReplacesWhatAnotherLeftInTheSharedWorkFile)
{
    const struct {
        const char* nome;
        std::function<void()> usa;
    } editori[] = {
        {"transport document", [] { editore<TFDOC_TRASPORTO>(AZIONE_DDT); }},
        {"accompanying invoice", [] { editore<TFFAT_ACCOMPAGNATORIA>(AZIONE_ACCOMPAGNATORIA); }},
    };
    const struct {
        const char* nome;
        std::function<void()> usa;
    } rapporti[] = {
        {"VAT settlement", riepilogoIva},
        {"loads and unloads per account", pianoConti},
        {"invoices and credit notes by e-mail", fattureDaInviare},
    };
    for (const auto& e : editori) {
        for (const auto& r : rapporti) {
            SCOPED_TRACE(std::string(r.nome) + " and " + e.nome);
            writeRecordFiles(fixturePath(QStringLiteral("file_lavoro.txt")), CARTELLA_BASE);
            QFile::remove(FILE_APPOGGIO());
            MessageScript messaggi;
            e.usa();
            r.usa();
            e.usa();
            EXPECT_EQ(messaggi.texts().join(QStringLiteral(" | ")).toStdString(), "") << "no message, no damaged file";
            ui::destroyForms();
        }
    }
}

} // namespace test_file_lavoro
