/*
 * Supplies the vehicle columns and the query to the shared drop-down base, and opens the two
 * concrete pickers. The kind given to the constructor decides both the columns shown and the
 * vehicles asked for. The filter text is read from the box whenever listQuery runs.
 */
#include "VehicleDropDown.h"

#include "DataModule.h"
#include "FixCarAddSelect.h"
#include "FixPmxhSelect.h"
#include "ui/DataGrid.h"

namespace {
// Counted from zero in the order of the addColumn calls below; a column inserted before the name
// column means raising this index.
constexpr int kNameColumn = 3;   // 车辆名称 takes up what the width adds
} // namespace

TVehicleDropDown::TVehicleDropDown(VehiclePick kind, int designWidth, QWidget* parent)
    : TEditDropDownBase(QStringLiteral("说明：支持车牌号、名称、颜色、排量过滤"), QStringLiteral("CarCPH"),
                        QStringLiteral("车辆选择"), parent),
      kind_(kind)
{
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 70);
    DBGrid1->addColumn(QStringLiteral("CarTypeName"), QStringLiteral("车辆类型"), 60);
    DBGrid1->addColumn(QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 70);
    // The same width goes to the column and to the stretch setting, so the extra space is reckoned
    // from the width the column starts with.
    const int nameWidth = kind == VehiclePick::Active ? 80 : 70;
    DBGrid1->addColumn(QStringLiteral("CarName"), QStringLiteral("车辆名称"), nameWidth);
    DBGrid1->addColumn(QStringLiteral("CarYanse"), QStringLiteral("颜色"), 40);
    DBGrid1->addColumn(QStringLiteral("CarPailiang"), QStringLiteral("排量"), 40);
    DBGrid1->addColumn(QStringLiteral("RanyouTypeName"), QStringLiteral("燃油"), 40);
    if (kind == VehiclePick::Active) {
        DBGrid1->addColumn(QStringLiteral("ZuoweiNumber"), QStringLiteral("座位"), 36);
        DBGrid1->addColumn(QStringLiteral("FadongCode"), QStringLiteral("发动机号"), 70);
        DBGrid1->addColumn(QStringLiteral("ChejiaCode"), QStringLiteral("车架号"), 70);
    }
    // the filter box and the name column take up what the width adds to the design
    setStretchColumn(kNameColumn, nameWidth, designWidth);
}

TVehicleDropDown::~TVehicleDropDown() = default;

ListQuery TVehicleDropDown::listQuery()
{
    return vehiclePickQuery(OperatorScopes(), kind_, EditFilter->text());
}

TFixCarAddSelect* ShowVehicleDropDown(QLineEdit* ButtonEdit, int Width)
{
    // The edit's window, not the edit, is passed as the parent. Since the picker frees itself on
    // closing, a caller must not hold on to the returned pointer beyond that.
    auto* d = new TFixCarAddSelect(ButtonEdit ? ButtonEdit->window() : nullptr);
    d->open(ButtonEdit, Width);
    return d;
}

TFixPmxhSelect* ShowActiveVehicleDropDown(QLineEdit* ButtonEdit, int Width)
{
    auto* d = new TFixPmxhSelect(ButtonEdit ? ButtonEdit->window() : nullptr);
    d->open(ButtonEdit, Width);
    return d;
}
