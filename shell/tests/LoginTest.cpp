/*
 * Checks logging in against the test database, partly through the login() helper and partly
 * through the TFrm_login dialog. A test first puts in the operators, parameters or scope rows it
 * needs, then logs in, and reads the outcome from the result code, the recorded message boxes and
 * the shared dm object, which holds the operator, rights, scopes and money formats. Since dm
 * outlives a single login, values left by an earlier one must not be mistaken for new ones. The
 * dialog tests the password on another thread, so its result counts only after attemptFinished.
 */
#include "ShellFixture.h"

#include "FrmLogin.h"
#include "ui/BtnImage.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using R = LoginProcess::Result;

// Adds nothing to ShellTest; the name of its own groups these tests as one suite.
class LoginTest : public ShellTest {};

TEST_F(LoginTest, VersionMismatchEndsBeforeAnyoneLogsIn)
{
    // A stored version the program does not match makes Prepare() fail before the operator list is
    // filled, which the count of 0 below shows.
    sql(QStringLiteral("UPDATE SysSetInfo SET SoftVision = '2.0.190101'"));
    TFrm_login dlg;
    EXPECT_FALSE(dlg.Prepare());
    EXPECT_TRUE(dlg.endRequested());
    EXPECT_EQ(messages->last(), QStringLiteral("程序和数据库不匹配，请联系管理员更换程序！"));
    EXPECT_EQ(dlg.idBox()->count(), 0);
}

TEST_F(LoginTest, ThreeWrongPasswordsEndTheProgram)
{
    addOperator(QStringLiteral("0101"), QStringLiteral("张三"), QStringLiteral("right"));
    // The same process object goes through all three calls because it carries the count of
    // failures: the first two wrong passwords return WrongPassword, the third TooManyFailures.
    LoginProcess p;
    EXPECT_EQ(login(QStringLiteral("0101|张三"), QStringLiteral("wrong"), &p), R::WrongPassword);
    EXPECT_EQ(login(QStringLiteral("0101|张三"), QStringLiteral("wrong"), &p), R::WrongPassword);
    EXPECT_EQ(messages->last(), QStringLiteral("用户名或密码错误，请重新输入！"));
    EXPECT_EQ(login(QStringLiteral("0101|张三"), QStringLiteral("wrong"), &p), R::TooManyFailures);
    EXPECT_EQ(messages->last(), QStringLiteral("你输入的密码错误次数已达三次，请退出！"));
    EXPECT_TRUE(dm->OperatorID.isEmpty());
    EXPECT_FALSE(dm->LoginOK);
}

TEST_F(LoginTest, HostileInputLogsNobodyInAndChangesNothing)
{
    addOperator(QStringLiteral("0101"), QStringLiteral("张三"), QStringLiteral("right"));
    const int users = scalar(QStringLiteral("SELECT count(*) FROM z_sys_user")).toInt();
    // Joins the stored passwords in the order of the user codes, so one comparison shows whether
    // any was changed. string_agg skips nulls, so the row count above is compared as well.
    const QString hashes = scalar(QStringLiteral("SELECT string_agg(pwd, ',' ORDER BY C_userid) FROM z_sys_user")).toString();
    // Quotes and comment marks that would alter a statement they were pasted into, a LIKE
    // wildcard, a lone backslash and an overlong text. The last one would reach the existing
    // operator 0101 if the rest of the statement were cut off.
    const QStringList inputs = {QStringLiteral("' or '1'='1"), QStringLiteral("%"), QStringLiteral("\\"),
                                QStringLiteral("admin'--"), QString(200, QLatin1Char('x')), QStringLiteral("0101' --")};
    for (const QString& bad : inputs) {
        // A new process for each input keeps the count at two failures, below the three that would
        // return TooManyFailures instead.
        LoginProcess p;
        EXPECT_EQ(login(bad, bad, &p), R::WrongPassword) << bad.toStdString();
        EXPECT_EQ(login(QStringLiteral("0101|张三"), bad, &p), R::WrongPassword) << bad.toStdString();
    }
    EXPECT_EQ(messages->last(), QStringLiteral("用户名或密码错误，请重新输入！"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_user")).toInt(), users);
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(pwd, ',' ORDER BY C_userid) FROM z_sys_user")).toString(), hashes);
    EXPECT_FALSE(dm->LoginOK);
    // empty inputs get their own messages
    EXPECT_EQ(login(QStringLiteral("  "), QStringLiteral("x")), R::EmptyUser);
    EXPECT_EQ(messages->last(), QStringLiteral("用户名不能为空！"));
    // Two spaces count as no password, just as they count as no user name above.
    EXPECT_EQ(login(QStringLiteral("0101|张三"), QStringLiteral("  ")), R::EmptyPassword);
    EXPECT_EQ(messages->last(), QStringLiteral("密码不能为空！"));
}

TEST_F(LoginTest, AdministratorLetterCases)
{
    sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName, Paths) VALUES (3, '03', '销售部', ',3,')"));
    // The row grants department 3 alone. Unlimited departments after the first login therefore
    // prove that it was not consulted, and a granted list of exactly 3 after the second proves
    // that it was.
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('admin', 3, 0)"));
    // "admin" exactly: every right but 104060, scopes without looking at DataGuanxia
    ASSERT_EQ(login(QStringLiteral("admin|管理员"), QStringLiteral("admin")), R::Ok);
    // Counted from the table instead of written as a number, so the test follows whatever rights
    // the database defines.
    const int all = scalar(QStringLiteral("SELECT count(*) FROM PowerQX WHERE PowerID <> 104060")).toInt();
    EXPECT_EQ(dm->RightList.size(), all);
    EXPECT_TRUE(HasRight(101030));
    EXPECT_FALSE(HasRight(104060));
    EXPECT_TRUE(HasRight(0));
    EXPECT_FALSE(dm->Scopes.ownRecordsOnly);
    EXPECT_FALSE(dm->Scopes.departs.isLimited());
    EXPECT_EQ(GetOperatorName(QStringLiteral("admin")), QStringLiteral("管理员"));

    // "ADMIN": the same rights and name, but the scope rows of the account apply
    TDM_data& d = *dm;
    // Emptied so that the rights checked next are those the second login loaded, not leftovers of
    // the first.
    d.RightList.clear();
    d.RightSet.clear();
    ASSERT_EQ(login(QStringLiteral("ADMIN"), QStringLiteral("admin")), R::Ok);
    EXPECT_EQ(d.OperatorID, QStringLiteral("ADMIN"));
    EXPECT_EQ(d.RightList.size(), all);
    EXPECT_EQ(d.Scopes.departs.granted(), QList<int>{3});
    EXPECT_EQ(GetOperatorName(QStringLiteral("ADMIN")), QStringLiteral("管理员"));
    // The name lookup is stricter about spelling than the account test: "Admin" does not get the
    // administrator's name here, though IsAdminAccount() accepts it.
    EXPECT_NE(GetOperatorName(QStringLiteral("Admin")), QStringLiteral("管理员"));
}

// The administrator is the one account the database's unique index on lower(C_userid) takes
// for "admin": the program recognises exactly the codes the database folds onto it. "admın"
// (a dotless ı, which upper-cases to I) is an account of its own there, and its operator logs
// in with the rights he was given, none, and may not assign rights.
TEST_F(LoginTest, TheAdministratorIsTheAccountTheDatabaseTakesForAdmin)
{
    // Besides the letter cases there are surrounding spaces, which trim() removes, letters that
    // merely resemble those of "admin" (ı, İ and the full-width ａ), and one code longer and one
    // shorter than the real one.
    const QString codes[] = {QStringLiteral("admin"), QStringLiteral("ADMIN"), QStringLiteral("Admin"), QStringLiteral(" admin "),
                             QStringLiteral("admın"), QStringLiteral("ADMİN"), QStringLiteral("ａdmin"), QStringLiteral("admin1"),
                             QStringLiteral("adm")};
    // The expected answer is asked of the server, because how lower() folds a letter such as İ
    // depends on the locale of the database.
    for (const QString& code : codes)
        EXPECT_EQ(IsAdminAccount(code), scalar(QStringLiteral("SELECT lower(trim(:c)) = 'admin'"), {{QStringLiteral(":c"), code}}).toBool())
            << code.toStdString();
    addOperator(QStringLiteral("admın"), QStringLiteral("假管理员"), QStringLiteral("pw"));
    ASSERT_EQ(login(QStringLiteral("admın|假管理员"), QStringLiteral("pw")), R::Ok);
    // This operator was given no rights, so a single entry here would mean he was taken for the
    // administrator.
    EXPECT_TRUE(dm->RightSet.isEmpty());
    EXPECT_FALSE(HasRight(101030));
    EXPECT_NE(GetOperatorName(QStringLiteral("admın")), QStringLiteral("管理员"));
}

// An operator whose code and name are long logs in with the line picked from the list or
// typed whole: the box holds a whole line (a code of up to 50 characters, "|", a name of up
// to 50) and cuts none.
TEST_F(LoginTest, ALongCodeAndNameLogInAsPickedOrTyped)
{
    // The first line has 8 + 1 + 4 = 13 characters; the second is the longest allowed, 50 + 1 + 50
    // = 101, and would lose its end in a box with a smaller limit.
    const std::pair<QString, QString> operators[] = {{QStringLiteral("20010001"), QStringLiteral("欧阳建国")},
                                                     {QString(50, QLatin1Char('7')), QString(50, QChar(0x738B))}};
    for (const auto& [code, name] : operators) addOperator(code, name, QStringLiteral("pw"));
    for (const auto& [code, name] : operators)
        for (const bool typed : {false, true}) {
            const QString line = code + QLatin1Char('|') + name;
            SCOPED_TRACE(line.toStdString() + (typed ? " typed" : " picked"));
            // Without this the check of LoginOK below could pass on the login of the round before.
            dm->LoginOK = false;
            TFrm_login dlg;
            // Fills the operator list, which the picked variant searches for its line.
            ASSERT_TRUE(dlg.Prepare());
            if (typed) {
                // the code and the bar from the keys, the name as an input method commits it
                QLineEdit* box = dlg.idBox()->lineEdit();
                // Prepare() may have preselected the operator remembered from the last login;
                // typing must start from an empty box.
                box->clear();
                QTest::keyClicks(box, code + QLatin1Char('|'));
                QInputMethodEvent chinese;
                chinese.setCommitString(name);
                // sendEvent() delivers the event before it returns, so the name is in the box when
                // the text is compared below.
                QApplication::sendEvent(box, &chinese);
            } else {
                // A line that is not in the list gives index -1, and the comparison of the text
                // below then fails.
                dlg.idBox()->setCurrentIndex(dlg.idBox()->findText(line));
            }
            EXPECT_EQ(dlg.idBox()->currentText(), line);
            dlg.pwdBox()->setText(QStringLiteral("pw"));
            // The spy has to listen before the press. An answer given earlier would go unrecorded
            // and the wait would run into its time limit.
            QSignalSpy answered(&dlg, &TFrm_login::attemptFinished);
            dlg.Image2Click();
            ASSERT_TRUE(answered.wait(20000));
            EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
            EXPECT_TRUE(dm->LoginOK);
            EXPECT_EQ(dm->OperatorID, code);
        }
}

TEST_F(LoginTest, MasterPasswordServesOnlyTheAdministrator)
{
    addOperator(QStringLiteral("0101"), QStringLiteral("张三"), QStringLiteral("right"));
    // The file holds only the hash of the master password. It must be written before the logins,
    // which are then tried with the plain text.
    writeSysIni("[Security]\nMasterPasswordHash=" + secrets::hashPassword(QStringLiteral("1234abcd")).toUtf8() + "\n");
    EXPECT_EQ(login(QStringLiteral("0101|张三"), QStringLiteral("1234abcd")), R::WrongPassword);
    EXPECT_EQ(login(QStringLiteral("admin|管理员"), QStringLiteral("1234abcd")), R::Ok);
    // without an administrator row the master password opens nothing
    sql(QStringLiteral("DELETE FROM z_sys_user WHERE lower(C_userid) = 'admin'"));
    EXPECT_EQ(login(QStringLiteral("admin|管理员"), QStringLiteral("1234abcd")), R::WrongPassword);
}

TEST_F(LoginTest, ScopesComeFromTheGrantedIds)
{
    // The operator added next belongs to department 3, so its name and its DepartFlag of 1 must
    // appear in dm after the login.
    sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName, ParentID, Paths, DepartFlag) VALUES "
                       "(3, '03', '销售部', NULL, ',3,', 1), (7, '07', '生产部', NULL, ',7,', 2)"));
    addOperator(QStringLiteral("0102"), QStringLiteral("李四"), QStringLiteral("pw"), 3);
    sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName, TypeFlags) VALUES (2, 'K2', '成品库', 2)"));
    // Paths lists a row's ancestors and the row itself between commas. Type 6 lies under type 5
    // and has ",5,6,", so a grant of 5 reaches 6 as well, but not 8.
    sql(QStringLiteral("INSERT INTO TYClient (TypeID, TypeName, ParentID, Paths) VALUES "
                       "(5, '本地客户', 0, ',5,'), (6, '县城', 5, ',5,6,'), (8, '外地', 0, ',8,')"));
    // Partners 1 to 3 have LeixingFlag 1 and partner 4 has 0, which is what separates customers
    // from suppliers below. Partner 3 alone has a type outside the grant.
    sql(QStringLiteral("INSERT INTO ClientInfo (ClientID, ClientCode, ClientName, LeixingFlag, TypeID) VALUES "
                       "(1, 'C1', '甲', 1, 5), (2, 'C2', '乙', 1, 6), (3, 'C3', '丙', 1, 8), (4, 'S1', '供', 0, 6)"));
    // Folder 11 lies under folder 10 and folder 12 stands apart, so a grant of 10 must give 10 and
    // 11.
    sql(QStringLiteral("INSERT INTO GoodsMulu (MuluID, MuluName, ParentID, Paths) VALUES "
                       "(10, '成品', 0, ',10,'), (11, '红砖', 10, ',10,11,'), (12, '原料', 0, ',12,')"));
    // Here the DepartID column holds ids of different tables, told apart by Typeflag: 0 for
    // departments 3 and 7, 1 for store 2, 2 for partner type 5 and 3 for goods folder 10.
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES "
                       "('0102', 3, 0), ('0102', 7, 0), ('0102', 2, 1), ('0102', 5, 2), ('0102', 10, 3)"));
    ASSERT_EQ(login(QStringLiteral("0102|李四"), QStringLiteral("pw")), R::Ok);
    EXPECT_EQ(dm->Scopes.departs.granted(), (QList<int>{3, 7}));
    // The text starts with "and" so that it can be appended to an existing WHERE clause, and its
    // parentheses keep the "or" from reaching the conditions before it. The alias is put before
    // the column; with an empty alias, as for the stores below, the column stands alone.
    EXPECT_EQ(dm->Scopes.departs.condition(QStringLiteral("a")), QStringLiteral(" and (a.DepartID in (3,7) or a.DepartID is null)"));
    EXPECT_EQ(dm->Scopes.stores.condition(QString(), QStringLiteral("InStoreID")),
              QStringLiteral(" and (InStoreID in (2) or InStoreID is null)"));
    EXPECT_EQ(dm->OperatorDepartID, 3);
    EXPECT_EQ(dm->OperatorDepartName, QStringLiteral("销售部"));
    EXPECT_EQ(dm->OperatorDepartFlag, 1);

    // each scope's test, run against the rows (a row without a partner id counts as in the
    // partner scopes; a row without a folder id is outside every limited folder scope)
    sql(QStringLiteral("INSERT INTO ClientInfo (ClientID, ClientCode, ClientName, LeixingFlag, TypeID) VALUES "
                       "(9, 'X9', '无类别', 1, NULL)"));
    // Returns the ids of the rows a scope lets through, in ascending order with commas between
    // them. "WHERE 1 = 1" gives the scope's leading "and" something to follow. Partner 9, which
    // has no type, is kept out, so the lists below speak only for partners with one.
    auto ids = [&](const QString& table, const QString& key, const DataScope& scope) {
        return scalar(QStringLiteral("SELECT string_agg(t.%2::text, ',' ORDER BY t.%2) FROM %1 t WHERE 1 = 1 %3 AND t.%2 <> 9")
                          .arg(table, key, scope.condition(QStringLiteral("t"))))
            .toString();
    };
    // Types 5 and 6 are within the grant, which leaves partners 1, 2 and 4; the flag then decides.
    // Partner 4 shows up among suppliers, clients and anyClients, but not among customers or
    // nonSuppliers.
    EXPECT_EQ(ids(QStringLiteral("ClientInfo"), QStringLiteral("ClientID"), dm->Scopes.customers), QStringLiteral("1,2"));
    EXPECT_EQ(ids(QStringLiteral("ClientInfo"), QStringLiteral("ClientID"), dm->Scopes.suppliers), QStringLiteral("4"));
    EXPECT_EQ(ids(QStringLiteral("ClientInfo"), QStringLiteral("ClientID"), dm->Scopes.clients), QStringLiteral("1,2,4"));
    EXPECT_EQ(ids(QStringLiteral("ClientInfo"), QStringLiteral("ClientID"), dm->Scopes.nonSuppliers), QStringLiteral("1,2"));
    EXPECT_EQ(ids(QStringLiteral("ClientInfo"), QStringLiteral("ClientID"), dm->Scopes.anyClients), QStringLiteral("1,2,4"));
    EXPECT_EQ(ids(QStringLiteral("GoodsMulu"), QStringLiteral("MuluID"), dm->Scopes.goodsFolders), QStringLiteral("10,11"));

    // an operator without scope rows sees everything
    addOperator(QStringLiteral("0103"), QStringLiteral("王五"), QStringLiteral("pw"));
    ASSERT_EQ(login(QStringLiteral("0103|王五"), QStringLiteral("pw")), R::Ok);
    EXPECT_FALSE(dm->Scopes.departs.isLimited());
    // An unlimited scope still yields a condition, one that lets rows without a department through
    // too.
    EXPECT_EQ(dm->Scopes.departs.condition(QStringLiteral("a")), QStringLiteral(" and (a.DepartID <> 0 or a.DepartID is null)"));
    // Without a limit the customers scope does not look at the flag either: partner 4, a supplier,
    // is in the list.
    EXPECT_EQ(ids(QStringLiteral("ClientInfo"), QStringLiteral("ClientID"), dm->Scopes.customers), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(ids(QStringLiteral("GoodsMulu"), QStringLiteral("MuluID"), dm->Scopes.goodsFolders), QStringLiteral("10,11,12"));
}

TEST_F(LoginTest, ParametersAreCachedUpToOneHundred)
{
    setParam(SysParam::ComboIncrementalSearch, 1);
    setParam(SysParam::MoneyDecimals, 2);
    // Lies above the hundred parameters kept from the login, so the change made further down must
    // show at once.
    setParam(150, 7);
    ASSERT_EQ(login(QStringLiteral("admin|管理员"), QStringLiteral("admin")), R::Ok);
    EXPECT_EQ(dm->MoneyFormat, QStringLiteral("%0.2f"));
    EXPECT_EQ(dm->MoneyMask, QStringLiteral("#0.00"));
    setParam(SysParam::ComboIncrementalSearch, 0);
    setParam(150, 8);
    EXPECT_EQ(GetSysbaseValue(SysParam::ComboIncrementalSearch), 1);    // cached: takes effect at the next login
    EXPECT_EQ(GetSysbaseValue(150), 8);   // read at each call
    EXPECT_EQ(GetSysbaseValue(151), 0);   // no row

    // The mask follows the parameter only from 1 to 4 decimals and is "#0.00" for anything else
    // tried here, while the format takes the number as it is: 0 gives the mask "#0.00" but the
    // format "%0.0f".
    const std::pair<int, const char*> masks[] = {{4, "#0.0000"}, {3, "#0.000"}, {1, "#0.0"}, {0, "#0.00"}, {5, "#0.00"}};
    for (const auto& [decimals, mask] : masks) {
        setParam(SysParam::MoneyDecimals, decimals);
        // The mask and the format are set at login, so each new value needs another one.
        ASSERT_EQ(login(QStringLiteral("admin|管理员"), QStringLiteral("admin")), R::Ok);
        EXPECT_EQ(dm->MoneyMask, QString::fromLatin1(mask)) << decimals;
        EXPECT_EQ(dm->MoneyFormat, QStringLiteral("%0.") + QString::number(decimals) + QLatin1Char('f'));
    }
}

TEST_F(LoginTest, WorkstationCheckVariants)
{
    addOperator(QStringLiteral("0101"), QStringLiteral("张三"), QStringLiteral("pw"));
    const QString here = GetLocalComputerName();
    struct Case { int param; const char* row; R expect; const char* message; };
    // A null row means that this computer has no entry in UserSysOk, an empty string that it has
    // one whose user list is empty. The first is refused and the second admits everybody, so the
    // two must not be treated alike.
    const Case cases[] = {
        {0, nullptr, R::Ok, nullptr},                          // no check at all
        {1, nullptr, R::TerminalRefused, "此电脑未开通使用权限，请联系管理员!"},
        {1, "", R::Ok, nullptr},                               // empty list admits everybody
        {1, "0102", R::TerminalRefused, "本操作员无权限在此电脑上登录，请联系管理员!"},
        {1, "0101", R::Ok, nullptr},
    };
    for (const Case& c : cases) {
        setParam(SysParam::WorkstationCheck, c.param);
        // Leaves the table with the row of the current case at most, since an entry from the case
        // before could admit the operator.
        sql(QStringLiteral("DELETE FROM UserSysOk"));
        if (c.row)
            sql(QStringLiteral("INSERT INTO UserSysOk (Zhongduan, UserList) VALUES (:z, :u)"),
                {{QStringLiteral(":z"), here}, {QStringLiteral(":u"), QString::fromUtf8(c.row)}});
        messages->clear();
        EXPECT_EQ(login(QStringLiteral("0101|张三"), QStringLiteral("pw")), c.expect) << c.param << (c.row ? c.row : "-");
        if (c.message) EXPECT_EQ(messages->last(), QString::fromUtf8(c.message));
        // The second and the fourth case are refused right after one that logged in, so LoginOK
        // must not stay true from there.
        EXPECT_EQ(dm->LoginOK, c.expect == R::Ok);
    }
}

// The allowed-workstation list keeps names as they were typed; the check finds a computer and
// the allowed operator whatever the letter case on either side.
TEST_F(LoginTest, WorkstationCheckIgnoresLetterCase)
{
    addOperator(QStringLiteral("S001"), QStringLiteral("张三"), QStringLiteral("pw"));
    setParam(SysParam::WorkstationCheck, 1);
    // this computer registered in the other letter case, the operator allowed in lower case
    const QString here = GetLocalComputerName();
    // Upper case unless the name is already all upper case, then lower case: "Pc-Front" becomes
    // "PC-FRONT" and "VM" becomes "vm". Either way the registered name differs from the real one
    // if it has a letter.
    const QString swapped = here.toUpper() != here ? here.toUpper() : here.toLower();
    sql(QStringLiteral("INSERT INTO UserSysOk (Zhongduan, UserList) VALUES (:z, 's001')"), {{QStringLiteral(":z"), swapped}});
    EXPECT_EQ(login(QStringLiteral("S001|张三"), QStringLiteral("pw")), R::Ok);
    EXPECT_TRUE(dm->LoginOK);

    const QString noComputer = QStringLiteral("此电脑未开通使用权限，请联系管理员!");
    const QString noOperator = QStringLiteral("本操作员无权限在此电脑上登录，请联系管理员!");
    // The first two fields are the stored row, the next two the computer and the operator who ask.
    // An empty refusal means that they are admitted.
    struct Case {
        const char* registered;
        const char* allowed;
        const char* computer;
        const char* op;
        QString refusal;
    };
    // Besides the letter case, spaces around an allowed operator are ignored. The last case guards
    // against matching by beginning: "pc-front2" must not pass as "PC-FRONT", even though the
    // empty list would admit any operator.
    const Case cases[] = {
        {"VM", "", "vm", "S001", QString()},
        {"vm", "", "VM", "S001", QString()},
        {"Pc-Front", "s001", "PC-FRONT", "S001", QString()},
        {"PC-FRONT", "S001", "pc-front", "s001", QString()},
        {"PC-FRONT", " S001 ", "pc-front", "S001", QString()},
        {"PC-FRONT", "S002", "pc-front", "S001", noOperator},
        {"PC-FRONT", "", "pc-front2", "S001", noComputer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.registered) + " / " + c.computer + " / " + c.allowed + " / " + c.op);
        sql(QStringLiteral("DELETE FROM UserSysOk"));
        sql(QStringLiteral("INSERT INTO UserSysOk (Zhongduan, UserList) VALUES (:z, :u)"),
            {{QStringLiteral(":z"), QString::fromLatin1(c.registered)}, {QStringLiteral(":u"), QString::fromLatin1(c.allowed)}});
        // Called directly and not through login(), so that computer names other than this
        // machine's can be tried.
        const StepResult r = CheckTerminalLogin(QString::fromLatin1(c.op), QString::fromLatin1(c.computer));
        EXPECT_EQ(r.message(), c.refusal);
        EXPECT_EQ(r.ok(), c.refusal.isEmpty());
    }
}

TEST_F(LoginTest, DialogLogsInAndRemembersTheOperator)
{
    addOperator(QStringLiteral("0101"), QStringLiteral("张三"), QStringLiteral("pw"));
    {
        TFrm_login dlg;
        ASSERT_TRUE(dlg.Prepare());
        // The operator added above and the administrator already present in the test database.
        EXPECT_EQ(dlg.idBox()->count(), 2);
        EXPECT_EQ(dlg.idBox()->itemText(0), QStringLiteral("0101|张三"));
        dlg.idBox()->setCurrentIndex(0);
        dlg.pwdBox()->setText(QStringLiteral("pw"));
        QSignalSpy answered(&dlg, &TFrm_login::attemptFinished);
        dlg.Image2Click();
        // the password is tested on a thread of its own; the inputs wait meanwhile
        EXPECT_TRUE(dlg.checking());
        EXPECT_FALSE(dlg.pwdBox()->isEnabled());
        // The count of 1 after the wait shows that this press brought no second answer.
        dlg.Image2Click();   // a second press while the test runs starts nothing
        ASSERT_TRUE(answered.wait(20000));
        EXPECT_EQ(answered.count(), 1);
        EXPECT_FALSE(dlg.checking());
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
        EXPECT_TRUE(dm->LoginOK);
        EXPECT_EQ(dm->OperatorID, QStringLiteral("0101"));
        EXPECT_EQ(dm->OperatorName, QStringLiteral("张三"));
    }
    // The whole line is kept, not the code alone, so it equals the text of an entry in the list.
    EXPECT_EQ(dm->sysIni().readString(QStringLiteral("Self_Set"), QStringLiteral("Logname")), QStringLiteral("0101|张三"));
    // the next start preselects the operator
    TFrm_login again;
    // A second dialog stands for the next start: it has to find the operator through the saved
    // setting, as nothing is picked or typed in it.
    ASSERT_TRUE(again.Prepare());
    EXPECT_EQ(again.idBox()->currentText(), QStringLiteral("0101|张三"));
    // The code is the part before the bar, and it is already set by the preselection.
    EXPECT_EQ(again.process().LoginUserID(), QStringLiteral("0101"));
    again.Image4Click();
    EXPECT_TRUE(again.endRequested());
}

// Nothing pressed while the password is being tested ends the program or starts a second
// test: the inputs are off meanwhile, and the keyboard stays with the dialog instead of
// falling to "退出", where a second Enter would press it. The login goes on and its answer
// decides.
TEST_F(LoginTest, NothingPressedWhileThePasswordIsTestedEndsTheProgram)
{
    addOperator(QStringLiteral("0101"), QStringLiteral("张三"), QStringLiteral("pw"));
    // where a key goes: what has the keyboard, or the dialog when nothing has it
    auto press = [](TFrm_login& dlg, Qt::Key key) {
        // Looked up at every press, because an earlier key such as Tab may have moved the keyboard
        // to another widget.
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : &dlg, key);
    };
    // "meanwhile" runs between the Enter that starts the password test and the answer to it. The
    // password decides which ending is checked: "pw" must log in, "wrong" must leave the dialog
    // open.
    const struct {
        const char* what;
        const char* password;
        std::function<void(TFrm_login&)> meanwhile;
    } cases[] = {
        {"a second Enter", "pw", [&](TFrm_login& d) { press(d, Qt::Key_Return); }},
        {"Enter, keypad Enter and Space", "pw",
         [&](TFrm_login& d) { for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) press(d, k); }},
        {"Escape", "pw", [&](TFrm_login& d) { press(d, Qt::Key_Escape); }},
        {"Tab to 退出 and Enter", "pw",
         [&](TFrm_login& d) { for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}) press(d, k); }},
        {"退出 clicked", "pw",
         [](TFrm_login& d) { QTest::mouseClick(d.findChild<TBtnImage*>(QStringLiteral("Image4")), Qt::LeftButton); }},
        {"退出 pressed", "pw", [](TFrm_login& d) { d.Image4Click(); }},
        {"the dialog closed", "pw", [](TFrm_login& d) { d.close(); }},
        {"a second Enter after a wrong password", "wrong", [&](TFrm_login& d) { press(d, Qt::Key_Return); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages->clear();
        dm->LoginOK = false;
        TFrm_login dlg;
        dlg.show();
        // Keyboard focus belongs to the active window. If the presses came before that,
        // focusWidget() could be null and the keys would go to the dialog instead of to the button
        // that might wrongly take them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        // Prepare() is not called in this test, so the operator line is set as text instead of
        // being picked from the list.
        dlg.idBox()->setEditText(QStringLiteral("0101|张三"));
        dlg.pwdBox()->setText(QString::fromLatin1(c.password));
        dlg.pwdBox()->setFocus();
        QSignalSpy answered(&dlg, &TFrm_login::attemptFinished);
        QTest::keyClick(dlg.pwdBox(), Qt::Key_Return);   // Enter in the password box logs in
        // The presses mean something only while the test runs, so the case stops here if none was
        // started.
        ASSERT_TRUE(dlg.checking());
        c.meanwhile(dlg);
        EXPECT_TRUE(dlg.checking());   // still the first test, nothing else happened
        EXPECT_FALSE(dlg.endRequested());
        ASSERT_TRUE(answered.wait(20000));
        // Without this a click or a close still waiting in the event queue would take effect only
        // after the checks and go unnoticed.
        QCoreApplication::processEvents();   // anything the presses may have queued
        EXPECT_EQ(answered.count(), 1);
        EXPECT_FALSE(dlg.endRequested());
        if (qstrcmp(c.password, "pw") == 0) {
            EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
            EXPECT_TRUE(dm->LoginOK);
            EXPECT_EQ(dm->OperatorID, QStringLiteral("0101"));
        } else {
            // one wrong password counted, the dialog waits for the next try
            EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("用户名或密码错误，请重新输入！")});
            // One failure and not two: the Enter pressed during the test was not counted as
            // another try.
            EXPECT_EQ(dlg.process().LoginFailures(), 1);
            EXPECT_TRUE(dlg.isVisible());
            // The box was disabled during the test and lost the keyboard; it must have it back so
            // that the operator can type again at once.
            EXPECT_EQ(QApplication::focusWidget(), dlg.pwdBox());
        }
    }
}
