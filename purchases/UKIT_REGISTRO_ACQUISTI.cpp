#include "purchases/UKIT_REGISTRO_ACQUISTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_REGISTRI.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <span>
#include <string_view>
#include <unordered_map>

namespace registro_acquisti {

constexpr std::int32_t PRIMO_TIPO = 12;  // deferred supplier invoices
constexpr std::int32_t ULTIMO_TIPO = 16; // supplier credit notes
constexpr std::int32_t NOTA_CREDITO = 16;

// A document of the work list with its totals, taken as its lines were read.
struct Voce {
    REC_DOCUMENTO documento; // as stored, TIPO_ORIGINE its register's kind
    int sezione = 0;
    dati::Totali totali;
};

// Whether `l` comes after `r` in the register: a later date, or the same date
// (within 0.1 day) and a higher number.
bool successivo(const REC_DOCUMENTO& l, const REC_DOCUMENTO& r)
{
    return l.DATA > r.DATA || (std::abs(l.DATA - r.DATA) < 0.1 && l.NUMERO > r.NUMERO);
}

// Whether two neighbours stand in an order where the first record later than
// any record is found by halving: by date, then number, dates that differ
// differing by 0.1 day at least (so that "within 0.1 day" means "equal").
bool inOrdine(const REC_DOCUMENTO& a, const REC_DOCUMENTO& b)
{
    return (a.DATA < b.DATA && b.DATA - a.DATA >= 0.1) || (a.DATA == b.DATA && a.NUMERO <= b.NUMERO);
}

// The work list kept in order as records arrive: kind 12 appended as read, the
// others before the first record later than them (after those of the same date
// and number). While every record stands inOrdine after the one before, "later
// than the record" is false up to a point of the list and true from there on,
// and that point is found by halving; otherwise it is looked for from the first.
// The list holds the places of records that stay where they are.
class ElencoOrdinato {
public:
    void aggiungi(const Voce* voce)
    {
        if (!m_voci.empty() && !inOrdine(m_voci.back()->documento, voce->documento))
            m_ordinato = false;
        m_voci.push_back(voce);
    }

    void inserisci(const Voce* voce)
    {
        const REC_DOCUMENTO& r = voce->documento;
        const auto successivoDiR = [&r](const Voce* l) { return successivo(l->documento, r); };
        const auto posto = m_ordinato
            ? std::partition_point(m_voci.begin(), m_voci.end(), [&](const Voce* l) { return !successivoDiR(l); })
            : std::find_if(m_voci.begin(), m_voci.end(), successivoDiR);
        const auto nuovo = m_voci.insert(posto, voce);
        if (m_ordinato
            && ((nuovo != m_voci.begin() && !inOrdine((*std::prev(nuovo))->documento, r))
                || (std::next(nuovo) != m_voci.end() && !inOrdine(r, (*std::next(nuovo))->documento))))
            m_ordinato = false;
    }

    const std::vector<const Voce*>& voci() const { return m_voci; }

private:
    std::vector<const Voce*> m_voci;
    bool m_ordinato = true;
};

dati::Totali totaliDi(const REC_DOCUMENTO& d, std::span<const REC_DETTAGLIO> righe, const std::optional<double>& conto)
{
    if (conto)
        return dati::TOTALI_DEL_DOCUMENTO_PERIODO(d, righe, true, *conto, 0);
    return dati::TOTALI_DEL_DOCUMENTO(d, righe, true);
}

// The rows and totals of every section in one pass over each list: a section's
// rows in the order of the period, its progressive numbers after the earlier
// documents of its own; a document of no section counts in none.
void calcolaSezioni(std::array<dati::SezioneAcquisti, dati::NUMERO_SEZIONI_ACQUISTI>& sezioni,
                    const std::vector<const Voce*>& periodo, const std::vector<const Voce*>& precedenti,
                    const std::optional<double>& conto)
{
    const auto sezioneDi = [&](const Voce& v) -> dati::SezioneAcquisti* {
        return v.sezione >= 0 && v.sezione < dati::NUMERO_SEZIONI_ACQUISTI ? &sezioni[std::size_t(v.sezione)] : nullptr;
    };
    std::array<int, dati::NUMERO_SEZIONI_ACQUISTI> progressivo{};
    for (const Voce* v : precedenti)
        if (sezioneDi(*v))
            ++progressivo[std::size_t(v->sezione)];
    for (const Voce* p : periodo) {
        const Voce& v = *p;
        dati::SezioneAcquisti* sezione = sezioneDi(v);
        if (!sezione)
            continue;
        const dati::Totali& t = v.totali;
        if (conto && std::abs(t.totale) < 0.0001)
            continue;
        dati::RigaRegistroAcquisti& riga = sezione->righe.emplace_back();
        riga.importi = dati::IMPORTI_DOCUMENTO(t, v.documento.TIPO_ORIGINE == NOTA_CREDITO, sezione->COLONNE_ALIQUOTA,
                                               &sezione->senzaColonna);
        sezione->periodo.somma(riga.importi);
        riga.documento = v.documento;
        riga.progressivo = ++progressivo[std::size_t(v.sezione)];
        riga.codiciEsenti = t.CODICI_ESENTI.trimmed();
        riga.colonne = sezione->COLONNE_ALIQUOTA;
    }
    for (const Voce* v : precedenti) {
        if (dati::SezioneAcquisti* sezione = sezioneDi(*v))
            sezione->riporto.somma(dati::IMPORTI_DOCUMENTO(v->totali, v->documento.TIPO_ORIGINE == NOTA_CREDITO,
                                                           sezione->COLONNE_ALIQUOTA, &sezione->senzaColonna));
    }
}

QString importo(double x)
{
    return numeri::FORMATTA_NUMERO(0, 2, x);
}

} // namespace registro_acquisti

namespace dati {

std::optional<std::int32_t> AreeFornitori::area(std::int32_t fornitore)
{
    const auto trovata = m_aree.find(fornitore);
    if (trovata != m_aree.end())
        return trovata->second;
    std::optional<std::int32_t> area;
    if (const std::optional<REC_SEDE> sede = dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(fornitore)))
        area = sede->AREASO;
    m_aree.emplace(fornitore, area);
    return area;
}

int SEZIONE_ACQUISTO(const REC_DOCUMENTO& d, AreeFornitori& aree)
{
    int sezione = NAZIONALI;
    if (d.PAESE_IVA.trimmedBytes() != "IT") {
        if (const std::optional<std::int32_t> area = aree.area(d.CODICE_DITTA))
            sezione = *area;
    }
    if (sezione == NAZIONALI && d.ESIGIBILITA_IVA.trimmedBytes() == "R")
        sezione = REVERSE_CHARGE;
    return sezione;
}

QString SUFFISSO_SEZIONE_ACQUISTI(int sezione)
{
    static const char* const suffissi[NUMERO_SEZIONI_ACQUISTI] = {
        " - fornitori nazionali", " - fornitori intra CEE e San Marino", " - fornitori extra Unione Europea ",
        " - fornitori in Reverse Charge"};
    return QString::fromLatin1(suffissi[std::clamp(sezione, 0, NUMERO_SEZIONI_ACQUISTI - 1)]);
}

RegistroAcquisti CALCOLA_REGISTRO_ACQUISTI(double dal, double al, std::optional<double> conto)
{
    using namespace registro_acquisti;
    std::vector<Registro> cartelle;
    for (std::int32_t tipo = PRIMO_TIPO; tipo <= ULTIMO_TIPO; ++tipo)
        cartelle.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    dati::AreeFornitori aree;
    std::deque<Voce> voci; // where they stay while the lists point at them
    ElencoOrdinato periodo;
    std::vector<const Voce*> precedenti;
    // Each document totalled as its lines are read: the lines are not kept.
    PER_OGNI_DOCUMENTO(
        files::dateFromDayCount(dal).year(), cartelle,
        [&](const DocumentoRegistro& letto) {
            Voce& v = voci.emplace_back(Voce{letto.documento, 0, totaliDi(letto.documento, letto.righe, conto)});
            v.documento.TIPO_ORIGINE = letto.registro;
            v.sezione = dati::SEZIONE_ACQUISTO(v.documento, aree);
            if (v.documento.DATA < dal)
                precedenti.push_back(&v);
            else if (letto.registro == PRIMO_TIPO)
                periodo.aggiungi(&v);
            else
                periodo.inserisci(&v);
        },
        [al](const REC_DOCUMENTO& d) { return d.DATA <= al; });

    RegistroAcquisti r;
    r.dal = dal;
    r.al = al;
    r.ACQ_UISTI.reserve(periodo.voci().size());
    for (const Voce* v : periodo.voci())
        r.ACQ_UISTI.push_back(v->documento);
    r.ACQ_PREC.reserve(precedenti.size());
    for (const Voce* v : precedenti)
        r.ACQ_PREC.push_back(v->documento);
    for (int s = 0; s < NUMERO_SEZIONI_ACQUISTI; ++s)
        r.sezioni[std::size_t(s)].sezione = s;
    calcolaSezioni(r.sezioni, periodo.voci(), precedenti, conto);
    return r;
}

void SCRIVI_FILE_REGISTRO_ACQUISTI(const RegistroAcquisti& registro)
{
    ESEGUI_IN_UNITA(QStringLiteral("REGISTRO ACQUISTI"), [&] {
        files::writeRecords(FILE_TEMP(QStringLiteral("ACQ_UISTI.DAT")), registro.ACQ_UISTI);
        files::writeRecords(FILE_TEMP(QStringLiteral("ACQ_PREC.DAT")), registro.ACQ_PREC);
    });
}

QString AVVISO_ALIQUOTE_SENZA_COLONNA(const RegistroAcquisti& registro)
{
    using registro_acquisti::importo;
    QStringList righe;
    for (const SezioneAcquisti& s : registro.sezioni) {
        if (s.senzaColonna.empty())
            continue;
        righe << (QStringLiteral("Registro acquisti e spese") + SUFFISSO_SEZIONE_ACQUISTI(s.sezione)).trimmed()
                + QStringLiteral(": le colonne delle aliquote sono già tutte occupate, gli importi seguenti non "
                                 "compaiono in nessuna colonna né nei totali delle colonne (sono compresi nei totali "
                                 "dei documenti):");
        for (const AliquotaSenzaColonna& a : s.senzaColonna)
            righe << QStringLiteral("  aliquota %1%: imponibile %2, I.V.A. %3")
                         .arg(numeri::FORMATTA_NUMERO(0, 0, a.aliquota), importo(a.imponibile), importo(a.iva));
    }
    return righe.join(QLatin1Char('\n'));
}

} // namespace dati
