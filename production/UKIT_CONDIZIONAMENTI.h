#pragma once

// What the two displays of a brew's conditionings share: the brew chosen by
// year and number among every brew of its year, hidden ones too; the
// movements of the brew read from the main journals of its year and of the
// next, each journal once; the lines of the conditionings with their litres;
// and the report, a report of lines (production/UKIT_RIGHE_TESTO) in a column
// 134 widths of "Z" wide.
//
//     class TFPROD_RIC_CONDIZIONATO : public TFCONDIZIONAMENTI_COTTA {
//         TFPROD_RIC_CONDIZIONATO() : TFCONDIZIONAMENTI_COTTA("FPROD_RIC_CONDIZIONATO", ...) {}
//         std::vector<RigaCondizionamento> righe(const REC_ARTICOLO& cotta, int anno) override;
//     };

#include "core/UGLOBALI_ARTICOLI.h"
#include "production/UKIT_RIGHE_TESTO.h"
#include "production/UKIT_SCELTA_COTTA.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

// A line of a conditioning report.
using RigaCondizionamento = RigaTesto;

namespace dati {

// The brew's movements of one main journal.
struct GiornaleCotta {
    std::vector<REC_ARTICOLO> condizionamenti; // kind 101, in journal order
    std::vector<REC_ARTICOLO> materiali;       // kind 102, in journal order
};

// The movements of a brew (its NUMERO and the year of its folder) in the main
// journals of its year and of the next, each read once; a missing journal adds
// nothing. The direction letter is not read.
struct MovimentiCotta {
    // Kind 105 or 108 with the brew's ANNO, in year and journal order; an
    // addition (105) also carries the brew's date in VALORE2, of the brew's
    // year: one made this year to last year's brew of the same number is not
    // this brew's.
    std::vector<REC_ARTICOLO> aggiunte;
    std::vector<GiornaleCotta> giornali;

    static MovimentiCotta LEGGI(std::int32_t numero, int anno);
};

// The line of a material used by the brew: `prima`, its code, `descrizione`,
// " lotto: ", its lot, " quantità: " and its quantity.
QString RIGA_MATERIALE_COTTA(const QString& prima, const REC_ARTICOLO& movimento, const QString& descrizione);

// The report's title and the text file's blank after it.
std::vector<RigaCondizionamento> TITOLO_CONDIZIONAMENTO(const REC_ARTICOLO& cotta);

// "Condizionamenti della cotta" with its rule, one line per conditioning with
// its rule (with `materiali`, each conditioning's own materials under it), and
// the total of the litres: pieces times the VOLUME of the article's default
// line, an article no longer coded leaving its litres blank and adding nothing.
void RIGHE_CONDIZIONAMENTI(const MovimentiCotta& movimenti, IndiceCodifiche& articoli, bool materiali,
                           std::vector<RigaCondizionamento>& righe);

} // namespace dati

// The report: the lines in a column 134 widths of "Z" wide, titled as the form
// that produces it.
class StampaCondizionamento : public StampaRighe {
public:
    StampaCondizionamento(QString titolo, std::vector<RigaCondizionamento> righe);
};

// The form of a display: the brew chosen by year and number among every brew of
// its year (production/UKIT_SCELTA_COTTA), CONFERMA producing the report into the preview and
// the text file, "apri il file", Info and "Abbandona". The busy flag is the
// form's untouched flag: set as it opens and while a report is produced,
// cleared by a key in the year or the number, by the brew list and when the
// report is done; CONFERMA while it is set produces nothing.
class TFCONDIZIONAMENTI_COTTA : public TFRIGHE_TESTO {
public:
    ui::TextEdit* INTER2;
    ui::TextEdit* INTER1;
    QPushButton* BCOTTE;
    QPlainTextEdit* DESCOTTA;

    void INTER2Exit();
    void INTER1Exit();
    void BCOTTEClick();
    bool BCONFEnter() override;
    void BCONFClick() override;

protected:
    // The form's name and caption, and the name of its text file in the temporary folder.
    TFCONDIZIONAMENTI_COTTA(const QString& nomeForm, const QString& titolo, const QString& nomeFile);

    // The report's lines for the brew of the year's folder.
    virtual std::vector<RigaCondizionamento> righe(const REC_ARTICOLO& cotta, int anno) = 0;

    void FormShow() override;
    // "apri il file" hidden, the number and the brew blanked, the focus on the year.
    void azzera() override;

private:
    // A number not found blanks DESCOTTA.
    std::optional<SceltaCotta> m_scelta;
};
