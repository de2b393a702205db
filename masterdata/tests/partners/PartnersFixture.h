// The fixture of the partner, region and numbering tests: the shell's services installed,
// the operation log recorded, and small builders for categories, partners and warehouses.
#pragma once

#include "ShellFixture.h"

#include "PartnerSteps.h"
#include "Seeds.h"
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

    int category(const QString& name, int parent = 0)
    {
        const Result<int> id = PartnerSteps::addCategory(parent, name, Workstation{&db()});
        EXPECT_TRUE(id.ok());
        return id.valueOr(0);
    }
    QString categoryPaths(int id)
    {
        return scalar(QStringLiteral("SELECT ParentID || Paths FROM TYClient WHERE TypeID = :i"), {{QStringLiteral(":i"), id}}).toString();
    }
    int partner(const QString& code, const QString& name, int kind, int typeId, const QString& phone = QString())
    {
        return seed::partner(db(), {.code = code, .name = name, .kind = kind, .category = typeId, .phone = phone});
    }
    int typeOf(int clientId)
    {
        return scalar(QStringLiteral("SELECT TypeID FROM ClientInfo WHERE ClientID = :i"), {{QStringLiteral(":i"), clientId}}).toInt();
    }
    int warehouse(const QString& code, const QString& name, int typeFlags = 2)
    {
        return seed::warehouse(db(), {.code = code, .name = name, .kind = typeFlags});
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
