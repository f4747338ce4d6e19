/*
 * Drives input widgets with synthetic key events from QTest, and counts beeps through a hook that
 * lives as long as its counter.
 */
#include "Keyboard.h"

#include "platform/ui/Beep.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

void typeText(QWidget* widget, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, key, modifiers);
}

void retypeText(QWidget* field, const QString& text)
{
    field->setFocus();
    if (auto* riga = qobject_cast<QLineEdit*>(field))
        riga->selectAll();
    else if (auto* nota = qobject_cast<QPlainTextEdit*>(field))
        nota->selectAll();
    // With everything selected, this one key erases the whole text.
    pressKey(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        typeText(field, text);
}

void replaceText(QWidget* field, const QString& text)
{
    field->setFocus();
    // End moves the cursor and leaves the text alone, yet the form sees a key press.
    pressKey(field, Qt::Key_End);
    qobject_cast<QLineEdit*>(field)->setText(text);
}

BeepCounter::BeepCounter()
{
    // The hook keeps this object's address, so the destructor must take it away.
    ui::setBeepHook([this] { ++m_count; });
}

BeepCounter::~BeepCounter()
{
    ui::setBeepHook({});
}
