// The navigation of the main window, built onto its areas: the main menu and the menu bar
// that repeats it, the top bar, the basic-data and module tool bars, the material pop-up,
// the module buttons and the twelve home pages. It applies the operator's rights to them,
// lays the home tab out, and marks the commands whose forms are not built yet.
#pragma once

#include "names/Rights.h"

#include <QObject>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TBtnImage;
class TFrmMain;

namespace nav {

struct CommandDef;
class MenuKeys;
class ReminderPanel;

class MainNavigation : public QObject {
    Q_OBJECT
public:
    explicit MainNavigation(TFrmMain* window);

    ReminderPanel* reminders() const { return reminders_; }
    // The keys of the menu bar (F10, Alt, the arrows).
    MenuKeys* menuKeys() const { return menuKeys_; }

    // Cuts the navigation down to the operator's rights (run once when the window shows).
    void ApplyMainRights();
    // Centres the home pages' panels and gives every page the background of page 1.
    void LayoutHomePage();
    // Shows the module tool bar of the selected page and marks its module button.
    void ShowModuleToolbar();
    void PlaceTopButton(TBtnImage* Button, TBtnImage* NextButton, QLabel* Label, Right RightID, QLabel* NextLabel);
    void PlaceNavButton(TBtnImage* Button, TBtnImage* NextButton, Right RightID, Right RightID2);
    // "初始化列": erases every stored grid layout of FieldData.ini after a question.
    void ResetAllGridLayouts();
    // Parameter 5: the main menu shows its pictures (each menu when it opens).
    void ShowMenuPictures(bool on);
    // Disables every control whose command cannot run in this program yet and says so in
    // its tool tip (areas register their forms before the window is shown).
    void UpdateCommandStates();
    // Selects a page of PageMain and follows it with the module tool bar.
    void SelectPage(int page);
    // The module home pages (1 to 11) are built when they are first shown: until then a page
    // is an empty sheet. These build one, or all, now; a page built after the rights pass
    // gets the operator's rights and the command states at once.
    void EnsureHomePage(int page);
    void BuildAllHomePages();
    bool homePageBuilt(int page) const;

private:
    void buildMenus();
    void buildTopBar();
    void buildToolBars();
    void buildModuleButtons();
    void buildHomePages();
    QWidget* buildHomePanel(int page);
    void layoutHomePanel(int page);
    void applyRightsToButtons(QWidget* root);
    void applyCommandStatesTo(QWidget* root);
    QAction* addCommandAction(QMenu* menu, const CommandDef& cmd);
    void paintMenuPictures(QMenu* menu);

    TFrmMain* w_;
    ReminderPanel* reminders_ = nullptr;
    MenuKeys* menuKeys_ = nullptr;
    QMenu* PopupCailiao_ = nullptr;
    bool built_[12] = {};
    bool rightsApplied_ = false;
    bool statesApplied_ = false;
    bool menuPictures_ = false;
};

} // namespace nav
