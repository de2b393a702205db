/*
 * Lists the accidents of the assets and opens their pictures. TEquipmentRecordList does the
 * listing for the Accident kind, with the dates, columns and extra command the constructor gives
 * it. openEditor leads to the accident editor, while PictureClick goes to the picture window
 * directly, after checking the operator's right and the record's stored state.
 */
#include "FrmFixedShigu.h"

#include "FrmFixedShiguEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "admin/FrmFixImageInfo.h"
#include "db/DataSet.h"

#include <QAction>

namespace {

// ImgDataInfo.Flag of the pictures of an asset's accident.
constexpr int kAccidentPictures = 3;

} // namespace

TFrmFixedShigu::TFrmFixedShigu(QWidget* parent) : TEquipmentRecordList(equipment::RecordKind::Accident, parent)
{
    setObjectName(QStringLiteral("FrmFixedShigu"));
    setDateKinds({{QStringLiteral("制单日期"), QStringLiteral("DanDate")}, {QStringLiteral("事故日期"), QStringLiteral("BeginDate")}, {QStringLiteral("处理日期"), QStringLiteral("EndDate")}, {QStringLiteral("打印日期"), QStringLiteral("PrintDate")}, {QStringLiteral("审核日期"), QStringLiteral("CheckDate")}}, 1);
    BtnPicture = addCommand(QStringLiteral("BtnPicture"), QStringLiteral("图片"));
    connect(BtnPicture, &QAction::triggered, this, &TFrmFixedShigu::PictureClick);
    addKindFilters();
    // The field names are shared between record kinds and the headings give them their meaning:
    // DanPrice is the loss here but the unit price in the energy list.
    setColumns({{QStringLiteral("DepartName"), QStringLiteral("部门"), 80},
                {QStringLiteral("DanDate"), QStringLiteral("制单日期"), 110},
                {QStringLiteral("Danhao"), QStringLiteral("单据编号"), 100},
                {QStringLiteral("FixCode"), QStringLiteral("设备编号"), 80},
                {QStringLiteral("FixName"), QStringLiteral("设备名称"), 100},
                {QStringLiteral("FixModel"), QStringLiteral("设备型号"), 80},
                {QStringLiteral("BeginDate"), QStringLiteral("事故日期"), 110},
                {QStringLiteral("InfoAdder"), QStringLiteral("发生地点"), 100},
                {QStringLiteral("FixNote"), QStringLiteral("事故说明"), 120},
                {QStringLiteral("DanLianxiName"), QStringLiteral("当事人"), 70},
                {QStringLiteral("ChuliInfo"), QStringLiteral("处理情况"), 120},
                {QStringLiteral("ChuliMan"), QStringLiteral("处理人"), 70},
                {QStringLiteral("ChuliResult"), QStringLiteral("处理结果"), 100},
                {QStringLiteral("EndDate"), QStringLiteral("处理日期"), 90},
                {QStringLiteral("DanPrice"), QStringLiteral("损失金额"), 80},
                {QStringLiteral("DanLianxiAdder"), QStringLiteral("维修地址"), 120}});
}

void TFrmFixedShigu::openEditor(int id) { ShowAssetAccidentEditor(id, QString(), this); }

// Opens the pictures of the current row. The cheap checks on the row and the right come first, so
// the database is asked only when the window may open.
void TFrmFixedShigu::PictureClick()
{
    const int id = currentId();
    if (id <= 0) return;
    // The edit right is required even for an approved record, whose pictures can only be looked
    // at.
    if (!HasRight(Right::AssetAccidentEdit)) {
        showHint(QStringLiteral("没有数据修改权限不能查看图片.."));
        return;
    }
    // the flags as stored now: an approved record's pictures are only looked at
    std::optional<int> flags;
    // A failed read ends here, since without the flags it is unknown whether the pictures may be
    // changed.
    if (!guarded(this, QStringLiteral("PictureClick"), [&] { flags = records::storedFlags(kind(), id, Connection::main()); })) return;
    // No flags found, or a negative value, also opens nothing.
    if (!flags || *flags < 0) return;
    const bool approved = lifecycle::rowState(kind().life(), *flags).approved;
    // The last argument is 1 for an approved record and 0 for one still open to changes.
    ShowPictures(id, currentText(QStringLiteral("Danhao")).trimmed(), kAccidentPictures, approved ? 1 : 0);
}
