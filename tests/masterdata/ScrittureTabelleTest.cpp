// A save or a deletion of a table editor is one unit of work: a write that fails
// at any of its steps leaves every file byte for byte as it was, and the user
// sees the error box.

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_STATO.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/UserActions.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// The user loads a row by its key, then changes one field and confirms, or
// deletes the row.
struct Scrittura {
    const char* nome;
    const char* form;
    std::function<void()> semina;
    const char* chiave;
    const char* campo; // nullptr: the row is deleted
};

// Opens the form as the menu does and runs the user's actions.
void esegui(const Scrittura& s)
{
    DialogScript forms;
    forms.then<ui::Form>([&](ui::Form& f) {
        activate(f);
        scriviEAvanti(f, QString::fromLatin1(s.chiave));
        if (s.campo) {
            auto& campo = child<QLineEdit>(f, s.campo);
            campo.setFocus();
            campo.selectAll();
            typeText(&campo, QStringLiteral("Modificato"));
            click(&child<QPushButton>(f, "BCONF"));
        } else {
            click(&child<QPushButton>(f, "BCANCELLA"));
        }
        f.reject();
    });
    DA_MENU = true;
    MODO_SCELTA = 1;
    MOSTRA_FORM(QString::fromLatin1(s.form));
}

class ScrittureTabelle : public testing::TestWithParam<Scrittura> {
protected:
    void SetUp() override { REGISTRA_FORMS_MASTERDATA(); }
    void TearDown() override { ui::destroyForms(); }
};

TEST_P(ScrittureTabelle, AWriteThatFailsAtAnyStepLeavesEveryFileAsItWasAndShowsTheErrorBox)
{
    const Scrittura& s = GetParam();
    // How many write steps the operation takes when nothing fails.
    int passi = 0;
    {
        TempFolder prova;
        s.semina();
        const auto prima = folderSnapshot(prova.path());
        MessageScript messaggi;
        files::FaultInjection::reset();
        esegui(s);
        passi = files::FaultInjection::stepsSoFar();
        ASSERT_NE(folderSnapshot(prova.path()), prima) << "the operation wrote";
    }
    ASSERT_GE(passi, 2);
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE(passo);
        TempFolder cartella;
        s.semina();
        const auto prima = folderSnapshot(cartella.path());
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        files::FaultInjection::failAtStep(passo);
        esegui(s);
        files::FaultInjection::reset();
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_EQ(folderSnapshot(cartella.path()), prima);
    }
}

void tabellaPagamenti()
{
    scriviRighe(QStringLiteral("TIPPAG.TAB"),
                {tabella(1, "MP01", "Contanti"), tabella(2, "MP05", "Bonifico"), tabella(3, "MP08", "Carta")});
}

void depositiNumerati()
{
    files::writeRecords(datiGen(QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(1, "Alfa", [](REC_DITTA& d) { d.INTER1 = 5; }),
                                               ditta(2, "Cantina", [](REC_DITTA& d) { d.INTER1 = 12; }),
                                               ditta(3, "Zeta", [](REC_DITTA& d) { d.INTER1 = 7; })});
}

INSTANTIATE_TEST_SUITE_P(
    Operazioni, ScrittureTabelle,
    testing::Values(Scrittura{"ModificaDiUnaRiga", "FTAB_VARIE", tabellaPagamenti, "MP05", "STR240"},
                    Scrittura{"CancellazioneDiUnaRiga", "FTAB_VARIE", tabellaPagamenti, "MP05", nullptr},
                    Scrittura{"ModificaDiUnDeposito", "FTAB_ALTRI_DEPOSITI", depositiNumerati, "12", "RAGSOC"},
                    Scrittura{"CancellazioneDiUnDeposito", "FTAB_ALTRI_DEPOSITI", depositiNumerati, "12", nullptr}),
    [](const testing::TestParamInfo<Scrittura>& info) { return std::string(info.param.nome); });

} // namespace
