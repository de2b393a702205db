// The twelve report forms on the report fixture: each opens from its registered class with
// nothing read, reads on 查询 over the fixture's days, and shows its rows and totals; the
// period forms empty their grid when the measure changes, and a cost measure is refused
// without the cost right.
#include "ReportFixture.h"

#include "DockUtils.h"
#include "reports/PeriodReportForms.h"
#include "reports/ProductionPeriodForms.h"
#include "reports/PurchasePeriodForms.h"
#include "reports/RankingForms.h"
#include "reports/SalesPeriodForms.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// One line of the table that drives the loop over the forms. The form is held as a factory, not an
// object, so it is built only when its turn comes, after the login, and is gone again before the
// next one opens.
struct FormCase {
    const char* className;
    std::function<TDomainReportForm*()> make;
    // The total row of a pivot is its last, so this count also gives its index: 3 rows put 合计 at
    // row 2.
    int rows;              // rows of the result (a pivot's total row included)
    const char* field;     // the figure checked on the first row of a ranking, the total row of a pivot
    const char* value;
};

// Handles the pending show and activation events before returning, so a test looks at a form that
// has finished opening.
void showForm(QWidget& f)
{
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
}

} // namespace

class PeriodReportFormsTest : public ReportTest {
protected:
    // The base fixture has to be set up before the report rows are seeded.
    void SetUp() override
    {
        ReportTest::SetUp();
        seedReports();
    }
    // Narrows the form to the fixture's first and last day. It sets the inputs and does not press
    // 查询, so a test can still change the type or measure before reading.
    void fixtureDays(TDomainReportForm& f)
    {
        f.CBZhidan->setChecked(true);
        f.CBDate->setCurrentIndex(0);
        f.InOutDate1->setDate(firstDay());
        f.InOutDate2->setDate(lastDay());
    }
};

TEST_F(PeriodReportFormsTest, EveryFormReadsOnQueryAndShowsItsFigures)
{
    loginAdmin();
    RegisterPeriodReportForms();
    // The day, week and month form of a family expect the same total, such as 445 for sales,
    // because the period only decides how the days are split over columns.
    const FormCase cases[] = {
        {"TFrmSellFenxi", [] { return new TFrmSellFenxi; }, 3, "SumDay", "445"},
        {"TFrmSellWeeks", [] { return new TFrmSellWeeks; }, 2, "SumDay", "445"},
        {"TFrmSellMonths", [] { return new TFrmSellMonths; }, 2, "SumDay", "445"},
        {"TFrmCaogouFenxi", [] { return new TFrmCaogouFenxi; }, 3, "SumDay", "1000"},
        {"TFrmCaogouWeeks", [] { return new TFrmCaogouWeeks; }, 2, "SumDay", "1000"},
        {"TFrmCaogouMonths", [] { return new TFrmCaogouMonths; }, 2, "SumDay", "1000"},
        {"TFrmMadeFenxi", [] { return new TFrmMadeFenxi; }, 3, "SumDay", "5300"},
        {"TFrmMadeWeeks", [] { return new TFrmMadeWeeks; }, 2, "SumDay", "5300"},
        {"TFrmMadeMonths", [] { return new TFrmMadeMonths; }, 2, "SumDay", "5300"},
        // rankings by day and goods, by quantity: the largest group first
        {"TFrmSellOrderList", [] { return new TFrmSellOrderList; }, 8, "SumAmount", "200"},
        {"TFrmCaigouOrderList", [] { return new TFrmCaigouOrderList; }, 4, "SumAmount", "1000"},
        {"TFrmMadeOrderList", [] { return new TFrmMadeOrderList; }, 2, "SumAmount", "5000"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.className);
        // This proves that the name is known to the registry; the form under test comes from the
        // factory in the table.
        EXPECT_TRUE(IsFormClassRegistered(QLatin1String(c.className)));
        std::unique_ptr<TDomainReportForm> f(c.make());
        showForm(*f);
        EXPECT_FALSE(f->ADOQuery1->isActive()) << "nothing is read before 查询";
        EXPECT_EQ(f->RzCBPX->currentIndex(), 1) << "the forms start on 数量";
        fixtureDays(*f);
        f->BtnChaxun->click();
        // A failed ASSERT leaves the whole test, so the later forms are not tried; the unique_ptr
        // still deletes the current one.
        ASSERT_TRUE(f->ADOQuery1->isActive());
        ASSERT_EQ(f->ADOQuery1->recordCount(), c.rows);
        // The kind of report is read from the result: a field mc marks a ranking, checked on row
        // 0, and without it the last row is checked as the total.
        const bool ranking = f->ADOQuery1->hasField(QStringLiteral("mc"));
        const int row = ranking ? 0 : c.rows - 1;
        // Both sides go through Currency, so 445 and 445.0000 compare equal.
        EXPECT_EQ(Currency::fromVariant(f->ADOQuery1->value(row, QLatin1String(c.field))),
                  Currency::fromVariant(QString::fromLatin1(c.value)));
        if (ranking) EXPECT_EQ(f->ADOQuery1->value(0, QStringLiteral("mc")).toInt(), 1);
        else EXPECT_EQ(f->ADOQuery1->value(row, QStringLiteral("hj")).toString(), QStringLiteral("合计"));
        // The status text counts the rows of the result, so a pivot's total row is in it: 3 rows
        // read 合计：3条.
        EXPECT_EQ(f->StatusCount->text(), QStringLiteral("合计：") + QString::number(c.rows) + QStringLiteral("条"));
        f->close();
    }
}

TEST_F(PeriodReportFormsTest, TheSalesWeeklyReportBySalesmanAndItsMeasures)
{
    loginAdmin();
    TFrmSellWeeks f;
    showForm(f);
    fixtureDays(f);
    f.CBBoxType->setCurrentIndex(4);   // 销售员
    f.RzCBPX->setCurrentIndex(0);      // 笔数
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
    const int wang = f.ADOQuery1->findRow(QStringLiteral("hj"), QStringLiteral("小王"));
    ASSERT_GE(wang, 0);
    // A count of documents can be a fraction, so the display has to keep the half and not round it
    // to a whole number.
    EXPECT_EQ(f.ADOQuery1->displayText(wang, f.ADOQuery1->fieldIndex(QStringLiteral("SumDay"))), QStringLiteral("2.5"));
    EXPECT_EQ(f.ADOQuery1->displayText(wang, f.ADOQuery1->fieldIndex(QStringLiteral("day14"))), QStringLiteral("1.5"));
    EXPECT_EQ(f.resultTitle(), QStringLiteral("销售周报按销售员(笔数)表"));

    // 打印: the rows on the printer chosen (a PDF here)
    const QString pdf = QDir::temp().filePath(QStringLiteral("brixel_weekly_report.pdf"));
    // A file left by an earlier run would satisfy the size check below, so it goes first.
    QFile::remove(pdf);
    // The handler stands in for the print dialog and returns true as if the user had accepted, so
    // nothing waits for input. The one it replaces is kept and put back after printing.
    const auto previous = report::setPrintDialogHandler([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    // An EXPECT, not an ASSERT: a failure here must still reach the line that restores the
    // handler.
    EXPECT_TRUE(f.printResult());
    report::setPrintDialogHandler(previous);
    // QFileInfo gives size 0 for a missing file, so this catches both no file and an empty one.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    QFile::remove(pdf);

    // another measure empties the grid until 查询; amounts show two decimals
    f.RzCBPX->setCurrentIndex(2);   // 金额
    EXPECT_FALSE(f.ADOQuery1->isActive());
    f.BtnChaxun->click();
    const int li = f.ADOQuery1->findRow(QStringLiteral("hj"), QStringLiteral("小李"));
    ASSERT_GE(li, 0);
    // The display text is compared, not the value, because the two decimals exist only there.
    EXPECT_EQ(f.ADOQuery1->displayText(li, f.ADOQuery1->fieldIndex(QStringLiteral("SumDay"))), QStringLiteral("130.00"));
}

TEST_F(PeriodReportFormsTest, ProfitIsRefusedWithoutTheCostRight)
{
    loginOperator({701600, 701500});
    TFrmSellFenxi f;
    showForm(f);
    f.RzCBPX->setCurrentIndex(3);   // 毛利
    // The refusal does two things: it records a message, and it moves the box back to 金额, so no
    // measure stays chosen that the operator may not see.
    EXPECT_TRUE(messages->contains(QStringLiteral("没有成本查看权限，不能看毛利！")));
    EXPECT_EQ(f.RzCBPX->currentText(), QStringLiteral("金额"));

    TFrmSellOrderList r;
    showForm(r);
    r.RzCBPX->setCurrentIndex(3);
    EXPECT_TRUE(messages->contains(QStringLiteral("没有成本查看权限，不能看毛利排名！")));
    EXPECT_EQ(r.RzCBPX->currentText(), QStringLiteral("金额"));
    // After the refusal the ranking still reads with the measure it fell back to.
    fixtureDays(r);
    r.BtnChaxun->click();
    ASSERT_TRUE(r.ADOQuery1->isActive());
    // The profit column is null, not 0, so a withheld figure cannot be taken for a sale without
    // profit.
    EXPECT_TRUE(r.ADOQuery1->value(0, QStringLiteral("Maoli")).isNull());
}
