// The query over every trip ("配送查询") and the filter it shares with the statistics: the
// trips of documents that need delivery or pick-up (the document joined where it exists)
// and every other delivery, with the document, vehicle, people, fees and result.
//
// A filter is plain data that the forms fill from their boxes; every value it carries goes
// into the statement as a bound parameter, texts matched as a part of their column without
// regard to letter case.
#pragma once

#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace deliverylists {

// One date range of a filter: applied when on, over the column chosen by index.
struct DateRange {
    bool on = false;
    int column = 0;
    QDate from, to;
};

// The filter of the delivery search and statistics.
struct TripFilter {
    DateRange range1, range2;         // columns: tripDateColumns()
    int storeId = -1, clientId = -1, departId = -1;   // -1: any
    QString contact, phone, address;  // the trip's contact, telephone, address
    QString docNo, plate, tripNo, docNote, tripNote;
    int textKind = 0;                 // 0 配送内容, 1 未送/拉回原因
    QString text;
    int state = 0;                    // tripStates()
    int docType = 0;                  // tripDocTypes()
    int personRole = 0;               // tripPersonRoles()
    QString person;                   // staff code; empty: any
    int otherType = -1;               // 配送类型 (lookup list 32); -1: any
};

// The choosers of the filter, in their order.
QStringList tripDateColumns();    // 业务单据日期 … 修改日期; default 5 (配送日期) and 0
QStringList tripTextKinds();      // 配送内容, 未送/拉回原因
QStringList tripStates();         // "", 未打印, 已打印, 未回单, 已回单
QStringList tripDocTypes();       // "", 调拨单, 采购入库单, 采购退货单, 销售出库单, 销售退货单, 其他配送单
QStringList tripPersonRoles();    // 配送制单员 … 业务责任人
constexpr int TripPorterRole = 8;  // 搬运员
constexpr int TripDelDateColumn = 5;

// The trips the search and the statistics read: CarDelivery b, the document a where the
// trip has one, its warehouse s, partner c, department d and the vehicle v, then the joins
// given; the where clause ends open for further conditions.
QString tripSource(const QString& joins = QString());
// The search's statement (every column of the list), without filter.
QString searchBase();
// Appends the filter's conditions and the operator's department, warehouse and partner
// scopes on the document (a trip without a document passes them).
void applyTripFilter(ListQuery& q, const DataScopes& scopes, const TripFilter& f);
// The search: base, filter, newest trip first.
ListQuery searchQuery(const DataScopes& scopes, const TripFilter& f);

// The delivery note a trip is reprinted with: its class (0 delivery, 1 pick-up, 2 other
// delivery) and system parameter 38 (not 0: the notes with goods lines).
int deliverySlipKind(int delClass, int param38);

// SQL fragments shared by the delivery lists (the document is alias a, its warehouse s).
// The document type's name ("调拨单", …; NULL for other types).
QString docTypeNameSql();
// A transfer's address: its outbound warehouse + " 到 " + its own; else the address given.
QString transferAddressSql(const QString& otherwise);

} // namespace deliverylists
