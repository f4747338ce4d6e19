/*
 * Checks an invoice, or a single value, against the FatturaPA schema held in the program's
 * resources, using libxml2. The schema text is read in two ways, each once at first use: scSchema
 * compiles it whole for ERRORE_SCHEMA_FATTURA_PA, while scTipi collects its named simple types for
 * VALORE_AMMESSO_FATTURA_PA and VALORI_FATTURA_PA. A refused invoice or value is reported through
 * the return value; std::logic_error is kept for a resource that is absent or unusable and for a
 * type name the schema does not define.
 */
#include "einvoice/fatturapa/USCHEMA_FATTURA_PA.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlregexp.h>
#include <libxml/xmlschemas.h>

#include <climits>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const QString SC_SCHEMA = QStringLiteral(":/schemi/Schema_del_file_xml_FatturaPA_v1.2.2.xsd");
const QString SC_FIRMA = QStringLiteral(":/schemi/xmldsig-core-schema.xsd");
constexpr const char* SC_NOME_FIRMA = "xmldsig-core-schema.xsd";
constexpr const char* SC_XS = "http://www.w3.org/2001/XMLSchema";
constexpr int SC_VALORE_MOSTRATO = 60; // characters of a refused value the message shows

QByteArray scRisorsa(const QString& nome)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::logic_error("the resource " + nome.toStdString() + " is not in the program");
    return f.readAll();
}

const QByteArray& scTestoSchema()
{
    static const QByteArray testo = scRisorsa(SC_SCHEMA);
    return testo;
}

// The signature schema the FatturaPA schema imports, from the resources; any
// other entity is refused, so parsing never reaches the disk or the network.
xmlParserInputPtr scCaricaImport(const char* url, const char*, xmlParserCtxtPtr ctxt)
{
    // Static, so the bytes handed to the parser outlive this call.
    static const QByteArray firma = scRisorsa(SC_FIRMA);
    // Only the end of the address is compared, so the import is recognised whatever folder or host
    // comes before the file name.
    if (url && QByteArray(url).endsWith(SC_NOME_FIRMA))
        return xmlNewStringInputStream(ctxt, reinterpret_cast<const xmlChar*>(firma.constData()));
    return nullptr;
}

// The loader is libxml2's one for the whole process: ours only while the schema
// is parsed, then whatever was there before.
class ScImportLocale {
public:
    ScImportLocale()
        : m_prima(xmlGetExternalEntityLoader())
    {
        xmlSetExternalEntityLoader(scCaricaImport);
    }
    // As a destructor this also runs when scSchema throws, so the process is not left with this
    // restricted loader.
    ~ScImportLocale() { xmlSetExternalEntityLoader(m_prima); }
    ScImportLocale(const ScImportLocale&) = delete;
    ScImportLocale& operator=(const ScImportLocale&) = delete;

private:
    xmlExternalEntityLoader m_prima;
};

// Without a handler of its own libxml2 would print schema errors to the standard error stream.
void scIgnora(void*, const xmlError*) {}

// Parsed once; kept for the program's life.
xmlSchemaPtr scSchema()
{
    // The static is initialised under the language's lock, so concurrent first calls parse once;
    // if the lambda throws, the next call tries again.
    static const xmlSchemaPtr schema = [] {
        const ScImportLocale importLocale;
        const QByteArray& testo = scTestoSchema();
        std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> ctx(
            xmlSchemaNewMemParserCtxt(testo.constData(), static_cast<int>(testo.size())), xmlSchemaFreeParserCtxt);
        // The cast covers libxml2 releases whose callback type takes the error without const as
        // well as those that take it with const.
        xmlSchemaSetParserStructuredErrors(ctx.get(), reinterpret_cast<xmlStructuredErrorFunc>(&scIgnora), nullptr);
        xmlSchemaPtr s = xmlSchemaParse(ctx.get());
        if (!s)
            throw std::logic_error("the FatturaPA schema of the resources cannot be parsed");
        return s;
    }();
    return schema;
}

struct ScLiberaDocumento {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using ScDocumento = std::unique_ptr<xmlDoc, ScLiberaDocumento>;

ScDocumento scLeggi(const QByteArray& xml)
{
    return ScDocumento(xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// ---- the simple types ----

struct ScLiberaForma {
    void operator()(xmlRegexp* r) const { xmlRegFreeRegexp(r); }
};

// What a simple type takes: one of its values when it lists them, a match of
// any one of its patterns when it has some, a length within its bounds.
struct ScTipo {
    QStringList valori;
    // Shared pointers let a ScTipo be copied while each compiled expression is still freed once.
    std::vector<std::shared_ptr<xmlRegexp>> forme;
    // The defaults 0 and INT_MAX mean no bound, as for a type that only lists values.
    int minimo = 0;
    int massimo = INT_MAX;
};

bool scElementoXs(const xmlNode* n, const char* nome)
{
    // The namespace address is compared rather than the prefix, so "xs:" and "xsd:" elements are
    // treated alike. Text and comments between elements fail the first test.
    return n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, BAD_CAST SC_XS)
        && xmlStrEqual(n->name, BAD_CAST nome);
}

QString scAttributo(const xmlNode* n, const char* nome)
{
    // xmlGetProp returns a copy that has to be freed here. An attribute that is absent gives a
    // null string, which differs from no element at all.
    xmlChar* valore = xmlGetProp(n, BAD_CAST nome);
    const QString testo = valore ? QString::fromUtf8(reinterpret_cast<const char*>(valore)) : QString();
    xmlFree(valore);
    return testo;
}

ScTipo scLeggiTipo(const xmlNode* tipoSemplice)
{
    ScTipo tipo;
    // Only the facets written directly in the type's own restriction are collected; those of a
    // named base type are not followed. Facets other than enumeration, pattern and the three
    // lengths are passed over.
    for (const xmlNode* r = tipoSemplice->children; r; r = r->next) {
        if (!scElementoXs(r, "restriction"))
            continue;
        for (const xmlNode* f = r->children; f; f = f->next) {
            const QString valore = scAttributo(f, "value");
            if (scElementoXs(f, "enumeration")) {
                tipo.valori << valore;
            } else if (scElementoXs(f, "pattern")) {
                const QByteArray forma = valore.toUtf8();
                std::shared_ptr<xmlRegexp> r(xmlRegexpCompile(BAD_CAST forma.constData()), ScLiberaForma{});
                if (!r)
                    throw std::logic_error("a pattern of the FatturaPA schema cannot be compiled: " + forma.toStdString());
                tipo.forme.push_back(r);
            } else if (scElementoXs(f, "length")) {
                // A fixed length sets both bounds: value "2" gives minimo = massimo = 2.
                tipo.minimo = tipo.massimo = valore.toInt();
            } else if (scElementoXs(f, "minLength")) {
                tipo.minimo = valore.toInt();
            } else if (scElementoXs(f, "maxLength")) {
                tipo.massimo = valore.toInt();
            }
        }
    }
    return tipo;
}

// The named simple types of the schema, read once.
const std::map<QString, ScTipo>& scTipi()
{
    static const std::map<QString, ScTipo> tipi = [] {
        const ScDocumento doc = scLeggi(scTestoSchema());
        const xmlNode* radice = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
        if (!radice)
            throw std::logic_error("the FatturaPA schema of the resources cannot be read");
        std::map<QString, ScTipo> letti;
        // Only direct children of the schema root are read, so a type declared without a name
        // inside an element is not in the map. Everything kept is copied out, and the document can
        // be freed on return.
        for (const xmlNode* n = radice->children; n; n = n->next)
            if (scElementoXs(n, "simpleType"))
                letti[scAttributo(n, "name")] = scLeggiTipo(n);
        return letti;
    }();
    return tipi;
}

const ScTipo& scTipo(const QString& nome)
{
    const auto trovato = scTipi().find(nome);
    // An unknown name is an error of the calling code, not of the data, so it throws instead of
    // answering "not allowed".
    if (trovato == scTipi().end())
        throw std::logic_error("the FatturaPA schema defines no simple type " + nome.toStdString());
    return trovato->second;
}

// ---- the validation ----

struct ScPrimoErrore {
    bool trovato = false;
    int codice = 0;
    QString percorso;
    bool foglia = false; // an element of text alone, whose value the message shows
    QString valore;
};

// Only the first error counts: the others often follow from it.
void scPrimo(void* dati, const xmlError* errore)
{
    auto* primo = static_cast<ScPrimoErrore*>(dati);
    // libxml2 calls this for each error of the validation; the flag keeps the first and ignores
    // the rest.
    if (primo->trovato)
        return;
    primo->trovato = true;
    primo->codice = errore->code;
    const auto* nodo = static_cast<const xmlNode*>(errore->node);
    // The code is already stored at this point. Without an element node the path stays empty and
    // the final message shows "?" in its place.
    if (!nodo || nodo->type != XML_ELEMENT_NODE)
        return;
    if (xmlChar* percorso = xmlGetNodePath(nodo)) {
        primo->percorso = QString::fromUtf8(reinterpret_cast<const char*>(percorso));
        xmlFree(percorso);
    }
    // Assumed a leaf until a child element is found, so an empty element counts as a leaf with an
    // empty value.
    primo->foglia = true;
    for (const xmlNode* figlio = nodo->children; figlio; figlio = figlio->next)
        primo->foglia = primo->foglia && figlio->type != XML_ELEMENT_NODE;
    if (primo->foglia) {
        xmlChar* testo = xmlNodeGetContent(nodo);
        primo->valore = testo ? QString::fromUtf8(reinterpret_cast<const char*>(testo)) : QString();
        xmlFree(testo);
    }
}

// An element missing, extra or out of place: its own value says nothing.
bool scStrutturale(int codice)
{
    // The range test relies on the four codes being consecutive in libxml2's enumeration.
    return (codice >= XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1 && codice <= XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4)
        || codice == XML_SCHEMAV_ELEMENT_CONTENT;
}

QString scMotivo(int codice)
{
    switch (codice) {
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID: return QStringLiteral("TESTO PIÙ LUNGO DEL MASSIMO AMMESSO");
    case XML_SCHEMAV_CVC_MINLENGTH_VALID: return QStringLiteral("TESTO PIÙ CORTO DEL MINIMO AMMESSO");
    case XML_SCHEMAV_CVC_LENGTH_VALID: return QStringLiteral("LUNGHEZZA NON AMMESSA");
    case XML_SCHEMAV_CVC_PATTERN_VALID: return QStringLiteral("FORMA NON AMMESSA");
    case XML_SCHEMAV_CVC_ENUMERATION_VALID: return QStringLiteral("CODICE NON PREVISTO");
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID: return QStringLiteral("VALORE FUORI DAI LIMITI AMMESSI");
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_2:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_3:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4:
    case XML_SCHEMAV_ELEMENT_CONTENT: return QStringLiteral("ELEMENTO MANCANTE, IN PIÙ O FUORI POSTO");
    // Takes the codes without a wording of their own, such as text that does not fit its data
    // type.
    default: return QStringLiteral("VALORE NON AMMESSO");
    }
}

// "/p:FatturaElettronica/FatturaElettronicaBody/..." without the root.
QString scSottoLaRadice(const QString& percorso)
{
    // The search starts at 1 to skip the leading slash. In
    // "/p:FatturaElettronica/FatturaElettronicaBody" the second slash is at 21, so
    // "FatturaElettronicaBody" remains; for the root alone only the leading slash goes.
    const qsizetype secondo = percorso.indexOf(QLatin1Char('/'), 1);
    return secondo < 0 ? percorso.mid(1) : percorso.mid(secondo + 1);
}

} // namespace

namespace dati {

bool VALORE_AMMESSO_FATTURA_PA(const QString& tipo, const QString& valore)
{
    const ScTipo& t = scTipo(tipo);
    // The three tests add up: the length must fit, the value must be listed if the type lists any,
    // and one pattern must match if it has any. The length counts UTF-16 units, so a character
    // outside the basic plane counts as two.
    if (valore.size() < t.minimo || valore.size() > t.massimo)
        return false;
    if (!t.valori.isEmpty() && !t.valori.contains(valore))
        return false;
    if (t.forme.empty())
        return true;
    const QByteArray testo = valore.toUtf8();
    // xmlRegexpExec matches the whole value, not a part of it: "[A-Z]{2}" takes "IT" but not
    // "ITA". It returns 1 for a match, 0 for none and a negative number on error, so an error
    // counts as no match.
    for (const auto& forma : t.forme)
        if (xmlRegexpExec(forma.get(), BAD_CAST testo.constData()) == 1)
            return true;
    return false;
}

QStringList VALORI_FATTURA_PA(const QString& tipo)
{
    return scTipo(tipo).valori;
}

QString ERRORE_SCHEMA_FATTURA_PA(const QByteArray& xml)
{
    const ScDocumento doc = scLeggi(xml);
    if (!doc)
        return QStringLiteral("IL TESTO NON È UN XML BEN FORMATO");
    ScPrimoErrore primo;
    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> ctx(xmlSchemaNewValidCtxt(scSchema()),
                                                                             xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(ctx.get(), reinterpret_cast<xmlStructuredErrorFunc>(&scPrimo), &primo);
    // 0 means valid and gives the empty string. Any other result, an internal failure of the
    // validator included, goes on to a message; if no error was recorded, that message has "?" and
    // the general reason.
    if (xmlSchemaValidateDoc(ctx.get(), doc.get()) == 0)
        return {};
    QString testo = QStringLiteral("ELEMENTO ") + (primo.percorso.isEmpty() ? QStringLiteral("?") : scSottoLaRadice(primo.percorso));
    // The value is quoted only when it is itself the reason: a leaf refused for its pattern shows
    // its text, a misplaced element does not. With 75 characters the first 60 appear, followed by
    // "...".
    if (primo.foglia && !scStrutturale(primo.codice))
        testo += QStringLiteral(" CON IL VALORE \"") + primo.valore.left(SC_VALORE_MOSTRATO)
            + (primo.valore.size() > SC_VALORE_MOSTRATO ? QStringLiteral("...\"") : QStringLiteral("\""));
    return testo + QStringLiteral(" RIFIUTATO: ") + scMotivo(primo.codice);
}

} // namespace dati
