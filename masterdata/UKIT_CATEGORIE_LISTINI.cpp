/*
 * Builds the two-field category form that other price-list forms derive from, and checks the names
 * typed in it against the category table. The constructor lays out both fields with their list
 * buttons, and a click on a button runs the method that fills the field beside it. Derived forms
 * add their own widgets below through the column. destinazioneValida shows its messages itself and
 * returns only the outcome.
 */
#include "masterdata/UKIT_CATEGORIE_LISTINI.h"

#include "core/UGLOBALI_LISTINI.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LARGHEZZA_CAMPO_CATEGORIA = 200;

// Returns the field and hands its button back through `pulsante`, so one call fills both members
// of a pair.
ui::TextEdit* campoCategoria(ui::FieldColumn& campi, QWidget* form, const char* nome, const QString& etichetta,
                             QPushButton** pulsante, const char* nomePulsante)
{
    ui::TextEdit* campo =
        campi.text(nome, etichetta, LARGHEZZA_CAMPO_CATEGORIA, listini::LUNGHEZZA_CATEGORIA, ui::TextCase::Upper);
    *pulsante = PULSANTE_CAMPO(form, nomePulsante, QStringLiteral("..."));
    (*pulsante)->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({*pulsante});
    return campo;
}

} // namespace

bool CATEGORIA_IN_TABELLA(const QString& nome)
{
    const QString categoria = nome.trimmed();
    return !categoria.isEmpty() && RIGA_CON_CODICE(TABELLA_CATEGORIE_LISTINI, categoria).has_value();
}

TFCOPPIA_CATEGORIE::TFCOPPIA_CATEGORIE(const QString& nome, const QString& titolo, const QString& etichettaDa,
                                       const QString& etichettaA)
    : Form(nome)
    , m_colonna(new QVBoxLayout(this))
{
    setWindowTitle(titolo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonnaCampi(new QFormLayout(campi));
    DALISTINO = campoCategoria(colonnaCampi, this, "DALISTINO", etichettaDa, &BDALISTINO, "BDALISTINO");
    ALISTINO = campoCategoria(colonnaCampi, this, "ALISTINO", etichettaA, &BALISTINO, "BALISTINO");
    // The lambda calls the virtual method, so a derived form's override runs on the click too; the
    // result is dropped here.
    connect(BDALISTINO, &QPushButton::clicked, this, [this] { BDALISTINOClick(); });
    connect(BALISTINO, &QPushButton::clicked, this, [this] { BALISTINOClick(); });
    m_colonna->addWidget(campi);
    // The window follows its layout's size, so widgets that a derived form adds later enlarge it.
    m_colonna->setSizeConstraint(QLayout::SetFixedSize);
}

bool TFCOPPIA_CATEGORIE::BDALISTINOClick()
{
    // Cleared before the table opens, so the form counts as touched even when nothing is picked.
    setUntouched(false);
    return SCEGLI_CODICE_TABELLA(TABELLA_CATEGORIE_LISTINI, DALISTINO);
}

bool TFCOPPIA_CATEGORIE::BALISTINOClick()
{
    setUntouched(false);
    return SCEGLI_CODICE_TABELLA(TABELLA_CATEGORIE_LISTINI, ALISTINO);
}

void TFCOPPIA_CATEGORIE::svuotaCategorie()
{
    DALISTINO->clear();
    ALISTINO->clear();
    DALISTINO->setFocus();
}

bool TFCOPPIA_CATEGORIE::destinazioneValida(const QString& manca, const QString& uguale, bool conListino) const
{
    bool valida = true;
    if (!CATEGORIA_IN_TABELLA(ALISTINO->text()) ||
        (conListino && !listini::PERCORSO_LISTINO_CATEGORIA(ALISTINO->text()))) {
        ui::information(manca);
        valida = false;
    }
    // Tested even after a failure above: two blank fields show both messages, since a blank is no
    // category and the two texts are equal.
    if (DALISTINO->text().trimmed() == ALISTINO->text().trimmed()) {
        ui::information(uguale);
        valida = false;
    }
    return valida;
}
