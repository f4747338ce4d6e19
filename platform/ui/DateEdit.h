#pragma once

// The date field of every form ("DD/MM/YYYY", masked). Made through the form kit
// (core/UKIT_FORM.h); example to copy: the period of core/URICERCA_PERIODO.cpp.

#include <QLineEdit>

#include <optional>

namespace ui {

// A date typed as "DD/MM/YYYY" into a masked field: the slashes stand, the blanks
// show as "_", only digits can be typed. Day and month may stay blank while typing,
// the year's four digits are required, as in the masked date fields the users know.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The typed date as a day count, or nothing when the text is no valid date.
    std::optional<double> dayCount() const;
    void setDayCount(double days);

    // Wide enough for "00/00/0000" and the cursor, and no wider in a row of controls.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace ui
