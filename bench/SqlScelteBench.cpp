// The choosers of every day beside an embedded SQL store (SQLite) filling the
// same list, at 1x and 10x: an index of 6,250 and of 62,500 parties
// (bench/support/ArchivioDitte, the index alone: the openings and the filters
// measured read nothing else), the store loaded from it untimed (a table of the
// parties in the index's order, the record as a blob, the chooser's line and
// the picker's search text as columns). Each operation runs `runs` rounds
// after one that learns the files; the median is shown:
// - the party chooser opened (TFSCEGLI_DITTA shown: its list of every party
//   rebuilt and drawn); the store selects every record in order, makes each
//   party's line (dati::RIGA_DITTA_TESTO) and loads the lines into a drop-down
//   list of its own;
// - the chooser's text search as the user types "BIRRERIA 0" with the search
//   ticked; the store selects the lines that hold the text into its list;
// - the customers' list picker opened on the index (TFLISTVIEW over
//   "DITTE.DAT", as a document's customer button opens it); the store selects
//   the records in order and fills a list of the same kind with the same four
//   columns;
// - the picker's filter "BIRRERIA" confirmed; the store selects the records
//   whose search text holds it into its list.
// Targets: the openings within twice the store; each filter within twice the
// store and within 100 ms at 10x.
//
// Usage: bench_sql_scelte [runs=5]

#include "CartellaBench.h"
#include "support/ArchivioDitte.h"
#include "support/DatiDiProva.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/USCEGLI_DITTA.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

int g_giri = 5;

void fallito(sqlite3* db, const char* cosa)
{
    std::printf("SQL error: %s in %s\n", sqlite3_errmsg(db), cosa);
    std::abort();
}

sqlite3_stmt* prepara(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        fallito(db, sql);
    return s;
}

void esegui(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fallito(db, sql);
}

QString t(const auto& campo)
{
    return campo.text().trimmed();
}

QString uniti(std::initializer_list<QString> testi)
{
    QStringList l;
    for (const QString& x : testi) {
        if (!x.isEmpty())
            l << x;
    }
    return l.join(QLatin1Char(' '));
}

// The picker's four columns of a party, as its list shows them.
QStringList colonne(const REC_DITTA& r)
{
    return {uniti({t(r.RAGSOC), t(r.DENOM2)}), t(r.IDPIVA) + t(r.PARIVA) + QStringLiteral(" - ") + t(r.CODFIS),
            uniti({t(r.LOCALI), t(r.PROVIN)}), t(r.ANNOTA)};
}

// The store's list of the picker: the rows of the query filled into a list
// of the same kind in one step, its columns made once.
void riempiLista(ui::ListView& lista, sqlite3_stmt* s)
{
    std::vector<QStringList> righe;
    std::vector<qint64> id;
    while (sqlite3_step(s) == SQLITE_ROW) {
        REC_DITTA d;
        std::memcpy(&d, sqlite3_column_blob(s, 0), sizeof d);
        righe.push_back(colonne(d));
        id.push_back(d.ID);
    }
    sqlite3_reset(s);
    lista.clearAll();
    for (const char* titolo : {"Denominazione", "Id. fiscali", "Località", "Note"})
        lista.addColumn(QString::fromUtf8(titolo), 100);
    lista.addItems(righe, id);
}

struct Misura {
    const char* nome;
    double programma = 0, store = 0;
    int righe = 0;
};

double mediana(const std::function<void()>& lavoro, const std::function<void()>& prima = {})
{
    return bench::timed(g_giri + 1, lavoro, prima);
}

std::vector<Misura> esegui(int ditte)
{
    QTemporaryDir dir;
    bench::PREPARA_CARTELLE(dir.path());
    bench::ArchivioDitte archivio;
    archivio.ditte = ditte;
    archivio.sediPerDitta = 0;
    archivio.soloIndice = true;
    bench::GENERA_ARCHIVIO_DITTE(archivio);
    // The index written long enough ago to be kept, as a workstation meets it.
    QThread::msleep(50);

    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(files::joinPath(dir.path(), QStringLiteral("STORE.SQLITE"))).constData(), &db)
        != SQLITE_OK)
        std::abort();
    esegui(db, "PRAGMA journal_mode=WAL");
    esegui(db, "CREATE TABLE ditta(pos INTEGER PRIMARY KEY, id INT, cliente INT, riga TEXT, cerca TEXT, rec BLOB)");
    esegui(db, "BEGIN");
    {
        sqlite3_stmt* s = prepara(db, "INSERT INTO ditta VALUES(?,?,?,?,?,?)");
        int pos = 0;
        for (const REC_DITTA& d : files::readRecords<REC_DITTA>(PERCORSO_DITTE())) {
            const QByteArray riga = dati::RIGA_DITTA_TESTO(d).toUtf8();
            const QByteArray cerca = FILTRO_DITTA(dati::trimmed(d)).toUpper().toUtf8();
            sqlite3_bind_int(s, 1, pos++);
            sqlite3_bind_int(s, 2, d.ID);
            sqlite3_bind_int(s, 3, d.CLIENT);
            sqlite3_bind_text(s, 4, riga.constData(), int(riga.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 5, cerca.constData(), int(cerca.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(s, 6, &d, sizeof d, SQLITE_TRANSIENT);
            if (sqlite3_step(s) != SQLITE_DONE)
                fallito(db, "insert");
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    }
    esegui(db, "COMMIT");

    std::vector<Misura> m = {{"party chooser opened"},
                             {"party chooser: text typed \"BIRRERIA 0\""},
                             {"customers' list picker opened"},
                             {"customers' list picker: filter \"BIRRERIA\""}};

    // The chooser, shown as the menu shows it and drawn.
    TIPO_MAGAZZINO = TipoMagazzino::PRINCIPALE;
    TFSCEGLI_DITTA& f = ui::Form::instance<TFSCEGLI_DITTA>();
    m[0].programma = mediana(
        [&] {
            f.show();
            QApplication::processEvents();
        },
        [&] { f.hide(); });
    m[0].righe = f.CELENCO->count();
    QComboBox elencoStore;
    sqlite3_stmt* tutte = prepara(db, "SELECT rec FROM ditta ORDER BY pos");
    m[0].store = mediana([&] {
        QStringList righe;
        while (sqlite3_step(tutte) == SQLITE_ROW) {
            REC_DITTA d;
            std::memcpy(&d, sqlite3_column_blob(tutte, 0), sizeof d);
            righe << dati::RIGA_DITTA_TESTO(d);
        }
        sqlite3_reset(tutte);
        ui::setComboLines(&elencoStore, righe);
    });

    const QString digitato = QStringLiteral("BIRRERIA 0");
    f.CRICERCA->setChecked(true);
    m[1].programma = mediana([&] { emit f.CELENCO->lineEdit()->textEdited(digitato); },
                             [&] { f.AGGIORNA_ELENCO_DITTE(); });
    m[1].righe = f.CELENCO->count();
    f.CELENCO->hidePopup();
    f.hide();
    sqlite3_stmt* testo = prepara(db, "SELECT riga FROM ditta WHERE instr(upper(riga), ?) > 0 ORDER BY pos");
    m[1].store = mediana([&] {
        const QByteArray cercato = digitato.toUtf8();
        sqlite3_bind_text(testo, 1, cercato.constData(), int(cercato.size()), SQLITE_TRANSIENT);
        QStringList righe;
        while (sqlite3_step(testo) == SQLITE_ROW)
            righe << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(testo, 0)));
        sqlite3_reset(testo);
        ui::setComboLines(&elencoStore, righe);
    });

    // The picker, as a document's customer button opens it, and closed after.
    TFLISTVIEW& lista = FLISTVIEW();
    PERCORSO_ELENCO = PERCORSO_DITTE();
    m[2].programma = mediana(
        [&] {
            lista.show();
            QApplication::processEvents();
        },
        [&] { lista.close(); });
    m[2].righe = lista.LISTA->itemCount();
    ui::ListView listaStore;
    listaStore.resize(800, 600);
    listaStore.show();
    m[2].store = mediana([&] {
        riempiLista(listaStore, tutte);
        QApplication::processEvents();
    });

    m[3].programma = mediana(
        [&] {
            lista.ERICERCA->setText(QStringLiteral("BIRRERIA"));
            lista.BRICERCAClick();
            QApplication::processEvents();
        },
        [&] {
            lista.ERICERCA->clear();
            lista.BRICERCAClick();
        });
    m[3].righe = lista.LISTA->itemCount();
    lista.close();
    // For information: how much of it is the list read and filtered (SCRIVI_ELENCO), not drawn.
    const double lettura = mediana([] { SCRIVI_ELENCO(4, PERCORSO_DITTE(), QStringLiteral("BIRRERIA")); });
    std::printf("the picker's filter reads and filters the index in %.2f ms\n", lettura * 1e3);
    sqlite3_stmt* filtro = prepara(db, "SELECT rec FROM ditta WHERE instr(cerca, 'BIRRERIA') > 0 ORDER BY pos");
    // from the whole list, as the user filters the list the picker opened with
    m[3].store = mediana(
        [&] {
            riempiLista(listaStore, filtro);
            QApplication::processEvents();
        },
        [&] { riempiLista(listaStore, tutte); });

    for (sqlite3_stmt* s : {tutte, testo, filtro})
        sqlite3_finalize(s);
    sqlite3_close(db);
    ui::destroyForms();

    std::printf("%d parties\n%-48s %10s %10s %7s %7s\n", ditte, "operation", "program ms", "SQLite ms", "ratio",
                "rows");
    for (const Misura& x : m)
        std::printf("%-48s %10.2f %10.2f %7.2f %7d\n", x.nome, x.programma * 1e3, x.store * 1e3,
                    x.programma / std::max(1e-9, x.store), x.righe);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    // The forms' limits the main window sets from a screen of 1920 x 1080.
    LARGHEZZA_MASSIMA_FORM = 1870;
    ALTEZZA_MASSIMA_FORM = 980;
    g_giri = bench::argument(argc, argv, 1, g_giri);
    const std::vector<Misura> piccolo = esegui(6250);
    const std::vector<Misura> grande = esegui(62500);
    for (std::size_t i = 0; i < piccolo.size(); ++i) {
        const bool filtro = i % 2 == 1;
        bench::Result r{.operation = piccolo[i].nome,
                        .reference = "SQLite filling the same list",
                        .target = bench::atMost(2) + (filtro ? "; <= 100 ms at 10x" : "")};
        for (const auto* x : {&piccolo[i], &grande[i]}) {
            std::string cella = bench::ratio(x->programma / std::max(1e-9, x->store), 2)
                + QStringLiteral(" (%1 / %2 ms)").arg(x->programma * 1e3, 0, 'f', 2).arg(x->store * 1e3, 0, 'f', 2).toStdString();
            if (filtro && x == &grande[i] && x->programma > 0.1)
                cella += "!";
            (x == &piccolo[i] ? r.at1x : r.at10x) = cella;
        }
        bench::printResult(r);
    }
    return 0;
}
