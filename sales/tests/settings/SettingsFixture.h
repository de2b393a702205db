// The sales fixture with the start-up services, the operation log recorded, and the master
// data the settings and the import name: customers in a category tree, salesmen in
// departments, goods in folders, a warehouse with stock.
#pragma once

#include "SalesFixture.h"

#include "ShellServices.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDialog>
#include <functional>

class SettingsTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        InstallShellServices();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        // 砖 (1) › 标砖 (2); B01 in 标砖, T01 in 砖, list price 10 each
        sql(QStringLiteral("INSERT INTO GoodsMulu (MuluID, MuluName, ParentID, Paths) VALUES (1, '砖', 0, ',1,'), (2, '标砖', 1, ',1,2,')"));
        brick = addGoods(QStringLiteral("B01"));
        tile = addGoods(QStringLiteral("T01"));
        sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = 2, Model = 'M1' WHERE GoodsCode = :g"), {{QStringLiteral(":g"), brick}});
        sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = 1 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), tile}});
        // customers 宏达建材 (7) and 新城装饰 (8) in 零售 under 客户; a supplier beside them
        sql(QStringLiteral("INSERT INTO TYClient (TypeID, TypeName, ParentID, Paths) VALUES (1, '客户', 0, ',1,'), (2, '零售', 1, ',1,2,')"));
        seed::partner(db(), {.id = 7, .code = QStringLiteral("K07"), .name = u("宏达建材"), .kind = 1, .category = 2});
        seed::partner(db(), {.id = 8, .code = QStringLiteral("K08"), .name = u("新城装饰"), .kind = 1, .category = 2});
        seed::partner(db(), {.id = 9, .code = QStringLiteral("G09"), .name = u("砂石供应"), .kind = 0, .category = 2});
        // the salesmen of the sales fixture in 销售部; one whose code holds "_"
        sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName, Paths) VALUES (3, '03', '销售部', ',3,')"));
        sql(QStringLiteral("UPDATE DepartPeson SET DepartID = 3"));
        seed::staff(db(), {.code = QStringLiteral("01_9"), .name = u("王五"), .roles = staffrole::Salesman, .depart = 3});
        seed::warehouse(db(), {.id = 1, .code = QStringLiteral("01"), .name = u("成品库")});
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        SalesTest::TearDown();
    }

    void open(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    // Answers the next modal form of type F: step fills it and presses its buttons.
    template <class F>
    void answer(testsupport::ModalScript& script, std::function<void(F*)> step)
    {
        script.then([step](QDialog* d) {
            d->show();
            QApplication::processEvents();
            auto* f = d->findChild<F*>();
            EXPECT_NE(f, nullptr);
            if (!f) return int(QDialog::Rejected);
            step(f);
            return f->modalResult();
        });
    }

    Currency proposed(int client, int goods, const QDateTime& when)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT dbo.fn_GetSellPrice(:c, 0, :g, :d, 0)"),
                                            {{QStringLiteral(":c"), client}, {QStringLiteral(":g"), goods}, {QStringLiteral(":d"), when}}));
    }
    int settings(int cls) { return count(QStringLiteral("SELECT count(*) FROM SellTypeSet WHERE SetClassID = :c"), {{QStringLiteral(":c"), cls}}); }

    int brick = 0, tile = 0;
    QStringList log;
};
