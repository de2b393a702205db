/*
 * Lets an edit happen first and trims it afterwards: the three overridden handlers note the
 * length, pass the event to QPlainTextEdit, then have keepWithinBound take back the excess. A
 * paste by key runs two of them nested; the inner one trims first, so the outer finds nothing more
 * to cut.
 */
#include "MemoEdit.h"

#include "core/Characters.h"

#include <QTextCursor>
#include <algorithm>

MemoEdit::MemoEdit(QWidget* parent) : MemoEdit(QString(), parent) {}

MemoEdit::MemoEdit(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) { setTabChangesFocus(true); }

void MemoEdit::setMaxLength(int length) { maxLength_ = length > 0 ? length : 0; }

int MemoEdit::length() const { return int(characterCount(toPlainText())); }

void MemoEdit::keyPressEvent(QKeyEvent* e)
{
    const int before = length();
    QPlainTextEdit::keyPressEvent(e);
    keepWithinBound(before);
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* e)
{
    const int before = length();
    QPlainTextEdit::inputMethodEvent(e);
    keepWithinBound(before);
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    const int before = length();
    QPlainTextEdit::insertFromMimeData(source);
    keepWithinBound(before);
}

void MemoEdit::keepWithinBound(int before)
{
    if (maxLength_ <= 0) return;
    const int now = length();
    // what the edit added beyond the bound; text the program put in stays as it was
    const int cut = std::min(now - before, now - maxLength_);
    // With a bound of 10, 8 characters before and 13 after, cut is min(5, 3) = 3. A deletion makes
    // now - before negative, so nothing is taken back.
    if (cut <= 0) return;
    // whole characters before the caret: a character of two units goes whole
    const QString text = toPlainText();
    QTextCursor c = textCursor();
    const int end = std::min(c.position(), int(text.size()));
    qsizetype start = end;
    for (int n = 0; n < cut && start > 0; ++n) start = characterBefore(text, start);
    c.setPosition(int(start));
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    setTextCursor(c);
}
