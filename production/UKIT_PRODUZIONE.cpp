/*
 * Carries a production operation from the checks on what was typed to its save. The old lines read
 * back by RIGHE_PRECEDENTI can be merged into the rows of a lot grid by RIOFFRI_RIGA. A
 * confirmation goes through SALVA_E_CHIUDI, which runs the caller's writer under
 * SALVATAGGIO_PROTETTO and turns the outcome into an open, rejected or accepted form.
 * SALVA_OPERAZIONE gathers journal changes and stock effects in one list, whose order matters: the
 * effects undoing the old version come first, because the stock check tells them apart by
 * position.
 */
#include "production/UKIT_PRODUZIONE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/WaitCursor.h"
#include "production/UKIT_SCHEDE.h"

#include <QPlainTextEdit>

#include <algorithm>
#include <set>

namespace kit_produzione {

// A material's quantity is read with 2 decimals and taken up to its stock plus this.
constexpr int DECIMALI_MATERIALE = 2;
constexpr double TOLLERANZA_MATERIALE = 0.00001;
constexpr int LUNGHEZZA_MATERIALE = 10;
// The smallest quantity that can be typed with 2 decimals, 0.01, is above this, so it stays
// visible while a residue such as 0.0004 does not count.
constexpr double MINIMO_MATERIALE_MOSTRATO = 0.0009;

QString testoLottoMateriale(const REC_ARTICOLO& l)
{
    const QString lotto = l.LOTTO.text().trimmed();
    // A blank lot gives an empty cell, without its expiry in brackets.
    if (lotto.isEmpty())
        return lotto;
    return lotto + QStringLiteral(" (") + files::formatDayCount(l.SCADENZA) + QLatin1Char(')');
}

} // namespace kit_produzione

std::optional<double> NUMERO_OBBLIGATORIO(const QString& testo)
{
    const double numero = numeri::TESTO_A_REALE(testo, 0);
    if (numero != 0)
        return numero;
    ui::information(QStringLiteral("quantità obbligatoria"));
    return std::nullopt;
}

std::optional<QString> LOTTO_OBBLIGATORIO(const QString& testo)
{
    const QString lotto = testo.trimmed();
    if (!lotto.isEmpty())
        return lotto;
    ui::information(QStringLiteral("lotto obbligatorio"));
    return std::nullopt;
}

std::optional<QString> NUOVO_ARTICOLO(const QString& form, std::int32_t classe)
{
    // The editor answers through this global, so it is cleared first: otherwise the article of an
    // earlier opening would pass the test on ID below and be returned as new.
    ARTICOLO_NUOVO.ID = 0;
    MODO_SCELTA = classe;
    DA_MENU = false;
    MOSTRA_FORM(form);
    if (ARTICOLO_NUOVO.ID <= 0)
        return std::nullopt;
    return ARTICOLO_NUOVO.CODICE.text().trimmed();
}

std::optional<REC_ARTICOLO> SCEGLI_ARTICOLO_DI_LAVORO()
{
    if (!SCEGLI_DA_ELENCO(PERCORSO_CODIFICHE_DI_LAVORO()) || ID_SCELTO < 0)
        return std::nullopt;
    // The id picked is looked up in the same work list the picker showed.
    const auto trovato = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, PERCORSO_CODIFICHE_DI_LAVORO());
    if (!trovato)
        return std::nullopt;
    return trovato->record;
}

bool CONFERMA_CON_OK(const QString& domanda)
{
    // An answer other than OK counts as a no.
    return ui::question(domanda, {ui::Button::No, ui::Button::Ok}, ui::Button::No) == ui::Button::Ok;
}

ImpostazioniGrigliaLotti IMPOSTAZIONI_GRIGLIA_MATERIALI(const QString& elenco, const QString& video,
                                                       const LarghezzeGrigliaMateriali& larghezze)
{
    using namespace kit_produzione;
    ImpostazioniGrigliaLotti impostazioni;
    impostazioni.elenco = elenco;
    impostazioni.video = video;
    impostazioni.colonneFisse = {
        colonnaFissa<REC_ARTICOLO>(QStringLiteral("Codice / Descrizione"), larghezze.descrizione,
                                   [](const REC_ARTICOLO& l) {
                                       return l.CODICE.text().trimmed() + QLatin1Char('-')
                                              + l.DESCRIZIONE.text().trimmed();
                                   }),
        colonnaFissa<REC_ARTICOLO>(QStringLiteral("Lotto (scadenza)"), larghezze.lotto, testoLottoMateriale),
        colonnaFissa<REC_ARTICOLO>(QStringLiteral("Giacenza"), larghezze.giacenza, [](const REC_ARTICOLO& l) {
            // Same minimum as the grid's own minimoMostrato, so available and used quantities are
            // shown from the same threshold.
            return TESTO_QUANTITA_LOTTO(l.VALORE1, MINIMO_MATERIALE_MOSTRATO);
        })};
    impostazioni.titoloQuantita = QStringLiteral("Scarico");
    impostazioni.larghezzaQuantita = larghezze.scarico;
    impostazioni.decimali = DECIMALI_MATERIALE;
    impostazioni.tolleranza = TOLLERANZA_MATERIALE;
    impostazioni.minimoMostrato = MINIMO_MATERIALE_MOSTRATO;
    impostazioni.lunghezzaMassima = LUNGHEZZA_MATERIALE;
    impostazioni.rifiuto = ui::Refusal::Silent;
    return impostazioni;
}

std::vector<REC_ARTICOLO> RIGHE_PRECEDENTI(const REC_ARTICOLO& testa, std::int32_t tipoRiga)
{
    return RIGHE_DELLA_TESTA(testa,
                             [tipoRiga](const REC_ARTICOLO& m) {
                                 // In a movement, EAN13 begins with the direction letter; the test
                                 // keeps the unloaded lines and leaves out loads of the same kind.
                                 return m.TIPO_MOVIMENTO == tipoRiga
                                        && m.EAN13.text().startsWith(QLatin1Char(TIPO_CARICO::SCARICO));
                             })
        .value_or(std::vector<REC_ARTICOLO>{});
}

void RIOFFRI_RIGA(std::vector<REC_ARTICOLO>& righe, const REC_ARTICOLO& riga)
{
    const auto stessoLotto = [&](const REC_ARTICOLO& r) {
        return r.CODICE.trimmedBytes() == riga.CODICE.trimmedBytes()
               && r.LOTTO.trimmedBytes() == riga.LOTTO.trimmedBytes();
    };
    const auto lotto = std::find_if(righe.begin(), righe.end(), stessoLotto);
    if (lotto == righe.end()) {
        REC_ARTICOLO nuova = riga;
        // The copied VALORE1 is replaced, since with no row for the lot the quantity the old line
        // took is all there is to offer.
        nuova.VALORE1 = riga.QUANTITA;
        righe.push_back(nuova);
        return;
    }
    // Added, not assigned: a lot with 5 in stock whose old line took 3 is offered as 8 available
    // and 3 used, and a second old line of 2 on that lot makes it 10 and 5.
    lotto->VALORE1 += riga.QUANTITA;
    lotto->QUANTITA += riga.QUANTITA;
}

bool ESISTE_OPERAZIONE_UGUALE(REC_ARTICOLO testa, std::int32_t tipo)
{
    // The head is a by-value copy, so setting kind and direction for the comparison leaves the
    // caller's head alone.
    testa.TIPO_MOVIMENTO = tipo;
    testa.EAN13.setText(DIREZIONE(TIPO_CARICO::CARICO));
    return ESISTE_MOVIMENTO_UGUALE(FILE_MOVIMENTI(ANNO_DI(testa.DATA), CODICE_DEPOSITO::PRINCIPALE), testa);
}

bool SALVATAGGIO_PROTETTO(const std::function<void()>& salva)
{
    bool rifiutato = false;
    const bool fatto = OPERAZIONE_PROTETTA([&] {
        // Caught inside the protected operation so that its data-file error box does not appear.
        // The body then ends normally, which is why the refusal needs its own flag to make the
        // result false.
        try {
            salva();
        } catch (const LottoScopertoProduzione& rifiuto) {
            ui::information(rifiuto.detail());
            rifiutato = true;
        }
    });
    return fatto && !rifiutato;
}

void SALVA_E_CHIUDI(ui::Form& form, const std::function<std::optional<dati::Operazione>()>& salva)
{
    form.setUntouched(true);
    std::optional<dati::Operazione> salvata;
    // False must be tested before the empty result: a failed write also leaves `salvata` empty,
    // but there the form stays open. The wait cursor lives inside the lambda, so it is gone before
    // a refusal is told.
    if (!SALVATAGGIO_PROTETTO([&] {
            const ui::WaitCursor clessidra;
            salvata = salva();
        })) {
        // nothing was written: what was typed stays for another try
        form.setUntouched(false);
        return;
    }
    if (!salvata) {
        ui::information(QStringLiteral("Il movimento da modificare non è più in archivio: nessun dato è stato "
                                       "registrato"));
        form.reject();
        return;
    }
    form.accept();
}

namespace dati {

void AGGIORNA_GIACENZE_PRODUZIONE(std::vector<Aggiornamento>& aggiornamenti, std::size_t vecchi)
{
    // counted before the stock routine turns each movement into its lot
    std::vector<Prelievo> prelievi;
    for (std::size_t i = 0; i < aggiornamenti.size(); ++i) {
        const Aggiornamento& a = aggiornamenti[i];
        // The flag marks a load taken back: a '-' among the first `vecchi` effects is the old
        // head, while a later '-' is a lot used now.
        Prelievo p{CODICE_DEPOSITO::PRINCIPALE, a.movimento, a.operazione == '-' && i < vecchi};
        // Quantities count as taken, so a '+' turns negative: an old line giving back 5 and a new
        // one taking 7 of the same lot lower it by 2 in all.
        if (a.operazione != '-')
            p.lotto.QUANTITA = -p.lotto.QUANTITA;
        prelievi.push_back(p);
    }
    AGGIORNA_GIACENZE(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), aggiornamenti);
    // Checked after the stock update, so that the final quantities are judged and not a passing
    // state between undoing the old version and applying the new one.
    if (const auto scoperto = LOTTO_SCOPERTO(prelievi)) {
        const QString rifiuto = MESSAGGIO_LOTTO_SCOPERTO(*scoperto);
        files::UnitOfWork::abandon(rifiuto);
        throw LottoScopertoProduzione(rifiuto);
    }
}

std::optional<Operazione> SALVA_OPERAZIONE(const QString& descrizione, const REC_ARTICOLO& testa,
                                           const std::vector<REC_ARTICOLO>& righe,
                                           const std::vector<REC_ARTICOLO>& usati,
                                           const std::optional<REC_ARTICOLO>& vecchio,
                                           const std::vector<REC_ARTICOLO>& precedenti)
{
    const QString giornale = FILE_MOVIMENTI(ANNO_DI(testa.DATA), CODICE_DEPOSITO::PRINCIPALE);
    std::optional<Operazione> salvata;
    ESEGUI_IN_UNITA(descrizione, [&] {
        // A run of this body starts with no result, and one that stops early returns none.
        salvata.reset();
        std::vector<Aggiornamento> aggiornamenti;
        if (vecchio) {
            // only the lines shown: a line no longer there has nothing to give back
            std::set<std::int32_t> ids;
            for (const REC_ARTICOLO& riga : precedenti)
                ids.insert(riga.ID);
            // The old journal is chosen by the old head's date, which may be of another year than
            // `giornale`. This goes before any new writing, so leaving here when the head is gone
            // adds nothing; otherwise the effects to undo are appended to the list.
            if (!ELIMINA_OPERAZIONE(FILE_MOVIMENTI(ANNO_DI(vecchio->DATA), CODICE_DEPOSITO::PRINCIPALE), *vecchio,
                                    [&](const REC_ARTICOLO& m) { return ids.contains(m.ID); }, aggiornamenti))
                return;
        }
        // Taken between the removal and the new effects: with one old line it is 2, the old head
        // and that line.
        const std::size_t vecchi = aggiornamenti.size();
        const Operazione scritta = SCRIVI_OPERAZIONE(giornale, testa, righe);
        aggiornamenti.push_back({'+', scritta.testa, std::nullopt});
        // Stock is lowered from `usati` while the journal gets `righe`, so the caller must keep
        // the two in agreement.
        for (const REC_ARTICOLO& lotto : usati)
            aggiornamenti.push_back({'-', lotto, std::nullopt});
        AGGIORNA_GIACENZE_PRODUZIONE(aggiornamenti, vecchi);
        // Set last, so a refusal thrown by the stock check leaves no result behind.
        salvata = scritta;
    });
    return salvata;
}

} // namespace dati
