#pragma once

// The renaming of an article code: the article takes a new code, not held by
// any article, in the article file and in every file that refers to it by code:
// the price lists, the stock lots and journals of every deposit, the lines of the
// documents and brews of the years from 2014, the pack compositions, the recipes
// and the recurring expenses. The form asks for the old code, the new one and
// "SI".
//
// Each file changes as a unit of work of its own, under the lock its writers
// take, so no file is ever left half changed. The article record comes first,
// in the unit that also notes the renaming under way (FILE_CAMBI_CODICE of
// masterdata/UKIT_ARTICOLI.h), under the article file's lock: a new code that
// another workstation saved after the form checked it renames nothing. A
// renaming that stopped (a file that cannot be read or written stops it, naming
// the file) leaves the article under its new code and its old code kept for it;
// the same two codes typed again finish the work, the files already done
// holding no old code, and the note goes last.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_TABELLE.h"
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
    // The article of the old code, or the article a renaming of that code that
    // stopped already gave its new one, shown beside it; false, silently, when none.
    bool controllaVecchio();
    // A new code that is empty or another article's is refused, the latter with a
    // word. An article under a renaming that stopped takes only that renaming's
    // two codes: others are refused with their own word.
    bool controllaNuovo();
    void cambiaNomenclatura();

    std::optional<REC_ARTICOLO> m_articolo;
    std::optional<REC_TABELLA> m_cambio; // the renaming of the article that stopped

};

// Gives the article (as found by its code) the new code everywhere; given the
// article a renaming that stopped left under the new code, finishes it. False,
// with nothing written, when another article holds the new code, or it is kept
// for another renaming. A file that cannot be read or written stops the work
// (FileError).
bool CAMBIA_CODICE_ARTICOLO(const REC_ARTICOLO& articolo, const QString& nuovoCodice);

void MOSTRA_TAB_CN();
