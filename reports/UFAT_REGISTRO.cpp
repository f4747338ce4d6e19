/*
 * Asks for a section and a period, has the sales VAT register computed and draws it page by page.
 * BCONFClick runs the chain: it prepares the self-invoices when the section needs them, computes
 * the register into m_registro, wraps it in a StampaRegistroVendite and previews it. The printout
 * refers to the register without copying it, so m_registro must outlive m_stampa. In draw each
 * register file gets its own table, whose heading callback reads the page counter and the title
 * shared with the loop.
 */
#include "reports/UFAT_REGISTRO.h"

#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_STAMPA_REGISTRO_IVA.h"
#include "platform/files/DayCount.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace stampa_registro_vendite {

// The page (dati::PAGINA_REGISTRO), in line heights from the top: the company
// line, the title, the heading's rules and the first line of its titles; the
// pens in millimetres (0.01 and 0.02 inch).
constexpr double RIGA_DITTA = 5;
constexpr double RIGA_TITOLO = 7;
constexpr dati::IntestazioneRegistro RIGHE_INTESTAZIONE{8, 11, 9, 0.254, 0.508};
const QString PAGINA = QStringLiteral("     * Pag. ");

// The columns: date over number, customer over its identification, total,
// five rate columns and the split-payment one (taxable over VAT), exempt
// amounts over their VAT codes.
constexpr int COL_CLIENTE = 1;
constexpr int COL_TOTALE = 2;
constexpr int COL_PRIMA_ALIQUOTA = 3;

// The order is shared with the COL_ constants and with testiRiga: with five rate columns these
// take positions 3 to 7, the split payment 8 and the exempt amounts 9. A column moved here has to
// move there too.
QList<report::TableColumn> colonne()
{
    using report::Align;
    report::TableColumn cliente{QStringLiteral("Cliente"), 42, Align::Center, dati::ADATTA_REGISTRO};
    cliente.fitWidth = 41;
    QList<report::TableColumn> c = {
        {QStringLiteral("Data e Nr.\nDocumento"), 9, Align::Center},
        cliente,
        {QStringLiteral("Importo\nTotale"), 12, Align::Right, {}, {}, 11},
    };
    for (int k = 0; k < dati::COLONNE_ALIQUOTE; ++k) {
        // The title starts empty because the rates are known only as rows are met; TITOLI_ALIQUOTE
        // fills it in while drawing.
        report::TableColumn aliquota{QString(), 12, Align::Right, {}, {}, 8, 11.5};
        aliquota.titleAt = {6, 4.5, 9.5}; // the rate over the taxable, "I.V.A." over the VAT
        c.push_back(aliquota);
    }
    c.push_back({QStringLiteral("Split payment\nIVA versata\ndalla P.A."), 11, Align::Right, {}, {}, 8, 10.5});
    c.push_back({QStringLiteral("Esente,\nNon imponibile,\nfuori campo"), 18, Align::Right, dati::ADATTA_REGISTRO,
                 Align::Center, 17, 9});
    return c;
}

// One text for each column of colonne(), with a line break between the upper and the lower half of
// a cell. The first three are made here, the rest come from TESTI_IMPORTI.
QStringList testiRiga(const dati::RigaRegistroVendite& r)
{
    return QStringList{
               files::formatDayCount(r.documento.DATA) + QLatin1Char('\n') + r.numero,
               dati::DITTA_REGISTRO(r.documento),
               numeri::FORMATTA_NUMERO(0, 2, r.importi.TOTALE),
           }
        + dati::TESTI_IMPORTI(r.importi, r.codiciEsenti);
}

} // namespace stampa_registro_vendite

// `registro` is kept by reference and must live as long as the printout; the heading record and
// the title suffix are held by the object itself.
StampaRegistroVendite::StampaRegistroVendite(const dati::RegistroVendite& registro, const REC_SEDE& intestazione,
                                             int primaPagina, QString dopoTitolo)
    : m_registro(registro)
    , m_intestazione(intestazione)
    , m_primaPagina(primaPagina)
    , m_dopoTitolo(std::move(dopoTitolo))
{
}

void StampaRegistroVendite::draw(report::ReportCanvas& canvas)
{
    using namespace stampa_registro_vendite;
    const dati::PaginaRegistro pagina = dati::PAGINA_REGISTRO(canvas, RIGHE_INTESTAZIONE);
    const double h = pagina.h;

    const QString periodo = QStringLiteral(" dal ") + files::formatDayCount(m_registro.dal) + QStringLiteral("  al ")
        + files::formatDayCount(m_registro.al);
    const QString ditta = dati::RIGA_DITTA_REGISTRO(m_intestazione);
    // A local copy, so that drawing the same printout again starts from the same page number.
    int numero = m_primaPagina;

    bool primo = true;
    for (const dati::FileRegistroVendite& file : m_registro.file) {
        // Before every file but the first, which uses the page already open.
        if (!primo)
            canvas.newPage();
        primo = false;
        QString titolo = QStringLiteral("Registro ") + dati::TITOLO_SEZIONE(file.sezione) + periodo;
        // The deposit is named only in the deposits' section, and not when a suffix such as an
        // account follows the title.
        if (file.sezione == dati::SEZIONE_DEPOSITI && m_dopoTitolo.isEmpty())
            titolo += QLatin1Char(' ') + file.deposito;
        titolo += m_dopoTitolo;
        // Captures by reference: the counter runs on across the files, while the title belongs to
        // this turn of the loop. From page 5, two files of two pages each are numbered 5, 6 and 7,
        // 8; a first page of 0 prints no number and stays 0.
        report::ColumnTable tabella(canvas, pagina.tabella, colonne(), [&](report::ReportCanvas& c) {
            QString rigaDitta = ditta;
            if (numero > 0)
                rigaDitta += PAGINA + QString::number(numero++);
            c.drawText(pagina.destra, RIGA_DITTA * h, rigaDitta, report::Align::Right);
            c.drawText(pagina.centro, RIGA_TITOLO * h, titolo, report::Align::Center);
        });
        for (const dati::RigaRegistroVendite& riga : file.righe) {
            // a page that ends before this row shows the rates met before it
            dati::TITOLI_ALIQUOTE(tabella, COL_PRIMA_ALIQUOTA, riga.colonnePrima);
            // A row that is not printed still turns a full page, so the page breaks at that point
            // as it would for a printed one.
            if (!riga.stampata) {
                if (tabella.full())
                    tabella.turnPage();
                continue;
            }
            tabella.addRow(testiRiga(riga), {.bold = riga.importi.TOTALE < dati::TOTALE_IN_GRASSETTO});
        }
        // The final rates have to be set before the totals and before finish, as the last heading
        // shows what the columns hold then.
        dati::TITOLI_ALIQUOTE(tabella, COL_PRIMA_ALIQUOTA, file.colonne);
        dati::STAMPA_TOTALI_REGISTRO(
            tabella, {COL_CLIENTE, COL_TOTALE, COL_PRIMA_ALIQUOTA, pagina.destra, h, pagina.pennaDoppia},
            {QStringLiteral("Totali vendite dal "), QStringLiteral("Riporti vendite dal "),
             QStringLiteral("Totali vendite dal ")},
            m_registro.dal, m_registro.al, file.periodo, file.riporto, file.conRiporto());
        // Closes the table while the title its heading callback refers to still exists.
        tabella.finish();
    }
}

TFFAT_REGISTRO::TFFAT_REGISTRO()
    : TFFAT_REGISTRO(QStringLiteral("FFAT_REGISTRO"), QStringLiteral("Registro fatture"))
{
}

TFFAT_REGISTRO::TFFAT_REGISTRO(const QString& nome, const QString& titolo)
    : TFREGISTRO_IVA(nome, titolo, QStringLiteral("Documenti emessi dal"))
{
    QStringList sezioni;
    // Items follow the section numbers, and BCONFClick passes the chosen index on as the section;
    // the two numberings must therefore start together and have no gaps.
    for (int k = dati::SEZIONALE_TUTTI; k <= dati::ULTIMA_SEZIONE; ++k)
        sezioni << dati::TITOLO_SEZIONE(k);
    RSEZIONALE = ui::named(new ui::RadioGroup(QStringLiteral("Sezionale Registro"), sezioni), "RSEZIONALE");
    colonna()->insertWidget(0, RSEZIONALE);
    // Comes after RSEZIONALE is created, because ordineFuoco puts that pointer at the head of the
    // list. During this constructor the call reaches this class's version, not one of a derived
    // form.
    ui::setFocusOrder(ordineFuoco());
    connect(RSEZIONALE, &ui::RadioGroup::itemClicked, this, [this] { DADAT->setFocus(); });
}

std::vector<QWidget*> TFFAT_REGISTRO::ordineFuoco() const
{
    std::vector<QWidget*> ordine = TFREGISTRO_IVA::ordineFuoco();
    ordine.insert(ordine.begin(), RSEZIONALE);
    return ordine;
}

bool TFFAT_REGISTRO::controllaScelte()
{
    // The index is negative while no section is chosen.
    if (RSEZIONALE->itemIndex() >= 0)
        return true;
    RSEZIONALE->setFocus();
    return false;
}

void TFFAT_REGISTRO::BCONFClick()
{
    if (!m_inCorso) {
        m_inCorso = true;
        const int sezionale = RSEZIONALE->itemIndex();
        // The printout goes first because it refers to the register destroyed on the next line.
        m_stampa.reset();
        m_registro.reset();
        REC_SEDE intestazione;
        const bool calcolato = OPERAZIONE_PROTETTA([&] {
            // Lives as long as the lambda, so the wait cursor covers the computation and is gone
            // when the preview opens.
            const ui::WaitCursor clessidra;
            intestazione = dati::CARICA_INTESTAZIONE();
            dati::Autofatture autofatture;
            const dati::FiltroAutofatture filtro = dati::AUTOFATTURE_DEL_SEZIONALE(sezionale, m_al);
            // Without either kind of self-invoice an empty set is handed over. The year is taken
            // from the start date alone, which is enough for a period inside one year.
            if (filtro.reverseCharge || filtro.intraCee)
                autofatture = dati::PREPARA_AUTOFATTURE(files::dateFromDayCount(m_dal).year(), filtro);
            m_registro = dati::CALCOLA_REGISTRO_VENDITE(sezionale, m_dal, m_al, autofatture, conto());
        });
        if (calcolato) {
            auto stampa = std::make_unique<StampaRegistroVendite>(*m_registro, intestazione, m_primaPagina,
                                                                  dopoTitolo());
            // The printout is kept, and the run mark cleared, only if the preview succeeds.
            // Otherwise the local object is destroyed and the mark makes the next click skip
            // straight to dopoLaStampa.
            if (OPERAZIONE_PROTETTA([&] { report::preview(*stampa, report::PreviewZoom::pageWidth()); })) {
                m_stampa = std::move(stampa);
                m_inCorso = false;
            }
        }
    }
    dopoLaStampa();
}

void MOSTRA_FAT_REGISTRO()
{
    ui::Form::instance<TFFAT_REGISTRO>().showModal();
}
