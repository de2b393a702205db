/*
 * Holds the one setup that turns the general order forms into purchase plan forms, and registers
 * those forms and their launchers by name. The entry, approval, query and line forms pass
 * purchasePlanForms() to their base constructors. The setup leads back to them through showOrder,
 * editLine and pickLauncher, so code that holds only the setup can open the plan's own dialogs.
 */
#include "PurchasePlanForms.h"

#include "DockUtils.h"
#include "FrmInOrderCheck.h"
#include "FrmInOrderInfo.h"
#include "FrmOrderInDetail.h"
#include "FrmOrderInOutChaXun.h"
#include "Launchers.h"
#include "PurchasePlanKind.h"

const orders::OrderFormSetup& purchasePlanForms()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and all plan forms share one setup. The inner s is a separate local that is filled and
    // then returned into the static one.
    static const orders::OrderFormSetup s = [] {
        orders::OrderFormSetup s;
        // Only the address of the shared kind object is stored here; the setup does not create it.
        s.kind = &purchase::PurchasePlanKind::instance();
        s.entryName = QStringLiteral("FrmInOrderInfo");
        s.entryCaption = QStringLiteral("采购计划单");
        s.gridKey = QStringLiteral("DBGrid1_InOrderInfoKd");
        s.importKind = 5;
        s.partnerLabel = QStringLiteral("供 应 商");
        s.partners = ComboKind::Partners;
        // The leading space and "and" make this a continuation of a condition; it is the same
        // partner filter that the privileged edit form uses.
        s.partnerCondition = QStringLiteral(" and LeixingFlag = 0");
        s.partnerPickKind = 0;
        s.partnerPickCaption = QStringLiteral("选择供应商");
        s.staff = StaffRole::Storekeeper;
        s.contactLabel = QStringLiteral("联 系 人");
        s.phoneLabel = QStringLiteral("联系电话");
        s.dateLabel = QStringLiteral("预计到货");
        s.address = false;
        s.lineName = QStringLiteral("FrmOrderInDetail");
        s.lineCaption = QStringLiteral("采购计划明细");
        s.linePrice = QStringLiteral("BuyPrice");
        s.checkName = QStringLiteral("FrmInOrderCheck");
        s.checkCaption = QStringLiteral("采购计划审核");
        s.checkLogName = QStringLiteral("计划审核");
        s.checkNumberLabel = QStringLiteral("计划单号 → ");
        s.checkPickTip = QStringLiteral("选择计划单");
        s.queryName = QStringLiteral("FrmOrderInOutChaXun");
        s.queryCaption = QStringLiteral("采购计划查询");
        s.queryGridKey = QStringLiteral("DBGrid1_OrderInOutInfoCX");
        s.exportTitle = QStringLiteral("采购计划信息表");
        s.queryNumberLabel = QStringLiteral("计划单号");
        s.queryDateLabel = QStringLiteral("预计到货日期");
        s.queryTodayOnly = true;
        // Each pair is a field name and its column title, and the order here is the order in
        // queryColumns. A field name must match the query's field exactly, as the compiler cannot
        // check it.
        const std::pair<const char*, const char*> columns[] = {
            {"InOutDate", "制单日期"},    {"InOutNo", "计划单号"},     {"StoreName", "库房"},        {"ClientName", "供 应 商"},
            {"DepartName", "部门"},       {"MuluName", "商品类别"},    {"SelfCode", "商品编号"},     {"GoodsName", "商品名称"},
            {"Model", "型号"},            {"Style", "规格"},           {"Unit", "单位"},             {"GoodsState", "商品状态"},
            {"Amount", "数量"},           {"SalePrice", "单价"},       {"Moneyes", "金额"},          {"FHAmount", "到货数量"},
            {"SyFHAmount", "未到数量"},   {"Notes", "说明"},           {"InoutName", "单据状态"},    {"ZDManName", "制单人"},
            {"SellManName", "责任人"},    {"CheckManName", "审核人"},  {"CheckDate", "审核日期"},    {"PrintManName", "打印人"},
            {"PrintDate", "打印日期"},    {"UserName", "联系人"},      {"UserTele", "联系电话"},     {"Note", "备注"},
            {"ReslutManName", "拒审人"},  {"ReslutNote", "拒审说明"},  {"ReslutDate", "拒审日期"},
        };
        // The titles are Chinese and need decoding from UTF-8; QLatin1String suits the field names
        // because they are plain ASCII.
        for (const auto& [f, t] : columns) s.queryColumns.append({QLatin1String(f), QString::fromUtf8(t)});
        // The wrapper fits the three arguments of showOrder to ShowPurchasePlan, whose Modal
        // parameter stands between mode and parent and is fixed at 1 here.
        s.showOrder = [](int recnum, int mode, QWidget* parent) { ShowPurchasePlan(recnum, mode, 1, parent); };
        // Must stay equal to the name registered in RegisterPurchasePlanForms, since a mismatch
        // would still compile.
        s.pickLauncher = QStringLiteral("SelectPurchasePlan");
        s.editLine = [](int goods, int store, const QString& state, orders::OrderDocument& doc, QWidget* parent) {
            return EditPurchasePlanLine(goods, store, state, doc, parent);
        };
        return s;
    }();
    return s;
}

// Hands over factories and launchers only; a form is created when its factory or launcher is
// called.
void RegisterPurchasePlanForms()
{
    RegisterFormClass(QStringLiteral("TFrmInOrderInfo"), [] { return new TFrmInOrderInfo; });
    RegisterFormClass(QStringLiteral("TFrmInOrderCheck"), [] { return new TFrmInOrderCheck; });
    RegisterFormClass(QStringLiteral("TFrmOrderInOutChaXun"), [] { return new TFrmOrderInOutChaXun; });

    RegisterLauncher(QStringLiteral("ShowPurchasePlan"), [](const QVariantList& a) {
        // A missing mode becomes -1, which is not 0 and so puts the plan into editing at once.
        ShowPurchasePlan(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowPurchasePlanCheck"), [](const QVariantList& a) {
        // The mode is read but has no effect, because ShowPurchasePlanCheck ignores it and opens
        // the plan with -1.
        ShowPurchasePlanCheck(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("SelectPurchasePlan"), [](const QVariantList& a) {
        // Without an argument the picker runs in mode 2, the approved plans. The result is the
        // plan's number as text, empty when none was taken.
        return QVariant(SelectPurchasePlan(a.value(0, 2).toInt()));
    });
}
