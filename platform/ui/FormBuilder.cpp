/*
 * Builds the widgets of a form and the rows that hold them, and lets Enter in combo boxes and
 * multi-line boxes go on to the form. The FieldColumn functions create a field, set its limits and
 * pass it through add() to addRow(), which makes the caption and ties it to the field as buddy.
 * The row functions and captionOf() find a field again by that tie, since beside() puts it into a
 * nested line that the form layout does not look into. Key and focus handling sits in event
 * filters owned by the widget or completer they serve.
 */
#include "FormBuilder.h"

#include "DateEdit.h"
#include "FocusEvents.h"
#include "WrappingLabel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>

namespace ui {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, Focus focus)
{
    auto* button = named(new QPushButton(caption, parent), name);
    // Focus::Takes matches neither test and keeps the focus policy QPushButton sets for itself.
    if (focus == Focus::None)
        button->setFocusPolicy(Qt::NoFocus);
    else if (focus == Focus::ByTab)
        button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLabel* makeWarning(QWidget* parent, const char* name, const QString& text)
{
    auto* label = named(new QLabel(text, parent), name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

// Needs a button that takes the focus on a click: with Focus::None or Focus::ByTab a mouse click
// leaves the focus in the field, and the action does not run.
void bindConfirm(QAbstractButton* button, std::function<bool()> check, std::function<void()> action)
{
    onEnter(button, [check] { check(); });
    QObject::connect(button, &QAbstractButton::clicked, button, [button, check, action] {
        // The focus is tested first, so a click after the entry check has sent the focus back does
        // not run the check, and its message, a second time.
        if (button->window()->focusWidget() != button || !check())
            return;
        action();
    });
}

void setRowVisible(QFormLayout* layout, QWidget* field, bool visible)
{
    // The caption names its field as buddy, also where the field stands in a
    // line with the controls beside it.
    for (int row = 0; row < layout->rowCount(); ++row) {
        QLayoutItem* item = layout->itemAt(row, QFormLayout::LabelRole);
        const auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        if (label && label->buddy() == field) {
            layout->setRowVisible(row, visible);
            return;
        }
    }
    // Reached when no caption has the field as buddy; the layout can then find the row only if the
    // field stands in it directly, not in a nested line.
    layout->setRowVisible(field, visible);
}

void setFieldEnabled(QFormLayout* layout, QWidget* field, bool enabled)
{
    field->setEnabled(enabled);
    // labelForField() knows only fields placed directly in the layout; the loop below reaches the
    // caption of a field that beside() moved into a line. The controls beside the field keep their
    // state.
    if (QWidget* caption = layout->labelForField(field))
        caption->setEnabled(enabled);
    for (int row = 0; row < layout->rowCount(); ++row) {
        QLayoutItem* item = layout->itemAt(row, QFormLayout::LabelRole);
        auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        if (label && label->buddy() == field)
            label->setEnabled(enabled);
    }
}

void moveRow(QFormLayout* from, QWidget* field, QFormLayout* to)
{
    int row = -1;
    QFormLayout::ItemRole role;
    from->getWidgetPosition(field, &row, &role);
    // Runs only when the layout did not find the field itself, which leaves row at -1, and stops
    // at the first caption that names it.
    for (int r = 0; row < 0 && r < from->rowCount(); ++r) {
        QLayoutItem* item = from->itemAt(r, QFormLayout::LabelRole);
        const auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        if (label && label->buddy() == field)
            row = r;
    }
    if (row < 0)
        return;
    // takeRow() deletes no widget and hands the two layout items to the caller, so they have to be
    // deleted or placed again here.
    const QFormLayout::TakeRowResult preso = from->takeRow(row);
    QWidget* caption = preso.labelItem ? preso.labelItem->widget() : nullptr;
    QLayoutItem* campo = preso.fieldItem;
    if (campo && campo->layout()) {
        QLayout* riga = campo->layout();
        // A layout can be added to another only while it has no parent. The line is its own layout
        // item, so it moves whole and is not deleted, unlike the item around a single widget
        // below.
        riga->setParent(nullptr);
        if (caption)
            to->addRow(caption, riga);
        else
            to->addRow(riga);
    } else if (campo && campo->widget()) {
        if (caption)
            to->addRow(caption, campo->widget());
        else
            to->addRow(campo->widget());
        // Deletes only the wrapper left by the old layout; the field itself now stands in the new
        // one.
        delete campo;
    }
    delete preso.labelItem;
}

void setFocusOrder(const std::vector<QWidget*>& order)
{
    QWidget* previous = nullptr;
    // Links neighbours in sequence: for A, B, C the calls are A to B, then B to C. Qt needs them
    // in this order, as each call moves its second widget to just after the first.
    for (QWidget* widget : order) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

QHBoxLayout* buttonRow(QWidget* parent, const std::vector<ButtonSpec>& buttons)
{
    auto* row = new QHBoxLayout;
    for (const ButtonSpec& b : buttons) {
        // Without a name the entry is only a stretch, and its other members are not looked at.
        if (!b.name) {
            row->addStretch();
            continue;
        }
        QPushButton* button = makeButton(parent, b.name, b.caption, b.focus);
        if (b.member)
            *b.member = button;
        // With a check, onClick must be set too: bindConfirm() calls it without testing it, and an
        // empty std::function throws when called.
        if (b.check)
            bindConfirm(button, b.check, b.onClick);
        else if (b.onClick)
            QObject::connect(button, &QPushButton::clicked, button, b.onClick);
        row->addWidget(button);
    }
    // The buttons already belong to parent, but the row has no owner until the caller adds it to a
    // layout.
    return row;
}

FieldColumn::FieldColumn(QFormLayout* layout)
    : m_layout(layout)
{
}

FieldColumn::FieldColumn(QFormLayout* layout, int firstRow)
    : m_layout(layout)
    , m_nextRow(firstRow)
{
}

NumberEdit* FieldColumn::number(const char* name, const QString& caption, int width, NumberFormat format)
{
    return add(new NumberEdit(format), name, caption, width);
}

TextEdit* FieldColumn::text(const char* name, const QString& caption, int width, int maxLength, TextCase textCase)
{
    // The limit is set only when positive, because a maximum length of 0 would let nothing be
    // typed.
    auto* field = new TextEdit;
    if (maxLength > 0)
        field->setMaxLength(maxLength);
    field->setTextCase(textCase);
    return add(field, name, caption, width);
}

TextEdit* FieldColumn::digits(const char* name, const QString& caption, int width, int maxLength)
{
    // The row is in the layout from here on; what follows only narrows what the field accepts. A
    // maxLength of 0 leaves the number of digits open.
    TextEdit* field = text(name, caption, width, maxLength);
    field->setCharFilter(numberKeys({false, Sign::None}));
    // A pasted text too: digits only.
    field->setPattern(QRegularExpression(QStringLiteral("[0-9]*")));
    field->setAlignment(Qt::AlignRight);
    return field;
}

MemoEdit* FieldColumn::memo(const char* name, const QString& caption, int width, int height, int maxLength)
{
    auto* field = new MemoEdit;
    field->setMaxLength(maxLength);
    field->setFixedHeight(height);
    return add(field, name, caption, width);
}

DateEdit* FieldColumn::date(const char* name, const QString& caption)
{
    auto* field = new DateEdit;
    // The width is measured now, before the field has a parent, and addRow() then fixes it.
    return add(field, name, caption, field->sizeHint().width());
}

QComboBox* FieldColumn::combo(const char* name, const QString& caption, int width, bool editable)
{
    auto* field = new QComboBox;
    if (editable) {
        // Giving the combo a line edit is what makes it editable, and the combo owns it. The
        // default insert policy would add the typed text to the list on Enter.
        field->setLineEdit(new TextEdit);
        field->setInsertPolicy(QComboBox::NoInsert);
    }
    return add(field, name, caption, width);
}

void setComboLines(QComboBox* combo, const QStringList& lines)
{
    // A new combo holds another kind of model, so the first call replaces it and later calls
    // refill the same list.
    auto* model = qobject_cast<QStringListModel*>(combo->model());
    if (!model) {
        model = new QStringListModel(combo);
        combo->setModel(model);
    }
    model->setStringList(lines);
}

namespace {

// The line chosen in the dropped-down list becomes the combo's current one, activated.
void chooseLine(QComboBox* combo, const QString& line)
{
    // Where two lines have the same text the first one is taken; a text no longer in the list
    // changes nothing.
    const int index = combo->findText(line, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice of the user, so it
    // is emitted here, once the new line is current.
    emit combo->activated(index);
}

// Enter in the dropped-down list: the list closes, the line picked in it (if
// any) is chosen, and the key goes on to the field, which hands it to the form
// (on to the next field). Left to the completer, the key would stop at the list.
class EnterLeavesTheList : public QObject {
public:
    EnterLeavesTheList(QCompleter* completer, QComboBox* combo)
        : QObject(completer)
        , m_completer(completer)
        , m_combo(combo)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const QModelIndex picked = m_completer->popup()->currentIndex();
        m_completer->popup()->hide();
        // The picked index belongs to the completer's own model, not to the combo's, so the choice
        // is carried over as text.
        if (picked.isValid())
            chooseLine(m_combo, picked.data(m_completer->completionRole()).toString());
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(m_combo, &again);
        // Keeps the original key from the completer, which would otherwise handle the same Enter
        // again.
        return true;
    }

private:
    QCompleter* m_completer;
    QComboBox* m_combo;
};

class DropsDownOnEnter : public QObject {
public:
    explicit DropsDownOnEnter(QComboBox* combo)
        : QObject(combo)
        , m_combo(combo)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        // Only focus brought by the user counts. The focus that returns when a popup closes has a
        // reason of its own, so closing the list does not drop it down again.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            // once the focus has settled in the field
            QTimer::singleShot(0, m_combo, [combo = m_combo] {
                // By the time the timer fires, a check may have sent the focus elsewhere; the list
                // must not open over a field already left.
                if (combo->hasFocus())
                    dropDownWhileTyping(combo);
            });
            break;
        default:
            break;
        }
        return false;
    }

private:
    QComboBox* m_combo;
};

} // namespace

void dropDownOnEnter(QComboBox* combo)
{
    combo->installEventFilter(new DropsDownOnEnter(combo));
}

void dropDownWhileTyping(QComboBox* combo)
{
    // A completer of its own, never the field's: the field's completer would drop
    // the list down at every key.
    auto* tendina = combo->findChild<QCompleter*>(QStringLiteral("ui_dropDownWhileTyping"), Qt::FindDirectChildrenOnly);
    // Built at the first call and found by its object name afterwards, so the connection and the
    // filter are made once per combo. The combo must be editable, since the list is attached to
    // its line edit.
    if (!tendina) {
        tendina = new QCompleter(combo->model(), combo);
        tendina->setObjectName(QStringLiteral("ui_dropDownWhileTyping"));
        // Shows all the lines whatever has been typed; a filtering mode would shorten the list to
        // those that match.
        tendina->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        tendina->setCaseSensitivity(Qt::CaseSensitive);
        tendina->setWidget(combo->lineEdit());
        QObject::connect(tendina, qOverload<const QString&>(&QCompleter::activated), combo,
                         [combo](const QString& riga) { chooseLine(combo, riga); });
        // installed after the completer's own filter of its list, so it comes first
        tendina->popup()->installEventFilter(new EnterLeavesTheList(tendina, combo));
    }
    // setComboLines() may have given the combo another model since the completer was made.
    if (tendina->model() != combo->model())
        tendina->setModel(combo->model());
    tendina->setMaxVisibleItems(combo->maxVisibleItems());
    tendina->setCompletionPrefix(QString());
    tendina->complete();
    // No line is proposed: Enter leaves the typed text as it is.
    tendina->popup()->setCurrentIndex(QModelIndex());
}

namespace {

// Enter in a full box: the key goes to the form, which moves the focus on.
class EnterMovesOnWhenFull : public QObject {
public:
    EnterMovesOnWhenFull(QPlainTextEdit* box, int lines)
        : QObject(box)
        , m_box(box)
        , m_lines(lines)
    {
        setObjectName(QStringLiteral("ui_enterMovesOnAtLines"));
    }

    void setLines(int lines) { m_lines = lines; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // With lines = 3, Enter adds a line while the box holds 1 or 2 and moves on at 3. An empty
        // box already counts 1, so 0 and 1 both move on at once. Paragraphs are counted, not the
        // lines made by wrapping.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || m_box->blockCount() < m_lines)
            return false;
        QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
        // Sent to the window, not to the box, where this same filter would catch it again without
        // end.
        QCoreApplication::sendEvent(m_box->window(), &again);
        return true;
    }

private:
    QPlainTextEdit* m_box;
    int m_lines;
};

} // namespace

void enterMovesOnAtLines(QPlainTextEdit* box, int lines)
{
    if (auto* filtro = box->findChild<QObject*>(QStringLiteral("ui_enterMovesOnAtLines"), Qt::FindDirectChildrenOnly)) {
        // The class has no Q_OBJECT, so the object name alone vouches for this cast: no other
        // direct child of the box may bear it.
        static_cast<EnterMovesOnWhenFull*>(filtro)->setLines(lines);
        return;
    }
    box->installEventFilter(new EnterMovesOnWhenFull(box, lines));
}

void FieldColumn::beside(std::initializer_list<QWidget*> controls)
{
    // Before any row is added through this column, the last row of the layout is meant.
    const int row = m_lastRow >= 0 ? m_lastRow : m_layout->rowCount() - 1;
    QLayoutItem* item = row >= 0 ? m_layout->itemAt(row, QFormLayout::FieldRole) : nullptr;
    // Null also when the row already holds a line, so a second call for the same field does
    // nothing: pass all its controls at once.
    QWidget* field = item ? item->widget() : nullptr;
    if (!field)
        return;
    // Frees the cell without deleting the field; a cell still occupied would not accept the line.
    m_layout->removeWidget(field);
    auto* line = new QHBoxLayout;
    line->addWidget(field);
    for (QWidget* control : controls)
        line->addWidget(control);
    line->addStretch();
    m_layout->setLayout(row, QFormLayout::FieldRole, line);
}

void FieldColumn::addRow(QWidget* field, const QString& caption, int width)
{
    if (width > 0)
        field->setFixedWidth(width);
    QLabel* label = nullptr;
    if (m_captionWidth > 0) {
        auto* wrapping = new WrappingLabel(caption);
        wrapping->setWrapWidth(m_captionWidth);
        label = wrapping;
    } else {
        label = new QLabel(caption);
    }
    label->setBuddy(field);
    // With firstRow 2 the first field goes to row 2 and the next to row 3, each pushing the rows
    // below down by one.
    if (m_nextRow >= 0) {
        m_layout->insertRow(m_nextRow, label, field);
        m_lastRow = m_nextRow++;
    } else {
        m_layout->addRow(label, field);
        m_lastRow = m_layout->rowCount() - 1;
    }
}

QLabel* captionOf(QWidget* field)
{
    // Searches the whole window, so it works in any layout and after moveRow(). A field not yet
    // placed in a parent is its own window and gives null.
    for (QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

} // namespace ui
