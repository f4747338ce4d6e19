#pragma once

// The till-receipt takings as their chooser, searches and export read them: a
// takings is a kind-9 header of <year>/SCONTRINI/REGISTRO.DAT (NUMERO 0, the
// VAT code in RIFERIMENTO, the revenue account in SCADENZA_RATA_1, the rate in
// _2, the amount with VAT in _4), its note and payment mode (TIPO_ATTO) in
// <id>.DGD and the products sold in <id>.DTT. Here: the takings of a period
// year after year, the summary of the products of one, the deposit list of the
// searches, and the form base of the two searches (deposit and account filters).
//
//     for (const dati::Incasso& i : dati::SCONTRINI_DEL_PERIODO(periodo, scelta, true)) ... i.righe ...

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/report/ColumnTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
namespace ui {
class NumberEdit;
class TextEdit;
} // namespace ui

namespace dati {

// The register folder of the takings in a year folder, and their document kind.
inline const QString CARTELLA_INCASSI = QStringLiteral("SCONTRINI");
constexpr std::int32_t INCASSO_SCONTRINI = 9;

// <CARTELLA_ANNO>\SCONTRINI\REGISTRO.DAT: the takings of the year IMPOSTA_ANNO set.
QString REGISTRO_SCONTRINI();

// A takings as read: its header as stored, its general data (initialised
// when it has none) and, when asked, its lines in file order (none without a
// lines file).
struct Incasso {
    REC_DOCUMENTO documento;
    REC_DATI_DOCUMENTO dati;
    std::vector<REC_DETTAGLIO> righe;
};

// The takings of the period (dates compared as stored, both days included)
// that `scelta` keeps, the years in order, each register in its order; a
// missing register reads as empty. With `conRighe` each comes with its lines.
std::vector<Incasso> SCONTRINI_DEL_PERIODO(const Periodo& periodo,
                                         const std::function<bool(const REC_DOCUMENTO&)>& scelta, bool conRighe);

// The payment mode of a takings as the lists name it: "cassa", "bonifico", ...
QString MODALITA_INCASSO(std::int32_t modalita);

// The products of a takings as the editor's summary and the chooser list them:
// a line per product with a quantity (" - 1 - BT 24 - reso: 2 cod.IPA33 -  -
// lotto: L1 - Birra IPA"), then 66 "-" and the total quantity.
QStringList RIEPILOGO_INCASSO(const std::vector<REC_DETTAGLIO>& righe);

// The deposits a takings may unload, written into the temporary
// "MAGAZZINI.TAB": CREA_ELENCO_MAGAZZINI, then "MAGAZZINO PRINCIPALE" (code 0,
// id 0).
std::vector<REC_DITTA> MAGAZZINI_INCASSI();
// The deposit list of the searches, the same with "TUTTI" (code -1, id 1000) after.
std::vector<REC_DITTA> CREA_ELENCO_MAGAZZINI_INCASSI();

} // namespace dati

// Where the table of a takings list stands, in line heights of the canvas's
// font: the title on line 3, the heading from 3.6 to 5, rows from 5.5 every
// 1.2 lines, a page ending ten lines above its bottom; the table of that width
// in "Z" centred on the page. The title is drawn on the returned baseline.
struct ImpaginazioneIncassi {
    report::TableLayout tabella;
    double rigaTitolo = 0;
};
ImpaginazioneIncassi IMPAGINAZIONE_INCASSI(const report::ReportCanvas& canvas, double larghezzaZ);

// What the two takings searches share: the deposit (CMAGDA with its list and
// description, "TUTTI" by default) and the revenue account (PNCNVN with its
// list and description) above the period, both read as the focus enters
// CONFERMA, the account emptied after the file is opened; the headers a search
// selects kept in the temporary "DOCUMENTI.DAT".
class TFRICERCA_SCONTRINI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    ui::TextEdit* CMAGDA;
    QPushButton* BCMAGDA;
    QLineEdit* DCMAGDA;
    ui::NumberEdit* PNCNVN;
    QPushButton* BCATEGO;
    QLineEdit* DPNCNVN;

    void BCMAGDAClick();
    void BCATEGOClick();

protected:
    TFRICERCA_SCONTRINI(const QString& nomeForm, const QString& titolo, const QString& nomeCsv);

    // The deposit filter read (-1: every deposit) and the account (0: none).
    std::int32_t deposito() const { return m_deposito; }
    double conto() const { return m_conto; }
    // The takings of the period that pass and that `altro` keeps too, with
    // their general data (and lines), their headers written into "DOCUMENTI.DAT".
    std::vector<dati::Incasso> selezionati(const Periodo& periodo, bool conRighe,
                                           const std::function<bool(const REC_DOCUMENTO&)>& altro = {}) const;

    void FormShow() override;
    bool leggiCriteri() override;
    void azzera() override;

private:
    void leggiDeposito();

    std::vector<REC_DITTA> m_magazzini;
    std::int32_t m_deposito = -1;
    double m_conto = 0;
};

// "DOCUMENTI.DAT" of the temporary folder: the takings the last search selected.
QString PERCORSO_DOCUMENTI_SCONTRINI();
