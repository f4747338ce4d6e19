/*
 * Holds the starting content of the general code tables and writes those whose file does not exist
 * yet. The constant lists are turned into REC_TABELLA records, with the code in STR200 and the
 * description in STR240, then padded, sorted and numbered by ordinate(). The VAT rates also carry
 * their percentage and the text of their nature, looked up in the NATURE list. TABELLE_INIZIALI()
 * builds all of it once, and CREA_TABELLE_INIZIALI() goes through the result file by file, leaving
 * existing files as they are.
 */
#include "UTABELLE_INIZIALI.h"

#include "UGLOBALI_CARTELLE.h"

#include "platform/files/Paths.h"

#include <algorithm>

namespace dati {

namespace {

// One row of a plain code table. The code is the record's key and is read as Latin-1, so it must
// stay plain ASCII; the description may hold accented letters.
struct Codice {
    const char* codice;
    const char* descrizione; // UTF-8
};

// The descriptions of the code tables hold 40 characters: the longer ones of the
// published lists are shortened.
const Codice MODALITA_PAGAMENTO[] = {
    {"MP01", "contanti"},
    {"MP02", "assegno"},
    {"MP03", "assegno circolare"},
    {"MP04", "contanti presso Tesoreria"},
    {"MP05", "bonifico"},
    {"MP06", "vaglia cambiario"},
    {"MP07", "bollettino bancario"},
    {"MP08", "carta di pagamento"},
    {"MP09", "RID"},
    {"MP10", "RID utenze"},
    {"MP11", "RID veloce"},
    {"MP12", "RIBA"},
    {"MP13", "MAV"},
    {"MP14", "quietanza erario"},
    {"MP15", "giroconto su conti contabilità speciale"},
    {"MP16", "domiciliazione bancaria"},
    {"MP17", "domiciliazione postale"},
    {"MP18", "bollettino di c/c postale"},
    {"MP19", "SEPA Direct Debit"},
    {"MP20", "SEPA Direct Debit CORE"},
    {"MP21", "SEPA Direct Debit B2B"},
    {"MP22", "Trattenuta su somme già riscosse"},
    {"MP23", "PagoPA"},
};

// The order of the rows in these lists does not matter for the files, since ordinate() sorts them
// by code. A row can be added without changing any count: codici() takes the length from the
// array.
const Codice TIPI_DOCUMENTO[] = {
    {"TD01", "Fattura"},
    {"TD02", "Acconto/anticipo su fattura"},
    {"TD03", "Acconto/anticipo su parcella"},
    {"TD04", "Nota di credito"},
    {"TD05", "Nota di debito"},
    {"TD06", "Parcella"},
    {"TD16", "Integrazione reverse charge interno"},
    {"TD17", "Integr./autofattura servizi dall'estero"},
    {"TD18", "Integrazione beni intracomunitari"},
    {"TD19", "Integr./autofattura beni art.17 c.2"},
    {"TD20", "Autofattura regolarizzazione/integraz."},
    {"TD21", "Autofattura per splafonamento"},
    {"TD22", "Estrazione beni da Deposito IVA"},
    {"TD23", "Estrazione Deposito IVA con versamento"},
    {"TD24", "Fattura differita art.21 c.4 lett. a)"},
    {"TD25", "Fattura differita art.21 c.4 lett. b)"},
    {"TD26", "Cessione beni ammortizzabili/pass. int."},
    {"TD27", "Autoconsumo o cessioni gratuite"},
    {"TD28", "Acquisti da San Marino con IVA"},
};

const Codice CONDIZIONI_PAGAMENTO[] = {
    {"TP01", "pagamento a rate"},
    {"TP02", "pagamento completo"},
    {"TP03", "anticipo"},
};

const Codice REGIMI_FISCALI[] = {
    {"RF01", "Regime ordinario"},
    {"RF02", "Contribuenti minimi (L. 244/2007)"},
    {"RF04", "Agricoltura, attività connesse e pesca"},
    {"RF05", "Vendita sali e tabacchi"},
    {"RF06", "Commercio dei fiammiferi"},
    {"RF07", "Editoria"},
    {"RF08", "Servizi di telefonia pubblica"},
    {"RF09", "Rivendita documenti trasporto e sosta"},
    {"RF10", "Intrattenimenti e giochi (DPR 640/72)"},
    {"RF11", "Agenzie di viaggi e turismo"},
    {"RF12", "Agriturismo"},
    {"RF13", "Vendite a domicilio"},
    {"RF14", "Rivendita beni usati, arte, antiquariato"},
    {"RF15", "Aste di oggetti d'arte e antiquariato"},
    {"RF16", "IVA per cassa P.A."},
    {"RF17", "IVA per cassa (art. 32-bis D.L. 83/2012)"},
    {"RF18", "Altro"},
    {"RF19", "Regime forfettario"},
};

// The natures an invoice may carry today: N2, N3 and N6 stand only with their
// sub-codes.
const Codice NATURE[] = {
    {"N1", "Escluse ex art. 15 del D.P.R. 633/1972"},
    {"N2.1", "Non soggette ad IVA ai sensi degli artt. da 7 a 7-septies del DPR 633/72"},
    {"N2.2", "Non soggette - altri casi"},
    {"N3.1", "Non Imponibili - esportazioni"},
    {"N3.2", "Non Imponibili - cessioni intracomunitarie"},
    {"N3.3", "Non Imponibili - cessioni verso San Marino"},
    {"N3.4", "Non Imponibili - operazioni assimilate alle cessioni all'esportazione"},
    {"N3.5", "Non Imponibili - a seguito di dichiarazioni d'intento"},
    {"N3.6", "Non Imponibili - altre operazioni che non concorrono alla formazione del plafond"},
    {"N4", "Esenti"},
    {"N5", "Regime del margine/IVA non esposta in fattura"},
    {"N6.1", "Inversione contabile - cessione di rottami e altri materiali di recupero"},
    {"N6.2", "Inversione contabile - cessione di oro e argento ai sensi della legge 7/2000 nonché di oreficeria "
             "usata ad OPO"},
    {"N6.3", "Inversione contabile - subappalto nel settore edile"},
    {"N6.4", "Inversione contabile - cessione di fabbricati"},
    {"N6.5", "Inversione contabile - cessione di telefoni cellulari"},
    {"N6.6", "Inversione contabile - cessione di prodotti elettronici"},
    {"N6.7", "Inversione contabile - prestazioni comparto edile e settori connessi"},
    {"N6.8", "Inversione contabile - operazioni settore energetico"},
    {"N6.9", "Inversione contabile - altri casi"},
    {"N7", "IVA assolta in altro stato UE (prestazione di servizi di telecomunicazioni, tele-radiodiffusione ed "
           "elettronici ex art. 7-octies lett. a, b, art. 74-sexies DPR 633/72)"},
};

struct Aliquota {
    const char* codice;
    // As a percentage: 22 stands for 22%, not 0.22.
    double aliquota;
    const char* descrizione; // for a zero rate the legal reference the invoice prints
    // Null for the rates above zero, whose record then gets no nature. A code given here must be
    // spelled exactly as in NATURE, or voceNatura() finds nothing.
    const char* natura;      // zero rates: the nature's code in NATURE
};

// A zero rate for every nature of NATURE, so that a received invoice's line of
// any nature finds its code.
const Aliquota ALIQUOTE[] = {
    {"22", 22, "IVA ordinaria 22%", nullptr},
    {"10", 10, "IVA ridotta 10%", nullptr},
    {"5", 5, "IVA ridotta 5%", nullptr},
    {"4", 4, "IVA minima 4%", nullptr},
    {"ES15", 0, "Escluso art. 15 D.P.R. 633/1972", "N1"},
    {"NS7", 0, "Non soggetto artt. da 7 a 7-septies D.P.R. 633/1972", "N2.1"},
    {"NS", 0, "Operazione non soggetta a IVA", "N2.2"},
    {"NI8", 0, "Non imponibile art. 8 c.1 D.P.R. 633/1972", "N3.1"},
    {"NI41", 0, "Non imponibile art. 41 D.L. 331/1993", "N3.2"},
    {"NI71", 0, "Non imponibile art. 71 D.P.R. 633/1972 (San Marino)", "N3.3"},
    {"NI8BIS", 0, "Non imponibile artt. 8-bis e 9 D.P.R. 633/1972", "N3.4"},
    {"NI8C", 0, "Non imponibile art. 8 c.1 lett. c) D.P.R. 633/1972 (dichiarazione d'intento)", "N3.5"},
    {"NI72", 0, "Non imponibile art. 72 D.P.R. 633/1972", "N3.6"},
    {"ES10", 0, "Esente art. 10 D.P.R. 633/1972", "N4"},
    {"MARGINE", 0, "Regime del margine art. 36 D.L. 41/1995", "N5"},
    {"RC74", 0, "Inversione contabile art. 74 c.7 e 8 D.P.R. 633/1972 (rottami)", "N6.1"},
    {"RC17C5", 0, "Inversione contabile art. 17 c.5 D.P.R. 633/1972 (oro e argento)", "N6.2"},
    {"RC17C6A", 0, "Inversione contabile art. 17 c.6 lett. a) D.P.R. 633/1972 (subappalto edile)", "N6.3"},
    {"RC17C6ABIS", 0, "Inversione contabile art. 17 c.6 lett. a-bis) D.P.R. 633/1972 (fabbricati)", "N6.4"},
    {"RC17C6B", 0, "Inversione contabile art. 17 c.6 lett. b) D.P.R. 633/1972 (telefoni cellulari)", "N6.5"},
    {"RC17C6C", 0, "Inversione contabile art. 17 c.6 lett. c) D.P.R. 633/1972 (prodotti elettronici)", "N6.6"},
    {"RC17C6ATER", 0, "Inversione contabile art. 17 c.6 lett. a-ter) D.P.R. 633/1972 (settore edile)", "N6.7"},
    {"RC17C6DBIS", 0, "Inversione contabile art. 17 c.6 lett. d-bis, d-ter, d-quater) D.P.R. 633/1972", "N6.8"},
    {"RC17", 0, "Inversione contabile art. 17 D.P.R. 633/1972 - altri casi", "N6.9"},
    {"UE74S", 0, "IVA assolta in altro Stato UE art. 74-sexies D.P.R. 633/1972", "N7"},
};

// Every customer needs a price-list category.
const char* const CATEGORIA_LISTINO = "BASE";

// Starts a record with only its key set; the callers add what else their table needs. The
// price-list category uses it as it is, with no description.
REC_TABELLA riga(const QString& chiave)
{
    auto r = nuovo<REC_TABELLA>();
    r.STR200.setText(chiave);
    return r;
}

// Blank-filled, in ascending byte order of the padded key, ids 1, 2, ...
std::vector<REC_TABELLA> ordinate(std::vector<REC_TABELLA> righe)
{
    // Padding comes before sorting because the comparison below works on the raw bytes of the key,
    // filler included. With blanks as filler, "NI8" comes before "NI8BIS", as a blank is lower
    // than any letter or digit.
    for (REC_TABELLA& r : righe)
        RIEMPI(r);
    // The order is that of text, not of numbers: the rates 22, 10, 5 and 4 end up as "10", "22",
    // "4", "5". Equal keys would both be kept, in the order of the list.
    std::stable_sort(righe.begin(), righe.end(),
                     [](const REC_TABELLA& a, const REC_TABELLA& b) { return a.STR200.bytes() < b.STR200.bytes(); });
    // Numbered only after sorting, so that an id is also the record's position counted from 1:
    // "22" is the first row of ALIQUOTE but gets id 2. Adding a code in the middle therefore
    // shifts the ids of those after it in a newly made table.
    std::int32_t id = 0;
    for (REC_TABELLA& r : righe)
        r.ID = ++id;
    return righe;
}

// The array is taken by reference so that its length N is deduced from the list; passed as a
// pointer, the length would be lost and the loop could not run.
template <std::size_t N>
std::vector<REC_TABELLA> codici(const Codice (&elenco)[N])
{
    std::vector<REC_TABELLA> righe;
    for (const Codice& c : elenco) {
        REC_TABELLA r = riga(QString::fromLatin1(c.codice));
        // The lists are written in UTF-8, so a description such as "contabilità" needs fromUtf8();
        // read as Latin-1, its accented letter would become two wrong characters.
        r.STR240.setText(QString::fromUtf8(c.descrizione));
        righe.push_back(r);
    }
    return ordinate(std::move(righe));
}

// Gives the nature as code and description in one text: "N4" becomes "N4 - Esenti". Whole codes
// are compared, so "N2" does not match "N2.1". An unknown code gives an empty text and no error,
// which would leave the rate without its nature.
QString voceNatura(const char* codice)
{
    for (const Codice& n : NATURE) {
        if (qstrcmp(n.codice, codice) == 0)
            return QString::fromLatin1(n.codice) + QStringLiteral(" - ") + QString::fromUtf8(n.descrizione);
    }
    return {};
}

// Like codici(), with two more fields. The row "ES10" becomes a record with key "ES10", 0 in
// DOUBL[0], its legal reference in STR240 and "N4 - Esenti" in STR250.
std::vector<REC_TABELLA> aliquote()
{
    std::vector<REC_TABELLA> righe;
    for (const Aliquota& a : ALIQUOTE) {
        REC_TABELLA r = riga(QString::fromLatin1(a.codice));
        r.DOUBL[0] = a.aliquota;
        r.STR240.setText(QString::fromUtf8(a.descrizione));
        // Tested first because voceNatura() compares the text it is given and is meant for a real
        // code, not for null.
        if (a.natura)
            r.STR250.setText(voceNatura(a.natura));
        righe.push_back(r);
    }
    return ordinate(std::move(righe));
}

} // namespace

// Built at the first call and kept until the program ends, so the reference returned stays valid
// and later calls cost nothing.
const std::vector<TABELLA_INIZIALE>& TABELLE_INIZIALI()
{
    // The file names are relative; CREA_TABELLE_INIZIALI() puts the folder before them. The
    // category table has a single record, which still goes through ordinate() to be padded and to
    // get id 1.
    static const std::vector<TABELLA_INIZIALE> tabelle = {
        {"TIPPAG.TAB", codici(MODALITA_PAGAMENTO)},
        {"TIPDOC.TAB", codici(TIPI_DOCUMENTO)},
        {"CONDPAG.TAB", codici(CONDIZIONI_PAGAMENTO)},
        {"REGIMI.TAB", codici(REGIMI_FISCALI)},
        {"NATURA.TAB", codici(NATURE)},
        {"ALIQIVA.TAB", aliquote()},
        {"CATLISTINI.TAB", ordinate({riga(QString::fromLatin1(CATEGORIA_LISTINO))})},
    };
    return tabelle;
}

// Can be called again at any time: a table already there is skipped, whatever it holds, so the
// user's changes stay. For the same reason, a change to the lists above reaches only the places
// where the file is still missing.
void CREA_TABELLE_INIZIALI()
{
    for (const TABELLA_INIZIALE& tabella : TABELLE_INIZIALI()) {
        const QString percorso = files::joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(tabella.file));
        // This first look is made without the lock, so that when the tables are already there no
        // lock is taken at all.
        if (files::fileExists(percorso))
            continue;
        ESEGUI_IN_UNITA(QString::fromLatin1(tabella.file), [&] {
            // The lock lasts until the end of the lambda and so covers both the second check and
            // the writing. Were it taken only for the writing, two workstations could both find
            // the file missing, and the later one would overwrite the table of the first.
            const BloccoFile blocco(percorso);
            // another workstation may have written it meanwhile
            if (!files::fileExists(percorso))
                files::writeRecords(percorso, tabella.righe);
        });
    }
}

} // namespace dati
