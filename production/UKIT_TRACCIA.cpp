#include "production/UKIT_TRACCIA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit_traccia {

const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 10;
// The column of the lines, in widths of "Z", centred on the page.
constexpr double COLONNA = 124;
// Where the headings and the items start in the column, in widths of "Z".
constexpr double RIENTRO_INTESTAZIONE = 4;
constexpr double RIENTRO_VOCE = 2;
// In line heights: the first line from the top, the room kept at the end of a
// page, the gap after a purchase reference.
constexpr double PRIMA_RIGA = 5;
constexpr double RIGHE_SOTTO = 10;
constexpr double DOPO_RIFERIMENTO = 0.3;

REC_DITTA deposito(std::int32_t codice, const char* nome)
{
    REC_DITTA d = dati::nuovo<REC_DITTA>();
    d.ID = codice;
    d.INTER1 = codice;
    d.RAGSOC = nome;
    return dati::padded(d);
}

} // namespace kit_traccia

StampaTraccia::StampaTraccia(std::vector<RigaTraccia> righe)
    : m_righe(std::move(righe))
{
}

void StampaTraccia::draw(report::ReportCanvas& canvas)
{
    using namespace kit_traccia;
    canvas.setFont(CARATTERE, CORPO);
    const double riga = canvas.lineHeight();
    const double zeta = canvas.textWidth(QStringLiteral("Z"));
    const double sinistra = (canvas.pageWidth() - COLONNA * zeta) / 2;
    const double fondo = canvas.pageHeight() - RIGHE_SOTTO * riga;
    double y = PRIMA_RIGA * riga;
    for (const RigaTraccia& r : m_righe) {
        if (r.posto == RigaTraccia::Posto::SoloFile)
            continue;
        if (y > fondo) {
            canvas.newPage();
            canvas.setFont(CARATTERE, CORPO);
            y = PRIMA_RIGA * riga;
        }
        switch (r.posto) {
        case RigaTraccia::Posto::Titolo:
            canvas.setBold(true);
            canvas.drawText(canvas.pageWidth() / 2, y, r.testo, report::Align::Center);
            break;
        case RigaTraccia::Posto::Intestazione:
            canvas.setBold(true);
            canvas.drawText(sinistra + RIENTRO_INTESTAZIONE * zeta, y, r.testo);
            break;
        case RigaTraccia::Posto::Voce:
        case RigaTraccia::Posto::Riferimento:
            canvas.setBold(false);
            canvas.drawText(sinistra + RIENTRO_VOCE * zeta, y, r.testo);
            break;
        case RigaTraccia::Posto::SoloFile:
            break;
        }
        y += riga;
        if (r.posto == RigaTraccia::Posto::Riferimento)
            y += DOPO_RIFERIMENTO * riga;
    }
    canvas.setBold(false);
}

void SCRIVI_TESTO_TRACCIA(const std::vector<RigaTraccia>& righe, const QString& percorso)
{
    files::TextWriter testo;
    for (const RigaTraccia& r : righe) {
        if (r.posto != RigaTraccia::Posto::Riferimento)
            testo.line(r.testo);
    }
    testo.save(percorso);
}

std::vector<REC_DITTA> DEPOSITI_TRACCIABILITA()
{
    std::vector<REC_DITTA> depositi;
    // the list and its two last deposits written once
    ESEGUI_IN_UNITA(QStringLiteral("ELENCO DEI DEPOSITI"), [&] {
        depositi = dati::CREA_ELENCO_MAGAZZINI();
        depositi.push_back(kit_traccia::deposito(CODICE_DEPOSITO::ORDINI, "MAGAZZINO ORDINI DA EVADERE"));
        depositi.push_back(kit_traccia::deposito(CODICE_DEPOSITO::PRINCIPALE, "MAGAZZINO PRINCIPALE"));
        files::writeRecords(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")), depositi);
    });
    return depositi;
}

QString ISTANTE_TRACCIA(const QDateTime& istante)
{
    return istante.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

TFTRACCIA::TFTRACCIA(const QString& nomeForm, const QString& titolo, QString nomeTesto)
    : Form(nomeForm)
    , m_nomeTesto(std::move(nomeTesto))
{
    setWindowTitle(titolo);
}

void TFTRACCIA::disponi(ui::FieldColumn& campi)
{
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(campi.layout());
    lfile = ui::named(new QLabel(this), "lfile");
    colonna->addWidget(lfile);
    colonna->addStretch(1);
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BAPRI, "BAPRI", QStringLiteral("apri il file"), [this] { BAPRIClick(); }},
               ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("10")),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));
}

QString TFTRACCIA::percorsoTesto() const
{
    return FILE_TEMP(m_nomeTesto);
}

void TFTRACCIA::FormShow()
{
    lfile->setText(QStringLiteral("La ricerca verrà salvata nel file: ") + percorsoTesto());
}

void TFTRACCIA::BAPRIClick()
{
    shell::openDocument(percorsoTesto());
    BAPRI->hide();
    azzera();
}

bool TFTRACCIA::traccia(const std::function<std::vector<RigaTraccia>()>& percorri)
{
    std::vector<RigaTraccia> righe;
    const bool percorso = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor clessidra;
        righe = percorri();
    });
    if (!percorso)
        return false;
    m_ultimaStampa = righe;
    StampaTraccia stampa(std::move(righe));
    return OPERAZIONE_PROTETTA([&] { report::preview(stampa); });
}
