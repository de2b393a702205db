// The workstation a step runs for: its connection, the operator, the system parameters,
// the operator's rights, the operation log and the data scopes (which departments,
// warehouses, goods folders and partners the operator sees, and whether only the
// operator's own records). Every step and every query of the areas takes one; none reads
// the data module.
//
// program() is the logged-in operator's on the program's connection, made from the data
// module by the shell; a test, a benchmark or a second simulated workstation makes its
// own with other rights, parameters and scopes:
//
//   Workstation ws = Workstation::program();
//   stock::StockDocument doc(kind, ws);
//   ListQuery q = stock::openStockDocuments(kind, ws.scopes, ws.scopes.nonSuppliers);
#pragma once

#include "Scopes.h"
#include "names/Rights.h"
#include "names/SysParams.h"

#include <QString>
#include <functional>

class Connection;

// What the operator may see. Before a login (and for the administrator) nothing is limited.
struct DataScopes {
    DataScope departs = DataScope::departments();
    DataScope stores = DataScope::warehouses();
    DataScope goodsFolders = DataScope::goodsFolders();
    // the partner scopes by kind (ClientInfo.LeixingFlag)
    DataScope clients = DataScope::partners(PartnerKind::SupplierOrCustomer);
    DataScope suppliers = DataScope::partners(PartnerKind::Supplier);
    DataScope customers = DataScope::partners(PartnerKind::Customer);
    DataScope nonSuppliers = DataScope::partners(PartnerKind::NotSupplier);
    DataScope anyClients = DataScope::partners(PartnerKind::Any);
    // "only own records" (104060): lists show what the operator made
    bool ownRecordsOnly = false;
    QString operatorId;

    const DataScope& partners(PartnerKind kind) const;
};

struct Workstation {
    Connection* db = nullptr;
    QString operatorId;
    std::function<int(int)> param;                                        // GetSysbaseValue
    std::function<bool(int)> hasRight;                                    // HasRight
    // The operation log (write_step_log on the workstation's connection): a step's line goes
    // into the step's transaction. A caller may put its own in front, to file the lines of the
    // steps it runs under its own menu (as an approval form does); it is called inside the
    // step's transaction.
    std::function<void(const QString& menu, const QString& remark)> log;
    DataScopes scopes;

    // The logged-in operator's on the program's connection.
    static Workstation program();

    Connection& connection() const;
    // A system parameter (0 when the workstation reads none).
    int parameter(int id) const { return param ? param(id) : 0; }
    int parameter(SysParam p) const { return parameter(int(p)); }
    // Right 0 always passes; a workstation without a rights test holds every right.
    bool right(int id) const { return id == 0 || !hasRight || hasRight(id); }
    bool right(Right r) const { return right(int(r)); }
    // One operation-log row (nothing when the workstation keeps no log), written inside the
    // step's open transaction.
    void writeLog(const QString& menu, const QString& remark) const
    {
        if (log) log(menu, remark);
    }
    // A line that follows work already committed in steps of its own (an import row by row,
    // messages sent one by one, a backup, a connection ended): written in a transaction of its
    // own, and its failure takes nothing back — the work is done and is told done; the error
    // log keeps why the line is missing.
    void writeLogAfter(const QString& menu, const QString& remark) const;
};
