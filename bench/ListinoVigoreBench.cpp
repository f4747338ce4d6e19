// Times the preparation of a document's product entry on data of realistic size:
// 2,000 articles, each with its default line (a few dozen services among them),
// a stock file of 20,000 lots of which 5,000 have stock, a category and a
// customer price list of 2,000 rows each, and a document of 20 lines being
// modified. The operation timed is what an editor does when it is shown:
// PREPARA_GIACENZE_DOCUMENTO, then PREPARA_DETTAGLI_GRIGLIA for every row
// ("Tutti") and for the rows in the list in force ("Solo in listino"). The
// reference is reading their input files once, each streamed whole through one
// reused block: the stock file, the articles and every default line, the VAT
// table, the lines being modified, the candidate rows, the document's lines and
// (for the second) the list in force. Target: within twice the reference. Each
// time is the median of several runs; also the bytes the file layer read.
//
// Then one key in the product grid shown on every candidate row (about 5,000
// lines): a quantity typed into a line, checked, written and priced again from
// the list in force, against reading "DETTAGLI.DAT" and "LISTINO.TMP" once.
//
// Usage: bench_listino_vigore [runs]

#include "StreamedRead.h"
#include "support/DatiDiProva.h"
#include "support/Misure.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/RecordFile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int ARTICOLI = 2000;
constexpr int SERVIZI_OGNI = 40;   // one article in 40 is a service
constexpr int LOTTI = 20000;
constexpr int CON_GIACENZA_OGNI = 4; // one lot in 4 has stock
constexpr int RIGHE_DOCUMENTO = 20;

int g_runs = 7;

// Median time of `work` over the runs asked for.
double timed(const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    return bench::timed(g_runs, work, prepare);
}

QString codice(int i)
{
    return QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0'));
}

std::int32_t classe(int i)
{
    if (i % SERVIZI_OGNI == 0)
        return TIPO_ARTICOLO::SV;
    const std::int32_t classi[] = {TIPO_ARTICOLO::BF, TIPO_ARTICOLO::BF, TIPO_ARTICOLO::CB, TIPO_ARTICOLO::PF};
    return classi[i % 4];
}

template <class R>
void scrivi(const QString& percorso, const std::vector<R>& records)
{
    bench::scriviDiretto(QFile::encodeName(percorso), records);
}

void genera()
{
    scrivi(listini::FILE_ALIQUOTE_IVA(), std::vector<REC_TABELLA>{
                                             [] {
                                                 REC_TABELLA t = dati::nuovo<REC_TABELLA>();
                                                 t.ID = 1;
                                                 t.STR200 = "22";
                                                 t.DOUBL[0] = 22;
                                                 dati::RIEMPI(t);
                                                 return t;
                                             }(),
                                         });
    std::vector<REC_ARTICOLO> articoli;
    std::vector<REC_DETTAGLIO> listino;
    for (int i = 1; i <= ARTICOLI; ++i) {
        REC_ARTICOLO a = dati::nuovo<REC_ARTICOLO>();
        a.ID = i;
        a.CODICE = codice(i);
        a.TIPO_ARTICOLO = classe(i);
        a.TIPO_MOVIMENTO = i % 10 == 3 ? 1 : 0;
        a.DESCRIZIONE = QStringLiteral("BIRRA ARTIGIANALE %1 BOTTIGLIA 33 CL").arg(i);
        a.TIPO_BIRRA = QStringLiteral("AMERICAN PALE ALE");
        a.UNITA_MISURA = "PZ";
        dati::RIEMPI(a);
        articoli.push_back(a);

        REC_DETTAGLIO d = dati::nuovo<REC_DETTAGLIO>();
        d.ID = i;
        d.CODICE = a.CODICE.text();
        d.DESCRIZIONE = a.DESCRIZIONE.text();
        d.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
        d.CODICE_IVA = "22";
        d.PESO_LORDO = 0.6;
        d.VOLUME = 0.33;
        d.PEZZI_CONFEZIONE = 24;
        d.CONTO_VENDITE = 41010;
        dati::RIEMPI(d);
        scrivi(FILE_DESCRIZIONE(i), std::vector<REC_DETTAGLIO>{d});

        REC_DETTAGLIO l = d;
        l.PREZZO_F1 = i % 7 == 0 ? 0 : 2.5;
        l.PREZZO_F2 = 2.4;
        l.PREZZO_F3 = 2.3;
        for (int f = 2; f <= 5; ++f)
            listini::SOGLIA(l, f) = f * 100;
        listino.push_back(l);
    }
    scrivi(FILE_CODIFICHE(), articoli);
    scrivi(*listini::PERCORSO_LISTINO_CATEGORIA(QStringLiteral("BAR")), listino);
    // The customer has his own price for one article in 3.
    std::vector<REC_DETTAGLIO> cliente;
    for (std::size_t k = 0; k < listino.size(); k += 3) {
        cliente.push_back(listino[k]);
        cliente.back().PREZZO_F1 = 2.2;
    }
    scrivi(listini::PERCORSO_LISTINO_CLIENTE(7), cliente);

    // Ten lots for each article that is not a service, in code order.
    std::vector<REC_ARTICOLO> lotti;
    for (int n = 0; static_cast<int>(lotti.size()) < LOTTI; ++n) {
        const int i = n / 10 % ARTICOLI + 1;
        if (classe(i) == TIPO_ARTICOLO::SV)
            continue;
        REC_ARTICOLO lotto = articoli[static_cast<std::size_t>(i - 1)];
        lotto.ID = static_cast<std::int32_t>(lotti.size()) + 1;
        lotto.LOTTO = QStringLiteral("L%1").arg(n % 10 + 2400);
        lotto.QUANTITA = lotti.size() % CON_GIACENZA_OGNI == 0 ? 48 : 0;
        lotto.SCADENZA = 46000 + n % 10;
        lotto.VALORE1 = 3.9;
        lotti.push_back(lotto);
    }
    scrivi(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), lotti);

    std::vector<REC_DETTAGLIO> righe;
    for (int k = 0; k < RIGHE_DOCUMENTO; ++k) {
        const REC_ARTICOLO& lotto = lotti[static_cast<std::size_t>(k * 400)];
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.ID = k + 1;
        r.CODICE.setBytes(lotto.CODICE.bytes());
        r.LOTTO.setBytes(lotto.LOTTO.bytes());
        r.QUANTITA = 12;
        r.PREZZO = 2.5;
        r.CODICE_IVA = "22";
        dati::RIEMPI(r);
        righe.push_back(r);
    }
    scrivi(FILE_DAMODIFICARE(), righe);
    scrivi(FILE_DETTAGLI_DOCUMENTO(), righe);
}

// The floor of the candidates and the grid's lines ("Tutti"): the work no
// program can be spared, by the simplest code. The stock file decoded once, a
// row made of each lot in stock; the articles, the VAT table, the lines being
// modified, the document's lines and every article's default line read once;
// the rows written as the candidates' work file and again as the grid's lines,
// each a new file renamed into place. With `listino` ("Solo in listino"), the
// list in force decoded once too and the grid's lines only the rows of a code
// whose first row in it has a price. Gives the grid's rows.
std::size_t pavimento(const QString& giacenze, std::vector<char>& block, const QString& listino = {})
{
    std::vector<REC_DETTAGLIO> righe;
    const REC_DETTAGLIO vuota = dati::nuovo<REC_DETTAGLIO>();
    bench::forEachRecord<REC_ARTICOLO>(giacenze, block, [&](const REC_ARTICOLO& lotto) {
        if (!(lotto.QUANTITA > GIACENZA_MINIMA))
            return;
        REC_DETTAGLIO& riga = righe.emplace_back(vuota);
        riga.ID = static_cast<std::int32_t>(righe.size());
        riga.CODICE.setBytes(lotto.CODICE.bytes());
        riga.LOTTO.setBytes(lotto.LOTTO.bytes());
        riga.DISPONIBILE = lotto.QUANTITA;
    });
    std::vector<QString> altri = {FILE_CODIFICHE(), listini::FILE_ALIQUOTE_IVA(), FILE_DAMODIFICARE(),
                                  FILE_DETTAGLI_DOCUMENTO()};
    for (int i = 1; i <= ARTICOLI; ++i)
        altri.push_back(FILE_DESCRIZIONE(i));
    bench::leggiUnaVolta(altri, block);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("GIACENZE_PAVIMENTO.DAT")), righe);
    if (!listino.isEmpty()) {
        files::KeyIndex prezzati; // 1 where the code's first row has a price
        bench::forEachRecord<REC_DETTAGLIO>(listino, block, [&](const REC_DETTAGLIO& r) {
            prezzati.insert(r.CODICE.trimmedBytes(), r.PREZZO_F1 > 0 ? 1 : 0);
        });
        std::erase_if(righe, [&](const REC_DETTAGLIO& r) { return prezzati.find(r.CODICE.trimmedBytes()) != 1; });
    }
    bench::writeRenamed(FILE_TEMP(QStringLiteral("DETTAGLI_PAVIMENTO.DAT")), righe);
    return righe.size();
}

// The floor of one key in the grid: the document's lines and the list in force
// read once, and a line's bytes written where the line stands (into a copy of
// the lines, so that the grid's own file is left as the grid wrote it).
void pavimentoTasto(const std::vector<QString>& righeEListino, const QString& copia, int riga,
                    std::vector<char>& block)
{
    bench::leggiUnaVolta(righeEListino, block);
    const int fd = ::open(QFile::encodeName(copia).constData(), O_WRONLY | O_CLOEXEC);
    const auto dove = static_cast<off_t>(riga) * static_cast<off_t>(sizeof(REC_DETTAGLIO));
    if (fd < 0 || ::pwrite(fd, block.data(), sizeof(REC_DETTAGLIO), dove) != static_cast<ssize_t>(sizeof(REC_DETTAGLIO)))
        std::abort();
    ::close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    g_runs = bench::argument(argc, argv, 1, g_runs);

    QTemporaryDir dir;
    bench::PREPARA_CARTELLE(dir.path());
    genera();
    const QString giacenze = FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE);
    const std::vector<REC_DETTAGLIO> documento = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
    // As the editor finds them when it is shown: the candidates emptied by the
    // menu, the document's lines put there by the chooser.
    const auto daCapo = [&] {
        files::writeRecords<REC_DETTAGLIO>(FILE_GIACENZE_DOCUMENTO(), {});
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), documento);
    };
    dati::CARICA_LISTINO(QStringLiteral("BAR"), 7);
    dati::PREPARA_GIACENZE_DOCUMENTO(giacenze);
    ::sync();

    std::vector<QString> ingressi = {giacenze, FILE_CODIFICHE(), listini::FILE_ALIQUOTE_IVA(), FILE_DAMODIFICARE(),
                                     FILE_GIACENZE_DOCUMENTO(), FILE_DETTAGLI_DOCUMENTO()};
    for (int i = 1; i <= ARTICOLI; ++i)
        ingressi.push_back(FILE_DESCRIZIONE(i));
    std::vector<QString> conListino = ingressi;
    conListino.push_back(FILE_LISTINO_TMP());

    std::vector<char> block;
    std::int64_t bytesIngressi = 0;
    std::int64_t bytesConListino = 0;
    const double leggi = timed([&] { bytesIngressi = bench::leggiUnaVolta(ingressi, block); });
    const double leggiConListino = timed([&] { bytesConListino = bench::leggiUnaVolta(conListino, block); });

    const auto prepara = [&](std::int32_t filtro) {
        return [&giacenze, filtro] {
            dati::PREPARA_GIACENZE_DOCUMENTO(giacenze);
            dati::PREPARA_DETTAGLI_GRIGLIA(filtro);
        };
    };
    // as the other benchmarks' first round: the first runs of the process meet
    // the files and its memory for the first time (up to five times slower
    // here), and are not counted
    daCapo();
    prepara(FILTRO_PRODOTTI::TUTTI)();
    const double tutti = timed(prepara(FILTRO_PRODOTTI::TUTTI), daCapo);
    daCapo();
    const std::int64_t bytesTutti = bench::bytesReadBy(prepara(FILTRO_PRODOTTI::TUTTI));
    const std::size_t righeTutti = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()).size();
    const double inListino = timed(prepara(FILTRO_PRODOTTI::SOLO_IN_LISTINO), daCapo);
    daCapo();
    const std::int64_t bytesInListino = bench::bytesReadBy(prepara(FILTRO_PRODOTTI::SOLO_IN_LISTINO));
    const std::size_t righeInListino = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()).size();
    const double candidati = timed([&] { dati::PREPARA_GIACENZE_DOCUMENTO(giacenze); }, daCapo);
    const double listino = timed([] { dati::CARICA_LISTINO(QStringLiteral("BAR"), 7); });
    std::size_t righePavimento = 0;
    const double pavimentoTutti = timed([&] { righePavimento = pavimento(giacenze, block); });
    const double pavimentoInListino = timed([&] { pavimento(giacenze, block, FILE_LISTINO_TMP()); });

    std::printf("%d runs each; %d articles, %d lots (1 in %d with stock), price lists of %d rows, %d lines being "
                "modified\n\n",
                g_runs, ARTICOLI, LOTTI, CON_GIACENZA_OGNI, ARTICOLI, RIGHE_DOCUMENTO);
    bench::printHeader();
    bench::printRow("candidates + lines, \"Tutti\"", tutti * 1e3, leggi * 1e3, 2.0, bytesTutti, bytesIngressi,
                    "time/floor " + bench::ratio(tutti / pavimentoTutti, 2) + " (<= 2)");
    bench::printRow("candidates + lines, \"Solo in listino\"", inListino * 1e3, leggiConListino * 1e3, 2.0,
                    bytesInListino, bytesConListino,
                    "time/floor " + bench::ratio(inListino / pavimentoInListino, 2) + " (<= 2)");
    std::printf("\n\"Tutti\" gives %zu lines, \"Solo in listino\" %zu; the candidates alone take %.2f ms; the list "
                "in force (CARICA_LISTINO) takes %.2f ms\n",
                righeTutti, righeInListino, candidati * 1e3, listino * 1e3);
    std::printf("the floor of \"Tutti\" (the inputs read, %zu rows made and written twice) takes %.2f ms; of "
                "\"Solo in listino\" (the list in force read too, the grid's rows those of a priced code) %.2f ms\n",
                righePavimento, pavimentoTutti * 1e3, pavimentoInListino * 1e3);

    // One key in the grid of every candidate row.
    daCapo();
    dati::PREPARA_GIACENZE_DOCUMENTO(giacenze);
    LARGHEZZA_MASSIMA_FORM = 1200;
    ALTEZZA_MASSIMA_FORM = 700;
    DOCUMENTO.TIPO = 3;
    DOCUMENTO_CORRENTE.ID = 0;
    TFGRIGLIA_PRODOTTI griglia;
    griglia.RPRODOTTI->setItemIndex(FILTRO_PRODOTTI::TUTTI);
    griglia.show();
    app.processEvents();
    const int righeGriglia = griglia.STGRID->rowCount() - 1;
    const int riga = righeGriglia / 2;
    int tasto = 0;
    const auto unTasto = [&] {
        // Quantities 1 and 2 by turns, so that every key changes the line.
        griglia.STGRID->editTextChanged(4, riga, QString::number(tasto++ % 2 + 1));
    };
    const double tastoGriglia = timed(unTasto);
    const std::int64_t bytesTasto = bench::bytesReadBy(unTasto);
    std::vector<QString> righeEListino = {FILE_DETTAGLI_DOCUMENTO(), FILE_LISTINO_TMP()};
    std::int64_t bytesRigheEListino = 0;
    const double leggiRigheEListino = timed([&] { bytesRigheEListino = bench::leggiUnaVolta(righeEListino, block); });
    const QString copiaRighe = FILE_TEMP(QStringLiteral("DETTAGLI_PAVIMENTO.DAT"));
    QFile::remove(copiaRighe);
    if (!QFile::copy(FILE_DETTAGLI_DOCUMENTO(), copiaRighe))
        std::abort();
    const double pavimentoTastoGriglia =
        timed([&] { pavimentoTasto(righeEListino, copiaRighe, riga, block); });
    std::printf("\n");
    bench::printHeader();
    bench::printRow("one key in the grid (write and price)", tastoGriglia * 1e3, leggiRigheEListino * 1e3, 2.0,
                    bytesTasto, bytesRigheEListino,
                    "time/floor " + bench::ratio(tastoGriglia / pavimentoTastoGriglia, 2) + " (<= 2)");
    std::printf("\nthe grid shows %d lines\n", righeGriglia);
    return 0;
}
