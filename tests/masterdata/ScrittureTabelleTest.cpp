// A save or a deletion of a table editor is one unit of work: a write that fails
// at any of its steps leaves every file byte for byte as it was, and the user
// sees the error box. The work files the editors prepare for their grids in the
// temporary folder are not the data and are left out.

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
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
#include <map>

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

// Opens the form as the menu does and runs the user's actions; `scrive` runs
// right before the click that saves or deletes. Returns how many write steps the
// operation took: those of the click, but for the rewrite of the form's work
// file (the phases of a beer type) when it empties itself afterwards, which
// takes as many steps as the rewrite that loaded the row.
int esegui(const Scrittura& s, const std::function<void()>& scrive)
{
    int passi = 0;
    DialogScript forms;
    forms.then<ui::Form>([&](ui::Form& f) {
        activate(f);
        files::FaultInjection::reset();
        scriviEAvanti(f, QString::fromLatin1(s.chiave));
        const int passiCaricamento = files::FaultInjection::stepsSoFar();
        if (s.campo) {
            auto& campo = child<QLineEdit>(f, s.campo);
            campo.setFocus();
            campo.selectAll();
            typeText(&campo, QStringLiteral("Modificato"));
            auto& conferma = child<QPushButton>(f, "BCONF");
            conferma.setFocus();
            scrive();
            click(&conferma);
        } else {
            scrive();
            click(&child<QPushButton>(f, "BCANCELLA"));
        }
        passi = files::FaultInjection::stepsSoFar() - passiCaricamento;
        files::FaultInjection::reset();
        f.reject();
    });
    DA_MENU = true;
    MODO_SCELTA = 1;
    MOSTRA_FORM(QString::fromLatin1(s.form));
    return passi;
}

std::map<QString, QByteArray> archivi(const QString& cartella)
{
    auto file = folderSnapshot(cartella);
    std::erase_if(file, [](const auto& f) {
        return f.first.startsWith(CARTELLA_TEMP) && f.first.endsWith(QStringLiteral(".APP"));
    });
    return file;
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
        const auto prima = archivi(prova.path());
        MessageScript messaggi;
        passi = esegui(s, [] { files::FaultInjection::reset(); });
        ASSERT_NE(archivi(prova.path()), prima) << "the operation wrote";
    }
    ASSERT_GE(passi, 2);
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE(passo);
        TempFolder cartella;
        s.semina();
        const auto prima = archivi(cartella.path());
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        esegui(s, [passo] { files::FaultInjection::failAtStep(passo); });
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_EQ(archivi(cartella.path()), prima);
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
                    Scrittura{"CancellazioneDiUnDeposito", "FTAB_ALTRI_DEPOSITI", depositiNumerati, "12", nullptr},
                    Scrittura{"ModificaDiUnTipoDiBirra", "FTAB_TIPI_BIRRA", semineTipiBirra, "ALE", "STR200"},
                    Scrittura{"CancellazioneDiUnTipoDiBirra", "FTAB_TIPI_BIRRA", semineTipiBirra, "ALE", nullptr}),
    [](const testing::TestParamInfo<Scrittura>& info) { return std::string(info.param.nome); });

} // namespace
