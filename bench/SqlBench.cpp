// Measures the program's own routines beside an embedded SQL store (SQLite, WAL,
// synchronous NORMAL: safe against a crash of the process, as the program's
// units of work are) doing the same logical work on the same data, at 1x and
// 10x: the folder of genera over two years (the journals of 2025 and 2026), the
// sales of three years, or of 2026 alone for the parts that read no other
// (generaVendite: 2,000 or 20,000 documents of 5 lines a
// year over every register of invoices and credit notes, the accompanying
// invoices of four deposits among them, 500 customers, five VAT rates, their
// general data), their payments, a year of purchases (a quarter as many, 5
// lines, five registers, 60 suppliers). The store is loaded from the folder,
// untimed: a table of the document headers (the register, year and id its key,
// the columns the queries select on, the record as a blob), one of the lines
// (the columns summed and the record), one of the payments, one of the
// movements of the journals of 2026 of the main warehouse and of the shop and
// one of the stock per lot of those two deposits;
// indexes on what the queries use. Each operation runs `runs` rounds (the
// saves and look-ups sixteen, a month's e-invoices four), the program's and the
// store's, each of the store's in one transaction; the first round learns the
// files, the median of the others is shown:
// - an immediate invoice of 20 lines saved and paid (CONFERMA_DOCUMENTO, then
//   dati::SALVA_PAGAMENTO); the store numbers it, inserts its header, general
//   data and lines as the same record bytes, then its payment and its header's
//   paid state;
// - a movement found by id in the journal of 2026 (dati::CERCA_ARTICOLO_PER_ID)
//   and a document found by id in its register (CERCA_DOCUMENTO_PER_ID);
// - the VAT settlement of the second quarter of 2026 and of the year
//   (dati::CALCOLA_RIEPILOGO_IVA): every document of the period with its lines,
//   summed per register, VAT chargeability, rate and VAT code;
// - customer 2's sales per product over three years (dati::RIEPILOGO_CLIENTE):
//   his documents' lines summed per article;
// - the invoices and credit notes of three years by date (dati::RICERCA_FATTURE):
//   every header with the total of its lines and of its payments;
// - the purchase VAT register of 2026 (dati::CALCOLA_REGISTRO_ACQUISTI): every
//   purchase with its lines summed per rate;
// - a transfer of 20 lines from the main warehouse to the shop in the current
//   month registered, modified and deleted, as bench_registrazione does
//   (REGISTRA_DOCUMENTO_CON_MOVIMENTI, CONFERMA_DOCUMENTO(true),
//   CANCELLA_DOCUMENTO_CON_MOVIMENTI); the store inserts, updates and deletes
//   its header, lines and the 20 movements of each journal, and moves each
//   line's quantity between the stock of its lot in the two deposits, refusing
//   a lot that would go below zero, as the program does;
// - the e-invoice of each invoice saved above, written whole as "Genera fattura
//   elettronica" writes it (the document found by id, then SCRIVI_FATTURA_XML:
//   its data read, the text composed and checked against the schema, the
//   progressive drawn and the file saved in one unit of work) into
//   "_ELETTRONICHE" holding two years of e-invoice files, then ten, as
//   bench_elettroniche does; the store reads the document's header, general
//   data and lines by id, composes and checks the same text, draws its
//   progressive, inserts the file into an indexed table holding the other
//   years' files and records the progressive in the header, each e-invoice in
//   a transaction of its own. The time is one e-invoice's.
// The transfer's rows also print the program's time over the floor of a
// transfer in this file format, locks and journal included
// (pavimentoTrasferimento), measured in the same rounds.
// The saves, look-ups, the transfer and the e-invoices are bench_sql's; the
// settlements and the purchase register bench_sql_report's, on the sales of
// 2026 alone; the customer's sales and the invoice search of three years
// bench_sql_ricerche's (the same source built with BENCH_SQL_PARTE 1 and 2):
// each program within a minute.
// Target: the program within twice the store. The registration and the
// e-invoices are also measured against the bytes they must change by
// bench_registrazione and bench_elettroniche.
//
// Usage: bench_sql [runs=2], bench_sql_report [runs=2], bench_sql_ricerche [runs=2]

#include "CamminaRegistri.h"
#include "CartellaBench.h"
#include "support/Misure.h"
#include "support/StoreSqlite.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "einvoice/fatturapa/UFATTURA_XML.h"
#include "einvoice/fatturapa/USCHEMA_FATTURA_PA.h"
#include "einvoice/fatturapa/USCRITTORE_FATTURA_XML.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "purchases/UKIT_REGISTRO_ACQUISTI.h"
#include "reports/UFAT_RICERCA.h"
#include "reports/UFAT_RIEP_CLIENTE.h"
#include "reports/UKIT_RIEPILOGO_IVA.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "stock/UKIT_REGISTRI.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using files::joinPath;

namespace {

// Which part this program measures, each within a minute: the saves, look-ups
// and e-invoices (bench_sql), the reports of a year (bench_sql_report) or the
// searches of three years (bench_sql_ricerche); the first two read the sales of
// 2026 alone.
#ifndef BENCH_SQL_PARTE
#define BENCH_SQL_PARTE 0
#endif
constexpr int kParte = BENCH_SQL_PARTE;
constexpr bool kReport = kParte != 0;
constexpr bool kReportAnno = kParte == 1;
constexpr bool kRicerche = kParte == 2;

// The years of sales the part reads: the searches three at both sizes, so
// that 10x holds ten times the documents of 1x and the run stays well within a
// minute.
int g_anniVendite = 1;
constexpr int kRighe = 5;
constexpr int kArticoli = 500;
constexpr int kClienti = 500;
constexpr std::int32_t kCliente = 2;
constexpr int kRigheFattura = 20;
constexpr std::int32_t kImmediata = 3;
constexpr std::int32_t kFattureENote = 21;
const std::vector<std::int32_t> kDepositi = {1, 2};
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};
const std::vector<std::int32_t> kAcquisti = {12, 13, 14, 15, 16};

// ---- The store ----

using Store = bench::StoreSqlite;
using bench::legaRecord;

template <class C>
void legaCampo(sqlite3_stmt* s, int i, const C& campo)
{
    sqlite3_bind_blob(s, i, &campo, sizeof(C), SQLITE_TRANSIENT);
}

const char* const kSchema = R"(
CREATE TABLE doc(lato INT, reg TEXT, anno INT, id INT, data REAL, numero INT, ditta INT, esig BLOB, rec BLOB,
                 PRIMARY KEY(lato, reg, anno, id));
CREATE TABLE dgd(lato INT, reg TEXT, anno INT, id INT, rec BLOB, PRIMARY KEY(lato, reg, anno, id));
CREATE TABLE riga(lato INT, reg TEXT, anno INT, doc INT, n INT, codice BLOB, qta REAL, importo REAL,
                  aliquota REAL, codiva BLOB, rec BLOB, PRIMARY KEY(lato, reg, anno, doc, n));
CREATE TABLE pag(lato INT, reg TEXT, anno INT, doc INT, n INT, importo REAL, rec BLOB,
                 PRIMARY KEY(lato, reg, anno, doc, n));
CREATE TABLE mov(dep INT, id INT, data REAL, rec BLOB, PRIMARY KEY(dep, id)) WITHOUT ROWID;
CREATE TABLE lotto(dep INT, codice BLOB, lotto BLOB, qta REAL, rec BLOB, PRIMARY KEY(dep, codice, lotto)) WITHOUT ROWID;
CREATE TABLE fe(nome TEXT PRIMARY KEY, anno INT, xml BLOB);
)";

// The indexes of the queries on dates and customers, made once the rows are in.
const char* const kIndici = R"(
CREATE INDEX doc_data ON doc(lato, data);
CREATE INDEX doc_ditta ON doc(lato, ditta, data);
CREATE INDEX mov_data ON mov(dep, data);
CREATE INDEX fe_anno ON fe(anno);
)";

// A line's amount net of its discount, as the store sums it.
double importoRiga(const REC_DETTAGLIO& r)
{
    return r.QUANTITA * r.PREZZO * (1 - r.SCONTO1 / 100);
}

// The key every table starts with: side, register, year, document.
void legaChiave(sqlite3_stmt* s, int lato, const QByteArray& nome, int anno, std::int32_t doc)
{
    sqlite3_bind_int(s, 1, lato);
    sqlite3_bind_text(s, 2, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 3, anno);
    sqlite3_bind_int(s, 4, doc);
}

void inserisciRiga(Store& db, int lato, const QByteArray& nome, int anno, std::int32_t doc, const REC_DETTAGLIO& r)
{
    sqlite3_stmt* s = db.istruzione("INSERT INTO riga VALUES(?,?,?,?,?,?,?,?,?,?,?)");
    legaChiave(s, lato, nome, anno, doc);
    sqlite3_bind_int(s, 5, r.ID);
    legaCampo(s, 6, r.CODICE);
    sqlite3_bind_double(s, 7, r.QUANTITA);
    sqlite3_bind_double(s, 8, importoRiga(r));
    sqlite3_bind_double(s, 9, r.ALIQUOTA_IVA);
    legaCampo(s, 10, r.CODICE_IVA);
    legaRecord(s, 11, r);
    db.passo(s);
}

void inserisciDocumento(Store& db, int lato, const QByteArray& nome, int anno, const REC_DOCUMENTO& d)
{
    sqlite3_stmt* s = db.istruzione("INSERT INTO doc VALUES(?,?,?,?,?,?,?,?,?)");
    legaChiave(s, lato, nome, anno, d.ID);
    sqlite3_bind_double(s, 5, d.DATA);
    sqlite3_bind_int(s, 6, d.NUMERO);
    sqlite3_bind_int(s, 7, d.CODICE_DITTA);
    legaCampo(s, 8, d.ESIGIBILITA_IVA);
    legaRecord(s, 9, d);
    db.passo(s);
}

void inserisciPagamento(Store& db, int lato, const QByteArray& nome, int anno, std::int32_t doc, const REC_PAGAMENTO& p)
{
    sqlite3_stmt* s = db.istruzione("INSERT INTO pag VALUES(?,?,?,?,?,?,?)");
    legaChiave(s, lato, nome, anno, doc);
    sqlite3_bind_int(s, 5, p.NUMERO_PAGAMENTO);
    sqlite3_bind_double(s, 6, p.IMPORTO);
    legaRecord(s, 7, p);
    db.passo(s);
}

// The registers of a year in the store: the sales (lato 0) and the purchases (1).
std::vector<std::pair<int, std::vector<dati::Registro>>> registri()
{
    std::vector<dati::Registro> acquisti;
    for (const std::int32_t tipo : kAcquisti)
        acquisti.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    return {{0, bench::registriVendite(kFattureDepositi)}, {1, acquisti}};
}

// Loads straight into the database file, as a restore would: no log, no flush
// to the disk; the operations then run in WAL mode.
void senzaLog(Store& db)
{
    db.fineLetture();
    db.esegui("PRAGMA journal_mode=OFF");
    db.esegui("PRAGMA synchronous=OFF");
}

void conLog(Store& db)
{
    db.esegui("PRAGMA journal_mode=WAL");
    db.esegui("PRAGMA synchronous=NORMAL");
}

constexpr std::int32_t kNegozio = 10000;

void inserisciMovimento(Store& db, std::int32_t deposito, const REC_ARTICOLO& m)
{
    sqlite3_stmt* s = db.istruzione("INSERT INTO mov VALUES(?,?,?,?)");
    sqlite3_bind_int(s, 1, deposito);
    sqlite3_bind_int(s, 2, m.ID);
    sqlite3_bind_double(s, 3, m.DATA);
    legaRecord(s, 4, m);
    db.passo(s);
}

// Binds the article code and the lot of a lot or a line, as keys, from
// parameter `i` on.
template <class R>
void legaLotto(sqlite3_stmt* s, int i, const R& l)
{
    const std::string_view codice = l.CODICE.trimmedBytes(), lotto = l.LOTTO.trimmedBytes();
    sqlite3_bind_blob(s, i, codice.data(), int(codice.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, i + 1, lotto.data(), int(lotto.size()), SQLITE_TRANSIENT);
}

// The folder's documents, lines, payments, 2026's journals and stock per lot of
// the main warehouse and of the shop loaded into the store, untimed. Says what
// it loaded.
void carica(Store& db)
{
    senzaLog(db);
    db.esegui(kSchema);
    db.esegui("BEGIN");
    std::int64_t documenti = 0, righe = 0, pagamenti = 0, movimenti = 0;
    for (int anno = 2026 - g_anniVendite + 1; anno <= 2026; ++anno) {
        for (const auto& [lato, elenco] : registri()) {
            dati::PER_OGNI_DOCUMENTO(anno, elenco, [&](const dati::DocumentoRegistro& x) {
                const QByteArray cartella = x.cartella.toUtf8();
                inserisciDocumento(db, lato, cartella, anno, x.documento);
                ++documenti;
                for (const REC_DETTAGLIO& r : x.righe)
                    inserisciRiga(db, lato, cartella, anno, x.documento.ID, r);
                righe += std::int64_t(x.righe.size());
                const QString pgm = FILE_DEL_DOCUMENTO(x.documento, lato == 0, "PGM");
                if (QFileInfo::exists(pgm)) {
                    for (const REC_PAGAMENTO& p : files::readRecords<REC_PAGAMENTO>(pgm)) {
                        inserisciPagamento(db, lato, cartella, anno, x.documento.ID, p);
                        ++pagamenti;
                    }
                }
            });
        }
    }
    // the movements and lots only where a look-up or the transfer uses them
    for (const std::int32_t deposito : kReport ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{0, kNegozio}) {
        for (const REC_ARTICOLO& m : files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2026"), deposito))) {
            inserisciMovimento(db, deposito, m);
            ++movimenti;
        }
        for (const REC_ARTICOLO& l : files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(deposito))) {
            sqlite3_stmt* s = db.istruzione("INSERT INTO lotto VALUES(?,?,?,?,?)");
            sqlite3_bind_int(s, 1, deposito);
            legaLotto(s, 2, l);
            sqlite3_bind_double(s, 4, l.QUANTITA);
            legaRecord(s, 5, l);
            db.passo(s);
        }
    }
    db.esegui("COMMIT");
    db.esegui(kIndici);
    db.esegui("ANALYZE");
    conLog(db);
    std::printf("store: %s documents, %s lines, %s payments, %s movements loaded\n",
                qPrintable(bench::migliaia(documenti)), qPrintable(bench::migliaia(righe)),
                qPrintable(bench::migliaia(pagamenti)), qPrintable(bench::migliaia(movimenti)));
}

// Steps a query to its end, folding every column of every row into a sum, so
// that each value is read.
double scorri(sqlite3_stmt* s)
{
    double somma = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_BLOB)
                somma += sqlite3_column_bytes(s, c) + static_cast<const unsigned char*>(sqlite3_column_blob(s, c))[0];
            else
                somma += sqlite3_column_double(s, c);
        }
    }
    return somma;
}

// A query read to its end in a transaction of its own, its parameters bound by `lega`.
double interroga(Store& db, const char* sql, const std::function<void(sqlite3_stmt*)>& lega)
{
    db.esegui("BEGIN");
    sqlite3_stmt* s = db.istruzione(sql);
    lega(s);
    const double somma = scorri(s);
    db.esegui("COMMIT");
    return somma;
}

// The documents of a period with their lines summed per register, VAT
// chargeability, rate and code: the settlement's reading, sales and purchases.
double liquidazione(Store& db, double dal, double al)
{
    const double somma = interroga(db,
        "SELECT d.lato, d.reg, d.esig, r.aliquota, r.codiva, sum(r.importo), count(*) FROM doc d JOIN riga r"
        " ON r.lato = d.lato AND r.reg = d.reg AND r.anno = d.anno AND r.doc = d.id"
        " WHERE d.lato IN (0, 1) AND d.data BETWEEN ? AND ? GROUP BY d.lato, d.reg, d.esig, r.aliquota, r.codiva",
        [&](sqlite3_stmt* s) {
            sqlite3_bind_double(s, 1, dal);
            sqlite3_bind_double(s, 2, al);
        });
    return somma;
}

// ---- The immediate invoice ----

QString registroImmediate(double data)
{
    IMPOSTA_ANNO(data);
    return joinPath(joinPath(CARTELLA_ANNO, CARTELLA_DEL_TIPO(kImmediata, true, 0)), NOME_REGISTRO);
}

// A new immediate invoice of 20 lines typed by hand, as its editor hands it to
// the confirmation; the lines returned as written to "DETTAGLI.DAT".
std::vector<REC_DETTAGLIO> componiFattura(double data)
{
    bench::intestaFattura(kImmediata, data, 17, registroImmediate(data), QStringLiteral("TD01"),
                          QStringLiteral("Servizi per evento"));
    DOCUMENTO.CAUSALE = 1; // "Saldo servizi/altro"
    // a customer other than the company, with the payment terms its e-invoice needs
    DOCUMENTO.PARTITA_IVA.setText(QStringLiteral("09876543210"));
    DOCUMENTO.CODICE_FISCALE.setText(QStringLiteral("09876543210"));
    DATI_DOCUMENTO.CONDIZIONI_PAGAMENTO.setText(QStringLiteral("TP02"));
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 0; i < kRigheFattura; ++i)
        righe.push_back(bench::rigaDiServizio(i + 1, QStringLiteral("Noleggio impianto di spillatura, giorno %1").arg(i + 1),
                                              1 + i % 2, 50 + i));
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
    return righe;
}

// The payment of the whole of `salvata`, "SALDO", as the payment form saves it.
REC_PAGAMENTO saldo(const REC_DOCUMENTO& salvata, double totale)
{
    REC_PAGAMENTO p;
    AZZERA_DATI_DOCUMENTO(p);
    p.NUMERO_PAGAMENTO = 0;
    p.MODALITA = MODALITA_PAGAMENTO::BONIFICO;
    p.DATA_PAGAMENTO = salvata.DATA;
    p.DATA_VALUTA = salvata.DATA;
    p.IMPORTO = totale;
    return p;
}

// ---- The transfer ----

// The store's side of a transfer: its header, general data and lines in the
// register "DDT", its movements in the journals of both deposits.
struct Trasferimento {
    REC_DOCUMENTO testata{};
    std::vector<REC_DETTAGLIO> righe;
    std::int32_t primoMovimento[2] = {0, 0}; // of the main warehouse, of the shop
};

const QByteArray kRegistroDdt = QByteArrayLiteral("DDT");
constexpr std::int32_t kDepositi2[] = {0, kNegozio};

// The movement of line `r` of the transfer in a journal, as the store keeps it.
REC_ARTICOLO movimentoDi(const REC_DETTAGLIO& r, std::int32_t id, double data)
{
    REC_ARTICOLO m = dati::nuovo<REC_ARTICOLO>();
    m.ID = id;
    m.DATA = data;
    m.CODICE = r.CODICE;
    m.LOTTO = r.LOTTO;
    m.QUANTITA = r.QUANTITA;
    return dati::padded(m);
}

// Moves `quantita` of the lot of line `r` from the main warehouse to the shop
// (back, if negative); a lot that would go below zero aborts the benchmark, as
// the program refuses the save.
void spostaLotto(Store& db, const REC_DETTAGLIO& r, double quantita)
{
    for (std::size_t k = 0; k < 2; ++k) {
        const double variazione = k == 0 ? -quantita : quantita;
        sqlite3_stmt* s = db.istruzione("UPDATE lotto SET qta = qta + ?1 WHERE dep = ?2 AND codice = ?3 AND lotto = ?4"
                                        " AND qta + ?1 >= 0");
        sqlite3_bind_double(s, 1, variazione);
        sqlite3_bind_int(s, 2, kDepositi2[k]);
        legaLotto(s, 3, r);
        db.passo(s);
        if (db.modificate() != 1)
            std::abort();
    }
}

void registraNelloStore(Store& db, Trasferimento& t, const REC_DATI_DOCUMENTO& generali)
{
    db.esegui("BEGIN IMMEDIATE");
    sqlite3_stmt* s = db.istruzione(
        "SELECT coalesce(max(id), 0) + 1, coalesce(max(numero), 0) + 1 FROM doc WHERE lato = 0 AND reg = ? AND anno = 2026");
    sqlite3_bind_text(s, 1, kRegistroDdt.constData(), int(kRegistroDdt.size()), SQLITE_TRANSIENT);
    sqlite3_step(s);
    t.testata.ID = sqlite3_column_int(s, 0);
    t.testata.NUMERO = sqlite3_column_int(s, 1);
    sqlite3_reset(s);
    inserisciDocumento(db, 0, kRegistroDdt, 2026, t.testata);
    sqlite3_stmt* g = db.istruzione("INSERT INTO dgd VALUES(0, ?, 2026, ?, ?)");
    sqlite3_bind_text(g, 1, kRegistroDdt.constData(), int(kRegistroDdt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(g, 2, t.testata.ID);
    legaRecord(g, 3, generali);
    db.passo(g);
    for (const REC_DETTAGLIO& r : t.righe)
        inserisciRiga(db, 0, kRegistroDdt, 2026, t.testata.ID, r);
    for (std::size_t k = 0; k < 2; ++k) {
        sqlite3_stmt* m = db.istruzione("SELECT coalesce(max(id), 0) + 1 FROM mov WHERE dep = ?");
        sqlite3_bind_int(m, 1, kDepositi2[k]);
        sqlite3_step(m);
        t.primoMovimento[k] = sqlite3_column_int(m, 0);
        sqlite3_reset(m);
        for (std::size_t i = 0; i < t.righe.size(); ++i)
            inserisciMovimento(db, kDepositi2[k],
                               movimentoDi(t.righe[i], t.primoMovimento[k] + std::int32_t(i), t.testata.DATA));
    }
    for (const REC_DETTAGLIO& r : t.righe)
        spostaLotto(db, r, r.QUANTITA);
    db.esegui("COMMIT");
}

void modificaNelloStore(Store& db, Trasferimento& t, double quantita)
{
    db.esegui("BEGIN IMMEDIATE");
    sqlite3_stmt* d = db.istruzione("UPDATE doc SET rec = ? WHERE lato = 0 AND reg = ? AND anno = 2026 AND id = ?");
    legaRecord(d, 1, t.testata);
    sqlite3_bind_text(d, 2, kRegistroDdt.constData(), int(kRegistroDdt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(d, 3, t.testata.ID);
    db.passo(d);
    for (REC_DETTAGLIO& r : t.righe) {
        spostaLotto(db, r, quantita - r.QUANTITA);
        r.QUANTITA = quantita;
        sqlite3_stmt* s = db.istruzione("UPDATE riga SET qta = ?, importo = ?, rec = ? WHERE lato = 0 AND reg = ?"
                                        " AND anno = 2026 AND doc = ? AND n = ?");
        sqlite3_bind_double(s, 1, r.QUANTITA);
        sqlite3_bind_double(s, 2, importoRiga(r));
        legaRecord(s, 3, r);
        sqlite3_bind_text(s, 4, kRegistroDdt.constData(), int(kRegistroDdt.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 5, t.testata.ID);
        sqlite3_bind_int(s, 6, r.ID);
        db.passo(s);
    }
    for (std::size_t k = 0; k < 2; ++k) {
        for (std::size_t i = 0; i < t.righe.size(); ++i) {
            const std::int32_t id = t.primoMovimento[k] + std::int32_t(i);
            sqlite3_stmt* s = db.istruzione("UPDATE mov SET rec = ? WHERE dep = ? AND id = ?");
            legaRecord(s, 1, movimentoDi(t.righe[i], id, t.testata.DATA));
            sqlite3_bind_int(s, 2, kDepositi2[k]);
            sqlite3_bind_int(s, 3, id);
            db.passo(s);
        }
    }
    db.esegui("COMMIT");
}

void cancellaNelloStore(Store& db, const Trasferimento& t)
{
    db.esegui("BEGIN IMMEDIATE");
    for (const REC_DETTAGLIO& r : t.righe)
        spostaLotto(db, r, -r.QUANTITA);
    for (std::size_t k = 0; k < 2; ++k) {
        sqlite3_stmt* s = db.istruzione("DELETE FROM mov WHERE dep = ? AND id BETWEEN ? AND ?");
        sqlite3_bind_int(s, 1, kDepositi2[k]);
        sqlite3_bind_int(s, 2, t.primoMovimento[k]);
        sqlite3_bind_int(s, 3, t.primoMovimento[k] + std::int32_t(t.righe.size()) - 1);
        db.passo(s);
    }
    for (const char* sql : {"DELETE FROM riga WHERE lato = 0 AND reg = ? AND anno = 2026 AND doc = ?",
                            "DELETE FROM dgd WHERE lato = 0 AND reg = ? AND anno = 2026 AND id = ?",
                            "DELETE FROM doc WHERE lato = 0 AND reg = ? AND anno = 2026 AND id = ?"}) {
        sqlite3_stmt* s = db.istruzione(sql);
        sqlite3_bind_text(s, 1, kRegistroDdt.constData(), int(kRegistroDdt.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, t.testata.ID);
        db.passo(s);
    }
    db.esegui("COMMIT");
}

// The floor of a transfer under the rules every save keeps in this file format:
// a lock marker beside each of the five shared files it changes (a hard link of
// one file that holds the owner, written first and removed at the end, each
// marker removed at the end), a journal of the
// bytes each change overwrites (its lines and the bytes before, two files made
// and removed), and the changes themselves: the register's header, the twenty
// movements at the end of each journal, a lot of each line in each stock file,
// the document's lines and general data written whole. The bytes written are
// those already there and each file's times are put back, so the program meets
// the folder as it left it.
struct Cambio {
    QByteArray file;
    std::vector<std::pair<off_t, std::size_t>> tratti;
};

double pavimentoTrasferimento(const REC_DOCUMENTO& testata, int righe)
{
    const auto nativo = [](const QString& p) { return QFile::encodeName(p); };
    std::vector<Cambio> cambi;
    const auto coda = [&](const QString& p, std::size_t record, int quanti) {
        const off_t fine = off_t(QFileInfo(p).size());
        cambi.push_back({nativo(p), {{fine - off_t(record) * quanti, record * std::size_t(quanti)}}});
    };
    coda(QFileInfo(FILE_DEL_DOCUMENTO(testata, false, "DTT")).dir().filePath(NOME_REGISTRO), sizeof(REC_DOCUMENTO), 1);
    for (const std::int32_t deposito : kDepositi2) {
        coda(FILE_MOVIMENTI(QStringLiteral("2026"), deposito), sizeof(REC_ARTICOLO), righe);
        const QString giacenze = FILE_GIACENZE(deposito);
        const off_t lotti = off_t(QFileInfo(giacenze).size() / off_t(sizeof(REC_ARTICOLO)));
        Cambio c{nativo(giacenze), {}};
        for (int i = 0; i < righe; ++i)
            c.tratti.push_back({off_t(sizeof(REC_ARTICOLO)) * (lotti * i / righe), sizeof(REC_ARTICOLO)});
        cambi.push_back(c);
    }
    const std::size_t condivisi = cambi.size();
    for (const char* estensione : {"DTT", "DGD"}) {
        const QString p = FILE_DEL_DOCUMENTO(testata, false, estensione);
        cambi.push_back({nativo(p), {{0, std::size_t(QFileInfo(p).size())}}});
    }
    const QByteArray giornale = nativo(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE")), QStringLiteral("PAVIMENTO")));
    const QByteArray proprietario = "TORVENAL pavimento\r\n";
    std::string prima;
    return bench::seconds([&] {
        const QByteArray titolare = giornale + "$.~p";
        const int fd = ::open(titolare.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, proprietario.constData(), std::size_t(proprietario.size())) != proprietario.size())
            std::abort();
        ::close(fd);
        for (std::size_t i = 0; i < condivisi; ++i) {
            if (::link(titolare.constData(), (cambi[i].file + "$").constData()) != 0)
                std::abort();
        }
        const int righeGiornale = ::open((giornale + ".GIO").constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int primaGiornale = ::open((giornale + ".BIN").constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (righeGiornale < 0 || primaGiornale < 0)
            std::abort();
        off_t inGiornale = 0, inPrima = 0;
        for (const Cambio& c : cambi) {
            const int fd = ::open(c.file.constData(), O_RDWR | O_CLOEXEC);
            struct stat stampo {};
            ::fstat(fd, &stampo);
            for (const auto& [da, quanti] : c.tratti) {
                prima.resize(quanti);
                const QByteArray riga = "W =" + c.file + ' ' + QByteArray::number(qint64(da)) + ' '
                    + QByteArray::number(qint64(quanti)) + '\n';
                if (fd < 0 || ::pread(fd, prima.data(), quanti, da) != ssize_t(quanti)
                    || ::pwrite(primaGiornale, prima.data(), quanti, inPrima) != ssize_t(quanti)
                    || ::pwrite(righeGiornale, riga.constData(), std::size_t(riga.size()), inGiornale) != riga.size()
                    || ::pwrite(fd, prima.data(), quanti, da) != ssize_t(quanti))
                    std::abort();
                inPrima += off_t(quanti);
                inGiornale += off_t(riga.size());
            }
            const timespec tempi[2] = {stampo.st_atim, stampo.st_mtim};
            ::futimens(fd, tempi);
            ::close(fd);
        }
        ::close(righeGiornale);
        ::close(primaGiornale);
        ::unlink((giornale + ".GIO").constData());
        ::unlink((giornale + ".BIN").constData());
        for (std::size_t i = 0; i < condivisi; ++i)
            ::unlink((cambi[i].file + "$").constData());
        ::unlink(titolare.constData());
    });
}

// ---- The operations side by side ----

struct Confronto {
    const char* nome;
    std::vector<double> programma, store;
    std::vector<double> pavimento; // the floor of the program's work, where measured
};

double mediana(const std::vector<double>& v)
{
    std::vector<double> dopo(v.begin() + (v.size() > 1 ? 1 : 0), v.end());
    return bench::mediana(dopo);
}

// What the e-invoices of the company need besides its documents: its header
// "TIMBRO.DAT" completed with its address and tax regime, and the transmitter's
// data "TRASMITTENTE.DAT" of a company that sends its own e-invoices.
void scriviDatiFattureElettroniche()
{
    std::vector<REC_SEDE> timbro = files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE());
    if (timbro.empty())
        std::abort();
    REC_SEDE& a = timbro.front();
    a.TPAGAM.setText(QStringLiteral("RF01"));
    a.INDIRI.setText(QStringLiteral("Via del Luppolo"));
    a.NUMCIV.setText(QStringLiteral("5"));
    a.CODPST.setText(QStringLiteral("37100"));
    a.LOCALI.setText(QStringLiteral("Verona"));
    a.PROVIN.setText(QStringLiteral("VR"));
    RIEMPI_SPAZI_SEDE(a);
    files::writeRecords(PERCORSO_INTESTAZIONE(), timbro);

    REC_SEDE t{};
    RIEMPI_SPAZI_SEDE(t);
    t.IDPIVA.setText(QStringLiteral("IT"));
    t.PARIVA.setText(QStringLiteral("01234567890"));
    t.CODFIS.setText(QStringLiteral("01234567890"));
    t.CHIRIF = MODO_TRASMISSIONE::PEC_AZIENDA;
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")), std::vector<REC_SEDE>{t});
}

// The store's e-invoice of the document `id`: its header, general data and
// lines read by id, the text composed and checked as the writer does, the
// progressive drawn, the file inserted and the progressive recorded, in one
// transaction. `comune`: what every document's text shares.
void scriviFatturaNelloStore(Store& db, const QByteArray& registro, std::int32_t id, const dati::FonteFatturaXml& comune)
{
    db.esegui("BEGIN IMMEDIATE");
    const auto lega = [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 1, registro.constData(), int(registro.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, id);
    };
    dati::FonteFatturaXml fonte = comune;
    sqlite3_stmt* s = db.istruzione("SELECT rec FROM doc WHERE lato = 0 AND reg = ? AND anno = 2026 AND id = ?");
    lega(s);
    if (sqlite3_step(s) != SQLITE_ROW)
        std::abort();
    std::memcpy(&fonte.documento, sqlite3_column_blob(s, 0), sizeof(REC_DOCUMENTO));
    REC_DOCUMENTO testata = fonte.documento;
    fonte.documento = dati::trimmed(fonte.documento);
    s = db.istruzione("SELECT rec FROM dgd WHERE lato = 0 AND reg = ? AND anno = 2026 AND id = ?");
    lega(s);
    if (sqlite3_step(s) == SQLITE_ROW) {
        std::memcpy(&fonte.datiDocumento, sqlite3_column_blob(s, 0), sizeof(REC_DATI_DOCUMENTO));
        fonte.datiDocumento = dati::trimmed(fonte.datiDocumento);
    }
    fonte.righe.clear();
    s = db.istruzione("SELECT rec FROM riga WHERE lato = 0 AND reg = ? AND anno = 2026 AND doc = ? ORDER BY n");
    lega(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        REC_DETTAGLIO r;
        std::memcpy(&r, sqlite3_column_blob(s, 0), sizeof r);
        fonte.righe.push_back(dati::trimmed(r));
    }
    fonte.totali = dati::TOTALI_RIGHE(fonte.righe, fonte.documento.ESIGIBILITA_IVA.text(), false);
    db.esegui("UPDATE progressivo SET n = n + 1");
    s = db.istruzione("SELECT n FROM progressivo");
    sqlite3_step(s);
    const QString progressivo = QString::number(sqlite3_column_int(s, 0), 36).toUpper().rightJustified(5, QLatin1Char('0'));
    sqlite3_reset(s);
    const QByteArray testo = dati::COMPONI_FATTURA_XML(fonte, progressivo).toUtf8();
    if (const QString errore = dati::ERRORE_SCHEMA_FATTURA_PA(testo); !errore.isEmpty()) {
        std::fprintf(stderr, "the store's e-invoice of document %d refused: %s\n", id, qPrintable(errore));
        std::abort();
    }
    const QByteArray nome = ("ST_" + progressivo + ".XML").toUtf8();
    s = db.istruzione("INSERT INTO fe VALUES(?, 2026, ?)");
    sqlite3_bind_text(s, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 2, testo.constData(), int(testo.size()), SQLITE_STATIC);
    db.passo(s);
    testata.PROGRESSIVO_INVIO.setText(progressivo);
    s = db.istruzione("UPDATE doc SET rec = ? WHERE lato = 0 AND reg = ? AND anno = 2026 AND id = ?");
    legaRecord(s, 1, testata);
    sqlite3_bind_text(s, 2, registro.constData(), int(registro.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 3, id);
    db.passo(s);
    db.esegui("COMMIT");
}

std::vector<Confronto> esegui(const bench::Dimensione& d, int giri)
{
    // The reports and searches read no journal, lot nor transfer: their folder
    // holds the sales and purchases alone.
    const auto cartella = kReport ? std::make_unique<bench::CartellaGenerata>(QStringLiteral("bench_sql"), d, [] {})
                                  : std::make_unique<bench::CartellaGenerata>(QStringLiteral("bench_sql"), 2, d);
    bench::generaDepositi(kDepositi);
    // the searches open no document's general data: their files left out, a
    // fifth of what the run would otherwise spend removing files
    g_anniVendite = kRicerche ? 3 : 1;
    bench::generaVendite(g_anniVendite, kArticoli, d.documenti, kRighe, 4, false, kClienti, false, true,
                         kFattureDepositi, true, 0, true, !kRicerche);
    bench::generaArticoli(kArticoli);
    if (!kRicerche) { // the searches read the sales alone
        bench::generaAcquisti(kAcquisti, 1, d.lotti, d.documenti / 4, kRighe);
        bench::generaFornitori(kAcquisti, 1, 60);
    }
    bench::generaPagamenti(g_anniVendite);
    const auto c0 = std::chrono::steady_clock::now();
    Store db(joinPath(CARTELLA_BASE, QStringLiteral("STORE.SQLITE")));
    carica(db);
    // The folder and the store on the disk before the first turn: a write-back
    // of the gigabytes just written, under way during a turn, holds up a save
    // that creates files (each waits on the file system's journal) far longer
    // than the store's appends to its log, and a save at 10x took up to ten
    // times its time at 1x for the same work.
    const auto s0 = std::chrono::steady_clock::now();
    ::sync();
    std::printf("  loaded in %.1f s (%.1f s more to the disk)\n",
                std::chrono::duration<double>(s0 - c0).count(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count());

    const auto giorno = [](int a, int m, int g) { return files::dayCountFromDate(QDate(a, m, g)); };
    const double ultimo = bench::ultimiGiorni().ultimo;
    Periodo treAnni;
    treAnni.annoDal = 2026 - g_anniVendite + 1;
    treAnni.annoAl = 2026;
    treAnni.dal = giorno(treAnni.annoDal, 1, 1);
    treAnni.al = giorno(2026, 12, 31);
    dati::CriteriFatture perData;
    perData.perData = true;
    const QString giornale = FILE_MOVIMENTI(QStringLiteral("2026"), 0);
    // A movement and a document near the end of their files, as a chooser opens them.
    const std::vector<REC_ARTICOLO> movimenti =
        kReport ? std::vector<REC_ARTICOLO>(7) : files::readRecords<REC_ARTICOLO>(giornale);
    const std::int32_t movimento = movimenti[movimenti.size() - 7].ID;
    IMPOSTA_ANNO(ultimo);
    const QString registroXab = joinPath(joinPath(CARTELLA_ANNO, CARTELLE_VENDITE[1]), NOME_REGISTRO);
    const std::vector<REC_DOCUMENTO> fatture = files::readRecords<REC_DOCUMENTO>(registroXab);
    const std::int32_t documento = fatture[fatture.size() - 3].ID;
    const QByteArray nomeXab = CARTELLE_VENDITE[1].toUtf8();
    const QByteArray nomeImm = CARTELLA_DEL_TIPO(kImmediata, true, 0).toUtf8();

    std::vector<Confronto> c = {
        {"immediate invoice saved and paid, 20 lines", {}, {}},
        {"a movement found by id", {}, {}},
        {"a document found by id", {}, {}},
        {"VAT settlement of a quarter", {}, {}},
        {"VAT settlement of a year", {}, {}},
        {"one customer's sales per product, three years", {}, {}},
        {"invoices and credit notes by date, three years", {}, {}},
        {"purchase VAT register of a year", {}, {}},
        {"transfer of 20 lines, current month: register", {}, {}},
        {"transfer of 20 lines, current month: modify", {}, {}},
        {"transfer of 20 lines, current month: delete", {}, {}},
        {"an invoice's e-invoice written whole, two years of files", {}, {}},
        {"an invoice's e-invoice written whole, ten years of files", {}, {}},
    };
    // The saves and look-ups, a millisecond or less each, over more rounds than
    // the reports: neither one round's hold-up of the disk nor the few rounds
    // each side takes to warm up after the reports is their median.
    const int giriBrevi = kReport ? giri : std::max(giri, 16);
    // The invoices saved: their ids in the register and in the store.
    std::vector<std::pair<std::int32_t, std::int32_t>> salvate;
    for (int giro = 0; giro < giriBrevi; ++giro) {
        if (!kReport) {
            // The invoice, saved and paid by the program.
            const std::vector<REC_DETTAGLIO> righe = componiFattura(ultimo);
            REC_DOCUMENTO salvata{};
            REC_DATI_DOCUMENTO generali{};
            REC_PAGAMENTO pagamento{};
            double totale = 0;
            for (const REC_DETTAGLIO& r : righe)
                totale += importoRiga(r) * 1.22;
            bool ok = true;
            std::int32_t idNelloStore = 0;
            c[0].programma.push_back(bench::seconds([&] {
                ok = CONFERMA_DOCUMENTO(false) && DOCUMENTO.ID > 0;
                if (!ok)
                    return;
                salvata = DOCUMENTO;
                generali = DATI_DOCUMENTO;
                pagamento = saldo(salvata, totale);
                DOCUMENTO_CORRENTE = salvata;
                ok = dati::SALVA_PAGAMENTO(DOCUMENTO_CORRENTE, pagamento, STATO_PAGAMENTO::SALDO)
                    == dati::EsitoPagamento::REGISTRATO;
            }));
            if (!ok)
                std::printf("  the invoice was not saved and paid: %s\n", qPrintable(ERRORE_REGISTRAZIONE));
            // The same in the store: numbered, its header, general data and lines in
            // one transaction, its payment and paid state in another.
            const std::optional<REC_DOCUMENTO> pagata = bench::registrato(registroImmediate(ultimo), salvata.ID);
            c[0].store.push_back(bench::seconds([&] {
                db.esegui("BEGIN IMMEDIATE");
                sqlite3_stmt* s = db.istruzione(
                    "SELECT coalesce(max(id), 0) + 1, coalesce(max(numero), 0) + 1 FROM doc WHERE lato = 0 AND reg = ? "
                    "AND anno = 2026");
                sqlite3_bind_text(s, 1, nomeImm.constData(), int(nomeImm.size()), SQLITE_TRANSIENT);
                sqlite3_step(s);
                REC_DOCUMENTO testata = salvata;
                testata.ID = sqlite3_column_int(s, 0);
                testata.NUMERO = sqlite3_column_int(s, 1);
                sqlite3_reset(s);
                inserisciDocumento(db, 0, nomeImm, 2026, testata);
                idNelloStore = testata.ID;
                sqlite3_stmt* g = db.istruzione("INSERT INTO dgd VALUES(0, ?, 2026, ?, ?)");
                sqlite3_bind_text(g, 1, nomeImm.constData(), int(nomeImm.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(g, 2, testata.ID);
                legaRecord(g, 3, generali);
                db.passo(g);
                for (const REC_DETTAGLIO& r : righe)
                    inserisciRiga(db, 0, nomeImm, 2026, testata.ID, r);
                db.esegui("COMMIT");
                db.esegui("BEGIN IMMEDIATE");
                inserisciPagamento(db, 0, nomeImm, 2026, testata.ID, pagamento);
                sqlite3_stmt* u = db.istruzione("UPDATE doc SET rec = ? WHERE lato = 0 AND reg = ? AND anno = 2026 AND id = ?");
                legaRecord(u, 1, pagata ? *pagata : testata);
                sqlite3_bind_text(u, 2, nomeImm.constData(), int(nomeImm.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(u, 3, testata.ID);
                db.passo(u);
                db.esegui("COMMIT");
            }));
            if (ok)
                salvate.push_back({salvata.ID, idNelloStore});

            // Found by id.
            c[1].programma.push_back(bench::seconds([&] {
                if (!dati::CERCA_ARTICOLO_PER_ID(movimento, giornale))
                    std::printf("  movement %d not found\n", movimento);
            }));
            c[1].store.push_back(bench::seconds([&] {
                interroga(db,
                    "SELECT rec FROM mov WHERE dep = 0 AND id = ?",
                    [&](sqlite3_stmt* s) {
                        sqlite3_bind_int(s, 1, movimento);
                    });
            }));
            c[2].programma.push_back(bench::seconds([&] {
                std::int32_t posizione = 0;
                if (!CERCA_DOCUMENTO_PER_ID(documento, registroXab, posizione))
                    std::printf("  document %d not found\n", documento);
            }));
            c[2].store.push_back(bench::seconds([&] {
                interroga(db,
                    "SELECT rec FROM doc WHERE lato = 0 AND reg = ? AND anno = 2026 AND id = ?",
                    [&](sqlite3_stmt* s) {
                        sqlite3_bind_text(s, 1, nomeXab.constData(), int(nomeXab.size()), SQLITE_TRANSIENT);
                        sqlite3_bind_int(s, 2, documento);
                    });
            }));
        }
        if (giro >= giri || !kReport)
            continue;
        if (kReportAnno) {
            // The settlements.
            for (const auto& [i, dal, al] : {std::tuple{3, giorno(2026, 4, 1), giorno(2026, 6, 30)},
                                             std::tuple{4, giorno(2026, 1, 1), giorno(2026, 12, 31)}}) {
                c[std::size_t(i)].programma.push_back(bench::seconds([&, dal = dal, al = al] {
                    IMPOSTA_ANNO(dal);
                    dati::CALCOLA_RIEPILOGO_IVA(dal, al);
                }));
                c[std::size_t(i)].store.push_back(bench::seconds([&, dal = dal, al = al] { liquidazione(db, dal, al); }));
            }
        }

        if (kRicerche) {
            // One customer's sales per product.
            c[5].programma.push_back(bench::seconds([&] {
                if (dati::RIEPILOGO_CLIENTE(treAnni, kCliente).empty())
                    std::printf("  customer %d bought nothing\n", kCliente);
            }));
            c[5].store.push_back(bench::seconds([&] {
                interroga(db,
                    "SELECT r.codice, sum(r.qta), sum(r.importo) FROM doc d JOIN riga r"
                    " ON r.lato = d.lato AND r.reg = d.reg AND r.anno = d.anno AND r.doc = d.id"
                    " WHERE d.lato = 0 AND d.ditta = ? AND d.data BETWEEN ? AND ? GROUP BY r.codice",
                    [&](sqlite3_stmt* s) {
                        sqlite3_bind_int(s, 1, kCliente);
                        sqlite3_bind_double(s, 2, treAnni.dal);
                        sqlite3_bind_double(s, 3, treAnni.al);
                    });
            }));

            // The five-year invoice search.
            c[6].programma.push_back(bench::seconds([&] {
                if (dati::RICERCA_FATTURE(treAnni, dati::MODO_RIC_FATTURE(kFattureENote), perData).empty())
                    std::printf("  no invoice found\n");
            }));
            c[6].store.push_back(bench::seconds([&] {
                interroga(db,
                    "SELECT d.rec, (SELECT sum(r.importo) FROM riga r WHERE r.lato = d.lato AND r.reg = d.reg"
                    " AND r.anno = d.anno AND r.doc = d.id), (SELECT sum(p.importo) FROM pag p WHERE p.lato = d.lato"
                    " AND p.reg = d.reg AND p.anno = d.anno AND p.doc = d.id) FROM doc d"
                    " WHERE d.lato = 0 AND d.data BETWEEN ? AND ? ORDER BY d.data",
                    [&](sqlite3_stmt* s) {
                        sqlite3_bind_double(s, 1, treAnni.dal);
                        sqlite3_bind_double(s, 2, treAnni.al);
                    });
            }));
        }

        if (kReportAnno) {
            // The purchase register.
            c[7].programma.push_back(bench::seconds([&] {
                dati::CALCOLA_REGISTRO_ACQUISTI(giorno(2026, 1, 1), giorno(2026, 12, 31));
            }));
            c[7].store.push_back(bench::seconds([&] {
                interroga(db,
                    "SELECT d.rec, r.aliquota, r.codiva, sum(r.importo) FROM doc d JOIN riga r"
                    " ON r.lato = d.lato AND r.reg = d.reg AND r.anno = d.anno AND r.doc = d.id"
                    " WHERE d.lato = 1 AND d.data BETWEEN ? AND ? GROUP BY d.reg, d.anno, d.id, r.aliquota, r.codiva"
                    " ORDER BY d.reg, d.data",
                    [&](sqlite3_stmt* s) {
                        sqlite3_bind_double(s, 1, giorno(2026, 1, 1));
                        sqlite3_bind_double(s, 2, giorno(2026, 12, 31));
                    });
            }));
        }
    }

    // The transfer registered, modified and deleted, in rounds of its own so
    // that the look-ups above meet the journal as generated: the folder and the
    // store are back as they were for the next round.
    for (int giro = 0; giro < (kReport ? 0 : giriBrevi); ++giro) {
        bench::componiTrasferimento(ultimo, 5, d.lotti);
        AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
        Trasferimento t;
        t.righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
        const auto passo = [&](Confronto& x, const std::function<bool()>& programma,
                               const std::function<void()>& store) {
            bool fatto = true;
            x.programma.push_back(bench::seconds([&] { fatto = programma(); }));
            if (!fatto)
                std::printf("  %s FAILED: %s\n", x.nome, qPrintable(ERRORE_REGISTRAZIONE));
            x.store.push_back(bench::seconds(store));
        };
        passo(c[8], [] { return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }, [&] {
            t.testata = DOCUMENTO;
            registraNelloStore(db, t, DATI_DOCUMENTO);
        });
        const double p = pavimentoTrasferimento(DOCUMENTO, int(t.righe.size()));
        for (std::size_t i = 8; i <= 10; ++i)
            c[i].pavimento.push_back(p);
        bench::scegliUltimoTrasferimento(ultimo);
        bench::componiTrasferimento(ultimo, 7, d.lotti);
        passo(c[9], [] { return CONFERMA_DOCUMENTO(true); }, [&] { modificaNelloStore(db, t, 7); });
        bench::scegliUltimoTrasferimento(ultimo);
        DOCUMENTO = DOCUMENTO_CORRENTE;
        passo(c[10], [] { return CANCELLA_DOCUMENTO_CON_MOVIMENTI(); }, [&] { cancellaNelloStore(db, t); });
    }

    // The e-invoices of the invoices saved above, with the folder and the store
    // holding two years of e-invoice files and then ten: each written whole as
    // "Genera fattura elettronica" writes it (the document found by id, then
    // SCRIVI_FATTURA_XML: its data read, the text composed and checked against
    // the schema, the progressive drawn and the file saved in one unit of work);
    // the store reads the same document's header, general data and lines by id,
    // composes and checks the same text, draws its progressive, inserts the
    // file and records the progressive in the header, in one transaction.
    const QString elettroniche = joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE"));
    files::ensureFolderTree(elettroniche);
    const QByteArray xml = bench::fatturaElettronica(0);
    const auto inserisciFattura = [&](const QString& nome, int anno, const QByteArray& contenuto) {
        const QByteArray n = nome.toUtf8();
        sqlite3_stmt* s = db.istruzione("INSERT INTO fe VALUES(?,?,?)");
        sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, anno);
        sqlite3_bind_blob(s, 3, contenuto.constData(), int(contenuto.size()), SQLITE_STATIC);
        db.passo(s);
    };
    const QString registro = registroImmediate(ultimo);
    const QString cartellaRegistro = QFileInfo(registro).path();
    std::optional<dati::FonteFatturaXml> comune;
    if (!kReport && !salvate.empty()) {
        scriviDatiFattureElettroniche();
        // What every document's text shares, read once by the store.
        std::int32_t posizione = 0;
        if (!CERCA_DOCUMENTO_PER_ID(salvate.front().first, registro, posizione))
            std::abort();
        comune = dati::LEGGI_FONTE_FATTURA_XML(cartellaRegistro, dati::trimmed(DOCUMENTO_TROVATO),
                                               *dati::LEGGI_TRASMITTENTE());
        db.esegui("CREATE TABLE IF NOT EXISTS progressivo(n INT)");
        db.esegui("INSERT INTO progressivo VALUES(0)");
    }
    int anniScritti = 0;
    int j = 0;
    for (const int anni : {2, 10}) {
        if (kReport || salvate.empty())
            break;
        bench::riempiElettroniche(elettroniche, anniScritti, anni, d.documenti);
        senzaLog(db);
        db.esegui("BEGIN");
        for (int anno = anniScritti; anno < anni; ++anno) {
            for (int n = 0; n < d.documenti; ++n)
                inserisciFattura(bench::nomeFatturaElettronica(anno, n), anno, xml);
        }
        db.esegui("COMMIT");
        conLog(db);
        anniScritti = anni;
        Confronto& x = c[std::size_t(11 + j)];
        const double n = double(salvate.size());
        // Each round writes an e-invoice of every invoice saved: the time shown
        // is one e-invoice's, the median of the rounds.
        for (int giro = 0; giro < std::max(giri, 4); ++giro) {
            x.programma.push_back(bench::seconds([&] {
                for (const auto& [id, idStore] : salvate) {
                    std::int32_t posizione = 0;
                    if (!CERCA_DOCUMENTO_PER_ID(id, registro, posizione))
                        std::abort();
                    DOCUMENTO_LETTO = DOCUMENTO_TROVATO;
                    QString nomeFile, errore;
                    if (!SCRIVI_FATTURA_XML(cartellaRegistro, nomeFile, errore)) {
                        std::fprintf(stderr, "e-invoice of document %d not written: %s\n", id, qPrintable(errore));
                        std::abort();
                    }
                }
            }) / n);
            x.store.push_back(bench::seconds([&] {
                for (const auto& [id, idStore] : salvate)
                    scriviFatturaNelloStore(db, nomeImm, idStore, *comune);
            }) / n);
        }
        ++j;
    }
    std::printf("%-64s %12s %12s %7s\n", "operation", "program ms", "SQLite ms", "ratio");
    std::erase_if(c, [](const Confronto& x) { return x.programma.empty(); });
    for (const Confronto& x : c)
        std::printf("%-64s %12.2f %12.2f %7.2f\n", x.nome, mediana(x.programma) * 1e3, mediana(x.store) * 1e3,
                    mediana(x.programma) / std::max(1e-9, mediana(x.store)));
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const int giri = bench::argument(argc, argv, 1, 2, 2);
    std::vector<std::vector<Confronto>> risultati;
    bench::rimuoviCartelleDopo(true);
    for (const bench::Dimensione& d : bench::kDimensioni)
        risultati.push_back(esegui(d, giri));
    const double rimozione = bench::seconds([] { bench::finisciRimozione(); });
    std::printf("\nthe folders removed in %.1f s\n", rimozione);
    for (std::size_t i = 0; i < risultati.front().size(); ++i) {
        bench::Result r{.operation = risultati.front()[i].nome,
                        .reference = "SQLite, same logical work",
                        .target = bench::atMost(2)};
        for (std::size_t d = 0; d < risultati.size(); ++d) {
            const Confronto& x = risultati[d][i];
            const double program = mediana(x.programma), store = mediana(x.store);
            const std::string cella = bench::ratio(program / std::max(1e-9, store), 2)
                + QStringLiteral(" (%1 / %2 ms)").arg(program * 1e3, 0, 'f', 2).arg(store * 1e3, 0, 'f', 2).toStdString();
            (d == 0 ? r.at1x : r.at10x) = cella;
            if (!x.pavimento.empty()) {
                const double pavimento = bench::mediana(x.pavimento);
                r.floor = (d == 0 ? "time/floor " : r.floor + " / ") + bench::ratio(program / pavimento, 3)
                    + QStringLiteral(" (%1 ms)").arg(pavimento * 1e3, 0, 'f', 2).toStdString();
            }
        }
        if (r.floor != "-")
            r.floor += " (" + bench::atMost(3) + ")";
        bench::printResult(r);
    }
    return 0;
}
