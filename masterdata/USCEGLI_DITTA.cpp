/*
 * Fills a combo box with text lines of the party index, turns the chosen line back into a party
 * record and opens the form of the operation that TIPO_MAGAZZINO stands for. The lines come either
 * from the whole index, narrowed by kind, or from a name filter that also reads the operating
 * seats; both ways write DITTE.txt, and a search while typing then narrows the lines in memory.
 * The choice travels through globals: the id goes into ID_SCELTO, the party into DITTA and its
 * legal seat into SEDE. BCONFEnter has to succeed before BCONFClick, because the click uses
 * whatever DITTA holds. SCELTA_INTATTA blocks the reading of a choice until the user has acted in
 * the window.
 */
#include "masterdata/USCEGLI_DITTA.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Cp1252.h"
#include "platform/files/FileMemo.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using files::joinPath;

namespace {

const QString TITOLO_SCEGLI_DITTA = QStringLiteral("Scegli ditta");
const QString NESSUN_LISTINO_CLIENTE = QStringLiteral("NON CI SONO LISTINI PER QUESTO CLIENTE");

// RFILTRO: every party, customers only, suppliers only (the kinds of ESPORTA_DITTE_TESTO).
enum { FILTRO_TUTTE = 0, FILTRO_CLIENTI = 1, FILTRO_FORNITORI = 2 };

// The list the chooser shows, and the lines of it that the text search keeps.
QString fileElencoDitte()
{
    return joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.txt"));
}

QString fileRicercaDitte()
{
    return joinPath(CARTELLA_TEMP, QStringLiteral("RICERCA.TXT"));
}

// What CONFERMA does for each letter the menu leaves in TIPO_MAGAZZINO.
struct OperazioneDitta {
    char lettera;
    const char* titolo;
    const char* form;
    bool passaDitta;    // the party goes to the form in DITTA_IN_MODIFICA
    bool serveListino;  // the form works on the customer's own price list, which must hold a row
};

// A new operation needs only a row here: the window title, the form opened and the checks before
// it are all read from the row. The first row with the letter wins, so a letter must not appear
// twice.
const OperazioneDitta OPERAZIONI_DITTA[] = {
    {TipoMagazzino::PRINCIPALE, "Modifica Ditta", "FTAB_DITTE", true, false},
    {TipoMagazzino::CANCELLA_DITTA, "Cancella Ditta", "FCANCELLA_DITTA", false, false},
    {TipoMagazzino::LISTINO_CLIENTE, "Listino di un cliente", "FTAB_LISTINO_CLIENTE", true, false},
    {TipoMagazzino::CANCELLA_LISTINO, "Cancella listino di un cliente", "FTAB_LISTINO_CANCELLA_SPEC", true, true},
    {TipoMagazzino::IVA_LISTINO, "Modifica aliquota IVA nel listino di un cliente", "FTAB_LISTINO_MOD_IVA", true, true},
    {TipoMagazzino::STAMPA_LISTINO, "Stampa listino di un cliente", "FSTAMPA_LISTINO_CLIENTE", true, false},
};

// Gives null when the letter has no row. The callers then keep the general title and CONFERMA
// opens no form. The pointer leads into the constant table and stays valid.
const OperazioneDitta* operazioneScelta()
{
    for (const OperazioneDitta& o : OPERAZIONI_DITTA) {
        if (o.lettera == TIPO_MAGAZZINO)
            return &o;
    }
    return nullptr;
}

// A customer whose price list file does not exist counts as having none, since a missing file is
// read as empty.
bool haListinoProprio(std::int32_t id)
{
    return files::RecordFile<REC_DETTAGLIO>(listini::PERCORSO_LISTINO_CLIENTE(id),
                                            files::RecordFileBase::IfMissing::ReadEmpty)
               .count() > 0;
}

// Whether the name, second heading line, town or note of a party or of a seat
// holds the filter (upper case): the texts trimmed and joined by ";".
template <class R>
bool contieneFiltroNome(const R& r, const QString& filtro)
{
    // The ";" keeps a match from running across two fields: without it "ROSSI" followed by
    // "MILANO" would be found by "SIM". The 3 in the reserve stands for the three separators.
    std::string testo;
    testo.reserve(r.RAGSOC.length() + r.DENOM2.length() + r.LOCALI.length() + r.ANNOTA.length() + 3);
    testo.append(r.RAGSOC.trimmedBytes()).push_back(';');
    testo.append(r.DENOM2.trimmedBytes()).push_back(';');
    testo.append(r.LOCALI.trimmedBytes()).push_back(';');
    testo.append(r.ANNOTA.trimmedBytes());
    return files::fromCp1252(testo).toUpper().contains(filtro);
}

// The parties whose index record or one of whose operating seats holds the
// filter, in the order of the index, whatever their kind.
std::vector<REC_DITTA> ditteFiltrate(const QString& filtro)
{
    std::vector<REC_DITTA> ditte = files::RecordFile<REC_DITTA>(PERCORSO_DITTE()).readAll();
    // The predicate returns true for the parties to drop. The seats file of a party is opened only
    // when its index record does not match, and reading stops at the first matching seat, so a
    // rare filter costs about one file per party.
    std::erase_if(ditte, [&](const REC_DITTA& ditta) {
        if (contieneFiltroNome(ditta, filtro))
            return false;
        for (const REC_SEDE& sede : files::readRecords<REC_SEDE>(PERCORSO_SEDI_OPERATIVE(ditta.ID))) {
            if (contieneFiltroNome(sede, filtro))
                return false;
        }
        return true;
    });
    return ditte;
}

// The lines of every party of the index, kept while the index keeps its
// identity: an opening reads the index again only after a save changed it,
// here or on another workstation.
struct RigheIndice {
    QStringList righe;
    std::vector<std::string> byte;    // each line as DITTE.txt holds it
    std::vector<std::uint8_t> genere; // 1: a customer; 2: a supplier; both
};

// Callers share one unchanging object. As long as the index keeps its identity the same pointer
// comes back, and elencaDitte relies on this to recognise unchanged lines by comparing pointers.
std::shared_ptr<const RigheIndice> righeIndice()
{
    static files::FileMemo<std::shared_ptr<const RigheIndice>> kept(4);
    const QString percorso = PERCORSO_DITTE();
    return kept.valueOf(percorso, [&] {
        auto r = std::make_shared<RigheIndice>();
        const std::vector<REC_DITTA> ditte = files::RecordFile<REC_DITTA>(percorso).readAll();
        r->righe.reserve(qsizetype(ditte.size()));
        r->byte.reserve(ditte.size());
        r->genere.reserve(ditte.size());
        for (const REC_DITTA& d : ditte) {
            r->righe << dati::RIGA_DITTA_TESTO(d);
            // A line that cannot be converted still adds an (empty) entry, so that position i
            // means the same party in all three vectors.
            r->byte.push_back(files::toCp1252(r->righe.back()).value_or(std::string()));
            // The kinds are bits: a customer gives 1, a supplier 2, a party that is both 1 | 2 = 3
            // and so passes either filter. Only the value 1 in CLIENT or FORNIT counts as yes.
            r->genere.push_back(std::uint8_t((d.CLIENT == 1 ? 1 : 0) | (d.FORNIT == 1 ? 2 : 0)));
        }
        return std::shared_ptr<const RigheIndice>(std::move(r));
    });
}

// What DITTE.txt was last written with, and the identity it was left with.
struct ElencoScritto {
    QString percorso;
    std::shared_ptr<const RigheIndice> indice;
    int tipo = -1;
    std::optional<files::FileIdentity> file;
};

// The lines of the parties of the kind RFILTRO says, in the index's order, as
// dati::ESPORTA_DITTE_TESTO lists them; DITTE.txt written anew with them,
// unless it still stands as written with the same lines.
QStringList elencaDitte(int tipo)
{
    static ElencoScritto scritto;
    const std::shared_ptr<const RigheIndice> indice = righeIndice();
    const QString percorso = fileElencoDitte();
    // All of it must agree: path, lines, kind and the file's present identity. The last check
    // matters because FILTRADENExit writes a filtered list into the same DITTE.txt, after which
    // the file must be written again. A file without a known identity is also rewritten.
    const bool giaScritto = scritto.percorso == percorso && scritto.indice == indice && scritto.tipo == tipo
        && scritto.file && scritto.file == files::memoIdentity(percorso);
    const auto passa = [&](std::size_t i) {
        return tipo == FILTRO_TUTTE || (tipo == FILTRO_CLIENTI && (indice->genere[i] & 1))
            || (tipo == FILTRO_FORNITORI && (indice->genere[i] & 2));
    };
    QStringList righe;
    std::string testo;
    // 102 bytes per line is an estimate: 100 characters up to the end of the id, plus the two of
    // the line end. The text still grows if a line is longer.
    if (!giaScritto)
        testo.reserve(indice->byte.size() * 102);
    for (std::size_t i = 0; i < indice->byte.size(); ++i) {
        if (!passa(i))
            continue;
        if (!giaScritto)
            testo.append(indice->byte[i]).append("\r\n");
        // With every party wanted, the kept list is returned as it is, so no second one is built
        // here.
        if (tipo != FILTRO_TUTTE)
            righe << indice->righe[qsizetype(i)];
    }
    if (!giaScritto) {
        // The record is emptied before writing, so that a write broken off by an exception leaves
        // nothing that claims the file is good; it is filled again only afterwards, with the
        // identity the new file has.
        scritto = {};
        files::writeBytes(percorso, testo);
        scritto = {percorso, indice, tipo, files::memoIdentity(percorso)};
    }
    return tipo == FILTRO_TUTTE ? indice->righe : righe;
}

} // namespace

TFSCEGLI_DITTA::TFSCEGLI_DITTA()
    : Form(QStringLiteral("FSCEGLI_DITTA"))
{
    setWindowTitle(TITOLO_SCEGLI_DITTA);
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn elenco(new QFormLayout);
    CELENCO = elenco.combo("CELENCO", QStringLiteral("Seleziona da combobox:"), 760, true);
    CELENCO->setMaxVisibleItems(15);
    CELENCO->setCompleter(nullptr); // the typed text stays as typed: it is the search text
    CELENCO->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    colonna->addLayout(elenco.layout());

    // BCONFEnter runs when the button is entered and loads the party into DITTA, which BCONFClick
    // then uses without reading the list again.
    auto* conferma = ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); },
                                           ui::Focus::Takes, [this] { return BCONFEnter(); }}});
    Memo1 = ui::named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFixedHeight(110);
    conferma->addWidget(Memo1, 1);
    colonna->addLayout(conferma);

    auto* opzioni = new QHBoxLayout;
    caperto = ui::named(new QCheckBox(QStringLiteral("mantieni il form aperto"), this), "caperto");
    caperto->setChecked(true);
    CRICERCA = ui::named(new QCheckBox(QStringLiteral("Attiva la ricerca per testo"), this), "CRICERCA");
    RFILTRO = ui::named(new ui::RadioGroup(QString(),
                                           {QStringLiteral("TUTTI"), QStringLiteral("Solo CLIENTI"),
                                            QStringLiteral("Solo FORNITORI")},
                                           3, this),
                        "RFILTRO");
    RFILTRO->setItemIndex(FILTRO_TUTTE);
    opzioni->addWidget(caperto);
    opzioni->addWidget(CRICERCA);
    opzioni->addWidget(RFILTRO);
    opzioni->addStretch();
    colonna->addLayout(opzioni);

    ui::FieldColumn filtro(new QFormLayout);
    filtro.layout()->setRowWrapPolicy(QFormLayout::WrapAllRows);
    FILTRADEN = filtro.text("FILTRADEN",
                            QStringLiteral("Filtra per denominazione legale e commerciale (digitare almeno 3 caratteri "
                                           "e premere il tasto INVIO: la ricerca potrebbe risultare lenta)"),
                            400, 0, ui::TextCase::Upper);
    colonna->addLayout(filtro.layout());

    colonna->addLayout(ui::buttonRow(
        this, {{&BLISTA, "BLISTA", QStringLiteral("Seleziona da lista"), [this] { BLISTAClick(); }},
               {&baggiorna, "baggiorna", QStringLiteral("Aggiorna l'elenco"),
                [this] {
                    SCELTA_INTATTA = false;
                    AGGIORNA_ELENCO_DITTE();
                }},
               {&BNUOVAditta, "BNUOVAditta", QStringLiteral("Nuova ditta"), [this] { BNUOVAdittaClick(); }},
               ui::stretch(),
               {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, QStringLiteral("4"))}));

    ui::setFocusOrder({CELENCO, BCONF, caperto, CRICERCA, RFILTRO, FILTRADEN, BLISTA, baggiorna, BNUOVAditta, BABBAN});

    // The signal comes only from a pick by the user, not from setCurrentIndex in the code, so
    // filling the list never reads a party.
    connect(CELENCO, &QComboBox::activated, this, [this] {
        SCELTA_INTATTA = false;
        if (!LEGGI_DITTA_SCELTA())
            CELENCO->setFocus();
    });
    // textEdited is sent for typing only. The setEditText calls inside ricercaPerTesto therefore
    // do not start the search again.
    connect(CELENCO->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& testo) {
        SCELTA_INTATTA = false;
        if (CRICERCA->isChecked())
            ricercaPerTesto(testo);
    });
    // Switching the search on or off brings back the lines of DITTE.txt, undoing the narrowing of
    // an earlier search; a name filter stays in force, because its result is what the file holds.
    connect(CRICERCA, &QCheckBox::clicked, this, [this] {
        SCELTA_INTATTA = false;
        OPERAZIONE_PROTETTA([this] { elencoScritto(files::readTextLines(fileElencoDitte())); });
    });
    connect(RFILTRO, &ui::RadioGroup::itemClicked, this, [this] {
        SCELTA_INTATTA = false;
        AGGIORNA_ELENCO_DITTE();
    });
    ui::onEnter(FILTRADEN, [this] {
        SCELTA_INTATTA = false;
        CELENCO->setEditText(QString());
        Memo1->clear();
    });
    ui::onExit(FILTRADEN, [this] { FILTRADENExit(); });
}

void TFSCEGLI_DITTA::FormShow()
{
    SCELTA_INTATTA = true;
    CELENCO->setEditText(QString());
    Memo1->clear();
    AGGIORNA_ELENCO_DITTE();
}

void TFSCEGLI_DITTA::FormActivate()
{
    SCELTA_INTATTA = true;
}

void TFSCEGLI_DITTA::AGGIORNA_ELENCO_DITTE()
{
    // The box and m_filtroNome are emptied together. If the old filter stayed in m_filtroNome,
    // typing the same name again would look unchanged to FILTRADENExit and nothing would be
    // filtered.
    FILTRADEN->clear();
    m_filtroNome.clear();
    Memo1->clear();
    // This has to come before the list is loaded, because caricaElenco puts back the text it
    // finds.
    CELENCO->setEditText(QString());
    // A new party can be added from here only when the operation is the customer's price list.
    BNUOVAditta->setVisible(TIPO_MAGAZZINO == TipoMagazzino::LISTINO_CLIENTE);
    const OperazioneDitta* operazione = operazioneScelta();
    setWindowTitle(operazione ? QString::fromUtf8(operazione->titolo) : TITOLO_SCEGLI_DITTA);
    OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor attesa;
        elencoScritto(elencaDitte(RFILTRO->itemIndex()));
    });
    CELENCO->setFocus();
}

void TFSCEGLI_DITTA::elencoScritto(const QStringList& righe)
{
    m_elencoDitte = righe;
    // The capitals must go with the old lines: ricercaPerTesto compares only the two sizes, so a
    // new list of equal length would otherwise be searched with the old texts.
    m_maiuscole.clear();
    caricaElenco(righe);
}

// The lines become the list; the text typed stays.
void TFSCEGLI_DITTA::caricaElenco(const QStringList& righe)
{
    // The text is saved first because changing the items and setting index -1 alter the edit
    // field. With no current item, the typed text alone is what counts.
    const QString testo = CELENCO->currentText();
    ui::setComboLines(CELENCO, righe);
    CELENCO->setCurrentIndex(-1);
    CELENCO->setEditText(testo);
}

// From two characters on, the list holds only the lines that contain the text.
void TFSCEGLI_DITTA::ricercaPerTesto(const QString& testo)
{
    const QString cercato = testo.trimmed().toUpper();
    // The blanks at the ends do not count: " r " is one character and leaves the list as it
    // stands, " ro " searches for "RO".
    if (cercato.size() < 2)
        return;
    OPERAZIONE_PROTETTA([&] {
        if (m_maiuscole.size() != m_elencoDitte.size()) {
            m_maiuscole.clear();
            m_maiuscole.reserve(m_elencoDitte.size());
            for (const QString& riga : m_elencoDitte)
                m_maiuscole << riga.toUpper();
        }
        QStringList trovate;
        // The search runs over m_elencoDitte and not over the previous result, so deleting a
        // letter widens the list again. For the same reason the result goes through caricaElenco
        // and not elencoScritto, which would replace the base list.
        for (qsizetype i = 0; i < m_elencoDitte.size(); ++i) {
            if (m_maiuscole[i].contains(cercato))
                trovate << m_elencoDitte[i];
        }
        files::TextWriter ricerca;
        for (const QString& riga : trovate)
            ricerca.line(riga);
        ricerca.save(fileRicercaDitte());
        // The text stays as typed, in capitals: a blank typed before the next word stays.
        CELENCO->setEditText(testo.toUpper());
        caricaElenco(trovate);
        ui::dropDownWhileTyping(CELENCO);
    });
}

bool TFSCEGLI_DITTA::LEGGI_DITTA_SCELTA()
{
    if (SCELTA_INTATTA)
        return false;
    // The id is taken from the line itself: mid(94, 6) is characters 95 to 100, so "  1234" there
    // gives 1234. Any change to the layout of RIGA_DITTA_TESTO has to be matched here.
    ID_SCELTO = numeri::TESTO_A_INTERO(CELENCO->currentText().mid(94, 6).trimmed());
    Memo1->clear();
    bool trovata = false;
    OPERAZIONE_PROTETTA([&] {
        std::int32_t posizione = 0;
        // The party is looked up again in the index, since the line may be older than a deletion.
        // The summary is shown only after a hit, because it reads DITTA.
        trovata = CERCA_DITTA_PER_ID(ID_SCELTO, PERCORSO_DITTE(), posizione);
        if (trovata)
            MOSTRA_DITTA_SCELTA();
    });
    return trovata;
}

void TFSCEGLI_DITTA::MOSTRA_DITTA_SCELTA()
{
    // Without a legal seat on file a blank record is used, so that SEDE does not keep the seat of
    // the party chosen before.
    SEDE = dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(DITTA.ID)).value_or(dati::trimmed(dati::nuovo<REC_SEDE>()));
    // Only a copy is trimmed for display; DITTA stays as read, as BCONFClick hands it on.
    const REC_DITTA d = dati::trimmed(DITTA);
    QStringList righe{d.RAGSOC.text()};
    if (!CAMPO_VUOTO(d.DENOM2.text()))
        righe << d.DENOM2.text();
    righe << QStringLiteral("partita I.V.A. ") + d.PARIVA.text() + QStringLiteral("  - codice Fatt. Elettr. ") +
                 SEDE.CODELE.text();
    // Tax code and personal name share one line, which is left out when both are empty.
    QString codici;
    if (!CAMPO_VUOTO(d.CODFIS.text()))
        codici = QStringLiteral("codice fiscale ") + d.CODFIS.text() + QLatin1Char(' ');
    if (!CAMPO_VUOTO(SEDE.COGNPF.text()))
        codici += QStringLiteral("cognome ") + SEDE.COGNPF.text() + QStringLiteral(" nome ") + SEDE.NOMEPF.text();
    if (!codici.isEmpty())
        righe << codici;
    righe << SEDE.INDIRI.text() << UNISCI_TESTI({SEDE.CODPST.text(), d.LOCALI.text(), d.PROVIN.text()});
    Memo1->setPlainText(righe.join(QLatin1Char('\n')));
}

void TFSCEGLI_DITTA::FILTRADENExit()
{
    const QString filtro = FILTRADEN->text().trimmed();
    // Leaving the box without a change does not repeat the slow search over the seats.
    if (filtro == m_filtroNome)
        return;
    // Fewer than 3 characters, none included, ends the filter: the box is emptied and the list of
    // the chosen kind comes back.
    if (filtro.size() < 3) {
        AGGIORNA_ELENCO_DITTE();
        return;
    }
    m_filtroNome = filtro;
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor attesa;
        // The result replaces DITTE.txt and the base list, so a later text search works within the
        // filtered parties.
        elencoScritto(dati::SCRIVI_DITTE_TESTO(ditteFiltrate(filtro), fileElencoDitte()));
    });
    if (!fatto) {
        m_filtroNome.clear(); // the next exit tries again
        return;
    }
    CELENCO->showPopup();
}

void TFSCEGLI_DITTA::BLISTAClick()
{
    SCELTA_INTATTA = false;
    OPERAZIONE_PROTETTA([this] {
        QString elenco = PERCORSO_DITTE();
        const int tipo = RFILTRO->itemIndex();
        if (tipo == FILTRO_CLIENTI || tipo == FILTRO_FORNITORI) {
            std::vector<REC_DITTA> ditte;
            // The picker works on a file of records, so a single kind needs its own work file,
            // DITTE.DAT. A party that is both customer and supplier appears under either choice.
            for (const REC_DITTA& d : files::RecordFile<REC_DITTA>(PERCORSO_DITTE()).readAll()) {
                if ((tipo == FILTRO_CLIENTI ? d.CLIENT : d.FORNIT) == 1)
                    ditte.push_back(d);
            }
            elenco = joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.DAT"));
            files::writeRecords(elenco, ditte);
        }
        std::int32_t posizione = 0;
        // The id is searched in the same file the picker showed. A cancelled pick or a missing id
        // leaves the list text untouched.
        if (!SCEGLI_DA_ELENCO(elenco) || !CERCA_DITTA_PER_ID(ID_SCELTO, elenco, posizione))
            return;
        SCELTA_INTATTA = false; // the pick is the user's choice, though the picker's closing activated the chooser
        // The pick is turned into a line of the list's layout, because LEGGI_DITTA_SCELTA finds
        // the id only by its position in that text; it then reads the party afresh from the index.
        CELENCO->setEditText(dati::RIGA_DITTA_TESTO(DITTA));
        LEGGI_DITTA_SCELTA();
        BCONF->setFocus();
    });
}

// A new customer, to be chosen at once: the list is built again with him.
void TFSCEGLI_DITTA::BNUOVAdittaClick()
{
    SCELTA_INTATTA = false;
    DA_MENU = false;
    // The id is set to 0 before the form opens, so that no party of an earlier operation is taken
    // up for modification.
    DITTA_IN_MODIFICA.ID = 0;
    MOSTRA_FORM(QStringLiteral("FTAB_DITTE"));
    // The list is now unfiltered. Text still in FILTRADEN differs from the emptied m_filtroNome,
    // so the next exit from the box applies it again.
    m_filtroNome.clear();
    OPERAZIONE_PROTETTA([this] {
        const ui::WaitCursor attesa;
        elencoScritto(elencaDitte(RFILTRO->itemIndex()));
    });
    CELENCO->setFocus();
}

// The line equal to the list's text is the choice; without one, or when the
// party is no longer there, the focus goes back to the list.
bool TFSCEGLI_DITTA::BCONFEnter()
{
    const int riga = CELENCO->findText(CELENCO->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The text is checked first: a half-typed name matches no line, and DITTA is then not touched.
    if (riga < 0 || !LEGGI_DITTA_SCELTA()) {
        CELENCO->setFocus();
        return false;
    }
    CELENCO->setCurrentIndex(riga);
    return true;
}

void TFSCEGLI_DITTA::BCONFClick()
{
    DEPOSITO_CORRENTE = DITTA;
    if (const OperazioneDitta* operazione = operazioneScelta()) {
        if (operazione->passaDitta)
            DITTA_IN_MODIFICA = DITTA;
        bool listino = true;
        if (operazione->serveListino) {
            listino = false;
            // The message appears only when the check itself worked and found no rows. If the
            // check fails, listino stays false and the form is not opened either.
            if (OPERAZIONE_PROTETTA([&] { listino = haListinoProprio(DITTA.ID); }) && !listino)
                ui::information(NESSUN_LISTINO_CLIENTE);
        }
        if (listino)
            MOSTRA_FORM(QString::fromLatin1(operazione->form));
    }
    // When the window stays open, the refresh clears the choice and shows what the operation
    // changed in the index, ready for the next party.
    if (caperto->isChecked())
        AGGIORNA_ELENCO_DITTE();
    else
        accept();
}

void MOSTRA_SCEGLI_DITTA()
{
    ui::Form::instance<TFSCEGLI_DITTA>().showModal();
}
