#include "UGLOBALI_DITTE.h"

#include "UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <string>

using files::joinPath;

void AZZERA_DITTA(REC_DITTA& r) { dati::AZZERA(r); }
void RIEMPI_SPAZI_DITTA(REC_DITTA& r) { dati::RIEMPI(r); }
void TOGLI_SPAZI_DITTA(REC_DITTA& r) { dati::TOGLI(r); }
void AZZERA_SEDE(REC_SEDE& r) { dati::AZZERA(r); }
void RIEMPI_SPAZI_SEDE(REC_SEDE& r) { dati::RIEMPI(r); }
void TOGLI_SPAZI_SEDE(REC_SEDE& r) { dati::TOGLI(r); }

namespace {

// The name as the party file orders it: blank-filled to 80, letters a-z as capitals.
std::string chiaveNome(const REC_DITTA& d)
{
    std::string nome(80, ' ');
    const auto b = d.RAGSOC.bytes();
    for (std::size_t i = 0; i < b.size(); ++i)
        nome[i] = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
    return nome;
}

dati::Scansione<REC_DITTA> cercaDitta(int tipo, const REC_DITTA& chiave, const QString& percorso)
{
    return dati::scandisci<REC_DITTA>(percorso,
                                      [&](const REC_DITTA& r) { return dati::CHIAVE_DITTA_UGUALE(tipo, r, chiave); });
}

REC_DITTA depositoFisso(std::int32_t codice, const char* nome)
{
    REC_DITTA d = dati::nuovo<REC_DITTA>();
    d.ID = codice;
    d.RAGSOC = nome;
    d.RAGSOC.fillBlanks();
    d.INTER1 = codice;
    return d;
}

} // namespace

namespace dati {

bool CHIAVE_DITTA_UGUALE(int tipo, const REC_DITTA& r, const REC_DITTA& chiave)
{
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
    return inserisciOrdinato(percorso, nuova, [](const REC_DITTA& esistente, const REC_DITTA& n) {
        return chiaveNome(esistente) > chiaveNome(n);
    });
}

std::optional<REC_SEDE> LEGGI_SEDE(const QString& percorso)
{
    files::RecordFile<REC_SEDE> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    if (f.count() == 0)
        return std::nullopt;
    return trimmed(f.read(0));
}

REC_SEDE INTESTAZIONE_VUOTA()
{
    REC_SEDE vuota = nuovo<REC_SEDE>();
    QString rea = vuota.PERPDC.text();
    rea.replace(22, 2, QStringLiteral("NN"));
    vuota.PERPDC = rea;
    return vuota;
}

REC_SEDE CARICA_INTESTAZIONE()
{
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
        const BloccoFile blocco(PERCORSO_INTESTAZIONE());
        files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{intestazione});
        if (logo)
            files::writeBytes(PERCORSO_LOGO(), std::string_view(logo->constData(), static_cast<std::size_t>(logo->size())));
    });
}

std::vector<REC_DITTA> CREA_ELENCO_MAGAZZINI()
{
    std::vector<REC_DITTA> elenco = {depositoFisso(10000, "SPACCIO AZIENDALE"),
                                     depositoFisso(20000, "TENTATA VENDITA")};
    for (const REC_DITTA& d : files::readRecords<REC_DITTA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"))))
        elenco.push_back(d);
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("MAGAZZINI.TAB")), elenco);
    return elenco;
}

QString RIGA_DITTA_TESTO(const REC_DITTA& ditta)
{
    const REC_DITTA d = trimmed(ditta);
    std::string riga;
    for (auto campo : {d.RAGSOC.bytes(), d.DENOM2.bytes(), d.LOCALI.bytes(), d.PROVIN.bytes(), d.PARIVA.bytes(),
                       d.CODFIS.bytes()}) {
        riga.append(campo);
        riga.push_back(' ');
    }
    riga.resize(92, ' ');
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
    return files::fromCp1252(riga) + QStringLiteral(" -") + QStringLiteral("%1").arg(d.ID, 6);
}

} // namespace dati

bool CERCA_DITTA_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione)
{
    return dati::applicaScansione(dati::scandisciPerId<REC_DITTA>(percorso, id), DITTA, &posizione);
}

bool CERCA_DITTA(int tipo, REC_DITTA chiave, const QString& percorso)
{
    return dati::applicaScansione(cercaDitta(tipo, chiave, percorso), DITTA);
}

void CANCELLA_DITTA_PER_ID(std::int32_t id, const QString& percorso)
{
    const auto esito = dati::cancellaPerId<REC_DITTA>(percorso, id, false);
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
    NUOVA_DITTA = dati::CREA_ELENCO_MAGAZZINI()[1];
}

void ESPORTA_DITTE_TESTO(const QString& fileDitte, const QString& fileTesto, int tipo)
{
    files::TextWriter testo;
    for (const REC_DITTA& d : files::RecordFile<REC_DITTA>(fileDitte).readAll()) {
        const bool incluso = tipo == 0 || (tipo == 1 && d.CLIENT == 1) || (tipo == 2 && d.FORNIT == 1);
        if (incluso)
            testo.line(dati::RIGA_DITTA_TESTO(d));
    }
    testo.save(fileTesto);
}
