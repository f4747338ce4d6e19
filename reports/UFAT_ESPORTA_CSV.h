#pragma once

// The export of the sales invoices and credit notes of a period into
// "EXP_FATTURE.CSV" of the temporary folder, by MODO: the deferred invoices of
// XAB (1) or of DDT (2), the immediate invoices (3), the accompanying invoices
// on fiscal paper (4) or plain paper from the seat (5), the credit notes (7),
// every accompanying invoice (10: the seat's two registers, then each
// deposit's), those of the deposit chosen before (19), or everything (20: the
// registers 1 to 5 and the credit notes, then each deposit's accompanying
// invoices). A CSV line a document line: the line's fields, the document's
// customer, shipping, state, totals and payments on its first line only,
// under MODO 1 and 2 the transport document each line came from; the litres
// and totals summed on a closing line. A credit note's unit price is negative,
// and among the invoices (MODO 20) its total, taxable and VAT too. The file is
// opened as soon as written.

#include "reports/UKIT_ESPORTA_VENDITE.h"

#include <cstdint>
#include <string>
#include <vector>

// The registers a mode exports, in their order; the deposits' from the list
// CREA_ELENCO_MAGAZZINI rebuilds, MODO 19 the one of `deposito` alone. None
// for a mode of no export.
std::vector<dati::Registro> REGISTRI_ESPORTA_FATTURE(std::int32_t modo, std::int32_t deposito);

// The lines of one export, written in memory as the walk hands them over.
class EsportaFatture {
public:
    // The suffixes (CARICA_IMPOSTAZIONI_FATTURE) and the agents' names are
    // taken as they stand.
    explicit EsportaFatture(std::int32_t modo, NomiAgenti agenti);

    // The header line ("N.Cred." in MODO 7, "Estremi del documento di
    // trasporto" in MODO 1 and 2) and the line of a blank and 102 ";".
    void intestazione(FileCsv& csv) const;
    // A document line; on the first one the document is totalled
    // (TotaliRifiutati for a document the totals refuse).
    void riga(const dati::DocumentoDaEsportare& d, const REC_DETTAGLIO& r, bool prima, FileCsv& csv);
    // The line of ";" again and the totals line.
    void chiusura(FileCsv& csv) const;

private:
    std::int32_t m_modo;
    NomiAgenti m_agenti;
    TotaliEsportati m_totali;
    std::string m_numero; // the number text of the document being written, as stored
};

// The number of an invoice as exported: the number, "/" and the register's
// suffix when it has one, "_" and the deposit for kind 6.
QString NUMERO_ESPORTA_FATTURA(const REC_DOCUMENTO& documento);

// The whole file of a mode over a period; `deposito` the deposit of MODO 19.
void SCRIVI_CSV_ESPORTA_FATTURE(std::int32_t modo, std::int32_t deposito, const Periodo& periodo, FileCsv& csv);

class TFFAT_ESPORTA_CSV : public TFESPORTA_CSV_VENDITE {
    Q_OBJECT
public:
    TFFAT_ESPORTA_CSV();

protected:
    QString titolo() const override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

// "EXP_FATTURE.CSV" of the temporary folder.
QString PERCORSO_EXP_FATTURE_CSV();

void MOSTRA_FAT_ESPORTA_CSV();
