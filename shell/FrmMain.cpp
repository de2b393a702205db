#include "FrmMain.h"

#include "Common.h"
#include "DataModule.h"
#include "DockUtils.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "Marquee.h"
#include "nav/Commands.h"
#include "nav/MainNavigation.h"
#include "nav/NavArt.h"
#include "nav/Reminders.h"
#include "sys/Desktop.h"
#include "sys/SysInfo.h"
#include "ui/BtnImage.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimeZone>
#include <QToolBar>
#include <QVBoxLayout>
#include <ctime>
#include <cerrno>

TFrmMain* FrmMain = nullptr;

namespace {
const char* const kActions[] = {"ExitProgram",     "SyncLocalClock", "ToggleNavigation", "ShowQuickStart",
                                "StartCalculator", "StartNotepad",   "OpenContactLink",  "OpenWebsite",
                                "ShowReminderPage", "ResetAllGridLayouts"};
} // namespace

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent)
{
    FrmMain = this;
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Brixel砖厂行业管理系统软件2020.1 "));
    // The window opens maximised; where no window manager maximises it (a bare X display),
    // its own size is the screen's, not the few hundred pixels of its layout.
    if (const QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
    buildLayout();

    tabHost_ = new TabHost(RzPageControl1, &TimerClose, this);
    SetMainTabHost(tabHost_);
    nav_ = new nav::MainNavigation(this);
    registerActions();
    PageMain->installEventFilter(this);

    // The notice (10 s after start, then every 300 s) and the reminders (once, 500 ms
    // after start) read the database for the operator: they start when the window is shown,
    // which is after the login (the window may be built while the login still runs).
    Timer2.setInterval(10000);
    connect(&Timer2, &QTimer::timeout, this, &TFrmMain::Timer2Timer);
    TimerTishi.setInterval(500);
    TimerTishi.setSingleShot(true);
    connect(&TimerTishi, &QTimer::timeout, this, &TFrmMain::RefreshReminders);
    TimerYijian.setInterval(3500);
    TimerYijian.setSingleShot(true);
    connect(&TimerYijian, &QTimer::timeout, this, [] {
        if (DM_data && DM_data->FeedbackFlag != QLatin1String("1")) CallLauncher(QStringLiteral("ShowFeedback"));
    });
    ClockTimer.setInterval(1000);
    connect(&ClockTimer, &QTimer::timeout, this, &TFrmMain::updateClock);
    ClockTimer.start();
    updateClock();
}

TFrmMain::~TFrmMain()
{
    for (const char* a : kActions) nav::UnregisterBuiltin(QString::fromLatin1(a));
    if (MainTabHost() == tabHost_) SetMainTabHost(nullptr);
    if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::registerActions()
{
    nav::RegisterBuiltin(QStringLiteral("ExitProgram"), [this] { ExitProgram(); });
    nav::RegisterBuiltin(QStringLiteral("SyncLocalClock"), [this] { SyncLocalClock(); });
    nav::RegisterBuiltin(QStringLiteral("ToggleNavigation"), [this] { ToggleNavigation(); });
    nav::RegisterBuiltin(QStringLiteral("ShowQuickStart"), [this] { ShowQuickStart(); });
    nav::RegisterBuiltin(QStringLiteral("StartCalculator"), [this] { StartCalculator(); });
    nav::RegisterBuiltin(QStringLiteral("StartNotepad"), [this] { StartNotepad(); });
    nav::RegisterBuiltin(QStringLiteral("OpenContactLink"), [this] { OpenContactLink(); });
    nav::RegisterBuiltin(QStringLiteral("OpenWebsite"), [this] { OpenWebsite(); });
    nav::RegisterBuiltin(QStringLiteral("ShowReminderPage"), [this] { nav_->SelectPage(0); });
    nav::RegisterBuiltin(QStringLiteral("ResetAllGridLayouts"), [this] { ResetAllGridLayouts(); });
}

void TFrmMain::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainCentral"));
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    CoolBar1 = new QWidget(central);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    auto* cool = new QHBoxLayout(CoolBar1);
    cool->setContentsMargins(2, 0, 2, 0);
    ToolBar2 = new QToolBar(CoolBar1);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar2->setAccessibleName(QStringLiteral("主菜单"));
    ToolBar2->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    cool->addWidget(ToolBar2);
    cool->addStretch();
    v->addWidget(CoolBar1);

    // the top bar: buttons and labels are placed by position (PlaceTopButton)
    RzPanel1 = new QWidget(central);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setFixedHeight(68);
    RzPanel1->setAutoFillBackground(true);
    ImageRig = new QLabel(RzPanel1);
    ImageRig->setObjectName(QStringLiteral("ImageRig"));
    ImageRig->setAccessibleName(QStringLiteral("Brixel 砖厂"));
    v->addWidget(RzPanel1);

    RzPanel15 = new QWidget(central);
    RzPanel15->setObjectName(QStringLiteral("RzPanel15"));
    RzPanel15->setFixedHeight(10);
    v->addWidget(RzPanel15);

    RzPageControl1 = new QTabWidget(central);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    RzPageControl1->setDocumentMode(true);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* home = new QHBoxLayout(TabSheet1);
    home->setContentsMargins(0, 0, 0, 0);
    home->setSpacing(0);
    // module buttons on the left (placed by PlaceNavButton), the home pages in the middle,
    // the module and basic-data tool bars on the right
    PanelDaohang = new QWidget(TabSheet1);
    PanelDaohang->setObjectName(QStringLiteral("PanelDaohang"));
    PanelDaohang->setFixedWidth(124);
    PanelDaohang->setAccessibleName(QStringLiteral("模块导航"));
    home->addWidget(PanelDaohang);
    PageMain = new QStackedWidget(TabSheet1);
    PageMain->setObjectName(QStringLiteral("PageMain"));
    home->addWidget(PageMain, 1);
    PanelDaohangYou = new QWidget(TabSheet1);
    PanelDaohangYou->setObjectName(QStringLiteral("PanelDaohangYou"));
    PanelDaohangYou->setFixedWidth(118);
    auto* right = new QVBoxLayout(PanelDaohangYou);
    right->setContentsMargins(6, 8, 6, 8);
    right->setSpacing(10);
    RzPanel3 = new QWidget(PanelDaohangYou);
    RzPanel3->setObjectName(QStringLiteral("RzPanel3"));
    RzPanel3->setAccessibleName(QStringLiteral("模块工具栏"));
    RzPanel4 = new QWidget(PanelDaohangYou);
    RzPanel4->setObjectName(QStringLiteral("RzPanel4"));
    RzPanel4->setAccessibleName(QStringLiteral("基础资料"));
    right->addWidget(RzPanel3);
    right->addStretch(1);
    right->addWidget(RzPanel4);
    home->addWidget(PanelDaohangYou);
    RzPageControl1->addTab(TabSheet1, QStringLiteral("首页导航"));
    v->addWidget(RzPageControl1, 1);

    MainComList = new QComboBox(central);
    MainComList->setObjectName(QStringLiteral("MainComList"));
    MainComList->hide();
    setCentralWidget(central);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("RzStatusBar1"));
    RzClockStatus1 = new QLabel(bar);
    RzClockStatus1->setObjectName(QStringLiteral("RzClockStatus1"));
    ke = new QLabel(bar);
    ke->setObjectName(QStringLiteral("ke"));
    RzMarqueeStatus1 = new Marquee(bar);
    RzMarqueeStatus1->setObjectName(QStringLiteral("RzMarqueeStatus1"));
    RzStatusPane2 = new QLabel(bar);
    RzStatusPane2->setObjectName(QStringLiteral("RzStatusPane2"));
    bar->addWidget(RzClockStatus1);
    bar->addWidget(ke);
    bar->addWidget(RzMarqueeStatus1, 1);
    bar->addPermanentWidget(RzStatusPane2);
}

void TFrmMain::PrepareFirstPaint()
{
    if (const QScreen* s = screen()) resize(s->availableGeometry().size());   // as showMaximized will
    // the layouts of a hidden window wait for its showing: run them now
    if (layout()) layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    LayoutHomePage();   // the reminder page, the one shown first (it reads no login state)
    grab();   // polishes every widget and fills the glyph caches
}

QWidget* TFrmMain::homePage(int index) const { return PageMain->widget(index); }

QWidget* TFrmMain::homePanel(int index) const
{
    QWidget* page = homePage(index);
    return page ? page->findChild<QWidget*>(QStringLiteral("PanelShow%1").arg(index), Qt::FindDirectChildrenOnly)
                : nullptr;
}

nav::ReminderPanel* TFrmMain::reminderPanel() const { return nav_->reminders(); }

void TFrmMain::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    RzClockStatus1->setText(now.toString(QStringLiteral("yyyy年M月d日 H:mm:ss")));
}

void TFrmMain::placeRightPicture()
{
    if (ImageRig->pixmap().isNull() || ImageRig->height() != RzPanel1->height()) {
        ImageRig->setPixmap(nav::TopBarPicture(QSize(220, RzPanel1->height())));
        ImageRig->resize(220, RzPanel1->height());
    }
    ImageRig->move(qMax(0, RzPanel1->width() - ImageRig->width()), 0);
    ImageRig->lower();
}

void TFrmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (shownOnce_) return;
    shownOnce_ = true;
    Timer2.start();
    TimerTishi.start();
    placeRightPicture();
    QString softName;
    int yjts = 0;
    guarded(QStringLiteral("UntMain"), QStringLiteral("FormShow"), QStringLiteral("读取系统设置错误！"), [&] {
        SqlResult q = Connection::main().run(QStringLiteral("SELECT SoftName, Yjtsflag FROM SysSetInfo LIMIT 1"));
        if (q.next()) {
            softName = q.value(0).toString().trimmed();
            yjts = q.value(1).toInt();
        }
    });
    const QString title = QStringLiteral("Brixel砖厂行业管理系统软件2020.1 ") + softName;
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(title);
    QApplication::setApplicationName(title);
    if (DM_data && DM_data->FeedbackFlag != QLatin1String("1") && yjts == 1) TimerYijian.start();
    if (GetSysbaseValue(SysParam::StatusBarNotice) == 0) Timer2.stop();
    LayoutHomePage();
    nav_->ShowMenuPictures(GetSysbaseValue(SysParam::MenuIcons) == 1);
    ApplyMainRights();
    // forms are registered by their areas before the window is created
    nav_->UpdateCommandStates();
    focusHomePage();
}

void TFrmMain::focusHomePage()
{
    // The focus starts on the home page's first control that Tab stops at. No hidden control
    // holds it: one the operator cannot see would take his keys, and a text box among them
    // would keep Tab for itself.
    for (QWidget* w = TabSheet1->nextInFocusChain(); w && w != TabSheet1; w = w->nextInFocusChain()) {
        if (TabSheet1->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled()
            && w->isVisibleTo(this) && w->width() > 1 && w->height() > 1) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TFrmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    placeRightPicture();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* e)
{
    // the home pages follow every change of the window's size
    if (watched == PageMain && e->type() == QEvent::Resize && shownOnce_) LayoutHomePage();
    return QMainWindow::eventFilter(watched, e);
}

void TFrmMain::ApplyMainRights() { nav_->ApplyMainRights(); }
void TFrmMain::LayoutHomePage() { nav_->LayoutHomePage(); }
void TFrmMain::ShowModuleToolbar() { nav_->ShowModuleToolbar(); }
void TFrmMain::PlaceTopButton(TBtnImage* Button, TBtnImage* NextButton, QLabel* Label, Right RightID, QLabel* NextLabel)
{
    nav_->PlaceTopButton(Button, NextButton, Label, RightID, NextLabel);
}
void TFrmMain::PlaceNavButton(TBtnImage* Button, TBtnImage* NextButton, Right RightID, Right RightID2)
{
    nav_->PlaceNavButton(Button, NextButton, RightID, RightID2);
}
void TFrmMain::ResetAllGridLayouts() { nav_->ResetAllGridLayouts(); }
void TFrmMain::RefreshReminders() { nav_->reminders()->RefreshReminders(); }
bool TFrmMain::RunCommand(const QString& id) { return nav::RunCommand(id); }

void TFrmMain::Timer2Timer()
{
    if (Connection::hasMain() && Connection::main().InTransaction()) {
        Timer2.setInterval(5000);   // try again once the transaction has ended
        return;
    }
    guarded(QStringLiteral("UntMain"), QStringLiteral("Timer2Timer"), QStringLiteral("读取公告错误！"), [&] {
        const QVariant v = Connection::main().scalar(QStringLiteral("SELECT TonggaoInfo FROM SysSetInfo LIMIT 1"));
        RzMarqueeStatus1->setText(v.isValid() ? v.toString().trimmed() : QString());
    });
    Timer2.setInterval(300000);
}

void TFrmMain::ShowNotice(const QString& text)
{
    if (Timer2.isActive()) RzMarqueeStatus1->setText(text.trimmed());
}

void TFrmMain::SyncLocalClock()
{
    QDateTime utc;
    if (!guarded(QStringLiteral("UntMain"), QStringLiteral("SyncLocalClock"), QStringLiteral("读取服务器时间错误！"), [&] {
            // the server's own UTC reading: right whatever time zone the server keeps
            utc = Connection::main()
                      .scalar(QStringLiteral("SELECT (now() AT TIME ZONE 'UTC')::timestamp AS SJ"))
                      .toDateTime();
        }))
        return;
    utc.setTimeZone(QTimeZone::utc());
    timespec ts{};
    ts.tv_sec = time_t(utc.toSecsSinceEpoch());
    ts.tv_nsec = long(utc.time().msec()) * 1000000L;
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
        ShowMessage(QStringLiteral("本工作站不能由程序设置系统时间（需要系统管理员权限），请使用操作系统的网络时间同步。"),
                    QStringLiteral("提示"), MsgIcon::Information);
        return;
    }
    ShowInfoBox(QStringLiteral("时间同步成功！"));
}

void TFrmMain::ToggleNavigation()
{
    navHidden_ = !navHidden_;
    RzPanel1->setVisible(!navHidden_);
    RzPanel15->setFixedHeight(navHidden_ ? 5 : 10);
    if (auto* item = findChild<QAction*>(QStringLiteral("N255"))) item->setChecked(navHidden_);
}

void TFrmMain::ShowQuickStart()
{
    // The help file lies beside the program, in the workstation folder or in the folder the
    // program was started from.
    const QString name = QStringLiteral("rumen.chm");
    QString path;
    for (const QString& dir : {sys::workstationFolder(), QCoreApplication::applicationDirPath(), QDir::currentPath()}) {
        if (QFileInfo::exists(QDir(dir).filePath(name))) {
            path = QDir(dir).filePath(name);
            break;
        }
    }
    if (path.isEmpty()) {
        ShowInfoBox(QStringLiteral("本工作站没有帮助文件 rumen.chm。"));
        return;
    }
    if (!sys::openWithDesktop(path)) ShowInfoBox(QStringLiteral("本工作站没有能打开帮助文件 rumen.chm 的程序。"));
}

void TFrmMain::StartCalculator()
{
    if (!sys::startFirstProgram({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
                                 QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")}))
        ShowInfoBox(QStringLiteral("本工作站不提供计算器。"));
}

void TFrmMain::StartNotepad()
{
    if (!sys::startFirstProgram({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                                 QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                                 QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad"),
                                 QStringLiteral("xedit")}))
        ShowInfoBox(QStringLiteral("本工作站不提供记事本。"));
}

namespace {
// The addresses of the help menu's links are settings of the site: SYS.INI [Help].
void openLink(const QString& key, const QString& def)
{
    const QString link = DM_data ? DM_data->sysIni().readString(QStringLiteral("Help"), key, def).trimmed() : def;
    if (link.isEmpty() || !sys::openWithDesktop(link)) ShowInfoBox(QStringLiteral("本工作站无法打开链接：") + link);
}
} // namespace

void TFrmMain::OpenContactLink() { openLink(QStringLiteral("ContactLink"), QStringLiteral("mailto:support@brixel.example")); }
void TFrmMain::OpenWebsite() { openLink(QStringLiteral("WebSite"), QStringLiteral("https://www.brixel.example/")); }

void TFrmMain::ExitProgram()
{
    if (ShowQuestionBox(QStringLiteral("您是否确定要退出系统？"), this) == MsgResult::Yes) {
        exitConfirmed_ = true;
        close();
        QApplication::quit();
    }
}

void TFrmMain::closeEvent(QCloseEvent* e)
{
    if (exitConfirmed_) {
        e->accept();
        return;
    }
    if (ShowQuestionBox(QStringLiteral("您是否确定要退出系统？"), this) == MsgResult::Yes) {
        exitConfirmed_ = true;
        e->accept();
        QApplication::quit();
    } else {
        e->ignore();
    }
}

namespace {

// The part of the item the search showed in front of what the operator typed ("济南" of
// "济南城建…" for "城"): shown for him, never typed; and the item up to the caret the search
// left ("济南城"), which his next key follows.
const char* const kShownBefore = "comboSearchShownBefore";
const char* const kShownUpTo = "comboSearchShownUpTo";
// Set while a key that deletes is at work in the combo: the search completes nothing then.
const char* const kDeleting = "comboSearchDeleting";

void forgetShown(QComboBox* combo)
{
    combo->setProperty(kShownBefore, QString());
    combo->setProperty(kShownUpTo, QString());
}

bool keyDeletes(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->matches(QKeySequence::Cut)
        || k->matches(QKeySequence::DeleteStartOfWord) || k->matches(QKeySequence::DeleteEndOfWord)
        || k->matches(QKeySequence::DeleteCompleteLine);
}

// The search's last completion is still on show as it left it: its item in the box, the
// caret after what was typed with the rest of the item selected, or at the end of an item
// that the search showed with a part in front of what was typed.
bool completionShown(const QComboBox* combo)
{
    const QLineEdit* edit = combo->lineEdit();
    const QString upTo = combo->property(kShownUpTo).toString();
    if (!edit || upTo.isEmpty() || combo->currentIndex() < 0) return false;
    const QString text = edit->text();
    if (text != combo->itemText(combo->currentIndex()) || !text.startsWith(upTo)) return false;
    if (edit->hasSelectedText())
        return edit->selectionStart() == upTo.size() && edit->selectionEnd() == text.size();
    return edit->cursorPosition() == text.size() && upTo.size() == text.size()
        && !combo->property(kShownBefore).toString().isEmpty();
}

// What the operator typed into a combo: its text without a tail that is selected to the
// end, which is the rest of an item shown for him (by this search or the box's own
// completion) and which his next key replaces, and without the part the search showed in
// front of what he typed.
QString typedText(QComboBox* combo)
{
    const QLineEdit* edit = combo->lineEdit();
    if (!edit) return combo->currentText();
    QString shown = edit->text();
    if (edit->hasSelectedText() && edit->selectionEnd() == shown.size()) shown = shown.left(edit->selectionStart());
    const QString before = combo->property(kShownBefore).toString();
    if (before.isEmpty() || combo->findText(shown, Qt::MatchFixedString) >= 0) return shown;
    if (shown.startsWith(combo->property(kShownUpTo).toString()) && shown.size() > before.size()) return shown.mid(before.size());
    return shown;
}

// The item the typed text stands for: one that is that text (the selected one first, so
// that of two persons of the same name the one chosen stays), else the first that begins
// with it, else the first that contains it; -1 when none does. A short name that a longer
// one contains ("成品库" in "半成品库") is thus found by typing it, wherever it stands.
int itemFor(const QComboBox* combo, const QString& text)
{
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current).compare(text, Qt::CaseInsensitive) == 0) return current;
    int begins = -1;
    int contains = -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (item.compare(text, Qt::CaseInsensitive) == 0) return i;
        if (begins < 0 && item.startsWith(text, Qt::CaseInsensitive)) begins = i;
        if (contains < 0 && item.contains(text, Qt::CaseInsensitive)) contains = i;
    }
    return begins >= 0 ? begins : contains;
}

} // namespace

void TFrmMain::ComboIncrementalSearch(QComboBox* combo)
{
    if (!combo || GetSysbaseValue(SysParam::ComboIncrementalSearch) == 0) return;
    if (combo->property(kDeleting).toBool()) {
        forgetShown(combo);
        return;
    }
    const QString typed = typedText(combo);
    const QString text = typed.trimmed();
    QLineEdit* edit = combo->lineEdit();
    const int i = text.isEmpty() ? -1 : itemFor(combo, text);
    if (i < 0) {
        // No item stands for what was typed: the box keeps exactly that, not the part of an
        // earlier item shown in front of it ("济南城东" for "城东" is no name of the list).
        if (edit && !combo->property(kShownBefore).toString().isEmpty() && edit->text() != typed) {
            const QSignalBlocker block(combo);
            edit->setText(typed);
        }
        forgetShown(combo);
        return;
    }
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(i);
    // The operator types on: the caret stays after what he typed and the rest of the item
    // is selected, so that his next key replaces the rest instead of landing behind the
    // whole name.
    if (edit) {
        const QString item = combo->itemText(i);
        if (edit->text() != item) edit->setText(item);
        const int at = int(item.indexOf(text, 0, Qt::CaseInsensitive));
        const int end = at >= 0 ? at + int(text.size()) : int(item.size());
        combo->setProperty(kShownBefore, at > 0 ? item.left(at) : QString());
        combo->setProperty(kShownUpTo, item.left(end));
        edit->setCursorPosition(int(item.size()));
        edit->cursorBackward(true, int(item.size()) - end);
    }
}

bool TFrmMain::ComboSearchKey(QComboBox* combo, QKeyEvent* key)
{
    if (!combo || !keyDeletes(key) || combo->property(kDeleting).toBool()) return false;
    combo->setProperty(kDeleting, true);
    QLineEdit* edit = combo->lineEdit();
    const bool plain = (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (edit && plain && completionShown(combo)) {
        const QString upTo = combo->property(kShownUpTo).toString();
        QString typed = upTo.mid(combo->property(kShownBefore).toString().size());
        if (!edit->hasSelectedText() && key->key() == Qt::Key_Backspace) typed.chop(1);
        edit->setText(typed);   // the combo's change handlers hear of it; the search stays quiet
    } else {
        // the key does what it does in any text box, with the search quiet meanwhile
        QCoreApplication::sendEvent(combo, key);
    }
    combo->setProperty(kDeleting, false);
    forgetShown(combo);
    key->accept();
    return true;
}
