/*
 * Typed keys and other text reach the field by two paths that share the rules of case,
 * Windows-1252 and pattern. keyPressEvent converts a key's characters, checks the whole text the
 * key would give and hands QLineEdit a new event with the converted characters. Pasted text goes
 * through the validator, which converts it in place. The character filter belongs to the first
 * path only.
 */
#include "TextEdit.h"

#include "Beep.h"

#include "platform/files/Cp1252.h"

#include <QKeyEvent>
#include <QValidator>

namespace ui {

namespace {

// Applies the field's rules to pasted and assigned text; typed keys are judged
// earlier, in keyPressEvent, where a refusal can beep.
class TextValidator : public QValidator {
public:
    TextValidator(std::function<bool(QString&)> accepts, QObject* parent)
        : QValidator(parent), m_accepts(std::move(accepts))
    {
    }

    State validate(QString& input, int&) const override
    {
        // There is no Intermediate answer: a text that is merely unfinished is refused like a
        // wrong one.
        return m_accepts(input) ? Acceptable : Invalid;
    }

private:
    std::function<bool(QString&)> m_accepts;
};

bool isTyping(const QKeyEvent& event)
{
    // Arrows carry no text and Backspace carries an unprintable character, so both go to QLineEdit
    // as they are.
    if (event.text().isEmpty())
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (QChar ch : event.text()) {
        if (!ch.isPrint())
            return false;
    }
    return true;
}

} // namespace

TextEdit::TextEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new TextValidator([this](QString& text) { return acceptsText(text); }, this));
    // A paste the rules refuse is not taken; the user hears why nothing came.
    connect(this, &QLineEdit::inputRejected, this, [] { beep(); });
}

void TextEdit::setTextCase(TextCase textCase)
{
    m_case = textCase;
    QString current = text();
    // Works on a copy: a text that does not fit stays as it was, and one already in the right case
    // is not set again.
    if (acceptsText(current) && current != text())
        setText(current);
}

void TextEdit::setCharFilter(CharFilter filter, Refusal refusal)
{
    m_filter = std::move(filter);
    m_refusal = refusal;
}

void TextEdit::setPattern(const QRegularExpression& pattern)
{
    // Anchored at both ends: a text that holds a match somewhere does not fit.
    m_pattern = pattern.pattern().isEmpty()
                    ? QRegularExpression()
                    : QRegularExpression(QRegularExpression::anchoredPattern(pattern.pattern()), pattern.patternOptions());
}

QChar TextEdit::withCase(QChar ch) const
{
    // A case partner that Windows-1252 lacks (the micro sign's capital) leaves the character as it is.
    QChar mapped = ch;
    if (m_case == TextCase::Upper)
        mapped = ch.toUpper();
    else if (m_case == TextCase::Lower)
        mapped = ch.toLower();
    return files::isCp1252Representable(mapped) ? mapped : ch;
}

bool TextEdit::acceptsText(QString& text) const
{
    // The text is changed in place before the pattern sees it: under Upper, "ab" is matched as
    // "AB". On a refusal the characters already passed stay converted.
    for (QChar& ch : text) {
        ch = withCase(ch);
        if (!files::isCp1252Representable(ch))
            return false;
    }
    return fitsPattern(text);
}

bool TextEdit::fitsPattern(const QString& text) const
{
    // Typing is checked key by key, so a pattern has to match the beginnings of a text too: \d{4}
    // refuses the first digit, \d{0,4} lets it in.
    return text.isEmpty() || m_pattern.pattern().isEmpty() || m_pattern.match(text).hasMatch();
}

void TextEdit::refuse(QKeyEvent* event, Refusal refusal)
{
    if (refusal == Refusal::Beep)
        beep();
    // Accepted even though nothing was inserted, so that the refused key does not travel on to the
    // parent widget.
    event->accept();
}

void TextEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly() || !isTyping(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QString typed;
    for (QChar ch : event->text()) {
        ch = withCase(ch);
        if (!files::isCp1252Representable(ch))
            return refuse(event, Refusal::Beep);
        if (m_filter) {
            ch = m_filter(ch, *this);
            if (ch.isNull())
                return refuse(event, m_refusal);
        }
        typed += ch;
    }
    QString result = text();
    // Without a selection the replaced length is 0 and the text is inserted at the cursor. With
    // "23" selected in "12345", typing 9 replaces two characters from position 1 and gives "1945".
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    result.replace(from, selectedText().size(), typed);
    // Checked on the result, so a full field still takes a key that replaces a selection.
    if (result.size() > maxLength())
        return refuse(event, Refusal::Beep);
    if (!fitsPattern(result))
        return refuse(event, m_refusal);

    QKeyEvent mapped(event->type(), event->key(), event->modifiers(), typed, event->isAutoRepeat(),
                     static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

} // namespace ui
