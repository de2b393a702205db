// Other deliveries: the save of a trip with its number and porters in one transaction, the
// figures as stored, the editor that stays open when a save fails, and the list with its
// buttons for open and finished trips.
#include "DeliveryListsFixture.h"

#include "FrmDeliveryOnther.h"
#include "FrmDeliveryOntherEdit.h"
#include "OtherDeliverySteps.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace deliverylists;

namespace {

// Tests how other deliveries are checked, saved, deleted and listed, first through
// OtherDeliverySteps and then through the editor and list forms. Most tests start from the valid
// input of filled(), change one thing and compare the stored rows as text through trip() and
// porters(). A save returns the trip's id, number and seen value, and a later save of the same
// trip passes id and seen back in. Refusals come back as a message, some with the name of the box
// to focus, while a database error is thrown as DbError and turned into a message by the editor.
class OtherDeliveryTest : public DeliveryListsTest {
protected:
    // A new trip that passes all checks, with delId and the figures left at their defaults. The
    // spaces around the plate test that it is stored trimmed, and the second porter has no fee.
    OtherDeliveryInput filled()
    {
        OtherDeliveryInput in;
        in.plate = QStringLiteral(" XA123 ");
        in.delDate = QDateTime(QDate(2026, 5, 3), QTime(9, 30));
        in.kind = 1;
        in.kindText = u("送样品");
        in.driverCode = QStringLiteral("0201");
        in.driverText = u("张司机");
        in.content = u("样品砖 20块");
        in.porters = {{QStringLiteral("0301"), u("赵搬运"), Currency::parse(QStringLiteral("12.3456"))},
                      {QStringLiteral("0302"), u("钱搬运"), std::nullopt}};
        return in;
    }
    // Joins the columns of one trip with slashes. concat_ws leaves out NULLs, so columns that may
    // be empty are turned into '-' to keep the places fixed; a NULL in one of the others would
    // shorten the text. Casting figures to text keeps their four decimals, so 150.5 reads
    // 150.5000.
    QString trip(int id)
    {
        return scalar(QStringLiteral("SELECT concat_ws('/', DelClassID, DelCode, CarCPH, OntherType, SongLaMan, GoodsInfo,"
                                     " coalesce(GongliNum::text, '-'), coalesce(TangNum::text, '-'), coalesce(AreFee::text, '-'),"
                                     " DelFlag, coalesce(ResultMan, '-'), InputMan) FROM CarDelivery WHERE DelID = :d"),
                      {{QStringLiteral(":d"), id}})
            .toString();
    }
    // Lists the porters by RecNum, as code=fee. Without porters string_agg gives NULL, which reads
    // as an empty string.
    QString porters(int id)
    {
        return scalar(QStringLiteral("SELECT string_agg(TruckMan || '=' || TruckFee, ',' ORDER BY RecNum)"
                                     " FROM CarDelivery_Detail WHERE DelID = :d"),
                      {{QStringLiteral(":d"), id}})
            .toString();
    }
};

// The first two cases break two fields at once: a missing plate must be reported before missing
// content, and a missing driver before a missing kind.
TEST_F(OtherDeliveryTest, TheChecksComeInTheirOrder)
{
    struct Case {
        // Applied to a fresh copy of the valid input, so that no case inherits the fault of the
        // one before.
        std::function<void(OtherDeliveryInput&)> change;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {[](OtherDeliveryInput& in) { in.plate = QStringLiteral("  "); in.content.clear(); }, "车牌号不能为空!", "CarCPH"},
        {[](OtherDeliveryInput& in) { in.driverText.clear(); in.kindText.clear(); }, "配送人员不能为空!", "SongLaMan"},
        {[](OtherDeliveryInput& in) { in.kindText.clear(); }, "请选择配送类型!", "OntherType"},
        {[](OtherDeliveryInput& in) { in.content = QStringLiteral(" "); }, "配送内容不能为空!", "GoodsInfo"},
    };
    for (const Case& c : cases) {
        OtherDeliveryInput in = filled();
        c.change(in);
        const StepResult r = OtherDeliverySteps::check(in);
        EXPECT_EQ(r.message(), u(c.message));
        EXPECT_EQ(r.focus(), QString::fromLatin1(c.focus));
    }
    // The unchanged input passes, so each refusal above comes from the change made.
    EXPECT_TRUE(OtherDeliverySteps::check(filled()).ok());
    // A porter is refused when no code is given or when the code is already among those listed.
    EXPECT_EQ(OtherDeliverySteps::checkPorter(QString(), {}).message(), u("请选择搬运员!"));
    EXPECT_EQ(OtherDeliverySteps::checkPorter(QStringLiteral("0301"), filled().porters).message(), u("请重新选择,已有相同人员!"));
}

// Follows one trip from its first save through completion to the refusals that come after, then
// saves another with the number series removed.
TEST_F(OtherDeliveryTest, ANewTripIsNumberedWithItsPortersAndItsFiguresAsTheyRead)
{
    OtherDeliveryInput in = filled();
    // an empty box is stored empty
    in.areFee = QStringLiteral("150.5");
    const Result<SavedOtherDelivery> first = OtherDeliverySteps().save(in, QStringLiteral("0101"));
    ASSERT_TRUE(first.ok());
    const SavedOtherDelivery saved = *first;
    EXPECT_FALSE(saved.delCode.isEmpty());
    // In order: class 2, the number, the trimmed plate, kind 1, the driver, the content, no
    // kilometres, no loads, the fee, not finished, nobody who finished it, and the operator who
    // entered it.
    EXPECT_EQ(trip(saved.delId), u("2/") + saved.delCode + u("/XA123/1/0201/样品砖 20块/-/-/150.5000/0/-/0101"));
    // porter fees exact to four decimals; a porter without a fee counts 0
    EXPECT_EQ(porters(saved.delId), QStringLiteral("0301=12.3456,0302=0.0000"));
    // The missing fee adds nothing: 12.3456 + 0 = 12.3456.
    EXPECT_EQ(OtherDeliverySteps::porterTotal(in.porters), *Currency::parse(QStringLiteral("12.3456")));

    // finished with a completion date; the porters are written whole again; the number stays
    in.delId = saved.delId;
    // The seen value from the first save goes along with the id, as it does for an editor that has
    // the trip open.
    in.seen = saved.seen;
    in.finished = QDateTime(QDate(2026, 5, 3), QTime(16, 0));
    // Takes 0301 off the list; that its row is gone afterwards shows that a save replaces the
    // stored porters and does not just add to them.
    in.porters.removeFirst();
    const Result<SavedOtherDelivery> again = OtherDeliverySteps().save(in, QStringLiteral("0101"));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->delCode, saved.delCode);
    EXPECT_EQ(porters(saved.delId), QStringLiteral("0302=0.0000"));
    // DelFlag is 1, and the operator passed to save is recorded as the one who finished the trip.
    EXPECT_TRUE(trip(saved.delId).endsWith(QStringLiteral("/1/0101/0101")));

    // a finished trip is neither changed nor deleted any more
    EXPECT_EQ(OtherDeliverySteps().save(in, QStringLiteral("0101")).message(), u("该配送单已完单,不能修改!"));
    EXPECT_EQ(OtherDeliverySteps().remove(saved.delId).message(), u("该配送单已完单,不能删除!"));

    // without a series the trip is numbered with its id
    sql(QStringLiteral("DELETE FROM SetXuhaoNo WHERE XuNo = 42"));
    const Result<SavedOtherDelivery> unnumbered = OtherDeliverySteps().save(filled(), QStringLiteral("0101"));
    ASSERT_TRUE(unnumbered.ok());
    // The missing series row does not make the save fail.
    EXPECT_EQ(unnumbered->delCode, QString::number(unnumbered->delId));
}

// A figure is stored as typed or refused by its box, by the check and by the save alike:
// never stored empty, read as another figure, below zero or past the bound while the save
// reports success.
TEST_F(OtherDeliveryTest, AFigureIsStoredAsTypedOrRefusedByItsBox)
{
    // One stored trip serves as the target of all the refused saves. Its text and the number of
    // trips are kept, to be compared once all the refusals are done.
    OtherDeliveryInput in = filled();
    in.areFee = QStringLiteral("150.5");
    const Result<SavedOtherDelivery> saved = OtherDeliverySteps().save(in, QStringLiteral("0101"));
    ASSERT_TRUE(saved.ok());
    in.delId = saved->delId;
    in.seen = saved->seen;
    const QString stored = trip(in.delId) + porters(in.delId);
    const QVariant trips = scalar(QStringLiteral("SELECT count(*) FROM CarDelivery"));

    // Pointers to members let one loop fill any of the six figure fields. Each row also holds the
    // caption that opens the message and the name of the box that gets the focus.
    const struct {
        QString OtherDeliveryInput::*field;
        const char* caption;
        const char* box;
    } boxes[] = {{&OtherDeliveryInput::areFee, "运费", "AreFee"},           {&OtherDeliveryInput::goodsNumber, "配送总量", "GoodsNumber"},
                 {&OtherDeliveryInput::gongli, "公里数", "GongliNum"},      {&OtherDeliveryInput::guolv, "过路费", "GuolvFee"},
                 {&OtherDeliveryInput::truckage, "搬运费", "TruckageFee"}, {&OtherDeliveryInput::ontherFee, "其他费用", "OntherFee"}};
    // Each text breaks the rule differently. In 12,5 the comma does not separate thousands, the
    // full-width digits are not read as 12, and 1e13 is refused as a notation, not as too large.
    // 1000000000000 is the bound itself and already refused, since an amount must stay below it.
    // The last text would not even fit a signed 64-bit integer.
    const struct {
        const char* text;
        const char* refusal;   // after the caption
    } typed[] = {
        {"12,5", "输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）"},
        {"1.2.3", "输入错误！"},
        {"１２", "输入错误！"},
        {"1e13", "输入错误！"},
        {"-5", "不能为负数！"},
        {"1.23456", "输入错误！（小数点后最多4位数字）"},
        {"1000000000000", "超出范围（金额的绝对值须小于1,000,000,000,000）！"},
        {"12345678901234567890", "超出范围（金额的绝对值须小于1,000,000,000,000）！"},
    };
    for (const auto& b : boxes)
        for (const auto& t : typed) {
            // Names the box and the text in a failure, which the line number alone would not tell
            // inside two loops.
            SCOPED_TRACE(std::string(b.box) + " " + t.text);
            OtherDeliveryInput bad = in;
            bad.notes = u("不该写入");
            // b.field is read first and then applied to bad, so this sets whichever field the row
            // of boxes names.
            bad.*b.field = u(t.text);
            // with porters listed 搬运费 is theirs: the box is read only without them
            if (b.field == &OtherDeliveryInput::truckage) bad.porters.clear();
            const StepResult checked = OtherDeliverySteps::check(bad);
            EXPECT_EQ(checked.message(), u(b.caption) + u(t.refusal));
            EXPECT_EQ(checked.focus(), QString::fromLatin1(b.box));
            // The save must give the same refusal as the check, so a caller who skips the check
            // cannot store the figure.
            EXPECT_EQ(OtherDeliverySteps().save(bad, QStringLiteral("0101")).message(), checked.message());
            // With delId 0 the same input is a new trip, so the refusal is tested for adding as
            // well as for changing.
            bad.delId = 0;
            EXPECT_EQ(OtherDeliverySteps().save(bad, QStringLiteral("0101")).message(), checked.message());
        }
    // the loads are a count; a porter's fee keeps the same sign and bound
    const struct {
        // These are functions because the values are not plain figure fields: the loads have a
        // message of their own, and the fees sit inside the list of porters.
        std::function<void(OtherDeliveryInput&)> change;
        const char* refusal;
        const char* box;
    } others[] = {
        {[](OtherDeliveryInput& x) { x.tangNum = QStringLiteral("-5"); }, "配送次数输入错误！", "TangNum"},
        {[](OtherDeliveryInput& x) { x.tangNum = QStringLiteral("3x"); }, "配送次数输入错误！", "TangNum"},
        {[](OtherDeliveryInput& x) { x.porters[0].fee = Currency::fromInt(-5); }, "赵搬运的搬运费不能为负数！", "PorterGrid"},
        {[](OtherDeliveryInput& x) { x.porters[1].fee = Currency::amountLimit(); },
         "钱搬运的搬运费超出范围（金额的绝对值须小于1,000,000,000,000）！", "PorterGrid"},
    };
    // A refused porter fee names the porter in the message and sends the focus to the grid.
    // amountLimit() itself is refused, so the bound is exclusive here too.
    for (const auto& o : others) {
        SCOPED_TRACE(o.refusal);
        OtherDeliveryInput bad = in;
        o.change(bad);
        const StepResult r = OtherDeliverySteps().save(bad, QStringLiteral("0101"));
        EXPECT_EQ(r.message(), u(o.refusal));
        EXPECT_EQ(r.focus(), QString::fromLatin1(o.box));
    }
    // One comparison after all the refusals: neither the trip nor its porters changed, and no trip
    // was added by the saves with delId 0.
    EXPECT_EQ(trip(in.delId) + porters(in.delId), stored);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CarDelivery")), trips);

    // what a clerk groups or pads is the figure written
    in.areFee = QStringLiteral("1,500.5");
    in.gongli = QStringLiteral(" 12.30 ");
    in.tangNum = QStringLiteral("3");
    // The input still carries the seen value of the first save, and it is accepted after all the
    // refused ones. 1,500.5 becomes 1500.5000 and the padded 12.30 becomes 12.3000.
    ASSERT_TRUE(OtherDeliverySteps().save(in, QStringLiteral("0101")).ok());
    EXPECT_EQ(trip(in.delId), u("2/") + saved->delCode + u("/XA123/1/0201/样品砖 20块/12.3000/3/1500.5000/0/-/0101"));
}

// Plays two operators with the same trip open. The second finishes it and later deletes it, and
// each time the first one's save must be refused with the reason that fits.
TEST_F(OtherDeliveryTest, ATripChangedOnAnotherWorkstationIsNotWrittenOver)
{
    const Result<SavedOtherDelivery> first = OtherDeliverySteps().save(filled(), QStringLiteral("0101"));
    ASSERT_TRUE(first.ok());
    const SavedOtherDelivery saved = *first;
    // Stands for an editor opened before the other side's change: it holds the id and the seen
    // value from then, with content not yet saved.
    OtherDeliveryInput stale = filled();
    stale.delId = saved.delId;
    stale.seen = saved.seen;
    stale.content = u("改过的内容");

    // finished over there: the open editor's save is refused and writes nothing
    auto other = otherWorkstation();
    // Copied from the stale input, so both sides start from the same seen value; whoever saves
    // first wins.
    OtherDeliveryInput finished = stale;
    finished.content = u("那边完单");
    finished.finished = QDateTime(QDate(2026, 5, 3), QTime(18, 0));
    ASSERT_TRUE(OtherDeliverySteps(*other).save(finished, QStringLiteral("0202")).ok());
    EXPECT_EQ(OtherDeliverySteps().save(stale, QStringLiteral("0101")).message(), u("该配送单已完单,不能修改!"));
    // The content of the other side is still there, so the refused save wrote nothing over it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GoodsInfo FROM CarDelivery WHERE DelID = :d"), {{QStringLiteral(":d"), saved.delId}})
                  .toString(),
              u("那边完单"));

    // deleted over there: refused, and no trip comes back
    sql(QStringLiteral("UPDATE CarDelivery SET ResultDate = NULL, DelFlag = 0 WHERE DelID = :d"), {{QStringLiteral(":d"), saved.delId}});
    // remove refuses a finished trip, which is why the row was set back to open directly before
    // this.
    ASSERT_TRUE(OtherDeliverySteps(*other).remove(saved.delId).ok());
    // An id that is gone must not be taken for a new trip. The counts below show that neither a
    // trip nor porters came back.
    EXPECT_EQ(OtherDeliverySteps().save(stale, QStringLiteral("0101")).message(), u("该配送单已不存在!"));
    EXPECT_EQ(OtherDeliverySteps().remove(saved.delId).message(), u("该配送单已不存在!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery_Detail")), 0);
}

TEST_F(OtherDeliveryTest, AFailedSaveLeavesNothingAndTheEditorStaysOpen)
{
    // the database refuses the porters: the save fails after the trip and its number
    sql(QStringLiteral("CREATE FUNCTION test_refuse_porter() RETURNS trigger LANGUAGE plpgsql AS $$"
                       " BEGIN RAISE EXCEPTION 'refused'; END $$"));
    // Raising an error in a trigger before each porter row fails the save at its second table. A
    // trip without porters would not set it off, so both attempts below carry at least one.
    sql(QStringLiteral("CREATE TRIGGER test_refuse_porter BEFORE INSERT ON CarDelivery_Detail FOR EACH ROW"
                       " EXECUTE FUNCTION test_refuse_porter()"));
    OtherDeliveryInput in = filled();
    // A database error leaves the steps as an exception, unlike a refusal, which is returned as a
    // message.
    EXPECT_THROW(OtherDeliverySteps().save(in, QStringLiteral("0101")), DbError);
    // The trip row was written before the porters were refused, so a count of 0 shows that it was
    // rolled back with them.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery_Detail")), 0);

    // the dialog: the same failure is shown and the dialog keeps what was typed
    TFrmDeliveryOntherEdit f;
    // Id 0 opens the editor for a new trip, with the given plate already filled in.
    f.setTrip(0, QStringLiteral("XA123"));
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.caption(), u("其他配送添加"));
    // The kind is chosen by its id; its place in the list may differ.
    f.OntherType->setCurrentIndex(f.OntherType->indexOfId(2));
    SelectComboByCode(f.SongLaMan, QStringLiteral("0201"));
    f.GoodsInfo->setText(u("砖样"));
    // Both the selection and the typed text are cleared, so that no porter is chosen when the
    // button is pressed.
    f.TruckMan->setCurrentIndex(-1);
    f.TruckMan->setEditText(QString());
    EXPECT_FALSE(f.AddPorterClick());
    EXPECT_EQ(messages->last(), u("请选择搬运员!"));
    // Written straight into the porter rows, without a fee. The save needs a porter to reach the
    // trigger.
    f.ADOPensonList->appendRow({QStringLiteral("0301"), u("赵搬运"), QVariant()});
    EXPECT_FALSE(f.SaveClick());
    EXPECT_EQ(messages->last(), u("保存失败,请重新操作!"));
    EXPECT_TRUE(f.isVisible());
    // The state of the editor matches the database: it does not count as saved, and no number from
    // the rolled-back save is shown.
    EXPECT_FALSE(f.saved());
    EXPECT_TRUE(f.DelCode->text().isEmpty());
    EXPECT_EQ(f.GoodsInfo->text(), u("砖样"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery")), 0);
}

// Fills the editor step by step, with a refused save at each missing or wrong value, then saves
// the trip finished and opens it again.
TEST_F(OtherDeliveryTest, TheEditorSavesATripWithItsPorters)
{
    TFrmDeliveryOntherEdit f;
    f.setTrip(0, QString());
    f.show();
    QApplication::processEvents();
    // With no plate given the first check fails, and the box it names gets the focus.
    f.SaveClick();
    EXPECT_EQ(messages->last(), u("车牌号不能为空!"));
    EXPECT_EQ(QApplication::focusWidget(), f.CarCPH);

    f.CarCPH->setText(QStringLiteral("YB456"));
    f.OntherType->setCurrentIndex(f.OntherType->indexOfId(1));
    SelectComboByCode(f.SongLaMan, QStringLiteral("0202"));
    f.GoodsInfo->setText(u("样品"));
    f.UserName->setText(u("周经理"));
    // a figure that is no number: the kilometre box keeps what is typed, the save refuses it
    // by its box, and nothing is stored
    f.GongliNum->setFocus();
    // Typed as key strokes so that they pass through the box's own input handling, which setText
    // might bypass.
    QTest::keyClicks(f.GongliNum, QStringLiteral("1.2.3"));
    EXPECT_EQ(f.GongliNum->text(), QStringLiteral("1.2.3"));
    EXPECT_FALSE(f.SaveClick());
    EXPECT_EQ(messages->last(), u("公里数输入错误！"));
    EXPECT_EQ(QApplication::focusWidget(), f.GongliNum);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CarDelivery WHERE CarCPH = 'YB456'")).toInt(), 0);
    SelectComboByCode(f.TruckMan, QStringLiteral("0301"));
    ASSERT_TRUE(f.AddPorterClick());
    // The same porter is still selected, so pressing the button again must be refused as a
    // duplicate.
    EXPECT_FALSE(f.AddPorterClick());
    EXPECT_EQ(messages->last(), u("请重新选择,已有相同人员!"));
    // Changing a fee in the rows updates the 搬运费 box at once, shown with four decimals.
    f.ADOPensonList->setValue(0, QStringLiteral("TruckFee"), Currency::parse(QStringLiteral("25.125"))->toVariant());
    EXPECT_EQ(f.TruckageFee->text(), QStringLiteral("25.1250"));
    f.ResultDate->setDateTime(QDateTime(QDate(2026, 5, 4), QTime(10, 15)));
    // The wrong kilometre figure is still there. With a porter and a completion date added the
    // save is refused as before, so finishing a trip does not skip the check of its figures.
    EXPECT_FALSE(f.SaveClick());
    EXPECT_EQ(messages->last(), u("公里数输入错误！"));
    EXPECT_EQ(QApplication::focusWidget(), f.GongliNum);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery")), 0);
    // An empty box is allowed and stored as NULL, which trip() shows as '-' below.
    f.GongliNum->clear();
    ASSERT_TRUE(f.SaveClick());
    EXPECT_TRUE(messages->contains(u("保存成功!")));
    EXPECT_FALSE(f.isVisible());
    const int id = f.tripId();
    // The completion date set DelFlag to 1. Both names at the end are 0101, the operator signed on
    // in the fixture.
    EXPECT_EQ(trip(id), u("2/") + f.DelCode->text() + u("/YB456/1/0202/样品/-/-/-/1/0101/0101"));
    EXPECT_EQ(porters(id), QStringLiteral("0301=25.1250"));
    // The sum of the porters' fees is stored on the trip itself too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TruckageFee::text || '/' || UserName FROM CarDelivery WHERE DelID = :d"),
                     {{QStringLiteral(":d"), id}})
                  .toString(),
              u("25.1250/周经理"));

    // opened again: the trip as stored
    TFrmDeliveryOntherEdit g;
    // No plate is passed for an existing trip; the one checked below comes from the stored row.
    g.setTrip(id, QString());
    g.show();
    QApplication::processEvents();
    EXPECT_EQ(g.caption(), u("其他配送修改"));
    EXPECT_EQ(g.CarCPH->text(), QStringLiteral("YB456"));
    EXPECT_EQ(g.SongLaMan->currentText(), u("李司机"));
    EXPECT_EQ(g.ADOPensonList->recordCount(), 1);
    EXPECT_EQ(g.ResultDate->dateTime(), QDateTime(QDate(2026, 5, 4), QTime(10, 15)));
}

// Ctrl+S saves 其他配送添加 as it saves every other editor, wherever the focus is.
TEST_F(OtherDeliveryTest, CtrlSSavesTheEditor)
{
    TFrmDeliveryOntherEdit f;
    f.setTrip(0, QStringLiteral("YB456"));
    f.show();
    QApplication::processEvents();
    // Qt delivers shortcuts to the active window, so the editor is made active before the keys are
    // sent.
    QApplication::setActiveWindow(&f);
    f.OntherType->setCurrentIndex(f.OntherType->indexOfId(1));
    SelectComboByCode(f.SongLaMan, QStringLiteral("0202"));
    f.GoodsInfo->setText(u("样品"));
    f.GoodsInfo->setFocus();
    // Sent to a text box, not to the dialog, to show that the box does not swallow the shortcut.
    QTest::keyClick(f.GoodsInfo, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(messages->contains(u("保存成功!")));
    EXPECT_TRUE(f.saved());
    // Needs no condition because this is the one trip in the fresh database.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CarCPH || '/' || GoodsInfo FROM CarDelivery")).toString(), u("YB456/样品"));
}

// Uses an open and a finished trip of class 2, plus a trip of another class that must affect
// neither the count nor the fee total.
TEST_F(OtherDeliveryTest, TheListOffersChangesOnlyForOpenTripsAndSumsTheFees)
{
    const QDateTime now = QDateTime::currentDateTime();
    const int open = addTrip(2, QStringLiteral("QT001"), QString(), QStringLiteral("XA123"), now, "100.5", {QStringLiteral("0301")});
    // A minute older than the open trip. The list puts the newest first, so row 0 below is the
    // open one with its porter.
    const int done = addTrip(2, QStringLiteral("QT002"), QString(), QStringLiteral("YB456"), now.addSecs(-60), nullptr, {}, true);
    // Its fee of 999 would show up in the total if the list did not keep to its own class.
    addTrip(0, QStringLiteral("PS001"), QStringLiteral("XS001"), QStringLiteral("XA123"), now, "999");   // a document trip

    TFrmDeliveryOnther f;
    f.show();
    QApplication::processEvents();
    EXPECT_FALSE(f.ADOQuery1->isActive());   // nothing until 查询
    f.QueryClick();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(f.StatusCount->text(), u("合计：2条"));
    // The finished trip has no fee and adds nothing. The total is shown with two decimals, unlike
    // the stored figures.
    EXPECT_EQ(f.StatusAreFee->text(), u("运费：100.50"));
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("TruckManName")).toString(), u("赵搬运"));

    // Moving to another row is enough to update the buttons; updateButtons is not called here.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("DelID"), done));
    EXPECT_FALSE(f.ButtonEdit->isEnabled());
    EXPECT_FALSE(f.ButtonDel->isEnabled());
    EXPECT_TRUE(f.BtnPrint->isEnabled());
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("DelID"), open));
    EXPECT_TRUE(f.ButtonEdit->isEnabled());
    dm->RightSet.remove(900903);
    // Changing the right set does not reach the buttons by itself, so they are refreshed by hand.
    f.updateButtons();
    EXPECT_FALSE(f.ButtonDel->isEnabled());
    f.DeleteClick();   // the right is checked again
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery WHERE DelClassID = 2")), 2);
    dm->RightSet.insert(900903);
    f.updateButtons();
    // The open trip is still the current row, so this is the one deleted. Its porter row goes with
    // it, and the list shows one trip less without a new query.
    f.DeleteClick();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery WHERE DelClassID = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CarDelivery_Detail")), 0);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);

    // filters: the state and the person "配送员", who is the operator who finished the trip
    f.CBState->setCurrentIndex(3);   // 未完单
    // The trip that is left is finished, so the filter for open trips finds nothing.
    f.QueryClick();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
    f.CBState->setCurrentIndex(0);
    // 0202 drives YB456, the vehicle of the remaining trip, and still must not find it: this
    // filter looks at who finished the trip, not at the driver.
    SelectComboByCode(f.JsMan.combo, QStringLiteral("0202"));
    f.QueryClick();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
    // 0101 entered the trip, but that does not count for this filter either.
    SelectComboByCode(f.JsMan.combo, QStringLiteral("0101"));
    f.QueryClick();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);   // the fixture's trip has no ResultMan
    sql(QStringLiteral("UPDATE CarDelivery SET ResultMan = '0101' WHERE DelID = :d"), {{QStringLiteral(":d"), done}});
    f.QueryClick();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
}

// Checks the names the query adds to the stored codes, including codes with no matching row. Such
// a trip must still be listed, with an empty name.
TEST_F(OtherDeliveryTest, TheListNamesItsPeopleVehicleAndKindByJoins)
{
    const QDateTime now = QDateTime::currentDateTime();
    const int byAdmin = addTrip(2, QStringLiteral("QT001"), QString(), QStringLiteral("XA123"), now, nullptr, {}, true);
    const int byClerk = addTrip(2, QStringLiteral("QT002"), QString(), QStringLiteral("XA123"), now, nullptr, {}, true);
    // admin has no staff row in the fixture, yet it must be named, in lower case and in capitals.
    sql(QStringLiteral("UPDATE CarDelivery SET InputMan = 'admin', ResultMan = 'ADMIN', OntherType = 1 WHERE DelID = :d"),
        {{QStringLiteral(":d"), byAdmin}});
    // X99 is no member of staff, and the vehicle and driver are taken away. The kind was never set
    // by addTrip.
    sql(QStringLiteral("UPDATE CarDelivery SET ResultMan = 'X99', CarCPH = NULL, SongLaMan = NULL WHERE DelID = :d"),
        {{QStringLiteral(":d"), byClerk}});

    OtherDeliveryFilter filter;
    // The same day at both ends must cover that whole day, since the trips are dated with the
    // current time.
    filter.from = filter.to = now.date();
    const ListQuery q = otherDeliveryQuery(filter);
    DataSet ds(db());
    ds.open(q.sql(), q.params());
    // Exactly two rows: a missing match must not drop a trip, and a join must not double one.
    ASSERT_EQ(ds.recordCount(), 2);
    ASSERT_TRUE(ds.locate(QStringLiteral("DelID"), byAdmin));
    EXPECT_EQ(ds.asString(QStringLiteral("InputManName")), u("管理员"));
    EXPECT_EQ(ds.asString(QStringLiteral("ResultManName")), u("管理员"));
    EXPECT_EQ(ds.asString(QStringLiteral("SongLaManName")), u("张司机"));
    EXPECT_EQ(ds.asString(QStringLiteral("CarName")), u("东风货车"));
    EXPECT_EQ(ds.asString(QStringLiteral("OntherTypeName")), u("送样品"));
    ASSERT_TRUE(ds.locate(QStringLiteral("DelID"), byClerk));
    EXPECT_EQ(ds.asString(QStringLiteral("InputManName")), u("王制单"));
    for (const char* field : {"ResultManName", "SongLaManName", "CarName", "OntherTypeName"})
        EXPECT_TRUE(ds.value(QLatin1String(field)).isNull()) << field;   // no such person or kind, no vehicle
}

} // namespace

// Here the steps are built on a workstation that carries rights. Each step is tried without its
// own right and must refuse by itself, with no form in front of it to disable a button.
TEST_F(OtherDeliveryTest, TheStepsOfAWorkstationRefuseAnOperatorWithoutTheirRight)
{
    const SavedOtherDelivery saved = OtherDeliverySteps().save(filled(), QStringLiteral("0101")).value();
    OtherDeliveryInput changed = filled();
    changed.delId = saved.delId;
    changed.seen = saved.seen;
    // Gives the operator all rights except the one named, so a refusal can be put down to that
    // right alone.
    const auto without = [this](Right r) {
        Workstation w = operatorOn(db(), QStringLiteral("0101"));
        w.hasRight = [r](int id) { return id != int(r); };
        return w;
    };
    // The number of trips and their contents in one text, so an added, changed or deleted trip
    // would show in the comparison.
    const auto trips = [this] { return scalar(QStringLiteral("SELECT count(*) || ':' || string_agg(GoodsInfo, ',') FROM CarDelivery")).toString(); };
    const QString before = trips();
    EXPECT_EQ(OtherDeliverySteps(without(Right::OtherDeliveryAdd)).save(filled(), QStringLiteral("0101")).message(), u("你没有权限进行此操作！"));
    changed.content = QStringLiteral("改过");
    EXPECT_EQ(OtherDeliverySteps(without(Right::OtherDeliveryEdit)).save(changed, QStringLiteral("0101")).message(), u("你没有权限进行此操作！"));
    EXPECT_EQ(OtherDeliverySteps(without(Right::OtherDeliveryDelete)).remove(saved.delId).message(), u("你没有权限进行此操作！"));
    EXPECT_EQ(trips(), before);
    // Lacking the right to add does not stop a deletion, so each step asks for its own right. It
    // comes last because it removes the trip the earlier lines compare.
    EXPECT_TRUE(OtherDeliverySteps(without(Right::OtherDeliveryAdd)).remove(saved.delId).ok());
}
