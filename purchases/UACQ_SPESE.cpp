/*
 * Sets up the shared purchase editor for costs without goods and lets a recurring template fill
 * the document. SPESA_DI_GESTIONE supplies the fixed description the base class is built with.
 * BRICORSIVEClick reads a template through LEGGI_SPESA_RICORSIVA, writes its lines to the
 * temporary DETTAGLI.DAT, and only then changes the header and has RIGHE list the details.
 * CONTROLLA_DATI_GENERALI wraps the base check so that two amounts survive it.
 */
#include "purchases/UACQ_SPESE.h"
#include "purchases/UTAB_SPESE_RICORSIVE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_ARCHIVIO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "purchases/URICHIAMO_FATTURA.h"

#include <QFormLayout>
#include <QPushButton>

#include <algorithm>

const DocumentoAcquisto& SPESA_DI_GESTIONE()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for the editor.
    static const DocumentoAcquisto d = [] {
        DocumentoAcquisto s{
            "FACQ_SPESE",
            {{15, QStringLiteral("Costi e spese senza carico merci"), QStringLiteral("Numero/Tipo documento"),
              QStringLiteral("Data del documento"), true}},
            false,
            false,
            true,
        };
        s.righeSpese = true;
        s.nazioneFornitore = false;
        s.daPagare = QStringLiteral("Totale da pagare ");
        s.daPagareRiepilogo = QStringLiteral("Totale da pagare al netto delle ritenute e degli acconti");
        return s;
    }();
    return d;
}

namespace dati {

// There are three outcomes: nothing when the table or the id is missing, a template with
// righeMancanti set when only its lines are missing, and the whole template. The flag is cleared
// first, so an earlier value cannot leak into the result.
std::optional<SpesaRicorsiva> LEGGI_SPESA_RICORSIVA(std::int32_t id, bool& righeMancanti)
{
    righeMancanti = false;
    const QString tabella = PERCORSO_SPESE_RICORSIVE();
    if (!files::fileExists(tabella))
        return std::nullopt;
    std::optional<REC_TABELLA> trovata = cercaId<REC_TABELLA>(tabella, id);
    if (!trovata)
        return std::nullopt;
    SpesaRicorsiva spesa{*trovata, {}};
    std::optional<std::vector<REC_DETTAGLIO>> righe = RIGHE_SPESA_RICORSIVA(id);
    if (!righe) {
        righeMancanti = true;
        return spesa;
    }
    spesa.righe = std::move(*righe);
    // Changed in memory only: a line stored with quantity 3 reaches the document as 1, and the
    // template keeps its 3.
    for (REC_DETTAGLIO& r : spesa.righe)
        r.QUANTITA = 1;
    return spesa;
}

} // namespace dati

TFACQ_SPESE::TFACQ_SPESE()
    : TFEDITORE_ACQUISTO(SPESA_DI_GESTIONE())
{
    BRICORSIVE = ui::makeButton(TabSheet1, "BRICORSIVE", QStringLiteral("Richiama una spesa ricorsiva già codificata"));
    CAMPI_TESTATA->addRow(BRICORSIVE);
    connect(BRICORSIVE, &QPushButton::clicked, this, [this] { BRICORSIVEClick(); });
    new RichiamoFattura(*this, RICHIAMO_DEL_TIPO(15), POSTO_CBIRRE);
}

void TFACQ_SPESE::FormShow()
{
    TFEDITORE_ACQUISTO::FormShow();
    // An id of 0 or less marks a new document. The test is repeated at each show because the same
    // form serves both cases.
    BRICORSIVE->setEnabled(DOCUMENTO_CORRENTE.ID <= 0);
}

void TFACQ_SPESE::BRICORSIVEClick()
{
    // Everything is read before the form changes: a template that cannot be
    // taken whole leaves the document as typed.
    std::optional<dati::SpesaRicorsiva> spesa;
    bool righeMancanti = false;
    // A cancelled choice leaves spesa empty and a failed read makes letta false; both end at the
    // test below with the document unchanged.
    const bool letta = OPERAZIONE_PROTETTA([&] {
        if (SCEGLI_DA_ELENCO(PERCORSO_SPESE_RICORSIVE()) && ID_SCELTO >= 0)
            spesa = dati::LEGGI_SPESA_RICORSIVA(ID_SCELTO, righeMancanti);
    });
    if (!letta || !spesa)
        return;
    if (righeMancanti) {
        ui::information(QStringLiteral("Il file dei dettagli della spesa ricorsiva ")
                        + spesa->tabella.STR200.text().trimmed()
                        + QStringLiteral(" non è stato trovato: il documento non è stato modificato"));
        return;
    }
    // The write that can fail comes before the first header field is set, so a failure cannot
    // leave a half-filled header.
    if (!OPERAZIONE_PROTETTA([&] { files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), spesa->righe); }))
        return;

    NOTDOC->setText(spesa->tabella.STR250.text().trimmed());
    // A stored type outside the range is pulled to the nearer end, so the choice always gets a
    // valid type.
    INTERI1->setItemIndex(std::clamp(spesa->tabella.INTERI[0], TIPO_SPESA::UTENZA, TIPO_SPESA::ALTRO));
    LEGGI_TIPO_SPESA();
    // a supplier no longer among the parties leaves the one chosen; the header check then asks for one
    const std::int32_t fornitore = ID_CLIENTE;
    ID_CLIENTE = spesa->tabella.CHIRIF;
    if (!CARICA_FORNITORE()) {
        // The old id is put back and loaded again, so that the supplier shown and ID_CLIENTE
        // agree.
        ID_CLIENTE = fornitore;
        CARICA_FORNITORE();
    }
    OPERAZIONE_PROTETTA([this] { RIGHE->ELENCA_DETTAGLI(); });
}

bool TFACQ_SPESE::CONTROLLA_DATI_GENERALI()
{
    // a fee's charge and withholding are taken as shown, to the cent
    if (!IGNORA() && DOCUMENTO.TIPO_ORIGINE == TIPO_SPESA::PARCELLA) {
        DATI_DOCUMENTO.SCONTO_E = numeri::TESTO_A_REALE(SCONTE->plainText(), 2);
        DATI_DOCUMENTO.SCONTO_A = numeri::TESTO_A_REALE(SCONTA3->plainText(), 2);
    }
    // Copied before the base check runs, so that they can be put back after it.
    const double onere = DATI_DOCUMENTO.SCONTO_E;
    const double ritenuta = DATI_DOCUMENTO.SCONTO_A;
    const bool rateInOrdine = TFEDITORE_ACQUISTO::CONTROLLA_DATI_GENERALI();
    // without installments the totals are not read again: the amounts stay as read before
    if (rateInOrdine && DOCUMENTO.STATO_DOCUMENTO < 2) {
        DATI_DOCUMENTO.SCONTO_E = onere;
        DATI_DOCUMENTO.SCONTO_A = ritenuta;
    }
    return rateInOrdine;
}

void MOSTRA_ACQ_SPESE()
{
    ui::Form::instance<TFACQ_SPESE>().showModal();
}
