// Measures the costs that move no stock on the data folder of
// bench_registrazione at its two sizes, with the cost registers of its two
// newest years (generaAcquisti: 2,000 or 20,000 documents of 10 lines a year in
// "ACQ_DIVERSI") and 200 recurring-expense templates of 20 lines. Each round:
// - saves a cost document (kind 15) of 20 lines as its editor's confirmation
//   saves it (CONFERMA_DOCUMENTO(false)): the register, <id>.DGD, <id>.DTT;
// - modifies it into the last day of the year before, as the editor confirms a
//   modification the chooser handed it: the stored version removed from the
//   newest year, the new one written into the year before;
// - saves a tax payment (kind 19, "TASSE") as its form confirms it
//   (CONFERMA_DOCUMENTO(false)): no party, number 0, no lines, the payment's
//   data in the header;
// - saves the template loaded as its form saves it (SALVA_IN_ARCHIVIO, one unit
//   under the file's lock): its record out of "RICORSIVE.TAB" and in again with
//   the highest id plus 1, its old lines file emptied and the new <id>.SPR of
//   20 lines written.
// For each operation at each size it prints the table of bench_produzione
// (CartellaBench.h), then the targets: no byte read twice and bytes written
// within twice the bytes that had to change. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_spese_acquisti [runs=5] [years=10]

#include "CartellaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_ARCHIVIO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "purchases/UACQ_SPESE.h"
#include "purchases/UTAB_SPESE_RICORSIVE.h"

#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRighe = 20;
constexpr int kRigheAcquisto = 10; // a line of the generated registers
constexpr int kAnniAcquisti = 2;
constexpr int kModelli = 200;
constexpr std::int32_t kSpesa = 15;
constexpr std::int32_t kTributo = 19;
constexpr std::int32_t kFornitore = 23;

QString registroDi(std::int32_t tipo, double data)
{
    IMPOSTA_ANNO(data);
    return files::joinPath(files::joinPath(CARTELLA_ANNO, CARTELLE_ACQUISTI[tipo]), NOME_REGISTRO);
}

// 20 cost lines of a service (class 4), as the line editor leaves them.
std::vector<REC_DETTAGLIO> righeDiSpesa()
{
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 1; i <= kRighe; ++i) {
        REC_DETTAGLIO r{};
        AZZERA_DETTAGLIO(r);
        r.ID = i;
        r.CODICE.setText(QStringLiteral("SPESA%1").arg(i));
        r.TIPO_ARTICOLO = 4;
        r.DESCRIZIONE.setText(QStringLiteral("Servizio %1").arg(i));
        r.UNITA_MISURA.setText(QStringLiteral("NR"));
        r.QUANTITA = 1;
        r.PREZZO = 10.0 * i;
        r.CODICE_IVA.setText(QStringLiteral("22"));
        r.ALIQUOTA_IVA = 22;
        r.CONTO_ACQUISTI = 62.0002;
        r.PERC_DEDUCIBILE = 50;
        RIEMPI_SPAZI_DETTAGLIO(r);
        righe.push_back(r);
    }
    return righe;
}

// A new cost document of 20 lines as its editor hands it to the confirmation.
void componiSpesa(double data)
{
    DEPOSITO_DOCUMENTO = -1;
    bench::intestaFattura(kSpesa, data, kFornitore, registroDi(kSpesa, data), QString(), QString());
    DOCUMENTO.MAGAZZINO_SCARICO = -1;
    DOCUMENTO.MAGAZZINO_CARICO = 0;
    DOCUMENTO.TIPO_ORIGINE = 2;
    DOCUMENTO.RIFERIMENTO.setText(QStringLiteral("F-%1").arg(DOCUMENTO.NUMERO));
    DOCUMENTO.DATA_RIFERIMENTO = data;
    DATI_DOCUMENTO.SCONTO_A = 40;
    DATI_DOCUMENTO.SCONTO_E = 8;
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righeDiSpesa());
    files::writeRecords(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")), std::vector<REC_DETTAGLIO>{});
}

// The stored cost document handed to the editor for a modification into `data`,
// the number proposed for that date; false when it is not there.
bool scegliPerModifica(const QString& registro, std::int32_t id, double data)
{
    const std::optional<REC_DOCUMENTO> salvato = bench::registrato(registro, id);
    if (!salvato)
        return false;
    bench::scegliFattura(*salvato, false);
    DOCUMENTO.DATA = data;
    PROSSIMO_NUMERO(registroDi(kSpesa, data), NUMERAZIONE_UNICA);
    DOCUMENTO.NUMERO = DOCUMENTO_APPOGGIO.NUMERO;
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    return true;
}

// A tax payment as its form hands it to the confirmation: the account, the
// amount, the mode and the value date in the header's reused fields.
void componiTributo(double data)
{
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    AZZERA_DOCUMENTO(DOCUMENTO);
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    IMPOSTA_ANNO(data);
    DOCUMENTO.TIPO = kTributo;
    DOCUMENTO.DATA = data;
    DOCUMENTO.NUMERO = 0;
    DOCUMENTO.RIFERIMENTO.setText(QStringLiteral("F24 IVA"));
    DOCUMENTO.SCADENZA_RATA_1 = 64.0001;
    DOCUMENTO.SCADENZA_RATA_2 = 1234.56;
    DOCUMENTO.NUMERO_COLLEGATO = 1;
    DOCUMENTO.DATA_COLLEGATA = data;
    DOCUMENTO.PARTITA_IVA.setText(QStringLiteral("IT60X05428111010000"));
    DOCUMENTO.CODICE_FISCALE.setText(QStringLiteral("00123456"));
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), std::vector<REC_DETTAGLIO>{});
    files::writeRecords(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")), std::vector<REC_DETTAGLIO>{});
}

REC_TABELLA modello(std::int32_t id, const QString& codice)
{
    REC_TABELLA t{};
    AZZERA_TABELLA(t);
    t.ID = id;
    t.CHIRIF = kFornitore;
    t.STR200.setText(codice);
    t.STR240.setText(QStringLiteral("Fornitore %1").arg(kFornitore));
    t.STR250.setText(QStringLiteral("Spesa ricorrente"));
    t.INTERI[0] = 0;
    RIEMPI_SPAZI_TABELLA(t);
    return t;
}

// 200 templates, coded SPESA001 ..., each with its 20 lines.
void generaModelli()
{
    std::vector<REC_TABELLA> modelli;
    for (int i = 1; i <= kModelli; ++i) {
        modelli.push_back(modello(i, QStringLiteral("SPESA%1").arg(i, 3, 10, QLatin1Char('0'))));
        files::writeRecords(PERCORSO_RIGHE_SPESA_RICORSIVA(i), righeDiSpesa());
    }
    files::writeRecords(PERCORSO_SPESE_RICORSIVE(), modelli);
}

// The template loaded (its record as read) saved again with its lines: the old
// lines file emptied, the new one written, in the same unit.
std::optional<REC_TABELLA> salvaModello(const REC_TABELLA& caricato, const std::vector<REC_DETTAGLIO>& righe)
{
    const FileCollegati<REC_TABELLA> collegati = [&](const REC_TABELLA& scritto, std::int32_t idPrecedente) {
        if (idPrecedente >= 0)
            files::writeRecords(PERCORSO_RIGHE_SPESA_RICORSIVA(idPrecedente), std::vector<REC_DETTAGLIO>{});
        files::writeRecords(PERCORSO_RIGHE_SPESA_RICORSIVA(scritto.ID), righe);
    };
    const EsitoArchivio<REC_TABELLA> esito = SALVA_IN_ARCHIVIO(ARCHIVIO_SPESE_RICORSIVE(), caricato, std::optional<REC_TABELLA>(caricato), collegati);
    return esito.scritto;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_spese_acquisti"), anni, d);
    bench::generaAcquisti({kSpesa}, kAnniAcquisti, d.lotti, d.documenti, kRigheAcquisto);
    generaModelli();
    ::sync();
    NUMERAZIONE_UNICA = false;
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, kAnniAcquisti));

    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    const QString registro = registroDi(kSpesa, giorni.ultimo);
    const QString registroAnnoPrima = registroDi(kSpesa, giorni.annoPrima);
    const std::vector<REC_DETTAGLIO> righeModello = righeDiSpesa();
    // the template the form has loaded: the middle one
    std::optional<REC_TABELLA> caricato =
        dati::cercaId<REC_TABELLA>(PERCORSO_SPESE_RICORSIVE(), kModelli / 2);

    std::vector<bench::Misura> misure = {
        {.nome = "save a cost doc., 20 l.", .meseCorrente = true},
        {.nome = "into the year before", .meseCorrente = false},
        {.nome = "save a tax payment", .meseCorrente = true},
        {.nome = "save a template, 20 l.", .meseCorrente = true},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        componiSpesa(giorni.ultimo);
        const std::optional<REC_DOCUMENTO> salvata = banco.conferma(misure[0], false, pesa);
        if (!salvata || !scegliPerModifica(registro, salvata->ID, giorni.annoPrima))
            return;
        const std::optional<REC_DOCUMENTO> spostata = banco.conferma(misure[1], false, pesa);
        if (!spostata)
            return;

        componiTributo(giorni.ultimo);
        banco.conferma(misure[2], false, pesa);

        if (!caricato)
            return;
        banco.misura(misure[3], [&] {
            caricato = salvaModello(*caricato, righeModello);
            return caricato.has_value();
        }, pesa);

        // The moved cost document and the tax payment leave, untimed, for the next round.
        if (const auto daCancellare = bench::registrato(registroAnnoPrima, spostata->ID)) {
            DOCUMENTO_CORRENTE = *daCancellare;
            if (!CANCELLA_FATTURA())
                std::printf("  the cost document stayed: %s\n", qPrintable(ERRORE_REGISTRAZIONE));
        }
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, kAnniAcquisti, esegui);
}
