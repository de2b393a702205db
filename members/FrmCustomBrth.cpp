/*
 * Queries the members with a birthday near today and passes the result on to the SMS launcher.
 * Showing the form runs the query, 刷新 runs it again, and afterRefresh() then sets the SMS button
 * from the rows that came back. The launcher receives a pointer to the grid's own dataset, so it
 * works on exactly the rows listed here.
 */
#include "FrmCustomBrth.h"

#include "DataModule.h"
#include "Launchers.h"
#include "LoginState.h"
#include "MemberRecords.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"

#include <QAction>

namespace {
}

TFrmCustomBrth::TFrmCustomBrth(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCustomBrth"));
    setCaption(QStringLiteral("客户生日"));
    setGridKey(QStringLiteral("DBGrid1_CustomBrth"));
    setExportTitle(QStringLiteral("客户生日表"));
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());
    BtnRefresh = addCommand(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"));
    BtnSms = addCommand(QStringLiteral("BtnSms"), QStringLiteral("短信"));
    const char* const cols[][2] = {
        {"DepartName", "部门"},       {"TypeName", "客户类型"},   {"CustomCode", "客户编号|会员号"}, {"CustomName", "客户名称"},
        {"CustomSex", "性别"},        {"CustomTel", "电话"},      {"CustomByTel", "备用电话"},       {"CustomAdder", "客户地址"},
        {"Zhengjian", "证件名称"},    {"ZhengjianCode", "证件号码"}, {"BirthDate", "生日"},           {"BirthDay", "距生日天数"},
        {"CustomGs", "公司名称"},     {"JszCode", "介绍人员"},    {"Notes", "备注"}};
    for (const auto& c : cols) DBGrid1->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 90);
    connect(BtnRefresh, &QAction::triggered, this, [this] { refresh(); });
    connect(BtnSms, &QAction::triggered, this, &TFrmCustomBrth::SmsClick);
    BtnSms->setEnabled(false);
    resize(1000, 600);
}

void TFrmCustomBrth::formShow()
{
    TListFormBase::formShow();
    refresh();
}

ListQuery TFrmCustomBrth::listQuery()
{
    return members::memberBirthdayQuery(OperatorScopes(), Workstation::program().parameter(SysParam::BirthdayReminderDays));
}

void TFrmCustomBrth::afterRefresh()
{
    // Disabled in the constructor, the button comes on only when a query returned rows and a
    // launcher is registered under this name.
    BtnSms->setEnabled(ADOQuery1->recordCount() > 0 && HasLauncher(launchername::ShowSmsSend));
}

void TFrmCustomBrth::SmsClick()
{
    // Tested again because SmsClick() is public and can be called without going through the
    // button.
    if (ADOQuery1->isEmpty() || !HasLauncher(launchername::ShowSmsSend)) return;
    CallLauncher(launchername::ShowSmsSend, {QVariant::fromValue<QObject*>(ADOQuery1), 6, QString()});
}
