#pragma once

// The small balance "Bilancino" of a period, by competence (MODO 1: the
// documents dated in the period at their full value) or by cash (MODO 2: the
// documents paid in the period, each at the share of its total paid in it):
// income (sales invoices and credit notes, till takings) against costs
// (purchase documents), the taxes paid apart, and a detail line for each
// chart-of-accounts category ticked in the form's two lists.
//
// The computation is plain routines over the registers (namespace dati): the
// rows of "ENTRATE.DAT" and "USCITE.DAT" (REC_DOCUMENTO in the view
// VOCE_BILANCINO), the ticked categories "CONTI.dat" and, in cash mode, the
// last document's "TOTALI.APP", all made in memory and each written once into
// the temporary folder. Cash mode also reads the registers of the two years
// before the start year, so that a payment made in the period for a document
// of an earlier year counts; a detail line shows the sum of every row of its
// account.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
namespace ui {
class CheckList;
class DateEdit;
} // namespace ui

namespace dati {

// The kinds of a row (VOCE_BILANCINO.TIPO_VOCE).
inline constexpr char VOCE_FATTURE = 'E';   // sales invoices and credit notes, in ENTRATE.DAT
inline constexpr char VOCE_SCONTRINI = 'S'; // till takings, in ENTRATE.DAT
inline constexpr char VOCE_ACQUISTI = 'U';  // purchase documents, in USCITE.DAT
inline constexpr char VOCE_TASSE = 'T';     // taxes, in USCITE.DAT

// The view VOCE_BILANCINO over a REC_DOCUMENTO row.
char TIPO_VOCE(const REC_DOCUMENTO& voce);                      // ESIGIBILITA_IVA
inline double IMPONIBILE_VOCE(const REC_DOCUMENTO& voce) { return voce.SCADENZA_RATA_1; }
inline double IVA_VOCE(const REC_DOCUMENTO& voce) { return voce.SCADENZA_RATA_2; }
inline double CONTO_VOCE(const REC_DOCUMENTO& voce) { return voce.VALORE_ELENCO; }

struct ImportoBilancino {
    double imponibile = 0;
    double iva = 0;
};

// A line valued as the small balance values it: net quantity quantity -
// returned, not limited (purchase lines in competence mode: the quantity
// alone); counted when above 0, or when it has gifts charged with VAT; net
// price after both discounts; both rounded to 5 decimals; taxable = net price
// x net quantity to 2 decimals; VAT on the taxable plus the gifts' VAT, to 2
// decimals; lines of a credit-note register negated (`negativa`). Nothing for
// a line that counts nothing.
std::optional<ImportoBilancino> VALORE_RIGA_BILANCINO(const REC_DETTAGLIO& riga, bool netto, bool negativa);

// Accounts found within 0.00009 of a code, by an ordered index: the first
// account added (in order) that is that near, as a linear search from the start
// would find it.
class IndiceConti {
public:
    // The place of the first account near `conto`, or none.
    std::optional<std::size_t> trova(double conto) const;
    void aggiungi(double conto, std::size_t posto) { m_conti.emplace(conto, posto); }

private:
    std::multimap<double, std::size_t> m_conti;
};

// The rows of one work file, ENTRATE.DAT or USCITE.DAT, in the order of their
// first posting.
class VociBilancino {
public:
    // SOMMA_VOCE: the amounts added to the row of the same kind whose account
    // is within 0.00009, else a new row at the end with the account rounded to
    // 5 decimals.
    void SOMMA_VOCE(char tipo, double conto, const ImportoBilancino& importo);
    const std::vector<REC_DOCUMENTO>& righe() const { return m_righe; }

private:
    std::vector<REC_DOCUMENTO> m_righe;
    std::map<char, IndiceConti> m_indici;
};

struct Bilancino {
    bool cassa = false;
    Periodo periodo;
    std::vector<REC_TABELLA> conti;      // CONTI.dat: CHIRIF 1 revenue, 2 cost categories
    std::vector<REC_DOCUMENTO> entrate;  // ENTRATE.DAT
    std::vector<REC_DOCUMENTO> uscite;   // USCITE.DAT
    std::vector<REC_DETTAGLIO> totali;   // TOTALI.APP of the last document paid (cash mode)
};

// The ticked categories as CONTI.dat holds them: the revenue ones with CHIRIF
// 1, then the cost ones with CHIRIF 2, each in its table's order; `ricavi` and
// `costi` the places ticked in "CAT_RICAVI.TAB" and "CAT_COSTI.TAB".
std::vector<REC_TABELLA> CONTI_BILANCINO(const std::vector<int>& ricavi, const std::vector<int>& costi);

// The small balance of the period: the sales registers of each year (kinds 1
// to 5, "FATTURE_ACC_" of every deposit of CREA_ELENCO_MAGAZZINI, 7) and its
// takings, the purchase registers 12 to 16 and its taxes; in cash mode from
// two years before the start year. A register, lines or payments file missing
// counts nothing; a damaged one throws files::FileError naming it.
Bilancino CALCOLA_BILANCINO(bool cassa, const Periodo& periodo, std::vector<REC_TABELLA> conti);

// CONTI.dat, ENTRATE.DAT, USCITE.DAT and TOTALI.APP into the temporary folder,
// in one unit of work.
void SCRIVI_BILANCINO(const Bilancino& bilancino);

// The report's totals.
struct TotaliBilancino {
    ImportoBilancino entrate, fatture, scontrini, costi;
    double tasse = 0;
};
TotaliBilancino TOTALI_BILANCINO(const Bilancino& bilancino);

// A detail line's amounts: the sum of every row whose account is within
// 0.0000001 of the category's code; 0 when none.
ImportoBilancino DETTAGLIO_BILANCINO(const std::vector<REC_DOCUMENTO>& righe, double codice);

} // namespace dati

// The printout: A4 portrait on the page of reports/UKIT_PAGINA_PROSPETTO (no
// company box): the title with the period as typed, the table of the totals,
// then a line per ticked category.
class StampaBilancino : public report::ReportJob {
public:
    StampaBilancino(const dati::Bilancino& bilancino, QString dal, QString al);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return QStringLiteral("SCHEDA PERSONALE"); }
    // The heading: the kind of the summary and the period.
    QString previewTitle() const override;
    void draw(report::ReportCanvas& canvas) override;

private:
    const dati::Bilancino& m_bilancino;
    QString m_dal;
    QString m_al;
};

class TFBILANCINO : public ui::Form {
public:
    TFBILANCINO();

    QLabel* LDALLA;
    ui::DateEdit* DALLADATA;
    ui::DateEdit* ALLADATA;
    QLabel* lnota;
    ui::CheckList* CENTRATE;
    ui::CheckList* CUSCITE;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    // The period: both dates readable, the end not before the start, every year
    // of it one the program keeps a folder for (IMPOSTA_ANNO); else the focus on
    // the unreadable date or the start date, and false.
    bool CONTROLLA_PERIODO();
    bool BCONFEnter();
    void BCONFClick();

    // The printout of the last run; none after a run that failed.
    StampaBilancino* stampa() { return m_stampa.get(); }

protected:
    void FormShow() override;

private:
    // MODO 2 when the form was shown: cash, else competence.
    bool m_cassa = false;
    Periodo m_periodo;
    std::optional<dati::Bilancino> m_bilancino;
    std::unique_ptr<StampaBilancino> m_stampa;
};

void MOSTRA_BILANCINO();
