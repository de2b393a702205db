#include "FrmMain.h"

#include "Common.h"
#include "DataModule.h"
#include "DockUtils.h"
#include "Launchers.h"
#include "LoginState.h"
#include "Marquee.h"
#include "ui/BtnImage.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimeZone>
#include <QToolBar>
#include <QVBoxLayout>
#include <ctime>
#include <cerrno>

TFrmMain* FrmMain = nullptr;

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent)
{
    FrmMain = this;
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Brixel砖厂行业管理系统软件2020.1 "));
    buildLayout();

    tabHost_ = new TabHost(RzPageControl1, &TimerClose, this);
    SetMainTabHost(tabHost_);

    // the notice: 10 s after start, then every 300 s
    Timer2.setInterval(10000);
    connect(&Timer2, &QTimer::timeout, this, &TFrmMain::Timer2Timer);
    Timer2.start();
    TimerTishi.setInterval(500);
    TimerTishi.setSingleShot(true);
    connect(&TimerTishi, &QTimer::timeout, this, [this] {
        if (onReminders) onReminders(this);
    });
    TimerTishi.start();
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
    if (MainTabHost() == tabHost_) SetMainTabHost(nullptr);
    if (FrmMain == this) FrmMain = nullptr;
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
    cool->addWidget(ToolBar2);
    cool->addStretch();
    v->addWidget(CoolBar1);

    RzPanel1 = new QWidget(central);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setFixedHeight(68);
    auto* top = new QHBoxLayout(RzPanel1);
    top->setContentsMargins(8, 2, 8, 2);
    top->setSpacing(6);
    for (int i = 1; i <= 11; ++i) {
        auto* cell = new QWidget(RzPanel1);
        auto* cl = new QVBoxLayout(cell);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(1);
        BtnTop[size_t(i)] = new TBtnImage(cell);
        BtnTop[size_t(i)]->setObjectName(QStringLiteral("BtnTop%1").arg(i));
        BtnTop[size_t(i)]->setXActive(true);
        LabTop[size_t(i)] = new QLabel(cell);
        LabTop[size_t(i)]->setObjectName(QStringLiteral("LabTop%1").arg(i));
        LabTop[size_t(i)]->setAlignment(Qt::AlignCenter);
        cl->addWidget(BtnTop[size_t(i)], 0, Qt::AlignHCenter);
        cl->addWidget(LabTop[size_t(i)]);
        top->addWidget(cell);
    }
    top->addStretch();
    ImageRig = new QLabel(RzPanel1);
    ImageRig->setObjectName(QStringLiteral("ImageRig"));
    top->addWidget(ImageRig);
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
    PanelDaohang = new QWidget(TabSheet1);
    PanelDaohang->setObjectName(QStringLiteral("PanelDaohang"));
    PanelDaohang->setAttribute(Qt::WA_OpaquePaintEvent, false);
    home->addWidget(PanelDaohang);
    PanelDaohangYou = new QWidget(TabSheet1);
    PanelDaohangYou->setObjectName(QStringLiteral("PanelDaohangYou"));
    auto* right = new QVBoxLayout(PanelDaohangYou);
    right->setContentsMargins(0, 0, 0, 0);
    RzPanel3 = new QWidget(PanelDaohangYou);
    RzPanel3->setObjectName(QStringLiteral("RzPanel3"));
    RzPanel4 = new QWidget(PanelDaohangYou);
    RzPanel4->setObjectName(QStringLiteral("RzPanel4"));
    right->addWidget(RzPanel3);
    right->addWidget(RzPanel4);
    PageMain = new QStackedWidget(PanelDaohangYou);
    PageMain->setObjectName(QStringLiteral("PageMain"));
    for (int i = 0; i < 12; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("PanelShow%1").arg(i));
        PageMain->addWidget(page);
    }
    PageMain->setCurrentIndex(0);
    right->addWidget(PageMain, 1);
    home->addWidget(PanelDaohangYou, 1);
    RzPageControl1->addTab(TabSheet1, QStringLiteral("首页导航"));
    v->addWidget(RzPageControl1, 1);

    MainComList = new QComboBox(central);
    MainComList->setObjectName(QStringLiteral("MainComList"));
    MainComList->hide();
    Memo1 = new QPlainTextEdit(central);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedSize(1, 1);
    Memo1->setAccessibleName(QStringLiteral("焦点"));
    Memo1->setFrameShape(QFrame::NoFrame);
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

QWidget* TFrmMain::homePage(int index) const { return PageMain->widget(index); }

void TFrmMain::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    RzClockStatus1->setText(now.toString(QStringLiteral("yyyy年M月d日 H:mm:ss")));
}

void TFrmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (shownOnce_) return;
    shownOnce_ = true;
    QString softName;
    int yjts = 0;
    try {
        QSqlQuery q = Connection::main().run(QStringLiteral("SELECT SoftName, Yjtsflag FROM SysSetInfo LIMIT 1"));
        if (q.next()) {
            softName = q.value(0).toString().trimmed();
            yjts = q.value(1).toInt();
        }
    } catch (const DbError& err) {
        WriteErrorLog(err, QStringLiteral("UntMain"), QStringLiteral("FormShow"), QStringLiteral("读取系统设置错误！"));
    }
    const QString title = QStringLiteral("Brixel砖厂行业管理系统软件2020.1 ") + softName;
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(title);
    QApplication::setApplicationName(title);
    if (DM_data && DM_data->FeedbackFlag != QLatin1String("1") && yjts == 1) TimerYijian.start();
    if (GetSysbaseValue(1) == 0) Timer2.stop();
    if (onShowLayout) onShowLayout(this);
    if (onApplyRights) onApplyRights(this);
    Memo1->setFocus();
}

void TFrmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (shownOnce_ && onShowLayout) onShowLayout(this);
}

void TFrmMain::Timer2Timer()
{
    try {
        const QVariant v = Connection::main().scalar(QStringLiteral("SELECT TonggaoInfo FROM SysSetInfo LIMIT 1"));
        RzMarqueeStatus1->setText(v.isValid() ? v.toString().trimmed() : QString());
    } catch (const DbError& err) {
        WriteErrorLog(err, QStringLiteral("UntMain"), QStringLiteral("Timer2Timer"), QStringLiteral("读取公告错误！"));
    }
    Timer2.setInterval(300000);
}

void TFrmMain::SyncLocalClock()
{
    QDateTime utc;
    try {
        // the server's own UTC reading: right whatever time zone the server keeps
        utc = Connection::main()
                  .scalar(QStringLiteral("SELECT (now() AT TIME ZONE 'UTC')::timestamp AS SJ"))
                  .toDateTime();
    } catch (const DbError& err) {
        WriteErrorLog(err, QStringLiteral("UntMain"), QStringLiteral("SyncLocalClock"), QStringLiteral("读取服务器时间错误！"));
        return;
    }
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
}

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

void TFrmMain::ComboIncrementalSearch(QComboBox* combo)
{
    if (!combo || GetSysbaseValue(15) == 0) return;
    const QString text = combo->currentText().trimmed();
    if (text.isEmpty()) return;
    for (int i = combo->currentIndex() + 1; i < combo->count(); ++i) {
        if (combo->itemText(i).contains(text, Qt::CaseInsensitive)) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(i);
            return;
        }
    }
}
