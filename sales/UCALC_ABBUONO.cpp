#include "sales/UCALC_ABBUONO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LARGHEZZA_TOTALE = 120;
constexpr int DECIMALI_ABBUONO = 5;

} // namespace

TFCALC_ABBUONO::TFCALC_ABBUONO()
    : Form(QStringLiteral("FCALC_ABBUONO"))
{
    setWindowTitle(QStringLiteral("Calcola abbuono per arrotondamento"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    TOTALEIVATO3 = colonna.number("TOTALEIVATO3", QStringLiteral("Attuale Totale Ivato Fattura"), LARGHEZZA_TOTALE);
    TOTALEIVATO3->setReadOnly(true);
    TOTALEFINALE = colonna.number(
        "TOTALEFINALE", QStringLiteral("Calcola l'abbuono per ottenere un totale ivato prefissato di euro:"),
        LARGHEZZA_TOTALE);

    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
                             {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The current total and the highest rate; the allowance cleared, so that leaving
// returns nothing to add. Lines that cannot be totalled (more than five rates,
// a file that fails) are told, and only leaving is offered.
void TFCALC_ABBUONO::FormShow()
{
    dati::Totali totali;
    const bool letti = OPERAZIONE_PROTETTA(
        [&] { totali = dati::CALCOLA_TOTALI(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), DOCUMENTO.ESIGIBILITA_IVA.text()); });
    if (!totali.messaggio.isEmpty())
        ui::information(totali.messaggio);
    double aliquota = 0;
    for (int slot = 1; slot <= SLOT_ESENTI; ++slot) {
        if (totali.ALIQUOTA[slot] > aliquota)
            aliquota = totali.ALIQUOTA[slot];
    }
    m_totale = totali.totale;
    TOTALEIVATO3->setText(numeri::FORMATTA_NUMERO(0, 2, m_totale));
    TOTALEFINALE->clear();
    DOCUMENTO_LETTO.SCADENZA_RATA_1 = 0;
    DOCUMENTO_LETTO.SCADENZA_RATA_2 = aliquota;
    const bool calcolabile = letti && totali.esito != dati::EsitoTotali::TROPPE_ALIQUOTE;
    BCONF->setEnabled(calcolabile);
    TOTALEFINALE->setEnabled(calcolabile);
    (calcolabile ? static_cast<QWidget*>(TOTALEFINALE) : BABBANDONA)->setFocus();
}

// The taxable that, with its VAT at the highest rate, makes up the difference.
// Under split payment the total holds no VAT, so the difference is the taxable.
void TFCALC_ABBUONO::BCONFClick()
{
    if (!BCONF->isEnabled())
        return;
    const double voluto = numeri::TESTO_A_REALE(TOTALEFINALE->text(), 2);
    const bool split = DOCUMENTO.ESIGIBILITA_IVA.text() == QString(QLatin1Char(ESIGIBILITA_IVA::SPLIT));
    const double divisore = split ? 1 : (DOCUMENTO_LETTO.SCADENZA_RATA_2 + 100) / 100;
    DOCUMENTO_LETTO.SCADENZA_RATA_3 = divisore;
    DOCUMENTO_LETTO.SCADENZA_RATA_1 = numeri::ARROTONDA(-(m_totale - voluto) / divisore, DECIMALI_ABBUONO);
    accept();
}

void MOSTRA_CALC_ABBUONO()
{
    ui::Form::instance<TFCALC_ABBUONO>().showModal();
}
