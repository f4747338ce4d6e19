/*
 * Keeps the program's users in one file of fixed records and each user's menu rights in a file
 * named by his number. Names and passwords go through the same two conversions, to 14 bytes
 * multiplied by a constant and back, so every lookup compares blank-filled text. The functions
 * that change an existing users file take its lock before they read it, because they then write by
 * record position. The rights functions match rows to menu actions by name: one decides what a
 * user may run and completes his file, the others prepare the rows and texts of a list.
 */
#include "UGLOBALI_UTENTI.h"

#include "UGLOBALI_CARTELLE.h"

#include "platform/files/Cp1252.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>

using files::joinPath;

QString A_14(const QString& testo)
{
    return testo.leftJustified(LUNGHEZZA_UTENTE, QLatin1Char(' '), true);
}

bool E_AMMINISTRATORE()
{
    // Compares without A_14 because the administrator's name fills exactly 14 characters, so its
    // blank-filled form is the name itself.
    return UTENTE_CORRENTE == NOME_AMMINISTRATORE;
}

QString PERCORSO_UTENTI()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("TORVENAL.CCS"));
}

QString PERCORSO_PERMESSI(std::int32_t numero)
{
    return joinPath(CARTELLA_DATI_GEN, QString::number(numero) + QStringLiteral(".FNZ"));
}

QString PERCORSO_ULTIMO_UTENTE()
{
    return joinPath(CARTELLA_TEMP, QStringLiteral("LAST.TXT"));
}

void CODIFICA_UTENTE(const QString& nome, const QString& password)
{
    // The number is read from the buffer before the assignment replaces the whole record, which is
    // how it survives.
    UTENTE_LETTO = dati::CODIFICA_UTENTE(UTENTE_LETTO.NUMERO, nome, password);
}

void DECODIFICA_UTENTE(QString& nome, QString& password)
{
    const dati::UTENTE u = dati::DECODIFICA_UTENTE(UTENTE_LETTO);
    nome = u.nome;
    password = u.password;
}

namespace {

// The 14 Windows-1252 bytes of a name or password; the fields admit no other character.
std::string byte14(const QString& testo)
{
    // A_14 gives exactly 14 characters, so the loop below can index both strings without a length
    // check.
    const QString t = A_14(testo);
    std::string out(LUNGHEZZA_UTENTE, ' ');
    for (int i = 0; i < LUNGHEZZA_UTENTE; ++i)
        out[static_cast<std::size_t>(i)] = files::cp1252Byte(t[i]).value_or('?');
    return out;
}

// Undoes the multiplication by an exact division: "A" is code 65, stored in a name as 65 x 7793 =
// 506545, and 506545 / 7793 gives 65 again. The constant must be the one of the field being read.
// The blanks that fill the field stay in the result.
QString testo14(const std::int32_t (&codici)[LUNGHEZZA_UTENTE], std::int32_t costante)
{
    std::string b(LUNGHEZZA_UTENTE, ' ');
    for (int i = 0; i < LUNGHEZZA_UTENTE; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<unsigned char>(codici[i] / costante));
    return files::fromCp1252(b);
}

// The users file as the user forms and the login's confirmation open it: a missing
// one is an error, not an empty file.
struct FileUtenti : files::RecordFile<REC_UTENTE> {
    FileUtenti()
        : RecordFile(PERCORSO_UTENTI(), IfMissing::ReadEmpty)
    {
        if (!exists())
            throw files::FileError(path(), QStringLiteral("open"), ENOENT);
    }
};

// Both sides are compared as 14 bytes, so `nome` must come from byte14; a name still unfilled
// would not match.
bool stessoNome(const REC_UTENTE& r, const std::string& nome)
{
    return byte14(dati::DECODIFICA_UTENTE(r).nome) == nome;
}

} // namespace

namespace dati {

REC_UTENTE CODIFICA_UTENTE(std::int32_t numero, const QString& nome, const QString& password)
{
    const std::string n = byte14(nome);
    const std::string p = byte14(password);
    REC_UTENTE r{};
    r.NUMERO = numero;
    for (std::size_t i = 0; i < LUNGHEZZA_UTENTE; ++i) {
        // The cast keeps codes above 127 positive where char is signed: "à" is byte 224 and is
        // stored as 224 x 7793 = 1745632, not as a negative number.
        r.NOME[i] = static_cast<unsigned char>(n[i]) * COSTANTE_NOME;
        r.PASSWORD[i] = static_cast<unsigned char>(p[i]) * COSTANTE_PASSWORD;
    }
    return r;
}

UTENTE DECODIFICA_UTENTE(const REC_UTENTE& r)
{
    return {r.NUMERO, testo14(r.NOME, COSTANTE_NOME), testo14(r.PASSWORD, COSTANTE_PASSWORD)};
}

std::vector<UTENTE> LEGGI_UTENTI()
{
    std::vector<UTENTE> utenti;
    for (const REC_UTENTE& r : FileUtenti().readAll())
        utenti.push_back(DECODIFICA_UTENTE(r));
    return utenti;
}

std::optional<std::vector<UTENTE>> UTENTI_PER_ACCESSO()
{
    // Read without FileUtenti, whose constructor throws on a missing file: here that case must
    // reach the login as an empty result.
    const auto record = files::readRecords<REC_UTENTE>(PERCORSO_UTENTI());
    if (record.empty())
        return std::nullopt;
    std::vector<UTENTE> utenti;
    for (const REC_UTENTE& r : record)
        utenti.push_back(DECODIFICA_UTENTE(r));
    return utenti;
}

void CREA_FILE_UTENTI()
{
    files::writeRecords(PERCORSO_UTENTI(),
                        std::vector<REC_UTENTE>{CODIFICA_UTENTE(1, NOME_AMMINISTRATORE, PASSWORD_AMMINISTRATORE)});
}

std::optional<UTENTE> CERCA_UTENTE(const QString& nome, const QString& password)
{
    // The arguments are filled once to the form the decoded records have: "Rossi" gets 9 blanks.
    // The comparison is case-sensitive, so "rossi" is another name.
    const QString n = A_14(nome);
    const QString p = A_14(password);
    for (const UTENTE& u : LEGGI_UTENTI()) {
        if (u.nome == n && u.password == p)
            return u;
    }
    return std::nullopt;
}

bool PASSWORD_GIUSTA(const QString& nome, const QString& password)
{
    return CERCA_UTENTE(nome, password).has_value();
}

bool CAMBIA_PASSWORD(const QString& nome, const QString& attuale, const QString& nuova)
{
    // Locked before the read, so that position i still belongs to the same record when it is
    // written; an insertion or removal in between would shift it.
    BloccoFile blocco(PERCORSO_UTENTI());
    FileUtenti f;
    const std::vector<REC_UTENTE> tutti = f.readAll();
    const QString n = A_14(nome);
    const QString p = A_14(attuale);
    for (std::size_t i = 0; i < tutti.size(); ++i) {
        const UTENTE u = DECODIFICA_UTENTE(tutti[i]);
        if (u.nome == n && u.password == p) {
            // The number is carried over because it names the user's rights file; a new password
            // longer than 14 characters is cut.
            f.write(static_cast<std::int64_t>(i), CODIFICA_UTENTE(u.numero, n, nuova));
            return true;
        }
    }
    return false;
}

// One pass finds the highest number, a user already of that name and the first greater name. With
// AMMINISTRATORE 1, ANNA 2 and MARIO 3, enabling LUCA inserts him at position 2, before MARIO,
// with number 4. When no name is greater he goes at the end.
std::int32_t ABILITA_UTENTE(const QString& nome)
{
    const std::string chiave = byte14(nome);
    BloccoFile blocco(PERCORSO_UTENTI());
    FileUtenti f;
    const std::vector<REC_UTENTE> tutti = f.readAll();
    std::int32_t massimo = 0;
    std::optional<std::int32_t> esistente;
    std::optional<std::size_t> primoMaggiore;
    for (std::size_t i = 0; i < tutti.size(); ++i) {
        massimo = std::max(massimo, tutti[i].NUMERO);
        const std::string n = byte14(DECODIFICA_UTENTE(tutti[i]).nome);
        if (n == chiave && !esistente)
            esistente = tutti[i].NUMERO;
        // Order is by byte value, not alphabetical: lower-case letters come after all the
        // capitals, and accented ones after both.
        if (n > chiave && !primoMaggiore)
            primoMaggiore = i;
    }
    if (esistente)
        return *esistente;
    // The first password is the user's name.
    const REC_UTENTE nuovo = CODIFICA_UTENTE(prossimoId(massimo, f.path()), nome, nome);
    f.insert(static_cast<std::int64_t>(primoMaggiore.value_or(tutti.size())), nuovo);
    return nuovo.NUMERO;
}

// A number can come back: once the user with the highest one is removed, ABILITA_UTENTE gives it
// to the next new user. Emptying the rights file keeps him from inheriting the rows of the removed
// one.
void CANCELLA_UTENTI(const QStringList& nomi)
{
    BloccoFile blocco(PERCORSO_UTENTI());
    files::UnitOfWork lavoro;
    FileUtenti f;
    std::vector<REC_UTENTE> dopo = f.readAll();
    for (const QString& nome : nomi) {
        const std::string chiave = byte14(nome);
        // The search runs on the list already shortened, so a name given twice removes a second
        // record if the file holds one.
        const auto trovato =
            std::find_if(dopo.begin(), dopo.end(), [&](const REC_UTENTE& r) { return stessoNome(r, chiave); });
        if (trovato == dopo.end())
            continue; // removed meanwhile by another workstation
        // The rights file is emptied, not erased.
        files::writeRecords(PERCORSO_PERMESSI(trovato->NUMERO), std::vector<REC_TABELLA>{});
        dopo.erase(trovato);
    }
    // The users file is rewritten once, after all the names, and the commit follows the last write
    // so that it covers the rights files too.
    f.replaceAll(dopo);
    lavoro.commit();
}

REC_TABELLA RIGA_PERMESSO(const AZIONE_MENU& azione, bool conCategoria, std::int32_t chirif)
{
    REC_TABELLA riga = nuovo<REC_TABELLA>();
    // The blanks after the name are part of what is stored: APPLICA_PERMESSI trims them before
    // comparing, while PERMESSI_POSSIBILI compares the whole field, filling included.
    riga.STR200 = azione.nome + QString(63, QLatin1Char(' '));
    riga.STR240 = azione.caption + QString(64, QLatin1Char(' '));
    if (conCategoria)
        riga.STR250 = azione.categoria + QString(63, QLatin1Char(' '));
    riga.CHIRIF = chirif;
    return riga;
}

// The result has one entry per action, at the same position. If the file holds A with 1 and B with
// 0, and the actions are A, B and C, an ordinary user gets true, false, false and a row C with 0
// is appended. The administrator gets three times true and a row C with 1, while his row B stays
// 0.
std::vector<bool> APPLICA_PERMESSI(std::int32_t numero, bool amministratore, const std::vector<AZIONE_MENU>& azioni)
{
    files::RecordFile<REC_TABELLA> f(PERCORSO_PERMESSI(numero));
    const std::vector<REC_TABELLA> righe = f.readAll();
    std::vector<REC_TABELLA> aggiunte;
    std::vector<bool> permesse;
    permesse.reserve(azioni.size());
    for (const AZIONE_MENU& azione : azioni) {
        const auto nome = files::toCp1252(azione.nome).value_or(std::string());
        // The first matching row decides; later ones, two workstations' appends, do not.
        const auto riga = std::find_if(righe.begin(), righe.end(),
                                       [&](const REC_TABELLA& r) { return r.STR200.trimmedBytes() == nome; });
        if (riga != righe.end()) {
            permesse.push_back(riga->CHIRIF == 1 || amministratore);
        } else {
            aggiunte.push_back(RIGA_PERMESSO(azione, false, amministratore ? 1 : 0));
            permesse.push_back(amministratore);
        }
    }
    // Missing rows are added at the end in one call; rows already in the file are never rewritten.
    if (!aggiunte.empty())
        f.appendRaw(aggiunte.data(), static_cast<std::int64_t>(aggiunte.size()));
    return permesse;
}

std::vector<REC_TABELLA> PERMESSI_POSSIBILI(const std::vector<AZIONE_MENU>& azioni,
                                            std::optional<std::int32_t> utenteEsistente)
{
    std::vector<REC_TABELLA> righe;
    for (const AZIONE_MENU& azione : azioni)
        righe.push_back(RIGA_PERMESSO(azione, true, 0));
    std::stable_sort(righe.begin(), righe.end(), [](const REC_TABELLA& a, const REC_TABELLA& b) {
        return a.STR200.bytes() < b.STR200.bytes();
    });
    if (!utenteEsistente)
        return righe;
    std::vector<REC_TABELLA> suoi;
    try {
        suoi = files::readRecords<REC_TABELLA>(PERCORSO_PERMESSI(*utenteEsistente));
    } catch (const files::FileError&) {
        return righe; // a rights file that cannot be read leaves every action unticked
    }
    // Only rows with CHIRIF 1 count, and each ticks every listed row of the same name. A row for
    // an action not in the list has no effect.
    for (const REC_TABELLA& suo : suoi) {
        if (suo.CHIRIF != 1)
            continue;
        for (REC_TABELLA& riga : righe) {
            if (riga.STR200.bytes() == suo.STR200.bytes())
                riga.CHIRIF = 1;
        }
    }
    return righe;
}

std::vector<VOCE_PERMESSO> VOCI_PERMESSI(const std::vector<REC_TABELLA>& righe,
                                         const std::vector<AZIONE_MENU>& azioni)
{
    // Holds pointers into `azioni`, which must stay unchanged while the map is used. Of two
    // actions with the same name the later one is kept.
    QHash<QString, const AZIONE_MENU*> perNome;
    for (const AZIONE_MENU& azione : azioni)
        perNome.insert(azione.nome, &azione);
    struct Voce {
        int ordine;
        VOCE_PERMESSO voce;
    };
    std::vector<Voce> voci;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        // An unknown name gives a null pointer, and its row is then described by its own category
        // and caption.
        const AZIONE_MENU* azione = perNome.value(righe[i].STR200.text().trimmed());
        if (azione && azione->ordine >= 0) {
            voci.push_back({azione->ordine, {i, azione->percorso}});
            continue;
        }
        const QString categoria = righe[i].STR250.text().trimmed();
        const QString caption = righe[i].STR240.text().trimmed();
        // The highest int puts these rows after every action that has a place in the menus. Rows
        // of order 7, none and 3 come out as rows 2, 0 and 1, and `riga` still holds the index
        // into `righe`.
        voci.push_back({std::numeric_limits<int>::max(),
                        {i, categoria.isEmpty() ? caption : categoria + QStringLiteral(" › ") + caption}});
    }
    std::stable_sort(voci.begin(), voci.end(), [](const Voce& a, const Voce& b) { return a.ordine < b.ordine; });
    std::vector<VOCE_PERMESSO> risultato;
    risultato.reserve(voci.size());
    for (Voce& v : voci)
        risultato.push_back(std::move(v.voce));
    return risultato;
}

} // namespace dati
