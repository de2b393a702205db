/*
 * Binds the shared document editor to the Reimbursement kind and opens it modally for a new or an
 * existing document.
 */
#include "FrmFyBaoxiaoEdit.h"

#include "ui/Modal.h"

#include <QDialog>

TFrmFyBaoxiaoEdit::TFrmFyBaoxiaoEdit(QWidget* parent) : TOtherDocEditBase(accounts::OtherDocKind::Reimbursement, parent)
{
    setObjectName(QStringLiteral("FrmFyBaoxiaoEdit"));
}

bool EditReimbursement(int RecordID, QWidget* parent)
{
    auto* f = new TFrmFyBaoxiaoEdit;
    // The key is given only in Modify mode, and both are set before the form is shown.
    if (RecordID > 0) {
        f->setMode(EditMode::Modify);
        f->setRecordKey(RecordID);
    } else {
        f->setMode(EditMode::New);
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
