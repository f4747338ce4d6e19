#include "UGLOBALI_ARTICOLI.h"
#include "UGLOBALI_NUMERI.h"

#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

using files::joinPath;

void AZZERA_RECORD(REC_ARTICOLO& r) { dati::AZZERA(r); }
void RIEMPI_SPAZI(REC_ARTICOLO& r) { dati::RIEMPI(r); }
void TOGLI_SPAZI(REC_ARTICOLO& r) { dati::TOGLI(r); }

QString TIPO_ARTICOLO::SIGLA(std::int32_t tipo)
{
    static const char* const sigle[] = {"MP", "CN", "PF", "BS", "SV", "BF", "CB"};
    return tipo >= MP && tipo <= CB ? QString::fromLatin1(sigle[tipo]) : QString();
}

QString TIPO_ARTICOLO::DESCRIZIONE(std::int32_t tipo)
{
    switch (tipo) {
    case MP: return QStringLiteral("Materie prime per le cotte");
    case CN: return QStringLiteral("Articoli per il condizionamento e imballaggi");
    case PF: return QStringLiteral("Prodotti finiti acquistati da altri e pronti per la rivendita");
    case BS: return QStringLiteral("Cespiti - Beni strumentali ammortizzabili");
    case SV: return QStringLiteral("Altri costi o ricavi immateriali (servizi, lavori, utenze, noleggi, altro)");
    case BF: return QStringLiteral("Unità di birra finita di produzione propria");
    default: return {};
    }
}

bool TIPO_MOVIMENTO::DOCUMENTO(std::int32_t tipo)
{
    return (tipo >= 1 && tipo <= 6) || (tipo >= 8 && tipo <= 11) || tipo == 13 || tipo == 14 || tipo == 17;
}

QString FILE_GIACENZE(std::int32_t codiceDeposito)
{
    const QString nome = codiceDeposito == CODICE_DEPOSITO::PRINCIPALE
        ? QStringLiteral("GIACENZE.DAT")
        : QStringLiteral("GIACENZE_%1.DAT").arg(codiceDeposito);
    return joinPath(CARTELLA_MAGAZZINO, nome);
}

QString FILE_CODIFICHE()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
}

QString FILE_COSTI_PRODUZIONE()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("COSTI_PRODUZIONE.DAT"));
}

QString FILE_TIPI_BIRRA()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("TIPIBIRRA.TAB"));
}

QString FILE_RICETTA(std::int32_t idTipoBirra)
{
    return joinPath(CARTELLA_DATI_GEN, QString::number(idTipoBirra) + QLatin1String(".RCT"));
}

QString FILE_FASI(std::int32_t idTipoBirra)
{
    return joinPath(CARTELLA_DATI_GEN, QString::number(idTipoBirra) + QLatin1String(".FPR"));
}

QString FILE_COTTE(const QString& anno)
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, anno), QStringLiteral("PRODUZIONI")), QStringLiteral("COTTE.DAT"));
}

QString FILE_VUOTI(const QString& anno)
{
    return joinPath(CARTELLA_MAGAZZINO, QStringLiteral("VUOTI%1.DAT").arg(anno));
}

QString FILE_RIGHE_COTTA(const QString& anno, std::int32_t idCotta)
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, anno), QStringLiteral("PRODUZIONI")),
                    QString::number(idCotta) + QLatin1String(".CTT"));
}

namespace {

// The name of the article's default line in DATI_GEN, made without a QString:
// the routines that read every article's default line name thousands.
std::string nomeDescrizione(std::int32_t idArticolo)
{
    return std::to_string(idArticolo) + "DSC.CDF";
}

} // namespace

QString FILE_DESCRIZIONE(std::int32_t idArticolo)
{
    return joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nomeDescrizione(idArticolo)));
}

QString FILE_COMPOSIZIONE(std::int32_t idArticolo)
{
    return joinPath(CARTELLA_DATI_GEN, QString::number(idArticolo) + QLatin1String("KIT.CDF"));
}

QString FILE_MOVIMENTI(const QString& anno, std::int32_t codiceDeposito)
{
    const QString nome = codiceDeposito == CODICE_DEPOSITO::PRINCIPALE
        ? QStringLiteral("MOV%1.DAT").arg(anno)
        : QStringLiteral("MOV%1_%2.DAT").arg(anno).arg(codiceDeposito);
    return joinPath(CARTELLA_MAGAZZINO, nome);
}

namespace {

bool stessoCodice(const REC_ARTICOLO& a, const REC_ARTICOLO& b)
{
    return a.CODICE.trimmedBytes() == b.CODICE.trimmedBytes();
}

bool stessoLotto(const REC_ARTICOLO& a, const REC_ARTICOLO& b)
{
    return a.LOTTO.trimmedBytes() == b.LOTTO.trimmedBytes();
}

// A movement journal: its highest id, its last date, and whether it is in date order.
files::FileFacts fattiGiornale(files::RecordFile<REC_ARTICOLO>& f)
{
    return dati::fattiDi(f, [](files::FileFacts& fatti, const REC_ARTICOLO& r, const REC_ARTICOLO* prima) {
        fatti.maxId = std::max(fatti.maxId, r.ID);
        fatti.lastDate = std::max(fatti.lastDate, r.DATA);
        fatti.inOrder = fatti.inOrder && (!prima || prima->DATA <= r.DATA);
    });
}

// A stock file: its highest id, and whether its lots are in code order.
files::FileFacts fattiGiacenze(files::RecordFile<REC_ARTICOLO>& f)
{
    return dati::fattiDi(f, [](files::FileFacts& fatti, const REC_ARTICOLO& r, const REC_ARTICOLO* prima) {
        fatti.maxId = std::max(fatti.maxId, r.ID);
        fatti.inOrder = fatti.inOrder && (!prima || prima->CODICE.trimmedBytes() <= r.CODICE.trimmedBytes());
    });
}

// Where the lots of each code stood in each stock file when this process last
// looked for them: the next look-up reads just those, with the lot before and
// the lot after, and bisects only when they no longer bound the code.
struct PostoCodice {
    std::int64_t inizio = 0;
    std::int64_t fine = 0;
};
using PostiDeiCodici = std::unordered_map<std::string, PostoCodice>;

PostiDeiCodici& postiDeiCodici(const QString& percorsoGiacenze)
{
    static std::map<QString, PostiDeiCodici> posti;
    return posti[percorsoGiacenze];
}

// Whether, in a file in code order, [p.inizio, p.fine) holds every lot of the
// code and nothing else: the lots just outside it are of other codes.
bool delimitaCodice(const files::RecordFile<REC_ARTICOLO>& f, std::string_view codice, const PostoCodice& p)
{
    if (p.inizio < 0 || p.fine < p.inizio || p.fine > f.count())
        return false;
    f.readAhead(p.inizio - 1, p.fine + 1);
    const auto codiceDi = [&](std::int64_t i) { return f.read(i).CODICE; };
    if (p.inizio > 0 && codiceDi(p.inizio - 1).trimmedBytes() >= codice)
        return false;
    if (p.fine < f.count() && codiceDi(p.fine).trimmedBytes() <= codice)
        return false;
    return p.fine == p.inizio
        || (codiceDi(p.inizio).trimmedBytes() == codice && codiceDi(p.fine - 1).trimmedBytes() == codice);
}

// The lots of every code of the updates where they stood the last time, with the
// lot on each side, read before the updates look at them one by one: lots that
// stand close together come in one read.
void leggiPostiNoti(const files::RecordFile<REC_ARTICOLO>& f, const files::FileFacts& fatti,
                    const std::vector<dati::Aggiornamento>& aggiornamenti)
{
    if (!fatti.inOrder || aggiornamenti.size() < 2)
        return;
    const PostiDeiCodici& noti = postiDeiCodici(f.path());
    std::vector<std::pair<std::int64_t, std::int64_t>> posti;
    for (const dati::Aggiornamento& a : aggiornamenti) {
        if (const auto p = noti.find(std::string(a.movimento.CODICE.trimmedBytes())); p != noti.end())
            posti.emplace_back(p->second.inizio - 1, p->second.fine + 1);
    }
    f.readAhead(std::move(posti));
}

// The lots of a movement's code in a stock file, [inizio, fine), and the place of
// the movement's lot among them (fine when it has none): in a file in code order
// they stand together, found where they stood the last time or by bisection;
// else the whole file is theirs to search.
struct LottiDelCodice {
    LottiDelCodice(files::RecordFile<REC_ARTICOLO>& f, const files::FileFacts& fatti, const REC_ARTICOLO& movimento)
        : file(f)
        , fine(f.count())
    {
        const auto codice = movimento.CODICE.trimmedBytes();
        if (fatti.inOrder) {
            PostoCodice& posto = postiDeiCodici(f.path())[std::string(codice)];
            if (delimitaCodice(f, codice, posto)) {
                inizio = posto.inizio;
                fine = posto.fine;
            } else {
                // A code has a few lots: after the first, the rest are read one by one.
                inizio = dati::primoDopo(f, 0, f.count(),
                                         [&](const REC_ARTICOLO& r) { return r.CODICE.trimmedBytes() >= codice; });
                fine = inizio;
                while (fine < f.count() && f.read(fine).CODICE.trimmedBytes() == codice)
                    ++fine;
                posto = {inizio, fine};
            }
        } else {
            tutti = f.view();
        }
        for (trovato = inizio; trovato < fine; ++trovato) {
            const REC_ARTICOLO l = lotto(trovato);
            if (stessoCodice(l, movimento) && stessoLotto(l, movimento))
                break;
        }
    }
    REC_ARTICOLO lotto(std::int64_t i) const { return tutti ? (*tutti)[static_cast<std::size_t>(i)] : file.read(i); }

    // A new lot of the code inserted at `pos`: the lots from there on moved one place down.
    void inserito(std::int64_t pos) const
    {
        const REC_ARTICOLO nuovo = file.read(pos);
        const auto codice = nuovo.CODICE.trimmedBytes();
        for (auto& [altro, posto] : postiDeiCodici(file.path())) {
            if (altro == codice)
                posto.fine += 1;
            else if (posto.inizio >= pos)
                posto = {posto.inizio + 1, posto.fine + 1};
        }
    }

    files::RecordFile<REC_ARTICOLO>& file;
    std::optional<files::RecordsView<REC_ARTICOLO>> tutti;
    std::int64_t inizio = 0;
    std::int64_t fine = 0;
    std::int64_t trovato = 0;
};

} // namespace

namespace dati {

std::optional<Trovato<REC_ARTICOLO>> CERCA_ARTICOLO_PER_ID(std::int32_t id, const QString& percorso)
{
    return scandisciPerId<REC_ARTICOLO>(percorso, id).trovato;
}

Scansione<REC_ARTICOLO> CERCA_ARTICOLO(int tipo, const REC_ARTICOLO& chiave, const QString& percorso)
{
    return scandisci<REC_ARTICOLO>(percorso, [&](const REC_ARTICOLO& r) {
        switch (tipo) {
        case 1: return stessoCodice(r, chiave);
        case 2: return stessoCodice(r, chiave) && stessoLotto(r, chiave);
        case 3: return r.NUMERO == chiave.NUMERO;
        case 4: return stessoLotto(r, chiave);
        default: return false;
        }
    });
}

namespace {

// The first record of the article's default line into `riga`; false when there is none.
bool leggiDescrizione(std::int32_t idArticolo, REC_DETTAGLIO& riga)
{
    // the folder's path kept from one article to the next
    thread_local files::SmallRecordFiles descrizioni;
    return descrizioni.readFirst(CARTELLA_DATI_GEN, nomeDescrizione(idArticolo), &riga, sizeof riga);
}

// The default line as CARICA_DESCRIZIONE gives it, made in `riga`.
void caricaDescrizione(std::int32_t idArticolo, REC_DETTAGLIO& riga)
{
    if (!leggiDescrizione(idArticolo, riga))
        AZZERA(riga);
    TOGLI(riga);
}

} // namespace

std::optional<REC_DETTAGLIO> LEGGI_DESCRIZIONE(std::int32_t idArticolo)
{
    REC_DETTAGLIO riga;
    if (!leggiDescrizione(idArticolo, riga))
        return std::nullopt;
    return riga;
}

REC_DETTAGLIO CARICA_DESCRIZIONE(const REC_ARTICOLO& articolo)
{
    REC_DETTAGLIO riga;
    caricaDescrizione(articolo.ID, riga);
    return riga;
}

IndiceCodifiche::IndiceCodifiche()
    : m_articoli(files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE()))
{
    m_perCodice.reserve(m_articoli.size());
    for (std::size_t i = 0; i < m_articoli.size(); ++i)
        m_perCodice.insert(m_articoli[i].CODICE.trimmedBytes(), i);
}

const REC_ARTICOLO* IndiceCodifiche::articolo(std::string_view codice) const
{
    const std::size_t i = m_perCodice.find(files::trimControls(codice));
    return i == files::KeyIndex::npos ? nullptr : &m_articoli[i];
}

Codifica IndiceCodifiche::codifica(std::string_view codice)
{
    Codifica out;
    out.descrizione = descrizione(codice);
    if (const REC_ARTICOLO* trovato = articolo(codice))
        out.articolo = trimmed(*trovato);
    return out;
}

const REC_DETTAGLIO& IndiceCodifiche::descrizione(std::string_view codice)
{
    static const REC_DETTAGLIO nessuna = trimmed(nuovo<REC_DETTAGLIO>());
    const REC_ARTICOLO* trovato = articolo(codice);
    if (!trovato)
        return nessuna;
    // read straight into the place that keeps it
    const auto [descrizione, nuova] = m_descrizioni.try_emplace(trovato->ID);
    if (nuova) {
        try {
            caricaDescrizione(trovato->ID, descrizione->second);
        } catch (...) {
            m_descrizioni.erase(descrizione);
            throw;
        }
    }
    return descrizione->second;
}

Codifica CERCA_CODIFICA(const REC_ARTICOLO& chiave)
{
    Codifica out;
    out.descrizione = trimmed(nuovo<REC_DETTAGLIO>());
    const auto s = dati::CERCA_ARTICOLO(1, chiave, FILE_CODIFICHE());
    if (s.trovato) {
        out.articolo = s.trovato->record;
        out.descrizione = dati::CARICA_DESCRIZIONE(*out.articolo);
    }
    return out;
}

REC_ARTICOLO INSERISCI_PER_CODICE(const QString& percorso, const REC_ARTICOLO& nuovo)
{
    return inserisciOrdinato(percorso, nuovo, [](const REC_ARTICOLO& esistente, const REC_ARTICOLO& n) {
        const int codice = files::comparePadded(esistente.CODICE, n.CODICE);
        return codice > 0 || (codice == 0 && files::comparePadded(esistente.LOTTO, n.LOTTO) > 0);
    });
}

REC_ARTICOLO INSERISCI_PER_DATA(const QString& percorso, const REC_ARTICOLO& nuovo)
{
    return INSERISCI_PER_DATA(percorso, std::vector<REC_ARTICOLO>{nuovo}).front();
}

namespace {

// Inserts the movements one after the other, each before the first movement that
// `precede` puts after it, and numbers those without an id from the highest id
// of the journal on. No movement dated at or before `soglia(nuovo)` precedes it:
// in a journal in date order the search starts, by bisection, after those, and a
// movement later than every other is an append.
template <class Soglia, class Precede>
std::vector<REC_ARTICOLO> inserisciNelGiornale(const QString& percorso, std::vector<REC_ARTICOLO> nuovi,
                                               Soglia soglia, Precede precede)
{
    BloccoFile blocco(percorso);
    files::UnitOfWork unita; // the journal is read only where it changes, and written at commit
    files::RecordFile<REC_ARTICOLO> f(percorso);
    files::FileFacts fatti = fattiGiornale(f);
    std::int32_t massimo = fatti.maxId;
    for (REC_ARTICOLO& nuovo : nuovi) {
        RIEMPI(nuovo);
        if (nuovo.ID == 0)
            nuovo.ID = prossimoId(massimo, percorso);
        massimo = std::max(massimo, nuovo.ID);
    }
    for (const REC_ARTICOLO& nuovo : nuovi) {
        const double dal = soglia(nuovo);
        std::int64_t pos = f.count();
        if (fatti.lastDate > dal) {
            if (fatti.inOrder) {
                pos = primoDopo(f, 0, f.count(), [dal](const REC_ARTICOLO& r) { return r.DATA > dal; });
                while (pos < f.count() && !precede(f.read(pos), nuovo))
                    ++pos;
            } else {
                const auto movimenti = f.view();
                pos = 0;
                while (pos < static_cast<std::int64_t>(movimenti.size())
                       && !precede(movimenti[static_cast<std::size_t>(pos)], nuovo))
                    ++pos;
            }
        }
        f.insert(pos, nuovo);
        fatti.lastDate = std::max(fatti.lastDate, nuovo.DATA);
    }
    fatti.maxId = massimo;
    files::noteFacts(f.path(), fatti);
    unita.commit();
    return nuovi;
}

} // namespace

std::vector<REC_ARTICOLO> INSERISCI_PER_DATA(const QString& percorso, std::vector<REC_ARTICOLO> nuovi)
{
    // After every movement of its date or earlier (no tolerance: movements of
    // one date stay in the order they were written). Movements of today, the
    // usual case, go after every other: an append.
    return inserisciNelGiornale(
        percorso, std::move(nuovi), [](const REC_ARTICOLO& nuovo) { return nuovo.DATA; },
        [](const REC_ARTICOLO& r, const REC_ARTICOLO& nuovo) { return r.DATA > nuovo.DATA; });
}

std::int32_t ID_MASSIMO_GIORNALE(const QString& percorso)
{
    files::RecordFile<REC_ARTICOLO> f(percorso);
    return fattiGiornale(f).maxId;
}

REC_ARTICOLO INSERISCI_CARICO(const QString& percorso, const REC_ARTICOLO& nuovo)
{
    // A load of a day goes after the loads of that day and before its first
    // unload, whatever wrote it: the day's stock never dips below what the
    // register shows was available.
    return inserisciNelGiornale(
               percorso, std::vector<REC_ARTICOLO>{nuovo},
               [](const REC_ARTICOLO& n) { return n.DATA - TOLLERANZA_GIORNO; },
               [](const REC_ARTICOLO& r, const REC_ARTICOLO& n) {
                   const bool scarico = r.EAN13.text().startsWith(QLatin1Char(TIPO_CARICO::SCARICO));
                   return (scarico && std::fabs(r.DATA - n.DATA) < TOLLERANZA_GIORNO) || r.DATA > n.DATA;
               })
        .front();
}

bool CANCELLA_MOVIMENTO(const REC_ARTICOLO& chiave, const QString& percorso)
{
    return CANCELLA_MOVIMENTI({chiave}, percorso) == 1;
}

namespace {

// Where the movements of a date stand: in a journal in date order, the range
// found by bisection; else, or without a date, the whole journal.
std::pair<std::int64_t, std::int64_t> movimentiDelGiorno(const files::RecordFile<REC_ARTICOLO>& f,
                                                         const files::FileFacts& fatti, std::optional<double> data)
{
    if (!data || !fatti.inOrder)
        return {0, f.count()};
    const std::int64_t inizio =
        primoDopoVersoLaFine(f, 0, f.count(), [&](const REC_ARTICOLO& r) { return r.DATA >= *data; });
    return {inizio, primoDopo(f, inizio, f.count(), [&](const REC_ARTICOLO& r) { return r.DATA > *data; })};
}

} // namespace

bool CANCELLA_MOVIMENTO_PER_ID(const QString& percorso, std::int32_t id, double data)
{
    BloccoFile blocco(percorso);
    files::UnitOfWork unita;
    files::RecordFile<REC_ARTICOLO> f(percorso);
    const files::FileFacts fatti = fattiGiornale(f);
    const auto [inizio, fine] = movimentiDelGiorno(f, fatti, data);
    std::optional<std::int64_t> posto;
    for (std::int64_t i = inizio; i < fine && !posto; ++i) {
        if (f.read(i).ID == id)
            posto = i;
    }
    if (!posto && (inizio != 0 || fine != f.count())) {
        // not on its day: the rest of the journal, as a scan by id would find it
        const auto movimenti = f.view();
        for (std::size_t i = 0; i < movimenti.size() && !posto; ++i) {
            if (movimenti[i].ID == id)
                posto = static_cast<std::int64_t>(i);
        }
    }
    if (posto)
        f.removeAt(*posto);
    // A removal lowers no highest id or last date and keeps the order.
    files::noteFacts(f.path(), fatti);
    unita.commit();
    return posto.has_value();
}

std::vector<REC_ARTICOLO> CANCELLA_MOVIMENTI_DEL_GIORNO(const QString& percorso, double data,
                                                        const std::function<bool(const REC_ARTICOLO&)>& togli)
{
    std::vector<REC_ARTICOLO> tolti;
    BloccoFile blocco(percorso);
    if (!files::fileExists(percorso))
        return tolti;
    files::UnitOfWork unita; // all the removals, or none
    files::RecordFile<REC_ARTICOLO> f(percorso);
    const files::FileFacts fatti = fattiGiornale(f);
    std::int64_t inizio = 0, fine = f.count();
    if (fatti.inOrder) {
        inizio = primoDopo(f, 0, f.count(), [&](const REC_ARTICOLO& r) { return r.DATA > data - TOLLERANZA_GIORNO; });
        fine = primoDopo(f, inizio, f.count(), [&](const REC_ARTICOLO& r) { return r.DATA >= data + TOLLERANZA_GIORNO; });
    }
    const std::vector<REC_ARTICOLO> movimenti = f.readRange(inizio, fine);
    std::vector<std::int64_t> posti;
    for (std::size_t i = 0; i < movimenti.size(); ++i) {
        const REC_ARTICOLO& r = movimenti[i];
        if (std::fabs(r.DATA - data) < TOLLERANZA_GIORNO && togli(r)) {
            tolti.push_back(r);
            posti.push_back(inizio + static_cast<std::int64_t>(i));
        }
    }
    for (auto p = posti.rbegin(); p != posti.rend(); ++p)
        f.removeAt(*p);
    files::noteFacts(f.path(), fatti);
    unita.commit();
    return tolti;
}

int CANCELLA_MOVIMENTI(const std::vector<REC_ARTICOLO>& chiavi, const QString& percorso, std::optional<double> data)
{
    BloccoFile blocco(percorso);
    files::UnitOfWork unita; // all the removals, or none
    files::RecordFile<REC_ARTICOLO> f(percorso);
    const files::FileFacts fatti = fattiGiornale(f);
    // Where the movements can be: those of the date, in a journal in date order.
    const auto [inizio, fine] = movimentiDelGiorno(f, fatti, data);
    const std::vector<REC_ARTICOLO> movimenti = f.readRange(inizio, fine);
    // The first movement matching each key, a movement taken by one key not
    // counting for the next; removed from the last one back.
    std::vector<bool> preso(movimenti.size(), false);
    std::vector<std::size_t> daTogliere;
    for (const REC_ARTICOLO& chiave : chiavi) {
        for (std::size_t i = 0; i < movimenti.size(); ++i) {
            if (preso[i])
                continue;
            const REC_ARTICOLO& r = movimenti[i];
            if (r.ID_RIFERIMENTO == chiave.ID_RIFERIMENTO && r.TIPO_MOVIMENTO == chiave.TIPO_MOVIMENTO
                && stessoCodice(r, chiave) && stessoLotto(r, chiave)) {
                preso[i] = true;
                daTogliere.push_back(i);
                break;
            }
        }
    }
    std::sort(daTogliere.rbegin(), daTogliere.rend());
    for (std::size_t i : daTogliere)
        f.removeAt(inizio + static_cast<std::int64_t>(i));
    // Removals lower no highest id or last date and keep the order: what was known stays true enough.
    files::noteFacts(f.path(), fatti);
    unita.commit();
    return static_cast<int>(daTogliere.size());
}

std::optional<Scansione<REC_ARTICOLO>> AGGIORNA_GIACENZA(char operazione, const QString& percorsoGiacenze,
                                                          REC_ARTICOLO& movimento)
{
    std::vector<Aggiornamento> uno = {{operazione, movimento, std::nullopt}};
    AGGIORNA_GIACENZE(percorsoGiacenze, uno);
    movimento = uno.front().movimento;
    return uno.front().ricerca;
}

void AGGIORNA_GIACENZE(const QString& percorsoGiacenze, std::vector<Aggiornamento>& aggiornamenti)
{
    BloccoFile blocco(percorsoGiacenze);
    files::UnitOfWork unita; // the stock file is read only where it changes, and written at commit
    files::RecordFile<REC_ARTICOLO> f(percorsoGiacenze);
    files::FileFacts fatti = fattiGiacenze(f);
    std::int32_t massimo = fatti.maxId;
    // The articles the new lots are copied from, read once at the first of them.
    std::optional<std::vector<REC_ARTICOLO>> codifiche;
    const auto cercaArticolo = [&](const REC_ARTICOLO& chiave) {
        if (!codifiche)
            codifiche = files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE()).readAll();
        return scansioneDi(*codifiche, [&](const REC_ARTICOLO& r) { return stessoCodice(r, chiave); });
    };

    leggiPostiNoti(f, fatti, aggiornamenti);
    for (Aggiornamento& a : aggiornamenti) {
        REC_ARTICOLO& movimento = a.movimento;
        if (a.operazione == '-')
            movimento.QUANTITA = -movimento.QUANTITA;
        const LottiDelCodice lotti(f, fatti, movimento);
        const auto lotto = [&](std::int64_t i) { return lotti.lotto(i); };
        const std::int64_t inizio = lotti.inizio, fine = lotti.fine;
        const std::int64_t trovato = lotti.trovato;
        if (trovato < fine) {
            REC_ARTICOLO esistente = lotto(trovato);
            if (a.arrotondaGiacenza)
                esistente.QUANTITA = numeri::ARROTONDA(esistente.QUANTITA, 5);
            esistente.QUANTITA += movimento.QUANTITA;
            if (a.operazione == '+' && a.restituzione == Restituzione::No) {
                esistente.SCADENZA = movimento.SCADENZA;
                if (esistente.TIPO_ARTICOLO == TIPO_ARTICOLO::CB && esistente.VALORE1 == 0.0)
                    esistente.VALORE1 = movimento.VALORE1;
            }
            // The lot stays where it is, even when its expiry changed.
            f.write(trovato, esistente);
            continue;
        }

        // A new lot: a copy of the article with the movement's lot, quantity and
        // expiry, or, for a code that is no article and for an old line given
        // back, the movement itself.
        REC_ARTICOLO nuovo = movimento;
        if (a.restituzione != Restituzione::DallaRiga)
            a.ricerca = cercaArticolo(movimento);
        if (a.ricerca && a.ricerca->trovato) {
            nuovo = a.ricerca->trovato->record;
            nuovo.LOTTO = movimento.LOTTO;
            nuovo.QUANTITA = movimento.QUANTITA;
            nuovo.SCADENZA = movimento.SCADENZA;
            if (nuovo.TIPO_ARTICOLO == TIPO_ARTICOLO::CB)
                nuovo.VALORE1 = movimento.VALORE1;
        }
        // Ids of a stock file are unique: the new lot always takes the highest + 1.
        massimo = prossimoId(massimo, percorsoGiacenze);
        nuovo.ID = massimo;
        RIEMPI(nuovo);
        std::int64_t pos = inizio;
        while (pos < fine && !LOTTO_DOPO(lotto(pos), nuovo))
            ++pos;
        f.insert(pos, nuovo);
        lotti.inserito(pos);
        movimento = nuovo;
    }
    fatti.maxId = massimo;
    files::noteFacts(f.path(), fatti);
    unita.commit();
}

std::optional<LottoScoperto> LOTTO_SCOPERTO(const std::vector<Prelievo>& prelievi)
{
    // Each lot once, in the order of its first prelievo, with what was taken of it in all.
    struct Lotto {
        std::optional<std::size_t> primoPrelievo;
        double preso = 0.0;
        double dato = 0.0;
    };
    std::vector<Lotto> lotti;
    // deposit, code and lot: the lot's place in `lotti` (a document of many
    // lines is not compared with itself line by line)
    std::map<std::tuple<std::int32_t, std::string_view, std::string_view>, std::size_t> posti;
    for (std::size_t i = 0; i < prelievi.size(); ++i) {
        const Prelievo& p = prelievi[i];
        const auto [posto, nuovo] = posti.try_emplace({p.deposito, p.lotto.CODICE.trimmedBytes(), p.lotto.LOTTO.trimmedBytes()},
                                                      lotti.size());
        if (nuovo)
            lotti.emplace_back();
        Lotto& lotto = lotti[posto->second];
        if (p.lotto.QUANTITA > 0.0) {
            lotto.preso += p.lotto.QUANTITA;
            if (!lotto.primoPrelievo)
                lotto.primoPrelievo = i;
        } else {
            lotto.dato -= p.lotto.QUANTITA;
        }
    }
    // Each deposit's stock file opened once for all its lots.
    struct Giacenze {
        std::int32_t deposito;
        std::unique_ptr<BloccoFile> blocco;
        std::unique_ptr<files::RecordFile<REC_ARTICOLO>> file;
        files::FileFacts fatti;
    };
    std::vector<Giacenze> aperte;
    const auto giacenzeDi = [&](std::int32_t deposito) -> Giacenze& {
        for (Giacenze& g : aperte) {
            if (g.deposito == deposito)
                return g;
        }
        const QString percorso = FILE_GIACENZE(deposito);
        Giacenze g{deposito, std::make_unique<BloccoFile>(percorso),
                   std::make_unique<files::RecordFile<REC_ARTICOLO>>(percorso, files::RecordFileBase::IfMissing::ReadEmpty),
                   {}};
        g.fatti = fattiGiacenze(*g.file);
        return aperte.emplace_back(std::move(g));
    };
    for (const Lotto& l : lotti) {
        if (l.preso - l.dato <= TOLLERANZA_GIACENZA)
            continue;
        const Prelievo& p = prelievi[*l.primoPrelievo];
        Giacenze& g = giacenzeDi(p.deposito);
        const LottiDelCodice delCodice(*g.file, g.fatti, p.lotto);
        const double giacenza = delCodice.trovato < delCodice.fine ? delCodice.lotto(delCodice.trovato).QUANTITA : 0.0;
        if (giacenza < -TOLLERANZA_GIACENZA)
            return LottoScoperto{p, giacenza, l.preso, l.dato};
    }
    return std::nullopt;
}

Aggiornamento RESTITUZIONE(const REC_ARTICOLO& movimento, Restituzione come)
{
    return {'+', movimento, std::nullopt, false, come};
}

bool LOTTO_DOPO(const REC_ARTICOLO& esistente, const REC_ARTICOLO& lotto)
{
    const auto codice = esistente.CODICE.trimmedBytes();
    const auto codiceLotto = lotto.CODICE.trimmedBytes();
    return codice > codiceLotto || (codice == codiceLotto && esistente.SCADENZA > lotto.SCADENZA);
}

int RICODIFICA_GIACENZE(const QString& percorso, std::string_view vecchio, const ShortString<20>& nuovo)
{
    BloccoFile blocco(percorso);
    files::UnitOfWork unita; // the lots leave their place and take the new one together, or stay
    files::RecordFile<REC_ARTICOLO> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    std::vector<REC_ARTICOLO> lotti;
    std::vector<REC_ARTICOLO> ricodificati;
    {
        const auto tutti = f.view();
        lotti.reserve(tutti.size());
        for (std::size_t i = 0; i < tutti.size(); ++i) {
            REC_ARTICOLO l = tutti[i];
            if (l.CODICE.trimmedBytes() == vecchio) {
                l.CODICE = nuovo;
                ricodificati.push_back(l);
            } else {
                lotti.push_back(l);
            }
        }
    }
    if (!ricodificati.empty()) {
        for (const REC_ARTICOLO& l : ricodificati)
            lotti.insert(std::find_if(lotti.begin(), lotti.end(), [&](const REC_ARTICOLO& r) { return LOTTO_DOPO(r, l); }),
                         l);
        // Only the lots between the old place and the new one differ: the write
        // covers just those.
        f.replaceAll(lotti);
        files::noteFacts(f.path(), fattiGiacenze(f));
    }
    unita.commit();
    return static_cast<int>(ricodificati.size());
}

int RICODIFICA_MOVIMENTI(const QString& percorso, std::string_view vecchio, const ShortString<20>& nuovo)
{
    BloccoFile blocco(percorso);
    files::UnitOfWork unita;
    files::RecordFile<REC_ARTICOLO> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    // Codes change no fact of a journal, but its facts are not read here: the next
    // writer that needs them scans the journal once.
    const int ricodificati = ricodifica(f, vecchio, nuovo);
    unita.commit();
    return ricodificati;
}

std::vector<REC_LOTTO> CREA_COTTE_PRODOTTE(const QString& anno)
{
    std::vector<REC_LOTTO> elenco;
    const QString giornale = FILE_MOVIMENTI(anno.left(4), CODICE_DEPOSITO::PRINCIPALE);
    if (files::fileExists(giornale)) {
        const auto movimenti = files::readRecords<REC_ARTICOLO>(giornale);
        const auto giacenze = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE));
        for (const REC_ARTICOLO& m : movimenti) {
            if (m.TIPO_MOVIMENTO != TIPO_MOVIMENTO::CONDIZIONAMENTO && m.TIPO_MOVIMENTO != TIPO_MOVIMENTO::CONFEZIONAMENTO
                && m.TIPO_MOVIMENTO != TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO)
                continue;
            const auto lottoMov = m.LOTTO.trimmedBytes();
            const bool giaElencato = std::any_of(elenco.begin(), elenco.end(),
                                                 [&](const REC_LOTTO& e) { return e.LOTTO.trimmedBytes() == lottoMov; });
            if (giaElencato)
                continue;
            REC_LOTTO voce = nuovo<REC_LOTTO>();
            voce.NUMERO = static_cast<std::int32_t>(elenco.size()) + 1;
            voce.LOTTO.setBytes(m.LOTTO.bytes());
            voce.LOTTO.fillBlanks();
            for (const REC_ARTICOLO& g : giacenze) {
                if ((g.TIPO_ARTICOLO == TIPO_ARTICOLO::BF || g.TIPO_ARTICOLO == TIPO_ARTICOLO::CB)
                    && g.LOTTO.trimmedBytes() == lottoMov) {
                    voce.DESCRIZIONE.setBytes(g.TIPO_BIRRA.trimmedBytes());
                    voce.DESCRIZIONE.fillBlanks();
                    break;
                }
            }
            elenco.push_back(voce);
        }
    }
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("COTTE_PRODOTTE.DAT")), elenco);
    return elenco;
}

} // namespace dati

bool CERCA_ARTICOLO_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione)
{
    return dati::applicaScansione(dati::scandisciPerId<REC_ARTICOLO>(percorso, id), ARTICOLO, &posizione);
}

bool CERCA_ARTICOLO(int tipo, REC_ARTICOLO chiave, const QString& percorso)
{
    return dati::applicaScansione(dati::CERCA_ARTICOLO(tipo, chiave, percorso), ARTICOLO);
}

bool CERCA_CODIFICA(REC_ARTICOLO chiave)
{
    AZZERA_DETTAGLIO(DETTAGLIO);
    const auto s = dati::CERCA_ARTICOLO(1, chiave, FILE_CODIFICHE());
    dati::applicaScansione(s, ARTICOLO);
    if (s.trovato)
        DETTAGLIO = dati::CARICA_DESCRIZIONE(s.trovato->record);
    else
        TOGLI_SPAZI_DETTAGLIO(DETTAGLIO);
    TROVATO = s.trovato.has_value();
    return TROVATO;
}

void CARICA_DESCRIZIONE(REC_ARTICOLO articolo)
{
    DETTAGLIO = dati::CARICA_DESCRIZIONE(articolo);
}

void CANCELLA_PER_ID(std::int32_t id, const QString& percorso)
{
    const auto esito = dati::cancellaPerId<REC_ARTICOLO>(percorso, id);
    if (esito.ultimoLetto)
        ARTICOLO_LETTO = *esito.ultimoLetto;
}

void CANCELLA_MOVIMENTO(REC_ARTICOLO chiave, const QString& percorso)
{
    dati::CANCELLA_MOVIMENTO(chiave, percorso);
}

void INSERISCI_PER_CODICE(const QString& percorso)
{
    ARTICOLO_NUOVO = dati::INSERISCI_PER_CODICE(percorso, ARTICOLO_NUOVO);
}

void INSERISCI_PER_DATA(const QString& percorso)
{
    ARTICOLO_NUOVO = dati::INSERISCI_PER_DATA(percorso, ARTICOLO_NUOVO);
}

void AGGIORNA_GIACENZA(char operazione, const QString& percorsoGiacenze)
{
    const auto ricerca = dati::AGGIORNA_GIACENZA(operazione, percorsoGiacenze, MOVIMENTO_GIACENZA);
    if (ricerca)
        dati::applicaScansione(*ricerca, ARTICOLO);
}

void CREA_COTTE_PRODOTTE(const QString& anno)
{
    dati::CREA_COTTE_PRODOTTE(anno);
}

bool CERCA_LOTTO_PER_ID(std::int32_t numero, const QString& percorso, std::int32_t& posizione)
{
    files::RecordFile<REC_LOTTO> f(percorso);
    if (const auto trovato = f.findById(numero)) {
        LOTTO_TROVATO = trovato->second;
        posizione = static_cast<std::int32_t>(trovato->first + 1);
        TROVATO = true;
        return true;
    }
    if (f.count() > 0)
        LOTTO_TROVATO = f.read(f.count() - 1);
    TROVATO = false;
    return false;
}

QChar CIFRA_CONTROLLO_EAN13(const QString& dodici)
{
    int somma = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = i < dodici.size() ? dodici.at(i) : QChar(u' ');
        const int cifra = (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
        somma += (i % 2 == 0) ? cifra : 3 * cifra;
    }
    const int resto = somma % 10;
    return QChar(u'0' + (resto == 0 ? 0 : 10 - resto));
}

QString EAN13_COMPLETO(const QString& campo)
{
    const QString dodici = campo.left(12).leftJustified(12, u' ');
    return dodici + CIFRA_CONTROLLO_EAN13(dodici);
}

namespace dati {

QString PROPOSTA_EAN13(const QString& prefissoGs1)
{
    std::int32_t massimo = 0;
    files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE(), files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& r) {
            const QString riferimento = r.EAN13.text().mid(7, 5).trimmed();
            massimo = std::max(massimo, numeri::TESTO_A_INTERO(riferimento));
            return true;
        });
    std::int32_t numero = massimo + 1;
    if (numero > 999)
        numero = 0;
    QString proposta = prefissoGs1.leftJustified(9, u' ', true) + QString::number(numero).rightJustified(3, u' ');
    return proposta.replace(u' ', u'0');
}

} // namespace dati
