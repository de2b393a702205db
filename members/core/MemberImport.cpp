/*
 * Turns worksheet rows into member records within one transaction. A row passes through length and
 * date checks, the lookup of its type and department names, the duplicate test and checkMember
 * before it is inserted; a failure on the way adds a problem line and goes on with the next row.
 * Only the missing right refuses the import as a whole.
 */
#include "MemberImport.h"

#include "MemberRecords.h"
#include "docs/ImportCells.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QSet>

namespace members {

Result<MemberImportResult> importMembers(const Workstation& ws, const QVector<MemberImportRow>& rows)
{
    if (!ws.right(Right::CustomerRecordAdd)) return Result<MemberImportResult>::refuse(membertext::NoAddRight);
    Connection& db = ws.connection();
    MemberImportResult result;
    Transaction t(db);
    QSet<QString> seen;   // the codes taken so far, lower case
    for (const MemberImportRow& row : rows) {
        const QString at = QStringLiteral("第%1行：").arg(row.sheetRow);
        // Puts the worksheet row in front of the reason; the caller still has to continue with the
        // next row itself.
        auto leaveOut = [&](const QString& why) { result.problems << at + why; };
        if (row.code.size() > 50 || row.name.size() > 100 || row.tel.size() > 50 || row.sex.size() > 10 || row.address.size() > 200) {
            leaveOut(QStringLiteral("内容过长"));
            continue;
        }
        const CellValue<QDateTime> born = ImportDateTime(QStringLiteral("出生日期"), row.birth);
        if (!born) {
            leaveOut(born.fault);
            continue;
        }
        const QDate birth = born.value ? born.value->date() : QDate();
        MemberInput in;
        in.code = row.code;
        in.name = row.name;
        in.tel = row.tel;
        if (!row.type.isEmpty()) {
            // kept until the import commits: a type deleted meanwhile leaves no member naming it
            const QVariant type = db.scalar(QStringLiteral("select CustomType from CustomInfo_Type where TypeFlag = 0 and TypeName = :n"
                                                           " order by CustomType limit 1 for key share"),
                                            {{QStringLiteral(":n"), row.type}});
            // A name that matches nothing leaves typeId at its default, and checkMember below
            // decides on the row. When two types share a name, the lowest CustomType is taken.
            if (type.isValid() && !type.isNull()) in.typeId = type.toInt();
        }
        if (!row.depart.isEmpty()) {
            // A null DepartFlag counts as 0. The scope condition makes a department outside the
            // operator's reach look the same as one that does not exist.
            ListQuery q(QStringLiteral("select a.DepartID from Department a where coalesce(a.DepartFlag, 0) = 0"));
            q.equals(QStringLiteral("a.DepartName"), row.depart);
            q.departScope(ws.scopes, QStringLiteral("a"));
            const QVariant depart = db.scalar(q.sql() + QStringLiteral(" limit 1"), q.params());
            if (depart.isValid() && !depart.isNull()) in.departId = depart.toInt();
        }
        // Codes are compared in lower case, so a001 after A001 on an earlier row is left out. An
        // empty code skips this test and is left for checkMember to judge.
        if (!row.code.isEmpty() && seen.contains(row.code.toLower())) {
            leaveOut(membertext::DuplicateCode);
            continue;
        }
        // Runs on the connection of the open transaction, so it also sees the members inserted
        // from earlier rows.
        if (const StepResult checked = checkMember(in, db); !checked) {
            leaveOut(checked.message());
            continue;
        }
        // Remembered only after the checks: a code on a row that was left out can still be used by
        // a later row.
        seen.insert(row.code.toLower());
        db.execute(QStringLiteral("insert into CustomInfo (CustomCode, CustomName, CustomType, CustomTel, DepartID, CustomSex,"
                                  " CustomAdder, BirthDate, Notes, InputMan) values (:c, :n, :t, :tel, :d, :s, :a, :b, :o, :m)"),
                   {{QStringLiteral(":c"), row.code},
                    {QStringLiteral(":n"), row.name},
                    {QStringLiteral(":t"), in.typeId},
                    {QStringLiteral(":tel"), row.tel},
                    {QStringLiteral(":d"), in.departId},
                    {QStringLiteral(":s"), row.sex},
                    {QStringLiteral(":a"), row.address},
                    {QStringLiteral(":b"), birth.isValid() ? QVariant(birth.startOfDay()) : QVariant()},
                    {QStringLiteral(":o"), row.notes},
                    {QStringLiteral(":m"), ws.operatorId}});
        ++result.added;
    }
    t.commit();
    return result;
}

} // namespace members
