/*
 * Carries an order's materials through four stages on one code path, the differences kept in a
 * static table of texts and a few switches on the stage. The list query selects the very columns
 * that materialMoves reads back, turning rows with a BCAmount into moves. moveMaterials then books
 * those moves in a single transaction: order checks first, then counter, change row and log entry
 * line by line, then the optional stock document. The stages meet in the counters on
 * MadeInfo_Stuff, where the quantity one stage adds can bound what a later one may take.
 */
#include "MaterialMovement.h"

#include "MaterialStockDocument.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "names/Documents.h"

namespace production {

namespace {

// Builds one row of the stage table. The literals arrive as UTF-8 bytes and must be decoded with
// fromUtf8; the one-character verb is then spliced into the captions and messages that differ only
// by it.
MaterialStageTexts stageTexts(MaterialStage s, const char* caption, const char* counter, const char* verb,
                              const char* openCaption, const char* shortEnding, const char* gridKey, Right right,
                              bool remaining)
{
    const QString v = QString::fromUtf8(verb);   // 备, 领, 用, 退
    // The last branch is a fallback, so a verb other than the first three gets the return caption
    // without any error.
    const QString done = v == QStringLiteral("备") ? QStringLiteral("已备数量")
                         : v == QStringLiteral("领") ? QStringLiteral("已领数量")
                         : v == QStringLiteral("用") ? QStringLiteral("已用数量")
                                                     : QStringLiteral("已退数量");
    // Aggregate initialisation follows the field order of MaterialStageTexts. Most fields are
    // QString, so two swapped entries would still compile and merely show the wrong text.
    return {s,
            QString::fromUtf8(caption),
            QString::fromUtf8(counter),
            QStringLiteral("保存") + v + QStringLiteral("料"),
            done,
            QString::fromUtf8(openCaption),
            QStringLiteral("本次") + v + QStringLiteral("料数"),
            QStringLiteral("请输入本次") + v + QStringLiteral("料数量后保存.."),
            QString::fromUtf8(shortEnding),
            v + QStringLiteral("料："),
            v + QStringLiteral("料生产单号："),
            QString::fromUtf8(caption) + QStringLiteral("成功!"),
            QString::fromUtf8(caption) + QStringLiteral("出错！"),
            QString::fromUtf8(gridKey),
            right,
            remaining};
}

// What the earlier stage left of a line, before this movement (the limit with parameter 42).
QString limitLeft(MaterialStage s)
{
    // The columns carry no table alias because the fragment is appended to the single-table UPDATE
    // in moveMaterials, unlike the a. prefixed ones in materialListSql. An empty string means the
    // stage has no limit.
    switch (s) {
    case MaterialStage::Prepare: return QString();
    case MaterialStage::Issue: return QStringLiteral("coalesce(ZBAmount, 0) - coalesce(LYAmount, 0)");
    case MaterialStage::Use:
    case MaterialStage::Return:
        // Use and return draw on the same issued quantity, so each has to subtract both counters:
        // 10 issued, 6 used and 1 returned leave 3 for either.
        return QStringLiteral("coalesce(LYAmount, 0) - coalesce(SYAmount, 0) - coalesce(TJAmount, 0)");
    }
    return QString();
}

} // namespace

const MaterialStageTexts& materialStage(MaterialStage stage)
{
    // Rows are picked by the enum's numeric value, so their order must match MaterialStage. Being
    // static, the table is built once and the returned references stay valid.
    static const MaterialStageTexts all[4] = {
        stageTexts(MaterialStage::Prepare, "生产备料", "ZB", "备", "未备数量", "", "DBGrid1_MadeBeiLiaoKd",
                   Right::MaterialPreparation, true),
        stageTexts(MaterialStage::Issue, "生产领料", "LY", "领", "未领数量", "已备料数量不足,不能保存！",
                   "DBGrid1_MadeLingLiaoKd", Right::MaterialIssue, true),
        stageTexts(MaterialStage::Use, "生产用料", "SY", "用", "未用数量", "已领料数量不足,不能保存！",
                   "DBGrid1_MadeJinLiaoKd", Right::MaterialUsage, false),
        stageTexts(MaterialStage::Return, "生产退料", "TJ", "退", "可退数量", "已退料数量不足,不能保存！",
                   "DBGrid1_MadeTuiLiaoKd", Right::MaterialReturn, false),
    };
    return all[int(stage)];
}

// Only fixed fragments are joined here; the order number stays a bound parameter for the caller to
// supply. CYAmount depends on the stage, YuAmount does not.
QString materialListSql(MaterialStage stage, bool issuedOnly)
{
    QString open;
    switch (stage) {
    case MaterialStage::Prepare: open = QStringLiteral("coalesce(a.Amount, 0) - coalesce(a.ZBAmount, 0)"); break;
    case MaterialStage::Issue:
        // The two forms differ only while ZBAmount is null. For a planned 10 with nothing prepared
        // or issued, issuedOnly shows 0 open and the other form shows 10. A ZBAmount of 0 is not
        // null, so it gives 0 in both.
        open = issuedOnly ? QStringLiteral("coalesce(a.ZBAmount, 0) - coalesce(a.LYAmount, 0)")
                          : QStringLiteral("coalesce(a.ZBAmount, a.Amount) - coalesce(a.LYAmount, 0)");
        break;
    case MaterialStage::Use:
    case MaterialStage::Return:
        open = issuedOnly ? QStringLiteral("coalesce(a.LYAmount, 0) - coalesce(a.SYAmount, 0) - coalesce(a.TJAmount, 0)")
                          : QStringLiteral("coalesce(a.LYAmount, a.Amount) - coalesce(a.SYAmount, 0) - coalesce(a.TJAmount, 0)");
        break;
    }
    // Without issuedOnly the starting quantity falls back from issued to prepared to planned,
    // taking the first that is not null.
    const QString left = issuedOnly
                             ? QStringLiteral("coalesce(a.LYAmount, 0) - coalesce(a.SYAmount, 0) - coalesce(a.TJAmount, 0)")
                             : QStringLiteral("coalesce(a.LYAmount, coalesce(a.ZBAmount, a.Amount)) - coalesce(a.SYAmount, 0)"
                                              " - coalesce(a.TJAmount, 0)");
    // The inner join drops a material line whose goods have no GoodsInfoList row.
    return QStringLiteral("SELECT c.SelfCode, a.GoodsCode, c.GoodsName, c.Model, c.Style, c.Unit, a.GoodsState, a.Amount,"
                          " a.ZBAmount, a.LYAmount, a.SYAmount, a.TJAmount, ")
           + left + QStringLiteral(" AS YuAmount, ") + open
           + QStringLiteral(" AS CYAmount, a.BCAmount, a.Notes, a.SalePrice,"
                            " round(coalesce(a.Amount, 0) * coalesce(a.SalePrice, 0), 4) AS Moneys, a.RecNum"
                            " FROM MadeInfo_Stuff a JOIN GoodsInfoList c ON c.GoodsCode = a.GoodsCode"
                            " WHERE a.ScRecNum = :r ORDER BY a.RecNum");
}

// Issue and use test different values of the parameter, so one setting never takes the same
// material out of stock at both stages. A return writes a document only under the setting where
// issue did.
int materialDocumentType(MaterialStage stage, int param43)
{
    switch (stage) {
    case MaterialStage::Prepare: return 0;
    case MaterialStage::Issue: return param43 == 1 ? int(StockDocType::MaterialOut) : 0;
    case MaterialStage::Use: return param43 == 2 ? int(StockDocType::MaterialOut) : 0;
    case MaterialStage::Return: return param43 == 1 ? int(StockDocType::MaterialIn) : 0;
    }
    return 0;
}

QString shortQuantity(const Currency& c)
{
    QString t = c.toString(4);
    // Zeros may be cut only behind a decimal point; without this test a text of 100 would shrink
    // to 1. 1.5000 becomes 1.5, and 2.0000 becomes 2. and then 2.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

// Keeps the list's row order, and the first negative quantity refuses the whole list, including
// good rows already collected.
Result<QVector<MaterialMove>> materialMoves(MaterialStage stage, const DataSet& list)
{
    const MaterialStageTexts& st = materialStage(stage);
    QVector<MaterialMove> moves;
    for (int row = 0; row < list.recordCount(); ++row) {
        const Currency q = Currency::fromVariant(list.value(row, QStringLiteral("BCAmount")));
        if (q.isZero()) continue;
        MaterialMove m;
        m.RecNum = list.value(row, QStringLiteral("RecNum")).toInt();
        m.GoodsCode = list.value(row, QStringLiteral("GoodsCode")).toInt();
        m.GoodsState = list.value(row, QStringLiteral("GoodsState")).toString().trimmed();
        m.Amount = q;
        m.SalePrice = Currency::fromVariant(list.value(row, QStringLiteral("SalePrice")));
        m.Notes = list.value(row, QStringLiteral("Notes")).toString();
        m.SelfCode = list.value(row, QStringLiteral("SelfCode")).toString().trimmed();
        m.GoodsName = list.value(row, QStringLiteral("GoodsName")).toString().trimmed();
        m.Model = list.value(row, QStringLiteral("Model")).toString().trimmed();
        m.Style = list.value(row, QStringLiteral("Style")).toString().trimmed();
        m.Unit = list.value(row, QStringLiteral("Unit")).toString().trimmed();
        // a movement only moves forward: taking a quantity back is a movement of the
        // other direction (a return), never a negative one
        if (q.isNegative())
            return Result<QVector<MaterialMove>>::refuse(QStringLiteral("商品编号/名称:") + m.SelfCode + QLatin1Char('/') + m.GoodsName
                                                             + st.thisCaption + QStringLiteral("必须大于零！"),
                                                         QStringLiteral("RzDBGrid1"));
        moves << m;
    }
    if (moves.isEmpty()) return Result<QVector<MaterialMove>>::refuse(st.emptyText, QStringLiteral("RzDBGrid1"));
    return moves;
}

// Every refusal after the transaction opens returns before the commit, so lines already booked in
// the loop are not kept.
StepResult moveMaterials(const Workstation& ws, MaterialStage stage, const MaterialOrderShown& order,
                         const QVector<MaterialMove>& moves)
{
    const MaterialStageTexts& st = materialStage(stage);
    if (!ws.right(st.right)) return StepResult::refuse(QStringLiteral("你没有") + st.caption + QStringLiteral("的权限！"));
    if (moves.isEmpty()) return StepResult::refuse(st.emptyText);
    // Prepare has no limit text and must stay unlimited even with the parameter on. Otherwise the
    // added condition would shrink to - :q >= 0, which no positive quantity meets.
    const bool limited = ws.parameter(SysParam::MaterialUsageCountsIssued) == 1 && !limitLeft(stage).isEmpty();
    const int docType = materialDocumentType(stage, ws.parameter(SysParam::MaterialDocuments));

    Connection& c = ws.connection();
    // The order is locked before its version is compared, so the comparison still holds when the
    // rows below are written.
    Transaction t(c);
    // the order as it stands now, locked against a completion or another step meanwhile
    if (StepResult r = orderReadyFor(c, order.ScRecNum, HubStep::Material, true); !r) return r;
    // the document takes the order's department and customer texts as the card showed them
    if (StepResult r = orderAsShown(c, order.ScRecNum, order.version); !r) return r;
    const QString col = st.counter;
    // A column name cannot be a bound parameter, so the prefix is spliced in from the fixed stage
    // table. The coalesce lets a null counter start at 0, since null plus a quantity stays null.
    // With 10 prepared and 7 issued, issuing 4 gives 10 - 7 - 4 = -1, so the row does not match
    // and stays unchanged.
    const QString update = QStringLiteral("UPDATE MadeInfo_Stuff SET %1Amount = coalesce(%1Amount, 0) + :q, %1Man = :op,"
                                          " %1Date = getdate() WHERE RecNum = :rec AND ScRecNum = :r")
                               .arg(col)
                           + (limited ? QStringLiteral(" AND ") + limitLeft(stage) + QStringLiteral(" - :q >= 0") : QString());
    QVector<FloorDocLine> lines;
    for (const MaterialMove& m : moves) {
        // Repeats the sign test of materialMoves for callers that build moves themselves: a
        // negative amount would lower the counter and pass the limit condition.
        if (m.Amount.isNegative() || m.Amount.isZero()) return StepResult::refuse(st.emptyText);
        // Matching on the order as well as RecNum keeps a move from touching another order's line.
        // If two moves name the same line, the second is measured against the counter the first
        // has raised.
        const int n = c.execute(update, {{QStringLiteral(":q"), m.Amount.toVariant()},
                                         {QStringLiteral(":op"), ws.operatorId},
                                         {QStringLiteral(":rec"), m.RecNum},
                                         {QStringLiteral(":r"), order.ScRecNum}});
        if (n != 1) {
            // the line is still the order's: its limit is short; else the line went away
            const bool there = c.scalar(QStringLiteral("SELECT 1 FROM MadeInfo_Stuff WHERE RecNum = :rec AND ScRecNum = :r"),
                                        {{QStringLiteral(":rec"), m.RecNum}, {QStringLiteral(":r"), order.ScRecNum}})
                                   .isValid();
            if (there && limited)
                return StepResult::refuse(QStringLiteral("商品编号/名称:") + m.SelfCode + QLatin1Char('/') + m.GoodsName + st.shortEnding,
                                          QStringLiteral("RzDBGrid1"));
            return StepResult::refuse(st.failText);
        }
        // ChangeFlag stores the enum's number, so renumbering MaterialStage would change the
        // meaning of rows already stored.
        c.execute(QStringLiteral("INSERT INTO MadeChangeStuff (ScRecNum, RecNum, GoodsCode, GoodsState, Amount, SalePrice, Notes,"
                                 " InputMan, ChangeFlag) VALUES (:r, :rec, :g, :s, :q, :p, :n, :op, :f)"),
                  {{QStringLiteral(":r"), order.ScRecNum},
                   {QStringLiteral(":rec"), m.RecNum},
                   {QStringLiteral(":g"), m.GoodsCode},
                   {QStringLiteral(":s"), m.GoodsState},
                   {QStringLiteral(":q"), m.Amount.toVariant()},
                   {QStringLiteral(":p"), m.SalePrice.toVariant()},
                   {QStringLiteral(":n"), m.Notes},
                   {QStringLiteral(":op"), ws.operatorId},
                   {QStringLiteral(":f"), int(stage)}});
        writeOrderLogEntry(ws, order.ScRecNum,
                           st.logPrefix + m.GoodsName + m.Model + m.Style + QLatin1Char(' ') + shortQuantity(m.Amount)
                               + QLatin1Char(' ') + m.Unit);
        // Amounts stay positive for issue and return alike; the document kind chosen below is what
        // tells them apart.
        lines.push_back({m.GoodsCode, m.GoodsState, m.Amount, m.SalePrice});
    }
    if (docType != 0) {
        // InOutNo and InOutDate keep their defaults here, whereas takeIntake fills both. The
        // order's own number goes into YewuCode as the reference back.
        FloorDocHeader h;
        h.StoreID = order.StoreID;
        h.DepartID = order.DepartID;
        h.SellMan = order.SellMan;
        h.Note = order.Notes;
        h.UserName = order.UserName;
        h.UserTele = order.UserTele;
        h.UserAddress = order.UserAddress;
        h.YewuCode = order.InOutNo;
        // The casts give both branches one common type; two different derived classes have none in
        // a conditional expression.
        const stock::StockKind& kind = docType == int(StockDocType::MaterialOut) ? static_cast<const stock::StockKind&>(MaterialIssueKind::instance())
                                                     : static_cast<const stock::StockKind&>(MaterialReceiptKind::instance());
        // a document the order cannot give (its warehouse or person not offered to this
        // operator) fails the whole movement
        if (const Result<int> d = writeFloorStockDocument(kind, ws, h, lines); !d) return StepResult::refuse(st.failText);
    }
    // Logged before the commit, so an exception here leaves the movement unstored instead of
    // reporting failure for one already booked, which a retry would book twice.
    ws.writeLog(QStringLiteral("生产单"), st.remarkPrefix + order.InOutNo);
    t.commit();
    return StepResult::done();
}

} // namespace production
