// The shell fixture for the asset tests: the start-up services and the asset forms
// registered, the operation log recorded, and builders for departments, classes and assets.
#pragma once

#include "ShellFixture.h"

#include "AssetForms.h"
#include "AssetSteps.h"
#include "ShellServices.h"
#include "core/Currency.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDate>
#include <QMap>
#include <QWidget>

// The column values of one asset to insert. Tests fill it with designated initializers, which must
// name the fields in the order declared here, so moving a field breaks those calls. Whatever is
// left out of the QVariant and money fields goes in as NULL.
struct AssetSpec {
    QString code, name;
    int classId = 0;
    QVariant depart;             // DepartID
    QString method;              // ZheOldType
    QString sum;                 // SumMoneys (SyuMoneys starts equal)
    QVariant months;             // SumMonth
    QVariant usedMonths;         // YiMonth
    QString done;                // YiZheMoneys
    QString residualRate;        // CanzhiLV
    QString work;                // WorkValue
    int flag = 0;                // FixFlag
    QVariant maintenance;        // BaoyangDate
    QVariant inspection;         // NextXunjianDate
    QString inputMan;
};

class AssetTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is checked
        // here before anything uses the database.
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterAssetForms();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (1, '01', '设备部'), (2, '02', '外地')"));
        // Emptied first, so that the rows inserted next are the whole content of these four lists.
        sql(QStringLiteral("DELETE FROM SBItemValue WHERE ItemID IN (19, 26, 27, 28)"));
        sql(QStringLiteral("INSERT INTO SBItemValue (ItemID, ValueOrder, SBValues) VALUES (19, 1, '报废'), (19, 2, '出售'),"
                           " (28, 1, '在用'), (28, 2, '闲置'), (26, 1, '购入'), (27, 1, '自购')"));
    }
    void TearDown() override
    {
        // The writer captured this fixture and is set on the class BaseForm, so it would outlive
        // the test; it is taken out before the fixture goes.
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    int assetClass(const QString& name, int parent = 0)
    {
        // The class is made through the real step, not a plain insert. If that fails, the test is
        // marked failed but runs on with 0, which asset() stores as no class.
        const Result<int> id = AssetSteps::addClass(parent, name, Workstation{&db()});
        EXPECT_TRUE(id.ok());
        return id.valueOr(0);
    }
    int asset(const AssetSpec& a)
    {
        // An empty text leaves the column NULL, not 0. Other text must be a valid amount, since
        // the parsed result is used at once.
        auto money = [](const QString& t) { return t.isEmpty() ? QVariant() : Currency::parse(t)->toVariant(); };
        // The remaining value SyuMoneys is worked out as the sum less what is already depreciated:
        // 6000 with 100 done starts at 5900, and with neither given it is 0. An empty name falls
        // back to the code, an empty inputMan to admin.
        return scalar(QStringLiteral(
                          "INSERT INTO FixedListInfo (FixClassID, FixCode, FixName, DepartID, ZheOldType, SumMoneys, SyuMoneys,"
                          " SumMonth, YiMonth, YiZheMoneys, CanzhiLV, WorkValue, FixFlag, BaoyangDate, NextXunjianDate, InputMan,"
                          " InputDate, BuyDate)"
                          " VALUES (:c, :code, :name, :d, :m, CAST(:sum AS numeric), coalesce(CAST(:sum AS numeric), 0) - coalesce(CAST(:done AS numeric), 0),"
                          " :months, :used, CAST(:done AS numeric),"
                          " :lv, :work, :flag, :by, :xj, :man, localtimestamp, localtimestamp) RETURNING FixID"),
                      {{QStringLiteral(":c"), a.classId > 0 ? QVariant(a.classId) : QVariant()},
                       {QStringLiteral(":code"), a.code},
                       {QStringLiteral(":name"), a.name.isEmpty() ? a.code : a.name},
                       {QStringLiteral(":d"), a.depart},
                       {QStringLiteral(":m"), a.method.isEmpty() ? QVariant() : QVariant(a.method)},
                       {QStringLiteral(":sum"), money(a.sum)},
                       {QStringLiteral(":done"), money(a.done)},
                       {QStringLiteral(":months"), a.months},
                       {QStringLiteral(":used"), a.usedMonths},
                       {QStringLiteral(":lv"), money(a.residualRate)},
                       {QStringLiteral(":work"), money(a.work)},
                       {QStringLiteral(":flag"), a.flag},
                       {QStringLiteral(":by"), a.maintenance},
                       {QStringLiteral(":xj"), a.inspection},
                       {QStringLiteral(":man"), a.inputMan.isEmpty() ? QStringLiteral("admin") : a.inputMan}})
            .toInt();
    }
    QVariant field(int fixId, const QString& column)
    {
        // The column is pasted into the statement, because a parameter can stand for a value but
        // not for a name.
        return scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM FixedListInfo WHERE FixID = :i"),
                      {{QStringLiteral(":i"), fixId}});
    }
    QString money(int fixId, const QString& column) { return Currency::fromVariant(field(fixId, column)).toString(4); }
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return scalar(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + where).toInt();
    }
    // Whether a step wrote the operation-log row "menu/remark".
    bool logged(const QString& entry)
    {
        // Only the first slash divides the entry, so a remark may hold slashes itself: "a/b/c" is
        // menu "a" and remark "b/c".
        const QString menu = entry.section(QLatin1Char('/'), 0, 0), remark = entry.section(QLatin1Char('/'), 1);
        return scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks = :r"),
                      {{QStringLiteral(":m"), menu}, {QStringLiteral(":r"), remark}})
                   .toInt()
            > 0;
    }
    // Counted from today, so the due-list tests do not age; negative days give an overdue date.
    static QDateTime daysAhead(int days) { return QDateTime(QDate::currentDate().addDays(days), QTime(10, 0)); }
    // Shows a form offscreen as its host would (first show done).
    static void open(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }

    // What the forms passed to the log writer set in SetUp, as "menu/remark"; logged() looks in
    // the table z_sys_log instead.
    QStringList log;
};
