/*
 * Saves and deletes rows of CustomInfo_Type, a table that holds two kinds of row told apart by
 * TypeFlag. Both writers test the operator's right first, then work in one transaction and return
 * any later refusal before its commit. For member types they take the same advisory lock, so a
 * save and a removal run one after the other. Rows are looked up by kind as well as id, so an id
 * of the other kind matches nothing.
 */
#include "MemberTypes.h"

namespace members {

QString typeNameCaption(int kind) { return kind == 1 ? QStringLiteral("赠品名称") : QStringLiteral("类型名称"); }

Result<int> saveMemberType(const Workstation& ws, const MemberTypeInput& in)
{
    if (!ws.right(in.kind == 1 ? Right::Gifts : Right::CustomerTypes)) return Result<int>::refuse(typetext::NoRight);
    Connection& db = ws.connection();
    const QString name = in.name.trimmed();
    if (name.isEmpty()) return Result<int>::refuse(typeNameCaption(in.kind) + QStringLiteral("不能为空!"), QStringLiteral("TypeName"));
    if (in.kind == 1 && !in.points) return Result<int>::refuse(QStringLiteral("需要积分不能为空!"), QStringLiteral("TypeJifen"));
    Transaction t(db);
    // one save of a kind at a time, so that two workstations cannot add the same name
    db.execute(QStringLiteral("select pg_advisory_xact_lock(90105, :k)"), {{QStringLiteral(":k"), in.kind}});
    // An id of 0 skips this block, as a new row has no version to compare. For an existing row the
    // FOR UPDATE lock stays until the commit, so the xmin compared here is still current when the
    // update runs.
    if (in.id > 0) {
        // the row is written whole from the dialog's copy: only over the one it showed
        const QVariant now = db.scalar(QStringLiteral("select xmin::text from CustomInfo_Type where CustomType = :id and TypeFlag = :k "
                                                      "for update"),
                                       {{QStringLiteral(":id"), in.id}, {QStringLiteral(":k"), in.kind}});
        if (!now.isValid() || now.isNull()) return Result<int>::refuse(typetext::Gone);
        if (now.toString() != in.version) return Result<int>::refuse(typetext::ChangedMeanwhile);
    }
    // The edited row is left out by its id, so saving it under its old name is no duplicate; the
    // advisory lock keeps the count true until the write.
    const int taken = db.scalar(QStringLiteral("select count(*) from CustomInfo_Type where TypeName = :n and TypeFlag = :k "
                                               "and CustomType <> :id"),
                                {{QStringLiteral(":n"), name}, {QStringLiteral(":k"), in.kind}, {QStringLiteral(":id"), in.id}})
                          .toInt();
    if (taken > 0) return Result<int>::refuse(typetext::Duplicate, QStringLiteral("TypeName"));
    // A member type saved with both boxes empty gets discount 1 and points 0; a gift with no value
    // typed gets NULL. The points fallback never serves a gift, since one without points was
    // refused above.
    const QVariant discount = in.discount ? in.discount->toVariant()
                                          : (in.kind == 0 ? Currency::fromInt(1).toVariant() : QVariant());
    const QVariant points = in.points ? in.points->toVariant() : Currency().toVariant();
    const QVariant note = in.note.trimmed().isEmpty() ? QVariant() : QVariant(in.note.trimmed());
    const SqlParams p{{QStringLiteral(":n"), name}, {QStringLiteral(":d"), discount}, {QStringLiteral(":j"), points},
                      {QStringLiteral(":note"), note}, {QStringLiteral(":k"), in.kind}};
    // Only the update has an :id placeholder, so it is added to a copy and the insert keeps using
    // p.
    SqlParams pk = p;
    pk.add(QStringLiteral(":id"), in.id);
    int id = in.id;
    if (id > 0) {
        db.execute(QStringLiteral("update CustomInfo_Type set TypeName = :n, TypeDis = :d, TypeJifen = :j, TypeNote = :note "
                                  "where CustomType = :id and TypeFlag = :k"),
                   pk);
    } else {
        id = db.scalar(QStringLiteral("insert into CustomInfo_Type (TypeName, TypeDis, TypeJifen, TypeNote, TypeFlag) "
                                      "values (:n, :d, :j, :note, :k) returning CustomType"),
                       p)
                 .toInt();
    }
    t.commit();
    return id;
}

StepResult removeMemberType(const Workstation& ws, int kind, int id)
{
    if (!ws.right(kind == 1 ? Right::Gifts : Right::CustomerTypes)) return StepResult::refuse(typetext::NoRight);
    Connection& db = ws.connection();
    Transaction t(db);
    if (kind == 0) {
        db.execute(QStringLiteral("select pg_advisory_xact_lock(90105, 0)"));
        // the type locked before its members are counted: a member's save that keeps the type
        // (FOR KEY SHARE) is waited for and then counted, and one that comes later waits for
        // the delete and finds the type gone
        db.execute(QStringLiteral("select CustomType from CustomInfo_Type where CustomType = :id and TypeFlag = 0 for update"),
                   {{QStringLiteral(":id"), id}});
        const int used = db.scalar(QStringLiteral("select count(*) from CustomInfo where CustomType = :id"), {{QStringLiteral(":id"), id}})
                             .toInt();
        if (used > 0) return StepResult::refuse(typetext::InUse);
    }
    // The number of deleted rows is not looked at, so an id that is already gone also ends as
    // done.
    db.execute(QStringLiteral("delete from CustomInfo_Type where CustomType = :id and TypeFlag = :k"),
               {{QStringLiteral(":id"), id}, {QStringLiteral(":k"), kind}});
    t.commit();
    return StepResult::done();
}

} // namespace members
