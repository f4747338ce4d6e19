#pragma once

// The food-safety goods-in sheet ("Situazione HACCP"): every load of raw
// materials (and, when asked, of conditioning and packaging materials) received
// from a supplier into the main warehouse in a period, with its lot and expiry,
// as a landscape sheet with empty columns for the check, the corrective action
// and the declaration of conformity, and as "SITUAZIONE_HACCP.CSV". It reads
// the main warehouse's journals of the period's years, and the article file.
//
//     const std::vector<dati::CaricoHaccp> carichi = dati::CARICHI_HACCP(periodo, dati::ClassiHaccp::MateriePrime);
//     SCRIVI_CSV_HACCP(carichi, csv);
//     StampaHaccp stampa(std::make_shared<const std::vector<dati::CaricoHaccp>>(carichi), oggi);

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/report/ReportJob.h"

#include <QDate>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class FileCsv;

namespace ui {
class RadioGroup;
} // namespace ui

namespace dati {

// The classes of article the sheet lists, as the option "Filtro" says.
enum class ClassiHaccp {
    MateriePrime,                // class 0
    MateriePrimeECondizionamento // classes 0 and 1
};

// Whether a journal movement is a load of the sheet: dated in the period (both
// days included), a goods-in from a supplier's transport document, accompanying
// invoice or other document (kinds 11, 13, 14), a load ("C"), of the classes
// asked. Manual loads, brews and finished goods are never listed.
bool CARICO_HACCP(const REC_ARTICOLO& movimento, const Periodo& periodo, ClassiHaccp classi);

// A load as the sheet shows it: the texts trimmed, as stored (Windows-1252).
struct CaricoHaccp {
    std::string codice;
    // The article's description in "CODIFICHE.TAB"; a blank when the code is
    // not there.
    std::string descrizione;
    double data = 0;
    double quantita = 0;
    std::string lotto;
    double scadenza = 0;
    // The movement's own description, the references of the load.
    std::string estremi;
};

// The loads of the period, from the main warehouse's journals of its years, in
// year order and each journal in its stored order; a missing journal adds none.
// The article file is read once, after the journals, for the codes met only.
std::vector<CaricoHaccp> CARICHI_HACCP(const Periodo& periodo, ClassiHaccp classi);

} // namespace dati

// "SITUAZIONE_HACCP.CSV": two lines of one blank, the column titles, " " and 13
// ";", then a line a load: code, description, date, quantity with 5 decimals,
// lot, expiry, references, and the four empty fields of the hand-written columns.
void SCRIVI_CSV_HACCP(const std::vector<dati::CaricoHaccp>& carichi, FileCsv& csv);

// The sheet: A4 landscape, "TIMES NEW ROMAN" 8, 154 widths of "Z" centred on the
// page, the title with the day it was printed on every page; a row a load, its
// description and references wrapped as the form's 250-pixel boxes wrap them
// and each shrunk whole, down to 4 points, to fit its column; the code and the
// lot shrunk to fit theirs; a rule under every row.
class StampaHaccp : public report::ReportJob {
public:
    // The loads, shared with the form that found them.
    StampaHaccp(std::shared_ptr<const std::vector<dati::CaricoHaccp>> carichi, const QDate& stampatoIl);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override { return QStringLiteral("SCHEDA PERSONALE"); }
    QString previewTitle() const override;
    void draw(report::ReportCanvas& canvas) override;

private:
    std::shared_ptr<const std::vector<dati::CaricoHaccp>> m_carichi;
    QDate m_stampatoIl;
};

// The title of every page of a sheet printed on that day.
QString TITOLO_HACCP(const QDate& stampatoIl);

// "Situazione HACCP": the period of the loads ("Carichi dal", "al ") and the
// option "Filtro"; CONFERMA writes the CSV and shows the sheet.
class TFACQ_SIT_HACCP : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFACQ_SIT_HACCP();

    ui::RadioGroup* TIPO;

    // The loads of the last sheet.
    const std::vector<dati::CaricoHaccp>& carichi() const { return *m_carichi; }

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::shared_ptr<const std::vector<dati::CaricoHaccp>> m_carichi;
};

// "SITUAZIONE_HACCP.CSV" of the temporary folder.
QString PERCORSO_SITUAZIONE_HACCP_CSV();

void MOSTRA_ACQ_SIT_HACCP();
