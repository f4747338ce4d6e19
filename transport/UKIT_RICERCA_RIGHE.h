#pragma once

// What the two searches of transport-document lines share, the line search
// (UDOC_RIC_DETT_TRASPORTO) and the returns search (UDOC_RIC_RESI_TRASPORTO):
// the register of the way the form was opened, the documents of a period with
// their lines and general data, the word of a transport causal, the rows
// written into the CSV and kept for the list, and the list itself (landscape,
// "TIMES NEW ROMAN" 8, 80 widths of "Z" either side of the page's centre). A
// search says which lines it lists and which of the two row layouts it writes:
//
//     UscitaRigheTrasporto uscita(csv, RigheTrasporto::Resi);
//     PER_OGNI_DOCUMENTO_DEL_PERIODO(periodo, registro(), {}, [&](const dati::DocumentoDelPeriodo& d) {
//         uscita.inizioDocumento();
//         for (const REC_DETTAGLIO& r : d.righe)
//             if (r.RESO > 0) uscita.riga(d, r);
//     });
//     return tieni(uscita.stampa(windowTitle()));

#include "core/UCSV.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"
#include "transport/UKIT_RICERCA_REGISTRO.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ui {
class FieldColumn;
class NumberEdit;
class TextEdit;
} // namespace ui

namespace dati {

// How a search of transport lines is opened by MODO: its caption (followed by
// the deposit's name, cut to `lunghezzaTitolo`, for a deposit's register), the
// kind of its register (CARTELLA_DEL_TIPO; 10 the DDT of the deposit chosen)
// and the page of its manual (none for orders).
struct ModoRicercaRighe {
    std::int32_t modo = 0;
    const char* titolo = "";
    std::int32_t tipo = 0;
    const char* pagina = nullptr;
    int lunghezzaTitolo = 0; // 0: the caption as it stands
};

// The word a line's description begins with, by the transport causal of its
// document: 0 "vendita ", 1 "tentata v. ", 2 "c.deposito ", 3 "c.spaccio ",
// 4 "altro ", 5 "reso "; nothing for another value.
std::string_view PAROLA_CAUSALE(std::int32_t causale);

} // namespace dati

// The two row layouts: the line search (quantity net of returns, gifts, price
// and amount of a sale) and the returns search (the returned quantity).
enum class RigheTrasporto { Dettagli, Resi };

// A document with a line listed, as its rows print it.
struct DocumentoElencato {
    double data = 0;
    std::int32_t numero = 0;
    QString titolare; // the holder text as printed
};

// A line listed: its description as the CSV writes it (Windows-1252), its figures.
struct RigaElencata {
    std::uint32_t documento = 0; // in the list of documents
    bool prima = false;          // the document's first line listed
    bool vendita = false;        // of a document of causal 0: price and amount shown
    std::string descrizione;
    double quantita = 0; // net of returns; the returned quantity in the returns search
    double omaggi = 0;
    double prezzo = 0;
    double importo = 0;
};

// The list of a search: its rows kept compact (a deque: none moved as more are
// found), laid out (ElencoStock) only when drawn or asked.
// A text typed into a field of a line search as a record's field of that
// many characters holds it (Windows-1252), trimmed: the key the search
// compares with the stored texts; empty for nothing typed.
std::string TESTO_CERCATO(const QString& testo, int lunghezza);

// The article code typed into `codice` as a line search filters by it
// (trimmed, at most 20 characters; empty: every article, and the box shows
// "TUTTI"); the box beside it shows the article's description, or the warning
// that the article table does not hold the code, which still filters.
std::string ARTICOLO_CERCATO(ui::TextEdit* codice, QPlainTextEdit* descrizione);

// The article filter of a line search, in the column of its form: "Codice
// articolo" (CODICE, 20 characters, upper case), "..." beside it (BARTICOLI,
// "mostra la tabella") and the box of its description (Memo1).
void CAMPO_ARTICOLO(QWidget* form, ui::FieldColumn& campi, ui::TextEdit*& codice, QPushButton*& elenco,
                    QPlainTextEdit*& descrizione);

// The revenue account of a line search: "Piano dei conti" (PNCNVN, at most 8
// characters), "&Elenca" (BCATEGO) and its description (DPNCNVN) beside it.
void CAMPO_CONTO_RICAVI(QWidget* form, ui::FieldColumn& campi, ui::NumberEdit*& conto, QPushButton*& elenca,
                        ui::TextEdit*& descrizione);

class StampaRigheTrasporto : public report::ReportJob {
public:
    StampaRigheTrasporto(RigheTrasporto tipo, QString titolo, std::vector<DocumentoElencato> documenti,
                         std::deque<RigaElencata> righe, QStringList totali);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override { return m_titolo; }
    void draw(report::ReportCanvas& canvas) override;

    ElencoStock elenco() const;
    const std::deque<RigaElencata>& righe() const { return m_righe; }

private:
    RigheTrasporto m_tipo;
    QString m_titolo;
    std::vector<DocumentoElencato> m_documenti;
    std::deque<RigaElencata> m_righe;
    QStringList m_totali;
};

// The rows of a search into the CSV (its two heading lines written at once)
// and into the list: a line of a document; the holder and the document's notes
// on the document's first line only.
class UscitaRigheTrasporto {
public:
    UscitaRigheTrasporto(FileCsv& csv, RigheTrasporto tipo);

    // The lines that follow are of another document: the next one listed is its first.
    void inizioDocumento() { m_primaDaElencare = true; }
    void riga(const dati::DocumentoDelPeriodo& documento, const REC_DETTAGLIO& riga);
    // The list of the rows written, under its title.
    std::unique_ptr<StampaRigheTrasporto> stampa(const QString& titolo);

private:
    FileCsv& m_csv;
    RigheTrasporto m_tipo;
    std::vector<DocumentoElencato> m_documenti;
    std::deque<RigaElencata> m_righe;
    bool m_primaDaElencare = true;
    std::string m_inizioCsv; // the date, number and holder of the document's lines, with their ";"
    double m_quantita = 0;
    double m_omaggi = 0;
    double m_importi = 0;
};

// The base of both forms: the caption, the register and the manual page by
// MODO (the deposit chosen for a deposit's register), the list of the last
// search.
class TFRICERCA_RIGHE_TRASPORTO : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    // The list of the last search; none before the first.
    const StampaRigheTrasporto* stampa() const { return m_stampa.get(); }

protected:
    TFRICERCA_RIGHE_TRASPORTO(const QString& nomeForm, const QString& nomeCsv,
                              std::vector<dati::ModoRicercaRighe> modi);

    // The register folder of the way the form was opened.
    const QString& registro() const { return m_registro; }
    const dati::ModoRicercaRighe& modo() const;

    void FormShow() override;
    // The documents of the register dated in the period that `scelta` keeps
    // (unset: all), with their general data and lines.
    void perOgniDocumento(const Periodo& periodo, const std::function<bool(const REC_DOCUMENTO&)>& scelta,
                          const std::function<void(const dati::DocumentoDelPeriodo&)>& documento) const;
    // The search's list kept, and returned for the preview.
    std::unique_ptr<report::ReportJob> tieni(std::unique_ptr<StampaRigheTrasporto> stampa);

private:
    std::vector<dati::ModoRicercaRighe> m_modi;
    QString m_registro;
    std::shared_ptr<StampaRigheTrasporto> m_stampa;
};
