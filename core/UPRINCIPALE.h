#pragma once

// The main window: eight tab pages, each a menu bar over a background picture.

#include "core/USERVIZI.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QMenuBar;
class QStatusBar;
class QTabWidget;

// What the e-invoicing subsystem finishes at start of the work a crashed run
// left: the files handed over to the intermediary that no register records.
inline Servizio<void()> SERVIZIO_CONSEGNE_INTERROTTE{"SERVIZIO_CONSEGNE_INTERROTTE"};

class TFPRINCIPALE : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPRINCIPALE(QWidget* parent = nullptr);
    ~TFPRINCIPALE() override;

    // Fixes the folder globals and creates the missing folders, undoes the file
    // work a crashed run left half done (and clears its leftovers in the
    // temporary folder), records the e-invoices it handed over unrecorded
    // (SERVIZIO_CONSEGNE_INTERROTTE, when installed), loads the pictures and
    // shows "Doc.Trasporto".
    // False when another program already works in the temporary folder of this
    // workstation: the user is told and the end of the program is requested.
    bool FormCreate();

    // The activation sequence: at start, and each time the last open modal form closes.
    void FormActivate();

    // The steps of the activation that the login, update and start-up units supply.
    struct PassiAttivazione {
        std::function<bool()> accesso;               // shows the login; true when a user logged in
        std::function<void()> controllaAggiornamenti; // right after a successful login
        std::function<void()> applicaPermessi;       // the logged-in user's action rights
        std::function<void()> caricaDatiAvvio;       // last step of every activation
    };
    PassiAttivazione attivazione;

    // Runs before the own handler of every action executed from the menu, then
    // runs that handler; a failed file operation ends it in the error box.
    void A_MENUMANAGER(QAction* azione);

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    QWidget* TabSheet5;
    QWidget* TabSheet6;
    QWidget* TabSheet7;
    QWidget* TabSheet8;
    QLabel* IMPRODUZIONI;
    QLabel* IMCOSTI;
    QLabel* IMMAGAZZINI;
    QLabel* IMTRASPORTO;
    QLabel* IMVENDITE;
    QLabel* IMSDI;
    QLabel* IMREGISTRI;
    QLabel* IMDATIGEN;
    QMenuBar* ActionMainMenuBar1;
    QMenuBar* ActionMainMenuBar2;
    QMenuBar* ActionMainMenuBar3;
    QMenuBar* ActionMainMenuBar4;
    QMenuBar* ActionMainMenuBar5;
    QMenuBar* ActionMainMenuBar6;
    QMenuBar* ActionMainMenuBar7;
    QMenuBar* ActionMainMenuBar8;
    QActionGroup* ActionManager1; // owns every action of the menu bars
    QStatusBar* StatusBar1;

protected:
    bool event(QEvent* event) override;

private:
    void creaPagine();
    void creaAzioni();
    bool creaCartelle(); // false when another program holds the temporary folder
    void caricaImmagini();

    bool m_attivazioneInCorso = false;
};

inline TFPRINCIPALE* FPRINCIPALE = nullptr;

// Ends the program once the event loop is reached again: the sequence under way
// (an activation, a handler) runs to its end first.
void TERMINA_PROGRAMMA();
