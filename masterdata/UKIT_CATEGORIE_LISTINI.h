#pragma once

// What the price-list tools share: the table of the price-list categories
// "CATLISTINI.TAB" of DATI_GEN, whose names the general lists
// (LISTINO_<category>_G.DAT) and the customers' seats (REC_SEDE.LISEAN) use as
// their key, and the form whose two fields name a category each.

#include "platform/ui/Form.h"

#include <QString>

class QPushButton;
class QVBoxLayout;
namespace ui {
class TextEdit;
} // namespace ui

// The table of the categories, as a file name of DATI_GEN.
inline const QString TABELLA_CATEGORIE_LISTINI = QStringLiteral("CATLISTINI.TAB");

// Whether the name, trimmed, is a category of the table; an empty name is none.
bool CATEGORIA_IN_TABELLA(const QString& nome);

// A form whose first two fields name a category each: DALISTINO, the category
// the operation starts from, and ALISTINO, the one it leads to, both upper case
// with at most 20 characters. Beside each, its list button "..." ("mostra la
// tabella"), which takes no focus, clears the untouched flag and puts the name of
// the category picked into its field, which takes the focus back.
class TFCOPPIA_CATEGORIE : public ui::Form {
public:
    ui::TextEdit* DALISTINO;
    QPushButton* BDALISTINO;
    ui::TextEdit* ALISTINO;
    QPushButton* BALISTINO;

    // True when a category was picked.
    virtual bool BDALISTINOClick();
    bool BALISTINOClick();

protected:
    TFCOPPIA_CATEGORIE(const QString& nome, const QString& titolo, const QString& etichettaDa,
                       const QString& etichettaA);

    // The form's column: the two fields, then what the form adds below them.
    QVBoxLayout* colonna() const { return m_colonna; }
    // Both fields emptied, the focus in DALISTINO.
    void svuotaCategorie();

    // ALISTINO must name a category of the table (with `conListino`, one whose
    // name can name a list file), else `manca` is shown; then, whatever the
    // outcome, the two fields must name different categories, else `uguale`.
    bool destinazioneValida(const QString& manca, const QString& uguale, bool conListino = false) const;

private:
    QVBoxLayout* m_colonna;
};
