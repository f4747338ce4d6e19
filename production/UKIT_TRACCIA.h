#pragma once

// What the two traceability reports share: their lines, drawn on an A4
// landscape page and written line by line into a text file of the temporary
// folder; the deposits whose stock they show; the moment they name; the form
// with its label, its buttons and the run of a confirmation into the preview.
//
//     class TFPROD_TRACCIA_COTTA : public TFTRACCIA {
//         TFPROD_TRACCIA_COTTA() : TFTRACCIA("FPROD_TRACCIA_COTTA", "...", "TRACCIAB_COTTA.TXT")
//         { ui::FieldColumn campi(...); INTER2 = campi.digits(...); ...; disponi(campi); }
//         bool BCONFEnter() override;
//         void BCONFClick() override { if (traccia([&] { return dati::TRACCIA_COTTA(...); })) ...; }
//     };

#include "core/UGLOBALI_DITTE.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
namespace ui {
class FieldColumn;
} // namespace ui

// A line of a traceability report. Where it stands fixes how it looks: the title
// bold and centred, a heading bold 4 widths of "Z" into the column, an item 2
// widths in; a purchase reference is an item of the report alone, followed by a
// gap of 0.3 line; a line of the text file alone is not drawn.
struct RigaTraccia {
    enum class Posto { Titolo, Intestazione, Voce, Riferimento, SoloFile };
    Posto posto;
    QString testo;

    bool operator==(const RigaTraccia&) const = default;
};

// The report of the lines: A4 landscape, "TIMES NEW ROMAN" 10, a column of 124
// widths of "Z" centred on the page, the first line five line heights from the
// top, a new page when the next line would come lower than ten line heights
// above the end.
class StampaTraccia : public report::ReportJob {
public:
    explicit StampaTraccia(std::vector<RigaTraccia> righe);
    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    void draw(report::ReportCanvas& canvas) override;
    const std::vector<RigaTraccia>& righe() const { return m_righe; }

private:
    std::vector<RigaTraccia> m_righe;
};

// The text file of the lines (Windows-1252, CR LF): every line but the purchase
// references, in their order. Written into the unit of work that is open.
void SCRIVI_TESTO_TRACCIA(const std::vector<RigaTraccia>& righe, const QString& percorso);

// The deposits whose stock a traceability report shows, in its order: those of
// CREA_ELENCO_MAGAZZINI, then the goods set aside for orders (30000,
// "MAGAZZINO ORDINI DA EVADERE") and the main warehouse (0, "MAGAZZINO
// PRINCIPALE"); "MAGAZZINI.TAB" of the temporary folder rewritten with them.
std::vector<REC_DITTA> DEPOSITI_TRACCIABILITA();

// The moment a report names, "DD/MM/YYYY hh:mm:ss".
QString ISTANTE_TRACCIA(const QDateTime& istante);

// The form of a traceability report: its fields, then the label naming its text
// file, and CONFERMA (with its check), "apri il file", Info (page "10") and
// "Abbandona". "apri il file" opens the text file, hides itself and makes the
// form ready for another lot.
class TFTRACCIA : public ui::Form {
public:
    QLabel* lfile;
    QPushButton* BCONF;
    QPushButton* BAPRI;
    QPushButton* BINFO;
    QPushButton* BABBANDONA;

    virtual bool BCONFEnter() = 0;
    virtual void BCONFClick() = 0;
    void BAPRIClick();

    QString percorsoTesto() const;
    // The lines of the last report shown.
    const std::vector<RigaTraccia>& ultimaStampa() const { return m_ultimaStampa; }

protected:
    TFTRACCIA(const QString& nomeForm, const QString& titolo, QString nomeTesto);

    // The form's fields, then the label and the buttons under them, in that
    // order also for the focus.
    void disponi(ui::FieldColumn& campi);
    // The form ready for another lot, after "apri il file".
    virtual void azzera() = 0;
    // Sets the label.
    void FormShow() override;

    // A confirmation: `percorri` gathers the lines (with the hourglass), which are
    // kept and shown in the preview. A data file that fails shows its error box
    // and no preview: false then.
    bool traccia(const std::function<std::vector<RigaTraccia>()>& percorri);

private:
    QString m_nomeTesto;
    std::vector<RigaTraccia> m_ultimaStampa;
};
