/*
 * Builds the blacklist's list query and carries out its saves' checks, deletions and worksheet
 * import. The editor's path and the import share checkBlacklistEntry, so both hold to the same
 * rule for names, numbers and duplicates. Rights are tested before the data is touched, and
 * refusals come back as results with a message. lockBlacklistSave must run inside the caller's
 * transaction, because the row lock it takes lasts only that long.
 */
#include "BlacklistEntries.h"

#include "docs/ImportCells.h"
#include "names/Rights.h"

#include <QSet>

namespace members {

ListQuery blacklistQuery(const DataScopes& scopes, const BlacklistFilter& f)
{
    // The left join keeps entries whose operator is no longer on the staff list; their
    // InputManName is null. The condition 1 = 1 keeps the statement valid when no filter applies.
    ListQuery q(QStringLiteral("select p.C_name as InputManName, a.* from CustomInfo_Hmd a "
                               "left join DepartPeson p on p.C_code = a.InputMan where 1 = 1"));
    q.contains(QStringLiteral("a.CustomName"), f.name)
        .contains(QStringLiteral("a.ZhengjianCode"), f.number)
        .contains(QStringLiteral("a.FabuMan"), f.publisher)
        .contains(QStringLiteral("a.Notes"), f.reason);
    if (f.dateOn) q.dateRange(QStringLiteral("a.FabuDate"), f.from, f.to);
    q.ownRecords(scopes, QStringLiteral("a.InputMan"));
    return q.orderBy(QStringLiteral("a.FabuDate desc, a.CustomName"));
}

StepResult checkBlacklistEntry(const BlacklistInput& in, Connection& db)
{
    const QString name = in.name.trimmed(), number = in.number.trimmed();
    if (name.isEmpty()) return StepResult::refuse(blacklisttext::NoName, QStringLiteral("CustomName"));
    if (number.isEmpty()) return StepResult::refuse(blacklisttext::NoNumber, QStringLiteral("ZhengjianCode"));
    // The entry's own id is left out of the count, so saving entry 7 with its name and number
    // unchanged does not collide with itself.
    const int taken = db.scalar(QStringLiteral("select count(*) from CustomInfo_Hmd where CustomName = :n "
                                               "and ZhengjianCode = :z and CustomID <> :id"),
                                {{QStringLiteral(":n"), name}, {QStringLiteral(":z"), number}, {QStringLiteral(":id"), in.id}})
                          .toInt();
    if (taken > 0) return StepResult::refuse(blacklisttext::Duplicate, QStringLiteral("CustomName"));
    return StepResult::done();
}

StepResult lockBlacklistSave(const Workstation& ws, const BlacklistInput& in)
{
    if (in.id <= 0 && !ws.right(Right::BlacklistAdd)) return StepResult::refuse(blacklisttext::NoRightAdd);
    if (in.id > 0 && !ws.right(Right::BlacklistEdit)) return StepResult::refuse(blacklisttext::NoRight);
    Connection& db = ws.connection();
    // The lock keeps the entry from being deleted or changed by another session between this check
    // and the caller's update. No row back means it was deleted since the editor opened.
    if (in.id > 0
        && db.scalar(QStringLiteral("select CustomID from CustomInfo_Hmd where CustomID = :id for update"),
                     {{QStringLiteral(":id"), in.id}})
               .isNull())
        return StepResult::refuse(blacklisttext::Gone);
    return checkBlacklistEntry(in, db);
}

StepResult removeBlacklistEntry(const Workstation& ws, int id)
{
    if (!ws.right(Right::BlacklistDelete)) return StepResult::refuse(blacklisttext::NoRight);
    // The number of deleted rows is not looked at, so an entry that was already gone also counts
    // as done.
    ws.connection().execute(QStringLiteral("delete from CustomInfo_Hmd where CustomID = :id"), {{QStringLiteral(":id"), id}});
    return StepResult::done();
}

BlacklistImportResult importBlacklist(const Workstation& ws, const QVector<BlacklistImportRow>& rows)
{
    Connection& db = ws.connection();
    BlacklistImportResult result;
    if (!ws.right(Right::BlacklistAdd)) {
        result.problems << blacklisttext::NoRightAdd;
        return result;
    }
    // Without the commit at the end nothing of the import stays, so an exception inside the loop
    // drops the rows already inserted.
    Transaction t(db);
    QSet<QString> seen;   // the name and number pairs taken so far
    for (const BlacklistImportRow& row : rows) {
        const QString at = QStringLiteral("第%1行：").arg(row.sheetRow);
        // Measured before the insert, because a database error there would end the whole import
        // instead of leaving out one row.
        if (row.name.size() > 100 || row.number.size() > 50 || row.publisher.size() > 100) {
            result.problems << at + QStringLiteral("内容过长");
            continue;
        }
        const CellValue<QDateTime> published = ImportDateTime(QStringLiteral("发布日期"), row.date);
        if (!published) {
            result.problems << at + published.fault;
            continue;
        }
        // A cell can be accepted without holding a value; the date then stays invalid and is
        // stored as null.
        const QDate date = published.value ? published.value->date() : QDate();
        // The separator keeps different pairs apart: without it name AB with number 1 and name A
        // with number B1 would give the same key.
        const QString pair = row.name + QChar(0x1f) + row.number;
        if (const StepResult checked = checkBlacklistEntry({0, row.name, row.number}, db); !checked || seen.contains(pair)) {
            result.problems << at + (checked ? blacklisttext::Duplicate : checked.message());
            continue;
        }
        // Only a row that passed all checks is remembered, so a row left out for its date does not
        // block a later, correct row with the same pair.
        seen.insert(pair);
        db.execute(QStringLiteral("insert into CustomInfo_Hmd (CustomName, ZhengjianCode, FabuMan, FabuDate, Notes, InputMan)"
                                  " values (:n, :z, :f, :d, :o, :m)"),
                   {{QStringLiteral(":n"), row.name},
                    {QStringLiteral(":z"), row.number},
                    {QStringLiteral(":f"), row.publisher},
                    {QStringLiteral(":d"), date.isValid() ? QVariant(date.startOfDay()) : QVariant()},
                    {QStringLiteral(":o"), row.notes},
                    {QStringLiteral(":m"), ws.operatorId}});
        ++result.added;
    }
    t.commit();
    return result;
}

} // namespace members
