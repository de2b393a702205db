// The rows most tests start from, written directly the way the master-data forms and the
// other areas' steps leave them: goods, stock in a warehouse, partners, staff, warehouses.
// What a test leaves out is not written, so its column keeps the schema's default (empty
// text, no price, no id: the next one).
//
//   const int brick = seed::goods(db(), {.code = QStringLiteral("B01"), .name = u("标准砖"),
//                                        .flags = goodsflag::NegativeStockAllowed, .buyPrice = "0.3"});
//   seed::stockMove(db(), {.store = store, .goods = brick, .qty = "100"});   // 100 in stock
//   const int client = seed::partner(db(), {.code = QStringLiteral("C01"), .name = u("城东工地")});
//   seed::staff(db(), {.code = QStringLiteral("S01"), .name = u("业务小李"), .roles = staffrole::Salesman});
#pragma once

#include "names/Documents.h"

#include <QString>
#include <QVariant>

class Connection;

namespace seed {

// A goods record (GoodsInfoList); its GoodsCode.
struct Goods {
    QString code;        // SelfCode
    QString name;        // GoodsName
    int flags = 0;       // GoodsFlag (goodsflag::Stopped, NegativeStockAllowed)
    QVariant folder;     // MuluID
    QString buyPrice;    // BuyPrice
    QString salePrice;   // SalePrice, the list price
    QVariant type;       // SPType: 0 material, 1 goods
    QString model, style, unit, memo;
};
int goods(Connection& db, const Goods& g);

// One line of stock moved by an approved stock document, written directly and approved by an
// update as another area's step would: the database moves the stock. Its InOutRecnum.
struct StockMove {
    int store = 0;
    int goods = 0;
    QString qty;                                // Amount
    QString price = QStringLiteral("0");        // SalePrice of the line
    QString state = QStringLiteral("成品");     // GoodsState
    int type = 0;                               // InOutType (StockDocType), other stock-in
    int direction = 0;                          // InOutFlags before approval: 0 in, 1 out
    QString number;                             // InOutNo
    QString sellMan;                            // SellMan
    bool stamped = false;                       // the print and approval times too
};
int stockMove(Connection& db, const StockMove& m);

// A business partner (ClientInfo); its ClientID.
struct Partner {
    QVariant id;         // ClientID
    QString code;        // ClientCode
    QString name;        // ClientName
    int kind = 1;        // LeixingFlag: 0 supplier, 1 customer
    QVariant category;   // TypeID
    QString phone, connector, address;
};
int partner(Connection& db, const Partner& p);

// A member of staff (DepartPeson), such as a salesman.
struct Staff {
    QString code;        // C_code
    QString name;        // C_name
    int roles = 0;       // UserClass (staffrole::Salesman, Storekeeper, …)
    QVariant depart;     // DepartID
    QVariant onDuty;     // I_signed
    QString commission;  // ywtc, the salesman's rate
    QString phone;       // C_addtel
};
void staff(Connection& db, const Staff& s);

// A warehouse (YansecimaKf); its StoreID.
struct Warehouse {
    QVariant id;         // StoreID
    QString code;        // TypeCode
    QString name;        // TypeName
    QVariant kind;       // TypeFlags: 2 a warehouse
    QVariant status;     // ZTFlags: 0 in use, 1 stopped
};
int warehouse(Connection& db, const Warehouse& w);

} // namespace seed
