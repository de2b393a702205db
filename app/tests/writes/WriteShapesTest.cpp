// What a form showed decides a write, and what a save names stays until it commits. Each
// shape is one table over the paths that have it, run with two workstations on two
// connections: workstation A reads (its form's copy), B commits through its step, then A
// saves what it holds.
#include "AssetSteps.h"
#include "NumberingSettings.h"
#include "OrgSteps.h"
#include "PartnerImport.h"
#include "SellTypeSettings.h"
#include "SmsGateway.h"
#include "VehicleRegisterSteps.h"
#include "admin/EnterpriseInfoSteps.h"
#include "admin/SysParamSteps.h"
#include "admin/SysSettingsSteps.h"
#include "cash/MoneyQueries.h"
#include "floor/ProgressSteps.h"
#include "ledger/PartnerOpenings.h"
#include "RegionSteps.h"
#include "admin/DictionarySteps.h"
#include "cash/CashBankAccounts.h"
#include "quality/CheckItemSteps.h"
#include "steps/ProcessStepSteps.h"
#include "FrmWorkKaoheEdit.h"
#include "MemberJournal.h"
#include "cash/AccountTransfer.h"
#include "expenses/OtherDocuments.h"
#include "orders/MadeOrderDocument.h"
#include "Complaints.h"
#include "DepreciationSteps.h"
#include "EquipmentCheckItems.h"
#include "EquipmentCheckResults.h"
#include "FrmBaseEditClient.h"
#include "FrmCustomListEdit.h"
#include "FrmDepartmentSX.h"
#include "FrmFixListEdit.h"
#include "FrmFixedCheckClassEdit.h"
#include "FrmFixedWorkValue.h"
#include "FrmGoodsEdit.h"
#include "FrmKefuToushuEdit.h"
#include "GoodsImport.h"
#include "GoodsSteps.h"
#include "MemberRecords.h"
#include "MemberTypes.h"
#include "PartnerSteps.h"
#include "Seeds.h"
#include "SellTypeSetEditor.h"
#include "StaffSteps.h"
#include "ShellFixture.h"
#include "ShellServices.h"
#include "quality/CheckItemImport.h"
#include "quality/FrmMadeMassClassEdit.h"
#include "steps/FrmMadeTypeSetEdit.h"
#include "steps/ProcessStepImport.h"
#include "TreeStore.h"
#include "TwoWorkstations.h"
#include "Vouchers.h"
#include "WarehouseSteps.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "sheet/Workbook.h"
#include "sys/SysInfo.h"
#include "ui/DateEdit.h"
#include "ui/TextBound.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <xlsxwriter.h>

namespace {

// Converts a UTF-8 literal to a QString. The tables below keep their expected Chinese text as
// const char* and convert it when they compare. A null pointer gives a null QString, so the rights
// table tests its refusal for null before it calls this, because null there means that the wording
// is not checked.
QString u(const char* s) { return QString::fromUtf8(s); }

using Save = TRecordEditorBase::AfterSave;

// Runs workstation A on the fixture's own connection and workstation B on a second one, so that
// what B commits reaches A as another client's work and not as part of A's own session. The
// helpers build the same voucher, complaint and asset for both sides; a test then changes just the
// field it is about.
class WriteShapesTest : public ShellTest {
protected:
    // Seeds in the order the rows depend on each other: the shop first, then the two persons who
    // carry its key as their department. The second connection is opened last, when the base
    // set-up, the services and the login are done.
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal assertion inside the base set-up leaves only that function, not this one.
        // Without this return the seeding would go on over a database or shell that failed to come
        // up, and would bury the first error under later ones.
        if (HasFatalFailure()) return;
        InstallShellServices();
        shop = TreeStore(TreeTable::departments())
                   .add(0, {{QStringLiteral("DepartCode"), QStringLiteral("01")}, {QStringLiteral("DepartName"), u("门市部")}})
                   .valueOr(0);
        // S01 and S02 are the default persons of voucher() and complaint() below, with the same
        // codes and names. A save that checks the person it names finds them here, so a test that
        // is about something else is not refused for its person. Tests that delete a person seed
        // their own.
        seed::staff(db(), {.code = QStringLiteral("S01"), .name = u("张经手"), .depart = shop});
        seed::staff(db(), {.code = QStringLiteral("S02"), .name = u("李司机"), .depart = shop});
        loginAdmin();
        other = otherWorkstation(QStringLiteral("wsB"));
    }

    // Workstation A is the fixture's workstation, built anew for each call. The rights test relies
    // on this: it takes one as a local value and replaces its right check without touching the
    // next step's workstation.
    Workstation onA() { return workstation(); }
    // Workstation B is the second connection with admin as its operator. Some steps below get
    // Workstation{&*other} instead, which names the connection and no operator.
    Workstation onB() { return operatorOn(*other, QStringLiteral("admin")); }
    QString text(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toString(); }
    // Also used with INSERT ... RETURNING, where the number is the new row's key and not a count.
    // A statement that returns nothing gives 0.
    int count(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }
    // The version of a row as a form reads it with the row.
    QString version(const QString& table, const QString& key, int id)
    {
        // xmin is PostgreSQL's system column with the transaction that wrote the current row
        // version, so any committed UPDATE of the row changes it, whichever column was set. It is
        // compared as text for equality and has no use as a number. Table and key names cannot be
        // bound as parameters, so they are put into the statement by arg(); the id is bound.
        return text(QStringLiteral("SELECT xmin::text FROM %1 WHERE %2 = :id").arg(table, key), {{QStringLiteral(":id"), id}});
    }
    template <class F>
    void open(F& f)
    {
        // The form has to be shown and active before the focus checks in these tests mean
        // anything, since Qt gives keyboard focus to a widget of the active window.
        // processEvents() then lets the events that showing has queued run before a test types
        // into the boxes.
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }
    // An asset in service of the shop, depreciated evenly over 60 months: 200 a month.
    int asset(const QString& code, const QString& method = u("年限平均法"))
    {
        // One month's depreciation is 12000 / 60 = 200, so after one run an asset holds 200
        // depreciated and 11800 net, the figures expected below. The code serves as the name too,
        // which is why an untouched asset reads "ZC2" as its FixName. No class is set, so
        // FixClassID stays at the column's default.
        return scalar(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName, DepartID, ZheOldType, SumMoneys, SyuMoneys,"
                                     " SumMonth, YiMonth, YiZheMoneys, WorkValue, FixFlag, InputDate, BuyDate)"
                                     " VALUES (:c, :c, :d, :m, 12000, 12000, 60, 0, 0, 1000, 0, localtimestamp, localtimestamp)"
                                     " RETURNING FixID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":d"), shop}, {QStringLiteral(":m"), method}})
            .toInt();
    }
    // A voucher's fields as the editor gives them.
    members::VoucherFields voucher(const char* amount, const QString& person = QStringLiteral("S01"),
                                   const QString& personName = u("张经手"))
    {
        // Two calls with the same amount give the same voucher apart from the publishing time, so
        // a test can make A's and B's copies differ in just the amount or the note. The person's
        // code and name travel together: once the row is deleted, the name can no longer be looked
        // up for the refusal.
        members::VoucherFields f;
        f.FabuDate = QDateTime::currentDateTime();
        f.Moneys = Currency::parse(QString::fromLatin1(amount));
        f.DepartID = shop;
        f.JsrMan = person;
        f.JsrName = personName;
        f.BeginDate = QDate::currentDate();
        // The end is counted from BeginDate and not from a second reading of the clock, so the
        // span is 365 days even when the test runs across midnight.
        f.EndDate = f.BeginDate.addDays(365);
        return f;
    }
    // A complaint as the editor gives it.
    service::ComplaintInput complaint(const QString& accused = QStringLiteral("S02"), const QString& accusedName = u("李司机"))
    {
        // Mode, record number and version are left at their defaults, which is how a new complaint
        // is saved in the tests below. A caller that changes an existing one sets mode to Modify
        // and fills in TsRecnum and the version it read.
        service::ComplaintInput in;
        in.TsMan = u("赵先生");
        in.TsTel = QStringLiteral("13806403456");
        in.TsNote = u("送货晚了");
        in.BToushuMan = accused;
        in.BToushuManName = accusedName;
        return in;
    }

    // The fixture owns B's connection for the length of the test. The workstations made from
    // &*other hold a plain pointer to it, so they must not outlive the fixture.
    std::unique_ptr<Connection> other;
    int shop = 0;
};

} // namespace

// A stale editor copy: B's change stands, A's save of what it read is refused naming what
// happened, and A's form keeps what was typed.
TEST_F(WriteShapesTest, ASaveOfACopyReadBeforeAnotherWorkstationsChangeIsRefusedAndTheChangeStays)
{
    // 代金券修改
    ASSERT_TRUE(members::issueVouchers(onA(), {QStringLiteral("DJQ2001")}, voucher("200")).ok());
    // issueVouchers() is given codes, while the change needs the row's key, so the key is looked
    // up by the code just issued.
    const int djq = count(QStringLiteral("SELECT DjRecnum FROM CashCouponInfo WHERE DjCode = 'DJQ2001'"));
    // 投诉处理
    const int ts = service::saveComplaint(onA(), complaint()).valueOr({}).TsRecnum;
    // A refused or failed save ends in valueOr({}) with record number 0. Stopping here keeps the
    // complaint path from running against a record that does not exist.
    ASSERT_GT(ts, 0);
    // 库房
    const int store = seed::warehouse(db(), {.code = QStringLiteral("BCPK"), .name = u("半成品库"), .kind = 2, .status = 0});
    // 资产变更 and the asset card, depreciated by B's run of this month
    const QDate today = QDate::currentDate();
    // The change dialog's step and the asset card get an asset each, because B's depreciation run
    // in each path is limited to the ids it is given. With one shared asset the second path would
    // start from a row that the first run had already altered.
    const int changed = asset(QStringLiteral("ZC1")), carded = asset(QStringLiteral("ZC2"));
    // the goods editor, a plain record editor through the base
    const int goods = seed::goods(db(), {.code = QStringLiteral("HZ01"), .name = u("标准红砖")});

    TFrmFixListEdit card;
    TFrmGoodsEdit goodsEditor;
    // The loop calls read, commitOnB and save in that order. What read returns is handed to save
    // as the version A saw; the two paths that use a real form return an empty string and ignore
    // it, because the form keeps its own version. The stored query then shows whose values the row
    // holds.
    struct Path {
        const char* path;
        std::function<QString()> read;               // A's copy: the version its form holds
        std::function<void()> commitOnB;             // B's change, through its step
        std::function<QString(const QString&)> save; // A saves its copy: the answer
        QString refusal;
        QString stored;                              // what the row holds afterwards
        const char* expected;
    };
    // In these paths A's save differs from what B wrote, so the expected text can tell whether A's
    // values got through. The lambdas work by reference on the two editors and the keys above,
    // which therefore have to be declared before the table.
    const Path paths[] = {
        {"代金券修改", [&] { return version(QStringLiteral("CashCouponInfo"), QStringLiteral("DjRecnum"), djq); },
         [&] {
             // B reads the version immediately before it saves, so its change is accepted and
             // moves the row on. An ASSERT inside a lambda returns from the lambda alone; if B's
             // save failed, the loop would go on and the comparisons after it would fail as well.
             ASSERT_TRUE(members::changeVoucher(onB(), djq, QStringLiteral("DJQ2001"), voucher("50"),
                                                version(QStringLiteral("CashCouponInfo"), QStringLiteral("DjRecnum"), djq))
                             .ok());
         },
         [&](const QString& seen) {
             // A still holds 200 and adds a note, against B's 50 and no note. The expected
             // "50.0000/" has B's amount before the slash and nothing after it, so it shows that
             // neither of A's two values was stored.
             members::VoucherFields f = voucher("200");
             f.Notes = QStringLiteral("A note");
             return members::changeVoucher(onA(), djq, QStringLiteral("DJQ2001"), f, seen).message();
         },
         members::vouchertext::ChangedMeanwhile,
         QStringLiteral("SELECT Moneys::text || '/' || coalesce(Notes, '') FROM CashCouponInfo WHERE DjRecnum = %1").arg(djq),
         "50.0000/"},
        {"投诉处理", [&] { return version(QStringLiteral("Tscl"), QStringLiteral("TsRecnum"), ts); },
         [&] {
             // B changes the telephone while A changes the note. The two edits touch different
             // fields and A is refused all the same, because the version belongs to the row as a
             // whole. Letting A through would put back the old telephone that its copy still
             // carries.
             service::ComplaintInput b = complaint();
             b.mode = service::ComplaintMode::Modify;
             b.TsRecnum = ts;
             b.TsTel = QStringLiteral("13900001111");
             b.version = version(QStringLiteral("Tscl"), QStringLiteral("TsRecnum"), ts);
             ASSERT_TRUE(service::saveComplaint(onB(), b).ok());
         },
         [&](const QString& seen) {
             service::ComplaintInput a = complaint();
             a.mode = service::ComplaintMode::Modify;
             a.TsRecnum = ts;
             a.TsNote += u("（补充）");
             a.version = seen;
             return service::saveComplaint(onA(), a).message();
         },
         service::complainttext::ChangedMeanwhile,
         QStringLiteral("SELECT TsTel || '/' || TsNote FROM Tscl WHERE TsRecnum = %1").arg(ts), "13900001111/送货晚了"},
        {"库房", [&] { return version(QStringLiteral("YansecimaKf"), QStringLiteral("StoreID"), store); },
         [&] {
             // B sets the status to 1 and keeps the name; A sends a new name with the status 0 it
             // read. If A's save went through, the row would read 半成品一库/0 and B's status would be
             // lost; the expected 半成品库/1 rules out both halves.
             CodedEntry b{store, QStringLiteral("BCPK"), u("半成品库"), 1,
                          version(QStringLiteral("YansecimaKf"), QStringLiteral("StoreID"), store)};
             ASSERT_TRUE(WarehouseSteps::save(kWarehouseKind, b, Workstation{&*other}).ok());
         },
         [&](const QString& seen) {
             CodedEntry a{store, QStringLiteral("BCPK"), u("半成品一库"), 0, seen};
             return WarehouseSteps::save(kWarehouseKind, a, onA()).message();
         },
         WarehouseSteps::ChangedMeanwhile,
         QStringLiteral("SELECT TypeName || '/' || ZTFlags FROM YansecimaKf WHERE StoreID = %1").arg(store), "半成品库/1"},
        {"资产变更", [&] { return version(QStringLiteral("FixedListInfo"), QStringLiteral("FixID"), changed); },
         [&] { ASSERT_EQ(DepreciationSteps::runDepreciation(today.year(), today.month(), {changed}, onB()).valueOr(-1), 1); },
         [&](const QString& seen) {
             // B's run books 200, leaving 11800 net, while A's copy still says 12000 for both cost
             // and net value. Stored over the run, A's copy would raise the net value again
             // although the 200 stays booked. The expected text has the run's two figures and an
             // empty note.
             AssetSteps::Change c;
             c.code = QStringLiteral("ZC1");
             c.department = shop;
             c.departmentText = u("门市部");
             c.note = u("换了地方");
             c.sumMoneys = c.syuMoneys = QStringLiteral("12000");   // as the dialog showed them
             c.sumMonth = QStringLiteral("60");
             c.version = seen;
             return AssetSteps::saveChange(changed, c, onA()).message();
         },
         AssetSteps::ChangedMeanwhile,
         QStringLiteral("SELECT YiZheMoneys::text || '/' || SyuMoneys::text || '/' || coalesce(Note, '') FROM FixedListInfo WHERE FixID = %1")
             .arg(changed),
         "200.0000/11800.0000/"},
        {"资产档案", [&] {
             // Here the reading is done by the form itself: opening it on the key loads the row as
             // it stands before B's run. The empty string returned is a placeholder that the save
             // below does not look at.
             card.setMode(EditMode::Modify);
             card.setRecordKey(carded);
             open(card);
             return QString();
         },
         [&] { ASSERT_EQ(DepreciationSteps::runDepreciation(today.year(), today.month(), {carded}, onB()).valueOr(-1), 1); },
         [&](const QString&) {
             // The name is typed after B's run, into a form loaded before it. The refused save has
             // to leave the form open with the new name in its box, so the operator can still copy
             // or compare what was typed. The refusal reaches the user as a message, so the last
             // message is this path's answer.
             card.FixName->setText(u("新车床"));
             EXPECT_FALSE(card.save(Save::Stay));
             EXPECT_FALSE(card.isClosed());
             EXPECT_EQ(card.FixName->text(), u("新车床"));
             return messages->last();
         },
         recordtext::ChangedMeanwhile,
         QStringLiteral("SELECT FixName || '/' || YiZheMoneys::text || '/' || SyuMoneys::text FROM FixedListInfo WHERE FixID = %1")
             .arg(carded),
         "ZC2/200.0000/11800.0000"},
        {"商品基础信息", [&] {
             // Stands for record editors in general: nothing here is particular to goods, and B's
             // change is a plain UPDATE without any step. The refusal must therefore come from the
             // row's own version and not from something that B's step left behind.
             goodsEditor.setMode(EditMode::Modify);
             goodsEditor.setRecordKey(goods);
             open(goodsEditor);
             return QString();
         },
         [&] { other->execute(QStringLiteral("UPDATE GoodsInfoList SET GoodsName = '红砖(新)' WHERE GoodsCode = :g"), {{QStringLiteral(":g"), goods}}); },
         [&](const QString&) {
             // A types a remark while B has changed the name. The expected "红砖(新)/" keeps B's name
             // and has no remark, so the refused save wrote neither the old name nor A's new text.
             goodsEditor.Memos->setPlainText(u("A 的备注"));
             EXPECT_FALSE(goodsEditor.save(Save::Stay));
             EXPECT_EQ(goodsEditor.Memos->toPlainText(), u("A 的备注"));
             return messages->last();
         },
         recordtext::ChangedMeanwhile,
         QStringLiteral("SELECT GoodsName || '/' || coalesce(Memos, '') FROM GoodsInfoList WHERE GoodsCode = %1").arg(goods),
         "红砖(新)/"},
    };
    // B's commit must fall between A's read and A's save; with the order changed there would be no
    // stale copy to refuse. The refusal text and the stored row are checked separately, because a
    // step could give the right answer and still have written something.
    for (const Path& p : paths) {
        SCOPED_TRACE(p.path);
        const QString seen = p.read();
        p.commitOnB();
        EXPECT_EQ(p.save(seen), p.refusal);
        EXPECT_EQ(text(p.stored), u(p.expected));
    }
    // Checked once after the loop, over the messages of both editors. It would catch a form that
    // shows the success message as well as the refusal, which messages->last() alone would miss.
    EXPECT_FALSE(messages->contains(u("保存成功!")));

    // opened again, the card saves over what it shows now, its net value the cost less the
    // depreciation the asset holds
    TFrmFixListEdit again;
    // A new form is needed, because the first card still holds the version from before B's run and
    // would be refused again. Loading the row afresh gives this one the current version together
    // with the 200 already depreciated.
    again.setMode(EditMode::Modify);
    again.setRecordKey(carded);
    open(again);
    // The net value and the monthly amount are read-only, so the operator cannot type a net value
    // that disagrees with the cost and the depreciation. The save has to work the net value out by
    // itself.
    EXPECT_TRUE(again.SyuMoneys->isReadOnly());
    EXPECT_TRUE(again.MonthMoneys->isReadOnly());
    // With the cost raised from 12000 to 15000 and 200 already depreciated, the net value must
    // come out as 15000 - 200 = 14800. A save that kept the old 11800, or took the new cost as the
    // net value, would fail the comparison below.
    again.SumMoneys->setText(QStringLiteral("15000"));
    ASSERT_TRUE(again.save(Save::Stay)) << messages->last().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT SumMoneys::text || '/' || SyuMoneys::text FROM FixedListInfo WHERE FixID = :i"),
                   {{QStringLiteral(":i"), carded}}),
              QStringLiteral("15000.0000/14800.0000"));
}

// A stale grid: it sends only the rows typed into, each with the workload it read, so another
// workstation's entry on any other row stays; a row another workstation changed since the
// grid read it is refused by its asset, and nothing of that save is stored.
TEST_F(WriteShapesTest, AGridSendsOnlyTheRowsTypedIntoEachOverWhatItRead)
{
    // The grid is about assets with the method 工作量法, so both are created with it before the form
    // opens. The record count checked after opening shows that the grid has exactly these two
    // rows.
    const int x3 = asset(QStringLiteral("X3"), u("工作量法")), x4 = asset(QStringLiteral("X4"), u("工作量法"));
    TFrmFixedWorkValue f;
    open(f);   // the month's empty rows, read
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    // Finds the row by the asset's code, so the test does not depend on the grid's sort order, and
    // sets the value through the model's setData. The grid thus learns of the change as an edited
    // cell and can tell typed rows from those it merely shows.
    const auto type = [&](const char* code, const char* value) {
        const int row = f.ADOQuery1->findRow(QStringLiteral("FixCode"), QString::fromLatin1(code));
        ASSERT_TRUE(f.ADOQuery1->setData(f.ADOQuery1->index(row, f.ADOQuery1->fieldIndex(QStringLiteral("WorkValues"))),
                                         QString::fromLatin1(value)));
    };
    // Year and month are taken from the form, so the query reads the month that the grid is
    // showing and not one worked out again from the clock. '-' means that the row exists without a
    // value; an empty string would mean that there is no row.
    const auto stored = [&](int id) {
        return text(QStringLiteral("SELECT coalesce(WorkValues::text, '-') FROM Fixed_WorkValue WHERE FixID = :i AND LYear = :y AND LMonth = :m"),
                    {{QStringLiteral(":i"), id}, {QStringLiteral(":y"), f.year()}, {QStringLiteral(":m"), f.month()}});
    };
    // B enters X4's 800 while A's grid shows it empty
    ASSERT_TRUE(DepreciationSteps::saveWorkload(f.year(), f.month(),
                                                {{x4, QStringLiteral("X4"), std::nullopt, Currency::fromInt(800)}}, onB())
                    .ok());
    // X3 is typed while the grid still shows X4 as empty, although B has stored 800 there. The
    // save must pass, since the stale row was not touched. A grid that sent all its rows would
    // either be refused over X4 here or wipe B's 800.
    type("X3", "50");
    ASSERT_TRUE(f.save()) << messages->last().toStdString();
    EXPECT_EQ(stored(x3), QStringLiteral("50.0000"));
    EXPECT_EQ(stored(x4), QStringLiteral("800.0000"));
    // typed over the X4 it read empty: refused by the asset, nothing of the save stored
    type("X3", "60");
    // X3's change from 50 to 60 is fine by itself, since A stored the 50. X4 is typed over an
    // empty value that the database no longer holds. Putting both in one save shows that a single
    // stale row turns the whole save down.
    type("X4", "70");
    EXPECT_FALSE(f.save());
    EXPECT_EQ(messages->last(), DepreciationSteps::WorkloadChanged.arg(QStringLiteral("X4")));
    // Still 50 and not 60: the good row must not be stored when another row of the same save is
    // refused, whichever of the two was handled first. Otherwise the operator would be told of a
    // refusal while half of the grid had been saved.
    EXPECT_EQ(stored(x3), QStringLiteral("50.0000"));
    EXPECT_EQ(stored(x4), QStringLiteral("800.0000"));
}

// A named row gone: another workstation deleted what the save names after the form showed it;
// the save is refused by the box's name and stores nothing that names a row no longer there.
TEST_F(WriteShapesTest, ASaveNamingARowDeletedMeanwhileIsRefusedByItsBoxAndStoresNothing)
{
    // the folder of a goods import
    const int mulu = TreeStore(TreeTable::goodsFolders()).add(0, {{QStringLiteral("MuluName"), u("新品")}}).valueOr(0);
    // The sheet is written to the workstation's folder and read back by the import's own reader,
    // so the test goes through a real file. libxlsxwriter takes its file name as char*, hence
    // QFile::encodeName on the path.
    const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("goods.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "goods");
    // libxlsxwriter counts rows from 0, while the import is given sheet rows counted from 1. The
    // goods written at index 1 are therefore sheet row 2, which is why the import is called with 2
    // as both its first and its last row.
    worksheet_write_string(ws, 0, 0, "SelfCode", nullptr);
    worksheet_write_string(ws, 0, 1, "GoodsName", nullptr);
    worksheet_write_string(ws, 1, 0, "XZ001", nullptr);
    worksheet_write_string(ws, 1, 1, "新砖", nullptr);
    // Closing is what writes the file to disk, so it has to come before book.open(). The result is
    // asserted because a failed write would otherwise turn up later as an import that finds
    // nothing.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    sheet::Workbook book;
    book.open(path);
    // the member type of a member
    const int type = count(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeDis, TypeJifen, TypeFlag) VALUES ('普通会员', 1, 1, 0)"
                                          " RETURNING CustomType"));
    TFrmCustomListEdit member;
    // The form is filled completely while the member type still exists, and the type is chosen by
    // its key in the box. When B then deletes the row, the open form goes on offering and naming
    // it, which is the situation the save has to notice.
    member.setMember(0, 0, nullptr);
    open(member);
    member.CustomCode->setText(QStringLiteral("HY01"));
    member.CustomName->setText(u("赵六"));
    member.CustomTel->setText(QStringLiteral("13912345678"));
    member.CustomType->setCurrentIndex(IndexOfComboObject(member.CustomType, type));
    member.DepartID->setCurrentIndex(IndexOfComboObject(member.DepartID, shop));
    // the class of an asset import
    const int cls = AssetSteps::addClass(0, u("机械设备"), onA()).valueOr(0);
    // the check item of an inspection's results
    const int item = count(QStringLiteral("INSERT INTO FixedCheckClass (FixClassID, TypeName, MinTypeName) VALUES (:c, '温度', '')"
                                          " RETURNING CheckID"),
                           {{QStringLiteral(":c"), cls}});
    // the salesman of a sales target
    seed::staff(db(), {.code = QStringLiteral("S09"), .name = u("王五"), .depart = shop});
    // The owner is set before the form is shown, so the target is tied to salesman S09 while his
    // row exists. The name 王五 is handed over along with the code, and it is this name that the
    // refusal shows after the row is gone.
    TSellTypeSetEditor target(sales::SellTypeClass::SalesTarget);
    target.setOwner(sales::SellTypeOwner::salesman(QStringLiteral("S09"), u("王五")));
    target.setMode(EditMode::New);
    open(target);
    target.EDSetValue->setText(QStringLiteral("50000"));
    // the 经手人 of a voucher and the 被投诉人 of a complaint
    seed::staff(db(), {.code = QStringLiteral("S03"), .name = u("赵经手"), .depart = shop});
    seed::staff(db(), {.code = QStringLiteral("S04"), .name = u("钱师傅"), .depart = shop});

    // The delete is plain SQL and not a step, so no step's own check stands in its way. The
    // refusal is the box's label with the name that was shown and a request to choose again. The
    // stored query counts whole tables, which works because this test puts no rows into them.
    struct Path {
        const char* path;
        QString gone;                       // B's delete
        std::function<QString()> save;      // A's save: the answer
        const char* refusal;
        QString stored;                     // rows that would name it
    };
    const Path paths[] = {
        {"商品信息导入", QStringLiteral("DELETE FROM GoodsMulu WHERE MuluID = %1").arg(mulu),
         [&] {
             // The map ties the import's column boxes to sheet columns by letter: A is the code
             // and B the name. The folder is passed as key and name, since the import has to name
             // it in the refusal after its row has been deleted.
             return ImportGoods(book, 2, 2, {{QStringLiteral("CMBSelfCode"), QStringLiteral("A")}, {QStringLiteral("CMBGoodsName"), QStringLiteral("B")}},
                                mulu, u("新品"), onA())
                 .summary();
         },
         "商品目录“新品”已不存在，请重新选择商品目录！", QStringLiteral("SELECT count(*) FROM GoodsInfoList")},
        {"客户基础信息", QStringLiteral("DELETE FROM CustomInfo_Type WHERE CustomType = %1").arg(type),
         [&] {
             // The sales target form was opened after this one and took over as the active window.
             // The member form has to be made active again, or the focus that the refused save
             // sets on the type box would not show in QApplication::focusWidget().
             QApplication::setActiveWindow(&member);
             EXPECT_FALSE(member.save(Save::Stay));
             QWidget* focus = QApplication::focusWidget();
             // An editable combo box may hand the focus to the line edit inside it. Accepting a
             // descendant as well as the box itself keeps the check independent of how the box is
             // built.
             EXPECT_TRUE(focus == member.CustomType || member.CustomType->isAncestorOf(focus));
             return messages->last();
         },
         "客户类型“普通会员”已不存在，请重新选择客户类型！", QStringLiteral("SELECT count(*) FROM CustomInfo")},
        {"设备巡检", QStringLiteral("DELETE FROM FixedCheckClass WHERE CheckID = %1").arg(item),
         [&] {
             // The results are written inside a transaction that the caller opens, so this path
             // opens one itself. No inspection 77 is created in this test; the expected refusal is
             // about the deleted item, which the result names by its key and by the text 温度.
             Transaction t;
             return equipment::writeInspectionResults(77, {{item, equipment::CheckMark::Passed, QString(), std::nullopt, u("温度")}})
                 .message();
         },
         "巡检项目“温度”已不存在，请重新选择巡检项目！", QStringLiteral("SELECT count(*) FROM FixedCheck_Detail")},
        {"资产导入", QStringLiteral("DELETE FROM FixedClass WHERE FixClassID = %1").arg(cls),
         [&] {
             // The leading 2 is the row's number in the sheet, followed by its cells by column
             // name. The department is given by its name, 门市部, which the fixture has created, so
             // the deleted class is the one thing the row refers to that is gone.
             const auto r = AssetSteps::importAssets(cls, u("机械设备"),
                                                     {{2, {{QStringLiteral("FixCode"), QStringLiteral("IM-1")},
                                                           {QStringLiteral("FixName"), u("车床")},
                                                           {QStringLiteral("DepartName"), u("门市部")}}}},
                                                     onA());
             return r.message();
         },
         "资产类别“机械设备”已不存在，请重新选择资产类别！", QStringLiteral("SELECT count(*) FROM FixedListInfo")},
        {"销售任务", QStringLiteral("DELETE FROM DepartPeson WHERE C_code = 'S09'"),
         [&] {
             // Save::Close asks the editor to close after a successful save. That it is still open
             // shows that the refusal stopped the closing too, and not merely the storing.
             EXPECT_FALSE(target.save(Save::Close));
             EXPECT_FALSE(target.isClosed());
             return messages->last();
         },
         "业务员“王五”已不存在，请重新选择业务员！", QStringLiteral("SELECT count(*) FROM SellTypeSet")},
        {"代金券", QStringLiteral("DELETE FROM DepartPeson WHERE C_code = 'S03'"),
         [&] { return members::issueVouchers(onA(), {QStringLiteral("DJQ9")}, voucher("100", QStringLiteral("S03"), u("赵经手"))).message(); },
         "经手人“赵经手”已不存在，请重新选择经手人！", QStringLiteral("SELECT count(*) FROM CashCouponInfo")},
        {"投诉处理", QStringLiteral("DELETE FROM DepartPeson WHERE C_code = 'S04'"),
         [&] { return service::saveComplaint(onA(), complaint(QStringLiteral("S04"), u("钱师傅"))).message(); },
         "被投诉人“钱师傅”已不存在，请重新选择被投诉人！", QStringLiteral("SELECT count(*) FROM Tscl")},
    };
    // The forms above were filled before the loop starts, so each delete here falls between the
    // choosing and the saving. The answers are compared with the whole refusal text, because a
    // general database error would also store nothing but would not tell the operator which box to
    // correct.
    for (const Path& p : paths) {
        SCOPED_TRACE(p.path);
        if (!p.gone.isEmpty()) other->execute(p.gone);
        EXPECT_EQ(p.save(), u(p.refusal));
        EXPECT_EQ(count(p.stored), 0);
    }
    EXPECT_FALSE(messages->contains(u("保存成功!")));
}

// A parent gone: another workstation deleted the folder, category or class that a record is
// saved, pasted or imported under after the form or the list showed it; the save is refused
// by the parent's name and stores nothing under it.
TEST_F(WriteShapesTest, ASaveUnderAFolderCategoryOrClassDeletedMeanwhileIsRefusedByItsNameAndStoresNothing)
{
    // The kind of parent decides three things together: how it is created, through which step it
    // is deleted and how the refusal names it. Another kind needs a case in make, remove and gone
    // alike.
    enum class Parent { GoodsFolder, PartnerCategory, AssetClass };
    const auto make = [&](Parent p, const QString& name) {
        switch (p) {
        case Parent::GoodsFolder: return TreeStore(TreeTable::goodsFolders()).add(0, {{QStringLiteral("MuluName"), name}}).valueOr(0);
        case Parent::PartnerCategory: return PartnerSteps::addCategory(0, name, onA()).valueOr(0);
        case Parent::AssetClass: return AssetSteps::addClass(0, name, onA()).valueOr(0);
        }
        // The switch handles each value of the enum, so this line is not reached by the paths
        // below. Like a failed creation it gives 0, which the loop rejects before it uses the key.
        return 0;
    };
    // B's delete, through the parent's own step
    const auto remove = [&](Parent p, int id) {
        switch (p) {
        case Parent::GoodsFolder: return GoodsSteps::deleteFolder(id, Workstation{&*other});
        case Parent::PartnerCategory: return PartnerSteps::deleteCategory(id, Workstation{&*other});
        case Parent::AssetClass: return AssetSteps::removeClass(id, onB());
        }
        return StepResult::refuse(QString());
    };
    // Puts the refusal together from the kind and the name. For a goods folder called 目录1 it gives
    // 商品目录“目录1”已不存在，请重新选择商品目录！ The kind appears twice, once to say what is gone and once to say
    // what to choose.
    const auto gone = [](Parent p, const QString& name) {
        const QString what = p == Parent::GoodsFolder ? u("商品目录") : p == Parent::PartnerCategory ? u("往来单位类别") : u("资产类别");
        return what + u("“") + name + u("”已不存在，请重新选择") + what + u("！");
    };
    // what the pastes copy
    const int folder = make(Parent::GoodsFolder, u("标砖"));
    // The folder being copied from stays in place for the whole test and holds one step and one
    // quality item. A paste that got past the check would thus have something to write, so the
    // count of 0 under the deleted parent is a real result and not just an empty copy.
    sql(QStringLiteral("INSERT INTO MadeTypeSet (MuluID, MadeTypeCode, MadeTypeName) VALUES (:f, '01', '成型')"), {{QStringLiteral(":f"), folder}});
    sql(QStringLiteral("INSERT INTO MadeMassClass (MuluID, TypeName, MinTypeName, SuccessName, ErrorName)"
                       " VALUES (:f, '外观', '裂纹', '合格', '不合格')"),
        {{QStringLiteral(":f"), folder}});
    const int kilns = make(Parent::AssetClass, u("窑炉"));
    sql(QStringLiteral("INSERT INTO FixedCheckClass (FixClassID, TypeName, MinTypeName, SuccessName, ErrorName)"
                       " VALUES (:c, '温度', '', '正常', '异常')"),
        {{QStringLiteral(":c"), kilns}});
    // One row serves both item imports, for quality items under a folder and for inspection items
    // under an asset class. The first value is its row number in the sheet; the two parts of the
    // item's name and its pass and fail texts are filled in.
    const CheckItemImportRow itemRow{2, u("外观"), u("缺角"), QString(), QString(), u("合格"), u("不合格"), QString()};

    TFrmGoodsEdit goodsEditor;
    TFrmBaseEditClient partnerEditor;
    TFrmFixListEdit card;
    TFrmMadeTypeSetEdit stepEditor;
    TFrmMadeMassClassEdit qualityEditor;
    TFrmFixedCheckClassEdit checkEditor;
    // an editor's save: refused, and the editor stays open with what was typed
    const auto editorSave = [&](TRecordEditorBase& e, QLineEdit* typed) {
        // The text is noted before the save and compared afterwards, so the check holds for any
        // editor and any box. The last message is returned as the answer, which lets the editors
        // share one table with the steps that return their answer directly.
        const QString before = typed->text();
        EXPECT_FALSE(e.save(Save::Close));
        EXPECT_FALSE(e.isClosed());
        EXPECT_EQ(typed->text(), before);
        return messages->last();
    };

    // The parent is made inside the loop, so the lambdas receive its key, and the save its name
    // too. A path without an open function has no form: its step is called with the key and name
    // that a list would still be showing.
    struct Path {
        const char* path;
        Parent parent;
        std::function<void(int id)> open;                          // A's form on the parent (none: a list's step)
        std::function<QString(int id, const QString& name)> save;  // A's save under it: the answer
        const char* stored;                                        // the rows under :id
    };
    const Path paths[] = {
        {"商品基础信息", Parent::GoodsFolder,
         [&](int id) {
             // The folder is given to the form while it still exists. Code and name are then
             // filled in, so the save has no empty box to complain about and comes as far as the
             // folder.
             goodsEditor.setFolder(id);
             goodsEditor.setMode(EditMode::New);
             open(goodsEditor);
             goodsEditor.SelfCode->setText(QStringLiteral("XZ001"));
             goodsEditor.GoodsName->setText(u("新砖"));
         },
         [&](int, const QString&) { return editorSave(goodsEditor, goodsEditor.GoodsName); }, "SELECT count(*) FROM GoodsInfoList WHERE MuluID = :id"},
        {"往来基础信息", Parent::PartnerCategory,
         [&](int id) {
             partnerEditor.setCategory(id);
             partnerEditor.setMode(EditMode::New);
             open(partnerEditor);
             partnerEditor.ClientCode->setText(QStringLiteral("KH01"));
             partnerEditor.ClientName->setText(u("城南工地"));
         },
         [&](int, const QString&) { return editorSave(partnerEditor, partnerEditor.ClientName); }, "SELECT count(*) FROM ClientInfo WHERE TypeID = :id"},
        {"资产基础信息", Parent::AssetClass,
         [&](int id) {
             // An asset needs a department as well as a code and a name here, so the fixture's
             // shop is chosen. The shop stays in place, which leaves the class as the one thing
             // this card names that B deletes.
             card.setClass(id);
             card.setMode(EditMode::New);
             open(card);
             card.FixCode->setText(QStringLiteral("ZC01"));
             card.FixName->setText(u("压砖机"));
             card.DepartID->setCurrentIndex(IndexOfComboObject(card.DepartID, shop));
         },
         [&](int, const QString&) { return editorSave(card, card.FixName); }, "SELECT count(*) FROM FixedListInfo WHERE FixClassID = :id"},
        {"工序信息", Parent::GoodsFolder,
         [&](int id) {
             // The second argument 0 stands for a new entry under the folder. The step is coded
             // 02, while the source folder's step is 01 and the import below uses 03.
             stepEditor.setEntry(id, 0);
             open(stepEditor);
             stepEditor.MadeTypeCode->setText(QStringLiteral("02"));
             stepEditor.MadeTypeName->setText(u("烧结"));
         },
         [&](int, const QString&) { return editorSave(stepEditor, stepEditor.MadeTypeName); }, "SELECT count(*) FROM MadeTypeSet WHERE MuluID = :id"},
        {"工序粘贴", Parent::GoodsFolder, nullptr,
         [&](int id, const QString& name) { return production::pasteProcessSteps(folder, id, name).message(); },
         "SELECT count(*) FROM MadeTypeSet WHERE MuluID = :id"},
        {"工序导入", Parent::GoodsFolder, nullptr,
         [&](int id, const QString& name) {
             // The key alone would not be enough for the refusal: the folder's row is gone by now,
             // so its name cannot be read back. The paste before this and the other imports and
             // pastes in the table take the name for the same reason.
             return production::importProcessSteps(onA(), id, name, {{2, QStringLiteral("03"), u("码坯"), {}, {}, {}, {}}}).message();
         },
         "SELECT count(*) FROM MadeTypeSet WHERE MuluID = :id"},
        {"质量检验项目信息", Parent::GoodsFolder,
         [&](int id) {
             qualityEditor.setEntry(id, 0);
             open(qualityEditor);
             qualityEditor.TypeName->setText(u("尺寸"));
             qualityEditor.SuccessName->setText(u("合格"));
             qualityEditor.ErrorName->setText(u("不合格"));
         },
         [&](int, const QString&) { return editorSave(qualityEditor, qualityEditor.TypeName); }, "SELECT count(*) FROM MadeMassClass WHERE MuluID = :id"},
        {"质量检验项目粘贴", Parent::GoodsFolder, nullptr,
         [&](int id, const QString& name) { return production::pasteQualityItems(folder, id, name).message(); },
         "SELECT count(*) FROM MadeMassClass WHERE MuluID = :id"},
        {"质量检验项目导入", Parent::GoodsFolder, nullptr,
         [&](int id, const QString& name) { return production::importCheckItems(production::CheckKind::Quality, id, name, {itemRow}).message(); },
         "SELECT count(*) FROM MadeMassClass WHERE MuluID = :id"},
        {"设备巡检参数信息", Parent::AssetClass,
         [&](int id) {
             // The asset class plays the part that the folder plays for the quality editor: it is
             // given as the first argument, with 0 for a new entry. The pass and fail texts are
             // filled in as well, so the boxes cannot be the reason for the refusal.
             checkEditor.setEntry(id, 0);
             open(checkEditor);
             checkEditor.TypeName->setText(u("压力"));
             checkEditor.SuccessName->setText(u("正常"));
             checkEditor.ErrorName->setText(u("异常"));
         },
         [&](int, const QString&) { return editorSave(checkEditor, checkEditor.TypeName); }, "SELECT count(*) FROM FixedCheckClass WHERE FixClassID = :id"},
        {"设备巡检参数粘贴", Parent::AssetClass, nullptr,
         [&](int id, const QString& name) { return equipment::pasteItems(kilns, id, name, onA()).message(); },
         "SELECT count(*) FROM FixedCheckClass WHERE FixClassID = :id"},
        {"设备巡检参数导入", Parent::AssetClass, nullptr,
         [&](int id, const QString& name) { return equipment::importItems(id, name, {itemRow}, onA()).message(); },
         "SELECT count(*) FROM FixedCheckClass WHERE FixClassID = :id"},
    };
    // Numbers the parents 目录1, 目录2 and so on. Each path gets a new one with a name of its own, so
    // a refusal that carried the name from an earlier path would not match.
    int n = 0;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.path);
        const QString name = u("目录") + QString::number(++n);
        const int id = make(p.parent, name);
        ASSERT_GT(id, 0);
        // The form is opened between the creation and the delete, so it has really seen its
        // parent. The paths without a form skip this.
        if (p.open) p.open(id);
        // The delete uses the parent's own step and must succeed. It can, because the form above
        // has stored nothing yet and the parent is empty. Were it refused, the parent would still
        // exist and the save below would rightly go through, so the test stops here instead.
        const StepResult removed = remove(p.parent, id);
        ASSERT_TRUE(removed.ok()) << removed.message().toStdString();
        EXPECT_EQ(p.save(id, name), gone(p.parent, name));
        EXPECT_EQ(count(QString::fromLatin1(p.stored), {{QStringLiteral(":id"), id}}), 0);
    }
    EXPECT_FALSE(messages->contains(u("保存成功!")));
}

// While a paste or an import holds the folder or class it writes into, the parent's delete
// waits for it and then finds the rows it wrote: the delete takes the lock that the saves'
// key-share locks hold off.
TEST_F(WriteShapesTest, AFolderOrClassIsNotDeletedUnderRowsBeingWrittenIntoIt)
{
    const int source = TreeStore(TreeTable::goodsFolders()).add(0, {{QStringLiteral("MuluName"), u("标砖")}}).valueOr(0);
    sql(QStringLiteral("INSERT INTO MadeTypeSet (MuluID, MadeTypeCode, MadeTypeName) VALUES (:f, '01', '成型')"), {{QStringLiteral(":f"), source}});
    const CheckItemImportRow itemRow{2, u("温度"), QString(), QString(), QString(), u("正常"), u("异常"), QString()};
    // Both sides run real steps, but the writer gets its connection as an argument, since its
    // transaction has to stay open on the connection that the race controls. inUse is the delete's
    // own refusal for a parent that has rows, not a message about locks.
    struct Path {
        const char* path;
        std::function<int()> make;
        std::function<StepResult(Connection& a, int id)> write;   // on A, held open
        std::function<StepResult(int id)> remove;                 // on B
        const char* inUse;
        const char* stored;
    };
    const Path paths[] = {
        {"工序粘贴", [&] { return TreeStore(TreeTable::goodsFolders()).add(0, {{QStringLiteral("MuluName"), u("多孔砖")}}).valueOr(0); },
         [&](Connection& a, int id) { return production::pasteProcessSteps(source, id, u("多孔砖"), a).refusal(); },
         [&](int id) { return GoodsSteps::deleteFolder(id, Workstation{&*other}); }, "该目录已用于生产设置,不能删除!",
         "SELECT count(*) FROM MadeTypeSet WHERE MuluID = :id"},
        {"设备巡检参数导入", [&] { return AssetSteps::addClass(0, u("窑炉"), onA()).valueOr(0); },
         [&](Connection& a, int id) { return equipment::importItems(id, u("窑炉"), {itemRow}, Workstation{&a}).refusal(); },
         [&](int id) { return AssetSteps::removeClass(id, onB()); }, "该目录下还有巡检参数，不能删除！",
         "SELECT count(*) FROM FixedCheckClass WHERE FixClassID = :id"},
    };
    // The writer gets a connection of its own here instead of the fixture's. The fixture's
    // connection stays out of the race and is used to create the parents and to count the rows
    // afterwards.
    auto a = otherWorkstation(QStringLiteral("wsA"));
    for (const Path& p : paths) {
        SCOPED_TRACE(p.path);
        const int id = p.make();
        testsupport::TwoWorkstations race;
        // heldOpen keeps A's write uncommitted while B's delete is started, and run() gives back
        // both outcomes. If the delete looked for rows without waiting, it would not see A's
        // uncommitted one, would take the parent for empty and would remove it from under the row.
        const auto [written, removed] = race.run(race.heldOpen(*a, [&] { return p.write(*a, id); }), [&] { return p.remove(id); });
        // The waiting is checked for itself. Without it the test could pass by luck of timing,
        // with A committed before B looked, and would say nothing about the lock.
        EXPECT_TRUE(race.secondWaited());
        EXPECT_TRUE(written.done()) << written.answer.toStdString() << written.error.toStdString();
        EXPECT_EQ(removed.answer, u(p.inUse));
        // One step is pasted, since the source folder has one, and one item is imported. A count
        // of 1 shows that A's write was stored and outlasted the delete attempt.
        EXPECT_EQ(count(QString::fromLatin1(p.stored), {{QStringLiteral(":id"), id}}), 1);
    }
}

// A step defends itself: every write a command offers — a delete or rename of a folder, class,
// category or type, a move, copy or import into one, a settings save, the rows a list opens —
// called directly by an operator who lacks the right its command carries (the button's, else
// the window's), is refused and changes nothing, whatever form reaches it or none.
TEST_F(WriteShapesTest, AWriteRunsOnlyUnderTheRightItsCommandCarries)
{
    // RETURNING 1 gives a valid value exactly when the INSERT produced a row, so this works for a
    // table whatever its key column is called. It is meant for rows whose keys the steps below do
    // not need.
    const auto added = [&](const QString& insert) { return scalar(insert + QStringLiteral(" RETURNING 1")).isValid(); };
    const int folder = TreeStore(TreeTable::goodsFolders()).add(0, {{QStringLiteral("MuluName"), u("标砖")}}).valueOr(0);
    const int category = PartnerSteps::addCategory(0, u("外地客户"), onA()).valueOr(0);
    const int assetClass = AssetSteps::addClass(0, u("窑炉"), onA()).valueOr(0);
    const int depart = TreeStore(TreeTable::departments())
                           .add(0, {{QStringLiteral("DepartCode"), QStringLiteral("09")}, {QStringLiteral("DepartName"), u("质检部")}})
                           .valueOr(0);
    const int region = TreeStore(TreeTable::regions()).add(0, {{QStringLiteral("AddName"), u("城东")}}).valueOr(0);
    const int cashCategory = scalar(u("INSERT INTO CanshuMulu (ParentID, TypeName, Paths, TypeFlag) VALUES (0, '现金', ',', 2) RETURNING TypeID")).toInt();
    const int store = scalar(u("INSERT INTO YansecimaKf (TypeCode, TypeName) VALUES ('K9', '样品库') RETURNING StoreID")).toInt();
    const int memberType = scalar(u("INSERT INTO CustomInfo_Type (TypeName) VALUES ('银卡') RETURNING CustomType")).toInt();
    const int item = scalar(QStringLiteral("INSERT INTO FixedCheckClass (FixClassID, TypeName, SuccessName, ErrorName)"
                                           " VALUES (:c, '温度', '正常', '异常') RETURNING CheckID"),
                            {{QStringLiteral(":c"), assetClass}})
                         .toInt();
    ASSERT_TRUE(added(QStringLiteral("INSERT INTO MadeMassClass (MuluID, TypeName, SuccessName, ErrorName) VALUES (%1, '外观', '合格', '不合格')")
                          .arg(folder)));
    ASSERT_TRUE(added(QStringLiteral("INSERT INTO MadeTypeSet (MuluID, MadeTypeCode, MadeTypeName) VALUES (%1, '01', '成型')").arg(folder)));
    ASSERT_TRUE(added(u("INSERT INTO SBItem (ItemID, ItemName) VALUES (90, '测试列表')")));
    ASSERT_TRUE(added(u("INSERT INTO SBItemValue (ItemID, ValueOrder, SBValues) VALUES (90, 1, '甲')")));
    ASSERT_TRUE(folder > 0 && category > 0 && assetClass > 0 && depart > 0 && region > 0);
    // what the moves, copies, imports and list rows name
    const int otherFolder = TreeStore(TreeTable::goodsFolders()).add(0, {{QStringLiteral("MuluName"), u("多孔砖")}}).valueOr(0);
    const int otherCategory = PartnerSteps::addCategory(0, u("本地客户"), onA()).valueOr(0);
    const int otherClass = AssetSteps::addClass(0, u("烘干设备"), onA()).valueOr(0);
    const int goods = seed::goods(db(), {.code = QStringLiteral("G01"), .name = u("标准砖"), .folder = folder});
    const int partner = seed::partner(db(), {.code = QStringLiteral("C01"), .name = u("城东门店"), .kind = 1, .category = category});
    // The second asset uses 工作量法 because opening a workload month creates rows for such assets.
    // Its count in Fixed_WorkValue starts at 0, so a row made without the right would show.
    const int machine = asset(QStringLiteral("GZ01")), kiln = asset(QStringLiteral("GZ02"), u("工作量法"));
    const int price = scalar(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, SetValue) VALUES (0, :c, :g, 3)"
                                            " RETURNING SetID"),
                             {{QStringLiteral(":c"), partner}, {QStringLiteral(":g"), goods}})
                          .toInt();
    const int sms = scalar(u("INSERT INTO dx (czy, tjrq, haoma, nr) VALUES ('admin', localtimestamp, '13900001111', '到货通知') RETURNING bh")).toInt();
    const int cash = scalar(u("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag) VALUES ('101', '现金', 2) RETURNING KemuID")).toInt();
    const int bank = scalar(u("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag) VALUES ('102', '银行', 3) RETURNING KemuID")).toInt();
    // PrintNum is left out, so the receipt starts without a print count set here, and the state
    // query reads a missing one as 0. Marking it as printed would change that text.
    const int receipt = scalar(u("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, SumMoneys, CashID, CashMoney)"
                                 " VALUES ('SK01', 0, 12, 100, :k, 100) RETURNING SyRecnum"),
                               {{QStringLiteral(":k"), cash}})
                            .toInt();
    ASSERT_TRUE(otherFolder > 0 && otherCategory > 0 && otherClass > 0 && goods > 0 && partner > 0 && machine > 0 && kiln > 0);
    ASSERT_TRUE(price > 0 && sms > 0 && cash > 0 && bank > 0 && receipt > 0);
    // one sheet for both imports: the partners' titles in its first row, code and name below
    const QString sheetPath = QDir(sys::workstationFolder()).filePath(QStringLiteral("rights.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(sheetPath).constData());
    lxw_worksheet* page = workbook_add_worksheet(wb, "import");
    worksheet_write_string(page, 0, 0, "单位编号", nullptr);
    worksheet_write_string(page, 0, 1, "单位名称", nullptr);
    worksheet_write_string(page, 1, 0, "XZ001", nullptr);
    worksheet_write_string(page, 1, 1, "新砖", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    sheet::Workbook book;
    book.open(sheetPath);
    // the parameter list and the settings row as their windows hold them, one value typed over
    DataSet parameters(db());
    // The dataset is loaded and prepared by the same two functions that supply the list's query
    // and set it up for editing. SaveParameters() therefore receives an edited list of the kind it
    // expects, not one assembled by hand.
    const ListQuery pq = sysparams::ParameterList(QString());
    parameters.open(pq.sql(), pq.params());
    sysparams::PrepareParameterList(parameters);
    ASSERT_FALSE(parameters.isEmpty());
    const int parameter = parameters.asInteger(QStringLiteral("SysID"));
    parameters.edit();
    // Adding 1 to the value just read makes the pending edit differ from what is stored, whatever
    // the seeded parameter holds. If the save ran, the state text would have to change.
    parameters.setValue(QStringLiteral("ValueInt"), parameters.asInteger(QStringLiteral("ValueInt")) + 1);
    DataSet settings(db());
    syssettings::OpenSettingsRow(settings);
    // Flips the flag: a stored 1 becomes 0 and anything else becomes 1. The save thus always asks
    // for a value other than the present one, so a write that slipped through could not hide
    // behind an equal value.
    const int dayFlag = settings.asInteger(QStringLiteral("DayFlag")) == 1 ? 0 : 1;
    // The goods import reports its refusal as text inside a report, while the table compares
    // StepResults. An empty text becomes done(), which the table's refused() check would then
    // fail.
    const auto refusalOf = [](const GoodsImportReport& r) { return r.refusal.isEmpty() ? StepResult::done() : StepResult::refuse(r.refusal); };

    // Each row names one right, the step that needs it and a query whose text would change if the
    // step ran. The query must not come out empty; those over a table that may have no rows put a
    // count and a slash in front, giving for instance "0/".
    struct Step {
        const char* name;
        Right right;                                   // the one right the operator lacks
        std::function<StepResult(const Workstation&)> run;
        QString state;                                 // what the step would change, as a text
        // A null pointer means that just the refusal itself is checked and not its wording.
        const char* refusal;
    };
    const auto p = [](int id) { return QString::number(id); };
    // The steps share their rows: the same folder is deleted, imported into and cleared by
    // different entries. This works because no step may change anything, so each one finds the
    // rows as they were seeded. If one does get through, later entries may fail as a result, so
    // look at the first failure.
    const std::vector<Step> steps = {
        {"商品目录删除", Right::DeleteBaseData, [&](const Workstation& ws) { return GoodsSteps::deleteFolder(folder, ws); },
         QStringLiteral("SELECT count(*)::text FROM GoodsMulu WHERE MuluID = ") + p(folder), "没有删除基础资料权限！"},
        {"往来单位类别删除", Right::DeleteBaseData, [&](const Workstation& ws) { return PartnerSteps::deleteCategory(category, ws); },
         QStringLiteral("SELECT count(*)::text FROM TYClient WHERE TypeID = ") + p(category), "没有删除基础资料权限！"},
        {"往来单位类别改名", Right::Partners, [&](const Workstation& ws) { return PartnerSteps::renameCategory(category, u("本地"), ws); },
         QStringLiteral("SELECT TypeName FROM TYClient WHERE TypeID = ") + p(category), "你没有权限修改！"},
        {"资产类别改名", Right::AssetAddition, [&](const Workstation& ws) { return AssetSteps::renameClass(assetClass, u("烘干"), ws); },
         QStringLiteral("SELECT FixClassName FROM FixedClass WHERE FixClassID = ") + p(assetClass), "你没有权限修改！"},
        {"资产类别删除", Right::DeleteBaseData, [&](const Workstation& ws) { return AssetSteps::removeClass(assetClass, ws); },
         QStringLiteral("SELECT count(*)::text FROM FixedClass WHERE FixClassID = ") + p(assetClass), "没有删除基础资料权限！"},
        {"现金银行类别改名", Right::CashBankAccounts, [&](const Workstation& ws) { return accounts::RenameAccountCategory(ws, cashCategory, u("备用金")); },
         QStringLiteral("SELECT TypeName FROM CanshuMulu WHERE TypeID = ") + p(cashCategory), "你没有权限修改！"},
        {"部门删除", Right::DeleteBaseData, [&](const Workstation& ws) { return DepartmentSteps::remove(depart, ws); },
         QStringLiteral("SELECT count(*)::text FROM Department WHERE DepartID = ") + p(depart), "没有删除基础资料权限！"},
        {"地区删除", Right::DeleteBaseData, [&](const Workstation& ws) { return RegionSteps::remove(region, ws); },
         QStringLiteral("SELECT count(*)::text FROM Diqu WHERE AddID = ") + p(region), "没有删除基础资料权限！"},
        {"库房删除", Right::DeleteBaseData, [&](const Workstation& ws) { return WarehouseSteps::remove(store, ws); },
         QStringLiteral("SELECT count(*)::text FROM YansecimaKf WHERE StoreID = ") + p(store), "没有删除基础资料权限！"},
        {"会员类型删除", Right::CustomerTypes, [&](const Workstation& ws) { return members::removeMemberType(ws, 0, memberType); },
         QStringLiteral("SELECT count(*)::text FROM CustomInfo_Type WHERE CustomType = ") + p(memberType), nullptr},
        {"设备巡检参数删除", Right::InspectionParameters, [&](const Workstation& ws) { return equipment::removeItems({item}, ws).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM FixedCheckClass WHERE CheckID = ") + p(item), "你没有权限删除！"},
        {"设备巡检参数目录删除数据", Right::InspectionParameters,
         [&](const Workstation& ws) { return equipment::removeClassItems(assetClass, ws).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM FixedCheckClass WHERE FixClassID = ") + p(assetClass), "你没有权限删除！"},
        {"质量检验项目目录删除数据", Right::DeleteBaseData,
         [&](const Workstation& ws) { return production::removeFolderItems(folder, ws).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM MadeMassClass WHERE MuluID = ") + p(folder), "没有删除基础资料权限！"},
        {"工序目录删除数据", Right::DeleteBaseData, [&](const Workstation& ws) { return production::removeFolderSteps(folder, ws); },
         QStringLiteral("SELECT count(*)::text FROM MadeTypeSet WHERE MuluID = ") + p(folder), nullptr},
        {"数据字典改名", Right::DataDictionary, [&](const Workstation& ws) { return dictionary::RenameValue(ws, 90, 1, u("乙")); },
         QStringLiteral("SELECT SBValues FROM SBItemValue WHERE ItemID = 90 AND ValueOrder = 1"), "你没有权限进行此操作！"},
        {"数据字典删除", Right::DataDictionary, [&](const Workstation& ws) { return dictionary::RemoveValue(ws, 90, 1); },
         QStringLiteral("SELECT count(*)::text FROM SBItemValue WHERE ItemID = 90"), "你没有权限进行此操作！"},
        // 商品资料
        {"商品删除", Right::DeleteBaseData, [&](const Workstation& ws) { return GoodsSteps::deleteGoods({goods}, ws); },
         QStringLiteral("SELECT count(*)::text FROM GoodsInfoList WHERE GoodsCode = ") + p(goods), "没有删除基础资料权限！"},
        {"商品更换目录", Right::ModifyBaseData, [&](const Workstation& ws) { return GoodsSteps::moveGoods({goods}, otherFolder, ws); },
         QStringLiteral("SELECT MuluID::text FROM GoodsInfoList WHERE GoodsCode = ") + p(goods), "没有修改基础资料权限！"},
        {"商品导入", Right::GoodsCatalogue,
         [&](const Workstation& ws) {
             // The sheet has the partner titles in its first row, which does not matter here: this
             // import starts at row 2 and takes its columns by letter. The state counts the whole
             // table, so the seeded G01 is part of the number and the number has to stay the same.
             return refusalOf(ImportGoods(book, 2, 2, {{QStringLiteral("CMBSelfCode"), QStringLiteral("A")}, {QStringLiteral("CMBGoodsName"), QStringLiteral("B")}},
                                          folder, u("标砖"), ws));
         },
         QStringLiteral("SELECT count(*)::text FROM GoodsInfoList"), "你没有权限添加！"},
        // 往来单位
        {"往来单位类别新增", Right::Partners, [&](const Workstation& ws) { return PartnerSteps::addCategory(category, u("新增目录"), ws).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM TYClient"), "你没有权限添加！"},
        {"往来单位更换目录", Right::Partners, [&](const Workstation& ws) { return PartnerSteps::movePartners({partner}, otherCategory, ws); },
         QStringLiteral("SELECT TypeID::text FROM ClientInfo WHERE ClientID = ") + p(partner), "你没有权限修改！"},
        {"往来单位导入", Right::Partners, [&](const Workstation& ws) { return ImportPartners(sheetPath, category, ws).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM ClientInfo"), "你没有权限添加！"},
        // 人员信息
        {"人员更换部门", Right::ModifyBaseData,
         [&](const Workstation& ws) { return StaffSteps::movePersons({QStringLiteral("S01")}, depart, u("质检部"), ws); },
         QStringLiteral("SELECT DepartID::text FROM DepartPeson WHERE C_code = 'S01'"), "没有修改基础资料权限！"},
        {"人员导入", Right::Staff,
         [&](const Workstation& ws) {
             StaffImportRow row;
             row.sheetRow = 2;
             row.code = QStringLiteral("S77");
             row.name = u("新员工");
             return StaffSteps::importPersons({row}, shop, ws).refusal();
         },
         QStringLiteral("SELECT count(*)::text FROM DepartPeson"), "你没有权限添加！"},
        // 序号设置, 库房设置, 企业信息, 参数配置值, 系统设置
        {"序号设置", Right::NumberingSettings,
         [&](const Workstation& ws) { return NumberingSettings::change(int(NumberingKind::OtherStockIn), QStringLiteral("QTRK"), 500, 99999999, ws); },
         QStringLiteral("SELECT CurrNo::text FROM SetXuhaoNo WHERE XuNo = ") + p(int(NumberingKind::OtherStockIn)), "没有修改序号的权限！"},
        {"库房保存", Right::Warehouses,
         [&](const Workstation& ws) {
             // The entry carries the row's current version, read just before the save. An old one
             // would give the step a second ground for refusal, and the message checked here is
             // the one about the right.
             CodedEntry e{store, QStringLiteral("K9"), u("样品一库"), 0, version(QStringLiteral("YansecimaKf"), QStringLiteral("StoreID"), store)};
             return WarehouseSteps::save(kWarehouseKind, e, ws);
         },
         QStringLiteral("SELECT TypeName FROM YansecimaKf WHERE StoreID = ") + p(store), "你没有权限修改！"},
        {"企业信息", Right::EnterpriseInfo,
         [&](const Workstation& ws) { return enterprise::SaveInfo(ws, {.SoftName = u("砖厂"), .COMname = u("新名称")}); },
         QStringLiteral("SELECT count(*) || '/' || coalesce(string_agg(COMname, ','), '') FROM sysinfo"), "你没有权限进行此操作！"},
        {"参数配置值", Right::SystemParameters, [&](const Workstation& ws) { return sysparams::SaveParameters(ws, parameters).refusal(); },
         QStringLiteral("SELECT coalesce(ValueInt::text, '-') FROM Sysbase WHERE SysID = ") + p(parameter), "你没有权限进行此操作！"},
        {"系统设置", Right::SystemSettings, [&](const Workstation& ws) { return syssettings::SaveSettingsRow(ws, settings, dayFlag); },
         QStringLiteral("SELECT count(*) || '/' || coalesce(string_agg(DayFlag::text, ','), '') FROM SysSetInfo"), "你没有权限进行此操作！"},
        // 资产增加, 工作量录入, 巡检参数
        {"资产类别新增", Right::AssetAddition, [&](const Workstation& ws) { return AssetSteps::addClass(assetClass, u("窑车"), ws).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM FixedClass"), "你没有权限添加！"},
        {"资产更换目录", Right::AssetAddition, [&](const Workstation& ws) { return AssetSteps::moveAssets({machine}, otherClass, ws); },
         QStringLiteral("SELECT coalesce(FixClassID::text, '-') FROM FixedListInfo WHERE FixID = ") + p(machine), "你没有权限修改！"},
        {"资产导入", Right::AssetAddition,
         [&](const Workstation& ws) {
             // Class, code, name and department are filled in with values that exist or are new,
             // so the row itself gives no cause for refusal. The same care is taken with the other
             // inputs in this table: what stops them should be the right alone.
             return AssetSteps::importAssets(assetClass, u("窑炉"),
                                             {{2, {{QStringLiteral("FixCode"), QStringLiteral("IM-1")}, {QStringLiteral("FixName"), u("车床")},
                                                   {QStringLiteral("DepartName"), u("门市部")}}}},
                                             ws)
                 .refusal();
         },
         QStringLiteral("SELECT count(*)::text FROM FixedListInfo"), "你没有权限添加！"},
        {"工作量录入打开月份", Right::AssetWorkload, [&](const Workstation& ws) { return DepreciationSteps::ensureWorkloadRows(2026, 5, ws); },
         QStringLiteral("SELECT count(*)::text FROM Fixed_WorkValue WHERE FixID = ") + p(kiln), "你没有权限进行此操作！"},
        {"设备巡检参数复制", Right::InspectionParameters,
         [&](const Workstation& ws) { return equipment::pasteItems(assetClass, otherClass, u("烘干设备"), ws).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM FixedCheckClass"), "你没有权限添加！"},
        {"设备巡检参数更换目录", Right::InspectionParameters, [&](const Workstation& ws) { return equipment::moveItems({item}, otherClass, ws); },
         QStringLiteral("SELECT FixClassID::text FROM FixedCheckClass WHERE CheckID = ") + p(item), "你没有权限修改！"},
        {"设备巡检参数导入", Right::InspectionParameters,
         [&](const Workstation& ws) {
             const CheckItemImportRow row{2, u("压力"), QString(), QString(), QString(), u("正常"), u("异常"), QString()};
             return equipment::importItems(assetClass, u("窑炉"), {row}, ws).refusal();
         },
         QStringLiteral("SELECT count(*)::text FROM FixedCheckClass"), "你没有权限添加！"},
        // 账务: 账务转移, 应收期初 and 应付期初, 收款查询's batch print
        {"账务转移", Right::AccountTransfer,
         [&](const Workstation& ws) {
             // A complete transfer of 50 between two existing accounts, made by a person who
             // exists. The state is the number of rows in FinSyInfo, where the seeded receipt
             // already counts as one.
             accounts::TransferInput in;
             in.DepartID = shop;
             in.SyMan = QStringLiteral("S01");
             in.SyManText = u("张经手");
             in.SyDate = QDateTime::currentDateTime();
             in.SumMoneys = Currency::fromInt(50);
             in.outAccount = cash;
             in.inAccount = bank;
             return accounts::AccountTransfer(ws).save(in, false).refusal();
         },
         QStringLiteral("SELECT count(*)::text FROM FinSyInfo"), "您没有此项操作权限！"},
        {"应收期初", Right::ReceivableOpening,
         [&](const Workstation& ws) { return accounts::CreateMissingOpenings(ws, accounts::LedgerSide::Receivable).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM ClientYewu"), "您没有此项操作权限！"},
        {"收款查询批量打印", Right::SalesReceiptQueryBatchPrint,
         [&](const Workstation& ws) {
             // The row describes the seeded receipt by key, print kind, number and amount, as the
             // query's list would hand it over. The right refused is the one for printing a batch
             // from the sales receipt query.
             const accounts::MoneyPrintRow row{receipt, int(PrintKind::SalesReceipt), QStringLiteral("SK01"), Currency::fromInt(100)};
             return accounts::MarkMoneyRowsPrinted(ws, accounts::MoneyQueryKind::SalesReceipts, {row}, u("收款查询"));
         },
         QStringLiteral("SELECT coalesce(PrintNum, 0)::text FROM FinSyInfo WHERE SyRecnum = ") + p(receipt), "你没有权限打印！"},
        // 充值提现's message, 工序进度's rows, 报价设置's delete
        {"充值短信", Right::RechargeWithdraw,
         [&](const Workstation& ws) { return members::queueJournalSms(ws, members::JournalKind::Recharge, 0).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM dx"), "您没有此项操作的权限!"},
        {"工序进度打开生产单", Right::ProcessProgress, [&](const Workstation& ws) { return production::createProgressRows(ws, 1, folder); },
         QStringLiteral("SELECT count(*)::text FROM MadeType_Detail"), "你没有工序进度的权限！"},
        {"报价设置删除", Right::ModifyBaseData,
         [&](const Workstation& ws) { return sales::SellTypeSettings(sales::SellTypeClass::PriceList, ws).remove({price}); },
         QStringLiteral("SELECT count(*)::text FROM SellTypeSet WHERE SetID = ") + p(price), "没有修改基础资料权限！"},
        // 短信记录, 车辆档案
        {"短信删除", Right::SmsRecords, [&](const Workstation& ws) { return service::deleteSms(ws, {sms}).refusal(); },
         QStringLiteral("SELECT count(*)::text FROM dx WHERE bh = ") + p(sms), "你没有权限进行此操作！"},
        {"短信发送", Right::SmsRecords, [&](const Workstation& ws) { return service::sendQueuedSms(ws, nullptr, {sms}).refusal(); },
         QStringLiteral("SELECT coalesce(fsrq::text, '-') || '/' || FsFlag FROM dx WHERE bh = ") + p(sms), "你没有权限进行此操作！"},
        {"车辆导入", Right::VehicleRecords,
         [&](const Workstation& ws) {
             vehicles::ImportRow row;
             row.sheetRow = 2;
             row.values = {{QStringLiteral("CarCPH"), QStringLiteral("XA100")}, {QStringLiteral("CarName"), u("东风")}};
             return vehicles::importVehicles(ws, {row}, shop).refusal();
         },
         QStringLiteral("SELECT count(*)::text FROM CarListInfo"), "你没有权限添加！"},
    };
    // The state is read before and after on the fixture's connection, with the step between.
    // Comparing the two texts needs no expected value per step, so rows can be added to the table
    // without working out what the database holds at that point.
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        Workstation ws = onA();
        const int lacking = int(st.right);
        // The operator is given each right except the one under test. A step that asked for a
        // different right from the one its command carries would therefore be let through and fail
        // here, which an operator without any rights would not bring to light.
        ws.hasRight = [lacking](int r) { return r != lacking; };
        const QString before = scalar(st.state).toString();
        // A query that finds no row gives an empty text before and after, and the comparison would
        // pass without having looked at anything. Stopping here shows that the state query does
        // match a row.
        ASSERT_FALSE(before.isEmpty());
        const StepResult r = st.run(ws);
        EXPECT_TRUE(r.refused());
        if (st.refusal) EXPECT_EQ(r.message(), u(st.refusal));
        EXPECT_EQ(scalar(st.state).toString(), before);
    }
}

// A person gone: another workstation deleted the person a save names after the form showed
// him; the save is refused by the box that names him and stores nothing that names nobody.
TEST_F(WriteShapesTest, ASaveNamingAPersonDeletedMeanwhileIsRefusedByHisBoxAndStoresNothing)
{
    // one person for each path, each deleted on B before A saves
    const char* const people[][2] = {{"P1", "周质检"}, {"P2", "吴出纳"}, {"P3", "郑经办"}, {"P4", "王会员"}, {"P5", "冯处理"}, {"P6", "陈请假"}};
    // Each path uses up its person, so six paths need six. S01 from the fixture stays and fills
    // the other person fields, for instance the salesman of the production order, so that one
    // missing name remains in each save.
    for (const auto& [code, name] : people) seed::staff(db(), {.code = QString::fromUtf8(code), .name = u(name), .depart = shop});
    const int store = seed::warehouse(db(), {.code = QStringLiteral("K1"), .name = u("成品库"), .kind = 2});
    const int brick = seed::goods(db(), {.code = QStringLiteral("B01"), .name = u("标准砖"), .type = 1});
    const int cash = count(QStringLiteral("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag) VALUES ('101', '现金', 2) RETURNING KemuID"));
    const int bank = count(QStringLiteral("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag) VALUES ('102', '银行', 3) RETURNING KemuID"));
    const int member = count(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, DepartID) VALUES ('HY01', '赵六', :d) "
                                            "RETURNING CustomID"),
                             {{QStringLiteral(":d"), shop}});
    // This local hides the fixture's asset() function for the rest of the test. The row is
    // inserted directly with just a code, a name and a department, which the disposal below refers
    // to.
    const int asset = count(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName, DepartID) VALUES ('GZ01', '车床', :d) RETURNING FixID"),
                            {{QStringLiteral(":d"), shop}});
    // the overtime editor, a record editor whose person box the base keeps
    TFrmWorkKaoheEdit overtime;
    overtime.setEntry(0);
    open(overtime);
    overtime.InoutType->setCurrentIndex(1);   // 请假
    // The person is chosen by the text shown, since he is known by a code like P6 and not by a
    // number as the department next to him is. It has to happen while his row exists; the box
    // keeps the choice after B's delete.
    overtime.C_code->setCurrentIndex(overtime.C_code->findText(u("陈请假")));
    overtime.DepartID->setCurrentIndex(IndexOfComboObject(overtime.DepartID, shop));
    overtime.BeginDate->setDateTime(QDateTime::currentDateTime());
    // 3600 seconds after the start, to match the 1 typed as the hours below, so the times and the
    // hours agree with each other.
    overtime.EndDate->setDateTime(QDateTime::currentDateTime().addSecs(3600));
    overtime.HourAmount->setText(QStringLiteral("1"));

    struct Path {
        const char* path;
        const char* person;                 // B deletes him
        std::function<QString()> save;      // A's save: the answer
        const char* refusal;
        QString stored;                     // rows that would name him
    };
    const Path paths[] = {
        {"生产单", "P1",
         [&] {
             // The header takes the inspector's code without a name. His row is gone when the save
             // looks for him, so the refusal can show just the code: it reads 质检员“P1”, whereas the
             // paths that pass a name show the name.
             production::MadeOrderDocument d(production::ProductionOrderKind::instance(), onA());
             d.startNew();
             d.header().StoreID = store;
             d.header().SellMan = QStringLiteral("S01");
             d.header().MassMan = QStringLiteral("P1");
             d.header().MadeGoodscode = brick;
             d.header().productCode = QStringLiteral("B01");
             d.header().MadeNumber = Currency::fromInt(100);
             return d.save().message();
         },
         "质检员“P1”已不存在，请重新选择质检员！", QStringLiteral("SELECT count(*) FROM MadeInfoMaster")},
        {"账户转移", "P2",
         [&] {
             // The person is handed over twice, as the code that is stored and as the text from
             // the box. The refusal quotes the text, 吴出纳, which could no longer be found from the
             // code P2.
             accounts::TransferInput in;
             in.DepartID = shop;
             in.SyMan = QStringLiteral("P2");
             in.SyManText = u("吴出纳");
             in.SyDate = QDateTime::currentDateTime();
             in.SumMoneys = Currency::fromInt(50);
             in.outAccount = cash;
             in.inAccount = bank;
             return accounts::AccountTransfer(onA()).save(in, false).message();
         },
         "转移人员“吴出纳”已不存在，请重新选择转移人员！", QStringLiteral("SELECT count(*) FROM FinSyInfo")},
        {"其他收入", "P3",
         [&] {
             accounts::OtherDocInput in;
             in.SKtite = u("废料");
             in.DepartID = shop;
             in.Danjutype = 0;
             in.SKtype = 0;
             in.SellMan = QStringLiteral("P3");
             in.SellManText = u("郑经办");
             in.SKMoneys = Currency::fromInt(20);
             in.InOutDate = QDateTime::currentDateTime();
             return accounts::OtherDocuments(accounts::OtherDocKind::Income, onA()).save(in, false).message();
         },
         "经办人“郑经办”已不存在，请重新选择经办人！", QStringLiteral("SELECT count(*) FROM qtsk")},
        {"充值提现", "P4",
         [&] {
             // The last argument of saveJournal is a function that gets the connection and the
             // saved entry. It does nothing here and reports done, so it adds no refusal of its
             // own to the answer.
             members::JournalEntry e;
             e.CustomID = member;
             e.DepartID = shop;
             e.JsrMan = QStringLiteral("P4");
             e.JsrName = u("王会员");
             e.XFDate = QDateTime::currentDateTime();
             e.Jifen = Currency::fromInt(10);
             return members::saveJournal(onA(), e, [](Connection&, const members::SavedJournal&) { return StepResult::done(); }).message();
         },
         "经办人员“王会员”已不存在，请重新选择经办人员！", QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")},
        {"资产减少", "P5",
         [&] {
             // The asset's row exists before and after, so counting assets would show nothing. The
             // stored query counts those that have a ChuliMan, which is where the deleted person
             // would have been written.
             AssetSteps::Disposal d;
             d.code = QStringLiteral("GZ01");
             d.method = 0;
             d.department = shop;
             d.departmentText = u("门市部");
             d.person = QStringLiteral("P5");
             d.personText = u("冯处理");
             return AssetSteps::saveDisposal(asset, d, onA()).message();
         },
         "处理人员“冯处理”已不存在，请重新选择处理人员！", QStringLiteral("SELECT count(*) FROM FixedListInfo WHERE ChuliMan IS NOT NULL")},
        {"加班请假", "P6",
         [&] {
             // This asks the form for its own focus widget, which it remembers even when the
             // window is not the active one. As with the member type above, a child of the box
             // counts as the box.
             EXPECT_FALSE(overtime.save(Save::Stay));
             QWidget* focus = overtime.focusWidget();
             EXPECT_TRUE(focus == overtime.C_code || overtime.C_code->isAncestorOf(focus));
             return messages->last();
         },
         "加班请假人“陈请假”已不存在，请重新选择加班请假人！", QStringLiteral("SELECT count(*) FROM WorkKaohe")},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.path);
        // B deletes the person with plain SQL and not through StaffSteps, so no check for business
        // data can get in the way. The code is bound as a parameter, since it comes out of the
        // table of paths.
        other->execute(QStringLiteral("DELETE FROM DepartPeson WHERE C_code = :c"), {{QStringLiteral(":c"), QString::fromUtf8(p.person)}});
        EXPECT_EQ(p.save(), u(p.refusal));
        EXPECT_EQ(count(p.stored), 0);
    }
}

// While a member's save holds its type, a delete of the type waits for it and then finds the
// member: the type's delete counts what the saves being made name.
TEST_F(WriteShapesTest, AMemberTypeIsNotDeletedUnderAMemberBeingSaved)
{
    // The type starts without members, so its delete would go through if it did not have to reckon
    // with the save under way.
    const int type = count(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeDis, TypeJifen, TypeFlag) VALUES ('金卡', 1, 1, 0)"
                                          " RETURNING CustomType"));
    auto a = otherWorkstation(QStringLiteral("wsA"));
    testsupport::TwoWorkstations race;
    const auto [saved, removed] = race.run(race.heldOpen(*a,
                                                         [&] {
                                                             // The save is done in its two parts:
                                                             // lockMemberSave() takes the locks for what the
                                                             // input names, and the INSERT writes the member.
                                                             // Both run on connection a within the transaction
                                                             // that the race holds open, so the type stays locked
                                                             // until that ends.
                                                             members::MemberInput in;
                                                             in.code = QStringLiteral("HY02");
                                                             in.name = u("孙七");
                                                             in.tel = QStringLiteral("13900000000");
                                                             in.typeId = type;
                                                             in.typeName = u("金卡");
                                                             in.departId = shop;
                                                             // A refusal from the locking is handed on at once,
                                                             // so the race reports it as A's answer and no member
                                                             // is inserted without the locks.
                                                             if (StepResult r = members::lockMemberSave(in, *a); !r) return r;
                                                             a->execute(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel,"
                                                                                       " CustomType, DepartID) VALUES ('HY02', '孙七',"
                                                                                       " '13900000000', :t, :d)"),
                                                                        {{QStringLiteral(":t"), type}, {QStringLiteral(":d"), shop}});
                                                             return StepResult::done();
                                                         }),
                                           [&] { return members::removeMemberType(onB(), 0, type); });
    // Had the delete not waited, it would have counted members while this one was still
    // uncommitted and invisible to it, found none and removed the type.
    EXPECT_TRUE(race.secondWaited());
    EXPECT_TRUE(saved.done()) << saved.answer.toStdString() << saved.error.toStdString();
    EXPECT_EQ(removed.answer, members::typetext::InUse);
    // The inner join drops a member whose type no longer exists. A count of 1 therefore shows two
    // things at once: the member was stored, and the type he names is still there.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo c JOIN CustomInfo_Type t ON t.CustomType = c.CustomType")), 1);
}

// While a save holds the person it names, his removal waits for it and then finds the row the
// save wrote: a person's removal counts what the saves being made name.
TEST_F(WriteShapesTest, APersonIsNotRemovedUnderASaveThatNamesHim)
{
    // P7 has no business data at the start, so what stands in the way of his removal can only be
    // the transfer that is being saved at the same moment.
    seed::staff(db(), {.code = QStringLiteral("P7"), .name = u("褚出纳"), .depart = shop});
    const int cash = count(QStringLiteral("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag) VALUES ('101', '现金', 2) RETURNING KemuID"));
    const int bank = count(QStringLiteral("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag) VALUES ('102', '银行', 3) RETURNING KemuID"));
    auto a = otherWorkstation(QStringLiteral("wsA"));
    testsupport::TwoWorkstations race;
    const auto [saved, removed] = race.run(race.heldOpen(*a,
                                                         [&] {
                                                             accounts::TransferInput in;
                                                             in.DepartID = shop;
                                                             in.SyMan = QStringLiteral("P7");
                                                             in.SyManText = u("褚出纳");
                                                             in.SyDate = QDateTime::currentDateTime();
                                                             in.SumMoneys = Currency::fromInt(50);
                                                             in.outAccount = cash;
                                                             in.inAccount = bank;
                                                             // The transfer runs on connection a with admin as
                                                             // its operator, and not on the fixture's
                                                             // workstation, because the race has to hold this
                                                             // very transaction open. The result is reduced to
                                                             // its refusal so that the race can report it like
                                                             // any other step.
                                                             return accounts::AccountTransfer(operatorOn(*a, QStringLiteral("admin")))
                                                                 .save(in, false)
                                                                 .refusal();
                                                         }),
                                           [&] { return StaffSteps::removePerson(QStringLiteral("P7"), QStringLiteral("admin"), *other); });
    EXPECT_TRUE(race.secondWaited());
    EXPECT_TRUE(saved.done()) << saved.answer.toStdString() << saved.error.toStdString();
    // The answer is the one given for a person with business data, which advises setting him
    // inactive instead. The removal thus saw the transfer after waiting for it, and did not fail
    // with a lock error or a broken reference.
    EXPECT_EQ(removed.answer, u("该人员已有业务数据，不能删除，可将其设为停用！"));
    // One transfer leaves two rows in FinSyInfo, for the account the money leaves and the one it
    // enters, and both name the person. The join counts them only while his own row exists, so 2
    // covers the save and the refused removal together.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo f JOIN DepartPeson p ON p.C_code = f.SyMan")), 2);
}

// A record deleted meanwhile: the editor's save is refused, never told 保存成功 with nothing
// stored, and the editor keeps what was typed; saving it again says the same.
TEST_F(WriteShapesTest, ARecordDeletedMeanwhileIsNeverToldSaved)
{
    const int goods = seed::goods(db(), {.code = QStringLiteral("HZ02"), .name = u("空心砖")});
    const int partner = seed::partner(db(), {.code = QStringLiteral("C01"), .name = u("城东工地")});
    const int depart = TreeStore(TreeTable::departments())
                           .add(0, {{QStringLiteral("DepartCode"), QStringLiteral("09")}, {QStringLiteral("DepartName"), u("质检部")}})
                           .valueOr(0);
    TFrmGoodsEdit goodsEditor;
    TFrmBaseEditClient partnerEditor;
    TFrmDepartmentSX departEditor;
    // The three editors are reached through their common base, since they must behave alike here.
    // The box is one of the editor's own line edits and is used to check that typed text survives
    // the refusal.
    struct Path {
        const char* path;
        TRecordEditorBase* editor;
        int key;
        QLineEdit* box;                     // a box typed into
        QString gone;
    };
    const Path paths[] = {
        {"商品基础信息", &goodsEditor, goods, goodsEditor.GoodsName, QStringLiteral("DELETE FROM GoodsInfoList WHERE GoodsCode = %1").arg(goods)},
        {"往来基础信息", &partnerEditor, partner, partnerEditor.ClientName,
         QStringLiteral("DELETE FROM ClientInfo WHERE ClientID = %1").arg(partner)},
        {"部门信息", &departEditor, depart, departEditor.BMname, QStringLiteral("DELETE FROM Department WHERE DepartID = %1").arg(depart)},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.path);
        p.editor->setMode(EditMode::Modify);
        p.editor->setRecordKey(p.key);
        open(*p.editor);
        // The delete comes after the form has loaded the record and before anything is typed. An
        // UPDATE for a missing row changes no rows and raises no database error, so the editor has
        // to notice by itself that nothing was written.
        other->execute(p.gone);
        p.box->setText(u("改过的名字"));
        EXPECT_FALSE(p.editor->save(Save::Close));
        EXPECT_EQ(messages->last(), recordtext::GoneMeanwhile);
        EXPECT_FALSE(p.editor->isClosed());
        EXPECT_EQ(p.box->text(), u("改过的名字"));
        // Clearing the messages makes the next check speak for the second save alone; otherwise
        // the first refusal would still be the last message even if the second save said nothing.
        messages->clear();
        // The second attempt must be refused in the same way. It would fail if the first one had
        // left the editor in a state where the next save inserts a new record or reports success.
        EXPECT_FALSE(p.editor->save(Save::Close));
        EXPECT_EQ(messages->last(), recordtext::GoneMeanwhile);
    }
    // The two success texts differ in wording, so both are looked for. Messages cleared inside the
    // loop are no longer seen here; those first refusals were checked with last() before the
    // clearing.
    EXPECT_FALSE(messages->contains(u("数据保存成功!")));
    EXPECT_FALSE(messages->contains(u("保存成功!")));
}

// A text longer than its column is refused by its box, never by the database's "value too long"
// with a failure that names nothing; the complaint's boxes take no more than their columns.
TEST_F(WriteShapesTest, ATextLongerThanItsColumnIsRefusedByItsBox)
{
    const int partner = seed::partner(db(), {.code = QStringLiteral("C02"), .name = u("城西工地")});
    const int moved = asset(QStringLiteral("ZC9"));
    TFrmBaseEditClient partnerEditor;
    partnerEditor.setMode(EditMode::Modify);
    partnerEditor.setRecordKey(partner);
    open(partnerEditor);
    // The three paths get their answer in different ways, two from a step and one from a form's
    // message. Each is brought to a StepResult, so the loop compares one kind of answer.
    struct Box {
        const char* box;
        std::function<StepResult()> save;
        const char* refusal;
    };
    const Box boxes[] = {
        {"投诉人",
         [&] {
             service::ComplaintInput in = complaint();
             // One character over the limit of 50. The limit counts characters and not bytes: 50
             // such characters would take 150 bytes in UTF-8 and are still within it. The step is
             // called directly, so the text gets past the limit on the form's own box.
             in.TsMan = QString(51, QChar(u'赵'));
             return StepResult(service::saveComplaint(onA(), in));
         },
         "投诉人超过50个字符"},
        {"往来单位 备注",
         [&] {
             // 501 characters against a limit of 500, set from code into the form's box. The
             // refused save must also put the focus on that box, so the operator lands on the text
             // that has to be shortened.
             partnerEditor.Notes->setPlainText(QString(501, QChar(u'备')));
             EXPECT_FALSE(partnerEditor.save(Save::Stay));
             EXPECT_EQ(QApplication::focusWidget(), partnerEditor.Notes);
             // The form has no StepResult to give, so its last message is wrapped as a refusal.
             // The comparison below reads nothing but the message.
             return StepResult::refuse(messages->last());
         },
         "备注不能超过500个字符！"},
        {"资产变更 存放位置",
         [&] {
             AssetSteps::Change c;
             c.code = QStringLiteral("ZC9");
             c.department = shop;
             c.departmentText = u("门市部");
             // 101 characters against a limit of 100. The version is read at the moment of the
             // call and is therefore current, which keeps the refusal for a stale copy out of the
             // way of the one for the length.
             c.location = QString(101, QChar(u'库'));
             c.version = version(QStringLiteral("FixedListInfo"), QStringLiteral("FixID"), moved);
             return AssetSteps::saveChange(moved, c, onA());
         },
         "存放位置超过100个字符"},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.box);
        EXPECT_EQ(b.save().message(), u(b.refusal));
    }
    // The refusals alone would not show that nothing was written. No complaint may exist, and the
    // partner's note and the asset's place must still be empty, so a text cut to fit its column
    // would be noticed too.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Tscl")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT coalesce(Notes, '') FROM ClientInfo WHERE ClientID = :c"), {{QStringLiteral(":c"), partner}}),
              QString());
    EXPECT_EQ(text(QStringLiteral("SELECT coalesce(Baocundifang, '') FROM FixedListInfo WHERE FixID = :a"), {{QStringLiteral(":a"), moved}}),
              QString());

    TFrmKefuToushuEdit editor;
    editor.setComplaint(0, 0);
    open(editor);
    // The first table called the step directly; here the form's side is checked. The bound is read
    // from the boxes themselves, so the operator cannot type more than the step accepts: the 50
    // for TsMan is the same limit that refused 51 characters above.
    EXPECT_EQ(kit::boundOf(editor.FixCode), 52);
    EXPECT_EQ(kit::boundOf(editor.TsMan), 50);
    EXPECT_EQ(kit::boundOf(editor.TsTel), 50);
}
