/*
 * Checks the trees kept in the database, where a row stores its parent and a path of ids from the
 * top, and the widget that shows them. TreeStore adds, moves and removes nodes, and the tests read
 * parents and paths back after its calls. Refusals come back as results with a message, while
 * waiting too long for a lock arrives as a DbError. One test uses a second connection to show that
 * two overlapping moves cannot form a cycle.
 */
#include "BasesFixture.h"

#include "bases/PathTree.h"

#include <algorithm>

class TreeTest : public BasesTest {};

TEST_F(TreeTest, AddMoveAndDeleteKeepThePathsRight)
{
    TreeStore tree(TreeTable::departments());
    const int top = department(QStringLiteral("01"), QStringLiteral("总部"));
    const int sales = department(QStringLiteral("02"), QStringLiteral("销售部"), top);
    const int team = department(QStringLiteral("03"), QStringLiteral("一组"), sales);
    const int works = department(QStringLiteral("04"), QStringLiteral("工厂"));
    EXPECT_EQ(paths(top), QStringLiteral(",%1,").arg(top));
    // With ids 1, 2 and 3 the path is ",1,2,3,": commas on both sides and the node's own id last.
    // A search for ",1," therefore cannot hit 11.
    EXPECT_EQ(paths(team), QStringLiteral(",%1,%2,%3,").arg(top).arg(sales).arg(team));
    // A top department has NULL as its parent, whereas a top partner category has 0.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ParentID FROM Department WHERE DepartID = :i"), {{QStringLiteral(":i"), top}}).isNull());

    // the sales department moves under the works with its team
    ASSERT_TRUE(tree.move(sales, works).ok());
    EXPECT_EQ(paths(sales), QStringLiteral(",%1,%2,").arg(works).arg(sales));
    EXPECT_EQ(paths(team), QStringLiteral(",%1,%2,%3,").arg(works).arg(sales).arg(team));
    QList<int> below{sales, team, works};
    // The subtree is expected in ascending order of id and includes the node asked for.
    std::sort(below.begin(), below.end());
    EXPECT_EQ(tree.subtree(works), below);
    EXPECT_EQ(tree.node(sales)->parentId, works);

    // never under itself or one of its own descendants; nothing changes
    for (int target : {sales, team}) {
        const StepResult r = tree.move(sales, target);
        EXPECT_TRUE(r.refused()) << target;
        EXPECT_EQ(r.message(), QStringLiteral("不能移到它自己或它的下级之下！"));
    }
    EXPECT_EQ(paths(team), QStringLiteral(",%1,%2,%3,").arg(works).arg(sales).arg(team));
    // to the top
    ASSERT_TRUE(tree.move(sales, 0).ok());
    EXPECT_EQ(paths(team), QStringLiteral(",%1,%2,").arg(sales).arg(team));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ParentID FROM Department WHERE DepartID = :i"), {{QStringLiteral(":i"), sales}}).isNull());

    // deleting: refused with children or while staff still name the department
    EXPECT_EQ(tree.remove(sales, TreeStore::Children::Refuse).message(), QStringLiteral("该节点下还有下级，不能删除！"));
    // The person belongs to the team, not to the sales department being removed, so the check for
    // uses has to cover the whole subtree.
    sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, DepartID) VALUES ('p1', '张三', :d)"), {{QStringLiteral(":d"), team}});
    // A use names a table, its column holding the node's id, and the message given when a row
    // there still refers to it.
    const QVector<TreeUse> uses{{QStringLiteral("DepartPeson"), QStringLiteral("DepartID"), QStringLiteral("该部门下还有人员，不能删除！")}};
    EXPECT_EQ(tree.remove(sales, TreeStore::Children::Delete, uses).message(), QStringLiteral("该部门下还有人员，不能删除！"));
    sql(QStringLiteral("DELETE FROM DepartPeson"));
    ASSERT_TRUE(tree.remove(sales, TreeStore::Children::Delete, uses).ok());
    // Sales and its team went together; the head office and the works remain.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Department")).toInt(), 2);
    // The team's id is now stale, as on a workstation that has not refreshed its tree.
    EXPECT_EQ(tree.move(team, top).message(), QStringLiteral("该节点已不存在，请刷新后再试！"));
    EXPECT_EQ(tree.add(team, {{QStringLiteral("DepartCode"), QStringLiteral("09")}, {QStringLiteral("DepartName"), QStringLiteral("孤儿")}})
                  .message(),
              QStringLiteral("该节点已不存在，请刷新后再试！"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Department")).toInt(), 2);   // nothing half-written
}

TEST_F(TreeTest, ATopCategoryOfPartnersHangsUnderZero)
{
    TreeStore tree(TreeTable::partnerCategories());
    const Result<int> top = tree.add(0, {{QStringLiteral("TypeName"), QStringLiteral("本地客户")}});
    ASSERT_TRUE(top.ok());
    const int a = *top;
    const Result<int> under = tree.add(a, {{QStringLiteral("TypeName"), QStringLiteral("县城")}});
    ASSERT_TRUE(under.ok());
    const int b = *under;
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentID FROM TYClient WHERE TypeID = :i"), {{QStringLiteral(":i"), a}}).toInt(), 0);
    ASSERT_TRUE(tree.move(b, 0).ok());
    // Parent and path are joined into one text: "0" and ",5," give "0,5,". A NULL parent would
    // make the whole result NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParentID || Paths FROM TYClient WHERE TypeID = :i"), {{QStringLiteral(":i"), b}}).toString(),
              QStringLiteral("0,%1,").arg(b));
}

TEST_F(TreeTest, TwoWorkstationsCannotCrossTheirMoves)
{
    TreeStore tree(TreeTable::departments());
    const int a = department(QStringLiteral("01"), QStringLiteral("甲"));
    const int b = department(QStringLiteral("02"), QStringLiteral("乙"));
    // Locks collide between database sessions, so the other workstation needs a connection of its
    // own.
    auto other = std::make_unique<Connection>(QStringLiteral("other"));
    ASSERT_TRUE(other->open(testsupport::TestDatabase::instance().settings()));
    TreeStore theirs(TreeTable::departments(), *other);
    // the other workstation moves B under A and has not committed yet
    other->BeginTrans();
    ASSERT_TRUE(theirs.move(b, a).ok());
    // this one's move of A under B waits for those rows instead of reading a stale path
    sql(QStringLiteral("SET lock_timeout = '300ms'"));
    try {
        tree.move(a, b);
        ADD_FAILURE() << "the move should have waited";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::LockTimeout) << e.message().toStdString();
    }
    // Ends the transaction, which frees the rows and makes the new path of B visible here.
    other->CommitTrans();
    // after the commit it sees B under A: the cycle is refused
    EXPECT_TRUE(tree.move(a, b).refused());
    EXPECT_EQ(paths(a), QStringLiteral(",%1,").arg(a));
    EXPECT_EQ(paths(b), QStringLiteral(",%1,%2,").arg(a).arg(b));
}

TEST_F(TreeTest, TheTreeWidgetNestsKeepsItsSelectionAndSurvivesBadRows)
{
    const int top = department(QStringLiteral("01"), QStringLiteral("总部"));
    const int sales = department(QStringLiteral("02"), QStringLiteral("销售部"), top);
    TPathTree view;
    view.load(TreeStore(TreeTable::departments()));
    ASSERT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.topLevelItem(0)->child(0)->text(0), QStringLiteral("销售部"));
    ASSERT_TRUE(view.selectId(sales));
    department(QStringLiteral("03"), QStringLiteral("工厂"));
    view.load(TreeStore(TreeTable::departments()));
    // Loading again keeps the selection by id, although a new top department has come in.
    EXPECT_EQ(view.currentId(), sales);
    EXPECT_EQ(view.topLevelItemCount(), 2);
    // rows in any order, a parent that is missing, and a damaged pair that names each other
    view.setNodes({{5, 4, QStringLiteral("子"), {}}, {4, 0, QStringLiteral("父"), {}}, {6, 99, QStringLiteral("孤"), {}},
                   {7, 8, QStringLiteral("环甲"), {}}, {8, 7, QStringLiteral("环乙"), {}}});
    // Node 5 comes before its parent 4 in the list and must still end up below it.
    EXPECT_EQ(TPathTree::idOf(view.itemOf(5)->parent()), 4);
    // Parent 99 is not in the list, so the node is shown at the top instead of being lost.
    EXPECT_EQ(view.itemOf(6)->parent(), nullptr);
    // Nodes 7 and 8 each name the other as parent. One of them has to become a top item to be
    // shown, and the test leaves open which.
    EXPECT_TRUE(view.itemOf(7)->parent() == nullptr || view.itemOf(8)->parent() == nullptr);
    // The earlier selection is not among these nodes; 0 stands for nothing selected.
    EXPECT_EQ(view.currentId(), 0);
}
