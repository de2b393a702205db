// The customer-service forms driven offscreen, one main path each, and the commands that
// open them.
#include "ServiceFixture.h"

#include "DuanXinEdit.h"
#include "Duanxin.h"
#include "FrmFixComeTelCx.h"
#include "FrmFixComeTelSum.h"
#include "FrmHuifangEdit.h"
#include "FrmHuifangList.h"
#include "FrmKefuToushu.h"
#include "FrmKefuToushuEdit.h"
#include "FrmMsgChuxiao.h"
#include "FrmMsgSet.h"
#include "FrmMsginfoSum.h"
#include "FrmPlmsg.h"
#include "FrmRecordFileList.h"
#include "Launchers.h"
#include "SmsGateway.h"
#include "db/DataSet.h"
#include "print/PrintData.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "lists/ComboFillers.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace service;

namespace {

// Catches what the forms hand to the desktop's opener.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // In the order of opening, so a test can check each URL by its index.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this slot by its name, given as text to setUrlHandler, so a renamed
    // slot would still compile but no longer be reached.
    void open(const QUrl& url) { opened << url; }
};

// Shows the dialog and handles pending events before it looks for the form among the children. The
// result is null when the dialog holds another form, so the scripts test it before use.
template <class Form>
Form* formIn(QDialog* d)
{
    d->show();
    QApplication::processEvents();
    return d->findChild<Form*>();
}

} // namespace

TEST_F(ServiceTest, EveryCommandOfTheAreaOpensItsForm)
{
    loginAdmin();
    const QString missing = nav::UnavailableCommands().join(QLatin1Char('\n'));
    // The id is searched with its brackets, so "(N35)" does not match a longer id such as
    // "(N350)".
    for (const char* id : {"N35", "N58", "N39", "N41", "N127", "N83", "N57", "N128", "N68"})
        EXPECT_FALSE(missing.contains(QStringLiteral("(%1)").arg(QString::fromLatin1(id)))) << id;
    for (const char* l : {"ShowFollowUpVisit", "ShowSmsSend", "ShowSmsSettings", "ShowSmsPromotion"})
        EXPECT_TRUE(HasLauncher(QString::fromLatin1(l))) << l;
}

// The forms are only built, not shown, and nobody logs in: the check concerns the size their
// layouts ask for.
TEST_F(ServiceTest, TheDialogsFitASmallScreen)
{
    // a modal form opens at its layout's size: its buttons must stay on a 1280 x 800 screen
    TFrmMsgSet set;
    TFrmMsgChuxiao promotion;
    TFrmHuifangEdit visit;
    TFrmKefuToushuEdit complaint;
    TFrmPlmsg send;
    TDuanXinEdit record;
    // The list type is spelled out because the pointers are of different classes, from which the
    // braces alone give no common type.
    for (QWidget* w : std::initializer_list<QWidget*>{&set, &promotion, &visit, &complaint, &send, &record}) {
        // expandedTo takes the larger value in each direction: a hint of 1000 x 700 and a minimum
        // of 900 x 750 give 1000 x 750.
        const QSize size = w->sizeHint().expandedTo(w->minimumSize()).expandedTo(w->size());
        // These sizes leave out the window frame, so the limit of 760 keeps 40 of the 800 pixels
        // for it.
        EXPECT_LE(size.height(), 760) << w->objectName().toStdString();
        EXPECT_LE(size.width(), 1280) << w->objectName().toStdString();
    }
}

TEST_F(ServiceTest, TheCallListShowsTheCallsWithTheirCustomer)
{
    loginAdmin();
    sale(QStringLiteral("XS0100"));
    // One call names an existing sale, the other a number without one, to show both outcomes of
    // the customer lookup.
    sql(QStringLiteral("INSERT INTO RepInfo_TelReced (TelDate, TelCode, FixCode, ZdMan) VALUES (getdate(), '13755556666', 'XS0100', 'S01'), "
                       "(getdate(), '13755557777', 'NONE', 'S02')"));
    TFrmFixComeTelCx f;
    open(f);
    EXPECT_TRUE(log.contains(QStringLiteral("来电查询/进入来电查询")));
    EXPECT_EQ(f.StatusDevice->text(), NoCallDeviceText);
    // Lower case and only a part of XS0100: the search must ignore case and match inside the
    // number.
    f.FixCode->setText(QStringLiteral("xs01"));
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("UserName")), QStringLiteral("王先生"));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("ZdManName")), QStringLiteral("张客服"));
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1"));
    f.FixCode->clear();
    f.BtnChaxun->click();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
    // The call without a sale must stay in the list with an empty customer name. Its row is looked
    // up by FixCode, so the test does not depend on the order.
    EXPECT_EQ(f.ADOQuery1->value(f.ADOQuery1->findRow(QStringLiteral("FixCode"), QStringLiteral("NONE")), QStringLiteral("UserName")).toString(),
              QString());
}

TEST_F(ServiceTest, TheCallListTakesTheCallsOfTheConfiguredDevice)
{
    // a device that hands over one call once
    class OneCall : public CallDevice {
    public:
        QVector<IncomingCall> takeCalls() override
        {
            return {{QDateTime::currentDateTime(), QStringLiteral("13766667777"), QStringLiteral("XS0300"), QStringLiteral("S02")}};
        }
    };
    // Registered before the form is created, under the same name that the Device entry of the
    // settings file gives; the two texts must agree.
    registerCallDevice(QStringLiteral("test-phone"), [] { return std::make_unique<OneCall>(); });
    writeSysIni("[ModemSet]\nDevice=test-phone\n");
    loginAdmin();
    TFrmFixComeTelCx f;
    open(f);
    EXPECT_TRUE(f.StatusDevice->text().isEmpty());
    f.BtnChaxun->click();
    // Unregistered before the ASSERT below, since a failed ASSERT leaves the test at once and the
    // device would stay registered for the tests that follow.
    unregisterCallDevice(QStringLiteral("test-phone"));
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("ZdManName")), QStringLiteral("李司机"));
    // Read from the table itself: the call must be stored once, not merely shown.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RepInfo_TelReced WHERE FixCode = 'XS0300'")), 1);
}

TEST_F(ServiceTest, TheCallStatisticsCountPerPersonWithTheTotalLast)
{
    loginAdmin();
    sql(QStringLiteral("INSERT INTO RepInfo_TelReced (TelDate, TelCode, ZdMan) VALUES (getdate(), '1', 'S01'), (getdate(), '2', 'S01'), "
                       "(getdate(), '3', 'S02')"));
    TFrmFixComeTelSum f;
    open(f);
    f.CBType->setCurrentIndex(1);
    // The column title follows the chosen grouping at once, before any search.
    EXPECT_EQ(f.DBGrid1->columns().value(0).title, QStringLiteral("接听人员"));
    f.BtnChaxun->click();
    // Two persons and the total row make three.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("hj")).toString(), QStringLiteral("张客服"));
    // The last row adds up the persons: 2 calls of S01 and 1 of S02 give 3.
    EXPECT_EQ(f.ADOQuery1->value(2, QStringLiteral("SumDay")).toInt(), 3);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：3"));
    f.ClearClick();
    EXPECT_EQ(f.CBType->currentIndex(), 0);
}

TEST_F(ServiceTest, TheRecordingsListOpensARecordingWithTheDesktopPlayer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only the wav file may show up in the list; the text file is there to be filtered out.
    for (const char* n : {"20260101-1.wav", "notes.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    loginAdmin();
    // Set before the form is created, as the form takes its folder from here.
    dm->RecordDir = dir.path();
    UrlCatcher catcher;
    // Replaces the desktop's player for file URLs in the whole process, so it has to be unset
    // before the catcher is destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    TFrmRecordFileList f;
    open(f);
    // QFileSystemModel reads a folder in a background thread, so the row appears some time after
    // opening. The loop waits at most 50 times 20 ms, one second, and ends as soon as the row is
    // there.
    for (int i = 0; i < 50 && f.Files->rowCount(f.ShellListView1->rootIndex()) < 1; ++i) QTest::qWait(20);
    ASSERT_EQ(f.Files->rowCount(f.ShellListView1->rootIndex()), 1);
    EXPECT_FALSE(f.PlayClick());   // nothing chosen
    f.ShellListView1->setCurrentIndex(f.Files->index(0, 0, f.ShellListView1->rootIndex()));
    EXPECT_TRUE(f.PlayClick());
    EXPECT_TRUE(f.OpenDirClick());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Two, not three: the PlayClick without a selection must not have opened anything.
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), dir.filePath(QStringLiteral("20260101-1.wav")));
    EXPECT_EQ(catcher.opened[1].toLocalFile(), QDir(dir.path()).absolutePath());
}

TEST_F(ServiceTest, TheVisitEditorRecordsASalesVisitWithTheTickedItems)
{
    loginAdmin();
    // Clears the three item lists first, so that the row numbers used below depend only on the
    // items inserted here.
    sql(QStringLiteral("DELETE FROM SBItemValue WHERE ItemID IN (16, 17, 18)"));
    sql(QStringLiteral("INSERT INTO SBItemValue (ItemID, ValueOrder, SBValues) VALUES (16, 1, '态度好'), (16, 2, '送货快'), "
                       "(17, 1, '迟到'), (18, 1, '多联系')"));
    const int s1 = sale(QStringLiteral("XS0201"));
    const int s2 = sale(QStringLiteral("XS0202"));
    // Declared before the editor, which gets its address and follows its current row, so it is
    // destroyed after the editor.
    DataSet rows;
    // Sorted by number, so row 0 is XS0201 and row 1 is XS0202; the steps to the next record below
    // rely on it.
    rows.open(QStringLiteral("SELECT InOutRecnum, InOutNo FROM StoreGoodsInOut ORDER BY InOutNo"));
    rows.setCurrentRow(0);
    TFrmHuifangEdit f;
    f.setVisit(s1, 0, &rows);
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("销售回访"));
    EXPECT_EQ(f.LabFixcode->text(), QStringLiteral("销售单号：XS0201"));
    EXPECT_EQ(f.CustomName->text(), QStringLiteral("王先生"));
    // Rows 0, 3 and 5 are headers, 1 and 2 the items of list 16, 4 that of 17 and 6 that of 18.
    // This is why rows 2 and 4 are ticked below.
    ASSERT_EQ(f.Hflist1->count(), 7);   // three headers, four items
    EXPECT_FALSE(f.Hflist1->item(0)->flags() & Qt::ItemIsUserCheckable);
    // The list stands on its first row, so there is no earlier record to go to.
    EXPECT_FALSE(f.BtnPrior->isEnabled());
    f.SaveClick();
    EXPECT_EQ(messages->last(), QStringLiteral("请选择回访结果!"));
    f.Hflist1->item(2)->setCheckState(Qt::Checked);   // 送货快
    f.Hflist1->item(4)->setCheckState(Qt::Checked);   // 迟到
    f.YewuHuifangResult->setCurrentText(QStringLiteral("不满意"));
    f.HfNote->setPlainText(QStringLiteral("晚到半天"));
    ASSERT_TRUE(f.SaveClick());
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
    // Nothing was ticked in the third list, hence the two slashes in a row. As || with a NULL
    // gives NULL, the match also shows that the column holds an empty text and not NULL.
    EXPECT_EQ(text(QStringLiteral("SELECT HuifangNote1 || '/' || HuifangNote2 || '/' || HuifangNote3 || '/' || YewuHuifangResult "
                                  "FROM CustomInfo_Hf WHERE ZhuRecNum = :r"),
                   {{QStringLiteral(":r"), s1}}),
              QStringLiteral("送货快/迟到//不满意"));
    // The mask 96 covers the bits 64 and 32: after the visit the first must be set and the second
    // clear. The sale was written with flags 1, which the mask leaves out.
    EXPECT_EQ(count(QStringLiteral("SELECT InOutFlags & 96 FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), s1}}), 64);

    // the next row of the caller's list; its end says so
    ASSERT_TRUE(f.NextClick());
    EXPECT_EQ(f.key(), s2);
    EXPECT_EQ(f.LabFixcode->text(), QStringLiteral("销售单号：XS0202"));
    EXPECT_FALSE(f.NextClick());
    EXPECT_EQ(messages->last(), QStringLiteral("已到最后一条记录!"));
    f.close();
    // a closed editor no longer follows the list
    rows.setCurrentRow(0);
}

TEST_F(ServiceTest, TheFollowUpListOpensTheEditorForTheMember)
{
    loginAdmin();
    const int m = member(QStringLiteral("M7"), QStringLiteral("孙会员"));
    member(QStringLiteral("M8"), QStringLiteral("钱会员"));
    TFrmHuifangList f;
    open(f);
    // Nothing has been searched yet, so there is no member to visit.
    EXPECT_FALSE(f.BtnHuifang->isEnabled());
    f.CustomCode->setText(QStringLiteral("M7"));
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_TRUE(f.BtnHuifang->isEnabled());
    testsupport::ModalScript script;
    // The step is queued before HuifangClick, because that call returns only when the dialog is
    // closed.
    script.then([](QDialog* d) {
        auto* e = formIn<TFrmHuifangEdit>(d);
        // EXPECT with a return by hand instead of ASSERT, as ASSERT returns no value and this
        // lambda must give the dialog's result.
        EXPECT_NE(e, nullptr);
        if (!e) return int(QDialog::Rejected);
        EXPECT_EQ(e->caption(), QStringLiteral("客户回访"));
        EXPECT_EQ(e->CustomCode->text(), QStringLiteral("M7"));
        e->YewuHuifangResult->setCurrentText(QStringLiteral("满意"));
        e->SaveClick();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f.HuifangClick());
    // Zero means that no dialog opened beyond the one the script was prepared for.
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Hf WHERE CustomID = :m AND HuifangFlag = 1"), {{QStringLiteral(":m"), m}}), 1);
    // The list below shows the new visit without another search: the form reloads it after the
    // editor closes. The status line then counts one member and one visit.
    EXPECT_EQ(f.ADOQuery2->recordCount(), 1);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1, 1条"));
}

TEST_F(ServiceTest, TheComplaintListAddsHandlesAndPrintsThroughTheEditor)
{
    loginAdmin();
    TFrmKefuToushu f;
    open(f);
    EXPECT_TRUE(f.BtnAdd->isEnabled());
    testsupport::ModalScript script;
    script.then([this](QDialog* d) {
        auto* e = formIn<TFrmKefuToushuEdit>(d);
        EXPECT_NE(e, nullptr);
        if (!e) return int(QDialog::Rejected);
        EXPECT_EQ(e->caption(), QStringLiteral("投诉处理添加"));
        e->TsMan->setText(QStringLiteral("赵先生"));
        e->TsTel->setText(QStringLiteral("13711112222"));
        // This save is refused for want of the accused person. The editor stays open, so the same
        // step goes on to fill the field and save again.
        e->BtnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("被投诉人不能为空!"));
        SelectComboByCode(e->BToushuMan, QStringLiteral("S02"));
        e->TsNote->setPlainText(QStringLiteral("砖块破损"));
        e->BtnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
        return int(QDialog::Accepted);
    });
    f.AddClick();
    EXPECT_EQ(script.unexpected(), 0);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("ChuliFlag")), QStringLiteral("未处理"));
    EXPECT_TRUE(f.BtnChuli->isEnabled());
    EXPECT_EQ(f.StatusOpen->text(), QStringLiteral("未处理：1条"));

    script.then([](QDialog* d) {
        auto* e = formIn<TFrmKefuToushuEdit>(d);
        if (!e) return int(QDialog::Rejected);
        EXPECT_EQ(e->caption(), QStringLiteral("投诉处罚处理"));
        // In the handling mode what the customer reported is locked; only the handling can be
        // filled in.
        EXPECT_FALSE(e->TsMan->isEnabled());
        SelectComboByCode(e->ChuliMan, QStringLiteral("S01"));
        // Item 0 is 处罚, which the list shows below as ChuliFangshi.
        e->ChuliFangan->setCurrentIndex(0);
        e->ChuliMoney->setText(QStringLiteral("20"));
        e->BtnSave->click();
        return int(QDialog::Accepted);
    });
    // The list is read again without a click on the search button, so the new state must come from
    // the form's own refresh.
    f.ChuliClick();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("ChuliFangshi")), QStringLiteral("处罚"));
    // Once handled, a complaint can be neither changed nor deleted from the list.
    EXPECT_FALSE(f.BtnEdit->isEnabled());
    EXPECT_FALSE(f.BtnDel->isEnabled());
    EXPECT_EQ(f.StatusMoney->text(), QStringLiteral("处罚金额：20.00"));
}

// A complaint entered by the administrator, who has no staff row, and changed by another
// operator: the maker stays the one stored, shown by name, never the operator who saved last.
TEST_F(ServiceTest, AChangedComplaintKeepsTheMakerTheStaffListDoesNotHold)
{
    loginAdmin();
    ComplaintInput in = lateDelivery();
    const Result<SavedComplaint> saved = saveComplaint(workstation(), in);
    ASSERT_TRUE(saved.ok());
    const int key = (*saved).TsRecnum;
    // The maker is not part of the input: it comes from the workstation's operator, here admin.
    EXPECT_EQ(text(QStringLiteral("SELECT ZDMan FROM Tscl WHERE TsRecnum = :r"), {{QStringLiteral(":r"), key}}), QStringLiteral("admin"));

    // This operator has just the two complaint rights and the one department, so the save below
    // also shows that these are enough.
    loginOperator({int(Right::Complaints), int(Right::ComplaintAddEdit)}, {.departs = {shop}, .home = shop});
    TFrmKefuToushuEdit e;
    e.setComplaint(key, 0);
    open(e);
    // The editor shows a name, while the column keeps the code admin, as the last check proves.
    EXPECT_EQ(e.ZDMan->currentText(), QStringLiteral("管理员"));
    e.TsNote->setPlainText(QStringLiteral("送货晚了两天"));
    ASSERT_TRUE(e.SaveClick()) << messages->last().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT ZDMan || '/' || BToushuMan || '/' || TsNote FROM Tscl WHERE TsRecnum = :r"),
                   {{QStringLiteral(":r"), key}}),
              QStringLiteral("admin/S02/送货晚了两天"));
}

TEST_F(ServiceTest, TheComplaintSheetPrintsFromTheListAndCountsEachPrint)
{
    loginAdmin();
    QDir().mkpath(ReportFolder());
    const QString file = ReportFileName(QStringLiteral("投诉处理单"));
    // QFile::copy does not overwrite, so a sheet left by another test would make the copy fail.
    QFile::remove(QDir(ReportFolder()).filePath(file));
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(BRIXEL_REPORT_SOURCE)).filePath(file), QDir(ReportFolder()).filePath(file)));
    ComplaintInput in = lateDelivery();
    in.ChuliMan = QStringLiteral("S01");
    in.ChuliFangan = 0;
    ASSERT_TRUE(saveComplaint(workstation(), in).ok());
    QTemporaryDir out;
    // Takes the place of the printer dialog and sends the output to a PDF. It captures local
    // variables by reference, so the former handler has to be put back before the test ends.
    auto previous = report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        // No transaction may be open while the dialog waits for the operator, or its locks would
        // be held for as long as that takes.
        EXPECT_FALSE(db().InTransaction());
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("complaint.pdf")));
        return true;
    });
    TFrmKefuToushu f;
    open(f);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_TRUE(f.BtnPrint->isEnabled());
    f.PrintClick();
    f.PrintClick();
    // a printer dialog cancelled counts nothing
    report::setPrintDialogHandler([](QPrinter&, QWidget*) { return false; });
    f.PrintClick();
    report::setPrintDialogHandler(previous);
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("complaint.pdf"))));
    EXPECT_TRUE(LastPrintWarnings().isEmpty()) << LastPrintWarnings().join(QLatin1Char(' ')).toStdString();
    // Two prints and one cancelled dialog count 2, both in the row and in the log.
    EXPECT_EQ(f.ADOQuery1->asInteger(QStringLiteral("PrintNum")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '投诉处理' AND c_remarks LIKE '打印投诉处理单号：%'")), 2);
}

TEST_F(ServiceTest, TheHandlingEditorKeepsTheStoredMakerOnItsSheet)
{
    loginAdmin();
    QDir().mkpath(ReportFolder());
    const QString file = ReportFileName(QStringLiteral("投诉处理单"));
    QFile::remove(QDir(ReportFolder()).filePath(file));
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(BRIXEL_REPORT_SOURCE)).filePath(file), QDir(ReportFolder()).filePath(file)));
    // entered by someone the handler's staff list does not hold
    const int id = scalar(QStringLiteral("INSERT INTO Tscl (Tscode, TsDate, TsMan, TsTel, TsNote, ZDMan, BToushuMan) VALUES "
                                         "('TS7', getdate(), '孙先生', '13500000000', '少送两托', 'X99', 'S02') RETURNING TsRecnum"))
                       .toInt();
    auto previous = report::setPrintDialogHandler([](QPrinter&, QWidget*) { return false; });
    TFrmKefuToushuEdit e;
    // The second argument selects the mode: 1 opens the handling of a complaint, 0 its editing.
    e.setComplaint(id, 1);
    open(e);
    // shown as stored: a code nobody on the list has
    EXPECT_EQ(e.ZDMan->currentText(), QStringLiteral("X99"));
    SelectComboByCode(e.ChuliMan, QStringLiteral("S01"));
    e.ChuliFangan->setCurrentIndex(1);
    // True although the printer dialog was refused: the handling is saved first, and cancelling
    // the print does not undo it.
    EXPECT_TRUE(e.SavePrintClick());
    report::setPrintDialogHandler(previous);
    // the operator is not shown, nor stored, as the maker
    EXPECT_EQ(e.ZDMan->currentText(), QStringLiteral("X99"));
    // The comparison becomes the text true, so one string checks both the kept maker and the
    // handling date that was set.
    EXPECT_EQ(text(QStringLiteral("SELECT ZDMan || '/' || (ChuliDate IS NOT NULL) FROM Tscl WHERE TsRecnum = :r"), {{QStringLiteral(":r"), id}}),
              QStringLiteral("X99/true"));
}

TEST_F(ServiceTest, TheSmsRecordsAddByHandAndMarkAllSent)
{
    loginAdmin();
    sms(QStringLiteral("13900000001"), QStringLiteral("旧短信"), 10);
    TDuanxin f;
    open(f);
    testsupport::ModalScript script;
    script.then([this](QDialog* d) {
        auto* e = formIn<TDuanXinEdit>(d);
        EXPECT_NE(e, nullptr);
        if (!e) return int(QDialog::Rejected);
        EXPECT_EQ(e->caption(), QStringLiteral("短信--新增"));
        // With both fields empty the number is reported first.
        e->SaveClick();
        EXPECT_EQ(messages->last(), QStringLiteral("手机号码不能为空！"));
        e->Edthaoma->setText(QStringLiteral("13912345678"));
        e->Memo1->setPlainText(QStringLiteral("手工短信"));
        e->SaveClick();
        EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
        return int(QDialog::Accepted);
    });
    f.AddClick();
    EXPECT_EQ(script.unexpected(), 0);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2条"));
    // Item 0 of the box stands for any kind, so 手动添加, the first of smsKindItems, is item 1 here.
    f.CBKind->setCurrentIndex(1);   // 手动添加
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("dxlxName")), QStringLiteral("手动添加"));

    // sending without a provider keeps it queued and says so
    EXPECT_FALSE(f.SendClick());
    EXPECT_EQ(messages->last(), smsgatetext::NoProvider);

    f.CBKind->setCurrentIndex(0);
    f.BtnChaxun->click();
    // The answer is laid ready first, since MarkAllClick asks before it changes anything.
    messages->answer(MsgResult::Yes);
    // Both messages count, and marking takes only those not sent yet. So the failed sending above
    // left the manual one queued.
    EXPECT_EQ(f.MarkAllClick(true), 2);
    EXPECT_EQ(messages->last(), QStringLiteral("全部处理为已发送 处理成功！（2条）"));
    f.ADOQuery1->setCurrentRow(0);
    f.EditClick();
    EXPECT_EQ(messages->last(), QStringLiteral("已发送不能修改!"));
}

TEST_F(ServiceTest, TheSendingDialogQueuesTheTickedStaffWithTheirNames)
{
    loginAdmin();
    SmsSettings s = loadSmsSettings(db());
    // Kind 9 is the staff template. Each name between two & signs is replaced by its value when
    // the message is built.
    s.templates[9] = QStringLiteral("&员工姓名&：&公司名称&提醒您");
    saveSmsSettings(workstation(), s);
    DataSet staff;
    // The prefix limits the rows to the two staff members seeded by the fixture, S01 in row 0 and
    // S02 in row 1.
    staff.open(QStringLiteral("SELECT C_code, C_name, C_addtel, DT_birthday, msgflag FROM DepartPeson WHERE C_code LIKE 'S%' ORDER BY C_code"));
    ASSERT_EQ(staff.recordCount(), 2);
    TFrmPlmsg f;
    f.setRecipients(&staff, 9, QString());
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("员工短信"));
    EXPECT_FALSE(f.LabFixcode->isVisible());
    EXPECT_FALSE(f.isTicked(0));   // staff start unticked
    // -1 tells that nothing was submitted because no row is ticked.
    EXPECT_EQ(f.SubmitClick(), -1);
    f.DBGrid1->item(1, 0)->setCheckState(Qt::Checked);
    // The tick is written to msgflag of the list in memory, which the editor shares with its
    // caller.
    EXPECT_EQ(staff.value(1, QStringLiteral("msgflag")).toInt(), 1);
    EXPECT_EQ(f.SubmitClick(), 1);
    const QString company = text(QStringLiteral("SELECT trim(COMname) FROM sysinfo LIMIT 1"));
    // One string checks the number taken from C_addtel, the text with both fields filled, the kind
    // and the operator who queued it.
    EXPECT_EQ(text(QStringLiteral("SELECT haoma || '|' || nr || '|' || dxlx || '|' || czy FROM dx")),
              QStringLiteral("13900000002|李司机：") + company + QStringLiteral("提醒您|9|admin"));
    // nothing in the database carries the tick
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DepartPeson WHERE msgflag <> 0")), 0);
}

TEST_F(ServiceTest, TheSalesFollowUpMessageNamesTheDeliveryDateOfTheList)
{
    loginAdmin();
    SmsSettings s = loadSmsSettings(db());
    s.templates[3] = QStringLiteral("&用户姓名&您好，单号&销售单号&，送货日期&送货日期&");
    saveSmsSettings(workstation(), s);
    const int id = sale(QStringLiteral("XS0100"));
    // The stored delivery has a time of day, 08:30, but the message must name only the date,
    // 2026-04-02.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET SonghuoDate = '2026-04-02 08:30' WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), id}});
    // the columns the sales follow-up lists hand over
    DataSet sales;
    sales.open(QStringLiteral("SELECT InOutRecnum, InOutNo, InOutDate, UserName, UserTele, UserAddress, SonghuoDate, Note, msgflag "
                              "FROM StoreGoodsInOut"));
    TFrmPlmsg f;
    f.setRecipients(&sales, 3, QString());
    open(f);
    // Customers of sales start ticked, unlike staff, so one click on submit is enough.
    EXPECT_TRUE(f.isTicked(0));
    EXPECT_EQ(f.SubmitClick(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT nr || '|' || dxlx FROM dx")), QStringLiteral("王先生您好，单号XS0100，送货日期2026-04-02|3"));
}

TEST_F(ServiceTest, TheSettingsDialogKeepsTheAccountAndInsertsTemplateFields)
{
    loginAdmin();
    TFrmMsgSet f;
    open(f);
    EXPECT_TRUE(log.contains(QStringLiteral("短信帐号及模版设置/进入短信帐号及模版设置")));
    f.DxCode->setText(QStringLiteral("brick"));
    f.DxPwr->setText(QStringLiteral("pw-1"));
    f.Dxqiyong->setChecked(true);
    // Templates is keyed by kind, not by position; kind 6 is the one stored in ZulinKehuDx, as
    // checked below.
    QPlainTextEdit* memo = f.Templates.value(6);
    memo->setPlainText(QStringLiteral("您好"));
    // The cursor is moved to the start on purpose: the field must still land at the end of the
    // text.
    memo->moveCursor(QTextCursor::Start);
    // The argument is the menu's wording: the leading 插入 and the space are dropped, and the rest
    // is put between & signs.
    f.insertTemplateField(memo, QStringLiteral("插入 客户名称"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("您好&客户名称&"));
    ASSERT_TRUE(f.OkClick());
    EXPECT_EQ(text(QStringLiteral("SELECT DxCode || '/' || Dxqiyong || '/' || ZulinKehuDx FROM SysSetInfo WHERE Infocode = 1")),
              QStringLiteral("brick/1/您好&客户名称&"));
    // The column must not hold the typed password, as it is encrypted before it is stored.
    EXPECT_NE(text(QStringLiteral("SELECT DxPwr FROM SysSetInfo WHERE Infocode = 1")), QStringLiteral("pw-1"));
    // no provider here: the balance request says so
    EXPECT_FALSE(f.BalanceClick());
    EXPECT_EQ(messages->last(), smsgatetext::NoProvider);
}

TEST_F(ServiceTest, ThePromotionQueuesOneMessagePerTypedNumber)
{
    loginAdmin();
    TFrmMsgChuxiao f;
    open(f);
    f.SendClick();
    EXPECT_EQ(messages->last(), QStringLiteral("请输入要发送的号码.."));
    // The spaces around the second number and the empty last line must not disturb the sending:
    // two numbers remain.
    f.MemoHaomaList->setPlainText(QStringLiteral("13912345678\n 13800001111 \n"));
    f.CBSJ->setChecked(true);
    f.SPNumber->setValue(Currency::fromInt(2));
    // With two random texts only the tabs 0 and 1 are offered.
    EXPECT_FALSE(f.PageTexts->isTabVisible(2));
    f.Note[0]->setPlainText(QStringLiteral("尾号（尾号）专享"));
    // Text 1 is filled and text 2 is not: with random texts each shown one is required, and the
    // message names the one missing.
    f.SendClick();
    EXPECT_EQ(messages->last(), QStringLiteral("请输入随机2后才发送.."));
    f.Note[1]->setPlainText(QStringLiteral("第二种"));
    // This tab is hidden, so its text must not be queued for anyone.
    f.Note[5]->setPlainText(QStringLiteral("不用"));
    int n = 0;
    // Replaces the random choice by 0, 1, 0, 1 and so on, which gives the first number text 1 and
    // the second text 2.
    f.setDraw([&n](int) { return n++ % 2; });
    EXPECT_EQ(f.SendClick(), 2);
    EXPECT_EQ(messages->last(), QStringLiteral("发送成功！"));
    // The 8th to 11th digits of 13912345678 are 5678, and they replace the mark in the first text.
    // Promotion messages carry kind 10.
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(haoma || ':' || nr || ':' || dxlx, ',' ORDER BY bh) FROM dx")),
              QStringLiteral("13912345678:尾号5678专享:10,13800001111:第二种:10"));

    // a range asks first; refused, nothing is queued
    f.PageNumbers->setCurrentIndex(1);
    // Seven digits of prefix leave four for the value, so 1 to 3 become 13912340001 to
    // 13912340003, three messages.
    f.HaomaQianzui->setText(QStringLiteral("1391234"));
    f.BeginHao->setText(QStringLiteral("1"));
    f.EndHao->setText(QStringLiteral("3"));
    messages->answer(MsgResult::No);
    EXPECT_EQ(f.SendClick(), -1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dx")), 2);
    messages->answer(MsgResult::Yes);
    EXPECT_EQ(f.SendClick(), 3);
}

TEST_F(ServiceTest, TheSmsStatisticsCountByKind)
{
    loginAdmin();
    // Two promotion messages and one without a kind, so the groups have different sizes.
    sms(QStringLiteral("1"), QStringLiteral("a"), 10);
    sms(QStringLiteral("2"), QStringLiteral("b"), 10);
    sms(QStringLiteral("3"), QStringLiteral("c"));
    TFrmMsginfoSum f;
    open(f);
    f.CBType->setCurrentIndex(2);
    f.BtnChaxun->click();
    // Two kinds and the total row. The total is 2 + 1 = 3, which the status line repeats.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("hj")).toString(), QStringLiteral("短信促销"));
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("SumDay")).toInt(), 2);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：3"));
}

#include "ServiceFormsTest.moc"
