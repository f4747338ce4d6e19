/*
 * Decides which of the main window's actions are enabled for the logged-in user. COLLEGA_ACCESSO()
 * installs the steps as callbacks in the window, which runs them during its activation. The rights
 * step collects the window's actions by object name, describes them, and enables them by the
 * answer of dati::APPLICA_PERMESSI(). AZIONI_MENU() gives similar descriptions from the action
 * table, with no window needed.
 */
#include "core/UACCESSO.h"

#include "core/UAZIONI.h"
#include "core/UDATI_AVVIO.h"
#include "core/UPASSWORD.h"
#include "core/UPRINCIPALE.h"

#include <QAction>
#include <QRegularExpression>

QList<QAction*> AZIONI_PRINCIPALI(const QObject& finestra)
{
    // Anchored at both ends: "Action12" matches, "Action" and "Action12b" do not.
    static const QRegularExpression nomeAzione(QStringLiteral("^Action[0-9]+$"));
    QList<QAction*> azioni;
    for (QAction* azione : finestra.findChildren<QAction*>()) {
        if (nomeAzione.match(azione->objectName()).hasMatch())
            azioni.append(azione);
    }
    return azioni;
}

AZIONE_MENU DESCRIVI_AZIONE(const QAction& azione)
{
    return {azione.objectName(), SENZA_ACCELERATORE(azione.text()), azione.property("Category").toString()};
}

std::vector<AZIONE_MENU> AZIONI_MENU()
{
    std::vector<AZIONE_MENU> azioni;
    for (const AZIONE& azione : ELENCO_AZIONI())
        azioni.push_back({azione.nome(), SENZA_ACCELERATORE(azione.testo()), CATEGORIA_AZIONE(azione.numero),
                          PERCORSO_AZIONE(azione.numero), ORDINE_AZIONE(azione.numero)});
    return azioni;
}

void APPLICA_PERMESSI(const QList<QAction*>& azioni)
{
    // Disabled first: should the rights file fail, nothing stays enabled.
    std::vector<AZIONE_MENU> descritte;
    for (QAction* azione : azioni) {
        azione->setEnabled(false);
        descritte.push_back(DESCRIVI_AZIONE(*azione));
    }
    // The answer is matched by position: `descritte` must keep the order of `azioni`, one entry
    // for each.
    const std::vector<bool> permesse = dati::APPLICA_PERMESSI(NUMERO_UTENTE, E_AMMINISTRATORE(), descritte);
    for (qsizetype i = 0; i < azioni.size(); ++i)
        azioni[i]->setEnabled(permesse[static_cast<std::size_t>(i)]);
}

void COLLEGA_ACCESSO(TFPRINCIPALE& finestra)
{
    finestra.attivazione.accesso = [] { return MOSTRA_FPASSWORD(); };
    // The actions are looked up anew at each call, not when the callback is installed.
    finestra.attivazione.applicaPermessi = [&finestra] { APPLICA_PERMESSI(AZIONI_PRINCIPALI(finestra)); };
    finestra.attivazione.caricaDatiAvvio = [] { CARICA_DATI_AVVIO(); };
}
