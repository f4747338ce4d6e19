/*
 * Lays the option group over its two buttons and, on confirmation, resets the document id and the
 * three work files before handing the chosen index to the subclass's APRI_TIPO, so that what opens
 * there starts without earlier lines.
 */
#include "core/UKIT_SCELTA_TIPO.h"

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TFSCELTA_TIPO::TFSCELTA_TIPO(const QString& nome, const QString& titolo, const QString& domanda,
                             const QStringList& tipi)
    : Form(nome)
{
    setWindowTitle(titolo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    RTIPO = ui::named(new ui::RadioGroup(domanda, tipi, 1, this), "RTIPO");
    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
                             {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RTIPO);
    layout->addLayout(pulsanti);
    // The layout holds the form at its size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFSCELTA_TIPO::FormShow()
{
    RTIPO->setItemIndex(0);
    RTIPO->setFocus();
}

void TFSCELTA_TIPO::BCONFClick()
{
    DOCUMENTO_CORRENTE.ID = 0;
    const bool pronto = OPERAZIONE_PROTETTA([] {
        for (const QString& file : {FILE_DETTAGLI_DOCUMENTO(), FILE_DAMODIFICARE(), FILE_GIACENZE_DOCUMENTO()})
            files::writeRecords<REC_DETTAGLIO>(file, {});
    });
    // APRI_TIPO runs only when OPERAZIONE_PROTETTA returned true; the form closes either way. A
    // negative index becomes 0, the first option.
    if (pronto)
        APRI_TIPO(std::max(RTIPO->itemIndex(), 0));
    accept();
}
