/*
 * Records raw materials added to a brew after brewing day, or modifies an addition already stored.
 * The brew arrives in ARTICOLO_LETTO_2 and the addition to change in ARTICOLO_IN_MODIFICA, both
 * set before the form is shown. FormShow copies them, saves the addition's old movements in one
 * temporary file and has m_materie prepare the grid, whose quantities go through another. The
 * confirmation checks the date and the lots, then passes both sets to SALVA_AGGIUNTA.
 */
#include "production/UPROD_COTTA_AGGIUNTE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WaitCursor.h"
#include "production/UKIT_PRODUZIONE.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace prod_cotta_aggiunte {

// Kept apart from the file of old movements: this one holds what the user is entering, the other
// what it will replace.
QString fileCandidatiAggiunte()
{
    return FILE_TEMP(QStringLiteral("AGGIUNTE.APP"));
}

// The movements of the addition being modified, as the form showed them: only
// those are replaced. Written at every showing.
QString fileAggiuntaMostrata()
{
    return FILE_TEMP(QStringLiteral("AGGIUNTE.PRE"));
}

// Three lines for the read-only box: number, date and beer type, then litres and lot, then the
// brew's note. Works on a trimmed copy, leaving the record itself as it was.
QString riepilogo(const REC_ARTICOLO& cotta)
{
    const REC_ARTICOLO c = dati::trimmed(cotta);
    return QStringLiteral("Cotta n. ") + QString::number(c.NUMERO) + QStringLiteral(" del ")
           + files::formatDayCount(c.DATA) + QStringLiteral(" - ") + c.TIPO_BIRRA.text() + QLatin1Char('\n')
           + QStringLiteral("Litri di mosto: ") + numeri::FORMATTA_NUMERO(0, 0, c.QUANTITA) + QStringLiteral(" lotto: ")
           + c.LOTTO.text() + QLatin1Char('\n') + c.DESCRIZIONE.text();
}

} // namespace prod_cotta_aggiunte

using namespace prod_cotta_aggiunte;

TFPROD_COTTA_AGGIUNTE::TFPROD_COTTA_AGGIUNTE()
    : Form(QStringLiteral("FPROD_COTTA_AGGIUNTE"))
{
    setWindowTitle(QStringLiteral("Scarico materie prime aggiunte dopo la cotta"));
    DIMENSIONI_MASSIME(this);
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    RIEPILOGO = campi.add(new QPlainTextEdit(this), "RIEPILOGO", QStringLiteral("Cotta di riferimento"), 560);
    RIEPILOGO->setReadOnly(true);
    RIEPILOGO->setFixedHeight(64);
    // Moving about in the summary with the keys must not count as typing, or the confirmation
    // would take the form as filled in.
    Form::keepUntouchedByKeys(RIEPILOGO);
    DOUBL1 = campi.date("DOUBL1", QStringLiteral("Data dell'aggiunta"));
    DESCOD = campi.memo("DESCOD", QStringLiteral("Note"), 560, 48, 250);
    colonna->addLayout(campi.layout());

    CREA_CONTROLLI_MATERIE_PRIME(
        *this, this, colonna, QStringLiteral("Indica la quantità di materia prima aggiunta distinguendo il lotto "),
        [this] { BCONFClick(); });

    m_materie.emplace(ImpostazioniMateriePrime{this, *this, fileCandidatiAggiunte(),
                                               QStringLiteral("Materia prima / scadenza (quantità max)"), DOUBL1});

    ui::setFocusOrder({DOUBL1, DESCOD, STGRID, BCONF, CMP, RIEPILOGO, FILTRO, BABBANDONA, BINFO});
    ui::onExit(DOUBL1, [this] { DOUBL1Exit(); });
}

// Starts each showing afresh from copies of the two shared records, so later changes to them do
// not affect the open form. Without an addition to modify, the date is today's and the list of old
// movements is empty.
void TFPROD_COTTA_AGGIUNTE::FormShow()
{
    m_cotta = ARTICOLO_LETTO_2;
    m_scelta.reset();
    if (ARTICOLO_IN_MODIFICA.ID > 0)
        m_scelta = ARTICOLO_IN_MODIFICA;
    RIEPILOGO->setPlainText(riepilogo(m_cotta));
    setUntouched(true);
    CMP->setChecked(false);
    DOUBL1->setDayCount(files::dayCountFromDate(QDate::currentDate()));
    DESCOD->clear();
    FILTRO->clear();
    OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor clessidra;
        m_materie->svuota();
        std::vector<REC_ARTICOLO> vecchie;
        if (m_scelta) {
            DOUBL1->setDayCount(m_scelta->DATA);
            // the note without the text each save puts after it
            DESCOD->setText(dati::NOTA_AGGIUNTA(m_scelta->DESCRIZIONE.text(), m_scelta->NUMERO, m_scelta->VALORE2));
            vecchie = dati::MOVIMENTI_AGGIUNTA(*m_scelta);
        }
        // Written even when empty, so the movements of an addition shown earlier cannot remain in
        // the file.
        files::writeRecords(fileAggiuntaMostrata(), vecchie);
        // The old movements must be given before the recipe is loaded and the grid rebuilt, so
        // their lots and quantities can appear in it.
        m_materie->prepara(vecchie);
        // A beer type deleted since has no recipe: every lot is offered.
        const auto tipo = dati::CERCA_TIPO_BIRRA(m_cotta.TIPO_BIRRA.text());
        m_materie->caricaRicetta(tipo ? std::optional(tipo->ID) : std::nullopt);
        m_materie->ricostruisci();
    });
    // Filling the fields may have marked the form as typed in; from here only the user's own
    // changes count.
    setUntouched(true);
    STGRID->setFocus();
}

// Keeps the focus on a wrong date without a message; the confirmation is where it is explained.
void TFPROD_COTTA_AGGIUNTE::DOUBL1Exit()
{
    if (!untouched() && !DATA_PRODUZIONE(*DOUBL1))
        DOUBL1->setFocus();
}

void TFPROD_COTTA_AGGIUNTE::BCONFClick()
{
    if (untouched()) {
        DOUBL1->setFocus();
        return;
    }
    const std::optional<double> data = DATA_PRODUZIONE(*DOUBL1);
    if (!data) {
        ui::information(QStringLiteral("Data errata"));
        DOUBL1->setFocus();
        return;
    }
    // Stays false if the check fails or cannot be run. The two cases part below: a failed
    // operation just ends, while refused quantities send the user back to the grid.
    bool controllata = false;
    if (!OPERAZIONE_PROTETTA([&] { controllata = CONTROLLA_MATERIE_PRIME(fileCandidatiAggiunte(), *data); }))
        return;
    if (!controllata) {
        STGRID->setFocus();
        return;
    }

    // Set during the save so that a second confirmation finds nothing to do; it is taken off only
    // if the save fails.
    setUntouched(true);
    if (!SALVATAGGIO_PROTETTO([&] {
            const ui::WaitCursor clessidra;
            // Reads back the movements as they were shown instead of looking them up again, so the
            // save replaces exactly those. A new addition passes an empty list.
            const std::vector<REC_ARTICOLO> vecchie =
                m_scelta ? files::readRecords<REC_ARTICOLO>(fileAggiuntaMostrata()) : std::vector<REC_ARTICOLO>{};
            dati::SALVA_AGGIUNTA(*data, DESCOD->text(), m_cotta,
                                 files::readRecords<REC_ARTICOLO>(fileCandidatiAggiunte()), vecchie);
        })) {
        // nothing was written: what was typed stays for another try
        setUntouched(false);
        return;
    }
    // Reached only after a successful save, so closing the form loses nothing typed.
    accept();
}

// ARTICOLO_LETTO_2 must already hold the brew, and ARTICOLO_IN_MODIFICA an ID above zero only when
// an addition is to be changed.
void MOSTRA_PROD_COTTA_AGGIUNTE()
{
    ui::Form::instance<TFPROD_COTTA_AGGIUNTE>().showModal();
}
