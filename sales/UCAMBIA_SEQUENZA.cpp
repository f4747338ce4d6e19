/*
 * Lets the user renumber the printable lines of a work file, then rewrites the file in that order.
 * FormShow copies those lines into an index file with their present positions and loads the grid
 * from it. BCONFEnter checks the positions held by the grid; BCONFClick has SCRIVI_ORDINE_DETTAGLI
 * check the index file once more and write. The other dati functions work on plain vectors and
 * touch neither form nor file. Index rows and work lines are matched by ID, so the IDs must not
 * change while the form is open.
 */
#include "sales/UCAMBIA_SEQUENZA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_FORM.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace cambia_sequenza {

const QString DETTAGLI = QStringLiteral("DETTAGLI.DAT");
const QString INDICE = QStringLiteral("INDICE.APP");

constexpr int LARGHEZZA_DESCRIZIONE = 635;
constexpr int LARGHEZZA_ORDINE = 105;
// The description is shortened until, with its unit, it fits this many pixels.
constexpr int LARGHEZZA_TESTO = 515;
constexpr int ALTEZZA_RIGA = 20;
constexpr int CIFRE_ORDINE = 4;

// The sum decides, not either term: quantity 0 with 3 gifts is listed, quantity -2 with 2 gifts is
// not.
bool stampabile(const REC_DETTAGLIO& r)
{
    return r.QUANTITA + r.OMAGGI > 0;
}

} // namespace cambia_sequenza

namespace dati {

std::vector<REC_DETTAGLIO> INDICE_RIGHE(const std::vector<REC_DETTAGLIO>& dettagli)
{
    std::vector<REC_DETTAGLIO> indice;
    for (REC_DETTAGLIO r : dettagli) {
        if (!cambia_sequenza::stampabile(r))
            continue;
        // `r` is a copy, so the numbering does not reach `dettagli`. The size before the push
        // gives the number, and skipped lines use none up: if the second of three lines is not
        // printable, the first and third get 1 and 2.
        r.SEQUENZA = static_cast<std::int32_t>(indice.size()) + 1;
        indice.push_back(r);
    }
    return indice;
}

// With n rows and n positions, none missing means each is held exactly once, so a duplicate or a
// number out of range shows as a gap: 1, 3, 3 lacks 2, and 1, 2, 5 lacks 3. An empty index lacks
// nothing.
std::vector<std::int32_t> POSIZIONI_MANCANTI(const std::vector<REC_DETTAGLIO>& indice)
{
    std::vector<std::int32_t> mancanti;
    const auto n = static_cast<std::int32_t>(indice.size());
    for (std::int32_t k = 1; k <= n; ++k) {
        if (std::none_of(indice.begin(), indice.end(), [k](const REC_DETTAGLIO& r) { return r.SEQUENZA == k; }))
            mancanti.push_back(k);
    }
    return mancanti;
}

std::vector<REC_DETTAGLIO> RIGHE_IN_ORDINE(const std::vector<REC_DETTAGLIO>& indice,
                                           const std::vector<REC_DETTAGLIO>& dettagli)
{
    std::vector<REC_DETTAGLIO> righe;
    const auto n = static_cast<std::int32_t>(indice.size());
    for (std::int32_t k = 1; k <= n; ++k) {
        // The first row holding k is taken. With positions 1, 3, 3 the second 3 would be lost: not
        // picked here, and not added below either, since its ID is in the index.
        const auto trovata =
            std::find_if(indice.begin(), indice.end(), [k](const REC_DETTAGLIO& r) { return r.SEQUENZA == k; });
        if (trovata == indice.end())
            continue;
        REC_DETTAGLIO r = *trovata;
        r.SEQUENZA = 0;
        righe.push_back(r);
    }
    for (const REC_DETTAGLIO& r : dettagli) {
        // With A at 2, B at 1 and C not printable, the result is B, A, C.
        const bool ordinata =
            cambia_sequenza::stampabile(r) &&
            std::any_of(indice.begin(), indice.end(), [&r](const REC_DETTAGLIO& i) { return i.ID == r.ID; });
        if (!ordinata)
            righe.push_back(r);
    }
    return righe;
}

// A work file rewritten whole is written as a new file renamed over the old one
// when the unit commits: the new lines take the old ones' name in one step.
bool SCRIVI_ORDINE_DETTAGLI()
{
    namespace k = cambia_sequenza;
    bool completo = false;
    ESEGUI_IN_UNITA(QStringLiteral("Ordine di stampa dei dettagli"), [&completo] {
        const QString dettagli = FILE_TEMP(k::DETTAGLI);
        const auto indice = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(k::INDICE));
        completo = POSIZIONI_MANCANTI(indice).empty();
        // The old lines are read whole, as an argument, before the write to the same path begins.
        if (completo)
            files::writeRecords(dettagli, RIGHE_IN_ORDINE(indice, files::readRecords<REC_DETTAGLIO>(dettagli)));
    });
    return completo;
}

} // namespace dati

TFCAMBIA_SEQUENZA::TFCAMBIA_SEQUENZA()
    : Form(QStringLiteral("FCAMBIA_SEQUENZA"))
{
    namespace k = cambia_sequenza;
    setWindowTitle(QStringLiteral("Modifica l'ordine di stampa"));
    resize(k::LARGHEZZA_DESCRIZIONE + k::LARGHEZZA_ORDINE + 60, 500);

    auto* colonna = new QVBoxLayout(this);
    Label1 = ui::named(new QLabel(QStringLiteral("Indica il numero d'ordine progressivo di stampa "), this), "Label1");
    colonna->addWidget(Label1);
    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    colonna->addWidget(STGRID, 1);
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));

    STGRID->setDefaultRowHeight(k::ALTEZZA_RIGA);
    // Built after the button row, because it takes BCONF, which buttonRow sets through its
    // address.
    m_griglia.emplace(
        STGRID,
        std::vector<ColonnaGriglia<REC_DETTAGLIO>>{
            colonnaFissaAdattata<REC_DETTAGLIO>(
                QStringLiteral("Descrizione prodotto"), k::LARGHEZZA_DESCRIZIONE, k::LARGHEZZA_TESTO,
                [](const REC_DETTAGLIO& r) {
                    return r.CODICE.text().trimmed() + QLatin1Char('-') + r.DESCRIZIONE.text().trimmed();
                },
                [](const REC_DETTAGLIO& r) { return QLatin1Char('-') + r.UNITA_MISURA.text().trimmed(); }),
            colonnaIntero<REC_DETTAGLIO>(QStringLiteral("ordine"), k::LARGHEZZA_ORDINE, &REC_DETTAGLIO::SEQUENZA)},
        k::CIFRE_ORDINE, BCONF, ui::Refusal::Silent);
}

// The index of the printable lines, the positions proposed in their present
// order. A file that fails leaves only "&Abbandona".
void TFCAMBIA_SEQUENZA::FormShow()
{
    namespace k = cambia_sequenza;
    // Zero first, so that a failure below leaves no row for BCONFEnter to ask the grid for.
    NUMERO_RIGHE_ORDINE = 0;
    const bool pronto = OPERAZIONE_PROTETTA([this] {
        ESEGUI_IN_UNITA(QStringLiteral("Ordine di stampa dei dettagli"), [] {
            files::writeRecords(FILE_TEMP(k::INDICE),
                                dati::INDICE_RIGHE(files::readRecords<REC_DETTAGLIO>(FILE_TEMP(k::DETTAGLI))));
        });
        m_griglia->carica(FILE_TEMP(k::INDICE));
        NUMERO_RIGHE_ORDINE = m_griglia->righe();
    });
    BCONF->setEnabled(pronto);
    STGRID->setEnabled(pronto);
    (pronto ? static_cast<QWidget*>(STGRID) : BABBANDONA)->setFocus();
}

// Every position from 1 to n must be given: one message for each that is not.
bool TFCAMBIA_SEQUENZA::BCONFEnter()
{
    std::vector<REC_DETTAGLIO> indice;
    for (int riga = 1; riga <= NUMERO_RIGHE_ORDINE; ++riga)
        indice.push_back(m_griglia->record(riga));
    const std::vector<std::int32_t> mancanti = dati::POSIZIONI_MANCANTI(indice);
    for (const std::int32_t k : mancanti)
        ui::information(QStringLiteral("il numero d'ordine %1 non è stato indicato").arg(k));
    if (!mancanti.empty())
        STGRID->setFocus();
    return mancanti.empty();
}

void TFCAMBIA_SEQUENZA::BCONFClick()
{
    // Stays false when the operation fails as well as when a position is missing; in both cases
    // the form stays open.
    bool scritto = false;
    OPERAZIONE_PROTETTA([&scritto] { scritto = dati::SCRIVI_ORDINE_DETTAGLI(); });
    if (scritto)
        accept();
}

void MOSTRA_CAMBIA_SEQUENZA()
{
    ui::Form::instance<TFCAMBIA_SEQUENZA>().showModal();
}
