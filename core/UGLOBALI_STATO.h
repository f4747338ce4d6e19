#pragma once

// The state of the running program shared by all forms: size limits, login, print mode.

#include <QChar>

#include <cstdint>

// The largest size of the resizable forms: the screen less 50 pixels across and
// 100 down, set when the main window is created.
inline std::int32_t LARGHEZZA_MASSIMA_FORM = 0;
inline std::int32_t ALTEZZA_MASSIMA_FORM = 0;

// A user has logged in; never reset during a run.
inline bool ACCESSO_OK = false;

// The print mode of the sales-document printer: ' ' preview, 'R' a PDF file without preview.
inline QChar MODO_STAMPA = QLatin1Char(' ');
