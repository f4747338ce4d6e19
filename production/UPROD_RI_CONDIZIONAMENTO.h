#pragma once

// The reconditioning: pieces of one lot of own beer taken out of the main
// warehouse and loaded again as one or more reconditioned products, each under a
// lot of its own, with the raw materials and conditioning materials used
// unloaded. One head of kind 106 "S" for the pieces taken, one line of kind 107
// "C" per product loaded and one of kind 108 "S" per material lot, in the
// journal of the reconditioning date's year. The same form modifies a
// reconditioning handed in ARTICOLO_IN_MODIFICA (its head, ID above 0): the old
// head and lines, and their stock effect, give way to the new ones in the same
// unit of work.
//
// Page 1 takes the product from a list of the own-beer lots in stock; page 2 the
// reconditioned products, the details, kept in a work file and edited by their
// number in the list; page 3 the quantities of the materials in a lot grid.

#include "core/UGLOBALI_ARTICOLI.h"
#include "stock/UKIT_GRIGLIA_LOTTI.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "platform/ui/Form.h"

#include <QString>

#include <optional>
#include <vector>

class QCheckBox;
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

class TFPROD_RI_CONDIZIONAMENTO : public ui::Form {
public:
    TFPROD_RI_CONDIZIONAMENTO();

    ui::PageControl* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet3;
    QWidget* TabSheet2;

    ui::DateEdit* DOUBL1;
    ui::MemoEdit* DESCOD;
    ui::TextEdit* CODICE;
    ui::TextEdit* CLOTTO;
    QPushButton* BCODICE;
    QPlainTextEdit* DCODICE;
    ui::NumberEdit* QUANTI;
    QLabel* Label7;
    QPushButton* BDAPAG1A2;
    QPushButton* BINFO;

    ui::NumberEdit* NDETT;
    QLabel* Label8;
    QPushButton* BELENCA;
    ui::TextEdit* DETT_CODICE;
    QPushButton* BDETT_CODICE;
    QPushButton* BNCODICE;
    QPlainTextEdit* DETT_DESCOD;
    ui::TextEdit* DETT_CLOTTO;
    ui::NumberEdit* DETT_QUANTI;
    ui::DateEdit* DETT_DATSCA;
    QPushButton* BCONFdett;
    QPushButton* BCADE;
    QCheckBox* CTUTTI;
    QLabel* LSCARICATI;
    QLabel* LCARICATI;
    QPushButton* BitBtn3;
    QPushButton* BitBtn1;

    QLabel* Label5;
    ui::StringGrid* STGRID;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BDAPAG2A1;
    QPushButton* SpeedButton1;

    bool PageControl1Changing(int attuale, int voluta);
    void TabSheet3Enter();
    void BCODICEClick();
    void BDETT_CODICEClick();
    void BNCODICEClick();
    void BELENCAClick();
    void CTUTTIClick();
    void NDETTEnter();
    void NDETTExit();
    void DOUBL1Exit();
    void QUANTIExit();
    void DETT_CODICEExit();
    void DETT_CLOTTOExit();
    void DETT_QUANTIExit();
    void DETT_DATSCAExit();
    bool BCONFdettEnter();
    void BCONFdettClick();
    void BCADEClick();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    bool modifica() const { return m_vecchio.has_value(); }

    // The work files of an opening: the own-beer lots to take from, the
    // materials and, in a modification, the old lines and the details they give.
    void preparaLavoro();
    void mostraVecchio();
    void prendiLotto(const REC_ARTICOLO& lotto);
    void creaElencoProdotti();

    // The head check: fills the head being built; a failure shows its message
    // (if it has one), brings back page 1 where its field is and says false.
    bool controllaTesta(bool avvisaUguale);
    bool verificaPezzi();
    void mostraPagina1(QWidget* campo);
    void paginaEntrata(int pagina);

    // The detail typed on page 2: its checks in order, the field of the first
    // that failed (none when all passed); the detail built in m_dettaglio.
    QWidget* controllaDettaglio();
    bool cercaProdottoRicondizionato();
    void caricaDettaglio(const REC_ARTICOLO& dettaglio);
    void svuotaDettaglio();
    // "APPO_GIACENZE.DAT" made again from the details, the next free number and the litres.
    void aggiornaElenco();

    std::optional<GrigliaLotti> m_lotti;
    std::optional<REC_ARTICOLO> m_vecchio; // the head being modified, as stored
    REC_ARTICOLO m_reso{};                 // what the old head gives back to its lot
    REC_ARTICOLO m_testa{};                // the head being built
    REC_ARTICOLO m_dettaglio{};            // the detail being built
    double m_massimo = 0;                  // the pieces the lot taken holds
    double m_litriScaricati = 0;
    bool m_prodottiDaRifare = true;
    bool m_testaControllata = false; // leaving page 1 has just passed the head check
    // Kept from one opening to the next, until a lot is taken again.
    QString m_tipoBirra;
    double m_volume = 0;
};

// The head's description: the note, " | Ricondizionamento da: ", the code taken,
// " a: " and each reconditioned code with pieces followed by " - " (all
// trimmed); at most 250 characters.
QString DESCRIZIONE_RI_CONDIZIONAMENTO(const QString& nota, const QString& codice,
                                       const std::vector<REC_ARTICOLO>& dettagli);
// The note of a stored head: its description before the first "|"; none without one.
QString NOTA_RI_CONDIZIONAMENTO(const QString& descrizione);

namespace dati {

// The reconditioning being modified: its head as stored, and what its pieces
// give back to the lot they were taken from (the head holds neither the lot's
// class nor its expiry): the lot as the form read it, or, gone by then, a lot
// made from the article, its QUANTITA the pieces.
struct RiCondizionamentoPrecedente {
    REC_ARTICOLO testa;
    REC_ARTICOLO reso;
};

// A reconditioning, one unit of work over the main warehouse's journals and
// stock file. With `vecchio`, the old version goes first: its head removed by
// its id from the journal of its year (and nothing done at all when it is no
// longer there), its lines of kinds 107 "C" and 108 "S" with it; the pieces go
// back to their lot and the materials to theirs, each lot keeping its expiry and
// a lot gone being made again, and the reconditioned pieces leave their lots
// again. Then `testa` (pieces, date, code, lot and description; kind 106 and
// direction "S" are given here) goes into the journal of its date's year with
// one line of kind 107 "C" per detail with pieces, then one of kind 108 "S" per
// material with a quantity, by SCRIVI_OPERAZIONE: the pieces are taken from
// their lot, each reconditioned lot loaded with its expiry, each material lot
// unloaded. Returns the operation as stored; nothing, and nothing written, when
// `vecchio` is no longer in its journal. Refused by the stock check
// (AGGIORNA_GIACENZE_PRODUZIONE) when a lot would end below zero: the lot of
// the pieces, a material's, or a reconditioned lot a modification takes back.
std::optional<Operazione> SALVA_RI_CONDIZIONAMENTO(REC_ARTICOLO testa, const std::vector<REC_ARTICOLO>& dettagli,
                                                   const std::vector<REC_ARTICOLO>& materiali,
                                                   const std::optional<RiCondizionamentoPrecedente>& vecchio);

} // namespace dati

void MOSTRA_PROD_RI_CONDIZIONAMENTO();
