// The equipment records and check items on a fresh database: the shell's services and the
// equipment forms registered as at start-up, the operation log recorded, two departments
// with a member of staff each, the asset class tree 生产设备 > 窑炉设备 (and 办公设备), and
// helpers that write assets, check items and records directly.
#pragma once

#include "ShellFixture.h"

#include "EquipmentForms.h"
#include "FrmFixedCheckClass.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDate>

class EquipmentTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterEquipmentForms();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        TreeStore departs(TreeTable::departments());
        works = departs.add(0, {{QStringLiteral("DepartCode"), QStringLiteral("11")}, {QStringLiteral("DepartName"), QStringLiteral("设备科")}})
                    .valueOr(0);
        office = departs.add(0, {{QStringLiteral("DepartCode"), QStringLiteral("12")}, {QStringLiteral("DepartName"), QStringLiteral("办公室")}})
                     .valueOr(0);
        seed::staff(db(), {.code = QStringLiteral("E01"), .name = QStringLiteral("设备老李"), .roles = 16, .depart = works, .onDuty = 1});
        seed::staff(db(), {.code = QStringLiteral("E02"), .name = QStringLiteral("文员小王"), .roles = 16, .depart = office, .onDuty = 1});
        TreeStore classes(FixedClassTree());
        production = classes.add(0, {{QStringLiteral("FixClassName"), QStringLiteral("生产设备")}}).valueOr(0);
        kilns = classes.add(production, {{QStringLiteral("FixClassName"), QStringLiteral("窑炉设备")}}).valueOr(0);
        offices = classes.add(0, {{QStringLiteral("FixClassName"), QStringLiteral("办公设备")}}).valueOr(0);
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    // An asset of the register; its FixID.
    int asset(const QString& code, const QString& name, int classId, int flag = 0, const QVariant& depart = QVariant())
    {
        return scalar(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName, FixModel, FixClassID, FixFlag, DepartID) "
                                     "VALUES (:c, :n, 'M1', :k, :f, :d) RETURNING FixID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name}, {QStringLiteral(":k"), classId},
                       {QStringLiteral(":f"), flag}, {QStringLiteral(":d"), depart}})
            .toInt();
    }
    // A check item of a class; its CheckID.
    int item(int classId, const QString& type, const QString& sub = QString())
    {
        return scalar(QStringLiteral("INSERT INTO FixedCheckClass (FixClassID, TypeName, MinTypeName, SuccessName, ErrorName) "
                                     "VALUES (:c, :t, :m, '正常', '异常') RETURNING CheckID"),
                      {{QStringLiteral(":c"), classId}, {QStringLiteral(":t"), type}, {QStringLiteral(":m"), sub}})
            .toInt();
    }
    int count(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }
    QString text(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toString(); }

    // Shows a form as its tab or launcher would (offscreen, active, first show done).
    void open(QWidget& f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }

    QStringList log;
    int works = 0, office = 0;
    int production = 0, kilns = 0, offices = 0;
};
