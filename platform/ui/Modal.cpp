#include "Modal.h"

#include "BaseForm.h"
#include "Busy.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

namespace {

ModalHandler& modalHandler()
{
    static ModalHandler h;
    return h;
}

// The dialog around a modal form. Closing it (Escape, the frame's button, reject()) is the
// form's business: the form is asked, and its close pattern ends the dialog.
class FormHost : public QDialog {
public:
    FormHost(BaseForm* form, QWidget* parent) : QDialog(parent), form_(form) {}

    ~FormHost() override
    {
        // the parent is going (or the host is freed early): the form leaves properly, once
        if (form_ && !form_->isClosed()) form_->closeNow();
    }

    void reject() override
    {
        if (form_ && !form_->isClosed()) {
            form_->close();   // canClose() decides; formClosed ends the dialog
            return;
        }
        QDialog::reject();
    }

private:
    QPointer<BaseForm> form_;
};

} // namespace

KeyboardReturn::KeyboardReturn(QWidget* dialog) : dialog_(dialog), back_(QApplication::activeWindow())
{
    if (back_ == dialog) back_ = nullptr;
    if (!back_ && dialog && dialog->parentWidget()) back_ = dialog->parentWidget()->window();
}

KeyboardReturn::~KeyboardReturn()
{
    if (!back_ || !back_->isVisible() || back_ == dialog_) return;
    if (dialog_ && dialog_->isVisible()) return;   // still up (a dialog shown again): it keeps the keyboard
    back_->activateWindow();
}

ModalHandler setModalHandler(ModalHandler h)
{
    ModalHandler old = std::move(modalHandler());
    modalHandler() = std::move(h);
    return old;
}

int execModal(QDialog* dialog)
{
    const IdleCursor asking;   // a dialog waits for a person: the work that opened it is not busy meanwhile
    const KeyboardReturn back(dialog);
    if (modalHandler()) return modalHandler()(dialog);
    return dialog->exec();
}

int ShowFormModal(BaseForm* form, QWidget* parent)
{
    // On the heap: when the parent goes while the dialog is up it takes the dialog (and the
    // form) with it, and the guards below see that.
    QPointer<FormHost> dlg = new FormHost(form, parent ? parent : QApplication::activeWindow());
    dlg->setObjectName(form->objectName() + QStringLiteral("_host"));
    dlg->setWindowTitle(form->caption());
    auto* lay = new QVBoxLayout(dlg);
    lay->setContentsMargins(0, 0, 0, 0);
    form->setHosting(BaseForm::Hosting::Modal);
    form->setParent(dlg);
    form->setWindowFlags(Qt::Widget);
    lay->addWidget(form);
    QPointer<BaseForm> guard(form);
    // queued: a form that closes itself from formShow() does so before exec() has entered
    // its loop, and ending the dialog then would leave exec() waiting for ever
    QObject::connect(
        form, &BaseForm::formClosed, dlg, [d = dlg.data(), form] { d->done(form->modalResult()); }, Qt::QueuedConnection);
    QObject::connect(form, &QWidget::windowTitleChanged, dlg, &QWidget::setWindowTitle);
    // the size the form asked for, where it asked for one; else what its layout needs
    QSize size = form->sizeHint().expandedTo(form->minimumSize());
    if (form->testAttribute(Qt::WA_Resized)) size = size.expandedTo(form->size());
    dlg->resize(size);
    form->show();
    int result = execModal(dlg);
    if (guard) {
        // only a replaced dialog handler (tests) returns with the form still open
        if (!guard->isClosed()) guard->closeNow();
        result = guard->modalResult();
    } else {
        result = QDialog::Rejected;
    }
    delete dlg.data();   // frees the form with it; nothing when the parent took both
    return result;
}
