/*
 * Drives the shared form widgets as an operator would, with key presses, mouse enter and leave
 * events and accessibility actions, and checks what they show, focus and log. The first two tests
 * check the surroundings instead: a Chinese font and Qt's own translations. Forms are shown and
 * made the active window before keys are sent, because keyboard focus depends on an active window.
 * The visit log writer is shared by all BaseForm objects, so the test that records visits removes
 * it afterwards, while the other form tests switch logging off on their own form.
 */
#include "TestSupport.h"

#include "ui/BaseForm.h"
#include "ui/BtnImage.h"
#include "ui/FormKit.h"
#include "ui/PickerField.h"
#include "ui/QtTranslations.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QPushButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QStyle>
#include <QToolButton>
#include <functional>
#include <QLineEdit>
#include <QTest>

TEST(Ui, ChineseFontIsInstalled)
{
    // Asks for a family that covers Simplified Chinese instead of a font by name, so whichever one
    // is installed will do.
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        << "without a CJK font Chinese renders as empty boxes";
}

TEST(Ui, QtsOwnDialogsSpeakChinese)
{
    // Loaded before the dialog is built, so that its button texts are looked up with the
    // translations in place.
    ASSERT_TRUE(LoadQtTranslations()) << "Qt's translations (qt6-translations-l10n) are not installed";
    QFileDialog dlg(nullptr, QStringLiteral("选择文件"));
    // The buttons can be inspected only in Qt's widget dialog; a native one is drawn by the
    // platform outside the widget tree.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    auto* box = dlg.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    auto* open = box->button(QDialogButtonBox::Open);
    ASSERT_NE(open, nullptr);
    // Only the start is compared, since a Chinese button text may carry its mnemonic behind the
    // words, as in 打开(&O).
    EXPECT_TRUE(open->text().startsWith(QStringLiteral("打开"))) << open->text().toStdString();
}

namespace {
// Two text boxes, a check box and a last text box in one column, so that Enter can be followed
// both into and out of the check box. The field pointers are valid only while the form lives.
class SampleForm : public BaseForm {
public:
    SampleForm()
    {
        setObjectName(QStringLiteral("SampleForm"));
        // The caption supplies both halves of a log entry: 示例 gives 示例/进入示例 on entering.
        setCaption(QStringLiteral("示例"));
        auto* form = new QFormLayout(this);
        first = kit::named(new QLineEdit, QStringLiteral("First"));
        second = kit::named(new QLineEdit, QStringLiteral("Second"));
        kit::addField(form, QStringLiteral("编号："), first);
        kit::addField(form, QStringLiteral("名称："), second);
        tick = kit::named(new QCheckBox(QStringLiteral("停用")), QStringLiteral("Tick"));
        form->addRow(tick);
        third = kit::named(new QLineEdit, QStringLiteral("Third"));
        kit::addField(form, QStringLiteral("备注："), third);
    }
    QLineEdit* first;
    QLineEdit* second;
    QCheckBox* tick;
    QLineEdit* third;
};
} // namespace

TEST(Ui, FormsLogEnterAndLeaveAndEnterMovesOn)
{
    QStringList log;
    BaseForm::setLogWriter([&](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
    {
        // The form gets its own block so that it is destroyed while the writer is still set; an
        // extra entry from its destruction would show up in the comparison.
        SampleForm f;
        EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty());
        // The label 编号： loses its full-width colon in the accessible name.
        EXPECT_EQ(f.first->accessibleName(), QStringLiteral("编号"));
        f.show();
        QApplication::setActiveWindow(&f);
        f.first->setFocus();
        QTest::keyClick(f.first, Qt::Key_Return);
        EXPECT_TRUE(f.second->hasFocus());
        f.close();
        f.close();   // a second close logs nothing more
    }
    // The writer refers to the local list; left in place, a later form would write to a list that
    // is gone.
    BaseForm::setLogWriter(nullptr);
    EXPECT_EQ(log, (QStringList{QStringLiteral("示例/进入示例"), QStringLiteral("示例/退出示例")}));
}

// A check box is a field that Enter leaves like any other; Space ticks it.
TEST(Ui, EnterLeavesACheckBoxAndSpaceTicksIt)
{
    SampleForm f;
    f.setLogVisits(false);
    f.show();
    QApplication::setActiveWindow(&f);
    f.second->setFocus();
    QTest::keyClick(f.second, Qt::Key_Return);
    ASSERT_TRUE(f.tick->hasFocus());
    QTest::keyClick(f.tick, Qt::Key_Space);
    EXPECT_TRUE(f.tick->isChecked());
    // Space must not move on, or the Enter below would go to a box without focus.
    EXPECT_TRUE(f.tick->hasFocus());
    QTest::keyClick(f.tick, Qt::Key_Return);
    EXPECT_TRUE(f.third->hasFocus());
    EXPECT_TRUE(f.tick->isChecked());   // Enter only goes on
}

// F4 in a box opens its picker as a click on it does: the button inside the box, the "…"
// beside it, or the pick a double click runs; not while the box or its picker is shut.
TEST(Ui, F4OpensTheBoxsPicker)
{
    BaseForm f;
    f.setLogVisits(false);
    auto* grid = new QGridLayout(&f);
    QStringList picked;
    auto* order = kit::named(new QLineEdit, QStringLiteral("OldInOutNo"));
    QAction* inside = order->addAction(f.style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    QObject::connect(inside, &QAction::triggered, [&] { picked << QStringLiteral("inside"); });
    auto* code = kit::named(new QLineEdit, QStringLiteral("InfoCode"));
    QToolButton* beside = kit::pickerButton(QStringLiteral("SPInfoCode"), QStringLiteral("选择生产单"));
    QObject::connect(beside, &QToolButton::clicked, [&] { picked << QStringLiteral("beside"); });
    auto* goods = kit::named(new QLineEdit, QStringLiteral("GoodsCode"));
    kit::onDoubleClick(goods, &f, [&] { picked << QStringLiteral("double click"); });
    auto* plain = kit::named(new QLineEdit, QStringLiteral("Notes"));
    kit::addField(grid, 0, 0, QStringLiteral("订单号"), order);
    // The grid receives what withPicker returns for box and button together, so the label's buddy
    // is set to the box itself.
    kit::addField(grid, 1, 0, QStringLiteral("生产单号"), kit::withPicker(code, beside))->setBuddy(code);
    kit::addField(grid, 2, 0, QStringLiteral("商品编号"), goods);
    kit::addField(grid, 3, 0, QStringLiteral("备注"), plain);
    f.show();
    QApplication::setActiveWindow(&f);
    // The cases run in order on one form and their changes last. The fifth disables the inside
    // action; the seventh enables it again before making the box read-only, so that read-only
    // alone keeps the picker shut.
    const struct {
        QLineEdit* box;
        const char* picked;   // null: nothing opens
        std::function<void()> before;
    } cases[] = {
        {order, "inside", [] {}},
        {code, "beside", [] {}},
        {goods, "double click", [] {}},
        {plain, nullptr, [] {}},
        {order, nullptr, [&] { inside->setEnabled(false); }},
        {code, nullptr, [&] { beside->setEnabled(false); }},
        {order, nullptr, [&] { inside->setEnabled(true), order->setReadOnly(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.before();
        picked.clear();
        c.box->setFocus();
        QTest::keyClick(c.box, Qt::Key_F4);
        // The whole list is compared, so a picker opened twice by one key fails too.
        EXPECT_EQ(picked, c.picked ? QStringList{QString::fromUtf8(c.picked)} : QStringList());
    }
}

// Picture numbers as the steps show them: 2 at rest, 1 under the mouse once active, 3 when
// disabled, 0 when there is nothing to show.
TEST(Ui, ImageButtonSwapsPicturesOnlyWhenActive)
{
    TBtnImage b;
    b.paintDefaultPictures(QStringLiteral("登录"), QSize(80, 30), QColor(0, 90, 160));
    EXPECT_EQ(b.shownPicture(), 2);
    QEvent leave(QEvent::Leave);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // Sent straight to the widget, so the real pointer's position plays no part.
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(b.shownPicture(), 2);          // XActive false: no swap
    b.setXActive(true);
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(b.shownPicture(), 1);
    b.SetPEnable(false);
    EXPECT_EQ(b.shownPicture(), 3);
    EXPECT_FALSE(b.isEnabled());
    QApplication::sendEvent(&b, &leave);
    EXPECT_EQ(b.shownPicture(), 3);          // disabled: movement changes nothing
    // Enabling goes back to the rest picture, not to the hover picture shown before disabling.
    b.SetPEnable(true);
    EXPECT_EQ(b.shownPicture(), 2);
    TBtnImage empty;
    empty.SetPEnable(true);
    EXPECT_EQ(empty.shownPicture(), 0);      // no leave picture: nothing shown
}

TEST(Ui, ImageButtonIsAButtonThatAssistiveTechnologyCanPress)
{
    TBtnImage b;
    b.paintDefaultPictures(QStringLiteral("登录"), QSize(80, 30), QColor(0, 90, 160));
    int clicks = 0;
    QObject::connect(&b, &TBtnImage::clicked, [&clicks] { ++clicks; });
    // Qt caches this interface and frees it itself, so the test must not delete it.
    QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(&b);
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->role(), QAccessible::Button);
    EXPECT_EQ(acc->text(QAccessible::Name), QStringLiteral("登录"));
    QAccessibleActionInterface* actions = acc->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();   // the press is queued: it may open a modal dialog
    EXPECT_EQ(clicks, 1);
    // switched off by rights: no press, and pressing anyway does nothing
    b.SetPEnable(false);
    // The interface obtained while the button was enabled is asked again, so its answers must
    // follow the button's present state.
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(acc->state().disabled);
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Queued events are run here as well; otherwise a press still waiting in the queue would go
    // unnoticed and the unchanged count would prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}
