/*
 * Copies the price list of one category over that of another. Each field is checked when the user
 * leaves it, and both are checked again on entering the confirmation button. BCONFClick then does
 * the copy as one unit of work. The form closes when the operation ends without an error, also
 * when the source has no list and nothing was copied.
 */
#include "masterdata/UTAB_CATEGORIE_LISTINI_COPIA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_CATEGORIE_LISTINI.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace {

const QString MANCA_ORIGINE = QStringLiteral("Indicare la categoria da cui copiare il listino");
const QString MANCA_DESTINAZIONE = QStringLiteral("Indicare la categoria su cui copiare il listino");
const QString STESSA_CATEGORIA = QStringLiteral("La nuova categoria non può essere uguale alla precedente");

} // namespace

TFTAB_CATEGORIE_LISTINI_COPIA::TFTAB_CATEGORIE_LISTINI_COPIA()
    : TFCOPPIA_CATEGORIE(QStringLiteral("FTAB_CATEGORIE_LISTINI_COPIA"),
                         QStringLiteral("Copia il listino di una categoria su altra"),
                         QStringLiteral("Copia il listino della categoria:"), QStringLiteral("Sul listino della categoria:"))
{
    colonna()->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));
    ui::onExit(DALISTINO, [this] { DALISTINOExit(); });
    ui::onExit(ALISTINO, [this] { ALISTINOExit(); });
}

void TFTAB_CATEGORIE_LISTINI_COPIA::FormShow()
{
    svuotaCategorie();
}

bool TFTAB_CATEGORIE_LISTINI_COPIA::origineValida()
{
    // The category must be in the table; whether it has a list is looked at only during the copy.
    if (CATEGORIA_IN_TABELLA(DALISTINO->text()))
        return true;
    ui::information(MANCA_ORIGINE);
    return false;
}

void TFTAB_CATEGORIE_LISTINI_COPIA::DALISTINOExit()
{
    // While nothing has been typed, the user can leave the field, for instance to abandon the
    // form, without a message or being sent back.
    if (!untouched() && !origineValida())
        DALISTINO->setFocus();
}

void TFTAB_CATEGORIE_LISTINI_COPIA::ALISTINOExit()
{
    if (!untouched() && !destinazioneValida(MANCA_DESTINAZIONE, STESSA_CATEGORIA, true))
        ALISTINO->setFocus();
}

// Both checks run, each with its messages; the focus goes to the field of the
// first that failed.
bool TFTAB_CATEGORIE_LISTINI_COPIA::BCONFEnter()
{
    const bool origine = origineValida();
    const bool destinazione = destinazioneValida(MANCA_DESTINAZIONE, STESSA_CATEGORIA, true);
    if (!origine)
        DALISTINO->setFocus();
    else if (!destinazione)
        ALISTINO->setFocus();
    return origine && destinazione;
}

void TFTAB_CATEGORIE_LISTINI_COPIA::BCONFClick()
{
    if (untouched()) {
        DALISTINO->setFocus();
        return;
    }
    const auto origine = listini::PERCORSO_LISTINO_CATEGORIA(DALISTINO->text());
    const auto destinazione = listini::PERCORSO_LISTINO_CATEGORIA(ALISTINO->text());
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        // Both paths are optional and are dereferenced below, so the copy needs the two of them.
        if (!origine || !destinazione)
            return;
        ESEGUI_IN_UNITA(QStringLiteral("COPIA DEL LISTINO DI UNA CATEGORIA"), [&] {
            const files::RecordFile<REC_DETTAGLIO> sorgente(*origine, files::RecordFileBase::IfMissing::ReadEmpty);
            // A missing source reads as empty, so without this test the target's list would be
            // replaced with nothing.
            if (!sorgente.exists())
                return; // a category without a list copies nothing
            // The bytes are taken raw and in full, with no conversion of the records, before the
            // target is locked or opened.
            const std::vector<char> righe = sorgente.readAllRaw();
            // Declared before the target is opened, so the lock is held for the whole replacement.
            const BloccoFile blocco(*destinazione);
            // The view only points into righe, which must stay alive and unchanged until the call
            // returns.
            files::RecordFile<REC_DETTAGLIO>(*destinazione).replaceRaw({std::string_view(righe.data(), righe.size())});
        });
    });
    // After an error the form stays open with both categories still in their fields.
    if (fatto)
        accept();
}

void MOSTRA_TAB_CATEGORIE_LISTINI_COPIA()
{
    ui::Form::instance<TFTAB_CATEGORIE_LISTINI_COPIA>().showModal();
}
