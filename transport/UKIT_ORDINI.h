#pragma once

// What the customer-order editor (FPROD_ORDINI) and the pro forma editor
// (FPROD_PRO_FORMA) share: one four-page editor of a customer's document with
// product lines, over the document-editor base.
//
// Pages: "Dati Generali" (date, number, reference, notes; an editor adds its own
// rows after the number), "Destinatario" (the customer,
// the agent, the destination, the document's own discounts, the VAT
// chargeability, the product grid), "Dettagli " (the lines of TEMP
// "DETTAGLI.DAT": chosen in the product grid or typed by hand, "+" and their id,
// class 4) and "Riepilogo - Conferma" (the summary, the preview, the
// confirmation).
//
// - The customer's data are copied again at every load; the discounts shown are
//   the document's own, never the customer's; the price list and the
//   destination are loaded only when the customer differs from the one they were
//   last loaded for, so picking the same customer again keeps a destination
//   typed by hand.
// - The destination: the first operating seat marked as default (`INTER1` 1),
//   else the customer itself with the telephone of its first operating seat (of
//   its legal seat when it has none) on a "Tel. " line.
// - "Quantità resa" (with DocumentoOrdine::conReso) is enabled only while a
//   stored document is modified; a line takes quantity + gifts - returned, a line
//   above its stock is only warned about.
// - The summary counts max(quantity - returned, 0) at the net price.
// - The confirmation is CONFERMA_DOCUMENTO as one unit of work; an order
//   (DocumentoOrdine::conMovimenti) through CONFERMA_ORDINE, which checks the
//   lots it sets aside under their lock; then the PDF and the preview through
//   the sales document printer.

#include "core/UKIT_EDITORE_DOCUMENTO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QPlainTextEdit;
class QPushButton;
class RigheDigitate;
namespace ui {
class MemoEdit;
class NumberEdit;
class RadioGroup;
} // namespace ui

// What a document of this editor is.
struct DocumentoOrdine {
    const char* nomeForm;
    QString titolo;                 // the caption; "Modifica " before it when modifying
    std::int32_t tipo;              // REC_DOCUMENTO.TIPO written
    const char* cartellaRegistro;   // the register folder of the year
    QString etichettaData;          // DATDOC
    QString etichettaNumero;        // NUMDOC
    QString erroreDataNumero;       // the page-1 check's refusal
    QString voceNumero;             // the summary's first line, before the number
    QString stampa;                 // cstampa
    QString anteprima;              // BANTE
    bool conMovimenti;              // saved with the stock movements (CONFERMA_DOCUMENTO(true))
    bool conReso;                   // "Quantità resa" on the lines page
};

namespace dati {

// The deposit an order's goods are set aside into.
inline constexpr std::int32_t DEPOSITO_ORDINI = 30000;

// TEMP "MAGAZZINI.TAB", the deposits an order's goods may be set aside from:
// "MAGAZZINO PRINCIPALE" (0), "SPACCIO AZIENDALE" (10000), then every record of
// DATI_GEN "MAGAZZINI.TAB" as it is; van sales (20000) is never offered.
std::vector<REC_DITTA> CREA_ELENCO_MAGAZZINI_ORDINI();

// "DAMODIFICARE.DAT" from TEMP "DETTAGLI.DAT": every line with quantity + gifts
// + returned above 0, `DISPONIBILE` 0; those lines rewritten in "DETTAGLI.DAT"
// available for what they take (quantity + gifts - returned).
void PREPARA_RIGHE_IN_MODIFICA();

// The destination lines of the customer loaded into `documento` and
// `datiDocumento` (its legal seat `sedeLegale`): its first operating seat
// (<id>.SOP) marked as default, else the customer itself with the telephone of
// its first operating seat, of the legal seat when it has none.
QStringList DESTINAZIONE_DEL_CLIENTE(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento,
                                     const REC_SEDE& sedeLegale);
// An operating seat as destination lines.
QStringList DESTINAZIONE_DELLA_SEDE(const REC_SEDE& sede);

// The warning of a line whose quantity + gifts - returned passes what it may
// take (`DISPONIBILE`, within 9e-6); none for class 4.
QString AVVISO_GIACENZA(const REC_DETTAGLIO& riga);

// The products of the summary: the lines with quantity + gifts above 9e-5,
// numbered, between two rules, with the number of products (quantity + gifts)
// and the taxable total (max(quantity - returned, 0) at the net price).
struct RiepilogoOrdine {
    QStringList righe;
    double prodotti = 0;
    double imponibile = 0;
};
RiepilogoOrdine RIEPILOGO_RIGHE_ORDINE(std::vector<REC_DETTAGLIO> righe);

// The register of the orders of a year, <start folder>\<year>\ORDINI\REGISTRO.DAT.
QString REGISTRO_ORDINI(const QString& anno);

// An order as its register holds it now: where it stands, the record, and its lines.
struct OrdineRegistrato {
    QString registro;
    std::int64_t posto = 0;
    REC_DOCUMENTO record;
    std::vector<REC_DETTAGLIO> righe;
};
// The first order of the number and date of `ordine` in the register of its
// year, with its lines, read under the locks of the register and of the lines
// file inside the caller's unit of work; none when the register no longer
// holds it.
std::optional<OrdineRegistrato> ORDINE_REGISTRATO(const REC_DOCUMENTO& ordine);

// A line of an order is delivered (and given back when the order is deleted)
// when its quantity + gifts pass this.
inline constexpr double QUANTITA_CONSEGNABILE = 0.00009;

// What the stocked lines (quantity + gifts above QUANTITA_CONSEGNABILE, class
// other than 4) hold of each code and lot (trimmed): quantity + gifts -
// returned, summed.
using QuantitaPerLotto = std::map<std::pair<std::string, std::string>, double>;
QuantitaPerLotto QUANTITA_PER_LOTTO(const std::vector<REC_DETTAGLIO>& righe);
// The first code and lot of which `a` and `b` hold different quantities; none when they agree.
std::optional<QuantitaPerLotto::key_type> LOTTO_DIVERSO(const QuantitaPerLotto& a, const QuantitaPerLotto& b);

// What moving the stocked lines' goods from deposit `da` into deposit `a` takes
// from and gives to the lots, as the stock check counts it (a negative deposit:
// no such side); `ripresa` when what it takes is goods loaded by the document
// and taken back.
void PRELIEVI_RIGHE(std::vector<Prelievo>& prelievi, const std::vector<REC_DETTAGLIO>& righe, std::int32_t da,
                    std::int32_t a, bool ripresa = false);

// An order saved with its set-aside (DOCUMENTO, "DETTAGLI.DAT"), as one unit of
// work or a part of the caller's: REGISTRA_ORDINE a new one; CONFERMA_ORDINE the
// editor's confirmation, which first removes the stored order of
// DOCUMENTO_CORRENTE (its old lines in "DAMODIFICARE.DAT") when there is one,
// refused when it was delivered, deleted or changed meanwhile. Refused, with
// nothing written, when a lot of the source deposit would end below zero
// ("Quantità superiore alla giacenza: ..."): judged on the stock under the
// lock when the save ends, with what the old version set aside counted back in.
// A failure throws files::WorkAbandoned, with ERRORE_REGISTRAZIONE set.
void REGISTRA_ORDINE();
void CONFERMA_ORDINE();
// The deletion of the stored order of DOCUMENTO_CORRENTE (its lines in
// "DAMODIFICARE.DAT"): a delivered one without stock effect (CANCELLA_FATTURA),
// an open one giving its goods back to their deposit
// (CANCELLA_DOCUMENTO_CON_MOVIMENTI), refused when it was delivered, deleted or
// changed meanwhile, or when the orders deposit no longer holds its goods.
void CANCELLA_ORDINE();

} // namespace dati

// The same, false with ERRORE_REGISTRAZIONE set when nothing was written.
bool REGISTRA_ORDINE();
bool CONFERMA_ORDINE();

class TFEDITORE_ORDINI : public TFEDITORE_DOCUMENTO {
public:
    explicit TFEDITORE_ORDINI(const DocumentoOrdine& documento);

    const DocumentoOrdine& documento() const { return *m_documento; }

    QWidget* TabSheet1; // "Dati Generali"
    QWidget* TabSheet4; // "Destinatario"
    QWidget* TabSheet2; // "Dettagli "
    QWidget* TabSheet3; // "Riepilogo - Conferma"

    // "Dati Generali"
    ui::MemoEdit* NOTRIF;
    ui::TextEdit* NOTDOC;
    QPushButton* BNOTE;
    QPushButton* BDAPAG1A2;

    // "Destinatario"
    QPushButton* BLISTA;
    QPushButton* BNUOVAditta;
    QComboBox* CHIAGE;
    QPushButton* BDESTIN;
    QPlainTextEdit* DESTIN;
    ui::NumberEdit* SCONTB;
    ui::NumberEdit* SCONTA;
    ui::NumberEdit* SCONTE;
    QCheckBox* PAGANT;
    ui::RadioGroup* ESIIVA;
    QPushButton* BGRIGLIA;
    QPushButton* BitBtn2;
    QPushButton* BDAPAG2APAG3;

    // "Dettagli "
    RigheDigitate* RIGHE = nullptr;
    QPushButton* SpeedButton1;
    QPushButton* BDAPAG3APAG2;
    QPushButton* DAPAG3APAG4;

    // "Riepilogo - Conferma"
    QPlainTextEdit* RIEPILOGO;
    QCheckBox* cstampa;
    QPushButton* BANTE;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* DAPAG5A4;

    bool LEGGI_DATA() override;
    bool LEGGI_NUMERO() override;
    // The page-1 and page-2 checks.
    bool CONTROLLA_DATA_NUMERO() override;
    bool CONTROLLA_DATI_GENERALI() override;
    bool CONTROLLA_E_RIEPILOGA() override;

    void DATDOCExit();
    void NUMDOCExit();
    void BNOTEClick();
    void BLISTAClick();
    void BNUOVAdittaClick();
    void BDESTINClick();
    void BGRIGLIAClick();
    void BANTEClick();
    void BCONFClick();

    QString PERCORSO_REGISTRO() const override { return m_registro; }

protected:
    bool NUMERAZIONE_CONDIVISA() const override { return false; }
    void FormShow() override;
    void PAGINA_ENTRATA(int pagina) override;
    void STAMPA() override;
    bool CON_MOVIMENTI() const override { return m_documento->conMovimenti; }
    bool SALVA() override;

    // Extension points of an editor.
    // A new document's own fields, after the shared ones were emptied.
    virtual void MOSTRA_NUOVO() {}
    // A stored document's own fields (its general data trimmed), before its customer is loaded.
    virtual void MOSTRA_SALVATO(const REC_DATI_DOCUMENTO&) {}
    // The page-1 check's own fields, once date and number passed: false (and
    // the focus on the field at fault) refuses the page.
    virtual bool CONTROLLA_DATI_PROPRI() { return true; }
    // The summary's own fields, read once both pages passed.
    virtual void LEGGI_DATI_RIEPILOGO() {}
    // Where the focus goes on entering the lines page.
    virtual QWidget* PRIMO_CAMPO_DETTAGLI() const;

    // The product-grid rows in "DETTAGLI.DAT" for the stock of `deposito`
    // (PREPARA_GIACENZE_DOCUMENTO, PREPARA_DETTAGLI_GRIGLIA), rebuilt only when
    // the deposit differs from the one they were last built for. A stored
    // document moved to another deposit than its own is offered no row of what
    // it took from its own; one saved without movements (a pro forma) took
    // nothing, and its lines are offered for what their lots hold.
    void PREPARA_RIGHE_DEPOSITO(std::int32_t deposito);
    // The line list rebuilt and the line fields emptied.
    void ELENCA_DETTAGLI();

    // The fields of "Dati Generali", for an editor's own rows: appended after the
    // notes, or inserted after the number from row RIGA_DATI_PROPRI on
    // (ui::FieldColumn(CAMPI_DATI_GENERALI, RIGA_DATI_PROPRI)).
    QFormLayout* CAMPI_DATI_GENERALI = nullptr;
    int RIGA_DATI_PROPRI = 0;

private:
    void costruisciDatiGenerali();
    void costruisciDestinatario();
    void costruisciDettagli();
    void costruisciRiepilogo();
    // The price list and the destination of the loaded customer, when another
    // customer than the one they were last loaded for.
    void caricaListinoEDestinazione();
    // The destination lines shown in DESTIN and the delivery address kept with
    // them (street, number, postcode, town, province, country).
    void mostraDestinazione(const QStringList& righe, const QStringList& resa);

    const DocumentoOrdine* m_documento;
    QString m_registro;
    std::int32_t m_clienteCaricato = -1;
    std::int32_t m_depositoGriglia = -1;
    LegameRecord<REC_DATI_DOCUMENTO> m_note;
    LegameRecord<REC_DATI_DOCUMENTO> m_sconti;
    // The delivery address of the destination shown: stored with the order,
    // so that its delivery keeps it.
    QStringList m_resa;
};
