/*
 * Builds the work files behind the line grid of a sales document and computes prices, packages and
 * weights from them. CARICA_LISTINO merges the category's and the customer's lists into
 * LISTINO.TMP, PREPARA_GIACENZE_DOCUMENTO writes the rows on offer to GIACENZE.DAT, and
 * PREPARA_DETTAGLI_GRIGLIA joins these with the lines entered and rewrites DETTAGLI.DAT, which
 * CALCOLA_COLLI_PESI sums. The files in CARTELLA_TEMP are the state the steps share, so stock rows
 * come before the grid, and the list before PREZZO_PER_QUANTITA and a grid filtered by list. The
 * functions outside dati add wait cursor, message and globals.
 */
#include "UGLOBALI_LISTINO_VIGORE.h"

#include "UGLOBALI_ARTICOLI.h"
#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_DOCUMENTI.h"
#include "UGLOBALI_LISTINI.h"
#include "UGLOBALI_NUMERI.h"
#include "UGLOBALI_STATO.h"

#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

using files::joinPath;

QString FILE_LISTINO_TMP() { return joinPath(CARTELLA_TEMP, QStringLiteral("LISTINO.TMP")); }
QString FILE_GIACENZE_DOCUMENTO() { return joinPath(CARTELLA_TEMP, QStringLiteral("GIACENZE.DAT")); }
QString FILE_DETTAGLI_DOCUMENTO() { return joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")); }
QString FILE_DAMODIFICARE() { return joinPath(CARTELLA_TEMP, QStringLiteral("DAMODIFICARE.DAT")); }
QString FILE_APPOGGIO() { return joinPath(CARTELLA_TEMP, QStringLiteral("APPOGGIO.DAT")); }

namespace {

// The mode in which a missing category list goes unreported.
constexpr std::int32_t MODO_SENZA_AVVISO_LISTINO = 3;
constexpr int DECIMALI_PREZZO_FASCIA = 4;
constexpr int DECIMALI_COLLI = 5;

using Aliquote = std::map<std::string, double>;

std::string codiceDi(const REC_DETTAGLIO& r)
{
    return std::string(r.CODICE.trimmedBytes());
}

// Code and lot as one key; the separator cannot stand inside a trimmed code.
template <class R>
std::string codiceELotto(const R& r)
{
    // Without the separator, code "AB" with lot "C" and code "A" with lot "BC" would share the key
    // "ABC".
    std::string chiave(r.CODICE.trimmedBytes());
    chiave += '\0';
    chiave += r.LOTTO.trimmedBytes();
    return chiave;
}

bool scrittaAMano(const REC_DETTAGLIO& r)
{
    const std::string_view codice = r.CODICE.trimmedBytes();
    return !codice.empty() && codice.front() == '+';
}

// The rate of the VAT code into `aliquota`; a code the table lacks keeps the value.
void applicaAliquota(const Aliquote& aliquote, const REC_DETTAGLIO& riga, double& aliquota)
{
    const auto trovata = aliquote.find(std::string(riga.CODICE_IVA.trimmedBytes()));
    if (trovata != aliquote.end())
        aliquota = trovata->second;
}

// A work file is replaced whole and its old content never opened: another form
// may have left records of another kind under the same name ("APPOGGIO.DAT").
void riscrivi(const QString& percorso, std::vector<REC_DETTAGLIO>& righe)
{
    for (REC_DETTAGLIO& r : righe)
        dati::RIEMPI(r);
    files::writeRecords(percorso, righe);
}

} // namespace

namespace dati {

// The category list is the base and the customer's list only amends it: without a category file
// the customer's list is not read and the list in force is empty. The last row read decides
// fasciaSuTotale, so a customer's list with rows overrides the category's setting.
ListinoInVigore CARICA_LISTINO(const QString& categoria, std::int32_t idCliente)
{
    ListinoInVigore listino;
    try {
        const std::optional<QString> percorsoCategoria = listini::PERCORSO_LISTINO_CATEGORIA(categoria);
        std::optional<files::RecordFile<REC_DETTAGLIO>> fileCategoria;
        if (percorsoCategoria)
            fileCategoria.emplace(*percorsoCategoria, files::RecordFileBase::IfMissing::ReadEmpty);
        if (fileCategoria && fileCategoria->exists()) {
            listino.listinoCategoria = true;
            const Aliquote aliquote = listini::ALIQUOTE_PER_CODICE();
            listino.righe = fileCategoria->readAll();
            fileCategoria.reset();
            for (REC_DETTAGLIO& riga : listino.righe) {
                listino.fasciaSuTotale = riga.FASCIA_SU_TOTALE == 1;
                riga.QUANTITA = 0;
                riga.NOTE.blank();
                applicaAliquota(aliquote, riga, riga.ALIQUOTA_IVA);
            }
            if (idCliente != 0) {
                std::unordered_map<std::string, std::size_t> perCodice;
                for (std::size_t i = 0; i < listino.righe.size(); ++i)
                    perCodice.emplace(codiceDi(listino.righe[i]), i);
                for (const REC_DETTAGLIO& cliente : listini::LEGGI_LISTINO(listini::PERCORSO_LISTINO_CLIENTE(idCliente))) {
                    listino.fasciaSuTotale = cliente.FASCIA_SU_TOTALE == 1;
                    const auto trovata = perCodice.find(codiceDi(cliente));
                    if (trovata == perCodice.end()) {
                        // Entered in the index too, so that a second customer row with this code
                        // amends the appended row instead of adding another.
                        perCodice.emplace(codiceDi(cliente), listino.righe.size());
                        listino.righe.push_back(cliente);
                        applicaAliquota(aliquote, cliente, listino.righe.back().ALIQUOTA_IVA);
                        continue;
                    }
                    REC_DETTAGLIO& riga = listino.righe[trovata->second];
                    applicaAliquota(aliquote, cliente, riga.ALIQUOTA_IVA);
                    // The customer's thresholds replace the category's outright, but a price does
                    // so only above PREZZO_CLIENTE_MINIMO; a band the customer's list leaves
                    // without such a price keeps the category's.
                    for (int fascia = 2; fascia <= 5; ++fascia)
                        listini::SOGLIA(riga, fascia) = listini::SOGLIA(cliente, fascia);
                    for (int fascia = 1; fascia <= 5; ++fascia) {
                        if (listini::PREZZO(cliente, fascia) > PREZZO_CLIENTE_MINIMO)
                            listini::PREZZO(riga, fascia) = listini::PREZZO(cliente, fascia);
                    }
                }
            }
        }
    } catch (const files::FileError&) {
        // A list that cannot be read leaves no list in force, rather than the
        // previous customer's.
        files::writeRecords<REC_DETTAGLIO>(FILE_LISTINO_TMP(), {});
        throw;
    }
    files::writeRecords(FILE_LISTINO_TMP(), listino.righe);
    return listino;
}

// Rows come in three groups: the lines being modified, then the lots in stock, then the services.
// ID is the row's position, counted from 1 through all of them. Stock of a code and lot that a
// modified line already holds is added to that line rather than listed again.
std::vector<REC_DETTAGLIO> PREPARA_GIACENZE_DOCUMENTO(const QString& percorsoGiacenze, bool righeScaricate)
{
    const Aliquote aliquote = listini::ALIQUOTE_PER_CODICE();
    std::vector<REC_DETTAGLIO> righe;
    const auto prossimoNumero = [&righe] { return static_cast<std::int32_t>(righe.size()) + 1; };

    // The lines being modified, by code and lot: the first row of each.
    std::unordered_map<std::string, std::size_t> modificate;
    for (REC_DETTAGLIO riga : files::readRecords<REC_DETTAGLIO>(FILE_DAMODIFICARE())) {
        if (!(riga.QUANTITA + riga.OMAGGI > 0))
            continue;
        riga.ID = prossimoNumero();
        // When the lines were already taken from stock, their own net quantity is available again:
        // 10 sold, 2 gifts and 1 returned make 11, and 5 still in the lot raise it to 16 in the
        // scan below.
        riga.DISPONIBILE = righeScaricate ? riga.QUANTITA + riga.OMAGGI - riga.RESO : 0;
        modificate.emplace(codiceELotto(riga), righe.size());
        righe.push_back(riga);
    }

    const REC_DETTAGLIO vuota = nuovo<REC_DETTAGLIO>();
    const files::RecordFile<REC_ARTICOLO> giacenze(percorsoGiacenze);
    righe.reserve(righe.size() + static_cast<std::size_t>(giacenze.count()));
    giacenze.scan([&](const REC_ARTICOLO& lotto) {
        if (!(lotto.QUANTITA > GIACENZA_MINIMA))
            return true;
        // The stock goes to the first modified line with this code and lot; further lines of the
        // same key keep their own figure.
        const auto modificata = modificate.find(codiceELotto(lotto));
        if (modificata != modificate.end()) {
            righe[modificata->second].DISPONIBILE += lotto.QUANTITA;
            return true;
        }
        REC_DETTAGLIO& riga = righe.emplace_back(vuota);
        riga.ID = static_cast<std::int32_t>(righe.size());
        riga.CODICE.setBytes(lotto.CODICE.bytes());
        riga.LOTTO.setBytes(lotto.LOTTO.bytes());
        riga.SCADENZA_LOTTO = lotto.SCADENZA;
        riga.PESO_LORDO = lotto.VALORE1; // a pack lot's unit weight
        riga.DISPONIBILE = lotto.QUANTITA;
        return true;
    });

    // The rows written so far by code: the first of each, and after each the next of its code.
    constexpr std::size_t NESSUNA = std::numeric_limits<std::size_t>::max();
    std::unordered_map<std::string, std::size_t> primaPerCodice;
    std::vector<std::size_t> prossimaDelCodice(righe.size(), NESSUNA);
    // Walking backwards makes the first row of a code the head of its chain and each link point
    // forward. For rows 0, 3 and 5 of one code the head goes from 5 to 3 to 0, with links from 0
    // to 3 and from 3 to 5.
    for (std::size_t i = righe.size(); i-- > 0;) {
        const auto [dove, nuova] = primaPerCodice.try_emplace(codiceDi(righe[i]), i);
        if (!nuova) {
            prossimaDelCodice[i] = dove->second;
            dove->second = i;
        }
    }
    const IndiceCodifiche codifiche;
    // Going by article rather than by row reads each description once, however many lots the code
    // has. A row whose code finds no article or no description keeps what it had.
    for (const REC_ARTICOLO& articolo : codifiche.articoli()) {
        if (articolo.TIPO_ARTICOLO == TIPO_ARTICOLO::SV)
            continue;
        std::optional<REC_DETTAGLIO> predefinita = LEGGI_DESCRIZIONE(articolo.ID);
        if (!predefinita)
            continue;
        applicaAliquota(aliquote, *predefinita, predefinita->ALIQUOTA_IVA);
        const auto conCodice = primaPerCodice.find(codiceDi(*predefinita));
        if (conCodice == primaPerCodice.end())
            continue;
        for (std::size_t i = conCodice->second; i != NESSUNA; i = prossimaDelCodice[i]) {
            REC_DETTAGLIO& riga = righe[i];
            riga.DESCRIZIONE.setBytes(articolo.DESCRIZIONE.bytes());
            riga.UNITA_MISURA.setBytes(articolo.UNITA_MISURA.bytes());
            riga.TIPO_ARTICOLO = articolo.TIPO_ARTICOLO;
            riga.ORIGINE.setBytes(articolo.TIPO_BIRRA.bytes());
            riga.TIPO_DOC_ORIGINE = articolo.TIPO_MOVIMENTO;
            riga.CODICE_IVA = predefinita->CODICE_IVA;
            riga.ALIQUOTA_IVA = predefinita->ALIQUOTA_IVA;
            riga.IVA_OMAGGI = predefinita->IVA_OMAGGI;
            riga.VOLUME = predefinita->VOLUME;
            riga.GRADO_PLATO = predefinita->GRADO_PLATO;
            riga.GRADO_ALCOLICO = predefinita->GRADO_ALCOLICO;
            riga.PEZZI_CONFEZIONE = predefinita->PEZZI_CONFEZIONE;
            riga.TIPO_CONTENITORE = predefinita->TIPO_CONTENITORE;
            riga.CAUZIONE = predefinita->CAUZIONE;
            riga.CONTO_VENDITE = predefinita->CONTO_VENDITE;
            // TIPO_ARTICOLO was set from the article just above, so the test goes by the article
            // and not by what the row held. A pack keeps the weight already in its row, which for
            // a stock row came from its lot.
            if (riga.TIPO_ARTICOLO != TIPO_ARTICOLO::CB)
                riga.PESO_LORDO = predefinita->PESO_LORDO;
        }
    }

    // The services offered in sales documents that no line being modified holds.
    for (const REC_ARTICOLO& articolo : codifiche.articoli()) {
        // Only services with TIPO_MOVIMENTO 0 are listed. They carry no availability, and the
        // figures their stored description may hold are cleared so that the row starts without
        // quantity or price.
        if (articolo.TIPO_ARTICOLO != TIPO_ARTICOLO::SV || articolo.TIPO_MOVIMENTO != 0
            || modificate.count(codiceELotto(articolo)) > 0)
            continue;
        std::optional<REC_DETTAGLIO> servizio = LEGGI_DESCRIZIONE(articolo.ID);
        if (!servizio)
            continue;
        applicaAliquota(aliquote, *servizio, servizio->ALIQUOTA_IVA);
        servizio->ID = prossimoNumero();
        servizio->DISPONIBILE = 0;
        servizio->QUANTITA = 0;
        servizio->OMAGGI = 0;
        servizio->PREZZO = 0;
        servizio->RESO = 0;
        righe.push_back(*servizio);
    }

    riscrivi(FILE_GIACENZE_DOCUMENTO(), righe);
    return righe;
}

bool RIGA_OFFERTA(std::int32_t tipo, const REC_DETTAGLIO& riga, bool inListino)
{
    if (scrittaAMano(riga))
        return false;
    switch (tipo) {
    case FILTRO_PRODOTTI::SOLO_VENDITA:
        return riga.TIPO_DOC_ORIGINE == 0;
    case FILTRO_PRODOTTI::SOLO_BIRRA:
        return riga.TIPO_ARTICOLO == TIPO_ARTICOLO::BF || riga.TIPO_ARTICOLO == TIPO_ARTICOLO::CB;
    case FILTRO_PRODOTTI::SOLO_IN_LISTINO:
        return inListino;
    default:
        return true;
    }
}

// Replaces the entered lines by the grid: one row for each candidate the filter lets through,
// carrying an entered line where code and lot match, then the lines typed by hand, whose code
// begins with "+".
std::vector<REC_DETTAGLIO> PREPARA_DETTAGLI_GRIGLIA(std::int32_t tipo)
{
    // The codes whose first row of the list in force has a band-1 price.
    std::unordered_set<std::string> inListino;
    if (tipo == FILTRO_PRODOTTI::SOLO_IN_LISTINO) {
        std::unordered_set<std::string> visti;
        files::RecordFile<REC_DETTAGLIO>(FILE_LISTINO_TMP()).scan([&](const REC_DETTAGLIO& r) {
            std::string codice = codiceDi(r);
            // Only the first row of a code counts, as in PREZZO_PER_QUANTITA: a later row with a
            // price does not bring the code in.
            if (visti.insert(codice).second && r.PREZZO_F1 > 0)
                inListino.insert(std::move(codice));
            return true;
        });
    }

    std::vector<REC_DETTAGLIO> inserite;
    files::RecordFile<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()).scan([&](const REC_DETTAGLIO& r) {
        if (r.QUANTITA + r.OMAGGI + r.RESO > 0)
            inserite.push_back(r);
        return true;
    });
    // The lines entered on each code and lot, in order: each goes onto one row.
    std::unordered_map<std::string, std::vector<std::size_t>> perChiave;
    for (std::size_t i = inserite.size(); i-- > 0;) {
        if (!scrittaAMano(inserite[i]))
            perChiave[codiceELotto(inserite[i])].push_back(i);
    }

    std::vector<REC_DETTAGLIO> dettagli;
    const files::RecordFile<REC_DETTAGLIO> candidati(FILE_GIACENZE_DOCUMENTO());
    dettagli.reserve(static_cast<std::size_t>(candidati.count()) + inserite.size());
    candidati.scan([&](const REC_DETTAGLIO& candidato) {
        const bool aListino = tipo == FILTRO_PRODOTTI::SOLO_IN_LISTINO && inListino.count(codiceDi(candidato)) > 0;
        if (!RIGA_OFFERTA(tipo, candidato, aListino))
            return true;
        REC_DETTAGLIO& riga = dettagli.emplace_back(candidato);
        const auto linee = perChiave.find(codiceELotto(riga));
        if (linee != perChiave.end() && !linee->second.empty()) {
            const REC_DETTAGLIO& inserita = inserite[linee->second.back()];
            linee->second.pop_back();
            // What was entered wins over the candidate's values; ID, availability, article type
            // and the other fields not named here stay the candidate's.
            riga.DESCRIZIONE = inserita.DESCRIZIONE;
            riga.UNITA_MISURA = inserita.UNITA_MISURA;
            riga.CONTO_VENDITE = inserita.CONTO_VENDITE;
            riga.PREZZO = inserita.PREZZO;
            riga.CODICE_IVA = inserita.CODICE_IVA;
            riga.ALIQUOTA_IVA = inserita.ALIQUOTA_IVA;
            riga.QUANTITA = inserita.QUANTITA;
            riga.OMAGGI = inserita.OMAGGI;
            riga.IVA_OMAGGI = inserita.IVA_OMAGGI;
            riga.SCONTO1 = inserita.SCONTO1;
            riga.SCONTO2 = inserita.SCONTO2;
            riga.RESO = inserita.RESO;
            riga.NOTE = inserita.NOTE;
            riga.PREZZO_F4 = inserita.PREZZO_F4;
        }
        return true;
    });
    for (const REC_DETTAGLIO& inserita : inserite) {
        if (scrittaAMano(inserita) && inserita.QUANTITA > 0)
            dettagli.push_back(inserita);
    }

    files::UnitOfWork unita; // both files, or neither
    riscrivi(FILE_APPOGGIO(), inserite);
    riscrivi(FILE_DETTAGLI_DOCUMENTO(), dettagli);
    unita.commit();
    return dettagli;
}

// The last band whose threshold the total exceeds sets the price. With thresholds 10 and 50 for
// bands 2 and 3 and SOGLIA_NON_USATA for the others, 60 takes PREZZO_F3, 50 takes PREZZO_F2
// because the comparison is strict, and 10 takes PREZZO_F1.
double PREZZO_DI_FASCIA(const REC_DETTAGLIO& listino, double totale)
{
    double prezzo = listini::PREZZO(listino, 1);
    double precedente = 0;
    for (int fascia = 2; fascia <= 5; ++fascia) {
        const double soglia = listini::SOGLIA(listino, fascia);
        // A band counts only if its threshold exceeds that of the band before it, so one left at 0
        // is passed over. precedente moves on even then: with 10, 0 and 50 for bands 2 to 4, band
        // 4 is still reached above 50.
        if (totale > soglia && soglia > precedente)
            prezzo = listini::PREZZO(listino, fascia);
        precedente = soglia;
    }
    return prezzo;
}

// n counts lines from 1 while records count from 0. The total is quantity less returns, gifts left
// out, over the lines with the same code, or over all lines with fasciaSuTotale. When there is no
// line n, nothing is returned and nothing written.
std::optional<double> PREZZO_PER_QUANTITA(const QString& percorso, std::int32_t n, bool fasciaSuTotale)
{
    files::UnitOfWork unita; // the line is read and written back as one step
    files::RecordFile<REC_DETTAGLIO> righe(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    if (n < 1 || n > righe.count())
        return std::nullopt;
    REC_DETTAGLIO riga = righe.read(n - 1);
    // A view into riga, so riga.CODICE must stay untouched while the scans below compare with it.
    const std::string_view codice = riga.CODICE.trimmedBytes();
    double totale = 0;
    righe.scan([&](const REC_DETTAGLIO& r) {
        if (fasciaSuTotale || r.CODICE.trimmedBytes() == codice)
            totale += r.QUANTITA - r.RESO;
        return true;
    });

    // A code the list lacks leaves the price at 0, and that 0 is written into the line. The scan
    // stops at the first row with the code.
    double prezzo = 0;
    files::RecordFile<REC_DETTAGLIO>(FILE_LISTINO_TMP(), files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_DETTAGLIO& listino) {
            if (listino.CODICE.trimmedBytes() != codice)
                return true;
            prezzo = PREZZO_DI_FASCIA(listino, totale);
            return false;
        });
    prezzo = numeri::ARROTONDA(prezzo, DECIMALI_PREZZO_FASCIA);
    riga.PREZZO = prezzo;
    righe.write(n - 1, riga);
    unita.commit();
    return prezzo;
}

// Lines are merged by code before packages are counted, because rounding up line by line would
// count too many: two lines of 6 pieces in packs of 12 make one package, not two. Services and
// lines without quantity or gifts take no part.
ColliPesi CALCOLA_COLLI_PESI()
{
    // One row per code: the first line of the code with the quantity + gifts of all.
    std::vector<REC_DETTAGLIO> perCodice;
    std::unordered_map<std::string, std::size_t> posto;
    files::RecordFile<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()).scan([&](const REC_DETTAGLIO& r) {
        const double quantita = r.QUANTITA + r.OMAGGI;
        if (!(quantita > 0) || r.TIPO_ARTICOLO == TIPO_ARTICOLO::SV)
            return true;
        const auto [dove, nuovo] = posto.emplace(codiceDi(r), perCodice.size());
        if (nuovo) {
            perCodice.push_back(r);
            perCodice.back().QUANTITA = quantita;
        } else {
            perCodice[dove->second].QUANTITA += quantita;
        }
        return true;
    });

    ColliPesi totali;
    double colli = 0;
    std::optional<IndiceCodifiche> codifiche;
    for (REC_DETTAGLIO& riga : perCodice) {
        double colliRiga = riga.QUANTITA;
        if (riga.TIPO_ARTICOLO == TIPO_ARTICOLO::PF || riga.TIPO_ARTICOLO == TIPO_ARTICOLO::BF) {
            // A pack size of 0 or less counts as 1, which also avoids a division by zero. 25
            // pieces in packs of 12 give 2.08333 and so 3 packages. Rounding to five decimals
            // comes before ceil so that a quotient a hair above 3 does not become 4.
            const double pezzi = riga.PEZZI_CONFEZIONE > 0 ? riga.PEZZI_CONFEZIONE : 1;
            colliRiga = std::ceil(numeri::ARROTONDA(riga.QUANTITA / pezzi, DECIMALI_COLLI));
        }
        if (riga.TIPO_ARTICOLO == TIPO_ARTICOLO::CB) {
            // A pack weighs what its components weigh; one without an article or a
            // composition weighs nothing.
            riga.PESO_LORDO = 0;
            riga.VOLUME = 0;
            if (!codifiche)
                codifiche.emplace();
            if (const REC_ARTICOLO* confezione = codifiche->articolo(riga.CODICE.trimmedBytes())) {
                for (const REC_ARTICOLO& componente : files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(confezione->ID))) {
                    if (!(componente.QUANTITA > 0))
                        continue;
                    const Codifica c = codifiche->codifica(componente.CODICE.trimmedBytes());
                    if (!c.articolo)
                        continue;
                    riga.PESO_LORDO += c.descrizione.PESO_LORDO * componente.QUANTITA;
                    riga.VOLUME += c.descrizione.VOLUME * componente.QUANTITA;
                }
            }
        }
        // Types not rounded up above count whole units only: a quantity of 2.7 adds 2.
        colli += std::trunc(colliRiga);
        totali.pesoLordo += riga.QUANTITA * riga.PESO_LORDO;
        // VOLUME serves as the net weight of a unit; where it is 0 the gross weight stands in for
        // it.
        totali.pesoNetto += riga.QUANTITA * (riga.VOLUME == 0 ? riga.PESO_LORDO : riga.VOLUME);
    }
    // Summed as a double and capped first, since converting a value outside the int32 range is
    // undefined.
    constexpr double massimo = std::numeric_limits<std::int32_t>::max();
    totali.colli = static_cast<std::int32_t>(std::min(colli, massimo));

    riscrivi(FILE_APPOGGIO(), perCodice);
    return totali;
}

} // namespace dati

void CARICA_LISTINO(const QString& categoria, std::int32_t idCliente)
{
    // Cleared first, so that a list that fails to load does not leave the previous customer's band
    // rule beside the emptied LISTINO.TMP.
    LISTINO_FASCIA_SU_TOTALE = false;
    const dati::ListinoInVigore listino = dati::CARICA_LISTINO(categoria, idCliente);
    LISTINO_FASCIA_SU_TOTALE = listino.fasciaSuTotale;
    if (!listino.listinoCategoria && MODO != MODO_SENZA_AVVISO_LISTINO)
        ui::information(QStringLiteral("Nessun listino in memoria"));
}

void PREPARA_GIACENZE_DOCUMENTO(const QString& percorsoGiacenze, bool righeScaricate)
{
    const ui::WaitCursor attesa;
    dati::PREPARA_GIACENZE_DOCUMENTO(percorsoGiacenze, righeScaricate);
}

void PREPARA_DETTAGLI_GRIGLIA(std::int32_t tipo)
{
    const ui::WaitCursor attesa;
    dati::PREPARA_DETTAGLI_GRIGLIA(tipo);
}

void PREZZO_PER_QUANTITA(const QString& percorso, std::int32_t n, QString& testo)
{
    // testo keeps its value when there is no line n.
    if (const std::optional<double> prezzo = dati::PREZZO_PER_QUANTITA(percorso, n, LISTINO_FASCIA_SU_TOTALE))
        testo = numeri::FORMATTA_NUMERO(0, 0, *prezzo);
}

void CALCOLA_COLLI_PESI()
{
    const ui::WaitCursor attesa;
    // The globals are set only once the totals are complete, so an exception leaves DATI_DOCUMENTO
    // as it was.
    const dati::ColliPesi totali = dati::CALCOLA_COLLI_PESI();
    DATI_DOCUMENTO.NUMERO_COLLI = totali.colli;
    DATI_DOCUMENTO.PESO_LORDO = totali.pesoLordo;
    DATI_DOCUMENTO.PESO_NETTO = totali.pesoNetto;
}
