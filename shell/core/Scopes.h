// The operator's data scopes: which departments, warehouses, goods folders and business
// partners the lists, combos, pickers and reminders show. Built at login from the integer
// ids granted in DataGuanxia; an operator without rows of a kind, and the administrator,
// is not limited for that kind.
//
// A scope writes its own test for a statement, for the table alias and column it is given:
//   DepartScope.condition("a")               " and (a.DepartID in (3,7) or a.DepartID is null)"
//   StoreScope.condition("b", "InStoreID")   " and (b.InStoreID in (2) or b.InStoreID is null)"
//   GoodsFolderScope.condition("g")          " and g.MuluID in (select XX.MuluID from GoodsMulu XX
//                                               where XX.Paths like '%,10,%')"
//   CustomerScope.condition("a")             " and (a.ClientID in (select ClientID from ClientInfo
//                                               where LeixingFlag = 1 and TypeID in (…)) or a.ClientID is null)"
// An unlimited scope still writes the test of the whole kind (" and (a.DepartID <> 0 or
// a.DepartID is null)"); an unlimited goods-folder scope writes nothing, so goods without a
// folder (MuluID null or 0) are seen by everyone whom no folder limits. The SQL is built
// from the integer ids only.
#pragma once

#include <QList>
#include <QString>

// The partners a partner scope covers, by ClientInfo.LeixingFlag.
enum class PartnerKind : int {
    SupplierOrCustomer = -1,   // LeixingFlag 0 or 1
    Supplier = 0,
    Customer = 1,
    NotSupplier = 100,         // every kind but suppliers
    Any = 200,
};

class DataScope {
public:
    enum class Kind { Departments, Warehouses, GoodsFolders, Partners };

    DataScope() = default;   // departments, not limited
    static DataScope departments(QList<int> granted = {});
    static DataScope warehouses(QList<int> granted = {});
    // The granted folders with every folder below them (GoodsMulu.Paths).
    static DataScope goodsFolders(QList<int> granted = {});
    // The partners of a kind in the granted categories and every category below them
    // (TYClient.Paths).
    static DataScope partners(PartnerKind kind, QList<int> grantedCategories = {});

    Kind kind() const { return kind_; }
    PartnerKind partnerKind() const { return partner_; }
    bool isLimited() const { return !granted_.isEmpty(); }
    // The ids granted in DataGuanxia (departments, warehouses, folders or categories).
    const QList<int>& granted() const { return granted_; }
    // The column the scope tests when none is named: DepartID, StoreID, MuluID or ClientID.
    QString defaultColumn() const;

    // " and (…)" for a statement's where clause; alias may be empty.
    QString condition(const QString& alias = QString(), const QString& column = QString()) const;

    // Whether a department or warehouse id lies in the scope (an unlimited scope holds every
    // id but 0). For folders and partners the subtree is known only to the database: use
    // condition().
    bool allows(int id) const;

    bool operator==(const DataScope& o) const
    {
        return kind_ == o.kind_ && partner_ == o.partner_ && granted_ == o.granted_;
    }

private:
    DataScope(Kind k, QList<int> granted, PartnerKind p = PartnerKind::Any)
        : kind_(k), partner_(p), granted_(std::move(granted)) {}

    Kind kind_ = Kind::Departments;
    PartnerKind partner_ = PartnerKind::Any;
    QList<int> granted_;
};

// The columns of a kind's rows by which its lists keep to the operator's scopes. One
// description serves the list (ListQuery::scopes), the look-up of a number or code typed
// into a form (findTyped, RowScope.h) and the test of a header a save writes
// (checkHeaderInScope), so that a typed value reaches exactly the rows the list shows.
struct ScopeColumns {
    QString depart;                              // the department's column; empty: no department scope
    QString store;                               // the warehouse's column; empty: none
    QString partner;                             // the partner's column; empty: none
    PartnerKind partners = PartnerKind::Any;     // whose categories the partner scope holds
    QString maker;                               // the maker's staff code under "own records only"; empty: none
    // the goods folder of goods the statement joins, qualified by their alias ("c.MuluID");
    // empty: none
    QString goodsFolder;
};
