// The commands of the main window whose forms are not built yet, printed so that the gap is
// visible, and the checks that hold whatever the gap: every command of the table stands in
// the window, and every control that can be used leads to something that exists.
#include "NavFixture.h"

#include "ProgramAreas.h"
#include "ShellServices.h"
#include "Startup.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "nav/MainNavigation.h"
#include "nav/NavWidgets.h"
#include "ui/BtnImage.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <iostream>

TEST_F(NavTest, CommandsStillWithoutTheirForms)
{
    // what the program registers before its main window
    InstallShellServices();
    AddProgramAreas();
    RegisterAllAreas();
    loginAdmin();
    TFrmMain& w = showMain();

    // every menu and item of the table, in its menu, with its caption
    int menus = 0, items = 0;
    for (const nav::CommandDef& c : nav::MenuCommands()) {
        const QString id = QString::fromLatin1(c.id);
        QAction* a = w.MainMenu1->findChild<QAction*>(id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.id;
        if (c.parent[0]) {
            auto* parent = w.MainMenu1->findChild<QMenu*>(QString::fromLatin1(c.parent));
            ASSERT_NE(parent, nullptr) << c.parent;
            EXPECT_TRUE(parent->actions().contains(a)) << c.id;
        }
        if (c.kind == nav::CmdKind::Menu) {
            ++menus;
        } else {
            ++items;
            EXPECT_STRNE(c.target, "") << c.id;
        }
    }
    EXPECT_EQ(menus, 52);   // the eleven menus and their submenus
    EXPECT_EQ(menus + items, 313);

    // the gap, menu by menu
    QMap<int, QStringList> byMenu;
    QStringList order;
    int missing = 0;
    for (const nav::CommandDef& c : nav::MenuCommands()) {
        if (!c.parent[0]) order << QString::fromUtf8(c.caption);
        if (c.kind == nav::CmdKind::Menu || nav::CommandAvailable(c)) continue;
        const nav::CommandDef* top = nav::TopMenuOf(c);
        byMenu[int(order.indexOf(QString::fromUtf8(top->caption)))]
            << QStringLiteral("%1 (%2 → %3)").arg(QString::fromUtf8(c.caption), QString::fromLatin1(c.id),
                                                  QString::fromLatin1(c.target));
        ++missing;
    }
    std::cout << "Commands whose target is not built yet: " << missing << " of " << items << "\n";
    for (auto it = byMenu.cbegin(); it != byMenu.cend(); ++it) {
        std::cout << "  " << order[it.key()].toStdString() << ": " << it.value().size() << "\n";
        for (const QString& s : it.value()) std::cout << "    " << s.toStdString() << "\n";
    }
    std::cout.flush();
    EXPECT_EQ(nav::UnavailableCommands().size(), missing);

    // every control that can be used runs a command that exists; every other one says why
    int controls = 0;
    auto check = [&](QObject* o, bool usable, const QString& tip) {
        const QString id = o->property("command").toString();
        if (id.isEmpty()) return;
        ++controls;
        const nav::CommandDef* c = nav::FindCommand(id);
        ASSERT_NE(c, nullptr) << id.toStdString();
        if (usable) {
            EXPECT_TRUE(nav::CommandAvailable(*c)) << o->objectName().toStdString();
        }
        if (!nav::CommandAvailable(*c)) {
            EXPECT_FALSE(usable) << o->objectName().toStdString();
            EXPECT_EQ(tip, nav::UnavailableHint(*c)) << o->objectName().toStdString();
        }
    };
    for (QAction* a : w.findChildren<QAction*>()) check(a, a->isEnabled(), a->toolTip());
    for (TBtnImage* b : w.findChildren<TBtnImage*>()) check(b, b->PEnable(), b->toolTip());
    for (nav::NavLabel* l : w.findChildren<nav::NavLabel*>()) check(l, l->isEnabled(), l->toolTip());
    for (QToolButton* b : w.RzPanel4->findChildren<QToolButton*>()) check(b, b->isEnabled(), b->toolTip());
    for (int page = 1; page <= 9; ++page) {   // the module tool bar, page by page
        w.navigation()->SelectPage(page);
        for (int t = 1; t <= 8; ++t)
            if (w.TBPr[size_t(t)]->isVisibleTo(&w)) check(w.TBPr[size_t(t)], w.TBPr[size_t(t)]->isEnabled(), w.TBPr[size_t(t)]->toolTip());
    }
    // menu items, pop-up, top bar, basic data, home pages, 账务转移's caption, "[查看]", module tool bar
    EXPECT_EQ(controls, items + 4 + 10 + 6 + 50 + 1 + 20 + 59);
}
