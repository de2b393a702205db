/*
 * Sets up a drop-down over all vehicles, with title-click sorting switched off.
 */
#include "FixCarAddSelect.h"

#include "ui/DataGrid.h"

TFixCarAddSelect::TFixCarAddSelect(QWidget* parent) : TVehicleDropDown(VehiclePick::All, 395, parent)
{
    setObjectName(QStringLiteral("FixCarAddSelect"));
    DBGrid1->setTitleClickSorts(false);
}
