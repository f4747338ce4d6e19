#include "stock/UZIMPORT.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zimport {

const QString TITOLO = QStringLiteral("IMPORTA DA QUERZAL");
const QString FILE_ARTICOLI = QStringLiteral("COSTI.TAB");
// Raw materials first, then the other goods.
const QStringList FILE_LOTTI = {QStringLiteral("LOTTI_MP.DAT"), QStringLiteral("LOTTI_CF.DAT")};

// The numbers each kind of legacy file is read for: a record is refused only for
// a number the import would take from it.
constexpr std::array<double REC_QUERZAL::*, 9> NUMERI_ARTICOLO = {
    &REC_QUERZAL::ALIQUOTA_IVA, &REC_QUERZAL::CONTO_ACQUISTI,  &REC_QUERZAL::PESO_LORDO,
    &REC_QUERZAL::VOLUME,       &REC_QUERZAL::GRADO_PLATO,     &REC_QUERZAL::GRADO_ALCOLICO,
    &REC_QUERZAL::PREZZO,       &REC_QUERZAL::PERC_DEDUCIBILE, &REC_QUERZAL::CONTO_VENDITE};
constexpr std::array<double REC_QUERZAL::*, 2> NUMERI_LOTTO = {&REC_QUERZAL::QUANTITA, &REC_QUERZAL::SCADENZA};

bool numeriFiniti(const REC_QUERZAL& r, dati::RuoloQuerzal ruolo)
{
    const auto finito = [&](double REC_QUERZAL::*n) { return std::isfinite(r.*n); };
    return ruolo == dati::RuoloQuerzal::Articoli ? std::all_of(NUMERI_ARTICOLO.begin(), NUMERI_ARTICOLO.end(), finito)
                                                 : std::all_of(NUMERI_LOTTO.begin(), NUMERI_LOTTO.end(), finito);
}

// The measures of a legacy lot the import takes: a quantity beyond them is a
// damaged record, and an expiry a day of the years the program keeps.
constexpr double QUANTITA_MASSIMA = 1e9;
const double PRIMO_GIORNO = files::dayCountFromDate(QDate(2001, 1, 1));
const double DOPO_L_ULTIMO = files::dayCountFromDate(QDate(2038, 1, 1));
// A stock file's lot holds stock beyond this.
constexpr double GIACENZA_NULLA = 9e-5;

template <std::size_t N, std::size_t M>
void copia(ShortString<N>& verso, const ShortString<M>& da)
{
    verso.setBytes(da.bytes());
}

// The article a legacy article becomes, padded, without its id.
REC_ARTICOLO articoloDi(const REC_QUERZAL& q)
{
    REC_ARTICOLO a;
    AZZERA_RECORD(a);
    a.TIPO_ARTICOLO = dati::CLASSE_QUERZAL(q.TIPO);
    // Only bought finished goods are offered in the sales documents.
    a.TIPO_MOVIMENTO = a.TIPO_ARTICOLO == TIPO_ARTICOLO::PF ? 0 : 1;
    copia(a.CODICE, q.CODICE);
    copia(a.TIPO_BIRRA, q.TIPO_BIRRA);
    copia(a.DESCRIZIONE, q.DESCRIZIONE);
    copia(a.UNITA_MISURA, q.UNITA_MISURA);
    copia(a.EAN13, q.EAN13);
    RIEMPI_SPAZI(a);
    return a;
}

// The default line of the article as stored, with the legacy fields of the same meaning.
REC_DETTAGLIO rigaPredefinita(const REC_QUERZAL& q, const REC_ARTICOLO& a)
{
    REC_DETTAGLIO d;
    AZZERA_DETTAGLIO(d);
    d.ID = a.ID;
    d.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
    d.TIPO_DOC_ORIGINE = a.TIPO_MOVIMENTO;
    d.ALIQUOTA_IVA = q.ALIQUOTA_IVA;
    d.CONTO_VENDITE = q.CONTO_VENDITE;
    d.CONTO_ACQUISTI = q.CONTO_ACQUISTI;
    d.PESO_LORDO = q.PESO_LORDO;
    d.VOLUME = q.VOLUME;
    d.GRADO_PLATO = q.GRADO_PLATO;
    d.GRADO_ALCOLICO = q.GRADO_ALCOLICO;
    d.PREZZO = q.PREZZO;
    d.PERC_DEDUCIBILE = q.PERC_DEDUCIBILE;
    d.TIPO_CONTENITORE = q.TIPO_CONTENITORE;
    copia(d.CODICE_IVA, q.CODICE_IVA);
    copia(d.NOTE, q.NOTE);
    d.PEZZI_CONFEZIONE = 1;
    d.CODICE = a.CODICE;
    d.DESCRIZIONE = a.DESCRIZIONE;
    d.ORIGINE = a.TIPO_BIRRA;
    d.EAN13 = a.EAN13;
    d.UNITA_MISURA = a.UNITA_MISURA;
    RIEMPI_SPAZI_DETTAGLIO(d);
    return d;
}

// The order of the article file: by code as stored, padded, byte by byte; an
// article is found by its trimmed code.
struct OrdineCodifiche {
    static int confronta(const REC_ARTICOLO& esistente, const REC_ARTICOLO& nuovo)
    {
        return files::comparePadded(esistente.CODICE, nuovo.CODICE);
    }
    static bool dopo(const REC_ARTICOLO& esistente, const REC_ARTICOLO& nuovo)
    {
        return confronta(esistente, nuovo) > 0;
    }
    static std::string chiave(std::string_view codice) { return std::string(codice); }
    static std::string chiave(const REC_ARTICOLO& r) { return chiave(r.CODICE.trimmedBytes()); }
};

// The records of a data file read once, with new records inserted one after the
// other, each with the next id and before the first record that
// `Ordine::dopo(esistente, nuovo)` puts after it (else at the end), as inserting
// them into the file one at a time would; the records are kept once and only
// their order moves. `Ordine::confronta` orders the keys `dopo` looks at first:
// while the records stand in that order, the place is found by bisection and
// then among the records of an equal key. The first record of each
// `Ordine::chiave` is found by it.
template <class Ordine>
class FileOrdinato {
public:
    FileOrdinato(std::vector<REC_ARTICOLO> record, QString percorso)
        : m_percorso(std::move(percorso))
        , m_record(std::move(record))
        , m_ordine(m_record.size())
    {
        std::iota(m_ordine.begin(), m_ordine.end(), std::size_t{0});
        for (std::size_t i = 0; i < m_record.size(); ++i) {
            m_perChiave.emplace(Ordine::chiave(m_record[i]), i);
            m_ultimoId = std::max(m_ultimoId, m_record[i].ID);
            m_inOrdine = m_inOrdine && (i == 0 || Ordine::confronta(m_record[i - 1], m_record[i]) <= 0);
        }
    }

    // The first record of the key; none without one.
    REC_ARTICOLO* cerca(const std::string& chiave)
    {
        const auto trovato = m_perChiave.find(chiave);
        return trovato == m_perChiave.end() ? nullptr : &m_record[trovato->second];
    }
    const REC_ARTICOLO* cerca(const std::string& chiave) const
    {
        const auto trovato = m_perChiave.find(chiave);
        return trovato == m_perChiave.end() ? nullptr : &m_record[trovato->second];
    }

    // The record given the next id and inserted in its place; returns it as stored.
    const REC_ARTICOLO& inserisci(REC_ARTICOLO nuovo)
    {
        m_ultimoId = dati::prossimoId(m_ultimoId, m_percorso);
        nuovo.ID = m_ultimoId;
        auto posto = m_ordine.begin();
        if (m_inOrdine) {
            posto = std::partition_point(m_ordine.begin(), m_ordine.end(),
                                         [&](std::size_t i) { return Ordine::confronta(m_record[i], nuovo) < 0; });
            while (posto != m_ordine.end() && Ordine::confronta(m_record[*posto], nuovo) == 0 &&
                   !Ordine::dopo(m_record[*posto], nuovo))
                ++posto;
        } else {
            posto = std::find_if(m_ordine.begin(), m_ordine.end(),
                                 [&](std::size_t i) { return Ordine::dopo(m_record[i], nuovo); });
        }
        m_ordine.insert(posto, m_record.size());
        m_perChiave.emplace(Ordine::chiave(nuovo), m_record.size());
        m_record.push_back(nuovo);
        m_cambiato = true;
        return m_record.back();
    }

    // A record found by cerca() changed where it stands.
    void cambiato() { m_cambiato = true; }

    // The file's records in their new order, when any changed.
    std::optional<std::vector<REC_ARTICOLO>> daScrivere() const
    {
        if (!m_cambiato)
            return std::nullopt;
        std::vector<REC_ARTICOLO> out;
        out.reserve(m_ordine.size());
        for (std::size_t i : m_ordine)
            out.push_back(m_record[i]);
        return out;
    }

private:
    QString m_percorso;
    std::vector<REC_ARTICOLO> m_record; // the file's records, then those inserted
    std::vector<std::size_t> m_ordine;  // the records in file order
    std::unordered_map<std::string, std::size_t> m_perChiave;
    std::int32_t m_ultimoId = 0;
    bool m_inOrdine = true;
    bool m_cambiato = false;
};

using Codifiche = FileOrdinato<OrdineCodifiche>;

// A data file the import writes into must be there already.
void deveEsistere(const files::RecordFile<REC_ARTICOLO>& f)
{
    if (!f.exists())
        throw files::FileError(f.path(), QStringLiteral("open"), ENOENT);
}

// A data file the import writes into, read once in the unit.
template <class Ordine>
FileOrdinato<Ordine> leggiEsistente(files::RecordFile<REC_ARTICOLO>& f)
{
    deveEsistere(f);
    const auto tutti = f.view();
    std::vector<REC_ARTICOLO> record;
    record.reserve(tutti.size());
    for (std::size_t i = 0; i < tutti.size(); ++i)
        record.push_back(tutti[i]);
    return FileOrdinato<Ordine>(std::move(record), f.path());
}

// Each legacy article of a code not in the article file yet goes in. Returns the
// new articles' default lines.
std::vector<REC_DETTAGLIO> aggiungiArticoli(Codifiche& articoli, const dati::FileQuerzal& legacy)
{
    std::vector<REC_DETTAGLIO> righe;
    for (const REC_QUERZAL& q : legacy.record) {
        const REC_ARTICOLO a = articoloDi(q);
        if (!articoli.cerca(OrdineCodifiche::chiave(a)))
            righe.push_back(rigaPredefinita(q, articoli.inserisci(a)));
    }
    return righe;
}

// The key of a lot: its trimmed code and lot.
std::string chiaveLotto(std::string_view codice, std::string_view lotto)
{
    std::string k(codice);
    k += '\0';
    k += lotto;
    return k;
}

// The loads of the legacy lots of a quantity above 0, dated `data`, one per code
// and lot in the order they first come: the quantity of the last legacy record
// of that code and lot, the rest as the first made it. A lot of the stock file
// (`lotti`, by key) gives its own fields and expiry, which the load keeps; else
// the article of the code gives its fields, with the legacy expiry; a lot of a
// code that is neither is counted in `senzaArticolo` of its file.
std::vector<REC_ARTICOLO> carichi(const std::vector<dati::FileQuerzal>& legacy, const Codifiche& articoli,
                                  const std::unordered_map<std::string, REC_ARTICOLO>& lotti, double data,
                                  std::vector<int>& senzaArticolo)
{
    std::vector<REC_ARTICOLO> movimenti;
    std::unordered_map<std::string, std::size_t> perLotto;
    senzaArticolo.assign(legacy.size(), 0);
    for (std::size_t file = 0; file < legacy.size(); ++file) {
        for (const REC_QUERZAL& q : legacy[file].record) {
            if (!(q.QUANTITA > 0))
                continue;
            const std::string chiave = chiaveLotto(q.CODICE.trimmedBytes(), q.LOTTO.trimmedBytes());
            if (const auto gia = perLotto.find(chiave); gia != perLotto.end()) {
                // set again, not added: as the legacy program held it
                movimenti[gia->second].QUANTITA = q.QUANTITA;
                continue;
            }
            const auto lotto = lotti.find(chiave);
            const REC_ARTICOLO* origine = lotto != lotti.end() ? &lotto->second : nullptr;
            if (!origine)
                origine = articoli.cerca(OrdineCodifiche::chiave(q.CODICE.trimmedBytes()));
            if (!origine) {
                ++senzaArticolo[file];
                continue;
            }
            REC_ARTICOLO m;
            AZZERA_RECORD(m);
            m.TIPO_ARTICOLO = origine->TIPO_ARTICOLO;
            m.QUANTITA = q.QUANTITA;
            m.SCADENZA = lotto != lotti.end() ? lotto->second.SCADENZA : q.SCADENZA;
            m.DATA = data;
            m.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
            m.CODICE.setBytes(origine->CODICE.trimmedBytes());
            m.TIPO_BIRRA = origine->TIPO_BIRRA;
            m.DESCRIZIONE.setText(dati::NOTA_CARICO_QUERZAL());
            m.EAN13.setText(DIREZIONE(TIPO_CARICO::CARICO));
            m.LOTTO.setBytes(q.LOTTO.trimmedBytes());
            m.UNITA_MISURA = origine->UNITA_MISURA;
            RIEMPI_SPAZI(m);
            perLotto.emplace(chiave, movimenti.size());
            movimenti.push_back(m);
        }
    }
    return movimenti;
}

// "LOTTI_MP.DAT, record 3 (MALTO lotto M1): " and what is wrong with it.
QString lottoDifettoso(const QString& file, int numero, const REC_QUERZAL& q, const QString& difetto)
{
    return QStringLiteral("%1, record %2 (%3 lotto %4): %5")
        .arg(file)
        .arg(numero)
        .arg(q.CODICE.text().trimmed(), q.LOTTO.text().trimmed(), difetto);
}

// The legacy lots out of measure, in file order, each named with its record: a
// quantity that is not finite or beyond QUANTITA_MASSIMA, or, in a lot the import
// takes, an expiry that is not a day of 2001-2037.
QStringList lottiFuoriMisura(const dati::FileQuerzal& f)
{
    std::vector<std::pair<int, QString>> difetti;
    const auto esamina = [&](int numero, const REC_QUERZAL& q) {
        QString difetto;
        if (!std::isfinite(q.QUANTITA))
            difetto = QStringLiteral("quantità non valida");
        else if (std::fabs(q.QUANTITA) > QUANTITA_MASSIMA)
            difetto = QStringLiteral("quantità oltre 1.000.000.000");
        else if (q.QUANTITA > 0 && !std::isfinite(q.SCADENZA))
            difetto = QStringLiteral("scadenza non valida");
        else if (q.QUANTITA > 0 && !(q.SCADENZA >= PRIMO_GIORNO && q.SCADENZA < DOPO_L_ULTIMO))
            difetto = QStringLiteral("scadenza fuori dagli anni dal 2001 al 2037");
        if (!difetto.isEmpty())
            difetti.emplace_back(numero, lottoDifettoso(f.nome, numero, q, difetto));
    };
    for (std::size_t i = 0; i < f.record.size(); ++i)
        esamina(f.numeri[i], f.record[i]);
    for (const auto& [numero, q] : f.nonFiniti)
        esamina(numero, q);
    std::stable_sort(difetti.begin(), difetti.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList righe;
    for (const auto& d : difetti)
        righe << d.second;
    return righe;
}

QString rifiutoFuoriMisura(const QStringList& difetti)
{
    return QStringLiteral("Importazione non eseguita: nessun dato è stato importato. "
                          "Lotti da correggere nella cartella %1:\n")
               .arg(CARTELLA_QUERZAL())
        + difetti.join(QLatin1Char('\n'));
}

QString rifiutoGiacenze(const REC_ARTICOLO& lotto)
{
    return QStringLiteral("Importazione non eseguita: il magazzino principale ha già delle giacenze "
                          "(%1 lotto %2: %3). L'importazione da QUERZAL si fa una volta sola, "
                          "in un magazzino senza giacenze.")
        .arg(lotto.CODICE.text().trimmed(), lotto.LOTTO.text().trimmed(),
             numeri::FORMATTA_NUMERO(0, 0, lotto.QUANTITA));
}

QString numero(int n, const char* uno, const char* molti)
{
    return n == 1 ? QString::fromUtf8(uno) : QString::fromUtf8(molti).arg(n);
}

// What the user is told of the records left out; empty when none was.
QString resoconto(const std::vector<dati::EsclusiQuerzal>& esclusi)
{
    if (esclusi.empty())
        return {};
    QStringList righe;
    righe << QStringLiteral("Importazione terminata. Dati della cartella %1 non importati:").arg(CARTELLA_QUERZAL());
    for (const dati::EsclusiQuerzal& e : esclusi) {
        QStringList cosa;
        if (e.rifiutati > 0)
            cosa << numero(e.rifiutati, "1 record non valido", "%1 record non validi");
        if (e.troncato)
            cosa << QStringLiteral("un record incompleto alla fine del file");
        if (e.lottiSenzaArticolo > 0)
            cosa << numero(e.lottiSenzaArticolo, "1 lotto di un codice che non è tra gli articoli",
                           "%1 lotti di codici che non sono tra gli articoli");
        righe << e.nome + QStringLiteral(": ") + cosa.join(QStringLiteral(", "));
    }
    return righe.join(QLatin1Char('\n'));
}

} // namespace zimport

QString CARTELLA_QUERZAL()
{
    return files::joinPath(CARTELLA_BASE, QStringLiteral("OLDMAGAZZINO"));
}

namespace dati {

std::int32_t CLASSE_QUERZAL(std::int32_t tipo)
{
    switch (tipo) {
    case 0: return TIPO_ARTICOLO::CN;
    case 1: return TIPO_ARTICOLO::PF;
    case 2: return TIPO_ARTICOLO::MP;
    case 3: return TIPO_ARTICOLO::BS;
    case 4: return TIPO_ARTICOLO::SV;
    default: return TIPO_ARTICOLO::MP;
    }
}

FileQuerzal LEGGI_QUERZAL(const QString& nome, RuoloQuerzal ruolo)
{
    FileQuerzal out;
    out.nome = nome;
    // Read as bytes: a file cut short keeps its whole records.
    const files::RecordFileBase f(files::joinPath(CARTELLA_QUERZAL(), nome), 1,
                                  files::RecordFileBase::IfMissing::ReadEmpty);
    const std::vector<char> byte = f.readAllRaw();
    const std::size_t interi = byte.size() / sizeof(REC_QUERZAL);
    out.troncato = byte.size() % sizeof(REC_QUERZAL) != 0;
    out.record.reserve(interi);
    for (std::size_t i = 0; i < interi; ++i) {
        REC_QUERZAL r;
        std::memcpy(&r, byte.data() + i * sizeof r, sizeof r);
        forEachText(r, [](auto& testo) { testo.L = static_cast<std::uint8_t>(testo.length()); });
        const int numero = static_cast<int>(i + 1);
        if (r.CODICE.trimmedBytes().empty()) {
            ++out.rifiutati;
        } else if (!zimport::numeriFiniti(r, ruolo)) {
            ++out.rifiutati;
            out.nonFiniti.emplace_back(numero, r);
        } else {
            out.record.push_back(r);
            out.numeri.push_back(numero);
        }
    }
    return out;
}

QString NOTA_CARICO_QUERZAL()
{
    return QStringLiteral("IMPORTAZIONE DA QUERZAL");
}

EsitoQuerzal IMPORTA_QUERZAL(double data, const std::function<void(const QString& fase)>& fase)
{
    if (!ANNO_GESTITO(data))
        return {MESSAGGIO_ANNO_NON_GESTITO(data), {}};
    // The legacy files are only read: once, before the unit.
    const FileQuerzal articoliQuerzal = LEGGI_QUERZAL(zimport::FILE_ARTICOLI, RuoloQuerzal::Articoli);
    std::vector<FileQuerzal> lottiQuerzal;
    QStringList fuoriMisura;
    for (const QString& nome : zimport::FILE_LOTTI) {
        lottiQuerzal.push_back(LEGGI_QUERZAL(nome, RuoloQuerzal::Lotti));
        fuoriMisura << zimport::lottiFuoriMisura(lottiQuerzal.back());
    }
    if (!fuoriMisura.isEmpty())
        return {zimport::rifiutoFuoriMisura(fuoriMisura), {}};

    const QString percorsoCodifiche = FILE_CODIFICHE();
    const QString percorsoGiacenze = FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE);
    const QString percorsoGiornale = FILE_MOVIMENTI(ANNO_DI(data), CODICE_DEPOSITO::PRINCIPALE);
    std::vector<int> senzaArticolo;
    QString rifiuto;
    ESEGUI_IN_UNITA(QStringLiteral("IMPORTAZIONE DA QUERZAL"), [&] {
        BloccoFile bloccoCodifiche(percorsoCodifiche);
        BloccoFile bloccoGiacenze(percorsoGiacenze);
        BloccoFile bloccoGiornale(percorsoGiornale);
        rifiuto.clear();

        // The lots of the stock file, read under its lock: a second import would
        // put the stock the deposit moved since back to the legacy figures.
        files::RecordFile<REC_ARTICOLO> giacenze(percorsoGiacenze, files::RecordFileBase::IfMissing::ReadEmpty);
        zimport::deveEsistere(giacenze);
        std::unordered_map<std::string, REC_ARTICOLO> lotti;
        {
            const auto tutti = giacenze.view();
            for (std::size_t i = 0; i < tutti.size(); ++i) {
                const REC_ARTICOLO lotto = tutti[i];
                if (std::fabs(lotto.QUANTITA) > zimport::GIACENZA_NULLA) {
                    rifiuto = zimport::rifiutoGiacenze(lotto);
                    return;
                }
                lotti.emplace(zimport::chiaveLotto(lotto.CODICE.trimmedBytes(), lotto.LOTTO.trimmedBytes()), lotto);
            }
        }

        if (fase)
            fase(QStringLiteral("CODIFICHE"));
        files::RecordFile<REC_ARTICOLO> codifiche(percorsoCodifiche, files::RecordFileBase::IfMissing::ReadEmpty);
        auto articoli = zimport::leggiEsistente<zimport::OrdineCodifiche>(codifiche);
        const auto righe = zimport::aggiungiArticoli(articoli, articoliQuerzal);
        if (const auto tutti = articoli.daScrivere())
            codifiche.replaceAll(*tutti);
        for (const REC_DETTAGLIO& riga : righe)
            files::writeRecords(FILE_DESCRIZIONE(riga.ID), std::vector<REC_DETTAGLIO>{riga});

        if (fase)
            fase(QStringLiteral("GIACENZE"));
        // Each lot as the manual load of its quantity: the journals then give the
        // stock the stock file holds.
        for (const REC_ARTICOLO& carico : zimport::carichi(lottiQuerzal, articoli, lotti, data, senzaArticolo))
            SALVA_MOVIMENTO_MANUALE(CODICE_DEPOSITO::PRINCIPALE, carico, std::nullopt);
    });
    if (!rifiuto.isEmpty())
        return {rifiuto, {}};

    EsitoQuerzal esito;
    const auto annota = [&](const FileQuerzal& f, int lottiSenzaArticolo) {
        if (f.rifiutati > 0 || f.troncato || lottiSenzaArticolo > 0)
            esito.esclusi.push_back({f.nome, f.rifiutati, f.troncato, lottiSenzaArticolo});
    };
    annota(articoliQuerzal, 0);
    for (std::size_t file = 0; file < lottiQuerzal.size(); ++file)
        annota(lottiQuerzal[file], senzaArticolo[file]);
    return esito;
}

} // namespace dati

TFZIMPORT::TFZIMPORT()
    : Form(QStringLiteral("FZIMPORT"))
{
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }}}));
}

void TFZIMPORT::FormShow()
{
    setWindowTitle(zimport::TITOLO);
}

void TFZIMPORT::BCONFClick()
{
    dati::EsitoQuerzal esito;
    const bool importato = OPERAZIONE_PROTETTA([&] {
        esito = dati::IMPORTA_QUERZAL(files::dayCountFromDate(QDate::currentDate()),
                                      [this](const QString& fase) { setWindowTitle(fase); });
    });
    if (!importato || !esito.rifiuto.isEmpty()) {
        // nothing was written: the form stays for another try
        setWindowTitle(zimport::TITOLO);
        if (!esito.rifiuto.isEmpty())
            ui::information(esito.rifiuto);
        return;
    }
    const QString testo = zimport::resoconto(esito.esclusi);
    if (!testo.isEmpty())
        ui::information(testo);
    accept();
}

void MOSTRA_ZIMPORT()
{
    ui::Form::instance<TFZIMPORT>().showModal();
}
