#pragma once

// The listing of the articles: those of one class, or of every class, each with
// its default line (and a pack with its composition as text), written into
// "RIC_CODIFICHE.CSV" of the temporary folder and shown in the preview. It
// writes nothing but work files.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <vector>

class FileCsv;
class QLabel;
class QPushButton;

namespace ui {
class RadioGroup;
}

// The options of the class choice, the index being the class; the last, "TUTTI",
// lists every class.
const QStringList& TABELLE_CODIFICHE();
constexpr int TUTTE_LE_CODIFICHE = 7;

namespace dati {

// The components of a pack as the listing names them: "A1=6 | B2=12 | ", those of
// more than 0.0001 units only, at most 250 characters.
QString TESTO_COMPOSIZIONE(const std::vector<REC_ARTICOLO>& componenti);

// The rows of the listing, in the order of the article file: the default line of
// each article of the class (TUTTE_LE_CODIFICHE: of every class) with the
// article's id, a pack's composition text in NOTE; an article without a default
// line is left out. A missing article file is created empty.
std::vector<REC_DETTAGLIO> ELENCO_CODIFICHE(int classe);

} // namespace dati

// The CSV of the rows: its header, the separator line and a line per row.
void SCRIVI_CSV_CODIFICHE(const std::vector<REC_DETTAGLIO>& righe, FileCsv& csv);

// The printout of the rows: A4 landscape, a line per article.
class StampaCodifiche : public report::ReportJob {
public:
    StampaCodifiche(std::vector<REC_DETTAGLIO> righe, QDateTime momento);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override;
    void draw(report::ReportCanvas& canvas) override;

private:
    std::vector<REC_DETTAGLIO> m_righe;
    QDateTime m_momento;
};

class TFRIC_TAB_CODIFICHE : public ui::Form {
public:
    TFRIC_TAB_CODIFICHE();

    ui::RadioGroup* TIPART;
    QLabel* Label7;
    QPushButton* BCONF;
    QPushButton* BAPRI;
    QPushButton* BABBAN;

    void BCONFClick();
    void BAPRIClick();

    // The printout of the last listing, none before the first.
    report::ReportJob* stampa() const { return m_stampa.get(); }

protected:
    void FormShow() override;

private:
    std::unique_ptr<report::ReportJob> m_stampa;
};

// "RIC_CODIFICHE.CSV" of the temporary folder.
QString PERCORSO_RIC_CODIFICHE();

void MOSTRA_RIC_TAB_CODIFICHE();
