#include "IntakeSteps.h"

#include "orders/MadeTexts.h"
#include "MaterialStockDocument.h"
#include "Numbering.h"
#include "StockDocument.h"
#include "StockRules.h"
#include "StockTexts.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "docs/DocRoutines.h"

namespace production {

namespace {

const QString kYewuCode = QStringLiteral("YewuCode");
const QString kNoStorekeeper = QStringLiteral("请选择责任人！");
const QString kNoQuantity = QStringLiteral("请输入入库数量！");
const QString kNotPositive = QStringLiteral("入库数量必须大于零！");
const QString kSemiShort = QStringLiteral("已入半成品数量不足，请重新核对！");

} // namespace

QString intakeKindText(IntakeKind kind)
{
    switch (kind) {
    case IntakeKind::Finished: return QStringLiteral("成品");
    case IntakeKind::SemiFinished: return QStringLiteral("半成品");
    case IntakeKind::Conversion: return QString();
    }
    return QString();
}

QString intakeQuantityCaption(IntakeKind kind)
{
    return kind == IntakeKind::Conversion ? QStringLiteral("转入数量") : QStringLiteral("入库数量");
}

QString intakeCaption(IntakeKind kind)
{
    return kind == IntakeKind::Conversion ? QStringLiteral("半成品转成品") : QStringLiteral("生产") + intakeKindText(kind) + QStringLiteral("入库");
}

Right intakeRight(IntakeKind kind)
{
    switch (kind) {
    case IntakeKind::Finished: return Right::FinishedIntake;
    case IntakeKind::SemiFinished: return Right::SemiFinishedIntake;
    case IntakeKind::Conversion: return Right::SemiToFinished;
    }
    return Right::FinishedIntake;
}

const ProductionIntakeKind& ProductionIntakeKind::instance()
{
    static const ProductionIntakeKind k;
    return k;
}
QString ProductionIntakeKind::caption() const { return QStringLiteral("生产入库单"); }
QString ProductionIntakeKind::numberLabel() const { return QStringLiteral("生产入库单号："); }
QStringList ProductionIntakeKind::headerColumns() const { return {kYewuCode}; }

QVector<stock::NamedPerson> ProductionIntakeKind::persons(const stock::StockDocument& doc) const
{
    return {{doc.header().SellMan, QStringLiteral("责任人"), QStringLiteral("CMBSellMan2")}};
}

StepResult ProductionIntakeKind::saved(stock::StepContext& ctx) const
{
    stock::StockHeader& h = ctx.doc.header();
    // A line that takes goods out (the semi-finished line of a conversion) moves the stock
    // as the document is approved here, so it meets the test every stock-out meets at its
    // approval: the goods' stock, read under its key's lock, must cover it unless negative
    // stock may be approved. The order's semi-finished counter does not show it: the same
    // goods may have left the warehouse on another document since they were taken in.
    if (ctx.env.parameter(SysParam::NegativeStockAllowed) != 1) {
        DataSet out(ctx.db);
        out.open(QStringLiteral("SELECT d.GoodsCode, d.GoodsState, sum(-d.Amount) AS taken, min(g.SelfCode) AS SelfCode,"
                                " min(g.GoodsName) AS GoodsName FROM StoreGoodsInOutDetail d"
                                " LEFT JOIN GoodsInfoList g ON g.GoodsCode = d.GoodsCode"
                                " WHERE d.InOutRecnum = :r AND d.Amount < 0 GROUP BY d.GoodsCode, d.GoodsState ORDER BY 1, 2"),
                 {{QStringLiteral(":r"), h.InOutRecnum}});
        for (int row = 0; row < out.recordCount(); ++row) {
            const SqlParams key{{QStringLiteral(":s"), h.StoreID},
                                {QStringLiteral(":g"), out.value(row, QStringLiteral("GoodsCode"))},
                                {QStringLiteral(":st"), out.value(row, QStringLiteral("GoodsState")).toString()}};
            ctx.db.scalar(QStringLiteral("SELECT count(dbo.p_StockLock(:s, :g, :st))"), key);
            const Currency stock = Currency::fromVariant(ctx.db.scalar(QStringLiteral("SELECT dbo.fn_StoreNumber_DQ(:s, :g, :st)"), key));
            if ((stock - Currency::fromVariant(out.value(row, QStringLiteral("taken")))).isNegative())
                return StepResult::refuse(stocktext::GoodsPrefix + out.value(row, QStringLiteral("SelfCode")).toString() + QLatin1Char('/')
                                          + out.value(row, QStringLiteral("GoodsName")).toString() + stocktext::NegativeAtApproval);
        }
    }
    // printed and approved at once; the document keeps the date of the intake
    ctx.markPrintedAndApproved();
    return StepResult::done();
}

Result<IntakeFigures> checkIntake(const Workstation& ws, const IntakeInput& in)
{
    if (!ws.right(intakeRight(in.kind)))
        return Result<IntakeFigures>::refuse(QStringLiteral("你没有") + intakeCaption(in.kind) + QStringLiteral("的权限！"));
    if (in.ScRecNum <= 0) return Result<IntakeFigures>::refuse(QString());
    if (in.storekeeper.trimmed().isEmpty()) return Result<IntakeFigures>::refuse(kNoStorekeeper, QStringLiteral("CMBSellMan2"));
    // the quantity as typed ("1e5" is none), above zero and within what a line holds
    const std::optional<Currency> n = Currency::parseTyped(in.quantity);
    if (!n) return Result<IntakeFigures>::refuse(kNoQuantity, QStringLiteral("Number"));
    // the conversion's own negative semi-finished line is its business; a typed quantity
    // always takes goods in
    if (n->isNegative() || n->isZero()) return Result<IntakeFigures>::refuse(kNotPositive, QStringLiteral("Number"));
    if (!stock::valueInRange(*n))
        return Result<IntakeFigures>::refuse(intakeQuantityCaption(in.kind) + QStringLiteral("输入错误！"), QStringLiteral("Number"));
    IntakeFigures f;
    f.quantity = *n;
    const std::optional<OrderCard> card = readOrderCard(ws.connection(), in.ScRecNum);
    if (!card) return Result<IntakeFigures>::refuse(madetext::NotApproved);
    if (in.kind == IntakeKind::SemiFinished) return f;
    if (in.kind == IntakeKind::Conversion && card->BanCengNumber - f.quantity < Currency())
        return Result<IntakeFigures>::refuse(kSemiShort, QStringLiteral("Number"));
    if (in.kind == IntakeKind::Finished && card->NoSuccNumber - f.quantity < Currency()) f.beyondOrdered = true;
    // an empty price box is a price of 0; any other text is the price typed or refused by
    // its box, never taken for 0
    const Result<std::optional<Currency>> price = ReadTypedAmount(in.price, madetext::PriceCaption, QStringLiteral("MadePrice"));
    if (!price) return Result<IntakeFigures>(price.refusal());
    f.price = price->value_or(Currency());
    if (!stock::valueInRange(f.price))
        return Result<IntakeFigures>::refuse(madetext::PriceCaption + QStringLiteral("输入错误！"), QStringLiteral("MadePrice"));
    const std::optional<Currency> money = stock::lineMoney(f.quantity, f.price);
    if (!money) return Result<IntakeFigures>::refuse(stocktext::MoneyOutOfRange, QStringLiteral("MadePrice"));
    f.money = *money;
    return f;
}

Result<IntakeDone> takeIntake(const Workstation& ws, const IntakeInput& in)
{
    const Result<IntakeFigures> checked = checkIntake(ws, in);
    if (!checked) return Result<IntakeDone>(checked.refusal());
    IntakeDone done;
    done.figures = *checked;
    const Currency n = done.figures.quantity;

    Connection& c = ws.connection();
    Transaction t(c);
    if (StepResult r = orderReadyFor(c, in.ScRecNum, HubStep::Intake, true); !r) return Result<IntakeDone>(r);
    // the price and texts typed on the card are the order's as it showed them
    if (StepResult r = orderAsShown(c, in.ScRecNum, in.version); !r) return Result<IntakeDone>(r);
    const std::optional<OrderCard> order = readOrderCard(c, in.ScRecNum);
    if (!order) return Result<IntakeDone>::refuse(madetext::NotApproved);
    done.number = NextSubNumber(order->InOutNo, &c);

    FloorDocHeader h;
    h.InOutNo = done.number;
    h.InOutDate = in.date;
    h.StoreID = order->StoreID;
    h.DepartID = in.DepartID;
    h.SellMan = in.storekeeper.trimmed();
    h.Note = in.note;
    h.UserName = in.userName;
    h.UserTele = in.userTele;
    h.UserAddress = order->UserAddress;
    h.YewuCode = order->InOutNo;
    QVector<FloorDocLine> lines;
    switch (in.kind) {
    case IntakeKind::Finished: lines.push_back({order->MadeGoodscode, QStringLiteral("成品"), n, done.figures.price}); break;
    case IntakeKind::SemiFinished: lines.push_back({order->MadeGoodscode, QStringLiteral("半成品"), n, Currency()}); break;
    case IntakeKind::Conversion:
        lines.push_back({order->MadeGoodscode, QStringLiteral("半成品"), -n, Currency()});
        lines.push_back({order->MadeGoodscode, QStringLiteral("成品"), n, done.figures.price});
        break;
    }
    const Result<int> doc = writeFloorStockDocument(ProductionIntakeKind::instance(), ws, h, lines);
    if (!doc) return Result<IntakeDone>(doc.refusal());
    done.InOutRecnum = *doc;

    const SqlParams p{{QStringLiteral(":n"), n.toVariant()}, {QStringLiteral(":r"), in.ScRecNum}};
    int changed = 0;
    switch (in.kind) {
    case IntakeKind::Finished:
        changed = c.execute(QStringLiteral("UPDATE MadeInfoMaster SET SuccNumber = coalesce(SuccNumber, 0) + :n WHERE ScRecNum = :r"), p);
        break;
    case IntakeKind::SemiFinished:
        changed = c.execute(QStringLiteral("UPDATE MadeInfoMaster SET BanCengNumber = coalesce(BanCengNumber, 0) + :n"
                                           " WHERE ScRecNum = :r"),
                            p);
        break;
    case IntakeKind::Conversion:
        // never more than the semi-finished goods held, whatever happened since the check
        changed = c.execute(QStringLiteral("UPDATE MadeInfoMaster SET SuccNumber = coalesce(SuccNumber, 0) + :n,"
                                           " BanCengNumber = coalesce(BanCengNumber, 0) - :n"
                                           " WHERE ScRecNum = :r AND coalesce(BanCengNumber, 0) - :n >= 0"),
                            p);
        if (changed != 1) return Result<IntakeDone>::refuse(kSemiShort, QStringLiteral("Number"));
        break;
    }
    if (changed != 1) throw DbError(DbError::Statement, QStringLiteral("the order's counter was not raised"), QString(),
                                    QStringLiteral("UPDATE MadeInfoMaster"));
    const QString text = in.kind == IntakeKind::Conversion
                             ? QStringLiteral("半成品转成品入库 单号：") + done.number + QStringLiteral(" 数量：") + in.quantity
                             : QStringLiteral("入库 单号：") + done.number + QLatin1Char(' ') + intakeKindText(in.kind)
                                   + QStringLiteral("数量：") + in.quantity;
    ws.writeLog(QStringLiteral("生产单"), in.kind == IntakeKind::Conversion
                                             ? text
                                             : QStringLiteral("生产入库单号：") + done.number + QLatin1Char(' ')
                                                   + intakeKindText(in.kind) + QStringLiteral("数量：") + in.quantity);
    // the order's entry goes with the intake: a line written after the commit could fail
    // and tell a stored intake failed, whose retry would take it in twice
    AddProductionLog(ws, in.ScRecNum, text);
    t.commit();
    return done;
}

} // namespace production
