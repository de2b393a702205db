// The other stock-out and stock-in forms on the document-form base: their main paths through
// the real widgets, the refusals of bad input, rights checked again in the handlers, the
// unsaved question, and a document printed on another workstation meanwhile.
#include "StockFormsFixture.h"

#include "FrmGoodsCodeInoutChaXun.h"
#include "FrmInStoreInfo.h"
#include "FrmOutStoreInfo.h"
#include "FrmStoreInDetail.h"
#include "FrmStoreOutDetail.h"
#include "FrmStoreTiaojiaInfo.h"
#include "PartnerSteps.h"
#include "StockDocument.h"
#include "StockKinds.h"
#include "PdfProbe.h"
#include "StockTexts.h"
#include "WarehouseSteps.h"
#include "docs/DocumentCore.h"
#include "print/Report.h"
#include "ui/CodeLookupEdit.h"
#include "ui/Busy.h"
#include "ui/DateEdit.h"
#include "ui/MoneyEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QThread>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Types a line into an open line dialog and presses "保存|关闭".
void typeLine(TFrmStoreInDetail* d, const QString& code, const QString& qty, const QString& price,
              const QString& state = u("成品"))
{
    d->EDSelfCode->setText(code);
    d->EDSelfCode->lookUp();
    d->GoodsState->setEditText(state);
    d->EDAmount->setText(qty);
    if (!price.isNull()) d->EDSalePrice->setText(price);
    d->BtnSave->click();
}

} // namespace

class DocumentFormTest : public StockFormsTest {
protected:
    // The header an operator fills: warehouse, person responsible, partner.
    void fillHeader(TFrmOutStoreInfo& f)
    {
        choose(f.CMBStore, store);
        chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
        choose(f.CMBClientID, customer);
    }
    // A line through the form's line menu and the stock-out line dialog.
    void addOutLine(TFrmOutStoreInfo& f, const QString& code, const QString& qty, const QString& price)
    {
        testsupport::ModalScript script;
        onModal<TFrmStoreOutDetail>(script, [&](TFrmStoreOutDetail* d) { typeLine(d, code, qty, price); });
        trigger(f, "N1");
        EXPECT_EQ(script.unexpected(), 0);
    }
    int flagsOf(int recnum)
    {
        return scalar(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}}).toInt();
    }
};

TEST_F(DocumentFormTest, OtherStockOutIsEnteredSavedPrintedAndApproved)
{
    loginAdmin();
    TFrmOutStoreInfo f;
    open(f);
    EXPECT_TRUE(log.contains(u("其他出库单/进出其他出库单")));
    // a new document in the editing state
    EXPECT_TRUE(f.isEditing());
    EXPECT_TRUE(enabled(f, "BtnSave"));
    EXPECT_FALSE(enabled(f, "BtnAdd"));
    EXPECT_FALSE(enabled(f, "BtnPrint"));
    EXPECT_TRUE(f.InOutNo->isReadOnly());

    fillHeader(f);
    testsupport::ModalScript script;
    onModal<TFrmStoreOutDetail>(script, [&](TFrmStoreOutDetail* d) {
        EXPECT_EQ(d->caption(), u("其他出库明细添加"));
        d->EDSelfCode->setText(QStringLiteral("B01"));
        d->EDSelfCode->lookUp();
        EXPECT_EQ(d->GoodsName->text(), u("标准砖"));
        EXPECT_EQ(d->EDSalePrice->value().value(), Currency::parse(QStringLiteral("0.5")).value());   // the list price
        EXPECT_EQ(d->LabelStock->text(), QStringLiteral("100"));
        EXPECT_EQ(d->LabelOpen->text(), QStringLiteral("100"));
        d->EDAmount->setText(QStringLiteral("10"));
        d->EDSalePrice->setText(QStringLiteral("8"));
        d->BtnSave->click();
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(f.doc().lines().recordCount(), 1);
    EXPECT_EQ(f.SPrercod->text(), u("合计：1"));
    EXPECT_EQ(f.SPMoneys->text(), u("金额：80.00"));

    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    EXPECT_FALSE(f.isEditing());
    EXPECT_FALSE(f.InOutNo->text().isEmpty());
    const int recnum = f.doc().header().InOutRecnum;
    ASSERT_GT(recnum, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND Amount = 10"),
                    {{QStringLiteral(":r"), recnum}}),
              1);
    EXPECT_TRUE(enabled(f, "BtnPrint"));

    trigger(f, "BtnPrint");
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(flagsOf(recnum) & 2, 2);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r AND DataType = '其他出库货款'"),
                    {{QStringLiteral(":r"), recnum}}),
              1);

    trigger(f, "BtnCheck");
    EXPECT_EQ(messages->last(), stocktext::ApproveOk);
    EXPECT_EQ(flagsOf(recnum) & 4, 4);
    EXPECT_EQ(stockOf(brick), QStringLiteral("90"));
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已审核"));

    f.close();
    EXPECT_TRUE(log.contains(u("其他出库单/退出其他出库单")));
}

TEST_F(DocumentFormTest, OtherStockInTakesGoodsInWithoutStockTest)
{
    loginAdmin();
    TFrmInStoreInfo f;
    open(f);
    EXPECT_TRUE(log.contains(u("其他入库单/进入其他入库单")));
    choose(f.CMBStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
    choose(f.CMBClientID, supplier);
    EXPECT_EQ(f.CMBClientID->indexOfId(customer), -1);   // suppliers only
    testsupport::ModalScript script;
    onModal<TFrmStoreInDetail>(script, [&](TFrmStoreInDetail* d) {
        d->EDSelfCode->setText(QStringLiteral("B02"));   // no stock of it anywhere
        d->EDSelfCode->lookUp();
        EXPECT_EQ(d->EDSalePrice->value().value(), Currency::parse(QStringLiteral("0.3")).value());   // the purchase price
        EXPECT_EQ(d->LabelStock->text(), QString());
        d->EDAmount->setText(QStringLiteral("40"));
        d->BtnSave->click();
    });
    trigger(f, "N1");
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    const int recnum = f.doc().header().InOutRecnum;
    trigger(f, "BtnPrint");
    trigger(f, "BtnCheck");
    EXPECT_EQ(flagsOf(recnum), 6);
    EXPECT_EQ(stockOf(tile), QStringLiteral("40"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r AND DataType = '其他入库货款'"),
                    {{QStringLiteral(":r"), recnum}}),
              1);
}

// Every bad line is refused with its sentence, the dialog stays open and the document's
// list keeps what it had.
TEST_F(DocumentFormTest, LineDialogRefusesBadInputAndChangesNothing)
{
    loginAdmin();
    goods(QStringLiteral("B09"), u("停产砖"), 1);   // stopped
    stock::StockDocument doc(stock::OtherStockOutKind::instance(), Workstation::program());
    doc.startNew();
    struct Case {
        const char* code;
        const char* state;
        const char* qty;
        const char* price;
        QString message;
    };
    const Case cases[] = {
        {"", "成品", "1", "1", stocktext::NoGoods},
        {"B01", "坏品", "1", "1", stocktext::NoGoodsState},
        {"B01", "成品", "", "1", stocktext::WrongQuantity},
        {"B01", "成品", "abc", "1", stocktext::WrongQuantity},
        {"B01", "成品", "0", "1", stocktext::ZeroQuantity},
        {"B01", "成品", "0.00", "1", stocktext::ZeroQuantity},
        {"B01", "成品", "99999999999", "1", stocktext::WrongQuantity},
        {"B01", "成品", "1", "x", stocktext::WrongPrice},
        {"B01", "成品", "1", "", stocktext::WrongPrice},
        {"B01", "成品", "1", "12345678901", stocktext::WrongPrice},
        // group separators out of place: refused, and the clerk reads why
        {"B01", "成品", "1,5", "1", u("商品数量输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）")},
        {"B01", "成品", "12,34,5", "1", u("商品数量输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）")},
        {"B01", "成品", "1", "1.500,25", u("商品单价输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）")},
        {"B01", "成品", "999999999", "999999999", stocktext::MoneyOutOfRange},
        {"NOPE", "成品", "1", "1", stocktext::WrongGoods},
        {"B09", "成品", "1", "1", stocktext::WrongGoods},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.qty + " / " + c.price);
        messages->clear();
        TFrmStoreOutDetail d;
        d.setLine(0, store, QString(), doc);
        open(d);
        typeLine(&d, QString::fromUtf8(c.code), QString::fromLatin1(c.qty), QString::fromLatin1(c.price), u(c.state));
        EXPECT_TRUE(messages->contains(c.message)) << messages->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(d.isClosed());
        EXPECT_EQ(doc.lines().recordCount(), 0);
    }

    // a price of 0 asks first; 否 keeps the dialog open without a line, 是 takes it
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        messages->clear();
        messages->answer(answer);
        TFrmStoreOutDetail d;
        d.setLine(0, store, QString(), doc);
        open(d);
        typeLine(&d, QStringLiteral("B01"), QStringLiteral("2"), QStringLiteral("0"));
        EXPECT_TRUE(messages->contains(stocktext::ZeroPriceQuestion));
        EXPECT_EQ(doc.lines().recordCount(), answer == MsgResult::Yes ? 1 : 0);
    }

    // thousands written as a clerk writes them are the amounts they say
    TFrmStoreOutDetail d;
    d.setLine(0, store, QString(), doc);
    open(d);
    typeLine(&d, QStringLiteral("B01"), QStringLiteral("1,000"), QStringLiteral("1,234.5"));
    ASSERT_EQ(doc.lines().recordCount(), 2);
    EXPECT_EQ(doc.lines().asCurrency(QStringLiteral("Amount")), Currency::fromInt(1000));
    EXPECT_EQ(doc.lines().asCurrency(QStringLiteral("SalePrice")), Currency::fromRaw(12345000));
}

// The checks of the save: each refusal names its control, the form stays in the editing
// state with its lines, and nothing is written.
TEST_F(DocumentFormTest, SaveRefusalsKeepTheFormEditing)
{
    loginAdmin();
    struct Case {
        const char* what;
        std::function<void(TFrmOutStoreInfo&)> prepare;
        QString message;
        const char* focus;
    };
    auto lineOf = [this](const char* qty) {
        return [this, qty](TFrmOutStoreInfo& f) { addOutLine(f, QStringLiteral("B01"), QString::fromLatin1(qty), QStringLiteral("1")); };
    };
    const Case cases[] = {
        {"no warehouse", [&](TFrmOutStoreInfo& f) { f.CMBStore->setCurrentIndex(-1); }, stocktext::NoWarehouse, "CMBStore"},
        {"no person", [&](TFrmOutStoreInfo& f) { f.CMBSellMan->setCurrentIndex(-1); }, stocktext::NoPerson, "CMBSellMan"},
        {"no lines", [&](TFrmOutStoreInfo& f) { f.doc().clearLines(); }, stocktext::NoLines, nullptr},
        {"more than the stock", lineOf("101"), stocktext::GoodsPrefix + u("B01/标准砖") + stocktext::NegativeAtSave, nullptr},
        {"a state typed in the grid",
         [&](TFrmOutStoreInfo& f) { f.doc().lines().setValue(0, QStringLiteral("GoodsState"), u("坏品")); }, stocktext::NoGoodsState,
         "RzDBGrid1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFrmOutStoreInfo f;
        open(f);
        choose(f.CMBStore, store);
        chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
        if (QString::fromUtf8(c.what) != u("more than the stock")) addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("1"));
        c.prepare(f);
        const int lines = f.doc().lines().recordCount();
        messages->clear();
        trigger(f, "BtnSave");
        EXPECT_EQ(messages->last(), c.message);
        if (c.focus) {
            EXPECT_EQ(f.focusWidget() ? f.focusWidget()->objectName() : QString(), QLatin1String(c.focus));
        }
        EXPECT_TRUE(f.isEditing());
        EXPECT_EQ(f.doc().lines().recordCount(), lines);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 1")), 0);
        f.closeNow();
    }
}

// A failing statement inside the save: "数据保存出错！", the error log, the whole step undone,
// and the form still editing with the operator's lines, so that the save can be tried again.
TEST_F(DocumentFormTest, FailedSaveLeavesTheFormUsable)
{
    loginAdmin();
    sql(QStringLiteral("CREATE FUNCTION pg_temp.refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'disk full'; END $$"));
    sql(QStringLiteral("CREATE TRIGGER refuse_lines BEFORE INSERT ON StoreGoodsInOutDetail FOR EACH ROW EXECUTE FUNCTION pg_temp.refuse()"));
    TFrmOutStoreInfo f;
    open(f);
    choose(f.CMBStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("1"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveFailed);
    EXPECT_TRUE(f.isEditing());
    EXPECT_EQ(f.doc().lines().recordCount(), 1);
    EXPECT_EQ(f.doc().header().InOutRecnum, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 1")), 0);

    sql(QStringLiteral("DROP TRIGGER refuse_lines ON StoreGoodsInOutDetail"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail d JOIN StoreGoodsInOut h USING (InOutRecnum)"
                                   " WHERE h.InOutType = 1")),
              1);
}

// A warehouse or supplier chosen in the form and deleted on another workstation before the
// save: the key refuses the document, nothing is written, and the box that shows the row
// says which one is gone by its caption and the name the operator chose; the form goes on.
TEST_F(DocumentFormTest, ASaveNamingARowDeletedMeanwhileNamesItsBox)
{
    loginAdmin();
    const int gone = seed::warehouse(db(), {.code = QStringLiteral("09"), .name = u("旧料库"), .kind = 2});
    const int goneSupplier = seed::partner(db(), {.code = QStringLiteral("G09"), .name = u("旧窑厂"), .kind = 0});
    auto other = otherWorkstation();
    struct Case {
        const char* box;
        const char* name;
        std::function<void(TFrmInStoreInfo&)> choose;
        std::function<StepResult()> remove;   // on the other workstation
    };
    const Case cases[] = {
        {"CMBStore", "旧料库", [&](TFrmInStoreInfo& f) { choose(f.CMBStore, gone); },
         [&] { return WarehouseSteps::remove(gone, Workstation{&*other}); }},
        {"CMBClientID", "旧窑厂", [&](TFrmInStoreInfo& f) { choose(f.CMBStore, store); choose(f.CMBClientID, goneSupplier); },
         [&] { return PartnerSteps::deletePartner(goneSupplier, operatorOn(*other, QStringLiteral("admin"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        TFrmInStoreInfo f;
        open(f);
        c.choose(f);
        chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
        testsupport::ModalScript script;
        onModal<TFrmStoreInDetail>(script, [&](TFrmStoreInDetail* d) {
            d->EDSelfCode->setText(QStringLiteral("B02"));
            d->EDSelfCode->lookUp();
            d->EDAmount->setText(QStringLiteral("40"));
            d->BtnSave->click();
        });
        trigger(f, "N1");
        ASSERT_TRUE(c.remove().ok());
        trigger(f, "BtnSave");
        const QString caption = kit::captionOf(f.findChild<QWidget*>(QString::fromLatin1(c.box)));
        EXPECT_EQ(messages->last(), caption + u("“") + QString::fromUtf8(c.name) + u("”已不存在，请重新选择") + caption + u("！"));
        EXPECT_TRUE(f.isEditing());
        EXPECT_EQ(f.doc().lines().recordCount(), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 0")), 1);   // the fixture's stock
    }
}

// A document printed on another workstation after this form showed it: the stale form's
// re-save is refused with the engine's sentence, nothing of the printed document changes, and
// the form goes on (取消 shows the printed state, 打印 is refused as for any printed one).
TEST_F(DocumentFormTest, DocumentPrintedElsewhereCannotBeResavedFromAStaleForm)
{
    loginAdmin();
    TFrmOutStoreInfo f;
    open(f);
    choose(f.CMBStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("2"));
    trigger(f, "BtnSave");
    const int recnum = f.doc().header().InOutRecnum;
    ASSERT_GT(recnum, 0);

    // the other workstation prints it
    auto other = otherWorkstation();
    {
        Workstation env = Workstation::program();
        env.db = other.get();
        env.operatorId = QStringLiteral("admin");
        env.log = nullptr;
        stock::StockDocument there(stock::OtherStockOutKind::instance(), env);
        ASSERT_TRUE(there.load(recnum));
        ASSERT_TRUE(there.print().ok());
    }

    trigger(f, "BtnEdit");
    ASSERT_TRUE(f.isEditing());
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("7"), QStringLiteral("2"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::PrintedNoChange);
    EXPECT_TRUE(f.isEditing());
    EXPECT_EQ(f.doc().lines().recordCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}}), 1);
    EXPECT_EQ(flagsOf(recnum), 3);

    trigger(f, "BtnCancel");
    EXPECT_FALSE(f.isEditing());
    EXPECT_EQ(f.doc().lines().recordCount(), 1);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
    trigger(f, "BtnPrint");
    EXPECT_EQ(messages->last(), stocktext::PrintedOnlyPrivileged);
    EXPECT_EQ(prints, 0);
    trigger(f, "BtnCheck");
    EXPECT_EQ(messages->last(), stocktext::ApproveOk);
}

// Without its rights a command's button is disabled, and its handler, called all the same,
// says so and changes nothing.
TEST_F(DocumentFormTest, RightsAreCheckedAgainInTheHandlers)
{
    loginOperator({int(Right::OtherStockOut)});
    TFrmOutStoreInfo f;
    open(f);
    choose(f.CMBStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("2"));
    trigger(f, "BtnSave");
    ASSERT_EQ(messages->last(), stocktext::SaveOk);
    const int recnum = f.doc().header().InOutRecnum;
    EXPECT_TRUE(enabled(f, "BtnEdit"));
    for (const char* a : {"BtnPrint", "BtnCheck", "BtnDel"}) EXPECT_FALSE(enabled(f, a)) << a;

    EXPECT_FALSE(f.printDocument());
    EXPECT_EQ(messages->last(), stocktext::NoRightPrint);
    EXPECT_FALSE(f.approveDocument());
    EXPECT_EQ(messages->last(), stocktext::NoRightApprove);
    EXPECT_FALSE(f.deleteDocument());
    EXPECT_EQ(messages->last(), stocktext::NoRightDelete);
    EXPECT_EQ(flagsOf(recnum), 1);
    EXPECT_EQ(prints, 0);
}

TEST_F(DocumentFormTest, ClosingWithChangesAsksFirst)
{
    loginAdmin();
    TFrmOutStoreInfo f;
    open(f);
    // a new document nobody touched closes without a question
    {
        TFrmOutStoreInfo g;
        open(g);
        messages->clear();
        EXPECT_TRUE(g.close());
        EXPECT_TRUE(messages->entries().isEmpty());
    }
    choose(f.CMBStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("2"));

    messages->answer(MsgResult::Cancel);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(messages->last(), u("数据已修改，是否保存？"));
    EXPECT_FALSE(f.isClosed());

    messages->answer(MsgResult::Yes);   // saves first, then closes
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(messages->contains(stocktext::SaveOk));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 1")), 1);
}

TEST_F(DocumentFormTest, DeleteAsksAndRemovesAnUnapprovedDocument)
{
    loginAdmin();
    TFrmOutStoreInfo f;
    open(f);
    choose(f.CMBStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("2"));
    trigger(f, "BtnSave");
    const int recnum = f.doc().header().InOutRecnum;

    messages->answer(MsgResult::No);
    trigger(f, "BtnDel");
    EXPECT_EQ(messages->last(), stocktext::DeleteQuestion);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}}), 1);

    messages->answer(MsgResult::Yes);
    trigger(f, "BtnDel");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}}), 0);
    EXPECT_EQ(f.doc().header().InOutRecnum, 0);
    EXPECT_TRUE(f.InOutNo->text().isEmpty());
}

// Opened for one document (the in/out query's 修改): that document alone, nowhere to step,
// put into editing at once.
TEST_F(DocumentFormTest, OpenedForOneDocumentShowsOnlyIt)
{
    loginAdmin();
    int first = 0;
    for (int i = 0; i < 2; ++i) {
        TFrmOutStoreInfo f;
        open(f);
        choose(f.CMBStore, store);
        chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
        addOutLine(f, QStringLiteral("B01"), QString::number(i + 1), QStringLiteral("2"));
        trigger(f, "BtnSave");
        if (!first) first = f.doc().header().InOutRecnum;
        f.closeNow();
    }
    // from the menu: the list holds both, the form starts a new one
    {
        TFrmOutStoreInfo f;
        open(f);
        EXPECT_EQ(f.DocList->recordCount(), 2);
        trigger(f, "BtnCancel");
        EXPECT_TRUE(enabled(f, "BtnDown") || enabled(f, "BtnUP"));
    }
    TFrmOutStoreInfo f;
    f.openDocument(first);
    open(f);
    EXPECT_EQ(f.doc().header().InOutRecnum, first);
    EXPECT_TRUE(f.isEditing());
    EXPECT_FALSE(enabled(f, "BtnUP"));
    EXPECT_FALSE(enabled(f, "BtnDown"));
    EXPECT_EQ(f.CMBStore->currentId(), store);
    EXPECT_EQ(f.CMBSellMan->currentCode(), QString::fromLatin1(Keeper));
}

// ---- printing keeps the clerk out of every transaction: the print dialog is answered while
// nothing is locked or open, and whatever another workstation does meanwhile either goes
// ahead at once or makes this print refuse, never waits for the clerk.

class PrintDialogTest : public DocumentFormTest {
protected:
    // What this workstation's connection holds now, as the server sees it.
    struct Held {
        QString state;   // pg_stat_activity.state
        int locks = 0;   // row, table and advisory locks granted to it
    };
    Held heldBy(Connection& mine, Connection& observer)
    {
        const int pid = mine.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        Held h;
        h.state = observer.scalar(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = :p"), {{QStringLiteral(":p"), pid}})
                      .toString();
        h.locks = observer
                      .scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = :p AND granted"
                                             " AND locktype IN ('relation', 'tuple', 'transactionid', 'advisory')"),
                              {{QStringLiteral(":p"), pid}})
                      .toInt();
        return h;
    }

    // The other workstation saves, prints and approves a stock-out of the same goods.
    StepResult otherWorkstationShipsTheSameGoods(Connection& other)
    {
        Workstation env = Workstation::program();
        env.db = &other;
        env.log = nullptr;
        other.execute(QStringLiteral("SET lock_timeout = '1s'"));
        stock::StockDocument d(stock::OtherStockOutKind::instance(), env);
        d.startNew();
        d.header().StoreID = store;
        d.header().SellMan = QString::fromLatin1(Keeper);
        if (StepResult r = d.putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("3"), QStringLiteral("2"), QString(), {}}); !r)
            return r;
        if (StepResult r = d.save(); !r) return r;
        if (StepResult r = d.print(d.seen()); !r) return r;
        return d.approve();
    }
};

TEST_F(PrintDialogTest, ADialogLeftOpenHoldsNothingAnotherWorkstationWaitsFor)
{
    loginAdmin();
    setParam(SysParam::PrintSeparateFromApproval, 1);   // print and approval apart, as most sites run
    TFrmOutStoreInfo f;
    open(f);
    fillHeader(f);
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("2"));
    trigger(f, "BtnSave");
    const int recnum = f.doc().header().InOutRecnum;
    ASSERT_GT(recnum, 0);

    auto other = otherWorkstation();
    // the server would end a transaction left idle this long; the dialog stays open longer
    db().execute(QStringLiteral("SET idle_in_transaction_session_timeout = '300ms'"));
    bool asked = false;
    Held whileAsked;
    StepResult meanwhile;
    report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        asked = true;
        whileAsked = heldBy(db(), *other);
        EXPECT_FALSE(db().InTransaction());
        meanwhile = otherWorkstationShipsTheSameGoods(*other);
        QThread::msleep(600);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("print-after-wait.pdf")));
        ++prints;
        return true;
    });
    trigger(f, "BtnPrint");
    EXPECT_TRUE(asked);
    EXPECT_EQ(whileAsked.state, QStringLiteral("idle"));
    EXPECT_EQ(whileAsked.locks, 0);
    EXPECT_TRUE(meanwhile.ok()) << meanwhile.message().toStdString();
    // the other workstation's work did not touch this document: it prints
    EXPECT_EQ(flagsOf(recnum) & 2, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT PrintNum FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}}), 1);
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("print-after-wait.pdf"))));
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
    EXPECT_EQ(stockOf(brick), QStringLiteral("97"));   // the other's 3 went out, this one is not approved
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT 1")).isValid());   // the connection outlived the idle limit
}

TEST_F(PrintDialogTest, ADocumentChangedWhileTheDialogWasOpenIsNotPrinted)
{
    loginAdmin();
    TFrmOutStoreInfo f;
    open(f);
    fillHeader(f);
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("2"));
    trigger(f, "BtnSave");
    const int recnum = f.doc().header().InOutRecnum;
    ASSERT_GT(recnum, 0);

    auto other = otherWorkstation();
    report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        // meanwhile the document is saved again on the other workstation
        Workstation env = Workstation::program();
        env.db = other.get();
        env.log = nullptr;
        stock::StockDocument there(stock::OtherStockOutKind::instance(), env);
        EXPECT_TRUE(there.load(recnum));
        there.header().Note = u("改过");
        EXPECT_TRUE(there.save().ok());
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("never.pdf")));
        return true;
    });
    trigger(f, "BtnPrint");
    EXPECT_EQ(messages->last(), doctext::ChangedSinceShown);
    EXPECT_EQ(flagsOf(recnum) & 2, 0);
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("never.pdf"))));
    EXPECT_EQ(f.Note->text(), u("改过"));   // the form shows the document as it stands now

    // a cancelled dialog writes nothing and says nothing
    messages->clear();
    report::setPrintDialogHandler([](QPrinter&, QWidget*) { return false; });
    trigger(f, "BtnPrint");
    EXPECT_TRUE(messages->entries().isEmpty());
    EXPECT_EQ(flagsOf(recnum) & 2, 0);
}

TEST_F(PrintDialogTest, APrinterThatFailsAfterTheStepLeavesTheMarksAndSaysSo)
{
    loginAdmin();
    TFrmOutStoreInfo f;
    open(f);
    fillHeader(f);
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("2"));
    trigger(f, "BtnSave");
    const int recnum = f.doc().header().InOutRecnum;

    // a PDF file in a folder that does not exist: the pages cannot be written
    report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("no-such-folder/x.pdf")));
        return true;
    });
    trigger(f, "BtnPrint");
    EXPECT_TRUE(messages->last().startsWith(doctext::MarkedButNotPrinted)) << messages->last().toStdString();
    EXPECT_TRUE(messages->last().endsWith(doctext::ReprintPrivileged));
    EXPECT_EQ(flagsOf(recnum) & 2, 2);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
}

// A template is the workstation's own when its Report/ holds it, else the one the program
// ships beside itself, so a workstation folder nobody filled prints too; a template found
// nowhere is refused before the print dialog opens, and the document stays unprinted, from
// the document form and from 特权打印 alike.
TEST_F(PrintDialogTest, TemplatesAreTheWorkstationsOwnElseTheShippedOnesAndOneFoundNowhereStopsBeforeTheDialog)
{
    loginAdmin();
    auto printNew = [&](TFrmOutStoreInfo& f) {
        open(f);
        fillHeader(f);
        addOutLine(f, QStringLiteral("B01"), QStringLiteral("1"), QStringLiteral("2"));
        trigger(f, "BtnSave");
        trigger(f, "BtnPrint");
        return f.doc().header().InOutRecnum;
    };
    auto printNum = [&](int recnum) {
        return count(QStringLiteral("SELECT coalesce(PrintNum, 0) FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                     {{QStringLiteral(":r"), recnum}});
    };

    // no Report/ in the workstation folder: the templates the build put beside the program
    QDir(ReportFolder()).removeRecursively();
    SetShippedReportFolder(QStringLiteral(BRIXEL_SHIPPED_REPORT));
    TFrmOutStoreInfo first;
    const int shipped = printNew(first);
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(flagsOf(shipped) & 2, 2);
    EXPECT_TRUE(pdfprobe::text(out.filePath(QStringLiteral("print1.pdf"))).contains(u("其他出库单")));

    // the site's own template, edited into the workstation folder, is the one printed
    report::ReportTemplate own;
    ASSERT_TRUE(own.load(QDir(QStringLiteral(BRIXEL_SHIPPED_REPORT)).filePath(u("其他出库单.brt"))));
    for (report::Band& b : own.bands)
        for (report::ReportObject& o : b.objects)
            if (o.text == u("其他出库单")) o.text = u("本厂自用出库单");
    QDir().mkpath(ReportFolder());
    ASSERT_TRUE(own.save(ReportFilePath(u("其他出库单"))));
    TFrmOutStoreInfo second;
    const int edited = printNew(second);
    EXPECT_EQ(prints, 2);
    EXPECT_EQ(flagsOf(edited) & 2, 2);
    EXPECT_TRUE(pdfprobe::text(out.filePath(QStringLiteral("print2.pdf"))).contains(u("本厂自用出库单")));

    // found nowhere: said before the print dialog is asked, and nothing is marked
    const QString missing = u("找不到打印模板“其他出库单.brt”：本工作站的报表文件夹和程序自带的模板中都没有，没有打印。请与系统管理员联系。");
    QDir(ReportFolder()).removeRecursively();
    SetShippedReportFolder(out.filePath(QStringLiteral("no-templates")));
    TFrmOutStoreInfo third;
    const int unprinted = printNew(third);
    ASSERT_GT(unprinted, 0);
    EXPECT_EQ(prints, 2);   // the print dialog was never asked
    EXPECT_EQ(messages->last(), missing);
    EXPECT_EQ(flagsOf(unprinted) & 2, 0);
    EXPECT_EQ(printNum(unprinted), 0);
    EXPECT_EQ(third.SPState->text(), u("单据状态：单据未打印未审核"));

    TFrmGoodsCodeInoutChaXun query;
    open(query);
    query.InOutNo->setText(first.doc().header().InOutNo);
    ASSERT_TRUE(query.query());
    ASSERT_EQ(query.ADOQuery1->recordCount(), 1);
    messages->clear();
    EXPECT_FALSE(query.reprintRow());
    EXPECT_EQ(prints, 2);
    EXPECT_EQ(messages->last(), missing);
    EXPECT_EQ(printNum(shipped), 1);

    // 保存打印 of a price adjustment, whose save marks it printed: refused before the save
    TFrmStoreTiaojiaInfo adjustment;
    open(adjustment);
    choose(adjustment.CMBStore, store);
    chooseCode(adjustment.CMBSellMan, QString::fromLatin1(Keeper));
    ASSERT_TRUE(adjustment.doc()
                    .putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("100"), QStringLiteral("0.3"), QString(),
                              {{QStringLiteral("InSalePrice"), QStringLiteral("0.4")}}})
                    .ok());
    trigger(adjustment, "BtnSavePrint");
    EXPECT_EQ(messages->last(), u("找不到打印模板“调价单.brt”：本工作站的报表文件夹和程序自带的模板中都没有，没有打印。请与系统管理员联系。"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 5")), 0);
    EXPECT_TRUE(adjustment.isEditing());
}

TEST_F(PrintDialogTest, TheFormIsBusyWhileItPrintsNotWhileTheOperatorChoosesAndNotAfterAFailure)
{
    loginAdmin();
    TFrmOutStoreInfo f;
    open(f);
    fillHeader(f);
    addOutLine(f, QStringLiteral("B01"), QStringLiteral("5"), QStringLiteral("2"));
    trigger(f, "BtnSave");
    ASSERT_GT(f.doc().header().InOutRecnum, 0);

    auto shape = [] { return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor; };
    QVector<Qt::CursorShape> working;   // at every page the work told of
    const WorkProgress::Watcher previousWatcher =
        WorkProgress::setWatcher([&](WorkProgress&, int, int) { working << shape(); });

    // the preview: laid out under the busy cursor, read under the normal one
    Qt::CursorShape whileReading = Qt::WaitCursor;
    testsupport::ModalScript script;
    script.then([&](QDialog*) {
        whileReading = shape();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(f.previewDocument());   // the handler of the forms that offer 预览
    EXPECT_EQ(script.seen(), QStringList{QStringLiteral("ReportPreview")});
    EXPECT_EQ(whileReading, Qt::ArrowCursor);
    ASSERT_FALSE(working.isEmpty());
    EXPECT_EQ(working.count(Qt::WaitCursor), working.size());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // the print: the printer chosen under the normal cursor; then the step and the pages,
    // which a printer that fails ends with the box, and the cursor back
    working.clear();
    Qt::CursorShape whileChoosing = Qt::WaitCursor;
    report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        whileChoosing = shape();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("no-such-folder/x.pdf")));
        return true;
    });
    trigger(f, "BtnPrint");
    EXPECT_EQ(whileChoosing, Qt::ArrowCursor);
    EXPECT_TRUE(messages->last().startsWith(doctext::MarkedButNotPrinted)) << messages->last().toStdString();
    ASSERT_FALSE(working.isEmpty());
    EXPECT_EQ(working.count(Qt::WaitCursor), working.size());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    WorkProgress::setWatcher(previousWatcher);
}
