#pragma once

// Document kinds and their register folders.

#include <QString>

#include <array>
#include <cstdint>

// REC_DOCUMENTO.TIPO: 1 to 21. Kinds 1 to 3 are transport documents in the
// transport registers ("XAB", "DDT", "NOTE_CONS") and invoices in the invoice
// registers ("FATTURE_XAB", "FATTURE_DDT", "FATTURE_IMM"): the register folder
// completes the meaning.

// Register folders of the sales documents by kind 1 to 9 (index kind - 1). The
// sixth is completed with the deposit code ("FATTURE_ACC_" + code).
inline const std::array<QString, 9> CARTELLE_VENDITE = {
    QStringLiteral("FATTURE_XAB"), QStringLiteral("FATTURE_DDT"), QStringLiteral("FATTURE_IMM"),
    QStringLiteral("FATTURE_XD"),  QStringLiteral("FATTURE_ACC"), QStringLiteral("FATTURE_ACC_"),
    QStringLiteral("NOTE_CREDITO"), QStringLiteral("NOTE_CREDITO"), QStringLiteral("SCONTRINI"),
};

// Register folders of the purchase documents by kind 11 to 16 (index kind - 11).
inline const std::array<QString, 6> CARTELLE_ACQUISTI = {
    QStringLiteral("ACQ_CARDDT"), QStringLiteral("ACQ_DIFFERITE"), QStringLiteral("ACQ_CARFAT"),
    QStringLiteral("ACQ_CARALT"), QStringLiteral("ACQ_DIVERSI"),   QStringLiteral("ACQ_NOTE_CRED"),
};

// The register of every folder.
inline const QString NOME_REGISTRO = QStringLiteral("REGISTRO.DAT");

// The deposit code of the register folder of kinds 6 and 10 (FATTURE_ACC_<code>, DDT_<code>).
inline std::int32_t DEPOSITO_DOCUMENTO = 0;
