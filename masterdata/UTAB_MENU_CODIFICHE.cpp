/*
 * Asks for the class of a new article and opens the editor that suits it. One click on an entry is
 * enough: RMENUClick passes the class on through the globals MODO_SCELTA and DA_MENU, closes the
 * chooser and shows the editor.
 */
#include "masterdata/UTAB_MENU_CODIFICHE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"

#include <QVBoxLayout>

TFTAB_MENU_CODIFICHE::TFTAB_MENU_CODIFICHE()
    : Form(QStringLiteral("FTAB_MENU_CODIFICHE"))
{
    setWindowTitle(QStringLiteral("Codifiche"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* colonna = new QVBoxLayout(this);
    RMENU = ui::named(new ui::RadioGroup(QString(),
                                         {QStringLiteral("Materie prime per le cotte"),
                                          QStringLiteral("Articoli per il condizionamento e imballaggi"),
                                          QStringLiteral("Prodotti finiti acquistati da altri e pronti per la rivendita"),
                                          QStringLiteral("Cespiti - Beni strumentali annortizzabili"),
                                          QStringLiteral("Altri costi o ricavi immateriali (servizi, lavori, utenze, "
                                                         "noleggi, altro)"),
                                          QStringLiteral("Unità di birra finita di produzione propria"),
                                          QStringLiteral("Composizioni - Confezioni di Unità")},
                                         1, this),
                      "RMENU");
    colonna->addWidget(RMENU);
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    connect(RMENU, &ui::RadioGroup::itemClicked, this, [this](int indice) { RMENUClick(indice); });
}

void TFTAB_MENU_CODIFICHE::FormActivate()
{
    // No entry starts out selected, so a choice made at an earlier showing does not appear as the
    // current one.
    RMENU->setItemIndex(-1);
}

// The chooser closes first: the editor opened next takes its place.
void TFTAB_MENU_CODIFICHE::RMENUClick(int indice)
{
    DA_MENU = false;
    // The position of the entry is itself the class number, compared below with TIPO_ARTICOLO::CB;
    // reordering the labels in the constructor would change the class. Both globals are set before
    // MOSTRA_FORM, so the editor finds them ready.
    MODO_SCELTA = indice;
    accept();
    MOSTRA_FORM(indice == TIPO_ARTICOLO::CB ? QStringLiteral("FTAB_COMPOSIZIONI") : QStringLiteral("FTAB_CODIFICHE"));
}

void MOSTRA_TAB_MENU_CODIFICHE()
{
    ui::Form::instance<TFTAB_MENU_CODIFICHE>().showModal();
}
