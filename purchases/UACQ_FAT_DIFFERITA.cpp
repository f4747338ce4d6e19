/*
 * Builds a deferred supplier invoice out of the goods-in DDTs it covers. RACCOGLI_CARICHI gathers
 * a year's candidate DDTs into a work file, ELENCA_DDT shows those of the supplier up to a date as
 * a check list, and COMPONI_RIGHE turns the ticked ones into invoice lines and a total. The steps
 * hand their results on through work files, so they have to run in that order. A change of
 * supplier, date or ticks restarts the chain at the step it affects, and corrections already made
 * to lines are merged back in at the rebuild.
 */
#include "purchases/UACQ_FAT_DIFFERITA.h"

#include "purchases/URICHIAMO_FATTURA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <unordered_set>
#include <utility>

// Named apart: the unity build joins this unit with the other purchase forms.
namespace differita_acquisti {

constexpr std::int32_t FATTURA_DIFFERITA = 12;
const QString CARICHI = QStringLiteral("ACQ_CARDDT");
constexpr double TOLLERANZA_DATA = 0.1;     // dates compared within a tenth of a day
constexpr double QUANTITA_MINIMA = 0.00009; // a line invoiced carries more than this
constexpr int LUNGHEZZA_ORIGINE = 50;

QString cartellaAnno(int anno)
{
    return files::joinPath(CARTELLA_BASE, QString::number(anno));
}

// The register sits in the folder of its year: the base folder, then for example "2024", then
// "ACQ_CARDDT".
QString registroCarichi(int anno)
{
    return files::joinPath(files::joinPath(cartellaAnno(anno), CARICHI), NOME_REGISTRO);
}

// Number and date have to agree together, since an invoice of another date can bear the same
// number.
bool legatoA(const REC_DOCUMENTO& r, const dati::FatturaDifferita& f)
{
    return r.NUMERO_COLLEGATO == f.numero && std::fabs(r.DATA_COLLEGATA - f.data) < TOLLERANZA_DATA;
}

// A DDT by its registration number and day: the same DDT however often it is read.
std::pair<std::int32_t, std::int64_t> chiave(const REC_DOCUMENTO& d)
{
    // The day is rounded to a whole number, so tiny differences in the stored floating-point date
    // do not make two keys of one DDT.
    return {d.NUMERO, std::llround(d.DATA)};
}

// Puts the number in the upper 32 bits and the day in the lower: number 3 and day 45000 give
// 12884901888 + 45000 = 12884946888 before hashing. Two keys with the same hash are still told
// apart by the comparison of the pairs.
struct HashChiave {
    std::size_t operator()(const std::pair<std::int32_t, std::int64_t>& k) const noexcept
    {
        return std::hash<std::int64_t>{}((static_cast<std::int64_t>(k.first) << 32) ^ k.second);
    }
};

// The lines of a ticked DDT as it is stored; a missing file gives none.
std::vector<REC_DETTAGLIO> righeDelCarico(const REC_DOCUMENTO& d)
{
    // Tested first, because the year of the date chooses the folder to read.
    if (!ANNO_GESTITO(d.DATA))
        return {};
    // The folder comes from the DDT's own date, not the invoice's: a DDT of the year before is
    // read where it was registered.
    const QString righe =
        FILE_DEL_DOCUMENTO(files::joinPath(CARTELLA_BASE, ANNO_DI(d.DATA)), CARICHI, d.ID, "DTT");
    if (!files::fileExists(righe))
        return {};
    return files::readRecords<REC_DETTAGLIO>(righe);
}

// The line of the same DDT an earlier line was: its origin, code and lot; the
// values corrected on it play no part.
bool stessaRiga(const REC_DETTAGLIO& d, const REC_DETTAGLIO& l)
{
    // Manual lines come from no DDT, so they are refused here and kept by a separate test in
    // COMPONI_RIGHE_CARICHI. The rest compares the origin fields that function stamps on the
    // lines, and codes and lots without their padding.
    return l.TIPO_ARTICOLO != TIPO_ARTICOLO::RIGA_MANUALE && d.TIPO_DOC_ORIGINE == l.TIPO_DOC_ORIGINE
           && d.NUMERO_DOC_ORIGINE == l.NUMERO_DOC_ORIGINE
           && std::fabs(d.DATA_DOC_ORIGINE - l.DATA_DOC_ORIGINE) < TOLLERANZA_DATA
           && d.CODICE.trimmedBytes() == l.CODICE.trimmedBytes() && d.LOTTO.trimmedBytes() == l.LOTTO.trimmedBytes();
}

// Stands in for a date field that holds no valid date.
double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

} // namespace differita_acquisti

const DocumentoAcquisto& FATTURA_DIFFERITA_ACQUISTI()
{
    // No movements for this kind: the goods were loaded by the DDTs themselves, and the lines are
    // drawn from those documents.
    static const DocumentoAcquisto d{
        .nomeForm = "FACQ_FAT_DIFFERITA",
        .tipi = {{differita_acquisti::FATTURA_DIFFERITA, QStringLiteral("Fattura differita di DDT di carico "),
                  QStringLiteral("Numero della fattura differita"), QStringLiteral("Data della fattura differita"),
                  true}},
        .conMovimenti = false,
        .conBirre = false,
        .righeDaDocumenti = true,
        .numeroMancante = QStringLiteral("Il numero del documento va valorizzato"),
    };
    return d;
}

namespace dati {

using namespace differita_acquisti;

// Collects the DDTs of one year that the invoice may take: the free ones and, for an invoice being
// changed, those already linked to it. With `aggiungi` they are added to the list already in the
// work file, otherwise they replace it. The reference returned is to a static list that the next
// call clears, so it must not be kept across calls.
const std::vector<REC_DOCUMENTO>& RACCOGLI_CARICHI(int anno, const RaccoltaCarichi& raccolta, bool aggiungi)
{
    // the list's memory and its look-up's are kept for the next collection: a
    // year's DDTs cost no fresh memory to fault in each time
    static std::vector<REC_DOCUMENTO> elenco;
    static std::unordered_set<std::pair<std::int32_t, std::int64_t>, HashChiave> elencati;
    elenco.clear();
    elencati.clear();
    // Read back from the work file because the static list has just been cleared.
    if (aggiungi)
        elenco = files::readRecords<REC_DOCUMENTO>(FILE_ELENCO_APP());
    // A year without a register counts as a year without DDTs.
    const files::RecordFile<REC_DOCUMENTO> registro(registroCarichi(anno),
                                                    files::RecordFileBase::IfMissing::ReadEmpty);
    // a look-up a record of the register: hashed, room made once
    const std::size_t quanti = elenco.size() + static_cast<std::size_t>(registro.count());
    elencati.reserve(quanti);
    elenco.reserve(quanti);
    // The entries read back are keyed as well, so collecting the same year twice does not list a
    // DDT twice.
    for (const REC_DOCUMENTO& d : elenco)
        elencati.insert(chiave(d));

    registro.scan([&](const REC_DOCUMENTO& r) {
        // Supplier 0 stands for no choice yet and lets the DDTs of all suppliers through.
        // Returning true goes on to the next record.
        if (raccolta.fornitore != 0 && r.CODICE_DITTA != raccolta.fornitore)
            return true;
        const bool suo = raccolta.modifica && legatoA(r, *raccolta.modifica);
        // A DDT linked to another invoice is neither free nor this one's, and is passed over.
        // `soloCollegati` shuts out the free ones too.
        const bool libero = r.NUMERO_COLLEGATO == 0 && !raccolta.soloCollegati;
        // The order of the tests matters: the key is inserted only for a DDT that qualifies, and a
        // failed insert means it is already listed.
        if ((!suo && !libero) || !elencati.insert(chiave(r)).second)
            return true;
        REC_DOCUMENTO& preso = elenco.emplace_back(r);
        // what the register holds in it says nothing of this invoice
        preso.PRESELEZIONATO = suo ? 1 : 0;
        return true;
    });
    files::writeRecords(FILE_ELENCO_APP(), elenco);
    // Just for a new invoice: on a registered one the supplier's choice is disabled, so the list
    // of suppliers is not needed.
    if (!raccolta.modifica)
        SCRIVI_DITTE_DEI_DOCUMENTI(elenco);
    return elenco;
}

// Gives for instance "DDT n.45 del ", the supplier's date, " registrato il ", the registration
// date and " al n. 12": first the supplier's own number, last the internal one.
QString NOME_CARICO(const REC_DOCUMENTO& d)
{
    return QStringLiteral("DDT n.") + files::fromCp1252(d.RIFERIMENTO.trimmedBytes()) + QStringLiteral(" del ")
           + files::formatDayCount(d.DATA_RIFERIMENTO) + QStringLiteral(" registrato il ")
           + files::formatDayCount(d.DATA) + QStringLiteral(" al n. ") + QString::number(d.NUMERO);
}

// Rebuilds all the invoice's lines from the ticked DDTs, then merges in the previous lines, so
// that corrections and manual lines survive a change of ticks. `spunte` goes by position: its
// entry i belongs to record i of the selection file, so the check list must be in the order of
// that file.
Appoggio COMPONI_RIGHE_CARICHI(const std::vector<bool>& spunte, const QString& esigibilitaIva)
{
    // only the ticked entries are read of the list
    const files::RecordFile<REC_DOCUMENTO> elenco(FILE_ELENCO_SEL(), files::RecordFileBase::IfMissing::ReadEmpty);
    const std::size_t voci = static_cast<std::size_t>(elenco.count());
    std::vector<REC_DOCUMENTO> daFatturare;
    std::vector<REC_DETTAGLIO> righe;
    // Stops at the shorter of the two, so a list and a set of ticks of different lengths cannot
    // read out of range.
    for (std::size_t i = 0; i < voci && i < spunte.size(); ++i) {
        if (!spunte[i])
            continue;
        const REC_DOCUMENTO& d = daFatturare.emplace_back(elenco.read(static_cast<std::int64_t>(i)));
        // Cut to 50 characters, whatever the length of the supplier's number.
        const QString origine = (QStringLiteral("DDT n. ") + files::fromCp1252(d.RIFERIMENTO.trimmedBytes())
                                 + QStringLiteral(" del ") + files::formatDayCount(d.DATA_RIFERIMENTO))
                                    .left(LUNGHEZZA_ORIGINE);
        for (REC_DETTAGLIO r : righeDelCarico(d)) {
            // Gifts count too: quantity 0 with 2 gifts is kept, while a total of 0.00005 is
            // dropped. Written as a negated "greater than", the test also drops a sum that is not
            // a number.
            if (!(r.QUANTITA + r.OMAGGI > QUANTITA_MINIMA))
                continue;
            // Numbered from 1 across all the ticked DDTs: if the first gives three lines, the
            // second starts at 4.
            r.ID = static_cast<std::int32_t>(righe.size()) + 1;
            // The origin is stamped before the merge below, which recognises a line by these
            // fields.
            r.TIPO_DOC_ORIGINE = FATTURA_DIFFERITA;
            r.DATA_DOC_ORIGINE = d.DATA;
            r.NUMERO_DOC_ORIGINE = d.NUMERO;
            r.ORIGINE.setText(origine);
            r.DEPOSITO_ORIGINE = -1;
            righe.push_back(r);
        }
    }
    // The previous lines are read before SCRIVI_RIGHE_DA_FATTURARE stores the new ones. The first
    // test pairs a new line with its earlier self, the second picks out the manual lines.
    UNISCI_RIGHE_PRECEDENTI(
        righe, files::readRecords<REC_DETTAGLIO>(FILE_APPO_DETTAGLI()), stessaRiga,
        [](const REC_DETTAGLIO& l) { return l.TIPO_ARTICOLO == TIPO_ARTICOLO::RIGA_MANUALE; }, true);
    return SCRIVI_RIGHE_DA_FATTURARE(daFatturare, righe, esigibilitaIva);
}

} // namespace dati

TFACQ_FAT_DIFFERITA::TFACQ_FAT_DIFFERITA()
    : TFEDITORE_ACQUISTO(FATTURA_DIFFERITA_ACQUISTI())
{
    // The base editor's pages under this form's names; TabSheet3 is TBS5 and TabSheet4 is TBS4,
    // not in numerical order.
    TBS1 = TabSheet1;
    TBS3 = TabSheet2;
    TBS4 = TabSheet4;
    TBS5 = TabSheet3;
    // Created before costruisciDdt and the recall, which both use it, and put second among the
    // pages.
    TBS2 = ui::named(new QWidget, "TBS2");
    INSERISCI_PAGINA(1, TBS2, QStringLiteral("DDT fatturati"));

    CANNOPREC = ui::named(new QCheckBox(QStringLiteral("anche anno scorso"), TBS1), "CANNOPREC");
    RIGA_FORNITORE->addWidget(CANNOPREC);
    connect(CANNOPREC, &QCheckBox::clicked, this, [this] { CANNOPRECClick(); });

    costruisciDdt();
    // the e-invoice recalled gives the header, never the lines: those are the DDTs'
    auto* richiamo = new RichiamoFattura(*this, RICHIAMO_DEL_TIPO(differita_acquisti::FATTURA_DIFFERITA), POSTO_CBIRRE,
                                         TBS2);
    // A supplier loaded by the recall changes which DDTs can be invoiced, so the list is made
    // again.
    richiamo->FORNITORE_CARICATO = [this] { ELENCA_DDT(); };

    TOTALEIVATO3 = ui::named(new ui::TextEdit(TBS3), "TOTALEIVATO3");
    TOTALEIVATO3->setReadOnly(true);
    TOTALEIVATO3->setFocusPolicy(Qt::NoFocus);
    TOTALEIVATO3->setMaximumWidth(140);
    auto* totale = new QHBoxLayout;
    totale->addStretch();
    totale->addWidget(new QLabel(QStringLiteral("Totale Ivato Fattura"), TBS3));
    totale->addWidget(TOTALEIVATO3);
    // above the stretch and the page buttons
    RIGHE->layout()->insertLayout(RIGHE->layout()->count() - 2, totale);
}

void TFACQ_FAT_DIFFERITA::costruisciDdt()
{
    CBOLLE = ui::named(new ui::CheckList(TBS2), "CBOLLE");
    CBOLLE->setMinimumSize(500, 250);
    // The signal also fires when code fills or ticks the list. That is why the methods doing so
    // block it and compose the lines once themselves.
    connect(CBOLLE, &QListWidget::itemChanged, this, [this] {
        if (!IGNORA())
            COMPONI_RIGHE();
    });

    auto* campi = new QWidget(TBS2);
    ui::FieldColumn c(new QFormLayout(campi));
    FINOAL = c.date("FINOAL", QStringLiteral("DDT registrati fino al"));
    ui::onExit(FINOAL, [this] { FINOALExit(); });
    TOTALEIVATO2 = c.text("TOTALEIVATO2", QStringLiteral("Totale Ivato Fattura"), 140, 20);
    TOTALEIVATO2->setReadOnly(true);
    TOTALEIVATO2->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(TBS2);
    layout->addWidget(campi);
    layout->addWidget(CBOLLE, 1);
    layout->addLayout(ui::buttonRow(TBS2, {{&BTUTTI, "BTUTTI", QStringLiteral("Tutti"), [this] { BTUTTIClick(); }},
                                           {&BNESSUNO, "BNESSUNO", QStringLiteral("Nessuno"),
                                            [this] { BNESSUNOClick(); }},
                                           ui::stretch()}));
    layout->addLayout(ui::buttonRow(
        TBS2, {{&BDDTAPAG1, "BDDTAPAG1", QStringLiteral("Pagina 1"), [this] { PAGINA_PRECEDENTE(); }},
               {&BDDTAPAG3, "BDDTAPAG3", QStringLiteral("Pagina 3"), [this] { PAGINA_SEGUENTE(); }},
               ui::stretch()}));
}

// Prepares the form in a fixed order: the base editor fills the header, the stored lines go to the
// work file, the DDTs are collected, and the lines are composed last from all of these.
void TFACQ_FAT_DIFFERITA::FormShow()
{
    OPERAZIONE_PROTETTA([] { dati::PREPARA_SERVIZI(); });
    TFEDITORE_ACQUISTO::FormShow();

    setUntouched(true);
    const bool modifica = DOCUMENTO_CORRENTE.ID > 0;
    // The supplier of a registered invoice stays as it is, since its linked DDTs belong to that
    // supplier.
    BLISTA->setEnabled(!modifica);
    CANNOPREC->setChecked(false);
    m_annoPrecedente = false;
    // Needs the date the base FormShow has just put in DATDOC.
    FINOAL->setText(DATDOC->text());
    TOTALEIVATO2->clear();
    TOTALEIVATO3->clear();
    {
        const QSignalBlocker blocco(CBOLLE);
        CBOLLE->clear();
    }
    const double data = DATA_OPERAZIONE(*DATDOC).value_or(differita_acquisti::oggi());
    m_annoRaccolta = ANNO_DI(data);
    // the stored lines are the corrections the lines rebuilt from the DDTs keep
    OPERAZIONE_PROTETTA([this] { dati::AGGIORNA_APPOGGIO(esigibilita()); });
    // The first collection replaces what an earlier showing left in the work file; the one below
    // has to add to it.
    raccogli(m_annoRaccolta.toInt(), false);
    // An invoice of January may hold DDTs of December. Just the linked ones are fetched from that
    // year here; its free DDTs come in through CANNOPREC.
    if (modifica) {
        // its own DDTs of the year before are its lines as much as the others
        raccogli(m_annoRaccolta.toInt() - 1, true, true);
        // Ends by composing the lines itself, so the other branch calls COMPONI_RIGHE directly.
        ELENCA_DDT();
    } else {
        COMPONI_RIGHE();
    }
    DATDOC->setFocus();
    setUntouched(false);
}

void TFACQ_FAT_DIFFERITA::FormClose()
{
    CANNOPREC->setChecked(false);
}

// Identifies the registered invoice being changed. An empty result, for an ID of 0 or less, means
// a new one and makes RACCOGLI_CARICHI look for free DDTs alone.
std::optional<dati::FatturaDifferita> TFACQ_FAT_DIFFERITA::modificata() const
{
    if (DOCUMENTO_CORRENTE.ID <= 0)
        return std::nullopt;
    return dati::FatturaDifferita{DOCUMENTO_CORRENTE.NUMERO, DOCUMENTO_CORRENTE.DATA,
                                  differita_acquisti::FATTURA_DIFFERITA, DOCUMENTO_CORRENTE.CODICE_DITTA};
}

// Collects for the current supplier and invoice, whose values are read at the moment of the call.
// The list on screen does not change until ELENCA_DDT runs.
void TFACQ_FAT_DIFFERITA::raccogli(int anno, bool aggiungi, bool soloCollegati)
{
    dati::RaccoltaCarichi r;
    r.fornitore = ID_CLIENTE;
    r.modifica = modificata();
    r.soloCollegati = soloCollegati;
    const ui::WaitCursor attesa;
    OPERAZIONE_PROTETTA([&] { dati::RACCOGLI_CARICHI(anno, r, aggiungi); });
}

QString TFACQ_FAT_DIFFERITA::esigibilita() const
{
    // Item 1 is "R"; any other state, including no choice, gives "I".
    return ESIIVA->itemIndex() == 1 ? QStringLiteral("R") : QStringLiteral("I");
}

// The same total is shown on the DDT page and on the lines page, so both are set together.
void TFACQ_FAT_DIFFERITA::mostraTotale(const dati::Appoggio& appoggio)
{
    TOTALEIVATO2->setText(appoggio.TOTALEIVATO2);
    TOTALEIVATO3->setText(appoggio.TOTALEIVATO3);
    RIGHE->NDETT->setText(QString::number(appoggio.NDETT));
}

// Lists the collected DDTs again and then composes the lines. Without a valid date in FINOAL the
// limit is today.
void TFACQ_FAT_DIFFERITA::ELENCA_DDT()
{
    const double finoAl = FINOAL->dayCount().value_or(differita_acquisti::oggi());
    std::vector<dati::VoceElenco> voci;
    OPERAZIONE_PROTETTA([&] { voci = dati::ELENCA_DOCUMENTI(ID_CLIENTE, finoAl, dati::NOME_CARICO); });
    {
        // Blocked while filling, or the lines would be composed again for entries added one by
        // one, from a list still incomplete.
        const QSignalBlocker blocco(CBOLLE);
        CBOLLE->clear();
        for (const dati::VoceElenco& voce : voci)
            CBOLLE->appendItem(voce.testo, voce.spuntata);
    }
    COMPONI_RIGHE();
}

// Reads the ticks in the order of the list, which is the order COMPONI_RIGHE_CARICHI relies on. If
// the operation fails, the totals on screen stay as they were.
void TFACQ_FAT_DIFFERITA::COMPONI_RIGHE()
{
    std::vector<bool> spunte;
    for (int i = 0; i < CBOLLE->count(); ++i)
        spunte.push_back(CBOLLE->isChecked(i));
    dati::Appoggio appoggio;
    if (OPERAZIONE_PROTETTA([&] { appoggio = dati::COMPONI_RIGHE_CARICHI(spunte, esigibilita()); }))
        mostraTotale(appoggio);
}

void TFACQ_FAT_DIFFERITA::DATDOCExit()
{
    if (IGNORA())
        return;
    TFEDITORE_ACQUISTO::DATDOCExit();
    // A registered invoice keeps the DDTs collected when the form was shown, and without a valid
    // date there is no year to collect.
    if (DOCUMENTO_CORRENTE.ID > 0 || !LEGGI_DATA())
        return;
    const QString anno = ANNO_DI(DOCUMENTO.DATA);
    // A new day within the same year needs no new collection, and the ticks already made are kept.
    if (anno == m_annoRaccolta)
        return;
    // another year's DDTs for a new invoice
    m_annoRaccolta = anno;
    // Replaces the list, so DDTs of the former year are no longer offered.
    raccogli(anno.toInt(), false);
    ELENCA_DDT();
}

void TFACQ_FAT_DIFFERITA::BLISTAClick()
{
    OPERAZIONE_PROTETTA([] {
        // No collection may have written the suppliers' file yet; an empty one lets the chooser
        // open with nothing to pick.
        if (!files::fileExists(dati::FILE_DITTE_RACCOLTA()))
            files::writeRecords(dati::FILE_DITTE_RACCOLTA(), std::vector<REC_DITTA>{});
    });
    if (SCEGLI_DA_ELENCO(dati::FILE_DITTE_RACCOLTA()) && ID_SCELTO >= 0)
        ID_CLIENTE = ID_SCELTO;
    // Without a supplier loaded, the list of DDTs is left alone.
    if (!CARICA_FORNITORE())
        return;
    // Set before ELENCA_DDT, because composing the lines reads this choice through esigibilita().
    ESIIVA->setItemIndex(DOCUMENTO.ESIGIBILITA_IVA.text() == QLatin1String("R") ? 1 : 0);
    ELENCA_DDT();
}

void TFACQ_FAT_DIFFERITA::CANNOPRECClick()
{
    // The year before is added once a showing: later clicks, unticking included, change nothing in
    // the list.
    if (m_annoPrecedente || !LEGGI_DATA())
        return;
    m_annoPrecedente = true;
    // Added to the DDTs already collected, with the free ones of that year included.
    raccogli(ANNO_DI(DOCUMENTO.DATA).toInt() - 1, true);
    ELENCA_DDT();
}

void TFACQ_FAT_DIFFERITA::FINOALExit()
{
    if (!IGNORA())
        ELENCA_DDT();
}

// Ticks or unticks the whole list with its signal blocked, so the lines are composed once at the
// end and not for each entry.
void TFACQ_FAT_DIFFERITA::spuntaTutti(bool spuntati)
{
    {
        const QSignalBlocker blocco(CBOLLE);
        CBOLLE->setAllChecked(spuntati);
    }
    COMPONI_RIGHE();
}

void TFACQ_FAT_DIFFERITA::BTUTTIClick()
{
    spuntaTutti(true);
}

void TFACQ_FAT_DIFFERITA::BNESSUNOClick()
{
    spuntaTutti(false);
}

// The line editor has listed the lines again: only the total changes here.
void TFACQ_FAT_DIFFERITA::RIGHE_CAMBIATE()
{
    // Composing the lines again here would be wasted work on lines just listed; the total is taken
    // from them as they stand.
    dati::Appoggio totale;
    if (OPERAZIONE_PROTETTA([&] { totale = dati::TOTALE_DETTAGLI(esigibilita()); })) {
        TOTALEIVATO2->setText(totale.TOTALEIVATO2);
        TOTALEIVATO3->setText(totale.TOTALEIVATO3);
    }
}

void TFACQ_FAT_DIFFERITA::PAGINA_ENTRATA(int pagina)
{
    QWidget* entrata = PCBOLLA->widget(pagina);
    // Pages other than the DDTs and the lines are left to the base editor.
    if (entrata != TBS2 && entrata != TBS3) {
        TFEDITORE_ACQUISTO::PAGINA_ENTRATA(pagina);
        return;
    }
    // Both pages depend on the invoice's date and number: if these do not pass, the user is taken
    // back to the first page.
    if (!CONTROLLA_DATA_NUMERO()) {
        MOSTRA_PAGINA(TBS1);
        DATDOC->setFocus();
        return;
    }
    if (entrata == TBS3) {
        // Composed again on entry, so the lines shown match the current ticks; the focus can then
        // go to the first field.
        COMPONI_RIGHE();
        RIGHE->primoCampo()->setFocus();
    }
}

void MOSTRA_ACQ_FAT_DIFFERITA()
{
    ui::Form::instance<TFACQ_FAT_DIFFERITA>().showModal();
}
