// A customer's own list: shown over his category's list and saved whole, a copy
// from another customer that keeps the prices that customer lacks, and the
// deletion that empties the file after "SI". The forms are shown as the party
// chooser shows them, with the customer in DITTA_IN_MODIFICA and his seat in SEDE.

#include "masterdata/UTAB_LISTINO_CANCELLA_CLIENTE.h"
#include "masterdata/UTAB_LISTINO_CLIENTE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UKIT_LISTINI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/masterdata/Listini.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

// Reads the customer's file again from disk, so that the checks made after the form has closed see
// what was saved and not what the grid held.
std::vector<REC_DETTAGLIO> listinoDi(std::int32_t id)
{
    return files::readRecords<REC_DETTAGLIO>(listini::PERCORSO_LISTINO_CLIENTE(id));
}

// BAR's list sets bands 2 and 3 at 100 and 200, a discount of 3 and the band on
// the total. ROSSI (5, of BAR) has his own prices for A1 at VAT "10" and no
// threshold; VERDI (6) has a price for C3 alone, from 50 pieces on; BIANCHI (7)
// has no list, NERI (8) an emptied one.
class ListinoCliente : public EditoriTabelle {
protected:
    ListinoCliente()
    {
        semineArticoliListini();
        // The path is dereferenced unchecked, so the category named here must be one that yields a
        // path. Each row gives code, prices by band, the four thresholds, the discount and the
        // flag for the band on the total.
        scriviListino(*listini::PERCORSO_LISTINO_CATEGORIA(QStringLiteral("BAR")),
                      {{"A1", {10}, {100, 200, NON_USATA, NON_USATA}, 3, 1},
                       {"C3", {20}, {100, 200, NON_USATA, NON_USATA}, 3, 1},
                       {"D4", {30}, {100, 200, NON_USATA, NON_USATA}, 3, 1}});
        // The row goes through con because rate 10 has to differ from the 22 of the default line:
        // a VAT figure in the grid or the file then shows which of the two it came from.
        files::writeRecords(listini::PERCORSO_LISTINO_CLIENTE(5),
                            std::vector<REC_DETTAGLIO>{con(rigaListino({"A1", {7, 1.011}}), [](REC_DETTAGLIO& r) {
                                r.CODICE_IVA = "10";
                                r.ALIQUOTA_IVA = 10;
                            })});
        scriviListino(listini::PERCORSO_LISTINO_CLIENTE(6), {{"C3", {4}, {50, NON_USATA, NON_USATA, NON_USATA}}});
        // A file without rows is a different case from BIANCHI's missing one. The list offered for
        // a copy must leave out both.
        files::writeRecords(listini::PERCORSO_LISTINO_CLIENTE(8), std::vector<REC_DETTAGLIO>{});
        files::writeRecords(files::joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT")),
                            std::vector<REC_DITTA>{ditta(7, "BIANCHI"), ditta(8, "NERI"), ditta(5, "ROSSI"),
                                                   ditta(6, "VERDI")});
        DITTA_IN_MODIFICA = ditta(5, "ROSSI", [](REC_DITTA& d) {
            d.DENOM2 = "BIRRERIA";
            d.LOCALI = "ASTI";
        });
        // LISEAN ties the customer to BAR, whose settings the editor falls back on. The address
        // fields serve the deletion form, which prints them.
        SEDE = sede(0, "ROSSI", [](REC_SEDE& s) {
            s.DENOM2 = "BIRRERIA";
            s.INDIRI = "VIA ROMA";
            s.NUMCIV = "3";
            s.CODPST = "14100";
            s.LOCALI = "ASTI";
            s.PROVIN = "AT";
            s.PARIVA = "01234567890";
            s.LISEAN = "BAR";
        });
    }

    // The party chooser shows the form of that name; the user does what `utente`
    // says and leaves it, unless it closed itself.
    template <class F>
    void dalSceltaDitta(const char* form, const std::function<void(F&)>& utente)
    {
        // Registered before the form is shown, since it acts on the form while it is open. It
        // captures `utente` by reference and so has to run before this method returns.
        forms.then<F>([&](F& f) {
            activate(f);
            utente(f);
            // A confirmed form has already closed itself. One still open is abandoned here, so the
            // next call starts from a new form.
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        MOSTRA_FORM(QString::fromLatin1(form));
    }

    void listinoCliente(const std::function<void(TFTAB_LISTINO_CLIENTE&)>& utente)
    {
        dalSceltaDitta("FTAB_LISTINO_CLIENTE", utente);
    }
};

TEST_F(ListinoCliente, OpensOverTheCategorysSettingsAndSavesEveryArticleWithTheFieldsSettings)
{
    listinoCliente([](TFTAB_LISTINO_CLIENTE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Listino di un cliente"));
        EXPECT_EQ(f.LCATEGORIA->text(), QStringLiteral("BAR"));
        EXPECT_EQ(f.DENOM->text(), QStringLiteral("ROSSI BIRRERIA ASTI"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("PNCNAC"));
        EXPECT_EQ(f.PNCNAC->text(), QStringLiteral("100")) << "the customer's unused threshold leaves the category's";
        EXPECT_EQ(f.PESLOR->text(), QStringLiteral("200"));
        EXPECT_EQ(f.DEDUCI->text(), QStringLiteral("3"));
        // BAR's rows have the flag at 1 and ROSSI's row at 0. Unlike the thresholds, the flag has
        // no "unused" value to fall back from, so the customer's 0 wins.
        EXPECT_FALSE(f.CNCOST->isChecked()) << "the customer's band rule";
        // Unchecked first, so that the click below turns the box on whatever state it opened in.
        f.CIVATO->setChecked(false);
        click(f.CIVATO);
        // 7 plus 10% is 7,7. C3 and D4 stay blank although BAR prices them at 20 and 30: the
        // category's prices are not brought into the customer's grid.
        EXPECT_EQ(prezzi(f, 1), (QStringList{QStringLiteral("7,7"), QString(), QString()})) << "the customer's rate 10";
        EXPECT_EQ(prezzi(f, 2), (QStringList{QStringLiteral("1,111"), QString(), QString()}))
            << "VAT at 2 decimals on band 2: 1,011 + 0,10";
        click(f.CIVATO);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const auto righe = listinoDi(5);
    // ROSSI's file had one row. Saving writes a row for C3 and D4 too, with no price.
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].PREZZO_F1, 7.0);
    EXPECT_EQ(righe[0].PREZZO_F2, 1.011);
    EXPECT_EQ(righe[0].CODICE_IVA.text().trimmed(), QStringLiteral("10")) << "kept from the customer's row";
    EXPECT_EQ(righe[0].ALIQUOTA_IVA, 10.0);
    EXPECT_EQ(righe[1].CODICE_IVA.text().trimmed(), QStringLiteral("22")) << "from the default line";
    for (const REC_DETTAGLIO& r : righe) {
        SCOPED_TRACE(r.CODICE.text().trimmed().toStdString());
        // ID 7 is A1, the one article ROSSI has priced.
        if (r.ID != 7) {
            for (int fascia = 1; fascia <= 5; ++fascia)
                EXPECT_EQ(listini::PREZZO(r, fascia), 0.0) << "an untyped price leaves the category's in force";
        }
        // The thresholds shown from BAR are now stored in ROSSI's own rows, A1 included, which had
        // none before.
        EXPECT_EQ(soglieDi(r), (std::vector<double>{100, 200, NON_USATA, NON_USATA}));
        EXPECT_EQ(r.SCONTO_ANTICIPATO, 3.0);
        EXPECT_EQ(r.FASCIA_SU_TOTALE, 0);
    }
}

// ROSSI types 9 for D4, then copies VERDI's list, which prices C3 alone.
TEST_F(ListinoCliente, CopyingAnotherCustomersListKeepsThePricesThatListLacks)
{
    listinoCliente([this](TFTAB_LISTINO_CLIENTE& f) {
        f.CIVATO->setChecked(false);
        // Column 1 is band 1 and row 3 is D4, because row 0 holds the headings. The price typed is
        // not yet confirmed when the copy is made.
        clickCell(*f.STGRID, 1, 3);
        typeKeys(f, QStringLiteral("9"));
        pressEnter(f);
        // The answer to the chooser must be waiting before BCOPIA is clicked, because that click
        // opens it.
        forms.then<TFLISTVIEW>([](TFLISTVIEW& elenco) {
            EXPECT_EQ(elenco.LISTA->itemCount(), 2) << "the parties whose list has a row";
            pickRecord(2)(elenco);
        });
        click(f.BCOPIA);
        // A1 keeps ROSSI's 7, C3 takes VERDI's 4, and D4 keeps the 9 typed a moment ago: a price
        // the copied list lacks survives even when unsaved.
        EXPECT_EQ(prezzi(f, 1), (QStringList{QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("9")}));
        // Settings do not merge as prices do: VERDI's 50 replaces the 100 that came from BAR.
        EXPECT_EQ(f.PNCNAC->text(), QStringLiteral("50"));
        EXPECT_EQ(f.PESLOR->text(), QStringLiteral("10.000.000")) << "an unused threshold copied shows";
        click(f.BCONF);
    });
    // The chooser's entries are left in this temporary file. ID is the number picked above,
    // ID_RIFERIMENTO the customer's id; QUANTITA holds VERDI's first threshold.
    const auto voci = files::readRecords<REC_ARTICOLO>(files::joinPath(CARTELLA_TEMP, QStringLiteral("TUTTIILISTINI.DAT")));
    ASSERT_EQ(voci.size(), 2u);
    EXPECT_EQ(voci[0].ID, 1);
    EXPECT_EQ(voci[0].ID_RIFERIMENTO, 5);
    EXPECT_EQ(voci[1].ID, 2);
    EXPECT_EQ(voci[1].ID_RIFERIMENTO, 6);
    EXPECT_EQ(voci[1].DESCRIZIONE.text().trimmed(), QStringLiteral("VERDI"));
    EXPECT_EQ(voci[1].QUANTITA, 50.0);
    EXPECT_EQ(voci[1].SCADENZA, NON_USATA);

    const auto righe = listinoDi(5);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].PREZZO_F1, 7.0);
    EXPECT_EQ(righe[1].PREZZO_F1, 4.0);
    EXPECT_EQ(righe[2].PREZZO_F1, 9.0);
    // The 10.000.000 shown for the unused thresholds goes back to the file as NON_USATA, not as a
    // real limit.
    EXPECT_EQ(soglieDi(righe[0]), (std::vector<double>{50, NON_USATA, NON_USATA, NON_USATA}));
}

// What the user types in the confirmation field before leaving it.
TEST_F(ListinoCliente, OnlySiEmptiesTheCustomersListAndTheFileStays)
{
    // Taken before the first case, as the reference for the answers that must change nothing.
    const QByteArray salvato = readBytes(listini::PERCORSO_LISTINO_CLIENTE(5));
    struct Caso {
        const char* digitato;
        bool svuotato;
    };
    // "si" has to come last: it empties the file that the other cases compare with `salvato`. "s"
    // shows that a beginning of the word is not enough, and "si" that lower case is accepted.
    const Caso casi[] = {{"", false}, {"s", false}, {"no", false}, {"si", true}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.digitato);
        dalSceltaDitta<TFTAB_LISTINO_CANCELLA_SPEC>("FTAB_LISTINO_CANCELLA_SPEC", [&](TFTAB_LISTINO_CANCELLA_SPEC& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Cancella listino di un cliente"));
            // Built from SEDE: street and number share a line, as do postcode, town and province.
            EXPECT_EQ(f.RICHNOME->toPlainText(),
                      QStringLiteral("ROSSI\nBIRRERIA\nVIA ROMA 3\n14100 ASTI AT\n01234567890"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("ECONF"));
            typeText(f.ECONF, QString::fromLatin1(caso.digitato));
            pressEnter(f);
            EXPECT_EQ(f.isVisible(), !caso.svuotato);
            if (!caso.svuotato) {
                // A refused answer leaves the form open and moves the focus off the confirmation
                // field.
                EXPECT_EQ(focusedControl(f), QStringLiteral("RICHNOME"));
            }
        });
        // Existence is checked apart from the content: the list must be emptied, not removed.
        EXPECT_TRUE(QFile::exists(listini::PERCORSO_LISTINO_CLIENTE(5)));
        EXPECT_EQ(readBytes(listini::PERCORSO_LISTINO_CLIENTE(5)), caso.svuotato ? QByteArray() : salvato);
    }
}

} // namespace
