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

// The page, in the unit U (the width of "Z" in the base font) from the left
// edge L = centre - 75 U, and in line heights H from the top.
const QString FONT = QStringLiteral("Times New Roman");
constexpr double PUNTI = 8;
constexpr double DA_CENTRO_A_SINISTRA = 75;
constexpr double DA_CENTRO_A_DESTRA = 77;
constexpr double RIGA_DITTA = 5;
constexpr double RIGA_TITOLO = 7;
constexpr double RIGHE_INTESTAZIONE[] = {8, 11}; // the heading's rules; rows start at the second
constexpr double RIGA_TITOLI_COLONNE = 9;        // their further lines 0.8 H apart
constexpr double RIGHE_SOTTO_AL_LIMITE = 10;     // the page limit above the bottom
constexpr double SECONDA_RIGA = 0.8;             // a row's second line under its first
constexpr double ALTEZZA_RIGA = 2;               // a row of two lines and its rule
constexpr double PENNA = 0.254;                  // millimetres: 0.01 inch
constexpr double PENNA_DOPPIA = 0.508;
constexpr double TOTALE_NEGATIVO = -0.0009; // a row in bold below it
const report::FontSizes ADATTA{8, 4, 1};    // a text too wide: 8, 7, 6, 5 or 4 points
const QString PAGINA = QStringLiteral("     * Pag. ");

// The columns: date over number, customer over its identification, total,
// five rate columns and the split-payment one (taxable over VAT), exempt
// amounts over their VAT codes.
constexpr int COL_CLIENTE = 1;
constexpr int COL_TOTALE = 2;
constexpr int COL_PRIMA_ALIQUOTA = 3;

QList<report::TableColumn> colonne()
{
    using report::Align;
    report::TableColumn cliente{QStringLiteral("Cliente"), 42, Align::Center, ADATTA};
    cliente.fitWidth = 41;
    QList<report::TableColumn> c = {
        {QStringLiteral("Data e Nr.\nDocumento"), 9, Align::Center},
        cliente,
        {QStringLiteral("Importo\nTotale"), 12, Align::Right, {}, {}, 11},
    };
    for (int k = 0; k < dati::COLONNE_ALIQUOTE; ++k) {
        report::TableColumn aliquota{QString(), 12, Align::Right, {}, {}, 8, 11.5};
        aliquota.titleAt = {6, 4.5, 9.5}; // the rate over the taxable, "I.V.A." over the VAT
        c.push_back(aliquota);
    }
    c.push_back({QStringLiteral("Split payment\nIVA versata\ndalla P.A."), 11, Align::Right, {}, {}, 8, 10.5});
    c.push_back({QStringLiteral("Esente,\nNon imponibile,\nfuori campo"), 18, Align::Right, ADATTA, Align::Center, 17,
                 9});
    return c;
}

QString testo(const auto& campo)
{
    return campo.text().trimmed();
}

QStringList testiRiga(const dati::RigaRegistroVendite& r)
{
    const REC_DOCUMENTO& d = r.documento;
    QString cliente = testo(d.RAGIONE_SOCIALE);
    if (!testo(d.DENOMINAZIONE_2).isEmpty())
        cliente += QLatin1Char(' ') + testo(d.DENOMINAZIONE_2);
    return QStringList{
               files::formatDayCount(d.DATA) + QLatin1Char('\n') + r.numero,
               cliente + QLatin1Char('\n') + testo(d.PAESE_IVA) + QLatin1Char(' ') + testo(d.PARTITA_IVA)
                   + QStringLiteral(" - ") + testo(d.CODICE_FISCALE),
               numeri::FORMATTA_NUMERO(0, 2, r.importi.TOTALE),
           }
        + dati::TESTI_IMPORTI(r.importi, r.codiciEsenti);
}

} // namespace stampa_registro_vendite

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
    canvas.setFont(FONT, PUNTI);
    canvas.setPen({Qt::black, Qt::SolidLine, PENNA});
    const double u = canvas.textWidth(QStringLiteral("Z"));
    const double h = canvas.lineHeight();
    const double centro = canvas.pageWidth() / 2;
    const double sinistra = centro - DA_CENTRO_A_SINISTRA * u;
    const double destra = centro + DA_CENTRO_A_DESTRA * u;
    const report::ReportPen doppia{Qt::black, Qt::SolidLine, PENNA_DOPPIA};

    report::TableLayout d;
    d.left = sinistra;
    d.unit = u;
    d.headingTop = RIGHE_INTESTAZIONE[0] * h;
    d.headingBottom = RIGHE_INTESTAZIONE[1] * h;
    d.titleBaseline = RIGA_TITOLI_COLONNE * h;
    d.titleAlign = report::Align::Center;
    d.boldTitles = true;
    d.columnRules = report::ColumnRules::DownToLastRow;
    d.headingPen = doppia;
    d.headingWhenFinished = true;
    d.firstRowTop = d.headingBottom;
    d.rowBaseline = h;
    d.lineSpacing = SECONDA_RIGA * h;
    d.rowHeight = (ALTEZZA_RIGA - SECONDA_RIGA) * h;
    d.rowRules = report::RowRules::UnderEachRow;
    d.bottomLimit = canvas.pageHeight() - RIGHE_SOTTO_AL_LIMITE * h;

    const QString periodo = QStringLiteral(" dal ") + files::formatDayCount(m_registro.dal) + QStringLiteral("  al ")
        + files::formatDayCount(m_registro.al);
    const QString ditta = dati::RIGA_DITTA_REGISTRO(m_intestazione);
    int pagina = m_primaPagina;

    bool primo = true;
    for (const dati::FileRegistroVendite& file : m_registro.file) {
        if (!primo)
            canvas.newPage();
        primo = false;
        QString titolo = QStringLiteral("Registro ") + dati::TITOLO_SEZIONE(file.sezione) + periodo;
        if (file.sezione == dati::SEZIONE_DEPOSITI && m_dopoTitolo.isEmpty())
            titolo += QLatin1Char(' ') + file.deposito;
        titolo += m_dopoTitolo;
        report::ColumnTable tabella(canvas, d, colonne(), [&](report::ReportCanvas& c) {
            QString rigaDitta = ditta;
            if (pagina > 0)
                rigaDitta += PAGINA + QString::number(pagina++);
            c.drawText(destra, RIGA_DITTA * h, rigaDitta, report::Align::Right);
            c.drawText(centro, RIGA_TITOLO * h, titolo, report::Align::Center);
        });
        for (const dati::RigaRegistroVendite& riga : file.righe) {
            // a page that ends before this row shows the rates met before it
            dati::TITOLI_ALIQUOTE(tabella, COL_PRIMA_ALIQUOTA, riga.colonnePrima);
            if (!riga.stampata) {
                if (tabella.full())
                    tabella.turnPage();
                continue;
            }
            tabella.addRow(testiRiga(riga), {.bold = riga.importi.TOTALE < TOTALE_NEGATIVO});
        }
        dati::TITOLI_ALIQUOTE(tabella, COL_PRIMA_ALIQUOTA, file.colonne);
        dati::STAMPA_TOTALI_REGISTRO(
            tabella, {COL_CLIENTE, COL_TOTALE, COL_PRIMA_ALIQUOTA, destra, h, doppia},
            {QStringLiteral("Totali vendite dal "), QStringLiteral("Riporti vendite dal "),
             QStringLiteral("Totali vendite dal ")},
            m_registro.dal, m_registro.al, file.periodo, file.riporto, file.conRiporto());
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
    for (int k = dati::SEZIONALE_TUTTI; k <= dati::ULTIMA_SEZIONE; ++k)
        sezioni << dati::TITOLO_SEZIONE(k);
    RSEZIONALE = ui::named(new ui::RadioGroup(QStringLiteral("Sezionale Registro"), sezioni), "RSEZIONALE");
    colonna()->insertWidget(0, RSEZIONALE);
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
        m_stampa.reset();
        m_registro.reset();
        REC_SEDE intestazione;
        const bool calcolato = OPERAZIONE_PROTETTA([&] {
            const ui::WaitCursor clessidra;
            intestazione = dati::CARICA_INTESTAZIONE();
            dati::Autofatture autofatture;
            const dati::FiltroAutofatture filtro = dati::AUTOFATTURE_DEL_SEZIONALE(sezionale, m_al);
            if (filtro.reverseCharge || filtro.intraCee)
                autofatture = dati::PREPARA_AUTOFATTURE(files::dateFromDayCount(m_dal).year(), filtro);
            m_registro = dati::CALCOLA_REGISTRO_VENDITE(sezionale, m_dal, m_al, autofatture, conto());
        });
        if (calcolato) {
            auto stampa = std::make_unique<StampaRegistroVendite>(*m_registro, intestazione, m_primaPagina,
                                                                  dopoTitolo());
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
