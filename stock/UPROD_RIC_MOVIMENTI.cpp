/*
 * Lists the movements of one deposit and, when the search is for a single article, works out the
 * stock after each of them. CERCA_MOVIMENTI walks the journals once, collecting the listed rows,
 * the opening stock and the changes within the period, and joins them only after the walk. The
 * form's cerca then writes the rows through UscitaMovimenti, with a sixth column that shows the
 * stock or the expiry date. The deposit is the current one, so title and movement groups are set
 * again at each showing.
 */
#include "stock/UPROD_RIC_MOVIMENTI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/ui/Form.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QDate>

#include <cstddef>

namespace dati {

std::vector<RigaMovimento> CERCA_MOVIMENTI(std::int32_t deposito, const CriteriMovimenti& criteri, bool conGiacenza)
{
    const FiltroMovimenti filtro(criteri);
    const Periodo& p = criteri.periodo;
    // What moves the stock within the period, in the journals' order, and the
    // row showing the stock after it (none for a movement not listed): added up
    // at the end, after the opening stock, in the same order.
    struct Variazione {
        double quantita;
        std::ptrdiff_t riga;
    };
    std::vector<RigaMovimento> righe;
    std::vector<Variazione> variazioni;
    double giacenza = 0;

    // Without a stock to show, or with a period that starts before the first journal year, there
    // is no opening stock to gather and the walk starts at the period's own first year.
    const bool apertura = conGiacenza && p.annoDal >= PRIMO_ANNO_GIORNALI;
    // each journal read once, for the opening stock and for the period alike
    PER_OGNI_MOVIMENTO(deposito, apertura ? PRIMO_ANNO_GIORNALI : p.annoDal, p.annoAl,
                       [&](int anno, const REC_ARTICOLO& m) {
                           const bool articolo = conGiacenza && filtro.dellArticolo(m);
                           // before the period's first year only the article's movements count
                           if (!articolo && anno < p.annoDal)
                               return;
                           // Any direction other than CARICO is subtracted.
                           const double quantita = VERSO_MOVIMENTO(m) == TIPO_CARICO::CARICO ? m.QUANTITA : -m.QUANTITA;
                           // The opening stock takes in the earlier years and the part of the
                           // first year before the period: for a period from 10 March, a movement
                           // of 9 March counts here and one of 10 March does not.
                           if (articolo && anno >= PRIMO_ANNO_GIORNALI && anno <= p.annoDal && m.DATA < p.dal)
                               giacenza += quantita;
                           if (anno < p.annoDal || !filtro.nelPeriodo(m))
                               return;
                           const bool elencato = filtro.passa(m, ProvaLotto::Contenuto);
                           if (elencato)
                               righe.push_back({m, 0});
                           // An index is kept and not a pointer, because righe may reallocate as
                           // it grows. A movement that changes the stock but is not listed gets
                           // -1.
                           if (articolo)
                               variazioni.push_back(
                                   {quantita, elencato ? static_cast<std::ptrdiff_t>(righe.size()) - 1 : -1});
                       });
    // With an opening stock of 100, an unlisted load of 20 and then a listed unload of 5, the sum
    // goes to 120 and then 115, and the listed row shows 115. Adding up during the walk would miss
    // an earlier-dated movement stored further on in the first year's journal.
    for (const Variazione& v : variazioni) {
        giacenza += v.quantita;
        if (v.riga >= 0)
            righe[static_cast<std::size_t>(v.riga)].giacenza = giacenza;
    }
    return righe;
}

} // namespace dati

namespace ric_movimenti {

// The last four kinds are the main warehouse's own.
std::vector<dati::GruppoMovimenti> gruppiDelDeposito(std::int32_t codice)
{
    using G = dati::GruppoMovimenti;
    std::vector<G> gruppi = {G::Tutti, G::Vendite, G::Ordini, G::NonTraslativi, G::Magazzino};
    if (codice <= 0)
        gruppi.insert(gruppi.end(), {G::Cotte, G::Condizionamenti, G::Confezionamenti, G::Acquisti});
    return gruppi;
}

} // namespace ric_movimenti

TFPROD_RIC_MOVIMENTI::TFPROD_RIC_MOVIMENTI()
    : TFRICERCA_MOVIMENTI(
          QStringLiteral("FPROD_RIC_MOVIMENTI"),
          [] { return QString::fromLatin1(DEPOSITO_CORRENTE.INTER1 > 0 ? "12" : "11"); },
          ric_movimenti::gruppiDelDeposito(CODICE_DEPOSITO::PRINCIPALE))
{
}

void TFPROD_RIC_MOVIMENTI::FormShow()
{
    setWindowTitle(TITOLO_CON_DEPOSITO(QStringLiteral("Ricerca movimenti magazzino prodotti")));
    // The constructor offered the main warehouse's groups; a deposit must lose the last four, and
    // the main warehouse get them back.
    offriGruppi(ric_movimenti::gruppiDelDeposito(DEPOSITO_CORRENTE.INTER1));
    TFRICERCA_MOVIMENTI::FormShow();
}

std::unique_ptr<report::ReportJob> TFPROD_RIC_MOVIMENTI::cerca(const Periodo& periodo, FileCsv& csv)
{
    const bool conGiacenza = articoloTrovato();
    const std::vector<dati::RigaMovimento> righe = dati::CERCA_MOVIMENTI(DEPOSITO_DEI_FILE(), criteri(), conGiacenza);

    const QString titolo = TITOLO_CON_DEPOSITO(QStringLiteral("Ricerca movimenti del magazzino dal ")
                                               + files::formatDayCount(periodo.dal) + QStringLiteral(" al ")
                                               + files::formatDayCount(periodo.al))
                           + QStringLiteral("  (stampa del ")
                           + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + u')';
    // The sixth column has one meaning for the whole list, so a search with running stock shows no
    // expiry dates.
    const SestaColonna sesta = conGiacenza
        ? SestaColonna{QStringLiteral("Giacenza"), QStringLiteral("Giacenza"), report::Align::Right}
        : SestaColonna{QStringLiteral("Data scad."), QStringLiteral("Data scad."), report::Align::Center};
    UscitaMovimenti uscita(csv, {titolo, sesta, QStringLiteral(" ;;;;;;;;;;;;")});
    for (const dati::RigaMovimento& r : righe) {
        TestoSesta testo{QStringLiteral(" "), QString()};
        if (conGiacenza) {
            testo = {numeri::REALE_A_TESTO(5, r.giacenza), numeri::FORMATTA_NUMERO(0, 0, r.giacenza)};
        } else if (MOSTRA_SCADENZA(r.movimento)) {
            const QString scadenza = files::formatDayCount(r.movimento.SCADENZA);
            testo = {scadenza, scadenza};
        }
        uscita.riga(r.movimento, testo);
    }
    // The finished list is kept in the member, and the print job is built on that copy.
    m_elenco = uscita.chiudi();
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_RIC_MOVIMENTI()
{
    ui::Form::instance<TFPROD_RIC_MOVIMENTI>().showModal();
}
