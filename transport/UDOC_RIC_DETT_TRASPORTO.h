#pragma once

// The search of the lines of one register of transport documents (XAB, DDT of
// the seat or of a deposit, delivery notes) or of the orders dated in a period,
// by article code, lot, text of the descriptions and notes, revenue account
// and, for sales, customer: the list in the preview (landscape, "TIMES NEW
// ROMAN" 8) and "RIC_DETT_DOCUMENTI.CSV" of the temporary folder. The registers
// are only read.

#include "transport/UKIT_RICERCA_RIGHE.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class NumberEdit;
class TextEdit;
} // namespace ui

namespace dati {

// The filters of the search, as read from the form. A key is sought as a word
// (followed by a blank, the field's end counting as one); an empty key lets
// every line through.
struct CriteriDettagliTrasporto {
    std::int32_t cliente = 0; // 0: every party
    bool soloVendite = false; // only documents of causal 0
    std::string codice;       // trimmed; empty: every article
    std::string lotto;        // trimmed; empty: every lot
    std::string testo;        // trimmed, upper case; empty: every description and note
    double conto = 0;         // 0: every revenue account
};

// Whether a document's lines are looked at: its party and causal.
bool DOCUMENTO_DETTAGLI_PASSA(const CriteriDettagliTrasporto& criteri, const REC_DOCUMENTO& documento);
// Whether a line is listed: its code, its lot, its revenue account (within
// 9e-5), and the text in its description or notes, or else in the notes,
// payment notes or references of its document's general data.
bool RIGA_DETTAGLI_PASSA(const CriteriDettagliTrasporto& criteri, const REC_DETTAGLIO& riga,
                         const REC_DATI_DOCUMENTO& generali);

} // namespace dati

class TFDOC_RIC_DETT_TRASPORTO : public TFRICERCA_RIGHE_TRASPORTO {
    Q_OBJECT
public:
    TFDOC_RIC_DETT_TRASPORTO();

    QCheckBox* VENDITA;
    QPushButton* BLISTA;
    QPlainTextEdit* Memo2;
    ui::TextEdit* CODICE;
    QPushButton* BARTICOLI;
    QPlainTextEdit* Memo1;
    ui::TextEdit* CLOTTO;
    ui::TextEdit* DESCOD;
    ui::NumberEdit* PNCNVN;
    QPushButton* BCATEGO;
    ui::TextEdit* DPNCNVN;

    void VENDITAClick();
    void BLISTAClick();
    void BARTICOLIClick();
    void CODICEExit();
    void BCATEGOClick();

    // The filters read as the focus last entered BCONF.
    const dati::CriteriDettagliTrasporto& criteri() const { return m_criteri; }

protected:
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    // The article of the code typed, shown in Memo1; the code key.
    void cercaArticolo();

    std::int32_t m_cliente = 0;
    dati::CriteriDettagliTrasporto m_criteri;
};

// "RIC_DETT_DOCUMENTI.CSV" of the temporary folder.
QString PERCORSO_RIC_DETT_DOCUMENTI_CSV();

void MOSTRA_DOC_RIC_DETT_TRASPORTO();
