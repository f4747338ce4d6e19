#include "Keyboard.h"

#include "platform/ui/Beep.h"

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

BeepCounter::BeepCounter()
{
    ui::setBeepHook([this] { ++m_count; });
}

BeepCounter::~BeepCounter()
{
    ui::setBeepHook({});
}
