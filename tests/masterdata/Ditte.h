#pragma once

// What the tests of the party editor share: the tables it looks its fields up
// in, the editor opened from the menu or by another form, and the two first pages
// filled in as a user fills them.

#include "masterdata/UTAB_DITTE.h"

#include "tests/masterdata/EditoriTabelle.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The menu item "Nuova ditta".
inline constexpr int AZIONE_NUOVA_DITTA = 4;

// Payment modes MP01 and MP05, the price-list category BAR, the agents VERDI (1)
// and ROSSI (3).
void semineTabelleDitte();

// What the user chooses on page 1; a type of -1 and no category are left alone.
struct Tipologie {
    int area = 0;
    int tipo = 1; // "Persona Giuridica"
    bool cliente = true;
    bool fornitore = false;
    QString listino = QStringLiteral("BAR");
    QString iban;
    QString scontoGrandi; // SCONTA, the discount on own beer of 5 litres or more
};

// What the user types on page 2, field by field, in this order.
using CampiDigitati = std::vector<std::pair<const char*, QString>>;

// The fields, then the others typed after them.
CampiDigitati con(CampiDigitati campi, const CampiDigitati& altri);

// An Italian company with a VAT number whose check digit is right, and an address.
CampiDigitati societaItaliana();

// Page 1 as the user fills it; then the next-page button.
void compilaTipologie(TFTAB_DITTE& f, const Tipologie& t);
// Each field of page 2 typed in turn (the focus moving from field to field).
void digita(TFTAB_DITTE& f, const CampiDigitati& campi);
// The next-page button of the page on display, as the user clicks it.
void paginaSeguente(TFTAB_DITTE& f);
// Pages 1 and 2 filled in and the form on page 3.
void finoAlleSedi(TFTAB_DITTE& f, const Tipologie& t, const CampiDigitati& campi);
// From page 3 to page 4 and a click on CONFERMA.
void conferma(TFTAB_DITTE& f);

std::vector<REC_DITTA> indice();
std::vector<REC_SEDE> sediOperative(std::int32_t id);
std::vector<REC_SEDE> sediInModifica();
// The messages shown from the `da`-th on, each once, in the order they first came.
QStringList messaggiDistinti(const MessageScript& messaggi, std::size_t da = 0);

class EditoreDitte : public EditoriTabelle {
protected:
    EditoreDitte();

    void nuovaDitta(const std::function<void(TFTAB_DITTE&)>& utente);
    // The editor as another form shows it for the party of that id: the index
    // record in DITTA_IN_MODIFICA, the legal seat in SEDE (trimmed).
    void modificaDitta(std::int32_t id, const std::function<void(TFTAB_DITTE&)>& utente);
};
