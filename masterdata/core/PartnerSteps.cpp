/*
 * Carries out the changes to partners and their categories and answers with a StepResult the
 * window can show. The steps that change data test the operator's right before their first
 * statement. Adding and deleting a category go through TreeStore with the description from
 * categoryTable(), while a rename touches just the name. Moving and deleting partners first lock
 * the row they rely on, so what was checked still holds at the write, and a refusal on the way
 * leaves without the commit.
 */
#include "PartnerSteps.h"

#include "LoginState.h"
#include "db/DataSet.h"

#include <QSet>

namespace PartnerSteps {

namespace {

// The rows that name a partner by ClientID: documents, orders, production orders and
// quotations, the partner ledger, money documents, invoices, other income and expenses,
// price lists, promotions and commission rates.
const char* const kPartnerUses[] = {
    "StoreGoodsInOut", "OrderInOut", "MadeInfoMaster", "MadeBaoPrice", "ClientYewu",
    "FinSyInfo",       "FinInvoiceInOut", "qtsk",      "SellTypeSet",
};

// The refusal in renameCategory spells out 100, so the two must change together.
const int kCategoryNameLength = 100;

} // namespace

// The position in this list is the stored LeixingFlag, and the import finds a kind by it.
// Reordering would rename the partners already stored; a new kind also needs its branch in the SQL
// of categoryListQuery and must not go after "其他", which kindName takes from the end, unless that
// fallback changes too.
const QStringList& kindNames()
{
    static const QStringList names{QStringLiteral("供应商"), QStringLiteral("门店"),  QStringLiteral("保险公司"),
                                   QStringLiteral("保养公司"), QStringLiteral("加油站"), QStringLiteral("车管所"),
                                   QStringLiteral("其他")};
    return names;
}

QString kindName(int flag)
{
    return flag >= 0 && flag < kindNames().size() ? kindNames().at(flag) : kindNames().last();
}

TreeTable categoryTable()
{
    TreeTable t = TreeTable::partnerCategories();
    t.childrenText = QStringLiteral("有下属目录,请先删除下属目录,才能删除!");
    return t;
}

Result<int> addCategory(int parentId, const QString& name, const Workstation& ws)
{
    if (!ws.right(Right::Partners)) return Result<int>::refuse(QStringLiteral("你没有权限添加！"));
    TreeStore tree(categoryTable(), ws.connection());
    return tree.add(parentId, {{QStringLiteral("TypeName"), name.trimmed()}});
}

// Written directly, without TreeStore, because Paths is made of ids and a new name leaves it
// right.
StepResult renameCategory(int id, const QString& name, const Workstation& ws)
{
    if (!ws.right(Right::Partners)) return StepResult::refuse(QStringLiteral("你没有权限修改！"));
    Connection& db = ws.connection();
    const QString n = name.trimmed();
    if (n.isEmpty()) return StepResult::refuse(QString());
    // Measured after trimming, so blanks around the name do not count.
    if (n.size() > kCategoryNameLength) return StepResult::refuse(QStringLiteral("目录名称不能超过100个字！"));
    const int changed = db.execute(QStringLiteral("UPDATE TYClient SET TypeName = :n WHERE TypeID = :id"),
                                   {{QStringLiteral(":n"), n}, {QStringLiteral(":id"), id}});
    // The count is of rows matched, so saving an unchanged name still gives 1; 0 means the
    // category is gone.
    if (changed != 1) return StepResult::refuse(categoryTable().missingText);
    return StepResult::done();
}

StepResult deleteCategory(int id, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(QStringLiteral("没有删除基础资料权限！"));
    TreeStore tree(categoryTable(), ws.connection());
    // DataGuanxia keeps ids of several kinds in DepartID. Without the condition on Typeflag, a
    // scope row for department 7 would block the delete of category 7.
    return tree.remove(id, TreeStore::Children::Refuse,
                       {{QStringLiteral("ClientInfo"), QStringLiteral("TypeID"), QStringLiteral("本目录下面有客户数据，不能删除！")},
                        {QStringLiteral("DataGuanxia"), QStringLiteral("DepartID"),
                         QStringLiteral("该目录在人员的管辖客户范围中,不能删除!"), QStringLiteral("Typeflag = 2")}});
}

// The names repeat kindNames() in SQL, and a NULL flag falls to the else branch, as -1 does in
// kindName.
ListQuery categoryListQuery(int categoryId)
{
    ListQuery q(QStringLiteral(
        "select *, case LeixingFlag when 0 then '供应商' when 1 then '门店' when 2 then '保险公司' "
        "when 3 then '保养公司' when 4 then '加油站' when 5 then '车管所' else '其他' end as LeixingFlagName "
        "from ClientInfo where 1 = 1"));
    return q.equals(QStringLiteral("TypeID"), categoryId).orderBy(QStringLiteral("ClientCode"));
}

StepResult checkPartner(const QString& code, const QString& name, int clientId, Connection& db)
{
    const QString c = code.trimmed();
    const QString n = name.trimmed();
    // Column names cannot be bound as parameters, so the column is put into the text and must be a
    // constant of the code; the value is bound. Excluding clientId lets a partner be saved with
    // its own code unchanged.
    const auto taken = [&](const char* column, const QString& value) {
        return db
            .scalar(QStringLiteral("SELECT 1 FROM ClientInfo WHERE lower(%1) = lower(:v) AND ClientID <> :id LIMIT 1")
                        .arg(QLatin1String(column)),
                    {{QStringLiteral(":v"), value}, {QStringLiteral(":id"), clientId}})
            .isValid();
    };
    if (c.isEmpty()) return StepResult::refuse(QStringLiteral("单位编号不能为空!"), QStringLiteral("ClientCode"));
    if (taken("ClientCode", c)) return StepResult::refuse(QStringLiteral("单位编号重复!"), QStringLiteral("ClientCode"));
    if (n.isEmpty()) return StepResult::refuse(QStringLiteral("单位名称不能为空!"), QStringLiteral("ClientName"));
    if (taken("ClientName", n)) return StepResult::refuse(QStringLiteral("单位名称重复!"), QStringLiteral("ClientName"));
    return StepResult::done();
}

StepResult movePartners(const QList<int>& clientIds, int categoryId, const Workstation& ws)
{
    if (!ws.right(Right::Partners)) return StepResult::refuse(QStringLiteral("你没有权限修改！"));
    Connection& db = ws.connection();
    const StepResult failed = StepResult::refuse(QStringLiteral("类别更换失败!"));
    // An id given twice is updated once: 5, 5, 8 becomes two updates. An empty selection is
    // refused like a failed move.
    const QList<int> ids = QSet<int>(clientIds.begin(), clientIds.end()).values();
    if (ids.isEmpty()) return failed;
    Transaction t(db);
    // the category stays while the partners move in: a delete of it waits and then finds them
    if (!db.scalar(QStringLiteral("SELECT 1 FROM TYClient WHERE TypeID = :c FOR SHARE"), {{QStringLiteral(":c"), categoryId}}).isValid())
        return failed;
    for (int id : ids) {
        // A count of 0 means the partner was deleted meanwhile.
        if (db.execute(QStringLiteral("UPDATE ClientInfo SET TypeID = :c WHERE ClientID = :id"),
                       {{QStringLiteral(":c"), categoryId}, {QStringLiteral(":id"), id}})
            != 1)
            return failed;   // rolls back the partners moved before
    }
    t.commit();
    return StepResult::done();
}

StepResult deletePartner(int clientId, const Workstation& ws)
{
    Connection& db = ws.connection();
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(QStringLiteral("没有删除基础资料权限！"));
    Transaction t(db);
    // The lock makes a second delete of the same partner wait; once the first has committed, the
    // row is no longer found and the second is refused here.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM ClientInfo WHERE ClientID = :id FOR UPDATE"), {{QStringLiteral(":id"), clientId}}).isValid())
        return StepResult::refuse(QStringLiteral("该单位已不存在，请刷新后再试！"));
    for (const char* table : kPartnerUses) {
        // One row is enough to refuse, so the search stops at the first hit. The table name comes
        // from the constant list above, since it cannot be bound.
        if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE ClientID = :id LIMIT 1").arg(QLatin1String(table)),
                      {{QStringLiteral(":id"), clientId}})
                .isValid())
            return StepResult::refuse(QStringLiteral("该单位已有业务数据，不能删除！"));
    }
    db.execute(QStringLiteral("DELETE FROM ClientInfo WHERE ClientID = :id"), {{QStringLiteral(":id"), clientId}});
    t.commit();
    return StepResult::done();
}

} // namespace PartnerSteps
