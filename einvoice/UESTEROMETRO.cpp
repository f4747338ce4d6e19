/*
 * Lists a period's purchases from and sales to foreign parties and writes them as two XML files,
 * DTR for purchases and DTE for sales. The listing leaves the chosen documents and their parties
 * in work files of the temporary folder, and the writing takes the documents from there, not from
 * the registers. Ticks are tied to parties by position alone, so both steps number the parties
 * with one class over the same documents in the same order. The form lists again when the period
 * changes and writes on confirmation; the sending number advances in the unit of work that writes
 * the files.
 */
#include "einvoice/UESTEROMETRO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_REGISTRI.h"

#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

// Named after the unit: the sources of a batch are compiled together.
namespace esterometro {

const QString ACQUISTI = QStringLiteral("ACQUISTI.DAT");
const QString VENDITE = QStringLiteral("VENDITE.DAT");
const QString FORNITORI = QStringLiteral("FORNITORI.DAT");
const QString CLIENTI = QStringLiteral("CLIENTI.DAT");
// Unlike the four work files above, this one is kept in the general-data folder; its name also
// labels the unit of work that writes the files.
const QString NUMINVIO = QStringLiteral("NUMINVIO.DAT");

// The purchase registers read, in this order; goods-in from transport documents are not.
constexpr std::int32_t PRIMO_ACQUISTO = 12;
constexpr std::int32_t ULTIMO_ACQUISTO = 16;
constexpr std::int32_t ACQUISTI_DIVERSI = 15;
constexpr std::int32_t NOTE_CREDITO_FORNITORI = 16;
// The sales registers 1 to 7 but the deposits' (6), read afterwards one by one.
constexpr std::int32_t ULTIMA_VENDITA = 7;
// Skipped by the loop over the sales registers: deposits have a folder for each warehouse, and
// each folder is added as a register under this same number.
constexpr std::int32_t VENDITA_DEPOSITO = 6;
constexpr std::int32_t NOTA_CREDITO = 7;
// Two periods are the same within so much of a day.
constexpr double TOLLERANZA_PERIODO = 0.1;

const char* const SPAZIO_NOMI_DATI_FATTURA = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v2.0";

QString temp(const QString& nome)
{
    return files::joinPath(CARTELLA_TEMP, nome);
}

QString percorsoNuminvio()
{
    return files::joinPath(CARTELLA_DATI_GEN, NUMINVIO);
}

// A blank country counts as foreign too; its document is then written without a VAT id, since
// idFiscaleCompleto wants both parts.
bool estero(const REC_DOCUMENTO& d)
{
    return d.PAESE_IVA.trimmedBytes() != "IT";
}

// Tells a person's fiscal code, which begins with a letter, from a company's numeric one. Just the
// capitals A to Z count, and an empty text gives false.
bool inizioLettera(std::string_view t)
{
    return !t.empty() && t.front() >= 'A' && t.front() <= 'Z';
}

// A counterparty's entry in the party list: the first with the same VAT number
// (when the document has one) or the same fiscal code (when it has one).
// The lists are built and read back by this one rule.
class Controparti {
public:
    // Looks up both keys and keeps the lower place, the one a scan from the top would meet first:
    // with the VAT number at entry 5 and the fiscal code at entry 2 the answer is 2. Gives -1 when
    // neither is known.
    int trova(const REC_DOCUMENTO& d) const
    {
        int trovata = -1;
        const auto guarda = [&](const std::unordered_map<std::string, int>& indice, std::string_view chiave) {
            // Blank keys are neither stored nor looked up, so documents without a VAT number are
            // not all taken for one party.
            if (chiave.empty())
                return;
            const auto i = indice.find(std::string(chiave));
            if (i != indice.end() && (trovata < 0 || i->second < trovata))
                trovata = i->second;
        };
        guarda(m_perPartitaIva, d.PARTITA_IVA.trimmedBytes());
        guarda(m_perCodiceFiscale, d.CODICE_FISCALE.trimmedBytes());
        return trovata;
    }

    // The document's entry, added (flag 1) when it has none yet.
    int aggiungi(const REC_DOCUMENTO& d)
    {
        // An entry found is not completed with the document's other key: after a document with VAT
        // number A alone, one with A and fiscal code X gets entry 0, and a later one with X alone
        // opens entry 1. A document with neither key opens an entry each time.
        if (const int i = trova(d); i >= 0)
            return i;
        REC_DITTA nuova;
        AZZERA_DITTA(nuova);
        nuova.CODFIS = d.CODICE_FISCALE;
        nuova.PARIVA = d.PARTITA_IVA;
        nuova.RAGSOC = d.RAGIONE_SOCIALE;
        nuova.INTER1 = 1;
        const int i = static_cast<int>(m_ditte.size());
        m_ditte.push_back(nuova);
        // an entry is found by the first key it has of each kind
        if (!nuova.PARIVA.trimmedBytes().empty())
            m_perPartitaIva.emplace(std::string(nuova.PARIVA.trimmedBytes()), i);
        if (!nuova.CODFIS.trimmedBytes().empty())
            m_perCodiceFiscale.emplace(std::string(nuova.CODFIS.trimmedBytes()), i);
        return i;
    }

    const std::vector<REC_DITTA>& ditte() const { return m_ditte; }

private:
    std::vector<REC_DITTA> m_ditte;
    // Both maps hold places in m_ditte, which only grows, so a place once given stays valid.
    std::unordered_map<std::string, int> m_perPartitaIva;
    std::unordered_map<std::string, int> m_perCodiceFiscale;
};

// The documents `scelta` keeps of the registers into the work file
// `fileDocumenti` (their register and deposit set), their counterparties
// into `fileDitte`; the names of the counterparties in order of first appearance.
QStringList elencaRegistri(int anno, const std::vector<dati::Registro>& registri,
                           const QHash<QString, std::int32_t>& depositi, const QString& fileDitte,
                           const QString& fileDocumenti, const dati::RegistriAnno::Scelta& scelta)
{
    // Names and entries run in parallel: a name is added exactly when a document opens a new
    // entry, so line i of the list on the form is entry i of the party file.
    QStringList nomi;
    std::vector<REC_DOCUMENTO> scelti;
    Controparti controparti;
    dati::PER_OGNI_TESTATA(
        anno, registri,
        [&](const dati::DocumentoRegistro& dr) {
            REC_DOCUMENTO d = dr.documento;
            // The work file mixes documents of several registers; these two fields are what the
            // writing later uses to find a document's folder again.
            d.REGISTRO_ESTEROMETRO = dr.registro;
            d.DEPOSITO_ESTEROMETRO = dr.registro == VENDITA_DEPOSITO ? depositi.value(dr.cartella, 0) : 0;
            scelti.push_back(d);
            // Asked before aggiungi, which makes the party known: the other way round no name
            // would ever be listed for a party with a key.
            if (controparti.trova(d) < 0)
                nomi << d.RAGIONE_SOCIALE.text().trimmed();
            controparti.aggiungi(d);
        },
        scelta);
    // Written after the registers have been read through, so an error thrown while reading leaves
    // both work files untouched.
    files::writeRecords(temp(fileDitte), controparti.ditte());
    files::writeRecords(temp(fileDocumenti), scelti);
    return nomi;
}

// The files are written as they are built, in UTF-8: each element appended to
// the one text, with no text of its own. A value's "&", "<" and ">" are written
// as their entities: the codes go as stored, and one of these in a VAT number
// must not break the file.
void carattere(std::string& t, char c)
{
    switch (c) {
    case '&': t += "&amp;"; break;
    case '<': t += "&lt;"; break;
    case '>': t += "&gt;"; break;
    default: t += c;
    }
}

// Plain ASCII is appended character by character; from the first other character on, the rest is
// converted in one go, which keeps surrogate pairs together. Of "Café 1" only "é 1" goes through
// the conversion.
void aggiungi(std::string& t, QStringView testo)
{
    qsizetype i = 0;
    for (; i < testo.size() && testo[i].unicode() < 0x80; ++i)
        carattere(t, static_cast<char>(testo[i].unicode()));
    if (i < testo.size()) {
        // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so none of them can be
        // mistaken for a character to escape.
        for (const char c : testo.sliced(i).toUtf8())
            carattere(t, c);
    }
}

// A value already in UTF-8 (an amount's digits).
void aggiungi(std::string& t, std::string_view testo)
{
    for (const char c : testo)
        carattere(t, c);
}

// The value's type picks the aggiungi to use: Qt text is converted to UTF-8, a std::string goes
// byte by byte. The name is not escaped, so it must be a plain tag name. An empty value still
// writes the pair of tags.
template <class Testo>
void elemento(std::string& t, std::string_view nome, const Testo& valore)
{
    t += '<';
    t += nome;
    t += '>';
    aggiungi(t, valore);
    t += "</";
    t += nome;
    t += '>';
}

// Year, month and day are padded with zeros, so 5 March 2019 gives 2019-03-05; a day count without
// a valid date gives an empty text.
std::string data(double giorno)
{
    const QDate d = files::dateFromDayCount(giorno);
    if (!d.isValid())
        return {};
    int anno = 0, mese = 0, giornoDelMese = 0;
    d.getDate(&anno, &mese, &giornoDelMese);
    char testo[32];
    const int n = std::snprintf(testo, sizeof testo, "%04d-%02d-%02d", anno, mese, giornoDelMese);
    return std::string(testo, std::size_t(n));
}

// Two decimals, the digits QString::number(valore, 'f', 2) gives: a rounded
// amount is never half way between two cents, where the two could part.
std::string importo(double valore)
{
    // The conversion follows no locale, so the decimal separator is a point and thousands are not
    // grouped: 1234.5 gives 1234.50.
    char testo[400]; // the widest real written whole
    const char* fine =
        std::to_chars(testo, testo + sizeof testo, numeri::ARROTONDA(valore, 2), std::chars_format::fixed, 2).ptr;
    // to_chars adds no closing zero byte, so the length has to come from the end pointer it
    // returns.
    return std::string(testo, std::size_t(fine - testo));
}

// The outer trim must come before the cleaning: with the first field empty the joined text starts
// with the blank between the two, and PULISCI_TESTO_ESTERO replaces a text starting with a blank
// as a whole.
QString pulito(const ShortString<80>& a, const ShortString<60>& b)
{
    return dati::PULISCI_TESTO_ESTERO((a.text().trimmed() + QLatin1Char(' ') + b.text().trimmed()).trimmed());
}

// The natures the published format knows are of two characters: "N2.1" is "N2".
QString naturaScritta(const QString& natura)
{
    return natura.trimmed().left(2);
}

// What a document's counterparty block needs of its general data.
struct Anagrafica {
    QString nome;
    // Decides between Nome with Cognome and the single Denominazione in altriDati.
    bool persona = false;
    REC_DATI_DOCUMENTO dati;
    QString nazione;
};

// Reads the document's side file under CARTELLA_ANNO, which must therefore be the folder of the
// year that was listed: the work file's path carries no year.
Anagrafica anagrafica(const REC_DOCUMENTO& d, const QString& cartella)
{
    Anagrafica a;
    // This is the record that stays when the side file yields none.
    AZZERA_DATI_DOCUMENTO(a.dati);
    const auto letti = files::readRecords<REC_DATI_DOCUMENTO>(
        FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "DGD"));
    if (!letti.empty())
        a.dati = letti.front();
    a.nome = pulito(d.RAGIONE_SOCIALE, d.DENOMINAZIONE_2);
    // A person needs a fiscal code beginning with a letter, a surname and a name; if one is
    // lacking the party goes under its company name.
    a.persona = inizioLettera(d.CODICE_FISCALE.trimmedBytes()) && !a.dati.COGNOME.trimmedBytes().empty()
                && !a.dati.NOME.trimmedBytes().empty();
    a.nazione = a.dati.NAZIONE.text().trimmed();
    // The country of the general data comes first; the one of the VAT number stands in when it is
    // blank.
    if (a.nazione.isEmpty())
        a.nazione = d.PAESE_IVA.text().trimmed();
    return a;
}

void altriDati(std::string& t, const Anagrafica& a)
{
    t += "<AltriDatiIdentificativi>";
    if (a.persona) {
        elemento(t, "Nome", dati::PULISCI_TESTO_ESTERO(a.dati.NOME.text()));
        elemento(t, "Cognome", dati::PULISCI_TESTO_ESTERO(a.dati.COGNOME.text()));
    } else {
        // The two name fields joined can reach 141 characters (80, a blank and 60), while the
        // element takes 80.
        elemento(t, "Denominazione", QStringView(a.nome).left(80));
    }
    t += "<Sede>";
    // A missing address or town still fills its element, since the cleaning gives "n n" for an
    // empty text.
    elemento(t, "Indirizzo", dati::PULISCI_TESTO_ESTERO(a.dati.INDIRIZZO.text()));
    elemento(t, "Comune", dati::PULISCI_TESTO_ESTERO(a.dati.LOCALITA.text()));
    // a country the format refuses (blank) is left out
    if (a.nazione.size() == 2)
        elemento(t, "Nazione", a.nazione);
    t += "</Sede></AltriDatiIdentificativi>";
}

// The summaries of a document's lines; none when its lines give none.
void riepiloghi(std::string& t, const dati::RiepilogoEstero& r, bool acquisto, const REC_DOCUMENTO& d)
{
    // Slot i can hold a rate and a nature that have nothing to do with each other, each with a
    // block of its own: rates 22 and 10 with the single nature N3 come out as 22, N3, 10.
    for (std::size_t i = 0; i < 5; ++i) {
        // A rate's block depends on the slot being taken, not on its amount; a nature's block,
        // further down, depends on the amount.
        if (r.aliquota[i] != 0) {
            t += "<DatiRiepilogo>";
            elemento(t, "ImponibileImporto", importo(r.imponibile[i]));
            t += "<DatiIVA>";
            // The tax is worked out on the rounded total of the rate, not line by line: 100.05 at
            // 22 gives 22.011, written 22.01.
            elemento(t, "Imposta", importo(numeri::ARROTONDA(r.imponibile[i] * r.aliquota[i] / 100, 2)));
            elemento(t, "Aliquota", importo(r.aliquota[i]));
            t += "</DatiIVA>";
            // N6 is the reverse-charge nature, here written beside a rate and its tax, and for
            // purchases only.
            if (acquisto && d.ESIGIBILITA_IVA.trimmedBytes() == "R")
                t += "<Natura>N6</Natura>";
            t += "<EsigibilitaIVA>I</EsigibilitaIVA></DatiRiepilogo>";
        }
        if (r.importoNatura[i] != 0) {
            t += "<DatiRiepilogo>";
            elemento(t, "ImponibileImporto", importo(r.importoNatura[i]));
            t += "<DatiIVA><Imposta>0.00</Imposta><Aliquota>0.00</Aliquota></DatiIVA>";
            elemento(t, "Natura", naturaScritta(r.natura[i]));
            t += "</DatiRiepilogo>";
        }
    }
}

void idFiscale(std::string& t, const REC_DOCUMENTO& d)
{
    t += "<IdFiscaleIVA>";
    elemento(t, "IdPaese", d.PAESE_IVA.text());
    elemento(t, "IdCodice", d.PARTITA_IVA.text());
    t += "</IdFiscaleIVA>";
}

// A country without a number, or a number without a country, does not count as a VAT id.
bool idFiscaleCompleto(const REC_DOCUMENTO& d)
{
    return !d.PAESE_IVA.trimmedBytes().empty() && !d.PARTITA_IVA.trimmedBytes().empty();
}

void codiceFiscale(std::string& t, const REC_DOCUMENTO& d)
{
    elemento(t, "CodiceFiscale", d.CODICE_FISCALE.text());
}

// Must lead to the folder the listing read the document from. For a deposit the warehouse number
// is put at the end of the register's folder, so warehouse 3 ends in 3; the other registers have
// one folder each.
QString cartellaVendita(const REC_DOCUMENTO& d)
{
    return d.REGISTRO_ESTEROMETRO == VENDITA_DEPOSITO
               ? CARTELLE_VENDITE[VENDITA_DEPOSITO] + QString::number(d.DEPOSITO_ESTEROMETRO)
               : CARTELLE_VENDITE[d.REGISTRO_ESTEROMETRO];
}

// The summaries of the document's lines closing its line of the file, and
// whether there were any: without, the format refuses the line, and what was
// written of it is taken back.
bool chiudiRiga(std::string& t, std::size_t inizio, const REC_DOCUMENTO& d, const QString& cartella,
                const std::vector<REC_TABELLA>& aliquote, bool acquisto)
{
    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "DTT"));
    // Whether the lines gave a summary is judged by the text having grown past this point.
    const std::size_t primo = t.size();
    riepiloghi(t, dati::RIEPILOGO_IVA_ESTERO(righe, aliquote), acquisto, d);
    if (t.size() == primo) {
        // Cuts back to where the document's line began, opening tag and party included, so no
        // element stays open in the file.
        t.resize(inizio);
        return false;
    }
    // Closes the elements rigaAcquisto or rigaVendita opened; the tags there and here have to
    // change together.
    t += acquisto ? "</DatiFatturaBodyDTR></CedentePrestatoreDTR>" : "</DatiFatturaBodyDTE></CessionarioCommittenteDTE>";
    return true;
}

// A document's line of its file, appended; none when its lines give no
// summary, which the format requires.
bool rigaAcquisto(std::string& t, REC_DOCUMENTO d, const std::vector<REC_TABELLA>& aliquote)
{
    // Noted before the first tag is appended, as chiudiRiga shortens the text to this length when
    // the document has no summary.
    const std::size_t inizio = t.size();
    const QString cartella = CARTELLE_ACQUISTI[d.REGISTRO_ESTEROMETRO];
    const Anagrafica a = anagrafica(d, cartella);
    // Acts on this function's own copy, so the caller can still name an excluded document from the
    // record as it was read.
    dati::TOGLI(d);
    t += "<CedentePrestatoreDTR>";
    // the format takes the fiscal identifiers only with a complete VAT id
    if (idFiscaleCompleto(d)) {
        t += "<IdentificativiFiscali>";
        idFiscale(t, d);
        if (inizioLettera(d.CODICE_FISCALE.trimmedBytes()))
            codiceFiscale(t, d);
        t += "</IdentificativiFiscali>";
    }
    altriDati(t, a);
    // Register 16 gives TD04, a credit note; register 15 gives TD11, the code for services; 12 to
    // 14 give TD10, the code for goods.
    const char* tipo = d.REGISTRO_ESTEROMETRO == NOTE_CREDITO_FORNITORI ? "TD04"
                       : d.REGISTRO_ESTEROMETRO == ACQUISTI_DIVERSI      ? "TD11"
                                                                         : "TD10";
    t += "<DatiFatturaBodyDTR><DatiGenerali><TipoDocumento>";
    t += tipo;
    t += "</TipoDocumento>";
    // Date and number are those the supplier gave the document; the day it was entered in the
    // register follows separately as DataRegistrazione.
    elemento(t, "Data", data(d.DATA_RIFERIMENTO));
    elemento(t, "Numero", dati::PULISCI_TESTO_ESTERO(d.RIFERIMENTO.text()));
    elemento(t, "DataRegistrazione", data(d.DATA));
    t += "</DatiGenerali>";
    return chiudiRiga(t, inizio, d, cartella, aliquote, true);
}

bool rigaVendita(std::string& t, REC_DOCUMENTO d, const std::vector<REC_TABELLA>& aliquote)
{
    const std::size_t inizio = t.size();
    const QString cartella = cartellaVendita(d);
    const Anagrafica a = anagrafica(d, cartella);
    dati::TOGLI(d);
    // Unlike in rigaAcquisto, this block is opened whatever identifiers the customer has.
    t += "<CessionarioCommittenteDTE><IdentificativiFiscali>";
    // Beside a VAT number the fiscal code is written only if it starts with a letter; without a
    // VAT number it is written whenever it is not blank. A VAT number lacking its country is left
    // out, but the fiscal code can still follow.
    const bool codice = inizioLettera(d.CODICE_FISCALE.trimmedBytes());
    if (!d.PARTITA_IVA.trimmedBytes().empty()) {
        if (idFiscaleCompleto(d))
            idFiscale(t, d);
        if (codice)
            codiceFiscale(t, d);
    } else if (!d.CODICE_FISCALE.trimmedBytes().empty()) {
        codiceFiscale(t, d);
    }
    t += "</IdentificativiFiscali>";
    altriDati(t, a);
    // Number 12 in a register with suffix A becomes "12 A"; a suffix with punctuation loses it in
    // the cleaning below.
    QString numero = QString::number(d.NUMERO);
    const QString suffisso = SUFFISSI_REGISTRI[d.REGISTRO_ESTEROMETRO].trimmed();
    if (!suffisso.isEmpty())
        numero += QLatin1Char(' ') + suffisso;
    t += "<DatiFatturaBodyDTE><DatiGenerali>";
    t += d.REGISTRO_ESTEROMETRO == NOTA_CREDITO ? "<TipoDocumento>TD04</TipoDocumento>"
                                                : "<TipoDocumento>TD01</TipoDocumento>";
    elemento(t, "Data", data(d.DATA));
    elemento(t, "Numero", dati::PULISCI_TESTO_ESTERO(numero));
    t += "</DatiGenerali>";
    return chiudiRiga(t, inizio, d, cartella, aliquote, false);
}

// What the user is told of a document left out: its number and date, its counterparty.
QString documentoEscluso(const REC_DOCUMENTO& d, bool acquisto)
{
    // The call with several arguments fills the three places in a single pass, so a "%1" inside a
    // company name stays as it is.
    return QStringLiteral("Il documento n. %1 del %2 di %3 non ha righe da comunicare e non è stato incluso")
        .arg(acquisto ? d.RIFERIMENTO.text().trimmed() : QString::number(d.NUMERO),
             files::formatDayCount(acquisto ? d.DATA_RIFERIMENTO : d.DATA), d.RAGIONE_SOCIALE.text().trimmed());
}

// The lines of a file: the opening (root, kind, company block), one per
// document reported, the closing; empty when no document is reported. A
// document without summary is left out and named in `esclusi`.
std::string contenuto(bool acquisti, const std::vector<bool>& spunte, const std::vector<REC_TABELLA>& aliquote,
                      QStringList& esclusi)
{
    const std::vector<REC_DOCUMENTO> documenti = files::readRecords<REC_DOCUMENTO>(temp(acquisti ? ACQUISTI : VENDITE));
    const REC_SEDE& sede = INTESTAZIONE;
    const std::string_view tipo = acquisti ? "DTR" : "DTE";
    // The company's role turns with the direction: it is the customer in the purchases file and
    // the supplier in the sales file.
    const std::string_view blocco = acquisti ? "CessionarioCommittenteDTR" : "CedentePrestatoreDTE";
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                    "<DatiFattura xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" versione=\"DAT20\" xmlns=\"";
    t += SPAZIO_NOMI_DATI_FATTURA;
    t += "\"><";
    t += tipo;
    // The empty xmlns takes the inner elements out of the root's namespace, so DatiFattura alone
    // belongs to it.
    t += " xmlns=\"\"><";
    t += blocco;
    t += "><IdentificativiFiscali><IdFiscaleIVA><IdPaese>IT</IdPaese>";
    elemento(t, "IdCodice", sede.PARIVA.text().trimmed());
    t += "</IdFiscaleIVA></IdentificativiFiscali><AltriDatiIdentificativi>";
    elemento(t, "Denominazione", pulito(sede.RAGSOC, sede.DENOM2));
    t += "</AltriDatiIdentificativi></";
    t += blocco;
    t += ">\r\n";
    // A text no longer than this at the end means no document was reported, and the caller gets an
    // empty text instead of a file without documents.
    const std::size_t apertura = t.size();
    // the counterparties as the listing found them, each ticked or not
    Controparti controparti;
    for (const REC_DOCUMENTO& d : documenti) {
        // Each document is numbered, even one whose party is not ticked, or the later places would
        // shift: with parties A, B and C and only C ticked, A and B still take 0 and 1 and C keeps
        // tick 2.
        const auto i = static_cast<std::size_t>(controparti.aggiungi(d));
        // A party beyond the end of the ticks counts as not ticked.
        if (i >= spunte.size() || !spunte[i])
            continue;
        if (acquisti ? rigaAcquisto(t, d, aliquote) : rigaVendita(t, d, aliquote))
            t += "\r\n";
        else
            esclusi << documentoEscluso(d, acquisti);
    }
    if (t.size() == apertura)
        return {};
    t += "</";
    t += tipo;
    t += "></DatiFattura>\r\n";
    return t;
}

std::vector<REC_TABELLA> aliquoteIva()
{
    return files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")));
}

} // namespace esterometro

namespace dati {

// Turns each character other than an unaccented letter or a digit into a blank, so "S.p.A." gives
// "S p A". The result is never empty.
QString PULISCI_TESTO_ESTERO(const QString& testo)
{
    QString t = testo;
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')))
            c = QLatin1Char(' ');
    }
    // A text that is empty or now starts with a blank is replaced as a whole: "(Alfa)" gives "n
    // n", not "Alfa".
    if (t.isEmpty() || t.front() == QLatin1Char(' '))
        t = QStringLiteral("n n");
    return t.trimmed();
}

// Adds each line's net value to the slot of its VAT rate or, at rate zero, of the nature its code
// stands for, and rounds the totals at the end. There are five slots of each kind, taken in order
// of appearance; a line that finds no slot adds nothing.
RiepilogoEstero RIEPILOGO_IVA_ESTERO(const std::vector<REC_DETTAGLIO>& righe, const std::vector<REC_TABELLA>& aliquoteIva)
{
    RiepilogoEstero r;
    for (const REC_DETTAGLIO& riga : righe) {
        if (!(riga.QUANTITA > 0 || riga.OMAGGI > 0))
            continue;
        // Points at the total the line belongs to; staying null keeps the searches going and, at
        // the end, skips the line.
        double* importo = nullptr;
        if (riga.ALIQUOTA_IVA > 0) {
            // Rates are reals, so equal means within 0.0001.
            for (std::size_t i = 0; i < 5 && !importo; ++i)
                if (std::abs(r.aliquota[i] - riga.ALIQUOTA_IVA) < 1e-4)
                    importo = &r.imponibile[i];
            // Reached with no slot only when the rate is new: it takes the first slot whose rate
            // is still 0.
            for (std::size_t i = 0; i < 5 && !importo; ++i)
                if (r.aliquota[i] == 0) {
                    r.aliquota[i] = riga.ALIQUOTA_IVA;
                    importo = &r.imponibile[i];
                }
        } else {
            const std::string_view codice = riga.CODICE_IVA.trimmedBytes();
            for (const REC_TABELLA& a : aliquoteIva) {
                if (a.STR200.trimmedBytes() != codice)
                    continue;
                // the nature is the description's first two or four characters: only those are decoded
                const std::string_view terzo = a.STR250.bytes();
                // A point in third place makes the nature four characters long: "N2.1 ..." gives
                // N2.1, "N4 ..." gives N4.
                const QString natura = files::fromCp1252(terzo.substr(0, terzo.size() > 2 && terzo[2] == '.' ? 4 : 2));
                // Natures are kept apart by the full code: N2.1 and N2.2 have a total each, though
                // naturaScritta later writes both as N2.
                for (std::size_t i = 0; i < 5 && !importo; ++i)
                    if (r.natura[i] == natura)
                        importo = &r.importoNatura[i];
                for (std::size_t i = 0; i < 5 && !importo; ++i)
                    if (r.natura[i].isEmpty()) {
                        r.natura[i] = natura;
                        importo = &r.importoNatura[i];
                    }
                // The first row with the line's code decides, even if a later row repeats it.
                break;
            }
        }
        if (!importo)
            continue;
        double prezzo = riga.PREZZO;
        // The discounts apply one after the other, not as a sum: 100 less 10% and 5% is 100 × 90 ×
        // 95 / 10000 = 85.50, not 85.
        if (riga.SCONTO1 + riga.SCONTO2 > 1e-4)
            prezzo = prezzo * (100 - riga.SCONTO1) * (100 - riga.SCONTO2) / 10000;
        prezzo = numeri::ARROTONDA(prezzo, 5);
        double quantita = numeri::ARROTONDA(riga.QUANTITA, 5);
        double omaggi = numeri::ARROTONDA(riga.OMAGGI, 5);
        const double reso = numeri::ARROTONDA(riga.RESO, 5);
        // Returned pieces are taken from the sold ones first and from the free ones after: with 3
        // sold, 2 free and 4 returned, the sold go to -1, the missing piece comes off the free
        // ones, and 0 sold and 1 free remain.
        if (reso > 9e-6) {
            quantita -= reso;
            if (quantita < 0) {
                omaggi += quantita;
                // More pieces returned than sold and free together leave zero, so a return cannot
                // make the line negative.
                if (omaggi < 0)
                    omaggi = 0;
                quantita = 0;
            }
            // Subtracting reals can leave a tiny remainder, which this second rounding removes.
            quantita = numeri::ARROTONDA(quantita, 5);
            omaggi = numeri::ARROTONDA(omaggi, 5);
        }
        *importo += prezzo * quantita;
        // Free pieces count in the taxable amount only when the line says VAT is due on them.
        if (riga.IVA_OMAGGI == 1 && omaggi > 0)
            *importo += prezzo * omaggi;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        // Rounded once, after the last line: three lines of 0.334 make 1.002 and so 1.00, where
        // rounding each would give 0.99.
        r.imponibile[i] = numeri::ARROTONDA(r.imponibile[i], 2);
        r.importoNatura[i] = numeri::ARROTONDA(r.importoNatura[i], 2);
        // riepiloghi works out the written tax with this same formula, so a change to one belongs
        // in the other.
        if (r.imponibile[i] != 0)
            r.iva[i] = numeri::ARROTONDA(r.imponibile[i] * r.aliquota[i] / 100, 2);
    }
    return r;
}

// Chooses the documents, both ends of the period included, and replaces the work files
// SCRIVI_ESTERO reads. Only the registers of annoDal are read, so the period must lie within one
// year, as the form makes sure.
ElencoEstero ELENCA_ESTERO(const Periodo& periodo)
{
    using namespace esterometro;
    const auto nelPeriodo = [&](const REC_DOCUMENTO& d) { return d.DATA >= periodo.dal && d.DATA <= periodo.al; };
    ElencoEstero elenco;

    std::vector<Registro> acquisti;
    for (std::int32_t i = PRIMO_ACQUISTO; i <= ULTIMO_ACQUISTO; ++i)
        acquisti.push_back({i, CARTELLE_ACQUISTI[i]});
    elenco.fornitori = elencaRegistri(periodo.annoDal, acquisti, {}, FORNITORI, ACQUISTI,
                                      [&](const REC_DOCUMENTO& d) { return nelPeriodo(d) && estero(d); });

    std::vector<Registro> vendite;
    for (std::int32_t i = 1; i <= ULTIMA_VENDITA; ++i)
        if (i != VENDITA_DEPOSITO)
            vendite.push_back({i, CARTELLE_VENDITE[i]});
    QHash<QString, std::int32_t> depositi;
    for (const REC_DITTA& deposito : CREA_ELENCO_MAGAZZINI()) {
        // One text serves as the register's folder and as the key in depositi: by it
        // elencaRegistri gets the warehouse number back from the folder a document was read in.
        const QString cartella = CARTELLA_DEL_TIPO(VENDITA_DEPOSITO, true, deposito.INTER1);
        vendite.push_back({VENDITA_DEPOSITO, cartella});
        depositi.insert(cartella, deposito.INTER1);
    }
    // A sale with a sending progressive already has its e-invoice and is not reported here.
    elenco.clienti = elencaRegistri(periodo.annoDal, vendite, depositi, CLIENTI, VENDITE, [&](const REC_DOCUMENTO& d) {
        return nelPeriodo(d) && estero(d) && d.PROGRESSIVO_INVIO.trimmedBytes().empty();
    });
    return elenco;
}

// The number is padded to five digits, so 7 gives 00007; a longer one is left whole. INTESTAZIONE
// must be loaded first, as the form does when shown.
QString NOME_FILE_ESTERO(std::int32_t numero)
{
    return QStringLiteral("IT%1_DF_%2.xml")
        .arg(INTESTAZIONE.PARIVA.text().trimmed())
        .arg(QString::number(numero).rightJustified(5, QLatin1Char('0')));
}

// Without a stored record the last number used is 0, so the form proposes 1.
std::int32_t LEGGI_NUMINVIO()
{
    const std::optional<REC_TABELLA> letto = LEGGI_IMPOSTAZIONI(esterometro::percorsoNuminvio());
    return letto ? letto->ID : 0;
}

// One call uses two numbers: given 7, the sales file is 00007 and the purchases file 00008. Both
// tick lists must be in the order of the listing's names.
FileEsteri SCRIVI_ESTERO(std::int32_t numero, const std::vector<bool>& fornitori, const std::vector<bool>& clienti)
{
    using namespace esterometro;
    const std::vector<REC_TABELLA> aliquote = aliquoteIva();
    // the ticks carried into the party files, as the lists show them
    const auto spuntate = [](const QString& file, const std::vector<bool>& spunte) {
        // Follows the rule contenuto applies: a party without a tick of its own is stored as 0.
        std::vector<REC_DITTA> ditte = files::readRecords<REC_DITTA>(temp(file));
        for (std::size_t i = 0; i < ditte.size(); ++i)
            ditte[i].INTER1 = i < spunte.size() && spunte[i] ? 1 : 0;
        return ditte;
    };
    // the files made first, from the documents as read; then written in one unit
    FileEsteri scritti;
    const std::vector<REC_DITTA> ditteFornitori = spuntate(FORNITORI, fornitori);
    const std::string dtr = contenuto(true, fornitori, aliquote, scritti.avvisi);
    if (dtr.empty())
        scritti.avvisi << QStringLiteral("Nessun acquisto dall'estero da comunicare: il file DTR non è stato creato");
    else
        scritti.dtr = temp(NOME_FILE_ESTERO(numero + 1));
    // Needed before the sales are built, because their numbers carry the registers' suffixes;
    // purchases go by the supplier's number.
    CARICA_IMPOSTAZIONI_FATTURE();
    const std::vector<REC_DITTA> ditteClienti = spuntate(CLIENTI, clienti);
    const std::string dte = contenuto(false, clienti, aliquote, scritti.avvisi);
    if (dte.empty())
        scritti.avvisi << QStringLiteral("Nessuna vendita all'estero da comunicare: il file DTE non è stato creato");
    else
        scritti.dte = temp(NOME_FILE_ESTERO(numero));
    ESEGUI_IN_UNITA(NUMINVIO, [&] {
        files::writeRecords(temp(FORNITORI), ditteFornitori);
        files::writeRecords(temp(CLIENTI), ditteClienti);
        // Only a file with content has been given a name, so an empty one is not created.
        if (scritti.dtr)
            files::replaceDataFile(*scritti.dtr, dtr);
        if (scritti.dte)
            files::replaceDataFile(*scritti.dte, dte);
        // the last number used, read and advanced under the file's lock
        const QString percorso = percorsoNuminvio();
        const BloccoFile blocco(percorso);
        REC_TABELLA n = LEGGI_IMPOSTAZIONI(percorso).value_or(nuovo<REC_TABELLA>());
        // Moves by both numbers even when a file was not created: after 7 the record holds 8 and
        // the form next proposes 9. The value comes from the number confirmed; the record read
        // supplies the other fields.
        n.ID = numero + 1;
        RIEMPI(n);
        files::writeRecords(percorso, std::vector<REC_TABELLA>{n});
    });
    return scritti;
}

} // namespace dati

TFESTEROMETRO::TFESTEROMETRO() : Form(QStringLiteral("FESTEROMETRO"))
{
    setWindowTitle(QStringLiteral("Comunicazione dati fatture estere all'Agenzia delle Entrate (ESTEROMETRO)"));
    DALLADATA = ui::named(new ui::DateEdit(this), "DALLADATA");
    ALLADATA = ui::named(new ui::DateEdit(this), "ALLADATA");
    NINVIO = ui::named(new ui::TextEdit(this), "NINVIO");
    NINVIO->setCharFilter(ui::numberKeys({false, ui::Sign::WhenEmpty}));
    CCLIENTI = ui::named(new ui::CheckList(this), "CCLIENTI");
    CFORNITORI = ui::named(new ui::CheckList(this), "CFORNITORI");
    LDTE = ui::named(new QLabel(this), "LDTE");
    LDTR = ui::named(new QLabel(this), "LDTR");
    for (QWidget* w : std::initializer_list<QWidget*>{CCLIENTI, CFORNITORI})
        keepUntouchedByKeys(w);

    auto* griglia = new QGridLayout;
    auto* dal = new QLabel(QStringLiteral("Fatture Emesse / Registrate Dal"), this);
    auto* al = new QLabel(QStringLiteral("Al"), this);
    auto* numero = new QLabel(QStringLiteral("Numero progressivo d'invio"), this);
    dal->setBuddy(DALLADATA);
    al->setBuddy(ALLADATA);
    numero->setBuddy(NINVIO);
    griglia->addWidget(dal, 0, 0);
    griglia->addWidget(DALLADATA, 0, 1);
    griglia->addWidget(al, 0, 2);
    griglia->addWidget(ALLADATA, 0, 3);
    griglia->addWidget(numero, 1, 0);
    griglia->addWidget(NINVIO, 1, 1);

    auto* liste = new QGridLayout;
    liste->addWidget(new QLabel(QStringLiteral("Scegli i clienti da comunicare"), this), 0, 0);
    liste->addWidget(new QLabel(QStringLiteral("Scegli i fornitorii da comunicare"), this), 0, 1);
    liste->addWidget(CCLIENTI, 1, 0);
    liste->addWidget(CFORNITORI, 1, 1);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { close(); }, ui::Focus::ByTab}});
    // Leaving the second date already fills the lists, so they are ready when the focus order
    // reaches them.
    ui::onExit(ALLADATA, [this] { ALLADATAExit(); });

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(new QLabel(QStringLiteral("Verranno selezionati gli acquisti dall'estero e le vendite all'estero "
                                                 "senza emissione di fattura elettronica"),
                                  this));
    colonna->addLayout(griglia);
    colonna->addLayout(liste, 1);
    colonna->addWidget(new QLabel(QStringLiteral("Verranno creati i seguenti file:"), this));
    colonna->addWidget(LDTE);
    colonna->addWidget(LDTR);
    colonna->addLayout(pulsanti);
    ui::setFocusOrder({DALLADATA, ALLADATA, NINVIO, CCLIENTI, CFORNITORI, BCONF, BABBANDONA});
}

// The same form object serves each showing, so whatever the last one left is put back to its start
// here.
void TFESTEROMETRO::FormShow()
{
    setUntouched(true);
    OPERAZIONE_PROTETTA([this] {
        CARICA_INTESTAZIONE();
        TOGLI_SPAZI_SEDE(INTESTAZIONE);
        NINVIO->setText(QString::number(dati::LEGGI_NUMINVIO() + 1));
    });
    // The lists are emptied below; with the old period still remembered, entering the same dates
    // again would not fill them.
    m_elencato.reset();
    const double oggi = files::dayCountFromDate(QDate::currentDate());
    DALLADATA->setDayCount(oggi);
    ALLADATA->setDayCount(oggi);
    LDTE->clear();
    LDTR->clear();
    CCLIENTI->clear();
    CFORNITORI->clear();
    DALLADATA->setFocus();
}

// Gives the period when it is valid and within one year, after making sure the lists show that
// period's documents.
std::optional<Periodo> TFESTEROMETRO::CONTROLLA_PERIODO_ESTERO()
{
    const std::optional<double> dal = DALLADATA->dayCount();
    // The working year follows the first date even when the period is then refused.
    if (dal)
        IMPOSTA_ANNO(*dal);
    const std::optional<Periodo> periodo = LEGGI_PERIODO(*DALLADATA, *ALLADATA);
    if (!periodo || periodo->annoDal != periodo->annoAl)
        return std::nullopt;
    // An unchanged period is not listed again, because listing ticks each party anew and would
    // undo the user's choices.
    if (!m_elencato || std::abs(m_elencato->dal - periodo->dal) > esterometro::TOLLERANZA_PERIODO
        || std::abs(m_elencato->al - periodo->al) > esterometro::TOLLERANZA_PERIODO)
        ELENCA_ESTERO(*periodo);
    return periodo;
}

void TFESTEROMETRO::ELENCA_ESTERO(const Periodo& periodo)
{
    m_elencato = periodo;
    CCLIENTI->clear();
    CFORNITORI->clear();
    const ui::WaitCursor attesa;
    const bool letti = OPERAZIONE_PROTETTA([&] {
        const dati::ElencoEstero elenco = dati::ELENCA_ESTERO(periodo);
        // Items go in with the order of the listing, which is what makes a tick's position name
        // its party; each starts ticked.
        for (const QString& f : elenco.fornitori)
            CFORNITORI->appendItem(f, true);
        for (const QString& c : elenco.clienti)
            CCLIENTI->appendItem(c, true);
    });
    // A failure may come with the lists half filled: they are emptied and the period forgotten, so
    // the next check lists again.
    if (!letti) {
        CCLIENTI->clear();
        CFORNITORI->clear();
        m_elencato.reset();
    }
}

// Does nothing on an untouched form, so just passing through the dates starts no listing.
void TFESTEROMETRO::ALLADATAExit()
{
    if (untouched())
        return;
    if (!CONTROLLA_PERIODO_ESTERO())
        DALLADATA->setFocus();
}

// Checks the period once more, since a date may have changed after the lists were filled, then
// shows the names SCRIVI_ESTERO will give the files for this number. False, with the focus back on
// the first date, when the period is refused.
bool TFESTEROMETRO::BCONFEnter()
{
    if (!CONTROLLA_PERIODO_ESTERO()) {
        DALLADATA->setFocus();
        return false;
    }
    const std::int32_t n = numeri::TESTO_A_INTERO(NINVIO->text());
    LDTE->setText(dati::NOME_FILE_ESTERO(n));
    LDTR->setText(dati::NOME_FILE_ESTERO(n + 1));
    return true;
}

void TFESTEROMETRO::BCONFClick()
{
    if (untouched()) {
        DALLADATA->setFocus();
        return;
    }
    // Set before the writing, so that a second click finds the form untouched and only goes back
    // to the first date.
    setUntouched(true);
    const std::int32_t n = numeri::TESTO_A_INTERO(NINVIO->text());
    const auto spunte = [](const ui::CheckList& lista) {
        std::vector<bool> s;
        for (int i = 0; i < lista.count(); ++i)
            s.push_back(lista.isChecked(i));
        return s;
    };
    dati::FileEsteri scritti;
    // Suppliers first, customers second: both are lists of the same type, and swapping them would
    // still compile. On failure the form stays open.
    const bool fatto = OPERAZIONE_PROTETTA([&] { scritti = dati::SCRIVI_ESTERO(n, spunte(*CFORNITORI), spunte(*CCLIENTI)); });
    if (!fatto)
        return;
    // The messages name the documents left out and a file not created; they come after the
    // writing, which they do not stop.
    if (!scritti.avvisi.isEmpty())
        ui::information(scritti.avvisi.join(QLatin1Char('\n')));
    close();
}

void MOSTRA_ESTEROMETRO()
{
    ui::Form::instance<TFESTEROMETRO>().showModal();
}
