#pragma once

// The loads and unloads of one article in the journal of one year, as a text
// table: the date and code in ARTICOLO_NUOVO, the description in ARTICOLO, the
// journal of the main warehouse or of DEPOSITO_CORRENTE as TIPO_MAGAZZINO says.

#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The table's lines, its two header lines first: every movement of the journal
// whose trimmed code is `codice` (every movement for an empty code), in file
// order. A journal that cannot be read gives the header only.
QStringList RIGHE_MOVIMENTI_PRODOTTO(const QString& giornale, const QString& codice);

class TFPROD_MOSTRA_MOV_MAGAZZINO : public ui::Form {
public:
    TFPROD_MOSTRA_MOV_MAGAZZINO();

    QLabel* LARTICOLO;
    QPlainTextEdit* RIEP;
    QPushButton* BABBANDONA;

protected:
    void FormShow() override;
};
