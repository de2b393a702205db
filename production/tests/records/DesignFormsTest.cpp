// The design editor and list driven offscreen: drawings only once the design is saved, the
// number drawn once, a cost that is no number stored empty, the design date filter, the
// drawings from the list, and a design deleted with its drawings.
#include "RecordsFixture.h"

#include "records/FrmMadeDesignEdit.h"
#include "records/FrmMadeDesignInfo.h"
#include "admin/FrmFixImageInfo.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Clicks through the design editor and the design list as a user would, then checks the sentences
// shown and the rows left in the database. The first test carries one editor from empty boxes
// through refused saves to a stored design, so each step builds on the boxes the steps before it
// filled. The second inserts its designs and drawings by SQL, narrows the list to one row and runs
// the commands on that row. Dialogs that block are answered by handlers registered on a
// ModalScript before the click that opens them.
class DesignFormsTest : public RecordsTest {};

TEST_F(DesignFormsTest, ADesignTakesDrawingsOnceSavedAndKeepsItsFirstNumber)
{
    loginAdmin();
    TFrmMadeDesignEdit e;
    // Entry 0 opens the editor for a new design, which the caption ending in 添加 confirms; it is
    // set before the form opens.
    e.setEntry(0);
    open(e);
    EXPECT_EQ(kit::unlabelledInputs(&e), QStringList());
    EXPECT_EQ(e.caption(), QStringLiteral("设计记录添加"));
    // Compared to the full time, not just the day, so both boxes must start from one reading of
    // the clock.
    EXPECT_EQ(e.BeginDate->dateTime(), e.DanDate->dateTime());

    testsupport::ModalScript script;
    e.btnPictures->click();
    EXPECT_EQ(messages->last(), QStringLiteral("请保存单据后，才添加图片.."));
    EXPECT_TRUE(script.seen().isEmpty());

    // Each change is added to those before it, and the refusal beside it names the first check
    // that still fails, so the order of the entries is the order of the checks.
    const std::pair<std::function<void()>, const char*> checks[] = {
        {[] {}, "请选择商品信息!"},
        {[&] {
             e.GoodsCode->setText(QStringLiteral("MW02"));
             e.GoodsCode->lookUp();
         },
         "设计描述不能为空!"},
        {[&] { e.DesignNote->setText(QStringLiteral("  双槽琉璃瓦 ")); }, "请选择设计人员!"},
        // a name of nobody on the list is refused by its box, never saved as the operator
        {[&] { e.SellMan->setEditText(QStringLiteral("外聘设计师")); }, "设计人员“外聘设计师”不存在！"},
        {[&] { e.SellMan->setEditText(QStringLiteral("技工老王")); }, "请选择部门!"},
    };
    // Neighbouring refusals differ, so a save that said nothing would leave the previous sentence
    // as the last one and fail here.
    for (const auto& [change, refusal] : checks) {
        change();
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QString::fromUtf8(refusal));
    }
    e.DepartID->selectId(depart);
    // A comma needs three digits after it to separate thousands; here one digit follows, so the
    // text is refused instead of being read as 125 or 12.5.
    e.MadeCbPrice->setText(QStringLiteral("12,5"));   // no amount: refused by its box, never stored empty
    e.TuZiCode->setText(QStringLiteral("TZ-07"));
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("生产成本输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）"));
    EXPECT_EQ(e.focusWidget(), e.MadeCbPrice);
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM MadeDesignInfo")), QStringLiteral("0"));
    // An empty cost is allowed and is stored as NULL, unlike the unreadable one just refused.
    e.MadeCbPrice->clear();
    e.btnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    // Six saves were refused before this one, yet the number is the first of its series: a refused
    // save uses none up.
    EXPECT_EQ(e.Number->text(), QStringLiteral("SJJL00000001"));
    // One NULL would turn the whole joined text into NULL, so the columns expected empty are
    // tested with IS NULL. The note comes back without its outer spaces, and SellMan holds the
    // code W01 instead of the name chosen.
    EXPECT_EQ(text(QStringLiteral("SELECT DesignCode || '/' || GoodsCode || '/' || DesignNote || '/' || TuZiCode || '/' || SellMan "
                                  "|| '/' || InputMan || '/' || (MadeCbPrice IS NULL) || '/' || (EndDate IS NULL) FROM MadeDesignInfo")),
              QStringLiteral("SJJL00000001/%1/双槽琉璃瓦/TZ-07/W01/admin/true/true").arg(tile));

    // saved: the drawings open for this design, editable
    int seenFlag = -1;
    // Registered before the click, because the dialog blocks until it is handled. seenFlag leaves
    // -1 only inside this handler, so the 4 checked afterwards shows that the dialog did open.
    onModal<TFrmFixImageInfo>(script, [&](TFrmFixImageInfo* f) {
        seenFlag = 4;
        EXPECT_TRUE(f->findChild<QAction*>(QStringLiteral("BtnAdd"))->isEnabled());
        EXPECT_EQ(f->LabDocCode->text(), QStringLiteral("单号：SJJL00000001"));
    });
    e.btnPictures->click();
    EXPECT_EQ(seenFlag, 4);
    EXPECT_EQ(script.unexpected(), 0);

    // a second save changes the same design and draws no second number
    e.SellMan->setCurrentIndex(e.SellMan->findText(QStringLiteral("技工老王")));
    e.MadeCbPrice->setText(QStringLiteral("3.1416"));
    e.btnSave->click();
    // With a count of 1, each max() is simply the value of that one row; the cost keeps all four
    // decimals.
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) || '/' || max(DesignCode) || '/' || max(SellMan) || '/' || max(MadeCbPrice) FROM MadeDesignInfo")),
              QStringLiteral("1/SJJL00000001/W01/3.1416"));
    e.close();
}

TEST_F(DesignFormsTest, TheListFiltersByDesignDateShowsDrawingsAndDeletesWithThem)
{
    loginAdmin();
    // The two designs mirror each other: 41 was entered today and designed 30 days ago, 42 the
    // other way round. A filter on the wrong date column would therefore pick the wrong one.
    sql(QStringLiteral("INSERT INTO MadeDesignInfo (DesignCode, GoodsCode, DanDate, DesignNote, BeginDate, SellMan, DepartID) VALUES "
                       "('SJJL00000041', :b, localtimestamp, '标准砖模具', localtimestamp - interval '30 days', 'W01', :d), "
                       "('SJJL00000042', :t, localtimestamp - interval '30 days', '瓦型改进', localtimestamp, 'W01', :d)"),
        {{QStringLiteral(":b"), brick}, {QStringLiteral(":t"), tile}, {QStringLiteral(":d"), depart}});
    const int second = count(QStringLiteral("SELECT DesignID FROM MadeDesignInfo WHERE DesignCode = 'SJJL00000042'"));
    QImage drawing(8, 8, QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so it is filled before being encoded into png
    // through the buffer.
    drawing.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    drawing.save(&buffer, "PNG");
    // Both pictures carry the design's id but differ in Flag, so a step that matched FixNum alone
    // would show or delete two instead of one.
    sql(QStringLiteral("INSERT INTO ImgDataInfo (FixNum, Flag, PrcImge) VALUES (:i, 4, :p), (:i, 5, :p)"),
        {{QStringLiteral(":i"), second}, {QStringLiteral(":p"), png}});

    TFrmMadeDesignInfo f;
    open(f);
    EXPECT_EQ(kit::unlabelledInputs(&f), QStringList());
    EXPECT_TRUE(log.contains(QStringLiteral("设计管理/进入设计管理")));
    // Reads the list afresh at each call, in row order; an empty list gives an empty string.
    const auto shown = [&] {
        QStringList codes;
        for (int r = 0; r < f.ADOQuery1->recordCount(); ++r) codes << f.ADOQuery1->value(r, QStringLiteral("DesignCode")).toString();
        return codes.join(QLatin1Char(','));
    };
    // 制单日期 and 设计日期 of today pick different designs
    f.dates.check->setChecked(true);
    f.BtnChaxun->click();
    // No date column has been chosen yet, so the list starts on the entry date, with a range that
    // takes in today but not 30 days ago.
    EXPECT_EQ(shown(), QStringLiteral("SJJL00000041"));
    f.dates.column->setCurrentText(QStringLiteral("设计日期"));
    f.BtnChaxun->click();
    EXPECT_EQ(shown(), QStringLiteral("SJJL00000042"));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("SellManName")), QStringLiteral("技工老王"));

    testsupport::ModalScript script;
    bool opened = false;
    onModal<TFrmFixImageInfo>(script, [&](TFrmFixImageInfo* p) {
        opened = true;
        EXPECT_EQ(p->pictureCount(), 1);   // the drawings of this design only
    });
    // The filter left a single row, so the pictures and the deletion below both act on design 42.
    f.BtnPictures->trigger();
    EXPECT_TRUE(opened);

    f.BtnDel->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("删除成功!"));
    // The date filter still stands after the deletion, so 41, designed 30 days ago, does not come
    // into view.
    EXPECT_EQ(shown(), QString());
    // One of the two pictures goes with the design; the one with the other Flag stays, though it
    // has the same FixNum.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ImgDataInfo WHERE FixNum = :i"), {{QStringLiteral(":i"), second}}), 1);
    // the removal's line, written with it
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks = :r"),
                    {{QStringLiteral(":m"), QStringLiteral("设计管理")}, {QStringLiteral(":r"), QStringLiteral("删除单号：SJJL00000042")}}),
              1);
    f.close();
}
