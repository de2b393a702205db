/*
 * Configures the shared equipment record list for lendings and adds one command for giving an
 * asset back. NextDate is the return date, and an empty one marks an asset still out.
 * updateButtons enables the command by that rule and ReturnClick checks it again before opening
 * the editor.
 */
#include "FrmFixedZujie.h"

#include "FrmFixedZujieEdit.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "db/DbError.h"

#include <QAction>

TFrmFixedZujie::TFrmFixedZujie(QWidget* parent) : TEquipmentRecordList(equipment::RecordKind::Lending, parent)
{
    setObjectName(QStringLiteral("FrmFixedZujie"));
    setDateKinds({{QStringLiteral("制单日期"), QStringLiteral("DanDate")}, {QStringLiteral("租借日期"), QStringLiteral("BeginDate")}, {QStringLiteral("归还日期"), QStringLiteral("NextDate")}, {QStringLiteral("打印日期"), QStringLiteral("PrintDate")}, {QStringLiteral("审核日期"), QStringLiteral("CheckDate")}}, 1);
    BtnReturn = addCommand(QStringLiteral("BtnReturn"), QStringLiteral("归还"));
    connect(BtnReturn, &QAction::triggered, this, &TFrmFixedZujie::ReturnClick);
    addKindFilters();
    setColumns({{QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("FixCode"), QStringLiteral("设备编号"), 80},
                {QStringLiteral("FixName"), QStringLiteral("设备名称"), 100},
                {QStringLiteral("FixModel"), QStringLiteral("设备型号"), 80},
                {QStringLiteral("BeginDate"), QStringLiteral("租借日期"), 110},
                {QStringLiteral("DepartName"), QStringLiteral("租借部门"), 80},
                {QStringLiteral("DanLianxiName"), QStringLiteral("租借人员"), 70},
                {QStringLiteral("InfoCode"), QStringLiteral("租借单号"), 90},
                {QStringLiteral("FixNote"), QStringLiteral("租借说明"), 120},
                {QStringLiteral("NextDate"), QStringLiteral("归还日期"), 90}});
}

// Mode 0 is the ordinary edit; ReturnClick passes 1 to the same editor.
void TFrmFixedZujie::openEditor(int id) { ShowAssetLendingEditor(id, QString(), 0, this); }

void TFrmFixedZujie::updateButtons()
{
    // The base class sets its own buttons first. The id is tested before NextDate, so the field is
    // not read when there is no current record.
    TEquipmentRecordList::updateButtons();
    // a lent asset not yet back, approved or not
    const bool open = currentId() > 0 && ADOQuery1->isNull(QStringLiteral("NextDate"));
    BtnReturn->setEnabled(open && HasRight(Right::AssetRentalReturn));
}

void TFrmFixedZujie::ReturnClick()
{
    // The state is worked out afresh, since the current row may have changed since the button was
    // last set.
    updateButtons();
    if (!BtnReturn->isEnabled()) return;
    const int id = currentId();
    try {
        ShowAssetLendingEditor(id, QString(), 1, this);
    } catch (const DbError&) {
        // After a database error the list is left as it was.
        return;
    }
    // Reached once the editor has closed, whether or not anything was saved; the id tells the list
    // which record was being handled.
    requery(id);
}
