#include "SchemaFatturaPa.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <stdexcept>

namespace test_fatturapa {
namespace {

const QString kCartella = QStringLiteral(TORVENAL_SCHEMI_FATTURAPA);
const char* const kFirmaRemota = "http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd";

void raccogli(void* testo, const xmlError* errore)
{
    auto* errori = static_cast<QString*>(testo);
    *errori += QStringLiteral("line %1: %2").arg(errore->line).arg(QString::fromUtf8(errore->message).trimmed())
        + QLatin1Char('\n');
}

// A published schema that imports xmldsig from its published address, parsed
// with the import pointed at the local copy in its own folder.
xmlSchemaPtr schemaLocale(const QString& cartella, const QString& nome)
{
    // a reference that would reach the network fails instead
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    QFile f(cartella + QLatin1Char('/') + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the schema " + nome.toStdString() + " is not in " + cartella.toStdString());
    QByteArray testo = f.readAll();
    const QByteArray locale = (cartella + QStringLiteral("/xmldsig-core-schema.xsd")).toUtf8();
    if (!testo.contains(kFirmaRemota))
        throw std::runtime_error(nome.toStdString() + " no longer imports xmldsig from its published address");
    testo.replace(kFirmaRemota, locale);
    std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> ctx(
        xmlSchemaNewMemParserCtxt(testo.constData(), static_cast<int>(testo.size())), xmlSchemaFreeParserCtxt);
    xmlSchemaPtr s = xmlSchemaParse(ctx.get());
    if (!s)
        throw std::runtime_error("the schema " + nome.toStdString() + " cannot be parsed");
    return s;
}

// The schema, parsed once per test program.
xmlSchemaPtr schema()
{
    static xmlSchemaPtr letto = schemaLocale(kCartella, QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd"));
    return letto;
}

// The DatiFattura 2.1 schema (the "datifattura" folder beside the FatturaPA
// schema's), parsed once per test program.
xmlSchemaPtr schemaDatiFattura()
{
    static xmlSchemaPtr letto =
        schemaLocale(kCartella + QStringLiteral("/../datifattura"), QStringLiteral("DatiFatturav2.1.xsd"));
    return letto;
}

// The SDI's messages schema, parsed once per test program; its xmldsig import
// names the file beside it.
xmlSchemaPtr schemaMessaggiSdi()
{
    static xmlSchemaPtr letto = [] {
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        const QByteArray percorso = (kCartella + QStringLiteral("/../sdi/MessaggiTypes_v1.1.xsd")).toUtf8();
        std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> ctx(
            xmlSchemaNewParserCtxt(percorso.constData()), xmlSchemaFreeParserCtxt);
        xmlSchemaPtr s = xmlSchemaParse(ctx.get());
        if (!s)
            throw std::runtime_error("the SDI messages schema cannot be parsed: " + percorso.toStdString());
        return s;
    }();
    return letto;
}

// The businesses' messages schema, parsed once per test program.
xmlSchemaPtr schemaMessaggiFatturaSdi()
{
    static xmlSchemaPtr letto =
        schemaLocale(kCartella + QStringLiteral("/../sdi"), QStringLiteral("MessaggiFatturaTypes_v1.0.xsd"));
    return letto;
}

QString validaContro(xmlSchemaPtr (*schema)(), const QByteArray& xml)
{
    QString errori;
    xmlSetStructuredErrorFunc(&errori, reinterpret_cast<xmlStructuredErrorFunc>(&raccogli));
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "fattura.xml", nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (doc) {
        std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> ctx(xmlSchemaNewValidCtxt(schema()),
                                                                                 xmlSchemaFreeValidCtxt);
        xmlSchemaSetValidStructuredErrors(ctx.get(), reinterpret_cast<xmlStructuredErrorFunc>(&raccogli), &errori);
        if (xmlSchemaValidateDoc(ctx.get(), doc.get()) != 0 && errori.isEmpty())
            errori = QStringLiteral("not valid");
    } else if (errori.isEmpty()) {
        errori = QStringLiteral("not well formed");
    }
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return errori;
}

} // namespace

QString erroriSchema(const QByteArray& xml)
{
    return validaContro(&schema, xml);
}

QString erroriSchemaMessaggiSdi(const QByteArray& xml)
{
    return validaContro(&schemaMessaggiSdi, xml);
}

QString erroriSchemaMessaggiFatturaSdi(const QByteArray& xml)
{
    return validaContro(&schemaMessaggiFatturaSdi, xml);
}

QString erroriSchemaDatiFattura(const QByteArray& xml)
{
    return validaContro(&schemaDatiFattura, xml);
}

} // namespace test_fatturapa
