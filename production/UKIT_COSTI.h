#pragma once

// What the cost reports share: the net price of a purchase line, the manual
// loads of the main warehouse read once as a price source, the production-cost
// settings read once (their cost items' period totals kept in memory, the file
// never written), the purchase scan of a period, the pricing of a material at
// print time, the running-cost letters A to E and the page the computations are
// printed on.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"
#include "stock/UKIT_ACQUISTI.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dati {

// The modes of PREZZO_NETTO.
constexpr int PREZZO_UNITARIO = 0;
constexpr int PREZZO_IMPORTO = 4;

// The net price of a purchase line: 0 for a quantity not above 0; the two
// discounts applied one after the other when together they exceed 1e-4; price
// and quantity rounded half away from zero to 5 decimals; in mode
// PREZZO_IMPORTO the amount (price x quantity), in any other the unit price.
double PREZZO_NETTO(const REC_DETTAGLIO& riga, int modo);

// The manual loads (kind 99, direction "C") of the main warehouse's journals,
// with the year of their journal: the price source of a material that no
// purchase priced. Each journal is read once, here (leggi) or by a caller that
// reads it anyway and hands its movements over (nota, then letto); a year the
// program does not manage, and a missing journal, add nothing. The loads are
// kept as they come, year by year, and searched by code only for a material
// that asks: most materials are priced by a purchase and never ask.
class CarichiManuali {
public:
    // Nothing read yet; the loads of every code.
    CarichiManuali() = default;
    // Nothing read yet; only the loads of these codes (trimmed) are kept, the
    // others passed by without a string made for them.
    explicit CarichiManuali(const std::vector<std::string_view>& codici);
    // The journals of the years from `primo` to `ultimo`, every code's loads.
    CarichiManuali(int primo, int ultimo);

    // Reads the journals of the years from `primo` to `ultimo` that were not read.
    void leggi(int primo, int ultimo);
    // A movement of the journal of `anno`, read by the caller in the journal's
    // order; `letto(anno)` once it handed over the whole journal.
    void nota(int anno, const REC_ARTICOLO& movimento);
    void letto(int anno);

    // The unit price (VALORE1) of the last load of the code dated from `dal` - 0.1
    // to `al` + 0.1, the years in order and each journal in its order; with a lot,
    // the first load of that lot (trimmed) ends the search. Nothing when no load
    // falls in that window.
    std::optional<double> prezzo(std::string_view codice, double dal, double al,
                                 std::optional<std::string_view> lotto = std::nullopt) const;
    // The same from the first to the last day of the period, counting only the
    // journals of the period's years.
    std::optional<double> prezzo(std::string_view codice, const Periodo& periodo,
                                 std::optional<std::string_view> lotto = std::nullopt) const;

private:
    struct Carico {
        double data;
        double prezzo;
        decltype(REC_ARTICOLO::CODICE) codice; // as stored
        decltype(REC_ARTICOLO::LOTTO) lotto;
    };
    std::optional<double> cerca(std::string_view codice, double dal, double al, std::optional<std::string_view> lotto,
                                int primoAnno, int ultimoAnno) const;

    // the loads of each year's journal, in its order
    std::map<int, std::vector<Carico>> m_perAnno;
    std::optional<std::unordered_set<std::string, HashCodice, std::equal_to<>>> m_codici;
    std::vector<int> m_anniLetti;
};

// A price below this was not found.
constexpr double PREZZO_NON_TROVATO = 9e-6;

// The articles of "CODIFICHE.TAB" a cost report prices by their average cost,
// read at the first question and kept: most materials are priced by a
// purchase, and a report of such materials reads no article.
class ArticoliCosti {
public:
    IndiceCodifiche& indice();

private:
    std::optional<IndiceCodifiche> m_indice;
};

// What CERCA_CODIFICA finds for each of the codes (trimmed), "CODIFICHE.TAB"
// read once for them alone: a report that describes a few codes builds no
// index of every article. A code that is no article is not in the map.
std::unordered_map<std::string_view, Codifica> CODIFICHE_DEI_CODICI(const std::vector<std::string_view>& codici);

// The price a material of a cost report is valued at: its purchase price
// (SCADENZA) when found; else, unless a purchase of its own lot fixed it
// (NUMERO 1), the manual loads of its code in the period (the journals of the
// period's years, which `carichi` must have read), a load of its lot ending the
// search; else its article's average cost; else what was found (0 for a code
// that is no article).
double PREZZO_MATERIA(const REC_ARTICOLO& materia, const CarichiManuali& carichi, ArticoliCosti& articoli,
                      const Periodo& periodo);

// Whether the settings file holds no record (a missing one holds none). The
// cost forms only read it: its totals are the settings editor's to write.
bool IMPOSTAZIONI_COSTI_VUOTE();

// A cost item of the settings and what the period's purchases of its code cost.
struct VoceCosto {
    REC_ARTICOLO articolo; // as stored
    double totale = 0;
};

// The production-cost settings as read once: the cost items in file order and the
// three settings of the last record; all 0 when the file holds no record. The
// items' totals of a computation live here, never in the file.
struct ImpostazioniCosti {
    std::vector<VoceCosto> voci;
    double ammortamento = 0; // yearly depreciation of the plant
    double altriCosti = 0;   // other running costs per litre
    double accisa = 0;       // excise per hectolitre and degree Plato

    static ImpostazioniCosti LEGGI();

    // The codes of the items (trimmed), each once.
    std::vector<std::string_view> codici() const;
    // A class-4 purchase line of the period: its amount (PREZZO_NETTO,
    // PREZZO_IMPORTO) added to the first item of its code; an article not in
    // the settings is ignored.
    void conta(const REC_DETTAGLIO& riga);
};

// The materials of a cost report, merged by trimmed code and lot: QUANTITA the
// total, SCADENZA the unit price found, DATA the date of the document it came
// from, NUMERO 1 once a purchase of the very lot fixed it.
class MaterieCosto {
public:
    // Adds the movement's quantity to the record of its code and lot; without
    // one, appends it (prices cleared). Returns the record appended, or nullptr.
    REC_ARTICOLO* unisci(const REC_ARTICOLO& movimento);

    // A purchase line of the code dated `data`: prices every record of its code
    // not fixed and not priced by a later document, in order, until one of its
    // lot is fixed.
    void offri(const REC_DETTAGLIO& riga, double data);

    // The codes of the records (trimmed), each once, in the order first met.
    std::vector<std::string_view> codici() const;

    std::vector<REC_ARTICOLO>& righe() { return m_righe; }
    const std::vector<REC_ARTICOLO>& righe() const { return m_righe; }

private:
    std::vector<REC_ARTICOLO> m_righe;
};

// The purchases of the period's years, in the year order and in each year the
// registers "ACQ_DIFFERITE", "ACQ_CARFAT", "ACQ_CARALT", "ACQ_DIVERSI", every
// document dated within the period and each of its lines with a price: the
// lines of a class found in `materie` are offered to those materials, a class-4
// line adds its amount to the total of its cost item (an article not in the
// settings is ignored). A year the program does not manage gives nothing, and
// no folder is made for a year without one.
void SCANSIONE_ACQUISTI(const Periodo& periodo, const std::vector<std::pair<std::int32_t, MaterieCosto*>>& materie,
                        ImpostazioniCosti& impostazioni);

// The years of the period, in order.
std::vector<int> ANNI_DEL_PERIODO(const Periodo& periodo);

// Each purchase line of the codes (trimmed) in the registers of the years, in
// the order of a scan of them all: the years in order, in each the registers
// REGISTRI_FATTURE_ACQUISTO in their order, the documents and their lines in
// file order. The other lines are passed by, each with a lookup of its code:
// the registers' index by code is not made. Each lines file is read into memory
// that serves the next, and nothing is kept: the line and its document are
// valid during the call only. `primaDellAnno`, when given, is told each year
// before it is read.
void PER_OGNI_ACQUISTO(const std::vector<int>& anni, const std::vector<std::string_view>& codici,
                       const std::function<void(const RigaAcquisto& riga)>& riga,
                       const std::function<void(int anno)>& primaDellAnno = {});

// Each movement of the brew of that number and year in the main warehouse's
// journals of its year and the five after it, in year and journal order: an
// addition (kind 105) by the year of the brew's date it carries (VALORE2), for
// an addition made in January to a December brew is filed under its own year;
// every other movement by its ANNO. The journals' manual loads are handed to
// `carichi` on the way, so that a cost report reads each journal once.
void PER_OGNI_MOVIMENTO_DELLA_COTTA(std::int32_t numero, int anno, CarichiManuali& carichi,
                                    const std::function<void(const REC_ARTICOLO& movimento)>& movimento);

// The running-cost letters of a period.
struct CostiFunzionamento {
    double A = 0; // litres of every brew dated in the period
    double B = 0; // the period's cost items
    double C = 0; // depreciation of the period's days
    double D = 0; // other costs per litre
    double E = 0; // running cost per litre: ((B + C) / A) + D
};

// The brews of the period's years ("COTTE.DAT", hidden ones too), a year the
// program does not manage giving none; no folder is made (COTTE_DEGLI_ANNI).
std::vector<REC_ARTICOLO> COTTE_DEL_PERIODO(const Periodo& periodo);

// A to E for the period, the litres A of the brews given (only those dated in the
// period count).
CostiFunzionamento COSTI_FUNZIONAMENTO(const Periodo& periodo, const std::vector<REC_ARTICOLO>& cotte,
                                       const ImpostazioniCosti& impostazioni);

// Whether A is too small to divide by: the period has no brews.
bool SENZA_COTTE(const CostiFunzionamento& costi);

// What a cost report of a brew or a product starts from: the settings with the
// period's totals of their cost items and the running costs A to E.
struct FunzionamentoPeriodo {
    ImpostazioniCosti impostazioni;
    CostiFunzionamento costi;
};

// The settings read, the period's purchases offered to `materie` (by class) and
// the running costs of the period's brews; nothing when the period has no brews.
std::optional<FunzionamentoPeriodo>
FUNZIONAMENTO_DEL_PERIODO(const Periodo& periodo,
                          const std::vector<std::pair<std::int32_t, MaterieCosto*>>& materie);

} // namespace dati

// The work files of the cost forms in the temporary folder.
QString FILE_MATERIE_PRIME_COSTO(); // "MATERIEPRIME.DAT"

// A line of a cost report.
struct RigaCosto {
    enum class Posto { Titolo, Intestazione, Voce, Lettera };
    Posto posto;
    QString testo;
    bool grassetto = false;
};

// How the running-cost lines name a period: " dal " start " al " end.
QString TESTO_PERIODO_COSTI(const Periodo& periodo);

// The lines every cost report prints for the running costs, added to `righe`: A
// with its label, the heading, the cost items with a total, B, C, D and E. The
// labels of A and of the heading differ from report to report; `testoPeriodo`
// is the period as A, the heading, B and C name it (TESTO_PERIODO_COSTI).
void RIGHE_FUNZIONAMENTO(const QString& testoPeriodo, const dati::FunzionamentoPeriodo& funzionamento,
                         const QString& etichettaA, const QString& intestazione, std::vector<RigaCosto>& righe);

// The computation of an excise as the reports print it after their label:
// "(" amount "€ x (" litres " / 100 x °Pl " Plato ")= " excise " €", where `litri`
// names the letter of the litres ("F", "L").
QString CALCOLO_ACCISA(double accisa, const QString& litri, double plato, double importo);

// A material's line: "(€ price x unit quantity) - code description".
QString RIGA_MATERIA(const REC_ARTICOLO& materia, double prezzo);

// The lines of the materials with a quantity, each priced by PREZZO_MATERIA;
// returns the sum of quantity x price.
double RIGHE_MATERIE(const dati::MaterieCosto& materie, const dati::CarichiManuali& carichi,
                     dati::ArticoliCosti& articoli, const Periodo& periodo, std::vector<RigaCosto>& righe);

// A cost report: A4 portrait, "TIMES NEW ROMAN" 10, the lines from five line
// heights below the top, a new page when the next would come lower than ten
// line heights above the end; the title centred, the headings 2 widths of "Z"
// from the left margin, the item lines 3 and the lettered lines 4.
class StampaCosti : public report::ReportJob {
public:
    explicit StampaCosti(std::vector<RigaCosto> righe);
    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    // The report's first title line.
    QString previewTitle() const override;
    void draw(report::ReportCanvas& canvas) override;
    const std::vector<RigaCosto>& righe() const { return m_righe; }

private:
    std::vector<RigaCosto> m_righe;
};

// The computation of a cost form's confirmation, with the hourglass and the
// form's busy flag set while it runs: its report in the preview, kept in
// `stampate`, or "Nel periodo richiesto non ci sono cotte" when `calcola` gives
// none; then `azzera` resets the form. A data file that fails shows its error
// box and the form keeps what was typed.
void CONFERMA_COSTI(ui::Form& form, const std::function<std::optional<std::vector<RigaCosto>>()>& calcola,
                    std::vector<RigaCosto>& stampate, const std::function<void()>& azzera);
