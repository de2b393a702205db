/*
 * Lists reward and penalty items by date range, department, person and type. The query button
 * checks the right and refreshes; listQuery() then builds its query from filter(), which reads the
 * boxes afresh each time, and afterRefresh() totals the amounts. The position of a radio button in
 * RBType is also the type number in the filter, which ties the constructor to filter().
 */
#include "FrmPersonjiangcun.h"
#include "core/SiteClock.h"

#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace accounts;

TFrmPersonjiangcun::TFrmPersonjiangcun(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmPersonjiangcun"));
    setCaption(QStringLiteral("奖惩查询"));
    setGridKey(QStringLiteral("DBGrid1_PersonJiangcun"));
    setExportTitle(QStringLiteral("提成信息表"));

    DocumentFilterPanel p(this);
    dates = p.addDateRange(0, 0, 4, false, {QStringLiteral("单据日期")}, DocumentFilterPanel::DateLook::Document,
                           QStringLiteral("制单日期"));
    // The date condition starts switched on, so the first query is limited to the date range
    // unless the user clears the check.
    dates.check->setChecked(true);
    boxes.addParties(p, 0, 4);
    // The order of these captions is fixed by the filter: the index of a caption becomes
    // RewardFilter::type. Moving one would make its button ask for another type.
    const char* const types[] = {"全部", "投诉", "回访满意", "回访不满意"};
    for (int i = 0; i < 4; ++i) {
        RBType[i] = kit::named(new QRadioButton(QString::fromUtf8(types[i])), QStringLiteral("RBType%1").arg(i));
    }
    RBType[0]->setChecked(true);
    BtnChaxun = p.queryButton([this] {
        if (HasRight(Right::RewardPenaltyQuery)) refresh();
    });
    p.placeInStrip(1, 0, 8, {RBType[0], RBType[1], RBType[2], RBType[3], BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))}, true);

    const char* const cols[][2] = {{"DepartName", "部门"},    {"C_code", "人员编号"},    {"C_name", "人员姓名"},
                                   {"FixCode", "单号"},       {"DanjuDate", "单据日期"}, {"JCtypeName", "类型"},
                                   {"JCFee", "金额"},         {"InputManName", "核算人员"}, {"Inputdate", "核算日期"},
                                   {"Note", "说明"}};
    for (const auto& c : cols) DBGrid1->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 90);
    drawZeroFiguresBlank(DBGrid1, {QStringLiteral("JCFee")});
    StatusSum = addStatusPane(QStringLiteral("StatusSum"));
    resize(1000, 600);
}

void TFrmPersonjiangcun::formShow()
{
    TListFormBase::formShow();
    // Set before the guarded fill and outside it, so the dates are in place even when loading the
    // departments or staff fails.
    dates.setToday(site::today());
    guarded(this, QStringLiteral("FormShow"), [&] { boxes.fill(); });
}

RewardFilter TFrmPersonjiangcun::filter() const
{
    RewardFilter f;
    // The two dates are copied even when the check is off; dateOn alone tells the query whether
    // they are meant to apply.
    f.dateOn = dates.check->isChecked();
    f.from = dates.from->date();
    f.to = dates.to->date();
    f.departId = boxes.departId();
    f.person = boxes.personCode();
    // With 回访满意 checked, RBType[2] matches and type becomes 2; 全部 gives 0. If no button were
    // checked, type would keep the default of RewardFilter.
    for (int i = 0; i < 4; ++i)
        if (RBType[i]->isChecked()) f.type = i;
    return f;
}

ListQuery TFrmPersonjiangcun::listQuery() { return rewardQuery(filter()); }

void TFrmPersonjiangcun::afterRefresh()
{
    // JCFee is summed as it is stored, with no change of sign by type.
    Currency sum;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) sum += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("JCFee")));
    StatusSum->setText(QStringLiteral("金额：") + sum.toString(2));
}
