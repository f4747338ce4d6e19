/*
 * Recognises a list kind from a file name and turns the file's records into titled, filtered rows
 * of text. Each kind is data: a definition in one of seven tables, grouped by record type, gives
 * its filter test and its columns. SCRIVI_ELENCO puts the filter in capitals and offers the kind
 * to each table in turn through leggiSeDelTipo, which reads with leggi or, for the parties' list,
 * with leggiDitte. The latter keeps the rows and search texts in memory between calls and also
 * looks into the operating seats' files. The search tests rely on capitals on both sides, so they
 * must receive the filter as SCRIVI_ELENCO prepares it.
 */
#include "ULISTVIEW_TIPI.h"

#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_NUMERI.h"

#include "platform/files/DayCount.h"
#include "platform/files/FileMemo.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace {

// --- recognition ---

struct NomeElenco {
    const char* nome; // looked for in "\" + the file name, so "\DITTE." means a name that begins so
    int tipo;
    const char* titolo;
};

// Several names may share a kind, and so its record type and columns, while each keeps its own
// title: GIACENZE.DAT and COSTIFISSI.TAB are both kind 12. The order matters, because the last
// entry that matches wins; a longer name must come after a shorter one it contains.
const NomeElenco NOMI_ELENCO[] = {
    {"CCAZIENDA.TAB", 1, "Conti Correnti Aziendali"},
    {"NATURA.TAB", 2, "Natura operazioni con aliquota IVA a zero"},
    {"CONDPAG.TAB", 2, "Codici condizioni di pagamento"},
    {"REGIMI.TAB", 2, "Codici regimi fiscali"},
    {"TIPPAG.TAB", 2, "Tipi di pagamento"},
    {"TIPDOC.TAB", 2, "Codici tipi documento"},
    {"ALIQIVA.TAB", 3, "Aliquote IVA"},
    {"\\DITTE.", 4, "Archivio ditte"},
    {"CATLISTINI.TAB", 5, "Categorie listini"},
    {"FASILAV.TAB", 5, "Fasi di lavorazione"},
    {"CODIFICHE.TAB", 6, "Tabella codici articoli e prodotti"},
    {"RICORSIVE.TAB", 7, "Tabella codici spese ricorsive"},
    {"DETTAGLI.DAT", 8, "Dettagli del documento"},
    {".SOP", 9, "Sedi operative di una ditta"},
    {"TUTTIILISTINI.DAT", 10, "Tutti i listini personalizzati"},
    {"AGENTI.TAB", 11, "Agenti di commercio"},
    {"GIACENZE.DAT", 12, "Giacenze"},
    {"COTTE.DAT", 13, "Cotte"},
    {"GR_COSTI.TAB", 14, "Gruppi piano dei conti COSTI"},
    {"GR_RICAVI.TAB", 14, "Gruppi piano dei conti RICAVI"},
    {"CAT_COSTI.TAB", 15, "Categorie piano dei conti COSTI"},
    {"CAT_RICAVI.TAB", 15, "Categorie piano dei conti RICAVI"},
    {"TIPIBIRRA.TAB", 16, "Tipi di birra"},
    {"MOVIMENTI.DAT", 17, "Movimenti di Carico / Scarico"},
    {"VUOTI.TAB", 18, "Vuoti a rendere"},
    {"LOTTI_COTTE.DAT", 19, "Lotti cotte prodotte"},
    {"ELENCO_SCONTRINI.DAT", 20, "Scontrini"},
    {"ELENCO_FATTURE.DAT", 21, "Fatture"},
    {"DOCTRASPORTO.DAT", 22, "Scegli il documento "},
    {"MAGAZZINI.TAB", 23, "Magazzini Conto Deposito o Altro"},
    {"ELENCO_ACQUISTI.DAT", 24, "Documenti acquisti/spese"},
    {"ELENCO.XML", 25, "Fatture da Sdi"},
    {"COTTE_PRODOTTE.DAT", 26, "Cotte prodotte"},
    {"NOTE.TAB", 27, "Annotazioni ricorrenti"},
    {"ASPBENI.TAB", 5, "Aspetto esteriore dei beni"},
    {"CAUSALE.TAB", 5, "Causale trasporto"},
    {"RESPTRA.TAB", 5, "Responsabile del trasporto"},
    {"VETTORI.TAB", 5, "Vettori"},
    {"LIST_", 7, "Listini di un cliente"},
    {"COSTIFISSI.TAB", 12, "Costi fissi periodici"},
};

QString nomeFile(const QString& percorso)
{
    // The later of the two separators counts, so mixed paths work: in "C:\dati/DITTE.DAT" they
    // stand at 2 and 7, and the name starts at 8. With no separator both searches give -1 and the
    // whole text is the name.
    const qsizetype barra = std::max(percorso.lastIndexOf(QLatin1Char('/')), percorso.lastIndexOf(QLatin1Char('\\')));
    return percorso.mid(barra + 1);
}

// --- texts of the columns ---

template <std::size_t N>
QString t(const ShortString<N>& s)
{
    return s.text();
}

// FORMATTA_NUMERO with automatic decimals.
QString numeroElenco(double x)
{
    return numeri::FORMATTA_NUMERO(0, 0, x);
}

QString arrotondato(double x, int decimali)
{
    // The value is rounded first and the number of decimals is then left to the formatter, whereas
    // conDecimali asks for a fixed number of them.
    return numeroElenco(numeri::ARROTONDA(x, decimali));
}

QString conDecimali(double x, int decimali)
{
    return numeri::FORMATTA_NUMERO(0, decimali, x);
}

QString data(double giorni)
{
    return files::formatDayCount(giorni);
}

// A whole number right-aligned in n characters (never cut).
QString inLarghezza(std::int32_t valore, int n)
{
    // With n = 5, 42 becomes three blanks and "42", while 123456 keeps its six digits.
    return QString::number(valore).rightJustified(n, QLatin1Char(' '));
}

QString uniti(const QStringList& parti, const QString& separatore = QStringLiteral(" "))
{
    // Empty parts keep their separators: "A", "" and "B" give "A", two blanks and "B".
    return parti.join(separatore);
}

QString destinatario(const REC_DOCUMENTO& r)
{
    // The same four fields are searched by FILTRO_DOCUMENTO, though there the two codes come
    // before the names.
    return uniti({t(r.RAGIONE_SOCIALE), t(r.DENOMINAZIONE_2), t(r.CODICE_FISCALE), t(r.PARTITA_IVA)});
}

// A discount with two decimals and a decimal point.
QString sconto(double x)
{
    return numeri::REALE_A_TESTO(2, x).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString sconti(const REC_DETTAGLIO& r)
{
    // Discounts of 10 and 5 read "10.00+5.00". A second discount alone keeps the blank of the
    // first, " +5.00", and with neither the cell is a single blank.
    QString testo = r.SCONTO1 > 0 ? sconto(r.SCONTO1) : QStringLiteral(" ");
    if (r.SCONTO2 > 0)
        testo += QLatin1Char('+') + sconto(r.SCONTO2);
    return testo;
}

// A movement's direction letter is the first character of its EAN13 field.
QString direzione(const REC_ARTICOLO& r)
{
    // The length is tested before the first character is read. An empty field counts as a blank
    // and, like any letter other than the two below, reads "VUOTI".
    const char lettera = r.EAN13.empty() ? ' ' : r.EAN13.C[0];
    if (lettera == TIPO_CARICO::CARICO)
        return QStringLiteral("Carico");
    if (lettera == TIPO_CARICO::SCARICO)
        return QStringLiteral("Scarico");
    return QStringLiteral("VUOTI");
}

// The name of a received e-invoice file from just after the folder it lies in,
// at most 50 characters; a blank when it lies in none of them. The path is
// written with either separator.
QString fileXml(const REC_DITTA& r)
{
    QString percorso = t(r.ANNOTA);
    // One character replaces one character, so a position found in this copy is also valid in the
    // original text, from which the name is cut.
    percorso.replace(QLatin1Char('/'), QLatin1Char('\\'));
    for (const char* cartella : {"\\SDI_DOWNLOAD\\", "\\SDI_DA_REGISTRARE\\", "\\SDI_REGISTRATE\\"}) {
        const QString cercata = QString::fromLatin1(cartella);
        const qsizetype dove = percorso.indexOf(cercata);
        // In "C:/X/SDI_DOWNLOAD/IT01.XML" the folder is found at 4 and is 14 characters long with
        // its separators, so the name is taken from 18: "IT01.XML". The folders are tried in the
        // order of the array and the first one found decides.
        if (dove >= 0)
            return t(r.ANNOTA).mid(dove + cercata.size(), 50);
    }
    return QStringLiteral(" ");
}

// --- the kinds as data ---

template <class R>
struct Colonna {
    const char* titolo; // UTF-8
    int larghezza;      // initial width in characters
    bool cresce;        // widens to its longest text
    // A plain function pointer: the lambdas in the tables can be stored here because they capture
    // nothing, so a cell depends on its record alone.
    QString (*testo)(const R&);
};

template <class R>
struct DefinizioneElenco {
    // Must be unique across all the tables, since the first definition found for a kind is the one
    // used.
    int tipo;
    // Whether the record passes a filter that is not empty; nullptr: every record does.
    bool (*passa)(const R&, const QString& filtro);
    // In display order. Columns beyond NUMERO_COLONNE_ELENCO are neither titled nor filled by the
    // readers.
    std::vector<Colonna<R>> colonne;
};

template <class R, QString (*TESTO_RICERCA)(const R&)>
bool contiene(const R& r, const QString& filtro)
{
    // Only the record's text is put in capitals here; a filter with small letters would never
    // match. The search text is a template argument, which gives every instance the signature that
    // passa needs.
    return TESTO_RICERCA(r).toUpper().contains(filtro);
}

// The search texts (upper case) of the operating seats in a party's file, kept
// while the file keeps its identity: a filter given again reads only the seats
// saved since, here or on another workstation.
QStringList testiSedi(const QString& percorso)
{
    static files::FileMemo<QStringList> kept;
    return kept.valueOf(percorso, [&] {
        QStringList testi;
        for (const REC_SEDE& sede : files::readRecords<REC_SEDE>(percorso))
            testi << FILTRO_SEDE(dati::trimmed(sede)).toUpper();
        return testi;
    });
}

// The operating seats' files of the parties' folder by party id, kept while
// the folder stands as it was listed: a seats' file made or removed since, here
// or on another workstation, changes the folder and it is listed again. A
// party without one costs no look-up of its file in any spelling.
using SediDitte = std::shared_ptr<const std::unordered_map<std::int32_t, QString>>;

SediDitte sediDitte()
{
    // What is kept is a shared pointer to a constant map: handing it out copies no map, and a
    // caller that holds one can go on using it after the memo has replaced its own.
    static files::FileMemo<SediDitte> kept(4);
    return kept.valueOf(CARTELLA_DITTE, [] {
        auto sedi = std::make_shared<std::unordered_map<std::int32_t, QString>>();
        const QString estensione = QStringLiteral(".SOP");
        // Hidden and system files are asked for explicitly, because QDir::Files alone leaves them
        // out of the listing.
        for (const QString& nome : QDir(CARTELLA_DITTE).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!nome.endsWith(estensione, Qt::CaseInsensitive))
                continue;
            // the name the party's id makes, "<id>.SOP" in any case of the letters
            const QString numero = nome.chopped(estensione.size());
            bool ok = false;
            const std::int32_t id = numero.toInt(&ok);
            // Turning the number back into text admits only the spelling an id produces: "12"
            // passes, while "007" gives "7" and is refused, as is "+5". If two names differ only
            // in the case of the extension, emplace keeps the first one listed.
            if (ok && QString::number(id) == numero)
                sedi->emplace(id, files::joinPath(CARTELLA_DITTE, nome));
        }
        return SediDitte(std::move(sedi));
    });
}

// Whether any operating seat of the party of that id holds the text (capitals).
bool passaSede(std::int32_t idDitta, const QString& filtro, const SediDitte& sedi)
{
    // The map must not be null here. A party missing from it is answered at once, without touching
    // the disk.
    const auto file = sedi->find(idDitta);
    if (file == sedi->end())
        return false;
    const QStringList testi = testiSedi(file->second);
    return std::any_of(testi.begin(), testi.end(), [&](const QString& testo) { return testo.contains(filtro); });
}

// A party passes on its own search text or on that of any of its operating seats.
bool passaDitta(const REC_DITTA& r, const QString& filtro)
{
    // The party's own text comes first, so the seats are consulted only when it fails.
    // leggiSeDelTipo also recognises the parties' list by this function's address, and leggiDitte
    // applies the same rule to its kept texts: a change to the rule belongs in both places.
    return contiene<REC_DITTA, FILTRO_DITTA>(r, filtro) || passaSede(r.ID, filtro, sediDitte());
}

// One test per search text, shared by all the kinds of that record type. A filter is therefore
// matched against the FILTRO_ text and not against the columns shown.
constexpr auto ricercaTabella = contiene<REC_TABELLA, FILTRO_TABELLA>;
constexpr auto ricercaArticolo = contiene<REC_ARTICOLO, FILTRO_ARTICOLO>;
constexpr auto ricercaDocumento = contiene<REC_DOCUMENTO, FILTRO_DOCUMENTO>;
constexpr auto ricercaSede = contiene<REC_SEDE, FILTRO_SEDE>;
constexpr auto ricercaLotto = contiene<REC_LOTTO, FILTRO_LOTTO>;

using T = REC_TABELLA;
using A = REC_ARTICOLO;
using D = REC_DOCUMENTO;
using P = REC_DITTA;

// REC_TABELLA is a general record whose fields change meaning with the kind: STR200 is an IBAN in
// kind 1, a code in kind 2 and a description in kind 14. Columns need not follow the field order
// either: kind 11 shows DOUBL[0], then DOUBL[2], and DOUBL[1] last. This table and the ones below
// are filled during static initialisation, so SCRIVI_ELENCO must not be called from another file's
// static initialiser.
const std::vector<DefinizioneElenco<REC_TABELLA>> ELENCHI_TABELLA = {
    {1, ricercaTabella, {
        {"Codice IBAN", 28, false, [](const T& r) { return t(r.STR200); }},
        {"Codice BIC", 12, false, [](const T& r) { return t(r.STR240); }},
        {"Descrizione Conto", 18, true, [](const T& r) { return t(r.STR250); }},
    }},
    {2, ricercaTabella, {
        {"Codice", 7, true, [](const T& r) { return t(r.STR200); }},
        {"Descrizione", 12, true, [](const T& r) { return t(r.STR240); }},
    }},
    {3, ricercaTabella, {
        {"Codice", 7, true, [](const T& r) { return t(r.STR200); }},
        {"Aliq. %", 8, false, [](const T& r) { return arrotondato(r.DOUBL[0], 2); }},
        {"Descrizione", 12, true, [](const T& r) { return t(r.STR240); }},
        {"Natura", 7, true, [](const T& r) { return t(r.STR250); }},
    }},
    {5, ricercaTabella, {
        {"Codice", 7, true, [](const T& r) { return t(r.STR200); }},
    }},
    {7, ricercaTabella, {
        {"Codice", 7, true, [](const T& r) { return t(r.STR200); }},
        {"Titolare", 9, true, [](const T& r) { return t(r.STR240); }},
        {"Nota", 5, true, [](const T& r) { return t(r.STR250); }},
    }},
    {11, ricercaTabella, {
        {"Agente", 7, true, [](const T& r) { return t(r.STR200); }},
        {"% Bott.", 8, false, [](const T& r) { return arrotondato(r.DOUBL[0], 5); }},
        {"% Altro", 8, false, [](const T& r) { return arrotondato(r.DOUBL[2], 5); }},
        {"Capo Area", 10, true, [](const T& r) { return t(r.STR240); }},
        {"% C.Area", 9, false, [](const T& r) { return arrotondato(r.DOUBL[1], 5); }},
    }},
    {14, ricercaTabella, {
        {"Descrizione", 12, true, [](const T& r) { return t(r.STR200); }},
        {"Codice", 10, false, [](const T& r) { return numeroElenco(r.DOUBL[0]); }},
    }},
    {15, ricercaTabella, {
        {"Descrizione", 12, true, [](const T& r) { return t(r.STR200); }},
        {"Codice", 10, false, [](const T& r) { return numeri::FORMATTA_NUMERO(3, 4, r.DOUBL[0]); }},
        {"Gruppo", 7, true, [](const T& r) { return t(r.STR240); }},
    }},
    {16, ricercaTabella, {
        {"Tipo di birra", 14, true, [](const T& r) { return t(r.STR200); }},
        {"°Plato", 8, false, [](const T& r) { return arrotondato(r.DOUBL[0], 2); }},
        {"°Alc.", 8, false, [](const T& r) { return arrotondato(r.DOUBL[1], 5); }},
    }},
    {18, ricercaTabella, {
        {"Codice", 7, true, [](const T& r) { return t(r.STR200); }},
        {"Cauzione", 9, false, [](const T& r) { return arrotondato(r.DOUBL[0], 2); }},
        {"Descrizione", 12, true, [](const T& r) { return t(r.STR240); }},
    }},
    {27, ricercaTabella, {
        {"Codice", 7, false, [](const T& r) { return t(r.STR200); }},
        {"Nota", 5, true, [](const T& r) { return t(r.STR250); }},
    }},
};

// Here too a field's name does not tell its use in every kind. In kind 10 QUANTITA, SCADENZA, DATA
// and VALORE1 hold the figures of bands 2 to 5, so the last three are formatted as numbers, while
// kinds 12 and 13 show SCADENZA and DATA as dates. The number of a batch comes from NUMERO in kind
// 13 but from the text CODICE in kind 19.
const std::vector<DefinizioneElenco<REC_ARTICOLO>> ELENCHI_ARTICOLO = {
    {6, ricercaArticolo, {
        {"Codice", 7, true, [](const A& r) { return t(r.CODICE); }},
        {"Descrizione", 12, true, [](const A& r) { return t(r.DESCRIZIONE); }},
        {"Tipo", 5, true, [](const A& r) { return t(r.TIPO_BIRRA); }},
        {"ean13", 6, true, [](const A& r) { return t(r.EAN13); }},
        {"UM", 3, true, [](const A& r) { return t(r.UNITA_MISURA); }},
        {"T.", 3, false, [](const A& r) { return QString::number(r.TIPO_ARTICOLO); }},
    }},
    {10, ricercaArticolo, {
        {"Cliente", 9, true, [](const A& r) { return t(r.DESCRIZIONE); }},
        {"Fascia 1", 9, false, [](const A&) { return QStringLiteral(" > zero"); }},
        {"Fascia 2", 9, true, [](const A& r) { return numeroElenco(r.QUANTITA); }},
        {"Fascia 3", 9, true, [](const A& r) { return numeroElenco(r.SCADENZA); }},
        {"Fascia 4", 9, true, [](const A& r) { return numeroElenco(r.DATA); }},
        {"Fascia 5", 9, true, [](const A& r) { return numeroElenco(r.VALORE1); }},
    }},
    {12, ricercaArticolo, {
        {"Codice", 7, true, [](const A& r) { return t(r.CODICE); }},
        {"Lotto", 6, true, [](const A& r) { return t(r.LOTTO); }},
        {"Scadenza", 11, false, [](const A& r) { return data(r.SCADENZA); }},
        {"Descrizione", 12, true, [](const A& r) { return t(r.DESCRIZIONE); }},
        {"Quantità", 9, true, [](const A& r) { return numeroElenco(r.QUANTITA); }},
        {"UM", 3, true, [](const A& r) { return t(r.UNITA_MISURA); }},
        {"T.", 3, false, [](const A& r) { return QString::number(r.TIPO_ARTICOLO); }},
    }},
    {13, ricercaArticolo, {
        {"Nr", 4, true, [](const A& r) { return inLarghezza(r.NUMERO, 3); }},
        {"Data", 11, false, [](const A& r) { return data(r.DATA); }},
        {"Tipo", 5, true, [](const A& r) { return t(r.TIPO_BIRRA); }},
        {"Litri", 6, true, [](const A& r) { return numeroElenco(r.QUANTITA); }},
        {"Lotto", 6, true, [](const A& r) { return t(r.LOTTO); }},
        {"Note", 5, true, [](const A& r) { return t(r.DESCRIZIONE); }},
    }},
    {17, ricercaArticolo, {
        {"Data", 11, false, [](const A& r) { return data(r.DATA); }},
        {"Tipo", 8, false, direzione},
        {"Quantità", 9, true, [](const A& r) { return numeroElenco(r.QUANTITA); }},
        {"Codice", 7, true, [](const A& r) { return t(r.CODICE); }},
        {"Lotto", 6, true, [](const A& r) { return t(r.LOTTO); }},
        {"Note", 5, true, [](const A& r) { return t(r.DESCRIZIONE); }},
    }},
    {19, ricercaArticolo, {
        {"Nr", 4, true, [](const A& r) { return t(r.CODICE); }},
        {"Data", 11, false, [](const A& r) { return data(r.DATA); }},
        {"Tipo", 5, true, [](const A& r) { return t(r.TIPO_BIRRA); }},
        {"Litri", 6, true, [](const A& r) { return numeroElenco(r.QUANTITA); }},
        {"Lotto", 6, true, [](const A& r) { return t(r.LOTTO); }},
        {"Note", 5, true, [](const A& r) { return t(r.DESCRIZIONE); }},
    }},
};

// Kind 20 borrows instalment fields for receipts: SCADENZA_RATA_4 holds the takings,
// SCADENZA_RATA_2 the VAT rate and SCADENZA_RATA_1 the account. They must be formatted as numbers,
// not as the dates their names suggest.
const std::vector<DefinizioneElenco<REC_DOCUMENTO>> ELENCHI_DOCUMENTO = {
    {20, ricercaDocumento, {
        {" Data ", 11, false, [](const D& r) { return data(r.DATA); }},
        {"Incasso", 8, false, [](const D& r) { return conDecimali(r.SCADENZA_RATA_4, 2); }},
        {"Al.IVA", 8, false, [](const D& r) { return numeroElenco(r.SCADENZA_RATA_2); }},
        {"Magazzino", 10, false, [](const D& r) { return QString::number(r.MAGAZZINO_SCARICO); }},
        {"P.Conti", 8, false, [](const D& r) { return conDecimali(r.SCADENZA_RATA_1, 4); }},
    }},
    {21, ricercaDocumento, {
        {"Nr", 6, false, [](const D& r) { return inLarghezza(r.NUMERO, 5); }},
        {"Data", 11, false, [](const D& r) { return data(r.DATA); }},
        {"Destinatario", 13, true, destinatario},
    }},
    {22, ricercaDocumento, {
        {"N°", 6, false, [](const D& r) { return inLarghezza(r.NUMERO, 5); }},
        {"Data", 11, false, [](const D& r) { return data(r.DATA); }},
        {"Causale", 8, true, [](const D& r) { return TESTO_CAUSALE(r.CAUSALE); }},
        {"Destinatario", 13, true, destinatario},
    }},
    {24, ricercaDocumento, {
        {"N.reg.", 7, false, [](const D& r) { return inLarghezza(r.NUMERO, 5); }},
        {"Data reg.", 11, false, [](const D& r) { return data(r.DATA); }},
        {"N.doc.", 7, true, [](const D& r) { return t(r.RIFERIMENTO); }},
        {"Data doc.", 11, false, [](const D& r) { return data(r.DATA_RIFERIMENTO); }},
        {"Fornitore", 10, true, destinatario},
    }},
};

// Kinds 23 and 25 have no filter test, so they list every record whatever the user types. They
// also reuse the party's fields: PARIVA is the telephone in kind 23, while in kind 25 CODFIS is
// the document's number, LOCALI the Sdi id and DOUBL1 the document's date. In kind 25 a zero
// DOUBL3 or DOUBL2 means there is no value, and a blank is shown instead of a date or an amount.
const std::vector<DefinizioneElenco<REC_DITTA>> ELENCHI_DITTA = {
    {4, passaDitta, {
        {"Denominazione", 14, true, [](const P& r) { return uniti({t(r.RAGSOC), t(r.DENOM2)}); }},
        {"Id. fiscali", 12, true, [](const P& r) { return t(r.IDPIVA) + t(r.PARIVA) + QStringLiteral(" - ") + t(r.CODFIS); }},
        {"Località", 9, true, [](const P& r) { return uniti({t(r.LOCALI), t(r.PROVIN)}); }},
        {"Note", 5, true, [](const P& r) { return t(r.ANNOTA); }},
    }},
    {23, nullptr, {
        {"Denominazione", 15, true, [](const P& r) { return t(r.RAGSOC) + QStringLiteral(" (") + QString::number(r.INTER1) + QLatin1Char(')'); }},
        {"Indirizzo", 10, true, [](const P& r) { return t(r.DENOM2); }},
        {"Località", 9, true, [](const P& r) { return uniti({t(r.LOCALI), t(r.PROVIN)}); }},
        {"Telefono", 9, true, [](const P& r) { return t(r.PARIVA); }},
        {"Note", 5, true, [](const P& r) { return t(r.ANNOTA); }},
    }},
    {25, nullptr, {
        {"Cedente / Prestatore", 21, true, [](const P& r) { return uniti({t(r.RAGSOC), t(r.DENOM2), t(r.PARIVA)}); }},
        {"Num.", 5, true, [](const P& r) { return t(r.CODFIS); }},
        {"Data Doc.", 11, false, [](const P& r) { return data(r.DOUBL1); }},
        {"Tipo", 5, false, [](const P& r) { return QStringLiteral("TD") + t(r.PROVIN); }},
        {"Data Ric.", 11, false, [](const P& r) { return r.DOUBL3 == 0 ? QStringLiteral(" ") : data(r.DOUBL3); }},
        {"Importo", 8, true, [](const P& r) { return r.DOUBL2 == 0 ? QStringLiteral(" ") : conDecimali(r.DOUBL2, 2); }},
        {"Id.Sdi", 7, true, [](const P& r) { return t(r.LOCALI); }},
        {"File XML", 9, true, fileXml},
    }},
};

// No filter test here either: all the lines of the document are listed. An empty code is shown as
// "-".
const std::vector<DefinizioneElenco<REC_DETTAGLIO>> ELENCHI_DETTAGLIO = {
    {8, nullptr, {
        {"Codice", 7, true, [](const REC_DETTAGLIO& r) { return r.CODICE.empty() ? QStringLiteral("-") : t(r.CODICE); }},
        {"Quantità", 9, true, [](const REC_DETTAGLIO& r) { return numeroElenco(r.QUANTITA); }},
        {"Al. IVA", 8, true, [](const REC_DETTAGLIO& r) { return numeroElenco(r.ALIQUOTA_IVA) + QStringLiteral(" (") + t(r.CODICE_IVA) + QLatin1Char(')'); }},
        {"Imponibile", 12, true, [](const REC_DETTAGLIO& r) { return numeroElenco(r.PREZZO); }},
        {"Sconti", 7, true, sconti},
        {"Omaggi", 7, true, [](const REC_DETTAGLIO& r) { return numeroElenco(r.OMAGGI); }},
        {"Reso", 7, true, [](const REC_DETTAGLIO& r) { return numeroElenco(r.RESO); }},
        {"Lotto", 6, true, [](const REC_DETTAGLIO& r) { return t(r.LOTTO); }},
        {"Descrizione", 12, true, [](const REC_DETTAGLIO& r) { return uniti({t(r.DESCRIZIONE), t(r.NOTE)}); }},
    }},
};

const std::vector<DefinizioneElenco<REC_SEDE>> ELENCHI_SEDE = {
    {9, ricercaSede, {
        {"Denominazione", 15, true, [](const REC_SEDE& r) {
             // The mark follows the joined names without a blank, as in "A B(*)", and only when
             // INTER1 is exactly 1.
             return uniti({t(r.RAGSOC), t(r.DENOM2)}) + (r.INTER1 == 1 ? QStringLiteral("(*)") : QString());
         }},
        {"Indirizzo", 10, true, [](const REC_SEDE& r) { return uniti({t(r.INDIRI), t(r.NUMCIV)}); }},
        {"Località", 9, true, [](const REC_SEDE& r) { return uniti({t(r.CODPST), t(r.LOCALI), t(r.PROVIN), t(r.NAZION)}); }},
    }},
};

const std::vector<DefinizioneElenco<REC_LOTTO>> ELENCHI_LOTTO = {
    {26, ricercaLotto, {
        {"Lotto", 6, true, [](const REC_LOTTO& r) { return t(r.LOTTO); }},
        {"Tipo di birra", 14, true, [](const REC_LOTTO& r) { return t(r.DESCRIZIONE); }},
    }},
};

template <class R>
const DefinizioneElenco<R>* cerca(const std::vector<DefinizioneElenco<R>>& elenchi, int tipo)
{
    // The pointer returned leads into one of the constant tables, so it stays valid while the
    // program runs; null means that the table does not hold the kind.
    const auto it = std::find_if(elenchi.begin(), elenchi.end(), [tipo](const auto& d) { return d.tipo == tipo; });
    return it == elenchi.end() ? nullptr : &*it;
}

template <class R>
Elenco leggi(const DefinizioneElenco<R>& definizione, const QString& percorso, const QString& filtro)
{
    Elenco elenco;
    // Keeps the indexes within the fixed arrays of Elenco, however many columns a definition has.
    const std::size_t n = std::min<std::size_t>(definizione.colonne.size(), NUMERO_COLONNE_ELENCO);
    for (std::size_t k = 0; k < n; ++k)
        elenco.COLONNE_ELENCO[k] = QString::fromUtf8(definizione.colonne[k].titolo);

    files::RecordFile<R> file(files::resolveCase(percorso), files::RecordFileBase::IfMissing::ReadEmpty);
    // The titles are set by now but the widths are not, and the picker shows only columns with a
    // positive width. A missing file therefore gives no columns at all, while an existing file
    // without records gives its headings and no rows.
    if (!file.exists())
        return elenco;
    for (std::size_t k = 0; k < n; ++k)
        elenco.LARGHEZZE_COLONNE[k] = definizione.colonne[k].larghezza;

    // Streamed block by block: only the rows are kept, not the file.
    file.scan([&](const R& letto) {
        const R r = dati::trimmed(letto);
        // Skipping a record also returns true, so that the scan goes on to the next one. An empty
        // filter, or a kind without a test, lets every record through.
        if (!filtro.isEmpty() && definizione.passa && !definizione.passa(r, filtro))
            return true;
        RigaElenco riga;
        // This id is what the picker hands back in ID_SCELTO when the row is chosen.
        riga.id = dati::idOf(r);
        for (std::size_t k = 0; k < n; ++k) {
            const Colonna<R>& colonna = definizione.colonne[k];
            riga.testi << colonna.testo(r);
            // The initial width is the least a column gets: "Descrizione" starts at 12 and becomes
            // 20 if its longest listed text has 20 characters. Only rows that passed the filter
            // count. Columns that do not grow keep their width even when a text is longer.
            if (colonna.cresce)
                elenco.LARGHEZZE_COLONNE[k] = std::max<int>(elenco.LARGHEZZE_COLONNE[k], riga.testi.last().size());
        }
        elenco.righe.push_back(std::move(riga));
        return true;
    });
    return elenco;
}

// A party's row of the list with its own search text in capitals.
struct DittaInElenco {
    RigaElenco riga;
    std::int32_t idDitta = 0; // names its operating seats' file
    // In capitals already, so filtering needs no conversion for each row.
    QString ricerca;
};
using DitteInElenco = std::shared_ptr<const std::vector<DittaInElenco>>;

// The parties' list: every row of the index with its search text, kept while
// the index keeps its identity, so that a filter as the user types is a pass
// over memory; a party saved since, here or on another workstation, changes
// the index and is read with it. The operating seats are looked at as ever.
Elenco leggiDitte(const DefinizioneElenco<REC_DITTA>& definizione, const QString& percorso, const QString& filtro)
{
    Elenco elenco;
    const std::size_t n = std::min<std::size_t>(definizione.colonne.size(), NUMERO_COLONNE_ELENCO);
    for (std::size_t k = 0; k < n; ++k)
        elenco.COLONNE_ELENCO[k] = QString::fromUtf8(definizione.colonne[k].titolo);

    // Resolved once and used both to open the file and as the key of the memo, so that one file is
    // not kept under several spellings.
    const QString spelled = files::resolveCase(percorso);
    files::RecordFile<REC_DITTA> file(spelled, files::RecordFileBase::IfMissing::ReadEmpty);
    // Tested before the memo is asked, so a file that has been removed gives an empty list and not
    // the rows kept from it.
    if (!file.exists())
        return elenco;
    for (std::size_t k = 0; k < n; ++k)
        elenco.LARGHEZZE_COLONNE[k] = definizione.colonne[k].larghezza;

    static files::FileMemo<DitteInElenco> kept(8);
    // The kept rows must stay independent of the filter, because later calls with other filters
    // use them again. They hold the texts of this definition's columns under the path alone; a
    // second kind using this function on the same file would need a key of its own.
    const DitteInElenco ditte = kept.valueOf(spelled, [&] {
        auto tutte = std::make_shared<std::vector<DittaInElenco>>();
        file.scan([&](const REC_DITTA& letto) {
            const REC_DITTA r = dati::trimmed(letto);
            // The row starts with no texts and the id the picker returns; r.ID is kept beside it
            // to find the seats' file.
            DittaInElenco ditta{{{}, dati::idOf(r)}, r.ID, FILTRO_DITTA(r).toUpper()};
            for (std::size_t k = 0; k < n; ++k)
                ditta.riga.testi << definizione.colonne[k].testo(r);
            tutte->push_back(std::move(ditta));
            return true;
        });
        return DitteInElenco(std::move(tutte));
    });

    // Without a filter the folder is not listed and the pointer stays null. That is allowed only
    // because the condition below tests the filter before it calls passaSede.
    const SediDitte sedi = filtro.isEmpty() ? SediDitte() : sediDitte();
    for (const DittaInElenco& ditta : *ditte) {
        // The kept text is tried first, so a seats' file is looked at only for a party that fails
        // on its own. With the filter "ROMA", a party in Milan is still listed if one of its seats
        // has ROMA among its texts.
        if (!filtro.isEmpty() && definizione.passa && !ditta.ricerca.contains(filtro)
            && !passaSede(ditta.idDitta, filtro, sedi))
            continue;
        for (std::size_t k = 0; k < n; ++k) {
            // Worked out on every call and not kept, because the widths depend on the rows that
            // pass the current filter.
            if (definizione.colonne[k].cresce)
                elenco.LARGHEZZE_COLONNE[k] = std::max<int>(elenco.LARGHEZZE_COLONNE[k], ditta.riga.testi[qsizetype(k)].size());
        }
        // Copied, not moved: the row belongs to the memo and is needed again.
        elenco.righe.push_back(ditta.riga);
    }
    return elenco;
}

template <class R>
std::optional<Elenco> leggiSeDelTipo(const std::vector<DefinizioneElenco<R>>& elenchi, int tipo,
                                     const QString& percorso, const QString& filtro)
{
    const DefinizioneElenco<R>* definizione = cerca(elenchi, tipo);
    // Nothing returned means that the kind belongs to another table, which differs from an empty
    // list: SCRIVI_ELENCO goes on searching only in the first case.
    if (!definizione)
        return std::nullopt;
    // The branch must be chosen at compile time, because leggiDitte accepts only definitions of
    // REC_DITTA. Within that table only kind 4 has passaDitta; kinds 23 and 25 go on to the
    // general reader.
    if constexpr (std::is_same_v<R, REC_DITTA>) {
        if (definizione->passa == passaDitta)
            return leggiDitte(*definizione, percorso, filtro);
    }
    return leggi(*definizione, percorso, filtro);
}

} // namespace

int Elenco::colonne() const
{
    // A column exists only when its width is positive, the same test the picker applies when it
    // shows and prints.
    return int(std::count_if(LARGHEZZE_COLONNE.begin(), LARGHEZZE_COLONNE.end(), [](int l) { return l > 0; }));
}

std::optional<TipoElenco> RICONOSCI_ELENCO(const QString& percorso)
{
    // File names are compared ignoring case, as the file system the data were made on did.
    const QString nome = QLatin1Char('\\') + nomeFile(percorso).toUpper();
    std::optional<TipoElenco> trovato;
    // The loop does not stop at the first match. "LOTTI_COTTE.DAT" contains "COTTE.DAT" and is
    // first taken for kind 13, then its own entry further down makes it kind 19. A name that
    // matches nothing returns no value.
    for (const NomeElenco& n : NOMI_ELENCO) {
        if (nome.contains(QLatin1String(n.nome)))
            trovato = TipoElenco{n.tipo, QString::fromUtf8(n.titolo)};
    }
    return trovato;
}

Elenco SCRIVI_ELENCO(int tipo, const QString& percorso, const QString& filtro)
{
    // Done once for all the tables, so callers may pass the filter in any case.
    const QString cercato = filtro.toUpper();
    if (auto elenco = leggiSeDelTipo(ELENCHI_TABELLA, tipo, percorso, cercato))
        return *elenco;
    if (auto elenco = leggiSeDelTipo(ELENCHI_ARTICOLO, tipo, percorso, cercato))
        return *elenco;
    if (auto elenco = leggiSeDelTipo(ELENCHI_DOCUMENTO, tipo, percorso, cercato))
        return *elenco;
    if (auto elenco = leggiSeDelTipo(ELENCHI_DITTA, tipo, percorso, cercato))
        return *elenco;
    if (auto elenco = leggiSeDelTipo(ELENCHI_DETTAGLIO, tipo, percorso, cercato))
        return *elenco;
    if (auto elenco = leggiSeDelTipo(ELENCHI_SEDE, tipo, percorso, cercato))
        return *elenco;
    if (auto elenco = leggiSeDelTipo(ELENCHI_LOTTO, tipo, percorso, cercato))
        return *elenco;
    // Reached by a kind found in no table, such as the 0 the picker uses for an unrecognised name.
    return {};
}

QString FILTRO_TABELLA(const REC_TABELLA& r)
{
    // The semicolon keeps a filter from matching across two fields: "AB" and "CD" become "AB;CD",
    // where "BC" is not found. The sign of CHIRIF is searched as a word, so "NO" finds the records
    // where it is negative as well as those with NO in a text. All the fields take part, including
    // those the kind does not show.
    return QStringList{t(r.STR200), t(r.STR240), t(r.STR250),
                       r.CHIRIF < 0 ? QStringLiteral("No") : QStringLiteral("Sì"),
                       numeroElenco(r.DOUBL[0]), numeroElenco(r.DOUBL[1]), numeroElenco(r.DOUBL[2])}
        .join(QLatin1Char(';'));
}

QString FILTRO_ARTICOLO(const REC_ARTICOLO& r)
{
    // The article type is searched by its SIGLA text, while the "T." column shows its number.
    return QStringList{t(r.CODICE), t(r.TIPO_BIRRA), t(r.DESCRIZIONE), t(r.EAN13), t(r.UNITA_MISURA),
                       TIPO_ARTICOLO::SIGLA(r.TIPO_ARTICOLO)}
        .join(QLatin1Char(';'));
}

QString FILTRO_DOCUMENTO(const REC_DOCUMENTO& r)
{
    // The date is searched in the form the list shows. Name and second name stand side by side as
    // in the recipient column, so a filter may run from one into the other.
    return QStringList{QString::number(r.NUMERO), data(r.DATA), TESTO_CAUSALE(r.CAUSALE),
                       uniti({t(r.CODICE_FISCALE), t(r.PARTITA_IVA), t(r.RAGIONE_SOCIALE), t(r.DENOMINAZIONE_2)})}
        .join(QLatin1Char(';'));
}

QString FILTRO_DITTA(const REC_DITTA& r)
{
    return QStringList{t(r.CODFIS), t(r.IDPIVA), t(r.PARIVA), t(r.RAGSOC), t(r.DENOM2), t(r.LOCALI), t(r.PROVIN),
                       t(r.ANNOTA)}
        .join(QLatin1Char(';'));
}

QString FILTRO_SEDE(const REC_SEDE& r)
{
    // Used both by the list of seats and, through testiSedi, by the parties' list: a field added
    // here widens the search in both.
    return QStringList{t(r.CODFIS), t(r.IDPIVA), t(r.PARIVA), t(r.RAGSOC), t(r.DENOM2), t(r.CODELE), t(r.COGNPF),
                       t(r.INDIRI), t(r.CODPST), t(r.LOCALI), t(r.PERPDC), t(r.PROVIN), t(r.ANNOTA)}
        .join(QLatin1Char(';'));
}

QString FILTRO_LOTTO(const REC_LOTTO& r)
{
    return QStringList{t(r.LOTTO), t(r.DESCRIZIONE)}.join(QLatin1Char(';'));
}

QString TESTO_CAUSALE(std::int32_t causale)
{
    static const char* const testi[] = {"VENDITA", "TENTATA VENDITA", "CONTO DEPOSITO", "SPACCIO AZ.",
                                        "ALTRO CONTO", "RESO DI ACQUISTI"};
    // The upper bound goes with the six texts above and must change with them; any other value
    // gives an empty text instead of a read outside the array.
    return causale >= 0 && causale <= 5 ? QString::fromLatin1(testi[causale]) : QString();
}

QString TOGLI_SPAZI_TESTO(const QString& testo)
{
    // Cuts every character up to code 32 from both ends, thus tabs and other control characters as
    // well as blanks; those inside the text remain. A non-breaking space, code 160, is kept. In a
    // text of blanks alone inizio reaches fine, the second loop does not run and the result is
    // empty.
    qsizetype inizio = 0, fine = testo.size();
    while (inizio < fine && testo[inizio].unicode() <= 32)
        ++inizio;
    while (fine > inizio && testo[fine - 1].unicode() <= 32)
        --fine;
    return testo.mid(inizio, fine - inizio);
}
