// Measures the delivery of set-aside orders (transport/UKIT_EVASIONE_ORDINI) as
// the delivery editor's confirmation runs it: a DDT delivering three 10-line
// orders of one customer, set aside from the main warehouse (their lines share
// ten of their lots, so the DDT has twenty): the orders found open in their
// register under its lock, the release of each line from 30000 back to the main
// warehouse (two journals and two stock files), the DDT registered with its
// movements, the three orders marked and their references prefixed; one unit of
// work.
//
// On bench_registrazione's folders (ten years of 2,000 documents and 20,000
// movements a year in each of the two journals, 2,000 lots; and ten times
// that), dated in the last month. Each round sets three new orders aside (not
// measured), composes them as the editor does, then delivers them.
//
// Targets: no byte read twice, bytes written within twice the bytes that had to
// change.
//
// Usage: bench_evasione [runs=5] [years=10]

#include "CartellaBench.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "sales/UKIT_DIFFERITA.h"
#include "transport/UKIT_EVASIONE_ORDINI.h"

#include <QCoreApplication>

#include <vector>

using files::joinPath;
using bench::Banco;
using bench::Dimensione;
using bench::Misura;

namespace {

constexpr int kOrdini = 3;
constexpr int kRighe = 10;
constexpr std::int32_t kCliente = 7;

void intesta(std::int32_t tipo, std::int32_t numero, double data, std::int32_t carico)
{
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    AZZERA_DOCUMENTO(DOCUMENTO);
    DOCUMENTO.TIPO = tipo;
    DOCUMENTO.NUMERO = numero;
    DOCUMENTO.DATA = data;
    DOCUMENTO.CODICE_DITTA = kCliente;
    DOCUMENTO.RAGIONE_SOCIALE.setText(QStringLiteral("Cliente 7"));
    DOCUMENTO.MAGAZZINO_SCARICO = 0;
    DOCUMENTO.MAGAZZINO_CARICO = carico;
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    DEPOSITO_DOCUMENTO = 0;
}

std::int32_t prossimo(const char* cartella, double data)
{
    IMPOSTA_ANNO(data);
    PROSSIMO_NUMERO(joinPath(joinPath(CARTELLA_ANNO, QString::fromLatin1(cartella)), QStringLiteral("REGISTRO.DAT")),
                    false);
    return DOCUMENTO_APPOGGIO.NUMERO;
}

// Three orders of the customer set aside from the main warehouse, order k
// taking the lots 5k to 5k + 9 of a stride through the stock file.
bool accantona(double data, int lotti)
{
    for (int k = 0; k < kOrdini; ++k) {
        intesta(17, prossimo("ORDINI", data), data, dati::DEPOSITO_ORDINI);
        std::vector<REC_DETTAGLIO> righe;
        for (int i = 0; i < kRighe; ++i) {
            const REC_ARTICOLO l = bench::lotto((5 * k + i) * 997 % lotti);
            REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
            r.ID = i + 1;
            r.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
            r.CODICE.setBytes(l.CODICE.trimmedBytes());
            r.LOTTO.setBytes(l.LOTTO.trimmedBytes());
            r.QUANTITA = 1;
            r.PREZZO = 2;
            righe.push_back(r);
        }
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")), righe);
        if (!REGISTRA_DOCUMENTO_CON_MOVIMENTI())
            return false;
    }
    return true;
}

// The editor's work before the confirmation: the open orders gathered, the
// customer's listed, the last three ticked and composed; the DDT's header.
void componi(double data)
{
    files::writeRecords(dati::FILE_APPO_DETTAGLI(), std::vector<REC_DETTAGLIO>{});
    dati::RACCOGLI_ORDINI(data, false);
    const auto ordini = dati::ELENCA_ORDINI(kCliente, data);
    std::vector<bool> spunte(ordini.size(), false);
    for (std::size_t i = ordini.size() >= kOrdini ? ordini.size() - kOrdini : 0; i < ordini.size(); ++i)
        spunte[i] = true;
    dati::COMPONI_ORDINI(spunte);
    intesta(2, prossimo("DDT", data), data, -1);
}

std::vector<Misura> esegui(const Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_evasione"), anni, d);
    Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));
    const double ultimoMese = *files::parseDayCount(QStringLiteral("30/12/2026"));
    std::vector<Misura> misure = {{"deliver 3 orders by DDT", true}};
    bench::eseguiGiri(giri, [&](bool pesa) {
        if (!accantona(ultimoMese, d.lotti))
            std::printf("setting the orders aside FAILED: %s\n", qPrintable(ERRORE_REGISTRAZIONE));
        componi(ultimoMese);
        banco.misura(misure[0], [] { return dati::EVADI_ORDINI(); }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
