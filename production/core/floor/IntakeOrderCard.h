// The order card of the forms that work on one approved order on the production floor
// (material movements, intake and conversion, completion and cost): the order's row with
// its product, the quantity still to take in and the names of its inspectors; the look-up
// of an order by its number within the operator's scopes; and the automatic entry of the
// order's log written inside a step's transaction.
#pragma once

#include "orders/MadeOrderQuery.h"
#include "ProgressOrder.h"
#include "Workstation.h"

#include "core/Currency.h"
#include "core/Step.h"

#include <QDateTime>
#include <QString>
#include <optional>

class Connection;

namespace production {

struct OrderCard {
    int ScRecNum = 0;
    QString InOutNo;
    int InOutType = 0;
    int InOutFlags = 0;
    QDateTime InOutDate;
    int StoreID = 0, ClientID = 0, DepartID = 0;   // 0: none
    QString SellMan, UserName, UserTele, UserAddress, Notes, InputMan, CheckMan;
    QString MassManName, SafeManName;
    int MadeGoodscode = 0;
    QString SelfCode, GoodsInfo;   // the product: its code, and name, model and style run together
    std::optional<Currency> MadeNumber, MadePrice;
    Currency DJMoneys, SuccNumber, BanCengNumber;
    Currency NoSuccNumber;         // MadeNumber − SuccNumber
    QDateTime BeginDate, EndDate;
    QString OldInOutNo, DesignCode, MadeBaoCode;
    bool completed = false;        // SuccEndDate set
    // The order as the card shows it: its partner, department, persons, customer texts,
    // figures, dates and notes, which a privileged edit changes and the steps of the card
    // copy into their documents; not the counters and payments that those steps move.
    QString version;
};

// The order ScRecNum as the card shows it; nothing when there is no such order. Throws DbError.
std::optional<OrderCard> readOrderCard(Connection& db, int ScRecNum);

// A step of the card, on the order it has locked: refused (CardChanged) when the order is no
// longer as its card showed it (version), so that an intake or movement never writes the
// price, department or customer texts of an order that a privileged edit has changed since
// into a document beside those the edit changed. Throws DbError.
StepResult orderAsShown(Connection& db, int ScRecNum, const QString& version);

// A date as the card shows it, "yyyy-MM-dd"; empty for none and for dates before 1901-01-02
// (the old program's empty date).
QString cardDateText(const QDateTime& d);

// An automatic entry of the order's log (MadeInfo_Log, SFlag 0) on the workstation's
// connection, inside the step's transaction: its failure fails the step. Throws DbError.
// Outside a transaction nothing is written (a debug build stops there): an order's log entry
// goes with the step it tells of, never after its commit.
void writeOrderLogEntry(const Workstation& ws, int ScRecNum, const QString& text);

} // namespace production
