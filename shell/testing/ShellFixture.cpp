/*
 * Sets up who is logged in for a test and which workstation the steps run on. loginOperator()
 * creates the account, grants its rights and scopes and then logs in; the two workstation builders
 * afterwards read that login, so they need it done first.
 */
#include "ShellFixture.h"

#include <QSet>
#include <array>
#include <utility>

void ShellTest::grant(const QString& code, const QList<int>& rights, const ScopeGrants& scopes)
{
    for (int r : rights)
        sql(QStringLiteral("INSERT INTO UserPower (UserID, PowerID) VALUES (:u, :p)"), {{QStringLiteral(":u"), code}, {QStringLiteral(":p"), r}});
    // the kinds of scope rows (DataGuanxia.Typeflag) as the login reads them
    const std::pair<int, const QList<int>*> rows[] = {{0, &scopes.departs}, {1, &scopes.stores}, {2, &scopes.categories}, {3, &scopes.folders}};
    // One row per id, with the kind telling what DepartID holds: stores {3, 4} gives two rows with
    // Typeflag 1. An empty list writes nothing.
    for (const auto& [kind, ids] : rows)
        for (int id : *ids)
            sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES (:u, :d, :k)"),
                {{QStringLiteral(":u"), code}, {QStringLiteral(":d"), id}, {QStringLiteral(":k"), kind}});
}

// A failed ASSERT leaves this function but not the calling test, which runs on unless it checks
// for the failure.
void ShellTest::loginAdmin() { ASSERT_EQ(login(QStringLiteral("admin|管理员"), QStringLiteral("admin")), LoginProcess::Result::Ok); }

void ShellTest::loginOperator(const QList<int>& rights, const ScopeGrants& scopes, const QString& code)
{
    addOperator(code, QStringLiteral("操作员"), QStringLiteral("pw"), scopes.home);
    grant(code, rights, scopes);
    ASSERT_EQ(login(code + QStringLiteral("|操作员"), QStringLiteral("pw")), LoginProcess::Result::Ok);
}

Workstation ShellTest::workstation(Connection* c) const
{
    Workstation w = Workstation::program();
    // The log has to be replaced along with db, or its lines would not go through c.
    if (c) {
        // its lines go into the steps' transactions, on its own connection
        w.db = c;
        const QString op = w.operatorId;
        w.log = [c, op](const QString& menu, const QString& remark) { write_step_log(*c, op, menu, remark); };
    }
    return w;
}

Workstation ShellTest::simulatedWorkstation(Connection& c) const
{
    Workstation w;
    w.db = &c;
    w.operatorId = dm->OperatorID;
    w.scopes = OperatorScopes();
    const QSet<int> rights = dm->RightSet;
    w.hasRight = [rights](int id) { return rights.contains(id); };
    // parameters up to 100 from the login's cache, the others from the database, as the
    // program reads them
    const std::array<int, 101> cached = dm->SysParams;
    Connection* db = &c;
    // Parameter 40 comes from the copied array and stays as it was at this call; parameter 150 is
    // queried each time, so a later setParam() shows, and a missing row reads as 0. The connection
    // is held by pointer and must outlive the workstation.
    w.param = [cached, db](int id) {
        if (id >= 0 && id <= 100) return cached[size_t(id)];
        const QVariant v = db->scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = :id"), {{QStringLiteral(":id"), id}});
        return v.isValid() ? v.toInt() : 0;
    };
    const QString op = w.operatorId;
    w.log = [db, op](const QString& menu, const QString& remark) { write_step_log(*db, op, menu, remark); };
    return w;
}
