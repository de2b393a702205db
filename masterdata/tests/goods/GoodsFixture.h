// The shell fixture with the start-up services installed, the operation log recorded, and
// small builders for folders, goods and warehouses.
#pragma once

#include "ShellFixture.h"

#include "GoodsSteps.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "core/Currency.h"
#include "ui/BaseForm.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QWidget>

// Holds what the goods tests share. The builders return the new record's key, and a failed folder
// or category build records a test failure and returns 0, so the test goes on with a key that
// names nothing.
class GoodsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        InstallShellServices();
        // The writer captures this fixture, so TearDown has to take it away before the fixture is
        // destroyed; otherwise a later log call would write into a dead list.
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    int folder(const QString& name, int parent = 0)
    {
        const Result<int> id = TreeStore(GoodsSteps::folderTable()).add(parent, {{QStringLiteral("MuluName"), name}});
        EXPECT_TRUE(id.ok());
        return id.valueOr(0);
    }
    int category(const QString& name, int parent = 0)
    {
        const Result<int> id = TreeStore(TreeTable::partnerCategories()).add(parent, {{QStringLiteral("TypeName"), name}});
        EXPECT_TRUE(id.ok());
        return id.valueOr(0);
    }
    QString folderPaths(int id)
    {
        return scalar(QStringLiteral("SELECT Paths FROM GoodsMulu WHERE MuluID = :i"), {{QStringLiteral(":i"), id}}).toString();
    }
    int goods(const QString& code, const QString& name, int muluId = 0, int flags = 0)
    {
        // A muluId of 0 is passed as a null QVariant, so the goods have no folder at all rather
        // than folder 0.
        return seed::goods(db(), {.code = code, .name = name, .flags = flags, .folder = muluId > 0 ? QVariant(muluId) : QVariant(), .type = 1});
    }
    int goodsFolder(int goodsCode)
    {
        return scalar(QStringLiteral("SELECT MuluID FROM GoodsInfoList WHERE GoodsCode = :g"), {{QStringLiteral(":g"), goodsCode}}).toInt();
    }
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        // Both arguments are pasted into the statement as they stand, so pass only SQL text
        // written in the test.
        return scalar(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + where).toInt();
    }
    int warehouse(const QString& code, const QString& name, int status = 0)
    {
        return seed::warehouse(db(), {.code = code, .name = name, .kind = 2, .status = status});
    }
    // Shows a form offscreen as its host would (first show done).
    static void open(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }

    // Entries are kept as menu/remark in the order written, which lets a test check the entering
    // of a window with first() and its leaving with last().
    QStringList log;
};
