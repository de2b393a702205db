/*
 * Lists, checks, saves and deletes the coded entries of YansecimaKf, one table whose kinds are
 * told apart by TypeFlags. Saving and deleting follow the same path: test the operator's right,
 * open a transaction on the workstation's connection, lock the existing row, decide on what was
 * read under that lock, write, commit. A refusal returns before the commit is reached and carries
 * its sentence back in a StepResult, from check together with the field to focus.
 */
#include "WarehouseSteps.h"

#include "core/Utf8.h"

namespace {

struct StoreUse {
    const char* table;
    const char* column;
    const char* where;
};
// Searched from the top until the first hit. A new table that stores warehouse ids needs its row
// here, or remove will delete a warehouse its records still name. DataGuanxia is asked separately
// because it needs a further condition and has its own sentence.
constexpr StoreUse kStoreUses[] = {
    {"StoreGoodsInOut", "StoreID", nullptr},   // stock, sales and purchase documents
    {"StoreGoodsShu", "StoreID", nullptr},     // stock balances
    {"StockHeld", "StoreID", nullptr},
    {"StorePD", "StoreID", nullptr},           // stocktakes
    {"OrderInOut", "StoreID", nullptr},        // orders and plans
    {"MadeInfoMaster", "StoreID", nullptr},    // production orders
};


} // namespace

namespace WarehouseSteps {

QString listSql()
{
    // xmin has to be named because y.* leaves out PostgreSQL's system columns; it changes with
    // each update of the row, which is what lets save use it as a version. A null ZTFlags counts
    // as in use, and LIMIT 1 keeps a duplicate lookup value from failing the whole list.
    return QStringLiteral(
        "SELECT y.*, y.xmin::text AS RowVersion, CASE WHEN coalesce(y.ZTFlags, 0) = 0 THEN '正常' ELSE '停用' END AS ZTFlagsName, "
        "(SELECT s.SBValues FROM SBItemValue s WHERE s.ItemID = 12 AND s.ValueOrder = y.Zuflag LIMIT 1) AS ZuflagName, "
        "(SELECT s.SBValues FROM SBItemValue s WHERE s.ItemID = 13 AND s.ValueOrder = y.Zuflag LIMIT 1) AS ZuflagName2 "
        "FROM YansecimaKf y WHERE y.TypeFlags = :kind ORDER BY y.StoreID");
}

StepResult check(int kind, const CodedEntry& entry, Connection& db)
{
    const QString code = entry.code.trimmed(), name = entry.name.trimmed();
    if (code.isEmpty()) return StepResult::refuse(QStringLiteral("编号不能为空!"), QStringLiteral("NumberCode"));
    if (name.isEmpty()) return StepResult::refuse(QStringLiteral("名称不能为空!"), QStringLiteral("ClientName"));
    // With A1/Main stored as id 7, a new a1/main of the same kind is refused, while A1 with
    // another name passes. Leaving out the entry's own id lets 7 be saved again unchanged.
    const bool taken = db.scalar(QStringLiteral("SELECT 1 FROM YansecimaKf WHERE lower(TypeCode) = lower(:c) AND lower(TypeName) = lower(:n) "
                                                "AND TypeFlags = :k AND StoreID <> :id LIMIT 1"),
                                 {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name}, {QStringLiteral(":k"), kind},
                                  {QStringLiteral(":id"), entry.storeId}})
                           .isValid();
    if (taken) return StepResult::refuse(QStringLiteral("信息重复，不能保存!"), QStringLiteral("NumberCode"));
    return StepResult::done();
}

StepResult save(int kind, CodedEntry& entry, const Workstation& ws)
{
    if (kind == kWarehouseKind && !ws.right(Right::Warehouses))
        return StepResult::refuse(entry.storeId > 0 ? QStringLiteral("你没有权限修改！") : QStringLiteral("你没有权限添加！"));
    Connection& db = ws.connection();
    Transaction t(db);
    // The row lock lasts until the transaction ends, so nobody can change the entry between the
    // version comparison and the UPDATE below.
    if (entry.storeId > 0) {
        // every column is written from the window's copy: only over the entry it showed
        const QVariant now = db.scalar(QStringLiteral("SELECT xmin::text FROM YansecimaKf WHERE StoreID = :id FOR UPDATE"),
                                       {{QStringLiteral(":id"), entry.storeId}});
        if (!now.isValid()) return StepResult::refuse(QStringLiteral("该记录已不存在，请刷新后再试！"));
        if (now.toString() != entry.version) return StepResult::refuse(ChangedMeanwhile);
    }
    // Runs on the transaction's own connection; leaving db out would send the query to the default
    // main connection instead.
    const StepResult checked = check(kind, entry, db);
    if (!checked) return checked;
    const SqlParams p{{QStringLiteral(":c"), entry.code.trimmed()},
                      {QStringLiteral(":n"), entry.name.trimmed()},
                      {QStringLiteral(":z"), entry.status == 0 ? 0 : 1},
                      {QStringLiteral(":k"), kind},
                      {QStringLiteral(":id"), entry.storeId}};
    int id = entry.storeId;
    if (entry.storeId > 0) {
        const int n = db.execute(QStringLiteral("UPDATE YansecimaKf SET TypeCode = :c, TypeName = :n, ZTFlags = :z, TypeFlags = :k "
                                                "WHERE StoreID = :id"),
                                 p);
        if (n != 1) return StepResult::refuse(QStringLiteral("该记录已不存在，请刷新后再试！"));
    } else {
        id = db.scalar(QStringLiteral("INSERT INTO YansecimaKf (TypeCode, TypeName, ZTFlags, TypeFlags) VALUES (:c, :n, :z, :k) "
                                      "RETURNING StoreID"),
                       p)
                 .toInt();
    }
    t.commit();
    // Set only after the commit: if the insert fails, the entry keeps id 0 and a second try
    // inserts again instead of updating a row that does not exist.
    entry.storeId = id;
    return StepResult::done();
}

QString warehouseInUse(int storeId, Connection& db)
{
    for (const StoreUse& use : kStoreUses) {
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the constant table above; only the id is bound.
        if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :s LIMIT 1").arg(u(use.table), u(use.column)),
                      {{QStringLiteral(":s"), storeId}})
                .isValid())
            return QStringLiteral("该库房已有业务数据,不能删除!");
    }
    if (db.scalar(QStringLiteral("SELECT 1 FROM DataGuanxia WHERE Typeflag = 1 AND DepartID = :s LIMIT 1"), {{QStringLiteral(":s"), storeId}})
            .isValid())
        return QStringLiteral("该库房在人员的管辖范围中,不能删除!");
    return QString();
}

StepResult remove(int storeId, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(QStringLiteral("没有删除基础资料权限！"));
    Connection& db = ws.connection();
    Transaction t(db);
    // The kind is read from the row, not asked of the caller, since it decides whether the usage
    // search below is run; entries of other kinds are deleted without it.
    const QVariant kind = db.scalar(QStringLiteral("SELECT TypeFlags FROM YansecimaKf WHERE StoreID = :s FOR UPDATE"),
                                    {{QStringLiteral(":s"), storeId}});
    if (!kind.isValid()) return StepResult::refuse(QStringLiteral("该记录已不存在，请刷新后再试！"));
    if (kind.toInt() == kWarehouseKind) {
        const QString use = warehouseInUse(storeId, db);
        if (!use.isEmpty()) return StepResult::refuse(use);
    }
    db.execute(QStringLiteral("DELETE FROM YansecimaKf WHERE StoreID = :s"), {{QStringLiteral(":s"), storeId}});
    t.commit();
    return StepResult::done();
}

} // namespace WarehouseSteps
