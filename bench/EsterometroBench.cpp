// Measures "Esterometro" (the cross-border invoice report) as its listing and
// confirmation run it: the documents of a quarter listed by counterparty into
// the four work files, then both DatiFattura files written (every counterparty
// ticked) and "NUMINVIO.DAT" advanced.
//
// The folder: one year, 2026, of 20,000 sales documents of ten lines shared
// out by turns among "FATTURE_XAB", "FATTURE_DDT", "FATTURE_IMM",
// "FATTURE_ACC" and "NOTE_CREDITO", one in three to a foreign customer (of 300,
// by VAT number; one in ten of them with a blank VAT country) without
// progressive, the others Italian; 5,000 purchases of five lines by turns in
// "ACQ_DIFFERITE" to "ACQ_NOTE_CRED", one in three from a foreign supplier (of
// 100); each foreign document with its general data <id>.DGD.
//
// Target: within twice reading once, from start to end, the registers, and the
// lines and general data of the quarter's documents the report writes.
//
// Usage: bench_esterometro [runs=5]

#include "CartellaBench.h"
#include "StreamedRead.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "einvoice/UESTEROMETRO.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

using files::joinPath;

namespace bench_esterometro {

constexpr int kVendite = 20000;
constexpr int kRigheVendita = 10;
constexpr int kAcquisti = 5000;
constexpr int kRigheAcquisto = 5;
constexpr int kClientiEsteri = 300;
constexpr int kFornitoriEsteri = 100;
constexpr int kAnno = 2026;

const char* const kPaesi[] = {"FR", "DE", "AT", "CH", "ES"};

REC_DETTAGLIO riga(int i, int n)
{
    REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
    r.ID = n + 1;
    r.CODICE.setText(QStringLiteral("ART-%1").arg(i % 500));
    r.QUANTITA = 1 + (i + n) % 24;
    r.PREZZO = 1.5 + (n % 7) * 0.75;
    r.ALIQUOTA_IVA = n % 3 == 0 ? 10 : 22;
    if (n % 5 == 4) {
        r.ALIQUOTA_IVA = 0;
        r.CODICE_IVA.setText(QStringLiteral("N21"));
    }
    dati::RIEMPI(r);
    return r;
}

REC_DATI_DOCUMENTO generali(int i)
{
    REC_DATI_DOCUMENTO g;
    AZZERA_DATI_DOCUMENTO(g);
    g.ID_DOCUMENTO = i;
    g.INDIRIZZO.setText(QStringLiteral("STRASSE %1").arg(i % 90));
    g.LOCALITA.setText(QStringLiteral("STADT %1").arg(i % 40));
    g.NAZIONE.setText(QString::fromLatin1(kPaesi[i % 5]));
    RIEMPI_SPAZI_DATI_DOCUMENTO(g);
    return g;
}

// The registers of one kind: `documenti` of them, dated over the year, one in
// three foreign; each with its lines and, when foreign, its general data.
void generaRegistro(const QString& cartella, std::int32_t tipo, int documenti, int righe, int primo, bool acquisto)
{
    const QString dir = joinPath(CARTELLA_ANNO, cartella);
    QDir().mkpath(dir);
    const double inizio = *files::parseDayCount(QStringLiteral("01/01/%1").arg(kAnno));
    std::vector<REC_DOCUMENTO> registro;
    for (int k = 0; k < documenti; ++k) {
        const int i = primo + k;
        REC_DOCUMENTO d = dati::nuovo<REC_DOCUMENTO>();
        d.ID = k + 1;
        d.TIPO = tipo;
        d.NUMERO = k + 1;
        d.DATA = inizio + (k * 365) / documenti;
        d.DATA_RIFERIMENTO = d.DATA - 2;
        d.RIFERIMENTO.setText(QStringLiteral("F-%1").arg(i));
        const bool estero = i % 3 == 0;
        if (estero) {
            const int parte = (i / 3) % (acquisto ? kFornitoriEsteri : kClientiEsteri);
            d.CODICE_DITTA = 1000 + parte;
            d.PAESE_IVA.setText(parte % 10 == 9 ? QString() : QString::fromLatin1(kPaesi[parte % 5]));
            d.PARTITA_IVA.setText(QStringLiteral("%1").arg(70000000 + parte));
            d.RAGIONE_SOCIALE.setText(QStringLiteral("%1 %2 GMBH").arg(acquisto ? "LIEFERANT" : "KUNDE").arg(parte));
            d.ESIGIBILITA_IVA.setText(acquisto && parte % 2 ? QStringLiteral("R") : QStringLiteral("I"));
        } else {
            d.CODICE_DITTA = 1 + i % 500;
            d.PAESE_IVA.setText(QStringLiteral("IT"));
            d.PARTITA_IVA.setText(QStringLiteral("0%1").arg(1000000000 + i % 500));
            d.RAGIONE_SOCIALE.setText(QStringLiteral("CLIENTE ITALIANO %1").arg(i % 500));
            d.PROGRESSIVO_INVIO.setText(acquisto ? QString() : QStringLiteral("A%1H").arg(k % 1000, 3, 10, QChar(u'0')));
        }
        dati::RIEMPI(d);
        registro.push_back(d);
        std::vector<REC_DETTAGLIO> dettagli;
        for (int n = 0; n < righe; ++n)
            dettagli.push_back(riga(i, n));
        bench::scrivi(QFile::encodeName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "DTT")), dettagli);
        if (estero)
            bench::scrivi(QFile::encodeName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "DGD")),
                          std::vector<REC_DATI_DOCUMENTO>{generali(i)});
    }
    bench::scrivi(QFile::encodeName(joinPath(dir, NOME_REGISTRO)), registro);
}

void genera()
{
    IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/%1").arg(kAnno)));
    const std::int32_t vendite[] = {1, 2, 3, 5, 7};
    for (int r = 0; r < 5; ++r)
        generaRegistro(CARTELLE_VENDITE[vendite[r]], vendite[r], kVendite / 5, kRigheVendita, r * kVendite / 5, false);
    for (std::int32_t r = 12; r <= 16; ++r)
        generaRegistro(CARTELLE_ACQUISTI[r], r, kAcquisti / 5, kRigheAcquisto, (r - 12) * kAcquisti / 5, true);
    REC_TABELLA aliquota = dati::nuovo<REC_TABELLA>();
    aliquota.ID = 1;
    aliquota.STR200.setText(QStringLiteral("N21"));
    aliquota.STR250.setText(QStringLiteral("N2.1 - Non soggette"));
    dati::RIEMPI(aliquota);
    bench::scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB"))),
                  std::vector<REC_TABELLA>{aliquota});
    REC_SEDE sede = dati::INTESTAZIONE_VUOTA();
    sede.PARIVA.setText(QStringLiteral("01234567890"));
    sede.RAGSOC.setText(QStringLiteral("BIRRIFICIO"));
    INTESTAZIONE = sede;
    std::printf("one year: %d sales of %d lines, %d purchases of %d lines, a third foreign\n", kVendite,
                kRigheVendita, kAcquisti, kRigheAcquisto);
}

// Reading once what the report needs: every register read, and the lines and
// general data of the quarter's documents it writes.
double riferimento(const Periodo& periodo)
{
    std::vector<char> blocco;
    QElapsedTimer t;
    t.start();
    std::int64_t letti = 0;
    const auto leggi = [&](const QString& cartella, bool vendita) {
        const QString registro = joinPath(joinPath(CARTELLA_ANNO, cartella), NOME_REGISTRO);
        letti += bench::streamFile(registro, blocco);
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro)) {
            if (d.DATA < periodo.dal || d.DATA > periodo.al || d.PAESE_IVA.trimmedBytes() == "IT"
                || (vendita && !d.PROGRESSIVO_INVIO.trimmedBytes().empty()))
                continue;
            letti += bench::streamFile(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "DTT"), blocco);
            letti += bench::streamFile(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "DGD"), blocco);
        }
    };
    for (const std::int32_t r : {1, 2, 3, 4, 5, 7})
        if (QFile::exists(joinPath(joinPath(CARTELLA_ANNO, CARTELLE_VENDITE[r]), NOME_REGISTRO)))
            leggi(CARTELLE_VENDITE[r], true);
    for (std::int32_t r = 12; r <= 16; ++r)
        leggi(CARTELLE_ACQUISTI[r], false);
    (void)letti;
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

double esterometro(const Periodo& periodo)
{
    QElapsedTimer t;
    t.start();
    dati::ElencoEstero elenco = dati::ELENCA_ESTERO(periodo);
    const std::vector<bool> fornitori(static_cast<std::size_t>(elenco.fornitori.size()), true);
    const std::vector<bool> clienti(static_cast<std::size_t>(elenco.clienti.size()), true);
    const dati::FileEsteri scritti = dati::SCRIVI_ESTERO(dati::LEGGI_NUMINVIO() + 1, fornitori, clienti);
    if (!scritti.dte || !scritti.dtr)
        std::abort();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace bench_esterometro

int main(int argc, char** argv)
{
    using namespace bench_esterometro;
    QCoreApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir base;
    bench::preparaCartella(base.path());
    genera();
    ::sync();
    const double dal = *files::parseDayCount(QStringLiteral("01/01/%1").arg(kAnno));
    const double al = *files::parseDayCount(QStringLiteral("31/03/%1").arg(kAnno));
    const Periodo trimestre{dal, al, kAnno, kAnno};
    double migliore = 1e300;
    double base_ = 1e300;
    for (int g = 0; g < giri; ++g) {
        base_ = std::min(base_, riferimento(trimestre));
        migliore = std::min(migliore, esterometro(trimestre));
    }
    const double rapporto = migliore / base_;
    std::printf("cross-border report of a quarter: %.1f ms, reading once %.1f ms, ratio %.2f (target <= 2) %s\n",
                migliore, base_, rapporto, rapporto <= 2 ? "OK" : "OVER");
    bench::printResult({.operation = "report of a quarter", .reference = "stream of what it read",
                        .target = bench::atMost(2), .at1x = bench::ratio(rapporto, 2)});
    return 0;
}
