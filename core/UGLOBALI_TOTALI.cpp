#include "UGLOBALI_TOTALI.h"

#include "UGLOBALI_CARTELLE.h"
#include "UGLOBALI_DETTAGLI.h"
#include "UGLOBALI_DOCUMENTI.h"
#include "UGLOBALI_NUMERI.h"
#include "UGLOBALI_REGISTRI.h"

#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

using numeri::ARROTONDA;
using dati::EsitoTotali;
using dati::Totali;

constexpr int LARGHEZZA_CODICI_ESENTI = 20;
constexpr int LARGHEZZA_RIGA = 80;    // position, code, lot, description, returns
constexpr int LARGHEZZA_IMPORTI = 27; // quantity, price and rate, closed by "|"

QString numero(double x)
{
    return numeri::FORMATTA_NUMERO(0, 0, x);
}

QString colonna(const QString& testo, int larghezza)
{
    return testo.left(larghezza).leftJustified(larghezza, QLatin1Char(' '));
}

template <std::size_t N>
QString testo(const files::ShortString<N>& campo)
{
    return files::fromCp1252(campo.trimmedBytes());
}

// The deductible percentages count only on the lines a purchase keeps in its
// register folder: while a purchase is edited its lines are in CARTELLA_TEMP. The
// folder itself is what tells, so an installation path that happens to contain a
// register's name changes nothing.
bool righeDiUnAcquisto(const QString& percorso)
{
    const QString cartella = QFileInfo(percorso).dir().dirName();
    return std::any_of(CARTELLE_ACQUISTI.begin(), CARTELLE_ACQUISTI.end(),
                       [&](const QString& c) { return cartella.compare(c, Qt::CaseInsensitive) == 0; });
}

std::optional<std::vector<REC_DETTAGLIO>> leggiRighe(const QString& percorso)
{
    try {
        const files::RecordFile<REC_DETTAGLIO> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
        if (!f.exists())
            return std::nullopt;
        return f.readAll();
    } catch (const files::FileError&) {
        return std::nullopt;
    }
}

// The slot of a positive rate: the first taken slot within 1e-4 of it, or else
// the first free one, which takes the rate; 0 when all five are taken by others.
int slotDellAliquota(ValoriPerAliquota& aliquote, double aliquota)
{
    for (int s = 1; s <= SLOT_ALIQUOTE; ++s) {
        if (aliquote[s] == 0) {
            aliquote[s] = aliquota;
            return s;
        }
        if (std::abs(aliquote[s] - aliquota) < 1e-4)
            return s;
    }
    return 0;
}

// A line's numbers as they are counted: net price, and quantity and gifts after
// the returns.
struct RigaNetta {
    double prezzo;
    double quantita;
    double omaggi;
    double reso;
};

RigaNetta nettaDi(const REC_DETTAGLIO& r)
{
    double prezzo = r.PREZZO;
    if (r.SCONTO1 + r.SCONTO2 > 1e-4)
        prezzo = (100 - r.SCONTO1) * prezzo * (100 - r.SCONTO2) / 10000;
    const dati::QuantitaResa q = dati::QUANTITA_DOPO_RESO(r);
    return {ARROTONDA(prezzo, 10), q.quantita, q.omaggi, q.reso};
}

// RIGA_TOTALI: 107 characters, the line's identity in the first 80, its amounts
// in the last 27.
QString RIGA_TOTALI(int posizione, const REC_DETTAGLIO& r, const RigaNetta& n)
{
    QString riga = numero(posizione) + QLatin1Char(' ') + testo(r.CODICE) + QLatin1Char(' ') + testo(r.LOTTO)
        + QLatin1Char(' ') + testo(r.DESCRIZIONE);
    if (n.reso > 9e-6)
        riga += QStringLiteral(" reso ") + numero(n.reso);
    QString importi = QStringLiteral(" | ") + numero(n.quantita) + QStringLiteral(" x ") + numero(n.prezzo);
    if (r.ALIQUOTA_IVA > 1e-4)
        importi += QStringLiteral(" + IVA ") + numero(r.ALIQUOTA_IVA) + QLatin1Char('%');
    else
        importi += QLatin1Char(' ') + testo(r.CODICE_IVA).left(10);
    return colonna(riga, LARGHEZZA_RIGA) + colonna(importi, LARGHEZZA_IMPORTI - 1) + QLatin1Char('|');
}

// The sentence that refuses a document; `documento` names it ("IL DOCUMENTO").
QString testoTroppeAliquote(const QString& documento, double sesta)
{
    return QStringLiteral("%1 HA PIÙ DI CINQUE ALIQUOTE IVA DIVERSE (LA SESTA È %2%): NON È POSSIBILE CALCOLARNE "
                          "I TOTALI")
        .arg(documento, numero(sesta));
}

Totali nonCalcolati(EsitoTotali esito, const QString& messaggio = {}, double sesta = 0)
{
    Totali t;
    t.esito = esito;
    t.messaggio = messaggio;
    t.sestaAliquota = sesta;
    return t;
}

// Rounds the slots and sums them into the three outputs. VAT is computed once
// per rate on the rounded slot taxable, never line by line.
void chiudiTotali(Totali& t, bool splitPayment)
{
    for (int s = 1; s <= SLOT_ESENTI; ++s) {
        t.IMPONIBILE_DETRAIBILE[s] = ARROTONDA(t.IMPONIBILE_DETRAIBILE[s], 2);
        t.IVA_DETRAIBILE[s] = ARROTONDA(t.IVA_DETRAIBILE[s], 2);
        t.IMPONIBILE_ALIQUOTA[s] = ARROTONDA(t.IMPONIBILE_ALIQUOTA[s], 2);
    }
    t.totale = t.IMPONIBILE_ALIQUOTA[SLOT_ESENTI];
    for (int s = 1; s <= SLOT_ALIQUOTE; ++s) {
        t.imponibile += t.IMPONIBILE_ALIQUOTA[s];
        if (t.IMPONIBILE_ALIQUOTA[s] != 0) {
            t.IVA_ALIQUOTA[s] = ARROTONDA(t.IMPONIBILE_ALIQUOTA[s] * t.ALIQUOTA[s] / 100, 2);
            t.totale += t.IMPONIBILE_ALIQUOTA[s];
            t.iva += t.IVA_ALIQUOTA[s];
            if (!splitPayment)
                t.totale += t.IVA_ALIQUOTA[s];
        }
    }
    // the customer pays the VAT of the gifts that bear it, not their value
    t.IMPONIBILE_OMAGGI = ARROTONDA(t.IMPONIBILE_OMAGGI, 2);
    t.totale -= t.IMPONIBILE_OMAGGI;
}

bool splitPayment(const QString& esigibilitaIva)
{
    return esigibilitaIva.trimmed() == QLatin1Char(ESIGIBILITA_IVA::SPLIT);
}

// Which lines count: all of them, or those booked to one account (a purchase
// account within 9e-5 above 0, or a sales account likewise).
struct ContiContati {
    bool tutte = true;
    double contoAcquisti = 0;
    double contoVendite = 0;

    bool conta(const REC_DETTAGLIO& r) const
    {
        return tutte || (contoAcquisti > 0 && std::abs(r.CONTO_ACQUISTI - contoAcquisti) < 9e-5)
            || (contoVendite > 0 && std::abs(r.CONTO_VENDITE - contoVendite) < 9e-5);
    }
};

constexpr ContiContati TUTTE_LE_RIGHE{};

ContiContati righeDeiConti(double contoAcquisti, double contoVendite)
{
    return {false, contoAcquisti, contoVendite};
}

// The one computation behind every totals routine: the lines `conti` counts,
// each written into the trace when there is one.
Totali sommaRighe(std::span<const REC_DETTAGLIO> righe, bool acquisto, bool split, const ContiContati& conti,
                  files::TextWriter* traccia)
{
    Totali t;
    std::string codiciEsenti; // Windows-1252: one byte a character
    int posizione = 0;
    for (const REC_DETTAGLIO& r : righe) {
        ++posizione;
        if (!(r.QUANTITA > 0 || r.OMAGGI > 0) || !conti.conta(r))
            continue;

        int slot = SLOT_ESENTI;
        if (r.ALIQUOTA_IVA > 0) {
            slot = slotDellAliquota(t.ALIQUOTA, r.ALIQUOTA_IVA);
            if (slot == 0)
                return nonCalcolati(EsitoTotali::TROPPE_ALIQUOTE,
                                    testoTroppeAliquote(QStringLiteral("IL DOCUMENTO"), r.ALIQUOTA_IVA),
                                    r.ALIQUOTA_IVA);
        } else if (codiciEsenti.size() < LARGHEZZA_CODICI_ESENTI) {
            codiciEsenti.append(r.CODICE_IVA.trimmedBytes()).push_back(' ');
        }

        const RigaNetta n = nettaDi(r);
        t.IMPONIBILE_ALIQUOTA[slot] += n.prezzo * n.quantita;
        if (r.IVA_OMAGGI == 1 && n.omaggi > 0) {
            t.IMPONIBILE_ALIQUOTA[slot] += n.prezzo * n.omaggi;
            t.IMPONIBILE_OMAGGI += n.prezzo * n.omaggi;
        }
        if (acquisto && r.PERC_DEDUCIBILE < 100.00001) {
            const double quota = ARROTONDA(n.prezzo * n.quantita * (100 - r.PERC_DEDUCIBILE) / 100, 5);
            t.IMPONIBILE_DETRAIBILE[slot] += quota;
            t.IVA_DETRAIBILE[slot] += ARROTONDA(quota * r.ALIQUOTA_IVA / 100, 5);
        }
        if (traccia)
            traccia->line(RIGA_TOTALI(posizione, r, n));
    }
    t.CODICI_ESENTI = files::fromCp1252(std::string_view(codiciEsenti).substr(0, LARGHEZZA_CODICI_ESENTI));
    chiudiTotali(t, split);
    return t;
}

QString percorsoTraccia()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.TXT"));
}

// The totals of lines with the trace rewritten, left empty when
// nothing is computed.
Totali conTraccia(std::span<const REC_DETTAGLIO> righe, bool acquisto, const QString& esigibilitaIva,
                  const ContiContati& conti)
{
    files::TextWriter traccia;
    Totali t = sommaRighe(righe, acquisto, splitPayment(esigibilitaIva), conti, &traccia);
    if (!t.calcolati())
        traccia = {};
    traccia.save(percorsoTraccia());
    return t;
}

// The totals of a lines file, with the trace rewritten on every call and left
// empty when nothing is computed.
Totali calcola(const QString& percorso, const QString& esigibilitaIva, const ContiContati& conti)
{
    const auto righe = leggiRighe(percorso);
    if (!righe) {
        files::TextWriter().save(percorsoTraccia());
        return nonCalcolati(EsitoTotali::FILE_ILLEGGIBILE);
    }
    return conTraccia(*righe, righeDiUnAcquisto(percorso), esigibilitaIva, conti);
}

bool applicaTotali(const Totali& t, double& totale, double& imponibile, double& iva)
{
    ALIQUOTA = t.ALIQUOTA;
    IMPONIBILE_ALIQUOTA = t.IMPONIBILE_ALIQUOTA;
    IVA_ALIQUOTA = t.IVA_ALIQUOTA;
    IMPONIBILE_DETRAIBILE = t.IMPONIBILE_DETRAIBILE;
    IVA_DETRAIBILE = t.IVA_DETRAIBILE;
    IMPONIBILE_OMAGGI = t.IMPONIBILE_OMAGGI;
    CODICI_ESENTI = t.CODICI_ESENTI;
    totale = t.totale;
    imponibile = t.imponibile;
    iva = t.iva;
    if (!t.messaggio.isEmpty())
        ui::information(t.messaggio);
    return t.calcolati();
}

// A report that meets a document it cannot total stops, naming the document.
Totali totaliDaStampare(const REC_DOCUMENTO& documento, std::span<const REC_DETTAGLIO> righe, bool acquisto,
                        const ContiContati& conti)
{
    Totali t = sommaRighe(righe, acquisto, documento.ESIGIBILITA_IVA.trimmedBytes() == std::string_view("S"), conti,
                          nullptr);
    if (!t.calcolati())
        throw TotaliRifiutati(documento, t.sestaAliquota);
    return t;
}

} // namespace

// "IL DOCUMENTO N. 12 DEL 15/03/2024 (RIF. A/7) DI BIRRERIA CENTRALE HA PIÙ DI ..."
QString TotaliRifiutati::testo(const REC_DOCUMENTO& documento, double sestaAliquota)
{
    QString chi = QStringLiteral("IL DOCUMENTO N. %1 DEL %2").arg(documento.NUMERO).arg(files::formatDayCount(documento.DATA));
    if (!documento.RIFERIMENTO.trimmedBytes().empty())
        chi += QStringLiteral(" (RIF. %1)").arg(::testo(documento.RIFERIMENTO));
    if (!documento.RAGIONE_SOCIALE.trimmedBytes().empty())
        chi += QStringLiteral(" DI ") + ::testo(documento.RAGIONE_SOCIALE);
    return testoTroppeAliquote(chi, sestaAliquota) + QStringLiteral(": L'ELABORAZIONE È INTERROTTA");
}

TotaliRifiutati::TotaliRifiutati(const REC_DOCUMENTO& documento, double sestaAliquota)
    : TotaliRifiutati(testo(documento, sestaAliquota))
{
}

TotaliRifiutati::TotaliRifiutati(const QString& messaggio)
    : std::runtime_error(messaggio.toStdString())
    , m_messaggio(messaggio)
{
}

namespace dati {

QuantitaResa QUANTITA_DOPO_RESO(const REC_DETTAGLIO& r)
{
    QuantitaResa q{numeri::ARROTONDA(r.QUANTITA, 5), numeri::ARROTONDA(r.OMAGGI, 5), numeri::ARROTONDA(r.RESO, 5)};
    if (q.reso > 9e-6) {
        q.quantita -= q.reso;
        // returns beyond the quantity sold come off the gifts
        if (q.quantita < 0) {
            q.omaggi = std::max(0.0, q.omaggi + q.quantita);
            q.quantita = 0;
        }
        q.quantita = numeri::ARROTONDA(q.quantita, 5);
        q.omaggi = numeri::ARROTONDA(q.omaggi, 5);
    }
    return q;
}

Totali CALCOLA_TOTALI(const QString& percorso, const QString& esigibilitaIva)
{
    return calcola(percorso, esigibilitaIva, TUTTE_LE_RIGHE);
}

Totali CALCOLA_TOTALI_PERIODO(const QString& percorso, const QString& esigibilitaIva, double contoAcquisti,
                              double contoVendite)
{
    return calcola(percorso, esigibilitaIva, righeDeiConti(contoAcquisti, contoVendite));
}

Totali CALCOLA_TOTALI_DELLE_RIGHE(std::span<const REC_DETTAGLIO> righe, const QString& percorso,
                                  const QString& esigibilitaIva)
{
    return conTraccia(righe, righeDiUnAcquisto(percorso), esigibilitaIva, TUTTE_LE_RIGHE);
}

Totali TOTALI_RIGHE(std::span<const REC_DETTAGLIO> righe, const QString& esigibilitaIva, bool acquisto)
{
    return sommaRighe(righe, acquisto, splitPayment(esigibilitaIva), TUTTE_LE_RIGHE, nullptr);
}

Totali TOTALI_RIGHE_PERIODO(std::span<const REC_DETTAGLIO> righe, const QString& esigibilitaIva, bool acquisto,
                            double contoAcquisti, double contoVendite)
{
    return sommaRighe(righe, acquisto, splitPayment(esigibilitaIva), righeDeiConti(contoAcquisti, contoVendite),
                      nullptr);
}

Totali TOTALI_DEL_DOCUMENTO(const REC_DOCUMENTO& documento, std::span<const REC_DETTAGLIO> righe, bool acquisto)
{
    return totaliDaStampare(documento, righe, acquisto, TUTTE_LE_RIGHE);
}

Totali TOTALI_DEL_DOCUMENTO_PERIODO(const REC_DOCUMENTO& documento, std::span<const REC_DETTAGLIO> righe,
                                    bool acquisto, double contoAcquisti, double contoVendite)
{
    return totaliDaStampare(documento, righe, acquisto, righeDeiConti(contoAcquisti, contoVendite));
}

double DOVUTO_AL_FORNITORE(const Totali& totali, const QString& esigibilitaIva, double onere, double ritenuta)
{
    // the VAT of a reverse charge is self-assessed, never paid to the supplier
    const bool inversione = esigibilitaIva.trimmed() == QLatin1Char(ESIGIBILITA_IVA::REVERSE);
    return totali.totale - (inversione ? totali.iva : 0) + onere - ritenuta;
}

} // namespace dati

bool CALCOLA_TOTALI(const QString& percorso, const QString& esigibilitaIva, double& totale, double& imponibile,
                    double& iva)
{
    return applicaTotali(dati::CALCOLA_TOTALI(percorso, esigibilitaIva), totale, imponibile, iva);
}

bool CALCOLA_TOTALI_PERIODO(const QString& percorso, const QString& esigibilitaIva, double& totale,
                            double contoAcquisti, double contoVendite, double& imponibile, double& iva)
{
    return applicaTotali(dati::CALCOLA_TOTALI_PERIODO(percorso, esigibilitaIva, contoAcquisti, contoVendite), totale,
                         imponibile, iva);
}
