/*
 * Edits one accident record of an asset and gives access to its pictures. The constructor places
 * the accident's fields among the common ones of TEquipmentRecordEditor and adds the picture
 * button; the base calls newDefaults and validate. ShowAssetAccidentEditor creates the form, sets
 * the record and shows it modally.
 */
#include "FrmFixedShiguEdit.h"

#include "admin/FrmFixImageInfo.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// ImgDataInfo.Flag of the pictures of an asset's accident.
constexpr int kAccidentPictureFlag = 3;

} // namespace

TFrmFixedShiguEdit::TFrmFixedShiguEdit(QWidget* parent) : TEquipmentRecordEditor(equipment::RecordKind::Accident, parent)
{
    setObjectName(QStringLiteral("FrmFixedShiguEdit"));
    // Rows 2 to 7 belong to the accident's own fields, so the shared ones start at row 8.
    placeShared(8, 9);
    placeAsset(1);
    BeginDate = addDateTime(2, 0, QStringLiteral("事故日期"), QStringLiteral("BeginDate"));
    InfoAdder = addText(2, 2, QStringLiteral("发生地点"), QStringLiteral("InfoAdder"));
    DanLianxiName = addText(3, 0, QStringLiteral("当 事 人"), QStringLiteral("DanLianxiName"));
    ChuliMan = addText(3, 2, QStringLiteral("处 理 人"), QStringLiteral("ChuliMan"));
    FixNote = addText(4, 0, QStringLiteral("事故说明"), QStringLiteral("FixNote"), 3);
    ChuliInfo = addText(5, 0, QStringLiteral("处理情况"), QStringLiteral("ChuliInfo"), 3);
    ChuliResult = addText(6, 0, QStringLiteral("处理结果"), QStringLiteral("ChuliResult"));
    EndDate = addDate(6, 2, QStringLiteral("处理日期"), QStringLiteral("EndDate"));
    DanPrice = addMoney(7, 0, QStringLiteral("损失金额"), QStringLiteral("DanPrice"));
    DanLianxiAdder = addText(7, 2, QStringLiteral("维修地址"), QStringLiteral("DanLianxiAdder"));
    btnPicture = kit::button(QStringLiteral("btnPicture"), QStringLiteral("事故图片"), this);
    // Position 0 puts the button in front of those the base has already placed in the bar.
    buttonBar()->insertWidget(0, btnPicture);
    connect(btnPicture, &QPushButton::clicked, this, &TFrmFixedShiguEdit::PictureClick);
    resize(640, 440);
}

// The accident is first assumed to have happened at the record's own date and time, so DanDate
// must be set before this runs.
void TFrmFixedShiguEdit::newDefaults() { BeginDate->setDateTime(DanDate->dateTime()); }

// Place and explanation are required, handling and result are not, so an accident can be recorded
// before it is dealt with.
StepResult TFrmFixedShiguEdit::validate()
{
    return firstRefusal({checkAsset(), requireText(InfoAdder, QStringLiteral("发生地点不能为空!")),
                         requireText(FixNote, QStringLiteral("事故说明不能为空!")), checkHandler(), checkDepartment()});
}

void TFrmFixedShiguEdit::PictureClick()
{
    // the pictures belong to a stored record
    if (recordId() <= 0) {
        // Pictures are attached by record id, and an unsaved record has none yet.
        showHint(QStringLiteral("请保存单据后，才添加图片.."));
        return;
    }
    // The flag must equal kAccidentPictures in the list form, or the two would show different
    // pictures for the same record.
    ShowPictures(recordId(), number(), kAccidentPictureFlag, 0);
}

void ShowAssetAccidentEditor(int RecordID, const QString& AssetCode, QWidget* parent)
{
    auto* f = new TFrmFixedShiguEdit;
    // The record is set before the form is shown, so the editor opens on it.
    f->setRecord(RecordID, AssetCode);
    ShowFormModal(f, parent);
}
