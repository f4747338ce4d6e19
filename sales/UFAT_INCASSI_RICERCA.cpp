/*
 * Builds the search forms for payments and for invoices on one chain of classes. The base adds a
 * customer filter kept as an id, 0 standing for all customers. One branch adds the payment
 * criteria, which leggiCriteri() must have read before cerca() uses them; the other adds a flag
 * that keeps a finished invoice search from running again unchanged. Both cerca() methods keep
 * what they found in a member, write it to the CSV and return a print job made from the same data,
 * and dopoRicerca() then resets the filter.
 */
#include "sales/UFAT_INCASSI_RICERCA.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include <QDate>
#include <QDateTime>
#include <QPushButton>

namespace fat_incassi_ricerca {

const QString CSV_INCASSI = QStringLiteral("RIC_INCASSI.CSV");
const QString CSV_SALDATE_IN_DIFETTO = QStringLiteral("RIC_FATT_SALDATE_IN_DIFETTO.CSV");
const QString CSV_NON_SALDATE = QStringLiteral("RIC_FATT_NON_SALDATE.CSV");
const QString PAGINA_MANUALE = QStringLiteral("21");
// Must equal the number of modes from CASSA to ALTRO, because "TUTTI" is appended right after
// them: ten modes take the indexes 0 to 9.
constexpr int TUTTE_LE_MODALITA = 10; // the item "TUTTI" of TIPORD
constexpr int SOLO_SCADUTE = 0;        // the items of STATOP
constexpr int TUTTE = 1;

} // namespace fat_incassi_ricerca

TFRICERCA_INCASSI::TFRICERCA_INCASSI(const char* nomeForm, const QString& titolo, const QString& nomeCsv,
                                     const QString& etichettaDal, const QString& pulsante, const QString& pagina)
    : TFRICERCA_INCASSI({.nomeForm = QString::fromLatin1(nomeForm),
                         .titolo = titolo,
                         .nomeCsv = nomeCsv,
                         .etichettaDal = etichettaDal,
                         .etichettaAl = QStringLiteral("al "),
                         .paginaManuale = pagina},
                        pulsante)
{
}

TFRICERCA_INCASSI::TFRICERCA_INCASSI(Impostazioni impostazioni, const QString& pulsante)
    : TFRICERCA_PERIODO(std::move(impostazioni))
{
    ui::FieldColumn& c = filtri();
    FILTRO = c.text("FILTRO", QString(), 420, 0);
    // Display only: the search uses m_cliente, so text typed here would name a customer that is
    // not searched for.
    FILTRO->setReadOnly(true);
    FILTRO->setFocusPolicy(Qt::NoFocus);
    BLISTA = ui::makeButton(this, "BLISTA", pulsante, ui::Focus::None);
    c.beside({BLISTA});
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
}

// The id and the text change together, so that FILTRO shows what the next search will use.
void TFRICERCA_INCASSI::azzera()
{
    m_cliente = 0;
    FILTRO->setText(QStringLiteral("TUTTI"));
}

void TFRICERCA_INCASSI::dopoRicerca()
{
    // A virtual call: in a payment search it also clears the note.
    azzera();
    DALLADATA->setFocus();
}

// The filter is reset before the chooser opens, so giving up the choice leaves all customers and
// not the previous one. clienteScelto() is called up front for the same reason: even without a
// choice the filter may have changed, and an invoice search must be able to run again.
void TFRICERCA_INCASSI::BLISTAClick()
{
    BAPRI->hide();
    azzera();
    clienteScelto();
    DALLADATA->setFocus();
    OPERAZIONE_PROTETTA([this] {
        const std::optional<REC_DITTA> ditta = SCEGLI_DITTA();
        if (!ditta)
            return;
        m_cliente = ditta->ID;
        FILTRO->setText(UNISCI_TESTI(RIGHE_DITTA(*ditta)));
    });
}

TFRICERCA_PAGAMENTI::TFRICERCA_PAGAMENTI(const Etichette& etichette)
    : TFRICERCA_INCASSI(etichette.nomeForm, etichette.titolo, etichette.nomeCsv, etichette.dal, etichette.pulsante,
                        etichette.pagina)
{
    ui::FieldColumn& c = filtri();
    DALLAFATTURA = c.date("DALLAFATTURA", etichette.dallaFattura);
    QStringList modi;
    // The items follow the order of the modes, since leggiCriteri() takes an item's index as the
    // mode itself. A mode inserted here moves "TUTTI" and needs TUTTE_LE_MODALITA changed too.
    for (std::int32_t m = MODALITA_PAGAMENTO::CASSA; m <= MODALITA_PAGAMENTO::ALTRO; ++m)
        modi << MODALITA_PAGAMENTO::TESTO_SCELTA(m);
    modi << QStringLiteral("TUTTI");
    TIPORD = c.add(new ui::RadioGroup(QStringLiteral("Modalità pagamento"), modi, 4, this), "TIPORD", QString());
    TIPORD->setItemIndex(fat_incassi_ricerca::TUTTE_LE_MODALITA);
    DESCOD = c.text("DESCOD", QStringLiteral("Note"), 420, 200, ui::TextCase::Upper);
}

void TFRICERCA_PAGAMENTI::FormShow()
{
    // The base comes first because the next line copies the start date from DALLADATA, which must
    // hold a valid date by then.
    TFRICERCA_INCASSI::FormShow();
    DALLAFATTURA->setDayCount(*DALLADATA->dayCount());
}

// Clears the note only: the chosen mode and DALLAFATTURA stay as they are for the next search.
void TFRICERCA_PAGAMENTI::azzera()
{
    TFRICERCA_INCASSI::azzera();
    DESCOD->clear();
}

// Returns false, with the focus on DALLAFATTURA, when that field holds no valid date; m_criteri
// then keeps its earlier values.
bool TFRICERCA_PAGAMENTI::leggiCriteri()
{
    std::optional<double> dallaFattura = DALLAFATTURA->dayCount();
    if (!dallaFattura) {
        DALLAFATTURA->setFocus();
        return false;
    }
    // payments of the period are of invoices issued by its end
    if (*dallaFattura > periodo().dal) {
        // The corrected date is also shown in the field. With a period from 1 March, 15 March
        // becomes 1 March, while 10 February stays.
        dallaFattura = periodo().dal;
        DALLAFATTURA->setDayCount(*dallaFattura);
    }
    m_criteri.periodo = periodo();
    m_criteri.dallaFattura = *dallaFattura;
    m_criteri.cliente = cliente();
    // m_criteri outlives a search, so without the reset a mode chosen earlier would still filter
    // under "TUTTI". Item 3 gives mode 3; item 10, or no item (-1), leaves the mode empty.
    m_criteri.modalita.reset();
    if (TIPORD->itemIndex() >= 0 && TIPORD->itemIndex() < fat_incassi_ricerca::TUTTE_LE_MODALITA)
        m_criteri.modalita = TIPORD->itemIndex();
    m_criteri.note = DESCOD->text();
    return true;
}

TFFAT_INCASSI_RICERCA::TFFAT_INCASSI_RICERCA()
    : TFRICERCA_PAGAMENTI({.nomeForm = "FFAT_INCASSI_RICERCA",
                           .titolo = QStringLiteral("Ricerca incassi"),
                           .nomeCsv = fat_incassi_ricerca::CSV_INCASSI,
                           .dal = QStringLiteral("Incassi dal"),
                           .dallaFattura = QStringLiteral("di fatture emesse dal"),
                           .pulsante = QStringLiteral("Filtra per cliente"),
                           .pagina = fat_incassi_ricerca::PAGINA_MANUALE})
{
}

// The period parameter is unnamed because criteri() already carries the period read by
// leggiCriteri().
std::unique_ptr<report::ReportJob> TFFAT_INCASSI_RICERCA::cerca(const Periodo&, FileCsv& csv)
{
    m_trovati = dati::INCASSI_DEL_PERIODO(criteri());
    const dati::NumeriFatture numeri = dati::NumeriFatture::lette();
    SCRIVI_CSV_INCASSI(m_trovati, numeri, csv);
    return std::make_unique<StampaIncassi>(m_trovati, numeri, QDateTime::currentDateTime());
}

TFRICERCA_FATTURE_INCASSI::TFRICERCA_FATTURE_INCASSI(const char* nomeForm, const QString& titolo,
                                                     const QString& nomeCsv)
    : TFRICERCA_INCASSI(nomeForm, titolo, nomeCsv, QStringLiteral("Emesse dal"))
    , m_titolo(titolo)
{
    // a date typed: the search may run again
    for (ui::DateEdit* data : {DALLADATA, ALLADATA})
        connect(data, &QLineEdit::textEdited, this, [this] { m_fatto = false; });
}

void TFRICERCA_FATTURE_INCASSI::FormShow()
{
    m_fatto = false;
    TFRICERCA_INCASSI::FormShow();
}

std::unique_ptr<report::ReportJob> TFRICERCA_FATTURE_INCASSI::cerca(const Periodo& periodo, FileCsv& csv)
{
    const double oggi = files::dayCountFromDate(QDate::currentDate());
    // cercate() is where the two invoice searches differ: its value goes to the query, the CSV and
    // the printout alike.
    m_fatture = dati::FATTURE_DA_INCASSARE(cercate(), periodo, cliente(), oggi);
    const dati::NumeriFatture numeri = dati::NumeriFatture::lette();
    SCRIVI_CSV_FATTURE(cercate(), m_fatture, numeri, csv);
    return std::make_unique<StampaFatture>(cercate(), m_fatture, numeri, m_titolo, QDateTime::currentDateTime());
}

void TFRICERCA_FATTURE_INCASSI::dopoRicerca()
{
    // The base call resets the customer through azzera(), which does not call clienteScelto(), so
    // the flag set here stays true.
    m_fatto = true;
    TFRICERCA_INCASSI::dopoRicerca();
}

TFFAT_INCASSI_SALDATI_IN_DIFETTO::TFFAT_INCASSI_SALDATI_IN_DIFETTO()
    : TFRICERCA_FATTURE_INCASSI("FFAT_INCASSI_SALDATI_IN_DIFETTO",
                                QStringLiteral("Ricerca le fatture saldate in difetto "),
                                fat_incassi_ricerca::CSV_SALDATE_IN_DIFETTO)
{
}

TFFAT_INCASSI_NON_SALDATI::TFFAT_INCASSI_NON_SALDATI()
    : TFRICERCA_FATTURE_INCASSI("FFAT_INCASSI_NON_SALDATI", QStringLiteral("Ricerca le fatture non saldate"),
                                fat_incassi_ricerca::CSV_NON_SALDATE)
{
    STATOP = filtri().add(
        new ui::RadioGroup(QString(), {QStringLiteral("Solo le fatture scadute"), QStringLiteral("Tutte le fatture")},
                           1, this),
        "STATOP", QString());
    STATOP->setItemIndex(fat_incassi_ricerca::TUTTE);
}

dati::FattureCercate TFFAT_INCASSI_NON_SALDATI::cercate() const
{
    // Only index 0 limits the search to overdue invoices; index 1, or no selection, gives all the
    // unpaid ones.
    return STATOP->itemIndex() == fat_incassi_ricerca::SOLO_SCADUTE ? dati::FattureCercate::NON_SALDATE_SCADUTE
                                                                    : dati::FattureCercate::NON_SALDATE;
}

QString PERCORSO_RIC_INCASSI_CSV()
{
    // Uses the same constant that the form receives as its CSV name, so the path and the search
    // cannot drift apart; the two functions below do likewise.
    return files::joinPath(CARTELLA_TEMP, fat_incassi_ricerca::CSV_INCASSI);
}

QString PERCORSO_RIC_SALDATE_IN_DIFETTO_CSV()
{
    return files::joinPath(CARTELLA_TEMP, fat_incassi_ricerca::CSV_SALDATE_IN_DIFETTO);
}

QString PERCORSO_RIC_NON_SALDATE_CSV()
{
    return files::joinPath(CARTELLA_TEMP, fat_incassi_ricerca::CSV_NON_SALDATE);
}

void MOSTRA_FAT_INCASSI_RICERCA()
{
    ui::Form::instance<TFFAT_INCASSI_RICERCA>().showModal();
}

void MOSTRA_FAT_INCASSI_SALDATI_IN_DIFETTO()
{
    ui::Form::instance<TFFAT_INCASSI_SALDATI_IN_DIFETTO>().showModal();
}

void MOSTRA_FAT_INCASSI_NON_SALDATI()
{
    ui::Form::instance<TFFAT_INCASSI_NON_SALDATI>().showModal();
}
