#pragma once

// The article editor: the articles of classes 0 to 5 (MODO_SCELTA), one form whose
// fields follow the class. An article is its record in "CODIFICHE.TAB" and its
// default line <id>DSC.CDF (masterdata/UKIT_ARTICOLI.h, which also saves and
// deletes them as one unit of work, a modified article keeping its id).
//
// Opened from the menu (DA_MENU) it is emptied after each save for the next
// article; opened by another form it closes after the first save. Either way, once
// it is closed ARTICOLO_NUOVO holds the last article saved while it was open (its
// code padded), or an id of 0 when none was saved.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_RECORD.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/ui/Form.h"

#include <optional>

class QCheckBox;
class QFormLayout;
class QLabel;
class QPushButton;
namespace ui {
class NumberEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

class TFTAB_CODIFICHE : public ui::Form {
public:
    TFTAB_CODIFICHE();

    QLabel* LMODCANC1;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPushButton* BCOPIA;
    ui::TextEdit* DESCOD;
    ui::TextEdit* RICETT;
    QPushButton* BRICETT;
    QPushButton* BNRICETT;
    ui::TextEdit* UNIMIS;
    ui::NumberEdit* VOLUME;
    ui::NumberEdit* PESLOR;
    ui::NumberEdit* GRAPLA;
    ui::NumberEdit* GRAALC;
    ui::NumberEdit* NXCONF;
    ui::NumberEdit* DATPRO;
    ui::RadioGroup* TIPCON;
    ui::RadioGroup* CAUZIO;
    ui::TextEdit* PRODOG;
    QPushButton* BPRODOG;
    QPushButton* BNPRODOG;
    ui::TextEdit* DPRODOG;
    ui::TextEdit* ALIIVA;
    QPushButton* BALIIVA;
    QPushButton* BNALIIVA;
    ui::TextEdit* DALIIVA;
    ui::TextEdit* CEAN13;
    ui::TextEdit* DCEAN13;
    QCheckBox* IVAOMA;
    QCheckBox* ELENCO;
    ui::NumberEdit* PNCNAC;
    QPushButton* BPNCNAC;
    ui::TextEdit* DPNCNAC;
    ui::NumberEdit* IMPORT;
    ui::NumberEdit* DEDUCI;
    ui::NumberEdit* DETRAI;
    ui::NumberEdit* PNCNVN;
    QPushButton* BPNCNVN;
    ui::TextEdit* DPNCNVN;
    QPushButton* BCONF;
    QPushButton* BCANCELLA1;
    QPushButton* BSVUOTA;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    // The class being edited, set when the form is shown.
    std::int32_t classe() const { return m_classe; }
    bool modifica() const { return m_inVista.has_value(); }

    void SVUOTA_FORM();
    void CODICEExit();
    void BCODICEClick();
    void BCOPIAClick();
    bool BCONFEnter();
    void BCONFClick();
    void BCANCELLA2Click();
    // The checks of a confirmation, the article built in ARTICOLO_NUOVO and its
    // default line in DETTAGLIO: 0 when all pass, else the first that failed
    // (1 code, 2 beer type, 3 VAT code, 4 volume, 5 returnable empty, 6 a new code
    // another article holds, 7 a new code for an article that stock, a pack or a
    // price list holds), the focus on its field.
    int VALIDAZIONE();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    enum class Caricamento { Modifica, Copia };

    void applicaClasse();
    void carica(const REC_ARTICOLO& articolo, Caricamento come);
    void mostraVuotoARendere();
    void leggiNumeri();
    std::optional<REC_TABELLA> tipoBirra() const;
    bool controllaAliquota();
    bool controllaVuoto();
    bool controllaVolume();
    void mostraCifraControllo();
    bool nascosto(const QWidget* campo) const;
    // Exit checks run only once the user changed something.
    void allUscita(QWidget* campo, std::function<void()> controllo);

    std::int32_t m_classe = 0;
    std::optional<REC_ARTICOLO> m_inVista; // the article loaded for modification
    SessioneArticolo m_sessione;
    QFormLayout* m_articolo;
    QFormLayout* m_contabilita;
    LegameRecord<REC_ARTICOLO> m_legameArticolo;
    LegameRecord<REC_DETTAGLIO> m_legameRiga;
};

void MOSTRA_TAB_CODIFICHE();
