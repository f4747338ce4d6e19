#pragma once

// The renaming of an article code: the article takes a new code, not held by
// any article, in the article file and in every file that refers to it by code:
// the price lists, the stock lots and journals of every deposit, the lines of the
// documents and brews of the years from 2014, the pack compositions, the recipes
// and the recurring expenses. The form asks for the old code, the new one and
// "SI".
//
// Each file changes as a unit of work of its own, under the lock its writers
// take, so no file is ever left half changed. The article record comes last: a
// renaming that stopped (a file that cannot be read or written stops it, naming
// the file) leaves the article under its old code, and the same two codes typed
// again finish the work, the files already done holding no old code.

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/ui/Form.h"

#include <optional>

class QLabel;
class QPushButton;
namespace ui {
class TextEdit;
}

class TFTAB_CN : public ui::Form {
public:
    TFTAB_CN();

    QLabel* Label1;
    QLabel* Label2;
    ui::TextEdit* VECCHIO;
    QPushButton* BCODICE;
    ui::TextEdit* TABDESCOD;
    ui::TextEdit* NUOVO;
    ui::TextEdit* ECONF;
    QLabel* LCANC;
    QPushButton* BABBANDONA;

    void BCODICEClick();
    void VECCHIOExit();
    void NUOVOExit();
    void ECONFExit();

protected:
    void FormShow() override;

private:
    // The article of the old code, shown beside it; false, silently, when none.
    bool controllaVecchio();
    // A new code that is empty or another article's is refused, the latter with a word.
    bool controllaNuovo();
    void cambiaNomenclatura();

    std::optional<REC_ARTICOLO> m_articolo;
};

// Gives the article (as found by its code) the new code everywhere. False when,
// at the last step, another article holds the new code: the article then keeps
// its old one. A file that cannot be read or written stops the work (FileError).
bool CAMBIA_CODICE_ARTICOLO(const REC_ARTICOLO& articolo, const QString& nuovoCodice);

void MOSTRA_TAB_CN();
