/*
 * Prints delivery slips and one small template to PDF, then checks both the paper and the
 * database. A typical delivery test inserts a trip with raw SQL, calls the print function with a
 * slip kind and a print mode, reads the words back from the PDF, and looks at the print count,
 * first printer and first print time on the CarDelivery row. Dialogs are answered by a handler or
 * script installed beforehand, so no test waits for a user. The report height stored in ReportSet
 * is checked both as a number and by where the printed words end.
 */
#include "PrintFixture.h"

#include "Common.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "print/Report.h"

#include <QPrinter>

namespace {

// A sale with two lines carried on one trip with two porters.
struct Trip {
    int sale = 0;
    int delId = 0;
};

} // namespace

class DeliveryTest : public PrintTest {
protected:
    // Builds the whole chain a slip reads from: staff, store, client, goods, a sale with its
    // lines, the vehicle and the trip. The ids come back because the database assigns them, and
    // classId goes into DelClassID.
    Trip makeTrip(int classId = 0)
    {
        staff(QStringLiteral("S01"), QStringLiteral("张业务"));
        staff(QStringLiteral("D01"), QStringLiteral("赵司机"));
        staff(QStringLiteral("P01"), QStringLiteral("钱搬运"));
        staff(QStringLiteral("P02"), QStringLiteral("孙搬运"));
        const int s = store(QStringLiteral("成品一库"));
        const int c = client(QStringLiteral("宏达建筑公司"));
        const int g1 = goods(QStringLiteral("HZ-001"), QStringLiteral("烧结红砖"));
        const int g2 = goods(QStringLiteral("KX-002"), QStringLiteral("空心砌块"));
        Trip t;
        t.sale = stockDoc(16, QStringLiteral("XS00000012"), 1 | 2, s, c);
        // The two lines give the amounts the slip test looks for: 10000 x 0.55 = 5,500.00 and 800
        // x 3.2 = 2,560.00, together 8,060.00.
        line(t.sale, g1, QStringLiteral("10000"), QStringLiteral("0.55"));
        line(t.sale, g2, QStringLiteral("800"), QStringLiteral("3.2"));
        sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarName, JsyMan) VALUES ('浙A12345', '东风自卸车', 'D01')"));
        // The trip points at its sale twice, by document number and by record number. GoodsNumber
        // 10800 is the sum of both lines, 10000 + 800.
        t.delId = insertId(QStringLiteral(
            "INSERT INTO CarDelivery (DelCode, DelClassID, DelDate, CarCPH, SongLaMan, InOutNo, InOutRecnum, UserName, UserTele, "
            "UserAddress, GoodsInfo, InputMan, GoodsNumber, AreFee) VALUES ('PS00000007', :cls, '2024-03-06 10:00', '浙A12345', "
            "'D01', 'XS00000012', :r, '李四', '13700003333', '新区建设路18号工地', '烧结红砖10000块', 'admin', 10800, 300) "
            "RETURNING DelID"),
                           {{QStringLiteral(":cls"), classId}, {QStringLiteral(":r"), t.sale}});
        // Two porters on one trip, so that the slip has to join their names into one text.
        sql(QStringLiteral("INSERT INTO CarDelivery_Detail (DelID, TruckMan) VALUES (:d, 'P01'), (:d, 'P02')"),
            {{QStringLiteral(":d"), t.delId}});
        return t;
    }

    // Returns print count, first printer and first print time, in that order; the tests index into
    // the list by position.
    QVariantList counters(int delId)
    {
        SqlResult q = db().run(QStringLiteral("SELECT PrintNum, PrintMan, PrintDate FROM CarDelivery WHERE DelID = :d"),
                               {{QStringLiteral(":d"), delId}});
        q.next();
        return {q.value(0), q.value(1), q.value(2)};
    }
};

TEST_F(DeliveryTest, ReportHeightsComeFromReportSet)
{
    // One row per case: a height above zero, zero, a second height and NULL. The fifth name in the
    // table below has no row at all.
    sql(QStringLiteral("INSERT INTO ReportSet (ReportName, ReportGao) VALUES ('甲.brt', 9.32), ('乙.brt', 0), ('丙.brt', 14), "
                       "('丁.brt', NULL)"));
    struct Case {
        const char* name;
        int height, stored;
    };
    // Heights are stored in centimetres and returned in thousandths of a millimetre, so 9.32
    // becomes 93200 and 14 becomes 140000. For zero, NULL or no row, GetReportHeight falls back to
    // 93200 while StoredReportHeight answers 0, which lets a caller tell a stored height from the
    // default.
    const Case cases[] = {
        {"甲.brt", 93200, 93200}, {"乙.brt", 93200, 0}, {"丙.brt", 140000, 140000},
        {"丁.brt", 93200, 0},     {"无此报表.brt", 93200, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetReportHeight(QString::fromUtf8(c.name)), c.height) << c.name;
        EXPECT_EQ(StoredReportHeight(QString::fromUtf8(c.name)), c.stored) << c.name;
    }
}

TEST_F(DeliveryTest, FullPageTemplatesAreShortenedOnlyByAStoredHeight)
{
    // a full A4 template: a title and one 10 mm row per line of its data
    report::ReportTemplate t;
    t.title = QStringLiteral("整页测试");
    report::Band& title = t.ensureBand(report::BandType::ReportTitle);
    title.height = 10000;
    report::ReportObject top;
    top.text = QStringLiteral("顶部文字");
    title.objects << top;
    report::Band& rows = t.ensureBand(report::BandType::MasterData);
    rows.height = 10000;
    rows.dataset = QStringLiteral("Doc");
    report::ReportObject row;
    row.text = QStringLiteral("[Doc.Text]");
    rows.objects << row;
    ASSERT_TRUE(t.save(ReportFilePath(QStringLiteral("整页测试"))));
    DataSet doc;
    FieldDef f;
    f.name = QStringLiteral("Text");
    doc.createFields({f});
    // Twenty rows of 10 mm plus the title make 210 mm of bands: enough to pass the 200 mm mark,
    // yet still within one A4 page of 297 mm.
    for (int i = 1; i <= 20; ++i) doc.appendRow({QStringLiteral("第%1行").arg(i)});

    // Finds the lower edge of the lowest word on any page, in millimetres. A file without words
    // gives 0, so the text checks at the end are needed beside the upper limit.
    auto lowest = [&](const QString& file) {
        double y = 0;
        for (const auto& w : pdfprobe::words(file)) y = std::max(y, w.yMaxMm);
        return y;
    };
    // without a stored height the template prints on its own page
    ASSERT_TRUE(PrintReportTemplate(QStringLiteral("整页测试"), {{QStringLiteral("Doc"), &doc}}, PrintModePdf, pdf(QStringLiteral("own"))));
    EXPECT_EQ(pdfprobe::pages(pdf(QStringLiteral("own"))), 1);
    EXPECT_GT(lowest(pdf(QStringLiteral("own"))), 200.0);
    // 9.32 cm stored: printing ends within the top 93.2 mm, the rest goes on
    sql(QStringLiteral("INSERT INTO ReportSet (ReportName, ReportGao) VALUES ('整页测试.brt', 9.32)"));
    ASSERT_TRUE(PrintReportTemplate(QStringLiteral("整页测试"), {{QStringLiteral("Doc"), &doc}}, PrintModePdf, pdf(QStringLiteral("cut"))));
    EXPECT_LT(lowest(pdf(QStringLiteral("cut"))), 93.2);
    EXPECT_GT(pdfprobe::pages(pdf(QStringLiteral("cut"))), 1);
    const QString cut = pdfprobe::text(pdf(QStringLiteral("cut")));
    EXPECT_TRUE(cut.contains(QStringLiteral("顶部文字")));
    // The last row must still be there: a shorter page moves rows on and does not drop them.
    EXPECT_TRUE(cut.contains(QStringLiteral("第20行")));
}

TEST_F(DeliveryTest, DeliveryNoteWithLinesPrintsToPdfAndCountsPrints)
{
    const Trip t = makeTrip();
    ASSERT_TRUE(PrintDeliverySlip(t.delId, 1, PrintModePdf, pdf(QStringLiteral("note"))));
    EXPECT_TRUE(LastPrintWarnings().isEmpty()) << LastPrintWarnings().join(QLatin1Char(';')).toStdString();
    const QString text = pdfprobe::text(pdf(QStringLiteral("note")));
    for (const char* s : {"鑫达砖厂", "送货明细单", "PS00000007", "XS00000012", "宏达建筑公司", "新区建设路18号工地", "浙A12345",
                          "赵司机", "钱搬运,孙搬运", "烧结红砖", "空心砌块", "5,500.00", "2,560.00", "8,060.00",
                          "捌仟零陆拾元整", "管理员"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Kept for the comparison after the second print, which must raise only the count.
    const QVariantList first = counters(t.delId);
    EXPECT_EQ(first[0].toInt(), 1);
    EXPECT_EQ(first[1].toString(), QStringLiteral("admin"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '送货明细单' AND c_remarks = '打印配送单号:PS00000007'"))
                  .toInt(),
              1);

    // a second print by someone else counts, the first printer and time stay
    dm->OperatorID = QStringLiteral("0102");
    // Another slip kind of the same trip goes on with the same counter, because the count belongs
    // to the trip and not to the kind of slip.
    ASSERT_TRUE(PrintDeliverySlip(t.delId, 0, PrintModePdf, pdf(QStringLiteral("short"))));
    const QString shortText = pdfprobe::text(pdf(QStringLiteral("short")));
    EXPECT_TRUE(shortText.contains(QStringLiteral("送货单")));
    EXPECT_FALSE(shortText.contains(QStringLiteral("空心砌块")));   // the short note has no lines
    const QVariantList second = counters(t.delId);
    EXPECT_EQ(second[0].toInt(), 2);
    EXPECT_EQ(second[1].toString(), QStringLiteral("admin"));
    EXPECT_EQ(second[2], first[2]);
}

TEST_F(DeliveryTest, NotesThatAreNotPutOutAreNotCounted)
{
    const Trip t = makeTrip(1);
    // the print dialog cancelled
    auto previous = report::setPrintDialogHandler([](QPrinter&, QWidget*) { return false; });
    EXPECT_FALSE(PrintDeliverySlip(t.delId, 2, PrintModePrint));
    report::setPrintDialogHandler(previous);
    // the designer opened and closed
    {
        testsupport::ModalScript script;
        // The script has to be in place before the call, since the designer is modal and the call
        // returns only once it has been closed.
        script.then([](QDialog*) { return int(QDialog::Rejected); });
        EXPECT_FALSE(PrintDeliverySlip(t.delId, 3, PrintModeDesign));
        EXPECT_EQ(script.seen(), QStringList{QStringLiteral("TFrmReportDesigner")});
    }
    // Still zero after a cancelled dialog and a closed designer, so the next checks start from a
    // known count.
    EXPECT_EQ(counters(t.delId)[0].toInt(), 0);
    // printed through the print dialog onto a printer (here a PDF file)
    previous = report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf(QStringLiteral("printed")));
        return true;
    });
    EXPECT_TRUE(PrintDeliverySlip(t.delId, 3, PrintModePrint));
    report::setPrintDialogHandler(previous);
    EXPECT_TRUE(pdfprobe::text(pdf(QStringLiteral("printed"))).contains(QStringLiteral("拉货明细单")));
    EXPECT_EQ(counters(t.delId)[0].toInt(), 1);
    // a preview is shown to the operator, who may print from it: it counts
    {
        testsupport::ModalScript script;
        script.then([](QDialog*) { return int(QDialog::Rejected); });
        EXPECT_TRUE(PrintDeliverySlip(t.delId, 2, PrintModePreview));
        EXPECT_EQ(script.seen(), QStringList{QStringLiteral("ReportPreview")});
    }
    EXPECT_EQ(counters(t.delId)[0].toInt(), 2);
}

TEST_F(DeliveryTest, MissingTripsKindsAndTemplatesReachTheCaller)
{
    const Trip t = makeTrip();
    EXPECT_THROW(PrintDeliverySlip(t.delId + 100, 0, PrintModePdf, pdf(QStringLiteral("x"))), report::ReportError);
    EXPECT_THROW(PrintDeliverySlip(t.delId, 5, PrintModePdf, pdf(QStringLiteral("x"))), report::ReportError);
    // Removing the template comes last, because slip kind 0 cannot be printed after it. The
    // earlier two calls must fail for their own reasons: an unknown trip and an unknown slip kind.
    QFile::remove(ReportFilePath(QStringLiteral("送货单")));
    EXPECT_THROW(PrintDeliverySlip(t.delId, 0, PrintModePdf, pdf(QStringLiteral("x"))), report::ReportError);
    EXPECT_EQ(counters(t.delId)[0].toInt(), 0);
}

TEST_F(DeliveryTest, LaunchersShowTheirFailures)
{
    RegisterPrintLaunchers();
    for (const char* name : {"ShowReportTemplates", "PrintDocument", "PrintDeliverySlip", "PrintStockDocument", "PrintOrderDocument"})
        EXPECT_TRUE(HasLauncher(QString::fromLatin1(name))) << name;
    // Called through its launcher, the same failure does not throw: the caller gets false and the
    // operator gets a message naming the trip id.
    EXPECT_FALSE(CallLauncher(QStringLiteral("PrintDeliverySlip"), {9999, 0, PrintModePdf, pdf(QStringLiteral("x"))}).toBool());
    EXPECT_EQ(messages->last(), QStringLiteral("找不到配送单：9999"));
}

TEST_F(DeliveryTest, OtherDeliveryNoteShowsItsKindAndFees)
{
    staff(QStringLiteral("D01"), QStringLiteral("赵司机"));
    sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarName, JsyMan) VALUES ('浙A12345', '东风自卸车', 'D01')"));
    // This trip has no sale behind it, so goods and customer come from the text in its own row.
    // The fees add up to the printed total: 120 + 30.5 = 150.50.
    const int id = insertId(QStringLiteral(
        "INSERT INTO CarDelivery (DelCode, DelClassID, DelDate, CarCPH, SongLaMan, UserName, GoodsInfo, OntherType, AreFee, "
        "GuolvFee) VALUES ('QT00000001', 2, '2024-03-07 08:00', '浙A12345', 'D01', '周工', '样砖两箱', 1, 120, 30.5) "
        "RETURNING DelID"));
    ASSERT_TRUE(PrintDeliverySlip(id, 4, PrintModePdf, pdf(QStringLiteral("other"))));
    EXPECT_TRUE(LastPrintWarnings().isEmpty()) << LastPrintWarnings().join(QLatin1Char(';')).toStdString();
    const QString text = pdfprobe::text(pdf(QStringLiteral("other")));
    for (const char* s : {"其他配送单", "QT00000001", "送样品", "样砖两箱", "150.50", "赵司机"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}
