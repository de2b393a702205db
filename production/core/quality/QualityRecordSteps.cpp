/*
 * Carries quality checks and safety inspections through input checks, saving of results, approval
 * and removal. Both kinds live in Made_FuzhuInfo and differ by DanjuType, detail table, rights and
 * texts, which checkRecord gathers in one description per kind; its life part is what the shared
 * lifecycle functions work from. For a save, keepJudgedItems holds the catalogue items and
 * writeRecordResults replaces the detail rows, both inside the caller's transaction. Approval and
 * removal pass the lifecycle a callback that does the work particular to these records: dates
 * written into the production order, or detail rows deleted.
 */
#include "QualityRecordSteps.h"
#include "orders/MadeOrderKind.h"

#include "KeptRows.h"
#include "RowScope.h"
#include "floor/ProgressOrder.h"
#include "db/DataSet.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"

namespace production {

namespace {

// Works on its own copy: the outer fields (danjuType, rights, captions) are read and life is
// filled from them, so a caller gives each value once and leaves life empty.
CheckRecordInfo describeCheckRecord(CheckRecordInfo k)
{
    lifecycle::DocKind& d = k.life;
    d.table = QStringLiteral("Made_FuzhuInfo");
    d.key = QStringLiteral("FuRecNum");
    d.kindColumn = QStringLiteral("DanjuType");
    d.departColumn = QStringLiteral("DepartID");
    // The two kinds share table, key and numbering; this value alone tells their rows apart, 1 for
    // quality and 0 for safety. A statement on the table that leaves out DanjuType meets both.
    d.kindValue = k.danjuType;
    d.numberColumn = QStringLiteral("Danhao");
    d.numbering = int(NumberingKind::ProductionRecord);
    d.bits.printed = danjuflag::Printed;
    d.bits.approved = danjuflag::Approved;
    d.rights.add = k.add;
    d.rights.edit = k.edit;
    d.rights.remove = k.del;
    d.rights.print = k.printRight;
    d.rights.approve = k.approve;
    d.printKind = int(k.print);
    d.caption = k.listCaption;
    d.approveLog = k.approvalLogText;
    // the list's line for a removal, written with it
    d.removeLog = QStringLiteral("删除单号：");
    d.texts.noRightAdd = QStringLiteral("没有新增权限！");
    d.texts.noRightEdit = QStringLiteral("没有修改权限！");
    return k;
}

// The dates the approval writes into the order the record names, read from the record as
// stored (locked by the approval): quality MassCheckDate; safety NexCkeckDate and
// SafeCkeckDate.
void writeOrderCheckDates(CheckKind kind, int fuRecNum, Connection& db)
{
    DataSet q(db);
    q.open(QStringLiteral("SELECT BeginDate, NextDate, ScRecNum FROM Made_FuzhuInfo WHERE FuRecNum = :id"), {{QStringLiteral(":id"), fuRecNum}});
    // A record without a production order has nothing to pass on. That is normal for safety, where
    // checkRecordInput accepts an empty order number.
    if (q.isEmpty() || q.isNull(QStringLiteral("ScRecNum")) || q.asInteger(QStringLiteral("ScRecNum")) <= 0) return;
    const QVariant order = q.asInteger(QStringLiteral("ScRecNum"));
    // A NULL date becomes an invalid QVariant, and the updates below are skipped for it. A blank
    // date in the record therefore leaves the order's earlier date standing instead of erasing it.
    const QVariant beginDate = q.isNull(QStringLiteral("BeginDate")) ? QVariant() : QVariant(q.asDate(QStringLiteral("BeginDate")));
    const QVariant nextDate = q.isNull(QStringLiteral("NextDate")) ? QVariant() : QVariant(q.asDate(QStringLiteral("NextDate")));
    if (kind == CheckKind::Quality) {
        if (beginDate.isValid())
            db.execute(QStringLiteral("UPDATE MadeInfoMaster SET MassCheckDate = :d WHERE ScRecNum = :o"),
                       {{QStringLiteral(":d"), beginDate}, {QStringLiteral(":o"), order}});
        // Quality ends here: its NextDate is read but not written to the order.
        return;
    }
    // the latest approval moves the next inspection, whatever its date
    if (nextDate.isValid())
        db.execute(QStringLiteral("UPDATE MadeInfoMaster SET NexCkeckDate = :d WHERE ScRecNum = :o"),
                   {{QStringLiteral(":d"), nextDate}, {QStringLiteral(":o"), order}});
    // Tested apart from nextDate: a safety record with a BeginDate but no NextDate still updates
    // SafeCkeckDate and leaves NexCkeckDate as it was.
    if (beginDate.isValid())
        db.execute(QStringLiteral("UPDATE MadeInfoMaster SET SafeCkeckDate = :d WHERE ScRecNum = :o"),
                   {{QStringLiteral(":d"), beginDate}, {QStringLiteral(":o"), order}});
}

} // namespace

// Each description is built once, on first use, and lives until the program ends, so callers may
// keep the reference; removeRecord's callback captures it that way. The values are matched to the
// fields of CheckRecordInfo by position, so a field added or reordered there has to be followed in
// both lists. The closing empty braces are life, which describeCheckRecord fills.
const CheckRecordInfo& checkRecord(CheckKind kind)
{
    static const CheckRecordInfo quality = describeCheckRecord({1,
                                                                QStringLiteral("质量检查记录"),
                                                                QStringLiteral("质量检验"),
                                                                QStringLiteral("MadeMass_Detail"),
                                                                PrintKind::QualityCheck,
                                                                Right::QualityCheckAdd,
                                                                Right::QualityCheckEdit,
                                                                Right::QualityCheckDelete,
                                                                Right::QualityCheckPrint,
                                                                Right::QualityCheckApprove,
                                                                QStringLiteral("审核质量检验单号："),
                                                                {}});
    static const CheckRecordInfo safety = describeCheckRecord({0,
                                                               QStringLiteral("安全巡检记录"),
                                                               QStringLiteral("安全巡检"),
                                                               QStringLiteral("MadeSafe_Detail"),
                                                               PrintKind::SafetyInspection,
                                                               Right::SafetyInspectionAdd,
                                                               Right::SafetyInspectionEdit,
                                                               Right::SafetyInspectionDelete,
                                                               Right::SafetyInspectionPrint,
                                                               Right::SafetyInspectionApprove,
                                                               QStringLiteral("审核安全巡检单号："),
                                                               {}});
    return kind == CheckKind::Quality ? quality : safety;
}

// Stops at the first failure and names the field to focus. It reads no database: orderFound must
// already tell whether the typed order number was found.
StepResult checkRecordInput(CheckKind kind, const CheckRecordInput& in)
{
    const bool quality = kind == CheckKind::Quality;
    if (quality && in.orderText.trimmed().isEmpty())
        return StepResult::refuse(QStringLiteral("生产单号不能为空!"), QStringLiteral("InfoCode"));
    // Type 0 is a valid choice; a negative value means none was chosen.
    if (!quality && in.inspectionType < 0) return StepResult::refuse(QStringLiteral("巡检类型不能为空!"), QStringLiteral("RanyouType"));
    if (in.inspector.trimmed().isEmpty())
        return StepResult::refuse(quality ? QStringLiteral("检查人员不能为空!") : QStringLiteral("巡检人员不能为空!"),
                                  QStringLiteral("DanLianxiName"));
    if (in.handlerText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择经办人!"), QStringLiteral("JsMan"));
    if (in.departText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择部门!"), QStringLiteral("DepartID"));
    // Reached by both kinds, since safety may leave the order empty but may not name one that was
    // not found. Example: a safety record with no order passes, the same record with an unknown
    // number is refused.
    if (!in.orderText.trimmed().isEmpty() && !in.orderFound)
        return StepResult::refuse(QStringLiteral("该单号不存在或未审核！"), QStringLiteral("InfoCode"));
    return StepResult::done();
}

// Gives nullopt for an empty number and for one without a match, so the caller cannot tell an
// unapproved order from a missing one; the refusal in checkRecordInput names both causes for that
// reason. The inner join also leaves out an order whose product has no row in GoodsInfoList. LIMIT
// 1 is added because one row is all that is read.
std::optional<ApprovedOrder> findApprovedOrder(const QString& number, const Workstation& ws)
{
    if (number.trimmed().isEmpty()) return std::nullopt;
    const TypedLookup approved{QStringLiteral("SELECT a.ScRecNum, a.MadeGoodscode, a.InOutNo FROM MadeInfoMaster a"
                                              " JOIN GoodsInfoList c ON c.GoodsCode = a.MadeGoodscode WHERE %1")
                                   .arg(flagsSet("a.InOutFlags", madeflag::Approved)),
                               QStringLiteral("a.InOutNo = :typed"), productionOrderScopes(), QStringLiteral("a"),
                               QStringLiteral("a.InOutType, a.ScRecNum")};
    const ListQuery found = typedQuery(ws, approved, number);
    DataSet q(ws.connection());
    q.open(found.sql() + QStringLiteral(" LIMIT 1"), found.params());
    if (q.isEmpty()) return std::nullopt;
    return ApprovedOrder{q.asInteger(QStringLiteral("ScRecNum")), q.asInteger(QStringLiteral("MadeGoodscode")),
                         q.asString(QStringLiteral("InOutNo"))};
}

// 0 stands for no folder: returned at once without goods, and also when the database function
// gives NULL, which toInt turns into 0.
int qualityFolderOf(int goodsCode, Connection& db)
{
    if (goodsCode <= 0) return 0;
    return db.scalar(QStringLiteral("SELECT dbo.fn_GetMadeMassClassID(:g)"), {{QStringLiteral(":g"), goodsCode}}).toInt();
}

// The record number belongs in the ON clause. Example: a folder holds items 10, 11 and 12 and the
// record judged only 11; three rows come back, with ResultFlag NULL for 10 and 12. Moved to WHERE,
// the condition would drop the two items still to be judged.
QString recordItemsSql(CheckKind kind)
{
    if (kind == CheckKind::Quality)
        return QStringLiteral("SELECT a.*, b.CheckValue, b.CkRecNum, b.FuRecNum, b.ResultFlag, b.ResultNote "
                              "FROM MadeMassClass a LEFT JOIN MadeMass_Detail b ON (a.CheckID = b.CheckID AND b.FuRecNum = :rec) "
                              "WHERE a.MuluID = :folder ORDER BY a.CheckID");
    // Safety items have no measured value; the typed NULL still gives the result a CheckValue
    // column, so a reader can ask for it with either kind.
    return QStringLiteral("SELECT a.*, CAST(NULL AS numeric(19,4)) AS CheckValue, b.CkRecNum, b.FuRecNum, b.ResultFlag, b.ResultNote "
                          "FROM MadeSafeClass a LEFT JOIN MadeSafe_Detail b ON (a.CheckID = b.CheckID AND b.FuRecNum = :rec) "
                          "ORDER BY a.CheckID");
}

// Goes with recordItemsSql of the same kind: the safety statement has no :folder, so the folder is
// bound for quality only and ignored otherwise.
SqlParams recordItemsParams(CheckKind kind, int fuRecNum, int folder)
{
    SqlParams p{{QStringLiteral(":rec"), fuRecNum}};
    if (kind == CheckKind::Quality) p.add(QStringLiteral(":folder"), folder);
    return p;
}

// Needed by a save of an existing record before its results are replaced, as writeRecordResults
// takes no lock on the record itself.
StepResult lockRecordForChange(CheckKind kind, int fuRecNum, const Workstation& ws, const lifecycle::SeenState& seen,
                               const HeaderValues& record)
{
    return lifecycle::lockForSave(checkRecord(kind).life, fuRecNum, ws, seen, record);
}

QString assignRecordNumber(CheckKind kind, int fuRecNum, Connection& db)
{
    return lifecycle::assignNumber(checkRecord(kind).life, fuRecNum, db);
}

// Writes nothing; it has to run in the save's transaction and before writeRecordResults, because
// the hold on the items ends with that transaction.
StepResult keepJudgedItems(CheckKind kind, const QVector<CheckResult>& results, Connection& db)
{
    // the items judged stay until the save commits: a delete begun meanwhile waits, one
    // committed before refuses the save by the item's name
    const KeptRow item{checkKind(kind).table, QStringLiteral("CheckID")};
    const QString caption = kind == CheckKind::Quality ? QStringLiteral("质量检验项目") : QStringLiteral("安全巡检项目");
    for (const CheckResult& r : results) {
        // Has to accept the same flags as writeRecordResults; otherwise a row could be written for
        // an item that was not held.
        if (r.flag != 1 && r.flag != 2) continue;   // an item not judged is not stored
        // The refusal from keepRow is replaced by a text that also says nothing was saved, so the
        // caller must roll back on it.
        if (!keepRow(db, item, r.checkId, caption, r.itemName))
            return StepResult::refuse(caption + QStringLiteral("“%1”已不存在，本次没有保存，请重新打开本单！").arg(r.itemName.trimmed()),
                                      QStringLiteral("DBGridItems"));
    }
    return StepResult::done();
}

// Replaces the record's results as a whole. Example: 11 and 12 are stored, and the new list has 11
// with flag 1, 12 with flag 0 and 13 with flag 2; afterwards 11 and 13 have rows. An empty list
// clears them all. No transaction is opened here, so the caller needs one: without it, a failed
// insert would leave the old results deleted.
void writeRecordResults(CheckKind kind, int fuRecNum, const QVector<CheckResult>& results, Connection& db)
{
    const QString table = checkRecord(kind).detailTable;
    db.execute(QStringLiteral("DELETE FROM %1 WHERE FuRecNum = :id").arg(table), {{QStringLiteral(":id"), fuRecNum}});
    for (const CheckResult& r : results) {
        if (r.flag != 1 && r.flag != 2) continue;   // an item not judged has no row
        // A blank note is stored as NULL, not as an empty text; other notes are trimmed.
        SqlParams p{{QStringLiteral(":id"), fuRecNum},
                    {QStringLiteral(":c"), r.checkId},
                    {QStringLiteral(":f"), r.flag},
                    {QStringLiteral(":n"), r.note.trimmed().isEmpty() ? QVariant() : QVariant(r.note.trimmed())}};
        if (kind == CheckKind::Quality) {
            // A quality item can be judged without a measured value; CheckValue is then NULL. The
            // parameter is added in this branch only, since the safety insert has no :v.
            p.add(QStringLiteral(":v"), r.value ? r.value->toVariant() : QVariant());
            db.execute(QStringLiteral("INSERT INTO MadeMass_Detail (FuRecNum, CheckID, ResultFlag, ResultNote, CheckValue) "
                                      "VALUES (:id, :c, :f, :n, :v)"),
                       p);
        } else {
            db.execute(QStringLiteral("INSERT INTO MadeSafe_Detail (FuRecNum, CheckID, ResultFlag, ResultNote) VALUES (:id, :c, :f, :n)"), p);
        }
    }
}

StepResult approveRecord(CheckKind kind, int fuRecNum, const Workstation& ws, const lifecycle::SeenState& seen)
{
    // The callback writes through the connection the lifecycle hands it, so the order's dates
    // belong to the same work as the approval. It reports success even when there is no order or
    // date to write, so a missing order does not hold up an approval.
    const Result<lifecycle::KindRow> r =
        lifecycle::approve(checkRecord(kind).life, fuRecNum, ws, seen, [kind, fuRecNum](const lifecycle::KindRow&, Connection& db) {
            writeOrderCheckDates(kind, fuRecNum, db);
            return StepResult::done();
        });
    return r ? StepResult::done() : r.refusal();
}

Result<QString> removeRecord(CheckKind kind, int fuRecNum, const Workstation& ws)
{
    const CheckRecordInfo& k = checkRecord(kind);
    // The detail rows go in the callback, on the connection the lifecycle passes, so that record
    // and results are removed together. The detail table comes from the kind's description.
    const Result<lifecycle::KindRow> r = lifecycle::remove(k.life, fuRecNum, ws, [&k, fuRecNum](const lifecycle::KindRow&, Connection& db) {
        db.execute(QStringLiteral("DELETE FROM %1 WHERE FuRecNum = :id").arg(k.detailTable), {{QStringLiteral(":id"), fuRecNum}});
        return StepResult::done();
    });
    if (!r) return r.refusal();
    // The number comes from the row the lifecycle returned, as the record itself can no longer be
    // read for it.
    return r->number;
}

} // namespace production
