#include "production/UPROD_MP_COTTE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "production/UPROD_MP_COTTA.h"
#include "stock/UKIT_REGISTRI.h"
#include "stock/UKIT_RICERCHE.h"

#include <string>
#include <string_view>

// Named after the unit: the sources of a batch are compiled together.
namespace mp_cotte {

const QString NOME_CSV = QStringLiteral("TOT_MP_COTTE.CSV");
constexpr int DECIMALI_CSV = 3;

// The printout's places, in line heights of its font from the top of the page.
const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 10;
constexpr double CORPO_MINIMO = 4;
constexpr double RIGA_TITOLO = 5;
constexpr double RIGA_TOTALE = 6.2;
constexpr double TESTA_SOPRA = 7;
constexpr double TESTA_SOTTO = 8.3;
constexpr double PRIMA_RIGA = 8.5;
constexpr double PASSO_RIGA = 1.3;
constexpr double RIGHE_SOTTO = 10; // a row that would start lower than the page height less these turns the page
// "<code>-<description>" is cut to this many characters.
constexpr int MATERIA_PRIMA = 120;

bool diCotta(const REC_ARTICOLO& m)
{
    return m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::COTTA || m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::AGGIUNTA_COTTA;
}

} // namespace mp_cotte

namespace dati {

MateriePrimeCotte MATERIE_PRIME_DELLE_COTTE(const Periodo& periodo)
{
    MateriePrimeCotte out;
    // Each code's row by a view of the movement's code, and its sum kept apart
    // from the rows: a movement touches neither a string nor a whole record.
    PerCodice<std::size_t> perCodice;
    std::vector<double> quantita;
    PER_OGNI_MOVIMENTO(CODICE_DEPOSITO::PRINCIPALE, periodo.annoDal, periodo.annoAl,
                       [&](int, const REC_ARTICOLO& m) {
                           if (m.DATA < periodo.dal || m.DATA > periodo.al || !mp_cotte::diCotta(m))
                               return;
                           out.totale += m.QUANTITA;
                           const std::string_view codice = m.CODICE.trimmedBytes();
                           if (const auto riga = perCodice.find(codice); riga != perCodice.end()) {
                               quantita[riga->second] += m.QUANTITA;
                               return;
                           }
                           perCodice.emplace(std::string(codice), out.righe.size());
                           out.righe.push_back(m);
                           quantita.push_back(m.QUANTITA);
                       });
    for (std::size_t i = 0; i < out.righe.size(); ++i)
        out.righe[i].QUANTITA = quantita[i];
    if (!out.righe.empty()) {
        const IndiceCodifiche articoli;
        for (REC_ARTICOLO& r : out.righe) {
            if (const REC_ARTICOLO* articolo = articoli.articolo(r.CODICE.trimmedBytes()))
                r.DESCRIZIONE = articolo->DESCRIZIONE;
            else
                r.DESCRIZIONE = " ";
            RIEMPI(r);
        }
    }
    files::writeRecords(PERCORSO_MP_COTTE(), out.righe);
    return out;
}

} // namespace dati

void SCRIVI_CSV_MP_COTTE(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Materia Prima"), QStringLiteral("U.M."), QStringLiteral("Quantità")},
                     QStringLiteral(" ;;;;;;;;;;"));
    for (const REC_ARTICOLO& r : righe) {
        csv.campo({r.CODICE.trimmedBytes(), " - ", r.DESCRIZIONE.trimmedBytes()})
            .campo({r.UNITA_MISURA.trimmedBytes()})
            .numero(r.QUANTITA, mp_cotte::DECIMALI_CSV)
            .fineRiga();
    }
}

StampaMpCotte::StampaMpCotte(const Periodo& periodo, dati::MateriePrimeCotte materie)
    : m_titolo(QStringLiteral("Totali materie prime utilizzate per le cotte dal ") + files::formatDayCount(periodo.dal)
               + QStringLiteral(" al ") + files::formatDayCount(periodo.al))
    , m_materie(std::move(materie))
{
}

void StampaMpCotte::draw(report::ReportCanvas& canvas)
{
    using namespace mp_cotte;
    using report::Align;
    canvas.setFont(CARATTERE, CORPO);
    const double riga = canvas.lineHeight();
    const double z = canvas.textWidth(QStringLiteral("Z"));
    const report::FontSizes corpi{CORPO, CORPO_MINIMO, 1};
    const QList<report::TableColumn> colonne = {{QStringLiteral("Materia Prima"), 68, Align::Center, corpi},
                                                {QStringLiteral("U.M."), 10, Align::Center, corpi},
                                                {QStringLiteral("Quantità"), 12, Align::Right}};

    report::TableLayout d;
    d.left = (canvas.pageWidth() - 90 * z) / 2;
    d.unit = z;
    d.inset = 0.5;
    d.headingTop = TESTA_SOPRA * riga;
    d.headingBottom = TESTA_SOTTO * riga;
    d.titleBaseline = (d.headingTop + d.headingBottom - canvas.textHeight()) / 2 + canvas.textAscent();
    d.titleAlign = Align::Center;
    d.boldTitles = true;
    d.firstRowTop = PRIMA_RIGA * riga;
    d.rowHeight = PASSO_RIGA * riga;
    d.rowBaseline = riga;
    d.rowRules = report::RowRules::UnderEachRow;
    d.bottomLimit = canvas.pageHeight() - RIGHE_SOTTO * riga;

    const QString totale = numeri::FORMATTA_NUMERO(0, 3, m_materie.totale) + QStringLiteral(" Litri ");
    report::ColumnTable tabella(canvas, d, colonne, [&](report::ReportCanvas& c) {
        c.drawText(c.pageWidth() / 2, RIGA_TITOLO * riga, m_titolo, Align::Center);
        c.drawText(c.pageWidth() / 2, RIGA_TOTALE * riga, totale, Align::Center);
    });
    double somma = 0;
    for (const REC_ARTICOLO& r : m_materie.righe) {
        const QString materia = r.CODICE.text().trimmed() + QLatin1Char('-') + r.DESCRIZIONE.text().trimmed();
        tabella.addRow({materia.left(MATERIA_PRIMA), r.UNITA_MISURA.text().trimmed(),
                        numeri::FORMATTA_NUMERO(0, 0, r.QUANTITA)});
        somma += r.QUANTITA;
    }
    tabella.finish({QString(), QStringLiteral("TOTALI"), numeri::FORMATTA_NUMERO(0, 0, somma)});
}

TFPROD_MP_COTTE::TFPROD_MP_COTTE()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_MP_COTTE"),
                         .titolo = QStringLiteral("Totali materie prime impiegate nelle cotte"),
                         .nomeCsv = mp_cotte::NOME_CSV,
                         .etichettaDal = QStringLiteral("Dalla data"),
                         .etichettaAl = QStringLiteral("alla data "),
                         .paginaManuale = QStringLiteral("7")})
{
}

std::unique_ptr<report::ReportJob> TFPROD_MP_COTTE::cerca(const Periodo& periodo, FileCsv& csv)
{
    m_materie = dati::MATERIE_PRIME_DELLE_COTTE(periodo);
    SCRIVI_CSV_MP_COTTE(m_materie->righe, csv);
    return std::make_unique<StampaMpCotte>(periodo, *m_materie);
}

void MOSTRA_PROD_MP_COTTE()
{
    ui::Form::instance<TFPROD_MP_COTTE>().showModal();
}
