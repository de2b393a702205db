/*
 * Lists assets due for upkeep, with kind_ choosing which due date counts. The constructor sets
 * captions, columns and the refresh command, and both that command and showing the form go through
 * refresh().
 */
#include "AssetDueList.h"

#include "DataModule.h"
#include "LoginState.h"
#include "ui/DataGrid.h"

#include <QAction>

AssetDueList::AssetDueList(AssetQueries::DueKind kind, const QString& caption, const QString& exportTitle, QWidget* parent)
    : TListFormBase(parent), kind_(kind)
{
    setCaption(caption);
    setExportTitle(exportTitle);
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());
    BtnRefresh = addCommand(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"));
    const std::pair<const char*, const char*> columns[] = {
        {"DepartName", "部门"},   {"FixClassName", "资产类型"}, {"FixCode", "资产编号"},     {"Biaohao", "国标编号"},
        {"FixName", "资产名称"},  {"FixModel", "型号"},         {"FixUnit", "单位"},         {"Canshu", "详细参数"},
        {"FixCome", "资产来源"},  {"Cangjia", "厂家"},          {"OutDate", "出厂日期"},     {"BuyDate", "购买日期"},
        {"BaoyangDate", "保养日期"}, {"NextXunjianDate", "下次巡检"}, {"Baocundifang", "存放地点"}, {"ShiyongType", "使用情况"},
        {"AddType", "增加方式"},  {"Note", "备注"}};
    // The field names are plain ASCII, but the titles hold Chinese text and must be decoded as
    // UTF-8 or they would show garbled.
    for (const auto& [field, title] : columns) DBGrid1->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), 80);
    connect(BtnRefresh, &QAction::triggered, this, [this] { refresh(); });
}

ListQuery AssetDueList::listQuery()
{
    // Operator scopes and reminder days are fetched at each call, not kept in the form.
    return AssetQueries::dueAssets(OperatorScopes(), kind_, GetSysbaseValue(SysParam::InspectionReminderDays));
}

void AssetDueList::formShow() { refresh(); }
