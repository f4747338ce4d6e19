#pragma once

// The card of one production operation ("SCHEDA PERSONALE"): its lines centred
// on a landscape A4 page in "TIMES NEW ROMAN" 10 points, the first five line
// heights below the top, each after a gap of its own. A line that may be long
// (a note, a movement) shrinks a point at a time, down to 4, while it is wider
// than 130 widths of "Z" at 10 points. A line that would stand within 10 line
// heights of the bottom starts a new page, laid out as the first.
//
//     std::vector<RigaScheda> righe{{intestazione, 0}, {lotto, 2}, {nota, 2, true}};
//     StampaScheda scheda(std::move(righe));
//     report::preview(scheda);

#include "platform/report/ReportJob.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct RigaScheda {
    QString testo;
    double salto = 1; // line heights from the line before (the first: from the first place)
    bool adatta = false;
};

class StampaScheda : public report::ReportJob {
public:
    explicit StampaScheda(std::vector<RigaScheda> righe);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override { return QStringLiteral("SCHEDA PERSONALE"); }
    // The card's first line, which says what it is of.
    QString previewTitle() const override { return m_righe.empty() ? QString() : m_righe.front().testo; }
    void draw(report::ReportCanvas& canvas) override;

    const std::vector<RigaScheda>& righe() const { return m_righe; }

private:
    std::vector<RigaScheda> m_righe;
};

// The line of a movement on a card: "N° <quantity> <code> - lotto: <lot>", then
// `dopoLotto` (" scad. <expiry>"), " - " and the description, the article's
// of today when its code is an article and the movement's own otherwise.
struct REC_ARTICOLO;
namespace dati {
class IndiceCodifiche;
}
QString RIGA_MOVIMENTO_SCHEDA(const REC_ARTICOLO& movimento, const dati::IndiceCodifiche& articoli,
                              const QString& dopoLotto = {});

// The movements of the journal of the head's date's year whose owner is the head
// and that `riga` takes, in journal order; none when the journal is missing.
std::optional<std::vector<REC_ARTICOLO>> RIGHE_DELLA_TESTA(const REC_ARTICOLO& testa,
                                                          const std::function<bool(const REC_ARTICOLO&)>& riga);

// The card in the preview; a data file that fails shows its error box.
void MOSTRA_SCHEDA(std::vector<RigaScheda> righe);
