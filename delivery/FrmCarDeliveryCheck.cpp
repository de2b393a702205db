/*
 * Lists the printed documents that still wait for delivery approval and approves the ones the
 * operator ticks. approvalConfig describes the filter panel to the shared flow list, the
 * constructor adds the command, the note and the columns, and baseQuery with baseConditions limit
 * the rows whatever the operator filters by. PassClick turns the ticked rows into document numbers
 * with their row versions, hands them to DeliverySteps as one batch and reloads the list
 * afterwards.
 */
#include "FrmCarDeliveryCheck.h"

#include "Common.h"
#include "LoginState.h"
#include "names/Rights.h"
#include "DeliverySteps.h"
#include "DeliveryTexts.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

#include <QAction>
#include <QLabel>

using namespace delivery;

namespace {

FlowListConfig approvalConfig()
{
    FlowListConfig c;
    c.dateColumns = {{QStringLiteral("制单日期"), QStringLiteral("a.InOutDate")},
                     {QStringLiteral("打印日期"), QStringLiteral("a.PrintDate")},
                     {QStringLiteral("审核日期"), QStringLiteral("a.CheckDate")},
                     {QStringLiteral("拉送日期"), QStringLiteral("a.SonghuoDate")}};
    c.date1 = 0;
    c.date2 = 3;
    c.partner = FlowListConfig::Partner::CustomersAndSuppliers;
    c.types = {{QStringLiteral("调拨单"), QStringLiteral("a.InOutType = 2")},
               {QStringLiteral("采购入库单"), QStringLiteral("a.InOutType = 11")},
               {QStringLiteral("采购退货单"), QStringLiteral("a.InOutType = 12")},
               {QStringLiteral("销售出库单"), QStringLiteral("a.InOutType = 16")},
               {QStringLiteral("销售退货单"), QStringLiteral("a.InOutType = 17")}};
    c.direction = true;
    c.roles = {{QStringLiteral("责任人销售员"), QString()},
               {QStringLiteral("审核人"), QStringLiteral("a.CheckMan")},
               {QStringLiteral("制单员"), QStringLiteral("a.ZDMan")},
               {QStringLiteral("打印员"), QStringLiteral("a.PrintMan")}};
    return c;
}

} // namespace

TFrmCarDeliveryCheck::TFrmCarDeliveryCheck(QWidget* parent) : TDeliveryFlowList(approvalConfig(), parent)
{
    setObjectName(QStringLiteral("FrmCarDeliveryCheck"));
    setCaption(QStringLiteral("配送审批"));
    setGridKey(QStringLiteral("DBGrid1_CarDeliveryInfoCX"));
    setExportTitle(QStringLiteral("配送审批表"));
    BtnPass = addCommand(QStringLiteral("BtnPass"), QStringLiteral("配送批准"));
    addRowAction(BtnPass);
    StatusNote = addStatusPane(QStringLiteral("StatusNote"));
    StatusNote->setText(QStringLiteral("说明：1.在配送之前送货信息需要修改可以在销售特权修改中修改 2.一单需要多次送货的可以开分批单进行拆分单据"));

    DBGrid1->addColumn(QStringLiteral("InOutDate"), QStringLiteral("制单日期"), 110);
    DBGrid1->addColumn(QStringLiteral("CheckDate"), QStringLiteral("审核日期"), 110);
    DBGrid1->addColumn(QStringLiteral("InOutNo"), QStringLiteral("单据号"), 110);
    DBGrid1->addColumn(QStringLiteral("StoreName"), QStringLiteral("库房"), 80);
    DBGrid1->addColumn(QStringLiteral("ClientName"), QStringLiteral("往来单位"), 120);
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 80);
    DBGrid1->addColumn(QStringLiteral("UserName"), QStringLiteral("姓名"), 70);
    DBGrid1->addColumn(QStringLiteral("UserTele"), QStringLiteral("联系电话"), 100);
    DBGrid1->addColumn(QStringLiteral("UserAddress"), QStringLiteral("拉送地址"), 160);
    DBGrid1->addColumn(QStringLiteral("SonghuoDate"), QStringLiteral("拉送日期"), 110);
    // PassClick depends on this column: requireTicks takes the rows to approve from the ticks, not
    // from the current row.
    addTickColumn();
    DBGrid1->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品内容"), 200);
    DBGrid1->addColumn(QStringLiteral("InOutTypeName"), QStringLiteral("单据类型"), 80);
    DBGrid1->addColumn(QStringLiteral("SellManName"), QStringLiteral("责任人"), 70);
    DBGrid1->addColumn(QStringLiteral("Note"), QStringLiteral("备注"), 120);
    connect(BtnPass, &QAction::triggered, this, &TFrmCarDeliveryCheck::PassClick);
}

ListQuery TFrmCarDeliveryCheck::baseQuery()
{
    // The added text starts with " and ", so the base text has to end inside an open WHERE
    // condition for the joined SQL to parse.
    return ListQuery(deliverysql::DocumentListBase()
                     + QStringLiteral(" and a.SongHuoCheckDate is null and a.PrintDate is not null"));
}

void TFrmCarDeliveryCheck::baseConditions(ListQuery& q)
{
    // The parameter picks one of three lists: 0 adds a condition no row meets, so the list stays
    // empty; 2 keeps just the documents with a QuxiaoDate; another value, 1 for instance, adds
    // nothing and leaves what baseQuery lets through.
    const int p35 = GetSysbaseValue(SysParam::DeliveryApproval);
    if (p35 == 0) q.where(QStringLiteral("1 = 0"));
    if (p35 == 2) q.where(QStringLiteral("a.QuxiaoDate is not null"));
}

void TFrmCarDeliveryCheck::PassClick()
{
    if (!HasRight(Right::DeliveryApproval)) return;
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    // An empty result ends the command here, so approve is not called with an empty batch.
    const QList<int> rows = requireTicks();
    if (rows.isEmpty()) return;
    // each document as the list showed it: one changed since (a privileged edit of its customer,
    // address or goods) is approved only from a list that shows it as it is now
    QVector<ShownDocument> documents;
    // RowVersion is read from the query although no grid column shows it; the base query must go
    // on selecting it, or the steps lose the state to compare with.
    for (int r : rows)
        documents << ShownDocument{ADOQuery1->value(r, QStringLiteral("InOutNo")).toString(),
                                   lifecycle::SeenState::ofVersion(ADOQuery1->value(r, QStringLiteral("RowVersion")).toString())};
    BatchOutcome out;
    DeliverySteps steps(Workstation::program());
    // approve reports through out as well as through its result. A refusal is shown and returns
    // before refresh, so the list stays as it was.
    if (StepResult r = steps.approve(documents, out); !r) {
        showStep(r);
        return;
    }
    ShowSysHint(out.summary(deliverytext::ApproveOk), this);
    refresh();
}
