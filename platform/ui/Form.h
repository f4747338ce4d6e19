#pragma once

// ui::Form, the base of every form of the program (one instance per class, shown
// modally through showModal(), Enter moves on, the untouched flag). Derive from it
// through the form kit (core/UKIT_FORM.h). Example to copy:
// masterdata/UTAB_DITTE.h.

#include <QDialog>

#include <type_traits>
#include <typeinfo>
#include <utility>

class QAbstractButton;
class QCloseEvent;
class QKeyEvent;

namespace ui {

// The base of every form of the program: a modal dialog kept for the whole run.
//
// - One instance per form class, created on first use by instance<T>() and kept
//   with its fields between showings, until destroyForms(). A class that serves
//   several forms (one editor over a table of descriptions) keeps one instance
//   per form, by key: instance<T>(key, arguments of its constructor).
// - Shown modally only through showModal(), so that a test can script it.
// - FormShow() and then FormActivate() run each time the form is shown;
//   FormActivate() runs again when a form opened from this one closes, and
//   FormClose() when this one closes.
// - The untouched flag: set when the form is shown, cleared by the first key
//   typed into any of its fields; handlers read and set it.
// - Enter moves the focus to the next control, as Tab does. Controls that use
//   Enter themselves (buttons, multi-line edits, grids and lists) keep it.
// - Esc does not close the form: a form closes through its own buttons.
// - The close box always leaves the form, whatever its fields' and pages' checks
//   say: through its abandon button (the enabled button captioned "Abbandona" or
//   "Esci"), whose question, where it asks one, may keep it open; a form without
//   one is simply rejected.
class Form : public QDialog {
    Q_OBJECT
public:
    template <class T>
    static T& instance()
    {
        static_assert(std::is_base_of_v<Form, T>, "instance<T>() keeps forms only");
        if (Form* kept = keptInstance(typeid(T)))
            return static_cast<T&>(*kept);
        T* created = new T();
        keepInstance(typeid(T), created);
        return *created;
    }

    template <class T, class... Args>
    static T& instance(const QString& key, Args&&... args)
    {
        static_assert(std::is_base_of_v<Form, T>, "instance<T>() keeps forms only");
        if (Form* kept = keptInstance(typeid(T), key))
            return static_cast<T&>(*kept);
        T* created = new T(std::forward<Args>(args)...);
        keepInstance(typeid(T), created, key);
        return *created;
    }

    // Shows the form modally (through ui::execModal) and returns its result.
    int showModal();

    bool untouched() const { return m_untouched; }
    void setUntouched(bool untouched = true) { m_untouched = untouched; }

    // Keys typed into this widget, or into the widgets inside it, leave the
    // untouched flag as it is.
    static void keepUntouchedByKeys(QWidget* widget);

protected:
    // name: the form's object name, the name its unit gives the form.
    explicit Form(const QString& name, QWidget* parent = nullptr);

    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose() {}

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QAbstractButton* abandonButton() const;

    static Form* keptInstance(const std::type_info& type, const QString& key = {});
    static void keepInstance(const std::type_info& type, Form* form, const QString& key = {});

    bool m_untouched = true;
};

// Deletes every form kept by Form::instance(): at the end of the program, and
// between tests that want fresh forms.
void destroyForms();

} // namespace ui
