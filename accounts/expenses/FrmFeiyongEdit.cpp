/*
 * Binds the shared document editor to the Expense kind and opens it modally for a new or an
 * existing document.
 */
#include "FrmFeiyongEdit.h"

#include "ui/Modal.h"

#include <QDialog>

TFrmFeiyongEdit::TFrmFeiyongEdit(QWidget* parent) : TOtherDocEditBase(accounts::OtherDocKind::Expense, parent)
{
    setObjectName(QStringLiteral("FrmFeiyongEdit"));
}

bool EditOtherExpense(int RecordID, QWidget* parent)
{
    auto* f = new TFrmFeiyongEdit;
    // Mode and key are set before the form is shown; an id of 0 or less means a new document.
    if (RecordID > 0) {
        f->setMode(EditMode::Modify);
        f->setRecordKey(RecordID);
    } else {
        f->setMode(EditMode::New);
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
