#include "MemoEdit.h"

MemoEdit::MemoEdit(QWidget* parent) : MemoEdit(QString(), parent) {}

MemoEdit::MemoEdit(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) { setTabChangesFocus(true); }
