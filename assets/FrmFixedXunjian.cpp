/*
 * Sets up the inspection list on the shared equipment record list and offers two ways into the
 * same modal editor. openEditor passes mode 0, in which the record can be changed, while a double
 * click passes mode 1, which only shows it.
 */
#include "FrmFixedXunjian.h"

#include "FrmFixedXunjianEdit.h"
#include "db/DbError.h"

TFrmFixedXunjian::TFrmFixedXunjian(QWidget* parent) : TEquipmentRecordList(equipment::RecordKind::Inspection, parent)
{
    setObjectName(QStringLiteral("FrmFixedXunjian"));
    // The finish, next inspection, print and approval dates can be searched by although the
    // columns set below do not show them.
    setDateKinds({{QStringLiteral("制单日期"), QStringLiteral("DanDate")}, {QStringLiteral("巡检日期"), QStringLiteral("BeginDate")}, {QStringLiteral("完成日期"), QStringLiteral("EndDate")}, {QStringLiteral("下次巡检日期"), QStringLiteral("NextDate")}, {QStringLiteral("打印日期"), QStringLiteral("PrintDate")}, {QStringLiteral("审核日期"), QStringLiteral("CheckDate")}}, 1);
    addKindFilters();
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("FixCode"), QStringLiteral("设备编号"), 80},
                {QStringLiteral("FixName"), QStringLiteral("设备名称"), 100},
                {QStringLiteral("FixModel"), QStringLiteral("设备型号"), 80},
                {QStringLiteral("BeginDate"), QStringLiteral("巡检日期"), 110},
                {QStringLiteral("InfoCode"), QStringLiteral("巡检单号"), 90},
                {QStringLiteral("RanyouTypeName"), QStringLiteral("巡检类型"), 80},
                {QStringLiteral("DanLianxiName"), QStringLiteral("巡检人员"), 70},
                {QStringLiteral("ChuliMan"), QStringLiteral("负责人"), 70},
                {QStringLiteral("FixNote"), QStringLiteral("巡检说明"), 120},
                {QStringLiteral("ChuliResult"), QStringLiteral("巡检结果"), 100}});
}

void TFrmFixedXunjian::openEditor(int id) { ShowAssetInspectionEditor(id, QString(), 0, this); }

// The row number passed in is ignored; the record comes from currentId(), and an id of 0 or less
// means there is nothing to open.
void TFrmFixedXunjian::rowDoubleClicked(int)
{
    const int id = currentId();
    if (id <= 0) return;
    // A database error ends here, because an exception must not travel out through Qt's event
    // handling.
    try {
        ShowAssetInspectionEditor(id, QString(), 1, this);   // looked at: the list stays as it is
    } catch (const DbError&) {
    }
}
