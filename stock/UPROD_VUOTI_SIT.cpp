/*
 * Balances the returnable empties that went out against those that came back, with a row per
 * empties code and customer. SITUAZIONE_VUOTI collects the rows in one pass over outgoing lines
 * and returns, finding each through a key index, and sorts them by code; RIGHE_SITUAZIONE_VUOTI
 * then drops the zero balances if asked, and the CSV and the printout are made from what is left.
 * The rows borrow the article record: DATA holds the quantity out, not a date, VALORE1 the
 * quantity back and TIPO_BIRRA the customer's name.
 */
#include "stock/UPROD_VUOTI_SIT.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/TextEdit.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

const QString NOME_CSV_SITUAZIONE = QStringLiteral("SIT_VUOTI.CSV");
const QString TUTTI_I_CLIENTI = QStringLiteral("TUTTI");
// A balance within this of zero is no balance.
constexpr double SALDO_ZERO = 0.00001;
// The customer's name as a row keeps it.
constexpr int LUNGHEZZA_TITOLARE = 50;
constexpr int LUNGHEZZA_DESCRIZIONE_VUOTO = 120;

// 9 points, the title between rules 3 line heights from the top, the rows from 6.
const DisposizioneElenco DISPOSIZIONE_SITUAZIONE_VUOTI = {
    .corpo = 9, .rigaTitolo = 3, .testaSopra = 4, .testaSotto = 5.5, .primaRiga = 6, .titoloTraRighe = true};
// The name and the description take the largest of these sizes that fits.
const report::FontSizes CORPI_SITUAZIONE_VUOTI{9.5, 4.5, 0.5};

// A row is found by its empties code and, without a customer in the filter, its
// customer: the customer's four bytes, then the code's.
class ChiaveSituazione {
public:
    ChiaveSituazione(std::string_view codice, std::int32_t cliente, const dati::FiltroVuoti& filtro)
    {
        // With a customer in the filter the id becomes 0 and rows differ by code alone. The id has
        // a fixed width, so it cannot run into the code: customer 7 with "CA20" gives 4 + 4 = 8
        // bytes, and customer 8 with the same code gives a different key.
        const std::int32_t titolare = filtro.cliente ? 0 : cliente;
        // A code longer than CODICE can hold is cut here, which keeps the copy inside m_byte. Two
        // codes that differ only beyond that length would share a row.
        const std::size_t n = std::min(codice.size(), sizeof m_byte - sizeof titolare);
        std::memcpy(m_byte, &titolare, sizeof titolare);
        std::memcpy(m_byte + sizeof titolare, codice.data(), n);
        m_lunghezza = sizeof titolare + n;
    }
    operator std::string_view() const { return {m_byte, m_lunghezza}; }

private:
    char m_byte[sizeof(std::int32_t) + decltype(REC_ARTICOLO::CODICE)::capacity];
    std::size_t m_lunghezza;
};

// The row a return makes: the return with the description of its empty, of the
// first returnable article of its code, else of the empties table.
REC_ARTICOLO rigaDelReso(const REC_ARTICOLO& reso, const std::vector<REC_ARTICOLO>& articoli)
{
    REC_ARTICOLO riga = reso;
    const std::string_view codice = reso.CODICE.trimmedBytes();
    const auto articolo = std::find_if(articoli.begin(), articoli.end(),
                                       [&](const REC_ARTICOLO& a) { return a.LOTTO.trimmedBytes() == codice; });
    if (articolo != articoli.end())
        riga.DESCRIZIONE = articolo->DESCRIZIONE;
    else if (const std::optional<REC_TABELLA> vuoto = CERCA_VUOTO(reso.CODICE.text().trimmed()))
        riga.DESCRIZIONE = vuoto->STR240.text();
    else
        riga.DESCRIZIONE = QString();
    // The copy still has the return's date in DATA, where the quantity out is counted; left in, a
    // day count such as 45000 would show as 45000 empties out. VALORE1 must start from 0 too,
    // because the caller adds the quantity returned to it.
    riga.DATA = 0;
    riga.VALORE1 = 0;
    dati::RIEMPI(riga);
    return riga;
}

QString numeroSituazione(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

} // namespace

namespace dati {

std::vector<REC_ARTICOLO> SITUAZIONE_VUOTI(const std::vector<REC_ARTICOLO>& articoli, const FiltroVuoti& filtro)
{
    std::vector<REC_ARTICOLO> righe;
    files::KeyIndex perChiave;
    PER_OGNI_MOVIMENTO_VUOTI(
        articoli, REGISTRI_VUOTI(), filtro,
        [&](const UscitaVuoti& u) {
            const REC_DOCUMENTO& d = u.documento.documento;
            // The position offered is righe.size(), the place the push_back below will fill, so a
            // new key must be followed by exactly one push. If codes A, B, A arrive for one
            // customer, A gets row 0, B gets row 1, and the third line finds row 0 again and only
            // adds to it.
            const auto [trovata, nuova] = perChiave.insert(
                ChiaveSituazione(u.articolo.LOTTO.trimmedBytes(), d.CODICE_DITTA, filtro), righe.size());
            if (nuova) {
                REC_ARTICOLO riga = u.articolo;
                // The article's own code gives way to its empties code, held in LOTTO. Articles
                // that share an empty therefore add up in one row, under the description of the
                // first one met.
                riga.CODICE = u.articolo.LOTTO.text();
                riga.ID_RIFERIMENTO = d.CODICE_DITTA;
                riga.TIPO_BIRRA = d.RAGIONE_SOCIALE.text().left(LUNGHEZZA_TITOLARE);
                riga.DATA = 0;
                riga.VALORE1 = 0;
                RIEMPI(riga);
                righe.push_back(riga);
            }
            righe[trovata].DATA += u.quantita;
        },
        // A return counts whenever the empties went out: before the period, or
        // later in it than the return's year.
        [&](const REC_ARTICOLO& reso) {
            // A return has the empties code in CODICE, an outgoing line in LOTTO; the same code
            // leads both to one row. A return with nothing out in the period opens a row of its
            // own, so 5 back gives a balance of 0 - 5 = -5.
            const auto [trovata, nuova] = perChiave.insert(
                ChiaveSituazione(reso.CODICE.trimmedBytes(), reso.ID_RIFERIMENTO, filtro), righe.size());
            if (nuova)
                righe.push_back(rigaDelReso(reso, articoli));
            righe[trovata].VALORE1 += reso.QUANTITA;
        });

    // each row before the first of a greater code: the rows of a code keep their order
    std::stable_sort(righe.begin(), righe.end(), [](const REC_ARTICOLO& a, const REC_ARTICOLO& b) {
        // Once sorted, the positions kept in perChiave no longer match the rows, so no quantity
        // may be added after this. Codes compare by bytes, which puts "10" before "9".
        return a.CODICE.trimmedBytes() < b.CODICE.trimmedBytes();
    });
    files::writeRecords(PERCORSO_RIGHE_VUOTI(), righe);
    return righe;
}

std::vector<REC_ARTICOLO> RIGHE_SITUAZIONE_VUOTI(const std::vector<REC_ARTICOLO>& righe, bool senzaSaldiAZero)
{
    std::vector<REC_ARTICOLO> mostrate;
    for (const REC_ARTICOLO& r : righe) {
        // The absolute value keeps negative balances: 10 out and 12 back gives -2 and stays, 10
        // and 10 goes. The tolerance covers the tiny remainders that sums of decimal fractions
        // leave in a double.
        if (!senzaSaldiAZero || std::fabs(r.DATA - r.VALORE1) > SALDO_ZERO)
            mostrate.push_back(r);
    }
    return mostrate;
}

} // namespace dati

void SCRIVI_CSV_SITUAZIONE_VUOTI(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Titolare"), QStringLiteral("Codice"), QStringLiteral("Uscite"),
                      QStringLiteral("Rientri"), QStringLiteral("Saldo"), QStringLiteral("Descrizione")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;"));
    for (const REC_ARTICOLO& r : righe) {
        csv.campo({r.TIPO_BIRRA.trimmedBytes()})
            .campo({r.CODICE.trimmedBytes()})
            .numero(r.DATA, 3)
            .numero(r.VALORE1, 3)
            .numero(r.DATA - r.VALORE1, 3)
            .campo({r.DESCRIZIONE.trimmedBytes()})
            .fineRiga();
    }
}

ElencoStock ELENCO_SITUAZIONE_VUOTI(const std::vector<REC_ARTICOLO>& righe, const QString& filtro,
                                    const QDateTime& momento)
{
    using report::Align;
    ElencoStock elenco{QPageLayout::Landscape, DISPOSIZIONE_SITUAZIONE_VUOTI,
                       QStringLiteral("Situazione vuoti a rendere di ") + filtro + QStringLiteral(" (")
                           + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(')'),
                       {{QStringLiteral("Titolare"), 40, Align::Left, true, CORPI_SITUAZIONE_VUOTI},
                        {QStringLiteral("Codice"), 14, Align::Left, true},
                        {QStringLiteral("Uscite"), 10, Align::Right},
                        {QStringLiteral("Rientri"), 10, Align::Right},
                        {QStringLiteral("Saldo"), 10, Align::Right},
                        {QStringLiteral("Descrizione"), 66, Align::Left, true, CORPI_SITUAZIONE_VUOTI}}};
    double uscite = 0;
    double rientri = 0;
    for (const REC_ARTICOLO& r : righe) {
        elenco.righe.push_back({r.TIPO_BIRRA.text().trimmed(), r.CODICE.text().trimmed(), numeroSituazione(r.DATA),
                                numeroSituazione(r.VALORE1), numeroSituazione(r.DATA - r.VALORE1),
                                r.DESCRIZIONE.text().trimmed().left(LUNGHEZZA_DESCRIZIONE_VUOTO)});
        // Rows dropped for a zero balance are not in these totals. One with 10 out and 10 back
        // would have raised both sums by 10 and left the total balance unchanged.
        uscite += r.DATA;
        rientri += r.VALORE1;
    }
    elenco.totali = {QString(), QString(), numeroSituazione(uscite), numeroSituazione(rientri),
                     numeroSituazione(uscite - rientri)};
    return elenco;
}

QString PERCORSO_SITUAZIONE_VUOTI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, NOME_CSV_SITUAZIONE);
}

TFPROD_VUOTI_SIT::TFPROD_VUOTI_SIT()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_VUOTI_SIT"),
                         .titolo = QStringLiteral("Situazione vuoti a rendere"),
                         .nomeCsv = NOME_CSV_SITUAZIONE,
                         .paginaManuale = QStringLiteral("15")})
{
    ui::FieldColumn& c = filtri();
    FILTRO = c.text("FILTRO", QStringLiteral("Cliente"), 520, 0);
    FILTRO->setReadOnly(true);
    FILTRO->setFocusPolicy(Qt::NoFocus);
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra per cliente"), ui::Focus::None);
    c.beside({BLISTA});
    CZERO = c.add(new QCheckBox(QStringLiteral("Non mostrare i saldi a zero"), this), "CZERO", QString());
    // the user's choice lasts while the program runs: the form is made once
    CZERO->setChecked(true);
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
}

void TFPROD_VUOTI_SIT::FormShow()
{
    TFRICERCA_PERIODO::FormShow();
    OPERAZIONE_PROTETTA([this] { m_articoli = dati::CREA_CODIFICHE_VUOTI(true); });
}

void TFPROD_VUOTI_SIT::azzera()
{
    // The id selects the movements and the text goes into the printout's title, so they change
    // together; otherwise the title would name one customer over the balance of another.
    m_cliente.reset();
    FILTRO->setText(TUTTI_I_CLIENTI);
}

void TFPROD_VUOTI_SIT::BLISTAClick()
{
    azzera();
    OPERAZIONE_PROTETTA([this] {
        const std::optional<REC_DITTA> cliente = SCEGLI_CLIENTE_VUOTI();
        if (!cliente)
            return;
        m_cliente = cliente->ID;
        FILTRO->setText(UNISCI_TESTI({cliente->RAGSOC.text(), cliente->DENOM2.text(), cliente->LOCALI.text(),
                                      cliente->PROVIN.text(), cliente->PARIVA.text(), cliente->CODFIS.text()}));
    });
    DALLADATA->setFocus();
}

std::unique_ptr<report::ReportJob> TFPROD_VUOTI_SIT::cerca(const Periodo& periodo, FileCsv& csv)
{
    const dati::FiltroVuoti filtro{periodo, m_cliente, QString()};
    const std::vector<REC_ARTICOLO> righe =
        dati::RIGHE_SITUAZIONE_VUOTI(dati::SITUAZIONE_VUOTI(m_articoli, filtro), CZERO->isChecked());
    SCRIVI_CSV_SITUAZIONE_VUOTI(righe, csv);
    // The title takes the customer from FILTRO, so this must come before azzera puts "TUTTI" back
    // there. The list itself lives in m_elenco, which azzera does not touch, and the job below is
    // built from it.
    m_elenco = ELENCO_SITUAZIONE_VUOTI(righe, FILTRO->text(), QDateTime::currentDateTime());
    // the customer chosen served one balance
    azzera();
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_VUOTI_SIT()
{
    ui::Form::instance<TFPROD_VUOTI_SIT>().showModal();
}
