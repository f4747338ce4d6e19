/*
 * Edits the VAT rates through the shared code-table editor, adding a combo for the nature that a
 * zero rate must carry. Everything hangs on the rate typed: leggiAliquota parses it, puts it in
 * the row being built and empties the nature when the rate is not zero. The exit, enter and save
 * handlers all go through that method. A save checks the rate first, then the nature, and only
 * then has the base class fill the row.
 */
#include "masterdata/UTAB_ALIQUOTE_IVA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const MembroTabella ALIQUOTE_IVA = {
    "FTAB_ALIQUOTE_IVA",
    {{QStringLiteral("ALIQIVA.TAB"), QStringLiteral("Tabella aliquote IVA")}},
    QStringLiteral("Codice interno "),
    20,
    {{Colonna::DOUBL1, QStringLiteral("Aliquota IVA%"), 2},
     {Colonna::STR240,
      QStringLiteral("Descrizione / Riferimento normativo da indicare in fattura nel caso di aliquota a zero"), 100}},
    QStringLiteral("6"),
    true,
};

// A rate of zero needs the nature of the operation.
bool aliquotaZero(double aliquota)
{
    // The margin avoids an exact comparison of doubles: 0.00 counts as zero and 0.01 does not. A
    // negative rate counts as zero here too.
    return aliquota <= 0.009;
}

} // namespace

TFTAB_ALIQUOTE_IVA::TFTAB_ALIQUOTE_IVA()
    : TFTAB_CODICI(ALIQUOTE_IVA)
{
    // The description's long caption wraps, so the fields keep the form narrow.
    if (auto* didascalia = qobject_cast<QLabel*>(campi().layout()->labelForField(STR240))) {
        didascalia->setWordWrap(true);
        didascalia->setFixedWidth(280);
    }
    CNATURA = campi().combo("CNATURA", QStringLiteral("Natura / Motivo aliquota IVA a zero"), 480, true);
    CNATURA->setCompleter(nullptr); // a typed text never chooses an item
    ui::setFocusOrder({STR240, CNATURA, BCONF});
    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
    ui::onEnter(CNATURA, [this] { CNATURAEnter(); });
}

void TFTAB_ALIQUOTE_IVA::prepara()
{
    TFTAB_CODICI::prepara();
    // Without this, a second call would list the natures twice.
    CNATURA->clear();
    protetto([this] {
        // A missing NATURA.TAB reads as empty. The combo then has no item, so naturaScelta refuses
        // a zero rate.
        files::RecordFile<REC_TABELLA> nature(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("NATURA.TAB")),
                                              files::RecordFileBase::IfMissing::ReadEmpty);
        for (const REC_TABELLA& n : nature.readAll()) {
            const REC_TABELLA t = dati::trimmed(n);
            // This exact text is what a row keeps in STR250 and what mostra looks up, so a change
            // of format here would leave stored natures without a matching item.
            CNATURA->addItem(t.STR200.text() + QStringLiteral(" - ") + t.STR240.text());
        }
    });
}

double TFTAB_ALIQUOTE_IVA::leggiAliquota()
{
    const double aliquota = numeri::TESTO_A_REALE(DOUBL1->plainText(), 2);
    rigaInCostruzione().DOUBL[0] = aliquota;
    if (!aliquotaZero(aliquota)) {
        CNATURA->setCurrentIndex(-1);
        CNATURA->setEditText({});
    }
    return aliquota;
}

bool TFTAB_ALIQUOTE_IVA::naturaScelta() const
{
    const int scelta = CNATURA->currentIndex();
    // Typing in an editable combo changes the text but not the index. After "N4 - Esenti" is
    // chosen and a letter deleted, the index still points to the item and only this comparison
    // gives false.
    return scelta >= 0 && CNATURA->currentText() == CNATURA->itemText(scelta);
}

bool TFTAB_ALIQUOTE_IVA::aliquotaAccettata()
{
    if (PERCENTUALE_VALIDA(leggiAliquota()))
        return true;
    DOUBL1->setFocus();
    ui::information(MESSAGGIO_PERCENTUALE(QStringLiteral("Aliquota IVA")));
    return false;
}

void TFTAB_ALIQUOTE_IVA::DOUBL1Exit()
{
    aliquotaAccettata();
}

// A rate of zero opens the list of natures; any other rate skips it.
void TFTAB_ALIQUOTE_IVA::CNATURAEnter()
{
    if (aliquotaZero(leggiAliquota()))
        CNATURA->showPopup();
    else
        BCONF->setFocus();
}

bool TFTAB_ALIQUOTE_IVA::componi(REC_TABELLA& riga)
{
    CNATURA->hidePopup();
    if (!aliquotaAccettata())
        return false;
    if (aliquotaZero(leggiAliquota()) && !naturaScelta()) {
        CNATURA->setFocus();
        return false;
    }
    TFTAB_CODICI::componi(riga);
    // For a rate such as 22 the text is already empty, because leggiAliquota cleared it, so no old
    // nature stays in the row.
    riga.STR250.setText(CNATURA->currentText());
    return true;
}

void TFTAB_ALIQUOTE_IVA::mostra(const REC_TABELLA& riga)
{
    TFTAB_CODICI::mostra(riga);
    const QString natura = riga.STR250.text().trimmed();
    // A nature no longer listed gives index -1, which empties the text; the stored text is
    // therefore set afterwards. It is shown, but a zero rate needs a new choice before it can be
    // saved.
    CNATURA->setCurrentIndex(CNATURA->findText(natura));
    CNATURA->setEditText(natura);
}

void TFTAB_ALIQUOTE_IVA::svuotaCampi()
{
    TFTAB_CODICI::svuotaCampi();
    CNATURA->setCurrentIndex(-1);
    CNATURA->setEditText({});
}

void MOSTRA_TAB_ALIQUOTE_IVA()
{
    ui::Form::instance<TFTAB_ALIQUOTE_IVA>().showModal();
}
