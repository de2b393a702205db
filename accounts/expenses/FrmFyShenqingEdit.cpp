/*
 * Binds the shared document editor to the Application kind and opens it modally for a new or an
 * existing document.
 */
#include "FrmFyShenqingEdit.h"

#include "ui/Modal.h"

#include <QDialog>

TFrmFyShenqingEdit::TFrmFyShenqingEdit(QWidget* parent) : TOtherDocEditBase(accounts::OtherDocKind::Application, parent)
{
    setObjectName(QStringLiteral("FrmFyShenqingEdit"));
}

bool EditExpenseApplication(int RecordID, QWidget* parent)
{
    auto* f = new TFrmFyShenqingEdit;
    // Only a positive id selects an existing document; the form must know its mode before it is
    // shown.
    if (RecordID > 0) {
        f->setMode(EditMode::Modify);
        f->setRecordKey(RecordID);
    } else {
        f->setMode(EditMode::New);
    }
    // Closing the form in any way but acceptance returns false.
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
