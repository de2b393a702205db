#include "AccountBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

AccountBox::AccountBox(QWidget* parent) : QLineEdit(parent)
{
    pick_ = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    pick_->setText(QStringLiteral("选择科目"));
    pick_->setToolTip(QStringLiteral("选择科目"));
    connect(pick_, &QAction::triggered, this, &AccountBox::pickRequested);
    connect(this, &QLineEdit::textEdited, this, [this] { id_ = 0; });
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) { pick_->setObjectName(name + QStringLiteral("Button")); });
}

void AccountBox::setAccount(int id, const QString& text)
{
    id_ = id > 0 ? id : 0;
    setText(id_ > 0 ? text : QString());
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
