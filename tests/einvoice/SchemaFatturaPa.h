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

} // namespace test_fatturapa
