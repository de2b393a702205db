// Goods intake and conversion of an approved production or outsourcing order: one stock
// document of type 20 (生产入库单) per save, numbered under the order's number ("X-1", "X-2",
// intakes and conversions sharing the series), written printed and approved so that the
// database moves the stock once, with the order's counters in the same transaction:
//   finished intake (成品)     one line 成品 +n at the unit price; SuccNumber + n
//   semi-finished intake (半成品) one line 半成品 +n at price 0;     BanCengNumber + n
//   conversion (半成品转成品)   半成品 −n at 0, then 成品 +n at the price; BanCengNumber − n,
//                              SuccNumber + n (never below the semi-finished quantity held)
// The number is drawn inside the transaction after the order's row is locked, so two
// intakes of one order at once get different numbers.
#pragma once

#include "IntakeOrderCard.h"
#include "StockKind.h"
#include "Workstation.h"

#include "core/Currency.h"
#include "core/Step.h"

#include <QDateTime>
#include <QString>

namespace production {

enum class IntakeKind { Finished, SemiFinished, Conversion };
// "成品", "半成品"; empty for the conversion.
QString intakeKindText(IntakeKind kind);
// The form's caption: "生产成品入库", "生产半成品入库", "半成品转成品".
QString intakeCaption(IntakeKind kind);
// The quantity box: "入库数量", for the conversion "转入数量".
QString intakeQuantityCaption(IntakeKind kind);
// The right of each intake: 成品入库, 半成品入库, 半成品转成品.
Right intakeRight(IntakeKind kind);

// The production intake document: type 20, inbound, numbered by its order (no series of
// its own), no cost price. It is approved as it is written, so its one line that takes goods
// out (a conversion's semi-finished line) meets the approval's stock test of every stock-out:
// unless system parameter 30 lets negative stock be approved, the warehouse's stock of those
// goods, read under the stock key's lock, must cover it ("商品编号/名称:" + code + "/" + name
// + "是负库不允许审核！").
class ProductionIntakeKind : public stock::StockKind {
public:
    static const ProductionIntakeKind& instance();
    int inOutType() const override { return int(StockDocType::ProductionIntake); }
    int numberingKind() const override { return 0; }
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return 0; }
    bool saveStockTest() const override { return false; }
    bool approvalStockTest() const override { return false; }
    QStringList headerColumns() const override;
    // The intake's 责任人, in its own box of the intake form.
    QVector<stock::NamedPerson> persons(const stock::StockDocument& doc) const override;
    StepResult saved(stock::StepContext& ctx) const override;
};

struct IntakeInput {
    int ScRecNum = 0;
    IntakeKind kind = IntakeKind::Finished;
    QString quantity;       // 入库数量 / 转入数量 as typed
    QString price;          // 生产单价 as typed (0 when empty)
    QString storekeeper;    // 责任人's staff code
    int DepartID = 0;       // the department box (0: none)
    QDateTime date;         // 入库日期 / 转入日期
    QString note, userName, userTele;
    QString version;        // the order's version on the card the intake was typed on
};

struct IntakeFigures {
    Currency quantity, price, money;
    bool beyondOrdered = false;   // a finished intake beyond the quantity still to make
};

// The checks before an intake, in the order the operator meets them: 责任人, the quantity
// (an amount as typed, above 0, within what a line holds), for the conversion the
// semi-finished quantity held; for finished goods the unit price (empty: 0; else as typed,
// not below 0, and its amount within the bound: ReadTypedAmount's refusals of "生产单价").
// Without the
// kind's right: "你没有" + intakeCaption + "的权限！". The figures of
// the save, and whether a finished intake goes beyond the order (the form asks). Refusals
// name the control to focus.
Result<IntakeFigures> checkIntake(const Workstation& ws, const IntakeInput& in);

struct IntakeDone {
    int InOutRecnum = 0;
    QString number;
    IntakeFigures figures;
};

// The intake or conversion. Refused (nothing written) when the order is no longer approved,
// when it is no longer as its card showed it (madetext::CardChanged: a privileged edit
// repriced it or changed its customer texts or department since), or, for a conversion,
// when the semi-finished quantity no longer covers it or the warehouse's semi-finished stock
// does not (above). A database failure throws DbError after the rollback. The order's log
// and the operation log are written in the intake's transaction, committed with it.
Result<IntakeDone> takeIntake(const Workstation& ws, const IntakeInput& in);

} // namespace production
