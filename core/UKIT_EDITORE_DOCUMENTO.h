#pragma once

// What every document editor shares: the invoices, the credit notes, the orders,
// the pro forma, the transport documents and the purchases stand on this base and
// extend it.
//
// - The guard flag is the form's untouched flag: set while the form fills itself
//   (FormShow) and while it saves, cleared by a key typed into a field. While it
//   is set every exit and enter handler does nothing, the checks only fail and a
//   change of page is refused.
// - Page rule (PCBOLLA's changing hook, cambioPagina): leaving the general-data
//   page (its number first, NUMERO_ACCETTATO) or the e-invoice page checks it;
//   the go-back flag, set by the previous-page buttons and a failed party-data
//   check, lets the next change through; the check-failed flag tells the
//   handlers what the last check found.
// - The party: CARICA_CLIENTE loads the chosen party into DOCUMENTO and
//   DATI_DOCUMENTO and writes the heading INTESTATARIO; the seat's defaults
//   (payment mode "MP05", payment days, recipient code "0000000") for the editor.
// - The e-invoice page (its fields built here) and its check
//   CONTROLLA_FATTURA_ELETTRONICA; the full check CONTROLLO_COMPLETO (header,
//   e-invoice page, number, the VAT rates of the lines), "ERRORE" after a failure.
// - The preview (ANTEPRIMA) and the confirmation (CONFERMA): the header padded,
//   CONFERMA_DOCUMENTO as one unit (the old version's removal and the save); a
//   refusal is shown and the form stays open with its data; then the XML, the
//   PDF, the preview, the closing and the payment form, none of which undoes the
//   save.
//
// An editor builds its pages and fields, calls IMPOSTA_PAGINE, and supplies the
// extension points below (its header checks, its register, its printer).

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RECORD.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class DateEdit;
class NumberEdit;
class PageControl;
class TextEdit;
} // namespace ui

// REC_SEDE.CHIRIF of "TRASMITTENTE.DAT": how the e-invoices are sent.
namespace MODO_TRASMISSIONE {
constexpr std::int32_t PEC_AZIENDA = 0;    // by the company's own certified mail
constexpr std::int32_t DA_TERZI = 1;       // through an intermediary
constexpr std::int32_t NON_OBBLIGATO = 2;  // not obliged
} // namespace MODO_TRASMISSIONE

// The transmission mode of DATI_GEN/"TRASMITTENTE.DAT"; 0 when the file is missing or empty.
std::int32_t LEGGI_MODO_TRASMISSIONE();

// The texts of the e-invoice page that differ between an invoice and a credit note.
struct TestiFatturaElettronica {
    QString identificativoObbligatorio; // blank recipient code and no PEC
    QString senzaPec;                   // warning: "0000000" and no PEC
    bool paginaAdOgniErrore = false;    // every failing check brings the page forward
};

// The seat's defaults of a document for the chosen party.
struct PredefinitiSede {
    QString modalitaPagamento;   // REC_SEDE.TPAGAM, "MP05" when blank
    QString codiceDestinatario;  // REC_SEDE.CODELE, "0000000" when blank
    QString pec;                 // REC_SEDE.P_E_C_
    std::int32_t giorni = 0;     // REC_SEDE.GPAGCL
};
PredefinitiSede PREDEFINITI_SEDE(const REC_SEDE& sede);
// The payment notes with " GG. " and the days appended (the notes trimmed).
QString NOTE_CON_GIORNI(const QString& note, std::int32_t giorni);

// The fields of a line editor that the rounding allowance fills.
struct CampiRigaAbbuono {
    QComboBox* ALIIVA;
    ui::TextEdit* DESCOD;
    ui::TextEdit* UNIMIS;
    ui::NumberEdit* IMPORT;
    ui::NumberEdit* QUANTI;
};

class TFEDITORE_DOCUMENTO : public ui::Form {
public:
    // The rounding allowance ("FCALC_ABBUONO") over TEMP "DETTAGLI.DAT" and
    // DOCUMENTO's VAT liability, then PREPARA_RIGA_ABBUONO.
    static bool CALCOLA_ABBUONO(const CampiRigaAbbuono& campi, REC_DETTAGLIO& riga);
    // The allowance the dialog left in DOCUMENTO_LETTO made a new line, not saved:
    // the VAT row of "ALIQIVA.TAB" at its rate (within 0.00001) in ALIIVA and
    // `riga` when there is one, "MAGGIORAZIONE" or "SCONTO/ABBUONO", "AB", the
    // amount with all its decimals as the price, quantity 1. False, and nothing
    // touched, when the allowance is not above 0.000009 in absolute value.
    static bool PREPARA_RIGA_ABBUONO(const CampiRigaAbbuono& campi, REC_DETTAGLIO& riga);

    ui::PageControl* PCBOLLA = nullptr;
    QWidget* PAGINA_DATI_GENERALI = nullptr;
    QWidget* PAGINA_FATTURA_ELETTRONICA = nullptr;
    // The page of the party when it is not the general-data page: leaving the
    // general data then checks date and number only, leaving this page the rest
    // of the header (CONTROLLA_DATI_GENERALI).
    QWidget* PAGINA_DESTINATARIO = nullptr;
    ui::DateEdit* DATDOC = nullptr;
    ui::TextEdit* NUMDOC = nullptr;
    QPlainTextEdit* INTESTATARIO = nullptr;
    QPlainTextEdit* NOTE_INT = nullptr; // none in an editor that shows no party note
    // The heading's town line ends with the party's country; a supplier's does not.
    bool NAZIONE_IN_INTESTATARIO = true;

    // The e-invoice page.
    ui::TextEdit* CODELE = nullptr;
    ui::TextEdit* P_E_C_ = nullptr;
    ui::TextEdit* TIPDOC = nullptr;
    QPushButton* BTIPDOC = nullptr;
    ui::TextEdit* DTIPDOC = nullptr;
    ui::TextEdit* CNDPAG = nullptr;
    QPushButton* BCNDPAG = nullptr;
    ui::TextEdit* DCNDPAG = nullptr;
    ui::TextEdit* BOLLOV = nullptr;
    ui::NumberEdit* IBOLLO = nullptr;
    QComboBox* TIPORD = nullptr;
    ui::TextEdit* NUMORD = nullptr;
    ui::DateEdit* DATORD = nullptr;
    ui::TextEdit* CODCUP = nullptr;
    ui::TextEdit* CODCIG = nullptr;
    // The XML box of the summary page, created here, placed by the editor.
    QCheckBox* CXML = nullptr;

    // The chosen party (0 none), the check-failed and go-back flags.
    std::int32_t ID_CLIENTE = 0;
    bool CONTROLLO_FALLITO = false;
    bool TORNA_INDIETRO = false;
    bool IGNORA() const { return untouched(); }

    // The chosen party into DOCUMENTO, DATI_DOCUMENTO (from his legal seat, kept in
    // SEDE_DITTA) and the heading; false when no party has the id.
    bool CARICA_CLIENTE();

    bool CONTROLLA_TIPO_DOCUMENTO();
    bool CONTROLLA_CONDIZIONI_PAGAMENTO();
    void LEGGI_BOLLO();
    bool CONTROLLA_NUMERO_ATTO();
    bool LEGGI_DATA_ATTO();
    bool CONTROLLA_FATTURA_ELETTRONICA();
    // The "0000000" without PEC warning; it stops nothing.
    void AVVISO_SENZA_PEC();

    // The header checks, the e-invoice page, the number and the VAT rates of the
    // lines; "ERRORE" after a failure. False at once while the guard flag is set.
    bool CONTROLLO_COMPLETO();

    // The draft to the printer as a preview (id 0, number 0), whatever the checks said.
    void ANTEPRIMA();
    // The confirmation; `stampa` the PDF and the preview, `pagamento` the payment form.
    void CONFERMA(bool stampa, bool pagamento);

    // A page brought forward by the checks: no page-enter handler runs, and the
    // focus the page change moves enters no field's handler.
    void MOSTRA_PAGINA(QWidget* pagina);
    bool PAGINA_IN_CAMBIO() const { return m_paginaInCambio; }

    // The previous-page and next-page buttons.
    void PAGINA_PRECEDENTE();
    void PAGINA_SEGUENTE();
    // Whether the document has an e-invoice page: an editor hides its tab for a
    // kind that is no invoice, whose check then asks nothing of it.
    bool CON_FATTURA_ELETTRONICA() const;

protected:
    TFEDITORE_DOCUMENTO(const QString& nome, TestiFatturaElettronica testi);

    // The e-invoice page's fields, into a page of the editor.
    void COSTRUISCI_PAGINA_FATTURA_ELETTRONICA(QWidget* pagina);
    // The pages' rule on the page control; the pages the checks send the user back to.
    void IMPOSTA_PAGINE(ui::PageControl* pagine, QWidget* datiGenerali, QWidget* fatturaElettronica);

    // The e-invoice page of a new document, and of a stored one from DOCUMENTO_CORRENTE
    // and DATI_DOCUMENTO.
    void PREDEFINITI_FATTURA_ELETTRONICA(const QString& tipoDocumento);
    void MOSTRA_FATTURA_ELETTRONICA();
    // CXML as the settings want it (INTERI[4] of IMPOSTAZIONI_FATTURE), hidden without a writer.
    void PREPARA_XML();
    // The seat's recipient code and PEC into the page.
    virtual void DESTINATARIO_DALLA_SEDE(const REC_SEDE& sede);
    // "DAMODIFICARE.DAT" from "DETTAGLI.DAT": the lines taken, each available for what it takes.
    static void PREPARA_DAMODIFICARE();
    // The items of a combo: the first texts of a table of DATI_GEN, trimmed.
    static QStringList PRIMI_TESTI(const char* tabella);
    // Tells why the code of the field, labelled so, was refused by its table of
    // DATI_GEN (MESSAGGIO_CODICE_NON_IN_TABELLA).
    static void SPIEGA_CODICE_RIFIUTATO(const QString& etichetta, const ui::TextEdit* campo, const char* tabella);
    // A table of DATI_GEN; its row whose first text is the key (CERCA_TABELLA kind 1).
    static QString TABELLA_DATI_GEN(const char* tabella);
    static std::optional<REC_TABELLA> RIGA_TABELLA(const char* tabella, const QString& chiave);

    // The agent of "AGENTI.TAB" with the id shown in the combo (nothing for 0 or an id not there).
    static void MOSTRA_AGENTE(QComboBox* combo, std::int32_t id);
    // The id in "AGENTI.TAB" of the combo's trimmed text when it is one of its
    // items; 0 otherwise.
    static std::int32_t AGENTE_SCELTO(QComboBox* combo);
    // A note picked from "NOTE.TAB" replaces the field's text; the focus goes back to it.
    static void SCEGLI_NOTA(ui::TextEdit* campo);

    // A row picked from a table of DATI_GEN: its code into the field, its description beside.
    void SCEGLI_CODICE(ui::TextEdit* campo, ui::TextEdit* descrizione, const char* tabella);

    // Leaving the date: a readable one proposes its number (PROSSIMO_NUMERO_CONTROLLATO,
    // only when the date changed), an unreadable one keeps the focus. Leaving
    // the number: one above 0 is checked against the register (a refusal sends the
    // focus to the date), another keeps the focus.
    void DATA_LASCIATA();
    void NUMERO_LASCIATO();
    // The number against the register (ESITO_NUMERO, a file error shown); a gap
    // the user did not confirm shows the first page with the focus on the number.
    EsitoNumero VERIFICA_NUMERO();
    // The same, a refusal sending the focus to the date; true when the number is free.
    bool NUMERO_ACCETTATO();

    // The start of a header check: the check-failed flag cleared; false, and the
    // flag set, at once while the guard flag is set.
    bool INIZIA_CONTROLLO();
    // The start of the date-and-number check (INIZIA_CONTROLLO): the header and
    // the general data emptied, the date and the number read; an unreadable one
    // sets the check-failed flag and takes the focus. False only for the guard flag.
    bool LEGGI_DATA_E_NUMERO();
    // "Nuova ditta": the party editor on a new party.
    static void NUOVA_DITTA();

    // Extension points.
    // The date and the number of the fields into DOCUMENTO (the date also sets
    // the year folder and the register); false when unreadable or not above 0.
    virtual bool LEGGI_DATA() = 0;
    virtual bool LEGGI_NUMERO() = 0;
    virtual bool CONTROLLA_DATA_NUMERO() = 0;
    virtual bool CONTROLLA_DATI_GENERALI() = 0;
    virtual QString PERCORSO_REGISTRO() const = 0;
    virtual bool NUMERAZIONE_CONDIVISA() const;
    // The summary: the full check and its text; the confirmation and the preview run it.
    virtual bool CONTROLLA_E_RIEPILOGA() { return CONTROLLO_COMPLETO(); }
    // What an editor's page entered does.
    virtual void PAGINA_ENTRATA(int) {}
    // The e-invoice writer the editor links.
    virtual bool XML_DISPONIBILE() const { return false; }
    virtual void SCRIVI_XML() {}
    // The printer of the kind, over the hand-over file of the temporary folder as written.
    virtual void STAMPA() = 0;
    // The hand-over file the printer of the kind reads its headers from.
    virtual QString FILE_DA_STAMPARE() const { return QStringLiteral("DOCUMENTO_TRASPORTO.DAT"); }
    // The form that opens after the save when asked.
    virtual QString FORM_PAGAMENTO() const { return QStringLiteral("FFAT_INCASSI_DATI"); }
    // The confirmation's print writes the PDF before the preview.
    virtual bool CON_PDF() const { return true; }
    // The document saved with its stock movements (CONFERMA_DOCUMENTO(true)).
    virtual bool CON_MOVIMENTI() const { return false; }
    // The save of the confirmation as one unit of work, false with
    // ERRORE_REGISTRAZIONE set when nothing was written: CONFERMA_DOCUMENTO, or a
    // larger work of an editor that registers the document within it.
    virtual bool SALVA();
    // The work files made ready for the save once the checks passed, and put
    // back as they were when nothing was saved.
    virtual void PRIMA_DEL_SALVATAGGIO() {}
    virtual void SALVATAGGIO_FALLITO() {}
    // What follows a save that succeeded, before the XML, the print and the
    // closing; it never undoes the save and tells its own failures.
    virtual void DOPO_IL_SALVATAGGIO() {}

private:
    bool cambioPagina(int attuale, int voluta);
    bool CERCA_CODICE(ui::TextEdit* campo, ui::TextEdit* descrizione, const char* tabella,
                      ShortString<4>& destinazione);
    void failPagina(QWidget* campo);

    TestiFatturaElettronica m_testi;
    bool m_paginaInCambio = false;
    // The e-invoice page's fields and the general data they edit.
    LegameRecord<REC_DATI_DOCUMENTO> m_paginaElettronica;
};
