#pragma once

// The invoice line search: the lines of the issued invoices and credit notes
// of a period (the registers by MODO) by customer, agent, province, article
// code, lot, text of the descriptions and notes and revenue account, with
// quantity, gifts, net unit price and amount of each line; in the preview
// (landscape) and in "RIC_DETT_FATTURE.CSV" of the temporary folder. The
// documents looked at are the work list "DOCUMENTI.DAT". The registers are
// only read.

#include "reports/UKIT_RICERCA_FATTURE.h"
#include "stock/UKIT_ELENCHI.h"
#include "transport/UDOC_RIC_DETT_TRASPORTO.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace ui {
class NumberEdit;
class TextEdit;
} // namespace ui

namespace dati {

// The registers and caption of the search opened with that MODO.
const ModoRicercaFatture& MODO_RIC_DETTAGLI(std::int32_t modo);

// A document with a line listed.
struct DocumentoDettagli {
    double data = 0;
    QString numero;          // "12/6_10000", at most 12 characters
    QString titolare;        // as printed on its first line
};

// A line listed, with its figures as the CSV writes them.
struct RigaDettagli {
    std::uint32_t documento = 0; // in the documents listed
    bool prima = false;          // its document's first line listed
    std::string descrizione;     // code, lot, description and notes (Windows-1252)
    double quantita = 0;         // net of returns; negative on a credit note
    double omaggi = 0;
    double prezzo = 0;           // net of the two discounts, 5 decimals
    double importo = 0;
};

struct DettagliFatture {
    std::vector<DocumentoDettagli> documenti;
    std::vector<RigaDettagli> righe;
    double quantita = 0;
    double omaggi = 0;
    double importi = 0;
};

// The number text of a line search: the number, "/" and the register's suffix
// when it has one (credit notes too), "_" and the deposit of an accompanying
// invoice out of the seat; at most 12 characters. Reads SUFFISSI_REGISTRI.
QString NUMERO_DETTAGLI_FATTURE(const REC_DOCUMENTO& documento);

// The figures of a line: net unit price (the two discounts, rounded to 5
// decimals), quantity net of the returned one, gifts, amount; on a credit note
// the quantity and gifts negative.
RigaDettagli VALORI_RIGA_FATTURA(const REC_DOCUMENTO& documento, const REC_DETTAGLIO& riga);

// The search: the documents of the mode's registers passing the customer and
// agent filters (the work list "DOCUMENTI.DAT", in the registers' order), and
// of them the lines passing the line filters and the province, each written
// into the CSV (its two leading lines first).
DettagliFatture RICERCA_DETTAGLI_FATTURE(const Periodo& periodo, const ModoRicercaFatture& modo,
                                         const CriteriFatture& criteri, const CriteriDettagliTrasporto& righe,
                                         FileCsv& csv);

ElencoStock ELENCO_DETTAGLI_FATTURE(const DettagliFatture& trovati, const QString& titolo);

} // namespace dati

class TFFAT_RIC_DETTAGLI : public TFRICERCA_FATTURE {
    Q_OBJECT
public:
    TFFAT_RIC_DETTAGLI();

    ui::TextEdit* CODICE;
    QPushButton* BARTICOLI;
    QPlainTextEdit* Memo1;
    ui::TextEdit* CLOTTO;
    ui::TextEdit* DESCOD;
    ui::NumberEdit* PNCNVN;
    QPushButton* BCATEGO;
    ui::TextEdit* DPNCNVN;

    void BARTICOLIClick();
    void CODICEExit();
    void BCATEGOClick();

    // The line filters read when the focus last entered BCONF.
    const dati::CriteriDettagliTrasporto& criteriRighe() const { return m_righe; }
    // The lines and the list of the last search; none before the first.
    const dati::DettagliFatture* trovati() const { return m_trovati.get(); }
    std::optional<ElencoStock> elenco() const;

protected:
    void FormShow() override;
    bool leggiAltriCriteri(dati::CriteriFatture& criteri) override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    dati::CriteriDettagliTrasporto m_righe;
    std::shared_ptr<const dati::DettagliFatture> m_trovati;
};

QString PERCORSO_RIC_DETT_FATTURE_CSV();
void MOSTRA_FAT_RIC_DETTAGLI();
