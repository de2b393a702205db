// The lists of documents waiting for approval (待审核): the printed, unapproved stock documents
// of one family each (purchase receipts and returns, sales and returns, other stock-in, other
// stock-out, transfers), which are approved where they stand (InPlaceApproval.h), and the
// unapproved purchase plans, sales orders and production plans, which are handed to the
// approval dialogs of their own areas.
//
// A list is one row per document, newest first, with the names its grid shows; the goods
// filters find a document when one of its lines matches them all, so a document without
// lines is never listed. Every typed value is bound; the operator's scopes and "own records
// only" apply as in the document queries.
#pragma once

#include "Workstation.h"
#include "docs/KindState.h"
#include "lists/ComboQueries.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

class DataSet;

namespace orders {
class OrderKind;
}

namespace decision {

// ---------------------------------------------------------------------------- stock documents
enum class StockList { Purchase, Sales, OtherIn, OtherOut, Transfer };

struct StockListFilter {
    // A date range: the item of its date box (the list's date columns, stockDateItems) and
    // the dates, [from, to + 1 day); a range not ticked is left out.
    struct Range {
        bool on = false;
        int kind = 0;
        QDate from, to;
    };
    Range range1, range2;
    int storeId = 0, clientId = 0, departId = 0;   // 0: any (transfer: the warehouse of either half)
    QString selfCode, goodsName, model;            // contained in a line's goods
    int folderId = 0;                              // the goods folder and its sub-folders
    QString userName, userTele, userAddress;       // contained
    QString orderNo;                               // the source order or plan (OldInOutNo), contained
    QString inOutNo, note, notes;                  // number and header remark contained; line remark of a line
    QString customCode;                            // member code, equal (sales)
    int delivery = 0;   // 0 any, 1 需送货 / 需拉货, 2 不需
    int approval = 0;   // 0 any, 1 未审核, 2 已审核
    int print = 0;      // 0 any, 1 未打印, 2 已打印
    int type = 0;       // the type box's item: 0 any; sales 1 销售单, 2 销售退货单; purchase 1 入库, 2 退货, 3 调价
    int payment = 0;    // purchase: 0 any, 1 未付款, 2 已付部分
    QString person;     // staff code; empty: any
    int personRole = 0; // the item of the role box (stockPersonRoles)
};

// What the lists differ in.
struct StockListSetup {
    StockList list;
    QString caption;          // "销售出库未审核"
    QString formName;         // "FrmSellNoCheck"
    QString gridKey;          // "DBGrid1_SellNoCheckCX"
    QString exportTitle;
    Right listRight;          // the command's right (920205)
    Right approveRight;       // 立即审核 (700600)
    QString partnerLabel;     // "门    店"; empty: no partner box
    ComboKind partnerFill = ComboKind::Partners;
    QString partnerCondition; // " and LeixingFlag = 1"
    int partnerPickKind = 0;  // SelectClient's kind
    QString numberLabel;      // "销售单号"
    QString addressLabel;     // "用户地址"; empty: none
    QStringList dateItems;    // the date boxes' items
    int secondDate = 1;       // the second date box's preset item
    QStringList personRoles;  // the role box's items
    QStringList typeItems;    // the type box's items after the blank one; empty: none
    int panelHeight = 147;    // the panel's full height
    bool detail = true;       // 单据详情
};
const StockListSetup& stockListSetup(StockList list);

// The list's statement: the fixed condition of its family, the filter, the scopes.
ListQuery stockListQuery(StockList list, const DataScopes& scopes, const StockListFilter& filter);
// The lines of a listed document (a transfer: its out lines paired with the in row's).
ListQuery stockLinesQuery(StockList list, int InOutRecnum, int InOutRecnumIn = 0);
// The state of a listed document as the list read it (its state, print count, changes and
// version), which its approval in place compares with the row (InPlaceApproval); the
// current row or the row given.
lifecycle::SeenState stockListShown(const DataSet& list, int row = -1);

// ---------------------------------------------------------------------------- orders and plans
enum class OrderList { PurchasePlan, SalesOrder, ProductionPlan };

struct OrderListFilter {
    struct Range {
        bool on = false;
        int kind = 0;   // 0 制单日期, 1 the expected date (DaohuoDate), 2 打印日期, 3 拒审日期
        QDate from, to;
    };
    Range range1, range2;
    int storeId = 0, clientId = 0, departId = 0;
    QString selfCode, goodsName, model;   // a line's goods; production plans: the planned product
    QString goodsState;                   // a line's state, equal (not for production plans)
    int folderId = 0;
    QString userName, userTele, inOutNo, note, notes;
    QString userAddress;                  // production plans: equal
    int approval = 0;   // 0 any, 1 未审核, 2 已审核, 3 未拒核, 4 已拒核
    int print = 0;      // 0 any, 1 未打印, 2 已打印
    QString person;
    int personRole = 0; // 0 责任人, 1 拒审人, 2 制单员, 3 打印员
};

struct OrderListSetup {
    OrderList list;
    QString caption;          // "采购计划未审核"
    QString formName;
    QString gridKey;
    QString exportTitle;
    Right listRight;
    Right approveRight;       // 进入审核
    QString checkLauncher;    // "ShowPurchasePlanCheck"
    QString partnerLabel;
    ComboKind partnerFill = ComboKind::Customers;
    QString partnerCondition;
    int partnerPickKind = 1;
    QString numberLabel;      // "计划单号", "订单号"
    QString contactLabel;     // "联 系 人", "用户姓名"
    QString dateLabel;        // the second date item: "预计到货日期"
    bool queryWhenShown = false;
};
const OrderListSetup& orderListSetup(OrderList list);
// The kind of the orders a list shows.
const orders::OrderKind& orderKind(OrderList list);

// One row per order of the list's kind, newest first, with its names (and a production
// plan's product).
ListQuery orderListQuery(OrderList list, const DataScopes& scopes, const OrderListFilter& filter);
// The lines of an order.
ListQuery orderLinesQuery(int OrderRecnum);

} // namespace decision
