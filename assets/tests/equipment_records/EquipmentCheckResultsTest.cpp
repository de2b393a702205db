// The results of an inspection record: the marks toggle, and a save replaces the stored
// results with the items marked, values at four decimals.
#include "EquipmentFixture.h"

#include "EquipmentCheckResults.h"
#include "db/DataSet.h"

using equipment::CheckMark;

// Checks how clicks change a mark and how a record's results are written and read back. The mark
// rule needs no database and runs as a plain TEST, while the save test uses the fixture.
// writeInspectionResults swaps the rows of one RecNum in FixedCheck_Detail, and the items query
// then lists a class's items with the results of one record beside them.
class EquipmentCheckResultsTest : public EquipmentTest {};

TEST(EquipmentCheckResultMarks, PassAndFailExcludeEachOtherAndASecondClickClears)
{
    struct Case {
        CheckMark now, clicked, after;
    } cases[] = {
        {CheckMark::None, CheckMark::Passed, CheckMark::Passed},
        {CheckMark::Passed, CheckMark::Passed, CheckMark::None},
        {CheckMark::Passed, CheckMark::Failed, CheckMark::Failed},
        {CheckMark::Failed, CheckMark::Failed, CheckMark::None},
        {CheckMark::Failed, CheckMark::Passed, CheckMark::Passed},
    };
    for (const Case& c : cases) EXPECT_EQ(equipment::toggledMark(c.now, c.clicked), c.after) << int(c.now) << "/" << int(c.clicked);
}

TEST_F(EquipmentCheckResultsTest, ASaveReplacesTheResultsWithTheItemsMarked)
{
    const int t = item(kilns, QStringLiteral("温度"));
    const int e = item(kilns, QStringLiteral("电气"));
    const int v = item(kilns, QStringLiteral("振动"));
    const int old = item(kilns, QStringLiteral("旧项"));
    // An earlier result of record 77 for an item missing from the new set. If the save merely
    // added rows, the count below would be 3.
    sql(QStringLiteral("INSERT INTO FixedCheck_Detail (RecNum, CheckID, ResultFlag) VALUES (77, :i, 1)"), {{QStringLiteral(":i"), old}});
    // The quote mark in the note has to come back unchanged. v carries a note and a value but no
    // mark, and that is not enough to store it.
    EXPECT_TRUE(equipment::writeInspectionResults(77, {{t, CheckMark::Passed, QStringLiteral("偏高'但可用"), Currency::parse(QStringLiteral("12.34567"))},
                                                       {e, CheckMark::Failed, QString(), std::nullopt},
                                                       {v, CheckMark::None, QStringLiteral("未判"), Currency::parse(QStringLiteral("3"))}},
                                                  db())
                    .ok());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FixedCheck_Detail WHERE RecNum = 77")), 2);
    // Passed is stored as 1, and 12.34567 is rounded to 12.3457.
    EXPECT_EQ(text(QStringLiteral("SELECT ResultFlag || '/' || ResultNote || '/' || CheckValue FROM FixedCheck_Detail "
                                  "WHERE RecNum = 77 AND CheckID = :i"),
                   {{QStringLiteral(":i"), t}}),
              QStringLiteral("1/偏高'但可用/12.3457"));

    // the items of the class come with this record's results only
    DataSet items;
    items.open(equipment::inspectionItemsSql(), equipment::inspectionItemsParams(77, kilns));
    // Four items although two have results: the unmarked and the replaced one are still listed.
    ASSERT_EQ(items.recordCount(), 4);
    items.locate(QStringLiteral("CheckID"), e);
    EXPECT_EQ(items.asInteger(QStringLiteral("ResultFlag")), 2);
    // Record 0 has no results, so the same items come with a NULL ResultFlag; the failure stored
    // for 77 must not show here.
    items.open(equipment::inspectionItemsSql(), equipment::inspectionItemsParams(0, kilns));
    items.locate(QStringLiteral("CheckID"), e);
    EXPECT_TRUE(items.isNull(QStringLiteral("ResultFlag")));
}
