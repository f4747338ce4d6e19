#pragma once

// A small received supplier e-invoice of one line (FPR12, UTF-8), as the tests
// of the purchase editors put it in SDI_DA_REGISTRARE: what a case changes is a
// field of FatturaRicevuta.

#include <QByteArray>
#include <QString>

struct FatturaRicevuta {
    QString partitaIva = QStringLiteral("01234567890");
    QString denominazione = QStringLiteral("MALTERIA DEL NORD SRL");
    QString tipo = QStringLiteral("TD01");
    QString data = QStringLiteral("2024-03-10"); // YYYY-MM-DD
    QString numero = QStringLiteral("FT-7");
    QString descrizione = QStringLiteral("MALTO PILS");
    QString codice = QStringLiteral("MALTO");    // none when empty
    QString prologo;                             // between the XML declaration and the root
};

QByteArray testoFatturaRicevuta(const FatturaRicevuta& f);
