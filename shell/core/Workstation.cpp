/*
 * Builds the logged-in operator's Workstation from the program's connection, parameters, rights
 * and scopes, and writes log lines that must not undo finished work.
 */
#include "Workstation.h"

#include "DataModule.h"
#include "LoginState.h"
#include "SysLog.h"
#include "Routines.h"
#include "db/Connection.h"
#include "db/DbError.h"

const DataScope& DataScopes::partners(PartnerKind kind) const
{
    switch (kind) {
    case PartnerKind::SupplierOrCustomer: return clients;
    case PartnerKind::Supplier: return suppliers;
    case PartnerKind::Customer: return customers;
    case PartnerKind::NotSupplier: return nonSuppliers;
    case PartnerKind::Any: return anyClients;
    }
    // Reached only by a value outside the listed kinds, such as a cast integer.
    return anyClients;
}

Workstation Workstation::program()
{
    Workstation w;
    w.db = Connection::hasMain() ? &Connection::main() : nullptr;
    w.param = [](int id) { return GetSysbaseValue(id); };
    w.hasRight = [](int id) { return HasRight(id); };
    w.scopes = OperatorScopes();
    w.operatorId = w.scopes.operatorId;
    // The log function outlives this call, so it captures its own copy of the id. Without a
    // connection log stays empty, and writeLog() then does nothing.
    const QString op = w.operatorId;
    if (Connection* db = w.db) w.log = [db, op](const QString& menu, const QString& remark) { write_step_log(*db, op, menu, remark); };
    return w;
}

Connection& Workstation::connection() const { return db ? *db : Connection::main(); }

void Workstation::writeLogAfter(const QString& menu, const QString& remark) const
{
    // A DbError leaves the transaction uncommitted and goes to the error log; other exceptions
    // pass on to the caller.
    try {
        Transaction t(connection());
        writeLog(menu, remark);
        t.commit();
    } catch (const DbError& e) {
        AppendErrorLog(e, QStringLiteral("Workstation"), QStringLiteral("writeLogAfter"), menu);
    }
}
