/*
 * Holds one order in memory and moves it between the header, the line list and the tables
 * OrderInOut and OrderInOutDetail. startNew() or load() fills header_ and lines_; save() checks
 * them, locks the stored row, writes header and lines in one transaction and brings the in-memory
 * state up to date after the commit. Rejection and deletion run in the engine base, which gets the
 * orders' part of the work from rejecting() and removing() and returns the rejection's marks
 * through takeMarks(). The static selections at the end share one base statement, so lists and
 * number look-ups agree on kind, state and operator scopes.
 */
#include "OrderDocument.h"

#include "docs/LifeCycle.h"

#include "OrderTexts.h"

#include "LoginState.h"
#include "Numbering.h"
#include "db/Connection.h"
#include "names/Documents.h"

namespace orders {

namespace {

// A partner or department that was not chosen is 0 in the header and has to reach the table as
// NULL: 0 becomes NULL, 7 stays 7.
QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }

// The same name and index must be used in the statement text and in the parameter list, or the
// value finds no placeholder.
QString p(const char* name, int i) { return SqlParams::numbered(name, i); }

const stock::LineTable kOrderLineTable{QStringLiteral("OrderInOutDetail"), QStringLiteral("OrderRecnum"), QStringLiteral("MXRecNum")};

} // namespace

// The kind is kept by reference and must outlive the document. Its life cycle description is built
// once here and serves all later steps, and the line list reports its changes through
// totalsChanged.
OrderDocument::OrderDocument(const OrderKind& kind, Workstation env, QObject* parent)
    : DocumentEngine(std::move(env), {QStringLiteral("OrderInOut"), QStringLiteral("OrderRecnum")}, parent), kind_(kind),
      life_(std::make_unique<const lifecycle::DocKind>(kind.life())),
      lines_(db(), stock::goodsLineFields() << FieldDef::of(QStringLiteral("MXRecNum"), FieldType::Integer), true,
             [this] { Q_EMIT totalsChanged(); })
{
    // a new line has no stored line yet
    lines_.setOwnFields([](const stock::LineInput&, bool added, stock::LineFields& fields) {
        // The 0 marks a line that is not in the table: rejecting() skips it, and save() replaces
        // it with the key of the written line.
        if (added) fields.insert(QStringLiteral("MXRecNum"), 0);
        return StepResult::done();
    });
}

OrderDocument::~OrderDocument() = default;

lifecycle::KindRights OrderDocument::rights() const { return life_->rights; }

QString OrderDocument::caption() const { return kind_.caption(); }

void OrderDocument::startNew(const QDateTime& date)
{
    // A fresh header has OrderRecnum 0, which makes the next save() insert an order instead of
    // updating the one shown before.
    header_ = OrderHeader();
    const QDateTime now = stock::startDocumentLines(db(), {&lines_});
    // An invalid date means that the caller gave none; the time returned with the start of the
    // lines is taken then.
    header_.InOutDate = date.isValid() ? date : now;
    lines_.clear();
}

bool OrderDocument::load(int OrderRecnum)
{
    // lines typed into a stored document ask for their goods
    lines_.setGoodsVersion(std::nullopt);
    DataSet h(db());
    // PostgreSQL gives a row a new xmin whenever it is updated, so RowVersion lets a later save
    // notice that someone else has written the order since. The condition on InOutType keeps the
    // record number of another kind's order from being loaded here.
    h.openByKey(QStringLiteral("SELECT *, xmin::text AS RowVersion FROM OrderInOut WHERE OrderRecnum = :r AND InOutType = :t"),
                {{QStringLiteral(":r"), OrderRecnum}, {QStringLiteral(":t"), kind_.inOutType()}});
    if (h.isEmpty()) return false;

    // Read into a local header first: if a query throws, header_ and the lines still show the
    // previous order.
    OrderHeader n;
    n.read(h, kind_.headerColumns());
    n.OrderRecnum = h.asInteger(QStringLiteral("OrderRecnum"));
    n.DaohuoDate = h.asDateTime(QStringLiteral("DaohuoDate"));
    n.DJMoneys = h.asCurrency(QStringLiteral("DJMoneys"));
    n.ReslutMan = h.asString(QStringLiteral("ReslutMan"));
    n.ReslutDate = h.asDateTime(QStringLiteral("ReslutDate"));
    n.ReslutNote = h.asString(QStringLiteral("ReslutNote"));

    DataSet stored(db());
    stock::openStoredLines(stored, kOrderLineTable, n.OrderRecnum, {QStringLiteral("MXRecNum")});
    header_ = n;
    lines_.take(stored);
    return true;
}

// ---- helpers of the steps

void OrderDocument::log(const QString& remark) { core().log(kind_.caption(), remark); }

// A positive recnum updates that row; otherwise a row is inserted and recnum receives its new key.
// Columns and values are two parallel lists, so whatever is added to one needs its partner at the
// same position in the other.
void OrderDocument::writeHeader(int& recnum, int flags, const QString& number, const Currency& money)
{
    QStringList cols{QStringLiteral("InOutNo"),  QStringLiteral("InOutType"),
                     QStringLiteral("InOutDate"), QStringLiteral("StoreID"),  QStringLiteral("ClientID"),
                     QStringLiteral("DepartID"),  QStringLiteral("SellMan"),  QStringLiteral("ZDMan"),
                     QStringLiteral("UserName"),  QStringLiteral("UserTele"), QStringLiteral("Note"),
                     QStringLiteral("DaohuoDate"), QStringLiteral("DJMoneys")};
    QVariantList values{number.isEmpty() ? QVariant() : QVariant(number),
                        kind_.inOutType(),
                        header_.InOutDate.isValid() ? QVariant(header_.InOutDate) : QVariant(),
                        header_.StoreID,
                        idOrNull(header_.ClientID),
                        idOrNull(header_.DepartID),
                        header_.SellMan.trimmed(),
                        env().operatorId,
                        header_.UserName,
                        header_.UserTele,
                        header_.Note,
                        header_.DaohuoDate.isValid() ? QVariant(header_.DaohuoDate) : QVariant(),
                        money.toVariant()};
    // the state as an edit leaves it: not printed (a production plan waits for approval),
    // out of its rejection; the reason stays
    for (const auto& [column, value] : lifecycle::editedState(*life_, flags)) {
        cols << column;
        values << value;
    }
    if (kind_.writesUserAddress()) {
        cols << QStringLiteral("UserAddress");
        values << header_.UserAddress;
    }
    // PostgreSQL refuses a statement that names a column twice, so the kind's own columns must not
    // repeat those added above.
    for (const QString& c : kind_.headerColumns()) {
        cols << c;
        values << kind_.headerValue(*this, c);
    }
    SqlParams params;
    QStringList names;
    for (int i = 0; i < cols.size(); ++i) {
        // The casts give the server a type even where the value is NULL. An invalid order date
        // arrives as NULL and becomes the server's local time, while an invalid DaohuoDate stays
        // NULL.
        names << (cols[i] == QLatin1String("InOutDate") ? QStringLiteral("coalesce(%1::timestamp, localtimestamp)").arg(p("v", i))
                  : cols[i] == QLatin1String("ReslutDate") || cols[i] == QLatin1String("DaohuoDate")
                      ? QStringLiteral("%1::timestamp").arg(p("v", i))
                      : p("v", i));
        params.add(p("v", i), values[i]);
    }
    if (recnum > 0) {
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i) sets << cols[i] + QStringLiteral(" = ") + names[i];
        params.add(QStringLiteral(":r"), recnum);
        db().execute(QStringLiteral("UPDATE OrderInOut SET ") + sets.join(QLatin1String(", ")) + QStringLiteral(" WHERE OrderRecnum = :r"),
                     params);
    } else {
        recnum = db().scalar(QStringLiteral("INSERT INTO OrderInOut (") + cols.join(QLatin1String(", ")) + QStringLiteral(") VALUES (")
                                 + names.join(QLatin1String(", ")) + QStringLiteral(") RETURNING OrderRecnum"),
                             params)
                     .toInt();
    }
}

// ---- steps

StepResult OrderDocument::save()
{
    // Refusals that need no lock come first, so the transaction starts with checked contents.
    // Those after it leave before the commit, with header_ still unchanged.
    const bool existing = header_.OrderRecnum > 0;
    if (existing && !right(kind_.editRight())) return StepResult::refuse(ordertext::NoRightEdit);
    if (StepResult r = kind_.checkHeader(*this); !r) return r;

    // the lines as the save will write them
    const Result<Currency> money = lines_.check(true);
    if (!money) return money.refusal();

    Connection& c = db();
    Transaction t(c);
    // not approved, and still the order this document read: nobody's print, rejection or
    // save is overwritten unseen
    const Result<lifecycle::KindRow> row = lifecycle::lockForSave(*life_, header_.OrderRecnum, env(), shown(), headerValues(header_));
    if (!row) return row.refusal();
    // the goods of its lines and the person responsible stay until it commits
    if (StepResult r = stock::keepLineGoods(c, lines()); !r) return r;
    if (StepResult r = stock::keepPersons(c, {{header_.SellMan, QStringLiteral("责任人"), QStringLiteral("CMBSellMan")}}); !r)
        return r;
    // The stored lines are replaced as a whole instead of being compared, so lines that did not
    // change also get new keys.
    if (existing)
        c.execute(QStringLiteral("DELETE FROM OrderInOutDetail WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), header_.OrderRecnum}});
    // An order that has a number keeps it. A new one is drawn on the connection that holds the
    // transaction.
    QString number = row->number;
    if (number.isEmpty()) number = GetDocumentNumber(kind_.numberingKind(), &c).trimmed();

    int recnum = existing ? header_.OrderRecnum : 0;
    // A stored order goes on from the flags of the locked row, not from those this document
    // remembers; a new one starts from the kind's flags.
    writeHeader(recnum, existing ? row->flags : kind_.startFlags(), number, *money);
    // The record number is known only after the insert, so the header went in with a NULL number:
    // an order that got record 57 is now numbered "57".
    if (number.isEmpty()) {
        // a kind without a numbering series: the record number
        number = QString::number(recnum);
        c.execute(QStringLiteral("UPDATE OrderInOut SET InOutNo = :no WHERE OrderRecnum = :r"),
                  {{QStringLiteral(":no"), number}, {QStringLiteral(":r"), recnum}});
    }
    // the new line keys, for a rejection's notes written from this list
    const QVector<int> keys = stock::writeLines(c, kOrderLineTable, recnum, stock::linesOf(lines()), std::nullopt, true);
    // Key i belongs to row i of the list, so the list must not be sorted or changed between
    // writing the lines and this loop.
    for (int i = 0; i < keys.size(); ++i) lines().setValue(i, QStringLiteral("MXRecNum"), keys[i]);
    try {
        log(kind_.numberLabel() + number);
        t.commit();
    } catch (...) {
        for (int i = 0; i < lines().recordCount(); ++i)   // the keys of the rolled-back lines
            lines().setValue(i, QStringLiteral("MXRecNum"), 0);
        throw;
    }
    // The header follows after the commit. Had it changed earlier, a failed first save would leave
    // a record number that does not exist, and the next attempt would update nothing instead of
    // inserting.
    header_.OrderRecnum = recnum;
    header_.InOutNo = number;
    // Worked out from the same flags that writeHeader() was given, so the state on show matches
    // the stored one.
    savedState(lifecycle::editedFlags(*life_, existing ? row->flags : kind_.startFlags()));
    header_.ZDMan = env().operatorId;
    header_.DJMoneys = *money;
    header_.ReslutMan.clear();
    header_.ReslutDate = QDateTime();
    return StepResult::done();
}

// ---- what the orders do inside the life cycle's steps

lifecycle::AlongWith OrderDocument::rejecting()
{
    // the notes of every line as the approver left them, in one statement
    return [this](const lifecycle::KindRow& row, Connection& c) {
        SqlParams params{{QStringLiteral(":r"), row.id}};
        QStringList values;
        for (int i = 0; i < lines().recordCount(); ++i) {
            const int id = lines().value(i, QStringLiteral("MXRecNum")).toInt();
            // Lines without a stored key have nothing to update. With the keys 11, 0 and 13, the
            // statement gets two pairs, numbered 0 and 2; the gap does no harm because text and
            // parameters use the same index.
            if (id <= 0) continue;
            values << QStringLiteral("(%1::integer, %2::varchar)").arg(p("id", i), p("n", i));
            params.add(p("id", i), id).add(p("n", i), lines().value(i, QStringLiteral("Notes")).toString());
        }
        // An empty VALUES list is not valid SQL, so an order without stored lines skips the
        // update. The condition on OrderRecnum keeps the notes within the order being rejected.
        if (!values.isEmpty())
            c.execute(QStringLiteral("UPDATE OrderInOutDetail d SET Notes = v.n FROM (VALUES ") + values.join(QLatin1String(", "))
                          + QStringLiteral(") v(id, n) WHERE d.MXRecNum = v.id AND d.OrderRecnum = :r"),
                      params);
        return StepResult::done();
    };
}

lifecycle::AlongWith OrderDocument::removing()
{
    // Works from the locked row's id and captures nothing of the document.
    return [](const lifecycle::KindRow& row, Connection& c) {
        c.execute(QStringLiteral("DELETE FROM OrderInOutDetail WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), row.id}});
        return StepResult::done();
    };
}

void OrderDocument::takeMarks(const lifecycle::StepMarks& marks)
{
    // a rejection returns them; the other steps do not write them
    if (marks.rejectMan) header_.ReslutMan = marks.rejectMan->toString().trimmed();
    if (marks.rejectDate) header_.ReslutDate = marks.rejectDate->toDateTime();
    if (marks.rejectNote) header_.ReslutNote = marks.rejectNote->toString().trimmed();
}

// ---- selections

namespace {

// The statement of the kind's orders in a state (a condition on InOutFlags), before the
// scopes: the orders of a kind that plans a product (alias "a") joined to their product
// ("c").
QString kindOrdersBase(const OrderKind& kind, const QString& columns, const QString& flags)
{
    // The texts for columns and flags go in together, then the type fills the remaining %3, so
    // neither text may contain a percent placeholder of its own.
    if (!kind.hasProduct())
        return QStringLiteral("select %1 from OrderInOut where %2 and InOutType = %3").arg(columns, flags).arg(kind.inOutType());
    // The alias is put once in front of each text. So columns must be a single name or "*", which
    // becomes "a.*", and flags must begin with its column name.
    return QStringLiteral("select %1 from OrderInOut a join GoodsInfoList c on c.GoodsCode = a.PlanGoodscode"
                          " where a.%2 and a.InOutType = %3")
        .arg(QStringLiteral("a.") + columns, flags)
        .arg(kind.inOutType());
}

// Must match the alias used in kindOrdersBase(), because the scope columns shared by both tables'
// statement forms are named without one.
QString kindAlias(const OrderKind& kind) { return kind.hasProduct() ? QStringLiteral("a") : QString(); }

// The orders of a kind in a state, within the scopes. A kind that plans a product lists only
// orders whose product is in the catalogue and in the operator's goods folders.
ListQuery kindOrders(const OrderKind& kind, const DataScopes& scopes, const QString& columns, const QString& flags)
{
    ListQuery q(kindOrdersBase(kind, columns, flags));
    return q.scopes(scopes, OrderDocument::listScopes(kind), kindAlias(kind));
}

// Printed, not approved.
QString waitingFlags()
{
    // Both bits are masked and the result must equal Printed alone: an order with neither bit
    // gives 0 and one with both gives their sum, so both drop out. PostgreSQL applies & before =,
    // so no parentheses are needed.
    return QStringLiteral("InOutFlags & %1 = %2").arg(orderflag::Printed | orderflag::Approved).arg(orderflag::Printed);
}

} // namespace

ListQuery OrderDocument::openOrders(const OrderKind& kind, const DataScopes& scopes)
{
    // Tests the approval bit alone, so printed and unprinted orders both appear.
    return kindOrders(kind, scopes, QStringLiteral("*"), QStringLiteral("InOutFlags & %1 = 0").arg(orderflag::Approved));
}

ListQuery OrderDocument::waitingForApproval(const OrderKind& kind, const DataScopes& scopes)
{
    return kindOrders(kind, scopes, QStringLiteral("*"), waitingFlags());
}

Result<int> OrderDocument::findForApproval(const OrderKind& kind, const QString& number, const Workstation& ws)
{
    const QString no = number.trimmed();
    // An empty entry is refused before the database is asked, with the same sentence and control
    // as a number that is not found.
    if (no.isEmpty()) return Result<int>::refuse(ordertext::NotWaiting, QStringLiteral("InOutNoCode"));
    const QString a = kind.hasProduct() ? QStringLiteral("a.") : QString();
    ListQuery q = kindOrders(kind, ws.scopes, QStringLiteral("OrderRecnum"), waitingFlags());
    // The look-up takes a single value, so the ordering decides which order wins if a number
    // occurs twice: the one with the lowest record number.
    q.equals(a + QStringLiteral("InOutNo"), no).orderBy(a + QStringLiteral("OrderRecnum"));
    const QVariant id = ws.connection().scalar(q.sql(), q.params());
    // An unknown number, an unprinted or approved order and one outside the operator's scopes all
    // end here, and the caller cannot tell them apart.
    if (!id.isValid() || id.isNull()) return Result<int>::refuse(ordertext::NotWaiting, QStringLiteral("InOutNoCode"));
    return id.toInt();
}

ScopeColumns OrderDocument::listScopes(const OrderKind& kind)
{
    ScopeColumns c;
    c.depart = QStringLiteral("DepartID");
    c.store = QStringLiteral("StoreID");
    c.partner = QStringLiteral("ClientID");
    c.partners = kind.partners();
    c.maker = QStringLiteral("ZDMan");
    // This column carries its alias already because it comes from the joined product table, which
    // a kind without a product does not have in its statement.
    if (kind.hasProduct()) c.goodsFolder = QStringLiteral("c.MuluID");
    return c;
}

TypedLookup OrderDocument::approvedLookup(const OrderKind& kind)
{
    const QString a = kind.hasProduct() ? QStringLiteral("a.") : QString();
    // Both places of %1 receive the same bit, so the condition holds when Approved is set,
    // whatever the other flags are.
    return {kindOrdersBase(kind, QStringLiteral("OrderRecnum"), QStringLiteral("InOutFlags & %1 = %1").arg(orderflag::Approved)),
            a + QStringLiteral("InOutNo = :typed"), listScopes(kind), kindAlias(kind), a + QStringLiteral("OrderRecnum")};
}

QVariant OrderDocument::findApproved(const OrderKind& kind, const QString& number, const Workstation& ws)
{
    return findTyped(ws, approvedLookup(kind), number);
}

} // namespace orders
