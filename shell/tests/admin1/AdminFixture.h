// The shell fixture with the start-up services installed (the administration forms
// registered), the operation log written as the program writes it, and helpers for
// operators with rights.
#pragma once

#include "ShellFixture.h"

#include "ShellServices.h"
#include "ui/BaseForm.h"

#include <QSet>

class AdminTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        InstallShellServices();
        BaseForm::setLogWriter([](const QString& menu, const QString& remark) { WriteOperatorLog(menu, remark); });
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    // An operator account "员工<code>" with exactly these rights.
    void addOperatorWith(const QString& code, const QList<int>& rights, const QString& password = QStringLiteral("pw"))
    {
        addOperator(code, QStringLiteral("员工") + code, password);
        grant(code, rights);
    }
    void loginAs(const QString& code, const QString& password = QStringLiteral("pw"))
    {
        ASSERT_EQ(login(code + QStringLiteral("|员工") + code, password), LoginProcess::Result::Ok);
    }
    QSet<int> rightsOf(const QString& code)
    {
        SqlResult r = db().run(QStringLiteral("SELECT PowerID FROM UserPower WHERE UserID = :u"), {{QStringLiteral(":u"), code}});
        QSet<int> out;
        while (r.next()) out.insert(r.value(0).toInt());
        return out;
    }
    QStringList logRemarks(const QString& menu)
    {
        SqlResult r = db().run(QStringLiteral("SELECT c_remarks FROM z_sys_log WHERE c_menu = :m ORDER BY i_id"), {{QStringLiteral(":m"), menu}});
        QStringList out;
        while (r.next()) out << r.value(0).toString();
        return out;
    }
    int count(const QString& sqlText, const SqlParams& p = {}) { return scalar(sqlText, p).toInt(); }
};
