// The rounding allowance: the dialog over the lines of TEMP "DETTAGLI.DAT" and
// the allowance line the document-editor base prepares from its result in the
// line fields (VAT row at the highest rate, "SCONTO/ABBUONO" or
// "MAGGIORAZIONE", "AB", the amount with all its decimals, quantity 1).

#include "sales/UCALC_ABBUONO.h"
#include "sales/UFORMS_SALES.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The VAT code follows from the rate: 22 gives "22", the code of a row in ALIQUOTE, and a rate of
// 0 gives "N2", the exempt row. A rate absent from ALIQUOTE, such as 4, gets a code that matches
// no row, which one case below needs.
REC_DETTAGLIO riga(double quantita, double prezzo, double aliquota)
{
    return dettaglio(0, QStringLiteral("IPA33"), quantita, [&](REC_DETTAGLIO& r) {
        r.PREZZO = prezzo;
        r.ALIQUOTA_IVA = aliquota;
        r.CODICE_IVA = aliquota > 0 ? QString::number(aliquota) : QStringLiteral("N2");
    });
}

// SetUp writes these rows to ALIQIVA.TAB and the combo of Riga is filled from them. The order
// matters: the first test takes the 22 % row by index 0 and the exempt row by index 2.
const std::vector<REC_TABELLA> ALIQUOTE = {
    tabella(1, QStringLiteral("22"), QStringLiteral("IVA 22%"), {}, {22}),
    tabella(2, QStringLiteral("10"), QStringLiteral("IVA 10%"), {}, {10}),
    tabella(3, QStringLiteral("N2"), QStringLiteral("Non soggetto"), {}, {0}),
};

// The line fields of an editor, as a line editor has them.
struct Riga {
    // The host is declared first because the fields below take it as parent while they are
    // constructed. It also deletes them when it is destroyed, so Riga needs no destructor of its
    // own.
    QWidget host;
    QComboBox* ALIIVA = new QComboBox(&host);
    ui::TextEdit* DESCOD = new ui::TextEdit(&host);
    ui::TextEdit* UNIMIS = new ui::TextEdit(&host);
    ui::NumberEdit* IMPORT = new ui::NumberEdit({}, &host);
    ui::NumberEdit* QUANTI = new ui::NumberEdit({}, &host);

    Riga()
    {
        // The combo must be editable before the text is set, since Qt ignores setEditText on a
        // combo without a line edit.
        ALIIVA->setEditable(true);
        for (const REC_TABELLA& a : ALIQUOTE)
            ALIIVA->addItem(VOCE_ALIQUOTA(a));
        // Adding the first item to an empty combo can select it, so the selection is cleared.
        // "VECCHIA" belongs to no VAT row: finding it afterwards proves that the combo was left
        // alone.
        ALIIVA->setCurrentIndex(-1);
        ALIIVA->setEditText(QStringLiteral("VECCHIA"));
    }
    CampiRigaAbbuono campi() { return {ALIIVA, DESCOD, UNIMIS, IMPORT, QUANTI}; }
};

class Abbuono : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_SALES();
        files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")), ALIQUOTE);
        // Both records are globals that outlive a test, so they start afresh here and no result
        // passes from one test to the next.
        DOCUMENTO = dati::nuovo<REC_DOCUMENTO>();
        DOCUMENTO_LETTO = dati::nuovo<REC_DOCUMENTO>();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
};

// The allowance is the wanted total less the one shown, divided by 1 + rate / 100 and rounded to 5
// decimals, because VAT is added to it again. Wanting 120 instead of 122 at 22 % gives -2 / 1.22 =
// -1.63934. With rates 10 and 22 the total is 110 + 12.20 = 122.20, so wanting 130 gives 7.80 /
// 1.22 = 6.39344. Under split payment the divisor is 1.
TEST_F(Abbuono, TheAllowanceBringsTheTotalToTheWantedOneAtTheHighestRate)
{
    struct Caso {
        const char* nome;
        std::vector<REC_DETTAGLIO> righe;
        const char* esigibilita;
        const char* voluto;   // nullptr: the dialog is left with "&Abbandona"
        const char* mostrato; // TOTALEIVATO3
        // A negative allowance is expected as "SCONTO/ABBUONO", a positive one as "MAGGIORAZIONE",
        // and zero prepares no line.
        double abbuono, aliquota;
        // The line prepared: nothing when descrizione is null.
        const char* descrizione;
        const char* prezzo;
        // "22" and "N2" stand for the full combo entries of those rows and are translated before
        // the comparison; another value is compared as it is.
        const char* voceIva;
    };
    const QString iva22 = VOCE_ALIQUOTA(ALIQUOTE[0]);
    const QString esente = VOCE_ALIQUOTA(ALIQUOTE[2]);
    const Caso casi[] = {
        {"a discount at 22 %", {riga(1, 100, 22)}, "I", "120,00", "122,00", -1.63934, 22, "SCONTO/ABBUONO",
         "-1,63934", "22"},
        {"rates 10 and 22: booked at 22, a surcharge", {riga(1, 100, 10), riga(2, 5, 22)}, "I", "130", "122,20",
         6.39344, 22, "MAGGIORAZIONE", "6,39344", "22"},
        {"split payment: the plain difference", {riga(1, 100, 22)}, "S", "98", "100,00", -2, 22, "SCONTO/ABBUONO",
         "-2", "22"},
        {"exempt lines only: the plain difference", {riga(1, 100, 0)}, "I", "99,5", "100,00", -0.5, 0,
         "SCONTO/ABBUONO", "-0,5", "N2"},
        {"no lines: the wanted total", {}, "I", "50", "0,00", 50, 0, "MAGGIORAZIONE", "50", "N2"},
        {"a rate with no VAT row keeps the combo", {riga(1, 100, 4)}, "I", "100", "104,00", -3.84615, 4,
         "SCONTO/ABBUONO", "-3,84615", "VECCHIA"},
        {"the wanted total already: nothing to add", {riga(1, 100, 22)}, "I", "122", "122,00", 0, 22, nullptr, "",
         "VECCHIA"},
        {"left without confirming", {riga(1, 100, 22)}, "I", nullptr, "122,00", 0, 22, nullptr, "", "VECCHIA"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), c.righe);
        DOCUMENTO.ESIGIBILITA_IVA = c.esigibilita;
        // Without this value, the cases that expect 0 could pass even if the dialog left the field
        // untouched.
        DOCUMENTO_LETTO.SCADENZA_RATA_1 = 99; // a result left by an earlier use
        // The expectations on the form run only if the dialog opens. This flag makes the case fail
        // when it does not, instead of skipping them silently.
        bool mostrata = false;
        // The step is queued before the call that opens the dialog, and runs while that call is in
        // progress.
        forms.then<TFCALC_ABBUONO>([&](TFCALC_ABBUONO& f) {
            mostrata = true;
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Calcola abbuono per arrotondamento"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("TOTALEFINALE"));
            EXPECT_EQ(f.TOTALEIVATO3->text(), QString::fromLatin1(c.mostrato));
            EXPECT_TRUE(f.TOTALEIVATO3->isReadOnly());
            EXPECT_TRUE(f.TOTALEFINALE->text().isEmpty());
            if (!c.voluto) {
                click(f.BABBANDONA);
                return;
            }
            typeText(f.TOTALEFINALE, QString::fromLatin1(c.voluto));
            click(f.BCONF);
        });
        Riga r;
        REC_DETTAGLIO linea = dati::nuovo<REC_DETTAGLIO>();
        const bool preparata = TFEDITORE_DOCUMENTO::CALCOLA_ABBUONO(r.campi(), linea);
        EXPECT_TRUE(mostrata);
        // The dialog hands its result over in the instalment fields of DOCUMENTO_LETTO: the
        // allowance in the first, the rate in the second, the divisor in the third, for example
        // 1.22 at 22 %.
        EXPECT_DOUBLE_EQ(DOCUMENTO_LETTO.SCADENZA_RATA_1, c.abbuono);
        EXPECT_DOUBLE_EQ(DOCUMENTO_LETTO.SCADENZA_RATA_2, c.aliquota);
        if (c.voluto)
            EXPECT_DOUBLE_EQ(DOCUMENTO_LETTO.SCADENZA_RATA_3, c.esigibilita[0] == 'S' ? 1 : (c.aliquota + 100) / 100);
        EXPECT_EQ(preparata, c.descrizione != nullptr);
        EXPECT_EQ(r.DESCOD->text(), c.descrizione ? QString::fromLatin1(c.descrizione) : QString());
        EXPECT_EQ(r.UNIMIS->text(), c.descrizione ? QStringLiteral("AB") : QString());
        EXPECT_EQ(r.IMPORT->text(), QString::fromLatin1(c.prezzo));
        EXPECT_EQ(r.QUANTI->text(), c.descrizione ? QStringLiteral("1") : QString());
        const QString voce = QString::fromLatin1(c.voceIva) == QStringLiteral("22") ? iva22
                           : QString::fromLatin1(c.voceIva) == QStringLiteral("N2") ? esente
                                                                                     : QString::fromLatin1(c.voceIva);
        EXPECT_EQ(r.ALIIVA->currentText(), voce);
        // The rate of the line is compared only where a VAT row was chosen; at 4 % no row matches
        // and the combo keeps its text.
        if (voce != QStringLiteral("VECCHIA"))
            EXPECT_DOUBLE_EQ(linea.ALIQUOTA_IVA, c.aliquota);
    }
}

// Lines of six rates cannot be totalled: the totals' message, and only leaving
// is offered, so no allowance is made of a total that is not the document's.
TEST_F(Abbuono, LinesThatCannotBeTotalledOfferOnlyToLeave)
{
    std::vector<REC_DETTAGLIO> righe;
    // Six different rates, one line for each, are what makes the totals refuse; the amounts play
    // no part.
    for (double aliquota : {4, 5, 10, 20, 21, 22})
        righe.push_back(riga(1, 10, aliquota));
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
    MessageScript messaggi;
    // The answer is scripted beforehand because the message appears during the call below.
    messaggi.answer(ui::Button::Ok);
    bool mostrata = false;
    forms.then<TFCALC_ABBUONO>([&](TFCALC_ABBUONO& f) {
        mostrata = true;
        EXPECT_FALSE(f.BCONF->isEnabled());
        EXPECT_FALSE(f.TOTALEFINALE->isEnabled());
        // With the total and the confirm button disabled, the focus has to start on the button
        // that leaves.
        EXPECT_EQ(focusedControl(f), QStringLiteral("BABBANDONA"));
        click(f.BABBANDONA);
    });
    Riga r;
    REC_DETTAGLIO linea = dati::nuovo<REC_DETTAGLIO>();
    EXPECT_FALSE(TFEDITORE_DOCUMENTO::CALCOLA_ABBUONO(r.campi(), linea));
    EXPECT_TRUE(mostrata);
    EXPECT_EQ(messaggi.count(ui::MessageKind::Information), 1);
    // Leaving gives an allowance of 0 and a false return, so the caller has no line to add and the
    // fields stay empty.
    EXPECT_DOUBLE_EQ(DOCUMENTO_LETTO.SCADENZA_RATA_1, 0);
    EXPECT_TRUE(r.DESCOD->text().isEmpty());
}

} // namespace
