#include "OrderDocument.h"

#include "OrderTexts.h"

#include "LoginState.h"
#include "Numbering.h"
#include "db/Connection.h"
#include "names/Documents.h"

namespace orders {

namespace {

QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }

QString p(const char* name, int i) { return QStringLiteral(":%1%2").arg(QLatin1String(name)).arg(i); }

const stock::LineTable kOrderLineTable{QStringLiteral("OrderInOutDetail"), QStringLiteral("OrderRecnum"), QStringLiteral("MXRecNum")};

} // namespace

// The order's row as a step locked it.
struct OrderDocument::Locked {
    int recnum = 0;
    int flags = 0;
    int printNum = 0;
    QString number;
    QString version;   // xmin: whether the row changed since a print dialog was opened
};

OrderDocument::OrderDocument(const OrderKind& kind, Workstation env, QObject* parent)
    : DocumentEngine(std::move(env), {QStringLiteral("OrderInOut"), QStringLiteral("OrderRecnum")}, parent), kind_(kind),
      lines_(db(), stock::goodsLineFields() << FieldDef::of(QStringLiteral("MXRecNum"), FieldType::Integer), true,
             [this] { Q_EMIT totalsChanged(); })
{
    // a new line has no stored line yet
    lines_.setOwnFields([](const stock::LineInput&, bool added, QVariantHash& fields) {
        if (added) fields.insert(QStringLiteral("MXRecNum"), 0);
        return StepResult::done();
    });
}

OrderDocument::~OrderDocument() = default;

QString OrderDocument::caption() const { return kind_.caption(); }

DocumentRights OrderDocument::rights() const
{
    return DocumentRights::ofKind(kind_);
}

void OrderDocument::startNew(const QDateTime& date)
{
    header_ = OrderHeader();
    header_.InOutDate = date.isValid() ? date : db().scalar(QStringLiteral("SELECT localtimestamp")).toDateTime();
    lines_.clear();
}

bool OrderDocument::load(int OrderRecnum)
{
    DataSet h(db());
    h.open(QStringLiteral("SELECT * FROM OrderInOut WHERE OrderRecnum = :r AND InOutType = :t"),
           {{QStringLiteral(":r"), OrderRecnum}, {QStringLiteral(":t"), kind_.inOutType()}});
    if (h.isEmpty()) return false;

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

StepResult OrderDocument::lock(Locked& row)
{
    if (header_.OrderRecnum <= 0) return StepResult::refuse(ordertext::NoOrder);
    DataSet h(db());
    h.open(QStringLiteral("SELECT OrderRecnum, InOutFlags, coalesce(PrintNum, 0) AS PrintNum, InOutNo, xmin::text AS Version"
                          " FROM OrderInOut WHERE OrderRecnum = :r AND InOutType = :t FOR UPDATE"),
           {{QStringLiteral(":r"), header_.OrderRecnum}, {QStringLiteral(":t"), kind_.inOutType()}});
    if (h.isEmpty()) return StepResult::refuse(ordertext::NoOrder);
    row.recnum = h.asInteger(QStringLiteral("OrderRecnum"));
    row.flags = h.asInteger(QStringLiteral("InOutFlags"));
    row.printNum = h.asInteger(QStringLiteral("PrintNum"));
    row.number = h.asString(QStringLiteral("InOutNo"));
    row.version = h.asString(QStringLiteral("Version"));
    return StepResult::done();
}

void OrderDocument::readMarks(int recnum)
{
    core().readMarks(recnum, header_);
    DataSet h(db());
    h.open(QStringLiteral("SELECT ReslutMan, ReslutDate, ReslutNote FROM OrderInOut WHERE OrderRecnum = :r"),
           {{QStringLiteral(":r"), recnum}});
    if (h.isEmpty()) return;
    header_.ReslutMan = h.asString(QStringLiteral("ReslutMan"));
    header_.ReslutDate = h.asDateTime(QStringLiteral("ReslutDate"));
    header_.ReslutNote = h.asString(QStringLiteral("ReslutNote"));
}

void OrderDocument::writeHeader(int& recnum, const QString& number, const Currency& money)
{
    QStringList cols{QStringLiteral("InOutNo"),  QStringLiteral("InOutType"), QStringLiteral("InOutFlags"),
                     QStringLiteral("InOutDate"), QStringLiteral("StoreID"),  QStringLiteral("ClientID"),
                     QStringLiteral("DepartID"),  QStringLiteral("SellMan"),  QStringLiteral("ZDMan"),
                     QStringLiteral("UserName"),  QStringLiteral("UserTele"), QStringLiteral("Note"),
                     QStringLiteral("DaohuoDate"), QStringLiteral("DJMoneys"), QStringLiteral("ReslutMan"),
                     QStringLiteral("ReslutDate")};
    QVariantList values{number.isEmpty() ? QVariant() : QVariant(number),
                        kind_.inOutType(),
                        kind_.startFlags(),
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
                        money.toVariant(),
                        // a save takes the order out of its rejection; the reason stays
                        QVariant(),
                        QVariant()};
    if (kind_.writesUserAddress()) {
        cols << QStringLiteral("UserAddress");
        values << header_.UserAddress;
    }
    for (const QString& c : kind_.headerColumns()) {
        cols << c;
        values << kind_.headerValue(*this, c);
    }
    SqlParams params;
    QStringList names;
    for (int i = 0; i < cols.size(); ++i) {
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
    const bool existing = header_.OrderRecnum > 0;
    if (existing && !right(kind_.editRight())) return StepResult::refuse(ordertext::NoRightEdit);
    if (StepResult r = kind_.checkHeader(*this); !r) return r;

    // the lines as the save will write them
    const Result<Currency> money = lines_.check(true);
    if (!money) return money.refusal();

    Connection& c = db();
    Transaction t(c);
    Locked row;
    if (existing) {
        if (StepResult r = lock(row); !r) return r;
        if (row.flags & orderflag::Approved) return StepResult::refuse(ordertext::ApprovedNoChange);
        if (row.flags != header_.InOutFlags || row.printNum != header_.PrintNum)
            return StepResult::refuse(ordertext::ChangedElsewhere);
        c.execute(QStringLiteral("DELETE FROM OrderInOutDetail WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), row.recnum}});
    }
    QString number = existing ? row.number.trimmed() : QString();
    if (number.isEmpty()) number = GetDocumentNumber(kind_.numberingKind(), &c).trimmed();

    int recnum = existing ? row.recnum : 0;
    writeHeader(recnum, number, *money);
    if (number.isEmpty()) {
        // a kind without a numbering series: the record number
        number = QString::number(recnum);
        c.execute(QStringLiteral("UPDATE OrderInOut SET InOutNo = :no WHERE OrderRecnum = :r"),
                  {{QStringLiteral(":no"), number}, {QStringLiteral(":r"), recnum}});
    }
    // the new line keys, for a rejection's notes written from this list
    const QVector<int> keys = stock::writeLines(c, kOrderLineTable, recnum, stock::linesOf(lines()), std::nullopt, true);
    for (int i = 0; i < keys.size(); ++i) lines().setValue(i, QStringLiteral("MXRecNum"), keys[i]);
    try {
        t.commit();
    } catch (...) {
        for (int i = 0; i < lines().recordCount(); ++i)   // the keys of the rolled-back lines
            lines().setValue(i, QStringLiteral("MXRecNum"), 0);
        throw;
    }
    header_.OrderRecnum = recnum;
    header_.InOutNo = number;
    header_.InOutFlags = kind_.startFlags();
    header_.ZDMan = env().operatorId;
    header_.DJMoneys = *money;
    header_.ReslutMan.clear();
    header_.ReslutDate = QDateTime();
    log(kind_.numberLabel() + number);
    return StepResult::done();
}

StepResult OrderDocument::printRefusal(const DocumentSeen& seen) const
{
    if (!right(kind_.printRight())) return StepResult::refuse(ordertext::NoRightPrint);
    if (seen.taken && seen.version.isEmpty()) return StepResult::refuse(ordertext::NoOrder);
    if (seen.flags & orderflag::Approved) return StepResult::refuse(ordertext::ApprovedOnlyPrivileged);
    return StepResult::done();
}

StepResult OrderDocument::print(const DocumentSeen& seen)
{
    if (!right(kind_.printRight())) return StepResult::refuse(ordertext::NoRightPrint);
    Connection& c = db();
    Transaction t(c);
    Locked row;
    if (StepResult r = lock(row); !r) return r;
    if (row.flags & orderflag::Approved) return StepResult::refuse(ordertext::ApprovedOnlyPrivileged);
    if (StepResult r = DocumentCore::sameAsSeen(seen, {true, row.flags, row.printNum, row.version}, doctext::ChangedSinceShown); !r)
        return r;
    c.execute(QStringLiteral("UPDATE OrderInOut SET InOutFlags = InOutFlags | 2, PrintMan = :op,"
                             " PrintNum = coalesce(PrintNum, 0) + 1, PrintDate = getdate() WHERE OrderRecnum = :r"),
              {{QStringLiteral(":op"), env().operatorId}, {QStringLiteral(":r"), row.recnum}});
    t.commit();
    readMarks(row.recnum);
    log(kind_.printLabel() + row.number);
    return StepResult::done();
}

StepResult OrderDocument::privilegedPrint()
{
    if (!right(kind_.privilegedPrintRight())) return StepResult::refuse(ordertext::NoRightPrint);
    Connection& c = db();
    Transaction t(c);
    Locked row;
    if (StepResult r = lock(row); !r) return r;
    if (!(row.flags & 2)) return StepResult::refuse(ordertext::NotPrinted);
    c.execute(QStringLiteral("UPDATE OrderInOut SET PrintNum = coalesce(PrintNum, 0) + 1 WHERE OrderRecnum = :r"),
              {{QStringLiteral(":r"), row.recnum}});
    t.commit();
    readMarks(row.recnum);
    return StepResult::done();
}

StepResult OrderDocument::approve()
{
    if (!right(kind_.approveRight())) return StepResult::refuse(ordertext::NoRightApprove);
    Connection& c = db();
    Transaction t(c);
    Locked row;
    if (StepResult r = lock(row); !r) return r;
    if (row.flags & orderflag::Approved) return StepResult::refuse(ordertext::ApprovedNoMore);
    // only a printed order waits for approval; one saved again since is no longer the one
    // the approver was shown
    if (!(row.flags & 2)) return StepResult::refuse(ordertext::NotWaiting);
    if (!kind_.approvesRejected() && (row.flags & orderflag::Rejected)) return StepResult::refuse(kind_.rejectedText());
    if (row.flags != header_.InOutFlags || row.printNum != header_.PrintNum) return StepResult::refuse(ordertext::ChangedElsewhere);
    // the states that may be approved are stated once more in the update itself, so that
    // the approval holds even where a path reached it without the row lock
    const int refused = orderflag::Approved | (kind_.approvesRejected() ? 0 : orderflag::Rejected);
    const int n = c.execute(QStringLiteral("UPDATE OrderInOut SET InOutFlags = InOutFlags | 4, CheckMan = :op, CheckDate = getdate()"
                                           " WHERE OrderRecnum = :r AND InOutFlags & 2 = 2 AND InOutFlags & :no = 0"),
                            {{QStringLiteral(":op"), env().operatorId}, {QStringLiteral(":r"), row.recnum},
                             {QStringLiteral(":no"), refused}});
    if (n != 1) return StepResult::refuse(ordertext::ApprovedNoMore);
    log(kind_.approveLabel() + row.number);
    t.commit();
    readMarks(row.recnum);
    return StepResult::done();
}

StepResult OrderDocument::reject(const QString& reason)
{
    if (!right(kind_.approveRight())) return StepResult::refuse(ordertext::NoRightApprove);
    Connection& c = db();
    Transaction t(c);
    Locked row;
    if (StepResult r = lock(row); !r) return r;
    if (row.flags & orderflag::Approved) return StepResult::refuse(ordertext::ApprovedNoMore);
    const QString text = reason.trimmed();
    if (text.isEmpty()) return StepResult::refuse(ordertext::NoReason, QStringLiteral("ReslutNote"));
    if (!(row.flags & 2)) return StepResult::refuse(ordertext::NotWaiting);
    if (row.flags != header_.InOutFlags || row.printNum != header_.PrintNum) return StepResult::refuse(ordertext::ChangedElsewhere);

    c.execute(QStringLiteral("UPDATE OrderInOut SET InOutFlags = InOutFlags | 128, ReslutMan = :op, ReslutDate = getdate(),"
                             " ReslutNote = :note WHERE OrderRecnum = :r"),
              {{QStringLiteral(":op"), env().operatorId}, {QStringLiteral(":note"), text}, {QStringLiteral(":r"), row.recnum}});
    // the notes of every line as the approver left them, in one statement
    SqlParams params{{QStringLiteral(":r"), row.recnum}};
    QStringList values;
    for (int i = 0; i < lines().recordCount(); ++i) {
        const int id = lines().value(i, QStringLiteral("MXRecNum")).toInt();
        if (id <= 0) continue;
        values << QStringLiteral("(%1::integer, %2::varchar)").arg(p("id", i), p("n", i));
        params.add(p("id", i), id).add(p("n", i), lines().value(i, QStringLiteral("Notes")).toString());
    }
    if (!values.isEmpty())
        c.execute(QStringLiteral("UPDATE OrderInOutDetail d SET Notes = v.n FROM (VALUES ") + values.join(QLatin1String(", "))
                      + QStringLiteral(") v(id, n) WHERE d.MXRecNum = v.id AND d.OrderRecnum = :r"),
                  params);
    log(kind_.rejectLabel() + row.number);
    t.commit();
    readMarks(row.recnum);
    return StepResult::done();
}

StepResult OrderDocument::remove()
{
    if (!right(kind_.deleteRight())) return StepResult::refuse(ordertext::NoRightDelete);
    Connection& c = db();
    Transaction t(c);
    Locked row;
    if (StepResult r = lock(row); !r) return r;
    if (row.flags & orderflag::Approved) return StepResult::refuse(ordertext::ApprovedNoDelete);
    c.execute(QStringLiteral("DELETE FROM OrderInOutDetail WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), row.recnum}});
    c.execute(QStringLiteral("DELETE FROM OrderInOut WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), row.recnum}});
    log(kind_.deleteLabel() + row.number);
    t.commit();
    const QDateTime date = header_.InOutDate;
    header_ = OrderHeader();
    header_.InOutDate = date;
    clearLines();
    return StepResult::done();
}

// ---- selections

namespace {

// The orders of a kind in a state (a condition on InOutFlags), within the scopes. A kind
// that plans a product lists only orders whose product is in the catalogue and in the
// operator's goods folders.
ListQuery kindOrders(const OrderKind& kind, const DataScopes& scopes, const QString& columns, const QString& flags)
{
    if (!kind.hasProduct()) {
        ListQuery q(QStringLiteral("select %1 from OrderInOut where %2 and InOutType = %3").arg(columns, flags).arg(kind.inOutType()));
        return q.departScope(scopes).storeScope(scopes).partnerScope(scopes, kind.partners()).ownRecords(scopes, QStringLiteral("ZDMan"));
    }
    ListQuery q(QStringLiteral("select %1 from OrderInOut a join GoodsInfoList c on c.GoodsCode = a.PlanGoodscode"
                               " where a.%2 and a.InOutType = %3")
                    .arg(QStringLiteral("a.") + columns, flags)
                    .arg(kind.inOutType()));
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.partnerScope(scopes, kind.partners(), QStringLiteral("a")).goodsFolderScope(scopes, QStringLiteral("c"));
    return q.ownRecords(scopes, QStringLiteral("a.ZDMan"));
}

} // namespace

ListQuery OrderDocument::openOrders(const OrderKind& kind, const DataScopes& scopes)
{
    return kindOrders(kind, scopes, QStringLiteral("*"), QStringLiteral("InOutFlags & 4 = 0"));
}

ListQuery OrderDocument::waitingForApproval(const OrderKind& kind, const DataScopes& scopes)
{
    return kindOrders(kind, scopes, QStringLiteral("*"), QStringLiteral("InOutFlags & 6 = 2"));
}

Result<int> OrderDocument::findForApproval(const OrderKind& kind, const QString& number, const Workstation& ws)
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return Result<int>::refuse(ordertext::NotWaiting, QStringLiteral("InOutNoCode"));
    const QString a = kind.hasProduct() ? QStringLiteral("a.") : QString();
    ListQuery q = kindOrders(kind, ws.scopes, QStringLiteral("OrderRecnum"), QStringLiteral("InOutFlags & 6 = 2"));
    q.equals(a + QStringLiteral("InOutNo"), no).orderBy(a + QStringLiteral("OrderRecnum"));
    const QVariant id = ws.connection().scalar(q.sql(), q.params());
    if (!id.isValid() || id.isNull()) return Result<int>::refuse(ordertext::NotWaiting, QStringLiteral("InOutNoCode"));
    return id.toInt();
}

} // namespace orders
