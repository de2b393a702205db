// The shell fixture for the settings forms: the start-up services installed, the operation
// log recorded in memory as "menu/remark", and logins as the administrator or as an operator
// with chosen rights.
#pragma once

#include "ShellFixture.h"

#include "ShellServices.h"
#include "ui/BaseForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>

class AdminTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        InstallShellServices();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }
    void loginAdmin() { ASSERT_EQ(login(QStringLiteral("admin|管理员"), QStringLiteral("admin")), LoginProcess::Result::Ok); }
    void loginOperator(const QList<int>& rights)
    {
        addOperator(QStringLiteral("op1"), QStringLiteral("操作员"), QStringLiteral("pw"));
        for (int r : rights)
            sql(QStringLiteral("INSERT INTO UserPower (UserID, PowerID) VALUES ('op1', :p)"), {{QStringLiteral(":p"), r}});
        ASSERT_EQ(login(QStringLiteral("op1|操作员"), QStringLiteral("pw")), LoginProcess::Result::Ok);
    }
    template <class W = QWidget>
    static W* child(QObject* parent, const QString& name)
    {
        W* w = parent->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static void click(QObject* parent, const QString& name)
    {
        if (auto* a = parent->findChild<QAction*>(name)) {
            a->trigger();
            return;
        }
        auto* b = parent->findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
    }
    // A second connection, as another workstation.
    static std::unique_ptr<Connection> otherWorkstation()
    {
        auto c = std::make_unique<Connection>(QStringLiteral("other"));
        QString error;
        if (!c->open(testsupport::TestDatabase::instance().settings(), &error)) throw DbError(DbError::NotConnected, error);
        return c;
    }
    static void type(QObject* parent, const QString& name, const QString& text)
    {
        auto* e = parent->findChild<QLineEdit*>(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        e->setText(text);
    }

    QStringList log;
};
