/*
 * Finds received supplier invoices by period, name and SDI identifier, and turns them into a CSV
 * and a printed table. The form copies its fields into m_filtri in leggiCriteri; cerca then lists
 * the archive, filters the list with FATTURE_RICERCATE and hands one vector to both the CSV writer
 * and the table builder, so the two outputs hold the same invoices. Filtering works on the records
 * as stored, the outputs on the trimmed copies it returns. leggiCriteri must run before cerca,
 * which takes the mode and the filters from m_filtri and not from the fields.
 */
#include "einvoice/USDI_RIC_FORNITORI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "einvoice/UFATTURE_RICEVUTE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/report/TextFit.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Named after the unit: the sources of a batch are compiled together.
namespace sdi_ric_fornitori {

const QString NOME_CSV = QStringLiteral("RIC_FATTURE_SDI_FORNITORI.CSV");
constexpr int LUNGHEZZA_IDENTIFICATIVO = 60;
constexpr int LUNGHEZZA_NOME = 80;
constexpr int LUNGHEZZA_TITOLARE = 120;

// The printout, in line heights of its font from the top of the page.
const DisposizioneElenco DISPOSIZIONE{.corpo = 8, .rigaTitolo = 3, .testaSopra = 3.6, .testaSotto = 5,
                                      .primaRiga = 5.5, .passoRiga = 1};
// A text shrunk to fit its column: from 8 points down to 4.5, half a point at a time.
constexpr report::FontSizes ADATTA{8, 4.5, 0.5};

// A stored text filled with blanks to its capacity, in upper case.
template <std::size_t N>
QString memorizzato(const ShortString<N>& campo)
{
    // leftJustified pads but does not cut, so a text shorter than N ends in blanks. A filter that
    // ends in a blank can then match the last word too: "VERDI" with a capacity of 10 becomes
    // "VERDI" and five blanks, which contains "VERDI ".
    return campo.text().leftJustified(static_cast<int>(N), QLatin1Char(' ')).toUpper();
}

// Joins the three parts with one blank between them even when a part is empty. The parts are not
// trimmed here, so padded records would use up the 120 characters with blanks; FATTURE_RICERCATE
// delivers them trimmed.
QString titolare(const REC_DITTA& f)
{
    return (f.RAGSOC.text() + QLatin1Char(' ') + f.DENOM2.text() + QLatin1Char(' ') + f.PARIVA.text())
        .left(LUNGHEZZA_TITOLARE);
}

// The delivery date and the SDI identifier; an invoice the SDI has not
// delivered (no reception file) shows no date rather than the day count 0's.
QString consegna(const REC_DITTA& f)
{
    // The hyphen is added with or without a date: no delivery and the identifier "123" give
    // "-123".
    const QString data = f.DOUBL3 > 0 ? files::formatDayCount(f.DOUBL3) : QString();
    return data + QLatin1Char('-') + f.LOCALI.text().trimmed();
}

} // namespace sdi_ric_fornitori

FiltriRicFornitori FILTRI_RIC_FORNITORI(std::int32_t modo, const QString& nome, const QString& identificativo)
{
    using namespace sdi_ric_fornitori;
    // The blank is added after the trim and before the cut, so a name of up to 79 characters keeps
    // it and an empty name becomes a single blank. Upper case is needed because the stored texts
    // are compared in upper case.
    return {modo, identificativo.trimmed().toUpper().left(LUNGHEZZA_IDENTIFICATIVO),
            (nome.trimmed().toUpper() + QLatin1Char(' ')).left(LUNGHEZZA_NOME)};
}

std::vector<REC_DITTA> FATTURE_RICERCATE(const std::vector<REC_DITTA>& elenco, const Periodo& periodo,
                                         const FiltriRicFornitori& filtri)
{
    using namespace sdi_ric_fornitori;
    std::vector<REC_DITTA> out;
    for (const REC_DITTA& f : elenco) {
        // The identifier must be equal as a whole, while the name below may stand anywhere in a
        // text: "123" does not find "1234".
        if (!filtri.identificativo.isEmpty() && filtri.identificativo != f.LOCALI.text().trimmed().toUpper())
            continue;
        if (filtri.modo == 2) {
            // An undelivered invoice has the day count 0 and drops out of a period that starts
            // later. Mode 1 tests no date here: cerca has already given the period to the listing
            // call.
            if (f.DOUBL3 < periodo.dal || f.DOUBL3 > periodo.al)
                continue;
        } else if (filtri.modo != 1) {
            continue;
        }
        // One match among the four texts is enough. Each text is searched on its own, so words
        // stored in two different fields are not found when typed together.
        if (!memorizzato(f.RAGSOC).contains(filtri.nome) && !memorizzato(f.PARIVA).contains(filtri.nome)
            && !memorizzato(f.DENOM2).contains(filtri.nome) && !memorizzato(f.LOCALI).contains(filtri.nome))
            continue;
        // The copy is trimmed, not the element of the list, so the caller's records keep their
        // stored form.
        REC_DITTA trovata = f;
        TOGLI_SPAZI_DITTA(trovata);
        out.push_back(trovata);
    }
    return out;
}

void SCRIVI_CSV_RIC_FORNITORI(const std::vector<REC_DITTA>& fatture, FileCsv& csv)
{
    // The calls chained for each invoice must follow these seven headings in number and order.
    // Delivery date and identifier share one column.
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Tipo"),
                      QStringLiteral("Titolare"), QStringLiteral("Importo"),
                      QStringLiteral("Data consegna e Id. Sdi"), QStringLiteral("Nome file XML")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;"));
    for (const REC_DITTA& f : fatture) {
        csv.data(f.DOUBL1)
            .campo({f.CODFIS.trimmedBytes()})
            .campo({f.PROVIN.trimmedBytes()})
            .campo({f.RAGSOC.trimmedBytes(), " ", f.DENOM2.trimmedBytes(), " ", f.PARIVA.trimmedBytes()})
            .numero(f.DOUBL2, 2)
            .testo(sdi_ric_fornitori::consegna(f))
            .testo(NOME_FILE_FATTURA(f))
            .fineRiga();
    }
}

ElencoStock ELENCO_RIC_FORNITORI(const QString& titolo, const std::vector<REC_DITTA>& fatture)
{
    using namespace sdi_ric_fornitori;
    using report::Align;
    // Widths in "Z": every text centred in its column (4.5, 13.5, 20, 61, 122.5
    // and 147.5 from the table's left edge), the amount ending half a "Z" inside
    // its column's right edge (109.5).
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    elenco.disposizione = DISPOSIZIONE;
    elenco.titolo = titolo;
    // The widths fix the positions: "Titolare" starts at 9 + 9 + 4 = 22 and its centre is 22 + 78
    // / 2 = 61. Changing one width moves the columns after it.
    elenco.colonne = {{QStringLiteral("Data"), 9},
                      {QStringLiteral("Num."), 9, Align::Center, true, ADATTA},
                      {QStringLiteral("Tipo"), 4},
                      {QStringLiteral("Titolare"), 78, Align::Center, true, ADATTA},
                      {QStringLiteral("Importo"), 10, Align::Right},
                      {QStringLiteral("Data consegna e Id. Sdi"), 25, Align::Center, true, ADATTA},
                      {QStringLiteral("Nome del file XML"), 25, Align::Center, true, ADATTA}};
    double totale = 0;
    for (const REC_DITTA& f : fatture) {
        // The total adds the stored amounts, not the figures as formatted for the rows.
        totale += f.DOUBL2;
        elenco.righe.push_back({files::formatDayCount(f.DOUBL1), f.CODFIS.text(), f.PROVIN.text(), titolare(f),
                                numeri::FORMATTA_NUMERO(0, 0, f.DOUBL2), consegna(f), NOME_FILE_FATTURA(f)});
    }
    // Four empty cells bring the total under the fifth column, "Importo". With no invoices the
    // total of 0 is still given.
    elenco.totali = {QString(), QString(), QString(), QString(), numeri::FORMATTA_NUMERO(0, 2, totale)};
    return elenco;
}

QString PERCORSO_RIC_FATTURE_SDI_FORNITORI()
{
    return FILE_TEMP(sdi_ric_fornitori::NOME_CSV);
}

TFSDI_RIC_FORNITORI::TFSDI_RIC_FORNITORI()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FSDI_RIC_FORNITORI"),
                         .titolo = QString(),
                         .nomeCsv = sdi_ric_fornitori::NOME_CSV,
                         .etichettaAl = QStringLiteral("al "),
                         .paginaManuale = QStringLiteral("33")})
{
    ui::FieldColumn& c = filtri();
    RAGSOC = c.text("RAGSOC", QStringLiteral("Denominazione fornitore"), 420, sdi_ric_fornitori::LUNGHEZZA_NOME,
                    ui::TextCase::Upper);
    LOCALI = c.text("LOCALI", QStringLiteral("Identificativo Sdi"), 420, 200, ui::TextCase::Upper);
    // typing into a field hides the file of the search before
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{DALLADATA, ALLADATA, RAGSOC, LOCALI})
        connect(campo, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
    ordineFuoco({DALLADATA, ALLADATA, RAGSOC, LOCALI, BCONF, BAPRI, BABBANDONA});
}

void TFSDI_RIC_FORNITORI::FormShow()
{
    // The window title is more than decoration: cerca passes it on as the title of the printout,
    // so it must be set before a search.
    if (MODO == 2) {
        setWindowTitle(QStringLiteral("Ricerca le fatture dei fornitori per data di consegna del Sdi"));
        etichettaDal()->setText(QStringLiteral("Documenti consegnati dal"));
    } else {
        setWindowTitle(QStringLiteral("Ricerca le fatture dei fornitori per data di emissione"));
        etichettaDal()->setText(QStringLiteral("Documenti emessi dal"));
    }
    TFRICERCA_PERIODO::FormShow();
}

bool TFSDI_RIC_FORNITORI::leggiCriteri()
{
    // A snapshot of the fields and the mode, used for the whole search. No input is refused here:
    // empty fields simply filter nothing.
    m_filtri = FILTRI_RIC_FORNITORI(MODO, RAGSOC->text(), LOCALI->text());
    return true;
}

std::unique_ptr<report::ReportJob> TFSDI_RIC_FORNITORI::cerca(const Periodo& periodo, FileCsv& csv)
{
    // The mode comes from the snapshot, so listing and filtering cannot disagree about which date
    // counts. Skipped files are reported before the filters apply, whether or not they would have
    // matched.
    const FattureElencate elencate =
        ELENCA_FATTURE_RICEVUTE(m_filtri.modo == 2 ? QLatin1Char('T') : QLatin1Char(' '), periodo.dal, periodo.al);
    AVVISA_FATTURE_SALTATE(elencate.saltate);
    m_fatture = FATTURE_RICERCATE(elencate.fatture, periodo, m_filtri);
    SCRIVI_CSV_RIC_FORNITORI(m_fatture, csv);
    return std::make_unique<StampaElencoStock>(ELENCO_RIC_FORNITORI(windowTitle(), m_fatture));
}

void TFSDI_RIC_FORNITORI::azzera()
{
    RAGSOC->clear();
    LOCALI->clear();
}

// After a search the filters are emptied for the next one.
void TFSDI_RIC_FORNITORI::dopoRicerca()
{
    azzera();
    DALLADATA->setFocus();
}

void MOSTRA_SDI_RIC_FORNITORI()
{
    ui::Form::instance<TFSDI_RIC_FORNITORI>().showModal();
}
