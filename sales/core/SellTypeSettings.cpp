/*
 * Keeps four kinds of sales settings in one table, SellTypeSet, told apart by SetClassID: customer
 * prices, promotions, commission rates and salesmen's targets. A table of flags says what a kind's
 * rows carry (customer or salesman, goods, folder, period, second figure), and the checking,
 * keeping and storing steps branch on those flags. A tree node chosen by the user becomes an
 * owner, and the owner selects the rows to list. An entry has to pass check before store, because
 * store turns a figure it can't read into null. Removing and pasting run their own transactions,
 * while store only fills the record it is handed.
 */
#include "SellTypeSettings.h"

#include "KeptRows.h"
#include "core/Currency.h"
#include "db/DataSet.h"

#include <QStringList>

namespace sales {

// The result is a reference into a static table built on the first call, so callers may hold on to
// it.
const SellTypeClassInfo& SellTypeInfo(SellTypeClass cls)
{
    // The class value is the index, so the rows must stand in the order of the enum's values:
    // PriceList is 0 and SalesTarget is 3, the same numbers the SQL below writes out as
    // SetClassID. The five flags are salesmanOwned, goods, folder, period and number. Promotion,
    // for example, reads false, true, true, true, true: owned by a customer, for goods or a
    // folder, with a period and a second figure.
    static const SellTypeClassInfo infos[] = {
        {SellTypeClass::PriceList, QStringLiteral("报价设置"), false, true, false, true, false, QStringLiteral("单价"), QString(),
         QStringLiteral("请输入单价后保存!")},
        {SellTypeClass::Promotion, QStringLiteral("促销活动"), false, true, true, true, true, QStringLiteral("打折比例(%)"),
         QStringLiteral("总数量"), QStringLiteral("请输入打折比例后保存!")},
        {SellTypeClass::CommissionRate, QStringLiteral("销售提成"), false, true, true, false, false, QStringLiteral("提成比例(%)"),
         QString(), QStringLiteral("请输入提成比例后保存!")},
        {SellTypeClass::SalesTarget, QStringLiteral("销售任务"), true, false, false, true, true, QStringLiteral("销售金额"),
         QStringLiteral("销售数量"), QStringLiteral("请输入销售金额后保存!")},
    };
    return infos[int(cls)];
}

// Text that does not parse gives a null variant and no error, which store would write as an empty
// field. That is why check refuses such text first.
QVariant SellTypeNumber(const QString& text)
{
    const std::optional<Currency> v = Currency::parseTyped(text);
    return v ? v->toVariant() : QVariant();
}

// The sign of the node id decides: zero and above are groups and give an empty owner, below zero
// are the owners that ownerTree added. A negative id missing from the nodes still gives an owner,
// with an empty name.
SellTypeOwner OwnerTree::ownerOf(int nodeId) const
{
    if (nodeId >= 0) return {};
    QString name;
    for (const TreeStore::Node& n : nodes)
        if (n.id == nodeId) {
            name = n.name;
            break;
        }
    // Only a staff tree fills sellMen, so in a customer tree the lookup fails and the id is simply
    // negated: node -57 is customer 57. For a salesman the code comes from the map and the prefix
    // is cut from the name: code "A01" and node name "A01_Li" give "Li", the text from position 4
    // on.
    if (sellMen.contains(nodeId)) {
        const QString code = sellMen.value(nodeId);
        // a salesman's node reads "code_name"
        return SellTypeOwner::salesman(code, name.startsWith(code + QLatin1Char('_')) ? name.mid(code.size() + 1) : name);
    }
    return SellTypeOwner::customer(-nodeId, name);
}

SellTypeSettings::SellTypeSettings(SellTypeClass cls, const Workstation& ws) : cls_(cls), ws_(ws), db_(ws.connection()) {}

// Groups keep their own ids and owners get negative ones, so both fit in one tree without
// clashing. An owner whose group is not among the groups read does not appear.
OwnerTree SellTypeSettings::ownerTree() const
{
    OwnerTree tree;
    DataSet groups(db_), owners(db_);
    const bool staff = info().salesmanOwned;
    if (staff) {
        groups.open(QStringLiteral("SELECT DepartID AS id, coalesce(ParentID, 0) AS parent, DepartName AS name FROM Department"
                                   " ORDER BY ParentID NULLS FIRST, DepartID"));
        // Rows without a group are left out here and in the customer query below, since a null
        // would read as group 0 in the integer lookup.
        owners.open(QStringLiteral("SELECT C_code AS code, C_name AS name, DepartID AS grp FROM DepartPeson"
                                   " WHERE I_signed = 1 AND DepartID IS NOT NULL ORDER BY C_name, C_code"));
    } else {
        groups.open(QStringLiteral("SELECT TypeID AS id, coalesce(ParentID, 0) AS parent, TypeName AS name FROM TYClient"
                                   " ORDER BY ParentID, TypeID"));
        owners.open(QStringLiteral("SELECT ClientID AS id, ClientName AS name, TypeID AS grp FROM ClientInfo"
                                   " WHERE LeixingFlag = 1 AND TypeID IS NOT NULL ORDER BY ClientName, ClientID"));
    }
    // the owners of each group, in their order, right after the group's node
    QHash<int, QVector<int>> byGroup;
    // Only row numbers are stored per group, in query order, so the name order of the query
    // survives inside each group.
    for (int r = 0; r < owners.recordCount(); ++r) byGroup[owners.value(r, QStringLiteral("grp")).toInt()] << r;
    int nextStaff = 0;
    for (int g = 0; g < groups.recordCount(); ++g) {
        const int id = groups.value(g, QStringLiteral("id")).toInt();
        tree.nodes.push_back({id, groups.value(g, QStringLiteral("parent")).toInt(), groups.value(g, QStringLiteral("name")).toString(), {}});
        for (int r : byGroup.value(id)) {
            const QString name = owners.value(r, QStringLiteral("name")).toString();
            if (staff) {
                const QString code = owners.value(r, QStringLiteral("code")).toString();
                // Staff codes are text and can't serve as node ids, so salesmen are numbered -1,
                // -2, -3 as they are added. These numbers depend on the order of this one read: a
                // node id must be resolved against the same tree, not a newly loaded one.
                const int node = --nextStaff;
                tree.sellMen.insert(node, code);
                tree.nodes.push_back({node, id, code + QLatin1Char('_') + name, {}});
            } else {
                // The customer's own id is negated, so ownerOf needs no map to find it again.
                tree.nodes.push_back({-owners.value(r, QStringLiteral("id")).toInt(), id, name, {}});
            }
        }
    }
    return tree;
}

// Each branch ends in a condition on SetClassID and uses the alias s for SellTypeSet, which the
// owner condition and the ordering after the switch rely on.
ListQuery SellTypeSettings::listQuery(const SellTypeOwner& owner) const
{
    QString sql;
    switch (cls_) {
    case SellTypeClass::PriceList:
        // only rows whose goods exists
        sql = QStringLiteral(
            "select s.SetID, s.ClientID, s.GoodsCode, c.ClientName, s.BeginDate, s.EndDate, m.MuluName, g.SelfCode,"
            " g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, s.SetValue, s.Notes"
            " from SellTypeSet s join GoodsInfoList g on g.GoodsCode = s.GoodsCode"
            " left join ClientInfo c on c.ClientID = s.ClientID left join GoodsMulu m on m.MuluID = g.MuluID"
            " where s.SetClassID = 0");
        break;
    // The folder comes from s.MuluID here, not from the goods as in the price list, so a goods
    // row, whose MuluID store clears, shows no folder name. The arg call binds only to the last
    // literal: a placeholder put in an earlier piece would stay unfilled.
    case SellTypeClass::Promotion:
    case SellTypeClass::CommissionRate:
        // the folder named is the row's own (a folder row), the goods joined where there is one
        sql = QStringLiteral("select s.SetID, s.ClientID, s.GoodsCode, s.MuluID, c.ClientName,")
            + (cls_ == SellTypeClass::Promotion ? QStringLiteral(" s.BeginDate, s.EndDate,") : QString())
            + QStringLiteral(" m.MuluName, g.SelfCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit,")
            + (cls_ == SellTypeClass::Promotion ? QStringLiteral(" s.SetNumber,") : QString())
            + QStringLiteral(" s.SetValue, s.Notes from SellTypeSet s left join GoodsInfoList g on g.GoodsCode = s.GoodsCode"
                             " left join ClientInfo c on c.ClientID = s.ClientID left join GoodsMulu m on m.MuluID = s.MuluID"
                             " where s.SetClassID = %1")
                  .arg(int(cls_));
        break;
    case SellTypeClass::SalesTarget:
        sql = QStringLiteral("select s.SetID, s.SellMan, p.C_name, s.BeginDate, s.EndDate, s.SetNumber, s.SetValue, s.Notes"
                             " from SellTypeSet s left join DepartPeson p on p.C_code = s.SellMan where s.SetClassID = 3");
        break;
    }
    ListQuery q(sql);
    if (info().salesmanOwned) q.equals(QStringLiteral("s.SellMan"), owner.sellMan);
    else q.equals(QStringLiteral("s.ClientID"), owner.clientId);
    return q.orderBy(QStringLiteral("s.SetID"));
}

// Tests run in a fixed order and the first failure is returned, in most cases with the name of the
// input box concerned. Nothing is written.
StepResult SellTypeSettings::check(const SellTypeEntry& e) const
{
    // A folder can replace the goods only where the class has folders: with goodsCode 0 and muluId
    // 12 a promotion passes the first test, while a price is refused.
    const SellTypeClassInfo& i = info();
    if (i.goods && e.goodsCode <= 0 && !(i.folder && e.muluId > 0))
        return StepResult::refuse(selltext::NoGoods, QStringLiteral("EDSelfCode"));
    if (e.value.trimmed().isEmpty()) return StepResult::refuse(i.valueMissing, QStringLiteral("EDSetValue"));
    // each figure as typed, or refused by its box: never stored as empty while the save is done
    if (const auto v = ReadTypedAmount(e.value, i.valueCaption, QStringLiteral("EDSetValue")); !v) return v.refusal();
    if (i.number)
        if (const auto n = ReadTypedAmount(e.number, i.numberCaption, QStringLiteral("EDSetNumber")); !n) return n.refusal();
    // Both dates must be set for the comparison, so a period open at either end passes, and so
    // does one that begins and ends on the same day.
    if (i.period && e.begin.isValid() && e.end.isValid() && e.begin > e.end) return StepResult::refuse(selltext::PeriodReversed);
    // The period plays no part in this test: a second price for the same customer and goods is
    // refused even when the dates do not overlap. A changed row leaves itself out by its SetID; an
    // added one has none yet and passes 0.
    if (cls_ == SellTypeClass::PriceList) {
        // one price per customer and goods, also when a changed row would make a second
        const int others = db_.scalar(QStringLiteral("SELECT count(1) FROM SellTypeSet WHERE SetClassID = 0 AND ClientID = :c"
                                                     " AND GoodsCode = :g AND SetID <> :self"),
                                      {{QStringLiteral(":c"), e.owner.clientId},
                                       {QStringLiteral(":g"), e.goodsCode},
                                       {QStringLiteral(":self"), e.adding ? 0 : e.setId}})
                               .toInt();
        if (others > 0) return StepResult::refuse(selltext::PriceExists);
    }
    return StepResult::done();
}

// Holds the rows the entry refers to, so it belongs in the same transaction as the write that
// follows, as paste does for its target salesman. The first row that can't be kept ends the step
// with its refusal.
StepResult SellTypeSettings::keepNamed(const SellTypeEntry& e) const
{
    const SellTypeClassInfo& i = info();
    // A folder wins over goods when both are given. store makes the same choice with the same
    // test, and the two must stay alike, or the row kept would not be the row stored.
    if (i.folder && e.muluId > 0) {
        if (StepResult kept = keepRow(db_, KeptRow::goodsFolder(), e.muluId, QStringLiteral("商品类型"), e.folderText,
                                      QStringLiteral("CBMGoodsType"));
            !kept)
            return kept;
    } else if (i.goods) {
        if (StepResult kept = keepRow(db_, KeptRow::goods(), e.goodsCode, QStringLiteral("商品编号"), e.goodsText,
                                      QStringLiteral("EDSelfCode"));
            !kept)
            return kept;
    }
    if (i.salesmanOwned) return keepRowByCode(db_, KeptRow::staff(), e.owner.sellMan, SalesmanCaption, e.owner.name);
    return StepResult::done();
}

void SellTypeSettings::store(const SellTypeEntry& e, DataSet& record) const
{
    const SellTypeClassInfo& i = info();
    // Class, owner and InputMan are set only on a new row. Changing a row therefore never moves it
    // to another owner or class.
    if (e.adding) {
        record.setValue(QStringLiteral("SetClassID"), int(cls_));
        if (i.salesmanOwned) record.setValue(QStringLiteral("SellMan"), e.owner.sellMan);
        else record.setValue(QStringLiteral("ClientID"), e.owner.clientId);
        record.setValue(QStringLiteral("InputMan"), e.inputMan);
    }
    // In the classes with folders a row names either a folder or goods, so the other column is
    // cleared, also when an edit switches from one to the other. paste depends on this: it takes a
    // null GoodsCode as the mark of a folder row.
    if (i.folder && e.muluId > 0) {
        record.setValue(QStringLiteral("MuluID"), e.muluId);
        record.setValue(QStringLiteral("GoodsCode"), QVariant());
    } else if (i.goods) {
        if (i.folder) record.setValue(QStringLiteral("MuluID"), QVariant());
        record.setValue(QStringLiteral("GoodsCode"), e.goodsCode > 0 ? QVariant(e.goodsCode) : QVariant());
    }
    if (i.period) {
        record.setValue(QStringLiteral("BeginDate"), e.begin);
        record.setValue(QStringLiteral("EndDate"), e.end);
    }
    record.setValue(QStringLiteral("SetValue"), SellTypeNumber(e.value));
    if (i.number) record.setValue(QStringLiteral("SetNumber"), SellTypeNumber(e.number));
    // Notes of blanks only are stored as null, not as an empty string.
    const QString notes = e.notes.trimmed();
    record.setValue(QStringLiteral("Notes"), notes.isEmpty() ? QVariant() : QVariant(notes));
}

StepResult SellTypeSettings::remove(const QList<int>& setIds) const
{
    if (!ws_.right(Right::ModifyBaseData)) return StepResult::refuse(QStringLiteral("没有修改基础资料权限！"));
    // Besides saving work, this keeps an empty list from producing "IN ()", which PostgreSQL
    // rejects as a syntax error.
    if (setIds.isEmpty()) return StepResult::done();
    QStringList ids;
    for (int id : setIds) ids << QString::number(id);
    Transaction t(db_);
    // The ids are integers, so they can be joined into the statement as text. The class condition
    // leaves rows of other classes alone even if their ids are passed, and ids already gone are no
    // error.
    db_.execute(QStringLiteral("DELETE FROM SellTypeSet WHERE SetClassID = :c AND SetID IN (%1)").arg(ids.join(QLatin1Char(','))),
                {{QStringLiteral(":c"), int(cls_)}});
    t.commit();
    return StepResult::done();
}

// Returns the number of rows copied, or a refusal when the target salesman can't be kept. Rows the
// target already has are neither changed nor replaced, and unusable owners give 0.
Result<int> SellTypeSettings::paste(const SellTypeOwner& from, const SellTypeOwner& to) const
{
    if (!from.isValid() || !to.isValid() || from == to) return 0;
    const bool staff = info().salesmanOwned;
    // both owners of the class's kind
    if (staff ? from.sellMan.isEmpty() || to.sellMan.isEmpty() : from.clientId <= 0 || to.clientId <= 0) return 0;
    SqlParams p{{QStringLiteral(":c"), int(cls_)}};
    // a staff code is sent as text of no declared type: each use below names its type
    if (staff) p.add(QStringLiteral(":from"), from.sellMan).add(QStringLiteral(":to"), to.sellMan);
    else p.add(QStringLiteral(":from"), from.clientId).add(QStringLiteral(":to"), to.clientId);

    QString sql;
    switch (cls_) {
    case SellTypeClass::PriceList:
        // If the source has goods 5 and 7 and the target already has a price for goods 5, only
        // goods 7 is copied, the target's price for 5 stays, and the result is 1.
        sql = QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, SetValue, Notes, BeginDate, EndDate)"
                             " SELECT s.SetClassID, :to, s.GoodsCode, s.SetValue, s.Notes, s.BeginDate, s.EndDate"
                             " FROM SellTypeSet s WHERE s.SetClassID = :c AND s.ClientID = :from"
                             " AND NOT EXISTS (SELECT 1 FROM SellTypeSet t WHERE t.SetClassID = :c AND t.ClientID = :to"
                             " AND t.GoodsCode = s.GoodsCode)");
        break;
    case SellTypeClass::Promotion:
    case SellTypeClass::CommissionRate: {
        // Two tests are needed because in SQL null never equals null: comparing GoodsCode alone
        // would find no match for a folder row and copy it again at each paste. Periods are not
        // compared, so a promotion the target has for the same goods blocks the copy whatever its
        // dates.
        const bool promotion = cls_ == SellTypeClass::Promotion;
        // goods rows and folder rows are each judged by their own kind
        sql = QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, MuluID, GoodsCode, SetValue, Notes")
            + (promotion ? QStringLiteral(", SetNumber, BeginDate, EndDate") : QString())
            + QStringLiteral(") SELECT s.SetClassID, :to, s.MuluID, s.GoodsCode, s.SetValue, s.Notes")
            + (promotion ? QStringLiteral(", s.SetNumber, s.BeginDate, s.EndDate") : QString())
            + QStringLiteral(" FROM SellTypeSet s WHERE s.SetClassID = :c AND s.ClientID = :from"
                             " AND ((s.GoodsCode IS NOT NULL AND NOT EXISTS (SELECT 1 FROM SellTypeSet t WHERE t.SetClassID = :c"
                             " AND t.ClientID = :to AND t.GoodsCode = s.GoodsCode))"
                             " OR (s.GoodsCode IS NULL AND NOT EXISTS (SELECT 1 FROM SellTypeSet t WHERE t.SetClassID = :c"
                             " AND t.ClientID = :to AND t.GoodsCode IS NULL AND t.MuluID = s.MuluID)))");
        break;
    }
    // IS NOT DISTINCT FROM counts two missing dates as equal, and the cast to date ignores the
    // time of day. Only identical periods match: a target for 1 to 31 March does not stop one for
    // 1 March to 30 April from being copied.
    case SellTypeClass::SalesTarget:
        // a target the salesman already has for the same days is not copied a second time
        sql = QStringLiteral("INSERT INTO SellTypeSet (SetClassID, SellMan, SetNumber, SetValue, Notes, BeginDate, EndDate)"
                             " SELECT s.SetClassID, CAST(:to AS varchar), s.SetNumber, s.SetValue, s.Notes, s.BeginDate, s.EndDate"
                             " FROM SellTypeSet s WHERE s.SetClassID = :c AND s.SellMan = CAST(:from AS varchar)"
                             " AND NOT EXISTS (SELECT 1 FROM SellTypeSet t WHERE t.SetClassID = :c AND t.SellMan = CAST(:to AS varchar)"
                             " AND t.BeginDate::date IS NOT DISTINCT FROM s.BeginDate::date"
                             " AND t.EndDate::date IS NOT DISTINCT FROM s.EndDate::date)");
        break;
    }
    // The transaction has to open before the rows are held, since PostgreSQL releases row locks
    // when it ends. FOR KEY SHARE blocks a delete of the folders but still lets their other
    // columns be changed, and locking in MuluID order keeps two pastes from waiting on each other
    // in a circle.
    Transaction t(db_);
    // the target salesman stays until his targets are in
    if (staff)
        if (StepResult kept = keepRowByCode(db_, KeptRow::staff(), to.sellMan, SalesmanCaption, to.name); !kept) return kept;
    // and so do the goods folders the copied rows name: a folder's delete begun meanwhile
    // waits, then finds the copies (goods are kept by their keys)
    if (cls_ == SellTypeClass::Promotion || cls_ == SellTypeClass::CommissionRate)
        db_.execute(QStringLiteral("SELECT m.MuluID FROM GoodsMulu m WHERE m.MuluID IN (SELECT s.MuluID FROM SellTypeSet s"
                                   " WHERE s.SetClassID = :c AND s.ClientID = :from) ORDER BY m.MuluID FOR KEY SHARE"),
                    {{QStringLiteral(":c"), int(cls_)}, {QStringLiteral(":from"), from.clientId}});
    // The insert comes after the locks, so the folders it copies can't be deleted before the
    // commit.
    const int copied = db_.execute(sql, p);
    t.commit();
    return copied;
}

} // namespace sales
