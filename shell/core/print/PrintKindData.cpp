#include "PrintKindData.h"

#include "DataModule.h"
#include "PrintSql.h"
#include "db/DataSet.h"

#include <stdexcept>

using printsql::LookupText;
using printsql::PersonName;

namespace {

// One print kind: the record's table and key, its printed bit, and its printed form.
struct KindDef {
    PrintKind kind;
    const char* templ;
    const char* table;
    const char* key;          // key column
    bool integerKey;
    const char* printedBit;   // the column that gains bit 1, or null
    // Tables that keep several kinds under one numbering column (DanjuType = kind - kindBase):
    // a number is unique only within its kind, so the mark finds the record by number and
    // kind. -1: the key alone names the record.
    int kindBase = -1;
};

const KindDef kKinds[] = {
    {PrintKind::VehicleDisposal, "车辆清理单", "CarListInfo", "CarCPH", false, nullptr},
    {PrintKind::VehicleInternalUse, "内部用车单", "CarFuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::VehicleInternalUse)},
    {PrintKind::VehicleInspection, "车辆年检单", "CarFuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::VehicleInternalUse)},
    {PrintKind::VehicleInsurance, "车辆保险单", "CarFuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::VehicleInternalUse)},
    {PrintKind::VehicleMaintenance, "车辆维修保养单", "CarFuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::VehicleInternalUse)},
    {PrintKind::VehicleFuel, "车辆加油单", "CarFuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::VehicleInternalUse)},
    {PrintKind::VehicleViolation, "车辆违章单", "CarFuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::VehicleInternalUse)},
    {PrintKind::VehicleAccident, "车辆事故单", "CarFuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::VehicleInternalUse)},
    {PrintKind::MemberRecharge, "会员充值提现单", "CustomInfo_Xf", "XFCode", false, nullptr},
    {PrintKind::MemberRedemption, "积分兑换单", "CustomInfo_Xf", "XFCode", false, nullptr},
    {PrintKind::WorkPlan, "工作计划单", "Workplan", "JihuaCode", false, "DanjuFlag"},
    {PrintKind::OvertimeLeave, "加班请假单", "WorkKaohe", "Danhao", false, "DanjuFlag"},
    {PrintKind::Receipt, "收款单", "FinSyInfo", "SyRecnum", true, nullptr},
    {PrintKind::Payment, "付款单", "FinSyInfo", "SyRecnum", true, nullptr},
    {PrintKind::AccountTransfer, "账务转移单", "FinSyInfo", "SyRecnum", true, nullptr},
    {PrintKind::AssetDisposal, "资产减少单", "FixedListInfo", "FixCode", false, nullptr},
    {PrintKind::AssetAccident, "设备事故单", "Fixed_FuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::AssetAccident)},
    {PrintKind::AssetMaintenance, "设备维修保养单", "Fixed_FuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::AssetAccident)},
    {PrintKind::AssetEnergy, "设备能耗单", "Fixed_FuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::AssetAccident)},
    {PrintKind::AssetInspection, "设备巡检单", "Fixed_FuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::AssetAccident)},
    {PrintKind::AssetRental, "设备租借单", "Fixed_FuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::AssetAccident)},
    {PrintKind::SalesReceipt, "销售收款单", "FinSyInfo", "SyRecnum", true, nullptr},
    {PrintKind::PurchasePayment, "采购付款单", "FinSyInfo", "SyRecnum", true, nullptr},
    {PrintKind::ProductionQuote, "生产报价单", "MadeBaoPrice", "MadeBaoCode", false, "DanjuFlag"},
    {PrintKind::SafetyInspection, "安全巡检单", "Made_FuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::SafetyInspection)},
    {PrintKind::QualityCheck, "质量检查单", "Made_FuzhuInfo", "Danhao", false, "DanjuFlag", int(PrintKind::SafetyInspection)},
    {PrintKind::OutsourcingPayment, "委托付款单", "FinSyInfo", "SyRecnum", true, nullptr},
    {PrintKind::Invoice, "发票", "FinInvoiceInOut", "Recnum", true, "InOutFlags"},
    {PrintKind::PieceWork, "计件工资单", "MadeManListGs", "GsRecnum", true, "DanjuFlag"},
    {PrintKind::MoneyDocument31, "收付款单", "FinSyInfo", "SyRecnum", true, nullptr},
    {PrintKind::MoneyDocument32, "收付款单", "FinSyInfo", "SyRecnum", true, nullptr},
};

const KindDef* findKind(int kind)
{
    for (const KindDef& k : kKinds)
        if (int(k.kind) == kind) return &k;
    return nullptr;
}

QVariant keyValue(const KindDef& k, const QString& keyText)
{
    if (!k.integerKey) return keyText;
    bool ok = false;
    const int v = keyText.trimmed().toInt(&ok);
    if (!ok) throw std::invalid_argument(QStringLiteral("单据号不是整数：%1").arg(keyText).toStdString());
    return v;
}

// The money document columns: kind name, partner, member, accounts and persons.
QString moneyDocSql(const QString& where)
{
    return QStringLiteral(
               "SELECT a.*, CASE WHEN a.SyInout = 1 THEN '付款' ELSE '收款' END AS DirectionName, "
               "CASE a.SyType WHEN 11 THEN '采购付款' WHEN 12 THEN '销售收款' WHEN 1 THEN '充值提现' WHEN 3 THEN '费用申请' "
               "WHEN 4 THEN '费用报销' WHEN 13 THEN '委托付款' "
               "WHEN 100 THEN CASE WHEN a.SyInout = 1 THEN '其他付款' ELSE '其他收款' END "
               "WHEN 200 THEN CASE WHEN a.SyInout = 1 THEN '账务转出' ELSE '账务转入' END "
               "WHEN 2 THEN CASE WHEN a.SyInout = 1 THEN '其他支出' ELSE '其他收入' END END AS TypeName, "
               "c.ClientCode, c.ClientName, cu.CustomName, d.DepartName, %1 AS SyManName, %2 AS InputManName, "
               "k0.KemuName AS CashName, k1.KemuName AS BankName, k2.KemuName AS BankName2, k3.KemuName AS BankName3 "
               "FROM FinSyInfo a "
               "LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID "
               "LEFT JOIN CustomInfo cu ON cu.CustomCode = a.CustomCode "
               "LEFT JOIN Department d ON d.DepartID = a.DepartID "
               "LEFT JOIN CanshuInit k0 ON k0.KemuID = a.CashID "
               "LEFT JOIN CanshuInit k1 ON k1.KemuID = a.BankID "
               "LEFT JOIN CanshuInit k2 ON k2.KemuID = a.BankID2 "
               "LEFT JOIN CanshuInit k3 ON k3.KemuID = a.BankID3 ")
               .arg(PersonName(QStringLiteral("a.SyMan")), PersonName(QStringLiteral("a.InputMan")))
        + where;
}

// The record of a print kind ("Doc", one row) and, where it has any, its lines ("Lines").
void openKindData(const KindDef& k, const QVariant& key, DataSet& doc, DataSet& lines)
{
    const SqlParams p{{QStringLiteral(":key"), key}, {QStringLiteral(":type"), 0}};
    const QString staff = PersonName(QStringLiteral("a.JsMan")) + QStringLiteral(" AS JsManName, ")
        + PersonName(QStringLiteral("a.InputMan")) + QStringLiteral(" AS InputManName, ")
        + PersonName(QStringLiteral("a.CheckMan")) + QStringLiteral(" AS CheckManName, ")
        + PersonName(QStringLiteral("a.PrintMan")) + QStringLiteral(" AS PrintManName, ");
    const QString noLines = QStringLiteral("SELECT 1 AS LineNo WHERE false");
    switch (k.kind) {
    case PrintKind::VehicleDisposal:
        doc.open(QStringLiteral("SELECT a.*, %1 AS CarTypeName, d.DepartName, cd.DepartName AS ChuliDepartName, "
                                "%2 AS ChuliManName, %3 AS ChuliFlagName, %4 AS JsyManName, %5 AS InputManName "
                                "FROM CarListInfo a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "LEFT JOIN Department cd ON cd.DepartID = a.ChuliDepartID WHERE a.CarCPH = :key "
                                "ORDER BY a.Recnum LIMIT 1")
                     .arg(LookupText(4, QStringLiteral("a.CarType")), PersonName(QStringLiteral("a.ChuliMan")),
                          LookupText(19, QStringLiteral("a.ChuliFlag")), PersonName(QStringLiteral("a.JsyMan")),
                          PersonName(QStringLiteral("a.InputMan"))),
                 p);
        lines.open(noLines);
        return;
    case PrintKind::VehicleInternalUse:
    case PrintKind::VehicleInspection:
    case PrintKind::VehicleInsurance:
    case PrintKind::VehicleMaintenance:
    case PrintKind::VehicleFuel:
    case PrintKind::VehicleViolation:
    case PrintKind::VehicleAccident:
        doc.open(QStringLiteral("SELECT a.*, (SELECT x.CarName FROM CarListInfo x WHERE x.CarCPH = a.CarCPH ORDER BY x.Recnum "
                                "LIMIT 1) AS CarName, d.DepartName, %1 "
                                "CASE a.DanjuType WHEN 2 THEN %2 WHEN 3 THEN %3 WHEN 4 THEN %4 END AS RanyouTypeName, "
                                "%5 AS JiashiYuanName, %6 AS DanjuName6Name "
                                "FROM CarFuzhuInfo a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "WHERE a.Danhao = :key AND a.DanjuType = %7 ORDER BY a.Recnum LIMIT 1")
                     .arg(staff, LookupText(15, QStringLiteral("a.RanyouType")), LookupText(14, QStringLiteral("a.RanyouType")),
                          LookupText(6, QStringLiteral("a.RanyouType")), PersonName(QStringLiteral("a.JiashiYuan")),
                          PersonName(QStringLiteral("a.DanjuName6")))
                     .arg(int(k.kind) - k.kindBase),
                 p);
        lines.open(noLines);
        return;
    case PrintKind::MemberRecharge:
    case PrintKind::MemberRedemption:
        doc.open(QStringLiteral("SELECT a.*, cu.CustomCode, cu.CustomName, cu.CustomTel, cu.CustomAdder, d.DepartName, "
                                "%1 AS JsrManName, %2 AS InputManName, %3 AS PrintManName, "
                                "coalesce(a.OldJifen, 0) + coalesce(a.Jifen, 0) AS NewJifen, "
                                "coalesce(a.OldCzMoneys, 0) + coalesce(a.CzMoneys, 0) AS NewCzMoneys, "
                                "CASE a.XFtype WHEN 1 THEN CASE WHEN a.CzMoneys < 0 THEN '提现' ELSE '充值' END "
                                "WHEN 2 THEN '积分兑换' WHEN 3 THEN '积分清零' ELSE '消费积分' END AS XFtypeName "
                                "FROM CustomInfo_Xf a LEFT JOIN CustomInfo cu ON cu.CustomID = a.CustomID "
                                "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "WHERE a.XFCode = :key AND a.XFtype = %4 ORDER BY a.XFRecnum LIMIT 1")
                     .arg(PersonName(QStringLiteral("a.JsrMan")), PersonName(QStringLiteral("a.InputMan")),
                          PersonName(QStringLiteral("a.PrintMan")))
                     .arg(int(k.kind) - int(PrintKind::MemberRecharge) + 1),
                 p);
        lines.open(noLines);
        return;
    case PrintKind::WorkPlan:
        doc.open(QStringLiteral("SELECT a.*, %1 AS JihuaTypeName, %2 AS ResultFlagName, d.DepartName, %3 AS ZherenManName, "
                                "%4 AS InputManName, %5 AS CheckManName, %6 AS PrintManName "
                                "FROM Workplan a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "WHERE a.JihuaCode = :key ORDER BY a.Recnum LIMIT 1")
                     .arg(LookupText(22, QStringLiteral("a.JihuaType")), LookupText(23, QStringLiteral("a.ResultFlag")),
                          PersonName(QStringLiteral("a.ZherenMan")), PersonName(QStringLiteral("a.InputMan")),
                          PersonName(QStringLiteral("a.CheckMan")), PersonName(QStringLiteral("a.PrintMan"))),
                 p);
        lines.open(noLines);
        return;
    case PrintKind::OvertimeLeave:
        doc.open(QStringLiteral("SELECT a.*, CASE WHEN a.InoutType = 1 THEN '请假' ELSE '加班' END AS InoutTypeName, "
                                "%1 AS WorkDayTypeName, %2 AS WorkTimeDuanName, %3 AS C_name, d.DepartName, "
                                "%4 AS InputManName, %5 AS CheckManName, %6 AS PrintManName "
                                "FROM WorkKaohe a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "WHERE a.Danhao = :key ORDER BY a.Recnum LIMIT 1")
                     .arg(LookupText(25, QStringLiteral("a.WorkDayType")), LookupText(24, QStringLiteral("a.WorkTimeDuan")),
                          PersonName(QStringLiteral("a.C_code")), PersonName(QStringLiteral("a.InputMan")),
                          PersonName(QStringLiteral("a.CheckMan")), PersonName(QStringLiteral("a.PrintMan"))),
                 p);
        lines.open(noLines);
        return;
    case PrintKind::AccountTransfer:
        doc.open(moneyDocSql(QStringLiteral("WHERE a.SyRecnum = :key")), p);
        // both sides of the transfer, the outgoing one first
        lines.open(QStringLiteral("SELECT row_number() OVER (ORDER BY x.SyInout DESC, x.SyRecnum) AS LineNo, x.* FROM (")
                       + moneyDocSql(QStringLiteral("WHERE a.DanJucode = (SELECT y.DanJucode FROM FinSyInfo y WHERE y.SyRecnum = :key)"))
                       + QStringLiteral(") x ORDER BY x.SyInout DESC, x.SyRecnum"),
                   p);
        return;
    case PrintKind::Receipt:
    case PrintKind::Payment:
    case PrintKind::SalesReceipt:
    case PrintKind::PurchasePayment:
    case PrintKind::OutsourcingPayment:
    case PrintKind::MoneyDocument31:
    case PrintKind::MoneyDocument32:
        doc.open(moneyDocSql(QStringLiteral("WHERE a.SyRecnum = :key")), p);
        lines.open(noLines);
        return;
    case PrintKind::AssetDisposal:
        doc.open(QStringLiteral("SELECT a.*, fc.FixClassName, d.DepartName, cd.DepartName AS ChuliDepartName, "
                                "%1 AS ChuliManName, %2 AS ChuliFlagName, %3 AS InputManName "
                                "FROM FixedListInfo a LEFT JOIN FixedClass fc ON fc.FixClassID = a.FixClassID "
                                "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "LEFT JOIN Department cd ON cd.DepartID = a.ChuliDepartID "
                                "WHERE a.FixCode = :key ORDER BY a.FixID LIMIT 1")
                     .arg(PersonName(QStringLiteral("a.ChuliMan")), LookupText(19, QStringLiteral("a.ChuliFlag")),
                          PersonName(QStringLiteral("a.InputMan"))),
                 p);
        lines.open(noLines);
        return;
    case PrintKind::AssetAccident:
    case PrintKind::AssetMaintenance:
    case PrintKind::AssetEnergy:
    case PrintKind::AssetInspection:
    case PrintKind::AssetRental:
        doc.open(QStringLiteral("SELECT a.*, f.FixCode, f.FixName, f.FixModel, f.FixUnit, d.DepartName, %1 "
                                "CASE a.DanjuType WHEN 1 THEN %2 WHEN 2 THEN %3 WHEN 3 THEN %4 END AS RanyouTypeName "
                                "FROM Fixed_FuzhuInfo a LEFT JOIN FixedListInfo f ON f.FixID = a.FixID "
                                "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "WHERE a.Danhao = :key AND a.DanjuType = %5 ORDER BY a.Recnum LIMIT 1")
                     .arg(staff, LookupText(29, QStringLiteral("a.RanyouType")), LookupText(30, QStringLiteral("a.RanyouType")),
                          LookupText(31, QStringLiteral("a.RanyouType")))
                     .arg(int(k.kind) - k.kindBase),
                 p);
        // the inspection's check items and results
        lines.open(QStringLiteral("SELECT row_number() OVER (ORDER BY c.TypeName, c.MinTypeName, r.CkRecNum) AS LineNo, "
                                  "c.TypeName, c.MinTypeName, c.BeginValue, c.EndValue, r.CheckValue, "
                                  "CASE r.ResultFlag WHEN 1 THEN coalesce(nullif(c.SuccessName, ''), '合格') "
                                  "ELSE coalesce(nullif(c.ErrorName, ''), '不合格') END AS ResultText, r.ResultNote "
                                  "FROM FixedCheck_Detail r JOIN FixedCheckClass c ON c.CheckID = r.CheckID "
                                  "WHERE r.RecNum = (SELECT x.Recnum FROM Fixed_FuzhuInfo x WHERE x.Danhao = :key "
                                  "AND x.DanjuType = %1 ORDER BY x.Recnum LIMIT 1) "
                                  "ORDER BY c.TypeName, c.MinTypeName, r.CkRecNum")
                       .arg(int(k.kind) - k.kindBase),
                   p);
        return;
    case PrintKind::ProductionQuote:
        doc.open(QStringLiteral("SELECT a.*, g.SelfCode, g.GoodsName, g.Model, g.Style, g.Unit, c.ClientCode, c.ClientName, "
                                "c.Connector, c.TelePhone, d.DepartName, %1 AS SellManName, %2 AS InputManName, "
                                "%3 AS CheckManName, round(coalesce(a.BaoPrice, 0) * coalesce(a.BaoNumber, 0), 4) AS BaoMoneys, "
                                "round(coalesce(a.SuccPrice, 0) * coalesce(a.SuccNumber, 0), 4) AS SuccMoneys "
                                "FROM MadeBaoPrice a LEFT JOIN GoodsInfoList g ON g.GoodsCode = a.GoodsCode "
                                "LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID "
                                "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "WHERE a.MadeBaoCode = :key ORDER BY a.PriceID LIMIT 1")
                     .arg(PersonName(QStringLiteral("a.SellMan")), PersonName(QStringLiteral("a.InputMan")),
                          PersonName(QStringLiteral("a.CheckMan"))),
                 p);
        lines.open(noLines);
        return;
    case PrintKind::SafetyInspection:
    case PrintKind::QualityCheck: {
        const bool quality = k.kind == PrintKind::QualityCheck;
        doc.open(QStringLiteral("SELECT a.*, g.SelfCode, g.GoodsName, g.Model, g.Style, g.Unit, d.DepartName, %1 "
                                "%2 AS RanyouTypeName, "
                                "CASE WHEN coalesce(a.CheckNumber, 0) = 0 THEN NULL "
                                "ELSE round(coalesce(a.HegeNumber, 0) * 100 / a.CheckNumber, 2) END AS HegeLv "
                                "FROM Made_FuzhuInfo a LEFT JOIN GoodsInfoList g ON g.GoodsCode = a.GoodsCode "
                                "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "WHERE a.Danhao = :key AND a.DanjuType = %3 ORDER BY a.FuRecNum LIMIT 1")
                     .arg(staff, LookupText(33, QStringLiteral("a.RanyouType")))
                     .arg(int(k.kind) - k.kindBase),
                 p);
        lines.open(QStringLiteral("SELECT row_number() OVER (ORDER BY c.TypeName, c.MinTypeName, r.CkRecNum) AS LineNo, "
                                  "c.TypeName, c.MinTypeName, %1, "
                                  "CASE r.ResultFlag WHEN 1 THEN coalesce(nullif(c.SuccessName, ''), '合格') "
                                  "ELSE coalesce(nullif(c.ErrorName, ''), '不合格') END AS ResultText, r.ResultNote "
                                  "FROM %2 r JOIN %3 c ON c.CheckID = r.CheckID "
                                  "WHERE r.FuRecNum = (SELECT x.FuRecNum FROM Made_FuzhuInfo x WHERE x.Danhao = :key "
                                  "AND x.DanjuType = %4 ORDER BY x.FuRecNum LIMIT 1) "
                                  "ORDER BY c.TypeName, c.MinTypeName, r.CkRecNum")
                       .arg(quality ? QStringLiteral("c.BeginValue, c.EndValue, r.CheckValue")
                                    : QStringLiteral("NULL::numeric AS BeginValue, NULL::numeric AS EndValue, "
                                                     "NULL::numeric AS CheckValue"),
                            quality ? QStringLiteral("MadeMass_Detail") : QStringLiteral("MadeSafe_Detail"),
                            quality ? QStringLiteral("MadeMassClass") : QStringLiteral("MadeSafeClass"))
                       .arg(int(k.kind) - k.kindBase),
                   p);
        return;
    }
    case PrintKind::Invoice:
        doc.open(QStringLiteral("SELECT a.*, CASE a.InvoiceType WHEN 0 THEN '普通发票' WHEN 1 THEN '增值发票' "
                                "WHEN 2 THEN '其他发票' END AS InvoiceTypeName, "
                                "CASE a.InvoiceInout WHEN 1 THEN '开出' ELSE '收到' END AS InvoiceInoutName, "
                                "c.ClientCode, c.ClientName, d.DepartName, %1 AS InputManName "
                                "FROM FinInvoiceInOut a LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID "
                                "LEFT JOIN Department d ON d.DepartID = a.DepartID WHERE a.Recnum = :key")
                     .arg(PersonName(QStringLiteral("a.InputMan"))),
                 p);
        lines.open(noLines);
        return;
    case PrintKind::PieceWork:
        doc.open(QStringLiteral("SELECT a.*, %1 AS SellManName, d.DepartName, %2 AS WorkTimeDuanName, "
                                "%3 AS InputManName, %4 AS CheckManName "
                                "FROM MadeManListGs a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                                "WHERE a.GsRecnum = :key")
                     .arg(PersonName(QStringLiteral("a.SellMan")), LookupText(24, QStringLiteral("a.WorkTimeDuan")),
                          PersonName(QStringLiteral("a.InputMan")), PersonName(QStringLiteral("a.CheckMan"))),
                 p);
        lines.open(noLines);
        return;
    default:
        break;
    }
}

} // namespace

QString PrintDocumentTemplate(int Kind)
{
    const KindDef* k = findKind(Kind);
    return k ? QString::fromUtf8(k->templ) : QString();
}

QString PrintDocumentTemplate(PrintKind Kind) { return PrintDocumentTemplate(int(Kind)); }

void OpenPrintKindData(PrintKind Kind, const QString& KeyText, DataSet& doc, DataSet& lines)
{
    const KindDef* k = findKind(int(Kind));
    if (!k) throw std::invalid_argument("no such print kind");
    openKindData(*k, keyValue(*k, KeyText), doc, lines);
}

bool MarkDocumentPrinted(const QString& KeyText, int Kind)
{
    const KindDef* k = findKind(Kind);
    if (!k) return false;
    const QVariant key = keyValue(*k, KeyText);
    QString sql = QStringLiteral("UPDATE %1 SET PrintNum = isnull(PrintNum, 0) + 1, ").arg(QLatin1String(k->table));
    if (k->printedBit) sql += QStringLiteral("%1 = isnull(%1, 0) | 1, ").arg(QLatin1String(k->printedBit));
    sql += QStringLiteral("PrintMan = isnull(PrintMan, :op), PrintDate = isnull(PrintDate, getdate()) ");
    if (PrintKind(Kind) == PrintKind::AccountTransfer) {
        // an account transfer is two rows under one number: both are marked
        sql += QStringLiteral("WHERE DanJucode = (SELECT y.DanJucode FROM FinSyInfo y WHERE y.SyRecnum = :key)");
    } else {
        sql += QStringLiteral("WHERE %1 = :key").arg(QLatin1String(k->key));
        if (k->kindBase >= 0) sql += QStringLiteral(" AND DanjuType = %1").arg(Kind - k->kindBase);
    }
    const SqlParams params{{QStringLiteral(":op"), DM_data ? DM_data->OperatorID : QString()}, {QStringLiteral(":key"), key}};
    // a transaction of its own, or a savepoint inside the caller's: a failure undoes only the mark
    Transaction t(Connection::main());
    Connection::main().execute(sql, params);
    t.commit();
    return true;
}

bool MarkDocumentPrinted(const QString& KeyText, PrintKind Kind) { return MarkDocumentPrinted(KeyText, int(Kind)); }
