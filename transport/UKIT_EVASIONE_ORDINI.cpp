/*
 * Takes a customer's open orders through to a delivery in stages that hand over through work
 * files. Collecting the orders writes the list that choosing a customer narrows, the ticks are
 * then read against that narrowed list, and composing leaves the ticked orders and their merged
 * lines on disk. The confirmation reads those last two files back, together with the global
 * DOCUMENTO, so the stages have to run in that order. Inside one registration it first finds and
 * compares the orders, then moves the stock, registers the document and marks the orders.
 */
#include "transport/UKIT_EVASIONE_ORDINI.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "sales/UKIT_DIFFERITA.h"

#include <algorithm>
#include <cmath>

// Named after the unit: the sources of a batch are compiled together.
namespace kit_evasione {

// An article class, not a quantity: lines of this class are never merged with others, and earlier
// ones are kept as typed lines.
constexpr std::int32_t RIGA_MANUALE_DIFFERITA = 100;
constexpr std::int32_t STORNO_ACCANTONATO = 18;
constexpr int LUNGHEZZA_RIFERIMENTI = 240;

// Lines of one article and lot, as a merge and the taking back of edits compare them.
bool stessoArticolo(const REC_DETTAGLIO& a, const REC_DETTAGLIO& b)
{
    // Both sides are trimmed, so blank padding of the stored fields makes no difference. Two lines
    // without a lot match when their codes do.
    return a.CODICE.trimmedBytes() == b.CODICE.trimmedBytes() && a.LOTTO.trimmedBytes() == b.LOTTO.trimmedBytes();
}

// A line of an order that another order's line of the same article and lot may join.
bool unibile(const REC_DETTAGLIO& r)
{
    // Both lines of a pair have to pass this test before they are joined; a line that fails it
    // always stands alone in the composition.
    return r.TIPO_ARTICOLO != RIGA_MANUALE_DIFFERITA && !r.CODICE.trimmedBytes().starts_with('+')
        && !dati::RIGA_DIGITATA(r);
}

// The lines of an order; nothing when its lines file is missing.
std::vector<REC_DETTAGLIO> righeDellOrdine(const REC_DOCUMENTO& ordine)
{
    const QString percorso =
        FILE_DEL_DOCUMENTO(files::joinPath(CARTELLA_BASE, ANNO_DI(ordine.DATA)), QStringLiteral("ORDINI"), ordine.ID, "DTT");
    // An order without a lines file still counts as ticked and is still marked at the
    // confirmation; it only adds no line.
    if (!files::fileExists(percorso))
        return {};
    return files::readRecords<REC_DETTAGLIO>(percorso);
}

// The earlier lines typed in the delivery, or by hand in a deferred invoice.
bool digitataPrima(const REC_DETTAGLIO& r)
{
    return dati::RIGA_DIGITATA(r) || r.TIPO_ARTICOLO == RIGA_MANUALE_DIFFERITA;
}

// The order of "DAEVADERE.APP" in its register, under the register's lock, as
// long as it is still open; otherwise the whole delivery is refused.
dati::OrdineRegistrato trovaOrdineAperto(const REC_DOCUMENTO& ordine)
{
    auto trovato = dati::ORDINE_REGISTRATO(ordine);
    // A link number other than 0 means delivered, because marca writes the delivering document's
    // number there. The refusal must not return: the next statement reads the optional without
    // testing it again.
    if (!trovato || trovato->record.NUMERO_COLLEGATO != 0)
        dati::RIFIUTA_REGISTRAZIONE(dati::MESSAGGIO_ORDINE_EVASO(ordine));
    return std::move(*trovato);
}

// Refuses the delivery when the document does not release, of each code and
// lot, what its orders hold now, from its deposit: one was changed on another
// workstation after the composition.
void controllaOrdini(const std::vector<dati::OrdineRegistrato>& trovati, const std::vector<REC_DETTAGLIO>& righe)
{
    std::vector<REC_DOCUMENTO> ordini;
    std::vector<REC_DETTAGLIO> accantonate;
    // One pass gathers the lines of all the orders and compares each deposit with the document's.
    // A deposit mismatch is reported with an empty code and lot, which makes the message name the
    // deposit instead of quantities.
    for (const dati::OrdineRegistrato& o : trovati) {
        ordini.push_back(o.record);
        accantonate.insert(accantonate.end(), o.righe.begin(), o.righe.end());
        if (o.record.MAGAZZINO_SCARICO != DOCUMENTO.MAGAZZINO_SCARICO)
            dati::RIFIUTA_REGISTRAZIONE(dati::MESSAGGIO_ORDINI_CAMBIATI({o.record}, {}, 0, 0));
    }
    // Totals are compared, not lines, because the composition may have joined lines of several
    // orders into one. If the orders now hold 12 of a lot and the document releases 10, the
    // delivery is refused with both figures.
    const dati::QuantitaPerLotto ora = dati::QUANTITA_PER_LOTTO(accantonate);
    const dati::QuantitaPerLotto nelDocumento = dati::QUANTITA_PER_LOTTO(righe);
    if (const auto lotto = dati::LOTTO_DIVERSO(ora, nelDocumento)) {
        const auto quanto = [&](const dati::QuantitaPerLotto& q) {
            // The differing lot may be present on one side only; the other side then counts as 0.
            const auto trovato = q.find(*lotto);
            return trovato == q.end() ? 0.0 : trovato->second;
        };
        dati::RIFIUTA_REGISTRAZIONE(dati::MESSAGGIO_ORDINI_CAMBIATI(ordini, *lotto, quanto(ora), quanto(nelDocumento)));
    }
}

// The goods of every stocked line go back from the orders deposit to the
// deposit they were set aside from: a pair of movements of kind 18 tied to no
// document, in the journals of the delivery's year.
void rilascia(const REC_DOCUMENTO& documento, const std::vector<REC_DETTAGLIO>& righe)
{
    const QString descrizione =
        QStringLiteral("storno merce accantonata per ordine a: ") + documento.RAGIONE_SOCIALE.text().trimmed();
    std::vector<REC_ARTICOLO> movimenti;
    std::vector<REC_ARTICOLO> giacenze;
    for (const REC_DETTAGLIO& riga : righe) {
        // Gifts count as goods: quantity 0 with 2 gifts is still released, while a sum of 0 or
        // less, or class SV, moves nothing.
        if (riga.QUANTITA + riga.OMAGGI <= 0 || riga.TIPO_ARTICOLO == TIPO_ARTICOLO::SV)
            continue;
        // Each line gives a journal movement and a stock record. They are collected first and then
        // written for both deposits in turn.
        auto [m, g] = MOVIMENTO_DI_RIGA(riga, documento.DATA, STORNO_ACCANTONATO);
        giacenze.push_back(g);
        m.DESCRIZIONE = descrizione;
        movimenti.push_back(m);
    }
    if (movimenti.empty())
        return;
    const QString anno = ANNO_DI(documento.DATA);
    // Writes one side of the transfer: the movements into the journal of that deposit, then its
    // stock. The same movements serve both calls, and only EAN13 is rewritten between them: the
    // direction character followed by 12 blanks, 13 characters in all. The insertion must
    // therefore come after the loop that sets it.
    const auto lato = [&](std::int32_t deposito, char direzione, char operazione) {
        for (REC_ARTICOLO& m : movimenti)
            m.EAN13.setText(QString(QLatin1Char(direzione)) + QString(12, QLatin1Char(' ')));
        dati::INSERISCI_PER_DATA(FILE_MOVIMENTI(anno, deposito), movimenti);
        std::vector<dati::Aggiornamento> aggiornamenti;
        for (const REC_ARTICOLO& g : giacenze)
            aggiornamenti.push_back({operazione, g, std::nullopt});
        dati::AGGIORNA_GIACENZE(FILE_GIACENZE(deposito), aggiornamenti);
    };
    // The goods leave the orders deposit first and then enter the deposit named by the document,
    // which controllaOrdini has already matched with that of every order.
    lato(dati::DEPOSITO_ORDINI, TIPO_CARICO::SCARICO, '-');
    lato(documento.MAGAZZINO_SCARICO, TIPO_CARICO::CARICO, '+');
}

// The order marked delivered in its register, in place, and its reference prefixed.
void marca(const dati::OrdineRegistrato& ordine, const REC_DOCUMENTO& documento)
{
    {
        // The inner block closes the register and frees its lock before the order's general data
        // are opened.
        const BloccoFile blocco(ordine.registro);
        files::RecordFile<REC_DOCUMENTO> f(ordine.registro);
        // The facts are taken before the write and noted again after it, so this order has to be
        // kept.
        const files::FileFacts fatti = dati::FATTI_REGISTRO(f);
        REC_DOCUMENTO d = ordine.record;
        d.NUMERO_COLLEGATO = documento.NUMERO;
        d.DATA_COLLEGATA = documento.DATA;
        // Overwrites the record at the place where the order was found, starting from the copy
        // read then. Only the two link fields differ, so the register must not be reordered
        // between the search and this write.
        f.write(ordine.posto, d);
        files::noteFacts(f.path(), fatti); // a link moves no key
    }
    const QString generali = FILE_DEL_DOCUMENTO(files::joinPath(CARTELLA_BASE, ANNO_DI(ordine.record.DATA)),
                                                QStringLiteral("ORDINI"), ordine.record.ID, "DGD");
    // Without general data, or with an empty file, there is no reference to prefix; the link
    // already written in the register is enough to close the order.
    if (!files::fileExists(generali))
        return;
    files::RecordFile<REC_DATI_DOCUMENTO> f(generali);
    if (f.count() == 0)
        return;
    REC_DATI_DOCUMENTO datiOrdine = f.read(0);
    datiOrdine.RIFERIMENTI.setText(dati::RIFERIMENTO_EVASO(documento, datiOrdine.RIFERIMENTI.text()));
    RIEMPI_SPAZI_DATI_DOCUMENTO(datiOrdine);
    f.write(0, datiOrdine);
}

} // namespace kit_evasione

namespace dati {

using namespace kit_evasione;

QString FILE_DAEVADERE()
{
    return FILE_TEMP(QStringLiteral("DAEVADERE.APP"));
}

std::vector<REC_DOCUMENTO> RACCOGLI_ORDINI(double data, bool annoPrecedente)
{
    std::vector<REC_DOCUMENTO> aperti;
    const int anno = files::dateFromDayCount(data).year();
    // Goes backwards through the years: a date in 2024 with the year before asked reads 2024 and
    // then 2023, so the newer register comes first in the list.
    for (int a = anno; a >= anno - (annoPrecedente ? 1 : 0); --a) {
        const QString registro = REGISTRO_ORDINI(QString::number(a));
        if (!files::fileExists(registro))
            continue;
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro))
            if (d.NUMERO_COLLEGATO == 0)
                aperti.push_back(d);
    }
    // Written even when no order is open, so that ELENCA_ORDINI can't pick up the orders of an
    // earlier search.
    files::writeRecords(FILE_ELENCO_APP(), aperti);
    SCRIVI_DITTE_DEI_DOCUMENTI(aperti);
    return aperti;
}

QString VOCE_ORDINE(const REC_DOCUMENTO& ordine)
{
    return QStringLiteral("Ordine n° ") + QString::number(ordine.NUMERO) + QStringLiteral(" del ")
        + files::formatDayCount(ordine.DATA) + QStringLiteral(" accantonato da: ")
        + QString::number(ordine.MAGAZZINO_SCARICO);
}

std::vector<REC_DOCUMENTO> ELENCA_ORDINI(std::int32_t cliente, double finoAl)
{
    std::vector<REC_DOCUMENTO> scelti;
    // Works on the list left by RACCOGLI_ORDINI, not on the registers, so an order entered since
    // then is not seen. The limit date itself is included.
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(FILE_ELENCO_APP()))
        if (d.CODICE_DITTA == cliente && d.DATA <= finoAl)
            scelti.push_back(d);
    files::writeRecords(FILE_ELENCO_SEL(), scelti);
    return scelti;
}

bool RIGA_DIGITATA(const REC_DETTAGLIO& riga)
{
    return riga.CODICE.trimmedBytes().starts_with('-');
}

QString Composizione::messaggio() const
{
    switch (esito) {
    case NESSUN_ORDINE:
        return QStringLiteral("Seleziona almeno un ordine");
    case DEPOSITI_DIVERSI:
        return QStringLiteral("ERRORE! Sono stati selezionati ordini con merce accantonata da magazzini diversi");
    case COMPOSTA:
        break;
    }
    return {};
}

Composizione COMPONI_ORDINI(const std::vector<bool>& spunte)
{
    const std::vector<REC_DOCUMENTO> elenco = files::readRecords<REC_DOCUMENTO>(FILE_ELENCO_SEL());
    const std::vector<REC_DETTAGLIO> precedenti = files::readRecords<REC_DETTAGLIO>(FILE_APPO_DETTAGLI());
    std::vector<REC_DOCUMENTO> spuntati;
    // Ticks and records are paired by position, and the shorter of the two ends the loop: with 5
    // orders and 3 ticks, the last two orders count as not ticked.
    for (std::size_t i = 0; i < elenco.size() && i < spunte.size(); ++i)
        if (spunte[i])
            spuntati.push_back(elenco[i]);

    Composizione esito;
    esito.esito = Composizione::COMPOSTA;
    if (spuntati.empty())
        esito.esito = Composizione::NESSUN_ORDINE;
    // Every deposit is compared with the first one's. With nothing ticked the body never runs, so
    // front() is not called on an empty list.
    for (const REC_DOCUMENTO& d : spuntati)
        if (d.MAGAZZINO_SCARICO != spuntati.front().MAGAZZINO_SCARICO)
            esito.esito = Composizione::DEPOSITI_DIVERSI;
    if (esito.esito != Composizione::COMPOSTA) {
        // nothing of the orders stays to be marked; the typed lines stay
        std::vector<REC_DETTAGLIO> digitate;
        for (const REC_DETTAGLIO& r : precedenti)
            if (RIGA_DIGITATA(r))
                digitate.push_back(r);
        files::writeRecords(FILE_DAEVADERE(), std::vector<REC_DOCUMENTO>{});
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), digitate);
        return esito;
    }

    esito.deposito = spuntati.front().MAGAZZINO_SCARICO;
    std::vector<REC_DETTAGLIO> righe;
    for (const REC_DOCUMENTO& ordine : spuntati) {
        esito.riferimento += QStringLiteral("ORD. N. ") + QString::number(ordine.NUMERO) + QStringLiteral(" - ");
        for (REC_DETTAGLIO r : righeDellOrdine(ordine)) {
            // Written as a negation so that a quantity that is not a number is dropped too, along
            // with zero and negligible ones.
            if (!(r.QUANTITA + r.OMAGGI > QUANTITA_CONSEGNABILE))
                continue;
            REC_DETTAGLIO* unita = nullptr;
            // Searches all the lines gathered so far, so two matching lines of the same order are
            // joined as well. If order 3 gives 10 and order 5 gives 4 plus 1 gift of the same lot,
            // one line of 14 plus 1 gift results, with its other fields from order 3.
            for (REC_DETTAGLIO& d : righe)
                if (unibile(d) && unibile(r) && stessoArticolo(d, r)) {
                    unita = &d;
                    break;
                }
            if (unita) {
                // the returns too: the release of the line is then what the orders set aside
                unita->QUANTITA += r.QUANTITA;
                unita->OMAGGI += r.OMAGGI;
                unita->RESO += r.RESO;
                continue;
            }
            // Lines are renumbered from 1 in the order they are added, since ids coming from
            // different orders could repeat.
            r.ID = static_cast<std::int32_t>(righe.size()) + 1;
            righe.push_back(r);
        }
    }
    // Runs after the merge, so earlier edits are matched with the joined lines. The first test
    // leaves out lines typed by hand, which the second one picks out to be kept.
    UNISCI_RIGHE_PRECEDENTI(
        righe, precedenti,
        [](const REC_DETTAGLIO& riga, const REC_DETTAGLIO& prima) {
            return !digitataPrima(prima) && stessoArticolo(riga, prima);
        },
        digitataPrima);
    files::writeRecords(FILE_DAEVADERE(), spuntati);
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    return esito;
}

QString RIFERIMENTO_EVASO(const REC_DOCUMENTO& documento, const QString& riferimento)
{
    QString tipo;
    switch (documento.TIPO) {
    case 1:
        tipo = QStringLiteral("XAB n. ");
        break;
    case 2:
        tipo = QStringLiteral("DDT n. ");
        break;
    // Every kind other than 1 and 2 gets this wording.
    default:
        tipo = QStringLiteral("FAT. ACC. n. ");
        break;
    }
    // The new text goes in front, so the cut falls on the oldest part. With document 7 of
    // 12/03/2024 and kind 2 the prefix takes 40 characters, leaving 200 for the previous
    // reference, which follows the date with no separator.
    return (QStringLiteral("ORDINE EVASO CON ") + tipo + QString::number(documento.NUMERO) + QStringLiteral(" del ")
            + files::formatDayCount(documento.DATA) + riferimento)
        .left(LUNGHEZZA_RIFERIMENTI);
}

QString MESSAGGIO_ORDINE_EVASO(const REC_DOCUMENTO& ordine)
{
    return QStringLiteral("Ordine n. ") + QString::number(ordine.NUMERO) + QStringLiteral(" del ")
        + files::formatDayCount(ordine.DATA) + QStringLiteral(" già evaso o cancellato: consegna non registrata");
}

QString MESSAGGIO_ORDINI_CAMBIATI(const std::vector<REC_DOCUMENTO>& ordini, const QuantitaPerLotto::key_type& lotto,
                                  double accantonati, double nelDocumento)
{
    const auto numero = [](double x) { return numeri::FORMATTA_NUMERO(0, 0, x); };
    QString chi = QStringLiteral("Ordini da evadere modificati");
    if (ordini.size() == 1)
        chi = QStringLiteral("Ordine n. ") + QString::number(ordini.front().NUMERO) + QStringLiteral(" del ")
            + files::formatDayCount(ordini.front().DATA) + QStringLiteral(" modificato");
    QString come;
    // An empty code and lot with a single order is how controllaOrdini signals a changed deposit;
    // otherwise the two quantities are shown.
    if (lotto.first.empty() && lotto.second.empty() && ordini.size() == 1)
        come = QStringLiteral("merce ora accantonata dal magazzino ") + QString::number(ordini.front().MAGAZZINO_SCARICO);
    else
        come = files::fromCp1252(lotto.first) + QStringLiteral(" lotto ")
            + files::fromCp1252(lotto.second) + QStringLiteral(": accantonati ora ")
            + numero(accantonati) + QStringLiteral(", nel documento ") + numero(nelDocumento);
    return chi + QStringLiteral(" da un'altra postazione dopo la composizione della consegna (") + come
        + QStringLiteral("): consegna non registrata. Torna ai dettagli per ricomporla dagli ordini come sono ora.");
}

bool EVADI_ORDINI()
{
    const QString descrizione = QStringLiteral("CONSEGNA DI ORDINI CON IL DOCUMENTO N. %1 DEL %2 (TIPO %3)")
                                    .arg(DOCUMENTO.NUMERO)
                                    .arg(files::formatDayCount(DOCUMENTO.DATA))
                                    .arg(DOCUMENTO.TIPO);
    return ::ESEGUI_REGISTRAZIONE(descrizione, [] {
        const std::vector<REC_DOCUMENTO> ordini = files::readRecords<REC_DOCUMENTO>(FILE_DAEVADERE());
        const std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
        // Lines typed in the delivery don't count here: a document made only of them would deliver
        // nothing of the orders.
        const bool dagliOrdini = std::any_of(righe.begin(), righe.end(), [](const REC_DETTAGLIO& r) {
            return r.QUANTITA + r.OMAGGI > 0 && !RIGA_DIGITATA(r);
        });
        if (ordini.empty() || !dagliOrdini)
            RIFIUTA_REGISTRAZIONE(QStringLiteral("Seleziona almeno un ordine"));
        // All the orders are found before the first movement is written, so one that is already
        // delivered stops the whole confirmation at this point.
        std::vector<OrdineRegistrato> trovati;
        for (const REC_DOCUMENTO& ordine : ordini)
            trovati.push_back(trovaOrdineAperto(ordine));
        controllaOrdini(trovati, righe);

        const REC_DOCUMENTO documento = DOCUMENTO;
        // Two withdrawals are noted for each line set: from the orders deposit to the source, and
        // from the source to the document's loading deposit. They are only checked once the
        // movements have been written.
        std::vector<Prelievo> prelievi;
        PRELIEVI_RIGHE(prelievi, righe, DEPOSITO_ORDINI, documento.MAGAZZINO_SCARICO);
        PRELIEVI_RIGHE(prelievi, righe, documento.MAGAZZINO_SCARICO, documento.MAGAZZINO_CARICO);
        // The release comes before the registration, so the goods are back in the source deposit
        // when the document's own movements are made.
        rilascia(documento, righe);
        dati::REGISTRA_DOCUMENTO_CON_MOVIMENTI();
        // A refusal here comes after stock and document have been written, so it relies on the
        // surrounding registration to discard them.
        if (const auto scoperto = LOTTO_SCOPERTO(prelievi))
            RIFIUTA_REGISTRAZIONE(MESSAGGIO_LOTTO_SCOPERTO(*scoperto));
        // Uses the global DOCUMENTO as it stands after the registration, not the copy taken before
        // it, so the orders carry the number and date it holds then.
        for (const OrdineRegistrato& ordine : trovati)
            marca(ordine, DOCUMENTO);
    });
}

} // namespace dati
