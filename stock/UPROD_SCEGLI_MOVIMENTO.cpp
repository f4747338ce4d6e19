/*
 * Lists the brews, journal movements or empties returns of a year and passes the chosen record on,
 * as the entry of MODI_SCELTA for MODO says. FormShow fixes that entry; caricaElenco reads the
 * file that sorgente names, keeps what elenca accepts and fills the list and its work files.
 * caricaScelto reads the chosen record again into m_scelto, and BCONFClick gives it to consegna,
 * which switches the hidden flag or opens a form with the record in the global buffers. m_sorgente
 * and m_ultimoFiltro stay those of the loaded list, so later reads look where the lines came from.
 */
#include "stock/UPROD_SCEGLI_MOVIMENTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_SCELTA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace prod_scegli_movimento {

// The file a mode lists.
enum class Archivio {
    Nessuno,          // a mode the chooser does not know: nothing is listed
    Cotte,            // the year's brews
    Giornale,         // the main warehouse's journal of the year
    GiornaleDeposito, // the journal of the year of the deposit in DEPOSITO_CORRENTE
    Vuoti,            // the year's empties returns
};

// The articles the code filter offers; Nessuno: the mode has no code filter.
enum class Articoli { Nessuno, NonServizi, BirraPropria, Confezioni };

// What "&CONFERMA" does with the record chosen.
enum class Azione {
    Apri,             // hands it to the form of the mode
    Nascondi,         // switches the brew's hidden flag
    NuovaAggiunta,    // hands the brew to the additions form for a new addition
    ModificaAggiunta, // hands the addition and its brew to the additions form
};

// Earlier years are refused by Modo::anno, like text that is no number.
constexpr int PRIMO_ANNO_ELENCATO = 2011;
// Taken from the record, so the filter field and the padding in elenca follow the size of CODICE.
constexpr int LARGHEZZA_CODICE = static_cast<int>(decltype(REC_ARTICOLO::CODICE)::capacity);

// The data that sets one mode apart from another; the form's code asks these fields instead of the
// mode's number. The defaults restrict nothing: no code filter, no kind, no direction. titolo and
// etichetta point to literals that are read as UTF-8 where they are shown.
struct Modo {
    std::int32_t numero;
    const char* titolo;
    Archivio archivio;
    Articoli articoli = Articoli::Nessuno;
    std::int32_t tipoMovimento = 0; // the kind a journal line must have; 0 any
    char verso = 0;                 // the direction it must have; 0 any
    bool direzioneScelta = false;   // RTIPO shown, and its choice followed
    bool soloVisibili = false;      // brews: those not hidden from the lists
    const char* etichetta = "";     // after the date of a movement's line
    Azione azione = Azione::Apri;
    const char* form = nullptr;     // what "&CONFERMA" opens
    char magazzino = 0;             // the TIPO_MAGAZZINO the editor is handed; 0 leaves it
    bool ricarica = false;          // the data may change: the list is read again after "&CONFERMA"
    int ultimoAnno = 2050;          // the latest year listed; the form opens on it at most

    // Gives MODO_SCONOSCIUTO for a number without an entry, so callers need no null test.
    static const Modo& di(std::int32_t numero);
    bool filtroCodice() const { return articoli != Articoli::Nessuno; }
    QString titoloMostrato() const;
    // The year of the text when it is a number the mode lists.
    std::optional<int> anno(const QString& testo) const;
    // Whether the code filter offers the article.
    bool offre(const REC_ARTICOLO& articolo) const;
    // Empty when the mode has no file, which the callers test before opening it.
    QString sorgente(const QString& anno) const;
    // The listed records, in the list's order, for the list picker.
    QString lavoro() const;
    // Whether the record as stored is listed: `filtro` is the code filter (a
    // blank when none), found in the code padded to its 20 characters and a
    // blank, so that a filter finds a code that holds it anywhere.
    bool elenca(const REC_ARTICOLO& r, const QString& filtro, int opzioneVerso) const;
    // The record of that id of the file, as stored, while the mode lists it:
    // another workstation may have deleted it and given its id to another.
    std::optional<REC_ARTICOLO> rileggi(const QString& sorgente, std::int32_t id, const QString& filtro,
                                        int opzioneVerso) const;
    // The record's line of the list, its texts trimmed.
    QString riga(const REC_ARTICOLO& r) const;
    // What Memo1 tells of the record (trimmed), one item a line.
    QString dettagli(const REC_ARTICOLO& r) const;
};

using A = Archivio;
using P = Articoli;

// Looked up by numero, not by place, so a gap such as the absent 4 does not matter. The
// initializers must keep the order of the fields in Modo. Modes 1 and 8 leave hidden brews out; 2
// has to list them to show them again, and 14 lists them too.
const Modo MODI_SCELTA[] = {
    {.numero = 1, .titolo = "Modifica cotta", .archivio = A::Cotte, .soloVisibili = true, .form = "FPROD_COTTA",
     .ricarica = true},
    {.numero = 2, .titolo = "Mostra / Nasconde la cotta nell'elenco", .archivio = A::Cotte,
     .azione = Azione::Nascondi, .ricarica = true},
    {.numero = 3, .titolo = "Modifica movimenti di magazzino", .archivio = A::Giornale, .articoli = P::NonServizi,
     .tipoMovimento = TIPO_MOVIMENTO::MANUALE, .direzioneScelta = true, .form = "FPROD_MOV_MAGAZZINO",
     .magazzino = TipoMagazzino::PRINCIPALE, .ricarica = true},
    {.numero = 5, .titolo = "Modifica il condizionamento di una cotta", .archivio = A::Giornale,
     .articoli = P::BirraPropria, .tipoMovimento = TIPO_MOVIMENTO::CONDIZIONAMENTO, .verso = TIPO_CARICO::CARICO,
     .etichetta = " CONDIZIONAMENTO ", .form = "FPROD_CONDIZIONAMENTO", .ricarica = true},
    {.numero = 6, .titolo = "Modifica il confezionamento del prodotto finito", .archivio = A::Giornale,
     .articoli = P::Confezioni, .tipoMovimento = TIPO_MOVIMENTO::CONFEZIONAMENTO, .verso = TIPO_CARICO::CARICO,
     .etichetta = " CONFEZIONAMENTO ", .form = "FPROD_CONFEZIONAMENTO", .ricarica = true},
    {.numero = 7, .titolo = "Mostra il confezionamento del prodotto finito", .archivio = A::Giornale,
     .articoli = P::Confezioni, .tipoMovimento = TIPO_MOVIMENTO::CONFEZIONAMENTO, .verso = TIPO_CARICO::CARICO,
     .etichetta = " CONFEZIONAMENTO ", .form = "FPROD_RIC_CONFEZIONAMENTO"},
    {.numero = 8, .titolo = "Aggiunta ingredienti dopo la cotta", .archivio = A::Cotte, .soloVisibili = true,
     .azione = Azione::NuovaAggiunta, .form = "FPROD_COTTA_AGGIUNTE"},
    {.numero = 9, .titolo = "Modfica aggiunta ingredienti dopo la cotta", .archivio = A::Giornale,
     .tipoMovimento = TIPO_MOVIMENTO::AGGIUNTA_COTTA, .etichetta = " AGGIUNTA a cotta n. ",
     .azione = Azione::ModificaAggiunta, .form = "FPROD_COTTA_AGGIUNTE", .ricarica = true},
    {.numero = 10, .titolo = "Modifica il RIENTRO di VUOTI a RENDERE", .archivio = A::Vuoti, .etichetta = " VUOTI da ",
     .form = "FPROD_VUOTI_MOV", .ricarica = true},
    {.numero = 11, .titolo = "Modifica RIcondizionamento", .archivio = A::Giornale, .articoli = P::BirraPropria,
     .tipoMovimento = TIPO_MOVIMENTO::RICONDIZIONAMENTO, .verso = TIPO_CARICO::SCARICO,
     .etichetta = " RIcondizionamento ", .form = "FPROD_RI_CONDIZIONAMENTO", .ricarica = true},
    {.numero = 12, .titolo = "Mostra RIcondizionamento", .archivio = A::Giornale, .articoli = P::BirraPropria,
     .tipoMovimento = TIPO_MOVIMENTO::RICONDIZIONAMENTO, .verso = TIPO_CARICO::SCARICO,
     .etichetta = " RIcondizionamento ", .form = "FPROD_RIC_RI_CONDIZIONAMENTO"},
    // The register correction reaches the years before 2019 only.
    {.numero = 13, .titolo = "Modifica il registro prima del 2019", .archivio = A::Giornale,
     .articoli = P::NonServizi, .tipoMovimento = TIPO_MOVIMENTO::MANUALE, .direzioneScelta = true,
     .form = "FPROD_MOD_REGISTRO", .ricarica = true, .ultimoAnno = 2018},
    {.numero = 14, .titolo = "Materie prime di una cotta", .archivio = A::Cotte, .form = "FPROD_MP_COTTA"},
    // From the deposit picker: every manual movement of the deposit, RTIPO hidden.
    {.numero = 15, .titolo = "Modifica movimenti di magazzino", .archivio = A::GiornaleDeposito,
     .articoli = P::NonServizi, .tipoMovimento = TIPO_MOVIMENTO::MANUALE, .form = "FPROD_MOV_MAGAZZINO",
     .magazzino = TipoMagazzino::DEPOSITO, .ricarica = true},
};

// No file and no form: the list loads empty and consegna returns false.
const Modo MODO_SCONOSCIUTO{.numero = 0, .titolo = "Scegli movimento", .archivio = A::Nessuno};

QString numeroScelta(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore).trimmed();
}

// A movement carries its direction in the first byte of EAN13; an empty field gives a blank
// instead of a read past its end.
char versoDi(const REC_ARTICOLO& r)
{
    const auto ean = r.EAN13.bytes();
    return ean.empty() ? ' ' : ean.front();
}

// The direction RTIPO lets through: "Tutti", "Solo Carichi", "Solo Scarichi".
char versoScelto(int opzione)
{
    // The 0 of the default means no restriction in elenca, so "Tutti" and a group without a choice
    // list both directions.
    switch (opzione) {
    case 1: return TIPO_CARICO::CARICO;
    case 2: return TIPO_CARICO::SCARICO;
    default: return 0;
    }
}

// The first record of a file that `accetta` takes, as stored; none in a missing file.
template <class Accetta>
std::optional<REC_ARTICOLO> primoDelFile(const QString& percorso, Accetta accetta)
{
    // Returning true carries the scan on and false ends it, so the records after the first match
    // are not visited.
    std::optional<REC_ARTICOLO> trovato;
    files::RecordFile<REC_ARTICOLO>(percorso, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& r) {
            if (!accetta(r))
                return true;
            trovato = r;
            return false;
        });
    return trovato;
}

const Modo& Modo::di(std::int32_t numero)
{
    const auto trovato = std::find_if(std::begin(MODI_SCELTA), std::end(MODI_SCELTA),
                                      [&](const Modo& m) { return m.numero == numero; });
    // The reference is to a constant of the program, so m_modo can keep its address.
    return trovato == std::end(MODI_SCELTA) ? MODO_SCONOSCIUTO : *trovato;
}

QString Modo::titoloMostrato() const
{
    const QString testo = QString::fromUtf8(titolo);
    // Of the files listed, only the deposit's journal depends on the current deposit, so only its
    // title names it.
    return archivio == Archivio::GiornaleDeposito ? TITOLO_CON_DEPOSITO(testo) : testo;
}

std::optional<int> Modo::anno(const QString& testo) const
{
    // A text that is no number is a year out of range, as is any other.
    bool numero = false;
    // The first four characters decide. With ultimoAnno 2018 the text "2018" gives 2018 and "2019"
    // gives none; "2010" is refused in every mode.
    const int valore = testo.left(4).trimmed().toInt(&numero);
    if (!numero || valore < PRIMO_ANNO_ELENCATO || valore > ultimoAnno)
        return std::nullopt;
    return valore;
}

bool Modo::offre(const REC_ARTICOLO& a) const
{
    // Nessuno ends in false: no article is offered where there is no filter.
    switch (articoli) {
    case Articoli::NonServizi: return a.TIPO_ARTICOLO != TIPO_ARTICOLO::SV;
    case Articoli::BirraPropria: return a.TIPO_ARTICOLO == TIPO_ARTICOLO::BF;
    case Articoli::Confezioni: return a.TIPO_ARTICOLO == TIPO_ARTICOLO::CB;
    case Articoli::Nessuno: break;
    }
    return false;
}

QString Modo::sorgente(const QString& anno) const
{
    switch (archivio) {
    case Archivio::Cotte: return FILE_COTTE(anno);
    // Fixed to the main warehouse, even while a deposit is current.
    case Archivio::Giornale: return FILE_MOVIMENTI(anno, CODICE_DEPOSITO::PRINCIPALE);
    case Archivio::GiornaleDeposito: return FILE_MOVIMENTI(anno, DEPOSITO_DEI_FILE());
    case Archivio::Vuoti: return FILE_VUOTI(anno);
    case Archivio::Nessuno: break;
    }
    return {};
}

QString Modo::lavoro() const
{
    // caricaElenco writes this file and BLISTAClick has a record picked from it, so both must ask
    // here for the name. Empties share MOVIMENTI.DAT with the journals.
    return FILE_TEMP(archivio == Archivio::Cotte ? QStringLiteral("COTTE.DAT") : QStringLiteral("MOVIMENTI.DAT"));
}

bool Modo::elenca(const REC_ARTICOLO& r, const QString& filtro, int opzioneVerso) const
{
    // For a brew TIPO_MOVIMENTO is the hidden flag, 0 meaning visible. The return here keeps the
    // kind, code and direction tests below away from brews.
    if (archivio == Archivio::Cotte)
        return !soloVisibili || r.TIPO_MOVIMENTO == 0;
    if (tipoMovimento != 0 && r.TIPO_MOVIMENTO != tipoMovimento)
        return false;
    // The added blank makes the filter " " match even a code that fills its 20 characters. "MAL"
    // is found in "MALTO" and in "EXTRAMALTO".
    if (filtroCodice() && !(r.CODICE.text().leftJustified(LARGHEZZA_CODICE) + QLatin1Char(' ')).contains(filtro))
        return false;
    // RTIPO counts just where the mode shows it. Mode 3 follows it; mode 5 asks for loads whatever
    // it is set to; mode 9 sets no direction and takes both.
    const char richiesto = direzioneScelta ? versoScelto(opzioneVerso) : verso;
    return richiesto == 0 || versoDi(r) == richiesto;
}

std::optional<REC_ARTICOLO> Modo::rileggi(const QString& file, std::int32_t id, const QString& filtro,
                                          int opzioneVerso) const
{
    if (file.isEmpty())
        return std::nullopt;
    std::optional<REC_ARTICOLO> r;
    if (const auto trovato = files::RecordFile<REC_ARTICOLO>(file, files::RecordFileBase::IfMissing::ReadEmpty).findById(id))
        r = trovato->second;
    // The listing test is applied again to the stored record. In mode 1 a brew hidden since the
    // list was loaded is dropped here, and in the journal modes a record that took over the id
    // with another kind.
    if (r && !elenca(*r, filtro, opzioneVerso))
        r.reset();
    return r;
}

QString Modo::riga(const REC_ARTICOLO& record) const
{
    // Works on a trimmed copy, so stored records can be passed as they are; dettagli expects the
    // trimming done.
    const REC_ARTICOLO r = dati::trimmed(record);
    const QString data = files::formatDayCount(r.DATA);
    if (archivio == Archivio::Cotte) {
        // At least three digits: 7 becomes 007, while 1234 stays whole.
        return RIGA_SCELTA(QStringLiteral("%1").arg(r.NUMERO, 3, 10, QLatin1Char('0')) + QStringLiteral(" del ") + data
                               + QStringLiteral(" litri: ") + numeroScelta(r.QUANTITA) + QLatin1Char(' ')
                               + r.TIPO_BIRRA.text() + QLatin1Char(' ') + r.LOTTO.text() + QLatin1Char(' ')
                               + r.DESCRIZIONE.text(),
                           r.ID);
    }
    QString testa = QString::fromUtf8(etichetta);
    // Manual modes have no etichetta: the direction of the record stands in its place. Both texts
    // are nine characters long, which keeps the rest of the line in step.
    if (tipoMovimento == TIPO_MOVIMENTO::MANUALE)
        testa = versoDi(r) == TIPO_CARICO::CARICO ? QStringLiteral(" CARICO  ") : QStringLiteral(" SCARICO ");
    else if (tipoMovimento == TIPO_MOVIMENTO::AGGIUNTA_COTTA)
        testa += QString::number(r.NUMERO) + QStringLiteral(" del ") + files::formatDayCount(r.VALORE2);
    else if (archivio == Archivio::Vuoti)
        testa += r.TIPO_BIRRA.text(); // the customer's name
    // r.ID goes into the line because the choice comes back as an id, from idScelto, and not as a
    // position.
    return RIGA_SCELTA(data + testa + QStringLiteral(" Q.tà: ") + numeroScelta(r.QUANTITA) + QLatin1Char(' ')
                           + r.CODICE.text() + QLatin1Char(' ') + r.LOTTO.text() + QLatin1Char(' ')
                           + r.DESCRIZIONE.text(),
                       r.ID);
}

QString Modo::dettagli(const REC_ARTICOLO& r) const
{
    const QString data = files::formatDayCount(r.DATA);
    QStringList righe;
    // The value fields change meaning with the file: for a brew VALORE2 is the alcohol content,
    // for an addition to a brew the day count of that brew.
    if (archivio == Archivio::Cotte) {
        righe << QStringLiteral("Cotta del ") + data + QStringLiteral(" n. ") + QString::number(r.NUMERO)
                     + QStringLiteral(" lotto: ") + r.LOTTO.text()
              << r.TIPO_BIRRA.text()
              << QStringLiteral("Quantità: ") + numeroScelta(r.QUANTITA) + QStringLiteral("  - grado plato: ")
                     + numeroScelta(r.VALORE1) + QStringLiteral("  - grado alcolico: ") + numeroScelta(r.VALORE2);
    } else {
        // Tested before the direction, which is not looked at for empties.
        if (archivio == Archivio::Vuoti)
            righe << QStringLiteral("VUOTI da ") + r.TIPO_BIRRA.text() + QStringLiteral(" del ") + data;
        else if (versoDi(r) == TIPO_CARICO::CARICO)
            righe << QStringLiteral("Carico del ") + data;
        else
            righe << QStringLiteral("Scarico del ") + data;
        righe << r.CODICE.text() << QStringLiteral("Quantità: ") + numeroScelta(r.QUANTITA);
        // Relies on the trimmed text: a lot of blanks would otherwise get a line of its own.
        if (!r.LOTTO.text().isEmpty())
            righe << QStringLiteral("Lotto: ") + r.LOTTO.text();
    }
    righe << r.DESCRIZIONE.text() << QStringLiteral(" ");
    return righe.join(QLatin1Char('\n'));
}

} // namespace prod_scegli_movimento

TFPROD_SCEGLI_MOVIMENTO::TFPROD_SCEGLI_MOVIMENTO()
    : Form(QStringLiteral("FPROD_SCEGLI_MOVIMENTO"))
{
    // Stands until aggiorna sets the title of the mode.
    setWindowTitle(prod_scegli_movimento::MODO_SCONOSCIUTO.titoloMostrato());
    auto* colonna = new QVBoxLayout(this);

    ui::FieldColumn campi(new QFormLayout);
    LANNO = campi.text("LANNO", QStringLiteral("Anno fiscale"), 60, 4);
    CODICE = campi.text("CODICE", QStringLiteral("Filtra per codice"), 200, prod_scegli_movimento::LARGHEZZA_CODICE,
                        ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    campi.beside({BCODICE});
    RTIPO = campi.add(new ui::RadioGroup(QString(),
                                         {QStringLiteral("Tutti"), QStringLiteral("Solo Carichi"),
                                          QStringLiteral("Solo Scarichi")},
                                         3, this),
                      "RTIPO", QString());
    RTIPO->setItemIndex(0);
    CELENCO = campi.combo("CELENCO", QStringLiteral("Seleziona:"), 760, true);
    m_elenco.emplace(CELENCO, [this] { return caricaScelto(); });
    // Kept so that FormShow can show or hide the rows of CODICE and RTIPO, which differ by mode.
    m_campi = campi.layout();
    colonna->addLayout(m_campi);

    CREA_CONTROLLI_SCELTA(this, colonna, &BLISTA, &SpeedButton1, &Memo1, [this] { BLISTAClick(); },
                          [this] { SpeedButton1Click(); });
    LSI = ui::named(new QLabel(QStringLiteral("La cotta verrà segnata come condizionata e non visibile nell'elenco"),
                               this),
                    "LSI");
    LNO = ui::named(new QLabel(QStringLiteral("La cotta tornerà visibile in elenco"), this), "LNO");
    colonna->addWidget(LSI);
    colonna->addWidget(LNO);

    caperto = CREA_PIEDE_SCELTA(this, colonna, &BCONF, &BABBAN, [this] { BCONFClick(); },
                                [this] { return BCONFEnter(); });

    ui::setFocusOrder({LANNO, CODICE, RTIPO, CELENCO, BCONF, caperto, BLISTA, BABBAN});

    ui::onExit(LANNO, [this] { LANNOExit(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    connect(RTIPO, &ui::RadioGroup::itemClicked, this, [this] { RTIPOClick(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
}

const prod_scegli_movimento::Modo& TFPROD_SCEGLI_MOVIMENTO::modo() const
{
    // m_modo is null until the first FormShow.
    return m_modo ? *m_modo : prod_scegli_movimento::MODO_SCONOSCIUTO;
}

void TFPROD_SCEGLI_MOVIMENTO::FormShow()
{
    // MODO is read once per showing: should a form opened from here change it, this one still
    // follows its own entry.
    m_modo = &prod_scegli_movimento::Modo::di(MODO);
    const auto& m = modo();
    ui::setRowVisible(m_campi, CODICE, m.filtroCodice());
    ui::setRowVisible(m_campi, RTIPO, m.direzioneScelta);
    // List and source of the last showing go first, so a failed load does not leave records of
    // another mode to choose.
    m_elenco->carica({});
    m_sorgente.clear();
    // In mode 13 this gives 2018 in any later year.
    LANNO->setText(QString::number(std::min(QDate::currentDate().year(), m.ultimoAnno)));
    // Year and filter may equal those of the last showing while the mode differs; the flag makes
    // caricaElenco read anyway.
    m_ricarica = true;
    aggiorna();
}

void TFPROD_SCEGLI_MOVIMENTO::svuotaScelta()
{
    // An empty m_scelto is what makes BCONFClick refuse, so the choice has to be dropped when the
    // lines change.
    m_scelto.reset();
    Memo1->clear();
    LSI->hide();
    LNO->hide();
}

void TFPROD_SCEGLI_MOVIMENTO::aggiorna()
{
    setWindowTitle(modo().titoloMostrato());
    svuotaScelta();
    CELENCO->setEditText(QString());
    // Cleared before the load, which takes its filter from this field.
    CODICE->clear();
    caricaElenco(false);
    CELENCO->setFocus();
}

bool TFPROD_SCEGLI_MOVIMENTO::caricaElenco(bool forza)
{
    const auto& m = modo();
    const std::optional<int> anno = m.anno(LANNO->text());
    // The old list stays on view; false also keeps BLISTAClick from opening the picker.
    if (!anno) {
        LANNO->setFocus();
        return false;
    }
    const QString testoAnno = QString::number(*anno);
    QString filtro = CODICE->text().trimmed();
    // One blank stands for no filter, as elenca searches a code that ends in a blank.
    if (filtro.isEmpty() || filtro.front() < QLatin1Char('!'))
        filtro = QStringLiteral(" ");
    // RTIPO is not compared here, hence the forced load in RTIPOClick.
    if (!forza && !m_ricarica && testoAnno == m_ultimoAnno && filtro == m_ultimoFiltro)
        return true;

    const int opzioneVerso = RTIPO->itemIndex();
    const bool caricato = OPERAZIONE_PROTETTA([&] {
        const ui::WaitCursor clessidra;
        const QString sorgente = m.sorgente(testoAnno);
        std::vector<REC_ARTICOLO> elencati;
        // A mode without a file still runs through, so that the list and the work files are
        // emptied.
        if (!sorgente.isEmpty()) {
            files::RecordFile<REC_ARTICOLO>(sorgente, files::RecordFileBase::IfMissing::ReadEmpty)
                .scan([&](const REC_ARTICOLO& r) {
                    if (m.elenca(r, filtro, opzioneVerso))
                        elencati.push_back(r);
                    return true;
                });
        }
        // the newest first: the files are in date (or number) order
        std::reverse(elencati.begin(), elencati.end());
        QStringList righe;
        files::TextWriter testo;
        for (const REC_ARTICOLO& r : elencati) {
            righe << m.riga(r);
            testo.line(righe.back());
        }
        // the list's records and its lines, both or neither, in one journal
        ESEGUI_IN_UNITA(QStringLiteral("ELENCO DEI MOVIMENTI DA SCEGLIERE"), [&] {
            files::writeRecords(m.lavoro(), elencati);
            testo.save(FILE_TEMP(QStringLiteral("MOVIMENTI.TXT")));
        });
        // Reached when both files are written; an error before this line leaves the list shown,
        // m_sorgente and the compared values as they were.
        m_elenco->carica(righe);
        svuotaScelta();
        // caricaScelto reads from this path, so a year typed later in LANNO does not matter until
        // its list is loaded.
        m_sorgente = sorgente;
        m_ultimoAnno = testoAnno;
        m_ultimoFiltro = filtro;
        // Lowered at the end, so a load that was asked for by this flag and fails is tried again.
        m_ricarica = false;
    });
    CELENCO->setFocus();
    return caricato;
}

void TFPROD_SCEGLI_MOVIMENTO::LANNOExit()
{
    caricaElenco(false);
}

void TFPROD_SCEGLI_MOVIMENTO::CODICEExit()
{
    caricaElenco(false);
}

void TFPROD_SCEGLI_MOVIMENTO::RTIPOClick()
{
    caricaElenco(true);
}

void TFPROD_SCEGLI_MOVIMENTO::SpeedButton1Click()
{
    caricaElenco(true);
}

void TFPROD_SCEGLI_MOVIMENTO::BCODICEClick()
{
    const auto& m = modo();
    OPERAZIONE_PROTETTA([&] {
        // Not forced: the code picked is either a new filter or the one the list was loaded with.
        if (CODICE_FILTRO_DA_ELENCO(*CODICE, [&m](const REC_ARTICOLO& a) { return m.offre(a); }))
            caricaElenco(false);
    });
}

void TFPROD_SCEGLI_MOVIMENTO::mostra(const REC_ARTICOLO& r)
{
    const auto& m = modo();
    Memo1->setPlainText(m.dettagli(r));
    // The two labels belong to the mode that switches visibility; for a journal line
    // TIPO_MOVIMENTO is the kind of movement and says nothing of hiding.
    const bool cambiaVisibilita = m.azione == prod_scegli_movimento::Azione::Nascondi;
    const bool nascosta = r.TIPO_MOVIMENTO != 0;
    LNO->setVisible(cambiaVisibilita && nascosta);
    LSI->setVisible(cambiaVisibilita && !nascosta);
}

bool TFPROD_SCEGLI_MOVIMENTO::caricaScelto()
{
    const std::optional<std::int32_t> id = m_elenco->idScelto();
    if (!id)
        return false;
    const int opzioneVerso = RTIPO->itemIndex();
    std::optional<REC_ARTICOLO> trovato;
    // Checked with the filter of the loaded list, not with the text now in CODICE. RTIPO can be
    // read directly, as a click on it reloads the list.
    if (!OPERAZIONE_PROTETTA([&] { trovato = modo().rileggi(m_sorgente, *id, m_ultimoFiltro, opzioneVerso); }))
        return false;
    if (!trovato) {
        svuotaScelta();
        return false;
    }
    // A copy of its own besides the global buffer, so that consegna can fill the buffer again from
    // it.
    m_scelto = dati::trimmed(*trovato);
    ARTICOLO_IN_MODIFICA = *m_scelto;
    mostra(*m_scelto);
    return true;
}

void TFPROD_SCEGLI_MOVIMENTO::BLISTAClick()
{
    // The picker reads the work file, so it is written anew first; without a valid year or after a
    // failed load the picker is not opened.
    if (!caricaElenco(true))
        return;
    const auto& m = modo();
    OPERAZIONE_PROTETTA([&] {
        if (m_elenco->scegliDaLista(m.lavoro(), [&m](const REC_ARTICOLO& r) { return m.riga(r); }) && caricaScelto())
            BCONF->setFocus();
    });
}

bool TFPROD_SCEGLI_MOVIMENTO::BCONFEnter()
{
    return m_elenco->controllaScelta();
}

// False means the choice stays on screen and the form open; true lets BCONFClick go on to refresh
// or close it.
bool TFPROD_SCEGLI_MOVIMENTO::consegna(const REC_ARTICOLO& scelto)
{
    using prod_scegli_movimento::Azione;
    const auto& m = modo();
    DA_MENU = false;
    ARTICOLO_IN_MODIFICA = scelto;
    switch (m.azione) {
    case Azione::Nascondi: {
        std::optional<REC_ARTICOLO> cambiata;
        if (!OPERAZIONE_PROTETTA(
                [&] { cambiata = dati::CAMBIA_COTTA_NASCOSTA(m_sorgente, scelto.ID, scelto.NUMERO); }))
            return false;
        // A brew that is gone still counts as done: the user has been told, and with the form kept
        // open the reload drops it from the list.
        if (!cambiata)
            ui::information(QStringLiteral("La cotta non è più in archivio: nessun dato è stato registrato"));
        return true;
    }
    case Azione::NuovaAggiunta:
        ARTICOLO_LETTO_2 = scelto;
        // The brew goes to ARTICOLO_LETTO_2 with its id; the copy to edit loses its own, since a
        // new addition has no record yet. m_scelto is not touched by this.
        ARTICOLO_IN_MODIFICA.ID = 0;
        break;
    // Two records are needed: the addition stays in ARTICOLO_IN_MODIFICA and its brew goes to
    // ARTICOLO_LETTO_2. Without the brew the form is not opened.
    case Azione::ModificaAggiunta: {
        std::optional<REC_ARTICOLO> cotta;
        if (!OPERAZIONE_PROTETTA([&] { cotta = dati::COTTA_DELL_AGGIUNTA(scelto); }))
            return false;
        if (!cotta) {
            ui::information(QStringLiteral("La cotta n. %1 del %2 non è in archivio: l'aggiunta non si può modificare")
                                .arg(scelto.NUMERO)
                                .arg(files::formatDayCount(scelto.VALORE2)));
            return false;
        }
        ARTICOLO_LETTO_2 = *cotta;
        break;
    }
    case Azione::Apri:
        break;
    }
    if (!m.form)
        return false;
    // Modes 3 and 15 open the same editor, and this value tells them apart, so it must be set
    // before the form is shown.
    if (m.magazzino != 0)
        TIPO_MAGAZZINO = m.magazzino;
    MOSTRA_FORM(QString::fromLatin1(m.form));
    return true;
}

void TFPROD_SCEGLI_MOVIMENTO::BCONFClick()
{
    // Nothing chosen since the form was shown: the buffer holds whatever another form left there.
    if (!m_scelto) {
        CELENCO->setFocus();
        return;
    }
    if (!consegna(*m_scelto)) {
        CELENCO->setFocus();
        return;
    }
    // Just noted here: the list is read in aggiorna, if the form stays open. Modes that only show,
    // such as 7, 12 and 14, do not ask for a new read.
    if (modo().ricarica)
        m_ricarica = true;
    if (caperto->isChecked())
        aggiorna();
    else
        accept();
}

void MOSTRA_PROD_SCEGLI_MOVIMENTO()
{
    ui::Form::instance<TFPROD_SCEGLI_MOVIMENTO>().showModal();
}

namespace dati {

// Switches the flag of one brew and returns the record as written, or none when the file or the
// brew is missing. Number and id must both match, as an id may have passed to another brew.
std::optional<REC_ARTICOLO> CAMBIA_COTTA_NASCOSTA(const QString& fileCotte, std::int32_t id, std::int32_t numero)
{
    std::optional<REC_ARTICOLO> cambiata;
    // A year without brews has no folder to hold the lock's marker either.
    if (!files::fileExists(fileCotte))
        return cambiata;
    ESEGUI_IN_UNITA(QStringLiteral("COTTA MOSTRATA O NASCOSTA NEGLI ELENCHI"), [&] {
        cambiata.reset();
        // Taken before the read, so that no other holder of this lock can change the file between
        // reading the record and writing it back.
        BloccoFile blocco(fileCotte);
        files::RecordFile<REC_ARTICOLO> cotte(fileCotte, files::RecordFileBase::IfMissing::ReadEmpty);
        const auto tutte = cotte.view();
        for (std::size_t i = 0; i < tutte.size(); ++i) {
            REC_ARTICOLO cotta = tutte[i];
            if (cotta.ID != id || cotta.NUMERO != numero)
                continue;
            // 0 becomes 1, and whatever else is stored becomes 0.
            cotta.TIPO_MOVIMENTO = cotta.TIPO_MOVIMENTO == 0 ? 1 : 0;
            // The index in the view is the record's position in the file, so the brew is written
            // back in place.
            cotte.write(static_cast<std::int64_t>(i), cotta);
            cambiata = cotta;
            return;
        }
    });
    return cambiata;
}

// The year comes from VALORE2, the brew's date, and not from the addition's own: an addition made
// in January to a December brew is looked up in the file of the year before. Within that file the
// first brew with the same NUMERO is taken, and a missing file gives none.
std::optional<REC_ARTICOLO> COTTA_DELL_AGGIUNTA(const REC_ARTICOLO& aggiunta)
{
    // Tested first, since the year names the file to open.
    if (!ANNO_GESTITO(aggiunta.VALORE2))
        return std::nullopt;
    const auto cotta = prod_scegli_movimento::primoDelFile(FILE_COTTE(ANNO_DI(aggiunta.VALORE2)),
                                    [&](const REC_ARTICOLO& c) { return c.NUMERO == aggiunta.NUMERO; });
    if (!cotta)
        return std::nullopt;
    return trimmed(*cotta);
}

} // namespace dati
