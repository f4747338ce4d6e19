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
#include "platform/files/Paths.h"
#include "platform/report/ReportJob.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class FileCsv;

namespace dati {

struct DocumentoRegistro;

// A file <id>.<extension> beside each document of a year's registers (its
// general data .DGD, its payments .PGM), read as a walk meets the documents:
// each register folder listed once, so a document without the file costs no
// search of it, and each file read whole into memory that serves the next. A
// missing file has no entries; a damaged one throws files::FileError naming it.
class FileDeiDocumenti {
public:
    FileDeiDocumenti(int anno, QString estensione);

    // The entries of the document's file in file order, valid until the next call.
    std::vector<REC_DATI_DOCUMENTO>& del(const DocumentoRegistro& d);

private:
    QString m_anno;
    QString m_estensione;
    std::map<QString, files::FolderNames> m_cartelle;
    std::vector<REC_DATI_DOCUMENTO> m_letti;
};

// The payments files <id>.PGM of a year's documents.
class PagamentiAnno : public FileDeiDocumenti {
public:
    explicit PagamentiAnno(int anno) : FileDeiDocumenti(anno, QStringLiteral(".PGM")) {}
};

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
// number, each trimmed, a blank between them).
struct IncassiTrovati {
    std::vector<REC_PAGAMENTO> pagamenti;
    std::array<double, 10> perModalita{}; // the amounts found of each mode
};

IncassiTrovati INCASSI_DEL_PERIODO(const CriteriIncassi& criteri);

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

// "DOCUMENTI.DAT" of the temporary folder.
QString PERCORSO_DOCUMENTI_INCASSI();
