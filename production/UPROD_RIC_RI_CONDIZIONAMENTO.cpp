/*
 * Turns the head of a reconditioning into the lines of its card and opens them in the preview. The
 * head names the product taken; its movements of two kinds, loads and materials, are read in one
 * pass and then walked once for each section. When the movements cannot be had, the card stops
 * after the heading of the products.
 */
#include "production/UPROD_RIC_RI_CONDIZIONAMENTO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"

std::vector<RigaScheda> RIGHE_SCHEDA_RI_CONDIZIONAMENTO(const REC_ARTICOLO& testa)
{
    const dati::IndiceCodifiche articoli;
    const REC_ARTICOLO* preso = articoli.articolo(testa.CODICE.trimmedBytes());
    if (!preso)
        return {};
    std::vector<RigaScheda> righe{
        {QStringLiteral("RIcondizionamento del ") + files::formatDayCount(testa.DATA) + QStringLiteral(", di n° ")
             + numeri::FORMATTA_NUMERO(0, 0, testa.QUANTITA) + QStringLiteral(", ") + preso->CODICE.text().trimmed()
             + QStringLiteral(" lotto ") + testa.LOTTO.text().trimmed() + QStringLiteral(", ")
             + preso->DESCRIZIONE.text().trimmed(),
         0}};
    const QString nota = testa.DESCRIZIONE.text().trimmed();
    if (!nota.isEmpty())
        righe.push_back({QStringLiteral("note: ") + nota, 2, true});
    righe.push_back(
        {QStringLiteral("------------------ Prodotti ottenuti dal ricondizionamento -----------------------"), 2});
    const auto movimenti = RIGHE_DELLA_TESTA(testa, [](const REC_ARTICOLO& m) {
        return m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO
               || m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI;
    });
    if (!movimenti)
        return righe;
    for (const REC_ARTICOLO& m : *movimenti) {
        // A load of type CN is printed in neither section, because the second one asks for the
        // materials kind.
        if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO && m.TIPO_ARTICOLO != TIPO_ARTICOLO::CN)
            righe.push_back(
                {RIGA_MOVIMENTO_SCHEDA(m, articoli, QStringLiteral(" scad. ") + files::formatDayCount(m.SCADENZA)), 1,
                 true});
    }
    righe.push_back(
        {QStringLiteral("------------------ Materie prime e materiali utilizzati -----------------------"), 2});
    for (const REC_ARTICOLO& m : *movimenti) {
        // Kind and article type must both match: a material line that is neither MP nor CN stays
        // off the card.
        if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI
            && (m.TIPO_ARTICOLO == TIPO_ARTICOLO::MP || m.TIPO_ARTICOLO == TIPO_ARTICOLO::CN))
            righe.push_back({RIGA_MOVIMENTO_SCHEDA(m, articoli), 1, true});
    }
    return righe;
}

void STAMPA_RIC_RI_CONDIZIONAMENTO()
{
    std::vector<RigaScheda> righe;
    // The preview opens only if building the lines did not fail.
    if (OPERAZIONE_PROTETTA([&] { righe = RIGHE_SCHEDA_RI_CONDIZIONAMENTO(ARTICOLO_IN_MODIFICA); }))
        MOSTRA_SCHEDA(std::move(righe));
}
