// Look-ups right after a registration, beside an embedded SQL store (SQLite,
// WAL, synchronous NORMAL) doing the same logical work on the same data, at 1x
// and 10x: the folder of genera over two years (the journals of 2025 and 2026)
// and the sales of two years (generaVendite, as bench_sql generates them). The
// store holds the movements of 2026 of the main warehouse and of the shop and
// the transport documents of 2026, loaded untimed, indexed by id. Each round a
// transfer of 20 lines from the main warehouse to the shop is registered, by
// this process or by another one (a process of its own for the whole run, as
// another workstation registers; the look-ups then wait 60 ms, a person's pace, since a file written
// in these very moments by another may still be half written), untimed; and the
// same in the store; then timed, each side:
// - a movement of the transfer found by id in the journal of 2026
//   (dati::CERCA_ARTICOLO_PER_ID), and one written long before;
// - the transfer's document found by id in its register (CERCA_DOCUMENTO_PER_ID);
// - the movements of the year of the article of the transfer's last line, as
//   its table shows them (RIGHE_MOVIMENTI_PRODOTTO); the store selects them by
//   deposit and code;
// - the stock by lot of that article in the main warehouse (SELEZIONA_GIACENZE
//   with its code, its work file "RIEPILOGO.DAT" written); the store selects its
//   lots by deposit and code with the article's record, its stock updated as
//   the registration moved it. Its floor: the store's look-up and the same
//   bytes written as any work file must be, whole at any moment (a file of
//   their own written and swapped with the old one in one step), in the same
//   folder, just before the program's look-up: right after the registration,
//   where the program's own write stands (there the first write of a small
//   file costs several times what a second one does, whoever writes it; the
//   bytes are the work file of the round before).
// The medians of the rounds after the first are shown, with the bytes the
// program read. Target: within twice the store, or, for the stock by lot,
// within twice its floor.
//
// Usage: bench_dopo_scrittura [rounds=12] [operation to repeat=0]
// An operation's number (1: the first of the table) repeats that look-up
// 20,000 times after the last round of 1x, untimed, for a profiler to see it.

#include "CartellaBench.h"
#include "support/Misure.h"
#include "support/StoreSqlite.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "stock/UPROD_GIACENZE.h"
#include "stock/UPROD_MOSTRA_MOV_MAGAZZINO.h"
#include "platform/files/FileFacts.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using files::joinPath;

namespace {

constexpr int kArticoli = 500;
constexpr std::int32_t kNegozio = 10000;
const std::vector<std::int32_t> kDepositi = {1, 2};
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};

using Store = bench::StoreSqlite;
using bench::legaRecord;

struct Tempi {
    const char* nome;
    std::vector<double> programma, store;
    std::vector<double> letti;     // bytes the program read
    std::vector<double> pavimento; // the floor of the program's work, where measured
};

// The bytes written as a work file must be: into a file of their own, then
// swapped with the old one in one step (at any moment one of the two stands
// whole); the old one takes the next write, over its blocks (a file cut or made
// anew each time costs several times more).
double scriviComeFileDiLavoro(const QString& percorso, const std::vector<REC_ARTICOLO>& righe)
{
    const QByteArray nome = QFile::encodeName(percorso);
    const QByteArray nuovo = nome + ".nuovo";
    return bench::seconds([&] {
        const int fd = ::open(nuovo.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        const auto byte = static_cast<ssize_t>(righe.size() * sizeof(REC_ARTICOLO));
        if (fd < 0 || ::pwrite(fd, righe.data(), std::size_t(byte), 0) != byte || ::close(fd) != 0
            || (::renameat2(AT_FDCWD, nuovo.constData(), AT_FDCWD, nome.constData(), RENAME_EXCHANGE) != 0
                && (errno != ENOENT || ::rename(nuovo.constData(), nome.constData()) != 0)))
            std::printf("  the floor's work file was not written\n");
    });
}

double mediana(const std::vector<double>& v)
{
    std::vector<double> dopo(v.begin() + (v.size() > 1 ? 1 : 0), v.end());
    return bench::mediana(dopo);
}

QString registroDdt(const REC_DOCUMENTO& d)
{
    return QFileInfo(FILE_DEL_DOCUMENTO(d, false, "DTT")).dir().filePath(NOME_REGISTRO);
}

std::vector<Tempi> esegui(const bench::Dimensione& d, int giri, int daRipetere)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_dopo_scrittura"), 2, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(2, kArticoli, d.documenti, 5, 4, false, 20, false, true, kFattureDepositi, true, 0, true);
    bench::generaArticoli(kArticoli);
    const double ultimo = bench::ultimiGiorni().ultimo;
    const QString giornale = FILE_MOVIMENTI(QStringLiteral("2026"), 0);

    Store db(joinPath(CARTELLA_BASE, QStringLiteral("STORE.SQLITE")));
    db.esegui("PRAGMA journal_mode=OFF");
    db.esegui("PRAGMA synchronous=OFF");
    db.esegui("CREATE TABLE mov(dep INT, id INT, data REAL, codice TEXT, rec BLOB, PRIMARY KEY(dep, id)) WITHOUT ROWID;"
              "CREATE INDEX mov_codice ON mov(dep, codice);"
              "CREATE TABLE doc(id INT PRIMARY KEY, rec BLOB);"
              "CREATE TABLE riga(doc INT, n INT, rec BLOB, PRIMARY KEY(doc, n));"
              "CREATE TABLE lotto(dep INT, id INT, codice TEXT, rec BLOB, PRIMARY KEY(dep, id)) WITHOUT ROWID;"
              "CREATE INDEX lotto_codice ON lotto(dep, codice);"
              "CREATE TABLE art(codice TEXT PRIMARY KEY, rec BLOB);");
    sqlite3_stmt* inserisciMov = db.istruzione("INSERT OR REPLACE INTO mov VALUES(?,?,?,?,?)");
    sqlite3_stmt* inserisciLotto = db.istruzione("INSERT OR REPLACE INTO lotto VALUES(?,?,?,?)");
    sqlite3_stmt* inserisciArt = db.istruzione("INSERT OR IGNORE INTO art VALUES(?,?)");
    const auto codiceDi = [](sqlite3_stmt* s, int i, const REC_ARTICOLO& r) {
        const std::string_view c = r.CODICE.trimmedBytes();
        sqlite3_bind_text(s, i, c.data(), int(c.size()), SQLITE_TRANSIENT);
    };
    const auto lottoNelloStore = [&](std::int32_t deposito, const REC_ARTICOLO& l) {
        sqlite3_bind_int(inserisciLotto, 1, deposito);
        sqlite3_bind_int(inserisciLotto, 2, l.ID);
        codiceDi(inserisciLotto, 3, l);
        legaRecord(inserisciLotto, 4, l);
        db.passo(inserisciLotto);
    };
    sqlite3_stmt* inserisciDoc = db.istruzione("INSERT INTO doc VALUES(?,?)");
    sqlite3_stmt* inserisciRiga = db.istruzione("INSERT INTO riga VALUES(?,?,?)");
    const auto movimento = [&](std::int32_t deposito, const REC_ARTICOLO& m) {
        sqlite3_bind_int(inserisciMov, 1, deposito);
        sqlite3_bind_int(inserisciMov, 2, m.ID);
        sqlite3_bind_double(inserisciMov, 3, m.DATA);
        codiceDi(inserisciMov, 4, m);
        legaRecord(inserisciMov, 5, m);
        db.passo(inserisciMov);
    };
    const auto documento = [&](const REC_DOCUMENTO& t) {
        sqlite3_bind_int(inserisciDoc, 1, t.ID);
        legaRecord(inserisciDoc, 2, t);
        db.passo(inserisciDoc);
    };
    db.esegui("BEGIN");
    for (const std::int32_t deposito : {0, kNegozio}) {
        for (const REC_ARTICOLO& m : files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2026"), deposito)))
            movimento(deposito, m);
    }
    for (const REC_ARTICOLO& l : files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(0)))
        lottoNelloStore(0, l);
    for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE())) {
        codiceDi(inserisciArt, 1, a);
        legaRecord(inserisciArt, 2, a);
        db.passo(inserisciArt);
    }
    // the transport register of the transfers, as the first registration finds it
    bench::componiTrasferimento(ultimo, 1, d.lotti);
    const QString registro = registroDdt(DOCUMENTO);
    for (const REC_DOCUMENTO& t : files::readRecords<REC_DOCUMENTO>(registro))
        documento(t);
    db.esegui("COMMIT");
    db.esegui("PRAGMA journal_mode=WAL");
    db.esegui("PRAGMA synchronous=NORMAL");
    sqlite3_stmt* cercaMov = db.istruzione("SELECT rec FROM mov WHERE dep = 0 AND id = ?");
    sqlite3_stmt* cercaDoc = db.istruzione("SELECT rec FROM doc WHERE id = ?");
    sqlite3_stmt* cercaMovCodice = db.istruzione("SELECT rec FROM mov INDEXED BY mov_codice WHERE dep = 0 AND codice = ?");
    sqlite3_stmt* cercaLottiCodice = db.istruzione(
        "SELECT lotto.rec, art.rec FROM lotto INDEXED BY lotto_codice LEFT JOIN art ON art.codice = lotto.codice"
        " WHERE lotto.dep = 0 AND lotto.codice = ?");
    ::sync();
    const std::int32_t vecchio = files::readRecords<REC_ARTICOLO>(giornale).at(100).ID;

    std::vector<Tempi> t = {
        {"after this process's registration: its movement by id", {}, {}, {}},
        {"after this process's registration: an old movement by id", {}, {}, {}},
        {"after this process's registration: its document by id", {}, {}, {}},
        {"after this process's registration: one article's movements of the year", {}, {}, {}},
        {"after this process's registration: stock by lot of one article", {}, {}, {}},
        {"after another's registration: its movement by id", {}, {}, {}},
        {"after another's registration: an old movement by id", {}, {}, {}},
        {"after another's registration: its document by id", {}, {}, {}},
        {"after another's registration: one article's movements of the year", {}, {}, {}},
        {"after another's registration: stock by lot of one article", {}, {}, {}},
    };
    constexpr std::size_t kPerGiro = 5;
    // The other workstation: a process of its own for the whole run, which
    // registers a transfer at each byte it reads and answers whether it could.
    int comandi[2], risposte[2];
    if (::pipe(comandi) != 0 || ::pipe(risposte) != 0)
        std::abort();
    const pid_t altraPostazione = ::fork();
    if (altraPostazione == 0) {
        ::close(comandi[1]);
        ::close(risposte[0]);
        files::setFactsFile(joinPath(CARTELLA_BASE, QStringLiteral("ALTRA_POSTAZIONE.FAT")));
        for (char c; ::read(comandi[0], &c, 1) == 1;) {
            bench::componiTrasferimento(ultimo, 1, d.lotti);
            AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
            const char esito = REGISTRA_DOCUMENTO_CON_MOVIMENTI() ? 1 : 0;
            if (::write(risposte[1], &esito, 1) != 1)
                break;
        }
        _exit(0);
    }
    ::close(comandi[0]);
    ::close(risposte[1]);
    std::vector<REC_ARTICOLO> righeDiLavoro; // the stock by lot's work file of the round before
    for (int giro = 0; giro < 2 * giri; ++giro) {
        const bool altro = giro % 2 == 1;
        bench::componiTrasferimento(ultimo, 1, d.lotti);
        AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
        if (altro) {
            char esito = 0;
            ::usleep(60000); // this one's registration stands still for the other's unit
            if (::write(comandi[1], "r", 1) != 1 || ::read(risposte[0], &esito, 1) != 1 || esito != 1)
                std::printf("  the other's registration failed\n");
            ::usleep(60000);
        } else if (!REGISTRA_DOCUMENTO_CON_MOVIMENTI()) {
            std::printf("  the registration failed: %s\n", qPrintable(ERRORE_REGISTRAZIONE));
        }
        // what was registered, read untimed, and the same in the store
        const std::vector<REC_DOCUMENTO> registrati = files::readRecords<REC_DOCUMENTO>(registro);
        const REC_DOCUMENTO testata = registrati.back();
        const std::vector<REC_ARTICOLO> movimenti = files::readRecords<REC_ARTICOLO>(giornale);
        const std::int32_t nuovo = movimenti[movimenti.size() - 7].ID;
        db.esegui("BEGIN IMMEDIATE");
        documento(testata);
        for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")))) {
            sqlite3_bind_int(inserisciRiga, 1, testata.ID);
            sqlite3_bind_int(inserisciRiga, 2, r.ID);
            legaRecord(inserisciRiga, 3, r);
            db.passo(inserisciRiga);
        }
        for (std::size_t i = movimenti.size() - 20; i < movimenti.size(); ++i)
            movimento(0, movimenti[i]);
        const std::vector<REC_ARTICOLO> negozio =
            files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2026"), kNegozio));
        for (std::size_t i = negozio.size() - 20; i < negozio.size(); ++i)
            movimento(kNegozio, negozio[i]);
        // the lots the transfer unloaded, as the registration left them
        const REC_ARTICOLO ultimoMovimento = movimenti.back();
        files::RecordFile<REC_ARTICOLO> giacenze(FILE_GIACENZE(0));
        for (const REC_ARTICOLO& l :
             giacenze.findAllByText(offsetof(REC_ARTICOLO, CODICE), 20, ultimoMovimento.CODICE.trimmedBytes()))
            lottoNelloStore(0, l);
        db.esegui("COMMIT");

        const std::size_t base = altro ? kPerGiro : 0;
        // the last two rounds: one after this process's registration, one after the other's
        const bool ripeti = giro + 2 >= 2 * giri && &d == &bench::kDimensioni[0] && daRipetere > 0
                            && std::size_t(daRipetere) <= t.size();
        const auto misura = [&](Tempi& x, const std::function<bool()>& programma, sqlite3_stmt* s,
                                const std::function<void(sqlite3_stmt*)>& lega) {
            if (ripeti && &x == &t[std::size_t(daRipetere) - 1]) {
                const double s = bench::seconds([&] {
                    for (int i = 0; i < 20000; ++i)
                        programma();
                });
                std::printf("  %s, repeated: %.3f ms a call\n", x.nome, s / 20000 * 1e3);
            }
            files::resetIoStats();
            bool trovato = true;
            x.programma.push_back(bench::seconds([&] { trovato = programma(); }));
            x.letti.push_back(double(files::ioStats().bytesRead));
            if (!trovato)
                std::printf("  %s: not found\n", x.nome);
            lega(s);
            x.store.push_back(bench::seconds([&] { db.trova(s); }));
        };
        const auto perId = [](std::int32_t id) { return [id](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, id); }; };
        const std::string codice(ultimoMovimento.CODICE.trimmedBytes());
        const auto perCodice = [&codice](sqlite3_stmt* s) {
            sqlite3_bind_text(s, 1, codice.data(), int(codice.size()), SQLITE_TRANSIENT);
        };
        misura(t[base], [&] { return dati::CERCA_ARTICOLO_PER_ID(nuovo, giornale).has_value(); }, cercaMov,
               perId(nuovo));
        misura(t[base + 1], [&] { return dati::CERCA_ARTICOLO_PER_ID(vecchio, giornale).has_value(); }, cercaMov,
               perId(vecchio));
        misura(t[base + 2], [&] {
            std::int32_t posizione = 0;
            return CERCA_DOCUMENTO_PER_ID(testata.ID, registro, posizione);
        }, cercaDoc, perId(testata.ID));
        misura(t[base + 3], [&] {
            return RIGHE_MOVIMENTI_PRODOTTO(giornale, QString::fromLatin1(codice)).size() > 2;
        }, cercaMovCodice, perCodice);
        // the floor's write first, where the program's stands: right after the registration
        const double scrittura = righeDiLavoro.empty()
                                     ? 0
                                     : scriviComeFileDiLavoro(FILE_TEMP(QStringLiteral("PAVIMENTO.DAT")), righeDiLavoro);
        misura(t[base + 4], [&] {
            dati::FiltroGiacenze filtro;
            filtro.dal = 0;
            filtro.al = 1e6;
            filtro.codice = QString::fromLatin1(codice);
            filtro.zero = true;
            return !dati::SELEZIONA_GIACENZE(0, filtro).empty();
        }, cercaLottiCodice, perCodice);
        if (!righeDiLavoro.empty())
            t[base + 4].pavimento.push_back(t[base + 4].store.back() + scrittura);
        righeDiLavoro = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")));
    }
    ::close(comandi[1]);
    ::waitpid(altraPostazione, nullptr, 0);
    ::close(risposte[0]);
    std::printf("%-58s %11s %11s %7s %12s %9s\n", "operation", "program ms", "SQLite ms", "ratio", "read bytes",
                "floor ms");
    for (const Tempi& x : t)
        std::printf("%-58s %11.3f %11.3f %7.2f %12.0f %9.3f\n", x.nome, mediana(x.programma) * 1e3,
                    mediana(x.store) * 1e3, mediana(x.programma) / std::max(1e-9, mediana(x.store)), mediana(x.letti),
                    x.pavimento.empty() ? 0.0 : mediana(x.pavimento) * 1e3);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const int giri = bench::argument(argc, argv, 1, 12, 2);
    const int daRipetere = bench::argument(argc, argv, 2, 0, 0);
    std::vector<std::vector<Tempi>> risultati;
    bench::rimuoviCartelleDopo(true);
    for (const bench::Dimensione& d : bench::kDimensioni)
        risultati.push_back(esegui(d, giri, daRipetere));
    bench::finisciRimozione();
    for (std::size_t i = 0; i < risultati.front().size(); ++i) {
        bench::Result r{.operation = risultati.front()[i].nome,
                        .reference = "SQLite, same logical work",
                        .target = bench::atMost(2)};
        for (std::size_t d = 0; d < risultati.size(); ++d) {
            const Tempi& x = risultati[d][i];
            const double program = mediana(x.programma), store = mediana(x.store);
            (d == 0 ? r.at1x : r.at10x) = bench::ratio(program / std::max(1e-9, store), 2)
                + QStringLiteral(" (%1 / %2 ms)").arg(program * 1e3, 0, 'f', 3).arg(store * 1e3, 0, 'f', 3).toStdString();
            if (!x.pavimento.empty()) {
                const double pavimento = mediana(x.pavimento);
                r.floor = (d == 0 ? "time/floor " : r.floor + " / ") + bench::ratio(program / pavimento, 2)
                    + QStringLiteral(" (%1 ms)").arg(pavimento * 1e3, 0, 'f', 3).toStdString();
            }
        }
        if (r.floor != "-")
            r.floor += " (" + bench::atMost(2) + ")";
        bench::printResult(r);
    }
    return 0;
}
