// The stock documents of the warehouse: other stock-in, other stock-out, the warehouse
// transfer and the assembly and split (pairs: the out row at the source warehouse, the in
// row at the target), and the price adjustment (a pair in one warehouse).
#pragma once

#include "StockKind.h"
#include "names/NumberingKinds.h"

namespace stock {

// "其他出库单": type 1, issues goods, numbering kind 10, posted as "其他出库货款".
class OtherStockOutKind : public StockKind {
public:
    static const OtherStockOutKind& instance();
    int inOutType() const override { return int(StockDocType::OtherOut); }
    int numberingKind() const override { return int(NumberingKind::OtherStockOut); }
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return stockflag::Outbound; }
    Right deleteRight() const override { return Right::OtherStockOutDelete; }
    Right printRight() const override { return Right::OtherStockOutPrint; }
    Right approveRight() const override { return Right::OtherStockOutApprove; }
    QString postingText() const override;
    // YewuCode (业务单号) and YewuFlag (the business flag the form holds).
    QStringList headerColumns() const override;
    QVariant headerValue(const StockDocument& doc, const QString& column) const override;
};

// "其他入库单": type 0, takes goods in (no stock test, no cost), numbering kind 9, posted as
// "其他入库货款" when it names a supplier.
class OtherStockInKind : public StockKind {
public:
    static const OtherStockInKind& instance();
    int inOutType() const override { return int(StockDocType::OtherIn); }
    int numberingKind() const override { return int(NumberingKind::OtherStockIn); }
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return 0; }
    Right deleteRight() const override { return Right::OtherStockInDelete; }
    Right printRight() const override { return Right::OtherStockInPrint; }
    Right approveRight() const override { return Right::OtherStockInApprove; }
    QString postingText() const override;
};

// "调拨单": type 2, a pair under numbering kind 11. Every line of the list is written twice:
// under the out row with its out state and price (costed), under the in row with the in
// state and price of the line's fields InGoodsState and InSalePrice; the quantity is the
// same. Out and in lines are paired by their position. Never posted to the ledger;
// negative quantities are refused (nothing would test the stock they take from the target).
class TransferKind : public StockKind {
public:
    static const TransferKind& instance();
    int inOutType() const override { return int(StockDocType::Transfer); }
    int numberingKind() const override { return int(NumberingKind::Transfer); }
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return stockflag::Outbound; }
    bool paired() const override { return true; }
    Right deleteRight() const override { return Right::TransferDelete; }
    Right printRight() const override { return Right::TransferPrint; }
    Right approveRight() const override { return Right::TransferApprove; }
    bool negativeQuantities() const override { return false; }
    // YewuFlag (bit 1 "需拉货") and SonghuoDate (拉货日期), on both rows.
    QStringList headerColumns() const override;
    QVariant headerValue(const StockDocument& doc, const QString& column) const override;
    StepResult checkHeader(const StockDocument& doc) const override;
    QVector<FieldDef> extraLineFields() const override;
    StepResult takeLineInput(const LineInput& in, LineFields& fields) const override;
    StepResult checkLine(const StockDocument& doc, int row) const override;
    QVector<LineValues> inLines(const StockDocument& doc) const override;
    void takeInLines(StockDocument& doc, const DataSet& stored) const override;
};

// "组装拆分单": type 4, a pair under numbering kind 13 whose rows have lines of their own:
// the consumed goods in lines() under the out row at the source (costed, stock-tested),
// the produced goods in inList() under the in row at the target. Source and target may be
// the same warehouse; a document may consume nothing. Never posted to the ledger.
class AssemblyKind : public StockKind {
public:
    static const AssemblyKind& instance();
    int inOutType() const override { return int(StockDocType::Assembly); }
    int numberingKind() const override { return int(NumberingKind::Assembly); }
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return stockflag::Outbound; }
    bool paired() const override { return true; }
    bool separateInList() const override { return true; }
    Right deleteRight() const override { return Right::AssemblyDelete; }
    Right printRight() const override { return Right::AssemblyPrint; }
    Right approveRight() const override { return Right::AssemblyApprove; }
    bool negativeQuantities() const override { return false; }
    StepResult checkHeader(const StockDocument& doc) const override;
};

// "调价单": type 5, a pair in one warehouse under numbering kind 14 that revalues goods. Every
// line of the list is written twice: under the out row at its old price (SalePrice, also
// its cost CBPrice), under the in row with the same goods, state and quantity at the new
// price (the line's field InSalePrice). The save writes the pair already printed and
// approved (bits 2 and 4 on both rows, the operator as printer and approver, PrintNum 1), so
// the database takes the goods out at their average and back at the new price in the
// same transaction; with a supplier named, the difference of the new and the old total
// (two decimals) is posted as "调价货款" against the in row. The save test wants the
// current stock to cover each line, whatever the goods allow ("库存不足不允许保存！").
class PriceAdjustmentKind : public StockKind {
public:
    static const PriceAdjustmentKind& instance();
    int inOutType() const override { return int(StockDocType::PriceAdjustment); }
    int numberingKind() const override { return int(NumberingKind::PriceAdjustment); }
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return stockflag::Outbound; }
    bool paired() const override { return true; }
    bool pairInOneWarehouse() const override { return true; }
    bool negativeQuantities() const override { return false; }
    bool costsLines() const override { return false; }
    bool saveTestCountsHeld() const override { return false; }
    bool saveTestExemptsNegativeStock() const override { return false; }
    QString saveTestShortText() const override;
    QString postingText() const override;
    QVector<FieldDef> extraLineFields() const override;
    StepResult takeLineInput(const LineInput& in, LineFields& fields) const override;
    StepResult checkLine(const StockDocument& doc, int row) const override;
    void lineValues(StepContext& ctx, int row, LineValues& line) const override;
    QVector<LineValues> inLines(const StockDocument& doc) const override;
    void takeInLines(StockDocument& doc, const DataSet& stored) const override;
    StepResult saved(StepContext& ctx) const override;
};

} // namespace stock
