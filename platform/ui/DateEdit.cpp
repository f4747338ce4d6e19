#include "DateEdit.h"

#include "platform/files/DayCount.h"

namespace ui {

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // In Qt's notation "0" is an optional digit and "9" a required one.
    setInputMask(QStringLiteral("00/00/9999;_"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DateEdit::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12, QLineEdit::sizeHint().height()};
}

std::optional<double> DateEdit::dayCount() const
{
    return files::parseDayCount(text());
}

void DateEdit::setDayCount(double days)
{
    setText(files::formatDayCount(days));
}

} // namespace ui
