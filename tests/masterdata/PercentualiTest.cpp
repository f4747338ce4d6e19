// The percentages the master-data editors take (a customer's discounts, a VAT
// rate, a price list's discount for payment in advance) run from 0 to 100. A
// value outside is refused as the user types it, by a message that names its
// field, and no data file changes.

#include "masterdata/UTAB_ALIQUOTE_IVA.h"
#include "masterdata/UTAB_DITTE.h"
#include "masterdata/UTAB_LISTINO.h"
#include "masterdata/UTAB_LISTINO_CLIENTE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/Ditte.h"
#include "tests/masterdata/Listini.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QPushButton>

#include <functional>

namespace {

constexpr int LISTINI_GENERALI = 22;

// The party editor's tables, the natures of the VAT rates, the articles and
// BAR's price list; ROSSI, a customer of BAR, as the party chooser hands him to
// his own list's editor.
class Percentuali : public EditoreDitte {
protected:
    Percentuali()
    {
        scriviRighe(QStringLiteral("NATURA.TAB"), {tabella(1, "N4", "Esenti")});
        semineArticoliListini();
        scriviListino(*listini::PERCORSO_LISTINO_CATEGORIA(QStringLiteral("BAR")), {{"A1", {10}}});
        DITTA_IN_MODIFICA = ditta(5, "ROSSI");
        SEDE = sede(0, "ROSSI", [](REC_SEDE& s) { s.LISEAN = "BAR"; });
    }

    // The discount for payment in advance typed into a list's editor, then CONFERMA.
    static void scontoAnticipato(TFEDITORE_LISTINO& f, const QString& sconto)
    {
        scrivi(f.DEDUCI, sconto);
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DEDUCI"));
    }

    // A VAT rate typed after its code, a nature chosen, then CONFERMA.
    static void aliquota(TFTAB_ALIQUOTE_IVA& f, const QString& valore)
    {
        scriviEAvanti(f, QStringLiteral("X"));
        scriviEAvanti(f, valore);
        chooseItem(*f.CNATURA, 0);
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
    }
};

TEST_F(Percentuali, AValueOutsideZeroToHundredIsRefusedNamingItsFieldAndNothingIsWritten)
{
    const QString daZeroACento = QStringLiteral(": indicare una percentuale da 0 a 100");
    const struct {
        const char* nome;
        std::function<void()> utente;
        QString messaggio;
    } casi[] = {
        {"a customer's discount of 150",
         [&] {
             useFromMenu<TFTAB_DITTE>(forms, AZIONE_NUOVA_DITTA, [](TFTAB_DITTE& f) {
                 compilaTipologie(f, {.scontoGrandi = QStringLiteral("150")});
                 EXPECT_EQ(f.PageControl1->currentIndex(), 0);
                 EXPECT_EQ(focusedControl(f), QStringLiteral("SCONTA"));
             });
         },
         QStringLiteral("Sconto prod. propria >= 5 litri") + daZeroACento},
        {"a VAT rate of -22 with its nature",
         [&] {
             useFromMenu<TFTAB_ALIQUOTE_IVA>(forms, voce::ALIQUOTE_IVA,
                                             [](TFTAB_ALIQUOTE_IVA& f) { aliquota(f, QStringLiteral("-22")); });
         },
         QStringLiteral("Aliquota IVA") + daZeroACento},
        {"a VAT rate of 150",
         [&] {
             useFromMenu<TFTAB_ALIQUOTE_IVA>(forms, voce::ALIQUOTE_IVA,
                                             [](TFTAB_ALIQUOTE_IVA& f) { aliquota(f, QStringLiteral("150")); });
         },
         QStringLiteral("Aliquota IVA") + daZeroACento},
        {"a category's discount for payment in advance of -10",
         [&] {
             useFromMenu<TFTAB_LISTINO>(forms, LISTINI_GENERALI, [](TFTAB_LISTINO& f) {
                 typeText(f.CLOTTO, QStringLiteral("BAR"));
                 pressEnter(f);
                 scontoAnticipato(f, QStringLiteral("-10"));
             });
         },
         QStringLiteral("Sconto per pagamento anticipato") + daZeroACento},
        {"a customer's discount for payment in advance of 100,5",
         [&] {
             forms.then<TFTAB_LISTINO_CLIENTE>([](TFTAB_LISTINO_CLIENTE& f) {
                 activate(f);
                 scontoAnticipato(f, QStringLiteral("100,5"));
                 click(f.BABBANDONA);
             });
             MOSTRA_FORM(QStringLiteral("FTAB_LISTINO_CLIENTE"));
         },
         QStringLiteral("Sconto per pagamento anticipato") + daZeroACento},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto prima = dataFiles(cartella.path());
        MessageScript detti;
        detti.allowUnscripted();
        caso.utente();
        QStringList testi = detti.texts();
        testi.removeDuplicates();
        EXPECT_EQ(testi, QStringList{caso.messaggio});
        EXPECT_EQ(dataFiles(cartella.path()), prima);
    }
}

} // namespace
