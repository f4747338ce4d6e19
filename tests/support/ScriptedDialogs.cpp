/*
 * Replaces the program's message boxes and modal forms with scripted answers, through the hooks of
 * ui. A script installs its hook when built, serves its queue from the front, and when destroyed
 * puts the previous hook back and fails the test if entries are left over. Scripts of the same
 * kind must therefore end in the reverse order of their creation. The free functions queue
 * ready-made handlers on a DialogScript for previews, PDF output and real message boxes.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>

MessageScript::MessageScript()
{
    // The hook refers to this object, so it may not stay installed after the object is gone.
    m_previous = ui::setMessageHook([this](const ui::MessageRequest& r) {
        m_requests.push_back(r);
        if (m_answers.empty()) {
            if (!m_allowUnscripted)
                ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
            return r.defaultButton;
        }
        const ui::Button b = m_answers.front();
        m_answers.pop_front();
        // An answer the box does not offer fails the test but is still returned, so the program
        // goes on with it.
        EXPECT_TRUE(r.buttons.contains(b)) << "scripted answer not offered by: " << r.text.toStdString();
        return b;
    });
}

MessageScript::~MessageScript()
{
    ui::setMessageHook(m_previous);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted answers were not used";
}

QStringList MessageScript::texts() const
{
    QStringList testi;
    for (const ui::MessageRequest& r : m_requests)
        testi << r.text;
    return testi;
}

MessageScript& MessageScript::answer(ui::Button button)
{
    m_answers.push_back(button);
    return *this;
}

MessageScript& MessageScript::answerTimes(int n, ui::Button button)
{
    for (int i = 0; i < n; ++i)
        m_answers.push_back(button);
    return *this;
}

MessageScript& MessageScript::allowUnscripted()
{
    // Affects only boxes met with an empty queue; queued answers left unused still fail at the
    // end.
    m_allowUnscripted = true;
    return *this;
}

int MessageScript::count(ui::MessageKind kind) const
{
    int n = 0;
    for (const auto& r : m_requests)
        n += r.kind == kind ? 1 : 0;
    return n;
}

DialogScript::DialogScript()
{
    m_previous = ui::setExecHook([this](QDialog& d) { return run(d); });
}

DialogScript::~DialogScript()
{
    ui::setExecHook(m_previous);
    EXPECT_TRUE(m_handlers.empty()) << m_handlers.size() << " scripted forms were never shown";
}

int DialogScript::run(QDialog& dialog)
{
    if (m_handlers.empty()) {
        ADD_FAILURE() << "unexpected modal form: " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }
    // Copied and removed before it runs: a handler may open another modal form, which comes back
    // here and must find the next handler, not this one.
    auto handler = m_handlers.front();
    m_handlers.pop_front();
    // The form is shown without an event loop of its own, so the modal attribute is set by hand.
    dialog.setAttribute(Qt::WA_ShowModal, true);
    // A form closed without giving a result counts as rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    // False means the form is not of the class given to then(); its handler is used up all the
    // same.
    if (!handler(dialog)) {
        ADD_FAILURE() << "modal form of an unexpected class: " << dialog.objectName().toStdString();
        dialog.reject();
        return QDialog::Rejected;
    }
    // Each handler has to close its form, since nothing else would end it.
    if (dialog.isVisible()) {
        ADD_FAILURE() << "the handler left the form open: " << dialog.objectName().toStdString();
        dialog.reject();
    }
    return dialog.result();
}

void closePreviews(DialogScript& script, int count, int* opened)
{
    for (int i = 0; i < count; ++i)
        script.then<QPrintPreviewDialog>([opened](QPrintPreviewDialog& d) {
            if (opened)
                ++*opened;
            d.reject();
        });
}

void closePreviewsNamed(DialogScript& script, QStringList& titles, int count)
{
    // The list is held by reference and must outlive the last queued preview.
    for (int i = 0; i < count; ++i)
        script.then<QPrintPreviewDialog>([&titles](QPrintPreviewDialog& d) {
            titles << d.windowTitle();
            d.reject();
        });
}

void previewToPdf(DialogScript& script, const QString& path)
{
    script.then<QPrintPreviewDialog>([path](QPrintPreviewDialog& d) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        pdf.setFullPage(true);
        pdf.setPageLayout(d.printer()->pageLayout());
        // This signal asks for the pages to be drawn on the given printer, so the code that fills
        // the preview writes the PDF instead, on the preview's page layout.
        emit d.paintRequested(&pdf);
        d.reject();
    });
}

void previewSavedAsPdf(DialogScript& script, const QString& path)
{
    script.then<QPrintPreviewDialog>([&script, path](QPrintPreviewDialog& d) {
        auto* save = d.findChild<QAction*>(QStringLiteral("SalvaPdf"));
        if (!save) {
            ADD_FAILURE() << "the preview offers no PDF";
            d.reject();
            return;
        }
        // Queued before the trigger, because the file dialog opens during it. It goes to the back
        // of the queue, so no other handler may be waiting when this preview opens.
        script.then<QFileDialog>([path](QFileDialog& f) {
            f.selectFile(path);
            // done is protected in QFileDialog but public in QDialog, hence the cast; the call is
            // virtual and still runs the file dialog's own version.
            static_cast<QDialog&>(f).done(QDialog::Accepted);
        });
        save->trigger();
        d.reject();
    });
}

ShownMessageBoxes::ShownMessageBoxes()
    : m_previous(ui::setMessageHook({}))
{
}

ShownMessageBoxes::~ShownMessageBoxes()
{
    ui::setMessageHook(m_previous);
}

namespace {

QMessageBox::StandardButton boxButton(ui::Button button)
{
    switch (button) {
    case ui::Button::Ok: return QMessageBox::Ok;
    case ui::Button::Cancel: return QMessageBox::Cancel;
    case ui::Button::Yes: return QMessageBox::Yes;
    case ui::Button::No: return QMessageBox::No;
    case ui::Button::Abort: return QMessageBox::Abort;
    case ui::Button::Retry: return QMessageBox::Retry;
    case ui::Button::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

} // namespace

void answerBox(DialogScript& script, ui::Button button, QStringList& texts)
{
    script.then<QMessageBox>([button, &texts](QMessageBox& box) {
        // Lets the pending activation arrive before the active window is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &box) << "the box did not take the activation";
        texts << box.text();
        // Null when the box lacks the button; it is then rejected, so that the test fails without
        // blocking.
        QAbstractButton* pressed = box.button(boxButton(button));
        if (!pressed) {
            ADD_FAILURE() << "the box offers no such button: " << box.text().toStdString();
            box.reject();
            return;
        }
        pressed->click();
    });
}
