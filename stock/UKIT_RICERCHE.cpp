/*
 * Filters the stock movements read from a deposit's yearly journals, and writes those a search
 * keeps both to a CSV and to a printable list. The form checks and stores its typed fields in
 * leggiCriteri, and criteri turns them into a plain structure that FiltroMovimenti copies and
 * tests each movement against. PER_OGNI_MOVIMENTO hands over the journals' records one by one.
 * UscitaMovimenti writes the CSV heading when it is made, takes one riga call per row while it
 * adds up loads and unloads, and gives the list away in chiudi, which therefore comes last. The
 * kinds and classes offered by the form are resolved by position.
 */
#include "stock/UKIT_RICERCHE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstring>

namespace kit_ricerche {

const QString NOME_CSV = QStringLiteral("RIC_MOVIMENTI.CSV");
// Limits both the code and the lot as typed, and cuts the code again before it is looked up or
// kept as a criterion.
constexpr int LUNGHEZZA_CODICE = 20;
constexpr int LUNGHEZZA_NOTA = 250;
// The printed text of a row: the movement's note and the article's description.
constexpr int LUNGHEZZA_TESTO = 100;
// "(Differenza: ...)" ends this many widths of "Z" from the table's left edge:
// 20 further right than the unloads total.
constexpr double FINE_DIFFERENZA = 48.5;
// The expiry a row shows lies between these days: 06/07/2009 and 01/01/2050.
constexpr double PRIMA_SCADENZA = 40000;
constexpr double ULTIMA_SCADENZA = 54789;

// The list's places, in line heights: the title on line 6 between its rules,
// the rows from 8.5.
constexpr DisposizioneElenco DISPOSIZIONE_MOVIMENTI{
    .corpo = 8, .rigaTitolo = 6, .testaSopra = 7, .testaSotto = 8.3, .primaRiga = 8.5, .titoloTraRighe = true};

// Windows-1252 upper case, byte by byte: the letters that have a capital the
// code page holds take it, every other byte stays.
const std::array<unsigned char, 256>& maiuscoleCp1252()
{
    // Built once, at the first call, so that a search over many movements pays one array access
    // per byte instead of a string conversion.
    static const std::array<unsigned char, 256> tabella = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString maiuscola = files::fromCp1252(std::string_view(&c, 1)).toUpper();
            // A capital that takes more than one character, or that the code page lacks, gives no
            // byte and the original is kept: "ß" becomes "SS" in Qt and so stays "ß".
            const std::optional<char> byte =
                maiuscola.size() == 1 ? files::cp1252Byte(maiuscola.front()) : std::optional<char>();
            t[b] = static_cast<unsigned char>(byte.value_or(c));
        }
        return t;
    }();
    return tabella;
}

struct Gruppo {
    dati::GruppoMovimenti gruppo;
    const char* descrizione;
};

// Every GruppoMovimenti value needs its row here, because DESCRIZIONE_GRUPPO uses the entry found
// without testing for the end of the table. The captions are read as Latin-1.
constexpr Gruppo GRUPPI[] = {
    {dati::GruppoMovimenti::Tutti, "Tutti"},
    {dati::GruppoMovimenti::Vendite, "Solo vendite"},
    {dati::GruppoMovimenti::Ordini, "Solo ordini"},
    {dati::GruppoMovimenti::NonTraslativi, "XAB/DDT NON traslativi"},
    {dati::GruppoMovimenti::Magazzino, "Solo magazzino"},
    {dati::GruppoMovimenti::Cotte, "Solo cotte"},
    {dati::GruppoMovimenti::Condizionamenti, "Solo condizionamenti"},
    {dati::GruppoMovimenti::Confezionamenti, "Solo confezionamenti"},
    {dati::GruppoMovimenti::Acquisti, "Solo acquisti"},
};

// Kinds 1 to 10 are the documents that Vendite and NonTraslativi share out between them by NUMERO.
// The purchase kinds 11, 13 and 14 stay outside.
bool documento(std::int32_t tipo)
{
    return tipo >= 1 && tipo <= 10;
}

QString quantita(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

} // namespace kit_ricerche

QString PERCORSO_RIC_MOVIMENTI_CSV()
{
    return FILE_TEMP(kit_ricerche::NOME_CSV);
}

namespace dati {

QString DESCRIZIONE_GRUPPO(GruppoMovimenti gruppo)
{
    using kit_ricerche::GRUPPI;
    const auto g = std::find_if(std::begin(GRUPPI), std::end(GRUPPI),
                                [&](const kit_ricerche::Gruppo& x) { return x.gruppo == gruppo; });
    return QString::fromLatin1(g->descrizione);
}

char VERSO_MOVIMENTO(const REC_ARTICOLO& movimento)
{
    // An empty field gives a blank, like a stored blank. Neither equals 0, the criterion's value
    // for both directions, so a movement without direction passes only when no direction is asked
    // for.
    const std::string_view ean = movimento.EAN13.bytes();
    return ean.empty() ? ' ' : ean.front();
}

bool DEL_GRUPPO(const REC_ARTICOLO& movimento, GruppoMovimenti gruppo)
{
    using kit_ricerche::documento;
    const std::int32_t tipo = movimento.TIPO_MOVIMENTO;
    // The groups other than Tutti do not cover every kind: a movement of kind 12, for example,
    // belongs to none of them and is seen only under Tutti. A kind added to the program has to be
    // placed here to be found by its group.
    switch (gruppo) {
    case GruppoMovimenti::Tutti: return true;
    case GruppoMovimenti::Vendite: return documento(tipo) && movimento.NUMERO == 0;
    case GruppoMovimenti::Ordini: return tipo == 17 || tipo == TIPO_MOVIMENTO::STORNO_ACCANTONATO;
    case GruppoMovimenti::NonTraslativi: return documento(tipo) && movimento.NUMERO != 0;
    case GruppoMovimenti::Magazzino: return tipo == TIPO_MOVIMENTO::MANUALE;
    case GruppoMovimenti::Cotte: return tipo == TIPO_MOVIMENTO::COTTA || tipo == TIPO_MOVIMENTO::AGGIUNTA_COTTA;
    case GruppoMovimenti::Condizionamenti:
        return tipo == TIPO_MOVIMENTO::CONDIZIONAMENTO || tipo == TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI;
    case GruppoMovimenti::Confezionamenti:
        return tipo == TIPO_MOVIMENTO::CONFEZIONAMENTO || tipo == TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI;
    case GruppoMovimenti::Acquisti: return tipo == 11 || tipo == 13 || tipo == 14;
    }
    return false;
}

const QStringList& OPZIONI_CLASSI()
{
    // The position of each text is the option number DELLA_CLASSE receives, so the order is part
    // of the logic: "TUTTI" must stay at 4 and "Unità e composizioni" at 7, and the others at the
    // number stored in TIPO_ARTICOLO.
    static const QStringList opzioni = {
        QStringLiteral("Materie prime per le cotte"),
        QStringLiteral("Articoli per il condizionamento e imballaggi"),
        QStringLiteral("Prodotti finiti acquistati da altrii per la rivendita"),
        QStringLiteral("Cespiti - Beni strumentali ammortizzabili"),
        QStringLiteral("TUTTI"),
        QStringLiteral("Unità di birra finita di produzione propria"),
        QStringLiteral("Composizioni - Confezioni di Unità"),
        QStringLiteral("Unità e composizioni"),
    };
    return opzioni;
}

bool DELLA_CLASSE(const REC_ARTICOLO& movimento, int opzione)
{
    if (opzione == CLASSI_TUTTE)
        return true;
    if (opzione == CLASSI_UNITA_E_COMPOSIZIONI)
        return movimento.TIPO_ARTICOLO == TIPO_ARTICOLO::BF || movimento.TIPO_ARTICOLO == TIPO_ARTICOLO::CB;
    // The remaining options are compared directly with the stored class: option 2 takes the
    // movements whose TIPO_ARTICOLO is 2.
    return movimento.TIPO_ARTICOLO == opzione;
}

// Only the end of the word is checked, not its start. With "12" sought, "A12" matches at position
// 1 because a blank follows, while "123" fails because a "3" follows. `parola` is compared as
// given, so with `maiuscole` the caller must pass it in upper case already.
bool CONTIENE_PAROLA(std::string_view campo, std::size_t capacita, std::string_view parola, bool maiuscole)
{
    if (parola.empty())
        return true;
    // the field as stored, blank-filled, and one blank more for its end
    std::array<char, 257> testo;
    // At most 255 bytes of the field are searched: with the closing blank that makes 256, which
    // fits the buffer. Raising this limit means enlarging the buffer too.
    capacita = std::min<std::size_t>(capacita, 255);
    const std::size_t n = std::min(campo.size(), capacita);
    std::memcpy(testo.data(), campo.data(), n);
    std::memset(testo.data() + n, ' ', capacita + 1 - n);
    // Only the n bytes copied from the field are converted, as the rest are blanks already.
    if (maiuscole) {
        const auto& tabella = kit_ricerche::maiuscoleCp1252();
        for (std::size_t i = 0; i < n; ++i)
            testo[i] = static_cast<char>(tabella[static_cast<unsigned char>(testo[i])]);
    }
    const std::string_view dove(testo.data(), capacita + 1);
    // The search restarts one byte further on, not after the whole word, so that overlapping
    // places are tried: "11" in "111" fails at 0, where a "1" follows, and is found at 1.
    for (std::size_t da = dove.find(parola); da != std::string_view::npos; da = dove.find(parola, da + 1)) {
        // The length is tested first, so the byte after the word is read only when it lies inside
        // the buffer.
        if (da + parola.size() < dove.size() && dove[da + parola.size()] == ' ')
            return true;
    }
    return false;
}

// The criteria are copied, so later changes to the form's fields do not touch a filter already
// made.
FiltroMovimenti::FiltroMovimenti(const CriteriMovimenti& criteri)
    : m_c(criteri)
{
}

bool FiltroMovimenti::lottoPassa(const REC_ARTICOLO& movimento, ProvaLotto prova) const
{
    // With no lot typed both tests pass every movement: this one by its own check, the other
    // because an empty word is in every field. Neither changes case, so the stored lot must match
    // the typed one byte for byte.
    if (prova == ProvaLotto::Uguale)
        return m_c.lotto.empty() || movimento.LOTTO.trimmedBytes() == m_c.lotto;
    return CONTIENE_PAROLA(movimento.LOTTO.bytes(), movimento.LOTTO.capacity, m_c.lotto);
}

bool FiltroMovimenti::codiceCercato(const REC_ARTICOLO& movimento) const
{
    // A code stored from its first byte is compared as it stands, with no trim:
    // the code sought, then only blanks or controls to its length.
    const std::string_view cercato = m_c.codice;
    const std::string_view codice = movimento.CODICE.bytes();
    // A stored code shorter than the one sought, empty, or starting with a blank or control goes
    // through the trimmed comparison. This also keeps the memcmp below within the stored bytes.
    if (codice.size() < cercato.size() || codice.empty() || static_cast<unsigned char>(codice.front()) <= ' ')
        return files::trimControls(codice) == cercato;
    if (std::memcmp(codice.data(), cercato.data(), cercato.size()) != 0)
        return false;
    // Rejects longer codes that merely begin alike: for "AB1", a stored "AB1" followed by blanks
    // passes, but "AB12" stops at the "2".
    return std::all_of(codice.begin() + static_cast<std::ptrdiff_t>(cercato.size()), codice.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool FiltroMovimenti::dellArticolo(const REC_ARTICOLO& movimento) const
{
    // Without a code there is no single article to follow, so nothing passes here, whereas in
    // `passa` an empty code lets every article through. The lot is tested as a word here even if
    // the search itself asks `passa` for the whole lot.
    return !m_c.codice.empty() && codiceCercato(movimento) && lottoPassa(movimento, ProvaLotto::Contenuto);
}

bool FiltroMovimenti::passa(const REC_ARTICOLO& movimento, ProvaLotto prova) const
{
    // the code first: it turns away most movements at the least cost
    return (m_c.codice.empty() || codiceCercato(movimento)) && lottoPassa(movimento, prova)
           && CONTIENE_PAROLA(movimento.DESCRIZIONE.bytes(), movimento.DESCRIZIONE.capacity, m_c.nota, true)
           && (m_c.verso == 0 || VERSO_MOVIMENTO(movimento) == m_c.verso) && DEL_GRUPPO(movimento, m_c.gruppo)
           && DELLA_CLASSE(movimento, m_c.classe);
}

files::FolderNames GIORNALI_DEL_MAGAZZINO()
{
    return files::FolderNames(CARTELLA_MAGAZZINO, files::FolderNames::Listing::OnFirstMiss);
}

void PER_OGNI_MOVIMENTO(std::int32_t deposito, int primo, int ultimo,
                        const std::function<void(int anno, const REC_ARTICOLO& movimento)>& movimento,
                        const files::FolderNames* giornali)
{
    // inside a unit of work a journal is as the unit sees it, made there or not
    std::optional<files::FolderNames> propri;
    // A listing given by the caller is set aside too while a unit is active, and each year's path
    // is then opened directly. Otherwise `propri` holds the listing made here; it is declared
    // outside the branches because `giornali` points into it until the last year is read.
    if (files::UnitOfWork::active())
        giornali = nullptr;
    else if (!giornali)
        giornali = &propri.emplace(GIORNALI_DEL_MAGAZZINO());
    // The start is raised to 1 because QDate has no year 0. When `primo` is after `ultimo` the
    // loop does not run and no movement is handed over.
    for (int anno = std::max(primo, 1); anno <= ultimo; ++anno) {
        if (!ANNO_GESTITO(files::dayCountFromDate(QDate(anno, 1, 1))))
            continue;
        QString percorso = FILE_MOVIMENTI(QString::number(anno), deposito);
        if (giornali) {
            // The listing is asked for the bare file name, what follows the last slash, and an
            // empty answer means there is no such journal, so the year is passed over without
            // trying to open it.
            percorso = giornali->path(percorso.mid(percorso.lastIndexOf(u'/') + 1));
            if (percorso.isEmpty())
                continue;
        }
        files::RecordFile<REC_ARTICOLO>(percorso, files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([&](const REC_ARTICOLO& m) {
                movimento(anno, m);
                // True asks the scan to go on: the callback has no way to stop the walk early and
                // receives every record of each journal.
                return true;
            });
    }
}

} // namespace dati

bool MOSTRA_SCADENZA(const REC_ARTICOLO& movimento)
{
    // Both end days count as valid: an expiry of exactly 40000 is shown, one of 39999 is not.
    return !movimento.LOTTO.trimmedBytes().empty() && movimento.SCADENZA >= kit_ricerche::PRIMA_SCADENZA
           && movimento.SCADENZA <= kit_ricerche::ULTIMA_SCADENZA;
}

UscitaMovimenti::UscitaMovimenti(FileCsv& csv, ImpostazioniUscita impostazioni)
    : m_csv(csv)
{
    // These eight titles must keep the order in which `riga` writes its fields. The list below has
    // only seven columns, as the article's class in "T" goes to the CSV alone.
    m_csv.intestazione({QStringLiteral("Data"), QStringLiteral("Carico"), QStringLiteral("Scarico"),
                        QStringLiteral("Codice"), QStringLiteral("Lotto"), impostazioni.sesta.titoloCsv,
                        QStringLiteral("Note / Descrizione"), QStringLiteral("T")},
                       impostazioni.rigaSeparatrice);
    m_elenco.orientamento = QPageLayout::Portrait;
    m_elenco.disposizione = kit_ricerche::DISPOSIZIONE_MOVIMENTI;
    m_elenco.titolo = impostazioni.titolo;
    // 114 widths of "Z", 57 on each side of the page's middle
    m_elenco.colonne = {{QStringLiteral("Data"), 9},
                        {QStringLiteral("Carico"), 10, report::Align::Right},
                        {QStringLiteral("Scarico"), 10, report::Align::Right},
                        {QStringLiteral("Codice"), 11, report::Align::Center, true},
                        {QStringLiteral("Lotto"), 11, report::Align::Center, true},
                        {impostazioni.sesta.titoloStampa, 10, impostazioni.sesta.allinea},
                        {QStringLiteral("Note / Descrizione"), 53, report::Align::Left, true}};
}

// The reference returned points into the map and stays good when later codes are added, since an
// unordered_map does not move its elements as it grows.
const std::string& UscitaMovimenti::descrizioneLunga(const REC_ARTICOLO& movimento)
{
    const std::string codice(movimento.CODICE.trimmedBytes());
    auto trovata = m_descrizioni.find(codice);
    // An article without a description, or not in the file, is remembered as well, with an empty
    // text, so a missing code is not looked up again at each of its rows.
    if (trovata != m_descrizioni.end())
        return trovata->second;
    // the same article either way: the first of that trimmed code
    REC_DETTAGLIO descrizione;
    // An empty map means this is the first code of the search. The scan stops at the first match,
    // so the rest of the article file is not read.
    if (m_descrizioni.empty()) {
        std::optional<REC_ARTICOLO> articolo;
        files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE(), files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([&](const REC_ARTICOLO& a) {
                if (a.CODICE.trimmedBytes() == codice)
                    articolo = a;
                return !articolo;
            });
        // With no article found, a new record is trimmed in place of a loaded one, and the row
        // goes out without a long description.
        descrizione = articolo ? dati::CARICA_DESCRIZIONE(*articolo) : dati::trimmed(dati::nuovo<REC_DETTAGLIO>());
    } else {
        // Made at the second distinct code and kept for all that follow, so the article file is
        // indexed once at most for each output.
        if (!m_codifiche)
            m_codifiche.emplace();
        descrizione = m_codifiche->codifica(codice).descrizione;
    }
    return m_descrizioni.emplace(codice, std::string(descrizione.DESCRIZIONE.trimmedBytes())).first->second;
}

void UscitaMovimenti::riga(const REC_ARTICOLO& movimento, const TestoSesta& sesta)
{
    using kit_ricerche::quantita;
    // There are only two outcomes: whatever E_UN_CARICO does not recognise as a load goes into the
    // unloads, both in the columns and in the totals.
    const bool carico = E_UN_CARICO(movimento);
    const std::string& lunga = descrizioneLunga(movimento);
    const QString zero = QStringLiteral("0");

    m_csv.data(movimento.DATA);
    // The CSV has a 0 in the column that does not apply, while the printed row leaves it blank.
    if (carico)
        m_csv.numero(movimento.QUANTITA, 5).testo(zero);
    else
        m_csv.testo(zero).numero(movimento.QUANTITA, 5);
    m_csv.campo({movimento.CODICE.trimmedBytes()})
        .campo({movimento.LOTTO.trimmedBytes()})
        .testo(sesta.csv)
        .campo({movimento.DESCRIZIONE.trimmedBytes(), " ", lunga})
        .intero(movimento.TIPO_ARTICOLO)
        .fineRiga();

    (carico ? m_carichi : m_scarichi) += movimento.QUANTITA;
    // The note and the long description are joined by " - " here but by a single blank in the CSV,
    // and only the printed text is cut, to its first 100 characters.
    const QString testo = movimento.DESCRIZIONE.text().trimmed() + QStringLiteral(" - ") + files::fromCp1252(lunga);
    m_elenco.righe.push_back({files::formatDayCount(movimento.DATA), carico ? quantita(movimento.QUANTITA) : QString(),
                              carico ? QString() : quantita(movimento.QUANTITA), movimento.CODICE.text().trimmed(),
                              movimento.LOTTO.text().trimmed(), sesta.stampa,
                              testo.left(kit_ricerche::LUNGHEZZA_TESTO)});
}

// Call it once, after the last row: the list is moved out to the caller, so this object has no
// complete list left to add to or give again.
ElencoStock UscitaMovimenti::chiudi()
{
    using kit_ricerche::quantita;
    m_elenco.totali = {QStringLiteral("TOTALI"), quantita(m_carichi), quantita(m_scarichi)};
    // Loads less unloads, so the sign shows which prevails: 120 loaded and 45 unloaded give 75,
    // the reverse gives -75.
    m_elenco.testoTotale = TestoTotale{kit_ricerche::FINE_DIFFERENZA,
                                       QStringLiteral("(Differenza: ") + quantita(m_carichi - m_scarichi) + u')',
                                       report::Align::Right};
    return std::move(m_elenco);
}

TFRICERCA_MOVIMENTI::TFRICERCA_MOVIMENTI(const QString& nomeForm, std::function<QString()> paginaManuale,
                                         std::vector<dati::GruppoMovimenti> gruppi)
    : TFRICERCA_PERIODO({.nomeForm = nomeForm,
                         .titolo = QStringLiteral("Ricerca"),
                         .nomeCsv = kit_ricerche::NOME_CSV,
                         .etichettaDal = QStringLiteral("Movimenti dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .paginaSecondoModo = std::move(paginaManuale)})
{
    ui::FieldColumn& c = filtri();
    using kit_ricerche::LUNGHEZZA_CODICE;
    CODICE = c.text("CODICE", QStringLiteral("Codice prodotto"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BCODICE});
    DESCOD = CASELLA_DI_LETTURA(c, "DESCOD", 420, 40);
    CLOTTO = c.text("CLOTTO", QStringLiteral("Lotto"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    // The note is typed in upper case because `passa` converts the stored description to upper
    // case before it looks for it.
    NOTAMOV = c.text("NOTAMOV", QStringLiteral("Note"), 420, kit_ricerche::LUNGHEZZA_NOTA, ui::TextCase::Upper);
    // criteri reads these by position: 1 is loads, 2 is unloads, and 0 sets no condition.
    TIPMOV = new ui::RadioGroup(QString(),
                                {QStringLiteral("Tutti"), QStringLiteral("Solo carichi"), QStringLiteral("Solo scarichi")},
                                1, this);
    TIPMOV->setItemIndex(0);
    c.add(TIPMOV, "TIPMOV", QString());
    // Created without entries: offriGruppi fills it further down, so it must exist before that
    // call.
    ELENCO = new ui::RadioGroup(QString(), {}, 1, this);
    TIPART = new ui::RadioGroup(QString(), dati::OPZIONI_CLASSI(), 1, this);
    TIPART->setItemIndex(dati::CLASSI_TUTTE);
    c.beside({ui::named(ELENCO, "ELENCO"), ui::named(TIPART, "TIPART")});
    offriGruppi(std::move(gruppi));
    ordineFuoco({CODICE, CLOTTO, NOTAMOV, TIPMOV, ELENCO, TIPART, DALLADATA, ALLADATA, BCONF, BAPRI, BABBANDONA});

    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    ui::onEnter(CLOTTO, [this] { BAPRI->hide(); });
}

void TFRICERCA_MOVIMENTI::offriGruppi(std::vector<dati::GruppoMovimenti> gruppi)
{
    // m_gruppi and the captions are filled from the same list in the same order, because criteri
    // uses the chosen position as an index into m_gruppi. Changing the list puts the choice back
    // on its first kind.
    m_gruppi = std::move(gruppi);
    QStringList voci;
    for (dati::GruppoMovimenti g : m_gruppi)
        voci << dati::DESCRIZIONE_GRUPPO(g);
    ELENCO->setItems(voci);
    ELENCO->setItemIndex(0);
}

QWidget* TFRICERCA_MOVIMENTI::primoCampo() const
{
    return CODICE;
}

// Empties the typed fields and the description only; the direction, kind and class keep the choice
// they had.
void TFRICERCA_MOVIMENTI::azzera()
{
    CODICE->clear();
    CLOTTO->clear();
    DESCOD->clear();
    NOTAMOV->clear();
}

bool CERCA_CODICE_DIGITATO(ui::TextEdit* codice, QPlainTextEdit* descrizione)
{
    // A field of blanks counts as no code. It returns false like an unknown code does, so the
    // result alone does not tell the two apart; the text in `descrizione` does.
    if (CAMPO_VUOTO(codice->text())) {
        codice->clear();
        descrizione->setPlainText(QStringLiteral("TUTTI"));
        return false;
    }
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    // Cut to the same 20 characters that leggiCriteri keeps, so the description shown belongs to
    // the code that is searched.
    chiave.CODICE = codice->text().left(kit_ricerche::LUNGHEZZA_CODICE);
    const auto ricerca = dati::CERCA_ARTICOLO(1, chiave, FILE_CODIFICHE());
    if (!ricerca.trovato) {
        // still searched: the records of a code no longer in the article file
        descrizione->setPlainText(
            QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"));
        return false;
    }
    descrizione->setPlainText(ricerca.trovato->record.DESCRIZIONE.text().trimmed());
    return true;
}

bool TFRICERCA_MOVIMENTI::cercaCodice()
{
    return CERCA_CODICE_DIGITATO(CODICE, DESCOD);
}

void TFRICERCA_MOVIMENTI::CODICEExit()
{
    OPERAZIONE_PROTETTA([this] { cercaCodice(); });
}

void TFRICERCA_MOVIMENTI::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        const auto scelto = SCEGLI_ARTICOLO();
        // Leaving the list without a choice ends only the lambda: code and description stay as
        // they were, and the focus still returns to CODICE.
        if (!scelto)
            return;
        CODICE->setText(scelto->CODICE.text().trimmed());
        // The unit of measure is shown only until the focus leaves CODICE, when CODICEExit looks
        // the code up again and writes the description alone.
        DESCOD->setPlainText(scelto->DESCRIZIONE.text().trimmed() + QStringLiteral(" - ")
                             + scelto->UNITA_MISURA.text().trimmed());
    });
    CODICE->setFocus();
}

bool TFRICERCA_MOVIMENTI::leggiCriteri()
{
    // Only a failure of the lookup itself stops the reading of the criteria. A code that is empty
    // or not in the table just leaves m_articoloTrovato false, and the search can go on.
    if (!OPERAZIONE_PROTETTA([this] { m_articoloTrovato = cercaCodice(); }))
        return false;
    // Kept as the other stock forms keep them: the code as typed (blanks for
    // none), the lot and the note each followed by a blank.
    ARTICOLO_NUOVO = dati::nuovo<REC_ARTICOLO>();
    ARTICOLO_NUOVO.CODICE = CODICE->text().left(kit_ricerche::LUNGHEZZA_CODICE);
    ARTICOLO_NUOVO.CODICE.fillBlanks();
    ARTICOLO_NUOVO.LOTTO = CLOTTO->text().trimmed() + u' ';
    ARTICOLO_NUOVO.DESCRIZIONE = NOTAMOV->text().trimmed() + u' ';
    return true;
}

dati::CriteriMovimenti TFRICERCA_MOVIMENTI::criteri() const
{
    dati::CriteriMovimenti c;
    c.periodo = periodo();
    // trimmedBytes takes off the blanks that leggiCriteri added, so a field left empty arrives
    // here as an empty string, which the filter reads as no condition. The texts are copied into
    // the structure and no longer depend on ARTICOLO_NUOVO.
    c.codice = ARTICOLO_NUOVO.CODICE.trimmedBytes();
    c.lotto = ARTICOLO_NUOVO.LOTTO.trimmedBytes();
    c.nota = ARTICOLO_NUOVO.DESCRIZIONE.trimmedBytes();
    switch (TIPMOV->itemIndex()) {
    case 1: c.verso = TIPO_CARICO::CARICO; break;
    case 2: c.verso = TIPO_CARICO::SCARICO; break;
    default: c.verso = 0;
    }
    const int gruppo = ELENCO->itemIndex();
    // A position outside the list, such as a negative one when nothing is chosen, falls back to
    // every kind instead of reading past m_gruppi.
    c.gruppo = gruppo >= 0 && gruppo < static_cast<int>(m_gruppi.size()) ? m_gruppi[gruppo]
                                                                        : dati::GruppoMovimenti::Tutti;
    c.classe = TIPART->itemIndex();
    return c;
}
