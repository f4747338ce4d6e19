#include "core/UACCESSO.h"

#include "core/UDATI_AVVIO.h"
#include "core/UPASSWORD.h"
#include "core/UPRINCIPALE.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>

QList<QAction*> AZIONI_PRINCIPALI(const QObject& finestra)
{
    static const QRegularExpression nomeAzione(QStringLiteral("^Action[0-9]+$"));
    QList<QAction*> azioni;
    for (QAction* azione : finestra.findChildren<QAction*>()) {
        if (nomeAzione.match(azione->objectName()).hasMatch())
            azioni.append(azione);
    }
    return azioni;
}

namespace {

// "&&" shows one "&"; a single "&" marks the accelerator.
QString senzaAcceleratore(const QString& testo)
{
    QString visibile;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == QLatin1Char('&') && ++i >= testo.size())
            break;
        visibile += testo[i];
    }
    return visibile;
}

struct PostoNelMenu {
    QString percorso;
    int ordine;
};

// Where each action first stands in the menus of the tab pages, in the order
// they are on screen.
QHash<const QAction*, PostoNelMenu> postiNeiMenu(const TFPRINCIPALE& finestra)
{
    QHash<const QAction*, PostoNelMenu> posti;
    const auto percorri = [&](auto&& self, const QList<QAction*>& voci, const QString& sopra) -> void {
        for (const QAction* voce : voci) {
            if (voce->isSeparator())
                continue;
            const QString percorso = sopra + QStringLiteral(" › ") + senzaAcceleratore(voce->text());
            if (voce->menu())
                self(self, voce->menu()->actions(), percorso);
            else if (!posti.contains(voce))
                posti.insert(voce, {percorso, static_cast<int>(posti.size())});
        }
    };
    const QTabWidget* pagine = finestra.PageControl1;
    for (int i = 0; pagine && i < pagine->count(); ++i) {
        if (const auto* barra = pagine->widget(i)->findChild<QMenuBar*>())
            percorri(percorri, barra->actions(), pagine->tabText(i).trimmed());
    }
    return posti;
}

} // namespace

AZIONE_MENU DESCRIVI_AZIONE(const QAction& azione)
{
    return {azione.objectName(), senzaAcceleratore(azione.text()), azione.property("Category").toString()};
}

std::vector<AZIONE_MENU> AZIONI_MENU()
{
    std::vector<AZIONE_MENU> azioni;
    if (!FPRINCIPALE)
        return azioni;
    const QHash<const QAction*, PostoNelMenu> posti = postiNeiMenu(*FPRINCIPALE);
    for (const QAction* azione : AZIONI_PRINCIPALI(*FPRINCIPALE)) {
        AZIONE_MENU descritta = DESCRIVI_AZIONE(*azione);
        if (const auto posto = posti.find(azione); posto != posti.end()) {
            descritta.percorso = posto->percorso;
            descritta.ordine = posto->ordine;
        }
        azioni.push_back(std::move(descritta));
    }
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
    const std::vector<bool> permesse = dati::APPLICA_PERMESSI(NUMERO_UTENTE, E_AMMINISTRATORE(), descritte);
    for (qsizetype i = 0; i < azioni.size(); ++i)
        azioni[i]->setEnabled(permesse[static_cast<std::size_t>(i)]);
}

void COLLEGA_ACCESSO(TFPRINCIPALE& finestra)
{
    finestra.attivazione.accesso = [] { return MOSTRA_FPASSWORD(); };
    finestra.attivazione.applicaPermessi = [&finestra] { APPLICA_PERMESSI(AZIONI_PRINCIPALI(finestra)); };
    finestra.attivazione.caricaDatiAvvio = [] { CARICA_DATI_AVVIO(); };
}
