/*
 * Lists the records that a mode may delete, lets the user tick some and deletes them in one unit
 * of work. MODO selects a row of MODI(), which says what kind of record, whose files and which
 * movement kinds are involved; the functions of prod_cancella branch on that row. The form builds
 * its list through daCancellare and righeElenco, saves the listed records in a work file, and
 * after the confirmation passes the ticked ones to cancellaScelti. The work file and the check
 * list must keep the same order, since a tick is tied to its record by position alone.
 */
#include "stock/UPROD_CANCELLA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QDate>
#include <QFontInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace prod_cancella {

// The value picks the file read in daCancellare, the line written in rigaElenco and the deletion
// called in elimina. Movimenti is handled after each switch, so a new value needs a branch of its
// own in all three.
enum class Genere {
    Cotte,     // the brews of the year's brew file
    Movimenti, // movements of a journal, or production heads with their lines
    Resi,      // the empties returns of the year
    Lotti,     // the exhausted lots of a stock file
};

// Whose files a mode works on.
enum class Deposito {
    Principale,
    Corrente, // the deposit the picker put in DEPOSITO_CORRENTE
    Ordini,   // the goods set aside for orders
};

// A row of MODI(). `tipi` matters only to Movimenti modes; an empty `righe` means that the
// movement is deleted alone. `etichetta` may stay empty only for Cotte and Lotti, whose lines do
// not call it: calling an empty std::function throws.
struct Modo {
    std::int32_t modo;
    QString titolo; // followed by the deposit for a Corrente one
    Genere genere;
    Deposito deposito;
    std::vector<std::int32_t> tipi;  // the kinds of the movements listed
    std::vector<std::int32_t> righe; // the kinds of a head's lines
    QString pagina;                  // of the manual
    // What stands in front of a movement's date in its line.
    std::function<QString(const REC_ARTICOLO&)> etichetta;
};

// The years the list may be of.
constexpr int PRIMO_ANNO = 2008;
constexpr int ULTIMO_ANNO = 2060;
constexpr int LARGHEZZA_QUANTITA = 12;

// The work file of the last list: record n belongs to line n of ELENCO.
const QString CANCELLA_MOV = QStringLiteral("CANCELLA.MOV");

// The label is captured by value, because the function outlives the argument.
std::function<QString(const REC_ARTICOLO&)> fissa(const QString& etichetta)
{
    return [etichetta](const REC_ARTICOLO&) { return etichetta; };
}

// The two spaces after CARICO make both labels 12 characters long, so the dates line up.
QString caricoOScarico(const REC_ARTICOLO& m)
{
    return E_UN_CARICO(m) ? QStringLiteral("CARICO  del ") : QStringLiteral("SCARICO del ");
}

const std::vector<Modo>& MODI()
{
    using namespace TIPO_MOVIMENTO;
    // Built once at the first call and constant afterwards, so the pointers modoDi returns into it
    // stay valid.
    static const std::vector<Modo> modi = {
        {1, QStringLiteral("Cancella cotte"), Genere::Cotte, Deposito::Principale, {}, {}, QStringLiteral("7"), {}},
        {2, QStringLiteral("Cancella un condizionamento di prodotto finito"), Genere::Movimenti, Deposito::Principale,
         {CONDIZIONAMENTO}, {CONDIZIONAMENTO_MATERIALI}, QStringLiteral("8"),
         fissa(QStringLiteral("Condizionamento del "))},
        {3, QStringLiteral("Cancella i movimenti di carico e scarico del magazzino"), Genere::Movimenti,
         Deposito::Principale, {MANUALE}, {}, QStringLiteral("11"), caricoOScarico},
        {5, QStringLiteral("Cancella le giacenze a zero del magazzino"), Genere::Lotti, Deposito::Principale, {}, {},
         QStringLiteral("11"), {}},
        {6, QStringLiteral("Cancella le giacenze a zero del magazzino:"), Genere::Lotti, Deposito::Corrente, {}, {},
         QStringLiteral("12"), {}},
        {7, QStringLiteral("Cancella un confezionamento di prodotto finito"), Genere::Movimenti, Deposito::Principale,
         {CONFEZIONAMENTO}, {CONFEZIONAMENTO_COMPONENTI}, QStringLiteral("9"),
         fissa(QStringLiteral("Confezionamento del "))},
        {8, QStringLiteral("Cancella aggiunte alle cotte"), Genere::Movimenti, Deposito::Principale, {AGGIUNTA_COTTA},
         {}, QStringLiteral("7"),
         [](const REC_ARTICOLO& m) {
             // Number 12 of 2024 reads "Aggiunta cotta n.12/2024 del ".
             return QStringLiteral("Aggiunta cotta n.%1/%2 del ").arg(m.NUMERO).arg(m.ANNO);
         }},
        {9, QStringLiteral("Cancella rientro vuoti a rendere"), Genere::Resi, Deposito::Principale, {}, {},
         QStringLiteral("15"),
         [](const REC_ARTICOLO& r) {
             // In a returns record TIPO_BIRRA supplies the text shown after "Vuoti da ".
             return QStringLiteral("Vuoti da ") + r.TIPO_BIRRA.text().trimmed() + QStringLiteral(" del ");
         }},
        // the page of the reconditioning form
        {10, QStringLiteral("Cancella RIcondizionamento"), Genere::Movimenti, Deposito::Principale, {RICONDIZIONAMENTO},
         {RICONDIZIONAMENTO_CARICO, RICONDIZIONAMENTO_MATERIALI}, QStringLiteral(" "),
         fissa(QStringLiteral("RIcondizionamento del "))},
        // the page of the other deposits
        {11, QStringLiteral("Cancella i movimenti di carico e scarico del magazzino"), Genere::Movimenti,
         Deposito::Corrente, {MANUALE}, {}, QStringLiteral("12"), caricoOScarico},
        {12, QStringLiteral("Cancella le giacenze a zero del magazzino PRODOTTI ACCANTONATI"), Genere::Lotti,
         Deposito::Ordini, {}, {}, QStringLiteral("12"), {}},
    };
    return modi;
}

// A number without a row, such as 4, gives nullptr; the callers turn it into an empty list, title
// or page, or into no deletion.
const Modo* modoDi(std::int32_t modo)
{
    const auto& modi = MODI();
    const auto trovato = std::find_if(modi.begin(), modi.end(), [modo](const Modo& m) { return m.modo == modo; });
    return trovato == modi.end() ? nullptr : &*trovato;
}

// For a Corrente mode the deposit is asked for at each call, so it must stay the same from the
// listing to the deletion.
std::int32_t depositoDi(const Modo& m)
{
    switch (m.deposito) {
    case Deposito::Corrente:
        return DEPOSITO_DEI_FILE();
    case Deposito::Ordini:
        return CODICE_DEPOSITO::ORDINI;
    case Deposito::Principale:
        break;
    }
    return CODICE_DEPOSITO::PRINCIPALE;
}

bool tipoDi(const std::vector<std::int32_t>& tipi, const REC_ARTICOLO& m)
{
    return std::find(tipi.begin(), tipi.end(), m.TIPO_MOVIMENTO) != tipi.end();
}

// The same answer goes to the listing and to the deletion, so both judge a lot exhausted by one
// rule.
bool ancheNegativi(const Modo& m)
{
    return m.deposito == Deposito::Ordini;
}

// The records of a file that `elencato` takes, in file order.
std::vector<REC_ARTICOLO> leggi(const QString& percorso, const std::function<bool(const REC_ARTICOLO&)>& elencato)
{
    std::vector<REC_ARTICOLO> letti;
    // A file that does not exist gives an empty list, not an error.
    files::RecordFile<REC_ARTICOLO>(percorso, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& r) {
            if (elencato(r))
                letti.push_back(r);
            return true;
        });
    return letti;
}

// Only reverses the file order, 1 2 3 becoming 3 2 1; no dates are compared.
std::vector<REC_ARTICOLO> dalPiuRecente(std::vector<REC_ARTICOLO> letti)
{
    std::reverse(letti.begin(), letti.end());
    return letti;
}

// A quantity in a line: 8 digits before the comma, as many decimals as it has, 12 characters.
QString quantita(double q)
{
    // The final true cuts a longer text, so what follows starts at the same character in every
    // line.
    return numeri::FORMATTA_NUMERO(8, 0, q).leftJustified(LARGHEZZA_QUANTITA, QLatin1Char(' '), true);
}

QString descrizioneArticolo(dati::IndiceCodifiche& codifiche, const REC_ARTICOLO& r)
{
    return codifiche.codifica(r.CODICE.trimmedBytes()).descrizione.DESCRIZIONE.text().trimmed();
}

QString rigaElenco(const Modo& m, const REC_ARTICOLO& record, dati::IndiceCodifiche& codifiche)
{
    const REC_ARTICOLO r = dati::trimmed(record);
    const QString blank(QLatin1Char(' '));
    const QString data = files::formatDayCount(r.DATA);
    switch (m.genere) {
    case Genere::Cotte:
        return data + QStringLiteral(" Cotta n. ") + QString::number(r.NUMERO) + blank + r.TIPO_BIRRA.text()
               + QStringLiteral(" lotto: ") + r.LOTTO.text() + blank + r.DESCRIZIONE.text();
    case Genere::Lotti:
        // The lot is taken from the record as stored, not from the trimmed copy, and padded to 20;
        // a longer one would not be cut.
        return record.LOTTO.text().leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" Q.tà: ")
               + quantita(r.QUANTITA) + QStringLiteral(" | ") + r.CODICE.text() + blank
               + descrizioneArticolo(codifiche, r);
    case Genere::Movimenti:
    case Genere::Resi:
        break;
    }
    // Only Movimenti and Resi get here, and each of their modes has an etichetta.
    return m.etichetta(r) + data + QStringLiteral(" Q.tà ") + quantita(r.QUANTITA) + QStringLiteral(" | ")
           + r.CODICE.text() + blank + r.LOTTO.text() + blank + descrizioneArticolo(codifiche, r);
}

QStringList righeElenco(const Modo& m, const std::vector<REC_ARTICOLO>& records)
{
    // One index serves the whole list instead of one for each row.
    dati::IndiceCodifiche codifiche;
    QStringList testi;
    for (const REC_ARTICOLO& r : records)
        testi << rigaElenco(m, r, codifiche);
    return testi;
}

// One record chosen, with what goes with it, inside the pass's unit; false when
// it is no longer as it was listed.
bool elimina(const Modo& m, const QString& anno, const REC_ARTICOLO& r, std::vector<dati::Aggiornamento>& effetti)
{
    // Cotte and Movimenti add their stock changes to `effetti` for the caller to apply; Resi and
    // Lotti are not given it.
    const std::int32_t deposito = depositoDi(m);
    switch (m.genere) {
    case Genere::Cotte:
        return dati::ELIMINA_COTTA(anno, r, dati::Restituzione::DallArticolo, effetti);
    case Genere::Resi:
        return dati::ELIMINA_RESO_VUOTI(anno, r);
    case Genere::Lotti:
        return dati::ELIMINA_LOTTO_ESAURITO(FILE_GIACENZE(deposito), r, ancheNegativi(m));
    case Genere::Movimenti:
        break;
    }
    const QString giornale = FILE_MOVIMENTI(anno, deposito);
    // Without line kinds the movement goes alone. Otherwise the head goes with the lines of those
    // kinds: mode 10, for example, takes both the loads and the materials of a reconditioning.
    if (m.righe.empty())
        return dati::ELIMINA_MOVIMENTO(giornale, r, effetti);
    return dati::ELIMINA_OPERAZIONE(
        giornale, r, [&](const REC_ARTICOLO& linea) { return tipoDi(m.righe, linea); }, effetti);
}

// The year typed, when it is one the list may be of.
std::optional<QString> annoValido(const QString& testo)
{
    // toInt clears the flag for an empty or non-numeric text. 2008 and 2060 are accepted, 2007 and
    // 2061 are not.
    bool numero = false;
    const int anno = testo.toInt(&numero);
    if (!numero || anno < PRIMO_ANNO || anno > ULTIMO_ANNO)
        return std::nullopt;
    return QString::number(anno);
}

std::vector<REC_ARTICOLO> daCancellare(std::int32_t modo, const QString& anno)
{
    const Modo* m = modoDi(modo);
    if (!m)
        return {};
    const std::int32_t deposito = depositoDi(*m);
    switch (m->genere) {
    case Genere::Cotte:
        // Brews stay in file order, while returns and movements are listed from the end of their
        // file.
        return files::readRecords<REC_ARTICOLO>(FILE_COTTE(anno));
    case Genere::Resi:
        return dalPiuRecente(files::readRecords<REC_ARTICOLO>(FILE_VUOTI(anno)));
    case Genere::Lotti:
        return leggi(FILE_GIACENZE(deposito),
                     [&](const REC_ARTICOLO& l) { return dati::LOTTO_ESAURITO(l, ancheNegativi(*m)); });
    case Genere::Movimenti:
        break;
    }
    return dalPiuRecente(
        leggi(FILE_MOVIMENTI(anno, deposito), [&](const REC_ARTICOLO& r) { return tipoDi(m->tipi, r); }));
}

int cancellaScelti(std::int32_t modo, const QString& anno, const std::vector<REC_ARTICOLO>& scelti)
{
    const Modo* m = modoDi(modo);
    // With an unknown mode or nothing chosen no unit of work is opened.
    if (!m || scelti.empty())
        return 0;
    const QString giacenze = FILE_GIACENZE(depositoDi(*m));
    int lasciati = 0;
    ESEGUI_IN_UNITA(m->titolo.toUpper(), [&] {
        // The count restarts inside the body, and `effetti` is local to it, so a body run again
        // would not add to an earlier run.
        lasciati = 0;
        std::vector<dati::Aggiornamento> effetti;
        for (const REC_ARTICOLO& r : scelti) {
            // A record that has changed since the listing is counted and passed over; the others
            // are still deleted.
            if (!elimina(*m, anno, r, effetti))
                ++lasciati;
        }
        // The stock changes of all the deletions are applied together, within the same unit, so
        // journal and stocks change together.
        if (!effetti.empty())
            dati::AGGIORNA_GIACENZE(giacenze, effetti);
    });
    return lasciati;
}

QString paginaManuale(std::int32_t modo)
{
    const Modo* m = modoDi(modo);
    return m ? m->pagina : QString();
}

QString titolo(std::int32_t modo)
{
    const Modo* m = modoDi(modo);
    if (!m)
        return QString();
    // Only the Corrente titles get the deposit's name; mode 12 has its own written in the title.
    return m->deposito == Deposito::Corrente ? TITOLO_CON_DEPOSITO(m->titolo) : m->titolo;
}

QStringList righeElenco(std::int32_t modo, const std::vector<REC_ARTICOLO>& records)
{
    const Modo* m = modoDi(modo);
    return m ? righeElenco(*m, records) : QStringList();
}

} // namespace prod_cancella

namespace dati {

std::vector<REC_ARTICOLO> DA_CANCELLARE(std::int32_t modo, const QString& anno)
{
    return prod_cancella::daCancellare(modo, anno);
}

int CANCELLA_SCELTI(std::int32_t modo, const QString& anno, const std::vector<REC_ARTICOLO>& scelti)
{
    return prod_cancella::cancellaScelti(modo, anno, scelti);
}

} // namespace dati

TFPROD_CANCELLA::TFPROD_CANCELLA()
    : Form(QStringLiteral("FPROD_CANCELLA"))
{
    auto* colonna = new QVBoxLayout(this);
    // Created before the button row, because the two tick buttons are given its pointer.
    ELENCO = ui::named(new ui::CheckList(this), "ELENCO");
    colonna->addWidget(ELENCO, 1);
    colonna->addLayout(
        ui::buttonRow(this, {BOTTONE_TUTTI(&BTUTTI, ELENCO), BOTTONE_NESSUNO(&BNESSUNO, ELENCO), ui::stretch()}));

    ui::FieldColumn campi(new QFormLayout);
    LANNO = campi.digits("LANNO", QStringLiteral("Registro movimenti dell'anno:"), 60, 4);
    ECONF = campi.text("ECONF", QStringLiteral("Digita \"SI\" per cancellare:"), 40, 2, ui::TextCase::Upper);
    colonna->addLayout(campi.layout());

    // The manual page is looked up when the button is pressed, since MODO may differ from one
    // showing to the next.
    colonna->addLayout(ui::buttonRow(
        this, {ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, [] { return prod_cancella::paginaManuale(MODO); })}));

    // FormCreate: the size limits.
    if (LARGHEZZA_MASSIMA_FORM > 0 && ALTEZZA_MASSIMA_FORM > 0)
        setMaximumSize(LARGHEZZA_MASSIMA_FORM, ALTEZZA_MASSIMA_FORM);

    ui::onExit(LANNO, [this] { LANNOExit(); });
    ui::onExit(ECONF, [this] { ECONFExit(); });
}

// Sets the title and the year again at each showing. The year must be in LANNO before
// costruisciElenco, which reads it from there.
void TFPROD_CANCELLA::FormShow()
{
    setWindowTitle(prod_cancella::titolo(MODO));
    LANNO->setText(QString::number(QDate::currentDate().year()));
    costruisciElenco();
}

void TFPROD_CANCELLA::costruisciElenco()
{
    const ui::WaitCursor clessidra;
    ELENCO->clear();
    // Remembers the year the lines belong to. The deletion uses this value, not LANNO, so it works
    // on the files that were listed.
    m_annoElenco = LANNO->text();
    std::vector<REC_ARTICOLO> elencati;
    QStringList testi;
    const bool letto = OPERAZIONE_PROTETTA([&] {
        // Emptied first, so that a failure further on does not leave the records of an earlier
        // list behind the new one.
        files::writeRecords(FILE_TEMP(prod_cancella::CANCELLA_MOV), std::vector<REC_ARTICOLO>{});
        elencati = dati::DA_CANCELLARE(MODO, m_annoElenco);
        testi = prod_cancella::righeElenco(MODO, elencati);
        files::writeRecords(FILE_TEMP(prod_cancella::CANCELLA_MOV), elencati);
    });
    // A failure may come after the texts were made; dropping them leaves an empty list, from which
    // ECONFExit deletes nothing.
    if (!letto)
        testi.clear();
    qsizetype piuLunga = 0;
    for (const QString& testo : testi) {
        ELENCO->appendItem(testo);
        piuLunga = std::max(piuLunga, testo.size());
    }
    // A rough width, one point size for each character: 80 characters at 10 points give 800.
    int larghezza = static_cast<int>(piuLunga) * QFontInfo(ELENCO->font()).pointSize();
    if (LARGHEZZA_MASSIMA_FORM > 0)
        larghezza = std::min<int>(larghezza, LARGHEZZA_MASSIMA_FORM);
    // The minimum is applied after the cap, so it wins when the two conflict.
    resize(std::max(larghezza, minimumSizeHint().width()), height());
    ECONF->clear();
    ECONF->setFocus();
}

void TFPROD_CANCELLA::LANNOExit()
{
    const std::optional<QString> anno = prod_cancella::annoValido(LANNO->text());
    if (!anno) {
        // A year that is not accepted sends the focus back, and the current list stays.
        LANNO->setFocus();
        return;
    }
    // The list is rebuilt only for a different year, because rebuilding loses the ticks.
    if (*anno != m_annoElenco) {
        LANNO->setText(*anno);
        costruisciElenco();
    }
}

void TFPROD_CANCELLA::ECONFExit()
{
    // Anything but "SI", or an empty list, deletes nothing and leads back to the list.
    if (ECONF->text() != QStringLiteral("SI") || ELENCO->count() == 0) {
        ELENCO->setFocus();
        return;
    }
    std::vector<int> spuntate;
    for (int i = 0; i < ELENCO->count(); ++i) {
        if (ELENCO->isChecked(i))
            spuntate.push_back(i);
    }
    int lasciati = 0;
    // "SI" with no line ticked just closes the form.
    if (!spuntate.empty()) {
        const ui::WaitCursor clessidra;
        // A file that fails wrote nothing: the list stays, for another try.
        if (!OPERAZIONE_PROTETTA([&] {
                // The records are taken as they were listed, not read afresh, so the deletion can
                // tell whether they have changed meanwhile.
                const auto elencati = files::readRecords<REC_ARTICOLO>(FILE_TEMP(prod_cancella::CANCELLA_MOV));
                std::vector<REC_ARTICOLO> scelti;
                for (int i : spuntate) {
                    // A position past the end of the work file is ignored.
                    if (static_cast<std::size_t>(i) < elencati.size())
                        scelti.push_back(elencati[static_cast<std::size_t>(i)]);
                }
                lasciati = dati::CANCELLA_SCELTI(MODO, m_annoElenco, scelti);
            }))
            return;
    }
    // Shown before the form closes, since some of the ticked records are still in their files.
    if (lasciati > 0)
        ui::information(QStringLiteral("Elementi scelti modificati o cancellati nel frattempo, non cancellati: %1")
                            .arg(lasciati));
    accept();
}

// MODO must be set before this call, because FormShow takes the title and the list from it.
void MOSTRA_PROD_CANCELLA()
{
    ui::Form::instance<TFPROD_CANCELLA>().showModal();
}
