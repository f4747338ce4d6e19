#pragma once

// A label whose text breaks into lines instead of widening the form. Used by
// production/UPROD_CONDIZIONAMENTO.cpp, the example.

#include <QLabel>

namespace ui {

// A label for a text of any length (a description a form repeats, a long
// caption): its lines break at the width it is given, between words, or inside a
// word longer than a line, and it grows in height instead of widening the form.
//
// It asks for the width of its text up to its wrap width and no more; with no
// wrap width it asks for none and takes the width its layout has, as a line under
// a grid does. Plain text only; the line breaks of the text are kept.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappingLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The widest the label asks to be; 0: no width of its own.
    void setWrapWidth(int width);
    int wrapWidth() const { return m_wrapWidth; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // With a wrap width its height is that of its lines at the width it asks
    // for: a form layout then sizes its row from sizeHint(). (A form layout that
    // lays out by height for width sizes its rows wrongly once a row was hidden,
    // a row shown again staying without height.)
    bool hasHeightForWidth() const override { return m_wrapWidth == 0; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The width of the text's longest line, unbroken.
    int naturalWidth() const;
    // Lays the text out in lines of that width; draws them when given a painter.
    // Returns their height.
    int layoutText(int width, QPainter* painter) const;

    int m_wrapWidth = 0;
};

} // namespace ui
