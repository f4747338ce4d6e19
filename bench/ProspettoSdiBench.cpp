// Measures "Mostra i dati Sdi delle fatture emesse" (TFSDI_PROSPETTO_INVIATE)
// as its confirmation runs it, without its preview: every register of issued
// invoices and credit notes of each year ("Tutte: fatture e note di credito"),
// the lines <id>.DTT of each document for its total and its status history
// <id>.SDI, all of them in date order ("Ordina per data"); the CSV saved and
// the list made, its pages not drawn.
//
// The folder: ten years (or `years`) at the sizes of bench_registrazione
// (genera, then generaVendite over every invoice register: 2,000 or 20,000
// documents of 5 lines a year, by turns in "FATTURE_XAB" to "FATTURE_ACC",
// "FATTURE_ACC_10000" and "NOTE_CREDITO"), each document with a history of
// three entries: the sending, the delivery receipt and the lapse of terms. No
// general data <id>.DGD: the identifier is not there yet. Both sizes run, 1x
// first.
//
// Target: within twice the stream of the registers, lines and histories read,
// each whole once, in the same round. What is left over the stream is the
// format's: each document totalled, its history's entries written out, a CSV
// row and a list row a document, all sorted by date; the floor beside it does
// the same with the simplest code (bench/PavimentoDocumenti.h).
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_prospetto_sdi [runs=5] [years=10]

#include "CartellaBench.h"
#include "RicercaBench.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "einvoice/USDI_PROSPETTO_INVIATE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QCheckBox>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

using files::joinPath;

namespace bench_prospetto_sdi {

constexpr int kRigheVendita = 5;

// An entry of a notification: its code, status text, date and file.
REC_STATO_SDI notifica(const QString& codice, double data, const QString& file, const QString& allegato)
{
    REC_STATO_SDI v;
    AZZERA_DATI_DOCUMENTO(v);
    v.DATA = data;
    v.CODICE_NOTIFICA.setText(codice);
    v.TESTO_STATO.setText(dati::TESTO_STATO_SDI(codice));
    v.IDENTIFICATIVO_SDI.setText(QStringLiteral("4%1").arg(static_cast<qint64>(data) * 100));
    v.NOME_FILE.setText(file);
    v.ALLEGATO.setText(allegato);
    RIEMPI_SPAZI_DATI_DOCUMENTO(v);
    return v;
}

// Each document of every invoice register of the years: its history of three
// entries and its register record sent, delivered and lapsed ("DT").
void generaStorie(int anni)
{
    std::int64_t file = 0;
    for (int y = 0; y < anni; ++y) {
        IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/%1").arg(2026 - anni + 1 + y)));
        for (const std::int32_t tipo : {1, 2, 3, 4, 5, 6, 7}) {
            const QString cartella =
                CARTELLA_DEL_TIPO(tipo, true, tipo == 6 ? bench::DEPOSITO_FATTURE_VENDITE : 0);
            const QString registro = joinPath(joinPath(CARTELLA_ANNO, cartella), NOME_REGISTRO);
            std::vector<REC_DOCUMENTO> documenti = files::readRecords<REC_DOCUMENTO>(registro);
            for (REC_DOCUMENTO& d : documenti) {
                const QString progressivo = QStringLiteral("%1%2").arg(QChar(u'A' + tipo)).arg(d.NUMERO % 1000, 3, 10,
                                                                                            QChar(u'0'));
                const QString nome = QStringLiteral("IT01234567890_%1.xml").arg(progressivo);
                d.PROGRESSIVO_INVIO.setText(progressivo);
                d.DATA_SDI = d.DATA;
                d.ULTIMO_CODICE_SDI.setText(QStringLiteral("DT"));
                RIEMPI_SPAZI_DOCUMENTO(d);
                REC_STATO_SDI invio = dati::VOCE_INVIO_SDI(nome, d.DATA);
                RIEMPI_SPAZI_DATI_DOCUMENTO(invio);
                bench::scrivi(QFile::encodeName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "SDI")),
                              std::vector<REC_STATO_SDI>{
                                  invio,
                                  notifica(QStringLiteral("RC"), d.DATA + 1, nome,
                                           QStringLiteral("IT01234567890_%1_RC_001.xml").arg(progressivo)),
                                  notifica(QStringLiteral("DT"), d.DATA + 16, nome,
                                           QStringLiteral("IT01234567890_%1_DT_001.xml").arg(progressivo))});
                ++file;
            }
            bench::scrivi(QFile::encodeName(registro), documenti);
        }
    }
    std::printf("histories: %s files of three entries over %d years\n", qPrintable(bench::migliaia(file)), anni);
}

// The floor of the list over the newest `anni` years: each document of the
// invoice and credit note registers with its lines, general data and history
// read, its total, a CSV row with each history entry's date, status and file
// and a list row with the same texts, the rows sorted by date, the documents
// written as a work file. The documents.
std::size_t pavimentoProspetto(int anni)
{
    struct Riga {
        REC_DOCUMENTO documento;
        std::string csv;
        std::string elenco;
    };
    std::vector<Riga> righe;
    bench::perOgniDocumentoDelPeriodo(
        bench::anniInteri(anni),
        [](const QString& nome) { return nome.startsWith(QStringLiteral("FATTURE_")) || nome == QStringLiteral("NOTE_CREDITO"); },
        {".DTT", ".DGD", ".SDI"},
        [&](const bench::DocumentoLetto& letto) {
            const REC_DOCUMENTO& d = letto.documento;
            double totale = 0;
            for (const REC_DETTAGLIO& r : letto.righe)
                totale += (r.QUANTITA - r.RESO) * r.PREZZO * (1 + r.ALIQUOTA_IVA / 100.0);
            Riga& riga = righe.emplace_back();
            riga.documento = d;
            bench::RigaCsv csv(riga.csv);
            csv.data(d.DATA).intero(d.NUMERO).testo(d.RAGIONE_SOCIALE.trimmedBytes()).numero(totale, 2);
            csv.testo(d.PROGRESSIVO_INVIO.trimmedBytes()).data(d.DATA_SDI);
            riga.elenco = riga.csv;
            const std::string_view storia = letto.altri[1];
            for (std::size_t da = 0; da + sizeof(REC_STATO_SDI) <= storia.size(); da += sizeof(REC_STATO_SDI)) {
                REC_STATO_SDI v;
                std::memcpy(static_cast<void*>(&v), storia.data() + da, sizeof v);
                bench::RigaCsv(riga.csv).data(v.DATA).testo(v.TESTO_STATO.trimmedBytes()).testo(v.ALLEGATO.trimmedBytes());
                bench::RigaCsv(riga.elenco).data(v.DATA).testo(v.TESTO_STATO.trimmedBytes());
            }
            csv.fine();
        });
    std::stable_sort(righe.begin(), righe.end(),
                     [](const Riga& a, const Riga& b) { return a.documento.DATA < b.documento.DATA; });
    std::vector<REC_DOCUMENTO> documenti;
    std::string csv;
    for (const Riga& r : righe) {
        documenti.push_back(r.documento);
        csv += r.csv;
    }
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_DOCUMENTI.DAT")), documenti);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_SDI.CSV")), csv.data(), csv.size());
    return righe.size();
}

class Prospetto : public bench::RicercaConfermata<TFSDI_PROSPETTO_INVIATE> {
public:
    Prospetto()
    {
        // "Tutte: fatture e note di credito", the form's default, in date order
        CORDINA->setChecked(true);
    }
};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_prospetto_sdi"), anni, d);
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita, 4, false, 500, false, true);
    generaStorie(anni);
    ::sync();
    Prospetto prospetto;
    return bench::misuraRicerca<TFSDI_PROSPETTO_INVIATE>(
        prospetto, "issued invoices' SDI data, by date, years", anni, giri,
        [](const report::ReportJob* stampa) { return stampa != nullptr; }, [anni] { return bench::pavimento([anni] { pavimentoProspetto(anni); }); });
}

} // namespace bench_prospetto_sdi

int main(int argc, char** argv)
{
    return bench::misuraFormControObiettivi(argc, argv, 1, bench_prospetto_sdi::esegui);
}
