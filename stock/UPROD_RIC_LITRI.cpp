#include "stock/UPROD_RIC_LITRI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

// Named after the unit: the sources of a batch are compiled together.
namespace ric_litri {

const QString NOME_CSV = QStringLiteral("MOV_LITRI.CSV");
// A row whose loaded and unloaded units are each this close to zero is not listed.
constexpr double QUANTITA_NULLA = 1e-5;
constexpr int DECIMALI_CSV = 5;

bool birraOConfezione(std::int32_t classe)
{
    return classe == TIPO_ARTICOLO::BF || classe == TIPO_ARTICOLO::CB;
}

// The journals of the deposits listed, each once: the van stock and the goods
// set aside for orders are not the company's stock moved.
std::vector<std::int32_t> depositiLetti(const std::vector<REC_DITTA>& magazzini)
{
    std::vector<std::int32_t> depositi;
    for (const REC_DITTA& d : magazzini) {
        const std::int32_t codice = d.INTER1;
        const bool letto = std::find(depositi.begin(), depositi.end(), codice) != depositi.end();
        if (!letto && codice >= 0 && codice != CODICE_DEPOSITO::TENTATA_VENDITA && codice != CODICE_DEPOSITO::ORDINI)
            depositi.push_back(codice);
    }
    return depositi;
}

// The six values of a row: units, litres and hectolitre-degrees loaded, then
// unloaded; each rounded as the CSV writes it, so that the printout and its
// totals show what the CSV holds.
std::array<double, 6> valori(const REC_DETTAGLIO& r)
{
    std::array<double, 6> v{};
    const double quantita[2] = {r.QUANTITA_RIF, r.OMAGGI_RIF};
    for (int i = 0; i < 2; ++i) {
        v[3 * i] = quantita[i];
        v[3 * i + 1] = quantita[i] * r.VOLUME;
        v[3 * i + 2] = quantita[i] * r.VOLUME / 100 * r.GRADO_PLATO;
    }
    for (double& x : v)
        x = numeri::ARROTONDA(x, DECIMALI_CSV);
    return v;
}

// The rows moved in the period, trimmed: loads and unloads that cancel out are
// still movements.
std::vector<REC_DETTAGLIO> righeMovimentate(const std::vector<REC_DETTAGLIO>& righe)
{
    std::vector<REC_DETTAGLIO> elencate;
    for (const REC_DETTAGLIO& r : righe) {
        if (std::fabs(r.QUANTITA_RIF) > QUANTITA_NULLA || std::fabs(r.OMAGGI_RIF) > QUANTITA_NULLA)
            elencate.push_back(dati::trimmed(r));
    }
    return elencate;
}

} // namespace ric_litri

namespace dati {

EffettoLitri EFFETTO_LITRI(const REC_ARTICOLO& m)
{
    const bool carico = m.EAN13.bytes().starts_with(TIPO_CARICO::CARICO);
    const double q = m.QUANTITA;
    switch (m.TIPO_MOVIMENTO) {
    case TIPO_MOVIMENTO::MANUALE:
        return carico ? EffettoLitri{q, 0} : EffettoLitri{0, q};
    case TIPO_MOVIMENTO::CONDIZIONAMENTO:
    case TIPO_MOVIMENTO::CONFEZIONAMENTO:
    case TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO:
        // a product loaded by production; an unload of it gives the load back
        return {carico ? q : -q, 0};
    case TIPO_MOVIMENTO::COTTA:
    case TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI:
    case TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI:
    case TIPO_MOVIMENTO::AGGIUNTA_COTTA:
    case TIPO_MOVIMENTO::RICONDIZIONAMENTO:
    case TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI:
        // used by production; a load of it gives the use back
        return {0, carico ? -q : q};
    default:
        break;
    }
    // Goods that leave with a sale; those that come back lower the unloads. A
    // document of another causale moves them between the company's deposits.
    if (DEL_GRUPPO(m, GruppoMovimenti::Vendite))
        return {0, carico ? -q : q};
    return {};
}

std::vector<REC_DITTA> MAGAZZINI_DEI_LITRI()
{
    std::vector<REC_DITTA> magazzini = {dati::DEPOSITO_FISSO(CODICE_DEPOSITO::PRINCIPALE, "MAGAZZINO PRINCIPALE"),
                                        dati::DEPOSITO_FISSO(CODICE_DEPOSITO::SPACCIO, "SPACCIO AZIENDALE")};
    for (const REC_DITTA& d :
         files::readRecords<REC_DITTA>(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"))))
        magazzini.push_back(d);
    files::writeRecords(FILE_TEMP(QStringLiteral("TUTTI_MAGAZZINI.TAB")), magazzini);
    return magazzini;
}

std::vector<REC_DETTAGLIO> LITRI_MOVIMENTATI(const FiltroLitri& filtro)
{
    IndiceCodifiche codifiche;
    std::vector<REC_DETTAGLIO> righe;
    // The rows by their trimmed CODICE, the first of a code: a row holds the
    // article's default line, whose code it keeps, and an article without one a
    // blank row, which its movements do not find.
    std::unordered_map<std::string, std::size_t> perCodice;
    for (const REC_ARTICOLO& a : codifiche.articoli()) {
        if (!ric_litri::birraOConfezione(a.TIPO_ARTICOLO))
            continue;
        REC_DETTAGLIO riga = codifiche.codifica(a.CODICE.trimmedBytes()).descrizione;
        if (a.TIPO_ARTICOLO == TIPO_ARTICOLO::CB)
            riga.VOLUME = LITRI_CONFEZIONE(codifiche, a.ID);
        riga.QUANTITA_RIF = 0;
        riga.OMAGGI_RIF = 0;
        perCodice.emplace(std::string(riga.CODICE.trimmedBytes()), righe.size());
        righe.push_back(padded(riga));
    }

    const std::vector<std::int32_t> depositi = ric_litri::depositiLetti(MAGAZZINI_DEI_LITRI());
    const std::string codice = files::toCp1252(filtro.codice).value_or(std::string());
    const std::string lotto = files::toCp1252(filtro.lotto).value_or(std::string());
    const auto conta = [&](int, const REC_ARTICOLO& m) {
        if (m.DATA < filtro.dal || m.DATA > filtro.al)
            return;
        const std::string_view codiceMovimento = m.CODICE.trimmedBytes();
        if ((!codice.empty() && codiceMovimento != codice) || (!lotto.empty() && m.LOTTO.trimmedBytes() != lotto))
            return;
        const std::string_view direzione = m.EAN13.bytes();
        if (!direzione.starts_with(TIPO_CARICO::CARICO) && !direzione.starts_with(TIPO_CARICO::SCARICO))
            return;
        // A reconditioning's head is stored without a class: it takes the beer
        // or the pack of its code.
        std::int32_t classe = m.TIPO_ARTICOLO;
        if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO) {
            if (const REC_ARTICOLO* articolo = codifiche.articolo(codiceMovimento))
                classe = articolo->TIPO_ARTICOLO;
        }
        if (!ric_litri::birraOConfezione(classe))
            return;
        const auto [trovata, nuova] = perCodice.emplace(std::string(codiceMovimento), righe.size());
        if (nuova) {
            REC_DETTAGLIO riga = nuovo<REC_DETTAGLIO>();
            riga.CODICE = m.CODICE;
            righe.push_back(padded(riga));
        }
        REC_DETTAGLIO& riga = righe[trovata->second];
        const EffettoLitri effetto = EFFETTO_LITRI(m);
        riga.QUANTITA_RIF += effetto.caricate;
        riga.OMAGGI_RIF += effetto.scaricate;
    };
    const int primoAnno = files::dateFromDayCount(filtro.dal).year();
    const int ultimoAnno = files::dateFromDayCount(filtro.al).year();
    for (int anno = primoAnno; anno <= ultimoAnno; ++anno) {
        for (const std::int32_t deposito : depositi)
            PER_OGNI_MOVIMENTO(deposito, anno, anno, conta);
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("LITRI.DAT")), righe);
    return righe;
}

} // namespace dati

void SCRIVI_CSV_LITRI(const std::vector<REC_DETTAGLIO>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Articolo"), QStringLiteral("Descrizione"), QStringLiteral("Q.Car."),
                      QStringLiteral("Litri Car."), QStringLiteral("Hlg Car,"), QStringLiteral("Q.Scar."),
                      QStringLiteral("Litri Scar."), QStringLiteral("Hlg Scar.")},
                     QStringLiteral(" ;;;;;;;;;;;;;"));
    for (const REC_DETTAGLIO& r : ric_litri::righeMovimentate(righe)) {
        csv.campo({r.CODICE.bytes()}).campo({r.DESCRIZIONE.bytes()});
        for (const double v : ric_litri::valori(r))
            csv.numero(v, ric_litri::DECIMALI_CSV);
        csv.fineRiga();
    }
}

ElencoStock ELENCO_LITRI(const std::vector<REC_DETTAGLIO>& righe, const dati::FiltroLitri& filtro)
{
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    // the groups' band between the title and the column titles
    elenco.disposizione = {.corpo = 9, .rigaTitolo = 5.5, .testaSopra = 7.6, .testaSotto = 9.2, .primaRiga = 9.5};
    elenco.titolo = QStringLiteral("Birra movimentata per il periodo di riferimento dal ")
                    + files::formatDayCount(filtro.dal) + QStringLiteral(" al ") + files::formatDayCount(filtro.al);
    if (!filtro.lotto.isEmpty())
        elenco.titolo += QStringLiteral(" Lotto:") + filtro.lotto;
    elenco.colonne = {{QStringLiteral("Codice articolo"), 20, report::Align::Left, true},
                      {QStringLiteral("Descrizione"), 64, report::Align::Left, true}};
    for (const char* titolo : {"Confezioni", "Litri", "ettogradi", "Confezioni", "Litri", "ettogradi"})
        elenco.colonne.push_back({QString::fromLatin1(titolo), 10, report::Align::Right});
    elenco.gruppi = {{QStringLiteral("Movimenti di CARICO"), 2, 3}, {QStringLiteral("Movimenti di SCARICO"), 5, 3}};

    std::array<double, 6> totali{};
    for (const REC_DETTAGLIO& r : ric_litri::righeMovimentate(righe)) {
        QStringList riga = {r.CODICE.text(), r.DESCRIZIONE.text()};
        const std::array<double, 6> v = ric_litri::valori(r);
        for (std::size_t i = 0; i < v.size(); ++i) {
            riga << numeri::FORMATTA_NUMERO(0, 0, v[i]);
            totali[i] += v[i];
        }
        elenco.righe.push_back(riga);
    }
    elenco.totali = {QString(), QStringLiteral("TOTALI")};
    for (const double t : totali)
        elenco.totali << numeri::FORMATTA_NUMERO(0, 0, t);
    return elenco;
}

TFPROD_RIC_LITRI::TFPROD_RIC_LITRI()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_RIC_LITRI"),
                         .titolo = QStringLiteral("Movimenti di birra in litri riferiti ad un periodo"),
                         .nomeCsv = ric_litri::NOME_CSV,
                         .etichettaDal = QStringLiteral("Periodo:    dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .paginaManuale = QStringLiteral("11")})
{
    constexpr int lunghezzaCodice = 20;
    ui::FieldColumn& c = filtri();
    CODICE = c.text("CODICE", QStringLiteral("Codice"), 200, lunghezzaCodice, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BCODICE});
    DESCOD = CASELLA_DI_LETTURA(c, "DESCOD", 420, 40);
    CLOTTO = c.text("CLOTTO", QStringLiteral("Lotto"), 200, lunghezzaCodice, ui::TextCase::Upper);
    c.add(new QLabel(QStringLiteral("Per la parte dei carichi saranno considerati i movimenti delle produzioni ")),
          "LCARICHI", QString());
    c.add(new QLabel(QStringLiteral("Per gli scarichi saranno considerati i movimenti per lavorazioni e quelli "
                                    "traslativi: Bolle, DDT, Fatture Acc., Scontrinii, Note di credito.")),
          "LSCARICHI", QString());

    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
}

void TFPROD_RIC_LITRI::FormShow()
{
    TFRICERCA_PERIODO::FormShow();
    OPERAZIONE_PROTETTA([] {
        CREA_CODIFICHE_DI_LAVORO([](const REC_ARTICOLO& a) { return ric_litri::birraOConfezione(a.TIPO_ARTICOLO); });
    });
}

void TFPROD_RIC_LITRI::azzera()
{
    CODICE->clear();
    DESCOD->clear();
    CLOTTO->clear();
}

QWidget* TFPROD_RIC_LITRI::primoCampo() const
{
    return CODICE;
}

void TFPROD_RIC_LITRI::CODICEExit()
{
    // the article's own description and unit
    m_filtro.codice = CONTROLLA_CODICE_CERCATO(*CODICE, *DESCOD, [](const dati::Codifica& trovata) {
        return trovata.articolo->DESCRIZIONE.text().trimmed() + QStringLiteral(" - ")
               + trovata.articolo->UNITA_MISURA.text().trimmed();
    });
}

void TFPROD_RIC_LITRI::BCODICEClick()
{
    SCEGLI_CODICE_CERCATO(*CODICE, *DESCOD, [](const REC_ARTICOLO& a) {
        return a.DESCRIZIONE.text().trimmed() + QStringLiteral(" - ") + a.UNITA_MISURA.text().trimmed();
    });
}

bool TFPROD_RIC_LITRI::leggiCriteri()
{
    CODICEExit();
    m_filtro.dal = periodo().dal;
    m_filtro.al = periodo().al;
    m_filtro.lotto = CLOTTO->text().trimmed();
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_RIC_LITRI::cerca(const Periodo&, FileCsv& csv)
{
    const std::vector<REC_DETTAGLIO> righe = dati::LITRI_MOVIMENTATI(m_filtro);
    SCRIVI_CSV_LITRI(righe, csv);
    m_elenco = ELENCO_LITRI(righe, m_filtro);
    // as after every search, the form is ready for the next one
    azzera();
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_RIC_LITRI()
{
    ui::Form::instance<TFPROD_RIC_LITRI>().showModal();
}
