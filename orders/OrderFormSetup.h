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
    QString checkDateLabel;            // DaohuoDate in the approval form; empty: dateLabel
    bool address = true;               // UserAddress
    // The product the kind's orders plan (OrderKind::hasProduct): 商品编号 with the goods
    // picker, 商品名称 (name, model and style) and 计划数量.
    bool product = false;

    // ---- the line list, in the entry form, the approval form and the query
    // What a line holds ("商品", "辅料"): the line menu's items, the line dialog's input
    // labels and its sentences name it.
    QString lineWord = QStringLiteral("商品");
    // The line grid's columns (field, title); empty: the document forms' shared columns.
    QVector<std::pair<QString, QString>> lineColumns;
    // The line menu's export item; empty: the document forms' "导出明细".
    QString lineExportCaption;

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
    // One row per order (with its product), its lines in a grid below, and the exact address
    // filter 联系地址; otherwise one row per line.
    bool queryPerOrder = false;
    QString queryFirstDateLabel = QStringLiteral("制单日期");   // the date kind of InOutDate
    int querySecondDate = 3;           // the second range's date kind at first (审核日期)
    // The person role box: caption and OrderFilter::personRole.
    QVector<std::pair<QString, int>> queryPersonRoles = {
        {QStringLiteral("责任人"), 0}, {QStringLiteral("审核人"), 1}, {QStringLiteral("拒审人"), 2},
        {QStringLiteral("制单员"), 3}, {QStringLiteral("打印员"), 4}};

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
