// Changing a password: the operator's own change with the old password, the administrator's
// reset, the refusals, the stored hash and the login with the new password.
#include "AdminFixture.h"

#include "admin/PasswordSteps.h"
#include "admin/frm_changepwd.h"
#include "db/DataSet.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/DataGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {


// Returns the position in the query's current order, so an index goes stale once the rows are
// sorted or reloaded. The stored code is trimmed before the comparison, which is case-sensitive;
// -1 means the operator is not listed.
int rowOf(const Tfrm_changepwd& f, const QString& code)
{
    for (int r = 0; r < f.ADOQuery1->recordCount(); ++r)
        if (f.ADOQuery1->value(r, QStringLiteral("c_userid")).toString().trimmed() == code) return r;
    return -1;
}

// Setting the text from code also works on a read-only box, so the reset case can use this too,
// with an empty old password.
void fill(Tfrm_changepwd& f, const QString& old, const QString& pw, const QString& confirm)
{
    f.EdtOldPwd->setText(old);
    f.EdtNewPwd->setText(pw);
    f.EdtConfirmPwd->setText(confirm);
}

} // namespace

class ChangePasswordTest : public AdminTest {
protected:
    // Reads the stored hash straight from the table, because the form's own query does not carry
    // that column.
    QString hashOf(const QString& code)
    {
        return scalar(QStringLiteral("SELECT pwd FROM z_sys_user WHERE C_userid = :c"), {{QStringLiteral(":c"), code}}).toString();
    }
};

TEST_F(ChangePasswordTest, OwnPasswordNeedsTheOldOneAndAMatchingConfirmation)
{
    addOperatorWith(QStringLiteral("op1"), {});
    addOperatorWith(QStringLiteral("op2"), {});
    loginAs(QStringLiteral("op1"), QStringLiteral("pw"));
    // Taken before the first attempt, so that each refusal below can be shown to leave the stored
    // value untouched.
    const QString before = hashOf(QStringLiteral("op1"));

    Tfrm_changepwd f;
    // an ordinary operator sees only his own row
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("c_userid")).toString(), QStringLiteral("op1"));
    EXPECT_FALSE(f.ADOQuery1->hasField(QStringLiteral("pwd")));

    // OK is pressed before a row is chosen on purpose; after ChooseRow this refusal could no
    // longer be reached.
    f.OKClick();
    EXPECT_EQ(messages->last(), PasswordSteps::kChooseOperator);
    f.ChooseRow(0);
    EXPECT_EQ(f.EdtOperator->text(), QStringLiteral("员工op1"));
    EXPECT_FALSE(f.EdtOldPwd->isReadOnly());

    // Each row breaks one rule and keeps the others: "pw" is the right old password, so rows three
    // and four get past that check. In the last row the two blank entries match each other, so
    // only the blank check can refuse them.
    const struct {
        const char *old, *pw, *confirm;
        QString message;
    } refusals[] = {
        {"wrong", "newpass1", "newpass1", PasswordSteps::kOldWrong},
        {"", "newpass1", "newpass1", PasswordSteps::kOldWrong},
        {"pw", "newpass1", "newpass2", PasswordSteps::kMismatch},
        {"pw", "   ", "   ", PasswordSteps::kNewBlank},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.old);
        fill(f, QString::fromUtf8(r.old), QString::fromUtf8(r.pw), QString::fromUtf8(r.confirm));
        f.BtnOK->click();
        EXPECT_EQ(messages->last(), r.message);
        // An argon2id hash carries its own salt, so even storing the same password again would
        // show up here as a change.
        EXPECT_EQ(hashOf(QStringLiteral("op1")), before);
    }

    fill(f, QStringLiteral("pw"), QStringLiteral("neu-Pass 7"), QStringLiteral("neu-Pass 7"));
    f.BtnOK->click();
    EXPECT_EQ(messages->last(), PasswordSteps::kDone);
    EXPECT_TRUE(f.EdtNewPwd->text().isEmpty());
    const QString after = hashOf(QStringLiteral("op1"));
    EXPECT_TRUE(after.startsWith(QStringLiteral("$argon2id$")));
    // Checked by verifying, as two hashes of one password differ and cannot be compared as text.
    EXPECT_TRUE(secrets::verifyPassword(QStringLiteral("neu-Pass 7"), after));
    EXPECT_FALSE(secrets::verifyPassword(QStringLiteral("pw"), after));
    // The whole list is compared: one entry for the successful change, and none for the refused
    // attempts before it.
    EXPECT_EQ(logRemarks(QStringLiteral("修改密码")), QStringList{QStringLiteral("修改操作员密码：op1")});
    // Searches the remarks under every menu, for the plain password as well as for the hash.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks LIKE '%neu-Pass%' OR c_remarks LIKE '%argon%'")), 0);

    // an ordinary operator cannot set another's password, even past the form
    PasswordSteps::Change other{QStringLiteral("op2"), QStringLiteral("pw"), QStringLiteral("x1"), QStringLiteral("x1")};
    // The old password is op2's real one and the confirmation matches, so ownership is the only
    // ground left for refusing.
    EXPECT_EQ(PasswordSteps::ChangePassword(other).message(), PasswordSteps::kNotYours);

    // the login takes the new password and no longer the old one
    EXPECT_EQ(login(QStringLiteral("op1|员工op1"), QStringLiteral("pw")), LoginProcess::Result::WrongPassword);
    EXPECT_EQ(login(QStringLiteral("op1|员工op1"), QStringLiteral("neu-Pass 7")), LoginProcess::Result::Ok);
}

TEST_F(ChangePasswordTest, AdministratorResetsAnotherPasswordWithoutReadingIt)
{
    addOperatorWith(QStringLiteral("op1"), {});
    // DepartID is not given here, so the next statement looks it up by the department code to link
    // op1.
    sql(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('01', '销售部')"));
    sql(QStringLiteral("UPDATE DepartPeson SET DepartID = (SELECT DepartID FROM Department WHERE DepartCode = '01') WHERE C_code = 'op1'"));
    loginAdmin();

    Tfrm_changepwd f;
    const int row = rowOf(f, QStringLiteral("op1"));
    // Stops the test on -1, since the row is used as an index from here on.
    ASSERT_GE(row, 0);
    EXPECT_GE(rowOf(f, QStringLiteral("admin")), 0);
    // Despite its name, c_name holds the department; the operator's own name would be 员工op1.
    EXPECT_EQ(f.ADOQuery1->value(row, QStringLiteral("c_name")).toString(), QStringLiteral("销售部"));
    EXPECT_FALSE(f.ADOQuery1->hasField(QStringLiteral("pwd")));

    f.ChooseRow(row);
    EXPECT_EQ(f.chosenCode(), QStringLiteral("op1"));
    // A locked, empty old-password box marks a reset, which goes through without the old password.
    EXPECT_TRUE(f.EdtOldPwd->isReadOnly());
    EXPECT_TRUE(f.EdtOldPwd->text().isEmpty());
    fill(f, QString(), QStringLiteral("reset-1"), QStringLiteral("reset-1"));
    f.BtnOK->click();
    EXPECT_EQ(messages->last(), PasswordSteps::kDone);
    // The remark begins with 重置 for a reset, where an operator's own change writes 修改, so the log
    // tells the two apart.
    EXPECT_EQ(logRemarks(QStringLiteral("修改密码")), QStringList{QStringLiteral("重置操作员密码：op1")});

    // his own password the administrator changes like everybody else
    f.ChooseRow(rowOf(f, QStringLiteral("admin")));
    // The box was locked for op1 just before, so this also shows that the lock follows the chosen
    // row.
    EXPECT_FALSE(f.EdtOldPwd->isReadOnly());
    fill(f, QStringLiteral("wrong"), QStringLiteral("admin2"), QStringLiteral("admin2"));
    f.BtnOK->click();
    EXPECT_EQ(messages->last(), PasswordSteps::kOldWrong);

    EXPECT_EQ(login(QStringLiteral("op1|员工op1"), QStringLiteral("reset-1")), LoginProcess::Result::Ok);
}

TEST_F(ChangePasswordTest, BoxesTitlesAndTheCommand)
{
    loginAdmin();
    addOperatorWith(QStringLiteral("op1"), {});
    addOperatorWith(QStringLiteral("op2"), {});
    Tfrm_changepwd f;
    // the password boxes take as many characters as the login's box, no more
    f.EdtNewPwd->setFocus();
    // Key events are sent as if typed. The 26 letters overrun the box only while kMaxLength is
    // below 26.
    QTest::keyClicks(f.EdtNewPwd, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(f.EdtNewPwd->text().size(), PasswordSteps::kMaxLength);
    EXPECT_EQ(f.EdtNewPwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.EdtConfirmPwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.EdtOldPwd->echoMode(), QLineEdit::Password);

    // a title click sorts ascending with "↑", the next one descending with "↓"
    f.TitleClick(0);
    EXPECT_EQ(f.DBGrid1->columns()[0].title, QStringLiteral("编号↑"));
    // With the codes admin, op1 and op2, ascending order puts admin first and descending order
    // puts op2 first.
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("c_userid")).toString(), QStringLiteral("admin"));
    f.TitleClick(0);
    EXPECT_EQ(f.DBGrid1->columns()[0].title, QStringLiteral("编号↓"));
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("c_userid")).toString(), QStringLiteral("op2"));
    // A third click goes back to ascending: the direction alternates and there is no unsorted
    // state in between.
    f.TitleClick(0);
    EXPECT_EQ(f.DBGrid1->columns()[0].title, QStringLiteral("编号↑"));

    // the main window's command opens the dialog
    testsupport::ModalScript script;
    // The answer must be queued before the command runs, because a modal dialog holds up the
    // caller until it is closed. Rejected closes it without a change.
    script.then([](QDialog* d) {
        EXPECT_NE(d->findChild<Tfrm_changepwd*>(), nullptr);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N16")));
    // The form sits inside a host dialog, and it is the host's name that is recorded; the exact
    // list also rules out a second dialog.
    EXPECT_EQ(script.seen(), QStringList{QStringLiteral("Tfrm_changepwd_host")});
}
