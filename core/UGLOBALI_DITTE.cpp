/*
 * Finds, inserts, deletes, sorts and lists party records, and loads and saves seats and the
 * company header. The functions in dati take their input as arguments and return their result; the
 * free functions around them call those or the shared scans and carry the outcome into globals
 * such as DITTA, SEDE_DITTA and NUOVA_DITTA. One name key decides the order both for an insert
 * into a file and for a sort in memory, so both must go on using it.
 */
#include "UGLOBALI_DITTE.h"

#include "UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

using files::joinPath;

void AZZERA_DITTA(REC_DITTA& r) { dati::AZZERA(r); }
void RIEMPI_SPAZI_DITTA(REC_DITTA& r) { dati::RIEMPI(r); }
void TOGLI_SPAZI_DITTA(REC_DITTA& r) { dati::TOGLI(r); }
void AZZERA_SEDE(REC_SEDE& r) { dati::AZZERA(r); }
void RIEMPI_SPAZI_SEDE(REC_SEDE& r) { dati::RIEMPI(r); }
void TOGLI_SPAZI_SEDE(REC_SEDE& r) { dati::TOGLI(r); }

namespace {

// The name as the party file orders it: blank-filled to 80, letters a-z as
// capitals; compared byte by byte as unsigned. No memory is taken: an insert
// compares it with half the file.
using ChiaveNome = std::array<char, 80>;

// "Rossi srl" gives "ROSSI SRL" and 71 blanks. Accented letters keep their byte, above 127, and so
// sort after Z.
ChiaveNome chiaveNome(const REC_DITTA& d)
{
    ChiaveNome nome;
    nome.fill(' ');
    const auto b = d.RAGSOC.bytes();
    for (std::size_t i = 0; i < b.size(); ++i)
        nome[i] = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
    return nome;
}

bool nomePrima(const ChiaveNome& a, const ChiaveNome& b)
{
    // Strictly before: equal keys give false both ways, as std::stable_sort requires.
    return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

dati::Scansione<REC_DITTA> cercaDitta(int tipo, const REC_DITTA& chiave, const QString& percorso)
{
    return dati::scandisci<REC_DITTA>(percorso,
                                      [&](const REC_DITTA& r) { return dati::CHIAVE_DITTA_UGUALE(tipo, r, chiave); });
}

// The list line of a party in Windows-1252, without its line end: name, second
// heading line, town, province, VAT number and fiscal code, trimmed and joined by
// single blanks, blank-filled or cut to 92 characters; then " -" and the id in 6.
std::string rigaDittaCp1252(const REC_DITTA& d)
{
    std::string riga;
    riga.reserve(100);
    for (std::string_view campo : {d.RAGSOC.trimmedBytes(), d.DENOM2.trimmedBytes(), d.LOCALI.trimmedBytes(),
                                   d.PROVIN.trimmedBytes(), d.PARIVA.trimmedBytes(), d.CODFIS.trimmedBytes()}) {
        riga.append(campo);
        riga.push_back(' ');
        // Past 92 characters the remaining fields would be cut anyway: a name of 80 and a second
        // line of 11 make 80 + 1 + 11 + 1 = 93, and the town is not added.
        if (riga.size() >= 92)
            break;
    }
    riga.resize(92, ' ');
    // A line feed inside a field would split the party over two lines of the text file. When one
    // is found, the whole line keeps only bytes 32 to 126, so accented letters drop out too, and
    // is filled again to 92 to hold the id in its column.
    if (riga.find('\n') != std::string::npos) {
        std::string pulita;
        for (char c : riga) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 32 && u <= 126)
                pulita.push_back(c);
        }
        pulita.resize(92, ' ');
        riga = pulita;
    }
    char id[16];
    // With an id of up to six digits the line is 100 characters long; a longer id is not cut and
    // lengthens it. The longest 32-bit id takes 13 characters, which fit the 16.
    std::snprintf(id, sizeof id, " -%6d", static_cast<int>(d.ID));
    return riga.append(id);
}

} // namespace

namespace dati {

REC_DITTA DEPOSITO_FISSO(std::int32_t codice, const char* nome)
{
    REC_DITTA d = dati::nuovo<REC_DITTA>();
    d.ID = codice;
    d.RAGSOC = nome;
    d.RAGSOC.fillBlanks();
    d.INTER1 = codice;
    return d;
}

QString DESCRIZIONE_DEPOSITO(const REC_DITTA& deposito)
{
    return deposito.RAGSOC.text().trimmed() + QLatin1Char(' ') + deposito.DENOM2.text().trimmed() + QLatin1Char(' ')
           + deposito.PROVIN.text().trimmed();
}

bool CHIAVE_DITTA_UGUALE(int tipo, const REC_DITTA& r, const REC_DITTA& chiave)
{
    // Kinds 1 and 2 skip the record with the key's own ID, so a party being edited does not match
    // itself; two blank codes do count as equal. Kind 3 tells capitals from small letters, unlike
    // the sort key. An unknown kind matches nothing.
    switch (tipo) {
    // Keys compare trimmed: a key filled with blanks and a trimmed one find the same party.
    case 1: return r.CODFIS.trimmedBytes() == chiave.CODFIS.trimmedBytes() && r.ID != chiave.ID;
    case 2: return r.PARIVA.trimmedBytes() == chiave.PARIVA.trimmedBytes() && r.ID != chiave.ID;
    case 3: return r.RAGSOC.trimmedBytes() == chiave.RAGSOC.trimmedBytes();
    case 4: return r.INTER1 == chiave.INTER1;
    default: return false;
    }
}

std::optional<REC_DITTA> CERCA_DITTA(int tipo, const REC_DITTA& chiave, const QString& percorso)
{
    const auto s = cercaDitta(tipo, chiave, percorso);
    if (s.trovato)
        return s.trovato->record;
    return std::nullopt;
}

REC_DITTA INSERISCI_DITTA(const QString& percorso, const REC_DITTA& nuova)
{
    const ChiaveNome nome = chiaveNome(padded(nuova));
    // The new name's key is built once, outside the comparison, from a padded copy. The test is
    // true only when the new name comes strictly before the existing one, so a party with an equal
    // name does not go ahead of it.
    return inserisciOrdinato(percorso, nuova,
                             [&nome](const REC_DITTA& esistente, const REC_DITTA&) { return nomePrima(nome, chiaveNome(esistente)); });
}

void ORDINA_COME_INSERITE(std::vector<REC_DITTA>& ditte)
{
    for (REC_DITTA& d : ditte)
        RIEMPI(d);
    // A stable sort keeps equal names in the order given, which is what repeated inserts would do;
    // std::sort would not promise it.
    std::stable_sort(ditte.begin(), ditte.end(),
                     [](const REC_DITTA& a, const REC_DITTA& b) { return nomePrima(chiaveNome(a), chiaveNome(b)); });
}

std::optional<REC_SEDE> LEGGI_SEDE(const QString& percorso)
{
    // With ReadEmpty a missing file counts zero records, so it ends as nullopt just like an empty
    // one.
    files::RecordFile<REC_SEDE> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    if (f.count() == 0)
        return std::nullopt;
    return trimmed(f.read(0));
}

REC_SEDE INTESTAZIONE_VUOTA()
{
    REC_SEDE vuota = nuovo<REC_SEDE>();
    QString rea = vuota.PERPDC.text();
    // The two answers take characters 23 and 24 of PERPDC. This needs the text filled with blanks:
    // on one shorter than 22 characters, replace would change nothing.
    rea.replace(22, 2, QStringLiteral("NN"));
    vuota.PERPDC = rea;
    return vuota;
}

REC_SEDE CARICA_INTESTAZIONE()
{
    // Opened without ReadEmpty, unlike in LEGGI_SEDE, since a load may also write here. The record
    // is returned as stored, not trimmed.
    files::RecordFile<REC_SEDE> f(PERCORSO_INTESTAZIONE());
    if (f.count() > 0)
        return f.read(0);
    // A missing header, or a file left empty, becomes one blank header.
    const REC_SEDE vuota = INTESTAZIONE_VUOTA();
    f.append(vuota);
    return vuota;
}

void SALVA_INTESTAZIONE(const REC_SEDE& intestazione, const std::optional<QByteArray>& logo)
{
    ESEGUI_IN_UNITA(QStringLiteral("SALVATAGGIO DELL'INTESTAZIONE DELL'AZIENDA"), [&] {
        // The lock lives until the end of the lambda and so covers both writes.
        const BloccoFile blocco(PERCORSO_INTESTAZIONE());
        files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{intestazione});
        // Without a logo the stored "LOGO.BMP" stays as it is; a logo of zero bytes is still
        // written, as an empty file.
        if (logo)
            files::writeBytes(PERCORSO_LOGO(), std::string_view(logo->constData(), static_cast<std::size_t>(logo->size())));
    });
}

std::vector<REC_DITTA> CREA_ELENCO_MAGAZZINI()
{
    // The two fixed deposits must stay first and in this order: the free CREA_ELENCO_MAGAZZINI
    // picks its record by index.
    std::vector<REC_DITTA> elenco = {dati::DEPOSITO_FISSO(10000, "SPACCIO AZIENDALE"),
                                     dati::DEPOSITO_FISSO(20000, "TENTATA VENDITA")};
    for (const REC_DITTA& d : files::readRecords<REC_DITTA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"))))
        elenco.push_back(d);
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("MAGAZZINI.TAB")), elenco);
    return elenco;
}

QString RIGA_DITTA_TESTO(const REC_DITTA& ditta)
{
    return files::fromCp1252(rigaDittaCp1252(ditta));
}

QStringList SCRIVI_DITTE_TESTO(const std::vector<REC_DITTA>& ditte, const QString& fileTesto)
{
    std::string testo;
    // 92 characters, 8 for the id and 2 for the line end.
    testo.reserve(ditte.size() * 102);
    QStringList righe;
    righe.reserve(static_cast<qsizetype>(ditte.size()));
    for (const REC_DITTA& d : ditte) {
        const std::string riga = rigaDittaCp1252(d);
        testo.append(riga).append("\r\n");
        righe << files::fromCp1252(riga);
    }
    files::writeBytes(fileTesto, testo);
    return righe;
}

QStringList ESPORTA_DITTE_TESTO(const QString& fileDitte, const QString& fileTesto, int tipo)
{
    std::vector<REC_DITTA> elencate = files::RecordFile<REC_DITTA>(fileDitte).readAll();
    // A party that is both customer and supplier is kept by kinds 1 and 2 alike. Any other kind
    // but 0 removes every party, and the text file is then written empty.
    std::erase_if(elencate, [tipo](const REC_DITTA& d) {
        return !(tipo == 0 || (tipo == 1 && d.CLIENT == 1) || (tipo == 2 && d.FORNIT == 1));
    });
    return SCRIVI_DITTE_TESTO(elencate, fileTesto);
}

} // namespace dati

bool CERCA_DITTA_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione)
{
    return dati::applicaScansione(dati::scandisciPerId<REC_DITTA>(percorso, id), DITTA, &posizione);
}

bool CERCA_DITTA(int tipo, REC_DITTA chiave, const QString& percorso)
{
    // The key is a copy, so a caller may pass DITTA itself although the result is written there.
    return dati::applicaScansione(cercaDitta(tipo, chiave, percorso), DITTA);
}

void CANCELLA_DITTA_PER_ID(std::int32_t id, const QString& percorso)
{
    const auto esito = dati::cancellaPerId<REC_DITTA>(percorso, id, false);
    // When no record was read, DITTA_LETTA keeps its former content.
    if (esito.ultimoLetto)
        DITTA_LETTA = *esito.ultimoLetto;
}

void INSERISCI_DITTA(const QString& percorso)
{
    NUOVA_DITTA = dati::INSERISCI_DITTA(percorso, NUOVA_DITTA);
}

bool CERCA_SEDE_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione)
{
    return dati::applicaScansione(dati::scandisciPerId<REC_SEDE>(percorso, id), SEDE_DITTA, &posizione);
}

bool LEGGI_SEDE(const QString& percorso)
{
    const auto sede = dati::LEGGI_SEDE(percorso);
    // On failure SEDE_DITTA still holds the seat read before, so callers must look at the result
    // or at TROVATO first.
    if (sede)
        SEDE_DITTA = *sede;
    TROVATO = sede.has_value();
    return TROVATO;
}

void CARICA_INTESTAZIONE()
{
    INTESTAZIONE = dati::CARICA_INTESTAZIONE();
}

QString PERCORSO_DITTE()
{
    return joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT"));
}

QString PERCORSO_SEDE_LEGALE(std::int32_t id)
{
    return joinPath(CARTELLA_DITTE, QString::number(id) + QStringLiteral(".DTT"));
}

QString PERCORSO_SEDI_OPERATIVE(std::int32_t id)
{
    return joinPath(CARTELLA_DITTE, QString::number(id) + QStringLiteral(".SOP"));
}

QString PERCORSO_INTESTAZIONE()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("TIMBRO.DAT"));
}

QString PERCORSO_LOGO()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("LOGO.BMP"));
}

QString PERCORSO_LOGO_DEFAULT()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("LOGO_DEFAULT.BMP"));
}

void CREA_ELENCO_MAGAZZINI()
{
    // Index 1 is van sales, 20000; it exists even when no deposit is stored.
    NUOVA_DITTA = dati::CREA_ELENCO_MAGAZZINI()[1];
}

void ESPORTA_DITTE_TESTO(const QString& fileDitte, const QString& fileTesto, int tipo)
{
    dati::ESPORTA_DITTE_TESTO(fileDitte, fileTesto, tipo);
}
