/*
 * Checks and changes goods records and their folders, with refusals returned as StepResult rather
 * than thrown. The moving and deleting steps test the operator's right before they touch the
 * database. Goods are moved or deleted in a transaction that is committed after the last item has
 * succeeded, so a refusal midway leaves the function without a commit. Deletion depends on a table
 * of places that may name a goods, while folder deletion hands its list of blocking references to
 * TreeStore.
 */
#include "GoodsSteps.h"

#include "core/Utf8.h"

#include "db/DataSet.h"

#include <QStringList>

namespace {

// Rows elsewhere that name a goods: while one exists the goods stays.
struct GoodsUse {
    const char* table;
    const char* column;
};
// A table that stores a goods code and is not listed here does not hold back a deletion, so a new
// one has to be added. The names are pasted into SQL text and must remain constants.
constexpr GoodsUse kGoodsUses[] = {
    {"StoreGoodsInOutDetail", "GoodsCode"},   // stock, sales and purchase documents
    {"StoreGoodsShu", "GoodsCode"},           // stock balances
    {"StockHeld", "GoodsCode"},               // quantities held by open documents
    {"StorePDDetail", "GoodsCode"},           // stocktakes
    {"OrderInOutDetail", "GoodsCode"},        // orders and plans
    {"OrderInOut", "PlanGoodscode"},          // production plans
    {"SellTypeSet", "GoodsCode"},             // price lists, promotions, commissions
    {"MadeInfoMaster", "MadeGoodscode"},      // production orders
    {"MadeInfo_Stuff", "GoodsCode"},
    {"MadeChangeStuff", "GoodsCode"},
    {"MadeTypeSet", "GoodsCode"},
    {"Made_FuzhuInfo", "GoodsCode"},
    {"MadeBaoPrice", "GoodsCode"},
    {"MadeDesignInfo", "GoodsCode"},
};


} // namespace

namespace GoodsSteps {

// Takes the general description of the goods folders and replaces two messages in the copy; the
// one about subfolders fits deleteFolder, which asks TreeStore to refuse when there are children.
TreeTable folderTable()
{
    TreeTable t = TreeTable::goodsFolders();
    t.missingText = QStringLiteral("该商品目录已不存在，请刷新后再试！");
    t.childrenText = QStringLiteral("有下属目录,请先删除下属目录,才能删除!");
    return t;
}

// The input is trimmed, the stored number is compared as it is. The excluded key lets a record
// keep its own number on saving; with 0, as for a new record, no existing goods is meant to be
// left out.
bool selfCodeTaken(const QString& selfCode, int exceptGoodsCode, Connection& db)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM GoodsInfoList WHERE lower(SelfCode) = lower(:c) AND GoodsCode <> :g LIMIT 1"),
                {{QStringLiteral(":c"), selfCode.trimmed()}, {QStringLiteral(":g"), exceptGoodsCode}})
        .isValid();
}

// Stops at the first failing check, and the second argument of refuse names the field at fault.
// The empty number is tested first, which also saves the query for it.
StepResult checkGoods(const QString& selfCode, const QString& goodsName, int goodsCode, Connection& db)
{
    if (selfCode.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("商品编号不能为空!"), QStringLiteral("SelfCode"));
    if (selfCodeTaken(selfCode, goodsCode, db)) return StepResult::refuse(QStringLiteral("商品编号重复!"), QStringLiteral("SelfCode"));
    if (goodsName.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("商品名称不能为空!"), QStringLiteral("GoodsName"));
    return StepResult::done();
}

StepResult moveGoods(const QList<int>& goodsCodes, int muluId, const Workstation& ws)
{
    if (!ws.right(Right::ModifyBaseData)) return StepResult::refuse(QStringLiteral("没有修改基础资料权限！"));
    Connection& db = ws.connection();
    // One refusal serves three cases: an empty list, a missing folder and a missing goods.
    const StepResult failed = StepResult::refuse(QStringLiteral("商品目录移动失败!"));
    if (goodsCodes.isEmpty()) return failed;
    Transaction t(db);
    // the folder stays while the goods go into it: a delete of it waits
    if (!db.scalar(QStringLiteral("SELECT 1 FROM GoodsMulu WHERE MuluID = :m FOR SHARE"), {{QStringLiteral(":m"), muluId}}).isValid())
        return failed;
    for (int code : goodsCodes) {
        // The count is of rows matched, so a goods already in the target folder still gives 1, and
        // a code listed twice does no harm.
        const int n = db.execute(QStringLiteral("UPDATE GoodsInfoList SET MuluID = :m WHERE GoodsCode = :g"),
                                 {{QStringLiteral(":m"), muluId}, {QStringLiteral(":g"), code}});
        if (n != 1) return failed;   // a goods deleted meanwhile: none of them moves
    }
    t.commit();
    return StepResult::done();
}

// Asks the tables one after another and stops at the first hit. LIMIT 1 suffices because only
// existence counts; the message does not say which table it was.
QString goodsInUse(int goodsCode, Connection& db)
{
    for (const GoodsUse& use : kGoodsUses) {
        const bool used = db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :g LIMIT 1").arg(u(use.table), u(use.column)),
                                    {{QStringLiteral(":g"), goodsCode}})
                              .isValid();
        if (used) {
            // The message shows the number the user knows instead of the internal key. If the
            // goods row itself is gone, the number is simply left blank.
            const QString code = db.scalar(QStringLiteral("SELECT SelfCode FROM GoodsInfoList WHERE GoodsCode = :g"),
                                           {{QStringLiteral(":g"), goodsCode}})
                                     .toString()
                                     .trimmed();
            return QStringLiteral("商品") + code + QStringLiteral("已有业务数据,不能删除!");
        }
    }
    return QString();
}

// An empty list counts as done here, whereas moveGoods refuses it. Each code should occur once: on
// a second occurrence the row is already deleted within this transaction, the lookup finds nothing
// and the whole deletion is refused.
StepResult deleteGoods(const QList<int>& goodsCodes, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(QStringLiteral("没有删除基础资料权限！"));
    Connection& db = ws.connection();
    if (goodsCodes.isEmpty()) return StepResult::done();
    Transaction t(db);
    for (int code : goodsCodes) {
        // the row stays as read until the commit: nobody changes it meanwhile
        if (!db.scalar(QStringLiteral("SELECT 1 FROM GoodsInfoList WHERE GoodsCode = :g FOR UPDATE"), {{QStringLiteral(":g"), code}})
                 .isValid())
            return StepResult::refuse(QStringLiteral("该商品已不存在，请刷新后再试！"));
        // Checked after the row has been locked and before its DELETE. With goods 1, 2 and 3, of
        // which 3 is in use, the deletes of 1 and 2 are not committed either.
        const QString use = goodsInUse(code, db);
        if (!use.isEmpty()) return StepResult::refuse(use);
        db.execute(QStringLiteral("DELETE FROM GoodsInfoList WHERE GoodsCode = :g"), {{QStringLiteral(":g"), code}});
    }
    t.commit();
    return StepResult::done();
}

StepResult deleteFolder(int muluId, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(QStringLiteral("没有删除基础资料权限！"));
    TreeStore tree(folderTable(), ws.connection());
    // Each entry gives a table, the column that holds the folder key and the refusal text. The
    // optional fourth value narrows the match: rows of DataGuanxia count only with Typeflag = 3,
    // since its DepartID is not read as a goods folder otherwise.
    return tree.remove(muluId, TreeStore::Children::Refuse,
                       {{QStringLiteral("GoodsInfoList"), QStringLiteral("MuluID"), QStringLiteral("该目录下有商品,不能删除!")},
                        {QStringLiteral("DataGuanxia"), QStringLiteral("DepartID"),
                         QStringLiteral("该目录在人员的管辖范围中,不能删除!"), QStringLiteral("Typeflag = 3")},
                        {QStringLiteral("SellTypeSet"), QStringLiteral("MuluID"), QStringLiteral("该目录已用于价格或提成设置,不能删除!")},
                        {QStringLiteral("MadeTypeSet"), QStringLiteral("MuluID"), QStringLiteral("该目录已用于生产设置,不能删除!")},
                        {QStringLiteral("MadeMassClass"), QStringLiteral("MuluID"), QStringLiteral("该目录已用于生产设置,不能删除!")}});
}

} // namespace GoodsSteps
