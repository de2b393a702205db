// The goods picker, the document viewer and the in/out query, through their widgets; and the
// area's registration with the main window's commands.
#include "StockFormsFixture.h"

#include "DockUtils.h"
#include "FrmDiaoboStoreInfo.h"
#include "FrmGoodsCodeInoutChaXun.h"
#include "FrmGoodsSelect.h"
#include "FrmGoodscodeInoutInfo.h"
#include "FrmInStoreInfo.h"
#include "FrmStoreOutDetail.h"
#include "Launchers.h"
#include "SelectGoods.h"
#include "StockDocument.h"
#include "StockMovementQuery.h"
#include "TreeStore.h"
#include "bases/PathTree.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"

#include <QToolBar>

#include <QLabel>
#include <QLineEdit>

// Drives the stock area's goods picker, document viewer and in/out query as an operator would,
// setting widgets, triggering actions and reading back texts, messages and tables. The helpers put
// documents in the database first, either through the document engine or, for transfers, with
// direct inserts, and hand back record numbers that the tests use to find those documents in the
// forms. Steps for modal forms are queued on a script before the call that opens them. The tests
// share the goods, store and partners that the fixture seeds, so expected row counts include its
// receipts as well as a test's own documents.
class QueryFormsTest : public StockFormsTest {
protected:
    // A document written through the engine with lines (code, quantity, price), then printed
    // and approved as asked.
    int document(const stock::StockKind& kind, const QList<std::tuple<const char*, const char*, const char*>>& lines,
                 bool print = false, bool approve = false, int client = 0)
    {
        // The operator and the rights are set on this separate Workstation object, so the helper
        // can write, print and approve whoever is logged in. One test calls it before its
        // restricted operator logs in.
        Workstation env = Workstation::program();
        env.operatorId = QString::fromLatin1(Keeper);
        env.hasRight = [](int) { return true; };   // written as another operator would
        stock::StockDocument d(kind, env);
        d.startNew();
        d.header().StoreID = store;
        d.header().ClientID = client;
        d.header().SellMan = QString::fromLatin1(Keeper);
        // Each tuple becomes its own line even when goods and price repeat, which the three-row
        // document in the query test relies on.
        for (const auto& [code, qty, price] : lines)
            EXPECT_TRUE(d.putLine({QString::fromLatin1(code), u("成品"), QString::fromLatin1(qty), QString::fromLatin1(price), QString(), {}}).ok());
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function and
        // this one returns a number. A failed step is reported and the next ones still run. The
        // order is fixed: save, then print, then approve.
        EXPECT_TRUE(d.save().ok());
        if (print) {
            EXPECT_TRUE(d.print().ok());
        }
        if (approve) {
            EXPECT_TRUE(d.approve().ok());
        }
        return d.header().InOutRecnum;
    }
    // A printed transfer's two rows with one line each, written as its area would.
    int transfer(const QString& number)
    {
        // Flags 3 is bit 1 (out) plus bit 2 (printed); the approved bit 4 stays clear, so the
        // transfer can still be edited. Both rows carry the same InOutNo and start with PrintNum
        // 1.
        const int out = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, SellMan, PrintNum)"
                                              " VALUES (:n, 2, 3, :s, 'K01', 1) RETURNING InOutRecnum"),
                               {{QStringLiteral(":n"), number}, {QStringLiteral(":s"), store}})
                            .toInt();
        // Flags 2 is printed with the out bit clear, which makes this the in row. It is inserted
        // straight after the out row, and callers reach it as the returned number plus 1.
        const int in = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, SellMan, PrintNum)"
                                             " VALUES (:n, 2, 2, :s, 'K01', 1) RETURNING InOutRecnum"),
                              {{QStringLiteral(":n"), number}, {QStringLiteral(":s"), store}})
                           .toInt();
        for (const int r : {out, in})
            sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice)"
                               " VALUES (:r, :g, '成品', 3, 1)"),
                {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), tile}});
        // The out row stands for the pair: the transfer form is expected to open on this number
        // whichever row is being edited.
        return out;
    }
    QString numberOf(int recnum)
    {
        return scalar(QStringLiteral("SELECT InOutNo FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}}).toString();
    }
    // A null PrintNum reads as 0, so a document that was never printed compares like a number.
    int printNum(int recnum)
    {
        return scalar(QStringLiteral("SELECT coalesce(PrintNum, 0) FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}})
            .toInt();
    }
    // The query's rows of one document number.
    int rowsOf(TFrmGoodsCodeInoutChaXun& q, const QString& number)
    {
        // Only the number box is changed. Model, direction and kind keep what the test set earlier
        // and still narrow the result, so a test that moves on to another document has to reset
        // them itself.
        q.InOutNo->setText(number);
        EXPECT_TRUE(q.query());
        return q.ADOQuery1->recordCount();
    }
};

// Both lists hold plain strings looked up at run time, so a renamed form or launcher would still
// compile and only show up here. The name is streamed into the failure message.
TEST_F(QueryFormsTest, StockCommandsAreRegistered)
{
    for (const char* c : {"TFrmInStoreInfo", "TFrmOutStoreInfo", "TFrmGoodsCodeInoutChaXun", "TFrmDiaoboStoreInfo",
                          "TFrmZuCaiStoreInfo", "TFrmStoreTiaojiaInfo"})
        EXPECT_TRUE(IsFormClassRegistered(QLatin1String(c))) << c;
    for (const char* l : {"ShowOtherInDocument", "ShowOtherOutDocument", "ShowDocumentDetail", "SelectGoods", "ShowTransferDocument",
                          "ShowAssemblyDocument", "ImportLinesFromExcel"})
        EXPECT_TRUE(HasLauncher(QLatin1String(l))) << l;
}

TEST_F(QueryFormsTest, GoodsPickerListsAFolderOrASearchAndHandsBackTheNumber)
{
    loginAdmin();
    TreeStore folders(TreeTable::goodsFolders());
    const Result<int> brickFolder = folders.add(0, {{QStringLiteral("MuluName"), u("砖")}});
    ASSERT_TRUE(brickFolder.ok());
    const int top = *brickFolder;
    const Result<int> solidFolder = folders.add(top, {{QStringLiteral("MuluName"), u("实心砖")}});
    ASSERT_TRUE(solidFolder.ok());
    const int child = *solidFolder;
    // The fixture puts all its goods in one folder. Moving B01 alone into the nested folder gives
    // that folder exactly one item, and the model 240 gives the model search something to find.
    sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = :m, Model = '240' WHERE SelfCode = 'B01'"), {{QStringLiteral(":m"), child}});
    // Flag 1 marks these goods as stopped. They stay in the fixture's folder, so they don't
    // disturb the count for the nested one.
    goods(QStringLiteral("B09"), u("停产砖"), 1);

    {
        TFrmGoodsSelect p;
        open(p);
        // The tree has to hold the second level too, not just the top folders.
        EXPECT_NE(p.TreeViewBM->itemOf(child), nullptr);
        // nothing listed yet
        EXPECT_FALSE(p.choose());
        EXPECT_EQ(messages->last(), u("请选择一个商品!"));
        EXPECT_EQ(messages->entries().last().icon, MsgIcon::Warning);
        EXPECT_FALSE(p.isClosed());
        // all four boxes blank: the list stays as it was
        p.SelfCode->setText(QStringLiteral("   "));
        // Three spaces count as an empty box, so the search is refused with a message instead of
        // listing everything.
        EXPECT_FALSE(p.search());
        EXPECT_EQ(messages->last(), u("至少输入一个条件后才能查询!"));
        EXPECT_EQ(messages->entries().last().caption, u("信息提示"));
        // a folder holding only folders lists nothing; the folder itself its own goods
        p.listFolder(top);
        // B01 sits one level further down, in the child folder, and is not pulled up into its
        // parent's list.
        EXPECT_EQ(p.List->recordCount(), 0);
        p.listFolder(child);
        // ASSERT, because the next check reads the current row and means nothing without one. The
        // note it expects is the memo the fixture gives all its goods.
        ASSERT_EQ(p.List->recordCount(), 1);
        EXPECT_EQ(p.List->asString(QStringLiteral("Note")), u("备注"));
        // the model alone finds it; stopped goods are listed too
        p.SelfCode->clear();
        // 24 is only part of the model 240, so the box matches on a fragment.
        p.Model->setText(QStringLiteral("24"));
        EXPECT_TRUE(p.search());
        EXPECT_EQ(p.List->recordCount(), 1);
        // Emptied so that the name is the one condition left; B09 was seeded without a model.
        p.Model->clear();
        p.GoodsName->setText(u("停产"));
        EXPECT_TRUE(p.search());
        EXPECT_EQ(p.List->asString(QStringLiteral("SelfCode")), QStringLiteral("B09"));
        EXPECT_TRUE(p.choose());
        EXPECT_EQ(p.chosenCode(), QStringLiteral("B09"));
        EXPECT_TRUE(p.isClosed());
    }
    {
        // a search that finds nothing: choosing hands back nothing and closes
        TFrmGoodsSelect p;
        open(p);
        p.SelfCode->setText(QStringLiteral("ZZZ"));
        EXPECT_TRUE(p.search());
        // An empty result is treated differently from no list at all. Before anything was listed
        // choose() returned false and the form stayed open; after a search with no hits it returns
        // true with an empty code.
        EXPECT_TRUE(p.choose());
        EXPECT_TRUE(p.isClosed());
        EXPECT_EQ(p.chosenCode(), QString());
    }

    // "..." of a line dialog: the picked number goes into the code box
    stock::StockDocument doc(stock::OtherStockOutKind::instance(), Workstation::program());
    // doc is declared before the dialog that receives it, so it is destroyed after the dialog.
    doc.startNew();
    TFrmStoreOutDetail d;
    d.setLine(0, store, QString(), doc);
    open(d);
    testsupport::ModalScript script;
    // The step is queued before the action is triggered, because the picker runs inside trigger()
    // and the code box is read on the line right after it.
    onModal<TFrmGoodsSelect>(script, [](TFrmGoodsSelect* p) {
        // This fragment occurs in the name of B02 (空心砖) alone, so the first row is the expected
        // one.
        p->GoodsName->setText(u("空心"));
        p->search();
        p->choose();
    });
    d.EDSelfCode->pickAction()->trigger();
    EXPECT_EQ(d.EDSelfCode->text(), QStringLiteral("B02"));
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(QueryFormsTest, DocumentViewerShowsAnyKindForReading)
{
    loginAdmin();
    // Two lines of the same goods at different prices: 4 at 2 and 1 at 2.5. The viewer must show 2
    // lines, quantity 4 + 1 = 5 and amount 8 + 2.50 = 10.50. Printed but not approved, so the
    // checker labels end at their colons.
    const int out = document(stock::OtherStockOutKind::instance(), {{"B01", "4", "2"}, {"B01", "1", "2.5"}}, true, false, customer);
    testsupport::ModalScript script;
    onModal<TFrmGoodscodeInoutInfo>(script, [&](TFrmGoodscodeInoutInfo* v) {
        EXPECT_EQ(v->InOutNo->text(), numberOf(out));
        EXPECT_EQ(v->EdtType->text(), u("其他出库单"));
        EXPECT_EQ(v->EdtDanjuzhuangtai->text(), u("单据已打印未审核"));
        EXPECT_EQ(v->CMBStore->currentId(), store);
        EXPECT_EQ(v->CMBClientID->currentId(), customer);
        EXPECT_EQ(v->CMBSellMan->currentCode(), QString::fromLatin1(Keeper));
        EXPECT_EQ(v->SPrercod->text(), u("合计：2"));
        EXPECT_EQ(v->SPNum->text(), u("数量：5"));
        EXPECT_EQ(v->SPMoneys->text(), u("金额：10.50"));
        EXPECT_EQ(v->SPChecker->text(), u("审核："));
        EXPECT_EQ(v->SPCheckDate->text(), u("审核日期："));
        // Viewing locks the fields in two ways: text boxes become read-only, while the combo boxes
        // are disabled. The toolbar is hidden as well.
        EXPECT_TRUE(v->UserName->isReadOnly());
        EXPECT_FALSE(v->CMBStore->isEnabled());
        EXPECT_FALSE(v->RzToolbar1->isVisible());
        // Closing from inside the step ends the modal form, so that ShowDocumentDetail can return.
        v->close();
    });
    ShowDocumentDetail(out);
    EXPECT_EQ(script.unexpected(), 0);

    // a transfer's in row, a purchase receipt's contact labels, an empty viewer
    const int outRow = transfer(QStringLiteral("DB0001"));
    // The transfer helper returns the out row; its in row was the very next insert, hence plus 1.
    const int inRow = outRow + 1;
    // Flags 6 is printed (2) plus approved (4) with the out bit clear, and type 11 is the purchase
    // receipt. It has a header but no lines, so the viewer must also cope with a document without
    // details.
    const int receipt = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, CheckMan, CheckDate)"
                                              " VALUES ('CG0001', 11, 6, :s, 'admin', '2024-03-06 10:00') RETURNING InOutRecnum"),
                               {{QStringLiteral(":s"), store}})
                            .toInt();
    struct Case {
        int recnum;
        QString type, contact, checker;
    };
    // Both transfer rows have the same type and differ in the out bit, which decides the 出库 or 入库
    // ending. The receipt's checker is stored as a login code and shown by name. Record number 0
    // stands for no document and leaves the type blank.
    const Case cases[] = {
        {outRow, u("调拨单-出库"), u("客户姓名"), u("审核：")},
        {inRow, u("调拨单-入库"), u("客户姓名"), u("审核：")},
        {receipt, u("采购入库单"), u("联 系 人"), u("审核：管理员")},
        {0, QString(), u("客户姓名"), u("审核：")},
    };
    for (const Case& c : cases) {
        // Adds the record number to any failure in this pass, since the checks are the same for
        // all four cases.
        SCOPED_TRACE(c.recnum);
        TFrmGoodscodeInoutInfo v;
        // The document is loaded before the form is shown, and the first show must not wipe what
        // was loaded.
        v.openDocument(c.recnum);
        open(v);
        EXPECT_EQ(v.EdtType->text(), c.type);
        EXPECT_EQ(v.findChild<QLabel*>(QStringLiteral("lbl_UserName"))->text(), c.contact);
        EXPECT_EQ(v.SPChecker->text(), c.checker);
        // Of the four cases only the receipt has a check date; the label drops its time part.
        if (c.recnum == receipt) {
            EXPECT_EQ(v.SPCheckDate->text(), u("审核日期：2024-03-06"));
        }
    }
}

TEST_F(QueryFormsTest, InOutQueryListsLinesAndOpensPrintsOrShowsTheirDocuments)
{
    loginAdmin();
    // The fixture stocks B01 only. This gives B02 stock before the document below takes 0.5 of it,
    // and adds one more B02 row that the model counts further down include.
    receive(tile, "10");
    const int out = document(stock::OtherStockOutKind::instance(), {{"B01", "1", "2"}, {"B01", "2", "2"}, {"B02", "0.5", "4"}}, true, true);
    // Printed but left unapproved, so that it can be opened for editing later in the test.
    const int in = document(stock::OtherStockInKind::instance(), {{"B02", "6", "1"}}, true);
    const int split = document(stock::OtherStockOutKind::instance(), {{"B01", "1", "1"}});
    // 24 sets bits 8 and 16. Bit 16 is the one the query filters on, so this document must vanish
    // from the list although its rows are still in the tables.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 24 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), split}});
    const int pair = transfer(QStringLiteral("DB0002"));

    TFrmGoodsCodeInoutChaXun q;
    open(q);
    EXPECT_TRUE(log.contains(u("出入库查询/进入出入库查询")));
    EXPECT_FALSE(q.ADOQuery1->isActive());   // nothing until 查询
    ASSERT_TRUE(q.query());
    // The expected number comes from the tables rather than a constant, so the seeded receipts are
    // counted too. The join gives one row per document line, as the list does.
    EXPECT_EQ(q.ADOQuery1->recordCount(),
              count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail d JOIN StoreGoodsInOut h USING (InOutRecnum)"
                                   " WHERE h.InOutFlags & 16 = 0")));
    // a document of three lines gives three rows, the totals add them; a superseded one never shows
    EXPECT_EQ(rowsOf(q, numberOf(out)), 3);
    // 1 + 2 + 0.5 = 3.50 for the quantity; the amount is 1×2 + 2×2 + 0.5×4 = 8.00.
    EXPECT_EQ(q.SPNum->text(), u("数量：3.50"));
    EXPECT_EQ(q.SPMoneys->text(), u("金额：8.00"));
    EXPECT_EQ(q.StatusCount->text(), u("合计：3条"));
    EXPECT_EQ(q.ADOQuery1->asString(QStringLiteral("InOutTypeName")), u("其他出库单"));
    // The text is put together from the flag bits: 1 gives 出库, 2 gives 已打 and 4 gives 已审.
    EXPECT_EQ(q.ADOQuery1->asString(QStringLiteral("InoutName")), u("出库已打已审"));
    EXPECT_EQ(rowsOf(q, numberOf(split)), 0);
    // approved: 修改 stays off; the printed document can be printed again
    EXPECT_FALSE(q.BtnUpdate->isEnabled());
    // The left side runs first and lists the approved document again, so the button on the right
    // is read for that list.
    EXPECT_TRUE(rowsOf(q, numberOf(out)) > 0 && q.BtnTequan->isEnabled());

    // the model box alone; the direction; the kind
    q.InOutNo->clear();
    sql(QStringLiteral("UPDATE GoodsInfoList SET Model = 'KX-1' WHERE SelfCode = 'B02'"));
    // Lower-case kx has to find KX-1, so the match ignores case and accepts a fragment.
    q.Model->setText(QStringLiteral("kx"));
    ASSERT_TRUE(q.query());
    EXPECT_EQ(q.ADOQuery1->recordCount(), 5);   // B02 on the out, the in, both transfer rows and its first receipt
    // Drops the two out rows, the one on the stock-out and the transfer's: 5 - 2 = 3.
    q.InoutFlag->setCurrentIndex(1);            // 入库
    ASSERT_TRUE(q.query());
    EXPECT_EQ(q.ADOQuery1->recordCount(), 3);
    // The transfer's in row is type 2, so it goes as well and leaves the stock-in and the receipt:
    // 3 - 1 = 2.
    q.InOutType->setCurrentIndex(1);            // 入库单: kind 0
    ASSERT_TRUE(q.query());
    EXPECT_EQ(q.ADOQuery1->recordCount(), 2);
    // The model, direction and kind filters are still set; this document passes them all, so
    // adding its number leaves its single line.
    ASSERT_EQ(rowsOf(q, numberOf(in)), 1);
    EXPECT_EQ(q.ADOQuery1->asInteger(QStringLiteral("InOutRecnum")), in);

    // 修改 on the unapproved stock-in opens its form for that document, then the list is read again
    EXPECT_TRUE(q.BtnUpdate->isEnabled());
    testsupport::ModalScript script;
    onModal<TFrmInStoreInfo>(script, [&](TFrmInStoreInfo* f) {
        EXPECT_EQ(f->doc().header().InOutRecnum, in);
        EXPECT_TRUE(f->isEditing());
        // The form opens already in editing mode, so the edit is cancelled before the form is
        // closed. Nothing is changed, and the list read afterwards still has its one row.
        f->cancelEdit();
        f->close();
    });
    EXPECT_TRUE(q.editRow());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(q.ADOQuery1->recordCount(), 1);

    // a transfer: 修改 opens the transfer form on the pair's out row; 特权打印 counts the print
    // on both rows
    q.Model->clear();
    // The filters left from above would hide the transfer completely: kind 0 excludes both its
    // rows, and the direction 入库 excludes the out row too.
    q.InOutNo->clear();
    q.InoutFlag->setCurrentIndex(0);
    q.InOutType->setCurrentIndex(0);
    ASSERT_EQ(rowsOf(q, QStringLiteral("DB0002")), 2);
    ASSERT_TRUE(q.BtnUpdate->isEnabled());
    onModal<TFrmDiaoboStoreInfo>(script, [&](TFrmDiaoboStoreInfo* f) {
        // The list shows both rows of the pair, but the form must land on the out row.
        EXPECT_EQ(f->doc().header().InOutRecnum, pair);
        f->cancelEdit();
        f->close();
    });
    EXPECT_TRUE(q.editRow());
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(rowsOf(q, QStringLiteral("DB0002")), 2);
    ASSERT_TRUE(q.BtnTequan->isEnabled());
    trigger(q, "BtnTequan");
    // One print job for the whole transfer, yet both rows go from PrintNum 1 to 2, so the pair
    // stays in step.
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(printNum(pair), 2);
    EXPECT_EQ(printNum(pair + 1), 2);
    // a cancelled print dialog counts nothing
    printAnswer = false;
    trigger(q, "BtnTequan");
    EXPECT_EQ(printNum(pair), 2);

    // 单据详情 of the current row
    onModal<TFrmGoodscodeInoutInfo>(script, [&](TFrmGoodscodeInoutInfo* v) {
        EXPECT_EQ(v->InOutNo->text(), QStringLiteral("DB0002"));
        v->close();
    });
    trigger(q, "BtnDanju");
    EXPECT_EQ(script.unexpected(), 0);

    q.close();
    EXPECT_TRUE(log.contains(u("出入库查询/退出出入库查询")));
}

// The list reads the columns its grid shows: the same rows, in the same order, with the same
// value in every shown column as the statement that read every column of the list.
TEST_F(QueryFormsTest, InOutQueryShowsTheSameValuesReadingOnlyItsShownColumns)
{
    loginAdmin();
    receive(tile, "10");
    // A customer is given here so that the client column holds a real name in some rows and is
    // null in others.
    document(stock::OtherStockOutKind::instance(), {{"B01", "1", "2"}, {"B02", "0.5", "4"}}, true, true, customer);
    document(stock::OtherStockInKind::instance(), {{"B02", "6", "1.5"}}, true);
    transfer(QStringLiteral("DB0003"));
    // Fills these fields on every document, so that the name lookups and text columns are compared
    // on real values and not just null against null.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET ZDMan = 'K01', CheckMan = 'S01', UserName = '张三', Note = '备注'"));

    // The reference statement. Header, line and goods are inner joins, while folder, store, staff,
    // client and department are left joins, so a line with no customer or checker still appears.
    // The cost amount is given for out rows only and is null for the rest.
    const QString everyColumn = QStringLiteral(
        "select a.InOutRecnum, a.InOutNo, a.InOutType, a.InOutFlags, a.InOutDate, a.StoreID, a.ClientID, "
        "a.DepartID, a.SellMan, a.SellMan2, a.ShiyongMan, a.ZDMan, a.CheckMan, a.CheckDate, a.PrintMan, "
        "a.PrintDate, a.YewuFlag, a.YewuCode, a.UserName, a.UserTele, a.UserAddress, a.Note, b.MXRecNum, "
        "b.GoodsCode, b.GoodsState, b.Amount, b.SalePrice, b.CBPrice, b.Notes, c.SelfCode, c.ChucangCode, "
        "c.GoodsName, c.Model, c.Style, c.Unit, m.MuluName, s.TypeName as StoreName, round(b.Amount * "
        "b.SalePrice, 4) as Moneyes, case when a.InOutFlags & 1 = 1 then round(b.Amount * coalesce(b.CBPrice, "
        "0), 4) end as CBMoneyes, case a.InOutType when 0 then '其他入库单' when 1 then '其他出库单' when 2 then '调拨单' "
        "when 3 then '盘点单' when 4 then '组装拆分单' when 5 then '调价单' when 11 then '采购入库单' when 12 then '采购退货单' "
        "when 13 then '采购调价单' when 16 then '销售出库单' when 17 then '销售退货单' when 18 then '材料入库单' when 19 then "
        "'材料出库单' when 20 then '生产入库单' end as InOutTypeName, case when a.InOutType in (0, 1, 2, 3, 4, 5, 11, "
        "12, 13, 16, 17, 18, 19, 20) then case when a.InOutFlags & 1 = 0 then '入库' else '出库' end else '' end "
        "|| case when coalesce(a.YewuFlag, 0) & 1 = 1 then '送拉货' else '' end || case when a.InOutFlags & 2 = "
        "0 then '未打' else '已打' end || case when a.InOutFlags & 4 = 0 then '未审' else '已审' end as InoutName, "
        "p1.C_name as ZDManName, p2.C_name as SellManName, p3.C_name as SellManName2, p4.C_name as "
        "CheckManName, p5.C_name as PrintManName, p6.C_name as ShiyongManName, k.ClientName, d.DepartName "
        "from StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum join "
        "GoodsInfoList c on b.GoodsCode = c.GoodsCode left join GoodsMulu m on m.MuluID = c.MuluID left join "
        "YansecimaKf s on s.StoreID = a.StoreID left join DepartPeson p1 on p1.C_code = a.ZDMan left join "
        "DepartPeson p2 on p2.C_code = a.SellMan left join DepartPeson p3 on p3.C_code = a.SellMan2 left join "
        "DepartPeson p4 on p4.C_code = a.CheckMan left join DepartPeson p5 on p5.C_code = a.PrintMan left "
        "join DepartPeson p6 on p6.C_code = a.ShiyongMan left join ClientInfo k on k.ClientID = a.ClientID "
        "left join Department d on d.DepartID = a.DepartID where a.InOutFlags & 16 = 0");
    DataSet all(db());
    // The comparison goes row by row, so the order has to be settled down to the line: date, then
    // document, then line number.
    all.open(everyColumn + QStringLiteral(" order by a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum"));
    TFrmGoodsCodeInoutChaXun form;
    QStringList shown;
    // The field names are taken from the real form's grid, so a column added there is compared
    // here without touching the test.
    for (const GridColumn& c : form.DBGrid1->columns()) shown << c.field;
    // Default scopes and an empty filter add no conditions, which matches the reference statement,
    // where the superseded bit alone is tested.
    const ListQuery q = stock::movementQuery(DataScopes{}, stock::MovementFilter{}, shown);
    DataSet list(db());
    list.open(q.sql(), q.params());
    // Guards against two empty lists agreeing with each other. The documents written above already
    // give 2 + 1 + 2 = 5 lines, before any seeded receipt.
    ASSERT_GE(list.recordCount(), 5);
    ASSERT_EQ(list.recordCount(), all.recordCount());
    for (const QString& field : shown) {
        ASSERT_TRUE(list.hasField(field)) << field.toStdString();
        for (int row = 0; row < all.recordCount(); ++row)
            EXPECT_EQ(list.value(row, field), all.value(row, field)) << field.toStdString() << " row " << row;
    }
    // The other half of the check: the reference statement selects all four of these, but the grid
    // doesn't show them, so the list must not read them.
    for (const char* unshown : {"StoreID", "SellMan2", "ShiyongManName", "GoodsCode"}) EXPECT_FALSE(list.hasField(QLatin1String(unshown))) << unshown;
}

// The cost columns follow right 104030, also after the column chooser; without 800502 and
// 800503 their buttons stay off.
TEST_F(QueryFormsTest, InOutQueryHidesCostsAndButtonsWithoutTheirRights)
{
    document(stock::OtherStockOutKind::instance(), {{"B01", "1", "2"}}, true);
    loginOperator({int(Right::StockMovementQuery)});
    TFrmGoodsCodeInoutChaXun q;
    open(q);
    ASSERT_TRUE(q.query());
    // A row must be present, so that the disabled buttons below are explained by the missing
    // rights and not by an empty list.
    ASSERT_GT(q.ADOQuery1->recordCount(), 0);
    // False both for a hidden column and for one the grid doesn't have. The SalePrice check shows
    // that it can also return true.
    auto visible = [&q](const char* field) {
        const int p = q.DBGrid1->positionOfField(QLatin1String(field));
        return p >= 0 && q.DBGrid1->columns()[p].visible;
    };
    EXPECT_FALSE(visible("CBPrice"));
    EXPECT_FALSE(visible("CBMoneyes"));
    EXPECT_TRUE(visible("SalePrice"));
    // the costs are not even read into the list
    EXPECT_FALSE(q.ADOQuery1->hasField(QStringLiteral("CBPrice")));
    EXPECT_FALSE(q.ADOQuery1->hasField(QStringLiteral("CBMoneyes")));
    EXPECT_FALSE(q.BtnDanju->isEnabled());
    EXPECT_FALSE(q.BtnTequan->isEnabled());
    // Calls the method directly, past the disabled button: the method checks the right itself,
    // reports it and stops before the print dialog.
    EXPECT_FALSE(q.reprintRow());
    EXPECT_EQ(messages->last(), stocktext::NoRightPrint);
    EXPECT_EQ(prints, 0);
}
