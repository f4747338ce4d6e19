#pragma once

// The SQLite store the benchmarks set beside the program's routines: one
// database file, statements prepared once by their text, a failure the end of
// the run with SQLite's message.

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace bench {

class StoreSqlite {
public:
    explicit StoreSqlite(const QString& percorso)
    {
        if (sqlite3_open(QFile::encodeName(percorso).constData(), &m_db) != SQLITE_OK)
            fallito("open");
        // The folder goes with the benchmark: no checkpoint of the log at the end.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    ~StoreSqlite()
    {
        for (auto& [testo, s] : m_istruzioni)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    StoreSqlite(const StoreSqlite&) = delete;
    StoreSqlite& operator=(const StoreSqlite&) = delete;

    void esegui(const char* sql)
    {
        char* errore = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &errore) != SQLITE_OK) {
            std::printf("SQL error: %s in %s\n", errore ? errore : "?", sql);
            std::fflush(stdout);
            std::abort();
        }
    }

    // The statement of `sql`, prepared once and reset for this use.
    sqlite3_stmt* istruzione(const char* sql)
    {
        sqlite3_stmt*& s = m_istruzioni[sql];
        if (!s && sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            fallito(sql);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return s;
    }

    // A statement that returns no row run, and reset for the next use with
    // its parameters kept.
    void passo(sqlite3_stmt* s)
    {
        if (sqlite3_step(s) != SQLITE_DONE)
            fallito(sqlite3_sql(s));
        sqlite3_reset(s);
    }

    // The rows `s` finds with its parameters bound, read in a transaction of
    // their own: the bytes of their first column.
    int trova(sqlite3_stmt* s)
    {
        esegui("BEGIN");
        int byte = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            byte += sqlite3_column_bytes(s, 0);
        sqlite3_reset(s);
        esegui("COMMIT");
        return byte;
    }

    // Every statement reset: none holds a read open (the log's mode changes
    // only outside any).
    void fineLetture()
    {
        for (auto& [testo, s] : m_istruzioni)
            sqlite3_reset(s);
    }

    // The rows the last statement changed.
    int modificate() const { return sqlite3_changes(m_db); }

private:
    [[noreturn]] void fallito(const char* cosa)
    {
        std::printf("SQL error: %s in %s\n", sqlite3_errmsg(m_db), cosa);
        std::fflush(stdout);
        std::abort();
    }

    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_istruzioni;
};

// A record, or one of its fields, bound as the bytes it has in its file.
template <class R>
void legaRecord(sqlite3_stmt* s, int i, const R& r)
{
    sqlite3_bind_blob(s, i, &r, sizeof(R), SQLITE_TRANSIENT);
}

} // namespace bench
