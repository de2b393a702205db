// The material stock documents of the production floor: a material issue document
// ("材料出库单", type 19, numbering kind 46) or a material receipt document ("材料入库单",
// type 18, numbering kind 45) that a material movement writes inside its own transaction,
// linked to the order by YewuCode. They are stock documents of the stock engine, written
// already printed and approved: the database moves the stock in the same transaction, once.
// No stock test is made; the issue lines carry the cost at which they leave the warehouse.
#pragma once

#include "StockKind.h"
#include "names/NumberingKinds.h"
#include "Workstation.h"

#include "core/Currency.h"
#include "core/Step.h"

#include <QString>
#include <QVector>

namespace production {

// Type 19, goes out of the warehouse (bit 1); its lines are costed.
class MaterialIssueKind : public stock::StockKind {
public:
    static const MaterialIssueKind& instance();
    int inOutType() const override { return int(StockDocType::MaterialOut); }
    int numberingKind() const override { return int(NumberingKind::MaterialOut); }
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return stockflag::Outbound; }
    bool saveStockTest() const override { return false; }
    bool approvalStockTest() const override { return false; }
    QStringList headerColumns() const override;
    // The order's 总负责人, as the movement's card shows him.
    QVector<stock::NamedPerson> persons(const stock::StockDocument& doc) const override;
    StepResult saved(stock::StepContext& ctx) const override;
};

// Type 18, comes into the warehouse; no cost price.
class MaterialReceiptKind : public stock::StockKind {
public:
    static const MaterialReceiptKind& instance();
    int inOutType() const override { return int(StockDocType::MaterialIn); }
    int numberingKind() const override { return int(NumberingKind::MaterialIn); }
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return 0; }
    bool saveStockTest() const override { return false; }
    bool approvalStockTest() const override { return false; }
    QStringList headerColumns() const override;
    // The order's 总负责人, as the movement's card shows him.
    QVector<stock::NamedPerson> persons(const stock::StockDocument& doc) const override;
    StepResult saved(stock::StepContext& ctx) const override;
};

// The header a production stock document takes from the order (as the form shows it).
struct FloorDocHeader {
    QString InOutNo;       // empty: the kind's series, else the record number
    QDateTime InOutDate;   // invalid: the server's time
    int StoreID = 0;
    int DepartID = 0;      // 0: none
    QString SellMan;
    QString Note, UserName, UserTele, UserAddress;
    QString YewuCode;      // the order's number
};

struct FloorDocLine {
    int GoodsCode = 0;
    QString GoodsState;
    Currency Amount;
    Currency SalePrice;
};

// Writes a production stock document of the kind, printed and approved, inside the caller's
// open transaction; its record number. A header the document cannot have (no warehouse, no
// person) is refused with the stock engine's sentence; a database failure throws DbError.
Result<int> writeFloorStockDocument(const stock::StockKind& kind, const Workstation& ws, const FloorDocHeader& header,
                                    const QVector<FloorDocLine>& lines);

} // namespace production
