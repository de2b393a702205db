/*
 * Keeps four kinds of document in the one table qtsk: other income, other expense, expense
 * application and reimbursement, told apart by InOutType. A profile per kind holds its rights,
 * texts, labels and list columns, and describes the table to the shared life cycle. The steps of
 * OtherDocuments hand that description to the lifecycle functions and pass in callbacks that save
 * the money, guard the offsets and write the log line, so a refusal in a callback refuses the
 * step. Approval and reversal come in pairs: a look that says whether a money form is needed, then
 * the step itself, which decides that again from the row it is given. Applications and claims of
 * one person are tied by a balance that a claim's offset may not exceed. Two list queries close
 * the file, one over the documents and one over the balances per person.
 */
#include "OtherDocuments.h"
#include "KeptRows.h"
#include "names/Documents.h"

#include "cash/CashTexts.h"
#include "cash/OtherMoney.h"
#include "db/Connection.h"
#include "db/DbError.h"

namespace accounts {

namespace {

using Columns = QVector<std::pair<QString, QString>>;

// The closing list columns shared by the four kinds. Which of the two persons comes first depends
// on the kind: zdFirst puts ZDManName before SellManName, and the headings come from the caller
// because each kind words them differently.
Columns tail(const QString& sellMan, const QString& zdMan, bool zdFirst)
{
    Columns c{{QStringLiteral("InoutName"), QStringLiteral("单据状态")}, {QStringLiteral("HongChong"), QStringLiteral("红冲")}};
    if (zdFirst) c << std::pair{QStringLiteral("ZDManName"), zdMan} << std::pair{QStringLiteral("SellManName"), sellMan};
    else c << std::pair{QStringLiteral("SellManName"), sellMan} << std::pair{QStringLiteral("ZDManName"), zdMan};
    c << std::pair{QStringLiteral("CheckManName"), QStringLiteral("审核人")} << std::pair{QStringLiteral("CheckDate"), QStringLiteral("审核日期")}
      << std::pair{QStringLiteral("PrintManName"), QStringLiteral("打印人")} << std::pair{QStringLiteral("PrintDate"), QStringLiteral("打印日期")}
      << std::pair{QStringLiteral("PrintNum"), QStringLiteral("打印次数")} << std::pair{QStringLiteral("Note"), QStringLiteral("备注")};
    return c;
}

// The kind as the shared life cycle lives it. Every refusal keeps the family's words; a
// change clears the printed bit and keeps the print date, so only the bit counts as printed,
// and each print names its printer and time. The log lines name the amount and are written
// by the family's steps.
lifecycle::DocKind otherDocLife(const OtherDocProfile& p)
{
    // Copies the kind, numbering, rights and caption out of p, so both profile builders call it as
    // their last step; a value put into p after that would not reach p.life.
    lifecycle::DocKind d;
    d.table = QStringLiteral("qtsk");
    d.key = QStringLiteral("SkRecnum");
    d.kindColumn = QStringLiteral("InOutType");
    d.kindValue = int(p.kind);
    d.numberColumn = QStringLiteral("Skcode");
    d.numbering = int(p.numbering);
    d.flagsColumn = QStringLiteral("InOutFlags");
    d.bits.printed = otherflag::Printed;
    d.bits.approved = otherflag::Approved;
    d.bits.reversed = otherflag::Reversed;
    d.editClears = otherflag::Printed;
    d.printMarks = lifecycle::PrintMarks::EachWritten;
    // The columns the steps below read from a life cycle row: amountOf() takes one of the two
    // amounts, and the offset guard takes SellMan and SKMoneys.
    d.rowColumns = {QStringLiteral("SKMoneys"), QStringLiteral("SjbxMoneys"), QStringLiteral("SellMan")};
    d.rights.add = p.add;
    d.rights.edit = p.edit;
    d.rights.remove = p.remove;
    d.rights.print = p.print;
    d.rights.approve = p.approve;
    d.rights.reverse = p.reverse;
    d.caption = p.caption;
    lifecycle::KindTexts& t = d.texts;
    t.gone = othertext::Gone;
    t.approvedNoChange = othertext::ApprovedNoEdit;
    t.approvedAlready = othertext::AlreadyApproved;
    t.notPrinted = othertext::NotPrinted;
    t.approvedNoDelete = othertext::ApprovedNoDelete;
    t.notApproved = othertext::NotApproved;
    t.reversedAlready = othertext::AlreadyReversed;
    // One wording serves all six rights, so the chain assigns the same text to each.
    t.noRightAdd = t.noRightEdit = t.noRightRemove = t.noRightPrint = t.noRightApprove = t.noRightReverse = othertext::NoRight;
    return d;
}

// Builds the profile of the two kinds that carry a document type. The word w runs through the
// labels, so for income the number, content, amount, date and method labels all start with 收款, for
// expense with 付款. noZdMan stays empty here because check() asks for ZDMan only in the kinds
// without a document type.
OtherDocProfile incomeOrExpense(bool income)
{
    const QString w = income ? QStringLiteral("收款") : QStringLiteral("付款");
    OtherDocProfile p{};
    p.kind = income ? OtherDocKind::Income : OtherDocKind::Expense;
    p.caption = income ? QStringLiteral("其他收入") : QStringLiteral("其他费用");
    p.numbering = income ? NumberingKind::OtherIncome : NumberingKind::OtherExpense;
    p.nameList = income ? 8 : 9;
    // Decides more than a column: check() then demands Danjutype and lets ZDMan be blank, and
    // save() writes Danjutype instead of NULL.
    p.hasDocType = true;
    if (income) {
        p.add = Right::OtherIncomeAdd, p.edit = Right::OtherIncomeEdit, p.remove = Right::OtherIncomeDelete;
        p.print = Right::OtherIncomePrint, p.approve = Right::OtherIncomeApprove, p.reverse = Right::OtherIncomeReverse;
    } else {
        p.add = Right::OtherExpenseAdd, p.edit = Right::OtherExpenseEdit, p.remove = Right::OtherExpenseDelete;
        p.print = Right::OtherExpensePrint, p.approve = Right::OtherExpenseApprove, p.reverse = Right::OtherExpenseReverse;
    }
    p.gridKey = income ? QStringLiteral("DBGrid1_qtsr") : QStringLiteral("DBGrid1_qtfee");
    p.templateName = p.caption + QStringLiteral("单");
    p.exportTitle = p.caption + QStringLiteral("表");
    // Income and expense share this setting; moneyWith() reads it to decide whether approval and
    // reversal move money.
    p.moneyParam = SysParam::OtherIncomeApprovalOpensMoneyForm;
    // Picks the receipt or the payment side of OtherMoney, both for saving the money and for
    // summing what was saved.
    p.receives = income;
    // Both kinds share this source kind, so the money side is what tells them apart;
    // OtherDocKindOfMoney() relies on that when it goes back from money to document.
    p.syType = moneysource::OtherIncomeExpense;
    p.approveNote = income ? QStringLiteral("其他收入收款") : QStringLiteral("其他费用付款");
    p.reverseNote = income ? QStringLiteral("其他收入红冲收款") : QStringLiteral("其他费用红冲付款");
    p.moneyCancelled = income ? QStringLiteral("收款保存出错, 请检查原因！") : QStringLiteral("付款保存取消, 如需操作请重新保存！");
    p.moneyMenu = income ? cashtext::OtherReceipt : cashtext::Payment;
    p.moneyDiffers = income ? QStringLiteral("收款金额与单据不符，请重新操作！") : QStringLiteral("付款金额与单据不符，请重新操作！");
    p.numberLabel = w + QStringLiteral("单号");
    p.nameLabel = income ? QStringLiteral("收款名称") : QStringLiteral("费用名称");
    p.contentLabel = w + QStringLiteral("内容");
    p.amountLabel = w + QStringLiteral("金额");
    p.dateLabel = w + QStringLiteral("日期");
    p.sellManLabel = QStringLiteral("经 办 人");
    p.zdManLabel = income ? QStringLiteral("收 款 人") : QStringLiteral("付 款 人");
    p.methodLabel = w + QStringLiteral("方式");
    // The refusal texts are put together from the labels, so the labels have to be set above them:
    // for expense this gives 费用名称不能为空!.
    p.noName = p.nameLabel + QStringLiteral("不能为空!");
    p.noSellMan = QStringLiteral("经办人不能为空!");
    p.badAmount = p.amountLabel + QStringLiteral("输入不正确!");
    p.noMethod = p.methodLabel + QStringLiteral("不能为空!");
    p.firstDate = QStringLiteral("制单日期");
    p.filterName = income ? QStringLiteral("收入名称") : QStringLiteral("费用名称");
    p.filterContent = p.contentLabel;
    p.filterNumber = p.numberLabel;
    p.filterSellMan = QStringLiteral("经办人");
    p.filterZdMan = income ? QStringLiteral("收款人") : QStringLiteral("付款人");
    p.columns = {{QStringLiteral("InOutDate"), QStringLiteral("制单日期")}, {QStringLiteral("Skcode"), p.numberLabel},
                 {QStringLiteral("SKtite"), p.nameLabel},                  {QStringLiteral("SkNote"), p.contentLabel},
                 {QStringLiteral("SKMoneys"), p.amountLabel},              {QStringLiteral("DepartName"), QStringLiteral("部门")},
                 {QStringLiteral("DanjutypeName"), QStringLiteral("单据类型")}, {QStringLiteral("SKtypeName"), p.methodLabel}};
    p.columns << tail(QStringLiteral("经办人"), p.filterZdMan, true);
    // Has to stay last, since the life cycle description is copied from the fields filled above.
    p.life = otherDocLife(p);
    return p;
}

// Builds the profile of the two staff kinds, where w is 报销 for a claim and 申请 for an application.
// Both pay out, so receives is false for both, and neither has a document type. Unlike income and
// expense, each has its own source kind for money, so the side is not needed to tell them apart.
OtherDocProfile applicationOrClaim(bool claim)
{
    const QString w = claim ? QStringLiteral("报销") : QStringLiteral("申请");
    OtherDocProfile p{};
    p.kind = claim ? OtherDocKind::Reimbursement : OtherDocKind::Application;
    p.caption = QStringLiteral("费用") + w;
    p.numbering = claim ? NumberingKind::ExpenseClaim : NumberingKind::ExpenseRequest;
    p.nameList = claim ? 21 : 20;
    p.hasDocType = false;
    if (claim) {
        p.add = Right::ExpenseClaimAdd, p.edit = Right::ExpenseClaimEdit, p.remove = Right::ExpenseClaimDelete;
        p.print = Right::ExpenseClaimPrint, p.approve = Right::ExpenseClaimApprove, p.reverse = Right::ExpenseClaimReverse;
    } else {
        p.add = Right::ExpenseRequestAdd, p.edit = Right::ExpenseRequestEdit, p.remove = Right::ExpenseRequestDelete;
        p.print = Right::ExpenseRequestPrint, p.approve = Right::ExpenseRequestApprove, p.reverse = Right::ExpenseRequestReverse;
    }
    p.gridKey = claim ? QStringLiteral("DBGrid1_FeeBaoxiao") : QStringLiteral("DBGrid1_FeeShenqing");
    p.templateName = p.caption + QStringLiteral("单");
    p.exportTitle = p.caption + QStringLiteral("表");
    p.moneyParam = SysParam::ExpenseApprovalOpensPayment;
    p.receives = false;
    p.syType = claim ? moneysource::ExpenseReimbursement : moneysource::ExpenseApplication;
    p.approveNote = p.caption + QStringLiteral("付款");
    p.reverseNote = p.caption + QStringLiteral("红冲付款");
    p.moneyCancelled = QStringLiteral("付款保存取消, 如需操作请重新保存！");
    p.moneyMenu = cashtext::Payment;
    p.moneyDiffers = QStringLiteral("付款金额与单据不符，请重新操作！");
    // The edit label speaks of the payment number, while the list and its filter use filterNumber
    // below, which is 报销单号 or 申请单号. The two are kept apart on purpose of wording; changing one
    // does not change the other.
    p.numberLabel = QStringLiteral("付款单号");
    p.nameLabel = w + QStringLiteral("名称");
    p.contentLabel = w + QStringLiteral("内容");
    p.amountLabel = w + QStringLiteral("金额");
    p.dateLabel = w + QStringLiteral("日期");
    p.sellManLabel = claim ? QStringLiteral("报 销 人") : QStringLiteral("申 请 人");
    p.zdManLabel = QStringLiteral("经 办 人");
    p.methodLabel = QStringLiteral("付款方式");
    p.noName = p.nameLabel + QStringLiteral("不能为空!");
    p.noSellMan = w + QStringLiteral("人不能为空!");
    // Set only for these kinds, because check() refuses a blank ZDMan here.
    p.noZdMan = QStringLiteral("经办人不能为空!");
    p.badAmount = p.amountLabel + QStringLiteral("输入不正确!");
    p.noMethod = QStringLiteral("付款方式不能为空!");
    p.firstDate = p.dateLabel;
    p.filterName = p.nameLabel;
    p.filterContent = p.contentLabel;
    p.filterNumber = w + QStringLiteral("单号");
    p.filterSellMan = w + QStringLiteral("人");
    p.filterZdMan = QStringLiteral("经办人");
    p.columns = {{QStringLiteral("InOutDate"), p.dateLabel}, {QStringLiteral("Skcode"), p.filterNumber},
                 {QStringLiteral("SKtite"), p.nameLabel},   {QStringLiteral("SkNote"), p.contentLabel},
                 {QStringLiteral("SKMoneys"), p.amountLabel}};
    // Only a claim has an offset and an actual amount, so the two columns are added right after
    // the claimed amount and before the department.
    if (claim)
        p.columns << std::pair{QStringLiteral("DikouMoneys"), QStringLiteral("抵扣申请")}
                  << std::pair{QStringLiteral("SjbxMoneys"), QStringLiteral("实报金额")};
    p.columns << std::pair{QStringLiteral("DepartName"), QStringLiteral("部门")}
              << std::pair{QStringLiteral("SKtypeName"), QStringLiteral("付款方式")};
    // the reimbursement list names its claimant as the application list does
    p.columns << tail(QStringLiteral("申请人"), QStringLiteral("经办人"), false);
    p.life = otherDocLife(p);
    return p;
}

// The kind (%4) is filled in per list.
const QString kDisplay = QStringLiteral(
    "SELECT a.*, a.xmin::text AS RowVersion,"
    " CASE WHEN %1 THEN '未打印' ELSE '已打印' END || CASE WHEN %2 THEN '未审核' ELSE '已审核' END"
    " AS InoutName,"
    " CASE WHEN %3 THEN '红冲单' END AS HongChong,"
    " t.SBValues AS DanjutypeName, m.SBValues AS SKtypeName, p1.C_name AS ZDManName, p2.C_name AS SellManName,"
    " p3.C_name AS CheckManName, p4.C_name AS PrintManName, c.ClientName, d.DepartName"
    " FROM qtsk a"
    " LEFT JOIN SBItemValue t ON t.ItemID = 10 AND t.ValueOrder = a.Danjutype"
    " LEFT JOIN SBItemValue m ON m.ItemID = 11 AND m.ValueOrder = a.SKtype"
    " LEFT JOIN DepartPeson p1 ON p1.C_code = a.ZDMan"
    " LEFT JOIN DepartPeson p2 ON p2.C_code = a.SellMan"
    " LEFT JOIN DepartPeson p3 ON p3.C_code = a.CheckMan"
    " LEFT JOIN DepartPeson p4 ON p4.C_code = a.PrintMan"
    " LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID"
    " LEFT JOIN Department d ON d.DepartID = a.DepartID"
    " WHERE a.InOutType = %4")
    .arg(flagsClear("a.InOutFlags", otherflag::Printed), flagsClear("a.InOutFlags", otherflag::Approved),
         flagsSet("a.InOutFlags", otherflag::Reversed));

// A claimant's offsets and the applications they are offset against change one workstation
// at a time: a claim that offsets and every step that takes from his applications take this
// lock before they read his balance, so that neither slips past the other's test.
void lockOffsets(Connection& db, const QString& staff)
{
    // A transaction-level advisory lock: PostgreSQL holds it until the transaction ends, so the
    // caller must already be inside one for the lock to cover its later reads and writes. The code
    // is trimmed so that the same person gives the same key with or without blanks. Two codes with
    // the same hash would merely wait for each other.
    db.execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qtsk-offset:' || :s))"), {{QStringLiteral(":s"), staff.trimmed()}});
}

} // namespace

// Profiles are built once, at the first call, and live until the program ends, so the returned
// reference stays valid. The array is indexed by the number of the kind, so its order must follow
// the enum: income, expense, application, claim. A number outside 0 to 3 is pulled to the nearest
// end, so 7 gives the claim profile.
const OtherDocProfile& OtherDocProfile::of(OtherDocKind kind)
{
    static const OtherDocProfile profiles[] = {incomeOrExpense(true), incomeOrExpense(false), applicationOrClaim(false),
                                               applicationOrClaim(true)};
    return profiles[std::clamp(int(kind), 0, 3)];
}

// Keeps an empty box apart from a bad one: blank text is an offset of zero, while text that does
// not parse gives nullopt, which check() refuses for a claim with BadOffset.
std::optional<Currency> OtherDocInput::offset() const
{
    const QString t = DikouText.trimmed();
    if (t.isEmpty()) return Currency();
    return Currency::parseTyped(t);
}

// What is really paid out on a claim: the claimed amount less the offset. A claim of 500 with 200
// offset gives 300. A missing value counts as zero on either side.
Currency ReimbursementActual(const std::optional<Currency>& claim, const std::optional<Currency>& offset)
{
    Currency s;
    if (claim) s += *claim;
    if (offset) s -= *offset;
    return s;
}

OtherDocuments::OtherDocuments(OtherDocKind kind, Workstation env)
    : kind_(kind), profile_(OtherDocProfile::of(kind)), env_(std::move(env))
{
}

// What a person's applications still leave to offset: the sum of his applications less the offsets
// of his claims. Applications of 1000 and 500 with a claim that offsets 300 give 1200. No state is
// tested, so a document counts from the moment it is saved, and a reversed one is cancelled by its
// negated copy. The document named by except is left out.
Currency OtherDocuments::openApplicationBalance(const QString& staff, int except) const
{
    return Currency::fromVariant(env_.connection().scalar(
        QStringLiteral("SELECT coalesce(sum(CASE WHEN InOutType = 2 THEN SKMoneys ELSE -coalesce(DikouMoneys, 0) END), 0)"
                       " FROM qtsk WHERE SellMan = :s AND InOutType IN (2, 3) AND SkRecnum <> :e"),
        {{QStringLiteral(":s"), staff}, {QStringLiteral(":e"), except}}));
}

// Guards an application step that takes lowered away from the applicant. The balance is read while
// the application still counts in full and lowered is taken off by hand, so the call belongs
// before the write; after it the amount would be taken off twice. With 1000 applied for and 600
// offset the balance is 400: lowering by 300 leaves 100 and passes, by 500 leaves -100 and is
// refused.
StepResult OtherDocuments::keepOffsetsCovered(Connection& db, const QString& staff, Currency lowered, const QString& step) const
{
    // Other kinds, and an application that stays the same or grows, cannot uncover an offset, so
    // they pass without taking the lock.
    if (kind_ != OtherDocKind::Application || lowered <= Currency() || staff.trimmed().isEmpty()) return StepResult::done();
    lockOffsets(db, staff);
    const Currency after = openApplicationBalance(staff.trimmed()) - lowered;
    if (!after.isNegative()) return StepResult::done();
    // Needed for the message alone. The first name is taken should the code occur more than once,
    // and the code itself stands in when there is no name.
    const QString name = db.scalar(QStringLiteral("SELECT C_name FROM DepartPeson WHERE C_code = :s ORDER BY C_name LIMIT 1"),
                                   {{QStringLiteral(":s"), staff.trimmed()}})
                             .toString();
    return StepResult::refuse(othertext::OffsetsExceedApplications.arg(name.isEmpty() ? staff.trimmed() : name, step, after.toString(2)));
}

// Tests in a fixed order and stops at the first failure, naming the field to focus. save() runs it
// again inside its transaction, after the locks, so that the balance it reads for a claim cannot
// be changed by another workstation's offset step before the write.
StepResult OtherDocuments::check(const OtherDocInput& in) const
{
    const bool staffKinds = !profile_.hasDocType;
    if (in.SKtite.trimmed().isEmpty()) return StepResult::refuse(profile_.noName, QStringLiteral("SKtite"));
    if (in.DepartID <= 0) return StepResult::refuse(othertext::NoDepartment, QStringLiteral("CMBDepartID"));
    if (profile_.hasDocType && in.Danjutype < 0) return StepResult::refuse(othertext::NoDocType, QStringLiteral("Danjutype"));
    if (in.SellMan.trimmed().isEmpty()) return StepResult::refuse(profile_.noSellMan, QStringLiteral("SellMan"));
    if (staffKinds && in.ZDMan.trimmed().isEmpty()) return StepResult::refuse(profile_.noZdMan, QStringLiteral("ZDMan"));
    // An amount that could not be read arrives as nullopt. This must come before the limit test
    // and the offset test, which both dereference it.
    if (!in.SKMoneys) return StepResult::refuse(profile_.badAmount, QStringLiteral("SKMoneys"));
    if (!in.SKMoneys->withinLimit()) return StepResult::refuse(Currency::beyondLimitText(profile_.amountLabel), QStringLiteral("SKMoneys"));
    if (in.SKtype < 0) return StepResult::refuse(profile_.noMethod, QStringLiteral("SKtype"));
    if (kind_ == OtherDocKind::Reimbursement) {
        const std::optional<Currency> off = in.offset();
        if (!off || off->isNegative()) return StepResult::refuse(othertext::BadOffset, QStringLiteral("DikouMoneys"));
        // An offset equal to the claim is allowed and leaves nothing to pay; 600 against a claim
        // of 500 is refused. Since a blank offset counts as zero, a claim below zero is refused
        // here too.
        if (*off > *in.SKMoneys) return StepResult::refuse(othertext::OffsetAboveClaim, QStringLiteral("DikouMoneys"));
        if (!off->isZero()) {
            // The claim being changed is left out, or its own earlier offset would count against
            // it. With 1000 applied for and 400 already offset by this claim, raising it to 700 is
            // tested against 1000 and passes; counting itself, the balance would be 600 and the
            // change refused.
            const Currency open = openApplicationBalance(in.SellMan.trimmed(), in.SkRecnum);
            if (*off > open)
                return StepResult::refuse(othertext::OffsetAboveBalance + open.toString(2), QStringLiteral("DikouMoneys"));
        }
    }
    return StepResult::done();
}

// Finds the document kind behind a money row. The side matters just for the source kind that
// income and expense share; any other number, such as that of free-standing money, belongs to no
// document and gives nullopt.
std::optional<OtherDocKind> OtherDocKindOfMoney(int sourceKind, bool receipt)
{
    switch (sourceKind) {
    case moneysource::OtherIncomeExpense: return receipt ? OtherDocKind::Income : OtherDocKind::Expense;
    case moneysource::ExpenseApplication: return OtherDocKind::Application;
    case moneysource::ExpenseReimbursement: return OtherDocKind::Reimbursement;
    default: return std::nullopt;
    }
}

// The amount that money has to match. For a claim it is the actual amount, not the claimed one:
// 500 claimed with 200 offset moves 300. The other kinds use SKMoneys.
Currency OtherDocuments::amountOf(const lifecycle::KindRow& row) const
{
    const lifecycle::DocKind& k = profile_.life;
    return Currency::fromVariant(row.value(k, kind_ == OtherDocKind::Reimbursement ? QStringLiteral("SjbxMoneys") : QStringLiteral("SKMoneys")));
}

// Makes a callback that writes the log line as part of a life cycle step and never refuses. It
// captures this, so it must not outlive the object; the callers here use it up within the same
// call.
lifecycle::AlongWith OtherDocuments::logged(const QString& step) const
{
    return [this, step](const lifecycle::KindRow& row, Connection&) {
        log(step, row.number, amountOf(row));
        return StepResult::done();
    };
}

// Gives lines such as 审核费用报销单号：N1 金额：300.00, filed under the kind's caption. The caption stands
// between the step and the number, so step is passed as the bare verb.
void OtherDocuments::log(const QString& step, const QString& number, Currency amount) const
{
    env_.writeLog(profile_.caption, step + profile_.caption + QStringLiteral("单号：") + number + QStringLiteral(" 金额：")
                                        + amount.toString(2));
}

// Saves a new document (SkRecnum zero or below) or a changed one in a single transaction: locks,
// checks, row, number, log line and, if asked, the print marks. Each refusal returns before the
// commit at the end, so a document is not kept without its number or the print marks that were
// asked for.
Result<SavedOtherDoc> OtherDocuments::save(const OtherDocInput& in, bool markPrinted) const
{
    const lifecycle::DocKind& k = profile_.life;
    // Tested before the transaction opens, so that someone without the print right is turned away
    // before any lock or write.
    if (markPrinted && !env_.right(profile_.print)) return Result<SavedOtherDoc>::refuse(othertext::NoRight);
    Connection& db = env_.connection();
    Transaction t(db);
    // one claimant's offsets are checked against his balance one workstation at a time
    if (kind_ == OtherDocKind::Reimbursement) lockOffsets(db, in.SellMan);
    // Besides locking, this yields the row as stored, which is needed below for the former
    // applicant, the former amount and the flags. The department and partner being saved are
    // handed over along with the state the user saw.
    const Result<lifecycle::KindRow> locked = lifecycle::lockForSave(k, in.SkRecnum, env_, in.seen,
                                                                        HeaderValues::of({{QStringLiteral("DepartID"), in.DepartID},
                                                                                          {QStringLiteral("ClientID"), in.ClientID}}));
    if (!locked) return locked.refusal();
    // Runs after the locks on purpose: the balance it compares with must still hold when the row
    // is written. Past this line SKMoneys is known to have a value, which the dereferences below
    // depend on.
    if (StepResult r = check(in); !r) return r;
    // an application changed to less, or to another applicant, takes what it had from its
    // applicant: never below what his claims have offset
    if (in.SkRecnum > 0) {
        // Compares with the stored row, not with what the dialog showed. An application of 1000
        // changed to 700 for the same person lowers his balance by 300; moved to another person it
        // takes the whole 1000 from the former one. For the other kinds the guard returns at once.
        const QString applicant = locked->value(k, QStringLiteral("SellMan")).toString().trimmed();
        const Currency had = Currency::fromVariant(locked->value(k, QStringLiteral("SKMoneys")));
        const Currency lowered = applicant == in.SellMan.trimmed() ? had - *in.SKMoneys : had;
        if (StepResult r = keepOffsetsCovered(db, applicant, lowered, QStringLiteral("修改")); !r) return r;
    }
    // the persons chosen stay on the staff list until the document commits
    const struct {
        const QString& code;
        const QString& label;
        const QString& shown;
        const char* box;
    } persons[] = {{in.SellMan, profile_.sellManLabel, in.SellManText, "SellMan"}, {in.ZDMan, profile_.zdManLabel, in.ZDManText, "ZDMan"}};
    // The label is stripped of its layout blanks for the message, so 经 办 人 is passed as 经办人. box
    // names the field to focus.
    for (const auto& p : persons)
        if (StepResult kept = keepRowByCode(db, KeptRow::staff(), p.code.trimmed(), p.label.simplified().remove(QLatin1Char(' ')), p.shown,
                                            QLatin1String(p.box));
            !kept)
            return kept;

    const bool claim = kind_ == OtherDocKind::Reimbursement;
    const Currency actual = ReimbursementActual(in.SKMoneys, in.offset());
    const std::optional<Currency> off = in.offset();
    // A blank ZDMan gets past check() just for income and expense; the operator who saves is then
    // entered.
    const QString zd = in.ZDMan.trimmed().isEmpty() ? env_.operatorId : in.ZDMan.trimmed();
    // Shared by the update and the insert. Fields that do not apply to the kind go in as NULL, and
    // so do an offset or an actual amount of zero: a claim of 500 fully offset stores 500 in
    // DikouMoneys and NULL in SjbxMoneys. The partner is missing here because only the insert
    // writes it.
    const SqlParams values{
        {QStringLiteral(":date"), in.InOutDate.isValid() ? QVariant(in.InOutDate) : QVariant()},
        {QStringLiteral(":tite"), in.SKtite.trimmed()},
        {QStringLiteral(":sknote"), in.SkNote.trimmed()},
        {QStringLiteral(":money"), in.SKMoneys->toVariant()},
        {QStringLiteral(":dikou"), claim && off && !off->isZero() ? off->toVariant() : QVariant()},
        {QStringLiteral(":sjbx"), claim && !actual.isZero() ? actual.toVariant() : QVariant()},
        {QStringLiteral(":dtype"), profile_.hasDocType && in.Danjutype >= 0 ? QVariant(in.Danjutype) : QVariant()},
        {QStringLiteral(":sktype"), in.SKtype >= 0 ? QVariant(in.SKtype) : QVariant()},
        {QStringLiteral(":depart"), in.DepartID > 0 ? QVariant(in.DepartID) : QVariant()},
        {QStringLiteral(":sell"), in.SellMan.trimmed()},
        {QStringLiteral(":zd"), zd},
        {QStringLiteral(":note"), in.Note.trimmed()},
        {QStringLiteral(":type"), int(kind_)},
    };
    SavedOtherDoc s;
    // Reports and logs the same figure that amountOf() later reads from the row: the actual amount
    // for a claim, the entered one otherwise.
    s.amount = claim ? actual : *in.SKMoneys;
    if (in.SkRecnum > 0) {
        SqlParams p = values;
        p.add(QStringLiteral(":r"), in.SkRecnum);
        // the partner stays as it was; a changed document is printed again before approval
        p.add(QStringLiteral(":flags"), lifecycle::editedFlags(k, locked->flags));
        // ClientID and Skcode are left out of the update, so neither is touched by it.
        db.execute(QStringLiteral("UPDATE qtsk SET InOutDate = :date, SKtite = :tite, SkNote = :sknote, SKMoneys = :money,"
                                  " DikouMoneys = :dikou, SjbxMoneys = :sjbx, Danjutype = :dtype, SKtype = :sktype,"
                                  " DepartID = :depart, SellMan = :sell, ZDMan = :zd, Note = :note, InOutType = :type,"
                                  " InOutFlags = :flags WHERE SkRecnum = :r"),
                   p);
        s.SkRecnum = in.SkRecnum;
    } else {
        SqlParams p = values;
        p.add(QStringLiteral(":client"), in.ClientID > 0 ? QVariant(in.ClientID) : QVariant());
        // The number is not part of the insert, because assigning it takes the record id that
        // RETURNING brings back.
        s.SkRecnum = db.scalar(QStringLiteral("INSERT INTO qtsk (InOutDate, SKtite, SkNote, SKMoneys, DikouMoneys, SjbxMoneys,"
                                              " Danjutype, SKtype, DepartID, SellMan, ZDMan, Note, InOutType, ClientID) VALUES"
                                              " (:date, :tite, :sknote, :money, :dikou, :sjbx, :dtype, :sktype, :depart, :sell,"
                                              " :zd, :note, :type, :client) RETURNING SkRecnum"),
                               p)
                          .toInt();
    }
    // Follows the write since a new document has its id only now. It is called for changed
    // documents as well.
    s.Skcode = lifecycle::assignNumber(k, s.SkRecnum, db);
    log(QStringLiteral("保存"), s.Skcode, s.amount);
    // 保存打印: the printer was chosen before; the marks join the save
    if (markPrinted)
        if (const Result<lifecycle::KindRow> p = lifecycle::markPrinted(k, s.SkRecnum, env_, {}, logged(QStringLiteral("打印"))); !p)
            return p.refusal();
    // The one point where the save becomes lasting; it also ends the offset lock, which is why
    // nothing that depends on the balance may come later.
    t.commit();
    return s;
}

// Marks a stored document as printed and logs it. The marks, the right and the refusals come from
// the life cycle; the amount returned is read from the row it hands back.
Result<SavedOtherDoc> OtherDocuments::markPrinted(int SkRecnum) const
{
    const Result<lifecycle::KindRow> r = lifecycle::markPrinted(profile_.life, SkRecnum, env_, {}, logged(QStringLiteral("打印")));
    if (!r) return r.refusal();
    return SavedOtherDoc{SkRecnum, r->number, amountOf(*r)};
}

// Money moves only if the kind's setting is 1 and there is an amount. A claim of 500 fully offset
// has nothing to pay, so it is approved without a money form. Negative amounts count too, which
// reversals need.
bool OtherDocuments::moneyWith(Currency amount) const { return env_.parameter(profile_.moneyParam) == 1 && !amount.isZero(); }

// Sums on the side the kind uses. That matters for income and expense, which share a source kind
// and would otherwise not be told apart.
Currency OtherDocuments::moneySaved(int SkRecnum) const
{
    const OtherMoney side(profile_.receives ? OtherMoney::Side::Receipt : OtherMoney::Side::Payment, env_);
    return side.savedFor(profile_.syType, SkRecnum);
}

// Ties the operator's money row to the document and saves it. Source kind, record id and number
// are overwritten, so whatever the form held there has no effect. It is called from within the
// approval and reversal callbacks, where amount was worked out from the data of that moment.
Result<SavedMoney> OtherDocuments::saveMoney(const MoneyRow& money, int fixNum, const QString& number, Currency amount) const
{
    MoneyRow r = money;
    r.SyType = profile_.syType;
    r.FixNum = fixNum;
    r.CarCode = number;
    // The split may be the operator's choice, the total may not: for a document of 300 a row of
    // 299, or one without a total, is refused.
    if (!r.SumMoneys || *r.SumMoneys != amount) return StepResult::refuse(profile_.moneyDiffers);
    const OtherMoney side(profile_.receives ? OtherMoney::Side::Receipt : OtherMoney::Side::Payment, env_);
    // Comes after the source fields are set, because OtherMoney treats free-standing rows and
    // document rows differently. The pass then carries the step's amount, without which money of a
    // document is refused.
    if (StepResult c = side.check(r); !c) return c;
    return side.save(r, profile_.moneyMenu, OtherMoney::DocumentStepPass(amount));
}

// Looks without approving: tells the caller the amount and whether to open the money form. seen
// travels back in the result so that approve() can be given the same state; approve() works out
// the rest anew.
Result<OtherDocMoneyStep> OtherDocuments::approval(int SkRecnum, const lifecycle::SeenState& seen) const
{
    const Result<lifecycle::KindRow> r = lifecycle::approvable(profile_.life, SkRecnum, env_, seen);
    if (!r) return r.refusal();
    const Currency amount = amountOf(*r);
    return OtherDocMoneyStep{SkRecnum, r->number, amount, moneyWith(amount), std::nullopt, seen};
}

// The callback does the kind's own part of the approval, and a refusal in it comes back as the
// refusal of the whole. step is filled by reference inside the callback and returned only when the
// life cycle step has succeeded.
Result<OtherDocMoneyStep> OtherDocuments::approve(int SkRecnum, const lifecycle::SeenState& seen, const std::optional<MoneyRow>& money) const
{
    OtherDocMoneyStep step;
    const Result<lifecycle::KindRow> r =
        lifecycle::approve(profile_.life, SkRecnum, env_, seen, [&](const lifecycle::KindRow& row, Connection&) -> StepResult {
            // Taken from the row as the life cycle read it, not from the earlier approval() call,
            // as the amount or the setting may have changed while the form was open.
            const Currency amount = amountOf(row);
            step = OtherDocMoneyStep{SkRecnum, row.number, amount, moneyWith(amount), std::nullopt, seen};
            // the money the kind asks for comes with the approval, or there is no approval
            if (step.openMoneyForm && !money) return StepResult::refuse(profile_.moneyCancelled);
            // The opposite case: a money row came although none is called for, for instance
            // because the setting was switched off meanwhile. It is refused instead of being
            // dropped silently.
            if (!step.openMoneyForm && money) return StepResult::refuse(profile_.moneyDiffers);
            if (money) {
                const Result<SavedMoney> m = saveMoney(*money, SkRecnum, row.number, amount);
                if (!m) return m.refusal();
                step.money = *m;
            }
            // Written after the money, so a refused payment leaves no approval line.
            log(QStringLiteral("审核"), row.number, amount);
            return StepResult::done();
        });
    if (!r) return r.refusal();
    return step;
}

// The look before reverse(). It offers the negative of what was saved, not of the document's
// amount: 300 paid gives -300, nothing paid gives zero and thus no money form.
Result<OtherDocMoneyStep> OtherDocuments::reversal(int SkRecnum) const
{
    const Result<lifecycle::KindRow> r = lifecycle::reversible(profile_.life, SkRecnum, env_);
    if (!r) return r.refusal();
    const Currency back = -moneySaved(SkRecnum);
    return OtherDocMoneyStep{SkRecnum, r->number, back, moneyWith(back), std::nullopt, {}};
}

// Sets the reversed state through the life cycle and, in the callback, writes a negated copy of
// the document and the money that goes back. The order inside matters: money decision, offset
// guard, copy, then money, because the guard must read the balance before the copy lowers it and
// the money row needs the copy's id and number.
Result<OtherDocMoneyStep> OtherDocuments::reverse(int SkRecnum, const std::optional<MoneyRow>& money) const
{
    OtherDocMoneyStep step;
    const Result<lifecycle::KindRow> r =
        lifecycle::reverse(profile_.life, SkRecnum, env_, [&](const lifecycle::KindRow& row, Connection& db) -> StepResult {
            // what the approval moved, as it stands under the document's lock (money of a
            // document is saved under it too): a reversal gives back that, and nothing of a
            // document that was approved without money
            const Currency back = -moneySaved(SkRecnum);
            const bool withMoney = moneyWith(back);
            // Both mismatches are refused before anything is inserted: money is needed but none
            // was given, or money was given where nothing is to go back.
            if (withMoney && !money) return StepResult::refuse(profile_.moneyCancelled);
            if (!withMoney && money) return StepResult::refuse(profile_.moneyDiffers);
            // a reversed application no longer covers what has been offset against it
            if (StepResult r = keepOffsetsCovered(db, row.value(profile_.life, QStringLiteral("SellMan")).toString(),
                                                  Currency::fromVariant(row.value(profile_.life, QStringLiteral("SKMoneys"))),
                                                  QStringLiteral("红冲"));
                !r)
                return r;
            // the negated copy, read after the reversed bit is set, so it carries that bit too
            SqlResult c = db.run(QStringLiteral(
                                     "INSERT INTO qtsk (Skcode, InOutDate, SKtite, SkNote, SKMoneys, SellMan, ZDMan, Note, DepartID,"
                                     " ClientID, InOutType, InOutFlags, CheckMan, CheckDate, Danjutype, SKtype, DikouMoneys, SjbxMoneys)"
                                     " SELECT Skcode || '-HC', InOutDate, SKtite, SkNote, -SKMoneys, SellMan, :op, Note, DepartID,"
                                     " ClientID, InOutType, InOutFlags, CheckMan, CheckDate, Danjutype, SKtype, -DikouMoneys, -SjbxMoneys"
                                     " FROM qtsk WHERE SkRecnum = :r RETURNING SkRecnum, Skcode"),
                                 {{QStringLiteral(":op"), env_.operatorId}, {QStringLiteral(":r"), SkRecnum}});
            // The copy is made by INSERT ... SELECT, which returns no row if the source row is not
            // found. Throwing keeps the step from going on without a copy. A claim of 500 with 200
            // offset and 300 actual is copied as -500, -200 and -300, so sums over both come to
            // zero.
            if (!c.next()) throw DbError(DbError::Statement, QStringLiteral("reversal copy not written"));
            const int copy = c.value(0).toInt();
            const QString copyNumber = c.value(1).toString().trimmed();
            // The result carries the copy's record id but the number of the document that was
            // reversed; the money below is saved under the copy's own id and number, the one
            // ending in -HC.
            step = OtherDocMoneyStep{copy, row.number, back, withMoney, std::nullopt, {}};
            if (money) {
                const Result<SavedMoney> m = saveMoney(*money, copy, copyNumber, back);
                if (!m) return m.refusal();
                step.money = *m;
            }
            // Logs the document's own amount negated, which may differ from back: a document of
            // 500 approved without money logs -500 while back is zero.
            log(QStringLiteral("红冲"), row.number, -amountOf(row));
            return StepResult::done();
        });
    if (!r) return r.refusal();
    return step;
}

Result<SavedOtherDoc> OtherDocuments::remove(int SkRecnum) const
{
    // Built ahead and called by the callback after the offset guard, so a refused deletion writes
    // no log line.
    const lifecycle::AlongWith logLine = logged(QStringLiteral("删除"));
    const Result<lifecycle::KindRow> r = lifecycle::remove(profile_.life, SkRecnum, env_, [&](const lifecycle::KindRow& row, Connection& db) {
        // a deleted application no longer covers what has been offset against it
        if (StepResult c = keepOffsetsCovered(db, row.value(profile_.life, QStringLiteral("SellMan")).toString(),
                                              Currency::fromVariant(row.value(profile_.life, QStringLiteral("SKMoneys"))),
                                              QStringLiteral("删除"));
            !c)
            return c;
        return logLine(row, db);
    });
    if (!r) return r.refusal();
    // Number and amount come from the row values the life cycle handed back, so no further query
    // on the deleted document is needed.
    return SavedOtherDoc{SkRecnum, r->number, amountOf(*r)};
}

// Builds the document list of one kind: the shared select, the scope of what the operator may see,
// then the filters. The first three places of kDisplay were filled when it was created, so arg()
// here fills the remaining one with the kind.
ListQuery OtherDocQuery(OtherDocKind kind, const OtherDocFilter& f, const DataScopes& scopes)
{
    const lifecycle::DocKind& k = OtherDocProfile::of(kind).life;
    ListQuery q(kDisplay.arg(int(kind)));
    lifecycle::listScope(q, k, scopes);
    if (f.dated) {
        // dateColumn indexes this table and is held to 0 to 2, so a number outside it falls to the
        // nearest end and never reads past the array.
        static const char* const cols[] = {"a.InOutDate", "a.PrintDate", "a.CheckDate"};
        q.dateRange(QString::fromLatin1(cols[std::clamp(f.dateColumn, 0, 2)]), f.from, f.to);
    }
    // The third argument says whether a filter applies. Partner and department ids start at 1,
    // while for Danjutype and SKtype zero is a real choice and a negative number means no filter.
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0)
        .equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0)
        .equals(QStringLiteral("a.Danjutype"), f.danjutype, f.danjutype >= 0)
        .equals(QStringLiteral("a.SKtype"), f.sktype, f.sktype >= 0)
        .contains(QStringLiteral("a.SKtite"), f.name)
        .contains(QStringLiteral("a.Note"), f.note)
        .contains(QStringLiteral("a.SkNote"), f.content)
        .contains(QStringLiteral("a.Skcode"), f.number);
    // Turns a three-way choice into a condition: 1 asks for the bit clear, 2 for the bit set, and
    // any other value, such as 0, adds nothing.
    auto bit = [&q, &k](int state, int b) {
        if (state == 1) q.where(lifecycle::stateCondition(k, b, 0));
        if (state == 2) q.where(lifecycle::stateCondition(k, b, b));
    };
    bit(f.reversed, k.bits.reversed);
    bit(f.approved, k.bits.approved);
    bit(f.printed, k.bits.printed);
    q.equals(QStringLiteral("a.SellMan"), f.sellMan, !f.sellMan.isEmpty())
        .equals(QStringLiteral("a.ZDMan"), f.zdMan, !f.zdMan.isEmpty())
        .equals(QStringLiteral("a.CheckMan"), f.checkMan, !f.checkMan.isEmpty());
    // The record id settles the order among documents of the same date, newest first.
    return q.orderBy(QStringLiteral("a.InOutDate DESC, a.SkRecnum DESC"));
}

// Lists per person the applications, offsets and claims before the period and within it. The
// balance Yue is the opening balance plus applications less offsets: 1000 + 500 - 300 gives 1200.
// The LJ columns add the earlier and the current claims. The inner join drops staff without such
// documents, while the left join keeps staff without a department.
ListQuery ExpenseBalanceQuery(const ExpenseBalanceFilter& f)
{
    static const char* const cols[] = {"x.InOutDate", "x.PrintDate", "x.CheckDate"};
    const QString col = QString::fromLatin1(cols[std::clamp(f.dateColumn, 0, 2)]);
    // The period is half open, from inclusive and next exclusive, so before and within never
    // overlap. Both conditions go into the FILTER clauses, which lets one pass over qtsk fill all
    // the sums. The column name is prefixed with x because it is used inside the grouped subquery.
    const QString before = col + QStringLiteral(" < :from");
    const QString within = QStringLiteral("%1 >= :from AND %1 < :next").arg(col);
    // one grouped pass over the documents, joined to the staff; a NULL date counts nowhere
    ListQuery q(QStringLiteral(
                    "SELECT d.DepartName, a.DepartID, a.C_code, a.C_name, a.C_addtel,"
                    " coalesce(s.InitMoney, 0) AS InitMoney, coalesce(s.YwMoney, 0) AS YwMoney, coalesce(s.SkMoney, 0) AS SkMoney,"
                    " coalesce(s.InitMoney, 0) + coalesce(s.YwMoney, 0) - coalesce(s.SkMoney, 0) AS Yue,"
                    " coalesce(s.InitBxMoney, 0) AS InitBxMoney, coalesce(s.InitSjbxMoneys, 0) AS InitSjbxMoneys,"
                    " coalesce(s.BxMoney, 0) AS BxMoney, coalesce(s.SjbxMoneys, 0) AS SjbxMoneys,"
                    " coalesce(s.InitBxMoney, 0) + coalesce(s.BxMoney, 0) AS LJBxMoney,"
                    " coalesce(s.InitSjbxMoneys, 0) + coalesce(s.SjbxMoneys, 0) AS LJSjbxMoneys"
                    " FROM DepartPeson a LEFT JOIN Department d ON d.DepartID = a.DepartID"
                    " JOIN (SELECT x.SellMan,"
                    "  sum(CASE WHEN x.InOutType = 2 THEN x.SKMoneys ELSE -x.DikouMoneys END) FILTER (WHERE %1) AS InitMoney,"
                    "  sum(x.SKMoneys) FILTER (WHERE x.InOutType = 2 AND %2) AS YwMoney,"
                    "  sum(x.DikouMoneys) FILTER (WHERE x.InOutType = 3 AND %2) AS SkMoney,"
                    "  sum(x.SKMoneys) FILTER (WHERE x.InOutType = 3 AND %1) AS InitBxMoney,"
                    "  sum(x.SjbxMoneys) FILTER (WHERE x.InOutType = 3 AND %1) AS InitSjbxMoneys,"
                    "  sum(x.SKMoneys) FILTER (WHERE x.InOutType = 3 AND %2) AS BxMoney,"
                    "  sum(x.SjbxMoneys) FILTER (WHERE x.InOutType = 3 AND %2) AS SjbxMoneys"
                    "  FROM qtsk x WHERE x.InOutType IN (2, 3) GROUP BY x.SellMan) s ON s.SellMan = a.C_code"
                    " WHERE 1 = 1")
                    .arg(before, within));
    q.bindValue(QStringLiteral(":from"), QDateTime(f.from, QTime(0, 0)));
    // The upper bound is midnight after the last day, so with a period ending on the 31st a
    // document of 18:00 that day still counts.
    q.bindValue(QStringLiteral(":next"), QDateTime(f.to.addDays(1), QTime(0, 0)));
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0).equals(QStringLiteral("a.C_code"), f.staff, !f.staff.isEmpty());
    // Leaves out people whose figures are all zero. Yue is not tested itself: someone with an
    // opening balance of 500 and offsets of 500 has a balance of zero but did have movement, and
    // stays in the list.
    return q.nestedIn(QStringLiteral(
        "SELECT aa.* FROM (%1) aa WHERE aa.InitMoney <> 0 OR aa.YwMoney <> 0 OR aa.SkMoney <> 0 OR aa.InitBxMoney <> 0"
        " OR aa.InitSjbxMoneys <> 0 OR aa.BxMoney <> 0 OR aa.SjbxMoneys <> 0 ORDER BY aa.DepartID, aa.C_code, aa.C_name"));
}

} // namespace accounts
