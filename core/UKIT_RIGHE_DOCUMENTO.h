#pragma once

// The typed-line editor of the document editors: the page where the lines of a
// document are typed by hand one at a time into the work file "DETTAGLI.DAT",
// listed by position in "APPO_DETTAGLI.DAT". It has no form of its own: an
// editor builds it on its lines page and says, through RegoleRighe, what
// differs between the kinds of document.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct REC_ARTICOLO;
struct REC_DETTAGLIO;
struct REC_TABELLA;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ui {
class DateEdit;
class Form;
class NumberEdit;
class TextEdit;
} // namespace ui

// A row of "ALIQIVA.TAB" as the VAT combos list it: the code padded to 20, " - ",
// the description.
QString VOCE_ALIQUOTA(const REC_TABELLA& aliquota);
// The VAT row shown in the combo and taken by the line: its rate and its code.
void IMPOSTA_ALIQUOTA(QComboBox* combo, const REC_TABELLA& aliquota, REC_DETTAGLIO& riga);

// The VAT code typed or chosen in the combo (its first 20 characters) looked up
// in "ALIQIVA.TAB": found, the combo shows its row and the line takes its code
// and rate; not found, the combo is left blank and the line keeps the code.
bool CERCA_ALIQUOTA(QComboBox* combo, REC_DETTAGLIO& riga);
// The account typed (5 decimals, rounded to 4) looked up in the account table of
// DATI_GEN ("CAT_COSTI.TAB", "CAT_RICAVI.TAB") into `conto`: found, its text
// beside it; not found, "NESSUN PIANO DEI CONTI SELEZIONATO", the field emptied
// and the account 0.
void CONTROLLA_CONTO(ui::NumberEdit* campo, ui::TextEdit* descrizione, const QString& tabella, double& conto);
// An account picked from that table with the list picker into the field and its
// text; a pick no longer in the table empties both.
void SCEGLI_CONTO(ui::NumberEdit* campo, ui::TextEdit* descrizione, const QString& tabella);
// An article picked with the list picker from a list of articles, and what the
// description shows of it: description, "   u.m. " and unit.
std::optional<REC_ARTICOLO> SCEGLI_ARTICOLO(const QString& elenco);
QString ARTICOLO_SCELTO(const REC_ARTICOLO& articolo);

namespace dati {
// The default line of the article of that code of DATI_GEN "CODIFICHE.TAB"
// (CERCA_CODIFICA): without one, its code, class, description and unit; none
// when the code is no article's.
std::optional<REC_DETTAGLIO> RIGA_DI_ARTICOLO(const QString& codice);
// "APPO_DETTAGLI.DAT", the lines an editor lists by position, rewritten with the
// lines of `righe` that `elencata` takes (when not set: quantity plus gifts
// above 0), in order; returns how many.
std::int32_t SCRIVI_ELENCO_DETTAGLI(std::vector<REC_DETTAGLIO> righe,
                                    const std::function<bool(const REC_DETTAGLIO&)>& elencata = {});
} // namespace dati

// What an editor tells the line editor about its document.
struct RegoleRighe {
    // The caption of IVAOMA.
    QString didascaliaOmaggio = QStringLiteral("Omaggio con IVA e IMPONIBILE esposti in fattura");
    // The editor's guard flag: while true the enter and exit handlers do nothing;
    // the form's untouched flag when not set.
    std::function<bool()> ignora;
    // Clears the guard flag (the account pick does); the form's untouched flag
    // when not set.
    std::function<void()> smettiDiIgnorare;
    // The editor's header checks, run when NDETT is entered; true when they pass.
    std::function<bool()> controllaTestata;
    // The article code of a new typed line, given its id; "+" alone when not set.
    std::function<QString(std::int32_t numero)> codiceRiga;
    // The lines come from transport documents (the deferred invoice): code and
    // lot are shown read only; a line of a document (class 9 or below) keeps the
    // quantities of its document and is deleted only by unticking it; a new line
    // is typed by hand (class 100), with the code of the article "tabella" picks
    // among the services of TEMP "CODIFICHE.TAB".
    bool righeDaDocumenti = false;
    // With righeDaDocumenti: a line of a document keeps the quantities of its
    // document and is deleted only by unticking it. Off, its quantities are typed
    // and it is deleted as any line.
    bool quantitaDaDocumenti = true;
    // Lines credited up to bounds (QUANTITA_RIF and OMAGGI_RIF of the line, set
    // by the editor): the refusal text of a line whose quantities, checked with
    // the shown line's bounds, class, origin and available quantity (a new line:
    // class 4, no bounds, no origin, nothing available), exceed them, empty when they pass; the note under the quantities of a bound line
    // (not class 4), whose "tabella" is then off; the lines listed; what a new
    // line takes before it is appended. Not set: no bounds, the lines with
    // quantity + gifts above 0 listed.
    std::function<QString(const REC_DETTAGLIO& riga)> rifiutoLimiti;
    std::function<QString(const REC_DETTAGLIO& riga)> notaLimiti;
    std::function<bool(const REC_DETTAGLIO& riga)> elencata;
    std::function<void(REC_DETTAGLIO& nuova)> rigaNuova;
    // The lines come from stock lots (the accompanying invoice): the read-only
    // IDDETTAGLIO shows the code and lot of the line shown.
    bool identificativi = false;
    // After a line was confirmed or deleted and the list rebuilt.
    std::function<void()> righeCambiate;
    // The returned quantity of a line ("Quantità resa", QURESO, under the gifts):
    // a line takes quantity + gifts - returned, which must be above 0. The field
    // is enabled by ABILITA_RESO.
    bool conReso = false;
    // The warning of a line whose quantities pass their stock (the line is
    // accepted all the same), checked as rifiutoLimiti with the shown line's
    // class and available quantity; empty when there is none.
    std::function<QString(const REC_DETTAGLIO& riga)> avvisoLimiti;
    // With righeDaDocumenti: which lines were typed here (their quantities
    // editable, deletable, "tabella" on); not set: a class above 9, deletable
    // above 10. And the note beside the read-only quantities of the others.
    std::function<bool(const REC_DETTAGLIO& riga)> digitata;
    QString notaQuantita =
        QStringLiteral("(le quantità e gli omaggi possono essere modificate solo nel documento di trasporto)");
    // Lines of articles (the purchases): the code typed into CODICE and looked
    // up in DATI_GEN "CODIFICHE.TAB", the line starting as the article's default
    // line (its price, deductible share, account and VAT code proposed for a new
    // line); the lot CLOTTO and its expiry DATSCA shown for the classes that keep
    // lots, the lot required for class 0, the expiry while shown and never
    // cleared between lines; the deductible share DEDUCI; the purchase account
    // PNCNAC of "CAT_COSTI.TAB" in place of the revenue account.
    bool righeArticoli = false;
    // With righeArticoli: the file the article list BCODICE shows, made ready by
    // the editor; and what follows an article saved through BNCODICE.
    std::function<QString()> elencoArticoli;
    std::function<void()> articoloCreato;
    // The accounts of a purchase without the article entry (the deferred
    // supplier invoice, whose lines come from the goods-in DDTs): the deductible
    // share DEDUCI and the purchase account PNCNAC of "CAT_COSTI.TAB", the
    // "tabella" pick proposing both from the service's default line. Implied by
    // righeArticoli.
    bool contiAcquisti = false;
    // Cost lines (with righeArticoli: the cost document and the supplier credit
    // note): no lot, expiry, gifts or gift-VAT box; beside DEDUCI the second
    // percentage DETRAI, both read with 2 decimals, above 100 stored as 100 and
    // shown "100"; when both are above 0.001 the line asks whether the deductible
    // share stands (DETRAI then emptied and stored 0) or goes back to DEDUCI; the
    // quantity alone must be above 0 and "1" is proposed on every cleared line;
    // the lines listed are those of quantity above 0; a code that is no article
    // is refused with "Codice di spesa obbligatorio"; a new article is made by
    // the article editor FTAB_CODIFICHE for class 4; leaving the code moves the
    // focus on in tab order.
    bool righeSpese = false;
};

class RigheDigitate : public QObject {
public:
    // What the line check found.
    enum Esito : int {
        DETTAGLIO_VALIDO = 0,
        MANCA_NUMERO = 1, // a position of 0 or less
        MANCA_QUANTITA = 2, // quantity + gifts not above 0
        MANCA_ALIQUOTA = 3, // no VAT code of "ALIQIVA.TAB"
        SCONTO_NON_VALIDO = 4, // a discount outside 0-100
        OLTRE_I_LIMITI = 5, // above the bounds of the line (RegoleRighe::rifiutoLimiti)
        MANCA_ARTICOLO = 6, // righeArticoli: no article of that code
        MANCA_LOTTO = 7, // righeArticoli: a raw material without its lot
        MANCA_SCADENZA = 8, // righeArticoli: a lot shown without a date
        DUE_PERCENTUALI = 9, // righeSpese: both the deductible and the recoverable share above 0
    };

    // Builds the page's components into `pagina`, which has no layout yet: the
    // page gets a vertical layout (layout()) under which the editor may add its
    // own buttons. Each component's objectName is its member's name.
    RigheDigitate(ui::Form& form, QWidget* pagina, RegoleRighe regole);

    QLabel* Label_NDETT;
    ui::NumberEdit* NDETT;
    QPushButton* BELENCA;
    ui::TextEdit* DESCOD;
    ui::TextEdit* UNIMIS;
    QComboBox* ALIIVA;
    ui::NumberEdit* IMPORT;
    ui::NumberEdit* SCONT1;
    ui::NumberEdit* SCONT2;
    ui::NumberEdit* QUANTI;
    ui::NumberEdit* OMAGGI;
    ui::NumberEdit* QURESO = nullptr; // only with conReso
    ui::NumberEdit* PNCNVN;
    ui::TextEdit* DPNCNVN;
    QPushButton* BPNCNVN;
    ui::TextEdit* ANNOTA;
    QCheckBox* IVAOMA;
    QPushButton* BCONFdett;
    QPushButton* BCADE;
    // Only with righeDaDocumenti.
    ui::TextEdit* CODICE = nullptr;
    ui::TextEdit* CLOTTO = nullptr;
    QPushButton* BARTICOLI = nullptr;
    QLabel* Label_QUANTITA = nullptr;
    // Only with identificativi.
    ui::TextEdit* IDDETTAGLIO = nullptr;
    // Only with righeArticoli (CODICE and CLOTTO typed); PNCNAC, BPNCNAC and
    // DPNCNAC are then the account fields PNCNVN, BPNCNVN and DPNCNVN.
    QPushButton* BCODICE = nullptr;
    QPushButton* BNCODICE = nullptr;
    ui::DateEdit* DATSCA = nullptr;
    ui::NumberEdit* DEDUCI = nullptr;
    ui::NumberEdit* DETRAI = nullptr; // only with righeSpese
    ui::NumberEdit* PNCNAC = nullptr;
    QPushButton* BPNCNAC = nullptr;
    ui::TextEdit* DPNCNAC = nullptr;

    QVBoxLayout* layout() const { return m_layout; }
    // Where the focus goes on entering the page.
    QWidget* primoCampo() const;

    // QURESO enabled (a stored document being modified) or not; off, a line reads no return.
    void ABILITA_RESO(bool abilitato);

    // The ALIIVA items, one per row of "ALIQIVA.TAB": built when the form opens.
    void CARICA_ALIQUOTE();
    // "APPO_DETTAGLI.DAT" rewritten from "DETTAGLI.DAT"; NDETT := count + 1.
    // Like LEGGI_NUMERO_DETTAGLIO and CONTROLLA_CONTO_RICAVI it throws a failed
    // read or write (files::FileError): the handlers run it protected, an editor
    // that calls it does the same.
    void ELENCA_DETTAGLI();
    void AZZERA_CAMPI_DETTAGLIO();
    void LEGGI_NUMERO_DETTAGLIO();
    void MOSTRA_DETTAGLIO();
    bool CONTROLLA_ALIQUOTA();
    void LEGGI_CONTO_RICAVI();
    void CONTROLLA_CONTO_RICAVI();
    // The line check into DETTAGLIO_IN_MODIFICA: an Esito; its message shown and
    // the focus on its field.
    int CONTROLLA_DETTAGLIO();

    void NDETTEnter();
    void NDETTExit();
    void BELENCAClick();
    void ALIIVAEnter();
    void ALIIVAExit();
    void PNCNVNExit();
    void BPNCNVNClick();
    bool BCONFdettEnter();
    void BCONFdettClick();
    void BCADEClick();
    void BARTICOLIClick();
    // With righeArticoli.
    void CODICEExit();
    void CLOTTOExit();
    void DATSCAExit();
    void BCODICEClick();
    void BNCODICEClick();

    // The id of the line being edited (0: a new line).
    std::int32_t idInModifica() const { return m_idInModifica; }

private:
    bool ignorando() const;
    // The article of CODICE: its default line into DETTAGLIO_IN_MODIFICA, its
    // description into DESCOD, the lot and expiry shown by its class; false
    // when the code is no article's.
    bool cercaArticolo();
    // CLOTTO and DATSCA shown for the classes that keep lots.
    void mostraLotto(std::int32_t classe);
    // The lot into the line; false for a raw material without one.
    bool regolaLotto();
    // The expiry into the line while it is shown; false when it is no date.
    bool regolaScadenza();
    // righeSpese: the two percentages into the line, by the rules of cost lines.
    void leggiPercentuali(REC_DETTAGLIO& riga);
    static bool duePercentuali(const REC_DETTAGLIO& riga);
    // A line with both percentages: asks whether the deductible one stands; yes
    // drops the recoverable one, no sends the focus to DEDUCI.
    bool TIENI_DEDUCIBILE();
    // The account field's table, and the member of the line it fills.
    const QString& tabellaConti() const;
    double& contoDellaRiga(REC_DETTAGLIO& riga) const;
    // The line of an article as the fields build it (CONTROLLA_DETTAGLIO's steps).
    int esitoArticolo();
    // The VAT code of ALIIVA looked up whatever the guard flag
    // (CONTROLLA_ALIQUOTA's steps).
    bool cercaAliquota();
    // The price and the discounts of the fields still enabled into the line;
    // false for a discount outside 0-100.
    bool leggiPrezzo(REC_DETTAGLIO& riga) const;
    // CONTROLLA_DETTAGLIO without its message and focus.
    int esitoDettaglio();
    // The purchase accounts and the deductible share (righeArticoli or contiAcquisti).
    bool acquisti() const { return m_regole.righeArticoli || m_regole.contiAcquisti; }
    // A line typed here: quantities editable, the article picker on; else the
    // line of a transport document.
    void rigaDigitata(bool digitata);
    bool quantitaModificabili(const REC_DETTAGLIO& riga) const;
    bool cancellabile(const REC_DETTAGLIO& riga) const;
    void righeCambiate();

    RegoleRighe m_regole;
    QVBoxLayout* m_layout = nullptr;
    QFormLayout* m_campi = nullptr;
    std::int32_t m_conteggio = 1; // the count + 1 of the list
    std::int32_t m_numero = 0; // the position read from NDETT
    std::int32_t m_idInModifica = 0;
    // The line MOSTRA_DETTAGLIO shows: its position and id (0: none); the
    // deletion takes this one, never a number typed since.
    std::int32_t m_numeroMostrato = 0;
    std::int32_t m_idMostrato = 0;
    // The line whose stock warning was shown last: the check that runs again on
    // the click does not repeat it.
    std::string m_avvisata;
};
