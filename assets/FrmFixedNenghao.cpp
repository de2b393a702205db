/*
 * Lists the energy records of the assets. The work is done by TEquipmentRecordList, which the
 * constructor sets up for the Energy kind with its dates, filters and columns; openEditor is the
 * hook that leads from a row to the energy editor.
 */
#include "FrmFixedNenghao.h"

#include "FrmFixedNenghaoEdit.h"

TFrmFixedNenghao::TFrmFixedNenghao(QWidget* parent) : TEquipmentRecordList(equipment::RecordKind::Energy, parent)
{
    setObjectName(QStringLiteral("FrmFixedNenghao"));
    // Pairs of caption and field. PrintDate and CheckDate are offered here although the grid has
    // no column for them.
    setDateKinds({{QStringLiteral("制单日期"), QStringLiteral("DanDate")}, {QStringLiteral("能耗日期"), QStringLiteral("BeginDate")}, {QStringLiteral("打印日期"), QStringLiteral("PrintDate")}, {QStringLiteral("审核日期"), QStringLiteral("CheckDate")}}, 1);
    addKindFilters();
    // Field, heading and width. BeginDate holds the energy date, while DanDate is the date of the
    // record itself.
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("FixCode"), QStringLiteral("设备编号"), 80},
                {QStringLiteral("FixName"), QStringLiteral("设备名称"), 100},
                {QStringLiteral("FixModel"), QStringLiteral("设备型号"), 80},
                {QStringLiteral("BeginDate"), QStringLiteral("能耗日期"), 110},
                {QStringLiteral("InfoCode"), QStringLiteral("能耗单号"), 90},
                {QStringLiteral("RanyouTypeName"), QStringLiteral("能耗类型"), 80},
                {QStringLiteral("DanPrice"), QStringLiteral("能耗单价"), 70},
                {QStringLiteral("DanNumber"), QStringLiteral("能耗量"), 70},
                {QStringLiteral("DanMoney"), QStringLiteral("能耗金额"), 80},
                {QStringLiteral("FixNote"), QStringLiteral("能耗说明"), 120}});
}

// The record id alone identifies what to edit, so the asset code stays empty.
void TFrmFixedNenghao::openEditor(int id) { ShowAssetEnergyEditor(id, QString(), this); }
