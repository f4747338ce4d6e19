/*
 * Works out which returnable empties went out and came back, without storing the outgoing side.
 * CREA_CODIFICHE_VUOTI gives the returnable articles and REGISTRI_VUOTI the registers to read; the
 * caller passes both to PER_OGNI_MOVIMENTO_VUOTI, which walks the years of the period and hands
 * each movement that passes the filter to one of two callbacks. What links the steps is the LOTTO
 * of the article copies, which carries the empties code there. The other functions find or let the
 * user pick an empties row or a customer.
 */
#include "stock/UKIT_VUOTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Cp1252.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The register of the credit notes: its lines bring the goods, and the empties, back.
constexpr std::int32_t REGISTRO_NOTE_CREDITO = 7;
// A code of the empties table, as an article's default line names it.
constexpr int LUNGHEZZA_CODICE_VUOTO = 20;

std::string byteVuoti(const QString& testo)
{
    return files::toCp1252(testo).value_or(std::string());
}

// The record of the file the user picks in the list picker, read again by its
// id (trimmed); none when he picks nothing or it is no longer there.
template <class R>
std::optional<R> sceltoDaElenco(const QString& percorso)
{
    // A negative ID_SCELTO counts as no choice, even when the picker reports success.
    if (!SCEGLI_DA_ELENCO(percorso) || ID_SCELTO < 0)
        return std::nullopt;
    const auto trovato = dati::scandisciPerId<R>(percorso, ID_SCELTO).trovato;
    if (!trovato)
        return std::nullopt;
    return trovato->record;
}

} // namespace

QString PERCORSO_TABELLA_VUOTI()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("VUOTI.TAB"));
}

QString PERCORSO_RIGHE_VUOTI()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("VUOTI.DAT"));
}

std::optional<REC_TABELLA> CERCA_VUOTO(const QString& codice)
{
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.STR200.setText(codice.trimmed());
    const auto trovato = dati::CERCA_TABELLA(1, chiave, PERCORSO_TABELLA_VUOTI()).trovato;
    if (!trovato)
        return std::nullopt;
    return trovato->record;
}

std::optional<REC_TABELLA> SCEGLI_VUOTO()
{
    return sceltoDaElenco<REC_TABELLA>(PERCORSO_TABELLA_VUOTI());
}

std::optional<REC_DITTA> SCEGLI_CLIENTE_VUOTI()
{
    return sceltoDaElenco<REC_DITTA>(PERCORSO_DITTE());
}

namespace dati {

std::vector<REC_ARTICOLO> CREA_CODIFICHE_VUOTI(bool descrizioneDelVuoto)
{
    std::unordered_map<std::string, QString> descrizioni;
    // The table is read only when its descriptions are wanted; emplace leaves an existing key
    // alone, so later duplicates of a code are ignored.
    if (descrizioneDelVuoto) {
        // the first row of a code is the one CERCA_TABELLA finds
        for (const REC_TABELLA& t : files::readRecords<REC_TABELLA>(PERCORSO_TABELLA_VUOTI()))
            descrizioni.emplace(std::string(t.STR200.trimmedBytes()), t.STR240.text());
    }
    std::vector<REC_ARTICOLO> articoli;
    for (const REC_ARTICOLO& a : files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE()).readAll()) {
        // each default line read once, by the article's own id
        const REC_DETTAGLIO descrizione = dati::CARICA_DESCRIZIONE(a);
        // An article whose default line has another CAUZIONE is left out, so its sales lines find
        // no match later and send out no empties.
        if (descrizione.CAUZIONE != 1)
            continue;
        REC_ARTICOLO articolo = a;
        // LOTTO is reused in the copy to carry the empties code, which PER_OGNI_MOVIMENTO_VUOTI
        // compares with the filter; the article in the source file is not touched.
        articolo.LOTTO = descrizione.CODICE_VUOTO.text().left(LUNGHEZZA_CODICE_VUOTO);
        // A code without a row in the table leaves the article its own description.
        if (descrizioneDelVuoto) {
            const auto vuoto = descrizioni.find(std::string(articolo.LOTTO.trimmedBytes()));
            if (vuoto != descrizioni.end())
                articolo.DESCRIZIONE = vuoto->second;
        }
        RIEMPI(articolo);
        articoli.push_back(articolo);
    }
    files::writeRecords(files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.TAB")), articoli);
    return articoli;
}

std::vector<Registro> REGISTRI_VUOTI()
{
    std::vector<Registro> registri;
    // These kinds have one folder each, so the deposit passed is 0; kinds 6 and 10 below have one
    // for each deposit.
    for (const std::int32_t tipo : {1, 2, 3, 4, 5, REGISTRO_NOTE_CREDITO})
        registri.push_back({tipo, CARTELLA_DEL_TIPO(tipo, false, 0)});
    const std::vector<REC_DITTA> depositi = CREA_ELENCO_MAGAZZINI();
    // The kind is the outer loop: with deposits A and B the order is 6 A, 6 B, 10 A, 10 B.
    for (const std::int32_t tipo : {6, 10}) {
        for (const REC_DITTA& d : depositi)
            registri.push_back({tipo, CARTELLA_DEL_TIPO(tipo, false, d.INTER1)});
    }
    return registri;
}

void PER_OGNI_MOVIMENTO_VUOTI(const std::vector<REC_ARTICOLO>& articoli, const std::vector<Registro>& registri,
                              const FiltroVuoti& filtro, const std::function<void(const UscitaVuoti&)>& uscita,
                              const std::function<void(const REC_ARTICOLO& reso)>& rientro)
{
    // a line's code finds the first returnable article of that code
    files::KeyIndex perCodice;
    // The index gives back positions in `articoli`, not articles.
    for (std::size_t i = 0; i < articoli.size(); ++i)
        perCodice.insert(articoli[i].CODICE.trimmedBytes(), i);
    const std::string codice = byteVuoti(filtro.codice);

    const auto documentoConta = [&](const REC_DOCUMENTO& d) {
        // With a customer in the filter, a document whose id is 0 or less is refused even if the
        // filter holds that same id.
        if (filtro.cliente && (d.CODICE_DITTA != *filtro.cliente || d.CODICE_DITTA <= 0))
            return false;
        return filtro.periodo.contiene(d.DATA) && d.CAUSALE == 0;
    };

    PER_OGNI_ANNO(filtro.periodo, [&](int anno) {
        // one document at a time: nothing of it is kept once past it
        PER_OGNI_DOCUMENTO(anno, registri, [&](const DocumentoRegistro& d) {
            // Credit notes bring goods back: a line with 24 sold, 2 free and 1 given back counts
            // 25 in an invoice and -25 here.
            const double segno = d.registro == REGISTRO_NOTE_CREDITO ? -1 : 1;
            for (const REC_DETTAGLIO& r : d.righe) {
                const std::size_t articolo = perCodice.find(r.CODICE.trimmedBytes());
                if (articolo == files::KeyIndex::npos)
                    continue;
                // The filter is on the code of the empties, held in LOTTO, not on the article code
                // of the line.
                if (!codice.empty() && articoli[articolo].LOTTO.trimmedBytes() != codice)
                    continue;
                // The struct holds references to the current document and line, so a callback must
                // copy what it wants to keep.
                uscita({d, r, articoli[articolo], segno * (r.QUANTITA + r.OMAGGI - r.RESO)});
            }
        }, documentoConta);

        // In a returns record the party is in ID_RIFERIMENTO and the empties code in CODICE,
        // unlike the article copies above. Each early `return true` skips one record and lets the
        // scan go on.
        files::RecordFile<REC_ARTICOLO>(FILE_VUOTI(QString::number(anno)), files::RecordFileBase::IfMissing::ReadEmpty)
            .scan([&](const REC_ARTICOLO& reso) {
                if (filtro.cliente && reso.ID_RIFERIMENTO != *filtro.cliente)
                    return true;
                if (!filtro.periodo.contiene(reso.DATA))
                    return true;
                if (!codice.empty() && reso.CODICE.trimmedBytes() != codice)
                    return true;
                rientro(reso);
                return true;
            });
    });
}

} // namespace dati
