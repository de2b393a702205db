// A fixture with the real data module connected to a fresh test database, a clean
// workstation folder, and recorders for message boxes and dialogs; logins as the
// administrator or as an operator of chosen rights and scopes, and the workstation of the
// logged-in operator on the program's connection or on another one.
#pragma once

#include "Common.h"
#include "DataModule.h"
#include "FrmLogin.h"
#include "LoginState.h"
#include "SysLog.h"
#include "TestSupport.h"
#include "Workstation.h"
#include "sys/Secrets.h"
#include "sys/SysInfo.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <memory>

// The data scope rows of an operator a test makes (DataGuanxia); a kind without rows leaves
// the operator unlimited in it.
struct ScopeGrants {
    QList<int> departs;      // departments
    QList<int> stores;       // warehouses
    QList<int> categories;   // partner categories
    QList<int> folders;      // goods folders
    int home = 0;            // the operator's own department (none when 0)
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::TestDatabase::instance().recreate();
        qputenv("BRIXEL_DB_NAME", testsupport::TestDatabase::instance().name().toUtf8());
        // a clean workstation folder: no SYS.INI, no logs
        QDir dir(sys::workstationFolder());
        for (const QString& f : dir.entryList(QDir::Files)) dir.remove(f);
        messages = std::make_unique<testsupport::MessageRecorder>();
        SetLogFailureReporter(ReportLogWriteFailure);   // as the program installs it at start
        dm = std::make_unique<TDM_data>();
        dm->DataModuleCreate();
        ASSERT_EQ(dm->ConnectStatus, 0) << dm->ConnectError.toStdString();
    }
    void TearDown() override
    {
        dm.reset();
        messages.reset();
    }

    Connection& db() { return *dm->ADOConnection1; }
    void sql(const QString& text, const SqlParams& p = {}) { db().execute(text, p); }
    QVariant scalar(const QString& text, const SqlParams& p = {}) { return db().scalar(text, p); }

    // An operator account with a hashed password and a staff record.
    void addOperator(const QString& code, const QString& name, const QString& password, int departId = 0)
    {
        sql(QStringLiteral("INSERT INTO z_sys_user (C_userid, C_username, pwd) VALUES (:c, :n, :p)"),
            {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name},
             {QStringLiteral(":p"), secrets::hashPassword(password)}});
        sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, DepartID, UserClass, I_signed) VALUES (:c, :n, :d, 1, 1)"),
            {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name},
             {QStringLiteral(":d"), departId > 0 ? QVariant(departId) : QVariant()}});
    }
    // Top departments of these ids ("部门" + id), where there are none yet: rows name only
    // departments that exist.
    void addDepartments(const QList<int>& ids)
    {
        for (int id : ids)
            sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName, Paths) VALUES"
                               " (:d, :c, :n, :p) ON CONFLICT (DepartID) DO NOTHING"),
                {{QStringLiteral(":d"), id}, {QStringLiteral(":c"), QStringLiteral("D%1").arg(id)},
                 {QStringLiteral(":n"), QStringLiteral("部门%1").arg(id)}, {QStringLiteral(":p"), QStringLiteral(",%1,").arg(id)}});
    }
    // Grants an operator these rights and scope rows (the home department is addOperator's).
    void grant(const QString& code, const QList<int>& rights, const ScopeGrants& scopes = {});
    void setParam(int id, int value)
    {
        sql(QStringLiteral("DELETE FROM Sysbase WHERE SysID = :i"), {{QStringLiteral(":i"), id}});
        sql(QStringLiteral("INSERT INTO Sysbase (SysID, Name, ValueInt) VALUES (:i, 'test', :v)"),
            {{QStringLiteral(":i"), id}, {QStringLiteral(":v"), value}});
    }
    void setParam(SysParam p, int value) { setParam(int(p), value); }
    void writeSysIni(const QByteArray& content)
    {
        QFile f(sys::workstationFile(QStringLiteral("SYS.INI")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        f.close();
        dm->sysIni().reload();
    }
    // Logs in as code (taking the operator the way the dialog does).
    LoginProcess::Result login(const QString& code, const QString& password, LoginProcess* p = nullptr)
    {
        LoginProcess local;
        LoginProcess& proc = p ? *p : local;
        proc.TakeOperator(code, {}, true);
        return RunLogin(proc, code, password);
    }
    // The administrator (password "admin" in the template): every right, no scope limits.
    void loginAdmin();
    // A new operator "操作员" (password "pw") holding exactly these rights and scope rows,
    // logged in.
    void loginOperator(const QList<int>& rights, const ScopeGrants& scopes = {}, const QString& code = QStringLiteral("op1"));

    // The logged-in operator's workstation as the program makes it, on connection c (the
    // program's when none).
    Workstation workstation(Connection* c = nullptr) const;
    // The logged-in operator's workstation as a second copy of the program would hold it on
    // connection c: operator, rights, parameters and scopes are copied, so it keeps them when
    // the test then logs in someone else, and its log rows go to its own connection.
    Workstation simulatedWorkstation(Connection& c) const;
    // A workstation of operator code on connection c that holds every right and sees
    // everything: for the steps' own rules, apart from their rights and scopes. Its log
    // lines go into its steps' transactions, as the program's do.
    static Workstation operatorOn(Connection& c, const QString& code)
    {
        Workstation w;
        w.db = &c;
        w.operatorId = code;
        w.log = [db = &c, code](const QString& menu, const QString& remark) { write_step_log(*db, code, menu, remark); };
        return w;
    }
    // A connection of another workstation to the test's database.
    std::unique_ptr<Connection> otherWorkstation(const QString& name = QStringLiteral("other"))
    {
        return testsupport::openConnection(name);
    }

    std::unique_ptr<testsupport::MessageRecorder> messages;
    std::unique_ptr<TDM_data> dm;
};
