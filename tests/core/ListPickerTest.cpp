// The list picker: the kind of each file, its columns, search, sorting, choice,
// TABELLA.CSV and the printed list.

#include "core/UGLOBALI.h"
#include "core/ULISTVIEW.h"
#include "core/ULISTVIEW_STAMPA.h"

#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <QFormLayout>

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <functional>
#include <set>
#include <vector>

using files::joinPath;

namespace {

using Ids = std::vector<std::int32_t>;
using Righe = std::vector<QStringList>;

// --- fixtures ---

using Scrittura = std::function<void(const QString& percorso)>;

// Writes these records to the path the case gives.
template <class R>
Scrittura di(std::vector<R> righe)
{
    // The records are captured by value, so the returned function owns its copy and can run long
    // after di has returned. The static table of kinds needs this, since each fixture is written
    // only when its test supplies a path.
    return [righe](const QString& percorso) { files::writeRecords(percorso, righe); };
}

// --- driving the picker ---

// Shows the picker on the path and lets the user act on it.
// Whether the user chose a row, as the caller of the picker learns it.
bool mostra(const QString& percorso, const std::function<void(TFLISTVIEW&)>& utente)
{
    // The script has to exist before the picker opens: SCEGLI_DA_ELENCO returns only once the form
    // is done, so the user's actions must be queued first. The function passed in has to leave the
    // form closed, by a choice, by Esc or by BABBANDONA.
    DialogScript script;
    script.then<TFLISTVIEW>(utente);
    // The result tells only whether a row was chosen. Which row it was is read from ID_SCELTO,
    // which is why many tests ignore this value and check the global.
    return SCEGLI_DA_ELENCO(percorso);
}

// Reads the titles back from the list control, so a comparison covers what is on screen and in
// which order. A path of no known kind gives an empty result, since the list then has no columns.
QStringList titoli(const TFLISTVIEW& f)
{
    QStringList out;
    for (int k = 0; k < f.LISTA->columnCount(); ++k)
        out << f.LISTA->columnTitle(k);
    return out;
}

// Takes the texts in the order shown at the moment of the call, so the same function serves for
// the list as loaded, filtered or sorted. The inner loop follows the column count, so an empty
// cell still takes its place in the row.
Righe righe(const TFLISTVIEW& f)
{
    Righe out;
    for (int r = 0; r < f.LISTA->itemCount(); ++r) {
        QStringList testi;
        for (int k = 0; k < f.LISTA->columnCount(); ++k)
            testi << f.LISTA->itemText(r, k);
        out.push_back(testi);
    }
    return out;
}

// The ids in display order, parallel to what righe returns. Comparing ids after a filter or a sort
// also proves that each row kept its own record id and did not take one from its position.
Ids ids(const TFLISTVIEW& f)
{
    Ids out;
    for (int r = 0; r < f.LISTA->itemCount(); ++r)
        out.push_back(std::int32_t(f.LISTA->itemId(r)));
    return out;
}

// Replaces the filter as a user would: select the old text, delete it, type the new one and press
// Enter to apply it. The deletion matters when testo is empty, because nothing is typed then;
// filtra(f, QString()) thus brings back the whole list.
void filtra(TFLISTVIEW& f, const QString& testo)
{
    f.ERICERCA->setFocus();
    f.ERICERCA->selectAll();
    pressKey(f.ERICERCA, Qt::Key_Backspace);
    typeText(f.ERICERCA, testo);
    pressKey(f.ERICERCA, Qt::Key_Return);
}

// --- the 27 kinds ---

struct Caso {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores, as GoogleTest requires of parameter names.
    const char* nome;
    // The bare name decides the kind; the test joins it to CARTELLA_TEMP. It must therefore be
    // spelt as the picker recognises it.
    const char* file;
    // Decoded as UTF-8 when compared, so accented letters may be used here, unlike in file and
    // filtro, which are read as Latin-1 and stay plain ASCII in this table.
    const char* titolo;
    QStringList colonne;
    Scrittura fixture;
    Righe righe;       // in the order of the file
    // Parallel to righe: the id at a position belongs to the row of texts at the same position.
    Ids ids;
    const char* filtro;
    Ids filtrati;      // the rows the filter keeps
    // Counted from 0. The title is clicked once on the unfiltered list, so ordinati holds the
    // ascending order.
    int colonna;       // the column whose title is clicked
    // Must list all the ids and at least two of them, because the test chooses the row at index 1
    // from it.
    Ids ordinati;      // the rows after that sorting
};

// The table is built on the first call and then shared. The test names are made from it, so it has
// to be available before any test body runs; a local static gives that without depending on the
// order in which globals are initialised.
const std::vector<Caso>& casi()
{
    using A = REC_ARTICOLO;
    using D = REC_DOCUMENTO;
    using P = REC_DITTA;
    // Positions matter here: the index is the test parameter, and other tests take entries 11, 12
    // and 24. Dates are day numbers, so 45000 shows as 15/03/2023 and 44990 as 05/03/2023. Blanks
    // inside the expected texts are deliberate: parts are joined with a blank even when one of
    // them is empty. Sorting compares the shown texts: the VAT rates 22, 4,01 and 0 come out as 0,
    // 22, 4,01 and not by value.
    static const std::vector<Caso> tutti = {
        {"ContiCorrenti", "CCAZIENDA.TAB", "Conti Correnti Aziendali",
         {"Codice IBAN", "Codice BIC", "Descrizione Conto"},
         di<REC_TABELLA>({tabella(1, "IT60X0542811101000000123456", "BPPIITRRXXX", "CONTO PRINCIPALE"),
                          tabella(2, "IT02L1234512345123456789012", "UNCRITMMXXX", "CONTO ESTERO")}),
         {{"IT60X0542811101000000123456", "BPPIITRRXXX", "CONTO PRINCIPALE"},
          {"IT02L1234512345123456789012", "UNCRITMMXXX", "CONTO ESTERO"}},
         {1, 2}, "ESTERO", {2}, 0, {2, 1}},

        {"Nature", "NATURA.TAB", "Natura operazioni con aliquota IVA a zero", {"Codice", "Descrizione"},
         di<REC_TABELLA>({tabella(1, "N2.2", "NON SOGGETTE"), tabella(2, "N1", "ESCLUSE EX ART. 15"), tabella(3, "N4", "ESENTI")}),
         {{"N2.2", "NON SOGGETTE"}, {"N1", "ESCLUSE EX ART. 15"}, {"N4", "ESENTI"}},
         {1, 2, 3}, "ESENT", {3}, 0, {2, 1, 3}},

        // The search text holds the rate with all its decimals; the column, rounded to 2.
        {"AliquoteIva", "ALIQIVA.TAB", "Aliquote IVA", {"Codice", "Aliq. %", "Descrizione", "Natura"},
         di<REC_TABELLA>({tabella(1, "22", "IVA ORDINARIA", "", {22}), tabella(2, "4", "IVA MINIMA", "", {4.005}),
                          tabella(3, "N4", "ESENTE ART. 10", "N4", {0})}),
         {{"22", "22", "IVA ORDINARIA", ""}, {"4", "4,01", "IVA MINIMA", ""}, {"N4", "0", "ESENTE ART. 10", "N4"}},
         {1, 2, 3}, "4,005", {2}, 1, {3, 1, 2}},

        // A party is found also by the town of one of its operating seats.
        {"Ditte", "DITTE.DAT", "Archivio ditte", {"Denominazione", "Id. fiscali", "Località", "Note"},
         [](const QString& percorso) {
             // This kind needs two files, the archive itself and the seats of party 2, so it has
             // its own function instead of di.
             files::writeRecords(percorso, std::vector<P>{
                 ditta(1, "BIRRERIA ROSSI", [](P& r) {
                     // DENOM2 is appended to the name after a blank, giving "BIRRERIA ROSSI SNC".
                     // The tax column joins IDPIVA and PARIVA, then " - ", then CODFIS.
                     r.DENOM2 = "SNC"; r.IDPIVA = "IT"; r.PARIVA = "01234567890";
                     r.CODFIS = "01234567890"; r.LOCALI = "TORINO"; r.PROVIN = "TO"; r.ANNOTA = "CLIENTE STORICO";
                 }),
                 ditta(2, "ALBERGO BIANCHI", [](P& r) {
                     // DENOM2 stays empty here, so the expected name ends in a blank: "ALBERGO
                     // BIANCHI ". The third party has no tax data at all and shows just " - ".
                     r.IDPIVA = "IT"; r.PARIVA = "09876543210";
                     r.CODFIS = "BNCMRA80A01L219X"; r.LOCALI = "ASTI"; r.PROVIN = "AT";
                 }),
                 ditta(3, "CAFFE VERDI", [](P& r) { r.LOCALI = "ALBA"; r.PROVIN = "CN"; }),
             });
             // The number in the file name is the id of the party that owns the seats. Party 2 has
             // ASTI as its own town, so the filter "CUNEO" can reach it only through this file.
             files::writeRecords(joinPath(CARTELLA_DITTE, QStringLiteral("2.SOP")), std::vector<REC_SEDE>{
                 sede(1, "MAGAZZINO", [](REC_SEDE& s) { s.LOCALI = "CUNEO"; }),
             });
         },
         {{"BIRRERIA ROSSI SNC", "IT01234567890 - 01234567890", "TORINO TO", "CLIENTE STORICO"},
          {"ALBERGO BIANCHI ", "IT09876543210 - BNCMRA80A01L219X", "ASTI AT", ""},
          {"CAFFE VERDI ", " - ", "ALBA CN", ""}},
         {1, 2, 3}, "CUNEO", {2}, 0, {2, 1, 3}},

        {"CategorieListini", "CATLISTINI.TAB", "Categorie listini", {"Codice"},
         di<REC_TABELLA>({tabella(1, "RISTORANTI"), tabella(2, "GROSSISTI"), tabella(3, "PRIVATI")}),
         {{"RISTORANTI"}, {"GROSSISTI"}, {"PRIVATI"}},
         {1, 2, 3}, "ISTI", {2}, 0, {2, 3, 1}},

        // The class letters are part of an article's search text.
        {"Articoli", "CODIFICHE.TAB", "Tabella codici articoli e prodotti",
         {"Codice", "Descrizione", "Tipo", "ean13", "UM", "T."},
         di(std::vector<A>{
             articolo(1, "MALTO-PILS", [](A& r) { r.DESCRIZIONE = "MALTO PILSNER"; r.UNITA_MISURA = "KG"; r.TIPO_ARTICOLO = 0; }),
             articolo(2, "BIONDA-33", [](A& r) {
                 // TIPO_BIRRA fills the "Tipo" column, while TIPO_ARTICOLO goes to "T.". The other
                 // two articles have no beer type and show an empty text there.
                 r.DESCRIZIONE = "BIONDA BOTTIGLIA 33 CL"; r.TIPO_BIRRA = "BIONDA";
                 // Type 5 is what the filter "BF" finds: those letters stand in none of the shown
                 // texts. The types 0, 5 and 1 also give the sorted order 1, 3, 2 when the last
                 // column is clicked.
                 r.EAN13 = "8001234567890"; r.UNITA_MISURA = "PZ"; r.TIPO_ARTICOLO = 5;
             }),
             articolo(3, "CARTONE-12", [](A& r) { r.DESCRIZIONE = "CARTONE DA 12"; r.UNITA_MISURA = "PZ"; r.TIPO_ARTICOLO = 1; }),
         }),
         {{"MALTO-PILS", "MALTO PILSNER", "", "", "KG", "0"},
          {"BIONDA-33", "BIONDA BOTTIGLIA 33 CL", "BIONDA", "8001234567890", "PZ", "5"},
          {"CARTONE-12", "CARTONE DA 12", "", "", "PZ", "1"}},
         {1, 2, 3}, "BF", {2}, 5, {1, 3, 2}},

        {"SpeseRicorsive", "RICORSIVE.TAB", "Tabella codici spese ricorsive", {"Codice", "Titolare", "Nota"},
         di<REC_TABELLA>({tabella(1, "AFFITTO", "IMMOBILIARE SRL", "MENSILE"), tabella(2, "ENERGIA", "ELETTRICA SPA", "BIMESTRALE")}),
         {{"AFFITTO", "IMMOBILIARE SRL", "MENSILE"}, {"ENERGIA", "ELETTRICA SPA", "BIMESTRALE"}},
         {1, 2}, "MENS", {1}, 1, {2, 1}},

        // Lines have no search text: a filter keeps every line.
        {"Dettagli", "DETTAGLI.DAT", "Dettagli del documento",
         {"Codice", "Quantità", "Al. IVA", "Imponibile", "Sconti", "Omaggi", "Reso", "Lotto", "Descrizione"},
         di(std::vector<REC_DETTAGLIO>{
             dettaglio(1, "BIONDA-33", 24, [](REC_DETTAGLIO& r) {
                 // The rate and its code share one column as "22 (22)". "Imponibile" shows the
                 // price of one piece, 1,5, and not the line total: neither the 24 pieces nor the
                 // discounts enter it.
                 r.ALIQUOTA_IVA = 22; r.CODICE_IVA = "22"; r.PREZZO = 1.5;
                 // The two discounts are joined as "10.00+5.00", with two decimals and a point,
                 // whereas the other numbers of the row use the decimal comma.
                 r.SCONTO1 = 10; r.SCONTO2 = 5; r.OMAGGI = 2; r.LOTTO = "L2301"; r.DESCRIZIONE = "BIONDA 33 CL";
                 // The note follows the description in the last column after a blank: "BIONDA 33
                 // CL CONSEGNA".
                 r.NOTE = "CONSEGNA";
             }),
             dettaglio(2, "", 1, [](REC_DETTAGLIO& r) {
                 // The opposite case of the first line: an empty code shows "-", no discounts give
                 // a single blank, and the price gets a thousands point, "1.234,5".
                 r.ALIQUOTA_IVA = 10; r.CODICE_IVA = "10"; r.PREZZO = 1234.5; r.RESO = 1;
                 // With no note the blank that joins the two parts remains, so "TRASPORTO " is
                 // expected with its trailing space.
                 r.DESCRIZIONE = "TRASPORTO";
             }),
         }),
         {{"BIONDA-33", "24", "22 (22)", "1,5", "10.00+5.00", "2", "0", "L2301", "BIONDA 33 CL CONSEGNA"},
          {"-", "1", "10 (10)", "1.234,5", " ", "0", "1", "", "TRASPORTO "}},
         {1, 2}, "XYZ", {1, 2}, 1, {2, 1}},

        // The default destination is marked "(*)".
        {"SediOperative", "12.SOP", "Sedi operative di una ditta", {"Denominazione", "Indirizzo", "Località"},
         di(std::vector<REC_SEDE>{
             sede(1, "MAGAZZINO NORD", [](REC_SEDE& r) {
                 // Street and number are joined in "Indirizzo"; the postal code opens the
                 // "Località" column.
                 r.INDIRI = "VIA ROMA"; r.NUMCIV = "10"; r.CODPST = "10100";
                 // INTER1 = 1 is what puts "(*)" after the name. The second seat leaves it unset
                 // and shows no mark.
                 r.LOCALI = "TORINO"; r.PROVIN = "TO"; r.NAZION = "IT"; r.INTER1 = 1;
             }),
             sede(2, "PUNTO VENDITA", [](REC_SEDE& r) {
                 // DENOM2 joins the name here, "PUNTO VENDITA CENTRO". The address starts with C
                 // and the first seat's with V, so a click on column 1 turns the order round.
                 r.DENOM2 = "CENTRO"; r.INDIRI = "CORSO ITALIA"; r.NUMCIV = "5";
                 r.CODPST = "12051"; r.LOCALI = "ALBA"; r.PROVIN = "CN"; r.NAZION = "IT";
             }),
         }),
         {{"MAGAZZINO NORD (*)", "VIA ROMA 10", "10100 TORINO TO IT"},
          {"PUNTO VENDITA CENTRO", "CORSO ITALIA 5", "12051 ALBA CN IT"}},
         {1, 2}, "ALBA", {2}, 1, {2, 1}},

        {"TuttiIListini", "TUTTIILISTINI.DAT", "Tutti i listini personalizzati",
         {"Cliente", "Fascia 1", "Fascia 2", "Fascia 3", "Fascia 4", "Fascia 5"},
         di(std::vector<A>{
             record<A>(1, [](A& r) { r.DESCRIZIONE = "BIRRERIA ROSSI"; r.QUANTITA = 10; r.SCADENZA = 50; r.DATA = 100; r.VALORE1 = 1000; }),
             record<A>(2, [](A& r) { r.DESCRIZIONE = "ALBERGO BIANCHI"; r.QUANTITA = 5.5; r.SCADENZA = 20; }),
         }),
         {{"BIRRERIA ROSSI", " > zero", "10", "50", "100", "1.000"},
          {"ALBERGO BIANCHI", " > zero", "5,5", "20", "0", "0"}},
         {1, 2}, "ROSSI", {1}, 0, {2, 1}},

        {"Agenti", "AGENTI.TAB", "Agenti di commercio", {"Agente", "% Bott.", "% Altro", "Capo Area", "% C.Area"},
         di<REC_TABELLA>({tabella(1, "MARIO NERI", "LUCA GRIGI", "", {5, 1.5, 3.123456}), tabella(2, "ANNA BLU", "", "", {4, 0, 2})}),
         {{"MARIO NERI", "5", "3,12346", "LUCA GRIGI", "1,5"}, {"ANNA BLU", "4", "2", "", "0"}},
         {1, 2}, "GRIGI", {1}, 0, {2, 1}},

        {"Giacenze", "GIACENZE.DAT", "Giacenze", {"Codice", "Lotto", "Scadenza", "Descrizione", "Quantità", "UM", "T."},
         di(std::vector<A>{
             articolo(1, "LUPPOLO-CASC", "LP22", 45100, 2.5, [](A& r) {
                 // Type 0 is what the filter "MP" finds, just as "BF" finds type 5 among the
                 // articles; the letters are in no column.
                 r.DESCRIZIONE = "LUPPOLO CASCADE"; r.UNITA_MISURA = "KG"; r.TIPO_ARTICOLO = 0;
             }),
             articolo(2, "BIONDA-33", "L2301", 45000, 1200, [](A& r) {
                 // 1200 is expected as "1.200": quantities carry a thousands point but no forced
                 // decimals, as 2,5 in the other row shows.
                 r.DESCRIZIONE = "BIONDA 33 CL"; r.UNITA_MISURA = "PZ"; r.TIPO_ARTICOLO = 5;
             }),
         }),
         {{"LUPPOLO-CASC", "LP22", "23/06/2023", "LUPPOLO CASCADE", "2,5", "KG", "0"},
          {"BIONDA-33", "L2301", "15/03/2023", "BIONDA 33 CL", "1.200", "PZ", "5"}},
         {1, 2}, "MP", {1}, 0, {2, 1}},

        // Numbers right-aligned in a fixed width sort by value.
        {"Cotte", "COTTE.DAT", "Cotte", {"Nr", "Data", "Tipo", "Litri", "Lotto", "Note"},
         di(std::vector<A>{
             record<A>(1, [](A& r) { r.NUMERO = 10; r.DATA = 45010; r.TIPO_BIRRA = "ROSSA"; r.QUANTITA = 450.5; r.LOTTO = "C10"; r.DESCRIZIONE = "SECCA"; }),
             record<A>(2, [](A& r) { r.NUMERO = 9; r.DATA = 45000; r.TIPO_BIRRA = "BIONDA"; r.QUANTITA = 500; r.LOTTO = "C09"; }),
         }),
         {{" 10", "25/03/2023", "ROSSA", "450,5", "C10", "SECCA"}, {"  9", "15/03/2023", "BIONDA", "500", "C09", ""}},
         {1, 2}, "ROSSA", {1}, 0, {2, 1}},

        {"GruppiCosti", "GR_COSTI.TAB", "Gruppi piano dei conti COSTI", {"Descrizione", "Codice"},
         di<REC_TABELLA>({tabella(1, "MATERIE PRIME", "", "", {60}), tabella(2, "ENERGIA", "", "", {62.5})}),
         {{"MATERIE PRIME", "60"}, {"ENERGIA", "62,5"}},
         {1, 2}, "62,5", {2}, 0, {2, 1}},

        {"CategorieRicavi", "CAT_RICAVI.TAB", "Categorie piano dei conti RICAVI", {"Descrizione", "Codice", "Gruppo"},
         di<REC_TABELLA>({tabella(1, "VENDITE BIRRA", "RICAVI", "", {40.0001}), tabella(2, "SERVIZI", "ALTRI RICAVI", "", {41})}),
         {{"VENDITE BIRRA", "  40,0001", "RICAVI"}, {"SERVIZI", "  41,0000", "ALTRI RICAVI"}},
         {1, 2}, "ALTRI", {2}, 0, {2, 1}},

        {"TipiBirra", "TIPIBIRRA.TAB", "Tipi di birra", {"Tipo di birra", "°Plato", "°Alc."},
         di<REC_TABELLA>({tabella(1, "WEIZEN", "", "", {12.345, 5.2}), tabella(2, "BIONDA", "", "", {11, 4.8})}),
         {{"WEIZEN", "12,35", "5,2"}, {"BIONDA", "11", "4,8"}},
         {1, 2}, "WEIZ", {1}, 0, {2, 1}},

        {"Movimenti", "MOVIMENTI.DAT", "Movimenti di Carico / Scarico", {"Data", "Tipo", "Quantità", "Codice", "Lotto", "Note"},
         di(std::vector<A>{
             record<A>(1, [](A& r) { r.DATA = 45000; r.EAN13 = "C"; r.QUANTITA = 100; r.CODICE = "BIONDA-33"; r.LOTTO = "L1"; r.DESCRIZIONE = "CARICO MANUALE"; }),
             record<A>(2, [](A& r) { r.DATA = 45001; r.EAN13 = "S"; r.QUANTITA = 24; r.CODICE = "BIONDA-33"; r.LOTTO = "L1"; }),
             record<A>(3, [](A& r) { r.DATA = 45002; r.EAN13 = "R"; r.QUANTITA = 6; r.CODICE = "FUSTO-20"; r.DESCRIZIONE = "RESO VUOTI"; }),
         }),
         {{"15/03/2023", "Carico", "100", "BIONDA-33", "L1", "CARICO MANUALE"},
          {"16/03/2023", "Scarico", "24", "BIONDA-33", "L1", ""},
          {"17/03/2023", "VUOTI", "6", "FUSTO-20", "", "RESO VUOTI"}},
         {1, 2, 3}, "FUSTO", {3}, 5, {2, 1, 3}},

        {"Vuoti", "VUOTI.TAB", "Vuoti a rendere", {"Codice", "Cauzione", "Descrizione"},
         di<REC_TABELLA>({tabella(1, "FUSTO-20", "FUSTO 20 LITRI", "", {30}), tabella(2, "CASSA-24", "CASSA 24 BOTTIGLIE", "", {4.5})}),
         {{"FUSTO-20", "30", "FUSTO 20 LITRI"}, {"CASSA-24", "4,5", "CASSA 24 BOTTIGLIE"}},
         {1, 2}, "CASSA", {2}, 0, {2, 1}},

        {"LottiCotte", "LOTTI_COTTE.DAT", "Lotti cotte prodotte", {"Nr", "Data", "Tipo", "Litri", "Lotto", "Note"},
         di(std::vector<A>{
             articolo(1, "12", [](A& r) { r.DATA = 45000; r.TIPO_BIRRA = "BIONDA"; r.QUANTITA = 500; r.LOTTO = "C12"; }),
             articolo(2, "3", [](A& r) { r.DATA = 44990; r.TIPO_BIRRA = "ROSSA"; r.QUANTITA = 300; r.LOTTO = "C03"; r.DESCRIZIONE = "NOTA"; }),
         }),
         {{"12", "15/03/2023", "BIONDA", "500", "C12", ""}, {"3", "05/03/2023", "ROSSA", "300", "C03", "NOTA"}},
         {1, 2}, "ROSSA", {2}, 4, {2, 1}},

        {"Scontrini", "ELENCO_SCONTRINI.DAT", "Scontrini", {" Data ", "Incasso", "Al.IVA", "Magazzino", "P.Conti"},
         di(std::vector<D>{
             record<D>(1, [](D& r) { r.DATA = 45000; r.SCADENZA_RATA_4 = 1234.5; r.SCADENZA_RATA_2 = 22; r.MAGAZZINO_SCARICO = 10000; r.SCADENZA_RATA_1 = 40.01; }),
             record<D>(2, [](D& r) { r.DATA = 45001; r.SCADENZA_RATA_4 = 50; r.SCADENZA_RATA_2 = 10; r.MAGAZZINO_SCARICO = 0; r.SCADENZA_RATA_1 = 41; }),
         }),
         {{"15/03/2023", "1.234,50", "22", "10000", "40,0100"}, {"16/03/2023", "50,00", "10", "0", "41,0000"}},
         {1, 2}, "16/03", {2}, 2, {2, 1}},

        {"Fatture", "ELENCO_FATTURE.DAT", "Fatture", {"Nr", "Data", "Destinatario"},
         di(std::vector<D>{
             documento(1, 12, 45000, [](D& r) {
                 // "Destinatario" joins four fields with blanks: name, second name, tax code and
                 // VAT number. The second invoice lacks two of them, hence the double blank in the
                 // middle and the single one at the end.
                 r.RAGIONE_SOCIALE = "BIRRERIA ROSSI"; r.DENOMINAZIONE_2 = "SNC";
                 // The invoice numbers are padded to five characters. In "    3" and "   12" the
                 // text order therefore agrees with the numeric one; without the padding 12 would
                 // sort before 3.
                 r.CODICE_FISCALE = "01234567890"; r.PARTITA_IVA = "01234567890";
             }),
             documento(2, 3, 44990, [](D& r) { r.RAGIONE_SOCIALE = "ALBERGO BIANCHI"; r.CODICE_FISCALE = "BNCMRA80A01L219X"; }),
         }),
         {{"   12", "15/03/2023", "BIRRERIA ROSSI SNC 01234567890 01234567890"},
          {"    3", "05/03/2023", "ALBERGO BIANCHI  BNCMRA80A01L219X "}},
         {1, 2}, "BIANCHI", {2}, 0, {2, 1}},

        // The causal is part of the search text: "RESO" finds the purchase return.
        {"DocumentiTrasporto", "DOCTRASPORTO.DAT", "Scegli il documento ", {"N°", "Data", "Causale", "Destinatario"},
         di(std::vector<D>{
             documento(1, 7, 45000, [](D& r) { r.CAUSALE = 0; r.RAGIONE_SOCIALE = "BIRRERIA ROSSI"; }),
             documento(2, 8, 45001, [](D& r) { r.CAUSALE = 5; r.RAGIONE_SOCIALE = "MALTERIA SPA"; }),
             documento(3, 9, 45002, [](D& r) { r.CAUSALE = 2; r.RAGIONE_SOCIALE = "BAR SPORT"; }),
         }),
         {{"    7", "15/03/2023", "VENDITA", "BIRRERIA ROSSI   "},
          {"    8", "16/03/2023", "RESO DI ACQUISTI", "MALTERIA SPA   "},
          {"    9", "17/03/2023", "CONTO DEPOSITO", "BAR SPORT   "}},
         {1, 2, 3}, "RESO", {2}, 2, {3, 2, 1}},

        // Deposits have no search text; each shows its code in brackets.
        {"Magazzini", "MAGAZZINI.TAB", "Magazzini Conto Deposito o Altro",
         {"Denominazione", "Indirizzo", "Località", "Telefono", "Note"},
         di(std::vector<P>{
             ditta(1, "SPACCIO AZIENDALE", [](P& r) { r.INTER1 = 10000; }),
             ditta(2, "DEPOSITO ASTI", [](P& r) {
                 // Deposits use the party record with other meanings: DENOM2 fills "Indirizzo" and
                 // PARIVA fills "Telefono".
                 r.DENOM2 = "VIA MILANO 3"; r.LOCALI = "14100 ASTI"; r.PROVIN = "AT";
                 // INTER1 is the code shown in brackets, "DEPOSITO ASTI (1)". It is separate from
                 // the record id, which is 2 for this deposit.
                 r.PARIVA = "0141 123456"; r.ANNOTA = "CONTO DEPOSITO"; r.INTER1 = 1;
             }),
         }),
         {{"SPACCIO AZIENDALE (10000)", "", " ", "", ""},
          {"DEPOSITO ASTI (1)", "VIA MILANO 3", "14100 ASTI AT", "0141 123456", "CONTO DEPOSITO"}},
         {1, 2}, "XYZ", {1, 2}, 0, {2, 1}},

        {"Acquisti", "ELENCO_ACQUISTI.DAT", "Documenti acquisti/spese",
         {"N.reg.", "Data reg.", "N.doc.", "Data doc.", "Fornitore"},
         di(std::vector<D>{
             documento(1, 4, 45000, [](D& r) { r.RIFERIMENTO = "FT/123"; r.DATA_RIFERIMENTO = 44995; r.RAGIONE_SOCIALE = "MALTERIA SPA"; }),
             documento(2, 5, 45001, [](D& r) { r.RIFERIMENTO = "A-7"; r.DATA_RIFERIMENTO = 44999; r.RAGIONE_SOCIALE = "VETRERIA SRL"; }),
         }),
         {{"    4", "15/03/2023", "FT/123", "10/03/2023", "MALTERIA SPA   "},
          {"    5", "16/03/2023", "A-7", "14/03/2023", "VETRERIA SRL   "}},
         {1, 2}, "VETRERIA", {2}, 2, {2, 1}},

        // The file name is shown from just after its SDI folder, whichever separator the path uses;
        // an invoice without its reception file has no reception date.
        {"FattureSdi", "ELENCO.XML", "Fatture da Sdi",
         {"Cedente / Prestatore", "Num.", "Data Doc.", "Tipo", "Data Ric.", "Importo", "Id.Sdi", "File XML"},
         di(std::vector<P>{
             ditta(1, "MALTERIA SPA", [](P& r) {
                 // Another use of the party record: CODFIS is the invoice number, DOUBL1 the
                 // document date, DOUBL3 the reception date, and PROVIN the type, shown with "TD"
                 // before it.
                 r.CODFIS = "123"; r.DOUBL1 = 45000; r.PROVIN = "01"; r.DOUBL3 = 45002;
                 // DOUBL2 is the amount, shown with two decimals: 1220.5 becomes "1.220,50".
                 // LOCALI holds the Sdi id, and ANNOTA the full path, of which only the file name
                 // is shown.
                 r.DOUBL2 = 1220.5; r.LOCALI = "987654321"; r.ANNOTA = "/dati/torvenal/SDI_DOWNLOAD/IT01234567890_00001.xml";
             }),
             record<P>(2, [](P& r) {
                 // A supplier with no company name is shown by DENOM2 and PARIVA. The empty first
                 // part leaves the leading blank of " ROSSI MARIO".
                 r.DENOM2 = "ROSSI"; r.PARIVA = "MARIO"; r.CODFIS = "7/A"; r.DOUBL1 = 44990; r.PROVIN = "04";
                 // A reception date of 0 shows a blank, and so does the amount, which is not set
                 // in this record.
                 r.DOUBL3 = 0; r.LOCALI = "111"; r.ANNOTA = "C:\\TORVENAL\\SDI_REGISTRATE\\IT09876543210_0000A.xml.p7m";
             }),
             ditta(3, "VETRERIA SRL", [](P& r) {
                 // The number column sorts as text: "123", "55", "7/A" gives the ids 1, 3, 2,
                 // although 55 is less than 123.
                 r.CODFIS = "55"; r.DOUBL1 = 45001; r.PROVIN = "01"; r.DOUBL3 = 45001;
                 // This path has no SDI folder, so there is no starting point for the name and the
                 // "File XML" column shows a single blank.
                 r.DOUBL2 = 10; r.LOCALI = "222"; r.ANNOTA = "/home/ufficio/FATTURA.XML";
             }),
         }),
         {{"MALTERIA SPA  ", "123", "15/03/2023", "TD01", "17/03/2023", "1.220,50", "987654321", "IT01234567890_00001.xml"},
          {" ROSSI MARIO", "7/A", "05/03/2023", "TD04", " ", " ", "111", "IT09876543210_0000A.xml.p7m"},
          {"VETRERIA SRL  ", "55", "16/03/2023", "TD01", "16/03/2023", "10,00", "222", " "}},
         {1, 2, 3}, "XYZ", {1, 2, 3}, 1, {1, 3, 2}},

        {"CotteProdotte", "COTTE_PRODOTTE.DAT", "Cotte prodotte", {"Lotto", "Tipo di birra"},
         di(std::vector<REC_LOTTO>{
             cottaProdotta(1, "C12", "BIONDA"),
             cottaProdotta(2, "C03", "ROSSA"),
         }),
         {{"C12", "BIONDA"}, {"C03", "ROSSA"}},
         {1, 2}, "ROSSA", {2}, 0, {2, 1}},

        {"Annotazioni", "NOTE.TAB", "Annotazioni ricorrenti", {"Codice", "Nota"},
         di<REC_TABELLA>({tabella(1, "CONS", "", "CONSEGNA AL MATTINO"), tabella(2, "ALLERG", "", "CONTIENE GLUTINE")}),
         {{"CONS", "CONSEGNA AL MATTINO"}, {"ALLERG", "CONTIENE GLUTINE"}},
         {1, 2}, "GLUTINE", {2}, 0, {2, 1}},
    };
    return tutti;
}

// The parameter is an index into casi(), not a case itself, because the index also selects the way
// in which the row is chosen.
class OgniTipo : public testing::TestWithParam<int> {
protected:
    // GoogleTest makes a new fixture object for each test, so each kind gets its own temporary
    // folder and finds no files left by the kind before it.
    TempFolder temp;
};

// Each kind: its caption, column titles and texts as the file holds them; the
// filter; sorting by a clicked title; and the choice, made in turn with Enter,
// a double click and "&OK".
TEST_P(OgniTipo, ShowsSearchesSortsAndHandsBackTheChosenId)
{
    const Caso& caso = casi()[std::size_t(GetParam())];
    const QString percorso = joinPath(CARTELLA_TEMP, QString::fromLatin1(caso.file));
    caso.fixture(percorso);
    // A value that is neither a record id nor -1. The check for -1 inside the form then proves
    // that opening the picker resets the global.
    ID_SCELTO = -5;

    // Filled in by the function below while the form is open, and compared after the form has
    // closed.
    std::int32_t atteso = -1;
    mostra(percorso, [&](TFLISTVIEW& f) {
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(caso.titolo));
        EXPECT_EQ(titoli(f), caso.colonne);
        EXPECT_EQ(righe(f), caso.righe);
        EXPECT_EQ(ids(f), caso.ids);
        // No choice has been made yet, so the picker must have cleared the -5 set above.
        EXPECT_EQ(ID_SCELTO, -1);

        filtra(f, QString::fromLatin1(caso.filtro));
        EXPECT_EQ(ids(f), caso.filtrati) << "filter " << caso.filtro;
        // Filtering reloads rows, not columns; the titles must come through unchanged and not be
        // added a second time.
        EXPECT_EQ(titoli(f), caso.colonne);

        // The filter has to go before sorting, because ordinati lists all the rows.
        filtra(f, QString());
        clickColumnTitle(*f.LISTA, caso.colonna);
        EXPECT_EQ(ids(f), caso.ordinati) << "sorted by column " << caso.colonna;

        // The second row, after sorting, separates the display order from the file order. For
        // Nature the sorted ids are 2, 1, 3, so the choice must give id 1, not the id 2 that stood
        // in this row when the file was loaded.
        const int riga = 1;
        atteso = caso.ordinati[riga];
        // Spreads the three ways of choosing over the kinds: indexes 0, 3, 6 use Enter, 1, 4, 7 a
        // double click, 2, 5, 8 the button, nine kinds for each way.
        switch (GetParam() % 3) {
        case 0:
            f.LISTA->setSelectedRow(riga);
            pressKey(f.LISTA, Qt::Key_Return);
            break;
        case 1:
            // No row is selected first: the double click itself must select the row it hits.
            doubleClickRow(*f.LISTA, riga);
            break;
        default:
            f.LISTA->setSelectedRow(riga);
            click(f.BOK);
            break;
        }
        // Checked while still inside the user's function: the choice must close the form by
        // itself, with no further action.
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(ID_SCELTO, atteso);
}

// The range excludes its end, so it gives the indexes 0 to 26. A new entry in casi() is not tested
// until the 27 here is raised, and a number above the table's size would read past its end.
INSTANTIATE_TEST_SUITE_P(ListPicker, OgniTipo, testing::Range(0, 27),
                         [](const testing::TestParamInfo<int>& info) { return std::string(casi()[std::size_t(info.param)].nome); });

TEST(ListPicker, TheTableCoversEveryKind)
{
    // A set counts different kinds, so an entry repeated in the table would bring the size below
    // 27. value() throws for a name of no kind, which fails the test as well.
    std::set<int> tipi;
    for (const Caso& caso : casi())
        tipi.insert(RICONOSCI_ELENCO(QString::fromLatin1(caso.file)).value().tipo);
    EXPECT_EQ(tipi.size(), 27u);
}

// --- which kind a path names ---

struct Riconoscimento {
    // Shown in the failure message, to tell which path went wrong.
    const char* nome;
    QString percorso;
    // The number alone does not identify a list: LIST_12.DAT and RICORSIVE.TAB are both 7 with
    // different titles, so the title is compared too.
    int tipo; // 0: no list
    const char* titolo;
};

TEST(ListPicker, RecognisesTheKindByTheFileNameAlone)
{
    // The names are picked to overlap. LOTTI_COTTE.DAT ends in COTTE.DAT and must give 19, not 13;
    // folders that look like list files must not count, and neither separator nor letter case may
    // matter.
    const std::vector<Riconoscimento> casi = {
        {"brews", QStringLiteral("/dati/2023/PRODUZIONI/COTTE.DAT"), 13, "Cotte"},
        {"brew lots also hold COTTE.DAT", QStringLiteral("/tmp/LOTTI_COTTE.DAT"), 19, "Lotti cotte prodotte"},
        {"produced lots", QStringLiteral("/tmp/COTTE_PRODOTTE.DAT"), 26, "Cotte prodotte"},
        {"parties", QStringLiteral("/dati/DITTE/DITTE.DAT"), 4, "Archivio ditte"},
        {"seats", QStringLiteral("/dati/DITTE/12.SOP"), 9, "Sedi operative di una ditta"},
        {"a customer's price lists", QStringLiteral("/tmp/LIST_12.DAT"), 7, "Listini di un cliente"},
        {"fixed costs", QStringLiteral("/dati/DATI_GEN/COSTIFISSI.TAB"), 12, "Costi fissi periodici"},
        {"carriers", QStringLiteral("/dati/DATI_GEN/VETTORI.TAB"), 5, "Vettori"},
        {"a path written with backslashes", QStringLiteral("C:\\TEMP_TORVENAL\\RICORSIVE.TAB"), 7,
         "Tabella codici spese ricorsive"},
        {"a name in another case", QStringLiteral("/dati/DATI_GEN/codifiche.tab"), 6, "Tabella codici articoli e prodotti"},
        {"a folder named like a party file", QStringLiteral("/dati/DITTE.OLD/CODIFICHE.TAB"), 6,
         "Tabella codici articoli e prodotti"},
        {"a folder named like a price list", QStringLiteral("/dati/LIST_2023/CODIFICHE.TAB"), 6,
         "Tabella codici articoli e prodotti"},
        {"the stock of another deposit", QStringLiteral("/dati/MAGAZZINO/GIACENZE_7.DAT"), 0, ""},
        {"a party's legal seat", QStringLiteral("/dati/DITTE/12.DTT"), 0, ""},
        {"a folder holding a kind's name", QStringLiteral("/dati/COTTE.DAT/ALTRO.DAT"), 0, ""},
    };
    for (const Riconoscimento& c : casi) {
        const std::optional<TipoElenco> tipo = RICONOSCI_ELENCO(c.percorso);
        // A path of no kind gives an empty optional, which is turned into the 0 of the table.
        EXPECT_EQ(tipo ? tipo->tipo : 0, c.tipo) << c.nome;
        // The null QString used for no kind equals the empty title of the table, since Qt compares
        // null and empty strings as equal.
        EXPECT_EQ(tipo ? tipo->titolo : QString(), QString::fromUtf8(c.titolo)) << c.nome;
    }
}

// --- the faults of a hand-over through a text file and of a kind told by the path ---

// A finished beer sold by the piece.
REC_ARTICOLO prodotto(std::int32_t id, const char* codice, const QString& descrizione)
{
    // The beer type and the bar code are left empty, so a row made from this record reads: code,
    // description, two empty texts, "PZ", "5".
    return articolo(id, codice, [&](REC_ARTICOLO& r) {
        r.DESCRIZIONE = descrizione;
        r.UNITA_MISURA = "PZ";
        r.TIPO_ARTICOLO = 5;
    });
}

TEST(ListPicker, AFolderNamedLikeAnotherKindDoesNotChangeTheKind)
{
    TempFolder temp;
    // The folder begins like the price list names, such as LIST_12.DAT. A search for "LIST_" in
    // the whole path would take the articles for price lists.
    const QString cartella = joinPath(CARTELLA_TEMP, QStringLiteral("LIST_2023"));
    files::ensureFolder(cartella);
    const QString percorso = joinPath(cartella, QStringLiteral("CODIFICHE.TAB"));
    // The id is 4 although the record is the first one, so an id derived from the row number would
    // be noticed.
    files::writeRecords(percorso, std::vector<REC_ARTICOLO>{prodotto(4, "ROSSA-33", QStringLiteral("ROSSA 33 CL"))});

    mostra(percorso, [](TFLISTVIEW& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tabella codici articoli e prodotti"));
        EXPECT_EQ(righe(f), Righe({{"ROSSA-33", "ROSSA 33 CL", "", "", "PZ", "5"}}));
        EXPECT_EQ(ids(f), Ids{4});
        click(f.BABBANDONA);
    });
}

TEST(ListPicker, ANameOfNoKindListsNothingEvenAfterAnotherKind)
{
    TempFolder temp;
    const QString articoli = joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
    files::writeRecords(articoli, std::vector<REC_ARTICOLO>{prodotto(1, "BIONDA-33", QStringLiteral("BIONDA 33 CL"))});
    // The stock of deposit 7: records of another size would be read as articles.
    const QString altro = joinPath(CARTELLA_MAGAZZINO, QStringLiteral("GIACENZE_7.DAT"));
    // Produced lots stand in for the unknown stock: what matters is that their records differ from
    // an article's.
    files::writeRecords(altro, std::vector<REC_LOTTO>{cottaProdotta(1, "X")});

    // A known kind is shown first, so that columns, caption or rows left over from it would show
    // up in the second list.
    mostra(articoli, [](TFLISTVIEW& f) { click(f.BABBANDONA); });
    mostra(altro, [](TFLISTVIEW& f) {
        EXPECT_EQ(f.windowTitle(), QString());
        EXPECT_EQ(f.LISTA->columnCount(), 0);
        EXPECT_EQ(f.LISTA->itemCount(), 0);
        click(f.BABBANDONA);
    });
    EXPECT_EQ(ID_SCELTO, -1);
}

TEST(ListPicker, TextsWithLineBreaksOrALeadingAtKeepTheirRowAndId)
{
    TempFolder temp;
    const QString percorso = joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
    // The description holds two line breaks, a line starting with "@" and a tab. Any of these
    // could split a row or pass for an id if the rows travelled as lines of text.
    const QString descrizione = QStringLiteral("PRIMA RIGA\r\n@99\r\n\tSECONDA");
    files::writeRecords(percorso, std::vector<REC_ARTICOLO>{prodotto(7, "@BIONDA", descrizione),
                                                            prodotto(8, "ROSSA", QStringLiteral("ROSSA"))});
    QStringList aperti;
    // The hook takes the place of opening the document and notes its path. It holds a reference to
    // aperti, so the previous hook is put back below before that list goes out of scope.
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });

    mostra(percorso, [&](TFLISTVIEW& f) {
        // The "@99" inside the description must not become an id or an extra row: two records give
        // two rows with their own ids.
        EXPECT_EQ(ids(f), Ids({7, 8}));
        EXPECT_EQ(f.LISTA->itemText(0, 0), QStringLiteral("@BIONDA"));
        EXPECT_EQ(f.LISTA->itemText(0, 1), descrizione);
        // Exporting leaves the form open; the row is selected and confirmed afterwards in the same
        // show.
        click(f.BCSV);
        f.LISTA->setSelectedRow(0);
        click(f.BOK);
    });
    shell::setOpenHook(prima);

    EXPECT_EQ(ID_SCELTO, 7);
    // Stops the test here if nothing was opened, since the next line reads the first path.
    ASSERT_EQ(aperti.size(), 1);
    // Carriage return, line feed and tab each become one blank, so "\r\n" leaves two blanks before
    // "@99" and "\r\n\t" three after it. Each cell is followed by a blank and a semicolon, while
    // the titles have no blank. Both sorts of line end in a run of empty fields, longer after the
    // titles.
    EXPECT_EQ(readBytes(aperti[0]), QByteArray("Codice;Descrizione;Tipo;ean13;UM;T.;;;;;;;;;;;;;;;;\r\n"
                                               "@BIONDA ;PRIMA RIGA  @99   SECONDA ; ; ;PZ ;5 ;;;;;;;;;;;;\r\n"
                                               "ROSSA ;ROSSA ; ; ;PZ ;5 ;;;;;;;;;;;;\r\n"));
}

struct StatoFile {
    const char* nome;
    std::optional<QByteArray> contenuto; // nothing: no file
    // The column count tells an empty file from a missing or damaged one: the empty file still
    // gets its two titles.
    int colonne;
    // The number of error messages the user sees. Only the damaged file is worth one; a missing
    // file is treated as an ordinary empty list.
    int erroriMostrati;
};

TEST(ListPicker, AMissingEmptyOrDamagedFileGivesAnEmptyList)
{
    const std::vector<StatoFile> casi = {
        {"missing", std::nullopt, 0, 0},
        {"empty", QByteArray(), 2, 0},
        {"damaged: not a whole number of records", QByteArray(100, 'x'), 0, 1},
    };
    for (const StatoFile& c : casi) {
        // A new folder for each state, so that no file from the state before is found.
        TempFolder temp;
        const QString percorso = joinPath(CARTELLA_DATI_GEN, QStringLiteral("NATURA.TAB"));
        if (c.contenuto)
            writeBytesFile(percorso, *c.contenuto);
        MessageScript messaggi;
        // Lets a message come up without having been announced. The test then counts the messages,
        // and zero can be checked in the same way as one.
        messaggi.allowUnscripted();
        mostra(percorso, [&](TFLISTVIEW& f) {
            EXPECT_EQ(f.LISTA->columnCount(), c.colonne) << c.nome;
            EXPECT_EQ(f.LISTA->itemCount(), 0) << c.nome;
            // Esc must close the form even when the list has no columns and no rows.
            pressKey(f.LISTA, Qt::Key_Escape);
        });
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), c.erroriMostrati) << c.nome;
        EXPECT_EQ(ID_SCELTO, -1) << c.nome;
    }
}

// --- leaving, filtering, closing ---

QString nature(const std::vector<REC_TABELLA>& righe)
{
    // Writes the records and hands back their path, ready for mostra. Calling it again within the
    // same test would overwrite the same file.
    const QString percorso = joinPath(CARTELLA_DATI_GEN, QStringLiteral("NATURA.TAB"));
    files::writeRecords(percorso, righe);
    return percorso;
}

struct Uscita {
    const char* nome;
    // Must close the form; the test checks this right after the call.
    std::function<void(TFLISTVIEW&)> esci;
};

TEST(ListPicker, EscAbandonAndClosingTheWindowChooseNothing)
{
    const std::vector<Uscita> casi = {
        {"Esc in the list", [](TFLISTVIEW& f) { pressKey(f.LISTA, Qt::Key_Escape); }},
        {"Abbandona", [](TFLISTVIEW& f) { click(f.BABBANDONA); }},
        {"the window closed", [](TFLISTVIEW& f) { f.close(); }},
    };
    TempFolder temp;
    const QString percorso = nature({tabella(1, "N1", "ESCLUSE"), tabella(2, "N2", "NON SOGGETTE")});
    for (const Uscita& c : casi) {
        // Leaves a real id in ID_SCELTO before each way out, so the -1 expected later has to come
        // from the second show. Enter works without selecting a row because the first one is
        // already selected when the form opens.
        ASSERT_TRUE(mostra(percorso, [](TFLISTVIEW& f) { pressKey(f.LISTA, Qt::Key_Return); })); // a choice first
        ASSERT_EQ(ID_SCELTO, 1);
        EXPECT_FALSE(mostra(percorso, [&](TFLISTVIEW& f) {
            // A row is selected before leaving, to show that a selection alone is not a choice.
            f.LISTA->setSelectedRow(1);
            c.esci(f);
            EXPECT_FALSE(f.isVisible()) << c.nome;
        })) << c.nome;
        EXPECT_EQ(ID_SCELTO, -1) << c.nome;
    }
}

TEST(ListPicker, EnterDoubleClickAndOkWithoutARowDoNothing)
{
    TempFolder temp;
    const QString percorso = nature({tabella(1, "N1", "ESCLUSE")});
    mostra(percorso, [](TFLISTVIEW& f) {
        // No record contains this word, so the list is left with no row to choose.
        filtra(f, QStringLiteral("NESSUNA"));
        EXPECT_EQ(f.LISTA->itemCount(), 0);
        EXPECT_EQ(f.LISTA->columnCount(), 2); // a filter that matches nothing keeps the columns
        pressKey(f.LISTA, Qt::Key_Return);
        // Aims inside the list area, where there is now no row under the pointer.
        doubleClick(f.LISTA->viewport(), QPoint(10, 10));
        click(f.BOK);
        // None of the three actions may close the form, so it has to be left with the button.
        EXPECT_TRUE(f.isVisible());
        click(f.BABBANDONA);
    });
    EXPECT_EQ(ID_SCELTO, -1);
}

TEST(ListPicker, TheSameFilterAgainKeepsTheListAsLoaded)
{
    TempFolder temp;
    const QString percorso = nature({tabella(1, "N1", "ESCLUSE"), tabella(2, "N2", "NON SOGGETTE")});
    mostra(percorso, [&](TFLISTVIEW& f) {
        // Sets the filter that the later steps repeat and then change.
        filtra(f, QStringLiteral("N1"));
        EXPECT_EQ(ids(f), Ids{1});
        // The file changes while the form is open. Both new records contain "N1", so a reload
        // under that filter would give the ids 1 and 3.
        files::writeRecords(percorso, std::vector<REC_TABELLA>{tabella(1, "N1", "ESCLUSE"), tabella(3, "N1.1", "ALTRE")});
        // Once its outer blanks are trimmed this is the same filter as before, so the list is not
        // read again and still shows id 1 alone.
        filtra(f, QStringLiteral(" N1 "));
        EXPECT_EQ(ids(f), Ids{1});
        // One more character makes it a different filter. The file is read again and only "N1.1"
        // contains "N1.", which gives id 3.
        filtra(f, QStringLiteral("N1."));
        EXPECT_EQ(ids(f), Ids{3});
        click(f.BABBANDONA);
    });
}

TEST(ListPicker, ClosingForgetsTheFilterAndTheNextShowReloads)
{
    TempFolder temp;
    const QString percorso = nature({tabella(1, "N1", "ESCLUSE"), tabella(2, "N2", "NON SOGGETTE")});
    mostra(percorso, [](TFLISTVIEW& f) {
        filtra(f, QStringLiteral("n2")); // the filter box types capitals
        EXPECT_EQ(f.ERICERCA->text(), QStringLiteral("N2"));
        // Applying the filter moves the focus to the list, so the next Enter chooses a row instead
        // of filtering again.
        EXPECT_EQ(f.focusWidget(), f.LISTA);
        EXPECT_EQ(ids(f), Ids{2});
        click(f.BABBANDONA);
    });
    // The third record is added between the two shows; seeing it proves that opening the picker
    // reads the file anew.
    files::writeRecords(percorso, std::vector<REC_TABELLA>{tabella(1, "N1", "ESCLUSE"), tabella(2, "N2", "NON SOGGETTE"),
                                                           tabella(3, "N3", "NON IMPONIBILI")});
    mostra(percorso, [](TFLISTVIEW& f) {
        EXPECT_EQ(f.ERICERCA->text(), QString());
        EXPECT_EQ(ids(f), Ids({1, 2, 3}));
        // The first row is selected on opening, so OK works at once and gives id 1.
        EXPECT_EQ(f.LISTA->selectedRow(), 0);
        click(f.BOK);
    });
    EXPECT_EQ(ID_SCELTO, 1);
}

// --- TABELLA.CSV ---

TEST(ListPicker, TabellaCsvFollowsTheListOrderAndIsOpened)
{
    TempFolder temp;
    const Caso& giacenze = casi()[11];
    // The entry is taken by its position, so this check stops the test if the table has been
    // reordered.
    ASSERT_STREQ(giacenze.file, "GIACENZE.DAT");
    const QString percorso = joinPath(CARTELLA_TEMP, QStringLiteral("GIACENZE.DAT"));
    giacenze.fixture(percorso);
    QStringList aperti;
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    mostra(percorso, [](TFLISTVIEW& f) {
        // Sorting puts BIONDA-33 before LUPPOLO-CASC, the reverse of the file, so the export shows
        // which of the two orders it follows.
        clickColumnTitle(*f.LISTA, 0);
        click(f.BCSV);
        click(f.BABBANDONA);
    });
    shell::setOpenHook(prima);

    const QString csv = joinPath(CARTELLA_TEMP, QStringLiteral("TABELLA.CSV"));
    // Exactly one document is opened, and it is the exported file.
    EXPECT_EQ(aperti, QStringList{csv});
    // The accented letter is the single byte E0, as in Latin-1, and not the two bytes of UTF-8.
    // Numbers and dates are written as the list shows them, with "1.200" keeping its thousands
    // point.
    EXPECT_EQ(readBytes(csv), QByteArray("Codice;Lotto;Scadenza;Descrizione;Quantit\xe0;UM;T.;;;;;;;;;;;;;;;;\r\n"
                                         "BIONDA-33 ;L2301 ;15/03/2023 ;BIONDA 33 CL ;1.200 ;PZ ;5 ;;;;;;;;;;;;\r\n"
                                         "LUPPOLO-CASC ;LP22 ;23/06/2023 ;LUPPOLO CASCADE ;2,5 ;KG ;0 ;;;;;;;;;;;;\r\n"));
}

TEST(ListPicker, TitlesAndTextsAreTrimmedInTabellaCsv)
{
    TempFolder temp;
    const Caso& cotte = casi()[12];
    ASSERT_STREQ(cotte.file, "COTTE.DAT");
    const QString percorso = joinPath(CARTELLA_TEMP, QStringLiteral("COTTE.DAT"));
    cotte.fixture(percorso);
    // This hook only keeps the document from being opened; the test reads the file itself.
    const auto prima = shell::setOpenHook([](const QString&) { return true; });
    mostra(percorso, [](TFLISTVIEW& f) {
        click(f.BCSV);
        click(f.BABBANDONA);
    });
    shell::setOpenHook(prima);
    // In the list the numbers are " 10" and "  9". The export trims them and adds its own blank
    // after each cell, so an empty note is written as a single blank.
    EXPECT_EQ(readBytes(joinPath(CARTELLA_TEMP, QStringLiteral("TABELLA.CSV"))),
              QByteArray("Nr;Data;Tipo;Litri;Lotto;Note;;;;;;;;;;;;;;;;\r\n"
                         "10 ;25/03/2023 ;ROSSA ;450,5 ;C10 ;SECCA ;;;;;;;;;;;;\r\n"
                         "9 ;15/03/2023 ;BIONDA ;500 ;C09 ; ;;;;;;;;;;;;\r\n"));
}

// --- size ---

TEST(ListPicker, TheFormIsAsWideAsItsColumnsWithinItsLimits)
{
    TempFolder temp;
    // The limits are taken when the form is created, after the main window set them.
    ui::destroyForms();
    LARGHEZZA_MASSIMA_FORM = 700;
    ALTEZZA_MASSIMA_FORM = 400;
    const QString stretto = nature({tabella(1, "N1", "ESCLUSE")});
    const QString largo = joinPath(CARTELLA_TEMP, QStringLiteral("ELENCO.XML"));
    // The widest list at hand, with eight columns, to push the form against its limit.
    casi()[24].fixture(largo);
    ASSERT_STREQ(casi()[24].file, "ELENCO.XML");

    mostra(stretto, [](TFLISTVIEW& f) {
        // Two short columns stay well below both limits, so this is the size the form takes from
        // its contents and not from the 700 and 400 set above.
        EXPECT_EQ(f.width(), 473);
        EXPECT_EQ(f.height(), 300);
        // The label has no member of its own in the form, so it is found through the layout as the
        // one paired with the filter box.
        const QLabel* etichetta = qobject_cast<const QLabel*>(f.findChild<QFormLayout*>()->labelForField(f.ERICERCA));
        ASSERT_NE(etichetta, nullptr);
        EXPECT_EQ(etichetta->text(), QStringLiteral("filtra:"));
        EXPECT_GE(etichetta->width(), etichetta->sizeHint().width()) << "the label is shown whole";
        click(f.BABBANDONA);
    });
    mostra(largo, [](TFLISTVIEW& f) {
        // The eight columns need more room than is allowed, so the width stops exactly at the
        // limit.
        EXPECT_EQ(f.width(), 700);
        EXPECT_LE(f.height(), 400);
        click(f.BABBANDONA);
    });
}

// --- printing ---

TEST(ListPicker, PrintingAsksForThePrinterAndDoesNothingWhenCancelled)
{
    TempFolder temp;
    // The path is set directly and the form shown below without SCEGLI_DA_ELENCO, because this
    // script has to answer two dialogs and mostra handles just one.
    PERCORSO_ELENCO = nature({tabella(1, "N1", "ESCLUSE")});
    bool chiesto = false;
    DialogScript script;
    script.then<TFLISTVIEW>([](TFLISTVIEW& f) {
        click(f.BSTAMPA);
        // Runs after the print dialog has been cancelled, since the click on BSTAMPA returns only
        // then. Cancelling must bring the user back to the list.
        EXPECT_TRUE(f.isVisible());
        click(f.BABBANDONA);
    });
    // Queued second because it opens second, from inside the click made by the first step.
    script.then<QPrintDialog>([&](QPrintDialog& d) {
        chiesto = true;
        // Two narrow columns fit an upright page, and the dialog must already be set to it when it
        // appears.
        EXPECT_EQ(d.printer()->pageLayout().orientation(), QPageLayout::Portrait);
        d.reject();
    });
    FLISTVIEW().showModal();
    // Without this flag the test would also pass if the button asked for no printer at all.
    EXPECT_TRUE(chiesto);
}

std::vector<ColonnaStampata> colonneLarghe(int larghezzaRiga)
{
    // Each column takes one character more than its width: (10 + 1) + (larghezzaRiga - 12 + 1) =
    // larghezzaRiga. For 80 the widths are 10 and 68. The argument must be above 12 to leave room
    // for the second column.
    return {{QStringLiteral("Codice"), 10}, {QStringLiteral("Descrizione"), larghezzaRiga - 12}};
}

struct Formato {
    const char* nome;
    // Counted in characters of a fixed-pitch font, so the number of characters decides how wide
    // the printed line is.
    int larghezzaRiga;
    QPageLayout::Orientation orientamento;
    // The font size in points expected for the rows.
    double corpo;
};

TEST(StampaElenco, TurnsThePageAndShrinksTheFontToFitTheLine)
{
    // Up to 90 characters the page stays upright and the font gives way: 80 fits at 12 points, 85
    // needs 11. At 91 the page turns and 12 points fit again. At 150 even the turned page needs 9
    // points, and 2000 characters go down to 3.
    const std::vector<Formato> casi = {
        {"fits in portrait", 80, QPageLayout::Portrait, 12},
        {"90 characters, too wide at 12 points", 85, QPageLayout::Portrait, 11},
        {"more than 90 characters", 91, QPageLayout::Landscape, 12},
        {"too wide for landscape", 150, QPageLayout::Landscape, 9},
        {"far too wide", 2000, QPageLayout::Landscape, 3},
    };
    for (const Formato& c : casi) {
        StampaElenco stampa(QStringLiteral("Cotte"), colonneLarghe(c.larghezzaRiga), {{"C1", "PRIMA"}});
        // Checks that colonneLarghe gave the width asked for; otherwise the expected page and font
        // would belong to another line.
        ASSERT_EQ(stampa.larghezzaRiga(), c.larghezzaRiga) << c.nome;
        const report::ReportDocument documento = report::render(stampa);
        EXPECT_EQ(documento.orientation, c.orientamento) << c.nome;
        const report::TextItem* riga = documento.pages[0].findText(QStringLiteral("PRIMA"));
        // findText gives a pointer, so the test stops here if the row was not printed, before the
        // font is read through it.
        ASSERT_TRUE(riga) << c.nome;
        EXPECT_EQ(riga->font.pointSize, c.corpo) << c.nome;
        EXPECT_EQ(riga->font.family.toUpper(), QStringLiteral("COURIER NEW")) << c.nome;
    }
}

TEST(StampaElenco, EveryPageHasItsHeadAndTheRowsFollowInOrder)
{
    std::vector<QStringList> righe;
    // Enough rows to fill more than one page. The codes are padded to three digits so that their
    // text order equals their numeric order, and they start with two blanks to show that cells are
    // trimmed.
    for (int i = 1; i <= 150; ++i)
        righe.push_back({QStringLiteral("  C%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("RIGA %1").arg(i)});
    StampaElenco stampa(QStringLiteral("Tabella codici articoli e prodotti"),
                        {{QStringLiteral(" Codice "), 7}, {QStringLiteral("Descrizione"), 12}}, righe);
    const report::ReportDocument documento = report::render(stampa);
    ASSERT_GE(documento.pageCount(), 2);

    QStringList stampate;
    for (int p = 0; p < documento.pageCount(); ++p) {
        const report::ReportPage& pagina = documento.pages[p];
        const report::TextItem* numero = pagina.findText(QStringLiteral("Pagina %1").arg(p + 1));
        const report::TextItem* titolo = pagina.findText(QStringLiteral("Tabella codici articoli e prodotti"));
        const report::TextItem* codice = pagina.findText(QStringLiteral("Codice"));
        const report::TextItem* descrizione = pagina.findText(QStringLiteral("Descrizione"));
        // Each page, not just the first, must carry its own number, the title and both column
        // titles; the checks that follow read through these pointers.
        ASSERT_TRUE(numero && titolo && codice && descrizione) << "page " << p + 1;
        EXPECT_EQ(titolo->align, report::Align::Center);
        EXPECT_LT(titolo->pos.y(), codice->pos.y());
        EXPECT_LT(codice->pos.x(), descrizione->pos.x());
        // The head's rules: two across the line, one closing it, one before each column.
        EXPECT_EQ(pagina.lines().size(), 5);
        for (const report::TextItem& t : pagina.texts()) {
            // Picks out the row codes: "C001" has four characters, while the title "Codice" also
            // starts with C but has six.
            if (t.text.startsWith(QLatin1String("C")) && t.text.size() == 4) {
                EXPECT_DOUBLE_EQ(t.pos.x(), codice->pos.x()); // trimmed, under its title
                // Rows must begin below the head on each page, so none is printed over the column
                // titles.
                EXPECT_GT(t.pos.y(), codice->pos.y());
                stampate << t.text;
            }
        }
    }
    // Exactly 150 codes over all the pages: no row is lost or printed twice where a page ends.
    ASSERT_EQ(stampate.size(), 150);
    EXPECT_EQ(stampate.first(), QStringLiteral("C001"));
    EXPECT_EQ(stampate.last(), QStringLiteral("C150"));
    // Sorted as a copy and compared with the printed order, which also catches rows exchanged in
    // the middle, where the first and last codes would still be right.
    QStringList inOrdine = stampate;
    std::sort(inOrdine.begin(), inOrdine.end());
    EXPECT_EQ(stampate, inOrdine);
}

// The printed list recorded for a few lists and compared with its golden dump in
// tests/fixtures/stampa_elenco: every page, and every text and rule where it stood
// when the golden files were made. A differing dump is written beside the test
// program for inspection.
TEST(StampaElenco, PrintsEveryListAsItsGoldenDump)
{
    // Makes rows of three cells: a code with leading blanks, the description with the number put
    // into its %1, and a price of i * 3 right-aligned in 8 characters before ",50 ". Row 2 thus
    // ends in "       6,50 ".
    const auto numerate = [](int quante, const QString& descrizione) {
        Righe righe;
        for (int i = 1; i <= quante; ++i)
            righe.push_back({QStringLiteral("  C%1").arg(i, 3, 10, QLatin1Char('0')), descrizione.arg(i),
                             QStringLiteral("%1,50 ").arg(i * 3, 8)});
        return righe;
    };
    const std::vector<ColonnaStampata> treColonne = {
        {QStringLiteral(" Codice "), 7}, {QStringLiteral("Descrizione"), 30}, {QStringLiteral("Prezzo"), 10}};
    // Local to this test, where it hides the Caso of the picker's table.
    struct Caso {
        // Names both the golden file to read and the dump written when they differ.
        const char* file;
        std::vector<ColonnaStampata> colonne;
        Righe righe;
    };
    // The lists vary length and width in turn: no rows, one page, several pages, then lines of
    // 100, 150 and 2000 characters. Cells and columns need not match in number: the row "B2" has
    // two cells for three columns, and numerate gives three cells to the two columns of
    // colonneLarghe.
    const std::vector<Caso> casi = {
        {"empty", treColonne, {}},
        {"one_page", treColonne,
         {{QStringLiteral("  A1"), QStringLiteral(" ACQUA  "), QStringLiteral("     1,00")},
          {QStringLiteral("B2  "), QStringLiteral("BIRRA CHIARA 33 CL")},
          {QStringLiteral("C3"), QString(), QStringLiteral("12,00")}}},
        {"several_pages", treColonne, numerate(150, QStringLiteral("RIGA %1"))},
        {"landscape", colonneLarghe(100), numerate(40, QStringLiteral("DESCRIZIONE LUNGA DELLA RIGA %1"))},
        {"shrunk", colonneLarghe(150), numerate(70, QStringLiteral("DESCRIZIONE %1"))},
        {"smallest_size", colonneLarghe(2000), numerate(3, QStringLiteral("RIGA %1"))},
    };
    for (const Caso& c : casi) {
        // Adds the list's name to any failure reported inside the loop.
        SCOPED_TRACE(c.file);
        StampaElenco stampa(QStringLiteral("Tabella di prova"), c.colonne, c.righe);
        const QString stampato = dumpReport(report::render(stampa));
        const QString nome = QStringLiteral("stampa_elenco/%1.txt").arg(QLatin1String(c.file));
        const QString atteso = QString::fromUtf8(readBytes(fixturePath(nome)));
        const QString differenza = compareReportDumps(atteso, stampato, 0.01);
        // An empty golden text fails by itself, whatever the comparison says, so a list without a
        // recording cannot pass unnoticed.
        if (atteso.isEmpty() || !differenza.isEmpty()) {
            const QString scritto = QStringLiteral("%1.txt").arg(QLatin1String(c.file));
            writeBytesFile(scritto, stampato.toUtf8());
            // Does not stop the test, so one run compares all the lists and writes each dump that
            // differs.
            ADD_FAILURE() << "differs from " << nome.toStdString() << ", written to " << scritto.toStdString()
                          << ": " << differenza.toStdString();
        }
    }
}

} // namespace
