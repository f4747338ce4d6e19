#pragma once

// The base of the searches over a period: the two dates with their default
// period (1 January of this year to today) and their check, the busy flag, the
// CSV file in the temporary folder with its label and its "apri il file" button,
// the preview of the report, the Info and "Abbandona" buttons.
//
// A search adds its filter fields to filtri() in its constructor, reads them in
// leggiCriteri() when the focus enters BCONF, and in cerca() writes its rows into
// the CSV and returns its report. Everything else is here:
//
//     class TFRIC_COTTE : public TFRICERCA_PERIODO {
//         TFRIC_COTTE() : TFRICERCA_PERIODO({"FRIC_COTTE", "Ricerca cotte", "RIC_COTTE.CSV"})
//         { RICETT = filtri().text("RICETT", "Tipo di birra", 200, 40); }
//         std::unique_ptr<report::ReportJob> cerca(const Periodo& p, FileCsv& csv) override;
//     };

#include "core/UCSV.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"

#include <QLabel>
#include <QString>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QPushButton;

// The period of a search, both days included, and its years.
struct Periodo {
    double dal = 0;
    double al = 0;
    int annoDal = 0;
    int annoAl = 0;

    // Whether the day of a date (its time of day aside) falls in the period.
    bool contiene(double data) const
    {
        const double giorno = std::floor(data);
        return giorno >= dal && giorno <= al;
    }
};

// The period the two texts give: nothing when a date does not read or the end
// comes before the start.
std::optional<Periodo> LEGGI_PERIODO(const ui::DateEdit& dal, const ui::DateEdit& al);

// A search as the user waits for it: `cerca` writes its rows into the CSV, which
// is then saved in the temporary folder under its name, and the report it
// returns is shown in the preview and kept in `stampa`. A data file that fails
// shows the runtime's error box, a document the totals refuse (TotaliRifiutati)
// its message, and the preview does not open: false then.
bool ESEGUI_RICERCA(const QString& nomeCsv,
                    const std::function<std::unique_ptr<report::ReportJob>(FileCsv& csv)>& cerca,
                    std::unique_ptr<report::ReportJob>& stampa);

// Runs `anno` for each year of the period in order, with its year folder chosen
// as it stands (SCEGLI_ANNO: a walk that reads creates no folder); a year the
// program does not manage is skipped.
void PER_OGNI_ANNO(const Periodo& periodo, const std::function<void(int anno)>& anno);

class TFRICERCA_PERIODO : public ui::Form {
    Q_OBJECT
public:
    struct Impostazioni {
        QString nomeForm;     // "FPROD_RIC_MOVIMENTI"
        QString titolo;       // the form's caption
        QString nomeCsv;      // in the temporary folder, rewritten by every search
        QString etichettaDal = QStringLiteral("Dalla data");
        QString etichettaAl = QStringLiteral("alla data");
        QString paginaManuale; // empty: no Info button
        bool infoSenzaPagina = false; // without a page, an Info button that opens nothing
        // The page of the Info button when it depends on how the form was opened;
        // set, it stands in for paginaManuale.
        std::function<QString()> paginaSecondoModo;
        // The names of the two date fields, where the search calls them otherwise.
        const char* nomeDal = "DALLADATA";
        const char* nomeAl = "ALLADATA";
        QString testoFile = QStringLiteral("La ricerca verrà salvata nel file: ");
        // The file offered only for the search just made: "apri il file" hidden
        // as a date is entered or left.
        bool apriNascostoSulleDate = false;
    };

    ui::DateEdit* DALLADATA;
    ui::DateEdit* ALLADATA;
    QLabel* lfile;
    QPushButton* BCONF;
    QPushButton* BAPRI;
    QPushButton* BINFO = nullptr;
    QPushButton* BABBANDONA;

    // The period read when the focus last entered BCONF.
    const Periodo& periodo() const { return m_periodo; }
    QString percorsoCsv() const;

    bool BCONFEnter();
    void BCONFClick();
    void BAPRIClick();

protected:
    explicit TFRICERCA_PERIODO(Impostazioni impostazioni);

    // Where the search's own fields go, above the period.
    ui::FieldColumn& filtri() { return m_filtri; }
    // The label before the start date, for a search whose period changes
    // meaning with the way it was opened.
    QLabel* etichettaDal() const { return m_etichettaDal; }
    // The focus order where the search's differs from: its fields in their
    // order, then the period, then the buttons.
    void ordineFuoco(std::initializer_list<QWidget*> ordine);

    // Reads the search's own fields when the focus enters BCONF, after the period
    // passed its check; false sends the focus back (the search says why).
    virtual bool leggiCriteri() { return true; }
    // Whether "&CONFERMA" searches with the criteria just read: a search that
    // does nothing when they equal those of its last report says false.
    virtual bool daCercare() const { return true; }
    // The search: its rows into the CSV (its header included), and its report.
    virtual std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) = 0;
    // Empties the search's own fields after the file was opened, and where the
    // focus goes then and, unless dopoRicerca() says otherwise, after a search.
    virtual void azzera() {}
    virtual QWidget* primoCampo() const { return DALLADATA; }
    // After a search that reached its preview, with "apri il file" offered:
    // the focus on the first field, where the search waits for nothing else.
    virtual void dopoRicerca() { primoCampo()->setFocus(); }

    void FormShow() override;

private:
    Impostazioni m_impostazioni;
    ui::FieldColumn m_filtri;
    QLabel* m_etichettaDal = nullptr;
    Periodo m_periodo;
    bool m_occupato = false;
    bool m_ordineDichiarato = false;
    bool m_ordinato = false;
};
