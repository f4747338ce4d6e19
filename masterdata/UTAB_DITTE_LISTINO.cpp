/*
 * Moves a group of customers to another price-list category. The category in DALISTINO filters the
 * parties into a temporary file and, in the same order, into the rows of ELENCO, where the user
 * ticks those to move. Confirming reads that file back and puts the category of ALISTINO into the
 * seat record of each ticked row that has one. m_filtro holds the filter the rows were built with,
 * so the list is rebuilt only when the filter changes.
 */
#include "masterdata/UTAB_DITTE_LISTINO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_CATEGORIE_LISTINI.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <vector>

namespace {

const QString MANCA_NUOVO_LISTINO = QStringLiteral("Indicare il nuovo listino da attribure");
const QString STESSO_LISTINO = QStringLiteral("Il nuovo listino non può essere uguale al precedente");

// The filter before any list was built: no category has this name.
const QString NESSUN_FILTRO = QStringLiteral("*.*");

// Holds the listed customers in row order: record 0 belongs to row 0 of ELENCO, and BCONFClick
// relies on this to get from a tick to a party.
QString fileElencoClienti()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.DAT"));
}

// One seat file for each party, named by its id: party 12 has 12.DTT.
QString fileSedeLegale(std::int32_t id)
{
    return files::joinPath(CARTELLA_DITTE, QString::number(id) + QStringLiteral(".DTT"));
}

// Every party; the file must be there.
std::vector<REC_DITTA> leggiDitte()
{
    const files::RecordFile<REC_DITTA> ditte(files::joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT")),
                                             files::RecordFileBase::IfMissing::ReadEmpty);
    // Opened with ReadEmpty, a missing file would pass for an archive without parties, and the
    // user would see an empty list instead of an error.
    if (!ditte.exists())
        throw files::FileError(ditte.path(), QStringLiteral("open"), ENOENT);
    return ditte.readAll();
}

// A customer's line: name, second line, his category between asterisks, town,
// province, VAT number and fiscal code.
QString rigaCliente(const REC_DITTA& ditta)
{
    // ANNOTA carries the category here, not the party's notes: costruisciElenco puts it there
    // before the line is built.
    const REC_DITTA d = dati::trimmed(ditta);
    return d.RAGSOC.text() + QLatin1Char(' ') + d.DENOM2.text() + QStringLiteral(" *") + d.ANNOTA.text() +
           QStringLiteral("* ") + d.LOCALI.text() + QLatin1Char(' ') + d.PROVIN.text() + QLatin1Char(' ') +
           d.PARIVA.text() + QLatin1Char(' ') + d.CODFIS.text();
}

} // namespace

TFTAB_DITTE_LISTINO::TFTAB_DITTE_LISTINO()
    : TFCOPPIA_CATEGORIE(QStringLiteral("FTAB_DITTE_LISTINO"), QStringLiteral("Cambia il listino ad un gruppo di clienti"),
                         QStringLiteral("Passa i clienti con listino"), QStringLiteral(">>> al listino"))
{
    ELENCO = ui::named(new ui::CheckList(this), "ELENCO");
    ELENCO->setMinimumSize(760, 360);
    Form::keepUntouchedByKeys(ELENCO); // ticking is no change to the fields
    colonna()->addWidget(ELENCO);
    colonna()->addLayout(ui::buttonRow(
        this, {BOTTONE_TUTTI(&BTUTTI, ELENCO), BOTTONE_NESSUNO(&BNESSUNO, ELENCO), ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));
    ui::onExit(DALISTINO, [this] { DALISTINOExit(); });
    ui::onExit(ALISTINO, [this] { ALISTINOExit(); });
}

void TFTAB_DITTE_LISTINO::FormShow()
{
    ELENCO->clear();
    m_filtro = NESSUN_FILTRO;
    svuotaCategorie();
}

// Text that is not a category of the table becomes TUTTI_I_CLIENTI. An unchanged filter leaves the
// list alone, so the ticks the user has set survive repeated calls from the field exits and from
// the confirm button.
void TFTAB_DITTE_LISTINO::applicaFiltro()
{
    OPERAZIONE_PROTETTA([this] {
        if (!CATEGORIA_IN_TABELLA(DALISTINO->text()))
            DALISTINO->setText(TUTTI_I_CLIENTI);
        if (DALISTINO->text().trimmed() != m_filtro)
            costruisciElenco();
    });
}

void TFTAB_DITTE_LISTINO::costruisciElenco()
{
    const ui::WaitCursor attesa;
    ELENCO->clear();
    m_filtro.clear(); // a build that fails is tried again
    const QString filtro = DALISTINO->text().trimmed();
    const bool tutti = filtro == TUTTI_I_CLIENTI;
    std::vector<REC_DITTA> clienti;
    for (REC_DITTA ditta : leggiDitte()) {
        if (ditta.CLIENT != 1)
            continue;
        // A customer without a seat record has a blank category.
        const auto sede = dati::LEGGI_SEDE(fileSedeLegale(ditta.ID));
        const QString categoria = sede ? sede->LISEAN.text() : QString();
        if (!tutti && categoria != filtro)
            continue;
        // Only this copy is changed, and it goes to the temporary file; DITTE.DAT keeps the
        // party's own ANNOTA.
        ditta.ANNOTA = categoria;
        dati::RIEMPI(ditta);
        clienti.push_back(ditta);
    }
    files::writeRecords(fileElencoClienti(), clienti);
    m_filtro = filtro;
    // Customers of one chosen category start ticked, since the whole group is usually meant; with
    // every customer listed none is ticked, and the user picks them.
    for (const REC_DITTA& cliente : clienti)
        ELENCO->appendItem(rigaCliente(cliente), !tutti);
}

void TFTAB_DITTE_LISTINO::DALISTINOExit()
{
    if (!untouched())
        applicaFiltro();
}

void TFTAB_DITTE_LISTINO::ALISTINOExit()
{
    if (!untouched() && !destinazioneValida(MANCA_NUOVO_LISTINO, STESSO_LISTINO))
        ALISTINO->setFocus();
}

// Nothing picked lists every customer.
bool TFTAB_DITTE_LISTINO::BDALISTINOClick()
{
    const bool scelta = TFCOPPIA_CATEGORIE::BDALISTINOClick();
    if (!scelta)
        DALISTINO->clear();
    applicaFiltro();
    return scelta;
}

// Brings the list up to date with DALISTINO before checking the destination; a refused destination
// returns false and sends the focus back to ALISTINO.
bool TFTAB_DITTE_LISTINO::BCONFEnter()
{
    applicaFiltro();
    if (destinazioneValida(MANCA_NUOVO_LISTINO, STESSO_LISTINO))
        return true;
    ALISTINO->setFocus();
    return false;
}

// Each ticked customer's seat record gets the new category, all in one unit of
// work: every one of them changes, or none.
void TFTAB_DITTE_LISTINO::BCONFClick()
{
    if (untouched() || ELENCO->count() == 0) {
        DALISTINO->setFocus();
        return;
    }
    // Silences the exit checks, and makes another confirm only move the focus to DALISTINO until
    // the form is touched again.
    setUntouched(true);
    applicaFiltro();
    const QString nuova = ALISTINO->text().trimmed();
    const ui::WaitCursor attesa;
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        const std::vector<REC_DITTA> clienti = files::readRecords<REC_DITTA>(fileElencoClienti());
        ESEGUI_IN_UNITA(QStringLiteral("CAMBIO DEL LISTINO DI UN GRUPPO DI CLIENTI"), [&] {
            // Row i and record i are the same customer; the double bound stops at the shorter of
            // the two, so 5 rows with 3 records handle rows 0 to 2.
            for (int i = 0; i < ELENCO->count() && i < static_cast<int>(clienti.size()); ++i) {
                if (!ELENCO->isChecked(i))
                    continue;
                const QString percorso = fileSedeLegale(clienti[static_cast<std::size_t>(i)].ID);
                files::RecordFile<REC_SEDE> sedi(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
                if (sedi.count() == 0)
                    continue; // no seat record: nothing to move
                // Taken before the read and held to the end of this turn, so the record is read,
                // changed in LISEAN alone and written back under the same lock.
                const BloccoFile blocco(percorso);
                REC_SEDE sede = sedi.read(0);
                sede.LISEAN = nuova;
                sede.LISEAN.fillBlanks();
                sedi.write(0, sede);
            }
        });
    });
    // After a failure the form stays open with its list and ticks.
    if (fatto)
        accept();
}

void MOSTRA_TAB_DITTE_LISTINO()
{
    ui::Form::instance<TFTAB_DITTE_LISTINO>().showModal();
}
