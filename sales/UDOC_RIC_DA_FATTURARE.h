#pragma once

// The transport documents not yet invoiced: the XABs and DDTs of the seat and
// of every deposit dated within a period, of one customer or all, that no
// deferred invoice has taken, with their totals. Shown in the preview and
// written into "RIC_DOCUMENTI.CSV" of the temporary folder; the registers are
// only read.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/report/ReportJob.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace dati {

// A document listed: its register record as stored with SCADENZA_RATA_1 the
// total, SCADENZA_RATA_2 the taxable and SCADENZA_RATA_3 the VAT of its lines,
// and the town and province of its general data <id>.DGD as stored (blank
// without one). Copied as bytes: a search of years holds tens of thousands.
struct DocumentoDaFatturare {
    REC_DOCUMENTO documento;
    ShortString<60> localita{};
    ShortString<2> provincia{};
};

// The documents of the period (its two days included, dates compared as
// stored) of causal 0 or 1 and NUMERO_COLLEGATO 0, of the customer when one is
// given: the years from the later to the earlier, in each the registers "XAB",
// "DDT" and DDT_<code> of every deposit of CREA_ELENCO_MAGAZZINI, each in its
// order. Also written into "DOCUMENTI.DAT" of the temporary folder. A document
// whose totals are refused (a sixth VAT rate) throws TotaliRifiutati naming it,
// and nothing is written.
std::vector<DocumentoDaFatturare> DOCUMENTI_DA_FATTURARE(const Periodo& periodo,
                                                        std::optional<std::int32_t> cliente);

} // namespace dati

// The CSV of the documents: its two heading lines and a line per document.
void SCRIVI_CSV_DA_FATTURARE(const std::vector<dati::DocumentoDaFatturare>& documenti, FileCsv& csv);

// The printout: A4 portrait, "TIMES NEW ROMAN" 9, widths in "Z"; on each page the
// title with the moment of the search and the column headings; a row per
// document, the holder fitted from 9.5 down to 4.5 points; the totals after
// the last row, the VAT total the sum of the VAT column.
class StampaDaFatturare : public report::ReportJob {
public:
    StampaDaFatturare(std::vector<dati::DocumentoDaFatturare> documenti, const QDateTime& momento);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return m_titolo; }
    void draw(report::ReportCanvas& canvas) override;

private:
    QString m_titolo;
    std::vector<dati::DocumentoDaFatturare> m_documenti;
};

class TFDOC_RIC_DA_FATTURARE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFDOC_RIC_DA_FATTURARE();

    QPushButton* BLISTA;
    QPlainTextEdit* Memo1;

    void BLISTAClick();

    // The documents of the last report, none before the first.
    const std::vector<dati::DocumentoDaFatturare>& documenti() const { return m_documenti; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    bool daCercare() const override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    struct Criteri {
        std::int32_t cliente = 0; // 0: every customer
        double dal = 0;
        double al = 0;
        bool operator==(const Criteri&) const = default;
    };

    std::int32_t m_cliente = 0;
    Criteri m_criteri;                   // read as the focus entered BCONF
    std::optional<Criteri> m_ultimaStampa; // those of the last report, none since the form opened
    std::vector<dati::DocumentoDaFatturare> m_documenti;
};

// "RIC_DOCUMENTI.CSV" and "DOCUMENTI.DAT" of the temporary folder.
QString PERCORSO_RIC_DOCUMENTI_CSV();
QString PERCORSO_DOCUMENTI_DA_FATTURARE();

void MOSTRA_DOC_RIC_DA_FATTURARE();
