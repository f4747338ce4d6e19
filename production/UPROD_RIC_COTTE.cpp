/*
 * Lists the brews of a period, filtered by beer type, both as CSV rows and as a printable table
 * with totals. The base search form drives it: leggiCriteri turns the typed beer type into the
 * filter kept in m_filtroTipo, and cerca then uses that filter to find the brews once and build
 * both outputs from the same vector. Litres and hectolitre-degrees pass through one rounding
 * helper, so the two outputs agree.
 */
#include "production/UPROD_RIC_COTTE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "production/UKIT_MATERIE_PRIME.h"

#include <QPushButton>

#include <array>

// Named after the unit: the sources of a batch are compiled together.
namespace ric_cotte {

const QString NOME_CSV = QStringLiteral("RIC_COTTE.CSV");
constexpr int LUNGHEZZA_TIPO = 50;
constexpr int LUNGHEZZA_NOTA_STAMPATA = 100;
constexpr int DECIMALI_LITRI = 3;
constexpr int DECIMALI_PLATO = 1;
constexpr int DECIMALI_ETTOGRADI = 5;
constexpr int DECIMALI_ALCOL = 5;

// The litres and hectolitre-degrees of a brew as the CSV writes them, so that the
// printout's totals are the sums of the CSV's rows.
std::array<double, 2> litriEttogradi(const REC_ARTICOLO& cotta)
{
    // Both values are rounded before anyone adds them: three brews of 10.0004 litres count as 10
    // each and total 30, where the raw sum would round to 30.001.
    return {numeri::ARROTONDA(cotta.QUANTITA, DECIMALI_LITRI),
            numeri::ARROTONDA(dati::ETTOGRADI(cotta), DECIMALI_ETTOGRADI)};
}

} // namespace ric_cotte

std::vector<dati::CottaAnno> COTTE_CERCATE(const Periodo& periodo, const std::string& filtroTipo)
{
    std::vector<dati::CottaAnno> cotte = dati::COTTE_NEL_PERIODO(periodo);
    std::erase_if(cotte, [&](const dati::CottaAnno& c) {
        std::string tipo(c.cotta.TIPO_BIRRA.bytes());
        // The blanks guarantee that a name filling its whole field is still followed by one, which
        // the filter's closing blank needs. The max keeps a field longer than 50 bytes from being
        // cut.
        tipo.resize(std::max<std::size_t>(tipo.size(), ric_cotte::LUNGHEZZA_TIPO), ' ');
        return tipo.find(filtroTipo) == std::string::npos;
    });
    return cotte;
}

void SCRIVI_CSV_RIC_COTTE(const std::vector<dati::CottaAnno>& cotte, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Tipo di birra"),
                      QStringLiteral("Lotto birra"), QStringLiteral("Litri"), QStringLiteral("Gr.Pl."),
                      QStringLiteral("Ettogradi"), QStringLiteral("Gr.alc."), QStringLiteral("Note")},
                     QStringLiteral(" ;;;;;;;;;;"));
    for (const dati::CottaAnno& c : cotte) {
        const REC_ARTICOLO& r = c.cotta;
        const auto [litri, ettogradi] = ric_cotte::litriEttogradi(r);
        // The calls must follow the order of the headings above, since each one appends the next
        // field of the row.
        csv.data(r.DATA).intero(r.NUMERO).campo({r.TIPO_BIRRA.trimmedBytes()}).campo({r.LOTTO.trimmedBytes()});
        csv.numero(litri, ric_cotte::DECIMALI_LITRI).numero(r.VALORE1, ric_cotte::DECIMALI_PLATO);
        csv.numero(ettogradi, ric_cotte::DECIMALI_ETTOGRADI).numero(r.VALORE2, ric_cotte::DECIMALI_ALCOL);
        csv.campo({r.DESCRIZIONE.trimmedBytes()}).fineRiga();
    }
}

ElencoStock ELENCO_RIC_COTTE(const std::vector<dati::CottaAnno>& cotte, const Periodo& periodo)
{
    using report::Align;
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    elenco.disposizione = {.corpo = 10, .rigaTitolo = 6, .testaSopra = 7, .testaSotto = 8.5, .primaRiga = 8.5};
    elenco.titolo = QStringLiteral("Ricerca le cotte dal ") + files::formatDayCount(periodo.dal)
                    + QStringLiteral(" al ") + files::formatDayCount(periodo.al);
    elenco.colonne = {{QStringLiteral("Data"), 10},
                      {QStringLiteral("numero"), 10},
                      {QStringLiteral("Tipo di birra"), 25, Align::Center, true},
                      {QStringLiteral("Lotto cotta"), 10, Align::Center, true},
                      {QStringLiteral("Litri"), 10, Align::Right},
                      {QStringLiteral("Gr.Pl."), 6},
                      {QStringLiteral("Ettogradi"), 10, Align::Right},
                      {QStringLiteral("Gr.alc."), 6},
                      {QStringLiteral("Note"), 47, Align::Center, true}};
    double totaleLitri = 0;
    double totaleEttogradi = 0;
    for (const dati::CottaAnno& c : cotte) {
        const REC_ARTICOLO& r = c.cotta;
        const auto [litri, ettogradi] = ric_cotte::litriEttogradi(r);
        // The note is cut to 100 characters for the printed column only; the CSV row carries it
        // whole.
        elenco.righe.push_back({files::formatDayCount(r.DATA), QString::number(r.NUMERO),
                                r.TIPO_BIRRA.text().trimmed(), r.LOTTO.text().trimmed(),
                                numeri::FORMATTA_NUMERO(0, 0, litri), numeri::FORMATTA_NUMERO(0, 0, r.VALORE1),
                                numeri::FORMATTA_NUMERO(0, 0, ettogradi), numeri::FORMATTA_NUMERO(0, 0, r.VALORE2),
                                r.DESCRIZIONE.text().trimmed().left(ric_cotte::LUNGHEZZA_NOTA_STAMPATA)});
        // The sums add the rounded figures, the same ones that stand in the CSV rows.
        totaleLitri += litri;
        totaleEttogradi += ettogradi;
    }
    // The cells go by column position: the empty texts keep the label under the lot, the litres
    // under the fifth column and the hectolitre-degrees under the seventh.
    elenco.totali = {QString(), QString(), QString(), QStringLiteral("TOTALI"),
                     numeri::FORMATTA_NUMERO(0, 0, totaleLitri), QString(),
                     numeri::FORMATTA_NUMERO(0, 0, totaleEttogradi)};
    return elenco;
}

TFPROD_RIC_COTTE::TFPROD_RIC_COTTE()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_RIC_COTTE"),
                         .titolo = QStringLiteral("Ricerca le cotte"),
                         .nomeCsv = ric_cotte::NOME_CSV,
                         .etichettaAl = QStringLiteral("alla data "),
                         .paginaManuale = QStringLiteral("7"),
                         .apriNascostoSulleDate = true})
{
    ui::FieldColumn& c = filtri();
    RICETT = c.text("RICETT", QStringLiteral("Tipo di birra"), 360, ric_cotte::LUNGHEZZA_TIPO, ui::TextCase::Upper);
    BRICETT = ui::makeButton(this, "BRICETT", QStringLiteral("..."), ui::Focus::None);
    c.beside({BRICETT});
    connect(BRICETT, &QPushButton::clicked, this, [this] { BRICETTClick(); });
}

void TFPROD_RIC_COTTE::BRICETTClick()
{
    // Leaving the chooser without a type keeps the text already typed.
    OPERAZIONE_PROTETTA([this] {
        if (const std::optional<QString> tipo = SCEGLI_TIPO_BIRRA())
            RICETT->setText(*tipo);
    });
    RICETT->setFocus();
}

// Returns false, which refuses the criteria, only when the lookup of the type fails; an unknown
// type is not a failure.
bool TFPROD_RIC_COTTE::leggiCriteri()
{
    bool conosciuto = false;
    if (!OPERAZIONE_PROTETTA([&] { conosciuto = dati::CERCA_TIPO_BIRRA(RICETT->text()).has_value(); }))
        return false;
    // an unknown type is dropped and every type is searched
    if (!conosciuto)
        RICETT->clear();
    // "IPA" becomes "IPA " and an empty field becomes a single blank, which selects every type.
    std::string filtro = files::toCp1252(RICETT->text().trimmed()).value_or(std::string()) + ' ';
    // A name of 50 characters has no room for its closing blank: the filter would be 51 long and
    // could not be found in a type padded to 50.
    filtro.resize(std::min<std::size_t>(filtro.size(), ric_cotte::LUNGHEZZA_TIPO));
    m_filtroTipo = filtro;
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_RIC_COTTE::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<dati::CottaAnno> cotte = COTTE_CERCATE(periodo, m_filtroTipo);
    SCRIVI_CSV_RIC_COTTE(cotte, csv);
    // Kept in the member so that elenco() can still give the list after the search.
    m_elenco = ELENCO_RIC_COTTE(cotte, periodo);
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void TFPROD_RIC_COTTE::azzera()
{
    RICETT->clear();
}

QWidget* TFPROD_RIC_COTTE::primoCampo() const
{
    return RICETT;
}

void MOSTRA_PROD_RIC_COTTE()
{
    ui::Form::instance<TFPROD_RIC_COTTE>().showModal();
}
