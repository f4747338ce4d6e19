#pragma once

// The FatturaPA 1.2.2 schema the program carries (the Qt resource
// "schemi_fatturapa" of this library, its import of the XML Signature schema
// made local): every file the writer makes is validated against it before it
// is written, and the codes a document takes from the user's tables are
// checked against its lists before a progressive is drawn. Nothing is read
// from the disk or the network.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dati {

// Whether the schema's simple type `tipo` ("NaturaType", "NazioneType", ...)
// takes `valore`: one of its listed values when it lists them, matching its
// pattern when it has one, within its lengths. A type the schema does not
// define throws std::logic_error.
bool VALORE_AMMESSO_FATTURA_PA(const QString& tipo, const QString& valore);

// The values the simple type `tipo` lists, in the schema's order (empty when
// it lists none); a type the schema does not define throws std::logic_error.
QStringList VALORI_FATTURA_PA(const QString& tipo);

// Empty when `xml` is a well-formed FatturaPA file the schema takes; otherwise
// the Italian reason, naming the first element refused (its path below the
// root), the value it holds and what is wrong with it.
QString ERRORE_SCHEMA_FATTURA_PA(const QByteArray& xml);

} // namespace dati
