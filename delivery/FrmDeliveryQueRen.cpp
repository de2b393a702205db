/*
 * Lists printed sales documents that have arrived but are not confirmed, and confirms the ticked
 * ones in one batch. The configuration and the constructor set up the shared list form, and
 * baseQuery decides which documents qualify. QuerenClick collects document numbers from the ticked
 * rows, passes them to DeliverySteps, and on success shows the summary and reloads.
 */
#include "FrmDeliveryQueRen.h"

#include "DeliverySteps.h"
#include "DeliveryTexts.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

#include <QAction>

using namespace delivery;

namespace {

// Every column named here belongs to the document, alias a; no trip column is offered. No document
// types are listed either, since baseQuery already holds the list to type 16.
FlowListConfig confirmationConfig()
{
    FlowListConfig c;
    c.dateColumns = {{QStringLiteral("制单日期"), QStringLiteral("a.InOutDate")},
                     {QStringLiteral("打印日期"), QStringLiteral("a.PrintDate")},
                     {QStringLiteral("审核日期"), QStringLiteral("a.CheckDate")},
                     {QStringLiteral("送货日期"), QStringLiteral("a.SonghuoDate")},
                     {QStringLiteral("送到日期"), QStringLiteral("a.SongDaoDate")}};
    c.date1 = 0;
    // Counted from zero, 4 is 送到日期, the last date column, so the number has to follow any change
    // in the order above.
    c.date2 = 4;
    c.partner = FlowListConfig::Partner::Customers;
    c.roles = {{QStringLiteral("销售员"), QString()},
               {QStringLiteral("审核人"), QStringLiteral("a.CheckMan")},
               {QStringLiteral("制单员"), QStringLiteral("a.ZDMan")},
               {QStringLiteral("打印员"), QStringLiteral("a.PrintMan")}};
    return c;
}

} // namespace

TFrmDeliveryQueRen::TFrmDeliveryQueRen(QWidget* parent) : TDeliveryFlowList(confirmationConfig(), parent)
{
    setObjectName(QStringLiteral("FrmDeliveryQueRen"));
    setCaption(QStringLiteral("收货确认"));
    setGridKey(QStringLiteral("DBGrid1_DeliveryQuerenCX"));
    setExportTitle(QStringLiteral("收货确认表"));
    BtnQueren = addCommand(QStringLiteral("BtnQueren"), QStringLiteral("收货确认"));
    addRowAction(BtnQueren);

    DBGrid1->addColumn(QStringLiteral("InOutDate"), QStringLiteral("销售日期"), 110);
    DBGrid1->addColumn(QStringLiteral("SongDaoDate"), QStringLiteral("送到日期"), 110);
    DBGrid1->addColumn(QStringLiteral("InOutNo"), QStringLiteral("单据号"), 110);
    DBGrid1->addColumn(QStringLiteral("StoreName"), QStringLiteral("库房"), 80);
    DBGrid1->addColumn(QStringLiteral("ClientName"), QStringLiteral("门店"), 120);
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 80);
    DBGrid1->addColumn(QStringLiteral("UserName"), QStringLiteral("姓名"), 70);
    DBGrid1->addColumn(QStringLiteral("UserTele"), QStringLiteral("联系电话"), 100);
    DBGrid1->addColumn(QStringLiteral("UserAddress"), QStringLiteral("送货地址"), 160);
    DBGrid1->addColumn(QStringLiteral("SonghuoDate"), QStringLiteral("送货日期"), 110);
    addTickColumn();
    DBGrid1->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品内容"), 200);
    DBGrid1->addColumn(QStringLiteral("SellManName"), QStringLiteral("责任人"), 70);
    DBGrid1->addColumn(QStringLiteral("Note"), QStringLiteral("备注"), 120);
    connect(BtnQueren, &QAction::triggered, this, &TFrmDeliveryQueRen::QuerenClick);
}

// All four conditions must hold together. A type 16 document with PrintDate and SongDaoDate filled
// and QueRenDate null is listed; once QueRenDate is filled, the next query leaves it out. The text
// starts with " and " because it continues the where clause of the base select.
ListQuery TFrmDeliveryQueRen::baseQuery()
{
    return ListQuery(deliverysql::DocumentListBase()
                     + QStringLiteral(" and a.PrintDate is not null and a.InOutType = 16"
                                      " and a.SongDaoDate is not null and a.QueRenDate is null"));
}

// The right is checked first, then the loaded rows, then the ticks; each early return comes before
// any step has run.
void TFrmDeliveryQueRen::QuerenClick()
{
    if (!HasRight(Right::DeliveryConfirmation)) return;
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const QList<int> rows = requireTicks();
    if (rows.isEmpty()) return;
    QStringList numbers;
    // The documents are identified by InOutNo alone, read by row number from the loaded result, so
    // this has to happen before refresh replaces the rows.
    for (int r : rows) numbers << ADOQuery1->value(r, QStringLiteral("InOutNo")).toString();
    BatchOutcome out;
    // On failure the message is shown and the rows stay loaded; only a success reaches the summary
    // and the reload.
    if (StepResult r = DeliverySteps(Workstation::program()).confirm(numbers, out); !r) {
        showStep(r);
        return;
    }
    ShowSysHint(out.summary(deliverytext::ConfirmOk), this);
    refresh();
}
