#include "production/UPROD_MP_COTTE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "production/UPROD_MP_COTTA.h"
#include "stock/UKIT_REGISTRI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// The journals are read this many movements at a time (220 KB), a block small
// enough to be still in the processor's cache when its movements are tested.
constexpr std::int64_t BLOCCO = 512;

bool diCotta(const REC_ARTICOLO& m)
{
    return m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::COTTA || m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::AGGIUNTA_COTTA;
}

// A movement's code as stored, to look it up without making a string: its
// length byte and its bytes, those after the length (which carry no meaning)
// zeroed.
struct CodiceGrezzo {
    std::uint64_t parole[3] = {};

    explicit CodiceGrezzo(const ShortString<20>& codice)
    {
        static_assert(sizeof(codice) == 21 && sizeof(parole) >= 21);
        auto* byte = reinterpret_cast<unsigned char*>(parole);
        std::memcpy(byte, &codice, sizeof(codice));
        std::memset(byte + 1 + codice.length(), 0, sizeof(codice.C) - codice.length());
    }
    bool operator==(const CodiceGrezzo&) const = default;
    std::uint64_t hash() const
    {
        const std::uint64_t h = (parole[0] * 0x9E3779B97F4A7C15ull) ^ (parole[1] * 0xC2B2AE3D27D4EB4Full)
                                ^ (parole[2] * 0x165667B19E3779F9ull);
        return h ^ (h >> 29);
    }
};

// The row of each code met, by the code as stored: a small open-addressing
// table probed with no string and no allocation. A stored code met the first
// time is looked up trimmed, so codes that differ only in blanks around them
// share one row.
class RighePerCodice {
public:
    // The row of the movement's code; `nuova()` gives the row of a trimmed code
    // met the first time.
    template <class Nuova>
    std::size_t riga(const ShortString<20>& codice, Nuova&& nuova)
    {
        const CodiceGrezzo chiave(codice);
        std::size_t i = chiave.hash() & (m_posti.size() - 1);
        for (;; i = (i + 1) & (m_posti.size() - 1)) {
            Posto& p = m_posti[i];
            if (p.riga == VUOTO)
                break;
            if (p.chiave == chiave)
                return p.riga;
        }
        const std::string_view trimmed = codice.trimmedBytes();
        auto it = m_perTrimmed.find(trimmed);
        if (it == m_perTrimmed.end())
            it = m_perTrimmed.emplace(std::string(trimmed), nuova()).first;
        m_posti[i] = {chiave, it->second};
        if (++m_usati * 2 > m_posti.size())
            raddoppia();
        return it->second;
    }

private:
    static constexpr std::size_t VUOTO = std::size_t(-1);
    struct Posto {
        CodiceGrezzo chiave{ShortString<20>{}};
        std::size_t riga = VUOTO;
    };

    void raddoppia()
    {
        std::vector<Posto> vecchi(m_posti.size() * 2);
        vecchi.swap(m_posti);
        for (const Posto& p : vecchi) {
            if (p.riga == VUOTO)
                continue;
            std::size_t i = p.chiave.hash() & (m_posti.size() - 1);
            while (m_posti[i].riga != VUOTO)
                i = (i + 1) & (m_posti.size() - 1);
            m_posti[i] = p;
        }
    }

    std::vector<Posto> m_posti = std::vector<Posto>(1024);
    std::size_t m_usati = 0;
    dati::PerCodice<std::size_t> m_perTrimmed;
};

} // namespace mp_cotte

namespace dati {

MateriePrimeCotte MATERIE_PRIME_DELLE_COTTE(const Periodo& periodo)
{
    MateriePrimeCotte out;
    // Each code's row by the code as stored, and its sum kept apart from the
    // rows: a movement touches neither a string nor a whole record. Its kind is
    // tested first, on the one line of the record it stands in.
    mp_cotte::RighePerCodice perCodice;
    std::vector<double> quantita;
    const auto somma = [&](const REC_ARTICOLO& m) {
        if (!mp_cotte::diCotta(m) || m.DATA < periodo.dal || m.DATA > periodo.al)
            return;
        out.totale += m.QUANTITA;
        const std::size_t riga = perCodice.riga(m.CODICE, [&] {
            out.righe.push_back(m);
            quantita.push_back(-0.0); // adds as nothing, even to a -0
            return out.righe.size() - 1;
        });
        quantita[riga] += m.QUANTITA;
    };
    std::vector<REC_ARTICOLO> blocco(mp_cotte::BLOCCO);
    for (int anno = std::max(periodo.annoDal, 1); anno <= periodo.annoAl; ++anno) {
        if (!ANNO_GESTITO(files::dayCountFromDate(QDate(anno, 1, 1))))
            continue;
        const files::RecordFile<REC_ARTICOLO> giornale(FILE_MOVIMENTI(QString::number(anno), CODICE_DEPOSITO::PRINCIPALE),
                                                       files::RecordFileBase::IfMissing::ReadEmpty);
        for (std::int64_t da = 0; da < giornale.count(); da += mp_cotte::BLOCCO) {
            const std::int64_t a = std::min<std::int64_t>(da + mp_cotte::BLOCCO, giornale.count());
            giornale.readRangeRaw(da, a, blocco.data());
            for (std::int64_t i = 0; i < a - da; ++i)
                somma(blocco[static_cast<std::size_t>(i)]);
        }
    }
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
