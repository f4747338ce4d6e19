#pragma once

// The deferred invoice (FFAT_DIFFERITA): the transport documents of one customer
// invoiced together, of XABs and delivery notes (MODO 1) or of DDTs and delivery
// notes (MODO 2). The editor of the sales documents with a page more, "Documenti
// da fatturare": the check list of the chosen customer's documents not yet
// invoiced. The lines are built from the ticked ones (sales/UKIT_DIFFERITA) and
// edited on "Dettagli ", with lines typed by hand, the rounding allowance and one
// VAT for every line; the save ties the invoiced documents to the invoice.

#include "sales/UKIT_DIFFERITA.h"
#include "sales/UKIT_DOCUMENTO_DIGITATO.h"

namespace ui {
class CheckList;
}

const DocumentoDigitato& FATTURA_DIFFERITA_XAB();
const DocumentoDigitato& FATTURA_DIFFERITA_DDT();

class TFFAT_DIFFERITA : public TFDOCUMENTO_DIGITATO {
public:
    TFFAT_DIFFERITA();

    QWidget* TBS1;
    QWidget* TBS2;
    QWidget* TBS3;
    QWidget* TBS4;
    QWidget* TBS5;

    // "Dati Generali"
    QCheckBox* CANNOPREC;

    // "Documenti da fatturare"
    ui::CheckList* CBOLLE;
    ui::DateEdit* FINOAL;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    ui::TextEdit* TOTALEIVATO2;
    QPushButton* BDOCUMENTIAPAG1;
    QPushButton* BDOCUMENTIAPAG3;
    QPushButton* SpeedButton3;

    // "Dettagli "
    QPushButton* BCAMBIAIVA;
    QPushButton* BABBUONO;
    QPushButton* BANTEDETT;
    ui::TextEdit* TOTALEIVATO3;

    // The gathering for the invoice date and "anche anno scorso".
    void RACCOGLI_DOCUMENTI();
    // The check list of the customer up to FINOAL, then the lines.
    void ELENCA_DOCUMENTI();
    // The lines of the ticked documents with the earlier edits kept.
    void COMPONI_DETTAGLI();

    void DATDOCExit() override;
    void FINOALExit();
    void CANNOPRECClick();
    void BTUTTIClick();
    void BNESSUNOClick();
    void BCAMBIAIVAClick();
    void BABBUONOClick();

protected:
    void FormShow() override;
    QString ELENCO_CLIENTI() const override;
    void CLIENTE_SCELTO() override;
    void DESTINATARIO_DALLA_SEDE(const REC_SEDE& sede) override;
    void DETTAGLI_ENTRATI() override;
    void DETTAGLI_CAMBIATI() override;

private:
    void costruisciDocumenti();
    void costruisciDettagli();
    dati::Raccolta raccolta() const;
    QString esigibilita() const;
    void mostraTotale(const dati::Appoggio& appoggio);
    void spuntaTutti(bool spuntati);

    double m_dataRaccolta = 0; // the invoice date of the last gathering
};

void MOSTRA_FAT_DIFFERITA();
