#pragma once

// The goods-in DDT search: the goods received with a supplier's transport
// document (the register "ACQ_CARDDT") registered in a period, all of them or
// only those a deferred supplier invoice has covered, or not yet, optionally
// of one supplier; with the total of each, the invoice that took it and the
// totals. Shown in the preview and written into "RIC_CARICHI_DDT.CSV" of the
// temporary folder; the registers are only read.

#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

class QPlainTextEdit;
class QPushButton;
struct REC_DOCUMENTO;

namespace ui {
class RadioGroup;
}

namespace dati {

// The items of the invoicing filter.
namespace FATTURAZIONE_DDT {
constexpr int TUTTI = 0;
constexpr int FATTURATI = 1;
constexpr int NON_FATTURATI = 2;
} // namespace FATTURAZIONE_DDT

struct CriteriRicercaDdt {
    int fatturazione = FATTURAZIONE_DDT::TUTTI;
    std::int32_t fornitore = 0; // 0: every supplier
};

// The invoice of a goods-in document: "fattura non registrata", or the number
// and date of the deferred invoice that covers it.
QString FATTURA_DEL_CARICO(const REC_DOCUMENTO& documento);

// The search: the documents of the period passing the filters, year after year
// in register order, each written into the CSV (its two heading lines first)
// and made a row of the list, with the totals of the documents and of their
// taxable amounts under the rows. A document whose totals are refused (a sixth
// VAT rate) throws TotaliRifiutati naming it.
ElencoStock RICERCA_DDT_ACQUISTO(const Periodo& periodo, const CriteriRicercaDdt& criteri, const QString& titolo,
                                 const QDateTime& momento, FileCsv& csv);

} // namespace dati

class TFACQ_RICERCA_DDT : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFACQ_RICERCA_DDT();

    ui::RadioGroup* CAUSAL;
    QPushButton* BLISTA;
    QPlainTextEdit* Memo1;

    void CAUSALClick();
    void BLISTAClick();

    // The supplier filter: a party id, 0 for none.
    std::int32_t fornitore() const { return m_fornitore; }

protected:
    void FormShow() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    std::int32_t m_fornitore = 0;
};

void MOSTRA_ACQ_RICERCA_DDT();
