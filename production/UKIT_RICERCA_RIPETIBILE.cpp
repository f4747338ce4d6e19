/*
 * Swaps two buttons around a run of the inherited period search: dopoRicerca puts BRIPETI in the
 * place of BCONF, and azzera undoes it.
 */
#include "production/UKIT_RICERCA_RIPETIBILE.h"

#include "platform/ui/FormBuilder.h"

#include <QBoxLayout>
#include <QPushButton>

TFRICERCA_RIPETIBILE::TFRICERCA_RIPETIBILE(Impostazioni impostazioni)
    : TFRICERCA_PERIODO(std::move(impostazioni))
{
    BRIPETI = ui::makeButton(this, "BRIPETI", QStringLiteral("Ripeti ricerca"));
    // beside BCONF, in the base's row of buttons
    for (QBoxLayout* riga : findChildren<QBoxLayout*>()) {
        // indexOf gives -1 for a layout without BCONF, so the loop passes on to the next one.
        if (const int i = riga->indexOf(BCONF); i >= 0) {
            riga->insertWidget(i + 1, BRIPETI);
            break;
        }
    }
    connect(BRIPETI, &QPushButton::clicked, this, [this] { BRIPETIClick(); });
    ordineFuoco({DALLADATA, ALLADATA, BCONF, BRIPETI, BAPRI, BABBANDONA});
}

void TFRICERCA_RIPETIBILE::BRIPETIClick()
{
    BAPRI->hide();
    // Virtual: a derived search resets its own state here too.
    azzera();
    primoCampo()->setFocus();
}

void TFRICERCA_RIPETIBILE::dopoRicerca()
{
    // the focus leaves BCONF before it hides
    BRIPETI->setFocus();
    BCONF->hide();
}

void TFRICERCA_RIPETIBILE::azzera()
{
    BCONF->show();
}
