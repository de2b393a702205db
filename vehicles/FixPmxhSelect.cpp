/*
 * Sets up a drop-down over active vehicles, with title-click sorting on.
 */
#include "FixPmxhSelect.h"

#include "ui/DataGrid.h"

TFixPmxhSelect::TFixPmxhSelect(QWidget* parent) : TVehicleDropDown(VehiclePick::Active, 540, parent)
{
    setObjectName(QStringLiteral("FixPmxhSelect"));
    DBGrid1->setTitleClickSorts(true);
}
