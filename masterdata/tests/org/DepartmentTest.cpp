/*
 * Checks the department tree on three levels: the stored paths and delete rules through TreeStore
 * and DepartmentSteps, the tree window with its editor, and the database's foreign keys. The
 * window tests register handlers for the modal forms first and then start a command that runs
 * through them, so their order must match the order in which the forms open. Rights are tested in
 * the windows, whereas the delete steps are called directly. The last two tests insert rows that
 * name missing objects, expect the database to refuse them, and check the text made from that
 * error.
 */
#include "OrgFixture.h"

#include "FrmDepartment.h"
#include "FrmDepartmentSX.h"
#include "GoodsSteps.h"
#include "KeptRows.h"
#include "OrgSteps.h"
#include "PartnerSteps.h"
#include "WarehouseSteps.h"
#include "bases/PathTree.h"
#include "db/DbError.h"
#include "nav/Commands.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

TEST_F(OrgTest, TheDepartmentTreeKeepsItsPathsThroughAddMoveAndDelete)
{
    loginAdmin();
    const int a = department(QStringLiteral("01"), QStringLiteral("总部"));
    const int b = department(QStringLiteral("02"), QStringLiteral("销售部"), a);
    const int c = department(QStringLiteral("0201"), QStringLiteral("城东门市"), b);
    const int d = department(QStringLiteral("03"), QStringLiteral("生产部"));
    // Paths holds the keys from the root down to the node itself, with a comma at both ends. With
    // keys 1, 2 and 3 this is ",1,2,3,", and the commas keep 2 from matching inside 12.
    EXPECT_EQ(paths(c), QStringLiteral(",%1,%2,%3,").arg(a).arg(b).arg(c));

    // a move takes the subtree along; the subtree query by Paths stays true
    TreeStore tree(TreeTable::departments());
    // Moving b from a to d must rewrite b and everything below it. With keys 1 to 4, c goes from
    // ",1,2,3," to ",4,2,3,", although its own parent stays b.
    ASSERT_TRUE(tree.move(b, d).ok());
    EXPECT_EQ(paths(b), QStringLiteral(",%1,%2,").arg(d).arg(b));
    EXPECT_EQ(paths(c), QStringLiteral(",%1,%2,%3,").arg(d).arg(b).arg(c));
    // The parent key is stored beside the path, and a move has to change both or the two would
    // tell different trees.
    EXPECT_EQ(count(QStringLiteral("SELECT ParentID FROM Department WHERE DepartID = :i"), {{QStringLiteral(":i"), b}}), d);
    // The subtree includes the node asked for and comes in the order of the keys, not from the top
    // down: d is the root here but stands last.
    EXPECT_EQ(tree.subtree(d), (QList<int>{b, c, d}));
    EXPECT_EQ(tree.subtree(a), QList<int>{a});
    // never under itself or its own descendants
    EXPECT_EQ(tree.move(d, c).message(), QStringLiteral("不能移到它自己或它的下级之下！"));
    EXPECT_EQ(tree.move(b, b).message(), QStringLiteral("不能移到它自己或它的下级之下！"));
    // A refused move changes nothing.
    EXPECT_EQ(paths(d), QStringLiteral(",%1,").arg(d));

    // a delete is refused while anything names the department
    person(QStringLiteral("p1"), QStringLiteral("张三"), c);
    // b is refused for its child c. The steps after it use c, which has no children, so that the
    // other reasons can show.
    EXPECT_EQ(DepartmentSteps::remove(b, Workstation{&Connection::main()}).message(), QStringLiteral("该部门下还有下级部门，不能删除！"));
    EXPECT_EQ(DepartmentSteps::remove(c, Workstation{&Connection::main()}).message(), QStringLiteral("该部门下还有人员，不能删除！"));
    // Each obstacle is cleared before the next one is tried, since the step reports only one
    // reason at a time.
    sql(QStringLiteral("DELETE FROM DepartPeson"));
    // Typeflag 0 makes DepartID the number of a department.
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('op9', :d, 0)"), {{QStringLiteral(":d"), c}});
    EXPECT_EQ(DepartmentSteps::remove(c, Workstation{&Connection::main()}).message(), QStringLiteral("该部门已设为操作员的管辖部门，不能删除！"));
    // a warehouse scope with the same number is no department
    sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName, TypeFlags) VALUES (:d, 'K', '成品库', 2)"),
        {{QStringLiteral(":d"), c}});
    sql(QStringLiteral("UPDATE DataGuanxia SET Typeflag = 1"));
    // The scope row still carries c's number but no longer counts against it, so the refusal that
    // follows is due to this plan alone.
    sql(QStringLiteral("INSERT INTO Workplan (MailTile, DepartID) VALUES ('检修', :d)"), {{QStringLiteral(":d"), c}});
    EXPECT_EQ(DepartmentSteps::remove(c, Workstation{&Connection::main()}).message(), QStringLiteral("该部门已有业务数据，不能删除！"));
    sql(QStringLiteral("DELETE FROM Workplan"));
    // The number is used twice, as the warehouse and as the department. The document holds c
    // through its DepartID.
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, StoreID, DepartID) VALUES ('X1', 1, :d, :d)"),   // the warehouse above
        {{QStringLiteral(":d"), c}});
    EXPECT_EQ(DepartmentSteps::remove(c, Workstation{&Connection::main()}).message(), QStringLiteral("该部门已有业务数据，不能删除！"));
    sql(QStringLiteral("DELETE FROM StoreGoodsInOut"));

    // The child goes before its parent, as the step refuses a department with departments below
    // it. The warehouse scope with the same number is still there and does not hinder the delete.
    ASSERT_TRUE(DepartmentSteps::remove(c, Workstation{&Connection::main()}).ok());
    ASSERT_TRUE(DepartmentSteps::remove(b, Workstation{&Connection::main()}).ok());
    EXPECT_EQ(tree.subtree(d), QList<int>{d});
    // a and d are left.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Department")), 2);
}

TEST_F(OrgTest, DepartmentsAreAddedChangedAndDeletedFromTheirTree)
{
    loginAdmin();
    // The handlers are registered here but run only when the command near the end opens the forms.
    // The editor is opened three times from inside the first handler, so its three handlers serve
    // the new root, the new child and the change, in that order.
    testsupport::ModalScript script;
    int root = 0, child = 0;
    onModal<TFrmDepartment>(script, [&](TFrmDepartment* f) {
        EXPECT_EQ(f->caption(), QStringLiteral("部门管理"));
        EXPECT_EQ(f->TreeViewBM->topLevelItemCount(), 0);
        // Must open no editor: if it did, that form would use up the handler meant for the root
        // and shift the others.
        f->NAddChild->trigger();   // no node chosen: nothing
        f->NAddRoot->trigger();
        // trigger() returns only after the editor has closed, so the new node can be checked
        // straight away.
        ASSERT_EQ(f->TreeViewBM->topLevelItemCount(), 1);
        root = TPathTree::idOf(f->TreeViewBM->topLevelItem(0));
        // The new node is selected explicitly, because the next command adds below the selected
        // one.
        f->TreeViewBM->selectId(root);
        f->NAddChild->trigger();
        ASSERT_EQ(f->TreeViewBM->topLevelItem(0)->childCount(), 1);
        child = TPathTree::idOf(f->TreeViewBM->topLevelItem(0)->child(0));
        f->TreeViewBM->selectId(child);
        f->NModify->trigger();
        EXPECT_EQ(f->TreeViewBM->itemOf(child)->text(0), QStringLiteral("城东门市"));
        f->NDelete->trigger();   // answered Yes
        EXPECT_EQ(messages->last(), QStringLiteral("删除成功!"));
        // The node leaves the tree at once, without the window being opened again.
        EXPECT_EQ(f->TreeViewBM->itemOf(child), nullptr);
        f->NClose->trigger();
    });
    onModal<TFrmDepartmentSX>(script, [&](TFrmDepartmentSX* e) {
        EXPECT_TRUE(kit::unlabelledInputs(e).isEmpty());
        EXPECT_EQ(e->BMsx->currentIndex(), 0);   // the first attribute
        // The name is given and the code left empty, so the message can only be about the code.
        e->BMname->setText(QStringLiteral("销售部"));
        e->btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("部门编码不能为空"));
        e->BMid->setText(QStringLiteral("02"));
        e->btnSave->click();
        // The save that succeeds also ends the editor, and control returns to the tree window's
        // handler.
        EXPECT_EQ(messages->last(), QStringLiteral("数据保存成功!"));
    });
    onModal<TFrmDepartmentSX>(script, [&](TFrmDepartmentSX* e) {
        e->BMid->setText(QStringLiteral("0201"));
        e->BMname->setText(QStringLiteral("门市"));
        // An emptied box and a text that is not in the list are different cases with different
        // messages: the first asks for a choice, the second names the unknown text.
        e->BMsx->setEditText(QString());
        e->btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("请选择部门属性"));
        // no item of the list: refused by its box, never stored as "no attribute"
        e->BMsx->setEditText(QStringLiteral("外协"));
        e->btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("部门属性“外协”不存在！"));
        e->BMsx->setCurrentIndex(0);
        e->btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("数据保存成功!"));
        // a department kept from before with no attribute of the list
        sql(QStringLiteral("UPDATE Department SET DepartFlag = -1 WHERE DepartCode = '0201'"));
    });
    // Opened for the change. The row was set to DepartFlag -1 just before, so the form has to load
    // a department whose attribute the list does not know.
    onModal<TFrmDepartmentSX>(script, [&](TFrmDepartmentSX* e) {
        EXPECT_EQ(e->BMname->text(), QStringLiteral("门市"));
        EXPECT_EQ(count(QStringLiteral("SELECT DepartFlag FROM Department WHERE DepartCode = '0201'")), -1);
        EXPECT_TRUE(e->btnSave->isEnabled());
        // Changing the name alone is not enough: the save checks the attribute as well, even
        // though the user did not touch it.
        e->BMname->setText(QStringLiteral("城东门市"));
        e->btnSave->click();   // the stored -1 is no attribute of the list
        EXPECT_EQ(messages->last(), QStringLiteral("请选择部门属性"));
        e->BMsx->setCurrentIndex(0);
        e->btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("数据保存成功!"));
    });
    // Runs the whole script and returns when the tree window is closed, which is why root, child
    // and the database can be checked below.
    ASSERT_TRUE(nav::RunCommand(QStringLiteral("N69")));   // 部门设置
    // Counts windows for which no handler was waiting; 0 means that nothing else opened on the
    // way.
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(paths(root), QStringLiteral(",%1,").arg(root));
    // A root has NULL as its parent, not 0.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ParentID FROM Department WHERE DepartID = :i"), {{QStringLiteral(":i"), root}}).isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Department")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("部门管理/进入部门管理")));
    EXPECT_TRUE(log.contains(QStringLiteral("部门管理/退出部门管理")));
}

TEST_F(OrgTest, WithoutTheRightsDepartmentsAreOnlyShown)
{
    const int a = department(QStringLiteral("01"), QStringLiteral("总部"));
    const int b = department(QStringLiteral("0101"), QStringLiteral("质检部"), a);
    // 7 is an attribute the editor's list does not hold, so the form must show the row without
    // pretending that it has one from the list.
    sql(QStringLiteral("UPDATE Department SET DepartFlag = 7 WHERE DepartID = :i"), {{QStringLiteral(":i"), b}});
    // The operator can open the department window but may neither change nor delete.
    loginOperator({int(Right::Departments)});   // neither 104040 nor 104050
    testsupport::ModalScript script;
    onModal<TFrmDepartment>(script, [&](TFrmDepartment* f) {
        ASSERT_TRUE(f->TreeViewBM->selectId(b));
        // Both refusals come before an editor opens. The single editor handler below is therefore
        // still free for the properties.
        f->NModify->trigger();
        EXPECT_EQ(messages->last(), QStringLiteral("没有修改基础资料权限！"));
        f->NDelete->trigger();
        EXPECT_EQ(messages->last(), QStringLiteral("没有删除基础资料权限！"));
        // Showing the properties needs no further right; the same editor opens with its fields
        // locked.
        f->NProperties->trigger();
        f->close();
    });
    onModal<TFrmDepartmentSX>(script, [&](TFrmDepartmentSX* e) {
        EXPECT_EQ(e->BMname->text(), QStringLiteral("质检部"));
        EXPECT_TRUE(e->BMname->isReadOnly());
        EXPECT_FALSE(e->btnSave->isEnabled());
        // The box stays without a choice instead of falling back to the first attribute, which
        // would show a wrong value.
        EXPECT_EQ(e->BMsx->currentIndex(), -1);   // an attribute the list does not hold
    });
    ShowDepartments();
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Department")), 2);

    // the editor opened to change without 104040 is read-only, its handler checks again
    TFrmDepartmentSX e;
    // Mode and key are set before the form is shown, as it loads its record and decides on its
    // locks from them.
    e.setMode(EditMode::Modify);
    e.setRecordKey(b);
    open(e);
    EXPECT_EQ(e.caption(), QStringLiteral("部门信息(无权限修改)"));
    // Calls save() directly, since the disabled button could not reach it. The right is thus
    // checked in the handler too and not just by locking the form.
    EXPECT_FALSE(e.save(TRecordEditorBase::AfterSave::Close));
    EXPECT_EQ(messages->last(), QStringLiteral("没有修改基础资料权限！"));
}

// Every column of the program's tables that stores a department refers to it: a row naming a
// department that is gone is refused, and says so; a row naming none stays possible. (The
// reminders' kept counts per department are derived from the documents and are left out.)
TEST_F(OrgTest, EveryColumnThatStoresADepartmentRefersToIt)
{
    // Asks the database's own catalogue for columns named like a department key that have no
    // foreign key to department. A new table with such a column is checked without changing this
    // test; an exception has to be added to the filter with its reason.
    const QString unreferenced = testsupport::columnsWithoutKey(
        db(),
        QStringLiteral("(lower(c.column_name) LIKE '%departid' OR (c.table_name = 'department' AND c.column_name = 'parentid'))"
                       " AND NOT (c.table_name = 'department' AND c.column_name = 'departid')"
                       " AND c.table_name NOT IN ('remindernotvisited')"
                       " AND NOT (c.table_name = 'dataguanxia' AND c.column_name = 'departid')"),   // one column for four kinds
        QStringLiteral("department"));
    // Compared with an empty text rather than counted, so a failure prints the columns concerned.
    EXPECT_EQ(unreferenced, QString());

    const int d = department(QStringLiteral("01"), QStringLiteral("车队"));
    // One vehicle with a department and one with none: NULL passes the foreign key.
    sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, DepartID) VALUES ('A1', :d), ('A2', NULL)"), {{QStringLiteral(":d"), d}});
    try {
        // d is the only department the test creates, so d + 1 names none. The insert must throw,
        // and the failure on the next line is reached only if it does not.
        sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, DepartID) VALUES ('A3', :d)"), {{QStringLiteral(":d"), d + 1}});
        ADD_FAILURE() << "a vehicle named a department that is not there";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isForeignKeyViolation());
        EXPECT_EQ(e.constraint(), QStringLiteral("carlistinfo_departid_fk"));
        // The text for the user is made from the database error and names the kind of object that
        // is gone.
        EXPECT_EQ(goneRowText(e), QStringLiteral("所选的部门已被删除，数据没有保存，请刷新后重新选择部门。"));
    }
    // Vehicle A1 still refers to d, so the delete step refuses with its own message before the
    // foreign key has to.
    EXPECT_EQ(DepartmentSteps::remove(d, Workstation{&Connection::main()}).message(), QStringLiteral("该部门已有业务数据，不能删除！"));
    // The refused A3 left no row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarListInfo")), 2);
}

// A scope row names an object of its own kind that exists: a department, a warehouse, a
// partner category or a goods folder; the same number as another kind's object is none. And
// no such object is deleted while a scope row names it.
TEST_F(OrgTest, EachKindOfScopeRowNamesAnObjectOfItsKind)
{
    // One row of the table per kind: how to create such an object, how to delete it, and the two
    // names it has in the messages.
    struct Kind {
        int typeflag;
        const char* what;   // as the refusal of a save names it
        std::function<int()> add;
        std::function<StepResult(int)> remove;
        const char* inUse;
    };
    // add gives the key of the new object in each case; the warehouse gets it by running an INSERT
    // with RETURNING through count(). The deletes go through the steps the program itself uses, so
    // their own refusals are tested, not just the database's.
    const Kind kinds[] = {
        {0, "管辖部门", [&] { return department(QStringLiteral("01"), QStringLiteral("销售部")); },
         [](int id) { return DepartmentSteps::remove(id, Workstation{&Connection::main()}); }, "该部门已设为操作员的管辖部门，不能删除！"},
        {1, "管辖库房",
         [&] { return count(QStringLiteral("INSERT INTO YansecimaKf (TypeCode, TypeName, TypeFlags) VALUES ('K1', '成品库', 2) RETURNING StoreID")); },
         [](int id) { return WarehouseSteps::remove(id, Workstation{&Connection::main()}); }, "该库房在人员的管辖范围中,不能删除!"},
        {2, "管辖客户范围",
         [&] { return TreeStore(TreeTable::partnerCategories()).add(0, {{QStringLiteral("TypeName"), QStringLiteral("门市客户")}}).valueOr(0); },
         [](int id) { return PartnerSteps::deleteCategory(id, Workstation{&Connection::main()}); }, "该目录在人员的管辖客户范围中,不能删除!"},
        {3, "管辖品牌", [&] { return TreeStore(TreeTable::goodsFolders()).add(0, {{QStringLiteral("MuluName"), QStringLiteral("红砖")}}).valueOr(0); },
         [](int id) { return GoodsSteps::deleteFolder(id, Workstation{&Connection::main()}); }, "该目录在人员的管辖范围中,不能删除!"},
    };
    for (const Kind& k : kinds) {
        // Adds the kind to a failure message, as the checks below are the same lines for all four.
        SCOPED_TRACE(k.what);
        const int id = k.add();
        // a number no object of this kind has
        const int none = count(QStringLiteral("SELECT 1000 + coalesce(max(x), 0) FROM (SELECT max(DepartID) FROM Department UNION ALL"
                                              " SELECT max(StoreID) FROM YansecimaKf UNION ALL SELECT max(TypeID) FROM TYClient"
                                              " UNION ALL SELECT max(MuluID) FROM GoodsMulu) m(x)"));
        // Writes a scope row of the current kind. The number goes into DepartID whatever the kind
        // is; Typeflag alone tells which table it refers to.
        const auto grant = [&](int object) {
            sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('op9', :o, :k)"),
                {{QStringLiteral(":o"), object}, {QStringLiteral(":k"), k.typeflag}});
        };
        try {
            grant(none);
            ADD_FAILURE() << "a scope row named nothing";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isForeignKeyViolation());
            // The name of the kind stands twice in the text, and the one arg() fills both places.
            EXPECT_EQ(goneRowText(e), QStringLiteral("所选的%1已被删除，数据没有保存，请刷新后重新选择%1。").arg(QString::fromUtf8(k.what)));
        }
        // Now with an object that exists: the row is accepted and from then on blocks the delete.
        grant(id);
        EXPECT_EQ(k.remove(id).message(), QString::fromUtf8(k.inUse));
        sql(QStringLiteral("DELETE FROM DataGuanxia"));
        // Once the scope row is gone the same delete succeeds, so that row was the only obstacle.
        // It also leaves nothing of this kind behind for the next round.
        EXPECT_TRUE(k.remove(id).ok());
    }
}
