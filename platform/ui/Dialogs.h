#pragma once

// Every message box, question and modal form goes through here, so a test answers
// them from a script. A form calls ui::information() or ui::question(), never a
// QMessageBox. Example to copy: masterdata/UTAB_AGENTI.cpp.

#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Every message box, question and modal form of the program goes through here, so
// that a test can answer them from a script and nothing ever blocks headless.
namespace ui {

enum class Button { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

enum class MessageKind {
    Information,  // a plain message box with OK
    Question,     // a confirmation with its buttons
    RuntimeError, // the runtime-style error box of a failed file operation
};

struct MessageRequest {
    MessageKind kind;
    QString title;
    QString text;
    QList<Button> buttons;
    Button defaultButton;
};

// A plain message box with an OK button, captioned with the application title.
void information(const QString& text);

// A question; returns the button pressed (the default one when the box is closed).
Button question(const QString& text, const QList<Button>& buttons = {Button::Yes, Button::No},
                Button defaultButton = Button::Yes);

// How many questions the program has asked so far.
int questionsAsked();

// The runtime-style error box, captioned "Errore".
void runtimeError(const QString& text);

// Shows a modal form and returns its result code.
int execModal(QDialog& dialog);

// The title of message boxes ("Torvenal").
void setApplicationTitle(const QString& title);

// --- seams ---
using MessageHook = std::function<Button(const MessageRequest&)>;
using ExecHook = std::function<int(QDialog&)>;

// Each returns the hook it replaces; an empty hook restores the real dialogs.
MessageHook setMessageHook(MessageHook hook);
ExecHook setExecHook(ExecHook hook);

// Runs each time the last open modal form has closed (the main window's activation).
void setAfterModalHook(std::function<void()> hook);

// How many modal forms are open now.
int modalDepth();

} // namespace ui
