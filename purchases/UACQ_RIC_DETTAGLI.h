#pragma once

// The purchase line search: the lines of the purchase documents of one kind, or
// of kinds 11 to 16 ("Ricerca dettagli di tutti i costi", MODO 19), registered
// in a period, of one supplier or all, filtered by article code, lot, cost
// account and a word of the line's description or notes or of the document's
// notes. The documents of the period and supplier go into "DOCUMENTI.DAT" of
// the temporary folder as read, the lines into "RIC_DETT_ACQUISTI.CSV" and a
// landscape list with the totals of quantities, gifts and amounts. The
// registers, lines and general data are only read.
//
// Also what the tax-payment search shares with it: the cost account field with
// its list, and the word sought.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

class FileCsv;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class FieldColumn;
class NumberEdit;
class TextEdit;
} // namespace ui

namespace dati {

// A cost account sought: 0 takes every line; otherwise a value within 9e-5.
bool CONTO_CERCATO(double filtro, double conto);

// A word sought in texts as stored: trimmed and upper-cased when made; empty, it
// is in every text. It stands in a field where a blank, or the field's end,
// follows it, the field upper-cased (CONTIENE_PAROLA).
class ParolaCercata {
public:
    explicit ParolaCercata(const QString& testo);
    template <class Campo>
    bool in(const Campo& campo) const
    {
        return in(campo.bytes(), campo.capacity);
    }
    bool in(std::string_view campo, std::size_t capacita) const;
    bool vuota() const { return m_parola.empty(); }

private:
    std::string m_parola; // Windows-1252
};

struct CriteriDettagliAcquisti {
    Periodo periodo;
    std::int32_t modo = 19;      // a purchase kind 11 to 16, or 19: kinds 11 to 16 in this order
    std::int32_t fornitore = 0;  // a party id; 0 every supplier
    QString codice;              // the article code, compared trimmed; empty every code
    QString lotto;               // a word of the lot; empty every lot
    double conto = 0;            // the cost account; 0 every account
    QString testo;               // a word of the description, the line's or the document's notes
};

// A line listed, with what the list prints of its document: the holder on a
// document's first line only; the numbers formatted when the list is made.
struct RigaDettaglioTrovata {
    QString data;        // of registration
    QString numero;      // of registration
    QString titolare;
    QString riferimento; // the supplier's number and date
    QString descrizione; // code, lot, description and notes, at most 120 characters
    double quantita = 0;
    double omaggi = 0;
    double prezzo = 0;
};

// What a search found: the lines listed and their totals; the rows stay where
// they were put as more are found (a deque), none copied as it grows.
struct DettagliAcquistiTrovati {
    std::deque<RigaDettaglioTrovata> righe;
    std::size_t documenti = 0;      // the documents of the period and supplier
    double quantita = 0;
    double omaggi = 0;
    double importo = 0;             // quantity x unit price, no discount
};

// Every year of the period the program manages, the registers of MODO in file
// order: the documents dated in the period, of the supplier, written into
// "DOCUMENTI.DAT" as read (replacing it); of each, its lines that pass the
// filters, into the CSV (the heading first) and the rows. The holder stands on
// a document's first row listed only, its notes on its first CSV line only.
DettagliAcquistiTrovati DETTAGLI_ACQUISTI_CERCATI(const CriteriDettagliAcquisti& criteri, FileCsv& csv);

} // namespace dati

// The landscape list of the line and tax-payment searches, with no column yet:
// A4 landscape, "TIMES NEW ROMAN" 8, a table 160 "Z" wide centred on the page
// under the caption, its frame in a pen of width 2; a text that does not fit
// its column shrunk through ADATTA_ORIZZONTALE.
ElencoStock ELENCO_ORIZZONTALE(const QString& caption);
inline const report::FontSizes ADATTA_ORIZZONTALE{8, 4.5, 0.5};

// The list of the lines: a row a line, the totals under the last row.
ElencoStock ELENCO_DETTAGLI_ACQUISTI(const dati::DettagliAcquistiTrovati& trovati, const QString& caption);

// The cost account of a search: PNCNAC typed or picked from "CAT_COSTI.TAB" with
// "&Elenca" (BCATEGO), its description in DPNCNAC.
class CampoConto {
public:
    ui::NumberEdit* PNCNAC = nullptr;
    QPushButton* BCATEGO = nullptr;
    ui::TextEdit* DPNCNAC = nullptr;

    void crea(QWidget* form, ui::FieldColumn& campi);
    // The account typed looked up: its description, or "NESSUN PIANO DEI CONTI
    // SELEZIONATO" and the field emptied. The account sought, 0 for none.
    double leggi();
    void BCATEGOClick();
    void azzera();
};

// The form, opened by A_ACQ_RIC_DETTAGLI with MODO the kind searched.
class TFACQ_RIC_DETTAGLI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFACQ_RIC_DETTAGLI();

    ui::TextEdit* CODICE;
    QPushButton* BARTICOLI;
    QPlainTextEdit* Memo1;
    ui::TextEdit* DESCOD;
    ui::TextEdit* CLOTTO;
    CampoConto conto;
    QPushButton* BLISTA;
    QPlainTextEdit* Memo2;

    void CODICEExit();
    void BARTICOLIClick();
    void BLISTAClick();

    // What the last search found.
    const dati::DettagliAcquistiTrovati& trovati() const { return m_trovati; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    dati::CriteriDettagliAcquisti m_criteri;
    std::int32_t m_fornitore = 0;
    dati::DettagliAcquistiTrovati m_trovati;
};

// "RIC_DETT_ACQUISTI.CSV" and "DOCUMENTI.DAT" of the temporary folder.
QString PERCORSO_RIC_DETT_ACQUISTI_CSV();
QString PERCORSO_DOCUMENTI_DETTAGLI_ACQUISTI();

void MOSTRA_ACQ_RIC_DETTAGLI();
