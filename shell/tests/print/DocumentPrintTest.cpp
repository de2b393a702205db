/*
 * Checks how documents are printed and how a print is recorded, across the print kinds, stock
 * documents and orders. Test records go in through raw SQL, one per print kind, and their keys
 * then feed the mark or print functions. The outcome is read back from two sides: the text of the
 * PDF, and the PrintNum, PrintMan and PrintDate columns of the record. Rights in dm->RightSet
 * decide whether a mark or print is taken and whether costs are filled in, so tests change that
 * set as they go. The last tests cover page breaks, progress display and the template files
 * themselves.
 */
#include "PrintFixture.h"

#include "Common.h"
#include "core/Currency.h"
#include "names/Rights.h"
#include "db/DataSet.h"
#include "print/DocumentPrint.h"
#include "print/Report.h"
#include "ui/Busy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <map>
#include <stdexcept>

namespace {

// Tells where a kind keeps its print marks, so the tests can read them with their own SQL and not
// through the code they check.
struct KindRow {
    int kind;
    const char* table;
    const char* key;        // key column
    const char* bit;        // printed-bit column or ""
};

// The record each print kind marks, as the kind's table keys it.
const KindRow kRows[] = {
    {0, "CarListInfo", "CarCPH", ""},         {3, "CarFuzhuInfo", "Danhao", "DanjuFlag"},
    {4, "CarFuzhuInfo", "Danhao", "DanjuFlag"}, {5, "CarFuzhuInfo", "Danhao", "DanjuFlag"},
    {6, "CarFuzhuInfo", "Danhao", "DanjuFlag"}, {7, "CarFuzhuInfo", "Danhao", "DanjuFlag"},
    {8, "CarFuzhuInfo", "Danhao", "DanjuFlag"}, {9, "CarFuzhuInfo", "Danhao", "DanjuFlag"},
    {10, "CustomInfo_Xf", "XFCode", ""},      {11, "CustomInfo_Xf", "XFCode", ""},
    {12, "Workplan", "JihuaCode", "DanjuFlag"}, {13, "WorkKaohe", "Danhao", "DanjuFlag"},
    {14, "FinSyInfo", "SyRecnum", ""},        {15, "FinSyInfo", "SyRecnum", ""},
    {17, "FixedListInfo", "FixCode", ""},     {18, "Fixed_FuzhuInfo", "Danhao", "DanjuFlag"},
    {19, "Fixed_FuzhuInfo", "Danhao", "DanjuFlag"}, {20, "Fixed_FuzhuInfo", "Danhao", "DanjuFlag"},
    {21, "Fixed_FuzhuInfo", "Danhao", "DanjuFlag"}, {22, "Fixed_FuzhuInfo", "Danhao", "DanjuFlag"},
    {23, "FinSyInfo", "SyRecnum", ""},        {24, "FinSyInfo", "SyRecnum", ""},
    {25, "MadeBaoPrice", "MadeBaoCode", "DanjuFlag"}, {26, "Made_FuzhuInfo", "Danhao", "DanjuFlag"},
    {27, "Made_FuzhuInfo", "Danhao", "DanjuFlag"}, {28, "FinSyInfo", "SyRecnum", ""},
    {29, "FinInvoiceInOut", "Recnum", "InOutFlags"}, {30, "MadeManListGs", "GsRecnum", "DanjuFlag"},
    {31, "FinSyInfo", "SyRecnum", ""},        {32, "FinSyInfo", "SyRecnum", ""},
};

// The tables whose print counts are summed to show that nothing was marked. A table left out here
// would let a stray mark pass unnoticed, which is why CarDelivery is listed although no row above
// uses it.
const char* const kPrintTables[] = {"CarListInfo", "CarFuzhuInfo", "CustomInfo_Xf", "Workplan", "WorkKaohe", "FinSyInfo",
                                    "FixedListInfo", "Fixed_FuzhuInfo", "MadeBaoPrice", "Made_FuzhuInfo",
                                    "FinInvoiceInOut", "MadeManListGs", "CarDelivery"};

} // namespace

// Gives the operator the print rights before a test begins, and holds the helpers that create
// records and read their marks.
class DocumentPrintTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the check is needed to
        // stop here as well before dm is used.
        if (HasFatalFailure()) return;
        // the operator prints every kind: he holds the print right of each
        for (const KindRow& r : kRows)
            if (const PrintKindData* d = FindPrintData(r.kind)) dm->RightSet.insert(int(d->life(PrintKind(r.kind)).rights.print));
        // A kind without a print right of its own would add 0 to the set above. That value is
        // taken out again, so the set holds real rights only.
        dm->RightSet.remove(0);
    }

    // One record per print kind, with the names its printed form shows; returns the keys.
    std::map<int, QString> makeRecords()
    {
        // Keys are kept as text even where the column is an integer, since the mark and print
        // functions take the key of every kind as a string.
        std::map<int, QString> keys;
        staff(QStringLiteral("J01"), QStringLiteral("吴经办"));
        sql(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('01', '生产部')"));
        const int dep = scalar(QStringLiteral("SELECT DepartID FROM Department WHERE DepartCode = '01'")).toInt();
        const SqlParams d{{QStringLiteral(":d"), dep}};
        sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarName, DepartID, ChuliName, ChuliMoneys) "
                           "VALUES ('浙A00001', '解放货车', :d, '废品回收站', 8000)"), d);
        keys[0] = QStringLiteral("浙A00001");
        // Seven kinds share this table and differ only in DanjuType, which is the kind less 3.
        // Kind 3 is stored as type 0 with number CL03, kind 9 as type 6 with number CL09.
        for (int k = 3; k <= 9; ++k) {
            const QString no = QStringLiteral("CL%1").arg(k, 2, 10, QLatin1Char('0'));
            sql(QStringLiteral("INSERT INTO CarFuzhuInfo (DanjuType, Danhao, CarCPH, DanDate, BeginDate, DepartID, JsMan, "
                               "InfoCode, DanjuName, DanMoney, InputMan) VALUES (:t, :n, '浙A00001', '2024-03-01', '2024-03-02', "
                               ":d, 'J01', 'INF', '记录内容', 260, 'admin')"),
                {{QStringLiteral(":t"), k - 3}, {QStringLiteral(":n"), no}, {QStringLiteral(":d"), dep}});
            keys[k] = no;
        }
        sql(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel) VALUES ('HY001', '陈会员', '13600004444')"));
        const int member = scalar(QStringLiteral("SELECT CustomID FROM CustomInfo WHERE CustomCode = 'HY001'")).toInt();
        // Two movements of one member: a top-up with money amounts and an exchange with none. The
        // goods and points of the exchange are filled in by the update that follows.
        sql(QStringLiteral("INSERT INTO CustomInfo_Xf (XFCode, XFtype, CustomID, XFDate, OldCzMoneys, CzMoneys, JsrMan) "
                           "VALUES ('CZ01', 1, :m, '2024-03-03', 100, 500, 'J01'), "
                           "('DH01', 2, :m, '2024-03-03', NULL, NULL, 'J01')"),
            {{QStringLiteral(":m"), member}});
        sql(QStringLiteral("UPDATE CustomInfo_Xf SET DhGoodsName = '保温杯', DhNumber = 1, OldJifen = 900, Jifen = -300 "
                           "WHERE XFCode = 'DH01'"));
        keys[10] = QStringLiteral("CZ01");
        keys[11] = QStringLiteral("DH01");
        sql(QStringLiteral("INSERT INTO Workplan (JihuaCode, PlanDate, MailTile, DepartID, ZherenMan, InputMan) "
                           "VALUES ('JH01', '2024-03-04', '检修二号窑炉', :d, 'J01', 'admin')"), d);
        keys[12] = QStringLiteral("JH01");
        sql(QStringLiteral("INSERT INTO WorkKaohe (Danhao, InoutType, DanDate, C_code, HourAmount, DepartID) "
                           "VALUES ('KH01', 0, '2024-03-05', 'J01', 3.5, :d)"), d);
        keys[13] = QStringLiteral("KH01");
        // Two accounts are needed because the transfer further down goes from the first to the
        // second.
        sql(QStringLiteral("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag) VALUES ('01', '现金账户', 2), ('02', '工商银行', 3)"));
        // Maps a print kind to the direction and type its row is stored with. Kind 24, for
        // example, becomes SyInout 1 and SyType 11, under the number SK24.
        const QList<std::pair<int, std::pair<int, int>>> money = {
            {14, {0, 100}}, {15, {1, 100}}, {23, {0, 12}}, {24, {1, 11}}, {28, {1, 13}}, {31, {0, 100}}, {32, {1, 100}}};
        for (const auto& [kind, io] : money) {
            const int id = insertId(QStringLiteral(
                "INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, SyDate, SumMoneys, CashID, CashMoney, SyMan, InputMan, "
                "ComeNote, UserName) VALUES (:n, :io, :t, '2024-03-06', 1250.5, "
                "(SELECT KemuID FROM CanshuInit WHERE KemuCode = '01'), 1250.5, 'J01', 'admin', '货款', '李四') RETURNING SyRecnum"),
                                    {{QStringLiteral(":n"), QStringLiteral("SK%1").arg(kind)}, {QStringLiteral(":io"), io.first},
                                     {QStringLiteral(":t"), io.second}});
            // The key is the record number the database assigned, not the SK number. A later test
            // passes the SK number on purpose and expects it to be rejected.
            keys[kind] = QString::number(id);
        }
        // an account transfer: two rows under one number
        const int out = insertId(QStringLiteral(
            "INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, SyDate, SumMoneys, CashID, CashMoney) VALUES ('ZZ01', 1, 200, "
            "'2024-03-06', 300, (SELECT KemuID FROM CanshuInit WHERE KemuCode = '01'), 300) RETURNING SyRecnum"));
        sql(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, SyDate, SumMoneys, BankID, BankMoney) VALUES "
                           "('ZZ01', 0, 200, '2024-03-06', 300, (SELECT KemuID FROM CanshuInit WHERE KemuCode = '02'), 300)"));
        keys[16] = QString::number(out);
        const int fix = insertId(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName, DepartID, ChuliName) "
                                                "VALUES ('ZC01', '制砖机', :d, '某机械厂') RETURNING FixID"), d);
        keys[17] = QStringLiteral("ZC01");
        // The same scheme as for the vehicle records: the type is the kind less 18, so kind 21 is
        // stored as type 3 with number SB21.
        for (int k = 18; k <= 22; ++k) {
            const QString no = QStringLiteral("SB%1").arg(k);
            sql(QStringLiteral("INSERT INTO Fixed_FuzhuInfo (DanjuType, Danhao, FixID, DanDate, BeginDate, JsMan, FixNote) "
                               "VALUES (:t, :n, :f, '2024-03-01', '2024-03-02', 'J01', '设备记录')"),
                {{QStringLiteral(":t"), k - 18}, {QStringLiteral(":n"), no}, {QStringLiteral(":f"), fix}});
            keys[k] = no;
        }
        sql(QStringLiteral("INSERT INTO FixedCheckClass (FixClassID, TypeName, MinTypeName) VALUES (1, '电气', '接地')"));
        // Gives the record of kind 21 a check result, so that its printed form has a check line to
        // show. The statement looks up both ids itself, from the number SB21 and the check class.
        sql(QStringLiteral("INSERT INTO FixedCheck_Detail (RecNum, CheckID, ResultFlag, ResultNote) SELECT r.Recnum, c.CheckID, 1, '正常' "
                           "FROM Fixed_FuzhuInfo r, FixedCheckClass c WHERE r.Danhao = 'SB21'"));
        const int g = goods(QStringLiteral("HZ-009"), QStringLiteral("多孔砖"));
        sql(QStringLiteral("INSERT INTO MadeBaoPrice (MadeBaoCode, GoodsCode, DanDate, BaoPrice, BaoNumber, SellMan) "
                           "VALUES ('BJ01', :g, '2024-03-01', 0.8, 50000, 'J01')"),
            {{QStringLiteral(":g"), g}});
        keys[25] = QStringLiteral("BJ01");
        // Kinds 26 and 27 become types 0 and 1 of the same table.
        for (int k = 26; k <= 27; ++k) {
            const QString no = QStringLiteral("ZL%1").arg(k);
            sql(QStringLiteral("INSERT INTO Made_FuzhuInfo (DanjuType, Danhao, DanDate, GoodsCode, CheckNumber, HegeNumber, "
                               "ChuliResult) VALUES (:t, :n, '2024-03-01', :g, 200, 196, '合格')"),
                {{QStringLiteral(":t"), k - 26}, {QStringLiteral(":n"), no}, {QStringLiteral(":g"), g}});
            keys[k] = no;
        }
        keys[29] = QString::number(insertId(QStringLiteral(
            "INSERT INTO FinInvoiceInOut (InvoiceCode, InvoiceDate, InvoiceType, SumMoneys, Summary) "
            "VALUES ('FP0001', '2024-03-06', 1, 8060, '红砖货款') RETURNING Recnum")));
        keys[30] = QString::number(insertId(QStringLiteral(
            "INSERT INTO MadeManListGs (TypeFlag, Danhao, SellMan, WorkValue, WorkMoneys) "
            "VALUES (1, 'JJ01', 'J01', 1200, 360) RETURNING GsRecnum")));
        return keys;
    }

    // Reads count, first printer, first print time and the flag column of one record. An empty
    // list means that the record was not found, which callers have to check before indexing.
    QVariantList counters(const KindRow& r, const QString& key)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // they come from the constants above. A kind without a flag column selects a literal 0,
        // which keeps the fourth value in place.
        QString sqlText = QStringLiteral("SELECT PrintNum, PrintMan, PrintDate, %1 FROM %2 WHERE %3 = :k")
                              .arg(QString::fromLatin1(*r.bit ? r.bit : "0"), QString::fromLatin1(r.table),
                                   QString::fromLatin1(r.key));
        // The integer keys SyRecnum, Recnum and GsRecnum all end in "num" when case is ignored,
        // and none of the text keys do. The value is bound as a number for these, to match the
        // column type.
        const bool intKey = QString::fromLatin1(r.key).endsWith(QLatin1String("num"), Qt::CaseInsensitive);
        SqlResult q = db().run(sqlText, {{QStringLiteral(":k"), intKey ? QVariant(key.toInt()) : QVariant(key)}});
        if (!q.next()) return {};
        return {q.value(0), q.value(1), q.value(2), q.value(3)};
    }

    // Adds up the print counts of all the listed tables. Comparing the sum before and after a call
    // shows that no record was marked, not just the one the call named.
    long long printTotal()
    {
        long long n = 0;
        // The sum over an empty table is NULL in SQL, hence the coalesce to 0.
        for (const char* t : kPrintTables)
            n += scalar(QStringLiteral("SELECT coalesce(sum(PrintNum), 0) FROM %1").arg(QString::fromLatin1(t))).toLongLong();
        return n;
    }
};

TEST_F(DocumentPrintTest, MarksRaiseCountersAndKeepTheFirstPrint)
{
    const auto keys = makeRecords();
    for (const KindRow& r : kRows) {
        const QString key = keys.at(r.kind);
        // Set again on each pass, because the previous kind ended with the second operator signed
        // on.
        dm->OperatorID = QStringLiteral("admin");
        ASSERT_TRUE(MarkDocumentPrinted(key, r.kind)) << r.kind;
        const QVariantList first = counters(r, key);
        ASSERT_FALSE(first.isEmpty()) << r.kind;
        // A different operator makes the second mark, so a PrintMan that was overwritten would
        // show up below.
        dm->OperatorID = QStringLiteral("0102");
        ASSERT_TRUE(MarkDocumentPrinted(key, r.kind)) << r.kind;
        const QVariantList second = counters(r, key);
        EXPECT_EQ(first[0].toInt(), 1) << r.kind;
        EXPECT_EQ(second[0].toInt(), 2) << r.kind;
        EXPECT_EQ(second[1].toString(), QStringLiteral("admin")) << r.kind;
        EXPECT_TRUE(first[2].toDateTime().isValid()) << r.kind;
        // Only the count moves on. Printer and time keep saying who printed the record first and
        // when.
        EXPECT_EQ(second[2], first[2]) << r.kind;
        // Only the lowest bit is tested, as the same column may carry other flags.
        if (*r.bit) {
            EXPECT_EQ(second[3].toInt() & 1, 1) << r.kind;
        }
    }
    EXPECT_TRUE(messages->entries().isEmpty());
}

TEST_F(DocumentPrintTest, TransferMarksBothRowsAndOtherKindsChangeNothing)
{
    const auto keys = makeRecords();
    // A row of the same type under another number. It must stay at 0, which shows that the pair is
    // matched by number and not by type alone.
    const int other = insertId(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, SumMoneys) VALUES ('ZZ02', 0, 200, 5) "
                                              "RETURNING SyRecnum"));
    ASSERT_TRUE(MarkDocumentPrinted(keys.at(16), 16));
    // One mark on each of the two rows gives a sum of 2; the count of rows with a printer rules
    // out one row marked twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(PrintNum) FROM FinSyInfo WHERE DanJucode = 'ZZ01'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE DanJucode = 'ZZ01' AND PrintMan = 'admin'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintNum FROM FinSyInfo WHERE SyRecnum = :i"), {{QStringLiteral(":i"), other}}).toInt(), 0);

    const long long before = printTotal();
    // These numbers have no record to mark. The keys do exist, of three different tables, so the
    // refusal has to come from the kind and not from a missing record.
    for (int kind : {1, 2, 33, -1})
        for (const QString& key : {keys.at(0), keys.at(14), keys.at(12)}) EXPECT_FALSE(MarkDocumentPrinted(key, kind)) << kind;
    EXPECT_EQ(printTotal(), before);
    // an integer key that is not a number fails before any statement
    EXPECT_THROW(MarkDocumentPrinted(QStringLiteral("SK14"), 14), std::invalid_argument);
    EXPECT_EQ(printTotal(), before);
    // An unknown kind gives false and no file here, in contrast to a missing record of a known
    // kind, which throws.
    EXPECT_FALSE(PrintDocument(keys.at(12), 1, PrintModePdf, pdf(QStringLiteral("none"))));
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("none"))));
}

// The register marks through each kind's own print step: its print right, a record that is
// there, and an answer that says whether it marked.
TEST_F(DocumentPrintTest, TheRegisterMarksOnlyWhatItsKindsPrintStepTakes)
{
    const auto keys = makeRecords();
    auto printed = [this](const char* table, const char* column, const QString& key) {
        return scalar(QStringLiteral("SELECT PrintNum FROM %1 WHERE %2 = :k").arg(QLatin1String(table), QLatin1String(column)),
                      {{QStringLiteral(":k"), key}})
            .toInt();
    };
    // Two text keys and one integer key, each with the right its print step should ask for. The
    // insurance right has no name of its own in this table and is reached as the module's right
    // plus 4.
    const struct {
        int kind;
        Right print;
        const char* table;
        const char* column;
    } cases[] = {
        {int(PrintKind::WorkPlan), Right::WorkPlanPrint, "Workplan", "JihuaCode"},
        {int(PrintKind::VehicleInsurance), Right(int(Right::VehicleInsurance) + 4), "CarFuzhuInfo", "Danhao"},
        {int(PrintKind::Invoice), Right::InvoicePrint, "FinInvoiceInOut", "Recnum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString key = keys.at(c.kind);
        const long long before = printTotal();
        ASSERT_EQ(FindPrintData(c.kind)->life(PrintKind(c.kind)).rights.print, c.print);
        // an operator without the kind's print right: refused, nothing marked, nothing put out
        dm->RightSet.remove(int(c.print));
        EXPECT_FALSE(MarkDocumentPrinted(key, c.kind));
        const QString file = pdf(QStringLiteral("refused%1").arg(c.kind));
        // Written out as try and catch because the message is checked too, not only the type of
        // the exception.
        try {
            PrintDocument(key, c.kind, PrintModePdf, file);
            ADD_FAILURE() << "the print should have been refused";
        } catch (const report::ReportError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("你没有权限打印！"));
        }
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(printTotal(), before);
        // the command that prints may name its own right (a batch print)
        EXPECT_TRUE(MarkPrintKindRecord(key, c.kind, Workstation::program(), Right::InvoiceBatchPrint).refused());
        dm->RightSet.insert(int(Right::InvoiceBatchPrint));
        EXPECT_TRUE(MarkPrintKindRecord(key, c.kind, Workstation::program(), Right::InvoiceBatchPrint).ok());
        EXPECT_EQ(printed(c.table, c.column, key), 1);
        // Taken away again so that the next mark can rest on the kind's own right alone.
        dm->RightSet.remove(int(Right::InvoiceBatchPrint));
        // with the right it marks
        dm->RightSet.insert(int(c.print));
        EXPECT_TRUE(MarkDocumentPrinted(key, c.kind));
        // Two by now: one mark through the batch right and one through the kind's own right.
        EXPECT_EQ(printed(c.table, c.column, key), 2);
    }
    // a number or key of no record: false, nothing marked
    const long long marked = printTotal();
    // All rights are back at this point, so false can only mean that there is no such record.
    EXPECT_FALSE(MarkDocumentPrinted(QStringLiteral("JH99"), int(PrintKind::WorkPlan)));
    EXPECT_FALSE(MarkDocumentPrinted(QStringLiteral("999999"), int(PrintKind::Invoice)));
    EXPECT_FALSE(MarkDocumentPrinted(QStringLiteral("999999"), int(PrintKind::Receipt)));
    EXPECT_EQ(printTotal(), marked);
}

TEST_F(DocumentPrintTest, AFailedMarkThrowsAndLeavesTheCallersTransactionUsable)
{
    makeRecords();
    // A trigger that raises an error makes the UPDATE of the mark fail inside the database, which
    // no choice of arguments would achieve.
    sql(QStringLiteral("CREATE FUNCTION refuse_print() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'print refused'; END $$"));
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Workplan FOR EACH ROW EXECUTE FUNCTION refuse_print()"));
    // In PostgreSQL a failed statement blocks the rest of its transaction unless it is rolled back
    // to a savepoint. The test opens its own transaction to see that the failed mark does not
    // leave it in that state.
    db().BeginTrans();
    sql(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) VALUES ('admin', '测试', '之前')"));
    try {
        MarkDocumentPrinted(QStringLiteral("JH01"), PrintKind::WorkPlan);
        ADD_FAILURE() << "the mark should have failed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("print refused")));
    }
    // This insert would itself fail if the error had left the transaction aborted.
    sql(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) VALUES ('admin', '测试', '之后')"));
    EXPECT_NO_THROW(db().CommitTrans());
    // Both rows, written before and after the failure, must have been committed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '测试'")).toInt(), 2);
    // the step shows nothing and writes no error log: that is its caller's business
    EXPECT_TRUE(messages->entries().isEmpty());
    EXPECT_FALSE(QFile::exists(ErrorLogPath(QDate::currentDate())));
}

TEST_F(DocumentPrintTest, EveryKindPrintsItsRecordAndMarksIt)
{
    const auto keys = makeRecords();
    // Runs over the keys and not over kRows, so the transfer, kind 16, is printed as well.
    for (const auto& [kind, key] : keys) {
        const QString name = PrintDocumentTemplate(kind);
        ASSERT_FALSE(name.isEmpty()) << kind;
        // The template is loaded only to learn its title, which must then appear on the paper.
        // This ties the kind to the right template without repeating the titles here.
        report::ReportTemplate t;
        ASSERT_TRUE(t.load(ReportFilePath(name))) << name.toStdString();
        const QString file = pdf(QStringLiteral("kind%1").arg(kind));
        ASSERT_TRUE(PrintDocument(key, kind, PrintModePdf, file)) << kind;
        EXPECT_TRUE(LastPrintWarnings().isEmpty()) << kind << ": " << LastPrintWarnings().join(QLatin1Char(';')).toStdString();
        const QString text = pdfprobe::text(file);
        EXPECT_TRUE(text.contains(t.title)) << kind << " " << t.title.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("鑫达砖厂"))) << kind;
    }
    // One print through PrintDocument gives exactly one mark.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PrintNum FROM Workplan WHERE JihuaCode = 'JH01'")).toInt(), 1);
    const QString plan = pdfprobe::text(pdf(QStringLiteral("kind12")));
    EXPECT_TRUE(plan.contains(QStringLiteral("检修二号窑炉")));
    EXPECT_TRUE(plan.contains(QStringLiteral("吴经办")));
    const QString transfer = pdfprobe::text(pdf(QStringLiteral("kind16")));
    // Both directions must be on the form although only the outgoing row was named as the key.
    EXPECT_TRUE(transfer.contains(QStringLiteral("账务转出")));
    EXPECT_TRUE(transfer.contains(QStringLiteral("账务转入")));
    EXPECT_TRUE(transfer.contains(QStringLiteral("工商银行")));
    // The amount of 1250.5 written out in Chinese capital numerals.
    EXPECT_TRUE(pdfprobe::text(pdf(QStringLiteral("kind14"))).contains(QStringLiteral("壹仟贰佰伍拾元伍角")));
    EXPECT_TRUE(pdfprobe::text(pdf(QStringLiteral("kind21"))).contains(QStringLiteral("接地")));
    EXPECT_THROW(PrintDocument(QStringLiteral("JH99"), 12, PrintModePdf, pdf(QStringLiteral("missing"))), report::ReportError);
}

TEST_F(DocumentPrintTest, StockDocumentsAndOrdersPrintWithTheirLines)
{
    staff(QStringLiteral("S01"), QStringLiteral("张业务"));
    const int s1 = store(QStringLiteral("成品一库"));
    const int s2 = store(QStringLiteral("成品二库"));
    const int c = client(QStringLiteral("宏达建筑公司"));
    const int g1 = goods(QStringLiteral("HZ-001"), QStringLiteral("烧结红砖"));
    const int g2 = goods(QStringLiteral("KX-002"), QStringLiteral("空心砌块"));
    // The expected text is something that the given type prints only if its lines or its partner
    // row were found.
    struct Doc {
        int type;
        int recnum;      // the row printed
        const char* expected;
    };
    QVector<Doc> docs;
    int n = 0;
    // The plain types, with a single row each. Types 1 and 16 are created with 1 as their third
    // argument and the others with 0; the counter n keeps their numbers apart.
    for (int type : {0, 1, 3, 11, 12, 16, 17, 18, 19}) {
        const int r = stockDoc(type, QStringLiteral("D%1").arg(++n, 4, 10, QLatin1Char('0')), type == 1 || type == 16 ? 1 : 0, s1, c);
        line(r, g1, QStringLiteral("1000"), QStringLiteral("0.5"));
        line(r, g2, QStringLiteral("20"), QStringLiteral("3"));
        docs.push_back({type, r, "烧结红砖"});
    }
    // paired documents: out row and in row under one number
    for (int type : {2, 4, 5}) {
        const QString no = QStringLiteral("P%1").arg(type);
        const int o = stockDoc(type, no, 1, s1, c);
        const int i = stockDoc(type, no, 0, s2, c);
        line(o, g1, QStringLiteral("100"), QStringLiteral("0.5"));
        // The incoming line differs from the outgoing one in what the type is about: other goods
        // for type 4, and a new price of 0.6 instead of 0.5. For type 2 the difference is the
        // store.
        line(i, type == 4 ? g2 : g1, QStringLiteral("100"), QStringLiteral("0.6"));
        // The text looked for always belongs to the incoming row. Types 4 and 5 are printed by
        // their outgoing row, so finding it proves that the partner row was read too.
        docs.push_back({type, type == 2 ? i : o, type == 2 ? "成品二库" : type == 4 ? "空心砌块" : "0.60"});
    }
    // A price change is stored as two lines, the old price taken out and the new one put in: -100
    // x 0.5 = -50 and 100 x 0.45 = 45, which leaves the printed -5.00.
    const int pc = stockDoc(13, QStringLiteral("TJ01"), 0, s1, c);
    line(pc, g1, QStringLiteral("-100"), QStringLiteral("0.5"), 0, QStringLiteral("0.45"));
    line(pc, g1, QStringLiteral("100"), QStringLiteral("0.45"), 1, QStringLiteral("0.5"));
    docs.push_back({13, pc, "-5.00"});
    sql(QStringLiteral("INSERT INTO MadeInfoMaster (InOutNo, InOutType, MadeGoodscode, MadeNumber, ClientID, SellMan) "
                       "VALUES ('SC01', 0, :g, 5000, :c, 'S01')"),
        {{QStringLiteral(":g"), g1}, {QStringLiteral(":c"), c}});
    const int intake = stockDoc(20, QStringLiteral("SC01-1"), 0, s1, 0);
    // The intake is tied to its production record by YewuCode, which stockDoc has no argument for,
    // so it is set afterwards.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET YewuCode = 'SC01' WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), intake}});
    line(intake, g1, QStringLiteral("2000"), QStringLiteral("0.3"));
    docs.push_back({20, intake, "SC01-1"});

    for (const Doc& d : docs) {
        // Files are named by type, which works because a type occurs once in the list. The check
        // of type 16 after the loop relies on that name.
        const QString file = pdf(QStringLiteral("stock%1").arg(d.type));
        ASSERT_TRUE(PrintStockDocument(d.recnum, PrintModePdf, file)) << d.type;
        EXPECT_TRUE(LastPrintWarnings().isEmpty()) << d.type << ": " << LastPrintWarnings().join(QLatin1Char(';')).toStdString();
        const QString text = pdfprobe::text(file);
        EXPECT_TRUE(text.contains(StockDocumentTemplate(d.type))) << d.type;
        EXPECT_TRUE(text.contains(QString::fromUtf8(d.expected))) << d.type << "\n" << text.toStdString();
    }
    EXPECT_TRUE(pdfprobe::text(pdf(QStringLiteral("stock16"))).contains(QStringLiteral("560.00")));   // 500 + 60

    // The order itself names the first goods and its only line the second. Finding the second name
    // therefore shows that the lines were printed and not just the head.
    for (int type : {0, 1, 2}) {
        const int o = insertId(QStringLiteral("INSERT INTO OrderInOut (InOutNo, InOutType, StoreID, ClientID, SellMan, PlanGoodscode, "
                                              "PlanNumber) VALUES (:n, :t, :s, :c, 'S01', :g, 3000) RETURNING OrderRecnum"),
                               {{QStringLiteral(":n"), QStringLiteral("DD%1").arg(type)}, {QStringLiteral(":t"), type},
                                {QStringLiteral(":s"), s1}, {QStringLiteral(":c"), c}, {QStringLiteral(":g"), g1}});
        sql(QStringLiteral("INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, SalePrice, FHAmount) "
                           "VALUES (:o, :g, '成品', 500, 0.5, 120)"),
            {{QStringLiteral(":o"), o}, {QStringLiteral(":g"), g2}});
        const QString file = pdf(QStringLiteral("order%1").arg(type));
        ASSERT_TRUE(PrintOrderDocument(o, PrintModePdf, file)) << type;
        EXPECT_TRUE(LastPrintWarnings().isEmpty()) << type << ": " << LastPrintWarnings().join(QLatin1Char(';')).toStdString();
        const QString text = pdfprobe::text(file);
        EXPECT_TRUE(text.contains(OrderDocumentTemplate(type))) << type;
        EXPECT_TRUE(text.contains(QStringLiteral("空心砌块"))) << type;
        EXPECT_TRUE(text.contains(QStringLiteral("DD%1").arg(type))) << type;
    }
}

TEST_F(DocumentPrintTest, LinesCarryTheirCostOnlyForAnOperatorWhoMaySeeCosts)
{
    const int s1 = store(QStringLiteral("成品一库"));
    const int s2 = store(QStringLiteral("成品二库"));
    const int g = goods(QStringLiteral("HZ-001"), QStringLiteral("烧结红砖"));
    // every shape of line list: plain, assembly, price adjustment, purchase price change
    QVector<std::pair<int, int>> docs;   // type, row printed
    for (int type : {1, 16}) {
        const int r = stockDoc(type, QStringLiteral("C%1").arg(type), 1, s1);
        // The last argument is the cost, 0.31. It differs from the sale price, so the two cannot
        // be mistaken for one another in the check.
        line(r, g, QStringLiteral("10"), QStringLiteral("0.5"), 0, QStringLiteral("0.31"));
        docs.push_back({type, r});
    }
    for (int type : {4, 5}) {
        const QString no = QStringLiteral("CP%1").arg(type);
        const int o = stockDoc(type, no, 1, s1);
        const int i = stockDoc(type, no, 0, s2);
        // Only the outgoing line is given a cost, and it is the one expected in the first line of
        // the opened data.
        line(o, g, QStringLiteral("10"), QStringLiteral("0.5"), 0, QStringLiteral("0.31"));
        line(i, g, QStringLiteral("10"), QStringLiteral("0.6"));
        docs.push_back({type, o});
    }
    const int pc = stockDoc(13, QStringLiteral("CTJ"), 0, s1);
    line(pc, g, QStringLiteral("-10"), QStringLiteral("0.5"), 0, QStringLiteral("0.45"));
    // The two lines carry different costs, 0.45 and 0.31. The first opened line is expected to
    // show 0.31, so for this type the cost comes from the line that puts the new price in.
    line(pc, g, QStringLiteral("10"), QStringLiteral("0.45"), 1, QStringLiteral("0.31"));
    docs.push_back({13, pc});

    // The right is set or removed explicitly in both passes, so the result does not depend on what
    // SetUp granted.
    for (bool maySeeCost : {false, true}) {
        if (maySeeCost) dm->RightSet.insert(int(Right::ViewCost));
        else dm->RightSet.remove(int(Right::ViewCost));
        for (const auto& [type, recnum] : docs) {
            DataSet doc, lines;
            OpenStockDocumentData(recnum, doc, lines);
            // The column has to exist in both cases. Without the right its value is null, so a
            // template naming the field still finds it.
            ASSERT_GE(lines.fieldIndex(QStringLiteral("CBPrice")), 0) << type;
            ASSERT_FALSE(lines.isEmpty()) << type;
            const QVariant cost = lines.value(0, QStringLiteral("CBPrice"));
            if (maySeeCost) {
                // The raw value counts ten-thousandths, so 3100 stands for 0.31.
                EXPECT_EQ(Currency::fromVariant(cost), Currency::fromRaw(3100)) << type;
            } else {
                EXPECT_TRUE(cost.isNull()) << type << " " << cost.toString().toStdString();
            }
        }
    }
}

TEST_F(DocumentPrintTest, LongDocumentsBreakAcrossPagesWithTheTableHeadRepeated)
{
    const int s = store(QStringLiteral("成品一库"));
    const int c = client(QStringLiteral("宏达建筑公司"));
    const int r = stockDoc(16, QStringLiteral("XS00000099"), 1, s, c);
    // Forty different goods at 10 x 1 each, more than one page can hold. Their total of 400.00 is
    // expected on the last page.
    for (int i = 1; i <= 40; ++i) line(r, goods(QStringLiteral("G%1").arg(i), QStringLiteral("砖%1号").arg(i)), QStringLiteral("10"),
                                       QStringLiteral("1"));
    ASSERT_TRUE(PrintStockDocument(r, PrintModePdf, pdf(QStringLiteral("long"))));
    const int pages = pdfprobe::pages(pdf(QStringLiteral("long")));
    // An ASSERT, because the checks below read page 2 and would mean nothing without it.
    ASSERT_GE(pages, 2);
    const QString second = pdfprobe::pageText(pdf(QStringLiteral("long")), 2);
    // The second page repeats the document number with a continuation mark and the column heads,
    // so a loose sheet can still be matched to its document.
    EXPECT_TRUE(second.contains(QStringLiteral("XS00000099（续）"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("商品名称")));
    EXPECT_TRUE(second.contains(QStringLiteral("第2页 共%1页").arg(pages)));
    EXPECT_TRUE(pdfprobe::pageText(pdf(QStringLiteral("long")), pages).contains(QStringLiteral("400.00")));
}

TEST_F(DocumentPrintTest, ADocumentOfThousandsOfLinesShowsItsProgressUnderTheBusyCursor)
{
    const int s = store(QStringLiteral("成品一库"));
    const int c = client(QStringLiteral("宏达建筑公司"));
    const int r = stockDoc(16, QStringLiteral("XS00003000"), 1, s, c);
    const int g = goods(QStringLiteral("G1"), QStringLiteral("标准红砖"));
    // A single statement creates the 3000 lines, which spares 3000 separate calls of line().
    sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, MXFlag) "
                       "SELECT :r, :g, '成品', 10, 1, 0 FROM generate_series(1, 3000)"),
        {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), g}});

    // What one progress report looked like when it arrived. Values are copied out because the
    // dialog and the cursor are gone by the time they are checked.
    struct Seen {
        QString part;
        int done, total;
        bool busy, dialog, transaction;
    };
    QVector<Seen> seen;
    // With no delay the dialog appears at once, so the checks do not depend on how fast the
    // machine is. The old delay is kept to be restored.
    const int previousDelay = WorkProgress::setShowAfter(0);
    // The watcher only records and leaves judging to the loop below, after the print is over.
    const WorkProgress::Watcher previous = WorkProgress::setWatcher([&](WorkProgress& p, int done, int total) {
        const QCursor* cursor = QApplication::overrideCursor();
        seen.push_back({p.part(), done, total, cursor && cursor->shape() == Qt::WaitCursor,
                        p.dialog() && p.dialog()->isVisible() && p.dialog()->windowTitle() == QStringLiteral("导出PDF 销售出库单"),
                        db().InTransaction()});
    });
    QElapsedTimer clock;
    clock.start();
    // The result is kept in a variable so that delay and watcher are restored before the ASSERT,
    // which could leave the test early. The watcher refers to the local list and must not outlive
    // it.
    const bool printed = PrintStockDocument(r, PrintModePdf, pdf(QStringLiteral("3000")));
    std::fprintf(stderr, "3000 lines to PDF: %lld ms\n", clock.elapsed());
    WorkProgress::setWatcher(previous);
    WorkProgress::setShowAfter(previousDelay);
    ASSERT_TRUE(printed);

    const int pages = pdfprobe::pages(pdf(QStringLiteral("3000")));
    ASSERT_GT(pages, 50);
    int painted = 0;
    for (const Seen& x : seen) {
        EXPECT_TRUE(x.busy);
        EXPECT_TRUE(x.dialog);
        EXPECT_FALSE(x.transaction);   // a dialog with a cancel button, never over an open transaction
        // While the PDF is written there is one report per page. The counter must run 1, 2, 3 up
        // to the number of pages without a gap or a repeat.
        if (x.part == QStringLiteral("正在写入PDF文件")) {
            EXPECT_EQ(x.done, ++painted);
            EXPECT_EQ(x.total, pages);
        }
    }
    // This also rules out an empty list, for which the loop above would have checked nothing.
    EXPECT_EQ(painted, pages);
    // The busy cursor has to be taken off again when the print is done.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DocumentPrintTest, ShippedTemplatesNameOnlyFieldsTheyDeclare)
{
    // every template of the folder, filled with one empty row per dataset it declares, finds
    // every dataset and field it names; and ReportSet holds a row for each
    const QStringList files = QDir(ReportFolder()).entryList({QStringLiteral("*.brt")}, QDir::Files);
    // Guards against a wrong or nearly empty folder, where the loop would pass without testing
    // much.
    ASSERT_GE(files.size(), 50);
    for (const QString& f : files) {
        report::Report r;
        r.load(QDir(ReportFolder()).filePath(f));
        // The report is given plain pointers to these datasets. Holding them through unique_ptr
        // keeps their addresses fixed while the vector grows, and they live until the end of the
        // pass, after rendering.
        std::vector<std::unique_ptr<DataSet>> sets;
        for (const report::DatasetDecl& d : r.templ().datasets) {
            QVector<FieldDef> fields;
            // The fields are taken from the template's own declaration, so a name used in a band
            // but not declared is missing from the dataset and shows up as a warning.
            for (const QString& n : d.fields) {
                FieldDef fd;
                fd.name = n;
                fields << fd;
            }
            sets.push_back(std::make_unique<DataSet>());
            sets.back()->createFields(fields);
            // One row is needed so that bands running over the data are rendered and their fields
            // looked up.
            sets.back()->appendRow({});
            r.setDataSet(d.name, sets.back().get());
        }
        r.render();
        EXPECT_TRUE(r.warnings().isEmpty()) << f.toStdString() << ": " << r.warnings().join(QLatin1Char(';')).toStdString();
        // Exactly one: the row must exist, and a second one for the same name would make the
        // stored height ambiguous.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ReportSet WHERE ReportName = :n"), {{QStringLiteral(":n"), f}}).toInt(), 1)
            << f.toStdString();
    }
}
