/*
 * Opens the about box from a script and checks the version date it shows, the links it follows and
 * the ways it closes. The date comes from the file that installata() names, so a test writes that
 * file, or leaves it out, before the box is shown. A DialogScript step has to be queued before
 * MOSTRA_INFO() is called, because it acts on the form while that call is still running; results
 * leave the step through captured locals.
 */
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UINFO.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/shell/Shell.h"

#include "tests/support/Records.h"
#include "tests/support/Keyboard.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>

#include <cstring>

namespace {

QString installata()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("VERS_TORVENAL.DAT"));
}

// What the about box shows as the version date.
QString dataMostrata()
{
    QString testo;
    DialogScript forms;
    forms.then<TFINFO>([&](TFINFO& f) {
        testo = f.Label8->text();
        f.accept();
    });
    MOSTRA_INFO();
    return testo;
}

// Records the documents opened instead of opening them.
class Aperti {
public:
    Aperti() { m_previous = shell::setOpenHook([this](const QString& d) { documenti << d; return true; }); }
    // The hook captures this, so the earlier one goes back here, before documenti is destroyed.
    ~Aperti() { shell::setOpenHook(m_previous); }
    QStringList documenti;

private:
    std::function<bool(const QString&)> m_previous;
};

} // namespace

TEST(Info, ShowsTheDateOfTheInstalledVersion)
{
    TempFolder dati;
    // 0.75 of a day is 18:00 and "more" is surplus after the date: neither may change the day
    // shown.
    writeBytesFile(installata(), dateBytes(files::dayCountFromDate(QDate(2023, 2, 14)) + 0.75) + "more");

    EXPECT_EQ(dataMostrata(), QStringLiteral("ultimo aggiornamento: 14/02/2023"));
    ui::destroyForms();
}

TEST(Info, WithoutAWholeDateTheDateShownStaysAsItWas)
{
    TempFolder dati;
    const QString progetto = QStringLiteral("ultimo aggiornamento: 08/03/2011");

    EXPECT_EQ(dataMostrata(), progetto) << "no file";
    writeBytesFile(installata(), "1234567");
    EXPECT_EQ(dataMostrata(), progetto) << "fewer than eight bytes";
    ui::destroyForms();
}

TEST(Info, TheMailAddressStartsAMessageAndTheSiteOpens)
{
    TempFolder dati;
    Aperti aperti;
    DialogScript forms;
    forms.then<TFINFO>([](TFINFO& f) {
        click(f.Label9);
        click(f.Label6);
        EXPECT_TRUE(f.isVisible()) << "the links leave the box open";
        pressKey(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible()) << "Esc closes it";
    });

    MOSTRA_INFO();

    // Stops here on a wrong count, as the lines below index the list in click order: mail first,
    // site second.
    ASSERT_EQ(aperti.documenti.size(), 2);
    EXPECT_TRUE(aperti.documenti[0].startsWith(QStringLiteral("mailto:")));
    EXPECT_TRUE(aperti.documenti[0].endsWith(
        QStringLiteral("?subject=Richiesta Informazioni - Assistenza&body=Torvenal ")))
        << aperti.documenti[0].toStdString();
    EXPECT_TRUE(aperti.documenti[1].startsWith(QStringLiteral("https://"))) << aperti.documenti[1].toStdString();
    ui::destroyForms();
}

TEST(Info, AClickOnTheBoxClosesIt)
{
    TempFolder dati;
    DialogScript forms;
    forms.then<TFINFO>([](TFINFO& f) {
        click(f.Label7);
        EXPECT_FALSE(f.isVisible());
    });

    MOSTRA_INFO();
    ui::destroyForms();
}
