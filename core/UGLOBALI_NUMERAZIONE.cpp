/*
 * Proposes and checks the numbers of sales documents against registers of REC_DOCUMENTO records,
 * and writes a number out with its register suffix. The routines in namespace dati take register,
 * date and document as arguments and return results; the functions of the same names outside it
 * feed them the shared DOCUMENTO and DOCUMENTO_CORRENTE, leave the proposal in DOCUMENTO_APPOGGIO
 * and show the messages. With shared numbering a search covers the registers of all the invoice
 * kinds, otherwise just the one given. The searches rely on a register standing in number and date
 * order. CARICA_IMPOSTAZIONI_FATTURE has to run before numbers are written out, since it fills the
 * suffixes.
 */
#include "UGLOBALI_NUMERAZIONE.h"
#include "UGLOBALI_TABELLE.h"

#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_DITTE.h"
#include "UGLOBALI_NUMERI.h"
#include "UGLOBALI_REGISTRI.h"

#include "platform/files/Cp1252.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

using files::joinPath;

namespace {

// The invoices of kinds 1 to 6 carry their register's suffix; kind 6, the
// accompanying invoice out of the seat, also its deposit.
constexpr std::int32_t ULTIMO_TIPO_CON_SUFFISSO = 6;
constexpr std::int32_t TIPO_FATTURA_FUORI_SEDE = 6;

double arrotondata(double data)
{
    return numeri::ARROTONDA(data, 1);
}

// Dates rounded to one decimal: -1 earlier, 0 the same, 1 later. Rounded dates lie
// a whole number of tenths apart up to the binary error of the rounding, so half a
// tenth tells "the same day" from "a tenth apart" without being fooled by 0.0999...
int confrontaDate(double a, double b)
{
    if (a < b - 0.05)
        return -1;
    if (a > b + 0.05)
        return 1;
    return 0;
}

bool stessoRegistro(const QString& a, const QString& b)
{
    // Both paths are trimmed and normalised first, so doubled separators or a "." step do not make
    // one register look like two. The comparison itself is case-sensitive.
    return QDir::cleanPath(a.trimmed()) == QDir::cleanPath(b.trimmed());
}

// Whether a register <year folder>\<register folder>\REGISTRO.DAT is of the
// year of the date; a register outside a year folder is of any year.
bool registroDellAnno(const QString& registro, double data)
{
    // Going up twice from the file reaches the year folder: for X/2024/VENDITE/REGISTRO.DAT the
    // first path() gives X/2024/VENDITE and the second X/2024, whose last part is "2024".
    const QString anno = QFileInfo(QFileInfo(QDir::cleanPath(registro.trimmed())).path()).path();
    const QString nome = QFileInfo(anno).fileName();
    bool numero = false;
    nome.toInt(&numero);
    // A folder counts as a year only when its name is a number of exactly four characters; any
    // other name makes the register valid for every date.
    return !(numero && nome.size() == 4) || nome == ANNO_DI(data);
}

// The stored version of the document being modified: its id, in its own register
// (ids are keys within a register only) of the year it was saved in: moved to
// another year, it is not the record of its id there.
bool versioneSalvata(const REC_DOCUMENTO& r, const QString& scandito, const QString& registro,
                     const REC_DOCUMENTO& corrente)
{
    return corrente.ID > 0 && r.ID == corrente.ID && stessoRegistro(scandito, registro)
           && registroDellAnno(scandito, corrente.DATA);
}

// An id of 0 or less marks a document not saved yet. versioneSalvata can't hold for it, so every
// record of a register counts against it.
bool nuovoDocumento(const REC_DOCUMENTO& corrente)
{
    return corrente.ID <= 0;
}

// A missing register is created empty.
std::vector<REC_DOCUMENTO> leggiRegistro(const QString& registro)
{
    return files::RecordFile<REC_DOCUMENTO>(registro).readAll();
}

QString registroDi(const QString& cartella)
{
    return joinPath(joinPath(CARTELLA_ANNO, cartella), NOME_REGISTRO);
}

// Merges the bounds of the shared registers: the highest of their numbers up to the date and the
// lowest of their later ones. If one register gives 11 and 15 and another 13 and 14, the result is
// 13 and 14.
dati::Estremi estremiCondivisi(const QString& registro, double data, const REC_DOCUMENTO& corrente)
{
    dati::Estremi tutti;
    for (const QString& scandito : dati::REGISTRI_NUMERAZIONE_UNICA()) {
        const dati::Estremi uno = dati::MASSIMO_NUMERO_REGISTRO(scandito, registro, data, corrente);
        tutti.massimo = std::max(tutti.massimo, uno.massimo);
        tutti.minimoSuccessivo = std::min(tutti.minimoSuccessivo, uno.minimoSuccessivo);
    }
    return tutti;
}

// The gap last confirmed: the number and date of the document in its register.
struct VuotoConfermato {
    QString registro;
    bool condiviso = false;
    std::int32_t numero = 0;
    double data = 0;
    std::int32_t documento = 0;
    bool operator==(const VuotoConfermato&) const = default;
};
// Lives as long as the program and remembers one gap only: confirming another replaces it, and
// going back to the first asks again.
VuotoConfermato vuotoConfermato;

// CAUSALE of the scratch document carries the lowest later number, and just for shared numbering;
// otherwise it keeps what it held.
void lasciaProposta(const dati::Proposta& proposta, bool condiviso)
{
    DOCUMENTO_APPOGGIO.NUMERO = proposta.numero;
    if (condiviso)
        DOCUMENTO_APPOGGIO.CAUSALE = proposta.minimoSuccessivo;
}

} // namespace

namespace dati {

QStringList REGISTRI_NUMERAZIONE_UNICA()
{
    QStringList registri;
    for (std::int32_t tipo = 1; tipo <= 5; ++tipo)
        registri << registroDi(CARTELLE_VENDITE[tipo]);
    // Kind 6 has one register per deposit: the folder name is the kind's folder followed by the
    // deposit's INTER1, so the deposit list decides how many registers are read.
    for (const REC_DITTA& deposito : CREA_ELENCO_MAGAZZINI())
        registri << registroDi(CARTELLE_VENDITE[6] + QString::number(deposito.INTER1));
    return registri;
}

QStringList REGISTRI_DA_SCANDIRE(const QString& registro, bool condiviso)
{
    return condiviso ? REGISTRI_NUMERAZIONE_UNICA() : QStringList{registro};
}

// Reads the register backwards and stops at the first record not later than the day, so the result
// is right only if records stand in date order. With 10 on day 5, 11 on day 7 and 12 on day 9, day
// 7 gives massimo 11 and minimoSuccessivo 12.
Estremi MASSIMO_NUMERO_REGISTRO(const QString& scandito, const QString& registro, double data,
                                const REC_DOCUMENTO& corrente)
{
    const double giorno = arrotondata(data);
    const std::vector<REC_DOCUMENTO> documenti = leggiRegistro(scandito);
    Estremi estremi;
    for (auto it = documenti.rbegin(); it != documenti.rend(); ++it) {
        // Without this skip a document being modified would count against itself: saved as 12, it
        // would be offered 13.
        if (versioneSalvata(*it, scandito, registro, corrente))
            continue;
        if (confrontaDate(arrotondata(it->DATA), giorno) <= 0) {
            estremi.massimo = it->NUMERO;
            break;
        }
        estremi.minimoSuccessivo = std::min(estremi.minimoSuccessivo, it->NUMERO);
    }
    return estremi;
}

// Shared numbering takes one more than the highest number up to the date. A single register is
// judged by its last record alone, and `corrente` plays no part there.
Proposta PROSSIMO_NUMERO(const QString& registro, bool condiviso, double data, const REC_DOCUMENTO& corrente)
{
    const double giorno = arrotondata(data);
    Proposta proposta;
    if (condiviso) {
        const Estremi estremi = estremiCondivisi(registro, giorno, corrente);
        proposta.numero = estremi.massimo + 1;
        proposta.minimoSuccessivo = estremi.minimoSuccessivo;
        return proposta;
    }
    const files::RecordFile<REC_DOCUMENTO> f(registro);
    if (f.count() == 0) {
        proposta.numero = 1;
        return proposta;
    }
    const REC_DOCUMENTO ultimo = f.read(f.count() - 1);
    // A date before the last record's sets no number here; finding one between existing records is
    // the work of PROSSIMO_NUMERO_CONTROLLATO.
    if (confrontaDate(giorno, arrotondata(ultimo.DATA)) >= 0)
        proposta.numero = ultimo.NUMERO + 1;
    return proposta;
}

// Unlike PROSSIMO_NUMERO, walks a single register from the start to find the place of the date
// among its records, and sets `avviso` when the number may not be usable. The records must be in
// date order, since the walk ends at the first later one.
Proposta PROSSIMO_NUMERO_CONTROLLATO(const QString& registro, bool condiviso, double data,
                                     const REC_DOCUMENTO& corrente)
{
    const double giorno = arrotondata(data);
    if (condiviso) {
        Proposta proposta = PROSSIMO_NUMERO(registro, true, giorno, corrente);
        // The number after the highest one up to the date may already belong to a later document:
        // with 11 before and 12 after, the proposal 12 is not below 12 and the warning is set. A
        // document being modified gets no warning here.
        proposta.avviso = proposta.numero >= proposta.minimoSuccessivo && nuovoDocumento(corrente);
        return proposta;
    }

    const std::vector<REC_DOCUMENTO> documenti = leggiRegistro(registro);
    Proposta proposta;
    if (documenti.empty()) {
        proposta.numero = 1;
        return proposta;
    }
    bool nessunNumero = false;
    for (const REC_DOCUMENTO& r : documenti) {
        const int confronto = confrontaDate(arrotondata(r.DATA), giorno);
        if (versioneSalvata(r, registro, registro, corrente)) {
            // On its own day the document keeps the number it was saved with. Moved to another
            // day, it keeps the one worked out from the records before it. Either way the records
            // after it are not looked at.
            if (confronto == 0)
                proposta.numero = r.NUMERO;
            break;
        }
        // With 5 on day 10 and 8 on day 20, day 15 first gives 6, then 8 - 1 = 7. Had the later
        // record been 6, it would not be above the 6 reached, and no number would fit.
        if (confronto <= 0) {
            proposta.numero = r.NUMERO + 1;
            continue;
        }
        // The first document dated later: the number just below it fits when it
        // is still above the last one dated before.
        if (r.NUMERO > proposta.numero)
            proposta.numero = r.NUMERO - 1;
        else
            nessunNumero = true;
        break;
    }
    // Two later neighbours without room warn in every case; a proposal of 0, meaning no number,
    // warns only for a new document.
    proposta.avviso = nessunNumero || (proposta.numero == 0 && nuovoDocumento(corrente));
    return proposta;
}

// Tests the number and date together: for number 7 on day 15, a record 6 on day 20 or a record 8
// on day 10 breaks the order. The document's own saved version is passed over, so saving it again
// unchanged is not a duplicate.
Controllo CONTROLLA_NUMERO_REGISTRO(const QString& scandito, const QString& registro, const REC_DOCUMENTO& documento,
                                    const REC_DOCUMENTO& corrente)
{
    Controllo controllo;
    for (const REC_DOCUMENTO& r : leggiRegistro(scandito)) {
        if (versioneSalvata(r, scandito, registro, corrente))
            continue;
        if (r.NUMERO == documento.NUMERO) {
            // The search ends here, but an order break found on an earlier record stays in the
            // result, so the caller can get both findings.
            controllo.duplicato = trimmed(r);
            break;
        }
        if (r.NUMERO > documento.NUMERO) {
            // The register is in number order: what follows is numbered higher still.
            if (r.DATA >= documento.DATA)
                break;
            controllo.ordineRotto = true;
        } else if (r.DATA > documento.DATA) {
            controllo.ordineRotto = true;
        }
    }
    return controllo;
}

Controllo CONTROLLA_NUMERO(const QString& registro, bool condiviso, const REC_DOCUMENTO& documento,
                           const REC_DOCUMENTO& corrente)
{
    Controllo controllo;
    for (const QString& scandito : REGISTRI_DA_SCANDIRE(registro, condiviso)) {
        const Controllo uno = CONTROLLA_NUMERO_REGISTRO(scandito, registro, documento, corrente);
        // The break is accumulated across registers, while the first duplicate ends the scan;
        // registers after it are not tested.
        controllo.ordineRotto = controllo.ordineRotto || uno.ordineRotto;
        if (uno.duplicato) {
            controllo.duplicato = uno.duplicato;
            break;
        }
    }
    return controllo;
}

bool LASCIA_UN_VUOTO(const QString& registro, bool condiviso, const REC_DOCUMENTO& documento,
                     const REC_DOCUMENTO& corrente)
{
    // a document modified in its year keeping its number leaves no new gap
    if (!nuovoDocumento(corrente) && documento.NUMERO == corrente.NUMERO && registroDellAnno(registro, corrente.DATA))
        return false;
    // with no number to propose for the date the check itself refuses any
    const std::int32_t proposto = PROSSIMO_NUMERO_CONTROLLATO(registro, condiviso, documento.DATA, corrente).numero;
    // Only a number above the proposed one leaves a gap: with 12 proposed, 13 does, while 12 or
    // less does not.
    return proposto > 0 && documento.NUMERO > proposto;
}

files::FileFacts FATTI_REGISTRO(files::RecordFile<REC_DOCUMENTO>& registro)
{
    // `prima` is the record before, null for the first. Equal neighbours keep an order, so
    // repeated numbers or dates do not clear the flags; a single step down clears one for the rest
    // of the file.
    return fattiDi(registro, [](files::FileFacts& fatti, const REC_DOCUMENTO& r, const REC_DOCUMENTO* prima) {
        fatti.maxId = std::max(fatti.maxId, r.ID);
        fatti.lastDate = std::max(fatti.lastDate, r.DATA);
        fatti.inOrder = fatti.inOrder && (!prima || prima->NUMERO <= r.NUMERO);
        fatti.inSecondOrder = fatti.inSecondOrder && (!prima || prima->DATA <= r.DATA);
    });
}

// Returns the positions from `da` up to but not including `a` where the document can stand.
// Numbers 3, 5, 5, 8 give {1, 3} for number 5 and the empty {3, 3} for 6. Number 0 is searched by
// date instead, and a register in neither order gives its whole length. The flags in `fatti` must
// describe the register as it is now, because the searches depend on them.
std::pair<std::int64_t, std::int64_t> POSTI_DEL_DOCUMENTO(files::RecordFile<REC_DOCUMENTO>& registro,
                                                         const files::FileFacts& fatti, const REC_DOCUMENTO& documento)
{
    const std::int64_t n = registro.count();
    if (documento.NUMERO != 0 && fatti.inOrder) {
        const std::int64_t da =
            primoDopoVersoLaFine(registro, 0, n, [&](const REC_DOCUMENTO& r) { return r.NUMERO >= documento.NUMERO; });
        return {da, primoDopo(registro, da, n, [&](const REC_DOCUMENTO& r) { return r.NUMERO > documento.NUMERO; })};
    }
    if (fatti.inSecondOrder) {
        const std::int64_t da =
            primoDopoVersoLaFine(registro, 0, n, [&](const REC_DOCUMENTO& r) { return r.DATA >= documento.DATA; });
        return {da, primoDopo(registro, da, n, [&](const REC_DOCUMENTO& r) { return r.DATA > documento.DATA; })};
    }
    return {0, n};
}

std::optional<std::int64_t> POSTO_NEL_REGISTRO(files::RecordFile<REC_DOCUMENTO>& registro,
                                               const files::FileFacts& fatti, const REC_DOCUMENTO& documento)
{
    const auto cerca = [&](std::int64_t da, std::int64_t a) -> std::optional<std::int64_t> {
        const auto documenti = registro.readRange(da, a);
        for (std::size_t i = 0; i < documenti.size(); ++i) {
            if (documenti[i].ID == documento.ID)
                return da + static_cast<std::int64_t>(i);
        }
        return std::nullopt;
    };
    // The narrow range is tried first. The given number or date may differ from the one on record,
    // so a miss there falls back to the whole register, unless the range already was all of it.
    const auto [da, a] = POSTI_DEL_DOCUMENTO(registro, fatti, documento);
    if (auto posto = cerca(da, a))
        return posto;
    if (da == 0 && a == registro.count())
        return std::nullopt;
    return cerca(0, registro.count());
}

// Changes one record in its place and returns false, with nothing written, when the id is not
// found. The facts noted at the end were taken before the change, so `cambia` must leave ID,
// NUMERO and DATA as they are; otherwise the noted order, highest id or last date would no longer
// match the file.
bool RISCRIVI_NEL_REGISTRO(files::RecordFile<REC_DOCUMENTO>& registro, const REC_DOCUMENTO& documento,
                           const std::function<void(REC_DOCUMENTO&)>& cambia)
{
    const files::FileFacts fatti = FATTI_REGISTRO(registro);
    const std::optional<std::int64_t> posto = POSTO_NEL_REGISTRO(registro, fatti, documento);
    if (!posto)
        return false;
    REC_DOCUMENTO d = registro.read(*posto);
    cambia(d);
    registro.write(*posto, d);
    files::noteFacts(registro.path(), fatti);
    return true;
}

// Finds the duplicate without reading each register in full where number order allows it. Number 0
// stands for none and is never a duplicate.
std::optional<REC_DOCUMENTO> DOCUMENTO_CON_NUMERO(const QString& registro, bool condiviso, const REC_DOCUMENTO& documento,
                                                  const REC_DOCUMENTO& corrente)
{
    if (documento.NUMERO == 0)
        return std::nullopt;
    for (const QString& scandito : REGISTRI_DA_SCANDIRE(registro, condiviso)) {
        files::RecordFile<REC_DOCUMENTO> f(scandito, files::RecordFileBase::IfMissing::ReadEmpty);
        const files::FileFacts fatti = FATTI_REGISTRO(f);
        // One register out of order hands the whole question to CONTROLLA_NUMERO, which covers all
        // the registers again, including those already passed.
        if (!fatti.inOrder) // the whole register, in its order
            return CONTROLLA_NUMERO(registro, condiviso, documento, corrente).duplicato;
        // In number order a document of that number stands among those of its number.
        const auto [da, a] = POSTI_DEL_DOCUMENTO(f, fatti, documento);
        for (const REC_DOCUMENTO& r : f.readRange(da, a)) {
            if (!versioneSalvata(r, scandito, registro, corrente))
                return trimmed(r);
        }
    }
    return std::nullopt;
}

QString MESSAGGIO_NUMERO_EMESSO(const REC_DOCUMENTO& duplicato)
{
    return (QStringLiteral("Numero del documento già emesso a: ") + duplicato.RAGIONE_SOCIALE.text().trimmed()).left(115);
}

REC_TABELLA LEGGI_IMPOSTAZIONI_FATTURE()
{
    if (auto impostazioni = LEGGI_IMPOSTAZIONI(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"))))
        return *impostazioni;
    REC_TABELLA predefinite = nuovo<REC_TABELLA>();
    // Laid out in steps of three characters, as SUFFISSI_DA_IMPOSTAZIONI cuts them: each digit
    // starts a field, so kinds 1 to 6 get their own number as suffix.
    predefinite.STR200 = "1  2  3  4  5  6";
    RIEMPI(predefinite);
    return predefinite;
}

SuffissiRegistri SUFFISSI_DA_IMPOSTAZIONI(const REC_TABELLA& impostazioni)
{
    const std::string_view testo = impostazioni.STR200.bytes();
    SuffissiRegistri suffissi;
    for (std::int32_t tipo = SuffissiRegistri::PRIMO; tipo <= SuffissiRegistri::ULTIMO; ++tipo) {
        // Kind 1 starts at byte 0, kind 2 at 3, kind 6 at 15. The fields are cut as bytes, before
        // the conversion from Cp1252. The length test below is needed because substr throws when
        // the start lies past the end.
        const std::size_t inizio = 3 * static_cast<std::size_t>(tipo - 1);
        const std::string_view parte = inizio < testo.size() ? testo.substr(inizio, 3) : std::string_view();
        suffissi[tipo] = files::fromCp1252(files::trimControls(parte));
    }
    return suffissi;
}

// Takes a copy, so the raised zoom and the filling do not reach the caller's record. It does not
// refresh the settings and suffixes in memory; CARICA_IMPOSTAZIONI_FATTURE does that.
void SALVA_IMPOSTAZIONI_FATTURE(REC_TABELLA impostazioni)
{
    // an empty field reads as 0, which is below the lowest zoom too
    if (!(impostazioni.DOUBL[0] >= ZOOM_MINIMO_FATTURE))
        impostazioni.DOUBL[0] = ZOOM_MINIMO_FATTURE;
    RIEMPI_SPAZI_TABELLA(impostazioni);
    ESEGUI_IN_UNITA(QStringLiteral("IMPOSTAZIONI DELLE FATTURE"), [&] {
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                            std::vector<REC_TABELLA>{impostazioni});
    });
}

// Number 12 of kind 6 with suffix "6" and deposit 3 gives "12/6_3" when the deposit is wanted.
// With a blank suffix, Sempre gives "12_3" and DopoIlSuffisso just "12". Under shared numbering it
// is "12" whatever the kind.
QString TESTO_NUMERO_FATTURA(std::int32_t numero, std::int32_t tipo, std::int32_t magazzino, bool numerazioneUnica,
                             const SuffissiRegistri& suffissi, DepositoNelNumero deposito)
{
    QString testo = QString::number(numero);
    // credit notes, orders and pro formas number without suffixes
    if (numerazioneUnica || tipo < 1 || tipo > ULTIMO_TIPO_CON_SUFFISSO)
        return testo;
    const QString suffisso = suffissi[tipo].trimmed();
    if (!suffisso.isEmpty())
        testo += QLatin1Char('/') + suffisso;
    const bool conDeposito = deposito == DepositoNelNumero::Sempre
                             || (deposito == DepositoNelNumero::DopoIlSuffisso && !suffisso.isEmpty());
    if (tipo == TIPO_FATTURA_FUORI_SEDE && conDeposito && magazzino >= 0)
        testo += QLatin1Char('_') + QString::number(magazzino);
    return testo;
}

} // namespace dati

QString TESTO_NUMERO_FATTURA(const REC_DOCUMENTO& documento, DepositoNelNumero deposito)
{
    return dati::TESTO_NUMERO_FATTURA(documento.NUMERO, documento.TIPO, documento.MAGAZZINO_SCARICO,
                                      IMPOSTAZIONI_FATTURE.CHIRIF == 1, SUFFISSI_REGISTRI, deposito);
}

void PROSSIMO_NUMERO(const QString& registro, bool condiviso)
{
    // Cleared before the registers are read, so a read that throws does not leave an earlier
    // proposal behind.
    DOCUMENTO_APPOGGIO.NUMERO = 0;
    ARROTONDA(DOCUMENTO.DATA, 1);
    lasciaProposta(dati::PROSSIMO_NUMERO(registro, condiviso, DOCUMENTO.DATA, DOCUMENTO_CORRENTE), condiviso);
}

// Works only when the date has changed since the last proposal: DATA_NUMERAZIONE remembers the
// date served, and on the same day the earlier proposal stays untouched. To force a new one,
// DATA_NUMERAZIONE must first be set to another day.
void PROSSIMO_NUMERO_CONTROLLATO(const QString& registro, bool condiviso)
{
    ARROTONDA(DOCUMENTO.DATA, 1);
    ARROTONDA(DATA_NUMERAZIONE, 1);
    if (confrontaDate(DOCUMENTO.DATA, DATA_NUMERAZIONE) == 0)
        return;
    DATA_NUMERAZIONE = DOCUMENTO.DATA;
    DOCUMENTO_APPOGGIO.NUMERO = 0;
    const dati::Proposta proposta =
        dati::PROSSIMO_NUMERO_CONTROLLATO(registro, condiviso, DOCUMENTO.DATA, DOCUMENTO_CORRENTE);
    lasciaProposta(proposta, condiviso);
    if (proposta.avviso)
        ui::information(condiviso ? QStringLiteral("Potrebbe non essere possibile emettere altre fatture in questa data")
                                  : QStringLiteral("Potrebbe non essere possibile emettere altri documenti in questa data"));
}

// Refusals come before the question: a broken order and a duplicate each show their message, both
// if both apply, and either one rejects the number. Only a number that passes is tested for a gap,
// which the user may accept.
EsitoNumero ESITO_NUMERO(const QString& registro, bool condiviso)
{
    const dati::Controllo controllo = dati::CONTROLLA_NUMERO(registro, condiviso, DOCUMENTO, DOCUMENTO_CORRENTE);
    if (controllo.ordineRotto)
        ui::information(QStringLiteral("Numero e/o data incompatibili con l'ordinamento esistente"));
    if (controllo.duplicato) {
        ui::information(dati::MESSAGGIO_NUMERO_EMESSO(*controllo.duplicato));
        return EsitoNumero::Rifiutato;
    }
    if (controllo.ordineRotto)
        return EsitoNumero::Rifiutato;
    if (!dati::LASCIA_UN_VUOTO(registro, condiviso, DOCUMENTO, DOCUMENTO_CORRENTE))
        return EsitoNumero::Libero;
    // the editors check the number when it is left and again at every summary
    const VuotoConfermato vuoto{QDir::cleanPath(registro.trimmed()), condiviso, DOCUMENTO.NUMERO, DOCUMENTO.DATA,
                                DOCUMENTO_CORRENTE.ID};
    // The question is skipped only if register, numbering mode, number, date and document id all
    // match the confirmed gap; changing any of them asks again.
    if (vuotoConfermato == vuoto)
        return EsitoNumero::Libero;
    if (ui::question(QStringLiteral("Il numero lascia un vuoto nella numerazione: confermi?"),
                     {ui::Button::Yes, ui::Button::No}, ui::Button::No)
        != ui::Button::Yes)
        return EsitoNumero::VuotoNonConfermato;
    // Stored only after a Yes, so a gap that was declined is asked about at the next check.
    vuotoConfermato = vuoto;
    return EsitoNumero::Libero;
}

// A gap the user did not confirm counts as false here, just like a rejected number; callers that
// need to tell them apart use ESITO_NUMERO.
bool CONTROLLA_NUMERO(const QString& registro, bool condiviso)
{
    return ESITO_NUMERO(registro, condiviso) == EsitoNumero::Libero;
}

void CARICA_IMPOSTAZIONI_FATTURE()
{
    TABELLA_LETTA = dati::LEGGI_IMPOSTAZIONI_FATTURE();
    IMPOSTAZIONI_FATTURE = TABELLA_LETTA; // what the editors and the printers read
    SUFFISSI_REGISTRI = dati::SUFFISSI_DA_IMPOSTAZIONI(TABELLA_LETTA);
}
