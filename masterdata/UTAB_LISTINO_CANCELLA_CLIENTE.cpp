/*
 * Shows the customer's details and, once "SI" is typed, replaces his price list with an empty one.
 * There is no confirm button: leaving ECONF is what triggers ECONFExit, which either writes and
 * closes or sends the focus back. The customer comes from the globals SEDE and DITTA_IN_MODIFICA,
 * which must both be set to the same party before the form is shown.
 */
#include "masterdata/UTAB_LISTINO_CANCELLA_CLIENTE.h"

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

TFTAB_LISTINO_CANCELLA_SPEC::TFTAB_LISTINO_CANCELLA_SPEC()
    : Form(QStringLiteral("FTAB_LISTINO_CANCELLA_SPEC"))
{
    setWindowTitle(QStringLiteral("Cancella listino di un cliente"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* colonna = new QVBoxLayout(this);
    RICHNOME = ui::named(new QPlainTextEdit(this), "RICHNOME");
    RICHNOME->setReadOnly(true);
    RICHNOME->setTabChangesFocus(true);
    RICHNOME->setFixedSize(420, 110);
    colonna->addWidget(RICHNOME);

    ui::FieldColumn campi(new QFormLayout);
    ECONF = campi.text("ECONF", QStringLiteral("Digita \"SI\" per cancellare il listino"), 40, 2, ui::TextCase::Upper);
    colonna->addLayout(campi.layout());
    colonna->addLayout(ui::buttonRow(
        this, {{&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("5"))}));
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    ui::setFocusOrder({RICHNOME, ECONF, BABBANDONA});
    ui::onExit(ECONF, [this] { ECONFExit(); });
}

void TFTAB_LISTINO_CANCELLA_SPEC::FormActivate()
{
    const auto testo = [](const auto& campo) { return campo.text().trimmed(); };
    // An empty field still takes its line, so a customer without a second name shows a blank line
    // there.
    RICHNOME->setPlainText(QStringList{testo(SEDE.RAGSOC), testo(SEDE.DENOM2),
                                       testo(SEDE.INDIRI) + QLatin1Char(' ') + testo(SEDE.NUMCIV),
                                       testo(SEDE.CODPST) + QLatin1Char(' ') + testo(SEDE.LOCALI) + QLatin1Char(' ') +
                                           testo(SEDE.PROVIN),
                                       testo(SEDE.PARIVA)}
                               .join(QLatin1Char('\n')));
    // A "SI" left from an earlier use must not confirm the deletion for the next customer.
    ECONF->clear();
    ECONF->setFocus();
}

void TFTAB_LISTINO_CANCELLA_SPEC::ECONFExit()
{
    // The field turns its text to upper case, so "si" is accepted too, while "S" or an empty field
    // is not.
    if (ECONF->text() != QStringLiteral("SI")) {
        RICHNOME->setFocus();
        return;
    }
    // If the write fails the form stays open, and leaving ECONF again repeats it.
    if (OPERAZIONE_PROTETTA([] {
            files::writeRecords(listini::PERCORSO_LISTINO_CLIENTE(DITTA_IN_MODIFICA.ID), std::vector<REC_DETTAGLIO>{});
        }))
        accept();
}

void MOSTRA_TAB_LISTINO_CANCELLA_SPEC()
{
    ui::Form::instance<TFTAB_LISTINO_CANCELLA_SPEC>().showModal();
}
