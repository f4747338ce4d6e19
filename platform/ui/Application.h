#pragma once

// The application object: an exception that leaves a handler ends that operation
// with the error box, not the program. Made once in app/main.cpp, the example.

#include <QApplication>

namespace ui {

// The program's application object. An exception that leaves an event handler
// (a data file that cannot be read or written, most of all) ends that one
// operation with the runtime-style error box; the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Qt's own dialogs (files, folders, printing, print preview) speak Italian, from
// the translations the system installs; false when they are not there.
bool installItalianTranslations(QCoreApplication& application);

} // namespace ui
