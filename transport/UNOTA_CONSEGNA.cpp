/*
 * Runs the delivery-note editor on top of the transport document editor: a settings object gives
 * the register and the texts, the constructor hides or renames inherited fields and adds two, and
 * the overrides adapt loading and checks. The checks move the fields into the shared DOCUMENTO and
 * DATI_DOCUMENTO, and the summary is then written from those records and from the lines file. For
 * a stored note the two added fields are filled from DOCUMENTO_CORRENTE.
 */
#include "transport/UNOTA_CONSEGNA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "sales/UKIT_ACCOMPAGNATORIA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr std::int32_t NOTA_DI_CONSEGNA = 3;
constexpr std::int32_t DEPOSITO_NOTE_CONSEGNA = 20000; // the van-sales deposit

const QString NOTA_TITOLO = QStringLiteral("Nota di Consegna");

// Built on first use from the transport document's settings, then changed where the note differs;
// later calls return the same object.
const DocumentoDigitato& NOTA_CONSEGNA()
{
    static const DocumentoDigitato d = [] {
        DocumentoDigitato n = DOCUMENTO_TRASPORTO(NOTA_TITOLO, "la Nota di Consegna ", "NOTE_CONS");
        n.nomeForm = "FNOTA_CONSEGNA";
        n.tipo = NOTA_DI_CONSEGNA;
        n.manuale = QStringLiteral("17");
        n.anteprima = QStringLiteral("Anteprima Nota di Consegna");
        n.dataNumeroErrati = QStringLiteral("Data e/o numero di registrazione non corretti");
        // a wholly returned line is no longer numbered
        n.righe = [righe = n.righe](RegoleRighe& regole) {
            righe(regole);
            regole.elencata = [](const REC_DETTAGLIO& r) { return r.QUANTITA + r.OMAGGI - r.RESO > 0; };
        };
        return n;
    }();
    return d;
}

// A field found in the layout is hidden with its row; one placed elsewhere is hidden alone. Either
// pointer may be null.
void notaNascondiRiga(QFormLayout* colonna, QWidget* campo)
{
    if (colonna && campo && colonna->indexOf(campo) >= 0)
        ui::setRowVisible(colonna, campo, false);
    else if (campo)
        campo->hide();
}

// A field without a QLabel caption is left as it is, because the cast then gives null. The layout
// itself must not be null.
void notaDidascalia(QFormLayout* colonna, QWidget* campo, const QString& testo)
{
    if (auto* etichetta = qobject_cast<QLabel*>(colonna->labelForField(campo)))
        etichetta->setText(testo);
}

} // namespace

TFNOTA_CONSEGNA::TFNOTA_CONSEGNA()
    : TFDOC_TRASPORTO(NOTA_CONSEGNA())
{

    // no cause of transport, no transport data
    for (QWidget* campo : std::initializer_list<QWidget*>{INCAUS, CAUTRA, AMEZZO, TPORTO, ASPBEN, VETTOR})
        notaNascondiRiga(CAMPI_DATI_GENERALI, campo);
    notaDidascalia(CAMPI_DATI_GENERALI, DATDOC, QStringLiteral("Data registrazione"));
    notaDidascalia(CAMPI_DATI_GENERALI, NUMDOC, QStringLiteral("Numero registrazione"));
    notaDidascalia(CAMPI_DATI_GENERALI, NOTRIF, QStringLiteral("Riferimento documento di trasporto di TENTATA VENDITA"));
    // Starting at the current row count puts the two added fields after the inherited ones.
    ui::FieldColumn c(CAMPI_DATI_GENERALI, CAMPI_DATI_GENERALI->rowCount());
    DATREG = c.date("DATREG", QStringLiteral("Data di consegna"));
    NUMSTR = c.text("NUMSTR", QStringLiteral("N. nota di consegna compilata a mano"), 160, 20);
    ui::onExit(DATREG, [this] { DATREGExit(); });

    // no delivery address, and Enter in the destination goes on; no line order,
    // rounding allowance or VAT on all gifts
    notaNascondiRiga(CAMPI_DESTINATARIO, EDESTIN);
    ui::enterMovesOnAtLines(DESTIN, 0);
    for (QWidget* b : std::initializer_list<QWidget*>{SpeedButton4, SpeedButton5, IVAOMAGGI})
        b->hide();
    // no packages, weights or pick-up: the whole block with its captions
    m_spedizione->campi->hide();
}

std::int32_t TFNOTA_CONSEGNA::DEPOSITO() const
{
    return DEPOSITO_NOTE_CONSEGNA;
}

void TFNOTA_CONSEGNA::FormShow()
{
    // The deposit is a shared variable that another document may have left on a different value,
    // so it is set again at each showing, before the base class runs.
    DEPOSITO_DOCUMENTO = DEPOSITO_NOTE_CONSEGNA;
    BANTE->setText(documento().anteprima);
    cstampa->setText(documento().stampa);
    CAUSALE_APPLICATA = -1;
    // the base checks a stored note's first page before its own fields are shown
    if (DOCUMENTO_CORRENTE.ID > 0) {
        DATREG->setDayCount(DOCUMENTO_CORRENTE.DATA_RIFERIMENTO);
        NUMSTR->setText(DOCUMENTO_CORRENTE.RIFERIMENTO.text().trimmed());
    }
    TFDOCUMENTO_VIAGGIANTE::FormShow();
}

// The lines the note already has, on the van-sales stock; the grid offers the
// candidates. A line being modified is bound by what its candidate row holds
// (its old quantity and what the van has left), not by its old quantity alone.
void TFNOTA_CONSEGNA::PREPARA_RIGHE()
{
    OPERAZIONE_PROTETTA([this] {
        // The stock of deposit 20000 has to be prepared before the candidate lines are built.
        PREPARA_GIACENZE_DOCUMENTO(FILE_GIACENZE(DEPOSITO_NOTE_CONSEGNA));
        std::vector<REC_DETTAGLIO> righe = dati::PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI);
        // Drops the candidates with nothing entered. Returns are added here, while the listing
        // rule subtracts them: a line with quantity 2 and returns 2 sums to 4 and stays in the
        // file, though it is not listed.
        std::erase_if(righe, [](const REC_DETTAGLIO& r) { return r.QUANTITA + r.OMAGGI + r.RESO <= 0; });
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
        RIGHE->ELENCA_DETTAGLI();
    });
    RIGHE->AZZERA_CAMPI_DETTAGLIO();
}

void TFNOTA_CONSEGNA::PREPARA_APERTURA(bool modifica)
{
    // The base call comes first, as the lines below empty or overwrite fields after it. The
    // hand-written number and the delivery date start out equal to the registration number and
    // date.
    TFDOC_TRASPORTO::PREPARA_APERTURA(modifica);
    CAUTRA->clear();
    NOTRIF->clear();
    NUMSTR->setText(NUMDOC->text().trimmed());
    DATREG->setText(DATDOC->text());
    CONTROLLA_DATA_CONSEGNA();
}

void TFNOTA_CONSEGNA::MOSTRA_SALVATO(const REC_DATI_DOCUMENTO& salvati)
{
    TFDOC_TRASPORTO::MOSTRA_SALVATO(salvati);
    // Both fields are hidden in this editor, so whatever the base call put there is removed after
    // it.
    CAUTRA->clear();
    EDESTIN->clear();
    DATREG->setDayCount(DOCUMENTO_CORRENTE.DATA_RIFERIMENTO);
    NUMSTR->setText(DOCUMENTO_CORRENTE.RIFERIMENTO.text().trimmed());
}

bool TFNOTA_CONSEGNA::CONTROLLA_DATA_CONSEGNA()
{
    const auto consegna = DATREG->dayCount();
    if (!consegna)
        return false;
    // The header gets the date as typed, before the field is corrected. With registration on day
    // 45000 and delivery on 45003 the field goes back to 45000 while the header still holds 45003,
    // until CONTROLLA_ALTRE_DATE takes the smaller of the two.
    DOCUMENTO.DATA_RIFERIMENTO = *consegna;
    if (const auto registrazione = DATDOC->dayCount(); registrazione && *consegna > *registrazione)
        DATREG->setDayCount(*registrazione);
    return true;
}

void TFNOTA_CONSEGNA::DATREGExit()
{
    if (IGNORA())
        return;
    // The delivery date is limited by the registration date, so a missing registration date is
    // asked for first.
    if (!DATDOC->dayCount()) {
        DATDOC->setFocus();
        return;
    }
    if (!CONTROLLA_DATA_CONSEGNA())
        DATREG->setFocus();
}

bool TFNOTA_CONSEGNA::CONTROLLA_DATA_NUMERO()
{
    // the transport editor's check reads its cause and transport data: not this one's
    const bool superato = TFDOCUMENTO_VIAGGIANTE::CONTROLLA_DATA_NUMERO();
    if (IGNORA())
        return false;
    // Written after the base check so that these values stand over whatever it stored.
    DOCUMENTO.TIPO = NOTA_DI_CONSEGNA;
    DOCUMENTO.CAUSALE = CAUSALE_TRASPORTO::VENDITA;
    DOCUMENTO.RIFERIMENTO = NUMSTR->text();
    DOCUMENTO.MAGAZZINO_SCARICO = DEPOSITO_NOTE_CONSEGNA;
    DOCUMENTO.MAGAZZINO_CARICO = -1;
    DATI_DOCUMENTO.RIFERIMENTI = NOTRIF->toPlainText();
    DATI_DOCUMENTO.NOTE = NOTDOC->text();
    return superato;
}

bool TFNOTA_CONSEGNA::CONTROLLA_ALTRE_DATE()
{
    // DOCUMENTO.DATA must already hold the registration date here, since it is the upper limit for
    // the delivery date.
    if (CONTROLLA_DATA_CONSEGNA()) {
        // the date brought back is the one stored
        DOCUMENTO.DATA_RIFERIMENTO = std::min(DOCUMENTO.DATA_RIFERIMENTO, DOCUMENTO.DATA);
        return true;
    }
    DATREG->setFocus();
    return false;
}

bool TFNOTA_CONSEGNA::CONTROLLA_DATI_GENERALI()
{
    // the delivery address is not written
    EDESTIN->clear();
    return TFDOC_TRASPORTO::CONTROLLA_DATI_GENERALI();
}

void TFNOTA_CONSEGNA::CLIENTE_SCELTO()
{
    // no e-invoice check: the note is invoiced later by a deferred invoice
    m_destinazione->MOSTRA_SCONTI(SEDE_DOCUMENTO);
    caricaListinoEDestinazione();
}

QWidget* TFNOTA_CONSEGNA::PRIMO_CAMPO_RIEPILOGO() const
{
    return STADOC;
}

bool TFNOTA_CONSEGNA::CONTROLLA_E_RIEPILOGA()
{
    if (IGNORA())
        return false;
    // Emptied before the checks, so that a failed one does not leave the summary of an earlier
    // attempt on screen.
    RIEPILOGO->clear();
    if (!CONTROLLO_COMPLETO())
        return false;
    // A negative index, as when no state is chosen, is stored as state 0.
    DOCUMENTO.STATO_DOCUMENTO = std::max(STADOC->itemIndex(), 0);
    const auto testo = [](const auto& campo) { return campo.text().trimmed(); };
    // The text is taken from the records and not from the fields, so it shows what the checks
    // stored, the corrected delivery date included. Blank destination lines, references and notes
    // are left out.
    QStringList righe;
    righe << QStringLiteral("   N° Registrazione: ") + QString::number(DOCUMENTO.NUMERO) + QStringLiteral(" - del ")
                 + files::formatDayCount(DOCUMENTO.DATA);
    righe << QStringLiteral("   Id. consegna: ") + testo(DOCUMENTO.RIFERIMENTO) + QStringLiteral(" - data consegna ")
                 + files::formatDayCount(DOCUMENTO.DATA_RIFERIMENTO);
    righe << QStringLiteral("Destinazione merce: ");
    for (const auto& riga : DATI_DOCUMENTO.DESTINAZIONE)
        if (!testo(riga).isEmpty())
            righe << QStringLiteral("  - ") + testo(riga);
    if (!testo(DATI_DOCUMENTO.RIFERIMENTI).isEmpty())
        righe << QStringLiteral("Riferimenti: ") + testo(DATI_DOCUMENTO.RIFERIMENTI);
    if (!testo(DATI_DOCUMENTO.NOTE).isEmpty())
        righe << QStringLiteral("Note: ") + testo(DATI_DOCUMENTO.NOTE);
    // The products are read back from the lines file, so the summary lists what PREPARA_RIGHE and
    // later edits wrote there.
    OPERAZIONE_PROTETTA([&] {
        righe << dati::RIEPILOGO_PRODOTTI(files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()), false).righe;
    });
    RIEPILOGO->setPlainText(righe.join(QLatin1Char('\n')));
    return true;
}

void MOSTRA_NOTA_CONSEGNA()
{
    ui::Form::instance<TFNOTA_CONSEGNA>().showModal();
}
