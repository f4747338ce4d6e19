/*
 * Builds a stock valuation as a printed list held in memory and a CSV written alongside it. The
 * caller prices a stock with VALORE_A_PREZZO, passes each row to ValutazioneStock::aggiungi, which
 * feeds both outputs and the running totals, and calls chiudi after the last row, since the totals
 * line is made from what has been added by then. The constructor of TFVALORE_STOCK lays out the
 * form that the valuations share.
 */
#include "stock/UKIT_VALORI.h"

#include "core/UGLOBALI_NUMERI.h"
#include "platform/ui/RadioGroup.h"

#include <QVBoxLayout>

namespace {

// The list's size; its rows go down to 2 line heights above the page's end.
const DisposizioneElenco DISPOSIZIONE_VALORI = [] {
    DisposizioneElenco d;
    d.corpo = 9;
    d.righeSotto = 2;
    d.rientro = 1;
    d.sinistraDalCentro = 47;
    return d;
}();

// The description is printed up to this many characters.
constexpr int DESCRIZIONE_VALORI = 125;

} // namespace

ValoreCalcolato VALORE_A_PREZZO(double giacenza, double prezzo)
{
    const double valore = giacenza * prezzo;
    // 10 at 1.5 gives 15 and true, while -2 at 5 gives -10 and false, so a negative stock does not
    // lower the total.
    if (valore > 0)
        return {numeri::ARROTONDA(valore, 2), true};
    // a negative stock at price 0 gives -0, which the CSV would write "-0,00"
    return {valore == 0 ? 0 : valore, false};
}

ValutazioneStock::ValutazioneStock(FileCsv& csv, const QString& titolo, const QString& colonnaDescrizione,
                                   const QString& colonnaValore)
    : m_csv(csv)
{
    using report::Align;
    m_elenco.disposizione = DISPOSIZIONE_VALORI;
    m_elenco.titolo = titolo;
    m_elenco.colonne = {{QStringLiteral("Codice"), 16, Align::Center, true},
                        {colonnaDescrizione, 54, Align::Center, true},
                        {QStringLiteral("U.M."), 5, Align::Center, true},
                        {QStringLiteral("Giacenza"), 10, Align::Right},
                        {colonnaValore, 10, Align::Right}};
    m_csv.intestazione({QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("U.M."),
                        QStringLiteral("Giacenza"), QStringLiteral("Valore")},
                       QStringLiteral(";;;;;;;;;;"));
}

void ValutazioneStock::aggiungi(const REC_ARTICOLO& riga, const QString& descrizioneStampata,
                                const ValoreRiga& valore)
{
    m_elenco.righe.push_back({riga.CODICE.text().trimmed(), descrizioneStampata.left(DESCRIZIONE_VALORI),
                              riga.UNITA_MISURA.text().trimmed(), numeri::FORMATTA_NUMERO(0, 0, riga.QUANTITA),
                              valore.testo});
    // The stock total takes negative rows too, while the value total takes only rows flagged
    // nelTotale, so the two sums may cover different rows.
    m_giacenza += riga.QUANTITA;
    if (valore.nelTotale)
        m_valore += valore.importo;
    // The fields follow the order of the header written in the constructor; a change to one needs
    // the same change to the other.
    m_csv.campo({riga.CODICE.trimmedBytes()})
        .campo({riga.DESCRIZIONE.trimmedBytes()})
        .campo({riga.UNITA_MISURA.trimmedBytes()})
        .numero(riga.QUANTITA, 5)
        .numero(valore.importo, 2)
        .fineRiga();
}

ElencoStock ValutazioneStock::chiudi(const QString& nota)
{
    // Three empty cells keep the totals under the fourth and fifth columns.
    m_elenco.totali = {QString(), QString(), QString(),
                       QStringLiteral("Giacenza totale:             ") + numeri::FORMATTA_NUMERO(0, 0, m_giacenza),
                       numeri::FORMATTA_NUMERO(0, 2, m_valore)};
    if (!nota.isEmpty())
        m_elenco.nota = NotaElenco{3, nota};
    return m_elenco;
}

TFVALORE_STOCK::TFVALORE_STOCK(Impostazioni impostazioni)
    : TFELENCO_STOCK({.nomeForm = std::move(impostazioni.nomeForm),
                      .nomeCsv = std::move(impostazioni.nomeCsv),
                      .pagina = std::move(impostazioni.pagina),
                      .nomeAbbandona = "BABBAN",
                      .fuocoApri = ui::Focus::Takes,
                      .tornaAlPrimoCampo = false})
    , BABBAN(BABBANDONA)
    , m_colonnaCampi(new QFormLayout)
{
    // The members moved into the base are no longer usable here; tipi and tipoIniziale were left
    // whole for these lines.
    RTIPO = ui::named(new ui::RadioGroup(QString(), impostazioni.tipi, 1, this), "RTIPO");
    RTIPO->setItemIndex(impostazioni.tipoIniziale);
    // Added still empty, so that a derived constructor, which runs later, fills it above RTIPO.
    campi()->addLayout(m_colonnaCampi.layout());
    campi()->addWidget(RTIPO);
}
