/*
 * Lets the user search the document's lines, edit the matches in a file of their own and merge
 * them back. A search overwrites the filter file and loads it into the inherited grid, whose edits
 * and discounts then touch that file alone. Confirming merges the rows into the document's file by
 * code and lot, then empties the filter for another search. The columns must be built before the
 * first load, which FormShow sees to.
 */
#include "core/UGRIGLIA_FILTRO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WaitCursor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

bool dati::RIGA_CONTIENE(const REC_DETTAGLIO& riga, const QString& testo)
{
    // The description is raised to upper case and cut to 250 characters, while code and lot are
    // compared as stored, so the caller must pass upper case text. An empty text would match every
    // line; BTROVAClick stops it earlier.
    return riga.CODICE.text().contains(testo) || riga.LOTTO.text().contains(testo) ||
           riga.DESCRIZIONE.text().left(250).toUpper().contains(testo);
}

std::vector<REC_DETTAGLIO> dati::RIPORTA_FILTRO(std::vector<REC_DETTAGLIO> righe,
                                                const std::vector<REC_DETTAGLIO>& filtro, bool senzaOmaggi)
{
    // The quantity filter leaves gifts out, so a line with gifts alone counts there as having
    // nothing entered.
    const auto conValori = [senzaOmaggi](const REC_DETTAGLIO& r) {
        return r.QUANTITA + (senzaOmaggi ? 0 : r.OMAGGI) + r.RESO > 0;
    };
    for (const REC_DETTAGLIO& f : filtro) {
        const QString codice = f.CODICE.text().trimmed();
        const QString lotto = f.LOTTO.text().trimmed();
        // Padding is trimmed on both sides before comparing. Where several lines share code and
        // lot, only the first is replaced.
        const auto riga = std::find_if(righe.begin(), righe.end(), [&](const REC_DETTAGLIO& r) {
            return r.CODICE.text().trimmed() == codice && r.LOTTO.text().trimmed() == lotto;
        });
        // A row cleared in the filter clears its line too.
        if (riga != righe.end() && (conValori(f) || conValori(*riga)))
            *riga = f;
    }
    return righe;
}

TFGRIGLIA_FILTRO::TFGRIGLIA_FILTRO()
    : TFGRIGLIA_FILTRO(QStringLiteral("FGRIGLIA_FILTRO"), true)
{
}

TFGRIGLIA_FILTRO_QUANTITA::TFGRIGLIA_FILTRO_QUANTITA()
    : TFGRIGLIA_FILTRO(QStringLiteral("FGRIGLIA_FILTRO_QUANTITA"), false)
{
}

TFGRIGLIA_FILTRO::TFGRIGLIA_FILTRO(const QString& nome, bool prezzi)
    : TFGRIGLIA_BASE(nome, prezzi, true)
{
    resize(LARGHEZZA_MASSIMA_FORM - 20, ALTEZZA_MASSIMA_FORM - 50);
    auto* layout = new QVBoxLayout(this);
    auto* cerca = new QFormLayout;
    ui::FieldColumn campi(cerca);
    LFILTRO = campi.text("LFILTRO", QStringLiteral("Filtra per codice, descrizione, lotto"), 300, 0, ui::TextCase::Upper);
    // Lets eventFilter catch Enter in the search box.
    LFILTRO->installEventFilter(this);
    auto* riga = new QHBoxLayout;
    riga->addLayout(cerca);
    riga->addLayout(ui::buttonRow(this, {{&BTROVA, "BTROVA", QStringLiteral("Trova"), [this] { BTROVAClick(); }}}));
    riga->addStretch();
    layout->addLayout(riga);
    layout->addWidget(STGRID, 1);
    // In the quantity filter SCONTOGEN stays null, which is why FormShow tests it.
    if (prezzi) {
        auto* sconto = new QFormLayout;
        ui::FieldColumn campoSconto(sconto);
        SCONTOGEN = campoSconto.number("SCONTOGEN", QStringLiteral("Sconto per tutti i prodotti %"), 70);
        // The filter's general discount reaches services too.
        collegaSconto(SCONTOGEN, &REC_DETTAGLIO::SCONTO1, true, QStringLiteral("Sconto per tutti i prodotti"));
        layout->addLayout(sconto);
    }
    layout->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("Aggiungi i prodotti selezionati"), [this] { BCONFClick(); }},
               {&BELENCA, "BELENCA", QStringLiteral("Riepiloga"), [this] { BELENCAClick(); }},
               ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("Chiudi il filtro"), [this] { BABBANDONAClick(); }}}));
}

void TFGRIGLIA_FILTRO::FormShow()
{
    setWindowTitle(titolo());
    SCONTI_BLOCCATI = true;
    if (SCONTOGEN)
        SCONTOGEN->clear();
    // Has to come before AZZERA_FILTRO, which loads the grid through caricaRighe and needs the
    // columns in place.
    impostaColonne();
    AZZERA_FILTRO();
}

void TFGRIGLIA_FILTRO::AZZERA_FILTRO()
{
    LFILTRO->clear();
    OPERAZIONE_PROTETTA([&] {
        // Writing an empty list drops the rows of the last search and makes sure the file is there
        // for the load that follows.
        files::writeRecords(FILE_FILTRO_GRIGLIA(), std::vector<REC_DETTAGLIO>{});
        caricaRighe();
    });
    LFILTRO->setFocus();
}

void TFGRIGLIA_FILTRO::BTROVAClick()
{
    const QString testo = LFILTRO->text().trimmed();
    // Turns away an empty text and a lone "!", the first printable character after the space. A
    // longer text that starts with it, such as "!A", sorts higher and is searched.
    if (testo <= QStringLiteral("!")) {
        LFILTRO->setFocus();
        return;
    }
    // Stays false when the operation fails before the rows are written, and the form then acts as
    // if nothing was found.
    bool trovate = false;
    {
        ui::WaitCursor clessidra;
        OPERAZIONE_PROTETTA([&] {
            // The copies carry the quantities already entered in the document, so the user goes on
            // from those values and not from blanks.
            std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
            std::erase_if(righe, [&](const REC_DETTAGLIO& r) { return !dati::RIGA_CONTIENE(r, testo); });
            files::writeRecords(FILE_FILTRO_GRIGLIA(), righe);
            trovate = !righe.empty();
            caricaRighe();
        });
    }
    if (!trovate) {
        LFILTRO->clear();
        LFILTRO->setFocus();
    } else if (!prezzi()) {
        STGRID->setFocus();
    }
}

void TFGRIGLIA_FILTRO::BCONFClick()
{
    OPERAZIONE_PROTETTA([&] {
        const std::vector<REC_DETTAGLIO> filtro = files::readRecords<REC_DETTAGLIO>(FILE_FILTRO_GRIGLIA());
        // The document's file is read again here and rewritten whole, so lines the search did not
        // match keep their values.
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(),
                            dati::RIPORTA_FILTRO(files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()), filtro,
                                                 !prezzi()));
    });
    // The form stays open, ready for another search.
    AZZERA_FILTRO();
}

void TFGRIGLIA_FILTRO::BABBANDONAClick()
{
    accept();
}

bool TFGRIGLIA_FILTRO::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Enter starts the search and is swallowed, so it does not reach the box as well. Other events
    // go on to the base class, which watches the discount box.
    if (oggetto == LFILTRO && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            BTROVAClick();
            return true;
        }
    }
    return TFGRIGLIA_BASE::eventFilter(oggetto, evento);
}
