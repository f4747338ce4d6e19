/*
 * Builds the pieces of a record chooser: fixed-width lines ending in the record's id, an editable
 * combo box in which a text equal to a line is a choice, the load of a year's list, and a form
 * base joining them for documents. Records go from a register through a filter into TEMP work
 * files and the combo box; a choice goes back from line text to id to a fresh read of the
 * register. The form's year of the list is shared state: register paths are built from it, and 0
 * means that no list stands.
 */
#include "stock/UKIT_SCELTA.h"

#include "core/UGLOBALI_NUMERI.h"
#include "core/ULISTVIEW.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "core/UKIT_FORM.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFormLayout>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kit_scelta {

constexpr int LARGHEZZA_RIGA_SCELTA = 92;
// Counted from 0: the text fills 0 to 91, a blank is at 92, the dash at 93, so the id starts at
// 94. RIGA_SCELTA writes this layout and ID_RIGA_SCELTA reads it, so the widths and this start
// must change together.
constexpr int INIZIO_ID_RIGA_SCELTA = 94; // characters 95 to 100
constexpr int LARGHEZZA_ID_RIGA_SCELTA = 6;
constexpr int RIGHE_MOSTRATE = 15;
constexpr int ALTEZZA_DETTAGLI = 90;

// The years whose registers the document choosers list.
constexpr int PRIMO_ANNO_DOCUMENTI = 2011;
// Both ends are accepted: 2011 and 2050 are valid years.
constexpr int ULTIMO_ANNO_DOCUMENTI = 2050;

} // namespace kit_scelta

QString RIGA_SCELTA(const QString& testo, std::int32_t id)
{
    // one string of its final length, written in place: a list builds thousands
    const QString numero = QString::number(id);
    const qsizetype testoMostrato = std::min<qsizetype>(testo.size(), kit_scelta::LARGHEZZA_RIGA_SCELTA);
    // Id 1234 has 4 digits, so 2 blanks go before it: the line is 92 + 2 + 2 + 4 = 100 characters
    // long and the digits stand at 96 to 99. With more than 6 digits the count would be negative;
    // it is held at 0 and the line grows instead.
    const qsizetype spaziId = std::max<qsizetype>(0, kit_scelta::LARGHEZZA_ID_RIGA_SCELTA - numero.size());
    QString riga(kit_scelta::LARGHEZZA_RIGA_SCELTA + 2 + spaziId + numero.size(), QLatin1Char(' '));
    QChar* c = riga.data();
    std::copy_n(testo.constData(), testoMostrato, c);
    c[kit_scelta::LARGHEZZA_RIGA_SCELTA + 1] = QLatin1Char('-');
    std::copy_n(numero.constData(), numero.size(), c + kit_scelta::LARGHEZZA_RIGA_SCELTA + 2 + spaziId);
    return riga;
}

// At most 6 characters are read back, so ids up to 999999 come back whole. The text must be a line
// laid out by RIGA_SCELTA; one of 94 characters or fewer leaves nothing to convert.
std::int32_t ID_RIGA_SCELTA(const QString& riga)
{
    return numeri::TESTO_A_INTERO(riga.mid(kit_scelta::INIZIO_ID_RIGA_SCELTA, kit_scelta::LARGHEZZA_ID_RIGA_SCELTA));
}

// The connections capture this object, not a copy of it, so it must stay at its address while the
// combo box can signal. The document chooser therefore builds it in place inside its optional.
ElencoScelta::ElencoScelta(QComboBox* combo, std::function<bool()> carica, std::function<void()> scelta)
    : m_combo(combo)
    , m_carica(std::move(carica))
    , m_scelta(std::move(scelta))
{
    m_combo->setMaxVisibleItems(kit_scelta::RIGHE_MOSTRATE);
    // QComboBox completes typed text in an editable field by default; that could turn a half-typed
    // text into a whole line, which testoCambiato would take for a choice.
    m_combo->setCompleter(nullptr);
    // The width no longer follows the contents, so lines of 100 characters do not stretch the
    // form.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QObject::connect(m_combo, &QComboBox::currentTextChanged, m_combo, [this] { testoCambiato(); });
    // Only the user's own pick in the list sends this signal, and it comes even when the same line
    // is picked again. The text change is signalled separately, so lines set by code or typed do
    // not load a record here.
    QObject::connect(m_combo, &QComboBox::activated, m_combo, [this] {
        if (!m_carica())
            m_combo->setFocus();
    });
    ui::onEnter(m_combo, [this] { m_combo->setEditText(QString()); });
}

bool ElencoScelta::controllaScelta()
{
    if (m_carica())
        return true;
    m_combo->setFocus();
    return false;
}

// Lines given here must carry their id as RIGA_SCELTA writes it, since idScelto reads it out of
// the text.
void ElencoScelta::carica(const QStringList& righe)
{
    // the lines change under the text: that is no choice of the user's
    m_caricando = true;
    ui::setComboLines(m_combo, righe);
    // Filling a combo box can make a line current; index -1 undoes that and also clears the edit
    // field.
    m_combo->setCurrentIndex(-1);
    m_caricando = false;
}

int ElencoScelta::riga() const
{
    return m_combo->findText(m_combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Goes by the text in the field, not by the current index: emptying the field leaves the index
// where it was, yet nothing is chosen any more.
std::optional<std::int32_t> ElencoScelta::idScelto() const
{
    const int r = riga();
    if (r < 0)
        return std::nullopt;
    return ID_RIGA_SCELTA(m_combo->itemText(r));
}

bool ElencoScelta::scegliDaLista(const QString& lavoro, const std::function<QString(const REC_ARTICOLO&)>& riga)
{
    return scegliDaLista(lavoro, [&](std::int32_t id) -> std::optional<QString> {
        const auto scelto = dati::CERCA_ARTICOLO_PER_ID(id, lavoro);
        if (!scelto)
            return std::nullopt;
        return riga(scelto->record);
    });
}

// ID_SCELTO is the picker's answer, and a negative value counts as no pick. True means that the
// text was put into the field, not that it matches a line of the combo box or that the record was
// loaded, so the caller still has to load it.
bool ElencoScelta::scegliDaLista(const QString& lavoro,
                                 const std::function<std::optional<QString>(std::int32_t)>& rigaDelId)
{
    if (!SCEGLI_DA_ELENCO(lavoro) || ID_SCELTO < 0)
        return false;
    const std::optional<QString> testo = rigaDelId(ID_SCELTO);
    if (!testo)
        return false;
    // Must be compared before the text is set; afterwards the two would be equal in every case.
    const bool giaScritta = m_combo->currentText() == *testo;
    m_combo->setEditText(*testo);
    // the same text again changes nothing in the field, but it is chosen again
    if (giaScritta)
        testoCambiato();
    return true;
}

// Runs at each change of the text, so a partly typed line ends at the search. On a full match the
// index is moved to the line, which leaves the text as it is, and then the owner's callback runs
// if one was given.
void ElencoScelta::testoCambiato()
{
    if (m_caricando)
        return;
    const int r = riga();
    if (r < 0)
        return;
    if (m_combo->currentIndex() != r)
        m_combo->setCurrentIndex(r);
    if (m_scelta)
        m_scelta();
}

std::optional<int> ANNO_SCELTA(const QString& testo, int primo, int ultimo)
{
    bool numero = false;
    // Only the first 4 characters count: "2024/25" gives 2024, while "20" gives 20 and is then
    // refused by the range.
    const int anno = testo.left(4).trimmed().toInt(&numero);
    if (!numero || anno < primo || anno > ultimo)
        return std::nullopt;
    return anno;
}

// The vector is taken by value because it is reversed and trimmed here. Trimming comes before the
// line is made, so the lines and the records in the .DAT file agree, in the same order; a line
// made again later from the work file then equals the one in the combo box.
QStringList SCRIVI_ELENCO_DOCUMENTI(std::vector<REC_DOCUMENTO> documenti,
                                    const std::function<QString(const REC_DOCUMENTO&)>& riga, const QString& nome)
{
    std::reverse(documenti.begin(), documenti.end());
    QStringList righe;
    righe.reserve(static_cast<qsizetype>(documenti.size()));
    files::TextWriter testo;
    for (REC_DOCUMENTO& d : documenti) {
        TOGLI_SPAZI_DOCUMENTO(d);
        righe << riga(d);
        testo.line(righe.back());
    }
    // the list's records and its lines, both or neither
    ESEGUI_IN_UNITA(QStringLiteral("ELENCO DEI DOCUMENTI DA SCEGLIERE"), [&] {
        files::writeRecords(FILE_TEMP(nome + QStringLiteral(".DAT")), documenti);
        testo.save(FILE_TEMP(nome + QStringLiteral(".TXT")));
    });
    return righe;
}

QStringList ELENCA_REGISTRO(const QString& registro, const std::function<bool(const REC_DOCUMENTO&)>& tiene,
                            const std::function<QString(const REC_DOCUMENTO&)>& riga, const QString& nome)
{
    std::vector<REC_DOCUMENTO> elencati;
    const files::RecordFile<REC_DOCUMENTO> documenti(registro, files::RecordFileBase::IfMissing::ReadEmpty);
    elencati.reserve(static_cast<std::size_t>(documenti.count()));
    documenti.scan([&](const REC_DOCUMENTO& r) {
        if (tiene(r))
            elencati.push_back(r);
        return true;
    });
    return SCRIVI_ELENCO_DOCUMENTI(std::move(elencati), riga, nome);
}

// With 2024 listed, typing 2024 returns true at once without reading or moving the focus; 2023
// rebuilds the list; 1999 empties it and sets the year listed to 0. Setting that year to 0
// beforehand is how callers force a rebuild.
bool CARICA_ELENCO_ANNO(ui::TextEdit& anno, ElencoScelta& elenco, QComboBox& lista, int primo, int ultimo,
                        int& elencato, const std::function<void()>& azzera,
                        const std::function<QStringList(int anno)>& elenca)
{
    const std::optional<int> scelto = ANNO_SCELTA(anno.text(), primo, ultimo);
    if (!scelto) {
        // no list stands for a year that is none
        elencato = 0;
        azzera();
        elenco.carica({});
        anno.setFocus();
        return false;
    }
    if (*scelto == elencato)
        return true;
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor clessidra;
        // Set before the lines are asked for, because the document chooser builds its register
        // path from this same variable. Set later, it would read the folder of the previous year.
        elencato = *scelto;
        azzera();
        // The old lines go first, so a read that fails leaves an empty list and not the lines of
        // another year.
        elenco.carica({});
        elenco.carica(elenca(*scelto));
    });
    // Without this the next call for the same year would take the failed list as already loaded
    // and return true.
    if (!fatto)
        elencato = 0;
    lista.setFocus();
    return fatto;
}

bool CODICE_FILTRO_DA_ELENCO(ui::TextEdit& codice, const std::function<bool(const REC_ARTICOLO&)>& accetta)
{
    // Made again at each use: the forms a chooser opens write lists of their own under this name.
    CREA_CODIFICHE_DI_LAVORO(accetta);
    std::optional<dati::Trovato<REC_ARTICOLO>> articolo;
    if (SCEGLI_DA_ELENCO(PERCORSO_CODIFICHE_DI_LAVORO()) && ID_SCELTO >= 0)
        articolo = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, PERCORSO_CODIFICHE_DI_LAVORO());
    // A previous filter is dropped too when the picker is left without a choice or the article is
    // not found.
    if (!articolo) {
        codice.clear();
        return false;
    }
    codice.setText(articolo->record.CODICE.text().trimmed());
    return true;
}

void CREA_CONTROLLI_SCELTA(QWidget* form, QBoxLayout* colonna, QPushButton** BLISTA, QPushButton** SpeedButton1,
                           QPlainTextEdit** Memo1, std::function<void()> lista, std::function<void()> aggiorna)
{
    colonna->addLayout(ui::buttonRow(
        form, {{BLISTA, "BLISTA", QStringLiteral("Seleziona da lista"), std::move(lista)},
               {SpeedButton1, "SpeedButton1", QStringLiteral("Aggiorna l'elenco"), std::move(aggiorna), ui::Focus::None},
               ui::stretch()}));
    *Memo1 = ui::named(new QPlainTextEdit(form), "Memo1");
    (*Memo1)->setReadOnly(true);
    (*Memo1)->setFocusPolicy(Qt::NoFocus);
    (*Memo1)->setFixedHeight(kit_scelta::ALTEZZA_DETTAGLI);
    colonna->addWidget(*Memo1);
}

QCheckBox* CASELLA_MANTIENI_APERTO(QWidget* form)
{
    auto* casella = ui::named(new QCheckBox(QStringLiteral("mantieni il form aperto"), form), "caperto");
    casella->setChecked(true);
    return casella;
}

QCheckBox* CREA_PIEDE_SCELTA(QDialog* form, QBoxLayout* colonna, QPushButton** BCONF, QPushButton** BABBAN,
                             std::function<void()> conferma, std::function<bool()> controllo,
                             const std::vector<ui::ButtonSpec>& altri)
{
    QCheckBox* caperto = CASELLA_MANTIENI_APERTO(form);
    colonna->addWidget(caperto);
    std::vector<ui::ButtonSpec> bottoni = {
        {BCONF, "BCONF", QStringLiteral("&CONFERMA"), std::move(conferma), ui::Focus::Takes, std::move(controllo)},
        ui::stretch(),
        {BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [form] { form->reject(); }, ui::Focus::ByTab}};
    // The extra buttons are appended, so they stand after BABBAN.
    bottoni.insert(bottoni.end(), altri.begin(), altri.end());
    colonna->addLayout(ui::buttonRow(form, bottoni));
    return caperto;
}

TFSCELTA_DOCUMENTO::TFSCELTA_DOCUMENTO(const QString& nomeForm, const QString& elenco,
                                       std::function<QString(const REC_DOCUMENTO&)> riga,
                                       const std::vector<ui::ButtonSpec>& altri)
    : Form(nomeForm)
    , m_nomeElenco(elenco)
    , m_riga(std::move(riga))
{
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    LANNO = campi.text("LANNO", QStringLiteral("Anno fiscale"), 60, 4);
    CELENCO = campi.combo("CELENCO", QStringLiteral("Seleziona:"), 760, true);
    // No choice callback is given: a line typed in full only becomes current, and its document is
    // read when BCONF takes the focus.
    m_elenco.emplace(CELENCO, [this] { return LEGGI_SCELTA(); });
    colonna->addLayout(campi.layout());

    CREA_CONTROLLI_SCELTA(this, colonna, &BLISTA, &SpeedButton1, &Memo1, [this] { BLISTAClick(); },
                          [this] { SpeedButton1Click(); });

    caperto = CREA_PIEDE_SCELTA(this, colonna, &BCONF, &BABBAN, [this] { BCONFClick(); },
                                [this] { return BCONFEnter(); }, altri);

    ui::setFocusOrder({LANNO, CELENCO, BCONF, caperto, BLISTA, BABBAN});

    ui::onExit(LANNO, [this] { CARICA_ELENCO(); });
}

// Valid only while a list stands; with the year at 0 there is no year folder to name.
QString TFSCELTA_DOCUMENTO::cartellaAnno() const
{
    return files::joinPath(CARTELLA_BASE, QString::number(m_annoElencato));
}

QString TFSCELTA_DOCUMENTO::registro() const
{
    return files::joinPath(files::joinPath(cartellaAnno(), cartella()), NOME_REGISTRO);
}

void TFSCELTA_DOCUMENTO::FormShow()
{
    // Copied once at opening, before IMPOSTA_SCELTA, so the derived form's caption and folder can
    // rely on it while the form is open.
    m_operazione = MODO_SCELTA;
    m_elenco->carica({});
    Memo1->clear();
    LANNO->setText(QString::number(QDate::currentDate().year()));
    m_annoElencato = 0;
    IMPOSTA_SCELTA();
}

// The operation is set up before the list is loaded, since the folder may depend on it. If the
// year is already listed its lines stay, and only the choice is cleared.
void TFSCELTA_DOCUMENTO::IMPOSTA_SCELTA()
{
    Memo1->clear();
    m_scelto.reset();
    CELENCO->setEditText(QString());
    IMPOSTA_OPERAZIONE();
    CARICA_ELENCO();
}

bool TFSCELTA_DOCUMENTO::CARICA_ELENCO()
{
    return CARICA_ELENCO_ANNO(
        *LANNO, *m_elenco, *CELENCO, kit_scelta::PRIMO_ANNO_DOCUMENTI, kit_scelta::ULTIMO_ANNO_DOCUMENTI,
        m_annoElencato,
        [this] {
            m_scelto.reset();
            Memo1->clear();
        },
        [this](int) { return cartella().isEmpty() ? QStringList() : elenca(); });
}

void TFSCELTA_DOCUMENTO::SpeedButton1Click()
{
    m_annoElencato = 0;
    CARICA_ELENCO();
}

// The old choice is dropped first, so any early exit or failed read leaves none. The form's copy
// is set last, after the globals and the details, and so marks a complete read.
bool TFSCELTA_DOCUMENTO::LEGGI_SCELTA()
{
    Memo1->clear();
    m_scelto.reset();
    const std::optional<std::int32_t> id = m_elenco->idScelto();
    if (!id || m_annoElencato == 0 || cartella().isEmpty())
        return false;
    return OPERAZIONE_PROTETTA([&] {
               std::int32_t posizione = 0;
               // This return leaves only the lambda, which is no failure of the protected
               // operation; the has_value test at the end is what turns a missing document into
               // false.
               if (!CERCA_DOCUMENTO_PER_ID(*id, registro(), posizione))
                   return;
               // Copied at once, because the search leaves its result in a global that a later
               // search can overwrite, for instance one made by dettagli.
               const REC_DOCUMENTO documento = DOCUMENTO_TROVATO;
               REC_DATI_DOCUMENTO dati;
               // Stays as the general data when the document has no such record, so dettagli gets
               // cleared fields.
               AZZERA_DATI_DOCUMENTO(dati);
               const auto generali =
                   files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(cartellaAnno(), cartella(), *id, "DGD"));
               if (!generali.empty()) {
                   dati = generali.front();
                   TOGLI_SPAZI_DATI_DOCUMENTO(dati);
               }
               const QString testo = dettagli(documento, dati);
               // handed over only once every file was read
               DOCUMENTO_CORRENTE = documento;
               DATI_DOCUMENTO = dati;
               Memo1->setPlainText(testo);
               m_scelto = documento;
           })
           && m_scelto.has_value();
}

void TFSCELTA_DOCUMENTO::BLISTAClick()
{
    // The year may have been retyped, so the work file is brought up to date before the picker
    // opens on it.
    if (!CARICA_ELENCO())
        return;
    const QString lavoro = FILE_TEMP(m_nomeElenco + QStringLiteral(".DAT"));
    OPERAZIONE_PROTETTA([&] {
        const bool scelta = m_elenco->scegliDaLista(lavoro, [&](std::int32_t id) -> std::optional<QString> {
            std::int32_t posizione = 0;
            if (!CERCA_DOCUMENTO_PER_ID(id, lavoro, posizione))
                return std::nullopt;
            return m_riga(DOCUMENTO_TROVATO);
        });
        // The pick came from the work file; the register is read again here, and BCONF gets the
        // focus only if the document is still there.
        if (scelta && LEGGI_SCELTA())
            BCONF->setFocus();
    });
}

bool TFSCELTA_DOCUMENTO::BCONFEnter()
{
    return m_elenco->controllaScelta();
}

// Needs a choice loaded by LEGGI_SCELTA and the year still listed, as the path of the lines file
// uses it. Call it before DOPO_CONFERMA, which may set that year to 0.
void TFSCELTA_DOCUMENTO::CONSEGNA_SCELTO() const
{
    DA_MENU = false;
    // Must come before the read below, which takes the id from DOCUMENTO.
    DOCUMENTO = DOCUMENTO_CORRENTE;
    const auto righe =
        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(cartellaAnno(), cartella(), DOCUMENTO.ID, "DTT"));
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
}

// With the form kept open, a year set to 0 makes IMPOSTA_SCELTA rebuild the list straight away;
// otherwise the lines shown are used again. A closed form needs neither, as FormShow starts
// afresh.
void TFSCELTA_DOCUMENTO::DOPO_CONFERMA(bool rileggi)
{
    if (rileggi)
        m_annoElencato = 0;
    if (caperto->isChecked())
        IMPOSTA_SCELTA();
    else
        accept();
}
