/*
 * Produces the sales VAT register as a spreadsheet in two steps. The scan walks the registers of
 * one year, lets each document claim its rate columns, and keeps with their totals those that fall
 * in the period. The writer then spreads these totals over the columns, and only afterwards writes
 * the header, because valuing the lines may still fill a free column. The scan's result is the
 * only thing passed between the two, so the order of its documents is the order of the lines.
 */
#include "reports/UKIT_REGISTRO_CSV.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "reports/UKIT_REGISTRO_VENDITE.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <algorithm>
#include <string>

namespace registro_csv {

constexpr std::int32_t NOTE_CREDITO = 7;
constexpr std::int32_t NOTA_CREDITO_FORNITORE = 16;
constexpr std::int32_t PRIMO_ACQUISTO = 12;
constexpr double TOLLERANZA_INTESTAZIONE = 0.001;

// An amount of a column: two decimals, nothing when they read 0,00.
std::string importo(double valore)
{
    // The test is on the formatted text and not on the number, so an amount too small to show also
    // leaves the cell empty: 0.004 reads "0,00" and vanishes, while 0.01 stays as "0,01".
    std::string t = numeri::REALE_A_TESTO_ASCII(2, valore);
    return t == "0,00" || t == "-0,00" ? std::string() : t;
}

// An amount always written: two decimals, never "-0,00".
std::string totale(double valore)
{
    // A sum of signed amounts can end a hair below zero: -0.004 would read "-0,00" and is written
    // "0,00", while -0.01 keeps its sign.
    const std::string t = numeri::REALE_A_TESTO_ASCII(2, valore);
    return t == "-0,00" ? std::string("0,00") : t;
}

// The columns of a line or of the totals, from the first rate column on;
// "Split payment" the VAT the public administration pays.
void colonne(FileCsv& csv, const dati::IMPORTI_REGISTRO& importi)
{
    // Taxable before VAT for each column, the order in which SCRIVI_REGISTRO_CSV writes the
    // titles; a column without an amount still gets its two cells, or the cells after it would
    // shift.
    for (std::size_t k = 0; k < std::size_t(dati::COLONNE_ALIQUOTE); ++k)
        csv.campo({importo(importi.IMPONIBILE[k])}).campo({importo(importi.IVA[k])});
    csv.campo({importo(importi.IVA[dati::IMPORTI_REGISTRO::INDEDUCIBILI])});
    csv.campo({importo(importi.IMPONIBILE[dati::IMPORTI_REGISTRO::ESENTI])});
}

// The number as the file shows it: "\" and the register's suffix, "\***" for a
// self-invoice.
QString numero(const REC_DOCUMENTO& d)
{
    // The register decides the ending: number 15 reads "15\***" from register 12, "15\NC" from
    // register 7, and a bare "15\" from a register outside 1 to 7 and below 12.
    const QString n = QString::number(d.NUMERO);
    if (d.TIPO_ORIGINE >= PRIMO_ACQUISTO)
        return n + QStringLiteral("\\***");
    if (d.TIPO_ORIGINE == NOTE_CREDITO)
        return n + QStringLiteral("\\NC");
    // The bounds keep the index of SUFFISSI_REGISTRI between 1 and 6.
    if (d.TIPO_ORIGINE >= 1 && d.TIPO_ORIGINE < NOTE_CREDITO)
        return n + QLatin1Char('\\') + SUFFISSI_REGISTRI[d.TIPO_ORIGINE];
    return n + QLatin1Char('\\');
}

} // namespace registro_csv

namespace dati {

ScansioneRegistroCsv SCANSIONE_REGISTRO_CSV(double dal, double al)
{
    using namespace registro_csv;
    ScansioneRegistroCsv s;
    s.dal = dal;
    s.al = al;
    const int anno = files::dateFromDayCount(dal).year();
    // The registers are read to the end of the year and not to `al`, because later documents also
    // claim rate columns.
    const double fineAnno = files::dayCountFromDate(QDate(anno, 12, 31));

    // Both classes are taken, as the filter's defaults stand, and the dates are already cut to the
    // period, so these lists need no further test below.
    const Autofatture autofatture = PREPARA_AUTOFATTURE(anno, {.dal = dal, .al = al});

    std::vector<DocumentoRegistroCsv> fatture;
    std::vector<DocumentoRegistroCsv> note;
    const auto scorri = [&](std::int32_t tipo, const QString& cartella, std::int32_t deposito) {
        PER_OGNI_DOCUMENTO(
            anno, {{tipo, cartella}},
            [&](const DocumentoRegistro& letto) {
                // A copy, since the register and the deposit are written into it before it is
                // valued; the valuation reads TIPO_ORIGINE.
                REC_DOCUMENTO documento = letto.documento;
                documento.TIPO_ORIGINE = tipo;
                if (tipo == SEZIONE_DEPOSITI)
                    documento.DEPOSITO_ORIGINE = deposito;
                const Totali t = TOTALI_REGISTRO_VENDITE(documento, letto.righe);
                // The columns are claimed before the date test: a rate met only in November has
                // its column in the file for January too. A document outside the period is
                // therefore valued as well, and one the totals refuse stops the scan.
                PRENOTA_COLONNE(s.colonne, t, TOLLERANZA_INTESTAZIONE);
                if (documento.DATA < dal || documento.DATA > al)
                    return;
                (tipo == NOTE_CREDITO ? note : fatture).push_back({documento, t});
            },
            [fineAnno](const REC_DOCUMENTO& d) { return d.DATA <= fineAnno; });
    };
    // The order of these two loops settles which rate gets which column, and which of two invoices
    // of the same date comes first after the stable sort.
    for (const REC_DITTA& deposito : CREA_ELENCO_MAGAZZINI())
        scorri(SEZIONE_DEPOSITI, CARTELLE_VENDITE[SEZIONE_DEPOSITI] + QString::number(deposito.INTER1), deposito.INTER1);
    // Register 6 is missing here because the loop above reads it deposit by deposit.
    for (const std::int32_t tipo : {1, 2, 3, 4, 5, NOTE_CREDITO})
        scorri(tipo, CARTELLE_VENDITE[tipo], 0);

    // The invoices by date, those of one date in the order met; then the rest
    // in their own order.
    std::stable_sort(fatture.begin(), fatture.end(), [](const DocumentoRegistroCsv& l, const DocumentoRegistroCsv& r) {
        return l.documento.DATA < r.documento.DATA;
    });
    s.documenti = std::move(fatture);
    s.documenti.reserve(s.documenti.size() + note.size() + autofatture.ACQ_UISTI.size()
                        + autofatture.ACQ_UISTI_UE.size());
    std::move(note.begin(), note.end(), std::back_inserter(s.documenti));
    for (const std::vector<DocumentoRegistro>* elenco : {&autofatture.ACQ_UISTI, &autofatture.ACQ_UISTI_UE}) {
        for (const DocumentoRegistro& a : *elenco)
            s.documenti.push_back({a.documento, TOTALI_REGISTRO_VENDITE(a.documento, a.righe)});
    }

    std::vector<REC_DOCUMENTO> lista;
    lista.reserve(s.documenti.size());
    for (const DocumentoRegistroCsv& d : s.documenti)
        lista.push_back(d.documento);
    // Written last, so that an exception while reading or valuing leaves the previous work list in
    // place; it holds the bare records, in the order of s.documenti.
    ESEGUI_IN_UNITA(NOME_DOCUMENTI_REGISTRO_CSV,
                    [&] { files::writeRecords(FILE_TEMP(NOME_DOCUMENTI_REGISTRO_CSV), lista); });
    return s;
}

void SCRIVI_REGISTRO_CSV(const ScansioneRegistroCsv& scansione, FileCsv& csv)
{
    using namespace registro_csv;
    // Must come before the lines are written, since numero() takes the suffixes from these
    // settings.
    CARICA_IMPOSTAZIONI_FATTURE();

    // The lines valued first: a rate met only here (a self-invoice's) takes a
    // free column, which the header then names too.
    ColonneAliquota colonneRighe = scansione.colonne;
    // Sums the signed amounts: an invoice of 122 and a credit note of 22 give a total of 100.
    IMPORTI_REGISTRO periodo;
    std::vector<IMPORTI_REGISTRO> righe;
    righe.reserve(scansione.documenti.size());
    for (const DocumentoRegistroCsv& d : scansione.documenti) {
        const bool negativo =
            d.documento.TIPO_ORIGINE == NOTE_CREDITO || d.documento.TIPO_ORIGINE == NOTA_CREDITO_FORNITORE;
        righe.push_back(IMPORTI_DOCUMENTO(d.totali, negativo, colonneRighe));
        periodo.somma(righe.back());
    }

    QStringList titoli = {QStringLiteral("N. doc."), QStringLiteral("Data doc."), QStringLiteral("Titolare"),
                          QStringLiteral("Totale")};
    for (const double aliquota : colonneRighe) {
        const QString testo = numeri::REALE_A_TESTO(2, aliquota);
        titoli << QStringLiteral("Imp. ") + testo + QLatin1Char('%') << QStringLiteral("IVA ") + testo + QLatin1Char('%');
    }
    titoli << QStringLiteral("Split payment") << QStringLiteral("Imp. esente") << QStringLiteral("Art. esente");
    for (const QString& titolo : titoli)
        csv.testo(titolo);
    csv.fineRiga();

    // `righe` was filled in the order of the documents, so one index serves both.
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const DocumentoRegistroCsv& d = scansione.documenti[i];
        csv.testo(numero(d.documento))
            .data(d.documento.DATA)
            .campo({d.documento.RAGIONE_SOCIALE.trimmedBytes()})
            .campo({totale(righe[i].TOTALE)});
        colonne(csv, righe[i]);
        csv.testo(d.totali.CODICI_ESENTI).fineRiga();
    }

    csv.aggiungi(QString(83, QLatin1Char(';'))).fineRiga();
    // Two empty cells, under the number and the date, put the caption under "Titolare" and the
    // period's total under "Totale".
    csv.campo({}).campo({});
    csv.testo(QStringLiteral("Totali vendite dal ") + files::formatDayCount(scansione.dal) + QStringLiteral(" al ")
              + files::formatDayCount(scansione.al));
    csv.campo({totale(periodo.TOTALE)});
    colonne(csv, periodo);
    csv.fineRiga();
}

} // namespace dati
