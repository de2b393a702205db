// The quality and safety forms driven offscreen: the item list's copy, paste and move, the
// item editors' duplicate refusal and limits, the record editors saving a numbered record
// with its results, the record lists printing and approving, and the safety inspections due.
#include "QualityFixture.h"

#include "quality/FrmMadeMass.h"
#include "quality/FrmMadeMassClass.h"
#include "quality/FrmMadeMassClassEdit.h"
#include "quality/FrmMadeMassEdit.h"
#include "quality/FrmMadeSafe.h"
#include "quality/FrmMadeSafeClass.h"
#include "quality/FrmMadeSafeClassEdit.h"
#include "quality/FrmMadeSafeEdit.h"
#include "quality/FrmMadeSafeXunjian.h"
#include "Launchers.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

// Each test logs in, seeds the rows a form needs, opens the form and works it through its own
// fields, buttons and handlers. The outcome is then read in up to three places: the form's data
// set, the messages shown, and the stored rows, which are queried directly so that a form cannot
// vouch for itself. The tests rely on the sequence of steps inside them, since a pick, a printed
// state or a saved number made in one step is what the next one acts on.
class QualityFormsTest : public QualityTest {
protected:
    // Both arguments go into the statement as text, so a condition has to be complete SQL with its
    // values already filled in. The default condition is true for any row and therefore counts the
    // whole table.
    int rowsOf(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where));
    }
};

TEST_F(QualityFormsTest, TheQualityItemListCopiesPastesAndMovesItemsBetweenFolders)
{
    loginAdmin();
    // The two folders share one item. Pasting solid (2 items) into tiles (1 item) must therefore
    // end at 1 + 2 - 1 = 2 rows; a paste that ignored duplicates would end at 3.
    massItem(solid, QStringLiteral("外观"), QStringLiteral("裂纹"));
    massItem(solid, QStringLiteral("强度"));
    massItem(tiles, QStringLiteral("外观"), QStringLiteral("裂纹"));
    TFrmMadeMassClass f;
    open(f);
    EXPECT_TRUE(log.contains(QStringLiteral("质量检验项目/进入质量检验项目")));
    EXPECT_FALSE(f.ADOQuery1->isActive() && f.ADOQuery1->recordCount() > 0);   // empty until a folder is clicked
    EXPECT_FALSE(f.BtnImport->isEnabled());   // items are imported into a folder
    f.showFolder(solid);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
    f.CopyClick();
    EXPECT_FALSE(f.MnPaste->isEnabled());   // not into the source itself
    // Whether pasting is possible is decided again when a folder is shown: the copy made in solid
    // stays in hand, and only the change of folder turns the action on.
    f.showFolder(tiles);
    ASSERT_TRUE(f.MnPaste->isEnabled());
    f.PasteClick();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);   // 外观裂纹 was there already

    // move both items of the folder: picked, then moved under 砖类
    f.DBGrid1->selectAll();
    // The pick outlives the change of folder that follows. Each item is named by its class and
    // subclass run together, so 外观 with 裂纹 reads 外观裂纹, while 强度 has no subclass to add.
    f.PickForMoveClick();
    EXPECT_EQ(messages->last(), QStringLiteral("已选类目为: 外观裂纹,强度, 请选择对应商品目录"));
    f.showFolder(bricks);
    f.MoveHereClick();
    // Looked for among all messages because the success message comes after the question and is
    // the last one by now.
    EXPECT_TRUE(messages->contains(QStringLiteral("是否将类目: 外观裂纹,强度, 移到砖类目录下吗?")));
    EXPECT_EQ(messages->last(), QStringLiteral("类目目录移动成功"));
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
    // The items change their folder and are not copied: bricks shows 2 and tiles is left with 0.
    // The move also uses up the pick, which is why a second click asks for a new one.
    EXPECT_EQ(rowsOf(QStringLiteral("MadeMassClass"), QStringLiteral("MuluID = %1").arg(tiles)), 0);
    f.MoveHereClick();
    EXPECT_EQ(messages->last(), QStringLiteral("请先选择需要更换的类目!"));

    // the folder's items deleted after the question
    f.DeleteFolderClick();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("MadeMassClass"), QStringLiteral("MuluID = %1").arg(bricks)), 0);

    // 导入数据(&E) opens the workbook import for the folder
    testsupport::ModalScript dialogs;
    // The answer has to be queued before the action is triggered, because a modal dialog holds up
    // the trigger call until something closes it.
    dialogs.then([](QDialog*) { return int(QDialog::Rejected); });
    ASSERT_TRUE(f.MnImport->isEnabled());
    f.MnImport->trigger();
    ASSERT_EQ(dialogs.seen().size(), 1);
    EXPECT_TRUE(dialogs.seen().first().contains(QStringLiteral("CheckItemImport"))) << dialogs.seen().first().toStdString();
}

TEST_F(QualityFormsTest, TheItemEditorsRefuseADuplicateAndStoreTheLimits)
{
    loginAdmin();
    massItem(solid, QStringLiteral("外观"), QStringLiteral("裂纹"));
    {
        TFrmMadeMassClassEdit e;
        // An item id of 0 means a new item in the given folder, which the caption for adding
        // confirms. The safety editor further down gets an existing id and shows the caption for
        // changing.
        e.setEntry(solid, 0);
        open(e);
        EXPECT_EQ(kit::unlabelledInputs(&e), QStringList());
        EXPECT_EQ(e.caption(), QStringLiteral("质量检验项目信息添加"));
        e.TypeName->setText(QStringLiteral("外观"));
        e.MinTypeName->setText(QStringLiteral("裂纹"));
        e.SuccessName->setText(QStringLiteral("合格"));
        e.ErrorName->setText(QStringLiteral("不合格"));
        // a limit that is no amount, or one with more decimals than an amount keeps, is named:
        // never stored as none, nor rounded
        e.BeginValue->setText(QStringLiteral("."));
        // Both limits are wrong at once, which shows the order of the checks: the lower limit is
        // reported first and takes the focus, and the upper one is reported only after the lower
        // is cleared. An empty limit is allowed.
        e.EndValue->setText(QStringLiteral("1.23456"));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("指标下限输入错误！"));
        EXPECT_EQ(e.focusWidget(), e.BeginValue);
        e.BeginValue->clear();
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("指标上限输入错误！（小数点后最多4位数字）"));
        EXPECT_EQ(rowsOf(QStringLiteral("MadeMassClass")), 1);
        // Four decimals are the most that is accepted, so the limits now pass and the save gets as
        // far as the duplicate rule, which finds 外观/裂纹 in the folder.
        e.EndValue->setText(QStringLiteral("1.2346"));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("质量类目重复!"));
        e.MinTypeName->setText(QStringLiteral("缺角"));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
        e.btnSave->click();   // the item just saved is the one changed now: no second item
    }
    // One seeded item and one saved item make 2, although the save button was clicked again after
    // the success.
    EXPECT_EQ(rowsOf(QStringLiteral("MadeMassClass")), 2);
    // The empty lower limit must be stored as NULL. It is replaced by a word here because joining
    // NULL with || would turn the whole text into NULL.
    EXPECT_EQ(text(QStringLiteral("SELECT coalesce(BeginValue::text, 'NULL') || '/' || EndValue::text FROM MadeMassClass "
                                  "WHERE MinTypeName = '缺角'")),
              QStringLiteral("NULL/1.2346"));

    // the safety list shows every item; the editor refuses renaming one into another
    const int power = safeItem(QStringLiteral("用电"), QStringLiteral("线路"));
    safeItem(QStringLiteral("消防"));
    TFrmMadeSafeClass list;
    open(list);
    ASSERT_EQ(list.ADOQuery1->recordCount(), 2);
    // The list is placed on the item first, since the editor is handed the list's data set
    // together with the id.
    list.ADOQuery1->locate(QStringLiteral("CheckID"), power);
    TFrmMadeSafeClassEdit e;
    e.setEntry(0, power, list.ADOQuery1);
    open(e);
    EXPECT_EQ(e.caption(), QStringLiteral("安全巡检项目信息修改"));
    EXPECT_EQ(e.TypeName->text(), QStringLiteral("用电"));
    e.TypeName->setText(QStringLiteral("消防"));
    // The subclass has to be emptied as well: 消防 is stored without one, and 消防/线路 would be a
    // different pair that the duplicate rule accepts.
    e.MinTypeName->clear();
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("安全类目重复!"));
    EXPECT_EQ(text(QStringLiteral("SELECT TypeName FROM MadeSafeClass WHERE CheckID = :i"), {{QStringLiteral(":i"), power}}),
              QStringLiteral("用电"));
}

TEST_F(QualityFormsTest, AQualityRecordIsSavedWithItsNumberAndTheItemsJudged)
{
    loginAdmin();
    // Three items give the three outcomes tried below: one failed, one passed, and one whose
    // result is taken back.
    const int crack = massItem(solid, QStringLiteral("外观"), QStringLiteral("裂纹"));
    const int strength = massItem(solid, QStringLiteral("强度"));
    massItem(solid, QStringLiteral("尺寸"));
    const int o = order({.number = QStringLiteral("SC0001"), .goods = brick});
    order({.number = QStringLiteral("SC0002"), .goods = brick, .flags = 2});   // printed, not approved

    TFrmMadeMassEdit e;
    e.setEntry(0, 0);
    open(e);
    EXPECT_EQ(kit::unlabelledInputs(&e), QStringList());
    EXPECT_EQ(e.caption(), QStringLiteral("质量检查记录添加"));
    EXPECT_FALSE(e.SPInfoCode->isEnabled());   // no order list registered
    EXPECT_FALSE(e.Items->isActive());

    e.InfoCode->setText(QStringLiteral("SC0002"));
    // Setting the text from code does not emit this signal, so the test sends it to start the
    // lookup that leaving the field would start.
    Q_EMIT e.InfoCode->editingFinished();
    EXPECT_EQ(messages->last(), QStringLiteral("该单号不存在或未审核！"));
    // The bad order number is still in its field, yet the missing inspector is reported first.
    // Once the required fields are filled, saving checks the number again and refuses it, so the
    // earlier message is not the only barrier.
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("检查人员不能为空!"));
    e.DanLianxiName->setText(QStringLiteral("张工"));
    e.JsMan->setCurrentIndex(e.JsMan->findText(QStringLiteral("质检小张")));
    e.DepartID->selectId(depart);
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("该单号不存在或未审核！"));

    // the order's product becomes the goods and its folder's items are listed
    e.takeOrderNumber(QStringLiteral("SC0001"));
    EXPECT_EQ(e.goodsCode(), brick);
    EXPECT_EQ(e.GoodsName->text(), QStringLiteral("标准砖240x115"));
    ASSERT_EQ(e.Items->recordCount(), 3);
    // The second argument is the result: 1 for pass, 2 for fail. Row 0 goes from 1 to 2, row 1
    // stays at 1, and row 2 goes to 1 and back to no result.
    e.toggleResult(0, 1);
    e.toggleResult(0, 2);   // fail replaces pass
    e.toggleResult(1, 1);
    e.toggleResult(2, 1);
    e.toggleResult(2, 1);   // a second click clears it
    // The note holds both kinds of quote mark and must come back unchanged. The measured value has
    // five decimals and is stored rounded to four, 15.12345 becoming 15.1235, whereas an item's
    // limit with too many decimals is refused.
    e.Items->setValue(0, QStringLiteral("ResultNote"), QStringLiteral("有\"裂纹'"));
    e.Items->setValue(1, QStringLiteral("CheckValue"), QStringLiteral("15.12345"));
    e.CheckNumber->setText(QStringLiteral("50"));
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_TRUE(e.isClosed());

    ASSERT_EQ(rowsOf(QStringLiteral("Made_FuzhuInfo")), 1);
    // The number is given during saving, as the test never enters one; only its prefix is
    // compared.
    EXPECT_TRUE(text(QStringLiteral("SELECT Danhao FROM Made_FuzhuInfo")).startsWith(QStringLiteral("ZLAQ")));
    // The inspector is chosen by name but stored by code, Q01, and is kept apart from the
    // operator, admin. The leading 1 marks a quality record, and the closing 0 is the state of a
    // record neither printed nor approved.
    EXPECT_EQ(text(QStringLiteral("SELECT concat_ws('/', DanjuType, ScRecNum, InfoCode, GoodsCode, JsMan, InputMan, CheckNumber::int, DanjuFlag) "
                                  "FROM Made_FuzhuInfo")),
              QStringLiteral("1/%1/SC0001/%2/Q01/admin/50/0").arg(o).arg(brick));
    // Only judged items get a detail row, so the third item is absent. concat_ws skips NULL, so
    // the second item, which has no note, reads id:1:15.1235 without a gap.
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(concat_ws(':', CheckID, ResultFlag, ResultNote, CheckValue), ' ' ORDER BY CheckID) "
                                  "FROM MadeMass_Detail")),
              QStringLiteral("%1:2:有\"裂纹' %2:1:15.1235").arg(crack).arg(strength));

    // opened again for viewing: the results come back, nothing can be saved
    const int id = count(QStringLiteral("SELECT FuRecNum FROM Made_FuzhuInfo"));
    TFrmMadeMassEdit v;
    // The second argument 1 opens the record for viewing; the editors above pass 0.
    v.setEntry(id, 1);
    open(v);
    EXPECT_EQ(v.caption(), QStringLiteral("质量检查记录查看"));
    EXPECT_FALSE(v.btnSave->isEnabled());
    EXPECT_FALSE(v.btnSavePrint->isEnabled());
    EXPECT_EQ(v.orderId(), o);
    EXPECT_EQ(v.Items->value(0, QStringLiteral("ResultFlag")).toInt(), 2);
}

TEST_F(QualityFormsTest, ASafetyRecordTakesItsOrderFromTheOrderListItsTypeAndNextDate)
{
    loginAdmin();
    const int power = safeItem(QStringLiteral("用电"), QStringLiteral("线路"));
    safeItem(QStringLiteral("消防"));
    const int o = order({.number = QStringLiteral("SC0007"), .goods = tile});
    QVariantList pickerArgs;
    // The picker is registered before the editor is made. In the quality test none is registered
    // and the same button stays disabled.
    RegisterLauncher(TQualitySafetyRecordEditor::OrderPicker, [&](const QVariantList& a) {
        pickerArgs = a;
        return QVariant(QStringLiteral("SC0007"));
    });
    TFrmMadeSafeEdit e;
    e.setEntry(0, 0);
    open(e);
    EXPECT_EQ(e.caption(), QStringLiteral("安全巡检记录添加"));
    ASSERT_EQ(e.Items->recordCount(), 2);   // every safety item, from the start
    ASSERT_TRUE(e.SPInfoCode->isEnabled());
    e.SPInfoCode->click();
    EXPECT_EQ(pickerArgs, QVariantList{2});   // approved orders
    EXPECT_EQ(e.InfoCode->text(), QStringLiteral("SC0007"));
    EXPECT_EQ(e.orderId(), o);
    EXPECT_EQ(e.goodsCode(), 0);   // a safety record chooses its goods apart

    e.DanLianxiName->setText(QStringLiteral("李工"));
    e.DepartID->selectId(depart);
    e.JsMan->setEditText(QStringLiteral("临时工"));   // nobody on the list: refused by its box, never saved under the operator
    // Three saves walk through the checks in turn: the unknown name, then the missing inspection
    // type, then success.
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("经办人“临时工”不存在！"));
    e.JsMan->setEditText(QStringLiteral("质检小张"));
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("巡检类型不能为空!"));
    e.RanyouType->selectId(2);
    e.NextDate->setDate(today().addDays(14));
    e.toggleResult(0, 1);
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    // Both sides are cast to dates so that the time of day drops out and the difference is a whole
    // number of days, 14. The leading 0 marks a safety record.
    EXPECT_EQ(text(QStringLiteral("SELECT concat_ws('/', DanjuType, ScRecNum, RanyouType, JsMan, CAST(NextDate AS date) - CAST(getdate() AS date)) "
                                  "FROM Made_FuzhuInfo")),
              QStringLiteral("0/%1/2/Q01/14").arg(o));
    // Two items were listed but only one was judged, so this table holds a single row.
    EXPECT_EQ(text(QStringLiteral("SELECT concat_ws(':', CheckID, ResultFlag) FROM MadeSafe_Detail")), QStringLiteral("%1:1").arg(power));
}

TEST_F(QualityFormsTest, TheQualityListPrintsThenApprovesOnceAndTheOrderTakesTheCheckDate)
{
    loginAdmin();
    printToFiles();
    const int o = order({.number = QStringLiteral("SC0003"), .goods = brick});
    // The check began yesterday at 08:00 while the record itself is dated now. The gap shows which
    // date counts: a search for today finds nothing, and starting it one day earlier finds the
    // record.
    sql(QStringLiteral("INSERT INTO Made_FuzhuInfo (DanjuType, Danhao, DanDate, BeginDate, InfoCode, ScRecNum, GoodsCode, DepartID) "
                       "VALUES (1, 'ZLAQ00000077', localtimestamp, CAST(getdate() AS date) - 1 + time '08:00', 'SC0003', :o, :g, :d)"),
        {{QStringLiteral(":o"), o}, {QStringLiteral(":g"), brick}, {QStringLiteral(":d"), depart}});
    TFrmMadeMass f;
    open(f);
    EXPECT_TRUE(log.contains(QStringLiteral("质量检验/进入质量检验")));
    ASSERT_TRUE(f.dates.check->isChecked());   // by check date, today only, at start
    f.BtnChaxun->click();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
    f.dates.from->setDate(today().addDays(-1));
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("InoutName")), QStringLiteral("未打印未审核"));
    EXPECT_FALSE(f.BtnCheck->isEnabled());   // not printed yet
    ASSERT_TRUE(f.BtnPrint->isEnabled());
    f.PrintClick();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("InoutName")), QStringLiteral("已打印未审核"));
    f.CBState->setCurrentIndex(4);   // 未审核已打印
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    ASSERT_TRUE(f.BtnCheck->isEnabled());
    f.CheckClick();
    EXPECT_EQ(messages->last(), QStringLiteral("审核成功!"));
    // The order must take the record's own check date and not the day of approval: today minus
    // yesterday is 1, where the approval day would give 0.
    EXPECT_EQ(count(QStringLiteral("SELECT CAST(getdate() AS date) - CAST(MassCheckDate AS date) FROM MadeInfoMaster WHERE ScRecNum = :o"),
                    {{QStringLiteral(":o"), o}}),
              1);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);   // no longer printed and unapproved
    // The approved record is found again under this state, and can now be neither approved again,
    // changed nor deleted.
    f.CBState->setCurrentIndex(5);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_FALSE(f.BtnCheck->isEnabled());
    EXPECT_FALSE(f.BtnEdit->isEnabled());
    EXPECT_FALSE(f.BtnDel->isEnabled());
}

TEST_F(QualityFormsTest, TheSafetyListFiltersByInspectionTypeAndDeletesARecordNotApproved)
{
    loginAdmin();
    // Two safety records of different types and one quality record are written directly. The
    // unfiltered list must show 2 of the 3, and the filter for 用电安全, type 2, must leave ZLAQ2
    // alone.
    for (const auto& [number, type] : {std::pair{"ZLAQ1", 1}, std::pair{"ZLAQ2", 2}})
        sql(QStringLiteral("INSERT INTO Made_FuzhuInfo (DanjuType, Danhao, DanDate, BeginDate, RanyouType) "
                           "VALUES (0, :n, localtimestamp, localtimestamp, :t)"),
            {{QStringLiteral(":n"), QString::fromLatin1(number)}, {QStringLiteral(":t"), type}});
    sql(QStringLiteral("INSERT INTO Made_FuzhuInfo (DanjuType, Danhao, DanDate, BeginDate) VALUES (1, 'ZLAQ3', localtimestamp, localtimestamp)"));
    TFrmMadeSafe f;
    open(f);
    f.BtnChaxun->click();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);   // safety records only
    f.RanyouType->setCurrentIndex(f.RanyouType->findText(QStringLiteral("用电安全")));
    f.BtnChaxun->click();
    // Stops the test unless exactly one record is left, because the deletion below acts on the
    // list's current record.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("RanyouTypeName")), QStringLiteral("用电安全"));
    ASSERT_TRUE(f.BtnDel->isEnabled());
    f.DeleteClick();
    EXPECT_EQ(messages->last(), QStringLiteral("删除成功!"));
    EXPECT_EQ(rowsOf(QStringLiteral("Made_FuzhuInfo"), QStringLiteral("Danhao = 'ZLAQ2'")), 0);
}

TEST_F(QualityFormsTest, TheSafetyInspectionsDueOpenFoldedListedAndShowAnApprovedOrder)
{
    loginAdmin();
    const QDateTime soon(today().addDays(1), QTime(8, 0));
    const int approved = order({.number = QStringLiteral("SC0011"), .goods = brick, .nextCheck = soon});
    order({.number = QStringLiteral("SC0012"), .goods = brick, .flags = 2, .nextCheck = soon});
    const nav::CommandDef* cmd = nav::FindCommand(QStringLiteral("N262"));
    ASSERT_NE(cmd, nullptr);
    EXPECT_TRUE(nav::CommandAvailable(*cmd));

    QVariantList shown;
    RegisterLauncher(TFrmMadeSafeXunjian::OrderViewer, [&](const QVariantList& a) {
        shown = a;
        return QVariant(true);
    });
    TFrmMadeSafeXunjian f;
    open(f);
    EXPECT_TRUE(f.panelCollapsed());
    // Both orders are listed although one is not approved: approval decides whether an order can
    // be opened, not whether it is shown as due.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2条"));
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("InOutNo"), QStringLiteral("SC0012")));
    EXPECT_FALSE(f.showOrder());   // not approved: nothing opens
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("InOutNo"), QStringLiteral("SC0011")));
    EXPECT_TRUE(f.showOrder());
    // The order's id comes first in the arguments. Comparing it also proves that the approved
    // order was opened and not the one tried before it.
    EXPECT_EQ(shown, (QVariantList{approved, 0, 1}));

    // Part of a number is enough: 0012 is contained in SC0012 but not in SC0011.
    f.InOutNo->setText(QStringLiteral("0012"));
    f.BtnChaxun->click();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
}
