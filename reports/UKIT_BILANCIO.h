#pragma once

// The balance's account tables: every category of the chart of accounts with
// three amounts, the balance-sheet accounts in TEMP "PATRIMONIALE.DAT" and the
// profit-and-loss accounts in TEMP "ECONOMICO.DAT", each sorted by account code
// (equal codes in the order met, costs before revenues), the profit-and-loss
// table opened by the rows of the lines without an account (0.0001 purchases,
// a cost of side "Dare"; 0.0002 sales and takings, a revenue of side "Avere").
// The tables are built in memory, in this order, and each file is written once:
//   1. the categories of "CAT_COSTI.TAB" and "CAT_RICAVI.TAB" (class 0 to the
//      profit-and-loss table, as class 1 costs or 2 revenues; 1 assets and 2
//      liabilities to the balance sheet; side 0 "Dare", 1 "Avere");
//   2. the opening balances: the closing balances the previous year's balance
//      stored in its year folder's "BILANCIO.DAT", of either sign;
//   3. the postings of the end date's year folder, every document up to the end
//      date: purchases, taxes ("TASSE"), sales, takings; one dated before the
//      start date goes to the previous balance.
// "BILANCIO.DAT" of the end date's year folder keeps the closing balances of
// the balance-sheet accounts, rewritten whole each time the balance is printed.
//
// A category record (REC_TABELLA) as the balance reads it, the view CONTO_BILANCIO:

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace dati {

inline std::int32_t& CLASSE_CONTO(REC_TABELLA& r) { return r.INTERI[0]; }
inline std::int32_t CLASSE_CONTO(const REC_TABELLA& r) { return r.INTERI[0]; }
inline std::int32_t& LATO_CONTO(REC_TABELLA& r) { return r.INTERI[1]; }
inline std::int32_t LATO_CONTO(const REC_TABELLA& r) { return r.INTERI[1]; }
inline double& CODICE_CONTO(REC_TABELLA& r) { return r.DOUBL[0]; }
inline double CODICE_CONTO(const REC_TABELLA& r) { return r.DOUBL[0]; }
// Opening balance plus everything posted before the start date, signed (debit positive).
inline double& SALDO_PRECEDENTE(REC_TABELLA& r) { return r.DOUBL[1]; }
inline double SALDO_PRECEDENTE(const REC_TABELLA& r) { return r.DOUBL[1]; }
inline double& SALDO_DARE(REC_TABELLA& r) { return r.DOUBL[2]; }
inline double SALDO_DARE(const REC_TABELLA& r) { return r.DOUBL[2]; }
inline double& SALDO_AVERE(REC_TABELLA& r) { return r.DOUBL[3]; }
inline double SALDO_AVERE(const REC_TABELLA& r) { return r.DOUBL[3]; }

// The class of a category: 0 profit and loss, 1 asset, 2 liability; in the
// profit-and-loss table 1 cost and 2 revenue.
constexpr std::int32_t CLASSE_ECONOMICO = 0;
constexpr std::int32_t CLASSE_ATTIVITA = 1;  // assets; costs in ECONOMICO.DAT
constexpr std::int32_t CLASSE_PASSIVITA = 2; // liabilities; revenues in ECONOMICO.DAT
constexpr std::int32_t LATO_DARE = 0;
constexpr std::int32_t LATO_AVERE = 1;

constexpr double CONTO_ACQUISTO_SENZA_CODICE = 0.0001;
constexpr double CONTO_VENDITA_SENZA_CODICE = 0.0002;

inline const QString FILE_PATRIMONIALE = QStringLiteral("PATRIMONIALE.DAT");
inline const QString FILE_ECONOMICO = QStringLiteral("ECONOMICO.DAT");
inline const QString FILE_SALDI_BILANCIO = QStringLiteral("BILANCIO.DAT");

// Previous balance + debit - credit.
double SALDO_CONTO(const REC_TABELLA& r);

struct TabelleBilancio {
    std::vector<REC_TABELLA> patrimoniale;
    std::vector<REC_TABELLA> economico;
};

// Step 1: the tables of these categories, amounts 0.
TabelleBilancio TABELLE_CONTI(const std::vector<REC_TABELLA>& costi, const std::vector<REC_TABELLA>& ricavi);

// Step 2: each stored closing balance whose size is above 0.001, rounded to 2
// decimals, becomes the previous balance of the first balance-sheet row of its
// code (within 0.00009); a code the table lacks is passed by.
void SALDI_APERTURA(TabelleBilancio& tabelle, const std::vector<REC_TABELLA>& chiusura);

// A line's value as the balance posts it: the price after both discounts, the
// quantity less what was returned (never below 0), both to 5 decimals; gifts and
// VAT play no part. Not rounded.
double VALORE_RIGA_BILANCIO(const REC_DETTAGLIO& r);

// The postings into the tables, each account found through an index of their
// codes: the first profit-and-loss row within 0.00009 of the code, else the
// first balance-sheet row.
class PostazioniBilancio {
public:
    explicit PostazioniBilancio(TabelleBilancio& tabelle);
    PostazioniBilancio(const PostazioniBilancio&) = delete;
    PostazioniBilancio& operator=(const PostazioniBilancio&) = delete;

    // The amount rounded to 2 decimals: an account of side "Dare" takes it into
    // its previous balance (before the start) or its debit, one of side "Avere"
    // off its previous balance or into its credit. An account in neither table
    // drops it.
    void REGISTRA_IMPORTO(double conto, double importo, bool primaDellInizio);

private:
    REC_TABELLA* trova(double conto);

    using Indice = std::unordered_map<long long, std::vector<REC_TABELLA*>>;
    static void indicizza(Indice& indice, std::vector<REC_TABELLA>& righe);
    static REC_TABELLA* cerca(const Indice& indice, double conto);

    Indice m_economico;
    Indice m_patrimoniale;
};

// Step 3: every document of the end date's year posted into the tables.
void REGISTRA_DOCUMENTI_BILANCIO(TabelleBilancio& tabelle, double dal, double al);

// The tables of the period as steps 1 to 3 build them from the files.
TabelleBilancio CALCOLA_BILANCIO(double dal, double al);

// CALCOLA_BILANCIO written into TEMP "PATRIMONIALE.DAT" and "ECONOMICO.DAT"
// in one unit of work.
void COSTRUISCI_BILANCIO(double dal, double al);

// Both tables emptied (the form shown).
void AZZERA_TABELLE_BILANCIO();

// The balance-sheet rows whose balance differs from 0 by more than 0.001, in
// order, each with its balance as previous balance and debit and credit 0.
std::vector<REC_TABELLA> SALDI_CHIUSURA(const std::vector<REC_TABELLA>& patrimoniale);

// "BILANCIO.DAT" of a year folder.
QString PERCORSO_SALDI_BILANCIO(int anno);

// TEMP "PATRIMONIALE.DAT"'s closing balances replace "BILANCIO.DAT" of the end
// date's year in one unit of work: a failure leaves the old file.
void REGISTRA_SALDI_CHIUSURA(double al);

} // namespace dati
