/*
 * Edits packs, the articles of class CB, each a header plus the quantities of its PF and BF
 * components. The components live in a working file: preparaCandidati fills it with the candidates
 * at quantity 0, carica writes a stored composition over them, and VALIDAZIONE and BCONFClick read
 * the quantities back from it. m_inVista decides between changing a loaded pack and creating a new
 * one. Confirmation has two steps that must run in order: BCONFEnter has VALIDAZIONE build
 * ARTICOLO_NUOVO and DETTAGLIO, then BCONFClick saves them together with the composition.
 */
#include "masterdata/UTAB_COMPOSIZIONI.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/StringGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <numeric>

namespace {

namespace T = TIPO_ARTICOLO;
namespace tab = tabelle_articoli;

constexpr ui::NumberFormat NUMERO{true, ui::Sign::WhenEmpty};
// A component is part of the pack above this many units, and a pack needs as
// many of them in all.
constexpr int DECIMALI_QUANTITA = 2;
// A quantity cell takes no character once it holds 10.
constexpr int LUNGHEZZA_QUANTITA = 10;

// The text of the fixed first grid column: code "AB1" with description "Chiara" gives
// "AB1***Chiara".
QString descrizioneComponente(const REC_ARTICOLO& r)
{
    return r.CODICE.text().trimmed() + QStringLiteral("***") + r.DESCRIZIONE.text().trimmed();
}

// The sales account as the field shows it: 4 decimals, empty when none.
void mostraConto(ui::NumberEdit* campo, QLineEdit* descrizione, double conto)
{
    // Cleared before anything else, so an account missing from the table shows its number with no
    // description instead of keeping the previous one.
    descrizione->clear();
    if (conto <= 0) {
        campo->clear();
        return;
    }
    campo->setText(numeri::FORMATTA_NUMERO(0, 4, conto));
    // The table is searched by number: the account goes into DOUBL[0] of an otherwise new record,
    // which serves as the key.
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.DOUBL[0] = conto;
    const auto s = dati::CERCA_TABELLA(2, chiave, PERCORSO_DATI_GEN(tab::CONTI_VENDITE));
    if (s.trovato)
        descrizione->setText(s.trovato->record.STR200.text().trimmed());
}

} // namespace

// One fixed name in the temporary folder, so the file holds whatever pack was prepared last. The
// grid and the save must both go through this path, or the quantities shown and those saved would
// part.
QString PERCORSO_CANDIDATI_COMPOSIZIONE()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.APP"));
}

// Builds the form in dependency order: the grid binding needs both STGRID and BCONF, so it is
// created only after the button row. preparaCandidati uses m_griglia without testing it, which
// relies on this constructor having filled it.
TFTAB_COMPOSIZIONI::TFTAB_COMPOSIZIONI()
    : Form(QStringLiteral("FTAB_COMPOSIZIONI"))
{
    setWindowTitle(QStringLiteral("Composizioni di unità di birra finita"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* colonna = new QVBoxLayout(this);
    LMODCANC = ui::named(new QLabel(QStringLiteral("MODIFICA o CANCELLA"), this), "LMODCANC");
    QFont grassetto = LMODCANC->font();
    grassetto.setBold(true);
    LMODCANC->setFont(grassetto);
    LMODCANC->setStyleSheet(QStringLiteral("color: red"));
    QSizePolicy spazio = LMODCANC->sizePolicy();
    // The red label comes and goes with the modification state; keeping its space when hidden
    // stops the fields below from shifting.
    spazio.setRetainSizeWhenHidden(true);
    LMODCANC->setSizePolicy(spazio);
    colonna->addWidget(LMODCANC);

    const auto pulsante = [this](const char* nome, const QString& testo) { return PULSANTE_CAMPO(this, nome, testo); };
    auto* layout = new QFormLayout;
    colonna->addLayout(layout);
    ui::FieldColumn c(layout);
    CODICE = c.text("CODICE", QStringLiteral("Codice voce "), 170, 20, ui::TextCase::Upper);
    BCODICE = pulsante("BCODICE", QStringLiteral("&Elenca"));
    BCOPIA = pulsante("BCOPIA", QStringLiteral("Copia e Incolla"));
    c.beside({BCODICE, BCOPIA});
    DESCOD = c.text("DESCOD", QStringLiteral("Descrizione"), 500, 250);
    CEAN13 = c.digits("CEAN13", QStringLiteral("Codice a barre"), 130, 12);
    DCEAN13 = CASELLA_DESCRIZIONE(this, "DCEAN13", 24);
    c.beside({DCEAN13});
    UNIMIS = c.text("UNIMIS", QStringLiteral("Unità di misura"), 90, 10);
    DATPRO = c.number("DATPRO", QStringLiteral("Scorta minima"), 110, NUMERO);
    ALIIVA = c.text("ALIIVA", QStringLiteral("Aliquota IVA"), 170, 20, ui::TextCase::Upper);
    BALIIVA = pulsante("BALIIVA", QStringLiteral("..."));
    BNALIIVA = pulsante("BNALIIVA", QStringLiteral("Inserisce Nuovo Codice"));
    DALIIVA = CASELLA_DESCRIZIONE(this, "DALIIVA", 220);
    c.beside({BALIIVA, BNALIIVA, DALIIVA});
    PNCNVN = c.number("PNCNVN", QStringLiteral("Piano dei conti"), 110, NUMERO);
    BPNCNVN = pulsante("BPNCNVN", QStringLiteral("&Elenca"));
    DPNCNVN = CASELLA_DESCRIZIONE(this, "DPNCNVN", 300);
    c.beside({BPNCNVN, DPNCNVN});
    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    STGRID->setFixedSize(760, 320);
    colonna->addWidget(STGRID);

    // BCONF carries two handlers: BCONFEnter, which answers whether the confirmation may go on,
    // and BCONFClick, which saves what the first one built.
    colonna->addLayout(ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                [this] { return BCONFEnter(); }},
               {&BCANCELLA, "BCANCELLA", QStringLiteral("Cance&lla"), [this] { BCANCELLAClick(); }, ui::Focus::None},
               {&BSVUOTA, "BSVUOTA", QStringLiteral("&Svuota"), [this] { SVUOTA_FORM(); }, ui::Focus::None},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("1"))}));
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    m_griglia.emplace(
        STGRID,
        std::vector<ColonnaGriglia<REC_ARTICOLO>>{
            colonnaFissa<REC_ARTICOLO>(QStringLiteral("Codice / Descrizione"), 650, descrizioneComponente),
            colonnaNumero<REC_ARTICOLO>(QStringLiteral("Quantità"), 70, &REC_ARTICOLO::QUANTITA, DECIMALI_QUANTITA)},
        LUNGHEZZA_QUANTITA, BCONF, ui::Refusal::Silent);
    ui::setFocusOrder({CODICE, DESCOD, CEAN13, UNIMIS, DATPRO, ALIIVA, PNCNVN, STGRID, BCONF, BABBANDONA});

    // Wraps an exit check so that it does nothing while the form is untouched; otherwise merely
    // tabbing through an empty form would raise complaints about the code.
    const auto seToccato = [this](QWidget* campo, std::function<void()> controllo) {
        ui::onExit(campo, [this, controllo] {
            if (!untouched())
                controllo();
        });
    };
    seToccato(CODICE, [this] { CODICEExit(); });
    // Leaving the unit of measure repeats the code check, so a code that is not acceptable brings
    // the focus back to CODICE from here too.
    seToccato(UNIMIS, [this] { CODICEExit(); });
    // Bound without the wrapper because CEAN13Exit tests the untouched state itself: the check
    // digit is shown either way, and only the search for duplicates depends on a change.
    ui::onExit(CEAN13, [this] { CEAN13Exit(); });

    // A value picked from a list counts as a change by the user, so the flag is dropped before the
    // choice opens. Without it the exit checks would stay silent and BCONFEnter would refuse the
    // confirmation.
    const auto elenco = [this](QPushButton* b, std::function<void()> scegli) {
        connect(b, &QPushButton::clicked, this, [this, scegli] {
            setUntouched(false);
            scegli();
        });
    };
    elenco(BALIIVA, [this] { SCEGLI_CODICE_TABELLA(tab::ALIQUOTE_IVA, ALIIVA); });
    elenco(BPNCNVN, [this] { SCEGLI_CONTO(tab::CONTI_VENDITE, PNCNVN, DPNCNVN); });
    elenco(BCODICE, [this] { BCODICEClick(); });
    elenco(BCOPIA, [this] { BCOPIAClick(); });
    connect(BNALIIVA, &QPushButton::clicked, this, [] { MOSTRA_NUOVA_VOCE(QStringLiteral("FTAB_ALIQUOTE_IVA")); });
}

void TFTAB_COMPOSIZIONI::FormShow()
{
    m_sessione.inizia();
    setUntouched(true);
    UNIMIS->setText(QStringLiteral("NR"));
    // Has to be empty before SVUOTA_FORM, since preparaCandidati proposes an account only into an
    // empty field. SVUOTA_FORM does not clear this field or UNIMIS, so both values carry over from
    // one pack to the next while the form stays open.
    PNCNVN->clear();
    SVUOTA_FORM();
}

// VALIDAZIONE and SVUOTA_FORM both blank ARTICOLO_NUOVO, so at closing time it cannot be relied on
// to hold the last save; the session, told of each one through salvato, settles the result here.
void TFTAB_COMPOSIZIONI::FormClose()
{
    m_sessione.consegna();
}

// Rebuilds the working file from the article table in one pass, and takes the proposed sales
// account from the existing packs on the way.
void TFTAB_COMPOSIZIONI::preparaCandidati()
{
    PREPARA_COPIA_CODIFICHE(T::CB);
    std::vector<REC_ARTICOLO> candidati;
    for (REC_ARTICOLO a : files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE())) {
        // The first pack with an account above 0 supplies the proposal. mostraConto leaves the
        // field empty for an account of 0, so the search goes on: packs with accounts 0, 0 and 5
        // propose 5, and later ones are ignored.
        if (a.TIPO_ARTICOLO == T::CB && PNCNVN->text().isEmpty())
            mostraConto(PNCNVN, DPNCNVN, dati::CARICA_DESCRIZIONE(a).CONTO_VENDITE);
        if (a.TIPO_ARTICOLO != T::PF && a.TIPO_ARTICOLO != T::BF)
            continue;
        // The candidates are copies of article records, so any quantity they carry is wiped; here
        // the field means units in this pack.
        a.QUANTITA = 0;
        candidati.push_back(a);
    }
    files::writeRecords(PERCORSO_CANDIDATI_COMPOSIZIONE(), candidati);
    m_griglia->carica(PERCORSO_CANDIDATI_COMPOSIZIONE());
}

// Returns the form to the state for a new pack. A failure while preparing the candidates does not
// stop the rest, so the fields and m_inVista are reset in any case.
void TFTAB_COMPOSIZIONI::SVUOTA_FORM()
{
    OPERAZIONE_PROTETTA([this] { preparaCandidati(); });
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{CODICE, DESCOD, DCEAN13, DATPRO, ALIIVA, DALIIVA, DPNCNVN})
        campo->clear();
    CEAN13->setText(m_sessione.prefissoGs1());
    AZZERA_RECORD(ARTICOLO_NUOVO);
    m_inVista.reset();
    m_sessione.dimenticaProposta();
    CODICE->setReadOnly(false);
    LMODCANC->hide();
    BCANCELLA->hide();
    BCODICE->show();
    BCOPIA->show();
    // Set after the fields have been filled by code, so that the barcode prefix and the cleared
    // texts do not count as changes by the user.
    setUntouched(true);
    CODICE->setFocus();
}

void TFTAB_COMPOSIZIONI::CODICEExit()
{
    // Stays false if the check itself fails, so an error is treated like a refused code and the
    // focus goes back.
    bool accettato = false;
    OPERAZIONE_PROTETTA([&] { accettato = CODICE_ARTICOLO_ACCETTATO(CODICE->text(), T::CB); });
    if (!accettato) {
        CODICE->setFocus();
        return;
    }
    // With a pack already loaded, the lookup below would find that same pack by its own code and
    // reload it over the user's edits.
    if (m_inVista)
        return;
    OPERAZIONE_PROTETTA([this] {
        const QString codice = CODICE->text().trimmed();
        // Typing the code of an existing article switches to modifying it. The article found may
        // belong to another class, which carica turns away.
        if (const auto esistente = ARTICOLO_CON_CODICE(codice)) {
            carica(*esistente, Caricamento::Modifica);
            return;
        }
        if (const auto proposta = m_sessione.proposta(codice))
            CEAN13->setText(*proposta);
    });
}

std::optional<REC_ARTICOLO> TFTAB_COMPOSIZIONI::barcodeOccupato() const
{
    // Compared as stored: the field padded to 12 and its check digit, trimmed.
    const std::string cercato = EAN13_COMPLETO(CEAN13->text()).trimmed().toStdString();
    // A loaded pack must not clash with its own stored barcode, so its id is skipped; -1 stands
    // for a new pack, which has no id to exclude.
    const std::int32_t proprio = m_inVista ? m_inVista->ID : -1;
    const auto s = dati::scandisci<REC_ARTICOLO>(FILE_CODIFICHE(), [&](const REC_ARTICOLO& a) {
        return a.ID != proprio && a.EAN13.trimmedBytes() == cercato;
    });
    if (s.trovato)
        return s.trovato->record;
    return std::nullopt;
}

void TFTAB_COMPOSIZIONI::CEAN13Exit()
{
    DCEAN13->setText(CIFRA_CONTROLLO_EAN13(CEAN13->text()));
    if (untouched())
        return;
    std::optional<REC_ARTICOLO> altro;
    OPERAZIONE_PROTETTA([&] { altro = barcodeOccupato(); });
    if (altro) {
        ui::information(QStringLiteral("Codice a barre già attribuito a: ") + altro->CODICE.text().trimmed()
                        + QLatin1Char(' ') + altro->DESCRIZIONE.text().trimmed());
        CEAN13->setFocus();
    }
}

void TFTAB_COMPOSIZIONI::BCODICEClick()
{
    if (const auto scelto = SCEGLI_ARTICOLO_DELLA_CLASSE())
        carica(*scelto, Caricamento::Modifica);
    CODICE->setFocus();
}

void TFTAB_COMPOSIZIONI::BCOPIAClick()
{
    if (const auto scelto = SCEGLI_ARTICOLO_DELLA_CLASSE())
        carica(*scelto, Caricamento::Copia);
    CODICE->setFocus();
}

// A pack loaded for modification shows its own composition: the units typed
// before give way to it. A copy takes the header alone and leaves the units as
// they are.
void TFTAB_COMPOSIZIONI::carica(const REC_ARTICOLO& pacco, Caricamento come)
{
    if (pacco.TIPO_ARTICOLO != T::CB) {
        ui::information(CODICE_GIA_UTILIZZATO);
        CODICE->setFocus();
        return;
    }
    REC_DETTAGLIO riga;
    if (!OPERAZIONE_PROTETTA([&] {
            riga = dati::CARICA_DESCRIZIONE(pacco);
            if (come == Caricamento::Copia)
                return;
            std::vector<REC_ARTICOLO> candidati = files::readRecords<REC_ARTICOLO>(PERCORSO_CANDIDATI_COMPOSIZIONE());
            // Quantities already typed are wiped first; otherwise a candidate absent from the
            // stored composition would keep its number and be saved into this pack.
            for (REC_ARTICOLO& c : candidati)
                c.QUANTITA = 0;
            // A component no longer among the candidates is left out.
            for (const REC_ARTICOLO& k : files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(pacco.ID))) {
                if (k.QUANTITA <= 0)
                    continue;
                // Components are matched by code, not by id, comparing the trimmed bytes so that
                // padding does not matter.
                const auto c = std::find_if(candidati.begin(), candidati.end(), [&](const REC_ARTICOLO& r) {
                    return r.CODICE.trimmedBytes() == k.CODICE.trimmedBytes();
                });
                if (c != candidati.end())
                    c->QUANTITA = k.QUANTITA;
            }
            files::writeRecords(PERCORSO_CANDIDATI_COMPOSIZIONE(), candidati);
            m_griglia->carica(PERCORSO_CANDIDATI_COMPOSIZIONE());
        }))
        return;
    // A copy starts without a code because the source already holds that one; the user has to
    // enter a new one before VALIDAZIONE can pass.
    CODICE->setText(come == Caricamento::Copia ? QString() : pacco.CODICE.text().trimmed());
    DESCOD->setText(riga.DESCRIZIONE.text().trimmed());
    const QString ean = riga.EAN13.text();
    // The stored barcode is split by position, 12 digits to type and the check digit apart:
    // "1234567890128" shows as "123456789012" and "8".
    CEAN13->setText(ean.left(12).trimmed());
    DCEAN13->setText(ean.mid(12, 1));
    UNIMIS->setText(riga.UNITA_MISURA.text().trimmed());
    DATPRO->setText(riga.SCORTA_MINIMA > 0 ? numeri::FORMATTA_NUMERO(0, 0, riga.SCORTA_MINIMA) : QString());
    ALIIVA->setText(riga.CODICE_IVA.text().trimmed());
    OPERAZIONE_PROTETTA([&] {
        VERIFICA_CODICE_TABELLA(tab::ALIQUOTE_IVA, ALIIVA, DALIIVA);
        mostraConto(PNCNVN, DPNCNVN, riga.CONTO_VENDITE);
    });
    if (come == Caricamento::Modifica) {
        // When the code is not free, the pack can still be edited, but its code becomes read-only
        // and deletion is hidden.
        const bool libero = CODICE_ARTICOLO_LIBERO(pacco, true, true);
        CODICE->setReadOnly(!libero);
        BCANCELLA->setVisible(libero);
        // From here on CODICEExit stops looking codes up, barcodeOccupato skips this id and
        // SALVA_ARTICOLO receives the original record. The list and copy buttons are hidden along
        // with it, so no other pack can be picked over this one until SVUOTA_FORM.
        m_inVista = pacco;
        LMODCANC->show();
        BCODICE->hide();
        BCOPIA->hide();
    } else
        m_sessione.dimenticaProposta();
    CODICE->setFocus();
}

// Checks the fields and fills the global records as it goes: 0 when all pass, 1 code, 2 barcode, 3
// VAT code, 4 no quantities, 5 a changed code that is no longer free. The records are ready to
// save only on 0, since an early return leaves them partly filled.
int TFTAB_COMPOSIZIONI::VALIDAZIONE()
{
    AZZERA_RECORD(ARTICOLO_NUOVO);
    AZZERA_DETTAGLIO(DETTAGLIO);
    ARTICOLO_NUOVO.DESCRIZIONE.setText(DESCOD->text());
    ARTICOLO_NUOVO.UNITA_MISURA.setText(UNIMIS->text().trimmed());
    DETTAGLIO.SCORTA_MINIMA = numeri::TESTO_A_REALE(DATPRO->plainText(), 5);
    if (!CODICE_ARTICOLO_ACCETTATO(CODICE->text(), T::CB)) {
        CODICE->setFocus();
        return 1;
    }
    if (const auto altro = barcodeOccupato()) {
        ui::information(QStringLiteral("Codice a barre già attribuito a: ") + altro->CODICE.text().trimmed()
                        + QLatin1Char(' ') + altro->DESCRIZIONE.text().trimmed());
        CEAN13->setFocus();
        return 2;
    }
    int esito = 0;
    const auto aliquota = VERIFICA_CODICE_TABELLA(tab::ALIQUOTE_IVA, ALIIVA, DALIIVA);
    DETTAGLIO.CODICE_IVA.setText(ALIIVA->text());
    if (aliquota)
        DETTAGLIO.ALIQUOTA_IVA = aliquota->DOUBL[0];
    else {
        // Does not return at once, so the account and barcode are still checked and shown. Missing
        // quantities then take precedence: with both a wrong VAT code and an empty grid the result
        // is 4, not 3.
        esito = 3;
        ALIIVA->setFocus();
    }
    DETTAGLIO.CONTO_VENDITE = VERIFICA_CONTO(tab::CONTI_VENDITE, PNCNVN, DPNCNVN);
    DCEAN13->setText(CIFRA_CONTROLLO_EAN13(CEAN13->text()));
    ARTICOLO_NUOVO.EAN13.setText(EAN13_COMPLETO(CEAN13->text()));
    const auto candidati = files::readRecords<REC_ARTICOLO>(PERCORSO_CANDIDATI_COMPOSIZIONE());
    // Adds up the working file rather than the grid cells, the same source BCONFClick saves from.
    const double unita = std::accumulate(candidati.begin(), candidati.end(), 0.0,
                                         [](double somma, const REC_ARTICOLO& c) { return somma + c.QUANTITA; });
    if (unita < QUANTITA_MINIMA_COMPONENTE) {
        ui::information(QStringLiteral("Nessuna quantità indicata"));
        STGRID->setFocus();
        return 4;
    }
    // Stock or a list may have taken the code since the pack was loaded.
    if (esito == 0 && m_inVista && CODICE->text().trimmed() != m_inVista->CODICE.text().trimmed() &&
        !CODICE_ARTICOLO_LIBERO(*m_inVista, false)) {
        CODICE->setFocus();
        return 5;
    }
    return esito;
}

// Runs the whole validation before the confirmation is allowed. An exception counts as a refusal,
// and an untouched form is sent back to the code with nothing checked.
bool TFTAB_COMPOSIZIONI::BCONFEnter()
{
    if (untouched()) {
        CODICE->setFocus();
        return false;
    }
    int esito = 1;
    if (!OPERAZIONE_PROTETTA([&] { esito = VALIDAZIONE(); }))
        return false;
    if (esito == 0)
        return true;
    // The focus is about to return to the failing field, so the wrapped exit checks are silenced
    // to avoid a second message. Until something changes again, another attempt ends at the test
    // above.
    setUntouched(true);
    if (esito == 3)
        SCEGLI_CODICE_TABELLA(tab::ALIQUOTE_IVA, ALIIVA);
    return false;
}

// Relies on BCONFEnter having just filled ARTICOLO_NUOVO and DETTAGLIO; only the class and
// movement type are added here.
void TFTAB_COMPOSIZIONI::BCONFClick()
{
    ARTICOLO_NUOVO.TIPO_ARTICOLO = T::CB;
    ARTICOLO_NUOVO.TIPO_MOVIMENTO = 0; // a pack is always offered in sales documents
    EsitoArchivio<REC_ARTICOLO> esito;
    if (!OPERAZIONE_PROTETTA([&] {
            std::vector<REC_ARTICOLO> composizione = files::readRecords<REC_ARTICOLO>(PERCORSO_CANDIDATI_COMPOSIZIONE());
            // Drops the candidates that are not part of the pack, so the stored composition lists
            // only real components. One holding exactly the minimum quantity is dropped as well.
            std::erase_if(composizione, [](const REC_ARTICOLO& c) { return c.QUANTITA <= QUANTITA_MINIMA_COMPONENTE; });
            esito = SALVA_ARTICOLO(ARTICOLO_NUOVO, DETTAGLIO, m_inVista,
                                   [&](const REC_ARTICOLO& scritto, std::int32_t) {
                                       files::writeRecords(FILE_COMPOSIZIONE(scritto.ID), composizione);
                                   });
        })) {
        CODICE->setFocus();
        return;
    }
    // The code turned out to be taken during the save. The form keeps its contents so that the
    // user can change the code and confirm again.
    if (esito.chiaveOccupata) {
        ui::information(CODICE_GIA_INSERITO);
        CODICE->setFocus();
        return;
    }
    m_sessione.salvato(*esito.scritto);
    if (DA_MENU)
        SVUOTA_FORM();
    else
        accept();
}

void TFTAB_COMPOSIZIONI::BCANCELLAClick()
{
    if (!m_inVista)
        return;
    // Asked again although the button is shown only for a free code, because the pack may have
    // come into use since it was loaded.
    if (!CODICE_ARTICOLO_LIBERO(*m_inVista, true)) {
        CODICE->setFocus();
        return;
    }
    const std::int32_t id = m_inVista->ID;
    if (OPERAZIONE_PROTETTA([id] {
            // The composition is emptied, not removed: the file remains with no records, and
            // reading it back yields no components.
            CANCELLA_ARTICOLO(id, [](std::int32_t cancellato) {
                files::writeRecords(FILE_COMPOSIZIONE(cancellato), std::vector<REC_ARTICOLO>{});
            });
        }))
        SVUOTA_FORM();
    else
        CODICE->setFocus();
}

void MOSTRA_TAB_COMPOSIZIONI()
{
    ui::Form::instance<TFTAB_COMPOSIZIONI>().showModal();
}
