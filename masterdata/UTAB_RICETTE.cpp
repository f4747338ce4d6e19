/*
 * Edits the dose of each raw material for one beer type at a time. The rows live in a work file,
 * RICETTA.APP in the temporary folder, which the grid loads: emptying the form fills it with the
 * raw materials at dose 0, and finding a type by name merges that type's stored recipe into it.
 * Confirming looks the name up again, reads the work file back and writes it as the type's recipe.
 * The shared state is m_tipo, the type the work file currently holds, and the form's untouched
 * flag, which decides whether leaving the name field or confirming does anything.
 */
#include "masterdata/UTAB_RICETTE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_ARCHIVIO.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "masterdata/UTAB_TIPI_BIRRA.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace tab = tabelle_articoli;

constexpr int DECIMALI_DOSE = 5;
// A dose cell takes no character once it holds more than 12.
constexpr int LUNGHEZZA_DOSE = 13;
// The code, the description and the unit of a raw material fit this many pixels.
constexpr int LARGHEZZA_MATERIA_PRIMA = 515;
// What the dose cells show until a type's recipe is loaded.
const QString SENZA_TIPO = QStringLiteral("*");

QString fileRicettaInCorso()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("RICETTA.APP"));
}

} // namespace

bool SALVA_RICETTA_TIPO_BIRRA(std::int32_t id, std::vector<REC_ARTICOLO> righe)
{
    // The rows are taken by value, so preparing them for writing leaves the caller's own rows as
    // they were.
    for (REC_ARTICOLO& riga : righe)
        dati::RIEMPI(riga);
    const QString tipi = PERCORSO_DATI_GEN(tab::TIPI_BIRRA);
    const QString ricetta = PERCORSO_RICETTA_TIPO_BIRRA(id);
    bool scritta = false;
    ESEGUI_IN_UNITA(QStringLiteral("SALVATAGGIO IN %1").arg(QFileInfo(ricetta).fileName()), [&] {
        // Cleared inside the unit as well, so that if the work is run more than once the result
        // speaks for the last run alone.
        scritta = false;
        // The lock comes before the lookup and lasts to the end of the lambda, so the type found
        // is still there when its recipe is written.
        BloccoFile blocco(tipi);
        if (!dati::cercaId<REC_TABELLA>(tipi, id))
            return;
        files::writeRecords(ricetta, righe);
        scritta = true;
    });
    return scritta;
}

TFTAB_RICETTE::TFTAB_RICETTE()
    : Form(QStringLiteral("FTAB_RICETTE"))
{
    setWindowTitle(QStringLiteral("Ricette per tipo di birra"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    RICETT = campi.text("RICETT", QStringLiteral("Tipo di birra"), 250, 50, ui::TextCase::Upper);
    BRICETT = PULSANTE_CAMPO(this, "BRICETT", QStringLiteral("..."));
    BNRICETT = PULSANTE_CAMPO(this, "BNRICETT", QStringLiteral("Inserisce Nuovo Codice"));
    BNRICETT->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    campi.beside({BRICETT, BNRICETT});
    colonna->addLayout(campi.layout());

    colonna->addWidget(new QLabel(
        QStringLiteral("Indica le quantità di materia prima che viene utilizzata per ogni 1000 litri di birra "), this));
    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    STGRID->setFixedSize(770, 420);
    colonna->addWidget(STGRID);

    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { PREPARA_FORM(); }, ui::Focus::None},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::None},
               BOTTONE_INFO(&BINFO, QStringLiteral("1"))}));
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    m_griglia.emplace(
        STGRID,
        std::vector<ColonnaGriglia<REC_ARTICOLO>>{
            colonnaFissaAdattata<REC_ARTICOLO>(
                QStringLiteral("Materia prima / U.M."), 635, LARGHEZZA_MATERIA_PRIMA,
                [](const REC_ARTICOLO& a) {
                    return a.CODICE.text().trimmed() + QLatin1Char('-') + a.DESCRIZIONE.text().trimmed();
                },
                [](const REC_ARTICOLO& a) { return QLatin1Char('-') + a.UNITA_MISURA.text().trimmed(); }),
            colonnaNumero<REC_ARTICOLO>(QStringLiteral("Quantità/1000 l."), 105, &REC_ARTICOLO::QUANTITA,
                                        DECIMALI_DOSE)},
        LUNGHEZZA_DOSE, BCONF);
    ui::setFocusOrder({STGRID, BCONF, RICETT});

    ui::onExit(RICETT, [this] { RICETTExit(); });
    // Entering the grid repeats the check made on leaving RICETT. The second pass is harmless:
    // with the same type, caricaRicetta keeps the work file and its doses.
    ui::onEnterFromOutside(STGRID, [this] { RICETTExit(); });
    connect(BRICETT, &QPushButton::clicked, this, [this] { BRICETTClick(); });
    connect(BNRICETT, &QPushButton::clicked, this, [this] { BNRICETTClick(); });
}

void TFTAB_RICETTE::FormShow()
{
    PREPARA_FORM();
}

void TFTAB_RICETTE::PREPARA_FORM()
{
    setUntouched(true);
    SVUOTA_FORM();
}

void TFTAB_RICETTE::SVUOTA_FORM()
{
    // With no type recorded, the next one found is loaded from its stored recipe, even if it is
    // the one just edited.
    m_tipo = -1;
    RICETT->clear();
    OPERAZIONE_PROTETTA([this] {
        std::vector<REC_ARTICOLO> materiePrime = ARTICOLI_DELLA_CLASSE(TIPO_ARTICOLO::MP);
        // QUANTITA carries the dose in this form, so whatever figure the article record brings
        // along must not show up as one.
        for (REC_ARTICOLO& materiaPrima : materiePrime)
            materiaPrima.QUANTITA = 0;
        files::writeRecords(fileRicettaInCorso(), materiePrime);
        m_griglia->carica(fileRicettaInCorso(), SENZA_TIPO);
    });
    RICETT->setFocus();
}

bool TFTAB_RICETTE::trovaTipoBirra()
{
    const auto tipo = RIGA_CON_CODICE(tab::TIPI_BIRRA, RICETT->text());
    if (!tipo)
        return false;
    caricaRicetta(tipo->ID);
    return true;
}

// The stored rows take the place of the raw materials of the same code, with the
// description and unit they were saved with.
void TFTAB_RICETTE::caricaRicetta(std::int32_t id)
{
    // Only a change of type rebuilds the work file. For the same id the doses already in it stay,
    // which lets BCONFClick search again before saving.
    if (id != m_tipo) {
        std::vector<REC_ARTICOLO> righe = files::readRecords<REC_ARTICOLO>(fileRicettaInCorso());
        // Doses of the previous type must not leak into this one. If malt stood at 200 and the new
        // recipe has no row for malt, it ends at 0.
        for (REC_ARTICOLO& riga : righe)
            riga.QUANTITA = 0;
        for (const REC_ARTICOLO& salvata : files::readRecords<REC_ARTICOLO>(PERCORSO_RICETTA_TIPO_BIRRA(id))) {
            const auto stessoCodice = std::find_if(righe.begin(), righe.end(), [&](const REC_ARTICOLO& riga) {
                return riga.CODICE.trimmedBytes() == salvata.CODICE.trimmedBytes();
            });
            // A stored row whose code is not among the listed raw materials is skipped, and so is
            // missing from the next save.
            if (stessoCodice != righe.end())
                *stessoCodice = salvata;
        }
        files::writeRecords(fileRicettaInCorso(), righe);
        // Set only once the work file is written: if a read or the write throws, the old id
        // remains and the next search loads the recipe again.
        m_tipo = id;
    }
    m_griglia->carica(fileRicettaInCorso());
}

void TFTAB_RICETTE::RICETTExit()
{
    // An untouched form can be left with the name empty, without the list opening.
    if (untouched())
        return;
    bool trovato = false;
    // The list opens only when the search ran to its end and found no such type. A search that
    // failed does not open it.
    if (OPERAZIONE_PROTETTA([&] { trovato = trovaTipoBirra(); }) && !trovato)
        BRICETTClick();
}

void TFTAB_RICETTE::BRICETTClick()
{
    // Picking from the list counts as work on the form; otherwise BCONFClick would only send the
    // focus back to RICETT.
    setUntouched(false);
    if (SCEGLI_CODICE_TABELLA(tab::TIPI_BIRRA, RICETT))
        OPERAZIONE_PROTETTA([this] { trovaTipoBirra(); });
}

void TFTAB_RICETTE::BNRICETTClick()
{
    MOSTRA_NUOVA_VOCE(QStringLiteral("FTAB_TIPI_BIRRA"));
    // The form starts again from the raw materials with dose 0, so doses typed before are dropped.
    SVUOTA_FORM();
}

// A type deleted since it was found counts as a name that is no beer type.
void TFTAB_RICETTE::BCONFClick()
{
    if (untouched()) {
        RICETT->setFocus();
        return;
    }
    bool salvata = false;
    if (!OPERAZIONE_PROTETTA([&] {
            // The order matters: the search may replace the work file and m_tipo when the name has
            // changed, and only then are both read for the save.
            salvata = trovaTipoBirra() &&
                      SALVA_RICETTA_TIPO_BIRRA(m_tipo, files::readRecords<REC_ARTICOLO>(fileRicettaInCorso()));
        }))
        return;
    if (!salvata) {
        RICETT->setFocus();
        return;
    }
    // After a save the form counts as untouched again. Opened from the menu it is emptied for
    // another type; otherwise it closes as accepted.
    setUntouched(true);
    if (DA_MENU)
        SVUOTA_FORM();
    else
        accept();
}

void MOSTRA_TAB_RICETTE()
{
    ui::Form::instance<TFTAB_RICETTE>().showModal();
}
