// The goods folders: the folder dialog, paths kept through adds and moves, and the deletes
// the catalogue refuses.
#include "GoodsFixture.h"

#include "FrmGoodsInfo.h"
#include "FrmGoodsListMuluEdit.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "names/Rights.h"

#include <QLineEdit>
#include <QPushButton>

// Checks that the stored Paths of the goods folders stay true to the tree while folders are added,
// renamed, moved and deleted. A path lists the ids from the top folder down to the folder itself,
// with a comma before and after each, and subtreeGoods finds a whole subtree by searching in it.
// The tests enter at three levels: the dialog through folderDialog, TreeStore and GoodsSteps
// directly, and the catalogue window's delete action. In each case the tables are read afterwards
// to see what was really written.
class FolderTest : public GoodsTest {
protected:
    // The goods of a folder's subtree by the Paths rule the scopes and filters use.
    QStringList subtreeGoods(int muluId)
    {
        DataSet q;
        // The commas around the id keep numbers apart: searching ',1,' does not hit the path
        // ',12,15,'. A folder's own id ends its path, so its own goods are found along with those
        // of its subfolders.
        q.open(QStringLiteral("SELECT g.SelfCode FROM GoodsInfoList g JOIN GoodsMulu m ON m.MuluID = g.MuluID "
                              "WHERE m.Paths LIKE '%,' || :m || ',%' ORDER BY g.SelfCode"),
               {{QStringLiteral(":m"), muluId}});
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) out << q.value(r, QStringLiteral("SelfCode")).toString();
        return out;
    }
    // Runs the folder dialog through its launcher with the name typed and 确认 pressed.
    bool folderDialog(int mode, int id, const QString& name, QString* shownName = nullptr)
    {
        // Must exist before the launcher is called, because the steps run while the launcher waits
        // for its dialog.
        testsupport::ModalScript script;
        script.then([&](QDialog* d) {
            d->show();
            auto* f = d->findChild<TFrmGoodsListMuluEdit*>();
            if (shownName) *shownName = f->BMname->text();
            // A read-only name box marks viewing; there is nothing to save, so the dialog is
            // cancelled and the launcher returns false.
            if (f->BMname->isReadOnly()) {
                f->btnCancel->click();
                return 0;
            }
            f->BMname->setText(name);
            f->btnSave->click();
            if (!f->isClosed()) f->btnCancel->click();   // a refusal keeps it open
            return 0;
        });
        return ShowGoodsFolderEditor(mode, id);
    }
};

TEST_F(FolderTest, TheDialogAddsTopFoldersAndSubfoldersWithTheirPathsAndRenamesWithoutTheModifyRight)
{
    loginOperator({int(Right::GoodsCatalogue)});   // neither 104040 nor 104050
    // In mode 0 the id is that of the parent, and -1 makes a top folder. The blanks around the
    // name are trimmed: the query below finds it without them.
    ASSERT_TRUE(folderDialog(0, -1, QStringLiteral(" 成品 ")));
    const int top = scalar(QStringLiteral("SELECT MuluID FROM GoodsMulu WHERE MuluName = '成品'")).toInt();
    EXPECT_EQ(messages->last(), QStringLiteral("数据保存成功!"));
    EXPECT_EQ(folderPaths(top), QStringLiteral(",%1,").arg(top));
    // A top folder has NULL as its parent, not 0.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ParentID FROM GoodsMulu WHERE MuluID = :m"), {{QStringLiteral(":m"), top}}).isNull());

    ASSERT_TRUE(folderDialog(0, top, QStringLiteral("红砖")));
    const int child = scalar(QStringLiteral("SELECT MuluID FROM GoodsMulu WHERE MuluName = '红砖'")).toInt();
    // With ids 1 and 2, for example, the child's path is ',1,2,': the parent's path with its own
    // id added.
    EXPECT_EQ(folderPaths(child), QStringLiteral(",%1,%2,").arg(top).arg(child));

    // an empty name is refused and nothing is written
    EXPECT_FALSE(folderDialog(0, top, QStringLiteral("  ")));
    EXPECT_TRUE(messages->contains(QStringLiteral("目录名称不能为空")));
    EXPECT_EQ(count(QStringLiteral("GoodsMulu")), 2);

    // renaming is not tied to right 104040; viewing shows the name read-only
    ASSERT_TRUE(folderDialog(1, child, QStringLiteral("烧结红砖")));
    QString shown;
    EXPECT_FALSE(folderDialog(2, child, QString(), &shown));
    EXPECT_EQ(shown, QStringLiteral("烧结红砖"));
    // Paths consist of ids, so a new name leaves them untouched.
    EXPECT_EQ(folderPaths(child), QStringLiteral(",%1,%2,").arg(top).arg(child));
    EXPECT_TRUE(log.contains(QStringLiteral("商品目录/进入商品目录")));
}

TEST_F(FolderTest, MovesKeepEveryPathOfTheSubtreeAndAMoveIntoItsOwnSubtreeIsRefused)
{
    loginAdmin();
    const int a = folder(QStringLiteral("成品")), b = folder(QStringLiteral("半成品"));
    const int a1 = folder(QStringLiteral("砖"), a), a11 = folder(QStringLiteral("红砖"), a1);
    goods(QStringLiteral("A1"), QStringLiteral("砖一"), a1);
    goods(QStringLiteral("A11"), QStringLiteral("红砖一"), a11);
    goods(QStringLiteral("B"), QStringLiteral("坯"), b);
    EXPECT_EQ(subtreeGoods(a), (QStringList{QStringLiteral("A1"), QStringLiteral("A11")}));

    TreeStore tree(GoodsSteps::folderTable());
    ASSERT_TRUE(tree.move(a1, b).ok());
    EXPECT_EQ(folderPaths(a1), QStringLiteral(",%1,%2,").arg(b).arg(a1));
    // Only a1 was moved, yet its subfolder's path must follow. With a, b, a1, a11 as 1, 2, 3, 4 it
    // changes from ',1,3,4,' to ',2,3,4,'.
    EXPECT_EQ(folderPaths(a11), QStringLiteral(",%1,%2,%3,").arg(b).arg(a1).arg(a11));
    EXPECT_TRUE(subtreeGoods(a).isEmpty());
    EXPECT_EQ(subtreeGoods(b), (QStringList{QStringLiteral("A1"), QStringLiteral("A11"), QStringLiteral("B")}));

    // under itself or under its own descendant: refused, nothing changes
    for (int target : {a1, a11}) {
        // Either target would make a1 its own ancestor and cut the branch off from the top of the
        // tree.
        const StepResult r = tree.move(a1, target);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message(), QStringLiteral("不能移到它自己或它的下级之下！"));
    }
    EXPECT_EQ(folderPaths(a11), QStringLiteral(",%1,%2,%3,").arg(b).arg(a1).arg(a11));

    // back to the top
    ASSERT_TRUE(tree.move(a1, 0).ok());
    // Target 0 means the top level: the id of b drops out of the front of both paths and the
    // parent becomes NULL again.
    EXPECT_EQ(folderPaths(a11), QStringLiteral(",%1,%2,").arg(a1).arg(a11));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ParentID FROM GoodsMulu WHERE MuluID = :m"), {{QStringLiteral(":m"), a1}}).isNull());
}

TEST_F(FolderTest, AFolderIsDeletedOnlyWhenNothingHangsOnIt)
{
    loginAdmin();
    const int top = folder(QStringLiteral("成品"));
    const int withChild = folder(QStringLiteral("砖"), top);
    folder(QStringLiteral("红砖"), withChild);
    const int withGoods = folder(QStringLiteral("砌块"), top);
    goods(QStringLiteral("QK1"), QStringLiteral("砌块一"), withGoods);
    const int scoped = folder(QStringLiteral("透水砖"), top);
    // Typeflag 3 marks a scope row whose DepartID is a goods folder; the row with 0 further down
    // carries a department's id in the same column.
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('5001', :m, 3)"), {{QStringLiteral(":m"), scoped}});
    // the same id as a department scope row does not hold the folder
    const int free = folder(QStringLiteral("装饰砖"), top);
    addDepartments({free});
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('5001', :m, 0)"), {{QStringLiteral(":m"), free}});

    // A null message marks the case in which the delete must succeed.
    struct Case {
        int id;
        const char* message;
    } cases[] = {
        {withChild, "有下属目录,请先删除下属目录,才能删除!"},
        {withGoods, "该目录下有商品,不能删除!"},
        {scoped, "该目录在人员的管辖范围中,不能删除!"},
        {free, nullptr},
    };
    for (const Case& c : cases) {
        const StepResult r = GoodsSteps::deleteFolder(c.id, Workstation{&Connection::main()});
        if (c.message) {
            EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(r.ok()) << r.message().toStdString();
        }
    }
    // Six folders were created, the one under withChild included, and only the free one went.
    EXPECT_EQ(count(QStringLiteral("GoodsMulu")), 5);
}

TEST_F(FolderTest, TheCataloguesDeleteAsksForTheDeleteRightAndRefreshesTheTree)
{
    const int top = folder(QStringLiteral("成品"));
    const int child = folder(QStringLiteral("砖"), top);
    loginOperator({int(Right::GoodsCatalogue)});
    TFrmGoodsInfo f;
    open(f);
    ASSERT_TRUE(f.TreeView1->selectId(child));
    f.MnDeleteFolder->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("没有删除基础资料权限！"));
    EXPECT_EQ(count(QStringLiteral("GoodsMulu")), 2);

    sql(QStringLiteral("INSERT INTO UserPower (UserID, PowerID) VALUES ('op1', 104050)"));
    // The added right takes effect for the open window after this new login; the folder selected
    // before is still the one deleted.
    ASSERT_EQ(login(QStringLiteral("op1|操作员"), QStringLiteral("pw")), LoginProcess::Result::Ok);
    messages->answer(MsgResult::Yes);
    f.MnDeleteFolder->trigger();
    // Compares the last two messages together, so the question is shown to come before the
    // success.
    EXPECT_EQ(messages->texts().mid(messages->texts().size() - 2),
              (QStringList{QStringLiteral("数据删除后不能恢复,是否确定删除?"), QStringLiteral("删除成功!")}));
    EXPECT_EQ(count(QStringLiteral("GoodsMulu")), 1);
    EXPECT_EQ(f.TreeView1->itemOf(child), nullptr);
    EXPECT_NE(f.TreeView1->itemOf(top), nullptr);
}
