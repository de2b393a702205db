/*
 * Handles the quality check and safety inspection records, which share the table Made_FuzhuInfo
 * and differ by kind in their detail table, texts and rights. checkRecord supplies those
 * differences, and the other functions take the kind and branch only where the rules or SQL
 * differ. Saving is made of separate pieces (input check, lock, number, results) that run on the
 * caller's connection and open no transaction themselves. Approval and deletion are whole steps:
 * each tests the right, opens its own transaction, locks the record, tests its state again on the
 * locked row and commits last.
 */
#include "QualityRecordSteps.h"

#include "Numbering.h"
#include "SysLog.h"
#include "db/DataSet.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"

namespace production {

namespace {

// One sentence for two cases: the row is missing, or approval or deletion finds it belongs to the
// other kind.
const QString recordGone = QStringLiteral("该单已不存在，请刷新后再试！");

struct LockedRecord {
    int type = 0;
    int flags = 0;
    bool printed = false;
    QString number;
    // An invalid QVariant means the record has no such date or order; approveRecord tests isValid
    // before it copies any of them to the order.
    QVariant beginDate, nextDate, order;
};

// The record's row, locked until the caller's transaction ends.
std::optional<LockedRecord> lockCheckRecord(int fuRecNum, Connection& db)
{
    // FOR UPDATE holds the row only as long as a transaction is open on this connection, so the
    // flags read here stay true for later steps only when the caller has begun one.
    DataSet q(db);
    q.open(QStringLiteral("SELECT DanjuType, DanjuFlag, PrintDate, Danhao, BeginDate, NextDate, ScRecNum "
                          "FROM Made_FuzhuInfo WHERE FuRecNum = :id FOR UPDATE"),
           {{QStringLiteral(":id"), fuRecNum}});
    if (q.isEmpty()) return std::nullopt;
    LockedRecord r;
    r.type = q.asInteger(QStringLiteral("DanjuType"));
    r.flags = q.asInteger(QStringLiteral("DanjuFlag"));
    // Either sign is enough: a row with a PrintDate counts as printed even when its Printed bit is
    // not set, and the reverse.
    r.printed = (r.flags & danjuflag::Printed) || !q.isNull(QStringLiteral("PrintDate"));
    r.number = q.asString(QStringLiteral("Danhao"));
    r.beginDate = q.isNull(QStringLiteral("BeginDate")) ? QVariant() : QVariant(q.asDate(QStringLiteral("BeginDate")));
    r.nextDate = q.isNull(QStringLiteral("NextDate")) ? QVariant() : QVariant(q.asDate(QStringLiteral("NextDate")));
    // NULL, 0 and negative keys all mean a record without an order, so order stays invalid and
    // approval leaves MadeInfoMaster alone.
    if (!q.isNull(QStringLiteral("ScRecNum")) && q.asInteger(QStringLiteral("ScRecNum")) > 0) r.order = q.asInteger(QStringLiteral("ScRecNum"));
    return r;
}

} // namespace

// The returned reference stays valid for the whole run, because both entries are function statics
// built on first use. Any kind other than Quality gets the safety entry.
const CheckRecordInfo& checkRecord(CheckKind kind)
{
    // The leading number is the DanjuType stored in the shared table: 1 here, 0 for safety.
    // Approval and deletion compare it with the locked row. The values are positional, so their
    // order must follow the fields of CheckRecordInfo.
    static const CheckRecordInfo quality{1,
                                         QStringLiteral("质量检查记录"),
                                         QStringLiteral("质量检验"),
                                         QStringLiteral("MadeMass_Detail"),
                                         PrintKind::QualityCheck,
                                         Right::QualityCheckAdd,
                                         Right::QualityCheckEdit,
                                         Right::QualityCheckDelete,
                                         Right::QualityCheckPrint,
                                         Right::QualityCheckApprove,
                                         QStringLiteral("审核质量检验单号：")};
    static const CheckRecordInfo safety{0,
                                        QStringLiteral("安全巡检记录"),
                                        QStringLiteral("安全巡检"),
                                        QStringLiteral("MadeSafe_Detail"),
                                        PrintKind::SafetyInspection,
                                        Right::SafetyInspectionAdd,
                                        Right::SafetyInspectionEdit,
                                        Right::SafetyInspectionDelete,
                                        Right::SafetyInspectionPrint,
                                        Right::SafetyInspectionApprove,
                                        QStringLiteral("审核安全巡检单号：")};
    return kind == CheckKind::Quality ? quality : safety;
}

// Stops at the first failing rule and returns its message with the name of the field concerned, so
// the order of the tests decides which error the operator sees first. It reads no database:
// orderFound must already hold the result of the order look-up.
StepResult checkRecordInput(CheckKind kind, const CheckRecordInput& in)
{
    const bool quality = kind == CheckKind::Quality;
    if (quality && in.orderText.trimmed().isEmpty())
        return StepResult::refuse(QStringLiteral("生产单号不能为空!"), QStringLiteral("InfoCode"));
    // Type 0 is a valid choice; only a negative value counts as nothing chosen.
    if (!quality && in.inspectionType < 0) return StepResult::refuse(QStringLiteral("巡检类型不能为空!"), QStringLiteral("RanyouType"));
    if (in.inspector.trimmed().isEmpty())
        return StepResult::refuse(quality ? QStringLiteral("检查人员不能为空!") : QStringLiteral("巡检人员不能为空!"),
                                  QStringLiteral("DanLianxiName"));
    if (in.handlerText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择经办人!"), QStringLiteral("JsMan"));
    if (in.departText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择部门!"), QStringLiteral("DepartID"));
    // For a quality check the order is known to be non-empty here. For a safety inspection it is
    // optional, but a number that was typed must still have been found.
    if (!in.orderText.trimmed().isEmpty() && !in.orderFound)
        return StepResult::refuse(QStringLiteral("该单号不存在或未审核！"), QStringLiteral("InfoCode"));
    return StepResult::done();
}

std::optional<ApprovedOrder> findApprovedOrder(const QString& number, Connection& db)
{
    if (number.trimmed().isEmpty()) return std::nullopt;
    DataSet q(db);
    // The mask tests one bit among others: flags 6 pass (6 & 4 = 4), flags 3 do not (3 & 4 = 0).
    // When the same number occurs under several order types, the lowest InOutType wins.
    q.open(QStringLiteral("SELECT ScRecNum, MadeGoodscode, InOutNo FROM MadeInfoMaster "
                          "WHERE InOutFlags & 4 = 4 AND InOutNo = :n ORDER BY InOutType LIMIT 1"),
           {{QStringLiteral(":n"), number.trimmed()}});
    if (q.isEmpty()) return std::nullopt;
    return ApprovedOrder{q.asInteger(QStringLiteral("ScRecNum")), q.asInteger(QStringLiteral("MadeGoodscode")),
                         q.asString(QStringLiteral("InOutNo"))};
}

// Gives the folder whose items recordItemsSql lists for a quality check. 0 stands for no folder:
// it is returned without a query when there is no product, and also when the function yields NULL,
// since toInt turns that into 0.
int qualityFolderOf(int goodsCode, Connection& db)
{
    if (goodsCode <= 0) return 0;
    return db.scalar(QStringLiteral("SELECT dbo.fn_GetMadeMassClassID(:g)"), {{QStringLiteral(":g"), goodsCode}}).toInt();
}

// Lists every check item of the kind with this record's result beside it. The record is matched in
// the ON clause, not in WHERE: an item without a result still appears, with NULL in the result
// columns, where a WHERE test would drop it.
QString recordItemsSql(CheckKind kind)
{
    if (kind == CheckKind::Quality)
        return QStringLiteral("SELECT a.*, b.CheckValue, b.CkRecNum, b.FuRecNum, b.ResultFlag, b.ResultNote "
                              "FROM MadeMassClass a LEFT JOIN MadeMass_Detail b ON (a.CheckID = b.CheckID AND b.FuRecNum = :rec) "
                              "WHERE a.MuluID = :folder ORDER BY a.CheckID");
    // Safety results hold no measured value, so a typed NULL stands in for CheckValue and both
    // kinds return the same result columns. There is no folder filter: a safety inspection covers
    // all items of MadeSafeClass.
    return QStringLiteral("SELECT a.*, CAST(NULL AS numeric(19,4)) AS CheckValue, b.CkRecNum, b.FuRecNum, b.ResultFlag, b.ResultNote "
                          "FROM MadeSafeClass a LEFT JOIN MadeSafe_Detail b ON (a.CheckID = b.CheckID AND b.FuRecNum = :rec) "
                          "ORDER BY a.CheckID");
}

SqlParams recordItemsParams(CheckKind kind, int fuRecNum, int folder)
{
    SqlParams p{{QStringLiteral(":rec"), fuRecNum}};
    // Bound only for quality, because the safety statement has no :folder placeholder. Change this
    // together with recordItemsSql.
    if (kind == CheckKind::Quality) p.add(QStringLiteral(":folder"), folder);
    return p;
}

// Run this first inside the caller's save transaction: the lock then keeps another workstation
// from approving the record between this test and the writes that follow.
StepResult lockRecordForChange(CheckKind kind, int fuRecNum, const Workstation& ws)
{
    const CheckRecordInfo& k = checkRecord(kind);
    // A key of 0 or below is a record not yet stored: there is no row to lock, and the right to
    // add decides instead of the right to edit.
    if (fuRecNum <= 0) return ws.right(k.add) ? StepResult::done() : StepResult::refuse(QStringLiteral("没有新增权限！"));
    if (!ws.right(k.edit)) return StepResult::refuse(QStringLiteral("没有修改权限！"));
    const auto row = lockCheckRecord(fuRecNum, ws.connection());
    if (!row) return StepResult::refuse(recordGone);
    if (row->flags & danjuflag::Approved) return StepResult::refuse(QStringLiteral("该单已审核，不能再做修改操作！"));
    return StepResult::done();
}

// The record must already be inserted, since the number is written by an UPDATE on its key.
// Returns the number stored, for the caller to show.
QString assignRecordNumber(int fuRecNum, Connection& db)
{
    QString number = GetDocumentNumber(NumberingKind::ProductionRecord, &db).trimmed();
    // Without a number from the numbering, the record's own key serves as one: record 57 gets
    // "57", so Danhao is not left empty.
    if (number.isEmpty()) number = QString::number(fuRecNum);
    db.execute(QStringLiteral("UPDATE Made_FuzhuInfo SET Danhao = :n WHERE FuRecNum = :id"),
               {{QStringLiteral(":n"), number}, {QStringLiteral(":id"), fuRecNum}});
    return number;
}

// Replaces the whole set of results: the old rows go first, then one row is inserted per judged
// item. An empty list therefore clears the record's results. Needs the caller's transaction, or a
// failed insert would leave the record with its old results gone and the new ones incomplete.
void writeRecordResults(CheckKind kind, int fuRecNum, const QVector<CheckResult>& results, Connection& db)
{
    // Only the DELETE takes its table from checkRecord; the INSERT statements below and
    // recordItemsSql name theirs literally, so renaming a detail table means changing all of them.
    const QString table = checkRecord(kind).detailTable;
    db.execute(QStringLiteral("DELETE FROM %1 WHERE FuRecNum = :id").arg(table), {{QStringLiteral(":id"), fuRecNum}});
    for (const CheckResult& r : results) {
        if (r.flag != 1 && r.flag != 2) continue;   // an item not judged has no row
        SqlParams p{{QStringLiteral(":id"), fuRecNum},
                    {QStringLiteral(":c"), r.checkId},
                    {QStringLiteral(":f"), r.flag},
                    {QStringLiteral(":n"), r.note.trimmed().isEmpty() ? QVariant() : QVariant(r.note.trimmed())}};
        if (kind == CheckKind::Quality) {
            // An item judged without a measured value keeps its row, with CheckValue NULL.
            p.add(QStringLiteral(":v"), r.value ? r.value->toVariant() : QVariant());
            db.execute(QStringLiteral("INSERT INTO MadeMass_Detail (FuRecNum, CheckID, ResultFlag, ResultNote, CheckValue) "
                                      "VALUES (:id, :c, :f, :n, :v)"),
                       p);
        } else {
            db.execute(QStringLiteral("INSERT INTO MadeSafe_Detail (FuRecNum, CheckID, ResultFlag, ResultNote) VALUES (:id, :c, :f, :n)"), p);
        }
    }
}

// Approves a printed record and carries its dates over to the order it belongs to. Flag, order
// dates and log entry are one transaction, and each refusal returns before the commit.
StepResult approveRecord(CheckKind kind, int fuRecNum, const Workstation& ws)
{
    const CheckRecordInfo& k = checkRecord(kind);
    if (!ws.right(k.approve)) return StepResult::refuse(QStringLiteral("你没有权限审核！"));
    Connection& db = ws.connection();
    const QString& operatorId = ws.operatorId;
    const StepResult approvedAlready = StepResult::refuse(QStringLiteral("该单已审核，不需再审核!"));
    Transaction t(db);
    const auto row = lockCheckRecord(fuRecNum, db);
    // Keys of both kinds come from one table, so a safety record's key passed with the quality
    // kind (type 0 against 1) is refused as gone instead of being approved under the wrong right.
    if (!row || row->type != k.danjuType) return StepResult::refuse(recordGone);
    if (row->flags & danjuflag::Approved) return approvedAlready;
    if (!row->printed) return StepResult::refuse(QStringLiteral("该单未打印，不能审核！"));
    // Sets the approval bit and leaves the other flags as they are. The WHERE repeats the
    // not-approved test, so CheckMan and CheckDate of an earlier approval cannot be overwritten;
    // zero rows changed is reported as already approved.
    const int changed = db.execute(QStringLiteral("UPDATE Made_FuzhuInfo SET DanjuFlag = DanjuFlag | %1, CheckMan = :m, CheckDate = getdate() "
                                                  "WHERE FuRecNum = :id AND DanjuFlag & %1 = 0")
                                       .arg(danjuflag::Approved),
                                   {{QStringLiteral(":m"), operatorId.trimmed()}, {QStringLiteral(":id"), fuRecNum}});
    if (changed != 1) return approvedAlready;
    if (row->order.isValid()) {
        const QVariant order = row->order;
        if (kind == CheckKind::Quality) {
            // A record without a date leaves the order's date as it is rather than clearing it.
            if (row->beginDate.isValid())
                db.execute(QStringLiteral("UPDATE MadeInfoMaster SET MassCheckDate = :d WHERE ScRecNum = :o"),
                           {{QStringLiteral(":d"), row->beginDate}, {QStringLiteral(":o"), order}});
        } else {
            // the latest approval moves the next inspection, whatever its date
            if (row->nextDate.isValid())
                db.execute(QStringLiteral("UPDATE MadeInfoMaster SET NexCkeckDate = :d WHERE ScRecNum = :o"),
                           {{QStringLiteral(":d"), row->nextDate}, {QStringLiteral(":o"), order}});
            if (row->beginDate.isValid())
                db.execute(QStringLiteral("UPDATE MadeInfoMaster SET SafeCkeckDate = :d WHERE ScRecNum = :o"),
                           {{QStringLiteral(":d"), row->beginDate}, {QStringLiteral(":o"), order}});
        }
    }
    // Written before the commit, on the same connection as the approval.
    write_sys_log(db, operatorId, k.listCaption, k.approvalLogText + row->number);
    t.commit();
    return StepResult::done();
}

// Deletes an unapproved record with its results and returns its number, so that the caller can
// still name what was removed.
Result<QString> removeRecord(CheckKind kind, int fuRecNum, const Workstation& ws)
{
    const CheckRecordInfo& k = checkRecord(kind);
    if (!ws.right(k.del)) return Result<QString>::refuse(QStringLiteral("你没有权限删除！"));
    Connection& db = ws.connection();
    Transaction t(db);
    const auto row = lockCheckRecord(fuRecNum, db);
    if (!row || row->type != k.danjuType) return Result<QString>::refuse(recordGone);
    if (row->flags & danjuflag::Approved) return Result<QString>::refuse(QStringLiteral("该单已经审核不能删除!"));
    // Results go before their record, so no detail row is ever left pointing at a missing header.
    db.execute(QStringLiteral("DELETE FROM %1 WHERE FuRecNum = :id").arg(k.detailTable), {{QStringLiteral(":id"), fuRecNum}});
    db.execute(QStringLiteral("DELETE FROM Made_FuzhuInfo WHERE FuRecNum = :id"), {{QStringLiteral(":id"), fuRecNum}});
    t.commit();
    // The number was copied when the row was locked, so it outlives the deletion.
    return row->number;
}

} // namespace production
