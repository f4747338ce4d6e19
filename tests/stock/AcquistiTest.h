#pragma once

// Small purchase registers for the tests of what reads them: a register of a
// year folder written with its documents, each with its lines file, and the
// purchase lines they hold.

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace test_acquisti {

using DocumentoConRighe = std::pair<REC_DOCUMENTO, std::vector<REC_DETTAGLIO>>;

// The folder of a register of the year (CARTELLE_ACQUISTI).
inline QString cartellaRegistro(int anno, std::int32_t registro)
{
    return files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(anno)), CARTELLE_ACQUISTI[registro]);
}

// The register of the year written with these documents, in this order, and
// each document's lines file <id>.DTT with its lines.
inline void scriviRegistro(int anno, std::int32_t registro, const std::vector<DocumentoConRighe>& documenti)
{
    const QString cartella = cartellaRegistro(anno, registro);
    files::ensureFolderTree(cartella);
    std::vector<REC_DOCUMENTO> registroScritto;
    for (const auto& [documento, righe] : documenti) {
        registroScritto.push_back(documento);
        files::writeRecords(files::joinPath(cartella, QStringLiteral("%1.DTT").arg(documento.ID)), righe);
    }
    files::writeRecords(files::joinPath(cartella, NOME_REGISTRO), registroScritto);
}

// A document of the register, numbered as its id, dated in its year.
inline REC_DOCUMENTO fattura(std::int32_t id, int anno = 2026)
{
    return documento(id, id, giorno(anno, 3, 1));
}

// A purchase line: a code, its lot and its unit price.
inline REC_DETTAGLIO rigaAcquisto(std::int32_t id, const char* codice, const char* lotto, double prezzo)
{
    return dettaglio(id, QString::fromLatin1(codice), 10, [&](REC_DETTAGLIO& r) {
        r.LOTTO = lotto;
        r.PREZZO = prezzo;
    });
}

} // namespace test_acquisti
