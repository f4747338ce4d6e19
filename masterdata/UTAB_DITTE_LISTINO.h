#pragma once

// Moves a group of customers to another price-list category: the customers of a
// category (ticked), or every customer (unticked), listed with the category each
// has now; the ticked ones get the new category in the seat record of their
// <id>.DTT, and nothing else of it changes. Their own price lists and the
// category lists are not touched.
//
// The work list TEMP/"DITTE.DAT" holds a copy of each customer listed, in the
// order of the party file, with REC_DITTA.ANNOTA replaced by his category: the
// position of a record is the index of its line.

#include "masterdata/UKIT_CATEGORIE_LISTINI.h"

namespace ui {
class CheckList;
}

class TFTAB_DITTE_LISTINO : public TFCOPPIA_CATEGORIE {
public:
    TFTAB_DITTE_LISTINO();

    ui::CheckList* ELENCO;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    QPushButton* BCONF;
    QPushButton* BABBAN;

    void DALISTINOExit();
    void ALISTINOExit();
    bool BDALISTINOClick() override;
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    // The source field names a category, or becomes "*.*TUTTI" (every customer);
    // the list is built again when that differs from the filter it shows.
    void applicaFiltro();
    void costruisciElenco();

    QString m_filtro;
};

// Every customer, in the source field of the form.
inline const QString TUTTI_I_CLIENTI = QStringLiteral("*.*TUTTI");

void MOSTRA_TAB_DITTE_LISTINO();
