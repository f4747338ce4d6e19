/*
 * Lists the suppliers' e-invoices received in a period and shows the ticked ones one at a time in
 * the chosen format. ELENCA fills the list when the form opens and when the end date is left.
 * BCONFClick saves the ticked row numbers to a work file and shows the first; BSUCCClick and
 * BPRECClick then move m_posizione along that file. MOSTRA_SPUNTATA goes from the position to a
 * row number and from there to the invoice record in a second work file, so list rows and records
 * must keep the same order.
 */
#include "einvoice/USDI_DIR_FORNITORI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "einvoice/UFATTURE_RICEVUTE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Named after the unit: the sources of a batch are compiled together.
namespace sdi_dir_fornitori {

// In days, and well below one: for day counts 43500 to 43530 the search runs from 43499.9 to
// 43530.1. That absorbs rounding in the stored dates, while 43499 and 43531 stay out.
constexpr double TOLLERANZA = 0.1; // the listing takes the period this much wider at each end
constexpr int LUNGHEZZA_NOME_FILE = 50;
constexpr int GIORNI_PROPOSTI = 30;

QString tipo(const REC_DITTA& f, const std::vector<REC_TABELLA>& tipi)
{
    // The table's keys carry the prefix "TD": a record with "04" looks for "TD04" and shows the
    // first two characters of that row's text. With no such row, the code itself is shown.
    const std::string chiave = "TD" + std::string(f.PROVIN.trimmedBytes());
    for (const REC_TABELLA& t : tipi) {
        if (t.STR200.trimmedBytes() == chiave)
            return t.STR240.text().trimmed().left(2);
    }
    return f.PROVIN.text().left(2);
}

} // namespace sdi_dir_fornitori

QString TESTO_FATTURA_ELENCATA(const REC_DITTA& fattura, const std::vector<REC_TABELLA>& tipi)
{
    using namespace sdi_dir_fornitori;
    QString testo = tipo(fattura, tipi) + QStringLiteral(" n. ") + fattura.CODFIS.text() + QStringLiteral(" del ")
                    + files::formatDayCount(fattura.DOUBL1);
    // An amount of zero or less is left out of the text altogether.
    if (fattura.DOUBL2 > 0)
        testo += QStringLiteral(" imp. ") + numeri::FORMATTA_NUMERO(0, 2, fattura.DOUBL2) + QStringLiteral("€");
    // Only the file name is cut, to 50 characters; it stands last, so the fields before it are
    // always whole.
    return testo + QLatin1Char(' ') + fattura.RAGSOC.text() + QLatin1Char(' ') + fattura.DENOM2.text()
           + QLatin1Char(' ') + fattura.LOCALI.text() + QStringLiteral(" > ")
           + NOME_FILE_FATTURA(fattura).left(LUNGHEZZA_NOME_FILE);
}

QString PERCORSO_ELENCO_SPUNTATE()
{
    return FILE_TEMP(QStringLiteral("ELENCO.INT"));
}

TFSDI_DIR_FORNITORI::TFSDI_DIR_FORNITORI()
    : Form(QStringLiteral("FSDI_DIR_FORNITORI"))
{
    setWindowTitle(QStringLiteral("fatture fornitori"));
    QHBoxLayout* periodo = RIGA_PERIODO(this, &DALLADATA, QStringLiteral("Dal"), &ALLADATA, QStringLiteral("al "));

    ELENCO = ui::named(new ui::CheckList(this), "ELENCO");
    // Also fires when the program changes an item, not only the user; ELENCA therefore silences
    // the list while filling it.
    connect(ELENCO, &QListWidget::itemChanged, this, [this] { ELENCOClickCheck(); });

    RMFE = ui::named(new ui::RadioGroup(QStringLiteral("Mostra la fattura elettronica nel formato:"),
                                        VOCI_FORMATO_FATTURA(), 1, this),
                     "RMFE");
    RMFE->setItemIndex(static_cast<int>(FormatoFattura::AgenziaEntrate));

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {BOTTONE_TUTTI(&BTUTTI, ELENCO), BOTTONE_NESSUNO(&BNESSUNO, ELENCO), ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("Mostra"), [this] { BCONFClick(); }},
               {&BSUCC, "BSUCC", QStringLiteral("Successiva"), [this] { BSUCCClick(); }},
               {&BPREC, "BPREC", QStringLiteral("Precedente"), [this] { BPRECClick(); }}, ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    // The list is read again when the end date is left, not at each key, so a half-typed date
    // starts no search.
    ui::onExit(ALLADATA, [this] { ALLADATAExit(); });

    auto* scelta = new QHBoxLayout;
    scelta->addWidget(RMFE);
    scelta->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(periodo);
    colonna->addWidget(ELENCO, 1);
    colonna->addLayout(scelta);
    colonna->addLayout(pulsanti);

    ui::setFocusOrder({DALLADATA, ALLADATA, ELENCO, RMFE, BCONF, BSUCC, BPREC, BABBANDONA});
    // Applied only when both maximum sizes are known; otherwise the layout decides the size.
    if (ALTEZZA_MASSIMA_FORM > 0 && LARGHEZZA_MASSIMA_FORM > 0)
        resize(LARGHEZZA_MASSIMA_FORM - 20, ALTEZZA_MASSIMA_FORM - 50);
}

void TFSDI_DIR_FORNITORI::FormShow()
{
    OPERAZIONE_PROTETTA([] {
        // Both work files are emptied before the listing, so that if it stops early no row numbers
        // or invoices of an earlier session can be shown.
        files::writeRecords(PERCORSO_ELENCO_SPUNTATE(), std::vector<std::int32_t>{});
        files::writeRecords(PERCORSO_ELENCO_FATTURE(), std::vector<REC_DITTA>{});
    });
    setWindowTitle(MODO_SCELTA == 1 ? QStringLiteral("Mostra / Stampa le fatture elettroniche dei fornitori")
                                    : QStringLiteral("fatture fornitori"));
    const QDate oggi = QDate::currentDate();
    ALLADATA->setDayCount(files::dayCountFromDate(oggi));
    DALLADATA->setDayCount(files::dayCountFromDate(oggi.addDays(-sdi_dir_fornitori::GIORNI_PROPOSTI)));
    // No proposed period equals 0 to 0, so the call to ELENCA below does read the invoices, even
    // when the dates are the same as at the last opening.
    m_dal = 0;
    m_al = 0;
    m_posizione = 0;
    ELENCO->clear();
    // They need a saved selection, which does not exist until BCONFClick has written one.
    BSUCC->setEnabled(false);
    BPREC->setEnabled(false);
    ELENCA();
    DALLADATA->setFocus();
}

void TFSDI_DIR_FORNITORI::ELENCA()
{
    using namespace sdi_dir_fornitori;
    for (ui::DateEdit* data : {DALLADATA, ALLADATA}) {
        // An empty date takes the focus and leaves the present list as it is.
        if (!data->dayCount()) {
            data->setFocus();
            return;
        }
    }
    const double dal = *DALLADATA->dayCount();
    const double al = *ALLADATA->dayCount();
    // A reversed period, or the one already listed, changes nothing: merely passing through the
    // end date keeps the ticks.
    if (al < dal || (dal == m_dal && al == m_al))
        return;
    ELENCO->clear();
    const ui::WaitCursor attesa;
    // Remembered before the reading, so a period whose reading failed is not tried again at each
    // exit from the date; changing a date or pressing "Mostra" allows it.
    m_dal = dal;
    m_al = al;
    QStringList saltate;
    OPERAZIONE_PROTETTA([&] {
        const FattureElencate elencate = ELENCA_FATTURE_RICEVUTE(QLatin1Char(' '), dal - TOLLERANZA, al + TOLLERANZA);
        // Copied out at once: if the table of types below cannot be read, the notice at the end
        // still names the skipped invoices.
        saltate = elencate.saltate;
        const std::vector<REC_TABELLA> tipi =
            files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("TIPDOC.TAB")));
        // Without this each appended row would signal a change and run ELENCOClickCheck.
        const QSignalBlocker quieto(ELENCO);
        // One row for each record, in the order received: the row number is later used as the
        // record's index.
        for (REC_DITTA f : elencate.fatture) {
            TOGLI_SPAZI_DITTA(f);
            ELENCO->appendItem(TESTO_FATTURA_ELENCATA(f, tipi));
        }
    });
    AVVISA_FATTURE_SALTATE(saltate);
}

void TFSDI_DIR_FORNITORI::ALLADATAExit()
{
    ELENCA();
}

void TFSDI_DIR_FORNITORI::ELENCOClickCheck()
{
    // After a change of ticks the saved selection no longer matches the list, so moving through it
    // is barred until "Mostra" saves the new one.
    BSUCC->setEnabled(false);
    BPREC->setEnabled(false);
}

void TFSDI_DIR_FORNITORI::BCONFClick()
{
    std::vector<std::int32_t> spuntate;
    for (int i = 0; i < ELENCO->count(); ++i) {
        if (ELENCO->isChecked(i))
            spuntate.push_back(i);
    }
    if (spuntate.empty()) {
        ui::information(QStringLiteral("Seleziona almeno un documento"));
        DALLADATA->setFocus();
        return;
    }
    // A start no period has: the next exit from the end date reads the list again even with the
    // same dates, and the ticks go with it.
    m_dal = -1;
    // If the selection cannot be saved, nothing is shown and the two moving buttons stay as they
    // were.
    if (!OPERAZIONE_PROTETTA([&] { files::writeRecords(PERCORSO_ELENCO_SPUNTATE(), spuntate); }))
        return;
    m_posizione = 0;
    MOSTRA_SPUNTATA();
    BSUCC->setEnabled(true);
    BPREC->setEnabled(true);
    DALLADATA->setFocus();
}

void TFSDI_DIR_FORNITORI::MOSTRA_SPUNTATA()
{
    QString percorso;
    int corpo = 1;
    // Two lookups: with rows 0, 4 and 7 ticked, position 1 gives row 4, and record 4 gives the
    // path. A position or row outside its file leaves the path empty, and so does a failed
    // reading; nothing is then shown.
    OPERAZIONE_PROTETTA([&] {
        const std::vector<std::int32_t> spuntate = files::readRecords<std::int32_t>(PERCORSO_ELENCO_SPUNTATE());
        if (m_posizione < 0 || m_posizione >= static_cast<int>(spuntate.size()))
            return;
        const std::vector<REC_DITTA> fatture = files::readRecords<REC_DITTA>(PERCORSO_ELENCO_FATTURE());
        const std::int32_t numero = spuntate[static_cast<std::size_t>(m_posizione)];
        if (numero < 0 || numero >= static_cast<std::int32_t>(fatture.size()))
            return;
        const REC_DITTA& fattura = fatture[static_cast<std::size_t>(numero)];
        percorso = fattura.ANNOTA.text().trimmed();
        // Numbers below 1 are raised to 1, so a record holding 0 opens the first body of the file.
        corpo = std::max(1, fattura.INTER1);
    });
    if (percorso.isEmpty())
        return;
    const int scelto = RMFE->itemIndex();
    // With no format selected the index is negative and must not be cast; a fixed format is used
    // instead.
    MOSTRA_FATTURA_RICEVUTA(percorso, scelto < 0 ? FormatoFattura::Torvenal : static_cast<FormatoFattura>(scelto),
                            corpo);
}

void TFSDI_DIR_FORNITORI::BSUCCClick()
{
    // Counted from the saved selection, not from the ticks on screen. A missing file reads as
    // empty, and a failed reading leaves 0 here.
    std::int64_t quante = 0;
    OPERAZIONE_PROTETTA([&] { quante = files::RecordFile<std::int32_t>(PERCORSO_ELENCO_SPUNTATE(),
                                                                       files::RecordFileBase::IfMissing::ReadEmpty)
                                           .count(); });
    ++m_posizione;
    if (m_posizione > quante)
        m_posizione = 0;
    MOSTRA_SPUNTATA();
}

void TFSDI_DIR_FORNITORI::BPRECClick()
{
    --m_posizione;
    // Already at the first ticked invoice: the position stays at 0 and the invoice is not opened a
    // second time.
    if (m_posizione < 0) {
        m_posizione = 0;
        return;
    }
    MOSTRA_SPUNTATA();
}

void MOSTRA_SDI_DIR_FORNITORI()
{
    ui::Form::instance<TFSDI_DIR_FORNITORI>().showModal();
}
