#pragma once

// The conditioning of a brew: a number of pieces of an own-beer article loaded
// under a lot into the main warehouse, and the conditioning materials used
// unloaded from it, as one head movement of kind 101 "C" and one line of kind
// 102 "S" per material in the journal of the conditioning date's year. The same
// form modifies a conditioning handed in ARTICOLO_IN_MODIFICA (its head, ID above
// 0): the old head and lines, and their stock effect, give way to the new ones in
// the same unit of work.
//
// Page 1 names the brew (year and number), the product, its lot, pieces and
// expiry; page 2 takes the quantities of the materials in a lot grid.

#include "core/UGLOBALI_ARTICOLI.h"
#include "stock/UKIT_GRIGLIA_LOTTI.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "platform/ui/Form.h"
#include "production/UKIT_SCELTA_COTTA.h"

#include <optional>
#include <vector>

class QLabel;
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

class TFPROD_CONDIZIONAMENTO : public ui::Form {
public:
    TFPROD_CONDIZIONAMENTO();

    ui::PageControl* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    ui::TextEdit* INTER2;
    ui::TextEdit* INTER1;
    QPushButton* BCOTTE;
    QPlainTextEdit* DESCOTTA;
    QLabel* LLITRI_MOSTO;
    QLabel* LLITRI_CND;
    ui::DateEdit* DOUBL1;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPushButton* BNCODICE;
    QPlainTextEdit* DESTABCOD;
    ui::TextEdit* CLOTTO;
    ui::NumberEdit* QUANTI;
    QLabel* LMAXQUANTI;
    ui::DateEdit* DATSCA;
    QPushButton* BDATSCA;
    ui::MemoEdit* DESCOD;
    QPushButton* BDAPAG1A2;
    QPushButton* BINFO;
    QLabel* Label5;
    ui::StringGrid* STGRID;
    QPushButton* BDAPAG2A1;
    QPushButton* SpeedButton1;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    void INTER2Exit();
    void INTER1Enter();
    void INTER1Exit();
    void BCOTTEClick();
    void DOUBL1Exit();
    void CODICEExit();
    void BCODICEClick();
    void BNCODICEClick();
    void CLOTTOExit();
    void QUANTIExit();
    void DATSCAExit();
    void BDATSCAClick();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    bool modifica() const { return m_vecchio.has_value(); }

    // The brew of the number typed, among the listed brews of the year: shown,
    // its number and year put into the head being built.
    bool cercaCotta();
    // What showing a brew does besides its description: its lot proposed, its
    // litres and those already conditioned, the products of its beer type listed.
    void mostraCotta(const REC_ARTICOLO& cotta);
    // The litres of the brew's wort conditioned so far, the head being modified left out.
    double litriCondizionati(const REC_ARTICOLO& cotta) const;
    void creaElencoProdotti();
    bool cercaProdotto();

    // The checks of a field, each filling its part of the head being built;
    // a failure shows its message, if it has one.
    bool verificaScadenza();
    bool verificaPezzi();
    bool verificaLotto();
    bool verificaData();
    // Every check of page 1, in order, each failure with its message: the field
    // of the last one that failed, none when all passed.
    QWidget* controllaPagina1();
    bool esisteCondizionamentoUguale() const;
    bool cambioPagina(int attuale, int voluta);
    void paginaEntrata(int pagina);
    void mostraErrore(QWidget* campo);
    void preparaMateriali();

    // Hidden brews are neither listed nor found; a number not found leaves the
    // brew shown as it was.
    std::optional<SceltaCotta> m_scelta;
    std::optional<GrigliaLotti> m_lotti;
    std::optional<REC_ARTICOLO> m_vecchio; // the head being modified, as stored
    REC_ARTICOLO m_testa{};                // the head being built
    double m_scadenzaPredefinita = 0;
    bool m_prodottiDaRifare = true;
    // Kept from one opening to the next, until a brew is shown again.
    double m_litriMosto = 0;
    double m_litriCondizionati = 0;
    QString m_tipoBirra;
};

namespace dati {

// The litres of a brew's wort conditioned so far: of each conditioning head
// (kind 101, a load) of the brew's number and year in the main journals of the
// brew's year and of the five after it, the pieces times the unit volume of its
// article (none for an article no longer coded). `vecchio`, a head being
// modified as stored, is left out. Only NUMERO and ANNO of `cotta` are read; a
// journal missing counts nothing; each journal is read once, block by block,
// and the articles only when a conditioning is found.
double LITRI_CONDIZIONATI(const REC_ARTICOLO& cotta, const std::optional<REC_ARTICOLO>& vecchio);

// A conditioning, one unit of work over the main warehouse's journals and stock
// file. With `vecchio` (a head as stored) and `precedenti` (its lines), the old
// version goes first: each removed by its id from the journal of the head's
// year, the head's pieces taken off the stock and the lines' materials given
// back. Then `testa`, complete but for its id (kind 101 and direction "C" are
// given here), goes into the journal of its date's year with one line of kind 102
// "S" per material (a copy of its stock lot, VALORE1 the quantity available and
// QUANTITA the quantity used) with a quantity above 0, by SCRIVI_OPERAZIONE; the
// head's pieces are loaded and the materials unloaded, a lot missing being made
// as AGGIORNA_GIACENZA makes it. Returns the operation as stored; nothing, and
// nothing written, when `vecchio` is no longer in its journal.
std::optional<Operazione> SALVA_CONDIZIONAMENTO(REC_ARTICOLO testa, const std::vector<REC_ARTICOLO>& materiali,
                                                const std::optional<REC_ARTICOLO>& vecchio,
                                                const std::vector<REC_ARTICOLO>& precedenti);

} // namespace dati

void MOSTRA_PROD_CONDIZIONAMENTO();
