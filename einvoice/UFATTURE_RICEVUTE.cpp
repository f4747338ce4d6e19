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

QString PERCORSO_ELENCO_FATTURE()
{
    return FILE_TEMP(QStringLiteral("ELENCO.XML"));
}

FattureElencate ELENCA_FATTURE_RICEVUTE(QChar filtro, double dal, double al)
{
    files::writeRecords(PERCORSO_ELENCO_FATTURE(), std::vector<REC_DITTA>{});
    FattureElencate out;
    out.saltate = ELENCO_FATTURE_FORNITORI(CARTELLA_SDI_DOWNLOAD(), filtro, dal, al);
    out.fatture = files::readRecords<REC_DITTA>(PERCORSO_ELENCO_FATTURE());
    return out;
}

void AVVISA_FATTURE_SALTATE(const QStringList& saltate)
{
    if (!saltate.isEmpty())
        ui::information(QStringLiteral("Questi file non sono stati elencati:\n") + saltate.join(QLatin1Char('\n')));
}

QString NOME_FILE_FATTURA(const REC_DITTA& fattura)
{
    const QString percorso = fattura.ANNOTA.text().trimmed();
    return percorso.mid(std::max(percorso.lastIndexOf(QLatin1Char('/')), percorso.lastIndexOf(QLatin1Char('\\'))) + 1);
}

QStringList VOCI_FORMATO_FATTURA()
{
    return {QStringLiteral("Agenzia Entrate"), QStringLiteral("Torvenal"), QStringLiteral("Classica")};
}

bool MOSTRA_FATTURA_RICEVUTA(const QString& percorso, FormatoFattura formato)
{
    bool mostrata = false;
    const bool riuscita = OPERAZIONE_PROTETTA([&] {
        try {
            if (formato == FormatoFattura::Torvenal) {
                QString errore;
                if (!XML_A_DOCUMENTO(percorso, errore)) {
                    ui::information(errore);
                    return;
                }
                const std::vector<REC_DOCUMENTO> testata =
                    files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("APPELE.DAT")));
                files::writeRecords(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT")),
                                    std::vector<REC_DOCUMENTO>(testata.begin(), testata.begin() + std::min<std::size_t>(testata.size(), 1)));
                FACQ_STAMPA_DOC::BSTAMPAClick();
            } else {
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
