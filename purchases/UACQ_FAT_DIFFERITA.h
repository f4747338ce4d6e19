#pragma once

// The deferred supplier invoice FACQ_FAT_DIFFERITA (kind 12, register
// "ACQ_DIFFERITE"): an invoice a supplier issues afterwards for goods already
// received with his DDTs and registered as goods-in (kind 11, "ACQ_CARDDT").
// The purchase editor with a page more, "DDT fatturati", where the DDTs of the
// chosen supplier not yet invoiced are ticked; their lines become the invoice's,
// whose prices, discounts, VAT, accounts, descriptions and notes may be
// corrected while the quantities stay the DDT's; lines of services are typed by
// hand. The save moves no stock and ties each ticked DDT to the invoice (its
// NUMERO_COLLEGATO and DATA_COLLEGATA); a DDT another invoice took meanwhile
// refuses it.
//
// The work files of the temporary folder, beside those of the line editor:
//
//     "ELENCO.APP"       the candidate DDTs, PRESELEZIONATO 1 on those of the
//                        invoice being modified
//     "DITTE.DAT"        a new invoice's suppliers owning candidates, by name
//     "ELENCO.SEL"       the chosen supplier's candidates; record i = entry i of CBOLLE
//     "DAFATTURARE.APP"  the ticked DDTs, which the save ties
//     "CODIFICHE.TAB"    the services (class 4) a typed line may take

#include "purchases/UKIT_EDITORE_ACQUISTO.h"
#include "sales/UKIT_DIFFERITA.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ui {
class CheckList;
}

// The deferred invoice as a document of the purchase editor.
const DocumentoAcquisto& FATTURA_DIFFERITA_ACQUISTI();

namespace dati {

// What a collection of goods-in DDTs is asked for.
struct RaccoltaCarichi {
    std::int32_t fornitore = 0;               // 0: every supplier
    std::optional<FatturaDifferita> modifica; // the invoice being modified, as stored
    bool soloCollegati = false;               // only the DDTs tied to that invoice
};

// Collects the candidate DDTs of the goods-in register of the year `anno` (a
// missing register adds none), in register order: the supplier's, free (link
// 0) or tied to the invoice being modified (then PRESELEZIONATO 1; 0 on every
// other). With `aggiungi` they join "ELENCO.APP" after the DDTs already there,
// each DDT listed once; without, they replace it. For a new invoice "DITTE.DAT"
// is rewritten with the suppliers of every candidate. Returns "ELENCO.APP",
// valid until the next collection.
const std::vector<REC_DOCUMENTO>& RACCOGLI_CARICHI(int anno, const RaccoltaCarichi& raccolta, bool aggiungi);

// How CBOLLE names a DDT: "DDT n.B-12 del 10/01/2024 registrato il 15/01/2024 al n. 3".
QString NOME_CARICO(const REC_DOCUMENTO& d);

// Builds "DAFATTURARE.APP" and "DETTAGLI.DAT" from the ticked entries of
// "ELENCO.SEL" (spunte[i] for record i): each DDT's lines with quantity plus
// gifts above 9e-5, renumbered, with their origin; then the corrections of
// "APPO_DETTAGLI.DAT" carried to the same line of the same DDT (code and lot)
// and the typed lines (class 100) appended; then the snapshot and its total.
Appoggio COMPONI_RIGHE_CARICHI(const std::vector<bool>& spunte, const QString& esigibilitaIva);

} // namespace dati

class TFACQ_FAT_DIFFERITA : public TFEDITORE_ACQUISTO {
public:
    TFACQ_FAT_DIFFERITA();

    QWidget* TBS1;
    QWidget* TBS2;
    QWidget* TBS3;
    QWidget* TBS4;
    QWidget* TBS5;

    // "Dati Generali"
    QCheckBox* CANNOPREC;

    // "DDT fatturati"
    ui::CheckList* CBOLLE;
    ui::DateEdit* FINOAL;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    ui::TextEdit* TOTALEIVATO2;
    QPushButton* BDDTAPAG1;
    QPushButton* BDDTAPAG3;

    // "Dettagli "
    ui::TextEdit* TOTALEIVATO3;

    // The DDT list of the chosen supplier up to FINOAL, then the lines.
    void ELENCA_DDT();
    // The lines of the ticked DDTs with the corrections kept.
    void COMPONI_RIGHE();

    void DATDOCExit() override;
    void BLISTAClick() override;
    void CANNOPRECClick();
    void FINOALExit();
    void BTUTTIClick();
    void BNESSUNOClick();

protected:
    void FormShow() override;
    void FormClose() override;
    void PAGINA_ENTRATA(int pagina) override;
    void RIGHE_CAMBIATE() override;

private:
    void costruisciDdt();
    void spuntaTutti(bool spuntati);
    void mostraTotale(const dati::Appoggio& appoggio);
    QString esigibilita() const;
    std::optional<dati::FatturaDifferita> modificata() const;
    // Collects the candidates of a year for the chosen supplier, ID_CLIENTE (every one before it is chosen).
    void raccogli(int anno, bool aggiungi, bool soloCollegati = false);

    QString m_annoRaccolta;  // the year folder of the candidate list
    bool m_annoPrecedente = false; // the previous year added since the form opened
};

void MOSTRA_ACQ_FAT_DIFFERITA();
