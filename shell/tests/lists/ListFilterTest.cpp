// The filter boxes of a list described once: each box gives its condition only when it holds
// something, every typed value is bound (never written into the statement), and the kind and
// role boxes pick their column by the rule the description states for an item outside it.
#include "lists/ListFilter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The defaults are the empty boxes. Zero means no choice for storeId, folderId, state and
// typeItem, but for noteKind and personRole it is the first column; those two are silent only
// while their text is empty.
struct BoxesFilter {
    ListDateRange range1, range2;
    int storeId = 0;
    QString goodsName, goodsState, visit;
    int folderId = 0;
    int state = 0, typeItem = 0;
    bool withSources = false;
    int noteKind = 0;
    QString noteText;
    QString person;
    int personRole = 0;
};

using Boxes = ListFilter<BoxesFilter>;
using BF = BoxesFilter;

// Built once and applied to many filters: it holds pointers to members, not values. The order of
// the calls is the order of the conditions in the statement.
const Boxes& sampleBoxes()
{
    static const Boxes b = Boxes()
                               .whenClear(&BF::withSources, "a.InOutFlags & 16 = 0")
                               .dateRanges({&BF::range1, &BF::range2}, {"a.InOutDate", "a.CheckDate"})
                               .id("a.StoreID", &BF::storeId)
                               .contains("c.GoodsName", &BF::goodsName)
                               .equalsText("b.GoodsState", &BF::goodsState)
                               .goodsFolder(&BF::folderId)
                               .choice(&BF::state, {{1, "a.InOutFlags & 4 = 0"}, {2, "a.InOutFlags & 4 = 4"}})
                               .itemEquals("a.InOutType", &BF::typeItem, {11, 12})
                               .containsIn(&BF::noteKind, {"a.SuccEndNote", "a.CBNote"}, &BF::noteText)
                               .textCondition(&BF::visit, "(a.HuifangEnd = %1 or a.YewuHuifangResult = %1)")
                               .person(&BF::person, &BF::personRole, {"(a.SellMan = %1 or a.SellMan2 = %1)", "a.CheckMan"},
                                       "%1 in (a.SellMan, a.CheckMan)");
    return b;
}

// The statement's conditions with the bound names written as their values, to read.
QString withValuesShown(const ListQuery& q)
{
    // Works on copies of the text and the items, so the query itself stays as it was.
    QString sql = q.sql();
    auto items = q.params().items();
    // Longest names first: if one name begins another, as :p1 begins :p10, replacing the short one
    // first would damage the long one.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, v] : items) sql.replace(name, QLatin1Char('<') + v.toString() + QLatin1Char('>'));
    return sql;
}

} // namespace

// Two ways of being empty: untouched boxes, and boxes whose content does not count.
TEST(ListFilter, EmptyBoxesGiveOnlyTheirFixedConditions)
{
    ListQuery q;
    sampleBoxes().apply(q, BoxesFilter{});
    EXPECT_EQ(q.sql(), QStringLiteral(" and a.InOutFlags & 16 = 0"));
    EXPECT_TRUE(q.params().isEmpty());

    BoxesFilter blank;
    // Switches off the one fixed condition, so whatever still appeared in the statement would come
    // from another box.
    blank.withSources = true;
    // Text made only of blanks counts as empty.
    blank.goodsName = blank.goodsState = blank.person = QStringLiteral("   ");
    blank.range1.from = QDate(2024, 1, 1);   // not ticked
    // The described choices are 1 and 2, and itemEquals lists two values, so 3 lies outside both
    // and gives no condition.
    blank.state = 3;
    blank.typeItem = 3;
    ListQuery b;
    sampleBoxes().apply(b, blank);
    EXPECT_EQ(b.sql(), QString());
    EXPECT_TRUE(b.params().isEmpty());
}

// Fills every kind of box at once, to compare the whole statement and the number of bound values.
TEST(ListFilter, EveryTypedValueIsBoundInTheOrderOfTheDescription)
{
    BoxesFilter f;
    f.withSources = true;
    // Ticked, with kind 1, the second column a.CheckDate. The last day counts in full: 31 March
    // becomes "before 1 April 00:00".
    f.range2 = {true, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)};
    f.storeId = 7;
    // A quote and a comment mark that would change the statement if they were written into it; as
    // a bound value they are plain text, and the outer blanks are trimmed.
    f.goodsName = QStringLiteral(" 红砖' or 1=1 -- ");
    f.goodsState = QStringLiteral(" 一级 ");
    // The commas in the pattern %,12,% keep folder 112 or 120 from matching; the second half of
    // the condition takes folder 12 itself.
    f.folderId = 12;
    f.state = 2;
    // Items count from 1, so 2 picks the second listed value, 12.
    f.typeItem = 2;
    f.noteKind = 1;
    f.noteText = QStringLiteral("裂");
    f.visit = QStringLiteral(" 满意 ");
    f.person = QStringLiteral(" 007 ");

    ListQuery q;
    sampleBoxes().apply(q, f);
    EXPECT_FALSE(q.sql().contains(QStringLiteral("红砖")));
    EXPECT_FALSE(q.sql().contains(QStringLiteral("007")));
    // Two dates, store, name, state, two for the folder, type, note, visit and person make 11. The
    // visit and person conditions use %1 twice but bind one value each; the choice binds none.
    EXPECT_EQ(q.params().items().size(), 11u);
    EXPECT_EQ(withValuesShown(q),
              QStringLiteral(" and a.CheckDate >= <2024-03-01T00:00:00.000> and a.CheckDate < <2024-04-01T00:00:00.000>"
                             " and a.StoreID = <7>"
                             " and c.GoodsName ILIKE '%' || like_escape(<红砖' or 1=1 -->) || '%' ESCAPE '\\'"
                             " and b.GoodsState = <一级>"
                             " and c.MuluID in (select MuluID from GoodsMulu where Paths like <%,12,%> or MuluID = <12>)"
                             " and a.InOutFlags & 4 = 4"
                             " and a.InOutType = <12>"
                             " and a.CBNote ILIKE '%' || like_escape(<裂>) || '%' ESCAPE '\\'"
                             " and (a.HuifangEnd = <满意> or a.YewuHuifangResult = <满意>)"
                             " and (a.SellMan = <007> or a.SellMan2 = <007>)"));
}

// Each table row builds its own description, because the rule for items outside the columns is
// part of the description and not of the filter.
TEST(ListFilter, KindAndRoleItemsOutsideTheirColumns)
{
    // the date kind: none, the first or the nearest column
    struct RangeCase {
        // With two columns, Nearest turns 5 into the last column and -1 into the first, while
        // First gives the first column for both.
        Boxes::OtherKinds other;
        int kind;
        const char* column;   // empty: no condition
    } ranges[] = {
        {Boxes::OtherKinds::None, 1, "a.CheckDate"},   {Boxes::OtherKinds::None, 2, ""},
        {Boxes::OtherKinds::None, -1, ""},             {Boxes::OtherKinds::First, 5, "a.InOutDate"},
        {Boxes::OtherKinds::First, -1, "a.InOutDate"}, {Boxes::OtherKinds::Nearest, 5, "a.CheckDate"},
        {Boxes::OtherKinds::Nearest, -1, "a.InOutDate"},
    };
    for (const RangeCase& c : ranges) {
        const Boxes b = Boxes().dateRanges({&BF::range1}, {"a.InOutDate", "a.CheckDate"}, c.other);
        BoxesFilter f;
        // The end date is invalid, so only the lower bound appears.
        f.range1 = {true, c.kind, QDate(2024, 1, 1), QDate()};
        ListQuery q;
        b.apply(q, f);
        const QString expected = *c.column ? QStringLiteral(" and %1 >= <2024-01-01T00:00:00.000>").arg(QLatin1String(c.column))
                                           : QString();
        EXPECT_EQ(withValuesShown(q), expected) << int(c.other) << " kind " << c.kind;
    }

    // the role: its column or condition; outside the roles the other condition; without a
    // choice the other condition or the first role
    struct RoleCase {
        // The rule matters only for -1, no choice. Role 2 lies past the two described roles and
        // takes the other condition under either rule.
        Boxes::NoRole none;
        int role;
        const char* expected;
    } roles[] = {
        {Boxes::NoRole::AsOther, 1, " and a.CheckMan = <m1>"},
        {Boxes::NoRole::AsOther, 2, " and <m1> in (a.SellMan, a.CheckMan)"},
        {Boxes::NoRole::AsOther, -1, " and <m1> in (a.SellMan, a.CheckMan)"},
        {Boxes::NoRole::AsFirst, -1, " and (a.SellMan = <m1> or a.SellMan2 = <m1>)"},
        {Boxes::NoRole::AsFirst, 2, " and <m1> in (a.SellMan, a.CheckMan)"},
    };
    for (const RoleCase& c : roles) {
        // An entry containing %1 is used as written; a bare column such as a.CheckMan becomes
        // "a.CheckMan = value".
        const Boxes b = Boxes().person(&BF::person, &BF::personRole, {"(a.SellMan = %1 or a.SellMan2 = %1)", "a.CheckMan"},
                                       "%1 in (a.SellMan, a.CheckMan)", c.none);
        BoxesFilter f;
        f.person = QStringLiteral("m1");
        f.personRole = c.role;
        ListQuery q;
        b.apply(q, f);
        EXPECT_EQ(withValuesShown(q), QString::fromUtf8(c.expected)) << "role " << c.role;
        // One value is bound even where the condition names it twice.
        EXPECT_EQ(q.params().items().size(), 1u);
    }

    // a role outside them without another condition gives none
    BoxesFilter f;
    f.person = QStringLiteral("m1");
    // Only role 0 is described here.
    f.personRole = 5;
    ListQuery q;
    Boxes().person(&BF::person, &BF::personRole, {"a.SellMan"}).apply(q, f);
    EXPECT_EQ(q.sql(), QString());
}
