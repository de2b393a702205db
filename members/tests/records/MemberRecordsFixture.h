// Member records on a fresh database: the shell's services and the member forms registered
// as at start-up, the operation log recorded, two departments (门市部, 工程部), a member type
// 普通会员 and helpers that write members directly.
#pragma once

#include "ShellFixture.h"

#include "MemberRecordForms.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDate>

// Prepares what the member tests share and undoes the global part afterwards. SetUp runs the base
// set-up first, then installs the services and forms, hooks the log writer, and inserts the
// departments and the member type whose ids stay in shop, works and type. The helpers build on
// those ids: member() stores its rows with type, so it can be called only after SetUp has
// finished. TearDown unhooks the writer before the base cleans up.
class MemberRecordsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal assertion in the base set-up just returns from that function; without this check
        // the inserts below would still run on a half-prepared fixture.
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterMemberRecordForms();
        // The writer keeps a pointer to this fixture and appends to its log, hence the reset in
        // TearDown before the fixture is destroyed.
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        TreeStore departs(TreeTable::departments());
        // A failed add leaves 0 here, which member() would store as no department.
        shop = departs.add(0, {{QStringLiteral("DepartCode"), QStringLiteral("01")}, {QStringLiteral("DepartName"), QStringLiteral("门市部")}})
                   .valueOr(0);
        works = departs.add(0, {{QStringLiteral("DepartCode"), QStringLiteral("02")}, {QStringLiteral("DepartName"), QStringLiteral("工程部")}})
                    .valueOr(0);
        type = scalar(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeDis, TypeJifen, TypeFlag) "
                                     "VALUES ('普通会员', 1, 1, 0) RETURNING CustomType"))
                   .toInt();
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    struct Member {
        QString code, name;
        int depart = 0;       // 0: none
        int flags = 0;        // CustomFlag
        QVariant birth;       // BirthDate
        QVariant added;       // InPutDate (default now)
    };
    // Inserts the row without any of the editor's checks and returns its new id. Unset values are
    // bound as typed nulls; a null InPutDate becomes the database's current time through coalesce.
    int member(const Member& m)
    {
        return scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomType, CustomTel, DepartID, CustomFlag, "
                                     "BirthDate, InPutDate) VALUES (:c, :n, :t, '13800000000', :d, :f, :b, coalesce(:a, getdate())) "
                                     "RETURNING CustomID"),
                      {{QStringLiteral(":c"), m.code},
                       {QStringLiteral(":n"), m.name},
                       {QStringLiteral(":t"), type},
                       {QStringLiteral(":d"), m.depart > 0 ? QVariant(m.depart) : QVariant(QMetaType::fromType<int>())},
                       {QStringLiteral(":f"), m.flags},
                       {QStringLiteral(":b"), m.birth.isValid() ? m.birth : QVariant(QMetaType::fromType<QDate>())},
                       {QStringLiteral(":a"), m.added.isValid() ? m.added : QVariant(QMetaType::fromType<QDateTime>())}})
            .toInt();
    }
    // The day by the database's clock, the same clock the inserts' getdate() uses.
    QDate today() { return scalar(QStringLiteral("SELECT CAST(getdate() AS date)")).toDate(); }
    int count(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }
    QString text(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toString(); }

    void open(QWidget& f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }

    QStringList log;
    int shop = 0, works = 0, type = 0;
};
