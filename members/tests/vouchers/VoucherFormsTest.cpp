// The voucher list and editor driven offscreen: a range issued through 新增, then voided; the
// voucher import over a workbook written with libxlsxwriter.
#include "MembersFixture.h"

#include "FrmCashCouponImport.h"
#include "FrmCashCouponInfo.h"
#include "FrmCashCouponInfoEdit.h"
#include "db/DataSet.h"
#include "sys/SysInfo.h"
#include "ui/FileDialogs.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include "ui/DataGrid.h"

#include <QMenu>
#include <xlsxwriter.h>

using namespace members;

TEST_F(MembersTest, TheVoucherListIssuesARangeThroughTheEditorAndVoidsOne)
{
    TFrmCashCouponInfo list;
    // The list has to be up before 新增 is triggered, and the editor's step below has to be queued
    // first too, because the script plays it while the trigger is still running.
    list.show();
    QApplication::processEvents();
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        QApplication::processEvents();
        auto* f = d->findChild<TFrmCashCouponInfoEdit*>();
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        EXPECT_EQ(f->caption(), u("代金券添加"));
        // A new voucher runs a year from its first day unless the clerk changes the dates.
        EXPECT_EQ(f->EndDate->date(), f->BeginDate->date().addDays(365));
        f->PageControl1->setCurrentIndex(2);
        f->CodePrefix->setText(QStringLiteral("A"));
        f->BeginCode->setText(QStringLiteral("1"));
        f->EndCode->setText(QStringLiteral("003"));
        f->DepartID->setCurrentIndex(IndexOfComboObject(f->DepartID, Depart));
        // The first save has no amount. It is refused and the editor stays open with the range
        // kept, so the second click needs only the amount.
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), vouchertext::NoAmount);
        f->Moneys->setText(QStringLiteral("50"));
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), vouchertext::Saved);
        EXPECT_TRUE(f->isClosed());
        return int(QDialog::Accepted);
    });
    list.BtnAdd->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    // From 1 to 003 the numbers take the length of the end, giving A001, A002 and A003. This is an
    // ASSERT because the next line reads row 0.
    ASSERT_EQ(list.ADOQuery1->recordCount(), 3);
    EXPECT_EQ(list.ADOQuery1->value(0, QStringLiteral("DjCode")).toString(), QStringLiteral("A001"));
    // Three vouchers of 50 make 150.00.
    EXPECT_EQ(list.StatusIssued->text(), u("发布金额：150.00"));

    // the void and delete commands sit in 更多 and in the grid's pop-up menu
    ASSERT_NE(list.BtnMore->menu(), nullptr);
    EXPECT_EQ(list.BtnMore->menu()->actions().size(), 5);
    EXPECT_TRUE(list.DBGrid1->actions().contains(list.BtnVoid));
    // The answer is queued before the trigger, since the command asks for it while it runs.
    messages->answer(MsgResult::Yes);
    list.BtnVoid->trigger();
    EXPECT_EQ(messages->last(), vouchertext::Voided);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjCode = 'A001' AND DjFlag = 2")), 1);
    EXPECT_EQ(list.StatusVoid->text(), u("作废金额：50.00"));
    // The row is made current again so that the buttons follow its new state: a void voucher can
    // be restored but not voided twice.
    list.ADOQuery1->setCurrentRow(0);
    EXPECT_FALSE(list.BtnVoid->isEnabled());
    EXPECT_TRUE(list.BtnRestore->isEnabled());
    list.close();
}

// A workbook cell that holds an error value is no empty cell: a voucher whose last day is
// #REF! is refused with its row and column, never issued with the dialog's default of a year.
TEST_F(MembersTest, TheVoucherImportRefusesRowsWhoseCellsHoldErrorValues)
{
    const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("vouchers.xlsx"));
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "代金券");
        // Rows and columns count from 0 here, so (0, 3) is cell D1, while the import's messages
        // count rows from 1.
        worksheet_write_string(s, 0, 0, "QA1", nullptr);
        worksheet_write_number(s, 0, 1, 50, nullptr);
        worksheet_write_string(s, 0, 2, "2024-06-01", nullptr);
        // libxlsxwriter does not calculate formulas, so the result the import is to find in the
        // cell is written along with it.
        worksheet_write_formula_str(s, 0, 3, "=到期!B2", nullptr, "#REF!");
        // The second row leaves both dates empty. It takes the dialog's defaults and is issued,
        // which sets an empty cell apart from one holding an error.
        worksheet_write_string(s, 1, 0, "QA2", nullptr);
        worksheet_write_number(s, 1, 1, 50, nullptr);
        // Closing is what writes the file and frees the workbook, so it must come before the
        // import opens the path.
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    // The handler answers the file dialog with the path and is put back right after the click, so
    // it does not outlive this test's local variable.
    const FileHandler previous = setFileHandler([&](const FileRequest&) { return path; });
    TFrmCashCouponImport d;
    d.RzButton1->click();
    setFileHandler(previous);
    ASSERT_TRUE(d.chooseSheet(0));
    const std::pair<const char*, const char*> columns[] = {{"CMBDjCode", "A"}, {"CMBMoneys", "B"}, {"CMBBeginDate", "C"}, {"CMBEndDate", "D"}};
    for (const auto& [key, letters] : columns) d.Columns[QString::fromLatin1(key)]->setCurrentText(QString::fromLatin1(letters));
    // The sheet has no heading row, so the rows to read start at 1.
    d.EDBegin->setText(QStringLiteral("1"));
    d.EDEnd->setText(QStringLiteral("2"));
    EXPECT_EQ(d.runImport(), 1);
    EXPECT_EQ(d.NoteSuccess->toPlainText(), u("导入完成：新增1张代金券，未导入1行。\n第1行：到期日期（D列）是错误值：#REF!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjCode = 'QA1'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjCode = 'QA2'")).toInt(), 1);
}
