/*
 * Configures the shared equipment record list for repairs: the constructor passes the base class
 * the record kind, the searchable dates and the grid columns, and the listing itself is inherited.
 * A record is opened through openEditor, which puts the modal repair editor over this list.
 */
#include "FrmFixedWeixiu.h"

#include "FrmFixedWeixiuEdit.h"

TFrmFixedWeixiu::TFrmFixedWeixiu(QWidget* parent) : TEquipmentRecordList(equipment::RecordKind::Repair, parent)
{
    setObjectName(QStringLiteral("FrmFixedWeixiu"));
    // Each pair joins the caption the operator sees to the record field behind it, so a renamed
    // field has to be changed here as well.
    setDateKinds({{QStringLiteral("制单日期"), QStringLiteral("DanDate")}, {QStringLiteral("维保日期"), QStringLiteral("BeginDate")}, {QStringLiteral("完工日期"), QStringLiteral("EndDate")}, {QStringLiteral("打印日期"), QStringLiteral("PrintDate")}, {QStringLiteral("审核日期"), QStringLiteral("CheckDate")}}, 1);
    addKindFilters();
    // RanyouTypeName is the readable name of the type; the editor binds the field RanyouType
    // instead. DanMoney is the total the editor adds up from the four fee columns before it.
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("InfoCode"), QStringLiteral("维保单号"), 90},
                {QStringLiteral("FixCode"), QStringLiteral("设备编号"), 80},
                {QStringLiteral("FixName"), QStringLiteral("设备名称"), 100},
                {QStringLiteral("FixModel"), QStringLiteral("设备型号"), 80},
                {QStringLiteral("RanyouTypeName"), QStringLiteral("维保类型"), 80},
                {QStringLiteral("FixNote"), QStringLiteral("维保内容"), 120},
                {QStringLiteral("BeginDate"), QStringLiteral("维保日期"), 110},
                {QStringLiteral("EndDate"), QStringLiteral("完工日期"), 90},
                {QStringLiteral("DanPrice"), QStringLiteral("上门费"), 70},
                {QStringLiteral("DanPrice2"), QStringLiteral("人工费"), 70},
                {QStringLiteral("DanPrice3"), QStringLiteral("材料费"), 70},
                {QStringLiteral("DanPrice4"), QStringLiteral("其他费"), 70},
                {QStringLiteral("DanMoney"), QStringLiteral("总费用"), 80},
                {QStringLiteral("ChuliInfo"), QStringLiteral("处理措施"), 120},
                {QStringLiteral("DanLianxiName"), QStringLiteral("维保公司"), 100},
                {QStringLiteral("DanLianxiTel"), QStringLiteral("联系电话"), 90},
                {QStringLiteral("DanLianxiAdder"), QStringLiteral("联系地址"), 120},
                {QStringLiteral("NextDate"), QStringLiteral("下次保养日期"), 90}});
}

// The empty code leaves the asset to the record itself, and the list is passed as the parent of
// the modal window.
void TFrmFixedWeixiu::openEditor(int id) { ShowAssetRepairEditor(id, QString(), this); }
