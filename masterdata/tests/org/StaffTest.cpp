#include "OrgFixture.h"

#include "FrmPensonInfo.h"
#include "FrmSelectType.h"
#include "bases/TreeDropDown.h"
#include "Frmperson.h"
#include "GoodsSteps.h"
#include "Launchers.h"
#include "OrgSteps.h"
#include "PartnerSteps.h"
#include "StaffSteps.h"
#include "WarehouseSteps.h"
#include "TwoWorkstations.h"
#include "bases/PathTree.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {

void tick(QListWidget* list, const QString& text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    items.first()->setCheckState(Qt::Checked);
}

QList<int> sorted(QList<int> l)
{
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

// The scopes as a failed comparison shows them.
void PrintTo(const StaffScopes& s, std::ostream* os)
{
    const auto ids = [](const QList<int>& l) {
        QStringList t;
        for (int id : l) t << QString::number(id);
        return t.join(QLatin1Char(',')).toStdString();
    };
    *os << "departments " << ids(s.departments) << " warehouses " << ids(s.warehouses) << " categories " << ids(s.categories)
        << " folders " << ids(s.folders);
}

class StaffTest : public OrgTest {
protected:
    int store(const QString& name)
    {
        return count(QStringLiteral("INSERT INTO YansecimaKf (TypeCode, TypeName, TypeFlags) VALUES (:n, :n, 2) RETURNING StoreID"),
                     {{QStringLiteral(":n"), name}});
    }
    int category(const QString& name)
    {
        return count(QStringLiteral("INSERT INTO TYClient (TypeName, ParentID, Paths) VALUES (:n, 0, '') RETURNING TypeID"),
                     {{QStringLiteral(":n"), name}});
    }
};

TEST_F(StaffTest, AStaffRecordWritesTheAccountAndTheScopesTheLoginReads)
{
    loginAdmin();
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const int works = department(QStringLiteral("02"), QStringLiteral("生产部"));
    department(QStringLiteral("03"), QStringLiteral("财务部"));
    const int bricks = store(QStringLiteral("成品库"));
    store(QStringLiteral("原料库"));
    const int shops = category(QStringLiteral("门市客户"));

    QString password;
    {
        TFrmPensonInfo f;
        f.setMode(EditMode::New);
        f.setDepartment(sales);
        open(f);
        EXPECT_EQ(kit::unlabelledInputs(&f), QStringList());
        EXPECT_TRUE(f.CheckBox->isChecked());
        EXPECT_EQ(f.Minzu->currentText(), QStringLiteral("汉族"));
        EXPECT_EQ(f.C_sex->currentText(), QStringLiteral("男"));
        EXPECT_TRUE(f.OnWorkDate->date().isValid());
        EXPECT_EQ(f.DepartmentOper->count(), 3);
        EXPECT_TRUE(f.KehuAdd->isEnabled());

        f.C_name->setText(QStringLiteral("王五"));
        f.btnSave2->click();
        EXPECT_EQ(messages->last(), QStringLiteral("人员编号不能为空!"));
        f.C_code->setText(QStringLiteral("s01"));
        f.C_addtel->setText(QStringLiteral("13900000001"));
        f.nl->setText(QStringLiteral("三十"));   // no number: refused by its box, never stored as none
        f.btnSave2->click();
        EXPECT_EQ(messages->last(), QStringLiteral("年龄输入错误！"));
        EXPECT_EQ(f.focusWidget(), f.nl);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE C_code = 's01'")).toInt(), 0);
        f.nl->clear();
        f.CBJIashi->setChecked(true);
        f.CBYewu->setChecked(true);
        f.Checkczy->setChecked(true);
        tick(f.DepartmentOper, QStringLiteral("销售部"));
        tick(f.DepartmentOper, QStringLiteral("生产部"));
        tick(f.StoreOper, QStringLiteral("成品库"));
        {
            // the category picker answers with the shop customers
            testsupport::ModalScript script;
            script.then([&](QDialog* d) {
                d->show();
                auto* picker = d->findChild<TFrmSelectType*>();
                EXPECT_NE(picker, nullptr);
                if (!picker) return int(QDialog::Rejected);
                SetComboChoice(picker->CBMGoodsType, shops, QStringLiteral("门市客户"));
                picker->BtnOK->click();
                return int(QDialog::Accepted);
            });
            f.KehuAdd->trigger();
        }
        ASSERT_EQ(f.ListBoxKehu->count(), 1);
        messages->clear();
        f.btnSave2->click();
        ASSERT_EQ(messages->texts().size(), 3) << messages->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(messages->texts().at(0), QStringLiteral("添加操作员:s01成功!"));
        EXPECT_EQ(messages->entries().at(0).caption, QStringLiteral("提示"));
        EXPECT_EQ(messages->texts().at(2), QStringLiteral("数据保存成功!"));
        const auto m = QRegularExpression(QStringLiteral("初始密码为：(\\S+)")).match(messages->texts().at(1));
        ASSERT_TRUE(m.hasMatch());
        password = m.captured(1);
        EXPECT_EQ(password.size(), 10);
        EXPECT_TRUE(f.C_code->isReadOnly());   // saved: the code is the key now
        f.close();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT DepartID || '/' || UserClass || '/' || I_signed || '/' || FlagInt || '/' || coalesce(nl, -1) "
                                    "FROM DepartPeson WHERE C_code = 's01'"))
                  .toString(),
              QStringLiteral("%1/3/1/1/-1").arg(sales));
    const QString hash = scalar(QStringLiteral("SELECT pwd FROM z_sys_user WHERE C_userid = 's01'")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(hash.contains(password));
    EXPECT_EQ(scalar(QStringLiteral("SELECT C_username FROM z_sys_user WHERE C_userid = 's01'")).toString(), QStringLiteral("王五"));

    // a second person under the same code, in other letters: refused, nothing written
    {
        TFrmPensonInfo f;
        f.setMode(EditMode::New);
        f.setDepartment(works);
        open(f);
        f.C_code->setText(QStringLiteral("S01"));
        f.C_name->setText(QStringLiteral("赵六"));
        f.Checkczy->setChecked(true);
        tick(f.DepartmentOper, QStringLiteral("财务部"));
        f.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("人员编号不能相同!"));
        EXPECT_FALSE(f.isClosed());
        f.C_code->clear();
        f.C_name->clear();
        f.DepartmentOper->findItems(QStringLiteral("财务部"), Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
        f.Checkczy->setChecked(false);
        f.close();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid <> 'admin'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataGuanxia")), 4);

    // the login takes the password and reads the scopes the form wrote
    EXPECT_EQ(login(QStringLiteral("s01|王五"), QStringLiteral("wrong")), LoginProcess::Result::WrongPassword);
    ASSERT_EQ(login(QStringLiteral("s01|王五"), password), LoginProcess::Result::Ok);
    EXPECT_EQ(sorted(dm->Scopes.departs.granted()), sorted({sales, works}));
    EXPECT_EQ(dm->Scopes.stores.granted(), QList<int>{bricks});
    EXPECT_EQ(dm->Scopes.customers.granted(), QList<int>{shops});
    EXPECT_FALSE(dm->Scopes.goodsFolders.isLimited());
    EXPECT_EQ(dm->OperatorUserClass, 3);

    // no longer an operator: the account goes, the scopes stay
    loginAdmin();
    {
        TFrmPensonInfo f;
        f.setMode(EditMode::Modify);
        f.setRecordKey(QStringLiteral("s01"));
        open(f);
        EXPECT_EQ(f.C_name->text(), QStringLiteral("王五"));
        EXPECT_TRUE(f.Checkczy->isChecked());
        EXPECT_EQ(f.ListBoxKehu->item(0)->text(), QStringLiteral("门市客户"));
        f.Checkczy->setChecked(false);
        f.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("数据保存成功!"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = 's01'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT FlagInt FROM DepartPeson WHERE C_code = 's01'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataGuanxia WHERE C_code = 's01'")), 4);
    EXPECT_TRUE(log.contains(QStringLiteral("人员基础信息/进入人员基础信息")));
}

TEST_F(StaffTest, WithoutTheRightAStaffRecordIsOnlyShown)
{
    const int d = department(QStringLiteral("01"), QStringLiteral("销售部"));
    person(QStringLiteral("2001"), QStringLiteral("李秀英"), d, 2);
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('2001', :d, 0)"), {{QStringLiteral(":d"), d}});
    loginOperator({int(Right::Staff)});   // no 104040
    TFrmPensonInfo f;
    f.setMode(EditMode::Modify);
    f.setRecordKey(QStringLiteral("2001"));
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("人员信息(无权限修改)"));
    EXPECT_EQ(f.C_name->text(), QStringLiteral("李秀英"));
    EXPECT_TRUE(f.CBYewu->isChecked());
    EXPECT_EQ(f.DepartmentOper->findItems(QStringLiteral("销售部"), Qt::MatchExactly).first()->checkState(), Qt::Checked);
    for (QPushButton* b : {f.btnSave, f.btnSaveNew, f.btnSave2}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(f.C_code->isReadOnly());
    EXPECT_TRUE(f.C_name->isReadOnly());
    EXPECT_FALSE(f.DepartmentOper->isEnabled());
    EXPECT_FALSE(f.KehuAdd->isEnabled());
    f.C_name->setText(QStringLiteral("改名"));
    EXPECT_FALSE(f.save(TRecordEditorBase::AfterSave::Close));
    EXPECT_EQ(messages->last(), QStringLiteral("没有修改基础资料权限！"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT C_name FROM DepartPeson")).toString(), QStringLiteral("李秀英"));
    f.close();
    EXPECT_TRUE(f.isClosed());
}

TEST_F(StaffTest, TheStaffListShowsMovesAndDeletesPersons)
{
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const int shop = department(QStringLiteral("0101"), QStringLiteral("城东门市"), sales);
    const int works = department(QStringLiteral("02"), QStringLiteral("生产部"));
    person(QStringLiteral("2001"), QStringLiteral("李秀英"), sales, 2);
    person(QStringLiteral("2002"), QStringLiteral("张伟"), shop, 2);
    person(QStringLiteral("2003"), QStringLiteral("马超"), shop, 2, false);   // stopped
    sql(QStringLiteral("INSERT INTO z_sys_user (C_userid, C_username, pwd) VALUES ('2002', '张伟', 'x')"));
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('2002', 1, 0)"));
    sql(QStringLiteral("INSERT INTO Workplan (MailTile, ZherenMan) VALUES ('走访客户', '2001')"));
    loginOperator({int(Right::Staff), int(Right::ModifyBaseData)});

    TFrmperson f;
    open(f);
    EXPECT_EQ(kit::unlabelledInputs(&f), QStringList());
    EXPECT_FALSE(f.RzPanelShow->isVisible());
    f.showDepartment(shop);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1"));
    EXPECT_EQ(f.StatusDepart->text(), QStringLiteral("当前部门：城东门市"));
    f.CBStopped->setChecked(true);
    f.showDepartment(shop);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2"));
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("C_code"), QStringLiteral("2003")));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("I_signedName")), QStringLiteral("离岗"));
    f.CBStopped->setChecked(false);
    f.TreeView1->selectId(sales);
    f.NViewAll->trigger();   // the department and all below it
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2"));
    f.BtnQuery->trigger();
    EXPECT_TRUE(f.RzPanelShow->isVisible());
    f.CBYewu->setChecked(true);
    f.EditName->setText(QStringLiteral("张"));
    f.BtnSearchQuery->click();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1"));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("PensonSx")), QStringLiteral("业务员"));

    // moving two persons: chosen in the grid, then the department in the tree
    f.TreeView1->selectId(sales);
    f.NViewAll->trigger();
    f.DBGrid1->selectAll();
    f.NChooseMove->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("你选中人员为: 2001,2002,李秀英,张伟, 请选择对应部门"));
    f.TreeView1->selectId(works);
    f.NMoveHere->trigger();   // answered Yes
    EXPECT_EQ(messages->entries().at(messages->entries().size() - 2).text,
              QStringLiteral("您确认将: 2001,2002,李秀英,张伟, 等人员移到生产部吗?"));
    EXPECT_EQ(messages->last(), QStringLiteral("部门更换成功"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE DepartID = :d"), {{QStringLiteral(":d"), works}}), 2);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2"));   // the target's list
    EXPECT_TRUE(f.personsToMove().isEmpty());

    // deleting needs 104050
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("C_code"), QStringLiteral("2002")));
    f.BtnDel->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("没有删除基础资料权限！"));
    dm->RightSet.insert(int(Right::DeleteBaseData));
    f.BtnDel->trigger();   // answered Yes
    EXPECT_EQ(messages->last(), QStringLiteral("删除成功!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE C_code = '2002'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = '2002'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataGuanxia WHERE C_code = '2002'")), 0);
    // a person the records name stays
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("C_code"), QStringLiteral("2001")));
    f.BtnDel->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("该人员已有业务数据，不能删除，可将其设为停用！"));
    EXPECT_EQ(StaffSteps::removePerson(QStringLiteral("op1"), QStringLiteral("op1")).message(), QStringLiteral("不能删除当前登录的操作员！"));
    f.close();
    EXPECT_TRUE(log.contains(QStringLiteral("员工管理/进入员工管理")));
}

// 部门更换 against another workstation: a department deleted meanwhile (the tree here still
// shows it) or a person deleted meanwhile is refused by name, nobody moves and the chosen
// persons stay chosen; while a move holds its department, a delete of it waits and then finds
// the person in it.
TEST_F(StaffTest, AMoveToADepartmentOrOfAPersonGoneMeanwhileIsRefusedByName)
{
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const int works = department(QStringLiteral("02"), QStringLiteral("生产部"));
    const int stores = department(QStringLiteral("03"), QStringLiteral("仓储部"));
    person(QStringLiteral("2001"), QStringLiteral("李秀英"), sales, 2);
    person(QStringLiteral("2002"), QStringLiteral("张伟"), sales, 2);
    loginOperator({int(Right::Staff), int(Right::ModifyBaseData)});
    const QString inSales = QStringLiteral("SELECT count(*) FROM DepartPeson WHERE DepartID = %1").arg(sales);

    TFrmperson f;
    open(f);
    f.showDepartment(sales);
    f.DBGrid1->selectAll();
    f.NChooseMove->trigger();
    auto other = otherWorkstation();
    ASSERT_TRUE(DepartmentSteps::remove(stores, *other).ok());
    f.TreeView1->selectId(stores);   // the tree here still shows it
    f.NMoveHere->trigger();          // answered Yes
    EXPECT_EQ(messages->last(), QStringLiteral("部门“仓储部”已不存在，人员未移动，请刷新部门后再试！"));
    EXPECT_EQ(count(inSales), 2);
    EXPECT_EQ(f.personsToMove().size(), 2);
    other->execute(QStringLiteral("DELETE FROM DepartPeson WHERE C_code = '2002'"));
    f.TreeView1->selectId(works);
    f.NMoveHere->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("人员已不存在：2002，部门未更换，请重新选择人员！"));
    EXPECT_EQ(count(inSales), 1);

    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations race;
    const auto [moved, removed] = race.run(
        race.heldOpen(*a, [&] { return StaffSteps::movePersons({QStringLiteral("2001")}, works, QStringLiteral("生产部"), *a); }),
        [&] { return DepartmentSteps::remove(works, *b); });
    EXPECT_TRUE(race.secondWaited());
    EXPECT_TRUE(moved.done()) << moved.answer.toStdString() << moved.error.toStdString();
    EXPECT_EQ(removed.answer, QStringLiteral("该部门下还有人员，不能删除！"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson p JOIN Department d ON d.DepartID = p.DepartID"
                                   " WHERE p.C_code = '2001' AND d.DepartID = %1").arg(works)),
              1);
}

// A department or warehouse ticked, or a category or folder listed, that another workstation
// deleted after the editor showed it refuses the save by its name: the person keeps the scope
// rows he had, instead of one naming nothing (he would see nothing of that kind, and the next
// save by an editor that shows nothing ticked would leave him unlimited).
TEST_F(StaffTest, AScopeDeletedOnAnotherWorkstationRefusesTheSaveByItsName)
{
    loginAdmin();
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const int bricks = store(QStringLiteral("成品库"));
    person(QStringLiteral("s01"), QStringLiteral("王五"), sales);
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('s01', :d, 0), ('s01', :s, 1)"),
        {{QStringLiteral(":d"), sales}, {QStringLiteral(":s"), bricks}});
    const StaffScopes before = StaffSteps::readScopes(QStringLiteral("s01"));
    auto other = otherWorkstation();

    struct Case {
        ScopeKind kind;
        const char* name;
        std::function<int(const QString&)> add;
        std::function<StepResult(int)> removeElsewhere;
        const char* refusal;
    };
    const Case cases[] = {
        {ScopeKind::Departments, "质检部", [&](const QString& n) { return department(QStringLiteral("09"), n); },
         [&](int id) { return DepartmentSteps::remove(id, *other); }, "管辖部门“质检部”已不存在，请重新选择管辖部门！"},
        {ScopeKind::Warehouses, "样品库", [&](const QString& n) { return store(n); },
         [&](int id) { return WarehouseSteps::remove(id, *other); }, "管辖库房“样品库”已不存在，请重新选择管辖库房！"},
        {ScopeKind::PartnerCategories, "外地客户", [&](const QString& n) { return category(n); },
         [&](int id) { return PartnerSteps::deleteCategory(id, *other); }, "管辖客户范围“外地客户”已不存在，请重新选择管辖客户范围！"},
        {ScopeKind::GoodsFolders, "透水砖",
         [&](const QString& n) { return TreeStore(TreeTable::goodsFolders()).add(0, {{QStringLiteral("MuluName"), n}}).valueOr(0); },
         [&](int id) { return GoodsSteps::deleteFolder(id, *other); }, "管辖品牌“透水砖”已不存在，请重新选择管辖品牌！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const int id = c.add(name);
        StaffScopes shown = before;
        shown.of(c.kind) << id;
        shown.setShownName(c.kind, id, name);
        ASSERT_TRUE(c.removeElsewhere(id).ok());
        EXPECT_EQ(StaffSteps::writeScopes(QStringLiteral("s01"), shown).message(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(StaffSteps::readScopes(QStringLiteral("s01")), before);
    }

    // the editor says so, keeps what was typed, and saves nothing of it
    const int quality = department(QStringLiteral("10"), QStringLiteral("品管部"));
    {
        TFrmPensonInfo f;
        f.setMode(EditMode::Modify);
        f.setRecordKey(QStringLiteral("s01"));
        open(f);
        f.C_name->setText(QStringLiteral("王六"));
        tick(f.DepartmentOper, QStringLiteral("品管部"));
        ASSERT_TRUE(DepartmentSteps::remove(quality, *other).ok());
        f.btnSave2->click();
        EXPECT_EQ(messages->last(), QStringLiteral("管辖部门“品管部”已不存在，请重新选择管辖部门！"));
        EXPECT_EQ(f.C_name->text(), QStringLiteral("王六"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT C_name FROM DepartPeson WHERE C_code = 's01'")).toString(), QStringLiteral("王五"));
        EXPECT_EQ(StaffSteps::readScopes(QStringLiteral("s01")), before);
    }

    // a delete begun while the save holds the department waits, then finds the new scope row
    const int works = department(QStringLiteral("11"), QStringLiteral("生产部"));
    StaffScopes more = before;
    more.departments << works;
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations race;
    const auto [saved, removed] = race.run(race.heldOpen(*a, [&] { return StaffSteps::writeScopes(QStringLiteral("s01"), more, *a); }),
                                           [&] { return DepartmentSteps::remove(works, *b); });
    EXPECT_TRUE(race.secondWaited());
    EXPECT_TRUE(saved.done()) << saved.answer.toStdString() << saved.error.toStdString();
    EXPECT_EQ(removed.answer, QStringLiteral("该部门已设为操作员的管辖部门，不能删除！"));
    EXPECT_EQ(sorted(StaffSteps::readScopes(QStringLiteral("s01")).departments), sorted({sales, works}));
}
