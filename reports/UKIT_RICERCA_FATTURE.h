#pragma once

// What the invoice search (UFAT_RICERCA) and the invoice line search
// (UFAT_RIC_DETTAGLI) share: the registers of the way the form was opened
// (MODO), the documents of a period that pass the customer, agent and payment
// filters, year after year in the registers' order (or by date), with their
// lines and general data; the work list "DOCUMENTI.DAT" of the temporary folder
// written once; the number text of an invoice; and the form's frame over
// TFRICERCA_PERIODO (customer, province, agent, the period's years checked).
//
//     const dati::ModoRicercaFatture& m = dati::MODO_RICERCA(MODI, MODO);
//     dati::PER_OGNI_FATTURA_TROVATA(periodo, m, criteri, {}, [&](const dati::FatturaTrovata& f) { ... });
//
// Nothing but the work list and the CSV of the temporary folder is written.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "stock/UKIT_ELENCHI.h"
#include "stock/UKIT_REGISTRI.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class TextEdit;
}

namespace dati {

// How a search is opened by MODO: its caption (followed by the deposit's name
// for the deposit picked), the invoice registers of each year by kind (1 to 7;
// kind 6, the accompanying invoices out of the seat, only through the
// deposits), whether the deposits' registers follow, and of which kinds the
// documents go in by date when the date order is asked for.
struct ModoRicercaFatture {
    std::int32_t modo = 0;
    const char* titolo = "";
    std::vector<std::int32_t> registri;
    // FATTURE_ACC_<code> of every deposit of the list CREA_ELENCO_MAGAZZINI
    // rebuilds, after the registers; with `soloDeposito` only DEPOSITO_CORRENTE's.
    bool depositi = false;
    bool soloDeposito = false;
    // The date order offered: the documents of registers of a kind above this
    // one go in by date, the others are appended; 0: no date order.
    std::int32_t perDataOltre = 0;
    const char* pagina = nullptr; // of the manual; none
};

// The mode of MODO in the table; the first one for a mode not in it.
const ModoRicercaFatture& MODO_RICERCA(const std::vector<ModoRicercaFatture>& modi, std::int32_t modo);

// The register folders of one year for the mode, in their order, each with its kind.
std::vector<Registro> REGISTRI_RICERCA(const ModoRicercaFatture& modo);

// The payment choice: STATO_PAGAMENTO 0, 1 or 2 compared as it is; 3 every one.
constexpr int OGNI_PAGAMENTO = 3;

struct CriteriFatture {
    std::int32_t cliente = 0; // 0: every customer
    std::int32_t agente = 0;  // 0: every agent
    int pagamento = OGNI_PAGAMENTO;
    bool perData = false;     // the date order (CORDINA)
    // The province, two characters ("TO"); two blanks or empty: every one.
    std::string provincia;
};

// Whether a register record passes the customer, agent and payment filters (its
// date is the period's business).
bool FATTURA_SCELTA(const REC_DOCUMENTO& documento, const CriteriFatture& criteri);

// Whether the general data's province is the criterion's (stored as typed,
// blank-padded to 2); every province passes an empty or blank criterion.
bool PROVINCIA_SCELTA(const std::string& provincia, const REC_DATI_DOCUMENTO& dati);
bool PROVINCIA_SCELTA(const std::string& provincia, std::string_view provinciaDati);
// Whether every province passes the criterion: no general data need be read.
bool OGNI_PROVINCIA(const std::string& provincia);

// A document found, valid only during the call: its register record as stored,
// what was asked for of its lines in file order (none unless asked for), its
// general data (blank when <id>.DGD is missing or empty, or unless asked for)
// and its payments (none without <id>.PGM, or unless asked for).
struct FatturaTrovata {
    int anno = 0;
    const DocumentoRegistro& documento;
    const REC_DATI_DOCUMENTO& dati;
    std::span<const REC_DATI_DOCUMENTO> pagamenti;
    // The year's readers of its general data and payments files, for a reader
    // that keeps what it needs of them (VociDeiDocumenti::riassunto).
    VociDeiDocumenti& generali;
    PagamentiAnno& pagamentiAnno;
};

// What is read of each document found besides its record.
struct LettureFattura {
    bool righe = true;
    bool generali = true;
    bool pagamenti = false;
};

// Each document of the mode's registers dated in the period that passes the
// filters, year after year, within a year register after register as
// REGISTRI_RICERCA gives them, in file order within each. A damaged register or
// document file throws files::FileError naming it.
void PER_OGNI_FATTURA_TROVATA(const Periodo& periodo, const ModoRicercaFatture& modo, const CriteriFatture& criteri,
                              LettureFattura letture, const std::function<void(const FatturaTrovata&)>& fattura);

// The total and taxable of a document found without its lines, as
// TOTALI_DEL_DOCUMENTO gives them from its lines file; kept while that file keeps
// its identity, so that a search run again opens no lines file that did not
// change. A document it cannot total throws TotaliRifiutati.
struct TotaliFattura {
    double totale = 0;
    double imponibile = 0;
};
TotaliFattura TOTALI_FATTURA_TROVATA(const DocumentoRegistro& documento);

// The order of the work list with the date order: a document appended goes to
// the end; one put by date goes before the first one of the list dated
// strictly later, or to the end when there is none, so documents of one date
// keep their arrival order. Each place is found in log time: the list is kept
// as runs, each led by a document dated later than all before it.
template <class T>
class OrdinePerData {
public:
    void accoda(double data, T valore)
    {
        if (m_serie.empty() || data > std::prev(m_serie.end())->first)
            m_serie.emplace_hint(m_serie.end(), data, std::vector<T>{})->second.push_back(std::move(valore));
        else
            std::prev(m_serie.end())->second.push_back(std::move(valore));
        ++m_quanti;
    }

    void inserisci(double data, T valore)
    {
        // the first document dated later leads a run: the one before it takes the new one
        auto dopo = m_serie.upper_bound(data);
        if (dopo != m_serie.begin() && std::prev(dopo)->first == data)
            std::prev(dopo)->second.push_back(std::move(valore));
        else
            m_serie.emplace_hint(dopo, data, std::vector<T>{})->second.push_back(std::move(valore));
        ++m_quanti;
    }

    std::vector<T> elenco() &&
    {
        std::vector<T> tutti;
        tutti.reserve(m_quanti);
        for (auto& [data, serie] : m_serie)
            for (T& v : serie)
                tutti.push_back(std::move(v));
        return tutti;
    }

private:
    std::map<double, std::vector<T>> m_serie; // by the date of the run's first document
    std::size_t m_quanti = 0;
};

// The work list "DOCUMENTI.DAT" of the temporary folder, written whole.
void SCRIVI_DOCUMENTI_TROVATI(const std::vector<REC_DOCUMENTO>& documenti);
QString PERCORSO_DOCUMENTI_TROVATI();

} // namespace dati

// The list of a search laid out only when it is drawn: the search keeps its
// rows compact, and a run that only writes its CSV pays for no page.
class StampaElencoDifferito : public report::ReportJob {
public:
    StampaElencoDifferito(QPageLayout::Orientation orientamento, QString titolo, std::function<ElencoStock()> elenco)
        : m_orientamento(orientamento)
        , m_titolo(std::move(titolo))
        , m_elenco(std::move(elenco))
    {
    }
    QPageLayout::Orientation orientation() const override { return m_orientamento; }
    QString title() const override { return m_titolo; }
    void draw(report::ReportCanvas& canvas) override { StampaElencoStock(m_elenco()).draw(canvas); }

private:
    QPageLayout::Orientation m_orientamento;
    QString m_titolo;
    std::function<ElencoStock()> m_elenco;
};

// The frame of both searches: the customer (BLISTA and its box, "TUTTI" when
// none), the province (PROVIN), the agent (CHIAGE, the names of "AGENTI.TAB"),
// the caption by MODO; the period checked to lie in years the program keeps.
class TFRICERCA_FATTURE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    QPushButton* BLISTA;
    ui::TextEdit* PROVIN;
    QComboBox* CHIAGE;

    void BLISTAClick();

    // The criteria read when the focus last entered BCONF.
    const dati::CriteriFatture& criteri() const { return m_criteri; }

protected:
    struct Cornice {
        // the manual's page comes from the mode
        TFRICERCA_PERIODO::Impostazioni impostazioni;
        const char* nomeCliente;  // "FILTRO", "Memo2"
        bool clienteSuTreRighe;   // the customer's box: three lines, or one
        std::vector<dati::ModoRicercaFatture> modi;
    };
    explicit TFRICERCA_FATTURE(Cornice cornice);

    const dati::ModoRicercaFatture& modo() const;
    QPlainTextEdit* casellaCliente() const { return m_casellaCliente; }

    void FormShow() override;
    // The period's years, the province and the agent; then the search's own
    // (leggiAltriCriteri).
    bool leggiCriteri() final;
    virtual bool leggiAltriCriteri(dati::CriteriFatture&) { return true; }
    void azzera() override;

private:
    // The settings with the manual's page of the way the form was opened.
    static Impostazioni conPagina(Impostazioni impostazioni, const TFRICERCA_FATTURE* form);

    std::vector<dati::ModoRicercaFatture> m_modi;
    bool m_treRighe;
    QPlainTextEdit* m_casellaCliente;
    std::int32_t m_cliente = 0;
    dati::CriteriFatture m_criteri;
};
