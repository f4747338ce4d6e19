#pragma once

// The transport document editor (FDOC_TRASPORTO): one XAB (MODO 1, register
// XAB), DDT of the seat (2, DDT) or DDT of another deposit (10, DDT_<code>,
// the goods leaving the deposit in DEPOSITO_CORRENTE) per opening, new or
// handed over for a modification (DOCUMENTO_CORRENTE id above 0, its general
// data in DATI_DOCUMENTO and its lines in TEMP "DETTAGLI.DAT").
//
// The editor of the sales documents with the cause of transport on "Dati
// Generali": the cause says who the addressee is (a party for 0, 4 and 5; the
// van, a deposit of the editor's list or the company shop for 1, 2 and 3),
// where the goods go and whether prices are kept (cause 0 only). The lines are
// taken from the stock lots of the source deposit or typed by hand ("+", class
// 4, moving nothing). The confirmation saves the document with its stock
// movements (a modification first gives the old version's stock back), then
// prints it through the transport printer on request.

#include "sales/UKIT_DOCUMENTO_VIAGGIANTE.h"

namespace CAUSALE_TRASPORTO {
constexpr int VENDITA = 0;
constexpr int TENTATA_VENDITA = 1;
constexpr int CONTO_DEPOSITO = 2;
constexpr int SPACCIO_AZIENDALE = 3;
constexpr int ALTRO_CONTO = 4;
constexpr int RESO = 5;
} // namespace CAUSALE_TRASPORTO

// The row of a transport document: its caption, the document named on the
// print and preview controls, its register folder (none: "DDT_<code>").
DocumentoDigitato DOCUMENTO_TRASPORTO(const QString& titolo, const char* documento, const char* registro);

class TFDOC_TRASPORTO : public TFDOCUMENTO_VIAGGIANTE {
public:
    TFDOC_TRASPORTO();

    // "Dettagli "
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton4;
    QPushButton* SpeedButton5;

    // The cause whose texts were last applied (-1 none), the destination
    // deposit chosen in the editor's list (TEMP "MAGAZZINI.TAB") and the party
    // whose price list and destination were last loaded (-1 none); the chosen
    // party is the base's ID_CLIENTE.
    int CAUSALE_APPLICATA = -1;
    std::int32_t DEPOSITO_SCELTO = 0;
    std::int32_t DITTA_CARICATA = -1;

    bool CONTROLLA_DATA_NUMERO() override;
    bool CONTROLLA_DATI_GENERALI() override;
    bool CONTROLLA_E_RIEPILOGA() override;

    void INCAUSClick();
    void BDESTINClick() override;
    void SpeedButton4Click();
    void SpeedButton5Click();

protected:
    // An editor fixed to one row of its own.
    explicit TFDOC_TRASPORTO(const DocumentoDigitato& documento);

    void FormShow() override;
    void PREPARA_APERTURA(bool modifica) override;
    void MOSTRA_SALVATO(const REC_DATI_DOCUMENTO& salvati) override;
    QString GRIGLIA_PRODOTTI() const override;
    void PAGINA_ENTRATA(int pagina) override;
    void CLIENTE_SCELTO() override;
    void DITTA_MODIFICATA() override;
    std::int32_t DEPOSITO() const override;
    bool XML_DISPONIBILE() const override { return false; }
    void STAMPA() override;
    // The cause of the first page; the kind written (the MODO the menu set
    // when the row has none).
    virtual int CAUSALE_SCELTA() const;
    std::int32_t TIPO_DOCUMENTO() const;
    // The price list and the default destination of another party than the last.
    void caricaListinoEDestinazione();
    // A seat written as the destination: its street line only when it has a street.
    virtual dati::RigaVia RIGA_VIA_SEDE() const { return dati::RigaVia::SeIndicata; }

private:
    void costruisciDatiGenerali();
    void costruisciDestinatario();
    void costruisciDettagli();
    void costruisciRiepilogo();
    // The deposits of DATI_GEN into TEMP "MAGAZZINI.TAB", and for MODO 10 the
    // main warehouse (id 0, code 0).
    void preparaMagazzini();
    // The cause's header fields and enabled controls; its texts only when it
    // is another cause than the one last applied.
    void APPLICA_CAUSALE(int causale);
    // The chosen deposit of the editor's list into the header and SEDE; false
    // when it is not in the list.
    bool CARICA_DEPOSITO();
    DocumentoDigitato m_fuoriSede;
    // The first page's texts.
    LegameRecord<REC_DATI_DOCUMENTO> m_primaPagina;
};

void MOSTRA_DOC_TRASPORTO();
