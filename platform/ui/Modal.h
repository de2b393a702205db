// Modal dialogs behind one seam: launchers call execModal instead of QDialog::exec, so
// tests can answer a dialog (fill it, press its buttons) without a nested event loop.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;
class BaseForm;

using ModalHandler = std::function<int(QDialog*)>;

// Keeps the keyboard where it was across a dialog. Made before the dialog shows, it notes the
// window that has the keyboard (else the dialog's parent window); when it goes, after the
// dialog has closed, that window is made the active window again, so that the operator
// types on where he was. A desktop without a window manager activates no window of its own
// accord, and the keys would go nowhere until a click. execModal, the message boxes, the
// file dialogs and the work progress dialog keep one while their dialog is up; a dialog run
// another way does the same (a null dialog: one that is made and run inside the scope).
class KeyboardReturn {
public:
    explicit KeyboardReturn(QWidget* dialog);
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> dialog_;
    QPointer<QWidget> back_;
};

// Installs a handler for every modal dialog of the process; returns the previous one.
ModalHandler setModalHandler(ModalHandler handler);
// Runs the dialog modally (through the handler when one is installed) and returns its result.
int execModal(QDialog* dialog);

// Shows a form modally in a dialog of its own (object name: the form's + "_host"); the form
// is freed when the call returns, and the result is its modal result
// (BaseForm::setModalResult).
//
// Escape and the dialog frame's close button ask the form to close, as its own buttons do:
// canClose() may refuse and the dialog then stays; otherwise the close pattern runs once and
// the dialog ends. A form may close itself from formShow(): the dialog ends as soon as its
// loop runs. When the parent goes while the dialog is up, the form's close pattern runs,
// the dialog ends with QDialog::Rejected and nothing is freed twice.
int ShowFormModal(BaseForm* form, QWidget* parent = nullptr);
