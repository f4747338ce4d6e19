#pragma once

// Number fields and the key rule of number cells: the decimal comma, the
// thousands, the sign. Used by every form and grid with amounts or quantities.
// Example to copy: core/UKIT_RIGHE_DOCUMENTO.cpp.

#include "TextEdit.h"

namespace ui {

// Where a number field takes a minus sign.
enum class Sign {
    None,      // never
    Leading,   // in front of the number, once
    WhenEmpty, // only as the first key typed into an empty field
};

struct NumberFormat {
    bool decimals = true; // one decimal comma; a typed "." becomes ","
    Sign sign = Sign::Leading;
};

// The key rule of number fields, also for a grid's cells: digits, the decimal comma
// ("." typed becomes ","), the minus sign as the format allows; any other key refused.
CharFilter numberKeys(NumberFormat format);

// The key rule of a grid's number cell: digits and, unless `decimals` is false,
// one decimal comma ("." typed becomes ","), never a sign, and no character once
// the cell holds `longest` characters (a selection the key replaces does not count).
CharFilter numberCellKeys(int longest, bool decimals = true);

// "-1234567,5" -> "-1.234.567,5": the integer part grouped by thousands with ".",
// dots already present ignored.
QString groupThousands(const QString& number);

// A right-aligned number field. The thousands of the integer part are regrouped
// with "." as the user types; a refused key beeps.
class NumberEdit : public TextEdit {
    Q_OBJECT
public:
    explicit NumberEdit(NumberFormat format = {}, QWidget* parent = nullptr);

    NumberFormat format() const { return m_format; }

    // The text without the grouping dots ("1.234,5" -> "1234,5").
    QString plainText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void regroup();

    NumberFormat m_format;
};

} // namespace ui
