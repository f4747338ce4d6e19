#pragma once

// What the two searches of the parties share: their filters and how a party, its
// legal seat and its operating seats meet them, the files they write (the result
// "RICERCA.DAT" and "RIC_DITTE.CSV" of the temporary folder, rewritten by every
// search of either), the columns their CSV lines begin with, the geometry of
// their printed list, and the form both stand on.
//
// The searches read the parties' files without a lock and write nothing but
// work files of the workstation.

#include "core/UCSV.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace report {
class ReportCanvas;
}

namespace ui {
class TextEdit;
}

// The parties' files: the index "DITTE.DAT", a party's legal seat <id>.DTT and its
// operating seats <id>.SOP, all in CARTELLA_DITTE.
QString FILE_DITTE();
QString FILE_SEDE_LEGALE(std::int32_t id);
QString FILE_SEDI_OPERATIVE(std::int32_t id);

// The work files of the searches: "RICERCA.DAT" (the index records found, in the
// order found) and "RIC_DITTE.CSV", of the temporary folder.
QString PERCORSO_RICERCA_DITTE();
QString PERCORSO_RIC_DITTE();

// The filters of a search as the user typed them. A text for equality sets no
// condition when it is blank (empty, or its first character a blank) and is
// otherwise compared whole with the field, both blank-filled to the field's
// length. A text for containment sets none when it is empty, and otherwise must
// occur in the field upper-cased; the forms type every filter in upper case and
// trim it.
struct FiltriDitte {
    // equality
    QString CODFIS; // the index record's
    QString PARIVA; // the index record's
    QString PROVIN; // the index record's, or a seat's
    QString CODPST; // the legal seat's, or a seat's
    QString LISEAN; // the legal seat's price-list category
    // containment
    QString RAGSOC; // in the name or the second heading line
    QString LOCALI;
    QString ANNOTA;
    QString COGNPF; // in the legal seat's surname, or in a seat's name or second line

    // The roles: a supplier passes with `fornitori`, a customer with `clienti`;
    // with both every party passes, whatever its flags.
    bool fornitori = true;
    bool clienti = true;

    // The legal seat's data; QUALSIASI sets no condition.
    static constexpr int QUALSIASI = -1;
    std::int32_t agente = 0; // the agent's id, 0 none
    int area = QUALSIASI;    // AREASO
    int tipo = QUALSIASI;    // TIPOSO
    QString esigibilita;     // ESIIVA's letter, empty for any
};

// A party the detailed search found, as stored: its index record, its legal seat
// (a fresh record when its file is missing or empty) and its operating seats in
// file order.
struct DittaConSedi {
    REC_DITTA ditta;
    REC_SEDE legale;
    std::vector<REC_SEDE> sedi;
};

namespace dati {

// The index records of DITTE.DAT that pass the filters, in file order (name
// order); a missing file is created empty.
std::vector<REC_DITTA> CERCA_DITTE(const FiltriDitte& filtri);

// The parties whose legal seat passes the filters of the party and then matches
// those of a seat, or one of whose operating seats matches them; each once, in
// the order of DITTE.DAT.
std::vector<DittaConSedi> CERCA_DITTE_DETTAGLI(const FiltriDitte& filtri);

// Whether the party passes the filters of the simple search.
bool DITTA_PASSA(const REC_DITTA& ditta, const FiltriDitte& filtri);
// Whether the party, with its legal seat, passes the filters of the party in the
// detailed search (roles, fiscal code, VAT number and the legal seat's data).
bool DITTA_PASSA_DETTAGLI(const REC_DITTA& ditta, const REC_SEDE& legale, const FiltriDitte& filtri);
// Whether the legal seat matches the seat filters: the postcode its own, province,
// name, town and note the index record's, the surname its own.
bool SEDE_LEGALE_CORRISPONDE(const REC_DITTA& ditta, const REC_SEDE& legale, const FiltriDitte& filtri);
// Whether an operating seat matches them, every filter on its own fields; the
// surname in its name or second heading line.
bool SEDE_OPERATIVA_CORRISPONDE(const REC_SEDE& sede, const FiltriDitte& filtri);

} // namespace dati

// Two texts trimmed, with a blank between them: a name and its second heading
// line, a surname and a first name, a street and its number.
QString UNISCI_CON_SPAZIO(const QString& primo, const QString& secondo);

// The columns both CSV lines begin with: the running number, the party's id, its
// fiscal code and its VAT country and number, the last two followed by " ;".
void COLONNE_DITTA_CSV(FileCsv& csv, int numero, const REC_DITTA& ditta);

// The printed list of a search: landscape A4, a thin black pen, its job titled
// "SCHEDA PERSONALE". Its geometry counts in the width Z of the letter "Z" and the
// line height L of the base font; a heading on every page, drawn when the page is
// finished; each party's lines under it at a distance from the text block's left
// edge, the party ending with a thin rule.
class StampaRicercaDitte : public report::ReportJob {
public:
    struct Formato {
        double corpo;             // the base font's size in points
        double semilarghezza;     // the text block, in Z on each side of the centre
        double primaRiga;         // the first row's line, in L from the top
        QString titolo;           // before the date and time of the heading
        QStringList legenda;      // the bold lines inside the heading's box
    };

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override;
    // The heading: the title with the date and time of the search.
    QString previewTitle() const override;
    void draw(report::ReportCanvas& canvas) override;

    // How many parties the list holds.
    virtual int ditte() const = 0;

protected:
    StampaRicercaDitte(Formato formato, QDateTime momento);

    // The party of that index drawn.
    virtual void disegnaDitta(report::ReportCanvas& canvas, int indice) = 0;

    // A new page, after the heading of the one finished, when the current line
    // plus 5 L passes the bottom limit.
    void spazioPer(report::ReportCanvas& canvas);
    // One line lower, at `rientro` Z from the block's left edge: the text at the
    // largest size from the base size down to 4 points whose width is within
    // `larghezza` Z; the base size then comes back.
    void riga(report::ReportCanvas& canvas, double rientro, const QString& testo, double larghezza,
              bool grassetto = false);
    // 0.3 L lower, a thin rule across the text block.
    void filetto(report::ReportCanvas& canvas);

private:
    void impostaPagina(report::ReportCanvas& canvas);
    void testata(report::ReportCanvas& canvas);

    Formato m_formato;
    QDateTime m_momento;
    double m_z = 0;
    double m_l = 0;
    double m_sinistra = 0;
    double m_destra = 0;
    double m_fondo = 0;
};

// The form of both searches: the filters CODFIS, PARIVA, RAGSOC, (CODPST,) LOCALI,
// PROVIN and ANNOTA, typed in upper case, the label that names the CSV, the
// buttons "&CONFERMA", "apri il file" (shown after a search) and "&Abbandona". A
// search adds its own filters below, to campi() or colonna(), and states the
// focus order. The filters are read as the focus enters CONFERMA; the search
// runs on its click, writes the CSV and opens the printout in the preview; a
// second start while one runs is refused.
class TFRICERCA_DITTE : public ui::Form {
public:
    ui::TextEdit* CODFIS;
    ui::TextEdit* PARIVA;
    ui::TextEdit* RAGSOC;
    ui::TextEdit* CODPST = nullptr;
    ui::TextEdit* LOCALI;
    ui::TextEdit* PROVIN;
    ui::TextEdit* ANNOTA;
    QLabel* Label7;
    QPushButton* BCONF;
    QPushButton* BAPRI;
    QPushButton* BABBAN;

    bool BCONFEnter();
    void BCONFClick();
    void BAPRIClick();

    // The printout of the last search, none before the first.
    report::ReportJob* stampa() const { return m_stampa.get(); }

protected:
    // With `conCap`, the postcode CODPST stands between the name and the town.
    TFRICERCA_DITTE(const QString& nome, bool conCap);

    ui::FieldColumn& campi() { return m_campi; }
    QVBoxLayout* colonna() const { return m_colonna; }

    // The search's own filters into `filtri` as the focus enters CONFERMA; false
    // refuses the search (the search said why and placed the focus).
    virtual bool leggiFiltri(FiltriDitte& filtri) = 0;
    // The search: its rows into the CSV and its printout.
    virtual std::unique_ptr<report::ReportJob> cerca(const FiltriDitte& filtri, FileCsv& csv) = 0;
    // Empties the filter fields: when the form is shown and after "apri il file".
    virtual void svuotaCampi();

    void FormShow() override;

private:
    ui::FieldColumn m_campi;
    QVBoxLayout* m_colonna;
    FiltriDitte m_filtri;
    std::unique_ptr<report::ReportJob> m_stampa;
    bool m_occupato = false;
};
