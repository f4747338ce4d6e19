/*
 * Reads, writes and undoes stock movements, keeping journals, lots in stock and brew files in
 * step. The saving functions work inside ESEGUI_IN_UNITA and pass stock changes to
 * AGGIORNA_GIACENZE as a list of updates. The deleting functions remove records and append the
 * opposite updates to the caller's `effetti`, without touching the stock themselves, so the caller
 * has to apply that list in the same unit. Records are recognised by several fields together and
 * not by id alone. The functions before them serve the forms: deposit titles, the working copy of
 * the articles and the search for a code.
 */
#include "stock/UKIT_MOVIMENTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QLatin1Char>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <string_view>

std::int32_t DEPOSITO_DEI_FILE()
{
    // An INTER1 of 0 or less means that no particular deposit is chosen, and the files of the main
    // one are used. TITOLO_CON_DEPOSITO applies the same test and then leaves the title bare.
    return DEPOSITO_CORRENTE.INTER1 > 0 ? DEPOSITO_CORRENTE.INTER1 : CODICE_DEPOSITO::PRINCIPALE;
}

QString TITOLO_CON_DEPOSITO(const QString& titolo)
{
    if (DEPOSITO_CORRENTE.INTER1 <= 0)
        return titolo;
    return titolo + QLatin1Char(' ') + DEPOSITO_CORRENTE.RAGSOC.text().trimmed() + QLatin1Char(' ')
           + DEPOSITO_CORRENTE.LOCALI.text().trimmed();
}

QString DIREZIONE(char tipoCarico)
{
    // One letter and 12 blanks make 13 characters. Readers such as E_UN_CARICO look at the first
    // one alone.
    return QString(QLatin1Char(tipoCarico)) + QString(12, QLatin1Char(' '));
}

bool E_UN_CARICO(const REC_ARTICOLO& movimento)
{
    // the stored byte itself: no text is decoded for each movement tested
    const std::string_view verso = movimento.EAN13.bytes();
    return !verso.empty() && verso.front() == TIPO_CARICO::CARICO;
}

QString PERCORSO_CODIFICHE_DI_LAVORO()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.TAB"));
}

std::vector<REC_ARTICOLO> CREA_CODIFICHE_DI_LAVORO(const std::function<bool(const REC_ARTICOLO&)>& accetta)
{
    // the articles kept where they were read: no second copy of the file
    std::vector<REC_ARTICOLO> articoli = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
    std::erase_if(articoli, [&](const REC_ARTICOLO& a) { return !accetta(a); });
    files::writeRecords(PERCORSO_CODIFICHE_DI_LAVORO(), articoli);
    return articoli;
}

QString CONTROLLA_CODICE_CERCATO(QLineEdit& codice, QPlainTextEdit& descrizione,
                                 const std::function<QString(const dati::Codifica&)>& descrive)
{
    constexpr int lunghezzaCodice = 20;
    // Cut to 20 characters before the trim, so the text looked up is no longer than a code. An
    // empty result stands for every code and is shown as "TUTTI".
    const QString cercato = codice.text().left(lunghezzaCodice).trimmed();
    if (cercato.isEmpty()) {
        codice.clear();
        descrizione.setPlainText(QStringLiteral("TUTTI"));
        return cercato;
    }
    OPERAZIONE_PROTETTA([&] {
        REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
        chiave.CODICE = cercato;
        const dati::Codifica trovata = dati::CERCA_CODIFICA(chiave);
        descrizione.setPlainText(
            trovata.articolo ? descrive(trovata)
                             : QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"));
    });
    // The code is returned even when the lookup did not find it: the warning in the description
    // does not stop the search.
    return cercato;
}

void SCEGLI_CODICE_CERCATO(QLineEdit& codice, QPlainTextEdit& descrizione,
                           const std::function<QString(const REC_ARTICOLO&)>& descrive)
{
    OPERAZIONE_PROTETTA([&] {
        // No choice, or a negative id, leaves both boxes as they were; the focus still goes back
        // to the code after the protected part.
        if (!SCEGLI_DA_ELENCO(PERCORSO_CODIFICHE_DI_LAVORO()) || ID_SCELTO < 0)
            return;
        // Looked up in the same working copy the list was shown from, so that the id chosen is
        // matched against the rows the user saw.
        if (const auto scelto = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, PERCORSO_CODIFICHE_DI_LAVORO())) {
            codice.setText(scelto->record.CODICE.text().trimmed());
            descrizione.setPlainText(descrive(scelto->record));
        }
    });
    codice.setFocus();
}

std::vector<REC_DITTA> ELENCO_DEPOSITI_CON_ORDINI()
{
    std::vector<REC_DITTA> depositi = dati::CREA_ELENCO_MAGAZZINI();
    REC_DITTA ordini = dati::nuovo<REC_DITTA>();
    // ID and INTER1 both carry the code. The file is written again after the append, so that it
    // holds the same deposits as the vector returned.
    ordini.ID = CODICE_DEPOSITO::ORDINI;
    ordini.RAGSOC = "MAGAZZINO ORDINI DA EVADERE";
    ordini.INTER1 = CODICE_DEPOSITO::ORDINI;
    depositi.push_back(dati::padded(ordini));
    files::writeRecords(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")), depositi);
    return depositi;
}

double GIACENZA_LOTTO(const QString& percorsoGiacenze, const QString& codice, const QString& lotto)
{
    double giacenza = 0;
    files::RecordFile<REC_ARTICOLO>(percorsoGiacenze, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& l) {
            // True goes on with the next record and false ends the scan: the first record of the
            // code and lot gives the stock. A lot not found, or a missing file, gives 0.
            if (l.CODICE.text().trimmed() != codice || l.LOTTO.text().trimmed() != lotto)
                return true;
            giacenza = l.QUANTITA;
            return false;
        });
    return giacenza;
}

bool ESISTE_MOVIMENTO_UGUALE(const QString& giornale, const REC_ARTICOLO& m)
{
    // Two movements of the same quantity.
    constexpr double tolleranzaQuantita = 0.000009;
    const auto codice = m.CODICE.trimmedBytes();
    const auto birra = m.TIPO_BIRRA.trimmedBytes();
    const auto lotto = m.LOTTO.trimmedBytes();
    // A movement without a direction is compared as a blank, so it matches a stored record that
    // begins with a blank and neither a load nor an unload.
    const char direzione = m.EAN13.bytes().empty() ? ' ' : m.EAN13.bytes().front();
    bool trovato = false;
    files::RecordFile<REC_ARTICOLO>(giornale, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& r) {
            // Set anew for each record, and the scan stops at the first true, so the value left is
            // that of the last record tested. Quantities 5 and 5.000005 count as equal, 5 and
            // 5.001 do not.
            trovato = std::fabs(r.DATA - m.DATA) < TOLLERANZA_GIORNO && r.CODICE.trimmedBytes() == codice
                      && r.TIPO_BIRRA.trimmedBytes() == birra && r.LOTTO.trimmedBytes() == lotto
                      && !r.EAN13.bytes().empty() && r.EAN13.bytes().front() == direzione
                      && r.TIPO_MOVIMENTO == m.TIPO_MOVIMENTO
                      && std::fabs(r.QUANTITA - m.QUANTITA) < tolleranzaQuantita;
            return !trovato;
        });
    return trovato;
}

namespace dati {

std::optional<REC_ARTICOLO> SALVA_MOVIMENTO_MANUALE(std::int32_t deposito, REC_ARTICOLO nuovo,
                                                    const std::optional<REC_ARTICOLO>& vecchio)
{
    RIEMPI(nuovo);
    // The movement written does not keep the id of the record the caller started from.
    nuovo.ID = 0;
    const QString giacenze = FILE_GIACENZE(deposito);
    std::optional<REC_ARTICOLO> salvato;
    ESEGUI_IN_UNITA(
        vecchio ? QStringLiteral("MODIFICA DI UN MOVIMENTO DI MAGAZZINO") : QStringLiteral("CARICO DI MAGAZZINO"),
        [&] {
            // The result and the effects both start empty within the unit's body, so nothing of an
            // earlier run of the body could be left in them.
            salvato.reset();
            std::vector<Aggiornamento> effetti;
            // The old movement is removed from the journal of its own year, which may differ from
            // the new one's when the date moves across the new year. If it is no longer there,
            // nothing is inserted, the stock is not updated and the caller gets an empty result.
            if (vecchio && !ELIMINA_MOVIMENTO(FILE_MOVIMENTI(ANNO_DI(vecchio->DATA), deposito), *vecchio, effetti))
                return;
            salvato = INSERISCI_CARICO(FILE_MOVIMENTI(ANNO_DI(nuovo.DATA), deposito), nuovo);
            // Added after the undoing of the old movement, so one stock update sees both: a load
            // corrected from 10 to 12 passes '-' 10 and then '+' 12, a net 2 more.
            effetti.push_back({E_UN_CARICO(*salvato) ? '+' : '-', *salvato, std::nullopt});
            AGGIORNA_GIACENZE(giacenze, effetti);
        });
    return salvato;
}

std::vector<REC_ARTICOLO> SCARICA_LOTTI(std::int32_t deposito, double data, const QString& nota,
                                        const std::vector<REC_ARTICOLO>& lotti)
{
    std::vector<REC_ARTICOLO> movimenti;
    for (const REC_ARTICOLO& lotto : lotti) {
        // Written as a negation so that a quantity that is not a number is skipped too, along with
        // zero and negative ones.
        if (!(lotto.QUANTITA > 0))
            continue;
        REC_ARTICOLO m = lotto;
        m.ID = 0;
        m.QUANTITA = numeri::ARROTONDA(lotto.QUANTITA, 5);
        m.DATA = data;
        // In a lot that comes from LOTTI_OFFERTI this field holds the stock available, which has
        // no place in a movement.
        m.VALORE1 = 0;
        m.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
        m.DESCRIZIONE.setText(nota);
        m.EAN13.setText(DIREZIONE(TIPO_CARICO::SCARICO));
        RIEMPI(m);
        movimenti.push_back(m);
    }
    // With nothing to unload no unit is opened, and neither the stock nor the journal is touched.
    if (movimenti.empty())
        return movimenti;
    std::vector<REC_ARTICOLO> scritti;
    ESEGUI_IN_UNITA(QStringLiteral("SCARICO DI MAGAZZINO"), [&] {
        std::vector<Aggiornamento> aggiornamenti;
        for (const REC_ARTICOLO& m : movimenti)
            aggiornamenti.push_back({'-', m, std::nullopt, true});
        // The stock comes before the journal: if this update throws, the insertion is not reached.
        AGGIORNA_GIACENZE(FILE_GIACENZE(deposito), aggiornamenti);
        scritti = INSERISCI_PER_DATA(FILE_MOVIMENTI(ANNO_DI(data), deposito), movimenti);
    });
    return scritti;
}

Operazione SCRIVI_OPERAZIONE(const QString& giornale, REC_ARTICOLO testa, std::vector<REC_ARTICOLO> righe)
{
    Operazione scritta;
    ESEGUI_IN_UNITA(QStringLiteral("REGISTRAZIONE DI UN'OPERAZIONE DI PRODUZIONE"), [&] {
        // Held from the reading of the highest id to the insertion, since the ids given out below
        // depend on that reading.
        BloccoFile blocco(giornale);
        std::int32_t id = prossimoId(ID_MASSIMO_GIORNALE(giornale), giornale);
        std::vector<REC_ARTICOLO> movimenti;
        testa.ID = id;
        movimenti.push_back(testa);
        for (REC_ARTICOLO riga : righe) {
            // The lines go on from the head's id and point back to it: with 40 as the highest id
            // and steps of one, the head gets 41 and two lines get 42 and 43, both with
            // ID_RIFERIMENTO 41. ELIMINA_OPERAZIONE finds the lines by that reference.
            id = prossimoId(id, giornale);
            riga.ID = id;
            riga.ID_RIFERIMENTO = testa.ID;
            movimenti.push_back(riga);
        }
        movimenti = INSERISCI_PER_DATA(giornale, std::move(movimenti));
        // The head was pushed first, so it is taken back from the front and the rest are the
        // lines. This relies on INSERISCI_PER_DATA returning the movements in the order it was
        // given; the vector holds at least the head.
        scritta.testa = movimenti.front();
        scritta.righe.assign(movimenti.begin() + 1, movimenti.end());
    });
    return scritta;
}

namespace kit_movimenti {

// The record the caller read is still the one stored: ids alone could have been
// given again to another record since.
bool stessaRegistrazione(const REC_ARTICOLO& r, const REC_ARTICOLO& letto)
{
    // The quantity is not compared. ELIMINA_MOVIMENTO builds its effect from the stored record, so
    // the stock is corrected by what the journal really held.
    return r.ID == letto.ID && r.ID_RIFERIMENTO == letto.ID_RIFERIMENTO && r.TIPO_MOVIMENTO == letto.TIPO_MOVIMENTO
           && std::fabs(r.DATA - letto.DATA) < TOLLERANZA_GIORNO && E_UN_CARICO(r) == E_UN_CARICO(letto)
           && r.CODICE.trimmedBytes() == letto.CODICE.trimmedBytes()
           && r.LOTTO.trimmedBytes() == letto.LOTTO.trimmedBytes();
}

// What a movement removed did to its lot, undone: a load taken away, an unload
// given back.
Aggiornamento annullamento(const REC_ARTICOLO& movimento)
{
    if (E_UN_CARICO(movimento))
        return {'-', movimento, std::nullopt};
    return RESTITUZIONE(movimento);
}

// The brew stored is still the one read: its id and number.
bool stessaCotta(const REC_ARTICOLO& r, const REC_ARTICOLO& letta)
{
    return r.ID == letta.ID && r.NUMERO == letta.NUMERO;
}

// Removes the first record of a file that `stesso` takes; a missing file holds none.
bool eliminaPrimo(const QString& percorso, const std::function<bool(const REC_ARTICOLO&)>& stesso)
{
    return files::fileExists(percorso) && cancellaPrimo<REC_ARTICOLO>(percorso, stesso).cancellato;
}

} // namespace kit_movimenti

bool ELIMINA_MOVIMENTO(const QString& giornale, const REC_ARTICOLO& movimento, std::vector<Aggiornamento>& effetti)
{
    bool preso = false;
    const std::vector<REC_ARTICOLO> tolti =
        CANCELLA_MOVIMENTI_DEL_GIORNO(giornale, movimento.DATA, [&](const REC_ARTICOLO& m) {
            // Once one movement is taken the others of the day are refused, so of two that look
            // alike just one is removed.
            if (preso || !kit_movimenti::stessaRegistrazione(m, movimento))
                return false;
            return preso = true;
        });
    if (tolti.empty())
        return false;
    // The effect comes from the record removed and not from the caller's copy. When nothing was
    // removed, `effetti` stays as it was.
    effetti.push_back(kit_movimenti::annullamento(tolti.front()));
    return true;
}

bool ELIMINA_OPERAZIONE(const QString& giornale, const REC_ARTICOLO& testa,
                        const std::function<bool(const REC_ARTICOLO&)>& riga, std::vector<Aggiornamento>& effetti)
{
    // The head goes first: if it is not found, the lines stay in the journal and no effect is
    // added.
    if (!ELIMINA_MOVIMENTO(giornale, testa, effetti))
        return false;
    // This reference points into `effetti`, and a push_back may move its elements. The head's
    // effect has to be completed before the effects of the lines are appended.
    Aggiornamento& dellaTesta = effetti.back();
    // the lines are dated as their head
    const std::vector<REC_ARTICOLO> righe = CANCELLA_MOVIMENTI_DEL_GIORNO(
        giornale, testa.DATA, [&](const REC_ARTICOLO& m) { return m.ID_RIFERIMENTO == testa.ID && riga(m); });
    // Only a head that is given back to stock needs the expiry of its lot; the lines just removed
    // are where it can still be found.
    if (dellaTesta.restituzione != Restituzione::No)
        dellaTesta.movimento.SCADENZA = SCADENZA_DELLA_TESTA(dellaTesta.movimento, righe);
    for (const REC_ARTICOLO& r : righe)
        effetti.push_back(kit_movimenti::annullamento(r));
    return true;
}

double SCADENZA_DELLA_TESTA(const REC_ARTICOLO& testa, const std::vector<REC_ARTICOLO>& righe)
{
    // The head's own expiry wins, then that of the load line with the same lot, then that of the
    // first load line, else 0. For a head of lot L1 without expiry, loads L2 with 100 and L1 with
    // 200 give 200; without the L1 line the result is 100.
    if (testa.SCADENZA != 0)
        return testa.SCADENZA;
    const REC_ARTICOLO* prima = nullptr;
    for (const REC_ARTICOLO& r : righe) {
        if (!E_UN_CARICO(r))
            continue;
        if (r.LOTTO.trimmedBytes() == testa.LOTTO.trimmedBytes())
            return r.SCADENZA;
        if (!prima)
            prima = &r;
    }
    return prima ? prima->SCADENZA : 0;
}

bool ELIMINA_COTTA(const QString& anno, const REC_ARTICOLO& cotta, Restituzione restituzione,
                   std::vector<Aggiornamento>& effetti)
{
    // The brew's record decides: if it is gone, its movements and its lines are left alone and
    // nothing is given back.
    if (!kit_movimenti::eliminaPrimo(FILE_COTTE(anno),
                                     [&](const REC_ARTICOLO& r) { return kit_movimenti::stessaCotta(r, cotta); }))
        return false;
    // a brew's movements are dated as the brew
    CANCELLA_MOVIMENTI_DEL_GIORNO(FILE_MOVIMENTI(anno, CODICE_DEPOSITO::PRINCIPALE), cotta.DATA,
                                  [&](const REC_ARTICOLO& m) {
                                      // The movements are tied to the brew by its number, the file
                                      // of its lines by its id.
                                      return m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::COTTA && m.NUMERO == cotta.NUMERO;
                                  });
    const QString fileRighe = FILE_RIGHE_COTTA(anno, cotta.ID);
    // A brew without a file of lines has nothing to give back, yet it has been deleted, hence
    // true.
    if (!files::fileExists(fileRighe))
        return true;
    BloccoFile blocco(fileRighe);
    files::RecordFile<REC_ARTICOLO> righe(fileRighe);
    for (const REC_ARTICOLO& riga : righe.readAll())
        effetti.push_back(RESTITUZIONE(riga, restituzione));
    // Emptied after the lines have been read into `effetti`, since they are the source of what
    // goes back to stock. With no lines left, they cannot be given back a second time.
    righe.replaceAll({});
    return true;
}

bool COTTA_PRESENTE(const QString& anno, const REC_ARTICOLO& cotta)
{
    files::RecordFile<REC_ARTICOLO> f(FILE_COTTE(anno), files::RecordFileBase::IfMissing::ReadEmpty);
    if (files::UnitOfWork::active()) {
        // read into the unit, where the deletion that follows finds it: once from the disk
        const auto cotte = f.view();
        for (std::size_t i = 0; i < cotte.size(); ++i) {
            if (kit_movimenti::stessaCotta(cotte[i], cotta))
                return true;
        }
        return false;
    }
    bool presente = false;
    f.scan([&](const REC_ARTICOLO& r) {
        presente = kit_movimenti::stessaCotta(r, cotta);
        return !presente;
    });
    return presente;
}

bool ELIMINA_RESO_VUOTI(const QString& anno, const REC_ARTICOLO& reso)
{
    // An empties return is matched on all the fields of a movement, where a brew needs just its id
    // and number.
    return kit_movimenti::eliminaPrimo(FILE_VUOTI(anno), [&](const REC_ARTICOLO& r) {
        return kit_movimenti::stessaRegistrazione(r, reso);
    });
}

double LITRI_CONFEZIONE(IndiceCodifiche& codifiche, std::int32_t idConfezione)
{
    double litri = 0;
    // Each component adds its quantity times its volume: 24 pieces of 0.33 and one of 0 give 7.92.
    for (const REC_ARTICOLO& componente : files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(idConfezione)))
        litri += componente.QUANTITA * codifiche.codifica(componente.CODICE.trimmedBytes()).descrizione.VOLUME;
    return litri;
}

double LITRI_UNITARI(IndiceCodifiche& codifiche, const REC_ARTICOLO& articolo)
{
    // CB has its volume summed from the composition file of its id, PF and BF use the volume found
    // under their own code, and other types count as 0.
    switch (articolo.TIPO_ARTICOLO) {
    case TIPO_ARTICOLO::CB: return LITRI_CONFEZIONE(codifiche, articolo.ID);
    case TIPO_ARTICOLO::PF:
    case TIPO_ARTICOLO::BF: return codifiche.codifica(articolo.CODICE.trimmedBytes()).descrizione.VOLUME;
    default: return 0;
    }
}

bool LOTTO_ESAURITO(const REC_ARTICOLO& lotto, bool ancheNegativi)
{
    constexpr double quasiZero = 0.00009;
    // A quantity of 0.00005 counts as used up and 0.001 does not. A lot at -3 counts only with
    // `ancheNegativi`, while one without a code counts whatever its quantity.
    return std::fabs(lotto.QUANTITA) < quasiZero || lotto.CODICE.trimmedBytes().empty()
           || (ancheNegativi && lotto.QUANTITA < quasiZero);
}

bool ELIMINA_LOTTO_ESAURITO(const QString& giacenze, const REC_ARTICOLO& lotto, bool ancheNegativi)
{
    return kit_movimenti::eliminaPrimo(giacenze, [&](const REC_ARTICOLO& r) {
        // Both tests look at the stored record: a lot that has received goods since the caller
        // read it is no longer used up and stays.
        return STESSO_LOTTO_PER_ID(r, lotto) && LOTTO_ESAURITO(r, ancheNegativi);
    });
}

bool STESSO_LOTTO_PER_ID(const REC_ARTICOLO& lotto, const REC_ARTICOLO& letto)
{
    // The quantity is left out, because it changes while the lot remains the same; the code and
    // the lot guard against an id that now belongs to another record.
    return lotto.ID == letto.ID && lotto.CODICE.trimmedBytes() == letto.CODICE.trimmedBytes()
           && lotto.LOTTO.trimmedBytes() == letto.LOTTO.trimmedBytes();
}

} // namespace dati
