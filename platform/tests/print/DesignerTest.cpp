/*
 * Drives the report designer window as an operator would, with mouse, keys, property fields and
 * toolbar actions, and checks the result in the designer's own template and in the file it saves.
 * The fixture writes a small template to a temporary folder before each test. The tests hand a
 * template and that path to a designer, edit, then load the file again to see what was really
 * written. Questions the designer asks go to a message recorder, so an answer has to be given
 * before the call that asks. Lengths in templates are thousandths of a millimetre, while the input
 * fields show millimetres.
 */
#include "TemplateBuilders.h"
#include "TestSupport.h"

#include "ReportDesigner.h"
#include "db/DataSet.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace report;

using testprint::field;
using testprint::makeBand;

namespace {

// The text object is 60 × 8 mm at 10, 5 mm in the title band; the tests below reckon from these
// numbers. The template declares no datasets and leaves the page at its defaults.
ReportTemplate oneTextTemplate()
{
    ReportTemplate t;
    t.title = QStringLiteral("工作计划单");
    Band title = makeBand(BandType::ReportTitle, 30000);
    ReportObject o;
    o.type = ObjectType::Text;
    o.name = QStringLiteral("text1");
    o.text = QStringLiteral("计划单号：[Doc.JihuaCode]");
    o.x = 10000;
    o.y = 5000;
    o.width = 60000;
    o.height = 8000;
    title.objects << o;
    t.bands << title << makeBand(BandType::MasterData, 6000, QStringLiteral("Lines"));
    return t;
}

} // namespace

class DesignerTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture, so a file changed by one test is not seen by the
    // next.
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("工作计划单.brt"));
        ASSERT_TRUE(oneTextTemplate().save(path));
    }
    QTemporaryDir dir;
    QString path;
    testsupport::MessageRecorder messages;
};

TEST_F(DesignerTest, MouseAndArrowKeysMoveAnObjectAndSaveWritesIt)
{
    ReportTemplate t;
    ASSERT_TRUE(t.load(path));
    TFrmReportDesigner dlg(t, path, nullptr);
    dlg.show();
    ReportCanvas* canvas = dlg.canvas();
    // The zoom is fixed before the scale is read, since the pixel distances below are worked out
    // from that scale.
    canvas->setZoom(1.0);
    const double ppu = canvas->pixelsPerUnit();
    // The middle of the object: 10 + 60 / 2 = 40 mm across and 5 + 8 / 2 = 9 mm down, well away
    // from its edges.
    const QPoint start = canvas->toWidget(BandType::ReportTitle, 10000 + 30000, 5000 + 4000);
    // drag 20 mm to the right and 4 mm down (the grid is 0.5 mm)
    const QPoint delta(int(std::lround(20000 * ppu)), int(std::lround(4000 * ppu)));
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, start);
    ASSERT_NE(canvas->selectedObject(), nullptr);
    // The drag arrives in two steps, both measured from the start. A canvas that added them up
    // would move the object 30 mm instead of 20.
    QTest::mouseMove(canvas, start + QPoint(delta.x() / 2, delta.y() / 2));
    QTest::mouseMove(canvas, start + delta);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, start + delta);
    ReportObject* ob = canvas->selectedObject();
    ASSERT_NE(ob, nullptr);
    // 10 + 20 = 30 mm and 5 + 4 = 9 mm. One grid step of tolerance covers the rounding to whole
    // pixels and to the grid.
    EXPECT_NEAR(ob->x, 30000, 500);
    EXPECT_NEAR(ob->y, 9000, 500);
    // The key steps are exact, so they are checked against where the drag really ended, not
    // against the rounded target.
    const int x = ob->x, y = ob->y;
    // arrow keys: 0.5 mm, with Ctrl 0.1 mm; Shift resizes
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    // The Shift step went into the width, 60000 + 500, and so x grew by a single step although
    // Right was pressed twice.
    EXPECT_EQ(ob->x, x + 500);
    EXPECT_EQ(ob->y, y - 100);
    EXPECT_EQ(ob->width, 60500);
    // the property panel follows and edits the selected object
    auto* left = dlg.findChild<QDoubleSpinBox*>(QStringLiteral("EdtLeft"));
    ASSERT_NE(left, nullptr);
    EXPECT_DOUBLE_EQ(left->value(), (x + 500) / 1000.0);
    left->setValue(12.5);
    EXPECT_EQ(ob->x, 12500);
    dlg.findChild<QPlainTextEdit*>(QStringLiteral("EdtText"))->setPlainText(QStringLiteral("单号：[Doc.JihuaCode]"));
    EXPECT_TRUE(dlg.isModified());
    ASSERT_TRUE(dlg.save());
    EXPECT_TRUE(dlg.saved());
    EXPECT_FALSE(dlg.isModified());

    // A separate template is loaded, so these values can only have come from the file. The y value
    // still carries the Ctrl step, which shows that the later edits in the panel left it alone.
    ReportTemplate back;
    ASSERT_TRUE(back.load(path));
    const ReportObject& saved = back.band(BandType::ReportTitle)->objects[0];
    EXPECT_EQ(saved.x, 12500);
    EXPECT_EQ(saved.y, y - 100);
    EXPECT_EQ(saved.width, 60500);
    EXPECT_EQ(saved.text, QStringLiteral("单号：[Doc.JihuaCode]"));
    EXPECT_TRUE(kit::unlabelledInputs(&dlg).isEmpty()) << kit::unlabelledInputs(&dlg).join(QLatin1Char(',')).toStdString();
}

TEST_F(DesignerTest, ObjectsBandsAndPageAreEditedAndClosingAsksToSave)
{
    ReportTemplate t;
    ASSERT_TRUE(t.load(path));
    DataSet doc;
    doc.createFields({field(QStringLiteral("jihuacode"), FieldType::String), field(QStringLiteral("MailTile"), FieldType::String)});
    DataBinding data;
    data.setDataSet(QStringLiteral("Doc"), &doc);
    {
        // The inner block destroys this designer before the file is read again below.
        TFrmReportDesigner dlg(t, path, &data);
        dlg.show();
        EXPECT_TRUE(dlg.availableFields().contains(QStringLiteral("Doc.MailTile")));
        // a field of the printing's data becomes a new text object in the selected band
        dlg.canvas()->select(DesignSelection{BandType::MasterData, -1});
        dlg.findChild<QComboBox*>(QStringLiteral("CMBField"))->setEditText(QStringLiteral("Doc.MailTile"));
        dlg.findChild<QAction*>(QStringLiteral("BtnAddField"))->trigger();
        ASSERT_EQ(t.band(BandType::MasterData)->objects.size(), 0);   // the caller's copy is untouched
        ASSERT_EQ(dlg.reportTemplate().band(BandType::MasterData)->objects.size(), 1);
        EXPECT_EQ(dlg.reportTemplate().band(BandType::MasterData)->objects[0].text, QStringLiteral("[Doc.MailTile]"));
        // Delete removes the selected object
        dlg.canvas()->setFocus();
        // Nothing was selected since the field was added, so this also shows that a new object
        // becomes the selected one.
        QTest::keyClick(dlg.canvas(), Qt::Key_Delete);
        EXPECT_EQ(dlg.reportTemplate().band(BandType::MasterData)->objects.size(), 0);
        // a summary band, and the page set up as a continuous form
        dlg.toggleBand(BandType::Summary);
        EXPECT_NE(dlg.reportTemplate().band(BandType::Summary), nullptr);
        testsupport::ModalScript script;
        // The script is set up before the action is triggered, because the modal dialog holds up
        // this function until it is closed. The returned value is the dialog's result.
        script.then([](QDialog* d) {
            d->findChild<QDoubleSpinBox*>(QStringLiteral("EdtPageWidth"))->setValue(241);
            d->findChild<QDoubleSpinBox*>(QStringLiteral("EdtPageHeight"))->setValue(93.1);
            d->findChild<QDoubleSpinBox*>(QStringLiteral("EdtMarginBottom"))->setValue(5);
            return int(QDialog::Accepted);
        });
        dlg.findChild<QAction*>(QStringLiteral("BtnPageSetup"))->trigger();
        EXPECT_EQ(script.seen(), QStringList{QStringLiteral("FrmPageSetup")});
        // Millimetres become whole thousandths: 241 gives 241000 and 93.1 must give exactly 93100.
        EXPECT_EQ(dlg.reportTemplate().page.width, 241000);
        EXPECT_EQ(dlg.reportTemplate().page.height, 93100);
        EXPECT_EQ(dlg.reportTemplate().page.marginBottom, 5000);
        // closing asks; "否" leaves the file as it was
        messages.answer(MsgResult::No);
        dlg.close();
        EXPECT_TRUE(messages.contains(QStringLiteral("报表已修改，是否保存？")));
        EXPECT_FALSE(dlg.saved());
    }
    ReportTemplate back;
    ASSERT_TRUE(back.load(path));
    // 210 mm is the default width the fixture saved, so neither the 241 mm page nor the summary
    // band reached the file.
    EXPECT_EQ(back.page.width, 210000);
    EXPECT_EQ(back.band(BandType::Summary), nullptr);
    {
        // "是" saves, and the fields of the printing's data are kept for later designing
        TFrmReportDesigner dlg(back, path, &data);
        dlg.show();
        dlg.toggleBand(BandType::PageFooter);
        messages.answer(MsgResult::Yes);
        dlg.close();
        EXPECT_TRUE(dlg.saved());
    }
    ASSERT_TRUE(back.load(path));
    EXPECT_NE(back.band(BandType::PageFooter), nullptr);
    // No dataset was declared in the template, so this entry can only come from the binding given
    // to the designer.
    ASSERT_NE(back.dataset(QStringLiteral("Doc")), nullptr);
    EXPECT_TRUE(back.dataset(QStringLiteral("Doc"))->fields.contains(QStringLiteral("MailTile")));
}

TEST_F(DesignerTest, CheckingAndSavingSayWhatWouldPrintEmpty)
{
    ReportTemplate t;
    ASSERT_TRUE(t.load(path));
    // With no printing data bound, the check has just these declarations to go by: one for the
    // field in the title, one for the master band's dataset.
    t.declareDataset(QStringLiteral("Doc"), {QStringLiteral("JihuaCode")});
    t.declareDataset(QStringLiteral("Lines"), {QStringLiteral("GoodsName")});
    // Taken before the designer opens, to compare with the whole file after the refused save.
    const QByteArray before = t.toJson();
    ASSERT_TRUE(t.save(path));
    TFrmReportDesigner dlg(t, path, nullptr);
    dlg.show();
    // as it is, the template is sound: checked, and saved without a question
    dlg.findChild<QAction*>(QStringLiteral("BtnCheck"))->trigger();
    EXPECT_EQ(messages.last(), QStringLiteral("报表检查完毕，没有发现问题。"));
    messages.clear();

    dlg.canvas()->select(DesignSelection{BandType::ReportTitle, 0});
    dlg.findChild<QPlainTextEdit*>(QStringLiteral("EdtText"))
        ->setPlainText(QStringLiteral("计划单号：[Doc.JihuaCod] 说明：[Doc.Notes"));
    dlg.findChild<QAction*>(QStringLiteral("BtnCheck"))->trigger();
    // The text has two mistakes, an unknown field and a bracket that is never closed, and one
    // message must name both.
    ASSERT_EQ(messages.entries().size(), 1);
    const QString said = messages.last();
    EXPECT_TRUE(said.startsWith(QStringLiteral("报表中有以下问题，打印时这些地方将是空白："))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("数据集 Doc 没有字段 JihuaCod"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("没有对应的“]”"))) << said.toStdString();
    messages.clear();

    // saving asks; "否" keeps the file as it was and the designer open with its changes
    messages.answer(MsgResult::No);
    EXPECT_FALSE(dlg.save());
    ASSERT_EQ(messages.entries().size(), 1);
    EXPECT_EQ(messages.entries()[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("是否仍然保存？")));
    EXPECT_TRUE(dlg.isModified());
    ReportTemplate back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.toJson(), before);
    // "是" saves it all the same
    messages.answer(MsgResult::Yes);
    // The text was not entered again after the refusal, so what is written here is the change the
    // designer kept.
    EXPECT_TRUE(dlg.save());
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.band(BandType::ReportTitle)->objects[0].text, QStringLiteral("计划单号：[Doc.JihuaCod] 说明：[Doc.Notes"));
}

TEST_F(DesignerTest, APictureNamingAPipeShowsAsAnUnreadableOne)
{
    // The pipe lies in the folder of the template, and the object names it without a folder.
    // mkfifo takes the name as bytes, hence encodeName.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    ReportTemplate t = oneTextTemplate();
    ReportObject pic;
    pic.type = ObjectType::Image;
    pic.imageFile = QStringLiteral("pipe.png");
    t.bands[0].objects << pic;
    TFrmReportDesigner dlg(t, path, nullptr);
    dlg.show();
    // painting the page reads the pictures: a pipe, never written to, would hold it for ever
    EXPECT_FALSE(dlg.grab().isNull());
}
