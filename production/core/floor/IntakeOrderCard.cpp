/*
 * Reads one production order into the card that the floor forms show, and lets a later step check
 * that the order still matches that card. Reading and checking share one digest expression:
 * readOrderCard stores its value in the card's version, and orderAsShown computes it again and
 * compares. The expression refers to the order table by the alias a, so each query using it must
 * give the table that alias. The remaining functions format a date for the card and write the
 * order's log entry within a running transaction.
 */
#include "IntakeOrderCard.h"

#include "LoginState.h"
#include "orders/MadeTexts.h"
#include "lists/ListQuery.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace production {

namespace {

// Keeps a missing amount apart from a stored zero, which a plain Currency could not do.
std::optional<Currency> moneyOrNone(const DataSet& d, const QString& f)
{
    if (d.isNull(f)) return std::nullopt;
    return d.asCurrency(f);
}

// The card's version of the order (aliased a): a digest of the columns a privileged edit
// writes, not of the counters of intake and conversion, the completion, the payments or the
// check dates, which other steps move while what the card shows stays right.
const QString kCardVersion = QStringLiteral(
    "md5(row(a.ClientID, a.DepartID, a.StoreID, a.SellMan, a.MassMan, a.SafeMan, a.UserName, a.UserTele, a.UserAddress,"
    " a.MadeGoodscode, a.MadeNumber, a.MadePrice, a.DJMoneys, a.BeginDate, a.EndDate, a.DesignCode, a.Notes)::text)");

} // namespace

// Reads everything in a single statement, so the digest describes the same state of the row as the
// values shown beside it.
std::optional<OrderCard> readOrderCard(Connection& db, int ScRecNum)
{
    if (ScRecNum <= 0) return std::nullopt;
    DataSet d(db);
    // The joins neither lose nor multiply the order: LEFT keeps it when an inspector or the
    // product is missing, and LIMIT 1 takes one name should a staff code occur twice. The open
    // quantity treats NULL as 0, so 120 ordered with nothing taken in gives 120, and with 45 taken
    // in 75.
    d.open(QStringLiteral("SELECT a.*, coalesce(a.MadeNumber, 0) - coalesce(a.SuccNumber, 0) AS NoSuccNumber,"
                          " m.C_name AS MassManName, s.C_name AS SafeManName,"
                          " g.SelfCode AS ProductCode, g.GoodsName AS ProductName, g.Model AS ProductModel,"
                          " g.Style AS ProductStyle, ") + kCardVersion + QStringLiteral(" AS CardVersion"
                          " FROM MadeInfoMaster a"
                          " LEFT JOIN LATERAL (SELECT C_name FROM DepartPeson WHERE C_code = a.MassMan LIMIT 1) m ON true"
                          " LEFT JOIN LATERAL (SELECT C_name FROM DepartPeson WHERE C_code = a.SafeMan LIMIT 1) s ON true"
                          " LEFT JOIN GoodsInfoList g ON g.GoodsCode = a.MadeGoodscode"
                          " WHERE a.ScRecNum = :r"),
           {{QStringLiteral(":r"), ScRecNum}});
    if (d.isEmpty()) return std::nullopt;
    OrderCard c;
    c.ScRecNum = d.asInteger(QStringLiteral("ScRecNum"));
    c.InOutNo = d.asString(QStringLiteral("InOutNo"));
    c.InOutType = d.asInteger(QStringLiteral("InOutType"));
    c.InOutFlags = d.asInteger(QStringLiteral("InOutFlags"));
    c.InOutDate = d.asDateTime(QStringLiteral("InOutDate"));
    c.StoreID = d.asInteger(QStringLiteral("StoreID"));
    c.ClientID = d.asInteger(QStringLiteral("ClientID"));
    c.DepartID = d.asInteger(QStringLiteral("DepartID"));
    c.SellMan = d.asString(QStringLiteral("SellMan"));
    c.UserName = d.value(QStringLiteral("UserName")).toString();
    c.UserTele = d.value(QStringLiteral("UserTele")).toString();
    c.UserAddress = d.value(QStringLiteral("UserAddress")).toString();
    c.Notes = d.value(QStringLiteral("Notes")).toString();
    c.InputMan = d.asString(QStringLiteral("InputMan"));
    c.CheckMan = d.asString(QStringLiteral("CheckMan"));
    c.MassManName = d.asString(QStringLiteral("MassManName"));
    c.SafeManName = d.asString(QStringLiteral("SafeManName"));
    c.MadeGoodscode = d.asInteger(QStringLiteral("MadeGoodscode"));
    // Without a product code the card's product texts stay empty, though MadeGoodscode still
    // carries the key stored in the order.
    if (!d.isNull(QStringLiteral("ProductCode"))) {
        c.SelfCode = d.asString(QStringLiteral("ProductCode"));
        // Joined without separators: "Pump", "X1" and "red" become "PumpX1red".
        c.GoodsInfo = d.asString(QStringLiteral("ProductName")) + d.asString(QStringLiteral("ProductModel"))
                      + d.asString(QStringLiteral("ProductStyle"));
    }
    // Quantity and price can be absent on the card; the amounts from DJMoneys on are plain values.
    c.MadeNumber = moneyOrNone(d, QStringLiteral("MadeNumber"));
    c.MadePrice = moneyOrNone(d, QStringLiteral("MadePrice"));
    c.DJMoneys = d.asCurrency(QStringLiteral("DJMoneys"));
    c.SuccNumber = d.asCurrency(QStringLiteral("SuccNumber"));
    c.BanCengNumber = d.asCurrency(QStringLiteral("BanCengNumber"));
    c.NoSuccNumber = d.asCurrency(QStringLiteral("NoSuccNumber"));
    c.BeginDate = d.asDateTime(QStringLiteral("BeginDate"));
    c.EndDate = d.asDateTime(QStringLiteral("EndDate"));
    c.OldInOutNo = d.asString(QStringLiteral("OldInOutNo"));
    c.DesignCode = d.asString(QStringLiteral("DesignCode"));
    c.MadeBaoCode = d.asString(QStringLiteral("MadeBaoCode"));
    // Completion is recognised by its date alone, the same column completeOrder requires to be
    // NULL.
    c.completed = !d.isNull(QStringLiteral("SuccEndDate"));
    c.version = d.asString(QStringLiteral("CardVersion"));
    return c;
}

// Call it after locking the order, within the step's transaction; otherwise an edit could slip in
// between this test and the step's writes. The version is the one readOrderCard delivered with the
// card.
StepResult orderAsShown(Connection& db, int ScRecNum, const QString& version)
{
    const QVariant now = db.scalar(QStringLiteral("SELECT ") + kCardVersion + QStringLiteral(" FROM MadeInfoMaster a WHERE a.ScRecNum = :r"),
                                   {{QStringLiteral(":r"), ScRecNum}});
    // An order deleted meanwhile yields no value and is refused just like a changed one. The
    // digest also tells NULL from empty text, so an edit that turns one into the other counts as a
    // change.
    if (!now.isValid() || now.isNull() || now.toString() != version) return StepResult::refuse(madetext::CardChanged);
    return StepResult::done();
}

QString cardDateText(const QDateTime& d)
{
    // The limit itself is shown: 1901-01-01 gives an empty text, 1901-01-02 is printed.
    if (!d.isValid() || d.date() < QDate(1901, 1, 2)) return QString();
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The entry uses the step's own connection, so it is committed or rolled back together with the
// step.
void writeOrderLogEntry(const Workstation& ws, int ScRecNum, const QString& text)
{
    Q_ASSERT_X(ws.connection().InTransaction(), "writeOrderLogEntry", "an order's log entry outside its step's transaction");
    // The assertion above vanishes in release builds, so this test is what keeps an entry from
    // being written outside a transaction there. The caller gets no sign of it.
    if (!ws.connection().InTransaction()) return;
    ws.connection().execute(QStringLiteral("INSERT INTO MadeInfo_Log (ScRecNum, LogNote, InputMan, PcName, SFlag)"
                                           " VALUES (:r, :n, :m, :p, 0)"),
                            {{QStringLiteral(":r"), ScRecNum},
                             {QStringLiteral(":n"), text},
                             {QStringLiteral(":m"), ws.operatorId},
                             {QStringLiteral(":p"), GetLocalComputerName()}});
}

} // namespace production
