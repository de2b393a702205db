// The rows the combo fillers show, read without widgets: master data within the operator's
// data scopes (a row without a value in the scoped column is never hidden) and the lookup
// lists. Each item is a text with the record's integer id, a staff code, or nothing. Every
// query throws DbError; the fillers (lists/ComboFillers.h) decide what a failure does.
#pragma once

#include "Workstation.h"
#include "db/Connection.h"

#include <QString>
#include <QVariant>
#include <QVector>

struct ComboItem {
    QString text;
    QVariant data;   // int id, QString staff code, or invalid
};

// The master data a combo offers.
enum class ComboKind : int {
    Customers = 0,              // partners of kind 1, within the customer scope
    Partners = 1,               // partners of any kind (an extra condition narrows the kind)
    Departments = 2,
    Warehouses = 3,
    SuppliersAndCustomers = 10,
};

// The roles a staff combo or picker keeps: role k is bit 2^k of DepartPeson.UserClass.
enum class StaffRole : int {
    Any = -1,
    Driver = 0,
    Salesman = 1,
    Finance = 2,
    Storekeeper = 3,
    Other = 4,
    Porter = 5,
    ProductionWorker = 6,
};

// extraCondition is SQL text written in code, starting with " and", its values bound
// through params; customers and suppliers-and-customers do not use it.
QVector<ComboItem> ComboItemsByKind(const Workstation& ws, ComboKind kind, const QString& extraCondition = QString(),
                                    const SqlParams& params = {});

// Staff of the operator's departments, the name shown and the staff code attached. A role
// keeps the persons of that role while system parameter 3 is 0.
QVector<ComboItem> StaffComboItems(const Workstation& ws, StaffRole role, bool includeStopped,
                                   const QString& extraCondition = QString(), const SqlParams& params = {});

// The values of lookup list itemId with their ValueOrder, in that order.
QVector<ComboItem> DictionaryItems(int itemId);

// Plates of the vehicles in service; member types (id = CustomType); gift names.
QVector<ComboItem> CarPlateItems();
QVector<ComboItem> MemberTypeItems();
QVector<ComboItem> GiftItems();
