/*
 * Shows message boxes and modal forms, keeping count of how many are open. The message functions
 * build a request for show(), which hands it to the message hook or makes a real box and passes it
 * to execModal(), as forms are. A request answered by the message hook never reaches execModal(),
 * so it changes no depth and runs no after-modal hook. All state is global and unlocked, and
 * widgets belong to the GUI thread.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

namespace ui {

namespace {

MessageHook g_messageHook;
ExecHook g_execHook;
std::function<void()> g_afterModal;
QString g_title = QStringLiteral("Torvenal");
int g_depth = 0;
int g_questions = 0;

QMessageBox::StandardButton toStandard(Button b)
{
    switch (b) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

Button fromStandard(int b, Button fallback)
{
    switch (b) {
    case QMessageBox::Ok: return Button::Ok;
    case QMessageBox::Cancel: return Button::Cancel;
    case QMessageBox::Yes: return Button::Yes;
    case QMessageBox::No: return Button::No;
    case QMessageBox::Abort: return Button::Abort;
    case QMessageBox::Retry: return Button::Retry;
    case QMessageBox::Ignore: return Button::Ignore;
    // A result that is no listed button, such as the 0 of QDialog::Rejected from an exec hook,
    // counts as the default button.
    default: return fallback;
    }
}

Button show(const MessageRequest& request)
{
    if (g_messageHook)
        return g_messageHook(request);
    // Over the topmost modal form, even when no window is active: a box behind
    // a modal form would take every input while nobody can see it.
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    QMessageBox box(over);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    switch (request.kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::NoIcon); break;
    case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
    case MessageKind::RuntimeError: box.setIcon(QMessageBox::Critical); break;
    }
    QMessageBox::StandardButtons buttons;
    for (Button b : request.buttons)
        buttons |= toStandard(b);
    box.setStandardButtons(buttons);
    box.setDefaultButton(toStandard(request.defaultButton));
    return fromStandard(execModal(box), request.defaultButton);
}

} // namespace

void information(const QString& text)
{
    show({MessageKind::Information, g_title, text, {Button::Ok}, Button::Ok});
}

Button question(const QString& text, const QList<Button>& buttons, Button defaultButton)
{
    // Counted before the answer, hooked or not: Form::closeEvent compares the count around a click
    // to learn whether a question was asked.
    ++g_questions;
    return show({MessageKind::Question, g_title, text, buttons, defaultButton});
}

int questionsAsked()
{
    return g_questions;
}

void runtimeError(const QString& text)
{
    show({MessageKind::RuntimeError, QStringLiteral("Errore"), text, {Button::Ok}, Button::Ok});
}

namespace {

// A form without a parent stands over the modal form it is opened from, so
// that the window manager never puts it behind it.
void standOverTopmostModal(QDialog& dialog)
{
    if (dialog.parentWidget())
        return;
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    // The dialog may itself be the active window, and a window cannot be its own transient parent.
    if (over == &dialog)
        return;
    // Forces the native window into being; before that windowHandle() may be null and no parent
    // could be set.
    dialog.winId();
    if (QWindow* window = dialog.windowHandle())
        window->setTransientParent(over ? over->window()->windowHandle() : nullptr);
}

} // namespace

int execModal(QDialog& dialog)
{
    ++g_depth;
    int result = QDialog::Rejected;
    try {
        if (g_execHook) {
            result = g_execHook(dialog);
        } else {
            standOverTopmostModal(dialog);
            result = dialog.exec();
        }
    } catch (...) {
        // Without this a throwing dialog would leave the depth above 0 for good, and the
        // after-modal hook would not run again.
        --g_depth;
        throw;
    }
    --g_depth;
    // A question over a form takes the depth 1, 2, 1 and runs nothing; closing the form brings it
    // to 0 and runs the hook.
    if (g_depth == 0 && g_afterModal)
        g_afterModal();
    return result;
}

void setApplicationTitle(const QString& title)
{
    g_title = title;
}

MessageHook setMessageHook(MessageHook hook)
{
    std::swap(hook, g_messageHook);
    return hook;
}

ExecHook setExecHook(ExecHook hook)
{
    std::swap(hook, g_execHook);
    return hook;
}

void setAfterModalHook(std::function<void()> hook)
{
    g_afterModal = std::move(hook);
}

int modalDepth()
{
    return g_depth;
}

} // namespace ui
