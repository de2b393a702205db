/*
 * Offers sales order lines for picking and returns the order number of the chosen row. The three
 * search boxes and the fixed approval state feed listQuery(), which builds the list within the
 * operator's scopes.
 */
#include "FrmSellOrderSelect.h"

#include "DataModule.h"
#include "SalesOrderQuery.h"
#include "ui/DataGrid.h"

#include <QLineEdit>
#include <QPushButton>

// Only 2 is kept as given; every other value, such as 0 or 5, becomes 1.
TFrmSellOrderSelect::TFrmSellOrderSelect(int approvalState, QWidget* parent)
    : TPickerBase(parent), approvalState_(approvalState == 2 ? 2 : 1)
{
    setObjectName(QStringLiteral("FrmSellOrderSelect"));
    setCaption(QStringLiteral("销售订单查询"));
    BtnChoose->setText(QStringLiteral("选中返回"));
    setEmptyChoice(EmptyChoice::CloseEmpty);
    InOutNo = addSearchBox(QStringLiteral("订 单 号"), QStringLiteral("InOutNo"), 0, 0);
    ClientName = addSearchBox(QStringLiteral("门    店"), QStringLiteral("ClientName"), 0, 2);
    SelfCode = addSearchBox(QStringLiteral("商品编号"), QStringLiteral("SelfCode"), 0, 4);
    for (QLineEdit* e : {InOutNo, ClientName, SelfCode}) requeryOn(e);

    const std::pair<const char*, const char*> columns[] = {
        {"InOutDate", "制单日期"}, {"InOutNo", "订单号"},     {"ClientName", "门店"},   {"StoreName", "库房"},
        {"SelfCode", "商品编号"},  {"GoodsName", "商品名称"}, {"Model", "型号"},        {"GoodsState", "商品状态"},
        {"Amount", "数量"},        {"SalePrice", "单价"},     {"Moneyes", "金额"},      {"FHAmount", "到货数量"},
        {"SyFHAmount", "未到数量"}, {"InoutName", "单据状态"}, {"SellManName", "责任人"}, {"UserName", "用户姓名"},
        {"Note", "备注"},
    };
    for (const auto& [f, t] : columns) Grid->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);
    resize(900, 520);
}

ListQuery TFrmSellOrderSelect::listQuery()
{
    orders::OrderFilter f;
    f.approval = approvalState_;
    f.print = 2;
    f.inOutNo = InOutNo->text();
    f.selfCode = SelfCode->text();
    ListQuery q = sales::salesOrderQuery(OperatorScopes(), f);
    // The customer name is added to the finished query rather than to the filter, so it relies on
    // salesOrderQuery() keeping the alias k.
    q.contains(QStringLiteral("k.ClientName"), ClientName->text());
    return q;
}

QString SelectSalesOrder(int ApprovalState, QWidget* parent)
{
    const PickResult r = TPickerBase::pick(new TFrmSellOrderSelect(ApprovalState), parent);
    // An empty string means nothing was taken. Rows are order lines, so different rows of one
    // order return the same number.
    return r.count() ? r.text(QStringLiteral("InOutNo")) : QString();
}
