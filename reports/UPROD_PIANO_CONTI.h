#pragma once

// The loads and unloads per chart-of-accounts code of a period: from the
// journals of every deposit of the company (the main warehouse, the company
// shop and the user's deposits), per account the opening quantity, the loads,
// the unloads and the closing quantity, each also in litres. Materials and
// capital goods count under their purchase account, the goods sold under their
// sales account. Shown in the preview and written into "P_CONTI.CSV" of the
// temporary folder; the journals and the master data are only read.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QString>

#include <QStringList>

#include <optional>
#include <vector>

class NomiCategorie;

namespace dati {

// The rows of "LITRI.DAT" (rewritten with them): one per article of the
// article file, in its order, holding its default line (a blank row for an
// article without one) with VOLUME the litres of one unit for the goods sold
// (classes 2, 5 and 6; a pack's from its composition) and 0 for the others;
// the accounts by class: classes 0, 1 and 3 their purchase account (100 when
// below 0.1) and -100 for sales, classes 2, 5 and 6 their sales account (200
// when below 0.1) and -100 for purchases, class 4 -100 for both. Then one row,
// with no account, per code moved that no row holds. QUANTITA_RIF the loads and
// OMAGGI_RIF the unloads of the period, VALORE_LAVORO the opening quantity,
// the balance of every movement from 2014 to the day before the period; the
// movements after the period count nowhere.
std::vector<REC_DETTAGLIO> CARICHI_SCARICHI_ARTICOLI(const Periodo& periodo);

// The accounts of those rows (written into "APPOGGIO.DAT"): one per account in
// the order first met, rows without an account left out, the three quantities
// of its articles added and their litres in SCONTO1 (loads), SCONTO2 (unloads)
// and PREZZO_F4 (opening).
std::vector<REC_DETTAGLIO> CARICHI_SCARICHI_PER_CONTO(const std::vector<REC_DETTAGLIO>& articoli);

} // namespace dati

// A row of the summaries of the journals as listed: its code and description,
// then its numbers, each rounded to the 5 decimals the CSV writes, so that the
// printout shows what the CSV holds.
struct RigaGiornali {
    RigaGiornali(QString codice, QString descrizione, std::vector<double> valori);

    QString codice;
    QString descrizione;
    std::vector<double> valori;

    // The printed row: the code, the description's first `lunghezza`
    // characters, the numbers with as many decimals as they have.
    QStringList testi(int lunghezza = -1) const;
};

// The CSV lines of the rows: each text and number followed by ";".
void SCRIVI_RIGHE_CSV(const std::vector<RigaGiornali>& righe, FileCsv& csv);

// The page of the summaries of the journals: that of every summary at 9
// points, the title at 6 line heights, the column titles from `testaSopra` to
// 9.5, the rows from 9.5.
DisposizioneElenco DISPOSIZIONE_GIORNALI(double testaSopra);
// The figures of a row: in 10 points, the size the description leaves the page
// in, whatever the page's own.
inline const report::FontSizes CORPO_CIFRE{10, 10, 1};

// The accounts listed, those whose opening, loads and unloads do not add up to
// 0: the code with 4 decimals and a point, its name ("non definito" for the
// default accounts, "non trovato" for a code the table of categories lacks),
// then the opening, the loads, the unloads and the closing, each quantity
// followed by its litres.
std::vector<RigaGiornali> RIGHE_P_CONTI(const std::vector<REC_DETTAGLIO>& conti, const NomiCategorie& nomi);

// The CSV of the accounts listed: the two header lines and a line per account.
void SCRIVI_CSV_P_CONTI(const std::vector<RigaGiornali>& righe, FileCsv& csv);

// The printout of the accounts listed for the period.
ElencoStock ELENCO_P_CONTI(const std::vector<RigaGiornali>& righe, const Periodo& periodo);

class TFPROD_PIANO_CONTI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_PIANO_CONTI();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::optional<ElencoStock> m_elenco;
};

void MOSTRA_PROD_PIANO_CONTI();
