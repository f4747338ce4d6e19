/*
 * Edits the price-list categories through the shared code-table editor, holding the key to the
 * characters a category name may have. The pattern on STR200 restrains the typing, and componi
 * tests the whole name again before the base class fills the row.
 */
#include "masterdata/UTAB_CATEGORIE_LISTINI.h"

#include "core/UGLOBALI_LISTINI.h"
#include "masterdata/UKIT_CATEGORIE_LISTINI.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TextEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>

namespace {

const MembroTabella MEMBRO_CATEGORIE_LISTINI = {
    "FTAB_CATEGORIE_LISTINI",
    {{TABELLA_CATEGORIE_LISTINI, QStringLiteral("Categoria listino")}},
    QStringLiteral("Categoria"),
    listini::LUNGHEZZA_CATEGORIA,
    {},
    QStringLiteral("5"),
};

} // namespace

// The limit is taken from the same constant as the field's length, so the message follows it if it
// changes.
const QString CATEGORIA_NON_AMMESSA =
    QStringLiteral("Nome della categoria non valido: sono ammessi da 1 a %1 caratteri, solo lettere (A..Z) e cifre (0..9)")
        .arg(listini::LUNGHEZZA_CATEGORIA);

TFTAB_CATEGORIE_LISTINI::TFTAB_CATEGORIE_LISTINI()
    : TFTAB_CODICI(MEMBRO_CATEGORIE_LISTINI)
{
    STR200->setPattern(QRegularExpression(listini::MODELLO_CATEGORIA()));
    // A refused character gives no message; the note added below the field tells the user what is
    // allowed.
    STR200->setRefusal(ui::Refusal::Silent);
    LNOTA = ui::named(new QLabel(QStringLiteral("(caratteri ammessi: A..Z, 0..9)"), this), "LNOTA");
    campi().layout()->addRow(QString(), LNOTA);
}

// A category stored earlier with another character (a blank, say) may be shown
// and deleted, but not saved again under that name.
bool TFTAB_CATEGORIE_LISTINI::componi(REC_TABELLA& riga)
{
    if (!listini::CATEGORIA_AMMESSA(STR200->text())) {
        STR200->setFocus();
        ui::information(CATEGORIA_NON_AMMESSA);
        return false;
    }
    return TFTAB_CODICI::componi(riga);
}

void TFTAB_CATEGORIE_LISTINI::FormActivate()
{
    PREPARA_FORM();
}

void MOSTRA_TAB_CATEGORIE_LISTINI()
{
    ui::Form::instance<TFTAB_CATEGORIE_LISTINI>().showModal();
}
