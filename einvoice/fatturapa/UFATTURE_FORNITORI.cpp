/*
 * Turns received FatturaPA files into the program's own records, either one invoice or a whole
 * folder as a list to choose from. The text from LEGGI_FATTURA_XML goes to ff_leggi, which parses
 * it and walks the tree with LEGGI_NODO_FATTURA, building one FatturaConvertita for each
 * FatturaElettronicaBody. The global STATO_LETTURA holds the walk's position and decides what an
 * element name means, so the schema's order of elements matters and two walks cannot be
 * interleaved. An FfConversioneFallita thrown on the way abandons the whole file. Results leave
 * through work files and, for a single invoice, also through globals such as DOCUMENTO_LETTO.
 */
#include "UFATTURE_FORNITORI.h"

#include "ULETTORE_FATTURA_XML.h"
#include "URICEZIONI_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"

#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QDate>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

// Windows-1252 bytes of a received text, "?" for what the code page cannot hold.
std::string ff_cp1252(const QString& testo)
{
    std::string r;
    r.reserve(static_cast<std::size_t>(testo.size()));
    for (const QChar c : testo) {
        // A character outside the basic plane takes two QChars: the first half is dropped here and
        // the second, which has no byte in the code page, gives the "?", so an emoji costs one
        // byte and not two.
        if (c.isHighSurrogate())
            continue;
        const auto b = files::cp1252Byte(c);
        r += b ? *b : '?';
    }
    return r;
}

template <std::size_t N>
void ff_metti(ShortString<N>& campo, const QString& testo)
{
    campo.setBytes(ff_cp1252(testo));
}

// A date written YYYY-MM-DD (the first ten characters), or nothing.
std::optional<double> ff_dataIso(const QString& testo)
{
    // Cutting to ten characters drops a time zone: "2024-03-15+01:00" reads as 15 March 2024.
    const QDate d = QDate::fromString(testo.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return files::dayCountFromDate(d);
}

// A number with "." as its decimal point; what cannot be read is 0.
double ff_numero(const QString& testo)
{
    bool ok = false;
    // The conversion follows the C locale, so "12.50" is 12.5 while "12,50" cannot be read and
    // gives 0.
    const double v = testo.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

// Decodes in a single pass: after a replacement the scan goes on behind the semicolon, so
// "&amp;lt;" becomes "&lt;" and not "<". The five predefined names and the numeric references are
// decoded, and other text stays as written.
QString TESTO_SENZA_ENTITA_XML(const QString& testo)
{
    if (!testo.contains(QLatin1Char('&')))
        return testo;
    QString r;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const qsizetype fine = testo.at(i) == QLatin1Char('&') ? testo.indexOf(QLatin1Char(';'), i) : -1;
        // An ampersand with no semicolon within ten characters is plain text. The limit leaves
        // room for the longest reference to a valid character, "&#x10FFFF;", whose semicolon is
        // nine places on.
        if (fine < 0 || fine - i > 10) {
            r += testo.at(i);
            continue;
        }
        const QString nome = testo.mid(i + 1, fine - i - 1);
        QString sostituto;
        if (nome == QLatin1String("amp"))
            sostituto = QStringLiteral("&");
        else if (nome == QLatin1String("lt"))
            sostituto = QStringLiteral("<");
        else if (nome == QLatin1String("gt"))
            sostituto = QStringLiteral(">");
        else if (nome == QLatin1String("quot"))
            sostituto = QStringLiteral("\"");
        else if (nome == QLatin1String("apos"))
            sostituto = QStringLiteral("'");
        else if (nome.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "&#xE8;" and "&#232;" both give "è". Zero and values past 0x10FFFF leave the
            // substitute empty, so the reference stays in the text.
            const uint codice = nome.startsWith(QLatin1String("#x")) ? nome.mid(2).toUInt(&ok, 16) : nome.mid(1).toUInt(&ok);
            if (ok && codice > 0 && codice < 0x110000)
                sostituto = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codice), 1);
        }
        // Only the ampersand is copied and the scan moves on by one character, so an entity behind
        // it is still found: in "A & B &amp; C" the first "&" pairs with the semicolon of "&amp;",
        // fails as a name, and the real entity is then decoded on its own.
        if (sostituto.isEmpty()) {
            r += testo.at(i);
            continue;
        }
        r += sostituto;
        i = fine;
    }
    return r;
}

namespace {

QString ff_nomeFile(const QString& percorso)
{
    return percorso.section(QLatin1Char('/'), -1);
}

// "*.XML.*": a name holding ".XML" at its end or followed by a dot, any case.
bool ff_eFatturaXml(const QString& nome)
{
    // The search goes on after a ".XML" that does not qualify: "a.xml" and "a.xml.p7m" match at
    // once, "a.xmlx" does not, and "a.xmlx.xml" matches at its second occurrence.
    const QString maiuscolo = nome.toUpper();
    for (qsizetype i = maiuscolo.indexOf(QLatin1String(".XML")); i >= 0;
         i = maiuscolo.indexOf(QLatin1String(".XML"), i + 1)) {
        const qsizetype dopo = i + 4;
        if (dopo == maiuscolo.size() || maiuscolo.at(dopo) == QLatin1Char('.'))
            return true;
    }
    return false;
}

} // namespace

namespace {

// A conversion that cannot go on: the Italian reason, without the file's name.
class FfConversioneFallita : public dati::FatturaNonLeggibile {
public:
    using dati::FatturaNonLeggibile::FatturaNonLeggibile;
};

// A discount (SC) or surcharge (MG) of a line: a percentage or an amount off
// or onto the unit price.
struct FfScontoMaggiorazione {
    bool maggiorazione = false;
    // When an entry carries both, ff_valorizzaRiga uses the amount and ignores the percentage.
    std::optional<double> percentuale;
    std::optional<double> importo;
};

// The line being read, with what the hand-over keeps no field for.
struct FfRiga {
    REC_DETTAGLIO riga;
    // Optional, so that an element the file lacks is told from one that says 0: without
    // PrezzoTotale the value is worked out from price, quantity and discounts.
    std::optional<double> quantita;
    std::optional<double> prezzoTotale;
    std::vector<FfScontoMaggiorazione> sconti;
    // True from the DettaglioLinee element until SCRIVI_RIGA_FATTURA stores the line; it keeps a
    // line from being stored twice, since several places close it.
    bool aperta = false;
    bool conLotto = false;    // its lot taken from an entry that names one
    bool conScadenza = false; // its expiry taken
};

// The walk over a whole received file.
struct FfLettura {
    QString formato; // FormatoTrasmissione
    // Set once CedentePrestatore is met; a file that ends the walk without it is refused.
    bool cedente = false;
    // The supplier as read from CedentePrestatore.
    REC_DOCUMENTO fornitore;
    REC_DATI_DOCUMENTO datiFornitore;
    QString nomePersona;
    QString cognomePersona;
    // Once true, the supplier's name is its Denominazione, and ff_leggi does not compose one from
    // surname and first name.
    bool denominazione = false;

    // The last element is the invoice being read; the functions that fill it check that the vector
    // is not empty, because header elements arrive before any body.
    std::vector<dati::FatturaConvertita> corpi;
    FfRiga riga;
    // The DDT being read. Its number and date stay here while each line reference pushes a copy of
    // it into the invoice.
    REC_TABELLA tabella;
    // The pension-fund contributions of the body being read, as lines to put after its own.
    std::vector<REC_DETTAGLIO> casse;
};

QString ff_nomeQualificato(const xmlNode* nodo)
{
    // A prefix stays part of the name, so "p:Data" and "Data" differ, and the walk's comparisons
    // with plain names match unprefixed elements only.
    const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(nodo->name));
    if (nodo->ns && nodo->ns->prefix)
        return QString::fromUtf8(reinterpret_cast<const char*>(nodo->ns->prefix)) + QLatin1Char(':') + nome;
    return nome;
}

bool ff_nodoDiTesto(const xmlNode* nodo)
{
    return nodo->type == XML_TEXT_NODE || nodo->type == XML_CDATA_SECTION_NODE;
}

// An element holding text and no element: its text pieces, the comments and
// processing instructions between them left out. None for an element with an
// element inside or with no text at all.
std::optional<QString> ff_testoDi(const xmlNode* nodo)
{
    QString testo;
    bool conTesto = false;
    for (const xmlNode* figlio = nodo->children; figlio; figlio = figlio->next) {
        if (ff_nodoDiTesto(figlio)) {
            testo += QString::fromUtf8(reinterpret_cast<const char*>(figlio->content));
            // Set by any text node, even a blank one, so an element holding only spaces returns
            // those spaces, while an empty element returns nothing and leaves its field as it was.
            conTesto = true;
        } else if (figlio->type != XML_COMMENT_NODE && figlio->type != XML_PI_NODE) {
            return std::nullopt;
        }
    }
    if (!conTesto)
        return std::nullopt;
    return testo;
}

double ff_data(const QString& elemento, const QString& testo)
{
    const auto data = ff_dataIso(testo);
    // Stricter than ff_numero: an unreadable date raises an error that ends the conversion of the
    // file, where an unreadable number counts as 0. An empty element never gets here, because
    // ff_testoDi returns no text for it.
    if (!data || testo.trimmed().size() < 10) {
        if (elemento == QLatin1String("Data"))
            throw FfConversioneFallita(QStringLiteral("data del documento non valida nell'elemento Data (\"%1\")").arg(testo));
        throw FfConversioneFallita(QStringLiteral("Data non valida nell'elemento %1: \"%2\"").arg(elemento, testo));
    }
    return *data;
}

std::int32_t ff_intero(const QString& elemento, const QString& testo)
{
    bool ok = false;
    const int valore = testo.trimmed().toInt(&ok);
    // Line numbers tie the DDT references to the lines, so a bad one stops the conversion instead
    // of becoming 0.
    if (!ok)
        throw FfConversioneFallita(QStringLiteral("Numero intero non valido nell'elemento %1: \"%2\"").arg(elemento, testo));
    return valore;
}

// The value a line makes as the document totals count it: its net price
// (held to 10 decimals) times its quantity.
double ff_valoreContato(const REC_DETTAGLIO& r)
{
    return numeri::ARROTONDA(PREZZO_SCONTATO(r), 10) * numeri::ARROTONDA(r.QUANTITA, 5);
}

// The line's price, quantity and discounts such that its value is its
// PrezzoTotale: as invoiced when that gives it (a quantity, the unit price, at
// most two percentage discounts), else the quantity at the price that gives it;
// one unit at PrezzoTotale when the invoice gives no quantity, or 0.
void ff_valorizzaRiga(FfRiga& l)
{
    // Price 10, quantity 3, one discount of 10% and PrezzoTotale 27 stay as invoiced, because 9
    // times 3 gives 27. Price 0.333, quantity 3 and PrezzoTotale 1.00 do not: 0.999 misses the
    // total, so the price becomes 0.3333333333 and the quantity is kept.
    REC_DETTAGLIO& r = l.riga;
    // A negative quantity counts as none too: the line becomes one unit at its total.
    const bool conQuantita = l.quantita && *l.quantita >= 0.000001;
    double netto = r.PREZZO;
    // The record has room for two percentage discounts. A third entry, an amount or a surcharge
    // cannot be kept as such, and the flag then sends the line to the recomputed price at the end.
    bool comeFatturata = l.sconti.size() <= 2;
    std::vector<double> percentuali;
    for (const FfScontoMaggiorazione& s : l.sconti) {
        const double verso = s.maggiorazione ? 1 : -1;
        if (s.importo) {
            netto += verso * *s.importo;
            comeFatturata = false;
        } else if (s.percentuale) {
            // Percentages apply one after the other to what is left, in file order: 100 with 10%
            // and then 5% off goes to 90 and then to 85.50.
            netto *= 1 + verso * *s.percentuale / 100;
            if (s.maggiorazione)
                comeFatturata = false;
            percentuali.push_back(*s.percentuale);
        }
    }
    const double quantita = conQuantita ? *l.quantita : 1;
    // The invoice's own total wins; the net price counts only when PrezzoTotale is missing.
    const double valore = l.prezzoTotale ? *l.prezzoTotale : quantita * netto;
    r.SCONTO1 = 0;
    r.SCONTO2 = 0;
    r.QUANTITA = quantita;
    if (!conQuantita) {
        r.PREZZO = valore;
        return;
    }
    if (comeFatturata) {
        if (!percentuali.empty())
            r.SCONTO1 = percentuali[0];
        if (percentuali.size() > 1)
            r.SCONTO2 = percentuali[1];
        if (std::abs(ff_valoreContato(r) - valore) < 0.000001)
            return;
        // The discounts just tried must go before the price is recomputed, because that price is
        // already net and they would be taken off a second time.
        r.SCONTO1 = 0;
        r.SCONTO2 = 0;
    }
    // Divides by the quantity rounded to five decimals, the same rounding ff_valoreContato
    // multiplies by, so the two cancel out.
    r.PREZZO = numeri::ARROTONDA(valore / numeri::ARROTONDA(quantita, 5), 10);
}

// Completes the line being read into its invoice: its DDT reference (the last
// matching one of the invoice), its value, its texts filled with blanks.
void SCRIVI_RIGA_FATTURA(FfLettura& l)
{
    // Makes the call harmless when there is nothing to store: the next line, the summary and the
    // end of the invoice may all ask for the same line.
    if (!l.riga.aperta || l.corpi.empty())
        return;
    dati::FatturaConvertita& f = l.corpi.back();
    REC_DETTAGLIO& riga = l.riga.riga;
    // No early exit: a later DDT that names the same line overwrites the earlier one. The DDT
    // blocks precede the lines in the schema, so the list is complete by now.
    for (const REC_TABELLA& t : f.ddt) {
        if (t.ID == riga.NUMERO_DOC_ORIGINE) {
            const QString origine = QStringLiteral("DDT n. ") + t.STR200.text() + QStringLiteral(" del ") +
                                    files::formatDayCount(t.DOUBL[0]);
            ff_metti(riga.ORIGINE, origine.left(50));
        }
    }
    // Waits for the end of the line, because quantity, discounts and PrezzoTotale arrive as
    // separate elements, and has to come before the copy into the invoice.
    ff_valorizzaRiga(l.riga);
    RIEMPI_SPAZI_DETTAGLIO(riga);
    f.righe.push_back(riga);
    f.ultimaRiga = riga;
    l.riga.aperta = false;
}

void ff_memorizzaFornitore(FfLettura& l, const QString& e, const QString& testo)
{
    REC_DOCUMENTO& d = l.fornitore;
    REC_DATI_DOCUMENTO& g = l.datiFornitore;
    if (e == QLatin1String("IdPaese"))
        ff_metti(d.PAESE_IVA, testo);
    else if (e == QLatin1String("IdCodice"))
        ff_metti(d.PARTITA_IVA, testo);
    else if (e == QLatin1String("Denominazione")) {
        ff_metti(d.RAGIONE_SOCIALE, testo);
        l.denominazione = true;
    } else if (e == QLatin1String("Nome")) {
        ff_metti(g.NOME, testo);
        l.nomePersona = testo;
    } else if (e == QLatin1String("Cognome")) {
        ff_metti(g.COGNOME, testo);
        l.cognomePersona = testo;
    } else if (e == QLatin1String("Indirizzo"))
        ff_metti(g.INDIRIZZO, testo);
    else if (e == QLatin1String("NumeroCivico"))
        ff_metti(g.NUMERO_CIVICO, testo);
    else if (e == QLatin1String("CAP"))
        ff_metti(g.CAP, testo);
    else if (e == QLatin1String("Comune"))
        ff_metti(g.LOCALITA, testo);
    else if (e == QLatin1String("Provincia"))
        ff_metti(g.PROVINCIA, testo);
    else if (e == QLatin1String("Nazione")) {
        ff_metti(g.NAZIONE, testo);
        // From state 2 the other header texts are dropped, so the buyer's Denominazione, IdCodice
        // or Comune cannot overwrite the supplier's.
        STATO_LETTURA = 2; // the seat is read: a permanent establishment after it is not
    }
}

// Stores the value of a text element by the walk state; `padre` is the name of
// the element that holds it.
void ff_memorizza(FfLettura& l, const QString& e, const QString& padre, const QString& testo)
{
    if (e == QLatin1String("FormatoTrasmissione"))
        l.formato = testo.trimmed();
    if (STATO_LETTURA == 1) {
        ff_memorizzaFornitore(l, e, testo);
        return;
    }
    // States 0 and 2 store nothing more than the format above: the transmitter's IdCodice, read
    // before the supplier, is passed over here.
    if (STATO_LETTURA < 3 || l.corpi.empty())
        return;
    dati::FatturaConvertita& f = l.corpi.back();
    REC_DOCUMENTO& d = f.documento;
    REC_DETTAGLIO& r = l.riga.riga;
    switch (STATO_LETTURA) {
    case 3:
        if (e == QLatin1String("TipoDocumento")) {
            f.tipoDocumento = testo.trimmed();
            // TD04, the credit note, gets type 99 and the other kinds 98.
            d.TIPO = f.tipoDocumento == QLatin1String("TD04") ? 99 : 98;
        } else if (e == QLatin1String("Divisa"))
            f.divisa = testo.trimmed().toUpper();
        else if (e == QLatin1String("Data"))
            d.DATA_RIFERIMENTO = ff_data(e, testo);
        else if (e == QLatin1String("Numero")) {
            ff_metti(d.RIFERIMENTO, testo);
            // Leaving state 3 at the number protects the invoice's own data: purchase orders and
            // contracts further down also have a Data element, which would replace the document
            // date.
            STATO_LETTURA = 4;
        }
        break;
    case 6:
        if (e == QLatin1String("NumeroDDT"))
            ff_metti(l.tabella.STR200, testo);
        else if (e == QLatin1String("DataDDT"))
            l.tabella.DOUBL[0] = ff_data(e, testo);
        else if (e == QLatin1String("RiferimentoNumeroLinea")) {
            l.tabella.ID = ff_intero(e, testo);
            f.ddt.push_back(l.tabella);
            f.ultimoDdt = l.tabella;
        }
        break;
    case 7:
        // The parent's name picks out the discount's own elements, and the entry they fill was
        // added when the walk entered ScontoMaggiorazione.
        if (padre == QLatin1String("ScontoMaggiorazione") && !l.riga.sconti.empty()) {
            FfScontoMaggiorazione& s = l.riga.sconti.back();
            if (e == QLatin1String("Tipo"))
                s.maggiorazione = testo.trimmed() == QLatin1String("MG");
            else if (e == QLatin1String("Percentuale"))
                s.percentuale = ff_numero(testo);
            else if (e == QLatin1String("Importo"))
                s.importo = ff_numero(testo);
        } else if (e == QLatin1String("NumeroLinea"))
            r.NUMERO_DOC_ORIGINE = ff_intero(e, testo);
        else if (e == QLatin1String("CodiceValore"))
            ff_metti(r.CODICE, testo);
        else if (e == QLatin1String("Descrizione"))
            ff_metti(r.DESCRIZIONE, testo);
        else if (e == QLatin1String("Quantita"))
            l.riga.quantita = ff_numero(testo);
        else if (e == QLatin1String("UnitaMisura"))
            ff_metti(r.UNITA_MISURA, testo);
        else if (e == QLatin1String("PrezzoUnitario"))
            r.PREZZO = ff_numero(testo);
        else if (e == QLatin1String("PrezzoTotale"))
            l.riga.prezzoTotale = ff_numero(testo);
        else if (e == QLatin1String("AliquotaIVA"))
            r.ALIQUOTA_IVA = ff_numero(testo);
        else if (e == QLatin1String("Natura"))
            ff_metti(r.NATURA, testo);
        // Must return and not break: below, an Importo is taken as the document's discount, so a
        // line's discount amount would end up in VALORE_ELENCO.
        return;
    case 8:
        // The state stays 8 through the payment data after the summary, so the parent check ties
        // these values to their own summary block.
        if (padre == QLatin1String("DatiRiepilogo") && !f.riepilogo.empty()) {
            dati::RiepilogoIvaFattura& v = f.riepilogo.back();
            if (e == QLatin1String("AliquotaIVA"))
                v.aliquota = ff_numero(testo);
            else if (e == QLatin1String("Natura"))
                v.natura = testo.trimmed();
            else if (e == QLatin1String("ImponibileImporto"))
                v.imponibile = ff_numero(testo);
            else if (e == QLatin1String("Imposta"))
                v.imposta = ff_numero(testo);
        }
        // With installments due on 31 March and 30 April the due date kept is 30 April, while the
        // payment amount kept is the first that is not 0.
        if (e == QLatin1String("EsigibilitaIVA"))
            ff_metti(d.ESIGIBILITA_IVA, testo);
        else if (e == QLatin1String("DataScadenzaPagamento"))
            d.DATA_SCADENZA = std::max(d.DATA_SCADENZA, ff_data(e, testo)); // the last installment's
        else if (e == QLatin1String("ImportoPagamento") && f.importoPagamento == 0)
            f.importoPagamento = ff_numero(testo);
        return;
    default:
        break;
    }
    // States 3 to 6: the amount of the document's discount or surcharge, and its total.
    if (e == QLatin1String("Importo"))
        d.VALORE_ELENCO = ff_numero(testo);
    else if (e == QLatin1String("ImportoTotaleDocumento"))
        f.totale = ff_numero(testo);
}

// The texts of the elements of a block that hold text, by name, the first of each.
std::map<QString, QString> ff_campiDelBlocco(const xmlNode* blocco)
{
    std::map<QString, QString> campi;
    for (const xmlNode* figlio = blocco->children; figlio; figlio = figlio->next) {
        if (figlio->type != XML_ELEMENT_NODE)
            continue;
        if (const std::optional<QString> testo = ff_testoDi(figlio))
            campi.emplace(ff_nomeQualificato(figlio), *testo);
    }
    return campi;
}

QString ff_campo(const std::map<QString, QString>& campi, const char* nome)
{
    // A missing element reads as an empty text, which ff_numero turns into 0 and the callers take
    // as not given.
    const auto trovato = campi.find(QLatin1String(nome));
    return trovato == campi.end() ? QString() : trovato->second;
}

// A DatiRitenuta: the income tax withheld (RT01 of persons, RT02 of companies;
// a block without its kind counts as one) adds to the withholding tax; the
// social-security contributions withheld beside it are not the withholding tax.
void ff_ritenuta(FfLettura& l, const xmlNode* blocco)
{
    if (l.corpi.empty())
        return;
    const std::map<QString, QString> campi = ff_campiDelBlocco(blocco);
    const QString tipo = ff_campo(campi, "TipoRitenuta").trimmed();
    if (!tipo.isEmpty() && tipo != QLatin1String("RT01") && tipo != QLatin1String("RT02"))
        return;
    // Adds up over the blocks of one invoice: 100.00 under RT01 and 25.50 under RT02 make 125.50,
    // and a block of another kind leaves the sum alone. Rounding at each step keeps binary
    // remainders out of the total.
    double& ritenuta = l.corpi.back().dati.SCONTO_A;
    ritenuta = numeri::ARROTONDA(ritenuta + ff_numero(ff_campo(campi, "ImportoRitenuta")), 2);
}

// The pension funds of TipoCassa, TC01 to TC22, as the schema names them (shortened).
QString ff_nomeCassa(const QString& tipo)
{
    // The position is the code: TC04 takes the fourth name, so an entry added or moved inside the
    // list renames all the funds after it.
    static const char* const nomi[] = {
        "Cassa avvocati", "Cassa dottori commercialisti", "Cassa geometri", "Cassa ingegneri e architetti",
        "Cassa del notariato", "Cassa ragionieri e periti commerciali", "ENASARCO", "ENPACL", "ENPAM", "ENPAF",
        "ENPAV", "ENPAIA", "Fondo imprese di spedizione e agenzie marittime", "INPGI", "ONAOSI", "CASAGIT", "EPPI",
        "EPAP", "ENPAB", "ENPAPI", "ENPAP", "INPS"};
    bool numero = false;
    const int n = tipo.startsWith(QLatin1String("TC")) ? tipo.mid(2).toInt(&numero) : 0;
    if (!numero || n < 1 || n > static_cast<int>(std::size(nomi)))
        return QStringLiteral("cassa previdenziale");
    return QString::fromLatin1(nomi[n - 1]);
}

// A DatiCassaPrevidenziale: the contribution becomes a line of its own (one unit
// at its amount, of its rate and nature), as the VAT summary counts it; one of
// no amount, none.
void ff_cassa(FfLettura& l, const xmlNode* blocco)
{
    if (l.corpi.empty())
        return;
    const std::map<QString, QString> campi = ff_campiDelBlocco(blocco);
    const double importo = ff_numero(ff_campo(campi, "ImportoContributoCassa"));
    // Less than half a cent would show as 0.00 and change no total.
    if (std::abs(importo) < 0.005)
        return;
    const QString tipo = ff_campo(campi, "TipoCassa").trimmed();
    REC_DETTAGLIO r;
    AZZERA_DETTAGLIO(r);
    // For TC04 at 4% this reads "Contributo Cassa ingegneri e architetti (TC04) al 4,00%".
    ff_metti(r.DESCRIZIONE, QStringLiteral("Contributo %1 (%2) al %3%")
                                .arg(ff_nomeCassa(tipo), tipo,
                                     numeri::FORMATTA_NUMERO(0, 2, ff_numero(ff_campo(campi, "AlCassa")))));
    r.QUANTITA = 1;
    r.PREZZO = importo;
    r.ALIQUOTA_IVA = ff_numero(ff_campo(campi, "AliquotaIVA"));
    ff_metti(r.NATURA, ff_campo(campi, "Natura").trimmed());
    RIEMPI_SPAZI_DETTAGLIO(r);
    // Held apart, because the fund blocks come before the lines in the file; the end of the body
    // puts them after the invoice's own lines.
    l.casse.push_back(r);
}

// The letters of a TipoDato, upper case.
QString ff_lettereTipoDato(const QString& tipo)
{
    // Digits, blanks and punctuation go, so "Lot. 1" compares as "LOT" and "N. Lotto" as "NLOTTO",
    // which still contains "LOTT".
    QString lettere;
    for (const QChar c : tipo.toUpper())
        if (c.isLetter())
            lettere += c;
    return lettere;
}

// An AltriDatiGestionali of a line: the first entry whose TipoDato names a lot
// gives its lot (RiferimentoTesto) and expiry (RiferimentoData); an entry that
// names an expiry gives the expiry the lot's entry does not. Any other entry (a
// letter of intent, an order reference) is no lot.
void ff_altriDati(FfLettura& l, const xmlNode* blocco)
{
    if (!l.riga.aperta)
        return;
    const std::map<QString, QString> campi = ff_campiDelBlocco(blocco);
    const QString tipo = ff_lettereTipoDato(ff_campo(campi, "TipoDato"));
    const QString data = ff_campo(campi, "RiferimentoData");
    REC_DETTAGLIO& r = l.riga.riga;
    // "LOT" must be the whole text, because as a part it would also turn up inside unrelated words
    // such as "PILOT".
    const bool lotto = tipo == QLatin1String("LOT") || tipo.contains(QLatin1String("LOTT")) ||
                       tipo.contains(QLatin1String("BATCH"));
    if (lotto && !l.riga.conLotto) {
        l.riga.conLotto = true;
        ff_metti(r.LOTTO, ff_campo(campi, "RiferimentoTesto"));
        if (!data.trimmed().isEmpty()) {
            // Does not look at conScadenza: the date in the lot's own entry replaces an expiry
            // taken from an earlier entry, and none can replace it afterwards.
            r.SCADENZA_LOTTO = ff_data(QStringLiteral("RiferimentoData"), data);
            l.riga.conScadenza = true;
        }
    } else if (!lotto && !l.riga.conScadenza && !data.trimmed().isEmpty() &&
               (tipo.startsWith(QLatin1String("SCAD")) || tipo.contains(QLatin1String("EXPIR")))) {
        r.SCADENZA_LOTTO = ff_data(QStringLiteral("RiferimentoData"), data);
        l.riga.conScadenza = true;
    }
}

// Declared ahead because the walk is mutually recursive: an element goes through ff_leggiFigli to
// its children and back here for each of them.
void LEGGI_NODO_FATTURA(FfLettura& l, const xmlNode* nodo, const QString& padre);

void ff_leggiFigli(FfLettura& l, const xmlNode* nodo, const QString& nome)
{
    for (const xmlNode* figlio = nodo->children; figlio; figlio = figlio->next)
        LEGGI_NODO_FATTURA(l, figlio, nome);
}

// Walks an element of the invoice and its children in document order.
void LEGGI_NODO_FATTURA(FfLettura& l, const xmlNode* nodo, const QString& padre)
{
    if (nodo->type != XML_ELEMENT_NODE)
        return;
    const QString e = ff_nomeQualificato(nodo);
    if (e == QLatin1String("CedentePrestatore")) {
        // the supplier is this block and nothing after it, whatever its seat holds
        STATO_LETTURA = 1;
        l.cedente = true;
        ff_leggiFigli(l, nodo, e);
        STATO_LETTURA = 2;
        return;
    }
    if (e == QLatin1String("Sede") && STATO_LETTURA == 1) {
        // the supplier's address is its seat, even with an empty Nazione
        ff_leggiFigli(l, nodo, e);
        STATO_LETTURA = 2;
        return;
    }
    if (e == QLatin1String("FatturaElettronicaBody")) {
        // Closes a line still open from the previous body while corpi.back() is still that body;
        // after the push it would go to the wrong invoice.
        SCRIVI_RIGA_FATTURA(l);
        dati::FatturaConvertita f;
        AZZERA_DOCUMENTO(f.documento);
        AZZERA_DATI_DOCUMENTO(f.dati);
        // An invoice without lines of its own keeps the current DETTAGLIO here, so handing the
        // field back later leaves the global as it is.
        f.ultimaRiga = DETTAGLIO;
        AZZERA_TABELLA(f.ultimoDdt);
        // Counted from 1, as XML_A_DOCUMENTO expects its `corpo`.
        f.corpo = static_cast<int>(l.corpi.size()) + 1;
        l.corpi.push_back(f);
        l.casse.clear();
        STATO_LETTURA = 3;
        ff_leggiFigli(l, nodo, e);
        SCRIVI_RIGA_FATTURA(l); // an invoice that ended without its summary keeps its last line
        std::vector<REC_DETTAGLIO>& righe = l.corpi.back().righe;
        // The fund lines go straight into the list, without SCRIVI_RIGA_FATTURA, so ultimaRiga
        // stays the last line the invoice itself lists.
        righe.insert(righe.end(), l.casse.begin(), l.casse.end());
        l.casse.clear();
        return;
    }
    if (e == QLatin1String("DatiRitenuta")) {
        STATO_LETTURA = 5;
        ff_ritenuta(l, nodo);
        return;
    }
    if (e == QLatin1String("DatiCassaPrevidenziale")) {
        ff_cassa(l, nodo);
        return;
    }
    // The block is read whole by ff_altriDati and not walked, whether or not it concerns a lot, so
    // its texts never reach ff_memorizza.
    if (e == QLatin1String("AltriDatiGestionali") && STATO_LETTURA == 7) {
        ff_altriDati(l, nodo);
        return;
    }
    if (e == QLatin1String("DatiDDT"))
        STATO_LETTURA = 6;
    else if (e == QLatin1String("DettaglioLinee")) {
        // The previous line is stored before the object is reset: its discounts, quantity and lot
        // flags must not leak into the new one.
        SCRIVI_RIGA_FATTURA(l);
        l.riga = FfRiga();
        AZZERA_DETTAGLIO(l.riga.riga);
        l.riga.aperta = !l.corpi.empty();
        STATO_LETTURA = 7;
    } else if (e == QLatin1String("DatiRiepilogo")) {
        // The summary closes the last line, and each block gets an entry of its own for
        // ff_memorizza to fill, so this must happen before its children are walked.
        SCRIVI_RIGA_FATTURA(l);
        if (!l.corpi.empty())
            l.corpi.back().riepilogo.emplace_back();
        STATO_LETTURA = 8;
    } else if (e == QLatin1String("ScontoMaggiorazione") && STATO_LETTURA == 7) {
        // In the other states ScontoMaggiorazione belongs to the document and needs no entry: its
        // Importo goes straight into VALORE_ELENCO.
        l.riga.sconti.emplace_back();
    }
    if (const std::optional<QString> testo = ff_testoDi(nodo)) {
        ff_memorizza(l, e, padre, *testo);
        return;
    }
    ff_leggiFigli(l, nodo, e);
}

struct FfLiberaDocumento {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// The invoice's text under its root element, as the viewer files hold it.
QByteArray ff_documentoCompleto(const QString& testo)
{
    // The text starts at DatiTrasmissione, inside the header, so the root and the header are
    // opened again here and closed by the tags the text itself still has.
    const QString radice = testo.contains(QLatin1String("<FormatoTrasmissione>FPA12")) ? QStringLiteral("FPA12")
                                                                                       : QStringLiteral("FPR12");
    return (QStringLiteral("<p:FatturaElettronica versione=\"%1\" "
                           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
                           "<FatturaElettronicaHeader>")
                .arg(radice) +
            testo)
        .toUtf8();
}

// Whether the text of LEGGI_FATTURA_XML is that of a FatturaPA file: it begins
// with its transmission data (a file without them keeps its own start).
bool ff_fatturaPa(const QString& testo)
{
    return testo.startsWith(QLatin1String("<DatiTrasmissione>"));
}

// Every invoice of the text of a received file.
std::vector<dati::FatturaConvertita> ff_leggi(const QString& testo)
{
    if (!ff_fatturaPa(testo))
        throw FfConversioneFallita(QStringLiteral("non è una fattura elettronica FatturaPA."));
    const QByteArray xml = ff_documentoCompleto(testo);
    // No network, no external entity or DTD: a received file is a stranger's.
    xmlResetLastError();
    // The unique_ptr frees the tree also when the walk throws, as it does on a bad date or line
    // number.
    std::unique_ptr<xmlDoc, FfLiberaDocumento> doc(
        xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                                                            XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* errore = xmlGetLastError();
        throw FfConversioneFallita(
            errore && errore->message
                ? QStringLiteral("il file non è un XML leggibile, alla riga %1 (%2).")
                      .arg(errore->line)
                      .arg(QString::fromUtf8(errore->message).trimmed())
                : QStringLiteral("il file non è un XML leggibile."));
    }
    FfLettura l;
    AZZERA_DOCUMENTO(l.fornitore);
    AZZERA_DATI_DOCUMENTO(l.datiFornitore);
    AZZERA_TABELLA(l.tabella);
    // The walk relies on starting from 0: a state left over from an earlier file would store
    // header texts as if they belonged to a supplier or an invoice.
    STATO_LETTURA = 0;
    LEGGI_NODO_FATTURA(l, xmlDocGetRootElement(doc.get()), QString());
    // Tested before the other refusals, so a simplified invoice is named as such whatever else it
    // lacks.
    if (l.formato.startsWith(QLatin1String("FSM"), Qt::CaseInsensitive))
        throw FfConversioneFallita(QStringLiteral("è una fattura semplificata (%1): va registrata a mano.").arg(l.formato));
    if (l.corpi.empty())
        throw FfConversioneFallita(QStringLiteral("non è una fattura elettronica FatturaPA: non contiene alcuna fattura."));
    if (!l.cedente)
        throw FfConversioneFallita(QStringLiteral("manca il cedente/prestatore, cioè il fornitore."));
    // A supplier who is a person has surname and first name instead of a Denominazione; trimming
    // removes the joining space when one of the two is missing.
    if (!l.denominazione && (!l.nomePersona.isEmpty() || !l.cognomePersona.isEmpty()))
        ff_metti(l.fornitore.RAGIONE_SOCIALE, (l.cognomePersona + QLatin1Char(' ') + l.nomePersona).trimmed());
    // The header is shared by all the bodies of a file, so each invoice gets its own copy of the
    // supplier and can be converted alone.
    for (dati::FatturaConvertita& f : l.corpi) {
        f.corpi = static_cast<int>(l.corpi.size());
        f.documento.ID = 1;
        f.documento.PAESE_IVA = l.fornitore.PAESE_IVA;
        f.documento.PARTITA_IVA = l.fornitore.PARTITA_IVA;
        f.documento.RAGIONE_SOCIALE = l.fornitore.RAGIONE_SOCIALE;
        const REC_DATI_DOCUMENTO& g = l.datiFornitore;
        f.dati.NOME = g.NOME;
        f.dati.COGNOME = g.COGNOME;
        f.dati.INDIRIZZO = g.INDIRIZZO;
        f.dati.NUMERO_CIVICO = g.NUMERO_CIVICO;
        f.dati.CAP = g.CAP;
        f.dati.LOCALITA = g.LOCALITA;
        f.dati.PROVINCIA = g.PROVINCIA;
        f.dati.NAZIONE = g.NAZIONE;
    }
    return l.corpi;
}

// The invoice's kind after "TD" ("01", "04" ...), cut to 2; blank without one.
QString ff_tipoElenco(const dati::FatturaConvertita& f)
{
    return f.tipoDocumento.mid(2).left(2);
}

// "n. <number> del <date>" of an invoice, as the reasons name it.
QString ff_estremi(const dati::FatturaConvertita& f)
{
    return QStringLiteral("n. %1 del %2")
        .arg(f.documento.RIFERIMENTO.text().trimmed(), files::formatDayCount(f.documento.DATA_RIFERIMENTO));
}

// An amount as the user reads it: "1.234,50".
QString ff_importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

} // namespace

namespace dati {

std::vector<FatturaConvertita> LEGGI_FATTURE_DEL_FILE(const QString& percorso)
{
    // Put back only when the reading fails; after a success STATO_LETTURA stays where the walk
    // ended.
    const int statoPrima = STATO_LETTURA;
    try {
        return ff_leggi(LEGGI_FATTURA_XML(percorso));
    } catch (const FfConversioneFallita& e) {
        STATO_LETTURA = statoPrima;
        // Caught ahead of the general handler because this reason lacks the file's name; an error
        // raised by the reader itself passes on unchanged.
        throw FatturaNonLeggibile(QStringLiteral("Fattura %1: %2").arg(ff_nomeFile(percorso), e.messaggio()));
    } catch (...) {
        STATO_LETTURA = statoPrima;
        throw;
    }
}

QStringList DIFFERENZE_DAL_RIEPILOGO(std::span<const REC_DETTAGLIO> righe, const FatturaConvertita& fattura)
{
    // One cent of difference is accepted. The small addition covers binary rounding: 100.01 -
    // 100.00 comes out slightly above 0.01 in a double and would fail a bare comparison.
    constexpr double TOLLERANZA = 0.01 + 1e-7;
    QStringList differenze;
    const Totali t = TOTALI_RIGHE(righe, QStringLiteral("I"), false);
    if (!t.calcolati())
        return {t.messaggio};
    const auto confronta = [&](const QString& voce, double imponibile, double iva, double imponibileFattura,
                               double ivaFattura, bool conIva) {
        if (std::abs(imponibile - imponibileFattura) <= TOLLERANZA && (!conIva || std::abs(iva - ivaFattura) <= TOLLERANZA))
            return;
        differenze << (conIva ? QStringLiteral("%1: righe %2 + IVA %3, fattura %4 + IVA %5")
                                    .arg(voce, ff_importo(imponibile), ff_importo(iva), ff_importo(imponibileFattura),
                                         ff_importo(ivaFattura))
                              : QStringLiteral("%1: righe %2, fattura %3")
                                    .arg(voce, ff_importo(imponibile), ff_importo(imponibileFattura)));
    };
    // Marks the summary entries already compared with a rate of the lines; those left over are
    // handled after the loop, so each entry counts once.
    std::vector<bool> contato(fattura.riepilogo.size(), false);
    for (int slot = 1; slot <= SLOT_ALIQUOTE; ++slot) {
        const double aliquota = t.ALIQUOTA[slot];
        if (aliquota <= 0)
            continue;
        double imponibile = 0;
        double imposta = 0;
        for (std::size_t i = 0; i < fattura.riepilogo.size(); ++i) {
            // All the entries of one rate are added up before comparing, because an invoice may
            // split a rate over several: 60 and 40 at 22% match lines worth 100.
            if (!contato[i] && std::abs(fattura.riepilogo[i].aliquota - aliquota) < 0.0001) {
                imponibile += fattura.riepilogo[i].imponibile;
                imposta += fattura.riepilogo[i].imposta;
                contato[i] = true;
            }
        }
        confronta(QStringLiteral("Aliquota %1%").arg(numeri::FORMATTA_NUMERO(0, 2, aliquota)),
                  t.IMPONIBILE_ALIQUOTA[slot], t.IVA_ALIQUOTA[slot], imponibile, imposta, true);
    }
    double esente = 0;
    for (std::size_t i = 0; i < fattura.riepilogo.size(); ++i) {
        const RiepilogoIvaFattura& v = fattura.riepilogo[i];
        if (contato[i])
            continue;
        // A rate that no line has is compared with zero: an entry of 50 + 5 at 10% is reported as
        // "righe 0,00 + IVA 0,00, fattura 50,00 + IVA 5,00". Entries at 0 go together into the
        // exempt sum, whatever their nature.
        if (v.aliquota > 0)
            confronta(QStringLiteral("Aliquota %1%").arg(numeri::FORMATTA_NUMERO(0, 2, v.aliquota)), 0, 0,
                      v.imponibile, v.imposta, true);
        else
            esente += v.imponibile;
    }
    confronta(QStringLiteral("Senza IVA (esenti, non imponibili, fuori campo)"), t.IMPONIBILE_ALIQUOTA[SLOT_ESENTI], 0,
              esente, 0, false);
    // The total is optional in the file, so it is compared only when given. Gifts are taken off
    // the sum of the lines.
    if (fattura.totale) {
        const double totale = t.IMPONIBILE_ALIQUOTA[SLOT_ESENTI] + t.imponibile + t.iva - t.IMPONIBILE_OMAGGI;
        confronta(QStringLiteral("Totale documento"), totale, 0, *fattura.totale, 0, false);
    }
    return differenze;
}

} // namespace dati

QStringList ELENCO_FATTURE_FORNITORI(const QString& cartella, QChar filtro, double dal, double al)
{
    QStringList saltati;
    std::vector<REC_DITTA> elenco;
    std::vector<QString> nomi;
    const QString cartellaSuDisco = files::resolveCase(cartella);
    const QStringList nomiCartella = files::listFolder(cartellaSuDisco);
    const int statoPrima = STATO_LETTURA;
    for (const QString& nome : nomiCartella) {
        // Names that do not match, and the two work names below, are passed over without a word;
        // `saltati` holds only files or invoices with a reason for the user.
        if (!ff_eFatturaXml(nome))
            continue;
        const QString maiuscolo = nome.toUpper();
        if (maiuscolo == QLatin1String("TEMP1.XML") || maiuscolo == QLatin1String("TEMP2.XML"))
            continue;
        const QString percorso = files::joinPath(cartellaSuDisco, nome);
        std::vector<dati::FatturaConvertita> fatture;
        try {
            const QString testo = LEGGI_FATTURA_XML(percorso);
            // the SDI's metadata and reception files and the like: no document date, no invoice
            if (!ff_fatturaPa(testo) && !testo.contains(QLatin1String("<Data>")))
                continue;
            // Outside LEGGI_FATTURE_DEL_FILE on purpose of the metadata test above, which needs
            // the text; the reason is caught here and the listing goes on with the next file.
            fatture = ff_leggi(testo);
        } catch (const dati::FatturaNonLeggibile& e) {
            saltati << QStringLiteral("%1: %2").arg(nome, e.messaggio());
            continue;
        }
        for (const dati::FatturaConvertita& f : fatture) {
            const REC_DOCUMENTO& d = f.documento;
            // Checked ahead of the filter, so an undated or empty invoice is reported whatever
            // kind or period was asked for.
            if (d.DATA_RIFERIMENTO == 0) {
                saltati << QStringLiteral("%1: la fattura n. %2 non ha la data del documento.")
                               .arg(nome, d.RIFERIMENTO.text().trimmed());
                continue;
            }
            if (f.righe.empty()) {
                saltati << QStringLiteral("%1: la fattura %2 non ha righe.").arg(nome, ff_estremi(f));
                continue;
            }
            // the credit notes, plain and simplified; TD24 (a deferred invoice) and
            // TD28 share their second digit and are invoices
            const QString tipo = ff_tipoElenco(f);
            const bool notaDiCredito = tipo == QLatin1String("04") || tipo == QLatin1String("08");
            // "N" keeps the credit notes, "F" all the other kinds; "T" keeps everything and, in
            // the condition below, ignores the period as well.
            const bool tenuto = filtro == QLatin1Char('N') ? notaDiCredito : filtro == QLatin1Char('F') ? !notaDiCredito : true;
            // The upper limit reaches one day past `al`: an invoice dated the day after it is
            // still listed.
            const bool nelPeriodo = d.DATA_RIFERIMENTO >= dal && d.DATA_RIFERIMENTO <= al + 1;
            if (filtro != QLatin1Char('T') && !(tenuto && nelPeriodo))
                continue;
            REC_DITTA r;
            AZZERA_DITTA(r);
            ff_metti(r.ANNOTA, percorso);
            r.DOUBL1 = d.DATA_RIFERIMENTO;
            ff_metti(r.PROVIN, tipo);
            r.CODFIS.setBytes(d.RIFERIMENTO.trimmedBytes());
            // A person's first name and surname go to PARIVA and DENOM2, and RAGSOC is filled only
            // when both stay empty, so a row never shows the supplier twice.
            if (!f.dati.NOME.text().trimmed().isEmpty() || !f.dati.COGNOME.text().trimmed().isEmpty()) {
                r.PARIVA.setBytes(f.dati.NOME.trimmedBytes());
                r.DENOM2.setBytes(f.dati.COGNOME.trimmedBytes());
            }
            if (r.PARIVA.text().trimmed().isEmpty() && r.DENOM2.text().trimmed().isEmpty())
                r.RAGSOC.setBytes(d.RAGIONE_SOCIALE.trimmedBytes());
            r.DOUBL2 = f.importoPagamento;
            // A file with several invoices gives several rows with the same path; this number
            // tells them apart and is the `corpo` that converts the right one.
            r.INTER1 = f.corpo;
            r.INTER2 = f.corpi;
            elenco.push_back(r);
            // Kept in step with `elenco`: the loop below finds the file name of row i at nomi[i],
            // so the two must grow together.
            nomi.push_back(nome);
        }
    }
    STATO_LETTURA = statoPrima;
    const RicezioniSdi ricezioni(cartellaSuDisco, nomiCartella);
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        REC_DITTA& r = elenco[i];
        const RicezioniSdi::Ricezione ricezione = ricezioni.DELLA_FATTURA(nomi[i]);
        // A row without a reception keeps these blanks; an identifier, when there is one, replaces
        // them and is padded in turn.
        r.LOCALI.setBytes(std::string(58, ' '));
        if (!ricezione.identificativo.isEmpty()) {
            ff_metti(r.LOCALI, ricezione.identificativo);
            r.LOCALI.fillBlanks();
        }
        r.DOUBL3 = ricezione.data;
        RIEMPI_SPAZI_DITTA(r);
        // Numbered from 1 in list order after all the filtering, so the ID is unique and can be
        // used to find the chosen row again.
        r.ID = static_cast<std::int32_t>(i + 1);
    }
    // Written even when nothing was found, so the list never shows the rows of an earlier search.
    ESEGUI_IN_UNITA(QStringLiteral("Elenco delle fatture dei fornitori"),
                    [&] { files::writeRecords(PERCORSO_ELENCO_FATTURE(), elenco); });
    return saltati;
}

bool XML_A_DOCUMENTO(const QString& percorso, int corpo, QString& errore, dati::FatturaConvertita* convertita)
{
    const int statoPrima = STATO_LETTURA;
    try {
        dati::FatturaConvertita f;
        // The viewer files, the reader's work file and the hand-over: all or none.
        ESEGUI_IN_UNITA(QStringLiteral("Conversione della fattura %1").arg(ff_nomeFile(percorso)), [&] {
            const QString testo = LEGGI_FATTURA_XML(percorso);
            std::vector<dati::FatturaConvertita> fatture = ff_leggi(testo);
            // Both checks come before the first record is written, and an exception from here
            // undoes the whole unit.
            if (corpo < 1 || corpo > static_cast<int>(fatture.size()))
                throw FfConversioneFallita(QStringLiteral("il file non contiene la fattura numero %1 di %2.")
                                               .arg(corpo)
                                               .arg(fatture.size()));
            f = std::move(fatture[static_cast<std::size_t>(corpo - 1)]);
            if (f.righe.empty())
                throw FfConversioneFallita(QStringLiteral("la fattura %1 non ha righe.").arg(ff_estremi(f)));
            SCRIVI_XML_VISUALIZZAZIONE(testo);
            files::writeRecords(FILE_TEMP(QStringLiteral("1.DTT")), f.righe);
            files::writeRecords(FILE_TEMP(QStringLiteral("DDT.TAB")), f.ddt);
            files::writeRecords(FILE_TEMP(QStringLiteral("APPELE.DAT")), std::vector<REC_DOCUMENTO>{f.documento});
            files::writeRecords(FILE_TEMP(QStringLiteral("1.DGD")), std::vector<REC_DATI_DOCUMENTO>{f.dati});
        });
        // The globals change only after the unit has ended well, so a failed conversion leaves the
        // caller's document as it was.
        DOCUMENTO_LETTO = f.documento;
        DATI_DOCUMENTO = f.dati;
        DETTAGLIO = f.ultimaRiga;
        TABELLA_LETTA = f.ultimoDdt;
        // Last, because the move empties `f`, which the assignments above still read.
        if (convertita)
            *convertita = std::move(f);
        return true;
    } catch (const FfConversioneFallita& e) {
        // This handler must precede the one of its base class, which would drop the file's name
        // from the message.
        errore = QStringLiteral("Fattura %1: %2").arg(ff_nomeFile(percorso), e.messaggio());
    } catch (const dati::FatturaNonLeggibile& e) {
        errore = e.messaggio();
    } catch (const files::FileError& e) {
        errore = MESSAGGIO_ERRORE_DATI(e);
    }
    // Reached from the three handlers only: a failure puts the walk state back, and `errore` holds
    // the reason.
    STATO_LETTURA = statoPrima;
    return false;
}

// The short form takes the first invoice of the file, however many it holds.
bool XML_A_DOCUMENTO(const QString& percorso, QString& errore)
{
    return XML_A_DOCUMENTO(percorso, 1, errore);
}

QString PERCORSO_ELENCO_FATTURE()
{
    return FILE_TEMP(QStringLiteral("ELENCO.XML"));
}

void AVVISA_FATTURE_SALTATE(const QStringList& saltate)
{
    if (!saltate.isEmpty())
        ui::information(QStringLiteral("Questi file non sono stati elencati:\n") + saltate.join(QLatin1Char('\n')));
}

std::optional<REC_DITTA> SCEGLI_FATTURA_DA_REGISTRARE(QChar filtro)
{
    QStringList saltate;
    bool elencate = false;
    {
        // The inner block ends the wait cursor before any message or list is shown.
        const ui::WaitCursor attesa;
        elencate = OPERAZIONE_PROTETTA([&] {
            // The list is emptied first, so a search that fails halfway leaves no old rows in the
            // file.
            files::writeRecords(PERCORSO_ELENCO_FATTURE(), std::vector<REC_DITTA>{});
            // The period runs from the start of 2000 to today and matters for every filter but
            // "T".
            saltate = ELENCO_FATTURE_FORNITORI(files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE")),
                                               filtro, files::dayCountFromDate(QDate(2000, 1, 1)),
                                               files::dayCountFromDate(QDate::currentDate()));
        });
    }
    AVVISA_FATTURE_SALTATE(saltate);
    std::optional<REC_DITTA> scelta;
    // Nothing is offered when the search failed. Closing the list without a choice, a row that is
    // no longer found or a failed read all return an empty result.
    if (elencate && SCEGLI_DA_ELENCO(PERCORSO_ELENCO_FATTURE()) && ID_SCELTO >= 0) {
        OPERAZIONE_PROTETTA([&] {
            std::int32_t posizione = 0;
            if (CERCA_DITTA_PER_ID(ID_SCELTO, PERCORSO_ELENCO_FATTURE(), posizione))
                scelta = DITTA;
        });
    }
    return scelta;
}

QString NOME_FILE_FATTURA(const REC_DITTA& fattura)
{
    const QString percorso = fattura.ANNOTA.text().trimmed();
    // Takes what follows the last separator of either kind. With none, both searches give -1 and
    // the cut starts at 0, so a bare name comes back whole.
    return percorso.mid(std::max(percorso.lastIndexOf(QLatin1Char('/')), percorso.lastIndexOf(QLatin1Char('\\'))) + 1);
}

QStringList VOCI_FORMATO_FATTURA()
{
    return {QStringLiteral("Agenzia Entrate"), QStringLiteral("Torvenal"), QStringLiteral("Classica")};
}
