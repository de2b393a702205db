// What the order forms — the entry form, its line dialog, the approval form and the query
// with its picker mode — show differently for one kind of order. Sales orders, purchase
// plans and production plans run the same forms over the order engine; they differ in
// names, captions, the partner and staff the header offers, a few labels, the price a new
// line proposes, and the forms of the kind that one form opens from another.
//
// An area states its kind's setup once and hands it to the forms' constructors, in a thin
// form class of its own for each (sales: salesOrderForms() and TFrmSellOrder, …; purchase:
// purchasePlanForms() and TFrmInOrderInfo, …).
#pragma once

#include "lists/ComboQueries.h"

#include <QString>
#include <QVector>
#include <functional>
#include <utility>

class QWidget;

namespace orders {

class OrderDocument;
class OrderKind;

struct OrderFormSetup {
    const OrderKind* kind = nullptr;

    // ---- the entry form
    QString entryName, entryCaption;   // object name and caption
    QString gridKey;                   // the line grid's layout, shared with the approval form
    int importKind = -1;               // the spreadsheet import of the lines

    // ---- the header both the entry and the approval form show
    QString partnerLabel;              // "门    店", "供 应 商"
    ComboKind partners = ComboKind::Customers;
    QString partnerCondition;          // SQL written here, starting with " and"
    int partnerPickKind = 1;           // the kind SelectClient offers
    QString partnerPickCaption;        // the query's picker button
    StaffRole staff = StaffRole::Salesman;
    QString contactLabel, phoneLabel;  // UserName, UserTele
    QString dateLabel;                 // DaohuoDate
    bool address = true;               // UserAddress

    // ---- the line dialog
    QString lineName, lineCaption;
    // The goods' price a new line proposes ("SalePrice" list price, "BuyPrice" latest
    // purchase price).
    QString linePrice = QStringLiteral("SalePrice");

    // ---- the approval form
    QString checkName, checkCaption;
    QString checkLogName;              // the menu of its visit log entries
    QString checkNumberLabel;          // "订单号 → "
    QString checkPickTip;              // the number box's picker button

    // ---- the query
    QString queryName, queryCaption, queryGridKey, exportTitle;
    QString queryNumberLabel;          // the number filter's label
    QString queryDateLabel;            // the date kind of DaohuoDate
    bool queryTodayOnly = false;       // the first date range starts ticked (today's orders)
    QVector<std::pair<QString, QString>> queryColumns;   // field, title

    // ---- the forms of the kind that the forms open
    // The entry form for one order, modally (the query's 修改).
    std::function<void(int OrderRecnum, int mode, QWidget* parent)> showOrder;
    // The launcher of the picker of the kind's printed orders, called with the approval state
    // (1 未审核, 2 已审核); it gives the number picked.
    QString pickLauncher;
    // The line dialog for a new line (goods 0) or the order's current line.
    std::function<int(int goods, int store, const QString& state, OrderDocument& doc, QWidget* parent)> editLine;
};

} // namespace orders
