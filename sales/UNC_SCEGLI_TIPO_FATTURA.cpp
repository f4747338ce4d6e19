/*
 * Turns the choice of an invoice kind into the selection mode shared with the chooser forms and
 * opens the matching one. APRI_TIPO sets MODO_SCELTA from the position picked. For the last kind
 * scegliDeposito must first leave the chosen deposit in the shared state, and giving up there
 * opens no chooser.
 */
#include "sales/UNC_SCEGLI_TIPO_FATTURA.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"

namespace scegli_tipo_fattura {

constexpr std::int32_t PRIMA_SCELTA = 31;
constexpr std::int32_t PRIMA_ACCOMPAGNATORIA = 34;
constexpr std::int32_t ACCOMPAGNATORIA_DI_DEPOSITO = 36;

// The deposit of the accompanying invoices picked from the deposit list; false when none.
bool scegliDeposito()
{
    const std::vector<REC_DITTA> depositi = dati::CREA_ELENCO_MAGAZZINI();
    if (!SCEGLI_DA_ELENCO(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB"))))
        return false;
    // The list leaves the ID of the picked row in ID_SCELTO. The shared deposit and warehouse type
    // change only when that ID is found, so a cancelled pick leaves them as they were.
    for (const REC_DITTA& d : depositi) {
        if (d.ID == ID_SCELTO) {
            DEPOSITO_CORRENTE = d;
            TIPO_MAGAZZINO = TipoMagazzino::DEPOSITO;
            return true;
        }
    }
    return false;
}

} // namespace scegli_tipo_fattura

TFNC_SCEGLI_TIPO_FATTURA::TFNC_SCEGLI_TIPO_FATTURA()
    : TFSCELTA_TIPO(QStringLiteral("FNC_SCEGLI_TIPO_FATTURA"),
                    QStringLiteral("Nota di Credito riferita ad una fattura emessa"),
                    QStringLiteral("Scegli il tipo di fattura di riferimento"),
                    {QStringLiteral("Fattura differita di XAB"), QStringLiteral("Fattura differita di DDT"),
                     QStringLiteral("Fattura immediata"), QStringLiteral("Fattura accompagnatoria su carta fiscale"),
                     QStringLiteral("Fattura accompagnatoria su carta semplice"),
                     QStringLiteral("Fattura accompagnatoria da deposito fuori sede")})
{
}

// The chooser of the kind; the deposit's accompanying invoices first ask for the deposit.
void TFNC_SCEGLI_TIPO_FATTURA::APRI_TIPO(int indice)
{
    using namespace scegli_tipo_fattura;
    // Position 0 gives 31 and position 5 gives 36, so the order of the captions in the constructor
    // must match these numbers.
    MODO_SCELTA = PRIMA_SCELTA + indice;
    bool deposito = false;
    // Modes 31 to 33 go to the invoice chooser, 34 and 35 straight to the movement chooser. For 36
    // the deposit is asked inside the condition, and a failed or cancelled pick skips the form.
    if (MODO_SCELTA < PRIMA_ACCOMPAGNATORIA)
        MOSTRA_FORM(QStringLiteral("FFAT_SCEGLI"));
    else if (MODO_SCELTA < ACCOMPAGNATORIA_DI_DEPOSITO
             || (OPERAZIONE_PROTETTA([&] { deposito = scegliDeposito(); }) && deposito))
        MOSTRA_FORM(QStringLiteral("FDOC_SCEGLI_MOVIMENTO"));
}

void MOSTRA_NC_SCEGLI_TIPO_FATTURA()
{
    ui::Form::instance<TFNC_SCEGLI_TIPO_FATTURA>().showModal();
}
