// The steps of the privileged edit and the batch split: a new customer takes the document's
// ledger and receipt rows and nothing else, the edit leaves state and commissions alone; a
// split accepts batch quantities between zero and the sold quantity only, numbers its parts
// in the family, one workstation at a time, and its parts are approved like any sale.
#include "CorrectionFixture.h"

#include "SalesApproval.h"
#include "SalesCorrectionModels.h"
#include "SalesKinds.h"
#include "TwoWorkstations.h"
#include "names/Documents.h"

using namespace sales;

TEST_F(CorrectionTest, ANewCustomerTakesTheDocumentsLedgerAndReceiptsAndNothingElse)
{
    const int sale = printedSale({{QStringLiteral("B01"), "10"}});
    const QString no = number(sale);
    ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DanCode = :n AND DataType = '销售货款'"), {{QStringLiteral(":n"), no}}), 1);
    // a receipt booked against the sale, and rows of another record that carry the same number
    for (int fix : {sale, sale + 1000}) {
        sql(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, CarCode, ClientID, SumMoneys)"
                           " VALUES ('SK' || :f, 0, 12, :f, :n, :c, 5)"),
            {{QStringLiteral(":f"), fix}, {QStringLiteral(":n"), no}, {QStringLiteral(":c"), customer}});
        sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, SkMoney, InOutRecnum, DataType) VALUES (:n, :c, 5, :f, '销售收款')"),
            {{QStringLiteral(":f"), fix}, {QStringLiteral(":n"), no}, {QStringLiteral(":c"), customer}});
    }
    const int flags = header(sale, "InOutFlags").toInt();
    auto moved = [&](const char* table, const char* number, const char* record) {
        return count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = :n AND %3 = :r AND ClientID = :c")
                         .arg(QLatin1String(table), QLatin1String(number), QLatin1String(record)),
                     {{QStringLiteral(":n"), no}, {QStringLiteral(":r"), sale}, {QStringLiteral(":c"), other}});
    };
    auto onOther = [&] {
        return count(QStringLiteral("SELECT (SELECT count(*) FROM ClientYewu WHERE ClientID = :c)"
                                    " + (SELECT count(*) FROM FinSyInfo WHERE ClientID = :c)"),
                     {{QStringLiteral(":c"), other}});
    };

    // a note and new salesmen move nothing
    SalesPrivilegedEdit edit(Workstation::program());
    ASSERT_TRUE(edit.load(sale));
    edit.header().Note = QStringLiteral("改备注");
    edit.header().SellMan2 = QString::fromLatin1(Keeper);
    edit.lines().setValue(0, QStringLiteral("Notes"), QStringLiteral("第一行"));
    expectDone(edit.save());
    EXPECT_EQ(onOther(), 0);
    EXPECT_EQ(header(sale, "Note").toString(), QStringLiteral("改备注"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notes FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), sale}}).toString(),
              QStringLiteral("第一行"));

    // another customer: the sale's posting and receipt follow, the other record's rows stay
    sql(QStringLiteral("UPDATE StoreGoodsInOutDetail SET TcMoney = 1.25 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), sale}});
    ASSERT_TRUE(edit.load(sale));
    edit.header().ClientID = other;
    expectDone(edit.save());
    EXPECT_EQ(header(sale, "ClientID").toInt(), other);
    EXPECT_EQ(moved("ClientYewu", "DanCode", "InOutRecnum"), 2);   // 销售货款 and 销售收款
    EXPECT_EQ(moved("FinSyInfo", "CarCode", "FixNum"), 1);
    EXPECT_EQ(onOther(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :f AND ClientID = :c"),
                    {{QStringLiteral(":f"), sale + 1000}, {QStringLiteral(":c"), customer}}),
              1);
    EXPECT_EQ(logged(salestext::PrivilegedEditMenu, QStringLiteral("特权修改门店 销售单号：") + no), 1);
    // state and commissions as they were
    EXPECT_EQ(header(sale, "InOutFlags").toInt(), flags);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT TcMoney FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"),
                                           {{QStringLiteral(":r"), sale}})),
              amount("1.25"));
}

// The parts of a batch split share one receivable: the split leaves the posting made at print
// (ledger at print) and the receipts on the sale it split, and receipts are still booked
// there. A new customer on one part therefore takes the whole family — the split sale, every
// part, their postings and receipts — so that each customer's ledger is what the documents
// say: with the ledger at print and at approval, one part changed and then the other, and a
// family that an earlier edit left parted (its parts naming one customer, its money another)
// made whole again by saving a part.
TEST_F(CorrectionTest, ANewCustomerOnAPartTakesTheWholeSplitFamilyAndItsMoney)
{
    // what the ledger holds for the customer from the family of the sale numbered no:
    // postings less what was received, and the receipts
    QString no;
    auto owed = [&](int client) {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT coalesce(sum(coalesce(YwMoney, 0) - coalesce(SkMoney, 0)), 0)"
                                                           " FROM ClientYewu WHERE ClientID = :c AND (DanCode = :n OR DanCode LIKE :n || '-%')"),
                                            {{QStringLiteral(":c"), client}, {QStringLiteral(":n"), no}}));
    };
    auto received = [&](int client) {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT coalesce(sum(SumMoneys), 0) FROM FinSyInfo"
                                                           " WHERE ClientID = :c AND (CarCode = :n OR CarCode LIKE :n || '-%')"),
                                            {{QStringLiteral(":c"), client}, {QStringLiteral(":n"), no}}));
    };
    auto naming = [&](int client) {   // the family's documents that name the customer
        return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 16 AND (InOutNo = :n OR InOutNo LIKE :n || '-%')"
                                    " AND ClientID = :c"),
                     {{QStringLiteral(":n"), no}, {QStringLiteral(":c"), client}});
    };
    auto changeCustomer = [&](int part, int client) {
        SalesPrivilegedEditModel model(Workstation::program());
        EXPECT_TRUE(model.edit().load(part));
        model.edit().header().ClientID = client;
        expectDone(model.edit().save());
        return model.doneText(DocStep::Save);
    };
    for (const int posting : {0, 1}) {
        SCOPED_TRACE(posting);
        setParam(SysParam::LedgerPostingMoment, posting);
        loginAdmin();   // the workstation reads its parameters at login
        // a sale of 40, 15 of it received; split into parts of 10 and 30
        const int sale = printedSale({{QStringLiteral("B01"), "80"}});
        no = number(sale);
        sql(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, CarCode, ClientID, SumMoneys)"
                           " VALUES ('SK' || :f, 0, 12, :f, :n, :c, 15)"),
            {{QStringLiteral(":f"), sale}, {QStringLiteral(":n"), no}, {QStringLiteral(":c"), customer}});
        sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, SkMoney, InOutRecnum, DataType) VALUES (:n, :c, 15, :f, '销售收款')"),
            {{QStringLiteral(":f"), sale}, {QStringLiteral(":n"), no}, {QStringLiteral(":c"), customer}});
        {
            SalesBatchSplit split(Workstation::program());
            ASSERT_TRUE(split.load(sale));
            split.lines().setValue(0, QStringLiteral("BCAmount"), amount("20").toVariant());
            expectDone(split.save({store, false, {}, {}}, {store, false, {}, {}}));
        }
        const int first = recordOf(no + QStringLiteral("-1")), second = recordOf(no + QStringLiteral("-2"));
        SalesApproval approval(Workstation::program());
        expectDone(approval.approve(first, listed(first)));   // posts its own 10 when the ledger is at approval
        EXPECT_EQ(owed(customer), posting == 0 ? amount("25") : amount("-5"));

        // one part changed: the family and its money go with it
        EXPECT_EQ(changeCustomer(second, other),
                  salestext::PrivilegedEditOk + QLatin1Char('\n')
                      + salestext::PrivilegedEditFamilyChanged.arg(no + QStringLiteral("、") + no + QStringLiteral("-1")));
        EXPECT_EQ(naming(other), 3);
        EXPECT_EQ(owed(customer), Currency());
        EXPECT_EQ(received(customer), Currency());
        EXPECT_EQ(owed(other), posting == 0 ? amount("25") : amount("-5"));
        EXPECT_EQ(received(other), amount("15"));
        expectDone(approval.approve(second, listed(second)));   // posts its 30 to the part's customer when at approval
        EXPECT_EQ(owed(other), amount("25"));
        EXPECT_EQ(logged(salestext::PrivilegedEditMenu, QStringLiteral("特权修改门店 销售单号：") + no), 3);   // no, -1, -2

        // then the other part: back to the first customer, all of it
        EXPECT_EQ(changeCustomer(first, customer),
                  salestext::PrivilegedEditOk + QLatin1Char('\n')
                      + salestext::PrivilegedEditFamilyChanged.arg(no + QStringLiteral("、") + no + QStringLiteral("-2")));
        EXPECT_EQ(naming(customer), 3);
        EXPECT_EQ(owed(customer), amount("25"));
        EXPECT_EQ(received(customer), amount("15"));
        EXPECT_EQ(owed(other), Currency());
        EXPECT_EQ(received(other), Currency());

        // a family parted by an earlier edit (the parts name the other customer, the money
        // this one): saving a part as it is makes it whole
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :c WHERE InOutRecnum IN (:a, :b)"),
            {{QStringLiteral(":c"), other}, {QStringLiteral(":a"), first}, {QStringLiteral(":b"), second}});
        EXPECT_EQ(changeCustomer(first, other), salestext::PrivilegedEditOk + QLatin1Char('\n') + salestext::PrivilegedEditFamilyChanged.arg(no));
        EXPECT_EQ(naming(other), 3);
        EXPECT_EQ(owed(other), amount("25"));
        EXPECT_EQ(received(other), amount("15"));
        EXPECT_EQ(owed(customer), Currency());
    }
}

// A return is a credit against the goods its sale bills. When 销售特权修改 moves a sale — or,
// through either part, its split family — to another customer, the returns taken from it go
// along in the same transaction with their postings and receipts, so that the old customer
// keeps no credit for goods now billed to the new one. A return does not change customer on
// its own, and a return whose form read the sale before the change is not saved for the old
// customer.
TEST_F(CorrectionTest, ASalesReturnsAndTheirMoneyFollowItsCustomer)
{
    struct Case {
        const char* what;
        bool family;   // the return is taken from one part, the other part is edited
    };
    const Case cases[] = {{"a sale", false}, {"a split family", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int sale = printedSale({{QStringLiteral("B01"), "40"}});
        const QString base = number(sale);
        int source = sale, edited = sale;
        if (c.family) {
            SalesBatchSplit split(Workstation::program());
            ASSERT_TRUE(split.load(sale));
            split.lines().setValue(0, QStringLiteral("BCAmount"), amount("20").toVariant());
            expectDone(split.save({store, false, {}, {}}, {store, false, {}, {}}));
            source = recordOf(base + QStringLiteral("-1"));
            edited = recordOf(base + QStringLiteral("-2"));
        }
        SalesApproval approval(Workstation::program());
        expectDone(approval.approve(source, listed(source)));
        const QString sourceNo = number(source);
        auto returnOf = [&](const char* quantity) {
            auto r = std::make_unique<sales::SalesDocument>(sales::SalesReturnKind::instance(), Workstation::program());
            r->startNew();
            r->takeOverSale(source, true);
            r->lines().setValue(0, QStringLiteral("Amount"), (-amount(quantity)).toVariant());
            return r;
        };
        // a return of 10, printed (its posting), and money paid back for it
        auto returned = returnOf("10");
        expectDone(returned->save());
        expectDone(returned->print());
        const int ret = returned->header().InOutRecnum;
        const QString retNo = number(ret);
        sql(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, CarCode, ClientID, SumMoneys)"
                           " VALUES ('SKT' || :r, 0, 12, :r, :n, :c, -5)"),
            {{QStringLiteral(":r"), ret}, {QStringLiteral(":n"), retNo}, {QStringLiteral(":c"), customer}});
        sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, SkMoney, InOutRecnum, DataType) VALUES (:n, :c, -5, :r, '销售收款')"),
            {{QStringLiteral(":r"), ret}, {QStringLiteral(":n"), retNo}, {QStringLiteral(":c"), customer}});
        ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), ret}}), 2);
        // another return's form reads the sale now, and is saved after the change
        auto late = returnOf("5");

        SalesPrivilegedEditModel model(Workstation::program());
        ASSERT_TRUE(model.edit().load(edited));
        model.edit().header().ClientID = other;
        expectDone(model.edit().save());
        EXPECT_TRUE(model.doneText(DocStep::Save).contains(salestext::PrivilegedEditReturnsChanged.arg(retNo)))
            << model.doneText(DocStep::Save).toStdString();
        EXPECT_EQ(header(ret, "ClientID").toInt(), other);
        for (const char* table : {"ClientYewu WHERE InOutRecnum", "FinSyInfo WHERE FixNum"})
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 = :r AND ClientID IS DISTINCT FROM :c").arg(QLatin1String(table)),
                            {{QStringLiteral(":r"), ret}, {QStringLiteral(":c"), other}}),
                      0)
                << table;
        // nothing of the sale, its family or its return stays with the old customer
        EXPECT_EQ(count(QStringLiteral("SELECT (SELECT count(*) FROM ClientYewu WHERE ClientID = :c AND (DanCode IN (:b, :t) OR DanCode LIKE :p))"
                                       " + (SELECT count(*) FROM FinSyInfo WHERE ClientID = :c AND (CarCode IN (:b, :t) OR CarCode LIKE :p))"
                                       " + (SELECT count(*) FROM StoreGoodsInOut WHERE ClientID = :c AND (InOutNo IN (:b, :t) OR InOutNo LIKE :p))"),
                        {{QStringLiteral(":c"), customer}, {QStringLiteral(":b"), base}, {QStringLiteral(":t"), retNo},
                         {QStringLiteral(":p"), base + QStringLiteral("-%")}}),
                  0);
        EXPECT_EQ(logged(salestext::PrivilegedEditMenu, QStringLiteral("特权修改门店 销售退货单号：") + retNo), 1);

        // the form that read the sale before: refused, nothing saved; taken again, the new customer's
        EXPECT_EQ(late->save().message(), salestext::ReturnCustomerNotSales.arg(sourceNo, u("城西工地")));
        const auto returnsOfSale = [&] {
            return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 17 AND TuiInOutNo = :n"),
                         {{QStringLiteral(":n"), sourceNo}});
        };
        EXPECT_EQ(returnsOfSale(), 1);
        auto again = returnOf("5");
        expectDone(again->save());
        EXPECT_EQ(header(again->header().InOutRecnum, "ClientID").toInt(), other);
        EXPECT_EQ(returnsOfSale(), 2);

        // a return keeps its sale's customer
        SalesPrivilegedEdit alone(Workstation::program());
        ASSERT_TRUE(alone.load(ret));
        alone.header().ClientID = customer;
        EXPECT_EQ(alone.save().message(), salestext::PrivilegedEditReturnFollowsSale.arg(sourceNo, u("城西工地")));
        EXPECT_EQ(header(ret, "ClientID").toInt(), other);
    }
}

TEST_F(CorrectionTest, TheEditStoresTheAmountReceivedAndTheDeliveryAndRefusesWithoutSalesmanOrCustomer)
{
    const int sale = printedSale({{QStringLiteral("B01"), "10"}});   // total 5
    struct Case {
        const char* what;
        std::optional<Currency> received;
        const char* stored;
    };
    const Case cases[] = {
        {"an empty box stores the lines' total", std::nullopt, "5"},
        {"zero stays zero", amount("0"), "0"},
        {"an amount is stored", amount("3.5"), "3.5"},
    };
    SalesPrivilegedEdit edit(Workstation::program());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(edit.load(sale));
        edit.header().ReceMoneys = c.received;
        edit.header().needsDelivery = true;
        edit.header().SonghuoDate = QDateTime(QDate(2026, 5, 1), QTime(9, 30));
        expectDone(edit.save());
        EXPECT_EQ(Currency::fromVariant(header(sale, "ReceMoneys")), amount(c.stored));
        EXPECT_EQ(header(sale, "YewuFlag").toInt(), yewuflag::NeedsDelivery);
        EXPECT_EQ(header(sale, "SonghuoDate").toDateTime(), QDateTime(QDate(2026, 5, 1), QTime(9, 30)));
    }
    // unticking the delivery clears date and flag
    ASSERT_TRUE(edit.load(sale));
    edit.header().needsDelivery = false;
    expectDone(edit.save());
    EXPECT_EQ(header(sale, "YewuFlag").toInt(), 0);
    EXPECT_TRUE(header(sale, "SonghuoDate").isNull());

    // refusals write nothing
    ASSERT_TRUE(edit.load(sale));
    edit.header().Note = QStringLiteral("不该写入");
    edit.header().SellMan.clear();
    EXPECT_EQ(edit.save().message(), salestext::PrivilegedEditNoSalesman);
    edit.header().SellMan = QString::fromLatin1(Salesman);
    edit.header().ClientID = 0;
    EXPECT_EQ(edit.save().message(), ordertext::NoCustomer);
    EXPECT_NE(header(sale, "Note").toString(), QStringLiteral("不该写入"));

    // an amount received at or past the bound (a paste passes the box's typing limit) is
    // refused with the sale's own sentence, naming the box, and nothing is written
    const Currency before = Currency::fromVariant(header(sale, "ReceMoneys"));
    for (const char* beyond : {"1000000000000", "99999999999999", "-1000000000000"}) {
        SCOPED_TRACE(beyond);
        ASSERT_TRUE(edit.load(sale));
        edit.header().Note = QStringLiteral("不该写入");
        edit.header().ReceMoneys = amount(beyond);
        const StepResult r = edit.save();
        EXPECT_EQ(r.message(), Currency::beyondLimitText(QStringLiteral("实收金额")));
        EXPECT_EQ(r.focus(), QStringLiteral("ReceMoneys"));
        EXPECT_EQ(Currency::fromVariant(header(sale, "ReceMoneys")), before);
        EXPECT_NE(header(sale, "Note").toString(), QStringLiteral("不该写入"));
    }

    // a line note its column cannot keep is refused by the grid on its line, by the edit and
    // by the split alike, instead of a failing save that names nothing
    ASSERT_TRUE(edit.load(sale));
    edit.lines().setValue(0, QStringLiteral("Notes"), QString(256, QChar(0x7816)));
    const StepResult edited = edit.save();
    EXPECT_EQ(edited.message(), QString::fromUtf8("说明超过255个字符！"));
    EXPECT_EQ(edited.focus(), QStringLiteral("DBGrid1"));
    const int twoLines = printedSale({{QStringLiteral("B01"), "10"}, {QStringLiteral("B02"), "5"}});
    SalesBatchSplit split(Workstation::program());
    ASSERT_TRUE(split.load(twoLines));
    split.lines().setValue(0, QStringLiteral("BCAmount"), amount("4").toVariant());
    split.lines().setValue(1, QStringLiteral("Notes"), QString(300, QLatin1Char('x')));
    const StepResult splitted = split.save({store, false, QDateTime(), QString()}, {store, false, QDateTime(), QString()});
    EXPECT_EQ(splitted.message(), QString::fromUtf8("说明超过255个字符！"));
    EXPECT_EQ(split.lines().currentRow(), 1);
    EXPECT_EQ(header(twoLines, "InOutFlags").toInt() & stockflag::SplitSuperseded, 0);
}

// ---------------------------------------------------------------- batch split

TEST_F(CorrectionTest, BatchQuantitiesMustLieBetweenZeroAndTheSoldQuantity)
{
    struct Case {
        const char* what;
        const char* brick;   // batch quantity of the brick line (sold 10)
        const char* tile;    // of the tile line (sold 5)
        QString refusal;     // empty: split
        QStringList batch, rest;
    };
    const Case cases[] = {
        {"nothing in this batch", "0", "0", salestext::SplitBatchZero, {}, {}},
        {"part of a line", "4", "0", QString(), {QStringLiteral("4")}, {QStringLiteral("6"), QStringLiteral("5")}},
        {"a whole line", "10", "2", QString(), {QStringLiteral("10"), QStringLiteral("2")}, {QStringLiteral("3")}},
        {"every line whole", "10", "5", salestext::SplitNothingLeft, {}, {}},
        {"above the sold quantity", "11", "0", salestext::SplitBatchOutOfRange + QStringLiteral("B01"), {}, {}},
        {"negative", "-1", "3", salestext::SplitBatchOutOfRange + QStringLiteral("B01"), {}, {}},
        {"summing to zero", "2", "-2", salestext::SplitBatchZero, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int sale = printedSale({{QStringLiteral("B01"), "10"}, {QStringLiteral("B02"), "5"}});
        const int flags = header(sale, "InOutFlags").toInt();
        const int documents = count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut"));
        SalesBatchSplit split(Workstation::program());
        ASSERT_TRUE(split.load(sale));
        split.lines().setValue(0, QStringLiteral("BCAmount"), amount(c.brick).toVariant());
        split.lines().setValue(1, QStringLiteral("BCAmount"), amount(c.tile).toVariant());
        SplitPartInput batch{store, true, QDateTime(QDate(2026, 6, 1), QTime(8, 0)), QStringLiteral("第一车")};
        SplitPartInput rest{store, false, QDateTime(), QStringLiteral("剩下的")};
        const StepResult r = split.save(batch, rest);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(r.message(), c.refusal);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut")), documents);
            EXPECT_EQ(header(sale, "InOutFlags").toInt(), flags);
            continue;
        }
        expectDone(r);
        const QStringList numbers = split.newNumbers();
        ASSERT_EQ(numbers.size(), 2);
        const int first = recordOf(numbers[0]), second = recordOf(numbers[1]);
        EXPECT_EQ(quantities(first), c.batch);
        EXPECT_EQ(quantities(second), c.rest);
        // the sale is superseded; the parts are printed, unapproved sales marked as parts
        EXPECT_EQ(header(sale, "InOutFlags").toInt(), flags | stockflag::SplitSuperseded | stockflag::SplitHidden);
        for (int part : {first, second}) {
            EXPECT_EQ(header(part, "InOutFlags").toInt(), flags | stockflag::SplitPart);
            EXPECT_EQ(header(part, "PrintDate"), header(sale, "PrintDate"));
            EXPECT_TRUE(header(part, "CheckDate").isNull());
            EXPECT_EQ(header(part, "ClientID").toInt(), customer);
        }
        const Currency saleMoney = Currency::fromVariant(header(sale, "DJMoneys"));
        const Currency batchMoney = Currency::fromVariant(header(first, "DJMoneys"));
        EXPECT_EQ(batchMoney + Currency::fromVariant(header(second, "DJMoneys")), saleMoney);
        EXPECT_EQ(header(first, "YewuFlag").toInt(), yewuflag::NeedsDelivery);
        EXPECT_EQ(header(second, "YewuFlag").toInt(), 0);
        EXPECT_TRUE(header(second, "SonghuoDate").isNull());
        EXPECT_EQ(header(first, "Note").toString(), QStringLiteral("第一车"));
        EXPECT_EQ(logged(salestext::SplitMenu, salestext::LogSplit + number(sale)), 1);
    }
}

TEST_F(CorrectionTest, PartsAreNumberedInTheirFamilyAndApprovedLikeAnySale)
{
    const int sale = printedSale({{QStringLiteral("B01"), "10"}});
    const QString no = number(sale);
    auto splitOff = [&](int rec, const char* qty) {
        SalesBatchSplit split(Workstation::program());
        EXPECT_TRUE(split.load(rec));
        split.lines().setValue(0, QStringLiteral("BCAmount"), amount(qty).toVariant());
        const StepResult r = split.save({store, false, {}, {}}, {store, false, {}, {}});
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return split.newNumbers();
    };
    EXPECT_EQ(splitOff(sale, "4"), (QStringList{no + QStringLiteral("-1"), no + QStringLiteral("-2")}));
    EXPECT_EQ(splitOff(recordOf(no + QStringLiteral("-2")), "1"), (QStringList{no + QStringLiteral("-3"), no + QStringLiteral("-4")}));
    EXPECT_EQ(SalesBatchSplit::familyBase(no + QStringLiteral("-12")), no);

    // the superseded sale and part -2 are gone from lookups and the open list; -1 is there
    SalesBatchSplit split(Workstation::program());
    EXPECT_EQ(split.find(no).message(), salestext::SplitNotFound);
    SalesPrivilegedEdit edit(Workstation::program());
    EXPECT_EQ(edit.find(no).message(), salestext::PrivilegedEditNoDocument);
    EXPECT_FALSE(edit.load(sale));   // not by its record either (the sales query's 特权修改)
    expectDone(edit.find(no + QStringLiteral("-1")).refusal());
    ListQuery open = SalesDocument::openDocuments(SalesOutKind::instance(), OperatorScopes(), 1);
    DataSet list;
    list.open(open.sql(), open.params());
    EXPECT_GE(list.findRow(QStringLiteral("InOutNo"), no + QStringLiteral("-1")), 0);
    EXPECT_LT(list.findRow(QStringLiteral("InOutNo"), no), 0);
    EXPECT_LT(list.findRow(QStringLiteral("InOutNo"), no + QStringLiteral("-2")), 0);

    // a part is approved as a sale is; the superseded sale is not
    SalesApproval approval(Workstation::program());
    const Result<int> part = approval.find(no + QStringLiteral("-1"));
    ASSERT_TRUE(part.ok()) << part.message().toStdString();
    expectDone(approval.approve(*part, listed(*part)));
    EXPECT_EQ(approval.find(no).message(), salestext::NotWaiting);
    EXPECT_EQ(stockOf(brick), QStringLiteral("1096"));   // 100 + 1000 received, 4 gone out
}

TEST_F(CorrectionTest, ASaleApprovedAfterLoadingIsNotSplit)
{
    const int sale = printedSale({{QStringLiteral("B01"), "10"}});
    SalesBatchSplit split(Workstation::program());
    ASSERT_TRUE(split.load(sale));
    split.lines().setValue(0, QStringLiteral("BCAmount"), amount("3").toVariant());
    SalesApproval approval(Workstation::program());
    expectDone(approval.approve(sale, listed(sale)));
    EXPECT_EQ(split.save({store, false, {}, {}}, {store, false, {}, {}}).message(), salestext::SplitApproved);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo LIKE :n || '-%'"), {{QStringLiteral(":n"), number(sale)}}), 0);
}

TEST_F(CorrectionTest, TwoWorkstationsSplittingOneFamilyTakeTurnsForTheNumbers)
{
    const int sale = printedSale({{QStringLiteral("B01"), "10"}});
    const QString no = number(sale);
    {
        SalesBatchSplit split(Workstation::program());
        ASSERT_TRUE(split.load(sale));
        split.lines().setValue(0, QStringLiteral("BCAmount"), amount("5").toVariant());
        expectDone(split.save({store, false, {}, {}}, {store, false, {}, {}}));
    }
    const int partA = recordOf(no + QStringLiteral("-1")), partB = recordOf(no + QStringLiteral("-2"));
    auto workstationEnv = [](Connection& c) {
        Workstation e;
        e.db = &c;
        e.operatorId = QStringLiteral("admin");
        e.hasRight = [](int) { return true; };
        return e;
    };
    struct Outcome {
        QStringList numbers;
        QString answer, error;
    };
    // each splits one sale of the family on a workstation of its own; A holds the numbers until B
    // waits for them
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    SalesBatchSplit splitA(workstationEnv(*a)), splitB(workstationEnv(*b));
    auto splitOn = [&](SalesBatchSplit& s, int rec) {
        if (!s.load(rec)) throw DbError(DbError::Statement, QStringLiteral("no sale"));
        s.lines().setValue(0, QStringLiteral("BCAmount"), amount("2").toVariant());
        return s.save({store, false, {}, {}}, {store, false, {}, {}});
    };
    testsupport::TwoWorkstations race;
    const auto [oa, ob] = race.run(race.heldOpen(*a, [&] { return splitOn(splitA, partA); }), [&] { return splitOn(splitB, partB); });
    const Outcome ra{splitA.newNumbers(), oa.answer, oa.error}, rb{splitB.newNumbers(), ob.answer, ob.error};
    EXPECT_TRUE(ra.error.isEmpty()) << ra.error.toStdString();
    EXPECT_TRUE(rb.error.isEmpty()) << rb.error.toStdString();
    EXPECT_TRUE(ra.answer.isEmpty()) << ra.answer.toStdString();
    EXPECT_TRUE(rb.answer.isEmpty()) << rb.answer.toStdString();
    EXPECT_TRUE(race.secondWaited());
    EXPECT_EQ(ra.numbers, (QStringList{no + QStringLiteral("-3"), no + QStringLiteral("-4")}));
    EXPECT_EQ(rb.numbers, (QStringList{no + QStringLiteral("-5"), no + QStringLiteral("-6")}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT InOutNo) FROM StoreGoodsInOut WHERE InOutNo LIKE :n || '-%'"),
                    {{QStringLiteral(":n"), no}}),
              6);
}
