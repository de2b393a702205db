// The main window: the whole navigation of the program (menus, top bar, module home pages,
// reminders) and the tab strip in which business forms open.
#pragma once

#include "names/Rights.h"

#include <QMainWindow>
#include <QTimer>
#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class Marquee;
class TabHost;
class TBtnImage;
namespace nav {
class MainNavigation;
class ReminderPanel;
}

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    // ---- areas of the window
    QMenuBar* MainMenu1 = nullptr;           // the menus; shown through ToolBar2
    QWidget* CoolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;            // one button per top-level menu
    QWidget* RzPanel1 = nullptr;             // the top bar
    std::array<TBtnImage*, 12> BtnTop{};     // BtnTop1 … BtnTop11
    std::array<QLabel*, 12> LabTop{};
    QLabel* ImageRig = nullptr;
    QWidget* RzPanel15 = nullptr;            // spacer under the top bar
    QTabWidget* RzPageControl1 = nullptr;    // tabs of business forms
    QWidget* TabSheet1 = nullptr;            // the home tab
    QWidget* PanelDaohang = nullptr;         // module buttons
    QWidget* PanelDaohangYou = nullptr;      // the module and basic-data tool bars
    QWidget* RzPanel3 = nullptr;             // module tool bar
    QWidget* RzPanel4 = nullptr;             // basic-data tool bar
    std::array<QToolButton*, 9> TBPr{};      // TBPr1 … TBPr8
    std::array<QToolButton*, 7> RzToolButton{};   // RzToolButton1 … RzToolButton6
    std::array<TBtnImage*, 7> ModuleButtons{};    // BtnImageCaigou … BtnImageXT, top to bottom
    QMenu* PopupCailiao = nullptr;           // the four material commands
    QStackedWidget* PageMain = nullptr;      // page 0 reminders, 1…11 module home pages
    QLabel* RzClockStatus1 = nullptr;
    QLabel* ke = nullptr;                    // "操作员：" + code + " " + name
    Marquee* RzMarqueeStatus1 = nullptr;
    QLabel* RzStatusPane2 = nullptr;
    QComboBox* MainComList = nullptr;

    QTimer Timer2;       // the notice
    QTimer TimerTishi;   // the reminders, once
    QTimer TimerYijian;  // the feedback prompt, once
    QTimer TimerClose;   // the deferred tab close
    QTimer ClockTimer;

    TabHost* tabHost() const { return tabHost_; }
    // Lays the window out at the size it will show with and renders it once off screen, so
    // that its first showing paints quickly. Depends on no login: run while the login's
    // password is tested.
    void PrepareFirstPaint();

    QWidget* homePage(int index) const;
    // The panel of a home page (PanelShow0 … PanelShow11).
    QWidget* homePanel(int index) const;
    nav::MainNavigation* navigation() const { return nav_; }
    nav::ReminderPanel* reminderPanel() const;

    // The shared incremental search of styled combos (parameter 15).
    static void ComboIncrementalSearch(QComboBox* combo);
    // A key pressed in a searched combo, before the combo sees it. A key that deletes
    // (Backspace, Delete, their word forms, cut) completes nothing: the search stays quiet
    // while the operator takes text back. Backspace or Delete while the search's completion is
    // on show acts on what was typed, as if the completion were not there: the rest of the
    // name selected behind the caret goes with the part shown in front of the typed text
    // (typed "城", shown "济南城建…": Backspace leaves "城"), and without such a selection
    // Backspace also takes the last typed character. True when the key is dealt with here.
    static bool ComboSearchKey(QComboBox* combo, QKeyEvent* key);
    void MainComListChange(QComboBox* sender) { ComboIncrementalSearch(sender); }

    // ---- navigation (rights, home pages, reminders)
    void ApplyMainRights();
    void LayoutHomePage();
    void ShowModuleToolbar();
    void PlaceTopButton(TBtnImage* Button, TBtnImage* NextButton, QLabel* Label, Right RightID, QLabel* NextLabel);
    void PlaceNavButton(TBtnImage* Button, TBtnImage* NextButton, Right RightID, Right RightID2);
    void ResetAllGridLayouts();
    void RefreshReminders();
    // Runs a command of the main menu by its item name ("N28"), after checking its right.
    bool RunCommand(const QString& id);

    // Reads the notice of the day (Timer2). Inside an open transaction of the connection the
    // tick is put off (the reminders' tick likewise).
    void Timer2Timer();
    // Shows a notice just saved on this workstation at once (where the status bar scrolls
    // the notice at all); the other workstations read it at their next tick.
    void ShowNotice(const QString& text);
    // "同步时间": sets this workstation's clock from the server (where the system allows it).
    void SyncLocalClock();
    // "隐藏导航": toggles the top bar.
    void ToggleNavigation();
    bool navigationHidden() const { return navHidden_; }
    // "退出系统".
    void ExitProgram();
    // "快速入门", "计算器", "记事本", "联系QQ", "我们网站".
    void ShowQuickStart();
    void StartCalculator();
    void StartNotepad();
    void OpenContactLink();
    void OpenWebsite();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildLayout();
    void updateClock();
    void registerActions();
    void placeRightPicture();
    void focusHomePage();

    TabHost* tabHost_ = nullptr;
    nav::MainNavigation* nav_ = nullptr;
    bool shownOnce_ = false;
    bool navHidden_ = false;
    bool exitConfirmed_ = false;
};

extern TFrmMain* FrmMain;
