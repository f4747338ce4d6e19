#pragma once

// What the enquiries over the journals of every deposit share (the litres moved,
// the loads and unloads per account, the products sold): the deposits they read,
// the journals walked year by year, what a movement does to the loads and
// unloads of its article by its kind and direction, and the rows of
// "LITRI.DAT", one per article, found by their code.
//
//     dati::RigheArticoli righe;
//     for (...) righe.aggiungi(rigaDellArticolo);
//     dati::PER_OGNI_MOVIMENTO_DEI_MAGAZZINI(primo, ultimo, [&](int, const REC_ARTICOLO& m) {
//         const dati::EffettoLitri e = dati::EFFETTO_MOVIMENTO(m);
//         righe.di(m).QUANTITA_RIF += e.caricate; });
//     righe.scrivi();

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/KeyIndex.h"
#include "stock/UKIT_ELENCHI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct REC_DITTA;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class TextEdit;
}

namespace dati {

// What a movement does to the units of its article: loaded and unloaded units
// added (either may be negative: a use given back, goods returned by a customer).
struct EffettoLitri {
    double caricate = 0;
    double scaricate = 0;
};

// The effect of a journal's movement by its kind and direction, as the table of
// UKIT_LITRI.cpp says: purchases and the products of production loaded (an
// unload of them gives the load back), the uses of production and the sales
// (documents 1 to 10 of the sale causale, NUMERO 0) unloaded (a load of them
// gives the unload back), a manual movement loaded or unloaded by its
// direction. Nothing for any other kind (orders, goods set aside and released,
// documents of another causale, which move goods between the company's
// deposits), nor for a direction other than "C" and "S".
EffettoLitri EFFETTO_MOVIMENTO(const REC_ARTICOLO& movimento);

// Whether the movement is that of a purchase document (kinds 11 and 13 to 16).
bool DI_ACQUISTO(const REC_ARTICOLO& movimento);

// The deposits whose journals these enquiries read, in their order, as written
// into "TUTTI_MAGAZZINI.TAB": the main warehouse, the company shop, then every
// deposit of "MAGAZZINI.TAB".
std::vector<REC_DITTA> MAGAZZINI_DEI_LITRI();

// Each movement of the journals of MAGAZZINI_DEI_LITRI (written anew), the years
// from `primo` to `ultimo` in order and within a year the deposits in the list's
// order, each journal read once; the van stock and the goods set aside for
// orders are never read, being no stock of the company's, and a missing
// journal adds nothing.
void PER_OGNI_MOVIMENTO_DEI_MAGAZZINI(int primo, int ultimo,
                                      const std::function<void(int anno, const REC_ARTICOLO& movimento)>& movimento);

// The rows of "LITRI.DAT": the articles' rows in the order given, found by
// their trimmed CODICE (the first row of a code), and after them a row for each
// code moved that no row holds, blank but for that code, in the order met.
// Rows are kept blank-filled, as the file stores them.
class RigheArticoli {
public:
    void aggiungi(const REC_DETTAGLIO& riga);
    // Room for so many rows, the articles' and those of the codes moved.
    void riserva(std::size_t righe);
    // The row of the movement's code, appended when no row has it.
    REC_DETTAGLIO& di(const REC_ARTICOLO& movimento);

    const std::vector<REC_DETTAGLIO>& righe() const { return m_righe; }
    std::vector<REC_DETTAGLIO>& righe() { return m_righe; }
    // The rows written into "LITRI.DAT" of the temporary folder.
    void scrivi() const;

private:
    std::vector<REC_DETTAGLIO> m_righe;
    files::KeyIndex m_perCodice;
};

} // namespace dati

// The form of these enquiries that look for one article and one lot over a
// period: CODICE ("Codice", upper case, 20 characters) with its list button
// BCODICE ("mostra la tabella") and the box DESCOD describing the article by its
// description, " - " and its unit of measure; CLOTTO ("Lotto", upper case, 20
// characters). On show the articles `offerti` takes are copied for the list
// (CREA_CODIFICHE_DI_LAVORO); the three fields are emptied after a search and
// after the file is opened, the focus then on CODICE. A search reads the code
// sought (`codiceCercato`) and the lot in its leggiCriteri and hands its list to
// `mostra`.
class TFRICERCA_ARTICOLO_LOTTO : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPlainTextEdit* DESCOD;
    ui::TextEdit* CLOTTO;

    // As CODICE is left: the code sought (CONTROLLA_CODICE_CERCATO).
    void CODICEExit();
    // The list button (SCEGLI_CODICE_CERCATO).
    void BCODICEClick();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    TFRICERCA_ARTICOLO_LOTTO(Impostazioni impostazioni, std::function<bool(const REC_ARTICOLO&)> offerti);

    // The code sought as CODICE was last left (trimmed; empty: every code).
    const QString& codiceCercato() const { return m_codice; }
    // The list of a search kept and returned as its report; the fields emptied
    // for the next search.
    std::unique_ptr<report::ReportJob> mostra(ElencoStock elenco);

    void FormShow() override;
    void azzera() override;
    QWidget* primoCampo() const override;

private:
    std::function<bool(const REC_ARTICOLO&)> m_offerti;
    QString m_codice;
    std::optional<ElencoStock> m_elenco;
};
