/*
 * Lists the counts of queued messages, grouped as the first combo says and narrowed by date,
 * sender and kind. The query button refreshes the list, for which listQuery turns the current
 * boxes into a query through filter(); nothing about the choice is kept outside the boxes. Showing
 * the form and clearing it both set the dates to the site's today.
 */
#include "FrmMsginfoSum.h"
#include "core/SiteClock.h"

#include "DayCountGrid.h"
#include "Guarded.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"

#include <QPushButton>

using namespace service;

TFrmMsginfoSum::TFrmMsginfoSum(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmMsginfoSum"));
    setCaption(QStringLiteral("短信统计"));
    setGridKey(QStringLiteral("DBGrid1_MsginfoSum"));
    setExportTitle(QStringLiteral("短信统计表"));
    setCountSuffix(QString());

    DocumentFilterPanel p(this);
    CBType = p.addItems(0, 0, QStringLiteral("统计方式"), QStringLiteral("CBType"),
                        {QStringLiteral("年月"), QStringLiteral("发送人员"), QStringLiteral("短信类别")});
    dates = p.addDateRange(0, 2, 4, false, {QStringLiteral("发送日期")}, DocumentFilterPanel::DateLook::Document,
                           QStringLiteral("发送日期"));
    dates.check->setChecked(true);
    Edtczy = p.addPickedCombo(1, 0, QStringLiteral("发送人员"), QStringLiteral("Edtczy"));
    DocumentFilterPanel::pickStaff(Edtczy, -1);
    CBKind = p.addItems(1, 2, QStringLiteral("短信类型"), QStringLiteral("CBKind"), QStringList{QString()} + smsKindItems());
    BtnChaxun = p.queryButton([this] { refresh(); });
    BtnClear = p.button(QStringLiteral("BtnClear"), QStringLiteral("清空"));
    p.placeInCells(1, 4, {BtnChaxun, BtnClear, p.closeButton(QStringLiteral("BtnCloseForm"))});
    connect(BtnClear, &QPushButton::clicked, this, &TFrmMsginfoSum::ClearClick);

    SetupDayCountGrid(DBGrid1, QStringLiteral("年月"));
    // The signal activated comes only from a choice by the user, so setting the index in code
    // leaves the title of column hj alone.
    connect(CBType, &QComboBox::activated, this,
            [this](int) { DBGrid1->setColumnTitleAt(DBGrid1->positionOfField(QStringLiteral("hj")), CBType->currentText()); });
    resize(1100, 560);
}

void TFrmMsginfoSum::formShow()
{
    TListFormBase::formShow();
    // The filling is guarded by itself, so the dates below are set even when the staff list cannot
    // be read.
    guarded(this, QStringLiteral("FormShow"), [&] { FillStaffCombo(Edtczy.combo, StaffRole::Any, false, true); });
    dates.setToday(site::today());
}

void TFrmMsginfoSum::ClearClick()
{
    // the first column keeps its title
    dates.setToday(site::today());
    CBType->setCurrentIndex(0);
    CBKind->setCurrentIndex(0);
    Edtczy.combo->setCurrentIndex(-1);
    Edtczy.combo->setEditText(QString());
}

SmsCountFilter TFrmMsginfoSum::filter() const
{
    SmsCountFilter f;
    f.dateOn = dates.check->isChecked();
    f.from = dates.from->date();
    f.to = dates.to->date();
    f.sender = GetComboCode(Edtczy.combo);
    // The combo starts with an empty entry, so the index is shifted by one: the empty entry gives
    // -1 and the first real kind gives 0.
    f.kindItem = CBKind->currentIndex() - 1;
    return f;
}

// The combo index is cast straight to the grouping, so the entries of CBType must keep the order
// of SmsGrouping's values.
ListQuery TFrmMsginfoSum::listQuery() { return smsStatisticsQuery(filter(), SmsGrouping(CBType->currentIndex())); }
