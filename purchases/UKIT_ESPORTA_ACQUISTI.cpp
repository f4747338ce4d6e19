/*
 * Shared pieces for exporting purchase documents to CSV: the registers to read, groups of columns
 * appended to the caller's row, and a search form with fixed captions. The column order is the
 * order of the calls.
 */
#include "purchases/UKIT_ESPORTA_ACQUISTI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_REGISTRI.h"

// Keeps the order and any duplicates of `tipi`; each type indexes CARTELLE_ACQUISTI unchecked
// here.
std::vector<dati::Registro> REGISTRI_ESPORTA_ACQUISTI(const std::vector<std::int32_t>& tipi)
{
    std::vector<dati::Registro> registri;
    for (const std::int32_t tipo : tipi)
        registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    return registri;
}

void CSV_REGISTRAZIONE_ACQUISTO(const REC_DOCUMENTO& documento, FileCsv& csv)
{
    csv.data(documento.DATA)
        .intero(documento.NUMERO)
        .data(documento.DATA_RIFERIMENTO)
        .campo({documento.RIFERIMENTO.trimmedBytes()});
}

void CSV_SCONTI_ACQUISTO(const REC_DETTAGLIO& riga, FileCsv& csv)
{
    // The purchase account is what this passes to the shared discount columns.
    CSV_SCONTI_DOCUMENTO(riga, riga.CONTO_ACQUISTI, csv);
}

void CSV_FORNITORE_ACQUISTO(const dati::DocumentoDaEsportare& d, FileCsv& csv)
{
    CSV_TITOLARE_DOCUMENTO(d, csv);
    // Notes and down payment follow the shared holder columns.
    csv.campo({d.dati.NOTE.trimmedBytes()}).numero(d.dati.SCONTO_B, 5);
}

TFESPORTA_CSV_ACQUISTI::TFESPORTA_CSV_ACQUISTI(const QString& nomeForm, const QString& nomeCsv)
    : TFESPORTA_CSV({.nomeForm = nomeForm,
                     .titolo = QStringLiteral("Ricerca"),
                     .nomeCsv = nomeCsv,
                     .etichettaDal = QStringLiteral("Documenti registrati dal"),
                     .etichettaAl = QStringLiteral("al ")})
{
}
