/*
 * Adds the choice of one account to the purchase VAT register form. The account is checked when
 * its field is left and again on confirmation, and the list opens when the check finds none.
 * m_daScegliere links the handlers: true while nothing has been typed or picked since the form was
 * emptied, it keeps the list from opening on an untouched field and stops a confirmation.
 */
#include "purchases/UACQ_REGISTRO_PIANO_CONTI.h"

#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace registro_piano_conti {
const QString CONTI = QStringLiteral("CAT_COSTI.TAB");
}

TFACQ_REGISTRO_PIANO_CONTI::TFACQ_REGISTRO_PIANO_CONTI()
    : TFACQ_REGISTRO(QStringLiteral("FACQ_REGISTRO_PIANO_CONTI"))
{
    ui::FieldColumn conto(new QFormLayout);
    CATEGO = conto.number("CATEGO", QStringLiteral("Piano dei conti"), 100, {true, ui::Sign::WhenEmpty});
    CATEGO->setMaxLength(8);
    QFont grassetto = CATEGO->font();
    grassetto.setBold(true);
    CATEGO->setFont(grassetto);
    BCATEGO = ui::makeButton(this, "BCATEGO", QStringLiteral("&Elenca"), ui::Focus::None);
    DCATEGO = ui::named(new ui::TextEdit, "DCATEGO");
    DCATEGO->setReadOnly(true);
    DCATEGO->setFocusPolicy(Qt::NoFocus);
    DCATEGO->setMinimumWidth(300);
    conto.beside({BCATEGO, DCATEGO});
    colonna()->insertLayout(0, conto.layout());
    LCODICE = ui::named(ui::captionOf(CATEGO), "LCODICE");
    ui::setFocusOrder({CATEGO, DADAT, ADAT, IDAPAG, CLASCIAAPERTO, BCONF, BABBANDONA});

    // textEdited comes only from the user's typing, so the clear() in svuota() leaves the flag
    // alone.
    connect(CATEGO, &QLineEdit::textEdited, this, [this] { m_daScegliere = false; });
    for (ui::DateEdit* d : {DADAT, ADAT})
        connect(d, &QLineEdit::textEdited, this, [this] { m_daScegliere = false; });
    ui::onExit(CATEGO, [this] { CATEGOExit(); });
    connect(BCATEGO, &QPushButton::clicked, this, [this] { BCATEGOClick(); });
}

void TFACQ_REGISTRO_PIANO_CONTI::FormShow()
{
    TFACQ_REGISTRO::FormShow();
    svuota();
}

void TFACQ_REGISTRO_PIANO_CONTI::svuota()
{
    CATEGO->clear();
    DCATEGO->clear();
    m_conto = 0;
    m_daScegliere = true;
    CATEGO->setFocus();
}

// True when the typed account is in the table; a check that fails midway leaves it false.
bool TFACQ_REGISTRO_PIANO_CONTI::contoTrovato()
{
    bool trovato = false;
    OPERAZIONE_PROTETTA([&] {
        CONTROLLA_CONTO(CATEGO, DCATEGO, registro_piano_conti::CONTI, m_conto);
        // an account not in the table empties the field
        trovato = !CATEGO->text().isEmpty();
    });
    return trovato;
}

void TFACQ_REGISTRO_PIANO_CONTI::CATEGOExit()
{
    if (!m_daScegliere && !contoTrovato())
        BCATEGOClick();
}

void TFACQ_REGISTRO_PIANO_CONTI::BCATEGOClick()
{
    // Lowered before the list opens, so even a choice given up counts as touched and the next exit
    // checks the field.
    m_daScegliere = false;
    OPERAZIONE_PROTETTA([this] { SCEGLI_CONTO(CATEGO, DCATEGO, registro_piano_conti::CONTI); });
    CATEGO->setFocus();
}

// Lets the register start only with a valid account. After the list has been opened it still
// returns false, even if an account was picked: the user confirms again with the choice in view.
bool TFACQ_REGISTRO_PIANO_CONTI::controllaConto()
{
    if (m_daScegliere) {
        CATEGO->setFocus();
        return false;
    }
    if (contoTrovato())
        return true;
    BCATEGOClick();
    return false;
}

QString TFACQ_REGISTRO_PIANO_CONTI::dopoTitolo() const
{
    return CATEGO->text() + QLatin1Char(' ') + DCATEGO->text().trimmed();
}

void TFACQ_REGISTRO_PIANO_CONTI::pronto()
{
    // Each register starts from a fresh choice of account.
    svuota();
}

void MOSTRA_ACQ_REGISTRO_PIANO_CONTI()
{
    ui::Form::instance<TFACQ_REGISTRO_PIANO_CONTI>().showModal();
}
