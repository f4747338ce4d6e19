/*
 * Turns a menu mode into a document family and an operation, collects the register headers that
 * family offers for payment, and builds the texts that show documents, payments and parties. A
 * list starts from MODO_INCASSI; DOCUMENTI_INCASSI then takes the family's folders from
 * REGISTRI_INCASSI and passes each header through ELENCATO_INCASSI. Headers come back
 * blank-filled, so the functions that build rows work on trimmed copies. The sale or purchase test
 * of DOCUMENTO_DI_VENDITA decides both how the total is computed and which number and date are
 * shown. The invoice settings must be loaded before any number text is built.
 */
#include "sales/UKIT_INCASSI_DOCUMENTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <array>

namespace kit_incassi_documenti {

constexpr std::int32_t ULTIMO_TIPO_VENDITA = 8;
// The invoice kinds with a register of their own, then kind 6 of each deposit;
// the credit notes; the purchase kinds paid.
constexpr std::int32_t PRIMO_TIPO_FATTURA = 1;
constexpr std::int32_t ULTIMO_TIPO_SEDE = 5;
constexpr std::int32_t TIPO_FUORI_SEDE = 6;
constexpr std::int32_t TIPO_NOTA_CREDITO = 7;
constexpr std::int32_t PRIMO_TIPO_ACQUISTO = 12;
constexpr std::int32_t ULTIMO_TIPO_ACQUISTO = 15;
// A minimum width, not a limit: rightJustified pads shorter numbers and leaves longer ones whole,
// so a six-digit number only shifts its row.
constexpr int CIFRE_NUMERO = 5;

const std::array<ModoIncassi, 9>& MODI()
{
    using F = FamigliaIncassi;
    using O = OperazioneIncassi;
    const QString fatture = QStringLiteral("Fatture di vendita emesse dal");
    const QString acquisti = QStringLiteral("Documenti d'acquisto registrati dal");
    const QString note = QStringLiteral("Note di credito emesse dal");
    // Static because MODO_INCASSI hands out references to these rows, which must outlive the call.
    // The first row doubles as the fallback for unknown modes, so its place matters.
    static const std::array<ModoIncassi, 9> modi = {{
        {1, F::FATTURE, O::REGISTRA, QStringLiteral("Registra il pagamento delle fatture"), fatture},
        {2, F::FATTURE, O::MODIFICA, QStringLiteral("Modifica il pagamento delle fatture"), fatture},
        {3, F::FATTURE, O::CANCELLA, QStringLiteral("Cancella il pagamento delle fatture"), fatture},
        {4, F::ACQUISTI, O::REGISTRA, QStringLiteral("Registra il pagamento di acquisti e spese"), acquisti},
        {5, F::ACQUISTI, O::MODIFICA, QStringLiteral("Modifica il pagamento di acquisti e spese"), acquisti},
        {6, F::ACQUISTI, O::CANCELLA, QStringLiteral("Cancella il pagamento di acquisti e spese"), acquisti},
        {7, F::NOTE_CREDITO, O::REGISTRA, QStringLiteral("Registra il pagamento delle note di credito"), note},
        {8, F::NOTE_CREDITO, O::MODIFICA, QStringLiteral("Modifica il pagamento delle note di credito"), note},
        {9, F::NOTE_CREDITO, O::CANCELLA, QStringLiteral("Cancella il pagamento delle note di credito"), note},
    }};
    return modi;
}

} // namespace kit_incassi_documenti

const ModoIncassi& MODO_INCASSI(std::int32_t modo)
{
    const auto& modi = kit_incassi_documenti::MODI();
    for (const ModoIncassi& m : modi) {
        if (m.modo == modo)
            return m;
    }
    // A mode such as 0 or 10 ends up as mode 1, registering invoice payments, so callers always
    // get a valid row.
    return modi.front();
}

namespace dati {

std::vector<Registro> REGISTRI_INCASSI(FamigliaIncassi famiglia)
{
    using namespace kit_incassi_documenti;
    std::vector<Registro> registri;
    switch (famiglia) {
    case FamigliaIncassi::FATTURE:
        for (std::int32_t tipo = PRIMO_TIPO_FATTURA; tipo <= ULTIMO_TIPO_SEDE; ++tipo)
            registri.push_back({tipo, CARTELLE_VENDITE[tipo]});
        // Kind 6 has one folder per deposit: the deposit's code is appended to the common folder
        // name, so code 3 gives a name ending in 3. All these entries carry the same kind and
        // differ only by folder.
        for (const REC_DITTA& deposito : CREA_ELENCO_MAGAZZINI())
            registri.push_back({TIPO_FUORI_SEDE, CARTELLE_VENDITE[TIPO_FUORI_SEDE] + QString::number(deposito.INTER1)});
        break;
    case FamigliaIncassi::NOTE_CREDITO:
        registri.push_back({TIPO_NOTA_CREDITO, CARTELLE_VENDITE[TIPO_NOTA_CREDITO]});
        break;
    case FamigliaIncassi::ACQUISTI:
        for (std::int32_t tipo = PRIMO_TIPO_ACQUISTO; tipo <= ULTIMO_TIPO_ACQUISTO; ++tipo)
            registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
        break;
    }
    return registri;
}

bool ELENCATO_INCASSI(const REC_DOCUMENTO& documento, const FiltroIncassi& filtro)
{
    if (filtro.ditta != 0 && documento.CODICE_DITTA != filtro.ditta)
        return false;
    if (documento.DATA < filtro.periodo.dal || documento.DATA > filtro.periodo.al)
        return false;
    // A document paid in part passes both this test and the one below: it can take a further
    // payment, and it already has one to modify or cancel. One paid in full is left out here and
    // listed only for the other two operations.
    if (filtro.operazione == OperazioneIncassi::REGISTRA)
        return documento.STATO_PAGAMENTO != STATO_PAGAMENTO::SALDO;
    return documento.STATO_PAGAMENTO == STATO_PAGAMENTO::SALDO
           || documento.STATO_PAGAMENTO == STATO_PAGAMENTO::ACCONTO;
}

std::vector<REC_DOCUMENTO> DOCUMENTI_INCASSI(const FiltroIncassi& filtro)
{
    // Built once, before the years are walked, so every year is read with the same folders in the
    // same order.
    const std::vector<Registro> registri = REGISTRI_INCASSI(filtro.famiglia);
    std::vector<REC_DOCUMENTO> elencati;
    // The year only picks the folder to read; ELENCATO_INCASSI still compares each date, which
    // trims the first and last year to the period.
    PER_OGNI_ANNO(filtro.periodo, [&](int anno) {
        AGGIUNGI_TESTATE(anno, registri, [&](const REC_DOCUMENTO& d) { return ELENCATO_INCASSI(d, filtro); },
                         elencati);
    });
    return elencati;
}

REC_DATI_DOCUMENTO DATI_DEL_DOCUMENTO_PAGATO(const REC_DOCUMENTO& documento)
{
    const auto letti = files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(documento, true, "DGD"));
    return letti.empty() ? nuovo<REC_DATI_DOCUMENTO>() : trimmed(letti.front());
}

double TOTALE_DEL_DOCUMENTO_PAGATO(const REC_DOCUMENTO& documento)
{
    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(documento, true, "DTT"));
    // The last argument is true for purchases: kind 12 passes true, kind 1 passes false.
    return TOTALI_DEL_DOCUMENTO(documento, righe, !DOCUMENTO_DI_VENDITA(documento)).totale;
}

} // namespace dati

bool DOCUMENTO_DI_VENDITA(const REC_DOCUMENTO& documento)
{
    return documento.TIPO >= 1 && documento.TIPO <= kit_incassi_documenti::ULTIMO_TIPO_VENDITA;
}

QString RIGA_DOCUMENTO_INCASSI(const REC_DOCUMENTO& documento, FamigliaIncassi famiglia)
{
    const REC_DOCUMENTO d = dati::trimmed(documento);
    QString riga;
    if (famiglia == FamigliaIncassi::ACQUISTI) {
        riga = d.RIFERIMENTO.text() + QStringLiteral(" del ") + files::formatDayCount(d.DATA_RIFERIMENTO);
    } else {
        const QString cifre = QString::number(d.NUMERO);
        const QString numero = TESTO_NUMERO_FATTURA(d, DepositoNelNumero::Mai);
        // Only the digits are padded, so they line up whatever suffix follows. For number 12 with
        // text "12/B", the digits become "   12" and mid(2) adds "/B". This relies on the number
        // text beginning with those same digits.
        riga = cifre.rightJustified(kit_incassi_documenti::CIFRE_NUMERO) + numero.mid(cifre.size())
               + QStringLiteral(" del ") + files::formatDayCount(d.DATA);
    }
    // An empty field still adds its blank, so a missing second name leaves two blanks in a row.
    for (const QString& campo : {d.RAGIONE_SOCIALE.text(), d.DENOMINAZIONE_2.text(), d.PARTITA_IVA.text(),
                                 d.CODICE_FISCALE.text()})
        riga += QLatin1Char(' ') + campo;
    return riga;
}

QString RIGA_PAGAMENTO_INCASSI(const REC_PAGAMENTO& pagamento)
{
    const REC_PAGAMENTO p = dati::trimmed(pagamento);
    // No blanks are added around the mode, because its printed text already carries them.
    return files::formatDayCount(p.DATA_PAGAMENTO) + QLatin1Char(' ') + files::formatDayCount(p.DATA_VALUTA)
           + MODALITA_PAGAMENTO::TESTO_STAMPA(p.MODALITA) + numeri::FORMATTA_NUMERO(0, 2, p.IMPORTO)
           + QStringLiteral("€ ") + p.NOTE_PAGAMENTO.text();
}

EstremiDocumento ESTREMI_DOCUMENTO_PAGATO(const REC_DOCUMENTO& documento)
{
    const REC_DOCUMENTO d = dati::trimmed(documento);
    // Chosen by the document's own kind, with no family needed, unlike the list row.
    if (DOCUMENTO_DI_VENDITA(d))
        return {TESTO_NUMERO_FATTURA(d, DepositoNelNumero::Sempre), files::formatDayCount(d.DATA)};
    return {d.RIFERIMENTO.text(), files::formatDayCount(d.DATA_RIFERIMENTO)};
}

QString RIGHE_PARTE_DOCUMENTO(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& generali)
{
    const REC_DOCUMENTO d = dati::trimmed(documento);
    const REC_DATI_DOCUMENTO g = dati::trimmed(generali);
    QStringList righe{d.RAGIONE_SOCIALE.text()};
    // Only this line is dropped when empty, giving four lines instead of five; the address lines
    // stay even when their fields are blank.
    if (!d.DENOMINAZIONE_2.text().isEmpty())
        righe << d.DENOMINAZIONE_2.text();
    righe << g.INDIRIZZO.text() + u' ' + g.NUMERO_CIVICO.text();
    righe << g.CAP.text() + u' ' + g.LOCALITA.text() + u' ' + g.PROVINCIA.text();
    righe << QStringLiteral("P.IVA:") + d.PAESE_IVA.text() + d.PARTITA_IVA.text() + QStringLiteral(" - ")
                 + d.CODICE_FISCALE.text();
    return righe.join(u'\n');
}

std::optional<REC_DITTA> SCEGLI_DITTA_INCASSI()
{
    // The picker must run first, since it leaves its choice in the global ID_SCELTO; a negative id
    // counts as no choice.
    if (!SCEGLI_DA_ELENCO(PERCORSO_DITTE()) || ID_SCELTO < 0)
        return std::nullopt;
    // The id is looked up again in the parties file, and one no longer found there gives the same
    // empty result as no choice.
    const auto trovata = dati::scandisciPerId<REC_DITTA>(PERCORSO_DITTE(), ID_SCELTO).trovato;
    if (!trovata)
        return std::nullopt;
    return trovata->record;
}

QString TESTO_DITTA_INCASSI(const REC_DITTA& ditta)
{
    return UNISCI_TESTI({ditta.RAGSOC.text(), ditta.DENOM2.text(), ditta.LOCALI.text(), ditta.PROVIN.text(),
                         ditta.PARIVA.text(), ditta.CODFIS.text()});
}
