/*
 * Runs the part of a document form where its lines are typed, listed, changed and deleted. The
 * working lines are in DETTAGLI.DAT; a filtered copy, APPO_DETTAGLI.DAT, gives them their numbers,
 * and the number typed in NDETT leads through that copy to the ID by which the working file is
 * changed. Leaving NDETT shows a line, giving the focus to the confirm button checks the fields
 * into DETTAGLIO_IN_MODIFICA, and the click saves that record. The rules passed to the constructor
 * choose the fields and the checks.
 */
#include "UKIT_RIGHE_DOCUMENTO.h"

#include "UGLOBALI_ARTICOLI.h"
#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_DETTAGLI.h"
#include "UGLOBALI_NUMERI.h"
#include "UGLOBALI_STATO.h"
#include "UGLOBALI_TABELLE.h"
#include "UFORM_REGISTRO.h"
#include "UKIT_FORM.h"
#include "ULISTVIEW.h"

#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Named apart: the unity build joins this unit with the other forms of core.
namespace righe {

const QString DETTAGLI = QStringLiteral("DETTAGLI.DAT");
const QString ELENCO_DETTAGLI = QStringLiteral("APPO_DETTAGLI.DAT");
const QString ALIQUOTE_IVA = QStringLiteral("ALIQIVA.TAB");
const QString CONTI_RICAVI = QStringLiteral("CAT_RICAVI.TAB");
const QString CONTI_COSTI = QStringLiteral("CAT_COSTI.TAB");
const QString SERVIZI = QStringLiteral("CODIFICHE.TAB");

// Lines of a class above these are typed by hand: their quantities may change
// (above 9) and they may be deleted (above 10).
constexpr std::int32_t ULTIMA_CLASSE_DA_DOCUMENTO = 9;
constexpr std::int32_t ULTIMA_CLASSE_NON_CANCELLABILE = 10;

// The leading characters of a rate's list text that make up its code. VOCE_ALIQUOTA pads to this
// width and CERCA_ALIQUOTA cuts at it, so both must use the same value.
constexpr int LUNGHEZZA_CODICE_IVA = 20;
constexpr int LARGHEZZA_TESTI = 480;
// The percentages of a cost line: their decimals and their ceiling; the least
// that counts as set.
constexpr int DECIMALI_PERCENTUALI = 2;
constexpr double PERCENTUALE_MASSIMA = 100;
constexpr double PERCENTUALE_MINIMA = 0.001;
constexpr int LARGHEZZA_IMPORTI = 120;

QString tabellaDatiGenerali(const QString& nome)
{
    return files::joinPath(CARTELLA_DATI_GEN, nome);
}

bool rigaPresente(const REC_DETTAGLIO& d)
{
    // Gifts count too, so a line with quantity 0 and 2 gifts is still a line.
    return d.QUANTITA + d.OMAGGI > 0;
}

// The text of a number field: blank for 0 when the field shows no zeros.
QString numeroMostrato(double valore, bool vuotoSeZero)
{
    return vuotoSeZero && valore == 0 ? QString() : numeri::FORMATTA_NUMERO(0, 0, valore);
}

} // namespace righe

QString VOCE_ALIQUOTA(const REC_TABELLA& aliquota)
{
    // The last argument also cuts a longer code, so the separator starts at character 20 whatever
    // the code's length: "22" gets 18 spaces after it, and taking the first 20 characters gives
    // the code back.
    return aliquota.STR200.text().leftJustified(righe::LUNGHEZZA_CODICE_IVA, QLatin1Char(' '), true)
        + QStringLiteral(" - ") + aliquota.STR240.text().trimmed();
}

// Puts a rate found in the table into both the line and the box, so that the percentage, the code
// and the text shown agree.
void IMPOSTA_ALIQUOTA(QComboBox* combo, const REC_TABELLA& aliquota, REC_DETTAGLIO& riga)
{
    const QString voce = VOCE_ALIQUOTA(aliquota);
    riga.ALIQUOTA_IVA = aliquota.DOUBL[0];
    riga.CODICE_IVA.setText(voce.left(righe::LUNGHEZZA_CODICE_IVA));
    // An entry not in the list gives index -1, which selects nothing. The text is set after the
    // index because changing the index of an editable box rewrites its text.
    combo->setCurrentIndex(combo->findText(voce));
    combo->setEditText(voce);
}

// Looks up the first 20 characters of the box in the rate table. When they are found
// IMPOSTA_ALIQUOTA completes the line and the box; when not, the box is left holding one space,
// the line has the code looked for and its percentage is not touched.
bool CERCA_ALIQUOTA(QComboBox* combo, REC_DETTAGLIO& riga)
{
    const QString codice = combo->currentText().left(righe::LUNGHEZZA_CODICE_IVA);
    riga.CODICE_IVA.setText(codice);
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.STR200.setText(codice);
    // The box is emptied only after its code has been read, and before the search, so an unknown
    // code does not keep an old description beside it.
    combo->setCurrentIndex(-1);
    combo->setEditText(QStringLiteral(" "));
    RIEMPI_SPAZI_TABELLA(chiave);
    const auto trovata = dati::CERCA_TABELLA(1, chiave, righe::tabellaDatiGenerali(righe::ALIQUOTE_IVA)).trovato;
    if (!trovata)
        return false;
    IMPOSTA_ALIQUOTA(combo, trovata->record, riga);
    return true;
}

// Checks the account typed against a table and shows its description. An account that is not there
// is removed from the field and set to 0 in the line, so an unknown number does not stay behind
// the warning text.
void CONTROLLA_CONTO(ui::NumberEdit* campo, ui::TextEdit* descrizione, const QString& tabella, double& conto)
{
    // Accounts are numbers with decimals: the search key is rounded to four, the same four with
    // which the accounts are written into the field.
    conto = numeri::ARROTONDA(numeri::TESTO_A_REALE(campo->text(), 5), 4);
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.DOUBL[0] = conto;
    const auto trovato = dati::CERCA_TABELLA(2, chiave, righe::tabellaDatiGenerali(tabella)).trovato;
    if (trovato) {
        descrizione->setText(trovato->record.STR200.text());
        return;
    }
    descrizione->setText(QStringLiteral("NESSUN PIANO DEI CONTI SELEZIONATO"));
    campo->clear();
    conto = 0;
}

// Lets the clerk pick an account from the table. The choice comes back in ID_SCELTO and the record
// in TABELLA_TROVATA, both globals. Declining leaves the fields as they were, while an id not
// found empties them. Only the fields are set here: the line takes the account when the field is
// read.
void SCEGLI_CONTO(ui::NumberEdit* campo, ui::TextEdit* descrizione, const QString& tabella)
{
    const QString conti = righe::tabellaDatiGenerali(tabella);
    if (!SCEGLI_DA_ELENCO(conti))
        return;
    std::int32_t posizione = 0;
    if (CERCA_TABELLA_PER_ID(ID_SCELTO, conti, posizione)) {
        campo->setText(numeri::FORMATTA_NUMERO(0, 4, TABELLA_TROVATA.DOUBL[0]));
        descrizione->setText(TABELLA_TROVATA.STR200.text());
    } else {
        campo->clear();
        descrizione->clear();
    }
}

// Gives nothing both when the choice is declined and when the chosen id is not in the list, so
// callers need a single test.
std::optional<REC_ARTICOLO> SCEGLI_ARTICOLO(const QString& elenco)
{
    if (!SCEGLI_DA_ELENCO(elenco))
        return std::nullopt;
    const auto trovato = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, elenco);
    if (!trovato)
        return std::nullopt;
    return trovato->record;
}

// Text for the screen alone, with the unit after the description; cercaArticolo replaces it with
// the plain description when the code field is left.
QString ARTICOLO_SCELTO(const REC_ARTICOLO& articolo)
{
    return articolo.DESCRIZIONE.text().trimmed() + QStringLiteral("   u.m. ") + articolo.UNITA_MISURA.text().trimmed();
}

// Builds a new line from an article's code by copying its default line. Gives nothing when the
// code belongs to no article.
std::optional<REC_DETTAGLIO> dati::RIGA_DI_ARTICOLO(const QString& codice)
{
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    chiave.CODICE.setText(codice.trimmed());
    const dati::Codifica codifica = dati::CERCA_CODIFICA(chiave);
    if (!codifica.articolo)
        return std::nullopt;
    REC_DETTAGLIO d = codifica.descrizione;
    // an article without its default line still gives the line its code and class
    if (d.CODICE.text().trimmed().isEmpty()) {
        const REC_ARTICOLO& a = *codifica.articolo;
        d.CODICE = a.CODICE;
        d.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
        d.DESCRIZIONE.setText(a.DESCRIZIONE.text().trimmed());
        d.UNITA_MISURA.setText(a.UNITA_MISURA.text().trimmed());
    }
    return d;
}

// Completes the rules, builds the fields they ask for and connects the handlers. Fields such as
// QURESO, DETRAI and IDDETTAGLIO are made under some rules only, which is why other methods test
// those pointers before using them.
RigheDigitate::RigheDigitate(ui::Form& form, QWidget* pagina, RegoleRighe regole)
    : m_regole(std::move(regole))
{
    // The missing rules get defaults because the handlers call them without testing. These two
    // hold the form by reference, so the form must outlive this object.
    if (!m_regole.ignora)
        m_regole.ignora = [&form] { return form.untouched(); };
    if (!m_regole.smettiDiIgnorare)
        m_regole.smettiDiIgnorare = [&form] { form.setUntouched(false); };
    if (!m_regole.codiceRiga)
        m_regole.codiceRiga = [](std::int32_t) { return QStringLiteral("+"); };
    // Costs have no gifts, so the quantity alone decides whether one is listed.
    if (m_regole.righeSpese && !m_regole.elencata)
        m_regole.elencata = [](const REC_DETTAGLIO& d) { return d.QUANTITA > 0; };

    m_layout = new QVBoxLayout(pagina);
    Label_NDETT = ui::named(
        new QLabel(QStringLiteral("(per modificare o cancellare un dettaglio richiama il numero corrispondente)")),
        "Label_NDETT");
    m_layout->addWidget(Label_NDETT);

    ui::FieldColumn campi(new QFormLayout);
    NDETT = campi.number("NDETT", QStringLiteral("Dettaglio n°"), 60, {false, ui::Sign::WhenEmpty});
    BELENCA = ui::makeButton(pagina, "BELENCA", QStringLiteral("&Elenca"), ui::Focus::None);
    campi.beside({BELENCA});
    if (m_regole.righeArticoli) {
        CODICE = campi.text("CODICE", QStringLiteral("Codice prodotto"), 200, 20, ui::TextCase::Upper);
        BCODICE = ui::makeButton(pagina, "BCODICE", QStringLiteral("..."), ui::Focus::None);
        BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
        BNCODICE = ui::makeButton(pagina, "BNCODICE", QStringLiteral("+"), ui::Focus::None);
        BNCODICE->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
        campi.beside({BCODICE, BNCODICE});
        connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
        connect(BNCODICE, &QPushButton::clicked, this, [this] { BNCODICEClick(); });
    }
    if (m_regole.righeDaDocumenti) {
        CODICE = campi.text("CODICE", QStringLiteral("Codice "), 200, 20);
        BARTICOLI = ui::makeButton(pagina, "BARTICOLI", QStringLiteral("tabella"), ui::Focus::None);
        campi.beside({BARTICOLI});
        CLOTTO = campi.text("CLOTTO", QStringLiteral("Lotto"), 200, 20);
        // Filled by the program, from a stored line or the table of services: they take neither
        // typing nor the focus.
        for (ui::TextEdit* campo : {CODICE, CLOTTO}) {
            campo->setReadOnly(true);
            campo->setFocusPolicy(Qt::NoFocus);
        }
        connect(BARTICOLI, &QPushButton::clicked, this, [this] { BARTICOLIClick(); });
    }
    if (m_regole.identificativi) {
        IDDETTAGLIO = campi.text("IDDETTAGLIO", QStringLiteral("Identificativi del dettaglio"), righe::LARGHEZZA_TESTI,
                                 80);
        IDDETTAGLIO->setReadOnly(true);
        IDDETTAGLIO->setFocusPolicy(Qt::NoFocus);
    }
    DESCOD = campi.text("DESCOD", QStringLiteral("Descrizione dettaglio"), righe::LARGHEZZA_TESTI, 250);
    UNIMIS = campi.text("UNIMIS", QStringLiteral("Unità di misura"), 100, 10);
    if (m_regole.righeArticoli) {
        // the description and the unit are the article's
        DESCOD->setReadOnly(true);
        DESCOD->setFocusPolicy(Qt::NoFocus);
        // Hidden rather than left out, because AZZERA_CAMPI_DETTAGLIO and MOSTRA_DETTAGLIO write
        // to it for every kind of line.
        ui::setRowVisible(campi.layout(), UNIMIS, false);
        CLOTTO = campi.text("CLOTTO", QStringLiteral("Lotto"), 200, 20, ui::TextCase::Upper);
        DATSCA = campi.date("DATSCA", QStringLiteral("Scadenza lotto"));
    }
    ALIIVA = campi.combo("ALIIVA", QStringLiteral("Al. IVA"), 320, true);
    IMPORT = campi.number("IMPORT", QStringLiteral("Imponibile unitario"), righe::LARGHEZZA_IMPORTI);
    SCONT1 = campi.number("SCONT1", QStringLiteral("Sconto %"), 80);
    SCONT2 = campi.number("SCONT2", QStringLiteral("+ ulteriore  Sconto %"), 80);
    QUANTI = campi.number("QUANTI", QStringLiteral("Quantità"), righe::LARGHEZZA_IMPORTI);
    OMAGGI = campi.number("OMAGGI", QStringLiteral("+ Omaggio"), righe::LARGHEZZA_IMPORTI);
    if (m_regole.conReso)
        QURESO = campi.number("QURESO", QStringLiteral("Quantità resa"), righe::LARGHEZZA_IMPORTI);
    if (m_regole.righeDaDocumenti) {
        Label_QUANTITA = ui::makeWarning(
            pagina, "Label_QUANTITA",
            m_regole.notaQuantita);
        // the fields below keep their place whether the note shows or not
        QSizePolicy posto = Label_QUANTITA->sizePolicy();
        posto.setRetainSizeWhenHidden(true);
        Label_QUANTITA->setSizePolicy(posto);
        Label_QUANTITA->hide();
        campi.layout()->addRow(Label_QUANTITA);
    }
    const bool acquisti = this->acquisti();
    if (acquisti && m_regole.righeSpese)
        campi.layout()->addRow(ui::named(
            new QLabel(QStringLiteral("Percentuale di deducibilità o detraibilità (l'una esclude l'altra):")),
            "Label_PERCENTUALI"));
    // esitoArticolo and CODICEExit use this field without testing it, so rules with righeArticoli
    // rely on acquisti() being true.
    if (acquisti)
        DEDUCI = campi.number("DEDUCI", QStringLiteral("Deducibile %"), 80);
    if (acquisti && m_regole.righeSpese)
        DETRAI = campi.number("DETRAI", QStringLiteral("Detraibile %"), 80);
    PNCNVN = campi.number(acquisti ? "PNCNAC" : "PNCNVN", QStringLiteral("Piano dei conti"), 100);
    PNCNVN->setMaxLength(8);
    BPNCNVN = ui::makeButton(pagina, acquisti ? "BPNCNAC" : "BPNCNVN", QStringLiteral("&Elenca"), ui::Focus::None);
    DPNCNVN = ui::named(new ui::TextEdit, acquisti ? "DPNCNAC" : "DPNCNVN");
    DPNCNVN->setReadOnly(true);
    DPNCNVN->setFocusPolicy(Qt::NoFocus);
    DPNCNVN->setMinimumWidth(300);
    campi.beside({BPNCNVN, DPNCNVN});
    ANNOTA = campi.text("ANNOTA", QStringLiteral("Note aggiuntive"), righe::LARGHEZZA_TESTI, 250);
    m_layout->addLayout(campi.layout());
    m_campi = campi.layout();
    // Second names for the same three widgets, not other widgets: what is done through PNCNVN
    // holds for a purchase too.
    if (acquisti) {
        PNCNAC = PNCNVN;
        BPNCNAC = BPNCNVN;
        DPNCNAC = DPNCNVN;
    }
    IVAOMA = ui::named(new QCheckBox(m_regole.didascaliaOmaggio), "IVAOMA");
    m_layout->addWidget(IVAOMA);
    // The line is checked as soon as the button gets the focus; the deletion
    // takes no focus, so the number may change after the line was shown.
    m_layout->addLayout(ui::buttonRow(
        pagina,
        {{&BCONFdett, "BCONFdett", QStringLiteral("&Conferma dettaglio"), [this] { BCONFdettClick(); },
          ui::Focus::Takes, [this] { return BCONFdettEnter(); }},
         {&BCADE, "BCADE", QStringLiteral("Cance&lla dettaglio"), [this] { BCADEClick(); }, ui::Focus::None},
         ui::stretch()}));
    // Stays hidden until MOSTRA_DETTAGLIO shows a stored line that may be deleted.
    BCADE->hide();

    if (m_regole.righeArticoli && m_regole.righeSpese) {
        // a cost keeps no lot and has no gifts
        for (QWidget* campo : std::initializer_list<QWidget*>{CLOTTO, DATSCA, OMAGGI})
            ui::setRowVisible(m_campi, campo, false);
        IVAOMA->hide();
        ui::setFocusOrder({NDETT, CODICE, QUANTI, ALIIVA, IMPORT, SCONT1, SCONT2, DEDUCI, DETRAI, PNCNVN, ANNOTA,
                           BCONFdett});
    } else if (m_regole.righeArticoli)
        ui::setFocusOrder({NDETT, CODICE, CLOTTO, DATSCA, QUANTI, OMAGGI, ALIIVA, IMPORT, SCONT1, SCONT2, DEDUCI, PNCNVN,
                           ANNOTA, IVAOMA, BCONFdett});
    else if (QURESO)
        ui::setFocusOrder({NDETT, DESCOD, UNIMIS, ALIIVA, IMPORT, SCONT1, SCONT2, QUANTI, OMAGGI, QURESO, PNCNVN, ANNOTA,
                           IVAOMA, BCONFdett});
    else
        ui::setFocusOrder(
            {NDETT, DESCOD, UNIMIS, ALIIVA, IMPORT, SCONT1, SCONT2, QUANTI, OMAGGI, PNCNVN, ANNOTA, IVAOMA, BCONFdett});
    ui::onEnter(NDETT, [this] { NDETTEnter(); });
    ui::onExit(NDETT, [this] { NDETTExit(); });
    ui::onEnter(ALIIVA, [this] { ALIIVAEnter(); });
    ui::onExit(ALIIVA, [this] { ALIIVAExit(); });
    ui::onExit(PNCNVN, [this] { PNCNVNExit(); });
    if (m_regole.righeArticoli) {
        ui::onExit(CODICE, [this] { CODICEExit(); });
        ui::onExit(CLOTTO, [this] { CLOTTOExit(); });
        ui::onExit(DATSCA, [this] { DATSCAExit(); });
    }
    connect(BELENCA, &QPushButton::clicked, this, [this] { BELENCAClick(); });
    connect(BPNCNVN, &QPushButton::clicked, this, [this] { BPNCNVNClick(); });
    // The page's last child, so it goes after its fields: a field that loses the
    // focus as it goes still finds its handler's object.
    setParent(pagina);
}

QWidget* RigheDigitate::primoCampo() const
{
    return NDETT;
}

// Disabling has an effect on the data too: esitoDettaglio reads the returned quantity only while
// the field is enabled.
void RigheDigitate::ABILITA_RESO(bool abilitato)
{
    if (QURESO)
        QURESO->setEnabled(abilitato);
}

// The guard of the focus handlers: while it is true, moving between fields neither checks nor
// shows anything. The check made by the confirm button does not ask it.
bool RigheDigitate::ignorando() const
{
    return m_regole.ignora();
}

void RigheDigitate::CARICA_ALIQUOTE()
{
    QStringList voci;
    OPERAZIONE_PROTETTA([&] {
        for (const REC_TABELLA& aliquota :
             files::readRecords<REC_TABELLA>(righe::tabellaDatiGenerali(righe::ALIQUOTE_IVA)))
            voci << VOCE_ALIQUOTA(aliquota);
    });
    ui::setComboLines(ALIIVA, voci);
    // No rate is preselected, so a new line does not take the first of the table without the clerk
    // noticing.
    ALIIVA->setCurrentIndex(-1);
    ALIIVA->setEditText(QString());
}

// Rewrites the numbered list from the working lines and returns how many it holds. The order is
// kept and the unlisted lines leave no gap: with IDs 4, 7 and 9, where 7 has no quantity, number 2
// is the line with ID 9. Without a filter, rigaPresente decides.
std::int32_t dati::SCRIVI_ELENCO_DETTAGLI(std::vector<REC_DETTAGLIO> righe,
                                          const std::function<bool(const REC_DETTAGLIO&)>& elencata)
{
    std::erase_if(righe, [&](const REC_DETTAGLIO& d) { return elencata ? !elencata(d) : !righe::rigaPresente(d); });
    files::writeRecords(FILE_TEMP(righe::ELENCO_DETTAGLI), righe);
    return static_cast<std::int32_t>(righe.size());
}

// Rewrites the list and proposes the first free number: with three lines listed NDETT shows 4,
// which LEGGI_NUMERO_DETTAGLIO takes as a new line.
void RigheDigitate::ELENCA_DETTAGLI()
{
    m_conteggio = dati::SCRIVI_ELENCO_DETTAGLI(files::readRecords<REC_DETTAGLIO>(FILE_TEMP(righe::DETTAGLI)),
                                               m_regole.elencata)
                  + 1;
    NDETT->setText(QString::number(m_conteggio));
}

// Tells whether the quantities of a stored line may be typed over. They always may unless the
// rules tie quantities to source documents; then the rule `digitata` decides if given, otherwise
// the line's class.
bool RigheDigitate::quantitaModificabili(const REC_DETTAGLIO& riga) const
{
    if (m_regole.righeDaDocumenti && m_regole.quantitaDaDocumenti && m_regole.digitata)
        return m_regole.digitata(riga);
    return !m_regole.righeDaDocumenti || !m_regole.quantitaDaDocumenti
           || riga.TIPO_ARTICOLO > righe::ULTIMA_CLASSE_DA_DOCUMENTO;
}

// Decides in the same order as quantitaModificabili, with a limit one class higher: without the
// rule `digitata`, a tied line of class 10 may change its quantity but not be deleted, one of
// class 11 may do both.
bool RigheDigitate::cancellabile(const REC_DETTAGLIO& riga) const
{
    if (m_regole.righeDaDocumenti && m_regole.quantitaDaDocumenti && m_regole.digitata)
        return m_regole.digitata(riga);
    return !m_regole.righeDaDocumenti || !m_regole.quantitaDaDocumenti
           || riga.TIPO_ARTICOLO > righe::ULTIMA_CLASSE_NON_CANCELLABILE;
}

// Opens or locks the quantities and the table of services. The early return is needed because
// BARTICOLI and Label_QUANTITA exist only with righeDaDocumenti.
void RigheDigitate::rigaDigitata(bool digitata)
{
    if (!m_regole.righeDaDocumenti)
        return;
    QUANTI->setReadOnly(!digitata);
    OMAGGI->setReadOnly(!digitata);
    BARTICOLI->setEnabled(digitata);
    Label_QUANTITA->setVisible(!digitata);
}

void RigheDigitate::righeCambiate()
{
    if (m_regole.righeCambiate)
        m_regole.righeCambiate();
}

// Brings the fields back to those of a new line and forgets the line shown, so the delete button
// has nothing to act on. NDETT is left alone because it holds the number the clerk is working
// with.
void RigheDigitate::AZZERA_CAMPI_DETTAGLIO()
{
    BCADE->hide();
    // The line shown before may have locked the quantities.
    rigaDigitata(true);
    if (m_regole.righeDaDocumenti || m_regole.righeArticoli) {
        CODICE->clear();
        CLOTTO->clear();
    }
    if (DEDUCI)
        DEDUCI->clear();
    if (DETRAI)
        DETRAI->clear();
    if (IDDETTAGLIO)
        IDDETTAGLIO->clear();
    m_idInModifica = 0;
    m_numeroMostrato = 0;
    m_idMostrato = 0;
    // Forgetting the last line warned about lets the next one be warned about even if it is
    // identical.
    m_avvisata.clear();
    for (QLineEdit* campo : std::initializer_list<QLineEdit*> {DESCOD, UNIMIS, QUANTI, IMPORT, OMAGGI, SCONT1, SCONT2,
                                                               PNCNVN, DPNCNVN, ANNOTA})
        campo->clear();
    if (QURESO)
        QURESO->clear();
    // A cost starts from one piece, since esitoArticolo refuses a quantity of 0.
    if (m_regole.righeSpese)
        QUANTI->setText(QStringLiteral("1"));
    ALIIVA->setCurrentIndex(-1);
    ALIIVA->setEditText(QString());
    // a purchase's box keeps its state until a line is shown
    if (!m_regole.righeArticoli)
        IVAOMA->setChecked(OMAGGIO_CON_IVA);
}

// Turns the number in NDETT into a line. With three lines listed, 2 loads the record at index 1
// and its ID, while 4 or 9 leaves m_idInModifica at 0, which means a new line. Numbers of 0 or
// less also leave it at 0, and the checks refuse them through m_numero. A list file not there yet
// counts as empty.
void RigheDigitate::LEGGI_NUMERO_DETTAGLIO()
{
    files::RecordFile<REC_DETTAGLIO> elenco(FILE_TEMP(righe::ELENCO_DETTAGLI),
                                            files::RecordFileBase::IfMissing::ReadEmpty);
    m_conteggio = static_cast<std::int32_t>(elenco.count()) + 1;
    m_idInModifica = 0;
    m_numero = numeri::TESTO_A_INTERO(NDETT->text());
    if (m_numero > 0 && m_numero < m_conteggio) {
        DETTAGLIO = elenco.read(m_numero - 1);
        m_idInModifica = DETTAGLIO.ID;
    }
}

// Fills the fields from the line whose number is in NDETT. A number outside the list, or a failed
// read, only unlocks the quantities, leaving the fields ready for a new line.
void RigheDigitate::MOSTRA_DETTAGLIO()
{
    BCADE->hide();
    // Reset before the read, so that if it fails the delete button cannot act on the line shown
    // earlier.
    m_numeroMostrato = 0;
    m_idMostrato = 0;
    if (!OPERAZIONE_PROTETTA([this] { LEGGI_NUMERO_DETTAGLIO(); }) || m_idInModifica == 0) {
        rigaDigitata(true);
        return;
    }
    TOGLI_SPAZI_DETTAGLIO(DETTAGLIO);
    const REC_DETTAGLIO d = DETTAGLIO;
    if (m_regole.righeDaDocumenti || m_regole.righeArticoli) {
        CODICE->setText(d.CODICE.text());
        CLOTTO->setText(d.LOTTO.text());
    }
    if (m_regole.righeArticoli) {
        mostraLotto(d.TIPO_ARTICOLO);
        if (d.SCADENZA_LOTTO > 0)
            DATSCA->setDayCount(d.SCADENZA_LOTTO);
    }
    if (DEDUCI)
        DEDUCI->setText(righe::numeroMostrato(d.PERC_DEDUCIBILE, true));
    if (DETRAI)
        DETRAI->setText(righe::numeroMostrato(d.PERC_DETRAIBILE, true));
    if (IDDETTAGLIO) {
        QString identificativi = QStringLiteral("codice: ") + d.CODICE.text() + QLatin1Char(' ');
        if (!d.LOTTO.text().isEmpty())
            identificativi += QStringLiteral("- lotto: ") + d.LOTTO.text() + QLatin1Char(' ');
        IDDETTAGLIO->setText(identificativi);
    }
    DESCOD->setText(d.DESCRIZIONE.text());
    UNIMIS->setText(d.UNITA_MISURA.text());
    ALIIVA->setEditText(d.CODICE_IVA.text());
    // The quantity shows its 0 because a line made of gifts alone is valid; the number fields
    // after it are blank at 0.
    QUANTI->setText(righe::numeroMostrato(d.QUANTITA, false));
    OMAGGI->setText(righe::numeroMostrato(d.OMAGGI, true));
    if (QURESO)
        QURESO->setText(righe::numeroMostrato(d.RESO, true));
    IMPORT->setText(righe::numeroMostrato(d.PREZZO, true));
    SCONT1->setText(righe::numeroMostrato(d.SCONTO1, true));
    SCONT2->setText(righe::numeroMostrato(d.SCONTO2, true));
    PNCNVN->setText(numeri::FORMATTA_NUMERO(0, 4, acquisti() ? d.CONTO_ACQUISTI : d.CONTO_VENDITE));
    ANNOTA->setText(d.NOTE.text());
    // The lookups complete what the stored line shows: the rate gets its description beside the
    // code, the account its own. A code no longer in the table leaves the box blank, and the rate
    // is asked for at confirmation.
    OPERAZIONE_PROTETTA([this] {
        cercaAliquota();
        CONTROLLA_CONTO_RICAVI();
    });
    // a line without the flag shows it unticked, whatever the default of a new
    // line
    IVAOMA->setChecked(d.IVA_OMAGGI == 1);
    // Recorded once the fields are filled: from here on BCADEClick may delete this line, provided
    // the number in NDETT is still the same.
    m_numeroMostrato = m_numero;
    m_idMostrato = m_idInModifica;
    rigaDigitata(quantitaModificabili(d));
    // Must follow rigaDigitata, whose settings it overrides: with these rules the table of
    // services is open to service lines only, and a line of another class shows the note with its
    // own limits.
    if (m_regole.notaLimiti && m_regole.righeDaDocumenti) {
        const bool servizio = d.TIPO_ARTICOLO == TIPO_ARTICOLO::SV;
        BARTICOLI->setEnabled(servizio);
        Label_QUANTITA->setVisible(!servizio);
        if (!servizio)
            Label_QUANTITA->setText(m_regole.notaLimiti(d));
    }
    BCADE->setVisible(cancellabile(d));
}

bool RigheDigitate::cercaAliquota()
{
    return CERCA_ALIQUOTA(ALIIVA, DETTAGLIO_IN_MODIFICA);
}

// Passes without a lookup while the guard is on or the box is disabled. An operation that fails
// counts as a rate not found.
bool RigheDigitate::CONTROLLA_ALIQUOTA()
{
    if (ignorando() || !ALIIVA->isEnabled())
        return true;
    bool trovata = false;
    OPERAZIONE_PROTETTA([&] { trovata = cercaAliquota(); });
    return trovata;
}

const QString& RigheDigitate::tabellaConti() const
{
    return acquisti() ? righe::CONTI_COSTI : righe::CONTI_RICAVI;
}

// Returns a reference, so the same call serves to read the account and to write it, on the
// purchase or the sales side of the line.
double& RigheDigitate::contoDellaRiga(REC_DETTAGLIO& riga) const
{
    return acquisti() ? riga.CONTO_ACQUISTI : riga.CONTO_VENDITE;
}

// Takes the account as typed, without searching the table: that search belongs to leaving the
// field, in PNCNVNExit.
void RigheDigitate::LEGGI_CONTO_RICAVI()
{
    contoDellaRiga(DETTAGLIO_IN_MODIFICA) = numeri::ARROTONDA(numeri::TESTO_A_REALE(PNCNVN->text(), 5), 4);
}

void RigheDigitate::CONTROLLA_CONTO_RICAVI()
{
    CONTROLLA_CONTO(PNCNVN, DPNCNVN, tabellaConti(), contoDellaRiga(DETTAGLIO_IN_MODIFICA));
}

// Reads price and discounts, and tells whether both discounts are valid. A disabled field is
// skipped and the line keeps the value it had, which for an article is that of its default line.
bool RigheDigitate::leggiPrezzo(REC_DETTAGLIO& d) const
{
    if (IMPORT->isEnabled())
        d.PREZZO = numeri::TESTO_A_REALE(IMPORT->text(), 5);
    if (SCONT1->isEnabled())
        d.SCONTO1 = numeri::TESTO_A_REALE(SCONT1->text(), 5);
    if (SCONT2->isEnabled())
        d.SCONTO2 = numeri::TESTO_A_REALE(SCONT2->text(), 5);
    // a discount beyond 100 would make the line, and the document, negative
    return PERCENTUALE_VALIDA(d.SCONTO1) && PERCENTUALE_VALIDA(d.SCONTO2);
}

// Rebuilds DETTAGLIO_IN_MODIFICA from the fields and returns the code of the first check that
// fails. It shows no message and moves no focus; CONTROLLA_DETTAGLIO does that from the code
// returned. Lines of articles follow their own path in esitoArticolo.
int RigheDigitate::esitoDettaglio()
{
    if (m_regole.righeArticoli)
        return esitoArticolo();
    LEGGI_NUMERO_DETTAGLIO();
    if (m_numero <= 0)
        return MANCA_NUMERO;
    REC_DETTAGLIO& d = DETTAGLIO_IN_MODIFICA;
    // Starts from a cleared record, so nothing of the line checked before gets into this one.
    AZZERA_DETTAGLIO(d);
    // The limit rules receive this record alone, so what no field shows is copied from the stored
    // line for them. BCONFdettClick does not write these values back when it rewrites a line.
    if (m_regole.rifiutoLimiti || m_regole.avvisoLimiti) {
        // a new line is a service, bound by nothing
        d.TIPO_ARTICOLO = m_idInModifica != 0 ? DETTAGLIO.TIPO_ARTICOLO : TIPO_ARTICOLO::SV;
        d.QUANTITA_RIF = m_idInModifica != 0 ? DETTAGLIO.QUANTITA_RIF : 0;
        d.OMAGGI_RIF = m_idInModifica != 0 ? DETTAGLIO.OMAGGI_RIF : 0;
        d.DISPONIBILE = m_idInModifica != 0 ? DETTAGLIO.DISPONIBILE : 0;
        // where the line comes from decides whether it is bound
        d.TIPO_DOC_ORIGINE = m_idInModifica != 0 ? DETTAGLIO.TIPO_DOC_ORIGINE : 0;
    }
    d.DESCRIZIONE.setText(DESCOD->text());
    d.UNITA_MISURA.setText(UNIMIS->text());
    d.QUANTITA = numeri::TESTO_A_REALE(QUANTI->text(), 5);
    d.OMAGGI = numeri::TESTO_A_REALE(OMAGGI->text(), 5);
    if (QURESO && QURESO->isEnabled())
        d.RESO = numeri::TESTO_A_REALE(QURESO->text(), 5);
    // Returned goods count against the line: 5 sold, 1 gift and 6 returned leave 0 and are
    // refused, while 5 returned leave 1 and pass.
    if (!righe::rigaPresente(d) || d.QUANTITA + d.OMAGGI - d.RESO <= 0)
        return MANCA_QUANTITA;
    // the code is looked up whatever the guard flag: the line saved needs it
    if (ALIIVA->isEnabled() && !cercaAliquota())
        return MANCA_ALIQUOTA;
    if (DEDUCI)
        d.PERC_DEDUCIBILE = numeri::TESTO_A_REALE(DEDUCI->text(), 5);
    if (!leggiPrezzo(d))
        return SCONTO_NON_VALIDO;
    LEGGI_CONTO_RICAVI();
    d.NOTE.setText(ANNOTA->text());
    // A ticked box that is disabled counts as unticked.
    d.IVA_OMAGGI = IVAOMA->isChecked() && IVAOMA->isEnabled() ? 1 : 0;
    // Asked last, so the rule sees the line with its quantities, rate and price already read.
    if (m_regole.rifiutoLimiti && !m_regole.rifiutoLimiti(d).isEmpty())
        return OLTRE_I_LIMITI;
    return DETTAGLIO_VALIDO;
}

// Checks the line and, if something is missing, tells the clerk and moves the focus to the field
// concerned. An operation that fails returns MANCA_NUMERO straight away, without the message about
// the number, so the line is not taken as valid.
int RigheDigitate::CONTROLLA_DETTAGLIO()
{
    int esito = MANCA_NUMERO;
    if (!OPERAZIONE_PROTETTA([&] { esito = esitoDettaglio(); }))
        return MANCA_NUMERO;
    // If the clerk declines, the outcome stays DUE_PERCENTUALI and falls into the default case
    // below: TIENI_DEDUCIBILE has already moved the focus.
    if (esito == DUE_PERCENTUALI && TIENI_DEDUCIBILE())
        esito = DETTAGLIO_VALIDO;
    // This warning does not stop the line. The check runs each time the button gets the focus, so
    // the bytes of the line last warned about are kept: confirming the same line again is silent,
    // while going from 12 pieces to 13 warns anew if the rule still objects.
    if (esito == DETTAGLIO_VALIDO && m_regole.avvisoLimiti) {
        const QString avviso = m_regole.avvisoLimiti(DETTAGLIO_IN_MODIFICA);
        const std::string riga(reinterpret_cast<const char*>(&DETTAGLIO_IN_MODIFICA), sizeof(REC_DETTAGLIO));
        if (!avviso.isEmpty() && riga != m_avvisata)
            ui::information(avviso);
        m_avvisata = avviso.isEmpty() ? std::string() : riga;
    }
    switch (esito) {
    case MANCA_NUMERO:
        NDETT->setFocus();
        ui::information(QStringLiteral("Indica il numero del dettaglio"));
        break;
    case MANCA_QUANTITA:
        ui::information(QStringLiteral("La quantità deve essere maggiore di zero"));
        QUANTI->setFocus();
        break;
    case MANCA_ALIQUOTA:
        ui::information(QStringLiteral("Specifica l'aliquota IVA"));
        ALIIVA->setFocus();
        break;
    case SCONTO_NON_VALIDO:
        ui::information(QStringLiteral("Sconto non valido: indica un valore da 0 a 100"));
        (PERCENTUALE_VALIDA(DETTAGLIO_IN_MODIFICA.SCONTO1) ? SCONT2 : SCONT1)->setFocus();
        break;
    case MANCA_ARTICOLO:
        if (m_regole.righeSpese)
            ui::information(QStringLiteral("Codice di spesa obbligatorio"));
        CODICE->setFocus();
        break;
    case MANCA_LOTTO:
        // No message here, because regolaLotto has already shown its own.
        CODICE->setFocus();
        break;
    case MANCA_SCADENZA:
        DATSCA->setFocus();
        break;
    case OLTRE_I_LIMITI:
        // The rule is asked a second time for its text; the record has not changed since it
        // refused it.
        ui::information(m_regole.rifiutoLimiti(DETTAGLIO_IN_MODIFICA));
        QUANTI->setFocus();
        break;
    default:
        break;
    }
    return esito;
}

// Entering the number starts a new entry by clearing the fields. When the rule on the document's
// heading refuses, they are left as they are.
void RigheDigitate::NDETTEnter()
{
    if (ignorando())
        return;
    if (!m_regole.controllaTestata || m_regole.controllaTestata()) {
        AZZERA_CAMPI_DETTAGLIO();
        m_idInModifica = 0;
    }
}

void RigheDigitate::NDETTExit()
{
    if (!ignorando())
        MOSTRA_DETTAGLIO();
}

// Picks a line from the list and shows it. `posizione` counts from 1, so 0 stands for no line: the
// choice was declined or its id was not found, in which case the list is written again from the
// working lines.
void RigheDigitate::BELENCAClick()
{
    std::int32_t posizione = 0;
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        const QString elenco = FILE_TEMP(righe::ELENCO_DETTAGLI);
        if (!SCEGLI_DA_ELENCO(elenco))
            return;
        if (!CERCA_DETTAGLIO_PER_ID(ID_SCELTO, elenco, posizione)) {
            posizione = 0;
            ELENCA_DETTAGLI();
        }
    });
    if (!fatto || posizione == 0) {
        NDETT->setFocus();
        return;
    }
    NDETT->setText(QString::number(posizione));
    DESCOD->setFocus();
    // Called directly because NDETTExit shows the line only if the focus was in NDETT and the
    // guard is off.
    MOSTRA_DETTAGLIO();
}

// The list drops down under the field while the code is typed into it.
void RigheDigitate::ALIIVAEnter()
{
    if (!ignorando())
        ui::dropDownWhileTyping(ALIIVA);
}

void RigheDigitate::ALIIVAExit()
{
    // Sends the clerk back to the box until the rate is in the table.
    if (!ignorando() && !CONTROLLA_ALIQUOTA())
        ALIIVA->setFocus();
}

void RigheDigitate::PNCNVNExit()
{
    if (!ignorando())
        OPERAZIONE_PROTETTA([this] { CONTROLLA_CONTO_RICAVI(); });
}

void RigheDigitate::BPNCNVNClick()
{
    // The guard is lifted first, so that leaving the account field afterwards runs PNCNVNExit,
    // which checks the account and stores it in the line.
    m_regole.smettiDiIgnorare();
    OPERAZIONE_PROTETTA([this] { SCEGLI_CONTO(PNCNVN, DPNCNVN, tabellaConti()); });
    PNCNVN->setFocus();
}

// Leaves the checked line in DETTAGLIO_IN_MODIFICA. The click saves that record without checking
// it again, so this must have run on the current fields first.
bool RigheDigitate::BCONFdettEnter()
{
    return CONTROLLA_DETTAGLIO() == DETTAGLIO_VALIDO;
}

// A new line goes at the end with the next id; an existing one is rewritten in
// place, keeping what the line editor does not edit.
void RigheDigitate::BCONFdettClick()
{
    RIEMPI_SPAZI_DETTAGLIO(DETTAGLIO_IN_MODIFICA);
    // Taken by value before anything is written: the record and the id are shared with the lookups
    // and the focus handlers, and clearing the fields resets the id.
    const REC_DETTAGLIO riga = DETTAGLIO_IN_MODIFICA;
    const std::int32_t idInModifica = m_idInModifica;
    const QString codice = m_regole.righeDaDocumenti ? CODICE->text() : QString();
    OPERAZIONE_PROTETTA([&] {
        ESEGUI_IN_UNITA(QStringLiteral("Conferma dettaglio"), [&] {
            files::RecordFile<REC_DETTAGLIO> dettagli(FILE_TEMP(righe::DETTAGLI));
            const auto tutti = dettagli.view();
            if (idInModifica < 1) {
                // The highest ID is sought in the working file, because the numbered list may
                // leave lines out: IDs 4, 9 and 7 give 9.
                std::int32_t massimo = 0;
                for (std::size_t i = 0; i < tutti.size(); ++i)
                    massimo = std::max(massimo, tutti[i].ID);
                REC_DETTAGLIO nuova = riga;
                nuova.ID = dati::prossimoId(massimo, dettagli.path());
                if (m_regole.righeArticoli) {
                    // the article's line as built
                } else if (m_regole.righeDaDocumenti) {
                    nuova.CODICE.setText(codice);
                    nuova.TIPO_ARTICOLO = TIPO_ARTICOLO::RIGA_MANUALE;
                } else {
                    nuova.CODICE.setText(m_regole.codiceRiga(nuova.ID));
                    nuova.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
                }
                // The rule runs when ID, code and class are already set, so it can replace the
                // last two before the line is stored.
                if (m_regole.rigaNuova)
                    m_regole.rigaNuova(nuova);
                // Repeated because the code and the rule may have changed texts since the call at
                // the top.
                RIEMPI_SPAZI_DETTAGLIO(nuova);
                dettagli.append(nuova);
                return;
            }
            // The line is sought by ID, since its number in the list need not match its place in
            // this file. If the ID is no longer here, nothing is written.
            for (std::size_t i = 0; i < tutti.size(); ++i) {
                REC_DETTAGLIO d = tutti[i];
                if (d.ID != idInModifica)
                    continue;
                d.DESCRIZIONE = riga.DESCRIZIONE;
                d.UNITA_MISURA = riga.UNITA_MISURA;
                d.CODICE_IVA = riga.CODICE_IVA;
                d.ALIQUOTA_IVA = riga.ALIQUOTA_IVA;
                // Asked of the stored line, whose class and origin count; a locked line keeps its
                // own quantities whatever the fields held.
                if (quantitaModificabili(d)) {
                    d.QUANTITA = riga.QUANTITA;
                    d.OMAGGI = riga.OMAGGI;
                }
                if (m_regole.conReso)
                    d.RESO = riga.RESO;
                d.PREZZO = riga.PREZZO;
                d.SCONTO1 = riga.SCONTO1;
                d.SCONTO2 = riga.SCONTO2;
                if (m_regole.righeArticoli) {
                    d.CODICE = riga.CODICE;
                    d.TIPO_ARTICOLO = riga.TIPO_ARTICOLO;
                    d.LOTTO = riga.LOTTO;
                    d.SCADENZA_LOTTO = riga.SCADENZA_LOTTO;
                }
                if (m_regole.righeSpese)
                    d.PERC_DETRAIBILE = riga.PERC_DETRAIBILE;
                // Only the account of this side is replaced; the stored line keeps the other one.
                if (acquisti()) {
                    d.PERC_DEDUCIBILE = riga.PERC_DEDUCIBILE;
                    d.CONTO_ACQUISTI = riga.CONTO_ACQUISTI;
                } else {
                    d.CONTO_VENDITE = riga.CONTO_VENDITE;
                }
                d.NOTE = riga.NOTE;
                d.IVA_OMAGGI = riga.IVA_OMAGGI;
                dettagli.write(static_cast<std::int64_t>(i), d);
                return;
            }
        });
        // Skipped if the save throws. The fields are cleared before ELENCA_DETTAGLI writes the
        // next free number in NDETT, and the rule about changed lines comes last, when the list
        // already matches the working file.
        NDETT->setFocus();
        AZZERA_CAMPI_DETTAGLIO();
        ELENCA_DETTAGLI();
        righeCambiate();
    });
    NDETT->setFocus();
}

// The line deleted is the one shown: a number changed since shows its own line
// and deletes nothing.
void RigheDigitate::BCADEClick()
{
    if (m_idMostrato == 0)
        return;
    if (numeri::TESTO_A_INTERO(NDETT->text()) != m_numeroMostrato) {
        MOSTRA_DETTAGLIO();
        return;
    }
    const std::int32_t id = m_idMostrato;
    OPERAZIONE_PROTETTA([&] {
        CANCELLA_DETTAGLIO_PER_ID(id, FILE_TEMP(righe::DETTAGLI));
        ELENCA_DETTAGLI();
        righeCambiate();
    });
    NDETT->setFocus();
    // NDETT may have had the focus all along, and then NDETTEnter does not run to clear the
    // fields.
    AZZERA_CAMPI_DETTAGLIO();
}

// A service of TEMP "CODIFICHE.TAB" for a typed line: its code, description and
// unit, the VAT code and the sales account of its default line.
void RigheDigitate::BARTICOLIClick()
{
    OPERAZIONE_PROTETTA([this] {
        const QString servizi = FILE_TEMP(righe::SERVIZI);
        if (!SCEGLI_DA_ELENCO(servizi))
            return;
        const auto trovato = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, servizi);
        if (!trovato)
            return;
        const REC_ARTICOLO& articolo = trovato->record;
        const REC_DETTAGLIO predefinita = dati::CARICA_DESCRIZIONE(articolo);
        CODICE->setText(articolo.CODICE.text().trimmed());
        DESCOD->setText(articolo.DESCRIZIONE.text().trimmed());
        UNIMIS->setText(articolo.UNITA_MISURA.text().trimmed());
        // The code has to be in the box first, because cercaAliquota reads it from there.
        ALIIVA->setEditText(predefinita.CODICE_IVA.text());
        cercaAliquota();
        if (DEDUCI)
            DEDUCI->setText(predefinita.PERC_DEDUCIBILE > 0 ? righe::numeroMostrato(predefinita.PERC_DEDUCIBILE, true)
                                                            : QString());
        const double conto = acquisti() ? predefinita.CONTO_ACQUISTI : predefinita.CONTO_VENDITE;
        // A service with no default account empties the field, so that the account of the one
        // chosen before does not remain.
        if (conto > 0) {
            PNCNVN->setText(numeri::FORMATTA_NUMERO(0, 4, conto));
            CONTROLLA_CONTO_RICAVI();
        } else {
            PNCNVN->clear();
            DPNCNVN->clear();
        }
    });
    DESCOD->setFocus();
}

// --- lines of articles ---

void RigheDigitate::mostraLotto(std::int32_t classe)
{
    const bool lotti = !m_regole.righeSpese && classe != TIPO_ARTICOLO::BS && classe != TIPO_ARTICOLO::SV;
    ui::setRowVisible(m_campi, CLOTTO, lotti);
    ui::setRowVisible(m_campi, DATSCA, lotti);
}

// Replaces the whole of DETTAGLIO_IN_MODIFICA with the article's default line, so whatever comes
// from the other fields must be read after it. An unknown code leaves the record as it was.
bool RigheDigitate::cercaArticolo()
{
    const auto riga = dati::RIGA_DI_ARTICOLO(CODICE->text());
    if (!riga)
        return false;
    REC_DETTAGLIO& d = DETTAGLIO_IN_MODIFICA;
    d = *riga;
    DESCOD->setText(d.DESCRIZIONE.text().trimmed());
    mostraLotto(d.TIPO_ARTICOLO);
    return true;
}

// Stores the lot for any class but requires it for MP alone. The class must already be in the
// record, which is why callers run cercaArticolo first.
bool RigheDigitate::regolaLotto()
{
    REC_DETTAGLIO& d = DETTAGLIO_IN_MODIFICA;
    d.LOTTO.setText(CLOTTO->text().trimmed());
    if (d.TIPO_ARTICOLO == TIPO_ARTICOLO::MP && d.LOTTO.text().trimmed().isEmpty()) {
        ui::information(QStringLiteral("Lotto obbligatorio"));
        return false;
    }
    return true;
}

// Without an expiry field there is nothing to check, and the line keeps the value it has. isHidden
// tells whether the field itself was hidden, which isVisible would not when the whole page is out
// of sight.
bool RigheDigitate::regolaScadenza()
{
    if (DATSCA->isHidden())
        return true;
    const auto data = DATSCA->dayCount();
    if (!data)
        return false;
    DETTAGLIO_IN_MODIFICA.SCADENZA_LOTTO = *data;
    return true;
}

// The check for lines of articles. It starts from the article's default line and lays the fields
// over it, so the order matters: cercaArticolo called later would wipe out what had been read.
// What no field supplies stays as in the default line.
int RigheDigitate::esitoArticolo()
{
    LEGGI_NUMERO_DETTAGLIO();
    if (m_numero <= 0)
        return MANCA_NUMERO;
    REC_DETTAGLIO& d = DETTAGLIO_IN_MODIFICA;
    AZZERA_DETTAGLIO(d);
    if (!cercaArticolo())
        return MANCA_ARTICOLO;
    if (m_regole.righeSpese) {
        // a cost has no lot expiry, gifts or gifts with VAT; the lot is the default line's
        d.SCADENZA_LOTTO = 0;
        d.OMAGGI = 0;
        d.IVA_OMAGGI = 0;
        d.QUANTITA = numeri::TESTO_A_REALE(QUANTI->text(), 5);
        if (d.QUANTITA <= 0)
            return MANCA_QUANTITA;
    } else {
        if (!regolaLotto())
            return MANCA_LOTTO;
        if (!regolaScadenza())
            return MANCA_SCADENZA;
        d.QUANTITA = numeri::TESTO_A_REALE(QUANTI->text(), 5);
        d.OMAGGI = numeri::TESTO_A_REALE(OMAGGI->text(), 5);
        if (!righe::rigaPresente(d))
            return MANCA_QUANTITA;
        d.IVA_OMAGGI = IVAOMA->isChecked() && IVAOMA->isEnabled() ? 1 : 0;
    }
    // Replaces the default line's rate with the one in the box; when the box is disabled the
    // default rate stays.
    if (ALIIVA->isEnabled() && !cercaAliquota())
        return MANCA_ALIQUOTA;
    if (m_regole.righeSpese)
        leggiPercentuali(d);
    else
        d.PERC_DEDUCIBILE = numeri::TESTO_A_REALE(DEDUCI->text(), 5);
    if (!leggiPrezzo(d))
        return SCONTO_NON_VALIDO;
    d.DESCRIZIONE.setText(DESCOD->text());
    LEGGI_CONTO_RICAVI();
    d.NOTE.setText(ANNOTA->text());
    // Comes last so that the question about the two percentages is put only for a line valid in
    // every other respect.
    if (m_regole.righeSpese && duePercentuali(d))
        return DUE_PERCENTUALI;
    return DETTAGLIO_VALIDO;
}

// Reads the two percentages of a cost with two decimals. One above 100 is brought down to 100 in
// the field as well, so the clerk sees what will be saved: 150 becomes 100.
void RigheDigitate::leggiPercentuali(REC_DETTAGLIO& d)
{
    const auto leggi = [](ui::NumberEdit* campo) {
        double valore = numeri::TESTO_A_REALE(campo->text(), righe::DECIMALI_PERCENTUALI);
        if (valore > righe::PERCENTUALE_MASSIMA) {
            valore = righe::PERCENTUALE_MASSIMA;
            campo->setText(QStringLiteral("100"));
        }
        return valore;
    };
    d.PERC_DEDUCIBILE = leggi(DEDUCI);
    d.PERC_DETRAIBILE = leggi(DETRAI);
}

// True when both percentages are set. They are read with two decimals, so the smallest that can be
// typed, 0.01, is already above the threshold of 0.001.
bool RigheDigitate::duePercentuali(const REC_DETTAGLIO& d)
{
    return d.PERC_DEDUCIBILE > righe::PERCENTUALE_MINIMA && d.PERC_DETRAIBILE > righe::PERCENTUALE_MINIMA;
}

// The one excludes the other and the registers apply only the deductible share:
// the clerk who typed the recoverable one beside it is told before it is dropped.
bool RigheDigitate::TIENI_DEDUCIBILE()
{
    REC_DETTAGLIO& d = DETTAGLIO_IN_MODIFICA;
    const QString testo =
        QStringLiteral("La riga ha sia \"Deducibile %\" %1 sia \"Detraibile %\" %2, ma l'una esclude l'altra.\n"
                       "Resta \"Deducibile %\" %1, la sola che i registri degli acquisti e la liquidazione IVA "
                       "applicano, e \"Detraibile %\" viene azzerata.\n\n"
                       "Confermi? Rispondi No per correggere le percentuali.")
            .arg(righe::numeroMostrato(d.PERC_DEDUCIBILE, false), righe::numeroMostrato(d.PERC_DETRAIBILE, false));
    // No is the preselected button, and any answer other than Yes keeps both percentages for
    // correction.
    if (ui::question(testo, {ui::Button::Yes, ui::Button::No}, ui::Button::No) != ui::Button::Yes) {
        DEDUCI->setFocus();
        return false;
    }
    // Both are cleared: the record because the click saves it, the field because a new check would
    // read it and ask again.
    d.PERC_DETRAIBILE = 0;
    DETRAI->clear();
    return true;
}

// Loads the article typed, or opens the table when there is none. A new line takes price,
// percentages, account and rate from the article's default line; a stored line keeps those it
// shows, even if its code was changed.
void RigheDigitate::CODICEExit()
{
    if (ignorando())
        return;
    bool trovato = false;
    if (!OPERAZIONE_PROTETTA([&] { trovato = cercaArticolo(); }))
        return;
    if (!trovato) {
        // a stored line without a code (a received invoice's line of no article)
        // is left as it is, to be deleted or given an article
        if (m_idMostrato > 0 && CODICE->text().trimmed().isEmpty())
            return;
        BCODICEClick();
        return;
    }
    // A copy is needed because CONTROLLA_CONTO_RICAVI, and cercaAliquota after it, write into the
    // same record while the defaults are still being used.
    const REC_DETTAGLIO predefinita = DETTAGLIO_IN_MODIFICA;
    OPERAZIONE_PROTETTA([&] {
        if (m_idMostrato == 0) {
            if (predefinita.PREZZO > 0)
                IMPORT->setText(numeri::FORMATTA_NUMERO(0, 0, predefinita.PREZZO));
            DEDUCI->setText(righe::numeroMostrato(predefinita.PERC_DEDUCIBILE, true));
            if (DETRAI)
                DETRAI->setText(righe::numeroMostrato(predefinita.PERC_DETRAIBILE, true));
            PNCNVN->setText(numeri::FORMATTA_NUMERO(0, 4, predefinita.CONTO_ACQUISTI));
            CONTROLLA_CONTO_RICAVI();
            ALIIVA->setEditText(predefinita.CODICE_IVA.text());
        }
        cercaAliquota();
    });
    if (m_regole.righeSpese)
        return;
    // The next field is the lot when the article's class has one, otherwise the quantity.
    if (!CLOTTO->isHidden())
        CLOTTO->setFocus();
    else
        QUANTI->setFocus();
}

// Searches the article again because regolaLotto needs the class of the code now in the field.
// That search may hide the lot, so visibility is tested afterwards, before the focus is sent back.
void RigheDigitate::CLOTTOExit()
{
    if (ignorando())
        return;
    bool superata = false;
    OPERAZIONE_PROTETTA([&] { superata = cercaArticolo() && regolaLotto(); });
    if (!superata && !CLOTTO->isHidden())
        CLOTTO->setFocus();
}

void RigheDigitate::DATSCAExit()
{
    if (!ignorando() && !regolaScadenza())
        DATSCA->setFocus();
}

void RigheDigitate::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        const QString elenco = m_regole.elencoArticoli ? m_regole.elencoArticoli() : FILE_TEMP(righe::SERVIZI);
        if (const auto articolo = SCEGLI_ARTICOLO(elenco)) {
            CODICE->setText(articolo->CODICE.text().trimmed());
            DESCOD->setText(ARTICOLO_SCELTO(*articolo));
        }
    });
    // With the focus back on the code, leaving it runs CODICEExit, which loads the chosen article
    // into the line.
    CODICE->setFocus();
}

void RigheDigitate::BNCODICEClick()
{
    // The new article comes back through this global: zeroing its ID first lets an ID above 0
    // after the form mean that one was created, and not be left from an earlier time.
    ARTICOLO_NUOVO.ID = 0;
    if (m_regole.righeSpese) {
        MODO_SCELTA = TIPO_ARTICOLO::SV;
        MOSTRA_FORM(QStringLiteral("FTAB_CODIFICHE"));
    } else {
        MOSTRA_FORM(QStringLiteral("FTAB_MENU_CODIFICHE"));
    }
    if (ARTICOLO_NUOVO.ID > 0)
        CODICE->setText(ARTICOLO_NUOVO.CODICE.text().trimmed());
    // Called even when no article came back from the form.
    if (m_regole.articoloCreato)
        m_regole.articoloCreato();
}
