// The sales outbound document on the stock-document engine: what its save writes (sales
// columns, list price and discount, cost, both salesmen's commissions), its refusals in the
// order of the form, print and approval under the system parameters that move them with
// the rows each writes, the receipt form asked for once the step has committed, the import of an
// approved order, the locks of customer and member, the batch discount, and the approval
// form with its approval in place.
#include "SalesFixture.h"

#include "Launchers.h"
#include "SalesApproval.h"

using namespace sales;

namespace {

// The fixture adds to the base one what these tests share: two departments and two goods, created
// afresh for each test. The tests steer the documents through the base fixture's params and
// deniedRights, often changing them while a document is already open, and then read the stored
// rows back to see what a step wrote.
class SalesDocumentTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        addDepartments({3, 4});   // the documents' departments
        brick = addGoods(QStringLiteral("B01"));
        tile = addGoods(QStringLiteral("T01"));
    }
    // The column name is spliced into the text because SQL cannot bind an identifier, while the
    // two values are bound. The row is found by document and goods, so the answer is definite only
    // while a document holds each goods once. Give a test with two lines of the same goods another
    // way to tell them apart.
    QVariant lineValue(int recnum, int goods, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND GoodsCode = :g")
                          .arg(QLatin1String(column)),
                      {{QStringLiteral(":r"), recnum}, {QStringLiteral(":g"), goods}});
    }
    Currency lineMoney(int recnum, int goods, const char* column) { return Currency::fromVariant(lineValue(recnum, goods, column)); }
    // RETURNING hands back the generated CustomID, which a test can compare with the sale's
    // CustomID column. The name is built from the code, so HY001 becomes 会员HY001, and the address
    // is the same for each member; takeMember is checked against both.
    int addMember(const QString& code, int flag = 0)
    {
        return scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, CustomAdder, CustomFlag)"
                                     " VALUES (:c, :n, '13800000000', :a, :f) RETURNING CustomID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), u("会员") + code}, {QStringLiteral(":a"), u("东关路1号")},
                       {QStringLiteral(":f"), flag}})
            .toInt();
    }
    // The numeric GoodsCode of each goods, as the database rows hold it. Lines are entered by the
    // text codes B01 and T01, so queries need these numbers while saleLine needs the texts. SetUp
    // fills them before a test body runs.
    int brick = 0, tile = 0;
};

TEST_F(SalesDocumentTest, SaveWritesTheSalesColumnsTheCostAndBothCommissions)
{
    // The receiving prices 5 and 3 matter here: they come back below as the CBPrice of the two
    // sale lines, whatever the selling price is.
    receive(Store, brick, "100", "5");
    receive(Store, tile, "50", "3");
    auto o = approvedOrder("20");
    const int member = addMember(QStringLiteral("HY001"));
    params[int(SysParam::CommissionMode)] = 3;   // each salesman's own rate, of half the price when there are two

    auto d = newSale();
    stock::StockHeader& h = d->header();
    h.DepartID = 3;
    h.setExtra(salescol::SellMan2, QStringLiteral("0102"));
    // The number must belong to an approved sales order, or the save refuses; that is why the
    // order was made with approvedOrder.
    h.setExtra(salescol::OldInOutNo, o->header().InOutNo);
    h.setExtra(salescol::Introducer, u("老王"));
    h.setExtra(salescol::YewuFlag, 1);
    h.setExtra(salescol::SonghuoDate, QDateTime(QDate(2024, 3, 8), QTime(14, 30)));
    h.setExtra(salescol::Invoice, QStringLiteral("FP-0001"));
    // Taking a member also fills the header's name and address from the member's row, which the
    // next two checks read before anything is saved.
    EXPECT_TRUE(d->takeMember(QStringLiteral("HY001")));
    EXPECT_EQ(h.UserName, u("会员HY001"));
    EXPECT_EQ(h.UserAddress, u("东关路1号"));
    // The figures agree with each other: list price 8 times discount 0.9 gives the price 7.2.
    saleLine(*d, QStringLiteral("B01"), "10", "7.2", "8", "0.9");
    saleLine(*d, QStringLiteral("T01"), "2", "3");   // no list price given: the price, discount 1
    expectDone(d->save());

    const int r = d->header().InOutRecnum;
    const QString no = d->header().InOutNo;
    EXPECT_EQ(no, QStringLiteral("XSD00000001"));
    EXPECT_EQ(sale(r, "InOutType").toInt(), 16);
    // The flags grow with the steps: 1 after a save, 3 once printed, 7 once approved. Print thus
    // adds 2 and approval adds 4, and later tests read the state of a document from these sums.
    EXPECT_EQ(sale(r, "InOutFlags").toInt(), 1);
    EXPECT_EQ(sale(r, "ClientID").toInt(), Client);
    EXPECT_EQ(sale(r, "DepartID").toInt(), 3);
    EXPECT_EQ(sale(r, "SellMan2").toString(), QStringLiteral("0102"));
    EXPECT_EQ(sale(r, "OldInOutNo").toString(), o->header().InOutNo);
    EXPECT_EQ(sale(r, "Introducer").toString(), u("老王"));
    EXPECT_EQ(sale(r, "YewuFlag").toInt(), 1);
    EXPECT_EQ(sale(r, "SonghuoDate").toDateTime(), QDateTime(QDate(2024, 3, 8), QTime(14, 30)));
    EXPECT_EQ(sale(r, "CustomID").toInt(), member);
    EXPECT_EQ(sale(r, "CustomCode").toString(), QStringLiteral("HY001"));
    EXPECT_EQ(sale(r, "Invoice").toString(), QStringLiteral("FP-0001"));
    // 10 × 7.2 + 2 × 3 = 78.
    EXPECT_EQ(Currency::fromVariant(sale(r, "DJMoneys")), money("78"));
    EXPECT_EQ(Currency::fromVariant(sale(r, "ReceMoneys")), money("78"));   // nothing typed: the total
    EXPECT_EQ(lineMoney(r, brick, "OldSalePrice"), money("8"));
    EXPECT_EQ(lineMoney(r, brick, "Discount"), money("0.9"));
    EXPECT_EQ(lineMoney(r, tile, "OldSalePrice"), money("3"));
    EXPECT_EQ(lineMoney(r, tile, "Discount"), money("1"));
    EXPECT_EQ(lineMoney(r, brick, "CBPrice"), money("5"));
    EXPECT_EQ(lineMoney(r, tile, "CBPrice"), money("3"));
    // half of 7.2 at 2 % and 3.5 %, half of 3 likewise
    EXPECT_EQ(lineMoney(r, brick, "TcMoney"), money("0.072"));
    // Half of 7.2 is 3.6, which gives 0.072 at 2 % and 0.126 at 3.5 %; half of 3 is 1.5, which
    // gives 0.03 and 0.0525. The amounts are per piece: the quantities 10 and 2 do not enter into
    // them.
    EXPECT_EQ(lineMoney(r, brick, "TcMoney2"), money("0.126"));
    EXPECT_EQ(lineMoney(r, tile, "TcMoney"), money("0.03"));
    EXPECT_EQ(lineMoney(r, tile, "TcMoney2"), money("0.0525"));
    EXPECT_EQ(logged(u("销售单号：") + no, u("销售单")), 1);

    // loaded again, the form gets every column back
    SalesDocument again(env());
    ASSERT_TRUE(again.load(r));
    EXPECT_EQ(again.header().extra(salescol::SellMan2).toString(), QStringLiteral("0102"));
    EXPECT_EQ(again.header().extra(salescol::CustomCode).toString(), QStringLiteral("HY001"));
    // Loading also restores the remembered member and the customer the lines were priced for, the
    // two values that the customer and member locks compare against.
    EXPECT_EQ(again.rememberedMember(), QStringLiteral("HY001"));
    EXPECT_EQ(again.pricedForCustomer(), Client);
    EXPECT_EQ(Currency::fromVariant(again.lines().value(0, salescol::OldSalePrice)), money("8"));
    EXPECT_EQ(Currency::fromVariant(again.lines().value(0, salescol::Discount)), money("0.9"));

    // re-saved with one salesman, no delivery, an unknown member and a typed amount received:
    // the commission comes from the settings (a customer's rate, else the goods' per piece)
    params[int(SysParam::CommissionMode)] = 0;
    // SetValue is a percentage: 5 % of 7.2 gives the 0.36 expected below. Only the brick gets such
    // a row, so the tile falls through to its TichengFee of 0.5 and one save covers both sources.
    sql(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, SetValue) VALUES (2, :c, :g, 5)"),
        {{QStringLiteral(":c"), Client}, {QStringLiteral(":g"), brick}});
    sql(QStringLiteral("UPDATE GoodsInfoList SET TichengFee = 0.5 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), tile}});
    // A second salesman of nothing but spaces counts as none: the column becomes NULL and the
    // first salesman gets the commission undivided.
    again.header().setExtra(salescol::SellMan2, QStringLiteral("  "));
    // Nothing here clears the delivery date itself. The NULL checked below shows that the save
    // drops the date once the flag is 0.
    again.header().setExtra(salescol::YewuFlag, 0);
    // A failed lookup also lets go of the member taken earlier, so the save writes NULL to
    // CustomID and CustomCode instead of keeping HY001.
    EXPECT_FALSE(again.takeMember(QStringLiteral("NOBODY")));
    // A typed zero is an amount in its own right. Only an absent value is replaced by the
    // document's total, as in the first save, so the two cases must stay distinct.
    again.header().setExtra(salescol::ReceMoneys, money("0").toVariant());
    expectDone(again.save());
    EXPECT_TRUE(sale(r, "SellMan2").isNull());
    EXPECT_EQ(sale(r, "YewuFlag").toInt(), 0);
    EXPECT_TRUE(sale(r, "SonghuoDate").isNull());
    EXPECT_TRUE(sale(r, "CustomID").isNull());
    EXPECT_TRUE(sale(r, "CustomCode").isNull());
    EXPECT_EQ(Currency::fromVariant(sale(r, "ReceMoneys")), money("0"));
    EXPECT_EQ(lineMoney(r, brick, "TcMoney"), money("0.36"));   // 5 % of 7.2
    EXPECT_EQ(lineMoney(r, brick, "TcMoney2"), money("0"));
    EXPECT_EQ(lineMoney(r, tile, "TcMoney"), money("0.5"));
    // Saving again replaces the lines: two rows remain, where appending would leave four.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), r}}), 2);
    EXPECT_EQ(differences(), 0);
}

TEST_F(SalesDocumentTest, CommissionModesSplitBetweenTheSalesmen)
{
    receive(Store, brick, "100");
    // The goods' fee of 0.3 and the customer's rate of 10 % are both present throughout, so each
    // expected amount also shows which source the mode chose.
    sql(QStringLiteral("UPDATE GoodsInfoList SET TichengFee = 0.3"));
    sql(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, SetValue) VALUES (2, :c, :g, 10)"),
        {{QStringLiteral(":c"), Client}, {QStringLiteral(":g"), brick}});
    // One row per setting: the mode, the two salesmen, and the commissions expected in TcMoney and
    // TcMoney2. An empty second code means that there is no second salesman.
    struct Case {
        int mode;
        const char* first;
        const char* second;
        const char *tc, *tc2;
    };
    // In mode 0 the customer's rate wins over the goods' fee: 8.1 × 10 % = 0.81, or 0.405 each for
    // two. Mode 2 takes the fee of 0.3 although the customer's rate exists. In the last row 4.05 ×
    // 3.5 % = 0.14175, which is stored with four decimals as 0.1418.
    const Case cases[] = {
        {0, "0101", "", "0.81", "0"},             // the customer's 10 % of 8.1
        {0, "0101", "0102", "0.405", "0.405"},    // split evenly
        {1, "0101", "0102", "0.405", "0.405"},
        {2, "0101", "", "0.3", "0"},              // the goods' commission per piece
        {9, "0101", "0102", "0", "0"},            // a mode the settings do not know
        {3, "0101", "", "0.162", "0"},            // 2 % of the whole price
        {3, "0101", "0102", "0.081", "0.1418"},   // 2 % and 3.5 % of half the price (4.05)
    };
    for (const Case& c : cases) {
        // The trace names the row, since a failure inside the loop would otherwise show only the
        // line of the check.
        SCOPED_TRACE(testing::Message() << "45=" << c.mode << " " << c.first << "/" << c.second);
        params[int(SysParam::CommissionMode)] = c.mode;
        auto d = newSale();
        d->header().SellMan = QString::fromLatin1(c.first);
        d->header().setExtra(salescol::SellMan2, QString::fromLatin1(c.second));
        saleLine(*d, QStringLiteral("B01"), "1", "8.1");
        expectDone(d->save());
        EXPECT_EQ(lineMoney(d->header().InOutRecnum, brick, "TcMoney"), money(c.tc));
        EXPECT_EQ(lineMoney(d->header().InOutRecnum, brick, "TcMoney2"), money(c.tc2));
    }
}

TEST_F(SalesDocumentTest, SaveRefusesInTheOrderOfTheForm)
{
    // The document is built directly because newSale returns one that already passes these header
    // checks. Each step below fills in just the field the last message asked for, so the next
    // message proves the order of the checks.
    auto d = std::make_unique<SalesDocument>(env());
    d->startNew();
    EXPECT_EQ(d->save().message(), stocktext::NoWarehouse);
    d->header().StoreID = Store;
    EXPECT_EQ(d->save().message(), salestext::NoSalesman);
    // A refused save changes nothing that the next one would trip over, so calling it again gives
    // the same refusal and its focus can be read.
    EXPECT_EQ(d->save().focus(), QStringLiteral("CMBSellMan"));
    d->header().SellMan = QStringLiteral("0101");
    EXPECT_EQ(d->save().message(), salestext::NoSalesCustomer);
    EXPECT_EQ(d->save().focus(), QStringLiteral("CMBClientID"));
    d->header().ClientID = Client;
    EXPECT_EQ(d->save().message(), stocktext::NoLines);

    // the line dialog's list price and discount
    EXPECT_EQ(d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("1"), QStringLiteral("8"), QString(),
                          {{salescol::Discount, QStringLiteral("99999999999")}}})
                  .message(),
              salestext::WrongDiscount);
    EXPECT_EQ(d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("1"), QStringLiteral("8"), QString(),
                          {{salescol::OldSalePrice, QStringLiteral("-99999999999")}}})
                  .message(),
              salestext::WrongListPrice);
    // a line's money and the amount received keep the bound of every amount
    const StepResult beyond = d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("100000"), QStringLiteral("99999999"), QString(), {}});
    // 100000 × 99999999 is 9,999,999,900,000, beyond the bound of 1,000,000,000,000, so it is the
    // product that is refused. The focus goes to the quantity box.
    EXPECT_EQ(beyond.message(), stocktext::MoneyOutOfRange);
    EXPECT_EQ(beyond.focus(), QStringLiteral("EDAmount"));
    // The refused lines have left no record behind. The NoLines check and the quantities used
    // further down depend on that.
    EXPECT_EQ(d->lines().recordCount(), 0);
    // texts that are no amounts are refused by their boxes, never taken for a discount of 1 or
    // the price; empty ones are those
    const std::pair<QString, QString> typed[] = {{QStringLiteral("-"), QString()}, {QStringLiteral("9e-1"), QString()},
                                                 {QString(), QStringLiteral(".")}, {QString(), u("８")}};
    for (const auto& [discount, list] : typed) {
        const StepResult r = d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("4"), QStringLiteral("8"), QString(),
                                         {{salescol::Discount, discount}, {salescol::OldSalePrice, list}}});
        // Each pair has text in just one of its two boxes, so an empty discount means that the
        // list price is the one to be refused. Among the texts are 9e-1, which a general number
        // parser would read as 0.9, and a full-width digit.
        EXPECT_EQ(r.message(), discount.isEmpty() ? salestext::WrongListPrice : salestext::WrongDiscount) << discount.toStdString();
    }
    EXPECT_EQ(d->lines().recordCount(), 0);
    // A discount box holding only a space counts as empty, just like the list price without any
    // text. The line of 4 pieces entered here is the one the stock test below works with.
    ASSERT_TRUE(d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("4"), QStringLiteral("8"), QString(),
                            {{salescol::Discount, QStringLiteral(" ")}, {salescol::OldSalePrice, QString()}}})
                    .ok());
    EXPECT_EQ(Currency::fromVariant(d->lines().value(0, salescol::Discount)), money("1"));
    EXPECT_EQ(Currency::fromVariant(d->lines().value(0, salescol::OldSalePrice)), money("8"));

    // The limit itself is already refused, so the bound is exclusive, as the message says.
    d->header().setExtra(salescol::ReceMoneys, Currency::amountLimit().toVariant());
    EXPECT_EQ(d->save().message(), u("实收金额超出范围（金额的绝对值须小于1,000,000,000,000）！"));
    EXPECT_EQ(d->save().focus(), QStringLiteral("ReceMoneys"));
    // Back to no value, not to zero: the amount check no longer stands in the way and the save
    // takes the total again.
    d->header().setExtra(salescol::ReceMoneys, QVariant());

    // the stock test: current − held − quantity; goods that may go negative pass at save
    receive(Store, brick, "5");
    // An empty message means success. This saved sale now holds 4 of the 5 bricks although nothing
    // has left the stock yet.
    EXPECT_EQ(d->save().message(), QString());
    auto second = newSale();
    // Current 5, less 4 held by the first sale, less these 2, gives -1, so the save is refused.
    // Without counting the held quantity, 5 - 2 = 3 would pass.
    saleLine(*second, QStringLiteral("B01"), "2");
    EXPECT_EQ(second->save().message(), stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtSave);
    sql(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 2 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), brick}});
    expectDone(second->save());

    // the source order must be an approved sales order
    auto open = newOrder();
    orderLine(*open, QStringLiteral("B01"), "5");
    expectDone(open->save());
    expectDone(open->print());
    // At this point the order is saved and printed but not approved, and that is not enough for
    // the sale to name it. After the approval below, the same number is accepted.
    d->header().setExtra(salescol::OldInOutNo, open->header().InOutNo);
    EXPECT_EQ(d->save().message(), salestext::NoApprovedOrder);
    EXPECT_EQ(d->save().focus(), QStringLiteral("OldInOutNo"));
    d->header().setExtra(salescol::OldInOutNo, QStringLiteral("CGJH00000001"));
    EXPECT_EQ(d->save().message(), salestext::NoApprovedOrder);
    expectDone(open->approve());
    d->header().setExtra(salescol::OldInOutNo, open->header().InOutNo);
    expectDone(d->save());

    // printed: changed only through the privileged edit
    expectDone(d->print());
    EXPECT_EQ(d->save().message(), stocktext::PrintedNoChange);
    EXPECT_EQ(differences(), 0);
}

TEST_F(SalesDocumentTest, PrintAndApprovalUnderTheParameters)
{
    // The fields named p with a number are the system parameters of that number, in the order they
    // are assigned below. The rest are expectations: flags, count of ledger postings and shipped
    // quantity of the order, first after print and then at the end.
    struct Case {
        int p27, p28, p30, p31, p34;
        int flagsAfterPrint;
        int postedAtPrint;
        const char* shippedAtPrint;
        QString approveAnswer;   // empty: approval succeeds
        int postedAtEnd;
        const char* shippedAtEnd;
    };
    // Parameters 28 and 31 choose the moment in the same way: 0 acts at print, 1 at approval, 2
    // not at all. With 27 = 0 the print approves as well, so the flags go straight to 7 and moment
    // 1 also falls at print. Second row: nothing posted or shipped at print, then one posting and
    // 10 shipped after approval. Last row: 28 = 2 leaves the ledger empty, yet the order still
    // counts 10 shipped.
    const Case cases[] = {
        {1, 0, 0, 0, 0, 3, 1, "10", QString(), 1, "10"},
        {1, 1, 0, 1, 2, 3, 0, "0", QString(), 1, "10"},
        {1, 0, 0, 1, 1, 3, 1, "0", QString(), 1, "10"},
        {1, 1, 0, 0, 0, 3, 0, "10", QString(), 1, "10"},
        {1, 2, 0, 2, 0, 3, 0, "0", QString(), 0, "0"},
        {0, 0, 0, 0, 1, 7, 1, "10", stocktext::AlreadyApproved, 1, "10"},
        {0, 1, 0, 1, 2, 7, 1, "10", stocktext::AlreadyApproved, 1, "10"},
        {0, 2, 1, 1, 0, 7, 0, "10", stocktext::AlreadyApproved, 0, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "27=" << c.p27 << " 28=" << c.p28 << " 30=" << c.p30 << " 31=" << c.p31 << " 34=" << c.p34);
        params[int(SysParam::PrintSeparateFromApproval)] = c.p27;
        params[int(SysParam::LedgerPostingMoment)] = c.p28;
        params[int(SysParam::NegativeStockAllowed)] = c.p30;
        params[int(SysParam::OrderQuantityMoment)] = c.p31;
        params[int(SysParam::SalesReceiptFormMoment)] = c.p34;
        // Each pass receives the 10 pieces that it later ships, so the stock does not run down
        // from one row of the table to the next and the stock test passes.
        receive(Store, brick, "10");
        auto o = approvedOrder("10");
        auto d = newSale();
        d->header().setExtra(salescol::OldInOutNo, o->header().InOutNo);
        saleLine(*d, QStringLiteral("B01"), "10", "7.5");
        expectDone(d->save());
        const int r = d->header().InOutRecnum;
        const QString no = d->header().InOutNo;
        // Taken before the print, because with 27 = 0 it is already the print that takes the goods
        // out. The later check wants exactly 10 less, so a second deduction by the refused
        // approval would show.
        const Currency before = stockOf(Store, brick);

        expectDone(d->print());
        EXPECT_EQ(sale(r, "InOutFlags").toInt(), c.flagsAfterPrint);
        EXPECT_EQ(sale(r, "PrintNum").toInt(), 1);
        EXPECT_EQ(postings(no), c.postedAtPrint);
        EXPECT_EQ(shipped(o->header().OrderRecnum), money(c.shippedAtPrint));
        EXPECT_EQ(logged(u("打印销售单号：") + no, u("销售单")), 1);
        EXPECT_EQ(logged(u("挂账销售单号：") + no), c.postedAtPrint);
        // An ordinary print works once; printing again needs privilegedPrint, used further down.
        EXPECT_EQ(d->print().message(), stocktext::PrintedOnlyPrivileged);

        EXPECT_EQ(d->approve().message(), c.approveAnswer);
        EXPECT_EQ(sale(r, "InOutFlags").toInt(), 7);
        // The approval log row is expected in both branches: when a print approves, it writes this
        // row as well, and the refused approval after it adds no second one.
        EXPECT_EQ(logged(u("审核销售单号：") + no, u("销售单")), 1);
        EXPECT_EQ(stockOf(Store, brick), before - money("10"));
        // once per document, whatever comes after
        EXPECT_EQ(d->approve().message(), stocktext::AlreadyApproved);
        // The privileged print of an approved document must not post or ship again. The counts
        // after it would otherwise be 2 postings or 20 shipped.
        expectDone(d->privilegedPrint());
        EXPECT_EQ(postings(no), c.postedAtEnd);
        EXPECT_EQ(shipped(o->header().OrderRecnum), money(c.shippedAtEnd));
        // 10 × 7.5 = 75. The amount is read only where a posting is expected, because with
        // parameter 28 = 2 there is no ClientYewu row to read.
        if (c.postedAtEnd)
            EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT YwMoney FROM ClientYewu WHERE DanCode = :n"),
                                                   {{QStringLiteral(":n"), no}})),
                      money("75"));
    }

    // the approval stock test covers every line, also goods that may go negative at save;
    // parameter 30 = 1 switches it off
    params = {{int(SysParam::PrintSeparateFromApproval), 0}, {int(SysParam::LedgerPostingMoment), 0},
            {int(SysParam::NegativeStockAllowed), 0}, {int(SysParam::OrderQuantityMoment), 0},
            {int(SysParam::SeparateApprovalStep), 1}, {int(SysParam::SalesReceiptFormMoment), 0},
            {int(SysParam::CommissionMode), 0}};
    // No tile was received in this test, so selling 3 leads to -3. The goods' flag lets the save
    // pass, which leaves the refusal to the approval stock test.
    sql(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 2 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), tile}});
    auto d = newSale();
    saleLine(*d, QStringLiteral("T01"), "3");
    expectDone(d->save());
    EXPECT_EQ(d->print().message(), stocktext::GoodsPrefix + u("T01/T01砖") + stocktext::NegativeAtApproval);
    // The refused print leaves nothing half done: the flags stay at 1 and there is no posting,
    // although parameter 28 = 0 would post at print.
    EXPECT_EQ(sale(d->header().InOutRecnum, "InOutFlags").toInt(), 1);
    EXPECT_EQ(postings(d->header().InOutNo), 0);
    // The parameter is read when a step runs, not when the document is opened: the same document
    // now prints without the stock test, which moves to the approval.
    params[int(SysParam::PrintSeparateFromApproval)] = 1;
    expectDone(d->print());
    EXPECT_EQ(d->approve().message(), stocktext::GoodsPrefix + u("T01/T01砖") + stocktext::NegativeAtApproval);
    params[int(SysParam::NegativeStockAllowed)] = 1;
    expectDone(d->approve());
    EXPECT_EQ(stockOf(Store, tile), money("-3"));
    EXPECT_EQ(differences(), 0);
}

TEST_F(SalesDocumentTest, TheReceiptFormIsAskedForOnlyOnceTheStepHasCommitted)
{
    // the steps never open the accounts' receipt form themselves: they name it, and the
    // form opens it after the commit, in a transaction of its own
    const FollowUp receiptOf{QStringLiteral("ShowSalesReceipt"), {}};
    // Gives the arguments if there is exactly one follow-up and it is for the right launcher.
    // Otherwise it gives a list holding "none", which equals no expected arguments, so a missing
    // or surplus request fails the comparison. Calling it takes the follow-ups away from the
    // document.
    auto asked = [&receiptOf](sales::SalesDocument& d) {
        const QVector<FollowUp> f = d.takeFollowUps();
        return f.size() == 1 && f[0].launcher == receiptOf.launcher ? f[0].args : QVariantList{QStringLiteral("none")};
    };
    receive(Store, brick, "100");

    // 34 = 1: at print; a refused print asks for nothing
    params[int(SysParam::SalesReceiptFormMoment)] = 1;
    auto d = newSale();
    saleLine(*d, QStringLiteral("B01"), "1");
    expectDone(d->save());
    EXPECT_TRUE(d->takeFollowUps().isEmpty());
    // Denying the right makes the print fail while parameter 34 asks for the form at print, so a
    // request made before the step is certain to succeed would show up here.
    deniedRights = {int(Right::SalesOutboundPrint)};
    EXPECT_EQ(d->print().message(), stocktext::NoRightPrint);
    EXPECT_TRUE(d->takeFollowUps().isEmpty());
    deniedRights.clear();
    expectDone(d->print());
    // The request is handed over when no transaction is open any more, so the receipt form can
    // start its own.
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(asked(*d), QVariantList({d->header().InOutRecnum, 12, QString(), 0}));
    EXPECT_TRUE(d->takeFollowUps().isEmpty());   // taken once
    expectDone(d->approve());
    EXPECT_TRUE(d->takeFollowUps().isEmpty());

    // 34 = 2: at the approval (or a print that approves)
    params[int(SysParam::SalesReceiptFormMoment)] = 2;
    auto e = newSale();
    saleLine(*e, QStringLiteral("B01"), "1");
    expectDone(e->save());
    expectDone(e->print());
    // Print and approval are separate steps here, so a moment of 2 has not come yet at print. A
    // print that approved would already have asked for the form.
    EXPECT_TRUE(e->takeFollowUps().isEmpty());
    expectDone(e->approve());
    EXPECT_EQ(asked(*e), QVariantList({e->header().InOutRecnum, 12, QString(), 0}));

    // the approval form asks none for a part of a batch split
    auto part = newSale();
    saleLine(*part, QStringLiteral("B01"), "1");
    expectDone(part->save());
    expectDone(part->print());
    // Only the suffix on the number turns this sale into a part of a split, so the number is what
    // the approval form goes by. Parameter 34 is still 2, which would otherwise ask for the
    // receipt form at this approval.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutNo = InOutNo || '-1' WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), part->header().InOutRecnum}});
    SalesApproval approval(env());
    expectDone(approval.approve(part->header().InOutRecnum, listed(part->header().InOutRecnum)));
    EXPECT_TRUE(approval.takeFollowUps().isEmpty());
}

TEST_F(SalesDocumentTest, AnApprovedOrderIsImportedByParameter23)
{
    auto o = newOrder();
    o->header().DepartID = 4;
    o->header().Note = u("订单备注");
    o->header().UserName = u("张三");
    o->header().UserTele = QStringLiteral("0531-1");
    orderLine(*o, QStringLiteral("B01"), "10", "7");
    orderLine(*o, QStringLiteral("T01"), "5", "2.5", u("半成品"));
    expectDone(o->save());
    expectDone(o->print());

    auto d = std::make_unique<SalesDocument>(env());
    d->startNew();
    EXPECT_EQ(d->findImportableOrder(o->header().InOutNo).message(), salestext::NoApprovedOrder);
    // An empty number gets the same refusal as an unapproved order; it does not match some
    // arbitrary order.
    EXPECT_EQ(d->findImportableOrder(QString()).message(), salestext::NoApprovedOrder);
    expectDone(o->approve());
    // Marks 4 of the 10 bricks and all 5 tiles as shipped, which leaves 6 and 0 open. A finished
    // line beside an unfinished one is what sets the import modes apart.
    sql(QStringLiteral("UPDATE OrderInOutDetail SET FHAmount = CASE WHEN GoodsCode = :b THEN 4 ELSE 5 END WHERE OrderRecnum = :r"),
        {{QStringLiteral(":b"), brick}, {QStringLiteral(":r"), o->header().OrderRecnum}});
    const Result<int> order = d->findImportableOrder(o->header().InOutNo);
    expectDone(order.refusal());
    // The fallback 0 keeps the test going when nothing was found; the comparison below then fails
    // instead of an empty result being read.
    const int found = order.valueOr(0);
    EXPECT_EQ(found, o->header().OrderRecnum);

    struct Case {
        int p23;
        QStringList quantities;   // per imported line
    };
    // Mode 0 brings in what is still open and leaves out finished lines: 10 - 4 = 6 and no tile.
    // Mode 1 brings in the ordered quantities, 10 and 5, whatever has been shipped. Mode 2 brings
    // in the open quantities but keeps the finished line with 0.
    const Case cases[] = {{0, {QStringLiteral("6")}}, {1, {QStringLiteral("10"), QStringLiteral("5")}},
                          {2, {QStringLiteral("6"), QStringLiteral("0")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p23);
        params[int(SysParam::OrderImportQuantities)] = c.p23;
        d->startNew();
        d->importOrder(found, true);
        const stock::StockHeader& h = d->header();
        EXPECT_EQ(h.StoreID, Store);
        EXPECT_EQ(h.ClientID, Client);
        EXPECT_EQ(h.DepartID, 4);
        EXPECT_EQ(h.SellMan, QStringLiteral("0101"));
        EXPECT_EQ(h.Note, u("订单备注"));
        EXPECT_EQ(h.UserName, u("张三"));
        EXPECT_EQ(h.extra(salescol::OldInOutNo).toString(), o->header().InOutNo);
        // Asserted, not merely expected, because the loop below reads the lines by index.
        ASSERT_EQ(d->lines().recordCount(), c.quantities.size());
        for (int i = 0; i < c.quantities.size(); ++i)
            EXPECT_EQ(Currency::fromVariant(d->lines().value(i, QStringLiteral("Amount"))), money(c.quantities[i].toLatin1().constData()));
        EXPECT_EQ(d->lines().value(0, QStringLiteral("SelfCode")).toString(), QStringLiteral("B01"));
        EXPECT_EQ(Currency::fromVariant(d->lines().value(0, QStringLiteral("SalePrice"))), money("7"));
        // An imported line starts with the order's price as its list price and a discount of 1, so
        // price, list price and discount agree from the outset.
        EXPECT_EQ(Currency::fromVariant(d->lines().value(0, salescol::OldSalePrice)), money("7"));
        EXPECT_EQ(Currency::fromVariant(d->lines().value(0, salescol::Discount)), money("1"));
        // The import also records the customer as the one the lines were priced for, so the
        // customer lock takes hold as it does for lines typed by hand.
        EXPECT_EQ(d->pricedForCustomer(), Client);
    }
    // kept lines stay before the imported ones
    params[int(SysParam::OrderImportQuantities)] = 0;
    d->startNew();
    d->header().StoreID = Store;
    saleLine(*d, QStringLiteral("T01"), "1");
    d->importOrder(found, false);
    ASSERT_EQ(d->lines().recordCount(), 2);
    EXPECT_EQ(d->lines().value(0, QStringLiteral("SelfCode")).toString(), QStringLiteral("T01"));
    EXPECT_EQ(d->totals().money, money("50"));   // 8 + 6 × 7
}

TEST_F(SalesDocumentTest, CustomerAndMemberLocksAndTheBatchDiscount)
{
    addMember(QStringLiteral("HY001"));
    addMember(QStringLiteral("HY002"));
    auto d = newSale();
    // without lines anything may change
    expectDone(d->checkCustomerChange(Client + 1));
    expectDone(d->checkMemberChange(QStringLiteral("HY001")));
    expectDone(d->checkMemberChange(QStringLiteral("HY002")));
    // A member change that is accepted is remembered at once, so the second one replaces HY001.
    // This value is the one later changes are compared with.
    EXPECT_EQ(d->rememberedMember(), QStringLiteral("HY002"));

    saleLine(*d, QStringLiteral("B01"), "2", "9", "10", "0.9");
    saleLine(*d, QStringLiteral("T01"), "1", "4");
    // Having lines ties the document to the customer they were priced for. Choosing that same
    // customer again still passes; only a different one is refused.
    EXPECT_EQ(d->pricedForCustomer(), Client);
    expectDone(d->checkCustomerChange(Client));
    EXPECT_EQ(d->checkCustomerChange(Client + 1).message(), salestext::CustomerLocked);
    EXPECT_EQ(d->checkMemberChange(QStringLiteral("HY001")).message(), salestext::MemberLocked);
    // A refused change must leave the remembered member alone, or the next attempt with HY001
    // would look like no change and pass.
    EXPECT_EQ(d->rememberedMember(), QStringLiteral("HY002"));
    params[int(SysParam::SalesLocksMember)] = 0;
    expectDone(d->checkMemberChange(QStringLiteral("HY001")));
    params[int(SysParam::SalesLocksMember)] = 1;

    // Text that is no number is refused as a whole and the lines keep their prices: 2 × 9 + 4 =
    // 22.
    EXPECT_FALSE(d->applyBatchDiscount(QStringLiteral("九折")));
    EXPECT_EQ(d->totals().money, money("22"));
    // The discount is applied to the list price, not to the present price: 10 × 0.85 = 8.5, where
    // 9 × 0.85 would give 7.65. It replaces the earlier 0.9 and does not multiply with it. The
    // total is 2 × 8.5 + 3.4 = 20.4.
    EXPECT_TRUE(d->applyBatchDiscount(QStringLiteral("0.85")));
    EXPECT_EQ(Currency::fromVariant(d->lines().value(0, QStringLiteral("SalePrice"))), money("8.5"));
    EXPECT_EQ(Currency::fromVariant(d->lines().value(1, QStringLiteral("SalePrice"))), money("3.4"));
    EXPECT_EQ(Currency::fromVariant(d->lines().value(1, salescol::Discount)), money("0.85"));
    EXPECT_EQ(d->totals().money, money("20.4"));

    // the lock goes with the lines
    d->clearLines();
    expectDone(d->checkCustomerChange(Client + 1));
    d->startNew();
    // A new document starts with no priced customer, shown as 0, and no remembered member, so
    // nothing of the last document's locks carries over.
    EXPECT_EQ(d->pricedForCustomer(), 0);
    EXPECT_TRUE(d->rememberedMember().isEmpty());

    // the form's list and its approve button
    receive(Store, brick, "10");
    auto open = newSale();
    saleLine(*open, QStringLiteral("B01"), "1");
    expectDone(open->save());
    auto printed = newSale();
    saleLine(*printed, QStringLiteral("B01"), "1");
    expectDone(printed->save());
    expectDone(printed->print());
    // This lambda hides the fixture's listed for the rest of the test. It wraps the form's query
    // in a count and passes its parameters along, so the query runs as the form would run it.
    auto listed = [this](int p32) {
        const ListQuery q = SalesDocument::openDocuments(SalesOutKind::instance(), OperatorScopes(), p32);
        return count(QStringLiteral("SELECT count(*) FROM (") + q.sql() + QStringLiteral(") x"), q.params());
    };
    // With 1 both the saved and the printed sale are listed; with 0 only one of the two is. The
    // document d was not saved and does not count.
    EXPECT_EQ(listed(1), 2);
    EXPECT_EQ(listed(0), 1);
    EXPECT_TRUE(d->approvalShown());
    params[int(SysParam::SeparateApprovalStep)] = 0;
    EXPECT_FALSE(d->approvalShown());
}

TEST_F(SalesDocumentTest, TheApprovalFormFindsAndApprovesSalesAndReturns)
{
    receive(Store, brick, "10");
    // Posting waits for the approval, so the ledger rows and their log entries checked below must
    // come from the approval form and not from the earlier print.
    params[int(SysParam::LedgerPostingMoment)] = 1;
    SalesApproval approval(env());

    auto d = newSale();
    saleLine(*d, QStringLiteral("B01"), "4");
    expectDone(d->save());
    EXPECT_EQ(approval.find(d->header().InOutNo).message(), salestext::NotWaiting);   // not printed
    expectDone(d->print());
    // The leading space shows that the search trims the typed number before looking it up.
    const Result<int> waiting = approval.find(QStringLiteral(" ") + d->header().InOutNo);
    ASSERT_TRUE(waiting.ok()) << waiting.message().toStdString();
    const int found = *waiting;
    EXPECT_EQ(found, d->header().InOutRecnum);

    // a return of more than the stock holds (entered freely, not taken from a sale, whose
    // returns are capped by what it sold): approved without a stock test
    auto back = newSale(nullptr, SalesReturnKind::instance());
    // The quantity of a return is negative, so taking it out of stock adds to it: 10 + 30 = 40.
    // Its ledger amount is negative too: -30 × 8 = -240.
    saleLine(*back, QStringLiteral("B01"), "-30", "8");
    expectDone(back->save());
    EXPECT_EQ(back->header().InOutNo, QStringLiteral("XSTH00000001"));
    expectDone(back->print());
    const Result<int> backFound = approval.find(back->header().InOutNo);
    ASSERT_TRUE(backFound.ok()) << backFound.message().toStdString();
    expectDone(approval.approve(*backFound, listed(*backFound)));
    EXPECT_EQ(stockOf(Store, brick), money("40"));
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT YwMoney FROM ClientYewu WHERE DanCode = :n"),
                                           {{QStringLiteral(":n"), back->header().InOutNo}})),
              money("-240"));
    // Approving through this form logs under the form's own menu and with its own wording. The
    // check further down that 审核销售单号 is logged 0 times shows that the document's own entry is not
    // written as well.
    EXPECT_EQ(logged(u("审核出库审核号：") + back->header().InOutNo, salestext::ApprovalMenu), 1);
    EXPECT_EQ(logged(u("挂账销售单号：") + back->header().InOutNo, salestext::ApprovalMenu), 1);

    expectDone(approval.approve(found, listed(found)));
    EXPECT_EQ(sale(found, "InOutFlags").toInt(), 7);
    // The return was approved first, so the sale starts from 40: 40 - 4 = 36.
    EXPECT_EQ(stockOf(Store, brick), money("36"));
    EXPECT_EQ(logged(u("审核出库审核号：") + d->header().InOutNo, salestext::ApprovalMenu), 1);
    EXPECT_EQ(logged(u("审核销售单号：") + d->header().InOutNo), 0);
    EXPECT_EQ(approval.approve(found, listed(found)).message(), stocktext::AlreadyApproved);
    EXPECT_EQ(approval.find(d->header().InOutNo).message(), salestext::NotWaiting);

    // a sale superseded by a batch split, or one of another kind, is not the form's
    auto split = newSale();
    saleLine(*split, QStringLiteral("B01"), "1");
    expectDone(split->save());
    expectDone(split->print());
    // Adds the bits 8 and 16 to the 3 of a printed sale, giving 27. The sale is still printed and
    // unapproved, so only these bits can keep the form from taking it.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 24 WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), split->header().InOutRecnum}});
    EXPECT_EQ(approval.find(split->header().InOutNo).message(), salestext::NotWaiting);
    // The approval checks the document again and does not rely on find having been called: find
    // just says that nothing is waiting, while approve names the reason.
    EXPECT_EQ(approval.approve(split->header().InOutRecnum, listed(split->header().InOutRecnum)).message(), stocktext::Superseded);
    auto other = newDoc(stock::OtherStockOutKind::instance(), Client);
    line(*other, QStringLiteral("B01"), "1");
    expectDone(other->save());
    expectDone(other->print());
    // The record exists and is printed, but its kind is neither sale nor return, so the form
    // answers as if there were no such document.
    EXPECT_EQ(approval.approve(other->header().InOutRecnum, listed(other->header().InOutRecnum)).message(), stocktext::NoDocument);
    // approval right checked again
    deniedRights = {700600};
    auto late = newSale();
    saleLine(*late, QStringLiteral("B01"), "1");
    expectDone(late->save());
    expectDone(late->print());
    // The form object was made before the right was denied, so the right is looked up at each
    // approval and not kept from the opening of the form. Saving and printing still pass without
    // it.
    EXPECT_EQ(approval.approve(late->header().InOutRecnum, listed(late->header().InOutRecnum)).message(), stocktext::NoRightApprove);
    EXPECT_EQ(differences(), 0);
}

} // namespace
