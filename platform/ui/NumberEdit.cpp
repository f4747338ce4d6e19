/*
 * Supplies the key filter and the pattern of number fields, and keeps the thousands grouped during
 * typing. After each edit by the user, textEdited calls regroup(), which rewrites the text through
 * groupThousands() and puts the cursor back. The dots are only for display: plainText() drops
 * them, and each regrouping starts by removing the old ones.
 */
#include "NumberEdit.h"

#include <QKeyEvent>

namespace ui {

namespace {

// With a sign and decimals the pattern is ^-?[0-9.]*(,[0-9]*)?$. It also matches an empty text,
// "-" and "12,", the states a number passes through while it is typed.
QRegularExpression numberPattern(NumberFormat format)
{
    QString pattern = QStringLiteral("^");
    if (format.sign != Sign::None)
        pattern += QStringLiteral("-?");
    pattern += QStringLiteral("[0-9.]*");
    if (format.decimals)
        pattern += QStringLiteral("(,[0-9]*)?");
    pattern += QStringLiteral("$");
    return QRegularExpression(pattern);
}

bool isAsciiDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The field's text with the selection taken out: what remains when the key lands.
QString textAroundSelection(const QLineEdit& field)
{
    QString text = field.text();
    if (field.hasSelectedText())
        text.remove(field.selectionStart(), field.selectedText().size());
    return text;
}

} // namespace

CharFilter numberKeys(NumberFormat format)
{
    // A null QChar means the key is refused. The filter does not look at where a leading minus
    // lands; the pattern is what ties it to the front.
    return [format](QChar typed, const QLineEdit& field) -> QChar {
        if (isAsciiDigit(typed))
            return typed;
        if (typed == u'.' || typed == u',')
            return format.decimals ? QChar(u',') : QChar();
        if (typed == u'-') {
            switch (format.sign) {
            case Sign::None: return {};
            case Sign::Leading: return typed;
            // A minus typed over a fully selected text passes, as nothing would remain around it.
            case Sign::WhenEmpty: return textAroundSelection(field).isEmpty() ? typed : QChar();
            }
        }
        return {};
    };
}

CharFilter numberCellKeys(int longest, bool decimals)
{
    const CharFilter number = numberKeys({decimals, Sign::None});
    return [number, longest](QChar typed, const QLineEdit& field) -> QChar {
        const QString kept = textAroundSelection(field);
        // Checked before the key itself, so a full cell refuses digits and comma alike. Spaces
        // around the text do not count.
        if (kept.trimmed().size() >= longest)
            return {};
        const QChar ch = number(typed, field);
        // A typed "." has already become "," here, so one test stops a second comma from either
        // key: "12,5" takes neither.
        if (ch == u',' && kept.contains(u','))
            return {};
        return ch;
    };
}

QString groupThousands(const QString& number)
{
    QString rest = number;
    QString sign;
    if (rest.startsWith(u'-')) {
        sign = QStringLiteral("-");
        rest.remove(0, 1);
    }
    QString fraction;
    if (const qsizetype comma = rest.indexOf(u','); comma >= 0) {
        // The fraction keeps its comma and is put back untouched.
        fraction = rest.mid(comma);
        rest.truncate(comma);
    }
    rest.remove(u'.');
    // Working from the right keeps the positions still to come valid: "1234567" gets a dot at 4,
    // then at 1, and the next position, -2, ends the loop. With three digits the first position is
    // 0, so no dot leads the number.
    for (qsizetype at = rest.size() - 3; at > 0; at -= 3)
        rest.insert(at, u'.');
    return sign + rest + fraction;
}

NumberEdit::NumberEdit(NumberFormat format, QWidget* parent)
    : TextEdit(parent), m_format(format)
{
    setAlignment(Qt::AlignRight);
    setCharFilter(numberKeys(format), Refusal::Beep);
    setPattern(numberPattern(format));
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::regroup);
}

QString NumberEdit::plainText() const
{
    QString plain = text();
    plain.remove(u'.');
    return plain;
}

void NumberEdit::keyPressEvent(QKeyEvent* event)
{
    // Deleting next to a grouping dot deletes the digit beyond it: the dot itself
    // would only come back with the regrouping.
    if (!hasSelectedText() && event->modifiers() == Qt::NoModifier) {
        const QString current = text();
        const int at = cursorPosition();
        // In "1.234" with the cursor behind the dot, the cursor steps back over it and the base
        // class deletes the 1; regrouping then leaves "234". The tests on the position keep at()
        // inside the text.
        if (event->key() == Qt::Key_Backspace && at > 0 && current.at(at - 1) == u'.')
            cursorBackward(false);
        else if (event->key() == Qt::Key_Delete && at < current.size() && current.at(at) == u'.')
            cursorForward(false);
    }
    TextEdit::keyPressEvent(event);
}

void NumberEdit::regroup()
{
    const QString current = text();
    const QString grouped = groupThousands(current);
    if (grouped == current)
        return;
    // The cursor stays behind the same digit.
    qsizetype digitsBefore = current.left(cursorPosition()).count(u'.');
    // From here the count is of characters other than dots, sign and comma included. It must be
    // taken before setText(), which moves the cursor. With "1234" and the cursor at the end it is
    // 4, and the loop below stops at 5 in "1.234".
    digitsBefore = cursorPosition() - digitsBefore;
    // setText() does not emit textEdited, so this does not call regroup() again.
    setText(grouped);
    int at = 0;
    for (qsizetype seen = 0; at < grouped.size() && seen < digitsBefore; ++at) {
        if (grouped.at(at) != u'.')
            ++seen;
    }
    setCursorPosition(at);
}

} // namespace ui
