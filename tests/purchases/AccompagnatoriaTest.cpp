// The goods-in from an accompanying invoice ("Carico da fattura accompagnatoria")
// with the recall of a received e-invoice: the official examples recalled,
// viewed, registered and moved out of SDI_DA_REGISTRARE; a file that cannot be
// converted; the delivery-date rule; the supplier by VAT number; a save refused.

#include "purchases/UACQ_FAT_ACCOMPAGNATORIA.h"
#include "purchases/UACQ_PAGAMENTI_DA_FARE.h"
#include "purchases/UACQ_SCEGLI.h"
#include "purchases/UFORMS_PURCHASES.h"
#include "purchases/URICHIAMO_FATTURA.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "core/UTABELLE_INIZIALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/einvoice/FirmaDiProva.h"
#include "tests/support/Choosers.h"
#include "tests/support/FatturaRicevuta.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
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

namespace test_accompagnatoria {

constexpr int AZIONE_ACCOMPAGNATORIA = 234;          // "Carico da fattura accompagnatoria"
constexpr int AZIONE_MODIFICA_ACCOMPAGNATORIA = 235; // its modification through the chooser
// The ids double as list positions: a test that wants the second supplier passes ALTRO straight to
// pickRecord, so the ids must stay in step with the order in which semina writes the parties.
constexpr std::int32_t FORNITORE = 1;  // the VAT number of the official examples
constexpr std::int32_t ALTRO = 2;      // another supplier
// Its blank VAT number is what an invoice without a VAT number could wrongly match, so the
// supplier test depends on this party being in the archive.
constexpr std::int32_t SENZA_PIVA = 3; // a party without a VAT number

const QString kEsempi = QStringLiteral(TORVENAL_ESEMPI_FATTURAPA);

using Editore = TFACQ_FAT_ACCOMPAGNATORIA;

// The path is built again at each call because CARTELLA_BASE follows the data folder of the
// moment, and several tests replace that folder halfway through. A path kept from before the
// replacement would point into the old folder. Without a name the result is the folder itself.
QString daRegistrare(const QString& nome = {})
{
    const QString cartella = joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE"));
    return nome.isEmpty() ? cartella : joinPath(cartella, nome);
}

// The destination of a recalled file once its document is saved. semina does not create this
// folder, so a test that needs it beforehand, or needs something else in its place, has to prepare
// it.
QString registrate(const QString& nome = {})
{
    const QString cartella = joinPath(CARTELLA_BASE, QStringLiteral("SDI_REGISTRATE"));
    return nome.isEmpty() ? cartella : joinPath(cartella, nome);
}

// Creates the folder when needed and writes the bytes as given. Calling it before the form recalls
// is what puts the file in the list, and its name decides its position there.
QString inAttesa(const QString& nome, const QByteArray& testo)
{
    files::ensureFolderTree(daRegistrare());
    writeBytesFile(daRegistrare(nome), testo);
    return daRegistrare(nome);
}

// The year is fixed, so a test has to register its documents on a date of 2024 to find them here.
// The index 13 is also the TIPO expected in the registered document.
QString registro()
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), CARTELLE_ACQUISTI[13]), NOME_REGISTRO);
}

// Reads the register from disk at each call, so a check made after a confirmation sees what was
// really saved and not what the form still holds.
std::vector<REC_DOCUMENTO> registrati()
{
    return files::readRecords<REC_DOCUMENTO>(registro());
}

// The raw bytes of the working lines. Tests take them before and after an operation that must
// leave the lines alone, so a change of order, number or padding shows up as well as a change of
// text.
QByteArray dettagli()
{
    return readBytes(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
}

// A small invoice of one line: what a case changes are arguments.
QByteArray fattura(const QString& partitaIva, const QString& descrizione = QStringLiteral("MALTO PILS"),
                   const QString& data = QStringLiteral("2024-03-10"), const QString& prologo = {})
{
    // Four fields are set and the rest keep the support code's values. The tests count on those:
    // number FT-7, a taxable amount of 20,00 and VAT at 22%, which make a total of 24,40.
    FatturaRicevuta f;
    f.partitaIva = partitaIva;
    f.descrizione = descrizione;
    f.data = data;
    f.prologo = prologo;
    return testoFatturaRicevuta(f);
}

// A supplier's file of tests/fixtures/fatture_fornitori.
QByteArray fileDiFornitore(const QString& nome)
{
    return readBytes(fixturePath(QStringLiteral("fatture_fornitori/") + nome));
}

// The lines of a registered goods-in of 2024.
std::vector<REC_DETTAGLIO> righeRegistrate(const REC_DOCUMENTO& d)
{
    return files::readRecords<REC_DETTAGLIO>(
        FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, QStringLiteral("2024")), CARTELLE_ACQUISTI[13], d.ID, "DTT"));
}

// The reception file of SDI_DOWNLOAD that gives an invoice file its SDI
// identifier and its delivery date.
void ricevuta(const QString& radice, const QString& identificativo, const QString& data)
{
    // The root must be the invoice's file name without its extension: IT01234567890_CD002 gives
    // IT01234567890_CD002_DR_001.xml, which goes with IT01234567890_CD002.xml. The date is written
    // as day/month/year, unlike the year-month-day of the invoice itself.
    const QString cartella = joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
    files::ensureFolderTree(cartella);
    writeBytesFile(joinPath(cartella, radice + QStringLiteral("_DR_001.xml")),
                   QStringLiteral("<?xml version=\"1.0\"?><p:FileMetadati><IdentificativoSdI>%1</IdentificativoSdI>"
                                  "<NomeFile>x</NomeFile><DATA_RICEZIONE>%2</DATA_RICEZIONE></p:FileMetadati>\r\n")
                       .arg(identificativo, data)
                       .toUtf8());
}

// Fills the data folder in use at the moment of the call. SetUp runs it for the fixture's folder,
// and a test that creates another TempFolder must run it again before opening a form, since the
// new folder has none of these archives.
void semina()
{
    files::writeRecords(PERCORSO_DITTE(),
                        std::vector<REC_DITTA>{ditta(FORNITORE, "MALTERIA DEL NORD",
                                                     [](REC_DITTA& d) {
                                                         // The country and the number are kept in separate
                                                         // fields, so the number alone, without its prefix,
                                                         // is what equals the VAT number passed to fattura.
                                                         d.IDPIVA = "IT";
                                                         d.PARIVA = "01234567890";
                                                         d.FORNIT = 1;
                                                     }),
                                               ditta(ALTRO, "LUPPOLI DEL PIAVE",
                                                     [](REC_DITTA& d) {
                                                         d.PARIVA = "09876543210";
                                                         d.FORNIT = 1;
                                                     }),
                                               ditta(SENZA_PIVA, "PRIVATO SENZA PARTITA IVA")});
    for (const std::int32_t id : {FORNITORE, ALTRO, SENZA_PIVA})
        files::writeRecords(PERCORSO_SEDE_LEGALE(id), std::vector<REC_SEDE>{sede(0, QString(), [](REC_SEDE& s) {
                                                          s.TIPOSO = 2;
                                                          s.LOCALI = "MILANO";
                                                          s.ESIIVA = "I";
                                                      })});
    // Both rates are above 0, so a line at 0% with a nature finds no code here. The test on
    // natures depends on this gap, and a zero rate added to this table would make its refusal
    // disappear.
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "22", "Aliquota ordinaria", {}, {22}),
                                                 tabella(2, "10", "Ridotta", {}, {10})});
    // The register starts present and empty, so the document counts in the tests start from 0 and
    // a refused save can be told by an empty register.
    files::ensureFolderTree(QFileInfo(registro()).path());
    files::writeRecords(registro(), std::vector<REC_DOCUMENTO>{});
    // as the program's start makes it
    files::ensureFolderTree(joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD")));
    // This is global state that outlives a test, so it is set at each seeding instead of being
    // left as the previous test had it.
    MODO_STAMPA = QLatin1Char(' ');
}

// Gives each test a seeded data folder, a script for the dialogs and a record of the documents the
// program asks to open. The forms run against real files in the folder, and the tests judge the
// outcome by reading those files back.
class Accompagnatoria : public testing::Test {
protected:
    // The folder already exists here, because members are constructed before SetUp runs, so semina
    // writes into it. The hook stands in for the desktop's viewer: it notes the path and answers
    // true, as if the document had been opened.
    void SetUp() override
    {
        REGISTRA_FORMS_PURCHASES();
        semina();
        m_apertura = shell::setOpenHook([this](const QString& documento) {
            aperti << documento;
            return true;
        });
    }
    // The hook captures this fixture, so the earlier one must be put back before the fixture goes
    // away. The fault is cleared here too, in case a test ended with one still armed, because it
    // would otherwise strike the next test's writes.
    void TearDown() override
    {
        shell::setOpenHook(m_apertura);
        files::FaultInjection::reset();
        ui::destroyForms();
    }

    // Declared first so that it is constructed first and destroyed last: the dialog script goes
    // away while the folder still exists.
    TempFolder cartella;
    DialogScript forms;
    QStringList aperti;

private:
    // The hook that was in force before SetUp, kept for TearDown to restore.
    std::function<bool(const QString&)> m_apertura;
};

// The recall of the waiting file listed as `numero` (by file name).
void richiama(DialogScript& forms, Editore& f, std::int32_t numero = 1)
{
    // The choice is queued before the click because the click itself opens the list and returns
    // after the list has closed. Queued afterwards, it would come too late.
    forms.then<TFLISTVIEW>(pickRecord(numero));
    click(f.RICHIAMO->BRFE);
}

// Registered on `data` as number `numero`, into the main warehouse.
void registrazione(Editore& f, const QString& data, const QString& numero = QStringLiteral("1"))
{
    // Fills in what the invoice cannot supply: the registration date, the document's own number
    // and the warehouse. The supplier, the invoice number and the invoice date are left to the
    // recall. Warehouse 0 is the one whose movements the tests read back.
    replaceText(f.DATDOC, data);
    replaceText(f.NUMDOC, numero);
    replaceText(f.CMAGAL, QStringLiteral("0"));
    replaceText(f.NOTDOC, QString());
}

// Changing page is already part of the confirmation, because it runs the form's checks: a header
// without a supplier brings the form back to TabSheet1. A test that must separate those checks
// from the save changes page and clicks by itself.
void conferma(Editore& f)
{
    f.PCBOLLA->setCurrentWidget(f.TabSheet3);
    click(f.BCONF);
}

// A new goods-in from the menu, registered on 12/03/2024 with the first waiting
// file recalled; `prima` runs on the form before the confirmation. True when
// the save closed the form; `messaggi` keeps what was shown.
bool registraRichiamata(DialogScript& forms, MessageScript& messaggi, const std::function<void(Editore&)>& prima = {})
{
    // Stays false if the script for the form never runs or stops early, so a form that failed to
    // open is not taken for a successful save.
    bool chiusa = false;
    // The steps on the form are queued here and run later, inside ESEGUI_GESTORE, which opens the
    // form. The locals captured by reference are still alive then, because that call returns
    // before this function does.
    forms.then<Editore>([&](Editore& f) {
        activate(f);
        registrazione(f, QStringLiteral("12/03/2024"));
        richiama(forms, f);
        if (prima)
            prima(f);
        // Confirms after `prima`, even when `prima` has already tried and been refused. The test
        // on natures uses this: its own confirmation fails, it repairs the table and recalls
        // again, and this second confirmation is the one that saves.
        conferma(f);
        chiusa = !f.isVisible();
    });
    // Messages need no prepared answer; they are collected, and the caller judges them through
    // texts(). This must be set before the form runs.
    messaggi.allowUnscripted();
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_ACCOMPAGNATORIA));
    return chiusa;
}

// A typed line, which a recall replaces.
void rigaDigitata()
{
    // Written straight to the working file instead of being typed on the lines page. It gives a
    // recall something to replace, and gives a refused recall something whose bytes can be shown
    // to be untouched.
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                        std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("TAPPI"), 5, [](REC_DETTAGLIO& r) {
                            r.ALIQUOTA_IVA = 22;
                            r.PREZZO = 1;
                        })});
}

} // namespace test_accompagnatoria

using namespace test_accompagnatoria;

// Every invoice of every official example, recalled, viewed and registered on
// its own: the lines numbered 1, 2, ... as typed lines, services that load no
// stock (the examples give no article code) and wholly deductible; the
// registered taxable and VAT those of the supplier's lines, which equal the
// file's summary but where the published example itself does not (FPR02 and
// the first invoice of FPR03: the summary page says so with both figures); a
// file of two invoices leaves SDI_DA_REGISTRARE only with its second registered.
TEST_F(Accompagnatoria, EveryInvoiceOfEveryOfficialExampleIsRecalledAndRegisteredAsInvoiced)
{
    // One row is one invoice, not one file. The taxable amount and VAT are those of the supplier's
    // lines, for example 25 at 22% gives 5,50 and 2000 gives 440.
    struct Caso {
        const char* file;
        std::int32_t elencata; // the record of the list picked
        const char* numero;
        double data;
        double imponibile;
        double iva;
        bool avviso; // the summary tells the lines differ from the file's summary
        bool spostato;
    };
    // The order matters: the second invoice of a file must follow its first directly. The second
    // runs in the folder the first left behind, and the check on the first's message takes the
    // date of the invoice still waiting from the next row.
    const std::vector<Caso> casi = {
        {"IT01234567890_FPA01.xml", 1, "123", giorno(2017, 1, 18), 5, 1.10, false, true},
        {"IT01234567890_FPA02.xml", 1, "123", giorno(2017, 1, 18), 25, 5.50, false, true},
        {"IT01234567890_FPA03.xml", 1, "12", giorno(2017, 1, 18), 25, 5.50, false, false},
        {"IT01234567890_FPA03.xml", 2, "456", giorno(2017, 1, 20), 2000, 440, false, true},
        {"IT01234567890_FPR01.xml", 1, "123", giorno(2014, 12, 18), 5, 1.10, false, true},
        {"IT01234567890_FPR02.xml", 1, "123", giorno(2014, 12, 18), 25, 5.50, true, true},
        {"IT01234567890_FPR02_2018.xml", 1, "123", giorno(2014, 12, 18), 25, 5.50, false, true},
        {"IT01234567890_FPR03.xml", 1, "123", giorno(2014, 12, 18), 25, 5.50, true, false},
        {"IT01234567890_FPR03.xml", 2, "456", giorno(2014, 12, 20), 2000, 440, false, true},
    };
    // the examples share their supplier, numbers and dates: each file has a data folder of its own
    std::optional<TempFolder> pulita;
    // Serves as the number typed for the document and as the count of documents expected in the
    // register. It goes back to 0 with each new folder, so it is 2 only for the second invoice of
    // FPA03 and FPR03.
    int numero = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::string(caso.file) + " " + caso.numero);
        const QString nome = QString::fromLatin1(caso.file);
        const QByteArray testo = readBytes(joinPath(kEsempi, nome));
        // A second invoice keeps the folder of the first, where the first is already registered
        // and the file still waits. Starting afresh here would hide whether the program remembers
        // the registered one when it decides to move the file.
        if (caso.elencata == 1) {
            pulita.reset();
            pulita.emplace();
            semina();
            numero = 0;
            inAttesa(nome, testo);
        }
        const QString download = joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
        // The list belongs to the fixture and would otherwise carry the documents opened for the
        // earlier rows into the comparison below.
        aperti.clear();
        int anteprime = 0;
        bool chiusa = false;
        ++numero;
        forms.then<Editore>([&](Editore& f) {
            activate(f);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Registra CARICO da fattura accompagnatoria"));
            EXPECT_EQ(f.Label_NUMSTR->text(), QStringLiteral("Numero della fattura"));
            EXPECT_EQ(f.Label_DATREG->text(), QStringLiteral("Data della fattura"));
            EXPECT_FALSE(f.CPAGAMENTO->isHidden());
            EXPECT_EQ(f.CBIRRE, nullptr);
            EXPECT_FALSE(f.RICHIAMO->RMFE1->isEnabled());
            // Must come before the recall: if the recall added its lines instead of replacing,
            // this one would remain and the comparison with 1.DTT would fail.
            rigaDigitata();
            registrazione(f, QStringLiteral("12/03/2024"), QString::number(numero));
            richiama(forms, f, caso.elencata);
            EXPECT_EQ(f.NUMSTR->text(), QString::fromLatin1(caso.numero));
            EXPECT_EQ(f.DATREG->dayCount(), caso.data);
            // no reception file: the invoice's date shows as the delivery date at once
            EXPECT_EQ(f.RICHIAMO->DATPEC->dayCount(), caso.data);
            EXPECT_EQ(f.ID_CLIENTE, FORNITORE);
            EXPECT_TRUE(f.INTESTATARIO->toPlainText().contains(QLatin1String("MALTERIA DEL NORD")));
            // the invoice's lines replace the typed ones, numbered as typed lines
            const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
            const auto consegnate = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("1.DTT")));
            // An ASSERT inside the lambda leaves the lambda alone, not the test. The form is then
            // never confirmed, `chiusa` stays false, and the check after the run fails as well.
            ASSERT_EQ(righe.size(), consegnate.size());
            for (std::size_t i = 0; i < righe.size(); ++i) {
                EXPECT_EQ(righe[i].ID, static_cast<std::int32_t>(i + 1));
                EXPECT_EQ(righe[i].TIPO_ARTICOLO, TIPO_ARTICOLO::SV) << "no article code: no stock";
                EXPECT_EQ(righe[i].PERC_DEDUCIBILE, 100);
                EXPECT_EQ(righe[i].DESCRIZIONE.text(), consegnate[i].DESCRIZIONE.text());
            }
            EXPECT_TRUE(f.RICHIAMO->RMFE1->isEnabled());
            EXPECT_TRUE(f.RICHIAMO->RMFE2->isEnabled());
            // Taken after the recall and before the views, so the later comparison isolates what
            // viewing does to the working lines.
            const QByteArray righeRichiamate = dettagli();
            // Three views in a row. Together they must open TEMP1.XML, then TEMP2.XML, and show
            // one preview, whose closing is queued just before the choice that raises it.
            chooseOption(*f.RICHIAMO->RMFE1, 0);
            chooseOption(*f.RICHIAMO->RMFE2, 2);
            closePreviews(forms, 1, &anteprime);
            chooseOption(*f.RICHIAMO->RMFE1, 1);
            // the preview leaves the lines being registered as they were
            EXPECT_EQ(dettagli(), righeRichiamate);
            // The summary is checked once its page is shown. Comparing the search with `avviso`
            // works both ways: the text must appear in the two rows marked true and be absent from
            // the others. Both marked rows have the same figures, so one text serves for them.
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            EXPECT_EQ(f.RIEPILOGO->toPlainText().contains(QLatin1String(
                          "ATTENZIONE: il documento non corrisponde al riepilogo IVA della fattura elettronica:\n"
                          "   Aliquota 22,00%: righe 25,00 + IVA 5,50, fattura 27,00 + IVA 5,95")),
                      caso.avviso)
                << f.RIEPILOGO->toPlainText().toStdString();
            conferma(f);
            chiusa = !f.isVisible();
        });
        MessageScript messaggi;
        messaggi.allowUnscripted();
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_ACCOMPAGNATORIA));
        EXPECT_TRUE(chiusa);
        // The order counts as well as the paths, and an extra document opened by the recall or the
        // save would also fail here.
        EXPECT_EQ(aperti, (QStringList{joinPath(download, QStringLiteral("TEMP1.XML")),
                                       joinPath(download, QStringLiteral("TEMP2.XML"))}));
        EXPECT_EQ(anteprime, 1) << aperti.join(QLatin1Char('|')).toStdString();
        const auto testate = registrati();
        ASSERT_EQ(testate.size(), static_cast<std::size_t>(numero));
        const REC_DOCUMENTO& d = testate.back();
        EXPECT_EQ(d.TIPO, 13);
        EXPECT_EQ(d.CODICE_DITTA, FORNITORE);
        EXPECT_EQ(d.RIFERIMENTO.text().trimmed(), QString::fromLatin1(caso.numero));
        // no reception file: the delivery date became the invoice's date
        EXPECT_EQ(d.DATA_SDI, caso.data);
        // registered as invoiced, the VAT wholly deductible
        const QString cartellaAnno = joinPath(CARTELLA_BASE, QStringLiteral("2024"));
        // Computed again from the saved header and the saved lines, so the amounts are those
        // another part of the program would read later, not those shown by the form.
        const auto totali = dati::TOTALI_DEL_DOCUMENTO(
            d, files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno, CARTELLE_ACQUISTI[13], d.ID, "DTT")), true);
        EXPECT_DOUBLE_EQ(totali.imponibile, caso.imponibile);
        EXPECT_DOUBLE_EQ(totali.iva, caso.iva);
        EXPECT_EQ(totali.IMPONIBILE_DETRAIBILE[1], 0) << "nothing set apart as not deductible";
        EXPECT_EQ(totali.IVA_DETRAIBILE[1], 0);
        // services: nothing loaded into the warehouse
        EXPECT_TRUE(files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2024"), 0)).empty());
        EXPECT_EQ(files::fileExists(daRegistrare(nome)), !caso.spostato);
        // A moved file must have arrived byte for byte. For a file that stays, the message has to
        // name the other invoice: for the first of FPA03, at index 2, the date comes from index 3,
        // so it reads n. 456 del 20/01/2017.
        if (caso.spostato)
            EXPECT_EQ(readBytes(registrate(nome)), testo);
        else
            EXPECT_TRUE(messaggi.texts().contains(
                QStringLiteral("Il documento è registrato. Il file %1 resta in SDI_DA_REGISTRARE finché non sono "
                               "registrate anche le altre fatture che contiene: n. 456 del %2.")
                    .arg(nome, files::formatDayCount(casi[static_cast<std::size_t>(&caso - casi.data()) + 1].data))))
                << messaggi.texts().join('|').toStdString();
    }
}

// The recalled lines are typed lines: one is completed with an article, its lot
// and expiry on the lines page and stays where it is, another is deleted; the
// document registers what the page shows and loads the completed line alone.
TEST_F(Accompagnatoria, RecalledLinesAreCompletedAndDeletedOnTheLinesPage)
{
    // MALTO is described twice: here as an article, which makes it a raw material that needs a
    // lot, and below as a line with its VAT code, rate and deductible share.
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("MALTO"), [](REC_ARTICOLO& a) {
                            a.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
                            a.DESCRIZIONE = "MALTO PILS";
                            a.UNITA_MISURA = "KG";
                        })});
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("1DSC.CDF")),
                        std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("MALTO"), 0, [](REC_DETTAGLIO& d) {
                            d.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
                            d.DESCRIZIONE = "MALTO PILS";
                            d.UNITA_MISURA = "KG";
                            d.CODICE_IVA = "22";
                            d.ALIQUOTA_IVA = 22;
                            d.PERC_DEDUCIBILE = 100;
                        })});
    const QString nome = QStringLiteral("IT01234567890_FPR02_2018.xml");
    inAttesa(nome, readBytes(joinPath(kEsempi, nome)));
    bool chiusa = false;
    forms.then<Editore>([&](Editore& f) {
        activate(f);
        registrazione(f, QStringLiteral("12/03/2024"));
        richiama(forms, f);
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        // The invoice has two lines, so the page offers 3, the next free number. Typing 1 instead
        // goes back to the first recalled line.
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("3"));
        replaceText(f.RIGHE->NDETT, QStringLiteral("1"));
        f.RIGHE->CODICE->setFocus();
        EXPECT_FALSE(f.RIGHE->BCADE->isHidden()) << "a recalled line can be deleted";
        EXPECT_EQ(f.RIGHE->QUANTI->text(), QStringLiteral("5"));
        replaceText(f.RIGHE->CODICE, QStringLiteral("MALTO"));
        // Leaving the code field makes the page look up the article, and the lot field appears
        // because MALTO is a raw material. The lot can therefore be typed only after this step.
        f.RIGHE->QUANTI->setFocus();
        ASSERT_FALSE(f.RIGHE->CLOTTO->isHidden()) << "a raw material asks for its lot";
        replaceText(f.RIGHE->CLOTTO, QStringLiteral("L-24"));
        replaceText(f.RIGHE->DATSCA, QStringLiteral("31/12/2025"));
        replaceText(f.RIGHE->QUANTI, QStringLiteral("5"));
        click(f.RIGHE->BCONFdett);
        auto righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
        ASSERT_EQ(righe.size(), 2u) << "completed in its place, not appended";
        EXPECT_EQ(righe[0].CODICE.text().trimmed(), QStringLiteral("MALTO"));
        EXPECT_EQ(righe[0].TIPO_ARTICOLO, TIPO_ARTICOLO::MP);
        EXPECT_EQ(righe[0].LOTTO.text().trimmed(), QStringLiteral("L-24"));
        // the second line, of no article, deleted straight from its code field
        replaceText(f.RIGHE->NDETT, QStringLiteral("2"));
        f.RIGHE->CODICE->setFocus();
        EXPECT_EQ(f.RIGHE->CODICE->text(), QString());
        ASSERT_FALSE(f.RIGHE->BCADE->isHidden());
        f.RIGHE->BCADE->setFocus();
        click(f.RIGHE->BCADE);
        righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
        ASSERT_EQ(righe.size(), 1u);
        conferma(f);
        chiusa = !f.isVisible();
    });
    MessageScript messaggi;
    messaggi.allowUnscripted();
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_ACCOMPAGNATORIA));
    ASSERT_TRUE(chiusa) << messaggi.texts().join('|').toStdString();
    // One movement, not two: the completed line loads stock and the deleted one leaves no trace.
    const auto caricati = files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2024"), 0));
    ASSERT_EQ(caricati.size(), 1u);
    EXPECT_EQ(caricati[0].CODICE.text().trimmed(), QStringLiteral("MALTO"));
    EXPECT_EQ(caricati[0].LOTTO.text().trimmed(), QStringLiteral("L-24"));
    EXPECT_EQ(caricati[0].QUANTITA, 5);
    const REC_DOCUMENTO d = registrati().at(0);
    const auto totali = dati::TOTALI_DEL_DOCUMENTO(
        d,
        files::readRecords<REC_DETTAGLIO>(
            FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, QStringLiteral("2024")), CARTELLE_ACQUISTI[13], d.ID, "DTT")),
        true);
    // The whole invoice is worth 25,00, as the first test registers it. The deleted line took away
    // 20,00 and the completed one keeps its 5,00, so giving it an article and a lot did not alter
    // its amount.
    EXPECT_DOUBLE_EQ(totali.imponibile, 5);
}

// An invoice registered once is refused when recalled again, naming the
// document, into this editor or another; a new reading of the same file under
// another name changes nothing. The document being modified is not its own double.
TEST_F(Accompagnatoria, AnInvoiceAlreadyRegisteredIsRefusedNamingTheDocument)
{
    const QString nome = QStringLiteral("IT01234567890_AB001.xml");
    inAttesa(nome, fattura(QStringLiteral("01234567890")));
    useFromMenu<Editore>(forms, AZIONE_ACCOMPAGNATORIA, [&](Editore& f) {
        registrazione(f, QStringLiteral("12/03/2024"));
        richiama(forms, f);
        conferma(f);
    });
    // The rest of the test makes sense only with one document in the register, so a failure here
    // stops it.
    ASSERT_EQ(registrati().size(), 1u);
    ASSERT_TRUE(files::fileExists(registrate(nome)));
    // the same invoice downloaded again under another name
    inAttesa(QStringLiteral("IT01234567890_AB001_BIS.xml"), fattura(QStringLiteral("01234567890")));
    // Created after the first registration, so the texts compared below belong to the second
    // recall alone.
    MessageScript messaggi;
    messaggi.allowUnscripted();
    useFromMenu<Editore>(forms, AZIONE_ACCOMPAGNATORIA, [&](Editore& f) {
        rigaDigitata();
        registrazione(f, QStringLiteral("12/03/2024"), QStringLiteral("2"));
        // Taken after the typed line is written and just before the recall, so a refused recall
        // that cleared or replaced the lines would be noticed.
        const QByteArray righe = dettagli();
        richiama(forms, f);
        EXPECT_EQ(f.NUMSTR->text(), QString());
        EXPECT_EQ(dettagli(), righe);
        EXPECT_FALSE(f.RICHIAMO->RMFE1->isEnabled());
        // The refused recall leaves the form open, so the test has to close it itself.
        click(f.BABBANDONA);
    });
    // The whole list is compared: one message, with nothing before or after it. The file has a new
    // name here, so what recognises the double is the invoice's content and not the name of the
    // file.
    EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral(
                                    "La fattura n. FT-7 del 10/03/2024 è già registrata: carico da fattura "
                                    "accompagnatoria n. 1 del 12/03/2024.")});
    EXPECT_EQ(registrati().size(), 1u);
    EXPECT_TRUE(files::fileExists(daRegistrare(QStringLiteral("IT01234567890_AB001_BIS.xml"))));
}

// A document recalled and then emptied of its lines is refused at the summary
// and its file stays; a line that would load a code no article has, or a raw
// material without its lot, is refused, named, whatever put it there.
TEST_F(Accompagnatoria, AnEmptyRecallOrALineOfNoArticleIsRefusedAtTheSummary)
{
    // MALTO must exist as an article so that the last case fails for its missing lot and not for
    // an unknown code.
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("MALTO"), [](REC_ARTICOLO& a) {
                            a.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
                        })});
    const QString nome = QStringLiteral("IT01234567890_AB002.xml");
    inAttesa(nome, fattura(QStringLiteral("01234567890")));
    struct Caso {
        const char* nome;
        std::vector<REC_DETTAGLIO> righe;
        QString messaggio;
    };
    // The lines of the last two cases have a quantity, a price and a rate, worth 2 x 5 = 10,00, so
    // they pass the check for an empty document. What remains wrong is the one thing the message
    // names.
    const std::vector<Caso> casi = {
        {"nessuna riga", {},
         QStringLiteral("Il documento non ha righe o il suo totale è zero, mentre la fattura elettronica richiamata "
                        "n. FT-7 del 10/03/2024 ne ha: inserisci le righe prima di confermare.")},
        {"codice che non è un articolo",
         {dettaglio(1, QStringLiteral("XYZ-99"), 2, [](REC_DETTAGLIO& r) {
             r.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
             r.DESCRIZIONE = "MALTO PILS";
             r.ALIQUOTA_IVA = 22;
             r.PREZZO = 5;
         })},
         QStringLiteral("La riga 1 (MALTO PILS) caricherebbe in magazzino il codice \"XYZ-99\", che non è un "
                        "articolo dell'anagrafica: scegli l'articolo o cancella la riga.")},
        {"materia prima senza lotto",
         {dettaglio(1, QStringLiteral("MALTO"), 2, [](REC_DETTAGLIO& r) {
             r.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
             r.DESCRIZIONE = "MALTO PILS";
             r.ALIQUOTA_IVA = 22;
             r.PREZZO = 5;
         })},
         QStringLiteral("La riga 1 (MALTO PILS) è una materia prima senza lotto: Lotto obbligatorio.")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        useFromMenu<Editore>(forms, AZIONE_ACCOMPAGNATORIA, [&](Editore& f) {
            registrazione(f, QStringLiteral("12/03/2024"));
            richiama(forms, f);
            // Replaces the working lines behind the form's back, after the recall. This avoids the
            // checks of the lines page and proves that the summary examines the lines by itself.
            files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), caso.righe);
            conferma(f);
            EXPECT_TRUE(f.isVisible());
            // The cases share the fixture's folder, so the form is abandoned and the file must
            // still be waiting for the next case to recall it.
            click(f.BABBANDONA);
        });
        // the refusal says why, and no bare "ERRORE" follows it
        EXPECT_EQ(messaggi.texts().value(0), caso.messaggio) << messaggi.texts().join('|').toStdString();
        // The same refusal may be shown more than once, because changing page and confirming can
        // both raise it. The check accepts repeats but no message with a different text.
        EXPECT_EQ(messaggi.texts().count(caso.messaggio), messaggi.texts().size())
            << messaggi.texts().join('|').toStdString();
        EXPECT_TRUE(registrati().empty());
        EXPECT_TRUE(files::fileExists(daRegistrare(nome)));
    }
}

// Moving the file comes after the save and does not undo it: in all three cases the form closes
// and one document is registered. A missing folder is created, a copy already there under the same
// name is kept, and a move that cannot be done leaves the file waiting and gives a warning.
TEST_F(Accompagnatoria, TheRecalledFileLeavesTheWaitingFolderOnlyAsTheSaveAllows)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        bool attesaRimasta;   // the file still waits in SDI_DA_REGISTRARE
        QString avviso;       // the start of the warning, empty: none
    };
    const QString nome = QStringLiteral("IT01234567890_AB001.xml");
    const std::vector<Caso> casi = {
        {"cartella creata", [] {}, false, {}},
        {"nome già registrato",
         [&] {
             files::ensureFolderTree(registrate());
             writeBytesFile(registrate(nome), "copia registrata");
         },
         false, {}},
        {"al posto della cartella un file",
         [] { writeBytesFile(registrate(), "non una cartella"); }, true,
         QStringLiteral("Il documento è registrato, ma il file IT01234567890_AB001.xml non è stato spostato")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder pulita;
        semina();
        // Must run after the new folder is in place, because it writes through registrate(), which
        // follows the current data folder.
        caso.prepara();
        // What was there before the save, or empty when there was nothing. The empty value also
        // tells the checks below which case they are in, so a prepared copy must have some
        // content.
        const QByteArray prima = files::fileExists(registrate(nome)) ? readBytes(registrate(nome)) : QByteArray();
        inAttesa(nome, fattura(QStringLiteral("01234567890")));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        bool chiusa = false;
        forms.then<Editore>([&](Editore& f) {
            activate(f);
            registrazione(f, QStringLiteral("12/03/2024"));
            richiama(forms, f);
            conferma(f);
            chiusa = !f.isVisible();
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_ACCOMPAGNATORIA));
        EXPECT_TRUE(chiusa);
        EXPECT_EQ(registrati().size(), 1u);
        EXPECT_EQ(files::fileExists(daRegistrare(nome)), caso.attesaRimasta);
        // With an earlier copy the waiting file has left its folder, yet the earlier content must
        // not be overwritten. Without one, the moved file must equal the invoice. When the move
        // fails there is nothing to compare.
        if (!prima.isEmpty())
            EXPECT_EQ(readBytes(registrate(nome)), prima);
        else if (!caso.attesaRimasta)
            EXPECT_EQ(readBytes(registrate(nome)), fattura(QStringLiteral("01234567890")));
        if (caso.avviso.isEmpty())
            EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join('|').toStdString();
        else
            EXPECT_TRUE(messaggi.texts().size() == 1 && messaggi.texts().front().startsWith(caso.avviso))
                << messaggi.texts().join('|').toStdString();
        // The forms are discarded while this case's folder still exists and registered again, so
        // that the next case opens new ones on its own folder.
        ui::destroyForms();
        REGISTRA_FORMS_PURCHASES();
    }
}

// The file is good when the list reads it and has changed by the time it is converted, so the
// failure comes after the choice. The user must be told why, and nothing already on the form may
// be lost: supplier, number, dates, identifier and lines.
TEST_F(Accompagnatoria, AFileThatCannotBeConvertedShowsItsReasonAndLeavesTheFormAsItWas)
{
    struct Caso {
        const char* nome;
        QString file;
        QByteArray listato;   // what the list reads
        QByteArray convertito; // what the file holds when it is converted
        QString motivo;       // a part of the reason shown
    };
    // The same invoice serves as plain XML and inside a signed envelope. Half of that envelope
    // makes the second case, and its first 40 bytes make the file that cannot even be listed.
    const QByteArray buona = fattura(QStringLiteral("01234567890"));
    const QByteArray firmata = test_firma::firmatoDer(buona);
    const std::vector<Caso> casi = {
        {"DOCTYPE", QStringLiteral("A_FORNITORE.xml"), buona,
         fattura(QStringLiteral("01234567890"), QStringLiteral("X"), QStringLiteral("2024-03-10"),
                 QStringLiteral("<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>")),
         QStringLiteral("DOCTYPE")},
        {"p7m troncato", QStringLiteral("A_FORNITORE.xml.p7m"), firmata, firmata.left(firmata.size() / 2),
         QStringLiteral("A_FORNITORE.xml.p7m")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder pulita;
        semina();
        inAttesa(caso.file, caso.listato);
        // a signed file cut short from the start: left out of the list, and told
        inAttesa(QStringLiteral("Z_ROTTA.xml.p7m"), firmata.left(40));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        useFromMenu<Editore>(forms, AZIONE_ACCOMPAGNATORIA, [&](Editore& f) {
            rigaDigitata();
            registrazione(f, QStringLiteral("12/03/2024"));
            // Each value set from here on differs from what the invoice would bring: supplier 2
            // instead of 1, 11/03/2024 instead of 10/03/2024, B-1 instead of FT-7. A recall that
            // filled in even one field before failing would be noticed.
            forms.then<TFLISTVIEW>(pickRecord(ALTRO));
            click(f.BLISTA);
            replaceText(f.DATREG, QStringLiteral("11/03/2024"));
            replaceText(f.NUMSTR, QStringLiteral("B-1"));
            replaceText(f.RICHIAMO->ID_SDI, QStringLiteral("77"));
            const QByteArray righe = dettagli();
            const QString consegna = f.RICHIAMO->DATPEC->text();
            // The content is swapped while the list is open, after it has been read and before the
            // choice is made. Swapping it earlier would keep the file out of the list and the
            // conversion would not be reached.
            forms.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
                writeBytesFile(daRegistrare(caso.file), caso.convertito);
                pickRecord(1)(l);
            });
            click(f.RICHIAMO->BRFE);
            EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("B-1"));
            EXPECT_EQ(f.DATREG->text(), QStringLiteral("11/03/2024"));
            EXPECT_EQ(f.ID_CLIENTE, ALTRO);
            EXPECT_EQ(f.RICHIAMO->ID_SDI->text(), QStringLiteral("77"));
            EXPECT_EQ(f.RICHIAMO->DATPEC->text(), consegna);
            EXPECT_EQ(dettagli(), righe);
            EXPECT_FALSE(f.RICHIAMO->RMFE1->isEnabled());
        });
        const QStringList testi = messaggi.texts();
        // Two messages in this order: the list reporting the file it left out, then the conversion
        // reporting the chosen one. This is an ASSERT because the lines below index both.
        ASSERT_EQ(testi.size(), 2) << testi.join('|').toStdString();
        EXPECT_TRUE(testi[0].startsWith(QLatin1String("Questi file non sono stati elencati:")));
        EXPECT_TRUE(testi[0].contains(QLatin1String("Z_ROTTA.xml.p7m")));
        // The colon follows a file name in that message. The chosen file was readable when the
        // list was made, so it must not be among those left out.
        EXPECT_FALSE(testi[0].contains(caso.file + QLatin1Char(':')));
        EXPECT_TRUE(testi[1].contains(caso.motivo)) << testi[1].toStdString();
        EXPECT_TRUE(files::fileExists(daRegistrare(caso.file)));
        ui::destroyForms();
        REGISTRA_FORMS_PURCHASES();
    }
}

// The invoice is dated 10/03/2024 and was delivered on 12/03/2024. Registering it on the 11th is
// refused, because the delivery would come later, and registering it on the 12th is accepted, so
// the limit includes the day itself. The accepted document is then modified to a delivery on the
// 11th, which lies between the two dates.
TEST_F(Accompagnatoria, TheDeliveryDateLiesFromTheInvoiceDateToTheRegistrationAndAChangeIsSaved)
{
    struct Caso {
        const char* nome;
        QString registrazione;
        bool passa;
    };
    const std::vector<Caso> casi = {
        {"registrata prima della consegna", QStringLiteral("11/03/2024"), false},
        {"registrata il giorno della consegna", QStringLiteral("12/03/2024"), true},
    };
    const QString nome = QStringLiteral("IT01234567890_CD002.xml");
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder pulita;
        semina();
        // accented letters in Windows-1252, what it cannot hold as "?"
        inAttesa(nome, fattura(QStringLiteral("01234567890"), QStringLiteral("Malto d'orzo àèé € 漢")));
        // The reception file is found through the name it shares with the invoice. Its date takes
        // precedence over the invoice's own, so the form shows 12/03/2024 and not 10/03/2024.
        ricevuta(QStringLiteral("IT01234567890_CD002"), QStringLiteral("4242"), QStringLiteral("12/03/2024"));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        bool chiusa = false;
        forms.then<Editore>([&](Editore& f) {
            activate(f);
            registrazione(f, caso.registrazione);
            richiama(forms, f);
            EXPECT_EQ(f.RICHIAMO->DATPEC->text(), QStringLiteral("12/03/2024"));
            EXPECT_EQ(f.RICHIAMO->ID_SDI->text(), QStringLiteral("4242"));
            const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
            ASSERT_EQ(righe.size(), 1u);
            // Compared as bytes, since the text form would hide the encoding. Each accented letter
            // takes one byte (E0, E8, E9), the euro sign becomes 80 and the Chinese character,
            // which has no place in that code page, becomes a question mark.
            EXPECT_EQ(righe[0].DESCRIZIONE.trimmedBytes(), std::string("Malto d'orzo \xe0\xe8\xe9 \x80 ?"));
            conferma(f);
            chiusa = !f.isVisible();
            // A refusal brings the form back to the page with the dates. The page is checked
            // before abandoning, because afterwards there is no open form to ask.
            if (!chiusa) {
                EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet1);
                click(f.BABBANDONA);
            }
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_ACCOMPAGNATORIA));
        EXPECT_EQ(chiusa, caso.passa);
        // Written as an equality so that the message must appear in the refused case and must be
        // absent from the accepted one.
        EXPECT_EQ(messaggi.texts().contains(MESSAGGIO_DATA_CONSEGNA()), !caso.passa)
            << messaggi.texts().join('|').toStdString();
        if (!caso.passa) {
            EXPECT_TRUE(registrati().empty());
            EXPECT_TRUE(files::fileExists(daRegistrare(nome)));
            ui::destroyForms();
            REGISTRA_FORMS_PURCHASES();
            continue;
        }
        ASSERT_EQ(registrati().size(), 1u);
        EXPECT_EQ(registrati()[0].DATA_SDI, giorno(2024, 3, 12));
        const QString cartellaAnno = joinPath(CARTELLA_BASE, QStringLiteral("2024"));
        // The identifier is kept in a file of its own beside the lines, named after document 1,
        // and not in the register record.
        EXPECT_EQ(files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno, CARTELLE_ACQUISTI[13], 1, "DGD"))
                      .at(0)
                      .IDENTIFICATIVO_SDI.text()
                      .trimmed(),
                  QStringLiteral("4242"));

        // modified through the chooser: the stored dates shown, a new delivery date saved
        bool modificata = false;
        // Two forms are involved: the chooser finds document 1 of 2024 and its confirmation opens
        // the editor. The editor's steps are passed as `meanwhile`, so that they are queued before
        // the chooser's click needs them.
        useFromMenu<TFACQ_SCEGLI>(
            forms, AZIONE_MODIFICA_ACCOMPAGNATORIA,
            [&](TFACQ_SCEGLI& s) {
                typeYear(s, QStringLiteral("2024"));
                chooseId(s, 1);
                click(s.BCONF);
            },
            {.meanwhile = [&](DialogScript& script) {
                script.then<Editore>([&](Editore& f) {
                    activate(f);
                    EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Registra CARICO da fattura accompagnatoria"));
                    EXPECT_EQ(f.RICHIAMO->DATPEC->text(), QStringLiteral("12/03/2024"));
                    EXPECT_EQ(f.RICHIAMO->ID_SDI->text(), QStringLiteral("4242"));
                    // A new recall is possible on a stored document, but the views stay disabled
                    // because no invoice has been recalled since this form was opened.
                    EXPECT_TRUE(f.RICHIAMO->BRFE->isEnabled());
                    EXPECT_FALSE(f.RICHIAMO->RMFE1->isEnabled());
                    replaceText(f.RICHIAMO->DATPEC, QStringLiteral("11/03/2024"));
                    replaceText(f.NOTDOC, QString());
                    conferma(f);
                    modificata = !f.isVisible();
                });
            }});
        EXPECT_TRUE(modificata);
        ASSERT_EQ(registrati().size(), 1u);
        // Still one record in the register, with the new date: the change rewrote the document and
        // did not add another.
        EXPECT_EQ(registrati()[0].DATA_SDI, giorno(2024, 3, 11));
    }
}

// A supplier chosen by hand does not survive a recall that finds none, otherwise the document
// would be registered under the wrong party. The empty VAT number is a case apart: party 3 has
// none either, and the two blanks must not be taken as a match.
TEST_F(Accompagnatoria, TheSupplierIsFoundOnlyByAVatNumberThereAndNoneFoundClearsTheOneChosen)
{
    struct Caso {
        const char* nome;
        QString partitaIva;
        QString messaggio;
    };
    const std::vector<Caso> casi = {
        {"partita IVA di nessuna ditta", QStringLiteral("99999999999"),
         QStringLiteral("Nessuna ditta ha la partita IVA 99999999999: scegli il fornitore dall'elenco")},
        {"partita IVA vuota", QString(),
         QStringLiteral("La fattura non riporta la partita IVA del fornitore: sceglilo dall'elenco")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder pulita;
        semina();
        inAttesa(QStringLiteral("IT99999999999_EF003.xml"), fattura(caso.partitaIva));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        bool elencoAperto = false;
        useFromMenu<Editore>(forms, AZIONE_ACCOMPAGNATORIA, [&](Editore& f) {
            registrazione(f, QStringLiteral("12/03/2024"));
            forms.then<TFLISTVIEW>(pickRecord(ALTRO));
            click(f.BLISTA);
            // Proves that a supplier was really chosen, so the 0 found after the recall means it
            // was cleared and not that it had never been set.
            ASSERT_EQ(f.ID_CLIENTE, ALTRO);
            richiama(forms, f);
            // The invoice itself is accepted: its number arrives even though the supplier is
            // unknown. The missing party stops the form later, at the change of page.
            EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("FT-7"));
            EXPECT_EQ(f.ID_CLIENTE, 0);
            EXPECT_TRUE(f.INTESTATARIO->toPlainText().isEmpty());
            // the header check asks for the supplier
            forms.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
                // Records that the form opened the list on its own, then leaves it without a
                // choice, so the form still has no supplier and has to stay on the first page.
                elencoAperto = true;
                pickRecord(-1)(l);
            });
            f.PCBOLLA->setCurrentWidget(f.TabSheet2);
            EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet1);
        });
        EXPECT_TRUE(elencoAperto);
        // The first message alone is compared, since the header check may add others. With no
        // message at all, value(0) gives an empty text and the check fails without going out of
        // range.
        EXPECT_EQ(messaggi.texts().value(0), caso.messaggio) << messaggi.texts().join('|').toStdString();
        ui::destroyForms();
        REGISTRA_FORMS_PURCHASES();
    }
}

// Whether the save fails at its first step or at its second, after one has succeeded, the outcome
// must be the same: no document in the register, the file still waiting, and the form as it was,
// ready to try again.
TEST_F(Accompagnatoria, ARefusedSaveKeepsTheFormAndMovesNoFile)
{
    const QString nome = QStringLiteral("IT01234567890_GH004.xml");
    for (const int passo : {1, 2}) {
        SCOPED_TRACE(passo);
        TempFolder pulita;
        semina();
        inAttesa(nome, fattura(QStringLiteral("01234567890")));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        useFromMenu<Editore>(forms, AZIONE_ACCOMPAGNATORIA, [&](Editore& f) {
            registrazione(f, QStringLiteral("12/03/2024"));
            richiama(forms, f);
            // The page is changed before the fault is armed, so that the steps counted are those
            // of the confirmation and not those of the page change. The lines are also read after
            // it, in the state the save finds them.
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            const QByteArray righe = dettagli();
            files::FaultInjection::failAtStep(passo);
            click(f.BCONF);
            // Disarmed straight after the click, so that the checks and the closing of the form
            // work on files normally.
            files::FaultInjection::reset();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("FT-7"));
            EXPECT_EQ(f.ID_CLIENTE, FORNITORE);
            // The views are still enabled, which shows that the form still holds the recalled
            // invoice and a second confirmation would not need a new recall.
            EXPECT_TRUE(f.RICHIAMO->RMFE1->isEnabled());
            EXPECT_EQ(dettagli(), righe);
        });
        EXPECT_FALSE(messaggi.texts().isEmpty());
        EXPECT_TRUE(registrati().empty());
        EXPECT_TRUE(files::fileExists(daRegistrare(nome)));
        EXPECT_FALSE(files::fileExists(registrate(nome)));
        ui::destroyForms();
        REGISTRA_FORMS_PURCHASES();
    }
}

// An invoice whose amounts are in dollars is not taken as if they were euro:
// the recall is refused naming the currency, the form and the file stay.
TEST_F(Accompagnatoria, AnInvoiceInAnotherCurrencyIsRefusedNamingIt)
{
    const QString nome = QStringLiteral("IT01234567890_DOLLARI.xml");
    inAttesa(nome, fileDiFornitore(nome));
    MessageScript messaggi;
    messaggi.allowUnscripted();
    useFromMenu<Editore>(forms, AZIONE_ACCOMPAGNATORIA, [&](Editore& f) {
        rigaDigitata();
        registrazione(f, QStringLiteral("12/03/2024"));
        // The typed line must survive the refusal byte for byte: the currency is checked before
        // anything on the form or in the working lines is replaced.
        const QByteArray righe = dettagli();
        richiama(forms, f);
        EXPECT_EQ(f.NUMSTR->text(), QString());
        EXPECT_EQ(f.ID_CLIENTE, 0);
        EXPECT_EQ(dettagli(), righe);
        EXPECT_FALSE(f.RICHIAMO->RMFE1->isEnabled());
    });
    // Joining the texts checks their number too: a second message would add a bar and its text,
    // and the comparison would fail with everything shown.
    EXPECT_EQ(messaggi.texts().join(QLatin1Char('|')).toStdString(),
              "La fattura n. US-77 del 10/03/2024 ha gli importi in USD, non in euro: i documenti di acquisto sono in "
              "euro e non possono richiamarla. Registrala a mano con gli importi convertiti in euro al cambio.");
    EXPECT_TRUE(registrati().empty());
    EXPECT_TRUE(files::fileExists(daRegistrare(nome)));
}

// A professional's pension-fund contribution is registered as a line of its
// rate: the document is what the invoice's VAT summary says, no warning.
TEST_F(Accompagnatoria, APensionFundContributionIsALineAndTheDocumentEqualsTheInvoice)
{
    const QString nome = QStringLiteral("IT01234567890_CASSA.xml");
    inAttesa(nome, fileDiFornitore(nome));
    MessageScript messaggi;
    const bool chiusa = registraRichiamata(forms, messaggi, [](Editore& f) {
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        EXPECT_FALSE(f.RIEPILOGO->toPlainText().contains(QLatin1String("ATTENZIONE")))
            << f.RIEPILOGO->toPlainText().toStdString();
        // The figures agree with each other: 22% of 1.872,00 is 411,84. The same two amounts are
        // then computed again from the saved files, so the page and the stored document must
        // match.
        EXPECT_EQ(f.IMP4->text().toStdString(), "1.872,00");
        EXPECT_EQ(f.IVA4->text().toStdString(), "411,84");
    });
    ASSERT_TRUE(chiusa) << messaggi.texts().join('|').toStdString();
    ASSERT_EQ(registrati().size(), 1u);
    const auto totali = dati::TOTALI_DEL_DOCUMENTO(registrati()[0], righeRegistrate(registrati()[0]), true);
    EXPECT_DOUBLE_EQ(totali.imponibile, 1872);
    EXPECT_DOUBLE_EQ(totali.iva, 411.84);
}

// A line of any nature finds its zero-rate code in a new data folder's VAT
// rates and is registered with it; where the table has none, the summary
// names the lines, the save is refused, and once the codes are there a new
// recall registers the document.
TEST_F(Accompagnatoria, EveryNatureFindsItsCodeAndALineOfNoneKeepsTheDocumentUnsaved)
{
    const QString nome = QStringLiteral("IT01234567890_NATURE.xml");
    // in the data folder of the moment
    const auto aliquote = [] { return joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")); };
    // Goes from a line's VAT code back to its nature: it takes the record with that code and a
    // rate of 0 and returns the part of its description before " - ", so a text starting with
    // "N2.1 - " gives N2.1. A code not found, or one with a rate above 0, gives an empty text,
    // which matches no nature.
    const auto codiceDellaNatura = [&](const QString& codice) {
        for (const REC_TABELLA& a : files::readRecords<REC_TABELLA>(aliquote()))
            if (a.STR200.text().trimmed() == codice && a.DOUBL[0] == 0)
                return a.STR250.text().trimmed().section(QStringLiteral(" - "), 0, 0);
        return QString();
    };
    // Used on the working lines after a recall and on the registered lines after a save, so a code
    // lost between the two would be found. The count of 21 keeps an empty list from passing.
    const auto lineeConIlCodiceDellaLoroNatura = [&](const std::vector<REC_DETTAGLIO>& righe) {
        EXPECT_EQ(righe.size(), 21u);
        for (const REC_DETTAGLIO& r : righe)
            EXPECT_EQ(codiceDellaNatura(r.CODICE_IVA.text().trimmed()), r.NATURA.text().trimmed())
                << r.DESCRIZIONE.text().trimmed().toStdString();
    };

    // a new data folder's tables
    files::removeFile(aliquote());
    dati::CREA_TABELLE_INIZIALI();
    // Kept in memory because the second half works in another folder, where these bytes are
    // written back to supply the missing codes.
    const QByteArray tabellaIniziale = readBytes(aliquote());
    inAttesa(nome, fileDiFornitore(nome));
    MessageScript messaggi;
    messaggi.allowUnscripted();
    useFromMenu<Editore>(forms, AZIONE_ACCOMPAGNATORIA, [&](Editore& f) {
        registrazione(f, QStringLiteral("12/03/2024"));
        richiama(forms, f);
        lineeConIlCodiceDellaLoroNatura(files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))));
        conferma(f);
    });
    EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join('|').toStdString();
    ASSERT_EQ(registrati().size(), 1u);
    lineeConIlCodiceDellaLoroNatura(righeRegistrate(registrati()[0]));

    // a table of the rates above 0 alone
    TempFolder pulita;
    semina();
    inAttesa(nome, fileDiFornitore(nome));
    MessageScript rifiuto;
    // Follows the user's path within one form: the summary lists the lines, the save is refused,
    // the table is completed, the invoice is recalled again. The save that succeeds is the one
    // registraRichiamata makes after this function returns.
    const bool chiusa = registraRichiamata(forms, rifiuto, [&](Editore& f) {
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        const QString riepilogo = f.RIEPILOGO->toPlainText();
        EXPECT_TRUE(riepilogo.contains(QLatin1String(
            "MANCA IL CODICE IVA: nessun codice delle Aliquote IVA ha l'aliquota e la natura di queste righe:\n"
            "   riga 1 (OPERAZIONE N1), aliquota 0,00%, natura N1\n")))
            << riepilogo.toStdString();
        EXPECT_TRUE(riepilogo.endsWith(QLatin1String("   riga 21 (OPERAZIONE N7), aliquota 0,00%, natura N7")))
            << riepilogo.toStdString();
        conferma(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(registrati().empty());
        // the codes added to the table, the invoice recalled again
        writeBytesFile(aliquote(), tabellaIniziale);
        // Needed because the codes are assigned at the recall: completing the table does not touch
        // the lines already taken. The invoice is not refused as a double, since the first attempt
        // registered nothing.
        richiama(forms, f);
    });
    // The message names three lines and counts the others: 21 - 3 = 18.
    const QString messaggio = QStringLiteral(
        "21 righe della fattura elettronica non hanno un codice IVA: riga 1 (OPERAZIONE N1), aliquota 0,00%, natura "
        "N1; riga 2 (OPERAZIONE N2.1), aliquota 0,00%, natura N2.1; riga 3 (OPERAZIONE N2.2), aliquota 0,00%, natura "
        "N2.2 e altre 18. Nessun codice delle Aliquote IVA ne ha l'aliquota e la natura: aggiungili alle Aliquote IVA e "
        "richiama di nuovo la fattura, o scegli il codice di ogni riga nella pagina dei dettagli.");
    EXPECT_TRUE(rifiuto.texts().contains(messaggio)) << rifiuto.texts().join('|').toStdString();
    EXPECT_TRUE(chiusa) << rifiuto.texts().join('|').toStdString();
    ASSERT_EQ(registrati().size(), 1u);
    lineeConIlCodiceDellaLoroNatura(righeRegistrate(registrati()[0]));
}

// A line's lot and expiry are those of the entries that name a lot (the
// first), never a letter of intent's; the document falls due on the invoice's
// last installment, and the payments due list it from that day.
TEST_F(Accompagnatoria, LotsExpiriesAndTheDueDateComeFromTheInvoice)
{
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("MALTO"), [](REC_ARTICOLO& a) {
                            a.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
                            a.DESCRIZIONE = "MALTO";
                            a.UNITA_MISURA = "KG";
                        })});
    const QString nome = QStringLiteral("IT01234567890_LOTTI.xml");
    inAttesa(nome, fileDiFornitore(nome));
    MessageScript messaggi;
    // The due date is checked on the form before the save and again in the stored document below,
    // so a date shown but not saved would be caught.
    const bool chiusa = registraRichiamata(
        forms, messaggi, [](Editore& f) { EXPECT_EQ(f.DTSCPG->text().toStdString(), "30/06/2024"); });
    ASSERT_TRUE(chiusa) << messaggi.texts().join('|').toStdString();
    ASSERT_EQ(registrati().size(), 1u);
    const REC_DOCUMENTO d = registrati()[0];
    EXPECT_EQ(d.DATA_SCADENZA, giorno(2024, 6, 30));
    QStringList lotti;
    for (const REC_DETTAGLIO& r : righeRegistrate(d))
        lotti << r.LOTTO.text().trimmed() + QLatin1Char(' ') + files::formatDayCount(r.SCADENZA_LOTTO);
    EXPECT_EQ(lotti.join(QLatin1Char('|')).toStdString(), "L-2403 30/09/2025|L-2404 31/12/2025");
    // The movements must have the same lots as the lines, each with its own quantity: 100 for
    // L-2403 and 50 for L-2404.
    QStringList caricati;
    for (const REC_ARTICOLO& m : files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2024"), 0)))
        caricati << m.LOTTO.text().trimmed() + QLatin1Char(':') + QString::number(m.QUANTITA);
    EXPECT_EQ(caricati.join(QLatin1Char('|')).toStdString(), "L-2403:100|L-2404:50");

    // The two days differ by one and the period covers the whole year, so the current day alone
    // decides. On 29/06/2024 the document is not yet listed, and on 30/06/2024, the due day
    // itself, it is.
    for (const auto& [oggi, elencata] : {std::pair{giorno(2024, 6, 29), false}, std::pair{giorno(2024, 6, 30), true}}) {
        dati::CriteriPagamentiDaFare criteri;
        criteri.periodo = {giorno(2024, 1, 1), giorno(2024, 12, 31), 2024, 2024};
        criteri.oggi = oggi;
        EXPECT_EQ(dati::PAGAMENTI_DA_FARE(criteri).size(), elencata ? 1u : 0u) << files::formatDayCount(oggi).toStdString();
    }
}

// A file of a thousand invoices: each save says how many still wait and names
// a few, not all of them.
TEST_F(Accompagnatoria, AFileOfAThousandInvoicesSaysHowManyWaitAndNamesAFew)
{
    const QByteArray una = fattura(QStringLiteral("01234567890"));
    // The file is built from three pieces of a single invoice: what precedes the body, the body
    // repeated, and what follows it. The 25 added to the end is the length of the closing tag, so
    // that the tag is copied with each body.
    const qsizetype inizio = una.indexOf("<FatturaElettronicaBody>");
    const qsizetype fine = una.indexOf("</FatturaElettronicaBody>") + 25;
    QByteArray mille = una.left(inizio);
    // Each copy gets its own number from 1 to 1000 in place of FT-7. This depends on the number
    // being written exactly as searched for; if it were not, the copies would all be the same
    // invoice.
    for (int n = 1; n <= 1000; ++n)
        mille += una.mid(inizio, fine - inizio).replace("<Numero>FT-7</Numero>", "<Numero>" + QByteArray::number(n) + "</Numero>");
    mille += una.mid(fine);
    const QString nome = QStringLiteral("IT01234567890_MILLE.xml");
    inAttesa(nome, mille);
    MessageScript messaggi;
    messaggi.allowUnscripted();
    useFromMenu<Editore>(forms, AZIONE_ACCOMPAGNATORIA, [&](Editore& f) {
        registrazione(f, QStringLiteral("12/03/2024"));
        richiama(forms, f);
        // Choosing the first entry must bring invoice 1, because the message below counts on 2, 3
        // and 4 being the first ones still waiting.
        ASSERT_EQ(f.NUMSTR->text(), QStringLiteral("1"));
        conferma(f);
    });
    EXPECT_EQ(registrati().size(), 1u);
    // One of the 1000 is registered, so 999 wait; three are named and 999 - 3 = 996 are only
    // counted.
    EXPECT_EQ(messaggi.texts().join(QLatin1Char('|')).toStdString(),
              "Il documento è registrato. Il file IT01234567890_MILLE.xml resta in SDI_DA_REGISTRARE finché non sono "
              "registrate anche le altre 999 fatture che contiene: n. 2 del 10/03/2024, n. 3 del 10/03/2024, n. 4 del "
              "10/03/2024 e altre 996.");
    EXPECT_TRUE(files::fileExists(daRegistrare(nome)));
}

// Under reverse charge the VAT is self-assessed: the supplier is owed the
// taxable alone, on the payments page and in the payments due.
TEST_F(Accompagnatoria, UnderReverseChargeTheSupplierIsOwedTheTaxableAlone)
{
    inAttesa(QStringLiteral("IT01234567890_RC.xml"), fattura(QStringLiteral("01234567890")));
    MessageScript messaggi;
    const bool chiusa = registraRichiamata(forms, messaggi, [](Editore& f) {
        // Choosing this option is what turns the registered value into "R". It comes before the
        // two pages are shown, so their amounts are already those of reverse charge.
        chooseOption(*f.ESIIVA, 1);
        f.PCBOLLA->setCurrentWidget(f.TabSheet4);
        // The document's total still includes the VAT, 20,00 + 4,40 = 24,40, while the amount to
        // pay leaves it out. Both pages must show the same pair.
        EXPECT_EQ(f.TOT3->text().toStdString(), "24,40");
        EXPECT_EQ(f.DAPAG3->text().toStdString(), "20,00");
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        EXPECT_EQ(f.TOT4->text().toStdString(), "24,40");
        EXPECT_EQ(f.DAPAG4->text().toStdString(), "20,00");
    });
    ASSERT_TRUE(chiusa) << messaggi.texts().join('|').toStdString();
    ASSERT_EQ(registrati().size(), 1u);
    EXPECT_EQ(registrati()[0].ESIGIBILITA_IVA.text(), QStringLiteral("R"));
    dati::CriteriPagamentiDaFare criteri;
    criteri.periodo = {giorno(2024, 1, 1), giorno(2024, 12, 31), 2024, 2024};
    // All due dates are asked for, so no current day has to be set and the document is listed
    // whenever it falls due.
    criteri.scadenze = dati::ScadenzeCercate::TUTTE;
    const auto dovute = dati::PAGAMENTI_DA_FARE(criteri);
    ASSERT_EQ(dovute.size(), 1u);
    EXPECT_DOUBLE_EQ(dovute[0].importo, 20);
    EXPECT_DOUBLE_EQ(dovute[0].daPagare, 20);
}
