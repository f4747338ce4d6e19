#pragma once

#include <QString>
#include <QWidget>

#include <stdexcept>

// Types text into a widget as a user would, one key per character. Characters
// outside ASCII are sent as their text alone (QTest::keyClicks aborts on them).
void typeText(QWidget* widget, const QString& text);

// Presses one key (Enter, Backspace, ...) in a widget.
void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A one-line field's or a note's text replaced by what the user types: the
// focus taken, everything selected and erased, then the text typed (nothing:
// the field left empty).
void retypeText(QWidget* field, const QString& text);

// A one-line field's text replaced at once, as a user who typed it would leave
// it: the focus taken and a key pressed (the form is no longer untouched), then
// the whole text set.
void replaceText(QWidget* field, const QString& text);

// The widget's child of that objectName; a missing one throws, which fails the test.
template <class W = QWidget>
W& child(const QWidget& parent, const char* name)
{
    W* found = parent.findChild<W*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no child named ") + name);
    return *found;
}

// Counts the beeps of refused keys while it lives.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
};
