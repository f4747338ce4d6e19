#pragma once

// The packs (class 6): an article sold as one unit and made of a number of units
// of own beer (class 5) and bought finished goods (class 2). A pack is its record
// in "CODIFICHE.TAB", its default line <id>DSC.CDF and its composition <id>KIT.CDF,
// one record per component with the units of it in one pack, in the order of the
// article file. The three are saved and deleted as one unit of work under the
// lock of "CODIFICHE.TAB" (masterdata/UKIT_ARTICOLI.h); a modified pack keeps its id.
//
// The candidates are every article of class 2 or 5, listed in a grid that writes
// the units typed straight into the work file "CODIFICHE.APP"; they are read again
// from the article file each time the form is emptied. The sales account is kept
// from one pack to the next. Opened from the menu (DA_MENU) the form is emptied
// after each save; opened by another form it closes after the first, and
// ARTICOLO_NUOVO then holds the pack saved (its code padded), or an id of 0.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UKIT_GRIGLIA.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/ui/Form.h"

#include <optional>

class QLabel;
class QPushButton;
namespace ui {
class NumberEdit;
class StringGrid;
class TextEdit;
} // namespace ui

class TFTAB_COMPOSIZIONI : public ui::Form {
public:
    TFTAB_COMPOSIZIONI();

    QLabel* LMODCANC;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPushButton* BCOPIA;
    ui::TextEdit* DESCOD;
    ui::TextEdit* CEAN13;
    ui::TextEdit* DCEAN13;
    ui::TextEdit* UNIMIS;
    ui::NumberEdit* DATPRO;
    ui::TextEdit* ALIIVA;
    QPushButton* BALIIVA;
    QPushButton* BNALIIVA;
    ui::TextEdit* DALIIVA;
    ui::NumberEdit* PNCNVN;
    QPushButton* BPNCNVN;
    ui::TextEdit* DPNCNVN;
    ui::StringGrid* STGRID;
    QPushButton* BCONF;
    QPushButton* BCANCELLA;
    QPushButton* BSVUOTA;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    bool modifica() const { return m_inVista.has_value(); }

    void SVUOTA_FORM();
    void CODICEExit();
    void CEAN13Exit();
    void BCODICEClick();
    void BCOPIAClick();
    bool BCONFEnter();
    void BCONFClick();
    void BCANCELLAClick();
    // The checks of a confirmation, the pack built in ARTICOLO_NUOVO and its default
    // line in DETTAGLIO: 0 when all pass, else the first that failed (1 code,
    // 2 barcode of another article, 3 VAT code, 4 no units at all, 5 a new code
    // for a pack that stock or a price list holds), the focus on its field.
    int VALIDAZIONE();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    enum class Caricamento { Modifica, Copia };

    // The candidates rewritten from the article file with no units, and the packs'
    // work copy; the sales account of the first pack that has one when the field
    // is empty.
    void preparaCandidati();
    void carica(const REC_ARTICOLO& pacco, Caricamento come);
    // The article other than the pack on display that holds the barcode of the
    // field; none when it is free.
    std::optional<REC_ARTICOLO> barcodeOccupato() const;

    std::optional<REC_ARTICOLO> m_inVista; // the pack loaded for modification
    SessioneArticolo m_sessione;
    std::optional<GrigliaScrittura<REC_ARTICOLO>> m_griglia;
};

// The candidate components being edited, TEMP/"CODIFICHE.APP".
QString PERCORSO_CANDIDATI_COMPOSIZIONE();

void MOSTRA_TAB_COMPOSIZIONI();
