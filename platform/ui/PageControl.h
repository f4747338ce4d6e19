#pragma once

// Pages under tabs whose change can be refused. Used by the document editors
// (core/UKIT_EDITORE_DOCUMENTO.cpp, the example) and the party form.

#include <QTabWidget>

#include <functional>

namespace ui {

// Pages under tabs. A change of page by the user (a click on a tab, the keyboard,
// or selectPage() from a page button) first asks the changing hook, which may
// refuse it; setCurrentIndex() from code changes the page without asking.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    // current: the page shown now; wanted: the page asked for. False keeps the current page.
    using ChangingHook = std::function<bool(int current, int wanted)>;

    explicit PageControl(QWidget* parent = nullptr);

    void setChangingHook(ChangingHook hook);

    // Changes to the page as the user would; returns whether the page changed.
    bool selectPage(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class PageTabBar;
    bool mayChange(int wanted) const;

    ChangingHook m_changing;
};

} // namespace ui
