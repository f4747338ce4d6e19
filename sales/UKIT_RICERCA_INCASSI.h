#pragma once

// What the three searches of "Incassi fatture" find in the sales invoices of
// kinds 1 to 6 and their payments files <id>.PGM: the payments received in a
// period, the invoices marked paid whose payments do not make their total, and
// the invoices not marked paid. Each search writes what it found into
// "DOCUMENTI.DAT" of the temporary folder; its CSV and its printout are made
// from the same rows. The registers and the payments are only read.
//
//     const dati::IncassiTrovati trovati = dati::INCASSI_DEL_PERIODO(criteri);
//     SCRIVI_CSV_INCASSI(trovati, numeri, csv);
//     StampaIncassi stampa(trovati, numeri, QDateTime::currentDateTime());

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/report/ReportJob.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FileCsv;

namespace dati {

struct Registro;

// The number of an invoice as the searches show it: the number, "/" and the
// register's suffix when it is not blank, for kind 6 "_" and the deposit; under
// single numbering the number alone. The settings as they were read.
class NumeriFatture {
public:
    // The invoice settings as they are stored now (the defaults without them).
    static NumeriFatture lette();
    QString testo(std::int32_t numero, std::int32_t tipo, std::int32_t deposito) const;

private:
    bool m_unica = false;
    SuffissiRegistri m_suffissi;
};

// The payments search: payments dated in the period, of invoices dated from
// `dallaFattura` on, of one customer (0: all), of one mode (none: every mode),
// whose note holds the words typed.
struct CriteriIncassi {
    Periodo periodo;
    double dallaFattura = 0; // its year is the first year read
    std::int32_t cliente = 0;
    std::optional<std::int32_t> modalita;
    QString note; // as typed: trimmed, it must stand in the note followed by a blank or at its end
};

// A payment found: the entry as stored in its payments file, with ID_DOCUMENTO
// the invoice's kind, DATA_RIFERITA its date, NUMERO_RIFERITO its number,
// TIPO_SOGGETTO its deposit and VETTORE its holder (name, second line and VAT
// number, each trimmed, a blank between them). The entries stay where they were
// put as more are found (a deque): a search of many thousand 1,848-byte entries
// neither copies them nor touches fresh memory again as it grows.
struct IncassiTrovati {
    IncassiTrovati() = default;
    // Entries read back (those of "DOCUMENTI.DAT") with the amounts by mode.
    IncassiTrovati(const std::vector<REC_PAGAMENTO>& letti, const std::array<double, 10>& modalita)
        : pagamenti(letti.begin(), letti.end())
        , perModalita(modalita)
    {
    }

    std::deque<REC_PAGAMENTO> pagamenti;
    std::array<double, 10> perModalita{}; // the amounts found of each mode
};

IncassiTrovati INCASSI_DEL_PERIODO(const CriteriIncassi& criteri);

// The same search over other registers (the purchase documents' payments), each
// entry found marked with what the search keeps of its document before it is
// kept; the entries found go into "DOCUMENTI.DAT" of the temporary folder. The
// years read run from that of `dallaFattura` to the period's last, each as
// PER_OGNI_ANNO takes it. The note's words match where they stand in the note
// followed by a blank or by the note's end, whatever its case.
using SegnaPagamento = std::function<void(REC_PAGAMENTO& pagamento, const REC_DOCUMENTO& documento)>;
IncassiTrovati PAGAMENTI_DEL_PERIODO(const CriteriIncassi& criteri, const std::vector<Registro>& registri,
                                     const SegnaPagamento& segna);

// The holder of a document as the payment searches show it: name, second line
// and VAT number, each trimmed, a blank between them, cut at `massimo` bytes
// (a negative `massimo`: not cut).
std::string TITOLARE_PAGAMENTI(const REC_DOCUMENTO& documento, int massimo);

enum class FattureCercate {
    SALDATE_IN_DIFETTO, // marked paid, the payments differing from the total by more than 0,001
    NON_SALDATE,        // not marked paid
    NON_SALDATE_SCADUTE // not marked paid, due on or before `oggi`
};

// The invoices of the period (its two days included) of one customer (0: all)
// the search asks for, each as its register holds it with SCADENZA_RATA_1 its
// total and SCADENZA_RATA_2 the sum of its payments. A document without a lines
// file totals 0; one the totals refuse (a sixth VAT rate) throws
// TotaliRifiutati naming it, and nothing is written.
std::vector<REC_DOCUMENTO> FATTURE_DA_INCASSARE(FattureCercate cercate, const Periodo& periodo,
                                                std::int32_t cliente, double oggi);

} // namespace dati

// The CSVs: the heading line, " " and 18 ";", a line per row.
void SCRIVI_CSV_INCASSI(const dati::IncassiTrovati& trovati, const dati::NumeriFatture& numeri, FileCsv& csv);
void SCRIVI_CSV_FATTURE(dati::FattureCercate cercate, const std::vector<REC_DOCUMENTO>& fatture,
                        const dati::NumeriFatture& numeri, FileCsv& csv);

// The printouts: A4 portrait, "TIMES NEW ROMAN" 9, a table 90 "Z" wide centred;
// on each page the caption with the moment of the search and the column titles.
class StampaIncassi : public report::ReportJob {
public:
    StampaIncassi(dati::IncassiTrovati trovati, dati::NumeriFatture numeri, const QDateTime& momento);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return m_titolo; }
    // Two lines a payment; under them the amounts' total and "Riepilogo: " with
    // the total of every mode found.
    void draw(report::ReportCanvas& canvas) override;

private:
    QString m_titolo;
    dati::IncassiTrovati m_trovati;
    dati::NumeriFatture m_numeri;
};

class StampaFatture : public report::ReportJob {
public:
    StampaFatture(dati::FattureCercate cercate, std::vector<REC_DOCUMENTO> fatture, dati::NumeriFatture numeri,
                  const QString& caption, const QDateTime& momento);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return m_titolo; }
    // A line an invoice; "TOTALE   " and the three amounts' totals under them.
    void draw(report::ReportCanvas& canvas) override;

private:
    dati::FattureCercate m_cercate;
    QString m_titolo;
    std::vector<REC_DOCUMENTO> m_fatture;
    dati::NumeriFatture m_numeri;
};

// "Riepilogo: " and, for each mode 0 to 9 whose amount is above 0, its printed
// name with its blanks, the amount with 2 decimals and "  - ".
QString TESTO_RIEPILOGO_MODALITA(const std::array<double, 10>& perModalita);

// "DOCUMENTI.DAT" of the temporary folder.
QString PERCORSO_DOCUMENTI_INCASSI();
