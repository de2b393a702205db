// Modal dialogs behind one seam: launchers call execModal instead of QDialog::exec, so
// tests can answer a dialog (fill it, press its buttons) without a nested event loop.
#pragma once

#include <functional>

class QDialog;
class QWidget;
class BaseForm;

using ModalHandler = std::function<int(QDialog*)>;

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
