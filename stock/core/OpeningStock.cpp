/*
 * Reads, narrows and saves a warehouse's opening stock. The query supplies the rows, the filter
 * works on those already in memory, and the save checks the edited rows before it opens a
 * transaction to lock, write and post them.
 */
#include "OpeningStock.h"

#include "CountSheet.h"
#include "StockTexts.h"
#include "db/DataSet.h"
#include "names/Rights.h"

namespace stock::opening {

ListQuery rowsQuery(const QString& operatorId, int store)
{
    ListQuery q(QStringLiteral("select * from dbo.P_StoreInit(:op, :store)"));
    q.bindValue(QStringLiteral(":op"), operatorId).bindValue(QStringLiteral(":store"), store);
    return q;
}

void applyFilter(DataSet& rows, const Filter& filter)
{
    QVector<std::pair<int, QString>> tests;
    const auto add = [&](const char* field, const QString& text) {
        // Trimming only decides whether a box is blank; the text is compared untrimmed, so "A1 "
        // does not match "A1".
        if (!text.trimmed().isEmpty()) tests.push_back({rows.fieldIndex(QLatin1String(field)), text});
    };
    add("SelfCode", filter.SelfCode);
    add("GoodsName", filter.GoodsName);
    add("Model", filter.Model);
    add("GoodsState", filter.GoodsState);
    if (tests.isEmpty()) {
        rows.clearFilter();
        return;
    }
    // The tests are captured by value because the filter can run after this function has returned.
    // A row must pass all of them.
    rows.setFilter([tests](const DataSet& ds, int p) {
        for (const auto& [col, text] : tests)
            if (ds.rawValue(p, col).toString().compare(text, Qt::CaseInsensitive) != 0) return false;
        return true;
    });
}

Result<int> save(const Workstation& env, DataSet& rows)
{
    if (!env.right(Right::OpeningStock)) return Result<int>::refuse(stocktext::NoRightEdit);
    if (!rows.isActive() || !rows.hasField(QStringLiteral("PDID"))) return 0;
    const StepResult checked = countsheet::check(rows);
    if (!checked) return checked;
    if (rows.pendingRows().isEmpty()) return 0;
    // The first edited row's PDID serves the lock, the write and the posting, so all rows must
    // share it.
    const int pdid = rows.rawValue(rows.pendingRows().first(), QStringLiteral("PDID")).toInt();
    Connection& db = *env.db;
    Transaction t(db);
    // one save of a warehouse's opening stock at a time: the second sees what the first posted
    db.scalar(QStringLiteral("SELECT PDID FROM StorePD WHERE PDID = :p FOR UPDATE"), {{QStringLiteral(":p"), pdid}});
    countsheet::write(db, rows, pdid);
    const int lines = db.scalar(QStringLiteral("SELECT dbo.p_StorePDPost(:p, :op)"),
                                {{QStringLiteral(":p"), pdid}, {QStringLiteral(":op"), env.operatorId}})
                          .toInt();
    t.commit();
    return lines;
}

} // namespace stock::opening
