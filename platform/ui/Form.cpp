#include "Form.h"

#include "Dialogs.h"
#include "FocusEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <typeindex>
#include <vector>

namespace ui {

namespace {

const char* const kKeepsUntouched = "ui_keepsUntouched";

// Kept forms live until destroyForms(); the map itself is never destroyed, so
// that no form is deleted after the application object has gone.
using FormKey = std::pair<std::type_index, QString>;
std::map<FormKey, QPointer<Form>>& keptForms()
{
    static auto* forms = new std::map<FormKey, QPointer<Form>>;
    return *forms;
}

// The forms on screen, the one on top last.
std::vector<QPointer<Form>>& shownForms()
{
    static auto* forms = new std::vector<QPointer<Form>>;
    return *forms;
}

void forget(Form* form)
{
    auto& shown = shownForms();
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [form](const QPointer<Form>& f) { return f.isNull() || f == form; }),
                shown.end());
}

bool isButton(const QWidget* widget)
{
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget);
}

// Sees every key before the widget that receives it, so that any field of a form,
// also one created later or a grid's cell editor, clears the form's untouched flag.
class TypingWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* form = qobject_cast<Form*>(widget->window());
        if (!form || widget == form || isButton(widget))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        for (QWidget* w = widget; w && w != form; w = w->parentWidget()) {
            if (w->property(kKeepsUntouched).toBool())
                return false;
        }
        form->setUntouched(false);
        return false;
    }
};

void watchTyping()
{
    static QPointer<TypingWatcher> watcher;
    if (!watcher && qApp) {
        watcher = new TypingWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
}

} // namespace

Form::Form(const QString& name, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(name);
    watchTyping();
}

int Form::showModal()
{
    return execModal(*this);
}

void Form::keepUntouchedByKeys(QWidget* widget)
{
    widget->setProperty(kKeepsUntouched, true);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only keys that no control used arrive here.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()); button && isButton(button))
            button->click();
        else
            focusNextPrevChild(true);
        event->accept();
        return;
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

QAbstractButton* Form::abandonButton() const
{
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->window() != this || !button->isEnabled() || !isButton(button))
            continue;
        const QString caption = button->text().remove(QLatin1Char('&')).trimmed();
        if (caption.compare(QLatin1String("Abbandona"), Qt::CaseInsensitive) == 0
            || caption.compare(QLatin1String("Esci"), Qt::CaseInsensitive) == 0)
            return button;
    }
    return nullptr;
}

void Form::done(int result)
{
    // the focus the closing moves away from a field is no leaving of that field
    const WindowClosing closing(this);
    QDialog::done(result);
}

void Form::closeEvent(QCloseEvent* event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    // The click moves no focus, so no exit check of the field being left runs;
    // the abandon button tidies up as it does when pressed, or asks its question.
    const QPointer<Form> self(this);
    if (QAbstractButton* abbandona = abandonButton()) {
        const int questions = questionsAsked();
        abbandona->click();
        // only the user's answer keeps the form open
        if (self && isVisible() && questionsAsked() == questions)
            reject();
    } else {
        reject();
    }
    if (self && isVisible())
        event->ignore();
    else
        event->accept();
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    forget(this);
    shownForms().emplace_back(this);
    m_untouched = true;
    FormShow();
    FormActivate();
}

void Form::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    auto& shown = shownForms();
    const bool wasOnTop = !shown.empty() && shown.back() == this;
    forget(this);
    FormClose();
    if (wasOnTop && !shown.empty())
        shown.back()->FormActivate();
}

Form* Form::keptInstance(const std::type_info& type, const QString& key)
{
    const auto it = keptForms().find({type, key});
    return it == keptForms().end() ? nullptr : it->second.data();
}

void Form::keepInstance(const std::type_info& type, Form* form, const QString& key)
{
    keptForms()[{type, key}] = form;
}

void destroyForms()
{
    auto& kept = keptForms();
    std::vector<QPointer<Form>> forms;
    for (auto& [key, form] : kept)
        forms.push_back(form);
    kept.clear();
    for (auto& form : forms)
        delete form.data();
    forget(nullptr);
}

} // namespace ui
