/*
 * Writes the chooser line of a stock lot and changes a lot's expiry in one or more deposits.
 * CAMBIA_SCADENZA_LOTTO opens one unit of work and calls riscriviScadenza for the chosen deposit
 * first, then for the others, each time with a different test for recognising the lot.
 */
#include "stock/ULOTTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "stock/UKIT_MOVIMENTI.h"

#include <vector>

namespace {

// The first lot of the file the test accepts gets the expiry, rewritten in place.
template <class Test>
bool riscriviScadenza(const QString& percorso, double scadenza, Test&& accetta)
{
    // The lock comes before the read, so that position i still belongs to the same lot when it is
    // written.
    BloccoFile blocco(percorso);
    files::RecordFile<REC_ARTICOLO> giacenze(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
    const auto lotti = giacenze.view();
    for (std::size_t i = 0; i < lotti.size(); ++i) {
        // The whole record is copied and written back, so the fields other than SCADENZA keep what
        // was just read.
        REC_ARTICOLO lotto = lotti[i];
        if (!accetta(lotto))
            continue;
        lotto.SCADENZA = scadenza;
        giacenze.write(static_cast<std::int64_t>(i), lotto);
        return true;
    }
    return false;
}

} // namespace

QString RIGA_SCELTA_LOTTO(const REC_ARTICOLO& lotto)
{
    return RIGA_SCELTA(lotto.CODICE.text().trimmed() + QStringLiteral(" lotto:") + lotto.LOTTO.text().trimmed()
                           + QStringLiteral(" scad.") + files::formatDayCount(lotto.SCADENZA) + QLatin1Char(' ')
                           + lotto.DESCRIZIONE.text().trimmed() + QLatin1Char(' ')
                           + numeri::FORMATTA_NUMERO(0, 0, lotto.QUANTITA).trimmed(),
                       lotto.ID);
}

namespace dati {

bool CAMBIA_SCADENZA_LOTTO(std::int32_t deposito, const REC_ARTICOLO& lottoScelto, double scadenza,
                           bool ogniDeposito)
{
    // The deposits are listed before the unit: the list is a work file.
    std::vector<std::int32_t> altri;
    if (ogniDeposito) {
        for (const REC_DITTA& d : CREA_ELENCO_MAGAZZINI())
            altri.push_back(d.INTER1);
        altri.push_back(CODICE_DEPOSITO::ORDINI);
    }
    bool trovato = false;
    ESEGUI_IN_UNITA(QStringLiteral("MODIFICA DELLA SCADENZA DI UN LOTTO"), [&] {
        trovato = riscriviScadenza(FILE_GIACENZE(deposito), scadenza,
                                   [&](const REC_ARTICOLO& l) { return STESSO_LOTTO_PER_ID(l, lottoScelto); });
        // The chosen lot decides: when it is gone, the other deposits are left as they are.
        if (!trovato)
            return;
        const auto codice = lottoScelto.CODICE.trimmedBytes();
        const auto lotto = lottoScelto.LOTTO.trimmedBytes();
        for (const std::int32_t d : altri) {
            const QString percorso = FILE_GIACENZE(d);
            // The chosen deposit may be in the list too and is already done; a second pass could
            // change another lot with the same code.
            if (d == deposito || !files::fileExists(percorso))
                continue;
            // Code and lot are compared here, not the id, which identifies the lot only in the
            // chosen deposit's file.
            riscriviScadenza(percorso, scadenza, [&](const REC_ARTICOLO& l) {
                return l.CODICE.trimmedBytes() == codice && l.LOTTO.trimmedBytes() == lotto;
            });
        }
    });
    return trovato;
}

} // namespace dati
