/*
 * Lists the main warehouse stock of the raw materials chosen for a beer type. The rows pass
 * through the work file "RICETTA.APP": loading a type writes its recipe and the other raw
 * materials there, the grid loads that file, and confirming reads it back to add up the stock and
 * preview the list. In these rows QUANTITA is the choice made in the grid, not a stock, while DATA
 * starts at 0 and collects the stock. The untouched() guard decides whether focus changes load a
 * type or do nothing, so the handlers set it before they move the focus or open a window.
 */
#include "stock/UPROD_GIACENZE_X_RICETTA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace giacenze_x_ricetta {

// The value of a row is read with 5 decimals; a cell takes no key once it holds
// more than 12 characters.
constexpr int DECIMALI_SELEZIONE_RICETTA = 5;
constexpr int LUNGHEZZA_SELEZIONE_RICETTA = 13;
// Position of the "0/1" column in the column list given to m_griglia, counted from 0; reordering
// that list means changing this too.
constexpr int COLONNA_SELEZIONE_RICETTA = 1;
constexpr int LARGHEZZA_MATERIA_RICETTA = 635;
constexpr int LARGHEZZA_SELEZIONE_RICETTA = 105;
// The raw material's text fits in this, its description shortened.
constexpr int LARGHEZZA_TESTO_MATERIA_RICETTA = 515;
constexpr int LUNGHEZZA_DESCRIZIONE_GRIGLIA_RICETTA = 250;
constexpr int LUNGHEZZA_DESCRIZIONE_STAMPA_RICETTA = 120;
constexpr int LARGHEZZA_FORM_RICETTA = 800;
constexpr int ALTEZZA_FORM_RICETTA = 600;

// An edited cell shows this until a beer type is loaded; it reads as 0.
const QString SEGNAPOSTO_RICETTA = QStringLiteral("*");

// Applied to articles and to stock lots alike; a lot is judged by the class stored in the lot
// itself.
bool materiaPrimaRicetta(const REC_ARTICOLO& articolo)
{
    return articolo.TIPO_ARTICOLO == TIPO_ARTICOLO::MP;
}

} // namespace giacenze_x_ricetta

using namespace giacenze_x_ricetta;

QString PERCORSO_RICETTA_GIACENZE()
{
    return FILE_TEMP(QStringLiteral("RICETTA.APP"));
}

namespace dati {

// The first beer type whose name matches under key 1 of CHIAVE_TABELLA_UGUALE, returned trimmed;
// none when no name matches.
std::optional<REC_TABELLA> TIPO_BIRRA_PER_NOME(const QString& nome)
{
    REC_TABELLA chiave = nuovo<REC_TABELLA>();
    chiave.STR200.setText(nome.trimmed());
    // read, never created: the beer types are the master data's
    for (const REC_TABELLA& tipo : files::readRecords<REC_TABELLA>(FILE_TIPI_BIRRA())) {
        if (CHIAVE_TABELLA_UGUALE(1, tipo, chiave))
            return trimmed(tipo);
    }
    return std::nullopt;
}

// With a type, its recipe rows come first with their quantities, so they start out chosen; the
// remaining raw materials follow at 0. A recipe of A 25 and B 0, with articles A, B and C, gives A
// 25, B 0, C 0. Without a type, the raw materials are all listed at 0.
std::vector<REC_ARTICOLO> RIGHE_GIACENZE_RICETTA(std::optional<std::int32_t> idTipo)
{
    std::vector<REC_ARTICOLO> righe;
    std::unordered_set<std::string> codici;
    if (idTipo) {
        for (REC_ARTICOLO riga : files::readRecords<REC_ARTICOLO>(FILE_RICETTA(*idTipo))) {
            // A row dropped here does not enter `codici`, so its code can still be offered at 0 by
            // the article loop.
            if (!(riga.QUANTITA > 0))
                continue;
            // GIACENZE_SELEZIONATE adds the lots onto DATA, so whatever the recipe stored there
            // has to go.
            riga.DATA = 0;
            codici.emplace(riga.CODICE.trimmedBytes());
            righe.push_back(riga);
        }
    }
    for (REC_ARTICOLO articolo : files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE())) {
        if (!materiaPrimaRicetta(articolo))
            continue;
        // with a recipe each code is offered once
        if (idTipo && !codici.emplace(articolo.CODICE.trimmedBytes()).second)
            continue;
        articolo.QUANTITA = 0;
        articolo.DATA = 0;
        righe.push_back(articolo);
    }
    return righe;
}

// Any value above 0 chooses a row; its size does not matter. DATA then grows by each matching lot:
// lots of 30, 12.5 and -2.5 give 40. A chosen row without lots stays in the list with its DATA
// unchanged.
std::vector<REC_ARTICOLO> GIACENZE_SELEZIONATE(const std::vector<REC_ARTICOLO>& righe)
{
    std::vector<REC_ARTICOLO> scelte;
    std::unordered_map<std::string, std::size_t> primaDelCodice;
    for (const REC_ARTICOLO& r : righe) {
        if (!(r.QUANTITA > 0))
            continue;
        // The size before push_back is the index the row is about to get; an index stays valid
        // when the vector grows. emplace keeps an existing entry, so a code chosen twice collects
        // its stock on its first row.
        primaDelCodice.emplace(std::string(r.CODICE.trimmedBytes()), scelte.size());
        scelte.push_back(r);
    }
    // A missing stock file reads as one without lots.
    files::RecordFile<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                                    files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& lotto) {
            if (materiaPrimaRicetta(lotto)) {
                const auto riga = primaDelCodice.find(std::string(lotto.CODICE.trimmedBytes()));
                if (riga != primaDelCodice.end())
                    scelte[riga->second].DATA += lotto.QUANTITA;
            }
            return true;
        });
    files::writeRecords(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), scelte);
    return scelte;
}

} // namespace dati

// Prints DATA, the stock, and leaves out the QUANTITA typed in the grid. There is no totals line.
ElencoStock ELENCO_GIACENZE_RICETTA(const std::vector<REC_ARTICOLO>& righe, const QDate& oggi)
{
    ElencoStock elenco;
    elenco.titolo = QStringLiteral("Giacenze dei prodotti selezionati - (stampa del ")
                    + oggi.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');
    elenco.colonne = {{QStringLiteral("Codice prodotto"), 20, report::Align::Center, true},
                      {QStringLiteral("Giacenza"), 12, report::Align::Right},
                      {QStringLiteral("Descrizione"), 82, report::Align::Center, true}};
    for (const REC_ARTICOLO& r : righe)
        elenco.righe.push_back({r.CODICE.text().trimmed(), numeri::FORMATTA_NUMERO(0, 0, r.DATA),
                                r.DESCRIZIONE.text().trimmed().left(LUNGHEZZA_DESCRIZIONE_STAMPA_RICETTA)});
    return elenco;
}

TFPROD_GIACENZE_X_RICETTA::TFPROD_GIACENZE_X_RICETTA()
    : Form(QStringLiteral("FPROD_GIACENZE_X_RICETTA"))
{
    setWindowTitle(QStringLiteral(
        "Elenca le giacenze in magazzino delle materie prime necessarie per una ricetta di birra"));
    resize(LARGHEZZA_FORM_RICETTA, ALTEZZA_FORM_RICETTA);
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    RICETT = campi.text("RICETT", QStringLiteral("Tipo di birra"), 360, 50, ui::TextCase::Upper);
    BRICETT = ui::makeButton(this, "BRICETT", QStringLiteral("..."), ui::Focus::None);
    campi.beside({BRICETT});
    colonna->addLayout(campi.layout());
    Label1 = ui::named(
        new QLabel(QStringLiteral("Verranno mostrate le giacenze di magazzino delle materie prime selezionate"), this),
        "Label1");
    colonna->addWidget(Label1);
    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    colonna->addWidget(STGRID, 1);
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { BSVUOTAClick(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));
    // Only a key in the beer type or the grid clears the guard: Enter on a button does not.
    for (QWidget* pulsante : std::initializer_list<QWidget*>{BRICETT, BCONF, BSVUOTA, BABBANDONA})
        keepUntouchedByKeys(pulsante);

    // Built after STGRID and BCONF, whose pointers it takes.
    m_griglia.emplace(
        STGRID,
        std::vector<ColonnaGriglia<REC_ARTICOLO>>{
            colonnaFissaAdattata<REC_ARTICOLO>(
                QStringLiteral("Materia prima"), LARGHEZZA_MATERIA_RICETTA, LARGHEZZA_TESTO_MATERIA_RICETTA,
                [](const REC_ARTICOLO& r) {
                    return r.CODICE.text().trimmed() + QLatin1Char('-')
                           + r.DESCRIZIONE.text().trimmed().left(LUNGHEZZA_DESCRIZIONE_GRIGLIA_RICETTA);
                },
                [](const REC_ARTICOLO& r) { return QLatin1Char('-') + r.UNITA_MISURA.text().trimmed(); }),
            colonnaNumero<REC_ARTICOLO>(QStringLiteral("0/1"), LARGHEZZA_SELEZIONE_RICETTA, &REC_ARTICOLO::QUANTITA,
                                        DECIMALI_SELEZIONE_RICETTA, LUNGHEZZA_SELEZIONE_RICETTA)},
        LUNGHEZZA_SELEZIONE_RICETTA, BCONF, ui::Refusal::Silent);
    // The value drawn is the row's: the "*" of an unloaded grid only shows in an edit.
    m_griglia->impostaDisegno(
        [this](QPainter& painter, const QRect& rect, const ui::GridCell& cella, const ui::CellText& testo) {
            // Titles and rows beyond the last record have no record to read, so they keep the text
            // the grid supplies.
            if (cella.col == COLONNA_SELEZIONE_RICETTA && !cella.title && cella.row <= m_griglia->righe())
                ui::drawGridCell(painter, rect, cella, testoNumeroCella(m_griglia->record(cella.row).QUANTITA));
            else
                ui::drawGridCell(painter, rect, cella, testo);
        });
    // A changed cell counts as input, so CONFERMA no longer stops at its untouched() check.
    m_griglia->impostaDopoCambio([this](int, int, bool) { setUntouched(false); });

    ui::setFocusOrder({RICETT, STGRID, BCONF, BSVUOTA, BABBANDONA});
    ui::onExit(RICETT, [this] { STR200Exit(); });
    ui::onEnterFromOutside(STGRID, [this] { STGRIDEnter(); });
    connect(BRICETT, &QPushButton::clicked, this, [this] { BRICETTClick(); });
}

void TFPROD_GIACENZE_X_RICETTA::FormShow()
{
    // Set before azzera, which moves the focus: with the guard up, leaving the beer type or
    // entering the grid loads nothing.
    setUntouched(true);
    azzera();
}

void TFPROD_GIACENZE_X_RICETTA::azzera()
{
    // The file is about to be overwritten with the rows of no type; without this reset, choosing
    // the same type again would be taken as already loaded and its recipe would not be written.
    m_tipoCaricato.reset();
    RICETT->clear();
    OPERAZIONE_PROTETTA([this] {
        files::writeRecords(PERCORSO_RICETTA_GIACENZE(), dati::RIGHE_GIACENZE_RICETTA(std::nullopt));
        m_griglia->carica(PERCORSO_RICETTA_GIACENZE(), SEGNAPOSTO_RICETTA);
    });
    RICETT->setFocus();
}

// False means only that the name is unknown; a failed read or write is left to the caller's
// OPERAZIONE_PROTETTA.
bool TFPROD_GIACENZE_X_RICETTA::caricaTipo()
{
    const std::optional<REC_TABELLA> tipo = dati::TIPO_BIRRA_PER_NOME(RICETT->text());
    if (!tipo)
        return false;
    // the same beer type again keeps what was typed since
    if (tipo->ID != m_tipoCaricato) {
        files::writeRecords(PERCORSO_RICETTA_GIACENZE(), dati::RIGHE_GIACENZE_RICETTA(tipo->ID));
        // Recorded after the write, so a write that fails is tried again next time.
        m_tipoCaricato = tipo->ID;
    }
    m_griglia->carica(PERCORSO_RICETTA_GIACENZE());
    return true;
}

// The list of beer types opens when the lookup ran and found nothing, not when it failed. The
// order of the && matters: its left side sets `trovato`.
void TFPROD_GIACENZE_X_RICETTA::caricaOScegli()
{
    bool trovato = false;
    if (OPERAZIONE_PROTETTA([&] { trovato = caricaTipo(); }) && !trovato)
        BRICETTClick();
}

void TFPROD_GIACENZE_X_RICETTA::STR200Exit()
{
    if (!untouched())
        caricaOScegli();
}

// Going from the beer type into the grid can load twice; the second time finds the same type and
// only reloads the grid from the file.
void TFPROD_GIACENZE_X_RICETTA::STGRIDEnter()
{
    if (!untouched())
        caricaOScegli();
}

void TFPROD_GIACENZE_X_RICETTA::BRICETTClick()
{
    setUntouched(false);
    OPERAZIONE_PROTETTA([this] {
        // Leaving the list without a choice keeps the name and the rows as they are.
        if (!SCEGLI_DA_ELENCO(FILE_TIPI_BIRRA()) || ID_SCELTO < 0)
            return;
        const auto tipi = files::readRecords<REC_TABELLA>(FILE_TIPI_BIRRA());
        const auto scelto =
            std::find_if(tipi.begin(), tipi.end(), [](const REC_TABELLA& t) { return t.ID == ID_SCELTO; });
        // The list hands back just an ID; when the table has no such type, the name is cleared and
        // the loaded rows stay.
        if (scelto == tipi.end()) {
            RICETT->clear();
            return;
        }
        RICETT->setText(scelto->STR200.text().trimmed());
        caricaTipo();
    });
    RICETT->setFocus();
}

void TFPROD_GIACENZE_X_RICETTA::BSVUOTAClick()
{
    FormShow();
}

void TFPROD_GIACENZE_X_RICETTA::BCONFClick()
{
    // Nothing was entered since the form was shown or emptied, so there is nothing to confirm.
    if (untouched()) {
        RICETT->setFocus();
        return;
    }
    bool trovato = false;
    // The type is looked up again because its name may have changed since the last load; an
    // unchanged type keeps the values typed.
    if (!OPERAZIONE_PROTETTA([&] { trovato = caricaTipo(); }))
        return;
    if (!trovato) {
        RICETT->setFocus();
        return;
    }
    // Keeps focus changes around the preview from reloading the type or opening the list of beer
    // types.
    setUntouched(true);
    const bool letta = OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor clessidra;
        const std::vector<REC_ARTICOLO> righe =
            dati::GIACENZE_SELEZIONATE(files::readRecords<REC_ARTICOLO>(PERCORSO_RICETTA_GIACENZE()));
        m_elenco = ELENCO_GIACENZE_RICETTA(righe, QDate::currentDate());
    });
    // After a failure m_elenco may still hold the list of an earlier confirmation, so it is not
    // shown.
    if (letta) {
        StampaElencoStock stampa(*m_elenco);
        report::preview(stampa);
    }
    setUntouched(false);
    // The form is emptied only after a list was produced; a failure leaves the type and the
    // choices for another try.
    if (letta)
        azzera();
}

void MOSTRA_PROD_GIACENZE_X_RICETTA()
{
    ui::Form::instance<TFPROD_GIACENZE_X_RICETTA>().showModal();
}
