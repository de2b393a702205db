// The equipment record editors and lists driven offscreen: each editor's main path (the
// asset by code, its computed boxes, the save with its number), the inspection's marked
// items, the lending's return, and the lists' query, print, approval and extra commands.
#include "EquipmentFixture.h"

#include "FrmFixedNenghao.h"
#include "FrmFixedNenghaoEdit.h"
#include "FrmFixedShigu.h"
#include "FrmFixedShiguEdit.h"
#include "FrmFixedWeixiu.h"
#include "FrmFixedWeixiuEdit.h"
#include "FrmFixedXunjian.h"
#include "FrmFixedXunjianEdit.h"
#include "FrmFixedZujie.h"
#include "FrmFixedZujieEdit.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Drives the five record editors and their lists as a user would, by setting boxes and clicking
// buttons, then checks the messages, the form state and the stored rows. Editors work on one
// Fixed_FuzhuInfo row, where DanjuType tells the kinds apart, and id 0 stands for a new record.
// The lists query that table by kind and lead on to printing, approval, pictures, viewing or
// return. In DanjuFlag, 1 means printed and 2 approved, so a record made with 3 is both. Forms are
// opened after the login, and modal answers are queued before the click that needs them.
class EquipmentFormsTest : public EquipmentTest {
protected:
    // Types a code into the asset box and leaves it.
    void typeAsset(TEquipmentRecordEditor& e, const QString& code)
    {
        e.FixCode->setText(code);
        // Setting the text from code moves no focus, so the lookup that follows on leaving the box
        // is called directly.
        e.lookupAsset();
    }
    // The person in charge and the department, as picked from their lists.
    void fillPeople(TEquipmentRecordEditor& e)
    {
        // Entered by name, stored by code: the repair test reads this person back from JsMan as
        // E01.
        e.JsMan->setEditText(QStringLiteral("设备老李"));
        e.DepartID->setEditText(QStringLiteral("设备科"));
    }
    // The column text becomes part of the statement, so it can be any SQL expression and several
    // values can be checked as one string. The record number is bound as a parameter.
    QString row(int recnum, const QString& columns)
    {
        return text(QStringLiteral("SELECT %1 FROM Fixed_FuzhuInfo WHERE Recnum = :r").arg(columns), {{QStringLiteral(":r"), recnum}});
    }
    // The highest Recnum is the record just saved as long as the test inserts no other afterwards;
    // an empty table gives 0.
    int lastRecord() { return count(QStringLiteral("SELECT coalesce(max(Recnum), 0) FROM Fixed_FuzhuInfo")); }
};

TEST_F(EquipmentFormsTest, TheRepairEditorSumsTheFeesAndSavesANumberedRecordOfTheAssetFound)
{
    loginAdmin();
    asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    asset(QStringLiteral("SB-009"), QStringLiteral("旧窑"), kilns, 1);   // disposed
    TFrmFixedWeixiuEdit e;
    e.setRecord(0);
    open(e);
    EXPECT_EQ(kit::unlabelledInputs(&e), QStringList());
    EXPECT_EQ(e.caption(), QStringLiteral("设备维修保养添加"));
    EXPECT_FALSE(e.SPFixCode->isEnabled());   // no asset drop-down registered here
    // The save reports one missing entry at a time: first the asset, then, once that is found, the
    // maintenance company.
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("请选择设备信息!"));
    typeAsset(e, QStringLiteral("SB-009"));
    // The disposed asset exists in the table, yet the lookup answers as it does for an unknown
    // code.
    EXPECT_EQ(messages->last(), QStringLiteral("请重新输入，你输入的信息不存在.."));
    typeAsset(e, QStringLiteral("sb-001"));
    // Lower-case input finds SB-001. The box shows the name followed by the model, which the
    // fixture sets to M1.
    EXPECT_EQ(e.FixName->text(), QStringLiteral("隧道窑M1"));
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("维保公司不能为空!"));
    e.DanLianxiName->setEditText(QStringLiteral("城东修理厂"));
    e.RanyouType->selectId(2);
    e.FixNote->setText(QStringLiteral("更换轴承"));
    e.DanPrice->setText(QStringLiteral("100"));
    e.DanPrice2->setText(QStringLiteral("0.5"));
    // 100 + 0.5 = 100.5; the third fee is left empty and adds nothing.
    EXPECT_EQ(e.DanMoney->text(), QStringLiteral("100.5"));
    e.NextDate->setDate(QDate(2026, 6, 30));
    fillPeople(e);
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    const int id = lastRecord();
    // concat_ws skips NULL values, so DanPrice3 is coalesced to make its absence visible: an empty
    // fee is stored as NULL, not 0. Only the first four characters of the number are compared,
    // since the rest comes from the running series.
    EXPECT_EQ(row(id, QStringLiteral("concat_ws('/', DanjuType, left(Danhao, 4), DanMoney, coalesce(DanPrice3::text, 'NULL'), InputMan, "
                                     "JsMan, RanyouType, to_char(NextDate, 'YYYY-MM-DD'), DanLianxiName)")),
              QStringLiteral("1/SBWB/100.5000/NULL/admin/E01/2/2026-06-30/城东修理厂"));
    EXPECT_TRUE(log.contains(QStringLiteral("设备维修保养添加/进入设备维修保养添加"))) << log.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EquipmentFormsTest, TheAccidentEditorStaysOpenAndOffersPicturesOnceSaved)
{
    loginAdmin();
    asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    TFrmFixedShiguEdit e;
    e.setRecord(0, QStringLiteral("SB-001"));
    open(e);
    EXPECT_EQ(e.FixName->text(), QStringLiteral("隧道窑M1"));   // the code given by the caller is looked up
    // Pictures need a stored record to belong to, so before the first save the command answers
    // with a message and opens no dialog.
    e.PictureClick();
    EXPECT_EQ(messages->last(), QStringLiteral("请保存单据后，才添加图片.."));
    // The asset is already known from the caller's code, so the check moves on to the place of the
    // accident.
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("发生地点不能为空!"));
    e.InfoAdder->setText(QStringLiteral("窑头"));
    e.FixNote->setText(QStringLiteral("窑车脱轨"));
    e.DanPrice->setText(QStringLiteral("3000"));
    fillPeople(e);
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    // Unlike the energy editor, which closes after a save, this one must stay open for the
    // pictures.
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(e.Danhao->text().startsWith(QStringLiteral("SBSG"))) << e.Danhao->text().toStdString();
    // The editor has to remember the record it has just created; if it still took itself for new,
    // the count of kind 0 would be 2.
    e.btnSave->click();   // the same record again, not a second one
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Fixed_FuzhuInfo WHERE DanjuType = 0")), 1);
    testsupport::ModalScript dialogs;
    dialogs.then([](QDialog*) { return int(QDialog::Rejected); });
    e.PictureClick();
    // Exactly one dialog shows that the command now gets past the message seen before the save.
    EXPECT_EQ(dialogs.seen().size(), 1);
}

TEST_F(EquipmentFormsTest, TheEnergyEditorProposesPriceTimesQuantityAndKeepsATypedAmount)
{
    loginAdmin();
    asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    TFrmFixedNenghaoEdit e;
    e.setRecord(0);
    open(e);
    typeAsset(e, QStringLiteral("SB-001"));
    e.RanyouType->selectId(1);
    // Sent as key events so that the typing passes through the box's own input handling, which
    // setText bypasses.
    QTest::keyClicks(e.DanPrice, QStringLiteral("2.5"));
    QTest::keyClicks(e.DanNumber, QStringLiteral("4"));
    // 2.5 × 4 = 10, shown without trailing zeros.
    EXPECT_EQ(e.DanMoney->text(), QStringLiteral("10"));
    // Chosen to differ from the proposed 10: the stored 9.8000 proves that the save takes the
    // amount in the box and does not calculate it again.
    e.DanMoney->setText(QStringLiteral("9.8"));
    fillPeople(e);
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(row(lastRecord(), QStringLiteral("DanNumber || '/' || DanMoney")), QStringLiteral("4.0000/9.8000"));
}

TEST_F(EquipmentFormsTest, TheInspectionEditorStoresTheItemsMarkedInTheSave)
{
    loginAdmin();
    asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    const int t = item(kilns, QStringLiteral("温度"));
    const int v = item(kilns, QStringLiteral("振动"));
    item(kilns, QStringLiteral("电气"));
    item(production, QStringLiteral("外观"));   // the asset's own class has items: these do not apply
    TFrmFixedXunjianEdit e;
    // Record 0, no asset code given and mode 0 make a new inspection; mode 1 further down opens a
    // stored one for viewing.
    e.setInspection(0, QString(), 0);
    open(e);
    typeAsset(e, QStringLiteral("SB-001"));
    // Stops the test if the rows are not the three items of kilns, because the marks below are set
    // by row index.
    ASSERT_EQ(e.Items->recordCount(), 3);
    e.toggleResult(0, equipment::CheckMark::Passed);    // 温度
    e.toggleResult(1, equipment::CheckMark::Passed);
    e.toggleResult(1, equipment::CheckMark::Failed);    // 振动 turns failed
    e.toggleResult(2, equipment::CheckMark::Passed);
    // Row 2 goes from none to passed and back to none, so it ends without a mark.
    e.toggleResult(2, equipment::CheckMark::Passed);    // 电气 cleared
    e.Items->setValue(0, QStringLiteral("CheckValue"), QStringLiteral("12.34567"));
    // A note on the row whose mark was cleared. It does not make the item count as inspected, so
    // two results are stored, not three.
    e.Items->setValue(2, QStringLiteral("ResultNote"), QStringLiteral("未查"));
    e.RanyouType->selectId(1);
    e.DanLianxiName->setText(QStringLiteral("老李"));
    e.NextDate->setDate(QDate(2026, 1, 31));
    fillPeople(e);
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    const int id = lastRecord();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FixedCheck_Detail WHERE RecNum = :r"), {{QStringLiteral(":r"), id}}), 2);
    // Ordered by CheckID, so 温度, created first, leads. 振动 has no value; without the coalesce its
    // text would be NULL and string_agg would drop it.
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(CheckID || ':' || ResultFlag || ':' || coalesce(CheckValue::text, ''), ',' ORDER BY CheckID) "
                                  "FROM FixedCheck_Detail WHERE RecNum = :r"),
                   {{QStringLiteral(":r"), id}}),
              QStringLiteral("%1:1:12.3457,%2:2:").arg(t).arg(v));
    EXPECT_TRUE(row(id, QStringLiteral("Danhao")).startsWith(QStringLiteral("SBXJ")));

    // looked at from the list: the results shown, nothing to save
    TFrmFixedXunjianEdit view;
    view.setInspection(id, QString(), 1);
    open(view);
    EXPECT_EQ(view.caption(), QStringLiteral("设备巡检记录查看"));
    EXPECT_FALSE(view.btnSave->isEnabled());
    EXPECT_FALSE(view.btnSavePrint->isEnabled());
    // The view lists the item without a result as well, so the row indexes are the same as in the
    // editor.
    ASSERT_EQ(view.Items->recordCount(), 3);
    // Row 1 is 振动, whose mark was changed to failed before the save.
    EXPECT_EQ(view.Items->value(1, QStringLiteral("ResultFlag")).toInt(), 2);
}

TEST_F(EquipmentFormsTest, TheLendingReturnChangesTheReturnDateAndRemarkOfAnApprovedRecord)
{
    loginAdmin();
    const int pc = asset(QStringLiteral("SB-002"), QStringLiteral("电脑"), offices);
    // Flags 3 make the record printed and approved, the state in which ordinary editing is closed.
    const int id = record({.kind = 4, .fixId = pc, .number = QStringLiteral("SBZJ00000001"), .flags = 3, .depart = office});
    // record() leaves DanLianxiName empty and sets JsMan to E01, so the borrower and the person in
    // charge are written afterwards.
    sql(QStringLiteral("UPDATE Fixed_FuzhuInfo SET DanLianxiName = '小王', JsMan = 'E02' WHERE Recnum = :r"), {{QStringLiteral(":r"), id}});
    TFrmFixedZujieEdit e;
    // Mode 1 opens the lending for its return: the checks below find the asset, department and
    // borrower locked and the return date open.
    e.setLending(id, QString(), 1);
    open(e);
    EXPECT_EQ(e.caption(), QStringLiteral("设备租借记录归还"));
    EXPECT_FALSE(e.FixCode->isEnabled());
    EXPECT_FALSE(e.DepartID->isEnabled());
    EXPECT_TRUE(e.DanLianxiName->isReadOnly());
    EXPECT_FALSE(e.NextDate->isReadOnly());
    e.NextDate->setDate(QDate(2026, 2, 1));
    e.Notes->setPlainText(QStringLiteral("完好归还"));
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    // Date and remark are new, while the borrower and the flags stay as they were: the return
    // neither needs nor causes the approval to be lifted.
    EXPECT_EQ(row(id, QStringLiteral("to_char(NextDate, 'YYYY-MM-DD') || '/' || Notes || '/' || DanLianxiName || '/' || DanjuFlag")),
              QStringLiteral("2026-02-01/完好归还/小王/3"));
}

TEST_F(EquipmentFormsTest, EveryListOpensEmptyAndListsItsKindOnQuery)
{
    loginAdmin();
    const int kiln = asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    // One record of each kind, numbered after it from N0 to N4, so a list that let in another kind
    // would show more than one row or a wrong number.
    for (int kind = 0; kind < 5; ++kind) record({.kind = kind, .fixId = kiln, .number = QStringLiteral("N%1").arg(kind)});
    struct Case {
        // A factory instead of a form, so that each list is created, shown and destroyed within
        // its own turn of the loop.
        std::function<TEquipmentRecordList*()> make;
        const char* caption;
        // Kept apart from the caption because the two can differ: the energy list is titled 设备能耗记录
        // but logs under 设备能耗.
        const char* enter;
    } cases[] = {
        {[] { return new TFrmFixedShigu; }, "设备事故记录", "设备事故记录/进入设备事故记录"},
        {[] { return new TFrmFixedWeixiu; }, "设备维修保养", "设备维修保养/进入设备维修保养"},
        {[] { return new TFrmFixedNenghao; }, "设备能耗记录", "设备能耗/进入设备能耗"},
        {[] { return new TFrmFixedXunjian; }, "设备巡检", "设备巡检/进入设备巡检"},
        {[] { return new TFrmFixedZujie; }, "设备租借", "设备租借/进入设备租借"},
    };
    // Runs along with the cases, which must therefore stay in the order of the kinds 0 to 4.
    int kind = 0;
    for (const Case& c : cases) {
        std::unique_ptr<TEquipmentRecordList> f(c.make());
        open(*f);
        EXPECT_EQ(f->caption(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.enter))) << c.enter;
        EXPECT_FALSE(f->ADOQuery1->isActive() && f->ADOQuery1->recordCount() > 0);
        // Switches the date range off so that the dates of the records play no part in the query.
        f->dates.check->setChecked(false);
        f->QueryClick();
        ASSERT_EQ(f->ADOQuery1->recordCount(), 1) << c.caption;
        EXPECT_EQ(f->currentText(QStringLiteral("Danhao")), QStringLiteral("N%1").arg(kind));
        EXPECT_TRUE(f->BtnEdit->isEnabled());
        EXPECT_FALSE(f->BtnCheck->isEnabled());   // not printed
        ++kind;
    }
}

TEST_F(EquipmentFormsTest, TheRepairListPrintsThenApprovesAndTheAssetTakesTheNextMaintenance)
{
    loginAdmin();
    // Has to come before PrintClick: it supplies the templates and replaces the print dialog,
    // which would otherwise wait for a user.
    printToFiles();
    const int kiln = asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    record({.kind = 1, .fixId = kiln, .number = QStringLiteral("SBWB00000001"), .next = QDate(2026, 5, 1)});
    TFrmFixedWeixiu f;
    open(f);
    f.dates.check->setChecked(false);
    f.FixCode->setText(QStringLiteral("SB-001"));
    // Turns the typed code into the asset by which the query is narrowed.
    f.lookupAsset();
    f.QueryClick();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    f.PrintClick();
    EXPECT_EQ(printDialogs, 1);
    // Printing sets the mark and the list shows the new state at once. Approval depends on that
    // mark, which is why its button is checked only after this.
    EXPECT_EQ(f.currentText(QStringLiteral("InoutName")), QStringLiteral("已打印未审核"));
    ASSERT_TRUE(f.BtnCheck->isEnabled());
    f.CheckClick();
    EXPECT_EQ(messages->last(), QStringLiteral("审核成功!"));
    // The approval carries the record's NextDate, 2026-05-01, over to the asset as its
    // BaoyangDate.
    EXPECT_EQ(text(QStringLiteral("SELECT to_char(BaoyangDate, 'YYYY-MM-DD') FROM FixedListInfo WHERE FixID = :f"), {{QStringLiteral(":f"), kiln}}),
              QStringLiteral("2026-05-01"));
    EXPECT_FALSE(f.BtnEdit->isEnabled());
    EXPECT_FALSE(f.BtnDel->isEnabled());
}

TEST_F(EquipmentFormsTest, TheListsExtraCommandsPicturesViewAndReturn)
{
    loginAdmin();
    const int kiln = asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    record({.kind = 0, .fixId = kiln, .number = QStringLiteral("S1"), .flags = 3});
    record({.kind = 3, .fixId = kiln, .number = QStringLiteral("X1")});
    record({.kind = 4, .fixId = kiln, .number = QStringLiteral("Z1"), .flags = 3});
    testsupport::ModalScript dialogs;
    // One answer for each of the three commands below. Their order matters, since the dialogs seen
    // are checked by position.
    for (int i = 0; i < 3; ++i) dialogs.then([](QDialog*) { return int(QDialog::Rejected); });

    TFrmFixedShigu accidents;
    open(accidents);
    accidents.dates.check->setChecked(false);
    accidents.QueryClick();
    accidents.PictureClick();

    TFrmFixedXunjian inspections;
    open(inspections);
    inspections.dates.check->setChecked(false);
    inspections.QueryClick();
    // The view's signal is emitted by hand for the first row, in place of a real double click.
    inspections.DBGrid1->doubleClicked(inspections.DBGrid1->model()->index(0, 0));

    TFrmFixedZujie lending;
    open(lending);
    lending.dates.check->setChecked(false);
    lending.QueryClick();
    EXPECT_FALSE(lending.BtnEdit->isEnabled());   // approved
    // Z1 was made without a NextDate, the field that the return editor fills in.
    ASSERT_TRUE(lending.BtnReturn->isEnabled());  // but not returned yet
    lending.ReturnClick();

    ASSERT_EQ(dialogs.seen().size(), 3);
    EXPECT_TRUE(dialogs.seen().at(1).contains(QStringLiteral("FrmFixedXunjianEdit")));
    EXPECT_TRUE(dialogs.seen().at(2).contains(QStringLiteral("FrmFixedZujieEdit")));
}
