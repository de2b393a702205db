#include "PrivilegedEditSteps.h"

#include "MadeOrderKind.h"
#include "MadeOrderQuery.h"
#include "MadeTexts.h"
#include "plans/PlanBooking.h"
#include "records/ProductionRecordQueries.h"
#include "records/QuotationBooking.h"
#include "cash/MoneyDocument.h"
#include "floor/ProgressOrder.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "docs/DocRoutines.h"
#include "StockKind.h"
#include "StockRules.h"
#include "StockTexts.h"

namespace production {

namespace {

// A figure the checks have read (checkPrivilegedEdit): the figure typed, or NULL for an empty box.
QVariant amountOrNull(const QString& text)
{
    const std::optional<Currency> v = Currency::parseTyped(text);
    return v ? v->toVariant() : QVariant();
}

QVariant textOrNull(const QString& code)
{
    return code.trimmed().isEmpty() ? QVariant() : QVariant(code.trimmed());
}

QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }

// An amount as a clerk reads it: two decimals unless it has more.
QString paidFigureText(Currency c) { return c.toString(c.rounded(2) == c ? 2 : 4); }

} // namespace

StepResult checkPrivilegedEdit(const PrivilegedEditInput& in)
{
    if (in.quantity.trimmed().isEmpty()) return StepResult::refuse(madetext::NoQuantity, QStringLiteral("MadeNumber"));
    if (in.sellMan.trimmed().isEmpty()) return StepResult::refuse(madetext::NoPerson, QStringLiteral("SellMan"));
    if (in.succEndDate.isValid() && in.succEndMan.trimmed().isEmpty())
        return StepResult::refuse(editortext::NoCompletionMan, QStringLiteral("SuccEndMan"));
    if (in.cbhsDate.isValid() && in.cbhsMan.trimmed().isEmpty())
        return StepResult::refuse(editortext::NoCostMan, QStringLiteral("CBHSMan"));
    // the figures as the order's own save takes them, read as every typed figure is: a text
    // that is no amount ("1e5", "12,5"), a quantity not above zero, a negative price or an
    // amount the order cannot hold refuses the edit by its box instead of being stored as
    // nothing or as another figure
    const Result<std::optional<Currency>> quantity =
        ReadTypedAmount(in.quantity, madetext::QuantityCaption, QStringLiteral("MadeNumber"), AmountSign::Positive);
    if (!quantity) return quantity.refusal();
    if (!stock::valueInRange(**quantity)) return StepResult::refuse(madetext::QuantityCaption + QStringLiteral("输入错误！"), QStringLiteral("MadeNumber"));
    const Result<std::optional<Currency>> price = ReadTypedAmount(in.price, madetext::PriceCaption, QStringLiteral("MadePrice"));
    if (!price) return price.refusal();
    if (*price) {
        if (!stock::valueInRange(**price)) return StepResult::refuse(madetext::PriceCaption + QStringLiteral("输入错误！"), QStringLiteral("MadePrice"));
        if (!stock::lineMoney(**quantity, **price)) return StepResult::refuse(stocktext::MoneyOutOfRange, QStringLiteral("MadePrice"));
    }
    const struct {
        bool written;
        const QString& text;
        const char* caption;
        const char* box;
    } amounts[] = {{in.succEndDate.isValid(), in.shlv, "损坏数量", "SHLV"}, {in.cbhsDate.isValid(), in.cbMoneys, "总成本额", "CBMoneys"},
                   {in.cbhsDate.isValid(), in.clcb, "材料成本", "CLCB"},     {in.cbhsDate.isValid(), in.gscb, "人工成本", "GSCB"},
                   {in.cbhsDate.isValid(), in.yscb, "运输成本", "YSCB"},     {in.cbhsDate.isValid(), in.otcb, "损耗成本", "OTCB"},
                   {in.cbhsDate.isValid(), in.otcb2, "其他成本", "OTCB2"},   {in.cbhsDate.isValid(), in.otcb3, "其他成本2", "OTCB3"}};
    for (const auto& a : amounts)
        if (a.written)
            if (const auto v = ReadTypedAmount(a.text, QString::fromUtf8(a.caption), QString::fromLatin1(a.box)); !v) return v.refusal();
    return StepResult::done();
}

StepResult savePrivilegedEdit(const Workstation& ws, int ScRecNum, const PrivilegedEditInput& in)
{
    if (!ws.right(Right::ProductionPrivilegedEdit)) return StepResult::refuse(madetext::NoRightEdit);
    if (const StepResult c = checkPrivilegedEdit(in); !c) return c;
    Connection& db = ws.connection();
    Transaction t(db);
    if (!orderReadyFor(db, ScRecNum, HubStep::PrivilegedEdit, true)) return StepResult::refuse(NotPrintedText);
    DataSet stored(db);
    stored.open(QStringLiteral("SELECT InOutNo, InOutType, InOutFlags, MadeGoodscode, ClientID, MadeNumber, DJMoneys, MadePrice,"
                               " SYmoneys, OldInOutNo, MadeBaoCode, DesignCode, SHLV, CBMoneys, CLCB, GSCB, YSCB, OTCB, OTCB2, OTCB3,"
                               " xmin::text AS RowVersion FROM MadeInfoMaster WHERE ScRecNum = :r"),
                {{QStringLiteral(":r"), ScRecNum}});
    // the form writes every column from its copy: only over the order as it showed it, never
    // over a completion, costing or edit another workstation saved since
    if (stored.asString(QStringLiteral("RowVersion")) != in.version) return StepResult::refuse(editortext::Changed);
    // a figure typed without the date that keeps it would be dropped; the figure the order
    // holds is not typed, and goes with its date when the clerk clears it
    auto dropped = [&stored](const QString& text, const char* column) {
        if (text.trimmed().isEmpty()) return false;
        const QString c = QString::fromLatin1(column);
        const std::optional<Currency> typed = Currency::parseTyped(text);
        return !typed || stored.isNull(c) || stored.asCurrency(c) != *typed;
    };
    if (!in.succEndDate.isValid() && dropped(in.shlv, "SHLV"))
        return StepResult::refuse(editortext::DamagedWithoutDate, QStringLiteral("SuccEndDate"));
    if (!in.cbhsDate.isValid()) {
        const std::pair<const QString*, const char*> costs[] = {{&in.cbMoneys, "CBMoneys"}, {&in.clcb, "CLCB"}, {&in.gscb, "GSCB"},
                                                                {&in.yscb, "YSCB"},         {&in.otcb, "OTCB"}, {&in.otcb2, "OTCB2"},
                                                                {&in.otcb3, "OTCB3"}};
        for (const auto& [text, column] : costs)
            if (dropped(*text, column)) return StepResult::refuse(editortext::CostWithoutDate, QStringLiteral("CBHSDate"));
    }
    // a design number the edit gives the order is one the operator's design list shows him;
    // the one it keeps stays as it was
    if (const QString design = in.designCode.trimmed();
        !design.isEmpty() && design != stored.asString(QStringLiteral("DesignCode")).trimmed() && !findDesign(ws, design).isValid())
        return StepResult::refuse(madetext::NoDesign.arg(design), QStringLiteral("DesignCode"));
    const QString number = stored.asString(QStringLiteral("InOutNo"));
    const int goods = stored.asInteger(QStringLiteral("MadeGoodscode"));
    const bool outsourcing = stored.asInteger(QStringLiteral("InOutType")) == int(MadeType::Outsourcing);
    const QVariant oldPrice = stored.value(QStringLiteral("MadePrice"));
    const Currency oldAmount = Currency::fromVariant(stored.value(QStringLiteral("DJMoneys")));

    const QVariant quantity = amountOrNull(in.quantity), price = amountOrNull(in.price);
    const Currency amount = stock::lineMoney(Currency::fromVariant(quantity), Currency::fromVariant(price)).value_or(Currency());

    // what has been paid on the order stays covered by its amount: an edit that would owe the
    // contractor less than he was paid is refused, not stamped paid
    const Currency paid = Currency::fromVariant(stored.value(QStringLiteral("SYmoneys")));
    if (amount != oldAmount && amount < paid)
        return StepResult::refuse(editortext::BelowPaid.arg(paidFigureText(paid), paidFigureText(amount)), QStringLiteral("MadeNumber"));
    // the payments of the order belong to its contractor: they go along to another one, and
    // an order with payments keeps one
    const int oldClient = stored.asInteger(QStringLiteral("ClientID"));
    const bool clientChanged = in.clientId && std::max(0, *in.clientId) != std::max(0, oldClient);
    const bool hasPayments = outsourcing && clientChanged
        && db.scalar(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE SyType = 13 AND FixNum = :r"), {{QStringLiteral(":r"), ScRecNum}}).toInt() > 0;
    if (hasPayments && *in.clientId <= 0) return StepResult::refuse(editortext::PaidNeedsContractor, QStringLiteral("CMBClientID"));

    // the persons the edit names stay on the staff list until it commits
    const bool completed = in.succEndDate.isValid(), costed = in.cbhsDate.isValid();
    if (StepResult kept = stock::keepPersons(db, {{in.sellMan, QStringLiteral("总负责人"), QStringLiteral("SellMan")},
                                                  {in.massMan, QStringLiteral("总质检员"), QStringLiteral("MassMan")},
                                                  {in.safeMan, QStringLiteral("总安全员"), QStringLiteral("SafeMan")},
                                                  {completed ? in.succEndMan : QString(), QStringLiteral("完工人员"), QStringLiteral("SuccEndMan")},
                                                  {costed ? in.cbhsMan : QString(), QStringLiteral("成本核算员"), QStringLiteral("CBHSMan")}});
        !kept)
        return kept;

    QStringList set;
    SqlParams p{{QStringLiteral(":r"), ScRecNum}};
    auto put = [&](const char* column, const QVariant& v) {
        const QString name = QString::fromLatin1(column);
        set << name + QStringLiteral(" = :") + name;
        p.add(QLatin1Char(':') + name, v);
    };
    if (in.clientId) put("ClientID", idOrNull(*in.clientId));
    if (in.departId) put("DepartID", idOrNull(*in.departId));
    put("SellMan", textOrNull(in.sellMan));
    put("UserName", in.userName);
    put("UserTele", in.userTele);
    put("UserAddress", in.userAddress);
    put("MadeNumber", quantity);
    put("MadePrice", price);
    put("DJMoneys", amount.toVariant());
    put("BeginDate", dateOrNull(in.beginDate));
    put("EndDate", dateOrNull(in.endDate));
    put("MassMan", textOrNull(in.massMan));
    put("SafeMan", textOrNull(in.safeMan));
    put("DesignCode", in.designCode);
    put("Notes", in.notes);
    put("SuccEndDate", dateOrNull(in.succEndDate));
    put("SuccEndMan", completed ? textOrNull(in.succEndMan) : QVariant());
    put("SHLV", completed ? amountOrNull(in.shlv) : QVariant());
    put("SuccEndNote", completed ? QVariant(in.succEndNote.trimmed()) : QVariant());
    put("CBHSDate", dateOrNull(in.cbhsDate));
    put("CBHSMan", costed ? textOrNull(in.cbhsMan) : QVariant());
    put("CBMoneys", costed ? amountOrNull(in.cbMoneys) : QVariant());
    put("CLCB", costed ? amountOrNull(in.clcb) : QVariant());
    put("GSCB", costed ? amountOrNull(in.gscb) : QVariant());
    put("YSCB", costed ? amountOrNull(in.yscb) : QVariant());
    put("OTCB", costed ? amountOrNull(in.otcb) : QVariant());
    put("OTCB2", costed ? amountOrNull(in.otcb2) : QVariant());
    put("OTCB3", costed ? amountOrNull(in.otcb3) : QVariant());
    put("CBNote", costed ? QVariant(in.cbNote.trimmed()) : QVariant());
    db.execute(QStringLiteral("UPDATE MadeInfoMaster SET ") + set.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ScRecNum = :r"), p);

    // an outsourcing order's paid date follows its new balance (the row as just written)
    if (outsourcing && amount != oldAmount)
        db.execute(QStringLiteral("UPDATE MadeInfoMaster SET SYDate = %1 WHERE ScRecNum = :r")
                       .arg(accounts::PaidDateAfter(QStringLiteral("SYmoneys"), QStringLiteral("SYDate"))),
                   {{QStringLiteral(":m"), Currency().toVariant()}, {QStringLiteral(":r"), ScRecNum}});

    // the payments follow the contractor, so that what is listed as paid to him is what the
    // order paid him
    if (hasPayments)
        db.execute(QStringLiteral("UPDATE FinSyInfo SET ClientID = :c WHERE SyType = 13 AND FixNum = :r"),
                   {{QStringLiteral(":c"), *in.clientId}, {QStringLiteral(":r"), ScRecNum}});

    // an approved order has booked its quantity into its plan and its quantity and price into
    // its quotation: the edit books the difference and the new price as the approval booked
    // them, so that neither keeps figures of an order that no longer has them
    const bool approved = (stored.asInteger(QStringLiteral("InOutFlags")) & madeflag::Approved) == madeflag::Approved;
    const Currency quantityChange = Currency::fromVariant(quantity) - Currency::fromVariant(stored.value(QStringLiteral("MadeNumber")));
    const bool priceChanged = oldPrice.isNull() != price.isNull()
        || (!price.isNull() && Currency::fromVariant(oldPrice) != Currency::fromVariant(price));
    if (approved && (!quantityChange.isZero() || priceChanged)) {
        if (const Result<int> r = bookPlanQuantity(ws, stored.asString(QStringLiteral("OldInOutNo")), goods, quantityChange); !r)
            return r.refusal();
        const MadeOrderKind* kind = madeOrderKind(stored.asInteger(QStringLiteral("InOutType")));
        if (const Result<int> r = bookQuotationQuantity(ws, stored.asString(QStringLiteral("MadeBaoCode")), goods, quantityChange,
                                                        Currency::fromVariant(price), kind ? kind->quotationNote(number) : number);
            !r)
            return r.refusal();
    }

    // the order's stock documents follow its customer texts and department
    db.execute(QStringLiteral("UPDATE StoreGoodsInOut a SET UserName = b.UserName, UserTele = b.UserTele, UserAddress = b.UserAddress,"
                              " DepartID = b.DepartID, EditNum = a.EditNum + 1 FROM MadeInfoMaster b WHERE b.ScRecNum = :r AND a.YewuCode = b.InOutNo"),
               {{QStringLiteral(":r"), ScRecNum}});

    if (priceChanged && !number.isEmpty()) {
        const SqlParams doc{{QStringLiteral(":no"), number}, {QStringLiteral(":g"), goods}};
        SqlParams reprice = doc;
        reprice.add(QStringLiteral(":p"), Currency::fromVariant(price).toVariant());
        db.execute(QStringLiteral("UPDATE StoreGoodsInOutDetail b SET SalePrice = :p FROM StoreGoodsInOut a"
                                  " WHERE a.YewuCode = :no AND a.InOutRecnum = b.InOutRecnum AND b.GoodsState = '成品'"
                                  " AND a.InOutType = 20 AND b.GoodsCode = :g"),
                   reprice);
        db.execute(QStringLiteral("UPDATE StoreGoodsInOut a SET DJMoneys = coalesce((SELECT sum(round(coalesce(b.Amount, 0)"
                                  " * coalesce(b.SalePrice, 0), 4)) FROM StoreGoodsInOutDetail b WHERE b.InOutRecnum = a.InOutRecnum"
                                  " AND b.GoodsState = '成品' AND b.GoodsCode = :g), 0), EditNum = a.EditNum + 1 WHERE a.YewuCode = :no AND a.InOutType = 20"),
                   doc);
    }
    AddProductionLog(ws, ScRecNum, QStringLiteral("特权修改"));
    ws.writeLog(QStringLiteral("生产单"), QStringLiteral("生产特权修改 单号：") + number);
    t.commit();
    return StepResult::done();
}

} // namespace production
