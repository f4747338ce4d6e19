#pragma once

// The update check after the login: the date of the installed version against the
// date the maker publishes, and the offer to start the updater.

#include <QString>

#include <optional>

class TFPRINCIPALE;

// Where the maker publishes "VERS_TORVENAL.DAT" of the latest version.
inline QString INDIRIZZO_AGGIORNAMENTI = QStringLiteral("https://www.torvenal.it/aggiornamenti/");

// The separate program that installs a new version.
inline const QString AGGIORNATORE = QStringLiteral("AGGIORNAMENTO.EXE");

// "VERS_TORVENAL.DAT" in CARTELLA_DATI_GEN: the date of the installed version.
QString PERCORSO_VERSIONE_INSTALLATA();

// The date of the installed version; nothing when its file is missing or holds no
// whole date. A file that cannot be read throws files::FileError.
std::optional<double> LEGGI_VERSIONE_INSTALLATA();

// Compares the installed version with the published one and, when a later one is
// published and the user accepts, starts the updater and ends the program once
// the activation under way is over. Network failures are silent.
void CONTROLLA_AGGIORNAMENTO();

// Makes CONTROLLA_AGGIORNAMENTO the step that follows a successful login.
void COLLEGA_CONTROLLO_AGGIORNAMENTO(TFPRINCIPALE& principale);
