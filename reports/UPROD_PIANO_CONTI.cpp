/*
 * Totals the goods loaded and unloaded in a period by account, in quantities and litres, with the
 * balance before the period and at its end. Articles are first given a row each and the movements
 * added to it, then the rows are merged by account, then turned into rounded rows that feed both
 * the CSV and the printed list. The figures travel in borrowed REC_DETTAGLIO fields: VALORE_LAVORO
 * holds the opening, QUANTITA_RIF the loads, OMAGGI_RIF the unloads and VOLUME the litres per
 * unit; after merging, PREZZO_F4, SCONTO1 and SCONTO2 hold the first three in litres.
 */
#include "reports/UPROD_PIANO_CONTI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "reports/UKIT_RIEPILOGHI.h"
#include "stock/UKIT_LITRI.h"
#include "stock/UKIT_RICERCHE.h"
#include "stock/UPROD_GIACENZE_P_CONTI.h"

#include <cmath>
#include <map>

// Named after the unit: the sources of a batch are compiled together.
namespace prod_piano_conti {

const QString NOME_CSV = QStringLiteral("P_CONTI.CSV");
constexpr int DECIMALI_CSV = 5;

// The account of no class: neither purchase nor sales.
constexpr double NESSUN_CONTO = -100;
// The accounts of an article without one, by the side it counts on.
constexpr double CONTO_ACQUISTI_PREDEFINITO = 100;
constexpr double CONTO_VENDITE_PREDEFINITO = 200;
// An account code below this, 0 included, counts as not set and is replaced by the default of the
// article's side.
constexpr double CONTO_ASSENTE = 0.1;
// Two accounts are the same within this.
constexpr double TOLLERANZA_STESSO_CONTO = 0.0000001;
// A movement counts in the opening when its day plus this is before the period.
constexpr double MARGINE_APERTURA = 0.1;
// An account whose opening, loads and unloads add up to this little is not listed.
constexpr double SOMMA_NULLA = 0.00001;

bool contoDiAcquisto(std::int32_t classe)
{
    return classe == TIPO_ARTICOLO::MP || classe == TIPO_ARTICOLO::CN || classe == TIPO_ARTICOLO::BS;
}

bool contoDiVendita(std::int32_t classe)
{
    return classe == TIPO_ARTICOLO::PF || classe == TIPO_ARTICOLO::BF || classe == TIPO_ARTICOLO::CB;
}

// The accounts of one side, the row of each found by its code.
class ContiDelLato {
public:
    // Codes are doubles, so an exact lookup could miss. lower_bound finds the first code not below
    // conto less the tolerance, which matches only if it is not above conto plus the tolerance:
    // asking for 200 finds 200.00000005 but not 200.001.
    std::optional<std::size_t> trova(double conto) const
    {
        const auto it = m_righe.lower_bound(conto - TOLLERANZA_STESSO_CONTO);
        if (it != m_righe.end() && it->first <= conto + TOLLERANZA_STESSO_CONTO)
            return it->second;
        return std::nullopt;
    }
    void aggiungi(double conto, std::size_t riga) { m_righe.emplace(conto, riga); }

private:
    // The value is a position in the vector of accounts, not a pointer, because that vector may
    // move its records as it grows.
    std::map<double, std::size_t> m_righe;
};

} // namespace prod_piano_conti

namespace dati {

// Gives each article a row with its account and zeroed totals before any movement is read, then
// adds the movements up to the period's last day. Those before the period go into the opening, the
// others into loads and unloads.
std::vector<REC_DETTAGLIO> CARICHI_SCARICHI_ARTICOLI(const Periodo& periodo)
{
    using namespace prod_piano_conti;
    LitriArticoli litri;
    IndiceCodifiche& codifiche = litri.codifiche();
    RigheArticoli righe;
    righe.riserva(codifiche.articoli().size());
    for (const REC_ARTICOLO& a : codifiche.articoli()) {
        const std::string_view codice = a.CODICE.trimmedBytes();
        REC_DETTAGLIO riga = codifiche.descrizione(codice);
        const std::int32_t classe = a.TIPO_ARTICOLO;
        // Litres per unit are looked up for the sales classes only. The 0 given to the rest makes
        // the litre figures of purchase accounts come out as 0.
        riga.VOLUME = contoDiVendita(classe) ? litri.litri(codice).perUnita : 0;
        if (contoDiAcquisto(classe)) {
            if (riga.CONTO_ACQUISTI < CONTO_ASSENTE)
                riga.CONTO_ACQUISTI = CONTO_ACQUISTI_PREDEFINITO;
            // The negative account closes the other side: later steps test for an account above 0,
            // so the article counts on one side only.
            riga.CONTO_VENDITE = NESSUN_CONTO;
        } else if (contoDiVendita(classe)) {
            if (riga.CONTO_VENDITE < CONTO_ASSENTE)
                riga.CONTO_VENDITE = CONTO_VENDITE_PREDEFINITO;
            riga.CONTO_ACQUISTI = NESSUN_CONTO;
        } else {
            // With both sides closed, the article keeps its row here but is skipped when the rows
            // are merged by account.
            riga.CONTO_ACQUISTI = NESSUN_CONTO;
            riga.CONTO_VENDITE = NESSUN_CONTO;
        }
        // These fields arrive with whatever the description record holds, and they are running
        // totals from here on, so they must start at 0.
        riga.QUANTITA_RIF = 0;
        riga.OMAGGI_RIF = 0;
        riga.VALORE_LAVORO = 0;
        righe.aggiungi(riga);
    }

    // The walk starts from the first year of the journals, not the period's, because the opening
    // is built from the movements of all earlier years.
    PER_OGNI_MOVIMENTO_DEI_MAGAZZINI(PRIMO_ANNO_GIORNALI, periodo.annoAl, [&](int, const REC_ARTICOLO& m) {
        if (m.DATA > periodo.al)
            return;
        const char verso = VERSO_MOVIMENTO(m);
        if (verso != TIPO_CARICO::CARICO && verso != TIPO_CARICO::SCARICO)
            return;
        REC_DETTAGLIO& riga = righe.di(m);
        const EffettoLitri effetto = EFFETTO_MOVIMENTO(m);
        // With dal at 45000, a movement of day 44999 gives 44999.1 and goes into the opening,
        // while one of day 45000 gives 45000.1 and counts in the period. The opening is a net
        // figure, loads less unloads.
        if (m.DATA + MARGINE_APERTURA < periodo.dal) {
            riga.VALORE_LAVORO += effetto.caricate - effetto.scaricate;
        } else {
            riga.QUANTITA_RIF += effetto.caricate;
            riga.OMAGGI_RIF += effetto.scaricate;
        }
    });
    // The rows must be written before the next line moves them out of the collection.
    righe.scrivi();
    return std::move(righe.righe());
}

// Merges the article rows by account, keeping accounts in the order they are first met. Articles
// with no account above 0 on either side are left out.
std::vector<REC_DETTAGLIO> CARICHI_SCARICHI_PER_CONTO(const std::vector<REC_DETTAGLIO>& articoli)
{
    using namespace prod_piano_conti;
    std::vector<REC_DETTAGLIO> conti;
    ContiDelLato acquisti;
    ContiDelLato vendite;
    for (const REC_DETTAGLIO& a : articoli) {
        const bool diAcquisto = a.CONTO_ACQUISTI > 0;
        const bool diVendita = a.CONTO_VENDITE > 0;
        if (!diAcquisto && !diVendita)
            continue;
        // The purchase account is tried first and the sales account only if that finds nothing.
        // The two sides have separate maps, so the same code on both sides stays two accounts.
        std::optional<std::size_t> trovato = diAcquisto ? acquisti.trova(a.CONTO_ACQUISTI) : std::nullopt;
        if (!trovato && diVendita)
            trovato = vendite.trova(a.CONTO_VENDITE);
        if (trovato) {
            REC_DETTAGLIO& conto = conti[*trovato];
            conto.QUANTITA_RIF += a.QUANTITA_RIF;
            conto.OMAGGI_RIF += a.OMAGGI_RIF;
            conto.VALORE_LAVORO += a.VALORE_LAVORO;
            // Litres are worked out article by article before summing, since articles of one
            // account can differ in litres per unit: 10 units of 0.75 and 4 of 1.5 give 7.5 + 6 =
            // 13.5.
            conto.SCONTO1 += a.QUANTITA_RIF * a.VOLUME;
            conto.SCONTO2 += a.OMAGGI_RIF * a.VOLUME;
            conto.PREZZO_F4 += a.VALORE_LAVORO * a.VOLUME;
            continue;
        }
        // The first article met lends its whole record to the account, so fields other than the
        // totals, such as VOLUME, remain that article's and do not describe the account.
        REC_DETTAGLIO conto = a;
        conto.SCONTO1 = a.QUANTITA_RIF * a.VOLUME;
        conto.SCONTO2 = a.OMAGGI_RIF * a.VOLUME;
        conto.PREZZO_F4 = a.VALORE_LAVORO * a.VOLUME;
        // conti.size() is the position the new row is about to take, so both registrations must
        // come before the push_back.
        if (diAcquisto)
            acquisti.aggiungi(a.CONTO_ACQUISTI, conti.size());
        if (diVendita)
            vendite.aggiungi(a.CONTO_VENDITE, conti.size());
        conti.push_back(conto);
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("APPOGGIO.DAT")), conti);
    return conti;
}

} // namespace dati

// Rounding happens once, on construction, so the CSV and the printed list start from the same
// figures.
RigaGiornali::RigaGiornali(QString codice_, QString descrizione_, std::vector<double> valori_)
    : codice(std::move(codice_))
    , descrizione(std::move(descrizione_))
    , valori(std::move(valori_))
{
    for (double& v : valori)
        v = numeri::ARROTONDA(v, prod_piano_conti::DECIMALI_CSV);
}

// The cells come out as code, description, then values, the order the list's columns must have.
// Only here is the description cut to lunghezza; the CSV gets it whole.
QStringList RigaGiornali::testi(int lunghezza) const
{
    QStringList t = {codice, descrizione.left(lunghezza)};
    for (const double v : valori)
        t << numeri::FORMATTA_NUMERO(0, 0, v);
    return t;
}

void SCRIVI_RIGHE_CSV(const std::vector<RigaGiornali>& righe, FileCsv& csv)
{
    for (const RigaGiornali& r : righe) {
        csv.testo(r.codice).testo(r.descrizione);
        for (const double v : r.valori)
            csv.numero(v, prod_piano_conti::DECIMALI_CSV);
        csv.fineRiga();
    }
}

DisposizioneElenco DISPOSIZIONE_GIORNALI(double testaSopra)
{
    DisposizioneElenco d = DISPOSIZIONE_RIEPILOGO(9);
    d.rigaTitolo = 6;
    d.testaSopra = testaSopra;
    // The header's lower edge and the first row share the value 9.5, so change them together.
    d.testaSotto = 9.5;
    d.baseTitoli.reset();
    d.primaRiga = 9.5;
    return d;
}

std::vector<RigaGiornali> RIGHE_P_CONTI(const std::vector<REC_DETTAGLIO>& conti, const NomiCategorie& nomi)
{
    using namespace prod_piano_conti;
    std::vector<RigaGiornali> righe;
    for (const REC_DETTAGLIO& c : conti) {
        // Unloads are added here, not subtracted: an account with 5 loaded and 5 unloaded sums to
        // 10 and is listed even though its final stock is 0.
        if (std::fabs(c.VALORE_LAVORO + c.QUANTITA_RIF + c.OMAGGI_RIF) <= SOMMA_NULLA)
            continue;
        const bool diAcquisto = c.CONTO_ACQUISTI > 0;
        const double codice = diAcquisto ? c.CONTO_ACQUISTI : c.CONTO_VENDITE;
        const double predefinito = diAcquisto ? CONTO_ACQUISTI_PREDEFINITO : CONTO_VENDITE_PREDEFINITO;
        // The default codes 100 and 200 are labelled without looking up a name. The eight values
        // are quantity and litre pairs for opening, loads, unloads and final stock, the last being
        // loads less unloads plus opening: 10 before, 5 in and 3 out leave 12.
        righe.emplace_back(TESTO_CATEGORIA(codice),
                           std::fabs(codice - predefinito) < SOMMA_NULLA
                               ? QStringLiteral("non definito")
                               : nomi.nomeConto(codice, diAcquisto).value_or(QStringLiteral("non trovato")),
                           std::vector<double>{c.VALORE_LAVORO, c.PREZZO_F4, c.QUANTITA_RIF, c.SCONTO1, c.OMAGGI_RIF,
                                               c.SCONTO2, c.QUANTITA_RIF - c.OMAGGI_RIF + c.VALORE_LAVORO,
                                               c.SCONTO1 - c.SCONTO2 + c.PREZZO_F4});
    }
    return righe;
}

void SCRIVI_CSV_P_CONTI(const std::vector<RigaGiornali>& righe, FileCsv& csv)
{
    // The ten titles must keep the order of a row: code, description, then the eight values built
    // in RIGHE_P_CONTI.
    csv.intestazione({QStringLiteral("P.Conti"), QStringLiteral("Descrizione"), QStringLiteral("Q.iniz."),
                      QStringLiteral("Litri iniz."), QStringLiteral("Q.Car."), QStringLiteral("Litri Car."),
                      QStringLiteral("Q.Scar."), QStringLiteral("Litri Scar."), QStringLiteral("Q.Finale"),
                      QStringLiteral("Litri Fin.")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;"));
    SCRIVI_RIGHE_CSV(righe, csv);
}

ElencoStock ELENCO_P_CONTI(const std::vector<RigaGiornali>& righe, const Periodo& periodo)
{
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    // the band from 7 to 9.5: the pairs' titles over its first 1.5, the columns' under them
    elenco.disposizione = DISPOSIZIONE_GIORNALI(8.5);
    elenco.disposizione.altezzaGruppi = 1.5;
    elenco.titolo = QStringLiteral("Carichi e scarichi per piano dei conti dal ") + files::formatDayCount(periodo.dal)
                    + QStringLiteral(" al ") + files::formatDayCount(periodo.al);
    elenco.colonne = {{QStringLiteral("P.Conti"), 8},
                      {QStringLiteral("Descrizione"), 56, report::Align::Center, true, report::FontSizes{10, 4, 1}}};
    // Four pairs make columns 2 to 9, one for each value of a row. A value added to the rows needs
    // a column here too.
    for (int coppia = 0; coppia < 4; ++coppia)
        elenco.colonne << ColonnaElenco{QStringLiteral("Quantità"), 10, report::Align::Center, true, CORPO_CIFRE}
                        << ColonnaElenco{QStringLiteral("Litri"), 10, report::Align::Center, true, CORPO_CIFRE};
    // Each group names its first column and how many it spans. Columns 0 and 1 are the code and
    // description, so the pairs start at 2.
    elenco.gruppi = {{QStringLiteral("Precedente"), 2, 2},
                     {QStringLiteral("Carichi"), 4, 2},
                     {QStringLiteral("Scarichi"), 6, 2},
                     {QStringLiteral("Rimanenza"), 8, 2}};
    for (const RigaGiornali& r : righe)
        elenco.righe.push_back(r.testi());
    return elenco;
}

TFPROD_PIANO_CONTI::TFPROD_PIANO_CONTI()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_PIANO_CONTI"),
                         .titolo = QStringLiteral("Movimenti di carico scarico per piano dei conti di un periodo"),
                         .nomeCsv = prod_piano_conti::NOME_CSV,
                         .etichettaDal = QStringLiteral("Periodo:    dal"),
                         .etichettaAl = QStringLiteral("al "),
                         // the manual's page of the main warehouse, or of a deposit
                         .paginaSecondoModo =
                             [] {
                                 // Read inside the lambda, so the page follows the deposit current
                                 // when it is asked for, not the one in use when the form was
                                 // built.
                                 const std::int32_t codice = DEPOSITO_CORRENTE.INTER1;
                                 return codice == 0  ? QStringLiteral("11")
                                        : codice > 0 ? QStringLiteral("12")
                                                     : QString();
                             }})
{
}

// When ANNI_GESTITI refuses the period, the focus goes back to the first date and false is
// returned.
bool TFPROD_PIANO_CONTI::leggiCriteri()
{
    if (!ANNI_GESTITI(periodo())) {
        DALLADATA->setFocus();
        return false;
    }
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_PIANO_CONTI::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<REC_DETTAGLIO> conti =
        dati::CARICHI_SCARICHI_PER_CONTO(dati::CARICHI_SCARICHI_ARTICOLI(periodo));
    const std::vector<RigaGiornali> righe = RIGHE_P_CONTI(conti, NomiCategorie());
    SCRIVI_CSV_P_CONTI(righe, csv);
    // The list is kept in the form and must be filled before the print job is built from it on the
    // next line. Each search replaces the previous list.
    m_elenco = ELENCO_P_CONTI(righe, periodo);
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_PIANO_CONTI()
{
    ui::Form::instance<TFPROD_PIANO_CONTI>().showModal();
}
