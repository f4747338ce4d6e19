#pragma once

// The editor of a sales document of one customer that moves no stock: the
// immediate invoice (FFAT_IMMEDIATA) and the credit note without references
// (FNC_SENZA_RIFERIMENTI), whose lines are typed by hand, and, extended by
// TFFAT_DIFFERITA, the deferred invoice of transport documents. One form over the
// document-editor base; what the documents do differently is a row of
// DocumentoDigitato.
//
// Pages: "Dati Generali" (date, number, customer, payment, printed data),
// "Dettagli " (the typed lines), the e-invoice page, "Riepilogo - Conferma" (the
// summary, the preview, the confirmation). The number is proposed when the form
// opens and when the date is left, checked when the number is left; the
// confirmation saves the header, <id>.DGD and <id>.DTT in one unit of work.

#include "core/UKIT_EDITORE_DOCUMENTO.h"

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RigheDigitate;
struct RegoleRighe;
namespace ui {
class MemoEdit;
class RadioGroup;
} // namespace ui

// What a document of this editor is.
struct DocumentoDigitato {
    const char* nomeForm;
    QString titolo;                 // the caption; "Modifica " before it when modifying
    std::int32_t tipo;              // the kind written; 0: the MODO the menu set
    const char* cartellaRegistro;   // the register folder of the year; none: that of the kind
    bool numerazioneImpostazioni;   // the invoice settings may share the numbering
    bool conScadenza;               // DTSCPG, "fine mese", "Consegna"
    bool conConto;                  // COIBAN
    bool conCausale;                // the INCAUS radio
    bool conNoteDitta;              // NOTE_INT
    bool conRiferimento;            // NOTRIF
    bool conPagamento;              // CPAGAMENTO and the payment form
    bool codiciDallaDitta;          // "Modifica ditta" refreshes CODELE and P_E_C_
    QString manuale;                // the "Info" page; empty: the buttons do nothing
    QString etichettaCausale;       // CAUTRA
    QString paginaElettronica;      // TabSheet4
    QString tipoDocumentoFe;        // TIPDOC of a new document
    QString stampa;                 // cstampa
    QString xml;                    // CXML
    QString anteprima;              // BANTE
    QString ivaOmaggi;              // IVAOMA
    TestiFatturaElettronica testi;
    // The names of the pages: general data, lines, e-invoice, summary.
    std::array<const char*, 4> pagine{"TabSheet1", "TabSheet2", "TabSheet4", "TabSheet3"};
    bool righeDaDocumenti = false;  // the lines page of RegoleRighe::righeDaDocumenti
    // The lines of a credited invoice, credited up to their bounds
    // (sales/UKIT_NOTA_RIFERITA); with righeDaDocumenti.
    bool righeRiferite = false;
    // The page of the customer, payment and delivery ("Destinatario"), after the
    // general data; none: the customer is on the general data.
    const char* paginaDestinatario = nullptr;
    const char* infoDettagli = "SpeedButton1"; // the "Info" button of the lines page
    QString senzaCliente = QStringLiteral("Non è stato selezionato il cliente");
    // The lines are taken from the stock lots of the document's deposit, each up
    // to what its lot holds (the accompanying invoice).
    bool righeDaGiacenze = false;
    bool conPdf = true; // the confirmation's print writes the PDF before the preview
    QString voceCausale = QStringLiteral("\tCausale: "); // how the summary opens the causal's line
    // The party's e-invoice data checked with the general data (CONTROLLA_DATI_FATTURA_PA "D");
    // off, the editor checks them its own way.
    bool datiFatturaPaDitta = true;
    // NUMDOC keeps the text it had when the opening proposes no number (the
    // register's last document is dated after today); off, it is emptied.
    bool numeroConservato = false;
    // The first page's failure: the date or the number, or the editor's own header dates.
    QString dataNumeroErrati = QStringLiteral("Data e/o numero documento non corretti");
    // What the editor changes of the rules of its lines page; none: they follow the fields above.
    std::function<void(RegoleRighe& regole)> righe;
    // TIPDOC of a new document when "TIPDOC.TAB" lacks tipoDocumentoFe (a table
    // kept from before that code); empty: tipoDocumentoFe all the same.
    QString tipoDocumentoFeSenzaCodice;
};

const DocumentoDigitato& FATTURA_IMMEDIATA();
const DocumentoDigitato& NOTA_SENZA_RIFERIMENTI();

class TFDOCUMENTO_DIGITATO : public TFEDITORE_DOCUMENTO {
public:
    explicit TFDOCUMENTO_DIGITATO(const DocumentoDigitato& documento);

    const DocumentoDigitato& documento() const { return *m_documento; }

    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet4;
    QWidget* TabSheet3;
    QWidget* PaginaDestinatario = nullptr; // with DocumentoDigitato::paginaDestinatario

    // "Dati Generali"
    QPushButton* BLISTA;
    QPushButton* BNUOVAditta;
    QPushButton* BMODIFICADITTA;
    QComboBox* CHIAGE;
    ui::TextEdit* TIPPAG;
    QPushButton* BTIPPAG;
    ui::TextEdit* NOTPAG;
    ui::DateEdit* DTSCPG;
    QPushButton* BFINEMESE;
    QPushButton* BCONSEGNA;
    QComboBox* COIBAN;
    ui::RadioGroup* ESIIVA;
    ui::RadioGroup* INCAUS;
    ui::TextEdit* CAUTRA;
    ui::TextEdit* NOTDOC;
    QPushButton* BNOTE;
    ui::MemoEdit* NOTRIF;
    QPushButton* BDAPAG1A2;
    QPushButton* BINFO;
    // The page buttons of the "Destinatario" page.
    QPushButton* BDAPAG2A1 = nullptr;
    QPushButton* BDAPAGDESTINATARIO = nullptr;
    QPushButton* BINFODESTINATARIO = nullptr;

    // "Dettagli "
    RigheDigitate* RIGHE = nullptr;
    QPushButton* BDAPAG3APAG2;
    QPushButton* DAPAG3APAG4;
    QPushButton* SpeedButton1;

    // the e-invoice page
    QPushButton* BitBtn2;
    QPushButton* BDAPAG2APAG3;
    QPushButton* SpeedButton2;

    // "Riepilogo - Conferma"
    QPlainTextEdit* RIEPILOGO;
    QCheckBox* cstampa;
    QCheckBox* CPAGAMENTO;
    QPushButton* BANTE;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* DAPAG5A4;

    bool LEGGI_DATA() override;
    bool LEGGI_NUMERO() override;
    bool CONTROLLA_MODALITA_PAGAMENTO();
    bool LEGGI_SCADENZA();
    bool CONTROLLA_DATA_NUMERO() override;
    bool CONTROLLA_DATI_GENERALI() override;
    bool CONTROLLA_E_RIEPILOGA() override;

    virtual void DATDOCExit();
    void NUMDOCExit();
    void BLISTAClick();
    void BNUOVAdittaClick();
    void BMODIFICADITTAClick();
    void BTIPPAGClick();
    void BNOTEClick();
    void BFINEMESEClick();
    void BCONSEGNAClick();
    void BANTEClick();
    void BCONFClick();

    QString PERCORSO_REGISTRO() const override { return m_registro; }

protected:
    void FormShow() override;
    void PAGINA_ENTRATA(int pagina) override;
    bool XML_DISPONIBILE() const override;
    void SCRIVI_XML() override;
    void STAMPA() override;

    // The row of a form that edits documents of more than one kind, chosen as it opens.
    void SCEGLI_DOCUMENTO(const DocumentoDigitato& documento) { m_documento = &documento; }
    // The editor's own header dates, after the date and number read: false sets
    // the first page's failure (the field focused by the editor).
    virtual bool CONTROLLA_ALTRE_DATE() { return true; }
    // The parties BLISTA offers; what follows a party picked and loaded.
    virtual QString ELENCO_CLIENTI() const;
    virtual void CLIENTE_SCELTO() {}
    // The lines page entered, its header checked: before the focus goes to its first field.
    virtual void DETTAGLI_ENTRATI() {}
    // After a line was confirmed or deleted.
    virtual void DETTAGLI_CAMBIATI() {}
    // Where the focus goes on the summary page once its checks passed.
    virtual QWidget* PRIMO_CAMPO_RIEPILOGO() const;
    // After the party editor closed on the chosen customer, loaded again.
    virtual void DITTA_MODIFICATA() {}
    // The deposit the document's goods leave (DEPOSITO_DOCUMENTO).
    virtual std::int32_t DEPOSITO() const { return 0; }
    bool CON_PDF() const override { return m_documento->conPdf; }
    bool CON_MOVIMENTI() const override { return m_documento->righeDaGiacenze; }
    // The row of BLISTA and the party's buttons, for an editor's own box beside them.
    QHBoxLayout* RIGA_CLIENTE = nullptr;
    // The fields of the customer and the payment, for an editor's own rows after them.
    QFormLayout* CAMPI_DESTINATARIO = nullptr;
    // The fields of the general data, for an editor's own rows after them.
    QFormLayout* CAMPI_DATI_GENERALI = nullptr;

    void mostraAgente(std::int32_t id);
    // The summary's line that tells where the e-invoice puts an act's number, CUP
    // and CIG typed under the kind "Altro"; none when nothing is typed there.
    static std::optional<QString> VOCE_RIFERIMENTI_ATTO(const REC_DATI_DOCUMENTO& generali);

private:
    void costruisciDatiGenerali();
    void costruisciDestinatario(QWidget* pagina);
    void costruisciPaginaDestinatario();
    void costruisciDettagli();
    void costruisciFatturaElettronica();
    void costruisciRiepilogo();
    void collegaUscite();
    void mostraSalvato(const REC_DATI_DOCUMENTO& dati);
    // The kind the header takes.
    std::int32_t tipo() const;
    // TIPDOC proposed for a new document.
    QString tipoDocumentoProposto() const;

    const DocumentoDigitato* m_documento;
    QString m_registro;
    // The fields of "Dati Generali" and the members of the header and general data they edit.
    LegameRecord<REC_DOCUMENTO> m_testata;
    LegameRecord<REC_DATI_DOCUMENTO> m_datiGenerali;
};
