// The partner categories: their paths through adds, moves and deletes, and which partners
// a category's list and a partner scope take from the tree.
#include "PartnersFixture.h"

#include "PartnerStoreQueries.h"
#include "db/DataSet.h"

class CategoryTreeTest : public PartnersTest {
protected:
    QStringList codes(const ListQuery& q)
    {
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.value(r, QStringLiteral("ClientCode")).toString();
        return out;
    }
};

TEST_F(CategoryTreeTest, PathsStayRightThroughAddsMovesAndDeletes)
{
    const int a = category(QStringLiteral("本地客户"));
    const int b = category(QStringLiteral("县城"), a);
    const int c = category(QStringLiteral("乡镇"), b);
    const int d = category(QStringLiteral("外地客户"));
    EXPECT_EQ(categoryPaths(a), QStringLiteral("0,%1,").arg(a));   // a top category has parent 0
    EXPECT_EQ(categoryPaths(c), QStringLiteral("%1,%2,%3,%4,").arg(b).arg(a).arg(b).arg(c));

    // a moved category takes its whole subtree along
    TreeStore tree(PartnerSteps::categoryTable(), db());
    ASSERT_TRUE(tree.move(b, d).ok());
    EXPECT_EQ(categoryPaths(b), QStringLiteral("%1,%1,%2,").arg(d).arg(b));
    EXPECT_EQ(categoryPaths(c), QStringLiteral("%1,%2,%3,%4,").arg(b).arg(d).arg(b).arg(c));
    EXPECT_EQ(tree.subtree(d), (QList<int>{b, c, d}));
    EXPECT_EQ(tree.subtree(a), (QList<int>{a}));
    // never under itself
    EXPECT_EQ(tree.move(d, c).message(), QStringLiteral("不能移到它自己或它的下级之下！"));

    // deleting: the subcategories are told before the partners, a leaf with partners stays
    partner(QStringLiteral("C1"), QStringLiteral("甲"), 1, b);
    EXPECT_EQ(PartnerSteps::deleteCategory(b, Workstation{&db()}).message(), QStringLiteral("有下属目录,请先删除下属目录,才能删除!"));
    partner(QStringLiteral("C2"), QStringLiteral("乙"), 1, c);
    EXPECT_EQ(PartnerSteps::deleteCategory(c, Workstation{&db()}).message(), QStringLiteral("本目录下面有客户数据，不能删除！"));
    EXPECT_TRUE(PartnerSteps::deleteCategory(a, Workstation{&db()}).ok());
    EXPECT_FALSE(tree.node(a).has_value());

    // a renamed category; a blank name changes nothing
    EXPECT_TRUE(PartnerSteps::renameCategory(d, QStringLiteral(" 外省 "), Workstation{&db()}).ok());
    EXPECT_EQ(tree.node(d)->name, QStringLiteral("外省"));
    EXPECT_TRUE(PartnerSteps::renameCategory(d, QStringLiteral("  "), Workstation{&db()}).refused());
    EXPECT_EQ(tree.node(d)->name, QStringLiteral("外省"));
}

TEST_F(CategoryTreeTest, TheListShowsACategorysOwnPartnersAndTheScopeItsWholeSubtree)
{
    const int top = category(QStringLiteral("本地客户"));
    const int sub = category(QStringLiteral("县城"), top);
    const int other = category(QStringLiteral("外地客户"));
    partner(QStringLiteral("C1"), QStringLiteral("甲"), 1, top);
    partner(QStringLiteral("C2"), QStringLiteral("乙"), 1, sub);
    partner(QStringLiteral("C3"), QStringLiteral("丙"), 1, other);
    partner(QStringLiteral("S1"), QStringLiteral("供"), 0, sub);
    sql(QStringLiteral("INSERT INTO ClientInfo (ClientCode, ClientName, LeixingFlag, TypeID) VALUES ('C9', '未分类', -1, :t)"),
        {{QStringLiteral(":t"), top}});

    // the window lists a category's own partners only, with the kind's name
    EXPECT_EQ(codes(PartnerSteps::categoryListQuery(top)), (QStringList{QStringLiteral("C1"), QStringLiteral("C9")}));
    DataSet list(db());
    const ListQuery q = PartnerSteps::categoryListQuery(top);
    list.open(q.sql(), q.params());
    list.locate(QStringLiteral("ClientCode"), QStringLiteral("C9"));
    EXPECT_EQ(list.asString(QStringLiteral("LeixingFlagName")), QStringLiteral("其他"));

    // an operator whose scope is the top category sees the customers of its subtree
    loginOperator({}, {.categories = {top}});
    EXPECT_EQ(codes(ClientPickerQuery(Workstation::program().scopes, 1, QString(), QString())), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
    EXPECT_EQ(codes(ClientPickerQuery(Workstation::program().scopes, 0, QString(), QString())), (QStringList{QStringLiteral("S1")}));
    EXPECT_EQ(codes(ClientPickerQuery(Workstation::program().scopes, 200, QString(), QString())).size(), 4);

    // the subcategory moves out of the granted tree: its partners leave the scope with it
    ASSERT_TRUE(TreeStore(PartnerSteps::categoryTable(), db()).move(sub, other).ok());
    EXPECT_EQ(codes(ClientPickerQuery(Workstation::program().scopes, 1, QString(), QString())), (QStringList{QStringLiteral("C1")}));
    EXPECT_TRUE(codes(ClientPickerQuery(Workstation::program().scopes, 0, QString(), QString())).isEmpty());
}
