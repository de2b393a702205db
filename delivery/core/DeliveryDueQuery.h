// The two reminder lists of the delivery work: "配送超时" (open trips whose document's agreed
// delivery date has passed, by the server's clock) and "预约配送" (printed documents that
// need delivery or pick-up, not dispatched yet, due within system parameter 41 days, those
// already past due included). Their base conditions are those of home-page reminders 12
// and 11, so a list shows what its reminder counts (within the same scopes and own records).
#pragma once

#include "DeliverySearchQuery.h"

namespace deliverylists {

enum class DueList { Overdue, Appointment };

struct DueFilter {
    DateRange range1, range2;         // columns: dueDateColumns(); defaults 3 (拉送日期) and 0
    int storeId = -1, clientId = -1, departId = -1;
    QString contact, phone;
    int addressKind = 0;              // overdue list: 0 拉送地址, 1 业务备注
    QString address;
    QString docNo;
    QString note;                     // appointment list: 备注
    QString tripNo, plate;            // overdue list
    int direction = 0;                // appointment list: "", 入库, 出库
    int printState = 0;               // "", 未打印, 已打印, 未审核, 已审核
    int docType = 0;                  // "", 调拨单, 采购入库单, 采购退货单, 销售出库单, 销售退货单
    int personRole = 0;               // duePersonRoles()
    QString person;
};

QStringList dueDateColumns(DueList list);   // 制单日期, 打印日期, 审核日期, 拉送日期 (, 配送日期)
QStringList duePersonRoles(DueList list);   // 责任人…, 审核人, 制单员, 打印员 (, 配送员: the overdue default)
QStringList dueAddressKinds();              // 拉送地址, 业务备注
QStringList dueDirections();                // "", 入库, 出库
QStringList duePrintStates();               // "", 未打印, 已打印, 未审核, 已审核
QStringList dueDocTypes();                  // "", 调拨单 … 销售退货单
constexpr int DueDefaultRange1 = 3;         // 拉送日期
constexpr int OverdueDefaultRole = 4;       // 配送员

// The list's statement with the filter, the scopes and the own-records filter; days is
// system parameter 41 (the appointment list).
ListQuery dueQuery(const DataScopes& scopes, DueList list, const DueFilter& f, int days = 0);

} // namespace deliverylists
