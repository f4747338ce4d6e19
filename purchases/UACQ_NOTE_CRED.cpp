/*
 * Sets up the purchase editor for supplier credit notes through data: one static description holds
 * the kind, labels and switches, the form's constructor hands it to the base editor, and the
 * recall of a received note is attached afterwards.
 */
#include "purchases/UACQ_NOTE_CRED.h"

#include "purchases/URICHIAMO_FATTURA.h"

const DocumentoAcquisto& NOTA_CREDITO_FORNITORE()
{
    // Built at the first call and alive until the program ends, so the returned reference can be
    // kept.
    static const DocumentoAcquisto d{
        .nomeForm = "FACQ_NOTE_CRED",
        .tipi = {{16, QStringLiteral("Nota di Credito emessa da fornitore"), QStringLiteral("Numero della Nota di Credito"),
                  QStringLiteral("Data della Nota di Credito"), false}},
        .conMovimenti = false,
        .conBirre = false,
        .rateInPagina = true,
        .numeroMancante = QStringLiteral("Il numero della Nota di Credito va valorizzato"),
        .righeSpese = true,
        .conAcconto = false,
        .etichettaTipoSpesa = QStringLiteral("Tipo di spesa di riferimento"),
        .dataSuccessiva = QStringLiteral(
            "Controlla la data della Nota di Credito, non può essere successiva a quella di registrazione"),
        .primaRigaRiepilogo = QStringLiteral("   N° Nota di Credito: "),
        .daPagare = QStringLiteral("Netto da ricevere"),
        .daPagareRiepilogo = QStringLiteral("Totale da ricevere al netto delle ritenute e degli acconti"),
    };
    return d;
}

TFACQ_NOTE_CRED::TFACQ_NOTE_CRED()
    : TFEDITORE_ACQUISTO(NOTA_CREDITO_FORNITORE())
{
    // The 16 must stay equal to the kind in the description above, or the recall would serve
    // another kind.
    new RichiamoFattura(*this, RICHIAMO_DEL_TIPO(16), POSTO_CBIRRE);
}

void MOSTRA_ACQ_NOTE_CRED()
{
    ui::Form::instance<TFACQ_NOTE_CRED>().showModal();
}
