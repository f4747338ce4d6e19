/*
 * Reads the journals and registers of the year folders into values a test can compare, and loads a
 * stored document into the program's globals. Both journal readers go through one formatter and
 * differ only in whether the document id is appended.
 */
#include "Registers.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/DayCount.h"

#include <QStringList>

namespace registri {

namespace {

std::string giornale(std::int32_t deposito, int anno, bool documento)
{
    QStringList out;
    for (const REC_ARTICOLO& m : leggi<REC_ARTICOLO>(FILE_MOVIMENTI(QString::number(anno), deposito))) {
        // Only the first byte of EAN13 is used, as the direction: kind 3, byte S, code ROSSA-33,
        // lot V1 and quantity 5 give "3S ROSSA-33/V1:5".
        QString riga = QStringLiteral("%1%2 %3/%4:%5")
                           .arg(m.TIPO_MOVIMENTO)
                           .arg(QString::fromLatin1(m.EAN13.bytes().substr(0, 1)))
                           .arg(m.CODICE.text().trimmed(), m.LOTTO.text().trimmed())
                           .arg(m.QUANTITA);
        if (documento)
            riga += QStringLiteral("#%1").arg(m.ID_RIFERIMENTO);
        out << riga;
    }
    return out.join(QLatin1Char('|')).toStdString();
}

} // namespace

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

QString cartellaAnno(int anno)
{
    return files::joinPath(CARTELLA_BASE, QString::number(anno));
}

QString registro(const QString& cartella, int anno)
{
    return files::joinPath(files::joinPath(cartellaAnno(anno), cartella), NOME_REGISTRO);
}

std::string movimenti(std::int32_t deposito, int anno)
{
    return giornale(deposito, anno, false);
}

std::string movimentiDeiDocumenti(std::int32_t deposito, int anno)
{
    return giornale(deposito, anno, true);
}

void consegnaScelto(REC_DOCUMENTO scelto)
{
    // Trimmed before the copies, so that both globals get the same trimmed record.
    TOGLI_SPAZI_DOCUMENTO(scelto);
    DOCUMENTO_CORRENTE = scelto;
    DOCUMENTO = scelto;
    // Blanked first: without a DGD file the data of an earlier document would otherwise stay in
    // the global.
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    const auto generali = leggi<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(scelto, false, "DGD"));
    if (!generali.empty())
        DATI_DOCUMENTO = generali.front();
    TOGLI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    // A missing DTT file hands over an empty list of lines instead of failing.
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                        leggi<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(scelto, false, "DTT")));
    DA_MENU = false;
}

} // namespace registri
