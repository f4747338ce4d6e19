#pragma once

// The filter forms of the product grids: the lines of "DETTAGLI.DAT" whose code,
// lot or description hold a text are copied into "FILTRO.DAT" and edited there;
// "Aggiungi i prodotti selezionati" puts each row with something entered, or
// cleared to nothing from a line that had something, back in place of the first
// line of its code and lot. Rows not added are lost when the form closes.
// TFGRIGLIA_FILTRO serves the price grid (re-pricing the filter's rows among
// themselves, a general discount for all of them), TFGRIGLIA_FILTRO_QUANTITA the
// quantity grid.

#include "core/UGRIGLIA_BASE.h"

namespace ui {
class NumberEdit;
class TextEdit;
} // namespace ui

class TFGRIGLIA_FILTRO : public TFGRIGLIA_BASE {
    Q_OBJECT
public:
    TFGRIGLIA_FILTRO();

    ui::TextEdit* LFILTRO;
    QPushButton* BTROVA = nullptr;
    QPushButton* BABBANDONA = nullptr;
    ui::NumberEdit* SCONTOGEN = nullptr;

    void BTROVAClick();
    void BCONFClick();
    void BABBANDONAClick();
    void AZZERA_FILTRO();

protected:
    TFGRIGLIA_FILTRO(const QString& nome, bool prezzi);
    void FormShow() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

class TFGRIGLIA_FILTRO_QUANTITA : public TFGRIGLIA_FILTRO {
    Q_OBJECT
public:
    TFGRIGLIA_FILTRO_QUANTITA();
};

namespace dati {
// Whether a line holds the text (upper case) in its code, its lot (each as
// stored) or its description upper-cased.
bool RIGA_CONTIENE(const REC_DETTAGLIO& riga, const QString& testo);
// The lines with each filter row in place of the first line of its code and lot,
// when either has something entered (quantity + gifts + returns above 0, gifts
// left out with `senzaOmaggi`): a row entered is added, a row cleared to 0
// clears its line.
std::vector<REC_DETTAGLIO> RIPORTA_FILTRO(std::vector<REC_DETTAGLIO> righe, const std::vector<REC_DETTAGLIO>& filtro,
                                          bool senzaOmaggi);
} // namespace dati
