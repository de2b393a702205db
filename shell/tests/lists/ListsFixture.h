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

    // Logs in as a fresh operator of the first of the given departments, limited to them (0
    // rows: no limit).
    void loginLimitedTo(const QString& code, const QList<int>& departs)
    {
        loginOperator({}, {.departs = departs, .home = departs.value(0)}, code);
    }
};
