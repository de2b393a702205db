// The operation-log viewer: its conditions, the size check, deleting and clearing, the query
// dialog with its pick list, and the input box the editors share.
#include "AdminFixture.h"

#include "admin/FrmInsert.h"
#include "admin/Frm_syslog_query.h"
#include "admin/SysLogSteps.h"
#include "admin/frm_select.h"
#include "admin/FrmZhongduan.h"
#include "admin/FrmZhongduanQx.h"
#include "admin/frmOperPower.h"
#include "admin/frm_changepwd.h"
#include "admin/frm_syslog.h"
#include "ui/FormKit.h"
#include "db/DataSet.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Takes minutes at the finest, and the text must match the pattern exactly, or the result is an
// invalid QDateTime.
QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm")); }

} // namespace

class SysLogViewerTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // op1 holds the rights the viewer tests work with. op2 has only 100000, so the deleting
        // steps can be tried against a refusal.
        addOperatorWith(QStringLiteral("op1"), {100000, 101010, 104020});
        addOperatorWith(QStringLiteral("op2"), {100000});
        loginAs(QStringLiteral("op1"));
        // Emptied after the accounts and the login are set up, so that the four rows below are the
        // whole table whatever those steps logged. The counts in the tests rest on this.
        sql(QStringLiteral("DELETE FROM z_sys_log"));
        // ghost has no account: his rows are not listed
        sql(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks, dt_date) VALUES "
                           "('op1', '销售', '新增销售单 XS001', '2024-03-01 09:00'), "
                           "('op1', '库房', '审核 100%完成', '2024-03-01 15:00'), "
                           "('op2', '销售', '删除销售单 XS001', '2024-03-02 10:00'), "
                           "('ghost', '销售', '新增销售单 XS009', '2024-03-01 11:00')"));
    }
    // The remarks the filter lists, in the list's order.
    QStringList listed(const SysLogSteps::Filter& f)
    {
        // Runs the filter's own SQL and parameters without a form, so a wrong result here points
        // to the query and not to the viewer.
        const ListQuery q = SysLogSteps::ListFor(f);
        DataSet ds;
        ds.open(q.sql(), q.params());
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.value(r, QStringLiteral("c_remarks")).toString();
        return out;
    }
    // The default range takes in all of the fixture's 2024 rows, so a case that leaves it alone is
    // narrowed by its operator or text only.
    SysLogSteps::Filter filter(const QString& code, const QString& remark, const char* from = "2024-01-01 00:00",
                               const char* to = "2024-12-31 00:00")
    {
        return SysLogSteps::Filter{true, code, remark, at(from), at(to)};
    }
    // One INSERT over generate_series adds n rows quickly. They belong to op2, who has an account,
    // so each of them is listed; the date is left to the table.
    void addRows(int n)
    {
        sql(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) SELECT 'op2', '测试', 'r' || g FROM generate_series(1, :n) g"),
            {{QStringLiteral(":n"), n}});
    }
};

TEST_F(SysLogViewerTest, ConditionsAreValuesAndNarrowTheList)
{
    // By time a is 03-01 09:00, b is 03-01 15:00 and c is 03-02 10:00, so newest first reads c, b,
    // a.
    const QString a = QStringLiteral("新增销售单 XS001"), b = QStringLiteral("审核 100%完成"), c = QStringLiteral("删除销售单 XS001");
    // As LIKE wildcards % and _ would match every remark; as characters % is found only in b and _
    // nowhere. The range 10:00 to 16:00 drops a at 09:00, and ghost's row at 11:00 lies inside it
    // but stays unlisted. In the last case xs001 finds XS001 in other letters, and op1 leaves out
    // c.
    const struct {
        const char* name;
        SysLogSteps::Filter f;
        QStringList rows;
    } cases[] = {
        {"no conditions: every operator's rows, newest first", SysLogSteps::Filter(), {c, b, a}},
        {"one operator", filter(QStringLiteral("op1"), QString()), {b, a}},
        {"operation text", filter(QString(), QStringLiteral("销售单")), {c, a}},
        {"a typed % is a character", filter(QString(), QStringLiteral("%")), {b}},
        {"a typed _ is a character", filter(QString(), QStringLiteral("_")), {}},
        {"a quote is a character", filter(QString(), QStringLiteral("' OR '1'='1")), {}},
        {"one day covers only the time between the two times", filter(QString(), QString(), "2024-03-01 10:00", "2024-03-01 16:00"), {b}},
        {"all conditions together", filter(QStringLiteral("op1"), QStringLiteral("xs001"), "2024-03-01 00:00", "2024-03-03 00:00"), {a}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(listed(t.f), t.rows);
    }
    // the operator box names an operator by code or name; a text that names nobody adds no
    // operator condition
    EXPECT_EQ(SysLogSteps::OperatorCodeFor(QStringLiteral("员工op2")), QStringLiteral("op2"));
    // The code is matched without regard to case and comes back as it is stored, not as it was
    // typed.
    EXPECT_EQ(SysLogSteps::OperatorCodeFor(QStringLiteral("OP1")), QStringLiteral("op1"));
    const QString nobody = SysLogSteps::OperatorCodeFor(QStringLiteral("nobody"));
    EXPECT_TRUE(nobody.isEmpty());
    // An unknown operator gives an empty code, which widens the list to everyone instead of
    // emptying it.
    EXPECT_EQ(listed(filter(nobody, QString())), (QStringList{c, b, a}));
}

TEST_F(SysLogViewerTest, SizeCheckAsksAboveTenThousandRows)
{
    // The fixture's 4 rows and kWarnRows - 4 new ones make exactly the limit, which must not yet
    // raise the question.
    addRows(SysLogSteps::kWarnRows - 4);   // exactly 10000 rows
    {
        Tfrm_syslog f;
        f.show();
        EXPECT_TRUE(messages->entries().isEmpty());
        EXPECT_EQ(f.ADOQuery1->recordCount(), SysLogSteps::kWarnRows - 1);   // ghost's row is not listed
        f.close();
    }
    addRows(1);
    // This answer serves the next question only. The third viewer's question finds none prepared
    // and is taken as Yes.
    messages->answer(MsgResult::No);
    {
        Tfrm_syslog f;
        f.show();
        // One entry in all: the first viewer asked nothing, and this one asked once.
        ASSERT_EQ(messages->entries().size(), 1);
        EXPECT_EQ(messages->last(), QStringLiteral("系统日志已经超过10000  条，需要清除吗?"));
        EXPECT_EQ(messages->entries()[0].caption, QStringLiteral("询问"));
        f.close();
    }
    // No keeps every row: the 10000 and the one added since.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log")), SysLogSteps::kWarnRows + 1);
    {
        Tfrm_syslog f;
        f.show();   // answered Yes
        // The entry about the clearing is the one row left, so it has to be written after the rows
        // are deleted. The list is read after that too, and shows it.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log")), 1);
        EXPECT_EQ(logRemarks(QStringLiteral("系统日志管理")), QStringList{QStringLiteral("清除所有的日志信息")});
        EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
        f.close();
    }
    // the viewer keeps no visits of its own
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '系统日志'")), 0);
}

TEST_F(SysLogViewerTest, DeleteSelectedAndClearAll)
{
    Tfrm_syslog f;
    f.show();
    // Three of the four rows, because ghost's is not listed.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
    EXPECT_TRUE(f.BtnClear->isEnabled());
    EXPECT_TRUE(f.BtnExport->isEnabled());
    EXPECT_FALSE(f.BtnDelete->isEnabled());

    // a click in a cell enables "删除"; without a selection it asks nothing
    Q_EMIT f.DBGrid1->clicked(f.ADOQuery1->index(0, 0));
    ASSERT_TRUE(f.BtnDelete->isEnabled());
    // The button stays enabled when the selection goes, so the action itself has to notice that no
    // row is selected and stop before its question.
    f.DBGrid1->clearSelection();
    f.BtnDelete->trigger();
    EXPECT_TRUE(messages->entries().isEmpty());

    // two rows selected with Ctrl
    QItemSelectionModel* sel = f.DBGrid1->selectionModel();
    // Select without Clear adds to the selection, as Ctrl does. Rows 0 and 2 are the newest and
    // the oldest entry, with the one about 100% between them, so deleting a whole range instead of
    // the selected rows would show.
    sel->select(f.ADOQuery1->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(f.ADOQuery1->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.BtnDelete->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("您确定要删除您选定的日志信息吗?"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks IN ('删除销售单 XS001', '新增销售单 XS001')")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = '审核 100%完成'")), 1);
    // Two deleted rows leave a single entry, since the deletion is logged once as a whole.
    EXPECT_EQ(logRemarks(QStringLiteral("系统日志管理")), QStringList{QStringLiteral("删除选定的日志信息")});

    // clearing leaves the one entry that tells of it, and closes the list
    f.BtnClear->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("您确定要清除所有的日志信息吗?"));
    // Clearing empties the whole table, not just the listed rows: ghost's row and the entry about
    // the earlier deletion go as well.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log")), 1);
    EXPECT_EQ(logRemarks(QStringLiteral("系统日志管理")), QStringList{QStringLiteral("清除所有的日志信息")});
    // With the list closed there is nothing to clear or export, so both buttons go off with it.
    EXPECT_FALSE(f.ADOQuery1->isActive());
    EXPECT_FALSE(f.BtnClear->isEnabled());
    EXPECT_FALSE(f.BtnExport->isEnabled());
    f.close();

    // without the log right the steps refuse
    loginAs(QStringLiteral("op2"));
    // The steps check the right themselves and do not rely on a disabled button, so a direct call
    // is refused too.
    EXPECT_EQ(SysLogSteps::ClearAll(Workstation::program()).message(), SysLogSteps::kNoRight);
    EXPECT_EQ(SysLogSteps::DeleteRows({1}, Workstation::program()).message(), SysLogSteps::kNoRight);
    // Still the one entry from the clearing: the refused steps deleted nothing and logged nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log")), 1);
}

TEST_F(SysLogViewerTest, QueryDialogWithItsPickList)
{
    Tfrm_syslog f;
    f.show();
    // The steps answer the modal dialogs in the order they open. The first step's click on BtnPick
    // opens the pick list, so the second step runs while the first is still inside that click.
    testsupport::ModalScript script;
    // the operator from the pick list, a range around the rows
    script.then([](QDialog* d) {
        auto* q = d->findChild<TFrm_syslog_query*>();
        // EXPECT with an early return, because ASSERT cannot be used in a lambda that returns a
        // value.
        EXPECT_NE(q, nullptr);
        if (!q) return int(QDialog::Rejected);
        EXPECT_LE(q->DtpFrom->moment().daysTo(q->DtpTo->moment()), 10);
        EXPECT_EQ(q->DtpFrom->text(), q->DtpFrom->moment().toString(QStringLiteral("yyyy-MM-dd")));
        // The click returns only when the pick list has closed, so the two boxes can be checked
        // right after it.
        q->BtnPick->click();
        EXPECT_EQ(q->EdtOperator->text(), QStringLiteral("员工op2"));
        EXPECT_EQ(q->EdtCode->text(), QStringLiteral("op2"));
        // The range the dialog opens with spans ten days at most and need not reach the rows of
        // March 2024, so it is set by hand.
        q->DtpFrom->setMoment(at("2024-02-01 00:00"));
        q->DtpTo->setMoment(at("2024-04-01 00:00"));
        q->RzBitBtn1->click();
        return q->modalResult();
    });
    script.then([](QDialog* d) {
        auto* s = d->findChild<Tfrm_select*>();
        EXPECT_NE(s, nullptr);
        if (!s) return int(QDialog::Rejected);
        // A line holds the name, a space and the code, and the exact match makes sure the operator
        // stands in the list once.
        const QList<QListWidgetItem*> items = s->ListBox1->findItems(QStringLiteral("员工op2 op2"), Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1);
        if (items.isEmpty()) return int(QDialog::Rejected);
        // Escape without a line does nothing; Enter takes the chosen line
        s->ListBox1->setFocus();
        QTest::keyClick(s->ListBox1, Qt::Key_Escape);
        EXPECT_FALSE(s->isClosed());
        s->ListBox1->setCurrentItem(items.first());
        QTest::keyClick(s->ListBox1, Qt::Key_Return);
        EXPECT_EQ(s->PickedHead, QStringLiteral("员工op2"));
        // The tail keeps the space that parts it from the name, yet the query dialog's code box
        // shows plain op2, so the space is removed on the way there.
        EXPECT_EQ(s->PickedTail, QStringLiteral(" op2"));
        return s->modalResult();
    });
    f.BtnQuery->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    // op2 has one row in the range, the deleted sales order.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.filter().operatorCode, QStringLiteral("op2"));

    // a name typed in the box is looked up at OK; no row tells so and disables "清除"
    script.then([](QDialog* d) {
        auto* q = d->findChild<TFrm_syslog_query*>();
        q->EdtOperator->setText(QStringLiteral("员工op1"));
        q->EdtRemark->setText(QStringLiteral("不存在"));
        // The range holds all the rows, so it is the remark alone that leaves the list empty.
        q->DtpFrom->setMoment(at("2024-02-01 00:00"));
        q->DtpTo->setMoment(at("2024-04-01 00:00"));
        q->RzBitBtn1->click();
        // Checked after the click, because the code for a typed name is filled in only then.
        EXPECT_EQ(q->EdtCode->text(), QStringLiteral("op1"));
        return q->modalResult();
    });
    f.BtnQuery->trigger();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
    EXPECT_EQ(messages->last(), QStringLiteral("没有满足条件的记录！"));
    EXPECT_FALSE(f.BtnClear->isEnabled());

    // "返回" lists the whole log
    script.then([](QDialog* d) {
        // The viewer has to drop its filter although the dialog ends as rejected; the three rows
        // and the inactive filter below show that it does.
        d->findChild<TFrm_syslog_query*>()->RzBitBtn2->click();
        return int(QDialog::Rejected);
    });
    f.BtnQuery->trigger();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 3);
    EXPECT_FALSE(f.filter().active);
    f.close();
}

TEST_F(SysLogViewerTest, TheAdministrationCommandsOpenTheirForms)
{
    testsupport::ModalScript script;

    // every administration command of the main window leads to its form
    loginAdmin();
    for (const char* id : {"N15", "N16", "N55", "N75", "N153"}) {
        const nav::CommandDef* c = nav::FindCommand(QString::fromLatin1(id));
        // ASSERT, because the pointer is dereferenced on the next line.
        ASSERT_NE(c, nullptr) << id;
        EXPECT_TRUE(nav::CommandAvailable(*c)) << id;
    }
    // Only these three are run, each opening a modal dialog that takes one scripted step. N16 and
    // N55 are just looked up and checked for being available.
    for (const char* id : {"N15", "N75", "N153"}) {
        script.then([](QDialog* d) {
            d->show();   // as the dialog's own loop would
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(nav::RunCommand(QString::fromLatin1(id))) << id;
    }
    // The hosts are compared in the order of the commands, so a command that opens another's form
    // fails here.
    EXPECT_EQ(script.seen(),
              (QStringList{QStringLiteral("TfrmOperPower_host"), QStringLiteral("TFrmZhongduan_host"), QStringLiteral("TFrmZhongduanQx_host")}));
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(logRemarks(QStringLiteral("权限设置")).contains(QStringLiteral("进入权限设置")));
    EXPECT_TRUE(logRemarks(QStringLiteral("权限设置")).contains(QStringLiteral("退出权限设置")));

    // every box and button of the forms has its caption for a screen reader
    TfrmOperPower rights;
    Tfrm_changepwd password;
    TFrmZhongduan online;
    TFrmZhongduanQx allowed;
    Tfrm_syslog viewer;
    TFrm_syslog_query query;
    TFrmInsert input;
    // The list of base pointers lets one loop walk seven different form types. A failure names the
    // form and its unlabelled boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{&rights, &password, &online, &allowed, &viewer, &query, &input})
        EXPECT_TRUE(kit::unlabelledInputs(w).isEmpty()) << w->objectName().toStdString() << ": "
                                                       << kit::unlabelledInputs(w).join(QLatin1Char(' ')).toStdString();
}
