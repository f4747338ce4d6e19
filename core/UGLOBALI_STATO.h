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

// The default of the gift-with-VAT box of new document lines, reloaded at every
// activation of the main window.
inline bool OMAGGIO_CON_IVA = false;

// The print mode of the sales-document printer: ' ' preview, 'R' a PDF file without preview.
inline QChar MODO_STAMPA = QLatin1Char(' ');

// The mode a menu action hands the form it opens: the action's tag for editors,
// searches, exports and printing, or a fixed value chosen by the handler.
inline std::int32_t MODO = 0;

// The operation asked of a chooser or a multi-table editor: the action's tag.
inline std::int32_t MODO_SCELTA = 0;

// True when a form was opened from the main menu, false when another form opened
// it; a table editor opened from the menu stays open after a save.
inline bool DA_MENU = false;

// Set by the stop button of a form run once per item of a batch; the batch clears
// it before its loop and ends when it is set.
inline bool INTERROMPI = false;

// The warehouse a stock function works on: PRINCIPALE the main warehouse,
// DEPOSITO the deposit in DEPOSITO_CORRENTE. The party chooser reads in it the
// letter of the operation the menu chose.
struct TipoMagazzino {
    static constexpr char PRINCIPALE = 'M';
    static constexpr char DEPOSITO = 'D';
    static constexpr char CANCELLA_DITTA = 'C';
    static constexpr char LISTINO_CLIENTE = 'L';
    static constexpr char CANCELLA_LISTINO = 'l';
    static constexpr char IVA_LISTINO = 'I';
    static constexpr char STAMPA_LISTINO = 's';

    char lettera = '\0';

    TipoMagazzino& operator=(char nuova)
    {
        lettera = nuova;
        return *this;
    }
    operator char() const { return lettera; }
};
inline TipoMagazzino TIPO_MAGAZZINO;
