/*
 * Drives the staff lists, the batch editor and the workbook import through their forms and checks
 * the counts shown, the messages answered and the rows stored. The first test loads the demo data;
 * the others create departments first, because staff rows, operator scopes and imports take the
 * ids those helpers return. A modal form blocks the call that opens it, so its step is queued in a
 * ModalScript beforehand and runs inside that call. The last two tests skip the forms and hand
 * rows straight to StaffSteps::importPersons, which answers with the number added and one problem
 * text for each refused row.
 */
#include "OrgFixture.h"

#include "DockUtils.h"
#include "FrmDepartment.h"
#include "FrmMain.h"
#include "FrmPensonBatch.h"
#include "FrmPensonBrth.h"
#include "FrmPensonImport.h"
#include "FrmTelS.h"
#include "FrmWorkKaohe.h"
#include "FrmWorkPanl.h"
#include "StaffSteps.h"
#include "Frmperson.h"
#include "bases/PathTree.h"
#include "nav/Commands.h"
#include "ui/DataGrid.h"

#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <xlsxwriter.h>

// The counts expected here belong to the demo script, so a change to its departments, staff, plans
// or overtime rows has to be matched by the numbers below.
TEST_F(OrgTest, TheDemoFactoryShowsInEveryListOpenedFromItsCommand)
{
    QFile demo(QStringLiteral(BRIXEL_DEMO_SQL));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    db().run(QString::fromUtf8(demo.readAll()));
    setParam(SysParam::BirthdayReminderDays, 366);   // every birthday of the year
    ASSERT_EQ(login(QStringLiteral("1001|王建国"), QStringLiteral("brixel123")), LoginProcess::Result::Ok);
    TFrmMain main;
    // The processEvents calls below would also deliver this timer's timeouts; once stopped, it
    // cannot act in the middle of a check.
    main.TimerTishi.stop();
    main.show();
    QApplication::processEvents();
    // Runs a command, lets the pending events finish, then looks the form up by its class name.
    // The caller's qobject_cast turns both a null and a form of another class into null, so the
    // ASSERT_NE after each call ends the test before a member is touched.
    const auto tab = [&](const char* command, const char* cls) -> BaseForm* {
        EXPECT_TRUE(nav::RunCommand(QString::fromLatin1(command))) << command;
        QApplication::processEvents();
        return MainTabHost()->findOpenForm(QString::fromLatin1(cls));
    };

    auto* staff = qobject_cast<TFrmperson*>(tab("N24", "TFrmperson"));   // 人员信息
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->TreeView1->topLevelItemCount(), 7);
    staff->TreeView1->selectId(2);   // 销售部 and its outlets
    staff->NViewAll->trigger();
    EXPECT_EQ(staff->StatusCount->text(), QStringLiteral("合计：6"));
    auto* phones = qobject_cast<TFrmTelS*>(tab("N3", "TFrmTelS"));   // 通讯录
    ASSERT_NE(phones, nullptr);
    EXPECT_EQ(phones->StatusCount->text(), QStringLiteral("合计：27"));
    auto* birthdays = qobject_cast<TFrmPensonBrth*>(tab("N92", "TFrmPensonBrth"));   // 员工生日
    ASSERT_NE(birthdays, nullptr);
    EXPECT_GT(birthdays->ADOQuery1->recordCount(), 0);
    auto* plans = qobject_cast<TFrmWorkPanl*>(tab("N141", "TFrmWorkPanl"));   // 工作计划
    ASSERT_NE(plans, nullptr);
    plans->CBDate->setChecked(false);
    plans->BtnQuery->trigger();
    EXPECT_EQ(plans->StatusCount->text(), QStringLiteral("合计：3条"));
    auto* overtime = qobject_cast<TFrmWorkKaohe*>(tab("N66", "TFrmWorkKaohe"));   // 加班请假
    ASSERT_NE(overtime, nullptr);
    overtime->CBDate->setChecked(false);
    overtime->BtnQuery->trigger();
    EXPECT_EQ(overtime->StatusCount->text(), QStringLiteral("合计：3条,3条"));

    testsupport::ModalScript script;
    // Has to be queued before the command below: RunCommand returns only when the modal form has
    // ended, so a step added after it would come too late.
    onModal<TFrmDepartment>(script, [](TFrmDepartment* f) {
        EXPECT_EQ(f->TreeViewBM->topLevelItemCount(), 7);
        // Three direct children in the tree, whereas the staff list above counted six persons in
        // the same department 2 and its outlets.
        EXPECT_EQ(f->TreeViewBM->itemOf(2)->childCount(), 3);
        f->close();
    });
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N69")));   // 部门设置
    EXPECT_EQ(script.unexpected(), 0);
}

// One set of four persons serves three forms. 001 and 220 share today's birthday and differ in
// being on duty; 0102 sits on the edge of the three-day window and 330 outside it.
TEST_F(OrgTest, PhoneBookAndBirthdays)
{
    const int d1 = department(QStringLiteral("01"), QStringLiteral("销售部"));
    const int d2 = department(QStringLiteral("02"), QStringLiteral("生产部"));
    person(QStringLiteral("001"), QStringLiteral("甲"), d1);
    person(QStringLiteral("0102"), QStringLiteral("乙"), d2);
    person(QStringLiteral("220"), QStringLiteral("丙"), d1, 0, false);
    person(QStringLiteral("330"), QStringLiteral("丁"), d2);
    // person() has no argument for the post, so it is set directly; the post filter further down
    // finds 330 by this id 2.
    sql(QStringLiteral("UPDATE DepartPeson SET C_dutyS = 2 WHERE C_code = '330'"));
    // birthdays: today, in three days, in ten days, today but stopped
    const auto born = [&](const char* code, int inDays) {
        // The database's own date is used, so the test and the queries agree on what today is.
        // With inDays 3 on 10 May 2024 the stored birthday is 13 May 1994, whose next return is
        // three days ahead.
        sql(QStringLiteral("UPDATE DepartPeson SET DT_birthday = (current_date + :d) - interval '30 years' WHERE C_code = :c"),
            {{QStringLiteral(":d"), inDays}, {QStringLiteral(":c"), QString::fromLatin1(code)}});
    };
    born("001", 0);
    born("0102", 3);
    born("330", 10);
    born("220", 0);
    setParam(SysParam::BirthdayReminderDays, 3);
    loginOperator({int(Right::Export)}, {.departs = {d1, d2}});

    TFrmTelS t;
    open(t);
    EXPECT_EQ(kit::unlabelledInputs(&t), QStringList());
    EXPECT_EQ(t.StatusCount->text(), QStringLiteral("合计：5"));   // the operator too
    // The code filter matches anywhere in the code, not just at its start: 001 ends in 01 and 0102
    // begins with it, while 220 and 330 do not contain it.
    t.EditCode->setText(QStringLiteral("01"));
    t.BtnRefresh->trigger();
    EXPECT_EQ(t.StatusCount->text(), QStringLiteral("合计：2"));   // 001 and 0102
    // The filters work together, so the code has to go first: 220, the one person off duty, does
    // not contain 01 and would be filtered out.
    t.EditCode->clear();
    t.CMBOnDuty->setCurrentIndex(2);   // 显示离岗
    t.BtnRefresh->trigger();
    ASSERT_EQ(t.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(t.ADOQuery1->asString(QStringLiteral("I_signed")), QStringLiteral("离岗"));
    // Back to the first entry, because 330 is on duty and the off-duty filter would hide the one
    // person who holds post 2.
    t.CMBOnDuty->setCurrentIndex(0);
    t.CMBPost->selectId(2);
    t.BtnRefresh->trigger();
    ASSERT_EQ(t.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(t.ADOQuery1->asString(QStringLiteral("C_dutyS")), QStringLiteral("销售员"));
    EXPECT_TRUE(t.BtnExport->isEnabled());
    EXPECT_TRUE(log.contains(QStringLiteral("企业通讯录/进入企业通讯录")));

    TFrmPensonBrth b;
    open(b);
    EXPECT_EQ(b.StatusCount->text(), QStringLiteral("合计:2"));   // today and in three days, on duty
    ASSERT_TRUE(b.ADOQuery1->locate(QStringLiteral("C_code"), QStringLiteral("0102")));
    // The column BirthDay holds the days still to go, not a date: 0102 was given a birthday three
    // days ahead, and a distance equal to the parameter still counts.
    EXPECT_EQ(b.ADOQuery1->asInteger(QStringLiteral("BirthDay")), 3);
    EXPECT_FALSE(b.BtnSms->isEnabled());   // no text messages in this program yet
    // within the operator's departments only
    loginOperator({}, {.departs = {d1}}, QStringLiteral("op2"));
    // The form stays open across the change of login, so the refresh must apply the new operator's
    // scope: 0102 belongs to d2 and drops out, 001 in d1 stays.
    b.BtnRefresh->trigger();
    EXPECT_EQ(b.StatusCount->text(), QStringLiteral("合计:1"));

    // the staff list's 近期生日: 今日 is today only, 最近3天 today and the next three days
    TFrmperson f;
    open(f);
    // 220 was also born on this day but is off duty, which leaves 001 alone.
    f.CMBBirthday->setCurrentIndex(1);
    f.BtnSearchQuery->click();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1"));
    f.CMBBirthday->setCurrentIndex(4);
    f.BtnSearchQuery->click();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2"));
}

// Both persons start with the salesman role, and 2002 also with role 16, so that the batch has one
// role to add, one to take away and one to leave as it is.
TEST_F(OrgTest, StaffChangedInABatchAndImportedFromAWorkbook)
{
    const int d = department(QStringLiteral("01"), QStringLiteral("销售部"));
    person(QStringLiteral("2001"), QStringLiteral("李秀英"), d, 2);
    person(QStringLiteral("2002"), QStringLiteral("张伟"), d, 2 | 16);
    loginAdmin();

    TFrmperson list;
    open(list);
    list.showDepartment(d);
    // The batch form works on the persons selected in the grid, so the selection must be made
    // before BtnBatch is triggered.
    list.DBGrid1->selectAll();
    testsupport::ModalScript script;
    onModal<TFrmPensonBatch>(script, [this](TFrmPensonBatch* f) {
        EXPECT_EQ(kit::unlabelledInputs(f), QStringList());
        // Nothing is ticked for change yet, so the form answers with a message and stays open; the
        // rest of this step goes on in the same form.
        f->BtnOk->click();
        EXPECT_EQ(messages->last(), QStringLiteral("请勾选需要修改的项目!"));
        // Each role has two boxes: change says whether the role is touched at all, value what it
        // becomes. A value without its change box has no effect.
        f->Driver.value->setChecked(true);
        f->Driver.change->setChecked(true);
        f->Other.change->setChecked(true);   // cleared
        f->Salesman.value->setChecked(false);   // left alone: not ticked for change
        f->BasicSalary->setText(QStringLiteral("3600"));
        f->ChangeBasicSalary->setChecked(true);
        f->Operator.value->setChecked(true);
        f->Operator.change->setChecked(true);
        f->BtnOk->click();
    });
    list.BtnBatch->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    // Driver adds 1, the cleared Other removes 16 and the untouched salesman role keeps 2. So 2001
    // goes from 2 to 3 and 2002 from 18 to 3, and one condition covers both. FlagInt 1 marks them
    // as operators.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE UserClass = 3 AND BasicSalary = 3600 AND FlagInt = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_user WHERE pwd LIKE '$argon2id$%' AND C_userid IN ('2001', '2002')")), 2);
    // The table keeps the passwords as argon2id hashes, so this message is where the clerk reads
    // them. All texts are searched because it need not be the last one.
    EXPECT_TRUE(messages->texts().join(QLatin1Char('|')).contains(QStringLiteral("新建操作员的初始密码：")));

    // a workbook with a title row, the column titles and three persons
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.xlsx"));
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "人员");
        // A workbook stores a date as a plain number, and only the cell's number format tells it
        // from an amount. Without this format the 入职日期 cell would read as a number.
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        worksheet_write_string(ws, 0, 0, "人员名单", nullptr);
        const char* titles[] = {"编号", "姓名", "基本工资", "入职日期"};
        // libxlsxwriter counts rows from 0, while the form and its messages count from 1: index 1
        // here is sheet row 2, and the first person at index 2 is sheet row 3.
        for (int c = 0; c < 4; ++c) worksheet_write_string(ws, 1, c, titles[c], nullptr);
        worksheet_write_string(ws, 2, 0, "3001", nullptr);
        worksheet_write_string(ws, 2, 1, "郑海", nullptr);
        worksheet_write_number(ws, 2, 2, 4200, nullptr);
        lxw_datetime onWork = {2009, 4, 1, 0, 0, 0};
        worksheet_write_datetime(ws, 2, 3, &onWork, date);
        // Meant to be refused: 2001 is already in the staff table from the start of the test.
        worksheet_write_string(ws, 3, 0, "2001", nullptr);
        worksheet_write_string(ws, 3, 1, "重复", nullptr);
        worksheet_write_string(ws, 4, 0, "3002", nullptr);
        worksheet_write_string(ws, 4, 1, "冯刚", nullptr);
        // A wage written as words, to be refused as no valid amount even though the code and name
        // are good.
        worksheet_write_string(ws, 4, 2, "四千", nullptr);
        // The file is written only at this call, which also frees the workbook with its sheet and
        // format, so it must come before the form opens the path.
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    onModal<TFrmPensonImport>(script, [&](TFrmPensonImport* f) {
        EXPECT_EQ(kit::unlabelledInputs(f), QStringList());
        // An ASSERT inside the lambda leaves only the lambda, not the test; it keeps the step from
        // working on a file that did not open.
        ASSERT_TRUE(f->openFile(path));
        f->EditFirstRow->setText(QStringLiteral("3"));
        // Clicked before any column is chosen, to see the refusal: the columns for code and name
        // are required.
        f->BtnImport->click();
        EXPECT_EQ(messages->last(), QStringLiteral("请选择人员编号和人员姓名对应的列!"));
        f->CMBCode->setCurrentText(QStringLiteral("A"));
        f->CMBName->setCurrentText(QStringLiteral("B"));
        f->CMBSalary->setCurrentText(QStringLiteral("C"));
        f->CMBOnWork->setCurrentText(QStringLiteral("D"));
        // Stores the chosen columns; the last check of the test reads CMBName back from the
        // section PensonInput.
        f->BtnSaveSet->click();
        f->BtnImport->click();
        // A refused row does not stop the others: row 3 is added, rows 4 and 5 are reported with
        // their sheet row numbers and reasons.
        EXPECT_EQ(f->Memo->toPlainText(), QStringLiteral("导入完成：新增1人，未导入2行。\n第4行：人员编号2001已存在\n第5行：基本工资不是有效的金额"));
        f->BtnClose->click();
    });
    list.BtnImport->trigger();
    // One joined string checks name, department, wage and date together. The cast to integer drops
    // the decimals, so the wage reads 4200. The department is the one the list was showing when
    // the import began.
    EXPECT_EQ(scalar(QStringLiteral("SELECT C_name || '/' || DepartID || '/' || BasicSalary::integer || '/' || OnWorkDate::date "
                                    "FROM DepartPeson WHERE C_code = '3001'"))
                  .toString(),
              QStringLiteral("郑海/%1/4200/2009-04-01").arg(d));
    // The two persons from the start and the one imported, so the list has been refreshed after
    // the import without a further call.
    EXPECT_EQ(list.StatusCount->text(), QStringLiteral("合计：3"));
    EXPECT_EQ(dm->sysIni().readString(QStringLiteral("PensonInput"), QStringLiteral("CMBName")), QStringLiteral("B"));
}

// Row 2 is entirely good; each later row breaks a single rule, so its problem text can come from
// that rule alone.
TEST_F(OrgTest, TheStaffImportRefusesDatesAndWagesItCouldNotKeepAsWritten)
{
    const int depart = department(QStringLiteral("08"), QStringLiteral("窑炉车间"));
    // An empty string stands for a cell left blank. A blank wage or date is no fault in itself:
    // rows 5 and 6 are refused only for the date they do give.
    const auto row = [](int n, const char* code, const char* salary, const char* onWork, const char* birthday) {
        StaffImportRow r;
        r.sheetRow = n;
        r.code = QString::fromLatin1(code);
        r.name = QStringLiteral("工人") + r.code;
        r.salary = QString::fromUtf8(salary);
        r.onWork = QString::fromUtf8(onWork);
        r.birthday = QString::fromUtf8(birthday);
        return r;
    };
    const StaffImportResult r = *StaffSteps::importPersons({row(2, "7001", "3000", "2009-04-01", "1980-05-01"),
                                                           row(3, "7002", "-3000", "", ""),
                                                           row(4, "7003", "3000.12345", "", ""),
                                                           row(5, "7004", "", "0001-01-01", ""),
                                                           row(6, "7005", "", "", "1900-01-01"),
                                                           row(7, "7006", "900000000000000", "", ""),
                                                           row(8, "7007", "12345678901234567", "", "")},
                                                          depart, Workstation{&db()});
    EXPECT_EQ(r.added, 1);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the list at its commas. The problems come in sheet order and quote the value
    // as written, such as 3000.12345 with its fifth decimal, rather than a rounded one.
    EXPECT_EQ(r.problems, (QStringList{QStringLiteral("第3行：基本工资不能为负数：-3000"), QStringLiteral("第4行：基本工资最多4位小数：3000.12345"),
                                       QStringLiteral("第5行：入职日期超出范围（1901-01-02至9999-12-30）：0001-01-01"),
                                       QStringLiteral("第6行：出生日期超出范围（1901-01-02至9999-12-30）：1900-01-01"),
                                       QStringLiteral("第7行：基本工资超出范围（金额的绝对值须小于1,000,000,000,000）：900000000000000"),
                                       QStringLiteral("第8行：基本工资超出范围（金额的绝对值须小于1,000,000,000,000）：12345678901234567")}));
    // The codes 7001 to 7007 all match the pattern, so a count of 1 shows that no refused row left
    // a person behind.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE C_code LIKE '70%'")), 1);
}

// A text longer than its column is the row's fault, named with its column and width; the
// rows that fit are imported all the same (the database's "value too long" stopped the whole
// import, with no row named).
TEST_F(OrgTest, TheStaffImportRefusesTextsLongerThanTheirColumnsByRow)
{
    const int depart = department(QStringLiteral("09"), QStringLiteral("成型车间"));
    const auto row = [](int n, const QString& code, const QString& name) {
        StaffImportRow r;
        r.sheetRow = n;
        r.code = code;
        r.name = name;
        return r;
    };
    // This character takes three bytes in UTF-8, so fifty of them are 150 bytes. That row 7 is
    // accepted shows the limit of 50 counts characters, not bytes.
    const QString fifty = QString(50, QChar(0x738B)), fiftyOne = QString(51, QChar(0x738B));
    StaffImportRow phone = row(4, QStringLiteral("7103"), QStringLiteral("周三"));
    // This row and the next two each have one text a single character over its limit (51 of 50,
    // 201 of 200, 31 of 30), with a good code and name, so the refusal must name that column.
    phone.phone = QString(51, QLatin1Char('1'));
    StaffImportRow address = row(5, QStringLiteral("7104"), QStringLiteral("吴四"));
    address.address = QString(201, QChar(0x8DEF));
    StaffImportRow card = row(6, QStringLiteral("7105"), QStringLiteral("郑五"));
    card.idCard = QString(31, QLatin1Char('X'));
    const StaffImportResult r = *StaffSteps::importPersons({row(2, QString(51, QLatin1Char('7')), QStringLiteral("赵一")),
                                                           row(3, QStringLiteral("7102"), fiftyOne), phone, address, card,
                                                           row(7, QStringLiteral("7106"), fifty)},
                                                          depart, Workstation{&db()});
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.problems, (QStringList{QStringLiteral("第2行：人员编号超过50个字符"), QStringLiteral("第3行：人员姓名超过50个字符"),
                                       QStringLiteral("第4行：电话手机超过50个字符"), QStringLiteral("第5行：地址超过200个字符"),
                                       QStringLiteral("第6行：证件号码超过30个字符")}));
    // Read back in full, so a name of exactly the permitted length is stored uncut.
    EXPECT_EQ(scalar(QStringLiteral("SELECT C_name FROM DepartPeson WHERE C_code = '7106'")).toString(), fifty);
    // The code of row 2 is fifty-one sevens and does not match 71%, so the length condition is
    // what would catch it had it been stored.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE C_code LIKE '71%' OR length(C_code) > 50")), 1);
}
