// The price change and the privileged edit through their steps: what the price change
// writes and posts, which rows a change of supplier moves, and the refusals and failures
// that leave nothing written.
#include "PurchaseFixture.h"

#include "PurchaseCorrectionModels.h"

#include "TwoWorkstations.h"
#include "names/Rights.h"

using namespace purchase;

namespace {

class PurchaseCorrectionTest : public PurchaseTest {
protected:
    static constexpr int OtherSupplier = 22;

    void SetUp() override
    {
        PurchaseTest::SetUp();
        if (HasFatalFailure()) return;
        sql(QStringLiteral("INSERT INTO ClientInfo (ClientID, ClientCode, ClientName, LeixingFlag) VALUES (:c, 'GY02', '青山矿业', 0)"),
            {{QStringLiteral(":c"), OtherSupplier}});
        param(SysParam::PrintSeparateFromApproval, 0);   // printing also approves
        param(SysParam::LedgerPostingMoment, 0);   // the goods amount is posted at print
    }

    // An approved receipt (or, with a negative quantity, return) of bricks at price.
    int approved(const char* qty, const char* price, const stock::StockKind& kind = PurchaseReceiptKind::instance())
    {
        auto d = purchaseDoc(kind);
        line(*d, QStringLiteral("B01"), qty, price);
        expectDone(d->save());
        expectDone(d->print());
        return d->header().InOutRecnum;
    }
    // The price change of source with the first line repriced to price; its result.
    StepResult reprice(int source, const char* price, int* change = nullptr, Connection* c = nullptr)
    {
        PurchasePriceChangeModel m(env(c));
        EXPECT_TRUE(m.load(source));
        if (price) m.lineList()->setValue(0, QStringLiteral("SalePrice"), money(price).toVariant());
        const StepResult r = m.save();
        if (change) *change = m.changeId();
        return r;
    }
    // stock that returns can take back
    void receiveGoodsForReturns() { receive(Store, brick, "100", "5"); }
    // a payment row of another document, written as the money forms do
    void moneyRow(int document, const QString& number, int client)
    {
        sql(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, CarCode, ClientID, SumMoneys)"
                           " VALUES ('FK-X', 1, 11, :r, :n, :c, 10)"),
            {{QStringLiteral(":r"), document}, {QStringLiteral(":n"), number}, {QStringLiteral(":c"), client}});
    }
    int changes() { return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 13")); }
    int ledgerCount() { return count(QStringLiteral("SELECT count(*) FROM ClientYewu")); }
    Currency stockValue()
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT SPMoney FROM StoreGoodsShu WHERE StoreID = :s AND GoodsCode = :g"),
                                            {{QStringLiteral(":s"), Store}, {QStringLiteral(":g"), brick}}));
    }
    // The edit model with a document loaded.
    std::unique_ptr<PurchaseEditModel> editing(int recnum)
    {
        auto m = std::make_unique<PurchaseEditModel>(env());
        EXPECT_TRUE(m->load(recnum));
        return m;
    }
    QString rowsOf(const char* table, const char* where)
    {
        return scalar(QStringLiteral("SELECT string_agg(coalesce(ClientID::text, '-'), ',' ORDER BY 1) FROM %1 WHERE %2")
                          .arg(QLatin1String(table), QLatin1String(where)))
            .toString();
    }
};

TEST_F(PurchaseCorrectionTest, PriceChangeTakesTheLinesBackAndInAndPostsTheDifference)
{
    const int source = approved("10", "5");
    const QString sourceNo = doc(source, "InOutNo").toString();
    EXPECT_EQ(stockValue(), money("50"));
    int change = 0;
    expectDone(reprice(source, "5.5", &change));
    ASSERT_GT(change, 0);

    const QString no = doc(change, "InOutNo").toString();
    EXPECT_FALSE(no.isEmpty());
    EXPECT_EQ(doc(change, "InOutType").toInt(), 13);
    EXPECT_EQ(doc(change, "InOutFlags").toInt(), doc(source, "InOutFlags").toInt());
    EXPECT_EQ(doc(change, "TuiInOutNo").toString(), sourceNo);
    EXPECT_EQ(doc(change, "TuiInOutRecnum").toInt(), source);
    EXPECT_EQ(doc(change, "ClientID").toInt(), Supplier);
    EXPECT_EQ(doc(change, "CheckMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(Currency::fromVariant(doc(change, "DJMoneys")), money("5"));
    EXPECT_FALSE(doc(source, "ChangePriceDate").isNull());
    EXPECT_EQ(doc(source, "ChangePriceMan").toString(), QStringLiteral("0101"));

    DataSet l(db());
    l.open(QStringLiteral("SELECT MXFlag, Amount, SalePrice, CBPrice FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r ORDER BY MXRecNum"),
           {{QStringLiteral(":r"), change}});
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(l.value(0, QStringLiteral("MXFlag")).toInt(), 0);
    EXPECT_EQ(Currency::fromVariant(l.value(0, QStringLiteral("Amount"))), money("-10"));
    EXPECT_EQ(Currency::fromVariant(l.value(0, QStringLiteral("SalePrice"))), money("5"));
    EXPECT_EQ(Currency::fromVariant(l.value(0, QStringLiteral("CBPrice"))), money("5.5"));
    EXPECT_EQ(l.value(1, QStringLiteral("MXFlag")).toInt(), 1);
    EXPECT_EQ(Currency::fromVariant(l.value(1, QStringLiteral("Amount"))), money("10"));
    EXPECT_EQ(Currency::fromVariant(l.value(1, QStringLiteral("SalePrice"))), money("5.5"));
    EXPECT_EQ(Currency::fromVariant(l.value(1, QStringLiteral("CBPrice"))), money("5"));

    // the quantity stays, the value follows the new price, the supplier is owed the difference
    EXPECT_EQ(stockOf(Store, brick), money("10"));
    EXPECT_EQ(stockValue(), money("55"));
    EXPECT_EQ(differences(), 0);
    EXPECT_EQ(ledgerRows(no, u("采购调价货款")), 1);
    EXPECT_EQ(supplierBalance(), money("55"));
    EXPECT_EQ(logged(u("挂账采购调价单号：") + no, u("采购调价单")), 1);
}

TEST_F(PurchaseCorrectionTest, PriceChangeAsksForThePaymentOnceItHasCommitted)
{
    // system parameter 22 opens the payment of a change that moved money, after the save
    for (const int moment : {0, 1, 2}) {
        SCOPED_TRACE(moment);
        param(SysParam::PurchasePaymentFormMoment, moment);
        const int source = approved("10", "5");
        PurchasePriceChangeModel m(env());
        ASSERT_TRUE(m.load(source));
        m.lineList()->setValue(0, QStringLiteral("SalePrice"), money("6").toVariant());
        expectDone(m.save());
        EXPECT_FALSE(db().InTransaction());
        const QVector<FollowUp> asked = m.takeFollowUps();
        if (moment == 0) {
            EXPECT_TRUE(asked.isEmpty());
        } else {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0].launcher, QStringLiteral("ShowPurchasePayment"));
            EXPECT_EQ(asked[0].args.value(0).toInt(), m.changeId());
        }
    }
}

TEST_F(PurchaseCorrectionTest, PriceChangeAmountsFollowTheSourceAndItsSupplier)
{
    struct Case {
        const char* name;
        const char* qty;      // of the source; negative: a return
        const char* price;    // the new price of its line (the old one is 5)
        bool supplier;
        const char* amount;   // DJMoneys of the change
        int postings;
    };
    const Case cases[] = {
        {"lower price", "10", "4.5", true, "-5", 1},
        {"return repriced", "-4", "6", true, "-4", 1},
        {"no supplier", "10", "6", false, "10", 0},
    };
    receiveGoodsForReturns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isReturn = QByteArray(c.qty).startsWith('-');
        const int source = isReturn ? approved(c.qty, "5", PurchaseReturnKind::instance()) : approved(c.qty, "5");
        if (!c.supplier) sql(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = NULL WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), source}});
        int change = 0;
        expectDone(reprice(source, c.price, &change));
        ASSERT_GT(change, 0);
        EXPECT_EQ(Currency::fromVariant(doc(change, "DJMoneys")), money(c.amount));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r AND DataType = '采购调价货款'"
                                       " AND YwMoney = :m"),
                        {{QStringLiteral(":r"), change}, {QStringLiteral(":m"), money(c.amount).toVariant()}}),
                  c.postings);
    }
    EXPECT_EQ(differences(), 0);
}

TEST_F(PurchaseCorrectionTest, PriceChangeRefusalsAndFailuresWriteNothing)
{
    const int source = approved("10", "5");
    const int open = savedReceipt("3", "5");
    const int ledger = ledgerCount();
    auto nothingWritten = [&](int src) {
        EXPECT_EQ(changes(), 0);
        EXPECT_EQ(ledgerCount(), ledger);
        EXPECT_TRUE(doc(src, "ChangePriceDate").isNull());
    };

    EXPECT_EQ(reprice(source, nullptr).message(), purchasetext::NoPriceChanged);   // no price changed
    nothingWritten(source);
    EXPECT_EQ(reprice(open, "6").message(), purchasetext::RepricedMeanwhile);       // not approved
    nothingWritten(open);
    deniedRights.insert(int(Right::PurchasePriceChange));
    EXPECT_EQ(reprice(source, "6").message(), u("你没有权限修改！"));
    deniedRights.clear();
    nothingWritten(source);

    // a note its column cannot keep is the line's refusal, not a failure of the save
    {
        PurchasePriceChangeModel m(env());
        ASSERT_TRUE(m.load(source));
        m.lineList()->setValue(0, QStringLiteral("SalePrice"), money("6").toVariant());
        m.lineList()->setValue(0, QStringLiteral("Notes"), QString(300, QLatin1Char('x')));
        EXPECT_EQ(m.save().message(), u("说明超过255个字符！"));
    }
    nothingWritten(source);
    // a failure after the change's rows were written takes them all back
    sql(QStringLiteral("CREATE FUNCTION refuse_line() RETURNS trigger LANGUAGE plpgsql AS $$"
                       " BEGIN IF NEW.Notes = 'refuse' THEN RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$"));
    sql(QStringLiteral("CREATE TRIGGER refuse_line BEFORE INSERT ON StoreGoodsInOutDetail FOR EACH ROW EXECUTE FUNCTION refuse_line()"));
    {
        PurchasePriceChangeModel m(env());
        ASSERT_TRUE(m.load(source));
        m.lineList()->setValue(0, QStringLiteral("SalePrice"), money("6").toVariant());
        m.lineList()->setValue(0, QStringLiteral("Notes"), QStringLiteral("refuse"));
        EXPECT_THROW(m.save(), DbError);
    }
    sql(QStringLiteral("DROP TRIGGER refuse_line ON StoreGoodsInOutDetail"));
    nothingWritten(source);
    EXPECT_EQ(differences(), 0);

    // a source repriced by another workstation after this one read it: the change's own
    // transaction finds it marked and undoes everything it wrote
    PurchasePriceChangeModel late(env());
    ASSERT_TRUE(late.load(source));
    late.lineList()->setValue(0, QStringLiteral("SalePrice"), money("7").toVariant());
    expectDone(reprice(source, "6"));
    EXPECT_EQ(late.save().message(), purchasetext::RepricedMeanwhile);
    stock::StockDocument second(PurchasePriceChangeKind::instance(), env());
    second.startNew();
    second.header().StoreID = Store;
    second.header().SellMan = QStringLiteral("0101");
    second.header().setExtra(purchasecol::TuiInOutRecnum, source);
    line(second, QStringLiteral("B01"), "10", "7");
    EXPECT_EQ(second.save().message(), purchasetext::RepricedMeanwhile);
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(differences(), 0);
}

TEST_F(PurchaseCorrectionTest, SupplierChangeMovesTheDocumentsRowsAndItsPriceChangesOnly)
{
    param(SysParam::PurchasePaymentToLedger, 1);   // payments are posted to the ledger
    const int receipt = approved("10", "5");
    const QString no = doc(receipt, "InOutNo").toString();
    expectDone(pay(paymentRow(receipt, no, "20")));
    int change = 0;
    expectDone(reprice(receipt, "6", &change));
    const QString changeNo = doc(change, "InOutNo").toString();
    expectDone(pay(paymentRow(change, changeNo, "10")));

    // another document under the same number (a return numbered alike), with its own rows
    receiveGoodsForReturns();
    const int other = approved("-2", "5", PurchaseReturnKind::instance());
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutNo = :n WHERE InOutRecnum = :r"), {{QStringLiteral(":n"), no}, {QStringLiteral(":r"), other}});
    sql(QStringLiteral("UPDATE ClientYewu SET DanCode = :n WHERE InOutRecnum = :r"), {{QStringLiteral(":n"), no}, {QStringLiteral(":r"), other}});
    moneyRow(other, no, Supplier);
    const int before = count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE ClientID = :c"), {{QStringLiteral(":c"), Supplier}});

    auto m = editing(receipt);
    m->setHeaderValue(QStringLiteral("ClientID"), OtherSupplier);
    expectDone(m->save());

    EXPECT_EQ(doc(receipt, "ClientID").toInt(), OtherSupplier);
    EXPECT_EQ(doc(change, "ClientID").toInt(), OtherSupplier);
    // receipt: goods posting and payment; change: its posting and payment
    EXPECT_EQ(rowsOf("ClientYewu", "InOutRecnum IN (SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutType IN (11, 13))"),
              QStringLiteral("22,22,22,22"));
    EXPECT_EQ(rowsOf("FinSyInfo", "FixNum IN (SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutType IN (11, 13))"),
              QStringLiteral("22,22"));
    // the return under the same number keeps its supplier
    EXPECT_EQ(doc(other, "ClientID").toInt(), Supplier);
    EXPECT_EQ(rowsOf("ClientYewu", "InOutRecnum IN (SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutType = 12)"),
              QStringLiteral("21"));
    EXPECT_EQ(rowsOf("FinSyInfo", "FixNum IN (SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutType = 12)"), QStringLiteral("21"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE ClientID = :c"), {{QStringLiteral(":c"), Supplier}}), before - 4);

    // logged with the old and the new supplier
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '采购特权修改' AND c_remarks LIKE :r"),
                    {{QStringLiteral(":r"), u("特权修改采购单号：") + no + u("%供应商:华强页岩矿→青山矿业%")}}),
              1);
}

// The returns taken from a receipt are credits against the goods it bills: a new supplier
// takes them along in the same transaction, each with its postings and payments; a return
// form that read the receipt before is refused rather than booking a return to the old
// supplier, and a return does not change supplier apart from its receipt.
TEST_F(PurchaseCorrectionTest, AReceiptsReturnsAndTheirMoneyFollowItsSupplier)
{
    const int receipt = approved("10", "5");
    const QString no = doc(receipt, "InOutNo").toString();
    receiveGoodsForReturns();
    auto returnOf = [&](const char* qty) {
        auto r = purchaseDoc(PurchaseReturnKind::instance());
        r->header().setExtra(purchasecol::TuiInOutNo, no);
        line(*r, QStringLiteral("B01"), qty, "5");
        return r;
    };
    // a printed return of 2 (its posting), and money paid back for it
    auto returned = returnOf("-2");
    expectDone(returned->save());
    expectDone(returned->print());
    const int ret = returned->header().InOutRecnum;
    const QString retNo = doc(ret, "InOutNo").toString();
    moneyRow(ret, retNo, Supplier);
    sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, SkMoney, InOutRecnum, DataType) VALUES (:n, :c, -10, :r, '采购付款')"),
        {{QStringLiteral(":n"), retNo}, {QStringLiteral(":c"), Supplier}, {QStringLiteral(":r"), ret}});
    // another return's form reads the receipt now, and is saved after the change
    auto late = returnOf("-1");

    auto m = editing(receipt);
    m->setHeaderValue(QStringLiteral("ClientID"), OtherSupplier);
    expectDone(m->save());

    EXPECT_EQ(doc(ret, "ClientID").toInt(), OtherSupplier);
    EXPECT_EQ(rowsOf("ClientYewu", "InOutRecnum IN (SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutType = 12)"),
              QStringLiteral("22,22"));
    EXPECT_EQ(rowsOf("FinSyInfo", "FixNum IN (SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutType = 12)"), QStringLiteral("22"));
    // nothing of the receipt or its return stays with the old supplier
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE ClientID = :c"), {{QStringLiteral(":c"), Supplier}}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '采购特权修改' AND c_remarks LIKE :r"),
                    {{QStringLiteral(":r"), u("%退货单") + retNo + u("转移往来2行、收付款1行%")}}),
              1);

    // the form that read the receipt before: refused, nothing saved; with the receipt's
    // supplier it is saved
    EXPECT_EQ(late->save().message(), purchasetext::ReturnSupplierNotReceipt.arg(no, u("青山矿业")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 12")), 1);
    late->header().ClientID = OtherSupplier;
    expectDone(late->save());

    // a return keeps its receipt's supplier
    auto alone = editing(ret);
    alone->setHeaderValue(QStringLiteral("ClientID"), Supplier);
    EXPECT_EQ(alone->save().message(), purchasetext::PrivilegedEditReturnFollowsReceipt.arg(no, u("青山矿业")));
    EXPECT_EQ(doc(ret, "ClientID").toInt(), OtherSupplier);
}

// A payment whose dialog read the receipt before a privileged edit moved it to another
// supplier is not booked to the old one (money paid against a payable it no longer has): it
// is refused whole, and opened again it pays the new supplier.
TEST_F(PurchaseCorrectionTest, APaymentReadBeforeTheSupplierChangedIsNotBookedToTheOldSupplier)
{
    param(SysParam::PurchasePaymentToLedger, 1);
    const int receipt = approved("10", "5");
    const QString no = doc(receipt, "InOutNo").toString();
    const accounts::MoneyRow read = paymentRow(receipt, no, "20");
    auto m = editing(receipt);
    m->setHeaderValue(QStringLiteral("ClientID"), OtherSupplier);
    expectDone(m->save());

    EXPECT_EQ(pay(read).message(), accounts::MoneyPartnerChanged(accounts::MoneyDirection::Payment, u("青山矿业")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 0);
    EXPECT_EQ(rowsOf("ClientYewu", "InOutRecnum IS NOT NULL"), QStringLiteral("22"));   // the goods posting alone
    accounts::MoneyRow again = read;
    again.ClientID = OtherSupplier;
    expectDone(pay(again));
    EXPECT_EQ(rowsOf("FinSyInfo", "TRUE"), QStringLiteral("22"));
    EXPECT_EQ(rowsOf("ClientYewu", "InOutRecnum IS NOT NULL"), QStringLiteral("22,22"));
}

// A price change and a privileged edit of its receipt's supplier or department, each on its
// own workstation: whichever commits first, the change and its posting end with the
// receipt's supplier and department. A change whose form read the receipt before the edit
// waits for the edit, is refused by name and writes nothing, and read again it is saved for
// the new supplier; an edit that waits for a change carries the change along.
TEST_F(PurchaseCorrectionTest, APriceChangeRacingAnEditOfItsReceiptEndsWithTheReceiptsSupplierAndDepartment)
{
    const int otherDepart =
        scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('02', '工地部') RETURNING DepartID")).toInt();
    struct Case {
        const char* name;
        const char* column;
        int value;
        bool changeFirst;
    };
    const Case cases[] = {
        {"supplier, the edit first", "ClientID", OtherSupplier, false},
        {"department, the edit first", "DepartID", otherDepart, false},
        {"supplier, the change first", "ClientID", OtherSupplier, true},
        {"department, the change first", "DepartID", otherDepart, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int receipt = approved("10", "5");
        const QString no = doc(receipt, "InOutNo").toString();
        auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
        auto change = [this, receipt](Connection& on) {
            auto m = std::make_unique<PurchasePriceChangeModel>(env(&on));
            EXPECT_TRUE(m->load(receipt));
            m->lineList()->setValue(0, QStringLiteral("SalePrice"), money("6").toVariant());
            return m;
        };
        auto edit = [&] {
            PurchaseEditModel m(env(b.get()));
            EXPECT_TRUE(m.load(receipt));
            m.setHeaderValue(QLatin1String(c.column), c.value);
            return m.save();
        };
        testsupport::TwoWorkstations two;
        if (c.changeFirst) {
            const auto [first, second] = two.run(two.heldOpen(*a, [&] { return change(*a)->save(); }), edit);
            EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
            EXPECT_TRUE(second.done()) << second.answer.toStdString() << second.error.toStdString();
        } else {
            auto read = change(*a);   // the change's form reads the receipt before the edit
            const auto [first, second] = two.run(two.heldOpen(*b, edit), [&] { return read->save(); });
            EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
            EXPECT_EQ(second.answer, purchasetext::PriceChangeSourceChanged.arg(no));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE TuiInOutRecnum = :r"), {{QStringLiteral(":r"), receipt}}),
                      0);
            EXPECT_TRUE(doc(receipt, "ChangePriceDate").isNull());
            expectDone(change(*a)->save());
        }
        EXPECT_EQ(doc(receipt, c.column).toInt(), c.value);
        const int priced = scalar(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutType = 13 AND TuiInOutRecnum = :r"),
                                  {{QStringLiteral(":r"), receipt}})
                               .toInt();
        ASSERT_GT(priced, 0);
        EXPECT_EQ(doc(priced, "ClientID").toInt(), doc(receipt, "ClientID").toInt());
        EXPECT_EQ(doc(priced, "DepartID").toInt(), doc(receipt, "DepartID").toInt());
        EXPECT_EQ(rowsOf("ClientYewu", qPrintable(QStringLiteral("InOutRecnum = %1").arg(priced))),
                  doc(receipt, "ClientID").toString());
    }
}

TEST_F(PurchaseCorrectionTest, EditKeepsGoodsFlagsAndLedgerAndStoresTheHeaderAndNotes)
{
    const int receipt = approved("10", "5");
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET YewuFlag = 1, SonghuoDate = '2024-05-06 08:00', UserAddress = '北山' WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), receipt}});
    const QString ledgerBefore = rowsOf("ClientYewu", "true");
    auto m = editing(receipt);
    EXPECT_EQ(m->headerValue(QStringLiteral("YewuFlag")).toInt(), 1);
    m->lineList()->setValue(0, QStringLiteral("Notes"), u("破损两块"));
    m->setHeaderValue(QStringLiteral("YewuFlag"), 0);   // 需拉货 unticked
    m->setHeaderValue(QStringLiteral("DepartID"), QVariant());
    m->setHeaderValue(QStringLiteral("Note"), u("更正"));
    expectDone(m->save());

    EXPECT_EQ(scalar(QStringLiteral("SELECT Notes FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), receipt}}).toString(),
              u("破损两块"));
    EXPECT_EQ(doc(receipt, "YewuFlag").toInt(), 0);
    EXPECT_TRUE(doc(receipt, "SonghuoDate").isNull());
    EXPECT_TRUE(doc(receipt, "UserAddress").isNull());
    EXPECT_TRUE(doc(receipt, "DepartID").isNull());
    EXPECT_EQ(doc(receipt, "Note").toString(), u("更正"));
    EXPECT_EQ(doc(receipt, "InOutFlags").toInt(), 6);
    EXPECT_EQ(Currency::fromVariant(doc(receipt, "DJMoneys")), money("50"));
    EXPECT_EQ(rowsOf("ClientYewu", "true"), ledgerBefore);
    EXPECT_EQ(stockOf(Store, brick), money("10"));
}

TEST_F(PurchaseCorrectionTest, EditRefusalsAndFailuresWriteNothing)
{
    param(SysParam::PurchasePaymentToLedger, 1);
    const int receipt = approved("10", "5");
    const QString no = doc(receipt, "InOutNo").toString();
    expectDone(pay(paymentRow(receipt, no, "20")));
    auto unchanged = [&] {
        EXPECT_EQ(doc(receipt, "ClientID").toInt(), Supplier);
        EXPECT_EQ(doc(receipt, "SellMan").toString(), QStringLiteral("0101"));
        EXPECT_EQ(rowsOf("ClientYewu", "true"), QStringLiteral("21,21"));
        EXPECT_EQ(rowsOf("FinSyInfo", "true"), QStringLiteral("21"));
    };
    struct Case {
        const char* name;
        const char* field;
        QVariant value;
        QString message;
    };
    const Case cases[] = {
        {"no person", "SellMan", QVariant(), stocktext::NoPerson},
        {"no supplier", "ClientID", QVariant(), purchasetext::NoSupplier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = editing(receipt);
        m->setHeaderValue(QStringLiteral("ClientID"), OtherSupplier);
        m->setHeaderValue(QLatin1String(c.field), c.value);
        EXPECT_EQ(m->save().message(), c.message);
        unchanged();
    }
    {
        deniedRights.insert(int(Right::PurchasePrivilegedEdit));
        auto m = editing(receipt);
        m->setHeaderValue(QStringLiteral("ClientID"), OtherSupplier);
        EXPECT_EQ(m->save().message(), u("你没有权限修改！"));
        deniedRights.clear();
        unchanged();
    }
    // a failure after the rows were moved takes the move back with the header
    {
        auto m = editing(receipt);
        m->setHeaderValue(QStringLiteral("ClientID"), OtherSupplier);
        m->lineList()->setValue(0, QStringLiteral("Notes"), QString(300, QLatin1Char('x')));
        EXPECT_THROW(m->save(), DbError);
        unchanged();
    }
    // a price change number is not a purchase document to edit
    int change = 0;
    expectDone(reprice(receipt, "6", &change));
    PurchaseEditModel m(env());
    EXPECT_FALSE(m.load(change));
}

} // namespace
