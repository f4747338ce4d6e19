/*
 * Holds the application's numbered actions and the tree that arranges them in eight menu bars, and
 * turns both into Qt objects and lookups. The number in a row of AZIONI is the key that ties it to
 * the leaves of ALBERO. percorri walks that tree for three users: CREA_AZIONI builds the QAction
 * objects and the menus, categorie finds the menu title an action is filed under, and postiNeiMenu
 * works out its readable path and its rank. The last two results are built on first request and
 * then kept, so they rely on both tables staying constant for the whole run.
 */
#include "core/UAZIONI.h"

#include <QActionGroup>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <algorithm>
#include <cassert>
#include <map>
#include <vector>

namespace {

// number, caption, tag, handler[, visible]
const std::vector<AZIONE> AZIONI = {
    {1, "Password", 0, "A_PASSWORD"},
    {2, "Conti Correnti Aziendali", 0, "A_TAB_CC_AZIENDA"},
    {3, "Intestazione del birrificio", 0, "A_INTESTAZIONE"},
    {4, "Nuova ditta", 0, "A_TAB_DITTE"},
    {5, "Modifica ditta", 1, "A_SCEGLI_DITTA"},
    {6, "Cancella ditta", 2, "A_SCEGLI_DITTA"},
    {7, "Ricerca ditte", 0, "A_RIC_DITTE"},
    {8, "Ricerca dettagli ditte", 0, "A_RIC_DITTE_DETTAGLI"},
    {9, "Tabella altri Depositi", 0, "A_TAB_ALTRI_DEPOSITI"},
    {10, "Agenti di commercio", 0, "A_TAB_AGENTI"},
    {11, "Vettori", 0, "A_TAB_VETTORI"},
    {12, "Aliquote IVA", 0, "A_TAB_ALIQUOTE_IVA"},
    {13, "\"Natura\" non applicabilità IVA", 0, "A_TAB_NATURA"},
    {14, "Modalità di pagamento", 1, "A_TAB_VARIE"},
    {15, "Tipi di documento", 2, "A_TAB_VARIE"},
    {16, "Condizioni di pagamento", 3, "A_TAB_VARIE"},
    {17, "Regimi fiscali", 4, "A_TAB_VARIE"},
    {18, "Aspetto dei beni", 0, "A_TAB_ASPETTO_BENI"},
    {19, "Responsabilità del trasporto", 0, "A_TAB_RESP_TRASPORTO"},
    {20, "Stampa più XAB", 1, "A_DOC_STAMPA_MULTIPLI"},
    {21, "Categorie listini", 0, "A_TAB_CATEGORIE_LISTINI"},
    {22, "Listini generali per categoria", 0, "A_TAB_LISTINO"},
    {23, "Stampa listino generale", 0, "A_STAMPA_LISTINO"},
    {24, "Listino di un cliente", 4, "A_SCEGLI_DITTA"},
    {25, "Cancella listino di un cliente", 5, "A_SCEGLI_DITTA"},
    {26, "Modifica l'aliquota IVA del listino cliente", 6, "A_SCEGLI_DITTA"},
    {27, "Stampa listino di un cliente", 7, "A_SCEGLI_DITTA"},
    {28, "Info", 0, "A_INFO"},
    {29, "Materie prime per le cotte", 0, "A_TAB_CODIFICHE"},
    {30, "Articoli per il condizionamento e imballaggi", 1, "A_TAB_CODIFICHE"},
    {31, "Prodotti finiti acquistati da altri, pronti per la rivendita", 2, "A_TAB_CODIFICHE"},
    {32, "Cespiti e beni strumentali ammortizzabili", 3, "A_TAB_CODIFICHE"},
    {33, "Altri costi o ricavi immateriali (servizi, lavori, utenze...)", 4, "A_TAB_CODIFICHE"},
    {34, "Unità di birra finita di produzione propria", 5, "A_TAB_CODIFICHE"},
    {35, "Composizioni, confezioni di unità", 0, "A_TAB_COMPOSIZIONI"},
    {36, "Descrizioni fasi di produzione e lavorazione", 0, "A_TAB_FASI_LAVORAZIONE"},
    {37, "Tipi di birra da produrre", 0, "A_TAB_TIPI_BIRRA"},
    {38, "Ricette per tipo di birra", 0, "A_TAB_RICETTE"},
    {39, "Raggruppamenti COSTI", 0, "A_TAB_PIANO_CONTI_GRUPPI"},
    {40, "Categorie COSTI", 0, "A_TAB_PIANO_CONTI_CATEGORIA"},
    {41, "Raggruppamenti RICAVI", 1, "A_TAB_PIANO_CONTI_GRUPPI"},
    {42, "Categorie RICAVI", 1, "A_TAB_PIANO_CONTI_CATEGORIA"},
    {43, "Nuova cotta", 0, "A_PROD_COTTA"},
    {44, "Modifica cotta", 1, "A_PROD_SCEGLI_MOVIMENTO"},
    {45, "Mostra/Nasconde cotta in elenco", 2, "A_PROD_SCEGLI_MOVIMENTO"},
    {46, "Cancella cotta", 1, "A_PROD_CANCELLA"},
    {47, "Ricerca cotte", 0, "A_PROD_RIC_COTTE"},
    {48, "Situazione cotte/condizionamenti", 0, "A_PROD_SIT_COTTE_CONDIZ"},
    {49, "Calendario fasi di lavorazione", 0, "A_PROD_CALENDARIO_COTTA"},
    {50, "Totali cotte per tipo di birra", 0, "A_PROD_TOT_COTTE"},
    {51, "Totali materie prime impiegate nelle cotte", 0, "A_PROD_MP_COTTE"},
    {52, "Costo di una cotta", 0, "A_PROD_COSTO_COTTA"},
    {53, "Costo di un prodotto di una cotta", 0, "A_PROD_COSTO_PRODOTTO"},
    {54, "Imposta la tabella del calcolo dei costi di cotta", 0, "A_TAB_CALCOLO_COSTI"},
    {55, "Carico da condizionamento cotta", 0, "A_PROD_CONDIZIONAMENTO"},
    {56, "Modifica condizionamento cotta", 5, "A_PROD_SCEGLI_MOVIMENTO"},
    {57, "Cancella condizionamento cotta", 2, "A_PROD_CANCELLA"},
    {58, "Mostra il condizionamento di una cotta", 0, "A_PROD_RIC_CONDIZIONAMENTO"},
    {59, "Carichi", 0, "A_PROD_MOV_MAGAZZINO"},
    {60, "Scarichi", 0, "A_PROD_SCAR_MAGAZZINO"},
    {61, "Modifica carico/scarico", 3, "A_PROD_SCEGLI_MOVIMENTO"},
    {62, "Cancella carico/scarico", 3, "A_PROD_CANCELLA"},
    {63, "Ricerca i movimenti di magazzino", 0, "A_PROD_RIC_MOVIMENTI"},
    {64, "Giacenze di magazzino", 0, "A_PROD_GIACENZE"},
    {65, "Movimenti di carico/scarico in litri ", 0, "A_PROD_RIC_LITRI"},
    {66, "Giacenze dai movimenti di un periodo", 0, "A_PROD_GIACENZE_PERIODO"},
    {67, "Valore del magazzino vendite", 0, "A_PROD_VALORE_MAGAZZINO"},
    {68, "Cancella i lotti esauriti", 5, "A_PROD_CANCELLA"},
    {69, "Carica confezioni", 0, "A_PROD_CONFEZIONAMENTO"},
    {70, "Modifica confezione", 6, "A_PROD_SCEGLI_MOVIMENTO"},
    {71, "Cancella confezione", 7, "A_PROD_CANCELLA"},
    {72, "Mostra confezionamenti", 7, "A_PROD_SCEGLI_MOVIMENTO"},
    {73, "Lotto di produzione propria", 0, "A_PROD_TRACCIA_COTTA"},
    {74, "Prodotto acquistato da altri", 0, "A_PROD_TRACCIA_LOTTO_ACQ"},
    {75, "IMPORTA DA QUERZAL", 0, "Z_IMPORTA", false},
    {76, "Giacenza Birra in magazzino", 0, "A_PROD_GIACENZE_BIRRA"},
    {77, "Giacenza di un deposito", 1, "A_SCEGLI_ALTRI_DEPOSITI"},
    {78, "Nuovo XAB ", 1, "A_DOC_TRASPORTO"},
    {79, "Esporta i dati in CSV (excel)", 1, "A_DOC_ESPORTA_CSV_TRASPORTO"},
    {80, "Modifica XAB", 1, "A_DOC_SCEGLI_TRASPORTO"},
    {81, "Cancella XAB", 11, "A_DOC_SCEGLI_TRASPORTO"},
    {82, "Ricerca i movimenti", 2, "A_SCEGLI_ALTRI_DEPOSITI"},
    {83, "Giacenza dai movimenti di un periodo", 3, "A_SCEGLI_ALTRI_DEPOSITI"},
    {84, "Valore della giacenza", 4, "A_SCEGLI_ALTRI_DEPOSITI"},
    {85, "Cancella i lotti esauriti", 6, "A_SCEGLI_ALTRI_DEPOSITI"},
    {86, "Stampa di un XAB", 25, "A_DOC_SCEGLI_TRASPORTO"},
    {87, "Ricerca registro XAB", 1, "A_DOC_RIC_TRASPORTO"},
    {88, "Ricerca dettagli XAB", 1, "A_DOC_RIC_DETT_TRASPORTO"},
    {89, "Nuovo DDT", 2, "A_DOC_TRASPORTO"},
    {90, "Ricerca XAB con Resi", 1, "A_DOC_RIC_RESI_TRASPORTO"},
    {91, "Riferimenti fattura emessa", 21, "A_DOC_SCEGLI_TRASPORTO"},
    {92, "Imposta la stampa degli XAB", 1, "A_DOC_TRASPORTO_NOTE"},
    {93, "Modifica DDT", 2, "A_DOC_SCEGLI_TRASPORTO"},
    {94, "Cancella DDT", 12, "A_DOC_SCEGLI_TRASPORTO"},
    {95, "Stampa di un DDT", 26, "A_DOC_SCEGLI_TRASPORTO"},
    {96, "Stampa più DDT", 2, "A_DOC_STAMPA_MULTIPLI"},
    {97, "Ricerca registro DDT", 2, "A_DOC_RIC_TRASPORTO"},
    {98, "Ricerca dettagli DDT", 2, "A_DOC_RIC_DETT_TRASPORTO"},
    {99, "Ricerca DDT con Resi", 2, "A_DOC_RIC_RESI_TRASPORTO"},
    {100, "Esporta i dati in CSV (excel)", 2, "A_DOC_ESPORTA_CSV_TRASPORTO"},
    {101, "Riferimenti fattura emessa", 22, "A_DOC_SCEGLI_TRASPORTO"},
    {102, "Imposta la stampa dei DDT", 2, "A_DOC_TRASPORTO_NOTE"},
    {103, "Nuovo DDT fuori sede", 10, "A_SCEGLI_ALTRI_DEPOSITI"},
    {104, "Modifica DDT fuori sede", 7, "A_SCEGLI_ALTRI_DEPOSITI"},
    {105, "Cancella DDT fuori sede", 17, "A_SCEGLI_ALTRI_DEPOSITI"},
    {106, "Stampa di un DDT fuori sede", 27, "A_SCEGLI_ALTRI_DEPOSITI"},
    {107, "Stampa più DDT fuori sede", 28, "A_SCEGLI_ALTRI_DEPOSITI"},
    {108, "Ricerca registro DDT fuori sede", 8, "A_SCEGLI_ALTRI_DEPOSITI"},
    {109, "Ricerca dettagli DDT fuori sede", 9, "A_SCEGLI_ALTRI_DEPOSITI"},
    {110, "Ricerca DDT fuori sede con RESI", 11, "A_SCEGLI_ALTRI_DEPOSITI"},
    {111, "Esporta i dati in CSV (excel)", 12, "A_SCEGLI_ALTRI_DEPOSITI"},
    {112, "Riferimenti fattura emessa", 20, "A_SCEGLI_ALTRI_DEPOSITI"},
    {113, "Imposta la stampa dei DDT", 2, "A_DOC_TRASPORTO_NOTE"},
    {114, "Registra Nota di Consegna", 0, "A_NOTA_CONSEGNA"},
    {115, "Modifica Nota di consegna", 3, "A_DOC_SCEGLI_TRASPORTO"},
    {116, "Cancella Nota di Consegna", 13, "A_DOC_SCEGLI_TRASPORTO"},
    {117, "Stampa una Nota di Consegna", 28, "A_DOC_SCEGLI_TRASPORTO"},
    {118, "Stampa più Note di Consegna", 3, "A_DOC_STAMPA_MULTIPLI"},
    {119, "Ricerca registro Note di Consegna", 3, "A_DOC_RIC_TRASPORTO"},
    {120, "Ricerca dettagli Note di Consegna", 3, "A_DOC_RIC_DETT_TRASPORTO"},
    {121, "Ricerca Note di Consegna con RESI", 3, "A_DOC_RIC_RESI_TRASPORTO"},
    {122, "Riferimenti Fattura emessa", 23, "A_DOC_SCEGLI_TRASPORTO"},
    {123, "Imposta la stampa delle Note di Consegna", 3, "A_DOC_TRASPORTO_NOTE"},
    {124, "Cambio di nomenclatura", 0, "A_TAB_CN"},
    {125, "Modifica Fat.Acc. carta fiscale", 4, "A_DOC_SCEGLI_TRASPORTO"},
    {126, "Nuova Fat.Acc. su carta fiscale", 4, "A_FAT_ACCOMPAGNATORIA"},
    {127, "Cancella Fat.Acc. carta fiscale", 14, "A_DOC_SCEGLI_TRASPORTO"},
    {128, "Stampa una Fat.Acc. su c.fisc.", 29, "A_DOC_SCEGLI_TRASPORTO"},
    {129, "Stampa più Fat.Acc. su c.fisc.", 4, "A_DOC_STAMPA_MULTIPLI"},
    {130, "Ricerca Fat.Acc. carta fiscale", 4, "A_FAT_RICERCA"},
    {131, "Ricerca dettagli Fat.Acc. c.f.", 4, "A_FAT_RIC_DETTAGLI"},
    {132, "Impostazioni delle fatture", 0, "A_FAT_IMPOSTAZIONI"},
    {133, "Esporta i dati in CSV (excel)", 4, "A_FAT_ESPORTA_CSV"},
    {134, "Registra pagamento fattura", 1, "A_FAT_INCASSI_REGISTRA"},
    {135, "Impostazioni delle fatture", 0, "A_FAT_IMPOSTAZIONI"},
    {136, "Modifica pagamento fatture", 2, "A_FAT_INCASSI_REGISTRA"},
    {137, "Cancella pagamento fatture", 3, "A_FAT_INCASSI_REGISTRA"},
    {138, "Ricerca le fatture non saldate", 0, "A_FAT_INCASSI_NON_SALDATI"},
    {139, "Ricerca i pagamenti", 0, "A_FAT_INCASSI_RICERCA"},
    {140, "Ricerca Fatture Accomp.", 10, "A_FAT_RICERCA"},
    {141, "Ricerca dettagli Fatt.Acc.", 10, "A_FAT_RIC_DETTAGLI"},
    {142, "Esporta i dati in CSV (excel)", 10, "A_FAT_ESPORTA_CSV"},
    {143, "Nuova Fat.Acc. su carta semplice Sede", 5, "A_FAT_ACCOMPAGNATORIA"},
    {144, "Modifica Fat.Acc. su carta semplice Sede", 5, "A_DOC_SCEGLI_TRASPORTO"},
    {145, "Cancella Fat.Acc. su carta semplice Sede", 15, "A_DOC_SCEGLI_TRASPORTO"},
    {146, "Stampa una Fat.Acc. su carta semplice Sede", 30, "A_DOC_SCEGLI_TRASPORTO"},
    {147, "Stampa più Fat.Acc. su carta semplice Sede", 5, "A_DOC_STAMPA_MULTIPLI"},
    {148, "Ricerca Fat.Acc. su carta semplice Sede", 5, "A_FAT_RICERCA"},
    {149, "Ricerca dettagli Fat.Acc. su c. semplice Sede", 5, "A_FAT_RIC_DETTAGLI"},
    {150, "Esporta i dati in CSV (excel)", 5, "A_FAT_ESPORTA_CSV"},
    {151, "Nuova Fat.Acc. su carta semplice Fuori Sede", 13, "A_SCEGLI_ALTRI_DEPOSITI"},
    {152, "Modifica Fat.Acc. su carta semplice Fuori Sede", 16, "A_SCEGLI_ALTRI_DEPOSITI"},
    {153, "Cancella Fat.Acc. su carta semplice Fuori Sede", 18, "A_SCEGLI_ALTRI_DEPOSITI"},
    {154, "Stampa una Fat.Acc. su c. semplice Fuori Sede", 31, "A_SCEGLI_ALTRI_DEPOSITI"},
    {155, "Stampa più Fat.Acc. su c. semplice Fuori Sede", 29, "A_SCEGLI_ALTRI_DEPOSITI"},
    {156, "Ricerca Fat.Acc. su carta semplice Fuori Sede", 14, "A_SCEGLI_ALTRI_DEPOSITI"},
    {157, "Ricerca dettagli Fat.Acc. su c.sempl. Fuori Sede", 15, "A_SCEGLI_ALTRI_DEPOSITI"},
    {158, "Esporta i dati in CSV (excel)", 19, "A_SCEGLI_ALTRI_DEPOSITI"},
    {159, "Fattura Immediata per acconti/servizi/altro", 3, "A_FAT_IMMEDIATA"},
    {160, "Modifica fattura immediata", 3, "A_FAT_SCEGLI"},
    {161, "Cancella fattura immediata", 13, "A_FAT_SCEGLI"},
    {162, "Invia fatture di cortesia tramite E-mail", 1, "A_FAT_INVIA_MAIL"},
    {163, "Stampa una fattura immediata", 23, "A_FAT_SCEGLI"},
    {164, "Stampa più fatture immediate", 6, "A_DOC_STAMPA_MULTIPLI"},
    {165, "Ricerca fatture immediate", 3, "A_FAT_RICERCA"},
    {166, "Ricerca dettagli fatture immediate", 3, "A_FAT_RIC_DETTAGLI"},
    {167, "Esporta i dati in CSV (excel)", 3, "A_FAT_ESPORTA_CSV"},
    {168, "Marca le fatture già inviate ai clienti", 3, "A_FAT_INVIATE"},
    {169, "Ricerca tutti i doc. di trasporto", 0, nullptr},
    {170, "Ricerca dettagli tutti i registri", 0, nullptr},
    {171, "Esporta i dati in CSV (excel)", 0, nullptr},
    {172, "Rientro Vuoti a rendere", 0, nullptr},
    {173, "Situazione Vuoti a rendere", 0, nullptr},
    {174, "Fattura differita di XAB o Note di consegna", 1, "A_FAT_DIFFERITA"},
    {175, "Modifica fattura differita di XAB", 1, "A_FAT_SCEGLI"},
    {176, "Cancella fattura differita di XAB", 11, "A_FAT_SCEGLI"},
    {177, "Marca le fatture già inviate ai clienti", 1, "A_FAT_INVIATE"},
    {178, "Invia solleciti ritardati pagamenti", 2, "A_FAT_INVIA_MAIL"},
    {179, "Stampa una fattura differita di XAB", 21, "A_FAT_SCEGLI"},
    {180, "Stampa più fatture differite di XAB", 7, "A_DOC_STAMPA_MULTIPLI"},
    {181, "Ricerca fatture differite di XAB", 1, "A_FAT_RICERCA"},
    {182, "Ricerca dettagli fatture differite di XAB", 1, "A_FAT_RIC_DETTAGLI"},
    {183, "Esporta i dati in CSV (excel)", 1, "A_FAT_ESPORTA_CSV"},
    {184, "Fattura differita di DDT", 2, "A_FAT_DIFFERITA"},
    {185, "Modifica fattura differita di DDT", 2, "A_FAT_SCEGLI"},
    {186, "Cancella fattura differita di DDT", 12, "A_FAT_SCEGLI"},
    {187, "Marca le fatture già inviate ai clienti", 2, "A_FAT_INVIATE"},
    {188, "Ricerca i prodotti condizionati", 0, "A_PROD_RIC_CONDIZIONATO"},
    {189, "Stampa una fattura differita di DDT", 22, "A_FAT_SCEGLI"},
    {190, "Stampa più fatture differite di DDT", 8, "A_DOC_STAMPA_MULTIPLI"},
    {191, "Ricerca fatture differite di DDT", 2, "A_FAT_RICERCA"},
    {192, "Ricerca dettagli fatture differite di DDT", 2, "A_FAT_RIC_DETTAGLI"},
    {193, "Esporta i dati in CSV (excel)", 2, "A_FAT_ESPORTA_CSV"},
    {194, "Modifica l'aliquota IVA di un listino generale", 0, "A_TAB_LISTINO_MOD_IVA"},
    {195, "Nota di Credito senza riferimenti", 7, "A_Nc_SENZA_RIFERIMENTI"},
    {196, "Nota di Credito di fattura emessa", 8, "A_Nc_SCEGLI_TIPO_FATTURA"},
    {197, "Modifica Nota di credito", 4, "A_FAT_SCEGLI"},
    {198, "Cancella Nota di Credito", 14, "A_FAT_SCEGLI"},
    {199, "Marca le Note di Credito già inviate ai clienti", 8, "A_FAT_INVIATE"},
    {200, "Invia Note di Credito tramite e-mail", 0, nullptr},
    {201, "Stampa una Nota di Credito", 24, "A_FAT_SCEGLI"},
    {202, "Stampa più Note di Credito", 9, "A_DOC_STAMPA_MULTIPLI"},
    {203, "Ricerca Note di Credito", 7, "A_FAT_RICERCA"},
    {204, "Ricerca dettagli Note di Credito", 7, "A_FAT_RIC_DETTAGLI"},
    {205, "Esporta i dati in CSV (excel)", 7, "A_FAT_ESPORTA_CSV"},
    {206, "Incassi da scontrini/ricevute", 0, "A_INCASSI"},
    {207, "Modifica incasso", 1, "A_INCASSI_SCEGLI"},
    {208, "Cancella incasso", 2, "A_INCASSI_SCEGLI"},
    {209, "Ricerca incassi da scontrini", 0, "A_INCASSI_RICERCA"},
    {210, "Esporta i dati in CSV (excel)", 0, "A_INCASSI_ESPORTA_CSV"},
    {211, "Ricerca dettagli incassi da Scontrini", 0, "A_INCASSI_RIC_DETTAGLI"},
    {212, "Ricerca fatture saldate in difetto", 0, "A_FAT_INCASSI_SALDATI_IN_DIFETTO"},
    {213, "Nuovo carico da DDT", 11, "A_ACQ_CARICO"},
    {214, "Modifica carico da DDT", 11, "A_ACQ_SCEGLI"},
    {215, "Cancella carico da DDT", 21, "A_ACQ_SCEGLI"},
    {216, "Stampa carico da DDT", 31, "A_ACQ_SCEGLI"},
    {217, "Ricerca carichi da DDT", 11, "A_ACQ_RICERCA_DDT"},
    {218, "Ricerca dettagli carichi da DDT", 11, "A_ACQ_RIC_DETTAGLI"},
    {219, "Esporta carichi da DDT in CSV", 0, "A_ACQ_ESPORTA_CSV_DDT"},
    {220, "Stampa più carichi da DDT", 11, "A_DOC_STAMPA_MULTIPLI"},
    {221, "Fattura differita di DDT", 0, "A_ACQ_FAT_DIFFERITA"},
    {222, "Modifica fattura differita di DDT", 12, "A_ACQ_SCEGLI"},
    {223, "Cancella fattura differita di DDT", 22, "A_ACQ_SCEGLI"},
    {224, "Stampa una fattura differita", 32, "A_ACQ_SCEGLI"},
    {225, "Stampa più fatture differite", 12, "A_DOC_STAMPA_MULTIPLI"},
    {226, "Ricerca fatture differite di DDT", 12, "A_ACQ_RICERCA_DOCUMENTI"},
    {227, "Ricerca dettagli di fatture differite", 12, "A_ACQ_RIC_DETTAGLI"},
    {228, "Esporta i dati in CSV (excel)", 12, "A_ACQ_ESPORTA_CSV_FATTURE"},
    {229, "Registra pagamento", 4, "A_FAT_INCASSI_REGISTRA"},
    {230, "Modifica pagamento", 5, "A_FAT_INCASSI_REGISTRA"},
    {231, "Cancella pagamento", 6, "A_FAT_INCASSI_REGISTRA"},
    {232, "Ricerca pagamento", 0, "A_ACQ_PAGAMENTI_RICERCA"},
    {233, "Ricerca pagamenti da effettuare", 0, "A_ACQ_PAGAMENTI_DA_FARE"},
    {234, "Carico da fattura accompagnatoria", 13, "A_ACQ_FAT_ACCOMPAGNATORIA"},
    {235, "Modifica fattura accompagnatoria", 13, "A_ACQ_SCEGLI"},
    {236, "Cancella fattura accompagnatoria", 23, "A_ACQ_SCEGLI"},
    {237, "Stampa una fattura accompagnatoria", 33, "A_ACQ_SCEGLI"},
    {238, "Stampa più fatture accompagnatoria", 13, "A_DOC_STAMPA_MULTIPLI"},
    {239, "Ricerca fatture accompagnatorie", 13, "A_ACQ_RICERCA_DOCUMENTI"},
    {240, "Ricerca dettagli fatture accomp.", 13, "A_ACQ_RIC_DETTAGLI"},
    {241, "Esporta dati in CSV (excel)", 13, "A_ACQ_ESPORTA_CSV_FATTURE"},
    {242, "Carico da altro documento (no fattura)", 14, "A_ACQ_CARICO"},
    {243, "Modifica documento di acquisto", 14, "A_ACQ_SCEGLI"},
    {244, "Cancella documento di acquisto", 24, "A_ACQ_SCEGLI"},
    {245, "Stampa un documento di acquisto", 34, "A_ACQ_SCEGLI"},
    {246, "Stampa più documenti di acquisto", 14, "A_DOC_STAMPA_MULTIPLI"},
    {247, "Ricerca documenti di acquisto", 14, "A_ACQ_RICERCA_DOCUMENTI"},
    {248, "Ricerca dettagli documenti di acquisto", 14, "A_ACQ_RIC_DETTAGLI"},
    {249, "Esporta dati in CSV (excel)", 14, "A_ACQ_ESPORTA_CSV_FATTURE"},
    {250, "Registra spesa di gestione ", 15, "A_ACQ_SPESE"},
    {251, "Modifica spesa di gestione", 15, "A_ACQ_SCEGLI"},
    {252, "Cancella spesa di gestione", 25, "A_ACQ_SCEGLI"},
    {253, "Stampa spesa di gestione", 35, "A_ACQ_SCEGLI"},
    {254, "Stampa più spese di gestione", 15, "A_DOC_STAMPA_MULTIPLI"},
    {255, "Ricerca spese di gestione", 15, "A_ACQ_RICERCA_DOCUMENTI"},
    {256, "Ricerca dettagli spese", 15, "A_ACQ_RIC_DETTAGLI"},
    {257, "Esporta i dati in CSV (excel)", 15, "A_ACQ_ESPORTA_CSV_FATTURE"},
    {258, "Tabella Spese ricorsive", 0, "A_TAB_SPESE_RICORSIVE"},
    {259, "Registra pagamento tributi, altro", 0, "A_ACQ_TRIBUTI_ALTRO"},
    {260, "Modifica Tributi, altro", 19, "A_ACQ_SCEGLI"},
    {261, "Cancella Tributi, altro", 29, "A_ACQ_SCEGLI"},
    {262, "Giacenza di tutti i magazzini", 0, "A_PROD_GIACENZE_TUTTI"},
    {263, "Ricerca dettagli tributi, altro", 0, "A_ACQ_RIC_TRIBUTI_DETTAGLI"},
    {264, "Ricerca i movimenti di tutti i magazzini", 0, "A_PROD_RIC_MOVIMENTI_TUTTI"},
    {265, "Ricerca tutti i costi", 19, "A_ACQ_RICERCA_DOCUMENTI"},
    {266, "Ricerca dettagli di tutti i costi", 19, "A_ACQ_RIC_DETTAGLI"},
    {267, "Estrai i dati in CSV (excel)", 19, "A_ACQ_ESPORTA_CSV_FATTURE"},
    {268, "Situazione HACCP", 0, "A_ACQ_SIT_HACCP"},
    {269, "Registra Nota di Credito", 16, "A_ACQ_NOTE_CRED"},
    {270, "Modifica Nota di Credito", 16, "A_ACQ_SCEGLI"},
    {271, "Cancella Nota di Credito", 26, "A_ACQ_SCEGLI"},
    {272, "Stampa una Nota di Credito", 36, "A_ACQ_SCEGLI"},
    {273, "Stampa più Note di Credito", 16, "A_DOC_STAMPA_MULTIPLI"},
    {274, "Ricerca Note di Credito", 16, "A_ACQ_RICERCA_DOCUMENTI"},
    {275, "Ricerca dettagli Note di Credito", 16, "A_ACQ_RIC_DETTAGLI"},
    {276, "Estrai dati in CSV (excel)", 16, "A_ACQ_ESPORTA_CSV_FATTURE"},
    {277, "Aggiunte dopo la cotta", 8, "A_PROD_SCEGLI_MOVIMENTO"},
    {278, "Modifica aggiunte", 9, "A_PROD_SCEGLI_MOVIMENTO"},
    {279, "Cancella aggiunte", 8, "A_PROD_CANCELLA"},
    {280, "Accantona i prodotti ordinati", 17, "A_PROD_ORDINI"},
    {281, "Modifica Ordine", 8, "A_DOC_SCEGLI_TRASPORTO"},
    {282, "Cancella Ordine", 19, "A_DOC_SCEGLI_TRASPORTO"},
    {283, "Stampa un Ordine", 32, "A_DOC_SCEGLI_TRASPORTO"},
    {284, "Stampa più Ordini", 17, "A_DOC_STAMPA_MULTIPLI"},
    {285, "Ricerca Ordini", 17, "A_DOC_RIC_TRASPORTO"},
    {286, "Ricerca dettagli Ordini", 17, "A_DOC_RIC_DETT_TRASPORTO"},
    {287, "Esporta i dati in CSV (excel)", 17, "A_DOC_ESPORTA_CSV_TRASPORTO"},
    {288, "Giacenze dei prodotti accantonati", 0, "A_PROD_GIACENZE_ACCANTONATE"},
    {289, "Emette documento per la consegna Ordine ", 0, "A_PROD_ORDINI_SCEGLI_TIPO_DOCUMENTO"},
    {290, "Ricerca i prodotti sotto scorta", 0, "A_PROD_SOTTO_SCORTA"},
    {291, "Valore di tutti i magazzini vendite", -100, "A_PROD_VALORE_TUTTI"},
    {292, "Stampa Fattura Pro Forma di un ordine", 26, "A_FAT_SCEGLI"},
    {293, "Compila Pro Forma senza scarico prodotti", 20, "A_PROD_PRO_FORMA"},
    {294, "Modifica Pro Forma senza scarico prodotti", 5, "A_FAT_SCEGLI"},
    {295, "Cancella Pro Forma", 15, "A_FAT_SCEGLI"},
    {296, "Stampa Pro Forma", 25, "A_FAT_SCEGLI"},
    {297, "Riepilogo costi per Piano dei Conti", 1, "A_ACQ_RIEP_PIANO_CONTI"},
    {298, "Prospetto liquidaz. provvigioni", 0, "A_ACQ_PROVVIGIONI"},
    {299, "Segna le fatture provvigionate", 0, nullptr},
    {300, "Riepilogo ricavi per Piano dei Conti", 0, "AFAT_RIEP_PIANO_CONTI"},
    {301, "Modifica la scadenza del lotto", 1, "A_PROD_SCEGLI"},
    {302, "Modifica la scadenza di un lotto", 21, "A_SCEGLI_ALTRI_DEPOSITI"},
    {303, "Registro Costi", 0, "A_ACQ_REGISTRO"},
    {304, "Registro Fatture", 0, "A_FAT_REGISTRO"},
    {305, "Situazione vuoti a rendere", 0, "A_PROD_VUOTI_SIT"},
    {306, "Registra Reso Vuoti", 0, "A_PROD_VUOTI_MOV"},
    {307, "Modifica Reso Vuoti", 10, "A_PROD_SCEGLI_MOVIMENTO"},
    {308, "Cancella Reso Vuoti", 9, "A_PROD_CANCELLA"},
    {309, "Ricerca movimenti Vuoti a rendere", 0, "A_PROD_VUOTI_RIC"},
    {310, "Account PEC birrificio", 0, "A_ACCOUNT_PEC"},
    {311, "Percorso avvio software firma digitale", 0, "A_PERCORSO_SOFT_FIRMA"},
    {312, "Indirizzi WEB Agenzia delle Entrate", 0, "A_LINK_WEB_ADE"},
    {313, "Crea, Firma ed Invia fatture", 1, "A_SDI_CREAXML"},
    {314, "Riceve Notifiche da Sdi", 0, "A_SDI_LEGGI_PEC"},
    {315, "Mostra i dati Sdi delle fatture emesse", 0, "A_SDI_PROSPETTO_INVIATE"},
    {316, "Modifica i riferimenti Sdi", 2, "A_SDI_CREAXML"},
    {317, "Dati del Trasmittente", 0, "A_TRASMITTENTE"},
    {318, "Scarica fatture fornitori", 1, "A_SDI_FORNITORI"},
    {319, "Mostra fatture fornitori", 1, "A_SDI_DIR_FORNITORI"},
    {320, "Salva i dati", 0, "A_SALVADATI"},
    {321, "Stampa indirizzo spedizione", 32, "A_DOC_STAMPA_MULTIPLI"},
    {322, "Ricerca fatture ricevute da Sdi", 1, "A_SDI_RIC_FORNITORI"},
    {323, "Tabella Vuoti a rendere", 0, "A_TAB_VUOTI"},
    {324, "Stampa il reso di un XAB", 18, "A_DOC_STAMPA_MULTIPLI"},
    {325, "Stampa il reso di un DDT", 19, "A_DOC_STAMPA_MULTIPLI"},
    {326, "Stampa il reso di un DDT fuori sede", 30, "A_SCEGLI_ALTRI_DEPOSITI"},
    {327, "Stampa il reso di una nota di consegna", 31, "A_DOC_STAMPA_MULTIPLI"},
    {328, "Esporta i dati in CSV (excel)", 0, "A_NOTA_ESPORTA_CSV"},
    {329, "Invia fatture e note di credito EMESSE", 1, "A_SDI_FISCALISTA"},
    {330, "Ricerca fatture", 20, "A_FAT_RICERCA"},
    {331, "Ricerca fatture e note di credito", 21, "A_FAT_RICERCA"},
    {332, "Ricerca dettagli fatture", 20, "A_FAT_RIC_DETTAGLI"},
    {333, "Riepilogo vendite di un prodotto", 0, "A_FAT_RIEP_PRODOTTO"},
    {334, "Riepilogo vendite ad un cliente", 0, "A_FAT_RIEP_CLIENTE"},
    {335, "Riepilogo per cliente per mesi", 0, "A_FAT_RIEP_CLIENTE_MESI"},
    {336, "Esporta i dati in CSV (excel)", 20, "A_FAT_ESPORTA_CSV"},
    {337, "Crea le fatture elettroniche ai Clienti", 1, "A_SDI_CREAXML"},
    {338, "Registra le notifiche delle fatture clienti", 0, "A_SDI_LEGGI_TERZI"},
    {339, "Mostra i dati Sdi delle fatture emesse", 0, "A_SDI_PROSPETTO_INVIATE"},
    {340, "Modifica manualmente i riferimenti Sdi", 2, "A_SDI_CREAXML"},
    {341, "Carica le fatture dei Fornitori", 0, "A_SDI_FORNITORI_TERZI"},
    {342, "Mostra le fatture dei Fornitori", 0, "A_SDI_DIR_FORNITORI"},
    {343, "Ricerca le fatture Fornitori", 1, "A_SDI_RIC_FORNITORI"},
    {344, "Situazione XAB-DDT non fatturati", 0, "A_DOC_RIC_DA_FATTURARE"},
    {345, "Ricondizionamento", 0, "A_PROD_RI_CONDIZIONAMENTO"},
    {346, "Modifica ricondizionamento", 11, "A_PROD_SCEGLI_MOVIMENTO"},
    {347, "Cancella ricondizionamento", 10, "A_PROD_CANCELLA"},
    {348, "Mostra ricondizionamento", 12, "A_PROD_SCEGLI_MOVIMENTO"},
    {349, "Registro in CSV (excel)", 0, "A_FAT_REGISTRO_CSV"},
    {350, "Situazione prodotti venduti", 0, "A_PROD_SIT_VENDITE"},
    {351, "Modifica il registro prima del 2019", 13, "A_PROD_SCEGLI_MOVIMENTO"},
    {352, "Materie prime di una cotta", 14, "A_PROD_SCEGLI_MOVIMENTO"},
    {353, "Riepilogo IVA", 0, "A_RIEPILOGO_IVA"},
    {354, "Bilancio", 0, "A_BILANCIO"},
    {355, "Movimenti di carico/scarico per p. conti", 2, "A_PROD_PIANO_CONTI"},
    {356, "Imposta Account mail Aziendale", 0, "A_IMPOSTA_MAIL"},
    {357, "Ricerca per data di consegna Sdi", 2, "A_SDI_RIC_FORNITORI"},
    {358, "Invia fatture e note di credito FORNITORI", 2, "A_SDI_FISCALISTA"},
    {359, "Esterometro", 0, "A_ESTEROMETRO"},
    {360, "Valore del magazzino acquisti", 0, "A_PROD_VALORE_MAG_ACQUISTI"},
    {362, "Giacenze per Piano dei Conti", 0, "A_PROD_GIACENZE_P_CONTI"},
    {363, "Giacenze per Piano dei conti", 32, "A_SCEGLI_ALTRI_DEPOSITI"},
    {364, "Giacenza per Piano dei conti tutti i mag.", 0, "A_PROD_GIACENZE_P_CONTI_TUTTI"},
    {365, "Annotazioni ricorrenti", 0, "A_TAB_NOTE"},
    {366, "Esporta tutte le vendite in CSV (excel)", 0, "A_EXP_CSV_VENDITE"},
    {367, "Rinvenimento / Carico", 33, "A_SCEGLI_ALTRI_DEPOSITI"},
    {368, "Perdita / Scarico", 36, "A_SCEGLI_ALTRI_DEPOSITI"},
    {369, "Modifica Carico/Scarico", 34, "A_SCEGLI_ALTRI_DEPOSITI"},
    {370, "Cancella Carico/Scarico", 35, "A_SCEGLI_ALTRI_DEPOSITI"},
    {371, "Giacenza Materie Prime con note", 0, "A_PROD_GIACENZE_MP_NOTE"},
    {372, "Riepilogo fatturato per provincia", 0, "A_FAT_RIEP_PROVINCIA"},
    {373, "Giacenze materie prime di una ricetta", 0, "A_PROD_GIACENZE_X_RICETTA"},
    {374, "Importa Ordini da file", 0, "A_PROD_IMPORTA"},
    {375, "Registro per Piano dei Conti", 0, "A_FAT_REGISTRO_PIANO_CONTI"},
    {376, "Registro Costi per Piano dei Conti", 0, "A_ACQ_REGISTRO_PIANO_CONTI"},
    {377, "Cancella i lotti esauriti già accantonati", 12, "A_PROD_CANCELLA"},
    {378, "Da Pro Forma a Ordine con accantonamento", 40, "A_FAT_SCEGLI"},
    {379, "File per spedizioni", 33, "A_DOC_STAMPA_MULTIPLI"},
    {380, "Registra pagamento Note di Credito", 7, "A_FAT_INCASSI_REGISTRA"},
    {381, "Modifica pagamento Note di Credito", 8, "A_FAT_INCASSI_REGISTRA"},
    {382, "Cancella pagamento Note di Credito", 9, "A_FAT_INCASSI_REGISTRA"},
    {383, "Preventivo costi cotta", 0, "A_PROD_PREVENTIVO"},
    {384, "Modifica la categoria Listino dei clienti", 0, "A_TAB_DITTE_LISTINO"},
    {385, "Copia il listino di una categoria su altra", 0, "A_TAB_CATEGORIE_LISTINI_COPIA"},
    {386, "Bilancino per competenza", 1, "A_BILANCINO"},
    {387, "Bilancino per cassa", 2, "A_BILANCINO"},
    {388, "Giacenze per periodo", 0, "A_PROD_TUTTE_GIACENZE_PERIODO"},
    {389, "Mostra la tabella delle codifiche", 0, "A_RIC_TAB_CODIFICHE"},
    {390, "Rifiuta una fattura ricevuta", 0, "A_SDI_SCARTA"},
};

// The menu tree. BARRA(k) starts the entries of ActionMainMenuBar<k>; MENU opens a
// menu (inside another: a submenu) that FINE closes; A(n) places Action<n>; SEP
// is a separator. Menus and items on one bar are kept apart by separators of
// their own. A menu's second text is the category of its actions when it is not
// its caption. BARRA(0) holds the actions that stand in no bar, for their category.
enum class Tipo { BARRA, MENU, FINE, AZIONE, SEPARATORE };

// One token of the flat list that spells out the tree. Nesting is not stored in the token: it
// follows from the order of the MENU and FINE tokens around it. Being an aggregate, it lets the
// helpers below give just the leading fields and leave the others at their defaults.
struct VOCE {
    Tipo tipo;
    // Bar number for BARRA, action number for AZIONE, and 0 with no meaning for the other kinds.
    int numero = 0;
    // UTF-8 text, set for MENU and null for the other kinds, so read it after checking tipo. The
    // tree passes string literals, which live as long as the program, so nothing has to be freed.
    const char* titolo = nullptr;
    // Null means that the menu's own title serves as the category. It is given where the title
    // alone would be ambiguous: two bars have a menu "Situazioni", and the one under bar 1 files
    // its actions under "Situazioni costi " instead.
    const char* categoria = nullptr;
};

// These helpers may share names with the enumerators because Tipo is a scoped enum: BARRA(2) is
// this function, Tipo::BARRA is the kind.
constexpr VOCE BARRA(int n) { return {Tipo::BARRA, n}; }
// With one argument categoria stays null and categoriaDelMenu falls back on the title.
constexpr VOCE MENU(const char* titolo, const char* categoria = nullptr) { return {Tipo::MENU, 0, titolo, categoria}; }
// The number is not checked against AZIONI here. CREA_AZIONI asserts that the row exists, while
// postiNeiMenu passes over a number it cannot find.
constexpr VOCE A(int n) { return {Tipo::AZIONE, n}; }
// Closes the innermost open menu. It carries no title, so a misplaced one is not reported but
// shifts the nesting of what follows.
constexpr VOCE FINE{Tipo::FINE};
// Belongs inside a menu: CREA_AZIONI adds it to the innermost open menu and needs one to be there.
// Between entries at bar level the separators come by themselves.
constexpr VOCE SEP{Tipo::SEPARATORE};

// The walkers keep their own stack of open menus and do not reset it at a BARRA, so each MENU
// needs its FINE before the next BARRA. An action may stand in several places: 132 is under
// "Fatture Accompagnatorie" on bar 3 and under two menus of bar 6. For such an action the first
// place in this list decides the category, so moving a bar here can change it.
const VOCE ALBERO[] = {
    BARRA(2), // Produzioni
    MENU("Codificazioni"),
        A(29), A(30), A(31), A(32), A(33), A(34), A(35), SEP, A(323), SEP, A(36), A(37), A(38), SEP, A(389),
    FINE,
    MENU("Cotte"),
        A(43), A(44), A(45), A(46), SEP, A(277), A(278), A(279), SEP, A(352), A(49), A(47), A(48), A(50), A(51), SEP, A(373), SEP, A(52), A(53), A(54), A(383),
    FINE,
    MENU("Condizionamento"),
        A(55), A(56), A(57), SEP, A(58), A(188),
    FINE,
    MENU("Ricondizionamenti"),
        A(345), A(346), A(347), A(348),
    FINE,
    MENU("Confezioni"),
        A(69), A(70), A(71), A(72),
    FINE,
    MENU("Tracciabilità alimentare"),
        A(73), A(74),
    FINE,
    BARRA(1), // Costi
    MENU("Carichi da DDT"),
        A(213), A(214), A(215), SEP,
        MENU("Fatture differite di DDT"),
            A(221), A(222), A(223), SEP, A(224), A(225), SEP, A(226), A(227), A(228),
        FINE,
        SEP, A(216), A(220), SEP, A(217), A(218), A(219),
    FINE,
    MENU("Carichi da fatture"),
        A(234), A(235), A(236), SEP, A(237), A(238), SEP, A(239), A(240), A(241),
    FINE,
    MENU("Carichi altri doc."),
        A(242), A(243), A(244), SEP, A(245), A(246), SEP, A(247), A(248), A(249),
    FINE,
    MENU("Spese gestione"),
        A(250), A(251), A(252), SEP, A(253), A(254), SEP, A(255), A(256), A(257), SEP, A(258), SEP, A(298), A(299),
    FINE,
    MENU("Pagamenti"),
        A(229), A(230), A(231), A(232), A(233), SEP,
        MENU("Note di Credito da fornitori"),
            A(269), A(270), A(271), SEP, A(272), A(273), SEP, A(274), A(275), A(276),
        FINE,
        SEP,
        MENU("Tributi, altro non deducibile nè detraibile "),
            A(259), A(260), A(261), SEP, A(263),
        FINE,
    FINE,
    MENU("Situazioni", "Situazioni costi "),
        A(265), A(266), A(267),
    FINE,
    BARRA(7), // Depositi
    MENU("Deposito fiscale"),
        A(64), A(76), A(371), A(301), SEP, A(59), A(60), A(61), A(62), SEP, A(63), A(66), A(362), SEP, A(67), A(360), SEP, A(124), A(351), A(68),
    FINE,
    MENU("Altri Depositi"),
        A(77), A(363), A(302), A(9), SEP, A(82), A(83), A(84), SEP,
        MENU("Rinvenimenti o perdite in altri depositi"),
            A(367), A(368), A(369), A(370),
        FINE,
        A(85),
    FINE,
    MENU("Ordini da evadere"),
        A(280), A(281), A(282), A(374), SEP, A(289), SEP, A(283), A(284), A(292), SEP, A(288), A(377), SEP, A(285), A(286), A(287), SEP, A(293), A(294), A(295), A(296), A(378),
    FINE,
    MENU("Situazioni"),
        A(262), A(364), A(388), A(264), A(290), A(291), A(355), A(65), A(350), A(268),
    FINE,
    MENU("Vuoti a rendere"),
        A(305), SEP, A(306), A(307), A(308), SEP, A(309),
    FINE,
    BARRA(3), // Doc.Trasporto
    MENU("XAB sede"),
        A(78), SEP, A(80), A(81), SEP, A(86), A(20), SEP, A(87), A(88), SEP, A(324), A(90), SEP, A(79), SEP, A(91), SEP, A(92),
    FINE,
    MENU("DDT sede"),
        A(89), SEP, A(93), A(94), SEP, A(95), A(96), SEP, A(97), A(98), SEP, A(325), A(99), SEP, A(100), SEP, A(101), SEP, A(102),
    FINE,
    MENU("DDT fuori sede"),
        A(103), SEP, A(104), A(105), SEP, A(106), A(107), SEP, A(108), A(109), SEP, A(326), A(110), SEP, A(111), SEP, A(112), SEP, A(113),
    FINE,
    MENU("Note di Consegna"),
        A(114), SEP, A(115), A(116), SEP, A(117), A(118), SEP, A(119), A(120), SEP, A(327), A(121), SEP, A(328), SEP, A(122), SEP, A(123),
    FINE,
    MENU("Fatture Accompagnatorie"),
        MENU("Su carta FISCALE"),
            A(126), SEP, A(125), A(127), SEP, A(128), A(129), SEP, A(130), A(131), A(133),
        FINE,
        SEP,
        MENU("Su carta SEMPLICE sede"),
            A(143), SEP, A(144), A(145), SEP, A(146), A(147), SEP, A(148), A(149), A(150),
        FINE,
        SEP,
        MENU("Su carta Semplice fuori sede"),
            A(151), SEP, A(152), A(153), SEP, A(154), A(155), SEP, A(156), A(157), A(158),
        FINE,
        SEP, A(140), A(141), A(142), SEP, A(132),
    FINE,
    MENU("Varie"),
        A(321), A(379), A(344),
    FINE,
    BARRA(6), // Vendite
    MENU("Fatture di XAB"),
        A(174), SEP, A(175), A(176), SEP, A(177), SEP, A(179), A(180), SEP, A(181), A(182), A(183), SEP, A(135),
    FINE,
    MENU("Fatture di DDT"),
        A(184), SEP, A(185), A(186), SEP, A(187), SEP, A(189), A(190), SEP, A(191), A(192), A(193), SEP, A(132),
    FINE,
    MENU("Fatture Immediate"),
        A(159), SEP, A(160), A(161), SEP, A(168), SEP, A(163), A(164), SEP, A(165), A(166), A(167), SEP, A(132),
    FINE,
    MENU("Incassi fatture"),
        A(134), A(136), A(137), A(139), A(138), A(212), SEP, A(178),
    FINE,
    MENU("Note di Credito"),
        A(195), SEP, A(196), SEP, A(197), A(198), SEP, A(199), A(200), SEP, A(201), A(202), SEP, A(203), A(204), A(205), SEP, A(380), A(381), A(382),
    FINE,
    MENU("Scontrini"),
        A(206), A(207), A(208), A(209), A(211), A(210),
    FINE,
    MENU("Tutte"),
        A(330), A(331), A(332), SEP, A(162), SEP, A(333), A(334), A(335), A(372), SEP, A(366), A(336),
    FINE,
    BARRA(8), // Sdi
    MENU("Configura"),
        A(317), A(310), A(311), A(312),
    FINE,
    MENU("Invia Fatture"),
        A(313), SEP, A(314), A(315), SEP, A(316),
    FINE,
    MENU("Riceve Fatture"),
        A(318), A(319), A(322), A(357), A(390),
    FINE,
    MENU("Fiscalista"),
        A(329), A(358),
    FINE,
    MENU("Sdi di Terzi"),
        A(337), A(338), A(339), A(340), SEP, A(341), A(342), A(343),
    FINE,
    BARRA(5), // Registri
    MENU("Codici Piano dei Conti"),
        A(297), A(39), A(40), SEP, A(300), A(41), A(42),
    FINE,
    MENU("Costi"),
        A(303), A(376),
    FINE,
    MENU("Ricavi"),
        A(349), A(304), A(375),
    FINE,
    A(353), A(354),
    MENU("Bilancini"),
        A(386), A(387),
    FINE,
    A(359),
    BARRA(4), // Dati Gen.
    MENU("Dati Aziendali"),
        A(2), A(3), A(356), A(75), // 75 is hidden
    FINE,
    MENU("Indirizzari"),
        A(4), A(5), A(384), A(6), A(7), A(8), SEP, A(10), A(11),
    FINE,
    MENU("Listini"),
        A(21), A(22), A(385), A(194), A(23), SEP, A(24), A(25), A(26), A(27),
    FINE,
    MENU("Codici e Tabelle"),
        A(12), A(13), A(14), A(15), A(16), A(17), A(18), A(19), A(365),
    FINE,
    A(1), A(320), A(28),
    BARRA(0),
    MENU("Ricerca Tutti"),
        A(169), A(170), A(171), A(172), A(173),
    FINE,
};

// Walks the tree: entra(voce, livello) for each voce, livello 0 at bar level.
template <class F>
void percorri(F&& entra)
{
    // Counts the open menus. It is back at 0 when a new BARRA comes, provided the tree is
    // balanced. For example, action 221 is visited at level 2, inside "Fatture differite di DDT"
    // inside "Carichi da DDT".
    int livello = 0;
    for (const VOCE& voce : ALBERO) {
        // The level drops before the call, so a FINE is reported at the same level as the MENU it
        // closes. The FINE of a menu that sits directly on a bar therefore arrives with level 0,
        // which CREA_AZIONI has to tell apart from a new entry.
        if (voce.tipo == Tipo::FINE) {
            --livello;
            entra(voce, livello);
            continue;
        }
        entra(voce, livello);
        // Raised after the call, so the MENU itself is reported at the level it stands on and its
        // contents one deeper.
        if (voce.tipo == Tipo::MENU)
            ++livello;
    }
}

// Precondition: the token is a MENU. For another kind both pointers are null and there is no title
// to fall back on.
QString categoriaDelMenu(const VOCE& menu)
{
    // Trailing blanks are kept, as in "Situazioni costi ", so code that compares categories must
    // use the exact text.
    return QString::fromUtf8(menu.categoria ? menu.categoria : menu.titolo);
}

// Maps an action number to the title, or the overriding category, of the innermost menu around its
// first place in ALBERO. It includes the actions under BARRA(0): 169 gets "Ricerca Tutti" although
// no bar shows it. This is why the bar number is ignored here, unlike in postiNeiMenu.
const QHash<int, QString>& categorie()
{
    // A static local filled by a lambda that is called on the spot: the walk runs once, on the
    // first call, and C++ guarantees that this happens once even with several threads. Later calls
    // return the same table.
    static const QHash<int, QString> categorie = [] {
        QHash<int, QString> risultato;
        // Categories of the menus open at this point of the walk, outermost first. The innermost
        // one, at the back, is the one an action receives.
        std::vector<QString> menuAperti;
        percorri([&](const VOCE& voce, int) {
            switch (voce.tipo) {
            case Tipo::MENU:
                // Pushes the category rather than the title, so the override applies to the
                // actions that stand directly in this menu. A submenu pushes its own and does not
                // inherit it.
                menuAperti.push_back(categoriaDelMenu(voce));
                break;
            case Tipo::FINE:
                // Uncovers the category of the enclosing menu again: after the FINE of "Fatture
                // differite di DDT", action 216 falls under "Carichi da DDT" once more.
                menuAperti.pop_back();
                break;
            case Tipo::AZIONE:
                // The first place wins. Action 132 is met first under "Fatture Accompagnatorie",
                // and its later places under "Fatture di DDT" and "Fatture Immediate" leave that
                // unchanged. An action directly on a bar, such as 353, has no open menu and is
                // stored with an empty category.
                if (!risultato.contains(voce.numero))
                    risultato.insert(voce.numero, menuAperti.empty() ? QString() : menuAperti.back());
                break;
            // BARRA and SEPARATORE do not affect the category, since a new bar starts with no menu
            // open.
            default:
                break;
            }
        });
        // The local table becomes the static one. From here on it is const, so concurrent readers
        // need no lock.
        return risultato;
    }();
    // Returning a reference is sound because the table is static and outlives the call.
    return categorie;
}

// One row for each bar, in the order of the tab pages, which is not the numeric order: the first
// page shows bar 2 and the last bar 4. The blanks around some titles are part of the text handed
// out by PAGINE_MENU, and postiNeiMenu trims them for its paths. A bar without a row here would
// give its actions no path and no rank.
const std::array<PAGINA_MENU, 8> PAGINE = {{
    {2, " Produzioni "},
    {1, " Costi"},
    {7, " Depositi "},
    {3, "Doc.Trasporto"},
    {6, " Vendite "},
    {8, "  Sdi"},
    {5, " Registri "},
    {4, "Dati Gen."},
}};

// Where an action is first found when the tab pages are read from left to right and each menu from
// top to bottom.
struct PostoNelMenu {
    // Tab title, menu titles and action text, joined by " › ".
    QString percorso;
    // Rank among the placed actions, from 0 and without gaps. An action with several places takes
    // up one rank.
    int ordine;
};

// The first place of every action in the menu bars, the bars taken in the order
// of their tab pages.
const QHash<int, PostoNelMenu>& postiNeiMenu()
{
    // Built in two steps: the walk gathers paths bar by bar, then the bars are taken in page order
    // to assign ranks. Because of this a different order of the bars in ALBERO would not alter
    // paths or ranks, whereas it could alter categories. The first call must come after AZIONI has
    // been constructed, so not from the initializer of a global in another source file: the result
    // is cached, and a table made from an empty AZIONI would stay empty.
    static const QHash<int, PostoNelMenu> posti = [] {
        // The paths of each bar, in the order of the tree.
        std::map<int, std::vector<std::pair<int, QString>>> perBarra;
        // Starts at 0, the number that stands for no bar, so an action placed ahead of the first
        // BARRA would be left out.
        int barra = 0;
        // Titles of the open menus, outermost first. These are the visible titles, not the
        // categories that categorie collects.
        std::vector<QString> sopra;
        percorri([&](const VOCE& voce, int) {
            switch (voce.tipo) {
            case Tipo::BARRA:
                // Only the bar number changes. sopra is expected to be empty already, since the
                // tree closes its menus before a new bar.
                barra = voce.numero;
                break;
            case Tipo::MENU:
                // Taken from the tree and not from a QMenu, so it lacks the '&' that CREA_AZIONI
                // puts in front of a title and needs no cleaning.
                sopra.push_back(QString::fromUtf8(voce.titolo));
                break;
            case Tipo::FINE:
                sopra.pop_back();
                break;
            case Tipo::AZIONE: {
                // The walk yields just a number, and the caption needed for the end of the path is
                // in the row of AZIONI.
                const AZIONE* azione = CERCA_AZIONE(voce.numero);
                // Actions under BARRA(0) are in no bar and so have no path to show. They stay out
                // of the table, and the public lookups answer for them as for an unknown number.
                // The menu stack is still kept up under BARRA(0), so it remains balanced.
                if (barra == 0 || !azione)
                    break;
                // Copies the open titles, because the action text is appended to the copy while
                // sopra must stay as it is for the next action.
                QStringList parti(sopra.begin(), sopra.end());
                // An '&' in a caption marks a shortcut letter for Qt and would look like stray
                // punctuation in a path, so it is taken out here.
                parti << SENZA_ACCELERATORE(azione->testo());
                // The tab title is still missing and goes in front in the second step. Repeated
                // places of one action are all recorded at this point, because which of them comes
                // first depends on the page order.
                perBarra[barra].emplace_back(voce.numero, parti.join(QStringLiteral(" › ")));
                break;
            }
            // The remaining kind is named instead of using a default, so a compiler that warns
            // about unhandled enumerators will point here when Tipo gains a new one.
            case Tipo::SEPARATORE:
                break;
            }
        });
        QHash<int, PostoNelMenu> risultato;
        // Ranks run on across the bars: the twelve actions of "Codificazioni" on the first page
        // get 0 to 11, and action 43, which opens "Cotte", gets 12.
        for (const PAGINA_MENU& pagina : PAGINE) {
            // Trimming turns " Produzioni " into "Produzioni". Menu titles and captions are not
            // trimmed, so a trailing blank of theirs remains in the path.
            const QString tab = QString::fromUtf8(pagina.titolo).trimmed();
            // operator[] adds an empty list for a bar that has no actions, so such a page simply
            // contributes nothing. That is also why perBarra cannot be const.
            for (const auto& [numero, percorso] : perBarra[pagina.barra]) {
                // Keeps the first place in page order. Action 132 becomes "Doc.Trasporto › Fatture
                // Accompagnatorie › Impostazioni delle fatture", and its places on the "Vendite"
                // page are ignored. The size is read before the insertion, so the first action
                // gets rank 0, and a skipped duplicate uses up no rank.
                if (!risultato.contains(numero))
                    risultato.insert(numero, {tab + QStringLiteral(" › ") + percorso, int(risultato.size())});
            }
        }
        // The per-bar lists are dropped here, and just the final places are kept.
        return risultato;
    }();
    return posti;
}

} // namespace

// Builds the object name from the number, so number 5 gives "Action5". CREA_AZIONI sets it on the
// QAction, which makes the action findable by name; changing the pattern breaks any such search.
QString AZIONE::nome() const
{
    return QStringLiteral("Action%1").arg(numero);
}

// Decodes the caption as UTF-8 on each call. Captions such as "Modalità di pagamento" contain
// accented letters, so this source file has to be saved and compiled as UTF-8.
QString AZIONE::testo() const
{
    return QString::fromUtf8(caption);
}

// Gives the rows by ascending number, which is not the order of the menus. For the menu order,
// sort by ORDINE_AZIONE.
const std::vector<AZIONE>& ELENCO_AZIONI()
{
    return AZIONI;
}

// Binary search by number, so the rows of AZIONI must stay in ascending order and a new row has to
// go in its numeric place. The pointer refers to an element of a constant vector: it stays valid
// for the run and must not be deleted. The result is null for an unknown number.
const AZIONE* CERCA_AZIONE(int numero)
{
    // The number cannot serve as an index, because the sequence has a gap: 361 is absent, so row
    // 362 sits at index 360.
    const auto trovata = std::lower_bound(AZIONI.begin(), AZIONI.end(), numero,
                                          [](const AZIONE& a, int n) { return a.numero < n; });
    // lower_bound stops at the first row that is not smaller, which need not be a match. Asking
    // for 361 lands on 362 and asking for 400 lands on the end; both give null.
    return trovata != AZIONI.end() && trovata->numero == numero ? &*trovata : nullptr;
}

// An empty string has two meanings: the number is not in the tree, or the action stands directly
// on a bar, as 1, 28 and 353 do. Use CERCA_AZIONE to find out whether the action exists.
QString CATEGORIA_AZIONE(int numero)
{
    return categorie().value(numero);
}

// Creates one QAction for each row, then fills the bars by walking the tree. Bar k of the tree
// goes to barre[k - 1]. Call it once for a given set of bars: a second call would append the same
// menus again and create a second group of actions with the same object names. No signal is
// connected here, so the handler name in the row has no effect by itself.
void CREA_AZIONI(QActionGroup* ActionManager1, const std::array<QMenuBar*, 8>& barre)
{
    // Finds the created actions by number during the second pass. It holds plain pointers and does
    // not own them.
    QHash<int, QAction*> azioni;
    // All the actions are made before any menu, including those under BARRA(0) and those whose
    // handler is null, such as 169. The tree can then refer to them in whatever order it likes.
    for (const AZIONE& azione : AZIONI) {
        // With a QActionGroup as parent, QAction joins that group by itself and is deleted with
        // it. The menus merely refer to the action, so the group must live as long as the bars are
        // in use.
        auto* qazione = new QAction(azione.testo(), ActionManager1);
        qazione->setObjectName(azione.nome());
        // Carries the number back to whoever receives the action; passing it to CERCA_AZIONE gives
        // the full row.
        qazione->setData(azione.numero);
        // Distinguishes actions that share a handler name: 5 and 6 both name A_SCEGLI_DITTA, with
        // tags 1 and 2. "Tag" and "Category" are dynamic properties, found by these exact names.
        qazione->setProperty("Tag", azione.tag);
        // The first iteration triggers the single tree walk in categorie; the others are plain
        // hash lookups.
        qazione->setProperty("Category", CATEGORIA_AZIONE(azione.numero));
        // A hidden action is still created and placed, so 75 has its position in "Dati Aziendali"
        // and would appear there if made visible.
        qazione->setVisible(azione.visibile);
        azioni.insert(azione.numero, qazione);
    }

    // The bar being filled. Null means that the entries up to the next BARRA are skipped.
    QMenuBar* barra = nullptr;
    // Menus still open, outermost first; new entries go into the one at the back. Qt parents each
    // menu to its bar or to the enclosing menu, so nothing is deleted here.
    std::vector<QMenu*> menuAperti;
    // Tells whether the current bar already has an entry, so that separators go between entries
    // and not in front of the first.
    bool barraIniziata = false;
    percorri([&](const VOCE& voce, int livello) {
        if (voce.tipo == Tipo::BARRA) {
            // BARRA(0) has no widget, and subtracting 1 from it would index outside the array,
            // hence the test. BARRA(2) selects barre[1]. A null pointer in barre has the same
            // effect as BARRA(0): that part of the tree is left out.
            barra = voce.numero > 0 ? barre[static_cast<std::size_t>(voce.numero - 1)] : nullptr;
            barraIniziata = false;
            // Returns before the separator test below, because a BARRA token is itself at level 0
            // and would count as an entry.
            return;
        }
        // MENU and FINE are skipped alike, so the stack of open menus stays balanced across the
        // part that is left out.
        if (!barra)
            return;
        // Level 0 marks a menu or an action directly on the bar. The FINE of such a menu also has
        // level 0, and without the exclusion each menu would be followed by an extra separator.
        if (livello == 0 && voce.tipo != Tipo::FINE) {
            // Bar 5 has seven entries, four menus and the actions 353, 354 and 359, and so gets
            // six separators.
            if (barraIniziata)
                barra->addSeparator();
            barraIniziata = true;
        }
        switch (voce.tipo) {
        case Tipo::MENU: {
            // the first letter of a menu opens it with Alt
            const QString titolo = QLatin1Char('&') + QString::fromUtf8(voce.titolo);
            // With no menu open the new one goes on the bar, otherwise it becomes a submenu of the
            // innermost open one. So "Carichi da DDT" goes on its bar and "Fatture differite di
            // DDT" inside it.
            QMenu* menu = menuAperti.empty() ? barra->addMenu(titolo) : menuAperti.back()->addMenu(titolo);
            menuAperti.push_back(menu);
            break;
        }
        case Tipo::FINE:
            // Later entries go to the enclosing menu again, or to the bar once the stack is empty.
            menuAperti.pop_back();
            break;
        case Tipo::AZIONE:
            // Catches, in builds with assertions on, a number that the tree uses but AZIONI lacks.
            // Add the row before the A(n) that refers to it.
            assert(azioni.contains(voce.numero));
            // The same QAction object is added at each place of the action. Enabling, hiding or
            // renaming 132 therefore shows in all three of its menus at once.
            if (menuAperti.empty())
                barra->addAction(azioni.value(voce.numero));
            else
                menuAperti.back()->addAction(azioni.value(voce.numero));
            break;
        case Tipo::SEPARATORE:
            // Relies on an open menu, since back() on an empty vector is undefined. This is why a
            // SEP in the tree has to stand between a MENU and its FINE.
            menuAperti.back()->addSeparator();
            break;
        // Already handled before the switch; it is named so that the switch covers the whole enum.
        case Tipo::BARRA:
            break;
        }
    });
}

// Pairs each tab page with the number of its bar, in page order. The titles keep their surrounding
// blanks. With a page's barra, the matching widget in the array given to CREA_AZIONI is at index
// barra - 1.
const std::array<PAGINA_MENU, 8>& PAGINE_MENU()
{
    return PAGINE;
}

// Gives, for 43, "Produzioni › Cotte › Nuova cotta". The result is empty for an unknown number and
// for an action that is in no bar, such as 169. A hidden action still has a path: visibility is
// not considered.
QString PERCORSO_AZIONE(int numero)
{
    return postiNeiMenu().value(numero, {QString(), -1}).percorso;
}

// Ranks start at 0 for action 29, so test for a negative value and not for zero. In an ascending
// sort the actions without a place, all at -1, come first.
int ORDINE_AZIONE(int numero)
{
    // The fallback is spelled out because a default PostoNelMenu from value() would carry 0, which
    // is the valid rank of the first action.
    return postiNeiMenu().value(numero, {QString(), -1}).ordine;
}

// Gives the text as Qt displays it. A single '&' disappears, and a doubled one, which is Qt's way
// to write a literal ampersand, becomes one: "&File" gives "File" and "A && B" gives "A & B".
QString SENZA_ACCELERATORE(const QString& testo)
{
    QString visibile;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        // The increment runs just when an '&' is found, and moves on to the character after it.
        // That character is then copied untested, which is how the second '&' of a pair survives.
        // If the '&' was the last character, nothing follows and the loop ends, so "Salva&" gives
        // "Salva".
        if (testo[i] == QLatin1Char('&') && ++i >= testo.size())
            break;
        visibile += testo[i];
    }
    return visibile;
}
