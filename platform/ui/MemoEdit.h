// A box of several lines (备注, 说明, 拒审意见, a message's text, what an import did). Tab and
// Shift+Tab leave it for the next or the previous control, as they leave every other box of
// a form; Enter starts a new line. Every multi-line box of the program is one of these, so
// that no form keeps the keyboard in a note and its buttons stay within reach.
#pragma once

#include <QPlainTextEdit>

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent = nullptr);
    explicit MemoEdit(const QString& text, QWidget* parent = nullptr);
};
