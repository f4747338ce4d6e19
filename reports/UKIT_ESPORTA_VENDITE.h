#pragma once

// What the exports of sales documents share, on the skeleton of every
// document export (stock/UKIT_ESPORTA_CSV): the invoices ("EXP_FATTURE.CSV"),
// the delivery notes ("EXP_NOTE_CONS.CSV") and the transport documents
// ("EXP_DOCUMENTI.CSV"). The customer's and shipping fields of a document's
// first line, the invoice that took a transport document, the litres of a
// line, and the running totals with their closing line:
//
//     TotaliEsportati totali;
//     dati::PER_OGNI_RIGA_DA_ESPORTARE(p, registri, [&](const auto& d, const auto& r, bool prima) {
//         if (prima) totali.aggiungi(d);
//         ... csv.numero(totali.litri(r), 3) ...
//     });
//     totali.scrivi(15, 33, csv);
//
// The period may span years: every year of it must be one the program keeps
// (ANNI_GESTITI), else the focus goes back to the from-date and nothing runs.

#include "core/UGLOBALI_TOTALI.h"
#include "masterdata/URIC_DITTE_DETTAGLI.h"
#include "stock/UKIT_ESPORTA_CSV.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// The invoice that took a transport document or delivery note: a blank, or
// its number, " del " and its date.
std::string FATTURA_DEL_DOCUMENTO(const REC_DOCUMENTO& documento);

// "Data ora sped.": when the pick-up day lies after day 40000, its date, " - "
// and its time as HH:mm:ss; a blank otherwise.
std::string DATA_ORA_SPEDIZIONE(const REC_DATI_DOCUMENTO& dati);

// The customer's fields of a first line: the holder's eight
// (CSV_TITOLARE_DOCUMENTO), "Cod.ele", "Cod.Dest.", "Destinazione" (the five
// lines joined by blanks), "Dal" (the deposit the goods leave).
void CSV_DESTINATARIO_VENDITA(const dati::DocumentoDaEsportare& d, FileCsv& csv);
// "Agente" (the agent's name, a blank without one), "Note", "Riferimenti".
void CSV_AGENTE_NOTE_VENDITA(const dati::DocumentoDaEsportare& d, const NomiAgenti& agenti, FileCsv& csv);
// "Aspetto", "Mezzo", "Porto", "Colli", "Netto" and "Lordo" with 5 decimals,
// "Data ora sped.", "Vettore", "T.Pag." (the e-invoice payment mode).
void CSV_SPEDIZIONE_VENDITA(const dati::DocumentoDaEsportare& d, FileCsv& csv);
// The fields of a transport document's or delivery note's line from
// "Fattura" (FATTURA_DEL_DOCUMENTO) to "Omaggi": the article's
// (CSV_ARTICOLO_DOCUMENTO), "%IVA" with 2 decimals and " (S)" after it under
// split payment, "Pr.Unit." with 5, "Quantità" and "Reso" with 3, "Omaggi"
// with 3 and " (+IVA)" after it when the gifts carry VAT.
void CSV_RIGA_TRASPORTO(const dati::DocumentoDaEsportare& d, const REC_DETTAGLIO& riga, FileCsv& csv);

// The litres and the document totals of an export, summed as it runs.
class TotaliEsportati {
public:
    // The document's total, taxable and VAT (dati::TOTALI_DEL_DOCUMENTO), all
    // three negative when `negativi` (a credit note among invoices), added to
    // the sums; a document they refuse throws TotaliRifiutati naming it.
    const dati::Totali& aggiungi(const dati::DocumentoDaEsportare& d, bool negativi = false);
    // The totals of the document added last, as added.
    const dati::Totali& documento() const { return m_documento; }
    // The litres of a line, (gifts + quantity - returned) x the volume of a
    // unit, added to their sum.
    double litri(const REC_DETTAGLIO& riga);

    // The closing line: a blank and `primaDeiLitri` semicolons, the litres with
    // 5 decimals, `primaDelTotale` semicolons, the sums of the totals, taxable
    // amounts and VAT with 2 decimals, each followed by ";".
    void scrivi(int primaDeiLitri, int primaDelTotale, FileCsv& csv) const;

private:
    dati::Totali m_documento;
    double m_litri = 0;
    double m_totale = 0;
    double m_imponibile = 0;
    double m_iva = 0;
};

// The form of a sales export: the labels "... dal" and "al ", the manual page
// of the mode, the period checked for years the program keeps; MODO kept as
// the form is shown, and under the mode that works on the deposit chosen
// before (DEPOSITO_CORRENTE) that deposit's code and name.
class TFESPORTA_CSV_VENDITE : public TFESPORTA_CSV {
    Q_OBJECT
protected:
    // `modoDeposito`: the mode of the chosen deposit; 0 for none.
    TFESPORTA_CSV_VENDITE(const QString& nomeForm, const QString& nomeCsv, const QString& etichettaDal,
                          std::int32_t modoDeposito, std::function<QString()> pagina);

    void FormShow() override;
    bool leggiCriteri() override;
    std::int32_t deposito() const override { return m_deposito; }

    std::int32_t modo() const { return m_modo; }
    const QString& nomeDeposito() const { return m_nomeDeposito; }

private:
    std::int32_t m_modoDeposito;
    std::int32_t m_modo = 0;
    std::int32_t m_deposito = 0;
    QString m_nomeDeposito;
};
