/*
 * Lists the vehicles with one kind of expiry date, the kind choosing both the date column and the
 * query. Unlike the analysis, it loads as soon as the form is shown, and the refresh command runs
 * the same query again.
 */
#include "VehicleExpiryList.h"

#include "DataModule.h"
#include "LoginState.h"
#include "ui/DataGrid.h"

#include <QAction>

TVehicleExpiryList::TVehicleExpiryList(vehicles::ExpiryKind kind, const QString& dateTitle, QWidget* parent)
    : TListFormBase(parent), kind_(kind)
{
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());
    BtnRefresh = addCommand(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"));
    // the tool bar holds 刷新, 导出 and 退出
    BtnSearch->setVisible(false);
    BtnColumnsMenu->setVisible(false);
    // The columns are split in two lists so that the date of this kind lands between them, as the
    // eighth column.
    const std::pair<const char*, const char*> before[] = {
        {"DepartName", "部门"}, {"CarTypeName", "车辆类型"}, {"CarCPH", "车牌号"},       {"CarName", "车辆名称"},
        {"CarYanse", "颜色"},   {"CarPailiang", "排量"},     {"RanyouTypeName", "燃油类型"}};
    for (const auto& [f, t] : before) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 90);
    // The field comes from the kind but the title from the derived form, so the two must be passed
    // as a matching pair.
    DBGrid1->addColumn(vehicles::expiryColumn(kind), dateTitle, 100);
    const std::pair<const char*, const char*> after[] = {
        {"FadongCode", "发动机号"}, {"ChejiaCode", "车架号"}, {"XingshiCode", "行驶证号"}, {"YunyingCode", "运营编号"},
        {"BaoxianCode", "保险单号"}, {"Lichen", "里程"},      {"CarPmtype", "厂家"},       {"BuyDate", "购买日期"},
        {"InPutDate", "登记日期"},  {"CarNotes", "备注"}};
    for (const auto& [f, t] : after) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 90);
    connect(BtnRefresh, &QAction::triggered, this, [this] { refresh(); });
}

ListQuery TVehicleExpiryList::listQuery()
{
    // The reminder days are asked for on each query rather than kept in the form.
    return vehicles::expiryList(OperatorScopes(), kind_, GetSysbaseValue(SysParam::InspectionReminderDays));
}

void TVehicleExpiryList::formShow() { refresh(); }
