/*
 * Describes the sales order forms in one settings record and makes them reachable by name.
 * salesOrderForms() fills an orders::OrderFormSetup with names, captions, grid keys, query columns
 * and callbacks, and returns the same object on each call. RegisterSalesOrderForms() ties class
 * names to factories that create a new form per call, and launcher names to functions whose
 * arguments are positions in a QVariantList. The two meet in the name SelectSalesOrder, which the
 * setup gives as its pick launcher and the registration supplies, so both must be changed
 * together.
 */
#include "SalesOrderForms.h"

#include "DockUtils.h"
#include "FrmSellOrder.h"
#include "FrmSellOrderChaXun.h"
#include "FrmSellOrderCheck.h"
#include "FrmSellOrderDetail.h"
#include "FrmSellOrderSelect.h"
#include "Launchers.h"
#include "SalesOrderKind.h"

namespace sales {

const orders::OrderFormSetup& salesOrderForms()
{
    // A function-local static is built at the first call, once even with several threads, and
    // lives to the end of the program, so callers may keep the reference. The s inside the lambda
    // is a separate object, returned into this one.
    static const orders::OrderFormSetup s = [] {
        orders::OrderFormSetup s;
        s.kind = &SalesOrderKind::instance();
        s.entryName = QStringLiteral("FrmSellOrder");
        s.entryCaption = QStringLiteral("销售订单");
        s.gridKey = QStringLiteral("DBGrid1_SellOrderKd");
        s.importKind = 8;
        s.partnerLabel = QStringLiteral("门    店");
        s.partners = ComboKind::Customers;
        s.partnerPickKind = 1;
        s.partnerPickCaption = QStringLiteral("选择门店");
        s.staff = StaffRole::Salesman;
        s.contactLabel = QStringLiteral("用户姓名");
        s.phoneLabel = QStringLiteral("用户电话");
        s.dateLabel = QStringLiteral("预计销售日期");
        s.address = true;
        s.lineName = QStringLiteral("FrmSellOrderDetail");
        s.lineCaption = QStringLiteral("销售订单明细");
        s.linePrice = QStringLiteral("SalePrice");
        s.checkName = QStringLiteral("FrmSellOrderCheck");
        s.checkCaption = QStringLiteral("销售订单审核");
        s.checkNumberLabel = QStringLiteral("订单号 → ");
        s.checkPickTip = QStringLiteral("选择订单");
        s.queryName = QStringLiteral("FrmSellOrderChaXun");
        s.queryCaption = QStringLiteral("销售订单查询");
        s.queryGridKey = QStringLiteral("DBGrid1_SellOrderlnfoCX");
        s.exportTitle = QStringLiteral("销售订单信息表");
        s.queryNumberLabel = QStringLiteral("订 单 号");
        s.queryDateLabel = QStringLiteral("预计销售日期");
        const std::pair<const char*, const char*> columns[] = {
            {"InOutDate", "制单日期"},     {"InOutNo", "订单号"},         {"StoreName", "库房"},         {"ClientName", "门店"},
            {"DepartName", "部门"},        {"DaohuoDate", "预计销售日期"}, {"MuluName", "商品类别"},     {"SelfCode", "商品编号"},
            {"ChucangCode", "出厂编码"},   {"GoodsName", "商品名称"},     {"Model", "型号"},             {"Style", "规格"},
            {"Unit", "单位"},              {"GoodsState", "商品状态"},    {"Amount", "数量"},            {"SalePrice", "单价"},
            {"Moneyes", "金额"},           {"FHAmount", "到货数量"},      {"SyFHAmount", "未到数量"},    {"Notes", "说明"},
            {"InoutName", "单据状态"},     {"ZDManName", "制单人"},       {"SellManName", "责任人"},     {"CheckManName", "审核人"},
            {"CheckDate", "审核日期"},     {"PrintManName", "打印人"},    {"PrintDate", "打印日期"},     {"UserName", "用户姓名"},
            {"UserTele", "联系电话"},      {"Note", "备注"},              {"ReslutManName", "拒审人"},   {"ReslutNote", "拒审说明"},
            {"ReslutDate", "拒审日期"},
        };
        // Field names are plain ASCII and go in as Latin-1; the titles hold Chinese text and need
        // fromUtf8 to come out readable. The order of the table becomes the order of queryColumns.
        for (const auto& [f, t] : columns) s.queryColumns.append({QLatin1String(f), QString::fromUtf8(t)});
        // The third argument is fixed at 1, the value the launcher below falls back to.
        s.showOrder = [](int recnum, int mode, QWidget* parent) { ShowSalesOrder(recnum, mode, 1, parent); };
        s.pickLauncher = QStringLiteral("SelectSalesOrder");
        s.editLine = [](int goods, int store, const QString& state, orders::OrderDocument& doc, QWidget* parent) {
            return ShowSalesOrderLine(goods, store, state, doc, parent);
        };
        return s;
    }();
    return s;
}

} // namespace sales

void RegisterSalesOrderForms()
{
    RegisterFormClass(QStringLiteral("TFrmSellOrder"), [] { return new TFrmSellOrder; });
    RegisterFormClass(QStringLiteral("TFrmSellOrderCheck"), [] { return new TFrmSellOrderCheck; });
    RegisterFormClass(QStringLiteral("TFrmSellOrderChaXun"), [] { return new TFrmSellOrderChaXun; });

    RegisterLauncher(QStringLiteral("ShowSalesOrder"), [](const QVariantList& a) {
        // value() fills in for arguments left out: an empty list calls ShowSalesOrder(0, -1, 1), a
        // list holding 25 alone calls ShowSalesOrder(25, -1, 1).
        ShowSalesOrder(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowSalesOrderCheck"), [](const QVariantList& a) {
        // The second argument falls back to 0 here, not to -1 as for ShowSalesOrder.
        ShowSalesOrderCheck(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("SelectSalesOrder"), [](const QVariantList& a) {
        return QVariant(SelectSalesOrder(a.value(0, 1).toInt()));
    });
}
