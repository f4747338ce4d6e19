/*
 * Edits the templates of recurring purchase costs, each a header record in a shared table with a
 * lines file of its own. While a template is on the form its lines live in a temporary work file:
 * mostra copies them in, the line editor changes only that copy, and the function given by
 * fileCollegati writes them out at a save. A second temporary file lists the lines by number and
 * is rebuilt whenever the line fields are reset. The lookups of article, VAT rate and account work
 * on m_riga, the line being built, so their order matters; m_idInModifica decides between
 * appending and rewriting.
 */
#include "purchases/UTAB_SPESE_RICORSIVE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "purchases/UKIT_EDITORE_ACQUISTO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString RIGHE = QStringLiteral("DETTAGLI.DAT");
// The order of this list gives the numbers typed in NDETT; its records carry the ids by which the
// lines of DETTAGLI.DAT are rewritten or deleted.
const QString ELENCO_RIGHE = QStringLiteral("APPO_DETTAGLI.DAT");
const QString ARTICOLI = QStringLiteral("CODIFICHE.TAB");
const QString CONTI = QStringLiteral("CAT_COSTI.TAB");

constexpr int LUNGHEZZA_CODICE = 20;
constexpr int LUNGHEZZA_NOTA = 40;
// The zero-based place of "Altro" among the captions of INTERI1, so it must follow any change to
// their order.
constexpr int TIPO_ALTRO = 4;
constexpr int DECIMALI_PERCENTUALI = 5;

QString datiGenerali(const QString& nome)
{
    return files::joinPath(CARTELLA_DATI_GEN, nome);
}

// A number field's text: blank for 0.
QString numeroOVuoto(double valore)
{
    return valore == 0 ? QString() : numeri::FORMATTA_NUMERO(0, 0, valore);
}

// Not blank: compares above "!".
bool presente(const QString& testo)
{
    // Strings compare by character code: an empty text, or one starting with a blank (32), sorts
    // before "!" (33), so a field of padding alone counts as blank. A text of exactly "!" is
    // refused too, since the comparison is strict.
    return testo > QStringLiteral("!");
}

} // namespace

SPESA_RICORSIVA::SPESA_RICORSIVA(const REC_TABELLA& r)
    : id(r.ID)
    , fornitore(r.CHIRIF)
    , codice(r.STR200.text().trimmed())
    , nomeFornitore(r.STR240.text().trimmed())
    , nota(r.STR250.text().trimmed())
    , tipoSpesa(r.INTERI[0])
{
}

QString PERCORSO_SPESE_RICORSIVE()
{
    return datiGenerali(QStringLiteral("RICORSIVE.TAB"));
}

QString PERCORSO_RIGHE_SPESA_RICORSIVA(std::int32_t id)
{
    return datiGenerali(QStringLiteral("%1.SPR").arg(id));
}

ArchivioChiavi<REC_TABELLA> ARCHIVIO_SPESE_RICORSIVE()
{
    // Comparison and insertion get the same first argument and must keep it in common, or a
    // template would be filed by one key and searched by another.
    return {PERCORSO_SPESE_RICORSIVE(),
            [](const REC_TABELLA& r, const REC_TABELLA& chiave) { return dati::CHIAVE_TABELLA_UGUALE(1, r, chiave); },
            [](const QString& percorso, const REC_TABELLA& nuova) { return dati::INSERISCI_TABELLA(1, percorso, nuova); }};
}

std::optional<std::vector<REC_DETTAGLIO>> dati::RIGHE_SPESA_RICORSIVA(std::int32_t id)
{
    const QString percorso = PERCORSO_RIGHE_SPESA_RICORSIVA(id);
    // A missing file and an empty one are told apart: mostra warns about the first, while a file
    // emptied on purpose gives an empty vector and no message.
    if (!files::fileExists(percorso))
        return std::nullopt;
    return files::readRecords<REC_DETTAGLIO>(percorso);
}

TFTAB_SPESE_RICORSIVE::TFTAB_SPESE_RICORSIVE()
    : TFEDITORE_TABELLA<REC_TABELLA>(QStringLiteral("FTAB_SPESE_RICORSIVE"), TABELLA, QString())
{
    setWindowTitle(QStringLiteral("Tabella Spese Ricorsive"));
    BCONF->setText(QStringLiteral("Memorizza l'identificativo della spesa ricorsiva"));

    ui::FieldColumn& c = campi();
    STR200 = c.text("STR200", QStringLiteral("Codice identificativo della spesa"), 220, LUNGHEZZA_CODICE);
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Seleziona il titolare"), ui::Focus::None);
    c.layout()->addRow(BLISTA);
    str240 = CASELLA_DI_LETTURA(c, "str240", 420, 90);
    STR250 = c.text("STR250", QStringLiteral("Note"), 420, LUNGHEZZA_NOTA);
    INTERI1 = ui::named(new ui::RadioGroup(QStringLiteral("Tipo di spesa"),
                                           {QStringLiteral("Utenza"), QStringLiteral("Lavori"),
                                            QStringLiteral("Parcella"), QStringLiteral("Acconto"),
                                            QStringLiteral("Altro")},
                                           5, this),
                        "INTERI1");
    // The starting choice for the first template only: svuotaCampi leaves the group alone, so
    // later templates begin with the type chosen last.
    INTERI1->setItemIndex(TIPO_ALTRO);
    c.layout()->addRow(INTERI1);

    // The line editor gets a layout of its own, placed in the form at position 2 once it is
    // filled, with its two buttons right below at 3.
    ui::FieldColumn righe(new QFormLayout);
    NDETT = righe.number("NDETT", QStringLiteral("Dettaglio n°"), 60, {false, ui::Sign::WhenEmpty});
    BNDETT = ui::makeButton(this, "BNDETT", QStringLiteral("&Elenca"), ui::Focus::None);
    righe.beside({BNDETT});
    CODICE = righe.text("CODICE", QStringLiteral("Voce dettaglio"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    BNCODICE = ui::makeButton(this, "BNCODICE", QStringLiteral("+"), ui::Focus::None);
    BNCODICE->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    righe.beside({BCODICE, BNCODICE});
    DESCOD = righe.text("DESCOD", QString(), 480, 250);
    DESCOD->setReadOnly(true);
    DESCOD->setFocusPolicy(Qt::NoFocus);
    ALIIVA = righe.combo("ALIIVA", QStringLiteral("Al. IVA"), 320, true);
    IMPORT = righe.number("IMPORT", QStringLiteral("Imponibile unitario"), 120);
    DEDUCI = righe.number("DEDUCI", QStringLiteral("Deducibile %"), 80);
    DETRAI = righe.number("DETRAI", QStringLiteral("Detraibile %"), 80);
    PNCNAC = righe.number("PNCNAC", QStringLiteral("Piano dei conti"), 100);
    PNCNAC->setMaxLength(8);
    BPNCNAC = ui::makeButton(this, "BPNCNAC", QStringLiteral("&Elenca"), ui::Focus::None);
    DPNCNAC = ui::named(new ui::TextEdit, "DPNCNAC");
    DPNCNAC->setReadOnly(true);
    DPNCNAC->setFocusPolicy(Qt::NoFocus);
    DPNCNAC->setMinimumWidth(300);
    righe.beside({BPNCNAC, DPNCNAC});
    ANNOTA = righe.text("ANNOTA", QStringLiteral("Note dettaglio"), 480, 250);
    colonna()->insertLayout(2, righe.layout());
    // The confirm button has two handlers that work as a pair: BCONFdettEnter checks the fields
    // and builds m_riga, BCONFdettClick stores m_riga without checking it again.
    colonna()->insertLayout(3, ui::buttonRow(this, {{&BCONFdett, "BCONFdett", QStringLiteral("&Aggiungi il dettaglio"),
                                                     [this] { BCONFdettClick(); }, ui::Focus::Takes,
                                                     [this] { return BCONFdettEnter(); }},
                                                    {&BCADE, "BCADE", QStringLiteral("Cance&lla dettaglio"),
                                                     [this] { BCADEClick(); }, ui::Focus::None},
                                                    ui::stretch()}));
    // Shown only while a stored line is on display: NDETTExit brings it up, azzeraCampiDettaglio
    // hides it.
    BCADE->hide();

    collegaChiave(STR200);
    collegaControlloChiave(STR250);
    // NDETT stands before CODICE because leaving it sets m_idInModifica, which CODICEExit reads to
    // decide whether to propose the article's defaults.
    ui::setFocusOrder({STR200, STR250, INTERI1, NDETT, CODICE, ALIIVA, IMPORT, DEDUCI, DETRAI, PNCNAC, ANNOTA,
                       BCONFdett, BCONF});
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    connect(BNDETT, &QPushButton::clicked, this, [this] { BNDETTClick(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    connect(BNCODICE, &QPushButton::clicked, this, [this] { BNCODICEClick(); });
    connect(BPNCNAC, &QPushButton::clicked, this, [this] { BPNCNACClick(); });
    ui::onEnter(NDETT, [this] { NDETTEnter(); });
    ui::onExit(NDETT, [this] { NDETTExit(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    // Like the other enter and exit handlers of the line editor, this one does nothing while the
    // form is untouched, so that merely passing through the fields opens no list and loads
    // nothing.
    ui::onEnter(ALIIVA, [this] {
        if (!untouched())
            ui::dropDownWhileTyping(ALIIVA);
    });
    ui::onExit(ALIIVA, [this] { ALIIVAExit(); });
    ui::onExit(PNCNAC, [this] { PNCNACExit(); });
}

ArchivioChiavi<REC_TABELLA> TFTAB_SPESE_RICORSIVE::archivio() const
{
    return ARCHIVIO_SPESE_RICORSIVE();
}

void TFTAB_SPESE_RICORSIVE::prepara()
{
    // Only a flag is set here; the article list is built when elencoArticoli is first asked for
    // it, so opening the form does not wait for it.
    m_articoliDaRifare = true;
    // Declared outside protetto so that the combo is set in any case: when the rates cannot be
    // read it receives an empty list instead of keeping the old one.
    QStringList voci;
    protetto([&] {
        for (const REC_TABELLA& aliquota : files::readRecords<REC_TABELLA>(datiGenerali(QStringLiteral("ALIQIVA.TAB"))))
            voci << VOCE_ALIQUOTA(aliquota);
    });
    ui::setComboLines(ALIIVA, voci);
}

// The code filled with blanks must not sort below "0": an empty code, or one
// beginning with a blank, "-", "." or "/", is refused.
bool TFTAB_SPESE_RICORSIVE::chiaveAccettata(REC_TABELLA& riga)
{
    riga.STR200.setText(STR200->text());
    riga.STR200.fillBlanks();
    // The cast matters for bytes above 127: where char is signed, 0xC8 would compare as -56 and a
    // code starting with it would be refused, while unsigned it is 200 and passes.
    return static_cast<unsigned char>(riga.STR200.bytes().front()) >= '0';
}

bool TFTAB_SPESE_RICORSIVE::mostraFornitore(std::int32_t id, REC_TABELLA& riga)
{
    // Cleared before the search, so a supplier that is not found leaves an empty box and not the
    // previous one's data; in that case riga is not changed.
    str240->clear();
    const auto ditta = dati::cercaId<REC_DITTA>(PERCORSO_DITTE(), id);
    if (!ditta)
        return false;
    riga.CHIRIF = id;
    riga.STR240.setText(ditta->RAGSOC.text());
    QStringList righe = {ditta->RAGSOC.text().trimmed()};
    if (presente(ditta->DENOM2.text()))
        righe << ditta->DENOM2.text().trimmed();
    righe << ditta->LOCALI.text().trimmed() + QLatin1Char(' ') + ditta->PROVIN.text().trimmed();
    QString fiscale;
    if (presente(ditta->CODFIS.text()))
        fiscale = QStringLiteral("Codice Fiscale ") + ditta->CODFIS.text().trimmed() + QStringLiteral("   ");
    // IDPIVA depends on PARIVA: without a VAT number the prefix is not shown either. With neither
    // number the last line of the box is empty.
    if (presente(ditta->PARIVA.text()))
        fiscale += QStringLiteral("Partita IVA ") + ditta->IDPIVA.text().trimmed() + ditta->PARIVA.text().trimmed();
    righe << fiscale;
    str240->setPlainText(righe.join(QLatin1Char('\n')));
    return true;
}

void TFTAB_SPESE_RICORSIVE::BLISTAClick()
{
    setUntouched(false);
    protetto([this] {
        // Closing the list without a choice keeps the supplier chosen before.
        if (!SCEGLI_DA_ELENCO(PERCORSO_DITTE()) || ID_SCELTO < 0)
            return;
        // A throwaway row: here only the box has to be filled. componi calls mostraFornitore again
        // with the row that is really saved.
        REC_TABELLA riga = dati::nuovo<REC_TABELLA>();
        if (mostraFornitore(ID_SCELTO, riga))
            m_fornitore = ID_SCELTO;
    });
    STR250->setFocus();
}

bool TFTAB_SPESE_RICORSIVE::ancoraInArchivio()
{
    // With no row in view the template is new, and there is nothing that could have been deleted
    // meanwhile.
    if (!rigaInVista())
        return true;
    bool presente = true;
    // The search goes by ID and not by code. A modified template is inserted anew under another
    // id, so one saved again elsewhere in the meantime is no longer found either. A failed read
    // answers false, which stops the save or the deletion just as a missing record does.
    if (!protetto([&] { presente = dati::cercaId<REC_TABELLA>(PERCORSO_SPESE_RICORSIVE(), rigaInVista()->ID).has_value(); }))
        return false;
    if (!presente) {
        ui::information(QStringLiteral("La spesa ricorsiva ") + rigaInVista()->STR200.text().trimmed()
                        + QStringLiteral(" non è più in archivio: è stata cancellata da un'altra postazione"));
        STR200->setFocus();
    }
    return presente;
}

// A supplier chosen once and gone since is told before the list opens.
bool TFTAB_SPESE_RICORSIVE::componi(REC_TABELLA& riga)
{
    // Checked before anything else, so that a template that is gone does not also send the user
    // through the supplier list.
    if (!ancoraInArchivio())
        return false;
    bool trovato = false;
    // The supplier is read again at each save, so STR240 takes the name as it stands in the
    // supplier file now, not as it was when chosen.
    if (!protetto([&] { trovato = mostraFornitore(m_fornitore, riga); }))
        return false;
    if (!trovato) {
        if (m_fornitore > 0)
            ui::information(QStringLiteral("Il titolare scelto non è più in archivio: selezionarne un altro"));
        // The list opens at once, but the save is not resumed after the choice: false ends this
        // attempt and the user confirms again.
        BLISTAClick();
        return false;
    }
    riga.STR250.setText(STR250->text());
    // A negative index is stored as 0, which is "Utenza".
    riga.INTERI[0] = std::max(INTERI1->itemIndex(), 0);
    return true;
}

void TFTAB_SPESE_RICORSIVE::mostra(const REC_TABELLA& riga)
{
    const SPESA_RICORSIVA spesa(riga);
    STR200->setText(spesa.codice);
    STR250->setText(spesa.nota);
    INTERI1->setItemIndex(spesa.tipoSpesa);
    // Kept even when the supplier no longer exists, since componi uses an id above 0 to tell a
    // vanished supplier from one never chosen.
    m_fornitore = spesa.fornitore;
    // mostraFornitore writes into the row it is given; the copy takes those writes and is then
    // dropped, leaving the stored row as read.
    REC_TABELLA appoggio = riga;
    std::optional<std::vector<REC_DETTAGLIO>> righe;
    protetto([&] {
        mostraFornitore(spesa.fornitore, appoggio);
        righe = dati::RIGHE_SPESA_RICORSIVA(spesa.id);
        // Written even when the template has no lines file: otherwise the lines of the template
        // shown before would stay in the work file and be saved with this one.
        files::writeRecords(FILE_TEMP(RIGHE), righe.value_or(std::vector<REC_DETTAGLIO>{}));
        // Must follow the write above, because the reset rebuilds the numbered list from the work
        // file.
        azzeraCampiDettaglio();
    });
    if (!righe)
        ui::information(QStringLiteral("Il file dei dettagli della spesa ricorsiva ") + spesa.codice
                        + QStringLiteral(" non è stato trovato: la spesa viene caricata senza dettagli"));
}

// The expense type and the supplier chosen last stay for the next template.
void TFTAB_SPESE_RICORSIVE::svuotaCampi()
{
    STR200->clear();
    // Only the box goes blank; m_fornitore keeps its id, and the next componi fills the box from
    // it again.
    str240->clear();
    STR250->clear();
    protetto([this] {
        files::writeRecords(FILE_TEMP(RIGHE), std::vector<REC_DETTAGLIO>{});
        azzeraCampiDettaglio();
    });
}

bool TFTAB_SPESE_RICORSIVE::cancellazioneConfermata(const REC_TABELLA&)
{
    // The row passed in is not needed: the check works on rigaInVista().
    return ancoraInArchivio();
}

QString TFTAB_SPESE_RICORSIVE::messaggioChiaveOccupata(const REC_TABELLA& altra) const
{
    return MESSAGGIO_GIA_PRESENTE(altra.STR200.text().trimmed());
}

// The lines of the form into the new id's file; a modified template's old file emptied.
FileCollegati<REC_TABELLA> TFTAB_SPESE_RICORSIVE::fileCollegati()
{
    return [](const REC_TABELLA& scritto, std::int32_t idPrecedente) {
        // A new template comes with a negative idPrecedente and has no old file to empty. For a
        // template of id 7 saved again as 12, 7.SPR is emptied and 12.SPR receives the lines.
        if (idPrecedente >= 0)
            files::writeRecords(PERCORSO_RIGHE_SPESA_RICORSIVA(idPrecedente), std::vector<REC_DETTAGLIO>{});
        std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(RIGHE));
        // The fields get their padding back before they reach the permanent file.
        for (REC_DETTAGLIO& d : righe)
            RIEMPI_SPAZI_DETTAGLIO(d);
        files::writeRecords(PERCORSO_RIGHE_SPESA_RICORSIVA(scritto.ID), righe);
    };
}

std::function<void(std::int32_t)> TFTAB_SPESE_RICORSIVE::fileCollegatiCancellati()
{
    return [](std::int32_t id) {
        // The file is emptied, not removed, so a later read of this id finds no lines instead of
        // reporting a missing file.
        files::writeRecords(PERCORSO_RIGHE_SPESA_RICORSIVA(id), std::vector<REC_DETTAGLIO>{});
    };
}

// ---- the line editor ----

void TFTAB_SPESE_RICORSIVE::elencaDettagli()
{
    // The filter accepts every line. With 3 lines listed m_conteggio becomes 4, and NDETT proposes
    // 4: a number NDETTExit does not find in the list and so takes for a new line.
    m_conteggio = dati::SCRIVI_ELENCO_DETTAGLI(files::readRecords<REC_DETTAGLIO>(FILE_TEMP(RIGHE)),
                                               [](const REC_DETTAGLIO&) { return true; })
                  + 1;
    NDETT->setText(QString::number(m_conteggio));
}

void TFTAB_SPESE_RICORSIVE::azzeraCampiDettaglio()
{
    BCADE->hide();
    // 0 makes the next confirmation append; leaving the old id here would make it overwrite the
    // line shown before.
    m_idInModifica = 0;
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{CODICE, DESCOD, IMPORT, DEDUCI, DETRAI, PNCNAC, DPNCNAC,
                                                              ANNOTA})
        campo->clear();
    ALIIVA->setCurrentIndex(-1);
    ALIIVA->setEditText(QString());
    elencaDettagli();
}

void TFTAB_SPESE_RICORSIVE::NDETTEnter()
{
    // Going back to the line number drops whatever was typed for a line and not confirmed.
    if (!untouched())
        protetto([this] { azzeraCampiDettaglio(); });
}

void TFTAB_SPESE_RICORSIVE::NDETTExit()
{
    if (untouched())
        return;
    protetto([this] {
        // Without a list file the count is 0 and any number stands for a new line.
        files::RecordFile<REC_DETTAGLIO> elenco(FILE_TEMP(ELENCO_RIGHE), files::RecordFileBase::IfMissing::ReadEmpty);
        m_conteggio = static_cast<std::int32_t>(elenco.count()) + 1;
        // Set to "new line" before the number is judged, so that every early way out leaves the
        // editor ready to append.
        m_idInModifica = 0;
        BCADE->hide();
        const std::int32_t numero = numeri::TESTO_A_INTERO(NDETT->text());
        // With 3 lines m_conteggio is 4: 1 to 3 show a stored line, while 0, 4 and above leave the
        // fields as they are for a new one.
        if (numero < 1 || numero >= m_conteggio)
            return;
        REC_DETTAGLIO d = elenco.read(numero - 1);
        TOGLI_SPAZI_DETTAGLIO(d);
        m_idInModifica = d.ID;
        CODICE->setText(d.CODICE.text());
        DESCOD->setText(d.DESCRIZIONE.text());
        // The code goes in as text first; cercaAliquota then looks up what the combo holds.
        ALIIVA->setEditText(d.CODICE_IVA.text());
        cercaAliquota();
        IMPORT->setText(numeroOVuoto(d.PREZZO));
        DEDUCI->setText(numeroOVuoto(d.PERC_DEDUCIBILE));
        DETRAI->setText(numeroOVuoto(d.PERC_DETRAIBILE));
        PNCNAC->setText(numeri::FORMATTA_NUMERO(0, 4, d.CONTO_ACQUISTI));
        controllaConto();
        ANNOTA->setText(d.NOTE.text());
        BCADE->show();
    });
}

void TFTAB_SPESE_RICORSIVE::BNDETTClick()
{
    std::int32_t posizione = 0;
    protetto([&] {
        const QString elenco = FILE_TEMP(ELENCO_RIGHE);
        // 0 stands for no usable choice, whether the list was closed, the line was not found or
        // the reading failed.
        if (SCEGLI_DA_ELENCO(elenco) && !CERCA_DETTAGLIO_PER_ID(ID_SCELTO, elenco, posizione))
            posizione = 0;
    });
    if (posizione == 0) {
        NDETT->setFocus();
        return;
    }
    // Needed before the direct call below, because NDETTExit returns at once on an untouched form.
    setUntouched(false);
    NDETT->setText(QString::number(posizione));
    NDETTExit();
    CODICE->setFocus();
}

// The class-4 list of the purchase editors, rebuilt at the form's opening and after a new article.
QString TFTAB_SPESE_RICORSIVE::elencoArticoli()
{
    const QString elenco = FILE_TEMP(ARTICOLI);
    if (m_articoliDaRifare || !files::fileExists(elenco)) {
        ELENCO_CODICI_SPESA();
        // Cleared only after the list is built: if the build is cut short by an exception, the
        // next request tries again.
        m_articoliDaRifare = false;
    }
    return elenco;
}

void TFTAB_SPESE_RICORSIVE::BCODICEClick()
{
    protetto([this] {
        if (const auto articolo = SCEGLI_ARTICOLO(elencoArticoli())) {
            CODICE->setText(articolo->CODICE.text().trimmed());
            DESCOD->setText(ARTICOLO_SCELTO(*articolo));
        }
    });
    // Back on the code field, so that leaving it runs CODICEExit, which brings in the chosen
    // article's price, percentage, account and VAT code.
    CODICE->setFocus();
}

void TFTAB_SPESE_RICORSIVE::BNCODICEClick()
{
    const bool daMenu = DA_MENU;
    // Zeroed first, so that an id above 0 after the form closes can only come from an article
    // entered there. DA_MENU is lowered for the same call and then put back.
    ARTICOLO_NUOVO.ID = 0;
    DA_MENU = false;
    MODO_SCELTA = TIPO_ARTICOLO::SV;
    MOSTRA_FORM(QStringLiteral("FTAB_CODIFICHE"));
    DA_MENU = daMenu;
    if (ARTICOLO_NUOVO.ID > 0)
        CODICE->setText(ARTICOLO_NUOVO.CODICE.text().trimmed());
    m_articoliDaRifare = true;
    CODICE->setFocus();
}

bool TFTAB_SPESE_RICORSIVE::cercaArticolo()
{
    const auto riga = dati::RIGA_DI_ARTICOLO(CODICE->text());
    if (!riga)
        return false;
    // Replaces the whole line being built, VAT rate and account included. It therefore has to run
    // before cercaAliquota and controllaConto, whose results it would wipe out.
    m_riga = *riga;
    DESCOD->setText(m_riga.DESCRIZIONE.text().trimmed());
    return true;
}

void TFTAB_SPESE_RICORSIVE::CODICEExit()
{
    if (untouched())
        return;
    bool trovato = false;
    // A failed read ends here; only a code that was really searched and not found opens the
    // article list.
    if (!protetto([&] { trovato = cercaArticolo(); }))
        return;
    if (!trovato) {
        BCODICEClick();
        return;
    }
    // A stored line keeps its own price, percentages, VAT code and account; the defaults are
    // offered to new lines only.
    if (m_idInModifica != 0)
        return;
    // Copied because controllaConto and cercaAliquota are handed m_riga while the fields are being
    // filled, and the defaults still to be shown must not change under them.
    const REC_DETTAGLIO predefinita = m_riga;
    protetto([&] {
        // An article without a price leaves alone what is already in IMPORT.
        if (predefinita.PREZZO > 0)
            IMPORT->setText(numeri::FORMATTA_NUMERO(0, 0, predefinita.PREZZO));
        DEDUCI->setText(numeroOVuoto(predefinita.PERC_DEDUCIBILE));
        PNCNAC->setText(numeri::FORMATTA_NUMERO(0, 4, predefinita.CONTO_ACQUISTI));
        controllaConto();
        ALIIVA->setEditText(predefinita.CODICE_IVA.text());
        cercaAliquota();
    });
}

bool TFTAB_SPESE_RICORSIVE::cercaAliquota()
{
    return CERCA_ALIQUOTA(ALIIVA, m_riga);
}

void TFTAB_SPESE_RICORSIVE::ALIIVAExit()
{
    if (untouched())
        return;
    bool trovata = false;
    protetto([&] { trovata = cercaAliquota(); });
    // The focus goes back until the VAT code is found; a failed lookup counts as not found.
    if (!trovata)
        ALIIVA->setFocus();
}

void TFTAB_SPESE_RICORSIVE::controllaConto()
{
    CONTROLLA_CONTO(PNCNAC, DPNCNAC, CONTI, m_riga.CONTO_ACQUISTI);
}

void TFTAB_SPESE_RICORSIVE::PNCNACExit()
{
    if (!untouched())
        protetto([this] { controllaConto(); });
}

void TFTAB_SPESE_RICORSIVE::BPNCNACClick()
{
    setUntouched(false);
    protetto([this] { SCEGLI_CONTO(PNCNAC, DPNCNAC, CONTI); });
    PNCNAC->setFocus();
}

// The line built from the fields; the percentages are taken as typed, with no bound.
bool TFTAB_SPESE_RICORSIVE::BCONFdettEnter()
{
    // The number is only required to be at least 1. Whether the line is new depends on
    // m_idInModifica and not on the number read here.
    if (numeri::TESTO_A_INTERO(NDETT->text()) < 1) {
        NDETT->setFocus();
        return false;
    }
    m_riga = dati::nuovo<REC_DETTAGLIO>();
    bool articolo = false;
    bool aliquota = false;
    if (!protetto([&] {
            // The article comes first because it resets m_riga; the VAT lookup then adds to that
            // line.
            articolo = cercaArticolo();
            if (articolo)
                aliquota = cercaAliquota();
        }))
        return false;
    if (!articolo) {
        CODICE->setFocus();
        return false;
    }
    if (!aliquota) {
        ALIIVA->setFocus();
        return false;
    }
    // From here the typed values replace the article's defaults: a default deductible of 50 with
    // 80 typed gives a line with 80.
    m_riga.PERC_DEDUCIBILE = numeri::TESTO_A_REALE(DEDUCI->text(), DECIMALI_PERCENTUALI);
    m_riga.PERC_DETRAIBILE = numeri::TESTO_A_REALE(DETRAI->text(), DECIMALI_PERCENTUALI);
    // With the field disabled the line keeps the price that came with the article.
    if (IMPORT->isEnabled())
        m_riga.PREZZO = numeri::TESTO_A_REALE(IMPORT->text(), 5);
    m_riga.DESCRIZIONE.setText(DESCOD->text());
    if (!protetto([this] { controllaConto(); }))
        return false;
    m_riga.NOTE.setText(ANNOTA->text());
    return true;
}

// A new line goes at the end with the highest id + 1; a line shown is rewritten
// in place with what the editor edits, its other fields kept.
void TFTAB_SPESE_RICORSIVE::BCONFdettClick()
{
    // The padding is applied to a copy, so m_riga keeps its plain texts.
    REC_DETTAGLIO riga = m_riga;
    RIEMPI_SPAZI_DETTAGLIO(riga);
    const std::int32_t idInModifica = m_idInModifica;
    protetto([&] {
        // Finding the highest id and appending belong to one unit of work, as do reading and
        // rewriting a line.
        ESEGUI_IN_UNITA(QStringLiteral("Conferma dettaglio"), [&] {
            files::RecordFile<REC_DETTAGLIO> dettagli(FILE_TEMP(RIGHE), files::RecordFileBase::IfMissing::Create);
            const auto tutti = dettagli.view();
            if (idInModifica < 1) {
                // Starts from 0 for an empty file. With ids 1, 2 and 5 the new line takes 6, so
                // gaps left by deletions are not filled.
                std::int32_t massimo = 0;
                for (std::size_t i = 0; i < tutti.size(); ++i)
                    massimo = std::max(massimo, tutti[i].ID);
                riga.ID = dati::prossimoId(massimo, dettagli.path());
                dettagli.append(riga);
                return;
            }
            for (std::size_t i = 0; i < tutti.size(); ++i) {
                // Starts from the stored record and overwrites just the fields below. A field
                // added to the line editor must be added here too, or changes to it are lost on
                // existing lines.
                REC_DETTAGLIO d = tutti[i];
                if (d.ID != idInModifica)
                    continue;
                d.CODICE = riga.CODICE;
                d.TIPO_ARTICOLO = riga.TIPO_ARTICOLO;
                d.DESCRIZIONE = riga.DESCRIZIONE;
                d.CODICE_IVA = riga.CODICE_IVA;
                d.ALIQUOTA_IVA = riga.ALIQUOTA_IVA;
                d.PREZZO = riga.PREZZO;
                d.PERC_DEDUCIBILE = riga.PERC_DEDUCIBILE;
                d.PERC_DETRAIBILE = riga.PERC_DETRAIBILE;
                d.CONTO_ACQUISTI = riga.CONTO_ACQUISTI;
                d.NOTE = riga.NOTE;
                dettagli.write(static_cast<std::int64_t>(i), d);
                return;
            }
        });
        // The returns above leave only the inner function, so this reset runs after an append and
        // after a rewrite alike; idInModifica was copied earlier because it is zeroed here.
        azzeraCampiDettaglio();
    });
    NDETT->setFocus();
}

void TFTAB_SPESE_RICORSIVE::BCADEClick()
{
    if (m_idInModifica == 0)
        return;
    const std::int32_t id = m_idInModifica;
    protetto([&] {
        CANCELLA_DETTAGLIO_PER_ID(id, FILE_TEMP(RIGHE));
        azzeraCampiDettaglio();
    });
    NDETT->setFocus();
}

void MOSTRA_TAB_SPESE_RICORSIVE()
{
    ui::Form::instance<TFTAB_SPESE_RICORSIVE>().showModal();
}
