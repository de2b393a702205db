/*
 * Fits the shared check item editor to asset classes. The constructor supplies the texts, the
 * table and the parent column, and names the class row to be kept during a save. Before the base
 * writes, beforeWrite gathers the entries through input and returns the answer of lockItemSave.
 */
#include "FrmFixedCheckClassEdit.h"

#include "ui/Modal.h"

#include <QDialog>
#include <QLineEdit>

TFrmFixedCheckClassEdit::TFrmFixedCheckClassEdit(QWidget* parent)
    : TCheckItemEditorBase({QStringLiteral("设备巡检参数信息"), QStringLiteral("巡检大类"), QStringLiteral("巡检小类"),
                            QStringLiteral("FixedCheckClass"), true, QStringLiteral("FixClassID")},
                           parent)
{
    setObjectName(QStringLiteral("FrmFixedCheckClassEdit"));
    // the class the item is saved into, kept by the save (lockItemSave keeps it too)
    keepParent(KeptRow::assetClass(), QStringLiteral("资产类别"), [this] { return folderId(); });
}

// Read from the boxes at the moment of the save, so the check judges the current texts. They are
// passed as typed; the bounds and the explanation are not part of it.
equipment::CheckItemInput TFrmFixedCheckClassEdit::input() const
{
    equipment::CheckItemInput in;
    in.checkId = checkId();
    in.classId = folderId();
    in.className = parentName();
    in.typeName = TypeName->text();
    in.minTypeName = MinTypeName->text();
    in.successName = SuccessName->text();
    in.errorName = ErrorName->text();
    return in;
}

StepResult TFrmFixedCheckClassEdit::beforeWrite() { return equipment::lockItemSave(input()); }

bool ShowCheckItemEditor(int FixClassID, int CheckID, DataSet* ItemRows, QWidget* parent)
{
    auto* f = new TFrmFixedCheckClassEdit;
    // Must precede the modal call, which returns after the dialog has closed.
    f->setEntry(FixClassID, CheckID, ItemRows);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
