/*
 * Lets the user take raw materials from the stock lots for a brew or a later addition to it,
 * checks the quantities and stores the result. The candidates file links the steps: prepara writes
 * it, the grid works on it, CONTROLLA_MATERIE_PRIME reads it back, and the saves keep only the
 * rows really used. In a candidate row QUANTITA is what is taken and DATA is the quantity
 * available, not a day. Each save runs in one unit that removes the old version, gives its
 * quantities back, takes the new ones and writes the movements.
 */
#include "production/UKIT_MATERIE_PRIME.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Form.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"
#include "production/UKIT_PRODUZIONE.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPainter>

#include <cmath>
#include <set>
#include <string>
#include <unordered_map>

namespace kit_materie_prime {

// A stock lot is offered from this on.
constexpr double GIACENZA_MINIMA = 0.000001;
// A key typed into a quantity is taken up to the quantity available plus this;
// the confirmation allows MINIMO_MATERIA_PRIMA more.
constexpr double TOLLERANZA_GRIGLIA = 0.00001;
// Used both for typing in the grid and for rounding what is stored, so the two agree on the
// decimals.
constexpr int DECIMALI_QUANTITA = 5;
// A quantity cell takes no character once it holds more than 12.
constexpr int LUNGHEZZA_QUANTITA = 13;
// A quantity used shows in its cell from this on.
constexpr double MINIMO_MOSTRATO = 0.0009;
// An expired lot is told when more than this of it is used.
constexpr double MINIMO_SCADUTA = 0.00001;
// Lets a brew of the same day count as not later: 40000 < 40000 + 0.01 holds, while 40001 stays
// out.
constexpr double GIORNI_PRIMA_DELLA_DATA = 0.01;
// DESCRIZIONE_AGGIUNTA cuts its text to this length and NOTA_AGGIUNTA recognises a cut text by it,
// so both must go by the same value.
constexpr int LUNGHEZZA_DESCRIZIONE = 250;
constexpr int RIGHE_VUOTE = 2;

constexpr int LARGHEZZA_LOTTO = 170;
constexpr int LARGHEZZA_QUANTITA = 120;
// What the grid's frame and scroll bar take of its width; the text of the first
// column fits in a few pixels less than the column.
constexpr int MARGINE_GRIGLIA = 40;
constexpr int MARGINE_TESTO = 10;
// Follows the two fixed columns, material and lot, set up in the constructor of
// GrigliaMateriePrime; another fixed column there would move it.
constexpr int COLONNA_QUANTITA = 2;
constexpr int LUNGHEZZA_FILTRO = 20;
constexpr int LARGHEZZA_FILTRO = 180;
constexpr int LARGHEZZA_MINIMA_FORM = 1000;
constexpr int ALTEZZA_MINIMA_FORM = 700;

// The first date of a brew or an addition: 06/07/2009.
constexpr double PRIMA_DATA_PRODUZIONE = 40000;

const QColor FONDO_PARI(255, 255, 255);
const QColor FONDO_DISPARI(238, 246, 234);
const QColor ROSSO_SCURO(128, 0, 0);

// The identity of a lot: its code and lot number with a zero byte between them. Without the
// separator, code "AB" with lot "C" and code "A" with lot "BC" would give the same key and be
// merged into one row.
std::string chiave(const REC_ARTICOLO& r)
{
    std::string k(r.CODICE.trimmedBytes());
    k += '\0';
    k += r.LOTTO.trimmedBytes();
    return k;
}

QString lottoDi(const REC_ARTICOLO& r)
{
    return r.CODICE.text().trimmed() + QStringLiteral(" lotto ") + r.LOTTO.text().trimmed();
}

// The rows of a grid of raw materials: alternate backgrounds, the row of the
// current cell in dark red and a size larger; the titles as in every grid.
void disegnaCella(QPainter& painter, const QRect& rect, const ui::GridCell& cella, const ui::CellText& testo)
{
    if (cella.title) {
        ui::drawGridCell(painter, rect, cella, testo);
        return;
    }
    painter.fillRect(rect, cella.row % 2 == 0 ? FONDO_PARI : FONDO_DISPARI);
    QFont font = painter.font();
    font.setBold(cella.col == COLONNA_QUANTITA || cella.inCurrentRow);
    if (cella.inCurrentRow)
        font.setPointSizeF(font.pointSizeF() + 1);
    painter.setFont(font);
    painter.setPen(cella.inCurrentRow ? ROSSO_SCURO : QColor(Qt::black));
    const QRect dentro = rect.adjusted(2, 0, -2, 0);
    if (cella.col == 0) {
        // A cell without a width of its own to fit is shortened to its inside, which is 4 pixels
        // narrower than the cell.
        const int larghezza = testo.fitWidth > 0 ? testo.fitWidth : dentro.width();
        painter.drawText(dentro, Qt::AlignLeft | Qt::AlignVCenter,
                         ui::shortenToFit(painter.fontMetrics(), testo, larghezza));
        return;
    }
    painter.drawText(dentro, Qt::AlignHCenter | Qt::AlignVCenter, testo.text + testo.tail);
}

// Enter in the filter leads to the grid, which the filter's exit has just shown again.
class InvioAllaGriglia : public QObject {
public:
    InvioAllaGriglia(QObject* genitore, QWidget* griglia)
        : QObject(genitore), m_griglia(griglia)
    {
    }

    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto != Qt::Key_Return && tasto != Qt::Key_Enter)
            return false;
        m_griglia->setFocus();
        // True stops the event here, before the filter field handles the key itself.
        return true;
    }

private:
    // Not owned: the grid must outlive the key presses that reach this filter.
    QWidget* m_griglia;
};

// Part of the texts stored with the movements. NOTA_AGGIUNTA builds the same text again to find
// where a note ends, so another wording here would leave it unable to split the descriptions
// already stored.
QString testoGiornoNumero(std::int32_t numero, double data)
{
    return QString::number(numero) + QStringLiteral(" del ") + files::formatDayCount(data);
}

// The movements' quantities off their lots, after `aggiornamenti` gave back
// what the old version had taken, refused when a lot would end below zero
// (AGGIORNA_GIACENZE_PRODUZIONE); the movements into the journal after every
// movement of their day, with the next ids. Inside the caller's unit.
std::vector<REC_ARTICOLO> scaricaMateriePrime(const QString& giornale, std::vector<dati::Aggiornamento> aggiornamenti,
                                              const std::vector<REC_ARTICOLO>& prese,
                                              const std::vector<REC_ARTICOLO>& movimenti)
{
    // Counted before the new takes are appended: it marks where the quantities given back end.
    // With 2 returns and 3 takes the call gets 5 updates and the number 2.
    const std::size_t vecchi = aggiornamenti.size();
    for (const REC_ARTICOLO& p : prese)
        aggiornamenti.push_back({'-', p, std::nullopt});
    if (!aggiornamenti.empty())
        dati::AGGIORNA_GIACENZE_PRODUZIONE(aggiornamenti, vecchi);
    // Comes after the stock update on purpose: a modification that no longer uses any material
    // still has to give back the old quantities.
    if (movimenti.empty())
        return {};
    return dati::INSERISCI_PER_DATA(giornale, movimenti);
}

// A movement that unloads a row used: the row with the operation's fields.
REC_ARTICOLO scarico(REC_ARTICOLO riga, double data, std::int32_t tipo, const QString& descrizione)
{
    riga.ID = 0;
    riga.QUANTITA = numeri::ARROTONDA(riga.QUANTITA, DECIMALI_QUANTITA);
    // In a candidate row DATA is the quantity available, so it must become the day before the row
    // reaches the journal.
    riga.DATA = data;
    riga.ANNO = ANNO_DI(data).toInt();
    riga.TIPO_MOVIMENTO = tipo;
    riga.DESCRIZIONE.setText(descrizione);
    riga.EAN13.setText(DIREZIONE(TIPO_CARICO::SCARICO));
    dati::RIEMPI(riga);
    return riga;
}

} // namespace kit_materie_prime

using namespace kit_materie_prime;

// One fixed path for writer and reader: caricaRicetta fills this file and ricostruisci takes the
// recipe's codes from it, so the recipe has to be loaded before the grid is rebuilt.
QString PERCORSO_RICETTA_DI_LAVORO()
{
    return FILE_TEMP(QStringLiteral("RICETTA.APP"));
}

std::optional<double> DATA_PRODUZIONE(const ui::DateEdit& campo)
{
    const std::optional<double> data = DATA_OPERAZIONE(campo);
    // A date that cannot be used and one that is too early give the same empty answer; 40000
    // itself is accepted, 39999 is not.
    if (!data || *data < PRIMA_DATA_PRODUZIONE)
        return std::nullopt;
    return data;
}

void DIMENSIONI_MASSIME(QWidget* form)
{
    // Takes the larger value for each side, so the size asked for is at least 1000 by 700 even
    // where the maximum sizes are smaller.
    form->resize(std::max<int>(LARGHEZZA_MASSIMA_FORM, LARGHEZZA_MINIMA_FORM),
                 std::max<int>(ALTEZZA_MASSIMA_FORM, ALTEZZA_MINIMA_FORM));
}

std::optional<QString> AVVISO_SCADUTA(const REC_ARTICOLO& riga, double data)
{
    // The lot is still good on its expiry day and is told only from a later date on. A lot merely
    // offered, with nothing taken from it, gives no warning.
    if (!(riga.SCADENZA + TOLLERANZA_GIORNO < data) || !(riga.QUANTITA > MINIMO_SCADUTA))
        return std::nullopt;
    return lottoDi(riga) + QStringLiteral(" materia prima SCADUTA");
}

// Goes through all the rows before it answers, so the user is told of each lot taken beyond its
// availability and not just the first. An excess refuses the confirmation, while an expired lot is
// only told. When the quantities together stay under the minimum, the user decides, and only "OK"
// lets the registration go on.
bool CONTROLLA_MATERIE_PRIME(const QString& candidati, double data)
{
    bool superata = false;
    double totale = 0;
    for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(candidati)) {
        // DATA is the quantity available, as CANDIDATI_MATERIE_PRIME left it.
        if (r.QUANTITA > r.DATA + MINIMO_MATERIA_PRIMA) {
            ui::information(QStringLiteral("Quantità di ") + lottoDi(r) + QStringLiteral(" superiore alla giacenza"));
            superata = true;
        }
        if (const auto avviso = AVVISO_SCADUTA(r, data))
            ui::information(*avviso);
        totale += r.QUANTITA;
    }
    if (superata)
        return false;
    if (totale >= MINIMO_MATERIA_PRIMA)
        return true;
    return ui::question(QStringLiteral("Attenzione non sono state indicate le materie prime da scaricare! Premi \"OK\" "
                                       "per CONFERMARE la registrazione "),
                        {ui::Button::No, ui::Button::Ok}, ui::Button::No)
           == ui::Button::Ok;
}

namespace dati {

std::optional<REC_TABELLA> CERCA_TIPO_BIRRA(const QString& nome)
{
    // The search record is blank but for the name, trimmed so that blanks typed around it do not
    // count.
    REC_TABELLA chiave = nuovo<REC_TABELLA>();
    chiave.STR200.setText(nome.trimmed());
    const auto trovato = dati::CERCA_TABELLA(1, chiave, FILE_TIPI_BIRRA()).trovato;
    if (!trovato)
        return std::nullopt;
    return trovato->record;
}

std::vector<REC_ARTICOLO> RICETTA_TIPO_BIRRA(std::int32_t idTipo)
{
    std::vector<REC_ARTICOLO> ricetta = files::readRecords<REC_ARTICOLO>(FILE_RICETTA(idTipo));
    // Written as a negation so that a quantity that is not a number is dropped along with zero and
    // negative ones. A recipe made only of such rows comes out empty, which caricaRicetta treats
    // like having no recipe.
    std::erase_if(ricetta, [](const REC_ARTICOLO& r) { return !(r.QUANTITA > 0); });
    return ricetta;
}

// Puts the rows of the old version first, then the raw material lots in stock, one row for each
// code and lot. What the old version took counts as available again, because the save gives it
// back: with 30 taken and 70 left in stock, the row shows 30 taken out of 30 + 70 = 100. A lot not
// used before starts at 0 taken out of 70. A lot the old version used up has no stock left to add,
// yet it stays in the list with its own 30.
std::vector<REC_ARTICOLO> CANDIDATI_MATERIE_PRIME(std::vector<REC_ARTICOLO> vecchie)
{
    std::vector<REC_ARTICOLO> candidati;
    // Holds positions and not pointers, since candidati may move its rows in memory as it grows.
    std::unordered_map<std::string, std::size_t> posto;
    const auto aggiungi = [&](const REC_ARTICOLO& r) {
        // A new key gets the position the row is about to take; a known key leaves the map alone
        // and gives the position of its first row.
        const auto [dove, nuovo] = posto.emplace(chiave(r), candidati.size());
        if (nuovo) {
            candidati.push_back(r);
            return;
        }
        REC_ARTICOLO& gia = candidati[dove->second];
        // Both fields are summed, so a lot that the old version holds twice, with 10 and 5,
        // becomes one row with 15 taken and 15 available.
        gia.QUANTITA += r.QUANTITA;
        gia.DATA += r.DATA;
    };
    for (REC_ARTICOLO& v : vecchie) {
        // Replaces the day of the old row. The vector is this function's own copy, so the caller's
        // rows keep their dates.
        v.DATA = v.QUANTITA;
        aggiungi(v);
    }
    files::RecordFile<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                                    files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](REC_ARTICOLO lotto) {
            // The lots of other article types and those practically used up are left out; the
            // latter can still be listed through the old rows above.
            if (lotto.TIPO_ARTICOLO == TIPO_ARTICOLO::MP && lotto.QUANTITA > GIACENZA_MINIMA) {
                lotto.DATA = lotto.QUANTITA;
                lotto.QUANTITA = 0;
                aggiungi(lotto);
            }
            return true;
        });
    return candidati;
}

std::vector<REC_ARTICOLO> MATERIE_PRIME_USATE(const std::vector<REC_ARTICOLO>& candidati)
{
    std::vector<REC_ARTICOLO> usate;
    for (const REC_ARTICOLO& r : candidati) {
        // Leaves out the lots that were offered but not taken. DATA still holds the quantity
        // available in the rows returned, and whoever stores them has to put the day there.
        if (r.QUANTITA > MINIMO_MATERIA_PRIMA)
            usate.push_back(r);
    }
    return usate;
}

// Looks only at the brews of the year dated up to the given day. With numbers 3 and 4 up to that
// day and 7 on a later one it gives 5, and 1 when there are none. The number is a proposal: a
// later brew may already have it, which is why SALVA_COTTA checks it again.
std::int32_t PROSSIMO_NUMERO_COTTA(double data)
{
    std::int32_t massimo = 0;
    for (const REC_ARTICOLO& c : files::readRecords<REC_ARTICOLO>(FILE_COTTE(ANNO_DI(data)))) {
        if (c.DATA < data + GIORNI_PRIMA_DELLA_DATA)
            massimo = std::max(massimo, c.NUMERO);
    }
    return massimo + 1;
}

bool NUMERO_COTTA_USATO(const QString& anno, std::int32_t numero, std::optional<std::int32_t> escluso)
{
    for (const REC_ARTICOLO& c : files::readRecords<REC_ARTICOLO>(FILE_COTTE(anno))) {
        // With no id to leave out the second comparison is true for every brew, so any equal
        // number counts as used.
        if (c.NUMERO == numero && c.ID != escluso)
            return true;
    }
    return false;
}

// Stores a new brew, or replaces an old version by deleting it and inserting the brew again under
// a new id. The expected refusals, an old version gone or a number already used, come back as
// flags in the result; an unmanaged year is thrown as an error. The brew, its lines, the stock and
// the journal are written inside one unit, so they have to stay together in the lambda.
EsitoCotta SALVA_COTTA(REC_ARTICOLO cotta, const std::vector<REC_ARTICOLO>& candidati,
                       const std::optional<REC_ARTICOLO>& vecchia)
{
    const QString anno = ANNO_DI(cotta.DATA);
    // Checked before the unit begins, so a date in an unmanaged year changes no brew, stock or
    // journal.
    if (!IMPOSTA_ANNO(cotta.DATA))
        throw files::FileError(FILE_COTTE(anno), QStringLiteral("write"), 0, MESSAGGIO_ANNO_NON_GESTITO(cotta.DATA));
    cotta.ID_RIFERIMENTO = 0;
    cotta.TIPO_ARTICOLO = 0;
    cotta.ANNO = anno.toInt();
    cotta.TIPO_MOVIMENTO = 0; // offered again in the choosers' lists
    cotta.CODICE.setText(QString());
    cotta.EAN13.setText(QString());
    cotta.UNITA_MISURA.setText(QString());
    RIEMPI(cotta);
    const QString archivio = FILE_COTTE(anno);
    const QString descrizione = QStringLiteral("Cotta n. ") + testoGiornoNumero(cotta.NUMERO, cotta.DATA);
    const std::vector<REC_ARTICOLO> usate = MATERIE_PRIME_USATE(candidati);
    // A brew that stays in its year is not its own rival for the number.
    const bool stessoAnno = vecchia && ANNO_DI(vecchia->DATA) == anno;

    EsitoCotta esito;
    const QString operazione =
        vecchia ? QStringLiteral("MODIFICA DI UNA COTTA") : QStringLiteral("REGISTRAZIONE DI UNA COTTA");
    ESEGUI_IN_UNITA(operazione, [&] {
        // Cleared inside the lambda, so that a repeated run would not keep a flag set by an
        // earlier one.
        esito = {};
        // Taken before the number is checked and the next id worked out, and held to the end of
        // the lambda: both must still be true when the brew is inserted.
        BloccoFile blocco(archivio);
        // The old version's presence first: what is gone makes the number beside the point.
        if (vecchia && !COTTA_PRESENTE(ANNO_DI(vecchia->DATA), *vecchia)) {
            esito.vecchiaSparita = true;
            return;
        }
        // This refusal has to come before ELIMINA_COTTA, while nothing has been changed yet.
        if (NUMERO_COTTA_USATO(anno, cotta.NUMERO, stessoAnno ? std::optional(vecchia->ID) : std::nullopt)) {
            esito.numeroUsato = true;
            return;
        }
        // Its id is above that of its old version: the old lines file stays behind, emptied.
        REC_ARTICOLO nuova = cotta;
        // Worked out while the old version is still in the file. If that one has the highest id,
        // 8, the new brew gets 9; after the deletion it could get 8 again and share the name of
        // the old lines file.
        nuova.ID = prossimoId(idMassimo<REC_ARTICOLO>(archivio), archivio);
        std::vector<Aggiornamento> rese;
        // The quantities to give back are only collected in rese here; scaricaMateriePrime applies
        // them below together with the new takes.
        if (vecchia && !ELIMINA_COTTA(ANNO_DI(vecchia->DATA), *vecchia, Restituzione::DallaRiga, rese)) {
            esito.vecchiaSparita = true;
            return;
        }
        // Keeps the file in order of number: with 1, 2 and 5 stored, a brew numbered 4 goes in
        // before the 5.
        nuova = inserisciOrdinato(archivio, nuova, [](const REC_ARTICOLO& esistente, const REC_ARTICOLO& n) {
            return esistente.NUMERO > n.NUMERO;
        });

        std::vector<REC_ARTICOLO> righe;
        std::vector<REC_ARTICOLO> movimenti;
        for (const REC_ARTICOLO& u : usate) {
            REC_ARTICOLO riga = u;
            // The line ids start from 1 in each brew's own file: the first row finds righe empty
            // and gets 0 + 1.
            riga.ID = static_cast<std::int32_t>(righe.size()) + 1;
            riga.ID_RIFERIMENTO = nuova.ID;
            // Rounded before the row is used any further, because righe is also what is taken off
            // the stock: the line, the lot and the movement then carry the same quantity.
            riga.QUANTITA = numeri::ARROTONDA(u.QUANTITA, DECIMALI_QUANTITA);
            riga.DATA = nuova.DATA;
            riga.NUMERO = nuova.NUMERO;
            RIEMPI(riga);
            righe.push_back(riga);
            // Made from the finished line, so the movement takes over the brew's id and number
            // along with the quantity.
            movimenti.push_back(scarico(riga, nuova.DATA, TIPO_MOVIMENTO::COTTA, descrizione));
        }
        const QString fileRighe = FILE_RIGHE_COTTA(anno, nuova.ID);
        BloccoFile bloccoRighe(fileRighe);
        files::RecordFile<REC_ARTICOLO>(fileRighe).replaceAll(righe);
        // Returns and takes go in one call, so a lot is judged on both. Raising a take from 30 to
        // 40 with 15 in stock ends at 15 + 30 - 40 = 5 and passes, although 15 alone would not
        // cover 40.
        scaricaMateriePrime(FILE_MOVIMENTI(anno, CODICE_DEPOSITO::PRINCIPALE), std::move(rese), righe, movimenti);
        // Set after the last write, so a step that throws leaves no saved brew in the result.
        esito.salvata = nuova;
    });
    return esito;
}

QString DESCRIZIONE_AGGIUNTA(const QString& nota, std::int32_t numero, double dataCotta)
{
    // The cut falls at the end of the text, so a long note is kept and the words about the brew
    // lose their last characters. With an empty note the text begins with the blank, which
    // NOTA_AGGIUNTA relies on.
    return (nota.trimmed() + QStringLiteral(" Aggiunta alla cotta n. ") + testoGiornoNumero(numero, dataCotta))
        .left(LUNGHEZZA_DESCRIZIONE);
}

// Undoes DESCRIZIONE_AGGIUNTA: it builds the text that follows a note for this brew and takes it
// off the end. For brew 12, "Luppolo Aggiunta alla cotta n. 12 del ..." gives back "Luppolo". The
// number and the date must be those the description was made with, otherwise the whole text is
// returned as the note.
QString NOTA_AGGIUNTA(const QString& descrizione, std::int32_t numero, double dataCotta)
{
    // The blank in front stands for the note of a text that begins with the text after it.
    const QString testo = QLatin1Char(' ') + descrizione.trimmed();
    const QString coda = DESCRIZIONE_AGGIUNTA(QString(), numero, dataCotta);
    if (testo.endsWith(coda))
        return testo.chopped(coda.size()).trimmed();
    // A long note left room for only the start of the text after it (its last
    // blank trimmed away with the blanks that fill the field).
    if (descrizione.trimmed().size() >= LUNGHEZZA_DESCRIZIONE - 1) {
        // Tries the longest beginning first, so the whole remainder goes and not just a piece of
        // it. A note of 245 characters left room for 5, " Aggi", which is found at n = 5. Below 2
        // only the blank would be left, and trimming removes that anyway.
        for (qsizetype n = coda.size() - 1; n >= 2; --n) {
            if (testo.endsWith(coda.left(n)))
                return testo.chopped(n).trimmed();
        }
    }
    return testo.trimmed();
}

// Builds the test that recognises the movements of one addition: same type, same brew number, same
// day and a brew of the same year. The year is needed because brew numbers are counted year by
// year, so a number 12 can exist in two of them. Two additions made to one brew on the same day
// cannot be told apart and count as one.
std::function<bool(const REC_ARTICOLO&)> MOVIMENTO_DELL_AGGIUNTA(const REC_ARTICOLO& scelto)
{
    const std::int32_t numero = scelto.NUMERO;
    const double data = scelto.DATA;
    // VALORE2 carries the date of the brew, put there by SALVA_AGGIUNTA, while DATA is the day of
    // the addition.
    const QString annoCotta = ANNO_DI(scelto.VALORE2);
    // Captures plain copies, so the test stays usable after the chosen movement is gone.
    return [numero, data, annoCotta](const REC_ARTICOLO& m) {
        return m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::AGGIUNTA_COTTA && m.NUMERO == numero
               && std::fabs(m.DATA - data) < TOLLERANZA_GIORNO && ANNO_DI(m.VALORE2) == annoCotta;
    };
}

std::vector<REC_ARTICOLO> MOVIMENTI_AGGIUNTA(const REC_ARTICOLO& scelto)
{
    const auto dellAggiunta = MOVIMENTO_DELL_AGGIUNTA(scelto);
    std::vector<REC_ARTICOLO> movimenti;
    // The journal is that of the year of the addition, which can be later than the year of the
    // brew.
    files::RecordFile<REC_ARTICOLO>(FILE_MOVIMENTI(ANNO_DI(scelto.DATA), CODICE_DEPOSITO::PRINCIPALE),
                                    files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& m) {
            if (dellAggiunta(m))
                movimenti.push_back(m);
            return true;
        });
    return movimenti;
}

// Stores an addition as movements only, with no record of its own: the brew is known from the
// number and date written in each movement. The rows in vecchie must all belong to one addition,
// since the first one stands for them all when the old movements are looked up. With no materials
// used the old movements are still removed and given back, and the result is empty.
std::vector<REC_ARTICOLO> SALVA_AGGIUNTA(double data, const QString& nota, const REC_ARTICOLO& cotta,
                                         const std::vector<REC_ARTICOLO>& candidati,
                                         const std::vector<REC_ARTICOLO>& vecchie)
{
    const QString descrizione = DESCRIZIONE_AGGIUNTA(nota, cotta.NUMERO, cotta.DATA);
    const std::vector<REC_ARTICOLO> usate = MATERIE_PRIME_USATE(candidati);
    std::vector<REC_ARTICOLO> movimenti;
    for (const REC_ARTICOLO& u : usate) {
        REC_ARTICOLO m = scarico(u, data, TIPO_MOVIMENTO::AGGIUNTA_COTTA, descrizione);
        m.ID_RIFERIMENTO = 0;
        // Needed to find the addition again, as the number alone does not tell the year of the
        // brew.
        m.VALORE2 = cotta.DATA;
        m.NUMERO = cotta.NUMERO;
        movimenti.push_back(m);
    }
    std::vector<REC_ARTICOLO> scritti;
    const QString operazione = vecchie.empty() ? QStringLiteral("AGGIUNTA ALLA COTTA")
                                               : QStringLiteral("MODIFICA DI UN'AGGIUNTA ALLA COTTA");
    ESEGUI_IN_UNITA(operazione, [&] {
        std::vector<Aggiornamento> rese;
        if (!vecchie.empty()) {
            // Only the movements shown: one another workstation added since stays.
            std::set<std::int32_t> ids;
            for (const REC_ARTICOLO& v : vecchie)
                ids.insert(v.ID);
            const auto dellAggiunta = MOVIMENTO_DELL_AGGIUNTA(vecchie.front());
            // Works on the journal of the old day's year; the new movements go into that of the
            // new date, which may be another file.
            const std::vector<REC_ARTICOLO> tolti = CANCELLA_MOVIMENTI_DEL_GIORNO(
                FILE_MOVIMENTI(ANNO_DI(vecchie.front().DATA), CODICE_DEPOSITO::PRINCIPALE), vecchie.front().DATA,
                [&](const REC_ARTICOLO& m) { return ids.contains(m.ID) && dellAggiunta(m); });
            // Gives back what was really removed and not what was shown, so a movement deleted in
            // the meantime does not return its quantity to the lot twice.
            for (const REC_ARTICOLO& t : tolti)
                rese.push_back(RESTITUZIONE(t, Restituzione::DallaRiga));
        }
        scritti = scaricaMateriePrime(FILE_MOVIMENTI(ANNO_DI(data), CODICE_DEPOSITO::PRINCIPALE), std::move(rese),
                                      usate, movimenti);
    });
    return scritti;
}

} // namespace dati

void CREA_CONTROLLI_MATERIE_PRIME(ControlliMateriePrime& c, ui::Form* form, QBoxLayout* colonna,
                                  const QString& intestazione, std::function<void()> conferma,
                                  const std::vector<ui::ButtonSpec>& altri)
{
    c.LGRIGLIA = ui::named(new QLabel(intestazione, form), "LGRIGLIA");
    colonna->addWidget(c.LGRIGLIA);
    c.STGRID = ui::named(new ui::StringGrid(form), "STGRID");
    // The stretch of 1 gives the grid the height left over by the heading and the button row.
    colonna->addWidget(c.STGRID, 1);
    c.CMP = ui::named(new QCheckBox(QStringLiteral("Elenca anche quelle non in ricetta"), form), "CMP");
    c.FILTRO = ui::named(new ui::TextEdit(form), "FILTRO");
    c.FILTRO->setTextCase(ui::TextCase::Upper);
    c.FILTRO->setMaxLength(LUNGHEZZA_FILTRO);
    c.FILTRO->setFixedWidth(LARGHEZZA_FILTRO);
    auto* etichetta = new QLabel(QStringLiteral("Filtro"), form);
    etichetta->setBuddy(c.FILTRO);

    // A click on the confirmation acts only once the focus reached it: the exit
    // check of the field left may have kept the focus there.
    std::vector<ui::ButtonSpec> pulsanti = {
        {&c.BCONF, "BCONF", QStringLiteral("&CONFERMA"), std::move(conferma), ui::Focus::Takes, [] { return true; }},
        ui::stretch()};
    pulsanti.insert(pulsanti.end(), altri.begin(), altri.end());
    pulsanti.push_back(
        {&c.BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [form] { form->reject(); }, ui::Focus::ByTab});
    pulsanti.push_back(BOTTONE_INFO(&c.BINFO, QStringLiteral("7")));
    QHBoxLayout* riga = ui::buttonRow(form, pulsanti);
    // Position 0 is the confirmation button, so the check box, the label and the filter land at 1,
    // 2 and 3, ahead of the stretch that pushes the other buttons away.
    int dopo = 1;
    for (QWidget* w : std::initializer_list<QWidget*>{c.CMP, etichetta, c.FILTRO})
        riga->insertWidget(dopo++, w);
    colonna->addLayout(riga);
}

// Sets up the lot grid on the candidates file and ties the check box and the filter to
// ricostruisci. The controls must already exist, so CREA_CONTROLLI_MATERIE_PRIME comes first. The
// handlers keep a pointer to this object, which therefore must stay in place as long as the
// controls can call them.
GrigliaMateriePrime::GrigliaMateriePrime(ImpostazioniMateriePrime impostazioni)
    : m_impostazioni(std::move(impostazioni))
{
    ui::Form* form = m_impostazioni.form;
    const ControlliMateriePrime& c = m_impostazioni.controlli;
    // The first column takes the width left by the others: a form 1000 wide gives 1000 - 170 - 120
    // - 40 = 670, with 660 for the text. It is worked out once, so the form needs its final width
    // before this point.
    const int prima = form->width() - LARGHEZZA_LOTTO - LARGHEZZA_QUANTITA - MARGINE_GRIGLIA;
    ImpostazioniGrigliaLotti lotti;
    lotti.elenco = m_impostazioni.candidati;
    lotti.video = FILE_TEMP(QStringLiteral("VIDEO.APP"));
    lotti.colonneFisse = {
        colonnaFissaAdattata<REC_ARTICOLO>(
            m_impostazioni.titoloMateria, prima, prima - MARGINE_TESTO,
            [](const REC_ARTICOLO& r) {
                return r.CODICE.text().trimmed() + QLatin1Char('-')
                       + r.DESCRIZIONE.text().trimmed().left(LUNGHEZZA_DESCRIZIONE);
            },
            [](const REC_ARTICOLO& r) {
                // DATA is printed as a number followed by the unit because it is the quantity
                // available; the day shown is SCADENZA.
                return QLatin1Char('-') + files::formatDayCount(r.SCADENZA) + QStringLiteral(" -(")
                       + numeri::FORMATTA_NUMERO(0, 0, r.DATA) + r.UNITA_MISURA.text().trimmed() + QLatin1Char(')');
            }),
        colonnaFissa<REC_ARTICOLO>(QStringLiteral("Lotto Mat. Prima"), LARGHEZZA_LOTTO,
                                   [](const REC_ARTICOLO& r) { return r.LOTTO.text().trimmed(); })};
    lotti.titoloQuantita = QStringLiteral("Quantità");
    lotti.larghezzaQuantita = LARGHEZZA_QUANTITA;
    // These two members must match the meaning CANDIDATI_MATERIE_PRIME gives them: the limit of a
    // lot and the part taken from it.
    lotti.disponibile = &REC_ARTICOLO::DATA;
    lotti.preso = &REC_ARTICOLO::QUANTITA;
    lotti.decimali = DECIMALI_QUANTITA;
    lotti.tolleranza = TOLLERANZA_GRIGLIA;
    lotti.minimoMostrato = MINIMO_MOSTRATO;
    lotti.lunghezzaMassima = LUNGHEZZA_QUANTITA;
    lotti.rifiuto = ui::Refusal::Silent;
    m_lotti.emplace(c.STGRID, std::move(lotti), c.BCONF);

    // Until the grid was drawn the form is still filling itself.
    m_lotti->griglia().impostaDisegno(
        [form](QPainter& painter, const QRect& rect, const ui::GridCell& cella, const ui::CellText& testo) {
            form->setUntouched(false);
            disegnaCella(painter, rect, cella, testo);
        });
    // The date is read again at each key: the user may have changed it since.
    m_lotti->impostaDopoPresa([this](const REC_ARTICOLO& riga) {
        // Without a readable date there is nothing to compare the expiry with, so no warning is
        // given.
        const std::optional<double> data = m_impostazioni.data->dayCount();
        if (!data)
            return;
        if (const auto avviso = AVVISO_SCADUTA(riga, *data))
            ui::information(*avviso);
    });

    QObject::connect(c.CMP, &QCheckBox::clicked, form, [this, form] {
        // Ignores the check box while the form is still filling itself.
        if (!form->untouched())
            OPERAZIONE_PROTETTA([this] { ricostruisci(); });
    });
    ui::Form::keepUntouchedByKeys(c.FILTRO);
    // The field is the parent of the filter object and deletes it along with itself.
    c.FILTRO->installEventFilter(new InvioAllaGriglia(c.FILTRO, c.STGRID));
    ui::onExit(c.FILTRO, [this] { OPERAZIONE_PROTETTA([this] { ricostruisci(); }); });
}

void GrigliaMateriePrime::svuota()
{
    // Emptied before the grid is filtered, so the refill finds no rows.
    files::writeRecords(m_impostazioni.candidati, std::vector<REC_ARTICOLO>{});
    m_lotti->filtra(QString());
    // One title row and 2 blank ones make 3, set last so that the refill cannot change the count.
    m_impostazioni.controlli.STGRID->setRowCount(1 + RIGHE_VUOTE);
}

void GrigliaMateriePrime::prepara(const std::vector<REC_ARTICOLO>& vecchie)
{
    // Only the file is written; the rows appear in the grid with the next ricostruisci.
    files::writeRecords(m_impostazioni.candidati, dati::CANDIDATI_MATERIE_PRIME(vecchie));
}

void GrigliaMateriePrime::caricaRicetta(std::optional<std::int32_t> idTipo)
{
    const std::vector<REC_ARTICOLO> ricetta = idTipo ? dati::RICETTA_TIPO_BIRRA(*idTipo) : std::vector<REC_ARTICOLO>{};
    // Written even when empty, so the recipe of a type chosen earlier does not remain in force.
    files::writeRecords(PERCORSO_RICETTA_DI_LAVORO(), ricetta);
    // With no recipe codes the unticked box would filter out every lot. Setting the box from code
    // does not emit clicked, so the grid is not rebuilt by this and the caller has to do it.
    if (ricetta.empty())
        m_impostazioni.controlli.CMP->setChecked(true);
}

void GrigliaMateriePrime::azzeraQuantita()
{
    std::vector<REC_ARTICOLO> candidati = files::readRecords<REC_ARTICOLO>(m_impostazioni.candidati);
    // Only the quantity taken is cleared; the availability in DATA stays, including what an old
    // version will give back.
    for (REC_ARTICOLO& r : candidati)
        r.QUANTITA = 0;
    files::writeRecords(m_impostazioni.candidati, candidati);
}

// Shows the candidates again under the current check box and filter text. With the box ticked the
// test stays empty and no lot is left out for its code; otherwise only lots whose code is in the
// recipe are admitted, whatever their lot number.
void GrigliaMateriePrime::ricostruisci()
{
    std::function<bool(const REC_ARTICOLO&)> ammesso;
    if (!m_impostazioni.controlli.CMP->isChecked()) {
        std::set<std::string> codici;
        for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(PERCORSO_RICETTA_DI_LAVORO()))
            codici.emplace(r.CODICE.trimmedBytes());
        // The set is moved into the test, which needs its own copy because it is used by the grid
        // and may outlive this function.
        ammesso = [codici = std::move(codici)](const REC_ARTICOLO& r) {
            return codici.contains(std::string(r.CODICE.trimmedBytes()));
        };
    }
    m_lotti->filtra(m_impostazioni.controlli.FILTRO->text(), ammesso);
}
