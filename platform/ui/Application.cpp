#include "Application.h"

#include "Dialogs.h"
#include "platform/files/FileError.h"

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
    return false;
}

} // namespace ui
