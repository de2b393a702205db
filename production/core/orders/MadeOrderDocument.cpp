/*
 * Holds one production or outsourcing order in memory, header and material lines, and moves it to
 * and from the database. An order begins empty, is loaded by key or takes its content from an
 * approved plan; save checks it, locks the stored row, writes header and lines and commits. Only
 * then does the header in memory take over key, number and state. Printing, approval and removal
 * are run by the shared life cycle, to which this class hands functions that do the order's own
 * part on the step's connection.
 */
#include "MadeOrderDocument.h"

#include "docs/LifeCycle.h"

#include "MadeTexts.h"
#include "OrderDocument.h"
#include "plans/PlanBooking.h"
#include "plans/ProductionPlanKind.h"
#include "records/ProductionRecordQueries.h"
#include "records/QuotationBooking.h"
#include "StockRules.h"
#include "StockTexts.h"

#include "KeptRows.h"
#include "LoginState.h"
#include "Numbering.h"
#include "db/Connection.h"
#include "docs/DocRoutines.h"
#include "names/Documents.h"

namespace production {

namespace {

// Turns the header's "none", 0 or below, into a null in the column: 0 is stored as null, 7 as 7.
QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }
// Text of blanks only counts as empty and becomes null; other text is stored trimmed.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }
QVariant dateOrNull(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant moneyOrNull(const std::optional<Currency>& v) { return v ? v->toVariant() : QVariant(); }
// Keeps a null apart from a stored 0, as the save refuses a missing quantity but accepts a missing
// price.
std::optional<Currency> moneyOf(const DataSet& ds, const QString& field)
{
    if (ds.isNull(field)) return std::nullopt;
    return ds.asCurrency(field);
}
// a date before 1901-01-02 counts as none
QDateTime shownDate(const QDateTime& d) { return d.isValid() && d.date() >= QDate(1901, 1, 2) ? d : QDateTime(); }

// The same index must be used for the placeholder in the statement and for its value, or a column
// gets another one's value.
QString p(const char* name, int i) { return SqlParams::numbered(name, i); }

// Names the line table and, second, the column that ties a line to its order; loading and saving
// both go by it, so they meet the same rows.
const stock::LineTable kMaterialLineTable{QStringLiteral("MadeInfo_Stuff"), QStringLiteral("ScRecNum"), QStringLiteral("RecNum")};
const stock::LineTable kPlanLineTable{QStringLiteral("OrderInOutDetail"), QStringLiteral("OrderRecnum"), QStringLiteral("MXRecNum")};

// The material lines as the grid shows them by default: the material's number first, its
// key last, notes of 500 characters.
QVector<FieldDef> materialFields()
{
    QVector<FieldDef> f = stock::goodsLineFields(500);
    f.move(0, f.size() - 1);
    return f;
}

} // namespace

// The engine base is built first and takes over env, so the members after it use db() and not the
// parameter. The lines report their changes through totalsChanged, by a callback that holds this
// object.
MadeOrderDocument::MadeOrderDocument(const MadeOrderKind& kind, Workstation env, QObject* parent)
    : DocumentEngine(std::move(env), {QStringLiteral("MadeInfoMaster"), QStringLiteral("ScRecNum")}, parent), kind_(kind),
      life_(std::make_unique<const lifecycle::DocKind>(kind.life())),
      lines_(db(), materialFields(), true, [this] { Q_EMIT totalsChanged(); })
{
}

// Defined here, where the type behind life_ is complete, as its unique_ptr needs that to delete
// it.
MadeOrderDocument::~MadeOrderDocument() = default;

lifecycle::KindRights MadeOrderDocument::rights() const { return life_->rights; }

void MadeOrderDocument::startNew(const QDateTime& date)
{
    header_ = MadeHeader();
    // The time returned for the new lines serves as the order's date when the caller gives no
    // valid one.
    const QDateTime now = stock::startDocumentLines(db(), {&lines_});
    header_.InOutDate = date.isValid() ? date : now;
    lines_.clear();
}

bool MadeOrderDocument::load(int ScRecNum)
{
    // lines typed into a stored document ask for their goods
    lines_.setGoodsVersion(std::nullopt);
    DataSet h(db());
    // The type is part of the condition, so an order of another kind is not opened under this one
    // even if its key is given. The left join lets an order load whose product has left the
    // catalogue; its product code is then empty.
    h.openByKey(QStringLiteral("SELECT a.*, a.xmin::text AS RowVersion, g.SelfCode AS ProductCode FROM MadeInfoMaster a"
                               " LEFT JOIN GoodsInfoList g ON g.GoodsCode = a.MadeGoodscode WHERE a.ScRecNum = :r AND a.InOutType = :t"),
                {{QStringLiteral(":r"), ScRecNum}, {QStringLiteral(":t"), kind_.inOutType()}});
    // Header and lines keep what they held before when the order is not found.
    if (h.isEmpty()) return false;

    // Filled apart from header_, which is replaced only after the stored lines have been opened.
    // If a read throws, the document does not end up with one order's header over another's lines.
    MadeHeader n;
    n.ScRecNum = h.asInteger(QStringLiteral("ScRecNum"));
    n.InOutNo = h.asString(QStringLiteral("InOutNo"));
    n.InOutFlags = h.asInteger(QStringLiteral("InOutFlags"));
    n.InOutDate = h.asDateTime(QStringLiteral("InOutDate"));
    n.StoreID = h.asInteger(QStringLiteral("StoreID"));
    n.ClientID = h.asInteger(QStringLiteral("ClientID"));
    n.DepartID = h.asInteger(QStringLiteral("DepartID"));
    n.SellMan = h.asString(QStringLiteral("SellMan"));
    n.SafeMan = h.asString(QStringLiteral("SafeMan"));
    n.MassMan = h.asString(QStringLiteral("MassMan"));
    n.ZDMan = h.asString(QStringLiteral("InputMan"));
    n.UserName = h.asString(QStringLiteral("UserName"));
    n.UserTele = h.asString(QStringLiteral("UserTele"));
    n.UserAddress = h.asString(QStringLiteral("UserAddress"));
    n.PrintMan = h.asString(QStringLiteral("PrintMan"));
    n.PrintNum = h.asInteger(QStringLiteral("PrintNum"));
    n.PrintDate = h.asDateTime(QStringLiteral("PrintDate"));
    n.CheckMan = h.asString(QStringLiteral("CheckMan"));
    n.CheckDate = h.asDateTime(QStringLiteral("CheckDate"));
    n.MadeGoodscode = h.asInteger(QStringLiteral("MadeGoodscode"));
    n.productCode = h.asString(QStringLiteral("ProductCode"));
    n.MadeNumber = moneyOf(h, QStringLiteral("MadeNumber"));
    n.MadePrice = moneyOf(h, QStringLiteral("MadePrice"));
    n.DJMoneys = h.asCurrency(QStringLiteral("DJMoneys"));
    // An old placeholder day such as 1900-01-01 is taken as no date, so the next save stores null
    // for it.
    n.BeginDate = shownDate(h.asDateTime(QStringLiteral("BeginDate")));
    n.EndDate = shownDate(h.asDateTime(QStringLiteral("EndDate")));
    n.OldInOutNo = h.asString(QStringLiteral("OldInOutNo"));
    n.MadeBaoCode = h.asString(QStringLiteral("MadeBaoCode"));
    n.DesignCode = h.asString(QStringLiteral("DesignCode"));
    n.Notes = h.asString(QStringLiteral("Notes"));
    n.SuccEndDate = h.asDateTime(QStringLiteral("SuccEndDate"));
    // PostgreSQL gives a row a new xmin with each update, so this text marks the state in which
    // the order was read.
    n.version = h.asString(QStringLiteral("RowVersion"));

    DataSet stored(db());
    stock::openStoredLines(stored, kMaterialLineTable, n.ScRecNum);
    header_ = n;
    lines_.take(stored);
    return true;
}

// ---- the plan import

Result<PlanImport> MadeOrderDocument::findPlan(const QString& number) const
{
    // The search runs with the operator's own environment. A number that finds nothing is refused
    // here, before the plan's row is read.
    const QVariant plan = orders::OrderDocument::findApproved(ProductionPlanKind::instance(), number, env());
    if (!plan.isValid()) return Result<PlanImport>::refuse(madetext::NoPlan, QStringLiteral("OldInOutNo"));
    DataSet h(db());
    h.open(QStringLiteral("SELECT * FROM OrderInOut WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), plan}});
    // The plan may be deleted between the two reads, so the second one is tested too.
    if (h.isEmpty()) return Result<PlanImport>::refuse(madetext::NoPlan, QStringLiteral("OldInOutNo"));
    PlanImport p;
    p.OrderRecnum = h.asInteger(QStringLiteral("OrderRecnum"));
    p.InOutNo = h.asString(QStringLiteral("InOutNo"));
    p.StoreID = h.asInteger(QStringLiteral("StoreID"));
    p.ClientID = h.asInteger(QStringLiteral("ClientID"));
    p.DepartID = h.asInteger(QStringLiteral("DepartID"));
    p.SellMan = h.asString(QStringLiteral("SellMan"));
    p.Note = h.asString(QStringLiteral("Note"));
    p.UserName = h.asString(QStringLiteral("UserName"));
    p.UserTele = h.asString(QStringLiteral("UserTele"));
    p.UserAddress = h.asString(QStringLiteral("UserAddress"));
    p.PlanGoodscode = h.asInteger(QStringLiteral("PlanGoodscode"));
    p.PlanNumber = moneyOf(h, QStringLiteral("PlanNumber"));
    // Nothing in the document has changed so far; the caller can still ask the operator before
    // applyPlan.
    return p;
}

// The header fields set here are overwritten in either case; clear decides only whether the
// document's present lines give way to the plan's or stay beside them. Price, dates, safety and
// quality persons, quotation and design are not touched.
void MadeOrderDocument::applyPlan(const PlanImport& plan, bool clear)
{
    header_.StoreID = plan.StoreID;
    header_.ClientID = plan.ClientID;
    header_.DepartID = plan.DepartID;
    header_.SellMan = plan.SellMan;
    header_.Notes = plan.Note;
    header_.UserName = plan.UserName;
    header_.UserTele = plan.UserTele;
    header_.UserAddress = plan.UserAddress;
    header_.MadeNumber = plan.PlanNumber;
    header_.MadeGoodscode = plan.PlanGoodscode;
    // The plan holds the product's key only; the code shown for it is read from the catalogue and
    // is empty when the product is gone.
    header_.productCode = db().scalar(QStringLiteral("SELECT SelfCode FROM GoodsInfoList WHERE GoodsCode = :g"),
                                      {{QStringLiteral(":g"), plan.PlanGoodscode}})
                              .toString();
    // Links the order to the plan: save looks this number up again, and the approval books the
    // quantity under it.
    header_.OldInOutNo = plan.InOutNo;

    // the plan's lines of goods still in the catalogue
    DataSet stored(db());
    stock::openStoredLines(stored, kPlanLineTable, plan.OrderRecnum, {}, true);
    lines_.take(stored, !clear);
}

// ---- helpers of the steps

void MadeOrderDocument::log(const QString& remark) const { core().log(kind_.caption(), remark); }

// Inserts the order when recnum is 0 and hands the new key back through it, otherwise updates the
// row with that key. Both statements are built from the same lists, so a column added here is
// written by both. It must run inside the transaction of save, which has locked the row.
void MadeOrderDocument::writeHeader(int& recnum, int flags, const QString& number, const Currency& money)
{
    QStringList cols{QStringLiteral("InOutNo"),     QStringLiteral("InOutType"),
                           QStringLiteral("InOutDate"),   QStringLiteral("StoreID"),      QStringLiteral("ClientID"),
                           QStringLiteral("DepartID"),    QStringLiteral("SellMan"),      QStringLiteral("SafeMan"),
                           QStringLiteral("MassMan"),     QStringLiteral("InputMan"),     QStringLiteral("UserName"),
                           QStringLiteral("UserTele"),    QStringLiteral("UserAddress"),  QStringLiteral("MadeGoodscode"),
                           QStringLiteral("MadeNumber"),  QStringLiteral("MadePrice"),    QStringLiteral("DJMoneys"),
                           QStringLiteral("BeginDate"),   QStringLiteral("EndDate"),      QStringLiteral("Notes"),
                           QStringLiteral("OldInOutNo"),  QStringLiteral("MadeBaoCode"),  QStringLiteral("DesignCode")};
    // Stands in the same order as the columns above, since the two lists are paired by index; a
    // new column needs its value at the same place. An empty number goes in as null and is filled
    // by save. The operator who saves becomes InputMan, on an edit too.
    QVariantList values{number.isEmpty() ? QVariant() : QVariant(number),
                              kind_.inOutType(),
                              dateOrNull(header_.InOutDate),
                              header_.StoreID,
                              idOrNull(header_.ClientID),
                              idOrNull(header_.DepartID),
                              header_.SellMan.trimmed(),
                              textOrNull(header_.SafeMan),
                              textOrNull(header_.MassMan),
                              env().operatorId,
                              header_.UserName,
                              header_.UserTele,
                              header_.UserAddress,
                              idOrNull(header_.MadeGoodscode),
                              moneyOrNull(header_.MadeNumber),
                              moneyOrNull(header_.MadePrice),
                              money.toVariant(),
                              dateOrNull(header_.BeginDate),
                              dateOrNull(header_.EndDate),
                              header_.Notes,
                              header_.OldInOutNo.trimmed(),
                              header_.MadeBaoCode.trimmed(),
                              header_.DesignCode.trimmed()};
    // the state as an edit leaves it: not printed
    for (const auto& [column, value] : lifecycle::editedState(*life_, flags)) {
        // State columns are appended in pairs, so the lists stay of equal length, and they get a
        // plain placeholder below.
        cols << column;
        values << value;
    }
    SqlParams params;
    QStringList names;
    for (int i = 0; i < cols.size(); ++i) {
        const QString& c = cols[i];
        // The casts give a null parameter a definite type. An order without a valid date gets the
        // server's time, while empty begin and end dates stay null. Amounts are brought to the
        // four decimals of numeric(19,4).
        if (c == QLatin1String("InOutDate")) names << QStringLiteral("coalesce(%1::timestamp, localtimestamp)").arg(p("v", i));
        else if (c == QLatin1String("BeginDate") || c == QLatin1String("EndDate")) names << QStringLiteral("%1::timestamp").arg(p("v", i));
        else if (c == QLatin1String("MadeNumber") || c == QLatin1String("MadePrice") || c == QLatin1String("DJMoneys"))
            names << QStringLiteral("%1::numeric(19,4)").arg(p("v", i));
        else names << p("v", i);
        params.add(p("v", i), values[i]);
    }
    // The key is added as a parameter only here, as the insert has no place for it.
    if (recnum > 0) {
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i) sets << cols[i] + QStringLiteral(" = ") + names[i];
        params.add(QStringLiteral(":r"), recnum);
        db().execute(QStringLiteral("UPDATE MadeInfoMaster SET ") + sets.join(QLatin1String(", ")) + QStringLiteral(" WHERE ScRecNum = :r"),
                     params);
    } else {
        // RETURNING gives the new key in the same statement, so no second query has to find the
        // row.
        recnum = db().scalar(QStringLiteral("INSERT INTO MadeInfoMaster (") + cols.join(QLatin1String(", ")) + QStringLiteral(") VALUES (")
                                 + names.join(QLatin1String(", ")) + QStringLiteral(") RETURNING ScRecNum"),
                             params)
                     .toInt();
    }
}

// ---- steps

StepResult MadeOrderDocument::save()
{
    // A record number above 0 marks a stored order. The edit right is asked for those only; this
    // method tests no right for a new one.
    const bool existing = header_.ScRecNum > 0;
    if (existing && !right(kind_.editRight())) return StepResult::refuse(madetext::NoRightEdit);
    if (header_.StoreID <= 0) return StepResult::refuse(madetext::NoWarehouse, QStringLiteral("CMBStore"));
    // Whether a partner is required is told by the kind: one with an empty sentence lets the order
    // be saved without it.
    if (!kind_.noPartnerText().isEmpty() && header_.ClientID <= 0)
        return StepResult::refuse(kind_.noPartnerText(), QStringLiteral("CMBClientID"));
    if (header_.SellMan.trimmed().isEmpty()) return StepResult::refuse(madetext::NoPerson, QStringLiteral("CMBSellMan"));
    if (header_.MadeGoodscode <= 0) return StepResult::refuse(madetext::NoProduct, QStringLiteral("MadeGoodsCode"));
    // Must stay ahead of the range test and the amount, which both read the value without asking
    // again whether it is there.
    if (!header_.MadeNumber) return StepResult::refuse(madetext::NoQuantity, QStringLiteral("MadeNumber"));
    // an order makes something: its quantity above zero, its price not below it
    if (StepResult r = CheckTypedAmount(header_.MadeNumber, madetext::QuantityCaption, QStringLiteral("MadeNumber"), AmountSign::Positive); !r)
        return r;
    if (StepResult r = CheckTypedAmount(header_.MadePrice, madetext::PriceCaption, QStringLiteral("MadePrice")); !r) return r;
    if (!stock::valueInRange(*header_.MadeNumber)) return StepResult::refuse(stocktext::WrongQuantity, QStringLiteral("MadeNumber"));
    // The price may be missing, so it is read only when set.
    if (header_.MadePrice && !stock::valueInRange(*header_.MadePrice))
        return StepResult::refuse(stocktext::WrongPrice, QStringLiteral("MadePrice"));
    // the order's amount: quantity × price, 0 without a price
    Currency money;
    if (header_.MadePrice) {
        // 12 pieces at 3.5 make 42. No value comes back when the product does not fit the range
        // for amounts, and the order is refused before anything is written.
        const auto m = stock::lineMoney(*header_.MadeNumber, *header_.MadePrice);
        if (!m) return StepResult::refuse(stocktext::MoneyOutOfRange, QStringLiteral("MadePrice"));
        money = *m;
    }
    // the plan the approval books the order's quantity against: an approved production plan
    // the operator's lists show him, not a number typed into the box that names another
    // kind's order or one outside his scopes
    if (!header_.OldInOutNo.trimmed().isEmpty()
        && !orders::OrderDocument::findApproved(ProductionPlanKind::instance(), header_.OldInOutNo, env()).isValid())
        return StepResult::refuse(madetext::NoPlan, QStringLiteral("OldInOutNo"));
    // so are the quotation its approval books into and the design it names: numbers the
    // operator's lists show him, never typed past his scopes
    if (const QString no = header_.MadeBaoCode.trimmed(); !no.isEmpty() && !findQuotation(env(), no).isValid())
        return StepResult::refuse(madetext::NoQuotation.arg(no), QStringLiteral("MadeBaoCode"));
    if (const QString no = header_.DesignCode.trimmed(); !no.isEmpty() && !findDesign(env(), no).isValid())
        return StepResult::refuse(madetext::NoDesign.arg(no), QStringLiteral("DesignCode"));
    // the lines as the save will write them (the order's amount is its own, not theirs)
    if (const auto r = lines_.check(false); !r) return r.refusal();

    Connection& c = db();
    // The checks above ran without a lock. From here on a refusal returns before the commit, so
    // deleted lines, a written header and log entries are all undone together.
    Transaction t(c);
    // not approved, and still the order this document read
    const Result<lifecycle::KindRow> row = lifecycle::lockForSave(*life_, header_.ScRecNum, env(), shown(), headerValues(header_));
    if (!row) return row.refusal();
    // the persons the header names stay on the staff list until the order commits
    const bool outsourcing = kind_.type() == MadeType::Outsourcing;
    if (StepResult kept = stock::keepPersons(c, {{header_.SellMan, QStringLiteral("总负责人"), QStringLiteral("CMBSellMan")},
                                                 {header_.SafeMan, QStringLiteral("安全员"), QStringLiteral("CMBSafeMan")},
                                                 {header_.MassMan, outsourcing ? QStringLiteral("总质检员") : QStringLiteral("质检员"),
                                                  QStringLiteral("CMBMassMan")}});
        !kept)
        return kept;
    // the product and the materials stay while the order names them: an order saved for goods
    // deleted meanwhile would drop out of every list, which joins its product
    if (StepResult kept = keepRow(c, KeptRow::goods(), header_.MadeGoodscode, madetext::ProductCaption, header_.productCode,
                                  QStringLiteral("MadeGoodsCode"));
        !kept)
        return kept;
    // Each material is held by its own call, so a refusal can name the goods by code and name.
    for (int i = 0; i < lines().recordCount(); ++i) {
        const QString name = lines().value(i, QStringLiteral("SelfCode")).toString() + QLatin1Char(' ')
                             + lines().value(i, QStringLiteral("GoodsName")).toString();
        if (StepResult kept = keepRow(c, KeptRow::goods(), lines().value(i, QStringLiteral("GoodsCode")).toInt(), madetext::MaterialCaption,
                                      name, QStringLiteral("RzDBGrid1"));
            !kept) {
            // Puts the grid on the line that was refused, so the focus lands on the goods the
            // sentence names.
            lines().setCurrentRow(i);
            return kept;
        }
    }
    // The stored lines are removed and the whole grid is written anew below, so changed, deleted
    // and moved lines need no comparison.
    if (existing) c.execute(QStringLiteral("DELETE FROM MadeInfo_Stuff WHERE ScRecNum = :r"), {{QStringLiteral(":r"), header_.ScRecNum}});
    // A stored order keeps its number; the series is asked only when there is none, on the
    // connection of this transaction.
    QString number = row->number;
    if (number.isEmpty()) number = GetDocumentNumber(kind_.numberingKind(), &c).trimmed();
    // A local copy takes the new key, as header_ must not look stored before the commit.
    int recnum = existing ? header_.ScRecNum : 0;
    writeHeader(recnum, row->flags, number, money);
    // The key is known only after the insert, so the number follows in a second statement: record
    // 1534 gets the number "1534".
    if (number.isEmpty()) {
        // no number from the series: the record number
        number = QString::number(recnum);
        c.execute(QStringLiteral("UPDATE MadeInfoMaster SET InOutNo = :no WHERE ScRecNum = :r"),
                  {{QStringLiteral(":no"), number}, {QStringLiteral(":r"), recnum}});
    }
    // Comes after the header, because a new order has no key for its lines before that.
    stock::writeLines(c, kMaterialLineTable, recnum, stock::linesOf(lines()));
    log(kind_.numberLabel() + number);
    // the order's own log entry goes with the save it tells of: written after the commit it
    // could fail and tell a stored order failed
    AddProductionLog(env(), recnum, existing ? kind_.updatedEntry() : kind_.createdEntry());
    t.commit();

    // Changed only after the commit: if a step before it throws or refuses, a new order still has
    // no key in memory, and the next try inserts it instead of updating a row that was rolled
    // back.
    header_.ScRecNum = recnum;
    header_.InOutNo = number;
    // Derived from the same locked flags that writeHeader stored, so memory and row agree on the
    // state after an edit.
    savedState(lifecycle::editedFlags(*life_, row->flags));
    header_.ZDMan = env().operatorId;
    header_.DJMoneys = money;
    return StepResult::done();
}

// ---- what the orders do in the life cycle's steps

void MadeOrderDocument::stepLog(Connection& c, const lifecycle::KindRow& row, const QString& entry) const
{
    // the order's own log goes with the step it tells of, in its transaction
    c.execute(QStringLiteral("INSERT INTO MadeInfo_Log (ScRecNum, LogNote, InputMan, PcName, SFlag) VALUES (:r, :n, :m, :p, 0)"),
              {{QStringLiteral(":r"), row.id}, {QStringLiteral(":n"), entry}, {QStringLiteral(":m"), env().operatorId},
               {QStringLiteral(":p"), GetLocalComputerName()}});
}

lifecycle::AlongWith MadeOrderDocument::printing()
{
    // The function holds this object, so the document must live until the step has run. It writes
    // through the connection it is given and so joins the step's transaction.
    return [this](const lifecycle::KindRow& row, Connection& c) {
        stepLog(c, row, kind_.printedEntry());
        return StepResult::done();
    };
}

lifecycle::AlongWith MadeOrderDocument::approving()
{
    // the bookings of the approved quantity, once, with the approval, into the plan and the
    // quotation the approver's lists show him (one outside his scopes refuses the approval)
    return [this](const lifecycle::KindRow& row, Connection& c) {
        stepLog(c, row, kind_.approvedEntry());
        // Values come from the row the step hands over and not from header_, so text typed since
        // the last save is not booked.
        auto money = [&](const char* column) { return Currency::fromVariant(row.value(*life_, QLatin1String(column))); };
        const Currency quantity = money("MadeNumber");
        const int product = row.value(*life_, QStringLiteral("MadeGoodscode")).toInt();
        // The bookings take their connection from the workstation. A copy is pointed at the step's
        // connection, so they are stored or undone with the approval, and the document's own
        // environment stays as it is.
        Workstation ws = env();
        ws.db = &c;
        // The plan comes first; if it refuses, the quotation is not booked and the refusal goes
        // back to the step.
        if (const Result<int> r = bookPlanQuantity(ws, row.value(*life_, QStringLiteral("OldInOutNo")).toString(), product, quantity); !r)
            return r.refusal();
        // The quotation also gets the price and a note made from the order's number, from which
        // the booking can be traced to this order.
        if (const Result<int> r = bookQuotationQuantity(ws, row.value(*life_, QStringLiteral("MadeBaoCode")).toString(), product, quantity,
                                                        money("MadePrice"), kind_.quotationNote(row.number));
            !r)
            return r.refusal();
        return StepResult::done();
    };
}

lifecycle::AlongWith MadeOrderDocument::removing()
{
    // Captures nothing, so unlike the other two it does not depend on this object.
    return [](const lifecycle::KindRow& row, Connection& c) {
        const SqlParams key{{QStringLiteral(":r"), row.id}};
        // Clears the rows that hang on the order by its key. The counts are not looked at, so an
        // order without materials, log or pictures passes too; the order's own row is not deleted
        // here.
        c.execute(QStringLiteral("DELETE FROM MadeInfo_Stuff WHERE ScRecNum = :r"), key);
        c.execute(QStringLiteral("DELETE FROM MadeInfo_Log WHERE ScRecNum = :r"), key);
        c.execute(QStringLiteral("DELETE FROM ImgDataInfo WHERE FixNum = :r AND Flag = 5"), key);
        return StepResult::done();
    };
}

ListQuery MadeOrderDocument::openOrders(const MadeOrderKind& kind, const DataScopes& scopes)
{
    // Lists orders of the kind whose approval bit is clear. In PostgreSQL the & binds tighter than
    // the =, so the test needs no brackets. The inner join leaves out orders whose product is gone
    // and supplies alias "c" for the folder scope.
    ListQuery q(QStringLiteral("select a.* from MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode"
                               " where a.InOutFlags & %1 = 0 and a.InOutType = %2")
                    .arg(madeflag::Approved)
                    .arg(kind.inOutType()));
    // Department, warehouse and partner are columns of the order, the goods folder one of its
    // product, so each scope must be given the right alias.
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.partnerScope(scopes, kind.partners(), QStringLiteral("a")).goodsFolderScope(scopes, QStringLiteral("c"));
    // Since save writes the operator into InputMan each time, an order counts as the own record of
    // whoever saved it last.
    return q.ownRecords(scopes, QStringLiteral("a.InputMan"));
}

} // namespace production
