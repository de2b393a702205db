// "在线终端": the connections of this catalog, ending another workstation's connection and
// never the program's own; "可用终端": the allowed computers in their four modes.
#include "AdminFixture.h"

#include "admin/ConnectionSteps.h"
#include "admin/FrmZhongduan.h"
#include "admin/FrmZhongduanQx.h"
#include "admin/WorkstationSteps.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Opens a further session on the test database, as another workstation would. The application name
// carries the computer after the @, and a given user replaces the one in the settings. The caller
// owns the connection, and destroying it ends the session. A failed open is reported, but the
// connection is still returned.
std::unique_ptr<Connection> connectAs(const QString& appName, const QString& user = QString())
{
    auto c = std::make_unique<Connection>(QStringLiteral("second"));
    ConnectionSettings s = testsupport::TestDatabase::instance().settings();
    s.applicationName = appName;
    if (!user.isEmpty()) s.user = user;
    QString error;
    EXPECT_TRUE(c->open(s, &error)) << error.toStdString();
    return c;
}

// The server's process id for this session, the same number the list shows as spid.
int pidOf(Connection& c) { return c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(); }

// The connection still answers.
bool alive(Connection& c)
{
    // The client notices that its session was ended only when it next uses it, so a real query is
    // sent. Only DbError counts as dead; other exceptions go through.
    try {
        c.scalar(QStringLiteral("SELECT 1"));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

class WorkstationsTest : public AdminTest {};

TEST_F(WorkstationsTest, ListShowsThisCatalogsConnectionsAndEndsAnotherOne)
{
    // 101050 without 104050: op1 can be shown the connections but may not end one.
    addOperatorWith(QStringLiteral("op1"), {100000, 101050});
    loginAs(QStringLiteral("op1"));
    auto other = connectAs(QStringLiteral("Velmor@PC-02"));
    // Asked while the session lives; once it is ended it can no longer tell its id.
    const int otherPid = pidOf(*other);
    const int ownPid = pidOf(db());

    DataSet list;
    list.open(ConnectionSteps::ListSql());
    EXPECT_GE(list.findRow(QStringLiteral("spid"), ownPid), 0);
    const int row = list.findRow(QStringLiteral("spid"), otherPid);
    // ASSERT, because the row is used as an index on the next line.
    ASSERT_GE(row, 0);
    // The computer is the part of the application name after the @.
    EXPECT_EQ(list.value(row, QStringLiteral("hostName")).toString(), QStringLiteral("PC-02"));
    // only sessions of this catalog
    auto elsewhere = std::make_unique<Connection>(QStringLiteral("elsewhere"));
    // A session on the same server but in the database postgres. The list is opened again after it
    // connects, so that its absence means it was filtered out and not that it came too late.
    ASSERT_TRUE(elsewhere->open(testsupport::serverSettings(QStringLiteral("postgres"))));
    list.open(ConnectionSteps::ListSql());
    EXPECT_LT(list.findRow(QStringLiteral("spid"), pidOf(*elsewhere)), 0);
    // Checks every listed row against the server's own view, not just the two sessions the test
    // knows.
    for (int r = 0; r < list.recordCount(); ++r)
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = :p AND datname = current_database()"),
                        {{QStringLiteral(":p"), list.value(r, QStringLiteral("spid"))}}),
                  1);
    elsewhere.reset();

    // without right 104050 nothing is ended
    EXPECT_EQ(ConnectionSteps::Terminate(otherPid, Workstation::program()).message(), ConnectionSteps::kNoDeleteRight);
    EXPECT_TRUE(alive(*other));

    addOperatorWith(QStringLiteral("op2"), {100000, 101050, 104000, 104050});
    loginAs(QStringLiteral("op2"));
    // op2 has the right to end connections, so this refusal comes from the rule about the
    // program's own session.
    EXPECT_EQ(ConnectionSteps::Terminate(pidOf(db()), Workstation::program()).message(), ConnectionSteps::kOwnConnection);
    EXPECT_TRUE(alive(db()));
    // No session has a negative id, so this stands for a row that is no longer there.
    EXPECT_EQ(ConnectionSteps::Terminate(-5, Workstation::program()).message(), ConnectionSteps::kNotListed);

    EXPECT_TRUE(ConnectionSteps::Terminate(otherPid, Workstation::program()).ok());
    EXPECT_FALSE(alive(*other));
    EXPECT_TRUE(alive(db()));
    // The exact list shows that the three refused attempts left no entry. The one entry names the
    // process id and the computer.
    EXPECT_EQ(logRemarks(QStringLiteral("在线终端")), QStringList{QStringLiteral("结束连接：%1 PC-02").arg(otherPid)});
}

TEST_F(WorkstationsTest, ServerRefusalIsToldPlainly)
{
    loginAdmin();
    // Roles belong to the whole server and not to one database, so the process id keeps test runs
    // at the same time apart. A leftover with the same name is dropped first. The name goes in as
    // text because SQL takes no parameter for an identifier.
    const QString role = QStringLiteral("brixel_weak_%1").arg(QCoreApplication::applicationPid());
    sql(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    sql(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    {
        auto weak = connectAs(QStringLiteral("Velmor@PC-03"), role);
        // a role without pg_signal_backend may not end the superuser's session
        Workstation ws = Workstation::program();
        // The step runs as the admin but over the weak role's session. The program's own right
        // check therefore passes, the target is not the step's own connection, and the refusal can
        // come only from the server.
        ws.db = weak.get();
        const StepResult r = ConnectionSteps::Terminate(pidOf(db()), ws);
        // The server's error comes back as a plain message, and both sessions go on working.
        EXPECT_EQ(r.message(), ConnectionSteps::kServerRefused);
        EXPECT_TRUE(alive(db()));
        EXPECT_TRUE(alive(*weak));
    }
    // Dropped after the block, when the role's session is already closed.
    sql(QStringLiteral("DROP ROLE %1").arg(role));
}

TEST_F(WorkstationsTest, ConnectionDialogAsksAndReports)
{
    addOperatorWith(QStringLiteral("op1"), {100000, 101050});
    loginAs(QStringLiteral("op1"));
    {
        TFrmZhongduan f;
        f.show();
        // The program's own session is listed at the least; the server may hold others.
        EXPECT_GE(f.ADOQuery1->recordCount(), 1);
        EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计:") + QString::number(f.ADOQuery1->recordCount()));
        // op1 lacks 104020; op2 below has it and finds the export enabled.
        EXPECT_FALSE(f.BtnExport->isEnabled());
        EXPECT_FALSE(f.BtnSearch->isVisible());
        f.BtnDelete->trigger();
        EXPECT_EQ(messages->last(), ConnectionSteps::kNoDeleteRight);
        EXPECT_EQ(messages->entries().last().caption, QStringLiteral("系统提示"));
        f.close();
    }
    addOperatorWith(QStringLiteral("op2"), {100000, 101050, 104020, 104050});
    loginAs(QStringLiteral("op2"));
    TFrmZhongduan f;
    f.show();
    EXPECT_TRUE(f.BtnExport->isEnabled());
    // The delete button works on the current row, so the row is placed first; here it is the
    // program's own session.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("spid"), pidOf(db())));
    // Emptied so that the two entries counted next belong to this one click: the question, taken
    // as Yes, and then the refusal.
    messages->clear();
    f.BtnDelete->trigger();
    ASSERT_EQ(messages->entries().size(), 2);
    EXPECT_EQ(messages->entries()[0].text, QStringLiteral("您是否确定要删除该用户的登录信息？"));
    EXPECT_EQ(messages->entries()[0].caption, QStringLiteral("询问"));
    EXPECT_EQ(messages->last(), ConnectionSteps::kOwnConnection);

    auto other = connectAs(QStringLiteral("Velmor@PC-04"));
    // This session began after the list was read, so it can be located only after a refresh.
    f.BtnRefresh->trigger();
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("spid"), pidOf(*other)));
    const int before = f.ADOQuery1->recordCount();
    f.BtnDelete->trigger();
    EXPECT_EQ(messages->last(), ConnectionSteps::kDone);
    EXPECT_FALSE(alive(*other));
    // No refresh is triggered here: the form itself has to bring its list up to date after ending
    // the session.
    EXPECT_EQ(f.ADOQuery1->recordCount(), before - 1);
    f.close();
}

TEST_F(WorkstationsTest, AllowedWorkstationsRefuseBlankAndDuplicateNames)
{
    addOperatorWith(QStringLiteral("op1"), {100000, 101060});
    loginAs(QStringLiteral("op1"));
    using WorkstationSteps::AllowedComputer;
    // Id 0 asks for a new row, and the result carries the id it was given. The blanks around the
    // name are cut off, and the empty notes are stored as NULL, as the two queries below show.
    const Result<int> saved = WorkstationSteps::Save(
        AllowedComputer{0, QStringLiteral(" PC-01 "), QStringLiteral("10.0.0.1"), QStringLiteral("op1"), QString()}, Workstation::program());
    ASSERT_TRUE(saved.ok());
    const int first = *saved;
    EXPECT_EQ(scalar(QStringLiteral("SELECT Zhongduan FROM UserSysOk WHERE SyRecnum = :r"), {{QStringLiteral(":r"), first}}).toString(), QStringLiteral("PC-01"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Notes IS NULL FROM UserSysOk WHERE SyRecnum = :r"), {{QStringLiteral(":r"), first}}).toBool());

    // An empty message means the save went through, which only the name with the quote does. The
    // address cases share PC-05 without clashing, because none of them is saved. Full-width digits
    // are refused although Unicode counts them as digits.
    const struct {
        const char* name;
        AllowedComputer w;
        QString message;
    } refusals[] = {
        {"blank name", AllowedComputer{0, QStringLiteral("   "), {}, {}, {}}, WorkstationSteps::kNameBlank},
        {"same name", AllowedComputer{0, QStringLiteral("PC-01"), {}, {}, {}}, WorkstationSteps::kDuplicate},
        {"same name in other letters", AllowedComputer{0, QStringLiteral("pc-01"), {}, {}, {}}, WorkstationSteps::kDuplicate},
        {"a quote is only a character", AllowedComputer{0, QStringLiteral("PC-01' OR '1'='1"), {}, {}, {}}, QString()},
        {"letters in the address", AllowedComputer{0, QStringLiteral("PC-05"), QStringLiteral("192.16a8.x0.1"), {}, {}},
         WorkstationSteps::kBadAddress.arg(QStringLiteral("192.16a8.x0.1"))},
        {"a part past 255", AllowedComputer{0, QStringLiteral("PC-05"), QStringLiteral("10.0.0.256"), {}, {}},
         WorkstationSteps::kBadAddress.arg(QStringLiteral("10.0.0.256"))},
        {"three parts", AllowedComputer{0, QStringLiteral("PC-05"), QStringLiteral("10.0.1"), {}, {}},
         WorkstationSteps::kBadAddress.arg(QStringLiteral("10.0.1"))},
        {"full-width digits", AllowedComputer{0, QStringLiteral("PC-05"), QStringLiteral("１０.0.0.1"), {}, {}},
         WorkstationSteps::kBadAddress.arg(QStringLiteral("１０.0.0.1"))},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const Result<int> s = WorkstationSteps::Save(r.w, Workstation::program());
        EXPECT_EQ(s.message(), r.message);
    }
    // PC-01 and the name with the quote; none of the refusals left a row.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM UserSysOk")), 2);
    // a changed row keeps its own name; it may not take another row's
    EXPECT_TRUE(WorkstationSteps::Save(AllowedComputer{first, QStringLiteral("PC-01"), QStringLiteral("10.0.0.9"), QStringLiteral("op1"), QStringLiteral("前台")}, Workstation::program()).ok());
    // The same id with the other row's name: the duplicate check skips only the row being changed.
    EXPECT_EQ(WorkstationSteps::Save(AllowedComputer{first, QStringLiteral("PC-01' OR '1'='1"), {}, {}, {}}, Workstation::program()).message(), WorkstationSteps::kDuplicate);
    // The refused save carried an empty address, so the old one still standing shows that nothing
    // was written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT IP FROM UserSysOk WHERE SyRecnum = :r"), {{QStringLiteral(":r"), first}}).toString(), QStringLiteral("10.0.0.9"));

    // the login check reads what was kept
    sql(QStringLiteral("UPDATE UserSysOk SET Zhongduan = :z WHERE SyRecnum = :r"),
        {{QStringLiteral(":z"), GetLocalComputerName()}, {QStringLiteral(":r"), first}});
    // Turns the computer check on. The row belongs to op1, so op1 may log in here, while op2 has
    // no row for this computer and is refused.
    dm->SysParams[int(SysParam::WorkstationCheck)] = 1;
    EXPECT_TRUE(CheckTerminalLogin(QStringLiteral("op1")).ok());
    EXPECT_TRUE(CheckTerminalLogin(QStringLiteral("op2")).refused());

    EXPECT_TRUE(WorkstationSteps::Remove(first, Workstation::program()).ok());
    // The second removal finds no row and says so instead of reporting success.
    EXPECT_EQ(WorkstationSteps::Remove(first, Workstation::program()).message(), WorkstationSteps::kGone);

    addOperatorWith(QStringLiteral("op3"), {100000});
    loginAs(QStringLiteral("op3"));
    // The name is valid and free, so only the lack of 101060 can refuse it.
    EXPECT_EQ(WorkstationSteps::Save(AllowedComputer{0, QStringLiteral("PC-09"), {}, {}, {}}, Workstation::program()).message(), WorkstationSteps::kNoRight);
}

TEST_F(WorkstationsTest, AllowedWorkstationsDialogModes)
{
    addOperatorWith(QStringLiteral("op1"), {100000, 101060});
    loginAs(QStringLiteral("op1"));
    // Inserted before the form is shown, so that its first reading of the list has one row.
    sql(QStringLiteral("INSERT INTO UserSysOk (Zhongduan, IP) VALUES ('PC-01', '10.0.0.1')"));
    TFrmZhongduanQx f;
    f.show();
    using Mode = TFrmZhongduanQx::Mode;
    // One digit for each control, 1 for usable: edit, delete, new, save, cancel, the list, and the
    // name box being writable. 0010010 thus means that only new and the list can be used.
    auto states = [&f] {
        return QString::fromLatin1("%1%2%3%4%5%6%7")
            .arg(f.BtnEdit->isEnabled())
            .arg(f.BtnDelete->isEnabled())
            .arg(f.BtnNew->isEnabled())
            .arg(f.BtnSave->isEnabled())
            .arg(f.BtnCancel->isEnabled())
            .arg(f.DBGrid1->isEnabled())
            .arg(!f.EdZhongduan->isReadOnly());
    };
    EXPECT_EQ(f.mode(), Mode::Browse);
    EXPECT_EQ(states(), QStringLiteral("0010010"));
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);

    // a double click shows the row
    Q_EMIT f.DBGrid1->rowDoubleClicked(0);
    EXPECT_EQ(f.mode(), Mode::ShowRow);
    // Showing a row adds edit and delete, but the name box stays read-only.
    EXPECT_EQ(states(), QStringLiteral("1110010"));
    EXPECT_EQ(f.EdZhongduan->text(), QStringLiteral("PC-01"));
    EXPECT_EQ(f.EdIP->text(), QStringLiteral("10.0.0.1"));

    f.BtnNew->click();
    EXPECT_EQ(f.mode(), Mode::New);
    // While a new row is typed the list is locked, so the current row cannot be changed under the
    // boxes. The new button itself stays enabled.
    EXPECT_EQ(states(), QStringLiteral("0011101"));
    EXPECT_TRUE(f.EdZhongduan->text().isEmpty());
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);   // the new row stands in the list
    // the address keeps every key typed; one that is no address is refused by its box
    f.EdZhongduan->setText(QStringLiteral("PC-02"));
    f.EdIP->setFocus();
    // Sent as key presses, because setText would pass by any validator on the box and would not
    // show whether a key is swallowed.
    QTest::keyClicks(f.EdIP, QStringLiteral("192.16a8.x0.1"));
    EXPECT_EQ(f.EdIP->text(), QStringLiteral("192.16a8.x0.1"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), WorkstationSteps::kBadAddress.arg(QStringLiteral("192.16a8.x0.1")));
    // A refused save keeps the mode and the typed text and puts the cursor in the box at fault, so
    // the user can correct it there.
    EXPECT_EQ(f.focusWidget(), f.EdIP);
    EXPECT_EQ(f.mode(), Mode::New);
    EXPECT_EQ(f.EdIP->text(), QStringLiteral("192.16a8.x0.1"));
    f.EdIP->setText(QStringLiteral("192.168.0.1"));
    // The address is valid by now, so the name alone causes the refusal; it differs from PC-01
    // only in case.
    f.EdZhongduan->setText(QStringLiteral("pc-01"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), WorkstationSteps::kDuplicate);
    EXPECT_EQ(f.mode(), Mode::New);
    f.EdZhongduan->setText(QStringLiteral("PC-02"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), WorkstationSteps::kSaved);
    EXPECT_EQ(f.mode(), Mode::Browse);
    // Still two rows: the unsaved line has become the stored one and is not listed beside it.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM UserSysOk WHERE Zhongduan = 'PC-02' AND IP = '192.168.0.1'")), 1);

    // "取消" drops a new row that was never saved
    f.BtnNew->click();
    f.EdZhongduan->setText(QStringLiteral("PC-03"));
    f.BtnCancel->click();
    EXPECT_EQ(f.mode(), Mode::Browse);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);

    // edit keeps the row's own name
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("Zhongduan"), QStringLiteral("PC-01")));
    Q_EMIT f.DBGrid1->rowDoubleClicked(f.ADOQuery1->currentRow());
    f.BtnEdit->click();
    EXPECT_EQ(f.mode(), Mode::Edit);
    // Unlike the mode for a new row, editing turns the new button off as well.
    EXPECT_EQ(states(), QStringLiteral("0001101"));
    f.EdNotes->setText(QStringLiteral("财务室"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), WorkstationSteps::kSaved);
    // Saved under its unchanged name, so the row did not count as a duplicate of itself.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM UserSysOk WHERE Zhongduan = 'PC-01' AND Notes = '财务室'")), 1);

    // delete the shown row after the question
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("Zhongduan"), QStringLiteral("PC-02")));
    Q_EMIT f.DBGrid1->rowDoubleClicked(f.ADOQuery1->currentRow());
    f.BtnDelete->click();
    // The question before it is taken as Yes, and the last message reports the deletion.
    EXPECT_EQ(messages->last(), WorkstationSteps::kDeleted);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM UserSysOk")), 1);
    // The shown row is gone, so the form has to leave ShowRow, where edit and delete would have no
    // row to work on.
    EXPECT_EQ(f.mode(), Mode::Browse);
    f.close();
}
