/*
 * Builds the menus, tool bars, module buttons and home pages inside the main window, then fits
 * them to the operator's rights and to the targets that exist. Controls carry their right and
 * command id as dynamic properties, which the later passes read back. Home pages 1 to 11 are built
 * on first showing, so rightsApplied_ and statesApplied_ record which passes a late page must
 * catch up on. Both passes only switch image buttons off, so neither undoes the other, whereas
 * ShowModuleToolbar() sets its reused buttons afresh for the page in front.
 */
#include "nav/MainNavigation.h"

#include "core/Utf8.h"

#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "nav/MenuKeys.h"
#include "nav/NavArt.h"
#include "nav/NavWidgets.h"
#include "nav/Reminders.h"

#include "DataModule.h"
#include "FrmMain.h"
#include "LoginState.h"
#include "ini/IniFile.h"
#include "lists/GridLayout.h"
#include "sys/SysInfo.h"
#include "ui/AccessibleClick.h"
#include "ui/BtnImage.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nav {

namespace {

// The two spacing values of the top bar: from one button, and one label, to the next.
constexpr int kTopStep = 70;
// The first label starts at x = 10 and the second at 10 + 70 = 80; labels 64 wide leave 6 pixels
// between neighbours.
constexpr int kTopLeft = 10;
constexpr int kTopLabelWidth = 64;
constexpr QSize kTopButtonSize(44, 42);
constexpr QSize kModuleButtonSize(100, 52);
constexpr int kModuleTop = 16;
constexpr QSize kHomeButtonSize(88, 76);

// Property names shared by the building code and the passes for rights and command states. A
// control without them counts as ungoverned and without a command.
const char* const kTag = "Tag";
const char* const kCommand = "command";

int tagOf(const QObject* o) { return o->property(kTag).toInt(); }
// Tags below 100 are not taken for rights: a missing tag reads as 0 and the module buttons store
// their position, so neither is held back here.
bool governedAndLacking(const QObject* o)
{
    const int tag = tagOf(o);
    return tag >= 100 && !HasRight(tag);
}
const CommandDef* commandOf(const QObject* o)
{
    const QString id = o->property(kCommand).toString();
    return id.isEmpty() ? nullptr : FindCommand(id);
}
QColor commandColor(const CommandDef& cmd)
{
    const CommandDef* top = TopMenuOf(cmd);
    return MenuColor(top ? u(top->id) : QString());
}

} // namespace

// The window's panels, ToolBar2 and page stack must exist before this runs, as the steps put their
// controls into them.
MainNavigation::MainNavigation(TFrmMain* window) : QObject(window), w_(window)
{
    buildMenus();
    buildTopBar();
    buildToolBars();
    buildModuleButtons();
    buildHomePages();
}

// The id serves as object name and as command property: paintMenuPictures() finds the command by
// the name, UpdateCommandStates() by the property. The menu must not be null.
QAction* MainNavigation::addCommandAction(QMenu* menu, const CommandDef& cmd)
{
    const QString id = u(cmd.id);
    QAction* a = menu->addAction(u(cmd.caption));
    a->setObjectName(id);
    a->setProperty(kTag, int(cmd.right));
    a->setProperty(kCommand, id);
    if (id == QLatin1String("N255")) a->setCheckable(true);   // 隐藏导航 is checked while the top bar is hidden
    connect(a, &QAction::triggered, this, [id] { RunCommand(id); });
    return a;
}

void MainNavigation::buildMenus()
{
    w_->MainMenu1 = new QMenuBar(w_);
    w_->MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    w_->MainMenu1->setNativeMenuBar(false);
    w_->MainMenu1->hide();   // the menu bar the operator sees is ToolBar2
    QHash<QString, QMenu*> menus;
    for (const CommandDef& cmd : MenuCommands()) {
        const QString id = u(cmd.id);
        // A menu has to come before its items in the table, since the parent is looked up among
        // those already made. An entry that is not a menu needs such a parent, because
        // addCommandAction() uses the pointer directly.
        QMenu* parent = cmd.parent[0] ? menus.value(u(cmd.parent)) : nullptr;
        if (cmd.kind != CmdKind::Menu) {
            addCommandAction(parent, cmd);
            continue;
        }
        auto* m = new QMenu(u(cmd.caption), parent ? static_cast<QWidget*>(parent) : w_->MainMenu1);
        m->setObjectName(id);
        m->setToolTipsVisible(true);
        // The property is unset before the first opening and so differs from both true and false,
        // which forces one painting; afterwards the menu is repainted when the setting has
        // changed.
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            if (m->property("pictures") != QVariant(menuPictures_)) paintMenuPictures(m);
        });
        QAction* ma = m->menuAction();
        ma->setObjectName(id);
        ma->setProperty(kTag, int(cmd.right));
        if (parent) {
            parent->addMenu(m);
        } else {
            // The hidden menu bar and ToolBar2 share one action, so hiding it later removes the
            // menu from both.
            w_->MainMenu1->addMenu(m);
            w_->ToolBar2->addAction(ma);
            if (auto* b = qobject_cast<QToolButton*>(w_->ToolBar2->widgetForAction(ma))) {
                b->setObjectName(QStringLiteral("ToolBar2_") + id);
                OpenMenuOnPress(b);
                b->setAccessibleName(u(cmd.caption));
            }
        }
        menus.insert(id, m);
    }

    menuKeys_ = new MenuKeys(w_, w_->ToolBar2);

    w_->PopupCailiao = new QMenu(w_);
    w_->PopupCailiao->setObjectName(QStringLiteral("PopupCailiao"));
    w_->PopupCailiao->setToolTipsVisible(true);
    for (const ControlDef& item : MaterialPopupItems()) {
        const QString command = u(item.command);
        QAction* a = w_->PopupCailiao->addAction(u(item.caption));
        a->setObjectName(u(item.name));
        a->setProperty(kTag, int(item.tag));
        a->setProperty(kCommand, command);
        connect(a, &QAction::triggered, this, [command] { RunCommand(command); });
    }
}

void MainNavigation::buildTopBar()
{
    for (int i = 1; i <= 11; ++i) {
        auto* b = new TBtnImage(w_->RzPanel1);
        b->setObjectName(QStringLiteral("BtnTop%1").arg(i));
        b->setXActive(true);
        auto* l = new QLabel(w_->RzPanel1);
        l->setObjectName(QStringLiteral("LabTop%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setFixedWidth(kTopLabelWidth);
        w_->BtnTop[size_t(i)] = b;
        w_->LabTop[size_t(i)] = l;
    }
    // BtnTop9 has no command: it never shows
    w_->BtnTop[9]->hide();
    w_->LabTop[9]->hide();
    // Counts positions, not button numbers: with BtnTop9 left out, BtnTop10 takes slot 8 and its
    // label starts at 10 + 8 * 70 = 570.
    int slot = 0;
    for (const ControlDef& def : TopBarButtons()) {
        // "BtnTop" is six characters long, so "BtnTop10" yields 10.
        const int i = QString::fromLatin1(def.name).mid(6).toInt();
        TBtnImage* b = w_->BtnTop[size_t(i)];
        QLabel* l = w_->LabTop[size_t(i)];
        const QString caption = u(def.caption);
        const QString command = u(def.command);
        const CommandDef* cmd = FindCommand(command);
        l->setText(caption);
        l->setBuddy(b);
        PaintPlateButton(b, caption, kTopButtonSize, cmd ? commandColor(*cmd) : PageColor(11), false);
        b->setProperty(kTag, int(def.tag));
        b->setProperty(kCommand, command);
        const int x = kTopLeft + slot * kTopStep;
        // Centres the 44 wide button over its 64 wide label, 10 pixels in, so the first button
        // stands at x = 20. The label below starts at y = 3 + 42 + 2 = 47.
        b->move(x + (kTopLabelWidth - kTopButtonSize.width()) / 2, 3);
        l->move(x, 3 + kTopButtonSize.height() + 2);
        connect(b, &TBtnImage::clicked, this, [command] { RunCommand(command); });
        ++slot;
    }
}

void MainNavigation::buildToolBars()
{
    auto* basic = new QVBoxLayout(w_->RzPanel4);
    basic->setContentsMargins(0, 0, 0, 0);
    basic->setSpacing(4);
    auto* basicTitle = new QLabel(QStringLiteral("基础资料"), w_->RzPanel4);
    basicTitle->setObjectName(QStringLiteral("LabRzPanel4"));
    basicTitle->setStyleSheet(QStringLiteral("font-weight:bold;"));
    basic->addWidget(basicTitle);
    int i = 1;
    for (const ControlDef& def : BasicDataButtons()) {
        const QString command = u(def.command);
        const CommandDef* cmd = FindCommand(command);
        auto* b = new QToolButton(w_->RzPanel4);
        b->setObjectName(u(def.name));
        b->setText(u(def.caption));
        b->setIcon(MenuIcon(u(def.caption), cmd ? commandColor(*cmd) : PageColor(11)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(100);
        b->setProperty(kTag, int(def.tag));
        b->setProperty(kCommand, command);
        connect(b, &QToolButton::clicked, this, [command] { RunCommand(command); });
        basic->addWidget(b);
        w_->RzToolButton[size_t(i++)] = b;
    }

    auto* tools = new QVBoxLayout(w_->RzPanel3);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    for (int t = 1; t <= 8; ++t) {
        auto* b = new QToolButton(w_->RzPanel3);
        b->setObjectName(QStringLiteral("TBPr%1").arg(t));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(100);
        // These buttons serve different commands as the module page changes, so the command is
        // read at the click instead of being captured. ShowModuleToolbar() sets the property; an
        // empty one means the slot has no command.
        connect(b, &QToolButton::clicked, this, [b] {
            const QString command = b->property(kCommand).toString();
            if (!command.isEmpty()) RunCommand(command);
        });
        tools->addWidget(b);
        w_->TBPr[size_t(t)] = b;
    }
}

void MainNavigation::buildModuleButtons()
{
    int i = 0;
    for (const ModuleButtonDef& def : ModuleButtons()) {
        auto* b = new TBtnImage(w_->PanelDaohang);
        b->setObjectName(u(def.name));
        b->setXActive(true);
        // Alt and the button's letter, shown after its caption as a menu shows its letter;
        // the key works while the button shows and is enabled (the home tab in front)
        const QString caption = u(def.caption);
        const QString letter = QString(QLatin1Char(def.mnemonic));
        PaintPlateButton(b, caption + QLatin1Char('(') + letter + QLatin1Char(')'), kModuleButtonSize, PageColor(def.page), true,
                         caption.left(1));
        b->setAccessibleName(caption);
        auto* key = new QShortcut(QKeySequence(QStringLiteral("Alt+") + letter), b);
        key->setObjectName(QStringLiteral("%1Key").arg(u(def.name)));
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, b, &TBtnImage::click);
        b->setToolTip(QStringLiteral("%1 (%2)").arg(caption, key->key().toString(QKeySequence::PortableText)));
        b->setProperty(kTag, i + 1);   // below 100: placed by PlaceNavButton, not by the rights pass
        b->setProperty("page", def.page);
        // Provisional places 82 pixels apart: y = 16, 98, 180 and so on. PlaceNavButton() later
        // moves the buttons from the second on, so the first one's y anchors the column.
        b->move((w_->PanelDaohang->width() - kModuleButtonSize.width()) / 2,
                kModuleTop + i * (kModuleButtonSize.height() + 30));
        const int page = def.page;
        connect(b, &TBtnImage::clicked, this, [this, page] { SelectPage(page); });
        w_->ModuleButtons[size_t(i++)] = b;
    }
}

void MainNavigation::buildHomePages()
{
    for (int p = 0; p < 12; ++p) {
        auto* page = new HomePage;
        page->setObjectName(QStringLiteral("PageMainSheet%1").arg(p));
        page->setAccessibleName(HomePageCaption(p));
        w_->PageMain->addWidget(page);
    }
    // page 0, the reminders, shows first; the module pages wait for their first showing
    reminders_ = new ReminderPanel(w_->homePage(0));
    connect(reminders_, &ReminderPanel::viewRequested, this, [](const QString& command) { RunCommand(command); });
    built_[0] = true;
    w_->PageMain->setCurrentIndex(0);
    // Catches page changes that do not go through SelectPage(), so such a page still gets its
    // controls.
    connect(w_->PageMain, &QStackedWidget::currentChanged, this, &MainNavigation::EnsureHomePage);
}

bool MainNavigation::homePageBuilt(int page) const { return page >= 0 && page < 12 && built_[page]; }

// Builds the panel of a page once. Page 0 is left out because the reminders fill it, and numbers
// outside 1 to 11 are ignored.
void MainNavigation::EnsureHomePage(int p)
{
    if (p <= 0 || p >= 12 || built_[p]) return;
    built_[p] = true;
    QWidget* panel = buildHomePanel(p);
    // A pass that has already run over the window missed this panel, so it is repeated for the
    // panel alone. A pass still to come will find the panel by itself.
    if (rightsApplied_) applyRightsToButtons(panel);
    if (statesApplied_) applyCommandStatesTo(panel);
    layoutHomePanel(p);
    if (w_->homePage(p)->isVisible()) panel->show();   // a child added to a shown page
}

void MainNavigation::BuildAllHomePages()
{
    for (int p = 1; p < 12; ++p) EnsureHomePage(p);
}

// Makes the title and the button grid for one page, in table order and without regard to rights;
// EnsureHomePage() applies those and positions the panel.
QWidget* MainNavigation::buildHomePanel(int p)
{
    QWidget* page = w_->homePage(p);
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("PanelShow%1").arg(p));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(14);
    auto* title = new QLabel(HomePageCaption(p), panel);
    title->setObjectName(QStringLiteral("LabPage%1").arg(p));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    tf.setBold(true);
    title->setFont(tf);
    v->addWidget(title, 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(26);
    grid->setVerticalSpacing(16);
    int cell = 0;
    for (const HomeButtonDef& def : HomeButtons()) {
        if (def.page != p) continue;
        const QString name = u(def.name);
        const QString caption = u(def.caption);
        const QString command = u(def.command);
        auto* b = new TBtnImage(panel);
        b->setObjectName(name);
        b->setXActive(true);
        PaintPlateButton(b, caption, kHomeButtonSize, PageColor(p), false);
        b->setProperty(kTag, int(def.tag));
        // 账务转移's caption is a link to the same command
        QLabel* label = nullptr;
        if (name == QLatin1String("BtnImage32")) {
            auto* link = new NavLabel(caption, panel);
            link->setObjectName(QStringLiteral("RzLabel22"));
            link->setProperty(kCommand, command);
            connect(link, &NavLabel::clicked, this, [command] { RunCommand(command); });
            label = link;
        } else {
            label = new QLabel(caption, panel);
            label->setObjectName(QStringLiteral("Lab") + name);
        }
        label->setAlignment(Qt::AlignCenter);
        label->setBuddy(b);
        // Leaving the command property unset makes the general loop of applyCommandStatesTo() skip
        // this button; it is handled there by its object name.
        if (command.isEmpty()) {   // 生产材料: the material pop-up
            connect(b, &TBtnImage::clicked, this, [this] { w_->PopupCailiao->popup(QCursor::pos()); });
        } else {
            b->setProperty(kCommand, command);
            connect(b, &TBtnImage::clicked, this, [command] { RunCommand(command); });
        }
        auto* cellBox = new QVBoxLayout;
        cellBox->setSpacing(4);
        cellBox->addWidget(b, 0, Qt::AlignHCenter);
        cellBox->addWidget(label, 0, Qt::AlignHCenter);
        // Four to a row: cell 5 lands in row 1, column 1, counted from 0.
        grid->addLayout(cellBox, cell / 4, cell % 4);
        ++cell;
    }
    v->addLayout(grid);
    return panel;
}

void MainNavigation::SelectPage(int page)
{
    EnsureHomePage(page);   // built before it shows, so it is never painted empty
    w_->PageMain->setCurrentIndex(page);
    // Must follow the page change, because it works from the stack's current index.
    ShowModuleToolbar();
}

// Takes away what the operator lacks and closes the gaps. The order matters: the general hiding
// comes before the administrator's exception, and buttons are placed from the first to the last
// because each placing starts from where the one before put it.
void MainNavigation::ApplyMainRights()
{
    // 1. the spacing values of the top bar are kTopStep
    // 2. every governed control whose right the operator lacks (home pages not built yet
    // get the same when they are built)
    rightsApplied_ = true;
    // The search is recursive and includes the actions behind submenus, so a submenu whose right
    // is missing disappears as a whole.
    for (QAction* a : w_->findChildren<QAction*>())
        if (governedAndLacking(a)) a->setVisible(false);
    applyRightsToButtons(w_);
    for (QWidget* bar : {w_->RzPanel3, w_->RzPanel4})
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (governedAndLacking(b)) b->setEnabled(false);

    // 3. the top bar closes up over the buttons the operator may not use
    const auto top = TopBarButtons();
    // With ten entries k runs from 0 to 7. The last round judges BtnTop8 and gives BtnTop10 either
    // the place after it or, when BtnTop8 is hidden, its very place.
    for (size_t k = 0; k + 2 < top.size(); ++k) {   // BtnTop1 … BtnTop8
        const int i = QString::fromLatin1(top[k].name).mid(6).toInt();
        const int next = QString::fromLatin1(top[k + 1].name).mid(6).toInt();
        PlaceTopButton(w_->BtnTop[size_t(i)], w_->BtnTop[size_t(next)], w_->LabTop[size_t(i)], top[k].tag,
                       w_->LabTop[size_t(next)]);
    }
    w_->BtnTop[10]->show();
    w_->LabTop[10]->show();
    w_->BtnTop[11]->move(w_->BtnTop[10]->x() + kTopStep, w_->BtnTop[11]->y());
    w_->LabTop[11]->move(w_->LabTop[10]->x() + kTopStep, w_->LabTop[11]->y());
    w_->BtnTop[11]->show();
    w_->LabTop[11]->show();

    // 4. the administrator can always reach the rights
    if (DM_data && IsAdminAccount(DM_data->OperatorID))
        if (auto* item = w_->findChild<QAction*>(QStringLiteral("N15"))) item->setVisible(true);

    // 5. the menu bar shows the menus the operator holds
    for (const CommandDef& cmd : MenuCommands()) {
        if (cmd.kind != CmdKind::Menu || cmd.parent[0]) continue;
        if (auto* m = w_->MainMenu1->findChild<QMenu*>(u(cmd.id)))
            m->menuAction()->setVisible(cmd.right == Right{} || HasRight(cmd.right));
    }

    // 6. the module buttons close up likewise; 系统维护 is always there
    const auto modules = ModuleButtons();
    for (size_t k = 0; k + 1 < modules.size(); ++k)
        PlaceNavButton(w_->ModuleButtons[k], w_->ModuleButtons[k + 1], modules[k].right, Right{});
    // The subtraction relies on the table having at least one entry.
    w_->ModuleButtons[modules.size() - 1]->show();

    // 7. the reminders first
    w_->PageMain->setCurrentIndex(0);
    // 8. each "[查看]" by its reminder's flag
    reminders_->ApplyViewStates();
}

// Disables and never enables, so a button switched off for another reason stays off.
void MainNavigation::applyRightsToButtons(QWidget* root)
{
    for (TBtnImage* b : root->findChildren<TBtnImage*>())
        if (governedAndLacking(b)) b->SetPEnable(false);
}

// Hands the next button its place. With Button at x = 90, the next goes to 160 when Button shows
// and to 90 when it is hidden, so a run of hidden buttons leaves no gap.
void MainNavigation::PlaceTopButton(TBtnImage* Button, TBtnImage* NextButton, QLabel* Label, Right RightID,
                                    QLabel* NextLabel)
{
    const bool shown = HasRight(RightID);
    Button->setVisible(shown);
    Label->setVisible(shown);
    if (shown) {
        NextButton->move(Button->x() + kTopStep, NextButton->y());
        NextLabel->move(Label->x() + kTopStep, NextLabel->y());
    } else {
        NextButton->move(Button->pos());
        NextLabel->move(Label->pos());
    }
}

// Shows the button when either right is held; Right{} as the second means there is no other to ask
// for. The next button goes below, or takes this one's y when it is hidden.
void MainNavigation::PlaceNavButton(TBtnImage* Button, TBtnImage* NextButton, Right RightID, Right RightID2)
{
    const bool shown = HasRight(RightID) || (RightID2 != Right{} && HasRight(RightID2));
    Button->setVisible(shown);
    const QScreen* screen = w_->screen();
    const int screenHeight = screen ? screen->geometry().height() : w_->height();
    // The panel's height plus the screen height the window leaves unused, less 350, is divided by
    // 6. A panel of 480 in a window of 1040 on a screen of 1080 gives (480 + 40 - 350) / 6 = 28.
    int g = (w_->PanelDaohang->height() + screenHeight - w_->height() - 350) / 6;
    if (g < 20) g = 20;
    // Values from 20 to 35 are used as they are; from 36 on the gap is a fixed 30.
    const int gap = g < 36 ? g : 30;
    NextButton->move(NextButton->x(), shown ? Button->y() + Button->height() + gap : Button->y());
}

void MainNavigation::ShowModuleToolbar()
{
    const int p = w_->PageMain->currentIndex();
    w_->RzPanel3->setVisible(p >= 1 && p <= 9);
    // Decides which slots a page uses: page 1 shows all eight, page 4 the first six, page 6 the
    // first four and page 5 just the first two.
    auto shownOn = [p](int t) {
        switch (t) {
        case 1: case 2: return p >= 1 && p <= 9;
        case 3: case 4: return (p >= 1 && p <= 4) || (p >= 6 && p <= 9);
        case 5: case 6: return (p >= 1 && p <= 4) || (p >= 7 && p <= 9);
        case 7: return (p >= 1 && p <= 3) || (p >= 7 && p <= 9);
        default: return p == 1 || p == 2 || p == 3 || p == 7 || p == 9;
        }
    };
    for (int t = 1; t <= 8; ++t) {
        QToolButton* b = w_->TBPr[size_t(t)];
        b->setVisible(shownOn(t));
        // Clears what the previous page left, so a slot without an entry for this page does
        // nothing when clicked.
        b->setProperty(kCommand, QString());
        b->setProperty(kTag, 0);
    }
    for (const ModuleToolDef& def : ModuleTools()) {
        if (def.page != p) continue;
        QToolButton* b = w_->TBPr[size_t(def.index)];
        const CommandDef* cmd = FindCommand(u(def.command));
        const bool available = cmd && CommandAvailable(*cmd);
        b->setText(u(def.caption));
        b->setIcon(MenuIcon(u(def.caption), PageColor(p)));
        b->setProperty(kCommand, u(def.command));
        b->setProperty(kTag, int(def.right));
        // Sets both states, since the button may have been disabled for another page's command.
        b->setEnabled(HasRight(def.right) && available);
        b->setToolTip(available || !cmd ? u(def.caption) : UnavailableHint(*cmd));
    }
    // The button of the page in front is disabled, the others enabled. Module buttons have small
    // tags and no command, so the rights and state passes leave this setting alone.
    for (TBtnImage* m : w_->ModuleButtons) {
        if (m) m->SetPEnable(m->property("page").toInt() != p);
    }
}

void MainNavigation::LayoutHomePage()
{
    ShowModuleToolbar();
    // every page takes the page control's size (the pages not shown have not followed it
    // yet); each paints the one background of the home pages itself
    const QSize area = w_->PageMain->size();
    for (int p = 0; p < 12; ++p) {
        w_->homePage(p)->resize(area);
        layoutHomePanel(p);
    }
}

void MainNavigation::layoutHomePanel(int p)
{
    QWidget* page = w_->homePage(p);
    QWidget* panel = w_->homePanel(p);
    if (!page || !panel) return;   // not built yet
    const QSize area = page->size();
    panel->adjustSize();
    // A page 1000 wide and a panel 600 wide give x = 200. A panel larger than the page would give
    // a negative offset, so 0 keeps its top left corner in sight.
    panel->move(qMax(0, (area.width() - panel->width()) / 2), qMax(0, (area.height() - panel->height()) / 2));
}

// Removes the saved column layouts after a confirmation. The file is first read as plain text to
// learn the section names, then IniFile erases those sections as one batch.
void MainNavigation::ResetAllGridLayouts()
{
    if (ShowMessage(QStringLiteral("是否恢复默认显示列？"), QStringLiteral("提示"), MsgIcon::Question, MsgButtons::YesNo)
        != MsgResult::Yes)
        return;
    const QString path = sys::workstationFile(QStringLiteral("FieldData.ini"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // the reason in the operator's language, not the system's
        const QString why = !QFileInfo::exists(path) ? QStringLiteral("文件不存在，没有保存过列设置")
                                                     : QStringLiteral("没有读取权限或文件被占用");
        ShowMessage(QStringLiteral("无法读取文件“%1”：%2。").arg(QDir::toNativeSeparators(path), why), QStringLiteral("错误"),
                    MsgIcon::Error);
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    IniFile ini(path);
    // every section goes in one write; when it fails nothing changed, and the operator hears so
    ini.beginUpdate();
    for (QString line : lines) {
        if (!line.contains(QLatin1Char('['))) continue;
        line.remove(QLatin1Char('['));
        line.remove(QLatin1Char(']'));
        // Trimming takes off the carriage return that splitting at the line feed can leave, so
        // "[DBGrid2]\r" ends up as "DBGrid2".
        ini.eraseSection(line.trimmed());
    }
    if (!ini.endUpdate()) {
        ShowMessage(FieldDataUnwritable(path), QStringLiteral("错误"), MsgIcon::Error);
        return;
    }
    ShowMessage(QStringLiteral("恢复成功！"), QStringLiteral("提示"), MsgIcon::Information);
}

// Stores the setting and repaints the menus that were painted with the other one. Menus not yet
// opened have no "pictures" property and pick the setting up on opening.
void MainNavigation::ShowMenuPictures(bool on)
{
    // A menu gets its pictures when it first opens: painting those of every item would
    // keep the window from showing for a moment.
    menuPictures_ = on;
    for (QMenu* m : w_->MainMenu1->findChildren<QMenu*>())
        if (m->property("pictures").isValid() && m->property("pictures").toBool() != on) paintMenuPictures(m);
}

// Notes the setting on the menu, which is how the callers see that it is up to date. Submenu
// entries get pictures too, since their actions carry the command id as object name.
void MainNavigation::paintMenuPictures(QMenu* menu)
{
    menu->setProperty("pictures", menuPictures_);
    for (QAction* a : menu->actions()) {
        const CommandDef* cmd = FindCommand(a->objectName());
        if (!cmd || !cmd->parent[0]) continue;   // the menus of the menu bar carry none
        a->setIcon(menuPictures_ ? MenuIcon(u(cmd->caption), commandColor(*cmd)) : QIcon());
        a->setIconVisibleInMenu(menuPictures_);
    }
}

// Reflects which targets are registered, so it has to run after forms, launchers and main window
// actions have been registered. Menu actions are switched both ways; image buttons and basic data
// buttons are only switched off, which leaves a lack of rights in force.
void MainNavigation::UpdateCommandStates()
{
    statesApplied_ = true;
    for (QAction* a : w_->findChildren<QAction*>()) {
        const CommandDef* cmd = commandOf(a);
        if (!cmd) continue;
        const bool available = CommandAvailable(*cmd);
        a->setEnabled(available);
        a->setToolTip(available ? a->text() : UnavailableHint(*cmd));
    }
    applyCommandStatesTo(w_);
    for (QToolButton* b : w_->RzPanel4->findChildren<QToolButton*>()) {
        const CommandDef* cmd = commandOf(b);
        if (!cmd) continue;
        if (CommandAvailable(*cmd)) {
            b->setToolTip(b->text());
        } else {
            b->setEnabled(false);
            b->setToolTip(UnavailableHint(*cmd));
        }
    }
    // Covers the RzPanel3 buttons, left out above because their commands change with the page.
    ShowModuleToolbar();
    reminders_->ApplyViewStates();
}

// Runs for the whole window or for a single late panel, so the lookups by name below may find
// nothing and are guarded.
void MainNavigation::applyCommandStatesTo(QWidget* root)
{
    for (TBtnImage* b : root->findChildren<TBtnImage*>()) {
        const CommandDef* cmd = commandOf(b);
        if (!cmd) continue;
        if (CommandAvailable(*cmd)) {
            b->setToolTip(b->accessibleName());
            b->setAccessibleDescription(QString());
        } else {
            b->SetPEnable(false);
            b->setToolTip(UnavailableHint(*cmd));
            b->setAccessibleDescription(UnavailableHint(*cmd));
        }
    }
    // 生产材料 opens its pop-up while any of the four material forms exists
    if (auto* material = root->findChild<TBtnImage*>(QStringLiteral("BtnImage78"))) {
        bool any = false;
        for (const ControlDef& item : MaterialPopupItems())
            if (const CommandDef* cmd = FindCommand(u(item.command)); cmd && CommandAvailable(*cmd)) any = true;
        if (!any) {
            material->SetPEnable(false);
            material->setToolTip(QStringLiteral("“生产材料”的窗体尚未完成，暂不能使用"));
        }
    }
    if (auto* link = root->findChild<NavLabel*>(QStringLiteral("RzLabel22"))) {
        const CommandDef* cmd = commandOf(link);
        const bool available = cmd && CommandAvailable(*cmd);
        // The link follows its target alone; RunCommand checks the right on the click.
        link->setEnabled(available);
        link->setToolTip(available || !cmd ? QString() : UnavailableHint(*cmd));
    }
}

} // namespace nav
