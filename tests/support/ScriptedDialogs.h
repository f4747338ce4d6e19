#pragma once

#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>
#include <typeinfo>
#include <vector>

// Answers the program's message boxes and questions from a script, and records
// every request. A box the script did not expect fails the test and gets its
// default button, so nothing ever blocks. Restores the real dialogs when it goes.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();

    // The next box is answered with this button.
    MessageScript& answer(ui::Button button);
    // The next n boxes are answered with this button.
    MessageScript& answerTimes(int n, ui::Button button);
    // Every box that no queued answer covers gets its default button, without failing.
    MessageScript& allowUnscripted();

    const std::vector<ui::MessageRequest>& requests() const { return m_requests; }
    // The texts of the boxes shown so far, in their order.
    QStringList texts() const;
    int count(ui::MessageKind kind) const;

private:
    std::deque<ui::Button> m_answers;
    std::vector<ui::MessageRequest> m_requests;
    bool m_allowUnscripted = false;
    ui::MessageHook m_previous;
};

// Drives modal forms: each execModal runs the next queued handler on the shown
// form and returns its result. A form with no handler fails the test and is rejected.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();

    template <class D>
    DialogScript& then(std::function<void(D&)> handler)
    {
        m_handlers.push_back([handler](QDialog& d) {
            D* typed = dynamic_cast<D*>(&d);
            if (!typed)
                return false;
            handler(*typed);
            return true;
        });
        return *this;
    }

private:
    int run(QDialog& dialog);
    std::deque<std::function<bool(QDialog&)>> m_handlers;
    ui::ExecHook m_previous;
};

// Queues `count` print previews: each, as it opens, is counted into `opened`
// (when given) and closed.
void closePreviews(DialogScript& script, int count = 1, int* opened = nullptr);

// Queues a print preview whose pages, as it opens, are printed into the PDF
// file `path` (as the user prints them from it to a file), then closed.
void previewToPdf(DialogScript& script, const QString& path);

// Queues `count` print previews: each, as it opens, has the title of its window
// (what names the report to the user) added to `titles`, and is closed.
void closePreviewsNamed(DialogScript& script, QStringList& titles, int count = 1);

// Queues a print preview that offers its pages as a PDF file: as it opens, its
// "Salva PDF" button is pressed and `path` given to the file dialog, then it is
// closed. A preview without the button fails the test.
void previewSavedAsPdf(DialogScript& script, const QString& path);

// While it lives, the program's message boxes are shown as the desktop shows
// them, instead of being answered by a MessageScript: a real modal box that
// takes the activation from the form under it while it is open, answered by
// the next handler of a DialogScript (answerBox). A check that runs while the
// focus or the page moves meets the box as it does on the desktop. The window
// system gives the form its activation back later: a test activates it again.
class ShownMessageBoxes {
public:
    ShownMessageBoxes();
    ~ShownMessageBoxes();
    ShownMessageBoxes(const ShownMessageBoxes&) = delete;
    ShownMessageBoxes& operator=(const ShownMessageBoxes&) = delete;

private:
    ui::MessageHook m_previous;
};

// Queues the answer to the next box shown (ShownMessageBoxes): once the box is
// the active window its text is added to `texts` and the button clicked.
void answerBox(DialogScript& script, ui::Button button, QStringList& texts);
