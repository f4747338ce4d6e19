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

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct REC_DITTA;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ui {
class FieldColumn;
class TextEdit;
} // namespace ui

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
    // The row of the movement's code, appended when no row has it.
    REC_DETTAGLIO& di(const REC_ARTICOLO& movimento);

    const std::vector<REC_DETTAGLIO>& righe() const { return m_righe; }
    std::vector<REC_DETTAGLIO>& righe() { return m_righe; }
    // The rows written into "LITRI.DAT" of the temporary folder.
    void scrivi() const;

private:
    std::vector<REC_DETTAGLIO> m_righe;
    std::unordered_map<std::string, std::size_t> m_perCodice;
};

} // namespace dati

// The article and lot fields of these enquiries, added to a search's filters:
// CODICE ("Codice", upper case, 20 characters) with its list button BCODICE
// ("mostra la tabella") and the box DESCOD describing the article by its
// description, " - " and its unit of measure; CLOTTO ("Lotto", upper case, 20
// characters). The list offers the articles CREA_CODIFICHE_DI_LAVORO wrote.
struct CampiArticoloLotto {
    CampiArticoloLotto(QWidget* form, ui::FieldColumn& filtri);

    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPlainTextEdit* DESCOD;
    ui::TextEdit* CLOTTO;

    // As CODICE is left: the code sought (CONTROLLA_CODICE_CERCATO).
    QString controlla() const;
    // The list button (SCEGLI_CODICE_CERCATO).
    void scegli() const;
    // The three fields emptied.
    void svuota() const;
};
