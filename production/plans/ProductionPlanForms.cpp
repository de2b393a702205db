/*
 * Describes to the shared order forms how production plans differ from other orders, and registers
 * the plan forms and launchers by name. The entry, approval, query and line forms all take the
 * same setup from productionPlanForms(), so a change to a field there can reach several of them.
 * The setup also holds callbacks that lead from the shared forms back to the plan's own dialogs.
 */
#include "ProductionPlanForms.h"

#include "DockUtils.h"
#include "FrmMadePlane.h"
#include "FrmMadePlaneCheck.h"
#include "FrmMadePlaneCx.h"
#include "FrmMadePlaneDetail.h"
#include "Launchers.h"
#include "plans/ProductionPlanKind.h"

const orders::OrderFormSetup& productionPlanForms()
{
    // The lambda runs once, on the first call, and later calls return the same object; the inner s
    // is a separate local that hides the static one. Forms can keep the reference, as the object
    // lives until the program ends.
    static const orders::OrderFormSetup s = [] {
        orders::OrderFormSetup s;
        // Only the address is stored, so the setup relies on the kind instance living as long as
        // it does.
        s.kind = &production::ProductionPlanKind::instance();
        s.entryName = QStringLiteral("FrmMadePlane");
        s.entryCaption = QStringLiteral("生产计划单");
        s.gridKey = QStringLiteral("DBGrid1_MadePlaneKd");
        s.importKind = 11;   // 生产计划明细导入
        s.partnerLabel = QStringLiteral("门    店");
        s.partners = ComboKind::Customers;
        s.partnerPickKind = 1;
        s.partnerPickCaption = QStringLiteral("选择门店");
        s.staff = StaffRole::ProductionWorker;
        s.contactLabel = QStringLiteral("用户姓名");
        s.phoneLabel = QStringLiteral("用户电话");
        s.dateLabel = QStringLiteral("预计完成日期");
        s.checkDateLabel = QStringLiteral("计划完成日期");
        s.address = true;
        s.product = true;

        s.lineWord = QStringLiteral("辅料");
        const std::pair<const char*, const char*> lines[] = {
            {"SelfCode", "辅料编号"}, {"GoodsName", "辅料名称"}, {"Model", "型号"},  {"Style", "规格"},   {"Unit", "单位"},
            {"GoodsState", "状态"},   {"Amount", "数量"},         {"SalePrice", "价格"}, {"Moneys", "金额"}, {"Notes", "说明"},
        };
        // Field names are plain ASCII, while the captions hold Chinese text and must be decoded as
        // UTF-8. The columns are appended in the order of the table above.
        for (const auto& [f, t] : lines) s.lineColumns.append({QLatin1String(f), QString::fromUtf8(t)});
        s.lineExportCaption = QStringLiteral("导出数据");
        s.lineName = QStringLiteral("FrmMadePlaneDetail");
        s.lineCaption = QStringLiteral("生产计划明细");
        s.linePrice = QStringLiteral("BuyPrice");   // the material's latest purchase price

        s.checkName = QStringLiteral("FrmMadePlaneCheck");
        s.checkCaption = QStringLiteral("生产计划审核");
        s.checkLogName = QStringLiteral("生产计划单审核");
        s.checkNumberLabel = QStringLiteral("计划单号 → ");
        s.checkPickTip = QStringLiteral("选择计划单");

        s.queryName = QStringLiteral("FrmMadePlaneCx");
        s.queryCaption = QStringLiteral("生产计划查询");
        s.queryGridKey = QStringLiteral("DBGrid1_MadePlaneCX");
        s.exportTitle = QStringLiteral("生产计划查询表");
        s.queryNumberLabel = QStringLiteral("计划单号");
        s.queryFirstDateLabel = QStringLiteral("计划日期");
        s.queryDateLabel = QStringLiteral("计划完成日期");
        s.querySecondDate = 4;   // 拒审日期
        s.queryPerOrder = true;
        // Each role carries its own number, so its place in the list does not matter: 制单员 stands
        // third but has the value 3, and 1 is not offered.
        s.queryPersonRoles = {{QStringLiteral("责任人"), 0}, {QStringLiteral("拒审人"), 2}, {QStringLiteral("制单员"), 3},
                              {QStringLiteral("打印员"), 4}};
        const std::pair<const char*, const char*> columns[] = {
            {"InOutDate", "计划日期"},     {"InOutNo", "计划单号"},      {"SelfCode", "商品编号"},    {"GoodsName", "商品名称"},
            {"Model", "型号"},             {"Style", "规格"},            {"PlanNumber", "计划数量"},  {"StoreName", "库房"},
            {"ClientName", "门店"},        {"DepartName", "部门"},       {"UserName", "用户姓名"},    {"UserTele", "联系电话"},
            {"UserAddress", "联系地址"},   {"ZDManName", "制单人"},      {"SellManName", "责任人"},   {"PrintManName", "打印人"},
            {"PrintDate", "打印日期"},     {"CheckManName", "审核人"},   {"CheckDate", "审核日期"},   {"ReslutManName", "拒审人"},
            {"ReslutNote", "拒审说明"},    {"ReslutDate", "拒审日期"},   {"DaohuoDate", "计划完成日期"}, {"Note", "备注"},
        };
        for (const auto& [f, t] : columns) s.queryColumns.append({QLatin1String(f), QString::fromUtf8(t)});

        // The fixed 1 fills the modal argument, which ShowProductionPlan() ignores, since it shows
        // a dialog in any case.
        s.showOrder = [](int recnum, int mode, QWidget* parent) { ShowProductionPlan(recnum, mode, 1, parent); };
        s.pickLauncher = QStringLiteral("SelectProductionPlan");
        s.editLine = [](int goods, int store, const QString& state, orders::OrderDocument& doc, QWidget* parent) {
            return EditProductionPlanLine(goods, store, state, doc, parent);
        };
        return s;
    }();
    return s;
}

void RegisterProductionPlanForms()
{
    RegisterFormClass(QStringLiteral("TFrmMadePlane"), [] { return new TFrmMadePlane; });
    RegisterFormClass(QStringLiteral("TFrmMadePlaneCheck"), [] { return new TFrmMadePlaneCheck; });
    RegisterFormClass(QStringLiteral("TFrmMadePlaneCx"), [] { return new TFrmMadePlaneCx; });

    RegisterLauncher(QStringLiteral("ShowProductionPlan"), [](const QVariantList& a) {
        // A list holding only 12 opens plan 12 with edit flag -1 and modal flag 1, the same
        // defaults as the C++ function.
        ShowProductionPlan(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowProductionPlanCheck"), [](const QVariantList& a) {
        ShowProductionPlanCheck(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("SelectProductionPlan"), [](const QVariantList& a) {
        // Without an argument the mode is 2, so the picker offers approved plans. An empty string
        // comes back when no plan was taken.
        return QVariant(SelectProductionPlan(a.value(0, 2).toInt()));
    });
}
