#include "stock/UPROD_GIACENZE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace {

const QString NOME_CSV = QStringLiteral("GIACENZE.CSV");
constexpr int LUNGHEZZA_CODICE = 20;
constexpr int LUNGHEZZA_DESCRIZIONE = 105;
// A lot holds stock when its quantity is further than this from zero.
constexpr double GIACENZA_MINIMA = 0.00001;
// "TOTALE" stands centred this many widths of "Z" from the table's left edge.
constexpr double POSIZIONE_TOTALE = 20.5;

std::string byte(const QString& testo)
{
    return files::toCp1252(testo).value_or(std::string());
}

// The records of an article file, stock file or journal whose code is `codice`
// (compared as the caller does; a few more may come), in file order, through
// the file's index by code.
std::vector<REC_ARTICOLO> lottiDelCodice(files::RecordFile<REC_ARTICOLO>& file, std::string_view codice)
{
    return file.findAllByText(offsetof(REC_ARTICOLO, CODICE), decltype(REC_ARTICOLO::CODICE)::capacity, codice);
}

// The first article of the file with that code (trimmed), as IndiceCodifiche finds it.
std::optional<REC_ARTICOLO> primoDelCodice(const QString& percorso, std::string_view codice)
{
    files::RecordFile<REC_ARTICOLO> articoli(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    for (const REC_ARTICOLO& a : lottiDelCodice(articoli, codice)) {
        if (a.CODICE.trimmedBytes() == codice)
            return a;
    }
    return std::nullopt;
}

QString data(double giorni)
{
    return files::formatDayCount(giorni);
}

// The tests every lot passes through whatever deposit it comes from; the class
// is the one the caller decided the lot has.
class Filtro {
public:
    explicit Filtro(const dati::FiltroGiacenze& f)
        : m_f(f)
        , m_codice(byte(f.codice))
        , m_lotto(byte(f.lotto))
    {
    }

    bool passa(const REC_ARTICOLO& lotto, std::int32_t classe) const
    {
        if (!(m_f.dal <= lotto.SCADENZA && lotto.SCADENZA <= m_f.al))
            return false;
        if (!m_codice.empty() && lotto.CODICE.trimmedBytes() != m_codice)
            return false;
        if (!m_lotto.empty() && lotto.LOTTO.trimmedBytes() != m_lotto)
            return false;
        if (m_f.classe != GIACENZE_TUTTE_LE_CLASSI && classe != m_f.classe)
            return false;
        return m_f.zero || std::fabs(lotto.QUANTITA) > GIACENZA_MINIMA;
    }

private:
    const dati::FiltroGiacenze& m_f;
    std::string m_codice;
    std::string m_lotto;
};

// The rows as they are built: summed per article, a lot goes into the first row
// of its code, wherever that row came from.
class Righe {
public:
    explicit Righe(bool senzaLotto)
        : m_senzaLotto(senzaLotto)
    {
    }

    // Room for this many rows at once: each growth would copy every row so far.
    void riserva(std::size_t righe) { m_righe.reserve(righe); }

    // Summed per article, a lot whose code has a row already is added into it:
    // then true, and the lot makes no row of its own.
    bool sommato(const REC_ARTICOLO& lotto) { return m_senzaLotto && somma(lotto); }

    // The rows of the first pass keep the order they come in (a lot not sommato).
    void aggiungi(REC_ARTICOLO riga)
    {
        if (m_senzaLotto && m_indiceValido)
            m_perCodice.insert(riga.CODICE.trimmedBytes(), m_righe.size());
        m_righe.push_back(std::move(riga));
        m_ordinate = m_ordinate && (m_righe.size() < 2 || !maggiore(m_righe[m_righe.size() - 2], m_righe.back()));
    }

    // A lot of the other deposits (not sommato) goes before the first row of a greater code.
    void inserisci(REC_ARTICOLO riga)
    {
        if (m_ordinate) {
            // Kept in order, the rows take each lot after every row of its code
            // or smaller: a stable sort at the end places them alike.
            if (m_senzaLotto)
                m_perCodice.insert(riga.CODICE.trimmedBytes(), m_righe.size());
            m_righe.push_back(std::move(riga));
            m_daOrdinare = true;
            return;
        }
        const auto prima = std::find_if(m_righe.begin(), m_righe.end(),
                                        [&](const REC_ARTICOLO& r) { return maggiore(r, riga); });
        m_righe.insert(prima, std::move(riga));
        // the rows after it moved: the first row of a code is sought in the list
        m_perCodice = {};
        m_indiceValido = false;
    }

    std::vector<REC_ARTICOLO> prendi()
    {
        if (!m_daOrdinare)
            return std::move(m_righe);
        // The records are large: their places are sorted, then each is moved once.
        std::vector<std::string_view> codici;
        codici.reserve(m_righe.size());
        for (const REC_ARTICOLO& r : m_righe)
            codici.push_back(r.CODICE.trimmedBytes());
        std::vector<std::size_t> ordine(m_righe.size());
        for (std::size_t i = 0; i < ordine.size(); ++i)
            ordine[i] = i;
        std::stable_sort(ordine.begin(), ordine.end(),
                         [&](std::size_t a, std::size_t b) { return codici[a] < codici[b]; });
        // Row i takes the row that stood at ordine[i], in place, one cycle of
        // places after another: no second copy of every row.
        for (std::size_t i = 0; i < ordine.size(); ++i) {
            if (ordine[i] == i)
                continue;
            const REC_ARTICOLO primo = m_righe[i];
            std::size_t j = i;
            while (ordine[j] != i) {
                const std::size_t da = ordine[j];
                m_righe[j] = m_righe[da];
                ordine[j] = j;
                j = da;
            }
            m_righe[j] = primo;
            ordine[j] = j;
        }
        return std::move(m_righe);
    }

private:
    static bool maggiore(const REC_ARTICOLO& a, const REC_ARTICOLO& b)
    {
        return a.CODICE.trimmedBytes() > b.CODICE.trimmedBytes();
    }

    bool somma(const REC_ARTICOLO& riga)
    {
        if (!m_indiceValido) {
            const auto prima = std::find_if(m_righe.begin(), m_righe.end(), [&](const REC_ARTICOLO& r) {
                return r.CODICE.trimmedBytes() == riga.CODICE.trimmedBytes();
            });
            if (prima == m_righe.end())
                return false;
            prima->QUANTITA += riga.QUANTITA;
            return true;
        }
        const std::size_t trovata = m_perCodice.find(riga.CODICE.trimmedBytes());
        if (trovata == files::KeyIndex::npos)
            return false;
        m_righe[trovata].QUANTITA += riga.QUANTITA;
        return true;
    }

    bool m_senzaLotto;
    bool m_ordinate = true;
    bool m_daOrdinare = false;
    bool m_indiceValido = true; // m_perCodice gives the first row of each code (kept to sum per article)
    std::vector<REC_ARTICOLO> m_righe;
    files::KeyIndex m_perCodice;
};

REC_ARTICOLO rigaDi(const REC_ARTICOLO& lotto, const REC_ARTICOLO* articolo, std::int32_t deposito, bool senzaLotto)
{
    REC_ARTICOLO riga = lotto;
    if (articolo)
        riga.DESCRIZIONE = articolo->DESCRIZIONE;
    else
        riga.DESCRIZIONE = " ";
    if (senzaLotto)
        riga.LOTTO.blank();
    riga.TIPO_MOVIMENTO = deposito;
    return riga;
}

// The deposits after the main warehouse, in their order, the goods set aside
// for orders last; also the work file "MAGAZZINI.TAB".
std::vector<REC_DITTA> altriDepositi()
{
    std::vector<REC_DITTA> depositi = dati::CREA_ELENCO_MAGAZZINI();
    REC_DITTA ordini{};
    ordini.ID = CODICE_DEPOSITO::ORDINI;
    ordini.RAGSOC = "MAGAZZINO ORDINI DA EVADERE";
    ordini.INTER1 = CODICE_DEPOSITO::ORDINI;
    depositi.push_back(ordini);
    files::writeRecords(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")), depositi);
    return depositi;
}

QString descrizioneRiga(const REC_ARTICOLO& r, bool tuttiIDepositi)
{
    QString descrizione = r.DESCRIZIONE.text().trimmed().left(LUNGHEZZA_DESCRIZIONE);
    if (tuttiIDepositi)
        descrizione = (QStringLiteral("(%1) - ").arg(r.TIPO_MOVIMENTO) + descrizione).left(LUNGHEZZA_DESCRIZIONE);
    return descrizione;
}

// The options of TIPART, the index being the class; "TUTTI" lists every class.
const QStringList& CLASSI()
{
    static const QStringList classi = {
        QStringLiteral("Materie prime per le cotte"),
        QStringLiteral("Articoli per il condizionamento e imballaggi"),
        QStringLiteral("Prodotti finiti acquistati da altri e pronti per la rivendita"),
        QStringLiteral("Cespiti - Beni strumentali ammortizzabili"),
        QStringLiteral("TUTTI"),
        QStringLiteral("Unità di birra finita di produzione propria"),
        QStringLiteral("Composizioni - Confezioni di Unità"),
    };
    return classi;
}

} // namespace

namespace dati {

std::vector<REC_ARTICOLO> SELEZIONA_GIACENZE(std::int32_t deposito, const FiltroGiacenze& filtro)
{
    // One article's lots are found through the files' index by code, and its
    // article alone is looked up: neither file is read whole.
    const std::string codice = byte(filtro.codice);
    const std::optional<IndiceCodifiche> codifiche =
        codice.empty() ? std::optional<IndiceCodifiche>(std::in_place) : std::nullopt;
    std::optional<REC_ARTICOLO> articoloCercato;
    if (!codifiche)
        articoloCercato = primoDelCodice(FILE_CODIFICHE(), codice);
    const auto articoloDi = [&](std::string_view c) -> const REC_ARTICOLO* {
        if (codifiche)
            return codifiche->articolo(c);
        return articoloCercato && c == codice ? &*articoloCercato : nullptr;
    };
    const Filtro passa(filtro);
    Righe righe(filtro.senzaLotto);

    const std::int32_t primo = std::max(deposito, CODICE_DEPOSITO::PRINCIPALE);
    const std::vector<REC_DITTA> altri = deposito < -98 ? altriDepositi() : std::vector<REC_DITTA>();
    if (!filtro.senzaLotto && codice.empty()) {
        std::int64_t byte = std::max<std::int64_t>(0, files::fileSize(FILE_GIACENZE(primo)));
        for (const REC_DITTA& d : altri)
            byte += std::max<std::int64_t>(0, files::fileSize(FILE_GIACENZE(d.INTER1)));
        righe.riserva(static_cast<std::size_t>(byte) / sizeof(REC_ARTICOLO));
    }
    // Each stock file block by block, through a buffer kept from one read to the
    // next; of one article only its lots, through the file's index by code.
    const auto ogniLotto = [&codice](std::int32_t codiceDeposito, const auto& fai) {
        files::RecordFile<REC_ARTICOLO> giacenze(FILE_GIACENZE(codiceDeposito),
                                                 files::RecordFileBase::IfMissing::ReadEmpty);
        if (!codice.empty()) {
            for (const REC_ARTICOLO& lotto : lottiDelCodice(giacenze, codice))
                fai(lotto);
            return;
        }
        giacenze.scan([&](const REC_ARTICOLO& lotto) {
            fai(lotto);
            return true;
        });
    };

    ogniLotto(primo, [&](const REC_ARTICOLO& lotto) {
        const REC_ARTICOLO* articolo = articoloDi(lotto.CODICE.trimmedBytes());
        // here the class is the article's as it is today
        const std::int32_t classe = articolo ? articolo->TIPO_ARTICOLO : lotto.TIPO_ARTICOLO;
        if (!passa.passa(lotto, classe) || righe.sommato(lotto))
            return;
        REC_ARTICOLO riga = rigaDi(lotto, articolo, primo, filtro.senzaLotto);
        riga.TIPO_ARTICOLO = classe;
        righe.aggiungi(std::move(riga));
    });

    for (const REC_DITTA& d : altri) {
        ogniLotto(d.INTER1, [&](const REC_ARTICOLO& lotto) {
            // over all deposits each lot keeps the class it was stored with
            if (!passa.passa(lotto, lotto.TIPO_ARTICOLO) || righe.sommato(lotto))
                return;
            righe.inserisci(
                rigaDi(lotto, articoloDi(lotto.CODICE.trimmedBytes()), d.INTER1, filtro.senzaLotto));
        });
    }

    std::vector<REC_ARTICOLO> risultato = righe.prendi();
    files::writeRecords(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), risultato);
    return risultato;
}

} // namespace dati

void SCRIVI_CSV_GIACENZE(const std::vector<REC_ARTICOLO>& righe, bool senzaLotto, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Cod.Prodotto"), QStringLiteral("Lotto"), QStringLiteral("Giacenza"),
                      QStringLiteral("Scadenza"), QStringLiteral(" Descrizione"), QStringLiteral("Magazzino")},
                     QStringLiteral(" ;;;;;;;;;;"));
    for (const REC_ARTICOLO& r : righe) {
        csv.campo({r.CODICE.trimmedBytes()}).campo({r.LOTTO.trimmedBytes()}).numero(r.QUANTITA, 5);
        if (senzaLotto)
            csv.testo(QStringLiteral(" "));
        else
            csv.data(r.SCADENZA);
        csv.campo({r.DESCRIZIONE.trimmedBytes()}).aggiungi(QString::number(r.TIPO_MOVIMENTO)).fineRiga();
    }
}

ElencoStock ELENCO_GIACENZE(const std::vector<REC_ARTICOLO>& righe, const REC_DITTA& deposito,
                            const dati::FiltroGiacenze& filtro, const QDate& oggi)
{
    const bool tutti = deposito.INTER1 < 0;
    QString titolo = QStringLiteral("Giacenze dei prodotti in scadenza dal ") + data(filtro.dal)
                     + QStringLiteral(" al ") + data(filtro.al);
    if (deposito.INTER1 > 0)
        titolo += QLatin1Char(' ') + deposito.RAGSOC.text().trimmed() + QLatin1Char(' ')
                  + deposito.LOCALI.text().trimmed();
    else if (tutti)
        titolo += QStringLiteral(" TUTTI I DEPOSITI");
    titolo += QStringLiteral(" (stampa del ") + oggi.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');

    ElencoStock elenco;
    elenco.titolo = titolo;
    elenco.colonne = {{QStringLiteral("Codice prodotto"), 15, report::Align::Center, true},
                      {QStringLiteral("Lotto"), 15, report::Align::Center, true},
                      {QStringLiteral("Giacenza"), 9, report::Align::Right},
                      {QStringLiteral("Scadenza"), 9},
                      {QStringLiteral(" Descrizione"), 66, report::Align::Center, true}};
    double totale = 0;
    for (const REC_ARTICOLO& r : righe) {
        elenco.righe.push_back({r.CODICE.text().trimmed(), r.LOTTO.text().trimmed(),
                                numeri::FORMATTA_NUMERO(0, 0, r.QUANTITA),
                                filtro.senzaLotto ? QString() : data(r.SCADENZA), descrizioneRiga(r, tutti)});
        totale += r.QUANTITA;
    }
    elenco.totali = {QString(), QString(), numeri::FORMATTA_NUMERO(0, 0, totale)};
    elenco.testoTotale = TestoTotale{POSIZIONE_TOTALE, QStringLiteral("TOTALE")};
    return elenco;
}

QString PERCORSO_GIACENZE_CSV()
{
    return files::joinPath(CARTELLA_TEMP, NOME_CSV);
}

TFPROD_GIACENZE::TFPROD_GIACENZE()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FPROD_GIACENZE"),
                         .titolo = QStringLiteral("Giacenze di magazzino"),
                         .nomeCsv = NOME_CSV,
                         .etichettaDal = QStringLiteral("In scadenza dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .paginaSecondoModo =
                             [] {
                                 const std::int32_t codice = DEPOSITO_CORRENTE.INTER1;
                                 return QString::fromLatin1(codice == 0 ? "11" : codice > 0 ? "12" : "14");
                             },
                         .nomeDal = "DALLASCAD",
                         .nomeAl = "ALLASCAD"})
{
    ui::FieldColumn& c = filtri();
    TIPART = c.add(new ui::RadioGroup(QString(), CLASSI(), 1, this), "TIPART", QString());
    CODICE = c.text("CODICE", QStringLiteral("Codice prodotto"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BCODICE});
    DESCOD = c.memo("DESCOD", QString(), 420, 40, 300);
    DESCOD->setReadOnly(true);
    DESCOD->setFocusPolicy(Qt::NoFocus);
    CLOTTO = c.text("CLOTTO", QStringLiteral("Numero Lotto"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    CZERO = c.add(new QCheckBox(QStringLiteral("Mostra anche le giacenze a zero"), this), "CZERO", QString());
    SENZALOTTO = c.add(new QCheckBox(QStringLiteral("Senza distinzione del lotto"), this), "SENZALOTTO", QString());

    connect(TIPART, &ui::RadioGroup::itemClicked, this, [this] { TIPARTClick(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    ui::onExit(CLOTTO, [this] { CLOTTOExit(); });
    // a lot typed names one lot: there is nothing to sum
    connect(CLOTTO, &QLineEdit::textChanged, this, [this] { CLOTTOExit(); });
    ui::onEnter(DALLADATA, [this] { BAPRI->hide(); });
}

void TFPROD_GIACENZE::FormShow()
{
    TFRICERCA_PERIODO::FormShow();
    QString titolo = TITOLO_CON_DEPOSITO(QStringLiteral("Giacenze di magazzino"));
    if (DEPOSITO_CORRENTE.INTER1 < 0)
        titolo += QStringLiteral(" di TUTTI I DEPOSITI");
    setWindowTitle(titolo);
    DALLADATA->setDayCount(files::dayCountFromDate(QDate(1800, 1, 1)));
    ALLADATA->setDayCount(files::dayCountFromDate(QDate(9999, 12, 31)));
    TIPART->setItemIndex(GIACENZE_TUTTE_LE_CLASSI);
    TIPARTClick();
    CODICE->setFocus();
}

void TFPROD_GIACENZE::azzera()
{
    CLOTTO->clear();
    CODICE->clear();
    DESCOD->clear();
    SENZALOTTO->setEnabled(true);
}

QWidget* TFPROD_GIACENZE::primoCampo() const
{
    return CODICE;
}

void TFPROD_GIACENZE::TIPARTClick()
{
    OPERAZIONE_PROTETTA([this] {
        const int classe = TIPART->itemIndex();
        m_codifiche = CREA_CODIFICHE_DI_LAVORO(
            [classe](const REC_ARTICOLO& a) { return classe == GIACENZE_TUTTE_LE_CLASSI || a.TIPO_ARTICOLO == classe; });
    });
}

const REC_ARTICOLO* TFPROD_GIACENZE::cercaCodice()
{
    const std::string codice = byte(CODICE->text().left(LUNGHEZZA_CODICE).trimmed());
    const auto trovato = std::find_if(m_codifiche.begin(), m_codifiche.end(),
                                      [&](const REC_ARTICOLO& a) { return a.CODICE.trimmedBytes() == codice; });
    if (trovato == m_codifiche.end() || codice.empty())
        return nullptr;
    DESCOD->setText(trovato->DESCRIZIONE.text().trimmed() + QStringLiteral(" - ")
                    + trovato->UNITA_MISURA.text().trimmed());
    return &*trovato;
}

void TFPROD_GIACENZE::CODICEExit()
{
    if (cercaCodice())
        return;
    if (CAMPO_VUOTO(CODICE->text())) {
        CODICE->clear();
        DESCOD->setText(QStringLiteral("TUTTI"));
    } else {
        DESCOD->setText(QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"));
    }
}

void TFPROD_GIACENZE::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        if (!SCEGLI_DA_ELENCO(PERCORSO_CODIFICHE_DI_LAVORO()) || ID_SCELTO < 0)
            return;
        const auto scelto = std::find_if(m_codifiche.begin(), m_codifiche.end(),
                                         [](const REC_ARTICOLO& a) { return a.ID == ID_SCELTO; });
        if (scelto != m_codifiche.end()) {
            CODICE->setText(scelto->CODICE.text().trimmed());
            DESCOD->setText(scelto->DESCRIZIONE.text().trimmed());
        }
    });
    CODICE->setFocus();
}

void TFPROD_GIACENZE::CLOTTOExit()
{
    SENZALOTTO->setEnabled(CLOTTO->text().trimmed().isEmpty());
}

bool TFPROD_GIACENZE::leggiCriteri()
{
    m_filtro.dal = periodo().dal;
    m_filtro.al = periodo().al;
    m_filtro.lotto = CLOTTO->text().trimmed();
    if (!m_filtro.lotto.isEmpty())
        SENZALOTTO->setChecked(false);
    CODICEExit();
    // a code missing from the list still searches the lots of exactly that code
    m_filtro.codice = CODICE->text().left(LUNGHEZZA_CODICE).trimmed();
    m_filtro.classe = TIPART->itemIndex();
    m_filtro.zero = CZERO->isChecked();
    m_filtro.senzaLotto = SENZALOTTO->isChecked();
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_GIACENZE::cerca(const Periodo&, FileCsv& csv)
{
    const std::vector<REC_ARTICOLO> righe = dati::SELEZIONA_GIACENZE(DEPOSITO_CORRENTE.INTER1, m_filtro);
    SCRIVI_CSV_GIACENZE(righe, m_filtro.senzaLotto, csv);
    m_elenco = ELENCO_GIACENZE(righe, DEPOSITO_CORRENTE, m_filtro, QDate::currentDate());
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_GIACENZE()
{
    ui::Form::instance<TFPROD_GIACENZE>().showModal();
}
