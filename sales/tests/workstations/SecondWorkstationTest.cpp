// A save or correction on one workstation against what another committed meanwhile: a
// correction from a copy older than its document is refused and loses nothing; a save naming
// goods or a person deleted meanwhile is refused by the line or box that names it, and a
// delete begun while a save holds them waits and then refuses by its own sentence; a return
// saved while its sale or receipt changes partner takes turns with the change and follows it.
#include "PurchaseFixture.h"

#include "GoodsSteps.h"
#include "KeptRows.h"
#include "PurchaseCorrection.h"
#include "SalesCorrection.h"
#include "StaffSteps.h"
#include "TwoWorkstations.h"
#include "names/Documents.h"

#include <functional>

using namespace sales;
using namespace purchase;

namespace {

// The tests set a save on one connection against a save or delete on another and check both the
// answer and what the database then holds. SetUp seeds a second supplier and client, receives 100
// bricks and opens connections a and b. The first two tests interleave the steps by hand: fill in
// on a, commit on b, then save on a. The last two run both sides through TwoWorkstations, so that
// one has to wait for the other. Each test keeps its scenarios as closures in a local Case table
// and runs them in a loop at its end.
class SecondWorkstationTest : public PurchaseTest {
protected:
    // Both ids must differ from the partner the helpers give a new document; otherwise the checks
    // on ClientID after a partner change would pass without the change.
    static constexpr int OtherSupplier = 22;
    static constexpr int OtherClient = 8;

    void SetUp() override
    {
        PurchaseTest::SetUp();
        // A fatal failure in the base SetUp leaves just that function, so without this test the
        // seeding would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        seed::partner(db(), {.id = OtherSupplier, .code = QStringLiteral("GY02"), .name = u("青山矿业"), .kind = 0});
        seed::partner(db(), {.id = OtherClient, .code = QStringLiteral("KH08"), .name = u("城西工地"), .kind = 1});
        // The 100 bricks cover the small sales below, such as the 10 and 6 of the split case,
        // while the 900000 of the short-stock case stays far above them.
        receive(Store, brick, "100");
        a = otherWorkstation(QStringLiteral("wsA"));
        b = otherWorkstation(QStringLiteral("wsB"));
    }

    // A printed sale of bricks (qty each line) on the test's connection; its record.
    int printedSale(std::initializer_list<const char*> quantities)
    {
        auto d = newSale();
        // Each quantity becomes a line of its own for the same goods: {"10", "6"} gives rows 0 and
        // 1, which the split case addresses by index.
        for (const char* q : quantities) saleLine(*d, QStringLiteral("B01"), q);
        expectDone(d->save());
        expectDone(d->print());
        return d->header().InOutRecnum;
    }
    // Approves through a second SalesDocument loaded from the printed record. The load is checked
    // with EXPECT_TRUE because ASSERT_TRUE can't be used in a function that returns a value, so a
    // failed load is recorded and the helper goes on.
    int approvedSale(const char* qty)
    {
        const int r = printedSale({qty});
        auto d = std::make_unique<SalesDocument>(env());
        EXPECT_TRUE(d->load(r));
        expectDone(d->approve());
        return r;
    }
    int approvedReceipt(const char* qty)
    {
        auto d = purchaseDoc();
        line(*d, QStringLiteral("B01"), qty, "4");
        expectDone(d->save());
        expectDone(d->print());
        expectDone(d->approve());
        return d->header().InOutRecnum;
    }
    QString text(const char* table, const char* key, int id, const char* column) { return value(table, key, id, column).toString(); }

    // Held by the fixture so that the connections outlive the documents and edits in the test
    // bodies, which work on them through plain pointers and references.
    std::unique_ptr<Connection> a, b;
};

// Each correction loads on A, B commits a change of the same document, A saves its copy: refused,
// B's change stays, A's is not written.
TEST_F(SecondWorkstationTest, ACorrectionSavedFromACopyOlderThanItsDocumentIsRefused)
{
    // The two flags are read back from the database after A's save, so they tell what was really
    // stored and not what either object still has in memory.
    struct Outcome {
        StepResult answer;
        bool bKept = false;     // B's change is what the database holds
        bool aWritten = false;  // something of A's copy reached the database
    };
    struct Case {
        const char* what;
        std::function<Outcome()> run;
        QString refusal;
    };
    // Building the table runs nothing. The sale or receipt of a case is made when the loop calls
    // run, so the cases don't share documents.
    const Case cases[] = {
        {"销售特权修改: B's salesman and note", [&] {
             const int sale = printedSale({"10"});
             // A's copy has to be loaded before B saves, since that is what makes it old. Loaded
             // after other.save(), it would already hold B's values and there would be no
             // conflict.
             SalesPrivilegedEdit edit(env(a.get()));
             EXPECT_TRUE(edit.load(sale));
             SalesPrivilegedEdit other(env(b.get()));
             EXPECT_TRUE(other.load(sale));
             other.header().SellMan = QStringLiteral("0102");
             other.header().Note = u("B: 改为0102经办");
             expectDone(other.save());
             // A changes a field that B left alone, so the refusal must come from the document
             // having changed and not from both writing the same field. It also gives aWritten a
             // value that B never writes.
             edit.header().UserTele = QStringLiteral("13700000000");
             const StepResult r = edit.save();
             return Outcome{r, text("StoreGoodsInOut", "InOutRecnum", sale, "SellMan") == QStringLiteral("0102")
                                   && text("StoreGoodsInOut", "InOutRecnum", sale, "Note") == u("B: 改为0102经办"),
                            text("StoreGoodsInOut", "InOutRecnum", sale, "UserTele") == QStringLiteral("13700000000")};
         },
         salestext::PrivilegedEditChanged},
        {"采购特权修改: B's supplier", [&] {
             const int receipt = approvedReceipt("10");
             PurchasePrivilegedEdit edit(env(a.get()));
             EXPECT_TRUE(edit.load(receipt));
             PurchasePrivilegedEdit other(env(b.get()));
             EXPECT_TRUE(other.load(receipt));
             other.header().ClientID = OtherSupplier;
             expectDone(other.save());
             edit.header().Note = u("A: 补记");
             const StepResult r = edit.save();
             return Outcome{r, value("StoreGoodsInOut", "InOutRecnum", receipt, "ClientID").toInt() == OtherSupplier,
                            text("StoreGoodsInOut", "InOutRecnum", receipt, "Note") == u("A: 补记")};
         },
         purchasetext::PrivilegedEditChanged},
        {"分批单: a line note B's privileged edit changed", [&] {
             // Two lines let A work on row 0 while B changes the note of row 1, so the refusal
             // doesn't depend on both touching the same line.
             const int sale = printedSale({"10", "6"});
             SalesBatchSplit split(env(a.get()));
             EXPECT_TRUE(split.load(sale));
             // Enters 4 against the 10 bricks of row 0, so the save below is refused with a split
             // really filled in.
             split.lines().setValue(0, QStringLiteral("BCAmount"), money("4").toVariant());
             SalesPrivilegedEdit other(env(b.get()));
             EXPECT_TRUE(other.load(sale));
             other.lines().setValue(1, QStringLiteral("Notes"), u("B: 卸车到西门"));
             expectDone(other.save());
             const StepResult r = split.save({Store, false, {}, {}}, {Store, false, {}, {}});
             // The pattern matches numbers that continue the sale's own number with a dash, not
             // the sale itself, so a count above 0 means that documents of the split were written.
             const int parts = count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo LIKE :n || '-%'"),
                                     {{QStringLiteral(":n"), text("StoreGoodsInOut", "InOutRecnum", sale, "InOutNo")}});
             return Outcome{r,
                            count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND Notes = :n"),
                                  {{QStringLiteral(":r"), sale}, {QStringLiteral(":n"), u("B: 卸车到西门")}})
                                == 1,
                            parts > 0};
         },
         salestext::SplitChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = c.run();
        // The text is compared in full, so a save refused for some other reason fails the case as
        // well.
        EXPECT_EQ(o.answer.message(), c.refusal);
        EXPECT_TRUE(o.bKept);
        EXPECT_FALSE(o.aWritten);
    }
}

// A's document names goods or a person; B deletes it (nothing names it yet, so the delete
// passes); A's save is refused by the line or box that names it, and writes nothing.
TEST_F(SecondWorkstationTest, ASaveNamingARowDeletedMeanwhileIsRefusedByItsLineOrBox)
{
    const int freeGoods = goodsflag::NegativeStockAllowed;   // no stock test stands in the way
    // For G1 the middle part is "G1/G1砖": the number, a slash and the name. This relies on
    // addGoods naming the goods by its number followed by 砖.
    auto goodsGone = [](const QString& code) { return stocktext::GoodsPrefix + code + QLatin1Char('/') + code + u("砖") + stocktext::GoodsGone; };
    // The goods code is looked up when the delete runs, not when the table is built, because the
    // loop adds the goods later. The number is captured by value, since the string passed in is
    // gone by then.
    auto deleteGoods = [&](const QString& code) {
        return [this, code](Connection& c) {
            const int g = scalar(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE SelfCode = :c"), {{QStringLiteral(":c"), code}}).toInt();
            return GoodsSteps::deleteGoods({g}, Workstation{&c});
        };
    };
    auto removePerson = [](const QString& code) { return [code](Connection& c) { return StaffSteps::removePerson(code, QStringLiteral("admin"), c); }; };
    // A's part comes in two stages: form fills the document in and returns a second closure that
    // saves it. This gap is where the loop puts B's delete.
    struct Case {
        const char* what;
        QString named;                                               // the goods number or staff code
        std::function<std::function<StepResult()>(Connection&)> form;   // A's document, ready to save
        std::function<StepResult(Connection&)> remove;                // B's delete
        QString refusal;
    };
    const Case cases[] = {
        {"goods of a sale", QStringLiteral("G1"),
         [&](Connection& c) -> std::function<StepResult()> {
             // The returned closure needs the document after this function has ended, and
             // std::function takes only copyable callables, so the document is held by a
             // shared_ptr.
             std::shared_ptr<SalesDocument> d = newSale(&c);
             saleLine(*d, QStringLiteral("G1"), "3");
             return [d] { return d->save(); };
         },
         deleteGoods(QStringLiteral("G1")), goodsGone(QStringLiteral("G1"))},
        {"goods of a purchase receipt", QStringLiteral("G2"),
         [&](Connection& c) -> std::function<StepResult()> {
             std::shared_ptr<stock::StockDocument> d = purchaseDoc(PurchaseReceiptKind::instance(), &c);
             line(*d, QStringLiteral("G2"), "3", "4");
             return [d] { return d->save(); };
         },
         deleteGoods(QStringLiteral("G2")), goodsGone(QStringLiteral("G2"))},
        {"goods of a stock-out", QStringLiteral("G3"),
         [&](Connection& c) -> std::function<StepResult()> {
             std::shared_ptr<stock::StockDocument> d = newDoc(stock::OtherStockOutKind::instance(), 0, &c);
             line(*d, QStringLiteral("G3"), "3");
             return [d] { return d->save(); };
         },
         deleteGoods(QStringLiteral("G3")), goodsGone(QStringLiteral("G3"))},
        {"goods of a sales order", QStringLiteral("G4"),
         [&](Connection& c) -> std::function<StepResult()> {
             std::shared_ptr<orders::OrderDocument> d = newOrder(&c);
             orderLine(*d, QStringLiteral("G4"), "3");
             return [d] { return d->save(); };
         },
         deleteGoods(QStringLiteral("G4")), goodsGone(QStringLiteral("G4"))},
        {"the salesman of a sale", QStringLiteral("0109"),
         [&](Connection& c) -> std::function<StepResult()> {
             std::shared_ptr<SalesDocument> d = newSale(&c);
             d->header().SellMan = QStringLiteral("0109");
             saleLine(*d, QStringLiteral("B01"), "3");
             return [d] { return d->save(); };
         },
         removePerson(QStringLiteral("0109")), goneChoiceText(u("销售人员"), QStringLiteral("0109"))},
        // the person is judged before the stock the same save finds short
        {"the salesman of a sale that also lacks stock", QStringLiteral("0110"),
         [&](Connection& c) -> std::function<StepResult()> {
             std::shared_ptr<SalesDocument> d = newSale(&c);
             d->header().SellMan = QStringLiteral("0110");
             // 900000 against the 100 bricks received in SetUp gives this save two reasons to be
             // refused; the expected text shows which one is reported.
             saleLine(*d, QStringLiteral("B01"), "900000");
             return [d] { return d->save(); };
         },
         removePerson(QStringLiteral("0110")), goneChoiceText(u("销售人员"), QStringLiteral("0110"))},
        {"the person responsible of a purchase receipt", QStringLiteral("0108"),
         [&](Connection& c) -> std::function<StepResult()> {
             std::shared_ptr<stock::StockDocument> d = purchaseDoc(PurchaseReceiptKind::instance(), &c);
             d->header().SellMan = QStringLiteral("0108");
             line(*d, QStringLiteral("B01"), "3", "4");
             return [d] { return d->save(); };
         },
         removePerson(QStringLiteral("0108")), goneChoiceText(u("责任人"), QStringLiteral("0108"))},
        {"the second salesman of a privileged edit", QStringLiteral("0107"),
         [&](Connection& c) -> std::function<StepResult()> {
             auto edit = std::make_shared<SalesPrivilegedEdit>(env(&c));
             // The sale is stored first without 0107. The second salesman is then set in the
             // loaded edit alone, so B's delete finds no stored document that names him.
             EXPECT_TRUE(edit->load(printedSale({"2"})));
             edit->header().SellMan2 = QStringLiteral("0107");
             return [edit] { return edit->save(); };
         },
         removePerson(QStringLiteral("0107")), goneChoiceText(u("销售员二"), QStringLiteral("0107"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first letter tells the two sorts of case apart: G1 to G4 are added as goods, 0107 to
        // 0110 as staff. The staff get both roles because the cases use them as salesman and as
        // person responsible.
        if (c.named.startsWith(QLatin1Char('G'))) addGoods(c.named, freeGoods);
        else seed::staff(db(), {.code = c.named, .name = u("临时工") + c.named, .roles = staffrole::Salesman | staffrole::Storekeeper});
        // The order of these three steps is the test. The document is filled in while the row
        // still exists, the delete is finished next, and the save comes last; with the save before
        // the delete, the delete would be the one refused.
        const std::function<StepResult()> save = c.form(*a);
        expectDone(c.remove(*b));
        EXPECT_EQ(save().message(), c.refusal);
        // no line names goods that are not there, no document the person
        EXPECT_EQ(count(QStringLiteral("SELECT (SELECT count(*) FROM StoreGoodsInOutDetail d WHERE NOT EXISTS"
                                       " (SELECT 1 FROM GoodsInfoList g WHERE g.GoodsCode = d.GoodsCode))"
                                       " + (SELECT count(*) FROM OrderInOutDetail d WHERE NOT EXISTS"
                                       " (SELECT 1 FROM GoodsInfoList g WHERE g.GoodsCode = d.GoodsCode))"
                                       " + (SELECT count(*) FROM StoreGoodsInOut WHERE :n IN (SellMan, SellMan2))"
                                       " + (SELECT count(*) FROM OrderInOut WHERE SellMan = :n)"),
                        {{QStringLiteral(":n"), c.named}}),
                  0);
    }
}

// While A's save holds the goods or the person it names, B's delete waits; it then finds the
// document and refuses by its own sentence, and the document keeps what it names.
TEST_F(SecondWorkstationTest, ADeleteWaitsForASaveThatNamesItsRowAndThenRefuses)
{
    // G5 is never received into stock, so it has to allow negative stock, or the sale of 2 could
    // be refused before it meets the delete.
    addGoods(QStringLiteral("G5"), goodsflag::NegativeStockAllowed);
    const int g5 = scalar(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE SelfCode = 'G5'")).toInt();
    seed::staff(db(), {.code = QStringLiteral("0106"), .name = u("临时工"), .roles = staffrole::Salesman});
    // A case deletes either its goods or its salesman; the other one, 0101 or B01, stays
    // untouched, so the wait and the refusal belong to the row under test.
    struct Case {
        const char* what;
        QString goods, salesman;
        std::function<StepResult(Connection&)> remove;
        QString refusal;
    };
    const Case cases[] = {
        {"goods", QStringLiteral("G5"), QStringLiteral("0101"), [&](Connection& c) { return GoodsSteps::deleteGoods({g5}, Workstation{&c}); },
         u("商品G5已有业务数据,不能删除!")},
        {"a salesman", QStringLiteral("B01"), QStringLiteral("0106"),
         [](Connection& c) { return StaffSteps::removePerson(QStringLiteral("0106"), QStringLiteral("admin"), c); },
         u("该人员已有业务数据，不能删除，可将其设为停用！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = newSale(a.get());
        d->header().SellMan = c.salesman;
        saleLine(*d, c.goods, "2");
        testsupport::TwoWorkstations race;
        // heldOpen keeps A's save from finishing while B's delete starts. Without it the save
        // could be over first, and the delete would refuse without having waited.
        const auto [saved, removed] = race.run(race.heldOpen(*a, [&] { return d->save(); }), [&] { return c.remove(*b); });
        EXPECT_TRUE(saved.done()) << saved.answer.toStdString() << saved.error.toStdString();
        // The refusal alone would also appear if the delete simply ran after the save, so the
        // waiting is checked by itself.
        EXPECT_TRUE(race.secondWaited());
        // The expected sentences differ in punctuation, half-width for the goods and full-width
        // for the staff, and are compared character by character.
        EXPECT_EQ(removed.answer, c.refusal) << removed.error.toStdString();
        // The inner joins drop the line if its goods or the salesman is missing, so a count of 1
        // means that the sale, its single line and both rows it names are there.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut h JOIN StoreGoodsInOutDetail l USING (InOutRecnum)"
                                       " JOIN GoodsInfoList g USING (GoodsCode) JOIN DepartPeson p ON p.C_code = h.SellMan"
                                       " WHERE h.InOutRecnum = :r"),
                        {{QStringLiteral(":r"), d->header().InOutRecnum}}),
                  1);
    }
}

// A return saved on A while B's privileged edit moves its sale (its receipt) to another
// partner: the return's save locks the source before it writes, so the two take turns instead
// of locking each other out; the edit then finds the return and takes it along.
TEST_F(SecondWorkstationTest, AReturnAndAPartnerChangeOfItsSourceTakeTurnsAndTheReturnFollows)
{
    // One race serves both cases, because the two kinds below are given a pointer to it before the
    // loop starts.
    testsupport::TwoWorkstations race;
    // the return's kind holds its save open once its rows are written
    struct HeldSalesReturn : SalesReturnKind {
        testsupport::TwoWorkstations* race = nullptr;
        StepResult saved(stock::StepContext& ctx) const override
        {
            // The save pauses from inside, so run() below needs no heldOpen around it. The base
            // saved() must still follow, or the return would miss its kind's own closing step.
            race->hold();
            return SalesReturnKind::saved(ctx);
        }
    } heldSalesReturn;
    // Must be set before a return of this kind is saved, since saved() uses the pointer as it
    // stands.
    heldSalesReturn.race = &race;
    struct HeldPurchaseReturn : PurchaseReturnKind {
        testsupport::TwoWorkstations* race = nullptr;
        StepResult saved(stock::StepContext& ctx) const override
        {
            race->hold();
            return PurchaseReturnKind::saved(ctx);
        }
    } heldPurchaseReturn;
    heldPurchaseReturn.race = &race;

    // returnOnA only prepares the return and is called before the race; the loop saves it as the
    // first side. changeOnB sets the new partner and saves within the race, as the second side.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<stock::StockDocument>()> returnOnA;   // taken from the source
        std::function<StepResult()> changeOnB;                               // the source's partner changed
        int partner;
    };
    const int sale = approvedSale("10");
    const int receipt = approvedReceipt("10");
    // Both edits are loaded before the returns exist. So the edit has to find the return when it
    // saves, and the saved return must not make the edit's copy count as outdated.
    SalesPrivilegedEdit saleEdit(env(b.get()));
    ASSERT_TRUE(saleEdit.load(sale));
    PurchasePrivilegedEdit receiptEdit(env(b.get()));
    ASSERT_TRUE(receiptEdit.load(receipt));
    const Case cases[] = {
        {"a sales return and 销售特权修改",
         [&] {
             auto r = std::make_shared<SalesDocument>(heldSalesReturn, env(a.get()));
             r->startNew();
             r->takeOverSale(sale, true);
             // Returned goods are entered as a negative amount: -2 of the 10 sold.
             r->lines().setValue(0, QStringLiteral("Amount"), money("-2").toVariant());
             return std::static_pointer_cast<stock::StockDocument>(r);
         },
         [&] {
             saleEdit.header().ClientID = OtherClient;
             return saleEdit.save();
         },
         OtherClient},
        {"a purchase return and 采购特权修改",
         [&] {
             std::shared_ptr<stock::StockDocument> r = purchaseDoc(heldPurchaseReturn, a.get());
             // This return names its source by the receipt's number and gets its line by hand,
             // where the sales return takes its line over from the sale.
             r->header().setExtra(purchasecol::TuiInOutNo, text("StoreGoodsInOut", "InOutRecnum", receipt, "InOutNo"));
             line(*r, QStringLiteral("B01"), "-2", "4");
             return r;
         },
         [&] {
             receiptEdit.header().ClientID = OtherSupplier;
             return receiptEdit.save();
         },
         OtherSupplier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<stock::StockDocument> returned = c.returnOnA();
        const auto [saved, changed] = race.run([&] { return returned->save(); }, c.changeOnB);
        // If the two sides locked each other out, one of them would fail, so both have to be done.
        EXPECT_TRUE(saved.done()) << saved.answer.toStdString() << saved.error.toStdString();
        EXPECT_TRUE(changed.done()) << changed.answer.toStdString() << changed.error.toStdString();
        EXPECT_TRUE(race.secondWaited());
        // The return was prepared before the partner changed, so finding the new partner on it
        // shows that the edit reached it after waiting.
        EXPECT_EQ(value("StoreGoodsInOut", "InOutRecnum", returned->header().InOutRecnum, "ClientID").toInt(), c.partner);
    }
}

} // namespace
