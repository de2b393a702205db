/*
 * Counts incoming calls in a day-by-day grid, grouped by the choice in CBType. The boxes are read
 * only when a query is built: filter() collects date range, phone and person, and listQuery adds
 * the grouping. Changing the grouping therefore retitles a column at once but leaves the rows as
 * they are until the next query.
 */
#include "FrmFixComeTelSum.h"
#include "core/SiteClock.h"

#include "DayCountGrid.h"
#include "Guarded.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"

#include <QLineEdit>
#include <QPushButton>

using namespace service;

TFrmFixComeTelSum::TFrmFixComeTelSum(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFixComeTelSum"));
    setCaption(QStringLiteral("来电统计"));
    setGridKey(QStringLiteral("DBGrid1_FixComeTelSum"));
    setExportTitle(QStringLiteral("来电统计表"));
    setCountSuffix(QString());

    DocumentFilterPanel p(this);
    // The item order is part of the logic: listQuery casts the index straight to CallGrouping, so
    // 年月 goes out as 0 and 接听人员 as 1.
    CBType = p.addItems(0, 0, QStringLiteral("统计方式 →"), QStringLiteral("CBType"), {QStringLiteral("年月"), QStringLiteral("接听人员")});
    dates = p.addDateRange(0, 2, 4, false, {QStringLiteral("来电日期")}, DocumentFilterPanel::DateLook::Document,
                           QStringLiteral("来电日期"));
    dates.check->setChecked(true);
    TelCode = p.addText(1, 0, QStringLiteral("电话号码"), QStringLiteral("TelCode"));
    ZdMan = p.addPickedCombo(1, 2, QStringLiteral("接听人员"), QStringLiteral("ZdMan"));
    DocumentFilterPanel::pickStaff(ZdMan, -1);
    BtnChaxun = p.queryButton([this] { refresh(); });
    BtnClear = p.button(QStringLiteral("BtnClear"), QStringLiteral("清空"));
    p.placeInCells(1, 4, {BtnChaxun, BtnClear, p.closeButton(QStringLiteral("BtnCloseForm"))});
    connect(BtnClear, &QPushButton::clicked, this, &TFrmFixComeTelSum::ClearClick);

    SetupDayCountGrid(DBGrid1, QStringLiteral("年月"));
    connect(CBType, &QComboBox::currentIndexChanged, this,
            [this](int) { DBGrid1->setColumnTitleAt(DBGrid1->positionOfField(QStringLiteral("hj")), CBType->currentText()); });
    resize(1100, 560);
}

void TFrmFixComeTelSum::formShow()
{
    TListFormBase::formShow();
    guarded(this, QStringLiteral("FormShow"), [&] { FillStaffCombo(ZdMan.combo, StaffRole::Any, false, true); });
    dates.setToday(site::today());
}

void TFrmFixComeTelSum::ClearClick()
{
    // Only the boxes are reset; no query runs here. Going back to index 0 from another item also
    // fires currentIndexChanged, which restores the title of the hj column.
    dates.setToday(site::today());
    CBType->setCurrentIndex(0);
    TelCode->clear();
    ZdMan.combo->setCurrentIndex(-1);
    // Index and edit text are both cleared, so neither a picked person nor typed text stays in the
    // box.
    ZdMan.combo->setEditText(QString());
}

CallFilter TFrmFixComeTelSum::filter() const
{
    CallFilter f;
    f.dateOn = dates.check->isChecked();
    f.from = dates.from->date();
    f.to = dates.to->date();
    f.phone = TelCode->text();
    f.person = GetComboCode(ZdMan.combo);
    return f;
}

ListQuery TFrmFixComeTelSum::listQuery() { return callStatisticsQuery(filter(), CallGrouping(CBType->currentIndex())); }
