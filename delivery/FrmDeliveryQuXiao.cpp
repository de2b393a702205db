/*
 * Lists trips that are still open together with their documents, and withdraws the ticked ones in
 * one batch. The shared list form gets its filter choices from cancellationConfig and its rows
 * from baseQuery, while the constructor adds the command and the columns. UpdateClick copies the
 * keys of the ticked rows out of ADOQuery1, hands them to DeliverySteps and reloads the list after
 * a success.
 */
#include "FrmDeliveryQuXiao.h"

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

// The column texts go into SQL as they stand, so their prefixes must match the aliases of the base
// select: a carries the document's fields, b the trip's.
FlowListConfig cancellationConfig()
{
    FlowListConfig c;
    c.dateColumns = {{QStringLiteral("制单日期"), QStringLiteral("a.InOutDate")},
                     {QStringLiteral("打印日期"), QStringLiteral("a.PrintDate")},
                     {QStringLiteral("审核日期"), QStringLiteral("a.CheckDate")},
                     {QStringLiteral("拉送日期"), QStringLiteral("a.SonghuoDate")},
                     {QStringLiteral("配送日期"), QStringLiteral("b.DelDate")}};
    c.date1 = 0;
    // Positions count from zero, so 4 is the fifth entry, 配送日期 on b.DelDate. Inserting or
    // reordering entries above means adjusting this number too.
    c.date2 = 4;
    c.partner = FlowListConfig::Partner::CustomersAndSuppliers;
    c.types = {{QStringLiteral("调拨单"), QStringLiteral("a.InOutType = 2")},
               {QStringLiteral("采购入库单"), QStringLiteral("a.InOutType = 11")},
               {QStringLiteral("采购退货单"), QStringLiteral("a.InOutType = 12")},
               {QStringLiteral("销售出库单"), QStringLiteral("a.InOutType = 16")},
               {QStringLiteral("销售退货单"), QStringLiteral("a.InOutType = 17")}};
    c.roles = {{QStringLiteral("责任人"), QString()},
               {QStringLiteral("审核人"), QStringLiteral("a.CheckMan")},
               {QStringLiteral("制单员"), QStringLiteral("a.ZDMan")},
               {QStringLiteral("打印员"), QStringLiteral("a.PrintMan")},
               {QStringLiteral("配送员"), QStringLiteral("b.SongLaMan")}};
    // Again a position counted from zero: 4 is 配送员 on b.SongLaMan, the last of the five roles.
    c.role = 4;
    c.plate = true;
    c.delCode = true;
    return c;
}

} // namespace

TFrmDeliveryQuXiao::TFrmDeliveryQuXiao(QWidget* parent) : TDeliveryFlowList(cancellationConfig(), parent)
{
    setObjectName(QStringLiteral("FrmDeliveryQuXiao"));
    setCaption(QStringLiteral("配送取消"));
    setGridKey(QStringLiteral("DBGrid1_DeliveryQuXiaoCX"));
    setExportTitle(QStringLiteral("配送取消表"));
    BtnUpdate = addCommand(QStringLiteral("BtnUpdate"), QStringLiteral("执行取消"));
    addRowAction(BtnUpdate);

    DBGrid1->addColumn(QStringLiteral("DelDate"), QStringLiteral("配送日期"), 110);
    DBGrid1->addColumn(QStringLiteral("DelCode"), QStringLiteral("配送单号"), 110);
    DBGrid1->addColumn(QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 80);
    DBGrid1->addColumn(QStringLiteral("SongLaManName"), QStringLiteral("配送人员"), 70);
    DBGrid1->addColumn(QStringLiteral("TruckManName"), QStringLiteral("搬运员"), 100);
    DBGrid1->addColumn(QStringLiteral("InOutDate"), QStringLiteral("单据日期"), 110);
    DBGrid1->addColumn(QStringLiteral("InOutNo"), QStringLiteral("单据号"), 110);
    DBGrid1->addColumn(QStringLiteral("StoreName"), QStringLiteral("库房"), 80);
    DBGrid1->addColumn(QStringLiteral("ClientName"), QStringLiteral("往来单位"), 120);
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 80);
    addTickColumn();
    DBGrid1->addColumn(QStringLiteral("UserName"), QStringLiteral("联系人"), 70);
    DBGrid1->addColumn(QStringLiteral("UserTele"), QStringLiteral("联系电话"), 100);
    DBGrid1->addColumn(QStringLiteral("UserAddress"), QStringLiteral("拉送地址"), 160);
    DBGrid1->addColumn(QStringLiteral("SonghuoDate"), QStringLiteral("拉送日期"), 110);
    DBGrid1->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品内容"), 200);
    DBGrid1->addColumn(QStringLiteral("SellManName"), QStringLiteral("责任人"), 70);
    DBGrid1->addColumn(QStringLiteral("Note"), QStringLiteral("备注"), 120);
    connect(BtnUpdate, &QAction::triggered, this, &TFrmDeliveryQuXiao::UpdateClick);
}

// The condition is joined on with " and ", so the base select must already end inside a where
// clause, and OpenTrip must be a bare condition without a keyword of its own.
ListQuery TFrmDeliveryQuXiao::baseQuery()
{
    return ListQuery(deliverysql::TripListBase() + QStringLiteral(" and ") + deliverysql::OpenTrip());
}

// Leaves without touching anything when the right is missing, when no query is open or it has no
// rows, or when requireTicks returns no row.
void TFrmDeliveryQuXiao::UpdateClick()
{
    if (!HasRight(Right::DeliveryCancel)) return;
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const QList<int> rows = requireTicks();
    if (rows.isEmpty()) return;
    QVector<CancelRow> trips;
    // Values are read by row number, not from the current row, so every ticked row counts wherever
    // the cursor stands. The row numbers hold only for the loaded result, which is why the keys
    // are copied before refresh.
    for (int r : rows)
        trips << CancelRow{ADOQuery1->value(r, QStringLiteral("DelID")).toInt(), ADOQuery1->value(r, QStringLiteral("DelCode")).toString(),
                           ADOQuery1->value(r, QStringLiteral("InOutNo")).toString()};
    BatchOutcome out;
    // A failed step shows its message and returns before the refresh, so the list stays loaded as
    // it was. The summary in out is used only after a success.
    if (StepResult r = DeliverySteps(Workstation::program()).cancel(trips, out); !r) {
        showStep(r);
        return;
    }
    ShowSysHint(out.summary(deliverytext::CancelOk), this);
    refresh();
}
