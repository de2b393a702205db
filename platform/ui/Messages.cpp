/*
 * Turns a MessageRequest into one answer, either from the installed handler or from a real
 * QMessageBox. The shorthand functions fill in a caption, an icon and buttons and end in the same
 * ShowMessage, so a handler sees their boxes too. The handler is one process-wide value, and
 * whoever replaces it gets the old one back to restore later.
 */
#include "Messages.h"

#include "Busy.h"
#include "Modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
MessageHandler& handler()
{
    static MessageHandler h;
    return h;
}
} // namespace

MessageHandler setMessageHandler(MessageHandler h)
{
    MessageHandler old = std::move(handler());
    // Assigned straight after the move, because a moved-from std::function holds an unspecified
    // value.
    handler() = std::move(h);
    return old;
}

MsgResult ShowMessage(const MessageRequest& r)
{
    const IdleCursor reading;   // he reads and answers under the normal cursor
    // Asked before a QMessageBox exists, so a handler answers without a window or a nested event
    // loop.
    if (handler()) return handler()(r);

    QMessageBox box(r.parent ? r.parent : QApplication::activeWindow());
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Buttons the request does not ask for stay null. That is why the tests below check clicked
    // first: without it, a null clicked would equal the null yes of an Ok box and answer Yes.
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
    switch (r.buttons) {
    case MsgButtons::Ok:
        ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.setEscapeButton(ok);
        break;
    case MsgButtons::OkCancel:
        ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    // No escape button is named here: QMessageBox takes the single button with NoRole for it, so
    // Escape answers No.
    case MsgButtons::YesNo:
        yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        break;
    case MsgButtons::YesNoCancel:
        yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    }
    {
        // The inner scope ends as soon as exec() returns, so the keyboard goes back once the box
        // is hidden and before the answer is worked out.
        const KeyboardReturn back(&box);
        box.exec();
    }
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes) return MsgResult::Yes;
    if (clicked && clicked == no) return MsgResult::No;
    if (clicked && clicked == ok) return MsgResult::Ok;
    // Reached by the cancel button or when no button was clicked. Yes/No has no Cancel to give, so
    // it falls to No, and Ok has only Ok; the two sets with a cancel button give Cancel.
    if (r.buttons == MsgButtons::YesNo) return MsgResult::No;
    return r.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

MsgResult ShowMessage(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons, QWidget* parent)
{
    return ShowMessage(MessageRequest{caption, text, icon, buttons, parent});
}

void ShowInfoBox(const QString& text)
{
    ShowMessage(text, QStringLiteral("提示"), MsgIcon::Information);
}

MsgResult ShowQuestionBox(const QString& text, QWidget* parent)
{
    return ShowMessage(text, QStringLiteral("询问"), MsgIcon::Question, MsgButtons::YesNo, parent);
}

void ShowSysHint(const QString& text, QWidget* parent)
{
    ShowMessage(text, QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, parent);
}

bool AskSysQuestion(const QString& text, QWidget* parent)
{
    return ShowMessage(text, QStringLiteral("系统提示"), MsgIcon::Question, MsgButtons::YesNo, parent) == MsgResult::Yes;
}
