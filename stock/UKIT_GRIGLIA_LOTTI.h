#pragma once

// The lot grid of the stock and production editors: the stock lots a form takes
// quantities from, with the quantity taken typed into the last column.
//
// The form writes every lot it offers into its list (a work file: "SCARICO.APP",
// "COTTA.APP"), each with the quantity available and the quantity taken; the
// grid shows the lots of the list that pass the filter, copied into the view
// file ("VIDEO.APP"), row n being record n. Each key typed into a quantity is
// read with the grid's decimals: up to the quantity available plus the grid's
// tolerance it is taken, into the row's record of the view and into the first
// lot of the list with the same code and lot, so a change of the filter loses
// nothing; above it "Quantità superiore alla giacenza" is shown and the row, in
// the view and in the list, and its cell go back to what they were when the edit
// of the cell began (the 30 typed on the way to a refused 300 is not kept).
//
//     m_lotti.emplace(STGRID, ImpostazioniGrigliaLotti{...}, BCONF);
//     m_lotti->filtra(FILTRO->text());

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UKIT_GRIGLIA.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ui {
class StringGrid;
}

struct ImpostazioniGrigliaLotti {
    QString elenco; // every lot offered, in the form's order
    QString video;  // the lots shown
    std::vector<ColonnaGriglia<REC_ARTICOLO>> colonneFisse;
    QString titoloQuantita;
    int larghezzaQuantita = 80;
    double REC_ARTICOLO::*disponibile = &REC_ARTICOLO::VALORE1;
    double REC_ARTICOLO::*preso = &REC_ARTICOLO::QUANTITA;
    int decimali = 5;
    double tolleranza = 0.00001;
    // A quantity shows in its cell from this on.
    double minimoMostrato = 0.000009;
    int lunghezzaMassima = 10;
    ui::Refusal rifiuto = ui::Refusal::Silent;
};

// The text of a quantity in a lot grid: automatic decimals, empty below the least shown.
QString TESTO_QUANTITA_LOTTO(double quantita, double minimoMostrato);

// The lots a lot grid offers: a copy of each lot of the stock file that `offerto`
// takes, in the file's order, with the description its article has today (when
// its code is an article), its stock in VALORE1 and 0 taken in QUANTITA. The
// stock file is only read.
std::vector<REC_ARTICOLO> LOTTI_OFFERTI(const QString& percorsoGiacenze,
                                        const std::function<bool(const REC_ARTICOLO&)>& offerto);

// The rows of a view: the lots whose upper-cased description holds the filter, or
// else whose code does; every lot for a filter not above "!" once trimmed.
std::vector<REC_ARTICOLO> FILTRA_LOTTI(const std::vector<REC_ARTICOLO>& lotti, const QString& filtro);

class GrigliaLotti {
public:
    GrigliaLotti(ui::StringGrid* griglia, ImpostazioniGrigliaLotti impostazioni, QWidget* dopoUltimaRiga);

    // Writes the view of the list's lots that pass the filter, and that `ammesso`
    // takes when given (the lots of a recipe), and shows it.
    void filtra(const QString& filtro, const std::function<bool(const REC_ARTICOLO&)>& ammesso = {});

    // After each key in a quantity, whether it was taken or not.
    void impostaDopoCambio(std::function<void(int riga)> dopo) { m_dopoCambio = std::move(dopo); }
    // After a key whose quantity was taken, with the lot as the view now holds it
    // (the warning of an expired lot).
    void impostaDopoPresa(std::function<void(const REC_ARTICOLO&)> dopo) { m_dopoPresa = std::move(dopo); }

    GrigliaScrittura<REC_ARTICOLO>& griglia() { return *m_griglia; }
    const ImpostazioniGrigliaLotti& impostazioni() const { return m_impostazioni; }

private:
    bool prendi(REC_ARTICOLO& riga, const QString& testo) const;
    // The quantity taken of a row of the view into its lot of the list.
    void riportaNellElenco(int riga);

    ImpostazioniGrigliaLotti m_impostazioni;
    std::optional<GrigliaScrittura<REC_ARTICOLO>> m_griglia;
    // For each row of the view, the place of its lot in the list.
    std::vector<std::int64_t> m_postoNellElenco;
    std::function<void(int)> m_dopoCambio;
    std::function<void(const REC_ARTICOLO&)> m_dopoPresa;
};
