#pragma once

// The search of the products sold with the till-receipt takings of a period,
// by article, lot, description or note, VAT code, revenue account, deposit and
// payment mode: the list in the preview (landscape, "TIMES NEW ROMAN" 8) and
// "RIC_DETT_SCONTRINI.CSV" of the temporary folder. The registers are only read.

#include "sales/UKIT_INCASSI.h"

#include "platform/report/ReportJob.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;

namespace ui {
class RadioGroup;
} // namespace ui

namespace dati {

// The line filters of the search, as read from the form.
struct FiltroRigheIncasso {
    std::string codice; // trimmed; empty: every article
    std::string lotto;  // trimmed, as typed; empty: every lot
    std::string testo;  // trimmed, upper case; empty: every description and note
    int modalita = -1;  // the payment mode sought; -1: every mode
};

// Whether a line of a takings passes: its code, its lot as a word of the
// stored lot ("L1" finds L1 and XL1, not L12), the payment mode of the
// takings, and the text as a word of the line's description or else of the
// takings' note.
bool RIGA_INCASSO_PASSA(const FiltroRigheIncasso& filtro, const Incasso& incasso, const REC_DETTAGLIO& riga);

// The payment mode an option of "Modalità d'incasso" seeks, -1 for "TUTTI":
// "Contanti" is "cassa"; "ri.ba." and "RID" have no option of their own.
int MODALITA_DELL_OPZIONE(int opzione);

} // namespace dati

// The CSV of the lines that pass, each takings' amount and note on its first.
void SCRIVI_CSV_DETTAGLI_INCASSI(const std::vector<dati::Incasso>& incassi, const dati::FiltroRigheIncasso& filtro,
                                 FileCsv& csv);

// The list: a row per takings with a line that passes, under it its lines that
// pass, a rule after each takings; the totals of quantities, returns and
// amounts under the last.
class StampaDettagliIncassi : public report::ReportJob {
public:
    StampaDettagliIncassi(std::vector<dati::Incasso> incassi, dati::FiltroRigheIncasso filtro);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override;
    void draw(report::ReportCanvas& canvas) override;

private:
    std::vector<dati::Incasso> m_incassi;
    dati::FiltroRigheIncasso m_filtro;
};

class TFINCASSI_RIC_DETTAGLI : public TFRICERCA_SCONTRINI {
    Q_OBJECT
public:
    TFINCASSI_RIC_DETTAGLI();

    ui::TextEdit* CODICE;
    QPushButton* BARTICOLI;
    QPlainTextEdit* Memo1;
    ui::TextEdit* DESCOD;
    ui::TextEdit* CLOTTO;
    QComboBox* NUMSTR;
    ui::RadioGroup* TIPORD;

    void BARTICOLIClick();

    // The takings of the last search, none before the first.
    const std::vector<dati::Incasso>& incassi() const { return m_incassi; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;

private:
    void leggiCodice();
    void leggiAliquota();

    dati::FiltroRigheIncasso m_filtro;
    QString m_aliquota; // the VAT code sought, trimmed; "TUTTE" for every code
    std::vector<dati::Incasso> m_incassi;
};

// "RIC_DETT_SCONTRINI.CSV" of the temporary folder.
QString PERCORSO_RIC_DETT_SCONTRINI_CSV();

void MOSTRA_INCASSI_RIC_DETTAGLI();
