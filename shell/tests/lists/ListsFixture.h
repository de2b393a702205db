// The shell fixture with the shared form preparation and cell look installed, and small
// builders for in-memory lists.
#pragma once

#include "ShellFixture.h"
#include "db/DataSet.h"
#include "lists/FormStyle.h"

inline FieldDef def(const QString& name, FieldType type = FieldType::String)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

class ListsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        InstallFormStyling();
    }

    // Logs in as a fresh operator limited to the given departments (0 rows: no limit).
    void loginLimitedTo(const QString& code, const QList<int>& departs)
    {
        addOperator(code, code + QStringLiteral("名"), QStringLiteral("pw"), departs.value(0));
        for (int d : departs)
            sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES (:c, :d, 0)"),
                {{QStringLiteral(":c"), code}, {QStringLiteral(":d"), d}});
        ASSERT_EQ(login(code, QStringLiteral("pw")), LoginProcess::Result::Ok);
    }
};
