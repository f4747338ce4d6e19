// The print order of a document's lines: the positions typed into the grid of
// FCAMBIA_SEQUENZA and TEMP "DETTAGLI.DAT" rewritten in that order, byte for
// byte, or left exactly as it was.

#include "sales/UCAMBIA_SEQUENZA.h"
#include "sales/UFORMS_SALES.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/StringGrid.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace test_sequenza {

const QString DETTAGLI = QStringLiteral("DETTAGLI.DAT");
const QString INDICE = QStringLiteral("INDICE.APP");

REC_DETTAGLIO riga(std::int32_t id, const char* codice, double quantita, double omaggi = 0)
{
    return dettaglio(id, QString::fromLatin1(codice), quantita, [&](REC_DETTAGLIO& r) {
        r.OMAGGI = omaggi;
        r.DESCRIZIONE = QStringLiteral("BIRRA ") + QString::fromLatin1(codice);
        r.UNITA_MISURA = QStringLiteral("BT");
        r.PREZZO = id * 1.5;
        r.SEQUENZA = 7; // a position left by an earlier ordering
    });
}

// Three printable lines with, between them, a line of no quantity and a line of
// gifts only.
const std::vector<REC_DETTAGLIO> RIGHE = {riga(11, "IPA", 2), riga(12, "VUOTO", 0), riga(13, "ROSSA", 0, 3),
                                          riga(14, "BIANCA", 1.5)};

QByteArray immagine(const std::vector<REC_DETTAGLIO>& righe)
{
    QByteArray bytes;
    for (const REC_DETTAGLIO& r : righe)
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    return bytes;
}

// The lines as the dialog writes them back: the listed ones by their positions
// in the order given, with no position, then the others as they were.
QByteArray riscritte(const std::vector<int>& ordine, const std::vector<REC_DETTAGLIO>& righe)
{
    std::vector<REC_DETTAGLIO> attese;
    for (const int i : ordine) {
        REC_DETTAGLIO r = righe[static_cast<std::size_t>(i)];
        r.SEQUENZA = 0;
        attese.push_back(r);
    }
    for (const REC_DETTAGLIO& r : righe) {
        if (!(r.QUANTITA + r.OMAGGI > 0))
            attese.push_back(r);
    }
    return immagine(attese);
}

QString fileTemp(const QString& nome)
{
    return files::joinPath(CARTELLA_TEMP, nome);
}

// The positions typed row by row, each followed by Enter: from the last row the
// focus goes to "&CONFERMA", whose check runs then. "-" leaves a cell blank.
void digitaPosizioni(TFCAMBIA_SEQUENZA& f, const QStringList& posizioni)
{
    for (const QString& p : posizioni) {
        if (p == QStringLiteral("-")) {
            typeKeys(f, QStringLiteral("9"));
            pressKey(f.focusWidget(), Qt::Key_Backspace);
        } else {
            typeKeys(f, p);
        }
        pressEnter(f);
    }
}

class SequenzaRighe : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_SALES(); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
};

TEST_F(SequenzaRighe, TheGridListsThePrintableLinesWithTheirPresentPositions)
{
    files::writeRecords(fileTemp(DETTAGLI), RIGHE);
    forms.then<TFCAMBIA_SEQUENZA>([&](TFCAMBIA_SEQUENZA& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica l'ordine di stampa"));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Indica il numero d'ordine progressivo di stampa "));
        EXPECT_EQ(f.NUMERO_RIGHE_ORDINE, 3);
        ui::StringGrid& g = *f.STGRID;
        EXPECT_EQ(g.rowCount(), 4);
        EXPECT_EQ(g.colWidth(0), 635);
        EXPECT_EQ(g.colWidth(1), 105);
        EXPECT_EQ(g.cell(0, 0), QStringLiteral("Descrizione prodotto"));
        EXPECT_EQ(g.cell(1, 0), QStringLiteral("ordine"));
        const char* attese[][2] = {{"IPA-BIRRA IPA-BT", "1"}, {"ROSSA-BIRRA ROSSA-BT", "2"},
                                   {"BIANCA-BIRRA BIANCA-BT", "3"}};
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(g.cell(0, r), QLatin1String(attese[r - 1][0]));
            EXPECT_EQ(g.cell(1, r), QLatin1String(attese[r - 1][1]));
        }
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(g.currentCol(), 1);
        EXPECT_EQ(g.currentRow(), 1);
        EXPECT_TRUE(buttonsOutOfReach(f).isEmpty());
        click(f.BABBANDONA);
    });
    MOSTRA_FORM(QStringLiteral("FCAMBIA_SEQUENZA"));
    const auto indice = files::readRecords<REC_DETTAGLIO>(fileTemp(INDICE));
    ASSERT_EQ(indice.size(), 3u);
    const std::int32_t ids[] = {11, 13, 14};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(indice[i].ID, ids[i]);
        EXPECT_EQ(indice[i].SEQUENZA, static_cast<std::int32_t>(i) + 1);
    }
}

// Positions typed for the three printable lines of RIGHE (the first, the third
// and the fourth of the file), the messages and what the file holds then.
TEST_F(SequenzaRighe, ThePositionsGivenReorderTheFileOrEachMissingOneIsToldAndNothingChanges)
{
    struct Caso {
        const char* nome;
        QStringList posizioni;
        QStringList messaggi;
        std::vector<int> ordine; // the rows of RIGHE in the order written; empty: nothing written
    };
    const Caso casi[] = {
        {"3, 1, 2: the second, the third, the first", {"3", "1", "2"}, {}, {2, 3, 0}},
        {"the positions proposed: the file in its order", {"1", "2", "3"}, {}, {0, 2, 3}},
        {"leading zeros", {"0002", "0003", "0001"}, {}, {3, 0, 2}},
        {"1, 1, 2: position 3 missing", {"1", "1", "2"}, {"il numero d'ordine 3 non è stato indicato"}, {}},
        {"0 and a blank cell give no position", {"0", "2", "-"},
         {"il numero d'ordine 1 non è stato indicato", "il numero d'ordine 3 non è stato indicato"}, {}},
        {"positions beyond the lines", {"4", "5", "1"},
         {"il numero d'ordine 2 non è stato indicato", "il numero d'ordine 3 non è stato indicato"}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        files::writeRecords(fileTemp(DETTAGLI), RIGHE);
        const QByteArray prima = readBytes(fileTemp(DETTAGLI));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        bool ancoraAperto = false;
        forms.then<TFCAMBIA_SEQUENZA>([&](TFCAMBIA_SEQUENZA& f) {
            activate(f);
            digitaPosizioni(f, c.posizioni);
            EXPECT_EQ(messaggi.texts(), c.messaggi);
            EXPECT_EQ(focusedControl(f), c.messaggi.isEmpty() ? QStringLiteral("BCONF") : QStringLiteral("STGRID"));
            click(f.BCONF);
            ancoraAperto = f.isVisible();
            if (ancoraAperto)
                click(f.BABBANDONA);
        });
        MOSTRA_FORM(QStringLiteral("FCAMBIA_SEQUENZA"));
        EXPECT_EQ(ancoraAperto, c.ordine.empty());
        EXPECT_EQ(readBytes(fileTemp(DETTAGLI)), c.ordine.empty() ? prima : riscritte(c.ordine, RIGHE));
        EXPECT_FALSE(files::fileExists(fileTemp(QStringLiteral("APPOGGIO.APP"))));
    }
}

// A position takes digits only, four at most; a key refused is dropped in silence.
TEST_F(SequenzaRighe, APositionTakesAtMostFourDigits)
{
    files::writeRecords(fileTemp(DETTAGLI), RIGHE);
    forms.then<TFCAMBIA_SEQUENZA>([&](TFCAMBIA_SEQUENZA& f) {
        activate(f);
        BeepCounter beeps;
        typeKeys(f, QStringLiteral("1a2,-345"));
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("1234"));
        EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(fileTemp(INDICE))[0].SEQUENZA, 1234);
        EXPECT_EQ(beeps.count(), 0);
        click(f.BABBANDONA);
    });
    MOSTRA_FORM(QStringLiteral("FCAMBIA_SEQUENZA"));
}

TEST_F(SequenzaRighe, AbandoningLeavesTheLinesFileAsItWas)
{
    files::writeRecords(fileTemp(DETTAGLI), RIGHE);
    const QByteArray prima = readBytes(fileTemp(DETTAGLI));
    forms.then<TFCAMBIA_SEQUENZA>([&](TFCAMBIA_SEQUENZA& f) {
        activate(f);
        digitaPosizioni(f, {"3", "1", "2"});
        click(f.BABBANDONA);
    });
    MOSTRA_FORM(QStringLiteral("FCAMBIA_SEQUENZA"));
    EXPECT_EQ(readBytes(fileTemp(DETTAGLI)), prima);
}

// No printable line: no row, and the confirmation writes the file as it was.
TEST_F(SequenzaRighe, WithoutPrintableLinesTheGridIsEmptyAndTheFileStays)
{
    const std::vector<REC_DETTAGLIO> righe = {riga(1, "VUOTO", 0), riga(2, "ALTRO", 0)};
    files::writeRecords(fileTemp(DETTAGLI), righe);
    forms.then<TFCAMBIA_SEQUENZA>([&](TFCAMBIA_SEQUENZA& f) {
        activate(f);
        EXPECT_EQ(f.NUMERO_RIGHE_ORDINE, 0);
        EXPECT_EQ(f.STGRID->rowCount(), 1);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    MOSTRA_FORM(QStringLiteral("FCAMBIA_SEQUENZA"));
    EXPECT_EQ(readBytes(fileTemp(DETTAGLI)), immagine(righe));
}

// A write that fails at any step of the confirmation leaves the lines file byte
// for byte as it was and the dialog open, with its error box once.
TEST_F(SequenzaRighe, AFailingWriteAtEveryStepLeavesTheLinesFileAsItWas)
{
    // Positions typed, then the confirmation with `primaDiScrivere` just before it;
    // the write steps it took, the lines file just before it, and whether the
    // dialog stayed open.
    struct Esito {
        int passi = 0;
        QByteArray prima;
        bool aperto = false;
    };
    const auto conferma = [&](const std::function<void()>& primaDiScrivere) {
        Esito esito;
        files::writeRecords(fileTemp(DETTAGLI), RIGHE);
        forms.then<TFCAMBIA_SEQUENZA>([&](TFCAMBIA_SEQUENZA& f) {
            activate(f);
            digitaPosizioni(f, {"3", "1", "2"});
            esito.prima = readBytes(fileTemp(DETTAGLI));
            esito.passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            esito.aperto = f.isVisible();
            if (esito.aperto)
                click(f.BABBANDONA);
        });
        MOSTRA_FORM(QStringLiteral("FCAMBIA_SEQUENZA"));
        return esito;
    };
    const Esito riuscito = conferma([] {});
    ASSERT_GE(riuscito.passi, 1);
    ASSERT_EQ(readBytes(fileTemp(DETTAGLI)), riscritte({2, 3, 0}, RIGHE));
    for (int passo = 1; passo <= riuscito.passi; ++passo) {
        SCOPED_TRACE(passo);
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        const Esito fallito = conferma([passo] { files::FaultInjection::failAtStep(passo); });
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(fallito.aperto);
        EXPECT_EQ(readBytes(fileTemp(DETTAGLI)), fallito.prima);
        EXPECT_EQ(fallito.prima, immagine(RIGHE));
    }
}

// The index of RIGHE with the positions 3, 1, 2, as typed.
std::vector<REC_DETTAGLIO> indice312()
{
    std::vector<REC_DETTAGLIO> indice = dati::INDICE_RIGHE(RIGHE);
    indice[0].SEQUENZA = 3;
    indice[1].SEQUENZA = 1;
    indice[2].SEQUENZA = 2;
    return indice;
}

// A crash at any call of the rewrite leaves, after the next start, the lines as
// they were or all of them in their new order.
TEST_F(SequenzaRighe, AKillAtEveryCallOfTheRewriteLeavesTheOldLinesOrTheNewOnes)
{
    const int punti = expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(
        [] {
            files::writeRecords(fileTemp(DETTAGLI), RIGHE);
            files::writeRecords(fileTemp(INDICE), indice312());
        },
        [] { return dati::SCRIVI_ORDINE_DETTAGLI() && readBytes(fileTemp(DETTAGLI)) == riscritte({2, 3, 0}, RIGHE); },
        WorkFiles::Compared);
    EXPECT_GT(punti, 1);
}

// An index that lacks a position (a stale one) writes nothing: no line is dropped.
TEST_F(SequenzaRighe, AnIndexWithoutEveryPositionRewritesNothing)
{
    files::writeRecords(fileTemp(DETTAGLI), RIGHE);
    std::vector<REC_DETTAGLIO> indice = indice312();
    indice[2].SEQUENZA = 1;
    files::writeRecords(fileTemp(INDICE), indice);
    EXPECT_FALSE(dati::SCRIVI_ORDINE_DETTAGLI());
    EXPECT_EQ(readBytes(fileTemp(DETTAGLI)), immagine(RIGHE));
}

} // namespace test_sequenza
