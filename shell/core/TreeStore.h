// The trees of the master data (departments, goods folders, regions, partner categories):
// each row keeps its parent in ParentID and in Paths the ids from the top down, each
// followed by a comma, the whole led by a comma (node 7 under top node 3: ",3,7,"). The
// subtree of node d is every row whose Paths contains ",d,".
//
// TreeStore is the one place that changes a tree, so Paths stays right: adding a node,
// moving a node with its subtree and deleting one each run in one transaction, lock the rows
// they depend on (so two workstations cannot interleave a wrong path), and refuse what would
// break the tree — a move under the node itself or under one of its own descendants, a
// delete of a node that has children or is still in use.
//
//   TreeStore tree(TreeTable::departments());
//   const Result<int> id = tree.add(parentId, {{"DepartCode", "05"}, {"DepartName", "质检部"}});
//   StepResult r = tree.move(*id, otherParent);   // refused: "不能移到它自己或它的下级之下！"
//   r = tree.remove(id, TreeStore::Children::Refuse,
//                   {{"DepartPeson", "DepartID", "该部门下还有人员，不能删除！"}});
#pragma once

#include "core/Step.h"
#include "db/Connection.h"

#include <QString>
#include <QVariant>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <utility>

// A tree table: its columns and the sentences of its refusals.
struct TreeTable {
    QString table, idColumn, nameColumn;
    QString parentColumn = QStringLiteral("ParentID");
    QString pathsColumn = QStringLiteral("Paths");
    bool zeroTop = false;   // a top node has ParentID 0 (partner categories); else NULL
    QString missingText = QStringLiteral("该节点已不存在，请刷新后再试！");
    QString ownSubtreeText = QStringLiteral("不能移到它自己或它的下级之下！");
    QString childrenText = QStringLiteral("该节点下还有下级，不能删除！");

    static TreeTable departments();         // Department: DepartID, DepartName
    static TreeTable goodsFolders();        // GoodsMulu: MuluID, MuluName
    static TreeTable regions();             // Diqu: AddID, AddName
    static TreeTable partnerCategories();   // TYClient: TypeID, TypeName, tops under 0
};

// A row elsewhere that names a node: deleting the node (or a node of its subtree) is refused
// with the message while such a row exists. where, when given, narrows the rows that count
// (SQL written in code: "Typeflag = 3").
struct TreeUse {
    QString table, column, message;
    QString where = QString();
};

class TreeStore {
public:
    struct Node {
        int id = 0;
        int parentId = 0;   // 0 for a top node
        QString name;
        QString paths;
    };
    enum class Children {
        Refuse,   // a node with children is not deleted
        Delete,   // the node goes with its whole subtree
    };
    using Values = QVector<std::pair<QString, QVariant>>;

    explicit TreeStore(TreeTable table, Connection& db = Connection::main());
    const TreeTable& table() const { return t_; }

    // Every node, the top nodes first, then by parent and id. Throws DbError.
    QVector<Node> nodes() const;
    std::optional<Node> node(int id) const;
    // The node and every node below it.
    QList<int> subtree(int id) const;

    // Inserts a node under parentId (0 or less: a top node) with the given column values;
    // the store writes the id, the parent and Paths: the new node's id.
    Result<int> add(int parentId, const Values& values);
    // Puts a row that was just inserted (by a record editor's post) under parentId: writes
    // its parent and Paths. Runs inside the caller's transaction when one is open.
    StepResult place(int id, int parentId);
    // Moves a node with its subtree under newParentId (0: to the top), rewriting the Paths
    // of the whole subtree.
    StepResult move(int id, int newParentId);
    // Deletes a node; Children::Delete takes its subtree with it.
    StepResult remove(int id, Children children, const QVector<TreeUse>& uses = {});
    // For a step about to make rows name node id: the node's row, locked in share mode until
    // the caller's transaction ends, so that no workstation deletes the node meanwhile
    // (remove waits, then finds the rows naming it); nullopt when the node no longer exists.
    // Runs inside the caller's transaction.
    std::optional<Node> keep(int id) const;

    // Rows of another table, named by their codes, moved into a node (vehicles or staff into
    // a department).
    struct RowsMove {
        QString lockRows;   // the keys of the rows of :code, locked (… WHERE code = :code FOR UPDATE)
        QString moveRows;   // the rows of :code into :node (UPDATE … SET col = :node WHERE code = :code)
        QString nodeGone;   // %1: the node's name as the operator was shown it
        QString rowsGone;   // %1: the codes that name no row any more, joined by 、
        // a test of each locked row (the operator's scope); none: every row passes
        std::function<StepResult(const QVariant& key)> eachRow;
    };
    // All or none, in one transaction: the node kept (refused with nodeGone when it is gone),
    // the rows locked in the codes' order (two moves of the same rows never lock each other
    // out) and each tested, refused with rowsGone (the codes in the order given) when a code
    // names no row any more, then moved.
    StepResult moveRowsInto(int id, const QString& name, const QStringList& codes, const RowsMove& m);

private:
    QString select() const;
    QVariant topParent() const;
    // The row of id, read with the lock clause given (none, FOR UPDATE, FOR KEY SHARE); nullopt
    // when it is gone.
    std::optional<Node> read(int id, const char* lockClause) const;
    // The row of id locked against the tree's other changes (not against keep()), or nullopt.
    std::optional<Node> lock(int id) const;

    TreeTable t_;
    Connection& db_;
};
