/*
 * Answers questions about a recorded page without changing it: copies of the items of one kind in
 * drawing order, the extent of a text, and the sheet size.
 */
#include "ReportDocument.h"

#include <QPageSize>

namespace report {

namespace {

template <class T>
QList<T> itemsOf(const ReportPage& page)
{
    QList<T> found;
    for (const ReportItem& item : page.items) {
        if (const T* typed = std::get_if<T>(&item))
            found.append(*typed);
    }
    return found;
}

} // namespace

// A centred text at x 100 and 30 wide spans 85 to 115; aligned right, it spans 70 to 100.
double TextItem::left() const
{
    switch (align) {
    case Align::Left: return pos.x();
    case Align::Center: return pos.x() - width / 2;
    case Align::Right: return pos.x() - width;
    }
    return pos.x();
}

double TextItem::right() const
{
    return left() + width;
}

QList<TextItem> ReportPage::texts() const
{
    return itemsOf<TextItem>(*this);
}

QList<LineItem> ReportPage::lines() const
{
    return itemsOf<LineItem>(*this);
}

QList<RectItem> ReportPage::rects() const
{
    return itemsOf<RectItem>(*this);
}

QList<ImageItem> ReportPage::images() const
{
    return itemsOf<ImageItem>(*this);
}

// The match is exact, case included. The pointer leads into this page's own items, so it holds
// only while they stay unchanged.
const TextItem* ReportPage::findText(const QString& text) const
{
    for (const ReportItem& item : items) {
        const TextItem* typed = std::get_if<TextItem>(&item);
        if (typed && typed->text == text)
            return typed;
    }
    return nullptr;
}

QSizeF ReportDocument::pageSize() const
{
    return a4Size(orientation);
}

QSizeF a4Size(QPageLayout::Orientation orientation)
{
    // Portrait is 210 by 297; landscape swaps the two.
    const QSizeF portrait = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Portrait ? portrait : portrait.transposed();
}

} // namespace report
