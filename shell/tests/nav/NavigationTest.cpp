#include "NavFixture.h"
#include "FullDisk.h"
#include "lists/GridLayout.h"

#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "nav/MenuKeys.h"
#include "nav/NavWidgets.h"
#include "nav/Reminders.h"
#include "ui/BtnImage.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QShortcut>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {
bool actionShown(TFrmMain& w, const QString& id)
{
    QAction* a = w.findChild<QAction*>(id);
    return a && a->isVisible();
}
} // namespace

// Tags of 100 and more hide menu items and switch image and tool buttons off when the
// operator lacks the right; smaller Tags govern nothing; the top bar and the module buttons
// close up over what is hidden.
TEST_F(NavTest, RightsFollowTheTags)
{
    registerStandInForms({QStringLiteral("TFrmCaigouIn"), QStringLiteral("TFrmCaigouOut"), QStringLiteral("TFrmCaigouYukuan"),
                          QStringLiteral("TFrmInStoreInfo"), QStringLiteral("TFrmOrderInOutChaXun"),
                          QStringLiteral("TFrmCaigouChaXun")});
    loginOperator({600000, 600400, 600300, 601300, 800000, 800100});
    TFrmMain& w = showMain();

    struct MenuCase { const char* id; bool shown; };
    const MenuCase menus[] = {
        {"mnCaigou", true}, {"mnStore", true}, {"mnShenchan", false}, {"mnSonghuo", false}, {"mnTixing", false},
        {"mnInit", true},   {"mnHelp", true},  // ungoverned menus
        {"N36", false},     // 采购计划 600100
        {"N28", true},      {"GPS1", true},    {"N101", false},
        {"N16", true},      {"N26", true},     {"N12", true},   // no right
        {"N15", false},     // 权限分配 101030, not the administrator
    };
    for (const MenuCase& c : menus) EXPECT_EQ(actionShown(w, QString::fromLatin1(c.id)), c.shown) << c.id;
    for (const MenuCase& c : {MenuCase{"mnCaigou", true}, MenuCase{"mnSonghuo", false}, MenuCase{"mnHelp", true}}) {
        auto* b = child<QToolButton>(QStringLiteral("ToolBar2_") + QLatin1String(c.id));
        EXPECT_EQ(b->isVisible(), c.shown) << c.id;
    }

    struct ButtonCase { const char* name; bool on; };
    const ButtonCase buttons[] = {
        {"BtnImage5", true},    // 采购入库 600400
        {"BtnImage14", false},  // 采购退货 600500
        {"BtnImage2", false},   // 余款处理 runs 未付款处理, governed by its 601400 (601300 does not open it)
        {"BtnImage12", true},   // 其他入库单 800100
    };
    for (const ButtonCase& c : buttons) EXPECT_EQ(child<TBtnImage>(QString::fromLatin1(c.name))->PEnable(), c.on) << c.name;
    EXPECT_FALSE(child<QToolButton>(QStringLiteral("RzToolButton6"))->isEnabled());   // 商品资料 801400

    // top bar: only 采购入库 remains, 快速入门 and 退出系统 close up behind it
    EXPECT_TRUE(w.BtnTop[1]->isVisible());
    for (int i = 2; i <= 8; ++i) EXPECT_FALSE(w.BtnTop[size_t(i)]->isVisible()) << i;
    EXPECT_EQ(w.BtnTop[10]->x(), w.BtnTop[1]->x() + 70);
    EXPECT_EQ(w.LabTop[10]->x(), w.LabTop[1]->x() + 70);
    EXPECT_EQ(w.BtnTop[11]->x(), w.BtnTop[1]->x() + 140);
    EXPECT_TRUE(w.BtnTop[11]->isVisible());

    // module buttons: 采购管理, 库房管理 and 系统维护, without gaps between them
    TBtnImage* caigou = child<TBtnImage>(QStringLiteral("BtnImageCaigou"));
    TBtnImage* store = child<TBtnImage>(QStringLiteral("BtnImageStore"));
    TBtnImage* xt = child<TBtnImage>(QStringLiteral("BtnImageXT"));
    for (const char* hidden : {"BtnImageShengc", "BtnImageSell", "BtnImageSonghuo", "BtnImageZhangwu"})
        EXPECT_FALSE(child<TBtnImage>(QString::fromLatin1(hidden))->isVisible()) << hidden;
    const int gap = store->y() - caigou->y() - caigou->height();
    EXPECT_GE(gap, 20);
    EXPECT_LE(gap, 35);
    EXPECT_EQ(xt->y() - store->y() - store->height(), gap);

    // the module tool bar follows the page; each button by its right (and its form)
    EXPECT_FALSE(w.RzPanel3->isVisible());
    QTest::mouseClick(caigou, Qt::LeftButton);
    EXPECT_EQ(w.PageMain->currentIndex(), 1);
    EXPECT_TRUE(w.RzPanel3->isVisible());
    EXPECT_FALSE(caigou->PEnable());   // the selected module's button
    EXPECT_EQ(w.TBPr[1]->text(), QStringLiteral("计划查询"));
    EXPECT_TRUE(w.TBPr[1]->isEnabled());    // 600300
    EXPECT_FALSE(w.TBPr[2]->isEnabled());   // 采购查询 600800
    QTest::mouseClick(w.TBPr[1], Qt::LeftButton);
    EXPECT_EQ(opened().names, QStringList{QStringLiteral("TFrmOrderInOutChaXun")});
    w.RunCommand(QStringLiteral("N337"));   // 显示提醒
    EXPECT_EQ(w.PageMain->currentIndex(), 0);
    EXPECT_FALSE(w.RzPanel3->isVisible());

    // no reminder flag: every "[查看]" is off
    for (int n = 1; n <= 20; ++n) EXPECT_FALSE(w.reminderPanel()->view(n)->isEnabled()) << n;
}

// The administrator holds every right of the catalogue but 104060, and always reaches
// 权限分配; the reminder statement with all twenty counts runs on the real schema.
TEST_F(NavTest, AdministratorSeesEverything)
{
    registerStandInLaunchers({QStringLiteral("TfrmOperPower")});
    sql(QStringLiteral("DELETE FROM PowerQX WHERE PowerID = 101030"));
    loginAdmin();
    EXPECT_FALSE(HasRight(104060));
    TFrmMain& w = showMain();
    int governed = 0;
    for (QAction* a : w.findChildren<QAction*>()) {
        if (a->property("Tag").toInt() < 100 || a->objectName() == QLatin1String("N15")) continue;
        ++governed;
        EXPECT_EQ(a->isVisible(), HasRight(a->property("Tag").toInt())) << a->objectName().toStdString();
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    }
    EXPECT_GT(governed, 250);
    EXPECT_TRUE(actionShown(w, QStringLiteral("N15")));
    EXPECT_TRUE(w.RunCommand(QStringLiteral("N15")));
    EXPECT_EQ(opened().names, QStringList{QStringLiteral("TfrmOperPower")});
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) EXPECT_TRUE(w.BtnTop[size_t(i)]->isVisible()) << i;
    EXPECT_FALSE(w.BtnTop[9]->isVisible());
    for (TBtnImage* m : w.ModuleButtons) EXPECT_TRUE(m->isVisible()) << m->objectName().toStdString();

    ASSERT_TRUE(refreshReminders());
    EXPECT_TRUE(messages->entries().isEmpty()) << messages->last().toStdString();
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(w.reminderPanel()->number(n)->text(), QStringLiteral("0")) << n;
}

// Whichever control fires, the dispatcher checks the command's right again: a hidden or
// switched-off control that is made to fire opens nothing.
TEST_F(NavTest, DispatcherChecksTheRightAgain)
{
    registerStandInForms({QStringLiteral("TFrmCaigouIn"), QStringLiteral("TFrmCustomList"), QStringLiteral("TFrmCaigouYukuan")});
    registerStandInLaunchers({QStringLiteral("ShowPurchasePayment")});
    loginOperator({600000, 102030, 601300});
    TFrmMain& w = showMain();
    struct Case {
        const char* control;
        int right;
        const char* opens;
    };
    const Case cases[] = {
        {"N28", 600400, "TFrmCaigouIn"},            // menu item
        {"BtnImage5", 600400, "TFrmCaigouIn"},      // home-page button of the same command
        {"N116", 600900, "ShowPurchasePayment"},    // a dialog through its launcher
        {"RzToolButton1", 300100, "TFrmCustomList"},   // 客户档案, not the right of 参数配置值
        {"BtnImage2", 601400, "TFrmCaigouYukuan"},  // 未付款处理, not the right of 特权修改
    };
    auto fire = [&](const QString& name) {
        if (auto* a = w.findChild<QAction*>(name)) a->trigger();
        else if (auto* b = w.findChild<TBtnImage*>(name)) Q_EMIT b->clicked();
        else if (auto* t = w.findChild<QToolButton*>(name)) Q_EMIT t->clicked();
        else ADD_FAILURE() << name.toStdString();
    };
    for (const Case& c : cases) {
        opened().clear();
        fire(QString::fromLatin1(c.control));
        EXPECT_TRUE(opened().names.isEmpty()) << c.control;
        dm->RightSet.insert(int(c.right));
        fire(QString::fromLatin1(c.control));
        EXPECT_EQ(opened().names, QStringList{QString::fromLatin1(c.opens)}) << c.control;
        dm->RightSet.remove(int(c.right));
        if (BaseForm* f = w.tabHost()->findOpenForm(QString::fromLatin1(c.opens))) f->close();
    }
    // the payment dialog got the command's arguments
    dm->RightSet.insert(600900);
    opened().clear();
    w.RunCommand(QStringLiteral("N116"));
    EXPECT_EQ(opened().args.value(0), (QVariantList{-1, 11, QString(), 0}));
}

// The top bar runs the commands its labels name.
TEST_F(NavTest, TopBarRunsWhatItsLabelsSay)
{
    const QStringList forms = {QStringLiteral("TFrmCaigouIn"), QStringLiteral("TFrmMadeTaskDan"), QStringLiteral("TFrmSellOut"),
                               QStringLiteral("TFrmDeliverySong")};
    const QStringList launchers = {QStringLiteral("ShowPurchasePayment"), QStringLiteral("ShowSalesReceipt"),
                                   QStringLiteral("ShowOtherReceipt"), QStringLiteral("ShowOtherPayment")};
    registerStandInForms(forms);
    registerStandInLaunchers(launchers);
    loginAdmin();
    TFrmMain& w = showMain();
    struct Case {
        int button;
        const char* label;
        const char* opens;
    };
    const Case cases[] = {
        {1, "采购入库", "TFrmCaigouIn"},     {2, "采购付款", "ShowPurchasePayment"}, {3, "生产开单", "TFrmMadeTaskDan"},
        {4, "销售开单", "TFrmSellOut"},      {5, "销售收款", "ShowSalesReceipt"},    {6, "送货派工", "TFrmDeliverySong"},
        {7, "其他收款", "ShowOtherReceipt"}, {8, "其他付款", "ShowOtherPayment"},
    };
    for (const Case& c : cases) {
        opened().clear();
        EXPECT_EQ(w.LabTop[size_t(c.button)]->text(), QString::fromUtf8(c.label));
        ASSERT_TRUE(w.BtnTop[size_t(c.button)]->PEnable()) << c.button;
        QTest::mouseClick(w.BtnTop[size_t(c.button)], Qt::LeftButton);
        EXPECT_EQ(opened().names, QStringList{QString::fromLatin1(c.opens)}) << c.button;
    }
    EXPECT_EQ(w.LabTop[11]->text(), QStringLiteral("退出系统"));
    messages->answer(MsgResult::No);
    QTest::mouseClick(w.BtnTop[11], Qt::LeftButton);
    EXPECT_EQ(messages->last(), QStringLiteral("您是否确定要退出系统？"));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(NavTest, DeliveryApprovalOnlyWhereDeliveriesAreApproved)
{
    registerStandInForms({QStringLiteral("TFrmCarDeliveryCheck")});
    loginAdmin();
    TFrmMain& w = showMain();
    dm->SysParams[int(SysParam::DeliveryApproval)] = 0;
    EXPECT_TRUE(w.RunCommand(QStringLiteral("N99")));
    EXPECT_TRUE(opened().names.isEmpty());
    EXPECT_EQ(messages->last(), QStringLiteral("系统设置不需要配送审批，可以直接去派工.."));
    dm->SysParams[int(SysParam::DeliveryApproval)] = 1;
    Q_EMIT child<TBtnImage>(QStringLiteral("BtnImage23"))->clicked();
    EXPECT_EQ(opened().names, QStringList{QStringLiteral("TFrmCarDeliveryCheck")});
}

TEST_F(NavTest, ResetAllGridLayoutsErasesEverySection)
{
    loginAdmin();
    TFrmMain& w = showMain();
    const QString path = sys::workstationFile(QStringLiteral("FieldData.ini"));
    const QByteArray content = "[DBGrid1_SellCX]\nFieldCount=2\nField1=InOutNo,100,1\n[DBGrid1_SellCX_sx]\nInOutNo=销售单号\n";
    auto write = [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    };
    auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    write();
    messages->answer(MsgResult::No);
    w.RunCommand(QStringLiteral("N18"));
    EXPECT_EQ(messages->last(), QStringLiteral("是否恢复默认显示列？"));
    EXPECT_EQ(read(), content);

    w.RunCommand(QStringLiteral("N18"));   // the recorder answers Yes
    EXPECT_FALSE(read().contains("DBGrid1"));
    EXPECT_EQ(messages->last(), QStringLiteral("恢复成功！"));

    // a file that cannot be written keeps every layout and the reset says it failed
    const QByteArray kept = "; layouts\n" + content;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kept);
    }
    messages->clear();
    {
        testsupport::FullDisk full;
        w.RunCommand(QStringLiteral("N18"));
    }
    EXPECT_EQ(read(), kept);
    EXPECT_EQ(messages->last(), FieldDataUnwritable(path));
    EXPECT_EQ(messages->entries().last().icon, MsgIcon::Error);
    EXPECT_FALSE(messages->contains(QStringLiteral("恢复成功！")));

    QFile::remove(path);
    messages->clear();
    w.RunCommand(QStringLiteral("N18"));
    EXPECT_EQ(messages->entries().size(), 2);
    EXPECT_EQ(messages->entries().last().icon, MsgIcon::Error);
    EXPECT_FALSE(messages->contains(QStringLiteral("恢复成功！")));
    // the whole box in the operator's language, to its last word
    const QString said = messages->last();
    EXPECT_TRUE(said.endsWith(QStringLiteral("文件不存在，没有保存过列设置。"))) << said.toStdString();
    EXPECT_FALSE(QString(said).remove(QDir::toNativeSeparators(path)).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << said.toStdString();
}

// Parameter 5 gives the main menu its pictures, each menu when it opens.
TEST_F(NavTest, MenuPicturesFollowParameter5)
{
    loginAdmin();
    for (int value : {1, 0}) {
        dm->SysParams[int(SysParam::MenuIcons)] = value;
        showMain();
        QAction* item = child<QAction>(QStringLiteral("N28"));
        EXPECT_TRUE(item->icon().isNull()) << value;   // not painted before its menu opens
        for (QMenu* m : main->findChildren<QMenu*>())
            if (m->actions().contains(item)) Q_EMIT m->aboutToShow();
        EXPECT_EQ(!item->icon().isNull(), value == 1) << value;
        EXPECT_EQ(item->isIconVisibleInMenu(), value == 1) << value;
        main.reset();
    }
}

// The module home pages are built when first shown, and then get the operator's rights and
// the command states as if they had been there from the start.
TEST_F(NavTest, HomePagesAreBuiltWhenFirstShown)
{
    registerStandInForms({QStringLiteral("TFrmCaigouIn")});
    loginOperator({600000, 600400});
    TFrmMain& w = showMain(false);
    for (int p = 1; p <= 11; ++p) {
        EXPECT_FALSE(w.navigation()->homePageBuilt(p)) << p;
        EXPECT_EQ(w.homePanel(p), nullptr) << p;
    }
    EXPECT_EQ(w.findChild<TBtnImage*>(QStringLiteral("BtnImage5")), nullptr);
    QTest::mouseClick(child<TBtnImage>(QStringLiteral("BtnImageCaigou")), Qt::LeftButton);
    EXPECT_EQ(w.PageMain->currentIndex(), 1);
    ASSERT_NE(w.homePanel(1), nullptr);
    EXPECT_TRUE(w.homePanel(1)->isVisible());
    EXPECT_TRUE(child<TBtnImage>(QStringLiteral("BtnImage5"))->PEnable());     // 采购入库 600400, its form exists
    EXPECT_FALSE(child<TBtnImage>(QStringLiteral("BtnImage14"))->PEnable());   // 采购退货 600500 lacking
    EXPECT_FALSE(child<TBtnImage>(QStringLiteral("BtnImage2"))->PEnable());    // 余款处理: its form is not built
    EXPECT_FALSE(child<TBtnImage>(QStringLiteral("BtnImage2"))->toolTip().isEmpty());
    // centred in the page like the pages laid out at show
    const QRect panel = w.homePanel(1)->geometry();
    EXPECT_NEAR(panel.center().x(), w.homePage(1)->width() / 2, 2);
    EXPECT_FALSE(w.navigation()->homePageBuilt(2));
    Q_EMIT child<TBtnImage>(QStringLiteral("BtnImage5"))->clicked();
    EXPECT_EQ(opened().names, QStringList{QStringLiteral("TFrmCaigouIn")});
}

namespace {
// Where the keys go on the home page: the control the window gave the focus to.
QWidget* home(TFrmMain& w)
{
    QWidget* f = QApplication::focusWidget();
    EXPECT_TRUE(f && w.isAncestorOf(f));
    return f && w.isAncestorOf(f) ? f : &w;
}
QMenu* barMenu(TFrmMain& w, const char* id) { return w.MainMenu1->findChild<QMenu*>(QString::fromLatin1(id)); }
QString openedMenu(TFrmMain& w)
{
    QCoreApplication::processEvents();
    QMenu* m = w.navigation()->menuKeys()->openMenuOfBar();
    return m ? m->objectName() : QString();
}
// The command a menu's Down key lands on first.
QAction* firstCommand(QMenu* m)
{
    const bool disabledToo = m->style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, m);
    for (QAction* a : m->actions())
        if (!a->isSeparator() && a->isVisible() && (a->isEnabled() || disabledToo)) return a;
    return nullptr;
}
QMenu* menuOpen(TFrmMain& w) { return w.navigation()->menuKeys()->openMenuOfBar(); }
} // namespace

// The menu bar from the keyboard: F10, or Alt let go alone, opens its first menu with the
// first command active; Left and Right go along the bar and round its ends, Right goes into
// a submenu and from a submenu's command on to the next menu, Left out of a submenu, Esc
// closes; Alt with a letter opens no menu.
TEST_F(NavTest, TheMainMenuIsOpenedAndWalkedByKeys)
{
    registerStandInForms({QStringLiteral("TFrmSellOrder")});
    loginOperator({600000, 700000, 701900, 700100});
    TFrmMain& w = showMain();
    QApplication::setActiveWindow(&w);
    const QString first = QStringLiteral("mnInit"), purchase = QStringLiteral("mnCaigou"), sales = QStringLiteral("mnSell"),
                  help = QStringLiteral("mnHelp");

    for (const bool alt : {false, true}) {
        if (alt) {
            QTest::keyPress(home(w), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(home(w), Qt::Key_Alt, Qt::NoModifier);
        } else {
            QTest::keyClick(home(w), Qt::Key_F10);
        }
        ASSERT_EQ(openedMenu(w), first) << alt;
        QMenu* m = barMenu(w, "mnInit");
        EXPECT_EQ(m->activeAction(), firstCommand(m)) << alt;
        EXPECT_FALSE(barMenu(w, "N1")->isVisible());   // a submenu opens on Right, not by itself
        EXPECT_TRUE(child<QToolButton>(QStringLiteral("ToolBar2_mnInit"))->isDown());
        QTest::keyClick(m, Qt::Key_Escape);
        EXPECT_EQ(openedMenu(w), QString()) << alt;
        EXPECT_FALSE(child<QToolButton>(QStringLiteral("ToolBar2_mnInit"))->isDown());
    }

    // along the bar over the menus the operator may not use (生产管理 is not his), round
    // both ends; Right from a command, Left from anywhere in a menu of the bar
    QTest::keyClick(home(w), Qt::Key_F10);
    const struct {
        Qt::Key key;
        QString menu;
    } walk[] = {{Qt::Key_Left, help},     {Qt::Key_Left, sales}, {Qt::Key_Left, purchase},
                {Qt::Key_Left, first},    {Qt::Key_Left, help},  {Qt::Key_Right, first}};
    for (const auto& step : walk) {
        ASSERT_NE(menuOpen(w), nullptr) << step.menu.toStdString();
        QTest::keyClick(menuOpen(w), step.key);
        EXPECT_EQ(openedMenu(w), step.menu) << step.menu.toStdString();
    }

    // 【销售管理】 begins with the submenu 销售订单: Right goes into it, Left back out, and
    // Right on one of its commands goes on to the next menu of the bar
    QTest::keyClick(barMenu(w, "mnInit"), Qt::Key_Left);
    QTest::keyClick(barMenu(w, "mnHelp"), Qt::Key_Left);
    ASSERT_EQ(openedMenu(w), sales);
    QMenu* sell = barMenu(w, "mnSell");
    QMenu* orders = barMenu(w, "N166");
    ASSERT_EQ(sell->activeAction(), orders->menuAction());
    QTest::keyClick(sell, Qt::Key_Right);
    EXPECT_TRUE(orders->isVisible());
    EXPECT_EQ(openedMenu(w), sales);
    QTest::keyClick(orders, Qt::Key_Left);
    EXPECT_FALSE(orders->isVisible());
    EXPECT_TRUE(sell->isVisible());
    QTest::keyClick(sell, Qt::Key_Right);
    ASSERT_TRUE(orders->isVisible());
    QTest::keyClick(orders, Qt::Key_Right);
    EXPECT_FALSE(orders->isVisible());
    ASSERT_EQ(openedMenu(w), help);
    QTest::keyClick(menuOpen(w), Qt::Key_Escape);

    // Alt with a letter is a key of its own, not the menu bar's
    QTest::keyClick(home(w), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(openedMenu(w), QString());
}

// Each module button is pressed with Alt and its letter while the home tab shows, and its
// tool tip tells the key; no other key of the window is the same.
TEST_F(NavTest, ModuleButtonsArePressedWithAltAndTheirLetter)
{
    loginAdmin();
    TFrmMain& w = showMain();
    QApplication::setActiveWindow(&w);
    const struct {
        const char* button;
        Qt::Key letter;
        int page;
    } cases[] = {{"BtnImageCaigou", Qt::Key_C, 1}, {"BtnImageShengc", Qt::Key_S, 2}, {"BtnImageSell", Qt::Key_X, 3},
                 {"BtnImageStore", Qt::Key_K, 4},  {"BtnImageSonghuo", Qt::Key_H, 5}, {"BtnImageZhangwu", Qt::Key_Z, 7},
                 {"BtnImageXT", Qt::Key_W, 11}};
    for (const auto& c : cases) {
        auto* b = child<TBtnImage>(QString::fromLatin1(c.button));
        EXPECT_EQ(b->toolTip(), b->accessibleName() + QStringLiteral(" (Alt+") + QChar(char16_t(c.letter)) + QLatin1Char(')'))
            << c.button;
        QTest::keyClick(home(w), c.letter, Qt::AltModifier);
        EXPECT_EQ(w.PageMain->currentIndex(), c.page) << c.button;
    }

    // every key with Alt in the window, once: shortcuts, actions, and the letters of buttons and labels
    QStringList altKeys;
    auto note = [&](const QKeySequence& k) {
        if (!k.isEmpty() && (k[0].keyboardModifiers() & Qt::AltModifier)) altKeys << k.toString(QKeySequence::PortableText);
    };
    for (QShortcut* s : w.findChildren<QShortcut*>()) note(s->key());
    for (QAction* a : w.findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts()) note(k);
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) note(QKeySequence::mnemonic(b->text()));
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->buddy()) note(QKeySequence::mnemonic(l->text()));
    QStringList unique = altKeys;
    unique.removeDuplicates();
    EXPECT_EQ(altKeys, unique);
}

// The home page opens with the focus on a control the operator sees; Tab walks its controls
// and comes round, each one visible, and nothing keeps Tab for itself.
TEST_F(NavTest, TabWalksTheHomePageOverVisibleControlsOnly)
{
    loginAdmin();
    TFrmMain& w = showMain();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(w.isAncestorOf(first));
    QList<QWidget*> seen;
    for (int step = 0; step < 300; ++step) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr) << step;
        EXPECT_TRUE(at->isVisible() && at->width() > 1 && at->height() > 1)
            << step << " " << at->metaObject()->className() << " " << at->accessibleName().toStdString();
        if (step > 0 && at == first) break;
        seen << at;
        QTest::keyClick(at, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), at) << "Tab stays on " << at->metaObject()->className() << " "
                                                   << at->accessibleName().toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), first);   // round the page and back
    EXPECT_GT(seen.size(), 1);
}
