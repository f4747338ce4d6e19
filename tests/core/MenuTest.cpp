/*
 * Exercises the main form's menus from the built menu bars down to the globals a form finds when
 * it opens. The structure tests turn the bars into text, maps and sets and compare them with an
 * expected tree and the action table. The behaviour tests write a known state into the globals and
 * work files, trigger an action, let a scripted dialog close what opens, and compare the state
 * seen there with the one computed from a table row. Globals and form registrations outlive a
 * single action, so a test must impose its state before triggering and remove its registrations at
 * the end.
 */
#include "core/UAZIONI.h"
#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI.h"
#include "core/UINFO.h"
#include "core/UINTESTAZIONE.h"
#include "core/ULISTVIEW.h"
#include "core/UNUOVAPASSWORD.h"
#include "core/UPRINCIPALE.h"
#include "core/USALVADATI.h"
#include "core/USEGNAPOSTO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/ListView.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <set>
#include <vector>

using files::joinPath;

namespace {

// The menu bars as they must be: a line per menu or item of a bar, in its order;
// inside a menu the items are joined by ";" or, where a separator stands, by "|";
// a submenu's items stand in brackets; each item is its caption and its number.
const char* const ALBERO_ATTESO = R"ALBERO(
BAR 2
menu "Codificazioni": "Materie prime per le cotte" (29); "Articoli per il condizionamento e imballaggi" (30); "Prodotti finiti acquistati da altri, pronti per la rivendita" (31); "Cespiti e beni strumentali ammortizzabili" (32); "Altri costi o ricavi immateriali (servizi, lavori, utenze...)" (33); "Unità di birra finita di produzione propria" (34); "Composizioni, confezioni di unità" (35) | "Tabella Vuoti a rendere" (323) | "Descrizioni fasi di produzione e lavorazione" (36); "Tipi di birra da produrre" (37); "Ricette per tipo di birra" (38) | "Mostra la tabella delle codifiche" (389)
menu "Cotte": "Nuova cotta" (43); "Modifica cotta" (44); "Mostra/Nasconde cotta in elenco" (45); "Cancella cotta" (46) | "Aggiunte dopo la cotta" (277); "Modifica aggiunte" (278); "Cancella aggiunte" (279) | "Materie prime di una cotta" (352); "Calendario fasi di lavorazione" (49); "Ricerca cotte" (47); "Situazione cotte/condizionamenti" (48); "Totali cotte per tipo di birra" (50); "Totali materie prime impiegate nelle cotte" (51) | "Giacenze materie prime di una ricetta" (373) | "Costo di una cotta" (52); "Costo di un prodotto di una cotta" (53); "Imposta la tabella del calcolo dei costi di cotta" (54); "Preventivo costi cotta" (383)
menu "Condizionamento": "Carico da condizionamento cotta" (55); "Modifica condizionamento cotta" (56); "Cancella condizionamento cotta" (57) | "Mostra il condizionamento di una cotta" (58); "Ricerca i prodotti condizionati" (188)
menu "Ricondizionamenti": "Ricondizionamento" (345); "Modifica ricondizionamento" (346); "Cancella ricondizionamento" (347); "Mostra ricondizionamento" (348)
menu "Confezioni": "Carica confezioni" (69); "Modifica confezione" (70); "Cancella confezione" (71); "Mostra confezionamenti" (72)
menu "Tracciabilità alimentare": "Lotto di produzione propria" (73); "Prodotto acquistato da altri" (74)
BAR 1
menu "Carichi da DDT": "Nuovo carico da DDT" (213); "Modifica carico da DDT" (214); "Cancella carico da DDT" (215) | submenu "Fatture differite di DDT": ["Fattura differita di DDT" (221); "Modifica fattura differita di DDT" (222); "Cancella fattura differita di DDT" (223) | "Stampa una fattura differita" (224); "Stampa più fatture differite" (225) | "Ricerca fatture differite di DDT" (226); "Ricerca dettagli di fatture differite" (227); "Esporta i dati in CSV (excel)" (228)] | "Stampa carico da DDT" (216); "Stampa più carichi da DDT" (220) | "Ricerca carichi da DDT" (217); "Ricerca dettagli carichi da DDT" (218); "Esporta carichi da DDT in CSV" (219)
menu "Carichi da fatture": "Carico da fattura accompagnatoria" (234); "Modifica fattura accompagnatoria" (235); "Cancella fattura accompagnatoria" (236) | "Stampa una fattura accompagnatoria" (237); "Stampa più fatture accompagnatoria" (238) | "Ricerca fatture accompagnatorie" (239); "Ricerca dettagli fatture accomp." (240); "Esporta dati in CSV (excel)" (241)
menu "Carichi altri doc.": "Carico da altro documento (no fattura)" (242); "Modifica documento di acquisto" (243); "Cancella documento di acquisto" (244) | "Stampa un documento di acquisto" (245); "Stampa più documenti di acquisto" (246) | "Ricerca documenti di acquisto" (247); "Ricerca dettagli documenti di acquisto" (248); "Esporta dati in CSV (excel)" (249)
menu "Spese gestione": "Registra spesa di gestione " (250); "Modifica spesa di gestione" (251); "Cancella spesa di gestione" (252) | "Stampa spesa di gestione" (253); "Stampa più spese di gestione" (254) | "Ricerca spese di gestione" (255); "Ricerca dettagli spese" (256); "Esporta i dati in CSV (excel)" (257) | "Tabella Spese ricorsive" (258) | "Prospetto liquidaz. provvigioni" (298); "Segna le fatture provvigionate" (299)
menu "Pagamenti": "Registra pagamento" (229); "Modifica pagamento" (230); "Cancella pagamento" (231); "Ricerca pagamento" (232); "Ricerca pagamenti da effettuare" (233) | submenu "Note di Credito da fornitori": ["Registra Nota di Credito" (269); "Modifica Nota di Credito" (270); "Cancella Nota di Credito" (271) | "Stampa una Nota di Credito" (272); "Stampa più Note di Credito" (273) | "Ricerca Note di Credito" (274); "Ricerca dettagli Note di Credito" (275); "Estrai dati in CSV (excel)" (276)] | submenu "Tributi, altro non deducibile nè detraibile ": ["Registra pagamento tributi, altro" (259); "Modifica Tributi, altro" (260); "Cancella Tributi, altro" (261) | "Ricerca dettagli tributi, altro" (263)]
menu "Situazioni": "Ricerca tutti i costi" (265); "Ricerca dettagli di tutti i costi" (266); "Estrai i dati in CSV (excel)" (267)
BAR 7
menu "Deposito fiscale": "Giacenze di magazzino" (64); "Giacenza Birra in magazzino" (76); "Giacenza Materie Prime con note" (371); "Modifica la scadenza del lotto" (301) | "Carichi" (59); "Scarichi" (60); "Modifica carico/scarico" (61); "Cancella carico/scarico" (62) | "Ricerca i movimenti di magazzino" (63); "Giacenze dai movimenti di un periodo" (66); "Giacenze per Piano dei Conti" (362) | "Valore del magazzino vendite" (67); "Valore del magazzino acquisti" (360) | "Cambio di nomenclatura" (124); "Modifica il registro prima del 2019" (351); "Cancella i lotti esauriti" (68)
menu "Altri Depositi": "Giacenza di un deposito" (77); "Giacenze per Piano dei conti" (363); "Modifica la scadenza di un lotto" (302); "Tabella altri Depositi" (9) | "Ricerca i movimenti" (82); "Giacenza dai movimenti di un periodo" (83); "Valore della giacenza" (84) | submenu "Rinvenimenti o perdite in altri depositi": ["Rinvenimento / Carico" (367); "Perdita / Scarico" (368); "Modifica Carico/Scarico" (369); "Cancella Carico/Scarico" (370)]; "Cancella i lotti esauriti" (85)
menu "Ordini da evadere": "Accantona i prodotti ordinati" (280); "Modifica Ordine" (281); "Cancella Ordine" (282); "Importa Ordini da file" (374) | "Emette documento per la consegna Ordine " (289) | "Stampa un Ordine" (283); "Stampa più Ordini" (284); "Stampa Fattura Pro Forma di un ordine" (292) | "Giacenze dei prodotti accantonati" (288); "Cancella i lotti esauriti già accantonati" (377) | "Ricerca Ordini" (285); "Ricerca dettagli Ordini" (286); "Esporta i dati in CSV (excel)" (287) | "Compila Pro Forma senza scarico prodotti" (293); "Modifica Pro Forma senza scarico prodotti" (294); "Cancella Pro Forma" (295); "Stampa Pro Forma" (296); "Da Pro Forma a Ordine con accantonamento" (378)
menu "Situazioni": "Giacenza di tutti i magazzini" (262); "Giacenza per Piano dei conti tutti i mag." (364); "Giacenze per periodo" (388); "Ricerca i movimenti di tutti i magazzini" (264); "Ricerca i prodotti sotto scorta" (290); "Valore di tutti i magazzini vendite" (291); "Movimenti di carico/scarico per p. conti" (355); "Movimenti di carico/scarico in litri " (65); "Situazione prodotti venduti" (350); "Situazione HACCP" (268)
menu "Vuoti a rendere": "Situazione vuoti a rendere" (305) | "Registra Reso Vuoti" (306); "Modifica Reso Vuoti" (307); "Cancella Reso Vuoti" (308) | "Ricerca movimenti Vuoti a rendere" (309)
BAR 3
menu "XAB sede": "Nuovo XAB " (78) | "Modifica XAB" (80); "Cancella XAB" (81) | "Stampa di un XAB" (86); "Stampa più XAB" (20) | "Ricerca registro XAB" (87); "Ricerca dettagli XAB" (88) | "Stampa il reso di un XAB" (324); "Ricerca XAB con Resi" (90) | "Esporta i dati in CSV (excel)" (79) | "Riferimenti fattura emessa" (91) | "Imposta la stampa degli XAB" (92)
menu "DDT sede": "Nuovo DDT" (89) | "Modifica DDT" (93); "Cancella DDT" (94) | "Stampa di un DDT" (95); "Stampa più DDT" (96) | "Ricerca registro DDT" (97); "Ricerca dettagli DDT" (98) | "Stampa il reso di un DDT" (325); "Ricerca DDT con Resi" (99) | "Esporta i dati in CSV (excel)" (100) | "Riferimenti fattura emessa" (101) | "Imposta la stampa dei DDT" (102)
menu "DDT fuori sede": "Nuovo DDT fuori sede" (103) | "Modifica DDT fuori sede" (104); "Cancella DDT fuori sede" (105) | "Stampa di un DDT fuori sede" (106); "Stampa più DDT fuori sede" (107) | "Ricerca registro DDT fuori sede" (108); "Ricerca dettagli DDT fuori sede" (109) | "Stampa il reso di un DDT fuori sede" (326); "Ricerca DDT fuori sede con RESI" (110) | "Esporta i dati in CSV (excel)" (111) | "Riferimenti fattura emessa" (112) | "Imposta la stampa dei DDT" (113)
menu "Note di Consegna": "Registra Nota di Consegna" (114) | "Modifica Nota di consegna" (115); "Cancella Nota di Consegna" (116) | "Stampa una Nota di Consegna" (117); "Stampa più Note di Consegna" (118) | "Ricerca registro Note di Consegna" (119); "Ricerca dettagli Note di Consegna" (120) | "Stampa il reso di una nota di consegna" (327); "Ricerca Note di Consegna con RESI" (121) | "Esporta i dati in CSV (excel)" (328) | "Riferimenti Fattura emessa" (122) | "Imposta la stampa delle Note di Consegna" (123)
menu "Fatture Accompagnatorie": submenu "Su carta FISCALE": ["Nuova Fat.Acc. su carta fiscale" (126) | "Modifica Fat.Acc. carta fiscale" (125); "Cancella Fat.Acc. carta fiscale" (127) | "Stampa una Fat.Acc. su c.fisc." (128); "Stampa più Fat.Acc. su c.fisc." (129) | "Ricerca Fat.Acc. carta fiscale" (130); "Ricerca dettagli Fat.Acc. c.f." (131); "Esporta i dati in CSV (excel)" (133)] | submenu "Su carta SEMPLICE sede": ["Nuova Fat.Acc. su carta semplice Sede" (143) | "Modifica Fat.Acc. su carta semplice Sede" (144); "Cancella Fat.Acc. su carta semplice Sede" (145) | "Stampa una Fat.Acc. su carta semplice Sede" (146); "Stampa più Fat.Acc. su carta semplice Sede" (147) | "Ricerca Fat.Acc. su carta semplice Sede" (148); "Ricerca dettagli Fat.Acc. su c. semplice Sede" (149); "Esporta i dati in CSV (excel)" (150)] | submenu "Su carta Semplice fuori sede": ["Nuova Fat.Acc. su carta semplice Fuori Sede" (151) | "Modifica Fat.Acc. su carta semplice Fuori Sede" (152); "Cancella Fat.Acc. su carta semplice Fuori Sede" (153) | "Stampa una Fat.Acc. su c. semplice Fuori Sede" (154); "Stampa più Fat.Acc. su c. semplice Fuori Sede" (155) | "Ricerca Fat.Acc. su carta semplice Fuori Sede" (156); "Ricerca dettagli Fat.Acc. su c.sempl. Fuori Sede" (157); "Esporta i dati in CSV (excel)" (158)] | "Ricerca Fatture Accomp." (140); "Ricerca dettagli Fatt.Acc." (141); "Esporta i dati in CSV (excel)" (142) | "Impostazioni delle fatture" (132)
menu "Varie": "Stampa indirizzo spedizione" (321); "File per spedizioni" (379); "Situazione XAB-DDT non fatturati" (344)
BAR 6
menu "Fatture di XAB": "Fattura differita di XAB o Note di consegna" (174) | "Modifica fattura differita di XAB" (175); "Cancella fattura differita di XAB" (176) | "Marca le fatture già inviate ai clienti" (177) | "Stampa una fattura differita di XAB" (179); "Stampa più fatture differite di XAB" (180) | "Ricerca fatture differite di XAB" (181); "Ricerca dettagli fatture differite di XAB" (182); "Esporta i dati in CSV (excel)" (183) | "Impostazioni delle fatture" (135)
menu "Fatture di DDT": "Fattura differita di DDT" (184) | "Modifica fattura differita di DDT" (185); "Cancella fattura differita di DDT" (186) | "Marca le fatture già inviate ai clienti" (187) | "Stampa una fattura differita di DDT" (189); "Stampa più fatture differite di DDT" (190) | "Ricerca fatture differite di DDT" (191); "Ricerca dettagli fatture differite di DDT" (192); "Esporta i dati in CSV (excel)" (193) | "Impostazioni delle fatture" (132)
menu "Fatture Immediate": "Fattura Immediata per acconti/servizi/altro" (159) | "Modifica fattura immediata" (160); "Cancella fattura immediata" (161) | "Marca le fatture già inviate ai clienti" (168) | "Stampa una fattura immediata" (163); "Stampa più fatture immediate" (164) | "Ricerca fatture immediate" (165); "Ricerca dettagli fatture immediate" (166); "Esporta i dati in CSV (excel)" (167) | "Impostazioni delle fatture" (132)
menu "Incassi fatture": "Registra pagamento fattura" (134); "Modifica pagamento fatture" (136); "Cancella pagamento fatture" (137); "Ricerca i pagamenti" (139); "Ricerca le fatture non saldate" (138); "Ricerca fatture saldate in difetto" (212) | "Invia solleciti ritardati pagamenti" (178)
menu "Note di Credito": "Nota di Credito senza riferimenti" (195) | "Nota di Credito di fattura emessa" (196) | "Modifica Nota di credito" (197); "Cancella Nota di Credito" (198) | "Marca le Note di Credito già inviate ai clienti" (199); "Invia Note di Credito tramite e-mail" (200) | "Stampa una Nota di Credito" (201); "Stampa più Note di Credito" (202) | "Ricerca Note di Credito" (203); "Ricerca dettagli Note di Credito" (204); "Esporta i dati in CSV (excel)" (205) | "Registra pagamento Note di Credito" (380); "Modifica pagamento Note di Credito" (381); "Cancella pagamento Note di Credito" (382)
menu "Scontrini": "Incassi da scontrini/ricevute" (206); "Modifica incasso" (207); "Cancella incasso" (208); "Ricerca incassi da scontrini" (209); "Ricerca dettagli incassi da Scontrini" (211); "Esporta i dati in CSV (excel)" (210)
menu "Tutte": "Ricerca fatture" (330); "Ricerca fatture e note di credito" (331); "Ricerca dettagli fatture" (332) | "Invia fatture di cortesia tramite E-mail" (162) | "Riepilogo vendite di un prodotto" (333); "Riepilogo vendite ad un cliente" (334); "Riepilogo per cliente per mesi" (335); "Riepilogo fatturato per provincia" (372) | "Esporta tutte le vendite in CSV (excel)" (366); "Esporta i dati in CSV (excel)" (336)
BAR 8
menu "Configura": "Dati del Trasmittente" (317); "Account PEC birrificio" (310); "Percorso avvio software firma digitale" (311); "Indirizzi WEB Agenzia delle Entrate" (312)
menu "Invia Fatture": "Crea, Firma ed Invia fatture" (313) | "Riceve Notifiche da Sdi" (314); "Mostra i dati Sdi delle fatture emesse" (315) | "Modifica i riferimenti Sdi" (316)
menu "Riceve Fatture": "Scarica fatture fornitori" (318); "Mostra fatture fornitori" (319); "Ricerca fatture ricevute da Sdi" (322); "Ricerca per data di consegna Sdi" (357); "Rifiuta una fattura ricevuta" (390)
menu "Fiscalista": "Invia fatture e note di credito EMESSE" (329); "Invia fatture e note di credito FORNITORI" (358)
menu "Sdi di Terzi": "Crea le fatture elettroniche ai Clienti" (337); "Registra le notifiche delle fatture clienti" (338); "Mostra i dati Sdi delle fatture emesse" (339); "Modifica manualmente i riferimenti Sdi" (340) | "Carica le fatture dei Fornitori" (341); "Mostra le fatture dei Fornitori" (342); "Ricerca le fatture Fornitori" (343)
BAR 5
menu "Codici Piano dei Conti": "Riepilogo costi per Piano dei Conti" (297); "Raggruppamenti COSTI" (39); "Categorie COSTI" (40) | "Riepilogo ricavi per Piano dei Conti" (300); "Raggruppamenti RICAVI" (41); "Categorie RICAVI" (42)
menu "Costi": "Registro Costi" (303); "Registro Costi per Piano dei Conti" (376)
menu "Ricavi": "Registro in CSV (excel)" (349); "Registro Fatture" (304); "Registro per Piano dei Conti" (375)
item "Riepilogo IVA" (353)
item "Bilancio" (354)
menu "Bilancini": "Bilancino per competenza" (386); "Bilancino per cassa" (387)
item "Esterometro" (359)
BAR 4
menu "Dati Aziendali": "Conti Correnti Aziendali" (2); "Intestazione del birrificio" (3); "Imposta Account mail Aziendale" (356); "IMPORTA DA QUERZAL" (75, hidden)
menu "Indirizzari": "Nuova ditta" (4); "Modifica ditta" (5); "Modifica la categoria Listino dei clienti" (384); "Cancella ditta" (6); "Ricerca ditte" (7); "Ricerca dettagli ditte" (8) | "Agenti di commercio" (10); "Vettori" (11)
menu "Listini": "Categorie listini" (21); "Listini generali per categoria" (22); "Copia il listino di una categoria su altra" (385); "Modifica l'aliquota IVA di un listino generale" (194); "Stampa listino generale" (23) | "Listino di un cliente" (24); "Cancella listino di un cliente" (25); "Modifica l'aliquota IVA del listino cliente" (26); "Stampa listino di un cliente" (27)
menu "Codici e Tabelle": "Aliquote IVA" (12); ""Natura" non applicabilità IVA" (13); "Modalità di pagamento" (14); "Tipi di documento" (15); "Condizioni di pagamento" (16); "Regimi fiscali" (17); "Aspetto dei beni" (18); "Responsabilità del trasporto" (19); "Annotazioni ricorrenti" (365)
item "Password" (1)
item "Salva i dati" (320)
item "Info" (28)
)ALBERO";

// Object names are the word "Action" followed by the number, so the text after the first six
// characters is the number: "Action78" gives 78. A name with no digits there gives 0, because
// toInt returns 0 on failure, and 0 lies outside the 1 to 390 that the ownership test expects.
int numero(const QAction* azione)
{
    return azione->objectName().mid(6).toInt();
}

// Removes every ampersand from a menu title, so the expected tree writes menu captions without
// mnemonic marks. Item captions do not pass through here and are compared exactly as the action
// holds them, trailing blanks included.
QString titolo(const QMenu* menu)
{
    return menu->title().remove(QLatin1Char('&'));
}

// Writes one menu as a single line in the notation of the expected tree, calling itself for
// submenus so that their items end up inside brackets. Two flags decide what goes between entries:
// nothing before the first item, a blank after a separator, "; " otherwise. Items A, B, a
// separator and C read as A; B | C.
QString voci(const QList<QAction*>& azioni)
{
    QString testo;
    bool prima = true;
    bool dopoSeparatore = false;
    for (const QAction* azione : azioni) {
        // The separator writes only its own bar and leaves the following blank to the next item.
        // Two separators in a row would read " | |" and one at the end of a menu would leave a
        // trailing " |", so a misplaced separator shows up as a difference.
        if (azione->isSeparator()) {
            testo += QStringLiteral(" |");
            dopoSeparatore = true;
            continue;
        }
        // The flag for the first item is cleared only by an item, not by a separator, so a menu
        // that began with a separator would start with " |" and not with a joining "; ".
        if (!prima)
            testo += dopoSeparatore ? QStringLiteral(" ") : QStringLiteral("; ");
        // The two-argument form of arg fills both marks in one pass. With two chained calls, a
        // percent sign and digit inside the submenu's title could be taken for the second mark.
        if (const QMenu* sottomenu = azione->menu())
            testo += QStringLiteral("submenu \"%1\": [%2]").arg(titolo(sottomenu), voci(sottomenu->actions()));
        else
            testo += QStringLiteral("\"%1\" (%2%3)")
                         .arg(azione->text())
                         .arg(numero(azione))
                         .arg(azione->isVisible() ? QString() : QStringLiteral(", hidden"));
        // Both flags are reset here and not at the top of the loop, because the separator branch
        // leaves early with continue and its mark has to survive until the next item is written.
        prima = false;
        dopoSeparatore = false;
    }
    return testo;
}

// The bars in the order of the pages.
std::vector<std::pair<int, QMenuBar*>> barre(TFPRINCIPALE& principale)
{
    // The numbers are those in the names of the bars, while their order is that of the tabs, so
    // they do not ascend. The "BAR n" lines of the expected tree follow this same order; moving an
    // entry here shifts every line compared after it.
    return {{2, principale.ActionMainMenuBar2}, {1, principale.ActionMainMenuBar1}, {7, principale.ActionMainMenuBar7},
            {3, principale.ActionMainMenuBar3}, {6, principale.ActionMainMenuBar6}, {8, principale.ActionMainMenuBar8},
            {5, principale.ActionMainMenuBar5}, {4, principale.ActionMainMenuBar4}};
}

// Gives the built bars in the format of the expected tree, one list entry per line, so the two can
// be compared line by line and a difference points at a single menu.
QStringList alberoCostruito(TFPRINCIPALE& principale)
{
    QStringList righe;
    for (const auto& [n, barra] : barre(principale)) {
        righe << QStringLiteral("BAR %1").arg(n);
        for (const QAction* voce : barra->actions()) {
            // Separators on the bar itself are left out of the text, because the tree has no
            // notation for them. The alternation test checks them on their own, so dropping them
            // here hides nothing.
            if (voce->isSeparator())
                continue;
            // An entry of a bar is either a menu, whose items go on the same line, or a plain
            // action such as "Password", which is written as an item with its number.
            if (const QMenu* menu = voce->menu())
                righe << QStringLiteral("menu \"%1\": %2").arg(titolo(menu), voci(menu->actions()));
            else
                righe << QStringLiteral("item \"%1\" (%2)").arg(voce->text()).arg(numero(voce));
        }
    }
    return righe;
}

// Every action placed in a menu, with the caption of the menu it stands in.
void azioniNeiMenu(const QMenu* menu, std::vector<std::pair<int, QString>>& trovate)
{
    // A submenu's entry is an action too, but it has no number of its own to record, so only its
    // items are added. They get the caption of the innermost menu: 221 is recorded under "Fatture
    // differite di DDT", not under "Carichi da DDT".
    for (const QAction* azione : menu->actions()) {
        if (const QMenu* sottomenu = azione->menu())
            azioniNeiMenu(sottomenu, trovate);
        else if (!azione->isSeparator())
            trovate.emplace_back(numero(azione), titolo(menu));
    }
}

// The work files the handlers may empty. The tables below name them by one letter each: D for this
// one, M for DAMODIFICARE.DAT and G for GIACENZE.DAT.
const QString DETTAGLI = QStringLiteral("DETTAGLI.DAT");
const QString DAMODIFICARE = QStringLiteral("DAMODIFICARE.DAT");
const QString GIACENZE = QStringLiteral("GIACENZE.DAT");

// Size in bytes of a file in the temporary folder, or -1 when it does not exist. Keeping -1 apart
// from 0 means that a handler which deleted a file, where it should leave it empty, would be
// noticed.
qint64 dimensione(const QString& nome)
{
    return files::fileExists(joinPath(CARTELLA_TEMP, nome)) ? files::fileSize(joinPath(CARTELLA_TEMP, nome)) : -1;
}

// Replaces a work file with the given number of cleared detail records. Zero gives an empty file;
// a negative count must not be passed, since the conversion to size_t would turn it into an
// enormous one.
void scriviRecord(const QString& nome, qint64 quanti)
{
    std::vector<REC_DETTAGLIO> righe(static_cast<std::size_t>(quanti));
    for (REC_DETTAGLIO& r : righe)
        AZZERA_DETTAGLIO(r);
    files::writeRecords(joinPath(CARTELLA_TEMP, nome), righe);
}

// The globals a menu handler may touch and the sizes of the three work files.
struct Stato {
    // The initial values are only placeholders until attuale or sentinella fills the snapshot. A
    // new field has to be added to attuale, imponi and descrizione together; missing from the last
    // one, it would never take part in a comparison.
    std::int32_t modo = 0;
    std::int32_t modoScelta = 0;
    bool daMenu = false;
    // One letter that the tables set with "TM=". Upper and lower case count as different values:
    // actions 24 and 25 expect "L" and "l".
    char magazzino = 0;
    std::int32_t documento = 0;
    std::int32_t numeroDocumento = 0;
    std::int32_t ditta = 0;
    std::int32_t articolo = 0;
    std::int32_t deposito = 0;
    // Taken from INTER1 of the deposit record, not from its ID, which is kept separately above.
    // Some actions reset only this code and others reset both, so the two must not be merged.
    std::int32_t codiceDeposito = 0;
    std::int32_t inter2Deposito = 0;
    QString nomeDeposito;
    QString localitaDeposito;
    // Mostly a value that must stay untouched, but action 194 uses it to hand the name of the
    // picked price list category to its form.
    QString lotto;
    bool interrompi = false;
    QString percorsoElenco;
    // The last three fields are file sizes in bytes, with -1 for a file that is missing. They are
    // compared as they are and converted to record counts only when a state is imposed.
    qint64 dettagli = 0;
    qint64 daModificare = 0;
    qint64 giacenze = 0;

    // Reads the globals and the file sizes at the moment of the call. The tests call it while the
    // placeholder is on screen, to catch what a form would find, or after the trigger when nothing
    // should have opened.
    static Stato attuale()
    {
        Stato s;
        s.modo = MODO;
        s.modoScelta = MODO_SCELTA;
        s.daMenu = DA_MENU;
        s.magazzino = TIPO_MAGAZZINO;
        s.documento = DOCUMENTO_CORRENTE.ID;
        s.numeroDocumento = DOCUMENTO_CORRENTE.NUMERO;
        s.ditta = DITTA_IN_MODIFICA.ID;
        s.articolo = ARTICOLO_IN_MODIFICA.ID;
        s.deposito = DEPOSITO_CORRENTE.ID;
        s.codiceDeposito = DEPOSITO_CORRENTE.INTER1;
        s.inter2Deposito = DEPOSITO_CORRENTE.INTER2;
        s.nomeDeposito = DEPOSITO_CORRENTE.RAGSOC.text();
        s.localitaDeposito = DEPOSITO_CORRENTE.LOCALI.text();
        s.lotto = DETTAGLIO_IN_MODIFICA.LOTTO.text();
        s.interrompi = INTERROMPI;
        s.percorsoElenco = PERCORSO_ELENCO;
        s.dettagli = dimensione(DETTAGLI);
        s.daModificare = dimensione(DAMODIFICARE);
        s.giacenze = dimensione(GIACENZE);
        return s;
    }

    // The reverse of attuale: writes the snapshot into the globals and rebuilds the three work
    // files. It must run before the action is triggered, because values left by the previous
    // action would otherwise pass for the work of the next one.
    void imponi() const
    {
        MODO = modo;
        MODO_SCELTA = modoScelta;
        DA_MENU = daMenu;
        TIPO_MAGAZZINO = magazzino;
        DOCUMENTO_CORRENTE.ID = documento;
        DOCUMENTO_CORRENTE.NUMERO = numeroDocumento;
        DITTA_IN_MODIFICA.ID = ditta;
        ARTICOLO_IN_MODIFICA.ID = articolo;
        DEPOSITO_CORRENTE.ID = deposito;
        DEPOSITO_CORRENTE.INTER1 = codiceDeposito;
        DEPOSITO_CORRENTE.INTER2 = inter2Deposito;
        DEPOSITO_CORRENTE.RAGSOC = nomeDeposito;
        DEPOSITO_CORRENTE.LOCALI = localitaDeposito;
        DETTAGLIO_IN_MODIFICA.LOTTO = lotto;
        INTERROMPI = interrompi;
        PERCORSO_ELENCO = percorsoElenco;
        // The size goes back to a count of records. The cast to a signed type matters for a
        // missing file: -1 divided by the signed size is 0, so an empty file is written, while
        // with the unsigned sizeof the division would give a huge count.
        scriviRecord(DETTAGLI, dettagli / qint64(sizeof(REC_DETTAGLIO)));
        scriviRecord(DAMODIFICARE, daModificare / qint64(sizeof(REC_DETTAGLIO)));
        scriviRecord(GIACENZE, giacenze / qint64(sizeof(REC_DETTAGLIO)));
    }

    // Puts the whole snapshot into one line of text. Comparing two of these lines checks all
    // fields at once, and on failure the test output shows every value side by side without a
    // printer for the struct.
    std::string descrizione() const
    {
        // Each call to arg fills the lowest mark still open, so the calls below must stay in the
        // order of the numbers. The call with three strings fills marks 12, 13 and 14 together. An
        // unset deposit letter is written as nothing, so that no null character gets into the
        // text.
        return QStringLiteral("MODO %1, MODO_SCELTA %2, DA_MENU %3, TIPO_MAGAZZINO '%4', DOCUMENTO %5/%6, DITTA %7, "
                              "ARTICOLO %8, DEPOSITO id %9 codice %10 inter2 %11 \"%12\" \"%13\", LOTTO \"%14\", "
                              "INTERROMPI %15, ELENCO \"%16\", D %17 M %18 G %19")
            .arg(modo)
            .arg(modoScelta)
            .arg(daMenu)
            .arg(magazzino ? QString(QLatin1Char(magazzino)) : QString())
            .arg(documento)
            .arg(numeroDocumento)
            .arg(ditta)
            .arg(articolo)
            .arg(deposito)
            .arg(codiceDeposito)
            .arg(inter2Deposito)
            .arg(nomeDeposito, localitaDeposito, lotto)
            .arg(interrompi)
            .arg(percorsoElenco)
            .arg(dettagli)
            .arg(daModificare)
            .arg(giacenze)
            .toStdString();
    }
};

// Size of a work file that holds a single record, which is how the sentinel states leave the three
// files. After an action a file therefore measures either this, if untouched, or 0, if emptied.
const qint64 UN_RECORD = sizeof(REC_DETTAGLIO);

// Two sets of values no handler writes, so that every change shows; two, so that
// a flag set to the value it already had shows as well.
Stato sentinella(int quale)
{
    // Starting from state 0 MODO is 951 and from state 1 it is 901. None of these numbers is a tag
    // in the tables, so a handler that forgets to set a global leaves a value that cannot be taken
    // for the expected one.
    Stato s;
    s.modo = quale ? 901 : 951;
    s.modoScelta = quale ? 902 : 952;
    // The flags have only two values, so one state is not enough. If DA_MENU started as false, a
    // handler that never touched it would still pass a row asking for DA_MENU=0; the run starting
    // from true exposes it.
    s.daMenu = quale != 0;
    // Neither letter is among those the handlers are expected to set, which are M, C, L, l, I, s
    // and D.
    s.magazzino = quale ? 'X' : 'Y';
    s.documento = quale ? 903 : 953;
    s.numeroDocumento = 904;
    s.ditta = quale ? 905 : 955;
    s.articolo = quale ? 906 : 956;
    s.deposito = quale ? 907 : 957;
    s.codiceDeposito = quale ? 908 : 958;
    // This value, the document number and the texts are the same in both states. They only have to
    // differ from anything a handler writes, and a single recognisable value is enough for that.
    s.inter2Deposito = 909;
    s.nomeDeposito = QStringLiteral("NOME PRIMA");
    s.localitaDeposito = QStringLiteral("LUOGO PRIMA");
    s.lotto = QStringLiteral("LOTTO PRIMA");
    s.interrompi = quale != 0;
    s.percorsoElenco = QStringLiteral("ELENCO PRIMA");
    // The files start with one record each, because on a file that was already empty it could not
    // be seen whether the handler had emptied it.
    s.dettagli = UN_RECORD;
    s.daModificare = UN_RECORD;
    s.giacenze = UN_RECORD;
    return s;
}

// Applies what a handler sets ("DA_MENU=0 MODO=t ...", t the action's tag) and
// empties ("DMG") to a state.
Stato dopo(Stato s, const QString& imposta, const QString& svuota, int tag)
{
    // Steps are applied from left to right, so a later one wins. The deposit test relies on this:
    // for action 369, tag 34, the common "MODO=t" gives 34 and the row's own "MODO=15" then
    // replaces it with 15.
    for (const QString& passo : imposta.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Splits a step at its first equals sign: "DEP.CODICE=-100" gives the key DEP.CODICE and
        // the value -100. The keys are the short names used in the tables, not the names of the
        // globals.
        const QString chiave = passo.section(QLatin1Char('='), 0, 0);
        const QString valore = passo.section(QLatin1Char('='), 1);
        // With tag 12, "MODO=t" becomes 12 while "MODO=11" stays 11. For a value that is a letter,
        // as in "TM=M", this gives 0, which is not used because that branch reads the text itself.
        const int numero = valore == QLatin1String("t") ? tag : valore.toInt();
        if (chiave == QLatin1String("DA_MENU"))
            s.daMenu = numero != 0;
        else if (chiave == QLatin1String("MODO"))
            s.modo = numero;
        else if (chiave == QLatin1String("MODO_SCELTA"))
            s.modoScelta = numero;
        else if (chiave == QLatin1String("DOC"))
            s.documento = numero;
        else if (chiave == QLatin1String("DITTA"))
            s.ditta = numero;
        else if (chiave == QLatin1String("ART"))
            s.articolo = numero;
        else if (chiave == QLatin1String("DEP.CODICE"))
            s.codiceDeposito = numero;
        else if (chiave == QLatin1String("DEP.ID"))
            s.deposito = numero;
        else if (chiave == QLatin1String("TM"))
            s.magazzino = valore.at(0).toLatin1();
        else if (passo == QLatin1String("DEP=ORDINI")) {
            // The deposit of the goods set aside for orders, used by action 288. The handler is
            // expected to fill in the code and the two texts only, so the deposit's ID and INTER2
            // keep their sentinel values, unlike after a choice in the deposit picker.
            s.codiceDeposito = 30000;
            s.nomeDeposito = QStringLiteral("giacenza dei prodotti accantonati per ordini da evadere");
            s.localitaDeposito = QStringLiteral("   ");
        } else
            ADD_FAILURE() << "unknown step " << passo.toStdString();
    }
    // The letters may stand in any order and an empty string leaves all three sizes alone. An
    // emptied file has size 0 and still exists; a deleted one would measure -1 and fail the
    // comparison.
    if (svuota.contains(QLatin1Char('D')))
        s.dettagli = 0;
    if (svuota.contains(QLatin1Char('M')))
        s.daModificare = 0;
    if (svuota.contains(QLatin1Char('G')))
        s.giacenze = 0;
    // The state came in by value, so the caller's sentinel is unchanged and can be used again for
    // the next comparison.
    return s;
}

// Reads the first column of the table: "228:12, 241:13" becomes the pairs 228 with 12 and 241 with
// 13. Pairs must be parted by a comma and one blank, since the text is cut at exactly that
// sequence.
std::vector<std::pair<int, int>> azioniETag(const char* elenco)
{
    std::vector<std::pair<int, int>> risultato;
    for (const QString& coppia : QString::fromLatin1(elenco).split(QStringLiteral(", ")))
        risultato.emplace_back(coppia.section(QLatin1Char(':'), 0, 0).toInt(), coppia.section(QLatin1Char(':'), 1).toInt());
    return risultato;
}

// The handlers that set globals, empty work files and open their form: the actions
// with their tags, what they set, the work files they empty, the form they open.
struct Attesa {
    // Action numbers with their tags, as "number:tag" pairs. Actions share a row when they open
    // the same form with the same steps and differ only in the tag, which the steps can pick up as
    // "t".
    const char* azioni;
    // Steps for dopo, parted by blanks. A global that is not named here is expected to keep its
    // sentinel value, so leaving out a step is itself a check that the handler does not touch that
    // global.
    const char* imposta;
    // Letters of the work files that must have size 0 when the form shows. Files whose letter is
    // missing must still hold their one record.
    const char* svuota;
    // Name the placeholder must report. Different rows may share a form: FPROD_GIACENZE is opened
    // with deposit code 0 for action 64, with -100 for 262 and with the orders deposit for 288.
    const char* form;
};

// A tag of 0 carries no information in rows whose steps have no "t"; the value is then ignored. In
// the row of action 289 the step is "MODO=t", so there the 0 counts and MODO must become 0. Each
// action may appear once only, here or in the deposit table, which the coverage test enforces.
const Attesa ATTESE[] = {
    {"219:0", "MODO=11", "", "FACQ_ESPORTA_CSV_DDT"}, // A_ACQ_ESPORTA_CSV_DDT
    {"228:12, 241:13, 249:14, 257:15, 267:19, 276:16", "MODO=t", "", "FACQ_ESPORTA_CSV_FATTURE"}, // A_ACQ_ESPORTA_CSV_FATTURE
    {"226:12, 239:13, 247:14, 255:15, 265:19, 274:16", "MODO=t", "", "FACQ_RICERCA_DOCUMENTI"}, // A_ACQ_RICERCA_DOCUMENTI
    {"297:1", "MODO=t", "", "FACQ_RIEP_PIANO_CONTI"}, // A_ACQ_RIEP_PIANO_CONTI
    {"386:1, 387:2", "MODO=t", "", "FBILANCINO"}, // A_BILANCINO
    {"92:1, 102:2, 113:2, 123:3", "MODO=t", "", "FDOC_TRASPORTO_NOTE"}, // A_DOC_TRASPORTO_NOTE
    {"133:4, 142:10, 150:5, 167:3, 183:1, 193:2, 205:7, 336:20", "MODO=t", "", "FFAT_ESPORTA_CSV"}, // A_FAT_ESPORTA_CSV
    {"168:3, 177:1, 187:2, 199:8", "MODO=t", "", "FFAT_INVIATE"}, // A_FAT_INVIATE
    {"162:1, 178:2", "MODO=t", "", "FFAT_INVIA_MAIL"}, // A_FAT_INVIA_MAIL
    {"130:4, 140:10, 148:5, 165:3, 181:1, 191:2, 203:7, 330:20, 331:21", "MODO=t", "", "FFAT_RICERCA"}, // A_FAT_RICERCA
    {"131:4, 141:10, 149:5, 166:3, 182:1, 192:2, 204:7, 332:20", "MODO=t", "", "FFAT_RIC_DETTAGLI"}, // A_FAT_RIC_DETTAGLI
    {"322:1, 343:1, 357:2", "MODO=t", "", "FSDI_RIC_FORNITORI"}, // A_SDI_RIC_FORNITORI
    {"217:11", "DA_MENU=0 MODO=t", "", "FACQ_RICERCA_DDT"}, // A_ACQ_RICERCA_DDT
    {"218:11, 227:12, 240:13, 248:14, 256:15, 266:19, 275:16", "DA_MENU=0 MODO=t", "", "FACQ_RIC_DETTAGLI"}, // A_ACQ_RIC_DETTAGLI
    {"79:1, 100:2, 287:17", "DA_MENU=0 MODO=t", "", "FDOC_ESPORTA_CSV_TRASPORTO"}, // A_DOC_ESPORTA_CSV_TRASPORTO
    {"88:1, 98:2, 120:3, 286:17", "DA_MENU=0 MODO=t", "", "FDOC_RIC_DETT_TRASPORTO"}, // A_DOC_RIC_DETT_TRASPORTO
    {"90:1, 99:2, 121:3", "DA_MENU=0 MODO=t", "", "FDOC_RIC_RESI_TRASPORTO"}, // A_DOC_RIC_RESI_TRASPORTO
    {"87:1, 97:2, 119:3, 285:17", "DA_MENU=0 MODO=t", "", "FDOC_RIC_TRASPORTO"}, // A_DOC_RIC_TRASPORTO
    {"134:1, 136:2, 137:3, 229:4, 230:5, 231:6, 380:7, 381:8, 382:9", "DA_MENU=0 MODO=t", "", "FFAT_INCASSI_REGISTRA"}, // A_FAT_INCASSI_REGISTRA
    {"20:1, 96:2, 118:3, 129:4, 147:5, 164:6, 180:7, 190:8, 202:9, 220:11, 225:12, 238:13, 246:14, 254:15, 273:16, 284:17, 324:18, 325:19, 327:31, 321:32, 379:33", "DA_MENU=1 MODO=t", "", "FDOC_STAMPA_MULTIPLI"}, // A_DOC_STAMPA_MULTIPLI
    {"329:1, 358:2", "DA_MENU=1 MODO=t", "", "FSDI_FISCALISTA"}, // A_SDI_FISCALISTA
    {"29:0, 30:1, 31:2, 32:3, 33:4, 34:5", "DA_MENU=1 MODO_SCELTA=t", "", "FTAB_CODIFICHE"}, // A_TAB_CODIFICHE
    {"39:0, 41:1", "DA_MENU=1 MODO_SCELTA=t", "", "FTAB_PIANO_CONTI_GRUPPI"}, // A_TAB_PIANO_CONTI_GRUPPI
    {"40:0, 42:1", "DA_MENU=1 MODO_SCELTA=t", "", "FTAB_PIANO_CONTI_CATEGORIA"}, // A_TAB_PIANO_CONTI_CATEGORIA
    {"14:1, 15:2, 16:3, 17:4", "DA_MENU=1 MODO_SCELTA=t", "", "FTAB_VARIE"}, // A_TAB_VARIE
    {"318:1", "DA_MENU=1 MODO_SCELTA=t", "", "FSDI_FORNITORI"}, // A_SDI_FORNITORI
    {"313:1, 316:2, 337:1, 340:2", "MODO_SCELTA=t", "", "FSDI_CREAXML"}, // A_SDI_CREAXML
    {"319:1, 342:0", "MODO_SCELTA=t", "", "FSDI_DIR_FORNITORI"}, // A_SDI_DIR_FORNITORI
    {"314:0", "DA_MENU=1", "", "FSDI_LEGGI_PEC"}, // A_SDI_LEGGI_PEC
    {"10:0", "DA_MENU=1", "", "FTAB_AGENTI"}, // A_TAB_AGENTI
    {"12:0", "DA_MENU=1", "", "FTAB_ALIQUOTE_IVA"}, // A_TAB_ALIQUOTE_IVA
    {"9:0", "DA_MENU=1", "", "FTAB_ALTRI_DEPOSITI"}, // A_TAB_ALTRI_DEPOSITI
    {"18:0", "DA_MENU=1", "", "FTAB_ASPETTO_BENI"}, // A_TAB_ASPETTO_BENI
    {"2:0", "DA_MENU=1", "", "FTAB_CC_AZIENDA"}, // A_TAB_CC_AZIENDA
    {"36:0", "DA_MENU=1", "", "FTAB_FASI_LAVORAZIONE"}, // A_TAB_FASI_LAVORAZIONE
    {"13:0", "DA_MENU=1", "", "FTAB_NATURA"}, // A_TAB_NATURA
    {"365:0", "DA_MENU=1", "", "FTAB_NOTE"}, // A_TAB_NOTE
    {"19:0", "DA_MENU=1", "", "FTAB_RESP_TRASPORTO"}, // A_TAB_RESP_TRASPORTO
    {"11:0", "DA_MENU=1", "", "FTAB_VETTORI"}, // A_TAB_VETTORI
    {"323:0", "DA_MENU=1", "", "FTAB_VUOTI"}, // A_TAB_VUOTI
    {"21:0", "DA_MENU=1", "", "FTAB_CATEGORIE_LISTINI"}, // A_TAB_CATEGORIE_LISTINI
    {"35:0", "DA_MENU=1", "", "FTAB_COMPOSIZIONI"}, // A_TAB_COMPOSIZIONI
    {"22:0", "DA_MENU=1", "", "FTAB_LISTINO"}, // A_TAB_LISTINO
    {"38:0", "DA_MENU=1", "", "FTAB_RICETTE"}, // A_TAB_RICETTE
    {"258:0", "DA_MENU=1", "", "FTAB_SPESE_RICORSIVE"}, // A_TAB_SPESE_RICORSIVE
    {"37:0", "DA_MENU=1", "", "FTAB_TIPI_BIRRA"}, // A_TAB_TIPI_BIRRA
    {"4:0", "DA_MENU=0 DITTA=0", "", "FTAB_DITTE"}, // A_TAB_DITTE
    {"3:0", "DA_MENU=0", "", "FINTESTAZIONE"}, // A_INTESTAZIONE
    {"350:0", "DA_MENU=0", "", "FPROD_SIT_VENDITE"}, // A_PROD_SIT_VENDITE
    {"213:11, 242:14", "DOC=0 MODO=t", "DM", "FACQ_CARICO"}, // A_ACQ_CARICO
    {"234:13", "DOC=0 MODO=t", "DM", "FACQ_FAT_ACCOMPAGNATORIA"}, // A_ACQ_FAT_ACCOMPAGNATORIA
    {"269:16", "DOC=0 MODO=t", "DM", "FACQ_NOTE_CRED"}, // A_ACQ_NOTE_CRED
    {"250:15", "DOC=0 MODO=t", "DM", "FACQ_SPESE"}, // A_ACQ_SPESE
    {"221:0", "DA_MENU=0 DOC=0", "DM", "FACQ_FAT_DIFFERITA"}, // A_ACQ_FAT_DIFFERITA
    {"259:0", "DA_MENU=0 DOC=0", "", "FACQ_TRIBUTI_ALTRO"}, // A_ACQ_TRIBUTI_ALTRO
    {"174:1, 184:2", "DA_MENU=0 DOC=0 MODO=t", "DM", "FFAT_DIFFERITA"}, // A_FAT_DIFFERITA
    {"159:3", "DA_MENU=0 DOC=0 MODO=t", "DM", "FFAT_IMMEDIATA"}, // A_FAT_IMMEDIATA
    {"195:7", "DA_MENU=0 DOC=0 MODO=t", "DM", "FNC_SENZA_RIFERIMENTI"}, // A_Nc_SENZA_RIFERIMENTI
    {"196:8", "DA_MENU=0 DOC=0 MODO=t", "DM", "FNC_SCEGLI_TIPO_FATTURA"}, // A_Nc_SCEGLI_TIPO_FATTURA
    {"289:0", "DA_MENU=0 DOC=0 MODO=t", "DM", "FPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO"}, // A_PROD_ORDINI_SCEGLI_TIPO_DOCUMENTO
    {"78:1, 89:2", "DOC=0 MODO=t", "DMG", "FDOC_TRASPORTO"}, // A_DOC_TRASPORTO
    {"114:0", "DOC=0 MODO=t", "DMG", "FNOTA_CONSEGNA"}, // A_NOTA_CONSEGNA
    {"280:17", "DOC=0 MODO=t", "DMG", "FPROD_ORDINI"}, // A_PROD_ORDINI
    {"293:20", "DOC=0 MODO=t", "DMG", "FPROD_PRO_FORMA"}, // A_PROD_PRO_FORMA
    {"126:4, 143:5", "DOC=0 MODO=t", "DMG", "FFAT_ACCOMPAGNATORIA"}, // A_FAT_ACCOMPAGNATORIA
    {"206:0", "DOC=0", "DMG", "FINCASSI"}, // A_INCASSI
    {"214:11, 215:21, 216:31, 222:12, 223:22, 224:32, 235:13, 236:23, 237:33, 243:14, 244:24, 245:34, 251:15, 252:25, 253:35, 260:19, 261:29, 270:16, 271:26, 272:36", "DOC=0 MODO_SCELTA=t", "DM", "FACQ_SCEGLI"}, // A_ACQ_SCEGLI
    {"80:1, 93:2, 115:3, 125:4, 144:5, 281:8, 81:11, 94:12, 116:13, 127:14, 145:15, 282:19, 91:21, 101:22, 122:23, 86:25, 95:26, 117:28, 128:29, 146:30, 283:32", "DOC=0 MODO_SCELTA=t", "DMG", "FDOC_SCEGLI_MOVIMENTO"}, // A_DOC_SCEGLI_TRASPORTO
    {"175:1, 185:2, 160:3, 197:4, 294:5, 176:11, 186:12, 161:13, 198:14, 295:15, 179:21, 189:22, 163:23, 201:24, 296:25, 292:26, 378:40", "DOC=0 MODO_SCELTA=t", "DMG", "FFAT_SCEGLI"}, // A_FAT_SCEGLI
    {"207:1, 208:2", "DOC=0 MODO_SCELTA=t", "DM", "FINCASSI_SCEGLI"}, // A_INCASSI_SCEGLI
    {"43:0", "ART=0 DA_MENU=0", "", "FPROD_COTTA"}, // A_PROD_COTTA
    {"55:0", "ART=0 DA_MENU=0", "", "FPROD_CONDIZIONAMENTO"}, // A_PROD_CONDIZIONAMENTO
    {"345:0", "ART=0 DA_MENU=0", "", "FPROD_RI_CONDIZIONAMENTO"}, // A_PROD_RI_CONDIZIONAMENTO
    {"69:0", "ART=0 DA_MENU=0", "", "FPROD_CONFEZIONAMENTO"}, // A_PROD_CONFEZIONAMENTO
    {"306:0", "ART=0 DA_MENU=0", "", "FPROD_VUOTI_MOV"}, // A_PROD_VUOTI_MOV
    {"59:0", "ART=0 DA_MENU=0 DEP.CODICE=0 TM=M", "", "FPROD_MOV_MAGAZZINO"}, // A_PROD_MOV_MAGAZZINO
    {"60:0", "DA_MENU=0 DEP.CODICE=0 TM=M", "", "FPROD_SCAR_MAGAZZINO"}, // A_PROD_SCAR_MAGAZZINO
    {"301:1", "DA_MENU=0 DEP.CODICE=0 MODO=t", "", "FPROD_SCEGLI"}, // A_PROD_SCEGLI
    {"44:1, 45:2, 61:3, 56:5, 70:6, 72:7, 277:8, 278:9, 307:10, 346:11, 348:12, 351:13, 352:14", "DA_MENU=0 DEP.CODICE=0 MODO=t", "", "FPROD_SCEGLI_MOVIMENTO"}, // A_PROD_SCEGLI_MOVIMENTO
    {"46:1, 57:2, 62:3, 68:5, 71:7, 279:8, 308:9, 347:10, 377:12", "DEP.CODICE=0 MODO=t", "", "FPROD_CANCELLA"}, // A_PROD_CANCELLA
    {"64:0", "DEP.CODICE=0", "", "FPROD_GIACENZE"}, // A_PROD_GIACENZE
    {"362:0", "DEP.CODICE=0", "", "FPROD_GIACENZE_P_CONTI"}, // A_PROD_GIACENZE_P_CONTI
    {"355:0", "DEP.CODICE=0", "", "FPROD_PIANO_CONTI"}, // A_PROD_PIANO_CONTI
    {"65:0", "DEP.CODICE=0", "", "FPROD_RIC_LITRI"}, // A_PROD_RIC_LITRI
    {"63:0", "DEP.CODICE=0", "", "FPROD_RIC_MOVIMENTI"}, // A_PROD_RIC_MOVIMENTI
    {"67:0", "DEP.CODICE=0", "", "FPROD_VALORE_MAGAZZINO"}, // A_PROD_VALORE_MAGAZZINO
    {"76:0", "DEP.CODICE=0 DEP.ID=0", "", "FPROD_GIACENZE_BIRRA"}, // A_PROD_GIACENZE_BIRRA
    {"66:0", "DEP.CODICE=0 DEP.ID=0", "", "FPROD_GIACENZE_PERIODO"}, // A_PROD_GIACENZE_PERIODO
    {"371:0", "DEP.CODICE=0 DEP.ID=0", "", "FPROD_GIACENZE_MP_NOTE"}, // A_PROD_GIACENZE_MP_NOTE
    {"262:0", "DEP.CODICE=-100", "", "FPROD_GIACENZE"}, // A_PROD_GIACENZE_TUTTI
    {"364:0", "DEP.CODICE=-100", "", "FPROD_GIACENZE_P_CONTI"}, // A_PROD_GIACENZE_P_CONTI_TUTTI
    {"291:0", "DEP.CODICE=-100", "", "FPROD_VALORE_MAGAZZINO"}, // A_PROD_VALORE_TUTTI
    {"288:0", "DEP=ORDINI", "", "FPROD_GIACENZE"}, // A_PROD_GIACENZE_ACCANTONATE
    {"310:0", "", "", "FACCOUNT_PEC"}, // A_ACCOUNT_PEC
    {"233:0", "", "", "FACQ_PAGAMENTI_DA_FARE"}, // A_ACQ_PAGAMENTI_DA_FARE
    {"232:0", "", "", "FACQ_PAGAMENTI_RICERCA"}, // A_ACQ_PAGAMENTI_RICERCA
    {"303:0", "", "", "FACQ_REGISTRO"}, // A_ACQ_REGISTRO
    {"376:0", "", "", "FACQ_REGISTRO_PIANO_CONTI"}, // A_ACQ_REGISTRO_PIANO_CONTI
    {"263:0", "", "", "FACQ_RIC_TRIBUTI_DETTAGLI"}, // A_ACQ_RIC_TRIBUTI_DETTAGLI
    {"268:0", "", "", "FACQ_SIT_HACCP"}, // A_ACQ_SIT_HACCP
    {"298:0", "", "", "FACQ_PROVVIGIONI"}, // A_ACQ_PROVVIGIONI
    {"354:0", "", "", "FBILANCIO"}, // A_BILANCIO
    {"344:0", "", "", "FDOC_RIC_DA_FATTURARE"}, // A_DOC_RIC_DA_FATTURARE
    {"359:0", "", "", "FESTEROMETRO"}, // A_ESTEROMETRO
    {"366:0", "", "", "FEXP_CSV_VENDITE"}, // A_EXP_CSV_VENDITE
    {"132:0, 135:0", "", "", "FFAT_IMPOSTAZIONI"}, // A_FAT_IMPOSTAZIONI
    {"138:0", "", "", "FFAT_INCASSI_NON_SALDATI"}, // A_FAT_INCASSI_NON_SALDATI
    {"139:0", "", "", "FFAT_INCASSI_RICERCA"}, // A_FAT_INCASSI_RICERCA
    {"212:0", "", "", "FFAT_INCASSI_SALDATI_IN_DIFETTO"}, // A_FAT_INCASSI_SALDATI_IN_DIFETTO
    {"304:0", "", "", "FFAT_REGISTRO"}, // A_FAT_REGISTRO
    {"349:0", "", "", "FFAT_REGISTRO_CSV"}, // A_FAT_REGISTRO_CSV
    {"375:0", "", "", "FFAT_REGISTRO_PIANO_CONTI"}, // A_FAT_REGISTRO_PIANO_CONTI
    {"334:0", "", "", "FFAT_RIEP_CLIENTE"}, // A_FAT_RIEP_CLIENTE
    {"335:0", "", "", "FFAT_RIEP_CLIENTE_MESI"}, // A_FAT_RIEP_CLIENTE_MESI
    {"300:0", "", "", "FFAT_RIEP_PIANO_CONTI"}, // AFAT_RIEP_PIANO_CONTI
    {"333:0", "", "", "FFAT_RIEP_PRODOTTO"}, // A_FAT_RIEP_PRODOTTO
    {"372:0", "", "", "FFAT_RIEP_PROVINCIA"}, // A_FAT_RIEP_PROVINCIA
    {"356:0", "", "", "FIMPOSTA_EMAIL"}, // A_IMPOSTA_MAIL
    {"210:0", "", "", "FINCASSI_ESPORTA_CSV"}, // A_INCASSI_ESPORTA_CSV
    {"209:0", "", "", "FINCASSI_RICERCA"}, // A_INCASSI_RICERCA
    {"211:0", "", "", "FINCASSI_RIC_DETTAGLI"}, // A_INCASSI_RIC_DETTAGLI
    {"28:0", "", "", "FINFO"}, // A_INFO
    {"312:0", "", "", "FLINK_WEB_ADE"}, // A_LINK_WEB_ADE
    {"328:0", "", "", "FNOTA_ESPORTA_CSV"}, // A_NOTA_ESPORTA_CSV
    {"1:0", "", "", "FNUOVAPASSWORD"}, // A_PASSWORD
    {"311:0", "", "", "FPERCORSO_SOFT_FIRMA"}, // A_PERCORSO_SOFT_FIRMA
    {"49:0", "", "", "FPROD_CALENDARIO_COTTA"}, // A_PROD_CALENDARIO_COTTA
    {"52:0", "", "", "FPROD_COSTO_COTTA"}, // A_PROD_COSTO_COTTA
    {"53:0", "", "", "FPROD_COSTO_PRODOTTO"}, // A_PROD_COSTO_PRODOTTO
    {"51:0", "", "", "FPROD_MP_COTTE"}, // A_PROD_MP_COTTE
    {"383:0", "", "", "FPROD_PREVENTIVO"}, // A_PROD_PREVENTIVO
    {"58:0", "", "", "FPROD_RIC_CONDIZIONAMENTO"}, // A_PROD_RIC_CONDIZIONAMENTO
    {"188:0", "", "", "FPROD_RIC_CONDIZIONATO"}, // A_PROD_RIC_CONDIZIONATO
    {"47:0", "", "", "FPROD_RIC_COTTE"}, // A_PROD_RIC_COTTE
    {"48:0", "", "", "FPROD_SIT_COTTE_CONDIZ"}, // A_PROD_SIT_COTTE_CONDIZ
    {"50:0", "", "", "FPROD_TOT_COTTE"}, // A_PROD_TOT_COTTE
    {"73:0", "", "", "FPROD_TRACCIA_COTTA"}, // A_PROD_TRACCIA_COTTA
    {"74:0", "", "", "FPROD_TRACCIA_LOTTO_ACQ"}, // A_PROD_TRACCIA_LOTTO_ACQ
    {"373:0", "", "", "FPROD_GIACENZE_X_RICETTA"}, // A_PROD_GIACENZE_X_RICETTA
    {"264:0", "", "", "FPROD_RIC_MOVIMENTI_TUTTI"}, // A_PROD_RIC_MOVIMENTI_TUTTI
    {"290:0", "", "", "FPROD_SOTTO_SCORTA"}, // A_PROD_SOTTO_SCORTA
    {"388:0", "", "", "FPROD_TUTTE_GIACENZE_PERIODO"}, // A_PROD_TUTTE_GIACENZE_PERIODO
    {"360:0", "", "", "FPROD_VALORE_MAG_ACQUISTI"}, // A_PROD_VALORE_MAG_ACQUISTI
    {"309:0", "", "", "FPROD_VUOTI_RIC"}, // A_PROD_VUOTI_RIC
    {"305:0", "", "", "FPROD_VUOTI_SIT"}, // A_PROD_VUOTI_SIT
    {"7:0", "", "", "FRIC_DITTE"}, // A_RIC_DITTE
    {"389:0", "", "", "FRIC_TAB_CODIFICHE"}, // A_RIC_TAB_CODIFICHE
    {"8:0", "", "", "FRIC_DITTE_DETTAGLI"}, // A_RIC_DITTE_DETTAGLI
    {"353:0", "", "", "FRIEPILOGO_IVA"}, // A_RIEPILOGO_IVA
    {"320:0", "", "", "FSALVADATI"}, // A_SALVADATI
    {"341:0", "", "", "FSDI_FORNITORI_TERZI"}, // A_SDI_FORNITORI_TERZI
    {"338:0", "", "", "FSDI_LEGGI_TERZI"}, // A_SDI_LEGGI_TERZI
    {"315:0, 339:0", "", "", "FSDI_PROSPETTO_INVIATE"}, // A_SDI_PROSPETTO_INVIATE
    {"390:0", "", "", "FSDI_SCARTA"}, // A_SDI_SCARTA
    {"317:0", "", "", "FTRASMITTENTE"}, // A_TRASMITTENTE
    {"23:0", "", "", "FSTAMPA_LISTINO"}, // A_STAMPA_LISTINO
    {"54:0", "", "", "FTAB_CALCOLO_COSTI"}, // A_TAB_CALCOLO_COSTI
    {"385:0", "", "", "FTAB_CATEGORIE_LISTINI_COPIA"}, // A_TAB_CATEGORIE_LISTINI_COPIA
    {"384:0", "", "", "FTAB_DITTE_LISTINO"}, // A_TAB_DITTE_LISTINO
    {"124:0", "", "", "FTAB_CN"}, // A_TAB_CN
    {"75:0", "", "", "FZIMPORT"}, // Z_IMPORTA
    {"5:1", "DA_MENU=0 DITTA=0 DOC=0 MODO_SCELTA=t TM=M", "", "FSCEGLI_DITTA"}, // A_SCEGLI_DITTA
    {"6:2", "DA_MENU=0 DITTA=0 DOC=0 MODO_SCELTA=t TM=C", "", "FSCEGLI_DITTA"},
    {"24:4", "DA_MENU=0 DITTA=0 DOC=0 MODO_SCELTA=t TM=L", "", "FSCEGLI_DITTA"},
    {"25:5", "DA_MENU=0 DITTA=0 DOC=0 MODO_SCELTA=t TM=l", "", "FSCEGLI_DITTA"},
    {"26:6", "DA_MENU=0 DITTA=0 DOC=0 MODO_SCELTA=t TM=I", "", "FSCEGLI_DITTA"},
    {"27:7", "DA_MENU=0 DITTA=0 DOC=0 MODO_SCELTA=t TM=s", "", "FSCEGLI_DITTA"},
};

// The functions on another deposit: what the deposit picker leads to.
struct AttesaDeposito {
    int azione;
    // Becomes MODO for every function in this table, unless the row names a MODO of its own. It is
    // also what "t" stands for in the row's further steps, so action 104 with tag 7 expects both
    // MODO and MODO_SCELTA to be 7.
    int tag;
    const char* imposta; // besides DA_MENU=0 ART=0 MODO=t and the deposit picked
    const char* svuota;
    const char* form;
};

// These functions reuse forms that also open without a deposit picker, so form names recur from
// the first table. Rows 107, 155 and 326 turn the common DA_MENU=0 into 1, and row 151 replaces
// its tag 13 with MODO 6.
const AttesaDeposito ATTESE_DEPOSITO[] = {
    {77, 1, "", "", "FPROD_GIACENZE"},
    {82, 2, "", "", "FPROD_RIC_MOVIMENTI"},
    {83, 3, "", "", "FPROD_GIACENZE_PERIODO"},
    {84, 4, "", "", "FPROD_VALORE_MAGAZZINO"},
    {85, 6, "", "", "FPROD_CANCELLA"},
    {104, 7, "DOC=0 MODO_SCELTA=t", "DMG", "FDOC_SCEGLI_MOVIMENTO"},
    {152, 16, "DOC=0 MODO_SCELTA=t", "DMG", "FDOC_SCEGLI_MOVIMENTO"},
    {105, 17, "DOC=0 MODO_SCELTA=t", "DMG", "FDOC_SCEGLI_MOVIMENTO"},
    {153, 18, "DOC=0 MODO_SCELTA=t", "DMG", "FDOC_SCEGLI_MOVIMENTO"},
    {112, 20, "DOC=0 MODO_SCELTA=t", "DMG", "FDOC_SCEGLI_MOVIMENTO"},
    {106, 27, "DOC=0 MODO_SCELTA=t", "DMG", "FDOC_SCEGLI_MOVIMENTO"},
    {154, 31, "DOC=0 MODO_SCELTA=t", "DMG", "FDOC_SCEGLI_MOVIMENTO"},
    {108, 8, "", "", "FDOC_RIC_TRASPORTO"},
    {109, 9, "", "", "FDOC_RIC_DETT_TRASPORTO"},
    {103, 10, "DOC=0", "DMG", "FDOC_TRASPORTO"},
    {110, 11, "", "", "FDOC_RIC_RESI_TRASPORTO"},
    {111, 12, "", "", "FDOC_ESPORTA_CSV_TRASPORTO"},
    {151, 13, "DOC=0 MODO=6", "DMG", "FFAT_ACCOMPAGNATORIA"},
    {156, 14, "", "", "FFAT_RICERCA"},
    {157, 15, "", "", "FFAT_RIC_DETTAGLI"},
    {158, 19, "", "", "FFAT_ESPORTA_CSV"},
    {302, 21, "", "", "FPROD_SCEGLI"},
    {107, 28, "DA_MENU=1", "", "FDOC_STAMPA_MULTIPLI"},
    {155, 29, "DA_MENU=1", "", "FDOC_STAMPA_MULTIPLI"},
    {326, 30, "DA_MENU=1", "", "FDOC_STAMPA_MULTIPLI"},
    {363, 32, "", "", "FPROD_GIACENZE_P_CONTI"},
    {367, 33, "", "", "FPROD_MOV_MAGAZZINO"},
    {369, 34, "MODO=15", "", "FPROD_SCEGLI_MOVIMENTO"},
    {370, 35, "MODO=11", "", "FPROD_CANCELLA"},
    {368, 36, "", "", "FPROD_SCAR_MAGAZZINO"},
};

// The actions that have no handler.
const std::set<int> SENZA_GESTORE = {169, 170, 171, 172, 173, 200, 299};

// A user deposit of "DATI_GEN".
REC_DITTA depositoCantina()
{
    // The record is cleared before the fields are filled in; clearing it afterwards would wipe
    // them.
    REC_DITTA d;
    AZZERA_DITTA(d);
    d.ID = 3;
    d.RAGSOC = "CANTINA NORD";
    d.LOCALI = "20100 / MILANO";
    d.INTER1 = 3;
    // Differs from the ID and from INTER1, which are both 3, so that a handler copying the wrong
    // one of the two codes into the current deposit is caught.
    d.INTER2 = 77;
    return d;
}

// GoogleTest builds a new object of this fixture for each test, so every test starts with a
// freshly built main form and can disable actions without affecting the others. The globals are
// not part of the fixture and are set by the tests themselves.
class Menu : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the forms are taken down while the main form and
    // the temporary folder still exist.
    void TearDown() override { ui::destroyForms(); }

    QAction* azione(int n) const
    {
        // Looks the action up by object name among the children of the action manager. The result
        // is null for a number that has no action, such as 361, so callers that do not check it
        // must pass an existing number.
        return principale.ActionManager1->findChild<QAction*>(QStringLiteral("Action%1").arg(n));
    }

    // Executes the action from its menu item; the placeholder that shows is
    // closed, its form's name and the state at its showing kept.
    void esegui(int n, DialogScript& script)
    {
        // The step is added after any the caller has already put in the script. A test that
        // expects a picker first therefore adds the picker's step before it calls this helper.
        script.then<TFSEGNAPOSTO>([this](TFSEGNAPOSTO& f) {
            aperta = f.NOME_FORM();
            // Taken while the placeholder is showing, before the click that closes it, so it holds
            // what the handler prepared and nothing that might happen after the form closes.
            vista = Stato::attuale();
            f.BCHIUDI->click();
        });
        // A failed assertion here leaves only this helper, not the calling test. The callers empty
        // the recorded form name beforehand where they loop, so a trigger that opened nothing
        // cannot pass with the name from the round before.
        QAction* a = azione(n);
        ASSERT_NE(a, nullptr) << n;
        a->trigger();
    }

    // Members are built in this order and destroyed in reverse, so the temporary folder is there
    // before the main form is constructed and goes away after it.
    TempFolder cartella;
    TFPRINCIPALE principale;
    QString aperta;
    // Meaningful only after a placeholder has shown. It is not cleared between actions, so the
    // form name should be checked along with it.
    Stato vista;
};

// The widest of the structure tests: captions, numbers, order, separators, submenus and the hidden
// mark all go into the compared text, so any change to a menu has to be repeated in the expected
// tree.
TEST_F(Menu, EveryBarHoldsItsMenusItemsSeparatorsAndSubmenusInTheirOrder)
{
    const QStringList attese = QString::fromUtf8(ALBERO_ATTESO).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList costruite = alberoCostruito(principale);
    // Runs to the length of the longer list. Outside its range value() returns an empty string, so
    // a missing or extra menu is reported as a mismatch on its line and nothing is read past the
    // end.
    for (qsizetype i = 0; i < std::max(attese.size(), costruite.size()); ++i)
        EXPECT_EQ(attese.value(i).toStdString(), costruite.value(i).toStdString()) << "line " << i;
}

// Covers the separators on the bars, which the text of the tree leaves out.
TEST_F(Menu, TheMenusAndItemsOfABarAreKeptApartBySeparators)
{
    for (const auto& [n, barra] : barre(principale)) {
        const QList<QAction*> voci = barra->actions();
        ASSERT_FALSE(voci.isEmpty()) << n;
        // Entries stand at even positions and separators at odd ones. Bar 4 has four menus and
        // three items, so it must hold 13 entries with separators at 1, 3, 5, 7, 9 and 11. The
        // check on the last entry rules out a trailing separator.
        for (qsizetype i = 0; i < voci.size(); ++i)
            EXPECT_EQ(voci[i]->isSeparator(), i % 2 == 1) << "bar " << n << " entry " << i;
        EXPECT_FALSE(voci.back()->isSeparator()) << n;
    }
}

// Guards the numbering that the other tests build on: they find actions by object name, so a
// number used twice or missing would make them test the wrong action or none.
TEST_F(Menu, TheActionManagerOwnsEveryActionOnceWithItsNameTagAndVisibility)
{
    const QList<QAction*> azioni = principale.ActionManager1->findChildren<QAction*>();
    std::set<int> numeri;
    for (const QAction* a : azioni) {
        // Insertion into the set fails for a number already seen, which is how a duplicate is
        // found. The message gives the full object name, since a malformed name would show up only
        // as number 0.
        EXPECT_TRUE(numeri.insert(numero(a)).second) << a->objectName().toStdString();
        // Action 75 is the one that must be hidden. The expected tree marks it with "hidden" as
        // well, so making it visible means changing both places.
        EXPECT_EQ(a->isVisible(), numero(a) != 75) << numero(a);
        EXPECT_FALSE(a->isCheckable()) << numero(a);
    }
    // Numbers run from 1 to 390 with 361 left out, which makes 389. The same count is asked of the
    // children and of the manager's own list, so an action that was created but not added to the
    // list, or the reverse, is noticed.
    EXPECT_EQ(azioni.size(), 389);
    EXPECT_EQ(principale.ActionManager1->actions().size(), 389);
    for (int n = 1; n <= 390; ++n)
        EXPECT_EQ(numeri.count(n), n == 361 ? 0u : 1u) << n;

    // tags that their handlers do not read, kept all the same
    EXPECT_EQ(azione(291)->property("Tag").toInt(), -100);
    // The action table above lists 291 and 355 with tag 0, which does no harm because their steps
    // contain no "t". The real property values are pinned here instead.
    EXPECT_EQ(azione(355)->property("Tag").toInt(), 2);
    // in no bar
    for (int n : {169, 170, 171, 172, 173})
        EXPECT_TRUE(azione(n)->associatedObjects().isEmpty()) << n;
}

// Walks the menus to find where each action stands and compares that caption with the action's
// Category property. For an action in a submenu the caption is the submenu's, and for one placed
// straight on a bar the category must be empty.
TEST_F(Menu, TheCategoryIsTheCaptionOfTheMenuTheActionStandsIn)
{
    // Actions whose category differs from the menu they are found in. The first three carry a
    // longer caption, with a trailing blank that counts. Action 132 stands in three menus but has
    // a single property, so it can agree with only one of them.
    const std::map<int, QString> diverse = {
        {265, QStringLiteral("Situazioni costi ")}, {266, QStringLiteral("Situazioni costi ")},
        {267, QStringLiteral("Situazioni costi ")}, {132, QStringLiteral("Fatture Accompagnatorie")},
    };
    std::set<int> viste;
    for (const auto& [n, barra] : barre(principale)) {
        std::vector<std::pair<int, QString>> trovate;
        for (const QAction* voce : barra->actions()) {
            if (const QMenu* menu = voce->menu())
                azioniNeiMenu(menu, trovate);
            else if (!voce->isSeparator())
                trovate.emplace_back(numero(voce), QString()); // an item on the bar
        }
        for (const auto& [numeroAzione, menu] : trovate) {
            // The exception replaces the caption for every place where the action is found, so the
            // three occurrences of 132 are all compared with "Fatture Accompagnatorie".
            const auto diversa = diverse.find(numeroAzione);
            const QString attesa = diversa != diverse.end() ? diversa->second : menu;
            EXPECT_EQ(azione(numeroAzione)->property("Category").toString().toStdString(), attesa.toStdString())
                << numeroAzione;
            // A set, so that an action standing in several menus is counted once in the total
            // checked at the end.
            viste.insert(numeroAzione);
        }
    }
    for (int n : {169, 170, 171, 172, 173})
        EXPECT_EQ(azione(n)->property("Category").toString(), QStringLiteral("Ricerca Tutti")) << n;
    // The 389 actions less the five that stand in no bar. A smaller number would mean that the
    // walk missed a menu and that the comparisons above had covered less than they seem to.
    EXPECT_EQ(viste.size(), 384u);
}

// The paths the rights list shows, from the action table, read as the built menus
// read on screen: tab after tab, menu after menu.
TEST_F(Menu, EveryActionsMenuPathIsWhereTheBuiltMenusShowItFirst)
{
    // The map keeps the first path found for each action and the vector the order in which the
    // actions were first met; the second is what the order numbers are checked against.
    std::map<int, QString> percorsi;
    std::vector<int> ordine;
    // A lambda cannot name itself, so it receives itself as its first argument in order to go down
    // into submenus. The path grows by one caption at each level and starts from the tab's text.
    const auto percorri = [&](auto&& self, const QList<QAction*>& voci, const QString& sopra) -> void {
        for (const QAction* voce : voci) {
            if (voce->isSeparator())
                continue;
            QString testo = voce->menu() ? voce->menu()->title() : voce->text();
            // A doubled ampersand stands for a real one on screen and a single one only marks the
            // mnemonic. The pair is parked as a control character while the single marks are
            // removed and is then put back as one ampersand: "A && &B" becomes "A & B".
            testo.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
            testo.replace(QLatin1Char('\x01'), QLatin1Char('&'));
            const QString percorso = sopra + QStringLiteral(" › ") + testo;
            // Emplace does nothing if the number is already there, so an action met a second time
            // keeps its first path and gets no second place in the order. Action 132 is thus
            // listed under the tab where it appears first.
            if (voce->menu())
                self(self, voce->menu()->actions(), percorso);
            else if (percorsi.emplace(numero(voce), percorso).second)
                ordine.push_back(numero(voce));
        }
    };
    // Goes through the tabs in the order they have on screen. Each page must contain a menu bar,
    // since the result of the search is used at once without a check for null.
    for (int i = 0; i < principale.PageControl1->count(); ++i)
        percorri(percorri, principale.PageControl1->widget(i)->findChild<QMenuBar*>()->actions(),
                 principale.PageControl1->tabText(i).trimmed());

    // An assertion that stops the test, since with an incomplete walk the order numbers compared
    // below would all be shifted and would only add noise.
    ASSERT_EQ(percorsi.size(), 384u);
    for (const auto& [n, percorso] : percorsi)
        EXPECT_EQ(PERCORSO_AZIONE(n).toStdString(), percorso.toStdString()) << n;
    // Order numbers count from 0 in the order of the walk, without gaps, so a new item in the
    // middle of a menu raises the number of everything after it.
    for (std::size_t i = 0; i < ordine.size(); ++i)
        EXPECT_EQ(ORDINE_AZIONE(ordine[i]), int(i)) << ordine[i];
    // Actions in no bar have an empty path and the order -1, which keeps them apart from the
    // action at position 0.
    for (int n : {169, 170, 171, 172, 173}) {
        EXPECT_EQ(PERCORSO_AZIONE(n), QString()) << n;
        EXPECT_EQ(ORDINE_AZIONE(n), -1) << n;
    }
    // One path written out in full. The comparisons above derive both sides by rule, so this line
    // fixes the arrow, the blanks around it and the tab caption as literal text.
    EXPECT_EQ(PERCORSO_AZIONE(29), QStringLiteral("Produzioni › Codificazioni › Materie prime per le cotte"));
}

// Runs each table row from both sentinel states. Action 78 from state 0 shows the idea: DOC=0
// takes the document from 953 to 0, MODO=t takes MODO from 951 to 1, and "DMG" takes the three
// files from one record to size 0. DA_MENU is not named, so it must still be false.
TEST_F(Menu, EachActionSetsItsGlobalsAndEmptiesItsWorkFilesBeforeItsFormShows)
{
    for (const Attesa& attesa : ATTESE) {
        for (const auto& [n, tag] : azioniETag(attesa.azioni)) {
            for (int quale : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "Action" << n << " from state " << quale);
                // The sentinel is kept as the starting point of the expected state as well. It is
                // imposed again in each round, because the action before it has changed the
                // globals and possibly emptied the files.
                const Stato prima = sentinella(quale);
                prima.imponi();
                aperta.clear();
                {
                    // The script lives in a block of its own, so it is finished before the checks
                    // and each round begins with a new one.
                    DialogScript script;
                    esegui(n, script);
                }
                EXPECT_EQ(aperta.toStdString(), attesa.form);
                // Computed from the sentinel and the table alone, never from the current globals,
                // so that a wrong value set by the handler cannot find its way into the
                // expectation.
                const Stato atteso = dopo(prima, QString::fromLatin1(attesa.imposta), QString::fromLatin1(attesa.svuota), tag);
                EXPECT_EQ(vista.descrizione(), atteso.descrizione());
            }
        }
    }
}

// Keeps the tables complete: an action with a handler must stand in exactly one of them or be
// named here as tested elsewhere. Without this check a new menu item could be added with no test
// of what it sets.
TEST_F(Menu, EveryActionWithAHandlerIsCoveredByTheTablesOfTheseTests)
{
    std::set<int> coperte = {194, 374}; // the category picker and the order import, tested on their own
    for (const Attesa& attesa : ATTESE)
        for (const auto& [n, tag] : azioniETag(attesa.azioni))
            EXPECT_TRUE(coperte.insert(n).second) << "twice: " << n;
    for (const AttesaDeposito& attesa : ATTESE_DEPOSITO)
        EXPECT_TRUE(coperte.insert(attesa.azione).second) << "twice: " << attesa.azione;
    std::set<int> conGestore;
    for (const QAction* a : principale.ActionManager1->actions())
        if (!SENZA_GESTORE.count(numero(a)))
            conGestore.insert(numero(a));
    // The sets are compared in both directions, so an action that has a handler but no row fails,
    // and so does a row for an action listed as having no handler. The count is the 389 actions
    // less the 7 without one.
    EXPECT_EQ(coperte, conGestore);
    EXPECT_EQ(conGestore.size(), 382u);
}

// Two of these actions, 200 and 299, do stand in menus and can be chosen by the user, so
// triggering them must be harmless.
TEST_F(Menu, ActionsWithoutAHandlerOpenNothingAndChangeNothing)
{
    for (int n : SENZA_GESTORE) {
        SCOPED_TRACE(n);
        const Stato prima = sentinella(1);
        prima.imponi();
        // Neither script is given any step, since no form and no message is expected while the
        // action runs.
        DialogScript nessunForm;
        MessageScript nessunMessaggio;
        azione(n)->trigger();
        // The file sizes are read again here, so the comparison also covers the work files and not
        // just the globals.
        EXPECT_EQ(Stato::attuale().descrizione(), prima.descrizione());
    }
}

// Disabling the action stands for a right that is switched off. A disabled QAction does not emit
// its signal when triggered, so the handler never runs; otherwise action 78 would have reset the
// document, set MODO and emptied the three files.
TEST_F(Menu, AnActionWhoseRightIsOffCannotBeExecuted)
{
    const Stato prima = sentinella(0);
    prima.imponi();
    azione(78)->setEnabled(false);
    DialogScript nessunForm;
    azione(78)->trigger();
    EXPECT_EQ(Stato::attuale().descrizione(), prima.descrizione());
}

TEST_F(Menu, ATemporaryFolderThatCannotBeWrittenShowsTheErrorBoxAndNoForm)
{
    // "Nuovo XAB " empties the work files; "Giacenza di un deposito" writes the deposit list
    for (int n : {78, 77}) {
        SCOPED_TRACE(n);
        // A path below a folder that does not exist, so that creating a file in it fails. The two
        // actions reach the failure in different ways, one by emptying work files and the other
        // before its picker can open.
        CARTELLA_TEMP = cartella.file(QStringLiteral("MANCANTE/TEMP"));
        DialogScript nessunForm;
        MessageScript messaggi;
        // Answers the one error box expected. The message script is new in each round, so the
        // count of 1 holds for each action by itself.
        messaggi.answer(ui::Button::Ok);
        azione(n)->trigger();
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    }
}

// Adds a stored deposit to the fixture, for the actions that first ask which deposit to work on.
// Tests of the base class do not need the file and run without it.
class MenuDepositi : public Menu {
protected:
    // Called after the main form has been built and before the test body, so the file does not
    // exist yet during the form's construction and is read when an action asks for the list.
    void SetUp() override
    {
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                            std::vector<REC_DITTA>{depositoCantina()});
    }
};

// Same method as the test of the first table, with a picker in between. Every row shares the steps
// for the picked deposit, so the table holds only what differs from function to function.
TEST_F(MenuDepositi, APickedDepositGoesToTheFunctionOfTheActionWithItsOwnGlobalsAndWorkFiles)
{
    const REC_DITTA cantina = depositoCantina();
    for (const AttesaDeposito& attesa : ATTESE_DEPOSITO) {
        for (int quale : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "Action" << attesa.azione << " from state " << quale);
            const Stato prima = sentinella(quale);
            prima.imponi();
            aperta.clear();
            {
                DialogScript script;
                // Must be queued before esegui adds the placeholder's step, since the picker shows
                // first and the function's form only after a choice.
                script.then<TFLISTVIEW>(pickRecord(cantina.ID));
                esegui(attesa.azione, script);
            }
            EXPECT_EQ(aperta.toStdString(), attesa.form);
            // The common steps stand in front and the row's own behind, so the row has the last
            // word. For action 107 the DA_MENU=0 of the common part is followed by DA_MENU=1, and
            // 1 is expected.
            Stato atteso = dopo(prima, QStringLiteral("DA_MENU=0 ART=0 MODO=t ") + QString::fromLatin1(attesa.imposta),
                                QString::fromLatin1(attesa.svuota), attesa.tag);
            // Steps in the tables carry only numbers and letters, so the deposit's fields are
            // filled in directly. With the test deposit this gives ID 3, code 3, INTER2 77 and its
            // two texts.
            atteso.magazzino = 'D';
            atteso.deposito = cantina.ID;
            atteso.codiceDeposito = cantina.INTER1;
            atteso.inter2Deposito = cantina.INTER2;
            atteso.nomeDeposito = cantina.RAGSOC.text();
            atteso.localitaDeposito = cantina.LOCALI.text();
            // The picker reads a copy of the list in the temporary folder, not the stored file,
            // and the global path must point to that copy. The category picker of action 194
            // differs in this and leaves the path on the stored file.
            atteso.percorsoElenco = joinPath(CARTELLA_TEMP, QStringLiteral("MAGAZZINI.TAB"));
            EXPECT_EQ(vista.descrizione(), atteso.descrizione());
        }
    }
}

// The deposit of the orders to be filled is offered only for loading, unloading, changing and
// deleting goods found or lost, actions 367 to 370. The first four cases are samples of the
// functions that must not offer it.
TEST_F(MenuDepositi, OnlyTheFoundAndLostGoodsOfADepositOfferTheOrdersDeposit)
{
    const struct {
        int azione;
        bool offreOrdini;
    } casi[] = {{77, false}, {85, false}, {103, false}, {151, false}, {367, true}, {368, true}, {369, true}, {370, true}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.azione);
        std::set<qint64> offerti;
        {
            DialogScript script;
            // The row numbers have to be read before the button is clicked, while the picker is
            // still open. The picker is then abandoned, so no function opens and no step for a
            // placeholder is needed.
            script.then<TFLISTVIEW>([&offerti](TFLISTVIEW& picker) {
                for (int riga = 0; riga < picker.LISTA->itemCount(); ++riga)
                    offerti.insert(picker.LISTA->itemId(riga));
                picker.BABBANDONA->click();
            });
            azione(caso.azione)->trigger();
        }
        // Two fixed deposits and the one stored by the fixture, whose ID is 3. Being a set, it
        // checks which deposits are offered and leaves their order in the list open.
        std::set<qint64> attesi = {10000, 20000, 3};
        if (caso.offreOrdini)
            attesi.insert(30000);
        EXPECT_EQ(offerti, attesi);
    }
}

// Shows that the fixed orders deposit is handed over from its list record. Action 288 reaches code
// 30000 as well but without the picker, and there the deposit has another name and the ID is not
// set.
TEST_F(MenuDepositi, TheOrdersDepositPickedForAFoundGoodsLoadIsTheWholeListRecord)
{
    DialogScript script;
    script.then<TFLISTVIEW>(pickRecord(30000));
    esegui(367, script);
    EXPECT_EQ(aperta, QStringLiteral("FPROD_MOV_MAGAZZINO"));
    EXPECT_EQ(vista.deposito, 30000);
    EXPECT_EQ(vista.codiceDeposito, 30000);
    EXPECT_EQ(vista.nomeDeposito, QStringLiteral("MAGAZZINO ORDINI DA EVADERE")); // the find trims
    EXPECT_EQ(vista.magazzino, 'D');

    // in the list it stands blank-filled, as every deposit record
    const auto elenco = files::readRecords<REC_DITTA>(joinPath(CARTELLA_TEMP, QStringLiteral("MAGAZZINI.TAB")));
    // The fixture's deposit and the three fixed ones. The assertion stops the test on any other
    // size, so that back() is never called on an empty list.
    ASSERT_EQ(elenco.size(), 4u);
    // The 27 characters of the name are followed by 53 blanks, up to the field's 80. Comparing the
    // padded text proves that the trimming seen above happens when the record is found, not when
    // the list is written.
    EXPECT_EQ(elenco.back().RAGSOC.text(), QStringLiteral("MAGAZZINO ORDINI DA EVADERE").leftJustified(80, QLatin1Char(' ')));
    EXPECT_EQ(elenco.back().INTER1, 30000);
}

// The three actions would reset the document and empty all work files once a deposit is chosen.
// The test proves that this comes after the choice: a user who backs out must not lose the lines
// of a document in progress.
TEST_F(MenuDepositi, AnAbandonedDepositPickerOpensNothingAndLeavesTheWorkFilesAndTheDeposit)
{
    for (int n : {103, 151, 104}) {
        SCOPED_TRACE(n);
        const Stato prima = sentinella(0);
        prima.imponi();
        {
            DialogScript script;
            // No record has this number, so the picker closes without a choice. No step for a
            // placeholder follows, since nothing may open.
            script.then<TFLISTVIEW>(pickRecord(-1));
            azione(n)->trigger();
        }
        const Stato ora = Stato::attuale();
        // Checked field by field and not through the full description, because the rule concerns
        // the files, the deposit and the document. Globals such as MODO or DA_MENU are not part of
        // it.
        EXPECT_EQ(ora.dettagli, UN_RECORD);
        EXPECT_EQ(ora.daModificare, UN_RECORD);
        EXPECT_EQ(ora.giacenze, UN_RECORD);
        EXPECT_EQ(ora.codiceDeposito, prima.codiceDeposito);
        EXPECT_EQ(ora.nomeDeposito, prima.nomeDeposito);
        EXPECT_EQ(ora.magazzino, prima.magazzino);
        EXPECT_EQ(ora.documento, prima.documento);
    }
}

// Action 194 has a test of its own because it opens a picker of price list categories, which
// neither table can express. The chosen category's text travels in the lot field of the detail
// record.
TEST_F(Menu, TheVatChangeOfACategoryListReceivesTheCategoryCodePicked)
{
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CATLISTINI.TAB")),
                        std::vector<REC_TABELLA>{tabella(4, "BIRRERIE E LOCALI DEL CENTRO")});

    const Stato prima = sentinella(1);
    prima.imponi();
    {
        DialogScript script;
        script.then<TFLISTVIEW>(pickRecord(4));
        esegui(194, script);
    }
    EXPECT_EQ(aperta, QStringLiteral("FTAB_LISTINO_MOD_IVA"));
    Stato atteso = dopo(prima, QStringLiteral("DA_MENU=0 DITTA=0"), QString(), 0);
    // The name has 28 characters and arrives cut to its first 20, which ends in the middle of
    // "DEL". The longer name was needed to make the cut visible.
    atteso.lotto = QStringLiteral("BIRRERIE E LOCALI DE");
    // This list is picked straight from the general data folder, so the path is not the temporary
    // one expected for deposits.
    atteso.percorsoElenco = joinPath(CARTELLA_DATI_GEN, QStringLiteral("CATLISTINI.TAB"));
    EXPECT_EQ(vista.descrizione(), atteso.descrizione());

    // nothing picked: nothing opens and the category handed over stays
    {
        DialogScript script;
        script.then<TFLISTVIEW>(pickRecord(-1));
        azione(194)->trigger();
    }
    // Still the value from the first half of the test. An abandoned picker must leave the earlier
    // category alone and not clear it.
    EXPECT_EQ(DETTAGLIO_IN_MODIFICA.LOTTO.text(), QStringLiteral("BIRRERIE E LOCALI DE"));
}

// The order import is tied to one company: it opens only when the settings file exists and its
// number equals the one in the company header. Blanks and line ends around the number in the file
// do not count.
TEST_F(Menu, TheOrderImportOpensOnlyForTheCompanyOfTheSettingsFile)
{
    const struct {
        const char* impostazione; // nullptr: no settings file
        const char* partitaIva;   // of the company header
        bool apre;
    } casi[] = {
        {nullptr, "01234567897", false},
        {"01234567897\r\n", "01234567897", true},
        {" 01234567897 \r\n", "01234567897", true},
        {"01234567897\r\n", "09876543217", false},
        {"", "", false},
    };
    const QString file = joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(FILE_IMPORTA_ORDINI));
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.partitaIva);
        // Removed before each case, so that the case without a settings file does not find one and
        // no content is left over from the case before.
        files::removeFile(file);
        if (caso.impostazione)
            writeBytesFile(file, QByteArray(caso.impostazione));
        // The header is rebuilt in each round with the case's own number, since the comparison is
        // made when the action runs.
        INTESTAZIONE = sede(0, "", [&](REC_SEDE& s) { s.PARIVA = caso.partitaIva; });
        aperta.clear();
        // Where nothing should open the script stays empty and the action is triggered directly.
        // Going through esegui would queue a placeholder step that is never used.
        DialogScript script;
        if (caso.apre)
            esegui(374, script);
        else
            azione(374)->trigger();
        // The name was cleared before the trigger, so an empty string here means that no
        // placeholder appeared.
        EXPECT_EQ(aperta, caso.apre ? QStringLiteral("FPROD_IMPORTA") : QString());
    }
}

// Registration is how a finished form takes the place of the placeholder. The test goes both ways:
// with a registered function the placeholder must not appear, and after the registration is
// removed it must return.
TEST_F(Menu, ARegisteredFormIsShownInPlaceOfThePlaceholder)
{
    int mostrata = 0;
    std::int32_t modoVisto = 0;
    // The function holds references to local variables of this test, so the registration must not
    // outlive it. The later call with an empty function removes it.
    REGISTRA_FORM(QStringLiteral("FFAT_RICERCA"), [&] {
        ++mostrata;
        modoVisto = MODO;
    });
    {
        DialogScript nessunSegnaposto;
        azione(165)->trigger();
    }
    EXPECT_EQ(mostrata, 1);
    // Action 165 has tag 3. Seeing it inside the registered function proves that a real form finds
    // the globals already set, just as the placeholder does.
    EXPECT_EQ(modoVisto, 3);

    REGISTRA_FORM(QStringLiteral("FFAT_RICERCA"), {});
    DialogScript script;
    esegui(165, script);
    EXPECT_EQ(aperta, QStringLiteral("FFAT_RICERCA"));
    // The counter has not moved, so the second trigger went to the placeholder alone.
    EXPECT_EQ(mostrata, 1);
}

// Checks that the actions for the password, the company header, the information box and the data
// backup open their real forms once the registration has run. The forms are dismissed at once;
// what they do is not tested here.
TEST_F(Menu, TheFormsOfThisFolderAreRegisteredAtStartUp)
{
    REGISTRA_FORMS_CORE();
    MessageScript messaggi;
    messaggi.allowUnscripted(); // the company header has no logo yet
    // Each case needs a step for a form of a different type, so the table stores a function that
    // adds the right step to the script.
    const struct {
        int azione;
        std::function<void(DialogScript&)> attendi;
    } casi[] = {
        {1, [](DialogScript& s) { s.then<TFNUOVAPASSWORD>([](TFNUOVAPASSWORD& f) { f.reject(); }); }},
        {3, [](DialogScript& s) { s.then<TFINTESTAZIONE>([](TFINTESTAZIONE& f) { f.reject(); }); }},
        {28, [](DialogScript& s) { s.then<TFINFO>([](TFINFO& f) { f.reject(); }); }},
        {320, [](DialogScript& s) { s.then<TFSALVADATI>([](TFSALVADATI& f) { f.reject(); }); }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.azione);
        DialogScript script; // an unexpected placeholder fails the test
        caso.attendi(script);
        azione(caso.azione)->trigger();
    }
    // Undoes the registration for the names used here. The first table expects the placeholder for
    // these same four actions, so a test running later in the same process would otherwise meet
    // the real forms.
    for (const char* nome : {"FNUOVAPASSWORD", "FINTESTAZIONE", "FINFO", "FSALVADATI"})
        REGISTRA_FORM(QString::fromLatin1(nome), {});
}

// The placeholder is what the other tests look at to learn which form was asked for, so its own
// texts are checked here.
TEST_F(Menu, ThePlaceholderNamesTheFormAndListsTheGlobalsItWasHanded)
{
    // Set to something other than 0 beforehand, so that the 0 shown in the list can only come from
    // the handler of action 126.
    DOCUMENTO_CORRENTE.ID = 12;
    QString etichetta;
    QString elenco;
    DialogScript script;
    script.then<TFSEGNAPOSTO>([&](TFSEGNAPOSTO& f) {
        // The texts are copied out while the form is open and compared after the trigger returns,
        // so nothing is read from a form that has been closed.
        etichetta = f.LFORM->text();
        elenco = f.MEMO->toPlainText();
        f.BCHIUDI->click();
    });
    azione(126)->trigger();
    EXPECT_TRUE(etichetta.contains(QStringLiteral("FFAT_ACCOMPAGNATORIA"))) << etichetta.toStdString();
    // Action 126 has tag 4, which its handler copies into MODO. Searching for a part of the text
    // leaves the rest of the list free to change.
    EXPECT_TRUE(elenco.contains(QStringLiteral("MODO: 4"))) << elenco.toStdString();
    EXPECT_TRUE(elenco.contains(QStringLiteral("DOCUMENTO_CORRENTE.ID: 0"))) << elenco.toStdString();
}

} // namespace
