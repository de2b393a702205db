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
// Shows a form modally in a dialog of its own; the form is freed when the call returns.
// The result is the form's modal result (see BaseForm::setModalResult).
int ShowFormModal(BaseForm* form, QWidget* parent = nullptr);
