#include "Modal.h"

#include "BaseForm.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

namespace {
ModalHandler& handler()
{
    static ModalHandler h;
    return h;
}
} // namespace

ModalHandler setModalHandler(ModalHandler h)
{
    ModalHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

int execModal(QDialog* dialog)
{
    if (handler()) return handler()(dialog);
    return dialog->exec();
}

int ShowFormModal(BaseForm* form, QWidget* parent)
{
    QDialog dlg(parent ? parent : QApplication::activeWindow());
    dlg.setObjectName(form->objectName() + QStringLiteral("_host"));
    dlg.setWindowTitle(form->caption());
    auto* lay = new QVBoxLayout(&dlg);
    lay->setContentsMargins(0, 0, 0, 0);
    form->setHosting(BaseForm::Hosting::Modal);
    form->setParent(&dlg);
    form->setWindowFlags(Qt::Widget);
    lay->addWidget(form);
    QPointer<BaseForm> guard(form);
    QObject::connect(form, &BaseForm::formClosed, &dlg, [&dlg, form] { dlg.done(form->modalResult()); });
    QObject::connect(form, &QWidget::windowTitleChanged, &dlg, &QWidget::setWindowTitle);
    // the size the form asked for, where it asked for one; else what its layout needs
    QSize size = form->sizeHint().expandedTo(form->minimumSize());
    if (form->testAttribute(Qt::WA_Resized)) size = size.expandedTo(form->size());
    dlg.resize(size);
    form->show();
    int result = execModal(&dlg);
    if (guard) {
        // a dialog closed by its frame runs the form's close pattern once
        if (!guard->isClosed()) guard->close();
        result = guard->modalResult();
        delete guard.data();
    }
    return result;
}
