/*
 * Describes the two record kinds once as data and passes that description to the shared life
 * cycle, which carries out locking, numbering, removal and approval. The editor checks are
 * separate and touch no database: they look at the boxes' contents and return the first refusal.
 * In a save, lockForChange comes before the header is written and assignNumber after it, both
 * inside the caller's transaction. Removal and approval each pass through a single life-cycle
 * call, and its refusal is handed on unchanged.
 */
#include "ProductionRecordSteps.h"

#include "names/Documents.h"
#include "names/PrintKinds.h"

namespace production {

namespace {

// What the two kinds share: their table, key, number, rights and the refusals' words.
lifecycle::DocKind simpleRecordLife(const RecordKindInfo& k)
{
    // Reads k's table, key, number and rights, so those must be filled in first. Fields not set
    // here keep DocKind's defaults, which the two callers then adjust.
    lifecycle::DocKind d;
    d.table = k.table;
    d.key = k.keyColumn;
    d.numberColumn = k.numberColumn;
    d.numbering = int(k.numbering);
    d.rights.add = k.add;
    d.rights.edit = k.edit;
    d.rights.remove = k.remove;
    // a step on a record the operator's list would not show him is refused, as the list hides it
    d.departColumn = QStringLiteral("DepartID");
    d.texts.noRightAdd = RecordNoRightAdd;
    d.texts.noRightEdit = RecordNoRightEdit;
    d.texts.noRightRemove = RecordNoRightDelete;
    d.texts.noRightApprove = RecordNoRightApprove;
    // the list's line for a removal, written with it
    d.removeLog = QStringLiteral("删除单号：");
    return d;
}

RecordKindInfo quotationKind()
{
    // Initialised by position: the four rights are add, edit, remove, approve, all of one type, so
    // the compiler would not notice a swap.
    RecordKindInfo k{QStringLiteral("MadeBaoPrice"), QStringLiteral("PriceID"), QStringLiteral("MadeBaoCode"),
                     NumberingKind::ProductionQuote, Right::ProductionQuoteAdd, Right::ProductionQuoteEdit,
                     Right::ProductionQuoteDelete, Right::ProductionQuoteApprove, {}};
    // This assigns the whole of life, so it has to come before the lines that set single fields;
    // after them it would undo them.
    k.life = simpleRecordLife(k);
    k.life.bits.printed = danjuflag::Printed;
    k.life.bits.approved = danjuflag::Approved;
    k.life.rights.print = Right::ProductionQuotePrint;
    k.life.rights.approve = k.approve;
    k.life.printKind = int(PrintKind::ProductionQuote);
    k.life.caption = QStringLiteral("生产报价");
    k.life.approveLog = QStringLiteral("审核报价单号：");
    return k;
}

// A design has no state column: it is neither printed nor approved.
RecordKindInfo designKind()
{
    RecordKindInfo k{QStringLiteral("MadeDesignInfo"), QStringLiteral("DesignID"), QStringLiteral("DesignCode"),
                     NumberingKind::Design, Right::DesignAdd, Right::DesignEdit, Right::DesignDelete, Right::DesignEdit, {}};
    k.life = simpleRecordLife(k);
    // The default column names are dropped here because this table lacks them; quotationKind
    // leaves the same fields alone and so keeps the defaults.
    k.life.flagsColumn.clear();
    k.life.bits = {0, 0, 0, 0, 0};
    k.life.printDateColumn.clear();
    k.life.printManColumn.clear();
    k.life.printCountColumn.clear();
    k.life.checkManColumn.clear();
    k.life.checkDateColumn.clear();
    k.life.approves = lifecycle::Approves::SavedRows;
    k.life.caption = QStringLiteral("设计管理");
    return k;
}

} // namespace

const RecordKindInfo& recordKind(RecordKind kind)
{
    // Built at the first call and kept for the program's life, so callers may hold the reference.
    static const RecordKindInfo quotation = quotationKind();
    static const RecordKindInfo design = designKind();
    return kind == RecordKind::Quotation ? quotation : design;
}

// The checks run in a fixed order and stop at the first failure, so the operator sees one message
// and the focus goes to that box.
StepResult checkQuotation(const QuotationCheck& in)
{
    if (in.goodsCode <= 0) return StepResult::refuse(QStringLiteral("请选择商品信息!"), QStringLiteral("GoodsCode"));
    // a text that is no number is no price either: it would be stored empty
    if (!in.price) return StepResult::refuse(QStringLiteral("报价不能为空!"), QStringLiteral("BaoPrice"));
    // Tests whether a value is present, not its size: a quantity of 0 passes, a blank box does
    // not. The price is tested the same way.
    if (!in.quantity) return StepResult::refuse(QStringLiteral("报价数量不能为空!"), QStringLiteral("BaoNumber"));
    if (in.personText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择报价人员!"), QStringLiteral("SellMan"));
    if (in.departText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择部门!"), QStringLiteral("DepartID"));
    return StepResult::done();
}

// Texts are trimmed before the test, so a description of spaces alone is refused like an empty
// one.
StepResult checkDesign(const DesignCheck& in)
{
    if (in.goodsCode <= 0) return StepResult::refuse(QStringLiteral("请选择商品信息!"), QStringLiteral("GoodsCode"));
    if (in.description.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("设计描述不能为空!"), QStringLiteral("DesignNote"));
    if (in.personText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择设计人员!"), QStringLiteral("SellMan"));
    if (in.departText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择部门!"), QStringLiteral("DepartID"));
    return StepResult::done();
}

// Both sides are lowered, so "ab-1" finds "AB-1"; codes differing only in case would all be
// returned.
QString productLookupSql()
{
    return QStringLiteral("SELECT GoodsCode, SelfCode, GoodsName, Model FROM GoodsInfoList WHERE lower(SelfCode) = lower(:code)");
}

// The lock lasts only as long as the caller's transaction, so the header must be written in that
// same transaction.
StepResult lockForChange(RecordKind kind, int id, const Workstation& ws, const lifecycle::SeenState& seen, const HeaderValues& record)
{
    return lifecycle::lockForSave(recordKind(kind).life, id, ws, seen, record);
}

// Needs the id of a row already written, since the fallback number is the key itself; db must be
// the connection of the save.
QString assignNumber(RecordKind kind, int id, Connection& db)
{
    return lifecycle::assignNumber(recordKind(kind).life, id, db);
}

Result<QString> remove(RecordKind kind, int id, const Workstation& ws)
{
    lifecycle::AlongWith drawings;
    // For a quotation the callback stays empty and nothing else is deleted.
    if (kind == RecordKind::Design)
        drawings = [id](const lifecycle::KindRow&, Connection& db) {
            // Runs on the connection the life cycle passes in, so pictures and record go together
            // or not at all. Flag is needed beside FixNum, because another owner kind's picture
            // may carry the same number.
            db.execute(QStringLiteral("DELETE FROM ImgDataInfo WHERE Flag = 4 AND FixNum = :id"), {{QStringLiteral(":id"), id}});
            return StepResult::done();
        };
    // The refusal is returned before the row is touched, as a refused result holds no number to
    // read.
    const Result<lifecycle::KindRow> r = lifecycle::remove(recordKind(kind).life, id, ws, drawings);
    if (!r) return r.refusal();
    return r->number;
}

StepResult approveQuotation(int priceId, const Workstation& ws, const lifecycle::SeenState& seen)
{
    // The row that comes back is used only to tell success from refusal; a DbError passes through
    // to the caller.
    const Result<lifecycle::KindRow> r = lifecycle::approve(recordKind(RecordKind::Quotation).life, priceId, ws, seen);
    return r ? StepResult::done() : r.refusal();
}

} // namespace production
