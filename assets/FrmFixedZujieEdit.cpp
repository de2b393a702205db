/*
 * Edits one lending of an asset, or records its return, on the shared equipment-record form. The
 * constructor places the lending's own boxes around the shared ones. setLending picks the mode and
 * loads the record, and formShow then locks the boxes a return may not touch. On saving, validate
 * and beforeWrite decide whether the write goes ahead. returning_ carries the mode between these
 * steps, so setLending has to run before the form is shown.
 */
#include "FrmFixedZujieEdit.h"

#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

TFrmFixedZujieEdit::TFrmFixedZujieEdit(QWidget* parent) : TEquipmentRecordEditor(equipment::RecordKind::Lending, parent)
{
    setObjectName(QStringLiteral("FrmFixedZujieEdit"));
    placeShared(5, 6, QStringLiteral("租借部门"));
    placeAsset(1);
    BeginDate = addDateTime(2, 0, QStringLiteral("租借日期"), QStringLiteral("BeginDate"));
    InfoCode = addText(2, 2, QStringLiteral("租借单号"), QStringLiteral("InfoCode"));
    DanLianxiName = addText(3, 0, QStringLiteral("租借人员"), QStringLiteral("DanLianxiName"));
    NextDate = addDate(3, 2, QStringLiteral("归还日期"), QStringLiteral("NextDate"));
    FixNote = addText(4, 0, QStringLiteral("租借说明"), QStringLiteral("FixNote"), 3);
    resize(620, 320);
}

void TFrmFixedZujieEdit::setLending(int RecordID, const QString& AssetCode, int Mode)
{
    // A return needs a stored record: Mode 1 with RecordID 0 opens as an ordinary edit.
    returning_ = RecordID > 0 && Mode == 1;
    setRecord(RecordID, AssetCode, EditMode::Modify, returning_ ? QStringLiteral("归还") : QString());
    // the return is the lending's own command (911006), on approved records as well
    if (returning_) setModifyRight(Right::AssetRentalReturn);
}

void TFrmFixedZujieEdit::newDefaults() { BeginDate->setDateTime(DanDate->dateTime()); }

void TFrmFixedZujieEdit::formShow()
{
    // The base form is prepared first, so that the locks set below come after its own work.
    TEquipmentRecordEditor::formShow();
    if (!returning_) return;
    // the return changes the return date and the remark only
    for (QWidget* w : std::initializer_list<QWidget*>{FixCode, SPFixCode, DanDate, BeginDate, DepartID, SPDepartID, JsMan, SPJsMan})
        w->setEnabled(false);
    for (QLineEdit* e : {FixName, FixNote, DanLianxiName, InfoCode}) e->setReadOnly(true);
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == NextDate || l->buddy() == Notes) l->setStyleSheet(QStringLiteral("color: red;"));
}

StepResult TFrmFixedZujieEdit::validate()
{
    // The braces evaluate all four checks from left to right, and firstRefusal then picks from
    // their results.
    return firstRefusal({checkAsset(), checkHandler(), checkDepartment(QStringLiteral("请选择租借部门!")),
                         requireText(DanLianxiName, QStringLiteral("请输入租借人员!"))});
}

StepResult TFrmFixedZujieEdit::beforeWrite()
{
    // a return is recorded on an approved lending as well
    if (returning_) return records::lockForChange(kind(), recordId(), Connection::main(), shownState(), true);
    return TEquipmentRecordEditor::beforeWrite();
}

void ShowAssetLendingEditor(int RecordID, const QString& AssetCode, int Mode, QWidget* parent)
{
    // The form is created without a parent, which goes to ShowFormModal instead.
    auto* f = new TFrmFixedZujieEdit;
    f->setLending(RecordID, AssetCode, Mode);
    ShowFormModal(f, parent);
}
