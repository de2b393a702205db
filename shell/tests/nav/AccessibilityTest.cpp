// The home tab through the accessibility interface, as a screen reader or a switch device
// sees it: the picture buttons and the reminder links are buttons and links with a press
// action and a name of their own.
#include "NavFixture.h"

#include "nav/NavWidgets.h"
#include "nav/Reminders.h"
#include "ui/BtnImage.h"

#include <QAccessible>
#include <QSet>
#include <QStackedWidget>

namespace {

QAccessibleInterface* accessible(QObject* o)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    EXPECT_NE(a, nullptr);
    return a;
}

bool pressable(QAccessibleInterface* a)
{
    return a->actionInterface() && a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
}

void press(QAccessibleInterface* a)
{
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();   // the press is queued, as a modal dialog may follow
}

} // namespace

TEST_F(NavTest, ModuleButtonsAndReminderLinksCanBePressedAndAreNamedApart)
{
    registerStandInForms({QStringLiteral("TFrmSellOrderNoCheck")});
    loginOperator({920000, 920203, 700000});
    TFrmMain& w = showMain();

    // a module button is a button; pressing it selects its home page
    TBtnImage* sell = w.ModuleButtons[2];
    ASSERT_EQ(sell->objectName(), QStringLiteral("BtnImageSell"));
    QAccessibleInterface* a = accessible(sell);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("销售管理"));
    ASSERT_TRUE(pressable(a));
    press(a);
    EXPECT_EQ(w.PageMain->currentIndex(), 3);
    EXPECT_FALSE(pressable(a));   // the selected page's button is off

    // the forty reminder links: links, each with a name of its own
    nav::ReminderPanel* panel = w.reminderPanel();
    QSet<QString> names;
    int links = 0;
    for (nav::NavLabel* link : panel->findChildren<nav::NavLabel*>()) {
        QAccessibleInterface* l = accessible(link);
        EXPECT_EQ(l->role(), QAccessible::Link) << link->objectName().toStdString();
        names.insert(l->text(QAccessible::Name));
        EXPECT_EQ(pressable(l), link->isEnabled()) << link->objectName().toStdString();
        ++links;
    }
    EXPECT_EQ(links, 40);
    EXPECT_EQ(names.size(), 40);
    EXPECT_TRUE(names.contains(QStringLiteral("查看销售订单未审核")));
    EXPECT_TRUE(names.contains(QStringLiteral("刷新销售订单未审核")));

    // pressing "[查看]" opens the reminder's list, like a click
    press(accessible(panel->view(5)));
    EXPECT_EQ(opened().names, QStringList{QStringLiteral("TFrmSellOrderNoCheck")});
}
