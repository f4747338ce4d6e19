#pragma once

// The packaging of finished products: a number of packs of a pack article
// loaded under a lot, an expiry and a unit weight into the main warehouse, and
// the product lots put into the packs and the other materials used unloaded
// from it, as one head movement of kind 103 "C" and one line of kind 104 "S" per
// lot used (products first, then materials) in the journal of the packaging
// date's year. The same form modifies a packaging handed in ARTICOLO_IN_MODIFICA
// (its head, ID above 0): the old head and lines, and their stock effect, give
// way to the new ones in the same unit of work.
//
// Page 1 names the date, the pack article and the number of packs; page 2 takes
// the quantities of the products (own beer, bought finished goods, raw
// materials), the components of the pack first; page 3 those of the other
// materials; page 4 sums them up and takes the lot, its expiry and the weight.
// The products are checked against the pack's composition, whose file is only
// read.

#include "core/UGLOBALI_ARTICOLI.h"
#include "stock/UKIT_GRIGLIA_LOTTI.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "platform/ui/Form.h"

#include <optional>
#include <vector>

class QPlainTextEdit;
class QPushButton;
namespace ui {
class DateEdit;
class MemoEdit;
class NumberEdit;
class PageControl;
class StringGrid;
class TextEdit;
} // namespace ui

class TFPROD_CONFEZIONAMENTO : public ui::Form {
public:
    TFPROD_CONFEZIONAMENTO();

    ui::PageControl* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    ui::DateEdit* DOUBL1;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPushButton* BNCODICE;
    QPlainTextEdit* DESTABCOD;
    ui::TextEdit* QUANTI;
    ui::MemoEdit* DESCOD;
    QPushButton* BDAPAG1A2;
    QPushButton* BINFO;
    ui::StringGrid* STGRID1;
    QPushButton* BDAPAG2A1;
    QPushButton* BitBtn1;
    QPushButton* SpeedButton1;
    ui::StringGrid* STGRID2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;
    QPushButton* SpeedButton2;
    QPlainTextEdit* RIEP1;
    ui::TextEdit* RIEPQUANTI;
    QPlainTextEdit* RIEP23;
    ui::TextEdit* CLOTTO;
    ui::DateEdit* DATSCA;
    ui::NumberEdit* DOUBL2;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BitBtn4;
    QPushButton* SpeedButton3;

    bool PageControl1Changing(int attuale, int voluta);
    void TabSheet4Enter();
    void BCODICEClick();
    void BNCODICEClick();
    void CODICEExit();
    void DOUBL1Exit();
    void QUANTIExit();
    void CLOTTOExit();
    void DATSCAExit();
    void BCONFEnter();
    void BCONFClick();
    void BDAPAG1A2Click();
    void BDAPAG2A1Click();

protected:
    void FormShow() override;

private:
    bool modifica() const { return m_vecchio.has_value(); }

    // The work files of an opening: the pack list, the lots of each class, the
    // old lines of a modification offered again, the products and materials.
    void preparaElenchi();
    void creaElencoConfezioni();
    // The pack article of the code typed; when the code is another than the one
    // looked up last, its composition is shown and, with `riordina`, the
    // products list put in its order, the quantities typed discarded.
    bool cercaConfezione(bool riordina = true);
    void ordinaProdotti(const std::vector<REC_ARTICOLO>& composizione);

    // The checks, each filling its part of the head; a failure shows its message,
    // if it has one. The field at fault, none when all passed.
    bool verificaData();
    bool verificaNumero();
    bool verificaLotto();
    bool verificaScadenza();
    QWidget* controllaTesta();
    // False when no product is used; notes whether the packaging is off the composition.
    bool controllaProdotti();
    void controllaMateriali();
    QWidget* controllaLotto();
    void rigaRiepilogo(const REC_ARTICOLO& riga);
    void riepiloga();

    bool chiediConferma(const QString& domanda, int pagina, QWidget* campo);
    void mostraCampo(int pagina, QWidget* campo);
    void trattieni(QWidget* campo);
    void indietro(int pagina, bool controlla);
    void paginaEntrata(int pagina);
    void ultimaRigaPassata(ui::StringGrid* griglia, int riga, int pagina);

    std::optional<GrigliaLotti> m_prodotti;
    std::optional<GrigliaLotti> m_materiali;
    std::optional<REC_ARTICOLO> m_vecchio;   // the head being modified, as stored
    std::optional<REC_ARTICOLO> m_confezione; // the pack article of the last look-up
    QString m_codiceCercato;
    REC_ARTICOLO m_testa{}; // the head being built
    QString m_lottoProposto;
    double m_scadenzaProposta = 0;
    bool m_fuoriComposizione = false;
    bool m_conMateriali = false;
    bool m_elencoDaRifare = false;
};

namespace dati {

// A packaging, one unit of work over the main warehouse's journals and stock
// file (SALVA_OPERAZIONE). `valori` gives the date, the number of packs, the
// expiry, the unit weight, the pack's code and class and the lot; the head
// written is of kind 103 "C", described "Confezionamento " and the note, every
// other field 0 or blank. Each lot of `usati` (copies of stock lots, products
// then materials, VALORE1 the quantity available and QUANTITA the quantity put
// into the packs) with a quantity above 0 becomes a line of kind 104 "S" of the
// packaging date, described as the head, " di ", the pack's description and
// " lotto " and the lot; the packs are loaded (the lot made from the pack
// article when missing, its unit weight kept once set) and the lots unloaded.
// With `vecchio` and `precedenti`, the packaging they were is removed first.
// Returns the packaging as stored; nothing, and nothing written, when `vecchio`
// is no longer in its journal.
std::optional<Operazione> SALVA_CONFEZIONAMENTO(const REC_ARTICOLO& valori, const QString& nota,
                                                const QString& descrizioneConfezione,
                                                const std::vector<REC_ARTICOLO>& usati,
                                                const std::optional<REC_ARTICOLO>& vecchio,
                                                const std::vector<REC_ARTICOLO>& precedenti);

} // namespace dati

void MOSTRA_PROD_CONFEZIONAMENTO();
