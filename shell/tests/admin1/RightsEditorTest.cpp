// The rights editor on the real catalogue: loading, moving, saving, copy and paste, the
// account commands, the search, and the rules that keep an operator from changing his own
// rights.
#include "AdminFixture.h"

#include "InputText.h"
#include "admin/FrmInsert.h"
#include "admin/RightsSteps.h"
#include "admin/frmOperPower.h"
#include "bases/PathTree.h"
#include "TwoWorkstations.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace {

using Side = RightsEditor::Side;

int itemCount(QTreeWidget* t)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(t); *it; ++it) ++n;
    return n;
}

void choose(TfrmOperPower& f, const QString& code)
{
    for (int i = 0; i < f.DblkOper->count(); ++i)
        if (f.DblkOper->item(i)->data(Qt::UserRole).toString() == code) {
            f.DblkOper->setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << "no operator " << code.toStdString();
}

// Answers the next input box with the text (or cancels it when text is null).
void answerInput(testsupport::ModalScript& script, const QString& text)
{
    script.then([text](QDialog* d) {
        auto* in = qobject_cast<TFrmInsert*>(d);
        EXPECT_NE(in, nullptr);
        if (!in) return int(QDialog::Rejected);
        EXPECT_EQ(in->LabCaption->text(), QStringLiteral("权限查找"));
        EXPECT_EQ(in->LabHint->text(), QStringLiteral("提示：请输入权限名称..."));
        if (text.isNull()) return int(QDialog::Rejected);
        in->Edit1->setText(text);
        in->BtnOkClick();
        return in->result().isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
}

} // namespace

class RightsEditorTest : public AdminTest {};

TEST_F(RightsEditorTest, OperatorWithoutRightsGrantsAndSaves)
{
    loginAdmin();
    addOperatorWith(QStringLiteral("op2"), {});
    const int catalogue = count(QStringLiteral("SELECT count(*) FROM PowerQX"));

    auto f = std::make_unique<TfrmOperPower>();
    EXPECT_TRUE(f->DblkOper->findItems(QStringLiteral("op2__员工op2"), Qt::MatchExactly).size() == 1);
    choose(*f, QStringLiteral("op2"));
    EXPECT_EQ(f->LeftTree->topLevelItemCount(), 0);
    EXPECT_EQ(itemCount(f->RightTree), catalogue);
    EXPECT_FALSE(f->IncludeBtn->isEnabled());
    EXPECT_FALSE(f->IncAllBtn->isEnabled());
    EXPECT_TRUE(f->ExcludeBtn->isEnabled());
    EXPECT_TRUE(f->ExAllBtn->isEnabled());

    // a leaf with its parent, by the button; the parent stays denied for its other children
    ASSERT_TRUE(f->RightTree->selectId(101060));
    f->ExcludeBtn->click();
    EXPECT_NE(f->LeftTree->itemOf(100000), nullptr);
    EXPECT_EQ(f->LeftTree->currentId(), 101060);
    EXPECT_NE(f->RightTree->itemOf(100000), nullptr);
    EXPECT_EQ(f->RightTree->itemOf(101060), nullptr);
    EXPECT_TRUE(f->IncludeBtn->isEnabled());
    // another by a double click
    QTreeWidgetItem* online = f->RightTree->itemOf(101050);
    ASSERT_NE(online, nullptr);
    f->RightTree->setCurrentItem(online);
    Q_EMIT f->RightTree->itemDoubleClicked(online, 0);
    EXPECT_NE(f->LeftTree->itemOf(101050), nullptr);

    f->btnApply->click();
    EXPECT_EQ(messages->last(), QStringLiteral("权限保存成功！"));
    EXPECT_EQ(rightsOf(QStringLiteral("op2")), (QSet<int>{100000, 101050, 101060}));
    EXPECT_TRUE(logRemarks(QStringLiteral("权限设置")).contains(QStringLiteral("修改操作员权限：op2（增加3项，取消0项）")));

    // unsaved moves go when another operator is chosen
    f->IncAllBtn->click();
    EXPECT_EQ(f->LeftTree->topLevelItemCount(), 0);
    choose(*f, QStringLiteral("admin"));
    choose(*f, QStringLiteral("op2"));
    EXPECT_NE(f->LeftTree->itemOf(101060), nullptr);
    EXPECT_EQ(rightsOf(QStringLiteral("op2")).size(), 3);
    f.reset();

    // the login reads what was saved
    loginAs(QStringLiteral("op2"));
    EXPECT_TRUE(HasRight(Right::OnlineWorkstations));
    EXPECT_TRUE(HasRight(Right::AllowedWorkstations));
    EXPECT_FALSE(HasRight(Right::RightsAssignment));
}

TEST_F(RightsEditorTest, NobodyChangesHisOwnRightsOrDeletesHimselfOrTheAdministrator)
{
    addOperatorWith(QStringLiteral("op1"), {100000, 101030});
    addOperatorWith(QStringLiteral("op2"), {100000, 101050});
    addOperatorWith(QStringLiteral("op3"), {});
    loginAs(QStringLiteral("op1"));
    ASSERT_TRUE(RightsSteps::MayAssignRights(Workstation::program()));
    const QList<int> everything{100000, 101010, 101030, 101050, 101060};
    const struct {
        const char* name;
        StepResult result;
        QString message;
    } refusals[] = {
        {"save own", RightsSteps::Save(QStringLiteral("op1"), {}, everything, Workstation::program()), RightsSteps::kOwnRights},
        {"save own, other letter case", RightsSteps::Save(QStringLiteral("OP1"), {}, everything, Workstation::program()), RightsSteps::kOwnRights},
        {"paste onto himself", RightsSteps::Paste(QStringLiteral("admin"), QStringLiteral("op1"), Workstation::program()), RightsSteps::kOwnRights},
        {"remove his own", RightsSteps::RemoveAll(QStringLiteral("op1"), Workstation::program()), RightsSteps::kOwnRights},
        {"delete himself", RightsSteps::DeleteOperator(QStringLiteral("op1"), Workstation::program()), RightsSteps::kOwnAccount},
        {"delete the administrator", RightsSteps::DeleteOperator(QStringLiteral("ADMIN"), Workstation::program()), RightsSteps::kAdminAccount},
        {"no operator", RightsSteps::Save(QString(), {}, everything, Workstation::program()), RightsSteps::kNoOperator},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(r.result.refused());
        EXPECT_EQ(r.result.message(), r.message);
    }
    EXPECT_EQ(rightsOf(QStringLiteral("op1")), (QSet<int>{100000, 101030}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid IN ('op1', 'admin')")), 2);
    EXPECT_TRUE(logRemarks(QStringLiteral("权限设置")).isEmpty());

    // the form shows the refusal and writes nothing
    {
        TfrmOperPower f;
        choose(f, QStringLiteral("op1"));
        f.ExAllBtn->click();
        f.btnApply->click();
        EXPECT_EQ(messages->last(), RightsSteps::kOwnRights);
        EXPECT_EQ(rightsOf(QStringLiteral("op1")).size(), 2);
    }
    // another operator's rights he may change
    EXPECT_TRUE(RightsSteps::Save(QStringLiteral("op3"), {}, {100000, 101050}, Workstation::program()).ok());
    EXPECT_EQ(rightsOf(QStringLiteral("op3")), (QSet<int>{100000, 101050}));

    // without the right: every writing step is refused, the dialog does not open
    loginAs(QStringLiteral("op2"));
    EXPECT_FALSE(RightsSteps::MayAssignRights(Workstation::program()));
    EXPECT_EQ(RightsSteps::Save(QStringLiteral("op3"), {100000, 101050}, {}, Workstation::program()).message(), RightsSteps::kNoRight);
    EXPECT_EQ(RightsSteps::DeleteOperator(QStringLiteral("op3"), Workstation::program()).message(), RightsSteps::kNoRight);
    EXPECT_EQ(rightsOf(QStringLiteral("op3")).size(), 2);
    testsupport::ModalScript script;
    messages->clear();
    ShowOperatorRights();
    EXPECT_TRUE(script.seen().isEmpty());
    EXPECT_EQ(messages->last(), RightsSteps::kNoRight);

    // the administrator is protected the same way
    loginAdmin();
    EXPECT_EQ(RightsSteps::DeleteOperator(QStringLiteral("admin"), Workstation::program()).message(), RightsSteps::kOwnAccount);
    EXPECT_EQ(RightsSteps::RemoveAll(QStringLiteral("ADMIN"), Workstation::program()).message(), RightsSteps::kOwnRights);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = 'admin'")), 1);
}

TEST_F(RightsEditorTest, CopyPasteRemoveAllAndDeleteTheOperator)
{
    loginAdmin();
    addOperatorWith(QStringLiteral("op2"), {100000, 101050});
    addOperatorWith(QStringLiteral("op3"), {103000, 103050});
    sql(QStringLiteral("UPDATE DepartPeson SET FlagInt = 1 WHERE C_code = 'op3'"));
    sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName, Paths) VALUES (5, '05', '销售部', ',5,')"));
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('op3', 5, 0)"));

    TfrmOperPower f;
    EXPECT_FALSE(f.PasteRights->isEnabled());
    choose(f, QStringLiteral("op2"));
    f.CopyRights->trigger();
    EXPECT_TRUE(f.PasteRights->isEnabled());
    EXPECT_EQ(f.copiedOperator(), QStringLiteral("op2"));

    choose(f, QStringLiteral("op3"));
    f.PasteRights->trigger();
    EXPECT_EQ(rightsOf(QStringLiteral("op3")), (QSet<int>{100000, 101050}));
    EXPECT_NE(f.LeftTree->itemOf(101050), nullptr);
    EXPECT_EQ(f.LeftTree->itemOf(103050), nullptr);
    EXPECT_TRUE(logRemarks(QStringLiteral("权限设置")).contains(QStringLiteral("粘贴权限：把操作员op2的权限复制给op3")));

    // a question answered No changes nothing
    messages->answer(MsgResult::No);
    f.RemoveAllRights->trigger();
    EXPECT_EQ(rightsOf(QStringLiteral("op3")).size(), 2);
    f.RemoveAllRights->trigger();
    EXPECT_TRUE(rightsOf(QStringLiteral("op3")).isEmpty());
    EXPECT_EQ(f.LeftTree->topLevelItemCount(), 0);
    EXPECT_EQ(rightsOf(QStringLiteral("op2")).size(), 2);

    f.DeleteOperator->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("删除操作员成功！"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = 'op3'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT FlagInt FROM DepartPeson WHERE C_code = 'op3'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataGuanxia WHERE C_code = 'op3'")), 1);
    EXPECT_TRUE(f.DblkOper->findItems(QStringLiteral("op3__员工op3"), Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(f.currentOperator().isEmpty());
    const QStringList log = logRemarks(QStringLiteral("权限设置"));
    EXPECT_TRUE(log.contains(QStringLiteral("删除所有权限：op3")));
    EXPECT_TRUE(log.contains(QStringLiteral("删除操作员：op3")));

    // a deleted operator can no longer log in, and nothing can be saved for him
    EXPECT_EQ(login(QStringLiteral("op3|员工op3"), QStringLiteral("pw")), LoginProcess::Result::WrongPassword);
    loginAdmin();
    EXPECT_EQ(RightsSteps::Save(QStringLiteral("op3"), {}, {100000}, Workstation::program()).message(), RightsSteps::kGone);
    EXPECT_TRUE(rightsOf(QStringLiteral("op3")).isEmpty());
}

TEST_F(RightsEditorTest, SearchSelectsTheFirstRightTheTreeHolds)
{
    loginAdmin();
    addOperatorWith(QStringLiteral("op2"), {100000, 101060});
    TfrmOperPower f;
    choose(f, QStringLiteral("op2"));
    testsupport::ModalScript script;

    answerInput(script, QStringLiteral("在线终"));
    f.FindRight(Side::Denied);
    EXPECT_EQ(f.RightTree->currentId(), 101050);
    EXPECT_TRUE(f.RightTree->itemOf(100000)->isExpanded());

    // a right that stands only in the other tree selects nothing there
    f.RightTree->setCurrentItem(nullptr);
    answerInput(script, QStringLiteral("可用终端"));
    f.FindRight(Side::Denied);
    EXPECT_EQ(f.RightTree->currentId(), 0);
    answerInput(script, QStringLiteral("可用终端"));
    f.FindRight(Side::Granted);
    EXPECT_EQ(f.LeftTree->currentId(), 101060);

    // typed wildcards are taken literally; a name the catalogue lacks is told
    messages->clear();
    answerInput(script, QStringLiteral("%"));
    f.FindRight(Side::Denied);
    EXPECT_EQ(messages->last(), QStringLiteral("“%”无此权限！"));
    answerInput(script, QStringLiteral("不存在的权限"));
    f.FindRight(Side::Denied);
    EXPECT_EQ(messages->last(), QStringLiteral("“不存在的权限”无此权限！"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("系统提示"));

    // a cancelled box does nothing
    messages->clear();
    answerInput(script, QString());
    f.FindRight(Side::Denied);
    EXPECT_TRUE(messages->entries().isEmpty());
    EXPECT_EQ(script.unexpected(), 0);
}

// Another workstation grants a right while the editor is open: the editor's save writes
// what its operator moved and leaves the other workstation's right standing, whether the
// two saves come one after the other or at the same moment.
TEST_F(RightsEditorTest, ASaveKeepsWhatAnotherWorkstationChangedMeanwhile)
{
    addOperatorWith(QStringLiteral("op1"), {100000, 101030});
    addOperatorWith(QStringLiteral("op2"), {100000, 101050});
    loginAdmin();
    auto other = otherWorkstation(QStringLiteral("second"));
    Workstation there = simulatedWorkstation(*other);

    // the editor reads op2; the other workstation then grants 101060, under the same parent
    TfrmOperPower f;
    choose(f, QStringLiteral("op2"));
    ASSERT_TRUE(RightsSteps::Save(QStringLiteral("op2"), {100000, 101050}, {100000, 101050, 101060}, there).ok());
    EXPECT_EQ(rightsOf(QStringLiteral("op2")), (QSet<int>{100000, 101050, 101060}));

    // here the operator takes 101050 away, and with it the parent, left without children in
    // the editor's granted tree: the right granted there stays, and so does the parent it needs
    ASSERT_TRUE(f.LeftTree->selectId(101050));
    f.IncludeBtn->click();
    ASSERT_EQ(f.LeftTree->itemOf(100000), nullptr);
    f.btnApply->click();
    EXPECT_EQ(messages->last(), QStringLiteral("权限保存成功！"));
    EXPECT_EQ(rightsOf(QStringLiteral("op2")), (QSet<int>{100000, 101060}));
    EXPECT_TRUE(logRemarks(QStringLiteral("权限设置")).contains(QStringLiteral("修改操作员权限：op2（增加0项，取消1项）")));
    // the trees show what is stored now, the other workstation's right included
    EXPECT_NE(f.LeftTree->itemOf(101060), nullptr);
    EXPECT_EQ(f.editor().loadedIds(), (QList<int>{100000, 101060}));

    // a right the other workstation took meanwhile is not brought back by a save that did
    // not touch it
    ASSERT_TRUE(RightsSteps::Save(QStringLiteral("op2"), {100000, 101060}, {}, there).ok());
    ASSERT_TRUE(f.RightTree->selectId(101010));
    f.ExcludeBtn->click();
    f.btnApply->click();
    EXPECT_EQ(rightsOf(QStringLiteral("op2")), (QSet<int>{100000, 101010}));

    // at the same moment: each save applies its own change after the other's
    const QList<int> read{100000, 101010};
    testsupport::TwoWorkstations race;
    const auto [first, second] =
        race.run(race.heldOpen(*other, [&] { return RightsSteps::Save(QStringLiteral("op2"), read, {100000, 101010, 101050}, there); }),
                 [&] { return RightsSteps::Save(QStringLiteral("op2"), read, {100000, 101010, 101060}, Workstation::program()); });
    EXPECT_TRUE(race.secondWaited());
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_TRUE(second.done()) << second.answer.toStdString() << second.error.toStdString();
    EXPECT_EQ(rightsOf(QStringLiteral("op2")), (QSet<int>{100000, 101010, 101050, 101060}));
}
