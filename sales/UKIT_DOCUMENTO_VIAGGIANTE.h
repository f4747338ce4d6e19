#pragma once

// The editor of a sales document that travels with its goods: the accompanying
// invoice (sales/UFAT_ACCOMPAGNATORIA), the transport document
// (transport/UDOC_TRASPORTO) and the delivery of set-aside orders
// (transport/UPROD_ORDINI_DOCUMENTO). Over the typed-document editor it keeps
// the kits of sales/UKIT_SPEDIZIONE where each editor places them: the
// transport data, where the goods go, the packages, weights and transport
// start of the summary; with the title above the pages, the buttons of the
// lines page these editors share, and the opening: the kits emptied, the
// editor's own fields, the lines of a document taken from stock prepared, and
// a stored document shown as it was saved and checked.

#include "platform/ui/FormBuilder.h"
#include "sales/UKIT_DOCUMENTO_DIGITATO.h"
#include "sales/UKIT_SPEDIZIONE.h"

#include <QStringList>

#include <optional>

class QHBoxLayout;
class QLabel;

class TFDOCUMENTO_VIAGGIANTE : public TFDOCUMENTO_DIGITATO {
public:
    explicit TFDOCUMENTO_VIAGGIANTE(const DocumentoDigitato& documento);

    QLabel* LTITOLO;

    // the transport data, in the column the editor gives them
    QComboBox* AMEZZO = nullptr;
    QComboBox* TPORTO = nullptr;
    QComboBox* ASPBEN = nullptr;
    QComboBox* VETTOR = nullptr;

    // where the goods go
    QPlainTextEdit* DESTIN = nullptr;
    QPushButton* BDESTIN = nullptr;
    QPlainTextEdit* EDESTIN = nullptr;
    // with the destination kit on the customer's page
    ui::NumberEdit* SCONTB = nullptr;
    ui::NumberEdit* SCONTA = nullptr;
    ui::NumberEdit* SCONTE = nullptr;
    QCheckBox* PAGANT = nullptr;
    QPushButton* BGRIGLIA = nullptr;

    // "Dettagli ": the gifts with VAT shown, for the editors that offer it
    QPushButton* IVAOMAGGI = nullptr;

    // "Riepilogo - Conferma"
    ui::TextEdit* NUMCOL = nullptr;
    ui::NumberEdit* PESOLO = nullptr;
    ui::NumberEdit* PESONE = nullptr;
    QPushButton* BCONTA = nullptr;
    ui::DateEdit* DATSPE = nullptr;
    ui::TextEdit* ORASPE = nullptr;
    // the amounts printed by the transport printer, for the editors that print with it
    ui::RadioGroup* STADOC = nullptr;

    // The customer's operative seats: the one chosen becomes the destination.
    virtual void BDESTINClick();
    // The product grid, after the customer's page is checked.
    void BGRIGLIAClick();
    void IVAOMAGGIClick();
    void BCONTAClick();

protected:
    void FormShow() override;
    // The lines page entered: its lines listed again.
    void DETTAGLI_ENTRATI() override;
    QWidget* PRIMO_CAMPO_RIEPILOGO() const override;

    // The kits, placed: the transport data in `colonna`; the destination on
    // the customer's page; the summary's fields at the top of `pagina`, with
    // the amounts printed after them when `conStadoc`.
    void COSTRUISCI_TRASPORTO(QFormLayout* colonna);
    void COSTRUISCI_DESTINAZIONE(const CampiDestinazione::Didascalie& didascalie);
    void COSTRUISCI_SPEDIZIONE(QWidget* pagina, const QString& didascaliaData, bool conStadoc);
    // The buttons of the lines page, each named as the editor names it, and
    // the row of them placed above the page buttons.
    ui::ButtonSpec BOTTONE_GRIGLIA(QPushButton** membro);
    ui::ButtonSpec BOTTONE_SEQUENZA(QPushButton** membro, const char* nome);
    ui::ButtonSpec BOTTONE_ABBUONO(QPushButton** membro, const char* nome);
    ui::ButtonSpec BOTTONE_OMAGGI();
    void AGGIUNGI_RIGA_DETTAGLI(QHBoxLayout* riga);

    // What the line-order and allowance buttons do.
    void CAMBIA_SEQUENZA_DETTAGLI();
    void CALCOLA_ABBUONO_DETTAGLI();

    // The opening, after the kits emptied: the editor's own fields of a new document.
    virtual void PREPARA_APERTURA(bool modifica) { static_cast<void>(modifica); }
    // A stored document, after the kits showed it: the editor's own fields;
    // `salvati` without its padding.
    virtual void MOSTRA_SALVATO(const REC_DATI_DOCUMENTO& salvati) { static_cast<void>(salvati); }
    // Whether the editor takes a stored document for a modification.
    virtual bool MODIFICABILE() const { return true; }
    // The grid the product button opens.
    virtual QString GRIGLIA_PRODOTTI() const { return QStringLiteral("FGRIGLIA_PRODOTTI"); }

    // The summary page's checks: every page's, then its fields read (with
    // "Stampa", the amounts printed); the summary's lines before the products,
    // none when a check failed.
    std::optional<QStringList> RIEPILOGO_CONTROLLATO();
    // "S" for split payment, else "I".
    QString ESIGIBILITA() const;
    void MOSTRA_LUOGO(const dati::LuogoConsegna& luogo);
    void ELENCA_DETTAGLI();

    CampiTrasporto* m_trasporto = nullptr;
    CampiDestinazione* m_destinazione = nullptr;
    CampiSpedizione* m_spedizione = nullptr;

    // The stock candidates of the document's deposit and the lines on them.
    virtual void PREPARA_RIGHE();
};
