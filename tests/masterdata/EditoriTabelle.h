#pragma once

// What the tests of the table editors share: a fresh data folder with the main
// window and its menu, this folder's forms registered, the forms and message
// boxes of the test scripted, and the table files read back.

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UPRINCIPALE.h"

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>

class QLineEdit;

#include <functional>
#include <vector>

namespace ui {
class Form;
}

// The menu items the tests use, by their action number.
namespace voce {
constexpr int CONTI_CORRENTI = 2;
constexpr int MODIFICA_DITTA = 5;
constexpr int CANCELLA_DITTA = 6;
constexpr int ALTRI_DEPOSITI = 9;
constexpr int VETTORI = 11;
constexpr int ALIQUOTE_IVA = 12;
constexpr int NATURA = 13;
constexpr int MODALITA_PAGAMENTO = 14; // the four tables of FTAB_VARIE: 14 to 17
constexpr int REGIMI_FISCALI = 17;
constexpr int CATEGORIE_LISTINI = 21;
constexpr int LISTINO_CLIENTE = 24;
constexpr int CANCELLA_LISTINO_CLIENTE = 25;
constexpr int IVA_LISTINO_CLIENTE = 26;
constexpr int STAMPA_LISTINO_CLIENTE = 27;
constexpr int ASPETTO_BENI = 18;
constexpr int RESP_TRASPORTO = 19;
constexpr int FASI_LAVORAZIONE = 36;
constexpr int TIPI_BIRRA = 37;
constexpr int RICETTE = 38;
constexpr int GRUPPI_COSTI = 39;
constexpr int CATEGORIE_COSTI = 40;
constexpr int GRUPPI_RICAVI = 41;
constexpr int CATEGORIE_RICAVI = 42;
constexpr int CALCOLO_COSTI = 54;
constexpr int LISTINO_MOD_IVA = 194;
constexpr int VUOTI = 323;
constexpr int DITTE_LISTINO = 384;
constexpr int COPIA_LISTINO = 385;
constexpr int NOTE = 365;
} // namespace voce

class EditoriTabelle : public testing::Test {
protected:
    EditoriTabelle();
    void TearDown() override;

    // The user chooses the menu item of that action number; `forms` drives the
    // forms it opens.
    void dalMenu(int azione);

    // The user opens the editor F from the menu, does what `utente` says and
    // leaves it, unless it closed itself. Each of the report previews expected
    // meanwhile is counted in `anteprime` and closed.
    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente, int anteprimePreviste = 0)
    {
        forms.then<F>([&](F& f) {
            activate(f);
            utente(f);
            if (f.isVisible())
                abbandona(f);
        });
        closePreviews(forms, anteprimePreviste, &anteprime);
        dalMenu(azione);
    }

    TempFolder cartella;
    TFPRINCIPALE principale;
    DialogScript forms;
    MessageScript messaggi;
    int anteprime = 0;
};

// A file of DATI_GEN.
QString datiGen(const QString& file);
std::vector<REC_TABELLA> righe(const QString& file);
std::vector<REC_DITTA> depositi();
void scriviRighe(const QString& file, const std::vector<REC_TABELLA>& righe);

// Three production phases; the beer types ALE (id 1) and STOUT (id 2), each with
// its schedule and recipe. ALE's schedule also holds a phase of 0 days, which a
// save leaves out.
void semineTipiBirra();

// The user types into that field, its text replaced (an empty text erases it);
// leaving it is the next action.
void scrivi(QLineEdit* campo, const QString& testo);

// A click on the button that leaves the form ("BABBANDONA", or "BABBAN").
void abbandona(QWidget& form);

// Types the text into the control that has the focus, then presses Enter.
void scriviEAvanti(ui::Form& form, const QString& testo);
// Replaces the text of the control that has the focus, then presses Enter.
void sostituisciEAvanti(ui::Form& form, const QString& testo);

// The texts of a message box request, in their order.
QStringList testiMessaggi(const MessageScript& messaggi);
