/*
 * Works out the VAT summary of a period in memory and keeps the credit carried from one period to
 * the next. CALCOLA_RIEPILOGO_IVA walks purchases, sales and then receipts: the lines of a
 * purchase or sales document are grouped by rate and code in APPOGGIO, rounded to cents, and added
 * to the RigheIva table of their class or register. TOTALI_LIQUIDAZIONE and
 * SCRIVI_FILE_RIEPILOGO_IVA both start from that result and do not depend on each other. The
 * credit is a separate path over RIPORTO.IVA, where a record is known by the first and last day of
 * its period.
 */
#include "reports/UKIT_RIEPILOGO_IVA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "purchases/UKIT_REGISTRO_ACQUISTI.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <cmath>
#include <cstring>

namespace riepilogo_iva {


// Rates this close are one rate; a rate above the limit names no VAT code.
constexpr double STESSA_ALIQUOTA = 0.0001;
// At or below this limit the code tells rows apart, above it the rate alone does: two lines at 22
// with different codes share a row, two at 0 with different codes keep two.
constexpr double ALIQUOTA_CON_CODICE = 0.1;
// Within a day: the credit's key is the period's first and last day, a period
// shorter than a year.
constexpr double STESSO_GIORNO = 0.1;
// 1 January and 31 December of a leap year are 365 apart, so a full calendar year still passes the
// strict comparison.
constexpr double UN_ANNO = 366.5;

// The purchase registers read, in order; the credit notes count negative.
constexpr std::int32_t PRIMO_ACQUISTO = 12;
// Also the last register of the purchase loop, so the registers read are 12 to 16.
constexpr std::int32_t NOTE_CREDITO_ACQUISTO = 16;
constexpr std::int32_t REGISTRO_SCONTRINI = 9;

const QString APPOGGIO = QStringLiteral("APPOGGIO.DAT");
const QString ACQIVA = QStringLiteral("ACQIVA.DAT");
const QString RIPORTO = QStringLiteral("RIPORTO.IVA");

// The file of a purchase class (0 domestic, 1 EU, 2 outside the EU, 3 reverse charge).
dati::RigheIva& fileDellaClasse(dati::RiepilogoIva& r, int classe)
{
    // The FILE_ numbers count from 1 and the array from 0, hence the -1. A class not named here
    // falls to ACQIVA together with the domestic one.
    switch (classe) {
    case dati::INTRA_CEE:
        return r.VENIVA[dati::FILE_INTRA_UE - 1];
    case dati::EXTRA_UE:
        return r.VENIVA[dati::FILE_EXTRA_UE - 1];
    case dati::REVERSE_CHARGE:
        return r.VENIVA[dati::FILE_REVERSE_CHARGE - 1];
    default:
        return r.ACQIVA;
    }
}

REC_ARTICOLO rigaVuota(double aliquota, const ShortString<20>& codice)
{
    // Built once and copied for each new row; the copy is what gets changed, so the blank must
    // stay untouched.
    static const REC_ARTICOLO vuota = dati::nuovo<REC_ARTICOLO>();
    REC_ARTICOLO riga = vuota;
    RIGA_IVA::ALIQUOTA(riga) = aliquota;
    if (aliquota <= ALIQUOTA_CON_CODICE) {
        RIGA_IVA::CODICE_IVA(riga).setBytes(codice.trimmedBytes());
        RIGA_IVA::CODICE_IVA(riga).fillBlanks();
    }
    return riga;
}

// The code a row of that rate keeps, trimmed: none above the limit.
std::string_view codiceDellaRiga(double aliquota, const ShortString<20>& codice)
{
    return aliquota <= ALIQUOTA_CON_CODICE ? codice.trimmedBytes() : std::string_view();
}

// Rounds nothing: amounts that must be in cents are rounded by the caller before they get here.
void somma(REC_ARTICOLO& riga, const dati::ImportiIva& importi)
{
    RIGA_IVA::IMPONIBILE(riga) += importi.imponibile;
    RIGA_IVA::IMPONIBILE_INDEDUCIBILE(riga) += importi.imponibileIndeducibile;
    RIGA_IVA::IVA_INDEDUCIBILE(riga) += importi.ivaIndeducibile;
    RIGA_IVA::IVA(riga) += importi.iva;
}

// The documents of a register dated in the period, with their lines. A period
// is mostly a quarter of a register that keeps the whole year: each lines file
// is looked for by its name, and the folder is listed only for one not found.
void documentiDelPeriodo(int anno, std::int32_t tipo, const QString& cartella, double dal, double al,
                         const std::function<void(const dati::DocumentoRegistro&)>& documento)
{
    dati::PER_OGNI_DOCUMENTO(anno, {{tipo, cartella}}, documento,
                             [dal, al](const REC_DOCUMENTO& d) { return d.DATA >= dal && d.DATA <= al; },
                             dati::RicercaRighe::PER_NOME);
}

} // namespace riepilogo_iva

namespace dati {

// Numbered from 1 like the FILE_ constants: 3 gives VENIVA_3.DAT.
QString PERCORSO_VENIVA(int numero)
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("VENIVA_%1.DAT").arg(numero));
}

QString PERCORSO_ACQIVA()
{
    return files::joinPath(CARTELLA_TEMP, riepilogo_iva::ACQIVA);
}

QString PERCORSO_APPOGGIO_IVA()
{
    return files::joinPath(CARTELLA_TEMP, riepilogo_iva::APPOGGIO);
}

// Kept in the general data folder and not in the temporary one, since a later period has to find
// it.
QString PERCORSO_RIPORTO_IVA()
{
    return files::joinPath(CARTELLA_DATI_GEN, riepilogo_iva::RIPORTO);
}

// Scans the compact keys instead of the full records; position i is the same row in both lists.
// The code must come trimmed. Null when there is no match, and callers use the pointer at once,
// before another row is added.
REC_ARTICOLO* RigheIva::riga(std::string_view codice, double aliquota)
{
    for (std::size_t i = 0; i < m_chiavi.size(); ++i) {
        const Chiave& k = m_chiavi[i];
        if (std::abs(k.aliquota - aliquota) < riepilogo_iva::STESSA_ALIQUOTA && k.testo() == codice)
            return &m_righe[i];
    }
    return nullptr;
}

// Key and row are appended together, which keeps the two lists parallel. The row's own rate goes
// into the key, and the length is capped so that the copy stays inside the key's array.
void RigheIva::aggiungi(const REC_ARTICOLO& nuova, std::string_view codice)
{
    Chiave& k = m_chiavi.emplace_back();
    k.aliquota = RIGA_IVA::ALIQUOTA(nuova);
    k.lunghezza = static_cast<std::uint8_t>(std::min(codice.size(), sizeof k.codice));
    std::memcpy(k.codice, codice.data(), k.lunghezza);
    m_righe.push_back(nuova);
}

void RigheIva::SOMMA_RIGA_IVA(const REC_ARTICOLO& nuova)
{
    // The row's code is taken as it stands at whatever rate, while SOMMA_IMPORTI drops it above
    // the limit.
    const std::string_view codice = RIGA_IVA::CODICE_IVA(nuova).trimmedBytes();
    // The braces fill ImportiIva by position, so the order of its fields matters here.
    if (REC_ARTICOLO* r = riga(codice, RIGA_IVA::ALIQUOTA(nuova)))
        riepilogo_iva::somma(*r, {RIGA_IVA::IMPONIBILE(nuova), RIGA_IVA::IMPONIBILE_INDEDUCIBILE(nuova),
                                  RIGA_IVA::IVA_INDEDUCIBILE(nuova), RIGA_IVA::IVA(nuova)});
    else
        aggiungi(nuova, codice);
}

// The first amounts of a rate and code open the row, later ones are added to it; rows therefore
// stand in order of first arrival and keep the first rate seen.
void RigheIva::SOMMA_IMPORTI(double aliquota, const ShortString<20>& codice, const ImportiIva& importi)
{
    const std::string_view chiave = riepilogo_iva::codiceDellaRiga(aliquota, codice);
    if (REC_ARTICOLO* r = riga(chiave, aliquota)) {
        riepilogo_iva::somma(*r, importi);
        return;
    }
    REC_ARTICOLO nuova = riepilogo_iva::rigaVuota(aliquota, codice);
    RIGA_IVA::IMPONIBILE(nuova) = importi.imponibile;
    RIGA_IVA::IMPONIBILE_INDEDUCIBILE(nuova) = importi.imponibileIndeducibile;
    RIGA_IVA::IVA_INDEDUCIBILE(nuova) = importi.ivaIndeducibile;
    RIGA_IVA::IVA(nuova) = importi.iva;
    aggiungi(nuova, chiave);
}

// Both lists are emptied together, or the positions found by riga would no longer agree.
void RigheIva::clear()
{
    m_righe.clear();
    m_chiavi.clear();
}

// Adds to what `appoggio` already holds, so the caller clears it between documents. The taxable
// amount is left unrounded and the VAT unset: the caller derives both per group.
void SOMMA_DETTAGLI_IVA(RigheIva& appoggio, const std::vector<REC_DETTAGLIO>& righe, bool acquisto)
{
    for (const REC_DETTAGLIO& d : righe) {
        if (!(d.QUANTITA > 0 || d.OMAGGI > 0))
            continue;
        double prezzo = d.PREZZO;
        // The discounts apply one after the other, not summed: 10.00 with 10 and 5 gives 90 * 10 *
        // 95 / 10000 = 8.55.
        if (d.SCONTO1 + d.SCONTO2 > 0.0001)
            prezzo = (100 - d.SCONTO1) * d.PREZZO * (100 - d.SCONTO2) / 10000;
        prezzo = numeri::ARROTONDA(prezzo, 5);
        double quantita = numeri::ARROTONDA(d.QUANTITA, 5);
        double omaggi = numeri::ARROTONDA(d.OMAGGI, 5);
        const double reso = numeri::ARROTONDA(d.RESO, 5);
        // Returned goods come off the quantity first and then off the free goods, down to zero: 10
        // sold, 2 free and 11 returned leave 0 and 1.
        if (reso > 0.000009) {
            quantita -= reso;
            if (quantita < 0) {
                omaggi = std::max(omaggi + quantita, 0.0);
                quantita = 0;
            }
            quantita = numeri::ARROTONDA(quantita, 5);
            omaggi = numeri::ARROTONDA(omaggi, 5);
        }
        ImportiIva importi;
        importi.imponibile = prezzo * quantita;
        // Free goods enter the taxable amount only when the line has IVA_OMAGGI at 1.
        if (d.IVA_OMAGGI == 1 && omaggi > 0)
            importi.imponibile += prezzo * omaggi;
        // Purchases only. With 100.00 at 22 and 40 per cent deductible, the non-deductible share
        // is 60.00 and its VAT 13.20. The limit keeps a percentage above 100 from giving a
        // negative share.
        if (acquisto && d.PERC_DEDUCIBILE < 100.00001) {
            const double quota = numeri::ARROTONDA(prezzo * quantita * (100 - d.PERC_DEDUCIBILE) / 100, 5);
            importi.imponibileIndeducibile = quota;
            importi.ivaIndeducibile = numeri::ARROTONDA(quota * d.ALIQUOTA_IVA / 100, 5);
        }
        appoggio.SOMMA_IMPORTI(d.ALIQUOTA_IVA, d.CODICE_IVA, importi);
    }
}

// The year comes from `dal` alone and only that year's registers are read, so the period must lie
// within one year.
RiepilogoIva CALCOLA_RIEPILOGO_IVA(double dal, double al)
{
    using namespace riepilogo_iva;
    RiepilogoIva r;
    r.dal = dal;
    r.al = al;
    const int anno = files::dateFromDayCount(dal).year();

    AreeFornitori aree;
    for (std::int32_t tipo = PRIMO_ACQUISTO; tipo <= NOTE_CREDITO_ACQUISTO; ++tipo) {
        documentiDelPeriodo(anno, tipo, CARTELLE_ACQUISTI[tipo], dal, al, [&](const DocumentoRegistro& letto) {
            // The class is chosen once per document: all its lines go to the same table.
            RigheIva& destinazione = fileDellaClasse(r, SEZIONE_ACQUISTO(letto.documento, aree));
            // Emptied per document so that rounding happens per document, rate and code: two
            // documents of 10.004 give 20.00, where rounding their sum would give 20.01.
            r.APPOGGIO.clear();
            SOMMA_DETTAGLI_IVA(r.APPOGGIO, letto.righe, true);
            const double segno = tipo == NOTE_CREDITO_ACQUISTO ? -1 : 1;
            for (const REC_ARTICOLO& riga : r.APPOGGIO.righe()) {
                ImportiIva importi;
                importi.imponibile = segno * numeri::ARROTONDA(RIGA_IVA::IMPONIBILE(riga), 2);
                importi.imponibileIndeducibile = segno * numeri::ARROTONDA(RIGA_IVA::IMPONIBILE_INDEDUCIBILE(riga), 2);
                importi.ivaIndeducibile = segno * numeri::ARROTONDA(RIGA_IVA::IVA_INDEDUCIBILE(riga), 2);
                // The taxable amount is already rounded and signed, so the sign must not be
                // applied again: -100.00 at 22 gives -22.00.
                importi.iva = numeri::ARROTONDA(importi.imponibile * RIGA_IVA::ALIQUOTA(riga) / 100, 2);
                destinazione.SOMMA_IMPORTI(RIGA_IVA::ALIQUOTA(riga), RIGA_IVA::CODICE_IVA(riga), importi);
            }
        });
    }

    for (const Registro& registro : REGISTRI_FATTURE()) {
        // The register's kind picks the table, so deposits of the same kind add up in one. Credit
        // notes stay positive here; TOTALI_LIQUIDAZIONE subtracts them.
        RigheIva& destinazione = r.VENIVA[std::size_t(registro.tipo - 1)];
        documentiDelPeriodo(anno, registro.tipo, registro.cartella, dal, al, [&](const DocumentoRegistro& letto) {
            r.APPOGGIO.clear();
            SOMMA_DETTAGLI_IVA(r.APPOGGIO, letto.righe, false);
            // With "S" the VAT goes to the row's IVA_INDEDUCIBILE instead of IVA, which keeps it
            // out of ivaVendite.
            const bool split = letto.documento.ESIGIBILITA_IVA.trimmedBytes() == "S";
            for (const REC_ARTICOLO& riga : r.APPOGGIO.righe()) {
                ImportiIva importi;
                importi.imponibile = numeri::ARROTONDA(RIGA_IVA::IMPONIBILE(riga), 2);
                const double iva = numeri::ARROTONDA(importi.imponibile * RIGA_IVA::ALIQUOTA(riga) / 100, 2);
                (split ? importi.ivaIndeducibile : importi.iva) = iva;
                destinazione.SOMMA_IMPORTI(RIGA_IVA::ALIQUOTA(riga), RIGA_IVA::CODICE_IVA(riga), importi);
            }
        });
    }

    RigheIva& scontrini = r.VENIVA[FILE_SCONTRINI - 1];
    PER_OGNI_TESTATA(
        anno, {{REGISTRO_SCONTRINI, CARTELLE_VENDITE[REGISTRO_SCONTRINI]}},
        [&](const DocumentoRegistro& letto) {
            const REC_DOCUMENTO& d = letto.documento;
            ImportiIva importi;
            // In these records SCADENZA_RATA_4 is used as the gross amount, SCADENZA_RATA_2 as the
            // rate and RIFERIMENTO as the code. A gross 10.00 at 22 gives 8.20 taxable.
            importi.imponibile = numeri::ARROTONDA(d.SCADENZA_RATA_4 / (d.SCADENZA_RATA_2 + 100) * 100, 2);
            // Taken as the remainder, 1.80 in that case, so that the two parts add back to the
            // gross.
            importi.iva = numeri::ARROTONDA(d.SCADENZA_RATA_4 - importi.imponibile, 2);
            scontrini.SOMMA_IMPORTI(d.SCADENZA_RATA_2, d.RIFERIMENTO, importi);
        },
        [dal, al](const REC_DOCUMENTO& d) { return d.DATA >= dal && d.DATA <= al; });
    return r;
}

void SCRIVI_FILE_RIEPILOGO_IVA(const RiepilogoIva& r)
{
    ESEGUI_IN_UNITA(QStringLiteral("Riepilogo IVA"), [&] {
        files::writeRecords(PERCORSO_ACQIVA(), r.ACQIVA.righe());
        for (int n = 1; n <= NUMERO_FILE_VENDITE; ++n)
            files::writeRecords(PERCORSO_VENIVA(n), r.veniva(n).righe());
        // By now APPOGGIO holds just the groups of the last document whose lines were summed, not
        // those of the period.
        files::writeRecords(PERCORSO_APPOGGIO_IVA(), r.APPOGGIO.righe());
    });
}

TotaliLiquidazione TOTALI_LIQUIDAZIONE(const RiepilogoIva& r)
{
    TotaliLiquidazione t;
    for (int n = 1; n <= NUMERO_FILE_VENDITE; ++n) {
        // Sales credit notes were stored positive and are turned here; the purchase ones below
        // already carry their sign.
        const double segno = n == FILE_NOTE_CREDITO ? -1 : 1;
        for (const REC_ARTICOLO& riga : r.veniva(n).righe())
            t.ivaVendite += segno * RIGA_IVA::IVA(riga);
    }
    // The same four tables that fileDellaClasse can choose.
    for (const RigheIva* f : {&r.ACQIVA, &r.veniva(FILE_REVERSE_CHARGE), &r.veniva(FILE_INTRA_UE),
                              &r.veniva(FILE_EXTRA_UE)})
        for (const REC_ARTICOLO& riga : f->righe()) {
            t.ivaAcquisti += RIGA_IVA::IVA(riga);
            t.ivaDetraibile += RIGA_IVA::IVA(riga) - RIGA_IVA::IVA_INDEDUCIBILE(riga);
        }
    return t;
}

std::optional<double> RIPORTO_IVA::INIZIO_NOTO(const REC_TABELLA& r)
{
    // what an older record holds there is 0: only a day of the period's year counts
    const double inizio = r.DOUBL[2];
    // The start must be a real day, not after the end and less than a year before it; otherwise it
    // counts as unknown.
    if (inizio >= 1 && inizio <= FINE(r) + riepilogo_iva::STESSO_GIORNO && FINE(r) - inizio < riepilogo_iva::UN_ANNO)
        return inizio;
    return std::nullopt;
}

double INIZIO_PERIODO_PRECEDENTE(double dal, double al)
{
    const QDate inizio = files::dateFromDayCount(dal);
    const QDate fine = files::dateFromDayCount(al);
    if (inizio.day() == 1 && fine.day() == fine.daysInMonth()) {
        // Whole months are stepped back as months: 1 April to 30 June is 6 - 4 + 1 = 3, so the
        // previous period starts on 1 January, where counting its 91 days back would give 31
        // December.
        const int mesi = (fine.year() - inizio.year()) * 12 + fine.month() - inizio.month() + 1;
        return files::dayCountFromDate(inizio.addMonths(-mesi));
    }
    // Any other period is preceded by one of as many days: 20 to 29 March gives 10 March.
    return dal - 1 - std::round(al - dal);
}

// Looks among the records that end on the eve of `dal`; none of them means no value, which is not
// the same as a credit of 0.
std::optional<double> CREDITO_RIPORTATO(double dal, std::optional<double> al)
{
    using namespace RIPORTO_IVA;
    const QString percorso = PERCORSO_RIPORTO_IVA();
    // A missing file is created first, so the read below finds an empty one.
    if (!files::fileExists(files::resolveCase(percorso)))
        ESEGUI_IN_UNITA(riepilogo_iva::RIPORTO, [&] { files::RecordFile<REC_TABELLA> creato(percorso); });
    const double vigilia = dal - 1;
    // Without `al` the length of the period is unknown and no record can be preferred for it.
    const std::optional<double> inizioAtteso =
        al ? std::optional<double>(INIZIO_PERIODO_PRECEDENTE(dal, *al)) : std::nullopt;
    // A month and a quarter may end on the same day. For a period from 1 April, an `al` of 30 June
    // prefers the credit saved for January to March, one of 30 April that of March alone. Within
    // each of the three choices the later record in the file wins.
    std::optional<double> stessaDurata;
    std::optional<double> inizioIgnoto;
    std::optional<double> ultimo;
    for (const REC_TABELLA& t : files::readRecords<REC_TABELLA>(percorso)) {
        if (std::abs(FINE(t) - vigilia) >= riepilogo_iva::STESSO_GIORNO)
            continue;
        const std::optional<double> inizio = INIZIO_NOTO(t);
        if (!inizio)
            inizioIgnoto = CREDITO(t);
        else if (inizioAtteso && std::abs(*inizio - *inizioAtteso) < riepilogo_iva::STESSO_GIORNO)
            stessaDurata = CREDITO(t);
        ultimo = CREDITO(t);
    }
    if (stessaDurata)
        return stessaDurata;
    // Failing a match in length, a record with no known start goes before one known to cover a
    // different period.
    return inizioIgnoto ? inizioIgnoto : ultimo;
}

void SALVA_CREDITO_IVA(double dal, double al, double credito)
{
    using namespace RIPORTO_IVA;
    ESEGUI_IN_UNITA(riepilogo_iva::RIPORTO, [&] {
        // read and written under the file's lock: another workstation's credit is not lost
        const BloccoFile blocco(PERCORSO_RIPORTO_IVA());
        files::RecordFile<REC_TABELLA> riporto(PERCORSO_RIPORTO_IVA());
        const std::vector<REC_TABELLA> righe = riporto.readAll();
        for (std::size_t i = 0; i < righe.size(); ++i) {
            const std::optional<double> inizio = INIZIO_NOTO(righe[i]);
            // Both ends must match, so a month and a quarter with the same last day keep separate
            // records. A record whose start is unknown is left alone and a new one is appended.
            if (inizio && std::abs(*inizio - dal) < riepilogo_iva::STESSO_GIORNO
                && std::abs(FINE(righe[i]) - al) < riepilogo_iva::STESSO_GIORNO) {
                // Changes the credit in a copy and writes it back at the same position, which
                // preserves the record's other fields.
                REC_TABELLA r = righe[i];
                CREDITO(r) = credito;
                riporto.write(std::int64_t(i), r);
                return;
            }
        }
        REC_TABELLA nuovo = dati::nuovo<REC_TABELLA>();
        FINE(nuovo) = al;
        CREDITO(nuovo) = credito;
        INIZIO(nuovo) = dal;
        riporto.append(nuovo);
    });
}

} // namespace dati
