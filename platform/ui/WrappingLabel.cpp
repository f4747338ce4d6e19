/*
 * Lays out, measures and paints the label's text by one routine, layoutText, so the height given
 * to the form's layout is the height the painted lines take. With a wrap width, sizeHint settles
 * the width first and derives the height from it. Without one, the layout chooses the width and
 * asks heightForWidth for the height.
 */
#include "WrappingLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappingLabel::setWrapWidth(int width)
{
    // A negative width counts as 0, that is, no width of its own.
    m_wrapWidth = std::max(0, width);
    QSizePolicy policy = sizePolicy();
    // The size policy has to say the same as hasHeightForWidth(), which also depends on the wrap
    // width being 0.
    policy.setHeightForWidth(m_wrapWidth == 0);
    setSizePolicy(policy);
    updateGeometry();
}

int WrappingLabel::naturalWidth() const
{
    // The layout measures in fractions of a pixel: a width rounded down would
    // break the last word of the line onto a line of its own.
    const QFontMetricsF metrics(font());
    int widest = 0;
    // The widest paragraph counts, rounded up with a pixel to spare: an advance of 99.2 gives 101.
    for (const QString& paragraph : text().split(QLatin1Char('\n')))
        widest = std::max(widest, static_cast<int>(std::ceil(metrics.horizontalAdvance(paragraph))) + 1);
    const QMargins m = contentsMargins();
    return widest + m.left() + m.right() + 2 * margin();
}

int WrappingLabel::layoutText(int width, QPainter* painter) const
{
    // Splitting an empty text still yields one empty paragraph, which would take the height of a
    // line.
    if (text().isEmpty())
        return 0;
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Margins can leave a width of zero or less; one pixel is the least a line is given.
    const qreal lineWidth = std::max(1, width);
    qreal y = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            // y runs on across the paragraphs and is already part of each line's position, which
            // is why every layout is drawn at (0, 0).
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        if (painter)
            layout.draw(painter, QPointF(0, 0));
    }
    return static_cast<int>(std::ceil(y));
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inside = width - m.left() - m.right() - 2 * margin();
    return layoutText(inside, nullptr) + m.top() + m.bottom() + 2 * margin();
}

QSize WrappingLabel::sizeHint() const
{
    if (m_wrapWidth > 0) {
        // With a wrap width of 200, a text 320 wide asks for 200 and breaks, while one 120 wide
        // asks for 120.
        const int width = std::min(naturalWidth(), m_wrapWidth);
        return {width, heightForWidth(width)};
    }
    // No width of its own: as high as its text is at the width it has.
    return {0, heightForWidth(width() > 0 ? width() : naturalWidth())};
}

QSize WrappingLabel::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // The height may shrink to a single line, but the width asked for is kept.
    return {hint.width(), std::min(hint.height(), fontMetrics().height())};
}

void WrappingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect inside = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    // layoutText draws from the origin, so the origin moves inside the frame and margins, the same
    // ones heightForWidth takes off.
    painter.translate(inside.topLeft());
    layoutText(inside.width(), &painter);
}

} // namespace ui
