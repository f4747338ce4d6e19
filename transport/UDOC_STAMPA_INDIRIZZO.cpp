/*
 * Lets the user correct the shipping address of one document and previews its sheet. FormShow
 * fills the form from DATI_DOCUMENTO, so that record and INTESTAZIONE must be set before
 * MOSTRA_DOC_STAMPA_INDIRIZZO is called. BCONFClick builds the print job from the fields as
 * edited; the other buttons close by reject. BSTOPClick also raises INTERROMPI, which the loop in
 * UDOC_STAMPA_MULTIPLI.cpp tests before it shows the next document.
 */
#include "transport/UDOC_STAMPA_INDIRIZZO.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FormBuilder.h"

#include <QFont>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LARGHEZZA_INDIRIZZO = 560;
constexpr int ALTEZZA_INDIRIZZO = 200;
constexpr double ZOOM_INDIRIZZO = 120;

} // namespace

TFDOC_STAMPA_INDIRIZZO::TFDOC_STAMPA_INDIRIZZO()
    : Form(QStringLiteral("FDOC_STAMPA_INDIRIZZO"))
{
    setWindowTitle(QStringLiteral("Stampa l'indirizzo per la spedizione"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    Memo1 = colonna.add(new QPlainTextEdit(this), "Memo1", QString(), LARGHEZZA_INDIRIZZO);
    Memo1->setFont(QFont(QStringLiteral("Courier New")));
    // One row on screen must stay one printed line, since FOGLIO_INDIRIZZO splits the text at
    // newlines only.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTabChangesFocus(true);
    Memo1->setFixedHeight(ALTEZZA_INDIRIZZO);
    // FormShow does not reset this text, so a note the user edits is still there when the same
    // form object is shown again.
    Edit1 = colonna.add(new QLineEdit(QStringLiteral("*******   FRAGILE   *******"), this), "Edit1", QString(),
                        LARGHEZZA_INDIRIZZO);

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BNEXT, "BNEXT", QStringLiteral("Non STAMPARE e passa al successivo"), [this] { BNEXTClick(); },
                ui::Focus::ByTab},
               {&BSTOP, "BSTOP", QStringLiteral("Non STAMPARE e interrompi tutto"), [this] { BSTOPClick(); },
                ui::Focus::ByTab},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFDOC_STAMPA_INDIRIZZO::FormShow()
{
    m_stampato = false;
    TOGLI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    QStringList righe;
    // The single blank after each part makes a separate line, which the sheet trims to empty and
    // turns into a small gap.
    for (const auto& destinazione : DATI_DOCUMENTO.DESTINAZIONE)
        righe << destinazione.text() << QStringLiteral(" ");
    Memo1->setPlainText(righe.join(QLatin1Char('\n')));
    Memo1->setFocus();
}

void TFDOC_STAMPA_INDIRIZZO::BCONFClick()
{
    // a second click while the preview was opening prints nothing more
    if (m_stampato)
        return;
    m_stampato = true;
    STAMPA_INDIRIZZO foglio = FOGLIO_INDIRIZZO();
    report::preview(foglio, report::PreviewZoom::percent(ZOOM_INDIRIZZO));
    accept();
}

STAMPA_INDIRIZZO TFDOC_STAMPA_INDIRIZZO::FOGLIO_INDIRIZZO() const
{
    // The trimming works on a copy, so the shared INTESTAZIONE stays as the batch loaded it.
    REC_SEDE intestazione = INTESTAZIONE;
    TOGLI_SPAZI_SEDE(intestazione);
    return STAMPA_INDIRIZZO(intestazione, QString::number(DATI_DOCUMENTO.NUMERO_RIFERITO),
                            Memo1->toPlainText().split(QLatin1Char('\n')), Edit1->text());
}

void TFDOC_STAMPA_INDIRIZZO::BNEXTClick()
{
    reject();
}

void TFDOC_STAMPA_INDIRIZZO::BSTOPClick()
{
    // Raised before closing, because the batch loop reads it as soon as the modal showing ends.
    INTERROMPI = true;
    reject();
}

void MOSTRA_DOC_STAMPA_INDIRIZZO()
{
    ui::Form::instance<TFDOC_STAMPA_INDIRIZZO>().showModal();
}
