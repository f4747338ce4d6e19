#include "stock/UKIT_MOVIMENTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QLatin1Char>

#include <cmath>

std::int32_t DEPOSITO_DEI_FILE()
{
    return DEPOSITO_CORRENTE.INTER1 > 0 ? DEPOSITO_CORRENTE.INTER1 : CODICE_DEPOSITO::PRINCIPALE;
}

QString TITOLO_CON_DEPOSITO(const QString& titolo)
{
    if (DEPOSITO_CORRENTE.INTER1 <= 0)
        return titolo;
    return titolo + QLatin1Char(' ') + DEPOSITO_CORRENTE.RAGSOC.text().trimmed() + QLatin1Char(' ')
           + DEPOSITO_CORRENTE.LOCALI.text().trimmed();
}

QString DIREZIONE(char tipoCarico)
{
    return QString(QLatin1Char(tipoCarico)) + QString(12, QLatin1Char(' '));
}

bool E_UN_CARICO(const REC_ARTICOLO& movimento)
{
    return movimento.EAN13.text().startsWith(QLatin1Char(TIPO_CARICO::CARICO));
}

QString PERCORSO_CODIFICHE_DI_LAVORO()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.TAB"));
}

std::vector<REC_ARTICOLO> CREA_CODIFICHE_DI_LAVORO(const std::function<bool(const REC_ARTICOLO&)>& accetta)
{
    std::vector<REC_ARTICOLO> articoli;
    for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE())) {
        if (accetta(a))
            articoli.push_back(a);
    }
    files::writeRecords(PERCORSO_CODIFICHE_DI_LAVORO(), articoli);
    return articoli;
}

double GIACENZA_LOTTO(const QString& percorsoGiacenze, const QString& codice, const QString& lotto)
{
    double giacenza = 0;
    files::RecordFile<REC_ARTICOLO>(percorsoGiacenze, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& l) {
            if (l.CODICE.text().trimmed() != codice || l.LOTTO.text().trimmed() != lotto)
                return true;
            giacenza = l.QUANTITA;
            return false;
        });
    return giacenza;
}

bool ESISTE_MOVIMENTO_UGUALE(const QString& giornale, const REC_ARTICOLO& m)
{
    // Two movements of the same quantity.
    constexpr double tolleranzaQuantita = 0.000009;
    const auto codice = m.CODICE.trimmedBytes();
    const auto birra = m.TIPO_BIRRA.trimmedBytes();
    const auto lotto = m.LOTTO.trimmedBytes();
    const char direzione = m.EAN13.bytes().empty() ? ' ' : m.EAN13.bytes().front();
    bool trovato = false;
    files::RecordFile<REC_ARTICOLO>(giornale, files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& r) {
            trovato = std::fabs(r.DATA - m.DATA) < TOLLERANZA_GIORNO && r.CODICE.trimmedBytes() == codice
                      && r.TIPO_BIRRA.trimmedBytes() == birra && r.LOTTO.trimmedBytes() == lotto
                      && !r.EAN13.bytes().empty() && r.EAN13.bytes().front() == direzione
                      && r.TIPO_MOVIMENTO == m.TIPO_MOVIMENTO
                      && std::fabs(r.QUANTITA - m.QUANTITA) < tolleranzaQuantita;
            return !trovato;
        });
    return trovato;
}

namespace dati {

namespace {

char segno(const REC_ARTICOLO& movimento, bool annulla)
{
    return E_UN_CARICO(movimento) != annulla ? '+' : '-';
}

} // namespace

std::optional<REC_ARTICOLO> SALVA_MOVIMENTO_MANUALE(std::int32_t deposito, REC_ARTICOLO nuovo,
                                                    const std::optional<REC_ARTICOLO>& vecchio)
{
    RIEMPI(nuovo);
    nuovo.ID = 0;
    const QString giacenze = FILE_GIACENZE(deposito);
    std::optional<REC_ARTICOLO> salvato;
    ESEGUI_IN_UNITA(
        vecchio ? QStringLiteral("MODIFICA DI UN MOVIMENTO DI MAGAZZINO") : QStringLiteral("CARICO DI MAGAZZINO"),
        [&] {
            salvato.reset();
            if (vecchio) {
                const QString giornale = FILE_MOVIMENTI(ANNO_DI(vecchio->DATA), deposito);
                if (!CANCELLA_MOVIMENTO_PER_ID(giornale, vecchio->ID, vecchio->DATA))
                    return;
                REC_ARTICOLO reso = *vecchio;
                AGGIORNA_GIACENZA(segno(reso, true), giacenze, reso);
            }
            salvato = INSERISCI_CARICO(FILE_MOVIMENTI(ANNO_DI(nuovo.DATA), deposito), nuovo);
            REC_ARTICOLO effetto = *salvato;
            AGGIORNA_GIACENZA(segno(effetto, false), giacenze, effetto);
        });
    return salvato;
}

std::vector<REC_ARTICOLO> SCARICA_LOTTI(std::int32_t deposito, double data, const QString& nota,
                                        const std::vector<REC_ARTICOLO>& lotti)
{
    std::vector<REC_ARTICOLO> movimenti;
    for (const REC_ARTICOLO& lotto : lotti) {
        if (!(lotto.QUANTITA > 0))
            continue;
        REC_ARTICOLO m = lotto;
        m.ID = 0;
        m.QUANTITA = numeri::ARROTONDA(lotto.QUANTITA, 5);
        m.DATA = data;
        m.VALORE1 = 0;
        m.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
        m.DESCRIZIONE.setText(nota);
        m.EAN13.setText(DIREZIONE(TIPO_CARICO::SCARICO));
        RIEMPI(m);
        movimenti.push_back(m);
    }
    if (movimenti.empty())
        return movimenti;
    std::vector<REC_ARTICOLO> scritti;
    ESEGUI_IN_UNITA(QStringLiteral("SCARICO DI MAGAZZINO"), [&] {
        std::vector<Aggiornamento> aggiornamenti;
        for (const REC_ARTICOLO& m : movimenti)
            aggiornamenti.push_back({'-', m, std::nullopt, true});
        AGGIORNA_GIACENZE(FILE_GIACENZE(deposito), aggiornamenti);
        scritti = INSERISCI_PER_DATA(FILE_MOVIMENTI(ANNO_DI(data), deposito), movimenti);
    });
    return scritti;
}

Operazione SCRIVI_OPERAZIONE(const QString& giornale, REC_ARTICOLO testa, std::vector<REC_ARTICOLO> righe)
{
    Operazione scritta;
    ESEGUI_IN_UNITA(QStringLiteral("REGISTRAZIONE DI UN'OPERAZIONE DI PRODUZIONE"), [&] {
        BloccoFile blocco(giornale);
        std::int32_t id = prossimoId(ID_MASSIMO_GIORNALE(giornale), giornale);
        std::vector<REC_ARTICOLO> movimenti;
        testa.ID = id;
        movimenti.push_back(testa);
        for (REC_ARTICOLO riga : righe) {
            id = prossimoId(id, giornale);
            riga.ID = id;
            riga.ID_RIFERIMENTO = testa.ID;
            movimenti.push_back(riga);
        }
        movimenti = INSERISCI_PER_DATA(giornale, std::move(movimenti));
        scritta.testa = movimenti.front();
        scritta.righe.assign(movimenti.begin() + 1, movimenti.end());
    });
    return scritta;
}

} // namespace dati
