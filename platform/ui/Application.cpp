/*
 * Turns exceptions leaving event handlers into error boxes, and loads Qt's Italian texts.
 */
#include "Application.h"

#include "Dialogs.h"
#include "platform/files/FileError.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const files::FileError& e) {
        runtimeError(e.message());
    } catch (const std::exception& e) {
        runtimeError(QString::fromLocal8Bit(e.what()));
    }
    // False reports the event as not handled. An exception not derived from the two types above
    // still passes through.
    return false;
}

bool installItalianTranslations(QCoreApplication& application)
{
    // installTranslator takes no ownership, so the application as parent keeps the translator
    // alive while it is in use.
    auto* traduzioni = new QTranslator(&application);
    if (!traduzioni->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduzioni;
        return false;
    }
    return application.installTranslator(traduzioni);
}

} // namespace ui
