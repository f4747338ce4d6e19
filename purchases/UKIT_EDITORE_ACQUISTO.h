#pragma once

// The editor of a purchase document: the goods-in editor (FACQ_CARICO) and the
// purchase editors that are set up from it. One form over the document-editor
// base; what the documents do differently is a row of DocumentoAcquisto.
//
// Pages: "Dati Generali" (registration date and number, the supplier, the
// supplier's document date and number, the warehouse, the down payment, the VAT
// chargeability, the notes), "Dettagli " (the lines), "Pagamenti" (the
// installments and the totals), "Riepilogo - Conferma" (the summary, the preview
// through the purchase printer, the confirmation).
//
// How the base's page rule serves it: the header check is the base's
// date-and-number check (it runs when the first page is left); the payments page
// stands where the base keeps a party page of its own, so the installment check
// runs when it is left and second in the full check, whose failure brings the
// payments page forward. The full check then checks the number against the
// register and the VAT rates of the lines.

#include "core/UKIT_EDITORE_DOCUMENTO.h"

#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RichiamoFattura;
class RigheDigitate;
namespace ui {
class RadioGroup;
} // namespace ui
namespace dati {
struct Totali;
} // namespace dati

// The captions of a kind of document.
struct TestiAcquisto {
    std::int32_t tipo;
    QString titolo;     // the caption; "Modifica " before it when modifying
    QString numero;     // the label of NUMSTR
    QString data;       // the label of DATREG
    bool conPagamento;  // CPAGAMENTO offered, and the payment form after the save
};

// What a document of this editor is.
struct DocumentoAcquisto {
    const char* nomeForm;
    std::vector<TestiAcquisto> tipi; // by MODO; the first when MODO is none of them
    bool conMovimenti;               // the lines load the warehouse (CONFERMA_DOCUMENTO(true))
    bool conBirre = true;            // CBIRRE offers own beer and packs (classes 5, 6) to the lines
    bool rateInPagina = false;       // a failing installment check brings the payments page forward
    bool nazioneFornitore = true;    // the supplier's country comes into the general data (NAZIONE)
    // The lines come from the goods-in DDTs the document covers (the deferred
    // invoice): no warehouse field, no code, lot or expiry entry; the quantities
    // of a DDT's line stay its own, lines typed by hand (class 100) take a
    // service of TEMP "CODIFICHE.TAB" through "tabella". The summary shows the
    // VAT chargeability and no code or lot.
    bool righeDaDocumenti = false;
    // The header check's message for a blank NUMSTR.
    QString numeroMancante = QStringLiteral("Il numero o tipo del documento va valorizzato");
    // Costs that move no stock (the cost document and the supplier credit note):
    // the lines are cost lines (RegoleRighe::righeSpese) whose code list holds
    // the articles of class 4 (ELENCO_CODICI_SPESA); no warehouse, no lot
    // expiry, no gift button; the expense type INTERI1 (TIPO_ORIGINE, "Utenza",
    // "Lavori", "Parcella", "Acconto", "Altro", "Altro" at first, kept between
    // new documents) enables the withholding SCONTA3 (SCONTO_A) and the charge
    // SCONTE (SCONTO_E) of the payments page only for "Lavori" and "Parcella",
    // emptying them otherwise; the amount to pay is the total less the down
    // payment, plus the charge, less the withholding.
    bool righeSpese = false;
    // SCONTB, the down payment, offered (else SCONTO_B stays 0).
    bool conAcconto = true;
    // The caption of INTERI1.
    QString etichettaTipoSpesa = QStringLiteral("Tipo di spesa");
    // The header check's message for a document date after the registration date.
    QString dataSuccessiva =
        QStringLiteral("Controlla la data del documento, non può essere successiva a quella di registrazione");
    // The summary's first line, before the document's number.
    QString primaRigaRiepilogo = QStringLiteral("   N° Documento: ");
    // The captions of the amount to pay: DAPAG3 (payments page), DAPAG4 (summary).
    QString daPagare = QStringLiteral("Totale da pagare al fornitore");
    QString daPagareRiepilogo = QStringLiteral("Totale da pagare al fornitore");
};

// The expense types of INTERI1 (TIPO_ORIGINE of a cost): 0 to 4.
namespace TIPO_SPESA {
constexpr std::int32_t UTENZA = 0;
constexpr std::int32_t LAVORI = 1;
constexpr std::int32_t PARCELLA = 2;
constexpr std::int32_t ACCONTO = 3;
constexpr std::int32_t ALTRO = 4;
} // namespace TIPO_SPESA

// Whether an expense type bears the withholding and the charge ("Lavori", "Parcella").
bool CON_RITENUTA(std::int32_t tipoSpesa);

// TEMP "CODIFICHE.TAB" rebuilt with the articles of class 4 of DATI_GEN
// "CODIFICHE.TAB", the code list of cost lines; returns its path. Throws a
// failed read or write (files::FileError).
QString ELENCO_CODICI_SPESA();

// The goods-in from a supplier's DDT (11) and from another document (14).
const DocumentoAcquisto& CARICO_MERCE();

class TFEDITORE_ACQUISTO : public TFEDITORE_DOCUMENTO {
public:
    explicit TFEDITORE_ACQUISTO(const DocumentoAcquisto& documento);

    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet4;
    QWidget* TabSheet3;

    // "Dati Generali"
    QLabel* Label_NUMSTR;
    QLabel* Label_DATREG;
    QPushButton* BLISTA;
    QPushButton* BNUOVAditta;
    QPushButton* BMODIFICADITTA;
    QHBoxLayout* RIGA_FORNITORE; // the supplier's buttons, where an editor adds its own
    ui::DateEdit* DATREG;
    ui::TextEdit* NUMSTR;
    ui::TextEdit* CMAGAL;
    QPushButton* BCMAGAL;
    ui::TextEdit* DCMAGAL;
    ui::NumberEdit* SCONTB;
    ui::RadioGroup* ESIIVA;
    ui::TextEdit* NOTDOC;
    ui::RadioGroup* INTERI1 = nullptr; // only with righeSpese
    QPushButton* BDAPAG1A2;
    // The fields' column of the first page, where the recall adds its own.
    QFormLayout* CAMPI_TESTATA;

    // "Dettagli ": the line editor (RIGHE->CODICE, CLOTTO, DATSCA, ...)
    RigheDigitate* RIGHE;
    ui::DateEdit* DATSCA;
    QCheckBox* CBIRRE = nullptr; // none without conBirre
    // Where CBIRRE stands on the lines page (a box layout): the recall's RMFE2 goes there.
    QWidget* POSTO_CBIRRE;
    QPushButton* IVAOMAGGI;
    QPushButton* BDAPAG2A1;
    QPushButton* BDAPAG2A3;
    QPushButton* BANTE2;

    // "Pagamenti"
    ui::NumberEdit* STADOC;
    ui::DateEdit* DOUBL1;
    ui::DateEdit* DOUBL2;
    ui::DateEdit* DOUBL3;
    ui::DateEdit* DOUBL4;
    ui::DateEdit* DTSCPG;
    ui::TextEdit* IMP3;
    ui::TextEdit* IVA3;
    ui::TextEdit* TOT3;
    ui::TextEdit* SCONTB3;
    // Only with righeSpese: the withholding and the charge, and their captions.
    ui::NumberEdit* SCONTA3 = nullptr;
    ui::NumberEdit* SCONTE = nullptr;
    QLabel* LSCONTA = nullptr;
    QLabel* LSCONTE = nullptr;
    ui::TextEdit* DAPAG3;
    QPushButton* BDAPAG3A2;
    QPushButton* BDAPAG3A4;
    QPushButton* BANTE3;

    // "Riepilogo - Conferma"
    QPlainTextEdit* RIEPILOGO;
    ui::TextEdit* IMP4;
    ui::TextEdit* IVA4;
    ui::TextEdit* TOT4;
    ui::TextEdit* SCONTB4;
    ui::TextEdit* DAPAG4;
    QCheckBox* CPAGAMENTO;
    QPushButton* BDAPAG4A3;
    QPushButton* BANTE;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    // The recall of a received e-invoice, when the editor has one (it sets itself here).
    RichiamoFattura* RICHIAMO = nullptr;

    QString PERCORSO_REGISTRO() const override { return m_registro; }

    bool LEGGI_DATA() override;
    bool LEGGI_NUMERO() override;
    // The header check: the registration date and number, the supplier, the
    // document's date and number, (with the recall) the delivery date, the
    // warehouse; the down payment, the chargeability, the notes and the SDI
    // identifier read and the totals shown whatever failed.
    bool CONTROLLA_DATA_NUMERO() override;
    // The installment check: the count and the dates in order; then the totals.
    bool CONTROLLA_DATI_GENERALI() override;
    bool CONTROLLA_E_RIEPILOGA() override;

    // The supplier of ID_CLIENTE into the header, the general data and INTESTATARIO.
    bool CARICA_FORNITORE();
    // The warehouse code of CMAGAL into MAGAZZINO_CARICO, its description beside;
    // false for a text that is no number or a code the pick list lacks.
    bool LEGGI_MAGAZZINO();
    // A document that loads the warehouse: false, told naming the line, for a
    // line of a stocked class whose code is no article of the article file, or
    // a raw material without its lot.
    bool CONTROLLA_ARTICOLI();
    // The installments into the header; false for a count above 5 (cleared) or an unreadable date.
    bool LEGGI_RATE();
    // The installment dates enabled by the count.
    void ABILITA_RATE();
    // The totals of the payments and summary pages, the amount to pay what the
    // supplier is owed (dati::DOVUTO_AL_FORNITORE) less the down payment; with
    // righeSpese the withholding and the charge read first (5 decimals) and
    // shown again with 2.
    void MOSTRA_TOTALI();
    // With righeSpese: the expense type of INTERI1 into TIPO_ORIGINE; the
    // withholding and the charge enabled by it, emptied when disabled.
    void LEGGI_TIPO_SPESA();
    // Leaving SCONTA3 or SCONTE: the totals again.
    void SCONTEExit();

    // The supplier picked from the parties and loaded; an editor may offer a list of its own.
    virtual void BLISTAClick();
    void BNUOVAdittaClick();
    void BMODIFICADITTAClick();
    void DATREGEnter();
    void DATREGExit();
    void NUMSTRExit();
    void BCMAGALClick();
    void CMAGALExit();
    void STADOCExit();
    void BANTEClick();
    void BCONFClick();
    void CBIRREClick();
    void IVAOMAGGIClick();
    // TEMP "CODIFICHE.TAB", the articles a purchase line may take: classes 0 to
    // 4, and 5 and 6 while CBIRRE (when there is one) is ticked; rebuilt when marked stale.
    QString ELENCO_ARTICOLI();

    // A page of the editor's own inserted at `posizione` of PCBOLLA; the page
    // buttons' captions ("Pagina " and the number) follow the pages.
    void INSERISCI_PAGINA(int posizione, QWidget* pagina, const QString& titolo);
    // The registration date left: the number proposed for it (DATA_LASCIATA).
    virtual void DATDOCExit();

protected:
    const DocumentoAcquisto& documento() const { return *m_documento; }
    // After a line was confirmed or deleted on the lines page and the list rebuilt.
    virtual void RIGHE_CAMBIATE() {}
    void FormShow() override;
    void PAGINA_ENTRATA(int pagina) override;
    void STAMPA() override;
    QString FILE_DA_STAMPARE() const override;
    bool CON_MOVIMENTI() const override { return m_documento->conMovimenti; }
    // The recalled file leaves "SDI_DA_REGISTRARE".
    void DOPO_IL_SALVATAGGIO() override;

    const TestiAcquisto& testi() const;

private:
    void costruisciDatiGenerali();
    void costruisciDettagli();
    void costruisciPagamenti();
    void costruisciRiepilogo();
    void mostraSalvato();

    // A page button's caption: the number of the page it leads to.
    void numeraPulsante(QPushButton* pulsante, QWidget* pagina, int verso);
    void numeraPulsanti();

    const DocumentoAcquisto* m_documento;
    QString m_registro;
    bool m_articoliDaRifare = true;
};
