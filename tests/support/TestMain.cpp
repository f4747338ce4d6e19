/*
 * Runs the tests on a QApplication, giving each environment variable a default where the caller
 * left it unset or empty.
 */
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Set before the QApplication is built, since Qt chooses its platform plugin there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TORVENAL_FIXTURES"))
        qputenv("TORVENAL_FIXTURES", TORVENAL_FIXTURES_DEFAULT);
    if (qEnvironmentVariableIsEmpty("TORVENAL_GOLDEN"))
        qputenv("TORVENAL_GOLDEN", TORVENAL_GOLDEN_DEFAULT);
    if (qEnvironmentVariableIsEmpty("TORVENAL_MAIL_SERVERS"))
        qputenv("TORVENAL_MAIL_SERVERS", TORVENAL_MAIL_SERVERS_DEFAULT);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
