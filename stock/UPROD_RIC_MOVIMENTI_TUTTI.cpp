/*
 * Gathers the movements of the main warehouse and of every other deposit into one summary, saved
 * as a temporary file and shown in the preview. CERCA_MOVIMENTI_TUTTI reads the main warehouse
 * first and then each deposit once, handing the accepted rows to RigheRiepilogo, which places the
 * deposits' rows by date. The main rows must all be added before the first deposit row, because
 * their order decides how the others are placed. From then on TIPO_MOVIMENTO carries the deposit
 * number, which the form prints as the sixth column.
 */
#include "stock/UPROD_RIC_MOVIMENTI_TUTTI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <set>

namespace ric_movimenti_tutti {

// The rows of the summary as the search adds them: the main warehouse's in their
// order, then each deposit's before the first row dated later.
class RigheRiepilogo {
public:
    void aggiungi(REC_ARTICOLO riga)
    {
        // One row dated before its predecessor clears the flag for good; equal dates keep it.
        // Dates 3, 5, 4 clear it at the third row.
        m_ordinate = m_ordinate && (m_righe.empty() || m_righe.back().DATA <= riga.DATA);
        m_righe.push_back(riga);
    }

    void inserisci(REC_ARTICOLO riga)
    {
        if (m_ordinate) {
            // Into rows in date order each goes after every row of its date or
            // earlier: a stable sort at the end places them alike.
            m_righe.push_back(riga);
            m_daOrdinare = true;
            return;
        }
        // Main rows out of date order must keep their places, so a sort is no option: into dates
        // 5, 3, 8 a row of date 4 goes before the 5, giving 4, 5, 3, 8. With no later row it goes
        // to the end.
        const auto dopo = std::find_if(m_righe.begin(), m_righe.end(),
                                       [&](const REC_ARTICOLO& r) { return r.DATA > riga.DATA; });
        m_righe.insert(dopo, riga);
    }

    std::vector<REC_ARTICOLO> prendi()
    {
        // Stability keeps rows of one date in order of arrival: the main warehouse's first, then
        // the deposits' as they were read.
        if (m_daOrdinare)
            std::stable_sort(m_righe.begin(), m_righe.end(),
                             [](const REC_ARTICOLO& a, const REC_ARTICOLO& b) { return a.DATA < b.DATA; });
        // The rows are moved out, so this is the last call on the object.
        return std::move(m_righe);
    }

private:
    bool m_ordinate = true; // the main warehouse's rows in date order
    bool m_daOrdinare = false;
    std::vector<REC_ARTICOLO> m_righe;
};

// The copy loses its kind of movement to the deposit number, so the filter has to test the
// original before this is called.
REC_ARTICOLO delDeposito(const REC_ARTICOLO& movimento, std::int32_t deposito)
{
    REC_ARTICOLO riga = movimento;
    riga.TIPO_MOVIMENTO = deposito;
    return riga;
}

} // namespace ric_movimenti_tutti

namespace dati {

std::vector<REC_ARTICOLO> CERCA_MOVIMENTI_TUTTI(const CriteriMovimenti& criteri)
{
    using ric_movimenti_tutti::delDeposito;
    const FiltroMovimenti filtro(criteri);
    const Periodo& p = criteri.periodo;
    ric_movimenti_tutti::RigheRiepilogo righe;

    PER_OGNI_MOVIMENTO(CODICE_DEPOSITO::PRINCIPALE, p.annoDal, p.annoAl, [&](int, const REC_ARTICOLO& m) {
        if (filtro.nelPeriodo(m) && filtro.passa(m, ProvaLotto::Uguale))
            righe.aggiungi(delDeposito(m, CODICE_DEPOSITO::PRINCIPALE));
    });
    // Each deposit's journals once: a code met again, or one whose journals are
    // another's (the main warehouse, the goods set aside), adds nothing.
    std::set<std::int32_t> letti = {CODICE_DEPOSITO::PRINCIPALE, CODICE_DEPOSITO::ORDINI};
    for (const REC_DITTA& d : CREA_ELENCO_MAGAZZINI()) {
        // The insertion both tests and records the code: of two entries with code 3, only the
        // first has its journals read. Codes of zero or below are skipped.
        if (d.INTER1 <= 0 || !letti.insert(d.INTER1).second)
            continue;
        PER_OGNI_MOVIMENTO(d.INTER1, p.annoDal, p.annoAl, [&](int, const REC_ARTICOLO& m) {
            if (filtro.nelPeriodo(m) && filtro.passa(m, ProvaLotto::Contenuto))
                righe.inserisci(delDeposito(m, d.INTER1));
        });
    }

    std::vector<REC_ARTICOLO> riepilogo = righe.prendi();
    // The file receives the same rows, in the same order, as the caller.
    files::writeRecords(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), riepilogo);
    return riepilogo;
}

} // namespace dati

// The groups are fixed, since the main warehouse is part of each search; FormShow therefore has no
// need to offer them again.
TFPROD_RIC_MOVIMENTI_TUTTI::TFPROD_RIC_MOVIMENTI_TUTTI()
    : TFRICERCA_MOVIMENTI(QStringLiteral("FPROD_RIC_MOVIMENTI_TUTTI"), [] { return QStringLiteral("14"); },
                          {dati::GruppoMovimenti::Tutti, dati::GruppoMovimenti::Magazzino,
                           dati::GruppoMovimenti::Cotte, dati::GruppoMovimenti::Condizionamenti,
                           dati::GruppoMovimenti::Confezionamenti, dati::GruppoMovimenti::Acquisti,
                           dati::GruppoMovimenti::Vendite, dati::GruppoMovimenti::Ordini,
                           dati::GruppoMovimenti::NonTraslativi})
{
}

void TFPROD_RIC_MOVIMENTI_TUTTI::FormShow()
{
    setWindowTitle(QStringLiteral("Ricerca movimenti di tutti i prodotti"));
    TFRICERCA_MOVIMENTI::FormShow();
}

std::unique_ptr<report::ReportJob> TFPROD_RIC_MOVIMENTI_TUTTI::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<REC_ARTICOLO> righe = dati::CERCA_MOVIMENTI_TUTTI(criteri());

    const QString titolo = QStringLiteral("Ricerca movimenti di tutti i magazzini dal ")
                           + files::formatDayCount(periodo.dal) + QStringLiteral(" al ")
                           + files::formatDayCount(periodo.al) + QStringLiteral("  (stampa del ")
                           + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + u')';
    UscitaMovimenti uscita(
        csv, {titolo, {QStringLiteral("Magazzino"), QStringLiteral("magazzino"), report::Align::Right},
              QStringLiteral(" ;;;;;;;;;;")});
    for (const REC_ARTICOLO& r : righe) {
        // This is the deposit number put there by delDeposito, not a kind of movement.
        const QString deposito = QString::number(r.TIPO_MOVIMENTO);
        uscita.riga(r, {deposito, deposito});
    }
    m_elenco = uscita.chiudi();
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_RIC_MOVIMENTI_TUTTI()
{
    ui::Form::instance<TFPROD_RIC_MOVIMENTI_TUTTI>().showModal();
}
