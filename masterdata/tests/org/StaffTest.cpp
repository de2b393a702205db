#include "OrgFixture.h"

#include "FrmPensonInfo.h"
#include "FrmSelectType.h"
#include "bases/TreeDropDown.h"
#include "Frmperson.h"
#include "GoodsSteps.h"
#include "Launchers.h"
#include "OrgSteps.h"
#include "PartnerSteps.h"
#include "StaffColumns.h"
#include "StaffSteps.h"
#include "WarehouseSteps.h"
#include "TwoWorkstations.h"
#include "admin/RightsSteps.h"
#include "bases/PathTree.h"
#include "db/SqlResult.h"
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
#include <QSet>
#include <QTest>
#include <memory>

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
    f.BtnDel->trigger();   // answered Yes: his login goes with him, by the administrator's grant only
    EXPECT_EQ(messages->last(), StaffSteps::kNoAccountRight);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = '2002'")), 1);
    dm->RightSet.insert(int(Right::RightsAssignment));
    f.BtnDel->trigger();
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

// A person whom any row names stays, whatever the column is called: the list of staff-code
// columns decides, not a name's ending.
TEST_F(StaffTest, APersonAnyKindOfRowNamesIsNotRemoved)
{
    loginAdmin();
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const int shop = store(QStringLiteral("成品库"));
    sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH) VALUES ('鲁A00001')"));
    const struct {
        const char* row;
        QString naming;   // :p is the person
    } rows[] = {
        {"用车人员 of a vehicle record", QStringLiteral("INSERT INTO CarFuzhuInfo (CarCPH, DanjuType, JiashiYuan) VALUES ('鲁A00001', 1, :p)")},
        {"责任人 of a vehicle record", QStringLiteral("INSERT INTO CarFuzhuInfo (CarCPH, DanjuType, DanjuName6) VALUES ('鲁A00001', 2, :p)")},
        {"盘点人员 of a stocktake", QStringLiteral("INSERT INTO StorePD (PDDate, PDType, StoreID, CZY) VALUES (getdate(), '盘点', %1, :p)").arg(shop)},
        {"the sender of a short message", QStringLiteral("INSERT INTO dx (czy, tjrq, haoma, nr) VALUES (:p, getdate(), '13900000000', '到货')")},
        {"the operator a computer admits", QStringLiteral("INSERT INTO UserSysOk (Zhongduan, UserList) VALUES ('PC-09', :p)")},
        {"安全员 of a production order", QStringLiteral("INSERT INTO MadeInfoMaster (InOutType, SafeMan) VALUES (0, :p)")},
        {"经办人 of a quality record", QStringLiteral("INSERT INTO Made_FuzhuInfo (DanjuType, JsMan) VALUES (1, :p)")},
        {"收银人员 of a money row", QStringLiteral("INSERT INTO FinSyInfo (SyInout, SyType, SyMan) VALUES (0, 1, :p)")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        person(QStringLiteral("R01"), QStringLiteral("赵用车"), sales);
        sql(r.naming, {{QStringLiteral(":p"), QStringLiteral("R01")}});
        EXPECT_EQ(StaffSteps::removePerson(QStringLiteral("R01"), QStringLiteral("admin")).message(),
                  QStringLiteral("该人员已有业务数据，不能删除，可将其设为停用！"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE C_code = 'R01'")), 1);
        // the row gone, nothing else names him
        for (const char* t : {"CarFuzhuInfo", "StorePD", "dx", "UserSysOk", "MadeInfoMaster", "Made_FuzhuInfo", "FinSyInfo"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        EXPECT_TRUE(StaffSteps::removePerson(QStringLiteral("R01"), QStringLiteral("admin")).ok());
    }
}

// The list is the schema's: every column it names is a text column of the database, and every
// text column whose name says it holds a person is in it, or is one of the few that hold none.
TEST_F(StaffTest, TheStaffColumnListHoldsEveryColumnOfTheSchemaThatNamesAPerson)
{
    const auto columns = [&](const QString& where) {
        QSet<QString> out;
        SqlResult r = db().run(QStringLiteral("SELECT lower(c.table_name) || '.' || lower(c.column_name) FROM information_schema.columns c "
                                              "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
                                              "WHERE t.table_type = 'BASE TABLE' AND c.table_schema = current_schema() "
                                              "AND c.data_type IN ('character varying', 'text') AND ")
                               + where);
        while (r.next()) out.insert(r.value(0).toString());
        return out;
    };
    const QSet<QString> text = columns(QStringLiteral("true"));
    QSet<QString> listed;
    for (const StaffColumn& s : staffColumns()) {
        const QString name = s.table.toLower() + QLatin1Char('.') + s.column.toLower();
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << " is no text column of the schema";
        EXPECT_FALSE(listed.contains(name)) << name.toStdString() << " is listed twice";
        listed.insert(name);
    }
    // columns named like a person's that hold no staff code
    const QSet<QString> none{
        QStringLiteral("departpeson.c_code"),                                // the person himself
        QStringLiteral("dataguanxia.c_code"), QStringLiteral("z_sys_user.c_userid"),
        QStringLiteral("userpower.userid"),                                  // his own rows, which go with him
        QStringLiteral("z_sys_log.c_userid"),                                // the log keeps persons since gone
        QStringLiteral("remindernotvisited.zdman"),                          // the database's count of the sales' makers
        QStringLiteral("tscl.tsman"),                                        // the complainant, as typed
        QStringLiteral("made_fuzhuinfo.chuliman"), QStringLiteral("fixed_fuzhuinfo.chuliman"),   // typed names
        QStringLiteral("custominfo_hmd.fabuman"),                            // the publishing body
        QStringLiteral("custominfo.danbaoren"), QStringLiteral("custominfo.faren"),   // a member's guarantor, his firm's legal person
        QStringLiteral("userfeedback.lianxiren"),                           // a contact, as typed
    };
    for (const QString& c : columns(QStringLiteral("c.column_name ~* '(man2?|yuan|ren|czy|userid|userlist|c_code)$'")))
        EXPECT_TRUE(listed.contains(c) || none.contains(c)) << c.toStdString() << " names a person and is not in the staff column list";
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
    ASSERT_TRUE(DepartmentSteps::remove(stores, Workstation{&*other}).ok());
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
        race.heldOpen(*a, [&] { return StaffSteps::movePersons({QStringLiteral("2001")}, works, QStringLiteral("生产部"), Workstation{&*a}); }),
        [&] { return DepartmentSteps::remove(works, Workstation{&*b}); });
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
         [&](int id) { return DepartmentSteps::remove(id, Workstation{&*other}); }, "管辖部门“质检部”已不存在，请重新选择管辖部门！"},
        {ScopeKind::Warehouses, "样品库", [&](const QString& n) { return store(n); },
         [&](int id) { return WarehouseSteps::remove(id, Workstation{&*other}); }, "管辖库房“样品库”已不存在，请重新选择管辖库房！"},
        {ScopeKind::PartnerCategories, "外地客户", [&](const QString& n) { return category(n); },
         [&](int id) { return PartnerSteps::deleteCategory(id, Workstation{&*other}); }, "管辖客户范围“外地客户”已不存在，请重新选择管辖客户范围！"},
        {ScopeKind::GoodsFolders, "透水砖",
         [&](const QString& n) { return TreeStore(TreeTable::goodsFolders()).add(0, {{QStringLiteral("MuluName"), n}}).valueOr(0); },
         [&](int id) { return GoodsSteps::deleteFolder(id, Workstation{&*other}); }, "管辖品牌“透水砖”已不存在，请重新选择管辖品牌！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const int id = c.add(name);
        StaffScopes shown = before;
        shown.of(c.kind) << id;
        shown.setShownName(c.kind, id, name);
        ASSERT_TRUE(c.removeElsewhere(id).ok());
        EXPECT_EQ(StaffSteps::writeScopes(QStringLiteral("s01"), before, shown, false, workstation()).message(),
                  QString::fromUtf8(c.refusal));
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
        ASSERT_TRUE(DepartmentSteps::remove(quality, Workstation{&*other}).ok());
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
    const auto [saved, removed] = race.run(race.heldOpen(*a, [&] { return StaffSteps::writeScopes(QStringLiteral("s01"), before, more, false, workstation(a.get())); }),
                                           [&] { return DepartmentSteps::remove(works, Workstation{&*b}); });
    EXPECT_TRUE(race.secondWaited());
    EXPECT_TRUE(saved.done()) << saved.answer.toStdString() << saved.error.toStdString();
    EXPECT_EQ(removed.answer, QStringLiteral("该部门已设为操作员的管辖部门，不能删除！"));
    EXPECT_EQ(sorted(StaffSteps::readScopes(QStringLiteral("s01")).departments), sorted({sales, works}));
}

// What the staff tests below share: the editor saving a new person or a change of one, as a
// clerk does it, with the sentence it answered.
class StaffAccessTest : public StaffTest {
protected:
    QString saveNew(const QString& code, bool isOperator, int depart, const QStringList& departments = {})
    {
        TFrmPensonInfo f;
        f.setMode(EditMode::New);
        f.setDepartment(depart);
        open(f);
        f.C_code->setText(code);
        f.C_name->setText(QStringLiteral("新人"));
        f.Checkczy->setChecked(isOperator);
        for (const QString& d : departments) tick(f.DepartmentOper, d);
        f.btnSave2->click();
        return messages->last();
    }
    QString saveChanged(const QString& code, const std::function<void(TFrmPensonInfo&)>& change)
    {
        TFrmPensonInfo f;
        f.setMode(EditMode::Modify);
        f.setRecordKey(code);
        open(f);
        change(f);
        f.btnSave2->click();
        return messages->last();
    }
    // The editor opened now, saved later by the caller.
    std::unique_ptr<TFrmPensonInfo> opened(const QString& code)
    {
        auto f = std::make_unique<TFrmPensonInfo>();
        f->setMode(EditMode::Modify);
        f->setRecordKey(code);
        open(*f);
        return f;
    }
    QString batchOperator(const QStringList& codes, bool isOperator, QList<std::pair<QString, QString>>* created = nullptr)
    {
        StaffBatchChange c;
        c.isOperator = isOperator;
        return StaffSteps::applyBatch(codes, c, workstation(), created).message();
    }
    // The initial password the last account made was shown with.
    QString shownPassword()
    {
        for (const QString& t : messages->texts())
            if (const auto m = QRegularExpression(QStringLiteral("初始密码为：(\\S+)")).match(t); m.hasMatch()) return m.captured(1);
        return QString();
    }
    static void untick(QListWidget* list, const QString& text)
    {
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.first()->setCheckState(Qt::Unchecked);
    }
};

// The administrator's account has no staff record, so no staff code may reach it: not a new
// person's (whose save would rename, take over or delete it), nor an imported one's, nor that
// of a person who came in under it before such codes were refused (his editor, the batch and
// his delete leave it alone). "admın" with a dotless ı is a code the database keeps apart from
// it: the account made for it is an operator's like any other, with no right nobody gave.
TEST_F(StaffAccessTest, NoStaffCodeReachesTheAdministratorsAccount)
{
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const QString adminRow = QStringLiteral("SELECT string_agg(C_userid || '/' || C_username || '/' || pwd, ';') FROM z_sys_user "
                                            "WHERE lower(C_userid) = 'admin'");
    const QString admin = scalar(adminRow).toString();
    loginOperator({int(Right::Staff), int(Right::ModifyBaseData), int(Right::DeleteBaseData), int(Right::RightsAssignment)});
    const auto importRow = [&](const QString& code) {
        StaffImportRow r;
        r.sheetRow = 2;
        r.code = code;
        r.name = QStringLiteral("导入");
        const StaffImportResult result = *StaffSteps::importPersons({r}, sales, Workstation{&db()});
        return result.problems.join(QLatin1Char('|'));
    };
    const QString taken = QStringLiteral("人员编号与操作员账号“admin”相同，请换一个编号!");
    const QString adminCode = QStringLiteral("人员编号ADMIN是管理员的账号，不能设为操作员！");
    struct Case {
        const char* way;
        std::function<QString()> run;
        QString answer;
    };
    const Case cases[] = {
        {"a new person, 系统操作员 clear", [&] { return saveNew(QStringLiteral("Admin"), false, sales); }, taken},
        {"a new person, 系统操作员 ticked", [&] { return saveNew(QStringLiteral("admin"), true, sales); }, taken},
        {"an imported person", [&] { return importRow(QStringLiteral("ADMIN")); }, QStringLiteral("第2行：人员编号ADMIN已是操作员账号")},
        {"a person of that code from before, ticked in the editor",
         [&] {
             person(QStringLiteral("ADMIN"), QStringLiteral("旧导入"), sales);
             return saveChanged(QStringLiteral("ADMIN"), [](TFrmPensonInfo& f) { f.Checkczy->setChecked(true); });
         },
         adminCode},
        {"the same person saved as he is, 系统操作员 clear",
         [&] { return saveChanged(QStringLiteral("ADMIN"), [](TFrmPensonInfo& f) { f.C_addtel->setText(QStringLiteral("13900000009")); }); },
         QStringLiteral("数据保存成功!")},
        {"the batch, 系统操作员 ticked", [&] { return batchOperator({QStringLiteral("ADMIN")}, true); }, adminCode},
        {"the batch, 系统操作员 cleared", [&] { return batchOperator({QStringLiteral("ADMIN")}, false); }, adminCode},
        {"his delete", [&] { return StaffSteps::removePerson(QStringLiteral("ADMIN"), QStringLiteral("op1")).message(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        messages->clear();
        EXPECT_EQ(c.run(), c.answer);
        EXPECT_EQ(scalar(adminRow).toString(), admin);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE lower(C_code) = 'admin'")), 0);

    // a code of its own: an operator's account, no administrator
    messages->clear();
    EXPECT_EQ(saveNew(QStringLiteral("admın"), true, sales), QStringLiteral("数据保存成功!"));
    const QString password = shownPassword();
    ASSERT_FALSE(password.isEmpty());
    EXPECT_EQ(scalar(adminRow).toString(), admin);
    ASSERT_EQ(login(QStringLiteral("admın|新人"), password), LoginProcess::Result::Ok);
    EXPECT_TRUE(dm->RightSet.isEmpty());
    EXPECT_FALSE(RightsSteps::MayAssignRights(workstation()));
    loginAdmin();
    EXPECT_TRUE(RightsSteps::DeleteOperator(QStringLiteral("admın"), workstation()).ok());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user")), 2);   // admin and op1
}

// An account taken away takes its rights with it, as 删除操作员 does: ticked again, in the
// editor or in the batch, it is a new account with a new password and no right, never the
// old rights handed to whoever the clerk gives the new password.
TEST_F(StaffAccessTest, AnAccountMadeAgainStartsWithoutRights)
{
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    loginOperator({int(Right::Staff), int(Right::ModifyBaseData), int(Right::RightsAssignment)});
    struct Way {
        const char* name;
        std::function<void(bool)> set;
    };
    const Way ways[] = {
        {"editor", [&](bool on) { saveChanged(QStringLiteral("k01"), [on](TFrmPensonInfo& f) { f.Checkczy->setChecked(on); }); }},
        {"batch", [&](bool on) { batchOperator({QStringLiteral("k01")}, on); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        sql(QStringLiteral("DELETE FROM DepartPeson WHERE C_code = 'k01'"));
        sql(QStringLiteral("DELETE FROM z_sys_user WHERE C_userid = 'k01'"));
        sql(QStringLiteral("DELETE FROM UserPower WHERE UserID = 'k01'"));
        person(QStringLiteral("k01"), QStringLiteral("赵会计"), sales);
        sql(QStringLiteral("UPDATE DepartPeson SET FlagInt = 1 WHERE C_code = 'k01'"));
        sql(QStringLiteral("INSERT INTO z_sys_user (C_userid, C_username, pwd) VALUES ('k01', '赵会计', 'x')"));
        grant(QStringLiteral("k01"), {int(Right::RightsAssignment), int(Right::Staff)});
        w.set(false);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = 'k01'")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM UserPower WHERE UserID = 'k01'")), 0);
        messages->clear();
        w.set(true);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = 'k01' AND pwd LIKE '$argon2id$%'")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM UserPower WHERE UserID = 'k01'")), 0);
    }
}

// A clerk changes neither his own scopes nor his own account, in the editor or the batch; he
// sees, grants and takes away only the departments he sees himself, and leaves no operator
// unlimited in a kind he is limited in.
TEST_F(StaffAccessTest, NobodyWidensHisOwnScopeOrHandsOutMoreThanHeSees)
{
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const int works = department(QStringLiteral("02"), QStringLiteral("生产部"));
    person(QStringLiteral("p01"), QStringLiteral("钱业务"), sales);
    sql(QStringLiteral("UPDATE DepartPeson SET FlagInt = 1 WHERE C_code = 'p01'"));
    sql(QStringLiteral("INSERT INTO z_sys_user (C_userid, C_username, pwd) VALUES ('p01', '钱业务', 'x')"));
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('p01', :d, 0)"), {{QStringLiteral(":d"), sales}});
    loginOperator({int(Right::Staff), int(Right::ModifyBaseData), int(Right::RightsAssignment)}, {.departs = {sales}, .home = sales});
    sql(QStringLiteral("UPDATE DepartPeson SET FlagInt = 1 WHERE C_code = 'op1'"));
    const QString ownRows = QStringLiteral("SELECT string_agg(DepartID::text, ',') FROM DataGuanxia WHERE C_code = 'op1'");

    struct Case {
        const char* what;
        std::function<QString()> run;
        QString answer;
    };
    const Case cases[] = {
        {"his own record lists only what he sees",
         [&] {
             auto f = opened(QStringLiteral("op1"));
             return f->DepartmentOper->count() == 1 ? QStringLiteral("one") : QString::number(f->DepartmentOper->count());
         },
         QStringLiteral("one")},
        {"his own scope, cleared to see everything",
         [&] { return saveChanged(QStringLiteral("op1"), [](TFrmPensonInfo& f) { untick(f.DepartmentOper, QStringLiteral("销售部")); }); },
         StaffSteps::kOwnScopes},
        {"his own account in the editor",
         [&] { return saveChanged(QStringLiteral("op1"), [](TFrmPensonInfo& f) { f.Checkczy->setChecked(false); }); },
         StaffSteps::kOwnAccount},
        {"his own account in the batch", [&] { return batchOperator({QStringLiteral("p01"), QStringLiteral("op1")}, false); },
         StaffSteps::kOwnAccount},
        {"a department he does not see, granted by the step",
         [&] {
             StaffScopes seen = StaffSteps::readScopes(QStringLiteral("p01")), more = seen;
             more.departments << works;
             more.setShownName(ScopeKind::Departments, works, QStringLiteral("生产部"));
             return StaffSteps::writeScopes(QStringLiteral("p01"), seen, more, true, workstation()).message();
         },
         QStringLiteral("管辖部门“生产部”不在您的管辖范围内，不能授予或取消！")},
        {"an operator left with every department",
         [&] { return saveChanged(QStringLiteral("p01"), [](TFrmPensonInfo& f) { untick(f.DepartmentOper, QStringLiteral("销售部")); }); },
         QStringLiteral("请为操作员选择管辖部门（您自己的管辖部门有限，不能授予全部）！")},
        {"a new operator with every department", [&] { return saveNew(QStringLiteral("p02"), true, sales); },
         QStringLiteral("请为操作员选择管辖部门（您自己的管辖部门有限，不能授予全部）！")},
        {"a new operator within his departments",
         [&] { return saveNew(QStringLiteral("p03"), true, sales, {QStringLiteral("销售部")}); }, QStringLiteral("数据保存成功!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages->clear();
        EXPECT_EQ(c.run(), c.answer);
    }
    EXPECT_EQ(scalar(ownRows).toString(), QString::number(sales));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid IN ('op1', 'p01', 'p03')")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataGuanxia WHERE C_code = 'p01' AND DepartID = %1").arg(sales)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE C_code = 'p02'")), 0);
}

// A login is made or taken away only through what the administrator granted: in the editor, the
// batch and with its person's delete the clerk needs the right to assign rights (101030), as
// the rights editor's 删除操作员 does; an account made holds no scope row beyond the clerk's own
// (the rows an earlier account left stay the person's); and a code holding the bar that parts
// code and name in the login's operator line is refused wherever a code or an account is made.
TEST_F(StaffAccessTest, AnAccountChangesOnlyByTheAdministratorsGrant)
{
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const int works = department(QStringLiteral("02"), QStringLiteral("生产部"));
    const int money = department(QStringLiteral("03"), QStringLiteral("财务部"));
    const auto operatorOf = [&](const QString& code, const QList<int>& departs) {
        person(code, QStringLiteral("旧操作员"), sales);
        sql(QStringLiteral("UPDATE DepartPeson SET FlagInt = 1 WHERE C_code = :c"), {{QStringLiteral(":c"), code}});
        sql(QStringLiteral("INSERT INTO z_sys_user (C_userid, C_username, pwd) VALUES (:c, '旧操作员', 'x')"), {{QStringLiteral(":c"), code}});
        grant(code, {int(Right::RightsAssignment)}, {.departs = departs});
    };
    operatorOf(QStringLiteral("m01"), {works, money});   // beyond the clerk's departments
    operatorOf(QStringLiteral("m02"), {sales});           // within them
    person(QStringLiteral("p01"), QStringLiteral("孙业务"), sales);
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('p01', :d, 0)"), {{QStringLiteral(":d"), sales}});
    person(QStringLiteral("k|02"), QStringLiteral("旧导入"), sales);   // came in before such codes were refused
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('k|02', :d, 0)"), {{QStringLiteral(":d"), sales}});
    loginOperator({int(Right::Staff), int(Right::ModifyBaseData), int(Right::DeleteBaseData)}, {.departs = {sales}, .home = sales});

    const auto editor = [&](const char* code, bool on) {
        return [this, code, on] {
            return saveChanged(QString::fromUtf8(code), [on](TFrmPensonInfo& f) { f.Checkczy->setChecked(on); });
        };
    };
    const auto batch = [&](const char* code, bool on) { return [this, code, on] { return batchOperator({QString::fromUtf8(code)}, on); }; };
    const auto removed = [&](const char* code) {
        return [this, code] { return StaffSteps::removePerson(QString::fromUtf8(code), workstation()).message(); };
    };
    const auto imported = [&](const char* code) {
        return [this, code, sales] {
            StaffImportRow r;
            r.sheetRow = 2;
            r.code = QString::fromUtf8(code);
            r.name = QStringLiteral("导入");
            return StaffSteps::importPersons({r}, sales, Workstation{&db()})->problems.join(QLatin1Char('|'));
        };
    };
    const QString saved = QStringLiteral("数据保存成功!");
    const QString beyond = QStringLiteral("管辖部门“生产部”不在您的管辖范围内，不能为其添加操作员！");
    const QString bar = QStringLiteral("人员编号“%1”不能含有字符“|”");
    struct Case {
        const char* what;
        bool mayAssign;   // the clerk holds 101030
        std::function<QString()> run;
        QString answer;
        const char* code;
        bool accountAfter;
    };
    const Case cases[] = {
        {"editor clears an operator beyond his scope", false, editor("m01", false), StaffSteps::kNoAccountRight, "m01", true},
        {"batch clears him", false, batch("m01", false), QStringLiteral("m01：") + StaffSteps::kNoAccountRight, "m01", true},
        {"delete of an operator within his scope", false, removed("m02"), StaffSteps::kNoAccountRight, "m02", true},
        {"editor ticks a person within his scope", false, editor("p01", true), StaffSteps::kNoAccountRight, "p01", false},
        {"batch ticks him", false, batch("p01", true), QStringLiteral("p01：") + StaffSteps::kNoAccountRight, "p01", false},
        {"a new operator", false, [&] { return saveNew(QStringLiteral("p05"), true, sales, {QStringLiteral("销售部")}); },
         StaffSteps::kNoAccountRight, "p05", false},
        {"with the right, the editor clears the operator beyond", true, editor("m01", false), saved, "m01", false},
        {"ticked again, his old departments are beyond the clerk's", true, editor("m01", true), beyond, "m01", false},
        {"nor in the batch", true, batch("m01", true), QStringLiteral("m01：") + beyond, "m01", false},
        {"a person within his scope ticked", true, editor("p01", true), saved, "p01", true},
        {"and cleared in the batch", true, batch("p01", false), QString(), "p01", false},
        {"the operator within deleted", true, removed("m02"), QString(), "m02", false},
        {"a new code with a bar", true, [&] { return saveNew(QStringLiteral("k|01"), true, sales, {QStringLiteral("销售部")}); },
         bar.arg(QStringLiteral("k|01")) + QStringLiteral("！"), "k|01", false},
        {"an imported code with a bar", true, imported("k|01"), QStringLiteral("第2行：") + bar.arg(QStringLiteral("k|01")), "k|01", false},
        {"a code with a bar from before, ticked in the editor", true, editor("k|02", true),
         bar.arg(QStringLiteral("k|02")) + QStringLiteral("！"), "k|02", false},
        {"and in the batch", true, batch("k|02", true), QStringLiteral("k|02：") + bar.arg(QStringLiteral("k|02")) + QStringLiteral("！"),
         "k|02", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mayAssign) dm->RightSet.insert(int(Right::RightsAssignment));
        else dm->RightSet.remove(int(Right::RightsAssignment));
        messages->clear();
        EXPECT_EQ(c.run(), c.answer);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = :c"), {{QStringLiteral(":c"), QString::fromUtf8(c.code)}}),
                  c.accountAfter ? 1 : 0);
    }
    // what was refused left the persons as they were: m01's departments and right stay his,
    // and no person of a code with a bar was made
    EXPECT_EQ(sorted(StaffSteps::readScopes(QStringLiteral("m01")).departments), sorted({works, money}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE C_code IN ('k|01', 'p05')")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT FlagInt & 1 FROM DepartPeson WHERE C_code = 'k|02'")), 0);
}

// Two workstations on one person: an editor writes only what its clerk changed, and refuses
// what changed under it meanwhile — a scope narrowed elsewhere is not widened back, an account
// made elsewhere is not deleted, one removed elsewhere is not made again, and a person deleted
// elsewhere gets no account and no scope row. Two saves of one person's scopes at once: the
// second waits, then finds the rows it read gone and refuses.
TEST_F(StaffAccessTest, AStaleEditorWritesNothingOverAnotherWorkstation)
{
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const int works = department(QStringLiteral("02"), QStringLiteral("生产部"));
    const int stores = department(QStringLiteral("03"), QStringLiteral("仓储部"));
    for (const char* code : {"p01", "p02", "p03"}) person(QString::fromLatin1(code), QStringLiteral("孙某"), sales);
    sql(QStringLiteral("UPDATE DepartPeson SET FlagInt = 1 WHERE C_code = 'p01'"));
    sql(QStringLiteral("INSERT INTO z_sys_user (C_userid, C_username, pwd) VALUES ('p01', '孙某', 'x')"));
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('p01', :s, 0), ('p01', :w, 0)"),
        {{QStringLiteral(":s"), sales}, {QStringLiteral(":w"), works}});
    loginAdmin();
    auto other = otherWorkstation();
    const Workstation elsewhere = operatorOn(*other, QStringLiteral("admin"));
    const auto departsOf = [&](const char* code) { return sorted(StaffSteps::readScopes(QString::fromLatin1(code)).departments); };

    // narrowed elsewhere while the editor is open: its save of a name leaves the scope narrow
    auto a = opened(QStringLiteral("p01"));
    StaffScopes narrow = StaffSteps::readScopes(QStringLiteral("p01"));
    narrow.departments = {sales};
    ASSERT_TRUE(StaffSteps::writeScopes(QStringLiteral("p01"), StaffSteps::readScopes(QStringLiteral("p01")), narrow, true, elsewhere).ok());
    a->C_name->setText(QStringLiteral("孙二"));
    a->btnSave2->click();
    EXPECT_EQ(messages->last(), QStringLiteral("数据保存成功!"));
    EXPECT_EQ(departsOf("p01"), QList<int>{sales});
    // and a tick on the rows it read, which moved meanwhile, is refused
    a = opened(QStringLiteral("p01"));
    tick(a->DepartmentOper, QStringLiteral("仓储部"));
    ASSERT_TRUE(StaffSteps::writeScopes(QStringLiteral("p01"), narrow, StaffScopes{.departments = {sales, works}}, true, elsewhere).ok());
    a->btnSave2->click();
    EXPECT_EQ(messages->last(), QStringLiteral("管辖部门已被其他操作员修改，请关闭后重新打开再修改！"));
    EXPECT_EQ(departsOf("p01"), sorted({sales, works}));

    // an account made elsewhere is not deleted, one removed elsewhere is not made again
    a = opened(QStringLiteral("p02"));
    StaffSeen seen = StaffSteps::readAccess(QStringLiteral("p02"));
    ASSERT_TRUE(StaffSteps::writeAccount(QStringLiteral("p02"), QStringLiteral("孙某"), seen, true, elsewhere).ok());
    a->C_addtel->setText(QStringLiteral("13900000002"));
    a->btnSave2->click();
    EXPECT_EQ(messages->last(), StaffSteps::kPersonChanged);
    a = opened(QStringLiteral("p01"));
    ASSERT_TRUE(RightsSteps::DeleteOperator(QStringLiteral("p01"), elsewhere).ok());
    a->C_addtel->setText(QStringLiteral("13900000001"));
    a->btnSave2->click();
    EXPECT_EQ(messages->last(), StaffSteps::kPersonChanged);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid IN ('p01', 'p02')")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT C_userid FROM z_sys_user WHERE C_userid IN ('p01', 'p02')")).toString(), QStringLiteral("p02"));

    // deleted elsewhere: neither the editor nor the batch gives him an account or a scope row
    a = opened(QStringLiteral("p03"));
    ASSERT_TRUE(StaffSteps::removePerson(QStringLiteral("p03"), QStringLiteral("admin"), *other).ok());
    a->Checkczy->setChecked(true);
    tick(a->DepartmentOper, QStringLiteral("销售部"));
    a->btnSave2->click();
    EXPECT_EQ(messages->last(), StaffSteps::kPersonGone);
    EXPECT_EQ(batchOperator({QStringLiteral("p02"), QStringLiteral("p03")}, true), QStringLiteral("人员已不存在：p03，未作修改，请重新选择人员！"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE C_userid = 'p03' OR C_userid = ''")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataGuanxia WHERE C_code = 'p03'")), 0);

    // two saves from one read at once: the second waits for the person, then refuses
    const StaffScopes read = StaffSteps::readScopes(QStringLiteral("p01"));
    StaffScopes plusStores = read, withoutSales = read;
    plusStores.departments << stores;
    withoutSales.departments.removeAll(sales);
    auto wa = otherWorkstation(QStringLiteral("wsA")), wb = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations race;
    const auto [first, second] = race.run(
        race.heldOpen(*wa, [&] { return StaffSteps::writeScopes(QStringLiteral("p01"), read, plusStores, true, operatorOn(*wa, QStringLiteral("admin"))); }),
        [&] { return StaffSteps::writeScopes(QStringLiteral("p01"), read, withoutSales, true, operatorOn(*wb, QStringLiteral("admin"))); });
    EXPECT_TRUE(race.secondWaited());
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_EQ(second.answer, QStringLiteral("管辖部门已被其他操作员修改，请关闭后重新打开再修改！"));
    EXPECT_EQ(departsOf("p01"), sorted({sales, works, stores}));
}

// 基本工资 and 其他补贴 are money boxes that keep every key: what is no amount is refused by
// the box's name with the focus on it and nothing saved (a digits-only filter turned "1.2.3"
// into 123 and "-5" into 5). A new person saved with 保存|关闭 closes without asking again.
TEST_F(StaffAccessTest, TheWageBoxesRefuseWhatIsNoAmountByName)
{
    const int sales = department(QStringLiteral("01"), QStringLiteral("销售部"));
    loginAdmin();
    struct Case {
        const char* box;
        const char* typed;
        const char* refusal;
    };
    const Case cases[] = {
        {"BasicSalary", "1.2.3", "基本工资输入错误！"},
        {"BasicSalary", "7.12345", "基本工资输入错误！（小数点后最多4位数字）"},
        {"BasicSalary", "-5", "基本工资不能为负数！"},
        {"OntherM", "1.2.3", "其他补贴输入错误！"},
        {"OntherM", "-5", "其他补贴不能为负数！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        TFrmPensonInfo f;
        f.setMode(EditMode::New);
        f.setDepartment(sales);
        open(f);
        f.C_code->setText(QStringLiteral("w01"));
        f.C_name->setText(QStringLiteral("周工"));
        auto* box = f.findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        f.btnSave2->click();
        EXPECT_EQ(messages->last(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(f.focusWidget(), box);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE C_code = 'w01'")), 0);
    }
    TFrmPensonInfo f;
    f.setMode(EditMode::New);
    f.setDepartment(sales);
    open(f);
    f.C_code->setText(QStringLiteral("w01"));
    f.C_name->setText(QStringLiteral("周工"));
    f.BasicSalary->setFocus();
    QTest::keyClicks(f.BasicSalary, QStringLiteral("3600.5"));
    messages->clear();
    f.btnSave->click();
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("数据保存成功!")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT BasicSalary::text FROM DepartPeson WHERE C_code = 'w01'")).toString(), QStringLiteral("3600.5000"));
}
