/*
 * Keeps a line edit's text and an account id in step. setAccount sets both together, and any edit
 * by the operator drops the id to 0, so an id above 0 belongs to the text shown. takeTyped turns
 * typed text into an account, called directly or queued when the focus leaves. Picking from a list
 * is left to whoever connects to pickRequested.
 */
#include "AccountBox.h"

#include "cash/CashBankAccounts.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "ui/Messages.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <optional>

AccountBox::AccountBox(int kind, QWidget* parent) : QLineEdit(parent), kind_(kind)
{
    pick_ = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    pick_->setText(QStringLiteral("选择科目"));
    pick_->setToolTip(QStringLiteral("选择科目 (F4)"));
    setToolTip(QStringLiteral("输入科目编号或名称，或按F4、双击选择科目"));
    setPlaceholderText(QStringLiteral("编号或名称，F4选择"));
    connect(pick_, &QAction::triggered, this, &AccountBox::pickRequested);
    // textEdited reports the operator's changes but not setText; with textChanged, setAccount
    // would lose the id it has just stored.
    connect(this, &QLineEdit::textEdited, this, [this] { id_ = 0; });
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) { pick_->setObjectName(name + QStringLiteral("Button")); });
}

void AccountBox::setAccount(int id, const QString& text)
{
    id_ = id > 0 ? id : 0;
    // Cancels a lookup that focusOutEvent may still have queued, so that it does not run against
    // the account just set.
    pending_ = false;
    setText(id_ > 0 ? text : QString());
}

bool AccountBox::takeTyped()
{
    pending_ = false;
    // A blank box or one holding an account answers true. Typed text in a box of kind 0 cannot be
    // looked up and answers false without a message.
    if (!hasTyped() || kind_ <= 0) return !hasTyped();
    std::optional<Result<accounts::AccountShown>> found;
    try {
        found = accounts::FindTypedAccount(Connection::main(), kind_, text(), objectName());
    } catch (const DbError& e) {
        // A database error is turned into a refusal, so it takes the same way out as an unknown
        // account: message, focus, text selected.
        found = Result<accounts::AccountShown>::refuse(e.userText(), objectName());
    }
    if (*found) {
        setAccount(found->value().KemuID, found->value().text);
        return true;
    }
    ShowMessage(found->refusal().message(), QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, window());
    setFocus();
    selectAll();
    return false;
}

void AccountBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    if (!isReadOnly() && isEnabled()) Q_EMIT pickRequested();
}

void AccountBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && !isReadOnly()) {
        Q_EMIT pickRequested();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void AccountBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // another window (the picker, a message box) is not the operator leaving the box
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    if (isReadOnly() || kind_ <= 0 || !hasTyped() || pending_) return;
    // after the focus has settled, so that the message does not open inside the change
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // By now an account may have been set or the dialog closed; pending_ and isVisible() catch
        // these two cases.
        if (pending_ && isVisible()) takeTyped();
        pending_ = false;
    });
}
