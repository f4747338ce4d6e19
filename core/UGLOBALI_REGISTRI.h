#pragma once

// Document kinds and their register folders.

#include "core/UTABELLA_PER_TIPO.h"

#include <QString>

#include <cstdint>

// REC_DOCUMENTO.TIPO: 1 to 21. Kinds 1 to 3 are transport documents in the
// transport registers ("XAB", "DDT", "NOTE_CONS") and invoices in the invoice
// registers ("FATTURE_XAB", "FATTURE_DDT", "FATTURE_IMM"): the register folder
// completes the meaning.

// Register folder names, indexed by kind: joined to a year folder with joinPath,
// so they carry no separator. Kind 6 is completed with the deposit code
// ("FATTURE_ACC_" + code).
inline const TabellaPerTipo<QString, 1, 9> CARTELLE_VENDITE({
    QStringLiteral("FATTURE_XAB"), QStringLiteral("FATTURE_DDT"), QStringLiteral("FATTURE_IMM"),
    QStringLiteral("FATTURE_XD"),  QStringLiteral("FATTURE_ACC"), QStringLiteral("FATTURE_ACC_"),
    QStringLiteral("NOTE_CREDITO"), QStringLiteral("NOTE_CREDITO"), QStringLiteral("SCONTRINI"),
});

inline const TabellaPerTipo<QString, 11, 6> CARTELLE_ACQUISTI({
    QStringLiteral("ACQ_CARDDT"), QStringLiteral("ACQ_DIFFERITE"), QStringLiteral("ACQ_CARFAT"),
    QStringLiteral("ACQ_CARALT"), QStringLiteral("ACQ_DIVERSI"),   QStringLiteral("ACQ_NOTE_CRED"),
});

// The register of every folder.
inline const QString NOME_REGISTRO = QStringLiteral("REGISTRO.DAT");

// The deposit code of the register folder of kinds 6 and 10 (FATTURE_ACC_<code>, DDT_<code>).
inline std::int32_t DEPOSITO_DOCUMENTO = 0;
