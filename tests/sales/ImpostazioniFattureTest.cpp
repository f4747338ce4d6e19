// The invoice settings from the menus "Fatture Accompagnatorie" and "Fatture di
// XAB": the defaults of a file never written, a confirmation that rewrites the
// whole record (suffixes padded to 3, the first gift note padded to 120, a zoom
// below 50 raised to 50) and takes effect in memory at once, and a write that
// fails leaving the old file and the form open.

#include "sales/UFAT_IMPOSTAZIONI.h"
#include "sales/UFORMS_SALES.h"

#include "core/UGLOBALI_NUMERAZIONE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordImage.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int IMPOSTAZIONI_ACCOMPAGNATORIE = 132; // "Fatture Accompagnatorie > Impostazioni delle fatture"
constexpr int IMPOSTAZIONI_XAB = 135;             // "Fatture di XAB > Impostazioni delle fatture"

QString fileImpostazioni()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"));
}

// The field's text replaced by what the user types (nothing: erased).
void scrivi(QWidget* campo, const QString& testo)
{
    campo->setFocus();
    if (auto* riga = qobject_cast<QLineEdit*>(campo))
        riga->selectAll();
    pressKey(campo, Qt::Key_Backspace);
    if (!testo.isEmpty())
        typeText(campo, testo);
}

// Settings stored before: suffixes "A" to "F", single numbering, both radio
// groups on their second option, both boxes ticked, a zoom of 120 and three notes.
REC_TABELLA impostazioniMemorizzate()
{
    return tabella(0, QStringLiteral("A  B  C  D  E  F"),
                   QStringLiteral("ESENTI").leftJustified(120) + QStringLiteral("NON ESENTI"),
                   QStringLiteral("NOTA PREDEFINITA"), {120}, [](REC_TABELLA& t) {
                       t.CHIRIF = 1;
                       for (int i = 0; i < 4; ++i) // gifts not exempt, wide logo, expiry dates, XML
                           t.INTERI[i] = 1;
                   });
}

class ImpostazioniFatture : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_SALES(); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
};

// What the form shows.
struct Mostrato {
    std::array<QString, 6> suffissi;
    bool unica;
    int omaggi;
    QString notaEsenti;
    QString notaNonEsenti;
    QString notaPredefinita;
    int logo;
    bool scadenze;
    bool xml;
    QString zoom;
};

Mostrato mostrato(const TFFAT_IMPOSTAZIONI& f)
{
    return {{f.S1->text(), f.S2->text(), f.S3->text(), f.S4->text(), f.S5->text(), f.S6->text()},
            f.CHIRIF->isChecked(),
            f.INTERI1->itemIndex(),
            f.STR120->text(),
            f.STR240->text(),
            f.STR250->toPlainText(),
            f.INTERI2->itemIndex(),
            f.CINTERI3->isChecked(),
            f.CINTERI4->isChecked(),
            f.DOUBL1->text()};
}

void atteso(const Mostrato& m, const Mostrato& a)
{
    EXPECT_EQ(m.suffissi, a.suffissi);
    EXPECT_EQ(m.unica, a.unica);
    EXPECT_EQ(m.omaggi, a.omaggi);
    EXPECT_EQ(m.notaEsenti, a.notaEsenti);
    EXPECT_EQ(m.notaNonEsenti, a.notaNonEsenti);
    EXPECT_EQ(m.notaPredefinita, a.notaPredefinita);
    EXPECT_EQ(m.logo, a.logo);
    EXPECT_EQ(m.scadenze, a.scadenze);
    EXPECT_EQ(m.xml, a.xml);
    EXPECT_EQ(m.zoom, a.zoom);
}

TEST_F(ImpostazioniFatture, BothMenusShowTheStoredSettingsOrTheDefaultsOfAFileNeverWritten)
{
    struct Caso {
        const char* nome;
        int azione;
        bool memorizzate;
        Mostrato attese;
    };
    const Caso casi[] = {
        {"never written", IMPOSTAZIONI_ACCOMPAGNATORIE, false,
         {{"1", "2", "3", "4", "5", "6"}, false, 0, "", "", "", 0, false, false, "50"}},
        {"stored", IMPOSTAZIONI_XAB, true,
         {{"A", "B", "C", "D", "E", "F"}, true, 1, "ESENTI", "NON ESENTI", "NOTA PREDEFINITA", 1, true, true, "120"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(fileImpostazioni());
        if (caso.memorizzate)
            files::writeRecords(fileImpostazioni(), std::vector<REC_TABELLA>{impostazioniMemorizzate()});
        const QByteArray prima = readBytes(fileImpostazioni());
        bool aperta = false;
        useFromMenu<TFFAT_IMPOSTAZIONI>(forms, caso.azione, [&](TFFAT_IMPOSTAZIONI& f) {
            aperta = true;
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Impostazioni delle fatture"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("S1"));
            EXPECT_EQ(buttonsOutOfReach(f), QStringList());
            atteso(mostrato(f), caso.attese);
        });
        EXPECT_TRUE(aperta);
        EXPECT_EQ(readBytes(fileImpostazioni()), prima) << "abandoning writes nothing";
        EXPECT_EQ(QFile::exists(fileImpostazioni()), caso.memorizzate) << "nor creates the file";
    }
}

// The record a confirmation writes: ID 0, the six suffixes blank-padded to 3, the
// gift notes in characters 1-120 and 121-240, every text blank-filled, the zoom
// in the first real, every other number 0.
std::string recordAtteso(const std::string& suffissi, const std::string& note, double zoom)
{
    RecordImage r(800);
    r.int32(0, 0);
    r.int32(4, 0);
    r.text(8, 200, suffissi);
    r.text(209, 240, note);
    r.text(450, 250, "");
    r.real64(760, zoom);
    return r.bytes();
}

TEST_F(ImpostazioniFatture, AConfirmationWritesTheWholeRecordPaddedWithTheZoomAtLeast50)
{
    const std::string esenti = "Omaggio esente art. 15";
    const std::string note = esenti + std::string(120 - esenti.size(), ' ') + "Omaggio con IVA";
    struct Caso {
        const char* nome;
        const char* zoom;
        double memorizzato;
    };
    const Caso casi[] = {{"below 50", "49,99", 50},
                         {"empty", "", 50},
                         {"150 stays", "150", 150},
                         {"no sign", "-150", 150},
                         {"grouped as typed", "1250,5", 1250.5}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(fileImpostazioni());
        bool chiusa = false;
        useFromMenu<TFFAT_IMPOSTAZIONI>(forms, IMPOSTAZIONI_ACCOMPAGNATORIE, [&](TFFAT_IMPOSTAZIONI& f) {
            scrivi(f.S1, QStringLiteral("AB"));
            scrivi(f.DOUBL1, QString::fromLatin1(caso.zoom));
            scrivi(f.STR120, QString::fromStdString(esenti));
            scrivi(f.STR240, QStringLiteral("Omaggio con IVA"));
            click(f.BCONF);
            chiusa = !f.isVisible();
        });
        EXPECT_TRUE(chiusa);
        EXPECT_EQ(readBytes(fileImpostazioni()).toStdString(),
                  recordAtteso("AB 2  3  4  5  6  ", note, caso.memorizzato));
        EXPECT_EQ(SUFFISSI_REGISTRI.voci(), (std::array<QString, 8>{"AB", "2", "3", "4", "5", "6", "", ""}))
            << "the suffixes take effect at once";
    }
}

TEST_F(ImpostazioniFatture, SingleNumberingTakesEffectAtOnceAndDropsTheSuffixesFromTheNumbers)
{
    NUMERAZIONE_UNICA = false;
    useFromMenu<TFFAT_IMPOSTAZIONI>(forms, IMPOSTAZIONI_XAB, [](TFFAT_IMPOSTAZIONI& f) {
        tick(*f.CHIRIF);
        chooseOption(*f.INTERI2, 1);
        tick(*f.CINTERI4);
        click(f.BCONF);
    });
    const REC_TABELLA scritta = files::readRecords<REC_TABELLA>(fileImpostazioni()).at(0);
    EXPECT_EQ(scritta.CHIRIF, 1);
    EXPECT_EQ(scritta.INTERI[1], 1);
    EXPECT_EQ(scritta.INTERI[3], 1);
    EXPECT_EQ(scritta.INTERI[2], 0);
    EXPECT_TRUE(NUMERAZIONE_UNICA);
    EXPECT_EQ(TESTO_NUMERO_FATTURA(documento(1, 12, 45000, [](REC_DOCUMENTO& d) { d.TIPO = 3; })), "12");
}

// A write that fails at any step: the old settings stay, byte for byte, the
// error shows once and the form stays open with what was typed.
TEST_F(ImpostazioniFatture, AWriteThatFailsAtAnyStepLeavesTheOldFileAndTheFormOpen)
{
    std::vector<bool> aperta;
    expectEveryFailingStepLeavesTheFiles(
        [] { files::writeRecords(fileImpostazioni(), std::vector<REC_TABELLA>{impostazioniMemorizzate()}); },
        [&](const std::function<void()>& primaDiScrivere) {
            int passi = 0;
            DialogScript script;
            useFromMenu<TFFAT_IMPOSTAZIONI>(script, IMPOSTAZIONI_ACCOMPAGNATORIE, [&](TFFAT_IMPOSTAZIONI& f) {
                scrivi(f.S1, QStringLiteral("AB"));
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                aperta.push_back(f.isVisible());
                if (f.isVisible()) {
                    EXPECT_EQ(f.S1->text(), QStringLiteral("AB"));
                }
            });
            return passi;
        });
    ASSERT_GE(aperta.size(), 2u);
    EXPECT_FALSE(aperta.front()) << "the confirmation that succeeds closes the form";
    for (std::size_t i = 1; i < aperta.size(); ++i)
        EXPECT_TRUE(aperta[i]) << "failed at step " << i;
}

} // namespace
