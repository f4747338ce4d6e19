// The goods-in editor from the menus "Nuovo carico da DDT" and "Carico da altro
// documento (no fattura)": what a new document opens with, the header check and
// its messages, the supplier, the warehouse list and the lot expiry the document
// date proposes.

#include "purchases/UACQ_CARICO.h"
#include "purchases/UACQ_SCEGLI.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Choosers.h"
#include "tests/support/Keyboard.h"
#include "tests/support/ReportDump.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using files::joinPath;

namespace test_carico {

constexpr int AZIONE_CARICO_DDT = 213;   // "Nuovo carico da DDT"
constexpr int AZIONE_MODIFICA_CARICO_DDT = 214; // "Modifica carico da DDT"
constexpr int AZIONE_CARICO_ALTRO = 242; // "Carico da altro documento (no fattura)"
constexpr std::int32_t MALTERIA = 1;     // a supplier whose seat says "R"
constexpr std::int32_t LUPPOLI = 2;      // a supplier whose seat says "I"
constexpr std::int32_t SENZA_SEDE = 3;   // a supplier without a seat file

// Writes the master data the editor reads: suppliers and their seats, VAT rates, articles with
// their default lines, cost accounts and one deposit. The values differ from record to record
// because later tests recognise them in headings, lists and stored lines.
void semina()
{
    // One supplier has a VAT number, one a second name and a tax code, one neither, so that the
    // different forms of the heading come up.
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{
                                              ditta(MALTERIA, "MALTERIA BIRRA ALPINA", [](REC_DITTA& d) {
                                                  d.IDPIVA = "IT";
                                                  d.PARIVA = "01234567890";
                                              }),
                                              ditta(LUPPOLI, "LUPPOLI DEL PIAVE", [](REC_DITTA& d) {
                                                  d.DENOM2 = "SOC. AGRICOLA";
                                                  d.CODFIS = "LPPPVE80A01H501Z";
                                              }),
                                              ditta(SENZA_SEDE, "VETRERIA SENZA SEDE")});
    const auto seggio = [](const char* esigibilita) {
        return sede(0, QString(), [&](REC_SEDE& s) {
            s.TIPOSO = 2;
            s.INDIRI = "VIA MALTO";
            s.NUMCIV = "7";
            // Longer than what the heading shows: the expected texts have "31100", without the
            // last two characters.
            s.CODPST = "31100XX";
            s.LOCALI = "TREVISO";
            s.PROVIN = "TV";
            s.NAZION = "IT";
            s.CODELE = "M5UXCR1";
            // "R" must select the second option of ESIIVA and "I" the first one, "Immediata".
            s.ESIIVA = esigibilita;
        });
    };
    // SENZA_SEDE gets no such file on purpose, so that the editor also meets a supplier whose seat
    // cannot be read.
    files::writeRecords(PERCORSO_SEDE_LEGALE(MALTERIA), std::vector<REC_SEDE>{seggio("R")});
    files::writeRecords(PERCORSO_SEDE_LEGALE(LUPPOLI), std::vector<REC_SEDE>{seggio("I")});
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "22", "Aliquota ordinaria", {}, {22}),
                                                 tabella(2, "10", "Ridotta", {}, {10})});
    // A global that outlives a test, so it is set at each seeding.
    MODO_STAMPA = QLatin1Char(' ');
    // The class decides how a line behaves: 0 (raw material) requires a lot, 1 (packaging) may go
    // without one, 4 (a service) has neither lot nor stock, and 5 and 6 are listed when CBIRRE is
    // ticked.
    struct Articolo {
        std::int32_t id;
        const char* codice;
        std::int32_t classe;
    };
    const Articolo articoli[] = {{1, "MALTO", 0}, {2, "BOTTIGLIA", 1}, {3, "TRASPORTO", 4}, {4, "BIONDA", 5},
                                 {5, "CARTONE6", 6}};
    std::vector<REC_ARTICOLO> codifiche;
    for (const Articolo& a : articoli) {
        codifiche.push_back(articolo(a.id, QString::fromLatin1(a.codice), [&](REC_ARTICOLO& r) {
            r.TIPO_ARTICOLO = a.classe;
            r.DESCRIZIONE = QStringLiteral("Articolo ") + QString::fromLatin1(a.codice);
            r.UNITA_MISURA = "KG";
        }));
        // The default line of an article, in a file named after its id, "1DSC.CDF" for MALTO. A
        // new line of a document starts from it; weight 25, price 1.5 and account 61.0001 are
        // checked again on the stored line.
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("%1DSC.CDF").arg(a.id)),
                            std::vector<REC_DETTAGLIO>{dettaglio(a.id, QString::fromLatin1(a.codice), 0, [&](REC_DETTAGLIO& d) {
                                d.TIPO_ARTICOLO = a.classe;
                                d.DESCRIZIONE = QStringLiteral("Articolo ") + QString::fromLatin1(a.codice);
                                d.UNITA_MISURA = "KG";
                                d.CODICE_IVA = "22";
                                d.ALIQUOTA_IVA = 22;
                                d.PREZZO = 1.5;
                                d.PERC_DEDUCIBILE = 100;
                                d.CONTO_ACQUISTI = 61.0001;
                                d.PESO_LORDO = 25;
                            })});
    }
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")), codifiche);
    // The account in the default lines, 61.0001, is the one entry of this table, so its name
    // appears next to a new line's account and a code such as 99 is unknown.
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_COSTI.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "MATERIE PRIME", {}, {}, {61.0001})});
    // The deposit's record id is 1 but its warehouse code is INTER1, 5. The code is what is typed
    // in CMAGAL and names the stock files; the id serves for picking from a list.
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(1, "DEPOSITO NORD", [](REC_DITTA& d) {
                            d.INTER1 = 5;
                            d.DENOM2 = "VIA PO 3";
                            d.PROVIN = "TO";
                        })});
}

// The folder and the dialog script are built before SetUp and outlive TearDown, so the forms are
// destroyed while both still exist.
class Carico : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PURCHASES();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
};

// A header that passes: registered on 15/01/2024 as number 1, the supplier from
// the list, the supplier's DDT "B-12" of the same day, the main warehouse.
void testataValida(DialogScript& forms, TFACQ_CARICO& f, const QString& numero = QStringLiteral("1"),
                   std::int32_t fornitore = LUPPOLI)
{
    // The date comes before the number, because leaving the date proposes a number that would
    // replace the one typed.
    replaceText(f.DATDOC, QStringLiteral("15/01/2024"));
    replaceText(f.NUMDOC, numero);
    // The answer to the supplier list has to be queued before the click that opens it.
    forms.then<TFLISTVIEW>(pickRecord(fornitore));
    click(f.BLISTA);
    // Typed after the supplier has been chosen: leaving this date without a supplier opens the
    // supplier list, which nothing here would answer.
    replaceText(f.DATREG, QStringLiteral("15/01/2024"));
    replaceText(f.NUMSTR, QStringLiteral("B-12"));
    replaceText(f.CMAGAL, QStringLiteral("0"));
    replaceText(f.NOTDOC, QString());
}

// A line of the document as the lines page stores it.
REC_DETTAGLIO riga(std::int32_t id, const char* codice, std::int32_t classe, double quantita, double prezzo,
                   const Campi<REC_DETTAGLIO>& campi = {})
{
    // The caller's fields are set last, so they can replace the defaults, for instance the VAT
    // rate.
    return dettaglio(id, QString::fromLatin1(codice), quantita, [&](REC_DETTAGLIO& r) {
        r.TIPO_ARTICOLO = classe;
        r.DESCRIZIONE = QStringLiteral("Articolo ") + QString::fromLatin1(codice);
        r.UNITA_MISURA = "KG";
        r.PREZZO = prezzo;
        r.CODICE_IVA = "22";
        r.ALIQUOTA_IVA = 22;
        if (campi)
            campi(r);
    });
}

void scriviRighe(const std::vector<REC_DETTAGLIO>& righe)
{
    // The working file shared by the form and the tests. Tests write it once the form is open,
    // because a new document starts with no lines.
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
}

QString registroCarichi(int anno = 2024)
{
    // The path is base folder, year, folder of kind 11, register. The index into CARTELLE_ACQUISTI
    // is the document kind.
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), CARTELLE_ACQUISTI[11]), NOME_REGISTRO);
}

// The registers the form reads when it opens and when the date is typed, there
// already, so that a write step of the confirmation is all that changes them.
void registriVuoti()
{
    // The form opens with today's date and the tests then type one in 2024, so both years are
    // needed. If the two are the same year, the same empty register is simply written twice.
    for (const int anno : {2024, QDate::currentDate().year()}) {
        files::ensureFolderTree(QFileInfo(registroCarichi(anno)).path());
        files::writeRecords(registroCarichi(anno), std::vector<REC_DOCUMENTO>{});
    }
}

// The installments typed on the payments page: the count, the first dates, the last.
void rate(TFACQ_CARICO& f, const QString& conteggio, const QStringList& date, const QString& ultima)
{
    // Fills the count, then up to four dates, then the last due date in its own field, which makes
    // five at most. For three installments the caller passes two dates and the last. More than
    // four dates would run past the fields listed here.
    replaceText(f.STADOC, conteggio);
    const std::vector<ui::DateEdit*> campi{f.DOUBL1, f.DOUBL2, f.DOUBL3, f.DOUBL4};
    for (int k = 0; k < date.size(); ++k)
        replaceText(campi[static_cast<std::size_t>(k)], date[k]);
    replaceText(f.DTSCPG, ultima);
}

// A line typed on the lines page at the next position: the code (left for the
// next field, which looks it up), the lot, the expiry (none: as the page has
// it), the quantity and the gifts; then "Conferma dettaglio".
void rigaNuova(TFACQ_CARICO& f, const QString& codice, const QString& lotto, std::optional<QString> scadenza,
               const QString& quantita, const QString& omaggi = QString())
{
    f.RIGHE->NDETT->setFocus();
    replaceText(f.RIGHE->CODICE, codice);
    // A class without lots, such as that of TRASPORTO, hides the lot and the expiry; hidden fields
    // are passed over.
    if (!f.RIGHE->CLOTTO->isHidden())
        replaceText(f.RIGHE->CLOTTO, lotto);
    // No value leaves the expiry the page proposed, while an empty text clears it. The two lead to
    // different results, so they must not be merged.
    if (scadenza && !f.RIGHE->DATSCA->isHidden())
        replaceText(f.RIGHE->DATSCA, *scadenza);
    replaceText(f.RIGHE->QUANTI, quantita);
    replaceText(f.RIGHE->OMAGGI, omaggi);
    click(f.RIGHE->BCONFdett);
}

// The ids in file order, which is also the order of the positions on the lines page.
std::vector<std::int32_t> idRighe()
{
    std::vector<std::int32_t> id;
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))))
        id.push_back(r.ID);
    return id;
}

// A goods-in registered through the form: 15/01/2024 number 1, "B-12" of the
// supplier, 10 of "MALTO" lot L1 into the main warehouse.
void registraCarico()
{
    // Uses a script of its own, so it can also run while files are being seeded, apart from the
    // script of the test.
    DialogScript script;
    script.then<TFACQ_CARICO>([&](TFACQ_CARICO& f) {
        activate(f);
        // Written after the form has opened and before the confirmation, which reads the lines
        // from the file.
        scriviRighe({riga(1, "MALTO", 0, 10, 2, [](REC_DETTAGLIO& r) {
            r.LOTTO = "L1";
            r.SCADENZA_LOTTO = giorno(2024, 6, 30);
        })});
        testataValida(script, f);
        // Moving to the last page passes the header check first, so the header must be complete by
        // now.
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        click(f.BCONF);
    });
    // Runs the menu action as the menu would; when it returns the script has finished and the
    // document is on disk.
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_CARICO_DDT));
}

// The stored goods-in of `anno` chosen in the purchase chooser of "Modifica
// carico da DDT": the chooser hands it to the editor, which `editore` drives.
void modificaRegistrato(DialogScript& script, std::int32_t id, const std::function<void(TFACQ_CARICO&)>& editore,
                        int anno = 2024)
{
    modificaScelto<TFACQ_SCEGLI>(script, AZIONE_MODIFICA_CARICO_DDT, id, editore, QString::number(anno));
}

} // namespace test_carico

using namespace test_carico;

// Opens the editor from both menus without typing anything and compares what it shows at once.
TEST_F(Carico, ANewDocumentOpensWithTodayTheFirstNumberTheMainWarehouseAndImmediateVat)
{
    struct Caso {
        const char* nome;
        int azione;
        QString titolo;
        QString etichettaNumero;
        QString etichettaData;
        bool pagamento;
    };
    const std::vector<Caso> casi = {
        {"DDT", AZIONE_CARICO_DDT, QStringLiteral("Registra CARICO da DDT di Fornitore"),
         QStringLiteral("Numero del DDT"), QStringLiteral("Data del DDT"), false},
        {"altro documento", AZIONE_CARICO_ALTRO, QStringLiteral("Registra CARICO da documento diverso da fattura"),
         QStringLiteral("Numero e/o tipo documento"), QStringLiteral("Data del documento"), true},
    };
    const QString oggi = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        useFromMenu<TFACQ_CARICO>(forms, caso.azione, [&](TFACQ_CARICO& f) {
            // The menu entry decides the document kind: 11 for a DDT, 14 for another document. The
            // box for a payment is offered for kind 14 alone.
            EXPECT_EQ(MODO, caso.azione == AZIONE_CARICO_DDT ? 11 : 14);
            EXPECT_EQ(f.windowTitle(), caso.titolo);
            EXPECT_EQ(f.Label_NUMSTR->text(), caso.etichettaNumero);
            EXPECT_EQ(f.Label_DATREG->text(), caso.etichettaData);
            EXPECT_EQ(!f.CPAGAMENTO->isHidden(), caso.pagamento);
            EXPECT_EQ(f.DATDOC->text(), oggi);
            EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
            EXPECT_EQ(f.DATREG->text(), oggi);
            EXPECT_EQ(f.CMAGAL->text(), QStringLiteral("0"));
            EXPECT_EQ(f.ESIIVA->itemIndex(), 0);
            EXPECT_EQ(f.ESIIVA->button(0)->text(), QStringLiteral("Immediata"));
            EXPECT_EQ(f.DTSCPG->text(), oggi);
            EXPECT_EQ(focusedControl(f), QStringLiteral("DATDOC"));
        });
    }
    // the warehouse list: the main warehouse, the shop, then the deposits as stored
    const auto magazzini = files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("TUTTI_MAGAZZINI.TAB")));
    // The form writes this list when it opens; the three records are two built-in warehouses and
    // the one deposit of semina().
    ASSERT_EQ(magazzini.size(), 3u);
    EXPECT_EQ(magazzini[0].INTER1, 0);
    EXPECT_EQ(magazzini[0].RAGSOC.text().trimmed(), QStringLiteral("MAGAZZINO PRINCIPALE"));
    // The shop has the code 10000 and still comes before the deposit with code 5, so the list is
    // not sorted by code.
    EXPECT_EQ(magazzini[1].INTER1, 10000);
    EXPECT_EQ(magazzini[2].INTER1, 5);
}

// Each case starts from a header that passes and then spoils or changes it, so the message must
// come from that change. The last two cases change the warehouse to another valid one and must
// pass.
TEST_F(Carico, TheHeaderCheckShowsTheFirstFaultWithItsFocusAndRefusesThePage)
{
    struct Caso {
        const char* nome;
        std::function<void(TFACQ_CARICO&)> cambia;
        QString messaggio; // empty: the check passes
        QString fuoco;
        QString magazzino; // what DCMAGAL shows afterwards, when the warehouse was read
    };
    const std::vector<Caso> casi = {
        {"data illeggibile", [](TFACQ_CARICO& f) { replaceText(f.DATDOC, QStringLiteral("32/13/2024")); },
         QStringLiteral("Data e/o numero di registrazione non corretti"), QStringLiteral("DATDOC")},
        {"numero zero", [](TFACQ_CARICO& f) { replaceText(f.NUMDOC, QStringLiteral("0")); },
         QStringLiteral("Data e/o numero di registrazione non corretti"), QStringLiteral("NUMDOC")},
        {"documento del giorno dopo", [](TFACQ_CARICO& f) { replaceText(f.DATREG, QStringLiteral("16/01/2024")); },
         QStringLiteral("Controlla la data del documento, non può essere successiva a quella di registrazione"),
         QStringLiteral("DATREG")},
        {"magazzino sconosciuto", [](TFACQ_CARICO& f) { replaceText(f.CMAGAL, QStringLiteral("777")); },
         QStringLiteral("Scegli il magazzino di carico merce"), QStringLiteral("CMAGAL")},
        {"numero del documento vuoto, magazzino sbagliato",
         [](TFACQ_CARICO& f) {
             // Two faults at once: the expected message is that of the blank number, so the number
             // is checked before the warehouse. A number of blanks alone counts as empty.
             replaceText(f.NUMSTR, QStringLiteral("  "));
             // a warehouse no longer in the list, as a stored document may carry it
             f.CMAGAL->setText(QStringLiteral("777"));
         },
         QStringLiteral("Il numero o tipo del documento va valorizzato"), QStringLiteral("NUMSTR")},
        {"spaccio aziendale", [](TFACQ_CARICO& f) { replaceText(f.CMAGAL, QStringLiteral("10000")); }, QString(),
         QString(), QStringLiteral("SPACCIO AZIENDALE")},
        {"deposito, la provincia due volte", [](TFACQ_CARICO& f) { replaceText(f.CMAGAL, QStringLiteral("5")); }, QString(),
         QString(), QStringLiteral("DEPOSITO NORD VIA PO 3 TO TO")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessageScript messaggi;
        // The messages are collected and compared afterwards, so they need not be announced in
        // advance.
        messaggi.allowUnscripted();
        useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
            testataValida(forms, f);
            caso.cambia(f);
            // selectPage returns whether the change of page was allowed. The check runs on leaving
            // the first page.
            const bool lasciata = f.PCBOLLA->selectPage(1);
            EXPECT_EQ(lasciata, caso.messaggio.isEmpty());
            if (caso.messaggio.isEmpty()) {
                EXPECT_EQ(messaggi.texts(), QStringList());
                EXPECT_EQ(f.DCMAGAL->text(), caso.magazzino);
            } else {
                EXPECT_EQ(messaggi.texts(), QStringList{caso.messaggio});
                // A refusal must leave the first page showing, with the focus in the field at
                // fault.
                EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet1);
                EXPECT_EQ(focusedControl(f), caso.fuoco);
            }
        });
    }
}

// Chooses each supplier from the list and compares the whole heading, blanks and line ends
// included.
TEST_F(Carico, TheSupplierFillsTheHeadingAndItsSeatChoosesTheVatChargeability)
{
    struct Caso {
        const char* nome;
        std::int32_t fornitore;
        int esigibilita;
        QString intestazione;
    };
    const std::vector<Caso> casi = {
        {"sede con R", MALTERIA, 1,
         QStringLiteral("MALTERIA BIRRA ALPINA\nVIA MALTO 7\n31100 TREVISO TV\nPartita IVA IT01234567890")},
        {"sede con I", LUPPOLI, 0,
         QStringLiteral("LUPPOLI DEL PIAVE\nSOC. AGRICOLA\nVIA MALTO 7\n31100 TREVISO TV\n"
                        "Codice Fiscale LPPPVE80A01H501Z   ")},
        {"senza sede", SENZA_SEDE, 0, QStringLiteral("VETRERIA SENZA SEDE\n  \n")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
            // Selects the opposite option first, so the expected one can be there only if choosing
            // the supplier set it: where 1 is expected, 0 is selected beforehand. A supplier
            // without a seat must go back to 0.
            chooseOption(*f.ESIIVA, 1 - caso.esigibilita);
            forms.then<TFLISTVIEW>(pickRecord(caso.fornitore));
            click(f.BLISTA);
            EXPECT_EQ(f.ESIIVA->itemIndex(), caso.esigibilita);
            // The tax code is shown for the supplier that has no VAT number. Without a seat, the
            // address lines stay in the heading as blanks.
            EXPECT_EQ(f.INTESTATARIO->toPlainText(), caso.intestazione);
        });
    }
}

// A missing supplier is not reported by a message: the form opens the supplier list instead, once
// on leaving the document's date and once more at the header check.
TEST_F(Carico, WithoutASupplierTheDocumentDateAndTheHeaderCheckOpenTheList)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    int elenchi = 0;
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        replaceText(f.DATDOC, QStringLiteral("15/01/2024"));
        // This first list is closed without a choice, so the supplier is still missing when the
        // header check runs.
        forms.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            ++elenchi;
            l.reject();
        });
        replaceText(f.DATREG, QStringLiteral("15/01/2024"));
        EXPECT_EQ(elenchi, 1);
        replaceText(f.NUMSTR, QStringLiteral("B-12"));
        forms.then<TFLISTVIEW>(pickRecord(LUPPOLI));
        // the list opened by the check picks the supplier, the page stays refused
        EXPECT_FALSE(f.PCBOLLA->selectPage(1));
        EXPECT_TRUE(f.INTESTATARIO->toPlainText().startsWith(QStringLiteral("LUPPOLI DEL PIAVE")));
        // The same page change now succeeds, because the supplier chosen during the refused
        // attempt was kept.
        EXPECT_TRUE(f.PCBOLLA->selectPage(1));
    });
    // Neither opening the list nor refusing the page may show a message.
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(Carico, LeavingTheDocumentDateProposesTheLotExpiryNinetyDaysLater)
{
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        testataValida(forms, f);
        // From 10 January 2024, 21 days are left in January, then 29 in February, a leap year, and
        // 31 in March: 81 in all, and 9 more give 9 April.
        replaceText(f.DATREG, QStringLiteral("10/01/2024"));
        f.NUMSTR->setFocus();
        EXPECT_EQ(f.DATSCA->text(), QStringLiteral("09/04/2024"));
        // a date after the registration keeps the focus and proposes nothing
        replaceText(f.DATREG, QStringLiteral("20/01/2024"));
        // The registration is on 15 January, so the 20th is refused on leaving the field, and the
        // expiry proposed before must still be there.
        f.NUMSTR->setFocus();
        EXPECT_EQ(focusedControl(f), QStringLiteral("DATREG"));
        EXPECT_EQ(f.DATSCA->text(), QStringLiteral("09/04/2024"));
    });
}

// Equal dates are accepted and a last date before the second one is refused with a message. A
// count of six is refused without a message, by emptying the count and going back to it.
TEST_F(Carico, TheInstallmentsMustFollowEachOtherAndAreAtMostFive)
{
    struct Caso {
        const char* nome;
        QString conteggio;
        QStringList date;
        QString ultima;
        QStringList messaggi;
        QString fuoco;       // empty: the page is left
        QString rimasto;     // STADOC afterwards
    };
    const std::vector<Caso> casi = {
        {"tre rate, due uguali", QStringLiteral("3"), {QStringLiteral("10/03/2024"), QStringLiteral("10/04/2024")},
         QStringLiteral("10/04/2024"), {}, QString(), QStringLiteral("3")},
        {"ultima prima della seconda", QStringLiteral("3"),
         {QStringLiteral("10/03/2024"), QStringLiteral("10/04/2024")}, QStringLiteral("09/04/2024"),
         {QStringLiteral("Controlla le date delle rate")}, QStringLiteral("DOUBL1"), QStringLiteral("3")},
        {"sei rate", QStringLiteral("6"), {}, QStringLiteral("10/04/2024"), {}, QStringLiteral("STADOC"), QString()},
        {"pagamento unico", QString(), {}, QStringLiteral("10/04/2024"), {}, QString(), QString()},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
            testataValida(forms, f);
            // Page 2 holds the payments. Going on to page 3 runs the check of the installments,
            // whose outcome is looked at below.
            ASSERT_TRUE(f.PCBOLLA->selectPage(2));
            rate(f, caso.conteggio, caso.date, caso.ultima);
            // An empty expected focus stands for a page that may be left, so it also tells what
            // selectPage must return.
            EXPECT_EQ(f.PCBOLLA->selectPage(3), caso.fuoco.isEmpty());
            EXPECT_EQ(messaggi.texts(), caso.messaggi);
            EXPECT_EQ(f.STADOC->plainText(), caso.rimasto);
            if (!caso.fuoco.isEmpty())
                EXPECT_EQ(focusedControl(f), caso.fuoco);
        });
    }
}

// The same count of six, reached through the preview button of the payments page and not by
// changing page: here the user is told "ERRORE", and the count is emptied as well.
TEST_F(Carico, SixInstallmentsMakeThePreviewSummaryAnError)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        testataValida(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        replaceText(f.STADOC, QStringLiteral("6"));
        // Queued before the click, which would otherwise open a preview that nothing closes.
        closePreviews(forms, 1);
        click(f.BANTE3);
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("ERRORE")});
        EXPECT_EQ(f.STADOC->plainText(), QString());
    });
}

TEST_F(Carico, TheSummaryListsTheDocumentItsDueDatesAndItsLines)
{
    // The two discounts and the gifts of the first line show how the totals are made; the third
    // line has no quantity and must not appear or be counted.
    const std::vector<REC_DETTAGLIO> righe{riga(1, "MALTO", 0, 10, 2,
                                                [](REC_DETTAGLIO& r) {
                                                    r.SCONTO1 = 10;
                                                    r.SCONTO2 = 10;
                                                    r.LOTTO = "L1";
                                                    r.OMAGGI = 2;
                                                }),
                                           riga(2, "TRASPORTO", 4, 1, 5), riga(3, "VUOTA", 4, 0, 7)};
    struct Caso {
        const char* nome;
        QString conteggio;
        QString scadenze;
    };
    const std::vector<Caso> casi = {
        {"pagamento unico", QString(), QStringLiteral("   Scadenza  10/04/2024")},
        {"tre rate", QStringLiteral("3"), QStringLiteral("   RATE: 3 10/02/2024 10/03/2024 10/04/2024")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QString riepilogo;
        QString imponibile;
        useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
            // The lines go straight into the working file, with no need to type them on the lines
            // page, since the summary is read from there.
            scriviRighe(righe);
            testataValida(forms, f);
            replaceText(f.NOTDOC, QStringLiteral("consegna al mattino"));
            ASSERT_TRUE(f.PCBOLLA->selectPage(2));
            // The first two dates are typed for the single payment too. With no count given, the
            // summary must ignore them and show just the last date.
            rate(f, caso.conteggio, {QStringLiteral("10/02/2024"), QStringLiteral("10/03/2024")},
                 QStringLiteral("10/04/2024"));
            ASSERT_TRUE(f.PCBOLLA->selectPage(3));
            // The texts are copied while the form is open and compared after it has closed.
            riepilogo = f.RIEPILOGO->toPlainText();
            imponibile = f.IMP4->text();
            EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        });
        // Products: 10 + 2 gifts + 1 = 13. Amount: 10 x 2 = 20, less 10% and then 10% of the rest
        // gives 16.2, plus 5 for the transport is 21.2; adding the discounts up to 20% would give
        // 21. Gifts do not add to the amount.
        const QStringList atteso{
            QStringLiteral("   N° Documento: B-12 - del 15/01/2024"),
            QStringLiteral("   Registrato al n° 1 - in data 15/01/2024"),
            QStringLiteral("   Fornitore: LUPPOLI DEL PIAVE SOC. AGRICOLA"),
            caso.scadenze,
            QStringLiteral("Note: consegna al mattino"),
            QStringLiteral("---------------------------- PRODOTTI ----------------------------"),
            QStringLiteral(" - 1 - KG 10 + omaggi: 2 cod.MALTO -  - lotto: L1 - Articolo MALTO"),
            QStringLiteral(" - 2 - KG 1 cod.TRASPORTO -  - Articolo TRASPORTO"),
            QStringLiteral("------------------------------------------------------------------"),
            QStringLiteral("             Numero totale prodotti: 13       Imponibile totale € 21,2"),
        };
        EXPECT_EQ(riepilogo.split(QLatin1Char('\n')), atteso);
        // The same amount as in the summary, but with two fixed decimals.
        EXPECT_EQ(imponibile, QStringLiteral("21,20"));
    }
}

// Puts number 2 of 15 January between a stored 1 of the 10th and a 3 of the 20th, then follows the
// document into the register, its own files, the stock and the movements.
TEST_F(Carico, TheConfirmationRegistersTheDocumentInNumberOrderAndLoadsTheWarehouse)
{
    // The folder must be there before the register can be written into it.
    files::ensureFolderTree(QFileInfo(registroCarichi()).path());
    files::writeRecords(registroCarichi(),
                        std::vector<REC_DOCUMENTO>{documento(1, 1, giorno(2024, 1, 10), [](REC_DOCUMENTO& d) { d.TIPO = 11; }),
                                                   documento(2, 3, giorno(2024, 1, 20), [](REC_DOCUMENTO& d) { d.TIPO = 11; })});
    bool chiusa = false;
    forms.then<TFACQ_CARICO>([&](TFACQ_CARICO& f) {
        activate(f);
        scriviRighe({riga(1, "MALTO", 0, 10, 2,
                          [](REC_DETTAGLIO& r) {
                              r.LOTTO = "L1";
                              r.SCADENZA_LOTTO = giorno(2024, 6, 30);
                              r.OMAGGI = 2;
                              r.RESO = 1;
                          }),
                     riga(2, "TRASPORTO", 4, 1, 5)});
        testataValida(forms, f, QStringLiteral("2"));
        // Replaces the main warehouse of the valid header with the deposit, so the load must go to
        // the files of warehouse 5.
        replaceText(f.CMAGAL, QStringLiteral("5"));
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        ASSERT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet3);
        click(f.BCONF);
        // A successful confirmation closes the form by itself; the result is noted here and
        // checked once the action has returned.
        chiusa = !f.isVisible();
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_CARICO_DDT));
    EXPECT_TRUE(chiusa);
    const auto testate = files::readRecords<REC_DOCUMENTO>(registroCarichi());
    ASSERT_EQ(testate.size(), 3u);
    EXPECT_EQ(testate[1].NUMERO, 2);
    // The register is in order of number but ids follow the order of registration: the highest was
    // 2, so the new document gets id 3 while it stands second.
    EXPECT_EQ(testate[1].ID, 3);
    EXPECT_EQ(testate[1].TIPO, 11);
    EXPECT_EQ(testate[1].MAGAZZINO_CARICO, 5);
    EXPECT_EQ(testate[1].MAGAZZINO_SCARICO, -1);
    EXPECT_EQ(testate[1].RIFERIMENTO.text().trimmed(), QStringLiteral("B-12"));
    EXPECT_EQ(testate[1].CODICE_DITTA, LUPPOLI);
    const QString cartellaAnno = joinPath(CARTELLA_BASE, QStringLiteral("2024"));
    // The document's own files are named after its id, 3, and not after its number, 2.
    EXPECT_EQ(files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno, CARTELLE_ACQUISTI[11], 3, "DGD"))
                  .at(0)
                  .ID_DOCUMENTO,
              3);
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno, CARTELLE_ACQUISTI[11], 3, "DTT")).size(),
              2u);
    // one load of quantity + gifts - returned for the stocked line, none for the service
    EXPECT_EQ(lottiDelDeposito(5), "MALTO/L1:11");
    // The expiry typed on the line goes with the lot into the stock.
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(5)).at(0).SCADENZA, giorno(2024, 6, 30));
    const auto movimenti = files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2024"), 5));
    // One movement for two lines: the service makes none.
    ASSERT_EQ(movimenti.size(), 1u);
    EXPECT_EQ(movimenti[0].QUANTITA, 11);
}

TEST_F(Carico, AKind14PaymentTickedOpensThePaymentFormOnTheSavedHeader)
{
    bool pagamento = false;
    // Takes the place of the payment form and looks at the current document at the moment it is
    // opened. An id of 1 there shows that the header was saved before the payment form was called.
    REGISTRA_FORM(QStringLiteral("FFAT_INCASSI_DATI"), [&] {
        pagamento = true;
        EXPECT_EQ(DOCUMENTO_CORRENTE.ID, 1);
        EXPECT_EQ(DOCUMENTO_CORRENTE.TIPO, 14);
        EXPECT_EQ(DOCUMENTO_CORRENTE.NUMERO, 1);
    });
    forms.then<TFACQ_CARICO>([&](TFACQ_CARICO& f) {
        activate(f);
        scriviRighe({riga(1, "TRASPORTO", 4, 1, 5)});
        testataValida(forms, f);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        // The box is ticked just before the confirmation, as it is what makes the confirmation go
        // on to the payment.
        tick(*f.CPAGAMENTO);
        click(f.BCONF);
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_CARICO_ALTRO));
    EXPECT_TRUE(pagamento);
    // A document of kind 14 goes into the register of its own kind, not into that of the DDTs.
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(joinPath(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")),
                                                                  CARTELLE_ACQUISTI[14]),
                                                         NOME_REGISTRO))
                  .size(),
              1u);
}

// The refusal comes from the registration itself, after the header check has passed; no write is
// made to fail here.
TEST_F(Carico, ARefusedDocumentShowsWhyKeepsTheFormAndWritesNothing)
{
    struct Caso {
        const char* nome;
        std::vector<REC_DETTAGLIO> righe;
        QString messaggio; // the start of the first message
    };
    // Six lines with six different VAT rates: the document is refused because of the sixth.
    std::vector<REC_DETTAGLIO> seiAliquote;
    const double aliquote[] = {22, 10, 4, 5, 6, 7};
    for (int k = 0; k < 6; ++k)
        seiAliquote.push_back(riga(k + 1, "TRASPORTO", 4, 1, 5, [&](REC_DETTAGLIO& r) { r.ALIQUOTA_IVA = aliquote[k]; }));
    const std::vector<Caso> casi = {
        {"sesta aliquota", seiAliquote, QStringLiteral("IL DOCUMENTO")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        std::map<QString, QByteArray> prima;
        useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
            scriviRighe(caso.righe);
            testataValida(forms, f);
            // Taken after the lines and the header are in place and just before the confirmation,
            // so that any difference would come from the refused registration.
            prima = dataFiles(cartella.path());
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            click(f.BCONF);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("B-12"));
        });
        // Stops here if there was no message, because front() may not be called on an empty list.
        ASSERT_FALSE(messaggi.texts().isEmpty());
        EXPECT_TRUE(messaggi.texts().front().startsWith(caso.messaggio)) << messaggi.texts().join('|').toStdString();
        // The reason comes first and is followed by the general "ERRORE".
        EXPECT_TRUE(messaggi.texts().contains(QStringLiteral("ERRORE")));
        EXPECT_EQ(dataFiles(cartella.path()), prima);
    }
}

// Confirms a new document while its write steps are made to fail, and compares the files with
// those of the seeding.
TEST_F(Carico, AFailedWriteAtAnyStepLeavesRegisterJournalsAndStockAsTheyWere)
{
    const auto seme = [] {
        semina();
        registriVuoti();
    };
    // The seeding includes the empty registers, so that creating them is not taken for a change.
    // The function drives one confirmation and returns the number of write steps it met.
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_PURCHASES();
        int passi = 0;
        DialogScript script;
        script.then<TFACQ_CARICO>([&](TFACQ_CARICO& f) {
            activate(f);
            scriviRighe({riga(1, "MALTO", 0, 10, 2, [](REC_DETTAGLIO& r) { r.LOTTO = "L1"; }),
                         riga(2, "TRASPORTO", 4, 1, 5)});
            testataValida(script, f);
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            // Just the click on the confirmation is watched; opening the form and filling it in
            // are not part of the steps.
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            // a failed save leaves the form open and filled
            if (f.isVisible()) {
                EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("B-12"));
                // After a failed save the form waits for the user, so it must be closed here for
                // the menu action to return.
                f.reject();
            }
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_CARICO_DDT));
        ui::destroyForms();
        return passi;
    });
}

// Types one line per case on an empty document and looks at the message, at the stored line and at
// whether the lot field is shown.
TEST_F(Carico, ALineNeedsItsLotItsExpiryAndAQuantityAsItsClassAsks)
{
    struct Caso {
        const char* nome;
        QString codice;
        QString lotto;
        // No value keeps the expiry the page proposes; an empty text deletes it, which for
        // packaging is refused without any message.
        std::optional<QString> scadenza;
        QString quantita;
        QString omaggi;
        QStringList messaggi;
        bool salvata;
        bool lottoMostrato;
    };
    // Gifts alone are enough for a line, but a quantity and gifts that are both zero are not.
    // Packaging may go without a lot but not without an expiry, and a service needs neither.
    const std::vector<Caso> casi = {
        {"materia prima con lotto", QStringLiteral("MALTO"), QStringLiteral("L1"), std::nullopt, QStringLiteral("10"),
         QString(), {}, true, true},
        {"imballo senza lotto", QStringLiteral("BOTTIGLIA"), QString(), std::nullopt, QStringLiteral("10"), QString(),
         {}, true, true},
        {"imballo senza scadenza", QStringLiteral("BOTTIGLIA"), QString(), QString(), QStringLiteral("10"), QString(),
         {}, false, true},
        {"servizio", QStringLiteral("TRASPORTO"), QString(), QString(), QStringLiteral("1"), QString(), {}, true, false},
        {"solo omaggi", QStringLiteral("BOTTIGLIA"), QString(), std::nullopt, QStringLiteral("0"), QStringLiteral("2"),
         {}, true, true},
        {"niente", QStringLiteral("BOTTIGLIA"), QString(), std::nullopt, QStringLiteral("0"), QStringLiteral("0"),
         {QStringLiteral("La quantità deve essere maggiore di zero")}, false, true},
        // last: the focus stays in the lot field until the form is left
        {"materia prima senza lotto", QStringLiteral("MALTO"), QString(), std::nullopt, QStringLiteral("10"), QString(),
         {QStringLiteral("Lotto obbligatorio")}, false, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
            testataValida(forms, f);
            ASSERT_TRUE(f.PCBOLLA->selectPage(1));
            rigaNuova(f, caso.codice, caso.lotto, caso.scadenza, caso.quantita, caso.omaggi);
            EXPECT_EQ(!f.RIGHE->CLOTTO->isHidden(), caso.lottoMostrato);
            // a lot left empty is told on leaving the field and again by the line's check
            QStringList visti = messaggi.texts();
            visti.removeDuplicates();
            EXPECT_EQ(visti, caso.messaggi);
            const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
            // A refused line must leave the working file empty. The file also starts empty in each
            // case, although an earlier one has saved a line.
            ASSERT_EQ(righe.size(), caso.salvata ? 1u : 0u);
            if (caso.salvata) {
                // the article's default line, with what the page typed
                EXPECT_EQ(righe[0].CODICE.text().trimmed(), caso.codice);
                EXPECT_EQ(righe[0].LOTTO.text().trimmed(), caso.lotto);
                // Weight, price and account were not typed: they come from the article's default
                // line written by semina().
                EXPECT_EQ(righe[0].PESO_LORDO, 25);
                EXPECT_EQ(righe[0].PREZZO, 1.5);
                EXPECT_EQ(righe[0].CONTO_ACQUISTI, 61.0001);
                // The proposed expiry: 15 January 2024 plus 90 days is 14 April. A service, which
                // shows no expiry, stores 0.
                EXPECT_EQ(righe[0].SCADENZA_LOTTO, caso.lottoMostrato ? giorno(2024, 4, 14) : 0);
                // After saving, the page moves on to the next free position.
                EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("2"));
            }
        });
    }
}

// Positions and ids are different things: NDETT is the place of a line in the file, while the id
// stays with the line when others are deleted.
TEST_F(Carico, ANewLineTakesTheHighestIdPlusOneAndADeletionRenumbersNothing)
{
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        // The ids have a gap and each quantity equals its id, so a line loaded from the wrong
        // position would show.
        scriviRighe({riga(1, "MALTO", 0, 1, 2), riga(2, "MALTO", 0, 2, 2), riga(5, "MALTO", 0, 5, 2)});
        testataValida(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        // Three lines are stored, so position 4 is proposed, although the highest id is 5.
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("4"));
        rigaNuova(f, QStringLiteral("TRASPORTO"), QString(), std::nullopt, QStringLiteral("1"));
        // The new line gets 5 + 1 = 6; the free ids 3 and 4 are not used.
        EXPECT_EQ(idRighe(), (std::vector<std::int32_t>{1, 2, 5, 6}));
        replaceText(f.RIGHE->NDETT, QStringLiteral("2"));
        // Leaving the position loads the line that stands there; the delete button is available
        // once a stored line is shown.
        f.RIGHE->QUANTI->setFocus();
        EXPECT_EQ(f.RIGHE->QUANTI->text(), QStringLiteral("2"));
        ASSERT_FALSE(f.RIGHE->BCADE->isHidden());
        click(f.RIGHE->BCADE);
        // The line of id 2 is gone and the other ids are unchanged. Three lines remain, so
        // position 4 is proposed again.
        EXPECT_EQ(idRighe(), (std::vector<std::int32_t>{1, 5, 6}));
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("4"));
        // position 3 is now the line of id 6
        replaceText(f.RIGHE->NDETT, QStringLiteral("3"));
        f.RIGHE->QUANTI->setFocus();
        EXPECT_EQ(f.RIGHE->CODICE->text(), QStringLiteral("TRASPORTO"));
    });
}

// Starts from the account the article brings along, then types one that the table does not have.
TEST_F(Carico, AnAccountNotInTheTableIsToldAndStoredAsNone)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        testataValida(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        f.RIGHE->NDETT->setFocus();
        replaceText(f.RIGHE->CODICE, QStringLiteral("TRASPORTO"));
        replaceText(f.RIGHE->QUANTI, QStringLiteral("1"));
        EXPECT_EQ(f.RIGHE->DPNCNAC->text(), QStringLiteral("MATERIE PRIME"));
        replaceText(f.RIGHE->PNCNAC, QStringLiteral("99"));
        // The account is looked up on leaving its field. An unknown one is emptied and its
        // description replaced by a text, with no message to answer.
        f.RIGHE->ANNOTA->setFocus();
        EXPECT_EQ(f.RIGHE->DPNCNAC->text(), QStringLiteral("NESSUN PIANO DEI CONTI SELEZIONATO"));
        EXPECT_EQ(f.RIGHE->PNCNAC->text(), QString());
        click(f.RIGHE->BCONFdett);
    });
    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
    ASSERT_EQ(righe.size(), 1u);
    // The line is still accepted, with 0 for no account, and not with the article's 61.0001.
    EXPECT_EQ(righe[0].CONTO_ACQUISTI, 0);
}

TEST_F(Carico, AStoredLineChangedKeepsWhatThePageDoesNotShow)
{
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        // The weight differs from the article's 25 and the expiry from the 14 April the page would
        // propose, so a line rebuilt from the defaults would be noticed.
        scriviRighe({riga(1, "BOTTIGLIA", 1, 4, 2, [](REC_DETTAGLIO& r) {
            r.PESO_LORDO = 7.5;
            r.ORIGINE = "DDT n. B-7 del 02/01/2024";
            r.SCADENZA_LOTTO = giorno(2024, 9, 1);
        })});
        testataValida(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        replaceText(f.RIGHE->NDETT, QStringLiteral("1"));
        // Leaving the position loads the stored line. Its own expiry must appear, not the one
        // proposed from the document's date.
        f.RIGHE->CODICE->setFocus();
        EXPECT_EQ(f.RIGHE->DATSCA->text(), QStringLiteral("01/09/2024"));
        replaceText(f.RIGHE->QUANTI, QStringLiteral("6"));
        click(f.RIGHE->BCONFdett);
    });
    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
    ASSERT_EQ(righe.size(), 1u);
    // Just the quantity was retyped; the weight and the origin must come through the saving as
    // they were.
    EXPECT_EQ(righe[0].QUANTITA, 6);
    EXPECT_EQ(righe[0].PESO_LORDO, 7.5);
    EXPECT_EQ(righe[0].ORIGINE.text().trimmed(), QStringLiteral("DDT n. B-7 del 02/01/2024"));
    EXPECT_EQ(righe[0].SCADENZA_LOTTO, giorno(2024, 9, 1));
}

TEST_F(Carico, AGoodsInChosenForModificationShowsItsDataAndMovingItsDateToAnotherYearGivesItANewId)
{
    // The document is registered through the form and not written by hand, so that register, stock
    // and movements agree before it is changed.
    registraCarico();
    ASSERT_EQ(files::readRecords<REC_DOCUMENTO>(registroCarichi()).size(), 1u);
    ASSERT_EQ(lottiDelDeposito(0), "MALTO/L1:10");
    modificaRegistrato(forms, 1, [&](TFACQ_CARICO& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Registra CARICO da DDT di Fornitore"));
        EXPECT_EQ(f.DATDOC->text(), QStringLiteral("15/01/2024"));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("B-12"));
        EXPECT_EQ(f.CMAGAL->text(), QStringLiteral("0"));
        EXPECT_TRUE(f.INTESTATARIO->toPlainText().startsWith(QStringLiteral("LUPPOLI DEL PIAVE")));
        // Moves the document into the register of another year. The number is typed after the date
        // because a new date brings a new proposal.
        replaceText(f.DATDOC, QStringLiteral("15/01/2025"));
        replaceText(f.NUMDOC, QStringLiteral("1"));
        f.NUMSTR->setFocus();
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        ASSERT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet3);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(registroCarichi()).empty());
    const auto nuovo = files::readRecords<REC_DOCUMENTO>(registroCarichi(2025));
    ASSERT_EQ(nuovo.size(), 1u);
    // Ids are counted separately for each year: the 2025 register was empty, so its first id is 1.
    EXPECT_EQ(nuovo[0].ID, 1);
    EXPECT_EQ(nuovo[0].DATA, giorno(2025, 1, 15));
    // the old load taken back, the new one made: the lot holds what it held
    EXPECT_EQ(lottiDelDeposito(0), "MALTO/L1:10");
    // The movement leaves the 2024 file and a single one appears in that of 2025.
    EXPECT_TRUE(files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2024"), 0)).empty());
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2025"), 0)).size(), 1u);
}

// The same check as for a new document, but on a change, where an old load has to be taken back
// and a new one made.
TEST_F(Carico, AFailedWriteAtAnyStepOfAModificationLeavesEveryFileAsItWas)
{
    // A whole document is registered as part of the seeding; its forms are then destroyed, so that
    // the watched change starts with new ones.
    const auto seme = [] {
        semina();
        registriVuoti();
        REGISTRA_FORMS_PURCHASES();
        registraCarico();
        ui::destroyForms();
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_PURCHASES();
        int passi = 0;
        DialogScript script;
        modificaRegistrato(script, 1, [&](TFACQ_CARICO& f) {
            activate(f);
            // A harmless change of the supplier's number, enough to tell the changed document from
            // the stored one when the form stays open.
            replaceText(f.NUMSTR, QStringLiteral("B-13"));
            f.NOTDOC->setFocus();
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            // Counts the write steps of the confirmation alone, not those made by the chooser or
            // by loading the document.
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            if (f.isVisible()) {
                EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("B-13"));
                f.reject();
            }
        });
        ui::destroyForms();
        return passi;
    });
}

// A preview comes before the registration, so its print must not show a number as if the document
// were registered, and it must not disturb the confirmation that follows.
TEST_F(Carico, ThePreviewPrintsTheDraftWithoutARegistrationNumberAndTheConfirmationFollows)
{
    const QString pdf = joinPath(cartella.path(), QStringLiteral("anteprima.pdf"));
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        scriviRighe({riga(1, "MALTO", 0, 10, 2, [](REC_DETTAGLIO& r) { r.LOTTO = "L1"; })});
        testataValida(forms, f);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        // Queued before the click, because the preview opens while the click is being handled.
        previewToPdf(forms, pdf);
        click(f.BANTE);
        // The draft is printed with number 0, but the form must still show the number the user
        // will register.
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
        // the confirmation after the preview registers it
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registroCarichi()).size(), 1u);
    const QString testo = pdfText(pdf);
    EXPECT_TRUE(testo.contains(QStringLiteral("LUPPOLI DEL PIAVE"))) << testo.toStdString();
    // Upper and lower case are ignored, so the words are found however the print writes them.
    EXPECT_FALSE(testo.contains(QStringLiteral("registrato al n"), Qt::CaseInsensitive)) << testo.toStdString();
    // The printed header is a working copy in the temporary folder: it carries the 0, while the
    // register holds the confirmed document.
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT"))).at(0).NUMERO, 0);
}

TEST_F(Carico, TheArticleListOffersOwnBeerAndPacksOnlyWhenAsked)
{
    // Reads the codes from the temporary table that the list shows. It is called after a list has
    // been opened, because that is when the form writes the table.
    const auto codiciElencati = [] {
        QStringList codici;
        for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("CODIFICHE.TAB"))))
            codici << a.CODICE.text().trimmed();
        return codici;
    };
    QStringList senzaBirre;
    QStringList conBirre;
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        testataValida(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        // The table is read while the list is open, and the list is then closed without choosing
        // an article.
        forms.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            senzaBirre = codiciElencati();
            l.reject();
        });
        click(f.RIGHE->BCODICE);
        // leaving the code field with no article's code opens the list again
        forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
        tick(*f.CBIRRE);
        // Choosing an article fills in the code, the description and the unit of measure, which
        // are checked next.
        forms.then<TFLISTVIEW>(pickRecord(1));
        click(f.RIGHE->BCODICE);
        conBirre = codiciElencati();
        EXPECT_EQ(f.RIGHE->CODICE->text(), QStringLiteral("MALTO"));
        EXPECT_EQ(f.RIGHE->DESCOD->text(), QStringLiteral("Articolo MALTO   u.m. KG"));
    });
    // Without the tick the list holds classes 0, 1 and 4; with it, classes 5 and 6 are added, in
    // the order of the table.
    EXPECT_EQ(senzaBirre, (QStringList{"MALTO", "BOTTIGLIA", "TRASPORTO"}));
    EXPECT_EQ(conBirre, (QStringList{"MALTO", "BOTTIGLIA", "TRASPORTO", "BIONDA", "CARTONE6"}));
}

// One tick on the page changes the lines already stored, not just those still to be typed.
TEST_F(Carico, GiftsWithVatMarkEveryLineAndSaySo)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        // One line has no gifts and the other has nothing but gifts; both must be marked.
        scriviRighe({riga(1, "MALTO", 0, 1, 2), riga(2, "BOTTIGLIA", 1, 0, 2, [](REC_DETTAGLIO& r) { r.OMAGGI = 3; })});
        testataValida(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        click(f.IVAOMAGGI);
    });
    EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Tutti gli omaggi saranno con imponibile e IVA esposti")});
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))))
        EXPECT_EQ(r.IVA_OMAGGI, 1);
}

// Leaving the date proposes the number that fits it; leaving a number typed by hand checks it
// against the stored documents.
TEST_F(Carico, TheNumberIsProposedForTheDateAndCheckedAgainstItsOwnRegisterOnly)
{
    files::ensureFolderTree(QFileInfo(registroCarichi()).path());
    // The gap between number 1 of 10 January and number 3 of 20 January leaves room for a 2 on the
    // 15th.
    files::writeRecords(registroCarichi(),
                        std::vector<REC_DOCUMENTO>{documento(1, 1, giorno(2024, 1, 10), [](REC_DOCUMENTO& d) {
                                                       d.TIPO = 11;
                                                       d.RAGIONE_SOCIALE = "MALTERIA BIRRA ALPINA";
                                                   }),
                                                   documento(2, 3, giorno(2024, 1, 20), [](REC_DOCUMENTO& d) { d.TIPO = 11; })});
    // the register of another kind numbers apart
    const QString altro = joinPath(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), CARTELLE_ACQUISTI[14]),
                                   NOME_REGISTRO);
    files::ensureFolderTree(QFileInfo(altro).path());
    // Number 9 of 5 January would upset both the proposal and the order if this register were
    // looked at, since the dates tested come after it.
    files::writeRecords(altro, std::vector<REC_DOCUMENTO>{documento(1, 9, giorno(2024, 1, 5))});
    struct Caso {
        const char* nome;
        QString data;
        QString numero;     // typed after the proposal; empty: none typed
        QString proposto;
        QStringList messaggi;
    };
    // On the 15th the free number between the two is 2; on the 25th the last one plus one is 4.
    // Number 1 is already taken, and 5 on the 15th would come before number 3 of the 20th.
    const std::vector<Caso> casi = {
        {"tra due documenti", QStringLiteral("15/01/2024"), QString(), QStringLiteral("2"), {}},
        {"dopo l'ultimo", QStringLiteral("25/01/2024"), QString(), QStringLiteral("4"), {}},
        {"numero già emesso", QStringLiteral("15/01/2024"), QStringLiteral("1"), QStringLiteral("2"),
         {QStringLiteral("Numero del documento già emesso a: MALTERIA BIRRA ALPINA")}},
        {"fuori ordine", QStringLiteral("15/01/2024"), QStringLiteral("5"), QStringLiteral("2"),
         {QStringLiteral("Numero e/o data incompatibili con l'ordinamento esistente")}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
            replaceText(f.DATDOC, caso.data);
            // Leaving the date is what fills in the number.
            f.NUMDOC->setFocus();
            EXPECT_EQ(f.NUMDOC->text(), caso.proposto);
            if (!caso.numero.isEmpty()) {
                replaceText(f.NUMDOC, caso.numero);
                // Leaving the number runs the check. After either message the focus goes back to
                // the date and not to the number, since the date can be at fault too.
                f.NOTDOC->setFocus();
                EXPECT_EQ(focusedControl(f), QStringLiteral("DATDOC"));
            }
        });
        EXPECT_EQ(messaggi.texts(), caso.messaggi);
    }
}

TEST_F(Carico, TheWarehouseListTheSupplierEditorAndThePaymentBoxAsEachKindHasThem)
{
    // Reads the list when called and not in advance, because the form writes it on opening.
    const auto magazzini = [] { return files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("TUTTI_MAGAZZINI.TAB"))); };
    // the party editor standing in renames the supplier it is handed
    QString consegnata;
    // Takes the place of the party editor: it notes which supplier it was handed and changes the
    // name in the file, as a user would.
    REGISTRA_FORM(QStringLiteral("FTAB_DITTE"), [&] {
        consegnata = DITTA_IN_MODIFICA.RAGSOC.text().trimmed();
        auto ditte = files::readRecords<REC_DITTA>(PERCORSO_DITTE());
        for (REC_DITTA& d : ditte)
            if (d.ID == LUPPOLI)
                d.RAGSOC = "LUPPOLI DEL PIAVE SRL";
        files::writeRecords(PERCORSO_DITTE(), ditte);
    });
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_ALTRO, [&](TFACQ_CARICO& f) {
        testataValida(forms, f);
        // "&Elenca" picks the deposit from the list of every warehouse
        forms.then<TFLISTVIEW>(pickRecord(magazzini().at(2).ID));
        click(f.BCMAGAL);
        EXPECT_EQ(f.CMAGAL->text(), QStringLiteral("5"));
        EXPECT_EQ(f.DCMAGAL->text(), QStringLiteral("DEPOSITO NORD VIA PO 3 TO TO"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CMAGAL"));
        // "Modifica ditta" hands the supplier over and shows it again as saved
        click(f.BMODIFICADITTA);
        EXPECT_EQ(consegnata, QStringLiteral("LUPPOLI DEL PIAVE"));
        // The new name can come only from reading the supplier again after the editor has closed.
        EXPECT_TRUE(f.INTESTATARIO->toPlainText().startsWith(QStringLiteral("LUPPOLI DEL PIAVE SRL\n")));
        f.CPAGAMENTO->setChecked(true);
    });
    // The function registered above refers to a variable of this test, so it is replaced by an
    // empty one before that variable goes away.
    REGISTRA_FORM(QStringLiteral("FTAB_DITTE"), {});
    // the payment box keeps its state for another document of its kind; a
    // goods-in DDT never offers it, and clears it
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_ALTRO,
                              [&](TFACQ_CARICO& f) { EXPECT_TRUE(f.CPAGAMENTO->isChecked()); });
    // Comes last on purpose: opening a DDT clears the box that the two documents of kind 14 had
    // kept ticked.
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        EXPECT_TRUE(f.CPAGAMENTO->isHidden());
        EXPECT_FALSE(f.CPAGAMENTO->isChecked());
    });
}

// An unknown code gives no error message; it opens the article list, and the choice made there
// replaces the code.
TEST_F(Carico, ACodeOfNoArticleOpensTheArticleListAndThePickFillsTheLine)
{
    int elenchi = 0;
    useFromMenu<TFACQ_CARICO>(forms, AZIONE_CARICO_DDT, [&](TFACQ_CARICO& f) {
        testataValida(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        f.RIGHE->NDETT->setFocus();
        forms.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            ++elenchi;
            // pickRecord returns a function that works on a list; here it is called directly, so
            // that the opening can be counted as well.
            pickRecord(2)(l);
        });
        replaceText(f.RIGHE->CODICE, QStringLiteral("NESSUNO"));
        // Leaving the code field starts the lookup, and with it the list.
        f.RIGHE->CLOTTO->setFocus();
        EXPECT_EQ(elenchi, 1);
        EXPECT_EQ(f.RIGHE->CODICE->text(), QStringLiteral("BOTTIGLIA"));
        // After the choice the focus is back in the code field and not in the lot, where the user
        // was heading.
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
    });
}
