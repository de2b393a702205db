/*
 * Lists staff whose birthday is near, with commands to reread the list and to pass it on for text
 * messages. The constructor sets up the columns and commands, formShow() settles whether messaging
 * is available and loads the list, and listQuery() supplies the statement with its filters.
 */
#include "FrmPensonBrth.h"

#include "DataModule.h"
#include "Launchers.h"
#include "LoginState.h"
#include "OrgQueries.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QAction>

TFrmPensonBrth::TFrmPensonBrth(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmPensonBrth"));
    setCaption(QStringLiteral("员工生日"));
    setExportTitle(QStringLiteral("员工生日表"));
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());
    BtnRefresh = addCommand(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"));
    BtnSms = addCommand(QStringLiteral("BtnSms"), QStringLiteral("短信"));
    // the birthday list's tool bar: 刷新, 导出, 短信, 退出
    BtnSearch->setVisible(false);
    BtnColumnsMenu->setVisible(false);

    const std::pair<const char*, const char*> cols[] = {
        {"DepartName", "部门"},   {"C_code", "人员编码"},    {"C_name", "姓名"},       {"C_sex", "性别"},
        {"DT_birthday", "出生日期"}, {"BirthDay", "距生日天数"}, {"OnWorkDate", "入职日期"}, {"C_dutys", "职位"},
        {"C_duty", "职称"},       {"C_addtel", "电话手机"},  {"C_adder", "联系地址"},  {"C_sfnumber", "证件号码"},
        {"JszCode", "驾驶证号"},  {"PensonSx", "人员属性"},  {"C_sremark", "备注"}};
    // The field names are plain ASCII, but the captions are Chinese and must be read as UTF-8 or
    // they would show garbled.
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 80);
    connect(BtnRefresh, &QAction::triggered, this, [this] { refresh(); });
    connect(BtnSms, &QAction::triggered, this, [this] {
        // Checked again at the click, since the list may be closed or empty even when the button
        // is enabled. The launcher receives the list's own dataset object, not a copy of its rows.
        if (!HasLauncher(QStringLiteral("ShowSmsSend")) || !ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
        CallLauncher(QStringLiteral("ShowSmsSend"), {QVariant::fromValue(static_cast<QObject*>(ADOQuery1)), 9, QString()});
    });
}

void TFrmPensonBrth::formShow()
{
    // text messages belong to the customer-relations forms
    BtnSms->setEnabled(HasLauncher(QStringLiteral("ShowSmsSend")));
    refresh();
}

ListQuery TFrmPensonBrth::listQuery()
{
    ListQuery q(orgsql::birthdayList());
    // The alias a here, in the birthday window and in the sort must match the staff table's alias
    // in birthdayList().
    q.departScope(OperatorScopes(), QStringLiteral("a"));
    q.where(orgsql::birthdayWindow(QStringLiteral("a"), GetSysbaseValue(SysParam::BirthdayReminderDays)));
    return q.orderBy(QStringLiteral("a.C_code"));
}
