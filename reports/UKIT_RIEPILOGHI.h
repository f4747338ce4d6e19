#pragma once

// What the sales summaries share: the period checks of their forms, the two
// walks of the invoice registers (one year; the years of a period), the litres
// of one unit of an article, and the page every summary prints on. Each
// summary keeps its own valuation of a line beside its report.
//
//     if (!PERIODO_IN_UN_ANNO(periodo)) { DALLADATA->setFocus(); return false; }
//     dati::PER_OGNI_FATTURA_DELLANNO(periodo, [&](const dati::DocumentoRegistro& d) { ... });
//     dati::LitriArticoli litri;
//     const double l = litri.litri(riga.CODICE.trimmedBytes()).perUnita;
//     ElencoStock elenco{QPageLayout::Portrait, DISPOSIZIONE_RIEPILOGO(12), titolo, colonne};

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/FileMemo.h"
#include "stock/UKIT_ELENCHI.h"
#include "stock/UKIT_REGISTRI.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The checks of a summary's period once its dates read: every year of it one
// the program keeps (2001-2037), as no folder stands for another and another
// year's would stay in force. PERIODO_IN_UN_ANNO asks one year too (the dates'
// years compared as written) and chooses its folder (IMPOSTA_ANNO), which stays
// in force after the form closes.
bool ANNI_GESTITI(const Periodo& periodo);
bool PERIODO_IN_UN_ANNO(const Periodo& periodo);

namespace dati {

// The invoice registers a summary of one year reads, in this order:
// "FATTURE_XAB" to "FATTURE_ACC" (1 to 5), "NOTE_CREDITO" (7), then
// FATTURE_ACC_<code> (6) of every deposit of the list CREA_ELENCO_MAGAZZINI
// rebuilds ("MAGAZZINI.TAB" of the temporary folder).
std::vector<Registro> REGISTRI_FATTURE_DELLANNO();

// Each invoice and credit note of the period's (single) year whose date lies
// in the period, both days included, in the registers' order above and in file
// order within each, with its lines. Missing registers and lines files add
// nothing; a damaged one throws files::FileError naming it.
void PER_OGNI_FATTURA_DELLANNO(const Periodo& periodo, const std::function<void(const DocumentoRegistro&)>& documento);

// The same over every year of the period, each year's registers in the order of
// REGISTRI_FATTURE (the deposits' in the place of 6, before the credit notes),
// then the registers of `dopo` ({9, "SCONTRINI"}: the takings' documents, walked
// as the invoices); `scelta` may pass a document by before its lines are read.
// `anno` (when given) runs after each year's registers, with that year's folder
// in force: the takings of the year. The lines files are found by name
// (RicercaRighe::PER_NOME); one party's documents alone (`ditta`) are found without reading the other headers.
void PER_OGNI_FATTURA_DEL_PERIODO(const Periodo& periodo, const std::function<void(const DocumentoRegistro&)>& documento,
                                  const RegistriAnno::Scelta& scelta = {},
                                  const std::function<void(int anno)>& anno = {},
                                  const std::vector<Registro>& dopo = {},
                                  RicercaRighe ricerca = RicercaRighe::PER_NOME, SoloDitta ditta = {});

// The litres of one unit of an article by its code, each code worked out once
// per run: not found, none; found, the VOLUME of its default line, or for a
// pack (class 6) the sum over its composition of each component's quantity
// times the VOLUME of that component's default line (a component that is no
// article adds nothing, a pack without a composition has 0). What a summary
// does with the class is its own rule.
// A summary of few codes (one customer's) finds each article through the
// article file's index and keeps the articles, default lines and compositions
// for the process while their files stand as they were; past a few codes, or
// while the article file does not stand as spelled, the whole file is read once
// (IndiceCodifiche), as it is by codifiche().
class LitriArticoli {
public:
    struct Litri {
        const REC_ARTICOLO* articolo = nullptr; // the article found, as stored; none when not
        double perUnita = 0;
    };

    LitriArticoli();
    const Litri& litri(std::string_view codice);
    // Every article, the whole file read at the first call.
    IndiceCodifiche& codifiche();

private:
    std::optional<Litri> perIndice(std::string_view codice);

    std::optional<IndiceCodifiche> m_codifiche;
    // the article file's identity when this summary first looked a code up in it
    std::optional<std::optional<files::FileIdentity>> m_fileCodifiche;
    PerCodice<Litri> m_litri;
    std::deque<REC_ARTICOLO> m_trovati; // the articles found through the index, as stored
};

} // namespace dati

// The form of a summary of one year's sales: "Vendite dal" (DADATNMC) and "al "
// (ADATNMC), the note that only issued invoices and credit notes count, the CSV
// in the temporary folder named in `lfile`; the period must read and lie in one
// year the program keeps (PERIODO_IN_UN_ANNO), else the focus goes back to the
// from-date and nothing runs. A summary gives its form name, caption and CSV and
// writes cerca(); one with fields of its own reads them in its leggiCriteri()
// after this one's.
class TFRIEPILOGO_VENDITE_ANNO : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    QLabel* LNOTA;

protected:
    TFRIEPILOGO_VENDITE_ANNO(const QString& nomeForm, const QString& titolo, const QString& nomeCsv);

    bool leggiCriteri() override;
    // The period as the user typed it: "dal 01/01/2026 al 31/03/2026" of a title.
    QString periodoDelTitolo() const;
};

// The page of a summary: a centred title at 3 line heights, the column titles
// in bold at 5 in a box from 4 to 5.5, the rows from 5.5 one line height apart
// with a rule 0.3 under each, the column rules down to the last row, a new
// page past the page height less 10 line heights; "TIMES NEW ROMAN" in that
// size, the columns in widths of its "Z".
DisposizioneElenco DISPOSIZIONE_RIEPILOGO(double corpo);
