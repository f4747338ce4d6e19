/*
 * Seeds a data folder for the sending driver's tests and plays the user's part in it. semina
 * writes the registers from two text fixtures, then the transmitter record and the exchange
 * folder. usaDriver then opens the form from a menu action, types the period and hands the form to
 * the caller's steps. The path helpers start from CARTELLA_BASE at each call, so they follow the
 * folder in force at that moment.
 */
#include "tests/einvoice/InvioFattureProva.h"

#include "einvoice/UFORMS_EINVOICE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"

#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

using files::joinPath;

namespace test_invio_fatture {

QString scambio()
{
    return joinPath(CARTELLA_BASE, QStringLiteral("SCAMBIO"));
}
QString elettroniche()
{
    return joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE"));
}
QString registro(const char* anno, const char* cartella)
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QString::fromLatin1(anno)), QString::fromLatin1(cartella)),
                    QStringLiteral("REGISTRO.DAT"));
}
QString immediate()
{
    return registro("2024", "FATTURE_IMM");
}
// A document's own files lie beside its register, named by record id: for id 3 and "SDI" in the
// 2024 FATTURE_IMM register this gives 2024/FATTURE_IMM/3.SDI.
QString accanto(const QString& registro, std::int32_t id, const char* estensione)
{
    return joinPath(QFileInfo(registro).path(), QString::number(id) + u'.' + QString::fromLatin1(estensione));
}
double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

// The transmitter: its mode, the sign-always flag, the exchange folder.
void trasmittente(std::int32_t modo, bool firmaSempre)
{
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                        std::vector<REC_SEDE>{sede(0, QString(), [&](REC_SEDE& s) {
                            s.CHIRIF = modo;
                            s.INTER1 = firmaSempre ? 1 : 0;
                            s.IDPIVA = "IT";
                            s.PARIVA = "01234567890";
                            s.P_E_C_ = scambio();
                        })});
}

void semina(std::int32_t modo)
{
    writeRecordFiles(fixturePath(QStringLiteral("fattura_xml.txt")), CARTELLA_BASE);
    writeRecordFiles(fixturePath(QStringLiteral("invio_fatture.txt")), CARTELLA_BASE);
    trasmittente(modo);
    // Copies for the intermediary go here; a test that wants the copy to fail removes the folder
    // after seeding.
    QDir().mkpath(scambio());
}

REC_DOCUMENTO nelRegistro(const QString& percorso, std::int32_t id)
{
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(percorso)) {
        if (d.ID == id)
            return d;
    }
    // Marks the test failed without stopping it; the caller goes on with an empty record.
    ADD_FAILURE() << "no document " << id << " in " << percorso.toStdString();
    return {};
}

// What the user does in the driver, from its menu action: the period typed
// into the list, then `azione`.
void usaDriver(DialogScript& forms, int azioneMenu, const std::function<void(TFSDI_CREAXML&)>& azione)
{
    REGISTRA_FORMS_EINVOICE();
    useFromMenu<TFSDI_CREAXML>(forms, azioneMenu, [&](TFSDI_CREAXML& f) {
        typePeriodIntoList(f, DAL, AL);
        azione(f);
    });
}

// The two immediate invoices of March and the credit note ticked and confirmed.
void inviaTre(TFSDI_CREAXML& f)
{
    // Positions in the list of documents still to be sent: 0 and 1 are invoices 12 and 13, 3 is
    // credit note 6.
    for (int voce : {0, 1, 3})
        tick(*f.ELENCO, voce);
    click(f.BCONF);
}

// The list ticked whole and confirmed.
void inviaTutti(TFSDI_CREAXML& f)
{
    click(f.BTUTTI);
    click(f.BCONF);
}

} // namespace test_invio_fatture
