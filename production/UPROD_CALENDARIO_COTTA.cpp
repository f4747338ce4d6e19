/*
 * Turns the phases of each beer type into dated rows, one for each phase of a brew that falls
 * inside the period. A search passes the period to dati::FASI_DELLE_COTTE, and the vector it
 * returns feeds both the CSV and the printed list, so the two show the same rows in the same
 * order. The rows stay phase records all the way, but their DOUBL[0] changes meaning on the path:
 * days after the brew in the type's file, a date in the result. The form keeps the list of the
 * last search and builds the preview from it.
 */
#include "production/UPROD_CALENDARIO_COTTA.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "production/UKIT_COTTE_PERIODO.h"

#include <QDate>

#include <string>
#include <unordered_map>

// Named after the unit: the sources of a batch are compiled together.
namespace calendario_cotta {

const QString NOME_CSV = QStringLiteral("FASI_COTTE.CSV");
// The days the period proposed when the form is shown runs on after today.
constexpr int GIORNI_PROPOSTI = 15;
// The beer type and " Cotta n." are cut together to this many characters.
constexpr int TIPO_E_COTTA = 59;

// The list's place on the page, in line heights: the title at 6, rows from 8.5.
const DisposizioneElenco DISPOSIZIONE_FASI = {7, 6, 7, 8.5, 8.5};

QString testoCotta(const REC_ARTICOLO& cotta)
{
    // Only the type and the words after it are cut; number, date and lot are appended afterwards
    // and cannot be shortened here. A type of up to 50 characters keeps all of " Cotta n." (9
    // characters), one of 55 leaves just " Cot" before the number.
    return (cotta.TIPO_BIRRA.text().trimmed() + QStringLiteral(" Cotta n.")).left(TIPO_E_COTTA)
           + QString::number(cotta.NUMERO) + QStringLiteral(" del ") + files::formatDayCount(cotta.DATA)
           + QStringLiteral(" lotto: ") + cotta.LOTTO.text().trimmed();
}

// The beer types by trimmed name, the first of a name, each with its phases read
// once when a brew first asks for them.
class FasiPerTipo {
public:
    FasiPerTipo()
    {
        // Only the ids are read here; try_emplace leaves an entry that exists, so a later record
        // with the same name changes nothing.
        for (const REC_TABELLA& t : files::readRecords<REC_TABELLA>(FILE_TIPI_BIRRA()))
            m_tipi.try_emplace(std::string(t.STR200.trimmedBytes()), t.ID);
    }

    bool vuoto() const { return m_tipi.empty(); }

    const std::vector<REC_TABELLA>& fasi(const REC_ARTICOLO& cotta)
    {
        // Static because the method returns a reference, which to a local vector would dangle.
        static const std::vector<REC_TABELLA> nessuna;
        const auto tipo = m_tipi.find(std::string(cotta.TIPO_BIRRA.trimmedBytes()));
        if (tipo == m_tipi.end())
            return nessuna;
        // An empty phase list is remembered too, so its file is not asked for again. References
        // handed out earlier stay valid, since an unordered_map does not move its elements when it
        // grows.
        auto letto = m_fasi.find(tipo->second);
        if (letto == m_fasi.end())
            letto = m_fasi.emplace(tipo->second, files::readRecords<REC_TABELLA>(FILE_FASI(tipo->second))).first;
        return letto->second;
    }

private:
    std::unordered_map<std::string, std::int32_t> m_tipi;
    std::unordered_map<std::int32_t, std::vector<REC_TABELLA>> m_fasi;
};

} // namespace calendario_cotta

QString PERCORSO_FASI()
{
    return FILE_TEMP(QStringLiteral("FASI.DAT"));
}

namespace dati {

std::vector<REC_TABELLA> FASI_DELLE_COTTE(const Periodo& periodo)
{
    std::vector<REC_TABELLA> fasi;
    // With no beer types no brew could give a row, so the brews are not even read.
    calendario_cotta::FasiPerTipo tipi;
    // a brew of the year before may have phases inside the period
    const std::vector<CottaAnno> cotte =
        tipi.vuoto() ? std::vector<CottaAnno>{} : COTTE_DEGLI_ANNI(periodo.annoDal - 1, periodo.annoAl);
    for (const CottaAnno& c : cotte) {
        for (const REC_TABELLA& fase : tipi.fasi(c.cotta)) {
            // A brew of 28 December with a phase at 10 days gives 7 January, hence the extra year
            // read above. Both end days belong to the period.
            const double data = c.cotta.DATA + fase.DOUBL[0];
            if (data < periodo.dal || data > periodo.al)
                continue;
            // The remembered phase serves all brews of its type, so date and brew text go into a
            // copy.
            REC_TABELLA r = fase;
            r.DOUBL[0] = data;
            r.STR250 = calendario_cotta::testoCotta(c.cotta);
            fasi.push_back(padded(r));
        }
    }
    files::writeRecords(PERCORSO_FASI(), fasi);
    return fasi;
}

} // namespace dati

void SCRIVI_CSV_FASI(const std::vector<REC_TABELLA>& fasi, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Fase di produzione"), QStringLiteral("Cotta")},
                     QStringLiteral(" ;;;;;;;;;;"));
    for (const REC_TABELLA& f : fasi)
        csv.data(f.DOUBL[0]).campo({f.STR200.trimmedBytes()}).campo({f.STR250.trimmedBytes()}).fineRiga();
}

ElencoStock ELENCO_FASI(const std::vector<REC_TABELLA>& fasi, const Periodo& periodo)
{
    using report::Align;
    ElencoStock elenco{QPageLayout::Landscape, calendario_cotta::DISPOSIZIONE_FASI,
                       QStringLiteral("Fasi di lavorazione sulle cotte dal ") + files::formatDayCount(periodo.dal)
                           + QStringLiteral(" al ") + files::formatDayCount(periodo.al),
                       {{QStringLiteral("Data"), 9, Align::Center},
                        {QStringLiteral("Fase di produzione"), 70, Align::Left, true},
                        {QStringLiteral("Cotta"), 105, Align::Left, true}}};
    for (const REC_TABELLA& f : fasi)
        elenco.righe.push_back(
            {files::formatDayCount(f.DOUBL[0]), f.STR200.text().trimmed(), f.STR250.text().trimmed()});
    return elenco;
}

TFPROD_CALENDARIO_COTTA::TFPROD_CALENDARIO_COTTA()
    : TFRICERCA_RIPETIBILE({.nomeForm = QStringLiteral("FPROD_CALENDARIO_COTTA"),
                            .titolo = QStringLiteral("Calendario fasi di produzione"),
                            .nomeCsv = calendario_cotta::NOME_CSV,
                            .etichettaDal = QStringLiteral("Operazioni da compiere dalla data"),
                            .etichettaAl = QStringLiteral("alla data "),
                            .paginaManuale = QStringLiteral("7"),
                            .testoFile = QStringLiteral("La ricerca verrà salvata nel file :")})
{
}

void TFPROD_CALENDARIO_COTTA::FormShow()
{
    // The base class goes first, so the dates set below are the ones that stand. Opened on 1
    // March, the form proposes 1 to 16 March.
    TFRICERCA_RIPETIBILE::FormShow();
    const QDate oggi = QDate::currentDate();
    DALLADATA->setDayCount(files::dayCountFromDate(oggi));
    ALLADATA->setDayCount(files::dayCountFromDate(oggi.addDays(calendario_cotta::GIORNI_PROPOSTI)));
}

std::unique_ptr<report::ReportJob> TFPROD_CALENDARIO_COTTA::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<REC_TABELLA> fasi = dati::FASI_DELLE_COTTE(periodo);
    SCRIVI_CSV_FASI(fasi, csv);
    // The list is stored before the job is made, because the job is built on the member and
    // elenco() returns that same list.
    m_elenco = ELENCO_FASI(fasi, periodo);
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_CALENDARIO_COTTA()
{
    ui::Form::instance<TFPROD_CALENDARIO_COTTA>().showModal();
}
