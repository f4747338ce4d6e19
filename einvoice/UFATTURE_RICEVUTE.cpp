/*
 * Lists the received supplier invoices and shows one in a chosen layout. Both jobs pass their data
 * through files: the listing is stored as records and read back, and an invoice is turned into
 * viewer files or a purchase document before it is displayed.
 */
#include "einvoice/UFATTURE_RICEVUTE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UKIT_FORM.h"
#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"
#include "einvoice/fatturapa/ULETTORE_FATTURA_XML.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "purchases/stampa/UACQ_STAMPA_DOC.h"

#include <algorithm>

QString CARTELLA_SDI_DOWNLOAD()
{
    return files::joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
}

FattureElencate ELENCA_FATTURE_RICEVUTE(QChar filtro, double dal, double al)
{
    // The read below takes whatever the file holds, so records of an earlier listing have to be
    // gone first.
    files::writeRecords(PERCORSO_ELENCO_FATTURE(), std::vector<REC_DITTA>{});
    FattureElencate out;
    out.saltate = ELENCO_FATTURE_FORNITORI(CARTELLA_SDI_DOWNLOAD(), filtro, dal, al);
    out.fatture = files::readRecords<REC_DITTA>(PERCORSO_ELENCO_FATTURE());
    return out;
}

bool MOSTRA_FATTURA_RICEVUTA(const QString& percorso, FormatoFattura formato, int corpo)
{
    // A failed conversion or an unreadable invoice ends the lambda without an exception, so the
    // outcome of OPERAZIONE_PROTETTA alone cannot tell them from a success; this flag, set as the
    // last step, does.
    bool mostrata = false;
    const bool riuscita = OPERAZIONE_PROTETTA([&] {
        try {
            if (formato == FormatoFattura::Torvenal) {
                QString errore;
                if (!XML_A_DOCUMENTO(percorso, corpo, errore)) {
                    ui::information(errore);
                    return;
                }
                FACQ_STAMPA_DOC::ANTEPRIMA_FATTURA_CONVERTITA();
            } else {
                // Both desktop layouts need this write first; they differ only in the file then
                // opened.
                SCRIVI_XML_VISUALIZZAZIONE(LEGGI_FATTURA_XML(percorso));
                shell::openDocument(FILE_SDI_DOWNLOAD(formato == FormatoFattura::AgenziaEntrate
                                                          ? QStringLiteral("TEMP1.XML")
                                                          : QStringLiteral("TEMP2.XML")));
            }
            mostrata = true;
        } catch (const dati::FatturaNonLeggibile& e) {
            ui::information(e.messaggio());
        }
    });
    return riuscita && mostrata;
}
