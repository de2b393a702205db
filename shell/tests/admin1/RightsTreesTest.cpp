// The two trees of the rights editor, on a small catalogue:
//
//   A ─┬─ B ─┬─ D        F
//      │     └─ E
//      └─ C
#include "admin/RightsTrees.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Side = RightsEditor::Side;

// Each row gives id, name and parent id, with parent 0 for a top right. Every parent stands before
// its children, and siblings stand in the order the expected trees print them.
const QVector<RightRow> kCatalogue = {{1, QStringLiteral("A"), 0}, {6, QStringLiteral("F"), 0}, {2, QStringLiteral("B"), 1},
                                      {3, QStringLiteral("C"), 1}, {4, QStringLiteral("D"), 2}, {5, QStringLiteral("E"), 2}};

bool hasChildren(int id)
{
    for (const RightRow& r : kCatalogue)
        if (r.parentId == id) return true;
    return false;
}

// The trees as the editor reads them for an operator holding these rights: the denied rows
// are every right except the granted ones without children.
RightsEditor loaded(const QSet<int>& granted)
{
    QVector<RightRow> denied, held;
    for (const RightRow& r : kCatalogue) {
        // A granted right with children goes into both lists. With {1, 2, 4} granted, denied gets
        // A, F, B, C, E and held gets A, B, D. With {1, 2, 4, 5} denied still gets B without a
        // child, and load has to drop it.
        if (!granted.contains(r.id) || hasChildren(r.id)) denied << r;
        if (granted.contains(r.id)) held << r;
    }
    RightsEditor e;
    e.load(denied, held);
    return e;
}

// Writes the nodes in their stored order, children in brackets after their parent, so a wrong
// order fails as well as a wrong parent. The ids must be in the forest, because the node is used
// without a null check.
QString shape(const RightsForest& f, const QVector<int>& ids)
{
    QStringList parts;
    for (int id : ids) {
        const RightsForest::Node* n = f.node(id);
        parts << (n->children.isEmpty() ? n->name : n->name + QLatin1Char('(') + shape(f, n->children) + QLatin1Char(')'));
    }
    return parts.join(QLatin1Char(','));
}
QString shape(const RightsForest& f) { return shape(f, f.topLevel()); }

struct Move {
    Side from;
    int id;   // 0: all
};

struct Case {
    const char* name;
    QSet<int> granted;
    QVector<Move> moves;
    const char* grantedTree;
    const char* deniedTree;
};

} // namespace

TEST(RightsTrees, LoadAndMovesFollowTheirRules)
{
    // A node that comes back is appended after its siblings. Revoking D puts it behind E, giving
    // B(E,D), and revoking B puts it behind C, giving A(C,B(D,E)).
    const Case cases[] = {
        {"nothing granted: the whole catalogue is denied", {}, {}, "", "A(B(D,E),C),F"},
        {"a granted leaf: its parents stand on both sides", {1, 2, 4}, {}, "A(B(D))", "A(B(E),C),F"},
        {"a parent whose children are all granted leaves the denied tree", {1, 2, 4, 5}, {}, "A(B(D,E))", "A(C),F"},
        {"granting a leaf takes its parents; they stay denied while they have other children",
         {}, {{Side::Denied, 4}}, "A(B(D))", "A(B(E),C),F"},
        {"granting the last denied child takes the parent out of the denied tree",
         {}, {{Side::Denied, 4}, {Side::Denied, 5}}, "A(B(D,E))", "A(C),F"},
        {"revoking the last child removes its parents from the granted tree",
         {1, 2, 4}, {{Side::Granted, 4}}, "", "A(B(E,D),C),F"},
        {"granting a parent takes its whole subtree", {}, {{Side::Denied, 2}}, "A(B(D,E))", "A(C),F"},
        {"revoking a parent takes its subtree and its childless parents", {1, 2, 4, 5}, {{Side::Granted, 2}}, "", "A(C,B(D,E)),F"},
        {"a top right alone", {}, {{Side::Denied, 6}}, "F", "A(B(D,E),C)"},
        {"granting all into an empty tree", {}, {{Side::Denied, 0}}, "A(B(D,E),C),F", ""},
        {"granting all beside granted rights", {1, 2, 4}, {{Side::Denied, 0}}, "A(B(D,E),C),F", ""},
        {"revoking all", {1, 2, 4}, {{Side::Granted, 0}}, "", "A(B(E,D),C),F"},
        {"a missing node changes nothing", {1, 2, 4}, {{Side::Denied, 99}, {Side::Granted, 5}}, "A(B(D))", "A(B(E),C),F"},
        {"moving all of an empty tree changes nothing", {}, {{Side::Granted, 0}}, "", "A(B(D,E),C),F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RightsEditor e = loaded(c.granted);
        for (const Move& m : c.moves) {
            if (m.id == 0) {
                e.moveAll(m.from);
            } else {
                // Asked before the move, because the move takes the node out of this tree. An
                // absent id such as 99 must return 0.
                const bool present = e.tree(m.from).contains(m.id);
                EXPECT_EQ(e.move(m.from, m.id), present ? m.id : 0);
            }
        }
        EXPECT_EQ(shape(e.granted), QString::fromLatin1(c.grantedTree));
        EXPECT_EQ(shape(e.denied), QString::fromLatin1(c.deniedTree));
    }
}

TEST(RightsTrees, GrantedIdsHoldEveryParentThatTheTreeShows)
{
    RightsEditor e = loaded({});
    e.move(Side::Denied, 5);
    e.move(Side::Denied, 6);
    // Granting E brings its parents B and A, while F has none to bring. The comparison also fixes
    // ascending order.
    EXPECT_EQ(e.grantedIds(), (QList<int>{1, 2, 5, 6}));
    e.move(Side::Granted, 5);
    // With E gone, B and A have no granted child left and go too; F stays.
    EXPECT_EQ(e.grantedIds(), (QList<int>{6}));
}
