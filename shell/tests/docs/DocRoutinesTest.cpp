// The document routines: shipped quantities of source orders, the dispatch stock test and
// its server function, vouchers on receipts (also from two workstations at once), the
// production log, stored pictures, column letters and the import column settings.
#include "ShellFixture.h"
#include "TwoWorkstations.h"

#include "docs/Coupons.h"
#include "docs/DocRoutines.h"
#include "docs/ImportColumns.h"
#include "db/DataSet.h"
#include "ini/IniFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// The expected texts are plain char literals with Chinese in them. They have to be decoded as
// UTF-8, because Latin-1 would make several characters of one and no comparison would match.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
// Takes the parsed amount without testing that there is one, so the text has to be a valid number.
// Digits, sign and point fit in Latin-1.
Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)).value(); }

// Rows are seeded and read back with plain SQL instead of through the forms. A case therefore
// shows what the called routine did to the tables, and the helpers return the generated keys by
// which a test finds its rows again.
class DocRoutinesTest : public ShellTest {
protected:
    // The base class comes first because the insert below needs the database that it prepares.
    // Orders and documents name the stores 1 and 2, so both must exist before a test adds its own
    // rows.
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal assertion inside the base SetUp leaves just that function. Without this test the
        // insert would still run on a fixture that is not ready and bury the real failure under a
        // second one.
        if (HasFatalFailure()) return;
        // the warehouses the orders, documents and balances name
        sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName) VALUES (1, '01', '成品库'), (2, '02', '二号库')"));
    }
    // The name serves as SelfCode too. The returned GoodsCode is generated by the database, so
    // tests pass it on instead of assuming a number.
    int addGoods(const QString& name, const QString& model, const QString& style)
    {
        return scalar(QStringLiteral("INSERT INTO GoodsInfoList (SelfCode, GoodsName, Model, Style) "
                                     "VALUES (:c, :n, :m, :s) RETURNING GoodsCode"),
                      {{QStringLiteral(":c"), name}, {QStringLiteral(":n"), name},
                       {QStringLiteral(":m"), model}, {QStringLiteral(":s"), style}})
            .toInt();
    }
    // Amount is the ordered quantity and FHAmount what has been shipped of it so far. The returned
    // MXRecNum is what shipped() takes to read the line again.
    int addOrderLine(int order, int goods, const char* amount, const char* shipped)
    {
        return scalar(QStringLiteral("INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, FHAmount) "
                                     "VALUES (:o, :g, '成品', :a, :f) RETURNING MXRecNum"),
                      {{QStringLiteral(":o"), order}, {QStringLiteral(":g"), goods},
                       {QStringLiteral(":a"), money(amount).toVariant()}, {QStringLiteral(":f"), money(shipped).toVariant()}})
            .toInt();
    }
    // Reads the table anew on each call. Inside an open transaction it shows the quantities just
    // written, and after a rollback the former ones.
    Currency shipped(int line)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT FHAmount FROM OrderInOutDetail WHERE MXRecNum = :i"),
                                            {{QStringLiteral(":i"), line}}));
    }
    // A stock document with one line per amount; flags, delivery need and delivery state as given.
    void addDocument(const QString& no, int type, int flags, int store, int goods, const QVector<const char*>& amounts,
                     bool transport = true, bool dispatched = false, bool arrived = false)
    {
        // A CASE without ELSE yields NULL, so a dispatch or arrival date that was not asked for
        // stays empty. The two dates are independent, which lets a test build a document that is
        // on its way: dispatched set, arrived not.
        const int rec = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, YewuFlag,"
                                              " SongHuoPdDate, SongDaoDate) VALUES (:n, :t, :f, :s, :y,"
                                              " CASE WHEN :d = 1 THEN getdate() END, CASE WHEN :a = 1 THEN getdate() END)"
                                              " RETURNING InOutRecnum"),
                               {{QStringLiteral(":n"), no}, {QStringLiteral(":t"), type}, {QStringLiteral(":f"), flags},
                                {QStringLiteral(":s"), store}, {QStringLiteral(":y"), transport ? 1 : 0},
                                {QStringLiteral(":d"), dispatched ? 1 : 0}, {QStringLiteral(":a"), arrived ? 1 : 0}})
                            .toInt();
        // The amounts all go to the same goods, one detail line apiece: {"50", "40"} gives two
        // lines that together need 90.
        for (const char* a : amounts)
            sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount) "
                               "VALUES (:r, :g, '成品', :a)"),
                {{QStringLiteral(":r"), rec}, {QStringLiteral(":g"), goods}, {QStringLiteral(":a"), money(a).toVariant()}});
    }
    // Asks the server function directly, without CheckDispatchStock, so the figure can be tested
    // apart from the refusal built on it. An empty state asks for the stock of all states
    // together.
    Currency dispatchable(int store, int goods, const QString& state)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT dbo.fn_StoreNumber_SH(:s, :g, :st)"),
                                            {{QStringLiteral(":s"), store}, {QStringLiteral(":g"), goods},
                                             {QStringLiteral(":st"), state}}));
    }
    // The days count from now, so -1 and 10 make a voucher that began yesterday and ends in ten
    // days. Its value is 50. With no departments given, no CashCouponDepart row is written, and
    // such vouchers pass below for departments 1 and 4 alike.
    void addVoucher(const QString& code, int flag, int beginDays, int endDays, QVector<int> departs = {})
    {
        // the departments 1 to 4 that the vouchers and the receipts using them name
        addDepartments({1, 2, 3, 4});
        // The dates are computed in the database from getdate(), so a test does not depend on how
        // the workstation's clock compares with the server's.
        const int rec = scalar(QStringLiteral("INSERT INTO CashCouponInfo (DjCode, Moneys, DjFlag, BeginDate, EndDate)"
                                              " VALUES (:c, 50, :f, getdate() + make_interval(days => :b),"
                                              " getdate() + make_interval(days => :e)) RETURNING DjRecnum"),
                               {{QStringLiteral(":c"), code}, {QStringLiteral(":f"), flag},
                                {QStringLiteral(":b"), beginDays}, {QStringLiteral(":e"), endDays}})
                            .toInt();
        // One row for each department that may take the voucher. The rows hang on the generated
        // DjRecnum, so the voucher has to be inserted first.
        for (int d : departs)
            sql(QStringLiteral("INSERT INTO CashCouponDepart (DjRecnum, DepartID) VALUES (:r, :d)"),
                {{QStringLiteral(":r"), rec}, {QStringLiteral(":d"), d}});
    }
    // A column name cannot be bound as a parameter, so it is put into the statement text. Pass
    // nothing but a literal column name here; the code itself is bound.
    QVariant voucher(const QString& code, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM CashCouponInfo WHERE DjCode = :c").arg(QLatin1String(column)),
                      {{QStringLiteral(":c"), code}});
    }
};

// One goods on two order lines is the hard case: the routine must decide which line gets how much.
// The tile line between them shows that other goods keep their figure.
TEST_F(DocRoutinesTest, ShippedQuantitiesAreSpreadOverTheOrderLinesOfAGoods)
{
    const int brick = addGoods(s("红砖"), QString(), QString());
    const int tile = addGoods(s("瓦"), QString(), QString());
    const int order = scalar(QStringLiteral("INSERT INTO OrderInOut (InOutNo, InOutType, StoreID) VALUES ('DD001', 1, 1) "
                                            "RETURNING OrderRecnum"))
                          .toInt();
    // the order lists the brick twice: 10 on its first line, 6 on its third
    const int first = addOrderLine(order, brick, "10", "0");
    const int other = addOrderLine(order, tile, "5", "0");
    const int last = addOrderLine(order, brick, "6", "0");

    // The before and after figures are the shipped quantities of the two brick lines, which order
    // 10 and 6. The document holds the lines being shipped or returned.
    struct Case {
        const char* name;
        const char* firstBefore;
        const char* lastBefore;
        QVector<ShippedLine> document;
        const char* firstAfter;
        const char* lastAfter;
    };
    // Shipping fills the lines in order: 8 + 5 = 13 puts 10 on the first and 3 on the last. With 7
    // already on the first, 5 more puts 3 there and 2 on the last. A surplus stays on the last
    // line, 10 against 6 ordered. A return runs backwards: -5 from 10 and 3 takes the 3 first,
    // then 2, leaving 8 and 0.
    const Case cases[] = {
        {"within the first line", "0", "0", {{brick, money("4")}}, "4", "0"},
        {"two lines of one goods are summed once", "0", "0", {{brick, money("8")}, {brick, money("5")}}, "10", "3"},
        {"the first line's open rest, then the last", "7", "0", {{brick, money("5")}}, "10", "2"},
        {"more than ordered goes on the last line", "0", "0", {{brick, money("20")}}, "10", "10"},
        {"a return takes back from the last line first", "10", "3", {{brick, money("-5")}}, "8", "0"},
        {"never below nothing shipped", "10", "3", {{brick, money("-100")}}, "0", "0"},
        {"a sale and its return net out", "2", "0", {{brick, money("3")}, {brick, money("-3")}}, "2", "0"},
        {"goods not on the order change nothing", "1", "1", {{brick + tile + 100, money("9")}}, "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both brick lines are set anew so that no case builds on the one before. The tile line is
        // left alone on purpose: it must still be zero after all the cases.
        sql(QStringLiteral("UPDATE OrderInOutDetail SET FHAmount = :f WHERE MXRecNum = :i"),
            {{QStringLiteral(":f"), money(c.firstBefore).toVariant()}, {QStringLiteral(":i"), first}});
        sql(QStringLiteral("UPDATE OrderInOutDetail SET FHAmount = :f WHERE MXRecNum = :i"),
            {{QStringLiteral(":f"), money(c.lastBefore).toVariant()}, {QStringLiteral(":i"), last}});
        // The order is named by its document number, not by OrderRecnum, and the goods are matched
        // to its lines by GoodsCode.
        AddOrderShippedQty(c.document, QStringLiteral("DD001"));
        EXPECT_EQ(shipped(first), money(c.firstAfter));
        EXPECT_EQ(shipped(last), money(c.lastAfter));
        EXPECT_EQ(shipped(other), Currency());
    }

    // The document's line list as the forms hold it, inside the caller's transaction: a
    // step that fails later takes the quantities back with it.
    sql(QStringLiteral("UPDATE OrderInOutDetail SET FHAmount = 0"));
    // Filled by hand with two columns, which is all that the overload taking a line list needs
    // here. Amount is a money field, so 2.5 keeps its decimals.
    DataSet lines;
    FieldDef goodsField, amountField;
    goodsField.name = QStringLiteral("GoodsCode");
    goodsField.type = FieldType::Integer;
    amountField.name = QStringLiteral("Amount");
    amountField.type = FieldType::Money;
    lines.createFields({goodsField, amountField});
    lines.appendRow({brick, money("12").toVariant()});
    lines.appendRow({tile, money("2.5").toVariant()});
    db().BeginTrans();
    AddOrderShippedQty(lines, QStringLiteral("DD001"));
    // 12 bricks become 10 on the first line and 2 on the last, and the tile line takes 2.5 of its
    // 5. The figures are read while the transaction is still open.
    EXPECT_EQ(shipped(first), money("10"));
    EXPECT_EQ(shipped(last), money("2"));
    EXPECT_EQ(shipped(other), money("2.5"));
    // If the routine committed by itself, the 10 would survive this rollback and the next check
    // would fail.
    db().RollbackTrans();
    EXPECT_EQ(shipped(first), Currency());

    // a number that names no order
    AddOrderShippedQty(lines, QStringLiteral("NO-SUCH"));
    // The list still holds 12 bricks, so any line touched by mistake would show. An unknown number
    // passes without an exception.
    EXPECT_EQ(shipped(first), Currency());
}

// The figure starts from the book stock and is corrected by goods whose trip and whose booking do
// not agree. An approved document has moved the book stock although its goods may not have
// travelled, and an unapproved one may have goods on a truck that are still booked here.
TEST_F(DocRoutinesTest, DispatchableStockFollowsBookStockAndTrips)
{
    const int brick = addGoods(s("红砖"), s("240x115"), s("MU10"));
    const int store = 1;
    // The book stock as it stands after the documents below: the database moves it as they
    // are approved, so it is set again after each one; this test is about the trips.
    auto setBookStock = [&] {
        // The first call inserts the balances and later ones overwrite them through the conflict
        // clause. The 5 in another state and the 40 in store 2 are there to show up if the
        // function mixes states or stores.
        sql(QStringLiteral("INSERT INTO StoreGoodsShu AS s (StoreID, GoodsCode, GoodsState, CurrNumber) VALUES "
                           "(1, :g, '成品', 100), (1, :g, '半成品', 5), (2, :g, '成品', 40) "
                           "ON CONFLICT (StoreID, GoodsCode, GoodsState) DO UPDATE SET CurrNumber = EXCLUDED.CurrNumber"),
            {{QStringLiteral(":g"), brick}});
    };
    setBookStock();
    EXPECT_EQ(dispatchable(store, brick, s("成品")), money("100"));

    // each document in turn, and the figure after it
    struct Step {
        // The documents pile up: a step's after figure includes all the steps before it, so moving
        // or removing one changes those that follow.
        const char* name;
        const char* no;
        int type, flags;
        const char* amount;
        bool transport, dispatched, arrived;
        const char* after;
    };
    // Bit 4 of the flags parts approved from unapproved. From 100: plus 30 sold but still here is
    // 130, minus 20 on a truck is 110, minus 15 not yet fetched is 95, minus 8 not yet brought
    // back is 87, minus 7 leaving is 80. Returns carry negative amounts, yet both lower the
    // figure. The last five steps must leave 80 as it is.
    const Step steps[] = {
        {"approved sale still in the yard counts back in", "S1", 16, 1 | 2 | 4, "30", true, false, false, "130"},
        {"unapproved sale already on a truck is gone", "S2", 16, 1 | 2, "20", true, true, false, "110"},
        {"approved receipt not fetched yet is not here", "P1", 11, 2 | 4, "15", true, false, false, "95"},
        {"approved return not brought back yet is not here", "R1", 17, 1 | 2 | 4, "-8", true, false, false, "87"},
        {"unapproved purchase return on a truck is gone", "T1", 12, 2, "-7", true, true, false, "80"},
        {"unapproved sale in the yard is in the book stock", "S3", 16, 1 | 2, "50", true, false, false, "80"},
        {"approved sale delivered left with the book stock", "S4", 16, 1 | 2 | 4, "60", true, true, true, "80"},
        {"approved receipt arrived is in the book stock", "P2", 11, 2 | 4, "9", true, true, true, "80"},
        {"a sale without transport is no trip", "S5", 16, 1 | 2 | 4, "11", false, false, false, "80"},
        {"a sale superseded by a batch split does not count", "S6", 16, 1 | 2 | 4 | 8 | 16, "13", true, false, false, "80"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        addDocument(QString::fromLatin1(st.no), st.type, st.flags, store, brick, {st.amount}, st.transport, st.dispatched,
                    st.arrived);
        setBookStock();
        EXPECT_EQ(dispatchable(store, brick, s("成品")), money(st.after));
    }
    // The 80 of the finished goods plus the 5 booked in the other state.
    EXPECT_EQ(dispatchable(store, brick, QString()), money("85"));   // every state
    EXPECT_EQ(dispatchable(2, brick, s("成品")), money("40"));
    EXPECT_EQ(dispatchable(3, brick, s("成品")), Currency());          // nothing there: 0, not NULL
    // Looks at the raw value, so that NULL is told from 0 whatever the conversion to Currency
    // makes of it. Neither the store nor the goods has a balance here.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT dbo.fn_StoreNumber_SH(3, 0, '成品')")).isNull());

    // the dispatch test: an approved sale is covered by its own quantity; two lines of one
    // goods are tested together; other document kinds are not tested
    EXPECT_EQ(CheckDispatchStock(QStringLiteral("S1")), QString());
    // S3 is not approved and needs 50, which the 80 cover.
    EXPECT_EQ(CheckDispatchStock(QStringLiteral("S3")), QString());
    // Each line alone would fit into 80, but 50 + 40 = 90 does not, so a test line by line would
    // wrongly let the document pass. Being unapproved and undispatched, S7 does not change the 80
    // itself.
    addDocument(QStringLiteral("S7"), 16, 1 | 2, store, brick, {"50", "40"});
    setBookStock();
    // The goods are named by name, model and style run together without a space, as addGoods
    // stored them.
    const QString refused = s("单号：S7可派剩余库存不足商品（红砖240x115MU10），不能派单！");
    EXPECT_EQ(CheckDispatchStock(QStringLiteral("S7")), refused);
    EXPECT_EQ(CheckDispatchStock(QStringLiteral("P1")), QString());
    // A number that names no document gives the same empty answer as one that may go. Callers
    // cannot tell the two apart by this result.
    EXPECT_EQ(CheckDispatchStock(QStringLiteral("NONE")), QString());
    // inside the dispatch step's transaction too, where it takes the goods' locks
    db().BeginTrans();
    // The answer has to be the same as outside a transaction; taking the locks must not change
    // what is counted.
    EXPECT_EQ(CheckDispatchStock(QStringLiteral("S7")), refused);
    db().CommitTrans();
}

TEST_F(DocRoutinesTest, VoucherStatusNamesEveryReason)
{
    addVoucher(QStringLiteral("Q1"), 0, -1, 10);                    // usable
    addVoucher(QStringLiteral("Q2"), 1, -30, -1);                   // used, and expired
    addVoucher(QStringLiteral("Q3"), 2, -1, 10);                    // void
    addVoucher(QStringLiteral("Q4"), 0, 1, 10);                     // from tomorrow
    addVoucher(QStringLiteral("Q5"), 0, -30, -1);                   // ended yesterday
    addVoucher(QStringLiteral("Q6"), 0, 0, 0, {2, 3});              // today, departments 2 and 3
    addVoucher(QStringLiteral("Q7"), 0, -1, 1, {1});
    // An empty text means that all the listed vouchers can be used. Q2 is both used and expired
    // but reports just the use. Q6 begins and ends at the moment of its insert and still passes
    // for department 2, so the dates count by whole days. Blanks and empty parts of a list are
    // skipped, and the reasons follow one another in list order without a separator.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"Q1", 1, ""},
        {"Q2", 1, "已使用"},
        {"Q3", 1, "已作废"},
        {"Q4", 1, "未开始"},
        {"Q5", 1, "已过期"},
        {"Q6", 1, "非本店使用范围"},
        {"Q6", 2, ""},
        {"Q7", 1, ""},
        {"ZZ9", 1, "ZZ9不存在"},
        {"Q1，q3", 1, "已作废"},                       // full-width comma, any letter case
        {" Q4 , Q5 ,, Q6", 1, "未开始已过期非本店使用范围"},
        {"", 1, ""},
    };
    for (const auto& [codes, depart, expected] : cases)
        EXPECT_EQ(GetCouponStatusText(s(codes), depart), s(expected)) << codes;
}

TEST_F(DocRoutinesTest, AVoucherIsUsedOnceAndAFailedMarkRollsTheReceiptBack)
{
    addVoucher(QStringLiteral("Q1"), 0, -1, 10);
    addVoucher(QStringLiteral("Q2"), 0, -1, 10);
    // A log row serves as the receipt. It is written in the same transaction as the marks, so the
    // count tells whether the two were kept or dropped together.
    auto receipts = [&] { return scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = 'receipt'")).toInt(); };

    {
        // Leaving the block without commit rolls back, so the commit has to come last, after the
        // marks have succeeded.
        Transaction t(db());
        sql(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) VALUES ('0001', 'receipt', 'SK1')"));
        // Two vouchers of 50 against 60: the first leaves 10 open, so the second is needed too.
        // With equal vouchers and an amount of 50 or less, one would be superfluous.
        MarkCouponsUsed(s("Q1，q2"), QStringLiteral("SK1"), 4, nullptr, Currency::fromInt(60));   // each pays a part
        t.commit();
    }
    EXPECT_EQ(voucher(QStringLiteral("Q1"), "DjFlag").toInt(), 1);
    EXPECT_EQ(voucher(QStringLiteral("Q2"), "SyDanCode").toString(), QStringLiteral("SK1"));
    EXPECT_EQ(voucher(QStringLiteral("Q2"), "SyDepartID").toInt(), 4);
    EXPECT_FALSE(voucher(QStringLiteral("Q2"), "SyDate").isNull());

    // a second receipt naming a used voucher, or a code that names none, fails whole
    addVoucher(QStringLiteral("Q3"), 0, -1, 10);
    // Each list begins with Q3, which is usable, so the failure comes from the second code. That
    // shows whether Q3 is left half marked. The repeated q3 counts as the same voucher in spite of
    // its letter case, and the message quotes it as typed.
    const std::pair<const char*, const char*> refusals[] = {
        {"Q3,Q1", "代金券Q1不能使用：已使用"},
        {"Q3,NOPE", "代金券NOPE不存在"},
        {"Q3,q3", "代金券q3重复"},
    };
    for (const auto& [codes, message] : refusals) {
        SCOPED_TRACE(codes);
        Transaction t(db());
        // The receipt is written before the marking fails, so it would remain if the exception did
        // not undo the transaction.
        sql(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) VALUES ('0001', 'receipt', 'SK2')"));
        try {
            MarkCouponsUsed(s(codes), QStringLiteral("SK2"), 4, nullptr, Currency::fromInt(10));
            t.commit();
            // Reached just when no exception came. The failure is not fatal, so the remaining
            // lists are still tried.
            ADD_FAILURE() << "marked";
        } catch (const CouponError& e) {
            EXPECT_EQ(e.text(), s(message));
        }
    }
    // The one receipt is SK1; the three attempts with SK2 left none. Q3 is still unused, and Q1
    // keeps the number of the receipt that used it first.
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(voucher(QStringLiteral("Q3"), "DjFlag").toInt(), 0);
    EXPECT_EQ(voucher(QStringLiteral("Q1"), "SyDanCode").toString(), QStringLiteral("SK1"));
}

TEST_F(DocRoutinesTest, TwoWorkstationsCannotUseOneVoucher)
{
    addVoucher(QStringLiteral("Q1"), 0, -1, 10);

    // this workstation marks the voucher and keeps its receipt open; the other one tries the
    // same voucher meanwhile and has to wait for the row
    auto other = otherWorkstation(QStringLiteral("other-workstation"));
    // The order of the two steps is arranged, not left to chance: the second runs while the first
    // one's transaction is open.
    testsupport::TwoWorkstations race;
    const auto [mine, theirs] = race.run(race.heldOpen(db(), [] {
                                             MarkCouponsUsed(QStringLiteral("Q1"), QStringLiteral("SK1"), 1, nullptr, Currency::fromInt(10));
                                             return StepResult::done();
                                         }),
                                         [&] {
                                             // A transaction of its own on the second connection.
                                             // On a refusal the return leaves it uncommitted,
                                             // which rolls it back.
                                             Transaction t(*other);
                                             try {
                                                 // The connection is passed along so that the marking
                                                 // runs in the transaction opened on it just above.
                                                 // With nullptr, as in the first step, the marks
                                                 // belong to db().
                                                 MarkCouponsUsed(QStringLiteral("Q1"), QStringLiteral("SK2"), 1, other.get(), Currency::fromInt(10));
                                             } catch (const CouponError& e) {
                                                 return StepResult::refuse(e.text());
                                             }
                                             t.commit();
                                             // A success is reported through the same answer text
                                             // as a refusal, so if both steps got the voucher the
                                             // comparison below fails and shows "marked".
                                             return StepResult::refuse(QStringLiteral("marked"));
                                         });
    // Without this check the test would also pass if the second step had simply started after the
    // first was finished, which proves nothing about the row lock.
    EXPECT_TRUE(race.secondWaited());

    EXPECT_EQ(theirs.answer, s("代金券Q1不能使用：已使用")) << theirs.error.toStdString();
    EXPECT_EQ(voucher(QStringLiteral("Q1"), "SyDanCode").toString(), QStringLiteral("SK1"));
}

TEST_F(DocRoutinesTest, ProductionLogRowsCarryOperatorAndWorkstationAndNeverStopTheStep)
{
    Workstation ws = Workstation::program();
    ws.operatorId = QStringLiteral("0001");
    // a line of the step that writes it, in its transaction
    db().BeginTrans();
    EXPECT_TRUE(AddProductionLog(ws, 7, s("开始生产")));
    db().CommitTrans();
    // All the columns are conditions of the count, so a wrong operator, computer name or flag
    // gives 0 just as a lacking row does.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = 7 AND LogNote = :n"
                                    " AND InputMan = '0001' AND PcName = :p AND SFlag = 0"),
                     {{QStringLiteral(":n"), s("开始生产")}, {QStringLiteral(":p"), GetLocalComputerName()}})
                  .toInt(),
              1);
    // a log row that cannot be written leaves the step's transaction usable
    db().BeginTrans();
    // Renaming the table makes the log insert fail for certain. PostgreSQL undoes a rename with
    // its transaction, so the rollback below brings the table back for later tests.
    sql(QStringLiteral("ALTER TABLE MadeInfo_Log RENAME TO MadeInfo_Log_away"));
    EXPECT_FALSE(AddProductionLog(ws, 7, s("完工")));
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, at least to a savepoint. That this one answers shows that the failed log row was
    // undone on its own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    db().RollbackTrans();
}

TEST(DocRoutines, ColumnLetters)
{
    // The letters count in 26s without a zero digit, so the turning points are what matters: 26 is
    // Z and 27 is AA, 52 = 26 + 26 is AZ, 702 = 26 * 26 + 26 is ZZ and 703 is AAA. Numbers below 1
    // give an empty text.
    const std::pair<int, const char*> cases[] = {
        {1, "A"}, {2, "B"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {78, "BZ"}, {702, "ZZ"}, {703, "AAA"},
        {0, ""}, {-3, ""},
    };
    for (const auto& [n, letters] : cases) EXPECT_EQ(ColumnLetters(n), QString::fromLatin1(letters)) << n;
}

TEST(DocRoutines, CompressedPicturesAreSmallerJpegs)
{
    // a photo-like picture: gradients with fine detail, partly transparent
    QImage photo(480, 360, QImage::Format_ARGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgba((x * 7 + y) % 256, (y * 5 + (x ^ y)) % 256, (x * y) % 256, x < 40 ? 0 : 255));
    QByteArray original;
    QBuffer buffer(&original);
    buffer.open(QIODevice::WriteOnly);
    // PNG loses nothing, so its size is the yardstick for the compressed picture.
    ASSERT_TRUE(photo.save(&buffer, "PNG"));

    const QByteArray stored = CompressImage(photo);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_LT(stored.size(), original.size() / 4);
    // QBuffer wants a pointer to a non-const array. It is opened for reading, so the bytes are not
    // changed.
    QBuffer in(const_cast<QByteArray*>(&stored));
    in.open(QIODevice::ReadOnly);
    // No format is given, so the reader finds it from the bytes themselves.
    EXPECT_EQ(QImageReader(&in).format(), QByteArray("jpeg"));
    const QImage back = QImage::fromData(stored);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), photo.size());
    // The pixel lies in the transparent strip, x below 40. Its hidden colour (80, 50, 100) has a
    // grey value of 68, so simply dropping the transparency would fail as well as black would. The
    // 200 leaves room for what JPEG changes in a pure white.
    EXPECT_GT(qGray(back.pixel(10, 10)), 200);   // transparency became white, not black

    // A picture that is not there gives empty bytes instead of an error.
    EXPECT_TRUE(CompressImage(QImage()).isEmpty());
}

TEST(DocRoutines, ImportColumnSettingsComeBackAsSaved)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("SYS.INI")));

    // nothing saved yet: every key is written empty
    const QMap<QString, QString> fresh = ReadImportColumns(ini, ImportColumnsKind::Lines);
    EXPECT_EQ(fresh.keys().size(), 5);
    for (const QString& key : ImportColumnKeys(ImportColumnsKind::Lines)) {
        // Tests that the key exists, because reading a lacking key and an empty one would give the
        // same text. Reading the settings therefore also writes to the file.
        EXPECT_TRUE(ini.valueExists(QStringLiteral("GoodMxInputQuery"), key)) << key.toStdString();
        EXPECT_EQ(fresh.value(key), QString());
    }

    // without a price column nothing is saved
    QMap<QString, QString> lines{{QStringLiteral("CMBSelfCode"), QStringLiteral(" A ")},
                                 {QStringLiteral("CMBAmount"), QStringLiteral("C")}};
    EXPECT_FALSE(SaveImportColumns(ini, ImportColumnsKind::Lines, lines));
    // The refusal comes before anything is written: the self code was in the map and is still
    // empty in the file.
    EXPECT_EQ(ini.readString(QStringLiteral("GoodMxInputQuery"), QStringLiteral("CMBSelfCode")), QString());
    lines.insert(QStringLiteral("CMBSalePrice"), QStringLiteral("AB"));
    ASSERT_TRUE(SaveImportColumns(ini, ImportColumnsKind::Lines, lines));
    // A second object on the same path, so the values have to come from the file and not from what
    // the first object holds.
    IniFile again(ini.path());
    const QMap<QString, QString> saved = ReadImportColumns(again, ImportColumnsKind::Lines);
    // Saved as " A " and read back without the blanks.
    EXPECT_EQ(saved.value(QStringLiteral("CMBSelfCode")), QStringLiteral("A"));
    EXPECT_EQ(saved.value(QStringLiteral("CMBSalePrice")), QStringLiteral("AB"));
    EXPECT_EQ(saved.value(QStringLiteral("CMBGoodsState")), QString());

    // a sales mapping without the source number column keeps its installation date column
    QMap<QString, QString> sales{{QStringLiteral("CMBInOutDate"), QStringLiteral("B")},
                                 {QStringLiteral("CMBClientID"), QStringLiteral("C")},
                                 {QStringLiteral("CMBSelfCode"), QStringLiteral("D")},
                                 {QStringLiteral("CMBAmount"), QStringLiteral("E")},
                                 {QStringLiteral("CMBSalePrice"), QStringLiteral("F")},
                                 {QStringLiteral("CMBFixOrderDate"), QStringLiteral("Q")}};
    ASSERT_TRUE(SaveImportColumns(ini, ImportColumnsKind::Sales, sales));
    const QMap<QString, QString> back = ReadImportColumns(ini, ImportColumnsKind::Sales);
    // Six columns were given, but the map holds all 17 keys, the others with empty texts. A caller
    // can look up any of them without testing for it first.
    EXPECT_EQ(back.size(), 17);
    EXPECT_EQ(back.value(QStringLiteral("CMBFixOrderDate")), QStringLiteral("Q"));
    EXPECT_EQ(back.value(QStringLiteral("CMBInOutNo")), QString());
    // the line import's mapping is untouched by the sales one
    EXPECT_EQ(ReadImportColumns(ini, ImportColumnsKind::Lines).value(QStringLiteral("CMBAmount")), QStringLiteral("C"));
}

} // namespace
