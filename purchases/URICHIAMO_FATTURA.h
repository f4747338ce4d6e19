#pragma once

// The recall of a received supplier e-invoice into a purchase editor: one
// component of the purchase-editor kit, the same in the accompanying invoice
// (13), the deferred invoice (12), the cost document (15) and the supplier credit
// note (16). What differs between them is a row of RichiamoDelTipo.
//
// It owns, on the editor's first page, "Richiama la fattura elettronica" (BRFE),
// the SDI delivery date (DATPEC), the SDI identifier (ID_SDI) and the view group
// RMFE1; on the lines page RMFE2 and, for the kind that has one, RMFE3 on a page
// of its own. The recall lists the waiting files of "SDI_DA_REGISTRARE"
// (ELENCO_FATTURE_FORNITORI, from 01/01/2000 to today; the files it skips are
// told), the user picks one (SCEGLI_DA_ELENCO on TEMP "ELENCO.XML"), the file is
// converted (XML_A_DOCUMENTO; a failure shows its reason and leaves the form as
// it was), and its SDI identifier, delivery date, number and date, its due
// date (the last installment's), its lines where the kind takes them, and the
// supplier found by a non-blank VAT number come into the form. An invoice of
// the file (a file may hold several, each listed and recalled on its own) that
// the purchase registers already hold is refused, naming the document; so is
// one whose amounts are in another currency than the euro. A recalled line
// whose rate or nature is no code of "ALIQIVA.TAB" is named on the summary page
// and the save refused until it has one. The view groups are enabled by a successful
// recall of this showing only; the file moves to "SDI_REGISTRATE" only after
// the document has been saved, and only once every invoice it holds is
// registered.
//
// How an editor uses it: it builds the component after its pages, passing the
// widgets (with a box layout) where RMFE2 and RMFE3 stand; the kit's header
// check, FormShow, DATREG exit and save call the component's parts (an editor of
// its own calls them where its header check reads the same things).

#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"
#include "purchases/UKIT_FATTURE_REGISTRATE.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QWidget;
class TFEDITORE_ACQUISTO;
namespace ui {
class DateEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

// What the recall does in a kind of document.
struct RichiamoDelTipo {
    std::int32_t tipo;
    char lettera;           // the kind letter of the list: 'F' invoices, 'N' credit notes
    bool righe;             // the invoice's lines replace TEMP "DETTAGLI.DAT"
    bool inModifica;        // BRFE enabled when a registered document is modified
    bool notaDiCredito;     // the captions speak of a credit note
    int gruppiVista;        // RMFE1, RMFE2 and, with 3, RMFE3
};

// The row of a kind: 12, 13, 15 or 16 (any other kind gets the row of 13).
const RichiamoDelTipo& RICHIAMO_DEL_TIPO(std::int32_t tipo);

// The refusal of the delivery-date rule in the header check.
QString MESSAGGIO_DATA_CONSEGNA();

// The refusal of an invoice whose amounts are not in euro, naming its currency.
QString MESSAGGIO_DIVISA(const dati::FatturaConvertita& fattura);

namespace dati {
// The lines of a received invoice as a goods-in takes them: numbered 1, 2, ...
// so that the lines page lists, corrects and deletes them as typed lines, with
// the VAT code of "ALIQIVA.TAB" of their rate (and nature, at 0); a
// line whose code is an article's takes its class and the deductible share of
// its default line (100 when that gives none); any other line moves no stock
// (a service, class 4) and is wholly deductible.
std::vector<REC_DETTAGLIO> RIGHE_DA_FATTURA(std::vector<REC_DETTAGLIO> righe);
} // namespace dati

class RichiamoFattura : public QObject {
public:
    // Builds the components into the editor's pages and registers itself with
    // the editor (TFEDITORE_ACQUISTO::RICHIAMO). `paginaRighe` and `terzaPagina`
    // are widgets with a box layout: RMFE2 goes into the first, RMFE3 (only for
    // a row of three view groups) into the second.
    RichiamoFattura(TFEDITORE_ACQUISTO& editore, const RichiamoDelTipo& tipo, QWidget* paginaRighe,
                    QWidget* terzaPagina = nullptr);

    QPushButton* BRFE = nullptr;
    ui::DateEdit* DATPEC = nullptr;
    ui::TextEdit* ID_SDI = nullptr;
    ui::RadioGroup* RMFE1 = nullptr;
    ui::RadioGroup* RMFE2 = nullptr;
    ui::RadioGroup* RMFE3 = nullptr; // none but with three view groups

    // Runs after a recall has loaded the supplier found by VAT number (the
    // deferred invoice refreshes its list of the supplier's DDTs there).
    std::function<void()> FORNITORE_CARICATO;

    // The recall: list, pick, conversion, the form filled.
    void BRFEClick();
    // The view of the recalled invoice in the layout of the item clicked (0
    // "Agenzia Entrate", 1 "Torvenal", 2 "Classica").
    void RMFE1Click(int voce);
    // Leaving DATPEC: the delivery-date rule; a failure keeps the focus there
    // (not while the editor fills itself).
    void DATPECExit();

    // DATA_SDI of the header := DATPEC; true when that date is readable and lies
    // from the document date (DATREG) to the registration date (DATDOC), a tenth
    // of a day either side.
    bool REGOLA_DATA_CONSEGNA();
    // Before the document date is read: a delivery date earlier than the
    // document date becomes the document date (in the header and in DATPEC).
    void ADEGUA_DATA_CONSEGNA();
    // The header check's addition, whatever its outcome: IDENTIFICATIVO_SDI of
    // the general data := the first 30 characters of ID_SDI.
    void LEGGI_IDENTIFICATIVO();

    // FormShow's additions: BRFE enabled (on a modification as the row says), the
    // view groups disabled, DATPEC today (or the stored delivery date), ID_SDI
    // blank (or the stored identifier of the general data the chooser loaded).
    void MOSTRA(bool modifica);
    // After the document was saved: the file recalled in this showing moves to
    // "SDI_REGISTRATE" (created when missing), or is erased when a file of its
    // name is there already; a failure is told, naming the file, and the saved
    // document stays.
    void SPOSTA_FILE_REGISTRATO();

    // The summary's additions for a document recalled in this showing: false,
    // with its message told, for a document with no line or a total of 0 when
    // the invoice has one, or for an invoice the registers already hold (the
    // document being modified aside).
    bool CONTROLLA_DOCUMENTO();
    // How the document's lines differ from the recalled invoice's VAT
    // summaries (dati::DIFFERENZE_DAL_RIEPILOGO); none without a recall.
    QStringList DIFFERENZE();
    // For a kind that takes the invoice's lines, after a recall: each line of
    // TEMP "DETTAGLI.DAT" (by its place, as the lines page counts them) whose
    // VAT code is none of "ALIQIVA.TAB", its rate or nature having matched no
    // code: "riga 2 (MALTO), aliquota 0,00%, natura N7". None otherwise.
    QStringList RIGHE_SENZA_CODICE_IVA();
    // The refusal of the save that names them (a few, and how many).
    static QString MESSAGGIO_SENZA_CODICE_IVA(const QStringList& righe);

    // Whether a recall succeeded since the form was last shown.
    bool RICHIAMATA() const;
    // The full path of the file last recalled (empty before any recall).
    const QString& PERCORSO() const { return m_percorso; }

private:
    void abilitaVista(bool abilitata);
    void cercaFornitore(const QString& partitaIva, const QString& esigibilita);
    // The invoice as the header holds it now, or a received invoice of the same file.
    dati::EstremiFatturaFornitore estremi() const;
    dati::EstremiFatturaFornitore estremi(const dati::FatturaConvertita& fattura) const;
    // The registered document that holds the invoice: the years from its date's
    // to the registration's (and the one after its date's), the document being
    // modified left out.
    std::optional<dati::DocumentoAcquistoRegistrato> registrata(const dati::EstremiFatturaFornitore& fattura) const;
    // The invoices of the recalled file that no register holds yet, "n. X del D" each.
    QStringList nonRegistrate() const;

    TFEDITORE_ACQUISTO& m_editore;
    RichiamoDelTipo m_tipo;
    QString m_percorso;
    dati::FatturaConvertita m_fattura; // the invoice recalled
};
