/*
 * Opens the shared document editor for the income kind; a RecordID above 0 selects Modify with
 * that key, and 0 or less selects New.
 */
#include "FrmShouRuEdit.h"

#include "ui/Modal.h"

#include <QDialog>

TFrmShouRuEdit::TFrmShouRuEdit(QWidget* parent) : TOtherDocEditBase(accounts::OtherDocKind::Income, parent)
{
    setObjectName(QStringLiteral("FrmShouRuEdit"));
}

bool EditOtherIncome(int RecordID, QWidget* parent)
{
    auto* f = new TFrmShouRuEdit;
    if (RecordID > 0) {
        f->setMode(EditMode::Modify);
        f->setRecordKey(RecordID);
    } else {
        f->setMode(EditMode::New);
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
