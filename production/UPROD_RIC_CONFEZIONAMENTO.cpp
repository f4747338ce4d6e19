/*
 * Turns the head of a packaging into the lines of its card and opens them in the preview. The head
 * gives date, lot, expiry and note, its code leads to the pack article, and its component
 * movements fill two sections. They are read once and walked twice, so that each lands in exactly
 * one section: type CN under the materials, the others under the products.
 */
#include "production/UPROD_RIC_CONFEZIONAMENTO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"

std::vector<RigaScheda> RIGHE_SCHEDA_CONFEZIONAMENTO(const REC_ARTICOLO& testa)
{
    const dati::IndiceCodifiche articoli;
    const REC_ARTICOLO* confezione = articoli.articolo(testa.CODICE.trimmedBytes());
    if (!confezione)
        return {};
    std::vector<RigaScheda> righe{
        {QStringLiteral("Confezioneamento del ") + files::formatDayCount(testa.DATA) + QStringLiteral(", di n° ")
             + numeri::FORMATTA_NUMERO(0, 0, testa.QUANTITA) + QStringLiteral(", ") + confezione->CODICE.text().trimmed()
             + QStringLiteral(", ") + confezione->DESCRIZIONE.text().trimmed(),
         0},
        {QStringLiteral("lotto ") + testa.LOTTO.text().trimmed() + QStringLiteral("   ---   data di scadenza ")
             + files::formatDayCount(testa.SCADENZA),
         2}};
    const QString nota = testa.DESCRIZIONE.text().trimmed();
    if (!nota.isEmpty())
        righe.push_back({QStringLiteral("note: ") + nota, 2, true});
    righe.push_back({QStringLiteral("------------------ Prodotti contenuti nella confezione -----------------------"), 2});
    const auto componenti = RIGHE_DELLA_TESTA(
        testa, [](const REC_ARTICOLO& m) { return m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI; });
    // Without the component movements the card ends here, with the heading of the products and
    // nothing under it.
    if (!componenti)
        return righe;
    for (const REC_ARTICOLO& m : *componenti) {
        if (m.TIPO_ARTICOLO != TIPO_ARTICOLO::CN)
            righe.push_back({RIGA_MOVIMENTO_SCHEDA(m, articoli), 1, true});
    }
    righe.push_back({QStringLiteral("------------------ Materiali utilizzati -----------------------"), 2});
    for (const REC_ARTICOLO& m : *componenti) {
        if (m.TIPO_ARTICOLO == TIPO_ARTICOLO::CN)
            righe.push_back({RIGA_MOVIMENTO_SCHEDA(m, articoli), 1, true});
    }
    return righe;
}

void STAMPA_RIC_CONFEZIONAMENTO()
{
    std::vector<RigaScheda> righe;
    // The card opens only when the lines were built without a failure; a head whose article is
    // gone still arrives here, with an empty list.
    if (OPERAZIONE_PROTETTA([&] { righe = RIGHE_SCHEDA_CONFEZIONAMENTO(ARTICOLO_IN_MODIFICA); }))
        MOSTRA_SCHEDA(std::move(righe));
}
