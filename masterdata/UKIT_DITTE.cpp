/*
 * Saves a party with its seat files, checks the editor's fields, builds the summary lines and
 * edits the numbered seats of a seats file. SALVA_DITTA passes the archive rules of ARCHIVIO_DITTE
 * to SALVA_IN_ARCHIVIO, with a callback that writes the seat files under the id of the stored
 * record. The work file in TEMP must hold all the seats to keep before a save, because its content
 * replaces the party's operating seats. The checks return messages apart from the passed flag, so
 * a message can be a mere warning.
 */
#include "masterdata/UKIT_DITTE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString ESTENSIONE_SEDE_LEGALE = QStringLiteral(".DTT");

// The line between the seats of the summary.
constexpr int LUNGHEZZA_SEPARATORE = 95;

// Only the searched key is tested for blank: that is enough to keep two parties without a code
// from matching. Trimming both sides makes the padding of the stored field irrelevant.
bool stessoCodiceFiscale(const REC_DITTA& r, const REC_DITTA& chiave)
{
    return !CAMPO_VUOTO(chiave.CODFIS.text()) && r.CODFIS.trimmedBytes() == chiave.CODFIS.trimmedBytes();
}

// The parts joined by one blank.
QString unite(std::initializer_list<QString> parti)
{
    return QStringList(parti).join(QLatin1Char(' '));
}

// Joined empty fields still contain the blanks between them, hence the trim before the test.
// `sempre` keeps a line even when it is blank.
void aggiungi(QStringList& righe, const QString& riga, bool sempre = false)
{
    if (sempre || !riga.trimmed().isEmpty())
        righe << riga;
}

} // namespace

QString PERCORSO_SEDI_IN_MODIFICA()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.SOP"));
}

// A deletion leaves the party's <id>.DTT, emptied, and his price list: both count
// as parties, so no new party takes that id and finds a list or documents of another.
std::int32_t NUOVO_ID_DITTA(const QString& percorsoDitte)
{
    // The customers' own lists (listini::PERCORSO_LISTINO_CLIENTE); a category's
    // general list ends in "_G.DAT" and counts for nothing here.
    const std::int32_t massimo =
        std::max({dati::idMassimo<REC_DITTA>(percorsoDitte),
                  NUMERO_PIU_ALTO_NEI_NOMI(QFileInfo(percorsoDitte).path(), QString(), ESTENSIONE_SEDE_LEGALE),
                  NUMERO_PIU_ALTO_NEI_NOMI(CARTELLA_DATI_GEN, QStringLiteral("LISTINO_"), QStringLiteral(".DAT"))});
    // With 12 as the highest id in the index, a leftover 15.DTT and a LISTINO_14.DAT, the highest
    // is 15 and the new party gets 16.
    return dati::prossimoId(massimo, percorsoDitte);
}

ArchivioChiavi<REC_DITTA> ARCHIVIO_DITTE()
{
    ArchivioChiavi<REC_DITTA> archivio;
    archivio.percorso = PERCORSO_DITTE();
    archivio.stessaChiave = stessoCodiceFiscale;
    archivio.inserisci = [](const QString& percorso, const REC_DITTA& nuova) {
        REC_DITTA ditta = nuova;
        // A modified party arrives with its id and keeps it; only 0 asks for a new one. The number
        // is worked out here, at the insertion, because NUOVO_ID_DITTA needs the index locked.
        if (ditta.ID == 0)
            ditta.ID = NUOVO_ID_DITTA(percorso);
        return dati::INSERISCI_DITTA(percorso, ditta);
    };
    // Documents, seats and price lists name the party by its id.
    archivio.mantieneId = true;
    return archivio;
}

EsitoArchivio<REC_DITTA> SALVA_DITTA(const REC_DITTA& ditta, const REC_SEDE& sede,
                                     const std::optional<REC_DITTA>& precedente)
{
    // The file names come from `scritta.ID`, since `ditta.ID` can still be 0 for a new party. The
    // lambda captures by reference, so it must not outlive this call.
    const FileCollegati<REC_DITTA> sedi = [&](const REC_DITTA& scritta, std::int32_t) {
        // The legal seat is stored as the checks built it: its readers trim.
        files::writeRecords(PERCORSO_SEDE_LEGALE(scritta.ID), std::vector<REC_SEDE>{sede});
        files::writeRecords(PERCORSO_SEDI_OPERATIVE(scritta.ID),
                            files::readRecords<REC_SEDE>(PERCORSO_SEDI_IN_MODIFICA()));
        // Emptied only after its seats are copied; the other way round the party would lose them.
        files::writeRecords(PERCORSO_SEDI_IN_MODIFICA(), std::vector<REC_SEDE>{});
    };
    return SALVA_IN_ARCHIVIO(ARCHIVIO_DITTE(), ditta, precedente, sedi);
}

namespace dati {

EsitoControllo VERIFICA_PARTITA_IVA(const QString& partitaIva, std::int32_t area, std::int32_t id)
{
    EsitoControllo esito;
    // This return also skips the search for another holder, so a foreign party's number is not
    // compared with anyone's.
    if (area != area_soggetto::ITALIA || CAMPO_VUOTO(partitaIva))
        return esito;
    if (!CONTROLLA_PARTITA_IVA(partitaIva)) {
        esito.superato = false;
        esito.messaggi << QStringLiteral("Partita IVA errata");
    }
    REC_DITTA chiave = nuovo<REC_DITTA>();
    chiave.ID = id;
    chiave.PARIVA.setText(partitaIva);
    // Searched even when the number is wrong, so both messages can come back together. Unlike a
    // shared fiscal code, a shared VAT number leaves `superato` as it was.
    if (const auto altra = dati::CERCA_DITTA(2, chiave, PERCORSO_DITTE()))
        esito.messaggi << QStringLiteral("Partita IVA già attribuita a: ") + altra->RAGSOC.text();
    return esito;
}

EsitoControllo VERIFICA_RAGIONE_SOCIALE(const QString& ragioneSociale)
{
    if (CAMPO_VUOTO(ragioneSociale))
        return {false, {QStringLiteral("La Ragione sociale è obbligatoria")}};
    return {};
}

EsitoControllo VERIFICA_CODICE_FISCALE(const QString& codiceFiscale, std::int32_t area, std::int32_t id)
{
    EsitoControllo esito;
    if (CAMPO_VUOTO(codiceFiscale))
        return esito;
    // Exactly 16 characters, so that codice[3] exists for any input: "AB" has a blank there, and a
    // foreign party's code then skips the shape check. Longer codes are cut before both the check
    // and the search.
    const QString codice = codiceFiscale.leftJustified(16, QLatin1Char(' '), true);
    // An Italian party's code is a person's or a company's number; a foreign
    // party's code is checked only when it has the shape of a person's.
    const bool errato = area == area_soggetto::ITALIA
                            ? !CODICE_FISCALE_ACCETTATO(codice.trimmed())
                            : codice[3] >= u'A' && codice[3] <= u'Z' && !CONTROLLA_CODICE_FISCALE(codice);
    if (errato) {
        esito.superato = false;
        esito.messaggi << QStringLiteral("Codice fiscale errato");
    }
    REC_DITTA chiave = nuovo<REC_DITTA>();
    chiave.ID = id;
    chiave.CODFIS.setText(codice);
    if (const auto altra = dati::CERCA_DITTA(1, chiave, PERCORSO_DITTE())) {
        esito.superato = false;
        esito.messaggi << QStringLiteral("Codice Fiscale già attribuito a: ") + altra->RAGSOC.text();
    }
    return esito;
}

EsitoControllo VERIFICA_CODICE_DESTINATARIO(const QString& codice, std::int32_t tipo)
{
    if (codice.trimmed().isEmpty())
        return {};
    const int richiesti = tipo == tipo_soggetto::PUBBLICA_AMMINISTRAZIONE ? 6 : 7;
    // The text is padded or cut to the required count, then searched for blanks and control
    // characters. "ABC12" for a private party gains two blanks and is incomplete; for a public
    // administration a seventh character is not looked at.
    const QString inizio = codice.leftJustified(richiesti, QLatin1Char(' '), true);
    const bool completo = std::all_of(inizio.begin(), inizio.end(), [](QChar c) { return c.unicode() > 32; });
    if (!completo)
        return {false, {QStringLiteral("Identificativo fatturazione elettronica incompleto")}};
    return {};
}

EsitoControllo VERIFICA_IBAN(const QString& iban)
{
    if (!CAMPO_VUOTO(iban) && !CONTROLLA_IBAN(iban))
        return {true, {QStringLiteral("CODICE IBAN ERRATO")}};
    return {};
}

QStringList RIEPILOGO_SEDE_LEGALE(REC_DITTA ditta, REC_SEDE sede)
{
    // Both parameters are copies, so what TOGLI does to the records does not reach the caller's.
    TOGLI(ditta);
    TOGLI(sede);
    QStringList righe;
    aggiungi(
        righe,
        unite({sede.IDPIVA.text(), sede.PARIVA.text(), sede.CODFIS.text(), sede.CODELE.text(), sede.LISEAN.text()}),
        true);
    aggiungi(righe, sede.RAGSOC.text(), true);
    aggiungi(righe, sede.DENOM2.text());
    // The surname decides for the pair: without it the first name is not shown either. The street
    // does the same for the house number below.
    if (!CAMPO_VUOTO(sede.COGNPF.text()))
        aggiungi(righe, unite({sede.COGNPF.text(), sede.NOMEPF.text()}));
    if (!CAMPO_VUOTO(sede.INDIRI.text()))
        aggiungi(righe, unite({sede.INDIRI.text(), sede.NUMCIV.text()}));
    aggiungi(righe, unite({sede.CODPST.text(), sede.LOCALI.text(), sede.PROVIN.text(), sede.NAZION.text()}));
    aggiungi(righe, sede.PERPDC.text());
    aggiungi(righe, unite({sede.TELEFO.text(), sede.FAXNUM.text(), sede.CELLUL.text()}));
    aggiungi(righe, sede.E_MAIL.text());
    aggiungi(righe, sede.WEBIND.text());
    aggiungi(righe, sede.P_E_C_.text());
    aggiungi(righe, ditta.ANNOTA.text());
    return righe;
}

QStringList RIEPILOGO_SEDI_OPERATIVE(const std::vector<REC_SEDE>& sedi)
{
    QStringList righe;
    for (REC_SEDE sede : sedi) {
        TOGLI(sede);
        aggiungi(righe, sede.RAGSOC.text(), true);
        aggiungi(righe, sede.DENOM2.text());
        if (!CAMPO_VUOTO(sede.INDIRI.text()))
            aggiungi(righe, unite({sede.INDIRI.text(), sede.NUMCIV.text()}));
        // Kept even when blank, unlike in the legal seat's summary, so each seat gives at least
        // three lines: name, town and separator.
        aggiungi(righe, unite({sede.CODPST.text(), sede.LOCALI.text(), sede.PROVIN.text(), sede.NAZION.text()}), true);
        aggiungi(righe, sede.PERPDC.text());
        aggiungi(righe, unite({sede.TELEFO.text(), sede.FAXNUM.text(), sede.CELLUL.text()}));
        aggiungi(righe, sede.E_MAIL.text());
        aggiungi(righe, sede.ANNOTA.text());
        righe << QString(LUNGHEZZA_SEPARATORE, QLatin1Char('-'));
    }
    return righe;
}

std::int32_t SCRIVI_SEDE_OPERATIVA(const QString& percorso, std::int32_t numero, REC_SEDE sede)
{
    files::UnitOfWork unita;
    files::RecordFile<REC_SEDE> f(percorso);
    std::vector<REC_SEDE> sedi = f.readAll();
    // A replaced seat gets a new id too: with ids 1, 2 and 3 in the file, rewriting number 2 gives
    // it id 4. Being unique, this id lets the loop below tell the seat from the others.
    sede.ID = prossimoId(idMassimo<REC_SEDE>(percorso), percorso);
    RIEMPI(sede);
    const auto quante = static_cast<std::int32_t>(sedi.size());
    // `numero` must be at least 1, as it becomes an index from 0. With three seats, 3 overwrites
    // the last one, while 4 or 9 appends.
    if (numero <= quante)
        sedi[static_cast<std::size_t>(numero - 1)] = sede;
    else
        sedi.push_back(sede);
    // Saving a seat that is not the default leaves the other flags alone, so a file may end up
    // with no default destination.
    if (sede.INTER1 == 1) {
        for (REC_SEDE& altra : sedi) {
            if (altra.ID != sede.ID && altra.INTER1 == 1)
                altra.INTER1 = 0;
        }
    }
    f.replaceAll(sedi);
    unita.commit();
    // `quante` was counted before the append: with three seats and `numero` 9 the seat lands in
    // place 4, and 4 is returned.
    return std::min(numero, quante + 1);
}

void CANCELLA_SEDE_OPERATIVA(const QString& percorso, std::int32_t numero)
{
    files::UnitOfWork unita;
    files::RecordFile<REC_SEDE> f(percorso);
    // A number outside the file removes nothing. Seats are numbered from 1, removeAt counts from
    // 0.
    if (numero >= 1 && numero <= f.count())
        f.removeAt(numero - 1);
    unita.commit();
}

} // namespace dati
