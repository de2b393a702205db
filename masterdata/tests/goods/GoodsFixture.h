// The shell fixture with the start-up services installed, the operation log recorded, and
// small builders for folders, goods, warehouses and operators with chosen rights and scopes.
#pragma once

#include "ShellFixture.h"

#include "GoodsSteps.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "core/Currency.h"
#include "ui/BaseForm.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QWidget>

class GoodsTest : public ShellTest {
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
    // A new operator "op1" with exactly these rights and scope rows (Typeflag, id).
    void loginOperator(const QList<int>& rights, const QList<std::pair<int, int>>& scopes = {})
    {
        addOperator(QStringLiteral("op1"), QStringLiteral("操作员"), QStringLiteral("pw"));
        for (int r : rights)
            sql(QStringLiteral("INSERT INTO UserPower (UserID, PowerID) VALUES ('op1', :p)"), {{QStringLiteral(":p"), r}});
        for (const auto& [kind, id] : scopes)
            sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('op1', :d, :k)"),
                {{QStringLiteral(":d"), id}, {QStringLiteral(":k"), kind}});
        ASSERT_EQ(login(QStringLiteral("op1|操作员"), QStringLiteral("pw")), LoginProcess::Result::Ok);
    }

    int folder(const QString& name, int parent = 0)
    {
        int id = 0;
        EXPECT_TRUE(TreeStore(GoodsSteps::folderTable()).add(parent, {{QStringLiteral("MuluName"), name}}, &id).ok());
        return id;
    }
    int category(const QString& name, int parent = 0)
    {
        int id = 0;
        EXPECT_TRUE(TreeStore(TreeTable::partnerCategories()).add(parent, {{QStringLiteral("TypeName"), name}}, &id).ok());
        return id;
    }
    QString folderPaths(int id)
    {
        return scalar(QStringLiteral("SELECT Paths FROM GoodsMulu WHERE MuluID = :i"), {{QStringLiteral(":i"), id}}).toString();
    }
    int goods(const QString& code, const QString& name, int muluId = 0, int flags = 0)
    {
        return scalar(QStringLiteral("INSERT INTO GoodsInfoList (SelfCode, GoodsName, MuluID, GoodsFlag, SPType) VALUES (:c, :n, :m, :f, 1) "
                                     "RETURNING GoodsCode"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name},
                       {QStringLiteral(":m"), muluId > 0 ? QVariant(muluId) : QVariant()}, {QStringLiteral(":f"), flags}})
            .toInt();
    }
    int goodsFolder(int goodsCode)
    {
        return scalar(QStringLiteral("SELECT MuluID FROM GoodsInfoList WHERE GoodsCode = :g"), {{QStringLiteral(":g"), goodsCode}}).toInt();
    }
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return scalar(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + where).toInt();
    }
    int warehouse(const QString& code, const QString& name, int status = 0)
    {
        return scalar(QStringLiteral("INSERT INTO YansecimaKf (TypeCode, TypeName, ZTFlags, TypeFlags) VALUES (:c, :n, :z, 2) RETURNING StoreID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name}, {QStringLiteral(":z"), status}})
            .toInt();
    }
    // A second connection to the test database, as another workstation.
    std::unique_ptr<Connection> otherWorkstation()
    {
        auto c = std::make_unique<Connection>(QStringLiteral("other"));
        QString error;
        EXPECT_TRUE(c->open(testsupport::TestDatabase::instance().settings(), &error)) << error.toStdString();
        return c;
    }
    // Shows a form offscreen as its host would (first show done).
    static void open(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }

    QStringList log;
};
