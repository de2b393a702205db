// The partner window and the partner editor, driven through their widgets.
#include "PartnersFixture.h"

#include "FrmBaseClient.h"
#include "FrmBaseEditClient.h"
#include "Launchers.h"
#include "PartnerForms.h"
#include "PartnerImport.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "sheet/Workbook.h"
#include "ui/DataGrid.h"
#include "ui/FileDialogs.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <xlsxwriter.h>

// Fills boxes, clicks buttons and calls the forms' handlers, then compares what the operator is
// told with the state of the form and the row left in ClientInfo. Categories and partners are put
// in through the fixture before a form opens, and a login comes first because rights decide what
// the form allows. partnerRow condenses a stored partner into one string to compare, and
// writeWorkbook builds the sheets for the import. The last test leaves the forms' contents aside
// and follows commands to the dialogs they open.
class PartnerFormsTest : public PartnersTest {
protected:
    // A workbook of one sheet with these rows of text cells.
    static void writeWorkbook(const QString& path, const QList<QStringList>& rows)
    {
        QFile::remove(path);
        const QByteArray file = QFile::encodeName(path);
        lxw_workbook* wb = workbook_new(file.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        // Rows and columns count from 0 here, so rows[2] becomes sheet row 3. An empty string
        // writes no cell, and an empty list leaves a blank row that still takes up its row number.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty()) worksheet_write_string(ws, r, c, rows[r][c].toUtf8().constData(), nullptr);
        // workbook_close writes the file, so its result is where a failed write shows. ASSERT_EQ
        // returns without a value, so this helper must stay void; a failure leaves the helper, not
        // the calling test.
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    // Gives for example 甲/1/7/5000.0000 for a partner in category 7. A NULL operand would make the
    // whole SQL concatenation NULL, so a credit figure that is not set is replaced by '-'.
    QString partnerRow(const QString& code)
    {
        return scalar(QStringLiteral("SELECT ClientName || '/' || LeixingFlag || '/' || TypeID || '/' || coalesce(XyMoneys::text, '-') "
                                     "FROM ClientInfo WHERE ClientCode = :c"),
                      {{QStringLiteral(":c"), code}})
            .toString();
    }
};

// Takes one editor through two refused saves and a good one without reopening it. This also shows
// that a refusal keeps what was typed: the name set before the first save is the one stored by the
// third.
TEST_F(PartnerFormsTest, ANewPartnerIsCheckedAndSavedIntoItsCategory)
{
    loginAdmin();
    const int cat = category(QStringLiteral("客户"));
    partner(QStringLiteral("KH001"), QStringLiteral("红星建材"), 1, cat);
    TFrmBaseEditClient f;
    f.setCategory(cat);
    f.setMode(EditMode::New);
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("往来基础信息添加"));
    EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty());
    EXPECT_FALSE(f.XyMoneys->isVisible());
    EXPECT_EQ(f.LeixingFlag->count(), 7);
    EXPECT_EQ(f.LeixingFlag->currentIndex(), -1);

    f.ClientName->setText(QStringLiteral("新客户"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("单位编号不能为空!"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("提示"));
    EXPECT_EQ(QApplication::focusWidget(), f.ClientCode);
    f.ClientCode->setText(QStringLiteral("kh001"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("单位编号重复!"));
    EXPECT_FALSE(f.isClosed());

    // saved without a kind: stored as -1, listed as "其他"
    f.ClientCode->setText(QStringLiteral(" KH002 "));
    f.Notes->setPlainText(QStringLiteral("老客户介绍"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(partnerRow(QStringLiteral("KH002")), QStringLiteral("新客户/-1/%1/-").arg(cat));
    DataSet list(db());
    const ListQuery q = PartnerSteps::categoryListQuery(cat);
    list.open(q.sql(), q.params());
    ASSERT_TRUE(list.locate(QStringLiteral("ClientCode"), QStringLiteral("KH002")));
    EXPECT_EQ(list.asString(QStringLiteral("LeixingFlagName")), QStringLiteral("其他"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("往来单位基础信息/进入往来单位基础信息"), QStringLiteral("往来单位基础信息/退出往来单位基础信息")}));
}

// Opens KH001 twice: first for an operator who may look but not change, then for the
// administrator, with a list to step through.
TEST_F(PartnerFormsTest, TheEditorStepsThroughTheListAndIsReadOnlyWithoutTheRight)
{
    const int cat = category(QStringLiteral("客户"));
    const int a = partner(QStringLiteral("KH001"), QStringLiteral("甲"), 1, cat);
    partner(QStringLiteral("KH002"), QStringLiteral("乙"), 0, cat);
    partner(QStringLiteral("KH003"), QStringLiteral("丙"), 2, cat);
    // The editor keeps the credit figures hidden, so a save that dropped XyMoneys would show only
    // in the partnerRow comparison at the end.
    sql(QStringLiteral("UPDATE ClientInfo SET XyMoneys = 5000, Chaoqi = 30 WHERE ClientID = :i"), {{QStringLiteral(":i"), a}});
    DataSet list(db());
    const ListQuery q = PartnerSteps::categoryListQuery(cat);
    list.open(q.sql(), q.params());

    loginOperator({int(Right::Partners)});   // without 104040
    {
        TFrmBaseEditClient f;
        f.setMode(EditMode::Modify);
        f.setRecordKey(a);
        open(f);
        EXPECT_EQ(f.caption(), QStringLiteral("往来基础信息(无权限修改)"));
        EXPECT_FALSE(f.BtnSave->isEnabled());
        EXPECT_TRUE(f.ClientName->isReadOnly());
        // Read-only stops typing, not setText. The test can therefore put a changed name in the
        // box and call save() directly, past the disabled button.
        f.ClientName->setText(QStringLiteral("改名"));
        EXPECT_FALSE(f.save(TRecordEditorBase::AfterSave::Close));   // the handler asks the right again
        EXPECT_EQ(messages->last(), QStringLiteral("没有修改基础资料权限！"));
        EXPECT_EQ(partnerRow(QStringLiteral("KH001")), QStringLiteral("甲/1/%1/5000.0000").arg(cat));
        f.close();
    }

    loginAdmin();
    TFrmBaseEditClient f;
    f.setMode(EditMode::Modify);
    f.setRecordKey(a);
    f.setBrowseList(&list, QStringLiteral("ClientID"));
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("往来基础信息修改"));
    EXPECT_EQ(f.LeixingFlag->currentText(), QStringLiteral("门店"));
    EXPECT_TRUE(f.btnLeft->isVisible());
    EXPECT_FALSE(f.btnLeft->isEnabled());
    f.btnNext->click();
    EXPECT_EQ(f.ClientCode->text(), QStringLiteral("KH002"));
    EXPECT_EQ(f.LeixingFlag->currentText(), QStringLiteral("供应商"));
    f.btnNext->click();
    EXPECT_FALSE(f.btnNext->isEnabled());
    // At the end of the list stepBy answers false, tells the operator and stays on KH003, so two
    // steps back lead to KH001.
    EXPECT_TRUE(f.stepBy(1) == false);
    EXPECT_EQ(messages->last(), QStringLiteral("已到最后一条记录!"));

    // a change keeps the hidden credit figures; the partner's own code is no duplicate
    f.stepBy(-1);
    f.stepBy(-1);
    EXPECT_EQ(f.ClientCode->text(), QStringLiteral("KH001"));
    f.ClientName->setText(QStringLiteral("甲建材"));
    // The index in the box is the number stored as the kind: index 4 ends up as LeixingFlag 4.
    f.LeixingFlag->setCurrentIndex(4);
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(partnerRow(QStringLiteral("KH001")), QStringLiteral("甲建材/4/%1/5000.0000").arg(cat));
}

// The parts build on each other and must keep their order: the category added in place becomes the
// target of the move, and the two moved partners are the rows from which a single one is picked
// afterwards.
TEST_F(PartnerFormsTest, TheWindowKeepsTheTreeListsACategoryAndMovesPartners)
{
    loginAdmin();
    const int local = category(QStringLiteral("本地客户"));
    const int county = category(QStringLiteral("县城"), local);
    const int p1 = partner(QStringLiteral("C1"), QStringLiteral("甲"), 1, local);
    const int p2 = partner(QStringLiteral("C2"), QStringLiteral("乙"), 1, local);
    partner(QStringLiteral("C5"), QStringLiteral("戊"), 1, county);
    {
        TFrmBaseClient f;
        open(f);
        EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty());
        EXPECT_EQ(f.DBGrid1->layoutKey(), QStringLiteral("DBGrid1_kh"));
        ASSERT_TRUE(f.TreeView1->selectId(local));
        // the category's own partners, not those of the category below it
        EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
        EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2条"));
        EXPECT_EQ(f.StatusFolder->text(), QStringLiteral("当前目录：本地客户"));

        // a new subcategory, named in place
        f.AddSubFolderClick();
        // The new node is already in the database while its name is still being edited. Its path
        // is the parent followed by the chain down to itself, for example "1,1,3," for node 3
        // under top category 1.
        const int added = f.TreeView1->editingId();
        ASSERT_GT(added, 0);
        EXPECT_EQ(categoryPaths(added), QStringLiteral("%1,%1,%2,").arg(local).arg(added));
        EXPECT_EQ(f.TreeView1->itemOf(local)->indexOfChild(f.TreeView1->itemOf(added)), 0);   // first on its level
        auto* editor = f.TreeView1->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("乡镇"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();   // the view commits the edit from its queue
        EXPECT_EQ(TreeStore(PartnerSteps::categoryTable(), db()).node(added)->name, QStringLiteral("乡镇"));

        // a category with partners stays
        ASSERT_TRUE(f.TreeView1->selectId(county));
        f.DelFolderClick();
        EXPECT_EQ(messages->last(), QStringLiteral("本目录下面有客户数据，不能删除！"));

        // two partners remembered, then moved into the new category
        ASSERT_TRUE(f.TreeView1->selectId(local));
        f.DBGrid1->selectRow(0);
        f.DBGrid1->selectionModel()->select(f.DBGrid1->model()->index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The partners are remembered at this point, because choosing the target category next
        // replaces the rows in the grid.
        f.ChangeFolderClick();
        EXPECT_EQ(messages->last(), QStringLiteral("你选中客户为: C1,C2,甲,乙, 请选择对应类别"));
        ASSERT_TRUE(f.TreeView1->selectId(added));
        f.MoveToFolderClick();
        EXPECT_EQ(messages->entries().at(messages->entries().size() - 2).text,
                  QStringLiteral("您确认将: C1,C2,甲,乙, 等客户移到乡镇吗?"));
        EXPECT_EQ(messages->last(), QStringLiteral("类别更换成功"));
        EXPECT_EQ(typeOf(p1), added);
        EXPECT_EQ(typeOf(p2), added);
        EXPECT_EQ(f.listedCategory(), added);
        EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
        EXPECT_TRUE(f.partnersToMove().isEmpty());

        // one partner: the current row
        f.ADOQuery1->setCurrentRow(1);
        f.DBGrid1->clearSelection();
        f.ChangeFolderClick();
        EXPECT_EQ(messages->last(), QStringLiteral("你选中客户为: C2乙 请选择对应类别."));
        f.close();
    }
    EXPECT_EQ(log.first(), QStringLiteral("往来单位管理/进入往来单位管理"));
    EXPECT_EQ(log.last(), QStringLiteral("供应商客户管理/退出供应商客户管理"));
}

// The sheet has a row for each outcome. Counted from 1, as in the report, row 3 repeats code C1 in
// lower case, row 4 has no name, row 5 names an unknown kind, row 6 is blank and not counted, rows
// 7 and 8 go in, and row 9 repeats the name that row 8 has just brought in. That makes two
// imported and four refused.
TEST_F(PartnerFormsTest, PartnersAreImportedFromAWorkbookIntoTheChosenCategory)
{
    loginAdmin();
    const int from = category(QStringLiteral("旧客户"));
    const int to = category(QStringLiteral("新客户"));
    partner(QStringLiteral("C1"), QStringLiteral("客户1"), 1, from);
    partner(QStringLiteral("C2"), QStringLiteral("客户2"), 1, from);
    // a title, the list's column titles (in another order, some missing), then the rows
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("客户信息表.xlsx"));
    writeWorkbook(path, {
        {QStringLiteral("客户信息表")},
        {QStringLiteral("单位名称"), QStringLiteral("单位编号"), QStringLiteral("类型"), QStringLiteral("联系电话"), QStringLiteral("开户银行")},
        {QStringLiteral("客户1"), QStringLiteral("c1"), QStringLiteral("门店"), QStringLiteral("0571-1")},
        {QString(), QStringLiteral("C3"), QStringLiteral("门店")},
        {QStringLiteral("客户4"), QStringLiteral("C4"), QStringLiteral("经销商")},
        {},
        {QStringLiteral("客户5"), QStringLiteral("C5"), QStringLiteral("加油站"), QStringLiteral("0571-5"), QStringLiteral("农业银行")},
        {QStringLiteral("客户6"), QStringLiteral("C6"), QString(), QStringLiteral("0571-6")},
        {QStringLiteral("客户6"), QStringLiteral("C7")},
    });
    // Answers the file dialog with the prepared path. The lambda holds path by reference, so the
    // previous handler has to be put back while path still exists.
    const FileHandler previous = setFileHandler([&](const FileRequest&) { return path; });
    {
        TFrmBaseClient f;
        open(f);
        f.ImportClick();
        EXPECT_EQ(messages->last(), QStringLiteral("请先选择目录！"));
        ASSERT_TRUE(f.TreeView1->selectId(to));
        f.ImportClick();
        EXPECT_EQ(f.ADOQuery1->recordCount(), 2);   // the category is listed again
        f.close();
    }
    setFileHandler(previous);
    EXPECT_EQ(messages->last(), QStringLiteral("数据导入完成! 成功导入数据:2条,4条数据未能导入\n"
                                               "第3行：单位编号重复\n第4行：单位名称不能为空\n"
                                               "第5行：类型“经销商”不是往来单位的类型\n第9行：单位名称重复"));
    EXPECT_EQ(partnerRow(QStringLiteral("C5")), QStringLiteral("客户5/4/%1/-").arg(to));
    EXPECT_EQ(partnerRow(QStringLiteral("C6")), QStringLiteral("客户6/-1/%1/-").arg(to));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TelePhone || KaihuBank FROM ClientInfo WHERE ClientCode = 'C5'")).toString(),
              QStringLiteral("0571-5农业银行"));

    // a workbook without the two title columns, or a file that is none
    writeWorkbook(path, {{QStringLiteral("编号"), QStringLiteral("名称")}, {QStringLiteral("C8"), QStringLiteral("客户8")}});
    // Missing columns come back as a refusal with a message, while a file that cannot be read as a
    // workbook throws, so a caller has both to handle.
    EXPECT_EQ(ImportPartners(path, to, Workstation{&db()}).message(), QStringLiteral("工作表中找不到“单位编号”和“单位名称”两列，无法导入！"));
    QFile bad(dir.filePath(QStringLiteral("bad.xlsx")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    EXPECT_THROW(ImportPartners(bad.fileName(), to, Workstation{&db()}), sheet::SheetError);
}

TEST_F(PartnerFormsTest, TheCommandsOpenTheirFormsUnderTheirRights)
{
    RegisterPartnerForms();
    for (const char* id : {"N4", "N21", "N25"}) {
        const nav::CommandDef* c = nav::FindCommand(QString::fromLatin1(id));
        ASSERT_NE(c, nullptr) << id;
        EXPECT_TRUE(nav::CommandAvailable(*c)) << id;
    }
    loginAdmin();
    testsupport::ModalScript script;
    for (const char* host : {"FrmDiqu_host", "frmXuhaoNo_host"}) {
        // host is captured by value because the handler runs after the loop has moved on. The
        // order of the handlers matters: N21 has to open FrmDiqu_host first, then N25
        // frmXuhaoNo_host.
        script.then([host](QDialog* d) {
            EXPECT_EQ(d->objectName(), QString::fromLatin1(host));
            return int(QDialog::Rejected);
        });
    }
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N21")));
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N25")));
    EXPECT_EQ(script.seen().size(), 2);

    // an operator without the rights: the launchers open nothing, even when called directly
    loginOperator({int(Right::Partners)});
    EXPECT_FALSE(nav::RunCommand(QStringLiteral("N25")));
    // CallLauncher goes past the command table, so this shows that the launchers ask for the right
    // themselves: the number of dialogs seen stays at 2.
    CallLauncher(QStringLiteral("ShowNumberingSettings"));
    CallLauncher(QStringLiteral("ShowRegions"));
    EXPECT_EQ(script.seen().size(), 2);
    EXPECT_EQ(script.unexpected(), 0);
}
