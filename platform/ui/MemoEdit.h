#pragma once

// A multi-line note stored in Windows-1252. Used by the record forms through
// core/UKIT_RECORD.h. Example to copy: masterdata/UTAB_CODICI.cpp.

#include <QPlainTextEdit>

namespace ui {

// A multi-line box for a note that a data file stores in Windows-1252, of at most
// maxLength characters. It wraps the text at its width; Enter and Tab move on to
// the next control, as in a one-line field, so a note holds no line breaks typed.
// A typed character that Windows-1252 cannot hold, or one beyond the longest text,
// is refused with a beep; so is a paste that breaks either rule.
class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent = nullptr);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength);

    QString text() const { return toPlainText(); }
    // The text cut to the longest text.
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether replacing the selection with this text keeps the box within its rules.
    bool accepts(const QString& inserted) const;

    int m_maxLength = 32767;
};

} // namespace ui
