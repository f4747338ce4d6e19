/*
 * Prepares what goes with a delivery: the destination address, checks on the goods, and text
 * summaries of products and shipment. An address comes from one of the customer's sites or from
 * the document itself; both are brought to a RecapitoConsegna and laid out by luogoConsegna(). The
 * result has two forms, printable lines and six separate parts, which SCRIVI_DESTINAZIONE stores
 * in the document's data. The order of those six parts is shared by luogoConsegna(),
 * SCRIVI_DESTINAZIONE and RESA_SALVATA and must change in all three together.
 */
#include "sales/UKIT_ACCOMPAGNATORIA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "sales/UKIT_SPEDIZIONE.h"

#include <array>

namespace dati {
namespace {

// The parts of a delivery place, trimmed.
struct RecapitoConsegna {
    // The callers fill these fields by position, and all are strings, so a changed order would
    // still compile and mix up the address.
    QString nome;
    QString nome2;
    QString indirizzo;
    QString civico;
    QString cap;
    QString localita;
    QString provincia;
    QString nazione;
    QString telefono;
    QString cellulare;
};

QString unitiConsegna(std::initializer_list<QString> parti)
{
    // Empty parts are dropped before joining, so no double blanks appear: "00100", "ROMA" and an
    // empty province give "00100 ROMA".
    QStringList piene;
    for (const QString& p : parti)
        if (!p.isEmpty())
            piene << p;
    return piene.join(QLatin1Char(' '));
}

LuogoConsegna luogoConsegna(const RecapitoConsegna& r, RigaVia via = RigaVia::SeIndicata)
{
    LuogoConsegna out;
    out.destinazione << r.nome;
    if (!r.nome2.isEmpty())
        out.destinazione << r.nome2;
    // A house number without a street does not produce this line by itself. With RigaVia::Sempre
    // the line is kept even when empty, so the town stays in its place below it.
    if (!r.indirizzo.isEmpty() || via == RigaVia::Sempre)
        out.destinazione << unitiConsegna({r.indirizzo, r.civico});
    out.destinazione << unitiConsegna({r.cap, r.localita, r.provincia});
    // The trim removes the blank left over when one of the two numbers is missing, and leaves an
    // empty text when both are.
    const QString telefoni = (r.telefono + QLatin1Char(' ') + r.cellulare).trimmed();
    if (!telefoni.isEmpty())
        out.destinazione << QStringLiteral("Tel. ") + telefoni;
    // The cut applies to the printable lines only; the separate parts in resa keep their full
    // length.
    for (QString& riga : out.destinazione)
        riga.truncate(60);
    out.resa = {r.indirizzo, r.civico, r.cap, r.localita, r.provincia,
                r.nazione.isEmpty() ? QStringLiteral("IT") : r.nazione};
    return out;
}

template <std::size_t N>
QString testoConsegna(const ShortString<N>& s)
{
    return s.text().trimmed();
}

} // namespace

std::optional<REC_SEDE> SEDE_DI_CONSEGNA(std::int32_t cliente)
{
    files::RecordFile<REC_SEDE> f(PERCORSO_SEDI_OPERATIVE(cliente), files::RecordFileBase::IfMissing::ReadEmpty);
    std::optional<REC_SEDE> ultima;
    // Stops at the first site with INTER1 equal to 1; otherwise the last one read remains. Values
    // 0, 1, 0 give the second site and 0, 0, 0 the third. An empty or missing file gives no site,
    // so callers must test the result.
    for (std::int64_t i = 0; i < f.count(); ++i) {
        ultima = trimmed(f.read(i));
        if (ultima->INTER1 == 1)
            break;
    }
    return ultima;
}

LuogoConsegna LUOGO_DELLA_SEDE(const REC_SEDE& s, RigaVia via)
{
    return luogoConsegna({testoConsegna(s.RAGSOC), testoConsegna(s.DENOM2), testoConsegna(s.INDIRI), testoConsegna(s.NUMCIV), testoConsegna(s.CODPST),
                  testoConsegna(s.LOCALI), testoConsegna(s.PROVIN), testoConsegna(s.NAZION), testoConsegna(s.TELEFO), testoConsegna(s.CELLUL)},
                         via);
}

LuogoConsegna LUOGO_DEL_CLIENTE(const REC_DOCUMENTO& d, const REC_DATI_DOCUMENTO& g, const REC_SEDE& s)
{
    // Name and address come from the document and its data, while s supplies just the two phone
    // numbers.
    return luogoConsegna({testoConsegna(d.RAGIONE_SOCIALE), testoConsegna(d.DENOMINAZIONE_2), testoConsegna(g.INDIRIZZO), testoConsegna(g.NUMERO_CIVICO),
                  testoConsegna(g.CAP), testoConsegna(g.LOCALITA), testoConsegna(g.PROVINCIA), testoConsegna(g.NAZIONE), testoConsegna(s.TELEFO),
                  testoConsegna(s.CELLUL)});
}

LuogoConsegna LUOGO_DI_CONSEGNA(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento,
                                const REC_SEDE& sedeCliente)
{
    // Any site will do here, even the last one taken for want of a marked one. LUOGO_PREDEFINITO
    // is stricter.
    if (const auto sede = SEDE_DI_CONSEGNA(documento.CODICE_DITTA))
        return LUOGO_DELLA_SEDE(*sede);
    return LUOGO_DEL_CLIENTE(documento, datiDocumento, sedeCliente);
}

LuogoConsegna LUOGO_PREDEFINITO(const REC_DOCUMENTO& documento, const REC_DATI_DOCUMENTO& datiDocumento,
                                const REC_SEDE& sedeLegale, RigaVia via)
{
    const auto sede = SEDE_DI_CONSEGNA(documento.CODICE_DITTA);
    // The second test rejects the fallback site of SEDE_DI_CONSEGNA, so without a marked site the
    // customer's address is used. The via choice affects only a site's address.
    if (sede && sede->INTER1 == 1)
        return LUOGO_DELLA_SEDE(*sede, via);
    return LUOGO_DEL_CLIENTE(documento, datiDocumento, sedeLegale);
}

void SCRIVI_DESTINAZIONE(const QStringList& destinazione, const QStringList& resa, REC_DATI_DOCUMENTO& g)
{
    // Gives an empty text past the end of a list, so a shorter address also blanks the fields left
    // from a longer one.
    const auto riga = [](const QStringList& righe, qsizetype i) { return i < righe.size() ? righe[i] : QString(); };
    for (qsizetype i = 0; i < qsizetype(std::size(g.DESTINAZIONE)); ++i)
        g.DESTINAZIONE[i].setText(riga(destinazione, i));
    g.RESA_INDIRIZZO.setText(riga(resa, 0));
    g.RESA_NUMERO_CIVICO.setText(riga(resa, 1));
    g.RESA_CAP.setText(riga(resa, 2));
    g.RESA_LOCALITA.setText(riga(resa, 3));
    g.RESA_PROVINCIA.setText(riga(resa, 4));
    g.RESA_NAZIONE.setText(riga(resa, 5));
}

QStringList RESA_SALVATA(const REC_DATI_DOCUMENTO& g)
{
    return {g.RESA_INDIRIZZO.text(), g.RESA_NUMERO_CIVICO.text(), g.RESA_CAP.text(),
            g.RESA_LOCALITA.text(),  g.RESA_PROVINCIA.text(),     g.RESA_NAZIONE.text()};
}

bool OLTRE_LA_GIACENZA(const REC_DETTAGLIO& riga)
{
    // Free goods leave the stock too: 3 sold and 2 free need 5, so with 4 available the line is
    // over unless GIACENZA_MINIMA makes up the missing 1. Lines of type SV are exempt.
    return riga.TIPO_ARTICOLO != TIPO_ARTICOLO::SV && riga.DISPONIBILE + GIACENZA_MINIMA < riga.QUANTITA + riga.OMAGGI;
}

void OMAGGI_CON_IVA_A_TUTTE()
{
    // Works on the document's lines file as a whole; a caller that holds those lines in memory
    // must read them again to see the change.
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
    for (REC_DETTAGLIO& r : righe)
        r.IVA_OMAGGI = 1;
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
}

RiepilogoProdotti RIEPILOGO_PRODOTTI(std::vector<REC_DETTAGLIO> righe, bool conAliquota)
{
    const auto numero = [](double x) { return numeri::FORMATTA_NUMERO(0, 0, x); };
    RiepilogoProdotti out;
    out.righe << QStringLiteral("---------------------------- PRODOTTI ----------------------------");
    double prodotti = 0;
    double imponibile = 0;
    int contatore = 0;
    for (REC_DETTAGLIO& r : righe) {
        // Lines with practically no quantity are skipped before the counter moves, so the printed
        // numbers have no gaps.
        if (r.QUANTITA + r.OMAGGI <= 9e-5)
            continue;
        // Done before the lot and VAT code are tested with isEmpty(), which would take a field of
        // blanks as filled. The vector was passed by value, so the caller's lines are unchanged.
        TOGLI_SPAZI_DETTAGLIO(r);
        prodotti += r.QUANTITA + r.OMAGGI;
        // Returns lower the taxable amount but not the product count, and free goods do the
        // opposite. With 10 sold, 2 free and 3 returned at 4.00, prodotti grows by 12 and
        // imponibile by 28. More returns than sales count as zero, not as a negative amount.
        imponibile += std::max(r.QUANTITA - r.RESO, 0.0) * PREZZO_SCONTATO(r);
        QString riga = QStringLiteral(" - ") + QString::number(++contatore) + QStringLiteral(" - ")
                       + r.UNITA_MISURA.text() + QLatin1Char(' ') + numero(r.QUANTITA);
        if (r.OMAGGI > 0)
            riga += QStringLiteral(" + omaggi: ") + numero(r.OMAGGI);
        if (r.RESO > 0)
            riga += QStringLiteral(" - reso: ") + numero(r.RESO);
        riga += QStringLiteral(" cod.") + r.CODICE.text() + QStringLiteral(" - ");
        if (!r.LOTTO.text().isEmpty())
            riga += QStringLiteral(" - lotto: ") + r.LOTTO.text();
        // A zero rate is accepted when a VAT code goes with it; only the lack of both is reported.
        // One such line sets senzaAliquota for the whole summary.
        if (conAliquota && r.ALIQUOTA_IVA == 0 && r.CODICE_IVA.text().isEmpty()) {
            riga += QStringLiteral(" manca l'aliquota IVA");
            out.senzaAliquota = true;
        }
        out.righe << riga + QStringLiteral(" - ") + r.DESCRIZIONE.text();
    }
    out.righe << QStringLiteral("------------------------------------------------------------------");
    out.righe << QStringLiteral("             Numero totale prodotti: ") + numero(prodotti)
                     + QStringLiteral("       Imponibile totale € ") + numero(imponibile);
    return out;
}

QStringList RIEPILOGO_SPEDIZIONE(const REC_DOCUMENTO& t, const REC_DATI_DOCUMENTO& d, const QString& agente)
{
    // before this day (10/10/2006) the summary shows no pick-up date
    constexpr double PRIMO_GIORNO_RITIRO = 39000;
    const auto testo = [](const auto& campo) { return campo.text().trimmed(); };
    // Weights under 0.001 print as a blank instead of a zero.
    const auto peso = [](double x) { return x < 0.001 ? QStringLiteral(" ") : numeri::FORMATTA_NUMERO(0, 0, x); };
    QStringList righe;
    righe << QStringLiteral("   N° Documento: ") + QString::number(t.NUMERO) + QStringLiteral(" - del ")
                 + files::formatDayCount(t.DATA);
    // The day PRIMO_GIORNO_RITIRO itself is still shown; an earlier one, or an unset 0, prints as
    // a blank date to fill in. The time is printed in either case, and a package count under 1
    // becomes a blank.
    righe << QStringLiteral("Data e ora di spedizione: ")
                 + (d.DATA_RITIRO < PRIMO_GIORNO_RITIRO ? QStringLiteral("__/__/____")
                                                        : files::formatDayCount(d.DATA_RITIRO))
                 + QStringLiteral(" - ") + TESTO_ORA_RITIRO(d.ORA_RITIRO) + QStringLiteral(" - N° Colli: ")
                 + (d.NUMERO_COLLI < 1 ? QStringLiteral(" ") : QString::number(d.NUMERO_COLLI))
                 + QStringLiteral(" - Peso lordo ") + peso(d.PESO_LORDO) + QStringLiteral(" - Peso netto: ")
                 + peso(d.PESO_NETTO);
    righe << QStringLiteral("Destinazione merce: ");
    // Empty destination lines are skipped, so unused ones leave no bare dashes.
    for (const auto& riga : d.DESTINAZIONE)
        if (!testo(riga).isEmpty())
            righe << QStringLiteral("  - ") + testo(riga);
    righe << QStringLiteral("Aspetto esteriore dei beni: ") + testo(d.ASPETTO_BENI);
    righe << QStringLiteral("Causale: ") + testo(d.CAUSALE) + QStringLiteral(" - a mezzo: ")
                 + testo(d.TRASPORTO_A_MEZZO);
    if (!testo(d.RIFERIMENTI).isEmpty())
        righe << QStringLiteral("Riferimenti: ") + testo(d.RIFERIMENTI);
    if (!testo(d.VETTORE).isEmpty())
        righe << QStringLiteral("Vettore: ") + testo(d.VETTORE);
    // The name is supplied by the caller and appears only if the document carries an agent number.
    if (t.AGENTE > 0)
        righe << QStringLiteral("Agente: ") + agente;
    if (!testo(d.NOTE).isEmpty())
        righe << QStringLiteral("Note: ") + testo(d.NOTE);
    return righe;
}

} // namespace dati
