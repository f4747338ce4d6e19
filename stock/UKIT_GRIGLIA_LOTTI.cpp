/*
 * Offers stock lots for choice and carries each typed quantity through the grid, the view file and
 * the list file. `filtra` reads the list, writes the matching lots into the view and remembers the
 * list place of each view row. A key in the quantity column then goes through `prendi`, and the
 * change callback copies the row's quantity to that place. The list is the lasting copy and the
 * view is rebuilt from it at each filter, so `filtra` has to run before an edit can reach the
 * list.
 */
#include "stock/UKIT_GRIGLIA_LOTTI.h"

#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StringGrid.h"

#include <string>
#include <unordered_map>

QString TESTO_QUANTITA_LOTTO(double quantita, double minimoMostrato)
{
    return quantita < minimoMostrato ? QString() : numeri::FORMATTA_NUMERO(0, 0, quantita);
}

namespace {

// Code and lot, trimmed: the key by which a row finds its lot in the list.
std::string chiaveLotto(const REC_ARTICOLO& r)
{
    std::string chiave(r.CODICE.trimmedBytes());
    // The zero byte keeps the two parts apart: code "AB" with lot "C" and code "A" with lot "BC"
    // would otherwise give the same key.
    chiave += '\0';
    chiave += r.LOTTO.trimmedBytes();
    return chiave;
}

} // namespace

std::vector<REC_ARTICOLO> LOTTI_OFFERTI(const QString& percorsoGiacenze,
                                        const std::function<bool(const REC_ARTICOLO&)>& offerto)
{
    dati::IndiceCodifiche codifiche;
    std::vector<REC_ARTICOLO> lotti;
    for (REC_ARTICOLO lotto : files::readRecords<REC_ARTICOLO>(percorsoGiacenze)) {
        if (!offerto(lotto))
            continue;
        if (const REC_ARTICOLO* articolo = codifiche.articolo(lotto.CODICE.trimmedBytes()))
            lotto.DESCRIZIONE = articolo->DESCRIZIONE;
        dati::RIEMPI(lotto);
        // The stock is saved in VALORE1 before QUANTITA is cleared for the quantity taken; the
        // other way round it would be lost. A lot with 12 in stock leaves here with VALORE1 12 and
        // QUANTITA 0.
        lotto.VALORE1 = lotto.QUANTITA;
        lotto.QUANTITA = 0;
        lotti.push_back(lotto);
    }
    return lotti;
}

std::vector<REC_ARTICOLO> FILTRA_LOTTI(const std::vector<REC_ARTICOLO>& lotti, const QString& filtro)
{
    const QString testo = filtro.trimmed();
    if (!(testo > QLatin1String("!")))
        return lotti;
    std::vector<REC_ARTICOLO> scelti;
    for (const REC_ARTICOLO& l : lotti) {
        if (l.DESCRIZIONE.text().toUpper().contains(testo) || l.CODICE.text().contains(testo))
            scelti.push_back(l);
    }
    return scelti;
}

GrigliaLotti::GrigliaLotti(ui::StringGrid* griglia, ImpostazioniGrigliaLotti impostazioni, QWidget* dopoUltimaRiga)
    : m_impostazioni(std::move(impostazioni))
{
    std::vector<ColonnaGriglia<REC_ARTICOLO>> colonne = m_impostazioni.colonneFisse;
    // Copied for the display function, which needs nothing else. The edit function and the change
    // callback below capture `this` instead, so the object must stay at its address while its grid
    // is in use.
    const auto preso = m_impostazioni.preso;
    const double minimo = m_impostazioni.minimoMostrato;
    colonne.push_back({m_impostazioni.titoloQuantita, m_impostazioni.larghezzaQuantita,
                       [preso, minimo](const REC_ARTICOLO& r) { return TESTO_QUANTITA_LOTTO(r.*preso, minimo); },
                       [this](REC_ARTICOLO& r, const QString& testo) { return prendi(r, testo); }, 0});
    m_griglia.emplace(griglia, std::move(colonne), m_impostazioni.lunghezzaMassima, dopoUltimaRiga,
                      m_impostazioni.rifiuto);
    m_griglia->impostaDopoCambio([this](int, int riga, bool presa) {
        // The list follows the row first, also after a refusal, because the row has then gone back
        // to its earlier quantity. The callbacks that come after find list and view in agreement.
        riportaNellElenco(riga);
        if (presa && m_dopoPresa && riga >= 1 && riga <= m_griglia->righe())
            m_dopoPresa(m_griglia->record(riga));
        if (m_dopoCambio)
            m_dopoCambio(riga);
    });
}

bool GrigliaLotti::prendi(REC_ARTICOLO& riga, const QString& testo) const
{
    const double quantita = numeri::TESTO_A_REALE(testo, m_impostazioni.decimali);
    // With 10 available and the default tolerance, 10 passes and 12 is refused since 10.00001 <
    // 12. A refusal returns before `preso` is written.
    if (riga.*m_impostazioni.disponibile + m_impostazioni.tolleranza < quantita) {
        ui::information(QStringLiteral("Quantità superiore alla giacenza"));
        return false;
    }
    riga.*m_impostazioni.preso = quantita;
    return true;
}

void GrigliaLotti::filtra(const QString& filtro, const std::function<bool(const REC_ARTICOLO&)>& ammesso)
{
    const std::vector<REC_ARTICOLO> elenco = files::readRecords<REC_ARTICOLO>(m_impostazioni.elenco);
    // A row's quantity goes to the first lot of the list with its code and lot.
    std::unordered_map<std::string, std::int64_t> primo;
    // emplace keeps the first place of a key: the same code and lot at places 2 and 5 stay at 2.
    // The rows below are taken from this same list, so `at` finds each of their keys.
    for (std::size_t i = 0; i < elenco.size(); ++i)
        primo.emplace(chiaveLotto(elenco[i]), static_cast<std::int64_t>(i));
    std::vector<REC_ARTICOLO> righe = FILTRA_LOTTI(elenco, filtro);
    if (ammesso)
        std::erase_if(righe, [&](const REC_ARTICOLO& r) { return !ammesso(r); });
    // Rebuilt together with the view and before the grid loads it, so element n - 1 belongs to
    // view row n.
    m_postoNellElenco.clear();
    for (const REC_ARTICOLO& r : righe)
        m_postoNellElenco.push_back(primo.at(chiaveLotto(r)));
    files::writeRecords(m_impostazioni.video, righe);
    m_griglia->carica(m_impostazioni.video);
}

void GrigliaLotti::riportaNellElenco(int riga)
{
    if (riga < 1 || riga > static_cast<int>(m_postoNellElenco.size()))
        return;
    const double quantita = m_griglia->record(riga).*m_impostazioni.preso;
    try {
        files::RecordFile<REC_ARTICOLO> elenco(m_impostazioni.elenco);
        const std::int64_t posto = m_postoNellElenco[static_cast<std::size_t>(riga - 1)];
        REC_ARTICOLO lotto = elenco.read(posto);
        // The callback also runs when the quantity has not changed; the comparison spares a write
        // to the list.
        if (lotto.*m_impostazioni.preso == quantita)
            return;
        lotto.*m_impostazioni.preso = quantita;
        elenco.write(posto, lotto);
    } catch (const files::FileError& e) {
        ui::runtimeError(e.message());
    }
}
