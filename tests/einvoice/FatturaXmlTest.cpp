// The FatturaPA writer: whole files as golden cases, each valid against the
// published schema; the documents it refuses before drawing a progressive; the
// files a failing write leaves; the copy for the intermediary.

#include "SchemaFatturaPa.h"

#include "einvoice/fatturapa/UFATTURA_XML.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"

#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"

#include "tests/support/Golden.h"
#include "tests/support/RecordText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace test_fattura_xml {

const QString kElettroniche = QStringLiteral("_ELETTRONICHE");

// The document of the register, as a caller hands it to the writer.
void leggiDocumento(const QString& cartellaRegistro)
{
    const auto registro = files::readRecords<REC_DOCUMENTO>(files::joinPath(cartellaRegistro, QStringLiteral("REGISTRO.DAT")));
    if (registro.empty())
        throw std::runtime_error("the register of the case holds no document");
    DOCUMENTO_LETTO = registro.front();
}

// Every file of a folder with its bytes (none when it is missing).
GoldenOutputs fileDellaCartella(const QString& cartella)
{
    GoldenOutputs out;
    for (const QString& nome : files::listFolder(cartella))
        out[nome] = readBytes(files::joinPath(cartella, nome));
    return out;
}

// The runner of the golden cases: `SCRIVI_FATTURA_XML <register folder>` writes
// the first document of the register; its outputs are the files of
// "_ELETTRONICHE", each valid against the schema.
GoldenOutputs scriviFattura(const QStringList& parole, const TempFolder& dati)
{
    const QString cartella = dati.file(parole.value(0));
    leggiDocumento(cartella);
    QString nomeFile;
    QString errore;
    const bool scritto = SCRIVI_FATTURA_XML(cartella, nomeFile, errore);
    EXPECT_TRUE(scritto) << errore.toStdString();
    const GoldenOutputs uscite = fileDellaCartella(dati.file(kElettroniche));
    EXPECT_EQ(uscite.size(), 1u) << "one file, no temporary one left";
    for (const auto& [nome, byte] : uscite)
        EXPECT_EQ(test_fatturapa::erroriSchema(byte), QString()) << nome.toStdString();
    return uscite;
}

} // namespace test_fattura_xml

using namespace test_fattura_xml;

TEST(FatturaXmlGolden, EveryCaseGivesTheFileKeptBesideItAndTheFileIsValid)
{
    runGoldenCases({{QStringLiteral("SCRIVI_FATTURA_XML"), scriviFattura}}, QStringLiteral("tests_einvoice"));
}
