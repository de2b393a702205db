/*
 * Carries out the steps on production quotations and designs: input checks, locking, numbering,
 * deletion and approval. recordKind supplies table, columns, numbering and rights, so shared steps
 * can serve both kinds. Changing, deleting or approving a stored record checks the right first,
 * then reads the row under a lock, then tests its approval flag. remove and approveQuotation run
 * their own transaction, while lockForChange and assignNumber open none and leave that to the
 * caller.
 */
#include "ProductionRecordSteps.h"

#include "Numbering.h"
#include "SysLog.h"
#include "db/DataSet.h"
#include "names/Documents.h"

namespace production {

namespace {

const QString gone = QStringLiteral("该单已不存在，请刷新后再试！");

struct Locked {
    int flags = 0;
    bool printed = false;
    QString number;
};

// The record's row, locked until the caller's transaction ends.
std::optional<Locked> lockRecord(const RecordKindInfo& k, int id, Connection& db)
{
    // Designs get flags 0 and printed false, so the approval tests below let them through. Table
    // and column names can't be bound as parameters; they are inserted from the fixed texts in
    // recordKind.
    const bool quotation = k.table == QLatin1String("MadeBaoPrice");
    DataSet q(db);
    q.open(QStringLiteral("SELECT %1 AS flags, %2 AS printed, %3 AS number FROM %4 WHERE %5 = :id FOR UPDATE")
               .arg(quotation ? QStringLiteral("DanjuFlag") : QStringLiteral("0"),
                    quotation ? QStringLiteral("(PrintDate IS NOT NULL OR DanjuFlag & 1 = 1)") : QStringLiteral("false"),
                    k.numberColumn, k.table, k.keyColumn),
           {{QStringLiteral(":id"), id}});
    if (q.isEmpty()) return std::nullopt;
    return Locked{q.asInteger(QStringLiteral("flags")), q.value(QStringLiteral("printed")).toBool(),
                  q.asString(QStringLiteral("number"))};
}

} // namespace

const RecordKindInfo& recordKind(RecordKind kind)
{
    static const RecordKindInfo quotation{QStringLiteral("MadeBaoPrice"), QStringLiteral("PriceID"),
                                          QStringLiteral("MadeBaoCode"), NumberingKind::ProductionQuote,
                                          Right::ProductionQuoteAdd, Right::ProductionQuoteEdit, Right::ProductionQuoteDelete,
                                          Right::ProductionQuoteApprove};
    static const RecordKindInfo design{QStringLiteral("MadeDesignInfo"), QStringLiteral("DesignID"),
                                       QStringLiteral("DesignCode"), NumberingKind::Design,
                                       Right::DesignAdd, Right::DesignEdit, Right::DesignDelete, Right::DesignEdit};
    return kind == RecordKind::Quotation ? quotation : design;
}

// Checking stops at the first problem, and the refusal names the column concerned. Person or
// department text made of spaces counts as empty.
StepResult checkQuotation(const QuotationCheck& in)
{
    if (in.goodsCode <= 0) return StepResult::refuse(QStringLiteral("请选择商品信息!"), QStringLiteral("GoodsCode"));
    // a text that is no number is no price either: it would be stored empty
    if (!in.price) return StepResult::refuse(QStringLiteral("报价不能为空!"), QStringLiteral("BaoPrice"));
    if (!in.quantity) return StepResult::refuse(QStringLiteral("报价数量不能为空!"), QStringLiteral("BaoNumber"));
    if (in.personText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择报价人员!"), QStringLiteral("SellMan"));
    if (in.departText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择部门!"), QStringLiteral("DepartID"));
    return StepResult::done();
}

StepResult checkDesign(const DesignCheck& in)
{
    if (in.goodsCode <= 0) return StepResult::refuse(QStringLiteral("请选择商品信息!"), QStringLiteral("GoodsCode"));
    if (in.description.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("设计描述不能为空!"), QStringLiteral("DesignNote"));
    if (in.personText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择设计人员!"), QStringLiteral("SellMan"));
    if (in.departText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择部门!"), QStringLiteral("DepartID"));
    return StepResult::done();
}

// Case is ignored on both sides, so ab01 finds AB01; codes that differ in case alone would return
// several rows.
QString productLookupSql()
{
    return QStringLiteral("SELECT GoodsCode, SelfCode, GoodsName, Model FROM GoodsInfoList WHERE lower(SelfCode) = lower(:code)");
}

// Call this inside the transaction that saves the record: the lock lasts until that transaction
// ends, and without it the approval state could change between the check and the save.
StepResult lockForChange(RecordKind kind, int id, const Workstation& ws)
{
    const RecordKindInfo& k = recordKind(kind);
    // An id of 0 or less means a new record, which has no row to lock and needs the add right
    // instead.
    if (id <= 0) return ws.right(k.add) ? StepResult::done() : StepResult::refuse(RecordNoRightAdd);
    if (!ws.right(k.edit)) return StepResult::refuse(RecordNoRightEdit);
    const auto row = lockRecord(k, id, ws.connection());
    if (!row) return StepResult::refuse(gone);
    if (row->flags & danjuflag::Approved) return StepResult::refuse(QStringLiteral("该单已审核，不能再做修改操作！"));
    return StepResult::done();
}

// The row must already exist, because the number is written by an update on its id.
QString assignNumber(RecordKind kind, int id, Connection& db)
{
    const RecordKindInfo& k = recordKind(kind);
    QString number = GetDocumentNumber(k.numbering, &db).trimmed();
    // When no number is issued the id serves instead, for example "57" for id 57.
    if (number.isEmpty()) number = QString::number(id);
    db.execute(QStringLiteral("UPDATE %1 SET %2 = :n WHERE %3 = :id").arg(k.table, k.numberColumn, k.keyColumn),
               {{QStringLiteral(":n"), number}, {QStringLiteral(":id"), id}});
    return number;
}

Result<QString> remove(RecordKind kind, int id, const Workstation& ws)
{
    const RecordKindInfo& k = recordKind(kind);
    if (!ws.right(k.remove)) return Result<QString>::refuse(RecordNoRightDelete);
    Connection& db = ws.connection();
    Transaction t(db);
    const auto row = lockRecord(k, id, db);
    if (!row) return Result<QString>::refuse(gone);
    if (row->flags & danjuflag::Approved) return Result<QString>::refuse(QStringLiteral("该单已经审核不能删除!"));
    // Images belong to a design through FixNum with Flag 4. They are deleted in the same
    // transaction, so that the design and its images go together.
    if (kind == RecordKind::Design)
        db.execute(QStringLiteral("DELETE FROM ImgDataInfo WHERE Flag = 4 AND FixNum = :id"), {{QStringLiteral(":id"), id}});
    db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(k.table, k.keyColumn), {{QStringLiteral(":id"), id}});
    t.commit();
    // The number was read along with the lock, since the row can no longer be asked for it.
    return row->number;
}

StepResult approveQuotation(int priceId, const Workstation& ws)
{
    if (!ws.right(recordKind(RecordKind::Quotation).approve)) return StepResult::refuse(RecordNoRightApprove);
    Connection& db = ws.connection();
    const QString& operatorId = ws.operatorId;
    Transaction t(db);
    const auto row = lockRecord(recordKind(RecordKind::Quotation), priceId, db);
    if (!row) return StepResult::refuse(gone);
    if (row->flags & danjuflag::Approved) return StepResult::refuse(QStringLiteral("该单已审核，不需再审核!"));
    // Printing must come before approval; lockRecord accepts either a PrintDate or flag bit 1 as
    // proof.
    if (!row->printed) return StepResult::refuse(QStringLiteral("该单未打印，不能审核！"));
    // The bitwise or keeps the other bits of DanjuFlag, such as the one lockRecord reads as
    // printed.
    db.execute(QStringLiteral("UPDATE MadeBaoPrice SET DanjuFlag = DanjuFlag | %1, CheckMan = :m, CheckDate = getdate() "
                              "WHERE PriceID = :id")
                   .arg(danjuflag::Approved),
               {{QStringLiteral(":m"), operatorId.trimmed()}, {QStringLiteral(":id"), priceId}});
    // The entry is written before the commit and on the same connection, so that it belongs to the
    // approval's transaction.
    write_sys_log(db, operatorId, QStringLiteral("生产报价"), QStringLiteral("审核报价单号：") + row->number);
    t.commit();
    return StepResult::done();
}

} // namespace production
