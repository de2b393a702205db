// Modal forms in the real dialog loop: the seam of the tests would hide exactly the faults
// these cases are about (a dialog ended before its loop runs, a close that skips the form).
#include "TestSupport.h"

#include "ui/BaseForm.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class RefusingForm : public BaseForm {
public:
    RefusingForm()
    {
        setObjectName(QStringLiteral("RefusingForm"));
        setCaption(QStringLiteral("拒绝关闭"));
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(new QPushButton(QStringLiteral("确定"), this));
    }
    bool allowClose = false;
    bool closeOnShow = false;
    int asked = 0;
    int closedPatterns = 0;

protected:
    void formShow() override
    {
        if (closeOnShow) closeWithResult(QDialog::Accepted);
    }
    bool canClose() override
    {
        ++asked;
        return allowClose;
    }
    void formClose() override { ++closedPatterns; }
};

// Runs fn in the dialog loop once the modal dialog is up.
void whenModal(std::function<void(QDialog*)> fn, int delayMs = 30)
{
    QTimer::singleShot(delayMs, [fn] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        fn(dlg);
    });
}

// Fails the test instead of hanging when a dialog never ends.
class Watchdog {
public:
    Watchdog()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired = true;
            // hiding a modal dialog ends its loop; one that was hidden before its loop ran
            // is shown first, so that hiding it again counts
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<QDialog*>(w) && w->testAttribute(Qt::WA_ShowModal)) {
                    w->show();
                    w->hide();
                }
            }
        });
        timer_.start(5000);
    }
    bool fired = false;

private:
    QTimer timer_;
};

class ModalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BaseForm::setLogWriter([this](const QString&, const QString& remark) { log << remark; });
    }
    void TearDown() override { BaseForm::setLogWriter(nullptr); }
    QStringList log;
};

} // namespace

TEST_F(ModalTest, EscapeAndTheFrameAskTheFormWhichMayRefuse)
{
    auto* form = new RefusingForm;
    QPointer<RefusingForm> alive(form);
    bool stayed = false;
    whenModal([&](QDialog* dlg) {
        QTest::keyClick(dlg, Qt::Key_Escape);       // refused: the dialog and the form stay
        dlg->close();                               // the frame's button: refused too
        stayed = dlg->isVisible() && alive && !alive->isClosed();
        alive->allowClose = true;
        alive->setModalResult(7);
        QTest::keyClick(dlg, Qt::Key_Escape);       // now it closes, through the form
    });
    Watchdog dog;
    const int result = ShowFormModal(form);
    EXPECT_FALSE(dog.fired);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(alive);   // freed after the call
    EXPECT_EQ(log, (QStringList{QStringLiteral("进入拒绝关闭"), QStringLiteral("退出拒绝关闭")}));
}

TEST_F(ModalTest, AFormThatClosesWhileShowingEndsItsDialog)
{
    auto* form = new RefusingForm;
    form->allowClose = true;
    form->closeOnShow = true;
    Watchdog dog;
    const int result = ShowFormModal(form);
    EXPECT_FALSE(dog.fired) << "the dialog waited for ever";
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(log, (QStringList{QStringLiteral("进入拒绝关闭"), QStringLiteral("退出拒绝关闭")}));
}

TEST_F(ModalTest, AParentThatGoesTakesTheDialogOnce)
{
    auto* parent = new QWidget;
    parent->show();
    auto* form = new RefusingForm;
    QPointer<RefusingForm> alive(form);
    whenModal([&](QDialog*) { delete parent; });
    Watchdog dog;
    const int result = ShowFormModal(form, parent);
    EXPECT_FALSE(dog.fired);
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_FALSE(alive);
    EXPECT_EQ(log, (QStringList{QStringLiteral("进入拒绝关闭"), QStringLiteral("退出拒绝关闭")}));
}

// A dialog that closes gives the keyboard back to the window that had it when it opened: a
// desktop that activates no window of its own accord would leave the keys nowhere.
TEST_F(ModalTest, TheKeyboardGoesBackToTheWindowThatOpenedTheDialog)
{
    QWidget owner;
    owner.show();
    owner.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &owner);
    auto* form = new RefusingForm;
    form->allowClose = true;
    whenModal([](QDialog* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
    Watchdog dog;
    ShowFormModal(form, &owner);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    // a message box the same
    whenModal([](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(ShowMessage(QStringLiteral("数据保存成功！"), QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, &owner),
              MsgResult::Ok);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    EXPECT_FALSE(dog.fired);
}
