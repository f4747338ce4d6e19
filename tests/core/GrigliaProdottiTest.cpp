// The product grids of the sales documents, driven as a document editor opens
// them: the editor has prepared the candidates, the lines and the list in force
// from a data folder of lots, articles with default lines and price lists, and
// after each key the test reads the lines back from "DETTAGLI.DAT".

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGRIGLIA_FILTRO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

namespace {

// The rows the editor prepares, in this order.
enum Riga { BIONDA = 1, FUSTO, ACQUA, CARTONE, TRASPORTO };

// Reads the document's lines from disk at each call, so a check sees what the form has really
// written and not just what its cells show.
std::vector<REC_DETTAGLIO> dettagli()
{
    return files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
}

// Rows count from 1 because row 0 of the grid holds the titles: BIONDA = 1 reads record 0. This
// relies on the file keeping the order of Riga, so it suits a grid filled with all the candidates.
// With fewer lines, at() throws instead of reading past the end.
REC_DETTAGLIO dettaglioDi(int riga)
{
    return dettagli().at(static_cast<std::size_t>(riga - 1));
}

// Builds one row of a price list. The threshold sogliaF2 is used only when f2 is above 0:
// ("BIONDA", 2, 1.5, 5, 3) means 2 each, 1.5 from 5 pieces, and 3 as the advance payment discount.
REC_DETTAGLIO rigaListino(const QString& codice, double f1, double f2 = 0, double sogliaF2 = 0,
                          double anticipato = 0)
{
    return dettaglio(0, codice, 0, [&](REC_DETTAGLIO& r) {
        listini::PREZZO(r, 1) = f1;
        listini::PREZZO(r, 2) = f2;
        // Bands 2 to 5 are first marked unused, then band 2 is opened again if it has a price. A
        // row with one price, such as FUSTO at 80, keeps all four marked, so no zero threshold can
        // pass for a band.
        for (int f = 2; f <= 5; ++f)
            listini::SOGLIA(r, f) = listini::SOGLIA_NON_USATA;
        if (f2 > 0)
            listini::SOGLIA(r, 2) = sogliaF2;
        r.SCONTO_ANTICIPATO = anticipato;
        r.CODICE_IVA = "22";
    });
}

// Holds the data folder, the articles and the dialog script of one test. The forms work on global
// records and on files, so a test changes the globals first, then calls preparaDocumento, then
// opens a grid with apri.
class GrigliaProdottiTest : public ::testing::Test {
protected:
    // Runs afresh for each test and sets the document globals again, because they outlive the
    // fixture: an ID of 5 or a category discount set by one test would otherwise reach the next.
    GrigliaProdottiTest()
    {
        LARGHEZZA_MASSIMA_FORM = 1200;
        ALTEZZA_MASSIMA_FORM = 700;
        MODO = 0;
        // The 4 % rate is both the third record and the one with id 3; the VAT test picks it by
        // that number.
        files::writeRecords(listini::FILE_ALIQUOTE_IVA(),
                            std::vector<REC_TABELLA>{tabella(1, "10", "DIECI", {}, {10}),
                                                     tabella(2, "22", "ORDINARIA", {}, {22}),
                                                     tabella(3, "4", "MINIMA", {}, {4})});
        // The volumes sit around the 5 litre limit of the category discounts: BIONDA is under it,
        // FUSTO exactly on it, and CARTONE over it but a pack, so class and volume can be told
        // apart.
        aggiungiArticolo(1, "BIONDA", TIPO_ARTICOLO::BF, 0.33);
        aggiungiArticolo(2, "FUSTO", TIPO_ARTICOLO::BF, 5);
        aggiungiArticolo(3, "ACQUA", TIPO_ARTICOLO::PF, 1);
        aggiungiArticolo(4, "CARTONE", TIPO_ARTICOLO::CB, 10);
        aggiungiArticolo(5, "TRASPORTO", TIPO_ARTICOLO::SV, 0);
        // The pack is made of 6 BIONDA, and it also has a stock of its own below.
        files::writeRecords(FILE_COMPOSIZIONE(4), std::vector<REC_ARTICOLO>{articolo(1, "BIONDA", [](REC_ARTICOLO& a) {
                                                                               a.QUANTITA = 6;
                                                                           })});
        // The lots expire after the document's date of 12/12/2026, so none has expired on the day
        // of the document.
        const double scadenza = giorno(2027, 6, 30);
        // These stocks are the limits the tests type against: 10 BIONDA, 20 FUSTO, 50 ACQUA, 5
        // CARTONE. TRASPORTO has no stock at all, being a service.
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                            std::vector<REC_ARTICOLO>{articolo(1, "BIONDA", "L1", scadenza, 10),
                                                      articolo(2, "FUSTO", "L2", scadenza, 20),
                                                      articolo(3, "ACQUA", "L3", scadenza, 50),
                                                      articolo(4, "CARTONE", "L4", scadenza, 5)});
        // BIONDA is the row with a second band, so its price shows whether a line was priced
        // again. BIONDA and TRASPORTO carry an advance discount of 3, FUSTO none.
        files::writeRecords(*listini::PERCORSO_LISTINO_CATEGORIA("BAR"),
                            std::vector<REC_DETTAGLIO>{rigaListino("BIONDA", 2, 1.5, 5, 3), rigaListino("FUSTO", 80),
                                                       rigaListino("TRASPORTO", 15, 0, 0, 3)});
        // FUSTO is in both lists at different prices, ACQUA only in the customer's, and CARTONE in
        // neither.
        files::writeRecords(listini::PERCORSO_LISTINO_CLIENTE(7),
                            std::vector<REC_DETTAGLIO>{rigaListino("FUSTO", 90), rigaListino("ACQUA", 0.5)});

        // Type 3 is a document with prices, whose title ends with RAGIONE_SOCIALE. Tests of the
        // quantity grid change TIPO before they prepare the document.
        DOCUMENTO = documento(0, 12, giorno(2026, 12, 12), [](REC_DOCUMENTO& d) {
            d.TIPO = 3;
            d.RAGIONE_SOCIALE = "BAR SPORT";
            d.MAGAZZINO_SCARICO = 0;
        });
        // An ID of 0 stands for a new document. A test that sets it to 5 opens the grid as a
        // modification, which adds the "Resi" column.
        DOCUMENTO_CORRENTE = documento(0, 0, 0);
        // The titles of the quantity documents end with this destination, where the price grid
        // shows the customer's name.
        DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) { d.DESTINAZIONE[0] = "VIA ROMA 1"; });
        files::writeRecords(FILE_DAMODIFICARE(), std::vector<REC_DETTAGLIO>{});
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), std::vector<REC_DETTAGLIO>{});
    }

    // Writes the whole article file again from the list kept in articoli, so after the fifth call
    // it holds five records. The default line goes to a file of its own, named by the article's
    // id.
    void aggiungiArticolo(std::int32_t id, const QString& codice, std::int32_t classe, double volume)
    {
        articoli.push_back(articolo(id, codice, [&](REC_ARTICOLO& a) {
            a.TIPO_ARTICOLO = classe;
            a.TIPO_MOVIMENTO = 0;
            // The common word DESCRITTO lets one search in the filter form find all five articles.
            a.DESCRIZIONE = codice + QStringLiteral(" DESCRITTO");
        }));
        files::writeRecords(FILE_CODIFICHE(), articoli);
        files::writeRecords(FILE_DESCRIZIONE(id), std::vector<REC_DETTAGLIO>{dettaglio(id, codice, 0, [&](REC_DETTAGLIO& d) {
                                                      // The service starts from a different VAT code than
                                                      // the goods, so a test that sets one rate for all
                                                      // lines has a real difference to level out.
                                                      d.CODICE_IVA = classe == TIPO_ARTICOLO::SV ? "10" : "22";
                                                      d.TIPO_ARTICOLO = classe;
                                                      d.VOLUME = volume;
                                                      d.DESCRIZIONE = codice + QStringLiteral(" DESCRITTO");
                                                  })});
    }

    // What the editor does before it shows a grid; `righe` are lines entered before.
    void preparaDocumento(const std::vector<REC_DETTAGLIO>& righe = {})
    {
        // The order matters. The lines entered before must be on file when the candidates are
        // prepared, because the two are merged: a line of FUSTO with its lot in stock takes the
        // row of FUSTO, while a hand typed "+" line is added after the five candidates. The
        // globals a test changes must be set before this call.
        PREPARA_GIACENZE_DOCUMENTO(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE));
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
        PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI);
        CARICA_LISTINO(QStringLiteral("BAR"), 7);
    }

    // Opens the grid F, runs azioni on it and closes it with BCONF. The actions are queued before
    // the form is shown, since the call that shows it returns only once it has closed. A failed
    // ASSERT inside azioni leaves only that lambda, so the form is still closed.
    template <class F>
    void apri(const std::function<void(F&)>& azioni)
    {
        script.then<F>([&](F& f) {
            // The form remembers the filter of its last opening, so it is set to all products
            // before activation. Otherwise rows could be missing and the numbers of Riga would
            // point at other lines.
            f.RPRODOTTI->setItemIndex(FILTRO_PRODOTTI::TUTTI);
            activate(f);
            azioni(f);
            click(f.BCONF);
        });
        // The exact type is compared because the quantity form is itself a TFGRIGLIA_PRODOTTI; a
        // test for the base class would match both and open the price grid each time.
        if constexpr (std::is_same_v<F, TFGRIGLIA_PRODOTTI>)
            MOSTRA_FGRIGLIA_PRODOTTI();
        else
            MOSTRA_FGRIGLIA_PRODOTTI_QUANTITA();
    }

    // Types over the cell as a user does: the text replaces what was there, and the form handles
    // it key by key. No Enter follows, so the edit stays open and further keys belong to the same
    // edit.
    void scriviCella(ui::Form& f, ui::StringGrid& griglia, int col, int riga, const QString& testo)
    {
        clickCell(griglia, col, riga);
        typeKeys(f, testo);
    }

    // Declared first so that the folder exists before the constructor writes its files, and is
    // destroyed after the other members.
    TempFolder cartelle;
    std::vector<REC_ARTICOLO> articoli;
    DialogScript script;
};

TEST_F(GrigliaProdottiTest, AQuantityBeyondTheStockIsRefusedAtTheKeyThatMakesItAndTheLineKeepsWhatItHadBeforeTheEdit)
{
    DOCUMENTO_CORRENTE.ID = 5; // modifying: the returns column is there
    preparaDocumento();
    apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Nota di Consegna n. 12 del 12/12/2026 BAR SPORT"));
        ASSERT_EQ(f.STGRID->colCount(), 8);
        EXPECT_EQ(f.STGRID->cell(7, 0), QStringLiteral("Resi"));
        // The first column takes the width the others leave. It is 550 less than the form here and
        // 480 less for a new document, so the returns column accounts for 70.
        EXPECT_EQ(f.STGRID->colWidth(0), f.width() - 550);
        {
            // Each step has a script of its own, so its count of messages starts from zero.
            MessageScript messaggi;
            scriviCella(f, *f.STGRID, 4, BIONDA, QStringLiteral("1"));
            EXPECT_EQ(messaggi.requests().size(), 0u);
            EXPECT_EQ(dettaglioDi(BIONDA).QUANTITA, 1);
        }
        {
            MessageScript messaggi;
            messaggi.allowUnscripted();
            // Goes on with the edit left open above: the cell holds 1, and the 2 makes it 12, over
            // the 10 in stock. The refusal has to go back past the accepted 1 to the empty line.
            typeKeys(f, QStringLiteral("2"));
            ASSERT_EQ(messaggi.requests().size(), 1u);
            EXPECT_EQ(messaggi.requests()[0].text, QStringLiteral("Quantità superiore alla giacenza"));
            EXPECT_EQ(dettaglioDi(BIONDA).QUANTITA, 0) << "not the 1 typed on the way";
            EXPECT_EQ(f.STGRID->cell(4, BIONDA), QString());
        }
        {
            MessageScript messaggi;
            scriviCella(f, *f.STGRID, 4, TRASPORTO, QStringLiteral("999"));
            EXPECT_EQ(dettaglioDi(TRASPORTO).QUANTITA, 999) << "a service takes any quantity";
            EXPECT_EQ(messaggi.requests().size(), 0u);
            // Returns up to quantity + gifts.
            scriviCella(f, *f.STGRID, 4, ACQUA, QStringLiteral("2"));
            scriviCella(f, *f.STGRID, 5, ACQUA, QStringLiteral("1"));
            // Quantity and gifts are typed first because they set the limit: 2 + 1 = 3, so a
            // return of 3 is just allowed.
            scriviCella(f, *f.STGRID, 7, ACQUA, QStringLiteral("3"));
            EXPECT_EQ(dettaglioDi(ACQUA).RESO, 3);
            EXPECT_EQ(messaggi.requests().size(), 0u);
        }
        {
            MessageScript messaggi;
            messaggi.allowUnscripted();
            // 4 is over the 3 handed over. The line goes back to 3, the return it had when this
            // edit began.
            scriviCella(f, *f.STGRID, 7, ACQUA, QStringLiteral("4"));
            ASSERT_EQ(messaggi.requests().size(), 1u);
            EXPECT_EQ(messaggi.requests()[0].text, QStringLiteral("Reso superiore alla Quantità ceduta"));
            EXPECT_EQ(dettaglioDi(ACQUA).RESO, 3);
        }
    });
}

// A refused key puts the line back as it was when the edit of its cell began,
// byte for byte: the values taken at the keys on the way, and the prices they
// gave, are undone, and so is nothing typed in an earlier edit (a price typed by
// hand included). 10 beers in stock, priced 2, or 1,5 from 5.
TEST_F(GrigliaProdottiTest, ARefusedKeyPutsTheLineBackAsItWasWhenTheEditOfItsCellBegan)
{
    // One earlier edit of the BIONDA line: the column and the text typed in it.
    struct Prima {
        int col;
        const char* testo;
    };
    // One refused edit: the keys typed in column col, the message expected, and in cella the text
    // the cell must show again afterwards.
    struct Caso {
        const char* nome;
        std::vector<Prima> prima; // earlier edits of the line
        int col;
        const char* tasti;
        const char* messaggio;
        const char* cella;
    };
    // In each case the first key is accepted and the second refused, so there is something to
    // undo. For gifts, 6 + 1 fits in 10 and 6 + 15 does not; for returns, 3 is within the 6 sold
    // and 37 is not. With the price typed by hand, the accepted 1 prices the line again at 2, so
    // the undo must bring back 9.5 as well as the quantity 6.
    const Caso casi[] = {
        {"a quantity on an empty line", {}, 4, "12", "Quantità superiore alla giacenza", ""},
        {"a quantity over one typed before", {{4, "6"}}, 4, "12", "Quantità superiore alla giacenza", "6"},
        {"a price typed by hand", {{4, "6"}, {3, "9,5"}}, 4, "12", "Quantità superiore alla giacenza", "6"},
        {"gifts", {{4, "6"}}, 5, "15", "Quantità superiore alla giacenza", ""},
        {"returns", {{4, "6"}}, 7, "37", "Reso superiore alla Quantità ceduta", ""},
    };
    DOCUMENTO_CORRENTE.ID = 5; // modifying: the returns column is there
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Prepared again for each case, so that it starts from empty lines and not from those the
        // previous case left.
        preparaDocumento();
        apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
            for (const Prima& p : caso.prima) {
                scriviCella(f, *f.STGRID, p.col, BIONDA, QLatin1String(p.testo));
                // Enter ends the edit. Without it the values typed here could count as part of the
                // edit that is refused later, and be undone with it.
                pressEnter(f);
            }
            // Taken after the earlier edits and before the one under test. Comparing bytes covers
            // every field of every line, also those no check names.
            const QByteArray primaDellaModifica = readBytes(FILE_DETTAGLI_DOCUMENTO());
            MessageScript messaggi;
            messaggi.allowUnscripted();
            scriviCella(f, *f.STGRID, caso.col, BIONDA, QLatin1String(caso.tasti));
            ASSERT_EQ(messaggi.requests().size(), 1u);
            EXPECT_EQ(messaggi.requests()[0].text, QString::fromUtf8(caso.messaggio));
            EXPECT_EQ(readBytes(FILE_DETTAGLI_DOCUMENTO()), primaDellaModifica);
            EXPECT_EQ(f.STGRID->cell(caso.col, BIONDA), QLatin1String(caso.cella));
        });
    }
}

TEST_F(GrigliaProdottiTest, QuantityAndGiftsPriceTheLineFromTheBandsAndATypedPriceLastsUntilThen)
{
    preparaDocumento();
    apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
        EXPECT_EQ(f.STGRID->colCount(), 7);
        EXPECT_EQ(f.STGRID->colWidth(0), f.width() - 480);
        // 6 reaches the band that starts at 5, so the price is 1.5; the 2 typed below falls under
        // it and the price goes back to 2.
        scriviCella(f, *f.STGRID, 4, BIONDA, QStringLiteral("6"));
        EXPECT_EQ(dettaglioDi(BIONDA).PREZZO, 1.5);
        EXPECT_EQ(f.STGRID->cell(3, BIONDA), QStringLiteral("1,5"));
        scriviCella(f, *f.STGRID, 4, BIONDA, QStringLiteral("2"));
        EXPECT_EQ(dettaglioDi(BIONDA).PREZZO, 2);
        scriviCella(f, *f.STGRID, 3, BIONDA, QStringLiteral("9,5"));
        EXPECT_EQ(dettaglioDi(BIONDA).PREZZO, 9.5);
        scriviCella(f, *f.STGRID, 6, BIONDA, QStringLiteral("7"));
        EXPECT_EQ(dettaglioDi(BIONDA).PREZZO, 9.5) << "a discount prices nothing";
        // Quantity 2 and 1 gift are still below 5, so the line returns to the first price, 2, and
        // the 9.5 typed by hand is lost.
        scriviCella(f, *f.STGRID, 5, BIONDA, QStringLiteral("1"));
        EXPECT_EQ(dettaglioDi(BIONDA).PREZZO, 2) << "gifts price the line again";
        EXPECT_EQ(dettaglioDi(FUSTO).PREZZO, 0) << "other lines untouched";
    });
}

TEST_F(GrigliaProdottiTest, CategoryDiscountsGoByClassAndVolumeAndComeBackAtEveryFill)
{
    // Three different values, so that each line shows which of the three discounts it was given.
    DATI_DOCUMENTO.SCONTO_B = 10;
    DATI_DOCUMENTO.SCONTO_A = 20;
    DATI_DOCUMENTO.SCONTO_E = 30;
    // Advance payment is on as well, and the list gives BIONDA 3 for it. The 10 expected below
    // shows that the category discount takes precedence.
    DATI_DOCUMENTO.PAGAMENTO_ANTICIPATO = 1;
    preparaDocumento();
    // The first opening stores a 0 typed over the discount of BIONDA. The second must find 10
    // there again, because filling the grid sets the category discounts anew.
    for (int apertura = 0; apertura < 2; ++apertura) {
        apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
            const std::vector<REC_DETTAGLIO> righe = dettagli();
            ASSERT_EQ(righe.size(), 5u);
            EXPECT_EQ(righe[BIONDA - 1].SCONTO1, 10);   // own beer under 5 l
            EXPECT_EQ(righe[FUSTO - 1].SCONTO1, 20);    // own beer of exactly 5 l
            EXPECT_EQ(righe[ACQUA - 1].SCONTO1, 30);    // bought from others
            EXPECT_EQ(righe[CARTONE - 1].SCONTO1, 10);  // a pack, whatever its volume
            EXPECT_EQ(righe[TRASPORTO - 1].SCONTO1, 0); // a service
            EXPECT_EQ(f.STGRID->cell(6, FUSTO), QStringLiteral("20"));
            if (apertura == 0) {
                scriviCella(f, *f.STGRID, 6, BIONDA, QStringLiteral("0"));
                EXPECT_EQ(dettaglioDi(BIONDA).SCONTO1, 0);
            }
        });
    }
}

TEST_F(GrigliaProdottiTest, WithAdvancePaymentAndNoCategoryDiscountsTheListsAdvanceDiscountIsTheFirstDiscount)
{
    DATI_DOCUMENTO.PAGAMENTO_ANTICIPATO = 1;
    preparaDocumento();
    apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI&) {
        // BIONDA has 3 in the list and FUSTO nothing. TRASPORTO also has 3 there, so its 0 comes
        // from being a service and not from a missing value.
        EXPECT_EQ(dettaglioDi(BIONDA).SCONTO1, 3);
        EXPECT_EQ(dettaglioDi(FUSTO).SCONTO1, 0);
        EXPECT_EQ(dettaglioDi(TRASPORTO).SCONTO1, 0) << "a service gains no advance discount";
    });
}

TEST_F(GrigliaProdottiTest, TheGeneralAndTheFurtherDiscountSkipServices)
{
    preparaDocumento();
    apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
        f.SCONTOGEN->setFocus();
        typeKeys(f, QStringLiteral("5,5"));
        f.SCONTOPIU->setFocus();
        typeKeys(f, QStringLiteral("2"));
        // Moving the focus ends the entry in the second box, as the move to SCONTOPIU did for the
        // first. The lines are read only after that.
        f.STGRID->setFocus();
        for (const REC_DETTAGLIO& r : dettagli()) {
            const bool servizio = r.TIPO_ARTICOLO == TIPO_ARTICOLO::SV;
            EXPECT_EQ(r.SCONTO1, servizio ? 0 : 5.5) << r.CODICE.trimmedBytes();
            EXPECT_EQ(r.SCONTO2, servizio ? 0 : 2) << r.CODICE.trimmedBytes();
        }
        EXPECT_EQ(f.STGRID->cell(6, BIONDA), QStringLiteral("5,5"));
    });
}

// Discounts are percentages: a line discount above 100 would make a negative
// document, a negative general discount would be stored in every line and shown
// blank. Each is refused with a message naming its field, and no line takes it.
TEST_F(GrigliaProdottiTest, ADiscountOutsideZeroToHundredIsRefusedAndNoLineTakesIt)
{
    preparaDocumento();
    apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
        {
            MessageScript messaggi;
            messaggi.allowUnscripted();
            // With no category discount and no advance payment this is 0, which the grid shows as
            // an empty cell.
            const double prima = dettaglioDi(BIONDA).SCONTO1;
            // 1 and 15 are valid percentages and are taken on the way; the last key makes 150 and
            // is refused, which must also undo the 15.
            scriviCella(f, *f.STGRID, 6, BIONDA, QStringLiteral("150"));
            ASSERT_EQ(messaggi.requests().size(), 1u);
            EXPECT_EQ(messaggi.requests()[0].text, QStringLiteral("Sconto: indicare una percentuale da 0 a 100"));
            EXPECT_EQ(dettaglioDi(BIONDA).SCONTO1, prima) << "the discount the line had before the edit, not the 15 on the way";
            EXPECT_EQ(f.STGRID->cell(6, BIONDA), QString());
        }
        // Built inside the lambda because it holds pointers to the boxes of the open form. The
        // values lie on both sides of the range: -10 below 0, 100.5 just above 100.
        const struct {
            ui::NumberEdit* casella;
            const char* digitato;
            const char* messaggio;
        } casi[] = {
            {f.SCONTOGEN, "-10", "Sconto per tutti i prodotti: indicare una percentuale da 0 a 100"},
            {f.SCONTOGEN, "100,5", "Sconto per tutti i prodotti: indicare una percentuale da 0 a 100"},
            {f.SCONTOPIU, "150", "Ulteriore sconto: indicare una percentuale da 0 a 100"},
        };
        for (const auto& caso : casi) {
            SCOPED_TRACE(caso.digitato);
            caso.casella->setFocus();
            // Read once the focus is in the box, so that anything written on leaving the previous
            // box is already counted.
            const QByteArray righe = readBytes(FILE_DETTAGLI_DOCUMENTO());
            MessageScript messaggi;
            messaggi.allowUnscripted();
            // The typed text must replace the whole content of the box and not be added to it.
            caso.casella->selectAll();
            typeKeys(f, QString::fromLatin1(caso.digitato));
            f.STGRID->setFocus();
            // The whole list of messages is compared, so a second message for the same entry would
            // fail too. The focus then has to be back in the box that was refused.
            EXPECT_EQ(messaggi.texts(), QStringList{QString::fromUtf8(caso.messaggio)});
            EXPECT_EQ(focusedControl(f), caso.casella->objectName());
            EXPECT_EQ(readBytes(FILE_DETTAGLI_DOCUMENTO()), righe) << "no line changed";
            // Empties the refused value, so that it is not checked again when the focus moves to
            // the next case.
            caso.casella->clear();
        }
    });
}

TEST_F(GrigliaProdottiTest, OneVatRateForAllLinesAlsoForHandTypedAndServiceLines)
{
    // The code "+" marks a line typed by hand that matches no article, so it comes on top of the
    // five candidates and makes six lines.
    preparaDocumento({dettaglio(1, "+", 1, [](REC_DETTAGLIO& r) {
        r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
        r.DESCRIZIONE = "RIPARAZIONE";
        r.ALIQUOTA_IVA = 22;
    })});
    apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
        // The list of rates opens inside the click that follows, so its script must be queued
        // first.
        script.then<TFLISTVIEW>(pickRecord(3));
        click(f.SpeedButton2);
        const std::vector<REC_DETTAGLIO> righe = dettagli();
        ASSERT_EQ(righe.size(), 6u);
        // The lines start from different rates: the hand typed one has 22 and the default line of
        // the service 10. Both the rate and its code must change together, to 4.
        for (const REC_DETTAGLIO& r : righe) {
            EXPECT_EQ(r.ALIQUOTA_IVA, 4) << r.CODICE.trimmedBytes();
            EXPECT_EQ(r.CODICE_IVA.trimmedBytes(), "4");
        }
        EXPECT_EQ(f.STGRID->cell(2, 1), QStringLiteral("4"));
    });
}

TEST_F(GrigliaProdottiTest, RiepilogaListsTheEnteredLines)
{
    preparaDocumento({dettaglio(1, "+", 1, [](REC_DETTAGLIO& r) { r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV; })});
    apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
        // FUSTO gets gifts and no quantity, which is enough for the line to count as entered.
        scriviCella(f, *f.STGRID, 5, FUSTO, QStringLiteral("2"));
        QString mostrato;
        script.then<TFLISTVIEW>([&](TFLISTVIEW& lista) {
            // The path is noted while the list is open, since it is a global that tells which file
            // the list is showing.
            mostrato = PERCORSO_ELENCO;
            pickRecord(-1)(lista);
        });
        click(f.BELENCA);
        EXPECT_EQ(mostrato, files::joinPath(CARTELLA_TEMP, QStringLiteral("APPO_DETTAGLI.DAT")));
        const auto elencate = files::readRecords<REC_DETTAGLIO>(mostrato);
        // Two of the six lines have something entered. The hand typed one comes last, as in the
        // grid, although it was in the document first.
        ASSERT_EQ(elencate.size(), 2u);
        EXPECT_EQ(elencate[0].CODICE.trimmedBytes(), "FUSTO");
        EXPECT_EQ(elencate[1].CODICE.trimmedBytes(), "+");
    });
}

TEST_F(GrigliaProdottiTest, TheFilterFormEditsTheRowsItFoundAndAddsBackThoseWithSomethingEntered)
{
    preparaDocumento();
    apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
        script.then<TFGRIGLIA_FILTRO>([&](TFGRIGLIA_FILTRO& filtro) {
            activate(filtro);
            const QString percorso = FILE_FILTRO_GRIGLIA();
            filtro.LFILTRO->setFocus();
            // Typed in small letters, yet it finds descriptions written in capitals.
            typeKeys(filtro, QStringLiteral("descritto"));
            click(filtro.BTROVA);
            ASSERT_EQ(files::readRecords<REC_DETTAGLIO>(percorso).size(), 5u) << "found in every description";
            // The general discount of the filter reaches the service too.
            filtro.SCONTOGEN->setFocus();
            typeKeys(filtro, QStringLiteral("4"));
            filtro.STGRID->setFocus();
            scriviCella(filtro, *filtro.STGRID, 4, BIONDA, QStringLiteral("6"));
            scriviCella(filtro, *filtro.STGRID, 4, TRASPORTO, QStringLiteral("1"));
            const auto righe = files::readRecords<REC_DETTAGLIO>(percorso);
            EXPECT_EQ(righe[BIONDA - 1].QUANTITA, 6);
            EXPECT_EQ(righe[BIONDA - 1].PREZZO, 1.5);
            EXPECT_EQ(righe[TRASPORTO - 1].SCONTO1, 4);
            EXPECT_EQ(dettaglioDi(BIONDA).QUANTITA, 0) << "nothing is added before the button";

            // Copies the rows with something entered to the document and empties the filter's
            // file, but leaves the form open for another search.
            click(filtro.BCONF);
            EXPECT_EQ(dettaglioDi(BIONDA).QUANTITA, 6);
            EXPECT_EQ(dettaglioDi(TRASPORTO).SCONTO1, 4);
            // FUSTO did receive the general discount of 4 in the filter, but a discount alone does
            // not count as something entered.
            EXPECT_EQ(dettaglioDi(FUSTO).SCONTO1, 0) << "a row with nothing entered stays out";
            EXPECT_TRUE(files::readRecords<REC_DETTAGLIO>(percorso).empty());

            // A quantity cleared in the filter is cleared in the document.
            filtro.LFILTRO->setFocus();
            // Typed without selecting first, because a search leaves the box empty.
            typeKeys(filtro, QStringLiteral("BIONDA"));
            pressEnter(filtro);
            ASSERT_EQ(files::readRecords<REC_DETTAGLIO>(percorso).size(), 1u);
            // The filter grid numbers only the rows it found, so the single result is row 1
            // whatever its place in the document.
            clickCell(*filtro.STGRID, 4, 1);
            // F2 opens the cell's editor and the focus passes to it. Backspace is therefore sent
            // to the widget with the focus and not to the grid.
            pressKey(filtro.STGRID, Qt::Key_F2);
            pressKey(filtro.focusWidget(), Qt::Key_Backspace);
            click(filtro.BCONF);
            EXPECT_EQ(dettaglioDi(BIONDA).QUANTITA, 0);
            EXPECT_EQ(dettaglioDi(TRASPORTO).QUANTITA, 1) << "the rows added before stay";

            // Lower-case codes are not found by the upper-case text.
            filtro.LFILTRO->setFocus();
            typeKeys(filtro, QStringLiteral("nulla"));
            click(filtro.BTROVA);
            EXPECT_TRUE(files::readRecords<REC_DETTAGLIO>(percorso).empty());
            EXPECT_EQ(filtro.LFILTRO->text(), QString());
            click(filtro.BABBANDONA);
        });
        // The script queued above runs within this click, so the cells checked next are those the
        // main grid shows after the filter has closed.
        click(f.SpeedButton1);
        EXPECT_EQ(f.STGRID->cell(4, BIONDA), QString());
        EXPECT_EQ(f.STGRID->cell(4, TRASPORTO), QStringLiteral("1"));
    });
}

// A document of 5 kegs: the user finds them in a filter form, clears the
// quantity and adds the products back; the document no longer holds them. The
// other values of the line cleared come back with it.
TEST_F(GrigliaProdottiTest, AQuantityClearedInAFilterFormIsClearedInTheDocument)
{
    // One way of clearing a quantity. prezzi chooses between the price grid and the quantity grid,
    // and their quantity column differs: 4 in the first, 2 in the second.
    struct Caso {
        const char* nome;
        bool prezzi;
        int colonna; // of the quantity
        bool cancellaConZero; // else with Backspace in the cell's editor
    };
    const Caso casi[] = {{"the price grid's filter, 0 typed", true, 4, true},
                         {"the quantity grid's filter, the text deleted", false, 2, false}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        DOCUMENTO.TIPO = caso.prezzi ? 3 : 2;
        // The lot is the one FUSTO has in stock, so the line takes the row of FUSTO and the
        // document still has five lines. Price and discount are filled to see that clearing the
        // quantity does not lose the discount.
        preparaDocumento({dettaglio(1, "FUSTO", 5, [](REC_DETTAGLIO& r) {
            r.LOTTO = "L2";
            r.PREZZO = 90;
            r.SCONTO1 = 10;
        })});
        // Serves both filter forms, since the quantity one can be passed as a TFGRIGLIA_FILTRO.
        const auto usaFiltro = [&](TFGRIGLIA_FILTRO& filtro) {
            activate(filtro);
            filtro.LFILTRO->setFocus();
            typeKeys(filtro, QStringLiteral("FUSTO"));
            pressEnter(filtro);
            ASSERT_EQ(files::readRecords<REC_DETTAGLIO>(FILE_FILTRO_GRIGLIA()).size(), 1u);
            EXPECT_EQ(filtro.STGRID->cell(caso.colonna, 1), QStringLiteral("5"));
            clickCell(*filtro.STGRID, caso.colonna, 1);
            if (caso.cancellaConZero) {
                typeKeys(filtro, QStringLiteral("0"));
            } else {
                pressKey(filtro.STGRID, Qt::Key_F2);
                pressKey(filtro.focusWidget(), Qt::Key_Backspace);
            }
            // The filter's own file must hold the 0 before the button is pressed; the document
            // takes it only with BCONF.
            EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(FILE_FILTRO_GRIGLIA())[0].QUANTITA, 0);
            click(filtro.BCONF);
            click(filtro.BABBANDONA);
        };
        // Checks that the line starts with 5, then opens the filter matching the grid. Taking
        // auto& lets the same steps run on either form.
        const auto usaGriglia = [&](auto& f) {
            EXPECT_EQ(dettaglioDi(FUSTO).QUANTITA, 5);
            if (caso.prezzi)
                script.then<TFGRIGLIA_FILTRO>(usaFiltro);
            else
                script.then<TFGRIGLIA_FILTRO_QUANTITA>(usaFiltro);
            click(f.SpeedButton1);
            EXPECT_EQ(f.STGRID->cell(caso.colonna, FUSTO), QString());
        };
        if (caso.prezzi)
            apri<TFGRIGLIA_PRODOTTI>(usaGriglia);
        else
            apri<TFGRIGLIA_PRODOTTI_QUANTITA>(usaGriglia);
        const REC_DETTAGLIO fusto = dettaglioDi(FUSTO);
        EXPECT_EQ(fusto.QUANTITA, 0);
        EXPECT_EQ(fusto.SCONTO1, 10);
        EXPECT_EQ(dettagli().size(), 5u) << "the candidate stays, with nothing taken";
    }
}

// The titles of a grid's row 0 as drawn, and those cut off: wider than the
// cell they are drawn in, or beyond the grid's view.
struct TitoliDisegnati {
    QStringList titoli;
    QStringList tagliati;
};

// Collects the titles from what the header really draws, so a title that is stored correctly but
// painted cut off is still found out.
TitoliDisegnati titoliDisegnati(ui::StringGrid& griglia)
{
    TitoliDisegnati d;
    QHeaderView* intestazione = griglia.horizontalHeader();
    for (const DrawnText& t : drawnTexts(*intestazione)) {
        d.titoli << t.text;
        // The first test catches a title larger than its cell, the second one whose cell is whole
        // but runs past the right edge of the visible grid.
        if (!t.shownIn.contains(t.rect) || t.rect.right() > griglia.viewport()->width())
            d.tagliati << t.text;
    }
    return d;
}

// The titles as stored in row 0. They are compared as well as the drawn ones, because either could
// be wrong alone.
QStringList titoli(const ui::StringGrid& griglia)
{
    QStringList out;
    for (int col = 0; col < griglia.colCount(); ++col)
        out << griglia.cell(col, 0);
    return out;
}

// Every grid shows each column's title whole at its width: a new document and a
// modified one (with the returns), with prices and with quantities only, and the
// filter form of the price grid.
TEST_F(GrigliaProdottiTest, EveryTitleShowsWholeAtTheGridsWidth)
{
    const QString descrizione = QStringLiteral("Codice / Descrizione (data di scadenza)");
    const QStringList prezzi = {descrizione, "Lotto", "IVA", "Imponibile", "Quantità", "Omaggi", "Sconto"};
    const QStringList quantita = {descrizione, "Lotto (MAX)", "Quantità"};
    struct Caso {
        const char* nome;
        std::int32_t tipo;
        std::int32_t modificato; // the id of the document modified, 0 for a new one
        bool soloQuantita;
        QStringList titoli;
    };
    // Type and id are set together with the grid they belong to. The modified documents expect the
    // same titles as the new ones, plus "Resi" at the end.
    const Caso casi[] = {
        {"prices, new", 3, 0, false, prezzi},
        {"prices, modified", 3, 5, false, QStringList(prezzi) << "Resi"},
        {"quantities, new", 2, 0, true, quantita},
        {"quantities, modified", 2, 5, true, QStringList(quantita) << "Resi"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        DOCUMENTO.TIPO = caso.tipo;
        DOCUMENTO_CORRENTE.ID = caso.modificato;
        preparaDocumento();
        const auto controlla = [&](TFGRIGLIA_PRODOTTI& f) {
            EXPECT_EQ(titoli(*f.STGRID), caso.titoli);
            const TitoliDisegnati disegnati = titoliDisegnati(*f.STGRID);
            EXPECT_EQ(disegnati.titoli, caso.titoli);
            // Joined into one string so that a failure prints the names of the titles cut off.
            EXPECT_EQ(disegnati.tagliati.join(QLatin1Char('|')).toStdString(), "");
        };
        if (caso.soloQuantita)
            apri<TFGRIGLIA_PRODOTTI_QUANTITA>(controlla);
        else
            apri<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
                controlla(f);
                script.then<TFGRIGLIA_FILTRO>([&](TFGRIGLIA_FILTRO& filtro) {
                    activate(filtro);
                    EXPECT_EQ(titoli(*filtro.STGRID), caso.titoli);
                    const TitoliDisegnati disegnati = titoliDisegnati(*filtro.STGRID);
                    EXPECT_EQ(disegnati.titoli, caso.titoli);
                    EXPECT_EQ(disegnati.tagliati.join(QLatin1Char('|')).toStdString(), "");
                    // Closes the filter without adding anything to the document.
                    filtro.reject();
                });
                click(f.SpeedButton1);
                activate(f);
            });
    }
}

TEST_F(GrigliaProdottiTest, ClosingAGridChangesNothingAndTheFilterChoiceStaysForTheNextOpening)
{
    preparaDocumento();
    QByteArray aperto;
    // Queued by hand instead of through apri, which would set the filter at each opening and so
    // hide whether the choice is remembered.
    script.then<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
        f.RPRODOTTI->setItemIndex(FILTRO_PRODOTTI::TUTTI);
        activate(f);
        chooseOption(*f.RPRODOTTI, FILTRO_PRODOTTI::SOLO_BIRRA);
        // BIONDA, FUSTO and CARTONE remain; the water bought from others and the service drop out.
        EXPECT_EQ(dettagli().size(), 3u) << "own beer and its packs only";
        aperto = readBytes(FILE_DETTAGLI_DOCUMENTO());
        click(f.BCONF);
    });
    MOSTRA_FGRIGLIA_PRODOTTI();
    EXPECT_EQ(readBytes(FILE_DETTAGLI_DOCUMENTO()), aperto);

    // The filter is not set here: the form must come up with the choice made in the first opening
    // and fill the lines by it.
    script.then<TFGRIGLIA_PRODOTTI>([&](TFGRIGLIA_PRODOTTI& f) {
        activate(f);
        EXPECT_EQ(f.RPRODOTTI->itemIndex(), FILTRO_PRODOTTI::SOLO_BIRRA);
        EXPECT_EQ(dettagli().size(), 3u);
        click(f.BCONF);
    });
    MOSTRA_FGRIGLIA_PRODOTTI();
}

TEST_F(GrigliaProdottiTest, TheQuantityGridOfTillTakingsShowsItsDepositReturnsWhileModifyingAndPricesNothing)
{
    DOCUMENTO.TIPO = 9;
    DOCUMENTO.MAGAZZINO_SCARICO = 20000;
    DOCUMENTO_CORRENTE.ID = 5;
    // Gifts of 5 are already on the line, against a stock of 10. The 10 typed below would make 15
    // with them, so it passes only if gifts are left out, and it also shows that the whole stock
    // may be taken.
    preparaDocumento({dettaglio(1, "BIONDA", 1, [](REC_DETTAGLIO& r) {
        r.LOTTO = "L1";
        r.PREZZO = 7;
        r.OMAGGI = 5;
    })});
    apri<TFGRIGLIA_PRODOTTI_QUANTITA>([&](TFGRIGLIA_PRODOTTI_QUANTITA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Scontrini dal magazzino 20000 del 12/12/2026"));
        ASSERT_EQ(f.STGRID->colCount(), 4);
        EXPECT_EQ(f.STGRID->cell(1, 0), QStringLiteral("Lotto (MAX)"));
        EXPECT_EQ(f.STGRID->cell(3, 0), QStringLiteral("Resi"));
        EXPECT_EQ(f.RPRODOTTI->button(0)->text(), QStringLiteral("Solo  per la vendita"));
        MessageScript messaggi;
        scriviCella(f, *f.STGRID, 2, BIONDA, QStringLiteral("10"));
        EXPECT_EQ(messaggi.requests().size(), 0u) << "gifts count in no check";
        EXPECT_EQ(dettaglioDi(BIONDA).QUANTITA, 10);
        EXPECT_EQ(dettaglioDi(BIONDA).PREZZO, 7) << "a quantity prices nothing";
        // Returns are accepted up to the quantity of the line, here 10 of 10.
        scriviCella(f, *f.STGRID, 3, BIONDA, QStringLiteral("10"));
        EXPECT_EQ(dettaglioDi(BIONDA).RESO, 10);
    });
}

TEST_F(GrigliaProdottiTest, TheQuantityFilterGoesToTheGridAfterAFindAndAddsBackQuantitiesWithoutPricing)
{
    DOCUMENTO.TIPO = 2;
    // The price of 7 is in neither list, where FUSTO costs 80 or 90, so any new pricing of the
    // line would show.
    preparaDocumento({dettaglio(1, "FUSTO", 2, [](REC_DETTAGLIO& r) {
        r.LOTTO = "L2";
        r.PREZZO = 7;
    })});
    apri<TFGRIGLIA_PRODOTTI_QUANTITA>([&](TFGRIGLIA_PRODOTTI_QUANTITA& f) {
        script.then<TFGRIGLIA_FILTRO_QUANTITA>([&](TFGRIGLIA_FILTRO_QUANTITA& filtro) {
            activate(filtro);
            EXPECT_EQ(filtro.windowTitle(), QStringLiteral("DDT n. 12 del 12/12/2026 VIA ROMA 1"));
            EXPECT_EQ(filtro.STGRID->colCount(), 3);
            // The quantity filter has no discount box and the pointer is null, so code shared with
            // the price filter must test it before use.
            EXPECT_EQ(filtro.SCONTOGEN, nullptr);
            filtro.LFILTRO->setFocus();
            typeKeys(filtro, QStringLiteral("fusto"));
            pressEnter(filtro);
            EXPECT_EQ(focusedControl(filtro), QStringLiteral("STGRID"));
            {
                MessageScript messaggi;
                messaggi.allowUnscripted();
                // 2 is accepted and 21 is refused, one over the stock of 20. The 5 typed next
                // starts a new edit.
                scriviCella(filtro, *filtro.STGRID, 2, 1, QStringLiteral("21"));
                EXPECT_EQ(messaggi.requests().size(), 1u) << "20 in stock";
            }
            scriviCella(filtro, *filtro.STGRID, 2, 1, QStringLiteral("5"));
            click(filtro.BCONF);
            EXPECT_EQ(dettaglioDi(FUSTO).QUANTITA, 5);
            EXPECT_EQ(dettaglioDi(FUSTO).PREZZO, 7);
            click(filtro.BABBANDONA);
        });
        click(f.SpeedButton1);
        EXPECT_EQ(f.STGRID->cell(2, FUSTO), QStringLiteral("5"));
    });
}

TEST_F(GrigliaProdottiTest, QuantityGridCaptionsNameTheDestination)
{
    struct Caso {
        std::int32_t tipo;
        const char* titolo;
    };
    const Caso casi[] = {{1, "XAB n. 12 del 12/12/2026 VIA ROMA 1"},
                         {2, "DDT n. 12 del 12/12/2026 VIA ROMA 1"},
                         {10, "DDT Fuori Sede n. 12 del 12/12/2026 VIA ROMA 1"}};
    // The title depends only on the global document, so it can be checked for each type without
    // opening a form.
    for (const Caso& caso : casi) {
        DOCUMENTO.TIPO = caso.tipo;
        EXPECT_EQ(TITOLO_GRIGLIA_PRODOTTI(false), QString::fromUtf8(caso.titolo));
    }
    // The grid opens with the last type of the loop, 10, still set, and as a new document, hence
    // three columns without returns.
    preparaDocumento();
    apri<TFGRIGLIA_PRODOTTI_QUANTITA>([&](TFGRIGLIA_PRODOTTI_QUANTITA& f) {
        EXPECT_EQ(f.STGRID->colCount(), 3);
        EXPECT_EQ(f.STGRID->colWidth(0), f.width() - 335);
    });
}

} // namespace
