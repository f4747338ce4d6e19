/*
 * Sets up the shared purchase editor for kind 13 and attaches the recall of a received e-invoice
 * to it.
 */
#include "purchases/UACQ_FAT_ACCOMPAGNATORIA.h"

#include "purchases/URICHIAMO_FATTURA.h"

const DocumentoAcquisto& FATTURA_ACCOMPAGNATORIA()
{
    // Built at the first call and kept, so the reference returned stays valid for the editor.
    static const DocumentoAcquisto d{
        "FACQ_FAT_ACCOMPAGNATORIA",
        {{13, QStringLiteral("Registra CARICO da fattura accompagnatoria"), QStringLiteral("Numero della fattura"),
          QStringLiteral("Data della fattura"), true}},
        true,
        false,
        true,
    };
    return d;
}

TFACQ_FAT_ACCOMPAGNATORIA::TFACQ_FAT_ACCOMPAGNATORIA()
    : TFEDITORE_ACQUISTO(FATTURA_ACCOMPAGNATORIA())
{
    new RichiamoFattura(*this, RICHIAMO_DEL_TIPO(13), POSTO_CBIRRE);
}

void MOSTRA_ACQ_FAT_ACCOMPAGNATORIA()
{
    ui::Form::instance<TFACQ_FAT_ACCOMPAGNATORIA>().showModal();
}
