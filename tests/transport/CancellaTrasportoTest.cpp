// The deletion form of transport documents, handed a document as the transport
// chooser hands it (DOCUMENTO_CORRENTE, DOCUMENTO, DATI_DOCUMENTO, MODO_SCELTA,
// TEMP "DETTAGLI.DAT"): "SI" removes it with its stock given back, a delivered
// order without touching the stock, an accompanying invoice with its payments;
// the invoice reference of a DDT; a failing write at any step. Then the order
// made of a pro forma: its lines split over the lots of the main warehouse, its
// number, its movements into 30000, the pro forma left as it was.

#include "transport/UDOC_CANCELLA_TRASPORTO.h"
#include "transport/UFORMS_TRANSPORT.h"
#include "transport/UPROD_DA_PRO_A_ORDINE.h"
#include "sales/UFAT_SCEGLI.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"
#include "sales/UFORMS_SALES.h"

#include "tests/support/Choosers.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using files::joinPath;

namespace test_cancella_trasporto {

const double MARZO_5 = giorno(2024, 3, 5);

// The forms shown since the last look.
int mostrati = 0;

using registri::leggi;
using registri::oggi;

// The registers of 2024, the year of the documents.
QString registro(const QString& cartella, int anno = 2024)
{
    return registri::registro(cartella, anno);
}

QByteArray contenuto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A line in pieces at 22 % VAT, with the code doubling as the description. riga passes an empty
// lot, which leaves the order form to find the lots; documents saved through registra name theirs.
REC_DETTAGLIO birra(std::int32_t id, const char* codice, const char* lotto, double quantita, double prezzo = 2)
{
    return dettaglio(id, QString::fromLatin1(codice), quantita, [&](REC_DETTAGLIO& d) {
        d.TIPO_ARTICOLO = 5;
        d.LOTTO.setText(QString::fromLatin1(lotto));
        d.PREZZO = prezzo;
        d.UNITA_MISURA.setText(QStringLiteral("PZ"));
        d.DESCRIZIONE.setText(QString::fromLatin1(codice));
        d.CODICE_IVA.setText(QStringLiteral("22"));
        d.ALIQUOTA_IVA = 22;
    });
}

// A document saved as its editor saves it, with its movements; its register record.
REC_DOCUMENTO registra(std::int32_t tipo, std::int32_t numero, std::int32_t deposito, std::int32_t carico,
                       const std::vector<REC_DETTAGLIO>& righe, const Campi<REC_DOCUMENTO>& altro = {})
{
    // The save takes its input from globals, so DOCUMENTO_CORRENTE, DOCUMENTO, DATI_DOCUMENTO,
    // DEPOSITO_DOCUMENTO and the file of lines are all set before REGISTRA_DOCUMENTO_CON_MOVIMENTI
    // is called. The document goes in with id 0, and its id is read from DOCUMENTO afterwards.
    // altro runs after the common fields and can override them.
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    DOCUMENTO = documento(0, numero, MARZO_5, [&](REC_DOCUMENTO& d) {
        d.TIPO = tipo;
        d.CODICE_DITTA = 1;
        d.RAGIONE_SOCIALE.setText(QStringLiteral("BIRRERIA ROSSI"));
        d.PARTITA_IVA.setText(QStringLiteral("09876543210"));
        d.MAGAZZINO_SCARICO = deposito;
        d.MAGAZZINO_CARICO = carico;
        if (altro)
            altro(d);
    });
    DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) {
        d.DESTINAZIONE[0].setText(QStringLiteral("BIRRERIA ROSSI"));
        d.DESTINAZIONE[1].setText(QStringLiteral("VIA ROMA 1"));
        d.DESTINAZIONE[2].setText(QStringLiteral("14100 ASTI AT"));
    });
    DEPOSITO_DOCUMENTO = deposito;
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    EXPECT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();
    const std::int32_t id = DOCUMENTO.ID;
    // The register lies beside the document's own file, so its path comes from swapping the last
    // part: for id 3, "/3.DAT" becomes "/REGISTRO.DAT". The record is read back from disk, not
    // copied from DOCUMENTO, so tests compare with what was really written.
    for (const REC_DOCUMENTO& r : leggi<REC_DOCUMENTO>(FILE_DEL_DOCUMENTO(DOCUMENTO, false, "DAT")
                                                           .replace(QStringLiteral("/%1.DAT").arg(id),
                                                                    QStringLiteral("/REGISTRO.DAT"))))
        if (r.NUMERO == numero)
            return r;
    ADD_FAILURE() << "not registered";
    return {};
}

// The chooser's hand-over of a registered document to the deletion form.
void consegna(const REC_DOCUMENTO& scelto, std::int32_t modoScelta)
{
    registri::consegnaScelto(scelto);
    // In these tests 12 and 15 open the form to delete, 20 and 22 to edit the invoice reference.
    // The globals are set before MOSTRA_FORM because the form takes the document from them when it
    // opens.
    MODO_SCELTA = modoScelta;
    MODO = 0;
    MOSTRA_FORM(QStringLiteral("FDOC_CANCELLA_TRASPORTO"));
}

// The lots holding goods of the main warehouse, the deposit and the set-aside goods.
std::string stock()
{
    QStringList out;
    for (const std::int32_t deposito : {0, 10000, 30000})
        out << QString::fromStdString(lottiConMerce(deposito));
    return out.join(QStringLiteral(" # ")).toStdString();
}

std::string giornali()
{
    // The number of movements of 2024 in each of the three warehouses, such as "2 0 1 ". Only the
    // counts are compared, so a movement changed in place would not show.
    std::string out;
    for (const std::int32_t deposito : {0, 10000, 30000})
        out += std::to_string(leggi<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2024"), deposito)).size()) + " ";
    return out;
}

bool nelRegistro(const REC_DOCUMENTO& d)
{
    // The register depends on the type and the unloading warehouse, so d must still hold both as
    // they were registered. The search is by ID within 2024.
    const QString cartella = CARTELLA_DEL_TIPO(d.TIPO, false, d.MAGAZZINO_SCARICO);
    for (const REC_DOCUMENTO& r : leggi<REC_DOCUMENTO>(registro(cartella)))
        if (r.ID == d.ID)
            return true;
    return false;
}

void semina()
{
    // Two of the looping tests make a new TempFolder for each case and then call this, so that a
    // case does not start from files the one before it changed.
    writeRecordFiles(fixturePath(QStringLiteral("cancella_trasporto.txt")), CARTELLA_BASE);
}

class CancellaTrasporto : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_TRANSPORT();
        semina();
        // mostrati is a global that outlives the fixture, so it is cleared here; otherwise a test
        // that fails before its exchange would leave its count to the next.
        mostrati = 0;
    }
    // The forms go before the members do, while the folder and the scripts they may use still
    // exist.
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

// "si" typed and the field left: the document goes with what goes with it.
TEST_F(CancellaTrasporto, SiRemovesTheDocumentAndGivesItsStockBack)
{
    struct Caso {
        const char* nome;
        std::int32_t tipo;
        std::int32_t deposito;
        std::int32_t carico;
        // Non-zero marks an order already delivered, whose stock must then stay as it is.
        std::int32_t collegato;
        std::vector<REC_DETTAGLIO> righe;
        const char* numero;  // as NUMDOC shows it
        const char* operazione; // Label1
        bool stockIndietro;
    };
    // Warehouse 0 shows the bare number, "3", while 10000 is added to it as "3/10000". Both orders
    // move goods from 0 to 30000; collegato 8 is what makes the second a delivered one.
    const std::vector<Caso> casi = {
        {"DDT sede", 2, 0, -1, 0, {birra(1, "BIONDA-33", "L1", 4)}, "3", "", true},
        {"DDT fuori sede", 10, 10000, -1, 0, {birra(1, "BIONDA-33", "S1", 2)}, "3/10000", "", true},
        {"ordine aperto", 17, 0, 30000, 0, {birra(1, "BIONDA-33", "L1", 5), birra(2, "ROSSA-33", "R1", 2)}, "3", "",
         true},
        {"ordine consegnato", 17, 0, 30000, 8, {birra(1, "BIONDA-33", "L1", 5)}, "3", "", false},
        {"fattura accompagnatoria", 5, 0, -1, 0, {birra(1, "ROSSA-33", "R1", 3)}, "3",
         "Cancella fatt. accompagn. su carta semplice - sede", true},
        {"nota di credito con riferimenti", 8, 0, -1, 0, {birra(1, "ROSSA-33", "R1", 3)}, "3", "", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder caso;
        semina();
        const std::string primaStock = stock();
        const std::string primaGiornali = giornali();
        const REC_DOCUMENTO d = registra(c.tipo, 3, c.deposito, c.carico, c.righe,
                                         [&](REC_DOCUMENTO& r) { r.NUMERO_COLLEGATO = c.collegato; });
        const QString pagamenti = FILE_DEL_DOCUMENTO(d, true, "PGM");
        // Types 5 and 8 get a payments file here, so that finding it empty after the deletion
        // means something.
        if (c.tipo == 5 || c.tipo == 8)
            files::writeRecords(pagamenti, std::vector<REC_PAGAMENTO>{datiDocumento()});
        const std::string registrato = stock();
        // Registering must have moved goods; without this a deletion that gives nothing back would
        // also find the stock equal to primaStock.
        ASSERT_NE(registrato, primaStock);

        forms.then<TFDOC_CANCELLA_TRASPORTO>([&](TFDOC_CANCELLA_TRASPORTO& f) {
            activate(f);
            ++mostrati;
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Cancella DOCUMENTO"));
            EXPECT_EQ(f.NUMDOC->text(), QString::fromLatin1(c.numero));
            EXPECT_EQ(f.Label1->text(), QString::fromUtf8(c.operazione));
            EXPECT_TRUE(f.ECONF->isVisible());
            EXPECT_FALSE(f.NUMPAR->isVisible());
            EXPECT_FALSE(f.BCONF->isVisible());
            EXPECT_TRUE(f.CLIENTE->toPlainText().startsWith(QStringLiteral("BIRRERIA ROSSI\nVIA ROMA 1\n")));
            EXPECT_TRUE(f.RIEPILOGO->toPlainText().contains(QStringLiteral(" - 1 - PZ ")));
            // another text deletes nothing
            f.ECONF->setFocus();
            // The form acts when the field is left, so Tab is what puts "n" to the test. It also
            // takes the focus away, which is why ECONF is focused again and emptied before the
            // real answer.
            typeKeys(f, QStringLiteral("n"));
            pressTab(f);
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(nelRegistro(d));
            f.ECONF->setFocus();
            f.ECONF->clear();
            typeKeys(f, QStringLiteral("si"));
            EXPECT_EQ(f.ECONF->text(), QStringLiteral("SI"));
            pressTab(f);
            EXPECT_FALSE(f.isVisible());
        });
        consegna(d, 12);
        // Expectations inside the script run only if the form opens; a form never shown would let
        // them pass unseen. exchange also puts the count back to 0 for the next case.
        EXPECT_EQ(std::exchange(mostrati, 0), 1);
        EXPECT_FALSE(nelRegistro(d));
        EXPECT_TRUE(leggi<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(d, false, "DGD")).empty());
        // the lines of a document whose movements are reversed stay for the record
        if (c.stockIndietro) {
            EXPECT_EQ(leggi<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(d, false, "DTT")).size(), c.righe.size());
            // The journals return to the counts they had before registering, so the movements were
            // taken out rather than balanced by opposite ones.
            EXPECT_EQ(giornali(), primaGiornali);
        }
        // For "DDT sede" the 4 pieces leave L1 on registering and are back after the deletion. For
        // "ordine consegnato" the 5 stay where registering put them.
        EXPECT_EQ(stock(), c.stockIndietro ? primaStock : registrato);
        if (c.tipo == 5 || c.tipo == 8) {
            EXPECT_TRUE(leggi<REC_PAGAMENTO>(pagamenti).empty());
        }
        EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
        ui::destroyForms();
    }
}

// What the form opens on, for the invoice reference of a DDT.
void apriRiferimenti(DialogScript& forms, const REC_DOCUMENTO& d,
                     const std::function<void(TFDOC_CANCELLA_TRASPORTO&)>& azione)
{
    // The script keeps references to the caller's objects. They hold because consegna, called
    // last, shows the form and runs the script before this function returns.
    forms.then<TFDOC_CANCELLA_TRASPORTO>([&](TFDOC_CANCELLA_TRASPORTO& f) {
        activate(f);
        ++mostrati;
        azione(f);
        // An action that only looks leaves the form open, and it must be closed here for
        // MOSTRA_FORM to return.
        if (f.isVisible())
            f.reject();
    });
    consegna(d, 22);
}

REC_DOCUMENTO nelRegistroDDT(std::int32_t id)
{
    // Reads the register again at each call, so the next opening is handed what was saved and not
    // what the test expects to have been saved.
    for (const REC_DOCUMENTO& r : leggi<REC_DOCUMENTO>(registro(QStringLiteral("DDT"))))
        if (r.ID == id)
            return r;
    ADD_FAILURE() << "DDT " << id << " gone";
    return {};
}

// One DDT goes through four openings: -1 typed, the field left empty to give 0, invoice 12 of 10
// April entered, and a last one that only looks. From the second on the form gets the record as
// the register then holds it, so a value shown but not saved fails at the next opening.
TEST_F(CancellaTrasporto, InvoiceReferenceRoundTripsAndKeepsTheInvoiceKind)
{
    const REC_DOCUMENTO d = registra(2, 3, 0, -1, {birra(1, "BIONDA-33", "L1", 4)},
                                     [](REC_DOCUMENTO& r) { r.STATO_PAGAMENTO = 2; });
    const std::string registrato = stock();
    const QString oggiTesto = files::formatDayCount(oggi());

    // an unlinked DDT shows today; -1 keeps it out of the invoices
    apriRiferimenti(forms, d, [&](TFDOC_CANCELLA_TRASPORTO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Riferimenti della fattura emessa"));
        EXPECT_FALSE(f.ECONF->isVisible());
        EXPECT_TRUE(f.NUMPAR->isVisible());
        EXPECT_EQ(f.DATPAR->text(), oggiTesto);
        EXPECT_EQ(f.NUMPAR->text(), QString());
        f.NUMPAR->setFocus();
        // The second minus is typed to see it refused: the field keeps "-1".
        typeKeys(f, QStringLiteral("-1-"));
        EXPECT_EQ(f.NUMPAR->text(), QStringLiteral("-1"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(nelRegistroDDT(d.ID).NUMERO_COLLEGATO, -1);
    EXPECT_EQ(nelRegistroDDT(d.ID).STATO_PAGAMENTO, 2);

    // opened again: -1 is no invoice, the field empty; left empty, invoiceable again
    apriRiferimenti(forms, nelRegistroDDT(d.ID), [&](TFDOC_CANCELLA_TRASPORTO& f) {
        EXPECT_EQ(f.NUMPAR->text(), QString());
        EXPECT_EQ(f.DATPAR->text(), oggiTesto);
        click(f.BCONF);
    });
    EXPECT_EQ(nelRegistroDDT(d.ID).NUMERO_COLLEGATO, 0);

    // an invoice number and date typed, shown when opened again
    apriRiferimenti(forms, nelRegistroDDT(d.ID), [&](TFDOC_CANCELLA_TRASPORTO& f) {
        f.NUMPAR->setFocus();
        typeKeys(f, QStringLiteral("12"));
        f.DATPAR->setDayCount(giorno(2024, 4, 10));
        click(f.BCONF);
    });
    apriRiferimenti(forms, nelRegistroDDT(d.ID), [&](TFDOC_CANCELLA_TRASPORTO& f) {
        EXPECT_EQ(f.NUMPAR->text(), QStringLiteral("12"));
        EXPECT_EQ(f.DATPAR->text(), QStringLiteral("10/04/2024"));
    });
    // atteso is the record first registered with just the two link fields changed. Comparing the
    // raw bytes then catches a change to any other field, which separate checks of
    // NUMERO_COLLEGATO and DATA_COLLEGATA would miss.
    REC_DOCUMENTO atteso = d;
    atteso.NUMERO_COLLEGATO = 12;
    atteso.DATA_COLLEGATA = giorno(2024, 4, 10);
    RIEMPI_SPAZI_DOCUMENTO(atteso);
    REC_DOCUMENTO scritto = nelRegistroDDT(d.ID);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&scritto), sizeof scritto),
              QByteArray(reinterpret_cast<const char*>(&atteso), sizeof atteso));
    EXPECT_EQ(stock(), registrato);
    EXPECT_TRUE(messaggi.texts().isEmpty());
}

// The document can vanish in two ways: the register holds no record of that id, which handing over
// id 99 brings about, or the register file itself is gone. Each has its own message, and in both
// the form stays open with every data file unchanged.
TEST_F(CancellaTrasporto, AReferenceToADocumentNoLongerRegisteredWritesNothing)
{
    struct Caso {
        const char* nome;
        bool registroSparito;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"record gone", false, "Il documento non è più nel registro: nessuna modifica è stata registrata."},
        {"register gone", true, "Il registro del documento non è stato trovato: nessuna modifica è stata registrata."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder caso;
        semina();
        const REC_DOCUMENTO d = registra(2, 3, 0, -1, {birra(1, "BIONDA-33", "L1", 4)});
        REC_DOCUMENTO sparito = d;
        if (c.registroSparito)
            files::removeDataFile(registro(QStringLiteral("DDT")));
        else
            sparito.ID = 99;
        // Taken after the register is removed, so that removal is not counted as a change made by
        // the form.
        const auto prima = dataFiles(CARTELLA_BASE);
        // A message script for each case keeps texts() to the message of that case. Its answer is
        // queued before the form opens, since the box appears during the click.
        MessageScript avvisi;
        avvisi.answer(ui::Button::Ok);
        apriRiferimenti(forms, sparito, [&](TFDOC_CANCELLA_TRASPORTO& f) {
            f.NUMPAR->setFocus();
            typeKeys(f, QStringLiteral("-1"));
            click(f.BCONF);
            EXPECT_TRUE(f.isVisible());
        });
        EXPECT_EQ(avvisi.texts(), QStringList{QString::fromUtf8(c.messaggio)});
        EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
        ui::destroyForms();
    }
}

// The same check runs for the deletion and for the reference. expectEveryFailingStepLeavesTheFiles
// gets two functions: one that lays out the files, one that drives the form and returns how many
// write steps the action took. The document is an accompanying invoice with payments, so the
// deletion touches the register, the document's files, the payments and the stock.
TEST_F(CancellaTrasporto, AFailingWriteLeavesEveryFileAsItWasAndTheFormOpen)
{
    for (const bool riferimenti : {false, true}) {
        SCOPED_TRACE(riferimenti ? "riferimenti" : "cancellazione");
        // Shared by both lambdas: seme registers the document and fills d, which the other then
        // hands to the form and looks up in the register.
        REC_DOCUMENTO d{};
        const auto seme = [&] {
            semina();
            d = registra(5, 3, 0, -1, {birra(1, "ROSSA-33", "R1", 3)});
            files::writeRecords(FILE_DEL_DOCUMENTO(d, true, "PGM"), std::vector<REC_PAGAMENTO>{datiDocumento()});
        };
        expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_TRANSPORT();
            int passi = 0;
            DialogScript script;
            script.then<TFDOC_CANCELLA_TRASPORTO>([&](TFDOC_CANCELLA_TRASPORTO& f) {
                activate(f);
            ++mostrati;
                if (riferimenti) {
                    f.NUMPAR->setFocus();
                    typeKeys(f, QStringLiteral("-1"));
                    // Only the action that saves is wrapped, so opening the form and typing are
                    // not counted as write steps.
                    passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                } else {
                    f.ECONF->setFocus();
                    typeKeys(f, QStringLiteral("SI"));
                    passi = writeStepsOf(primaDiScrivere, [&] { pressTab(f); });
                    // open exactly when the document is still there
                    EXPECT_EQ(f.isVisible(), nelRegistro(d));
                }
                if (f.isVisible())
                    f.reject();
            });
            consegna(d, riferimenti ? 20 : 15);
            ui::destroyForms();
            return passi;
        });
    }
}

// ---- the order of a pro forma ----

struct Lotto {
    const char* codice;
    const char* lotto;
    double quantita;
};

// Replaces the whole stock file of warehouse 0, with ids from 1 in the order given. The lots share
// one expiry date, so what tells two lots of an article apart is their place in the file, and the
// tests expect the earlier one to be used first.
void giacenze(const std::vector<Lotto>& lotti)
{
    std::vector<REC_ARTICOLO> righe;
    std::int32_t id = 0;
    for (const Lotto& l : lotti)
        righe.push_back(articolo(++id, QString::fromLatin1(l.codice), QString::fromLatin1(l.lotto),
                                 giorno(2027, 6, 30), l.quantita, [&](REC_ARTICOLO& a) {
                                     a.TIPO_ARTICOLO = 5;
                                     a.TIPO_MOVIMENTO = 1;
                                 }));
    files::writeRecords(FILE_GIACENZE(0), righe);
}

// Number 7 with id 3, built on the first call and shared from then on. It is const, so a test that
// needs another pro forma changes a copy, as altra is.
const REC_DOCUMENTO& proForma()
{
    static const REC_DOCUMENTO p = documento(3, 7, MARZO_5, [](REC_DOCUMENTO& d) {
        d.TIPO = 20;
        d.CODICE_DITTA = 1;
        d.RAGIONE_SOCIALE.setText(QStringLiteral("BIRRERIA ROSSI"));
        d.PARTITA_IVA.setText(QStringLiteral("09876543210"));
        d.MAGAZZINO_CARICO = -1;
    });
    return p;
}

// The invoice chooser's hand-over of the pro forma (operation 40).
void daProForma(const std::vector<REC_DETTAGLIO>& righe)
{
    DOCUMENTO_CORRENTE = proForma();
    DOCUMENTO = proForma();
    DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) {
        d.INDIRIZZO.setText(QStringLiteral("VIA ROMA 1"));
        d.CAP.setText(QStringLiteral("14100"));
        d.LOCALITA.setText(QStringLiteral("ASTI"));
        d.PROVINCIA.setText(QStringLiteral("AT"));
    });
    // The form takes the pro forma's lines from this file and puts the order's lines in their
    // place, so righeOrdine reads the order from the same path. The number of lines in DETT.DAT,
    // checked in the split test, matches the pro forma's.
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
    MODO_SCELTA = 40;
    MOSTRA_FORM(QStringLiteral("FPROD_DA_PRO_A_ORDINE"));
}

// "<code>/<lot>:<quantity>+<gifts>@<price>" of each line of TEMP "DETTAGLI.DAT".
std::string righeOrdine()
{
    QStringList out;
    // arg writes a double with six significant digits, so a price of 2.1234567 reads 2.12346.
    for (const REC_DETTAGLIO& r : leggi<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))))
        out << QStringLiteral("%1/%2:%3+%4@%5")
                   .arg(r.CODICE.text().trimmed(), r.LOTTO.text().trimmed())
                   .arg(r.QUANTITA)
                   .arg(r.OMAGGI)
                   .arg(r.PREZZO);
    return out.join(QLatin1Char('|')).toStdString();
}

std::string lottiDiLavoro()
{
    // These are the lots as the open form has them after its split, in a file of TEMP; the stock
    // file of warehouse 0 changes only when the order is saved.
    QStringList out;
    for (const REC_ARTICOLO& l : leggi<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("GIACENZE.DAT"))))
        out << QStringLiteral("%1:%2").arg(l.LOTTO.text().trimmed()).arg(l.QUANTITA);
    return out.join(QLatin1Char('|')).toStdString();
}

REC_DETTAGLIO riga(const char* codice, double quantita, double omaggi = 0, double prezzo = 2)
{
    REC_DETTAGLIO r = birra(1, codice, "", quantita, prezzo);
    r.OMAGGI = omaggi;
    return r;
}

// Lots are taken in file order until the line is covered: 12 over L1 with 10 and L2 with 5 gives
// 10 and 2, leaves 0 and 3, and passes over the ROSSA-33 between them. Each line starts from what
// the one before left: 6 and 6 give 6 from L1, then 4 from L1 and 2 from L2.
TEST_F(CancellaTrasporto, AProFormaLineIsSplitOverTheLotsOfTheMainWarehouse)
{
    struct Caso {
        const char* nome;
        std::vector<Lotto> lotti;
        std::vector<REC_DETTAGLIO> righe;
        const char* ordine;
        const char* resto;
    };
    // When 12 and 2 gifts meet a lot of 13, the goods come first and one gift is dropped. A lot of
    // 9.9995 still covers 10, and the -0.0005 left is stored as -0.001, rounded to three decimals.
    // The line "+1" gives no order line, and without a stock file the order is empty.
    const std::vector<Caso> casi = {
        {"12 over 10 and 5", {{"BIONDA-33", "L1", 10}, {"ROSSA-33", "R1", 4}, {"BIONDA-33", "L2", 5}},
         {riga("BIONDA-33", 12, 0, 2.1234567)}, "BIONDA-33/L1:10+0@2.12346|BIONDA-33/L2:2+0@2.12346", "L1:0|R1:4|L2:3"},
        {"a gift short", {{"BIONDA-33", "L1", 13}}, {riga("BIONDA-33", 12, 2)}, "BIONDA-33/L1:12+1@2", "L1:0"},
        {"9.9995 covers 10", {{"BIONDA-33", "L1", 9.9995}}, {riga("BIONDA-33", 10)}, "BIONDA-33/L1:10+0@2",
         "L1:-0.001"},
        {"two lines, one article", {{"BIONDA-33", "L1", 10}, {"BIONDA-33", "L2", 5}},
         {riga("BIONDA-33", 6), riga("BIONDA-33", 6)}, "BIONDA-33/L1:6+0@2|BIONDA-33/L1:4+0@2|BIONDA-33/L2:2+0@2",
         "L1:0|L2:3"},
        {"typed by hand", {{"ROSSA-33", "R1", 5}, {"BIONDA-33", "L0", 0}},
         {riga("+1", 1), riga("ROSSA-33", 3, 0, 3)}, "ROSSA-33/R1:3+0@3", "R1:2"},
        {"no stock file", {}, {riga("BIONDA-33", 3)}, "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // An empty list means no stock file at all, not a file without lots. It has to be deleted,
        // because the cases share one folder and the one before wrote it.
        if (c.lotti.empty())
            files::removeDataFile(FILE_GIACENZE(0));
        else
            giacenze(c.lotti);
        forms.then<TFPROD_DA_PRO_A_ORDINE>([&](TFPROD_DA_PRO_A_ORDINE& f) {
            activate(f);
            ++mostrati;
            EXPECT_EQ(righeOrdine(), c.ordine);
            EXPECT_EQ(lottiDiLavoro(), c.resto);
            EXPECT_EQ(leggi<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETT.DAT"))).size(), c.righe.size());
            const QStringList prodotti = f.PRODOTTI->toPlainText().split(QLatin1Char('\n'));
            // One text line for each order line, then a rule of 68 signs and the totals, hence the
            // 2 more. With no order lines just those two remain, and the rule is still the last
            // but one.
            EXPECT_EQ(prodotti.size(), static_cast<qsizetype>(leggi<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))).size() + 2));
            EXPECT_EQ(prodotti.value(prodotti.size() - 2), QString(68, QLatin1Char('=')));
            f.SpeedButton1->click();
        });
        daProForma(c.righe);
        EXPECT_EQ(std::exchange(mostrati, 0), 1);
        ui::destroyForms();
    }
}

// The order belongs to the current year while the pro forma stays in 2024, so the test works with
// two registers. ORDINI of this year holds number 4, dated today, which makes the new order number
// 5.
TEST_F(CancellaTrasporto, AProFormaBecomesTheNextOrderOfTheYearWithItsGoodsSetAside)
{
    giacenze({{"BIONDA-33", "L1", 10}, {"BIONDA-33", "L2", 5}});
    const int anno = QDate::currentDate().year();
    const QString ordini = registro(QStringLiteral("ORDINI"), anno);
    files::ensureFolderTree(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), QStringLiteral("ORDINI")));
    files::writeRecords(ordini, std::vector<REC_DOCUMENTO>{documento(1, 4, oggi(), [](REC_DOCUMENTO& d) { d.TIPO = 17; })});
    const QString proForme = registro(QStringLiteral("PRO_FORMA"));
    files::ensureFolderTree(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QStringLiteral("PRO_FORMA")));
    files::writeRecords(proForme, std::vector<REC_DOCUMENTO>{proForma()});
    const QByteArray proFormaPrima = contenuto(proForme);

    forms.then<TFPROD_DA_PRO_A_ORDINE>([&](TFPROD_DA_PRO_A_ORDINE& f) {
        activate(f);
        ++mostrati;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Passa Pro Forma a Ordine con accantonamento prodotti"));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("5"));
        EXPECT_EQ(f.DATDOC->text(), files::formatDayCount(oggi()));
        EXPECT_TRUE(f.TITOLARE->toPlainText().startsWith(QStringLiteral("BIRRERIA ROSSI\n")));
        EXPECT_TRUE(f.TITOLARE->toPlainText().endsWith(QStringLiteral("14100 ASTI AT")))
            << f.TITOLARE->toPlainText().toStdString();
        EXPECT_TRUE(f.PRODOTTI->toPlainText().startsWith(QStringLiteral("BIONDA-33 BIONDA 33 CL q.10 x €2\n")));
        // 12 pieces at 2 make 24,00; 22 % of it is 5,28, and the sum is 29,28.
        EXPECT_TRUE(f.PRODOTTI->toPlainText().endsWith(
            QStringLiteral("Imponibile € 24,00 + IVA € 5,28 = Totale € 29,28")));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
        f.BCONFClick(); // a second click in the same showing saves nothing
    });
    daProForma({riga("BIONDA-33", 12)});
    EXPECT_EQ(std::exchange(mostrati, 0), 1);

    const auto registrati = leggi<REC_DOCUMENTO>(ordini);
    // Order 4 and the new one; a save by the second BCONFClick would make three. ASSERT also
    // guards back() below against an empty register.
    ASSERT_EQ(registrati.size(), 2u);
    const REC_DOCUMENTO& o = registrati.back();
    EXPECT_EQ(o.NUMERO, 5);
    EXPECT_EQ(o.TIPO, 17);
    EXPECT_EQ(o.DATA, oggi());
    EXPECT_EQ(o.MAGAZZINO_SCARICO, 0);
    EXPECT_EQ(o.MAGAZZINO_CARICO, 30000);
    EXPECT_EQ(o.NUMERO_COLLEGATO, 0);
    // The 12 pieces leave L1 with 0 and L2 with 3, and the same 10 and 2 arrive in 30000 under
    // their own lots.
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:0|BIONDA-33/L2:3");
    EXPECT_EQ(lottiDelDeposito(30000), "BIONDA-33/L1:10|BIONDA-33/L2:2");
    EXPECT_EQ(contenuto(proForme), proFormaPrima);
    EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
}

// The order takes the terms the pro forma agreed, not the article's defaults:
// 2 x 100,00 less 10 % + 10 % at 22 % stays 162,00 + 35,64, a line at 10 % stays at 10 %.
TEST_F(CancellaTrasporto, AProFormaLineKeepsItsDiscountsAndVatInTheOrder)
{
    giacenze({{"BIONDA-33", "L1", 10}, {"ROSSA-33", "R1", 10}});
    REC_DETTAGLIO scontata = riga("BIONDA-33", 2, 0, 100);
    // The second discount works on what the first leaves: 100 becomes 90, then 81, and two pieces
    // make 162. Adding the two to 20 % would give 160.
    scontata.SCONTO1 = 10;
    scontata.SCONTO2 = 10;
    REC_DETTAGLIO ridotta = riga("ROSSA-33", 1, 0, 50);
    ridotta.IVA_OMAGGI = 1;
    ridotta.CODICE_IVA.setText(QStringLiteral("10"));
    ridotta.ALIQUOTA_IVA = 10;

    forms.then<TFPROD_DA_PRO_A_ORDINE>([&](TFPROD_DA_PRO_A_ORDINE& f) {
        activate(f);
        ++mostrati;
        QStringList righe;
        for (const REC_DETTAGLIO& r : leggi<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))))
            righe << QStringLiteral("%1 %2@%3 -%4-%5 IVA %6/%7 omaggi con IVA %8")
                         .arg(r.CODICE.text().trimmed())
                         .arg(r.QUANTITA)
                         .arg(r.PREZZO)
                         .arg(r.SCONTO1)
                         .arg(r.SCONTO2)
                         .arg(r.CODICE_IVA.text().trimmed())
                         .arg(r.ALIQUOTA_IVA)
                         .arg(r.IVA_OMAGGI);
        EXPECT_EQ(righe, (QStringList{QStringLiteral("BIONDA-33 2@100 -10-10 IVA 22/22 omaggi con IVA 0"),
                                      QStringLiteral("ROSSA-33 1@50 -0-0 IVA 10/10 omaggi con IVA 1")}));
        // 162,00 and 50,00 make 212,00; the VAT is 35,64 at 22 % plus 5,00 at 10 %, together
        // 40,64.
        EXPECT_TRUE(f.PRODOTTI->toPlainText().endsWith(
            QStringLiteral("Imponibile € 212,00 + IVA € 40,64 = Totale € 252,64")))
            << f.PRODOTTI->toPlainText().toStdString();
        f.SpeedButton1->click();
    });
    daProForma({scontata, ridotta});
    EXPECT_EQ(std::exchange(mostrati, 0), 1);
}

// Order 1 is dated tomorrow, so an order of today would need a number below 1. The form shows 0
// for none, and BCONF answers with the message, saves nothing and stays open.
TEST_F(CancellaTrasporto, AProFormaSavesNoOrderWhenNoNumberFitsToday)
{
    giacenze({{"BIONDA-33", "L1", 10}});
    const int anno = QDate::currentDate().year();
    const QString ordini = registro(QStringLiteral("ORDINI"), anno);
    files::ensureFolderTree(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), QStringLiteral("ORDINI")));
    files::writeRecords(ordini,
                        std::vector<REC_DOCUMENTO>{documento(1, 1, oggi() + 1, [](REC_DOCUMENTO& d) { d.TIPO = 17; })});
    const QByteArray prima = contenuto(ordini);
    const std::string stockPrima = lottiDelDeposito(0);
    messaggi.answer(ui::Button::Ok);
    forms.then<TFPROD_DA_PRO_A_ORDINE>([&](TFPROD_DA_PRO_A_ORDINE& f) {
        activate(f);
        ++mostrati;
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("0"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        f.reject();
    });
    daProForma({riga("BIONDA-33", 3)});
    EXPECT_EQ(messaggi.texts(),
              QStringList{QStringLiteral("Potrebbe non essere possibile emettere altri documenti in questa data")});
    EXPECT_EQ(contenuto(ordini), prima);
    EXPECT_EQ(lottiDelDeposito(0), stockPrima);
}

// ---- the order of a pro forma refused, and the pro forma chosen in the invoice chooser ----

constexpr int AZIONE_DA_PRO_FORMA = 378; // "Da Pro Forma a Ordine con accantonamento"

// The year's order register holding order 4, and the lots of 10 and 5.
QString ordiniConIlQuarto()
{
    // An order of 12 then has to use both lots, 10 from the first and 2 from the second, which is
    // what ordineQuintoAccantonato looks for.
    giacenze({{"BIONDA-33", "L1", 10}, {"BIONDA-33", "L2", 5}});
    const int anno = QDate::currentDate().year();
    files::ensureFolderTree(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), QStringLiteral("ORDINI")));
    const QString ordini = registro(QStringLiteral("ORDINI"), anno);
    files::writeRecords(ordini, std::vector<REC_DOCUMENTO>{documento(1, 4, oggi(), [](REC_DOCUMENTO& d) { d.TIPO = 17; })});
    return ordini;
}

// Order 5 saved once, dated today, its 12 set aside from the lots of 10 and 5.
void ordineQuintoAccantonato(const QString& ordini)
{
    const auto registrati = leggi<REC_DOCUMENTO>(ordini);
    // A failed ASSERT leaves only this helper; the test that called it goes on with its remaining
    // checks.
    ASSERT_EQ(registrati.size(), 2u);
    const REC_DOCUMENTO& o = registrati.back();
    EXPECT_EQ(o.NUMERO, 5);
    EXPECT_EQ(o.TIPO, 17);
    EXPECT_EQ(o.DATA, oggi());
    EXPECT_EQ(o.CODICE_DITTA, 1);
    EXPECT_EQ(o.MAGAZZINO_CARICO, 30000);
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:0|BIONDA-33/L2:3");
    EXPECT_EQ(lottiDelDeposito(30000), "BIONDA-33/L1:10|BIONDA-33/L2:2");
}

// The order's save refused at any write step: the reason shown once, the form
// open, every file as it was.
TEST_F(CancellaTrasporto, AnOrderRefusedAtAnyWriteStepLeavesEveryFileAndTheFormOpen)
{
    const auto seme = [] {
        semina();
        ordiniConIlQuarto();
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_TRANSPORT();
        int passi = 0;
        DialogScript script;
        script.then<TFPROD_DA_PRO_A_ORDINE>([&](TFPROD_DA_PRO_A_ORDINE& f) {
            activate(f);
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            // Open means the save was refused. The number must still be 5: a refused save does not
            // use it up.
            if (f.isVisible()) {
                EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("5"));
                f.reject();
            }
        });
        daProForma({riga("BIONDA-33", 12)});
        ui::destroyForms();
        return passi;
    });
}

// A refused save counts for nothing: the next CONFERMA of the same showing
// saves the order once.
TEST_F(CancellaTrasporto, AfterARefusedSaveTheNextConfirmationSavesTheOrderOnce)
{
    const QString ordini = ordiniConIlQuarto();
    messaggi.answer(ui::Button::Ok);
    forms.then<TFPROD_DA_PRO_A_ORDINE>([&](TFPROD_DA_PRO_A_ORDINE& f) {
        activate(f);
        ++mostrati;
        const QByteArray prima = contenuto(ordini);
        const std::string stockPrima = stock();
        // Only the first click runs with the fault armed. The reset right after it lets the checks
        // read the files and the second click save without a failure.
        files::FaultInjection::failAtStep(1);
        click(f.BCONF);
        files::FaultInjection::reset();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_EQ(contenuto(ordini), prima);
        EXPECT_EQ(stock(), stockPrima);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    daProForma({riga("BIONDA-33", 12)});
    EXPECT_EQ(std::exchange(mostrati, 0), 1);
    ordineQuintoAccantonato(ordini);
    EXPECT_EQ(messaggi.texts().size(), 1);
}

// "Da Pro Forma a Ordine con accantonamento": the invoice chooser lists the
// year's pro formas, and the one chosen becomes the next order of today's year.
TEST_F(CancellaTrasporto, AProFormaChosenInTheInvoiceChooserBecomesAnOrder)
{
    const QString ordini = ordiniConIlQuarto();
    const QString anno2024 = joinPath(CARTELLA_BASE, QStringLiteral("2024"));
    files::ensureFolderTree(joinPath(anno2024, QStringLiteral("PRO_FORMA")));
    // A second pro forma gives the chooser something to choose between. It is written first in the
    // register but listed last, as the expected order 3, 1 shows.
    REC_DOCUMENTO altra = proForma();
    altra.ID = 1;
    altra.NUMERO = 6;
    files::writeRecords(registro(QStringLiteral("PRO_FORMA")), std::vector<REC_DOCUMENTO>{altra, proForma()});
    files::writeRecords(FILE_DEL_DOCUMENTO(anno2024, "PRO_FORMA", 3, "DGD"),
                        std::vector<REC_DATI_DOCUMENTO>{datiDocumento([](REC_DATI_DOCUMENTO& d) {
                            d.INDIRIZZO.setText(QStringLiteral("VIA ROMA 1"));
                            d.CAP.setText(QStringLiteral("14100"));
                            d.LOCALITA.setText(QStringLiteral("ASTI"));
                            d.PROVINCIA.setText(QStringLiteral("AT"));
                        })});
    // The "+1" line has no lot to draw on: the goods set aside must still be just the 12 of
    // BIONDA-33.
    files::writeRecords(FILE_DEL_DOCUMENTO(anno2024, "PRO_FORMA", 3, "DTT"),
                        std::vector<REC_DETTAGLIO>{riga("BIONDA-33", 12), riga("+1", 1)});
    files::writeRecords(FILE_DEL_DOCUMENTO(anno2024, "PRO_FORMA", 1, "DTT"),
                        std::vector<REC_DETTAGLIO>{riga("BIONDA-33", 1)});
    const auto proFormePrima = dataFiles(anno2024);

    // Two forms follow one another: the first function drives the chooser, and meanwhile queues
    // the order form, which BCONF of the chooser opens. The year has to be typed because the pro
    // formas are of 2024.
    useFromMenu<TFFAT_SCEGLI>(
        forms, AZIONE_DA_PRO_FORMA,
        [&](TFFAT_SCEGLI& s) {
            EXPECT_EQ(s.windowTitle(), QStringLiteral("Registra Pro Forma come Ordine con accantonamento"));
            typeYear(s, QStringLiteral("2024"));
            EXPECT_EQ(listedIds(s), (std::vector<std::int32_t>{3, 1}));
            chooseId(s, 3);
            click(s.BCONF);
        },
        {.meanwhile = [&](DialogScript& script) {
            script.then<TFPROD_DA_PRO_A_ORDINE>([&](TFPROD_DA_PRO_A_ORDINE& f) {
                activate(f);
                ++mostrati;
                EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("5"));
                EXPECT_EQ(f.DATDOC->text(), files::formatDayCount(oggi()));
                EXPECT_TRUE(f.TITOLARE->toPlainText().startsWith(QStringLiteral("BIRRERIA ROSSI\n")));
                EXPECT_TRUE(f.TITOLARE->toPlainText().endsWith(QStringLiteral("14100 ASTI AT")))
                    << f.TITOLARE->toPlainText().toStdString();
                EXPECT_TRUE(f.PRODOTTI->toPlainText().startsWith(
                    QStringLiteral("BIONDA-33 BIONDA 33 CL q.10 x €2\nBIONDA-33 BIONDA 33 CL q.2 x €2\n")))
                    << f.PRODOTTI->toPlainText().toStdString();
                click(f.BCONF);
                EXPECT_FALSE(f.isVisible());
            });
        }});
    EXPECT_EQ(std::exchange(mostrati, 0), 1);
    ordineQuintoAccantonato(ordini);
    EXPECT_EQ(dataFiles(anno2024), proFormePrima) << "the pro forma stays as it was";
    EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace test_cancella_trasporto
