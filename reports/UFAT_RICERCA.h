#pragma once

// The invoice search: the issued invoices (and, opened for them, the credit
// notes) of a period by customer, agent, province and payment state, with each
// document's total, what was paid and its sending and payment state; in the
// preview (portrait) and in "RIC_FATTURE.CSV" of the temporary folder. The
// documents found are the work list "DOCUMENTI.DAT", in the registers' order
// or, asked for, by date. The registers are only read.

#include "reports/UKIT_RICERCA_FATTURE.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;

namespace ui {
class RadioGroup;
}

namespace dati {

// The registers and caption of the search opened with that MODO.
const ModoRicercaFatture& MODO_RIC_FATTURE(std::int32_t modo);

// A document found, as the search lists it.
struct FatturaRicercata {
    REC_DOCUMENTO documento; // the register record as stored
    bool elencata = false;   // its province passed: a row and a CSV line
    QString numero;          // "12/6_10000", "3/NC"
    double totale = 0;       // negative for a credit note
    double imponibile = 0;
    double pagato = 0;
    double dataPagamento = 0; // of the last payment entry
    QString nota;             // the sending and payment state, the last payment
    bool grassetto = false;   // more than 1,00 left to pay
};

// The number text: the number, "/NC" for a credit note, else "/" and the
// register's suffix when it has one; for an accompanying invoice out of the
// seat "_" and its deposit. Reads SUFFISSI_REGISTRI.
QString NUMERO_RICERCA_FATTURE(const REC_DOCUMENTO& documento);

// The state note of a document with what was paid (`ultimo`: the last payment
// entry, when something was paid), at most 160 characters.
QString NOTA_RICERCA_FATTURE(const REC_DOCUMENTO& documento, double pagato, const REC_DATI_DOCUMENTO* ultimo);

// The search: every document found in the work list's order, which it writes
// ("DOCUMENTI.DAT"). The totals of a listed document come from its lines; a
// document whose totals are refused throws TotaliRifiutati naming it.
std::vector<FatturaRicercata> RICERCA_FATTURE(const Periodo& periodo, const ModoRicercaFatture& modo,
                                              const CriteriFatture& criteri);

// The listed documents into the CSV, its two leading lines first.
void CSV_RICERCA_FATTURE(const std::vector<FatturaRicercata>& trovate, FileCsv& csv);
// The listed documents as the list draws them, the totals under them.
ElencoStock ELENCO_RICERCA_FATTURE(const std::vector<FatturaRicercata>& trovate, const QString& titolo);

} // namespace dati

class TFFAT_RICERCA : public TFRICERCA_FATTURE {
    Q_OBJECT
public:
    TFFAT_RICERCA();

    ui::RadioGroup* STATOP;
    QCheckBox* CORDINA;

    // The documents and the list of the last search; none before the first.
    const std::vector<dati::FatturaRicercata>& trovate() const { return *m_trovate; }
    std::optional<ElencoStock> elenco() const;

protected:
    void FormShow() override;
    bool leggiAltriCriteri(dati::CriteriFatture& criteri) override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void dopoRicerca() override;

private:
    std::shared_ptr<const std::vector<dati::FatturaRicercata>> m_trovate =
        std::make_shared<std::vector<dati::FatturaRicercata>>();
    QString m_titolo; // of the last search's list; none before the first
};

QString PERCORSO_RIC_FATTURE_CSV();
void MOSTRA_FAT_RICERCA();
