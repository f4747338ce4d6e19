/*
 * Prints the own price list of the customer held in DITTA_IN_MODIFICA, net or with VAT. That
 * record must be filled before the form is shown: FormShow makes the customer's heading from it,
 * and BCONFClick takes the file path from its ID and the title from the heading. STAMPA_E_CHIUDI
 * does the printing, while the form owns the result.
 */
#include "masterdata/USTAMPA_LISTINO_CLIENTE.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UKIT_FORM.h"
#include "masterdata/USTAMPA_LISTINO.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

TFSTAMPA_LISTINO_CLIENTE::TFSTAMPA_LISTINO_CLIENTE()
    : Form(QStringLiteral("FSTAMPA_LISTINO_CLIENTE"))
{
    setWindowTitle(QStringLiteral("Stampa listino personalizzato"));
    auto* colonna = new QVBoxLayout(this);
    LDITTA = ui::named(new QLabel(this), "LDITTA");
    colonna->addWidget(LDITTA);
    RIVA = stampa_listino::SCELTA_IMPORTI(this, QStringLiteral("Stampa il listino personalizzato"));
    colonna->addWidget(RIVA);
    colonna->addLayout(
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
                             {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
                             BOTTONE_INFO(&BINFO, QStringLiteral("5"))}));
    colonna->setSizeConstraint(QLayout::SetFixedSize);
}

void TFSTAMPA_LISTINO_CLIENTE::FormShow()
{
    // An empty part still brings its separator: "ALFA", "", "123", "" gives "ALFA  123 ".
    LDITTA->setText(QStringList{DITTA_IN_MODIFICA.RAGSOC.text().trimmed(), DITTA_IN_MODIFICA.DENOM2.text().trimmed(),
                                DITTA_IN_MODIFICA.PARIVA.text().trimmed(), DITTA_IN_MODIFICA.CODFIS.text().trimmed()}
                        .join(QLatin1Char(' ')));
    // The focus goes to the option already marked; SCELTA_IMPORTI marks one at construction, so
    // there is an index to ask for.
    RIVA->button(RIVA->itemIndex())->setFocus();
}

void TFSTAMPA_LISTINO_CLIENTE::BCONFClick()
{
    const bool ivati = RIVA->itemIndex() == stampa_listino::IMPORTI_IVATI;
    stampa_listino::STAMPA_E_CHIUDI(
        *this, listini::PERCORSO_LISTINO_CLIENTE(DITTA_IN_MODIFICA.ID),
        (ivati ? QStringLiteral("Listino importi IVATI per ") : QStringLiteral("Listino imponibili per ")) +
            LDITTA->text(),
        ivati, m_stampa);
}

void MOSTRA_STAMPA_LISTINO_CLIENTE()
{
    ui::Form::instance<TFSTAMPA_LISTINO_CLIENTE>().showModal();
}
