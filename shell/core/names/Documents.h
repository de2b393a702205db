// The bits of the state columns and the kinds of documents, by name. Flags are plain int
// masks, so that they combine and go into SQL text as numbers:
//   "... where (InOutFlags & %1) = 0".arg(stockflag::Approved)
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// StoreGoodsInOut.InOutFlags
namespace stockflag {
constexpr int Outbound = 1;          // the document (or the out row of a pair) takes goods out
constexpr int Printed = 2;
constexpr int Approved = 4;          // stock moves with this bit
constexpr int SplitSuperseded = 8;   // superseded by a batch split (with SplitHidden)
constexpr int SplitHidden = 16;      // superseded by a batch split: lists of open documents skip it
constexpr int SplitPart = 32;        // a part that a batch split created
constexpr int FollowedUp = 64;       // a follow-up visit is recorded
} // namespace stockflag

// A condition on a state column, the bits by name: the bits of mask equal to value
// (flagsCondition("a.InOutFlags", stockflag::Printed | stockflag::Approved, stockflag::Printed)
// is "a.InOutFlags & 6 = 2"), as the query modules and their filters write it.
inline QString flagsCondition(const char* column, int mask, int value)
{
    return QLatin1String(column) + QStringLiteral(" & %1 = %2").arg(mask).arg(value);
}
// The bits set, or clear.
inline QString flagsSet(const char* column, int bits) { return flagsCondition(column, bits, bits); }
inline QString flagsClear(const char* column, int bits) { return flagsCondition(column, bits, 0); }
// The same on a column named at run time from constants (a table alias a query is given).
inline QString flagsCondition(const QString& column, int mask, int value)
{
    return column + QStringLiteral(" & %1 = %2").arg(mask).arg(value);
}
inline QString flagsSet(const QString& column, int bits) { return flagsCondition(column, bits, bits); }
inline QString flagsClear(const QString& column, int bits) { return flagsCondition(column, bits, 0); }

// StoreGoodsInOut.YewuFlag
namespace yewuflag {
constexpr int NeedsDelivery = 1;     // "需送货" (sales) or pick-up (purchase, transfer)
}

// OrderInOut.InOutFlags
namespace orderflag {
constexpr int Printed = 2;
constexpr int Approved = 4;
constexpr int Rejected = 128;
} // namespace orderflag

// DanjuFlag of the simple numbered entries (work plans, overtime and leave, vehicle and
// equipment records, quotations, quality and safety records)
namespace danjuflag {
constexpr int Printed = 1;
constexpr int Approved = 2;
} // namespace danjuflag

// GoodsInfoList.GoodsFlag
namespace goodsflag {
constexpr int Stopped = 1;           // pickers and line dialogs leave it out
constexpr int NegativeStockAllowed = 2;
} // namespace goodsflag

// DepartPeson.UserClass, the roles of a person; role kind k of the staff pickers is bit 2^k
namespace staffrole {
constexpr int Driver = 1;
constexpr int Salesman = 2;
constexpr int Finance = 4;
constexpr int Storekeeper = 8;
constexpr int Other = 16;
constexpr int Porter = 32;
constexpr int ProductionWorker = 64;
} // namespace staffrole

// StoreGoodsInOut.InOutType
enum class StockDocType : int {
    OtherIn = 0,
    OtherOut = 1,
    Transfer = 2,            // paired
    Stocktaking = 3,
    Assembly = 4,            // paired
    PriceAdjustment = 5,     // paired
    PurchaseReceipt = 11,
    PurchaseReturn = 12,
    PurchasePriceChange = 13,
    SalesOutbound = 16,
    SalesReturn = 17,
    MaterialIn = 18,
    MaterialOut = 19,
    ProductionIntake = 20,
};

// The types as a list for SQL text: stockTypes({StockDocType::SalesOutbound,
// StockDocType::SalesReturn}) is "16, 17", for "a.InOutType in (%1)".
inline QString stockTypes(std::initializer_list<StockDocType> types)
{
    QStringList numbers;
    for (StockDocType t : types) numbers << QString::number(int(t));
    return numbers.join(QStringLiteral(", "));
}

// A paired kind is stored as an out row and an in row under one number.
constexpr bool IsPairedStockDoc(StockDocType t)
{
    return t == StockDocType::Transfer || t == StockDocType::Assembly || t == StockDocType::PriceAdjustment;
}

// OrderInOut.InOutType
enum class OrderType : int {
    PurchasePlan = 0,
    SalesOrder = 1,
    ProductionPlan = 2,
};
