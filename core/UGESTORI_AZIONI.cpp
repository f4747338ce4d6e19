/*
 * Carries out the menu actions from tables. ESEGUI_GESTORE finds the row of the action's handler;
 * its steps set the globals the forms start from, the work files it marks are emptied, and its
 * form is shown. Some rows run a follow-up function instead, which asks for a deposit or a price
 * list category, or checks the company, and may end without a form. The deposit follow-up has a
 * second table, searched by the tag in MODO, that leads to a form or back to another handler with
 * the same action. Globals a row doesn't set keep what an earlier action left.
 */
#include "core/UGESTORI_AZIONI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"

#include <QHash>

#include <algorithm>
#include <vector>

using files::joinPath;

namespace {

// What a handler sets, each step one global.
enum class Imposta {
    // Every value here needs its case in imposta(): the switch there has no default, so a step
    // without one would do nothing and give no error.
    DA_MENU_0,
    DA_MENU_1,
    MODO_TAG,
    MODO_11,
    MODO_15,
    MODO_13_DIVENTA_6,    // the accompanying invoice of another deposit is kind 6
    // Writes MODO_SCELTA and leaves MODO alone, so a handler reached through the deposit chooser
    // still has the tag in MODO as well.
    MODO_SCELTA_TAG,
    DOCUMENTO_NUOVO,      // DOCUMENTO_CORRENTE.ID := 0
    DITTA_NUOVA,          // DITTA_IN_MODIFICA.ID := 0
    ARTICOLO_NUOVO,       // ARTICOLO_IN_MODIFICA.ID := 0
    DEPOSITO_PRINCIPALE,  // DEPOSITO_CORRENTE.INTER1 := 0
    DEPOSITO_ID_0,        // DEPOSITO_CORRENTE.ID := 0
    // INTER1 tells the deposits apart in these steps: 0, -100 or 30000. A deposit picked by the
    // user brings its own INTER1 with its whole record instead.
    DEPOSITO_TUTTI,       // DEPOSITO_CORRENTE.INTER1 := -100
    DEPOSITO_ORDINI,      // the goods set aside for orders, deposit 30000
    MAGAZZINO_PRINCIPALE, // TIPO_MAGAZZINO := "M"
    LETTERA_DITTA,        // TIPO_MAGAZZINO := the party chooser's operation letter
};
using I = Imposta;

// The work files a handler empties.
enum FileLavoro { NESSUNO = 0, D = 1, M = 2, G = 4 };

// Runs after the steps in place of showing the form at once.
using Seguito = void (*)(const AZIONE& azione, const char* form);

// One handler as data: what it sets, what it empties and what it opens, done in that order by
// esegui().
struct GESTORE {
    // Must equal the action's gestore letter for letter, case included. Names must not repeat: in
    // the lookup hash a later row would replace the earlier one.
    const char* nome;
    // Run from left to right. The order matters where a step reads what another has written, as
    // MODO_13_DIVENTA_6 does after MODO_TAG.
    std::vector<Imposta> imposta;
    // Sum of FileLavoro bits: D | M is 3 and D | M | G is 7, while NESSUNO leaves the work files
    // as they are.
    int svuota;
    // Name under which the form is registered. It is nullptr in one row of GESTORI, whose
    // follow-up finds the form by itself.
    const char* form;
    // When set, it alone decides whether a form is shown; the row's form name is passed to it.
    Seguito seguito = nullptr;
};

// Declared ahead because the table stores their addresses, while SCEGLI_DEPOSITO in turn searches
// the table.
void SCEGLI_DEPOSITO(const AZIONE& azione, const char* form);
void SCEGLI_CATEGORIA_LISTINO(const AZIONE& azione, const char* form);
void IMPORTA_SE_ABILITATA(const AZIONE& azione, const char* form);

// Rows may share a form and differ only in the globals they leave: A_PROD_GIACENZE,
// A_PROD_GIACENZE_TUTTI and A_PROD_GIACENZE_ACCANTONATE all open FPROD_GIACENZE, with INTER1 at 0,
// -100 and 30000. As an example of a full row, A_ACQ_CARICO sets the document ID to 0 and MODO to
// the action's tag, empties DETTAGLI.DAT and DAMODIFICARE.DAT, then shows FACQ_CARICO.
const std::vector<GESTORE> GESTORI = {
    {"A_ACQ_ESPORTA_CSV_DDT", {I::MODO_11}, NESSUNO, "FACQ_ESPORTA_CSV_DDT"},
    {"A_ACQ_ESPORTA_CSV_FATTURE", {I::MODO_TAG}, NESSUNO, "FACQ_ESPORTA_CSV_FATTURE"},
    {"A_ACQ_RICERCA_DOCUMENTI", {I::MODO_TAG}, NESSUNO, "FACQ_RICERCA_DOCUMENTI"},
    {"A_ACQ_RIEP_PIANO_CONTI", {I::MODO_TAG}, NESSUNO, "FACQ_RIEP_PIANO_CONTI"},
    {"A_BILANCINO", {I::MODO_TAG}, NESSUNO, "FBILANCINO"},
    {"A_DOC_TRASPORTO_NOTE", {I::MODO_TAG}, NESSUNO, "FDOC_TRASPORTO_NOTE"},
    {"A_FAT_ESPORTA_CSV", {I::MODO_TAG}, NESSUNO, "FFAT_ESPORTA_CSV"},
    {"A_FAT_INVIATE", {I::MODO_TAG}, NESSUNO, "FFAT_INVIATE"},
    {"A_FAT_INVIA_MAIL", {I::MODO_TAG}, NESSUNO, "FFAT_INVIA_MAIL"},
    {"A_FAT_RICERCA", {I::MODO_TAG}, NESSUNO, "FFAT_RICERCA"},
    {"A_FAT_RIC_DETTAGLI", {I::MODO_TAG}, NESSUNO, "FFAT_RIC_DETTAGLI"},
    {"A_SDI_RIC_FORNITORI", {I::MODO_TAG}, NESSUNO, "FSDI_RIC_FORNITORI"},
    {"A_ACQ_RICERCA_DDT", {I::DA_MENU_0, I::MODO_TAG}, NESSUNO, "FACQ_RICERCA_DDT"},
    {"A_ACQ_RIC_DETTAGLI", {I::DA_MENU_0, I::MODO_TAG}, NESSUNO, "FACQ_RIC_DETTAGLI"},
    {"A_DOC_ESPORTA_CSV_TRASPORTO", {I::DA_MENU_0, I::MODO_TAG}, NESSUNO, "FDOC_ESPORTA_CSV_TRASPORTO"},
    {"A_DOC_RIC_DETT_TRASPORTO", {I::DA_MENU_0, I::MODO_TAG}, NESSUNO, "FDOC_RIC_DETT_TRASPORTO"},
    {"A_DOC_RIC_RESI_TRASPORTO", {I::DA_MENU_0, I::MODO_TAG}, NESSUNO, "FDOC_RIC_RESI_TRASPORTO"},
    {"A_DOC_RIC_TRASPORTO", {I::DA_MENU_0, I::MODO_TAG}, NESSUNO, "FDOC_RIC_TRASPORTO"},
    {"A_FAT_INCASSI_REGISTRA", {I::DA_MENU_0, I::MODO_TAG}, NESSUNO, "FFAT_INCASSI_REGISTRA"},
    {"A_DOC_STAMPA_MULTIPLI", {I::DA_MENU_1, I::MODO_TAG}, NESSUNO, "FDOC_STAMPA_MULTIPLI"},
    {"A_SDI_FISCALISTA", {I::MODO_TAG, I::DA_MENU_1}, NESSUNO, "FSDI_FISCALISTA"},
    {"A_TAB_CODIFICHE", {I::DA_MENU_1, I::MODO_SCELTA_TAG}, NESSUNO, "FTAB_CODIFICHE"},
    {"A_TAB_PIANO_CONTI_GRUPPI", {I::DA_MENU_1, I::MODO_SCELTA_TAG}, NESSUNO, "FTAB_PIANO_CONTI_GRUPPI"},
    {"A_TAB_PIANO_CONTI_CATEGORIA", {I::DA_MENU_1, I::MODO_SCELTA_TAG}, NESSUNO, "FTAB_PIANO_CONTI_CATEGORIA"},
    {"A_TAB_VARIE", {I::DA_MENU_1, I::MODO_SCELTA_TAG}, NESSUNO, "FTAB_VARIE"},
    {"A_SDI_FORNITORI", {I::MODO_SCELTA_TAG, I::DA_MENU_1}, NESSUNO, "FSDI_FORNITORI"},
    {"A_SDI_CREAXML", {I::MODO_SCELTA_TAG}, NESSUNO, "FSDI_CREAXML"},
    {"A_SDI_DIR_FORNITORI", {I::MODO_SCELTA_TAG}, NESSUNO, "FSDI_DIR_FORNITORI"},
    {"A_SDI_LEGGI_PEC", {I::DA_MENU_1}, NESSUNO, "FSDI_LEGGI_PEC"},
    {"A_TAB_AGENTI", {I::DA_MENU_1}, NESSUNO, "FTAB_AGENTI"},
    {"A_TAB_ALIQUOTE_IVA", {I::DA_MENU_1}, NESSUNO, "FTAB_ALIQUOTE_IVA"},
    {"A_TAB_ALTRI_DEPOSITI", {I::DA_MENU_1}, NESSUNO, "FTAB_ALTRI_DEPOSITI"},
    {"A_TAB_ASPETTO_BENI", {I::DA_MENU_1}, NESSUNO, "FTAB_ASPETTO_BENI"},
    {"A_TAB_CC_AZIENDA", {I::DA_MENU_1}, NESSUNO, "FTAB_CC_AZIENDA"},
    {"A_TAB_FASI_LAVORAZIONE", {I::DA_MENU_1}, NESSUNO, "FTAB_FASI_LAVORAZIONE"},
    {"A_TAB_NATURA", {I::DA_MENU_1}, NESSUNO, "FTAB_NATURA"},
    {"A_TAB_NOTE", {I::DA_MENU_1}, NESSUNO, "FTAB_NOTE"},
    {"A_TAB_RESP_TRASPORTO", {I::DA_MENU_1}, NESSUNO, "FTAB_RESP_TRASPORTO"},
    {"A_TAB_VETTORI", {I::DA_MENU_1}, NESSUNO, "FTAB_VETTORI"},
    {"A_TAB_VUOTI", {I::DA_MENU_1}, NESSUNO, "FTAB_VUOTI"},
    {"A_TAB_CATEGORIE_LISTINI", {I::DA_MENU_1}, NESSUNO, "FTAB_CATEGORIE_LISTINI"},
    {"A_TAB_COMPOSIZIONI", {I::DA_MENU_1}, NESSUNO, "FTAB_COMPOSIZIONI"},
    {"A_TAB_LISTINO", {I::DA_MENU_1}, NESSUNO, "FTAB_LISTINO"},
    {"A_TAB_RICETTE", {I::DA_MENU_1}, NESSUNO, "FTAB_RICETTE"},
    {"A_TAB_SPESE_RICORSIVE", {I::DA_MENU_1}, NESSUNO, "FTAB_SPESE_RICORSIVE"},
    {"A_TAB_TIPI_BIRRA", {I::DA_MENU_1}, NESSUNO, "FTAB_TIPI_BIRRA"},
    {"A_TAB_DITTE", {I::DA_MENU_0, I::DITTA_NUOVA}, NESSUNO, "FTAB_DITTE"},
    {"A_INTESTAZIONE", {I::DA_MENU_0}, NESSUNO, "FINTESTAZIONE"},
    {"A_PROD_SIT_VENDITE", {I::DA_MENU_0}, NESSUNO, "FPROD_SIT_VENDITE"},
    {"A_ACQ_CARICO", {I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M, "FACQ_CARICO"},
    {"A_ACQ_FAT_ACCOMPAGNATORIA", {I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M, "FACQ_FAT_ACCOMPAGNATORIA"},
    {"A_ACQ_NOTE_CRED", {I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M, "FACQ_NOTE_CRED"},
    {"A_ACQ_SPESE", {I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M, "FACQ_SPESE"},
    {"A_ACQ_FAT_DIFFERITA", {I::DA_MENU_0, I::DOCUMENTO_NUOVO}, D | M, "FACQ_FAT_DIFFERITA"},
    {"A_ACQ_TRIBUTI_ALTRO", {I::DA_MENU_0, I::DOCUMENTO_NUOVO}, NESSUNO, "FACQ_TRIBUTI_ALTRO"},
    {"A_FAT_DIFFERITA", {I::DA_MENU_0, I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M, "FFAT_DIFFERITA"},
    {"A_FAT_IMMEDIATA", {I::DA_MENU_0, I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M, "FFAT_IMMEDIATA"},
    {"A_Nc_SENZA_RIFERIMENTI", {I::DA_MENU_0, I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M, "FNC_SENZA_RIFERIMENTI"},
    {"A_Nc_SCEGLI_TIPO_FATTURA", {I::DA_MENU_0, I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M, "FNC_SCEGLI_TIPO_FATTURA"},
    {"A_PROD_ORDINI_SCEGLI_TIPO_DOCUMENTO", {I::DA_MENU_0, I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M, "FPROD_ORDINI_SCEGLI_TIPO_DOCUMENTO"},
    {"A_DOC_TRASPORTO", {I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M | G, "FDOC_TRASPORTO"},
    {"A_NOTA_CONSEGNA", {I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M | G, "FNOTA_CONSEGNA"},
    {"A_PROD_ORDINI", {I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M | G, "FPROD_ORDINI"},
    {"A_PROD_PRO_FORMA", {I::DOCUMENTO_NUOVO, I::MODO_TAG}, D | M | G, "FPROD_PRO_FORMA"},
    {"A_FAT_ACCOMPAGNATORIA", {I::DOCUMENTO_NUOVO, I::MODO_TAG, I::MODO_13_DIVENTA_6}, D | M | G, "FFAT_ACCOMPAGNATORIA"},
    {"A_INCASSI", {I::DOCUMENTO_NUOVO}, D | M | G, "FINCASSI"},
    {"A_ACQ_SCEGLI", {I::DOCUMENTO_NUOVO, I::MODO_SCELTA_TAG}, D | M, "FACQ_SCEGLI"},
    {"A_DOC_SCEGLI_TRASPORTO", {I::DOCUMENTO_NUOVO, I::MODO_SCELTA_TAG}, D | M | G, "FDOC_SCEGLI_MOVIMENTO"},
    {"A_FAT_SCEGLI", {I::DOCUMENTO_NUOVO, I::MODO_SCELTA_TAG}, D | M | G, "FFAT_SCEGLI"},
    {"A_INCASSI_SCEGLI", {I::DOCUMENTO_NUOVO, I::MODO_SCELTA_TAG}, D | M, "FINCASSI_SCEGLI"},
    {"A_PROD_COTTA", {I::ARTICOLO_NUOVO, I::DA_MENU_0}, NESSUNO, "FPROD_COTTA"},
    {"A_PROD_CONDIZIONAMENTO", {I::ARTICOLO_NUOVO, I::DA_MENU_0}, NESSUNO, "FPROD_CONDIZIONAMENTO"},
    {"A_PROD_RI_CONDIZIONAMENTO", {I::ARTICOLO_NUOVO, I::DA_MENU_0}, NESSUNO, "FPROD_RI_CONDIZIONAMENTO"},
    {"A_PROD_CONFEZIONAMENTO", {I::DA_MENU_0, I::ARTICOLO_NUOVO}, NESSUNO, "FPROD_CONFEZIONAMENTO"},
    {"A_PROD_VUOTI_MOV", {I::DA_MENU_0, I::ARTICOLO_NUOVO}, NESSUNO, "FPROD_VUOTI_MOV"},
    {"A_PROD_MOV_MAGAZZINO", {I::MAGAZZINO_PRINCIPALE, I::DA_MENU_0, I::ARTICOLO_NUOVO, I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_MOV_MAGAZZINO"},
    {"A_PROD_SCAR_MAGAZZINO", {I::MAGAZZINO_PRINCIPALE, I::DA_MENU_0, I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_SCAR_MAGAZZINO"},
    {"A_PROD_SCEGLI", {I::DA_MENU_0, I::DEPOSITO_PRINCIPALE, I::MODO_TAG}, NESSUNO, "FPROD_SCEGLI"},
    {"A_PROD_SCEGLI_MOVIMENTO", {I::DEPOSITO_PRINCIPALE, I::DA_MENU_0, I::MODO_TAG}, NESSUNO, "FPROD_SCEGLI_MOVIMENTO"},
    {"A_PROD_CANCELLA", {I::DEPOSITO_PRINCIPALE, I::MODO_TAG}, NESSUNO, "FPROD_CANCELLA"},
    {"A_PROD_GIACENZE", {I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_GIACENZE"},
    {"A_PROD_GIACENZE_P_CONTI", {I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_GIACENZE_P_CONTI"},
    {"A_PROD_PIANO_CONTI", {I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_PIANO_CONTI"},
    {"A_PROD_RIC_LITRI", {I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_RIC_LITRI"},
    {"A_PROD_RIC_MOVIMENTI", {I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_RIC_MOVIMENTI"},
    {"A_PROD_VALORE_MAGAZZINO", {I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_VALORE_MAGAZZINO"},
    {"A_PROD_GIACENZE_BIRRA", {I::DEPOSITO_ID_0, I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_GIACENZE_BIRRA"},
    {"A_PROD_GIACENZE_PERIODO", {I::DEPOSITO_ID_0, I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_GIACENZE_PERIODO"},
    {"A_PROD_GIACENZE_MP_NOTE", {I::DEPOSITO_ID_0, I::DEPOSITO_PRINCIPALE}, NESSUNO, "FPROD_GIACENZE_MP_NOTE"},
    {"A_PROD_GIACENZE_TUTTI", {I::DEPOSITO_TUTTI}, NESSUNO, "FPROD_GIACENZE"},
    {"A_PROD_GIACENZE_P_CONTI_TUTTI", {I::DEPOSITO_TUTTI}, NESSUNO, "FPROD_GIACENZE_P_CONTI"},
    {"A_PROD_VALORE_TUTTI", {I::DEPOSITO_TUTTI}, NESSUNO, "FPROD_VALORE_MAGAZZINO"},
    {"A_PROD_GIACENZE_ACCANTONATE", {I::DEPOSITO_ORDINI}, NESSUNO, "FPROD_GIACENZE"},
    {"A_ACCOUNT_PEC", {}, NESSUNO, "FACCOUNT_PEC"},
    {"A_ACQ_PAGAMENTI_DA_FARE", {}, NESSUNO, "FACQ_PAGAMENTI_DA_FARE"},
    {"A_ACQ_PAGAMENTI_RICERCA", {}, NESSUNO, "FACQ_PAGAMENTI_RICERCA"},
    {"A_ACQ_REGISTRO", {}, NESSUNO, "FACQ_REGISTRO"},
    {"A_ACQ_REGISTRO_PIANO_CONTI", {}, NESSUNO, "FACQ_REGISTRO_PIANO_CONTI"},
    {"A_ACQ_RIC_TRIBUTI_DETTAGLI", {}, NESSUNO, "FACQ_RIC_TRIBUTI_DETTAGLI"},
    {"A_ACQ_SIT_HACCP", {}, NESSUNO, "FACQ_SIT_HACCP"},
    {"A_ACQ_PROVVIGIONI", {}, NESSUNO, "FACQ_PROVVIGIONI"},
    {"A_BILANCIO", {}, NESSUNO, "FBILANCIO"},
    {"A_DOC_RIC_DA_FATTURARE", {}, NESSUNO, "FDOC_RIC_DA_FATTURARE"},
    {"A_ESTEROMETRO", {}, NESSUNO, "FESTEROMETRO"},
    {"A_EXP_CSV_VENDITE", {}, NESSUNO, "FEXP_CSV_VENDITE"},
    {"A_FAT_IMPOSTAZIONI", {}, NESSUNO, "FFAT_IMPOSTAZIONI"},
    {"A_FAT_INCASSI_NON_SALDATI", {}, NESSUNO, "FFAT_INCASSI_NON_SALDATI"},
    {"A_FAT_INCASSI_RICERCA", {}, NESSUNO, "FFAT_INCASSI_RICERCA"},
    {"A_FAT_INCASSI_SALDATI_IN_DIFETTO", {}, NESSUNO, "FFAT_INCASSI_SALDATI_IN_DIFETTO"},
    {"A_FAT_REGISTRO", {}, NESSUNO, "FFAT_REGISTRO"},
    {"A_FAT_REGISTRO_CSV", {}, NESSUNO, "FFAT_REGISTRO_CSV"},
    {"A_FAT_REGISTRO_PIANO_CONTI", {}, NESSUNO, "FFAT_REGISTRO_PIANO_CONTI"},
    {"A_FAT_RIEP_CLIENTE", {}, NESSUNO, "FFAT_RIEP_CLIENTE"},
    {"A_FAT_RIEP_CLIENTE_MESI", {}, NESSUNO, "FFAT_RIEP_CLIENTE_MESI"},
    {"AFAT_RIEP_PIANO_CONTI", {}, NESSUNO, "FFAT_RIEP_PIANO_CONTI"},
    {"A_FAT_RIEP_PRODOTTO", {}, NESSUNO, "FFAT_RIEP_PRODOTTO"},
    {"A_FAT_RIEP_PROVINCIA", {}, NESSUNO, "FFAT_RIEP_PROVINCIA"},
    {"A_IMPOSTA_MAIL", {}, NESSUNO, "FIMPOSTA_EMAIL"},
    {"A_INCASSI_ESPORTA_CSV", {}, NESSUNO, "FINCASSI_ESPORTA_CSV"},
    {"A_INCASSI_RICERCA", {}, NESSUNO, "FINCASSI_RICERCA"},
    {"A_INCASSI_RIC_DETTAGLI", {}, NESSUNO, "FINCASSI_RIC_DETTAGLI"},
    {"A_INFO", {}, NESSUNO, "FINFO"},
    {"A_LINK_WEB_ADE", {}, NESSUNO, "FLINK_WEB_ADE"},
    {"A_NOTA_ESPORTA_CSV", {}, NESSUNO, "FNOTA_ESPORTA_CSV"},
    {"A_PASSWORD", {}, NESSUNO, "FNUOVAPASSWORD"},
    {"A_PERCORSO_SOFT_FIRMA", {}, NESSUNO, "FPERCORSO_SOFT_FIRMA"},
    {"A_PROD_CALENDARIO_COTTA", {}, NESSUNO, "FPROD_CALENDARIO_COTTA"},
    {"A_PROD_COSTO_COTTA", {}, NESSUNO, "FPROD_COSTO_COTTA"},
    {"A_PROD_COSTO_PRODOTTO", {}, NESSUNO, "FPROD_COSTO_PRODOTTO"},
    {"A_PROD_MP_COTTE", {}, NESSUNO, "FPROD_MP_COTTE"},
    {"A_PROD_PREVENTIVO", {}, NESSUNO, "FPROD_PREVENTIVO"},
    {"A_PROD_RIC_CONDIZIONAMENTO", {}, NESSUNO, "FPROD_RIC_CONDIZIONAMENTO"},
    {"A_PROD_RIC_CONDIZIONATO", {}, NESSUNO, "FPROD_RIC_CONDIZIONATO"},
    {"A_PROD_RIC_COTTE", {}, NESSUNO, "FPROD_RIC_COTTE"},
    {"A_PROD_SIT_COTTE_CONDIZ", {}, NESSUNO, "FPROD_SIT_COTTE_CONDIZ"},
    {"A_PROD_TOT_COTTE", {}, NESSUNO, "FPROD_TOT_COTTE"},
    {"A_PROD_TRACCIA_COTTA", {}, NESSUNO, "FPROD_TRACCIA_COTTA"},
    {"A_PROD_TRACCIA_LOTTO_ACQ", {}, NESSUNO, "FPROD_TRACCIA_LOTTO_ACQ"},
    {"A_PROD_GIACENZE_X_RICETTA", {}, NESSUNO, "FPROD_GIACENZE_X_RICETTA"},
    {"A_PROD_RIC_MOVIMENTI_TUTTI", {}, NESSUNO, "FPROD_RIC_MOVIMENTI_TUTTI"},
    {"A_PROD_SOTTO_SCORTA", {}, NESSUNO, "FPROD_SOTTO_SCORTA"},
    {"A_PROD_TUTTE_GIACENZE_PERIODO", {}, NESSUNO, "FPROD_TUTTE_GIACENZE_PERIODO"},
    {"A_PROD_VALORE_MAG_ACQUISTI", {}, NESSUNO, "FPROD_VALORE_MAG_ACQUISTI"},
    {"A_PROD_VUOTI_RIC", {}, NESSUNO, "FPROD_VUOTI_RIC"},
    {"A_PROD_VUOTI_SIT", {}, NESSUNO, "FPROD_VUOTI_SIT"},
    {"A_RIC_DITTE", {}, NESSUNO, "FRIC_DITTE"},
    {"A_RIC_DITTE_DETTAGLI", {}, NESSUNO, "FRIC_DITTE_DETTAGLI"},
    {"A_RIC_TAB_CODIFICHE", {}, NESSUNO, "FRIC_TAB_CODIFICHE"},
    {"A_RIEPILOGO_IVA", {}, NESSUNO, "FRIEPILOGO_IVA"},
    {"A_SALVADATI", {}, NESSUNO, "FSALVADATI"},
    {"A_SDI_FORNITORI_TERZI", {}, NESSUNO, "FSDI_FORNITORI_TERZI"},
    {"A_SDI_LEGGI_TERZI", {}, NESSUNO, "FSDI_LEGGI_TERZI"},
    {"A_SDI_PROSPETTO_INVIATE", {}, NESSUNO, "FSDI_PROSPETTO_INVIATE"},
    {"A_SDI_SCARTA", {}, NESSUNO, "FSDI_SCARTA"},
    {"A_TRASMITTENTE", {}, NESSUNO, "FTRASMITTENTE"},
    {"A_STAMPA_LISTINO", {}, NESSUNO, "FSTAMPA_LISTINO"},
    {"A_TAB_CALCOLO_COSTI", {}, NESSUNO, "FTAB_CALCOLO_COSTI"},
    {"A_TAB_CATEGORIE_LISTINI_COPIA", {}, NESSUNO, "FTAB_CATEGORIE_LISTINI_COPIA"},
    {"A_TAB_DITTE_LISTINO", {}, NESSUNO, "FTAB_DITTE_LISTINO"},
    {"A_TAB_CN", {}, NESSUNO, "FTAB_CN"},
    {"Z_IMPORTA", {}, NESSUNO, "FZIMPORT"},
    {"A_SCEGLI_DITTA", {I::DITTA_NUOVA, I::DOCUMENTO_NUOVO, I::MODO_SCELTA_TAG, I::DA_MENU_0, I::LETTERA_DITTA}, NESSUNO, "FSCEGLI_DITTA"},
    {"A_SCEGLI_ALTRI_DEPOSITI", {I::DA_MENU_0, I::ARTICOLO_NUOVO, I::MODO_TAG}, NESSUNO, nullptr, SCEGLI_DEPOSITO},
    {"A_TAB_LISTINO_MOD_IVA", {I::DA_MENU_0, I::DITTA_NUOVA}, NESSUNO, "FTAB_LISTINO_MOD_IVA", SCEGLI_CATEGORIA_LISTINO},
    {"A_PROD_IMPORTA", {}, NESSUNO, "FPROD_IMPORTA", IMPORTA_SE_ABILITATA},
};

// What follows the choice of a deposit, by the action's tag: a form, or the
// handler of the same action.
struct SEGUITO_DEPOSITO {
    // Compared with MODO, which the chooser's own row has set to the action's tag. A tag belongs
    // in one row only, since the first match ends the search.
    std::vector<int> tag;
    // Run after the deposit has been chosen and before the form or handler.
    std::vector<Imposta> imposta;
    // Takes precedence over form; each row sets one of the two and leaves the other nullptr.
    const char* gestore;
    const char* form;
};

// Tags 6 and 35 both open FPROD_CANCELLA, with MODO left at 6 in the first case and changed to 11
// in the second. A handler named here must not contain a DEPOSITO_ step: going through
// A_PROD_GIACENZE, for instance, would put INTER1 back to 0 and lose the chosen deposit, so that
// form is opened directly. A step that changes MODO works only with a form, because a handler's
// MODO_TAG would restore the tag.
const std::vector<SEGUITO_DEPOSITO> SEGUITI_DEPOSITO = {
    {{1}, {}, nullptr, "FPROD_GIACENZE"},
    {{2}, {}, nullptr, "FPROD_RIC_MOVIMENTI"},
    {{3}, {}, nullptr, "FPROD_GIACENZE_PERIODO"},
    {{4}, {}, nullptr, "FPROD_VALORE_MAGAZZINO"},
    {{6}, {}, nullptr, "FPROD_CANCELLA"},
    {{7, 16, 17, 18, 20, 27, 31}, {}, "A_DOC_SCEGLI_TRASPORTO", nullptr},
    {{8}, {}, "A_DOC_RIC_TRASPORTO", nullptr},
    {{9}, {}, "A_DOC_RIC_DETT_TRASPORTO", nullptr},
    {{10}, {}, "A_DOC_TRASPORTO", nullptr},
    {{11}, {}, "A_DOC_RIC_RESI_TRASPORTO", nullptr},
    {{12}, {}, "A_DOC_ESPORTA_CSV_TRASPORTO", nullptr},
    {{13}, {}, "A_FAT_ACCOMPAGNATORIA", nullptr},
    {{14}, {}, nullptr, "FFAT_RICERCA"},
    {{15}, {}, nullptr, "FFAT_RIC_DETTAGLI"},
    {{19}, {}, nullptr, "FFAT_ESPORTA_CSV"},
    {{21}, {}, nullptr, "FPROD_SCEGLI"},
    {{28, 29, 30}, {}, "A_DOC_STAMPA_MULTIPLI", nullptr},
    {{32}, {}, nullptr, "FPROD_GIACENZE_P_CONTI"},
    {{33}, {I::ARTICOLO_NUOVO}, nullptr, "FPROD_MOV_MAGAZZINO"},
    {{34}, {I::MODO_15}, nullptr, "FPROD_SCEGLI_MOVIMENTO"},
    {{35}, {I::MODO_11}, nullptr, "FPROD_CANCELLA"},
    {{36}, {I::ARTICOLO_NUOVO}, nullptr, "FPROD_SCAR_MAGAZZINO"},
};

// The found and lost goods of a deposit may be those set aside for orders.
bool offreMagazzinoOrdini(std::int32_t modo)
{
    // Has to be asked while MODO still holds the tag: the follow-up steps later turn 34 into 15
    // and 35 into 11, which are outside this range.
    return modo >= 33 && modo <= 36;
}

const GESTORE* cercaGestore(const char* nome)
{
    // Built once, at the first lookup, with pointers into GESTORI. That vector must therefore be
    // filled by then and never change, so no other unit may run an action from a static
    // initialiser.
    static const QHash<QByteArray, const GESTORE*> perNome = [] {
        QHash<QByteArray, const GESTORE*> risultato;
        for (const GESTORE& gestore : GESTORI)
            risultato.insert(QByteArray(gestore.nome), &gestore);
        return risultato;
    }();
    // The key is a QByteArray so that names are compared by their characters; two equal literals
    // may have different addresses. A null name and an unknown one both give nullptr.
    return nome ? perNome.value(QByteArray(nome)) : nullptr;
}

// The party chooser's operation, as the letter it reads.
char letteraDitta(int tag)
{
    switch (tag) {
    case 1:
        return TipoMagazzino::PRINCIPALE;
    case 2:
        return TipoMagazzino::CANCELLA_DITTA;
    case 4:
        return TipoMagazzino::LISTINO_CLIENTE;
    case 5:
        return TipoMagazzino::CANCELLA_LISTINO;
    case 6:
        return TipoMagazzino::IVA_LISTINO;
    case 7:
        return TipoMagazzino::STAMPA_LISTINO;
    default:
        // A tag without a letter, such as 3, keeps the letter already in the global, so
        // LETTERA_DITTA then changes nothing.
        return TIPO_MAGAZZINO;
    }
}

void imposta(Imposta passo, const AZIONE& azione)
{
    // Only MODO_TAG, MODO_SCELTA_TAG and LETTERA_DITTA read the action; the other steps write the
    // same values whichever action runs them.
    switch (passo) {
    case I::DA_MENU_0:
        DA_MENU = false;
        break;
    case I::DA_MENU_1:
        DA_MENU = true;
        break;
    case I::MODO_TAG:
        MODO = azione.tag;
        break;
    case I::MODO_11:
        MODO = 11;
        break;
    case I::MODO_15:
        MODO = 15;
        break;
    case I::MODO_13_DIVENTA_6:
        // Tests MODO and not the tag, so it must come after MODO_TAG: tag 13 gives MODO 13 and
        // then 6, while a tag of 10 stays 10.
        if (MODO == 13)
            MODO = 6;
        break;
    case I::MODO_SCELTA_TAG:
        MODO_SCELTA = azione.tag;
        break;
    case I::DOCUMENTO_NUOVO:
        // Only the ID is cleared here, as in the two cases below; the other fields of the record
        // stay as they were.
        DOCUMENTO_CORRENTE.ID = 0;
        break;
    case I::DITTA_NUOVA:
        DITTA_IN_MODIFICA.ID = 0;
        break;
    case I::ARTICOLO_NUOVO:
        ARTICOLO_IN_MODIFICA.ID = 0;
        break;
    case I::DEPOSITO_PRINCIPALE:
        // The rest of the record remains from the last deposit chosen, its ID included. Rows that
        // need the ID at 0 as well add DEPOSITO_ID_0.
        DEPOSITO_CORRENTE.INTER1 = 0;
        break;
    case I::DEPOSITO_ID_0:
        DEPOSITO_CORRENTE.ID = 0;
        break;
    case I::DEPOSITO_TUTTI:
        DEPOSITO_CORRENTE.INTER1 = -100;
        break;
    case I::DEPOSITO_ORDINI:
        // only these three fields: the others keep what an earlier function left
        DEPOSITO_CORRENTE.INTER1 = 30000;
        DEPOSITO_CORRENTE.RAGSOC = "giacenza dei prodotti accantonati per ordini da evadere";
        DEPOSITO_CORRENTE.LOCALI = "   ";
        break;
    case I::MAGAZZINO_PRINCIPALE:
        TIPO_MAGAZZINO = TipoMagazzino::PRINCIPALE;
        break;
    case I::LETTERA_DITTA:
        TIPO_MAGAZZINO = letteraDitta(azione.tag);
        break;
    }
}

void imposta(const std::vector<Imposta>& passi, const AZIONE& azione)
{
    // An empty list leaves the globals untouched, which is what rows with {} rely on.
    for (Imposta passo : passi)
        imposta(passo, azione);
}

void svuota(int fileLavoro)
{
    // The three work files have the same record type, so one call serves them all. With D | M,
    // that is 3, the tests against 1 and 2 succeed and the one against 4 fails: GIACENZE.DAT keeps
    // its records.
    const std::pair<int, const char*> ordine[] = {
        {D, "DETTAGLI.DAT"}, {M, "DAMODIFICARE.DAT"}, {G, "GIACENZE.DAT"}};
    for (const auto& [bit, nome] : ordine) {
        if (fileLavoro & bit)
            files::writeRecords<REC_DETTAGLIO>(joinPath(CARTELLA_TEMP, QString::fromLatin1(nome)), {});
    }
}

void esegui(const GESTORE& gestore, const AZIONE& azione)
{
    // Globals and work files must be ready before anything opens: the form is modal, so
    // MOSTRA_FORM returns only once the user has closed it, too late to prepare its data.
    imposta(gestore.imposta, azione);
    svuota(gestore.svuota);
    if (gestore.seguito)
        gestore.seguito(azione, gestore.form);
    else
        MOSTRA_FORM(QString::fromLatin1(gestore.form));
}

void SCEGLI_DEPOSITO(const AZIONE& azione, const char*)
{
    CREA_ELENCO_MAGAZZINI();
    const QString elenco = joinPath(CARTELLA_TEMP, QStringLiteral("MAGAZZINI.TAB"));
    // MODO holds the action's tag here, set by the MODO_TAG step of this handler's row.
    if (offreMagazzinoOrdini(MODO)) {
        REC_DITTA ordini;
        AZZERA_DITTA(ordini);
        // The ID lets the search below find this row again if the user picks it; INTER1 carries
        // the same number that the DEPOSITO_ORDINI step sets.
        ordini.ID = 30000;
        ordini.RAGSOC = "MAGAZZINO ORDINI DA EVADERE";
        ordini.RAGSOC.fillBlanks();
        ordini.INTER1 = 30000;
        // The file object is a temporary that ends with this statement, before the chooser reads
        // the list.
        files::RecordFile<REC_DITTA>(elenco).append(ordini);
    }

    std::int32_t posizione = 0;
    // The chooser must come first, as the search uses the ID_SCELTO it leaves and puts the record
    // found in DITTA. If the user cancels or the ID is not found, no form opens and the current
    // deposit is unchanged, but the steps of the row, such as MODO and the article ID at 0, have
    // already been applied.
    if (!SCEGLI_DA_ELENCO(elenco) || !CERCA_DITTA_PER_ID(ID_SCELTO, elenco, posizione))
        return;
    // Copies the whole record, so no field of an earlier deposit survives, unlike the DEPOSITO_
    // steps that touch single fields.
    DEPOSITO_CORRENTE = DITTA;
    // Still holds when the form opens: neither the steps in SEGUITI_DEPOSITO nor the handlers
    // named there write this letter.
    TIPO_MAGAZZINO = TipoMagazzino::DEPOSITO;

    for (const SEGUITO_DEPOSITO& seguito : SEGUITI_DEPOSITO) {
        // A tag found in no row, such as 5, lets the loop run out: the deposit stays chosen and
        // nothing opens.
        if (std::find(seguito.tag.begin(), seguito.tag.end(), MODO) == seguito.tag.end())
            continue;
        imposta(seguito.imposta, azione);
        // The name must exist in GESTORI, because the result is dereferenced without a test. The
        // same action is passed on, so the handler reads the original tag: for 13,
        // A_FAT_ACCOMPAGNATORIA clears the document ID, brings MODO from 13 to 6 and empties all
        // three work files. No handler named in the table leads back to this function, so the
        // nesting stops there.
        if (seguito.gestore)
            esegui(*cercaGestore(seguito.gestore), azione);
        else
            MOSTRA_FORM(QString::fromLatin1(seguito.form));
        // Ends the search at the first match. The steps, the handler or the form may have changed
        // MODO, which the loop would otherwise compare with the remaining rows.
        return;
    }
}

void SCEGLI_CATEGORIA_LISTINO(const AZIONE&, const char* form)
{
    const QString elenco = joinPath(CARTELLA_DATI_GEN, QStringLiteral("CATLISTINI.TAB"));
    std::int32_t posizione = 0;
    // Cancelling, or an ID that is not in the list, ends here without a form and leaves the LOTTO
    // field below as it was.
    if (!SCEGLI_DA_ELENCO(elenco) || !CERCA_TABELLA_PER_ID(ID_SCELTO, elenco, posizione))
        return;
    // The chosen category travels in the LOTTO field of the detail record: the first 20 bytes of
    // its text as stored, without decoding. A shorter text is taken whole, a longer one is cut.
    DETTAGLIO_IN_MODIFICA.LOTTO.setBytes(TABELLA_TROVATA.STR200.bytes().substr(0, 20));
    MOSTRA_FORM(QString::fromLatin1(form));
}

// Only the installation whose company has the VAT number of its settings file
// imports e-commerce orders; elsewhere the action does nothing.
void IMPORTA_SE_ABILITATA(const AZIONE&, const char* form)
{
    const QStringList righe = files::readTextLines(
        files::resolveCase(joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(FILE_IMPORTA_ORDINI))));
    // Only the first line counts; a file without lines gives an empty number.
    const QString configurata = righe.isEmpty() ? QString() : righe.first().trimmed();
    // The empty case is tested on its own because an empty setting would otherwise equal a company
    // header whose VAT number is blank, and the import would open. Both sides are trimmed, so
    // blanks around either number make no difference.
    if (configurata.isEmpty() || configurata != INTESTAZIONE.PARIVA.text().trimmed())
        return;
    MOSTRA_FORM(QString::fromLatin1(form));
}

} // namespace

void ESEGUI_GESTORE(const AZIONE& azione)
{
    // An action with no handler, or with a name the table lacks, does nothing: no global changes
    // and no file is emptied.
    if (const GESTORE* gestore = cercaGestore(azione.gestore))
        esegui(*gestore, azione);
}
