/*
 * Turns one list of lines into two outputs, a printed report and a text file, and gives the form
 * that offers both. A RigaTesto carries its printed and its written side separately, so the
 * drawing skips the lines meant for the file alone and the writing skips those without a file
 * text. The form runs the derived class's preparation through mostra, and BAPRI appears only after
 * the preview has been reached. A derived form calls disponi once its fields are in the column.
 */
#include "production/UKIT_RIGHE_TESTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/TextFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Named after the unit: the sources of a batch are compiled together.
namespace kit_righe_testo {

const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 10;
// In line heights: the first line from the top, the room kept at the end of a page.
constexpr double PRIMA_RIGA = 5;
constexpr double RIGHE_SOTTO = 10;
// A rule stands this many line heights below the line before it, and the next
// line as far below the rule as below a line.
constexpr double SOPRA_RIGA = 0.5;

} // namespace kit_righe_testo

RigaTesto RigaTesto::testoDi(const QString& testo, bool grassetto)
{
    // With "abc" the page and the file both take "abc"; bold affects the page alone.
    return {.testo = testo, .grassetto = grassetto, .file = testo};
}

std::vector<RigaTesto> RigaTesto::titolo(const QString& testo)
{
    return {{.testo = testo, .grassetto = true, .centrata = true, .file = testo}, soloFile(QStringLiteral(" "))};
}

RigaTesto RigaTesto::soloFile(const QString& testo)
{
    return {.stampa = Stampa::Niente, .file = testo};
}

RigaTesto RigaTesto::riga(std::optional<QString> nelFile)
{
    return {.stampa = Stampa::Riga, .sopra = kit_righe_testo::SOPRA_RIGA, .file = std::move(nelFile)};
}

StampaRighe::StampaRighe(double colonna, QString titolo, std::vector<RigaTesto> righe)
    : m_colonna(colonna)
    , m_titolo(std::move(titolo))
    , m_righe(std::move(righe))
{
}

void StampaRighe::draw(report::ReportCanvas& canvas)
{
    using namespace kit_righe_testo;
    canvas.setFont(CARATTERE, CORPO);
    const double riga = canvas.lineHeight();
    // Measured after setFont, since the width of "Z" and the line height both depend on the font.
    // With m_colonna 124 the column reaches 62 widths to each side of the middle.
    const double zeta = canvas.textWidth(QStringLiteral("Z"));
    const double larghezza = m_colonna * zeta;
    const double mezzo = canvas.pageWidth() / 2;
    const double sinistra = mezzo - larghezza / 2;
    const double fondo = canvas.pageHeight() - RIGHE_SOTTO * riga;
    const double prima = PRIMA_RIGA * riga;
    // the baseline of the last line drawn, none yet on the page, and the room it keeps under it
    std::optional<double> ultima;
    double sotto = 0;
    for (const RigaTesto& r : m_righe) {
        if (r.stampa == RigaTesto::Stampa::Niente)
            continue;
        // The gap adds what this line asks above and what the one before keeps below. After a
        // first text at 5 line heights, a rule with sopra 0.5 stands at 5.5 and a text with sopra
        // 1 at 6.5. The first printed line ignores its own sopra.
        double y = ultima ? *ultima + r.sopra * riga + sotto * riga : prima;
        if (y > fondo) {
            canvas.newPage();
            canvas.setFont(CARATTERE, CORPO);
            // A line moved to a new page drops its gap and takes the first line's place; one
            // exactly at fondo still stays.
            y = prima;
        }
        // Kept for rules as well as texts, so the next gap is counted from whichever was printed
        // last; lines for the file alone leave both values as they were.
        ultima = y;
        sotto = r.sotto;
        if (r.stampa == RigaTesto::Stampa::Riga) {
            canvas.drawLine(sinistra, y, sinistra + larghezza, y);
            continue;
        }
        canvas.setBold(r.grassetto);
        if (r.centrata)
            canvas.drawText(mezzo, y, r.testo, report::Align::Center);
        else
            canvas.drawText(sinistra + r.rientro * zeta, y, r.testo);
        canvas.setBold(false);
    }
}

void SCRIVI_RIGHE_TESTO(const std::vector<RigaTesto>& righe, const QString& percorso)
{
    files::TextWriter testo;
    for (const RigaTesto& r : righe) {
        // Tests whether a text is present, not whether it is blank: an empty one still counts as a
        // line.
        if (r.file)
            testo.line(*r.file);
    }
    testo.save(percorso);
}

// The base is built first, so nomeForm is read before the settings are moved; from then on they
// are read from the member.
TFRIGHE_TESTO::TFRIGHE_TESTO(Impostazioni impostazioni)
    : Form(impostazioni.nomeForm)
    , m_impostazioni(std::move(impostazioni))
{
    setWindowTitle(m_impostazioni.titolo);
}

void TFRIGHE_TESTO::disponi(ui::FieldColumn& campi)
{
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(campi.layout());
    lfile = ui::named(new QLabel(this), "lfile");
    colonna->addWidget(lfile);
    colonna->addStretch(1);
    const ui::ButtonSpec abbandona{&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                                   ui::Focus::ByTab};
    std::vector<ui::ButtonSpec> pulsanti{{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); },
                                          ui::Focus::Takes, [this] { return BCONFEnter(); }},
                                         {&BAPRI, "BAPRI", QStringLiteral("apri il file"), [this] { BAPRIClick(); }}};
    // With the flag the row is BCONF, BAPRI, BABBANDONA, stretch, BINFO; without it BCONF, BAPRI,
    // stretch, BINFO, BABBANDONA.
    if (m_impostazioni.abbandonaAccantoAlFile)
        pulsanti.push_back(abbandona);
    pulsanti.push_back(ui::stretch());
    pulsanti.push_back(BOTTONE_INFO(&BINFO, m_impostazioni.paginaInfo));
    if (!m_impostazioni.abbandonaAccantoAlFile)
        pulsanti.push_back(abbandona);
    colonna->addLayout(ui::buttonRow(this, pulsanti));
}

QString TFRIGHE_TESTO::percorsoFile() const
{
    // The label and BAPRIClick both take the path from here; a derived form must write its text to
    // this same path.
    return FILE_TEMP(m_impostazioni.nomeFile);
}

void TFRIGHE_TESTO::FormShow()
{
    lfile->setText(QStringLiteral("La ricerca verrà salvata nel file: ") + percorsoFile());
}

void TFRIGHE_TESTO::BAPRIClick()
{
    shell::openDocument(percorsoFile());
    BAPRI->hide();
    azzera();
}

bool TFRIGHE_TESTO::mostra(const std::function<std::unique_ptr<report::ReportJob>()>& prepara)
{
    const bool mostrata = OPERAZIONE_PROTETTA([&] {
        // Declared outside the inner block so that the report outlives the hourglass, which ends
        // before the preview opens. prepara has to return a report, not null.
        std::unique_ptr<report::ReportJob> stampa;
        {
            const ui::WaitCursor clessidra;
            stampa = prepara();
        }
        report::preview(*stampa);
    });
    if (mostrata)
        BAPRI->show();
    return mostrata;
}
