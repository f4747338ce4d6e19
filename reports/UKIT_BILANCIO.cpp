/*
 * Builds the balance in memory from the chart of accounts, last year's closing balances and the
 * documents of the end date's year, then writes it to the TEMP files. CALCOLA_BILANCIO runs the
 * steps in a fixed order: the sorted tables, the opening balances, the postings. Postings reach
 * their rows through PostazioniBilancio, which holds pointers into the tables, so the tables must
 * stay unsorted and unresized while it lives. Balances are signed, debit positive, on both sides.
 * REGISTRA_SALDI_CHIUSURA works from the TEMP file, so COSTRUISCI_BILANCIO must have run for the
 * same end date.
 */
#include "reports/UKIT_BILANCIO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_REGISTRI.h"

#include <algorithm>
#include <cmath>

namespace bilancio {

// Codes closer than this are the same account.
constexpr double TOLLERANZA_CODICE = 0.00009;
// A balance of this size or less counts as zero, both when closing balances are kept and when they
// are read back as opening ones.
constexpr double SOGLIA_SALDO = 0.001;
const QString TASSE = QStringLiteral("TASSE");
const QString SCONTRINI = QStringLiteral("SCONTRINI");
constexpr std::int32_t TIPO_TASSE = 19;
constexpr std::int32_t TIPO_SCONTRINI = 9;
constexpr std::int32_t PRIMO_ACQUISTO = 12;   // ACQ_DIFFERITE; ACQ_CARDDT is not posted
constexpr std::int32_t ULTIMO_ACQUISTO = 16;  // ACQ_NOTE_CRED
constexpr std::int32_t NOTE_CREDITO_ACQUISTO = 16;
constexpr std::int32_t ULTIMA_VENDITA = 7;    // NOTE_CREDITO

// Turns a code into a whole number so it can be hashed: 12.34 gives 123400. Rounding absorbs the
// binary error of the double, which truncation would turn into a neighbouring key.
long long chiave(double conto)
{
    return std::llround(conto * 10000);
}

REC_TABELLA rigaSenzaConto(double codice, const char* descrizione, std::int32_t classe, std::int32_t lato)
{
    REC_TABELLA r = dati::nuovo<REC_TABELLA>();
    r.STR200 = QString::fromLatin1(descrizione);
    dati::CLASSE_CONTO(r) = classe;
    dati::LATO_CONTO(r) = lato;
    dati::CODICE_CONTO(r) = codice;
    return r;
}

// Leaves code, class, side and description alone, so a row stays usable as an account once its
// amounts are cleared.
void azzeraImporti(REC_TABELLA& r)
{
    dati::SALDO_PRECEDENTE(r) = 0;
    dati::SALDO_DARE(r) = 0;
    dati::SALDO_AVERE(r) = 0;
}

// The account of a line or a document: below 0.0001 the row of the lines
// without an account, else rounded to 4 decimals.
double conto(double codice, double senzaConto)
{
    return codice < 0.0001 ? senzaConto : numeri::ARROTONDA(codice, 4);
}

std::vector<REC_TABELLA> categorie(const QString& nome)
{
    return files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, nome));
}

} // namespace bilancio

namespace dati {

double SALDO_CONTO(const REC_TABELLA& r)
{
    return SALDO_PRECEDENTE(r) + SALDO_DARE(r) - SALDO_AVERE(r);
}

TabelleBilancio TABELLE_CONTI(const std::vector<REC_TABELLA>& costi, const std::vector<REC_TABELLA>& ricavi)
{
    using namespace bilancio;
    TabelleBilancio t;
    // each on the side of the accounts it stands for: a revenue on the debit
    // side would lower the profit by its amount instead of raising it
    t.economico.push_back(rigaSenzaConto(CONTO_ACQUISTO_SENZA_CODICE, "codice acquisto non specificato",
                                         CLASSE_ATTIVITA, LATO_DARE));
    t.economico.push_back(rigaSenzaConto(CONTO_VENDITA_SENZA_CODICE, "codice vendita non specificato",
                                         CLASSE_PASSIVITA, LATO_AVERE));
    // Takes each row by value because it changes it, leaving the caller's lists as they were. The
    // amounts are cleared first, so whatever a category record holds in those slots never counts
    // as a balance.
    const auto aggiungi = [&t](const std::vector<REC_TABELLA>& righe, std::int32_t classeEconomico) {
        for (REC_TABELLA r : righe) {
            azzeraImporti(r);
            // Class 0 says only that the account is profit and loss; whether it is a cost or a
            // revenue comes from the list it was in. Other classes go to the balance sheet
            // unchanged.
            if (CLASSE_CONTO(r) == CLASSE_ECONOMICO) {
                CLASSE_CONTO(r) = classeEconomico;
                t.economico.push_back(r);
            } else {
                t.patrimoniale.push_back(r);
            }
        }
    };
    // Costs go in before revenues, and the stable sort keeps that order for equal codes. A code
    // present in both lists therefore gets its postings on the cost row, the first one cerca
    // meets.
    aggiungi(costi, CLASSE_ATTIVITA);
    aggiungi(ricavi, CLASSE_PASSIVITA);
    // each row goes before the first greater code: equal codes keep the order met
    const auto perCodice = [](const REC_TABELLA& a, const REC_TABELLA& b) { return CODICE_CONTO(a) < CODICE_CONTO(b); };
    std::stable_sort(t.economico.begin(), t.economico.end(), perCodice);
    std::stable_sort(t.patrimoniale.begin(), t.patrimoniale.end(), perCodice);
    return t;
}

void SALDI_APERTURA(TabelleBilancio& tabelle, const std::vector<REC_TABELLA>& chiusura)
{
    using namespace bilancio;
    for (const REC_TABELLA& s : chiusura) {
        // Stored rows carry their whole balance in this one field, as SALDI_CHIUSURA leaves them;
        // their debit and credit are not read.
        const double saldo = SALDO_PRECEDENTE(s);
        if (std::abs(saldo) <= SOGLIA_SALDO)
            continue;
        // The balance is assigned, not added: if two stored rows match the same account, the later
        // one replaces the earlier.
        const auto riga = std::find_if(tabelle.patrimoniale.begin(), tabelle.patrimoniale.end(),
                                       [&](const REC_TABELLA& r) {
                                           return std::abs(CODICE_CONTO(r) - CODICE_CONTO(s)) < TOLLERANZA_CODICE;
                                       });
        if (riga != tabelle.patrimoniale.end())
            SALDO_PRECEDENTE(*riga) = numeri::ARROTONDA(saldo, 2);
    }
}

// For example, price 10 with discounts 10 and 5 gives 90 * 10 * 95 / 10000 = 8.55; quantity 12
// with 2 returned gives 10, so the line is worth 85.5. The discounts apply one after the other,
// not as a sum of 15%. Rounding to cents is left to REGISTRA_IMPORTO.
double VALORE_RIGA_BILANCIO(const REC_DETTAGLIO& r)
{
    double prezzo = r.PREZZO;
    if (r.SCONTO1 + r.SCONTO2 > 0.0001)
        prezzo = (100 - r.SCONTO1) * r.PREZZO * (100 - r.SCONTO2) / 10000;
    prezzo = numeri::ARROTONDA(prezzo, 5);
    double quantita = numeri::ARROTONDA(r.QUANTITA, 5);
    const double reso = numeri::ARROTONDA(r.RESO, 5);
    if (reso > 0.000009)
        quantita = numeri::ARROTONDA(std::max(0.0, quantita - reso), 5);
    return prezzo * quantita;
}

// Keeps the addresses of the rows, not copies: the tables must outlive this object, and adding,
// removing or sorting rows would leave the index pointing at the wrong place.
PostazioniBilancio::PostazioniBilancio(TabelleBilancio& tabelle)
{
    indicizza(m_economico, tabelle.economico);
    indicizza(m_patrimoniale, tabelle.patrimoniale);
}

// Rows enter each key's list in table order, which cerca relies on when it stops at the first
// match of a list.
void PostazioniBilancio::indicizza(Indice& indice, std::vector<REC_TABELLA>& righe)
{
    for (REC_TABELLA& r : righe)
        indice[bilancio::chiave(CODICE_CONTO(r))].push_back(&r);
}

// The first row in table order within the tolerance: the rows of the code's
// key and of the keys on either side, whose codes alone can be that close.
REC_TABELLA* PostazioniBilancio::cerca(const Indice& indice, double conto)
{
    REC_TABELLA* primo = nullptr;
    const long long k = bilancio::chiave(conto);
    // The tolerance, 0.00009, is smaller than one key step, 0.0001, so a matching code lies at
    // most one key away. The reverse does not hold: 0.0001 and 0.0002 have adjacent keys, 1 and 2,
    // yet are different accounts, hence the check on the codes themselves.
    for (long long vicina = k - 1; vicina <= k + 1; ++vicina) {
        const auto trovate = indice.find(vicina);
        if (trovate == indice.end())
            continue;
        for (REC_TABELLA* r : trovate->second) {
            // Rows of one table lie in a single vector, so the lower address is the earlier row.
            // Comparing addresses picks the first row in table order even when a later key holds
            // it.
            if (std::abs(CODICE_CONTO(*r) - conto) < bilancio::TOLLERANZA_CODICE && (!primo || r < primo)) {
                primo = r;
                break;
            }
        }
    }
    return primo;
}

// The order matters when a code stands in both tables: the profit-and-loss row takes the posting
// and the balance-sheet row gets nothing.
REC_TABELLA* PostazioniBilancio::trova(double conto)
{
    if (REC_TABELLA* r = cerca(m_economico, conto))
        return r;
    return cerca(m_patrimoniale, conto);
}

void PostazioniBilancio::REGISTRA_IMPORTO(double conto, double importo, bool primaDellInizio)
{
    importo = numeri::ARROTONDA(importo, 2);
    REC_TABELLA* r = trova(conto);
    if (!r)
        return;
    // The previous balance is signed, so a credit account takes the amount off it, while debit and
    // credit are separate columns that both grow. An amount of 100 on an "Avere" account gives
    // -100 before the start date, or 100 in credit after it; SALDO_CONTO comes to -100 either way.
    // A negative amount, as from a credit note, reverses the effect within the same column.
    if (LATO_CONTO(*r) == LATO_DARE)
        (primaDellInizio ? SALDO_PRECEDENTE(*r) : SALDO_DARE(*r)) += importo;
    else if (LATO_CONTO(*r) == LATO_AVERE)
        primaDellInizio ? SALDO_PRECEDENTE(*r) -= importo : SALDO_AVERE(*r) += importo;
}

void REGISTRA_DOCUMENTI_BILANCIO(TabelleBilancio& tabelle, double dal, double al)
{
    using namespace bilancio;
    PostazioniBilancio postazioni(tabelle);
    const int anno = files::dateFromDayCount(al).year();
    // The 0.1 keeps documents of the end day whose day count lies slightly above `al`.
    const auto nelPeriodo = [al](const REC_DOCUMENTO& d) { return d.DATA <= al + 0.1; };
    // Posts line by line, since the lines of one document may belong to different accounts. Only
    // the document's date decides between previous balance and period, so all its lines go the
    // same way.
    const auto perRiga = [&](const DocumentoRegistro& d, double senzaConto, bool negativo, bool vendita) {
        const bool prima = d.documento.DATA < dal;
        for (const REC_DETTAGLIO& r : d.righe) {
            const double valore = VALORE_RIGA_BILANCIO(r);
            postazioni.REGISTRA_IMPORTO(conto(vendita ? r.CONTO_VENDITE : r.CONTO_ACQUISTI, senzaConto),
                                        negativo ? -valore : valore, prima);
        }
    };

    std::vector<Registro> acquisti;
    // The register number is also the index into CARTELLE_ACQUISTI, so the range must stay within
    // that table.
    for (std::int32_t tipo = PRIMO_ACQUISTO; tipo <= ULTIMO_ACQUISTO; ++tipo)
        acquisti.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    PER_OGNI_DOCUMENTO(
        anno, acquisti,
        [&](const DocumentoRegistro& d) {
            perRiga(d, CONTO_ACQUISTO_SENZA_CODICE, d.registro == NOTE_CREDITO_ACQUISTO, false);
        },
        nelPeriodo);
    // For taxes the instalment fields have another use: SCADENZA_RATA_1 holds the account code and
    // SCADENZA_RATA_2 the amount, so the header alone is enough.
    PER_OGNI_TESTATA(
        anno, {{TIPO_TASSE, TASSE}},
        [&](const DocumentoRegistro& d) {
            postazioni.REGISTRA_IMPORTO(d.documento.SCADENZA_RATA_1, d.documento.SCADENZA_RATA_2,
                                        d.documento.DATA < dal);
        },
        nelPeriodo);

    const std::vector<Registro> vendite = REGISTRI_FATTURE();
    const QString noteCredito = CARTELLE_VENDITE[ULTIMA_VENDITA];
    PER_OGNI_DOCUMENTO(
        anno, vendite,
        [&](const DocumentoRegistro& d) {
            // Sales credit notes are told apart by their folder, where purchases use the register
            // number.
            perRiga(d, CONTO_VENDITA_SENZA_CODICE, d.cartella == noteCredito, true);
        },
        nelPeriodo);
    PER_OGNI_TESTATA(
        anno, {{TIPO_SCONTRINI, SCONTRINI}},
        [&](const DocumentoRegistro& d) {
            const REC_DOCUMENTO& s = d.documento;
            const double conto = s.SCADENZA_RATA_1 < 0.0001 ? CONTO_VENDITA_SENZA_CODICE : s.SCADENZA_RATA_1;
            // Takes the VAT out of the gross takings: SCADENZA_RATA_4 is the amount and
            // SCADENZA_RATA_2 the rate, so 122 at 22 posts 122 / 122 * 100 = 100.
            postazioni.REGISTRA_IMPORTO(conto, s.SCADENZA_RATA_4 / (s.SCADENZA_RATA_2 + 100) * 100, s.DATA < dal);
        },
        nelPeriodo);
}

QString PERCORSO_SALDI_BILANCIO(int anno)
{
    return files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(anno)), FILE_SALDI_BILANCIO);
}

TabelleBilancio CALCOLA_BILANCIO(double dal, double al)
{
    TabelleBilancio t =
        TABELLE_CONTI(bilancio::categorie(QStringLiteral("CAT_COSTI.TAB")), bilancio::categorie(QStringLiteral("CAT_RICAVI.TAB")));
    const int anno = files::dateFromDayCount(al).year();
    // Must come before the postings: it assigns the previous balance, and run later it would wipe
    // out what documents dated before `dal` had added there.
    SALDI_APERTURA(t, files::readRecords<REC_TABELLA>(PERCORSO_SALDI_BILANCIO(anno - 1)));
    REGISTRA_DOCUMENTI_BILANCIO(t, dal, al);
    return t;
}

void COSTRUISCI_BILANCIO(double dal, double al)
{
    // Worked out before the unit of work opens, so the unit covers just the two writes.
    const TabelleBilancio t = CALCOLA_BILANCIO(dal, al);
    ESEGUI_IN_UNITA(QStringLiteral("Bilancio"), [&] {
        files::writeRecords(FILE_TEMP(FILE_PATRIMONIALE), t.patrimoniale);
        files::writeRecords(FILE_TEMP(FILE_ECONOMICO), t.economico);
    });
}

void AZZERA_TABELLE_BILANCIO()
{
    ESEGUI_IN_UNITA(QStringLiteral("Bilancio"), [] {
        files::writeRecords(FILE_TEMP(FILE_PATRIMONIALE), std::vector<REC_TABELLA>{});
        files::writeRecords(FILE_TEMP(FILE_ECONOMICO), std::vector<REC_TABELLA>{});
    });
}

// Folds the three amounts into one: previous 100, debit 50 and credit 30 are kept as a previous
// balance of 120, ready for SALDI_APERTURA of the following year.
std::vector<REC_TABELLA> SALDI_CHIUSURA(const std::vector<REC_TABELLA>& patrimoniale)
{
    std::vector<REC_TABELLA> saldi;
    for (REC_TABELLA r : patrimoniale) {
        const double saldo = SALDO_CONTO(r);
        if (std::abs(saldo) <= bilancio::SOGLIA_SALDO)
            continue;
        bilancio::azzeraImporti(r);
        SALDO_PRECEDENTE(r) = saldo;
        saldi.push_back(r);
    }
    return saldi;
}

// Takes whatever the TEMP table holds at that moment. After AZZERA_TABELLE_BILANCIO that is no
// rows, and the year's stored balances would be replaced by an empty list.
void REGISTRA_SALDI_CHIUSURA(double al)
{
    const int anno = files::dateFromDayCount(al).year();
    ESEGUI_IN_UNITA(QStringLiteral("Saldi di chiusura del bilancio"), [&] {
        files::writeRecords(PERCORSO_SALDI_BILANCIO(anno),
                            SALDI_CHIUSURA(files::readRecords<REC_TABELLA>(FILE_TEMP(FILE_PATRIMONIALE))));
    });
}

} // namespace dati
