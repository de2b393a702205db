/*
 * Edits one energy record of an asset. The constructor adds the kind's own fields to the common
 * ones of TEquipmentRecordEditor, which calls back through newDefaults and validate;
 * ShowAssetEnergyEditor is the way in.
 */
#include "FrmFixedNenghaoEdit.h"

#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QLineEdit>

TFrmFixedNenghaoEdit::TFrmFixedNenghaoEdit(QWidget* parent) : TEquipmentRecordEditor(equipment::RecordKind::Energy, parent)
{
    setObjectName(QStringLiteral("FrmFixedNenghaoEdit"));
    // The own fields fill rows 2 to 5, between the asset in row 1 and the shared rows 6 and 7. One
    // more row of fields means moving these numbers.
    placeShared(6, 7);
    placeAsset(1);
    BeginDate = addDateTime(2, 0, QStringLiteral("能耗日期"), QStringLiteral("BeginDate"));
    RanyouType = addLookup(2, 2, QStringLiteral("能耗类型"), QStringLiteral("RanyouType"), 30);
    InfoCode = addText(3, 0, QStringLiteral("能耗单号"), QStringLiteral("InfoCode"));
    DanPrice = addMoney(3, 2, QStringLiteral("能耗单价"), QStringLiteral("DanPrice"));
    DanNumber = addMoney(4, 0, QStringLiteral("能 耗 量"), QStringLiteral("DanNumber"));
    DanMoney = addMoney(4, 2, QStringLiteral("能耗金额"), QStringLiteral("DanMoney"));
    FixNote = addText(5, 0, QStringLiteral("能耗说明"), QStringLiteral("FixNote"), 3);
    // A price of 7.5 and a quantity of 40 propose 300. The three fields must exist before they are
    // linked.
    productInto(DanMoney, DanPrice, DanNumber);
    resize(620, 340);
}

void TFrmFixedNenghaoEdit::newDefaults() { BeginDate->setDateTime(DanDate->dateTime()); }

// The braces evaluate all five checks from left to right, and the first refusal in that order is
// the one reported.
StepResult TFrmFixedNenghaoEdit::validate()
{
    return firstRefusal({checkAsset(), requireLookup(RanyouType, QStringLiteral("能耗类型不能为空!")),
                         requireText(DanNumber, QStringLiteral("能耗量不能为空!")), checkHandler(), checkDepartment()});
}

void ShowAssetEnergyEditor(int RecordID, const QString& AssetCode, QWidget* parent)
{
    auto* f = new TFrmFixedNenghaoEdit;
    f->setRecord(RecordID, AssetCode);
    ShowFormModal(f, parent);
}
