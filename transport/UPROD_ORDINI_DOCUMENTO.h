#pragma once

// The delivery of set-aside orders (FPROD_ORDINI_DOCUMENTO): one new XAB (MODO
// 1), DDT (2) or accompanying invoice (4 on fiscal paper, 5 on plain paper) for
// one customer, with the lines of the open orders the user ticks. The kind
// chooser opens it with MODO set, DOCUMENTO_CORRENTE id 0 and the work files
// "DETTAGLI.DAT", "DAMODIFICARE.DAT" and "GIACENZE.DAT" emptied.
//
// The editor of the sales documents with a page more, "Ordini da evadere": the
// check list of the customer's open orders, with the transport data. Orders are
// delivered whole: the lines of the ticked ones are composed
// (transport/UKIT_EVASIONE_ORDINI) and only their prices, VAT, account and texts
// are edited; lines typed here ("-" and their id) move no stock. The
// e-invoice page is there for the invoices only. The confirmation gives the
// goods back from 30000 to their deposit, registers the document and marks the
// orders, all or nothing; then the transport printer once (kinds 1 and 2), or
// the PDF and the preview of the sales printer (4 and 5).

#include "sales/UKIT_DOCUMENTO_VIAGGIANTE.h"

namespace ui {
class CheckList;
} // namespace ui

const DocumentoDigitato& EVASIONE_CON_XAB();
const DocumentoDigitato& EVASIONE_CON_DDT();
const DocumentoDigitato& EVASIONE_CON_FATTURA_FISCALE();
const DocumentoDigitato& EVASIONE_CON_FATTURA_SEMPLICE();

class TFPROD_ORDINI_DOCUMENTO : public TFDOCUMENTO_VIAGGIANTE {
public:
    TFPROD_ORDINI_DOCUMENTO();

    QWidget* TBS1;
    QWidget* TBS2;
    QWidget* TBS3;
    QWidget* TBS4;
    QWidget* TBS5;

    // "Dati Generali" (DESTIN, BDESTIN, EDESTIN of the base stand here)
    QCheckBox* CANNOPREC;

    // "Ordini da evadere" (the transport data, NOTRIF, ESIIVA and CAUTRA stand here too)
    ui::DateEdit* FINOAL;
    ui::CheckList* CBOLLE;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    ui::TextEdit* TOTALEIVATO2;
    QPushButton* BORDINIAPAG1;
    QPushButton* BORDINIAPAG3;

    // "Dettagli "
    ui::TextEdit* TOTALEIVATO3;
    QPushButton* SpeedButton5;

    bool CONTROLLA_DATI_GENERALI() override;
    bool CONTROLLA_E_RIEPILOGA() override;

    void CANNOPRECClick();
    void FINOALExit();
    void CBOLLEClickCheck();
    void BTUTTIClick();
    void BNESSUNOClick();
    void SpeedButton5Click();

protected:
    void FormShow() override;
    void PREPARA_APERTURA(bool modifica) override;
    // A new document only: the kind chooser hands no stored one over.
    bool MODIFICABILE() const override { return false; }
    QString ELENCO_CLIENTI() const override;
    void CLIENTE_SCELTO() override;
    void DITTA_MODIFICATA() override;
    void DETTAGLI_ENTRATI() override;
    void DETTAGLI_CAMBIATI() override;
    QWidget* PRIMO_CAMPO_RIEPILOGO() const override;
    std::int32_t DEPOSITO() const override { return 0; }
    bool XML_DISPONIBILE() const override { return false; }
    void STAMPA() override;
    bool SALVA() override;

private:
    void costruisciDatiGenerali();
    void costruisciOrdini();
    void costruisciDettagli();
    // The open orders of the document's year (and the year before), then the check list.
    void raccogliOrdini();
    // The customer's orders up to FINOAL, nothing ticked, unless neither changed.
    void elencaOrdini();
    // The lines of the ticked orders; false, with its message, when none or
    // orders of two deposits are ticked.
    bool componi(bool conMessaggio);
    void spuntaTutti(bool spuntati);
    // The destination: the first listed order's general data, else the
    // customer's delivery place; only for another customer than the last.
    void caricaDestinazione();
    void mostraTotale();

    std::int32_t m_clienteCaricato = -1;
    double m_finoAl = 0;
    // The e-invoice data a transport document was last warned about: every page
    // check runs the party check, the warning is shown once until it changes.
    QString m_avvisoDatiFatturaPa;
};

void MOSTRA_PROD_ORDINI_DOCUMENTO();
