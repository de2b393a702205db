// A box of several lines (备注, 说明, 拒审意见, a message's text, what an import did). Tab and
// Shift+Tab leave it for the next or the previous control, as they leave every other box of
// a form; Enter starts a new line. Every multi-line box of the program is one of these, so
// that no form keeps the keyboard in a note and its buttons stay within reach.
//
// Like a line box, it takes no more characters than its column keeps (setMaxLength, set by
// the field binder from the column it is bound to, or where a form builds it): what is typed,
// pasted or committed by an input method beyond that is not taken, as a line box takes no key
// past its maximum length.
#pragma once

#include <QPlainTextEdit>

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent = nullptr);
    explicit MemoEdit(const QString& text, QWidget* parent = nullptr);

    // 0: no bound.
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The characters held as the column counts them (a line break counts one, a character of
    // two UTF-16 units one).
    int length() const;
    // Takes back what the edit just made put in beyond the bound (the text held `before`
    // characters): the characters it added, before the caret, whole.
    void keepWithinBound(int before);

    int maxLength_ = 0;
};
