#include "transport/UPROD_PRO_FORMA.h"

#include "core/UKIT_FORM.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormBuilder.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

const DocumentoOrdine& PRO_FORMA()
{
    static const DocumentoOrdine d{
        "FPROD_PRO_FORMA",
        QStringLiteral("Fattura Pro Forma "),
        20,
        "PRO_FORMA",
        QStringLiteral("Data di registrazione della Pro Forma"),
        QStringLiteral("Numero progressivo della Pro Forma"),
        QStringLiteral("Data e/o numero PRO FORMA non corretti"),
        QStringLiteral("   N° Pro Forma: "),
        QStringLiteral("Dopo la conferma stampa la fattura Pro Forma"),
        QStringLiteral("Anteprima Pro Forma"),
        false,
        false,
    };
    return d;
}

TFPROD_PRO_FORMA::TFPROD_PRO_FORMA()
    : TFEDITORE_ORDINI(PRO_FORMA())
{
    LPROFORMA = ui::named(
        new QLabel(QStringLiteral("Fattura Pro Forma - i materiali indicati non verranno scaricati dal magazzino"),
                   TabSheet1),
        "LPROFORMA");
    CAMPI_DATI_GENERALI->insertRow(RIGA_DATI_PROPRI, LPROFORMA);
}

// The lines are offered from the main warehouse, whatever the document: a
// modified pro forma's own lines stay rows with what they took.
void TFPROD_PRO_FORMA::MOSTRA_NUOVO()
{
    PREPARA_RIGHE_DEPOSITO(0);
}

// The number is checked against the register as soon as the first page is left.
bool TFPROD_PRO_FORMA::CONTROLLA_DATI_PROPRI()
{
    return NUMERO_ACCETTATO();
}

// The lines page opens on its "Pagina 4" button: the list shows the next free number.
QWidget* TFPROD_PRO_FORMA::PRIMO_CAMPO_DETTAGLI() const
{
    return DAPAG3APAG4;
}

void MOSTRA_PROD_PRO_FORMA()
{
    ui::Form::instance<TFPROD_PRO_FORMA>().showModal();
}
