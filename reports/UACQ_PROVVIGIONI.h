#pragma once

// "Prospetto liquidaz. provvigioni": the commissions of one agent over a period,
// on the invoices issued in it or on those collected in it. The agent's own
// invoices count at his rates, and those of the agents he manages as area
// manager at the manager's rates stored in their rows, marked "(Capo area)".
//
// The beneficiaries go into "AGENTI.APP" of the temporary folder (REC_TABELLA:
// the agent's row, and each managed agent's with the manager's two rates in the
// agent's places and INTERI[0] 1), the counted lines into "PROVVIGIONI.DAT"
// (REC_DETTAGLIO, see RIGHE_PROVVIGIONI), the statement into "PROVVIGIONI.CSV"
// and a portrait printout with a heading per document. Both work files are
// built in memory and written once; no data file is changed.
//
//     const auto righe = dati::RIGHE_PROVVIGIONI({periodo, agente, dati::ModoProvvigioni::INCASSATE});

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/report/ReportJob.h"
#include "stock/UKIT_REGISTRI.h"

#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;

namespace ui {
class RadioGroup;
} // namespace ui

namespace dati {

// Which invoices a statement counts: those dated in the period, paid or not,
// or those paid in full whose latest payment falls in it (the scan reaching a
// year earlier); credit notes count on their own date in both.
enum class ModoProvvigioni { EMESSE = 0, INCASSATE = 1 };

struct CriteriProvvigioni {
    Periodo periodo;
    std::int32_t agente = 0; // REC_TABELLA.ID in "AGENTI.TAB"
    ModoProvvigioni modo = ModoProvvigioni::EMESSE;
    // Documents marked settled (REC_DOCUMENTO.PROVVIGIONATA) count too; left
    // out otherwise. Nothing marks them here.
    bool includiProvvigionate = false;
};

// A beneficiary of the statement: his row as "AGENTI.APP" holds it (DOUBL[0]
// the bottle rate, DOUBL[2] the other goods' rate; INTERI[0] 1 on an area
// manager's row) and the per-article rates that apply to it, by trimmed code,
// the first record of each code of PERCAGENTE_<id>.DAT: its DATA on the
// agent's own row, its VALORE1 (the area manager's) on a manager's row.
struct Beneficiario {
    REC_TABELLA riga;
    PerCodice<double> perArticolo;

    bool capoArea() const { return riga.INTERI[0] == 1; }
};

// The beneficiaries of an agent's statement, in the order of "AGENTI.TAB" (a
// missing file has none): the agent's own row, and every agent whose area
// manager he is with the manager's rates. A row is left out, and with it every
// document of its agent, only when none of its rates, default or per article,
// is above 0: an agent paid on other goods alone keeps his statement.
std::vector<Beneficiario> BENEFICIARI_PROVVIGIONI(std::int32_t agente);

// The commission rate of a line in percent: the row's bottle rate for a bottle
// (TIPO_CONTENITORE 0), its other goods' rate otherwise; the per-article rate of
// the line's code replaces it when above 0.0001.
double ALIQUOTA_PROVVIGIONE(const Beneficiario& beneficiario, const REC_DETTAGLIO& riga);

// What a counted line is worth: net quantity QUANTITA − RESO (the gifts play no
// part, not bounded below), taxable net quantity × PREZZO (the net unit price
// of the work line) and commission taxable × ALIQUOTA_IVA / 100, both rounded
// to 5 decimals; no VAT.
struct ValoriProvvigione {
    double quantita = 0;
    double imponibile = 0;
    double provvigione = 0;
};
ValoriProvvigione VALORI_PROVVIGIONE(const REC_DETTAGLIO& riga);

// The statement's lines in scan order: each year of the scan, the invoice
// registers 1 to 5, the deposits' FATTURE_ACC_<code> (6), the credit notes (7),
// file order within each. A document counts when it is not marked settled
// (unless included), its agent is a beneficiary and it passes the period test
// of the mode; its lines count unless of class 4 or priced within 0.000001 of
// 0. A counted line is the document line with LAVORO1 the register, LAVORO2 the
// running number of its document in the run, PREZZO the net unit price
// (negative on a credit note), DATA_DOC_ORIGINE, NUMERO_DOC_ORIGINE and NOTE the
// document's date, number and holder, SCORTA_MINIMA the collection date (the
// latest payment of an invoice paid in full, a credit note's own date, else 0),
// CODICE_VUOTO "(Capo area)" or blanks, ALIQUOTA_IVA the rate.
// "AGENTI.APP" and "PROVVIGIONI.DAT" are rewritten with what was found. A
// damaged register, lines, payments or rates file throws files::FileError
// naming it, before anything is written.
std::vector<REC_DETTAGLIO> RIGHE_PROVVIGIONI(const CriteriProvvigioni& criteri);

} // namespace dati

// The four leading lines ("";;" + the agent's name, the line of a blank and 22
// ";", the titles, that line again), then for each document its line and the
// lines of its goods, numbers with 5 decimals. No totals line.
void SCRIVI_CSV_PROVVIGIONI(const std::vector<REC_DETTAGLIO>& righe, const QString& agente, FileCsv& csv);

// The printout: A4 portrait, Times New Roman 9, a table from 45 "Z" left of the
// page's centre to 46 right of it, a bold heading per document, a line per
// counted line, the sums of taxables and commissions under the last.
class StampaProvvigioni : public report::ReportJob {
public:
    // `titolo`: "Provvigioni agente: " + the agent, the mode and the period.
    StampaProvvigioni(std::vector<REC_DETTAGLIO> righe, QString titolo, dati::ModoProvvigioni modo);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return m_titolo; }
    void draw(report::ReportCanvas& canvas) override;

private:
    std::vector<REC_DETTAGLIO> m_righe;
    QString m_titolo;
    dati::ModoProvvigioni m_modo;
};

// The form: the agent chosen by name among those of "AGENTI.TAB" (INTER1), the
// invoices issued or collected (TIPO), those already settled included or not
// (INCLUDI). A period that does not read or reaches a year without folder sends
// the focus back to the start date, a name not among the agents to INTER1;
// nothing runs then and nothing is said.
class TFACQ_PROVVIGIONI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFACQ_PROVVIGIONI();

    QComboBox* INTER1;
    ui::RadioGroup* TIPO;
    QCheckBox* INCLUDI;

    std::int32_t agente() const { return m_agente; }
    // The lines of the last statement.
    const std::vector<REC_DETTAGLIO>& righe() const { return m_righe; }
    // The title of the last printout.
    const QString& titolo() const { return m_titolo; }

protected:
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void FormShow() override;

private:
    std::vector<REC_TABELLA> m_agenti; // "AGENTI.TAB" as the form was shown
    std::int32_t m_agente = 0;
    std::vector<REC_DETTAGLIO> m_righe;
    QString m_titolo;
};

// "AGENTI.APP", "PROVVIGIONI.DAT" and "PROVVIGIONI.CSV" of the temporary folder.
QString PERCORSO_AGENTI_APP();
QString PERCORSO_PROVVIGIONI_DAT();
QString PERCORSO_PROVVIGIONI_CSV();

void MOSTRA_ACQ_PROVVIGIONI();
