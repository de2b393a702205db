// "系统设置": the settings row saved with its wage-period choice, the colours written to
// SYS.INI and taken by the session, the defaults restored, and what a failure leaves.
#include "AdminFixture.h"

#include "admin/FrmSysInfoSet.h"
#include "admin/SysSettingsSteps.h"
#include "db/DataSet.h"
#include "ui/MoneyEdit.h"

#include <QColorDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QInputMethodEvent>
#include <QTest>
#include <QTabWidget>

namespace {

QString sysIniText()
{
    QFile f(sys::workstationFile(QStringLiteral("SYS.INI")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

int keyIndex(const char* key)
{
    const auto& keys = ColorKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (qstrcmp(keys[i].key, key) == 0) return int(i);
    return -1;
}

// Answers the colour dialog of a swatch's ".." with a colour (or cancels it).
void chooseColor(testsupport::ModalScript& script, const QColor& c, bool accept = true)
{
    script.then([c, accept](QDialog* d) {
        auto* dlg = qobject_cast<QColorDialog*>(d);
        EXPECT_NE(dlg, nullptr);
        if (dlg) dlg->setCurrentColor(c);
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

} // namespace

TEST_F(AdminTest, ColourTextsNameStandardColours)
{
    using syssettings::ColorText;
    EXPECT_EQ(ColorText(QColor(255, 255, 255)), QStringLiteral("clWhite"));
    EXPECT_EQ(ColorText(QColor(255, 0, 0)), QStringLiteral("clRed"));
    EXPECT_EQ(ColorText(QColor(192, 220, 192)), QStringLiteral("clMoneyGreen"));
    EXPECT_EQ(ColorText(QColor(0xC3, 0xE5, 0xF6)), QStringLiteral("$00F6E5C3"));   // blue, green, red
    // a system colour's name stays while it gives the same colour, not once it is changed
    const QColor shadow = ParseColorText(QStringLiteral("clBtnShadow"));
    EXPECT_EQ(ColorText(shadow, QStringLiteral("clBtnShadow")), QStringLiteral("clBtnShadow"));
    EXPECT_EQ(ColorText(QColor(1, 2, 3), QStringLiteral("clBtnShadow")), QStringLiteral("$00030201"));
    EXPECT_EQ(ColorText(shadow), QStringLiteral("$00A0A0A0"));
    // every text written reads back as the same colour
    for (const QColor& c : {QColor(255, 255, 255), QColor(0x12, 0x34, 0x56), QColor(160, 160, 164)})
        EXPECT_EQ(ParseColorText(ColorText(c)).rgb(), c.rgb());
}

TEST_F(AdminTest, SaveWritesTheRowAndTheColours)
{
    loginAdmin();
    writeSysIni("[Self_Set]\nFeedbackFlag=1\n");
    const QString softName = scalar(QStringLiteral("SELECT SoftName FROM SysSetInfo")).toString();
    testsupport::ModalScript script;
    TFrmSysInfoSet f;
    f.show();
    EXPECT_EQ(log.value(0), QStringLiteral("系统设置/进入系统设置"));
    EXPECT_EQ(f.RzPageControl1->currentIndex(), 0);
    EXPECT_TRUE(f.RadioMonth->isChecked());
    EXPECT_EQ(f.Day1->value(), Currency::fromInt(26));
    EXPECT_EQ(f.SoftName->text(), softName);
    EXPECT_TRUE(f.SoftName->isReadOnly());
    EXPECT_FALSE(f.BtnDefault->isVisibleTo(&f));
    f.RzPageControl1->setCurrentIndex(1);
    EXPECT_TRUE(f.BtnDefault->isVisibleTo(&f));
    f.RzPageControl1->setCurrentIndex(0);
    // the swatches show the session's colours
    EXPECT_EQ(f.swatchColor(keyIndex("GridColor")), dm->GridColor);

    f.RadioCross->setChecked(true);
    f.Day1->setValue(Currency::fromInt(21));
    f.Day2->setValue(Currency::fromInt(20));
    f.PenFen[4]->setText(QStringLiteral("12.5"));    // 非常满意 of the salesman
    f.PenFen[0]->setText(QStringLiteral("-30"));     // 非常不满意
    f.HfFee[0]->setText(QStringLiteral("8"));        // 非常满意 of the delivery man
    f.DatabaseDate->setText(QStringLiteral("2024-05"));
    chooseColor(script, QColor(255, 0, 0));
    click(&f, QStringLiteral("BtnGridColor"));
    chooseColor(script, QColor(0x12, 0x34, 0x56));
    click(&f, QStringLiteral("BtnSetColor"));
    EXPECT_EQ(f.swatchColor(keyIndex("GridColor")), QColor(255, 0, 0));
    EXPECT_NE(dm->GridColor, QColor(255, 0, 0));   // not before 保存

    click(&f, QStringLiteral("BtnSave"));
    ASSERT_EQ(messages->last(), QStringLiteral("内容保存成功！"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("保存"));
    EXPECT_EQ(messages->entries().last().icon, MsgIcon::None);
    SqlResult q = db().run(QStringLiteral("SELECT DayFlag, Day1, Day2, PenFen5, PenFen1, HfFee1, DatabaseDate, SoftName FROM SysSetInfo"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 21);
    EXPECT_EQ(q.value(2).toInt(), 20);
    EXPECT_EQ(Currency::fromVariant(q.value(3)), *Currency::parse(QStringLiteral("12.5")));
    EXPECT_EQ(Currency::fromVariant(q.value(4)), Currency::fromInt(-30));
    EXPECT_EQ(Currency::fromVariant(q.value(5)), Currency::fromInt(8));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("2024-05"));
    EXPECT_EQ(q.value(7).toString(), softName);   // shown, not edited
    // SYS.INI holds all fourteen keys, the other sections kept
    const QString ini = sysIniText();
    EXPECT_TRUE(ini.contains(QStringLiteral("GridColor=clRed"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("SetColor=$00563412"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("SetGridLinsColor=clBtnShadow"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("FeedbackFlag=1")));
    for (const ColorKey& k : ColorKeys()) EXPECT_TRUE(dm->sysIni().valueExists(QStringLiteral("ColorSetup"), QString::fromLatin1(k.key)));
    // the session takes them, and a new start reads them back
    EXPECT_EQ(dm->GridColor, QColor(255, 0, 0));
    EXPECT_EQ(dm->SetColor, QColor(0x12, 0x34, 0x56));
    TDM_data again;
    again.sysIni().reload();
    again.ReadColors();
    EXPECT_EQ(again.GridColor, QColor(255, 0, 0));
    EXPECT_EQ(again.SetColor, QColor(0x12, 0x34, 0x56));
    DM_data = dm.get();

    // the calendar month again
    f.RadioMonth->setChecked(true);
    click(&f, QStringLiteral("BtnSave"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DayFlag FROM SysSetInfo")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Day1 FROM SysSetInfo")).toInt(), 21);
    f.close();
    EXPECT_EQ(log.last(), QStringLiteral("系统设置/退出系统设置"));
    EXPECT_EQ(script.unexpected(), 0);
}

// The days of the wage period are typed as every number of the program: what the operator
// types stays in the box, and a save stores that day or refuses, naming the box with the focus
// on it, storing nothing ("1e5" is no 15, "-5" no 5; an input method's "１２" is 12).
TEST_F(AdminTest, WagePeriodDaysAreStoredAsTypedOrRefusedByName)
{
    loginAdmin();
    TFrmSysInfoSet f;
    f.show();
    QApplication::setActiveWindow(&f);
    const struct {
        const char* typed;
        const char* refusal;   // empty: stored
        int stored;
    } cases[] = {
        {"1e5", "从上月输入错误！", 26},
        {"-5", "从上月不能为负数！", 26},
        {"1000000000000", "从上月超出范围（金额的绝对值须小于1,000,000,000,000）！", 26},
        {"45", "从上月超出范围（1到31）！", 26},
        {"0", "从上月超出范围（1到31）！", 26},
        {"12.5", "从上月输入错误！（只能输入整数）", 26},
        {"１２", "", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f.Day1->clear();
        f.Day1->setFocus();
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            if (ch.unicode() < 128) {
                QTest::keyClick(f.Day1, char(ch.unicode()));
                continue;
            }
            QInputMethodEvent commit;   // what an input method in full-width mode gives
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(f.Day1, &commit);
        }
        messages->clear();
        f.Day2->setFocus();
        click(&f, QStringLiteral("BtnSave"));
        if (*c.refusal) {
            EXPECT_EQ(messages->last(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(QApplication::focusWidget(), f.Day1);
            EXPECT_EQ(f.Day1->text(), QString::fromUtf8(c.typed));
        } else {
            EXPECT_EQ(messages->last(), QStringLiteral("内容保存成功！"));
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT Day1 FROM SysSetInfo")).toInt(), c.stored);
    }
}

TEST_F(AdminTest, ColourChosenWithoutSaveChangesNothing)
{
    loginAdmin();
    writeSysIni("[ColorSetup]\nGridColor=clYellow\n");
    dm->ReadColors();
    testsupport::ModalScript script;
    {
        TFrmSysInfoSet f;
        f.show();
        chooseColor(script, QColor(0, 0, 255));
        click(&f, QStringLiteral("BtnGridColor"));
        EXPECT_EQ(f.swatchColor(keyIndex("GridColor")), QColor(0, 0, 255));
        chooseColor(script, QColor(0, 255, 0), false);   // the dialog cancelled: the swatch stays
        click(&f, QStringLiteral("BtnGridColor"));
        EXPECT_EQ(f.swatchColor(keyIndex("GridColor")), QColor(0, 0, 255));
        click(&f, QStringLiteral("BtnClose"));
    }
    EXPECT_EQ(dm->GridColor, QColor(255, 255, 0));
    EXPECT_EQ(sysIniText(), QStringLiteral("[ColorSetup]\nGridColor=clYellow\n"));
    EXPECT_TRUE(messages->entries().isEmpty());
}

TEST_F(AdminTest, RestoreDefaultsWritesTheSectionAndLeavesTheRow)
{
    loginAdmin();
    writeSysIni("[Self_Set]\nFeedbackFlag=1\n");   // no [ColorSetup]
    dm->GridColor = QColor(1, 2, 3);
    TFrmSysInfoSet f;
    f.show();
    f.Day1->setValue(Currency::fromInt(3));   // an unsaved field is not written by 恢复默认
    f.RzPageControl1->setCurrentIndex(1);
    click(&f, QStringLiteral("BtnDefault"));
    EXPECT_EQ(messages->last(), QStringLiteral("恢复默认成功！"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("保存"));
    for (const ColorKey& k : ColorKeys())
        EXPECT_EQ(dm->sysIni().readString(QStringLiteral("ColorSetup"), QString::fromLatin1(k.key)), QString::fromLatin1(k.def)) << k.key;
    EXPECT_EQ(dm->GridColor, ParseColorText(QStringLiteral("$00F9F5F9")));
    EXPECT_EQ(f.swatchColor(keyIndex("GridColor")), dm->GridColor);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Day1 FROM SysSetInfo")).toInt(), 26);
}

TEST_F(AdminTest, FailedRowSaveLeavesIniAndColours)
{
    loginAdmin();
    writeSysIni("[ColorSetup]\nGridColor=clYellow\n");
    dm->ReadColors();
    sql(QStringLiteral("ALTER TABLE SysSetInfo ADD CONSTRAINT day1_small CHECK (Day1 < 28)"));
    testsupport::ModalScript script;
    TFrmSysInfoSet f;
    f.show();
    chooseColor(script, QColor(0, 0, 255));
    click(&f, QStringLiteral("BtnGridColor"));
    f.Day1->setValue(Currency::fromInt(30));
    click(&f, QStringLiteral("BtnSave"));
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("数据库操作错误")));
    EXPECT_FALSE(messages->contains(QStringLiteral("内容保存成功！")));
    EXPECT_EQ(sysIniText(), QStringLiteral("[ColorSetup]\nGridColor=clYellow\n"));
    EXPECT_EQ(dm->GridColor, QColor(255, 255, 0));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Day1 FROM SysSetInfo")).toInt(), 26);
    // the form stays usable: a valid day saves
    f.Day1->setValue(Currency::fromInt(27));
    click(&f, QStringLiteral("BtnSave"));
    EXPECT_EQ(messages->last(), QStringLiteral("内容保存成功！"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Day1 FROM SysSetInfo")).toInt(), 27);
    EXPECT_EQ(dm->GridColor, QColor(0, 0, 255));
}

TEST_F(AdminTest, SettingsNeedTheirRight)
{
    loginOperator({});
    testsupport::ModalScript script;
    ShowSystemSettings();
    EXPECT_TRUE(script.seen().isEmpty());   // not opened
    // a form that is open anyway saves nothing without the right
    TFrmSysInfoSet f;
    f.show();
    f.Day1->setValue(Currency::fromInt(5));
    click(&f, QStringLiteral("BtnSave"));
    EXPECT_EQ(messages->last(), QStringLiteral("你没有权限进行此操作！"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Day1 FROM SysSetInfo")).toInt(), 26);
}
