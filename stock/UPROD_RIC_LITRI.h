#pragma once

// The litres and hectolitre-degrees moved: for a period, the own beer (class 5)
// and the packs (class 6) loaded and unloaded in the main warehouse, the company
// shop and the user's deposits, as units, litres and hectolitre-degrees Plato.
// Shown in the preview and written into "MOV_LITRI.CSV" of the temporary folder;
// the journals are only read.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"
#include "stock/UKIT_LITRI.h"

#include <QString>

#include <optional>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace ui {
class TextEdit;
}

namespace dati {

// The effect of a journal's movement by its kind and direction
// (EFFETTO_MOVIMENTO), purchases aside: they bring no beer of the company's
// own into the deposits.
EffettoLitri EFFETTO_LITRI(const REC_ARTICOLO& movimento);

struct FiltroLitri {
    double dal = 0; // both days included
    double al = 0;
    QString codice; // trimmed; empty: every code
    QString lotto;  // trimmed; empty: every lot
};

// The rows of "LITRI.DAT" (rewritten with them): one per article of class 5 or
// 6, in the order of the article file, holding its default line with VOLUME the
// litres of one unit (of a pack: of its composition) and GRADO_PLATO its own (a
// blank row for an article without one); then, in the order met, one per code
// moved that no row holds, with only its CODICE. QUANTITA_RIF the units
// loaded and OMAGGI_RIF the units unloaded in the period, in every deposit read.
std::vector<REC_DETTAGLIO> LITRI_MOVIMENTATI(const FiltroLitri& filtro);

} // namespace dati

// The CSV of the rows moved: the two header lines and a line per row.
void SCRIVI_CSV_LITRI(const std::vector<REC_DETTAGLIO>& righe, FileCsv& csv);

// The printout of the rows moved in the period.
ElencoStock ELENCO_LITRI(const std::vector<REC_DETTAGLIO>& righe, const dati::FiltroLitri& filtro);

class TFPROD_RIC_LITRI : public TFRICERCA_ARTICOLO_LOTTO {
    Q_OBJECT
public:
    TFPROD_RIC_LITRI();

protected:
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    dati::FiltroLitri m_filtro;
};

void MOSTRA_PROD_RIC_LITRI();
