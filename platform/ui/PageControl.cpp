/*
 * Puts each page change by the user to the changing hook before it happens. The tab bar stops a
 * refused click or arrow key before QTabBar sees it, while selectPage() and the Ctrl keys ask from
 * the page control; both ways meet in mayChange().
 */
#include "PageControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

namespace ui {

// Asks the page control before a click or a key changes the tab.
class PageTabBar : public QTabBar {
public:
    explicit PageTabBar(PageControl* pages)
        : QTabBar(pages), m_pages(pages)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            const int wanted = tabAt(event->position().toPoint());
            // A press beside the tabs gives -1 and goes on to QTabBar without a question.
            if (wanted >= 0 && !m_pages->mayChange(wanted)) {
                event->accept();
                return;
            }
        }
        QTabBar::mousePressEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        int wanted = -1;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
            wanted = currentIndex() - 1;
        else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
            wanted = currentIndex() + 1;
        // Other keys leave -1, and an arrow past either end gives -1 or count(); none of these
        // asks the hook.
        if (wanted >= 0 && wanted < count() && !m_pages->mayChange(wanted)) {
            event->accept();
            return;
        }
        QTabBar::keyPressEvent(event);
    }

    // The wheel over the tabs does not turn the pages.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    PageControl* m_pages;
};

PageControl::PageControl(QWidget* parent)
    : QTabWidget(parent)
{
    // Qt wants a custom tab bar set before the first page is added.
    setTabBar(new PageTabBar(this));
}

void PageControl::setChangingHook(ChangingHook hook)
{
    m_changing = std::move(hook);
}

bool PageControl::selectPage(int index)
{
    // Nothing would change here, so the hook is not asked.
    if (index < 0 || index >= count() || index == currentIndex())
        return false;
    if (!mayChange(index))
        return false;
    setCurrentIndex(index);
    return currentIndex() == index;
}

bool PageControl::mayChange(int wanted) const
{
    if (wanted == currentIndex())
        return true;
    // Without a hook every change is allowed.
    return !m_changing || m_changing(currentIndex(), wanted);
}

void PageControl::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab and Ctrl+PgDown turn to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the previous one.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int step = 0;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown))
        step = 1;
    else if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp))
        step = -1;
    // With no pages the remainder below would divide by zero.
    if (step == 0 || count() < 2) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    // Adding count() keeps the sum from going negative: of three pages, back from 0 gives (0 - 1 +
    // 3) % 3 = 2, and on from 2 gives 0. The key counts as handled even when the hook refuses.
    selectPage((currentIndex() + step + count()) % count());
    event->accept();
}

} // namespace ui
