/*
 * Edits the general price list of one category at a time, on a working copy read with righeCopia
 * and written back with scriviCopia. A change of CLOTTO, leaving it or entering the grid leads
 * through caricaSeToccato to CARICA_CATEGORIA, which swaps the prices in the copy and refills the
 * grid. m_caricata records which category the copy holds, and BCONFClick saves only when it equals
 * the name in CLOTTO. PREPARA_FORM has to run first, since it builds the copy and forgets the
 * category loaded before.
 */
#include "masterdata/UTAB_LISTINO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "masterdata/UKIT_CATEGORIE_LISTINI.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace {

constexpr int LARGHEZZA_CATEGORIA = 200;

} // namespace

TFTAB_LISTINO::TFTAB_LISTINO()
    : TFEDITORE_LISTINO(QStringLiteral("FTAB_LISTINO"), QStringLiteral("Listino generale"), 21,
                        IvaInModifica::TreDecimali)
{
    ui::FieldColumn campi(new QFormLayout);
    CLOTTO = campi.text("CLOTTO", QStringLiteral("Categoria listino"), LARGHEZZA_CATEGORIA,
                        listini::LUNGHEZZA_CATEGORIA, ui::TextCase::Upper);
    // Only letters and digits reach the field, typed or pasted, or nothing.
    CLOTTO->setPattern(
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("(?:%1)?").arg(listini::MODELLO_CATEGORIA()))));
    BTIPADE = PULSANTE_CAMPO(this, "BTIPADE", QStringLiteral("..."));
    BTIPADE->setToolTip(QStringLiteral("mostra la tabella"));
    BNTIPADE = PULSANTE_CAMPO(this, "BNTIPADE", QStringLiteral("Inserisce Nuovo Codice"));
    BNTIPADE->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    campi.beside({BTIPADE, BNTIPADE});
    intestazione()->addLayout(campi.layout());

    ui::setFocusOrder({CLOTTO, PNCNAC, PESLOR, VOLUME, PNCNVN, STGRID, DEDUCI, CNCOST, BCONF, CIVATO});

    // Runs at each change of the text, not just at the end of typing: with categories A and AB in
    // the table, typing AB loads A first and then AB.
    connect(CLOTTO, &QLineEdit::textChanged, this, [this] { caricaSeToccato(); });
    ui::onExit(CLOTTO, [this] { CLOTTOExit(); });
    ui::onEnterFromOutside(STGRID, [this] { caricaSeToccato(); });
    connect(BTIPADE, &QPushButton::clicked, this, [this] { BTIPADEClick(); });
    connect(BNTIPADE, &QPushButton::clicked, this, [this] { BNTIPADEClick(); });
}

void TFTAB_LISTINO::FormShow()
{
    PREPARA_FORM();
}

void TFTAB_LISTINO::PREPARA_FORM()
{
    // Set before CLOTTO is cleared: the clearing can emit textChanged, and caricaSeToccato must
    // find the form untouched and do nothing.
    setUntouched(true);
    CLOTTO->clear();
    // Without this, naming the category of the previous showing would count as already loaded, and
    // its prices would not be put into the new copy.
    m_caricata.clear();
    OPERAZIONE_PROTETTA([this] {
        PREPARA_COPIA();
        RIEMPI_GRIGLIA();
    });
    CLOTTO->setFocus();
}

bool TFTAB_LISTINO::categoriaValida()
{
    if (!RIGA_CON_CODICE(TABELLA_CATEGORIE_LISTINI, CLOTTO->text()))
        return false;
    // Written only when the name is in the table; after a failed check LOTTO keeps the category it
    // had.
    DETTAGLIO_IN_MODIFICA.LOTTO.setText(CLOTTO->text().leftJustified(listini::LUNGHEZZA_CATEGORIA, u' ', true));
    return true;
}

bool TFTAB_LISTINO::CARICA_CATEGORIA()
{
    if (!categoriaValida()) {
        CLOTTO->setFocus();
        return false;
    }
    const QString categoria = CLOTTO->text().trimmed();
    if (categoria != m_caricata) {
        std::vector<REC_DETTAGLIO> righe = righeCopia();
        for (REC_DETTAGLIO& riga : righe)
            listini::AZZERA_PREZZI(riga);
        svuotaImpostazioni();
        if (const auto prima = listini::RIPORTA_PREZZI(righe, listini::LEGGI_LISTINO_CATEGORIA(categoria))) {
            mostraImpostazioni(*prima, listini::MASSIMO_MOSTRATO);
            CNCOST->setChecked(prima->FASCIA_SU_TOTALE == 1);
        }
        scriviCopia(righe);
        // Recorded last: if reading the list or writing the copy throws, m_caricata still differs
        // from CLOTTO, so the next attempt loads again and BCONFClick does not save.
        m_caricata = categoria;
    }
    // Done even when the category was already loaded, because CIVATOClick relies on this call to
    // redraw the grid.
    RIEMPI_GRIGLIA();
    return true;
}

void TFTAB_LISTINO::caricaSeToccato()
{
    if (!untouched())
        OPERAZIONE_PROTETTA([this] { CARICA_CATEGORIA(); });
}

void TFTAB_LISTINO::CLOTTOExit()
{
    if (untouched())
        return;
    // Two failures are kept apart: when the check itself cannot be carried out the method just
    // returns, while a name missing from the table opens the chooser.
    bool valida = false;
    if (!OPERAZIONE_PROTETTA([&] { valida = categoriaValida(); }))
        return;
    if (valida)
        caricaSeToccato();
    else
        BTIPADEClick();
}

void TFTAB_LISTINO::BTIPADEClick()
{
    // The choice counts as the user's own input, so the text the chooser puts into CLOTTO gets
    // past the test in caricaSeToccato.
    setUntouched(false);
    SCEGLI_CODICE_TABELLA(TABELLA_CATEGORIE_LISTINI, CLOTTO);
}

// The category editor stays open after each save, as from the menu; the last
// category it handled is left in TABELLA.
void TFTAB_LISTINO::BNTIPADEClick()
{
    // Opened apart from the menu, the editor closes after its first save and
    // hands the category back.
    MOSTRA_NUOVA_VOCE(QStringLiteral("FTAB_CATEGORIE_LISTINI"));
    // A comparison of bytes: an empty or blank field sorts below "0" and a lone "0" is equal to
    // it, so CLOTTO keeps its text in these cases.
    if (TABELLA.STR200.bytes() > std::string_view("0"))
        CLOTTO->setText(TABELLA.STR200.text().trimmed());
}

void TFTAB_LISTINO::CIVATOClick()
{
    OPERAZIONE_PROTETTA([this] {
        // CARICA_CATEGORIA returns before its own refill when CLOTTO names no category, so the
        // grid is refilled here instead.
        if (!CARICA_CATEGORIA())
            RIEMPI_GRIGLIA();
    });
}

bool TFTAB_LISTINO::BCONFEnter()
{
    // Stays false when the table cannot be read, which therefore blocks the confirmation just as
    // an unknown name does.
    bool valida = false;
    OPERAZIONE_PROTETTA([&] { valida = categoriaValida(); });
    if (!valida) {
        CLOTTO->setFocus();
        return false;
    }
    return TFEDITORE_LISTINO::BCONFEnter();
}

// A category CLOTTO names but the copy does not hold yet (put there by the
// category editor before any key was typed) is loaded first and shown, not saved:
// saving would write another category's prices, or none, over its list.
void TFTAB_LISTINO::BCONFClick()
{
    if (!BCONFEnter())
        return;
    const QString categoria = CLOTTO->text().trimmed();
    const std::optional<QString> percorso = listini::PERCORSO_LISTINO_CATEGORIA(categoria);
    if (!percorso) {
        CLOTTO->setFocus();
        return;
    }
    if (categoria != m_caricata) {
        OPERAZIONE_PROTETTA([this] { CARICA_CATEGORIA(); });
        return;
    }
    // The form closes only after a successful write; otherwise it stays open with the copy still
    // there to be confirmed again.
    if (OPERAZIONE_PROTETTA([&] { listini::SCRIVI_LISTINO(*percorso, righeCopia(), leggiImpostazioni()); }))
        accept();
}

void MOSTRA_TAB_LISTINO()
{
    ui::Form::instance<TFTAB_LISTINO>().showModal();
}
