// The transport chooser from its menu roads: the list of a register and year,
// newest first, with the cause of transport and each line's id at characters
// 95 to 100; the cause filter and "Solo da fatturare"; what each operation
// lists; the years it takes; whom it hands the chosen document to (forms
// standing in for the editors record what they were handed), and the list
// built again after a deletion with the form kept open.

#include "transport/UDOC_CANCELLA_TRASPORTO.h"
#include "transport/UDOC_SCEGLI_MOVIMENTO.h"
#include "transport/UDOC_TRASPORTO.h"
#include "transport/UFORMS_TRANSPORT.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "platform/ui/PageControl.h"
#include "sales/UFORMS_SALES.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/Choosers.h"
#include "tests/support/Keyboard.h"
#include "tests/support/RecordText.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace test_scelta_movimento {

// The menu actions that open the chooser, by the operation they ask.
constexpr int MODIFICA_DDT = 93;          // 2
constexpr int CANCELLA_DDT = 94;          // 12
constexpr int RIFERIMENTI_DDT = 101;      // 22
constexpr int MODIFICA_FAT_FISCALE = 125; // 4
constexpr int STAMPA_FAT_FISCALE = 128;   // 29
constexpr int MODIFICA_ORDINE = 281;      // 8
constexpr int CANCELLA_ORDINE = 282;      // 19
// ... and those that ask a deposit first
constexpr int MODIFICA_DDT_FUORI_SEDE = 104;    // 7
constexpr int CANCELLA_DDT_FUORI_SEDE = 105;    // 17
constexpr int STAMPA_DDT_FUORI_SEDE = 106;      // 27
constexpr int RIFERIMENTI_DDT_FUORI_SEDE = 112; // 20
constexpr int MODIFICA_FAT_FUORI_SEDE = 152;    // 16
constexpr int CANCELLA_FAT_FUORI_SEDE = 153;    // 18
constexpr int STAMPA_FAT_FUORI_SEDE = 154;      // 31
// These numbers are also the suffixes of the deposits' registers, DDT_10000 and FATTURE_ACC_20000
// for instance, and the value expected in DEPOSITO_CORRENTE.INTER1 once the deposit is picked.
constexpr std::int32_t SPACCIO = 10000;
constexpr std::int32_t FURGONE = 20000;

// Positions in the CAUSAL group. The first three are also stored as CAUSALE in the seeded
// documents; TUTTE is a choice of the filter and no seeded document carries it.
constexpr int VENDITA = 0;
constexpr int TENTATA_VENDITA = 1;
constexpr int CONTO_DEPOSITO = 2;
constexpr int TUTTE = 5;

// The folder the seeded registers live in and the year usa() types into the chooser. The two must
// agree, or the lists come out empty.
const QString ANNO = QStringLiteral("2024");

using registri::registro;

// Path of a file that goes with one document of 2024, found by register, id and extension. It is
// keyed by the id, not the number: the files of DDT 7 are those of id 12.
QString fileDi(const char* registro, std::int32_t id, const char* estensione)
{
    return FILE_DEL_DOCUMENTO(files::joinPath(CARTELLA_BASE, ANNO), QString::fromLatin1(registro), id, estensione);
}

void scrivi(const QString& percorso, const auto& records)
{
    // mkpath makes the missing parent folders too and succeeds when they exist, so the registers
    // can be written in any order.
    QDir().mkpath(QFileInfo(percorso).path());
    files::writeRecords(percorso, records);
}

// A document of a register of 2024: its kind, the deposit it leaves from, the party's name.
REC_DOCUMENTO registrato(std::int32_t tipo, std::int32_t deposito, std::int32_t id, std::int32_t numero, double data,
                         const char* nome, const Campi<REC_DOCUMENTO>& altro = {})
{
    // altro runs last, so it can add to the fields set here or override them. It is empty by
    // default and is tested before the call.
    return documento(id, numero, data, [&](REC_DOCUMENTO& d) {
        d.TIPO = tipo;
        d.MAGAZZINO_SCARICO = deposito;
        d.RAGIONE_SOCIALE = nome;
        if (altro)
            altro(d);
    });
}

// giornoDi is the day of January 2024. collegato is 0 for a DDT without an invoice, the invoice's
// number for one that has it, and -1 for one not to be invoiced.
REC_DOCUMENTO ddt(std::int32_t id, std::int32_t numero, int giornoDi, std::int32_t causale, std::int32_t collegato,
                  const char* nome)
{
    return documento(id, numero, giorno(2024, 1, giornoDi), [&](REC_DOCUMENTO& d) {
        d.TIPO = 2;
        d.CAUSALE = causale;
        d.NUMERO_COLLEGATO = collegato;
        d.RAGIONE_SOCIALE = nome;
    });
}

// DDT 7 of 15/01/2024, id 12, a sale marked as not to be invoiced (-1).
REC_DOCUMENTO ddt7()
{
    // The second name and the two tax codes are set on this DDT alone because the chooser's memo
    // is compared with them word for word.
    REC_DOCUMENTO d = ddt(12, 7, 15, VENDITA, -1, "ALBERGO BIANCHI");
    d.DENOMINAZIONE_2 = "DI MARIO BIANCHI";
    d.PARTITA_IVA = "01234567890";
    d.CODICE_FISCALE = "BNCMRA70A01H501Z";
    return d;
}

// The DDTs of 2024 in number order: 5 a sale not invoiced (id 3), 6 a sale
// invoiced (id 9), 7 (id 12), 8 on consignment (id 14).
std::vector<REC_DOCUMENTO> ddtDel2024()
{
    // Ids and numbers rise together but never coincide, so a list of numbers cannot pass for a
    // list of ids. The order counts: the chooser is expected to reverse it, and the deletion test
    // takes the second entry as id 9.
    return {ddt(3, 5, 10, VENDITA, 0, "BAR ROSSI"), ddt(9, 6, 12, VENDITA, 31, "BAR VERDI"), ddt7(),
            ddt(14, 8, 20, CONTO_DEPOSITO, 0, "BAR NERI")};
}

// Writes the registers each SceltaMovimento test starts from. The expected lists in the tests are
// worked out from these records, so a document added here changes several of them.
void semina()
{
    scrivi(registro("DDT", 2024), ddtDel2024());
    // The cause is checked again in what the editor is handed, and the five parts of DESTINAZIONE
    // make the last two lines of the memo.
    scrivi(fileDi("DDT", 12, "DGD"), std::vector<REC_DATI_DOCUMENTO>{datiDocumento([](REC_DATI_DOCUMENTO& g) {
               g.CAUSALE = "VENDITA";
               g.DESTINAZIONE[0] = "MAGAZZINO";
               g.DESTINAZIONE[1] = "VIA PO 2";
               g.DESTINAZIONE[2] = "14100";
               g.DESTINAZIONE[3] = "ASTI";
               g.DESTINAZIONE[4] = "AT";
           })});
    // Two lines, the count expected in DETTAGLI.DAT when DDT 7 goes to its editor. No other seeded
    // document has a detail file.
    scrivi(fileDi("DDT", 12, "DTT"), std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("IPA33"), 24),
                                                                dettaglio(2, QStringLiteral("+"), 1)});
    // DDT 7 of 2023 is listed in its own year only
    scrivi(files::joinPath(files::joinPath(files::joinPath(CARTELLA_BASE, QStringLiteral("2023")),
                                           QStringLiteral("DDT")),
                           NOME_REGISTRO),
           std::vector<REC_DOCUMENTO>{documento(1, 7, giorno(2023, 6, 1), [](REC_DOCUMENTO& d) { d.TIPO = 2; })});
    // accompanying invoices on fiscal paper: 1 (id 1) sent as an e-invoice, 2 (id 2) not
    scrivi(registro("FATTURE_XD", 2024),
           std::vector<REC_DOCUMENTO>{registrato(4, 0, 1, 1, giorno(2024, 2, 1), "ENOTECA FISCALE",
                                                 [](REC_DOCUMENTO& d) { d.PROGRESSIVO_INVIO = "00001"; }),
                                      registrato(4, 0, 2, 2, giorno(2024, 2, 2), "ENOTECA SECONDA")});
    // orders: 1 (id 1) delivered by document 4, 2 (id 2) open
    scrivi(registro("ORDINI", 2024),
           std::vector<REC_DOCUMENTO>{registrato(17, 0, 1, 1, giorno(2024, 3, 1), "PUB EVASO",
                                                 [](REC_DOCUMENTO& d) { d.NUMERO_COLLEGATO = 4; }),
                                      registrato(17, 0, 2, 2, giorno(2024, 3, 2), "PUB IN ATTESA")});
    // one document of each other register of the seat
    scrivi(registro("XAB", 2024), std::vector<REC_DOCUMENTO>{registrato(1, 0, 5, 125, giorno(2024, 4, 1), "OSTERIA XAB")});
    // Id 6 and number 128 are far apart so that the print test can check each on its own; the same
    // holds for the XAB and the plain paper invoice.
    scrivi(registro("NOTE_CONS", 2024),
           std::vector<REC_DOCUMENTO>{registrato(3, 0, 6, 128, giorno(2024, 4, 2), "TRATTORIA NOTA", [](REC_DOCUMENTO& d) {
               d.RIFERIMENTO = "A12";
               d.DATA_RIFERIMENTO = giorno(2024, 4, 2);
           })});
    scrivi(registro("FATTURE_ACC", 2024),
           std::vector<REC_DOCUMENTO>{registrato(5, 0, 7, 130, giorno(2024, 4, 3), "BIRRERIA SEMPLICE")});
    // the deposits' registers: the DDTs of SPACCIO AZIENDALE, 1 a sale (id 21),
    // 2 a sale invoiced (id 22), 3 a trial sale (id 24); of TENTATA VENDITA 1 (id 31)
    const auto fuoriSede = [](std::int32_t deposito, std::int32_t id, std::int32_t numero, std::int32_t causale,
                              std::int32_t collegato, const char* nome) {
        // The number is also the day of May, so DDT 3 is dated 03/05/2024 and the order by number
        // is the order by date. TIPO is 10 whichever the deposit.
        return registrato(10, deposito, id, numero, giorno(2024, 5, numero), nome, [&](REC_DOCUMENTO& d) {
            d.CAUSALE = causale;
            d.NUMERO_COLLEGATO = collegato;
        });
    };
    // The three differ in what the sales filter looks at: 21 is a plain sale, 22 a sale with
    // invoice 7, 24 a trial sale. All are listed for modification, only 22 and 21 for the invoice
    // references.
    scrivi(registro("DDT_10000", 2024), std::vector<REC_DOCUMENTO>{fuoriSede(10000, 21, 1, VENDITA, 0, "PUB LAGO"),
                                                             fuoriSede(10000, 22, 2, VENDITA, 7, "PUB MONTE"),
                                                             fuoriSede(10000, 24, 3, TENTATA_VENDITA, 0, "PUB VALLE")});
    // A single document with an id found in no other register, so listing it proves that the
    // register of the picked deposit was read.
    scrivi(registro("DDT_20000", 2024), std::vector<REC_DOCUMENTO>{fuoriSede(20000, 31, 1, VENDITA, 0, "PUB FARO")});
    // their accompanying invoices: 1 of SPACCIO AZIENDALE (id 41) sent, 2 (id 42)
    // not; 1 of TENTATA VENDITA (id 51)
    scrivi(registro("FATTURE_ACC_10000", 2024),
           std::vector<REC_DOCUMENTO>{registrato(6, 10000, 41, 141, giorno(2024, 6, 1), "BAR SPEDITA",
                                                 [](REC_DOCUMENTO& d) { d.PROGRESSIVO_INVIO = "00002"; }),
                                      registrato(6, 10000, 42, 142, giorno(2024, 6, 2), "BAR DA SPEDIRE")});
    scrivi(registro("FATTURE_ACC_20000", 2024),
           std::vector<REC_DOCUMENTO>{registrato(6, 20000, 51, 151, giorno(2024, 6, 3), "BAR FURGONE")});
}

// What a form standing in for an editor or the deletion form was handed.
struct Consegna {
    QString form;
    // MODO at the moment the form is shown. It can differ from the operation that opened the
    // chooser: Modifica Ordine opens it with 8 and hands on 17.
    std::int32_t modo;
    std::int32_t corrente; // DOCUMENTO_CORRENTE.ID
    std::int32_t documento; // DOCUMENTO.ID
    QString causale;        // DATI_DOCUMENTO.CAUSALE
    std::size_t dettagli;   // lines of TEMP DETTAGLI.DAT
    // DA_MENU as the form finds it. SetUp sets it to true, so a false here means it was cleared on
    // the way.
    bool daMenu;
    std::int32_t deposito; // DEPOSITO_CORRENTE.INTER1
};
std::vector<Consegna> consegne;

// Both the registration and the clean-up in TearDown go through this list, so a name added here is
// replaced and released together.
const char* const SOSTITUITI[] = {"FDOC_TRASPORTO", "FFAT_ACCOMPAGNATORIA", "FPROD_ORDINI", "FDOC_CANCELLA_TRASPORTO"};

// Puts a recorder under each name in SOSTITUITI. The globals and the temporary detail file are
// read when the form would be shown, so the record keeps what was handed over even if they change
// afterwards.
void registraSostituti()
{
    for (const char* nome : SOSTITUITI) {
        const QString form = QString::fromLatin1(nome);
        // The name is captured by value, since the function runs long after this loop has ended.
        REGISTRA_FORM(form, [form] {
            consegne.push_back({form, MODO, DOCUMENTO_CORRENTE.ID, DOCUMENTO.ID,
                                DATI_DOCUMENTO.CAUSALE.text().trimmed(),
                                files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))).size(),
                                DA_MENU, DEPOSITO_CORRENTE.INTER1});
        });
    }
}

// One form was shown, that named, handed the document chosen with this MODO, not from the menu.
testing::AssertionResult consegnatoA(const QString& form, std::int32_t modo, std::int32_t scelto)
{
    // No entry means that nothing was opened, two or more that the document was handed on more
    // than once. The check also has to come before consegne[0] is read.
    if (consegne.size() != 1)
        return testing::AssertionFailure() << consegne.size() << " forms shown";
    const Consegna& k = consegne[0];
    // The id must be in both DOCUMENTO_CORRENTE and DOCUMENTO: one alone would mean that the
    // choice and the loaded document differ.
    if (k.form != form || k.modo != modo || k.corrente != scelto || k.documento != scelto || k.daMenu)
        return testing::AssertionFailure() << k.form.toStdString() << " MODO " << k.modo << " ids " << k.corrente
                                           << "/" << k.documento << " DA_MENU " << k.daMenu;
    return testing::AssertionSuccess();
}

// The cause chosen as the user clicks it.
void scegliCausale(TFDOC_SCEGLI_MOVIMENTO& f, int causale)
{
    // The position is set before the signal goes out, so whatever answers itemClicked already
    // finds the new cause in the group.
    f.CAUSAL->setItemIndex(causale);
    emit f.CAUSAL->itemClicked(causale);
}

class SceltaMovimento : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_TRANSPORT();
        registraSostituti();
        consegne.clear();
        // Written before any chooser is opened, since the lists are read from these files.
        semina();
        DA_MENU = true;
    }
    void TearDown() override
    {
        // The registrations outlive the fixture, so the names are emptied here; otherwise a later
        // test would still reach the recorders.
        for (const char* nome : SOSTITUITI)
            REGISTRA_FORM(QString::fromLatin1(nome), {});
        // A form keeps its filters from one showing to the next. Destroying the forms lets the
        // following test start from a new chooser.
        ui::destroyForms();
    }

    // The chooser opened by the menu action, the year typed, used and left.
    static void usa(int azione, const std::function<void(TFDOC_SCEGLI_MOVIMENTO&)>& utente,
                    const MenuRoad& strada = {})
    {
        // One script for each call, so no step left from one opening of the chooser can answer in
        // another.
        DialogScript forms;
        useFromMenu<TFDOC_SCEGLI_MOVIMENTO>(
            forms, azione,
            [&](TFDOC_SCEGLI_MOVIMENTO& f) {
                // The year is typed before the caller's steps, so they begin with the list of 2024
                // already built. A caller may type another year over it.
                typeYear(f, ANNO);
                utente(f);
            },
            strada);
    }

    // Built before SetUp and released after TearDown, so the folder is there for as long as the
    // forms can use it.
    TempFolder cartellaDati;
};

TEST_F(SceltaMovimento, TheWorkFilesHoldTheLinesNewestFirstWithTheCauseAndTheIdAtCharacters95To100)
{
    // The work files are made while the chooser is open and compared after it has closed, so they
    // must survive it.
    usa(MODIFICA_DDT, [&](TFDOC_SCEGLI_MOVIMENTO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica  DDT"));
        EXPECT_TRUE(f.CAUSAL->isVisible());
        EXPECT_EQ(f.CAUSAL->itemIndex(), TUTTE);
        EXPECT_FALSE(f.DAFATTURARE->isChecked());
        EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{14, 12, 9, 3}));
        chooseId(f, 12);
        // Date, number, names and tax codes come from the register record; the last two lines come
        // from the destination in the document's DGD file.
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Data 15/01/2024 n. 7 VENDITA\n"
                                                         "ALBERGO BIANCHI DI MARIO BIANCHI\n"
                                                         "01234567890 BNCMRA70A01H501Z\n"
                                                         "MAGAZZINO VIA PO 2\n"
                                                         "14100 ASTI AT"));
    });
    // The text is opened without the text flag and compared byte by byte, so spacing and line
    // endings count as well as the words.
    QFile atteso(fixturePath(QStringLiteral("doctrasporto.txt")));
    ASSERT_TRUE(atteso.open(QIODevice::ReadOnly));
    QFile testo(FILE_TEMP(QStringLiteral("DOCTRASPORTO.TXT")));
    ASSERT_TRUE(testo.open(QIODevice::ReadOnly));
    EXPECT_EQ(testo.readAll(), atteso.readAll());
    // The record file must hold the same documents in the same order as the list on screen.
    std::vector<std::int32_t> ids;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCTRASPORTO.DAT"))))
        ids.push_back(d.ID);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{14, 12, 9, 3}));
}

TEST_F(SceltaMovimento, SoloDaFatturareKeepsTheUnlinkedSalesAndIsOfferedForVenditaAndTutteOnly)
{
    struct Caso {
        const char* nome;
        int causale;
        bool daFatturare;
        bool offerto;
        std::vector<std::int32_t> elencati;
    };
    // With the box ticked only id 3 is left of the four: 14 is on consignment, 12 carries -1 and 9
    // is linked to invoice 31.
    const std::vector<Caso> casi = {
        {"Tutte", TUTTE, false, true, {14, 12, 9, 3}},
        {"Tutte, solo da fatturare: not linked, not -1, a sale", TUTTE, true, true, {3}},
        {"Vendita", VENDITA, false, true, {12, 9, 3}},
        {"Vendita, solo da fatturare", VENDITA, true, true, {3}},
        {"Conto Deposito: nothing to invoice", CONTO_DEPOSITO, false, false, {14}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa(MODIFICA_DDT, [&](TFDOC_SCEGLI_MOVIMENTO& f) {
            // the form keeps its filters from one showing to the next
            scegliCausale(f, TUTTE);
            // Tutte is chosen first because an earlier case may have left a cause for which the
            // box is not offered. The box is then set, and the cause under test comes last.
            f.DAFATTURARE->setChecked(c.daFatturare);
            // setChecked does not emit clicked in Qt, so the handler is called by hand to build
            // the list again.
            f.DAFATTURAREClick();
            scegliCausale(f, c.causale);
            EXPECT_EQ(f.DAFATTURARE->isEnabled(), c.offerto);
            EXPECT_EQ(f.DAFATTURARE->isChecked(), c.daFatturare);
            EXPECT_EQ(listedIds(f), c.elencati);
        });
    }
    // a cause left for another unticks "Solo da fatturare"
    usa(MODIFICA_DDT, [&](TFDOC_SCEGLI_MOVIMENTO& f) {
        scegliCausale(f, TUTTE);
        f.DAFATTURARE->setChecked(true);
        f.DAFATTURAREClick();
        // Passing through Conto Deposito, where the box is not offered, is what loses the tick.
        // Going from Tutte straight to Vendita keeps it, as the fourth case of the table shows.
        scegliCausale(f, CONTO_DEPOSITO);
        scegliCausale(f, TUTTE);
        EXPECT_FALSE(f.DAFATTURARE->isChecked());
        EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{14, 12, 9, 3}));
    });
}

TEST_F(SceltaMovimento, EachOperationListsItsOwnDocuments)
{
    struct Caso {
        const char* nome;
        int azione;
        QString titolo;
        bool causale; // CAUSAL and "Solo da fatturare" shown
        std::vector<std::int32_t> elencati;
    };
    // A seeded PROGRESSIVO_INVIO keeps fiscal invoice 1 out of the list for modification but not
    // out of printing. In the same way order 1, linked to document 4, can be listed for deletion
    // but not for modification.
    const std::vector<Caso> casi = {
        {"Riferimenti fattura emessa: sales only, linked or not", RIFERIMENTI_DDT,
         QStringLiteral("Riferimenti della fattura emessa "), true, {12, 9, 3}},
        {"Modifica Fat.Acc.: not one sent", MODIFICA_FAT_FISCALE,
         QStringLiteral("Modifica  Fatture accompagnatorie su CARTA FISCALE"), false, {2}},
        {"Stampa Fat.Acc.: the sent one too", STAMPA_FAT_FISCALE,
         QStringLiteral("Stampa  Fatture accompagnatorie su CARTA FISCALE"), false, {2, 1}},
        {"Modifica Ordine: not one delivered", MODIFICA_ORDINE,
         QStringLiteral("Modifica  la registrazione di un Ordine "), false, {2}},
        {"Cancella Ordine", CANCELLA_ORDINE, QStringLiteral("Cancella  la registrazione di un Ordine "), false, {2, 1}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa(c.azione, [&](TFDOC_SCEGLI_MOVIMENTO& f) {
            // The titles are compared exactly, with the two spaces after the verb and the trailing
            // space that some of them have.
            EXPECT_EQ(f.windowTitle(), c.titolo);
            EXPECT_EQ(f.CAUSAL->isVisible(), c.causale);
            EXPECT_EQ(f.DAFATTURARE->isVisible(), c.causale);
            EXPECT_EQ(listedIds(f), c.elencati);
        });
    }
    usa(RIFERIMENTI_DDT, [&](TFDOC_SCEGLI_MOVIMENTO& f) {
        // For this operation the cause is not the user's to choose: Vendita is set and the group
        // is disabled, which is why the consignment DDT was missing from the list above.
        EXPECT_EQ(f.CAUSAL->itemIndex(), VENDITA);
        EXPECT_FALSE(f.CAUSAL->isEnabled());
    });
}

TEST_F(SceltaMovimento, AYearOutside2011To2050ListsNothingAndKeepsTheFocus)
{
    struct Caso {
        QString anno;
        std::vector<std::int32_t> elencati;
        QString fuoco;
    };
    // 2010 and 2051 are the first years outside the range on either side. 2023 is inside it and
    // lists id 1, the one DDT seeded for that year.
    const std::vector<Caso> casi = {{QStringLiteral("2010"), {}, QStringLiteral("LANNO")},
                                    {QStringLiteral("2051"), {}, QStringLiteral("LANNO")},
                                    {QStringLiteral("2023"), {1}, QStringLiteral("CELENCO")}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.anno.toStdString());
        usa(MODIFICA_DDT, [&](TFDOC_SCEGLI_MOVIMENTO& f) {
            // usa() has already typed 2024 and so built this file. It is removed here so that
            // finding it later shows that the year typed next was accepted.
            QFile::remove(FILE_TEMP(QStringLiteral("DOCTRASPORTO.TXT")));
            typeYear(f, c.anno);
            EXPECT_EQ(listedIds(f), c.elencati);
            // A refused year leaves the user on the year field; an accepted one moves on to the
            // list.
            EXPECT_EQ(focusedControl(f), c.fuoco);
            EXPECT_EQ(QFile::exists(FILE_TEMP(QStringLiteral("DOCTRASPORTO.TXT"))), !c.elencati.empty());
        });
    }
}

TEST_F(SceltaMovimento, TheChosenDocumentGoesToTheFormOfTheOperation)
{
    struct Caso {
        const char* nome;
        int azione;
        std::int32_t scelto;
        QString form;
        std::int32_t modo;
        bool restaAperto;
    };
    // The forms are handed the operation's own MODO except for orders, where 8 becomes 17. That is
    // also the one case in which the chooser closes once it has handed the document on.
    const std::vector<Caso> casi = {
        {"Modifica DDT", MODIFICA_DDT, 12, QStringLiteral("FDOC_TRASPORTO"), 2, true},
        {"Cancella DDT", CANCELLA_DDT, 12, QStringLiteral("FDOC_CANCELLA_TRASPORTO"), 12, true},
        {"Riferimenti fattura emessa", RIFERIMENTI_DDT, 12, QStringLiteral("FDOC_CANCELLA_TRASPORTO"), 22, true},
        {"Modifica Fat.Acc. carta fiscale", MODIFICA_FAT_FISCALE, 2, QStringLiteral("FFAT_ACCOMPAGNATORIA"), 4, true},
        {"Modifica Ordine: the chooser closes", MODIFICA_ORDINE, 2, QStringLiteral("FPROD_ORDINI"), 17, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // consegnatoA wants exactly one entry, so what the previous case recorded has to go.
        consegne.clear();
        usa(c.azione, [&](TFDOC_SCEGLI_MOVIMENTO& f) {
            chooseId(f, c.scelto);
            click(f.BCONF);
            EXPECT_EQ(f.isVisible(), c.restaAperto);
            if (c.restaAperto) {
                // A chooser that stays open is ready for another choice: focus back on the list
                // and the details of the last document cleared.
                EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
                EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
            }
        });
        ASSERT_TRUE(consegnatoA(c.form, c.modo, c.scelto));
        // Only id 12 has a cause and detail lines on disk, and only its modification is checked
        // for having them loaded before the editor opens.
        if (c.scelto == 12 && c.azione == MODIFICA_DDT) {
            EXPECT_EQ(consegne[0].causale, QStringLiteral("VENDITA"));
            EXPECT_EQ(consegne[0].dettagli, 2u);
        }
    }
}

TEST_F(SceltaMovimento, ADdtDeletedWithTheFormKeptOpenLeavesTheList)
{
    // the deletion form standing in removes the document from its register
    REGISTRA_FORM(QStringLiteral("FDOC_CANCELLA_TRASPORTO"), [] {
        // Takes the place of the recorder set in SetUp, so consegne stays empty in this test. It
        // rewrites the whole register without the current document.
        auto documenti = files::readRecords<REC_DOCUMENTO>(registro("DDT", 2024));
        std::erase_if(documenti, [](const REC_DOCUMENTO& d) { return d.ID == DOCUMENTO_CORRENTE.ID; });
        files::writeRecords(registro("DDT", 2024), documenti);
    });
    usa(CANCELLA_DDT, [&](TFDOC_SCEGLI_MOVIMENTO& f) {
        chooseId(f, 9);
        click(f.BCONF);
        // Inside a lambda ASSERT leaves the lambda and not the test: the steps below are skipped,
        // then the chooser is left as usual.
        ASSERT_TRUE(f.isVisible());
        // Id 9 is gone without the year being typed again, so the list was read anew from the
        // register after the deletion form closed.
        EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{14, 12, 3}));
        // the line of the deleted one, typed again, picks nothing
        f.CELENCO->setFocus();
        typeText(f.CELENCO, dati::RIGA_TRASPORTO(ddtDel2024()[1], 12));
        // Leaving the list is what makes the chooser look up the typed line. As it matches no
        // document any more, the focus is sent back to the list.
        f.BCONF->setFocus();
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
    });
}

TEST_F(SceltaMovimento, TheDepositActionsListThatDepositsRegisterAndHandItsDocumentOn)
{
    struct Caso {
        const char* nome;
        int azione;
        std::int32_t deposito; // picked before the chooser opens
        QString titolo;
        std::vector<std::int32_t> elencati;
        std::int32_t scelto;
        QString form; // empty: printed, its preview closed
        // MODO after the confirmation. The editors get the kind of document in place of the
        // operation, 7 becoming 10 and 16 becoming 6; deletion, references and printing keep the
        // operation's number.
        std::int32_t modo;
        // False for the editors: unlike Modifica DDT at the seat, the modifications of a deposit
        // close the chooser.
        bool restaAperto;
    };
    const QString spaccio = QStringLiteral("dal deposito: SPACCIO AZIENDALE");
    const QString furgone = QStringLiteral("dal deposito: TENTATA VENDITA");
    // The invoice lists differ by operation: 41 has a PROGRESSIVO_INVIO, so modification offers
    // only 42 while printing offers both. The references leave out 24, a trial sale, but keep 22
    // although it already has an invoice.
    const std::vector<Caso> casi = {
        {"Modifica DDT fuori sede", MODIFICA_DDT_FUORI_SEDE, SPACCIO, "Modifica  DDT " + spaccio, {24, 22, 21}, 22,
         QStringLiteral("FDOC_TRASPORTO"), 10, false},
        {"Modifica DDT fuori sede, the other deposit", MODIFICA_DDT_FUORI_SEDE, FURGONE, "Modifica  DDT " + furgone,
         {31}, 31, QStringLiteral("FDOC_TRASPORTO"), 10, false},
        {"Modifica Fat.Acc. fuori sede: as 6, not the one sent", MODIFICA_FAT_FUORI_SEDE, SPACCIO,
         "Modifica  Fatture accompagnatorie su carta semplice " + spaccio, {42}, 42,
         QStringLiteral("FFAT_ACCOMPAGNATORIA"), 6, false},
        {"Cancella DDT fuori sede", CANCELLA_DDT_FUORI_SEDE, FURGONE, "Cancella  DDT " + furgone, {31}, 31,
         QStringLiteral("FDOC_CANCELLA_TRASPORTO"), 17, true},
        {"Cancella Fat.Acc. fuori sede", CANCELLA_FAT_FUORI_SEDE, FURGONE,
         "Cancella  Fatture accompagnatorie su carta semplice " + furgone, {51}, 51,
         QStringLiteral("FDOC_CANCELLA_TRASPORTO"), 18, true},
        {"Stampa DDT fuori sede", STAMPA_DDT_FUORI_SEDE, SPACCIO, "Stampa  DDT " + spaccio, {24, 22, 21}, 24, {}, 27,
         true},
        {"Stampa Fat.Acc. fuori sede: the one sent too", STAMPA_FAT_FUORI_SEDE, SPACCIO,
         "Stampa  Fatture accompagnatorie su carta semplice " + spaccio, {42, 41}, 41, {}, 31, true},
        // last: the form keeps the "Vendita" it sets for its next showing
        {"Riferimenti fattura emessa fuori sede: sales only", RIFERIMENTI_DDT_FUORI_SEDE, SPACCIO,
         QStringLiteral("Riferimenti della fattura emessa "), {22, 21}, 21, QStringLiteral("FDOC_CANCELLA_TRASPORTO"), 20,
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        consegne.clear();
        // Counted afresh for each case; the menu road raises it through previewsOpened.
        int anteprime = 0;
        usa(
            c.azione,
            [&](TFDOC_SCEGLI_MOVIMENTO& f) {
                EXPECT_EQ(f.windowTitle(), c.titolo);
                EXPECT_EQ(listedIds(f), c.elencati);
                chooseId(f, c.scelto);
                click(f.BCONF);
                EXPECT_EQ(f.isVisible(), c.restaAperto);
                // Checked while the chooser's steps are still running, so it also covers the
                // printed cases, which leave no entry in consegne.
                EXPECT_EQ(MODO, c.modo);
            },
            {.picked = c.deposito, .previews = c.form.isEmpty() ? 1 : 0, .previewsOpened = &anteprime});
        // The deposit picked on the way in must still be the current one after the chooser has
        // been left.
        EXPECT_EQ(DEPOSITO_CORRENTE.INTER1, c.deposito);
        if (c.form.isEmpty()) {
            // A printed document opens one preview and none of the replaced forms, so there is no
            // entry for the checks below to read.
            EXPECT_EQ(anteprime, 1);
            EXPECT_TRUE(consegne.empty());
            continue;
        }
        ASSERT_TRUE(consegnatoA(c.form, c.modo, c.scelto));
        EXPECT_EQ(consegne[0].deposito, c.deposito);
    }
}

TEST_F(SceltaMovimento, APrintedDocumentGoesToThePreviewAloneInDocumentoTrasporto)
{
    struct Caso {
        const char* nome;
        int azione;
        // Empty for the operations of the seat, which ask for no deposit before the chooser opens.
        std::optional<std::int32_t> deposito;
        std::int32_t scelto;
        std::int32_t numero;
        QStringList nelPdf; // the number as printed, the party's name
    };
    // The invoices print their kind after the number, 1/4 on fiscal paper and 130/5 on plain
    // paper. Those of a deposit add the deposit too, as in 142/6_10000.
    const std::vector<Caso> casi = {
        {"Stampa di un XAB", 86, std::nullopt, 5, 125, {"125/XAB del 01/04/2024", "OSTERIA XAB"}},
        {"Stampa di un DDT", 95, std::nullopt, 12, 7, {"7/DDT del 15/01/2024", "ALBERGO BIANCHI"}},
        {"Stampa di un DDT fuori sede", STAMPA_DDT_FUORI_SEDE, FURGONE, 31, 1, {"1/ sez.20000 del", "PUB FARO"}},
        {"Stampa una Nota di Consegna", 117, std::nullopt, 6, 128, {"128/nc del 02/04/2024", "TRATTORIA NOTA"}},
        {"Stampa una Fat.Acc. su c.fisc.: the one sent too", STAMPA_FAT_FISCALE, std::nullopt, 1, 1,
         {"Fattura accompagnatoria n° 1/4 -- DATA 01/02/2024", "ENOTECA FISCALE"}},
        {"Stampa una Fat.Acc. su carta semplice Sede", 146, std::nullopt, 7, 130,
         {"Fattura accompagnatoria n° 130/5 --", "BIRRERIA SEMPLICE"}},
        {"Stampa una Fat.Acc. su c. semplice Fuori Sede", STAMPA_FAT_FUORI_SEDE, SPACCIO, 42, 142,
         {"Fattura accompagnatoria n° 142/6_10000 --", "BAR DA SPEDIRE"}},
        {"Stampa un Ordine", 283, std::nullopt, 2, 2, {"Ordine n° 2 -- DATA 02/03/2024", "PUB IN ATTESA"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString pdf = cartellaDati.file(QStringLiteral("stampa.pdf"));
        // Each case prints to the same path. Removing the file first keeps the text of the
        // previous print from answering for this one.
        QFile::remove(pdf);
        usa(
            c.azione,
            [&](TFDOC_SCEGLI_MOVIMENTO& f) {
                chooseId(f, c.scelto);
                click(f.BCONF);
                EXPECT_TRUE(f.isVisible());
            },
            {.picked = c.deposito, .meanwhile = [&](DialogScript& s) { previewToPdf(s, pdf); }});
        // The file is written for each print and must hold the chosen document alone, not the list
        // it was picked from. Id and number are both checked, since they differ in most cases.
        const auto consegnati = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")));
        ASSERT_EQ(consegnati.size(), 1u);
        EXPECT_EQ(consegnati[0].ID, c.scelto);
        EXPECT_EQ(consegnati[0].NUMERO, c.numero);
        EXPECT_FALSE(DA_MENU);
        const QString testo = pdfText(pdf);
        for (const QString& atteso : c.nelPdf)
            EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString() << "\n" << testo.toStdString();
    }
}

TEST_F(SceltaMovimento, ADdtGivenItsInvoiceLeavesTheListOfThoseStillToInvoice)
{
    // The recorder's name is emptied before the real forms are registered again, so that this test
    // goes through the real deletion form.
    REGISTRA_FORM(QStringLiteral("FDOC_CANCELLA_TRASPORTO"), {});
    REGISTRA_FORMS_TRANSPORT(); // the deletion form itself
    usa(
        RIFERIMENTI_DDT,
        [&](TFDOC_SCEGLI_MOVIMENTO& f) {
            tick(*f.DAFATTURARE);
            // The cause is fixed to Vendita here and the box removes 9, already invoiced, and 12,
            // marked -1, so id 3 is the only one left.
            EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{3}));
            chooseId(f, 3);
            click(f.BCONF);
            ASSERT_TRUE(f.isVisible());
            EXPECT_TRUE(f.DAFATTURARE->isChecked());
            // The box is still ticked, and id 3 has gone because it now has an invoice number: the
            // list was built again with the same filter.
            EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{}));
        },
        {.meanwhile = [&](DialogScript& s) {
            // Queued before the chooser is used, because the deletion form opens and closes within
            // the click on BCONF and has to find its steps waiting.
            s.then<TFDOC_CANCELLA_TRASPORTO>([](TFDOC_CANCELLA_TRASPORTO& d) {
                activate(d);
                d.NUMPAR->setFocus();
                typeKeys(d, QStringLiteral("40"));
                d.DATPAR->setDayCount(giorno(2024, 2, 10));
                click(d.BCONF);
                EXPECT_FALSE(d.isVisible());
            });
        }});
    // The number typed, 40, ends up in NUMERO_COLLEGATO, the field the filter for documents still
    // to invoice depends on.
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro("DDT", 2024)))
        if (d.ID == 3)
            EXPECT_EQ(d.NUMERO_COLLEGATO, 40);
}

// The editors themselves on the transport editor's data: customers, the
// main warehouse's stock, the price list.
class ModificaDallaScelta : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_MASTERDATA();
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_TRANSPORT();
        writeRecordFiles(fixturePath(QStringLiteral("doc_trasporto.txt")), CARTELLA_BASE);
        MODO_STAMPA = QLatin1Char(' ');
    }
    void TearDown() override { ui::destroyForms(); }

    // The register of the current year, not of 2024: the DDTs of these tests are entered as new,
    // and the chooser is used without typing a year.
    static QString registroDdt()
    {
        return files::joinPath(files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(QDate::currentDate().year())),
                                               QStringLiteral("DDT")),
                               NOME_REGISTRO);
    }

    // A DDT of the seat saved from "Nuovo DDT": customer 1, 4 of the first grid row.
    void salvaDdt()
    {
        // The steps are queued first and the editor opens only with ESEGUI_GESTORE below, which
        // runs them. Each call of salvaDdt adds one DDT to the register.
        forms.then<TFDOC_TRASPORTO>([&](TFDOC_TRASPORTO& f) {
            activate(f);
            enterRecipientPage(forms, f, 1);
            ASSERT_TRUE(f.PCBOLLA->selectPage(2));
            quantityFromGrid(forms, f, 1, QStringLiteral("4"));
            f.cstampa->setChecked(false);
            confirmOnSummary(f);
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(89));
    }

    // Declared first and therefore destroyed last, after the two scripts.
    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(ModificaDallaScelta, ADdtModifiedFromTheChooserKeepsItsIdAndNumber)
{
    // Two documents are needed: with one alone, a modification saved on the wrong record or as the
    // latest one could not be told from a right one.
    salvaDdt();
    salvaDdt();
    // Id and number of each document in register order. Comparing the whole list afterwards also
    // shows that none was added, lost or moved.
    std::vector<std::pair<std::int32_t, std::int32_t>> prima;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registroDdt()))
        prima.emplace_back(d.ID, d.NUMERO);
    ASSERT_EQ(prima.size(), 2u);
    const std::int32_t id = prima[0].first;
    // Messages that come up during the modification are let through without being scripted, since
    // this test looks only at the saved result.
    messaggi.allowUnscripted();
    useFromMenu<TFDOC_SCEGLI_MOVIMENTO>(
        forms, MODIFICA_DDT,
        [&](TFDOC_SCEGLI_MOVIMENTO& f) {
            chooseId(f, id);
            click(f.BCONF);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(listedIds(f).size(), 2u);
        },
        {.meanwhile = [&](DialogScript& s) {
            s.then<TFDOC_TRASPORTO>([&](TFDOC_TRASPORTO& d) {
                activate(d);
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Modifica DDT sede"));
                ASSERT_TRUE(d.PCBOLLA->selectPage(2));
                showLine(d, 1);
                typeInField(d.RIGHE->QUANTI, QStringLiteral("3"));
                // The changed quantity is confirmed on its line before the page is left and the
                // whole document is confirmed.
                click(d.RIGHE->BCONFdett);
                d.PCBOLLA->setCurrentWidget(d.TabSheet3);
                d.BCONF->setFocus();
                d.cstampa->setChecked(false);
                click(d.BCONF);
                EXPECT_FALSE(d.isVisible());
            });
        }});
    std::vector<std::pair<std::int32_t, std::int32_t>> dopo;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registroDdt()))
        dopo.emplace_back(d.ID, d.NUMERO);
    EXPECT_EQ(dopo, prima);
    // The detail file is looked up by the id the document had before, so finding it there also
    // shows that the lines were saved under the same id.
    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(
        files::joinPath(CARTELLA_BASE, QString::number(QDate::currentDate().year())), QStringLiteral("DDT"), id, "DTT"));
    ASSERT_FALSE(righe.empty());
    // salvaDdt entered 4 and the editor changed it to 3, so a 4 here would mean that the
    // modification never reached the disk.
    EXPECT_EQ(righe[0].QUANTITA, 3);
}

} // namespace test_scelta_movimento
