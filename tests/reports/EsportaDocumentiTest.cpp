// The CSV exports of sales documents: the invoices and credit notes
// ("EXP_FATTURE.CSV"), the delivery notes ("EXP_NOTE_CONS.CSV") and the
// transport documents ("EXP_DOCUMENTI.CSV"). The lines of a small fixture
// worked out by hand (tests/fixtures/esporta_vendite.txt); from the menu each
// action's caption, register and file opened at once, the deposit chosen
// first, the periods refused, and what a damaged file or a refused document
// leaves behind. Their files of the shared fixture are golden cases
// (tests/golden/FFAT_ESPORTA_CSV-*, FNOTA_ESPORTA_CSV-*, FDOC_ESPORTA_CSV_TRASPORTO-*).

#include "reports/UDOC_ESPORTA_CSV_TRASPORTO.h"
#include "reports/UFAT_ESPORTA_CSV.h"
#include "reports/UFORMS_REPORTS.h"
#include "reports/UNOTA_ESPORTA_CSV.h"

#include "core/UCSV.h"
#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/DateEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/OpenedDocuments.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>

namespace test_esporta_vendite {

// "Esporta i dati in CSV (excel)" under each register of the menu.
constexpr int FATTURE_XAB = 183;      // MODO 1
constexpr int FATTURE_DDT = 193;      // MODO 2
constexpr int IMMEDIATE = 167;        // MODO 3
constexpr int CARTA_FISCALE = 133;    // MODO 4
constexpr int CARTA_SEMPLICE = 150;   // MODO 5
constexpr int NOTE_CREDITO = 205;     // MODO 7
constexpr int ACCOMPAGNATORIE = 142;  // MODO 10
constexpr int TUTTE = 336;            // MODO 20
// An action that goes through the chooser needs a deposit passed to esportaDaMenu. The other
// invoice actions are run without one, and DEPOSITO_DOCUMENTO is then expected to be 0.
constexpr int FUORI_SEDE = 158;       // the deposit chooser, then MODO 19
constexpr int NOTE_CONSEGNA = 328;
// From here the MODO is the one SCRIVI_CSV_ESPORTA_TRASPORTO takes. It is a separate numbering
// from that of the invoices, so a 1 or a 2 means a different register in each export.
constexpr int TRASPORTO_XAB = 79;     // MODO 1
constexpr int TRASPORTO_DDT = 100;    // MODO 2
constexpr int ORDINI = 287;           // MODO 17
constexpr int DDT_DEPOSITO = 111;     // the deposit chooser, then MODO 12

// A CSV file's lines, each split at its ";".
struct Csv {
    QList<QStringList> righe;

    // Splits on the bare separator and knows no quoting, so a ";" inside a text would push the
    // later fields one column to the right.
    explicit Csv(const QByteArray& bytes)
    {
        const QString testo = files::fromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        QStringList linee = testo.split(QStringLiteral("\r\n"));
        // The file's closing line break leaves an empty piece after it. Dropping that one piece
        // makes righe.size() the number of lines written, which the tests count on.
        if (!linee.isEmpty() && linee.last().isEmpty())
            linee.removeLast();
        for (const QString& l : linee)
            righe << l.split(QLatin1Char(';'));
    }
    // The field of a line under the n-th column of that title (from 0).
    QString campo(int riga, const QString& titolo, int volta = 0) const
    {
        // Titles repeat in these files, so each pass starts one column after the previous hit: for
        // "Note" with volta 1 the first pass finds the line's note and the second the document's.
        // The whole title must match, so "IVA" doesn't stop at "%IVA" or "IVA Om.".
        qsizetype colonna = -1;
        for (int i = 0; i <= volta; ++i)
            colonna = righe.value(0).indexOf(titolo, colonna + 1);
        // A missing title is reported here without ending the test. The column is then -1, for
        // which value() gives an empty string instead of reading out of range.
        EXPECT_GE(colonna, 0) << titolo.toStdString();
        return righe.value(riga).value(colonna);
    }
};

// A field expected under a column of the file's titles.
struct Campo {
    // Counted from 0 over the whole file, titles included, as in Csv::campo.
    int riga;
    const char* titolo;
    int volta; // the column's occurrence among those of that title, from 0
    const char* atteso;
};

// Uses non-fatal checks, so one run reports each wrong field, and the trace names the column and
// line it came from.
void controllaCampi(const Csv& csv, std::initializer_list<Campo> campi)
{
    for (const Campo& c : campi) {
        SCOPED_TRACE(std::string(c.titolo) + " line " + std::to_string(c.riga));
        // The literals hold characters such as "°" and "€" in UTF-8, while the file was decoded
        // from code page 1252. Both sides are compared as QString, so the encoding of the bytes
        // doesn't matter.
        EXPECT_EQ(csv.campo(c.riga, QString::fromUtf8(c.titolo), c.volta), QString::fromUtf8(c.atteso));
    }
}

Periodo periodo(const QDate& dal, const QDate& al)
{
    // The years travel beside the day counts and must agree with them, so they are taken from the
    // same two dates. December 2025 to March 2026 gives 2025 and 2026.
    return {files::dayCountFromDate(dal), files::dayCountFromDate(al), dal.year(), al.year()};
}

const Periodo MARZO_2026 = periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));

// Runs the export's writer directly, with no form, and reads the bytes back from memory. Checks on
// content use this, while those on captions, messages and files on disk go through esportaDaMenu.
Csv fatture(std::int32_t modo, std::int32_t deposito = 0, const Periodo& p = MARZO_2026)
{
    FileCsv csv;
    SCRIVI_CSV_ESPORTA_FATTURE(modo, deposito, p, csv);
    return Csv(QByteArray::fromStdString(csv.bytes()));
}

// An export of the menu action over a period, as the user runs it (a deposit
// picked first when given), with what the test checks in the form after it.
template <class F>
void esportaDaMenu(int azione, const QString& dal, const QString& al, std::optional<std::int32_t> deposito = {},
                   const std::function<void(F&)>& dopo = {})
{
    DialogScript script;
    useFromMenu<F>(
        script, azione,
        [&](F& f) {
            // The period is searched before the caller's checks, so these find the form as the
            // finished or refused export left it, and can still read its controls.
            searchPeriod(f, dal, al);
            if (dopo)
                dopo(f);
        },
        {.picked = deposito});
}

// The file of a form over a period, read back.
template <class F>
QByteArray esportaFile(int azione, const QString& percorso, const QString& dal, const QString& al,
                       std::optional<std::int32_t> deposito = {})
{
    // The golden runners are plain functions outside the EsportaDocumenti fixture, so the
    // registration and the destruction of the forms that the fixture does elsewhere are done here.
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    // Must exist before the export runs, since the list checked below has to hold the opening that
    // the export itself causes.
    const OpenedDocuments aperture;
    esportaDaMenu<F>(azione, dal, al, deposito);
    ui::destroyForms();
    // Compares the whole list, so a second opening, or that of another file, fails as much as none
    // at all.
    EXPECT_EQ(aperture.list(), QStringList{percorso}) << "opened as soon as written";
    return readBytes(percorso);
}

// FFAT_ESPORTA_CSV <menu action> <dal> <al> [deposit picked]. Output: EXP_FATTURE.CSV.
GoldenOutputs fattureGolden(const QStringList& parole, const TempFolder&)
{
    // Stays empty when the case gives three words, which means no deposit was picked. That differs
    // from a picked deposit 0, so the word count is tested rather than the converted value.
    std::optional<std::int32_t> deposito;
    if (parole.size() > 3)
        deposito = parole.value(3).toInt();
    return {{QStringLiteral("EXP_FATTURE.CSV"),
             esportaFile<TFFAT_ESPORTA_CSV>(parole.value(0).toInt(), PERCORSO_EXP_FATTURE_CSV(), parole.value(1),
                                            parole.value(2), deposito)}};
}

// FNOTA_ESPORTA_CSV <dal> <al>. Output: EXP_NOTE_CONS.CSV.
GoldenOutputs noteGolden(const QStringList& parole, const TempFolder&)
{
    // The action is fixed because the delivery notes have a single one here. The case's words are
    // therefore just the two dates, starting at 0 and not at 1 as in the other two runners.
    return {{QStringLiteral("EXP_NOTE_CONS.CSV"),
             esportaFile<TFNOTA_ESPORTA_CSV>(NOTE_CONSEGNA, PERCORSO_EXP_NOTE_CONS_CSV(), parole.value(0),
                                             parole.value(1))}};
}

// FDOC_ESPORTA_CSV_TRASPORTO <menu action> <dal> <al> [deposit picked]. Output: EXP_DOCUMENTI.CSV.
GoldenOutputs trasportoGolden(const QStringList& parole, const TempFolder&)
{
    // The same word order as fattureGolden: action, two dates, then the deposit if there is a
    // fourth word.
    std::optional<std::int32_t> deposito;
    if (parole.size() > 3)
        deposito = parole.value(3).toInt();
    return {{QStringLiteral("EXP_DOCUMENTI.CSV"),
             esportaFile<TFDOC_ESPORTA_CSV_TRASPORTO>(parole.value(0).toInt(), PERCORSO_EXP_DOCUMENTI_CSV(),
                                                      parole.value(1), parole.value(2), deposito)}};
}

// "Info" opens the manual's page of the mode, or nothing.
template <class F>
void provaInfo(F& f, const char* pagina, const OpenedDocuments& aperture)
{
    // The export has already opened its CSV by now, and earlier cases may have left entries too.
    // Counting first lets the check below look at what the click alone added.
    const qsizetype primaDi = aperture.list().size();
    click(f.BINFO);
    // The page is the name of a PDF, so "19" expects INDIRIZZO_MANUALE followed by "19.pdf". With
    // nullptr the added part must be empty, so a button that opens some page fails.
    EXPECT_EQ(aperture.list().mid(primaDi),
              pagina ? QStringList{INDIRIZZO_MANUALE + QLatin1String(pagina) + QStringLiteral(".pdf")} : QStringList());
}

// Gives each test its own temporary folder filled with the hand-made records, with the forms
// registered. The members are built before SetUp and destroyed after TearDown, so the folder and
// the record of openings outlive the forms.
class EsportaDocumenti : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_REPORTS();
        writeRecordFiles(fixturePath(QStringLiteral("esporta_vendite.txt")), CARTELLA_BASE);
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    OpenedDocuments aperture;
};

TEST_F(EsportaDocumenti, AThreeLineInvoiceFillsItsDocumentsColumnsOnceAndSumsTheLitresAndTotals)
{
    const Csv csv = fatture(1);
    ASSERT_EQ(csv.righe.size(), 7); // header, ";" line, three lines, ";" line, totals
    // One space and 102 separators, which the constructor split into 103 fields. Joining them
    // again compares the line as it stands in the file.
    EXPECT_EQ(csv.righe[1].join(QLatin1Char(';')), QLatin1Char(' ') + QString(102, QLatin1Char(';')));
    EXPECT_EQ(csv.righe[5], csv.righe[1]);
    EXPECT_EQ(csv.righe[0].last(), QString()) << "every title is followed by \";\"";
    // The split leaves an empty field after the last ";", so the last real title is the one before
    // it.
    EXPECT_EQ(csv.righe[0].value(csv.righe[0].size() - 2), QStringLiteral("Estremi del documento di trasporto"));

    controllaCampi(csv, {
        {2, "Data", 0, "02/03/2026"},
        {2, "N°Fat.", 0, "1/1"},
        {2, "Doc.Trasp.", 0, "4/XAB del 27/02/2026"},
        {3, "Doc.Trasp.", 0, "4 del 27/02/2026"}, // a line from a deposit's DDT has no mark there
        {2, "Lotto", 0, " L12 "},
        {2, "Scadenza", 0, "30/09/2026"},
        {2, "%IVA", 0, "22,00"},
        {2, "Es.IVA", 0, "Imm."},
        {2, "Pr.Unit.", 0, "2,00000"},
        {3, "Pr.Unit.", 0, "3,00000"},
        {3, "Reso", 0, "1,000"},
        {3, "Omaggi", 0, "2,000"},
        {3, "IVA Om.", 0, " SI"},
        {2, "IVA Om.", 0, ""},
        {2, "Litri", 0, "3,300"},
        {3, "Litri", 0, "3,000"}, // (2 + 5 - 1) x 0,5
        {3, "Sconto1", 0, "10,00000"},
        {4, "P.Conti", 0, "12,00090"},
        {3, "Note", 0, "OMAGGIO"},
        {4, "N°Fat.", 1, "1/1"},
        {2, "N.Sdi", 0, "A001S"},
        {2, "Id.Sdi", 0, "998877"},
        {2, "Titolare", 0, "ENOTECA ROSSI DI ROSSI ANNA"},
        {2, "Indirizzo", 0, "VIA PO 5"},
        {2, "Partita IVA", 0, "IT03333333333"},
        {2, "Cod.ele", 0, "ABC1234"},
        {2, "Cod.Dest.", 0, "2"},
        {2, "Destinazione", 0, "ENOTECA ROSSI VIA NIZZA 2   "},
        {2, "Agente", 0, "MARIO VERDI"},
        {2, "Note", 1, "CONSEGNA AL MATTINO"},
        {2, "Riferimenti", 0, "ORDINE 12"},
        {2, "Colli", 0, "3"},
        {2, "Netto", 0, "12,50000"},
        {2, "Data ora sped.", 0, "03/03/2026 - 14:30:00"},
        {2, "T.Pag.", 0, "MP05"},
        {2, "Nota Pag.", 0, "BONIFICO 30 GG"},
        {2, "Scad.Pag.", 0, "31/03/2026"},
        {2, "Consegna", 0, "consegnata a mano"},
        {2, "Stato pag.", 0, "acconto"},
        {2, "Num.doc", 0, "1/1"},
        {2, "Totale", 0, "45,76"}, // 7 + 36,20 + 7,96 - the gifts' 5,40
        {2, "Imponibile", 0, "36,20"},
        {2, "IVA", 0, "7,96"},
        {2, "Pagamenti ricevuti", 0,
         " cassa 20,00€ CASSA ACCONTO -  bonifico 1.000,50€ IT60X0542811101000000123456  - "},
        {3, "Titolare", 0, ""},
        {3, "Totale", 0, ""},
        {2, "Estremi del documento di trasporto", 0, "n° 4/XAB del 27/02/2026"},
        {3, "Estremi del documento di trasporto", 0, "n° 7/DDT_1 del 28/02/2026"},
        {6, "Litri", 0, "6,30000"},
        {6, "Totale", 0, "45,76"},
        {6, "Imponibile", 0, "36,20"},
        {6, "IVA", 0, "7,96"},
    });
    // the lines after the first have as many fields as the first
    EXPECT_EQ(csv.righe[3].size(), csv.righe[2].size());
    EXPECT_EQ(csv.righe[4].size(), csv.righe[2].size());
    EXPECT_EQ(csv.righe[2].size(), csv.righe[0].size());
}

TEST_F(EsportaDocumenti, EachModeExportsItsRegistersWithItsNumbersAndStates)
{
    // Where numeri is empty the two texts are nullptr, as there is no first line to compare them
    // with.
    const struct {
        const char* caso;
        std::int32_t modo;
        std::int32_t deposito;
        QStringList numeri; // "N°Fat." (or "N.Cred.") of each line
        QStringList prezzi;
        const char* consegna; // of the first line
        const char* esigibilita;
    } casi[] = {
        {"deferred XAB invoices", 1, 0, {"1/1", "1/1", "1/1"}, {"2,00000", "3,00000", "7,00000"}, "consegnata a mano",
         "Imm."},
        {"deferred DDT invoices: none", 2, 0, {}, {}, nullptr, nullptr},
        {"a credit note: its unit price negative", 7, 0, {"1"}, {"-1,50000"}, "fattura elettronica", "Imm."},
        {"a deposit's accompanying invoices, whatever their state", 19, 1, {"3/6_1"}, {"10,00000"},
         "inviata con la merce", "S.P."},
        {"another deposit: none", 19, 2, {}, {}, nullptr, nullptr},
        {"all accompanying invoices", 10, 0, {"3/6_1"}, {"10,00000"}, "inviata con la merce", "S.P."},
        {"everything: the credit notes before the deposits", 20, 0, {"1/1", "1/1", "1/1", "1", "3/6_1"},
         {"2,00000", "3,00000", "7,00000", "-1,50000", "10,00000"}, "consegnata a mano", "Imm."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const Csv csv = fatture(c.modo, c.deposito);
        // Four lines are there even with no document: titles, ";" line, ";" line and sums. A wrong
        // count ends the test, because the loop below finds the document lines by their distance
        // from both ends.
        ASSERT_EQ(csv.righe.size(), c.numeri.size() + 4);
        // The title follows the mode and not the line: in mode 20 the credit note's number stands
        // under "N°Fat." like the invoices' numbers.
        const QString numero = c.modo == 7 ? QStringLiteral("N.Cred.") : QStringLiteral("N°Fat.");
        EXPECT_EQ(csv.righe[0].value(1), numero);
        QStringList numeri;
        QStringList prezzi;
        // Skips the two opening and the two closing lines. Seven lines give rows 2 to 4, and four
        // lines give no pass at all.
        for (int r = 2; r < csv.righe.size() - 2; ++r) {
            numeri << csv.campo(r, numero);
            prezzi << csv.campo(r, QStringLiteral("Pr.Unit."));
        }
        EXPECT_EQ(numeri, c.numeri);
        EXPECT_EQ(prezzi, c.prezzi);
        if (c.consegna) {
            EXPECT_EQ(csv.campo(2, QStringLiteral("Consegna")), QString::fromUtf8(c.consegna));
            EXPECT_EQ(csv.campo(2, QStringLiteral("Es.IVA")), QString::fromUtf8(c.esigibilita));
        }
        // The column belongs to the deferred invoices, modes 1 and 2. Mode 20 leaves it out
        // although it exports the same XAB invoice.
        EXPECT_EQ(csv.righe[0].contains(QStringLiteral("Estremi del documento di trasporto")), c.modo <= 2);
    }
    // the credit note's quantities stay positive, its totals as the totals routine gives them
    const Csv note = fatture(7);
    // The minus sign sits on the unit price: 5 pieces at -1,50 make the 7,50 of taxable amount,
    // which with 1,65 of VAT gives the 9,15 below.
    EXPECT_EQ(note.campo(2, QStringLiteral("Quantità")), QStringLiteral("5,000"));
    EXPECT_EQ(note.campo(2, QStringLiteral("Totale")), QStringLiteral("9,15"));
}

// Exported with the invoices, a credit note takes off what it credits, in its
// own columns and in the closing sums, as the register counts it; exported
// alone it keeps its amounts.
TEST_F(EsportaDocumenti, ACreditNoteAmongTheInvoicesCountsNegativeInItsColumnsAndTheSums)
{
    const struct {
        const char* caso;
        std::int32_t modo;
        int riga;          // the credit note's line
        QStringList nota;  // its Totale, Imponibile, IVA
        QStringList somme; // the closing line's
    } casi[] = {
        // 45,76 - 9,15 + 20,00; 36,20 - 7,50 + 20,00; 7,96 - 1,65 + 4,40
        {"everything", 20, 5, {"-9,15", "-7,50", "-1,65"}, {"56,61", "48,70", "10,71"}},
        {"the credit notes alone", 7, 2, {"9,15", "7,50", "1,65"}, {"9,15", "7,50", "1,65"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const Csv csv = fatture(c.modo);
        // The sums are on the last line, wherever the number of documents puts it.
        const int chiusura = static_cast<int>(csv.righe.size()) - 1;
        QStringList nota;
        QStringList somme;
        for (const char* titolo : {"Totale", "Imponibile", "IVA"}) {
            nota << csv.campo(c.riga, QString::fromLatin1(titolo));
            somme << csv.campo(chiusura, QString::fromLatin1(titolo));
        }
        // The unit price is negative in both runs. What changes with the mode is the sign of the
        // document's amounts and so what they do to the sums.
        EXPECT_EQ(csv.campo(c.riga, QStringLiteral("Pr.Unit.")), QStringLiteral("-1,50000"));
        EXPECT_EQ(nota, c.nota);
        EXPECT_EQ(somme, c.somme);
    }
}

TEST_F(EsportaDocumenti, TheTransportDocumentsCarryTheirInvoiceSplitPaymentAndGiftsMarks)
{
    FileCsv file;
    SCRIVI_CSV_ESPORTA_TRASPORTO(2, 0, MARZO_2026, file);
    const Csv csv(QByteArray::fromStdString(file.bytes()));
    // Two document lines between the two opening and the two closing ones.
    ASSERT_EQ(csv.righe.size(), 6);
    // The first line's 100,000 litres leave 1,98 for the second, which makes the 101,98000 at the
    // foot. The VAT of 6,82, 22% of 31,00, is still shown and summed in its column although the
    // total of 26,00 leaves it out.
    controllaCampi(csv, {
        {2, "Num.doc.", 0, "1"},
        {2, "Causale", 0, "VENDITA"},
        {2, "Fattura", 0, "9 del 31/03/2026"},
        {2, "%IVA", 0, "22,00 (S)"},
        {2, "Omaggi", 0, "1,000 (+IVA)"},
        {3, "Omaggi", 0, "0,000"},
        {2, "Litri", 0, "100,000"}, // (1 + 4) x 20
        {2, "Al", 0, "-1"},
        {2, "Agente", 0, "MARIO VERDI"},
        {2, "T.Pag.", 0, "MP01"},
        {2, "Pagamento", 0, "RIMESSA DIRETTA"},
        {2, "Data ora sped.", 0, " "},
        {2, "Totale", 0, "26,00"}, // split payment: 31,00 less the gifts' 5,00, no VAT
        {2, "Imponibile", 0, "31,00"},
        {2, "IVA", 0, "6,82"},
        {3, "Titolare", 0, ""},
        {5, "Litri", 0, "101,98000"},
        {5, "Totale", 0, "26,00"},
        {5, "IVA", 0, "6,82"},
    });
    EXPECT_EQ(csv.righe[3].size(), csv.righe[2].size() + 1) << "31 \";\" in place of 30 fields";
}

TEST_F(EsportaDocumenti, EachActionShowsItsCaptionAndOpensTheFileItWrote)
{
    // documenti counts lines of the CSV and not documents, so the one XAB invoice counts 3 and the
    // action that exports everything 5, that is 3 + 1 + 1.
    const struct {
        int azione;
        std::optional<std::int32_t> deposito;
        const char* titolo;
        const char* pagina; // of the manual, none for nullptr
        int documenti;      // lines exported in March 2026
    } casi[] = {
        {FATTURE_XAB, {}, "Esporta in CSV (excel) le Fatture Differite di bolle XAB", "19", 3},
        {FATTURE_DDT, {}, "Esporta in CSV (excel) le Fatture Differite di DDT", "19", 0},
        {IMMEDIATE, {}, "Esporta in CSV (excel) le Fatture Immediate", "20", 0},
        {CARTA_FISCALE, {},
         "Esporta in CSV (excel) le Fatture Accompagnatorie su CARTA FISCALE - merce in uscita dal magazzino principale",
         "18", 0},
        {CARTA_SEMPLICE, {},
         "Esporta in CSV (excel) le Fatture Accompagnatorie su CARTA SEMPLICE - merce in uscita dalla sede", "18", 0},
        {NOTE_CREDITO, {}, "Esporta in CSV (excel) le Note di Credito", nullptr, 1},
        {ACCOMPAGNATORIE, {}, "Esporta in CSV (excel) tutte le Fatture Accompagnatorie", "18", 1},
        {TUTTE, {}, "Esporta in CSV (excel) tutte le Fatture e Note di credito", nullptr, 5},
        {FUORI_SEDE, 1,
         "Esporta in CSV (excel) le Fatture Accompagnatorie su CARTA SEMPLICE fuori sede da: DEPOSITO ASTI", "18", 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.titolo);
        // The list of openings is shared by all the cases of this test, so each looks only at what
        // was added after this point.
        const qsizetype primaDi = aperture.list().size();
        esportaDaMenu<TFFAT_ESPORTA_CSV>(
            c.azione, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), c.deposito,
            [&](TFFAT_ESPORTA_CSV& f) {
                EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titolo));
                EXPECT_EQ(f.lfile->text(),
                          QStringLiteral("La ricerca verrà salvata nel file: ") + PERCORSO_EXP_FATTURE_CSV());
                // Checked before provaInfo, whose click may add a page of the manual to the same
                // list.
                EXPECT_EQ(aperture.list().mid(primaDi), QStringList{PERCORSO_EXP_FATTURE_CSV()});
                // The button is visible once a file has been written. The tests of refused periods
                // and failed exports expect it hidden.
                EXPECT_TRUE(f.BAPRI->isVisible());
                EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
                // A global left by the chooser. The case without a deposit must find 0, and the
                // deposit's case the one picked.
                EXPECT_EQ(DEPOSITO_DOCUMENTO, c.deposito.value_or(0));
                provaInfo(f, c.pagina, aperture);
            });
        // The file has the same path in each case, so the count also shows that it was rewritten:
        // after the 7 lines of the XAB invoices, the DDT invoices must leave 4.
        EXPECT_EQ(Csv(readBytes(PERCORSO_EXP_FATTURE_CSV())).righe.size(), c.documenti + 4);
    }

    const struct {
        int azione;
        std::optional<std::int32_t> deposito;
        const char* titolo;
        const char* pagina;
    } trasporti[] = {
        {TRASPORTO_XAB, {}, "Esporta i dati delle Bolle Accompagnamento Merce XAB", "16"},
        {TRASPORTO_DDT, {}, "Esporta i dati dei DDT", "16"},
        {ORDINI, {}, "Esporta i dati degli Ordini", nullptr},
        {DDT_DEPOSITO, 1, "Esporta i dati dei DDT deposito: DEPOSITO ASTI", "16"},
    };
    for (const auto& c : trasporti) {
        SCOPED_TRACE(c.titolo);
        esportaDaMenu<TFDOC_ESPORTA_CSV_TRASPORTO>(c.azione, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"),
                                                   c.deposito, [&](TFDOC_ESPORTA_CSV_TRASPORTO& f) {
                                                       EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titolo));
                                                       // Takes the last opening, so it has to come before
                                                       // provaInfo, which can put a manual page after it.
                                                       EXPECT_EQ(aperture.list().last(), PERCORSO_EXP_DOCUMENTI_CSV());
                                                       EXPECT_EQ(DEPOSITO_DOCUMENTO, c.deposito.value_or(0));
                                                       provaInfo(f, c.pagina, aperture);
                                                   });
        // only the seat's DDT register holds a document of March
        EXPECT_EQ(Csv(readBytes(PERCORSO_EXP_DOCUMENTI_CSV())).righe.size(), c.azione == TRASPORTO_DDT ? 6 : 4);
    }

    esportaDaMenu<TFNOTA_ESPORTA_CSV>(NOTE_CONSEGNA, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), {},
                                      [&](TFNOTA_ESPORTA_CSV& f) {
                                          EXPECT_EQ(f.windowTitle(), QStringLiteral("Esporta i dati delle Note di Consegna"));
                                          EXPECT_EQ(aperture.list().last(), PERCORSO_EXP_NOTE_CONS_CSV());
                                          provaInfo(f, "17", aperture);
                                      });
    // Just the titles and the ";" line, as no delivery note falls in this period.
    EXPECT_EQ(Csv(readBytes(PERCORSO_EXP_NOTE_CONS_CSV())).righe.size(), 2) << "no totals line";
}

TEST_F(EsportaDocumenti, APeriodAcrossTwoYearsReadsBothInYearOrderAndAYearWithoutFolderRunsNothing)
{
    // Adds a second set of records to the one SetUp wrote, to have invoices in both 2025 and 2026.
    writeRecordFiles(fixturePath(QStringLiteral("fatture_ricerche.txt")), CARTELLA_BASE);
    const Csv csv = fatture(1, 0, periodo(QDate(2025, 12, 1), QDate(2026, 3, 31)));
    QStringList date;
    for (int r = 2; r < csv.righe.size() - 2; ++r)
        date << csv.campo(r, QStringLiteral("Data"));
    // Fatal, because first() and last() below must not be called on an empty list.
    ASSERT_FALSE(date.isEmpty());
    EXPECT_EQ(date.first(), QStringLiteral("15/12/2025"));
    EXPECT_TRUE(date.last().endsWith(QLatin1String("/2026")));

    // Taken after the records are written and before the menu runs, so the comparison at the end
    // covers the refused periods as well as the export that succeeds.
    const auto prima = dataFiles(CARTELLA_BASE);
    for (const char* al : {"31/12/2040", "not a date"}) {
        SCOPED_TRACE(al);
        // Clears the way for the check after the run: a file found there can then only come from
        // the refused period.
        QFile::remove(PERCORSO_EXP_FATTURE_CSV());
        esportaDaMenu<TFFAT_ESPORTA_CSV>(TUTTE, QStringLiteral("01/01/2026"), QString::fromUtf8(al), {},
                                         [&](TFFAT_ESPORTA_CSV& f) {
                                             EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
                                             EXPECT_FALSE(f.BAPRI->isVisible());
                                         });
        EXPECT_FALSE(QFile::exists(PERCORSO_EXP_FATTURE_CSV()));
    }
    // The same action over two years that have their folders does write the file, so the absence
    // checked above comes from the period and not from the action.
    esportaDaMenu<TFFAT_ESPORTA_CSV>(TUTTE, QStringLiteral("01/01/2025"), QStringLiteral("31/12/2026"));
    EXPECT_TRUE(QFile::exists(PERCORSO_EXP_FATTURE_CSV()));
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima) << "an export changes no data file";
}

TEST_F(EsportaDocumenti, ADamagedFileOrARefusedDocumentStopsTheExportNamingIt)
{
    // Each case sets either danneggiato or aggiunto and leaves the other nullptr. A damaged file
    // is reported as a runtime error naming the file, a refused document as an information message
    // naming its customer.
    const struct {
        const char* caso;
        const char* danneggiato;
        const char* aggiunto;
        ui::MessageKind tipo;
        const char* nominato;
    } casi[] = {
        {"a damaged register", "2026/FATTURE_XAB/REGISTRO.DAT", nullptr, ui::MessageKind::RuntimeError, "REGISTRO.DAT"},
        {"a damaged lines file", "2026/FATTURE_XAB/1.DTT", nullptr, ui::MessageKind::RuntimeError, "1.DTT"},
        {"a damaged payments file", "2026/FATTURE_XAB/1.PGM", nullptr, ui::MessageKind::RuntimeError, "1.PGM"},
        {"a sixth VAT rate", nullptr,
         R"(
file 2026/FATTURE_IMM/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=3 NUMERO=12 DATA=15/03/2026 CODICE_DITTA=1 RAGIONE_SOCIALE="BIRRERIA CENTRALE"
file 2026/FATTURE_IMM/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=4
ID=2 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=5
ID=3 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=10
ID=4 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=22
ID=5 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=7
ID=6 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=8
)",
         ui::MessageKind::Information, "BIRRERIA CENTRALE"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // A folder for each case, so the byte added to one file, or the invoice with six rates,
        // isn't met again by the next case.
        TempFolder fresca;
        writeRecordFiles(fixturePath(QStringLiteral("esporta_vendite.txt")), CARTELLA_BASE);
        if (c.danneggiato) {
            // Local to this block on purpose: its destructor closes the file and flushes the added
            // byte before the export opens it.
            QFile file(files::joinPath(CARTELLA_BASE, QLatin1String(c.danneggiato)));
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("x", 1);
        }
        if (c.aggiunto) {
            // writeRecordFiles reads its records from a path, so the text of the case goes through
            // a short-lived file, removed as soon as the records are written.
            const QString seme = files::joinPath(CARTELLA_TEMP, QStringLiteral("seme.txt"));
            writeBytesFile(seme, QByteArray(c.aggiunto));
            writeRecordFiles(seme, CARTELLA_BASE);
            QFile::remove(seme);
        }
        MessageScript errori;
        errori.allowUnscripted();
        // The action that exports everything is used because it reads both the XAB register of the
        // first three cases and the immediate invoices of the last.
        esportaDaMenu<TFFAT_ESPORTA_CSV>(TUTTE, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), {},
                                         [&](TFFAT_ESPORTA_CSV& f) {
                                             EXPECT_EQ(errori.count(c.tipo), 1);
                                             EXPECT_TRUE(errori.texts().value(0).contains(QLatin1String(c.nominato)))
                                                 << errori.texts().value(0).toStdString();
                                             EXPECT_FALSE(f.BAPRI->isVisible());
                                         });
        // The folder is new, so a file here could only come from this run. None may be left, not
        // even one with the registers read before the failure.
        EXPECT_FALSE(QFile::exists(PERCORSO_EXP_FATTURE_CSV()));
        // Done inside the loop, while this case's folder still exists; TearDown would come after
        // it is gone.
        ui::destroyForms();
    }
}

} // namespace test_esporta_vendite
