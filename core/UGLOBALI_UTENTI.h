#pragma once

// The users file with its scrambled names and passwords, the logged-in user, and
// the per-user rights files of the menu actions.

#include "UGLOBALI_TABELLE.h"
#include "URECORD.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Names and passwords have 14 characters and compare blank-filled, byte by byte.
constexpr int LUNGHEZZA_UTENTE = 14;

struct REC_UTENTE {
    std::int32_t NUMERO;                          // 1 the administrator; names the rights file
    std::int32_t NOME[LUNGHEZZA_UTENTE];          // character code x COSTANTE_NOME
    std::int32_t PASSWORD[LUNGHEZZA_UTENTE];      // character code x COSTANTE_PASSWORD
};
static_assert(sizeof(REC_UTENTE) == 116);
CHECK_OFFSET(REC_UTENTE, NUMERO, 0);
CHECK_OFFSET(REC_UTENTE, NOME, 4);
CHECK_OFFSET(REC_UTENTE, PASSWORD, 60);

// The users file is readable only with the constants that wrote it.
constexpr std::int32_t COSTANTE_NOME = 7793;
constexpr std::int32_t COSTANTE_PASSWORD = 9157;
static_assert(COSTANTE_NOME != COSTANTE_PASSWORD && 255LL * COSTANTE_PASSWORD <= INT32_MAX
              && 255LL * COSTANTE_NOME <= INT32_MAX);

inline const QString NOME_AMMINISTRATORE = QStringLiteral("AMMINISTRATORE");
inline const QString PASSWORD_AMMINISTRATORE = QStringLiteral("PLOVK_ZUMHARIT");

// The logged-in user, set once by the login: his name blank-filled to 14
// characters and his number.
inline QString UTENTE_CORRENTE;
inline std::int32_t NUMERO_UTENTE = 0;

inline REC_UTENTE UTENTE_LETTO; // read buffer of the users file

// A name or a password as the users file compares it: cut or blank-filled to 14.
QString A_14(const QString& testo);

// The logged-in user is the administrator, who alone manages users and rights.
bool E_AMMINISTRATORE();

// DATI_GEN/"TORVENAL.CCS"; DATI_GEN/<number>.FNZ; TEMP/"LAST.TXT".
QString PERCORSO_UTENTI();
QString PERCORSO_PERMESSI(std::int32_t numero);
QString PERCORSO_ULTIMO_UTENTE();

// Scrambles the first 14 characters of name and password into UTENTE_LETTO,
// whose NUMERO stays as it is; DECODIFICA_UTENTE reads them back.
void CODIFICA_UTENTE(const QString& nome, const QString& password);
void DECODIFICA_UTENTE(QString& nome, QString& password);

// An action of the main window's menu, as its rights row names it.
struct AZIONE_MENU {
    QString nome;      // "Action126"
    QString caption;   // the text of its menu item
    QString categoria; // the menu it stands in; empty for an item placed on a bar
    QString percorso;  // "Tab › Menu › Submenu › Caption"; empty for an action in no menu
    int ordine = -1;   // its place in the menus, tab after tab; -1 for an action in no menu
};

namespace dati {

// A user unscrambled: name and password of 14 characters.
struct UTENTE {
    std::int32_t numero = 0;
    QString nome;
    QString password;
};

REC_UTENTE CODIFICA_UTENTE(std::int32_t numero, const QString& nome, const QString& password);
UTENTE DECODIFICA_UTENTE(const REC_UTENTE& r);

// Every user in file order. A missing users file is an error.
std::vector<UTENTE> LEGGI_UTENTI();

// The users of the login: nothing when the file is missing or empty, the first run.
std::optional<std::vector<UTENTE>> UTENTI_PER_ACCESSO();

// The first run: the users file anew with the administrator and his default password.
void CREA_FILE_UTENTI();

// The user with this name and password (compared as 14 characters).
std::optional<UTENTE> CERCA_UTENTE(const QString& nome, const QString& password);
bool PASSWORD_GIUSTA(const QString& nome, const QString& password);

// Under the users file's lock: the record of name and current password gets the
// new password. False, and nothing written, when no record has both.
bool CAMBIA_PASSWORD(const QString& nome, const QString& attuale, const QString& nuova);

// Under the lock: a user not yet in the file is inserted in name order with the
// highest number plus 1 and his name as first password; an existing user is left
// as he is. Returns the user's number.
std::int32_t ABILITA_UTENTE(const QString& nome);

// Under the lock, in one unit of work: for each name the first user of that name
// is removed and his rights file emptied.
void CANCELLA_UTENTI(const QStringList& nomi);

// A rights row of an action: name and caption followed by blanks, the category
// only when given (the new-user form's rows); numbers 0 but CHIRIF.
REC_TABELLA RIGA_PERMESSO(const AZIONE_MENU& azione, bool conCategoria, std::int32_t chirif);

// Which actions the user may run, in the order given: a row whose trimmed name is
// the action's decides (CHIRIF 1), and the administrator may run everything. Rows
// for actions the file lacks are appended, disabled (enabled for the administrator).
// A missing rights file is created.
std::vector<bool> APPLICA_PERMESSI(std::int32_t numero, bool amministratore, const std::vector<AZIONE_MENU>& azioni);

// One row per action, CHIRIF 0, in byte order of the names (equal names keep
// their order); the rows of the existing user's enabled actions get CHIRIF 1.
std::vector<REC_TABELLA> PERMESSI_POSSIBILI(const std::vector<AZIONE_MENU>& azioni,
                                            std::optional<std::int32_t> utenteEsistente);

// A line of the new-user form's list: the row it stands for and its text.
struct VOCE_PERMESSO {
    std::size_t riga;
    QString testo;
};

// The rows as the administrator reads them: each as its menu path, in the order
// of the menus, then the actions in no menu (category › caption) in row order.
std::vector<VOCE_PERMESSO> VOCI_PERMESSI(const std::vector<REC_TABELLA>& righe,
                                         const std::vector<AZIONE_MENU>& azioni);

} // namespace dati
