#include "FocusEvents.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace ui {

namespace {

const char* const kClosing = "ui_windowClosing";

class FocusHandler : public QObject {
public:
    FocusHandler(QWidget* widget, QEvent::Type type, std::function<void()> handler)
        : QObject(widget), m_type(type), m_handler(std::move(handler)), m_hasFocus(widget->hasFocus())
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_delivering)
            return false;
        // Only a widget that really had the focus can lose it: a field the focus
        // was about to enter, when an exit check sent it back, is told it lost a
        // focus it never received.
        const bool aveva = m_hasFocus;
        if (event->type() == QEvent::FocusIn)
            m_hasFocus = true;
        else if (event->type() == QEvent::FocusOut)
            m_hasFocus = false;
        if (event->type() != m_type || (m_type == QEvent::FocusOut && !aveva))
            return false;
        if (m_type == QEvent::FocusOut && static_cast<QWidget*>(watched)->window()->property(kClosing).toBool())
            return false;
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            return false;
        default:
            break;
        }
        // The widget takes the event first, so that a handler that sends the focus
        // back finds the widget in its final state (an edit shows its cursor again).
        m_delivering = true;
        QCoreApplication::sendEvent(watched, event);
        m_delivering = false;
        m_handler();
        return true;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_handler;
    bool m_hasFocus;
    bool m_delivering = false;
};

} // namespace

WindowClosing::WindowClosing(QWidget* window)
    : m_window(window), m_before(window->property(kClosing).toBool())
{
    m_window->setProperty(kClosing, true);
}

WindowClosing::~WindowClosing()
{
    m_window->setProperty(kClosing, m_before);
}

void onEnter(QWidget* widget, std::function<void()> handler)
{
    new FocusHandler(widget, QEvent::FocusIn, std::move(handler));
}

void onExit(QWidget* widget, std::function<void()> handler)
{
    new FocusHandler(widget, QEvent::FocusOut, std::move(handler));
}

void onEnterFromOutside(QWidget* widget, std::function<void()> handler)
{
    // Told after the focus events, once the focus has settled: a handler that an
    // exit check of the control the focus left has sent elsewhere finds nothing to do.
    QObject::connect(qApp, &QApplication::focusChanged, widget,
                     [widget, handler = std::move(handler)](QWidget* old, QWidget* now) {
                         const auto inside = [widget](const QWidget* w) {
                             return w && (w == widget || widget->isAncestorOf(w));
                         };
                         if (inside(now) && old && !inside(old) && old->window() == widget->window())
                             handler();
                     });
}

} // namespace ui
