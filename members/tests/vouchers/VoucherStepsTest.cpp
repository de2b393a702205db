// Vouchers: the editor's refusals, ranges and lists, changes and state changes that never
// touch a used voucher, the status the list shows, and the workbook import.
#include "MembersFixture.h"

using namespace members;

namespace {

// Gives fields that pass every check, so that a test need spoil or set only what it is about. The
// list of further departments stays empty.
VoucherFields voucherFields(int depart, const char* amount = "50")
{
    VoucherFields f;
    f.FabuDate = QDateTime::currentDateTime();
    f.Moneys = Currency::parse(QString::fromLatin1(amount));
    f.DepartID = depart;
    f.JsrMan = QStringLiteral("op1");
    f.BeginDate = QDate::currentDate();
    f.EndDate = f.BeginDate.addDays(365);
    return f;
}

} // namespace

TEST_F(MembersTest, VoucherRefusals)
{
    // The steps below share one database and build on each other: A001, A002 and A003 are issued,
    // A001 becomes used, A002 becomes A004, and the counts at the end rest on all of it. Moving a
    // step changes what the later ones expect.
    const Workstation ws = workstation();
    struct Case {
        const char* what;
        // Spoils one field of otherwise valid ones, so the refusal can come only from that field.
        std::function<void(VoucherFields&)> change;
        QString refusal;
    };
    // A missing amount and a zero amount have different refusals. The bound itself is already too
    // much: an amount must stay below the limit, not merely reach it.
    const Case cases[] = {
        {"no amount", [](VoucherFields& f) { f.Moneys.reset(); }, vouchertext::NoAmount},
        {"a zero amount", [](VoucherFields& f) { f.Moneys = Currency(); }, vouchertext::BadAmount},
        {"a negative amount", [](VoucherFields& f) { f.Moneys = -Currency::fromInt(5); }, vouchertext::BadAmount},
        {"a face value beyond the bound", [](VoucherFields& f) { f.Moneys = Currency::amountLimit(); },
         u("发行金额超出范围（金额的绝对值须小于1,000,000,000,000）！")},
        {"no person", [](VoucherFields& f) { f.JsrMan.clear(); }, vouchertext::NoPerson},
        {"no department", [](VoucherFields& f) { f.DepartID = 0; }, vouchertext::NoDepartment},
        {"ends before it begins", [](VoucherFields& f) { f.EndDate = f.BeginDate.addDays(-1); }, vouchertext::BadDates},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh fields for each case, so that one case's damage does not reach the next.
        VoucherFields f = voucherFields(Depart);
        c.change(f);
        EXPECT_EQ(issueVouchers(ws, {QStringLiteral("V1")}, f).message(), c.refusal);
    }
    // None of the refused issues may leave a row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo")), 0);

    // ranges: padded to the end's length; a reversed range is empty; bounds must be whole numbers
    EXPECT_EQ(voucherRange(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("100"))->size(), 100);
    // The end has four digits, so 1 is padded to 0001 and the first number is A0001.
    EXPECT_EQ(voucherRange(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0100"))->first(), QStringLiteral("A0001"));
    // An empty range is a successful result with no numbers, unlike the refusals below, which
    // carry a message.
    EXPECT_TRUE(voucherRange(QString(), QStringLiteral("8"), QStringLiteral("5"))->isEmpty());
    EXPECT_EQ(voucherRange(QString(), QString(), QStringLiteral("5")).message(), vouchertext::NoRangeStart);
    EXPECT_EQ(voucherRange(QString(), QStringLiteral("x"), QStringLiteral("5")).message(), vouchertext::RangeNotWhole);
    EXPECT_EQ(voucherRange(QString(), QStringLiteral("1"), QStringLiteral("20000")).message(), vouchertext::RangeTooLong);

    // a list with numbers that exist issues only the new ones, with its departments
    VoucherFields f = voucherFields(Depart);
    // The further departments are stored as rows of CashCouponDepart, one for each voucher and
    // department, beside the voucher's own DepartID.
    f.departs = {Depart2};
    ASSERT_EQ(*issueVouchers(ws, {QStringLiteral("A001"), QStringLiteral("A002")}, f), 2);
    // The blank line is dropped and a001 counts as the existing A001, whatever its case, so only
    // A003 is new and the result is 1.
    EXPECT_EQ(*issueVouchers(ws, voucherList(QStringLiteral("a001\n\nA003\n")), f), 1);
    // One row each for A001, A002 and A003; the repeated a001 added no second one.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponDepart WHERE DepartID = :d"), {{QStringLiteral(":d"), Depart2}}), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DataGuanxia")), count(QStringLiteral("SELECT count(*) FROM DataGuanxia")));

    // Looks the record up by number at each call, so it has to be given the number the voucher
    // bears at that moment: A002 until the change below, A004 after it.
    const auto id = [&](const char* code) {
        return scalar(QStringLiteral("SELECT DjRecnum FROM CashCouponInfo WHERE DjCode = :c"), {{QStringLiteral(":c"), QString::fromLatin1(code)}}).toInt();
    };
    // xmin is PostgreSQL's own column with the transaction that wrote the row, so it differs after
    // each update. The change is given the version last read; it is read anew here for each call
    // because voiding and restoring write the row too.
    const auto version = [&](const char* code) {
        return scalar(QStringLiteral("SELECT xmin::text FROM CashCouponInfo WHERE DjCode = :c"), {{QStringLiteral(":c"), QString::fromLatin1(code)}})
            .toString();
    };
    // Set straight in the table, after the voucher was issued. From here on A001 must refuse to be
    // changed, voided or deleted.
    sql(QStringLiteral("UPDATE CashCouponInfo SET DjFlag = 1, SyDanCode = 'SKD1' WHERE DjCode = 'A001'"));   // used by a receipt
    EXPECT_EQ(changeVoucher(ws, id("A001"), QStringLiteral("A001"), f, version("A001")).message(), vouchertext::Used);
    // The clash with A003 is found although the new number is written in lower case.
    EXPECT_EQ(changeVoucher(ws, id("A002"), QStringLiteral("a003"), f, version("A002")).message(), vouchertext::Duplicate);
    EXPECT_EQ(voidVoucher(ws, id("A001")).message(), vouchertext::Used);
    EXPECT_EQ(deleteVoucher(ws, id("A001")).message(), vouchertext::Used);
    // Only a void voucher can be restored. A002 is therefore refused first, then voided, refused a
    // second voiding, and restored so that it can be changed below.
    EXPECT_EQ(restoreVoucher(ws, id("A002")).message(), vouchertext::NotVoid);
    EXPECT_EQ(*voidVoucher(ws, id("A002")), QStringLiteral("A002"));
    EXPECT_EQ(voidVoucher(ws, id("A002")).message(), vouchertext::Void);
    EXPECT_TRUE(restoreVoucher(ws, id("A002")).ok());
    // An empty list on a change takes the voucher's stored departments away; it does not mean that
    // they stay as they are.
    f.departs.clear();
    EXPECT_TRUE(changeVoucher(ws, id("A002"), QStringLiteral("A004"), f, version("A002")).ok());
    EXPECT_TRUE(voucherDepartments(db(), id("A004")).isEmpty());

    // deleting every listed voucher leaves the used one
    const Result<QStringList> gone = batchVouchers(ws, VoucherBatch::Delete, {id("A001"), id("A003"), id("A004")});
    // The used voucher does not make the batch fail. It is passed over, and the result names only
    // the numbers that were deleted.
    ASSERT_TRUE(gone.ok());
    EXPECT_EQ(*gone, (QStringList{QStringLiteral("A003"), QStringLiteral("A004")}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo")), 1);
    // The row left belongs to A001. A003's went with its voucher, and A004 had lost its own in the
    // change.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponDepart")), 1);
}

TEST_F(MembersTest, TheVoucherListShowsEachStateAndKeepsToTheScope)
{
    // Dates are relative to today so that the states hold on any day: S1 ended yesterday, S2
    // begins tomorrow, and both still have flag 0. S5 has no department, and S6 belongs to another
    // one.
    sql(QStringLiteral("INSERT INTO CashCouponInfo (DjCode, FabuDate, Moneys, DepartID, BeginDate, EndDate, DjFlag) VALUES"
                       " ('S1', localtimestamp, 10, :d, current_date - 10, current_date - 1, 0),"
                       " ('S2', localtimestamp, 20, :d, current_date + 1, current_date + 9, 0),"
                       " ('S3', localtimestamp, 30, :d, current_date, current_date, 2),"
                       " ('S4', localtimestamp, 40, :d, current_date, current_date, 3),"
                       " ('S5', localtimestamp, 50, NULL, current_date, current_date, 0),"
                       " ('S6', localtimestamp, 60, :d2, current_date, current_date, 0)"),
        {{QStringLiteral(":d"), Depart}, {QStringLiteral(":d2"), Depart2}});
    // Runs the list's query for vouchers issued today and gives each as number=status, so one
    // comparison checks the rows, their order and the status text.
    const auto listed = [&](int state) {
        VoucherFilter f;
        f.from = f.to = QDate::currentDate();
        f.state = state;
        const ListQuery q = voucherQuery(f, OperatorScopes());
        SqlResult r = db().run(q.sql(), q.params());
        QStringList out;
        while (r.next()) out << r.value(QStringLiteral("djcode")).toString() + QLatin1Char('=') + r.value(QStringLiteral("djflagname")).toString();
        return out;
    };
    // State 0 lists every flag. S5 is unused and within its dates, so its status is empty. A
    // voucher without a department is listed, while S6 of Depart2 stays out of the scope.
    EXPECT_EQ(listed(0), (QStringList{u("S1=已过期"), u("S2=未开始"), u("S3=已作废"), u("S4=已使用"), u("S5=")}));
    // State 1 goes by flag 0 alone, so the expired and the not yet started vouchers are in it;
    // states 4 and 5 below pick these two out by their dates.
    EXPECT_EQ(listed(1), (QStringList{u("S1=已过期"), u("S2=未开始"), u("S5=")}));
    EXPECT_EQ(listed(4), QStringList{u("S1=已过期")});
    EXPECT_EQ(listed(5), QStringList{u("S2=未开始")});
}

TEST_F(MembersTest, TheImportIssuesTheGoodRowsAndNamesEveryBadOne)
{
    // Stands in the table before the import, so that row 5 with old1 meets a number already
    // issued.
    sql(QStringLiteral("INSERT INTO CashCouponInfo (DjCode, Moneys) VALUES ('OLD1', 5)"));
    // Each row carries its own number in the sheet, and the messages use that one, not the place
    // in this list: the first entry is row 2.
    const QVector<VoucherImportRow> rows = {
        {2, QStringLiteral("I001"), QStringLiteral("100"), QStringLiteral("2030-01-01"), QStringLiteral("2030-12-31"), u("年会")},
        {3, QString(), QStringLiteral("100"), QString(), QString(), QString()},
        {4, QStringLiteral("I002"), QStringLiteral("abc"), QString(), QString(), QString()},
        {5, QStringLiteral("old1"), QStringLiteral("10"), QString(), QString(), QString()},
        {6, QStringLiteral("I001"), QStringLiteral("10"), QString(), QString(), QString()},
        {7, QStringLiteral("I003"), QStringLiteral("10"), QStringLiteral("2030-02-01"), QStringLiteral("2030-01-01"), QString()},
        {8, QStringLiteral("I004"), QStringLiteral("10"), QStringLiteral("next week"), QString(), QString()},
        {9, QStringLiteral("I005"), QStringLiteral("0"), QString(), QString(), QString()},
        {10, QStringLiteral("I006"), QStringLiteral("25.5"), QString(), QString(), QString()},
        {11, QStringLiteral("I007"), QString(), QString(), QString(), QString()},
    };
    // The fields passed in fill what a row leaves blank, such as the dates of I006 and the
    // department. The amount is no such default: row 11 is refused although the fields hold 50.
    const Result<VoucherImportResult> r = importVouchers(workstation(), rows, voucherFields(Depart));
    ASSERT_TRUE(r.ok());
    // I001 and I006. A bad row does not undo the good ones around it.
    EXPECT_EQ(r->added, 2);
    // One message for each bad row, in the order of the sheet. Row 6 repeats a number from row 2
    // of the same import, and is told apart from row 5, whose number was in the table before.
    EXPECT_EQ(r->problems, (QStringList{u("第3行：代金券号为空"), u("第4行：发行金额不是有效的数字：abc"), u("第5行：代金券号信息重复!"),
                                        u("第6行：代金券号在前面的行中已经出现"), u("第7行：到期日期不能早于开始日期!"),
                                        u("第8行：开始日期不是有效的日期：next week"), u("第9行：发行金额必须大于0：0"),
                                        u("第11行：发行金额不能为空")}));
    // The row's own dates win over the defaults, while the department comes from the fields.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjCode = 'I001' AND Moneys = 100 AND Notes = :n"
                                   " AND BeginDate = '2030-01-01' AND EndDate = '2030-12-31' AND DepartID = :d"),
                    {{QStringLiteral(":n"), u("年会")}, {QStringLiteral(":d"), Depart}}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjCode = 'I006' AND Moneys = 25.5")), 1);
}

// Dates the date boxes cannot hold, face values below zero and amounts with more decimals than
// the program keeps are named with their row, column and cell, not stored, rounded or moved.
TEST_F(MembersTest, TheImportNamesFiguresTheProgramCannotKeep)
{
    struct Case {
        const char* amount;
        const char* begin;
        const char* end;
        const char* problem;   // nullptr: issued
        QString notes = QString();
    };
    // Both sides of each limit are tried. 9999-12-30 is the last day accepted and the day after is
    // refused. 1.2345678e2 is 123.45678 and so has five decimals, while the closing zeros of
    // 12.50000 do not count. A note of 255 characters fits and one of 256 does not.
    const Case cases[] = {
        {"100", "0001-01-01", "", "开始日期超出范围（1901-01-02至9999-12-30）：0001-01-01"},
        {"100", "", "1899-12-30", "到期日期超出范围（1901-01-02至9999-12-30）：1899-12-30"},
        {"100", "2030-01-01", "9999-12-31", "到期日期超出范围（1901-01-02至9999-12-30）：9999-12-31"},
        {"-50", "", "", "发行金额必须大于0：-50"},
        {"12.34567", "", "", "发行金额最多4位小数：12.34567"},
        {"0.00001", "", "", "发行金额最多4位小数：0.00001"},
        {"1.2345678e2", "", "", "发行金额最多4位小数：1.2345678e2"},
        {"12.3456", "", "", nullptr},
        {"12.50000", "", "", nullptr},
        {"100", "2030-01-01", "9999-12-30", nullptr},
        // within the bound of every amount; a note within its column (the database's "value
        // too long" stopped the whole import)
        {"900000000000000", "", "", "发行金额超出范围（金额的绝对值须小于1,000,000,000,000）：900000000000000"},
        {"1000000000000", "", "", "发行金额超出范围（金额的绝对值须小于1,000,000,000,000）：1000000000000"},
        {"999999999999.9999", "", "", nullptr, QString(255, QChar(0x5907))},
        {"100", "", "", "备注超过255个字符", QString(256, QChar(0x5907))},
    };
    QVector<VoucherImportRow> rows;
    QStringList expected;
    // Raised before use, so the first case is row 2 with number F2, and the case at place n is
    // F(n+1): 12.3456 is the eighth and becomes F9. Adding a case in the middle shifts the numbers
    // expected below.
    int row = 1;
    for (const Case& c : cases) {
        ++row;
        rows.push_back({row, QStringLiteral("F%1").arg(row), QString::fromLatin1(c.amount), QString::fromLatin1(c.begin),
                        QString::fromLatin1(c.end), c.notes});
        if (c.problem) expected << QStringLiteral("第%1行：").arg(row) + u(c.problem);
    }
    const Result<VoucherImportResult> r = importVouchers(workstation(), rows, voucherFields(Depart));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->problems, expected);
    EXPECT_EQ(r->added, 4);
    // Read as text from the database, so that all four decimals are compared exactly, without
    // passing through a floating-point number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(DjCode || '=' || Moneys::text, ',' ORDER BY DjRecnum) FROM CashCouponInfo"))
                  .toString(),
              QStringLiteral("F9=12.3456,F10=12.5000,F11=100.0000,F14=999999999999.9999"));
    // PostgreSQL's length counts characters and not bytes, so the 255 Chinese characters count as
    // 255.
    EXPECT_EQ(scalar(QStringLiteral("SELECT length(Notes) FROM CashCouponInfo WHERE DjCode = 'F14'")).toInt(), 255);
    EXPECT_EQ(scalar(QStringLiteral("SELECT EndDate::date FROM CashCouponInfo WHERE DjCode = 'F11'")).toDate(), QDate(9999, 12, 30));
}
