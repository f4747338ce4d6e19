// The invoice chooser from its menu roads: the list of a register and year,
// newest first, each line with its id at characters 95 to 100; an e-invoiced
// document offered for printing only; the years it takes; whom it hands the
// chosen document to (forms standing in for the editors record what they were
// handed), and the printouts. Then the deletion form: its texts, "si" removing
// the document with its general data, lines, payments and PDF, anything else
// removing nothing, a failing write leaving every file as it was, and the list
// built again without the deleted document.

#include "sales/UFAT_CANCELLA.h"
#include "sales/UFAT_SCEGLI.h"
#include "sales/UFORMS_SALES.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/USEGNAPOSTO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Choosers.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_scelta_fatture {

// The menu actions that open the chooser, by the operation they ask.
constexpr int MODIFICA_IMMEDIATA = 160; // 3
// Each deletion is the matching change plus ten: 3 and 13 for immediate invoices, 4 and 14 for
// credit notes, 5 and 15 for pro formas.
constexpr int CANCELLA_IMMEDIATA = 161; // 13
constexpr int STAMPA_IMMEDIATA = 163;   // 23
constexpr int MODIFICA_NOTA = 197;      // 4
constexpr int CANCELLA_NOTA = 198;      // 14
constexpr int STAMPA_ORDINE = 292;      // 26
constexpr int MODIFICA_PRO_FORMA = 294; // 5
constexpr int CANCELLA_PRO_FORMA = 295;  // 15
constexpr int PRO_FORMA_A_ORDINE = 378; // 40

// The year of most of the seeded registers, and the one that usa() and cancella() type before
// anything else.
const QString ANNO = QStringLiteral("2024");

// CARTELLA_BASE is read at each call, so a path belongs to the running test and is not to be kept
// for another.
QString cartella(const QString& anno, const char* registro)
{
    return files::joinPath(files::joinPath(CARTELLA_BASE, anno), QString::fromLatin1(registro));
}

QString registro(const QString& anno, const char* nome)
{
    return files::joinPath(cartella(anno, nome), NOME_REGISTRO);
}

// Asks the program for the file name instead of spelling it here, so the seeded files are found
// where the forms look for them. The year is fixed to ANNO.
QString fileDi(const char* registro, std::int32_t id, const char* estensione)
{
    return FILE_DEL_DOCUMENTO(files::joinPath(CARTELLA_BASE, ANNO), QString::fromLatin1(registro), id, estensione);
}

// Makes the folder first, since a year or register seeded for the first time has none. An existing
// file is replaced, which lets semina() be run again over its own files.
void scrivi(const QString& percorso, const auto& records)
{
    QDir().mkpath(QFileInfo(percorso).path());
    files::writeRecords(percorso, records);
}

// Leaving progressivo out gives a document that can still be changed or deleted; with a value, as
// for id 14, the chooser offers it for printing alone.
REC_DOCUMENTO fattura(std::int32_t id, std::int32_t numero, double data, std::int32_t tipo, const char* nome,
                      const char* progressivo = "")
{
    return documento(id, numero, data, [&](REC_DOCUMENTO& d) {
        d.TIPO = tipo;
        d.RAGIONE_SOCIALE = nome;
        d.PROGRESSIVO_INVIO = progressivo;
    });
}

// Immediate invoice 7 of 15/01/2024, id 12.
REC_DOCUMENTO fattura7()
{
    // Has the second name and both tax codes that fattura() leaves out, because the list line, the
    // memo and the deletion form are compared with all of them.
    return documento(12, 7, giorno(2024, 1, 15), [](REC_DOCUMENTO& d) {
        d.TIPO = 3;
        d.RAGIONE_SOCIALE = "ALBERGO BIANCHI";
        d.DENOMINAZIONE_2 = "DI MARIO BIANCHI";
        d.PARTITA_IVA = "01234567890";
        d.CODICE_FISCALE = "BNCMRA70A01H501Z";
    });
}

// The immediate invoices of 2024 in number order: 5 (id 3), 7 (id 12), and
// 8 (id 14) whose e-invoice went out.
std::vector<REC_DOCUMENTO> immediate()
{
    // Stored oldest first, while the chooser lists newest first: ids 3, 12, 14 here come out as
    // 14, 12, 3 when all are offered.
    return {fattura(3, 5, giorno(2024, 1, 10), 3, "BAR ROSSI"), fattura7(),
            fattura(14, 8, giorno(2024, 1, 20), 3, "BAR VERDI", "00001")};
}

// The credit notes of 2024: one of an issued invoice (kind 8, id 1), one without references (kind 7, id 2).
std::vector<REC_DOCUMENTO> note()
{
    // The kind decides the road: kind 8 is changed in FNC_CON_RIFERIMENTI and deleted through
    // FDOC_CANCELLA_TRASPORTO, kind 7 is changed in FNC_SENZA_RIFERIMENTI and deleted in the
    // deletion form tested below.
    return {fattura(1, 1, giorno(2024, 2, 1), 8, "BAR ROSSI"), fattura(2, 2, giorno(2024, 2, 3), 7, "BAR NERI")};
}

std::vector<REC_DETTAGLIO> righe7()
{
    return {dettaglio(1, QStringLiteral("IPA33"), 24,
                      [](REC_DETTAGLIO& r) {
                          r.UNITA_MISURA = "BT";
                          r.DESCRIZIONE = "Birra IPA 33 cl";
                          r.PREZZO = 2.5;
                          // Returned pieces lower the amount but not the count of articles: (24 -
                          // 4) x 2,5 = 50, while all 24 are counted.
                          r.RESO = 4;
                          // Free pieces do the opposite: they add 2 to the articles and nothing to
                          // the amount.
                          r.OMAGGI = 2;
                      }),
            dettaglio(2, QStringLiteral("+"), 1,
                      [](REC_DETTAGLIO& r) {
                          r.UNITA_MISURA = "NR";
                          r.DESCRIZIONE = "Trasporto";
                          r.PREZZO = 15.75;
                      }),
            // a line of nothing sold is no line
            dettaglio(3, QStringLiteral("VUOTO"), 0)};
}

REC_PAGAMENTO pagamento(std::int32_t numero, double importo)
{
    // A payment is filled in as a general data record, with its amount in PESO_LORDO.
    return datiDocumento([&](REC_DATI_DOCUMENTO& p) {
        p.NUMERO_PAGAMENTO = numero;
        p.PESO_LORDO = importo;
    });
}

void scriviPdf(const REC_DOCUMENTO& d)
{
    // The name is dereferenced unchecked, so this takes only documents for which NOME_PDF gives
    // one.
    const QString pdf = *dati::NOME_PDF(d);
    QDir().mkpath(QFileInfo(pdf).path());
    QFile f(pdf);
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper alone, not
    // the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A bare header is enough, as the tests look at whether the PDF exists and never open it.
    f.write("%PDF-1.4\n");
}

REC_DOCUMENTO proForma()
{
    return fattura(1, 1, giorno(2024, 3, 1), 20, "BIRRERIA GIALLI");
}

// Serves both SetUp and the test of the failing writes, which passes it on as the way to prepare
// its files. It must therefore give the same files however often it is called.
void semina()
{
    scrivi(registro(ANNO, "FATTURE_IMM"), immediate());
    scrivi(fileDi("FATTURE_IMM", 12, "DGD"), std::vector<REC_DATI_DOCUMENTO>{datiDocumento([](REC_DATI_DOCUMENTO& g) {
               g.CAUSALE = "VENDITA";
               g.INDIRIZZO = "VIA ROMA 1";
               g.CAP = "14100";
               g.LOCALITA = "ASTI";
               g.PROVINCIA = "AT";
               // The five places of the destination are name, street, postal code, town and
               // province; the chooser's memo shows the first two on one line and the other three
               // on the next.
               g.DESTINAZIONE[0] = "MAGAZZINO";
               g.DESTINAZIONE[1] = "VIA PO 2";
               g.DESTINAZIONE[2] = "14100";
               g.DESTINAZIONE[3] = "ASTI";
               g.DESTINAZIONE[4] = "AT";
           })});
    scrivi(fileDi("FATTURE_IMM", 12, "DTT"), righe7());
    scrivi(fileDi("FATTURE_IMM", 12, "PGM"), std::vector<REC_PAGAMENTO>{pagamento(1, 20)});
    scriviPdf(fattura7());

    scrivi(registro(ANNO, "NOTE_CREDITO"), note());
    scrivi(fileDi("NOTE_CREDITO", 2, "DGD"), std::vector<REC_DATI_DOCUMENTO>{datiDocumento()});
    scrivi(fileDi("NOTE_CREDITO", 2, "DTT"), std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("+"), 1)});
    // Two payments, so that deleting the note has to clear more than a single record.
    scrivi(fileDi("NOTE_CREDITO", 2, "PGM"), std::vector<REC_PAGAMENTO>{pagamento(1, 5), pagamento(2, 7)});
    scriviPdf(note()[1]);

    // The pro forma has general data, lines and a PDF but no payments file, which is why its
    // deletion is checked for two files and not three.
    scrivi(registro(ANNO, "PRO_FORMA"), std::vector<REC_DOCUMENTO>{proForma()});
    scrivi(fileDi("PRO_FORMA", 1, "DGD"), std::vector<REC_DATI_DOCUMENTO>{datiDocumento()});
    scrivi(fileDi("PRO_FORMA", 1, "DTT"), std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("+"), 2)});
    scriviPdf(proForma());
    // An order of kind 17, there for the printout that turns it into a pro forma of kind 21.
    scrivi(registro(ANNO, "ORDINI"), std::vector<REC_DOCUMENTO>{fattura(4, 3, giorno(2024, 3, 5), 17, "PUB BLU")});
    // 2011 and 2050 are the first and last year the chooser takes. The customer's name carries the
    // year, so a test can tell which list it sees.
    scrivi(registro(QStringLiteral("2011"), "FATTURE_IMM"),
           std::vector<REC_DOCUMENTO>{fattura(1, 1, giorno(2011, 5, 2), 3, "BAR 2011")});
    scrivi(registro(QStringLiteral("2050"), "FATTURE_IMM"),
           std::vector<REC_DOCUMENTO>{fattura(1, 1, giorno(2050, 5, 2), 3, "BAR 2050")});
}

// What a form standing in for an editor or a deletion form was handed.
struct Consegna {
    QString form;
    // MODO as it stood when the form was asked for.
    std::int32_t modo;
    REC_DOCUMENTO corrente; // DOCUMENTO_CORRENTE
    REC_DOCUMENTO documento; // DOCUMENTO
    REC_DATI_DOCUMENTO dati;
    // Read from the work file at the moment of the hand-over, since a later choice may write it
    // again.
    std::vector<REC_DETTAGLIO> dettagli; // TEMP DETTAGLI.DAT
    // SetUp sets DA_MENU to true, so a false here shows that the chooser cleared it before opening
    // the form.
    bool daMenu;
};
// Shared by all the tests of the file because the registered functions have no other place to
// write; SetUp empties it, and so does a test that opens the chooser more than once.
std::vector<Consegna> consegne;

const char* const SOSTITUITI[] = {"FFAT_DIFFERITA", "FFAT_IMMEDIATA", "FNC_CON_RIFERIMENTI", "FNC_SENZA_RIFERIMENTI",
                                  "FPROD_PRO_FORMA", "FDOC_CANCELLA_TRASPORTO", "FPROD_DA_PRO_A_ORDINE"};

void registraSostituti()
{
    for (const char* nome : SOSTITUITI) {
        const QString form = QString::fromLatin1(nome);
        // The name is captured by value because the function outlives the loop. It records the
        // globals and returns without showing a form, so the chooser carries on at once.
        REGISTRA_FORM(form, [form] {
            consegne.push_back({form, MODO, DOCUMENTO_CORRENTE, DOCUMENTO, DATI_DOCUMENTO,
                                files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))),
                                DA_MENU});
        });
    }
}

qint64 dimensione(const QString& percorso)
{
    // QFileInfo gives 0 for a missing file too, so a test that expects an emptied file must also
    // check that it exists.
    return QFileInfo(percorso).size();
}

// The chooser opened by the menu action on the year's list, the document of
// that id chosen and confirmed; the deletion form it opens used by `utente`.
void cancella(int azione, std::int32_t id, const std::function<void(TFFAT_CANCELLA&)>& utente,
              const std::function<void(TFFAT_SCEGLI&)>& dopo = {})
{
    // The steps depend on each other: the year fills the list, the id picks a line, and confirming
    // opens the deletion form, which the script below hands to the user function. That function
    // has to end with the form closed, by SI or by BABBANDONA.
    DialogScript forms;
    useFromMenu<TFFAT_SCEGLI>(
        forms, azione,
        [&](TFFAT_SCEGLI& f) {
            typeYear(f, ANNO);
            chooseId(f, id);
            click(f.BCONF);
            // Runs once the deletion form has been dealt with, so it sees the chooser as the user
            // finds it on coming back.
            if (dopo)
                dopo(f);
        },
        {.meanwhile = [&](DialogScript& s) {
            s.then<TFFAT_CANCELLA>([&](TFFAT_CANCELLA& k) {
                // Activated first because the users read which control has the focus and type into
                // it.
                activate(k);
                utente(k);
            });
        }});
}

class SceltaFatture : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_SALES();
        // Comes after the forms of the program are registered: a later registration under the same
        // name takes the place of the earlier one.
        registraSostituti();
        consegne.clear();
        semina();
        // Set as if the menu had opened the form, the state the hand-over is expected to change.
        DA_MENU = true;
    }
    void TearDown() override
    {
        for (const char* nome : SOSTITUITI)
            REGISTRA_FORM(QString::fromLatin1(nome), {});
        ui::destroyForms();
    }

    // The chooser opened by the menu action, the year typed, used and left.
    static void usa(int azione, const std::function<void(TFFAT_SCEGLI&)>& utente, const MenuRoad& strada = {})
    {
        DialogScript forms;
        useFromMenu<TFFAT_SCEGLI>(
            forms, azione,
            [&](TFFAT_SCEGLI& f) {
                // Typed before the user function runs, so each use starts from the list of 2024
                // and not from that of the current year.
                typeYear(f, ANNO);
                utente(f);
            },
            strada);
    }

    // A member, so the folder exists before SetUp seeds it and goes after TearDown has destroyed
    // the forms.
    TempFolder cartellaDati;
};

TEST_F(SceltaFatture, NumberSevenWithIdTwelveReadsAsItsLineWithTheIdAtCharacters95To100)
{
    // The text is padded to 92 characters and the ending adds 8: a blank, a dash and the id
    // right-aligned in six places. That makes 100, with the id 12 filling characters 95 to 100 as
    // four blanks and two digits.
    const QString atteso = QStringLiteral("00007 del 15/01/2024 ALBERGO BIANCHI DI MARIO BIANCHI 01234567890 "
                                          "BNCMRA70A01H501Z")
                               .leftJustified(92, QLatin1Char(' '))
                           + QStringLiteral(" -    12");
    // leftJustified does not cut a longer text, so a description over 92 characters would push the
    // id out of its place and is stopped here.
    ASSERT_EQ(atteso.size(), 100);
    EXPECT_EQ(dati::RIGA_FATTURA(fattura7()), atteso);
    // mid counts from 0, so character 95 is position 94.
    EXPECT_EQ(atteso.mid(94, 6), QStringLiteral("    12"));

    usa(MODIFICA_IMMEDIATA, [&](TFFAT_SCEGLI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica  Fatture immediate per acconti, servizi, altro"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        // Two of the three seeded invoices: id 14 has gone out as an e-invoice and cannot be
        // changed.
        ASSERT_EQ(f.CELENCO->count(), 2);
        EXPECT_EQ(f.CELENCO->itemText(0), atteso);
        chooseId(f, 12);
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Data 15/01/2024 n. 7 VENDITA\n"
                                                         "ALBERGO BIANCHI DI MARIO BIANCHI\n"
                                                         "01234567890 BNCMRA70A01H501Z\n"
                                                         "MAGAZZINO VIA PO 2\n"
                                                         "14100 ASTI AT"));
    });
    // the work files: the lines, CR LF each, and the records they stand for, newest first
    QFile testo(FILE_TEMP(QStringLiteral("ELENCO_FATTURE.TXT")));
    ASSERT_TRUE(testo.open(QIODevice::ReadOnly));
    EXPECT_EQ(testo.readAll(), (atteso + QStringLiteral("\r\n") + dati::RIGA_FATTURA(immediate()[0])
                                + QStringLiteral("\r\n"))
                                   .toLatin1());
    std::vector<std::int32_t> ids;
    // The records follow the same order as the lines of the text file, 12 and then 3, so a line
    // and its record share their position.
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ELENCO_FATTURE.DAT"))))
        ids.push_back(d.ID);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{12, 3}));
}

TEST_F(SceltaFatture, AnEInvoicedDocumentIsListedOnlyForPrinting)
{
    struct Caso {
        const char* nome;
        int azione;
        std::vector<std::int32_t> elencati;
    };
    // Id 14 makes the difference: it is missing when changing and deleting and heads the list when
    // printing.
    const std::vector<Caso> casi = {
        {"Modifica fattura immediata", MODIFICA_IMMEDIATA, {12, 3}},
        {"Cancella fattura immediata", CANCELLA_IMMEDIATA, {12, 3}},
        {"Stampa una fattura immediata", STAMPA_IMMEDIATA, {14, 12, 3}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa(c.azione, [&](TFFAT_SCEGLI& f) { EXPECT_EQ(listedIds(f), c.elencati); });
    }
}

TEST_F(SceltaFatture, AYearOutside2011To2050OrNoNumberListsNothingAndKeepsTheFocus)
{
    struct Caso {
        QString anno;
        bool accettato;
    };
    // The values stand on both sides of each limit, 2010 and 2011, 2050 and 2051, with one text
    // that is not a number.
    const std::vector<Caso> casi = {{QStringLiteral("2010"), false}, {QStringLiteral("2051"), false},
                                    {QStringLiteral("20x1"), false}, {QStringLiteral("2011"), true},
                                    {QStringLiteral("2050"), true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.anno.toStdString());
        // No answer is prepared, as none should be needed: the object is there to catch a message,
        // and a refused year must pass without one.
        MessageScript messaggi;
        usa(MODIFICA_IMMEDIATA, [&](TFFAT_SCEGLI& f) {
            // The list must have something in it first, or finding it empty after a refused year
            // would prove nothing.
            ASSERT_EQ(f.CELENCO->count(), 2) << "the list of 2024";
            typeYear(f, c.anno);
            EXPECT_EQ(f.CELENCO->count(), c.accettato ? 1 : 0);
            // An accepted year moves the focus on to the list; a refused one keeps it in the year,
            // ready to be typed again.
            EXPECT_EQ(focusedControl(f), c.accettato ? QStringLiteral("CELENCO") : QStringLiteral("LANNO"));
            if (c.accettato) {
                EXPECT_TRUE(f.CELENCO->itemText(0).contains(QStringLiteral("BAR ") + c.anno));
            }
        });
        EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(SceltaFatture, TheChosenDocumentGoesToTheFormOfTheOperationAndOfItsKind)
{
    struct Caso {
        const char* nome;
        int azione;
        std::int32_t scelto;
        QString form;
        std::int32_t modo;
    };
    // Four cases hand over the number of the operation asked. The pro forma is the exception: its
    // editor gets 20, the kind of the document, and not 5.
    const std::vector<Caso> casi = {
        {"Modifica fattura immediata", MODIFICA_IMMEDIATA, 12, QStringLiteral("FFAT_IMMEDIATA"), 3},
        {"Modifica Nota di credito, kind 8", MODIFICA_NOTA, 1, QStringLiteral("FNC_CON_RIFERIMENTI"), 4},
        {"Modifica Nota di credito, kind 7", MODIFICA_NOTA, 2, QStringLiteral("FNC_SENZA_RIFERIMENTI"), 4},
        {"Cancella Nota di Credito, kind 8", CANCELLA_NOTA, 1, QStringLiteral("FDOC_CANCELLA_TRASPORTO"), 14},
        {"Modifica Pro Forma", MODIFICA_PRO_FORMA, 1, QStringLiteral("FPROD_PRO_FORMA"), 20},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        consegne.clear();
        usa(c.azione, [&](TFFAT_SCEGLI& f) {
            chooseId(f, c.scelto);
            click(f.BCONF);
            // After the hand-over the chooser is ready for another document: still open, the focus
            // on the list, the memo of the last choice cleared.
            EXPECT_TRUE(f.isVisible()) << "mantieni il form aperto";
            EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
            EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
        });
        // Exactly one hand-over, checked before the first is read.
        ASSERT_EQ(consegne.size(), 1u);
        const Consegna& k = consegne[0];
        EXPECT_EQ(k.form, c.form);
        EXPECT_EQ(k.modo, c.modo);
        // The header is handed over twice, in DOCUMENTO_CORRENTE and in DOCUMENTO, and the two
        // must agree.
        EXPECT_EQ(k.corrente.ID, c.scelto);
        EXPECT_EQ(k.documento.ID, c.scelto);
        EXPECT_FALSE(k.daMenu);
    }
    // the invoice's general data and lines as saved
    consegne.clear();
    usa(MODIFICA_IMMEDIATA, [](TFFAT_SCEGLI& f) {
        chooseId(f, 12);
        click(f.BCONF);
    });
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].dati.CAUSALE.text(), QStringLiteral("VENDITA"));
    // All three stored lines reach the editor, the one of quantity 0 included, although the
    // deletion form's summary leaves that one out.
    ASSERT_EQ(consegne[0].dettagli.size(), righe7().size());
    EXPECT_EQ(consegne[0].dettagli[1].DESCRIZIONE.text().trimmed(), QStringLiteral("Trasporto"));
}

TEST_F(SceltaFatture, AFormNotYetBuiltIsShownByItsPlaceholder)
{
    REGISTRA_FORM(QStringLiteral("FPROD_DA_PRO_A_ORDINE"), {});
    QString mostrata;
    usa(
        PRO_FORMA_A_ORDINE,
        [](TFFAT_SCEGLI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Registra Pro Forma come Ordine con accantonamento"));
            chooseId(f, 1);
            click(f.BCONF);
        },
        {.meanwhile = [&](DialogScript& s) {
            s.then<TFSEGNAPOSTO>([&](TFSEGNAPOSTO& p) {
                mostrata = p.NOME_FORM();
                click(p.BCHIUDI);
            });
        }});
    EXPECT_EQ(mostrata, QStringLiteral("FPROD_DA_PRO_A_ORDINE"));
    // The document is handed over even though nothing but the placeholder opened.
    EXPECT_EQ(DOCUMENTO.ID, 1);
}

TEST_F(SceltaFatture, TheListPickerChoosesTheLineOfThePickedDocument)
{
    usa(
        MODIFICA_IMMEDIATA,
        [](TFFAT_SCEGLI& f) {
            // The picker is answered by the script below with id 12, and the chooser then has to
            // find the matching line in its own list.
            click(f.BLISTA);
            EXPECT_EQ(f.CELENCO->currentText(), dati::RIGA_FATTURA(fattura7()));
            EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral("Data 15/01/2024 n. 7 ")));
            EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        },
        {.meanwhile = [](DialogScript& s) { s.then<TFLISTVIEW>(pickRecord(12)); }});
}

TEST_F(SceltaFatture, ADocumentGoneSinceItWasListedIsHandedToNoOne)
{
    usa(MODIFICA_IMMEDIATA, [](TFFAT_SCEGLI& f) {
        chooseId(f, 12);
        // Shows that the memo was filled before, so finding it empty below is the effect of the
        // confirmation.
        ASSERT_FALSE(f.Memo1->toPlainText().isEmpty());
        // another workstation deleted it meanwhile
        files::writeRecords(registro(ANNO, "FATTURE_IMM"), std::vector<REC_DOCUMENTO>{immediate()[0]});
        // The line is still in the list on screen, so the chooser has to look at the register
        // again before handing anything over.
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
    });
    EXPECT_TRUE(consegne.empty());
}

TEST_F(SceltaFatture, APrintoutHandsTheHeaderToThePrinterAndAnOrderPrintsAsItsProForma)
{
    struct Caso {
        const char* nome;
        int azione;
        std::int32_t scelto;
        std::int32_t tipo;
    };
    // Id 14 can be printed although it has gone out as an e-invoice. The order is stored as kind
    // 17 and must reach the printer as 21.
    const std::vector<Caso> casi = {
        {"Stampa una fattura immediata", STAMPA_IMMEDIATA, 14, 3},
        {"Stampa Fattura Pro Forma di un ordine", STAMPA_ORDINE, 4, 21},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        int anteprime = 0;
        usa(
            c.azione, [&](TFFAT_SCEGLI& f) {
                chooseId(f, c.scelto);
                click(f.BCONF);
                EXPECT_TRUE(f.isVisible());
            },
            {.previews = 1, .previewsOpened = &anteprime});
        EXPECT_EQ(anteprime, 1);
        // Read after the preview has closed; the file must hold the one header chosen, so nothing
        // is left from the case before.
        const auto testate = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")));
        ASSERT_EQ(testate.size(), 1u);
        EXPECT_EQ(testate[0].ID, c.scelto);
        EXPECT_EQ(testate[0].TIPO, c.tipo);
    }
}

TEST_F(SceltaFatture, TheDeletionFormShowsTheDocumentAndTheSummaryOfItsLines)
{
    cancella(CANCELLA_IMMEDIATA, 12, [](TFFAT_CANCELLA& c) {
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Cancella la FATTURA"));
        EXPECT_EQ(c.Label1->text(), QStringLiteral("Cancella fattura immediata per acconto, servzi, altro"));
        EXPECT_EQ(c.LNUMDOC->text(), QStringLiteral("Fatt. Immediata n°"));
        EXPECT_EQ(c.NUMDOC->text(), QStringLiteral("7"));
        EXPECT_EQ(c.DATDOC->text(), QStringLiteral("15/01/2024"));
        EXPECT_EQ(c.CLIENTE->toPlainText(), QStringLiteral("ALBERGO BIANCHI\nDI MARIO BIANCHI\nVIA ROMA 1\n"
                                                           "14100 ASTI AT\n01234567890 BNCMRA70A01H501Z"));
        // (24 - 4) x 2,5 + 1 x 15,75; 24 + 2 + 1 articles
        EXPECT_EQ(c.RIEPILOGO->toPlainText(),
                  QStringLiteral(" - 1 - BT 24 - reso 4 + om.2 IPA33 Birra IPA 33 cl\n"
                                 " - 2 - NR 1 + Trasporto\n"
                                 "------------------------------------------------------------------\n"
                                 "             Numero totale articoli: 27       Imponibile totale € 65,75"));
        EXPECT_EQ(focusedControl(c), QStringLiteral("ECONF"));
        EXPECT_EQ(buttonsOutOfReach(c), QStringList());
        // Leaves without confirming, so this test deletes nothing.
        click(c.BABBANDONA);
    });
}

TEST_F(SceltaFatture, SiDeletesTheDocumentWithItsDataLinesPaymentsAndPdfAndTheListIsBuiltAgain)
{
    struct Caso {
        const char* nome;
        int azione;
        // A copy of the seeded header, from which the id and the PDF name are taken before the
        // deletion.
        REC_DOCUMENTO documento;
        const char* registro;
        std::vector<std::int32_t> restano;     // in the list, newest first
        // Differs from the list for the immediate invoices: id 14 is not offered for deletion, yet
        // it must still be in the register afterwards.
        std::vector<std::int32_t> registrati; // in the register
        std::vector<const char*> svuotati;    // its files left empty
    };
    const std::vector<Caso> casi = {
        {"an immediate invoice", CANCELLA_IMMEDIATA, fattura7(), "FATTURE_IMM", {3}, {3, 14}, {"DGD", "DTT", "PGM"}},
        {"a credit note without references", CANCELLA_NOTA, note()[1], "NOTE_CREDITO", {1}, {1},
         {"DGD", "DTT", "PGM"}},
        {"a pro forma", CANCELLA_PRO_FORMA, proForma(), "PRO_FORMA", {}, {}, {"DGD", "DTT"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString pdf = *dati::NOME_PDF(c.documento);
        // Without this, a PDF that was never written would pass for one deleted.
        ASSERT_TRUE(QFileInfo::exists(pdf));
        cancella(
            c.azione, c.documento.ID,
            [](TFFAT_CANCELLA& k) {
                // Typed in small letters to show that the field turns them into capitals.
                typeText(k.ECONF, QStringLiteral("si"));
                EXPECT_EQ(k.ECONF->text(), QStringLiteral("SI"));
                // Leaving the field is what starts the deletion; there is no button to press.
                pressTab(k);
                EXPECT_FALSE(k.isVisible());
            },
            [&](TFFAT_SCEGLI& f) {
                // The option that keeps the chooser open must be on, otherwise there would be no
                // list left to look at.
                ASSERT_TRUE(f.caperto->isChecked());
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(listedIds(f), c.restano) << "the list built again";
            });
        std::vector<std::int32_t> registrati;
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro(ANNO, c.registro)))
            registrati.push_back(d.ID);
        EXPECT_EQ(registrati, c.registrati);
        for (const char* estensione : c.svuotati) {
            SCOPED_TRACE(estensione);
            const QString file = fileDi(c.registro, c.documento.ID, estensione);
            // The files stay in place with nothing in them, unlike the PDF, which is removed. The
            // size alone could not tell an emptied file from a missing one.
            EXPECT_TRUE(QFileInfo::exists(file));
            EXPECT_EQ(dimensione(file), 0);
        }
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

TEST_F(SceltaFatture, AnythingButSiDeletesNothingAndPutsTheFocusOnTheSummary)
{
    // Taken before the chooser opens and compared at the very end, so it covers the whole road and
    // not just the deletion form.
    const auto prima = dataFiles(cartellaDati.path());
    cancella(
        CANCELLA_IMMEDIATA, 12,
        [](TFFAT_CANCELLA& k) {
            typeText(k.ECONF, QStringLiteral("NO"));
            pressTab(k);
            EXPECT_TRUE(k.isVisible());
            // The focus moves on to the summary and the form stays open, so the user has to leave
            // it by BABBANDONA.
            EXPECT_EQ(focusedControl(k), QStringLiteral("RIEPILOGO"));
            click(k.BABBANDONA);
        },
        [](TFFAT_SCEGLI& f) { EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{12, 3})); });
    EXPECT_EQ(dataFiles(cartellaDati.path()), prima);
}

TEST_F(SceltaFatture, ADeletionThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    expectEveryFailingStepLeavesTheFiles(semina, [](const std::function<void()>& primaDiScrivere) {
        int passi = 0;
        // The credit note has general data, a line, two payments and a PDF besides its place in
        // the register, so the deletion passes through every sort of file.
        cancella(CANCELLA_NOTA, 2, [&](TFFAT_CANCELLA& k) {
            typeText(k.ECONF, QStringLiteral("SI"));
            // Wraps the Tab alone, so the steps counted are those of the deletion and not what the
            // chooser writes while building its list.
            passi = writeStepsOf(primaDiScrivere, [&] { pressTab(k); });
            // A form still open means the deletion did not go through: the focus is back on the
            // confirmation and the form must be closed by hand. After a complete deletion it has
            // closed itself.
            if (k.isVisible()) {
                EXPECT_EQ(focusedControl(k), QStringLiteral("ECONF"));
                click(k.BABBANDONA);
            }
        });
        // The number of steps goes back to the caller, which needs it to know how many points of
        // failure there are to try.
        return passi;
    });
}

} // namespace test_scelta_fatture
