#pragma once

// What the two displays of a brew's conditionings share: the brew chosen by
// year and number among every brew of its year, hidden ones too; the
// movements of the brew read from the main journals of its year and of the
// next, each journal once; the lines of the conditionings with their litres;
// and the report, a column of lines drawn on landscape pages and written, line
// for line, into a text file of the temporary folder.
//
//     class TFPROD_RIC_CONDIZIONATO : public TFCONDIZIONAMENTI_COTTA {
//         TFPROD_RIC_CONDIZIONATO() : TFCONDIZIONAMENTI_COTTA({"FPROD_RIC_CONDIZIONATO", ...}) {}
//         std::vector<RigaCondizionamento> righe(const REC_ARTICOLO& cotta, int anno) override;
//     };

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

// A line of a conditioning report: what the page shows (a text, a rule across
// the column, or nothing) and what the text file takes (a line, or nothing).
struct RigaCondizionamento {
    enum class Stampa { Testo, Riga, Niente };
    Stampa stampa = Stampa::Testo;
    QString testo;
    bool grassetto = false;
    bool centrata = false;
    std::optional<QString> file;

    // A text on the page and in the file.
    static RigaCondizionamento testoDi(const QString& testo, bool grassetto = false);
    // The title: bold and centred on the page; in the file followed by a line of one blank.
    static std::vector<RigaCondizionamento> titolo(const QString& testo);
    // A line of the text file alone.
    static RigaCondizionamento soloFile(const QString& testo);
    // A rule across the column; the file takes `nelFile`, when given.
    static RigaCondizionamento riga(std::optional<QString> nelFile = std::nullopt);
};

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

// The report: A4 landscape, "TIMES NEW ROMAN" 10, the lines in a column 134
// widths of "Z" wide centred on the page, the first five line heights below
// the top; a line that would come lower than ten line heights above the end of
// the page starts a new page, laid out as the first.
class StampaCondizionamento : public report::ReportJob {
public:
    StampaCondizionamento(QString titolo, std::vector<RigaCondizionamento> righe);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override { return m_titolo; }
    void draw(report::ReportCanvas& canvas) override;

private:
    QString m_titolo;
    std::vector<RigaCondizionamento> m_righe;
};

// The text file of a report's lines, Windows-1252 and CR LF.
void SCRIVI_FILE_CONDIZIONAMENTO(const std::vector<RigaCondizionamento>& righe, const QString& percorso);

// The form of a display: the brew's year (2011-2050, set into CARTELLA_ANNO)
// and number, the brew list, CONFERMA producing the report into the preview and
// the text file, "apri il file", Info and "Abbandona". The busy flag is the
// form's untouched flag: set as it opens and while a report is produced,
// cleared by a key in the year or the number, by the brew list and when the
// report is done; CONFERMA while it is set produces nothing.
class TFCONDIZIONAMENTI_COTTA : public ui::Form {
public:
    struct Impostazioni {
        QString nomeForm;
        QString titolo;
        QString nomeFile; // the text file, in the temporary folder
    };

    ui::TextEdit* INTER2;
    ui::TextEdit* INTER1;
    QPushButton* BCOTTE;
    QPlainTextEdit* DESCOTTA;
    QLabel* lfile;
    QPushButton* BCONF;
    QPushButton* BAPRI;
    QPushButton* BINFO;
    QPushButton* BABBANDONA;

    void INTER2Exit();
    void INTER1Exit();
    void BCOTTEClick();
    bool BCONFEnter();
    void BCONFClick();
    void BAPRIClick();

    QString percorsoFile() const;

protected:
    explicit TFCONDIZIONAMENTI_COTTA(Impostazioni impostazioni);

    // The report's lines for the brew of the year's folder.
    virtual std::vector<RigaCondizionamento> righe(const REC_ARTICOLO& cotta, int anno) = 0;

    void FormShow() override;

private:
    // The year typed: from 2011 to 2050 it sets CARTELLA_ANNO and, when another
    // year than the one listed, lists its brews; any other text sends the focus
    // back to INTER2 and changes nothing.
    bool passoAnno();
    // The first listed brew of the number typed, shown; nothing, and nothing
    // shown, without one.
    bool cercaCotta();
    void mostraCotta(const REC_ARTICOLO& cotta);
    void azzera();

    Impostazioni m_impostazioni;
    int m_anno = 0;
    QString m_annoCaricato;
    std::optional<REC_ARTICOLO> m_cotta;
};
