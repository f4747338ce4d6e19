#pragma once

// "Dati Sdi delle fatture e note di credito emesse": the issued invoices and
// credit notes of a period with their e-invoice data (progressive, sending
// date, SDI identifier) and their whole status history <id>.SDI, of one
// customer or all, optionally only those the SDI rejected last ("NS", or an
// outcome "EC02") and in date order across the registers. Shown in the
// preview (A4 portrait) and written into "DATI_SDI_FATTURE.CSV" of the
// temporary folder, the documents listed into "DOCUMENTI.DAT" there; the
// registers are only read.

#include "core/URICERCA_PERIODO.h"
#include "sales/UFAT_INCASSI_RICERCA.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

class QCheckBox;

namespace ui {
class RadioGroup;
} // namespace ui

namespace dati {

// The items of STATOP: which registers are read.
namespace DOCUMENTI_SDI {
constexpr int SOLO_FATTURE = 0;      // the invoice registers, those of the deposits too
constexpr int SOLO_NOTE_CREDITO = 1; // "NOTE_CREDITO"
constexpr int TUTTI = 2;
} // namespace DOCUMENTI_SDI

struct CriteriProspettoSdi {
    int documenti = DOCUMENTI_SDI::TUTTI;
    bool perData = false;      // CORDINA: every register's documents in date order
    bool soloScartati = false; // CSCARTATI: only those whose last notification is a rejection (RIFIUTO_SDI)
    std::int32_t cliente = 0;  // 0: every customer
};

// The list: year after year, the registers "FATTURE_XAB" to "FATTURE_ACC",
// "NOTE_CREDITO", then "FATTURE_ACC_" of each deposit of the deposits' list,
// each in its own order; with `perData` (but for the credit notes alone) all of
// them by date, those of one date in that order. Each document's total from
// its lines (negative for a credit note), its SDI identifier from the last
// entry of its general data, its history entries in file order: the CSV rows
// (its two heading lines first) and the rows of the list, the total of the
// amounts under them. "DOCUMENTI.DAT" of the temporary folder is rewritten with
// the documents listed, in their order. A document whose totals are refused
// (a sixth VAT rate) throws TotaliRifiutati naming it, and nothing is written.
ElencoStock PROSPETTO_SDI_INVIATE(const Periodo& periodo, const CriteriProspettoSdi& criteri, const QString& titolo,
                                  const QDateTime& momento, FileCsv& csv);

} // namespace dati

// The customer filter of the payment searches ("Filtra per cliente", FILTRO),
// kept from one report to the next until the file is opened.
class TFSDI_PROSPETTO_INVIATE : public TFRICERCA_INCASSI {
    Q_OBJECT
public:
    TFSDI_PROSPETTO_INVIATE();

    ui::RadioGroup* STATOP;
    QCheckBox* CORDINA;
    QCheckBox* CSCARTATI;

    // The customer filter: a party id, 0 for none.
    using TFRICERCA_INCASSI::cliente;

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void dopoRicerca() override { DALLADATA->setFocus(); }
};

// "DATI_SDI_FATTURE.CSV" of the temporary folder.
QString PERCORSO_DATI_SDI_FATTURE();

void MOSTRA_SDI_PROSPETTO_INVIATE();
