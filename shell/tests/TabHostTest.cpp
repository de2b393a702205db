#include "ShellFixture.h"

#include "DockUtils.h"
#include "FrmMain.h"
#include "ui/Modal.h"

#include <QTabWidget>
#include <QTest>

namespace {
class TFrmAlpha : public BaseForm {
    Q_OBJECT
public:
    TFrmAlpha() { setCaption(QStringLiteral("甲表")); }
};
class TFrmBeta : public BaseForm {
    Q_OBJECT
public:
    TFrmBeta() { setCaption(QStringLiteral("乙表")); }
};
class TFrmGamma : public BaseForm {
    Q_OBJECT
public:
    TFrmGamma() { setCaption(QStringLiteral("丙表")); }
};
class TFrmBroken : public BaseForm {
    Q_OBJECT
public:
    TFrmBroken() { throw DbError(DbError::Statement, QStringLiteral("relation does not exist")); }
};
} // namespace

class TabHostTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QStringList* log = &this->log;
        BaseForm::setLogWriter([log](const QString&, const QString& r) { *log << r; });
        main = std::make_unique<TFrmMain>();
        main->show();
        tabs = main->RzPageControl1;
    }
    void TearDown() override
    {
        main.reset();
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }
    QStringList visibleCaptions() const
    {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) out << tabs->tabText(i);
        return out;
    }
    // The sheets go 100 ms after their tab; on a loaded machine the timer fires late, so the
    // wait allows for it.
    void settle() { QTest::qWait(600); }

    std::unique_ptr<TFrmMain> main;
    QTabWidget* tabs = nullptr;
    QStringList log;
};

TEST_F(TabHostTest, OneFormPerClassAndReopenSelectsIt)
{
    auto* a = OpenDockedForm<TFrmAlpha>();
    ASSERT_NE(a, nullptr);
    OpenDockedForm<TFrmBeta>();
    EXPECT_EQ(OpenDockedForm<TFrmAlpha>(), a);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(visibleCaptions(), (QStringList{QStringLiteral("首页导航"), QStringLiteral("甲表"), QStringLiteral("乙表")}));
    EXPECT_EQ(log, (QStringList{QStringLiteral("进入甲表"), QStringLiteral("进入乙表")}));
}

TEST_F(TabHostTest, ClosingSelectsTheNeighbourAndFreesTheSheetLater)
{
    OpenDockedForm<TFrmAlpha>();
    auto* b = OpenDockedForm<TFrmBeta>();
    OpenDockedForm<TFrmGamma>();
    tabs->setCurrentIndex(2);
    b->close();
    // the tab vanishes at once; the sheet goes 100 ms later
    EXPECT_EQ(visibleCaptions(), (QStringList{QStringLiteral("首页导航"), QStringLiteral("甲表"), QStringLiteral("丙表")}));
    EXPECT_EQ(tabs->count(), 4);
    settle();
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("丙表"));   // moved into its place
    EXPECT_TRUE(log.contains(QStringLiteral("退出乙表")));

    OpenDockedForm<TFrmGamma>()->close();   // the last tab: the one before it is selected
    settle();
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("甲表"));
    // a closed class opens again as a new form
    EXPECT_NE(OpenDockedForm<TFrmBeta>(), nullptr);
    EXPECT_EQ(tabs->count(), 3);
}

TEST_F(TabHostTest, CloseButtonRules)
{
    QWidget* button = tabs->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(button, nullptr);
    tabs->setCurrentIndex(0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(tabs->count(), 1);   // the home tab cannot be closed

    OpenDockedForm<TFrmAlpha>();
    OpenDockedForm<TFrmBeta>();
    OpenDockedForm<TFrmGamma>();
    // two hidden sheets next to each other (left over, no form waiting on them)
    tabs->setTabVisible(1, false);
    tabs->setTabVisible(2, false);
    qobject_cast<TDockTabSheet*>(tabs->widget(1))->DockedForm->deleteLater();
    qobject_cast<TDockTabSheet*>(tabs->widget(2))->DockedForm->deleteLater();
    QTest::qWait(1);
    tabs->setCurrentIndex(3);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(tabs->count(), 1);   // both hidden sheets freed, the active form closed
    EXPECT_TRUE(log.contains(QStringLiteral("退出丙表")));   // through the form's own close handling
}

TEST_F(TabHostTest, FormThatFailsToBuildLeavesAnEmptyPlace)
{
    EXPECT_EQ(OpenDockedForm<TFrmBroken>(), nullptr);
    EXPECT_EQ(messages->last(), QStringLiteral("数据库操作错误"));
    EXPECT_NE(OpenDockedForm<TFrmAlpha>(), nullptr);   // the empty sheet is reused
    EXPECT_EQ(tabs->count(), 2);
}

TEST_F(TabHostTest, ModalFormLeavesTheTabsAlone)
{
    OpenDockedForm<TFrmAlpha>();
    testsupport::ModalScript script;
    script.then([](QDialog* d) {
        d->findChild<TFrmBeta*>()->close();
        return int(QDialog::Accepted);
    });
    ShowFormModal(new TFrmBeta);
    settle();
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("甲表"));
    EXPECT_TRUE(log.contains(QStringLiteral("退出乙表")));
}

#include "TabHostTest.moc"
