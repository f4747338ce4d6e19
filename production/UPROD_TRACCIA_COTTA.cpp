#include "production/UPROD_TRACCIA_COTTA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "production/UKIT_SCELTA_COTTA.h"
#include "stock/UKIT_RICERCHE.h"

#include <QDate>
#include <QFormLayout>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

// Named after the unit: the sources of a batch are compiled together.
namespace traccia_cotta {

// The journals walked start this many years before the production year; the
// purchase of a raw-material lot is sought as far back.
constexpr int ANNI_PRIMA = 5;

// A movement copied from a journal, with the year of the journal it stands in:
// ids and the heads' ids of production lines are unique only within a journal.
struct Letto {
    REC_ARTICOLO m;
    int giornale;
};

using Chiave = std::uint64_t;
Chiave chiave(std::int32_t a, std::int32_t b)
{
    return (Chiave(std::uint32_t(a)) << 32) | std::uint32_t(b);
}

// The movements of MOVIMENTI.DAT by a key, each list in the file's order.
using Indice = std::unordered_map<Chiave, std::vector<std::size_t>>;

int annoDi(double data)
{
    return files::dateFromDayCount(data).year();
}

inline bool prodottoProprio(const REC_ARTICOLO& m)
{
    return m.TIPO_ARTICOLO == TIPO_ARTICOLO::BF || m.TIPO_ARTICOLO == TIPO_ARTICOLO::CB;
}

// A movement of the lot's own beer: a reconditioning head takes nothing else,
// and is written without the class of what it takes.
inline bool dellaBirraPropria(const REC_ARTICOLO& m)
{
    return prodottoProprio(m) || m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO;
}

inline bool movimentoDiProduzione(std::int32_t tipo)
{
    using namespace TIPO_MOVIMENTO;
    return tipo == COTTA || tipo == CONDIZIONAMENTO || tipo == CONDIZIONAMENTO_MATERIALI
           || tipo == CONFEZIONAMENTO_COMPONENTI || tipo == AGGIUNTA_COTTA || tipo == RICONDIZIONAMENTO
           || tipo == RICONDIZIONAMENTO_MATERIALI;
}

// The document movements listed among the sales (causale 0) or, of another
// causale (a transfer to a deposit), among the other movements: kinds 1 to 6
// and 8 to 10.
bool documento(const REC_ARTICOLO& m)
{
    return (m.TIPO_MOVIMENTO >= 1 && m.TIPO_MOVIMENTO <= 6) || (m.TIPO_MOVIMENTO >= 8 && m.TIPO_MOVIMENTO <= 10);
}

// A material used by an operation of the lot: neither a raw material nor beer.
bool materialeDiOperazione(const REC_ARTICOLO& m)
{
    return m.TIPO_ARTICOLO != TIPO_ARTICOLO::MP && m.TIPO_ARTICOLO != TIPO_ARTICOLO::BF;
}

std::string codiceELotto(const REC_ARTICOLO& m)
{
    std::string k(m.CODICE.trimmedBytes());
    k += '\0';
    k += m.LOTTO.trimmedBytes();
    return k;
}

// The production movements copied from the journals, one after the other in
// the bytes "MOVIMENTI.DAT" is written from, each with the year of its journal.
// Years of journals hold many of them: their block is kept for the next walk,
// so that a walk after the first copies into memory already in use instead of
// faulting in fresh pages, and it grows through realloc, which moves a large
// block by remapping its pages instead of copying it.
class Movimenti {
public:
    Movimenti() { m_blocco.scambia(riserva()); }
    Movimenti(const Movimenti&) = delete;
    Movimenti& operator=(const Movimenti&) = delete;
    ~Movimenti()
    {
        // a walk started inside another took a block of its own: the larger is kept
        if (riserva().capienza < m_blocco.capienza)
            m_blocco.scambia(riserva());
    }

    std::size_t aggiungi(const REC_ARTICOLO& m, int giornale)
    {
        const std::size_t i = m_giornali.size();
        if ((i + 1) * sizeof m > m_blocco.capienza)
            m_blocco.cresci(std::max<std::size_t>(2 * m_blocco.capienza, 64 * sizeof m));
        std::memcpy(m_blocco.byte + i * sizeof m, &m, sizeof m);
        m_giornali.push_back(giornale);
        return i;
    }
    REC_ARTICOLO operator[](std::size_t i) const { return files::RecordsView<REC_ARTICOLO>(byte())[i]; }
    Letto letto(std::size_t i) const { return {(*this)[i], m_giornali[i]}; }
    std::string_view byte() const { return {m_blocco.byte, m_giornali.size() * sizeof(REC_ARTICOLO)}; }

private:
    struct Blocco {
        char* byte = nullptr;
        std::size_t capienza = 0;

        Blocco() = default;
        Blocco(const Blocco&) = delete;
        Blocco& operator=(const Blocco&) = delete;
        ~Blocco() { std::free(byte); }
        void scambia(Blocco& altro)
        {
            std::swap(byte, altro.byte);
            std::swap(capienza, altro.capienza);
        }
        void cresci(std::size_t nuova)
        {
            void* spostato = std::realloc(byte, nuova);
            if (!spostato)
                throw std::bad_alloc();
            byte = static_cast<char*>(spostato);
            capienza = nuova;
        }
    };
    static Blocco& riserva()
    {
        static Blocco blocco;
        return blocco;
    }

    Blocco m_blocco;
    std::vector<int> m_giornali;
};

// The purchase loads (kinds 11 to 15, direction "C") of the journals read, in
// year and journal order, with their trimmed code and lot; once the materials
// are known, the loads of their codes and lots are indexed in one pass. A
// load's text is kept as stored, but for the blanks around it, and made a text
// only for a load found.
class Acquisti {
public:
    explicit Acquisti(int annoProduzione)
        : m_annoProduzione(annoProduzione)
    {
    }

    void leggi(int anno, const REC_ARTICOLO& m)
    {
        if (anno > m_annoProduzione || m.TIPO_MOVIMENTO < 11 || m.TIPO_MOVIMENTO > 15
            || dati::VERSO_MOVIMENTO(m) != TIPO_CARICO::CARICO)
            return;
        std::string_view testo = m.DESCRIZIONE.bytes();
        testo.remove_prefix(std::min(testo.find_first_not_of(' '), testo.size()));
        testo.remove_suffix(testo.size() - (testo.find_last_not_of(' ') + 1));
        Acquisto a{anno, m.DATA, m_testi.size(), testo.size(), {}, 0};
        const std::string_view codice = m.CODICE.trimmedBytes();
        const std::string_view lotto = m.LOTTO.trimmedBytes();
        std::memcpy(a.chiave, codice.data(), codice.size());
        a.chiave[codice.size()] = '\0';
        std::memcpy(a.chiave + codice.size() + 1, lotto.data(), lotto.size());
        a.lunghezzaChiave = static_cast<std::uint8_t>(codice.size() + 1 + lotto.size());
        m_letti.push_back(a);
        m_testi.append(testo);
    }

    // The loads of the materials' codes and lots, by code and lot.
    void indicizza(std::initializer_list<const std::vector<REC_ARTICOLO>*> materiali)
    {
        for (const std::vector<REC_ARTICOLO>* elenco : materiali) {
            for (const REC_ARTICOLO& m : *elenco)
                m_perLotto.try_emplace(codiceELotto(m));
        }
        if (m_perLotto.empty())
            return;
        for (std::size_t i = 0; i < m_letti.size(); ++i) {
            const auto materiale = m_perLotto.find(m_letti[i].chiaveLetta());
            if (materiale != m_perLotto.end())
                materiale->second.push_back(i);
        }
    }

    // The load an indexed material came from: from the production year back, the
    // first of its code and lot dated up to the material's date + 0.1 day.
    std::optional<QString> di(const REC_ARTICOLO& materiale) const
    {
        const auto trovati = m_perLotto.find(codiceELotto(materiale));
        if (trovati == m_perLotto.end())
            return std::nullopt;
        for (int anno = m_annoProduzione; anno >= m_annoProduzione - ANNI_PRIMA; --anno) {
            for (const std::size_t i : trovati->second) {
                const Acquisto& a = m_letti[i];
                if (a.anno == anno && a.data <= materiale.DATA + TOLLERANZA_GIORNO)
                    return files::fromCp1252(std::string_view(m_testi).substr(a.inizio, a.lunghezza)).trimmed();
            }
        }
        return std::nullopt;
    }

private:
    // A purchase load: its year, date, where its text stands, its code and lot
    // as codiceELotto joins them.
    struct Acquisto {
        int anno;
        double data;
        std::size_t inizio;
        std::size_t lunghezza;
        char chiave[2 * 20 + 1];
        std::uint8_t lunghezzaChiave;

        std::string_view chiaveLetta() const { return {chiave, lunghezzaChiave}; }
    };

    int m_annoProduzione;
    std::vector<Acquisto> m_letti;
    std::string m_testi;
    std::map<std::string, std::vector<std::size_t>, std::less<>> m_perLotto;
};

// The articles of the codes the report names: the first article of each code
// (trimmed), found by one scan of the article file once every code is known.
class Articoli {
public:
    void chiedi(const REC_ARTICOLO& m) { m_cercati.try_emplace(std::string(m.CODICE.trimmedBytes())); }
    void chiedi(const std::vector<REC_ARTICOLO>& movimenti)
    {
        for (const REC_ARTICOLO& m : movimenti)
            chiedi(m);
    }

    void cerca()
    {
        std::size_t mancanti = m_cercati.size();
        if (mancanti == 0)
            return;
        files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE(), files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([&](const REC_ARTICOLO& a) {
                const auto cercato = m_cercati.find(a.CODICE.trimmedBytes());
                if (cercato != m_cercati.end() && !cercato->second) {
                    cercato->second = a;
                    --mancanti;
                }
                return mancanti > 0;
            });
    }

    const REC_ARTICOLO* articolo(const REC_ARTICOLO& m) const
    {
        const auto trovato = m_cercati.find(m.CODICE.trimmedBytes());
        return trovato != m_cercati.end() && trovato->second ? &*trovato->second : nullptr;
    }

private:
    std::map<std::string, std::optional<REC_ARTICOLO>, std::less<>> m_cercati;
};

// A stock lot of the lot in a deposit.
struct Giacenza {
    QString deposito;
    REC_ARTICOLO lotto;
};

// The walk for one lot: the work files in their roles, the indexes of their joins
// and the report's lines.
class Percorso {
public:
    Percorso(int anno, const QString& lotto, int ultimoAnno, const QDateTime& adesso)
        : m_anno(anno)
        , m_ultimoAnno(ultimoAnno)
        , m_lottoTesto(lotto)
        , m_adesso(ISTANTE_TRACCIA(adesso))
        , m_acquisti(anno)
    {
        ShortString<20> l;
        l.setText(lotto);
        m_lotto = std::string(l.trimmedBytes());
    }

    std::vector<RigaTraccia> percorri()
    {
        leggiGiornali();
        sorgentiDelleOperazioni();
        cotteDeiLottiSorgenti();
        materiePrime();
        raccogli();
        stampa();
        scriviFile();
        return std::move(m_righe);
    }

private:
    void leggiGiornali()
    {
        for (int anno = m_anno - ANNI_PRIMA; anno <= std::max(m_anno, m_ultimoAnno); ++anno) {
            if (!m_archivi.haGiornale(anno, CODICE_DEPOSITO::PRINCIPALE))
                continue;
            dati::PER_OGNI_MOVIMENTO(CODICE_DEPOSITO::PRINCIPALE, anno, anno, [&](int, const REC_ARTICOLO& m) {
                m_acquisti.leggi(anno, m);
                if (anno <= m_ultimoAnno)
                    smista(anno, m);
            });
        }
    }

    // Most movements are neither of the lot nor of production: they are passed
    // by before anything is copied, the lot looked at before the class.
    void smista(int giornale, const REC_ARTICOLO& m)
    {
        if (UGUALE_SENZA_SPAZI(m.LOTTO.bytes(), m_lotto) && dellaBirraPropria(m))
            smistaDelLotto(giornale, copia(m));
        else if (movimentoDiProduzione(m.TIPO_MOVIMENTO))
            aggiungiMovimento(copia(m), giornale);
        else if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO
                 && m_ricondizionamentiDelLotto.contains(chiave(giornale, m.ID_RIFERIMENTO)))
            m_altro.push_back(copia(m)); // what a reconditioning of the lot made of it
    }

    // A movement as the work files keep it: an operation's movements take the
    // year of their date.
    static REC_ARTICOLO copia(const REC_ARTICOLO& m)
    {
        using namespace TIPO_MOVIMENTO;
        REC_ARTICOLO c = m;
        const std::int32_t tipo = m.TIPO_MOVIMENTO;
        if (tipo == CONFEZIONAMENTO || tipo == CONFEZIONAMENTO_COMPONENTI || tipo == RICONDIZIONAMENTO
            || tipo == RICONDIZIONAMENTO_CARICO || tipo == RICONDIZIONAMENTO_MATERIALI)
            c.ANNO = annoDi(c.DATA);
        return c;
    }

    void smistaDelLotto(int giornale, const REC_ARTICOLO& c)
    {
        using namespace TIPO_MOVIMENTO;
        const std::int32_t tipo = c.TIPO_MOVIMENTO;
        if (documento(c)) {
            (c.NUMERO == 0 ? m_vendite : m_altro).push_back(c);
        } else if (tipo == 7 || tipo == MANUALE || tipo == CONFEZIONAMENTO_COMPONENTI) {
            m_altro.push_back(c);
        } else if (tipo == CONDIZIONAMENTO) {
            m_condizionamento.push_back({c, giornale});
            riferimentoCotta(c);
        } else if (tipo == RICONDIZIONAMENTO) {
            // the lot taken into a reconditioning: listed with the loads it
            // became, which follow their head in its journal
            aggiungiMovimento(c, giornale);
            m_altro.push_back(c);
            m_ricondizionamentiDelLotto.insert(chiave(giornale, c.ID));
        } else if (tipo == RICONDIZIONAMENTO_CARICO) {
            m_condizionamento.push_back({c, giornale});
            riferimentoOperazione(c);
        } else if (tipo == CONFEZIONAMENTO) {
            m_confezionamento.push_back({c, giornale});
            riferimentoOperazione(c);
        }
    }

    void aggiungiMovimento(const REC_ARTICOLO& m, int giornale)
    {
        using namespace TIPO_MOVIMENTO;
        const std::size_t i = m_movimenti.aggiungi(m, giornale);
        switch (m.TIPO_MOVIMENTO) {
        case RICONDIZIONAMENTO:
            m_teste106[chiave(m.ANNO, m.ID)].push_back(i);
            break;
        case CONFEZIONAMENTO_COMPONENTI:
            m_componenti[chiave(m.ANNO, m.ID_RIFERIMENTO)].push_back(i);
            break;
        case CONDIZIONAMENTO:
            if (prodottoProprio(m))
                m_condizionamentiPerLotto[std::string(m.LOTTO.trimmedBytes())].push_back(i);
            break;
        default:
            break;
        }
        if (m.TIPO_MOVIMENTO == CONDIZIONAMENTO_MATERIALI || m.TIPO_MOVIMENTO == RICONDIZIONAMENTO_MATERIALI)
            m_materialiOperazioni[chiave(giornale, m.ID_RIFERIMENTO)].push_back(i);
        if ((m.TIPO_MOVIMENTO == COTTA || m.TIPO_MOVIMENTO == AGGIUNTA_COTTA) && m.TIPO_ARTICOLO == TIPO_ARTICOLO::MP)
            m_materiePrime[chiave(annoCotta(m), m.NUMERO)].push_back(i);
    }

    // The brew year a raw material counts for: an addition's is that of the
    // brew's date it carries.
    static std::int32_t annoCotta(const REC_ARTICOLO& m)
    {
        return m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::AGGIUNTA_COTTA ? annoDi(m.VALORE2) : m.ANNO;
    }

    void riferimentoCotta(const REC_ARTICOLO& m)
    {
        if (m_cotteRiferite.insert(chiave(m.ANNO, m.NUMERO)).second)
            m_rifCotte.push_back(m);
    }

    // A reconditioned load stands for its reconditioning (its head's id); a
    // packaging head for itself, so that every packaging of the lot is traced.
    void riferimentoOperazione(const REC_ARTICOLO& m)
    {
        const std::int32_t id = m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONFEZIONAMENTO ? m.ID : m.ID_RIFERIMENTO;
        if (m_operazioniRiferite.insert({m.TIPO_MOVIMENTO, m.ANNO, id}).second)
            m_operazioni.push_back(m);
    }

    void sorgentiDelleOperazioni()
    {
        for (const REC_ARTICOLO& x : m_operazioni) {
            const bool ricondizionamento = x.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO;
            const Indice& indice = ricondizionamento ? m_teste106 : m_componenti;
            const auto trovati = indice.find(chiave(x.ANNO, ricondizionamento ? x.ID_RIFERIMENTO : x.ID));
            if (trovati == indice.end())
                continue;
            for (const std::size_t i : trovati->second)
                m_lotti.push_back(m_movimenti[i]);
        }
    }

    void cotteDeiLottiSorgenti()
    {
        std::set<std::pair<int, std::int32_t>> impacchettati;
        for (const REC_ARTICOLO& y : m_lotti) {
            const auto trovati = m_condizionamentiPerLotto.find(std::string(y.LOTTO.trimmedBytes()));
            if (trovati == m_condizionamentiPerLotto.end())
                continue;
            for (const std::size_t i : trovati->second) {
                const Letto m = m_movimenti.letto(i);
                // a lot packed by several packagings is listed once
                if (y.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI
                    && impacchettati.insert({m.giornale, m.m.ID}).second) {
                    Letto copia = m;
                    copia.m.TIPO_MOVIMENTO = -1;
                    m_condizionamento.push_back(copia);
                }
                riferimentoCotta(m.m);
            }
        }
    }

    // The raw materials of the brews, then those the reconditionings of the lot
    // used (brew 0 of the year of their date), merged by code, lot, kind and brew.
    void materiePrime()
    {
        std::unordered_map<std::string, std::size_t> posti;
        const auto unisci = [&](REC_ARTICOLO m) {
            m.ANNO = annoCotta(m);
            std::string k = codiceELotto(m);
            k += '\0';
            k += std::to_string(m.TIPO_MOVIMENTO) + '/' + std::to_string(m.ANNO) + '/' + std::to_string(m.NUMERO);
            const auto [posto, nuovo] = posti.try_emplace(std::move(k), m_materiePrimeUsate.size());
            if (nuovo)
                m_materiePrimeUsate.push_back(m);
            else
                m_materiePrimeUsate[posto->second].QUANTITA += m.QUANTITA;
        };
        for (const REC_ARTICOLO& r : m_rifCotte) {
            const auto trovati = m_materiePrime.find(chiave(r.ANNO, r.NUMERO));
            if (trovati == m_materiePrime.end())
                continue;
            for (const std::size_t i : trovati->second)
                unisci(m_movimenti[i]);
        }
        const auto materiaPrima = [](const REC_ARTICOLO& m) {
            return m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI
                   && m.TIPO_ARTICOLO == TIPO_ARTICOLO::MP;
        };
        for (const REC_ARTICOLO& m : materialiDelleOperazioni(false, materiaPrima))
            unisci(m);
    }

    // The material lines of the operations the lot came out of, those `scelta`
    // takes: of its reconditionings, and of its conditioning loads when
    // `condizionamenti`; each operation's in the journal of its head, each once.
    template <class Scelta>
    std::vector<REC_ARTICOLO> materialiDelleOperazioni(bool condizionamenti, Scelta scelta) const
    {
        std::vector<REC_ARTICOLO> materiali;
        std::set<std::pair<int, std::int32_t>> raccolti;
        for (const Letto& l : m_condizionamento) {
            const bool carico = l.m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONDIZIONAMENTO;
            if (carico ? !condizionamenti : l.m.TIPO_MOVIMENTO != TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO)
                continue;
            const auto trovati =
                m_materialiOperazioni.find(chiave(l.giornale, carico ? l.m.ID : l.m.ID_RIFERIMENTO));
            if (trovati == m_materialiOperazioni.end())
                continue;
            for (const std::size_t i : trovati->second) {
                const Letto m = m_movimenti.letto(i);
                if (m.m.ANNO == l.m.ANNO && scelta(m.m) && raccolti.insert({m.giornale, m.m.ID}).second)
                    materiali.push_back(m.m);
            }
        }
        return materiali;
    }

    // The materials of the conditionings and reconditionings of the lot.
    std::vector<REC_ARTICOLO> materialiDeiCondizionamenti() const
    {
        return materialiDelleOperazioni(true, materialeDiOperazione);
    }

    // The materials and products put into the packs of each packaging of the lot.
    std::vector<REC_ARTICOLO> materialiDeiConfezionamenti() const
    {
        std::vector<REC_ARTICOLO> materiali;
        for (const Letto& l : m_confezionamento) {
            const auto trovati = m_componenti.find(chiave(l.m.ANNO, l.m.ID));
            if (trovati == m_componenti.end())
                continue;
            for (const std::size_t i : trovati->second) {
                const REC_ARTICOLO m = m_movimenti[i];
                if (materialeDiOperazione(m))
                    materiali.push_back(m);
            }
        }
        return materiali;
    }

    // What the lines show besides the walk's work files: the materials of each
    // section, the stock of the lot in every deposit, and the articles of all of them.
    void raccogli()
    {
        if (!m_condizionamento.empty())
            m_materialiCondizionamenti = materialiDeiCondizionamenti();
        if (!m_confezionamento.empty())
            m_materialiConfezionamenti = materialiDeiConfezionamenti();
        for (const DepositoTraccia& d : DEPOSITI_TRACCIABILITA()) {
            if (!m_archivi.haGiacenze(d.codice))
                continue;
            files::RecordFile<REC_ARTICOLO>(FILE_GIACENZE(d.codice), files::RecordFileBase::IfMissing::ReadEmpty)
                .scan([&](const REC_ARTICOLO& g) {
                    if (g.QUANTITA > 0 && UGUALE_SENZA_SPAZI(g.LOTTO.bytes(), m_lotto))
                        m_giacenze.push_back({d.nome, g});
                    return true;
                });
        }
        for (const std::vector<REC_ARTICOLO>* movimenti : {&m_materiePrimeUsate, &m_materialiCondizionamenti,
                                                          &m_materialiConfezionamenti, &m_vendite, &m_altro})
            m_articoli.chiedi(*movimenti);
        for (const std::vector<Letto>* letti : {&m_condizionamento, &m_confezionamento}) {
            for (const Letto& l : *letti)
                m_articoli.chiedi(l.m);
        }
        for (const Giacenza& g : m_giacenze)
            m_articoli.chiedi(g.lotto);
        m_articoli.cerca();
        m_acquisti.indicizza({&m_materiePrimeUsate, &m_materialiCondizionamenti, &m_materialiConfezionamenti});
    }

    // Code, description and unit of measure of a line: the article's, else the record's own.
    struct Articolo {
        QString codice;
        QString descrizione;
        QString unita;
    };
    Articolo articolo(const REC_ARTICOLO& m) const
    {
        const REC_ARTICOLO* a = m_articoli.articolo(m);
        const REC_ARTICOLO& r = a ? *a : m;
        return {r.CODICE.text().trimmed(), r.DESCRIZIONE.text().trimmed(), r.UNITA_MISURA.text().trimmed()};
    }

    QString lottoEQuantita(const REC_ARTICOLO& m) const
    {
        return QStringLiteral(" lotto: ") + m.LOTTO.text().trimmed() + QStringLiteral(" quantità: ")
               + numeri::FORMATTA_NUMERO(0, 0, m.QUANTITA);
    }

    // "        - " date, code, description, lot and quantity.
    QString rigaOperazione(const REC_ARTICOLO& m) const
    {
        const Articolo a = articolo(m);
        return QStringLiteral("        - ") + files::formatDayCount(m.DATA) + QLatin1Char(' ') + a.codice
               + QLatin1Char(' ') + a.descrizione + lottoEQuantita(m);
    }

    QString rigaMateriaPrima(const REC_ARTICOLO& m) const
    {
        const Articolo a = articolo(m);
        QString riga = QStringLiteral("        - ");
        if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::AGGIUNTA_COTTA
            || m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI)
            riga += QStringLiteral("aggiunta del ") + files::formatDayCount(m.DATA) + QLatin1Char(' ');
        return riga + a.codice + QLatin1Char(' ') + a.descrizione + lottoEQuantita(m) + QLatin1Char(' ') + a.unita
               + QStringLiteral(" (cotta n. ") + QString::number(m.NUMERO) + QLatin1Char('/')
               + QString::number(m.ANNO) + QLatin1Char(')');
    }

    void voce(const QString& testo) { m_righe.push_back({RigaTraccia::Posto::Voce, testo}); }
    void intestazione(const QString& testo) { m_righe.push_back({RigaTraccia::Posto::Intestazione, testo}); }
    void soloFile(const QString& testo) { m_righe.push_back({RigaTraccia::Posto::SoloFile, testo}); }

    void riferimentoAcquisto(const REC_ARTICOLO& materiale)
    {
        if (const std::optional<QString> acquisto = m_acquisti.di(materiale))
            m_righe.push_back({RigaTraccia::Posto::Riferimento, QStringLiteral("        *** rif. acquisto ") + *acquisto});
    }

    void materiali(const QString& titolo, const std::vector<REC_ARTICOLO>& materiali)
    {
        intestazione(titolo);
        for (const REC_ARTICOLO& m : materiali) {
            voce(rigaOperazione(m));
            riferimentoAcquisto(m);
        }
    }

    void operazioni(const QString& titolo, const std::vector<Letto>& operazioni)
    {
        intestazione(titolo);
        for (const Letto& l : operazioni)
            voce(rigaOperazione(l.m));
    }

    void stampa()
    {
        m_righe.push_back({RigaTraccia::Posto::Titolo, QStringLiteral("Tracciabilità del lotto ") + m_lottoTesto
                                                           + QStringLiteral(" prodotto nel ") + QString::number(m_anno)
                                                           + QStringLiteral("        (stampa del ") + m_adesso
                                                           + QLatin1Char(')')});
        soloFile(QStringLiteral(" "));
        intestazione(QStringLiteral("Materie prime utilizzate:"));
        for (const REC_ARTICOLO& m : m_materiePrimeUsate) {
            voce(rigaMateriaPrima(m));
            riferimentoAcquisto(m);
        }
        soloFile(QStringLiteral(" ------------------------------------------------------------------- "));
        soloFile(QStringLiteral(" "));
        if (!m_condizionamento.empty()) {
            operazioni(QStringLiteral("Condizionamenti - carichi prodotti finiti da vendere"), m_condizionamento);
            materiali(QStringLiteral("Condizionamenti - scarichi materiali utilizzati durante le operazioni"),
                      m_materialiCondizionamenti);
        }
        if (!m_confezionamento.empty()) {
            operazioni(QStringLiteral("Confezionamenti - carichi confezioni di prodotti finiti da vendere"),
                       m_confezionamento);
            materiali(QStringLiteral("Confezionamenti - scarichi materiali e prodotti utilizzati durante le operazioni"),
                      m_materialiConfezionamenti);
        }
        movimentazioni(QStringLiteral("Movimentazioni dei prodotti finiti"), m_vendite);
        movimentazioni(QStringLiteral("Altre movimentazioni dei prodotti finiti"), m_altro);
        giacenze();
    }

    void movimentazioni(const QString& titolo, const std::vector<REC_ARTICOLO>& movimenti)
    {
        if (movimenti.empty())
            return;
        intestazione(titolo);
        for (const REC_ARTICOLO& m : movimenti) {
            const Articolo a = articolo(m);
            const QString verso = dati::VERSO_MOVIMENTO(m) == TIPO_CARICO::CARICO ? QStringLiteral("        - carico ")
                                                                                   : QStringLiteral("        - SCARICO ");
            voce(verso + files::formatDayCount(m.DATA) + QLatin1Char(' ') + a.codice + QLatin1Char(' ')
                 + a.descrizione + lottoEQuantita(m) + QLatin1Char(' ') + m.DESCRIZIONE.text().trimmed());
        }
    }

    void giacenze()
    {
        intestazione(QStringLiteral("Giacenze attuali dei prodotti ottenuti dalla cotta"));
        double totale = 0;
        for (const Giacenza& g : m_giacenze) {
            const Articolo a = articolo(g.lotto);
            voce(QStringLiteral("        - ") + g.deposito + QLatin1Char(' ') + a.codice + QLatin1Char(' ')
                 + a.descrizione + lottoEQuantita(g.lotto));
            totale += g.lotto.QUANTITA;
        }
        intestazione(QStringLiteral(" TOTALE giacenza: ") + numeri::FORMATTA_NUMERO(0, 0, totale)
                     + QStringLiteral("  al ") + m_adesso);
    }

    static std::vector<REC_ARTICOLO> record(const std::vector<Letto>& letti)
    {
        std::vector<REC_ARTICOLO> out;
        out.reserve(letti.size());
        for (const Letto& l : letti)
            out.push_back(l.m);
        return out;
    }

    // "MATERIALI.DAT" keeps the materials of the last section that listed some.
    const std::vector<REC_ARTICOLO>& ultimiMateriali() const
    {
        if (!m_confezionamento.empty())
            return m_materialiConfezionamenti;
        if (!m_condizionamento.empty())
            return m_materialiCondizionamenti;
        return m_materiePrimeUsate;
    }

    void scriviFile()
    {
        // the work files and the text of one walk, all or none
        ESEGUI_IN_UNITA(QStringLiteral("TRACCIABILITA DEL LOTTO"), [this] {
            const auto scrivi = [](const char* nome, const std::vector<REC_ARTICOLO>& r) {
                files::writeRecords(FILE_TEMP(QLatin1String(nome)), r);
            };
            files::replaceDataFile(FILE_TEMP(QStringLiteral("MOVIMENTI.DAT")), m_movimenti.byte());
            scrivi("VENDITE.DAT", m_vendite);
            scrivi("ALTRO.DAT", m_altro);
            scrivi("CONDIZIONAMENTO.DAT", record(m_condizionamento));
            scrivi("CONFEZIONAMENTO.DAT", record(m_confezionamento));
            scrivi("RIFCOTTE.DAT", m_rifCotte);
            scrivi("104_106.DAT", m_operazioni);
            scrivi("LOTTI.DAT", m_lotti);
            scrivi("MATERIALI.DAT", ultimiMateriali());
            SCRIVI_TESTO_TRACCIA(m_righe, FILE_TEMP(QStringLiteral("TRACCIAB_COTTA.TXT")));
        });
    }

    int m_anno;
    int m_ultimoAnno;
    QString m_lottoTesto;
    std::string m_lotto;
    QString m_adesso;
    Acquisti m_acquisti;
    Articoli m_articoli;
    ArchiviTraccia m_archivi;

    Movimenti m_movimenti;
    std::vector<REC_ARTICOLO> m_vendite;
    std::vector<REC_ARTICOLO> m_altro;
    std::vector<Letto> m_condizionamento;
    std::vector<Letto> m_confezionamento;
    std::vector<REC_ARTICOLO> m_rifCotte;
    std::vector<REC_ARTICOLO> m_operazioni;
    std::vector<REC_ARTICOLO> m_lotti;
    std::vector<REC_ARTICOLO> m_materiePrimeUsate;
    std::vector<REC_ARTICOLO> m_materialiCondizionamenti;
    std::vector<REC_ARTICOLO> m_materialiConfezionamenti;
    std::vector<Giacenza> m_giacenze;

    std::unordered_set<Chiave> m_cotteRiferite;
    std::unordered_set<Chiave> m_ricondizionamentiDelLotto; // the lot's reconditioning heads by journal and id
    std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> m_operazioniRiferite;
    Indice m_teste106;            // reconditioning heads by year and id
    Indice m_componenti;          // pack components by year and packaging head
    Indice m_materialiOperazioni; // conditioning and reconditioning material lines by journal and head
    Indice m_materiePrime;        // raw materials by brew year and number
    std::unordered_map<std::string, std::vector<std::size_t>> m_condizionamentiPerLotto;

    std::vector<RigaTraccia> m_righe;
};

} // namespace traccia_cotta

namespace dati {

std::vector<RigaTraccia> TRACCIA_COTTA(int anno, const QString& lotto, int ultimoAnno, const QDateTime& adesso)
{
    return traccia_cotta::Percorso(anno, lotto, ultimoAnno, adesso).percorri();
}

} // namespace dati

TFPROD_TRACCIA_COTTA::TFPROD_TRACCIA_COTTA()
    : TFTRACCIA(QStringLiteral("FPROD_TRACCIA_COTTA"), QStringLiteral("Tracciabilità alimentare di una cotta"),
                QStringLiteral("TRACCIAB_COTTA.TXT"))
{
    ui::FieldColumn campi(new QFormLayout);
    INTER2 = campi.digits("INTER2", QStringLiteral("Anno della produzione"), 60, 4);
    CLOTTO = campi.text("CLOTTO", QStringLiteral("Lotto della produzione"), 200, 20, ui::TextCase::Upper);
    BCOTTE = ui::makeButton(this, "BCOTTE", QStringLiteral("..."), ui::Focus::None);
    BCOTTE->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({BCOTTE});
    disponi(campi);

    ui::onExit(INTER2, [this] { INTER2Exit(); });
    ui::onExit(CLOTTO, [this] { CLOTTOExit(); });
    connect(BCOTTE, &QPushButton::clicked, this, [this] { BCOTTEClick(); });
}

void TFPROD_TRACCIA_COTTA::FormShow()
{
    TFTRACCIA::FormShow();
    setUntouched(true);
    m_ultimoAnno = QDate::currentDate().year();
    INTER2->setText(QString::number(m_ultimoAnno));
    m_annoElencato = 0;
    passoAnno();
    BAPRI->hide();
    azzera();
}

void TFPROD_TRACCIA_COTTA::azzera()
{
    CLOTTO->clear();
    INTER2->setFocus();
}

bool TFPROD_TRACCIA_COTTA::passoAnno()
{
    const std::optional<int> anno = PASSO_ANNO_COTTA(INTER2);
    if (anno)
        m_anno = *anno;
    return anno.has_value();
}

TFPROD_TRACCIA_COTTA::Controllo TFPROD_TRACCIA_COTTA::controllaLotto()
{
    if (!passoAnno())
        return Controllo::AnnoErrato;
    if (CLOTTO->text().trimmed().isEmpty()) {
        ui::information(QStringLiteral("Indica il lotto"));
        return Controllo::SenzaLotto;
    }
    return Controllo::Superato;
}

void TFPROD_TRACCIA_COTTA::INTER2Exit()
{
    if (!untouched())
        passoAnno();
}

void TFPROD_TRACCIA_COTTA::CLOTTOExit()
{
    if (!untouched() && controllaLotto() == Controllo::SenzaLotto)
        BCOTTEClick();
}

void TFPROD_TRACCIA_COTTA::BCOTTEClick()
{
    setUntouched(false);
    if (!passoAnno())
        return;
    OPERAZIONE_PROTETTA([this] {
        if (m_anno != m_annoElencato) {
            const ui::WaitCursor clessidra;
            dati::CREA_COTTE_PRODOTTE(QString::number(m_anno));
            m_annoElencato = m_anno;
        }
        const QString elenco = FILE_TEMP(QStringLiteral("COTTE_PRODOTTE.DAT"));
        std::int32_t posizione = 0;
        if (SCEGLI_DA_ELENCO(elenco) && CERCA_LOTTO_PER_ID(ID_SCELTO, elenco, posizione))
            CLOTTO->setText(LOTTO_TROVATO.LOTTO.text().trimmed());
    });
    CLOTTO->setFocus();
}

bool TFPROD_TRACCIA_COTTA::BCONFEnter()
{
    if (untouched()) {
        INTER2->setFocus();
        return false;
    }
    BAPRI->hide();
    switch (controllaLotto()) {
    case Controllo::Superato:
        return true;
    case Controllo::AnnoErrato:
        return false;
    case Controllo::SenzaLotto:
        CLOTTO->setFocus();
        return false;
    }
    return false;
}

void TFPROD_TRACCIA_COTTA::BCONFClick()
{
    if (untouched())
        return;
    const QString lotto = CLOTTO->text().trimmed();
    if (!traccia([&] { return dati::TRACCIA_COTTA(m_anno, lotto, m_ultimoAnno, QDateTime::currentDateTime()); }))
        return;
    setUntouched(true);
    azzera();
}

void MOSTRA_PROD_TRACCIA_COTTA()
{
    ui::Form::instance<TFPROD_TRACCIA_COTTA>().showModal();
}
