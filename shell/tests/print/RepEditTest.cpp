#include "PrintFixture.h"

#include "SysLog.h"
#include "db/DataSet.h"
#include "print/FrmRepEdit.h"
#include "print/ReportDesigner.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

class RepEditTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        BaseForm::setLogWriter([](const QString& menu, const QString& remark) { WriteOperatorLog(menu, remark); });
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        PrintTest::TearDown();
    }
    int rowOf(DataSet* q, const QString& name) { return q->findRow(QStringLiteral("ReportName"), name); }
    QVariant gao(const QString& name)
    {
        return scalar(QStringLiteral("SELECT ReportGao FROM ReportSet WHERE ReportName = :n"), {{QStringLiteral(":n"), name}});
    }
};

TEST_F(RepEditTest, ListsRegistersFiltersAndKeepsEditedHeights)
{
    sql(QStringLiteral("DELETE FROM ReportSet WHERE ReportName = '送货单.brt'"));
    QFile::copy(ReportFilePath(QStringLiteral("调拨单")), ReportFilePath(QStringLiteral("自制单据")));
    {
        TFrmRepEdit form;
        form.show();
        DataSet* q = form.ADOQuery1();
        EXPECT_EQ(q->recordCount(), scalar(QStringLiteral("SELECT count(*) FROM ReportSet")).toInt());
        ASSERT_GE(rowOf(q, QStringLiteral("送货单.brt")), 0);
        ASSERT_GE(rowOf(q, QStringLiteral("自制单据.brt")), 0);
        EXPECT_TRUE(gao(QStringLiteral("自制单据.brt")).isNull());
        EXPECT_EQ(form.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("报表名"));
        EXPECT_EQ(form.grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("报表高度(厘米)"));
        EXPECT_FALSE(q->flags(q->index(0, 0)) & Qt::ItemIsEditable);
        EXPECT_TRUE(q->flags(q->index(0, 1)) & Qt::ItemIsEditable);

        auto* filter = form.findChild<QLineEdit*>(QStringLiteral("EdtFilter"));
        filter->setText(QStringLiteral("明细"));
        QStringList names;
        for (int r = 0; r < q->recordCount(); ++r) names << q->value(r, QStringLiteral("ReportName")).toString();
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("拉货明细单.brt"), QStringLiteral("送货明细单.brt")}));
        filter->setText(QStringLiteral("%"));   // typed text, not a pattern
        EXPECT_EQ(q->recordCount(), 0);
        filter->setText(QStringLiteral("  "));
        EXPECT_EQ(q->recordCount(), scalar(QStringLiteral("SELECT count(*) FROM ReportSet")).toInt());

        // a height typed into the grid is written when the form closes
        const int row = rowOf(q, QStringLiteral("送货单.brt"));
        ASSERT_TRUE(q->setData(q->index(row, 1), QStringLiteral("9.32")));
        form.findChild<QPushButton*>(QStringLiteral("BtnClose"))->click();
    }
    EXPECT_EQ(gao(QStringLiteral("送货单.brt")).toString(), QStringLiteral("9.3200"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '报表设计' AND c_remarks IN ('进入报表设计', '退出报表设计')"))
                  .toInt(),
              2);
}

TEST_F(RepEditTest, DesignWritesTheTemplatesHeightAndPreviewShowsIt)
{
    sql(QStringLiteral("UPDATE ReportSet SET ReportGao = NULL, EditDate = NULL WHERE ReportName = '调拨单.brt'"));
    TFrmRepEdit form;
    form.show();
    DataSet* q = form.ADOQuery1();
    form.grid()->setCurrentIndex(q->index(rowOf(q, QStringLiteral("调拨单.brt")), 0));
    testsupport::ModalScript script;
    script.then([](QDialog* d) {
        // the administrator adds a text and saves
        auto* designer = qobject_cast<report::TFrmReportDesigner*>(d);
        if (!designer) return int(QDialog::Rejected);
        designer->addObject(report::ObjectType::Text, QStringLiteral("自定义说明"));
        designer->save();
        return int(QDialog::Rejected);
    });
    script.then([](QDialog*) { return int(QDialog::Rejected); });
    form.findChild<QPushButton*>(QStringLiteral("BtnDesign"))->click();
    form.findChild<QPushButton*>(QStringLiteral("BtnPreview"))->click();
    EXPECT_EQ(script.seen(), (QStringList{QStringLiteral("TFrmReportDesigner"), QStringLiteral("ReportPreview")}));
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(gao(QStringLiteral("调拨单.brt")).toString(), QStringLiteral("14.0000"));   // its 241 × 140 mm page
    EXPECT_TRUE(scalar(QStringLiteral("SELECT EditDate FROM ReportSet WHERE ReportName = '调拨单.brt'")).toDateTime().isValid());
    report::ReportTemplate t;
    ASSERT_TRUE(t.load(ReportFilePath(QStringLiteral("调拨单"))));
    bool found = false;
    for (const report::Band& b : t.bands)
        for (const report::ReportObject& o : b.objects) found = found || o.text == QStringLiteral("自定义说明");
    EXPECT_TRUE(found);

    // a template whose file is gone: preview says so and the list stays
    QFile::remove(ReportFilePath(QStringLiteral("调拨单")));
    form.findChild<QPushButton*>(QStringLiteral("BtnPreview"))->click();
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("报表文件不存在"))) << messages->last().toStdString();
    EXPECT_TRUE(form.isVisible());
}
