#include "stock/UPROD_GIACENZE_MP_NOTE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_RICERCHE.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

// Named after the unit: the sources of a batch are compiled together.
namespace giacenze_mp_note {

const QString NOME_CSV = QStringLiteral("GIAC_MOV.CSV");
// The printout shows the first characters of a description; the CSV all of it.
constexpr int DESCRIZIONE_STAMPATA = 100;
// A row whose stock is this close to zero is not listed.
constexpr double GIACENZA_NULLA = 1e-5;
constexpr int DECIMALI_CSV = 5;

// The rows that hold stock, trimmed, their stock rounded as the CSV writes it:
// the printout and its totals show what the CSV holds.
std::vector<REC_DETTAGLIO> righeConGiacenza(const std::vector<REC_DETTAGLIO>& righe)
{
    std::vector<REC_DETTAGLIO> elencate;
    for (const REC_DETTAGLIO& r : righe) {
        if (std::fabs(r.QUANTITA_RIF) <= GIACENZA_NULLA)
            continue;
        elencate.push_back(dati::trimmed(r));
        elencate.back().QUANTITA_RIF = numeri::ARROTONDA(r.QUANTITA_RIF, DECIMALI_CSV);
    }
    return elencate;
}

// The note as the last field of a CSV line: without quoting, a line break typed
// into the movement's text would split the line in two.
QString notaCsv(const REC_DETTAGLIO& r)
{
    QString nota = r.NOTE.text();
    for (QChar& c : nota) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return nota;
}

} // namespace giacenze_mp_note

namespace dati {

std::vector<REC_DETTAGLIO> GIACENZE_MP_NOTE(double data, const QString& codice)
{
    const IndiceCodifiche codifiche;
    const std::string filtro = files::toCp1252(codice.trimmed()).value_or(std::string());
    std::vector<REC_DETTAGLIO> righe;
    // code and lot, trimmed, joined by a byte no text holds
    std::unordered_map<std::string, std::size_t> perLotto;

    const auto conta = [&](int, const REC_ARTICOLO& m) {
        const std::string_view codiceMovimento = m.CODICE.trimmedBytes();
        const REC_ARTICOLO* articolo = codifiche.articolo(codiceMovimento);
        const std::int32_t classe = articolo ? articolo->TIPO_ARTICOLO : m.TIPO_ARTICOLO;
        if (m.DATA > data || (!filtro.empty() && codiceMovimento != filtro) || classe != TIPO_ARTICOLO::MP)
            return;
        // an unload lowers the stock; any other letter counts as a load
        const double quantita = m.EAN13.bytes().starts_with(TIPO_CARICO::SCARICO) ? -m.QUANTITA : m.QUANTITA;
        std::string chiave(codiceMovimento);
        chiave.append(1, '\0').append(m.LOTTO.trimmedBytes());
        const auto [trovata, nuova] = perLotto.emplace(std::move(chiave), righe.size());
        if (!nuova) {
            righe[trovata->second].QUANTITA_RIF += quantita;
            return;
        }
        REC_DETTAGLIO riga = nuovo<REC_DETTAGLIO>();
        riga.CODICE = m.CODICE;
        riga.LOTTO = m.LOTTO;
        if (articolo) {
            riga.DESCRIZIONE = articolo->DESCRIZIONE;
            riga.UNITA_MISURA = articolo->UNITA_MISURA;
        }
        riga.NOTE = m.DESCRIZIONE;
        riga.QUANTITA_RIF = quantita;
        righe.push_back(padded(riga));
    };
    PER_OGNI_MOVIMENTO(CODICE_DEPOSITO::PRINCIPALE, dati::PRIMO_ANNO_GIORNALI,
                       files::dateFromDayCount(data).year(), conta);

    // A new code goes after every row of a code that sorts before it or equals
    // it, as stored: sorting the rows as they were met, keeping their order
    // within a code, places them alike.
    std::stable_sort(righe.begin(), righe.end(), [](const REC_DETTAGLIO& a, const REC_DETTAGLIO& b) {
        return files::comparePadded(a.CODICE, b.CODICE) < 0;
    });
    files::writeRecords(FILE_TEMP(QStringLiteral("GIACENZE_MOV.TMP")), righe);
    return righe;
}

} // namespace dati

void SCRIVI_CSV_GIACENZE_MP_NOTE(const std::vector<REC_DETTAGLIO>& righe, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Articolo"), QStringLiteral("Lotto"), QStringLiteral("Descrizione"),
                      QStringLiteral("U.M."), QStringLiteral("Giacenze"), QStringLiteral("Note di carico")},
                     QStringLiteral(" ;;;;;;;;;;;;;"));
    for (const REC_DETTAGLIO& r : giacenze_mp_note::righeConGiacenza(righe)) {
        csv.campo({r.CODICE.bytes()})
            .campo({r.LOTTO.bytes()})
            .campo({r.DESCRIZIONE.bytes()})
            .campo({r.UNITA_MISURA.bytes()})
            .numero(r.QUANTITA_RIF, giacenze_mp_note::DECIMALI_CSV)
            .aggiungi(giacenze_mp_note::notaCsv(r))
            .fineRiga();
    }
}

ElencoStock ELENCO_GIACENZE_MP_NOTE(const std::vector<REC_DETTAGLIO>& righe, double data, const QDate& oggi)
{
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    elenco.titolo = QStringLiteral("Giacenze materie prime con note per il periodo di riferimento alla data ")
                    + files::formatDayCount(data) + QStringLiteral(" (stampa del ")
                    + oggi.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');
    elenco.colonne = {{QStringLiteral("Codice"), 12, report::Align::Left, true},
                      {QStringLiteral("Lotto"), 12, report::Align::Left, true},
                      {QStringLiteral("Descrizione"), 42, report::Align::Left, true},
                      {QStringLiteral("U.M."), 6, report::Align::Center, true},
                      {QStringLiteral("Giacenza"), 12, report::Align::Right},
                      {QStringLiteral("Note di carico"), 86, report::Align::Left, true}};
    double totale = 0;
    for (const REC_DETTAGLIO& r : giacenze_mp_note::righeConGiacenza(righe)) {
        elenco.righe.push_back({r.CODICE.text(), r.LOTTO.text(),
                                r.DESCRIZIONE.text().left(giacenze_mp_note::DESCRIZIONE_STAMPATA),
                                r.UNITA_MISURA.text(), numeri::FORMATTA_NUMERO(0, 0, r.QUANTITA_RIF), r.NOTE.text()});
        totale += r.QUANTITA_RIF;
    }
    elenco.totali = {QString(), QString(), QStringLiteral("TOTALI"), QString(), numeri::FORMATTA_NUMERO(0, 0, totale)};
    return elenco;
}

TFPROD_GIACENZE_MP_NOTE::TFPROD_GIACENZE_MP_NOTE()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_GIACENZE_MP_NOTE"),
                         .titolo = QStringLiteral("Giacenze Materie Prime con note riferite ad un periodo"),
                         .nomeCsv = giacenze_mp_note::NOME_CSV,
                         .etichettaDal = QString(),
                         .etichettaAl = QStringLiteral("Calcola le giacenze di magazzino considerando il periodo alla data"),
                         .paginaManuale = QStringLiteral("11")})
{
    ui::FieldColumn& c = filtri();
    constexpr int lunghezzaCodice = 20;
    CODICE = c.text("CODICE", QStringLiteral("Codice"), 200, lunghezzaCodice, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BCODICE});
    DESCOD = CASELLA_DI_LETTURA(c, "DESCOD", 420, 40);

    // There is no start date: every movement up to the date counts. The start
    // field stays hidden and hands the focus to the date, where the check of
    // the period sends it.
    DALLADATA->hide();
    DALLADATA->setFocusProxy(ALLADATA);
    ordineFuoco({CODICE, ALLADATA, BCONF, BAPRI, BABBANDONA});

    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
}

void TFPROD_GIACENZE_MP_NOTE::FormShow()
{
    TFRICERCA_PERIODO::FormShow();
    DALLADATA->setDayCount(files::dayCountFromDate(QDate(1, 1, 1)));
    OPERAZIONE_PROTETTA([] {
        CREA_CODIFICHE_DI_LAVORO([](const REC_ARTICOLO& a) { return a.TIPO_ARTICOLO == TIPO_ARTICOLO::MP; });
    });
}

void TFPROD_GIACENZE_MP_NOTE::azzera()
{
    CODICE->clear();
    DESCOD->clear();
    m_codice.clear();
}

QWidget* TFPROD_GIACENZE_MP_NOTE::primoCampo() const
{
    return CODICE;
}

void TFPROD_GIACENZE_MP_NOTE::CODICEExit()
{
    // the description and unit of the article's default line
    m_codice = CONTROLLA_CODICE_CERCATO(*CODICE, *DESCOD, [](const dati::Codifica& trovata) {
        return trovata.descrizione.DESCRIZIONE.text() + QStringLiteral(" - ") + trovata.descrizione.UNITA_MISURA.text();
    });
}

void TFPROD_GIACENZE_MP_NOTE::BCODICEClick()
{
    SCEGLI_CODICE_CERCATO(*CODICE, *DESCOD, [](const REC_ARTICOLO& a) { return a.DESCRIZIONE.text().trimmed(); });
}

bool TFPROD_GIACENZE_MP_NOTE::leggiCriteri()
{
    CODICEExit();
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_GIACENZE_MP_NOTE::cerca(const Periodo& periodo, FileCsv& csv)
{
    const std::vector<REC_DETTAGLIO> righe = dati::GIACENZE_MP_NOTE(periodo.al, m_codice);
    SCRIVI_CSV_GIACENZE_MP_NOTE(righe, csv);
    m_elenco = ELENCO_GIACENZE_MP_NOTE(righe, periodo.al, QDate::currentDate());
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_GIACENZE_MP_NOTE()
{
    ui::Form::instance<TFPROD_GIACENZE_MP_NOTE>().showModal();
}
