/*
 * Holds the rules of delivery trips: the SQL pieces their lists are built from, the reading of
 * typed figures, the porters of a trip, the numbering and insertion of trips, and the state a
 * document takes as its trips change. A writing step first locks the document with LockDocument or
 * LockDocumentRow, tests the returned DocumentState with MayApprove or MayDispatch, writes the
 * trip, and then lets ApplyTripChange derive the document's dates from the stored trips. Several
 * rules exist twice, once as SQL for the lists and once in C++ for the locked row; both forms must
 * say the same, or a list offers documents that the step refuses. The SQL pieces expect the
 * document under alias a and the trip under b.
 */
#include "DeliveryModel.h"
#include "names/Documents.h"

#include "KeptRows.h"
#include "Numbering.h"
#include "db/Connection.h"
#include "db/DataSet.h"

#include <QRegularExpression>

namespace delivery {

// ---------------------------------------------------------------- code values

SlipKind SlipKindFor(TripClass c, int param38)
{
    // Parameter 38 chooses between the plain slip (0) and the one with lines (any other value),
    // but only for deliveries and pick-ups. Other trips have a single slip kind, as does a class
    // value outside the enum, which falls through to the last return.
    switch (c) {
    case TripClass::Delivery: return param38 == 0 ? SlipKind::Delivery : SlipKind::DeliveryWithLines;
    case TripClass::Pickup: return param38 == 0 ? SlipKind::Pickup : SlipKind::PickupWithLines;
    case TripClass::Other: break;
    }
    return SlipKind::Other;
}

NumberingKind TripNumbering(TripClass c)
{
    // Each class draws from its own number series; an unknown class value uses the series of the
    // other deliveries.
    switch (c) {
    case TripClass::Delivery: return NumberingKind::DeliveryTrip;
    case TripClass::Pickup: return NumberingKind::PickupTrip;
    case TripClass::Other: break;
    }
    return NumberingKind::OtherDelivery;
}

QString TripClassName(TripClass c)
{
    switch (c) {
    case TripClass::Delivery: return QStringLiteral("送货");
    case TripClass::Pickup: return QStringLiteral("拉货");
    case TripClass::Other: break;
    }
    return QStringLiteral("其他配送");
}

QString DeliveryTypeName(int InOutType)
{
    // The number comes straight from a database column, so it may be a type that isn't delivered;
    // that gives an empty name, not an error.
    switch (StockDocType(InOutType)) {
    case StockDocType::Transfer: return QStringLiteral("调拨单");
    case StockDocType::PurchaseReceipt: return QStringLiteral("采购入库单");
    case StockDocType::PurchaseReturn: return QStringLiteral("采购退货单");
    case StockDocType::SalesOutbound: return QStringLiteral("销售出库单");
    case StockDocType::SalesReturn: return QStringLiteral("销售退货单");
    default: return QString();
    }
}

// ---------------------------------------------------------------- statements of the lists

namespace deliverysql {

namespace {

// a transfer's inbound row
QString transferInRow()
{
    // A transfer is stored as two rows with the same number, and the outbound one carries the
    // Outbound flag. Picking the row without it makes the pair count once.
    return QStringLiteral("a.InOutType = %1 and %2")
        .arg(QString::number(int(StockDocType::Transfer)), flagsClear("a.InOutFlags", stockflag::Outbound));
}

} // namespace

QString NeedsTransport()
{
    // The SQL form of DocumentState::needsTransport(); change both together.
    return flagsSet("a.YewuFlag", yewuflag::NeedsDelivery) + QStringLiteral(" and ") + flagsClear("a.InOutFlags", stockflag::SplitHidden);
}

QString ListedRow()
{
    // Other document types pass by the second half, and a transfer only by the first. The outer
    // brackets keep the "or" together when a caller joins the text with "and".
    return QStringLiteral("((%1) or a.InOutType <> %2)").arg(transferInRow(), QString::number(int(StockDocType::Transfer)));
}

QString DeliveryDocuments()
{
    return QStringLiteral("a.InOutType in (%1)").arg(stockTypes({StockDocType::SalesOutbound, StockDocType::SalesReturn}));
}

QString PickupDocuments()
{
    return QStringLiteral("((%1) or a.InOutType in (%2))")
        .arg(transferInRow(), stockTypes({StockDocType::PurchaseReceipt, StockDocType::PurchaseReturn}));
}

QString TripDocuments()
{
    // The union of DeliveryDocuments() and PickupDocuments(). A type added to one of those must be
    // added here too, or its trips are missing from the trip lists.
    return QStringLiteral("((%1) or a.InOutType in (%2))")
        .arg(transferInRow(), stockTypes({StockDocType::PurchaseReceipt, StockDocType::PurchaseReturn, StockDocType::SalesOutbound,
                                          StockDocType::SalesReturn}));
}

// The text has no brackets of its own, so put some around it before using it under "or" or "not".
QString OpenTrip() { return QStringLiteral("b.ResultDate is null and ") + flagsClear("b.DelFlag", delflag::NotDelivered); }

QString SettledTrip()
{
    // A trip marked as not delivered counts as settled even without a result date, which is why
    // OpenTrip() tests the flag as well.
    return QStringLiteral("(b.ResultDate is not null or %1)").arg(flagsSet("b.DelFlag", delflag::NotDelivered));
}

// Starts with a comma and so must follow another column list, and it needs the aliases of
// DocumentJoins(). For a transfer the address is put together from both warehouses: outbound row
// in A and inbound row in B gives "A 到 B". If the outbound row isn't found, the part before 到 is
// empty. Other documents show their own address.
QString DocumentColumns()
{
    // parameter 37 is read once per statement (an init plan), 0 without its row
    return QStringLiteral(
        ", dbo.fn_GetDeliveryGoodsName(a.InOutRecnum,"
        " (select coalesce((select s37.ValueInt from Sysbase s37 where s37.SysID = 37 limit 1), 0))) as GoodsName"
        ", st.TypeName as StoreName, cl.ClientName, dp.DepartName, sm.C_name as SellManName"
        ", case a.InOutType when 2 then '调拨单' when 11 then '采购入库单' when 12 then '采购退货单'"
        " when 16 then '销售出库单' when 17 then '销售退货单' end as InOutTypeName"
        ", case when a.InOutType = %1 then coalesce((select y.TypeName from StoreGoodsInOut o join YansecimaKf y"
        " on y.StoreID = o.StoreID where o.InOutNo = a.InOutNo and o.InOutType = %1 and %2"
        " order by o.InOutRecnum limit 1), '') || ' 到 ' || coalesce(st.TypeName, '') else a.UserAddress end as UserAddress")
        .arg(QString::number(int(StockDocType::Transfer)), flagsSet("o.InOutFlags", stockflag::Outbound));
}

QString DocumentJoins()
{
    // Left joins, so a document whose partner, warehouse, department or salesman has no row still
    // appears, with a null name.
    return QStringLiteral(" left join YansecimaKf st on st.StoreID = a.StoreID"
                          " left join ClientInfo cl on cl.ClientID = a.ClientID"
                          " left join Department dp on dp.DepartID = a.DepartID"
                          " left join DepartPeson sm on sm.C_code = a.SellMan");
}

QString DocumentFields()
{
    // Comes first in the select list, as it has no leading comma. RowVersion is PostgreSQL's xmin,
    // which changes whenever the row is updated; lockWhere reads the same value into version, so a
    // step can tell whether the row changed since it was listed.
    return QStringLiteral("a.InOutRecnum, a.InOutType, a.InOutDate, a.InOutNo, a.InOutFlags, a.YewuFlag, a.PrintDate,"
                          " a.CheckDate, a.StoreID, a.ClientID, a.DepartID, a.SellMan, a.SellMan2, a.CheckMan, a.ZDMan,"
                          " a.PrintMan, a.Note, a.UserName, a.UserTele, a.SonghuoDate, a.SongHuoCheckDate,"
                          " a.SongHuoPdDate, a.SongDaoDate, a.QueRenDate, a.QuxiaoDate, a.xmin::text as RowVersion, 0 as msgflag");
}

QString TripFields()
{
    // Needs b and the driver's alias sl, which TripListFrom() provides.
    return QStringLiteral(", b.DelID, b.DelDate, b.DelCode, b.DelClassID, b.CarCPH, b.SongLaMan, b.GoodsNumber, b.TangNum,"
                          " b.GongliNum, b.GuolvFee, b.OntherFee, b.AreFee, b.TruckageFee, b.ResultDate, b.DelFlag,"
                          " b.NextDate, b.NoSuceeNote, b.Notes, b.UpdateDate"
                          ", sl.C_name as SongLaManName"
                          ", dbo.fn_GetTruckManName(b.DelID) as TruckManName");
}

QString TripListFrom()
{
    // the driver's name by a join on his code, not a look-up per trip
    return QStringLiteral(" from StoreGoodsInOut a join CarDelivery b on a.InOutNo = b.InOutNo") + DocumentJoins()
           + QStringLiteral(" left join DepartPeson sl on sl.C_code = b.SongLaMan");
}

QString DocumentListBase()
{
    // Ends inside an open "where", so further conditions are appended with a leading " and", the
    // form in which DispatchCondition() returns them.
    return QStringLiteral("select ") + DocumentFields() + DocumentColumns() + QStringLiteral(" from StoreGoodsInOut a")
           + DocumentJoins() + QStringLiteral(" where ") + NeedsTransport() + QStringLiteral(" and ") + ListedRow();
}

QString TripListBase()
{
    return QStringLiteral("select ") + DocumentFields() + DocumentColumns() + TripFields() + TripListFrom()
           + QStringLiteral(" where ") + NeedsTransport() + QStringLiteral(" and ") + TripDocuments();
}

} // namespace deliverysql

// ---------------------------------------------------------------- figures

StepResult ParseFigure(const QString& Text, const QString& Caption, const QString& Focus, std::optional<Currency>& Out)
{
    // Cleared first, so a refused text leaves no earlier amount behind in the caller's variable.
    Out.reset();
    // the one reader of every typed amount: its form, its decimals, its sign and its bound
    const Result<std::optional<Currency>> v = ReadTypedAmount(Text, Caption, Focus, AmountSign::NotNegative);
    if (!v) return v.refusal();
    // Success can still mean no amount at all: the result holds an optional, and an empty one is
    // passed on as it is.
    Out = *v;
    return StepResult::done();
}

StepResult ParseCount(const QString& Text, const QString& Caption, const QString& Focus, std::optional<int>& Out)
{
    // Blank input succeeds with no value, which differs from a typed 0.
    Out.reset();
    const QString t = Text.trimmed();
    if (t.isEmpty()) return StepResult::done();
    // Nine digits at most keep toInt() from overflowing, as 999999999 is below the int limit of
    // 2147483647. Signs and decimals such as "-5" or "1.5" are refused.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(t).hasMatch()) return StepResult::refuse(Caption + QStringLiteral("输入错误！"), Focus);
    Out = t.toInt();
    return StepResult::done();
}

QString FigureText(const std::optional<Currency>& v)
{
    if (!v) return QString();
    // Four decimals are written and the useless end is cut: 12.5000 becomes "12.5", and 100.0000
    // loses its zeros and then the point to give "100". The loop stops once the point is gone, so
    // the zeros of the whole number stay.
    QString s = v->toString(4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
    return s;
}

// ---------------------------------------------------------------- porters

QVector<Porter> LoadPorters(Connection& db, int DelID)
{
    QVector<Porter> out;
    // The left join keeps a porter whose staff row is gone; the name is then empty and the code
    // still identifies him.
    SqlResult q = db.run(QStringLiteral("SELECT a.TruckMan, x.C_name, a.TruckFee FROM CarDelivery_Detail a"
                                        " LEFT JOIN DepartPeson x ON x.C_code = a.TruckMan"
                                        " WHERE a.DelID = :d ORDER BY a.RecNum"),
                         {{QStringLiteral(":d"), DelID}});
    while (q.next()) {
        Porter p;
        p.code = q.value(0).toString().trimmed();
        p.name = q.value(1).toString().trimmed();
        // A null fee stays absent and is not turned into 0, so a fee never entered can be told
        // from one entered as zero.
        if (!q.isNull(2)) p.fee = Currency::fromVariant(q.value(2));
        out << p;
    }
    return out;
}

StepResult KeepPorters(Connection& db, const QVector<Porter>& porters, const QString& field)
{
    // Goes through the porters in list order and stops at the first refusal, which is returned
    // with the given field as its focus. An empty list succeeds.
    for (const Porter& p : porters)
        if (StepResult r = keepRowByCode(db, KeptRow::staff(), p.code, QStringLiteral("搬运员"), p.name, field); !r) return r;
    return StepResult::done();
}

void WritePorters(Connection& db, int DelID, const QVector<Porter>& porters, bool withFees)
{
    // The list is replaced as a whole, not compared row by row. Run it inside a transaction: a
    // failure after the delete would otherwise leave the trip with no porters or only some of
    // them.
    db.execute(QStringLiteral("DELETE FROM CarDelivery_Detail WHERE DelID = :d"), {{QStringLiteral(":d"), DelID}});
    for (const Porter& p : porters) {
        // With fees, a missing fee is stored as 0, so LoadPorters later returns it as a zero
        // amount. Without fees the column is null and comes back as absent.
        const QVariant fee = withFees ? p.fee.value_or(Currency()).toVariant() : QVariant();
        db.execute(QStringLiteral("INSERT INTO CarDelivery_Detail (DelID, TruckMan, TruckFee) VALUES (:d, :m, :f)"),
                   {{QStringLiteral(":d"), DelID}, {QStringLiteral(":m"), p.code}, {QStringLiteral(":f"), fee}});
    }
}

Currency PorterageOf(const QVector<Porter>& porters)
{
    Currency sum;
    // A porter without a fee adds nothing, and an empty list gives zero.
    for (const Porter& p : porters) sum += p.fee.value_or(Currency());
    return sum;
}

std::optional<Currency> TripPorterage(const QVector<Porter>& porters, const std::optional<Currency>& typed)
{
    // The typed amount counts only when no porters are listed. With 50 typed and two porters at 20
    // and 35 the result is 55; with porters who have no fees yet it is 0, not the typed 50.
    if (porters.isEmpty()) return typed;
    return PorterageOf(porters);
}

StepResult CheckPorterFees(const QVector<Porter>& porters)
{
    // The first bad fee ends the check, and its message names the porter, or gives his code when
    // the name is empty.
    for (const Porter& p : porters)
        if (StepResult r = CheckTypedAmount(p.fee, (p.name.isEmpty() ? p.code : p.name) + QStringLiteral("的搬运费"),
                                            QStringLiteral("PorterGrid"));
            !r)
            return r;
    return StepResult::done();
}

QString PorterageText(Currency c)
{
    // Unlike FigureText this keeps at least two decimals: 12.5000 is cut to "12.50" and 12.3450 to
    // "12.345". The loop ends when only two characters follow the point.
    QString s = c.toString(4);
    while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3) s.chop(1);
    return s;
}

StepResult AddPorter(QVector<Porter>& porters, const QString& code, const QString& name)
{
    // Trimmed before both tests, so spaces alone count as no choice and " A01" is the same porter
    // as "A01".
    const QString c = code.trimmed();
    if (c.isEmpty()) return StepResult::refuse(QStringLiteral("请选择搬运员!"), QStringLiteral("TruckMan"));
    for (const Porter& p : porters)
        if (p.code.compare(c, Qt::CaseInsensitive) == 0)
            return StepResult::refuse(QStringLiteral("请重新选择,已有相同人员!"), QStringLiteral("TruckMan"));
    // The fee starts absent, not zero, until someone enters it.
    porters << Porter{c, name.trimmed(), std::nullopt};
    return StepResult::done();
}

DataSet* NewPorterList(QObject* parent)
{
    // The data set belongs to parent, which deletes it as a QObject child. Code and name are
    // read-only, so once the list is editable the fee is the one column that can be typed into.
    auto* list = new DataSet(parent);
    list->setObjectName(QStringLiteral("ADOPensonList"));
    FieldDef code = FieldDef::of(QStringLiteral("TruckMan"), FieldType::String);
    code.readOnly = true;
    FieldDef name = FieldDef::of(QStringLiteral("C_name"), FieldType::String);
    name.readOnly = true;
    list->createFields({code, name, FieldDef::of(QStringLiteral("TruckFee"), FieldType::Money)});
    list->setEditable(true);
    return list;
}

// ---------------------------------------------------------------- trips

int InsertTrip(Connection& db, const NewTrip& trip, QString* DelCode)
{
    // The number is drawn over the caller's connection, so it shares any transaction open there
    // with the insert below. It may come back empty, which is handled after the insert.
    const QString number = GetDocumentNumber(TripNumbering(trip.tripClass), &db).trimmed();
    // Missing values are stored as null rather than as empty text or 0: no driver, no document
    // number, a record number of 0 or less. OntherType treats only negative values as missing, so
    // 0 is stored. DelDate is the server's time, the value that later ties a trip to its dispatch.
    const int id = db.scalar(QStringLiteral("INSERT INTO CarDelivery (DelCode, DelClassID, DelDate, CarCPH, SongLaMan, InOutNo,"
                                            " InOutRecnum, UserName, UserTele, UserAddress, GoodsInfo, InputMan, OntherType)"
                                            " VALUES (:code, :cls, getdate(), :car, :man, :no, :rec, :un, :ut, :ua, :gi, :in, :ot)"
                                            " RETURNING DelID"),
                             {{QStringLiteral(":code"), number.isEmpty() ? QVariant() : QVariant(number)},
                              {QStringLiteral(":cls"), int(trip.tripClass)},
                              {QStringLiteral(":car"), trip.CarCPH.trimmed()},
                              {QStringLiteral(":man"), trip.SongLaMan.trimmed().isEmpty() ? QVariant() : QVariant(trip.SongLaMan.trimmed())},
                              {QStringLiteral(":no"), trip.InOutNo.isEmpty() ? QVariant() : QVariant(trip.InOutNo)},
                              {QStringLiteral(":rec"), trip.InOutRecnum > 0 ? QVariant(trip.InOutRecnum) : QVariant()},
                              {QStringLiteral(":un"), trip.UserName},
                              {QStringLiteral(":ut"), trip.UserTele},
                              {QStringLiteral(":ua"), trip.UserAddress},
                              {QStringLiteral(":gi"), trip.GoodsInfo},
                              {QStringLiteral(":in"), trip.InputMan},
                              {QStringLiteral(":ot"), trip.OntherType >= 0 ? QVariant(trip.OntherType) : QVariant()}})
                       .toInt();
    QString code = number;
    // Without a drawn number the trip takes its own id as code, for example "1234" for DelID 1234.
    // That needs a second statement, because the id is known only once the row exists.
    if (code.isEmpty()) {
        code = QString::number(id);
        db.execute(QStringLiteral("UPDATE CarDelivery SET DelCode = :c WHERE DelID = :d"),
                   {{QStringLiteral(":c"), code}, {QStringLiteral(":d"), id}});
    }
    if (DelCode) *DelCode = code;
    return id;
}

// ---------------------------------------------------------------- the document's state

bool DocumentState::needsTransport() const
{
    // The C++ form of deliverysql::NeedsTransport(), for a row already read under lock.
    return (YewuFlag & yewuflag::NeedsDelivery) == yewuflag::NeedsDelivery && (InOutFlags & stockflag::SplitHidden) == 0;
}

namespace {

// The caller's condition only selects the document number; the rows of that number are then locked
// together. "InOutNo <> ''" keeps a blank number from locking unrelated documents that have none.
// The locks last until the transaction ends, so call it inside one and decide on the returned
// state before committing. The columns are read by position, so a new one must not shift the
// others.
DocumentState lockWhere(Connection& db, const QString& where, const SqlParams& params)
{
    DocumentState d;
    // Every row of the number is locked, a transfer's outbound row first: the order in which
    // the stock steps lock a pair (a save, a deletion), so that a dispatch and a save of one
    // transfer wait for each other instead of each holding the row the other wants. The state
    // is the listed row's (a transfer's inbound row).
    SqlResult q = db.run(QStringLiteral("SELECT InOutRecnum, InOutNo, InOutType, InOutFlags, YewuFlag, PrintDate, CheckDate,"
                                        " SonghuoDate, SongHuoCheckDate, SongHuoPdDate, SongDaoDate, QueRenDate, QuxiaoDate, xmin::text,"
                                        " (CASE WHEN InOutType = %1 THEN InOutFlags & %2 ELSE 0 END) AS outrow"
                                        " FROM StoreGoodsInOut WHERE InOutNo IN (SELECT InOutNo FROM StoreGoodsInOut WHERE ")
                                 .arg(int(StockDocType::Transfer))
                                 .arg(stockflag::Outbound)
                             + where + QStringLiteral(" AND InOutNo <> '') ORDER BY outrow DESC, InOutRecnum FOR UPDATE"),
                         params);
    // Counts the rows and remembers the first whose outrow is 0. For a transfer the outbound row
    // sorts first with a value above 0, so the inbound row at index 1 is taken; for other
    // documents it is index 0.
    int listed = -1, rows = 0;
    for (; q.seek(rows); ++rows)
        if (listed < 0 && q.value(14).toInt() == 0) listed = rows;
    // No rows leaves found false, which the May… checks and ApplyTripChange treat as nothing to
    // do. If only an outbound row exists, its state is used instead.
    if (rows == 0 || !q.seek(listed < 0 ? 0 : listed)) return d;
    d.found = true;
    d.InOutRecnum = q.value(0).toInt();
    d.InOutNo = q.value(1).toString();
    d.InOutType = q.value(2).toInt();
    d.InOutFlags = q.value(3).toInt();
    d.YewuFlag = q.value(4).toInt();
    d.PrintDate = q.value(5).toDateTime();
    d.CheckDate = q.value(6).toDateTime();
    d.SonghuoDate = q.value(7).toDateTime();
    d.SongHuoCheckDate = q.value(8).toDateTime();
    d.SongHuoPdDate = q.value(9).toDateTime();
    d.SongDaoDate = q.value(10).toDateTime();
    d.QueRenDate = q.value(11).toDateTime();
    d.QuxiaoDate = q.value(12).toDateTime();
    d.version = q.value(13).toString();
    return d;
}

} // namespace

DocumentState LockDocument(Connection& db, const QString& InOutNo)
{
    // A blank number finds nothing, because lockWhere excludes it.
    return lockWhere(db, QStringLiteral("InOutNo = :no"), {{QStringLiteral(":no"), InOutNo}});
}

DocumentState LockDocumentRow(Connection& db, int InOutRecnum)
{
    // The id only leads to the document number. Given the outbound row of a transfer, this locks
    // the pair and returns the inbound row's state, so InOutRecnum in the result can differ from
    // the id passed in.
    return lockWhere(db, QStringLiteral("InOutRecnum = :r"), {{QStringLiteral(":r"), InOutRecnum}});
}

bool MayApprove(const DocumentState& d, int param35)
{
    // Only a printed document that needs transport can be approved, and only once per dispatch.
    if (!d.found || !d.needsTransport() || !d.PrintDate.isValid()) return false;
    if (d.SongHuoCheckDate.isValid() || d.dispatched()) return false;
    // With parameter 35 = 2 approval is needed only after a cancellation, so a document never sent
    // back has nothing to approve.
    return param35 != 2 || d.QuxiaoDate.isValid();
}

bool MayDispatch(const DocumentState& d, int param35, int param36)
{
    // The order of the tests doesn't matter, since each can only refuse. With parameter 35 = 1 an
    // approval is always needed; with 2 only when the document was cancelled before; with other
    // values never. Parameter 36 = 1 also asks for the document's own check date.
    if (!d.found || !d.needsTransport() || d.dispatched()) return false;
    if (param35 == 1 && !d.SongHuoCheckDate.isValid()) return false;
    if (param35 == 2 && !d.SongHuoCheckDate.isValid() && d.QuxiaoDate.isValid()) return false;
    if (param36 == 1 && !d.CheckDate.isValid()) return false;
    return true;
}

QString DispatchCondition(int param35, int param36)
{
    // The same rules as MayDispatch, as text to append to a list's conditions. The need for
    // transport isn't repeated, as DocumentListBase() already tests it. For 35 = 2 the brackets
    // hold the approved and the never cancelled documents together.
    QString c = QStringLiteral(" and a.SongHuoPdDate is null");
    if (param35 == 1) c += QStringLiteral(" and a.SongHuoCheckDate is not null");
    if (param35 == 2) c += QStringLiteral(" and (a.SongHuoCheckDate is not null or a.QuxiaoDate is null)");
    if (param36 == 1) c += QStringLiteral(" and a.CheckDate is not null");
    return c;
}

namespace {

// The dispatch of trip change.DelID sent the document back, and the trip is now recorded as
// delivered. When it is the document's last dispatch and none of its trips is still recorded as
// not delivered, the goods did arrive: the document takes back that dispatch (the trips' time
// and dispatcher), arrives, and no longer waits for approval (parameter 35 = 1: the approval the
// send-back took, in the operator's name; 35 = 2: the send-back's cancellation undone). So it
// leaves the approval and dispatch lists and is offered for receipt confirmation, as a document
// delivered at the first attempt. A later dispatch (the step refuses that correction) or a trip
// of the same dispatch still not delivered keeps it sent back.
DocumentOutcome reinstateDispatch(Connection& db, const DocumentState& d, const TripChange& change, const QString& Operator,
                                  int param35)
{
    SqlParams p{{QStringLiteral(":no"), d.InOutNo}, {QStringLiteral(":d"), change.DelID}};
    // compared on the server: a dispatch time read into the client keeps milliseconds only
    SqlResult q = db.run(QStringLiteral("SELECT count(*) FILTER (WHERE o.DelDate > t.DelDate),"
                                        " count(*) FILTER (WHERE o.DelDate = t.DelDate AND %1)"
                                        " FROM CarDelivery t JOIN CarDelivery o ON o.InOutNo = t.InOutNo AND o.DelClassID IN (0, 1)"
                                        " WHERE t.DelID = :d AND t.InOutNo = :no")
                             .arg(flagsSet("o.DelFlag", delflag::NotDelivered)),
                         p);
    // The first count finds trips dispatched later, the second finds trips of the same dispatch
    // still marked not delivered. The join also matches the trip with itself, so its own flag must
    // already be cleared in the database before this runs, or it blocks itself.
    if (!q.next() || q.value(0).toInt() > 0 || q.value(1).toInt() > 0) return DocumentOutcome::Unchanged;
    // An absent result date is bound as null, and the update then uses the latest result date
    // among the document's trips.
    p.add(QStringLiteral(":at"), change.resultDate.isValid() ? QVariant(change.resultDate) : QVariant());
    p.add(QStringLiteral(":op"), Operator);
    // coalesce keeps an approval that is still there and fills in only what the send-back removed.
    const QString approval = param35 == 1 ? QStringLiteral(", SongHuoCheckDate = coalesce(SongHuoCheckDate, getdate()),"
                                                           " SongHuoCheckMan = coalesce(SongHuoCheckMan, :op)")
                                          : QString();
    // Dispatch time and dispatcher are copied from the trip by the server, so the time keeps its
    // full precision. The update goes by number and so changes both rows of a transfer alike.
    db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET (SongHuoPdDate, SongHuoPdMan) = (SELECT DelDate, InputMan FROM CarDelivery"
                              " WHERE DelID = :d), SongDaoDate = coalesce(:at, (SELECT max(ResultDate) FROM CarDelivery"
                              " WHERE InOutNo = :no AND DelClassID IN (0, 1))), QuxiaoDate = NULL, QuxiaoMan = NULL")
                   + approval + QStringLiteral(" WHERE InOutNo = :no"),
               p);
    return DocumentOutcome::Arrived;
}

} // namespace

// Call it after the trip itself has been written and with a state read under lock, because the
// outcome is worked out from the stored trips. The checks run from strongest to weakest: a trip
// still open, a cancellation, a document already sent back, a trip of an earlier dispatch, and
// only then the results of the current dispatch. Only deliveries and pick-ups count (classes 0 and
// 1).
DocumentOutcome ApplyTripChange(Connection& db, const DocumentState& d, const TripChange& change,
                                const QString& Operator, int param35)
{
    if (!d.found) return DocumentOutcome::Unchanged;
    const SqlParams no{{QStringLiteral(":no"), d.InOutNo}};
    // a vehicle still on the road with goods of the document: it stays dispatched
    const int open = db.scalar(QStringLiteral("SELECT count(*) FROM CarDelivery WHERE InOutNo = :no AND DelClassID IN (0, 1)"
                                              " AND ResultDate IS NULL AND %1")
                                   .arg(flagsClear("DelFlag", delflag::NotDelivered)),
                               no)
                         .toInt();
    // Even a failed or cancelled trip waits here while another is open; the change of the last
    // open one then decides for the document.
    if (open > 0) return DocumentOutcome::Unchanged;

    if (change.kind == TripChange::Cancelled) {
        // A cancellation removes both approval and dispatch and records who did it and when. Under
        // parameter 35 = 2 that date is what makes MayDispatch ask for a new approval.
        db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET QuxiaoDate = getdate(), QuxiaoMan = :op, SongHuoCheckMan = NULL,"
                                  " SongHuoCheckDate = NULL, SongHuoPdMan = NULL, SongHuoPdDate = NULL WHERE InOutNo = :no"),
                   {{QStringLiteral(":op"), Operator}, {QStringLiteral(":no"), d.InOutNo}});
        return DocumentOutcome::SentBack;
    }

    // A document already sent back waits for its next dispatch, unless the trip of the dispatch
    // that sent it back is now found delivered; a trip of an earlier dispatch is history and
    // moves nothing.
    if (!d.dispatched()) {
        if (change.kind == TripChange::Settled && change.delivered && change.DelID > 0)
            return reinstateDispatch(db, d, change, Operator, param35);
        return DocumentOutcome::Unchanged;
    }
    // This trip went out before the current dispatch, for example on the 3rd when the document was
    // dispatched again on the 5th. Without a trip date the test is skipped and the change counts
    // for the current dispatch.
    if (change.tripDelDate.isValid() && change.tripDelDate < d.SongHuoPdDate) return DocumentOutcome::Unchanged;

    // Limits the counts to trips made since the current dispatch, so failures of earlier attempts
    // don't send the document back again.
    SqlParams round = no;
    round.add(QStringLiteral(":pd"), d.SongHuoPdDate);
    SqlResult q = db.run(QStringLiteral("SELECT count(*) FILTER (WHERE %1), max(NextDate) FILTER (WHERE %1),"
                                        " max(ResultDate) FROM CarDelivery WHERE InOutNo = :no AND DelClassID IN (0, 1)"
                                        " AND DelDate >= :pd")
                             .arg(flagsSet("DelFlag", delflag::NotDelivered)),
                         round);
    q.next();
    const int failed = q.value(0).toInt();
    // One failed trip is enough: with two trips, one delivered and one not, the whole document
    // goes back and its arrival date is cleared.
    if (failed > 0) {
        QDateTime next = change.nextDate;
        // The new agreed date is the one from this change, else the latest among the failed trips
        // of this dispatch. If neither exists, coalesce in the update keeps the old date.
        if (!next.isValid() && !q.isNull(1)) next = q.value(1).toDateTime();
        SqlParams p = no;
        p.add(QStringLiteral(":next"), next.isValid() ? QVariant(next) : QVariant());
        p.add(QStringLiteral(":op"), Operator);
        // Under parameter 35 = 2 the cancellation date is what demands a new approval. Under 35 =
        // 1 clearing SongHuoCheckDate is enough for that, so no cancellation is recorded.
        const QString cancelled = param35 == 2 ? QStringLiteral(", QuxiaoDate = getdate(), QuxiaoMan = :op") : QString();
        db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET SonghuoDate = coalesce(:next, SonghuoDate), SongHuoCheckMan = NULL,"
                                  " SongHuoCheckDate = NULL, SongHuoPdMan = NULL, SongHuoPdDate = NULL, SongDaoDate = NULL")
                       + cancelled + QStringLiteral(" WHERE InOutNo = :no"),
                   p);
        return DocumentOutcome::SentBack;
    }
    // A delivered trip with a date sets the arrival itself. Otherwise the latest result date of
    // this dispatch is used, and if there is none the arrival is stored as null. The dispatch
    // fields stay, so the document still counts as dispatched.
    QDateTime arrived = change.delivered && change.resultDate.isValid() ? change.resultDate : q.value(2).toDateTime();
    db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET SongDaoDate = :at WHERE InOutNo = :no"),
               {{QStringLiteral(":at"), arrived.isValid() ? QVariant(arrived) : QVariant()}, {QStringLiteral(":no"), d.InOutNo}});
    return DocumentOutcome::Arrived;
}

} // namespace delivery
