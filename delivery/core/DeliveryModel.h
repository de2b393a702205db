// The delivery model without widgets: trips (CarDelivery) with their porters
// (CarDelivery_Detail), the delivery state a stock document keeps in its own columns, and
// the rules by which a trip's result moves that state. Every list and step of delivery and
// haulage builds on these names, statements and rules.
//
// A document takes part while it needs transport (YewuFlag bit 1) and is not superseded by a
// batch split (InOutFlags bit 16). It is approved for delivery (SongHuoCheckDate), dispatched
// (SongHuoPdDate: one trip per vehicle), arrives (SongDaoDate) and, for a sale, is confirmed
// by the customer (QueRenDate). Both rows of a transfer share its number and are always
// written together, by number.
//
// A trip is open while it has no result date and is not marked as not delivered. The trips
// of the document's current dispatch are those not older than its dispatch stamp. When the
// last open trip of the current dispatch closes (settled either way, or cancelled), the
// document's state follows from that dispatch:
//   every trip delivered            -> arrived (SongDaoDate = the result date just recorded);
//   a trip not delivered            -> sent back: approval and dispatch stamps (and an arrival)
//                                      cleared, SonghuoDate = the next date when one was
//                                      given; under parameter 35 = 2 the send-back counts as a
//                                      cancellation (QuxiaoDate), so the approval list shows it;
//   a trip cancelled                -> sent back with the cancellation stamps.
// While another trip of the dispatch is still on the road the document keeps its state. A
// document sent back by its last dispatch whose trips are all corrected to delivered takes
// that dispatch back and arrives, as if it had never been sent back (ApplyTripChange): goods
// that arrived are never offered for approval or dispatch again.
//
// The statements here run inside the caller's step transaction; a database failure throws
// DbError and the step rolls back as a whole.
#pragma once

#include "core/Currency.h"
#include "core/Step.h"
#include "names/NumberingKinds.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

class Connection;
class DataSet;
class QObject;

namespace delivery {

// ---------------------------------------------------------------- code values

// CarDelivery.DelClassID
enum class TripClass : int { Delivery = 0, Pickup = 1, Other = 2 };

// CarDelivery.DelFlag
namespace delflag {
constexpr int Delivered = 1;      // delivered or picked up: ResultDate set
constexpr int NotDelivered = 2;   // not delivered: ResultDate empty, NextDate and NoSuceeNote kept
} // namespace delflag

// The delivery notes of PrintDeliverySlip.
enum class SlipKind : int { Delivery = 0, DeliveryWithLines = 1, Pickup = 2, PickupWithLines = 3, Other = 4 };

// The note a dispatch prints: the short one with parameter 38 = 0, else the one with goods
// lines; other deliveries always "其他配送单".
SlipKind SlipKindFor(TripClass c, int param38);
// The numbering of the trip numbers (DelCode): 15 deliveries, 16 pick-ups, 42 other deliveries.
NumberingKind TripNumbering(TripClass c);
// "送货", "拉货", "其他配送".
QString TripClassName(TripClass c);
// 2 "调拨单", 11 "采购入库单", 12 "采购退货单", 16 "销售出库单", 17 "销售退货单"; else empty.
QString DeliveryTypeName(int InOutType);

// ---------------------------------------------------------------- statements of the lists
// Pieces of SQL every delivery list shares, written for the aliases a (StoreGoodsInOut) and
// b (CarDelivery). They hold no value from outside.
namespace deliverysql {

// needs transport and not superseded by a batch split
QString NeedsTransport();       // yewuflag::NeedsDelivery set, stockflag::SplitHidden clear
// a transfer by its inbound row, any other document by its row
QString ListedRow();            // a transfer without stockflag::Outbound, or any other type
// the documents of deliveries (16, 17), of pick-ups (11, 12 and a transfer's inbound row), of both
QString DeliveryDocuments();
QString PickupDocuments();
QString TripDocuments();
// a trip still on the road, and a settled one
QString OpenTrip();             // no ResultDate, delflag::NotDelivered clear
QString SettledTrip();          // a ResultDate, or delflag::NotDelivered set

// The computed columns of a document row, for a select list (each begins with ", "):
// GoodsName (dbo.fn_GetDeliveryGoodsName with parameter 37, read by the statement itself),
// StoreName, ClientName, DepartName, SellManName, InOutTypeName and UserAddress (a transfer
// shows "outbound store 到 inbound store"). Use with DocumentJoins().
QString DocumentColumns();
// The joins DocumentColumns() reads (aliases st, cl, dp, sm).
QString DocumentJoins();
// The document columns every list selects beside the computed ones (a.InOutRecnum, …,
// a.Note; RowVersion, the listed row's version, which a step on the row compares; msgflag as
// the list's own tick, 0).
QString DocumentFields();
// The trip columns of the trip lists: the trip's fields, SongLaManName and TruckManName.
QString TripFields();
// A trip joined to its document row: " from StoreGoodsInOut a join CarDelivery b on
// a.InOutNo = b.InOutNo" + DocumentJoins(), for a trip list's base statement.
QString TripListFrom();

// The first words of a document list: "select " + fields + " from StoreGoodsInOut a" + joins
// + " where " + NeedsTransport() + " and " + ListedRow().
QString DocumentListBase();
// The same for a trip list (each trip with its document row; the document conditions as
// above, the transfer by its inbound row).
QString TripListBase();

} // namespace deliverysql

// ---------------------------------------------------------------- figures typed for a trip

// The quantities and fees of a trip (settlement, correction, other deliveries). An empty
// value is stored as NULL.
struct TripFigures {
    std::optional<Currency> GoodsNumber, AreFee, TruckageFee, GongliNum, GuolvFee, OntherFee;
    std::optional<int> TangNum;
    QString Notes;
};

// An amount or quantity typed into a figure box, read as every typed amount is
// (ReadTypedAmount): empty is no value; otherwise digits with at most one "." and four
// decimals, thousands grouped or not ("1,500.5"), not below zero and within the bound of
// every amount. Anything else is refused naming the box (Focus): "1.2.3", "1e3", "12,5",
// "１２" with Caption + "输入错误！" (and why, when the group separators are out of place),
// "-5" with Caption + "不能为负数！", 1 000 000 000 000 and beyond with
// Currency::beyondLimitText(Caption) — so no figure is ever stored other than typed.
StepResult ParseFigure(const QString& Text, const QString& Caption, const QString& Focus, std::optional<Currency>& Out);
// A count of vehicle loads: empty is no value, else digits only (at most nine), refused with
// Caption + "输入错误！".
StepResult ParseCount(const QString& Text, const QString& Caption, const QString& Focus, std::optional<int>& Out);
// The text a figure box shows for a stored value: up to four decimals, no trailing zeros.
QString FigureText(const std::optional<Currency>& v);

// ---------------------------------------------------------------- porters

struct Porter {
    QString code;                    // DepartPeson.C_code
    QString name;
    std::optional<Currency> fee;     // empty: none typed
};

// The porters of a trip in the order they were put on it.
QVector<Porter> LoadPorters(Connection& db, int DelID);
// Inside the caller's transaction, before the porters are written: each porter's staff row
// kept until the transaction ends (KeptRows.h), so that no fee is stored for a person deleted
// meanwhile on another workstation; refused naming the first one gone
// ("搬运员“孙搬运”已不存在，请重新选择搬运员！"), focusing field. Throws DbError.
StepResult KeepPorters(Connection& db, const QVector<Porter>& porters, const QString& field);
// Replaces the porters of a trip. withFees: each fee exact to four decimals, an empty fee
// written as 0 (settlement, correction); without: no fee yet (dispatch). A porter listed
// twice is refused by the database (one porter per trip). A step keeps the porters first
// (KeepPorters).
void WritePorters(Connection& db, int DelID, const QVector<Porter>& porters, bool withFees);
// The porterage the porters' fees add up to (an empty fee counts 0).
Currency PorterageOf(const QVector<Porter>& porters);
// The porterage a trip stores: with porters listed, what their fees add up to, whatever the
// 搬 运 费 box shows at the moment of the save (it follows the fees, and a fee typed a moment
// ago may not have reached it); without porters, the figure typed (none when empty).
std::optional<Currency> TripPorterage(const QVector<Porter>& porters, const std::optional<Currency>& typed);
// The porterage as the 搬 运 费 box proposes it: two decimals, more only where the fees
// have more (75.5 -> "75.50", 10.125 -> "10.125").
QString PorterageText(Currency c);
// The porters' fees as a step takes them: none below zero, each within the bound of every
// amount; the refusal names the porter ("孙搬运的搬运费不能为负数！") and the porter grid.
StepResult CheckPorterFees(const QVector<Porter>& porters);
// Adds a porter to a working list: "请选择搬运员!" without one, "请重新选择,已有相同人员!"
// when he is already listed (the list is unchanged then).
StepResult AddPorter(QVector<Porter>& porters, const QString& code, const QString& name);
// The porter rows as a form edits them, owned by parent: TruckMan and C_name shown only,
// TruckFee typed.
DataSet* NewPorterList(QObject* parent);

// ---------------------------------------------------------------- trips

// A trip to be written.
struct NewTrip {
    TripClass tripClass = TripClass::Delivery;
    QString CarCPH;
    QString SongLaMan;             // driver or person in charge (staff code)
    QString InOutNo;               // classes 0 and 1
    int InOutRecnum = 0;           // the listed document row; 0 none
    QString UserName, UserTele, UserAddress, GoodsInfo;
    int OntherType = -1;           // other deliveries: ValueOrder of lookup list 32; -1 none
    QString InputMan;
};

// Inserts a trip dispatched now (DelDate = the server's time of the transaction) and
// numbers it from its class's series (TripNumbering), the trip id as text when the series
// yields no number. Returns DelID; *DelCode receives the number.
int InsertTrip(Connection& db, const NewTrip& trip, QString* DelCode = nullptr);

// ---------------------------------------------------------------- the document's state

// The delivery state of a stock document, read from its rows (a transfer's from its inbound
// row) under a lock held until the caller's transaction ends.
struct DocumentState {
    bool found = false;
    int InOutRecnum = 0;           // the listed row
    QString InOutNo;
    int InOutType = 0;
    int InOutFlags = 0;
    int YewuFlag = 0;
    QString version;               // the listed row's version (xmin), which a list's RowVersion shows
    QDateTime PrintDate, CheckDate, SonghuoDate;
    QDateTime SongHuoCheckDate, SongHuoPdDate, SongDaoDate, QueRenDate, QuxiaoDate;

    bool needsTransport() const;   // YewuFlag bit 1 and not superseded
    bool dispatched() const { return SongHuoPdDate.isValid(); }
    bool arrived() const { return SongDaoDate.isValid(); }
    bool confirmed() const { return QueRenDate.isValid(); }
};
// Locks every row of document number InOutNo (FOR UPDATE) and returns its state.
DocumentState LockDocument(Connection& db, const QString& InOutNo);
// The same by a row's record number (either row of a transfer).
DocumentState LockDocumentRow(Connection& db, int InOutRecnum);

// Whether a document waits for approval for delivery by the locked state, as the approval
// list selects it: needs transport, printed, neither approved nor dispatched and, with
// parameter 35 = 2, its delivery cancelled.
bool MayApprove(const DocumentState& d, int param35);

// Whether a document may be dispatched by the locked state and the system parameters:
// needs transport, not dispatched; with 35 = 1 approved for delivery; with 35 = 2 approved
// or never cancelled (such a document needs no approval); with 36 = 1 approved as a stock
// document (CheckDate).
bool MayDispatch(const DocumentState& d, int param35, int param36);
// The same test as SQL on alias a, for the dispatch lists (constants only).
QString DispatchCondition(int param35, int param36);

// What became of the document after a trip of it changed.
enum class DocumentOutcome { Unchanged, Arrived, SentBack };

// The change of one trip that the document follows.
struct TripChange {
    enum Kind { Settled, Cancelled } kind = Settled;
    bool delivered = false;        // Settled: the trip's result
    QDateTime resultDate;          // Settled and delivered: the date recorded
    QDateTime nextDate;            // Settled, not delivered: the next date given (invalid: none)
    QDateTime tripDelDate;         // the trip's dispatch time
    int DelID = 0;                 // Settled: the trip (0: unknown)
};

// Applies the rules of the header to the locked document after one of its trips was
// settled, corrected or cancelled in this transaction (the trip tables already show the
// change). Operator: the staff code stamped on a send-back; param35 the approval parameter.
DocumentOutcome ApplyTripChange(Connection& db, const DocumentState& d, const TripChange& change,
                                const QString& Operator, int param35);

} // namespace delivery
