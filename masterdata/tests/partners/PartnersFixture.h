// The fixture of the partner, region and numbering tests: the shell's services installed,
// the operation log recorded, and small builders for categories, partners and warehouses.
#pragma once

#include "ShellFixture.h"

#include "PartnerSteps.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "ui/BaseForm.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QPushButton>

class PartnersTest : public ShellTest {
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
    // A new operator with exactly these rights, partner categories (DataGuanxia kind 2) and
    // warehouses (kind 1).
    void loginOperator(const QList<int>& rights, const QList<int>& categories = {}, const QList<int>& stores = {})
    {
        addOperator(QStringLiteral("op1"), QStringLiteral("操作员"), QStringLiteral("pw"));
        for (int r : rights)
            sql(QStringLiteral("INSERT INTO UserPower (UserID, PowerID) VALUES ('op1', :p)"), {{QStringLiteral(":p"), r}});
        for (int c : categories)
            sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('op1', :d, 2)"), {{QStringLiteral(":d"), c}});
        for (int s : stores)
            sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('op1', :d, 1)"), {{QStringLiteral(":d"), s}});
        ASSERT_EQ(login(QStringLiteral("op1|操作员"), QStringLiteral("pw")), LoginProcess::Result::Ok);
    }

    int category(const QString& name, int parent = 0)
    {
        int id = 0;
        EXPECT_TRUE(PartnerSteps::addCategory(parent, name, &id).ok());
        return id;
    }
    QString categoryPaths(int id)
    {
        return scalar(QStringLiteral("SELECT ParentID || Paths FROM TYClient WHERE TypeID = :i"), {{QStringLiteral(":i"), id}}).toString();
    }
    int partner(const QString& code, const QString& name, int kind, int typeId, const QString& phone = QString())
    {
        return scalar(QStringLiteral("INSERT INTO ClientInfo (ClientCode, ClientName, LeixingFlag, TypeID, TelePhone) "
                                     "VALUES (:c, :n, :k, :t, :p) RETURNING ClientID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name}, {QStringLiteral(":k"), kind},
                       {QStringLiteral(":t"), typeId}, {QStringLiteral(":p"), phone.isEmpty() ? QVariant() : QVariant(phone)}})
            .toInt();
    }
    int typeOf(int clientId)
    {
        return scalar(QStringLiteral("SELECT TypeID FROM ClientInfo WHERE ClientID = :i"), {{QStringLiteral(":i"), clientId}}).toInt();
    }
    int warehouse(const QString& code, const QString& name, int typeFlags = 2)
    {
        return scalar(QStringLiteral("INSERT INTO YansecimaKf (TypeCode, TypeName, TypeFlags) VALUES (:c, :n, :f) RETURNING StoreID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name}, {QStringLiteral(":f"), typeFlags}})
            .toInt();
    }
    // Shows a form as its launcher would (offscreen, active, its first show done).
    void open(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }

    QStringList log;
};
