/*
 * Checks every typed key and every paste with accepts() before the document changes, so the length
 * limit and the character set hold on both ways in; setText() only cuts to the length.
 */
#include "MemoEdit.h"

#include "Beep.h"

#include "platform/files/Cp1252.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace ui {

MemoEdit::MemoEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void MemoEdit::setMaxLength(int maxLength)
{
    m_maxLength = maxLength;
    // A note already in the box loses its end when the new limit is shorter.
    if (toPlainText().size() > m_maxLength)
        setPlainText(toPlainText().left(m_maxLength));
}

void MemoEdit::setText(const QString& text)
{
    setPlainText(text.left(m_maxLength));
}

bool MemoEdit::accepts(const QString& inserted) const
{
    const QTextCursor cursor = textCursor();
    // The selected characters are about to be replaced, so they do not count: 10 in the box, 4
    // selected and 3 inserted give 10 - 4 + 3 = 9.
    const qsizetype length = toPlainText().size() - (cursor.selectionEnd() - cursor.selectionStart()) + inserted.size();
    return length <= m_maxLength && files::isCp1252Representable(inserted);
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore(); // the form moves the focus on
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // Keys such as Backspace carry no printable text and shortcuts carry a modifier, so these go
    // to the base class unchecked.
    const bool typing = !typed.isEmpty() && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing && !isReadOnly() && !accepts(typed)) {
        beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool MemoEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    const QString text = source->text();
    if (!accepts(text)) {
        beep();
        return;
    }
    // Inserting through the cursor replaces the selection, as accepts() has counted.
    textCursor().insertText(text);
}

} // namespace ui
