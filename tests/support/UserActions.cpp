/*
 * Drives Qt forms with synthetic keys and clicks and reads back what they show. Keys look up their
 * receiver through keyTarget at each press, while clicks on items scroll first and aim at the
 * viewport, in whose coordinates Qt gives item rectangles. Both layout checks settle the form's
 * layout before they measure it. The picker and product grid helpers return closures that run
 * later, on the form a script hands them. Drawn texts are caught by rendering the widget into a
 * paint device that keeps text items and drops the rest.
 */
#include "UserActions.h"

#include "Keyboard.h"

#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_UTENTI.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/ULISTVIEW.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTransform>

#include <optional>

void activate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

QString focusedControl(const QWidget& form)
{
    // Qt gives some inner widgets names of its own, such as the qt_spinbox_lineedit of a spin box;
    // passing over them leads to the control that owns them. The walk does not stop at the form,
    // so the form's own name can come back when no control below it has one.
    for (const QWidget* w = form.focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    }
    return {};
}

namespace {

// As a window system shows a form: laid out, at least as large as its layout needs.
void layOutAsShown(QWidget& form)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    form.resize(form.size().expandedTo(form.minimumSizeHint()));
    // The new size can post further layout requests, which must be delivered before any rectangle
    // is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

QStringList buttonsOutOfReach(QWidget& form, QSize screen)
{
    layOutAsShown(form);
    // A form of 1400 x 900 on a screen of 1280 x 1024 leaves 1280 x 900 within reach. A button cut
    // by that edge counts as out, since its whole rectangle must fit.
    const QRect raggiungibile(QPoint(0, 0), form.size().boundedTo(screen));
    QStringList fuori;
    for (const QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&form))
            continue;
        const QWidget* mostrato = b;
        // The walk goes on up to the form, so with nested scroll areas the outermost viewport is
        // the one measured.
        for (const QWidget* w = b->parentWidget(); w && w != &form; w = w->parentWidget()) {
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w))
                mostrato = area->viewport();
        }
        const QRect dove(mostrato->mapTo(&form, QPoint(0, 0)), mostrato->size());
        if (!raggiungibile.contains(dove))
            fuori << (b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    return fuori;
}

QStringList fieldsWithoutRoom(QWidget& form)
{
    layOutAsShown(form);
    QStringList senzaSpazio;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&form) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (w->width() <= 0 || w->height() <= 0)
            senzaSpazio << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                      : w->objectName());
    }
    return senzaSpazio;
}

QWidget* keyTarget(QWidget& form)
{
    // As the window system delivers a key: to a list dropped down, while it is open.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    // Null when no widget in the form has taken the focus, so activate the form or set a focus
    // before sending keys.
    return form.focusWidget();
}

void pressEnter(QWidget& form)
{
    pressKey(keyTarget(form), Qt::Key_Return);
}

void pressTab(QWidget& form)
{
    pressKey(keyTarget(form), Qt::Key_Tab);
}

void typeKeys(QWidget& form, const QString& text)
{
    for (QChar ch : text)
        typeText(keyTarget(form), QString(ch));
}

void click(QWidget* widget, QPoint at)
{
    // QTest reads a null point as the middle of the widget. QPoint(0, 0) is that null point, so
    // the top left pixel cannot be asked for.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void doubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

void doubleClickRow(QAbstractItemView& view, int row)
{
    const QModelIndex cell = view.model()->index(row, 0);
    // visualRect depends on the scroll position, so the scroll comes first.
    view.scrollTo(cell);
    doubleClick(view.viewport(), view.visualRect(cell).center());
}

void clickColumnTitle(QTableView& view, int column)
{
    view.scrollTo(view.model()->index(0, column));
    QHeaderView* titles = view.horizontalHeader();
    // The section's position already counts the header's scroll: at 120 the click lands at x 124,
    // inside the title even if its right part is cut off.
    click(titles->viewport(), QPoint(titles->sectionViewportPosition(column) + 4, titles->height() / 2));
}

void clickCell(ui::StringGrid& grid, int col, int row)
{
    // The model leaves out the fixed rows: with one of them, grid row 1 is model row 0. A fixed
    // row itself has no index here.
    const QModelIndex cell = grid.model()->index(row - grid.fixedRows(), col);
    grid.scrollTo(cell);
    click(grid.viewport(), grid.visualRect(cell).center());
}

void tick(ui::CheckList& list, int row)
{
    list.setFocus();
    list.setCurrentRow(row);
    pressKey(&list, Qt::Key_Space);
}

QStringList checkListLines(const ui::CheckList& list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.itemText(i);
    return lines;
}

QStringList checkListLinesToDate(const ui::CheckList& list)
{
    QStringList heads;
    for (const QString& line : checkListLines(list))
        heads << line.left(line.indexOf(QStringLiteral(" del ")) + 15);
    return heads;
}

void chooseOption(ui::RadioGroup& group, int option)
{
    QRadioButton* button = group.button(option);
    // The style tells where the mark is drawn. The middle of the button may lie beyond its
    // caption, where a click chooses nothing.
    QStyleOptionButton style;
    style.initFrom(button);
    const QRect mark = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, button);
    click(button, mark.center());
}

void tick(QCheckBox& box)
{
    QStyleOptionButton style;
    style.initFrom(&box);
    const QRect mark = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &style, &box);
    click(&box, mark.center());
}

void chooseItem(QComboBox& combo, int row)
{
    combo.showPopup();
    QAbstractItemView* lines = combo.view();
    const QModelIndex line = lines->model()->index(row, combo.modelColumn());
    lines->scrollTo(line);
    click(lines->viewport(), lines->visualRect(line).center());
}

std::function<void(TFLISTVIEW&)> pickRecord(std::int32_t id)
{
    return [id](TFLISTVIEW& picker) {
        if (id < 0) {
            picker.BABBANDONA->click();
            return;
        }
        for (int riga = 0; riga < picker.LISTA->itemCount(); ++riga) {
            if (picker.LISTA->itemId(riga) == id) {
                picker.LISTA->setSelectedRow(riga);
                picker.BOK->click();
                return;
            }
        }
        // An unknown id fails the test, but the picker is still left, so the modal form does not
        // wait for ever.
        ADD_FAILURE() << "no row for id " << id;
        picker.BABBANDONA->click();
    };
}

std::function<void(TFGRIGLIA_PRODOTTI&)> quantityInProductGrid(int row, const QString& quantity)
{
    return [row, quantity](TFGRIGLIA_PRODOTTI& grid) {
        constexpr int quantityColumn = 4;
        // row counts over the unfiltered list, so the filter is set before the cell is looked for.
        grid.RPRODOTTI->setItemIndex(FILTRO_PRODOTTI::TUTTI);
        activate(grid);
        clickCell(*grid.STGRID, quantityColumn, row);
        typeKeys(grid, quantity);
        click(grid.BCONF);
    };
}

void logIn(const QString& user, std::int32_t number)
{
    ACCESSO_OK = true;
    UTENTE_CORRENTE = A_14(user);
    NUMERO_UTENTE = number;
}

void logOut()
{
    ACCESSO_OK = false;
    UTENTE_CORRENTE.clear();
    NUMERO_UTENTE = 0;
}

namespace {

// A paint device that keeps what is drawn of texts, with the clip they are drawn in.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size)
        : m_engine(this), m_size(size)
    {
    }

    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<DrawnText> texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX:
        // The screen's own resolution, so that a font measures here as it does in the shown
        // widget; 96 stands in only without a screen.
        case PdmPhysicalDpiX: return qApp->primaryScreen() ? int(qApp->primaryScreen()->logicalDotsPerInchX()) : 96;
        case PdmDpiY:
        case PdmPhysicalDpiY: return qApp->primaryScreen() ? int(qApp->primaryScreen()->logicalDotsPerInchY()) : 96;
        // Millimetres at 96 dots per inch: 25.4 / 96 kept in integers, so 960 pixels give 254.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features makes QPainter pass transforms and clips on through updateState
        // instead of emulating them.
        explicit Engine(TextRecorder* device)
            : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
        {
        }

        bool begin(QPaintDevice*) override
        {
            m_clip.reset();
            m_transform = QTransform();
            return true;
        }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

        void updateState(const QPaintEngineState& state) override
        {
            // The transform is taken before the clips, which arrive in the painter's coordinates
            // and are mapped with it. Each clip is kept as its bounding rectangle, so a round or
            // slanted one is widened to its box.
            const QPaintEngine::DirtyFlags dirty = state.state();
            if (dirty & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
            if (dirty & QPaintEngine::DirtyClipEnabled && !state.isClipEnabled())
                m_clip.reset();
            if (dirty & QPaintEngine::DirtyClipRegion)
                clip(state.clipOperation(), m_transform.map(state.clipRegion()).boundingRect());
            if (dirty & QPaintEngine::DirtyClipPath)
                clip(state.clipOperation(), m_transform.map(state.clipPath()).boundingRect());
        }

        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QFontMetricsF metrics(item.font(), m_device);
            // p lies on the baseline, so the box starts one ascent above it: baseline 20, ascent
            // 12 and descent 3 give top 8 and height 15.
            const QRectF logical(p.x(), p.y() - metrics.ascent(), item.width(), metrics.ascent() + metrics.descent());
            const QRectF whole(QPointF(0, 0), QSizeF(m_device->width(), m_device->height()));
            texts.push_back({item.text(), m_transform.mapRect(logical), m_clip ? m_clip->intersected(whole) : whole});
        }

        std::vector<DrawnText> texts;

    private:
        // An IntersectClip with no clip in force has nothing to cut and becomes the clip itself.
        void clip(Qt::ClipOperation operation, const QRectF& area)
        {
            if (operation == Qt::NoClip)
                m_clip.reset();
            else if (operation == Qt::IntersectClip && m_clip)
                m_clip = m_clip->intersected(area);
            else
                m_clip = area;
        }

        TextRecorder* m_device;
        QTransform m_transform;
        std::optional<QRectF> m_clip;
    };

    // Mutable because paintEngine is const in QPaintDevice while painting changes the engine.
    mutable Engine m_engine;
    QSize m_size;
};

} // namespace

std::vector<DrawnText> drawnTexts(QWidget& widget)
{
    TextRecorder recorder(widget.size());
    QPainter painter(&recorder);
    widget.render(&painter);
    painter.end();
    return recorder.texts();
}
