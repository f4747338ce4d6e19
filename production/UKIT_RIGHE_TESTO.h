#pragma once

// A report of lines with its text file: each line drawn down a column centred on
// an A4 landscape page and written, line for line, into a text file of the
// temporary folder; and the form that produces it, its fields above the label
// naming the file, CONFERMA, "apri il file", Info and "Abbandona".
//
//     class TFPROD_X : public TFRIGHE_TESTO {
//         TFPROD_X() : TFRIGHE_TESTO({.nomeForm = "FPROD_X", .titolo = "...", .nomeFile = "X.TXT",
//                                     .paginaInfo = "10"})
//         { ui::FieldColumn campi(new QFormLayout); CLOTTO = campi.text(...); disponi(campi); }
//         bool BCONFEnter() override;
//         void BCONFClick() override
//         {
//             if (mostra([&] {
//                     std::vector<RigaTesto> r = ...;
//                     SCRIVI_RIGHE_TESTO(r, percorsoFile());
//                     return std::make_unique<StampaRighe>(124, QString(), std::move(r));
//                 }))
//                 azzera();
//         }
//         void azzera() override;
//     };

#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
namespace ui {
class FieldColumn;
} // namespace ui

// A line of a report: what the page shows (a text, a rule across the column, or
// nothing) and what the text file takes (a line, or nothing).
struct RigaTesto {
    enum class Stampa { Testo, Riga, Niente };
    Stampa stampa = Stampa::Testo;
    QString testo;
    bool grassetto = false;
    // Centred on the page; otherwise from the column's left edge, `rientro`
    // widths of "Z" in.
    bool centrata = false;
    double rientro = 0;
    // In line heights: the room from the line before (a rule stands half a
    // line under it), and the room kept under the line for the next.
    double sopra = 1;
    double sotto = 0;
    std::optional<QString> file;

    // A text on the page and in the file.
    static RigaTesto testoDi(const QString& testo, bool grassetto = false);
    // The title: bold and centred on the page; in the file followed by a line of one blank.
    static std::vector<RigaTesto> titolo(const QString& testo);
    // A line of the text file alone.
    static RigaTesto soloFile(const QString& testo);
    // A rule across the column; the file takes `nelFile`, when given.
    static RigaTesto riga(std::optional<QString> nelFile = std::nullopt);
};

// The report of the lines: A4 landscape, "TIMES NEW ROMAN" 10, a column
// `colonna` widths of "Z" wide centred on the page, the first line five line
// heights below the top; a line that would come lower than ten line heights
// above the end of the page starts a new page, laid out as the first.
class StampaRighe : public report::ReportJob {
public:
    StampaRighe(double colonna, QString titolo, std::vector<RigaTesto> righe);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override { return m_titolo; }
    void draw(report::ReportCanvas& canvas) override;

private:
    double m_colonna;
    QString m_titolo;
    std::vector<RigaTesto> m_righe;
};

// The text file of the lines, Windows-1252 and CR LF: the lines the file takes,
// in their order. Written into the unit of work that is open.
void SCRIVI_RIGHE_TESTO(const std::vector<RigaTesto>& righe, const QString& percorso);

// The form of a report of lines: the fields the form lays out, then the label
// naming its text file, and CONFERMA (with its check), "apri il file", Info and
// "Abbandona". "apri il file" is offered after a report reached the preview;
// it opens the text file, hides itself and makes the form ready for another
// report.
class TFRIGHE_TESTO : public ui::Form {
public:
    struct Impostazioni {
        QString nomeForm;
        QString titolo;
        QString nomeFile; // the text file, in the temporary folder
        QString paginaInfo;
        // "Abbandona" beside "apri il file", Info last; otherwise Info before it.
        bool abbandonaAccantoAlFile = false;
    };

    QLabel* lfile;
    QPushButton* BCONF;
    QPushButton* BAPRI;
    QPushButton* BINFO;
    QPushButton* BABBANDONA;

    virtual bool BCONFEnter() = 0;
    virtual void BCONFClick() = 0;
    void BAPRIClick();

    QString percorsoFile() const;

protected:
    explicit TFRIGHE_TESTO(Impostazioni impostazioni);

    // The form's fields, then the label and the buttons under them, in that
    // order also for the focus.
    void disponi(ui::FieldColumn& campi);
    // The form ready for another report, after "apri il file".
    virtual void azzera() = 0;
    // Sets the label.
    void FormShow() override;

    // A confirmation: `prepara` gathers the lines, writes the text file and
    // returns the report (with the hourglass), which is shown in the preview;
    // then "apri il file" is offered. A data file that fails shows its error
    // box, and no preview: false then.
    bool mostra(const std::function<std::unique_ptr<report::ReportJob>()>& prepara);

private:
    Impostazioni m_impostazioni;
};
