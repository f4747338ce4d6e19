#pragma once

// The published FatturaPA 1.2.2 schema, read from the folder the build found it
// in (TORVENAL_SCHEMI_FATTURAPA), its import of the XML Signature schema pointed
// at the local copy beside it: nothing is ever fetched from the network.

#include <QByteArray>
#include <QString>

namespace test_fatturapa {

// Empty when the file is well formed and valid; otherwise libxml2's messages,
// one a line, with their line numbers.
QString erroriSchema(const QByteArray& xml);

// The same against the SDI's messages schema (MessaggiTypes_v1.1.xsd, in the
// "sdi" folder beside the FatturaPA schema's, xmldsig imported from beside it):
// the outcome messages the company sends.
QString erroriSchemaMessaggiSdi(const QByteArray& xml);

// The same against the SDI's messages schema of the invoices to businesses and
// private customers (MessaggiFatturaTypes_v1.0.xsd, in the "sdi" folder, its
// xmldsig import pointed at the local copy beside it): their notifications.
QString erroriSchemaMessaggiFatturaSdi(const QByteArray& xml);

// The same against the DatiFattura 2.1 schema (DatiFatturav2.1.xsd, in the
// "datifattura" folder beside the FatturaPA schema's, xmldsig imported from
// beside it): the cross-border invoice report.
QString erroriSchemaDatiFattura(const QByteArray& xml);

} // namespace test_fatturapa
