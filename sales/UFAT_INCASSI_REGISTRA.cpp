/*
 * Fills a tick list with the documents of a period and, on confirmation, walks through the ticked
 * ones. elenca() saves the records and builds the rows from the same vector, so both have the same
 * order. Each ticked document goes to the next form through the globals DOCUMENTO_CORRENTE and
 * PAGAMENTO, and INTERROMPI, set in those forms, ends the walk.
 */
#include "sales/UFAT_INCASSI_REGISTRA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "platform/files/RecordFile.h"
#include "sales/UFAT_INCASSI_DATI.h"
#include "sales/UFAT_INCASSI_SCEGLI.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"

#include <QDate>

#include <vector>

namespace fat_incassi_registra {

// Days counted back from today: on 31 March of a common year, FormShow() passes 30 January to
// PROPONI_PERIODO().
constexpr int GIORNI_PROPOSTI = 60;

} // namespace fat_incassi_registra

QString FILE_DOCUMENTI_INCASSI()
{
    return FILE_TEMP(QStringLiteral("DOCUMENTI.DAT"));
}

TFFAT_INCASSI_REGISTRA::TFFAT_INCASSI_REGISTRA()
    : TFELENCO_SPUNTE(QStringLiteral("FFAT_INCASSI_REGISTRA"), QStringLiteral("Filtra per ditta"), [] {
        // the sales invoices only
        return MODO_INCASSI(MODO).famiglia == FamigliaIncassi::FATTURE ? QStringLiteral("21") : QString();
    })
{
}

void TFFAT_INCASSI_REGISTRA::FormShow()
{
    const ModoIncassi& modo = MODO_INCASSI(MODO);
    setWindowTitle(modo.titolo);
    Label2->setText(modo.etichetta);
    PROPONI_PERIODO(QDate::currentDate().addDays(-fat_incassi_registra::GIORNI_PROPOSTI));
}

QStringList TFFAT_INCASSI_REGISTRA::elenca(const Periodo& periodo, std::int32_t ditta)
{
    const ModoIncassi& modo = MODO_INCASSI(MODO);
    const std::vector<REC_DOCUMENTO> documenti =
        dati::DOCUMENTI_INCASSI({modo.famiglia, modo.operazione, periodo, ditta});
    files::writeRecords(FILE_DOCUMENTI_INCASSI(), documenti);
    CARICA_IMPOSTAZIONI_FATTURE();
    QStringList righe;
    for (const REC_DOCUMENTO& d : documenti)
        righe << RIGA_DOCUMENTO_INCASSI(d, modo.famiglia);
    return righe;
}

void TFFAT_INCASSI_REGISTRA::BCONFClick()
{
    if (!PRONTO_PER_CONFERMA())
        return;
    // Cleared first, or an "Esci" from an earlier confirmation would end the loop before its first
    // document.
    INTERROMPI = false;
    std::vector<REC_DOCUMENTO> documenti;
    // On failure the list and its ticks stay as they are, since the filter is not reset.
    if (!OPERAZIONE_PROTETTA([&] { documenti = spuntati<REC_DOCUMENTO>(FILE_DOCUMENTI_INCASSI()); }))
        return;
    const bool registra = MODO_INCASSI(MODO).operazione == OperazioneIncassi::REGISTRA;
    for (auto d = documenti.begin(); d != documenti.end() && !INTERROMPI; ++d) {
        DOCUMENTO_CORRENTE = *d;
        if (registra) {
            // A fresh record for each document, so that nothing typed for the previous payment
            // carries over.
            PAGAMENTO = dati::nuovo<REC_PAGAMENTO>();
            MOSTRA_FAT_INCASSI_DATI();
        } else {
            MOSTRA_FAT_INCASSI_SCEGLI();
        }
    }
    // documents whose paid state changed move in or out of the list
    AZZERA_FILTRO();
}

void MOSTRA_FAT_INCASSI_REGISTRA()
{
    ui::Form::instance<TFFAT_INCASSI_REGISTRA>().showModal();
}
