#pragma once

// The one-line text field of every form, refusing what Windows-1252 cannot hold.
// Made through the form kit (core/UKIT_FORM.h). Example to copy:
// core/UINTESTAZIONE.cpp.

#include <QLineEdit>
#include <QRegularExpression>

#include <functional>

namespace ui {

enum class TextCase { AsTyped, Upper, Lower };

// What a refused key does.
enum class Refusal { Beep, Silent };

// What a field makes of one typed character: the character to insert (the typed
// one or a replacement), or a null QChar to refuse the key. The field is as it was
// before the key.
using CharFilter = std::function<QChar(QChar typed, const QLineEdit& field)>;

// A one-line text field for texts that the data files store in Windows-1252.
// A character that Windows-1252 cannot hold is refused with a beep, and so is a
// character beyond the maximum length; since every character Windows-1252 holds is
// one QChar, QLineEdit::maxLength() counts the characters of the stored text.
// Upper and lower case apply to typed, pasted and assigned text alike.
class TextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TextEdit(QWidget* parent = nullptr);

    TextCase textCase() const { return m_case; }
    void setTextCase(TextCase textCase);

    // Decides on each typed character, after the case was applied.
    void setCharFilter(CharFilter filter, Refusal refusal = Refusal::Beep);

    // The whole text must match this, whether typed or pasted; a key that would
    // break it is refused as the filter refuses it. An empty field always fits:
    // emptying a field is never refused, whether a value is required is the
    // form's check.
    void setPattern(const QRegularExpression& pattern);

    // What a key refused by the filter or the pattern does.
    void setRefusal(Refusal refusal) { m_refusal = refusal; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QChar withCase(QChar ch) const;
    bool acceptsText(QString& text) const;
    bool fitsPattern(const QString& text) const;
    void refuse(QKeyEvent* event, Refusal refusal);

    TextCase m_case = TextCase::AsTyped;
    CharFilter m_filter;
    Refusal m_refusal = Refusal::Beep;
    QRegularExpression m_pattern;
};

} // namespace ui
