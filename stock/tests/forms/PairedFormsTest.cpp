// The paired stock documents through their forms — the transfer (save, re-save, print,
// approve, its list) and the price adjustment (saved approved, the form closes) — with
// their line dialogs, and the spreadsheet line import from a workbook the test writes.
#include "StockFormsFixture.h"

#include "FrmDiaoboStoreInfo.h"
#include "FrmGoodMxDataInPut.h"
#include "FrmStoreDiaoboDetail.h"
#include "FrmStoreTiaojiaDetail.h"
#include "FrmStoreTiaojiaInfo.h"
#include "FrmStoreZuCaiDetail.h"
#include "FrmZuCaiStoreInfo.h"
#include "DataModule.h"
#include "LineImport.h"
#include "docs/ImportColumns.h"
#include "StockDocument.h"
#include "sheet/Workbook.h"
#include "sys/SysInfo.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/MoneyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <xlsxwriter.h>

// Adds to the shared fixture a second warehouse, queries that read the tables behind the forms,
// and a workbook writer, so a test can drive a form or the importer and then compare the outcome
// with what was really stored.
class PairedFormsTest : public StockFormsTest {
protected:
    void SetUp() override
    {
        StockFormsTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the insert below would run on a fixture that was never finished.
        if (HasFatalFailure()) return;
        otherStore = scalar(QStringLiteral("INSERT INTO YansecimaKf (TypeCode, TypeName, TypeFlags) VALUES ('02', '半成品库', 2)"
                                           " RETURNING StoreID"))
                         .toInt();
    }
    // Asks the database function itself for the stock of one warehouse, goods and state, so the
    // result does not depend on what a form shows. The value passes through Currency and comes
    // back as whole-number text, which is why the tests compare with strings such as "70". The
    // state defaults to 成品; stock kept under another state has to be asked for by name.
    QString stockAt(int storeId, int goodsCode, const char* state = "成品")
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT dbo.fn_StoreNumber_DQ(:s, :g, :st)"),
                                            {{QStringLiteral(":s"), storeId}, {QStringLiteral(":g"), goodsCode},
                                             {QStringLiteral(":st"), u(state)}}))
            .toString(0);
    }
    // Counts the transfer headers (type 2) under one document number. The extra condition is
    // appended to the SQL as it stands, so it must begin with AND and carry its values as
    // literals. A transfer saved whole gives 2, as its out row and its in row share the number,
    // and a condition that only one of them meets gives 1.
    int rowsOf(const QString& number, const char* extra = "")
    {
        return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo = :n AND InOutType = 2 ") + QLatin1String(extra),
                     {{QStringLiteral(":n"), number}});
    }
    // A workbook of lines: goods number, quantity, price, state, remark.
    QString writeWorkbook(const QVector<QStringList>& rows)
    {
        // The file name is fixed, so a second call in the same test replaces the first workbook.
        const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("lines.xlsx"));
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "明细");
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                const QString& v = rows[r][c];
                // texts that read as numbers go in as number cells, as a spreadsheet stores them
                bool numeric = false;
                // "5" and "0.5" convert and become number cells, while "B01" and "五块" stay text.
                // An empty string fails the conversion too and is then skipped, so the importer
                // meets a cell that was never written.
                const double value = v.toDouble(&numeric);
                if (numeric) worksheet_write_number(s, lxw_row_t(r), lxw_col_t(c), value, nullptr);
                else if (!v.isEmpty()) worksheet_write_string(s, lxw_row_t(r), lxw_col_t(c), v.toUtf8().constData(), nullptr);
            }
        // Closing is what writes the file and frees the workbook, so the path is of use only after
        // this call. An ASSERT cannot stand here, since the function returns a value.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return path;
    }
    // A heading and six data rows, three of which can come in. Sheet row 2 is complete, row 5 has
    // blank figures and an unknown state, and row 7 has no state. Row 3 names unknown goods, row 4
    // has a quantity that is no number, and row 6 such a price.
    const QVector<QStringList> sheetRows{
        {u("编号"), u("数量"), u("单价"), u("状态"), u("说明")},
        {QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("2"), u("半成品"), u("甲")},
        {QStringLiteral("X99"), QStringLiteral("1"), QStringLiteral("1"), QString(), QString()},
        {QStringLiteral("B02"), u("五块"), QStringLiteral("1"), QString(), QString()},
        {QStringLiteral("B02"), QString(), QString(), u("坏的"), QString()},
        {QStringLiteral("B01"), QStringLiteral("3"), u("一元"), QString(), QString()},
        {QStringLiteral("B01"), QStringLiteral("3"), QStringLiteral("0.5"), QString(), QString()},
    };

    // Id of the 半成品库 that SetUp inserts; the transfers use it as the target, apart from the
    // fixture's own warehouse.
    int otherStore = 0;
};

// Follows one transfer through its whole life. The steps build on each other: the line is entered
// while both warehouses are still the same, the refused save leads to the change of target, and
// the record numbers of the first save are compared after the second.
TEST_F(PairedFormsTest, TransferIsSavedAsTwoRowsReSavedPrintedAndApproved)
{
    loginAdmin();
    TFrmDiaoboStoreInfo f;
    open(f);
    EXPECT_TRUE(log.contains(u("调拨单/进出调拨单")));
    ASSERT_TRUE(f.isEditing());
    // Without a source warehouse the command is refused before the line dialog opens, so no dialog
    // handler is needed yet.
    trigger(f, "N1");
    EXPECT_EQ(messages->last(), QStringLiteral("请选择出库库房!"));
    choose(f.CMBStore, store);
    // The same warehouse on both sides is deliberate: lines can be entered like this, and only the
    // save further down refuses it.
    choose(f.CMBInStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));

    testsupport::ModalScript script;
    // The handler has to be registered before the command is triggered, because the modal dialog
    // holds the trigger call until it closes. The handler therefore also has to bring the dialog
    // to its end.
    onModal<TFrmStoreDiaoboDetail>(script, [&](TFrmStoreDiaoboDetail* d) {
        EXPECT_EQ(d->caption(), u("调拨单明细添加"));
        d->EDSelfCode->setText(QStringLiteral("B01"));
        // The lookup normally runs when the focus leaves the box. Setting the text from code moves
        // no focus, so the test calls it itself.
        d->EDSelfCode->lookUp();
        EXPECT_EQ(d->LabelStock->text(), QStringLiteral("100"));      // at the source, out state
        EXPECT_EQ(d->LabelOpen->text(), QStringLiteral("100"));
        EXPECT_EQ(d->LabelInStock->text(), QStringLiteral("100"));    // the target is the same warehouse yet
        EXPECT_EQ(d->EDInSalePrice->value().value(), Currency::parse(QStringLiteral("0.3")).value());   // the purchase price
        d->EDAmount->setText(QStringLiteral("30"));
        d->InGoodsState->setCurrentIndex(1);   // 半成品
        // An in price of 0.35 against the out price of 0.3 is what raises the question on saving.
        d->EDInSalePrice->setText(QStringLiteral("0.35"));
        // The prepared answer serves one question only. The first click gets No and the dialog
        // stays open with its entries; the second click meets the default answer, yes, and saves
        // the line.
        messages->answer(MsgResult::No);
        d->BtnSave->click();
        EXPECT_EQ(messages->last(), stocktext::PricesDifferQuestion);
        EXPECT_TRUE(d->isVisible());
        d->BtnSave->click();   // 是
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(f.doc().lines().recordCount(), 1);
    EXPECT_EQ(f.doc().lines().asString(QStringLiteral("InGoodsState")), u("半成品"));
    // 30 pieces at 0.3 leave for 9.00 and arrive at 0.35 for 10.50, so each total uses its own
    // side's price.
    EXPECT_EQ(f.SPMoneys2->text(), u("出库金额：9.00"));
    EXPECT_EQ(f.SPMoneys->text(), u("入库金额：10.50"));

    // The refused save must leave the form editing with its line intact, since the test goes on
    // with the same document.
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SameWarehouses);
    EXPECT_TRUE(f.isEditing());
    choose(f.CMBInStore, otherStore);
    EXPECT_FALSE(f.SonghuoDate->isEnabled());
    // The date box follows this check box, so it has to be ticked before a date can be entered.
    f.CBLahuo->setChecked(true);
    EXPECT_TRUE(f.SonghuoDate->isEnabled());
    f.SonghuoDate->setText(QStringLiteral("2026-12-20 08:30"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    const QString no = f.InOutNo->text();
    EXPECT_EQ(no, QStringLiteral("DBD00000001"));
    // Both rows must carry the flag and the date; had only the out row been written, the count
    // would be 1.
    EXPECT_EQ(rowsOf(no, "AND YewuFlag = 1 AND SonghuoDate = '2026-12-20 08:30'"), 2);
    // Kept from the first save, so that the second can be shown to reuse the out row and the
    // detail lines counted for both rows.
    const int out = f.doc().header().InOutRecnum, in = f.doc().header().InRecnum;
    EXPECT_EQ(f.DocList->recordCount(), 1);   // the out row only
    EXPECT_EQ(f.DocList->value(QStringLiteral("InOutRecnum")).toInt(), out);

    // 修改 and save again: the lines of both rows are replaced, not added
    trigger(f, "BtnEdit");
    ASSERT_TRUE(f.isEditing());
    EXPECT_EQ(f.CMBInStore->currentId(), otherStore);
    // Clearing the box must also clear the stored date: the count below wants YewuFlag 0 and a
    // NULL date on both rows.
    f.CBLahuo->setChecked(false);
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    EXPECT_EQ(f.doc().header().InOutRecnum, out);
    EXPECT_EQ(rowsOf(no, "AND YewuFlag = 0 AND SonghuoDate IS NULL"), 2);
    // One line under each of two headers makes 2. Lines added on top of the old ones would make 4.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum IN (:a, :b)"),
                    {{QStringLiteral(":a"), out}, {QStringLiteral(":b"), in}}),
              2);

    trigger(f, "BtnPrint");
    EXPECT_EQ(prints, 1);
    // InOutFlags is tested bit by bit: bit 2 is set after printing and bit 4 after approval,
    // whatever other bits the row holds.
    EXPECT_EQ(rowsOf(no, "AND InOutFlags & 2 = 2 AND PrintNum = 1"), 2);
    trigger(f, "BtnCheck");
    EXPECT_EQ(messages->last(), stocktext::ApproveOk);
    EXPECT_EQ(rowsOf(no, "AND InOutFlags & 4 = 4"), 2);
    // 100 less 30 leaves 70 at the source. The 30 arrive under 半成品, the in state chosen in the
    // dialog, so the target has to be asked for that state.
    EXPECT_EQ(stockAt(store, brick), QStringLiteral("70"));
    EXPECT_EQ(stockAt(otherStore, brick, "半成品"), QStringLiteral("30"));
    EXPECT_EQ(f.DocList->recordCount(), 0);   // approved: out of the list
    f.close();
    EXPECT_TRUE(log.contains(u("调拨单/退出调拨单")));
}

// An assembly keeps two line lists in one document: the consumed goods in lines(), filled from the
// second grid's own menu, and the produced goods in inList(), filled by the form's N1. Approval
// takes the first out of stock and puts the second in.
TEST_F(PairedFormsTest, AssemblyConsumesAndProducesThroughItsTwoLineLists)
{
    loginAdmin();
    TFrmZuCaiStoreInfo f;
    open(f);
    ASSERT_TRUE(f.isEditing());
    choose(f.CMBStore, store);
    choose(f.CMBInStore, store);   // the same warehouse is allowed
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
    QMenu* consumed = f.lineGridMenu(f.RzDBGrid2);
    ASSERT_NE(consumed, nullptr);
    // The consumed grid's menu has items with the same names as the form's own, N1 among them, so
    // they are looked up beneath this menu and not through the form.
    auto consumedItem = [consumed](const char* name) { return consumed->findChild<QAction*>(QLatin1String(name)); };

    testsupport::ModalScript script;
    auto line = [&](const char* code, const char* qty, const char* price) {
        // The handler runs after line() has returned, so it copies code, quantity and price;
        // references to these parameters would no longer be valid by then.
        onModal<TFrmStoreZuCaiDetail>(script, [=](TFrmStoreZuCaiDetail* d) {
            EXPECT_EQ(d->caption(), u("组装拆分商品明细添加"));
            d->EDSelfCode->setText(QLatin1String(code));
            d->EDSelfCode->lookUp();
            d->EDAmount->setText(QLatin1String(qty));
            d->EDSalePrice->setText(QLatin1String(price));
            d->BtnSave->click();
        });
    };
    line("B01", "20", "0.3");
    consumedItem("N1")->trigger();
    line("B01", "5", "0.3");
    consumedItem("N1")->trigger();
    consumedItem("N11")->trigger();   // 清空明细 of the consumed lines only
    EXPECT_EQ(f.doc().lines().recordCount(), 0);
    // Entered again after the clearing, so that the document ends with one consumed line and one
    // produced line.
    line("B01", "20", "0.3");
    consumedItem("N1")->trigger();
    line("B02", "10", "1");
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(f.doc().lines().recordCount(), 1);
    ASSERT_EQ(f.doc().inList()->recordCount(), 1);
    EXPECT_EQ(f.SPrercod->text(), u("合计：1/1"));
    // Consumed 20 × 0.3 = 6.00, produced 10 × 1 = 10.00.
    EXPECT_EQ(f.SPMoneys2->text(), u("出/入库金额：6.00/10.00"));

    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    const QString no = f.InOutNo->text();
    // As with a transfer, one number stands for an out row and an in row, here of type 4.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo = :n AND InOutType = 4"), {{QStringLiteral(":n"), no}}), 2);
    EXPECT_FALSE(consumedItem("N1")->isEnabled());   // browsing
    trigger(f, "BtnPrint");
    trigger(f, "BtnCheck");
    EXPECT_EQ(messages->last(), stocktext::ApproveOk);
    // The brick falls from 100 to 80 by the 20 consumed; the tile, with no stock before, rises to
    // the 10 produced.
    EXPECT_EQ(stockAt(store, brick), QStringLiteral("80"));
    EXPECT_EQ(stockAt(store, tile), QStringLiteral("10"));
}

// A price adjustment changes what the stock is worth, not how much there is. Saving it does the
// approval too, so the test never triggers print or approve and looks at the tables straight after
// the save.
TEST_F(PairedFormsTest, PriceAdjustmentSavesApprovedRevaluesAndCloses)
{
    loginAdmin();
    TFrmStoreTiaojiaInfo f;
    open(f);
    ASSERT_TRUE(f.isEditing());
    // N5 is the import command on the transfer form; here the menu must not offer it at all.
    for (const QAction* a : f.PopupMenu1->actions()) EXPECT_NE(a->objectName(), QStringLiteral("N5"));   // no import here
    choose(f.CMBStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
    choose(f.CMBClientID, supplier);

    testsupport::ModalScript script;
    onModal<TFrmStoreTiaojiaDetail>(script, [&](TFrmStoreTiaojiaDetail* d) {
        d->EDSelfCode->setText(QStringLiteral("B02"));   // no stock: no old price
        d->EDSelfCode->lookUp();
        d->EDInSalePrice->setText(QStringLiteral("0.4"));
        d->EDAmount->setText(QStringLiteral("1"));
        // Goods without stock have no old price to adjust, so the save is refused and the dialog
        // stays open for the next code.
        d->BtnSave->click();
        EXPECT_EQ(messages->last(), stocktext::NoOldPrice);
        // With the typed 1 cleared, the 100 expected below can only come from the lookup. The new
        // price of 0.4 is left standing and serves for B01 as well.
        d->EDAmount->clear();
        d->EDSelfCode->setText(QStringLiteral("B01"));
        d->EDSelfCode->lookUp();
        // the whole stock at the warehouse's average price
        EXPECT_EQ(d->EDAmount->value().value(), Currency::parse(QStringLiteral("100")).value());
        EXPECT_EQ(d->EDSalePrice->value().value(), Currency::parse(QStringLiteral("0.3")).value());
        EXPECT_FALSE(d->EDSalePrice->isEnabled());
        d->BtnSave->click();
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    // (0.4 − 0.3) × 100 = 10.00.
    EXPECT_EQ(f.SPMoneys2->text(), u("金额差异(新价-原价)：10.00"));

    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    EXPECT_FALSE(f.isVisible());   // one document per opening
    // The mask 6 asks for bits 2 and 4 together, the ones a transfer gets from printing and from
    // approval, on both rows.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 5 AND InOutFlags & 6 = 6")), 2);
    // The average price moves to the new 0.4, while the quantity checked next stays at 100.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT AvePrice FROM StoreGoodsShu WHERE StoreID = :s AND GoodsCode = :g"),
                                           {{QStringLiteral(":s"), store}, {QStringLiteral(":g"), brick}})),
              Currency::parse(QStringLiteral("0.4")).value());
    EXPECT_EQ(stockOf(brick), QStringLiteral("100"));
    // The same difference of 10 is booked to the supplier's account under 调价货款.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT YwMoney FROM ClientYewu WHERE DataType = '调价货款' AND ClientID = :c"),
                                           {{QStringLiteral(":c"), supplier}})),
              Currency::parse(QStringLiteral("10")).value());
}

// Runs the import first through its dialog into a transfer, then directly into a hand-made sales
// list. The second part relies on the column mapping that the dialog stored in the first.
TEST_F(PairedFormsTest, LinesImportFromAWorkbookWithGoodAndBadRows)
{
    loginAdmin();
    const QString path = writeWorkbook(sheetRows);
    TFrmDiaoboStoreInfo f;
    open(f);
    choose(f.CMBStore, store);
    choose(f.CMBInStore, otherStore);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
    ASSERT_TRUE(enabled(f, "N5"));

    testsupport::ModalScript script;
    onModal<TFrmGoodMxDataInPut>(script, [&](TFrmGoodMxDataInPut* d) {
        EXPECT_EQ(d->caption(), u("调拨单明细导入"));
        // Each refusal is provoked before its cause is removed: first no workbook is open, then no
        // column is chosen for the goods code.
        d->BtnImport->click();
        EXPECT_EQ(messages->last(), QStringLiteral("外部数据库没有连接!"));
        d->EDSource->setText(path);
        ASSERT_TRUE(d->openWorkbook());
        ASSERT_TRUE(d->chooseSheet(0));
        // Choosing the sheet fills in its last row: one heading and six data rows make 7.
        EXPECT_EQ(d->EDEnd->text(), QStringLiteral("7"));
        d->BtnImport->click();
        EXPECT_EQ(messages->last(), u("商品编码为必选项!"));
        const char* keys[] = {"CMBSelfCode", "CMBAmount", "CMBSalePrice", "CMBGoodsState", "CMBNote"};
        const char* columns[] = {"A", "B", "C", "D", "E"};
        // The two arrays pair up by index, and each key names both a check box and a column box,
        // so quantity is read from B and the remark from E.
        for (int i = 0; i < 5; ++i) {
            d->Checks[QLatin1String(keys[i])]->setChecked(true);
            d->Columns[QLatin1String(keys[i])]->setCurrentText(QLatin1String(columns[i]));
        }
        EXPECT_TRUE(d->saveSettings());
        // Rows that fail do not stop the run: the result counts the lines that came in, and the
        // memo names each of the others with its reason.
        EXPECT_EQ(d->runImport(), 3);
        const QString memo = d->NoteSuccess->toPlainText();
        EXPECT_TRUE(memo.contains(u("商品不存在：X99"))) << memo.toStdString();
        EXPECT_TRUE(memo.contains(u("数量错误：B02/五块"))) << memo.toStdString();
        EXPECT_TRUE(memo.contains(u("单价错误：B01/一元"))) << memo.toStdString();
        EXPECT_EQ(messages->last(), u("数据导入完成! 成功导入数据:3条,3条数据未能导入"));
        d->BtnClose->click();
    });
    trigger(f, "N5");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(log.contains(u("调拨单明细导入/进入调拨单明细导入")));

    const DataSet& l = f.doc().lines();
    ASSERT_EQ(l.recordCount(), 3);
    // Expected lines in sheet order, with the refused rows left out. The middle one is sheet row
    // 5: a blank quantity becomes 1, a blank price 0, and the unknown state 坏的 becomes 成品.
    struct Want {
        const char *code, *amount, *price, *state, *note;
    } want[] = {{"B01", "5", "2", "半成品", "甲"}, {"B02", "1", "0", "成品", ""}, {"B01", "3", "0.5", "成品", ""}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(l.value(r, QStringLiteral("SelfCode")).toString(), QLatin1String(want[r].code));
        EXPECT_EQ(Currency::fromVariant(l.value(r, QStringLiteral("Amount"))), Currency::parse(QLatin1String(want[r].amount)).value());
        EXPECT_EQ(Currency::fromVariant(l.value(r, QStringLiteral("SalePrice"))), Currency::parse(QLatin1String(want[r].price)).value());
        EXPECT_EQ(l.value(r, QStringLiteral("GoodsState")).toString(), u(want[r].state));
        EXPECT_EQ(l.value(r, QStringLiteral("InGoodsState")).toString(), u(want[r].state));
        // The sheet has one price and one state per row, and a transfer line needs both for each
        // side, so the in side must repeat the out side.
        EXPECT_EQ(l.value(r, QStringLiteral("InSalePrice")), l.value(r, QStringLiteral("SalePrice")));
        EXPECT_EQ(l.value(r, QStringLiteral("Notes")).toString(), u(want[r].note));
    }
    EXPECT_EQ(f.SPrercod->text(), u("合计：3"));

    // the mapping comes back in the next dialog; a return kind negates, a sales list gets its
    // list price and discount
    sheet::Workbook book;
    book.open(path);
    DataSet sale(db());
    QVector<FieldDef> fields;
    for (const char* n : {"GoodsCode", "SelfCode", "Amount", "SalePrice", "OldSalePrice", "Discount", "GoodsState"}) {
        FieldDef fd;
        fd.name = QLatin1String(n);
        // The field type follows from the name: names containing "Code" and GoodsState hold text,
        // the others money. A new text field in the list would need its own case here.
        fd.type = QByteArray(n).contains("Code") || QByteArray(n) == "GoodsState" ? FieldType::String : FieldType::Money;
        fields << fd;
    }
    sale.createFields(fields);
    // Reads back what saveSettings() stored from the dialog, under the same control names that
    // served there as keys.
    const QMap<QString, QString> columns = ReadImportColumns(DM_data->sysIni(), ImportColumnsKind::Lines);
    EXPECT_EQ(columns.value(QStringLiteral("CMBNote")), QStringLiteral("E"));
    // Only sheet row 2 is read, and its quantity of 5 must arrive as −5. The mapping still names a
    // remark column although this list has no Notes field, and the row comes in all the same.
    const stock::LineImportReport r = stock::importLines(book, 2, 2, columns, 10, sale);
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(Currency::fromVariant(sale.value(0, QStringLiteral("Amount"))), Currency::parse(QStringLiteral("-5")).value());
    EXPECT_EQ(Currency::fromVariant(sale.value(0, QStringLiteral("OldSalePrice"))), Currency::parse(QStringLiteral("2")).value());
    // A list price equal to the sale price, 2, goes with a discount of 1.
    EXPECT_EQ(Currency::fromVariant(sale.value(0, QStringLiteral("Discount"))), Currency::parse(QStringLiteral("1")).value());
}

// An imported line keeps the bound of every amount: a row whose quantity and price each fit
// but whose money does not is left out with its row named; the most a line holds comes in.
TEST_F(PairedFormsTest, ImportedLinesKeepTheBoundOfEveryAmount)
{
    // The money is quantity times price. Row 2 gives 10,000,000 × 1,000,000 = 10,000,000,000,000,
    // which is too much. Row 3 gives 100,000 × 9,999,999.9999 = 999,999,999,990, just below the
    // bound. Row 4 gives −9,999,999,900,000, refused because the bound applies to the absolute
    // value.
    const QString path = writeWorkbook({
        {u("编号"), u("数量"), u("单价")},
        {QStringLiteral("B01"), QStringLiteral("10000000"), QStringLiteral("1000000")},
        {QStringLiteral("B01"), QStringLiteral("100000"), QStringLiteral("9999999.9999")},
        {QStringLiteral("B02"), QStringLiteral("-100000"), QStringLiteral("99999999")},
    });
    sheet::Workbook book;
    book.open(path);
    DataSet lines(db());
    QVector<FieldDef> fields;
    for (const char* n : {"GoodsCode", "SelfCode", "Amount", "SalePrice", "GoodsState"}) {
        FieldDef fd;
        fd.name = QLatin1String(n);
        fd.type = QByteArray(n).contains("Code") || QByteArray(n) == "GoodsState" ? FieldType::String : FieldType::Money;
        fields << fd;
    }
    lines.createFields(fields);
    const QMap<QString, QString> columns{{QStringLiteral("CMBSelfCode"), QStringLiteral("A")},
                                         {QStringLiteral("CMBAmount"), QStringLiteral("B")},
                                         {QStringLiteral("CMBSalePrice"), QStringLiteral("C")}};
    // Starts at row 2 to pass over the heading. No form or dialog takes part: the importer needs
    // only the workbook, the mapping and a list with fields.
    const stock::LineImportReport r = stock::importLines(book, 2, 4, columns, 0, lines);
    EXPECT_EQ(r.imported, 1);
    // The rows are named as the sheet numbers them, heading included, so the good row 3 leaves a
    // gap between the two messages.
    EXPECT_EQ(r.lines, (QStringList{u("第2行：金额超出范围（金额的绝对值须小于1,000,000,000,000）：B01"),
                                    u("第4行：金额超出范围（金额的绝对值须小于1,000,000,000,000）：B02")}));
    ASSERT_EQ(lines.recordCount(), 1);
    // The price must keep all four decimals: rounded up to 10,000,000, it would bring the money to
    // the bound itself.
    EXPECT_EQ(Currency::fromVariant(lines.value(0, QStringLiteral("SalePrice"))), Currency::parse(QStringLiteral("9999999.9999")).value());
}

// A remark its column cannot keep is the row's fault, named by row and column, so the lines
// that come in are lines the document can save; the figures' refusals name their rows too.
TEST_F(PairedFormsTest, AnImportedRowIsRefusedByRowAndColumnAndTheDocumentStillSaves)
{
    loginAdmin();
    // The remarks lie on both sides of the limit of 255: 4000 and 256 characters are refused, 255
    // come in. The accepted remark uses a character of three bytes in UTF-8, 765 bytes in all,
    // which shows that characters are counted and not bytes. In the last row the full-width digits
    // are refused as a quantity.
    const QString path = writeWorkbook({
        {u("编号"), u("数量"), u("单价"), u("状态"), u("说明")},
        {QStringLiteral("B01"), QStringLiteral("1"), QStringLiteral("2"), QString(), QString(4000, QChar(0x7816))},
        {QStringLiteral("B01"), QStringLiteral("2"), QStringLiteral("2"), QString(), QString(256, QLatin1Char('x'))},
        {QStringLiteral("B01"), QStringLiteral("3"), QStringLiteral("2"), QString(), QString(255, QChar(0x7816))},
        {QStringLiteral("B02"), u("五块"), QStringLiteral("1"), QString(), QString()},
        {QStringLiteral("B01"), QStringLiteral("3"), u("一元"), QString(), QString()},
        {QStringLiteral("B01"), u("１２"), QStringLiteral("1"), QString(), QString()},
    });
    sheet::Workbook book;
    book.open(path);
    // The document is used without its form, so the test itself starts it and sets the warehouse
    // and the keeper before saving. The importer writes straight into the document's own line
    // list.
    stock::StockDocument doc(stock::OtherStockInKind::instance(), Workstation::program());
    doc.startNew();
    doc.header().StoreID = store;
    doc.header().SellMan = QString::fromLatin1(Keeper);
    const QMap<QString, QString> columns{{QStringLiteral("CMBSelfCode"), QStringLiteral("A")}, {QStringLiteral("CMBAmount"), QStringLiteral("B")},
                                         {QStringLiteral("CMBSalePrice"), QStringLiteral("C")}, {QStringLiteral("CMBGoodsState"), QStringLiteral("D")},
                                         {QStringLiteral("CMBNote"), QStringLiteral("E")}};
    const stock::LineImportReport r = stock::importLines(book, 2, 7, columns, 0, doc.lines());
    EXPECT_EQ(r.imported, 1);
    // The messages come in sheet order, one for each refused row; row 4 is absent because it was
    // imported.
    EXPECT_EQ(r.lines, (QStringList{u("第2行：说明超过255个字符"), u("第3行：说明超过255个字符"), u("第5行：数量错误：B02/五块"),
                                    u("第6行：单价错误：B01/一元"), u("第7行：数量错误：B01/１２")}));
    ASSERT_EQ(doc.lines().recordCount(), 1);
    EXPECT_EQ(doc.lines().value(0, QStringLiteral("Notes")).toString().size(), 255);
    const StepResult saved = doc.save();
    EXPECT_TRUE(saved.ok()) << saved.message().toStdString();
    // Read from the table, since a remark cut short while saving would not show in the document's
    // own list.
    EXPECT_EQ(scalar(QStringLiteral("SELECT length(Notes) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"),
                     {{QStringLiteral(":r"), doc.header().InOutRecnum}})
                  .toInt(),
              255);
}

